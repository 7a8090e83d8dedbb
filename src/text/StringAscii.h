// Character helpers shared by the string functions: ASCII-only case folding and narrow white space.
#pragma once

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

constexpr bool narrowIsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
constexpr bool asciiEqualIgnoringCase(Char a, Char b) {
    return asciiUpper(a) == asciiUpper(b);
}
