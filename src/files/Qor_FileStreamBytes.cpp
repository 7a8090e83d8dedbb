// The buffered byte operations of the file stream: reading and peeking through the buffered block,
// writing through the gathering buffer, repositioning and resizing.
#include "files/Qor_FileStream.h"

#include "io/FileStream.h"

#include <algorithm>
#include <cstring>

// A null output or a write-only stream sets a reason and fails; a refusal from usable() fails with
// no message set here.
bool QorFileStream::checkReadable(const std::uint8_t* outBytes) {
    if (outBytes == nullptr) {
        mutableErrorString() = L"Output Buffer is NULL.";
        return false;
    }
    if (!usable()) return false;
    if (mode() == QorFileStreamModeWrite) {
        mutableErrorString() = L"File is not in Read or Read/Write Mode.";
        return false;
    }
    return true;
}

std::int32_t QorFileStream::readBytes(std::uint8_t* outBytes, std::int32_t count) {
    clearMessages();
    if (!checkReadable(outBytes) || count <= 0) return 0;
    // Clamps the request to the bytes left, never below zero: size 100, position 90 and count 50
    // read 10, and a position at or past the size reads nothing.
    count = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::max<std::int64_t>(size() - position(), 0)));
    if (count == 0) return 0;
    // A buffer size with no block allocated reads nothing; with no buffering, the bytes come
    // straight from the file and the position moves by what it gave.
    if (bufferSize() <= 0 || buffer() == nullptr) {
        if (bufferSize() > 0) return 0;
        const std::int32_t got = readFileBytes(outBytes, count);
        setPosition(position() + got);
        return got;
    }
    return readBuffered(outBytes, count);
}

std::int32_t QorFileStream::readBuffered(std::uint8_t* outBytes, std::int32_t count) {
    // Served from memory only when the request ends strictly before the held data does; a request
    // that reaches exactly its end takes the longer path and loads the next block.
    if (bufferPosition() + count < bufferActualDataSize()) {
        std::memcpy(outBytes, buffer_ + bufferPosition(), static_cast<std::size_t>(count));
        setBufferPosition(bufferPosition() + count);
        setPosition(position() + count);
        return count;
    }
    // Changes held in the block are written back before it is replaced below; if that fails,
    // nothing is copied.
    if (!writeOutBlock()) return 0;
    const std::int32_t rest = std::max(bufferActualDataSize() - bufferPosition(), 0);
    std::memcpy(outBytes, buffer_ + bufferPosition(), static_cast<std::size_t>(rest));
    setBufferPosition(bufferPosition() + rest);
    setPosition(position() + rest);
    if (atEnd()) {
        mutableWarningString() = L"No bytes left to read.";
        return rest;
    }
    std::int32_t copied = rest;
    // The part beyond the held bytes that fills whole blocks is read straight into the output:
    // bufferSize 4096, count 10000 and 1000 held give 8192 here, leaving 808 for a fresh block.
    const std::int32_t whole = (count - copied) / bufferSize() * bufferSize();
    if (whole > 0) {
        // The file pointer stands after the block last loaded, not at the logical position, so it
        // is moved first; an error or a short read ends the call with what was copied.
        if (!repositionFile(position(), QorStreamDirectionFromStart)) return copied;
        const std::int32_t got = readFileBytes(outBytes + copied, whole);
        copied += got;
        setPosition(position() + got);
        if (!errorString().empty() || got < whole) return copied;
    }
    // The fresh block starts at the position itself, not at a multiple of the buffer size, and its
    // first remainder bytes are consumed, which sets the buffer position.
    if (!fillBuffer(position())) return copied;
    const std::int32_t remainder = std::min(count - copied, bufferActualDataSize());
    std::memcpy(outBytes + copied, buffer_, static_cast<std::size_t>(remainder));
    setBufferPosition(remainder);
    setPosition(position() + remainder);
    return copied + remainder;
}

std::int32_t QorFileStream::peekBytes(std::uint8_t* outBytes, std::int32_t count) {
    clearMessages();
    if (!checkReadable(outBytes) || count <= 0) return 0;
    count = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::max<std::int64_t>(size() - position(), 0)));
    if (count == 0) return 0;
    // The file pointer is saved so the read can be undone; peeking changes neither the position
    // nor the held block.
    const std::int64_t resume = filePosition();
    if (bufferSize() <= 0) {
        if (!repositionFile(position(), QorStreamDirectionFromStart)) return 0;
        const std::int32_t got = readFileBytes(outBytes, count);
        // The read's error is kept across the seek back, so it is reported in place of any message
        // the restore leaves.
        const ucstring failure = errorString();
        repositionFile(resume, QorStreamDirectionFromStart);
        if (!failure.empty()) mutableErrorString() = failure;
        return got;
    }
    if (buffer() == nullptr) return 0;
    if (bufferPosition() + count <= bufferActualDataSize()) {
        std::memcpy(outBytes, buffer_ + bufferPosition(), static_cast<std::size_t>(count));
        return count;
    }
    const std::int32_t rest = std::max(bufferActualDataSize() - bufferPosition(), 0);
    std::memcpy(outBytes, buffer_ + bufferPosition(), static_cast<std::size_t>(rest));
    if (position() + rest >= size()) {
        mutableWarningString() = L"No bytes left to read.";
        return rest;
    }
    if (!repositionFile(position() + rest, QorStreamDirectionFromStart)) return rest;
    const std::int32_t got = readFileBytes(outBytes + rest, count - rest);
    const ucstring failure = errorString();
    repositionFile(resume, QorStreamDirectionFromStart);
    if (!failure.empty()) mutableErrorString() = failure;
    return rest + got;
}

std::int32_t QorFileStream::heldBytes(const std::uint8_t** outBytes) {
    // Reads the fields directly and never allocates; in write-only mode the block holds gathered
    // bytes, not file data, so none are offered.
    if (outBytes == nullptr || !attached_ || mode_ == QorFileStreamModeWrite || buffer_ == nullptr) return 0;
    const std::int64_t at = position();
    if (at < bufferStartFilePosition_ || at >= bufferEndFilePosition_) return 0;
    *outBytes = buffer_ + (at - bufferStartFilePosition_);
    // The count stops at the end of the block or of the file, whichever comes first: a block from
    // 4096 to 8192, position 5000 and size 6000 give a pointer 904 bytes in and a count of 1000.
    return static_cast<std::int32_t>(std::min(bufferEndFilePosition_, size()) - at);
}

std::int32_t QorFileStream::writeBytes(const std::uint8_t* bytes, std::int32_t count) {
    clearMessages();
    if (bytes == nullptr) {
        mutableErrorString() = L"Input Buffer is NULL.";
        return 0;
    }
    if (!usable()) return 0;
    if (mode() == QorFileStreamModeRead) {
        mutableErrorString() = L"File is not in Write or Read/Write Mode.";
        return 0;
    }
    if (count <= 0) return 0;
    if (mode_ == QorFileStreamModeReadWrite) return writeReadWrite(bytes, count);
    std::int32_t taken = count;
    // The accessor is asked only when the field is null; without a block, the bytes go straight to
    // the file, and taken may be below count.
    if (bufferSize_ <= 0 || (buffer_ == nullptr && buffer() == nullptr)) {
        taken = writeFileBytes(bytes, count);
    } else if (bufferPosition_ + count <= bufferSize_) {
        // Gathered in the buffer: the fields are read themselves, as this runs for every piece.
        std::memcpy(buffer_ + bufferPosition_, bytes, static_cast<std::size_t>(count));
        bufferPosition_ += count;
    } else {
        if (bufferPosition() > 0) {
            writeFileBytes(buffer_, bufferPosition());
            setBufferPosition(0);
            if (!errorString().empty()) return 0;
        }
        // With bufferSize 4096 and 4000 bytes gathered, a count of 200 flushes the 4000 and is
        // then gathered, while a count of 5000 is written straight through.
        if (count <= bufferSize()) {
            std::memcpy(buffer_, bytes, static_cast<std::size_t>(count));
            setBufferPosition(count);
        } else {
            taken = writeFileBytes(bytes, count);
        }
    }
    setPosition(position() + taken);
    if (position() > size()) setSize(position());
    return taken;
}

// Read-write mode: bytes go into the buffered block at the position, block by block; a changed
// block is written back to its place when another is loaded and when the stream is closed.
std::int32_t QorFileStream::writeReadWrite(const std::uint8_t* bytes, std::int32_t count) {
    if (bufferSize() <= 0) {
        if (!repositionFile(position(), QorStreamDirectionFromStart)) return 0;
        const std::int32_t taken = writeFileBytes(bytes, count);
        setPosition(position() + taken);
        setSize(std::max(size(), position()));
        return taken;
    }
    if (buffer() == nullptr) return 0;
    std::int32_t taken = 0;
    while (taken < count) {
        // A full block, or none held for the position (after a failed load): load the position's.
        if (bufferPosition() >= bufferSize() || bufferStartFilePosition() + bufferPosition() != position()) {
            if (!writeOutBlock() || !fillBuffer(position())) return taken;
        }
        // Each piece fills at most the rest of the block: with 4096 bytes, buffer position 4000
        // and count 300, 96 go here and the other 204 go into the block loaded at the new
        // position.
        const std::int32_t piece = std::min(count - taken, bufferSize() - bufferPosition());
        std::memcpy(buffer_ + bufferPosition(), bytes + taken, static_cast<std::size_t>(piece));
        setBufferPosition(bufferPosition() + piece);
        // Writing past the loaded data extends the block and its end in the file, and the dirty
        // mark is what gets it written back before another block loads.
        setBufferActualDataSize(std::max(bufferActualDataSize(), bufferPosition()));
        setBufferEndFilePosition(bufferStartFilePosition() + bufferActualDataSize());
        setBufferIsDirty(true);
        taken += piece;
        setPosition(position() + piece);
        setSize(std::max(size(), position()));
    }
    return taken;
}

bool QorFileStream::reposition(std::int64_t newPosition, QorStreamDirection direction) {
    clearMessages();
    if (!usable()) return false;
    std::int64_t target = newPosition;
    // FromEnd counts back by the magnitude, whatever the sign: size 1000 with 200 or -200 gives
    // 800; every target is then clamped into 0 to size.
    if (direction == QorStreamDirectionFromEnd) target = size() - (newPosition < 0 ? -newPosition : newPosition);
    if (direction == QorStreamDirectionFromCurrent) target = position() + newPosition;
    target = std::clamp<std::int64_t>(target, 0, size());
    if (mode_ == QorFileStreamModeWrite || bufferSize_ <= 0) {
        // Gathered bytes are flushed before the seek so they land where they were written; the
        // position is then read back from the file.
        if (!flushWriteBuffer() || !repositionFile(target, QorStreamDirectionFromStart)) return false;
        setPosition(filePosition());
        return true;
    }
    if (buffer_ == nullptr && buffer() == nullptr) return false;
    // A move within the block read last (as line reading makes after every line) reads the fields
    // themselves.
    if (target >= bufferStartFilePosition_ && target < bufferEndFilePosition_) {
        bufferPosition_ = static_cast<std::int32_t>(target - bufferStartFilePosition_);
        setPosition(target);
        return true;
    }
    if (!writeOutBlock()) return false;
    // The position moves only once the block that holds it is in memory.
    const std::int64_t before = position();
    setPosition(target);
    // The block loaded starts at the target rounded down to a multiple of the buffer size: target
    // 10000 with bufferSize 4096 loads from 8192.
    if (fillBuffer(target / bufferSize() * bufferSize())) return true;
    setPosition(before);
    return false;
}

bool QorFileStream::resize(std::int64_t newSize, QorStreamDirection direction) {
    clearMessages();
    if (!usable()) return false;
    if (mode() == QorFileStreamModeRead) {
        mutableErrorString() = L"Can only set the File size in Write or Read/Write Mode.";
        return false;
    }
    if (newSize == size()) return true;
    if (!flushWriteBuffer()) return false;
    std::int64_t length = 0;
    if (direction == QorStreamDirectionFromStart) length = std::max<std::int64_t>(newSize, 0);
    if (direction == QorStreamDirectionFromEnd) {
        const std::int64_t back = newSize > 0 ? newSize : -newSize;
        // FromEnd shrinks by the magnitude of newSize but not below zero: size 1000 with 300 or
        // -300 gives 700; FromStart and FromCurrent also floor at zero.
        length = back >= size() ? 0 : size() - back;
    }
    if (direction == QorStreamDirectionFromCurrent) length = std::max<std::int64_t>(position() + newSize, 0);
    try {
        fileStream_->SetLength(length);
    } catch (const io::IOException& failure) {
        mutableErrorString() = L"Could not set File Size; WinError: " + platformMessage(failure);
        return false;
    }
    setSize(fileSize());
    if (position() > size()) setPosition(size());
    if (mode() == QorFileStreamModeWrite || bufferSize() <= 0) return repositionFile(position(), QorStreamDirectionFromStart);
    // The held block is emptied so reposition cannot find the position in stale data and loads it
    // anew from the resized file.
    setBufferActualDataSize(0);
    setBufferStartFilePosition(0);
    setBufferEndFilePosition(0);
    return reposition(position(), QorStreamDirectionFromStart);
}
