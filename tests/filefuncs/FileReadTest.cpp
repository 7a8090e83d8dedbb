// Reading files as bytes (host native encoding) and as UTF-8 lines joined by CR.
#include "FileDataFixture.h"
#include "core/Plugin_FMXText.h"
#include "filefuncs/File_ReadLines.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "files/Qor_FileStream.h"

namespace {

class FileRead : public FileDataTest {
protected:
    // The result text, "<untouched>" when the worker left the host result alone, or "! " + error.
    std::string read(const ucstring& file, int64_t start, int64_t amount, bool lines) {
        fmx::Data result;
        const ucstring error =
            File_ReadImp(params({text(L"File", file), number(L"Start", start), number(L"Amount", amount),
                                 number(L"ReadLines", lines ? 1 : 0)}),
                         result);
        if (!error.empty()) return "! " + ucstringToUTF8String(error);
        return result.GetNativeType() == fmx::Data::kDTInvalid ? "<untouched>" : resultUtf8(result);
    }
};

TEST_F(FileRead, BytesCountFromEitherEnd) {
    put("ten.bin", "0123456789");
    struct Case {
        int64_t start, amount;
        std::string expected;
    } const cases[] = {
        {0, 0, "0123456789"},  {-4, 0, "6789"},      {-100, 0, "0123456789"}, {20, 0, "<untouched>"},
        {10, 0, "<untouched>"}, {2, 100, "23456789"}, {2, 3, "234"},          {-4, 2, "67"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(L"D:\\ten.bin", c.start, c.amount, false), c.expected) << c.start << "," << c.amount;
    // Bytes are text in the host's native encoding (Windows-1252), not UTF-8.
    put("latin.txt", "caf\xE9");
    EXPECT_EQ(read(L"D:\\latin.txt", 0, 0, false), "caf\xC3\xA9");
    put("empty.txt", "");
    EXPECT_EQ(read(L"D:\\empty.txt", 0, 0, false), "<untouched>");
}

TEST_F(FileRead, LinesJoinedByCarriageReturns) {
    put("crlf.txt", "a\r\nb\r\nc\r\n");
    put("mixed.txt", "one\rtwo\nthr\xC3\xA9\xC3\xA9\r\nfour");
    struct Case {
        const wchar_t* file;
        int64_t start, amount;
        std::string expected;
    } const cases[] = {
        {L"D:\\crlf.txt", 0, 0, "a\rb\rc\r"},   // the file's last line ending gives one more CR
        {L"D:\\crlf.txt", 0, 2, "a\rb"},
        {L"D:\\crlf.txt", 0, -5, "a"},           // a negative amount reads one line
        {L"D:\\crlf.txt", 1, 0, "b\rc\r"},
        {L"D:\\crlf.txt", 10, 0, ""},            // beyond the last line: one empty line
        {L"D:\\crlf.txt", -2, 0, "c\r"},         // counting back from a final line ending
        {L"D:\\mixed.txt", 0, 0, "one\rtwo\rthr\xC3\xA9\xC3\xA9\rfour"},
        {L"D:\\mixed.txt", 2, 1, "thr\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.file, c.start, c.amount, true), c.expected)
            << ucstringToUTF8String(c.file) << " " << c.start << "," << c.amount;
    }
}

// What reading line by line with readLine gives: the lines decoded one by one and joined by CR, and a
// CR after the last when its ending ended the file.
std::u16string linesOneByOne(const ucstring& file, int64_t start, int64_t amount) {
    QorFileStream stream;
    if (!stream.attachToFile(QorFileRef(file), QorFileStreamModeRead)) return u"! open";
    if (!stream.repositionToLine(static_cast<int32_t>(start >= 0 ? start : -start),
                                 start >= 0 ? QorStreamDirectionFromStart : QorStreamDirectionFromEnd,
                                 StringLineEndingTypeNone))
        return u"! line";
    std::u16string joined;
    ucstring line;
    int64_t count = 0;
    do {
        line.clear();
        stream.readLine(&line, StringLineEndingTypeNone, StringCharSetUTF8, false, true);
        if (count > 0) joined += u'\r';
        ucstringAppendUTF16(line, &joined);
        ++count;
    } while (!(amount != 0 && count >= amount) && !stream.atEnd());
    if (stream.streamEndedWithLineEnding()) joined += u'\r';
    return joined;
}

// Lines are taken a block of the stream at a time: endings and characters cut by a block's edge,
// ill-formed UTF-8 and surrogates written as two sequences give what readLine gives line by line.
TEST_F(FileRead, LinesAcrossBlocksAsReadLineReadsThem) {
    const size_t block = QorFileStream::kDefaultBufferSize;
    std::string wellFormed = "\xEF\xBB\xBF" "first\r\n";
    auto fillTo = [](std::string& text, size_t size) {
        for (int n = 0; text.size() < size; ++n) text += n % 7 == 0 ? "caf\xC3\xA9 \xF0\x9F\x98\x80\n" : "plain line\r\n";
        text.resize(size);
    };
    fillTo(wellFormed, block - 1);
    wellFormed += "\r\nafter a CR LF cut by the block\r";  // the CR ends the first block, its LF opens the next
    fillTo(wellFormed, 2 * block - 1);
    wellFormed += "\rx\xC3";  // a lone CR ends the second block; a character is cut by the third
    wellFormed += "\xA9 tail\n\n\r\r\nlast";
    std::string illFormed = wellFormed;
    illFormed.insert(100, "bad \xFF byte, cut \xE2\x82\r\npair \xED\xA0\xBD\xED\xB8\x80 lone \xED\xA0\xBD\n");
    put("well.txt", wellFormed);
    put("ill.txt", illFormed);
    put("ended.txt", wellFormed + "\r\n");
    for (const wchar_t* file : {L"D:\\well.txt", L"D:\\ill.txt", L"D:\\ended.txt"}) {
        for (const int64_t start : {0, 1, 300, 1000, -1, -2, -3, -400}) {
            for (const int64_t amount : {0, 1, 2, 7, 900, -3}) {
                fmx::Data result;
                const ucstring error = File_ReadImp(params({text(L"File", file), number(L"Start", start),
                                                            number(L"Amount", amount), number(L"ReadLines", 1)}),
                                                    result);
                ASSERT_TRUE(error.empty()) << ucstringToUTF8String(error);
                EXPECT_EQ(host::units(result.GetAsText()), linesOneByOne(file, start, amount))
                    << ucstringToUTF8String(file) << " " << start << "," << amount;
            }
        }
    }
}

// A line longer than the longest a line may be is cut there, as readLine cuts it; a text of exactly
// that length is whole, with no CR after it as if another line followed. The limit is set low here
// (a block's length and less) in place of readLine's 2,147,483,647 bytes.
TEST_F(FileRead, LinesAtTheLongestLine) {
    const int64_t block = QorFileStream::kDefaultBufferSize;
    const std::string full(static_cast<size_t>(block), 'x');
    struct Case {
        std::string content;
        int64_t amount, longestLine;
        std::string expected;
    } const cases[] = {
        {"12345678", 0, 8, "12345678"},
        {"12345678", 1, 8, "12345678"},
        {"1234567812345678", 0, 8, "12345678\r12345678"},
        {"123456789", 0, 8, "12345678\r9"},
        {"12345678\r\n", 0, 8, "12345678\r\r"},  // readLine leaves the ending to a line of its own
        {"12345678\nab", 0, 8, "12345678\r\rab"},
        {"1234567", 0, 8, "1234567"},
        {full, 0, block, full},  // the line ends with the block
        {full + full, 0, 2 * block, full + full},
        {full + "\r\n", 0, block, full + "\r\r"},
    };
    for (const Case& c : cases) {
        put("long.txt", c.content);
        QorFileStream stream;
        ASSERT_TRUE(stream.attachToFile(QorFileRef(L"D:\\long.txt"), QorFileStreamModeRead));
        std::string out;
        EXPECT_TRUE(gatherLines(stream, c.amount, out, c.longestLine));
        EXPECT_TRUE(out == c.expected) << c.content.size() << " bytes, amount " << c.amount << ", longest "
                                       << c.longestLine << ": " << out.size() << " bytes read, not " << c.expected.size();
    }
}

TEST_F(FileRead, RefusesWhatIsNotAReadableFile) {
    std::filesystem::create_directory(onD("folder"));
    EXPECT_EQ(read(L"", 0, 0, false), "! You must specify a file to read ('File' parameter).");
    EXPECT_EQ(read(L"D:\\folder", 0, 0, false), "! The specified path is a folder; you must specify a file.");
    EXPECT_EQ(read(L"D:\\missing.txt", 0, 0, false), "! File does not exist.");
    EXPECT_EQ(read(L"D:\\no\\such\\folder\\x.txt", 0, 0, true), "! File is invalid.");
    put("locked.txt", "x");
    io::failFileStreamOperation(io::FileStreamOperation::Open, 1, L"access denied");
    EXPECT_EQ(read(L"D:\\locked.txt", 0, 0, false).rfind("! Could not open file for reading: ", 0), 0u);
}

}  // namespace
