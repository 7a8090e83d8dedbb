// Windows built from layouts: frames and sizes, the controls made for each kind, the event rules,
// the control-access operations and the values saved when a window closes, driven by the scripted
// user through the modal loop.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "DialogTestSupport.h"
#include "core/Plugin_MessagePump.h"
#include "forms/Form.h"
#include "forms/FormsObjects.h"
#include "forms/ResourceSet.h"
#include "win/SystemParameters.h"

namespace {

// Each test fills layout, then calls build; events records what the window raises, and window is
// held by pointer so a test can destroy it.
class DynamicWindowTest : public DialogTest {
protected:
    // Builds the window of the layout with the recording handler.
    void build() {
        window = std::make_unique<DynamicWindow>();
        window->setType(DWModalDialog);
        window->setEventsHandler(&events);
        ASSERT_TRUE(window->buildWindow(&layout, 0, 0, 0, 0));
    }
    // Looks the id up among the form's controls; an id without a control gives null.
    forms::Control* control(int id) const { return window->getLayoutObjectByID(window->window(), id); }
    // Dereferences without a check, so the id must exist in the layout.
    DWLayoutObject& object(int id) { return *layout.findLayoutObjectWithID(id); }
    // A row with OK (default, closes) and Cancel (cancel, closes), under the given objects.
    void addButtons(DWLayoutIterator root) {
        DWLayoutIterator row = layout.addHBox(root, 900);
        layout.addButton(row, 901, L"OK")->_setFeatures(ButtonDefault | ButtonCloses);
        layout.addButton(row, 902, L"Cancel")->_setFeatures(ButtonCancel | ButtonCloses);
    }

    DWLayout layout;
    RecordingEvents events;
    std::unique_ptr<DynamicWindow> window;
};

bool dragFullWindows() {
    win::BOOL on = win::FALSE;
    // Reads the system's drag-full-windows setting into on.
    win::SystemParametersInfoW(win::SPI_GETDRAGFULLWINDOWS, 0, &on, 0);
    return on != win::FALSE;
}

TEST_F(DynamicWindowTest, FixedLayoutGivesAFixedFrameOfTheLaidOutSize) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"Hello");
    layout.mutableTitle() = L"Greeting";
    build();
    forms::Form& form = *window->window();
    EXPECT_EQ(form.borderStyle(), forms::FormBorderStyle::FixedDialog);
    EXPECT_EQ(form.ClientSize(), (forms::Size{layout.width(), layout.height()}));
    EXPECT_EQ(form.Text(), L"Greeting");
    EXPECT_FALSE(form.ShowInTaskbar);
    EXPECT_EQ(form.MinimumSize(), (forms::Size{}));
    // buildWindow refuses a window that has already been built.
    EXPECT_EQ(window->buildWindow(&layout), false) << "a second build is refused";
}

TEST_F(DynamicWindowTest, LayoutResizableToTheRightWidensUpTo3000Only) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addEdit(root, 2);
    layout.setResizableRight(true);
    build();
    forms::Form& form = *window->window();
    const forms::Size laidOut = form.Size();
    EXPECT_EQ(form.borderStyle(), forms::FormBorderStyle::Sizable);
    // A window resizable only to the right keeps its laid-out size as minimum and may widen to
    // 3000 at the same height.
    EXPECT_EQ(form.MinimumSize(), laidOut);
    EXPECT_EQ(form.MaximumSize(), (forms::Size{3000, laidOut.Height}));
    // 5000 by 900 is held to 3000 by the laid-out height, and 10 by 10 goes back up to the
    // laid-out size.
    form.userResize({5000, 900});
    EXPECT_EQ(form.Size(), (forms::Size{3000, laidOut.Height}));
    form.userResize({10, 10});
    EXPECT_EQ(form.Size(), laidOut);
}

TEST_F(DynamicWindowTest, LiveResizeSwitchesTheDragSettingForTheWindowsLife) {
    // The setting is switched off first, so its being on afterwards comes from the window.
    win::SystemParametersInfoW(win::SPI_SETDRAGFULLWINDOWS, 0, nullptr, 0);
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addEdit(root, 2);
    layout.setResizableDown(true);
    layout.setLiveResize(true);
    build();
    EXPECT_TRUE(dragFullWindows());
    window->destroyWindow();
    EXPECT_FALSE(dragFullWindows());
    EXPECT_EQ(window->window(), nullptr);
}

TEST_F(DynamicWindowTest, ControlsAreMadeByKind) {
    forms::setResourceImage(L"Plugin_Logo", std::make_shared<forms::Bitmap>(32, 16));
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator tabs = layout.addTabControl(root, 10);
    layout.addButton(layout.addTab(tabs, 11, L"One", true), 12, L"In one");
    layout.addButton(layout.addTab(tabs, 13, L"Two", true), 14, L"In two");
    // A tab value of 2 selects index 1, so tab values count from 1.
    tabs->_setValue(2);
    DWLayoutIterator radios = layout.addRadioGroup(root, 20, L"Pick");
    radios->mutableItems() = {L"a", L"b"};
    radios->_setValue(1);
    DWLayoutIterator combo = layout.addComboBox(root, 30);
    combo->mutableItems() = {L"x", L"y"};
    combo->_setValue(2);
    layout.addPicture(root, 40)->mutableText() = L"Plugin_Logo";
    DWLayoutIterator logo = layout.addPicture(root, 41);
    logo->mutableText() = L"Plugin_Logo";
    logo->addFeature(PictureFromResource);
    DWLayoutIterator hinted = layout.addCheckBox(root, 50, L"Hinted");
    hinted->mutableHint() = L"A tip";
    hinted->setEnabled(false);
    build();

    auto* tabControl = dynamic_cast<forms::TabControl*>(control(10));
    ASSERT_NE(tabControl, nullptr);
    EXPECT_EQ(tabControl->SelectedIndex(), 1);
    EXPECT_EQ(tabControl->page(1)->Text(), L"Two");
    EXPECT_NE(dynamic_cast<forms::Button*>(window->getLayoutObjectByID(tabControl->page(1), 14)), nullptr);

    // Each radio button's id is the group's id plus its position from 1 times 10000, so 10020 and
    // 20020 are the first and second buttons.
    auto* a = dynamic_cast<forms::RadioButton*>(control(20 + 10000));
    auto* b = dynamic_cast<forms::RadioButton*>(control(20 + 20000));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_FALSE(a->Checked());
    // A group value of 1 checks the second button, so radio values count from 0.
    EXPECT_TRUE(b->Checked());
    // The second button sits at 8 across and 48 down, 20 narrower than its group and 20 high.
    EXPECT_EQ(b->Bounds(), (forms::Rectangle{8, 48, control(20)->Bounds().Width - 20, 20}));

    auto* comboBox = dynamic_cast<forms::ComboBox*>(control(30));
    ASSERT_NE(comboBox, nullptr);
    // Two entries have indexes 0 and 1, so the value 2 selects nothing.
    EXPECT_EQ(comboBox->SelectedIndex(), -1) << "a value equal to the number of entries chooses none";
    EXPECT_EQ(comboBox->DropDownStyle, forms::ComboBoxStyle::DropDownList);

    EXPECT_EQ(control(40), nullptr) << "a picture not from the resources makes no control";
    EXPECT_NE(dynamic_cast<forms::PictureBox*>(control(41)), nullptr);
    EXPECT_EQ(control(50)->toolTipText(), L"A tip");
    EXPECT_FALSE(control(50)->Enabled());
    // The control takes the bounds the layout computed for its object.
    EXPECT_EQ(control(50)->Bounds(), (forms::Rectangle{object(50).left(), object(50).top(), object(50).width(),
                                                       object(50).height()}));
}

TEST_F(DynamicWindowTest, TabControlShowsTheFirstPageForAValueOutOfRange) {
    // With two tabs the values run 1 to 2; both 0 and 3 lie outside and select the first page.
    for (int value : {0, 3}) {
        DWLayout tabLayout;
        DWLayoutIterator root = tabLayout.setupLayout(1, true);
        DWLayoutIterator tabs = tabLayout.addTabControl(root, 10);
        tabLayout.addTab(tabs, 11, L"One", true);
        tabLayout.addTab(tabs, 12, L"Two", true);
        tabs->_setValue(value);
        DynamicWindow tabWindow;
        tabWindow.setType(DWModalDialog);
        ASSERT_TRUE(tabWindow.buildWindow(&tabLayout));
        auto* tabControl = dynamic_cast<forms::TabControl*>(tabWindow.getLayoutObjectByID(tabWindow.window(), 10));
        EXPECT_EQ(tabControl->SelectedIndex(), 0) << "value " << value;
    }
}

TEST_F(DynamicWindowTest, AnchorsFollowTheExpandAndMoveFlags) {
    struct Case {
        bool expandRight, moveRight, expandDown, moveDown;
        int anchor;
    };
    // Moving toward an edge anchors the control to that edge; the opposite edge stays anchored
    // only when the control also expands that way, so moveRight alone drops Left and moveDown
    // alone drops Top.
    const Case cases[] = {
        {false, false, false, false, forms::AnchorTop | forms::AnchorLeft},
        {true, true, false, false, forms::AnchorTop | forms::AnchorLeft | forms::AnchorRight},
        {false, true, false, false, forms::AnchorTop | forms::AnchorRight},
        {false, false, true, true, forms::AnchorTop | forms::AnchorLeft | forms::AnchorBottom},
        {false, false, false, true, forms::AnchorLeft | forms::AnchorBottom},
        {false, true, false, true, forms::AnchorRight | forms::AnchorBottom},
    };
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"B");
    build();
    for (const Case& c : cases) {
        object(2).setExpandableRight(c.expandRight);
        object(2).setMoveableRight(c.moveRight);
        object(2).setExpandableDown(c.expandDown);
        object(2).setMoveableDown(c.moveDown);
        // setAnchors is called again after each flag change, since the anchors are set from the
        // flags when it runs.
        window->setAnchors(window->window());
        EXPECT_EQ(control(2)->Anchor(), c.anchor) << c.expandRight << c.moveRight << c.expandDown << c.moveDown;
    }
}

// The window is widened: the expandable edit stretches and the button after it moves, by anchors.
TEST_F(DynamicWindowTest, ResizingMovesControlsByTheirAnchors) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addEdit(root, 2);
    layout.addButton(root, 3, L"Go");
    layout.setResizableRight(true);
    build();
    const forms::Rectangle edit = control(2)->Bounds(), button = control(3)->Bounds();
    forms::Form& form = *window->window();
    // Widening by 40 widens the edit by 40 and moves the button after it 40 to the right.
    form.userResize({form.Size().Width + 40, form.Size().Height});
    EXPECT_EQ(control(2)->Bounds().Width, edit.Width + 40);
    EXPECT_EQ(control(3)->Bounds().X, button.X + 40);
}

// Buttons: ButtonCloses sets whether the click closes; the handler has the last word.
TEST_F(DynamicWindowTest, ButtonClosingRules) {
    struct Case {
        bool closes;
        std::optional<bool> handlerSays;
        bool closed;
    };
    // The handler's answer overrides ButtonCloses only when it gives one; without one the feature
    // decides.
    const Case cases[] = {{true, std::nullopt, true}, {true, false, false}, {false, std::nullopt, false}, {false, true, true}};
    for (const Case& c : cases) {
        win::resetDesktop();
        DWLayout buttons;
        DWLayoutIterator root = buttons.setupLayout(1, true);
        buttons.addButton(root, 2, L"Act")->_setFeatures(c.closes ? ButtonCloses : 0);
        buttons.addButton(root, 3, L"Done")->_setFeatures(ButtonCloses);
        RecordingEvents heard;
        heard.onButton = [&](int32_t id, bool* closeWindow) {
            if (id == 2 && c.handlerSays) *closeWindow = *c.handlerSays;
        };
        DynamicWindow dialog;
        dialog.setType(DWModalDialog);
        dialog.setEventsHandler(&heard);
        ASSERT_TRUE(dialog.buildWindow(&buttons));
        click(2);
        click(3);
        dialog.dwShow();
        const std::vector<std::wstring> expected =
            c.closed ? std::vector<std::wstring>{L"show", L"button 2"}
                     : std::vector<std::wstring>{L"show", L"button 2", L"button 3"};
        EXPECT_EQ(heard.heard, expected) << c.closes;
        // When button 2 closes the dialog, the queued click on 3 is never taken and stays pending.
        EXPECT_EQ(forms::pendingUserActions().size(), c.closed ? 1u : 0u);
        EXPECT_FALSE(dialog.isOpen());
    }
}

// Escape presses the cancel button; one that does not close leaves the dialog open, although the
// platform would close a dialog by its cancel button.
TEST_F(DynamicWindowTest, EscapeOnACancelButtonThatDoesNotCloseLeavesTheDialogOpen) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"Stop")->_setFeatures(ButtonCancel);
    layout.addButton(root, 3, L"Done")->_setFeatures(ButtonCloses);
    build();
    key(L"escape");
    click(3);
    window->dwShow();
    EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"show", L"button 2", L"button 3"}));
    EXPECT_TRUE(forms::userMisses().empty());
}

TEST_F(DynamicWindowTest, CloseBoxAsksTheHandlerAndCodeClosingDoesNot) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"Shut");
    build();
    int asked = 0;
    // The first close-box click is refused (asked becomes 1) and the second allowed (asked becomes
    // 2).
    events.onCloseBox = [&](bool* allow) { *allow = ++asked > 1; };
    // Closing from code inside the button handler does not ask the close-box handler.
    events.onButton = [&](int32_t, bool*) { window->dwClose(); };
    closeBox();
    closeBox();
    window->dwShow();
    EXPECT_EQ(asked, 2) << "refused once, then allowed";
    EXPECT_FALSE(window->isOpen());

    asked = 0;
    click(2);
    window->dwShow();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window->closingWindow());
}

TEST_F(DynamicWindowTest, NoQueuedActionClosesTheDialogAsCancelledAndReportsTheMiss) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"OK")->_setFeatures(ButtonCloses);
    build();
    // An action meant for a menu cannot be taken by the dialog, which closes as cancelled and
    // leaves the action queued.
    forms::queueUserAction(forms::menuOutsideAction());
    window->dwShow();
    EXPECT_FALSE(window->isOpen());
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"the next user action (menu-outside) is not for a dialog: closed as cancelled");
    EXPECT_EQ(forms::pendingUserActions().size(), 1u) << "the menu's action stays for the menu";
}

// Host code queued for a dialog runs inside its wait, the dialog staying open and taking the next
// action afterwards; with nothing to run it, the dialog closes as cancelled and says why.
TEST_F(DynamicWindowTest, HostCodeRunsInsideTheDialogsWait) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"OK")->_setFeatures(ButtonCloses);
    build();
    std::vector<std::wstring> ran;
    forms::setMenuHostCodeRunner([&](const std::wstring& code, int origin) {
        ran.push_back(code + L" " + std::to_wstring(origin) + (window->isOpen() ? L" open" : L" closed"));
    });
    forms::queueUserAction(forms::dialogRunAction(L"first", 7));
    // Without an origin the run action reports origin 0.
    forms::queueUserAction(forms::dialogRunAction(L"second"));
    click(2);
    window->dwShow();
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"first 7 open", L"second 0 open"}));
    EXPECT_TRUE(forms::userMisses().empty());
    EXPECT_TRUE(forms::pendingUserActions().empty());

    forms::setMenuHostCodeRunner(nullptr);
    forms::queueUserAction(forms::dialogRunAction(L"third"));
    click(2);
    window->dwShow();
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"dialog run third: nothing runs host code; dialog closed as cancelled");
    EXPECT_EQ(forms::pendingUserActions().size(), 1u) << "the click stays queued";
}

// Leaving an edit raises editChange only when its text changed; a multi-line edit compares its
// lines joined with CR LF; a text set in code counts as unchanged.
TEST_F(DynamicWindowTest, EditChangeOnlyForAChangedText) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addEdit(root, 2)->mutableText() = L"same";
    layout.addMultiLineEdit(root, 3)->mutableItems() = {L"one", L"two"};
    layout.addEdit(root, 4);
    layout.addButton(root, 5, L"Go");
    build();
    events.onShow = [&] { window->updateEditText(4, L"set in code"); };
    // Typing the same text changes nothing, so leaving edit 2 raises no event; edit 4's text was
    // set in code on show and raises none either.
    type(2, L"same");
    click(3);
    click(4);
    click(5);
    // The new line splits the multi-line edit into the entries "one" and "three"; leaving it for
    // button 5 raises "edit 3" first.
    type(3, L"one\nthree");
    click(5);
    type(2, L"other");
    click(3);
    closeBox();
    window->dwShow();
    EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"show", L"button 5", L"edit 3", L"button 5", L"edit 2",
                                                       L"close box"}));
    EXPECT_EQ(object(2).text(), L"other");
    EXPECT_EQ(object(3).items(), (ucstringlist{L"one", L"three"}));
    EXPECT_EQ(object(4).text(), L"set in code");
}

TEST_F(DynamicWindowTest, KeyPressHandlerSwallowsCharacters) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addEdit(root, 2);
    build();
    // Digits are refused, so "a1b2" leaves "ab".
    events.onKey = [](int32_t, char16_t key, bool* allow) { *allow = key < u'0' || key > u'9'; };
    type(2, L"a1b2");
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).text(), L"ab");
}

// Typing into an editable combo box matches its entries ignoring ASCII case; the saved value
// follows the text (the control's own choice would be none).
TEST_F(DynamicWindowTest, EditableComboBoxValueFollowsItsText) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator combo = layout.addComboBox(root, 2);
    combo->addFeature(ComboBoxEditable);
    combo->mutableItems() = {L"AB", L"xy"};
    build();
    // "ab" matches "AB" at index 0, so the value is 0 while the text stays as typed.
    type(2, L"ab");
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).value(), 0);
    EXPECT_EQ(object(2).text(), L"ab");
    EXPECT_EQ(events.heard.back(), L"close box");
    EXPECT_EQ(std::count(events.heard.begin(), events.heard.end(), L"combo 2"), 1);
}

TEST_F(DynamicWindowTest, ChosenComboEntrySetsValueAndText) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator combo = layout.addComboBox(root, 2);
    // With the features cleared the combo box is not editable and its text comes from the chosen
    // entry.
    combo->clearFeatures();
    combo->mutableItems() = {L"red", L"green"};
    build();
    select(2, L"1");
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).value(), 1);
    EXPECT_EQ(object(2).text(), L"green");
}

// Sorted boxes show their entries in another order than they were given; the layout object's
// entries follow the control's order, so an index names the same entry in both.
TEST_F(DynamicWindowTest, SortedBoxesKeepIndexesConsistent) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator combo = layout.addComboBox(root, 2);
    combo->addFeature(ComboBoxSorted);
    combo->mutableItems() = {L"pear", L"Apple", L"fig"};
    // Value 0 chooses "pear"; after sorting, "pear" stands at index 2 and the value follows it.
    combo->_setValue(0);
    DWLayoutIterator list = layout.addListBox(root, 3);
    list->addFeature(ListBoxSorted);
    list->mutableItems() = {L"b", L"c"};
    build();
    EXPECT_EQ(object(2).items(), (ucstringlist{L"Apple", L"fig", L"pear"}));
    EXPECT_EQ(object(2).itemAtIndex(object(2).value()), L"pear") << "the chosen entry stays chosen";
    // "a" sorts ahead of b and c, so the call answers its index 0.
    EXPECT_EQ(window->addListBoxItem(3, L"a"), 0);
    window->addComboBoxItems(2, {L"date"});
    // After "date" is added the entries are Apple, date, fig, pear, so index 2 selects "fig".
    select(2, L"2");
    select(3, L"2");
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).items(), (ucstringlist{L"Apple", L"date", L"fig", L"pear"}));
    EXPECT_EQ(object(2).text(), L"fig");
    EXPECT_EQ(object(2).value(), 2);
    EXPECT_EQ(object(3).items(), (ucstringlist{L"a", L"b", L"c"}));
    EXPECT_EQ(object(3).value(), 2);
}

// A multi-select list box of eight entries, "item 0" to "item 7", built before each test.
class ListBoxAccessTest : public DynamicWindowTest {
protected:
    void SetUp() override {
        DynamicWindowTest::SetUp();
        DWLayoutIterator root = layout.setupLayout(1, true);
        DWLayoutIterator list = layout.addListBox(root, 2);
        list->_setFeatures(ListBoxMultiSelect);
        for (int i = 0; i < 8; ++i) list->addItem(L"item " + std::to_wstring(i));
        build();
    }
    forms::ListBox& list() { return *dynamic_cast<forms::ListBox*>(control(2)); }
};

TEST_F(ListBoxAccessTest, SelectionWalk) {
    EXPECT_EQ(window->getListBoxSelection(2, -1), -1);
    list().selectEntries({1, 4, 7});
    // -1 starts the walk; each answer is the selected index after the one passed, and a value that
    // is not itself selected, such as 3, gives -1.
    const std::pair<int, int> steps[] = {{-1, 1}, {1, 4}, {4, 7}, {7, -1}, {3, -1}};
    for (const auto& [last, next] : steps) EXPECT_EQ(window->getListBoxSelection(2, last), next) << last;
    EXPECT_EQ(window->getListBoxItemCount(2, true), 3);
    EXPECT_EQ(window->getListBoxItemCount(2, false), 8);
    ucstring text = L"stale";
    window->copyListBoxSelectedItemText(2, text);
    EXPECT_EQ(text, L"item 1");
    // Index 8 is past the eighth entry, so the text is emptied.
    window->copyListBoxItemText(2, 8, text);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(window->getListBoxSelection(99, -1), -1) << "no such object";
}

TEST_F(ListBoxAccessTest, RemovingAllSelectedGoesFromTheLast) {
    list().selectEntries({2, 5});
    // Removing from the last selected entry first keeps the lower selected index valid: 5 goes,
    // then 2.
    window->removeListBoxSelectedItem(2, true);
    EXPECT_EQ(object(2).items(), (ucstringlist{L"item 0", L"item 1", L"item 3", L"item 4", L"item 6", L"item 7"}));
    EXPECT_EQ(list().all(), object(2).items());
    list().selectEntries({1, 3});
    // With false only the first selected entry, index 1 ("item 1"), goes, leaving "item 3" at
    // index 1.
    window->removeListBoxSelectedItem(2, false);
    EXPECT_EQ(object(2).itemCount(), 5);
    EXPECT_EQ(object(2).itemAtIndex(1), L"item 3");
}

TEST_F(ListBoxAccessTest, UpdatesChangeTheModelAndTheControlWithoutEvents) {
    list().selectEntries({3});
    events.heard.clear();
    window->updateListBoxSelectedItemText(2, L"third");
    window->updateListBoxItemText(2, 0, L"first");
    window->updateListBoxItemText(2, 40, L"nowhere");
    EXPECT_EQ(object(2).itemAtIndex(3), L"third");
    EXPECT_EQ(list()[0], L"first");
    // 99 is held to the last index, 7, of the eight entries.
    window->updateLayoutObjectValue(2, 99);
    EXPECT_EQ(object(2).value(), 7);
    EXPECT_EQ(list().SelectedIndex(), 7);
    EXPECT_TRUE(events.heard.empty()) << "changes made in code raise no event";
}

TEST_F(DynamicWindowTest, ListBoxEventsCarryTheSelection) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addListBox(root, 2)->mutableItems() = {L"a", L"b", L"c"};
    build();
    select(2, L"1");
    // The double click at index 2 first selects it, so "list 2 2 any" comes before "double 2 2".
    forms::queueUserAction(forms::dialogAction(forms::UserActionKind::DialogDoubleClick, L"2", {}, 2));
    // Selecting nothing reports -1 without " any".
    select(2, L"-1");
    closeBox();
    window->dwShow();
    EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"show", L"list 2 1 any", L"list 2 2 any", L"double 2 2",
                                                       L"list 2 -1", L"close box"}));
    EXPECT_EQ(object(2).value(), -1);
}

// A check box toggled twice ends as it started, the handler having heard both changes.
TEST_F(DynamicWindowTest, CheckBoxToggledTwice) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addCheckBox(root, 2, L"Keep")->_setValue(1);
    build();
    // Both the click and the check action toggle the box: 1, then 0, then 1.
    click(2);
    check(2);
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).value(), 1);
    EXPECT_EQ(std::count(events.heard.begin(), events.heard.end(), L"check 2"), 2);
}

TEST_F(DynamicWindowTest, RadioGroupValueFollowsTheClickedButton) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator group = layout.addRadioGroup(root, 2, L"Size");
    group->mutableItems() = {L"S", L"M", L"L"};
    group->_setValue(0);
    build();
    // 30002 is the third button, so the click makes the value 2 before the select makes it 1.
    click(2 + 30000);
    select(2, L"1");
    closeBox();
    window->dwShow();
    EXPECT_EQ(object(2).value(), 1);
    EXPECT_EQ(std::count(events.heard.begin(), events.heard.end(), L"radio 2"), 2);
}

TEST_F(DynamicWindowTest, ValueUpdatesAreHeldWithinTheirKindsRange) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator tabs = layout.addTabControl(root, 10);
    layout.addTab(tabs, 11, L"One", true);
    layout.addTab(tabs, 12, L"Two", true);
    layout.addCheckBox(root, 20, L"C");
    layout.addRadioGroup(root, 30, L"R")->mutableItems() = {L"a", L"b"};
    build();
    const struct {
        int id, value, stored;
    } cases[] = {{10, 0, 1}, {10, 5, 2}, {20, 7, 1}, {20, -3, 0}, {30, 9, 1}, {30, -1, 0}};
    for (const auto& c : cases) {
        window->updateLayoutObjectValue(c.id, c.value);
        EXPECT_EQ(object(c.id).value(), c.stored) << c.id << " " << c.value;
        EXPECT_EQ(window->getLayoutObjectValue(c.id), c.stored) << c.id << " " << c.value;
    }
    // The tab's last stored value 2 selects index 1, and the radio value 0 checks button 10030.
    EXPECT_EQ(dynamic_cast<forms::TabControl*>(control(10))->SelectedIndex(), 1);
    EXPECT_TRUE(dynamic_cast<forms::RadioButton*>(control(30 + 10000))->Checked());
}

TEST_F(DynamicWindowTest, EnableAndTextUpdatesReachTheControl) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"Old");
    layout.addButton(root, 3, L"Push");
    build();
    window->disableLayoutObject(3);
    window->updateLabelText(2, L"New");
    window->updateButtonLabel(3, L"Pull");
    EXPECT_FALSE(control(3)->Enabled());
    EXPECT_FALSE(object(3).enabled());
    EXPECT_EQ(control(2)->Text(), L"New");
    EXPECT_EQ(control(3)->Text(), L"Pull");
    // A click on a disabled button cannot be taken, so the dialog closes as cancelled and reports
    // the miss.
    click(3);
    window->dwShow();
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"dialog click 3: the control is disabled or hidden; dialog closed as cancelled");
}

TEST_F(DynamicWindowTest, FailedTypingIntoAPasswordFieldIsReportedMasked) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addEdit(root, 2)->_setFeatures(EditPassword | EditReadOnly);
    layout.addEdit(root, 3)->_setFeatures(EditReadOnly);
    build();
    // A password field's text is reported as one asterisk for each of its seven characters.
    for (const auto& [id, reported] : {std::pair{2, L"dialog type 2 *******: the text box is read-only"},
                                       std::pair{3, L"dialog type 3 hunter2: the text box is read-only"}}) {
        // The scripted user is reset between cases, so each case finds exactly its own miss.
        forms::resetScriptedUser();
        type(id, L"hunter2");
        window->dwShow();
        ASSERT_EQ(forms::userMisses().size(), 1u);
        EXPECT_EQ(forms::userMisses()[0], std::wstring(reported) + L"; dialog closed as cancelled");
    }
}

// From another thread, a label's text is stored at once and shown when the window's thread pumps.
TEST_F(DynamicWindowTest, LabelUpdateFromAnotherThreadWaitsForTheWindowsThread) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"Waiting");
    build();
    // The layout object takes the text at once, but the control changes only when the window's
    // thread processes its messages.
    std::thread([&] { window->updateLabelText(2, L"Done"); }).join();
    EXPECT_EQ(object(2).text(), L"Done");
    EXPECT_EQ(control(2)->Text(), L"Waiting");
    winProcessMessages();
    EXPECT_EQ(control(2)->Text(), L"Done");
}

TEST_F(DynamicWindowTest, BoundsInTheWindowAndOnTheScreen) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator group = layout.addVBox(root, 2);
    group->addFeature(BoxBorder);
    group->mutableText() = L"Frame";
    layout.addButton(group, 3, L"In");
    build();
    int32_t left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(window->getLayoutObjectBounds(3, left, top, width, height, false));
    // Inside the window a control's position adds its group's offset to its own.
    EXPECT_EQ(left, object(2).left() + object(3).left());
    EXPECT_EQ(top, object(2).top() + object(3).top());
    EXPECT_EQ(width, object(3).width());
    window->positionWindow(100, 50);
    int32_t screenLeft = 0, screenTop = 0;
    ASSERT_TRUE(window->getLayoutObjectBounds(3, screenLeft, screenTop, width, height, true));
    // On the screen the window's 100, 50 is added, and a further 3 across and 26 down.
    EXPECT_EQ(screenLeft, left + 100 + 3);
    EXPECT_EQ(screenTop, top + 50 + 26);
    EXPECT_FALSE(window->getLayoutObjectBounds(77, left, top, width, height, false));
    // An unknown id answers false and sets the outputs to zero.
    EXPECT_EQ(width, 0);
}

// Centred with -1; kept inside the working area; a window too large for it keeps its corner on the
// screen rather than going above or left of it.
TEST_F(DynamicWindowTest, PositionWindowStaysOnTheScreen) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"x");
    build();
    forms::Form& form = *window->window();
    window->positionWindow(-1, -1);
    // -1 centres the window in a working area of 1920 by 1040.
    EXPECT_EQ(form.Location(), (forms::Point{(1920 - form.Size().Width) / 2, (1040 - form.Size().Height) / 2}));
    window->positionWindow(5000, 5000);
    // A position past the working area is pulled back until the window's far corner touches its
    // edge.
    EXPECT_EQ(form.Location(), (forms::Point{1920 - form.Size().Width, 1040 - form.Size().Height}));
    form.setSize({2500, 1500});
    window->positionWindow(10, 10);
    // A window larger than the working area is placed at 0, 0 rather than at negative coordinates.
    EXPECT_EQ(form.Location(), (forms::Point{0, 0}));
}

TEST_F(DynamicWindowTest, DestroyFreesEveryPlatformObject) {
    const long before = forms::liveDialogObjectCount();
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"x");
    layout.addCheckBox(root, 3, L"y");
    build();
    EXPECT_GT(forms::liveDialogObjectCount(), before);
    // Destroying the window returns the live object count to its value before the build.
    window.reset();
    EXPECT_EQ(forms::liveDialogObjectCount(), before);
}

TEST_F(DynamicWindowTest, RefusedControlIsLeftOutAndTheWindowStillShows) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"x");
    layout.addButton(root, 3, L"OK")->_setFeatures(ButtonCloses);
    // The first control, label 2, is refused; the button after it is still made and works.
    forms::failCreation(forms::FormsObjectKind::Control, 1, L"no room");
    build();
    EXPECT_EQ(control(2), nullptr);
    click(3);
    window->dwShow();
    EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"show", L"button 3"}));
}

TEST_F(DynamicWindowTest, WindowThatCannotBeMadeIsNotBuilt) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"x");
    forms::failCreation(forms::FormsObjectKind::Form, 1, L"no room");
    DynamicWindow failing;
    failing.setType(DWModalDialog);
    EXPECT_FALSE(failing.buildWindow(&layout));
    // A refused form leaves no window and the window not in the middle of being built.
    EXPECT_EQ(failing.window(), nullptr);
    EXPECT_FALSE(failing.buildingWindow());
    failing.dwShow();
    // A null layout is refused as well.
    EXPECT_FALSE(failing.buildWindow(nullptr));
}

}  // namespace
