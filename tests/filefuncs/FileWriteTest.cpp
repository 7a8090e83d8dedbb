// Writing files: the existing-file actions, character sets, byte order marks and line endings,
// checked byte by byte.
#include "FileDataFixture.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "io/FileSystem.h"

#include <sys/stat.h>

namespace {

class FileWrite : public FileDataTest {
protected:
    // "Wrote to file: PATH" on success, else "! " + the error.
    std::string write(const ucstring& file, const ucstring& data, int64_t action = 0, int64_t charSet = 0,
                      int64_t lineEnding = 3, bool bom = false) {
        QorVariable result;
        const ucstring error = File_WriteImp(params({text(L"Data", data), text(L"File", file),
                                                     number(L"FileExistsAction", action),
                                                     number(L"CharacterSet", charSet),
                                                     number(L"LineEndingType", lineEnding),
                                                     number(L"IncludeUnicodeBOM", bom ? 1 : 0)}),
                                             result);
        if (!error.empty()) return "! " + ucstringToUTF8String(error);
        return ucstringToUTF8String(result.stringValue());
    }
};

TEST_F(FileWrite, ExistingFileActions) {
    put("report.txt", "old");
    // 1 (and 0): abort, the file untouched.
    EXPECT_EQ(write(L"D:\\report.txt", L"new"), "! Could not write file because there is an existing file with the name report.txt");
    EXPECT_EQ(get("report.txt"), "old");
    // 2: overwrite.
    EXPECT_EQ(write(L"D:\\report.txt", L"newer", 2), "Wrote to file: D:\\report.txt");
    EXPECT_EQ(get("report.txt"), "newer");
    // 3: back up, then again to the next free backup name.
    EXPECT_EQ(write(L"D:\\report.txt", L"third", 3), "Wrote to file: D:\\report.txt");
    EXPECT_EQ(write(L"D:\\report.txt", L"fourth", 3), "Wrote to file: D:\\report.txt");
    EXPECT_EQ(get("report Backup.txt"), "newer");
    EXPECT_EQ(get("report Backup1.txt"), "third");
    EXPECT_EQ(get("report.txt"), "fourth");
    put("README", "r");
    EXPECT_EQ(write(L"D:\\README", L"s", 3), "Wrote to file: D:\\README");
    EXPECT_EQ(get("README Backup"), "r");
    // 4: append, without a byte order mark even when asked.
    EXPECT_EQ(write(L"D:\\report.txt", L"+5", 4, 0, 3, true), "Wrote to file: D:\\report.txt");
    EXPECT_EQ(get("report.txt"), "fourth+5");
    // 5: a unique new name.
    EXPECT_EQ(write(L"D:\\report.txt", L"six", 5), "Wrote to file: D:\\report1.txt");
    EXPECT_EQ(get("report1.txt"), "six");
    EXPECT_EQ(get("report.txt"), "fourth+5");
}

TEST_F(FileWrite, FoldersInTheWay) {
    std::filesystem::create_directory(onD("dir"));
    EXPECT_EQ(write(L"D:\\dir", L"x"), "! Could not write file because there is an existing folder with the name dir");
    EXPECT_EQ(write(L"D:\\dir", L"x", 3), "! Could not backup existing file (dir) because it's not a file, it's a folder.");
    const std::string overwrite = write(L"D:\\dir", L"x", 2);
    EXPECT_EQ(overwrite.rfind("! Error creating file 'D:\\dir'; ", 0), 0u) << overwrite;
    EXPECT_TRUE(std::filesystem::is_directory(onD("dir")));
    EXPECT_EQ(write(L"", L"x"), "! You must specify the file to write ('File' parameter).");
    EXPECT_EQ(write(L"D:\\no\\such\\x.txt", L"x").rfind("! File is invalid: ", 0), 0u);
}

TEST_F(FileWrite, CharacterSetsAndByteOrderMarks) {
    struct Case {
        int64_t charSet;  // the id plus one
        bool bom;
        const wchar_t* data;
        std::string bytes;
    } const cases[] = {
        {1, true, L"A\u00e9\U0001F600", std::string("\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE", 10)},
        {1, false, L"A", std::string("A\0", 2)},
        {2, true, L"\u00e9", "\xEF\xBB\xBF\xC3\xA9"},
        {0, false, L"\u00e9", "\xC3\xA9"},                  // 0 means UTF-8
        {16, true, L"\u00e9\u20ac\u4e00", "\xE9\x80?"},     // Windows-1252: no mark, '?' for what it lacks
        {3, false, L"\u20ac\u00e9", "?\xE9"},               // ISO-8859-1
        {4, false, L"\u00e9", "\xE9"},                      // MacRoman is written as ISO-8859-1
        {7, false, L"\u65e5\u672c", "\x93\xFA\x96\x7B"},    // Shift-JIS
        {15, false, L"\u0416", "\xC6"},                     // Windows-1251
        {24, false, L"\u0416", "\xC6"},                     // KOI8-R goes out as Windows-1251, as the table says
        {22, false, L"\u4e2d", "\xA4\xA4"},                 // Big5
        {99, false, L"\u00e9", "\xE9"},                     // outside the table: ISO-8859-1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(L"D:\\cs.txt", c.data, 2, c.charSet, 3, c.bom), "Wrote to file: D:\\cs.txt");
        EXPECT_EQ(get("cs.txt"), c.bytes) << c.charSet;
    }
}

TEST_F(FileWrite, LineEndings) {
    const wchar_t* data = L"a\rb\nc\r\nd";
    const std::pair<int64_t, std::string> cases[] = {
        {0, "a\rb\nc\r\nd"}, {1, "a\rb\rc\rd"}, {2, "a\nb\nc\nd"}, {3, "a\r\nb\r\nc\r\nd"}, {100, "a\r\nb\r\nc\r\nd"}};
    for (const auto& [type, bytes] : cases) {
        EXPECT_EQ(write(L"D:\\le.txt", data, 2, 0, type), "Wrote to file: D:\\le.txt");
        EXPECT_EQ(get("le.txt"), bytes) << type;
    }
    // UCS-2 line endings are 16-bit units too.
    EXPECT_EQ(write(L"D:\\le.txt", L"a\nb", 2, 1, 3), "Wrote to file: D:\\le.txt");
    EXPECT_EQ(get("le.txt"), std::string("a\0\r\0\n\0b\0", 8));
}

TEST_F(FileWrite, LongTextsWrittenInPiecesKeepEveryLineBreakWhole) {
    // A CR LF around each point where a long text may be cut into pieces, in a host encoding and UTF-8.
    std::wstring text;
    std::string expected;
    for (int i = 0; i < 5; ++i) {
        const size_t run = 506 * 128 - 1 + static_cast<size_t>(i % 3);
        text += std::wstring(run, L'\u00e9') + L"\r\n";
        expected += std::string(run, '\xE9') + "\n";
    }
    text += L"end";
    expected += "end";
    EXPECT_EQ(write(L"D:\\long.txt", text, 2, 16, 2), "Wrote to file: D:\\long.txt");
    EXPECT_EQ(get("long.txt"), expected);
    EXPECT_EQ(write(L"D:\\long.txt", text, 2, 2, 0), "Wrote to file: D:\\long.txt");
    EXPECT_EQ(get("long.txt").size(), text.size() * 2 - 5 * 2 - 3);
}

TEST_F(FileWrite, EmptyDataMakesAnEmptyFileWithoutMark) {
    EXPECT_EQ(write(L"D:\\empty.txt", L"", 0, 2, 3, true), "Wrote to file: D:\\empty.txt");
    EXPECT_TRUE(has("empty.txt"));
    EXPECT_EQ(get("empty.txt"), "");
}

TEST_F(FileWrite, OlderHostsConvertThroughGetBytes) {
    pluginConfigShutdown();
    startHost(56);
    const std::wstring thousand(1000, L'\u00e9');
    EXPECT_EQ(write(L"D:\\old.txt", thousand + L"\u20ac", 2, 16), "Wrote to file: D:\\old.txt");
    EXPECT_EQ(get("old.txt"), std::string(1000, '\xE9') + "\x80");
}

TEST_F(FileWrite, AFailedOverwriteKeepsTheOldFile) {
    put("keep.txt", "old data");
    chmod(onD("keep.txt").c_str(), 0640);
    for (io::FileStreamOperation operation : {io::FileStreamOperation::Open, io::FileStreamOperation::Write,
                                              io::FileStreamOperation::Close, io::FileStreamOperation::RenameOver}) {
        io::failFileStreamOperation(operation, 1, L"disk full");
        const std::string answer = write(L"D:\\keep.txt", std::wstring(40000, L'x'), 2);
        EXPECT_NE(answer.find("disk full"), std::string::npos) << static_cast<int>(operation) << ": " << answer;
        EXPECT_EQ(get("keep.txt"), "old data");
        io::clearFileStreamFailures();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
    EXPECT_EQ(write(L"D:\\keep.txt", L"new", 2), "Wrote to file: D:\\keep.txt");
    struct stat info {};
    ASSERT_EQ(stat(onD("keep.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Another process puts its own file under the name while a write runs (the operation hook plays it,
// once, as the named operation begins); the write then fails. Its file stays whole: a failed write
// removes only the file it made, and a failed append cuts back only the file it wrote.
TEST_F(FileWrite, AFailedWriteLeavesAnotherProcesssFileWhole) {
    using Op = io::FileStreamOperation;
    struct Case {
        const char* name;
        const char* moment;  // when the other file comes; none: nobody else acts
        Op failing;
        int64_t action;
        const char* old;  // the file's content before the write; none: no file
        std::string expected;
    } const cases[] = {
        {"made.txt", "File.Create", Op::Write, 2, nullptr, "their data"},         // between the look and the create
        {"moved.txt", "FileStream.Write", Op::Write, 2, nullptr, "their data"},   // over the file the write made
        {"appended.txt", "FileStream.Write", Op::Write, 4, "old", "their data"},  // over the file appended to
        {"closed.txt", "FileStream.Close", Op::Close, 4, "old", "their data"},    // as the append's close fails
        {"alone.txt", nullptr, Op::Close, 4, "old", "old"},                      // cut back after that close
        {"new.txt", nullptr, Op::Write, 4, nullptr, "<none>"},                   // made by the append, removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old != nullptr) put(c.name, c.old);
        bool acted = false;
        io::setFileOperationHook([&](const std::string& operation) {
            if (acted || c.moment == nullptr || operation != c.moment) return;
            acted = true;
            put("theirs.tmp", "their data");
            std::filesystem::rename(onD("theirs.tmp"), onD(c.name));
        });
        io::failFileStreamOperation(c.failing, 1, L"disk full");
        const std::string answer = write(L"D:\\" + ucstringFromUTF8String(c.name), std::wstring(40000, L'x'), c.action);
        io::setFileOperationHook(nullptr);
        io::clearFileStreamFailures();
        EXPECT_EQ(acted, c.moment != nullptr);
        EXPECT_NE(answer.find("disk full"), std::string::npos) << answer;
        EXPECT_EQ(has(c.name) ? get(c.name) : "<none>", c.expected) << answer;
    }
}

}  // namespace
