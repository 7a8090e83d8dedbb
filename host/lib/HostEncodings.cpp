#include "HostEncodings.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "HostModel.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace host {

namespace {

constexpr std::array<const char*, 37> kConverters = {
    nullptr,          "UTF-8",        "ibm-437",      "windows-1252", "macintosh",    "ISO-8859-1",
    "Shift_JIS",      "windows-31j",  "EUC-KR",       "windows-949",  "windows-949",  "Big5",
    "windows-950",    "GB2312",       "windows-936",  "x-mac-cyrillic", "windows-1251", "ISO-8859-5",
    "x-mac-centraleurroman", "windows-1250", "ISO-8859-2", "x-mac-turkish", "windows-1254", "ISO-8859-3",
    "ISO-8859-9",     "windows-1257", "ISO-8859-4",   "windows-1256", "windows-1256", "ISO-8859-6",
    "x-mac-greek",    "windows-1253", "ISO-8859-7",   "windows-1255", "windows-1255", "ISO-8859-8",
    "ISO-8859-15"};

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A host encoding's converter; for a single-byte encoding also what the converter gives for every
// UTF-16 unit other than a surrogate (one byte, or nothing for a default-ignorable character that
// it cannot hold), so that slices without surrogates are converted by table: the bulk of text
// written in such a set.
constexpr uint16_t kNoByte = 0x100;
constexpr uint16_t kSurrogate = 0x200;

struct Encoder {
    Converter converter;
    std::vector<uint16_t> singleBytes;  // 65536 entries, or none
    bool asciiAsIs = false;             // the table gives units below 0x80 their own value
    std::vector<char16_t> byteUnits;    // a single-byte encoding's unit for each of the 256 bytes, or none
    bool utf8 = false;
};

// Whether the eight units at `units` all lie below 0x80; if so their bytes go to `out`.
bool copyAsciiEight(const char16_t* units, char* out) {
#if defined(__SSE2__)
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i high = _mm_and_si128(eight, _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
    return true;
#else
    for (int i = 0; i < 8; ++i)
        if (units[i] >= 0x80) return false;
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(units[i]);
    return true;
#endif
}

constexpr bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void tabulateSingleBytes(Encoder& encoder) {
    UConverter* converter = encoder.converter.get();
    if (ucnv_getMaxCharSize(converter) != 1) return;
    std::u16string units;
    units.reserve(0x10000);
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        if (!isSurrogate(static_cast<char16_t>(unit))) units.push_back(static_cast<char16_t>(unit));
    std::string bytes(units.size() + 8, '\0');
    std::vector<int32_t> sources(bytes.size(), -1);  // the unit each byte came from
    char* target = bytes.data();
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter);
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, source + units.size(),
                     sources.data(), true, &status);
    ucnv_resetFromUnicode(converter);
    if (U_FAILURE(status)) return;
    std::vector<uint16_t> table(0x10000, kNoByte);
    std::fill(table.begin() + 0xD800, table.begin() + 0xE000, kSurrogate);
    for (ptrdiff_t i = 0; i < target - bytes.data(); ++i) {
        const int32_t from = sources[static_cast<size_t>(i)];
        if (from < 0 || table[units[static_cast<size_t>(from)]] != kNoByte) return;  // not one byte each
        table[units[static_cast<size_t>(from)]] = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    }
    encoder.asciiAsIs = true;
    for (uint16_t unit = 0; unit < 0x80; ++unit) encoder.asciiAsIs = encoder.asciiAsIs && table[unit] == unit;
    encoder.singleBytes = std::move(table);
}

// The unit each byte decodes to, for encodings whose converter takes every byte on its own.
void tabulateByteUnits(Encoder& encoder) {
    UConverter* converter = encoder.converter.get();
    const UConverterType type = ucnv_getType(converter);
    if (type != UCNV_SBCS && type != UCNV_LATIN_1 && type != UCNV_US_ASCII) return;
    std::vector<char16_t> table(256);
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        if (ucnv_toUChars(converter, out, 4, &in, 1, &status) != 1 || U_FAILURE(status)) return;
        table[static_cast<size_t>(byte)] = static_cast<char16_t>(out[0]);
    }
    encoder.byteUnits = std::move(table);
}

// One encoder per name and thread, made on first use: text is converted slice by slice.
Encoder* encoderNamed(const std::string& name) {
    thread_local std::map<std::string, Encoder> encoders;
    auto found = encoders.find(name);
    if (found != encoders.end()) return &found->second;
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    Encoder& encoder = encoders[name];
    encoder.converter = std::move(converter);
    tabulateSingleBytes(encoder);
    tabulateByteUnits(encoder);
    encoder.utf8 = ucnv_getType(encoder.converter.get()) == UCNV_UTF8;
    return &encoder;
}

Encoder* encoderFor(int32_t encoding) {
    if (encoding > 0 && encoding < static_cast<int32_t>(kConverters.size())) {
        thread_local std::array<Encoder*, kConverters.size()> byNumber{};
        Encoder*& known = byNumber[static_cast<size_t>(encoding)];
        if (known == nullptr) known = encoderNamed(kConverters[static_cast<size_t>(encoding)]);
        return known;
    }
    const std::string name = icuConverterFor(encoding);  // the native encoding can change
    return name.empty() ? nullptr : encoderNamed(name);
}

UConverter* openConverter(int32_t encoding) {
    Encoder* encoder = encoderFor(encoding);
    return encoder != nullptr ? encoder->converter.get() : nullptr;
}

std::string convert(UConverter* converter, std::u16string_view units) {
    if (units.empty()) return {};
    ucnv_resetFromUnicode(converter);
    std::string out(units.size() * 4 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                            reinterpret_cast<const UChar*>(units.data()),
                                            static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(static_cast<size_t>(written));
    return out;
}

size_t characterLength(std::u16string_view units, size_t i) {
    const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                      units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

}  // namespace

std::string icuConverterFor(int32_t encoding) {
    if (encoding == fmx::Text::kEncoding_Native) return HostModel::instance().nativeEncoding();
    if (encoding < 0 || encoding >= static_cast<int32_t>(kConverters.size())) return {};
    return kConverters[static_cast<size_t>(encoding)];
}

std::string encodeUnits(std::u16string_view units, int32_t encoding) {
    UConverter* converter = openConverter(encoding);
    return converter ? convert(converter, units) : std::string();
}

size_t encodeUnits(std::u16string_view units, int32_t encoding, char* buffer, size_t capacity) {
    Encoder* encoder = encoderFor(encoding);
    if (encoder == nullptr || buffer == nullptr) return 0;
    if (!encoder->singleBytes.empty()) {
        const uint16_t* table = encoder->singleBytes.data();
        // No unit gives more than one byte: the first `capacity` units always fit.
        const size_t fitting = std::min(units.size(), capacity);
        size_t written = 0;
        size_t at = 0;
        while (at < fitting) {
            if (encoder->asciiAsIs && fitting - at >= 8 && copyAsciiEight(units.data() + at, buffer + written)) {
                at += 8;
                written += 8;
                continue;
            }
            const uint16_t byte = table[units[at]];
            if (byte > 0xFF) {
                if (byte != kNoByte) break;  // a surrogate: the converter takes the slice
            } else {
                buffer[written++] = static_cast<char>(byte);
            }
            ++at;
        }
        for (; at < units.size() && written < capacity; ++at) {
            const uint16_t byte = table[units[at]];
            if (byte == kSurrogate) break;
            if (byte != kNoByte) buffer[written++] = static_cast<char>(byte);
        }
        const bool surrogate = at < units.size() && table[units[at]] == kSurrogate;
        if (!surrogate) return written;
    }
    UConverter* converter = encoder->converter.get();
    const std::string whole = convert(converter, units);
    if (whole.size() <= capacity) {
        std::memcpy(buffer, whole.data(), whole.size());
        return whole.size();
    }
    size_t written = 0;
    for (size_t i = 0; i < units.size();) {
        const size_t length = characterLength(units, i);
        const std::string bytes = convert(converter, units.substr(i, length));
        if (written + bytes.size() > capacity) break;
        std::memcpy(buffer + written, bytes.data(), bytes.size());
        written += bytes.size();
        i += length;
    }
    return written;
}

// An empty text with room for `count` units, whose pages, when it is large, are faulted in as huge
// pages: it is filled by appending, which writes each unit once.
std::u16string roomFor(size_t count) {
    std::u16string units;
    units.reserve(count);
    adviseHugePages(units.data(), count * sizeof(char16_t));
    return units;
}

// Appends the units of `bytes` made by `decode` (a converter of a piece of bytes into units, at most
// one a byte), a piece at a time through a small buffer.
template <class Decode>
void appendInPieces(std::u16string& units, std::string_view bytes, Decode decode) {
    constexpr size_t kPiece = 4096;
    char16_t piece[kPiece];
    for (size_t at = 0; at < bytes.size();) {
        const size_t taken = std::min(kPiece, bytes.size() - at);
        const size_t made = decode(bytes.substr(at, taken), piece);
        units.append(piece, made);
        at += taken;
    }
}

// The text is sized from the bytes and decoded once: well-formed UTF-8 and single-byte encodings
// directly, anything else by the converter.
std::u16string decodeBytes(std::string_view bytes, int32_t encoding) {
    Encoder* encoder = encoderFor(encoding);
    if (encoder == nullptr || bytes.empty()) return {};
    size_t units = 0;
    if (encoder->utf8 && countWellFormedUtf8(bytes, &units)) {
        std::u16string out = roomFor(units);
        decodeWellFormedUtf8(bytes, [&out](const char16_t* piece, size_t count) { out.append(piece, count); });
        return out;
    }
    if (!encoder->byteUnits.empty()) {
        std::u16string out = roomFor(bytes.size());
        const char16_t* table = encoder->byteUnits.data();
        appendInPieces(out, bytes, [table](std::string_view piece, char16_t* made) {
            for (size_t i = 0; i < piece.size(); ++i) made[i] = table[static_cast<uint8_t>(piece[i])];
            return piece.size();
        });
        return out;
    }
    UConverter* converter = encoder->converter.get();
    std::u16string out(bytes.size() + 2, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        ucnv_resetToUnicode(converter);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()),
                                             static_cast<int32_t>(out.size()), bytes.data(),
                                             static_cast<int32_t>(bytes.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.assign(static_cast<size_t>(length) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
        out.resize(static_cast<size_t>(length));
        return out;
    }
    return {};
}

}  // namespace host
