// The stream over one open file, with a buffer of its own: the line reader's single-byte reads are
// served from memory and small writes are gathered and written in one piece when the buffer is full,
// when the stream is repositioned and when it is closed. Created with 16384 bytes, or 0 for an
// unbuffered stream.
//
// A failed write, flush or close is reported: flushWriteBuffer and detachFromFile answer false and
// leave the platform's message in errorString. Only the destructor drops such errors. A reposition
// whose move or block load fails answers false and leaves the position where it was, with no block
// held, so that the next read loads its bytes afresh.
// A mode value other than the three below opens nothing and fails with "Unknown File Mode.".
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_Stream.h"

#include <memory>

namespace io {
class FileStream;
class IOException;
}

enum QorFileStreamMode : std::int32_t {
    QorFileStreamModeRead = 0,
    QorFileStreamModeWrite = 1,
    QorFileStreamModeReadWrite = 2,
};

class QorFileStream : public QorStream {
public:
    static constexpr std::int32_t kDefaultBufferSize = 16384;

    explicit QorFileStream(std::int32_t newBufferSize = kDefaultBufferSize);
    ~QorFileStream() override;

    virtual void setFileStream(io::FileStream* newValue);  // takes ownership
    virtual io::FileStream* fileStream() const;
    virtual QorFileRef& mutablePath();
    virtual const QorFileRef& path() const;
    virtual void setBufferIsDirty(bool newValue);
    virtual bool bufferIsDirty() const;
    virtual void setBufferPosition(std::int32_t newValue);
    virtual std::int32_t bufferPosition() const;
    virtual void setBufferActualDataSize(std::int32_t newValue);
    virtual std::int32_t bufferActualDataSize() const;
    virtual void setBufferStartFilePosition(std::int64_t newValue);
    virtual std::int64_t bufferStartFilePosition() const;
    virtual void setBufferEndFilePosition(std::int64_t newValue);
    virtual std::int64_t bufferEndFilePosition() const;
    virtual void setMode(QorFileStreamMode newValue);
    virtual QorFileStreamMode mode() const;
    virtual void setAttached(bool newValue);
    virtual bool attached() const;
    virtual void setBufferSize(std::int32_t newValue);
    virtual std::int32_t bufferSize() const;
    virtual void setBuffer(std::uint8_t* newValue);  // takes ownership (a new[] block)
    virtual std::uint8_t* buffer();  // allocated, and in the reading modes filled, on first use

    bool resize(std::int64_t newSize, QorStreamDirection direction) override;
    bool reposition(std::int64_t newPosition, QorStreamDirection direction) override;
    std::int32_t readBytes(std::uint8_t* outBytes, std::int32_t count) override;
    std::int32_t peekBytes(std::uint8_t* outBytes, std::int32_t count) override;
    std::int32_t writeBytes(const std::uint8_t* bytes, std::int32_t count) override;
    std::int32_t heldBytes(const std::uint8_t** outBytes) override;  // the rest of the read block

    bool attachToFile(const QorFileRef& newPath, QorFileStreamMode newMode, const ucstring* newForkName = nullptr);
    // Attaches, in write mode, a stream the caller opened (a replacement file's); `newPath` is the
    // file it stands for.
    bool attachToOpenStream(std::unique_ptr<io::FileStream> stream, const QorFileRef& newPath);
    bool detachFromFile();
    bool flushWriteBuffer();

    std::int64_t fileSize();
    std::int64_t filePosition();
    bool repositionFile(std::int64_t newFilePosition, QorStreamDirection direction);
    std::int32_t readFileBytes(std::uint8_t* outBytes, std::int32_t count);
    std::int32_t writeFileBytes(const std::uint8_t* bytes, std::int32_t count);

private:
    static ucstring platformMessage(const io::IOException& failure);  // or "Unknown error"
    bool closeForAttaching();
    bool finishAttaching(const QorFileRef& newPath, QorFileStreamMode newMode);
    bool usable();
    bool fillBuffer(std::int64_t blockStart);
    bool writeOutBlock();
    std::int32_t readBuffered(std::uint8_t* outBytes, std::int32_t count);
    std::int32_t peekBuffered(std::uint8_t* outBytes, std::int32_t count);
    std::int32_t writeReadWrite(const std::uint8_t* bytes, std::int32_t count);
    bool checkReadable(const std::uint8_t* outBytes);
    void resetCounters();
    bool closeFile();

    std::unique_ptr<io::FileStream> fileStream_;
    QorFileRef path_;
    bool bufferIsDirty_ = false;
    std::int32_t bufferPosition_ = 0;
    std::int32_t bufferActualDataSize_ = 0;
    std::int64_t bufferStartFilePosition_ = 0;
    std::int64_t bufferEndFilePosition_ = 0;
    QorFileStreamMode mode_ = QorFileStreamModeRead;
    bool attached_ = false;
    std::int32_t bufferSize_ = 0;
    std::uint8_t* buffer_ = nullptr;
};
