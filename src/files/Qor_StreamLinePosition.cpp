// Moving to the start of a line: forward by reading unit by unit, backward by peeking 64-byte chunks
// and examining them from the last unit towards the first.
#include "files/Qor_Stream.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t kCR = 0x0D;
constexpr std::uint32_t kLF = 0x0A;

struct Units {
    int size = 1;
    bool littleEndian = true;

    // A two-byte unit is assembled by byte order: bytes 0x0A 0x00 read as 0x0A little-endian but
    // as 0x0A00 big-endian, so only the matching order finds LF.
    std::uint32_t at(const std::uint8_t* bytes) const {
        if (size == 1) return bytes[0];
        return littleEndian ? bytes[0] | (bytes[1] << 8) : bytes[1] | (bytes[0] << 8);
    }
};

Units unitsOf(QorStream& stream) {
    std::uint8_t head[4] = {};
    Units units;
    // Moves the stream to 0 to peek at its head, so the caller must restore or set the position
    // afterwards; if the move fails, one-byte units are assumed.
    if (!stream.reposition(0, QorStreamDirectionFromStart)) return units;
    const std::int32_t got = stream.peekBytes(head, 4);
    StringCharSet charSet = StringCharSetUTF8;
    bool littleEndian = false;
    // Only a UCS-2 mark switches to two-byte units; any other head is read byte by byte.
    if (got > 0 && checkForUnicodeCharSet(head, static_cast<std::size_t>(got), &charSet, &littleEndian, nullptr) &&
        charSet == StringCharSetUCS2) {
        units.size = 2;
        units.littleEndian = littleEndian;
    }
    return units;
}

void walkForward(QorStream& stream, Units units, std::int32_t lines, StringLineEndingType lineEndingType) {
    std::uint8_t raw[2];
    std::int32_t counted = 0;
    // Stops just after the `lines`-th ending, or at the stream's end, or where a read fails.
    while (counted < lines && !stream.atEnd()) {
        if (stream.readBytes(raw, units.size) != units.size || !stream.errorString().empty()) return;
        const std::uint32_t unit = units.at(raw);
        bool ending = false;
        if (unit == kLF) {
            ending = lineEndingType == StringLineEndingTypeNone || lineEndingType == StringLineEndingTypeLF;
        } else if (unit == kCR && lineEndingType == StringLineEndingTypeCR) {
            ending = true;
        } else if (unit == kCR && lineEndingType != StringLineEndingTypeLF) {
            // A CR followed by LF is consumed with it as one ending; under None a lone CR also
            // ends a line, under CRLF it does not.
            const bool pair = !stream.atEnd() && stream.peekBytes(raw, units.size) == units.size && units.at(raw) == kLF;
            if (!stream.errorString().empty() || (pair && stream.readBytes(raw, units.size) != units.size)) return;
            ending = pair || lineEndingType == StringLineEndingTypeNone;
        }
        if (ending) ++counted;
    }
}

// Answers the position just after the `lines`-th ending before `from`, or 0.
std::int64_t walkBackward(QorStream& stream, Units units, std::int64_t from, std::int32_t lines,
                          StringLineEndingType lineEndingType) {
    std::uint8_t chunk[QorStream::kReadLineChunk];
    std::int32_t counted = 0;
    // Scanning runs backwards, so this flag says whether the unit just examined, which follows the
    // current one in the stream, was LF; it carries across chunk boundaries.
    bool laterIsLF = false;  // the unit after the one examined (in stream order) is LF
    std::int64_t end = from;
    while (end > 0) {
        // Chunks are taken from `end` backwards, e.g. from 150 with 64-byte chunks: 86..150, then
        // 22..86, then 0..22.
        const std::int64_t start = std::max<std::int64_t>(0, end - QorStream::kReadLineChunk);
        const auto length = static_cast<std::int32_t>(end - start);
        if (!stream.reposition(start, QorStreamDirectionFromStart) || stream.peekBytes(chunk, length) != length ||
            !stream.errorString().empty())
            return end;
        for (std::int32_t at = length - units.size; at >= 0; at -= units.size) {
            const std::uint32_t unit = units.at(chunk + at);
            const std::int64_t after = start + at + units.size;
            bool ending = false;
            std::int64_t endingEnd = after;
            if (unit == kLF) {
                ending = lineEndingType == StringLineEndingTypeNone || lineEndingType == StringLineEndingTypeLF;
            } else if (unit == kCR) {
                if (lineEndingType == StringLineEndingTypeCR) ending = true;
                // Under None the CR of a CR LF pair is not counted again, since its LF was already
                // counted.
                if (lineEndingType == StringLineEndingTypeNone) ending = !laterIsLF;
                if (lineEndingType == StringLineEndingTypeCRLF && laterIsLF) {
                    ending = true;
                    // Under CRLF the ending is counted at its CR, and the line begins after the
                    // following LF.
                    endingEnd = after + units.size;
                }
            }
            laterIsLF = unit == kLF;
            if (ending && ++counted == lines) return endingEnd;
        }
        end = start;
    }
    // Fewer endings than asked for before `from` lead to the stream's start.
    return 0;
}

}  // namespace

bool QorStream::repositionToLine(std::int32_t newLine, QorStreamDirection direction, StringLineEndingType lineEndingType) {
    clearMessages();
    if (newLine == 0) {
        reposition(0, direction);
        return errorString().empty();
    }
    // Kept because unitsOf moves the stream to 0.
    const std::int64_t remembered = position();
    const Units units = unitsOf(*this);
    if (!errorString().empty()) return false;
    std::int64_t target = 0;
    // Negative lines from the start skip the walk and leave the stream at 0.
    if (direction == QorStreamDirectionFromStart || (direction == QorStreamDirectionFromCurrent && newLine > 0)) {
        const std::int64_t from = direction == QorStreamDirectionFromStart ? 0 : remembered;
        if (reposition(from, QorStreamDirectionFromStart) && newLine > 0)
            walkForward(*this, units, newLine, lineEndingType);
        return errorString().empty();
    }
    if (direction == QorStreamDirectionFromEnd || direction == QorStreamDirectionFromCurrent) {
        const std::int64_t from = direction == QorStreamDirectionFromEnd ? size() : remembered;
        // The sign is dropped, so FromEnd with 2 or -2 both go back two endings; FromCurrent with
        // -1 goes to the start of the current line.
        target = walkBackward(*this, units, from, std::abs(newLine), lineEndingType);
        // Saved before the final move so that the walk's failure is what the caller sees
        // afterwards.
        const ucstring failure = errorString();
        reposition(target, QorStreamDirectionFromStart);
        if (!failure.empty()) mutableErrorString() = failure;
    }
    return errorString().empty();
}
