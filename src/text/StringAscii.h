// Character helpers shared by the string functions: ASCII-only case folding, narrow white space and
// the copy of text that is plain ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

template <class Char>
constexpr Char asciiUpper(Char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - ('a' - 'A')) : c;
}

template <class Char>
constexpr Char asciiLower(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

template <class Char>
constexpr bool asciiLetter(Char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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
// far as the compiler can tell; wide text to bytes is packed by hand, which the compiler does poorly.
template <class In, class Out>
bool copyCodeUnitsIfAscii(const In* in, std::size_t length, Out* out) {
    std::uint32_t highBits = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(In) == 4 && sizeof(Out) == 1) {
        // Four-byte units to bytes, the narrowing of wide text, packed in registers; a unit above
        // 0x7F may be packed wrongly, but it shows in `seen` and the answer is then false.
        __m128i seen = _mm_setzero_si128();
        for (; at + 16 <= length; at += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 4));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 8));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 12));
            seen = _mm_or_si128(seen, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), packed);
        }
        const __m128i above = _mm_and_si128(seen, _mm_set1_epi32(~0x7F));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, _mm_setzero_si128())) != 0xFFFF) highBits = 0x80;
    }
#endif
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
