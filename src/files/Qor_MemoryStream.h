// A growable stream in one block of memory. The capacity is always a whole number of kilobytes; the
// block is allocated on first need. The size never exceeds 2^31-1 bytes. Bytes at and beyond the
// size are kept zero, so bytes that resize adds without writing them are zero.
#pragma once

#include "files/Qor_Stream.h"

class QorMemoryStream : public QorStream {
public:
    explicit QorMemoryStream(std::int32_t newBufferSize = 0);

    virtual void setBufferSize(std::int32_t newValue);
    virtual std::int32_t bufferSize() const;
    virtual void setBuffer(std::uint8_t* newValue);  // takes ownership (a malloc block), frees the old one
    virtual std::uint8_t* buffer();                  // allocated on first use; null on failure
    ~QorMemoryStream() override;

    bool resize(std::int64_t newSize, QorStreamDirection direction) override;
    std::int32_t readBytes(std::uint8_t* outBytes, std::int32_t count) override;
    std::int32_t peekBytes(std::uint8_t* outBytes, std::int32_t count) override;
    std::int32_t writeBytes(const std::uint8_t* bytes, std::int32_t count) override;
    std::int32_t readFromStream(QorStream* input, std::int32_t count) override;
    std::int32_t writeToStream(QorStream* output, std::int32_t count) override;
    std::int32_t heldBytes(const std::uint8_t** outBytes) override;

    bool resizeBuffer(std::int32_t sizeNeeded);

private:
    std::int32_t copyOut(std::uint8_t* outBytes, std::int32_t count, bool advance);
    bool growFor(std::int64_t end);

    std::int32_t bufferSize_ = 0;
    std::uint8_t* buffer_ = nullptr;
};
