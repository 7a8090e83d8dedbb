// Path texts parsed into components and written back in every style.
#include "FileRefFixture.h"

namespace {

// One path form: the input, its expected components, and its renderings in the internal, Windows
// and host styles.
struct PathCase {
    std::wstring input;
    std::vector<std::wstring> components;
    std::wstring internal;
    std::wstring windows;
    std::wstring host;
};

class FileRefParseTest : public FileRefTest {};

// D is mapped with the label Data, so D:, /data and /Volumes/Data all reach the same volume. Paths
// without a drive land on C:, the host form keeps the input's protocol, and "~" stays a component
// internally but expands to the home folder in the Windows and host forms. ".." is kept after "~"
// yet resolved at parse in /a/./b/../c/.
TEST_F(FileRefParseTest, PathFormsParseAndRenderInEveryStyle) {
    mapDrive(L'D', "/srv/data", L"Data");
    const PathCase cases[] = {
        {L"filewin:/C:/Users/x.txt", {L"Volumes", L"C", L"Users", L"x.txt"}, L"/Volumes/C/Users/x.txt",
         L"C:\\Users\\x.txt", L"filewin:/C:/Users/x.txt"},
        {L"/C:/Users/x.txt", {L"Volumes", L"C", L"Users", L"x.txt"}, L"/Volumes/C/Users/x.txt",
         L"C:\\Users\\x.txt", L"/C:/Users/x.txt"},
        {L"C:\\dir\\a.txt", {L"Volumes", L"C", L"dir", L"a.txt"}, L"/Volumes/C/dir/a.txt", L"C:\\dir\\a.txt",
         L"/C:/dir/a.txt"},
        {L"C:/dir/a.txt", {L"Volumes", L"C", L"dir", L"a.txt"}, L"/Volumes/C/dir/a.txt", L"C:\\dir\\a.txt",
         L"/C:/dir/a.txt"},
        {L"d:\\x", {L"Volumes", L"Data", L"x"}, L"/Volumes/Data/x", L"D:\\x", L"/D:/x"},
        {L"/data/x", {L"Volumes", L"data", L"x"}, L"/Volumes/data/x", L"D:\\x", L"/D:/x"},
        {L"/Volumes/Data/x", {L"Volumes", L"Data", L"x"}, L"/Volumes/Data/x", L"D:\\x", L"/D:/x"},
        {L"IMAGEMAC:/Data/x.jpg", {L"Volumes", L"Data", L"x.jpg"}, L"/Volumes/Data/x.jpg", L"D:\\x.jpg",
         L"IMAGEMAC:/D:/x.jpg"},
        {L"\\\\srv\\share\\a", {L"Network", L"srv", L"share", L"a"}, L"/Network/srv/share/a",
         L"\\\\srv\\share\\a", L"//srv/share/a"},
        {L"/Network/srv/share/a", {L"Network", L"srv", L"share", L"a"}, L"/Network/srv/share/a",
         L"\\\\srv\\share\\a", L"//srv/share/a"},
        {L"//srv", {L"Network", L"srv"}, L"/Network/srv", L"\\\\srv", L"//srv"},
        {L"file://srv/share/a", {L"Network", L"srv", L"share", L"a"}, L"/Network/srv/share/a",
         L"\\\\srv\\share\\a", L"file://srv/share/a"},
        {L"/", {L"Volumes", L"C"}, L"/Volumes/C", L"C:\\", L"/C:"},
        {L"/Volumes", {}, L"/", L"C:\\", L"/"},
        {L"./.", {}, L"/", L"C:\\", L"/"},
        {L"/a/b", {L"Volumes", L"C", L"a", L"b"}, L"/Volumes/C/a/b", L"C:\\a\\b", L"/C:/a/b"},
        {L"a/b.txt", {L"Volumes", L"C", L"a", L"b.txt"}, L"/Volumes/C/a/b.txt", L"C:\\a\\b.txt", L"/C:/a/b.txt"},
        {L"Data:folder:file", {L"Volumes", L"Data", L"folder", L"file"}, L"/Volumes/Data/folder/file",
         L"D:\\folder\\file", L"/D:/folder/file"},
        {L"~/Documents/a.txt", {L"~", L"Documents", L"a.txt"}, L"~/Documents/a.txt",
         L"C:\\home\\tester\\Documents\\a.txt", L"/C:/home/tester/Documents/a.txt"},
        {L"~", {L"~"}, L"~", L"C:\\home\\tester", L"/C:/home/tester"},
        {L"~x", {L"Volumes", L"C", L"~x"}, L"/Volumes/C/~x", L"C:\\~x", L"/C:/~x"},
        {L"~/a/../b", {L"~", L"a", L"..", L"b"}, L"~/a/../b", L"C:\\home\\tester\\b", L"/C:/home/tester/b"},
        {L"/a/./b/../c/", {L"Volumes", L"C", L"a", L"c"}, L"/Volumes/C/a/c", L"C:\\a\\c", L"/C:/a/c"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(narrow(c.input));
        QorFileRef ref(c.input);
        ASSERT_TRUE(ref.defined()) << narrow(ref.errorString());
        EXPECT_EQ(ref.errorString(), L"");
        EXPECT_EQ(ref.pathList(), c.components);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleInternal, true), c.internal);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), c.windows);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, true), c.host);
        // The Mac OS X style always renders empty in these cases.
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleMacOSX, true), L"");
        if (c.components.empty()) continue;  // the root's "/" reads back as the first volume
        // Reparsing the internal form must give the same components.
        QorFileRef again(ref.pathAsString(QorFileRefPathStyleInternal, true));
        EXPECT_EQ(again.pathList(), c.components) << "the internal form reads back unchanged";
    }
}

// The protocol is kept as written and written back by the host style; parsing a path without one
// clears it.
TEST_F(FileRefParseTest, TheProtocolKeepsTheInputsLetterCase) {
    QorFileRef ref(L"FileWin:/C:/a.txt");
    EXPECT_EQ(ref.protocol(), L"FileWin");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, true), L"FileWin:/C:/a.txt");
    ref.parsePath(L"C:\\a.txt");
    EXPECT_EQ(ref.protocol(), L"");
}

// Each case starts from a defined reference, showing that a failed parse clears it so its path
// renders empty.
TEST_F(FileRefParseTest, FailuresLeaveTheReferenceUndefinedWithTheirMessage) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L"No path or file name was specified."},
        {L"filemac:", L"No path or file name was specified."},
        {L"//", L"UNC Path does not appear to be complete (missing server name and share name)."},
        {L"\\\\", L"UNC Path does not appear to be complete (missing server name and share name)."},
        {L"Z:\\x", L"Drive is not on the volume list: Z:"},
        {L"/z:/x", L"Drive is not on the volume list: z:"},
        {L"filewin:/Q:/x", L"Drive is not on the volume list: Q:"},
    };
    for (const auto& [input, message] : cases) {
        SCOPED_TRACE(narrow(input));
        QorFileRef ref(L"C:\\before");
        EXPECT_FALSE(ref.parsePath(input));
        EXPECT_FALSE(ref.defined());
        EXPECT_EQ(ref.errorString(), message);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"");
    }
}

// E is mapped but not ready, so E: is off the volume list and the parse fails rather than falling
// back to C:.
TEST_F(FileRefParseTest, APathOnAnUnlistedDriveFailsInsteadOfLandingOnC) {
    mapDrive(L'E', "/media/e", L"Stick", io::DriveType::Removable, false);
    QorFileRef ref;
    EXPECT_FALSE(ref.parsePath(L"E:\\photos"));
    EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: E:");
    EXPECT_TRUE(ref.parsePath(L"/E/photos")) << "a plain folder named E lies on C:";
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\E\\photos");
}

// D carries the label F and K the label G. With a colon, F means drive F; without one, names are
// tried in order and the label F (drive D) wins, and /g reaches K by its label. Characters such as
// ':' in FX: or '/' in a/b show as '-' in the Windows form.
TEST_F(FileRefParseTest, ALetterWithAColonNamesThatDriveAndNoOther) {
    mapDrive(L'D', "/srv/d", L"F");
    mapDrive(L'F', "/srv/f");
    mapDrive(L'K', "/srv/k", L"G");
    const std::pair<std::wstring, std::wstring> found[] = {
        {L"F:\\x", L"F:\\x"},          {L"f:x", L"F:\\x"},       {L"/F:/x", L"F:\\x"},
        {L"filewin:/F:/x", L"F:\\x"},    {L"filewin:F:x", L"F:\\x"}, {L"F:folder:file", L"F:\\folder\\file"},
        {L"F:..\\x", L"F:\\..-x"},      {L"F:", L"F:\\"},
        // names keep their order: a label before a letter
        {L"/F/x", L"D:\\x"},             {L"/Volumes/F/x", L"D:\\x"}, {L"F/x", L"D:\\x"}, {L"/g/x", L"K:\\x"},
        {L"/FX:/x", L"C:\\FX-\\x"},
        // the host's prefix before a Windows path: its backslashes are separators
        {L"/F:\\x", L"F:\\x"}, {L"filewin:/f:\\dir\\x", L"F:\\dir\\x"}, {L"/F:\\..\\a/b", L"F:\\a-b"},
        {L"/F:\\", L"F:\\"},
    };
    for (const auto& [input, windows] : found) {
        SCOPED_TRACE(narrow(input));
        QorFileRef ref;
        ASSERT_TRUE(ref.parsePath(input)) << narrow(ref.errorString());
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), windows);
    }
    // E is not mapped and G is only a label, so G: with a colon is refused; the letter in the
    // message keeps the input's case.
    const std::pair<std::wstring, std::wstring> refused[] = {
        {L"E:Backup", L"E:"}, {L"e:x.txt", L"e:"}, {L"E:.", L"E:"}, {L"G:\\x.txt", L"G:"},
        {L"/G:/x", L"G:"},    {L"G:", L"G:"},      {L"filewin:G:x", L"G:"},
        {L"/G:\\x", L"G:"},  {L"filewin:/G:\\d\\m", L"G:"},
    };
    for (const auto& [input, letter] : refused) {
        SCOPED_TRACE(narrow(input));
        QorFileRef ref;
        EXPECT_FALSE(ref.parsePath(input));
        EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: " + letter);
    }
}

TEST_F(FileRefParseTest, WithoutADriveCPathsThatWouldLandOnItFail) {
    // With no drive C, paths that would default to it fail and name C: in the message.
    io::clearDrives();
    mapDrive(L'D', "/srv/d");
    QorFileRef ref;
    EXPECT_FALSE(ref.parsePath(L"/a/b"));
    EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: C:");
    EXPECT_FALSE(ref.parsePath(L"/"));
    EXPECT_TRUE(ref.parsePath(L"D:\\a"));
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"D:\\a");
}

TEST_F(FileRefParseTest, NoDrivesMeansNoVolumeNames) {
    // When the drive listing fails, even a home path fails with the same message.
    io::failDriveListing(L"no drives");
    QorFileRef ref(L"C:\\a");
    EXPECT_FALSE(ref.defined());
    EXPECT_EQ(ref.errorString(), L"Could not get Volume Names.");
    QorFileRef home(L"~/a");
    EXPECT_EQ(home.errorString(), L"Could not get Volume Names.");
}

TEST_F(FileRefParseTest, DotDotNeverClimbsAboveADriveOrShareRoot) {
    mapDrive(L'D', "/srv/data", L"Data");
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"D:\\..\\x", L"D:\\x"},
        {L"D:\\a\\..\\..\\..\\x", L"D:\\x"},
        {L"/Volumes/Data/../x", L"D:\\x"},
        {L"C:\\..", L"C:\\"},
        {L"\\\\srv\\share\\..\\..\\x", L"\\\\srv\\share\\x"},
        {L"/a/../b", L"C:\\b"},
        {L"/../b", L"C:\\b"},
        {L"~/../../../../..", L"C:\\"},
        {L"~/../other", L"C:\\home\\other"},
    };
    for (const auto& [input, windows] : cases) {
        SCOPED_TRACE(narrow(input));
        QorFileRef ref(input);
        ASSERT_TRUE(ref.defined()) << narrow(ref.errorString());
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), windows);
    }
}

TEST_F(FileRefParseTest, VolumesAreFoundByLabelOrLetterInAnyCase) {
    mapDrive(L'D', "/srv/data", L"Data");
    for (const std::wstring input : {L"/DATA/x", L"/data/x", L"/d/x", L"/D:/x", L"d:/x"}) {
        QorFileRef ref(input);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"D:\\x") << narrow(input);
    }
    // A letter is stored as its volume's name, a name as written.
    QorFileRef byLetter(L"/d/x");
    EXPECT_EQ(byLetter.pathList()[1], L"Data") << "a letter is replaced by the volume name";
    QorFileRef byName(L"/DATA/x");
    EXPECT_EQ(byName.pathList()[1], L"DATA") << "a name stays as written";
}

TEST_F(FileRefParseTest, AVolumeLabelIsMatchedAfterNormalisation) {
    mapDrive(L'D', "/srv/d", L"Caf\u00e9");
    // The decomposed "e" plus combining accent matches the precomposed label.
    QorFileRef ref(L"/Cafe\u0301/menu.txt");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"D:\\menu.txt");
    EXPECT_EQ(ref.pathList()[1], L"Caf\u00e9") << "stored as the volume list names it";
}

// With false the last component is left out; each tuple gives the host, Windows and internal
// forms. An item at a drive root leaves only the root, and //srv keeps //srv in the host form but
// /Network internally.
TEST_F(FileRefParseTest, FolderOfAnItemLeavesOutTheLastComponent) {
    const std::tuple<std::wstring, std::wstring, std::wstring, std::wstring> cases[] = {
        {L"/C:/a.txt", L"/", L"C:\\", L"/Volumes/C"},
        {L"/C:/d/a.txt", L"/C:/d", L"C:\\d", L"/Volumes/C/d"},
        {L"filewin:/C:/d/a.txt", L"filewin:/C:/d", L"C:\\d", L"/Volumes/C/d"},
        {L"~/a.txt", L"/C:/home/tester", L"C:\\home\\tester", L"~"},
        {L"~", L"/C:/home", L"C:\\home", L"~"},
        {L"//srv/share/a", L"//srv/share", L"\\\\srv\\share", L"/Network/srv/share"},
        {L"//srv", L"//srv", L"\\\\srv", L"/Network"},
    };
    for (const auto& [input, host, windows, internal] : cases) {
        SCOPED_TRACE(narrow(input));
        QorFileRef ref(input);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, false), host);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, false), windows);
        EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleInternal, false), internal);
    }
}

// Without locators a relative file: path joins the root of C:. The first locator gives the front
// database file, the second the application file, and the path joins the folder of whichever
// succeeds first; a path without a protocol ignores both.
TEST_F(FileRefParseTest, RelativeHostPathsJoinTheFrontDatabaseFolderElseTheApplicationsElseTheRoot) {
    QorFileRef plain(L"file:notes/a.txt");
    EXPECT_EQ(plain.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\notes\\a.txt");
    // Static because the captureless locator lambdas cannot capture it; clearing it makes the
    // first locator fail.
    static bool frontOpen = true;
    setQorFileRefLocators(
        [](QorFileRef* out) { return frontOpen && out->parsePath(L"C:\\dbs\\Sales.fmp12"); },
        [](QorFileRef* out) { return out->parsePath(L"C:\\Program Files\\Host\\Host.exe"); });
    QorFileRef front(L"file:notes/a.txt");
    EXPECT_EQ(front.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\dbs\\notes\\a.txt");
    EXPECT_EQ(front.pathAsString(QorFileRefPathStyleFileMaker, true), L"file:/C:/dbs/notes/a.txt");
    frontOpen = false;
    QorFileRef app(L"file:a.txt");
    EXPECT_EQ(app.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\Program Files\\Host\\a.txt");
    QorFileRef noProtocol(L"a.txt");
    EXPECT_EQ(noProtocol.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\a.txt");
}

}  // namespace
