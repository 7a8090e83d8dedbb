// The configuration dialog apart from its window: the tab a start word opens, the layout built from
// the preferences and the menu store, and the name a new menu gets.
#include <gtest/gtest.h>

#include <vector>

#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "config/Plugin_CfgDlg.h"
#include "menus/Plugin_Menus.h"

namespace {

// Finds the layout object with this id through findLayoutObjectWithID. If it is absent, a
// non-fatal failure naming the id is recorded and the test goes on.
DWLayoutIterator objectWithID(const DWLayout& layout, std::int32_t id) {
    bool found = false;
    DWLayoutIterator object = layout.findLayoutObjectWithID(id, &found);
    EXPECT_TRUE(found) << id;
    return object;
}

// One row of the start-word table: the word given, the first tab expected and the debug flag
// expected back.
struct TabCase {
    const wchar_t* word;
    ConfigDialogTab tab;
    bool debug;
};

TEST(ConfigDialogLayoutTest, TheStartWordChoosesTheFirstTab) {
    // The rows show that case and outer spaces are ignored, and that "menu builder" with one space
    // matches while a double space does not. Empty, unknown and non-ASCII words fall back to
    // Basics, and only "Debug" turns the flag on.
    const std::vector<TabCase> cases = {
        {L"", ConfigDialogTabBasics, false},         {L"basics", ConfigDialogTabBasics, false},
        {L" about ", ConfigDialogTabAbout, false},   {L"ABOUT", ConfigDialogTabAbout, false},
        {L"MenuBuilder", ConfigDialogTabMenuBuilder, false}, {L"menu builder", ConfigDialogTabMenuBuilder, false},
        {L"Debug", ConfigDialogTabDebug, true},      {L"Menu  Builder", ConfigDialogTabBasics, false},
        {L"Überblick", ConfigDialogTabBasics, false},
    };
    for (const TabCase& c : cases) {
        // The flag starts as the opposite of the expected value, so the check below passes only if
        // startTabForWord writes it.
        bool debug = !c.debug;
        EXPECT_EQ(ConfigurationDialog::startTabForWord(c.word, &debug), c.tab) << c.word;
        EXPECT_EQ(debug, c.debug) << c.word;
    }
}

// Collects the text of each child of the tabs object, in layout order.
std::vector<std::wstring> tabTitles(const DWLayout& layout) {
    std::vector<std::wstring> titles;
    DWLayoutIterator tabs = objectWithID(layout, ConfigDialogTabs);
    for (auto tab = tabs.begin(); tab != tabs.end(); ++tab) titles.push_back(tab->text());
    return titles;
}

TEST(ConfigDialogLayoutTest, BasicsFollowThePreferencesAndTheMenuListTheStore) {
    PluginPrefs prefs;
    prefs.setBooleanPref(L"PopupMenuErrors", true);
    prefs.setBooleanPref(L"AddHelp", false);
    PluginMenus menus;
    menus.addMenu(L"Older");
    // Older is added before Newer, yet the list below must read Newer, Older.
    menus.addMenu(L"Newer");

    ConfigurationDialog dialog;
    // Asking for About as the first tab without debug gives three tabs, with About selected.
    dialog.buildLayout(ConfigDialogTabAbout, false, prefs, menus);
    const DWLayout& layout = dialog.layout();
    EXPECT_EQ(tabTitles(layout), (std::vector<std::wstring>{L"Basics", L"MenuBuilder", L"About"}));
    EXPECT_EQ(objectWithID(layout, ConfigDialogTabs)->value(), ConfigDialogTabAbout);
    // Set preferences win; the others take their defaults.
    const std::vector<std::pair<std::int32_t, std::int32_t>> boxes = {
        {208, 1}, {209, 1}, {210, 0}, {212, 0}, {203, 0}};
    // Each pair is a box id and the value that box must show.
    for (const auto& [id, value] : boxes) EXPECT_EQ(objectWithID(layout, id)->value(), value) << id;
    EXPECT_EQ(objectWithID(layout, 209)->text(), L"Automatically set empty values to the menu item name");
    DWLayoutIterator list = objectWithID(layout, ConfigDialogMenuList);
    EXPECT_EQ(list->items(), (ucstringlist{L"Newer", L"Older"}));
    // The menu list must carry no features at all.
    EXPECT_EQ(list->features(), 0);
    // The button row follows the last tab.
    EXPECT_EQ(objectWithID(layout, 722)->type(), DWLOType::HBox);
    // The button row is a plain box, not a tab page like the boxes of the tabs.
    EXPECT_FALSE(objectWithID(layout, 722)->hasFeature(BoxTabPage));
    // OK is checked with hasFeature, while Cancel's features must equal exactly ButtonCancel and
    // ButtonCloses.
    EXPECT_TRUE(objectWithID(layout, ConfigDialogOK)->hasFeature(ButtonDefault | ButtonCloses));
    EXPECT_EQ(objectWithID(layout, ConfigDialogCancel)->features(), ButtonCancel | ButtonCloses);
    EXPECT_EQ(objectWithID(layout, 713)->text(), L"Version 2.0.0");
    EXPECT_TRUE(objectWithID(layout, 720)->hasFeature(LabelHyperlink));
    EXPECT_EQ(objectWithID(layout, 716)->text(), L"Plugin_Logo");
    EXPECT_EQ(layout.title(), L"Mir Vel - A FileMaker Pro Plug-in");
}

TEST(ConfigDialogLayoutTest, TheDebugTabComesLastAndItsExtraBoxFollowsTheLog) {
    // Stops the test unless the global debug mode is off, because the debug-mode box below is
    // expected to read 0.
    ASSERT_EQ(debugMode(), DebugModeOff);
    PluginPrefs prefs;
    PluginMenus menus;
    ConfigurationDialog dialog;
    dialog.buildLayout(ConfigDialogTabBasics, true, prefs, menus);
    const DWLayout& layout = dialog.layout();
    EXPECT_EQ(tabTitles(layout), (std::vector<std::wstring>{L"Basics", L"MenuBuilder", L"About", L"Debug"}));
    EXPECT_EQ(objectWithID(layout, ConfigDialogTabs)->value(), ConfigDialogTabBasics);
    EXPECT_EQ(objectWithID(layout, ConfigDialogDebugMode)->value(), 0);
    // With the debug mode at 0, the extra-info box must be disabled.
    EXPECT_FALSE(objectWithID(layout, ConfigDialogExtraDebugInfo)->enabled());
    EXPECT_EQ(objectWithID(layout, 726)->type(), DWLOType::HBox);
    EXPECT_EQ(objectWithID(layout, 727)->type(), DWLOType::Fill);

    // The Debug tab is shown first only when it is there.
    ConfigurationDialog without;
    // Asking for the Debug tab while debug is off selects Basics instead.
    without.buildLayout(ConfigDialogTabDebug, false, prefs, menus);
    EXPECT_EQ(objectWithID(without.layout(), ConfigDialogTabs)->value(), ConfigDialogTabBasics);
}

TEST(ConfigDialogLayoutTest, ANewMenuTakesTheFirstFreeName) {
    PluginMenus menus;
    // With no menus, the bare name is free.
    EXPECT_EQ(ConfigurationDialog::newMenuName(menus), L"New Menu");
    menus.addMenu(L"New Menu");
    menus.addMenu(L"New Menu 1");
    menus.addMenu(L"New Menu 3");
    // With "New Menu", "New Menu 1" and "New Menu 3" taken, the gap at 2 is used rather than a
    // number after the highest.
    EXPECT_EQ(ConfigurationDialog::newMenuName(menus), L"New Menu 2");
}

}  // namespace
