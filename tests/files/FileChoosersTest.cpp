// The choosers: the filter list and preselection they are given, scripted choices and cancels, and
// a chooser with no queued action closing as cancelled with the miss reported.
#include "FileDiskFixture.h"

#include "forms/ScriptedUser.h"

#include <list>

namespace {

// Each test gets a D: drive holding pics\photo.jpeg, pics\notes.txt and the folder pics\album. In
// each entry of types, the first field is the filter's label and the second its extensions,
// separated by '/'. The asserts show "JPEG|.jpg/.jpeg|…" becoming "JPEG (*.jpg;*.jpeg) |
// *.jpg;*.jpeg".
class FileChoosersTest : public FileDiskTest {
protected:
    // The base SetUp maps D: onto a fresh folder, so it must run before the files are laid out.
    void SetUp() override {
        FileDiskTest::SetUp();
        write(onD("pics/photo.jpeg"), "");
        write(onD("pics/notes.txt"), "");
        makeDir(onD("pics/album"));
    }
    // Matches a substring of the text of the last modal shown, so each assert checks one "Key:
    // value\n" line wherever it falls in that text.
    static bool shownHas(const std::wstring& text) { return forms::lastShownModalText().find(text) != std::wstring::npos; }
    const std::vector<ucstring> types{L"Text|.txt|TEXT|", L"JPEG|.jpg/.jpeg|JPEG|JPEG"};
};

// The action is queued before the call because the chooser takes its answer from the queue. The
// start file's .jpeg extension picks the JPEG type, index 1, which is why that filter is marked
// "Filter*" and chosenType comes back as 1. The selection starts with a stale entry and ends with
// only the chosen file, so the list is replaced rather than appended to.
TEST_F(FileChoosersTest, OpenChooserOffersAllReadableFilesAndPreselectsTheStartFilesType) {
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\photo.jpeg"}));
    QorFileRef start(L"D:\\pics\\photo.jpeg");
    std::list<QorFileRef> selection{QorFileRef(L"D:\\stale")};
    std::int16_t chosenType = -1;
    const ucstring prompt = L"Pick";
    ASSERT_TRUE(start.showFileDialog(QorFileRefDialogTypeGetFile, &selection, &start, &prompt, &types, &chosenType,
                                     false, false));
    // The combined filter joins every type's extensions in list order: .txt, then .jpg and .jpeg,
    // giving "*.txt;*.jpg;*.jpeg". A "-" entry with an empty pattern follows it before the single
    // types.
    EXPECT_TRUE(shownHas(L"Filter: All Readable Files | *.txt;*.jpg;*.jpeg\n"));
    EXPECT_TRUE(shownHas(L"Filter: - | \n"));
    EXPECT_TRUE(shownHas(L"Filter: Text (*.txt) | *.txt\n"));
    EXPECT_TRUE(shownHas(L"Filter*: JPEG (*.jpg;*.jpeg) | *.jpg;*.jpeg\n"));
    EXPECT_TRUE(shownHas(L"InitialDirectory: D:\\pics\n"));
    EXPECT_TRUE(shownHas(L"FileName: photo.jpeg\n"));
    EXPECT_TRUE(shownHas(L"Title: Pick\n"));
    EXPECT_EQ(chosenType, 1);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front().pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\photo.jpeg");
}

// A queued cancel fails the call with "Dialog Canceled." and leaves the path as it was. It is not
// counted as a miss, unlike the unqueued case below.
TEST_F(FileChoosersTest, CancelAndAMissingActionLeaveTheReferenceAsItWas) {
    QorFileRef ref(L"D:\\pics\\notes.txt");
    forms::queueUserAction(forms::chooseCancelAction());
    EXPECT_FALSE(ref.selectFileNameDialog(QorFileRefDialogTypeGetFile, &types, nullptr, false, nullptr));
    EXPECT_EQ(ref.errorString(), L"Dialog Canceled.");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\notes.txt");
    EXPECT_TRUE(shownHas(L"Title: Select a File...\n"));
    EXPECT_TRUE(forms::userMisses().empty());

    // Nothing is queued here, so the chooser closes as cancelled and records exactly one miss with
    // the message checked below.
    EXPECT_FALSE(ref.selectDirNameDialog(nullptr));
    EXPECT_EQ(ref.errorString(), L"Dialog Canceled.");
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"no user action queued for the chooser: closed as cancelled");

    // An action meant for a menu is not taken by the chooser. The chooser still fails, and the
    // action stays pending.
    forms::queueUserAction(forms::menuOutsideAction());
    EXPECT_FALSE(ref.selectDirNameDialog(nullptr));
    EXPECT_EQ(forms::pendingUserActions().size(), 1u);  // the menu's action stays for the menu
}

// The save chooser proposes the reference's name without its extension ("report"). It offers no
// combined filter and keeps chosenType 0 (Text). The chosen "summary" therefore ends up as
// summary.txt.
TEST_F(FileChoosersTest, SaveChooserProposesTheNameAndAddsTheTypesExtension) {
    QorFileRef target(L"D:\\pics\\report.txt");  // missing, in an existing folder
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\summary"}));
    std::int16_t chosenType = 0;
    ASSERT_TRUE(target.selectFileNameDialog(QorFileRefDialogTypeSaveFile, &types, &chosenType, false, nullptr));
    EXPECT_TRUE(shownHas(L"FileName: report\n"));
    EXPECT_TRUE(shownHas(L"Title: Save As...\n"));
    EXPECT_TRUE(shownHas(L"Filter*: Text (*.txt) | *.txt\n"));
    EXPECT_FALSE(shownHas(L"All Readable Files"));
    EXPECT_EQ(chosenType, 0);
    EXPECT_EQ(target.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\summary.txt");
    EXPECT_TRUE(target.defined());
}

// Two choices are refused here, closing the chooser as cancelled: a file that does not exist, and
// two files when the last argument (multiple selection) is false. The same two files succeed when
// that argument is true. An out-of-range dialog type fails with its own error.
TEST_F(FileChoosersTest, ChoicesTheChooserWouldRefuseCloseItAsCancelled) {
    QorFileRef ref(L"D:\\pics");
    std::list<QorFileRef> selection;
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\none.txt"}));
    EXPECT_FALSE(ref.showFileDialog(QorFileRefDialogTypeGetFile, &selection, &ref, nullptr, nullptr, nullptr, false, false));
    EXPECT_EQ(ref.errorString(), L"Dialog Canceled.");
    // With no types given, the only filter is "All Files" with pattern *.*, and it is preselected.
    EXPECT_TRUE(shownHas(L"Filter*: All Files (*.*) | *.*\n"));
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\notes.txt", L"D:\\pics\\photo.jpeg"}));
    EXPECT_FALSE(ref.showFileDialog(QorFileRefDialogTypeGetFile, &selection, &ref, nullptr, nullptr, nullptr, false, false));
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\notes.txt", L"D:\\pics\\photo.jpeg"}));
    EXPECT_TRUE(ref.showFileDialog(QorFileRefDialogTypeGetFile, &selection, &ref, nullptr, nullptr, nullptr, false, true));
    EXPECT_EQ(selection.size(), 2u);
    // Two misses: one per refused choice above. The accepted two-file choice adds none.
    EXPECT_EQ(forms::userMisses().size(), 2u);
    EXPECT_FALSE(ref.showFileDialog(static_cast<QorFileRefDialogType>(7), &selection, &ref, nullptr, nullptr, nullptr,
                                    false, false));
    EXPECT_EQ(ref.errorString(), L"Unknown Dialog Type.");
}

// The folder chooser opens at the reference's own path, with the prompt as its description.
// Choosing a file instead of a folder fails and leaves the reference on album.
TEST_F(FileChoosersTest, FolderChooserStartsAtTheReferenceAndTakesTheChosenFolder) {
    QorFileRef ref(L"D:\\pics");
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\album"}));
    const ucstring prompt = L"Where?";
    ASSERT_TRUE(ref.selectDirNameDialog(&prompt));
    EXPECT_TRUE(shownHas(L"SelectedPath: D:\\pics\n"));
    EXPECT_TRUE(shownHas(L"Description: Where?\n"));
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\album");
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\notes.txt"}));
    EXPECT_FALSE(ref.selectDirNameDialog(nullptr));
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\album");
}

// B: is mapped onto E:'s folder, so the files made with onE really exist under B:. The choice
// still fails with the volume-list error, and the reference keeps its old path.
TEST_F(FileChoosersTest, AChoiceOnADriveOffTheVolumeListFailsWithThePathError) {
    // B: is never on the volume list, however it is mapped.
    io::mapDrive(io::DriveMapping{L'B', eRoot, io::DriveType::Fixed, true, L"", L""});
    write(onE("x.txt"), "");
    makeDir(onE("folder"));
    QorFileRef ref(L"D:\\pics\\notes.txt");
    forms::queueUserAction(forms::chooseAction({L"B:\\x.txt"}));
    EXPECT_FALSE(ref.selectFileNameDialog(QorFileRefDialogTypeGetFile, nullptr, nullptr, false, nullptr));
    EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: B:");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\notes.txt");

    std::list<QorFileRef> selection;
    forms::queueUserAction(forms::chooseAction({L"D:\\pics\\notes.txt", L"B:\\x.txt"}));
    // One path off the volume list fails the whole multiple choice, and nothing is added to the
    // selection, not even the valid D: file.
    EXPECT_FALSE(ref.showFileDialog(QorFileRefDialogTypeGetFile, &selection, &ref, nullptr, nullptr, nullptr, false, true));
    EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: B:");
    EXPECT_TRUE(selection.empty());

    forms::queueUserAction(forms::chooseAction({L"B:\\folder"}));
    EXPECT_FALSE(ref.selectDirNameDialog(nullptr));
    EXPECT_EQ(ref.errorString(), L"Drive is not on the volume list: B:");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows), L"D:\\pics\\notes.txt");
}

}  // namespace
