// The configuration dialog's layout, the tab a start word opens, and the name of a new menu.
#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "config/Plugin_CfgDlg.h"
#include "menus/Plugin_Menus.h"
#include "text/StringFunctions.h"

namespace {

// Left to the implementer: the web address of label 720 and the notice of label 721. The address
// is a reserved example domain, so that a click never reaches anybody's site.
const wchar_t* const kProductWebAddress = L"https://mirvel.example.org/";
const wchar_t* const kLegalNotice = L"Mir Vel is provided as is, without warranty of any kind.";

// The order here is the order on the Basics tab and the order saveThePrefs walks; byDefault is
// what a box shows when the preferences hold no value for it.
const ConfigDialogBasicsBox kBasicsBoxes[] = {
    {ConfigDialogPopupMenuErrors, L"Pop up Menu Errors", L"PopupMenuErrors", false,
     L"If Checked, an Error Dialog will popup upon selecting a menu item that is not setup correctly."},
    {ConfigDialogAutoSetValue, L"Automatically set empty values to the menu item name", L"AutoSetValue", true,
     L"If Checked, any menu item that does not have a value set and does not inherit a default value will use "
     L"the menu item name as the value."},
    {ConfigDialogDisableMenuScaling, L"Disable Menu Scaling", L"DisableMenuScaling", false,
     L"If Checked, the menus will not scale in proportion to the current layout's zoom factor."},
    {ConfigDialogAllowSubmenuClicks, L"Allow Submenu Name Clicks", L"AllowSubmenuClicks", false,
     L"If Checked, clicks on submenu names will dismiss the menu and return the name of the submenu."},
    {ConfigDialogAddHelp, L"Add Help Comments to External Functions", L"AddHelp", true,
     L"If Checked, Function specific Help will be added to Calculations when inserting the Plug-in's Functions."},
};

}  // namespace

// A view of the static array, valid for the life of the program.
std::span<const ConfigDialogBasicsBox> configDialogBasicsBoxes() { return kBasicsBoxes; }

ConfigDialogTab ConfigurationDialog::startTabForWord(const std::wstring& startTab, bool* debugTab) {
    // After normalizing, " menu builder" becomes "MENU BUILDER" and opens MenuBuilder; any other
    // word, the empty one included, falls to Basics.
    const ucstring word = stringNormalize(startTab);
    // Only DEBUG sets the flag, so it is the only word that both asks for the Debug tab and opens
    // it.
    if (debugTab != nullptr) *debugTab = word == L"DEBUG";
    if (word == L"MENUBUILDER" || word == L"MENU BUILDER") return ConfigDialogTabMenuBuilder;
    if (word == L"ABOUT") return ConfigDialogTabAbout;
    if (word == L"DEBUG") return ConfigDialogTabDebug;
    return ConfigDialogTabBasics;
}

void ConfigurationDialog::buildLayout(ConfigDialogTab firstTab, bool debugTab, const PluginPrefs& prefs,
                                      const PluginMenus& menus) {
    DWLayout& layout = layout_;
    // Object ids below are fixed and kept distinct across the whole layout, the OK row's included.
    DWLayoutIterator root = layout.setupLayout(ConfigDialogRoot, true);
    DWLayoutIterator tabs = layout.addTabControl(root, ConfigDialogTabs);

    // Tabs are added in the ConfigDialogTab order, so the tab control's value picks them by
    // number.
    DWLayoutIterator basics = layout.addTab(tabs, 702, L"Basics", true);
    layout.addLabel(basics, 703, L"Default Settings");
    for (const ConfigDialogBasicsBox& box : kBasicsBoxes) {
        DWLayoutIterator check = layout.addCheckBox(basics, box.id, box.label);
        // Checked (1) when the preference is true, else 0; checkBoxChange and saveThePrefs later
        // read a value above 0 as checked.
        check->setValue(prefs.booleanPref(box.preference, box.byDefault) ? 1 : 0);
        check->mutableHint() = box.hint;
    }

    DWLayoutIterator builder = layout.addTab(tabs, 704, L"MenuBuilder", true);
    layout.addLabel(builder, 705, L"Currently Defined Menus");
    DWLayoutIterator buttons = layout.addHBox(builder, 706);
    const struct {
        std::int32_t id;
        const wchar_t* label;
        const wchar_t* hint;
    } builderButtons[] = {{ConfigDialogNewMenu, L"New", L"Create a new menu"},
                          {ConfigDialogViewMenu, L"View", L"View an existing menu"},
                          {ConfigDialogEditMenu, L"Edit", L"Edit an existing menu"},
                          {ConfigDialogGetXML, L"Get XML", L"Generate the XML for an existing menu"},
                          {ConfigDialogGetJSON, L"Get JSON", L"Generate the JSON for an existing menu"}};
    // Each button gets its hint; buttonClick dispatches on these ids.
    for (const auto& button : builderButtons) layout.addButton(buttons, button.id, button.label)->mutableHint() = button.hint;
    DWLayoutIterator list = layout.addListBox(builder, ConfigDialogMenuList);
    list->setMinWidth(300);
    list->setMinHeight(150);
    list->clearFeatures();
    ucstringlist menuNames;
    // The list is filled once from the store; later New, edit and delete steps change its entries
    // directly.
    menus.getMenuList(&menuNames);
    list->appendItems(menuNames);

    DWLayoutIterator about = layout.addTab(tabs, 707, L"About", true);
    DWLayoutIterator aboutRow = layout.addHBox(about, 708);
    layout.addFill(aboutRow, 709);
    DWLayoutIterator aboutText = layout.addVBox(aboutRow, 710);
    layout.addFill(aboutText, 711);
    DWLayoutIterator title =
        layout.addLabel(aboutText, 712, L"Mir Vel - A Dynamic Pop-up Menu Plug-in for FileMaker Pro.");
    title->setMaxWidth(225);
    title->addFeature(LabelExpandRight | LabelCentered);
    layout.addLabel(aboutText, 713, L"Version " + ucstringFromUTF8CStr(kPluginVersionString))
        ->addFeature(LabelExpandRight | LabelCentered);
    layout.addFill(aboutText, 714);
    layout.addFill(aboutRow, 715);
    DWLayoutIterator logo = layout.addPicture(aboutRow, 716);
    // The picture's text names a resource, read because of PictureFromResource; createDialog
    // installs the plug-in resources before building the window.
    logo->mutableText() = L"Plugin_Logo";
    logo->addFeature(PictureFromResource);
    layout.addFill(about, 717);
    DWLayoutIterator visit = layout.addHBox(about, 718);
    layout.addLabel(visit, 719, L"Visit us at:");
    DWLayoutIterator link = layout.addLabel(visit, 720, kProductWebAddress);
    link->addFeature(LabelHyperlink);
    link->mutableHint() = L"Click to open in your Web Browser.";
    layout.addLabel(about, 721, kLegalNotice);

    // The OK row takes rowID and rowID + 1 for its fill: 722 and 723 without the Debug tab, 726
    // and 727 when the tab uses 722 to 725.
    std::int32_t rowID = 722;
    if (debugTab) {
        DWLayoutIterator debug = layout.addTab(tabs, 722, L"Debug", true);
        // Any debug mode but off counts as on.
        const bool debugOn = debugMode() != DebugModeOff;
        layout.addCheckBox(debug, ConfigDialogDebugMode, L"Enable Debug Mode")->setValue(debugOn ? 1 : 0);
        DWLayoutIterator space = layout.addSpace(debug, 723);
        space->setMinHeight(4);
        space->setMaxHeight(4);
        DWLayoutIterator extraRow = layout.addHBox(debug, 724);
        DWLayoutIterator indent = layout.addSpace(extraRow, 725);
        indent->setMinWidth(15);
        indent->setMaxWidth(15);
        DWLayoutIterator extra = layout.addCheckBox(extraRow, ConfigDialogExtraDebugInfo, L"Include Extra Information");
        extra->setValue(extraDebugInfo() ? 1 : 0);
        // Disabled while debug mode is off; checkBoxChange enables and disables it as the mode box
        // changes.
        extra->setEnabled(debugOn);
        DWLayoutIterator folder = layout.addEdit(debug, ConfigDialogDebugFolder);
        folder->mutableText() = debugLogFolderName();
        folder->setMinWidth(300);
        folder->mutableHint() = L"This is the location of the Debug Log Text File on your Hard Drive.";
        rowID = 726;
    }
    // Debug is shown first only when its tab exists; otherwise Basics is. The value is the tab's
    // number, 1 to 4.
    tabs->setValue(firstTab == ConfigDialogTabDebug && !debugTab ? ConfigDialogTabBasics : firstTab);

    DWLayoutIterator row = layout.addHBox(root, rowID);
    layout.addFill(row, rowID + 1);
    // Both buttons close the window; only OK's click, through buttonClick, marks the dialog
    // accepted.
    layout.addButton(row, ConfigDialogOK, L"OK")->addFeature(ButtonDefault | ButtonCloses);
    layout.addButton(row, ConfigDialogCancel, L"Cancel")->addFeature(ButtonCancel | ButtonCloses);

    layout.mutableTitle() = L"Mir Vel - A FileMaker Pro Plug-in";
    // The window may grow right and down, and resizes live.
    layout.setResizableRight(true);
    layout.setResizableDown(true);
    layout.setLiveResize(true);
}

// Tries names until findMenu reports none: with "New Menu" and "New Menu 1" taken, the answer is
// "New Menu 2".
std::wstring ConfigurationDialog::newMenuName(const PluginMenus& menus) {
    ucstring name = L"New Menu";
    bool exists = false;
    menus.findMenu(name, &exists);
    // Numbering starts at 1 after the bare name; only the exists flag from findMenu is used.
    for (int n = 1; exists; ++n) {
        name = L"New Menu " + std::to_wstring(n);
        menus.findMenu(name, &exists);
    }
    return name;
}
