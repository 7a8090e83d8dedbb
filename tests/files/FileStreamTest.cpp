/*
 * Exercises QorFileStream against real files: each test maps a fresh temporary folder as drive T,
 * opens files there through QorFileRef paths on T, and checks the bytes on disk with plain
 * std::fstream helpers. The buffer size chosen at construction is varied, including 0 for none and
 * 4 for a tiny one, and the expected results are the same for each size tested. Failures are
 * injected with io::failFileStreamOperation, which makes a chosen call of an open, read, write,
 * seek, flush or close fail. The tests then check the error text and the position and content that
 * remain. SetUp resets the desktop model before mapping T, and TearDown resets it again before
 * deleting the folder.
 */
#include "files/Qor_FileStream.h"
#include "io/Drives.h"
#include "io/FileStream.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        // mkdtemp replaces the trailing X characters in pattern with a unique suffix and creates
        // the folder; root_ keeps that path for the helpers and TearDown.
        char pattern[] = "/tmp/mirvel-streams-XXXXXX";
        root_ = ::mkdtemp(pattern);
        io::mapDrive(io::DriveMapping{L'T', root_, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(root_);
    }

    // ref names a file through the mapped drive, as the code under test sees it; linux names the
    // same file in the host filesystem.
    QorFileRef ref(const std::wstring& name) const { return QorFileRef(L"T:\\" + name); }
    std::string linux(const std::string& name) const { return root_ + "/" + name; }

    void put(const std::string& name, const std::string& bytes) const {
        // The temporary ofstream truncates, writes in binary and closes at the end of the
        // statement, so the file is complete before the next line runs.
        std::ofstream(linux(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(linux(name), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Deterministic bytes that do not repeat every 256: i*7 alone would, so i/251 shifts the
    // sequence after each 251 bytes; byte 1 is 7 and byte 251 is (1757 + 1) & 0xFF = 222, so a
    // block read from the wrong offset shows.
    static std::string pattern(std::size_t length) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return bytes;
    }

    std::string root_;
};

}  // namespace

TEST_F(FileStreamTest, OpeningInTheThreeModes) {
    QorFileStream stream;
    // Read mode needs an existing file and does not create one; Write mode does.
    EXPECT_FALSE(stream.attachToFile(ref(L"missing.txt"), QorFileStreamModeRead));
    EXPECT_EQ(stream.errorString(), L"File does not exist.");
    EXPECT_FALSE(std::filesystem::exists(linux("missing.txt")));

    EXPECT_TRUE(stream.attachToFile(ref(L"new.txt"), QorFileStreamModeWrite));
    EXPECT_TRUE(stream.detachFromFile());
    EXPECT_TRUE(std::filesystem::exists(linux("new.txt")));
    EXPECT_EQ(get("new.txt"), "");

    put("both.bin", "0123456789");
    ASSERT_TRUE(stream.attachToFile(ref(L"both.bin"), QorFileStreamModeReadWrite));
    EXPECT_EQ(stream.size(), 10);
    // Writing "xy" at 3 overwrites bytes 3 and 4, and the next read continues at byte 5;
    // reposition(0, FromEnd) moves to the end, so the second write appends and the file grows to
    // twelve bytes.
    stream.reposition(3, QorStreamDirectionFromStart);
    const std::uint8_t xy[] = {'x', 'y'};
    EXPECT_EQ(stream.writeBytes(xy, 2), 2);
    std::uint8_t after = 0;
    EXPECT_EQ(stream.readBytes(&after, 1), 1);
    EXPECT_EQ(after, '5');
    stream.reposition(0, QorStreamDirectionFromEnd);
    EXPECT_EQ(stream.writeBytes(xy, 2), 2);
    EXPECT_TRUE(stream.detachFromFile());
    EXPECT_EQ(get("both.bin"), "012xy56789xy");

    EXPECT_FALSE(stream.attachToFile(QorFileRef(L"Q:\\nowhere\\x.txt"), QorFileStreamModeWrite));
    EXPECT_EQ(stream.errorString().rfind(L"Could not create file: ", 0), 0u);
    // The reference's own error text follows.
    std::filesystem::create_directory(root_ + "/dir");
    // An existing folder of that name is refused with the reference's folder message.
    EXPECT_FALSE(stream.attachToFile(ref(L"dir"), QorFileStreamModeWrite));
    EXPECT_EQ(stream.errorString(), L"Could not create file: A Folder with that name already exists: dir");
}

TEST_F(FileStreamTest, WritingKeepsOldContentUntilResizedAndAppends) {
    put("a.txt", "old content");
    {
        QorFileStream stream;
        ASSERT_TRUE(stream.attachToFile(ref(L"a.txt"), QorFileStreamModeWrite));
        // Write mode opens without truncating: three bytes overwrite the start of "old content",
        // and leaving the scope without detaching still puts them on disk.
        EXPECT_EQ(stream.writeBytes(reinterpret_cast<const std::uint8_t*>("NEW"), 3), 3);
    }
    EXPECT_EQ(get("a.txt"), "NEW content");
    {
        QorFileStream stream;
        ASSERT_TRUE(stream.attachToFile(ref(L"a.txt"), QorFileStreamModeWrite));
        // Only an explicit resize to 0 truncates.
        ASSERT_TRUE(stream.resize(0, QorStreamDirectionFromStart));
        stream.writeBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3);
        EXPECT_TRUE(stream.detachFromFile());
    }
    EXPECT_EQ(get("a.txt"), "abc");
    // For a large buffer, no buffer and a 4-byte buffer smaller than the write, appending five
    // bytes to "abc" gives size 8 before detaching, so size includes bytes not yet written out;
    // put restores "abc" for the next size.
    for (std::int32_t bufferSize : {16384, 0, 4}) {
        QorFileStream stream(bufferSize);
        ASSERT_TRUE(stream.attachToFile(ref(L"a.txt"), QorFileStreamModeWrite));
        stream.reposition(0, QorStreamDirectionFromEnd);
        stream.writeBytes(reinterpret_cast<const std::uint8_t*>("defgh"), 5);
        EXPECT_EQ(stream.size(), 8);
        EXPECT_TRUE(stream.detachFromFile());
        EXPECT_EQ(get("a.txt"), "abcdefgh");
        put("a.txt", "abc");
    }
}

TEST_F(FileStreamTest, ReadingThroughTheBuffer) {
    // 40000 bytes fill three 16384-byte blocks, so sequential reads cross two block boundaries.
    const std::string bytes = pattern(40000);
    put("big.bin", bytes);
    for (std::int32_t bufferSize : {16384, 0}) {
        QorFileStream stream(bufferSize);
        ASSERT_TRUE(stream.attachToFile(ref(L"big.bin"), QorFileStreamModeRead));
        std::string seen;
        std::uint8_t byte = 0;
        while (stream.readBytes(&byte, 1) == 1) {
            seen.push_back(static_cast<char>(byte));
            // Only the buffered stream is expected to set this warning when its last byte is read.
            if (seen.size() == bytes.size() && bufferSize > 0) {
                EXPECT_EQ(stream.warningString(), L"No bytes left to read.");
            }
        }
        EXPECT_EQ(seen, bytes) << bufferSize;

        std::vector<std::uint8_t> whole(40000);
        stream.reposition(0, QorStreamDirectionFromStart);
        EXPECT_EQ(stream.readBytes(whole.data(), 40000), 40000);
        EXPECT_EQ(std::string(whole.begin(), whole.end()), bytes);

        std::uint8_t peeked[100] = {};
        // Position 16350 sits 34 bytes before the 16384 boundary, so the peek spans two blocks; it
        // leaves the position unchanged and the read that follows returns the same bytes.
        stream.reposition(16350, QorStreamDirectionFromStart);
        EXPECT_EQ(stream.peekBytes(peeked, 100), 100);
        EXPECT_EQ(std::string(peeked, peeked + 100), bytes.substr(16350, 100));
        EXPECT_EQ(stream.position(), 16350);
        EXPECT_EQ(stream.readBytes(peeked, 100), 100);
        EXPECT_EQ(std::string(peeked, peeked + 100), bytes.substr(16350, 100));

        stream.reposition(20000, QorStreamDirectionFromStart);
        EXPECT_EQ(stream.readBytes(&byte, 1), 1);
        EXPECT_EQ(byte, static_cast<std::uint8_t>(bytes[20000]));
        // Positions are clamped to the file: -5 becomes 0 and 50000 becomes 40000, and 100 from
        // the end is byte 39900.
        stream.reposition(-5, QorStreamDirectionFromStart);
        EXPECT_EQ(stream.position(), 0);
        stream.reposition(50000, QorStreamDirectionFromStart);
        EXPECT_EQ(stream.position(), 40000);
        stream.reposition(100, QorStreamDirectionFromEnd);
        EXPECT_EQ(stream.readBytes(&byte, 1), 1);
        EXPECT_EQ(byte, static_cast<std::uint8_t>(bytes[39900]));
    }
}

TEST_F(FileStreamTest, LinesAcrossBufferBlocks) {
    std::string text;
    // Each line is "line N" ended by CR LF; the 3000 lines cross several block boundaries.
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
    put("lines.txt", text);
    QorFileStream stream;
    ASSERT_TRUE(stream.attachToFile(ref(L"lines.txt"), QorFileStreamModeRead));
    std::wstring line;
    int count = 0;
    while (!stream.atEnd()) {
        stream.readLine(&line, StringLineEndingTypeNone, StringCharSetUTF8, true, true);
        ASSERT_EQ(line, L"line " + std::to_wstring(count));
        ++count;
    }
    EXPECT_EQ(count, 3000);
    EXPECT_TRUE(stream.streamEndedWithLineEnding());
    // The final ending is the first met going back.
    EXPECT_TRUE(stream.repositionToLine(1000, QorStreamDirectionFromEnd, StringLineEndingTypeCRLF));
    stream.readLine(&line, StringLineEndingTypeNone, StringCharSetUTF8, true, true);
    EXPECT_EQ(line, L"line 2001");
    EXPECT_TRUE(stream.repositionToLine(2500, QorStreamDirectionFromStart, StringLineEndingTypeNone));
    stream.readLine(&line, StringLineEndingTypeNone, StringCharSetUTF8, true, true);
    EXPECT_EQ(line, L"line 2500");
}

TEST_F(FileStreamTest, ResizeAndModeErrors) {
    put("h.bin", std::string(100, 'h'));
    QorFileStream stream;
    ASSERT_TRUE(stream.attachToFile(ref(L"h.bin"), QorFileStreamModeRead));
    // In Read mode resize and writes fail with their mode messages, and writeBytes returns 0.
    EXPECT_FALSE(stream.resize(0, QorStreamDirectionFromStart));
    EXPECT_EQ(stream.errorString(), L"Can only set the File size in Write or Read/Write Mode.");
    EXPECT_EQ(stream.writeBytes(reinterpret_cast<const std::uint8_t*>("x"), 1), 0);
    EXPECT_EQ(stream.errorString(), L"File is not in Write or Read/Write Mode.");
    ASSERT_TRUE(stream.attachToFile(ref(L"h.bin"), QorFileStreamModeWrite));
    std::uint8_t byte = 0;
    EXPECT_EQ(stream.readBytes(&byte, 1), 0);
    EXPECT_EQ(stream.errorString(), L"File is not in Read or Read/Write Mode.");
    // resize from the end removes that many bytes: 100 becomes 90, and removing 500 from 90 stops
    // at 0 rather than failing.
    EXPECT_TRUE(stream.resize(10, QorStreamDirectionFromEnd));
    EXPECT_EQ(stream.size(), 90);
    EXPECT_TRUE(stream.resize(500, QorStreamDirectionFromEnd));
    EXPECT_EQ(stream.size(), 0);
    EXPECT_TRUE(stream.detachFromFile());
    EXPECT_EQ(std::filesystem::file_size(linux("h.bin")), 0u);
    EXPECT_FALSE(stream.reposition(0, QorStreamDirectionFromStart));
    EXPECT_EQ(stream.errorString(), L"Not attached to any file.");

    put("empty.txt", "");
    ASSERT_TRUE(stream.attachToFile(ref(L"empty.txt"), QorFileStreamModeRead));
    EXPECT_EQ(stream.readBytes(&byte, 1), 0);
    EXPECT_TRUE(stream.errorString().empty());
}

TEST_F(FileStreamTest, AFileOpenForWritingIsNotSharedInTheProcess) {
    QorFileStream writer;
    ASSERT_TRUE(writer.attachToFile(ref(L"s.txt"), QorFileStreamModeWrite));
    QorFileStream reader;
    // A file held open for writing cannot be opened again, even for reading, in the same process;
    // after the writer detaches, two readers can hold it together.
    EXPECT_FALSE(reader.attachToFile(ref(L"s.txt"), QorFileStreamModeRead));
    EXPECT_EQ(reader.errorString().rfind(L"Could not open file; WinError: The process cannot access the file", 0), 0u);
    writer.detachFromFile();
    EXPECT_TRUE(reader.attachToFile(ref(L"s.txt"), QorFileStreamModeRead));
    QorFileStream second;
    EXPECT_TRUE(second.attachToFile(ref(L"s.txt"), QorFileStreamModeRead));
}

TEST_F(FileStreamTest, FailedWritesFlushesAndClosesAreReported) {
    struct Case {
        io::FileStreamOperation operation;
        std::wstring expected;
    };
    const Case cases[] = {
        {io::FileStreamOperation::Write, L"Could not write to File; WinError: disk full"},
        {io::FileStreamOperation::Flush, L"Could not write to File; WinError: disk full"},
        {io::FileStreamOperation::Close, L"Could not close File; WinError: disk full"},
    };
    for (const Case& c : cases) {
        QorFileStream stream;
        // "abc" is still unwritten when the failure is set, so detaching must write it: a failed
        // write or flush reports the write message, a failed close its own, and in each case the
        // stream ends detached.
        ASSERT_TRUE(stream.attachToFile(ref(L"f.txt"), QorFileStreamModeWrite));
        stream.writeBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3);
        io::failFileStreamOperation(c.operation, 1, L"disk full");
        EXPECT_FALSE(stream.detachFromFile());
        EXPECT_EQ(stream.errorString(), c.expected);
        EXPECT_FALSE(stream.attached());
        io::clearFileStreamFailures();
    }
    // A write that fails when the buffer fills answers 0 with the message.
    QorFileStream small(4);
    ASSERT_TRUE(small.attachToFile(ref(L"g.txt"), QorFileStreamModeWrite));
    EXPECT_EQ(small.writeBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3), 3);
    // 3 + 3 bytes exceed the 4-byte buffer, so the second write must reach the file; an empty
    // failure text is reported as "Unknown error".
    io::failFileStreamOperation(io::FileStreamOperation::Write, 1, L"");
    EXPECT_EQ(small.writeBytes(reinterpret_cast<const std::uint8_t*>("def"), 3), 0);
    EXPECT_EQ(small.errorString(), L"Could not write to File; WinError: Unknown error");
    // A line whose bytes fail is reported, not hidden behind its ending.
    QorFileStream unbuffered(0);
    ASSERT_TRUE(unbuffered.attachToFile(ref(L"h.txt"), QorFileStreamModeWrite));
    io::failFileStreamOperation(io::FileStreamOperation::Write, 1, L"gone");
    // With no buffer, the line's text bytes meet the injected failure before its ending is
    // written.
    unbuffered.writeLine(L"text", StringLineEndingTypeCRLF, StringCharSetUTF8);
    EXPECT_EQ(unbuffered.errorString(), L"Could not write to File; WinError: gone");
}

TEST_F(FileStreamTest, InjectedFailuresCountCallsAndCanStay) {
    put("r.bin", pattern(100));
    // Fail the second open, and with the last argument true keep failing after it: the first open
    // succeeds while the second and third fail. The read failure below has no such flag, so only
    // the first read fails and the next succeeds.
    io::failFileStreamOperation(io::FileStreamOperation::Open, 2, L"busy", true);
    QorFileStream first(0), second(0), third(0);
    EXPECT_TRUE(first.attachToFile(ref(L"r.bin"), QorFileStreamModeRead));
    EXPECT_FALSE(second.attachToFile(ref(L"r.bin"), QorFileStreamModeRead));
    EXPECT_EQ(second.errorString(), L"Could not open file; WinError: busy");
    EXPECT_FALSE(third.attachToFile(ref(L"r.bin"), QorFileStreamModeRead));
    io::clearFileStreamFailures();
    io::failFileStreamOperation(io::FileStreamOperation::Read, 1, L"bad sector");
    std::uint8_t byte = 0;
    EXPECT_EQ(first.readBytes(&byte, 1), 0);
    EXPECT_EQ(first.errorString(), L"Could not read from File; WinError: bad sector");
    EXPECT_EQ(first.readBytes(&byte, 1), 1);
    io::failFileStreamOperation(io::FileStreamOperation::Seek, 1, L"no seek");
    EXPECT_FALSE(first.reposition(10, QorStreamDirectionFromStart));
    EXPECT_EQ(first.errorString(), L"Could not set File Pos; WinError: no seek");
}

// Lines read from a file, through its buffer, agree with the text split by hand wherever the endings
// fall: CR LF pairs, lone CRs and long lines across every read window and buffered block, and a
// stray last byte of a UCS-2 file.
TEST_F(FileStreamTest, LinesAgreeWithTheTextWhereverTheEndingsFall) {
    std::string text;
    std::vector<std::string> expected;
    // Line lengths run 1, 4, 13, 40, 121, 364, 1093, 3280, 4838 and on, letters cycle a to z, and
    // endings rotate CR LF, LF, CR by line number, so every line, the last included, carries an
    // ending.
    std::size_t length = 1;
    while (text.size() < 40000) {
        std::string line(length, static_cast<char>('a' + expected.size() % 26));
        text += line + (expected.size() % 3 == 0 ? "\r\n" : expected.size() % 3 == 1 ? "\n" : "\r");
        expected.push_back(line);
        length = length * 3 % 5003 + 1;  // lengths from 1 to 5003 so that endings land everywhere
    }
    put("lines.txt", text);
    QorFileStream stream;
    ASSERT_TRUE(stream.attachToFile(ref(L"lines.txt"), QorFileStreamModeRead));
    std::vector<std::string> read;
    std::int64_t bytes = 0;
    std::string line;
    while (!stream.atEnd()) {
        // This readLine returns the bytes consumed, endings included, so their sum must equal the
        // file size; any CR or LF left on the line is stripped before comparing.
        bytes += stream.readLine(&line, StringLineEndingTypeNone, false);
        ASSERT_TRUE(stream.errorString().empty());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        read.push_back(line);
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(bytes, static_cast<std::int64_t>(text.size()));
    EXPECT_TRUE(stream.streamEndedWithLineEnding());

    // A CR LF pair split by the 16384-byte block: one ending, in a UCS-2 file ending in half a unit.
    std::wstring wide(8191, L'w');
    wide += L"\r\nz";
    std::string ucs2;
    for (wchar_t c : wide) ucs2 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    put("wide.txt", ucs2 + "!");
    QorFileStream wideStream;
    ASSERT_TRUE(wideStream.attachToFile(ref(L"wide.txt"), QorFileStreamModeRead));
    std::wstring wideLine;
    EXPECT_EQ(wideStream.readLine(&wideLine, StringLineEndingTypeCRLF, StringCharSetUCS2, true, true), 8191);
    EXPECT_EQ(wideLine, std::wstring(8191, L'w'));
    EXPECT_EQ(wideStream.readLine(&wideLine, StringLineEndingTypeCRLF, StringCharSetUCS2, true, true), 1);
    EXPECT_EQ(wideLine, L"z");
    EXPECT_TRUE(wideStream.atEnd());  // the stray byte is read past
}

// UTF-8 characters of two, three and four bytes, and a pair of surrogates written as two
// three-byte sequences, each straddling the 16384-byte block at every place, convert whole.
TEST_F(FileStreamTest, Utf8CharactersAcrossTheBlocksConvertWhole) {
    const std::string tail = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\xBD\xED\xB8\x80!";
    const std::wstring wideTail = L"\u00E9\u20AC\U0001F600\U0001F600!";
    // With "x\n" plus lead - 2 letters the tail starts at byte lead, 16368 through 16384, so each
    // of its multi-byte sequences crosses the 16384 boundary at every split point.
    for (std::size_t lead = 16384 - 16; lead <= 16384; ++lead) {
        put("utf8.txt", "x\n" + std::string(lead - 2, 'a') + tail + "\r\n" + tail);
        QorFileStream stream;
        ASSERT_TRUE(stream.attachToFile(ref(L"utf8.txt"), QorFileStreamModeRead));
        std::vector<std::wstring> lines;
        std::wstring line;
        while (!stream.atEnd()) {
            stream.readLine(&line, StringLineEndingTypeNone, StringCharSetUTF8, true, true);
            ASSERT_TRUE(stream.errorString().empty());
            lines.push_back(line);
        }
        EXPECT_EQ(lines, (std::vector<std::wstring>{L"x", std::wstring(lead - 2, L'a') + wideTail, wideTail})) << lead;
    }
}

namespace {

// A folder is refused in every access, as .NET refuses it.
TEST_F(FileStreamTest, AFolderIsRefusedInEveryAccess) {
    std::filesystem::create_directories(linux("folder"));
    for (const io::FileAccess access : {io::FileAccess::Read, io::FileAccess::Write, io::FileAccess::ReadWrite}) {
        try {
            // Opening the folder with io::FileStream directly must throw io::IOException for read,
            // write and read-write alike.
            io::FileStream stream(L"T:\\folder", io::FileMode::Open, access, io::FileShare::None);
            ADD_FAILURE() << "opened a folder";
        } catch (const io::IOException& failure) {
            EXPECT_EQ(failure.Message(), L"Access to the path 'T:\\folder' is denied.");
        }
    }
}

}  // namespace

// A move whose block load fails (its seek or its read) leaves the stream where it was, holding no
// block: what is read next comes from the stream's own position, never from the block held before.
TEST_F(FileStreamTest, AFailedBlockLoadKeepsThePositionAndReadsAfresh) {
    const std::string bytes = pattern(40000);
    put("r.bin", bytes);
    for (const io::FileStreamOperation operation : {io::FileStreamOperation::Seek, io::FileStreamOperation::Read}) {
        QorFileStream stream(QorFileStream::kDefaultBufferSize);
        ASSERT_TRUE(stream.attachToFile(ref(L"r.bin"), QorFileStreamModeRead));
        ASSERT_TRUE(stream.reposition(100, QorStreamDirectionFromStart));
        io::failFileStreamOperation(operation, 1, L"not ready");
        // 39000 lies in the third 16384-byte block while 100 is in the first, so this move needs a
        // new block, whose load the injected failure stops; the position stays 100 and the next
        // read takes bytes 100 to 107.
        EXPECT_FALSE(stream.reposition(39000, QorStreamDirectionFromStart));
        EXPECT_NE(stream.errorString().find(L"not ready"), std::wstring::npos);
        EXPECT_EQ(stream.position(), 100);
        char got[8] = {};
        ASSERT_EQ(stream.readBytes(reinterpret_cast<std::uint8_t*>(got), 8), 8);
        EXPECT_EQ(std::string(got, 8), bytes.substr(100, 8));
        ASSERT_TRUE(stream.reposition(39000, QorStreamDirectionFromStart));
        ASSERT_EQ(stream.readBytes(reinterpret_cast<std::uint8_t*>(got), 8), 8);
        EXPECT_EQ(std::string(got, 8), bytes.substr(39000, 8));
        io::clearFileStreamFailures();
    }
    // Read-write: bytes written after a failed move go to the position the stream still claims.
    {
        QorFileStream stream(QorFileStream::kDefaultBufferSize);
        ASSERT_TRUE(stream.attachToFile(ref(L"r.bin"), QorFileStreamModeReadWrite));
        ASSERT_TRUE(stream.reposition(100, QorStreamDirectionFromStart));
        io::failFileStreamOperation(io::FileStreamOperation::Seek, 1, L"not ready");
        EXPECT_FALSE(stream.reposition(39000, QorStreamDirectionFromStart));
        io::clearFileStreamFailures();
        // The write lands at 100, where the failed move left the stream, so only bytes 100 to 102
        // of the file change.
        EXPECT_EQ(stream.writeBytes(reinterpret_cast<const std::uint8_t*>("xyz"), 3), 3);
        EXPECT_EQ(stream.position(), 103);
        EXPECT_TRUE(stream.detachFromFile());
    }
    std::string expected = bytes;
    expected.replace(100, 3, "xyz");
    EXPECT_TRUE(get("r.bin") == expected);
}
