// Character helpers shared by the string functions: ASCII-only case folding, narrow white space and
// the copy of text that is plain ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class Char>
constexpr Char asciiUpper(Char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - ('a' - 'A')) : c;
}

template <class Char>
constexpr Char asciiLower(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

template <class Char>
constexpr bool asciiDigit(Char c) {
    return c >= '0' && c <= '9';
}

// Code units are compared as they stand: wide text and UTF-8 bytes (unsigned) give the same answer.
template <class Char>
constexpr bool narrowIsSpace(Char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
constexpr bool asciiEqualIgnoringCase(Char a, Char b) {
    return asciiUpper(a) == asciiUpper(b);
}

// Copies `length` code units from `in` to `out`, each cast to the output's type, and answers whether
// all of them were ASCII (when not, the caller converts the text properly instead). Done in blocks
// the compiler can vectorise: the blocks are copied through locals, since `out` may alias `in` as
// far as the compiler can tell.
template <class In, class Out>
bool copyCodeUnitsIfAscii(const In* in, std::size_t length, Out* out) {
    std::uint32_t highBits = 0;
    std::size_t at = 0;
    for (; at + 16 <= length; at += 16) {
        In block[16];
        std::memcpy(block, in + at, sizeof block);
        Out cast[16];
        for (int k = 0; k < 16; ++k) {
            highBits |= static_cast<std::uint32_t>(block[k]);
            cast[k] = static_cast<Out>(block[k]);
        }
        std::memcpy(out + at, cast, sizeof cast);
    }
    for (; at < length; ++at) {
        highBits |= static_cast<std::uint32_t>(in[at]);
        out[at] = static_cast<Out>(in[at]);
    }
    return highBits < 0x80;
}
