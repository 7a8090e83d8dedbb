// Line reading: one byte (or one 2-byte unit) at a time, gathered in the read-line block and handed
// on every 64 bytes and at the end.
#include "files/Qor_Stream.h"

#include <functional>
#include <limits>
#include <string_view>

namespace {

constexpr std::uint32_t kCR = 0x0D;
constexpr std::uint32_t kLF = 0x0A;

// Reads units of one or two bytes; two-byte units are kept as little-endian bytes.
struct UnitReader {
    QorStream& stream;
    int unitSize;
    bool littleEndian;

    bool take(std::uint8_t* raw, std::uint32_t* unit, bool peekOnly) {
        const std::int32_t got = peekOnly ? stream.peekBytes(raw, unitSize) : stream.readBytes(raw, unitSize);
        if (got != unitSize) return false;
        if (unitSize == 2 && !littleEndian) std::swap(raw[0], raw[1]);
        *unit = unitSize == 2 ? raw[0] | (raw[1] << 8) : raw[0];
        return true;
    }
};

using ChunkSink = std::function<void(std::string_view bytes, bool last)>;

// The bytes of UTF-8 text up to, not including, a sequence that the chunk cuts off.
std::size_t completeUtf8Prefix(std::string_view bytes) {
    const std::size_t length = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto byte = static_cast<std::uint8_t>(bytes[length - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t needed = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return needed > back ? length - back : length;
    }
    return length;
}

// Little-endian UTF-16 bytes as wide text; a high surrogate at the end is kept back unless `last`.
std::size_t appendUtf16(ucstring* out, std::string_view bytes, bool last) {
    std::size_t used = 0;
    while (used + 1 < bytes.size()) {
        const std::uint32_t unit = static_cast<std::uint8_t>(bytes[used]) | (static_cast<std::uint8_t>(bytes[used + 1]) << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && used + 3 < bytes.size()) {
            const std::uint32_t next = static_cast<std::uint8_t>(bytes[used + 2]) | (static_cast<std::uint8_t>(bytes[used + 3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                out->push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
                used += 4;
                continue;
            }
        } else if (high && !last) {
            break;
        }
        out->push_back(static_cast<wchar_t>(unit));
        used += 2;
    }
    return used;
}

// Scans one line, handing collected bytes to `sink`; answers the bytes taken, or -1 on failure.
std::int64_t scanLine(QorStream& stream, UnitReader reader, StringLineEndingType lineEndingType,
                      bool trimLineEnding, const ChunkSink& sink) {
    std::uint8_t* block = stream.readLineBuffer();
    if (block == nullptr) {
        stream.mutableErrorString() = L"Read Line Buffer is NULL.";
        return -1;
    }
    stream.setStreamEndedWithLineEnding(false);
    const int unitSize = reader.unitSize;
    std::int32_t collected = 0;
    std::int64_t taken = 0;
    bool ended = false;
    std::uint8_t raw[2];
    std::uint32_t unit = 0;
    auto collect = [&](const std::uint8_t* bytes) {
        for (int i = 0; i < unitSize; ++i) block[collected++] = bytes[i];
        taken += unitSize;
    };
    while (!stream.atEnd() && taken < std::numeric_limits<std::int32_t>::max()) {
        if (!reader.take(raw, &unit, false)) break;
        bool ending = false;
        if (unit == kLF) {
            ending = lineEndingType == StringLineEndingTypeNone || lineEndingType == StringLineEndingTypeLF;
        } else if (unit == kCR && lineEndingType == StringLineEndingTypeCR) {
            ending = true;
        } else if (unit == kCR && lineEndingType != StringLineEndingTypeLF) {
            std::uint8_t nextRaw[2];
            std::uint32_t next = 0;
            if (!stream.atEnd() && reader.take(nextRaw, &next, true) && next == kLF) {
                reader.take(nextRaw, &next, false);
                if (!trimLineEnding) collect(raw);
                raw[0] = nextRaw[0];
                raw[1] = nextRaw[1];
                ending = true;
            } else {
                ending = lineEndingType == StringLineEndingTypeNone;
            }
        }
        if (ending) {
            if (!trimLineEnding) collect(raw);
            ended = true;
            break;
        }
        collect(raw);
        if (collected >= QorStream::kReadLineChunk) {
            sink(std::string_view(reinterpret_cast<char*>(block), static_cast<std::size_t>(collected)), false);
            collected = 0;
        }
    }
    if (!stream.errorString().empty()) return -1;
    sink(std::string_view(reinterpret_cast<char*>(block), static_cast<std::size_t>(collected)), true);
    if (ended && stream.atEnd()) stream.setStreamEndedWithLineEnding(true);
    return taken;
}

}  // namespace

std::int32_t QorStream::readLine(std::string* outResult, StringLineEndingType lineEndingType, bool trimLineEnding) {
    clearMessages();
    if (outResult == nullptr) {
        mutableErrorString() = L"Output Line is NULL.";
        return 0;
    }
    outResult->clear();
    if (atEnd()) {
        mutableWarningString() = L"No lines left to read";
        return 0;
    }
    const std::int64_t taken = scanLine(*this, UnitReader{*this, 1, true}, lineEndingType, trimLineEnding,
                                        [outResult](std::string_view bytes, bool) { outResult->append(bytes); });
    return taken < 0 ? 0 : static_cast<std::int32_t>(taken);
}

std::int32_t QorStream::readLine(ucstring* outResult, StringLineEndingType lineEndingType, std::int16_t charSet,
                                 bool littleEndian, bool trimLineEnding) {
    clearMessages();
    if (outResult == nullptr) {
        mutableErrorString() = L"Output Line is NULL.";
        return 0;
    }
    outResult->clear();
    if (charSet != StringCharSetUCS2 && charSet != StringCharSetUTF8) {
        mutableErrorString() = L"Unsupported Character Set.";
        return 0;
    }
    if (atEnd()) {
        mutableWarningString() = L"No lines left to read";
        return 0;
    }
    std::string carried;
    ChunkSink sink;
    if (charSet == StringCharSetUCS2) {
        sink = [&](std::string_view bytes, bool last) {
            carried.append(bytes);
            carried.erase(0, appendUtf16(outResult, carried, last));
        };
    } else {
        sink = [&](std::string_view bytes, bool last) {
            carried.append(bytes);
            const std::size_t complete = last ? carried.size() : completeUtf8Prefix(carried);
            outResult->append(ucstringFromUTF8String(carried.substr(0, complete)));
            carried.erase(0, complete);
        };
    }
    const int unitSize = charSet == StringCharSetUCS2 ? 2 : 1;
    const std::int64_t taken = scanLine(*this, UnitReader{*this, unitSize, littleEndian}, lineEndingType,
                                        trimLineEnding, sink);
    return taken < 0 ? 0 : static_cast<std::int32_t>(taken / unitSize);
}
