/*
 * Tests the string-list load and save functions, first against memory streams and then against
 * real files. An empty returned string means success; any other return is the error text, which
 * the tests compare word for word. The fixture creates a fresh mkdtemp folder and maps drive
 * letter T to it, so a path like T:\list.txt lands in root_; it resets the desktop both before and
 * after each test. The file tests check that a save replaces its target only at the very end. A
 * failure at any stage leaves the old content, the permissions, symbolic links and the user's
 * other files unchanged.
 */
#include "StreamTestSupport.h"

#include "files/StringListFiles.h"
#include "io/Drives.h"
#include "io/FileStream.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(StringListStreams, LoadsWithByteOrderMarksOrTheGivenSet) {
    struct Case {
        std::string bytes;
        bool littleEndian;
        StringCharSet charSet;
        ucstringlist expected;
    };
    // A byte-order mark overrides the endian and character-set arguments, as cases two and three
    // show. Without a mark, the given set and endianness decide. LF, CR and CRLF each end a line,
    // and a blank line in the middle is kept. A final ending adds no empty line, and empty input
    // gives an empty list.
    const Case cases[] = {
        {"\xEF\xBB\xBF" "a\r\nb\xC3\xA9\r\n", false, StringCharSetUTF8, {L"a", L"b\u00E9"}},
        {"\xFF\xFE" + ucs2le(L"x\ny"), false, StringCharSetUTF8, {L"x", L"y"}},
        {"\xFE\xFF" + ucs2be(L"x\ry\r\n"), true, StringCharSetUTF8, {L"x", L"y"}},
        {ucs2le(L"pq\r\n"), true, StringCharSetUCS2, {L"pq"}},
        {"one\n\ntwo", false, StringCharSetUTF8, {L"one", L"", L"two"}},
        {"", false, StringCharSetUTF8, {}},
    };
    for (const Case& c : cases) {
        auto stream = memoryStreamOf(c.bytes);
        // The stale entry proves that loading replaces the list rather than appending to it.
        ucstringlist lines = {L"stale"};
        EXPECT_EQ(stringlistLoadFromStream(&lines, stream.get(), false, c.littleEndian, c.charSet), L"");
        EXPECT_EQ(lines, c.expected);
    }
    auto stream = memoryStreamOf("abc");
    ucstringlist lines;
    // Windows-1252 is refused even for plain ASCII input.
    EXPECT_EQ(stringlistLoadFromStream(&lines, stream.get(), true, false, StringCharSetWindows1252),
              L"Unsupported Character Set.");
    // Only the first two arguments are given here, so the rest take their defaults. A null output
    // or a null input each return their own message.
    EXPECT_EQ(stringlistLoadFromStream(nullptr, stream.get()), L"Output is NULL.");
    EXPECT_EQ(stringlistLoadFromStream(&lines, nullptr), L"Input is NULL.");
}

TEST(StringListStreams, SavesWithoutAFinalEndingAndReadsBack) {
    // The emoji lies outside the BMP, so it needs a surrogate pair in UCS-2 and four bytes in
    // UTF-8. Both encodings must bring it back whole.
    const ucstringlist lines = {L"first", L"s\u00E9cond \U0001F600", L""};
    for (StringCharSet charSet : {StringCharSetUTF8, StringCharSetUCS2}) {
        QorMemoryStream stream(0);
        EXPECT_EQ(stringlistSaveToStream(lines, &stream, StringLineEndingTypeCRLF, charSet, true), L"");
        ucstringlist back;
        EXPECT_EQ(stringlistLoadFromStream(&back, &stream), L"");
        // The empty last line leaves the text ending in its predecessor's ending, read back as no line.
        EXPECT_EQ(back, (ucstringlist{L"first", L"s\u00E9cond \U0001F600"}));
    }
    QorMemoryStream utf8(0);
    stringlistSaveToStream(ucstringlist{L"a", L"b"}, &utf8, StringLineEndingTypeLF, StringCharSetUTF8, true);
    // No ending follows the last line, so "b" closes the content.
    EXPECT_EQ(contentOf(utf8), "\xEF\xBB\xBF" "a\nb");
    QorMemoryStream latin(0);
    stringlistSaveToStream(ucstringlist{L"\u00E9", L"b"}, &latin, StringLineEndingTypeCR, StringCharSetISO_8859_1, true);
    // ISO-8859-1 stores é as one byte and has no mark, so nothing precedes it even though true is
    // passed.
    EXPECT_EQ(contentOf(latin), "\xE9\rb");
    QorMemoryStream narrow(0);
    // The narrow-string overload with default arguments writes plain bytes and no mark.
    stringlistSaveToStream(stringlist{"x", "y"}, &narrow, StringLineEndingTypeCRLF);
    EXPECT_EQ(contentOf(narrow), "x\r\ny");
    EXPECT_EQ(stringlistSaveToStream(ucstringlist{L"a"}, nullptr, StringLineEndingTypeLF), L"Output is NULL.");
    // A base QorStream does not override writeBytes. The mark is the first thing written, so the
    // error names it and then appends the stream's own message.
    QorStream refusing;
    EXPECT_EQ(stringlistSaveToStream(ucstringlist{L"a"}, &refusing, StringLineEndingTypeLF, StringCharSetUTF8, true),
              L"Error Writing out Byte Order Mark: writeBytes() Base Function is not overridden");
}

namespace {

class StringListFilesTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, and root_ keeps the resulting path for the drive
    // mapping and for cleanup.
    void SetUp() override {
        win::resetDesktop();
        char pattern[] = "/tmp/mirvel-lists-XXXXXX";
        root_ = ::mkdtemp(pattern);
        io::mapDrive(io::DriveMapping{L'T', root_, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(root_);
    }
    // Reads in binary mode, so CR bytes are compared unchanged. A missing file yields an empty
    // string.
    std::string get(const std::string& name) const {
        std::ifstream in(root_ + "/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Lists the top-level names in sorted order. Tests use it to prove that a save left no scratch
    // file behind.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::filesystem::perms permsOf(const std::string& name) const {
        // std::filesystem::status follows symbolic links, so a link reports its target's bits.
        return std::filesystem::status(root_ + "/" + name).permissions();
    }

    std::string root_;
};

}  // namespace

TEST_F(StringListFilesTest, SavesAndLoadsFiles) {
    const QorFileRef file(L"T:\\list.txt");
    EXPECT_EQ(stringlistSaveToFile(ucstringlist{L"a", L"\u00E9"}, file, StringLineEndingTypeCRLF, StringCharSetUTF8, true), L"");
    EXPECT_EQ(get("list.txt"), "\xEF\xBB\xBF" "a\r\n\xC3\xA9");
    ucstringlist back;
    EXPECT_EQ(stringlistLoadFromFile(&back, file), L"");
    EXPECT_EQ(back, (ucstringlist{L"a", L"\u00E9"}));
    // The second save replaces the whole content rather than appending. It comes from a narrow
    // list with LF and no mark, so the result is just "z".
    EXPECT_EQ(stringlistSaveToFile(stringlist{"z"}, file, StringLineEndingTypeLF), L"");
    EXPECT_EQ(get("list.txt"), "z");
    EXPECT_EQ(names(), (std::vector<std::string>{"list.txt"}));

    EXPECT_EQ(stringlistLoadFromFile(&back, QorFileRef(L"T:\\none.txt")),
              L"Could not Open File for Reading: T:\\none.txt; File does not exist.");
    std::filesystem::create_directory(root_ + "/folder");
    // Naming a folder as the save target gets its own message rather than an open failure.
    EXPECT_EQ(stringlistSaveToFile(ucstringlist{L"a"}, QorFileRef(L"T:\\folder"), StringLineEndingTypeLF),
              L"Error Saving to T:\\folder; The Path references a Folder instead of a File.");
}

TEST_F(StringListFilesTest, AFailedSaveKeepsTheOldFile) {
    const QorFileRef file(L"T:\\keep.txt");
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"old"}, file, StringLineEndingTypeLF), L"");
    const io::FileStreamOperation operations[] = {io::FileStreamOperation::Open, io::FileStreamOperation::Write,
                                                  io::FileStreamOperation::Sync, io::FileStreamOperation::Close,
                                                  io::FileStreamOperation::RenameOver};
    // Each pass arms one injected failure at a single stage of the save, from opening to the final
    // rename. The pass then checks three things: the error carries the injected text, the old
    // content is intact, and no extra file remains.
    for (io::FileStreamOperation operation : operations) {
        io::failFileStreamOperation(operation, 1, L"disk full");
        const ucstring failure = stringlistSaveToFile(ucstringlist{L"new", L"lines"}, file, StringLineEndingTypeLF);
        EXPECT_NE(failure.find(L"disk full"), ucstring::npos) << static_cast<int>(operation);
        EXPECT_EQ(get("keep.txt"), "old");
        EXPECT_EQ(names(), (std::vector<std::string>{"keep.txt"})) << static_cast<int>(operation);
        // Clears the armed failure, so the next pass sees only its own stage fail.
        io::clearFileStreamFailures();
    }
}

TEST_F(StringListFilesTest, ASaveKeepsPermissionsLinksAndTheUsersOtherFiles) {
    using std::filesystem::perms;
    // The old file's bits stay; a new file is user-only when asked.
    std::ofstream(root_ + "/shared.txt") << "old";
    // Sets the mode to 0640 so the save can be seen to keep it instead of applying a default.
    std::filesystem::permissions(root_ + "/shared.txt", perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"new"}, QorFileRef(L"T:\\shared.txt"), StringLineEndingTypeLF), L"");
    EXPECT_EQ(permsOf("shared.txt"), perms::owner_read | perms::owner_write | perms::group_read);
    // UserOnly applies only because the file is new, and it gives mode 0600.
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"secret"}, QorFileRef(L"T:\\prefs"), StringLineEndingTypeCRLF,
                                   StringCharSetUTF8, true, QorFileReplaceNewFile::UserOnly),
              L"");
    EXPECT_EQ(permsOf("prefs"), perms::owner_read | perms::owner_write);
    // umask can only be read by setting it, so it is set and then restored at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"x"}, QorFileRef(L"T:\\plain"), StringLineEndingTypeLF), L"");
    // A plain new file gets 0644 with the umask bits removed. For example, umask 022 gives 0644
    // and umask 077 gives 0600.
    EXPECT_EQ(static_cast<mode_t>(permsOf("plain")), static_cast<mode_t>(0644 & ~mask));

    // A link stays a link; the file it points to gets the new lines.
    std::filesystem::create_directory(root_ + "/real");
    std::ofstream(root_ + "/real/target.txt") << "old";
    // The link is relative, so it resolves against root_.
    std::filesystem::create_symlink("real/target.txt", root_ + "/link.txt");
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"through"}, QorFileRef(L"T:\\link.txt"), StringLineEndingTypeLF), L"");
    // The save must write through the link and not swap it for a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(root_ + "/link.txt"));
    EXPECT_EQ(get("real/target.txt"), "through");

    // A user's file named like a scratch file of old is neither used nor removed, saved or failed.
    std::ofstream(root_ + "/shared.txt.saving") << "mine";
    ASSERT_EQ(stringlistSaveToFile(ucstringlist{L"again"}, QorFileRef(L"T:\\shared.txt"), StringLineEndingTypeLF), L"");
    io::failFileStreamOperation(io::FileStreamOperation::Write, 1, L"disk full");
    EXPECT_NE(stringlistSaveToFile(ucstringlist{L"lost"}, QorFileRef(L"T:\\shared.txt"), StringLineEndingTypeLF), L"");
    EXPECT_EQ(get("shared.txt.saving"), "mine");
    EXPECT_EQ(get("shared.txt"), "again");
    // The full listing shows that the two saves and the failure created no other file.
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "plain", "prefs", "real", "shared.txt", "shared.txt.saving"}));
}

TEST_F(StringListFilesTest, SavingChecksThePathFirst) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"T:\\no\\such\\x.txt", L"Error Saving to T:\\no\\such\\x.txt; The Path is Invalid."},
        {L"Q:\\x.txt", L"Error Saving to ; The Path is Invalid."},  // no such drive: no path at all
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(stringlistSaveToFile(ucstringlist{L"a"}, QorFileRef(path), StringLineEndingTypeLF), expected);
    // A rejected path must not create anything inside root_.
    EXPECT_EQ(names(), std::vector<std::string>{});
}
