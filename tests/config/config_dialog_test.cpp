// The configuration dialog shown to a scripted person: OK saves the Basics preferences, Cancel saves
// nothing and gives the menus back in their order, and the MenuBuilder buttons with the editor.
#include "menus/DialogPerson.h"
#include "menus/MenuShowFixture.h"
#include "menus/MenuTestSupport.h"

#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "config/Plugin_CfgDlg.h"
#include "win/InputState.h"

namespace {

using P = DialogPerson;

// kConfig titles the configuration dialog that most scripted steps aim at. kMenu and kItem title
// the menu and item editors it opens, and kMessage titles the message boxes the person answers.
const std::wstring kConfig = L"Mir Vel - A FileMaker Pro Plug-in";
const std::wstring kMenu = L"Edit Menu...";
const std::wstring kItem = L"Edit Menu Item...";
const std::wstring kMessage = L"";

// menuList needs no live dialog: it reads the list from the layout a closed dialog keeps. prefs()
// reads the store the dialog writes on close.
class ConfigDialogTest : public MenuShowFixture {
protected:
    // The lookup answers an empty text on success. The entry's value then gives the live
    // preferences object, so reads made after a dialog closes see whatever it saved.
    static PluginPrefs& prefs() {
        QorVariable* entry = nullptr;
        EXPECT_EQ(getMutablePluginConfigVar(L"PluginPrefs", &entry), L"");
        return *pluginPrefsFromConfigVar(*entry);
    }
    // Looks the menu list up by its control ID. When it is not found, an empty list is answered,
    // so the later comparison fails instead of the code using a bad iterator.
    static ucstringlist menuList(const ConfigurationDialog& dialog) {
        bool found = false;
        DWLayoutIterator list = dialog.layout().findLayoutObjectWithID(ConfigDialogMenuList, &found);
        EXPECT_TRUE(found);
        return found ? list->items() : ucstringlist();
    }
};

// Each scripted person and dialog lives in its own block, so both are destroyed before the
// preferences are read. The first round clicks control 100 and show answers true; the second round
// clicks 101 and show answers false.
TEST_F(ConfigDialogTest, OKSavesTheBasicsAndCancelSavesNothing) {
    {
        // A check flips a box. The asserts below expect the opposite of the defaults passed to
        // booleanPref, so each passes only if a value was really stored.
        DialogPerson person({P::check(kConfig, 208), P::check(kConfig, 203), P::click(kConfig, 100)});
        ConfigurationDialog dialog;
        EXPECT_TRUE(dialog.show(L"basics"));
        EXPECT_TRUE(person.done());
    }
    EXPECT_TRUE(prefs().booleanPref(L"PopupMenuErrors", false));
    EXPECT_FALSE(prefs().booleanPref(L"AddHelp", true));
    // A box left alone is not stored.
    EXPECT_FALSE(prefs().prefExists(L"AutoSetValue"));
    {
        // Control 208 is checked again here and 210 is newly checked. After the 101 click,
        // PopupMenuErrors is still true and DisableMenuScaling is absent, so nothing from this
        // round reached the store.
        DialogPerson person({P::check(kConfig, 208), P::check(kConfig, 210), P::click(kConfig, 101)});
        ConfigurationDialog dialog;
        EXPECT_FALSE(dialog.show());
        EXPECT_TRUE(person.done());
    }
    EXPECT_TRUE(prefs().booleanPref(L"PopupMenuErrors", false));
    EXPECT_FALSE(prefs().prefExists(L"DisableMenuScaling"));
}

TEST_F(ConfigDialogTest, MenuBuilderEditsFollowTheListAndCancelGivesTheMenusBackInTheirOrder) {
    // Three menus are defined and rendered before the dialog opens. After Cancel the store must
    // render the same, even though the dialog renamed one menu, added one and deleted one.
    define(L"<menu name='New Menu'><menuitem name='x'/></menu>");
    define(L"<menu name='New Menu 1'><menuitem name='y'/></menu>");
    define(L"<menu name='Tools'><menuitem name='Save'/><submenu name='More'><menuitem name='Deep'/></submenu></menu>");
    const std::wstring before = menutest::render(store(), true);
    // New proposes "New Menu 2" and keeps it; Edit renames Tools and its entry; a New cancelled in
    // the editor leaves nothing; Edit then deletes "New Menu 1" with its entry.
    DialogPerson person({P::click(kConfig, 103), P::click(kMenu, 200),
                         P::select(kConfig, 211, 0), P::click(kConfig, 105), P::type(kMenu, 300, L"Gear"),
                         P::click(kMenu, 200),
                         P::click(kConfig, 103), P::click(kMenu, 201),
                         P::select(kConfig, 211, 1), P::click(kConfig, 105), P::click(kMenu, 202),
                         P::click(kMessage, 3),
                         P::click(kConfig, 101)});
    // The queued menu choices are taken in order by the two Edit rounds. The empty userMisses list
    // below shows that both were taken and none was left over.
    forms::queueUserAction(forms::menuClickAction(L"Tools/**EDIT_MENU**"));
    forms::queueUserAction(forms::menuClickAction(L"New Menu 1/**EDIT_MENU**"));
    ConfigurationDialog dialog;
    EXPECT_FALSE(dialog.show(L"Menu Builder"));
    EXPECT_TRUE(person.done());
    EXPECT_TRUE(forms::userMisses().empty());
    // The dialog was opened by the name "Menu Builder", and its tab control 701 shows entry 1
    // chosen in the first snapshot.
    EXPECT_EQ(person.seen().front().control(701)->chosen, 1);
    // After the edits the list holds Gear (Tools renamed) and the kept "New Menu 2". "New Menu 1"
    // is gone, and the New cancelled in the editor left no entry.
    EXPECT_EQ(menuList(dialog), (ucstringlist{L"Gear", L"New Menu", L"New Menu 2"}));
    // Deleting a menu asks once for confirmation. The person answered that box by clicking control
    // 3.
    EXPECT_EQ(person.messages(), std::vector<std::wstring>{L"Are you sure you want to delete the Menu named New Menu 1?"});
    EXPECT_EQ(menutest::render(store(), true), before);
}

TEST_F(ConfigDialogTest, OKKeepsMenusAddedThroughTheEditor) {
    define(L"<menu name='Tools'><menuitem name='Save'/><submenu name='More'><menuitem name='Deep'/></submenu></menu>");
    define(L"<menu name='Other'><menuitem name='o'/></menu>");
    DialogPerson person({P::select(kConfig, 211, 1), P::click(kConfig, 105), P::click(L"Add Menu Item...", 204),
                         P::type(L"Edit Submenu...", 300, L"Sub"), P::click(L"Edit Submenu...", 200),
                         P::click(kConfig, 105), P::click(L"Add Menu Item...", 205),
                         P::click(L"Edit Inserted Menu...", 201),
                         P::click(kConfig, 105), P::type(kItem, 304, L"deep value"), P::check(kItem, 310),
                         P::click(kItem, 200),
                         P::click(kConfig, 100)});
    forms::queueUserAction(forms::menuClickAction(L"Tools/**ADD_ITEM**"));
    forms::queueUserAction(forms::menuClickAction(L"Tools/More/**ADD_ITEM**"));
    forms::queueUserAction(forms::menuClickAction(L"Tools/More/Deep"));
    ConfigurationDialog dialog;
    // OK (control 100) answers true, and the render below shows that the editor's additions were
    // kept in the store.
    EXPECT_TRUE(dialog.show(L"MenuBuilder"));
    EXPECT_TRUE(person.done());
    // The added submenu Sub holds the editor's default "New Menu Item". Deep takes the typed text
    // as its value, and the checked box gives style=1.
    EXPECT_EQ(menutest::render(store(), true),
              L"Other(o); Tools(Save More(Deep{value=deep value,style=1}) Sub(New Menu Item))");
}

TEST_F(ConfigDialogTest, ButtonsThatNeedAMenuAskForOneAndViewShowsItBelowTheButton) {
    define(L"<menu name='Tools'><menuitem name='Save'/><menuitem name='Shifted' modifierkeys='shift'/></menu>");
    // Buttons 104 to 107 are clicked with no row selected, and each one raises a message box that
    // is answered by clicking 1. Only then is row 0 selected and 104 clicked, which shows the
    // preview.
    DialogPerson person({P::click(kConfig, 104), P::click(kMessage, 1), P::click(kConfig, 105),
                         P::click(kMessage, 1), P::click(kConfig, 106), P::click(kMessage, 1),
                         P::click(kConfig, 107), P::click(kMessage, 1), P::select(kConfig, 211, 0),
                         P::click(kConfig, 104), P::click(kConfig, 101)});
    forms::queueUserAction(forms::menuClickAction(L"Tools/Save"));
    ConfigurationDialog dialog;
    EXPECT_FALSE(dialog.show(L"menubuilder"));
    EXPECT_TRUE(person.done());
    EXPECT_EQ(person.messages(),
              (std::vector<std::wstring>{L"Please select a menu to view", L"Please select a menu to edit",
                                         L"Please select a menu to view its XML.",
                                         L"Please select a menu to view its JSON."}));
    // The preview shows what the keys held show, and choosing in it changes nothing.
    ASSERT_TRUE(forms::lastShownMenu().has_value());
    EXPECT_EQ(shownEntries(), std::vector<std::wstring>{L"Save"});
    const forms::DialogSnapshot& config = person.seen().front();
    const forms::ControlSnapshot* view = config.control(104);
    ASSERT_NE(view, nullptr);
    // The preview's top must lie below the button's top on screen. That top is the dialog's origin
    // plus the button's offset within the dialog.
    EXPECT_GT(forms::lastShownMenu()->location.Y, config.location.Y + view->bounds.Y);
    EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"");
}

TEST_F(ConfigDialogTest, ShiftAndCtrlHeldAddTheDebugTab) {
    // The modifiers are cleared right after show, before any ASSERT can return early, so later
    // tests never start with keys held.
    win::setModifierKeys(true, true, false);
    DialogPerson person({P::click(kConfig, 101)});
    ConfigurationDialog dialog;
    dialog.show(L"About");
    win::setModifierKeys(false, false, false);
    ASSERT_TRUE(person.done());
    const forms::DialogSnapshot& config = person.seen().front();
    // Opened by "About", the dialog chooses entry 2. Debug is added as the fourth and last tab.
    EXPECT_EQ(config.control(701)->chosen, 2);
    ASSERT_EQ(config.control(701)->children.size(), 4u);
    EXPECT_EQ(config.control(701)->children.back().text, L"Debug");
    ASSERT_NE(config.control(205), nullptr);
    // With debug mode off, control 205 is shown but disabled.
    EXPECT_FALSE(config.control(205)->enabled);
}

TEST_F(ConfigDialogTest, TheDebugSwitchesActAtOnceAndCancelKeepsThem) {
    // Debug mode is switched on first, so the tab opened by "debug" is entry 3 and control 205
    // starts enabled.
    setDebugMode(DebugModeOn, L"Mir Vel", L"2.0.0", L"5.5.2.6");
    DialogPerson person({P::check(kConfig, 204), P::check(kConfig, 204), P::check(kConfig, 205),
                         P::check(kConfig, 204), P::click(kConfig, 101)});
    ConfigurationDialog dialog;
    dialog.show(L"debug");
    // The extra-info flag is read before it is cleared. The global flag must not leak into other
    // tests, yet the check at 155 needs its value as the dialog left it.
    const bool extra = extraDebugInfo();
    setExtraDebugInfo(false);
    // The log's per-thread records go as at shutdown.
    cleanupDebugVarsCache();
    ASSERT_TRUE(person.done());
    // Control 204 was checked three times, which turns debug mode on, off, on and off, so it ends
    // off. seen[i] is the snapshot taken at action i. Control 205 is enabled only while the mode
    // is on, which the snapshots at 0, 1, 2 and 4 follow. Cancel undid neither switch.
    EXPECT_EQ(debugMode(), DebugModeOff);
    EXPECT_TRUE(extra);
    const std::vector<forms::DialogSnapshot>& seen = person.seen();
    EXPECT_EQ(seen[0].control(701)->chosen, 3);
    EXPECT_TRUE(seen[0].control(205)->enabled);
    EXPECT_FALSE(seen[1].control(205)->enabled);
    EXPECT_TRUE(seen[2].control(205)->enabled);
    EXPECT_FALSE(seen[2].control(206)->text.empty());
    EXPECT_FALSE(seen[4].control(205)->enabled);
}

}  // namespace
