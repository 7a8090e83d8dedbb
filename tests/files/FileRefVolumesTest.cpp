// The volume list, its cache in the core store, the root volume's name and the system folders.
#include "FileRefFixture.h"

#include "values/QorVariableArray.h"
#include "win/DesktopClock.h"

namespace {

// A stand-in for the core store with the four cache entries; counts locks and unlocks.
struct FakeStore {
    // Named entries reached through getVar; SetUp adds the four the code under test looks up.
    QorVariableArray entries;
    int locks = 0;
    int unlocks = 0;
    // When not empty, lock returns this text as its failure instead of succeeding, and no lock is
    // counted.
    std::wstring lockFailure;
    bool lockingOn = true;
};

// The callbacks below capture nothing and reach the current test's store through this pointer,
// which SetUp sets and TearDown clears.
FakeStore* fake = nullptr;

// Builds the accessors that setQorFileRefStore installs, each forwarding to *fake; the lock's
// numeric argument is ignored.
QorFileRefStore fakeStoreAccess() {
    QorFileRefStore access;
    access.lockingOn = [] { return fake->lockingOn; };
    access.lock = [](std::int32_t) -> ucstring {
        if (!fake->lockFailure.empty()) return fake->lockFailure;
        ++fake->locks;
        return ucstring();
    };
    access.unlock = [] { ++fake->unlocks; };
    // Hands out a pointer into entries; an unknown name returns an error text and leaves outVar
    // alone, which the test that removes VolNamesTimeout relies on.
    access.getVar = [](std::wstring_view name, QorVariable** outVar) -> ucstring {
        QorVariableArray::iterator found;
        if (!fake->entries.mutableVariableWithName(name, found)) return L"Could not find Config Var: " + ucstring(name);
        *outVar = &*found;
        return ucstring();
    };
    return access;
}

class FileRefVolumesTest : public FileRefTest {
protected:
    void SetUp() override {
        FileRefTest::SetUp();
        store_.entries.addStringVariable(L"RootVolName", L"");
        store_.entries.addIntegerVariable(L"RootVolNameTimeout", std::int64_t{0});
        store_.entries.addListVariable(L"VolNames", ucstringlist());
        store_.entries.addIntegerVariable(L"VolNamesTimeout", std::int64_t{0});
        fake = &store_;
        // The clock counts microseconds, so this is 1,700,000,000 seconds, and tests advance it by
        // whole seconds times 1,000,000.
        win::setDesktopClock(std::int64_t{1'700'000'000} * 1'000'000);
    }
    void TearDown() override {
        FileRefTest::TearDown();
        fake = nullptr;
    }

    static std::vector<std::wstring> volumes(std::uint16_t* outCount = nullptr) {
        std::vector<std::wstring> lines;
        const std::uint16_t count = QorFileRef::volumeNames(&lines);
        if (outCount != nullptr) *outCount = count;
        return lines;
    }

    FakeStore store_;
};

TEST_F(FileRefVolumesTest, VolumeListNamesDrivesByLabelWithCsLineCopiedInFront) {
    io::clearDrives();
    mapDrive(L'A', "/floppy/a", L"Floppy", io::DriveType::Removable, false);
    mapDrive(L'B', "/floppy/b", L"", io::DriveType::Removable);
    mapDrive(L'C', "/", L"System");
    mapDrive(L'D', "/srv/d", L"Data");
    mapDrive(L'E', "/srv/e", L"DATA");
    mapDrive(L'F', "/srv/f", L"data");
    mapDrive(L'G', "/media/g", L"Stick", io::DriveType::Removable, false);
    mapDrive(L'H', "/media/h", L"Disc", io::DriveType::CDRom, true);
    mapDrive(L'N', "/net/n", L"", io::DriveType::Network);
    mapDrive(L'R', "/ram", L"", io::DriveType::Ram);
    mapDrive(L'U', "/what", L"Odd", io::DriveType::Unknown);
    io::mapDrive(io::DriveMapping{L'V', "/v", io::DriveType::Fixed, true, L"Hidden", L"Access is denied."});
    std::uint16_t count = 0;
    // Each line is "label=letter", using the letter when the label is empty, and C's line is
    // copied in front; labels equal apart from letter case are numbered " (2)" and " (3)" in drive
    // order. B, G and U are left out, and V, whose volume query fails, is listed by letter. The
    // count of 9 leaves out the copied front line.
    EXPECT_EQ(volumes(&count), (std::vector<std::wstring>{L"System=C", L"A=A", L"System=C", L"Data=D",
                                                          L"DATA (2)=E", L"data (3)=F", L"Disc=H", L"N=N", L"R=R",
                                                          L"V=V"}));
    EXPECT_EQ(count, 9);
    EXPECT_EQ(io::driveQueries(L'A'), 0) << "drive A is listed without a query";
}

TEST_F(FileRefVolumesTest, ADriveWithoutALabelAfterOneLabelledWithItsLetterIsNumbered) {
    io::clearDrives();
    mapDrive(L'C', "/");
    mapDrive(L'D', "/srv/d", L"F");
    mapDrive(L'F', "/srv/f");
    mapDrive(L'G', "/srv/g", L"C");
    // Numbering also counts letters used as names: D is labelled "F", so unlabelled F becomes "F
    // (2)", and G's label "C" follows C's letter line and becomes "C (2)"; hence drive F prints as
    // "/Volumes/F (2)" and "/Volumes/F" resolves to D.
    EXPECT_EQ(volumes(), (std::vector<std::wstring>{L"C=C", L"C=C", L"F=D", L"F (2)=F", L"C (2)=G"}));
    QorFileRef ref(L"F:\\x");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleInternal, true), L"/Volumes/F (2)/x");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"F:\\x");
    EXPECT_EQ(QorFileRef(L"/Volumes/F/x").pathAsString(QorFileRefPathStyleWindows, true), L"D:\\x");
}

TEST_F(FileRefVolumesTest, WithoutDriveCTheFirstLineIsEmpty) {
    io::clearDrives();
    mapDrive(L'D', "/srv/d");
    EXPECT_EQ(volumes(), (std::vector<std::wstring>{L"", L"D=D"}));
    QorFileRef ref(L"D:\\x");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, true), L"/D:/x");
}

TEST_F(FileRefVolumesTest, AVolumeLabelHoldingAnEqualsSignStillFindsItsLetter) {
    mapDrive(L'D', "/srv/d", L"a=b");
    QorFileRef ref(L"/a=b/x");
    // The letter is found for a label holding '=', so the line is not split at its first '='.
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"D:\\x");
}

TEST_F(FileRefVolumesTest, NoDriveListMeansNoVolumes) {
    io::failDriveListing(L"gone");
    std::vector<std::wstring> lines{L"untouched"};
    // A failed drive listing returns 0 and leaves the caller's lines as they were.
    EXPECT_EQ(QorFileRef::volumeNames(&lines), 0);
    EXPECT_EQ(lines, std::vector<std::wstring>{L"untouched"});
}

TEST_F(FileRefVolumesTest, TheListIsCachedFifteenSecondsWhileLockingIsOn) {
    setQorFileRefStore(fakeStoreAccess());
    // The volume list, the parse and pathAsString each lock the store once, yet the drives are
    // listed once; after 14 seconds the cached two-line list is served without D, and at 15
    // seconds it is read again.
    volumes();
    QorFileRef ref(L"C:\\a");
    ref.pathAsString(QorFileRefPathStyleWindows, true);
    EXPECT_EQ(io::driveListings(), 1);
    EXPECT_EQ(store_.locks, 3);
    EXPECT_EQ(store_.unlocks, 3);
    mapDrive(L'D', "/srv/d", L"Data");
    win::advanceDesktopClock(std::int64_t{14} * 1'000'000);
    EXPECT_EQ(volumes().size(), 2u) << "still the cached list";
    win::advanceDesktopClock(std::int64_t{1} * 1'000'000);
    EXPECT_EQ(volumes(), (std::vector<std::wstring>{L"C=C", L"C=C", L"Data=D"}));
    EXPECT_EQ(io::driveListings(), 2);
}

TEST_F(FileRefVolumesTest, WithLockingOffTheDrivesAreReadEveryTime) {
    // Set before the accessors are installed; with it off no lock is taken and each call lists the
    // drives.
    store_.lockingOn = false;
    setQorFileRefStore(fakeStoreAccess());
    volumes();
    volumes();
    EXPECT_EQ(io::driveListings(), 2);
    EXPECT_EQ(store_.locks, 0);
}

TEST_F(FileRefVolumesTest, AStoreThatCannotBeHadFailsTheVolumeListAndTheParse) {
    setQorFileRefStore(fakeStoreAccess());
    // While the lock fails, volumeNames returns 0 and rootVolumeName empty; afterwards a missing
    // timeout entry makes the cache lookup fail, so the parse reports "Could not get Volume
    // Names." Every lock taken is still released.
    store_.lockFailure = L"Timed out trying to get Qor Config Lock.";
    EXPECT_EQ(QorFileRef::volumeNames(nullptr), 0);
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"");
    store_.lockFailure.clear();
    store_.entries.removeVariable(L"VolNamesTimeout");
    QorFileRef ref(L"C:\\a");
    EXPECT_EQ(ref.errorString(), L"Could not get Volume Names.");
    EXPECT_EQ(store_.locks, store_.unlocks) << "the lock is released on every road out";
}

TEST_F(FileRefVolumesTest, RootVolumeNameIsCsLabelOrC) {
    // Before the test labels drive C the name is its letter, with a label it is the label, and
    // with no drive C it is empty.
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"C");
    mapDrive(L'C', "/", L"System");
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"System");
    io::unmapDrive(L'C');
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"");
}

TEST_F(FileRefVolumesTest, RootVolumeNameIsCachedWhileLockingIsOn) {
    setQorFileRefStore(fakeStoreAccess());
    mapDrive(L'C', "/", L"System");
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"System");
    // The relabel is not seen until the clock has moved 15 seconds, and locks and unlocks stay
    // balanced.
    mapDrive(L'C', "/", L"Renamed");
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"System");
    win::advanceDesktopClock(std::int64_t{15} * 1'000'000);
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"Renamed");
    EXPECT_EQ(store_.locks, store_.unlocks);
}

TEST_F(FileRefVolumesTest, SystemFoldersComeFromTheDesktopModel) {
    // Drive H is mapped at the home folder, so folders under it print on H and others fall to C at
    // "/"; Chewable matches Temporary, Preferences matches LocalAppData, and Applications and
    // RecycleBin sit under it.
    mapDrive(L'H', "/home/tester", L"Home");
    io::setSpecialFolder(io::DesktopFolder::Documents, "/home/tester/Documents");
    io::setSpecialFolder(io::DesktopFolder::Temporary, "/var/tmp");
    io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, "/home/tester/.local/share");
    const std::pair<QorFileRefSystemFolder, std::wstring> cases[] = {
        {QorFileRefSystemFolderDesktop, L"H:\\Desktop"},
        {QorFileRefSystemFolderDocuments, L"H:\\Documents"},
        {QorFileRefSystemFolderTemporary, L"C:\\var\\tmp"},
        {QorFileRefSystemFolderChewable, L"C:\\var\\tmp"},
        {QorFileRefSystemFolderPreferences, L"H:\\.local\\share"},
        {QorFileRefSystemFolderLocalAppData, L"H:\\.local\\share"},
        {QorFileRefSystemFolderApplications, L"H:\\.local\\share\\applications"},
        {QorFileRefSystemFolderRecycleBin, L"H:\\.local\\share\\Trash"},
        {QorFileRefSystemFolderSystem, L"C:\\usr\\bin"},
        {QorFileRefSystemFolderSystemDesktop, L"C:\\usr\\share\\desktop-directories"},
    };
    for (const auto& [which, windows] : cases) {
        QorFileRef ref;
        EXPECT_TRUE(ref.setToSystemFolder(which)) << which << narrow(ref.errorString());
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), windows) << which;
    }
    // getUserPath replaces the vector's contents with the home folder's components: "Volumes" and
    // the label of the drive holding it.
    std::vector<std::wstring> home{L"stale"};
    QorFileRef::getUserPath(&home);
    EXPECT_EQ(home, (std::vector<std::wstring>{L"Volumes", L"Home"}));
}

TEST_F(FileRefVolumesTest, SystemFoldersFailOnRequestWithoutTouchingTheReference) {
    io::failSpecialFolder(io::DesktopFolder::Desktop, L"The folder is gone.");
    io::failSpecialFolder(io::DesktopFolder::RecycleBin, L"no bin");
    QorFileRef ref(L"C:\\kept");
    // A failed request returns false with the error text and leaves the reference's path as it
    // was; the RecycleBin failure's own text is not shown.
    EXPECT_FALSE(ref.setToSystemFolder(QorFileRefSystemFolderDesktop));
    EXPECT_EQ(ref.errorString(), L"Error getting System Folder; WinError: The folder is gone.");
    EXPECT_TRUE(ref.defined());
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\kept");
    EXPECT_FALSE(ref.setToSystemFolder(QorFileRefSystemFolderRecycleBin));
    EXPECT_EQ(ref.errorString(), L"Error getting System Folder; WinError: SHGetFolderPath didn't succeed.");
    EXPECT_FALSE(ref.setToSystemFolder(static_cast<QorFileRefSystemFolder>(42)));
    EXPECT_EQ(ref.errorString(), L"No path or file name was specified.");
    std::vector<std::wstring> home{L"stale"};
    // Here getUserPath empties the vector, and it also accepts nullptr.
    QorFileRef::getUserPath(&home);
    EXPECT_TRUE(home.empty());
    QorFileRef::getUserPath(nullptr);
    QorFileRef homeRef(L"~/a");
    EXPECT_EQ(homeRef.pathAsString(QorFileRefPathStyleInternal, true), L"~/a");
}

}  // namespace
