/*
 * Converts between UTF-8 and UTF-16 code units for the host library, built on a one-sequence
 * decoder and encoder. Two tolerant full conversions turn bad input into U+FFFD. A strict pair
 * first counts the units that well-formed UTF-8 makes, then decodes it in fixed-size pieces handed
 * to a sink. All four paths skip over ASCII without decoding: the strict pair eight bytes at a
 * time, the tolerant ones in runs of any length.
 */
#include "HostUtf.h"

#include <cstdint>
#include <cstring>

namespace host {

namespace {

// Decodes one UTF-8 sequence at `i`; a malformed sequence yields U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    // Leads from 0x80 to 0xC1 (continuation bytes and the two-byte overlong leads) and leads from
    // 0xF5 up reach the final else and are rejected.
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte sits at i + extra, so it must lie before s.size(); a truncated
    // tail yields U+FFFD.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The 0xC2 lead floor already excludes two-byte overlongs. This check catches longer
    // overlongs, code points above U+10FFFF from an F4 lead, and surrogate values.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// memcpy reads the eight bytes with no alignment demand; a zero result under the mask means no
// byte has its high bit set.
bool asciiEight(const char* at) {
    uint64_t eight;
    std::memcpy(&eight, at, sizeof eight);
    return (eight & 0x8080808080808080ull) == 0;
}

}  // namespace

bool countWellFormedUtf8(std::string_view utf8, size_t* units) {
    size_t count = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        if (i + 8 <= utf8.size() && asciiEight(utf8.data() + i)) {
            i += 8;
            count += 8;
            continue;
        }
        const size_t at = i;
        const char32_t cp = decodeUtf8(utf8, i);
        // Only a malformed sequence makes U+FFFD while consuming one byte. A genuine U+FFFD (EF BF
        // BD) consumes three bytes, passes, and counts as one unit.
        if (cp == 0xFFFD && i - at == 1) return false;
        count += cp >= 0x10000 ? 2 : 1;
    }
    *units = count;
    return true;
}

void decodeWellFormedUtf8(std::string_view utf8, const std::function<void(const char16_t*, size_t)>& sink) {
    constexpr size_t kPiece = 4096;
    // The flush check runs before each step, and one step adds at most eight units. So made peaks
    // at kPiece - 1 + 8 = 4103, inside the kPiece + 8 array.
    char16_t piece[kPiece + 8];
    size_t made = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        if (made >= kPiece) {
            sink(piece, made);
            made = 0;
        }
        if (i + 8 <= utf8.size() && asciiEight(utf8.data() + i)) {
            for (int k = 0; k < 8; ++k) piece[made++] = static_cast<unsigned char>(utf8[i + k]);
            i += 8;
            continue;
        }
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits into a surrogate pair. For U+1F600, 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10
            // = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
            piece[made++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            piece[made++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            piece[made++] = static_cast<char16_t>(cp);
        }
    }
    if (made > 0) sink(piece, made);
}

std::u16string unitsFromUtf8(std::string_view utf8) {
    std::u16string out;
    // Every UTF-8 byte yields at most one UTF-16 unit (four bytes give two units, a malformed byte
    // one), so the byte count is an upper bound on the output.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        // ASCII runs are widened whole.
        size_t ascii = i;
        while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
        if (ascii > i) {
            out.append(utf8.begin() + i, utf8.begin() + ascii);
            i = ascii;
            continue;
        }
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf8FromUnits(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        size_t ascii = i;
        while (ascii < units.size() && units[ascii] < 0x80) ++ascii;
        if (ascii > i) {
            out.append(units.begin() + i, units.begin() + ascii);
            // The loop's ++i then lands on the first non-ASCII unit.
            i = ascii - 1;
            continue;
        }
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace host
