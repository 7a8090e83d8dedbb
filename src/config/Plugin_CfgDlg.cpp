// The configuration dialog shown: its window, the snapshot of the menus that Cancel gives back, the
// MenuBuilder buttons and the Debug tab's switches.
#include "config/Plugin_CfgDlg.h"

#include <memory>
#include <new>

#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_MessageDialog.h"
#include "dialogs/Plugin_Resources.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_MenuEditor.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuMessages.h"
#include "menus/Plugin_MenuTreeCopy.h"
#include "win/InputState.h"

namespace {

// Milliseconds that createDialog and saveThePrefs each wait for the plug-in configuration lock (10
// seconds) before giving up.
constexpr std::int32_t kConfigLockWaitMsec = 10000;
// The wrapping width of the message that tells what OK could not keep.
constexpr std::int32_t kNotKeptMessageWidth = 400;

// The high bit of GetKeyState's answer is set while the key is down, whatever its toggle state.
bool keyHeld(int virtualKey) { return (win::GetKeyState(virtualKey) & 0x8000) != 0; }

// The menu store that the snapshot, the host record and every button action below work on
// directly.
PluginMenus& store() { return *mutablePluginMenus(); }

// Keeps the persistent-menus file as it is for as long as it lives: what the person does in the
// dialog reaches the file only through OK, or through Cancel giving the menus back. Meanwhile what
// host code does to the menus is recorded, for Cancel to give them back as host code left them.
class PersistentMenusHold {
public:
    // Holds the file first, then starts recording; the destructor undoes both in the reverse
    // order. hostRecord is null when the snapshot could not be made.
    PersistentMenusHold(PluginMenus& menus, PluginMenuHostRecord* hostRecord) : menus_(menus) {
        menus_.holdPersistentMenus();
        menus_.recordHostChanges(hostRecord);
    }
    ~PersistentMenusHold() {
        menus_.recordHostChanges(nullptr);
        menus_.releasePersistentMenus();
    }
    PersistentMenusHold(const PersistentMenusHold&) = delete;
    PersistentMenusHold& operator=(const PersistentMenusHold&) = delete;

private:
    PluginMenus& menus_;
};

}  // namespace

ConfigurationDialog::ConfigurationDialog() = default;

// Deletes any window still owned.
ConfigurationDialog::~ConfigurationDialog() { freeConfigDialog(); }

// Takes ownership; the window held before is deleted.
void ConfigurationDialog::setConfigDialog(DynamicWindow* value) { configDialog_.reset(value); }

void ConfigurationDialog::freeConfigDialog() { setConfigDialog(nullptr); }

bool ConfigurationDialog::show(const std::wstring& startTab) {
    MV_DEBUG_SCOPE(scope, "ConfigurationDialog::show");
    // Product values above 2 answer false without building anything.
    if (constFMProduct() > 2) {
        MV_DEBUG("Er.. we are running under server or wpe or something..");
        return false;
    }
    // A window already set is reused; otherwise the layout and window are built now, which also
    // clears the clicked-box record.
    if (!configDialog() && !createDialog(startTab)) {
        MV_DEBUG("createDialog failed.");
        return false;
    }

    // The menus as they are, to give back unless the user accepts, and the record of what host code
    // does to them meanwhile.
    std::unique_ptr<PluginMenuTreeCopy> snapshot;
    std::unique_ptr<PluginMenuHostRecord> hostRecord;
    // If either allocation fails, the snapshot is dropped, so snapshot is non-null only when
    // hostRecord is too; Cancel then leaves the menus as edited.
    try {
        snapshot = std::make_unique<PluginMenuTreeCopy>(store());
        hostRecord = std::make_unique<PluginMenuHostRecord>(store());
    } catch (const std::bad_alloc&) {
        snapshot.reset();
        MV_DEBUG("Configuration dialog: no memory for the snapshot; menu edits cannot be undone.");
    }

    // Only the OK button's click sets this to true; Cancel or any other close leaves it false.
    setConfigAccepted(false);
    {
        // The hold ends when dwShow returns, so recording stops and the file is released before OK
        // saves or Cancel rewrites it.
        const PersistentMenusHold hold(store(), hostRecord.get());
        configDialog()->dwShow();
    }

    ucstring notKept;
    if (configAccepted()) {
        notKept = keepAcceptedSettings();
    } else if (snapshot) {
        notKept = giveMenusBack(*snapshot, *hostRecord);
    }
    // The window goes after each showing, so the next show builds a fresh layout and clears the
    // clicked boxes; configAccepted_ outlives it for the answer below.
    freeConfigDialog();
    // The edits hold for this session; another OK, or any later rewrite, can still keep them.
    if (!notKept.empty()) messageDialog(notKept, OKOnly, ucstring(), nullptr, nullptr, kNotKeptMessageWidth);
    return configAccepted();
}

ucstring ConfigurationDialog::keepAcceptedSettings() {
    ucstringlist notKept;
    // Both saves are tried even when the first fails; each failure adds one paragraph, and two
    // failures are joined with "\r\r" between them.
    const ucstring prefsFailure = saveThePrefs();
    if (!prefsFailure.empty())
        notKept.push_back(L"The preferences could not be kept for the next start: " + prefsFailure);
    const ucstring menusFailure = store().savePersistentMenus();
    if (!menusFailure.empty()) notKept.push_back(persistentMenusNotKeptText(menusFailure));
    return stringlistJoinWithString(notKept, L"\r\r");
}

ucstring ConfigurationDialog::giveMenusBack(const PluginMenuTreeCopy& snapshot,
                                            const PluginMenuHostRecord& hostLeft) {
    // Restore first, then the session names, and only then compare and write the file, so the
    // comparison sees what Cancel gives back.
    snapshot.restore(store(), hostLeft);
    store().setSessionMenuNames(hostLeft.sessionMenuNames());
    const ucstring failure = store().savePersistentMenusWhenChanged();
    return failure.empty() ? ucstring() : persistentMenusNotKeptText(failure);
}

bool ConfigurationDialog::createDialog(const std::wstring& startTab) {
    // Cleared on each build so clicks from an earlier showing are not saved by a later OK.
    clickedBoxes_.clear();
    {
        // The lock's scope ends before resources and the window are made, so it is never held
        // while the dialog is open.
        MenuConfigLockHold lock(kConfigLockWaitMsec);
        if (!lock.held()) {
            MV_DEBUG(L"Could not get Plugin Config Lock: " + lock.error());
            return false;
        }
        ucstring error;
        const PluginPrefs* prefs =
            menuPluginPrefs(L"Could not get PluginPrefs Config Var: ", L"PluginPrefs Config Var is NULL.", &error);
        if (prefs == nullptr) {
            MV_DEBUG(error);
            return false;
        }
        bool debugTab = false;
        const ConfigDialogTab firstTab = startTabForWord(startTab, &debugTab);
        // Shift and Control held together add the Debug tab without changing the first tab: the
        // word "About" with both keys opens About, with Debug present.
        if (keyHeld(win::VK_SHIFT) && keyHeld(win::VK_CONTROL)) debugTab = true;
        buildLayout(firstTab, debugTab, *prefs, store());
    }
    installPluginResources();
    try {
        // new throws bad_alloc on failure; the window is then left unset.
        setConfigDialog(new DynamicWindow());
    } catch (const std::bad_alloc&) {
        messageDialog(L"Could not create configuration dialog.");
        return false;
    }
    // This object receives the window's button and check box events.
    configDialog()->setType(DWModalDialog);
    configDialog()->setEventsHandler(this);
    // On failure the window is freed, so the next show tries createDialog again.
    if (!configDialog()->buildWindow(&mutableLayout(), 0, 0, 0, 0)) {
        messageDialog(L"Could not build configuration dialog.");
        freeConfigDialog();
        return false;
    }
    return true;
}

ucstring ConfigurationDialog::saveThePrefs() {
    // Held until the return, across the write of the preferences file.
    MenuConfigLockHold lock(kConfigLockWaitMsec);
    if (!lock.held()) {
        const ucstring failure = L"Could not get Plugin Config Lock: " + lock.error();
        MV_DEBUG(failure);
        return failure;
    }
    ucstring error;
    PluginPrefs* prefs =
        menuPluginPrefs(L"Could not get PluginPrefs Config Var: ", L"PluginPrefs Config Var is NULL.", &error);
    if (prefs == nullptr) {
        MV_DEBUG(error);
        return error;
    }
    MV_DEBUG("Grabbing 'Basics' Tab Settings");
    // A box the person clicked is set, as a SET is, even back to the state it showed; one left alone
    // keeps what the file holds.
    for (const ConfigDialogBasicsBox& box : configDialogBasicsBoxes()) {
        bool found = false;
        DWLayoutIterator check = layout().findLayoutObjectWithID(box.id, &found);
        // A box counts only when it is in the layout and was clicked; a value above 0 means
        // checked.
        if (found && clickedBoxes_.contains(box.id)) prefs->setBooleanPref(box.preference, check->value() > 0);
    }
    // The debug boxes switched the log at once; the save writes the state they left.
    if (clickedBoxes_.contains(ConfigDialogDebugMode)) prefs->noteSet(L"DebugMode");
    if (clickedBoxes_.contains(ConfigDialogExtraDebugInfo)) prefs->noteSet(L"ExtraDebugInfo");
    MV_DEBUG("Saving Prefs to HD");
    prefs->save();
    // saveError is read after save; empty means the file was written.
    return prefs->saveError();
}

bool ConfigurationDialog::selectedMenu(const wchar_t* noSelectionMessage, PluginMenuIterator* menu) {
    ucstring name;
    // A negative answer means no entry is selected.
    if (configDialog()->getListBoxSelection(ConfigDialogMenuList, -1) < 0) {
        messageDialog(noSelectionMessage);
        return false;
    }
    configDialog()->copyListBoxSelectedItemText(ConfigDialogMenuList, name);
    bool found = false;
    *menu = store().findMenu(name, &found);
    return found;
}

void ConfigurationDialog::menuPointBelow(std::int32_t buttonID, std::int32_t* x, std::int32_t* y) {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    // With bounds, the menu opens below the button: left 40, top 200, height 24 gives the point
    // (40, 224).
    if (configDialog()->getLayoutObjectBounds(buttonID, left, top, width, height, true)) {
        *x = left;
        *y = top + height;
        return;
    }
    // Without bounds the mouse position is used.
    win::POINT mouse{};
    win::GetCursorPos(&mouse);
    *x = mouse.x;
    *y = mouse.y;
}

// closeWindow is left untouched: OK and Cancel close through the ButtonCloses feature buildLayout
// gives them, and Cancel falls to the default case, leaving configAccepted_ false.
void ConfigurationDialog::buttonClick(std::int32_t buttonID, bool* closeWindow) {
    (void)closeWindow;
    if (!configDialog()) return;
    PluginMenuIterator menu;
    switch (buttonID) {
        case ConfigDialogOK:
            setConfigAccepted(true);
            return;
        case ConfigDialogNewMenu: {
            // The new menu gets persistence and one item before its editor opens; if the editor is
            // not accepted the menu is deleted and the list never shows it.
            PluginMenuIterator created = store().addMenu(newMenuName(store()));
            created->setPersistent(true);
            store().addMenuItem(created, L"New Menu Item");
            if (store().showEditItemDialog(created) == EditItemResultAccepted) {
                configDialog()->addListBoxItem(ConfigDialogMenuList, created->userName());
            } else {
                store().deleteMenu(created);
            }
            return;
        }
        case ConfigDialogViewMenu: {
            if (!selectedMenu(L"Please select a menu to view", &menu)) return;
            // Modifier keys held at the click are passed to the menu as it is shown.
            std::int16_t modifiers = 0;
            if (keyHeld(win::VK_SHIFT)) modifiers |= PluginMenuModifierShift;
            if (keyHeld(win::VK_CONTROL)) modifiers |= PluginMenuModifierCtrl;
            if (keyHeld(win::VK_MENU)) modifiers |= PluginMenuModifierOpt;
            std::int32_t x = 0, y = 0;
            menuPointBelow(ConfigDialogViewMenu, &x, &y);
            store().showMenu(menu, x, y, modifiers, PluginMenuAlignLeft, 0, 1.0f, true);
            return;
        }
        case ConfigDialogEditMenu: {
            if (!selectedMenu(L"Please select a menu to edit", &menu)) return;
            std::int32_t x = 0, y = 0;
            menuPointBelow(ConfigDialogEditMenu, &x, &y);
            std::int32_t action = MenuEditActionNone;
            const PluginMenuIterator node = store().showMenu_Edit(menu, x, y, &action);
            // showMenu_Edit answers the end of menuItems when nothing was picked, and then nothing
            // is done.
            if (node != store().menuItems().end()) performEditAction(node, action);
            return;
        }
        case ConfigDialogGetXML:
            if (selectedMenu(L"Please select a menu to view its XML.", &menu))
                store().showMenuDialog(menu, PluginMenuSaveFormatXML);
            return;
        case ConfigDialogGetJSON:
            if (selectedMenu(L"Please select a menu to view its JSON.", &menu))
                store().showMenuDialog(menu, PluginMenuSaveFormatJSON);
            return;
        default:
            return;
    }
}

void ConfigurationDialog::performEditAction(PluginMenuIterator node, std::int32_t action) {
    PluginMenus& menus = store();
    if (action == MenuEditActionEdit) {
        // Asked before the editor runs; only top-level menus have a list entry to update or
        // remove.
        const bool topLevel = menus.isTopLevelMenu(node);
        const std::int32_t result = menus.showEditItemDialog(node);
        if (result == EditItemResultAccepted && topLevel) {
            ucstring selected;
            configDialog()->copyListBoxSelectedItemText(ConfigDialogMenuList, selected);
            // The list entry is rewritten only when the accepted edit changed the name.
            if (selected != node->userName())
                configDialog()->updateListBoxSelectedItemText(ConfigDialogMenuList, node->userName());
        } else if (result == EditItemResultDeleted) {
            if (topLevel) {
                configDialog()->removeListBoxSelectedItem(ConfigDialogMenuList, false);
                // The name is taken while node still refers to the menu, before deleteMenu removes
                // it.
                menus.noteSessionMenuName(node->userName());
            }
            menus.deleteMenu(node);
        }
        return;
    }
    if (action == MenuEditActionItemOrder) {
        menus.showEditItemOrderDialog(node);
        return;
    }
    PluginMenuIterator child;
    switch (action) {
        case MenuEditActionAddMenuItem:
            child = menus.addMenuItem(node, L"New Menu Item");
            break;
        case MenuEditActionAddSubmenu:
            // A non-empty refusal is shown and nothing is added.
            if (const ucstring refusal = addSubmenuRefusal(node); !refusal.empty()) {
                messageDialog(refusal);
                return;
            }
            child = menus.addMenuItem(node, L"New Submenu");
            // A new submenu starts with one item of its own.
            menus.addMenuItem(child, L"New Menu Item");
            break;
        case MenuEditActionAddInsertedMenu:
            child = menus.addMenuItem(node, L"Menu to Insert");
            child->setMark(PluginMenuMarkInsertMenu);
            break;
        case MenuEditActionAddSeparator:
            child = menus.addMenuItem(node, L"-");
            break;
        default:
            return;
    }
    // Any node added above survives only when its editor is accepted.
    if (menus.showEditItemDialog(child) != EditItemResultAccepted) menus.deleteMenu(child);
}

void ConfigurationDialog::checkBoxChange(std::int32_t checkBoxID) {
    if (!configDialog()) return;
    bool found = false;
    DWLayoutIterator check = layout().findLayoutObjectWithID(checkBoxID, &found);
    if (!found) return;
    // Recorded even when the box ends back at its first state, so OK still writes it.
    clickedBoxes_.insert(checkBoxID);
    // The debug switches act at once, before OK; the extra-info box is usable only while debug
    // mode is on, and the folder field is refilled from debugLogFolderName.
    if (checkBoxID == ConfigDialogDebugMode) {
        setPluginDebugMode(check->value() > 0);
        if (check->value() > 0)
            configDialog()->enableLayoutObject(ConfigDialogExtraDebugInfo);
        else
            configDialog()->disableLayoutObject(ConfigDialogExtraDebugInfo);
        configDialog()->updateEditText(ConfigDialogDebugFolder, debugLogFolderName());
    } else if (checkBoxID == ConfigDialogExtraDebugInfo) {
        setExtraDebugInfo(check->value() > 0);
    }
}
