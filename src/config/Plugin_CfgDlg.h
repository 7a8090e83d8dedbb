// The configuration dialog, made for one showing: Basics (menu preferences saved by OK), MenuBuilder
// (edits the menu store at once; Cancel gives the menus back as they were), About, and Debug on
// request (switches the debug log at once).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "dialogs/DW_Events.h"
#include "dialogs/DW_Layout.h"
#include "menus/Plugin_Menus.h"

class DynamicWindow;
class PluginMenuHostRecord;
class PluginMenuTreeCopy;
class PluginPrefs;

// Object ids of the dialog's controls.
enum ConfigDialogObjectID : std::int32_t {
    ConfigDialogOK = 100,
    ConfigDialogCancel = 101,
    ConfigDialogNewMenu = 103,
    ConfigDialogViewMenu = 104,
    ConfigDialogEditMenu = 105,
    ConfigDialogGetXML = 106,
    ConfigDialogGetJSON = 107,
    ConfigDialogAddHelp = 203,
    ConfigDialogDebugMode = 204,
    ConfigDialogExtraDebugInfo = 205,
    ConfigDialogDebugFolder = 206,
    ConfigDialogPopupMenuErrors = 208,
    ConfigDialogAutoSetValue = 209,
    ConfigDialogDisableMenuScaling = 210,
    ConfigDialogMenuList = 211,
    ConfigDialogAllowSubmenuClicks = 212,
    ConfigDialogRoot = 700,
    ConfigDialogTabs = 701,
};

// The tabs in their order; the tab control's value is the one shown first.
enum ConfigDialogTab : std::int32_t {
    ConfigDialogTabBasics = 1,
    ConfigDialogTabMenuBuilder = 2,
    ConfigDialogTabAbout = 3,
    ConfigDialogTabDebug = 4,
};

// One check box of the Basics tab and the boolean preference it shows and sets.
struct ConfigDialogBasicsBox {
    std::int32_t id;
    const wchar_t* label;
    const wchar_t* preference;
    bool byDefault;
    const wchar_t* hint;
};
// The Basics boxes in their order on the tab.
std::span<const ConfigDialogBasicsBox> configDialogBasicsBoxes();

// The plug-in configuration lock is held only while the layout reads the preferences and while OK
// writes them, never while the window is open.
class ConfigurationDialog : public DWEvents {
public:
    ConfigurationDialog();
    ~ConfigurationDialog() override;

    // Shows the dialog modally, opened at the named tab; answers whether OK closed it. While it is
    // open the persistent-menus file is left as it was. OK saves the Basics preferences and the
    // persistent menus, and a message dialog tells what could not be kept for the next start and why
    // (the edits hold for this session); anything else gives the menus back as they were when the
    // dialog opened, in their order, except those that host code defined, changed or deleted
    // meanwhile, which come back as host code last left them. The persistent-menus file is
    // rewritten only when it does not hold what Cancel gives back, and a failure told the same way.
    virtual bool show(const std::wstring& startTab = std::wstring());
    // Builds the layout from the preferences (under the lock) and the window; false, with a debug
    // line or a message, when either cannot be had.
    bool createDialog(const std::wstring& startTab);
    void buttonClick(std::int32_t buttonID, bool* closeWindow) override;
    void checkBoxChange(std::int32_t checkBoxID) override;
    // Writes the Basics check boxes the person clicked to the preferences, notes the debug boxes
    // clicked as set, and saves the preference file; answers why the file could not be written, empty
    // when it was.
    ucstring saveThePrefs();
    void freeConfigDialog();

    virtual void setConfigAccepted(bool value) { configAccepted_ = value; }
    virtual bool configAccepted() const { return configAccepted_; }
    virtual DWLayout& mutableLayout() { return layout_; }
    virtual const DWLayout& layout() const { return layout_; }
    virtual void setConfigDialog(DynamicWindow* value);
    virtual DynamicWindow* configDialog() const { return configDialog_.get(); }

    // The tab a start-tab word opens (trimmed, ASCII letters compared upper-cased): Basics for an
    // empty or unknown word; debugTab tells whether the word asks for the Debug tab.
    static ConfigDialogTab startTabForWord(const std::wstring& startTab, bool* debugTab);
    // Builds the dialog's layout: the Basics boxes from the preferences, the menu list from the
    // store, the Debug tab when asked for, the given tab shown first.
    void buildLayout(ConfigDialogTab firstTab, bool debugTab, const PluginPrefs& prefs, const PluginMenus& menus);
    // "New Menu", else "New Menu 1", "New Menu 2", ...: the first name no menu has.
    static std::wstring newMenuName(const PluginMenus& menus);

private:
    // After OK: saves the preferences and the persistent menus; answers a paragraph for each that
    // could not be kept, empty when both were.
    ucstring keepAcceptedSettings();
    // After Cancel: gives the menus back as the snapshot holds them, but for those host code changed,
    // which come back as host code left them, and the session's menu names likewise; rewrites the
    // persistent menus when the file does not hold them. Answers the paragraph that tells what the
    // next start would not have, empty when it has all.
    ucstring giveMenusBack(const PluginMenuTreeCopy& snapshot, const PluginMenuHostRecord& hostLeft);
    // Performs what the editor's context menu answered for a node.
    void performEditAction(PluginMenuIterator node, std::int32_t action);
    // The selected list entry's menu; false (with the message when the list has no selection, and
    // silently when no menu has that name) when there is none.
    bool selectedMenu(const wchar_t* noSelectionMessage, PluginMenuIterator* menu);
    // Where a menu opened by a button shows: the button's lower-left corner on the screen, else the
    // mouse.
    void menuPointBelow(std::int32_t buttonID, std::int32_t* x, std::int32_t* y);

    bool configAccepted_ = false;
    // The check boxes the person clicked since the dialog was made.
    std::set<std::int32_t> clickedBoxes_;
    DWLayout layout_;
    std::unique_ptr<DynamicWindow> configDialog_;
};
