// Line writing: the line in its character set, then the chosen ending. A failed write stops the line,
// so that its error text is what the caller sees.
#include "files/Qor_Stream.h"
#include "files/Qor_StreamHostText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::uint32_t kHostSliceUnits = 506;
constexpr std::uint32_t kHostBlockSize = 1024;
constexpr std::uint32_t kHostBlockOffered = 1020;
// A slice the host gave no bytes for, or threw on, before the text's end: the line is cut short, which
// is reported, never written as a short line with success.
constexpr const wchar_t* kConversionFailed = L"Could not convert the Line to the Character Set.";

std::u16string utf16Units(const ucstring& line) {
    std::size_t pairs = 0;
    for (wchar_t ch : line) pairs += static_cast<std::uint32_t>(ch) >= 0x10000 && static_cast<std::uint32_t>(ch) <= 0x10FFFF;
    std::u16string units(line.size() + pairs, u'\0');
    std::size_t at = 0;
    for (wchar_t ch : line) {
        auto cp = static_cast<std::uint32_t>(ch);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            units[at++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            units[at++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            units[at++] = cp > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(cp);
        }
    }
    return units;
}

std::string littleEndianBytes(const std::u16string& units) {
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

std::int32_t QorStream::writeLine(const std::string& line, StringLineEndingType lineEndingType) {
    clearMessages();
    std::int32_t written = 0;
    if (!line.empty()) {
        written = writeBytes(reinterpret_cast<const std::uint8_t*>(line.data()), static_cast<std::int32_t>(line.size()));
        if (!errorString().empty()) return written;
    }
    return written + writeLineEnding(lineEndingType, false);
}

std::int32_t QorStream::writeLineEnding(StringLineEndingType lineEndingType, bool twoByteUnits) {
    std::string ending;
    if (lineEndingType == StringLineEndingTypeCR || lineEndingType == StringLineEndingTypeCRLF) ending += '\r';
    if (lineEndingType == StringLineEndingTypeLF || lineEndingType == StringLineEndingTypeCRLF) ending += '\n';
    if (ending.empty()) return 0;
    if (twoByteUnits) ending = littleEndianBytes(std::u16string(ending.begin(), ending.end()));
    return writeBytes(reinterpret_cast<const std::uint8_t*>(ending.data()), static_cast<std::int32_t>(ending.size()));
}

std::int32_t QorStream::writeLine(const ucstring& line, StringLineEndingType lineEndingType, std::int16_t charSet) {
    clearMessages();
    std::int32_t written = 0;
    if (!line.empty()) {
        if (charSet == StringCharSetUCS2) {
            const std::string bytes = littleEndianBytes(utf16Units(line));
            written = writeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
        } else if (charSet == StringCharSetUTF8) {
            std::string& buffer = mutableWriteLineBuffer();
            buffer.clear();
            buffer.reserve(line.size() * 3);
            ucstringToUTF8String(line, &buffer);
            written = writeBytes(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::int32_t>(buffer.size()));
        } else {
            written = writeInHostEncoding(line, charSet);
        }
        if (!errorString().empty()) return written;
    }
    return written + writeLineEnding(lineEndingType, charSet == StringCharSetUCS2);
}

std::int32_t QorStream::writeInHostEncoding(const ucstring& line, std::int16_t charSet) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[kHostBlockSize]);
    if (!block) {
        mutableErrorString() = L"Could not allocate memory for buffer.";
        return 0;
    }
    const std::u16string units = utf16Units(line);
    const std::int32_t encoding = qorStreamHostEncoding(charSet);
    std::int32_t written = 0;
    try {
        std::unique_ptr<QorStreamHostText> text = makeQorStreamHostText(units);
        const std::uint32_t total = text->size();
        std::uint32_t position = 0;
        while (position < total) {
            std::uint32_t count = std::min(kHostSliceUnits, total - position);
            // A character above U+FFFF stays whole: its pair of units never parts between slices.
            if (count > 1 && position + count < total && isHighSurrogate(units[position + count - 1])) --count;
            std::memset(block.get(), 0, kHostBlockSize);
            const std::uint32_t bytes = text->getBytes(block.get(), kHostBlockOffered, position, count, encoding);
            if (bytes == 0) {
                mutableErrorString() = kConversionFailed;
                break;
            }
            written += writeBytes(reinterpret_cast<const std::uint8_t*>(block.get()),
                                  static_cast<std::int32_t>(std::min(bytes, kHostBlockOffered)));
            if (!errorString().empty()) break;
            position += count;
        }
    } catch (...) {
        mutableErrorString() = kConversionFailed;
    }
    return written;
}
