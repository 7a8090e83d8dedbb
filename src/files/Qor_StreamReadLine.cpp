// Line reading: units served from the bytes the stream holds in memory (or, for a stream that holds
// none, from windows peeked out of it); runs of plain units are handed on as they stand, units taken
// one by one are gathered in the read-line block and handed on every 64 bytes and at the end.
#include "files/Qor_Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::uint32_t kCR = 0x0D;
constexpr std::uint32_t kLF = 0x0A;

// Serves the units of a line from the bytes the stream holds in memory, or else from windows peeked
// out of it, so that the stream is called once per window rather than once per unit. The bytes
// served are moved past window by window and when the line ends (commit), so that the stream ends
// where reading unit by unit would leave it; atEnd answers for the units served so far. Two-byte
// units come out as little-endian bytes.
class UnitWindow {
public:
    static constexpr std::int32_t kWindowBytes = 4096;

    UnitWindow(QorStream& stream, int unitSize, bool littleEndian)
        : stream_(stream), unitSize_(unitSize), littleEndian_(littleEndian), left_(stream.size() - stream.position()) {}

    bool atEnd() const { return at_ >= left_; }
    const ucstring& failure() const { return failure_; }

    // The next unit; false at the end of the stream or on a failure (a part of a unit left at the
    // end is read past, as a short read would take it).
    bool take(std::uint8_t* raw, std::uint32_t* unit) {
        if (!ensureUnit()) {
            at_ = have_;
            return false;
        }
        copyUnit(raw, unit);
        at_ += unitSize_;
        return true;
    }
    bool peek(std::uint8_t* raw, std::uint32_t* unit) {
        if (!ensureUnit()) return false;
        copyUnit(raw, unit);
        return true;
    }

    // The units up to (not including) the next CR or LF within the window, at most `limit` units;
    // the span's bytes are as they stand (two-byte units in the stream's order) and stay valid until
    // the next call. Fills the window first.
    std::string_view plainSpan(std::int64_t limit) {
        if (!ensureUnit()) return {};
        const std::uint8_t* const begin = data_ + at_;
        const std::uint8_t* p = begin;
        const std::uint8_t* end = data_ + at_ + (have_ - at_) / unitSize_ * unitSize_;
        if (end - begin > limit * unitSize_) end = begin + limit * unitSize_;
        if (unitSize_ == 1) {
            const void* lf = std::memchr(p, kLF, static_cast<std::size_t>(end - p));
            if (lf != nullptr) end = static_cast<const std::uint8_t*>(lf);
            const void* cr = std::memchr(p, kCR, static_cast<std::size_t>(end - p));
            p = cr != nullptr ? static_cast<const std::uint8_t*>(cr) : end;
        } else {
            const int low = littleEndian_ ? 0 : 1;
            while (p < end && !(p[1 - low] == 0 && (p[low] == kCR || p[low] == kLF))) p += 2;
        }
        return std::string_view(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(p - begin));
    }
    void skip(std::size_t bytes) { at_ += static_cast<std::int32_t>(bytes); }

    // Moves the stream past the bytes served; false on a failure.
    bool commit() {
        if (at_ == 0) return failure_.empty();
        const std::int32_t served = at_;
        const bool moved = data_ == bytes_ ? stream_.readBytes(bytes_, served) == served
                                           : stream_.reposition(served, QorStreamDirectionFromCurrent);
        if (failure_.empty() && !stream_.errorString().empty()) failure_ = stream_.errorString();
        have_ = 0;
        at_ = 0;
        left_ = stream_.size() - stream_.position();
        return moved && failure_.empty();
    }

private:
    bool ensureUnit() {
        if (at_ + unitSize_ <= have_) return true;
        if (!failure_.empty()) return false;
        if (!commit()) return false;
        const std::uint8_t* held = nullptr;
        have_ = stream_.heldBytes(&held);
        if (held != nullptr && have_ >= unitSize_) {
            data_ = held;
            return true;
        }
        data_ = bytes_;
        have_ = stream_.peekBytes(bytes_, kWindowBytes);
        if (!stream_.errorString().empty()) failure_ = stream_.errorString();
        if (have_ < 0) have_ = 0;
        return at_ + unitSize_ <= have_;
    }
    void copyUnit(std::uint8_t* raw, std::uint32_t* unit) const {
        raw[0] = data_[at_];
        if (unitSize_ == 2) {
            raw[1] = data_[at_ + 1];
            if (!littleEndian_) std::swap(raw[0], raw[1]);
        }
        *unit = unitSize_ == 2 ? raw[0] | (raw[1] << 8) : raw[0];
    }

    QorStream& stream_;
    const int unitSize_;
    const bool littleEndian_;
    std::uint8_t bytes_[kWindowBytes];
    const std::uint8_t* data_ = bytes_;
    std::int32_t have_ = 0;
    std::int32_t at_ = 0;
    std::int64_t left_;  // bytes from the stream's position to its end
    ucstring failure_;
};

// The bytes of UTF-8 text up to, not including, a sequence that the chunk cuts off, and a high
// surrogate written as three bytes (its low half may follow in the next chunk).
std::size_t completeUtf8Prefix(std::string_view bytes) {
    const std::size_t length = bytes.size();
    std::size_t complete = length;
    for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto byte = static_cast<std::uint8_t>(bytes[length - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t needed = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        if (needed > back) complete = length - back;
        break;
    }
    if (complete >= 3 && static_cast<std::uint8_t>(bytes[complete - 3]) == 0xED &&
        (static_cast<std::uint8_t>(bytes[complete - 2]) & 0xF0) == 0xA0 &&
        (static_cast<std::uint8_t>(bytes[complete - 1]) & 0xC0) == 0x80)
        complete -= 3;
    return complete;
}

// Converts what is whole of the carried bytes followed by `bytes` (`convert` answers the bytes it
// used) and carries the rest; the text does not depend on where the pieces are cut.
template <class Convert>
void convertPiece(std::string& carried, std::string_view bytes, bool last, Convert convert) {
    if (carried.empty()) {
        carried.assign(bytes.substr(convert(bytes, last)));
        return;
    }
    carried.append(bytes);
    carried.erase(0, convert(std::string_view(carried), last));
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

// The usual case in one step: one-byte units, any ending, and the line with its ending wholly among
// the bytes the stream holds. Answers the bytes taken; -1 when the case does not apply (nothing
// done) and -2 when moving past the line failed.
template <class Sink>
std::int64_t scanHeldLine(QorStream& stream, bool trimLineEnding, Sink& sink) {
    const std::uint8_t* held = nullptr;
    const std::int32_t have = stream.heldBytes(&held);
    if (held == nullptr || have <= 0) return -1;
    const std::uint8_t* end = held + have;
    const void* lf = std::memchr(held, kLF, static_cast<std::size_t>(have));
    if (lf != nullptr) end = static_cast<const std::uint8_t*>(lf);
    const void* cr = std::memchr(held, kCR, static_cast<std::size_t>(end - held));
    const std::uint8_t* const ending = cr != nullptr ? static_cast<const std::uint8_t*>(cr) : end;
    if (ending == held + have) return -1;
    std::size_t endingLength = 1;
    if (*ending == kCR) {
        if (ending + 1 < held + have) {
            endingLength = ending[1] == kLF ? 2 : 1;
        } else if (stream.position() + have < stream.size()) {
            return -1;  // the byte after the CR is not held
        }
    }
    const auto lineLength = static_cast<std::size_t>(ending - held);
    sink(std::string_view(reinterpret_cast<const char*>(held), lineLength + (trimLineEnding ? 0 : endingLength)), true);
    if (!stream.reposition(static_cast<std::int64_t>(lineLength + endingLength), QorStreamDirectionFromCurrent) ||
        !stream.errorString().empty())
        return -2;
    if (stream.atEnd()) stream.setStreamEndedWithLineEnding(true);
    return static_cast<std::int64_t>(lineLength + (trimLineEnding ? 0 : endingLength));
}

// Scans one line, handing its bytes to `sink`; answers the bytes taken, or -1 on failure. Runs of
// plain units are handed on as they stand (byte-swapped ones through the block); units taken one by
// one are gathered in the read-line block and handed on whenever it holds a chunk.
template <class Sink>
std::int64_t scanLine(QorStream& stream, int unitSize, bool littleEndian, StringLineEndingType lineEndingType,
                      bool trimLineEnding, Sink&& sink) {
    std::uint8_t* block = stream.readLineBuffer();
    if (block == nullptr) {
        stream.mutableErrorString() = L"Read Line Buffer is NULL.";
        return -1;
    }
    stream.setStreamEndedWithLineEnding(false);
    if (unitSize == 1 && lineEndingType == StringLineEndingTypeNone) {
        const std::int64_t taken = scanHeldLine(stream, trimLineEnding, sink);
        if (taken != -1) return taken < 0 ? -1 : taken;
    }
    UnitWindow reader(stream, unitSize, littleEndian);
    std::int32_t collected = 0;
    std::int64_t taken = 0;
    bool ended = false;
    std::uint8_t raw[2] = {0, 0};
    std::uint32_t unit = 0;
    auto handOnFull = [&] {
        if (collected >= QorStream::kReadLineChunk) {
            sink(std::string_view(reinterpret_cast<char*>(block), static_cast<std::size_t>(collected)), false);
            collected = 0;
        }
    };
    auto collect = [&](const std::uint8_t* bytes) {
        for (int i = 0; i < unitSize; ++i) block[collected++] = bytes[i];
        taken += unitSize;
    };
    // Units that can end no line, straight from the window.
    auto collectSpan = [&](std::string_view span) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(span.data());
        std::size_t done = 0;
        if (unitSize == 1 || littleEndian) {
            if (collected > 0) sink(std::string_view(reinterpret_cast<char*>(block), static_cast<std::size_t>(collected)), false);
            collected = 0;
            sink(span, false);
            done = span.size();
        }
        while (done < span.size()) {
            const std::size_t piece =
                std::min(span.size() - done, static_cast<std::size_t>(QorStream::kReadLineChunk - collected));
            std::memcpy(block + collected, bytes + done, piece);
            if (unitSize == 2 && !littleEndian)
                for (std::size_t i = 0; i < piece; i += 2) std::swap(block[collected + i], block[collected + i + 1]);
            collected += static_cast<std::int32_t>(piece);
            done += piece;
            handOnFull();
        }
        taken += static_cast<std::int64_t>(span.size());
        reader.skip(span.size());
    };
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    while (!reader.atEnd() && taken < kLimit) {
        const std::string_view span = reader.plainSpan((kLimit - taken + unitSize - 1) / unitSize);
        if (!span.empty()) {
            collectSpan(span);
            continue;
        }
        if (!reader.take(raw, &unit)) break;
        bool ending = false;
        if (unit == kLF) {
            ending = lineEndingType == StringLineEndingTypeNone || lineEndingType == StringLineEndingTypeLF;
        } else if (unit == kCR && lineEndingType == StringLineEndingTypeCR) {
            ending = true;
        } else if (unit == kCR && lineEndingType != StringLineEndingTypeLF) {
            std::uint8_t nextRaw[2] = {0, 0};
            std::uint32_t next = 0;
            if (!reader.atEnd() && reader.peek(nextRaw, &next) && next == kLF) {
                reader.take(nextRaw, &next);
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
        handOnFull();
    }
    reader.commit();
    if (!reader.failure().empty()) stream.mutableErrorString() = reader.failure();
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
    const std::int64_t taken = scanLine(*this, 1, true, lineEndingType, trimLineEnding,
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
    auto sink = [&](std::string_view bytes, bool last) {
        if (charSet == StringCharSetUCS2) {
            convertPiece(carried, bytes, last, [&](std::string_view whole, bool wholeIsLast) {
                return appendUtf16(outResult, whole, wholeIsLast);
            });
        } else {
            convertPiece(carried, bytes, last, [&](std::string_view whole, bool wholeIsLast) {
                const std::size_t complete = wholeIsLast ? whole.size() : completeUtf8Prefix(whole);
                ucstringAppendFromUTF8(whole.data(), complete, outResult);
                return complete;
            });
        }
    };
    const int unitSize = charSet == StringCharSetUCS2 ? 2 : 1;
    const std::int64_t taken = scanLine(*this, unitSize, littleEndian, lineEndingType, trimLineEnding, sink);
    return taken < 0 ? 0 : static_cast<std::int32_t>(taken / unitSize);
}
