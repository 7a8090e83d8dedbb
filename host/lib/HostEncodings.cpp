#include "HostEncodings.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "HostModel.h"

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

// One converter per name and thread, opened on first use: text is converted slice by slice.
UConverter* openConverter(int32_t encoding) {
    const std::string name = icuConverterFor(encoding);
    if (name.empty()) return nullptr;
    thread_local std::map<std::string, Converter> converters;
    auto found = converters.find(name);
    if (found != converters.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converters.emplace(name, std::move(converter)).first->second.get();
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
    UConverter* converter = openConverter(encoding);
    if (!converter || buffer == nullptr) return 0;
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

std::u16string decodeBytes(std::string_view bytes, int32_t encoding) {
    UConverter* converter = openConverter(encoding);
    if (!converter || bytes.empty()) return {};
    ucnv_resetToUnicode(converter);
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()),
                                         static_cast<int32_t>(out.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace host
