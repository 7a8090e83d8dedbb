// The host bridge's locations of the host application, the plug-in module and the front database.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HostFixture.h"
#include "core/Plugin_Locations.h"
#include "files/Qor_FileRef.h"
#include "io/Drives.h"
#include "win/Desktop.h"

namespace {

// Reads the running executable's path through /proc and answers its folder. A failed read leaves
// an empty path, and so an empty folder.
std::string programFolder() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink does not terminate the buffer, so the end is marked here in the byte that was kept
    // free for it.
    self[length > 0 ? length : 0] = 0;
    return std::filesystem::path(self).parent_path().string();
}

class LocationsTest : public HostFixture {
protected:
    // Undoes the desktop, the drive mappings and the host call pointer that tests change, and
    // deletes the per-process temporary folder.
    void TearDown() override {
        HostFixture::TearDown();
        win::resetDesktop();
        io::resetDrives();
        gFMX_ExternCallPtr = nullptr;
        std::filesystem::remove_all(folder_);
    }
    // The folder name includes the process id, so separate test processes use separate folders.
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("mv-locations-" + std::to_string(getpid()));
};

TEST_F(LocationsTest, HostApplicationIsNamedOnTheDriveThatHoldsIt) {
    QorFileRef ref;
    ASSERT_TRUE(fmAppLocation(&ref));
    // Without a mapped drive, the host application's location is the test executable itself.
    EXPECT_EQ(ref.getLastItem(QorFileRefPathStyleInternal), L"test_core");

    io::DriveMapping drive;
    drive.letter = L'P';
    drive.folder = programFolder();
    ASSERT_TRUE(io::mapDrive(drive));
    ASSERT_TRUE(fmAppLocation(&ref));
    // Once P: maps the executable's folder, the location is given through that drive letter in
    // Windows form.
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"P:\\test_core");
}

TEST_F(LocationsTest, PluginModuleNotLoadedAnswersFalseAndClears) {
    QorFileRef ref(L"C:\\somewhere");
    EXPECT_FALSE(pluginLocation(&ref));
    EXPECT_TRUE(ref.pathList().empty());
    // A null reference is accepted and answers false.
    EXPECT_FALSE(pluginLocation(nullptr));
}

TEST_F(LocationsTest, FrontDatabaseFromTheHostsFilePath) {
    startHostWithCalls(57);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Orders.fmp12") << "db";
    io::DriveMapping drive;
    drive.letter = L'D';
    drive.folder = folder_.string();
    ASSERT_TRUE(io::mapDrive(drive));
    // The host reports the path file:/D:/Orders.fmp12, which resolves through the D: mapping to
    // the file just written.
    ASSERT_TRUE(host::HostModel::instance().openDatabase("Orders", {}, nullptr, "file:/D:/Orders.fmp12"));

    QorFileRef ref;
    ASSERT_TRUE(frontDatabaseLocation(&ref));
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\Orders.fmp12");

    // A database whose folder does not exist has no location.
    ASSERT_TRUE(host::HostModel::instance().openDatabase("Lost", {}, nullptr, "file:/D:/gone/Lost.fmp12"));
    ASSERT_TRUE(host::HostModel::instance().setFront("Lost"));
    // Failure also clears the reference rather than leaving it pointing at the earlier database.
    EXPECT_FALSE(frontDatabaseLocation(&ref));
    EXPECT_TRUE(ref.pathList().empty());

    // Outside a host message there is no current environment.
    gFMX_ExternCallPtr = nullptr;
    EXPECT_FALSE(frontDatabaseLocation(&ref));
}

}  // namespace
