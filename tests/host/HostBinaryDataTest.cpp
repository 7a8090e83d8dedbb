/*
 * Tests the host's binary-data container and its streams, each keyed by a four-character type. The
 * first test covers insertion, duplicate refusal, index lookup, ranged reads and removal. The
 * second covers the file-name stream encoding and decoding. The last two cover the streamed-add
 * functions: a constructor that hands out a context, then append, begin and finish calls. These
 * include an addition of more than five mebibytes, read back across its internal pieces. Every
 * test runs on a FreshHost fixture.
 */
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "HostFileNameStream.h"
#include "HostObjects.h"
#include "HostNewerFunctions.h"
#include "HostTestSupport.h"

using namespace hosttest;

namespace {

class HostBinaryData : public FreshHost {};

TEST_F(HostBinaryData, StreamsAreNamedByFourCharactersAndReadInRanges) {
    fmx::BinaryData b;
    // Add answers 0 on success.
    ASSERT_EQ(b.Add(fmx::QuadChar("FILE"), 5, "hello"), 0);
    ASSERT_EQ(b.Add(fmx::QuadChar("MAIN"), 4, "FILE"), 0);
    // Adding a type that is already present answers 12 and leaves the count at 2.
    EXPECT_EQ(b.Add(fmx::QuadChar("FILE"), 1, "x"), 12);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(b.GetIndex(fmx::QuadChar("MAIN")), 1);
    EXPECT_LT(b.GetIndex(fmx::QuadChar("JPEG")), 0);
    fmx::QuadChar type;
    b.GetType(1, type);
    EXPECT_EQ(type, fmx::QuadChar("MAIN"));
    EXPECT_EQ(b.GetSize(0), 5u);
    char buffer[8] = {};
    // The arguments are index, offset, amount and buffer. Offset 1 with amount 3 reads bytes 1 to
    // 3 of "hello".
    EXPECT_EQ(b.GetData(0, 1, 3, buffer), 0);
    EXPECT_EQ(std::string(buffer, 3), "ell");
    // Offset 3 plus amount 3 passes the end of the 5 bytes, so the read is refused.
    EXPECT_NE(b.GetData(0, 3, 3, buffer), 0);
    EXPECT_NE(b.GetData(5, 0, 1, buffer), 0);
    EXPECT_TRUE(b.Remove(fmx::QuadChar("FILE")));
    EXPECT_FALSE(b.Remove(fmx::QuadChar("FILE")));
    // Removing the first stream moves MAIN down from index 1 to 0.
    EXPECT_EQ(b.GetIndex(fmx::QuadChar("MAIN")), 0);
}

TEST_F(HostBinaryData, FileNameStreamsRoundTripAndReadAnyScsu) {
    const host::FileNameReference reference{u"filewin", u"/C:/dir/", u"caf\u00E9 \U0001F600.txt"};
    const auto stream = host::writeFileNameStream(reference);
    // Every written stream starts with the four header bytes checked here.
    EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
    const auto read = host::readFileNameStream(stream);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->protocol, reference.protocol);
    EXPECT_EQ(read->path, reference.path);
    EXPECT_EQ(read->fileName, reference.fileName);

    // As another writer puts "filewin": SD3 0x68, then the letters (all masked).
    std::vector<uint8_t> windowed = {0, 0, 0, 1, 7, 0x41, 0x32};
    for (char c : std::string("filewin")) windowed.push_back(static_cast<uint8_t>(c) ^ 0x5A);
    windowed.insert(windowed.end(), {3, 0x41, 0x32, 0xDA, 'a' ^ 0x5A, 0xDA, 1, 'x' ^ 0x5A});
    // The reader must accept this hand-built form as well as its own writer's output, and decode
    // the same three fields.
    const auto other = host::readFileNameStream(windowed);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->protocol, u"filewin");
    EXPECT_EQ(other->path, u"/a/");
    EXPECT_EQ(other->fileName, u"x");

    // Cutting two bytes off the end of a valid stream makes it unreadable.
    std::vector<uint8_t> cut(stream.begin(), stream.end() - 2);
    EXPECT_FALSE(host::readFileNameStream(cut));
    // A stream whose header differs from 0 0 0 1 is refused.
    EXPECT_FALSE(host::readFileNameStream({0, 0, 0, 0, 1, 'a' ^ 0x5A}));
}

TEST_F(HostBinaryData, StreamedFileAdditionsBecomeTheHostsStreams) {
    fmx::ErrorRecord err;
    uint32_t context = 0;
    // The constructor takes a file name and stores the context for the later append and finish
    // calls.
    std::unique_ptr<fmx::BinaryData> b(host::newer::binaryDataConstructor4(text("Photo.JPG"), &context, err));
    ASSERT_TRUE(b);
    EXPECT_EQ(host::newer::binaryDataAddAppend(b.get(), context, 3, "abc", err), 0);
    EXPECT_EQ(host::newer::binaryDataAddAppend(b.get(), context, 2, "de", err), 0);
    // An unknown context answers 960 and also writes that code into err.
    EXPECT_EQ(host::newer::binaryDataAddAppend(b.get(), context + 9, 2, "de", err), 960);
    EXPECT_EQ(err.code, 960);
    // A successful finish resets err.code to 0.
    ASSERT_EQ(host::newer::binaryDataAddFinish(b.get(), context, err), 0);
    EXPECT_EQ(err.code, 0);
    // The finished addition is stored as a JPEG stream, and a MAIN stream holds the name of that
    // type.
    ASSERT_GE(b->GetIndex(fmx::QuadChar("JPEG")), 0);
    EXPECT_EQ(b->GetSize(b->GetIndex(fmx::QuadChar("JPEG"))), 5u);
    char main[4];
    b->GetData(b->GetIndex(fmx::QuadChar("MAIN")), 0, 4, main);
    EXPECT_EQ(std::string(main, 4), "JPEG");
    fmx::Data container;
    container.SetBinaryData(*b);
    EXPECT_EQ(utf8(container.GetAsText()), "Photo.JPG");
    EXPECT_FALSE(container.IsEmpty());

    uint32_t typed = 0;
    // AddBegin opens a second, explicitly typed stream under its own context.
    ASSERT_EQ(host::newer::binaryDataAddBegin(b.get(), fmx::QuadChar("SIZE"), &typed, err), 0);
    host::newer::binaryDataAddAppend(b.get(), typed, 4, "\x02\x80\x01\xE0", err);
    ASSERT_EQ(host::newer::binaryDataAddFinish(b.get(), typed, err), 0);
    EXPECT_EQ(b->GetSize(b->GetIndex(fmx::QuadChar("SIZE"))), 4u);
    // Finishing the same context twice answers 960, so a context is closed by its first finish.
    EXPECT_EQ(host::newer::binaryDataAddFinish(b.get(), typed, err), 960);
}

// A big streamed addition is kept in blocks: any range reads back what was appended, across the
// blocks' edges, and copies of the container share the bytes.
TEST_F(HostBinaryData, StreamedBytesReadBackAcrossTheirBlocks) {
    // The size is 5 MiB plus 123 bytes. The pattern adds i / 4099 to i * 7, so the bytes do not
    // repeat every 256 positions and a shifted read would be caught.
    std::vector<uint8_t> appended((size_t{5} << 20) + 123);
    for (size_t i = 0; i < appended.size(); ++i) appended[i] = static_cast<uint8_t>(i * 7 + i / 4099);
    fmx::ErrorRecord err;
    uint32_t context = 0;
    std::unique_ptr<fmx::BinaryData> b(host::newer::binaryDataConstructor4(text("big.bin"), &context, err));
    ASSERT_TRUE(b);
    // The pieces are 1000003 bytes. Five full pieces come to 5000015 bytes, and a sixth piece of
    // 243003 finishes the 5243003 total. Their edges therefore miss each mebibyte mark.
    for (size_t at = 0; at < appended.size(); at += 1000003) {
        const size_t piece = std::min<size_t>(1000003, appended.size() - at);
        ASSERT_EQ(host::newer::binaryDataAddAppend(b.get(), context, static_cast<uint32_t>(piece), appended.data() + at, err), 0);
    }
    ASSERT_EQ(host::newer::binaryDataAddFinish(b.get(), context, err), 0);
    const fmx::BinaryData copy(*b);
    const int32_t index = copy.GetIndex(fmx::QuadChar("FILE"));
    ASSERT_EQ(copy.GetSize(index), appended.size());
    EXPECT_EQ(copy.impl()->streams[static_cast<size_t>(index)].bytes, b->impl()->streams[static_cast<size_t>(index)].bytes);
    // The offsets start at zero, straddle the 1 MiB and 2 MiB marks, start exactly at 3 MiB, and
    // end at the last byte.
    for (const size_t offset : {size_t{0}, (size_t{1} << 20) - 3, (size_t{2} << 20) - 1, size_t{3} << 20, appended.size() - 4096}) {
        std::vector<uint8_t> read(4096);
        ASSERT_EQ(copy.GetData(index, static_cast<uint32_t>(offset), 4096, read.data()), 0) << offset;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), appended.begin() + static_cast<long>(offset))) << offset;
    }
    std::vector<uint8_t> whole(appended.size());
    ASSERT_EQ(copy.GetData(index, 0, static_cast<uint32_t>(whole.size()), whole.data()), 0);
    EXPECT_EQ(whole, appended);
    // Only 10 bytes lie past this offset, so asking for 11 fails.
    EXPECT_NE(copy.GetData(index, static_cast<uint32_t>(appended.size() - 10), 11, whole.data()), 0);
}

}  // namespace
