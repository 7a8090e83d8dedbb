// Reading files as bytes (host native encoding) and as UTF-8 lines joined by CR.
#include "FileDataFixture.h"
#include "filefuncs/Plugin_FileDataWorkers.h"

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
