// Existence tests and single-item operations on the disk: the situation table and each message.
#include "FileDiskFixture.h"

#include "files/Qor_FileRefEx.h"
#include "io/IoException.h"
#include "io/NetworkConnections.h"
#include "io/Shares.h"
#include "values/QorDateTime.h"

#include <functional>

namespace {

// One row of the existence table: a reference path, a child name tested beneath it, and for each
// of fileExists and dirExists the expected answer and the errorString left after that call; an
// empty expected error means the call leaves no message.
struct ItemCase {
    const wchar_t* path;   // the reference
    // The loop always passes the child by pointer, so "" is an empty child rather than nullptr;
    // the rows show that an empty child makes the call test the reference itself, as with D:\docs
    // reading as a folder.
    const wchar_t* child;  // "" for none
    bool fileExists;
    const wchar_t* fileError;
    bool dirExists;
    const wchar_t* dirError;
};

// D:\docs holds a.txt and sub\; D:\note.txt is a file.
class FileItemsTest : public FileDiskTest {
protected:
    // The base SetUp runs first so the disk exists before these items are written; sub is left
    // empty so the removal tests can delete it once a.txt is gone.
    void SetUp() override {
        FileDiskTest::SetUp();
        write(onD("docs/a.txt"), "a");
        makeDir(onD("docs/sub"));
        write(onD("note.txt"), "n");
    }
};

// The message names the child when one is given, else the reference's last item, which is empty
// for D:\. A missing parent gives a "Parent Folder" message, but D:\missing\deeper, whose parent's
// parent is missing too, answers false with no message at all.
TEST_F(FileItemsTest, ExistenceTestsAnswerAndExplainEachSituation) {
    const ItemCase cases[] = {
        {L"D:\\docs", L"", false, L"File is not a File (it's a Folder): docs", true, L""},
        {L"D:\\docs", L"a.txt", true, L"", false, L"Folder is not a Folder (it's a File): a.txt"},
        {L"D:\\docs", L"sub", false, L"File is not a File (it's a Folder): sub", true, L""},
        {L"D:\\docs", L"gone", false, L"File does not exist: gone", false, L"Folder does not exist: gone"},
        {L"D:\\note.txt", L"", true, L"", false, L"Folder is not a Folder (it's a File): note.txt"},
        {L"D:\\note.txt", L"x", false, L"Parent Folder is not a Folder (it's a File): note.txt", false,
         L"Parent Folder is not a Folder (it's a File): note.txt"},
        {L"D:\\missing", L"", false, L"File does not exist: missing", false, L"Folder does not exist: missing"},
        {L"D:\\missing", L"x", false, L"Parent Folder does not exist: missing", false,
         L"Parent Folder does not exist: missing"},
        {L"D:\\missing\\deeper", L"", false, L"", false, L""},  // no parent: silent
        {L"D:\\", L"", false, L"File is not a File (it's a Folder): ", true, L""},  // a drive root is a folder
    };
    for (const ItemCase& c : cases) {
        // Each wide character is copied into a char, which is enough for these ASCII rows, so a
        // failure names the row it came from.
        SCOPED_TRACE(std::string(c.path, c.path + wcslen(c.path)) + " / " + std::string(c.child, c.child + wcslen(c.child)));
        QorFileRef ref(c.path);
        const ucstring child = c.child;
        // errorString is read straight after each call because dirExists replaces what fileExists
        // left: for D:\docs with a.txt it goes from "" to the folder message.
        EXPECT_EQ(ref.fileExists(&child), c.fileExists);
        EXPECT_EQ(ref.errorString(), c.fileError);
        EXPECT_EQ(ref.dirExists(&child), c.dirExists);
        EXPECT_EQ(ref.errorString(), c.dirError);
    }
}

// Valid means the item exists or its parent is a folder: docs\new.txt is valid though absent,
// none\new.txt is not, and note.txt\x is not because its parent is a file.
TEST_F(FileItemsTest, IsValidSortsFourSituations) {
    struct {
        const wchar_t* path;
        bool valid, isDir, isFile;
    } cases[] = {
        {L"D:\\docs", true, true, false},
        {L"D:\\note.txt", true, false, true},
        {L"D:\\docs\\new.txt", true, false, false},
        {L"D:\\none\\new.txt", false, false, false},
        {L"D:\\note.txt\\x", false, false, false},
    };
    for (const auto& c : cases) {
        QorFileRef ref(c.path);
        // Both flags start true, so every false in the table proves isValid wrote it.
        bool isDir = true, isFile = true;
        EXPECT_EQ(ref.isValid(&isDir, &isFile, false), c.valid);
        EXPECT_EQ(isDir, c.isDir);
        EXPECT_EQ(isFile, c.isFile);
    }
    // An undefined reference is invalid, and the null flag pointers show the outputs are optional.
    EXPECT_FALSE(QorFileRef().isValid(nullptr, nullptr, false));
}

// The counter is reset after mapping so only connections made by the references count: the first
// test connects (1), the second reuses that connection (still 1), and the unmapped share
// \\srv\other makes its own attempt (2) and is invalid.
TEST_F(FileItemsTest, AShareIsConnectedOnceWhenFirstTested) {
    io::mapShare(L"srv", L"pub", onD("docs"));
    win::resetNetworkConnectionCalls();
    QorFileRef onShare(L"\\\\srv\\pub\\a.txt");
    EXPECT_TRUE(onShare.fileExists(nullptr));
    EXPECT_EQ(win::networkConnectionCalls(), 1);
    EXPECT_TRUE(onShare.fileExists(nullptr));
    EXPECT_EQ(win::networkConnectionCalls(), 1);
    QorFileRef unknown(L"\\\\srv\\other\\a.txt");
    EXPECT_FALSE(unknown.isValid(nullptr, nullptr, false));
    EXPECT_EQ(win::networkConnectionCalls(), 2);
}

// With false an existing file is refused; with true the call succeeds but keeps the old contents
// ("a"). A name held by a folder is refused, new files start empty, and a null child creates the
// reference's own item.
TEST_F(FileItemsTest, CreateFileKeepsAnExistingFileAndRefusesFolders) {
    QorFileRef docs(L"D:\\docs");
    EXPECT_FALSE(docs.createFile(name(L"a.txt"), false));
    EXPECT_EQ(docs.errorString(), L"File already exists: a.txt");
    EXPECT_TRUE(docs.createFile(name(L"a.txt"), true));
    EXPECT_EQ(read(onD("docs/a.txt")), "a");
    EXPECT_FALSE(docs.createFile(name(L"sub"), false));
    EXPECT_EQ(docs.errorString(), L"A Folder with that name already exists: sub");
    EXPECT_TRUE(docs.createFile(name(L"b.txt"), false));
    EXPECT_TRUE(exists(onD("docs/b.txt")));
    EXPECT_EQ(read(onD("docs/b.txt")), "");
    QorFileRef missing(L"D:\\docs\\c.txt");
    EXPECT_TRUE(missing.createFile(nullptr, false));
    EXPECT_TRUE(exists(onD("docs/c.txt")));
}

// Every missing level is made: x, y and z in one call, and p and q before the child r; an existing
// folder, or a name held by a file, is refused.
TEST_F(FileItemsTest, CreateDirMakesTheWholeChain) {
    QorFileRef deep(L"D:\\x\\y\\z");
    EXPECT_TRUE(deep.createDir(nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(onD("x/y/z")));
    QorFileRef parent(L"D:\\p\\q");
    EXPECT_TRUE(parent.createDir(name(L"r")));
    EXPECT_TRUE(std::filesystem::is_directory(onD("p/q/r")));
    QorFileRef docs(L"D:\\docs");
    EXPECT_FALSE(docs.createDir(nullptr));
    EXPECT_EQ(docs.errorString(), L"Folder already exists: docs");
    EXPECT_FALSE(docs.createDir(name(L"a.txt")));
    EXPECT_EQ(docs.errorString(), L"A File with that name already exists: a.txt");
}

// The order matters: docs cannot be removed while sub and a.txt remain, and only the last
// removeDir, after both are gone, succeeds.
TEST_F(FileItemsTest, RemovingChecksKindsAndRefusesAFullFolder) {
    QorFileRef docs(L"D:\\docs");
    EXPECT_FALSE(docs.removeFile(name(L"sub")));
    EXPECT_EQ(docs.errorString(), L"File is not a File (it's a Folder): sub");
    EXPECT_FALSE(docs.removeDir(name(L"a.txt")));
    EXPECT_EQ(docs.errorString(), L"Folder is not a Folder (it's a File): a.txt");
    EXPECT_FALSE(docs.removeDir(nullptr));
    // rfind with position 0 tests that the message starts with this text, so anything the system
    // appends after it does not matter.
    EXPECT_EQ(docs.errorString().rfind(L"Could not delete folder (not empty?): docs; WinError: The directory is not empty.", 0), 0u)
        << narrow(docs.errorString());
    EXPECT_TRUE(docs.removeDir(name(L"sub")));
    EXPECT_FALSE(exists(onD("docs/sub")));
    EXPECT_TRUE(docs.removeFile(name(L"a.txt")));
    EXPECT_FALSE(exists(onD("docs/a.txt")));
    EXPECT_TRUE(docs.removeDir(nullptr));
}

// Both roots are empty, so the refusal cannot come from their contents, and the system text in the
// message shows the refusal came from the disk layer.
TEST_F(FileItemsTest, RootsAndPathsHoldingNulAreNeverRemoved) {
    io::mapShare(L"srv", L"pub", eRoot);
    io::connectShare(L"srv", L"pub");
    for (const wchar_t* root : {L"E:\\", L"\\\\srv\\pub"}) {  // both empty
        QorFileRef ref(root);
        EXPECT_FALSE(ref.removeDir(nullptr)) << narrow(root);
        EXPECT_NE(ref.errorString().find(L"; WinError: Access to the path '"), ucstring::npos) << narrow(ref.errorString());
    }
    EXPECT_TRUE(exists(eRoot));

    // Linux would end the path at the NUL: D:\note.txt and D:\docs would go.
    QorFileRefEx root(L"D:\\");
    // Each name holds a NUL before a suffix; every call must return false and leave note.txt and
    // docs\a.txt in place.
    const ucstring file = ucstring(L"note.txt") + L'\0' + L".bak";
    EXPECT_FALSE(root.removeFile(&file));
    const ucstring folder = ucstring(L"docs") + L'\0' + L"x";
    EXPECT_FALSE(root.removeDir(&folder));
    EXPECT_FALSE(root.removeDirAndFiles(&folder, false));
    EXPECT_TRUE(exists(onD("note.txt")));
    EXPECT_TRUE(exists(onD("docs/a.txt")));
    // refusal runs one operation and returns the IOException message, or "no refusal" when nothing
    // was thrown, so the io layer itself is shown to reject these paths.
    const auto refusal = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const io::IOException& error) {
            return error.Message();
        }
        return std::wstring(L"no refusal");
    };
    EXPECT_EQ(refusal([&] { io::File::Delete(L"D:\\" + file); }), L"Illegal characters in path.");
    EXPECT_EQ(refusal([&] { io::Directory::Delete(L"D:\\" + folder); }), L"Illegal characters in path.");
    EXPECT_TRUE(exists(onD("docs")));
}

// The fault rows read as: with 1 and false only the next call fails, so the second delete
// succeeds; with 2 and true the first create passes and the second and every later one fail, and a
// failed create leaves no file.
TEST_F(FileItemsTest, InjectedFailuresLeaveTheDiskAsItWas) {
    QorFileRef docs(L"D:\\docs");
    io::injectFileFault({"File.Delete", L"Access is denied.", 1, false});
    EXPECT_FALSE(docs.removeFile(name(L"a.txt")));
    EXPECT_EQ(docs.errorString(), L"Could not delete File: a.txt; WinError: Access is denied.");
    EXPECT_TRUE(exists(onD("docs/a.txt")));
    EXPECT_TRUE(docs.removeFile(name(L"a.txt")));  // once only

    io::injectFileFault({"File.Create", L"Disk full.", 2, true});
    EXPECT_TRUE(docs.createFile(name(L"one"), false));
    EXPECT_FALSE(docs.createFile(name(L"two"), false));
    EXPECT_EQ(docs.errorString(), L"Could not create File: two; WinError: Disk full.");
    EXPECT_FALSE(docs.createFile(name(L"three"), false));  // from then on
    EXPECT_FALSE(exists(onD("docs/two")));
    // The sticky create fault is cleared here so it cannot reach the folder cases below.
    io::clearFileFaults();

    io::injectFileFault({"Directory.CreateDirectory", L"", 1, false});
    EXPECT_FALSE(docs.createDir(name(L"new")));
    // A fault with an empty message is reported as "Unknown Exception.".
    EXPECT_EQ(docs.errorString(), L"Could not create Folder: new; WinError: Unknown Exception.");
    io::injectFileFault({"Directory.GetLastWriteTime", L"Busy.", 1, false});
    // The returned date is ignored; only the message is checked.
    docs.modificationDate(name(L"sub"));
    EXPECT_EQ(docs.errorString(), L"Could not get File System Info for directory: sub; WinError: Busy.");
}

// Year at least 2020 is a lower bound for a file written moments ago, so the test does not depend
// on the exact clock.
TEST_F(FileItemsTest, DatesOfItemsAndOfMissingOnes) {
    QorFileRef docs(L"D:\\docs");
    QorDateTimeComponents parts;
    docs.modificationDate(name(L"a.txt")).decodeDateTime(parts);
    EXPECT_GE(parts.year, 2020);
    EXPECT_TRUE(docs.errorString().empty());
    docs.creationDate(name(L"gone")).decodeDateTime(parts);
    EXPECT_EQ(docs.errorString(), L"File or Directory does not exist: gone");
    // A missing item gives a message and a date that decodes to 1970 at hour 0.
    EXPECT_EQ(parts.year, 1970);
    EXPECT_EQ(parts.hour, 0);
    QorFileRef noParent(L"D:\\none\\x");
    // With the parent missing the date is still 1970 but no message is left, as in the existence
    // table.
    noParent.creationDate(nullptr).decodeDateTime(parts);
    EXPECT_EQ(parts.year, 1970);
    EXPECT_TRUE(noParent.errorString().empty());
}

// On success the child is appended, so later calls use the subfolder.
TEST_F(FileItemsTest, SelectDirNameDescendsOnlyIntoAFolder) {
    QorFileRef docs(L"D:\\docs");
    EXPECT_TRUE(docs.selectDirName(name(L"sub")));
    EXPECT_EQ(docs.pathAsString(QorFileRefPathStyleWindows), L"D:\\docs\\sub");
    QorFileRef again(L"D:\\docs");
    EXPECT_FALSE(again.selectDirName(name(L"a.txt")));
    // A file child fails and leaves the reference undefined, yet its component count matches a
    // fresh D:\docs, so nothing was appended.
    EXPECT_FALSE(again.defined());
    EXPECT_EQ(again.pathList().size(), QorFileRef(L"D:\\docs").pathList().size());
}

// A free name comes back unchanged; a taken one gets a counter before the extension, padded to the
// given width (0 gives a1.txt, 3 gives a001.txt). sub1 is taken by a file, so the counter moves on
// to sub2; with a01 to a99 all present, width 2 has no candidate left and the result is empty.
TEST_F(FileItemsTest, UniqueNamesCountUpAndRunOut) {
    QorFileRef docs(L"D:\\docs");
    EXPECT_EQ(docs.findUniqueFileName(L"free.txt", 2), L"free.txt");
    EXPECT_EQ(docs.findUniqueFileName(L"a.txt", 0), L"a1.txt");
    EXPECT_EQ(docs.findUniqueFileName(L"a.txt", 3), L"a001.txt");
    write(onD("docs/sub1"), "");
    EXPECT_EQ(docs.findUniqueFileName(L"sub", 0), L"sub2");
    for (int i = 1; i <= 99; ++i) write(onD("docs/a" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt"), "");
    EXPECT_EQ(docs.findUniqueFileName(L"a.txt", 2), L"");
}

}  // namespace
