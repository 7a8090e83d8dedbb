// Helpers of the stream tests: memory streams from byte text, their content back as byte text.
#pragma once

#include "files/Qor_MemoryStream.h"

#include <memory>
#include <string>

inline std::unique_ptr<QorMemoryStream> memoryStreamOf(const std::string& bytes) {
    auto stream = std::make_unique<QorMemoryStream>(0);
    if (!bytes.empty()) stream->writeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    stream->reposition(0, QorStreamDirectionFromStart);
    return stream;
}

inline std::string contentOf(QorMemoryStream& stream) {
    if (stream.size() == 0) return {};
    return std::string(reinterpret_cast<const char*>(stream.buffer()), static_cast<std::size_t>(stream.size()));
}

// Little-endian UCS-2 bytes of ASCII or BMP text.
inline std::string ucs2le(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) {
        out.push_back(static_cast<char>(ch & 0xFF));
        out.push_back(static_cast<char>((ch >> 8) & 0xFF));
    }
    return out;
}

inline std::string ucs2be(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) {
        out.push_back(static_cast<char>((ch >> 8) & 0xFF));
        out.push_back(static_cast<char>(ch & 0xFF));
    }
    return out;
}
