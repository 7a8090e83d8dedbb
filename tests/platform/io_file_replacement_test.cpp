// Writing a file whole beside its place: a private file is owner-only from its first moment, and a
// file put in place only where nothing is never replaces what another writer put there first.
#include "io/Drives.h"
#include "io/FileReplacement.h"
#include "io/FileSystem.h"
#include "io/IoException.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Fixture: each test gets a new folder under /tmp, mapped as drive D, so a path "D:\\name" given
// to the io layer is root/name on disk, and the test can check it directly with std::filesystem.
class IoFileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        // mkdtemp fills in the XXXXXX of the array in place, so after the call pattern holds the
        // made folder's own name; a null result stops SetUp before root is set.
        char pattern[] = "/tmp/mirvel-iorep-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        io::mapDrive(io::DriveMapping{L'D', root.string(), io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        fs::remove_all(root);
    }
    // Setting the mode after writing gives the old file exactly the bits the test asks for,
    // whatever the process umask would have left.
    void write(const std::string& name, const std::string& text, fs::perms perms) {
        std::ofstream(root / name) << text;
        fs::permissions(root / name, perms);
    }
    std::string read(const std::string& name) {
        std::ifstream in(root / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // lstat describes a link itself, not what it leads to; the mask keeps only the permission
    // bits, and 01000 on failure can equal no masked mode, so a missing item fails every mode
    // comparison.
    unsigned modeOf(const fs::path& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 01000;
    }
    // Every item in the folder but the ones named.
    std::vector<fs::path> scratchFiles(const std::string& known) {
        // Only the replacement's own temporary should lie beside the target, so an empty result
        // after a commit or a refusal shows that nothing was left behind.
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(root))
            if (item.path().filename() != known) found.push_back(item.path());
        return found;
    }
    // The stream is taken out of the replacement and owned here; it is written and closed before
    // the caller commits, and the byte count is narrowed to int32.
    static void put(io::FileReplacement& file, const std::string& text) {
        const std::unique_ptr<io::FileStream> stream = file.TakeStream();
        stream->Write(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()));
        stream->Close();
    }
    fs::path root;
};

TEST_F(IoFileReplacementTest, PrivateFileIsOwnerOnlyFromItsFirstMomentWhateverTheOldOneAllowed) {
    // Group and others can read the old file, so a 0600 result shows the new file takes none of
    // its bits.
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    write("prefs", "old", shared);
    {
        // Constructing the replacement already makes the temporary, which is why exactly one
        // scratch item exists and can be checked before put writes anything.
        io::FileReplacement file(L"D:\\prefs", io::NewFileAccess::Private);
        const std::vector<fs::path> scratch = scratchFiles("prefs");
        ASSERT_EQ(scratch.size(), 1u);
        EXPECT_EQ(modeOf(scratch[0]), 0600u) << "the new file, before anything is written to it";
        put(file, "new");
        // Commit puts the temporary over "prefs", so after the scope the target holds "new" with
        // 0600 rather than the old 0644.
        file.Commit();
    }
    EXPECT_EQ(read("prefs"), "new");
    EXPECT_EQ(modeOf(root / "prefs"), 0600u);

    // A file system that will not keep the bits fails the file before it is written.
    io::injectFileFault({"File.SetOwnerOnlyAccess", L"Access is denied.", 1, false});
    // The injected fault fires on the first owner-only step and only once, so the constructor
    // throws; the checks after it show the temporary is gone and the committed file is unchanged.
    EXPECT_THROW(io::FileReplacement(L"D:\\prefs", io::NewFileAccess::Private), io::IOException);
    EXPECT_TRUE(scratchFiles("prefs").empty());
    EXPECT_EQ(read("prefs"), "new");
}

TEST_F(IoFileReplacementTest, CommitIfAbsentPlacesTheFileOnlyWhereNothingIs) {
    {
        io::FileReplacement file(L"D:\\key", io::NewFileAccess::Private);
        put(file, "first");
        // True means the file was placed; the target did not exist before this call.
        EXPECT_TRUE(file.CommitIfAbsent());
    }
    EXPECT_EQ(read("key"), "first");
    EXPECT_TRUE(scratchFiles("key").empty());
    {
        io::FileReplacement file(L"D:\\key", io::NewFileAccess::Private);
        put(file, "second");
        // The second writer finds "key" there and gets false; its temporary is removed, not left
        // beside the target.
        EXPECT_FALSE(file.CommitIfAbsent());
    }
    EXPECT_EQ(read("key"), "first") << "the file put there first stays";
    EXPECT_TRUE(scratchFiles("key").empty());

    // A link is something: it is neither followed nor replaced.
    fs::create_symlink(root / "elsewhere", root / "link");
    {
        io::FileReplacement file(L"D:\\link", io::NewFileAccess::Private);
        put(file, "third");
        // The link leads to a missing "elsewhere", yet it still counts as present: CommitIfAbsent
        // refuses, the link stays, and no file is made at the place it names.
        EXPECT_FALSE(file.CommitIfAbsent());
    }
    EXPECT_TRUE(fs::is_symlink(root / "link"));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

}  // namespace
