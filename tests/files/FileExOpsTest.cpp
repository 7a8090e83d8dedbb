// Copy, move, rename, delete with contents and sizes: never over an existing item, across drives,
// refusing roots, not following links, and what each injected failure leaves behind.
#include "FileDiskFixture.h"

#include "files/Qor_FileRefEx.h"
#include "io/Shares.h"

namespace {

// D:\src holds a.txt ("alpha") and b.txt; D:\dst holds a.txt ("old") and folder box\.
class FileExOpsTest : public FileDiskTest {
protected:
    // Every test starts from the layout in the comment above: src with a.txt and b.txt, dst with
    // a.txt and the folder box.
    void SetUp() override {
        FileDiskTest::SetUp();
        write(onD("src/a.txt"), "alpha");
        write(onD("src/b.txt"), "beta");
        write(onD("dst/a.txt"), "old");
        makeDir(onD("dst/box"));
    }
};

// One copy attempt. An empty error means the copy must succeed, and a non-empty one means it must
// fail with exactly that text.
struct CopyCase {
    const wchar_t* source;
    const wchar_t* sourceName;
    const wchar_t* dest;
    const wchar_t* destName;
    const wchar_t* error;
    const char* created;  // relative to D:, "" when nothing is created
};

// Every row must leave dst\a.txt ("old") and src\b.txt ("beta") untouched, whatever its outcome.
// In the first row, src plus the name a.txt copied into dst with no new name targets dst\a.txt.
// That file exists, so the copy is refused.
TEST_F(FileExOpsTest, CopyFindsItsTargetOrRefusesWithoutTouchingAnything) {
    const CopyCase cases[] = {
        {L"D:\\src", L"a.txt", L"D:\\dst", L"", L"Destination File already exists: a.txt", ""},
        {L"D:\\src", L"b.txt", L"D:\\dst", L"", L"", "dst/b.txt"},
        {L"D:\\src", L"b.txt", L"D:\\dst", L"box", L"", "dst/box/b.txt"},
        {L"D:\\src", L"b.txt", L"D:\\dst", L"renamed.txt", L"", "dst/renamed.txt"},
        {L"D:\\src", L"b.txt", L"D:\\dst", L"a.txt", L"Destination File already exists: a.txt", ""},
        {L"D:\\src\\b.txt", L"", L"D:\\dst\\new.txt", L"", L"", "dst/new.txt"},
        {L"D:\\src\\b.txt", L"", L"D:\\dst\\a.txt", L"", L"Destination File already exists: a.txt", ""},
        {L"D:\\src\\b.txt", L"", L"D:\\dst\\a.txt", L"x", L"Destination Parent Folder is not a Folder (it's a File): a.txt", ""},
        {L"D:\\src\\b.txt", L"", L"D:\\dst\\none", L"x", L"Destination Parent Folder does not exist: none", ""},
        {L"D:\\src\\b.txt", L"", L"D:\\none\\deeper", L"", L"File Destination is invalid: ", ""},
        {L"D:\\src", L"", L"D:\\dst", L"", L"Source File is not a File (it's a Folder): src", ""},
        {L"D:\\src", L"gone", L"D:\\dst", L"", L"Source File does not exist: gone", ""},
        {L"D:\\dst", L"box", L"D:\\src", L"", L"Source File is not a File (it's a Folder): box", ""},
        {L"D:\\src\\a.txt", L"x", L"D:\\dst", L"", L"Source Parent Folder is not a Folder (it's a File): a.txt", ""},
        {L"D:\\nosrc", L"x", L"D:\\dst", L"", L"Source Parent Folder does not exist: nosrc", ""},
        {L"D:\\nosrc", L"", L"D:\\dst", L"", L"Source File does not exist: nosrc", ""},
    };
    // All rows share one fixture, so files made by earlier rows remain. Row two makes dst\b.txt,
    // for instance, and the later copies of b.txt go to other names.
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(narrow(ucstring(c.source) + L" " + c.sourceName + L" -> " + c.dest + L" " + c.destName));
        QorFileRefEx source(c.source);
        const ucstring sourceName = c.sourceName;
        const ucstring destName = c.destName;
        // Empty names are passed as pointers to empty strings, not as null pointers.
        const bool done = source.copyFile(QorFileRef(c.dest), &sourceName, &destName);
        EXPECT_EQ(source.errorString(), c.error);
        EXPECT_EQ(done, *c.error == 0);
        if (*c.created) {
            EXPECT_EQ(read(onD(c.created)), "beta");
        }
        EXPECT_EQ(read(onD("dst/a.txt")), "old");
        EXPECT_EQ(read(onD("src/b.txt")), "beta");
    }
}

// A folder that already has the file's name blocks the copy with its own message, not the "already
// exists" one.
TEST_F(FileExOpsTest, CopyIntoAFolderNameThatIsTakenByAFolder) {
    makeDir(onD("dst/b.txt"));
    QorFileRefEx source(L"D:\\src\\b.txt");
    EXPECT_FALSE(source.copyFile(QorFileRef(L"D:\\dst"), nullptr, nullptr));
    EXPECT_EQ(source.errorString(), L"Destination File Name conflicts with an existing Folder Name: b.txt");
}

// Moving a file into its own folder reports the target as already existing and leaves the file.
// Moving from D: to E: takes the file off D: entirely.
TEST_F(FileExOpsTest, MoveOntoItselfIsRefusedAndAcrossDrivesMovesTheFile) {
    QorFileRefEx self(L"D:\\src\\a.txt");
    EXPECT_FALSE(self.moveFile(QorFileRef(L"D:\\src"), nullptr, nullptr));
    EXPECT_EQ(self.errorString(), L"Destination File already exists: a.txt");
    EXPECT_EQ(read(onD("src/a.txt")), "alpha");

    QorFileRefEx across(L"D:\\src\\a.txt");
    EXPECT_TRUE(across.moveFile(QorFileRef(L"E:\\"), nullptr, nullptr)) << narrow(across.errorString());
    EXPECT_EQ(read(onE("a.txt")), "alpha");
    EXPECT_FALSE(exists(onD("src/a.txt")));
}

// /dev/shm is used as a second file system and the test is skipped where it cannot be made. An
// existing target is refused before anything moves. A successful move leaves the copy on F: and
// removes the source from D:, while the unrelated b.txt on F: stays as it was.
TEST_F(FileExOpsTest, MoveBetweenFileSystemsCopiesThenRemovesTheSource) {
    char pattern[] = "/dev/shm/mirvel-fileops-XXXXXX";
    if (mkdtemp(pattern) == nullptr) GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string other = pattern;
    io::mapDrive(io::DriveMapping{L'F', other, io::DriveType::Fixed, true, L"", L""});
    write(other + "/b.txt", "taken");
    QorFileRefEx taken(L"D:\\src\\b.txt");
    EXPECT_FALSE(taken.moveFile(QorFileRef(L"F:\\"), nullptr, nullptr));
    EXPECT_EQ(taken.errorString(), L"Destination File already exists: b.txt");
    QorFileRefEx source(L"D:\\src\\a.txt");
    EXPECT_TRUE(source.moveFile(QorFileRef(L"F:\\"), nullptr, nullptr)) << narrow(source.errorString());
    EXPECT_EQ(read(other + "/a.txt"), "alpha");
    EXPECT_FALSE(exists(onD("src/a.txt")));
    EXPECT_EQ(read(other + "/b.txt"), "taken");
    std::filesystem::remove_all(other);
}

// All four forms name the same D:\dst\box. The counter gives each copy a new name (copy1.txt,
// copy2.txt, …), so no form fails on an existing target.
TEST_F(FileExOpsTest, CopyAcceptsEveryDestinationPathForm) {
    const wchar_t* forms[] = {L"D:\\dst\\box", L"D:/dst/box", L"/Volumes/D/dst/box", L"file:/D:/dst/box"};
    int copies = 0;
    for (const wchar_t* form : forms) {
        SCOPED_TRACE(narrow(form));
        QorFileRef dest(form);
        const ucstring newName = L"copy" + std::to_wstring(++copies) + L".txt";
        QorFileRefEx source(L"D:\\src\\b.txt");
        EXPECT_TRUE(source.copyFile(dest, nullptr, &newName)) << narrow(source.errorString());
        EXPECT_EQ(read(onD("dst/box/" + narrow(newName))), "beta");
    }
}

// Each injected fault fails one named operation with the given message. The error reports the file
// names followed by "WinError: " and that message, and neither a partial copy nor a moved file is
// left behind.
TEST_F(FileExOpsTest, InjectedCopyAndMoveFailuresNameTheFileAndLeaveTheSource) {
    io::injectFileFault({"File.Copy", L"The device is not ready.", 1, false});
    QorFileRefEx source(L"D:\\src\\b.txt");
    EXPECT_FALSE(source.copyFile(QorFileRef(L"D:\\dst\\fresh.txt"), nullptr, nullptr));
    EXPECT_EQ(source.errorString(), L"Could not copy File: b.txt to: fresh.txt; WinError: The device is not ready.");
    EXPECT_FALSE(exists(onD("dst/fresh.txt")));
    io::injectFileFault({"File.Move", L"Sharing violation.", 1, false});
    EXPECT_FALSE(source.moveFile(QorFileRef(L"D:\\dst\\box"), nullptr, nullptr));
    EXPECT_EQ(source.errorString(), L"Could not move File: b.txt; WinError: Sharing violation.");
    EXPECT_TRUE(exists(onD("src/b.txt")));
    EXPECT_FALSE(exists(onD("dst/box/b.txt")));
}

// A rename never replaces an existing item and refuses an empty name. When a rename succeeds
// without a name argument, the reference follows the file to its new name.
TEST_F(FileExOpsTest, RenameNeverReplacesAndFollowsTheRenamedItem) {
    QorFileRefEx file(L"D:\\src\\a.txt");
    EXPECT_FALSE(file.renameFile(L"b.txt", nullptr));
    EXPECT_EQ(file.errorString(), L"A File with that name already exists: b.txt");
    EXPECT_EQ(read(onD("src/b.txt")), "beta");
    EXPECT_FALSE(file.renameFile(L"", nullptr));
    EXPECT_EQ(file.errorString(), L"You must specify a New Name for the File.");
    EXPECT_TRUE(file.renameFile(L"c.txt", nullptr));
    EXPECT_EQ(file.pathAsString(QorFileRefPathStyleWindows), L"D:\\src\\c.txt");
    EXPECT_EQ(read(onD("src/c.txt")), "alpha");

    QorFileRefEx dst(L"D:\\dst");
    // With a name argument, the rename applies to that child of dst, and the kind must match:
    // renameFile wants a file, renameDir a folder. The reference itself stays on D:\dst.
    EXPECT_FALSE(dst.renameFile(L"x", name(L"box")));
    EXPECT_EQ(dst.errorString(), L"File is not a File (it's a Folder): box");
    EXPECT_FALSE(dst.renameFile(L"box", name(L"a.txt")));
    EXPECT_EQ(dst.errorString(), L"A Folder with that name already exists: box");
    EXPECT_FALSE(dst.renameDir(L"a.txt", name(L"box")));
    EXPECT_EQ(dst.errorString(), L"A File with that name already exists: a.txt");
    EXPECT_FALSE(dst.renameDir(L"y", name(L"a.txt")));
    EXPECT_EQ(dst.errorString(), L"Folder is not a Folder (it's a File): a.txt");
    EXPECT_TRUE(dst.renameDir(L"crate", name(L"box")));
    EXPECT_TRUE(std::filesystem::is_directory(onD("dst/crate")));
    EXPECT_EQ(dst.pathAsString(QorFileRefPathStyleWindows), L"D:\\dst");

    // After the injected failure, the reference stays on D:\dst. The retry at 646 succeeds, so the
    // fault was spent, and the reference then follows the folder to D:\moved.
    io::injectFileFault({"Directory.Move", L"Access is denied.", 1, false});
    EXPECT_FALSE(dst.renameDir(L"moved", nullptr));
    EXPECT_EQ(dst.errorString(), L"Could not rename Folder: dst to: moved; WinError: Access is denied.");
    EXPECT_EQ(dst.pathAsString(QorFileRefPathStyleWindows), L"D:\\dst");
    EXPECT_TRUE(dst.renameDir(L"moved", nullptr));
    EXPECT_EQ(dst.pathAsString(QorFileRefPathStyleWindows), L"D:\\moved");
}

// With true, only files are removed and subfolders remain: a\b stays, but a\b\c.txt goes. With
// false, the whole tree, a itself included, is removed.
TEST_F(FileExOpsTest, RemoveDirAndFilesEmptiesOrRemovesTheTree) {
    write(onD("a/b/c.txt"), "c");
    QorFileRefEx a(L"D:\\a");
    EXPECT_TRUE(a.removeDirAndFiles(nullptr, true));
    EXPECT_TRUE(std::filesystem::is_directory(onD("a/b")));
    EXPECT_FALSE(exists(onD("a/b/c.txt")));
    EXPECT_TRUE(a.removeDirAndFiles(nullptr, false));
    EXPECT_FALSE(exists(onD("a")));

    QorFileRefEx src(L"D:\\src");
    EXPECT_FALSE(src.removeDirAndFiles(name(L"a.txt"), false));
    EXPECT_EQ(src.errorString(), L"Folder does not exist: a.txt");
    QorFileRefEx file(L"D:\\src\\a.txt");
    EXPECT_FALSE(file.removeDirAndFiles(nullptr, false));
    EXPECT_EQ(file.errorString(), L"Folder is not a Folder (it's a File): a.txt");
    QorFileRefEx invalid(L"D:\\no\\where");
    EXPECT_FALSE(invalid.removeDirAndFiles(nullptr, false));
    EXPECT_EQ(invalid.errorString(), L"Path is invalid.");
}

// With 2 as the count here, the first delete (1.txt) succeeds and the second (2.txt) fails. The
// walk stops there, so 3.txt is never reached, and the error wraps the delete's message.
TEST_F(FileExOpsTest, AFailedWalkStopsAndKeepsWhatItHadNotReached) {
    write(onD("t/1.txt"), "");
    write(onD("t/2.txt"), "");
    write(onD("t/3.txt"), "");
    io::injectFileFault({"File.Delete", L"Access is denied.", 2, false});
    QorFileRefEx tree(L"D:\\t");
    EXPECT_FALSE(tree.removeDirAndFiles(nullptr, false));
    EXPECT_EQ(tree.errorString(),
              L"Could not remove file from directory: Could not delete File: 2.txt; WinError: Access is denied.");
    EXPECT_FALSE(exists(onD("t/1.txt")));
    EXPECT_TRUE(exists(onD("t/2.txt")));
    EXPECT_TRUE(exists(onD("t/3.txt")));
}

// Links inside the tree, to a folder and to a file on E:, are removed as links. The walk does not
// follow them, so keep.txt survives.
TEST_F(FileExOpsTest, RecursiveDeleteRemovesLinksNotWhatTheyPointTo) {
    write(onE("outside/keep.txt"), "keep");
    write(onD("t/inner.txt"), "");
    std::filesystem::create_directory_symlink(onE("outside"), onD("t/tothere"));
    std::filesystem::create_symlink(onE("outside/keep.txt"), onD("t/tofile"));
    QorFileRefEx tree(L"D:\\t");
    EXPECT_TRUE(tree.removeDirAndFiles(nullptr, false)) << narrow(tree.errorString());
    EXPECT_FALSE(exists(onD("t")));
    EXPECT_EQ(read(onE("outside/keep.txt")), "keep");
}

// The share is mapped onto E:'s folder. Each of the three root forms is refused before anything is
// removed, which is why src\a.txt is still there afterwards.
TEST_F(FileExOpsTest, VolumeAndShareRootsAreNeverDeletedWithTheirContents) {
    io::mapShare(L"srv", L"pub", eRoot);
    io::connectShare(L"srv", L"pub");
    for (const wchar_t* root : {L"D:\\", L"/Volumes/D/", L"\\\\srv\\pub"}) {
        SCOPED_TRACE(narrow(root));
        QorFileRefEx ref(root);
        EXPECT_FALSE(ref.removeDirAndFiles(nullptr, true));
        EXPECT_EQ(ref.errorString().rfind(L"Will not remove the root of a Volume or Share: ", 0), 0u)
            << narrow(ref.errorString());
    }
    EXPECT_TRUE(exists(onD("src/a.txt")));
    QorFileRefEx below(L"D:\\");
    EXPECT_TRUE(below.removeDirAndFiles(name(L"src"), false));  // a folder below the root is fine
    EXPECT_FALSE(exists(onD("src")));
}

// fileSize returns -1 on every refusal and leaves the reason in errorString. Here that covers a
// folder, a missing name, and a file used as a parent.
TEST_F(FileExOpsTest, FileSizeOfFilesAndRefusals) {
    QorFileRefEx src(L"D:\\src");
    EXPECT_EQ(src.fileSize(name(L"a.txt")), 5);
    EXPECT_EQ(src.fileSize(nullptr), -1);
    EXPECT_EQ(src.errorString(), L"File is not a File (it's a Folder): src");
    EXPECT_EQ(src.fileSize(name(L"none")), -1);
    EXPECT_EQ(src.errorString(), L"File does not exist: none");
    QorFileRefEx file(L"D:\\src\\a.txt");
    EXPECT_EQ(file.fileSize(name(L"x")), -1);
    EXPECT_EQ(file.errorString(), L"Parent Folder is not a Folder (it's a File): a.txt");
    // A sparse file past 4 GiB keeps its full length.
    const std::string big = onD("big.bin");
    // The comma expression first writes an empty file, then hands its path to resize_file. That
    // gives a sparse file of 5 << 30 bytes (5 GiB), whose size must come back in full.
    std::filesystem::resize_file((write(big, ""), big), 5LL << 30);
    EXPECT_EQ(QorFileRefEx(L"D:\\big.bin").fileSize(nullptr), 5LL << 30);
    // An injected failure reading the length turns a file that would otherwise report 5 into -1,
    // with the fault's message in the error.
    io::injectFileFault({"FileInfo.Length", L"Busy.", 1, false});
    EXPECT_EQ(src.fileSize(name(L"a.txt")), -1);
    EXPECT_EQ(src.errorString(), L"Could not get File Info for file: a.txt; WinError: Busy.");
}

}  // namespace
