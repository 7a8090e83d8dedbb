// The byte-stream base: a size, a position, byte reading, peeking and writing, copying between
// streams, and on top of these the reading and writing of lines of text in a character set and the
// move to a given line. Every operation clears the error and warning texts first; a failure leaves
// its reason in errorString, an early but normal end in warningString.
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>
#include <memory>
#include <string>

enum QorStreamDirection : std::int32_t {
    QorStreamDirectionFromStart = 0,
    QorStreamDirectionFromEnd = 1,
    QorStreamDirectionFromCurrent = 2,
};

class QorStream {
public:
    static constexpr std::int32_t kReadLineChunk = 64;
    static constexpr std::int32_t kReadLineBufferSize = 66;

    QorStream() = default;
    QorStream(const QorStream&) = delete;
    QorStream& operator=(const QorStream&) = delete;

    virtual std::string& mutableWriteLineBuffer();
    virtual const std::string& writeLineBuffer() const;
    virtual void setSize(std::int64_t newValue);
    virtual std::int64_t size() const;
    virtual void setPosition(std::int64_t newValue);
    virtual std::int64_t position() const;
    virtual ucstring& mutableErrorString();
    virtual const ucstring& errorString() const;
    virtual ucstring& mutableWarningString();
    virtual const ucstring& warningString() const;
    virtual void setStreamEndedWithLineEnding(bool newValue);
    virtual bool streamEndedWithLineEnding() const;
    virtual void setReadLineBuffer(std::uint8_t* newValue);  // takes ownership, frees the old block
    virtual std::uint8_t* readLineBuffer();                  // allocated on first use; null on failure
    virtual ~QorStream();

    virtual bool resize(std::int64_t newSize, QorStreamDirection direction);
    virtual bool reposition(std::int64_t newPosition, QorStreamDirection direction);
    virtual std::int32_t readBytes(std::uint8_t* outBytes, std::int32_t count);
    virtual std::int32_t peekBytes(std::uint8_t* outBytes, std::int32_t count);
    virtual std::int32_t writeBytes(const std::uint8_t* bytes, std::int32_t count);
    virtual std::int32_t readFromStream(QorStream* input, std::int32_t count);
    virtual std::int32_t writeToStream(QorStream* output, std::int32_t count);
    // The bytes from the position on that the stream already holds in memory, so that line reading
    // can scan them without copying: a pointer to them in *outBytes and their count, 0 when it holds
    // none there (the base holds none). Valid until the stream is next called; the reader moves past
    // what it used with `reposition`.
    virtual std::int32_t heldBytes(const std::uint8_t** outBytes);

    bool atEnd() const;
    void clearMessages();

    std::int32_t readLine(std::string* outResult, StringLineEndingType lineEndingType, bool trimLineEnding);
    // charSet 0 (UCS-2 in the given byte order) or 1 (UTF-8).
    std::int32_t readLine(ucstring* outResult, StringLineEndingType lineEndingType, std::int16_t charSet,
                          bool littleEndian, bool trimLineEnding);
    std::int32_t writeLine(const std::string& line, StringLineEndingType lineEndingType);
    // charSet 0 writes little-endian UCS-2 (characters above U+FFFF as surrogate pairs), 1 UTF-8,
    // 2 to 24 through the host's text in the host encoding of the set.
    std::int32_t writeLine(const ucstring& line, StringLineEndingType lineEndingType, std::int16_t charSet);
    bool repositionToLine(std::int32_t newLine, QorStreamDirection direction, StringLineEndingType lineEndingType);

private:
    std::int32_t refuse(const char* operation);
    std::int32_t writeLineEnding(StringLineEndingType lineEndingType, bool twoByteUnits);
    std::int32_t writeInHostEncoding(const ucstring& line, std::int16_t charSet);

    // What writing in a host encoding keeps from line to line: the block, the host text object and
    // the line's units, made on first need.
    struct HostTextWriter;
    struct HostTextWriterDeleter {
        void operator()(HostTextWriter* writer) const;
    };

    std::string writeLineBuffer_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    ucstring errorString_;
    ucstring warningString_;
    bool streamEndedWithLineEnding_ = false;
    std::uint8_t* readLineBuffer_ = nullptr;
    std::unique_ptr<HostTextWriter, HostTextWriterDeleter> hostTextWriter_;
};

// The host encoding that a character set asks the host for; 5 for anything outside the table.
std::int32_t qorStreamHostEncoding(std::int16_t charSet);
