// Conversions between wide text, UTF-8 and narrow text, and Unicode normalisation.
#include "text/StringFunctions.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "text/StringAscii.h"

namespace {

// Written for an undecodable byte when decoding is not lazy, and in UTF-8 output for a value above
// 0x10FFFF.
constexpr char32_t kReplacement = U'?';

// Continuation bytes have the bit pattern 10xxxxxx, that is, 0x80 to 0xBF.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// For example, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t combineSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Decodes one well-formed sequence of 1 to 4 bytes at `in`; answers the number of bytes used, 0 for
// a bad lead byte or a bad, missing or overlong continuation.
std::size_t decodeSequence(const unsigned char* in, std::size_t left, char32_t& unit) {
    const unsigned char lead = in[0];
    if (lead < 0x80) {
        unit = lead;
        return 1;
    }
    // C0 and C1 are excluded because they could only encode values below 0x80, which would be an
    // overlong form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || !isContinuation(in[1]))
            return 0;
        unit = (char32_t(lead & 0x1F) << 6) | (in[1] & 0x3F);
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0, the second byte must be at least A0, which rejects overlong forms below 0x800.
        // ED A0 to ED BF, the surrogates, are accepted here: appendDecodedUTF8 relies on this to
        // join pairs, and utf8IsWellFormed rejects them itself.
        const unsigned char minSecond = lead == 0xE0 ? 0xA0 : 0x80;
        if (left < 3 || in[1] < minSecond || !isContinuation(in[1]) || !isContinuation(in[2]))
            return 0;
        unit = (char32_t(lead & 0x0F) << 12) | (char32_t(in[1] & 0x3F) << 6) | (in[2] & 0x3F);
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0, a second byte of at least 90 rejects overlong forms below 0x10000. After F4, a
        // second byte of at most 8F caps the value at 0x10FFFF.
        const unsigned char minSecond = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char maxSecond = lead == 0xF4 ? 0x8F : 0xBF;
        if (left < 4 || in[1] < minSecond || in[1] > maxSecond || !isContinuation(in[2]) ||
            !isContinuation(in[3]))
            return 0;
        unit = (char32_t(lead & 0x07) << 18) | (char32_t(in[1] & 0x3F) << 12) |
               (char32_t(in[2] & 0x3F) << 6) | (in[3] & 0x3F);
        return 4;
    }
    // Reached for bare continuation bytes, C0, C1 and F5 to FF.
    return 0;
}

// Appends the decoding of `size` bytes to *result.
void appendDecodedUTF8(const unsigned char* in, std::size_t size, bool lazy, ucstring* result) {
    // Every input byte yields at most one output unit, so the buffer sized to `size` is never
    // overrun. It is trimmed to the units actually written at the end.
    const std::size_t start = result->size();
    result->resize(start + size);
    wchar_t* const first = result->data() + start;
    wchar_t* out = first;
    std::size_t at = 0;
    while (at < size) {
#if defined(__SSE2__)
        // Runs of ASCII sixteen bytes at a time, widened in registers.
        if (size - at >= 16) {
            static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32 here");
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            // A zero mask means none of the 16 bytes has its top bit set, so each one widens
            // directly to one unit.
            if (_mm_movemask_epi8(bytes) == 0) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i low = _mm_unpacklo_epi8(bytes, zero);
                const __m128i high = _mm_unpackhi_epi8(bytes, zero);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(high, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(high, zero));
                out += 16;
                at += 16;
                continue;
            }
        }
#endif
        // Runs of ASCII eight bytes at a time.
        std::uint64_t word = 0;
        // memcpy loads the eight bytes without any alignment demand. The mask tests the top bit of
        // each byte at once.
        if (size - at >= 8 && (std::memcpy(&word, in + at, 8), (word & 0x8080808080808080u) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = static_cast<wchar_t>(in[at + i]);
            out += 8;
            at += 8;
            continue;
        }
        if (in[at] < 0x80) {
            *out++ = static_cast<wchar_t>(in[at++]);
            continue;
        }
        char32_t unit = 0;
        std::size_t used = decodeSequence(in + at, size - at, unit);
        // A bad sequence consumes one byte. Lazy decoding keeps the byte as its own code, so a
        // lone E9 becomes U+00E9; otherwise it becomes '?'.
        if (used == 0) {
            *out++ = static_cast<wchar_t>(lazy ? char32_t(in[at]) : kReplacement);
            ++at;
            continue;
        }
        at += used;
        // A surrogate pair written as two three-byte sequences is one character.
        char32_t low = 0;
        // Joins a pair written as two three-byte sequences: ED A0 BD ED B8 80 decodes to D83D and
        // DE00, and so to U+1F600. A high surrogate not followed by a low one is written as it
        // stands.
        if (used == 3 && isHighSurrogate(unit) && at < size &&
            decodeSequence(in + at, size - at, low) == 3 && isLowSurrogate(low)) {
            unit = combineSurrogates(unit, low);
            at += 3;
        }
        *out++ = static_cast<wchar_t>(unit);
    }
    result->resize(start + static_cast<std::size_t>(out - first));
}

// Whether every byte is ASCII; stops at the first block that holds another.
bool allAscii(const unsigned char* in, std::size_t size) {
    // Sixteen bytes are tested as two 64-bit words, and the tail is checked byte by byte by ORing
    // the bytes together.
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        std::uint64_t words[2];
        std::memcpy(words, in + at, sizeof words);
        if (((words[0] | words[1]) & 0x8080808080808080u) != 0) return false;
    }
    unsigned char high = 0;
    for (; at < size; ++at) high |= in[at];
    return high < 0x80;
}

ucstring decodeUTF8(const unsigned char* in, std::size_t size, bool lazy) {
    // Plain ASCII, the usual case, is widened in one allocation without filling the text first.
    if (allAscii(in, size)) return ucstring(in, in + size);
    ucstring result;
    appendDecodedUTF8(in, size, lazy, &result);
    return result;
}

// A value above 0x10FFFF counts as one byte, because encodePoint writes it as '?'.
std::size_t encodedLength(char32_t point) {
    if (point < 0x80)
        return 1;
    if (point < 0x800)
        return 2;
    if (point < 0x10000)
        return 3;
    return point <= 0x10FFFF ? 4 : 1;
}

char* encodePoint(char32_t point, char* out) {
    switch (encodedLength(point)) {
    case 1:
        *out++ = static_cast<char>(point < 0x80 ? point : kReplacement);
        break;
    case 2:
        *out++ = static_cast<char>(0xC0 | (point >> 6));
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
        break;
    case 3:  // lone surrogates included, each as its own sequence
        *out++ = static_cast<char>(0xE0 | (point >> 12));
        *out++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
        break;
    default:
        *out++ = static_cast<char>(0xF0 | (point >> 18));
        *out++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
        break;
    }
    return out;
}

// Calls visit(codePoint) for each character of `text`; a surrogate pair is one character.
template <class Visit>
void forEachCodePoint(const ucstring& text, Visit visit) {
    const wchar_t* at = text.data();
    const wchar_t* const end = at + text.size();
    while (at != end) {
        const char32_t unit = static_cast<char32_t>(*at++);
        // Only a high unit directly followed by a low unit is combined. Unpaired surrogates pass
        // through as their own values.
        if (isHighSurrogate(unit) && at != end && isLowSurrogate(static_cast<char32_t>(*at)))
            visit(combineSurrogates(unit, static_cast<char32_t>(*at++)));
        else
            visit(unit);
    }
}

// Gives the exact byte count, so ucstringToUTF8String can size its output once and encodePoint
// fills it exactly.
std::size_t utf8Length(const ucstring& convert) {
    std::size_t total = 0;
    forEachCodePoint(convert, [&](char32_t point) { total += encodedLength(point); });
    return total;
}

// Characters below U+0300 are in normalisation form C and never compose with what follows them.
bool isTriviallyNFC(const ucstring& text) {
    for (wchar_t unit : text)
        if (static_cast<char32_t>(unit) >= 0x300)
            return false;
    return true;
}

// toICU splits every value of 0x10000 and above into a pair, and that arithmetic gives valid
// UTF-16 only up to 0x10FFFF. Other text is therefore kept out of the ICU path.
bool holdsOnlyCodePoints(const ucstring& text) {
    for (wchar_t unit : text)
        if (static_cast<char32_t>(unit) > 0x10FFFF)
            return false;
    return true;
}

// Wide text as UTF-16; lone surrogates stay single units.
icu::UnicodeString toICU(const ucstring& text) {
    icu::UnicodeString result;
    // Each wide unit needs at most two UTF-16 units. kLongestForICU keeps this doubled size within
    // int32_t.
    char16_t* out = result.getBuffer(static_cast<int32_t>(text.size() * 2));
    int32_t length = 0;
    for (wchar_t unit : text) {
        const char32_t point = static_cast<char32_t>(unit);
        if (point < 0x10000) {
            out[length++] = static_cast<char16_t>(point);
        } else {
            out[length++] = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out[length++] = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    // Gives the string the count actually written, which is at most the capacity requested.
    result.releaseBuffer(length);
    return result;
}

ucstring fromICU(const icu::UnicodeString& text) {
    ucstring result;
    // The result never has more units than the UTF-16 text, so one reservation is enough.
    result.reserve(static_cast<std::size_t>(text.length()));
    const char16_t* at = text.getBuffer();
    const char16_t* const end = at + text.length();
    while (at != end) {
        const char32_t unit = *at++;
        if (isHighSurrogate(unit) && at != end && isLowSurrogate(*at))
            result.push_back(static_cast<wchar_t>(combineSurrogates(unit, *at++)));
        else
            result.push_back(static_cast<wchar_t>(unit));
    }
    return result;
}

}  // namespace

// Skips 16 ASCII bytes at a time. Surrogate values are rejected here even though decodeSequence
// accepts them.
bool utf8IsWellFormed(const char* bytes, std::size_t size) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    while (at < size) {
        std::uint64_t words[2];
        if (size - at >= 16 && (std::memcpy(words, in + at, sizeof words),
                                ((words[0] | words[1]) & 0x8080808080808080u) == 0)) {
            at += 16;
            continue;
        }
        if (in[at] < 0x80) {
            ++at;
            continue;
        }
        char32_t unit = 0;
        const std::size_t used = decodeSequence(in + at, size - at, unit);
        if (used == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
        at += used;
    }
    return true;
}

ucstring ucstringFromUTF8String(const std::string& convert, bool lazy) {
    return decodeUTF8(reinterpret_cast<const unsigned char*>(convert.data()), convert.size(), lazy);
}

ucstring ucstringFromUTF8CStr(const char* convert, bool lazy) {
    // A null pointer gives empty text rather than a length computation on null.
    if (convert == nullptr)
        return ucstring();
    return decodeUTF8(reinterpret_cast<const unsigned char*>(convert), std::char_traits<char>::length(convert),
                      lazy);
}

ucstring ucstringFromUTF8Bytes(const char* bytes, std::size_t size, bool lazy) {
    if (bytes == nullptr) return ucstring();
    return decodeUTF8(reinterpret_cast<const unsigned char*>(bytes), size, lazy);
}

// Appends after the existing contents. Null bytes, zero size or a null result leave the result
// unchanged.
void ucstringAppendFromUTF8(const char* bytes, std::size_t size, ucstring* outResult, bool lazy) {
    if (bytes == nullptr || size == 0 || outResult == nullptr)
        return;
    appendDecodedUTF8(reinterpret_cast<const unsigned char*>(bytes), size, lazy, outResult);
}

std::string ucstringToUTF8String(const ucstring& convert) {
    std::string result;
    ucstringToUTF8String(convert, &result);
    return result;
}

void ucstringToUTF8String(const ucstring& convert, std::string* outResult) {
    if (convert.empty() || outResult == nullptr)
        return;
    // Converted text is appended after this point, so any earlier contents are kept.
    const std::size_t start = outResult->size();
    // Plain ASCII, the common case, is copied unit by unit in one pass.
    std::size_t ascii = 0;
    // Finds the length of the leading ASCII run. Only text that is ASCII throughout takes the
    // single-pass copy.
    while (ascii < convert.size() && static_cast<char32_t>(convert[ascii]) < 0x80)
        ++ascii;
    if (ascii == convert.size()) {
        outResult->resize(start + ascii);
        char* out = outResult->data() + start;
        for (std::size_t at = 0; at < ascii; ++at)
            out[at] = static_cast<char>(convert[at]);
        return;
    }
    // Any text holding a character of 0x80 or above is measured in full first, so the buffer is
    // sized exactly.
    outResult->resize(start + utf8Length(convert));
    char* out = outResult->data() + start;
    forEachCodePoint(convert, [&](char32_t point) {
        if (point < 0x80)
            *out++ = static_cast<char>(point);
        else
            out = encodePoint(point, out);
    });
}

ucstring ucstringFromString(const std::string& convert) {
    ucstring result(convert.size(), L'\0');
    for (std::size_t at = 0; at < convert.size(); ++at)
        result[at] = static_cast<wchar_t>(static_cast<unsigned char>(convert[at]));
    return result;
}

std::string ucstringToString(const ucstring& convert) {
    std::string result(convert.size(), '\0');
    for (std::size_t at = 0; at < convert.size(); ++at)
        result[at] = static_cast<char>(convert[at] & 0xFF);
    return result;
}

SystemString ucstringCreateSystemString(const ucstring& convert) { return convert; }

ucstring ucstringFromSystemString(const SystemString* convert) {
    return convert == nullptr ? ucstring() : *convert;
}

ucstring stringNormalizeUnicode(const ucstring& working) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    constexpr std::size_t kLongestForICU = INT32_MAX / 2;
    // The cheap checks come first. If ICU is unavailable, the text is below U+0300 throughout, the
    // text is too long, or it holds a unit above 0x10FFFF, the text is returned unchanged.
    if (U_FAILURE(status) || isTriviallyNFC(working) || working.size() > kLongestForICU ||
        !holdsOnlyCodePoints(working))
        return working;
    const icu::UnicodeString source = toICU(working);
    // Already normalised text is returned as it stands, without building a normalised copy.
    if (nfc->isNormalized(source, status) && U_SUCCESS(status))
        return working;
    // Cleared so that a status set by isNormalized does not carry into normalize.
    status = U_ZERO_ERROR;
    icu::UnicodeString normalized = nfc->normalize(source, status);
    return U_FAILURE(status) ? working : fromICU(normalized);
}

bool stringNormalizeUnicodeUpperCaseCompare(const ucstring& string1, const ucstring& string2) {
    // Normalising before the upper-casing makes U+00E9 and U+0065 U+0301 compare as equal text.
    return stringUpperCase(stringNormalizeUnicode(string1)) == stringUpperCase(stringNormalizeUnicode(string2));
}
