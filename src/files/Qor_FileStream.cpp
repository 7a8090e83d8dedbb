/*
 * Implements the file side of QorFileStream: attaching to a path or to a stream that is already
 * open, raw positioned reads and writes, and the single buffer block. Every attach first detaches
 * the previous file (flush, close, counters reset) and frees the buffer. It then opens the file,
 * records its size and mode, and allocates the buffer, which in the reading modes is loaded from
 * file position 0. In read/write mode the buffer mirrors one block starting at
 * bufferStartFilePosition and is written back when dirty. In write mode it gathers bytes from
 * index 0 up to bufferPosition. Errors and warnings go to the inherited message strings, which
 * most calls clear on entry.
 */
#include "files/Qor_FileStream.h"

#include "io/FileStream.h"

#include <algorithm>
#include <cstring>
#include <new>

ucstring QorFileStream::platformMessage(const io::IOException& failure) {
    // An empty platform message is replaced, so an error text always names a cause.
    return failure.Message().empty() ? ucstring(L"Unknown error") : failure.Message();
}

// A negative size is clamped to 0, which makes the stream unbuffered: buffer() then never
// allocates.
QorFileStream::QorFileStream(std::int32_t newBufferSize) : bufferSize_(std::max(newBufferSize, 0)) {}

QorFileStream::~QorFileStream() {
    // Flushes and closes the file before the block is freed. Failures here have nowhere to be
    // reported.
    detachFromFile();
    setBuffer(nullptr);
}

void QorFileStream::setFileStream(io::FileStream* newValue) { fileStream_.reset(newValue); }
io::FileStream* QorFileStream::fileStream() const { return fileStream_.get(); }
QorFileRef& QorFileStream::mutablePath() { return path_; }
const QorFileRef& QorFileStream::path() const { return path_; }
void QorFileStream::setBufferIsDirty(bool newValue) { bufferIsDirty_ = newValue; }
bool QorFileStream::bufferIsDirty() const { return bufferIsDirty_; }
void QorFileStream::setBufferPosition(std::int32_t newValue) { bufferPosition_ = newValue; }
std::int32_t QorFileStream::bufferPosition() const { return bufferPosition_; }
void QorFileStream::setBufferActualDataSize(std::int32_t newValue) { bufferActualDataSize_ = newValue; }
std::int32_t QorFileStream::bufferActualDataSize() const { return bufferActualDataSize_; }
void QorFileStream::setBufferStartFilePosition(std::int64_t newValue) { bufferStartFilePosition_ = newValue; }
std::int64_t QorFileStream::bufferStartFilePosition() const { return bufferStartFilePosition_; }
void QorFileStream::setBufferEndFilePosition(std::int64_t newValue) { bufferEndFilePosition_ = newValue; }
std::int64_t QorFileStream::bufferEndFilePosition() const { return bufferEndFilePosition_; }
void QorFileStream::setMode(QorFileStreamMode newValue) { mode_ = newValue; }
QorFileStreamMode QorFileStream::mode() const { return mode_; }
void QorFileStream::setAttached(bool newValue) { attached_ = newValue; }
bool QorFileStream::attached() const { return attached_; }
void QorFileStream::setBufferSize(std::int32_t newValue) { bufferSize_ = newValue; }
std::int32_t QorFileStream::bufferSize() const { return bufferSize_; }

void QorFileStream::setBuffer(std::uint8_t* newValue) {
    // The old block is deleted only when it differs from the new one, so passing the current
    // pointer keeps it alive. setBuffer(nullptr) frees it.
    if (buffer_ != newValue) delete[] buffer_;
    buffer_ = newValue;
}

std::uint8_t* QorFileStream::buffer() {
    clearMessages();
    // The block is allocated only once, and never when the size is 0.
    if (bufferSize() <= 0 || buffer_ != nullptr) return buffer_;
    // nothrow turns an allocation failure into null, which finishAttaching reports as "Could not
    // allocate memory for buffer.".
    buffer_ = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bufferSize())];
    // In write mode the block starts empty. The reading modes load the first block from file
    // offset 0.
    if (buffer_ == nullptr || mode() == QorFileStreamModeWrite) return buffer_;
    // A failed load frees the block, so buffer() answers null and the attach fails with the load's
    // error text.
    if (!fillBuffer(0)) setBuffer(nullptr);
    return buffer_;
}

// A failed load leaves no block held: a failed read may have overwritten part of it.
bool QorFileStream::fillBuffer(std::int64_t blockStart) {
    // Reading on from where the last block ended needs no move.
    bool loaded = filePosition() == blockStart || repositionFile(blockStart, QorStreamDirectionFromStart);
    // Near the end of the file fewer bytes than bufferSize arrive. A 16384-byte buffer over a
    // 10000-byte file gets 10000, and the block ends at 10000.
    const std::int32_t got = loaded ? readFileBytes(buffer_, bufferSize()) : 0;
    // Reading at or past the logical end sets only a warning, not an error, so such a block loads
    // empty; the warning is cleared below.
    loaded = loaded && errorString().empty();
    if (!loaded) {
        setBufferPosition(0);
        setBufferActualDataSize(0);
        setBufferStartFilePosition(0);
        setBufferEndFilePosition(0);
        return false;
    }
    mutableWarningString().clear();
    setBufferStartFilePosition(blockStart);
    setBufferActualDataSize(got);
    setBufferEndFilePosition(blockStart + got);
    // The stream's position relative to the block: position 20000 with blockStart 16384 gives
    // 3616.
    setBufferPosition(static_cast<std::int32_t>(position() - blockStart));
    return true;
}

bool QorFileStream::writeOutBlock() {
    // Only a dirty block in read/write mode is written back; every other case succeeds at once.
    if (mode() != QorFileStreamModeReadWrite || !bufferIsDirty() || buffer_ == nullptr) return true;
    // The file position is saved and restored, so writing the block back does not move the
    // caller's file position.
    const std::int64_t resume = filePosition();
    if (!repositionFile(bufferStartFilePosition(), QorStreamDirectionFromStart)) return false;
    writeFileBytes(buffer_, bufferActualDataSize());
    if (!errorString().empty()) return false;
    setBufferIsDirty(false);
    return repositionFile(resume, QorStreamDirectionFromStart);
}

bool QorFileStream::flushWriteBuffer() {
    // With nothing attached there is nothing to flush, and that counts as success.
    if (!attached() || fileStream_ == nullptr) return true;
    if (mode() == QorFileStreamModeReadWrite) return writeOutBlock();
    if (mode() != QorFileStreamModeWrite) return true;
    bool written = true;
    // Write mode writes the gathered bytes, indices 0 to bufferPosition, and then starts gathering
    // again from 0.
    if (buffer_ != nullptr && bufferPosition() > 0) {
        writeFileBytes(buffer_, bufferPosition());
        written = errorString().empty();
        setBufferPosition(0);
    }
    // The platform Flush runs only after a clean write, so the first error text is the one kept.
    if (written) {
        try {
            fileStream_->Flush();
        } catch (const io::IOException& failure) {
            mutableErrorString() = L"Could not write to File; WinError: " + platformMessage(failure);
            written = false;
        }
    }
    return written;
}

void QorFileStream::resetCounters() {
    // Back to read mode, detached and empty. The buffer block is not freed here; closeForAttaching
    // and the destructor free it.
    setMode(QorFileStreamModeRead);
    setAttached(false);
    setBufferIsDirty(false);
    setBufferPosition(0);
    setBufferActualDataSize(0);
    setBufferStartFilePosition(0);
    setBufferEndFilePosition(0);
    setSize(0);
    setPosition(0);
}

bool QorFileStream::closeFile() {
    if (fileStream_ == nullptr) return true;
    bool closed = true;
    try {
        // The platform stream is released even when Close throws, so no handle stays attached
        // after a failed close.
        fileStream_->Close();
    } catch (const io::IOException& failure) {
        mutableErrorString() = L"Could not close File; WinError: " + platformMessage(failure);
        closed = false;
    }
    fileStream_.reset();
    return closed;
}

bool QorFileStream::detachFromFile() {
    clearMessages();
    bool sound = flushWriteBuffer();
    // The flush runs before the close, so gathered bytes reach the file while the handle is still
    // open. Its error is saved because closeFile may overwrite the error text, and a flush error
    // wins over a close error.
    const ucstring failure = errorString();
    sound = closeFile() && sound;
    if (!failure.empty()) mutableErrorString() = failure;
    resetCounters();
    // On success the messages are cleared, so no warning from the flush or close is left behind.
    if (sound) clearMessages();
    return sound;
}

// Step one of every attach: the previous file written out and closed, the buffer freed.
bool QorFileStream::closeForAttaching() {
    clearMessages();
    // A failure to close the previous file ends the attach before anything new is opened.
    const bool previousClosed = detachFromFile();
    setBuffer(nullptr);
    return previousClosed;
}

bool QorFileStream::attachToFile(const QorFileRef& newPath, QorFileStreamMode newMode, const ucstring*) {
    if (!closeForAttaching()) return false;
    // The mode is checked only after the previous file has been closed, so an unknown mode still
    // detaches the old file.
    if (newMode != QorFileStreamModeRead && newMode != QorFileStreamModeWrite && newMode != QorFileStreamModeReadWrite) {
        mutableErrorString() = L"Unknown File Mode.";
        return false;
    }
    const ucstring windowsPath = newPath.pathAsString(QorFileRefPathStyleWindows);
    // A missing file fails in read mode. The writing modes create it first through a copy of the
    // reference, whose error text is reported.
    if (!io::FileStream::Exists(windowsPath)) {
        if (newMode == QorFileStreamModeRead) {
            mutableErrorString() = L"File does not exist.";
            return false;
        }
        QorFileRef created(newPath);
        if (!created.createFile(nullptr, true)) {
            mutableErrorString() = L"Could not create file: " + created.errorString();
            return false;
        }
    }
    try {
        const io::FileAccess access = newMode == QorFileStreamModeRead    ? io::FileAccess::Read
                                      : newMode == QorFileStreamModeWrite ? io::FileAccess::Write
                                                                          : io::FileAccess::ReadWrite;
        // Read mode lets others read the file at the same time; the writing modes share nothing.
        const io::FileShare share = newMode == QorFileStreamModeRead ? io::FileShare::Read : io::FileShare::None;
        fileStream_ = std::make_unique<io::FileStream>(windowsPath, io::FileMode::Open, access, share);
    } catch (const io::IOException& failure) {
        fileStream_.reset();
        mutableErrorString() = L"Could not open file; WinError: " + platformMessage(failure);
        return false;
    }
    return finishAttaching(newPath, newMode);
}

bool QorFileStream::attachToOpenStream(std::unique_ptr<io::FileStream> stream, const QorFileRef& newPath) {
    if (!closeForAttaching()) return false;
    fileStream_ = std::move(stream);
    // A null stream fails only after the previous file has already been closed.
    if (fileStream_ == nullptr) {
        mutableErrorString() = L"File Handle is Invalid.";
        return false;
    }
    return finishAttaching(newPath, QorFileStreamModeWrite);
}

bool QorFileStream::finishAttaching(const QorFileRef& newPath, QorFileStreamMode newMode) {
    try {
        // The size is taken from the platform at attach time, and reads stop at size()
        // (readFileBytes clamps to it).
        setSize(fileStream_->Length());
    } catch (const io::IOException& failure) {
        closeFile();
        mutableErrorString() = L"Could not open file; WinError: " + platformMessage(failure);
        return false;
    }
    setMode(newMode);
    setAttached(true);
    // In the reading modes buffer() also loads the first block, so a read error there fails the
    // attach too, and its text is kept.
    if (bufferSize() > 0 && buffer() == nullptr) {
        const ucstring failure = errorString().empty() ? ucstring(L"Could not allocate memory for buffer.") : errorString();
        closeFile();
        resetCounters();
        mutableErrorString() = failure;
        return false;
    }
    // The path is recorded only once every step has succeeded.
    mutablePath().assign(newPath);
    return true;
}

bool QorFileStream::usable() {
    if (!attached()) {
        mutableErrorString() = L"Not attached to any file.";
        return false;
    }
    if (fileStream_ == nullptr) {
        mutableErrorString() = L"File Handle is Invalid.";
        return false;
    }
    return true;
}

std::int64_t QorFileStream::fileSize() {
    if (fileStream_ == nullptr) return 0;
    try {
        return fileStream_->Length();
    } catch (const io::IOException&) {
        return 0;
    }
}

std::int64_t QorFileStream::filePosition() {
    if (fileStream_ == nullptr) return 0;
    try {
        return fileStream_->Position();
    } catch (const io::IOException&) {
        return 0;
    }
}

// From the start, the target is clamped into 0..max(length, size()). From the end, only the
// offset's magnitude counts: with length 100, either -30 or 30 gives 70, and 150 gives 0. Relative
// moves are clamped into 0..length.
bool QorFileStream::repositionFile(std::int64_t newFilePosition, QorStreamDirection direction) {
    clearMessages();
    if (!usable()) return false;
    try {
        const std::int64_t length = fileStream_->Length();
        std::int64_t target = 0;
        if (direction == QorStreamDirectionFromStart) {
            target = std::clamp<std::int64_t>(newFilePosition, 0, std::max(length, size()));
        } else if (direction == QorStreamDirectionFromEnd) {
            const std::int64_t back = newFilePosition > 0 ? newFilePosition : -newFilePosition;
            target = back >= length ? 0 : length - back;
        } else {
            target = std::clamp<std::int64_t>(fileStream_->Position() + newFilePosition, 0, length);
        }
        fileStream_->Seek(target, io::SeekOrigin::Begin);
        return true;
    } catch (const io::IOException& failure) {
        mutableErrorString() = L"Could not set File Pos; WinError: " + platformMessage(failure);
        return false;
    }
}

std::int32_t QorFileStream::readFileBytes(std::uint8_t* outBytes, std::int32_t count) {
    clearMessages();
    if (!usable()) return 0;
    if (mode() == QorFileStreamModeWrite) {
        mutableErrorString() = L"File is not in Read or Read/Write Mode.";
        return 0;
    }
    try {
        const std::int64_t at = fileStream_->Position();
        // Reading at or after the logical size is a warning, not an error, and answers 0 bytes.
        if (at >= size()) {
            mutableWarningString() = L"Already at end of file.";
            return 0;
        }
        // The count is cut to what is left before size(): with size 100, at 90, a request for 16
        // gives 10.
        count = static_cast<std::int32_t>(std::min<std::int64_t>(count, size() - at));
        std::int32_t total = 0;
        while (total < count) {
            const std::int32_t got = fileStream_->Read(outBytes + total, count - total);
            // Read may answer fewer bytes than asked, so the loop continues until the count is met
            // or a read answers 0.
            if (got <= 0) break;
            total += got;
        }
        // When nothing arrives although size() promised bytes, the caller's bytes are zero-filled,
        // the file is moved to its end, and the full count is answered.
        if (total == 0 && count > 0) {
            std::memset(outBytes, 0, static_cast<std::size_t>(count));
            fileStream_->Seek(0, io::SeekOrigin::End);
            return count;
        }
        return total;
    } catch (const io::IOException& failure) {
        mutableErrorString() = L"Could not read from File; WinError: " + platformMessage(failure);
        return 0;
    }
}

std::int32_t QorFileStream::writeFileBytes(const std::uint8_t* bytes, std::int32_t count) {
    clearMessages();
    if (!usable()) return 0;
    if (mode() == QorFileStreamModeRead) {
        mutableErrorString() = L"File is not in Write or Read/Write Mode.";
        return 0;
    }
    try {
        // Write either completes or throws, so success answers the whole count.
        fileStream_->Write(bytes, count);
        return count;
    } catch (const io::IOException& failure) {
        mutableErrorString() = L"Could not write to File; WinError: " + platformMessage(failure);
        return 0;
    }
}
