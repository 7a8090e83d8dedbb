#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

TEST(QorStreamBase, ByteOperationsRefuseWithTheirNames) {
    QorStream stream;
    std::uint8_t byte = 0;
    QorMemoryStream other;
    EXPECT_EQ(stream.peekBytes(&byte, 1), 0);
    EXPECT_EQ(stream.errorString(), L"peekBytes() Base Function is not overridden");
    EXPECT_EQ(stream.writeBytes(&byte, 1), 0);
    EXPECT_EQ(stream.errorString(), L"writeBytes() Base Function is not overridden");
    EXPECT_EQ(stream.readBytes(&byte, 1), 0);
    EXPECT_EQ(stream.errorString(), L"readBytes() Base Function is not overridden");
    EXPECT_EQ(stream.writeToStream(&other, 1), 0);
    EXPECT_EQ(stream.errorString(), L"writeToStream() Base Function is not overridden");
    EXPECT_EQ(stream.readFromStream(&other, 1), 0);
    EXPECT_EQ(stream.errorString(), L"readFromStream() Base Function is not overridden");
}

TEST(QorMemoryStream, CapacityGrowsInKilobytesAndKeepsEarlierBytes) {
    QorMemoryStream stream(0);
    const std::uint8_t one = 'x';
    EXPECT_EQ(stream.writeBytes(&one, 1), 1);
    EXPECT_EQ(stream.bufferSize(), 1024);
    const std::string more(2000, 'y');
    EXPECT_EQ(stream.writeBytes(reinterpret_cast<const std::uint8_t*>(more.data()), 2000), 2000);
    EXPECT_EQ(stream.bufferSize(), 2048);
    EXPECT_EQ(contentOf(stream), "x" + more);
    EXPECT_EQ(QorMemoryStream(1500).bufferSize(), 2048);
}

TEST(QorMemoryStream, RepositionClampsToTheStream) {
    auto stream = memoryStreamOf(std::string(100, 'a'));
    stream->reposition(-5, QorStreamDirectionFromStart);
    EXPECT_EQ(stream->position(), 0);
    stream->reposition(5, QorStreamDirectionFromEnd);
    EXPECT_EQ(stream->position(), 95);
    stream->reposition(500, QorStreamDirectionFromCurrent);
    EXPECT_EQ(stream->position(), 100);
    stream->reposition(150, QorStreamDirectionFromStart);
    EXPECT_EQ(stream->position(), 100);
    stream->reposition(-500, QorStreamDirectionFromEnd);
    EXPECT_EQ(stream->position(), 0);
}

TEST(QorMemoryStream, ResizeRules) {
    auto stream = memoryStreamOf(std::string(100, 'a'));
    stream->reposition(0, QorStreamDirectionFromEnd);
    EXPECT_TRUE(stream->resize(-10, QorStreamDirectionFromEnd));
    EXPECT_EQ(stream->size(), 90);
    EXPECT_EQ(stream->position(), 90);
    EXPECT_TRUE(stream->resize(90, QorStreamDirectionFromStart));
    EXPECT_EQ(stream->warningString(), L"New Size equals Old Size");
    EXPECT_TRUE(stream->resize(500, QorStreamDirectionFromEnd));
    EXPECT_EQ(stream->size(), 0);
    // Bytes that a resize adds are zero, also where earlier content stood.
    EXPECT_TRUE(stream->resize(50, QorStreamDirectionFromStart));
    EXPECT_EQ(contentOf(*stream), std::string(50, '\0'));
    stream->reposition(10, QorStreamDirectionFromStart);
    EXPECT_TRUE(stream->resize(5, QorStreamDirectionFromCurrent));
    EXPECT_EQ(stream->size(), 15);
}

TEST(QorMemoryStream, ResizeBeyond32BitsIsCut) {
    QorMemoryStream stream(0);
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(stream.resize(limit + 100, QorStreamDirectionFromStart));
    EXPECT_EQ(stream.warningString(), L"Memory Streams cannot be larger than 32-bit; truncating size.");
    EXPECT_EQ(stream.size(), limit);
}

TEST(QorMemoryStream, Messages) {
    QorMemoryStream stream(0);
    std::uint8_t byte = 0;
    EXPECT_EQ(stream.readBytes(nullptr, 1), 0);
    EXPECT_EQ(stream.errorString(), L"Output Buffer is NULL.");
    EXPECT_EQ(stream.peekBytes(&byte, 0), 0);
    EXPECT_EQ(stream.warningString(), L"Nothing to Read");
    EXPECT_EQ(stream.writeBytes(nullptr, 1), 0);
    EXPECT_EQ(stream.errorString(), L"Input Buffer is NULL.");
    EXPECT_EQ(stream.writeBytes(&byte, -1), 0);
    EXPECT_EQ(stream.warningString(), L"Nothing to Write");
    EXPECT_EQ(stream.readFromStream(nullptr, 1), 0);
    EXPECT_EQ(stream.errorString(), L"Input Stream is NULL.");
    EXPECT_EQ(stream.writeToStream(nullptr, 1), 0);
    EXPECT_EQ(stream.errorString(), L"Output Stream is NULL.");
    EXPECT_EQ(stream.resizeBuffer(-1), false);
    EXPECT_EQ(stream.errorString(), L"Can't have a negative buffer size.");
    // Reading at the end answers 0 without a warning.
    EXPECT_EQ(stream.readBytes(&byte, 1), 0);
    EXPECT_TRUE(stream.warningString().empty());
}

TEST(QorMemoryStream, CopiesBetweenStreamsAndPeeksWithoutMoving) {
    auto source = memoryStreamOf("hello world");
    QorMemoryStream target(0);
    EXPECT_EQ(target.readFromStream(source.get(), 5), 5);
    EXPECT_EQ(source->position(), 5);
    std::uint8_t peeked[3] = {};
    EXPECT_EQ(source->peekBytes(peeked, 3), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(peeked), 3), " wo");
    EXPECT_EQ(source->position(), 5);
    EXPECT_EQ(source->writeToStream(&target, 100), 6);
    EXPECT_EQ(contentOf(target), "hello world");
    EXPECT_TRUE(source->atEnd());
}
