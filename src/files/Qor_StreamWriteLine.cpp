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

// The line's UTF-16 units into *units (replacing what it held); characters above U+FFFF as pairs.
void utf16Units(const ucstring& line, std::u16string* units) {
    std::uint32_t bits = 0;
    for (wchar_t ch : line) bits |= static_cast<std::uint32_t>(ch);
    if (bits < 0x10000) {  // one unit each: a plain copy
        units->resize(line.size());
        std::copy(line.begin(), line.end(), units->begin());
        return;
    }
    units->resize(line.size() * 2);
    char16_t* out = units->data();
    for (wchar_t ch : line) {
        auto cp = static_cast<std::uint32_t>(ch);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = cp > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(cp);
        }
    }
    units->resize(static_cast<std::size_t>(out - units->data()));
}

// The line's UTF-16 units in little-endian byte order into *bytes (replacing what it held).
void littleEndianBytes(const ucstring& line, std::string* bytes) {
    bytes->resize(line.size() * 4);
    char* out = bytes->data();
    auto put = [&out](std::uint32_t unit) {
        *out++ = static_cast<char>(unit & 0xFF);
        *out++ = static_cast<char>(unit >> 8);
    };
    for (wchar_t ch : line) {
        const auto cp = static_cast<std::uint32_t>(ch);
        if (cp < 0x10000) {
            put(cp);
        } else if (cp <= 0x10FFFF) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(0xFFFD);
        }
    }
    bytes->resize(static_cast<std::size_t>(out - bytes->data()));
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
    std::uint8_t ending[4];
    std::int32_t length = 0;
    auto put = [&](std::uint8_t byte) {
        ending[length++] = byte;
        if (twoByteUnits) ending[length++] = 0;
    };
    if (lineEndingType == StringLineEndingTypeCR || lineEndingType == StringLineEndingTypeCRLF) put('\r');
    if (lineEndingType == StringLineEndingTypeLF || lineEndingType == StringLineEndingTypeCRLF) put('\n');
    return length == 0 ? 0 : writeBytes(ending, length);
}

std::int32_t QorStream::writeLine(const ucstring& line, StringLineEndingType lineEndingType, std::int16_t charSet) {
    clearMessages();
    std::int32_t written = 0;
    if (!line.empty()) {
        if (charSet == StringCharSetUCS2) {
            std::string& buffer = mutableWriteLineBuffer();
            littleEndianBytes(line, &buffer);
            written = writeBytes(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::int32_t>(buffer.size()));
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

struct QorStream::HostTextWriter {
    std::unique_ptr<char[]> block;
    QorStreamHostTextMaker maker = nullptr;  // the one that made `text`
    std::unique_ptr<QorStreamHostText> text;
    std::u16string units;
};

void QorStream::HostTextWriterDeleter::operator()(HostTextWriter* writer) const { delete writer; }

std::int32_t QorStream::writeInHostEncoding(const ucstring& line, std::int16_t charSet) {
    if (!hostTextWriter_) hostTextWriter_.reset(new (std::nothrow) HostTextWriter);
    if (hostTextWriter_ && !hostTextWriter_->block) hostTextWriter_->block.reset(new (std::nothrow) char[kHostBlockSize]);
    if (!hostTextWriter_ || !hostTextWriter_->block) {
        mutableErrorString() = L"Could not allocate memory for buffer.";
        return 0;
    }
    HostTextWriter& writer = *hostTextWriter_;
    char* const block = writer.block.get();
    const std::int32_t encoding = qorStreamHostEncoding(charSet);
    std::int32_t written = 0;
    try {
        utf16Units(line, &writer.units);
        // One host text object serves every line, unless the maker changed since it was made.
        const QorStreamHostTextMaker maker = qorStreamHostTextMaker();
        if (!writer.text || writer.maker != maker) {
            writer.text.reset();
            writer.text = makeQorStreamHostText(writer.units);
            writer.maker = maker;
        } else {
            writer.text->assign(writer.units);
        }
        const std::u16string& units = writer.units;
        const std::uint32_t total = writer.text->size();
        std::uint32_t position = 0;
        while (position < total) {
            std::uint32_t count = std::min(kHostSliceUnits, total - position);
            // A character above U+FFFF stays whole: its pair of units never parts between slices.
            if (count > 1 && position + count < total && isHighSurrogate(units[position + count - 1])) --count;
            const std::uint32_t bytes = writer.text->getBytes(block, kHostBlockOffered, position, count, encoding);
            if (bytes == 0) {
                mutableErrorString() = kConversionFailed;
                break;
            }
            written += writeBytes(reinterpret_cast<const std::uint8_t*>(block),
                                  static_cast<std::int32_t>(std::min(bytes, kHostBlockOffered)));
            if (!errorString().empty()) break;
            position += count;
        }
    } catch (...) {
        writer.text.reset();  // made afresh for the next line
        mutableErrorString() = kConversionFailed;
    }
    return written;
}
