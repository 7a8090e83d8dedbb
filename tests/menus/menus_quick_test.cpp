/*
 * Tests PluginMenus::parseQuickMenu, which builds a menu from lines like 'Sub>Item;value' with
 * leading tag characters for state, style, modifiers and mark. It returns an empty string on
 * success and an error text otherwise.
 */
#include "menus/Plugin_Menus.h"

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::linesOf;
using menutest::render;

// All menu settings are left empty, so only the item lines and ignoreMeta shape the result.
ucstring defineQuick(PluginMenus& menus, const std::wstring& name, const std::wstring& items,
                     bool ignoreMeta = false) {
    return menus.parseQuickMenu(name, L"", L"", L"", L"", false, ignoreMeta, L"", L"", linesOf(items));
}

struct QuickCase {
    const wchar_t* name;
    const wchar_t* items;
    bool ignoreMeta;
    const wchar_t* tree;  // the menu "M" afterwards, with fields
};

// Rows show that '!' disables, '#' bolds and '=' ends the tags. '>' opens submenus that later
// lines reuse, and the value is everything after the first ';' of the last segment. Of several
// mark tags the last counts, so '*+Old' gives mark 3 and '+*Old' gives mark 2. Equal names are
// each added.
TEST(QuickMenus, LinesTagsValuesAndSubmenus) {
    const QuickCase cases[] = {
        {L"submenu shared by two lines", L"Colors>Red;#FF0000\nColors>Green;#00FF00", false,
         L"M(Colors(Red{value=#FF0000} Green{value=#00FF00}))"},
        {L"disabled bold with value", L"!#Delete;del", false, L"M(Delete{value=del,disabled,style=1})"},
        {L"'=' ends the tags", L"=#1 Hit", false, L"M(#1 Hit)"},
        {L"tags ignored", L"!Delete", true, L"M(!Delete)"},
        {L"every modifier and style tag", L"$^~@#%_x", false, L"M(x{mods=15,style=7})"},
        {L"the last mark tag counts", L"*+Old\n+*Old\n`x\n\u221Ay\n\u2022z\n\u25CAw", false,
         L"M(Old{mark=3} Old{mark=2} x{mark=1} y{mark=1} z{mark=2} w{mark=3})"},
        {L"submenu tags kept, reused without new tags", L"$^Admin>Users\n!Admin>Groups", false,
         L"M(Admin{mods=3}(Users Groups))"},
        {L"empty value, empty name, empty item", L"Item;\n;value\nSub>\n  \n>Top", false, L"M(Item Sub Top)"},
        {L"separator", L"-", false, L"M(-)"},
        {L"a separator keeps only its name, group and modifiers", L"!#*$-;v\nT>%^->\nS>`->x", false,
         L"M(-{mods=1} T(-{mods=2}) S(-{mark=1}(x)))"},
        {L"trimmed parts and escaped names", L"  A//B > C\\\\D ; v w  ", false, L"M(A//B(C\\\\D{value=v w}))"},
        {L"value keeps later semicolons", L"x;a;b", false, L"M(x{value=a;b})"},
        {L"a submenu segment may hold ';'", L"a;b>c", false, L"M(a;b(c))"},
        {L"items with equal names are all added", L"x\nx", false, L"M(x x)"},
        {L"an item later used as a submenu", L"x;1\nx>y", false, L"M(x{value=1}(y))"},
        {L"tags only names add nothing", L"!#\n$>y", false, L"M(y)"},
    };
    for (const QuickCase& c : cases) {
        PluginMenus menus;
        // An empty return means no error was reported.
        EXPECT_EQ(defineQuick(menus, L"M", c.items, c.ignoreMeta), L"") << c.name;
        EXPECT_EQ(render(menus, true), c.tree) << c.name;
    }
}

TEST(QuickMenus, MenuSettingsAndReplacement) {
    PluginMenus menus;
    defineQuick(menus, L"A", L"one");
    defineQuick(menus, L"B", L"two");
    // Redefining A replaces its items and applies the settings, with '#f00' and '0x00ff00' both
    // rendering as six-digit '#rrggbb'. B keeps its item and A now renders before it.
    EXPECT_EQ(menus.parseQuickMenu(L"A", L"DB", L"S", L"FDB", L"FS", false, false, L"#f00", L"0x00ff00",
                                   linesOf(L"three")),
              L"");
    EXPECT_EQ(render(menus, true), L"A{db=DB,script=S,faildb=FDB,failscript=FS,dbg=#ff0000,dfg=#00ff00}(three); B(two)");
}

TEST(QuickMenus, RefusedDefinitionsLeaveTheStore) {
    PluginMenus menus;
    defineQuick(menus, L"A", L"one");
    // An empty line list is refused with its own message, and A keeps its item.
    EXPECT_EQ(menus.parseQuickMenu(L"A", L"", L"", L"", L"", false, false, L"", L"", ucstringlist()),
              L"No menu items specified.");
    // A line that opens more submenus than a menu may hold is refused before anything changes.
    const std::wstring deep(PluginMenuMaxSubmenuDepth + 1, L'>');
    // The line is x, then depth + 1 '>' characters, then y. Only a non-empty error is required
    // here; the render below shows A unchanged.
    EXPECT_NE(defineQuick(menus, L"A", L"x" + deep + L"y"), L"");
    EXPECT_EQ(render(menus), L"A(one)");
}

}  // namespace
