#include "filefuncs/File_ReadLines.h"

#include <algorithm>
#include <cstring>

#include "files/Qor_FileStream.h"

namespace {

// The bytes from the stream's position on that it holds in memory, loading the next block when it
// holds none; 0 at the end or on a failure.
std::int32_t heldBlock(QorFileStream& stream, const std::uint8_t** bytes) {
    std::int32_t have = stream.heldBytes(bytes);
    if (have <= 0 && !stream.atEnd() && stream.reposition(0, QorStreamDirectionFromCurrent)) have = stream.heldBytes(bytes);
    return std::max(have, 0);
}

// Moves past an LF that opens the next block, as the second byte of a CR LF ending; false when
// loading or moving failed.
bool skipLFAfterCR(QorFileStream& stream) {
    const std::uint8_t* next = nullptr;
    const bool held = heldBlock(stream, &next) > 0;
    if (!stream.errorString().empty()) return false;
    return !held || *next != '\n' || stream.reposition(1, QorStreamDirectionFromCurrent);
}

const char* findOrEnd(const char* from, const char* end, char wanted) {
    const void* found = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

}  // namespace

bool gatherLines(QorFileStream& stream, std::int64_t amount, std::string& out, std::int64_t longestLine) {
    const std::int64_t wanted = amount == 0 ? INT64_MAX : std::max<std::int64_t>(amount, 1);
    if (stream.atEnd()) {
        if (stream.streamEndedWithLineEnding()) out += '\r';
        return true;
    }
    std::int64_t lines = 0, lineLength = 0;
    bool lastEnded = false;  // the last line read ended with a line ending
    while (lines < wanted) {
        const std::uint8_t* held = nullptr;
        const std::int32_t have = heldBlock(stream, &held);
        if (have == 0) break;
        const char* const begin = reinterpret_cast<const char*>(held);
        const char* at = begin;
        const char* const end = begin + have;
        const bool blockEndsStream = stream.position() + have >= stream.size();
        bool afterCR = false;  // a CR ended the block: an LF opening the next belongs to it
        const char* nextLF = begin - 1;
        const char* nextCR = begin - 1;
        while (at < end && lines < wanted) {
            if (nextLF < at) nextLF = findOrEnd(at, end, '\n');
            if (nextCR < at) nextCR = findOrEnd(at, end, '\r');
            const char* stop = std::min(nextLF, nextCR);
            const bool cut = stop - at >= longestLine - lineLength;
            if (cut) stop = at + (longestLine - lineLength);
            out.append(at, static_cast<std::size_t>(stop - at));
            lineLength += stop - at;
            at = stop;
            if (at == end && !cut) break;
            if (!cut) {
                if (*at == '\r' && at + 1 == end) afterCR = true;
                at += *at == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1;
            }
            ++lines;
            lineLength = 0;
            lastEnded = !cut;
            // A line cut at the longest length where the stream ends is the last: no CR follows it.
            const bool lastLine = cut && at == end && blockEndsStream;
            if (lines < wanted && !lastLine) out += '\r';
        }
        if (!stream.reposition(at - begin, QorStreamDirectionFromCurrent) || !stream.errorString().empty()) return false;
        if (afterCR && !skipLFAfterCR(stream)) return false;
        // Looked at once a block: the caller refuses a text past what the host can take.
        if (out.size() > kLongestReadText) return true;
    }
    if (lines >= wanted && lastEnded && stream.atEnd()) out += '\r';
    return stream.errorString().empty();
}
