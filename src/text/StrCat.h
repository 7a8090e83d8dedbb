// One-allocation concatenation of texts and characters, wide and narrow:
//
//     ucstring message = StrCatSeed() + prefix + path + L':' + reason;
//
// Each `+` makes a small stack link that only refers to its pieces; converting the chain to its
// string type measures every piece, allocates the result once and copies the pieces in order.
// A chain refers to temporaries of the full expression that builds it: convert it there, never
// store it (no `auto` variables).
//
// Pieces may hold NUL characters; they are copied like any other.
#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

struct StrCatSeed {};

enum StrCatDataType {
    StrCatDataTypeSeed = 0,
    StrCatDataTypeSingle = 1,
    StrCatDataTypeString = 2,
    StrCatDataTypeStrCat = 3,
};

template <class S>
class StrCat;

// One operand of a link.
template <class S>
class StrCatData {
public:
    using Char = typename S::value_type;

    StrCatData() : _dataType(StrCatDataTypeSeed), _single() {}
    explicit StrCatData(Char single) : _dataType(StrCatDataTypeSingle), _single(single) {}
    StrCatData(const Char* chars, std::size_t length)
        : _dataType(StrCatDataTypeString), _string{length, chars} {}
    explicit StrCatData(const StrCat<S>* link) : _dataType(StrCatDataTypeStrCat), _link(link) {}

    std::size_t length() const {
        switch (_dataType) {
        case StrCatDataTypeSeed: return 0;
        case StrCatDataTypeSingle: return 1;
        case StrCatDataTypeString: return _string.length;
        case StrCatDataTypeStrCat: return _link->length();
        }
        assert(!"StrCat.h: StrCatData holds an unknown StrCatDataType");
        return 0;
    }

    // Copies the characters to `output`; answers the position after them.
    Char* write(Char* output) const {
        switch (_dataType) {
        case StrCatDataTypeSeed: return output;
        case StrCatDataTypeSingle: *output = _single; return output + 1;
        case StrCatDataTypeString:
            if (_string.length != 0)
                S::traits_type::copy(output, _string.chars, _string.length);
            return output + _string.length;
        case StrCatDataTypeStrCat: return _link->write(output);
        }
        assert(!"StrCat.h: StrCatData holds an unknown StrCatDataType");
        return output;
    }

    StrCatDataType _dataType;

private:
    struct Piece {
        std::size_t length;
        const Char* chars;
    };
    union {
        Char _single;
        Piece _string;
        const StrCat<S>* _link;
    };
};

// A link: the chain so far (left) and the piece appended (right).
template <class S>
class StrCat {
public:
    using Char = typename S::value_type;
    using View = std::basic_string_view<Char>;

    StrCat(const StrCatData<S>& left, const StrCatData<S>& right) : _left(left), _right(right) {}
    StrCat(const StrCat&) = delete;
    StrCat& operator=(const StrCat&) = delete;

    std::size_t length() const { return _left.length() + _right.length(); }
    Char* write(Char* output) const { return _right.write(_left.write(output)); }

    operator S() const {
        S result;
        result.resize(length());
        [[maybe_unused]] Char* end = write(result.data());
        assert(end == result.data() + result.size());
        return result;
    }
    S str() const { return *this; }

    StrCat operator+(const S& text) const { return {StrCatData<S>(this), {text.data(), text.size()}}; }
    StrCat operator+(View text) const { return {StrCatData<S>(this), {text.data(), text.size()}}; }
    StrCat operator+(const Char* text) const { return *this + View(text); }
    StrCat operator+(Char single) const { return {StrCatData<S>(this), StrCatData<S>(single)}; }

private:
    StrCatData<S> _left;
    StrCatData<S> _right;
};

// A chain starts with a seed; the first piece chooses the string type.
template <class C, class T, class A>
StrCat<std::basic_string<C, T, A>> operator+(StrCatSeed, const std::basic_string<C, T, A>& text) {
    return {{}, {text.data(), text.size()}};
}
template <class C, class T>
StrCat<std::basic_string<C, T>> operator+(StrCatSeed, std::basic_string_view<C, T> text) {
    return {{}, {text.data(), text.size()}};
}
inline StrCat<std::string> operator+(StrCatSeed seed, const char* text) {
    return seed + std::string_view(text);
}
inline StrCat<std::wstring> operator+(StrCatSeed seed, const wchar_t* text) {
    return seed + std::wstring_view(text);
}
inline StrCat<std::string> operator+(StrCatSeed, char single) {
    return {{}, StrCatData<std::string>(single)};
}
inline StrCat<std::wstring> operator+(StrCatSeed, wchar_t single) {
    return {{}, StrCatData<std::wstring>(single)};
}
