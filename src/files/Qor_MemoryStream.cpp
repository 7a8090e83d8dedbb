/*
 * Keeps the stream's bytes in one block from calloc, whose capacity is rounded up to whole
 * kilobytes and capped within 32 bits. buffer() allocates the block lazily, and growFor enlarges
 * it through resizeBuffer before a write, or a read from another stream, lands in it. readBytes
 * and peekBytes share copyOut and differ only in whether the position moves. Blocks allocated here
 * come zeroed and only size bytes are copied across, so bytes past the size stay zero, and resize
 * clears any bytes it drops.
 */
#include "files/Qor_MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

// Rounds up to a multiple of 1024: 1 gives 1024, 1024 stays, 1025 gives 2048 and 0 stays 0.
std::int64_t roundedToKilobytes(std::int64_t size) { return (size + 1023) / 1024 * 1024; }

}  // namespace

// A negative size becomes 0, and the cap is the largest kilobyte multiple not above 2^31-1; no
// block is allocated here.
QorMemoryStream::QorMemoryStream(std::int32_t newBufferSize)
    : bufferSize_(static_cast<std::int32_t>(std::min<std::int64_t>(roundedToKilobytes(std::max(newBufferSize, 0)), kMaxSize / 1024 * 1024))) {}

void QorMemoryStream::setBufferSize(std::int32_t newValue) { bufferSize_ = newValue; }
std::int32_t QorMemoryStream::bufferSize() const { return bufferSize_; }

void QorMemoryStream::setBuffer(std::uint8_t* newValue) {
    // The block must come from malloc or calloc, since it is released with free; handing in the
    // same pointer keeps it.
    if (buffer_ != newValue) std::free(buffer_);
    buffer_ = newValue;
}

std::uint8_t* QorMemoryStream::buffer() {
    // The block is zeroed so bytes past any write read as zero; a failed allocation leaves the
    // field null and is tried again on the next call.
    if (buffer_ == nullptr && bufferSize() > 0) {
        buffer_ = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bufferSize()), 1));
    }
    return buffer_;
}

QorMemoryStream::~QorMemoryStream() { std::free(buffer_); }

bool QorMemoryStream::resizeBuffer(std::int32_t sizeNeeded) {
    if (sizeNeeded < 0) {
        mutableErrorString() = L"Can't have a negative buffer size.";
        return false;
    }
    // The cap is one kilobyte above the constructor's, so a need of 2^31-1 rounds to 2^31 and is
    // not cut short; the recorded size is then held at 2^31-1.
    const std::int64_t capacity = std::min<std::int64_t>(roundedToKilobytes(sizeNeeded), kMaxSize / 1024 * 1024 + 1024);
    // With no block yet, only the capacity is recorded, and buffer() allocates it later.
    if (buffer_ == nullptr) {
        setBufferSize(static_cast<std::int32_t>(std::min<std::int64_t>(capacity, kMaxSize)));
        return true;
    }
    if (capacity == bufferSize()) return true;
    if (capacity == 0) {
        setBuffer(nullptr);
        setBufferSize(0);
        setSize(0);
        setPosition(0);
        return true;
    }
    auto* grown = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(capacity), 1));
    if (grown == nullptr) {
        mutableErrorString() = L"Could not Resize Memory Stream Buffer.";
        return false;
    }
    // Shrinking cuts the size, then the position, to the new capacity before the copy, so the copy
    // fits; the rest of the zeroed block keeps bytes past the size zero.
    setSize(std::min<std::int64_t>(size(), capacity));
    setPosition(std::min(position(), size()));
    std::memcpy(grown, buffer_, static_cast<std::size_t>(size()));
    setBuffer(grown);
    setBufferSize(static_cast<std::int32_t>(std::min<std::int64_t>(capacity, kMaxSize)));
    return true;
}

bool QorMemoryStream::growFor(std::int64_t end) {
    // Within capacity, this succeeds when a block exists or can be allocated, or when nothing is
    // needed because end is 0.
    if (end <= bufferSize()) return buffer() != nullptr || end == 0;
    if (end > kMaxSize) {
        mutableErrorString() = L"Could not Resize Memory Stream Buffer.";
        return false;
    }
    // An empty stream writing 1500 bytes at position 0 gets a 2048-byte block.
    if (!resizeBuffer(static_cast<std::int32_t>(end))) return false;
    // resizeBuffer may only record the capacity, so the block is fetched here, and its absence is
    // an error.
    if (buffer() == nullptr) {
        mutableErrorString() = L"Could not Resize Memory Stream Buffer.";
        return false;
    }
    return true;
}

std::int32_t QorMemoryStream::copyOut(std::uint8_t* outBytes, std::int32_t count, bool advance) {
    clearMessages();
    if (outBytes == nullptr) {
        mutableErrorString() = L"Output Buffer is NULL.";
        return 0;
    }
    if (count <= 0) {
        mutableWarningString() = L"Nothing to Read";
        return 0;
    }
    // The count is clamped to the bytes left: size 10, position 8 and count 5 copy 2.
    const std::int64_t left = std::max<std::int64_t>(size() - position(), 0);
    count = static_cast<std::int32_t>(std::min<std::int64_t>(count, left));
    if (count == 0) return 0;
    const std::uint8_t* block = buffer();
    if (block == nullptr) {
        mutableWarningString() = L"No Buffer to Read";
        return 0;
    }
    std::memcpy(outBytes, block + position(), static_cast<std::size_t>(count));
    if (advance) setPosition(position() + count);
    return count;
}

std::int32_t QorMemoryStream::readBytes(std::uint8_t* outBytes, std::int32_t count) {
    return copyOut(outBytes, count, true);
}

std::int32_t QorMemoryStream::peekBytes(std::uint8_t* outBytes, std::int32_t count) {
    return copyOut(outBytes, count, false);
}

std::int32_t QorMemoryStream::heldBytes(const std::uint8_t** outBytes) {
    // Reads the field, so it never allocates; the span runs from the position to the size.
    if (outBytes == nullptr || position() >= size() || buffer_ == nullptr) return 0;
    *outBytes = buffer_ + position();
    return static_cast<std::int32_t>(size() - position());
}

std::int32_t QorMemoryStream::writeBytes(const std::uint8_t* bytes, std::int32_t count) {
    clearMessages();
    if (bytes == nullptr) {
        mutableErrorString() = L"Input Buffer is NULL.";
        return 0;
    }
    if (count <= 0) {
        mutableWarningString() = L"Nothing to Write";
        return 0;
    }
    if (!growFor(position() + count)) return 0;
    std::memcpy(buffer() + position(), bytes, static_cast<std::size_t>(count));
    setPosition(position() + count);
    if (position() > size()) setSize(position());
    return count;
}

std::int32_t QorMemoryStream::readFromStream(QorStream* input, std::int32_t count) {
    clearMessages();
    if (input == nullptr) {
        mutableErrorString() = L"Input Stream is NULL.";
        return 0;
    }
    if (count <= 0) {
        mutableWarningString() = L"Nothing to Read";
        return 0;
    }
    // The capacity is grown for the full count before reading, even though the input may give
    // fewer bytes.
    if (!growFor(position() + count)) return 0;
    const std::int32_t got = input->readBytes(buffer() + position(), count);
    if (got <= 0) return 0;
    setPosition(position() + got);
    if (position() > size()) setSize(position());
    return got;
}

std::int32_t QorMemoryStream::writeToStream(QorStream* output, std::int32_t count) {
    clearMessages();
    if (output == nullptr) {
        mutableErrorString() = L"Output Stream is NULL.";
        return 0;
    }
    if (count <= 0) {
        mutableWarningString() = L"Nothing to Write";
        return 0;
    }
    const std::uint8_t* block = buffer();
    if (block == nullptr) {
        mutableWarningString() = L"No Buffer to Write";
        return 0;
    }
    count = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::max<std::int64_t>(size() - position(), 0)));
    if (count == 0) return 0;
    const std::int32_t written = output->writeBytes(block + position(), count);
    // The output's error becomes this stream's, and the position stays where it was.
    if (!output->errorString().empty()) {
        mutableErrorString() = output->errorString();
        return 0;
    }
    setPosition(position() + count);
    return written;
}

bool QorMemoryStream::resize(std::int64_t newSize, QorStreamDirection direction) {
    clearMessages();
    if (newSize == size()) {
        mutableWarningString() = L"New Size equals Old Size";
        return true;
    }
    std::int64_t target = size();
    if (direction == QorStreamDirectionFromEnd) {
        // FromEnd can only shrink: size 100 with 30 or -30 gives 70, and 150 gives 0.
        const std::int64_t back = newSize > 0 ? newSize : -newSize;
        target = back >= size() ? 0 : size() - back;
    } else if (direction == QorStreamDirectionFromStart || direction == QorStreamDirectionFromCurrent) {
        target = direction == QorStreamDirectionFromStart ? newSize : position() + newSize;
        if (target > kMaxSize) {
            mutableWarningString() = L"Memory Streams cannot be larger than 32-bit; truncating size.";
            target = kMaxSize;
        }
        if (target <= 0) target = 0;
        // The capacity grows to reach a larger target; if that fails, false is returned with its
        // error.
        if (target >= bufferSize() && !growFor(target)) return false;
    }
    // Bytes at and beyond the size are kept zero, so that a later growth shows zeros.
    if (target < size() && buffer() != nullptr) std::memset(buffer() + target, 0, static_cast<std::size_t>(size() - target));
    setSize(target);
    if (position() > size()) setPosition(size());
    // A warning alone, such as the truncation one, still returns true.
    return errorString().empty();
}
