/*
 * Holds the base's fields and plain accessors, the line-reading block created on demand, and
 * default resize and reposition methods that only adjust the size and position numbers. The byte
 * operations fail through refuse, which names the operation in the error text and returns 0.
 * heldBytes reports nothing held and leaves the messages untouched. The character-set table lookup
 * is also here.
 */
#include "files/Qor_Stream.h"

#include <algorithm>
#include <new>

std::string& QorStream::mutableWriteLineBuffer() { return writeLineBuffer_; }
const std::string& QorStream::writeLineBuffer() const { return writeLineBuffer_; }
void QorStream::setSize(std::int64_t newValue) { size_ = newValue; }
std::int64_t QorStream::size() const { return size_; }
void QorStream::setPosition(std::int64_t newValue) { position_ = newValue; }
std::int64_t QorStream::position() const { return position_; }
ucstring& QorStream::mutableErrorString() { return errorString_; }
const ucstring& QorStream::errorString() const { return errorString_; }
ucstring& QorStream::mutableWarningString() { return warningString_; }
const ucstring& QorStream::warningString() const { return warningString_; }
void QorStream::setStreamEndedWithLineEnding(bool newValue) { streamEndedWithLineEnding_ = newValue; }
bool QorStream::streamEndedWithLineEnding() const { return streamEndedWithLineEnding_; }

void QorStream::setReadLineBuffer(std::uint8_t* newValue) {
    // delete[] is used here and in the destructor, so the block passed in must come from new[].
    if (readLineBuffer_ != newValue) delete[] readLineBuffer_;
    readLineBuffer_ = newValue;
}

std::uint8_t* QorStream::readLineBuffer() {
    // The nothrow form gives null instead of throwing; the field then stays null, so each later
    // call tries again.
    if (readLineBuffer_ == nullptr) readLineBuffer_ = new (std::nothrow) std::uint8_t[kReadLineBufferSize];
    return readLineBuffer_;
}

// The host text writer is released by its unique_ptr.
QorStream::~QorStream() { delete[] readLineBuffer_; }

// These two run for every operation, so they read the fields themselves.
bool QorStream::atEnd() const { return position_ >= size_; }

void QorStream::clearMessages() {
    errorString_.clear();
    warningString_.clear();
}

bool QorStream::resize(std::int64_t newSize, QorStreamDirection) {
    clearMessages();
    // Ignores the direction and takes newSize as given, pulling the position in if it now lies
    // past the end.
    setSize(newSize);
    if (position() > size()) setPosition(size());
    return true;
}

bool QorStream::reposition(std::int64_t newPosition, QorStreamDirection direction) {
    clearMessages();
    const std::int64_t length = size();
    switch (direction) {
        case QorStreamDirectionFromStart:
            setPosition(newPosition >= length ? length : std::max<std::int64_t>(newPosition, 0));
            break;
        case QorStreamDirectionFromEnd: {
            // FromEnd uses the magnitude of newPosition: size 50 with 20 or -20 gives 30, and 80
            // gives 0.
            const std::int64_t back = newPosition > 0 ? -newPosition : newPosition;
            setPosition(-back >= length ? 0 : length + back);
            break;
        }
        case QorStreamDirectionFromCurrent:
            setPosition(std::clamp<std::int64_t>(position() + newPosition, 0, length));
            break;
    }
    // Any other direction leaves the position unchanged and still returns true.
    return true;
}

std::int32_t QorStream::refuse(const char* operation) {
    clearMessages();
    // For readBytes, the text reads "readBytes() Base Function is not overridden".
    mutableErrorString() = ucstringFromUTF8CStr(operation) + L"() Base Function is not overridden";
    return 0;
}

std::int32_t QorStream::readBytes(std::uint8_t*, std::int32_t) { return refuse("readBytes"); }
std::int32_t QorStream::peekBytes(std::uint8_t*, std::int32_t) { return refuse("peekBytes"); }
std::int32_t QorStream::writeBytes(const std::uint8_t*, std::int32_t) { return refuse("writeBytes"); }
std::int32_t QorStream::readFromStream(QorStream*, std::int32_t) { return refuse("readFromStream"); }
std::int32_t QorStream::writeToStream(QorStream*, std::int32_t) { return refuse("writeToStream"); }
std::int32_t QorStream::heldBytes(const std::uint8_t**) { return 0; }

std::int32_t qorStreamHostEncoding(std::int16_t charSet) {
    static constexpr std::int32_t kEncodings[] = {5,  5,  20, 5,  7,  23, 26, 17, 29, 24, 36, 19,
                                                  16, 3,  31, 22, 34, 28, 25, 12, 14, 16, 9};
    // Sets 2 to 24 index entries 0 to 22, so charSet 2 takes the first entry and 24 the last.
    if (charSet < 2 || charSet > 24) return 5;
    return kEncodings[charSet - 2];
}
