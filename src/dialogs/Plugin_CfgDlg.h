// The configuration dialog, made for one showing: Basics (menu preferences saved by OK), MenuBuilder
// (edits the menu store at once; Cancel gives the menus back as they were), About, and Debug on
// request (switches the debug log at once).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DW_Layout.h"

class PluginMenus;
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

class ConfigurationDialog {
public:
    ConfigurationDialog() = default;
    ConfigurationDialog(const ConfigurationDialog&) = delete;
    ConfigurationDialog& operator=(const ConfigurationDialog&) = delete;
    virtual ~ConfigurationDialog() = default;

    // Shows the dialog modally, opened at the named tab; answers whether OK closed it.
    virtual bool show(const std::wstring& startTab = std::wstring());

    virtual void setConfigAccepted(bool value) { configAccepted_ = value; }
    virtual bool configAccepted() const { return configAccepted_; }
    virtual DWLayout& mutableLayout() { return layout_; }
    virtual const DWLayout& layout() const { return layout_; }

    // The tab a start-tab word opens (trimmed, ASCII letters compared upper-cased): Basics for an
    // empty or unknown word; debugTab tells whether the word asks for the Debug tab.
    static ConfigDialogTab startTabForWord(const std::wstring& startTab, bool* debugTab);
    // Builds the dialog's layout: the Basics boxes from the preferences, the menu list from the
    // store, the Debug tab when asked for, the given tab shown first.
    void buildLayout(ConfigDialogTab firstTab, bool debugTab, const PluginPrefs& prefs, const PluginMenus& menus);
    // "New Menu", else "New Menu 1", "New Menu 2", ...: the first name no menu has.
    static std::wstring newMenuName(const PluginMenus& menus);

private:
    bool configAccepted_ = false;
    DWLayout layout_;
};
