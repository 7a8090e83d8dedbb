/*
 * Checks the menu store piece by piece: how a PluginMenuItem is reset, how it falls back from own
 * to inherited values, and how it is copied; the text tokens for modifier keys, styles and marks;
 * the escaping of slashes in names; and PluginMenus look-ups by name and by path. The path tests
 * also cover the modes that insert blank nodes or create menus along the way, as well as listing,
 * deleting and clearing. The MenuStore fixture builds a fixed tree, and its resolve turns each
 * findMenuItem answer into one comparable string. Tests outside the fixture build their own store,
 * except the last, which uses the process-wide store and clears it.
 */
#include "menus/Plugin_Menus.h"
#include "menus/Plugin_MenuTokens.h"

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

using menutest::define;
using menutest::render;

// clear returns every field shown here to its starting value (empty name, enabled, not persistent,
// scale 1, colour unset, no inherited script, no built menu), except the item index.
TEST(MenuItem, ClearedNode) {
    PluginMenuItem item;
    item.mutableUserName() = L"x";
    item.setEnabled(false);
    item.setScale(2.0f);
    item.setItemIndex(7);
    item.mutableBGColor() = PluginMenuRGB(0, 0, 0);
    item.mutableInheritedScript() = L"s";
    item.clear();
    EXPECT_EQ(item.userName(), L"");
    EXPECT_TRUE(item.enabled());
    EXPECT_FALSE(item.persistent());
    EXPECT_EQ(item.scale(), 1.0f);
    EXPECT_EQ(item._bgColor(), _menuRGB_Unset);
    EXPECT_EQ(item.inheritedScript(), L"");
    EXPECT_EQ(item.itemIndex(), 7);  // clear leaves the index alone
    EXPECT_EQ(item.winMenu(), nullptr);
}

// Each effective getter answers the node's own value when it is set and the inherited one
// otherwise. bgColor also falls back to the inherited default background, while fgColor stays
// _menuRGB_Unset when nothing is set.
TEST(MenuItem, EffectiveValuesFallBackToInherited) {
    PluginMenuItem item;
    item.mutableInheritedUserValue() = L"parentValue";
    item.mutableInheritedDatabase() = L"parentDB";
    item.mutableInheritedScript() = L"parentScript";
    item.mutableInheritedDefaultBGColor() = PluginMenuRGB(1, 0, 0);
    EXPECT_EQ(item.userValue(), L"parentValue");
    EXPECT_EQ(item.database(), L"parentDB");
    EXPECT_EQ(item.script(), L"parentScript");
    EXPECT_EQ(item.bgColor(), PluginMenuRGB(1, 0, 0));
    EXPECT_EQ(item.defaultBGColor(), PluginMenuRGB(1, 0, 0));
    EXPECT_EQ(item.fgColor(), _menuRGB_Unset);
    item.mutableUserValue() = L"own";
    item.mutableBGColor() = PluginMenuRGB(0, 1, 0);
    item.mutableDefaultFGColor() = PluginMenuRGB(0, 0, 1);
    EXPECT_EQ(item.userValue(), L"own");
    EXPECT_EQ(item._userValue(), L"own");
    EXPECT_EQ(item.bgColor(), PluginMenuRGB(0, 1, 0));
    // No own default background was set, so defaultBGColor still answers the inherited red, while
    // defaultFGColor answers the own blue.
    EXPECT_EQ(item.defaultBGColor(), PluginMenuRGB(1, 0, 0));
    EXPECT_EQ(item.defaultFGColor(), PluginMenuRGB(0, 0, 1));
}

// A copy carries every field, those held apart included, and stays apart from its source.
TEST(MenuItem, CopiesAreWholeAndIndependent) {
    PluginMenuItem item;
    item.mutableUserName() = L"Orders";
    item.mutableMenuItemPath() = L"Orders/Ship";
    item.mutableInheritedScript() = L"Run";
    item.mutableInheritedDefaultFGColor() = PluginMenuRGB(0, 0, 1);
    item.mutableFailScript() = L"Cancelled";
    item.mutableGroupID() = L"g1";
    item.mutableDefaultBGColor() = PluginMenuRGB(1, 0, 0);
    PluginMenuItem copy(item);
    PluginMenuItem assigned;
    assigned = item;
    // The source is changed after both copies were made; the copies must keep the first values.
    item.mutableMenuItemPath() = L"changed";
    item.mutableInheritedScript().clear();
    item.mutableFailScript() = L"changed";
    item.mutableGroupID() = L"changed";
    item.mutableDefaultBGColor() = _menuRGB_Unset;
    for (const PluginMenuItem* other : {&copy, &assigned}) {
        EXPECT_EQ(other->userName(), L"Orders");
        EXPECT_EQ(other->menuItemPath(), L"Orders/Ship");
        EXPECT_EQ(other->script(), L"Run");
        EXPECT_EQ(other->fgColor(), PluginMenuRGB(0, 0, 1));
        EXPECT_EQ(other->failScript(), L"Cancelled");
        // failDatabase was never set on the source, so both copies answer empty.
        EXPECT_EQ(other->failDatabase(), L"");
        EXPECT_EQ(other->groupID(), L"g1");
        EXPECT_EQ(other->_defaultBGColor(), PluginMenuRGB(1, 0, 0));
        EXPECT_EQ(other->_defaultFGColor(), _menuRGB_Unset);
    }
    PluginMenuItem fresh;
    // Assigning a fresh item puts every field set earlier back to empty or unset, the inherited
    // default background included.
    assigned = fresh;
    EXPECT_EQ(assigned.menuItemPath(), L"");
    EXPECT_EQ(assigned.failScript(), L"");
    EXPECT_EQ(assigned.groupID(), L"");
    EXPECT_EQ(assigned._defaultBGColor(), _menuRGB_Unset);
    EXPECT_EQ(assigned.inheritedDefaultBGColor(), _menuRGB_Unset);
}

TEST(MenuItem, ModifierAndStyleTests) {
    PluginMenuItem item;
    item.setModifiers(PluginMenuModifierShift | PluginMenuModifierOpt);
    EXPECT_TRUE(item.hasModifier(PluginMenuModifierShift));
    // hasModifier is true when any bit of its argument is set: Ctrl|Opt shares Opt with Shift|Opt.
    EXPECT_TRUE(item.hasModifier(PluginMenuModifierCtrl | PluginMenuModifierOpt));
    EXPECT_FALSE(item.hasModifier(PluginMenuModifierCmd));
    item.setStyle(PluginMenuStyleItalic);
    EXPECT_TRUE(item.hasStyle(PluginMenuStyleItalic));
    EXPECT_FALSE(item.hasStyle(PluginMenuStyleBold));
}

TEST(MenuTokens, ReadAndWrite) {
    struct Case {
        const wchar_t* text;
        int modifiers, style, mark;
    };
    // The table gives shift 1, ctrl 2, opt or alt 4, and cmd 8; bold 1, italic 2, underline 4;
    // check 1, bullet 2, diamond 3. Tokens may be joined by '+', a comma or spaces, or run
    // together, in any case and with spaces around them. An unknown word reads as 0. A mark is
    // read only from a single token, so "check+bold" gives style 1 and mark 0.
    const Case cases[] = {
        {L"none", 0, 0, 0},          {L"Shift+Alt", 5, 0, 0},     {L"NONE, CMD", 8, 0, 0},
        {L"shift+ctrl", 3, 0, 0},    {L"ShiftCtrl", 3, 0, 0},     {L"CTRL SHIFT", 3, 0, 0},
        {L"opt", 4, 0, 0},           {L" bold+italic ", 0, 3, 0}, {L"Underline", 0, 4, 0},
        {L"Check", 0, 0, 1},         {L" bullet ", 0, 0, 2},      {L"DIAMOND", 0, 0, 3},
        {L"ticked", 0, 0, 0},        {L"check+bold", 0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menuModifiersFromTokens(c.text), c.modifiers) << c.text;
        EXPECT_EQ(menuStyleFromTokens(c.text), c.style) << c.text;
        EXPECT_EQ(menuMarkFromToken(c.text), c.mark) << c.text;
    }
    // Tokens are written back in lower case, in the order shift, ctrl, opt, cmd, joined by '+'; a
    // mark number outside the table writes as an empty string.
    EXPECT_EQ(menuModifiersToTokens(15), L"shift+ctrl+opt+cmd");
    EXPECT_EQ(menuModifiersToTokens(6), L"ctrl+opt");
    EXPECT_EQ(menuStyleToTokens(5), L"bold+underline");
    EXPECT_EQ(menuMarkToToken(2), L"bullet");
    EXPECT_EQ(menuMarkToToken(50), L"");
    // Every combination of the four modifier bits survives writing and reading back.
    for (std::int16_t bits = 0; bits < 16; ++bits) EXPECT_EQ(menuModifiersFromTokens(menuModifiersToTokens(bits)), bits);
}

TEST(MenuNames, Escapes) {
    // encodeSlash doubles every slash and backslash. decodeSlash undoes that and also reads a
    // backslash-slash pair as one slash.
    EXPECT_EQ(PluginMenus::encodeSlash(L"X/Y\\Z"), L"X//Y\\\\Z");
    EXPECT_EQ(PluginMenus::decodeSlash(L"X//Y\\\\Z"), L"X/Y\\Z");
    EXPECT_EQ(PluginMenus::decodeSlash(L"X\\/Y"), L"X/Y");
    EXPECT_EQ(PluginMenus::encodeSlash2(L"a//b\\/c\\\\d/e"), L"a$FS$b$FS$c$BS$d/e");
    EXPECT_EQ(PluginMenus::decodeSlash2(L"a$FS$b$BS$c"), L"a//b\\\\c");
    for (const wchar_t* name : {L"plain", L"a/b", L"a\\b", L"//", L"\\\\/", L"a/\\b"})
        EXPECT_EQ(PluginMenus::decodeSlash(PluginMenus::encodeSlash(name)), name) << name;
}

// SetUp adds the menus in the reverse of their listed order because each new menu goes first.
// render prints names with their slashes encoded. Colors also holds an item named Colors.
struct MenuStore : ::testing::Test {
    PluginMenus menus;
    void SetUp() override {
        // Colors(Red Sub(Deep)); X/Y(Z); X\Y(Z)
        PluginMenuIterator slashMenu = menus.addMenu(L"X/Y");
        menus.addMenuItem(slashMenu, L"Z");
        PluginMenuIterator backslashMenu = menus.addMenu(L"X\\Y");
        menus.addMenuItem(backslashMenu, L"Z");
        PluginMenuIterator x = menus.addMenu(L"X");
        menus.addMenuItem(x, L"Y");
        PluginMenuIterator colors = menus.addMenu(L"Colors");
        menus.addMenuItem(colors, L"Red");
        menus.addMenuItem(menus.addMenuItem(colors, L"Sub"), L"Deep");
        menus.addMenuItem(colors, L"Colors");
        ASSERT_EQ(render(menus), L"Colors(Red Sub(Deep) Colors); X(Y); X\\\\Y(Z); X//Y(Z)");
    }

    std::wstring resolve(const std::wstring& path, bool create = false, bool insert = false) {
        // found and error start at values that findMenuItem must overwrite, so a look-up that
        // leaves them alone fails the checks below.
        bool found = true;
        ucstring error = L"stale";
        PluginMenuIterator it = menus.findMenuItem(path, &found, &error, create, insert);
        if (!found) {
            EXPECT_FALSE(error.empty());
            return L"error: " + error;
        }
        EXPECT_EQ(error, L"");
        PluginMenuIterator parent = PluginMenuTree::parent(it);
        // A top-level menu has no parent node and is reported as <top>.
        return (parent.node != nullptr ? parent->userName() : L"<top>") + L" > " + it->userName();
    }
};

TEST_F(MenuStore, FindMenuAndChild) {
    bool found = false;
    PluginMenuIterator colors = menus.findMenu(L"Colors", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(colors->userName(), L"Colors");
    // Names are matched case-sensitively; a miss answers the end of menuItems and sets found to
    // false.
    EXPECT_EQ(menus.findMenu(L"colors", &found), menus.menuItems().end());
    EXPECT_FALSE(found);
    EXPECT_EQ(menus.findMenuItem(colors, L"Sub", &found)->userName(), L"Sub");
    EXPECT_TRUE(found);
    menus.findMenuItem(colors, L"Deep", &found);  // not a direct child
    EXPECT_FALSE(found);
    // The first child of Colors is Red, a leaf.
    PluginMenuIterator leaf(colors.begin().node);
    menus.findMenuItem(leaf, L"x", &found);
    EXPECT_FALSE(found);  // a leaf has no children
}

TEST_F(MenuStore, PathResolution) {
    // Leading and trailing spaces are trimmed, and a single backslash separates like a slash. A
    // doubled slash, or a backslash before a slash, is a slash inside a name, and a doubled
    // backslash is a backslash. The path Colors alone answers the item Colors inside menu Colors.
    // Empty segments and unknown names give the messages listed.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Colors/Red", L"Colors > Red"},
        {L"  Colors/Sub/Deep ", L"Sub > Deep"},
        {L"Colors\\Sub\\Deep", L"Sub > Deep"},
        {L"X//Y/Z", L"X/Y > Z"},
        {L"X\\/Y/Z", L"X/Y > Z"},
        {L"X\\Y", L"X > Y"},
        {L"X\\\\Y/Z", L"X\\Y > Z"},
        {L"Colors", L"Colors > Colors"},
        {L"", L"error: Menu item path is empty."},
        {L"   ", L"error: Menu item path is empty."},
        {L"/Red", L"error: Unknown menu (invalid path; '/Red)"},
        {L"Colors/", L"error: Unknown menu (invalid path; 'Colors/)"},
        {L"Colors/Sub/", L"error: Unknown submenu (invalid path; 'Sub/)"},
        {L"Colors//Sub", L"error: Unknown menu: Colors//Sub"},
        {L"Nope/Red", L"error: Unknown menu: Nope"},
        {L"A//B/Red", L"error: Unknown menu: A//B"},
        {L"Colors/Nope/Deep", L"error: Unknown submenu: Nope"},
        {L"Colors/Sub/Nope", L"error: Unknown menu item: Nope"},
        {L"Colors/Red/Deep", L"error: Unknown menu item: Deep"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(resolve(path), expected) << path;
    // Every look-up above, failed or not, leaves the tree unchanged.
    EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) Colors); X(Y); X\\\\Y(Z); X//Y(Z)");
}

TEST_F(MenuStore, PathsAreReadLeftToRightWithoutPlaceholders) {
    PluginMenuIterator tools = menus.addMenu(L"Tools");
    menus.addMenuItem(menus.addMenuItem(tools, L"Dir\\"), L"Go");  // a submenu ending in a backslash
    menus.addMenuItem(menus.addMenu(L"$FS$"), L"a$BS$b");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Tools/Dir\\\\/Go", L"Dir\\ > Go"},
        {L"Tools/Dir\\\\", L"Tools > Dir\\"},
        {L"$FS$/a$BS$b", L"$FS$ > a$BS$b"},
        {L"Tools/Dir\\\\/", L"error: Unknown submenu (invalid path; 'Dir\\\\/)"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(resolve(path), expected) << path;

    // In a///b the first two slashes make one literal slash and the third separates, giving a/ and
    // b. A leading or trailing separator yields an empty name, and an empty path yields one empty
    // name.
    const std::pair<const wchar_t*, ucstringlist> splits[] = {
        {L"a///b", {L"a/", L"b"}},
        {L"a\\\\\\b", {L"a\\", L"b"}},
        {L"a\\//b", {L"a/", L"b"}},
        {L"/a/", {L"", L"a", L""}},
        {L"", {L""}},
    };
    for (const auto& [path, names] : splits) EXPECT_EQ(PluginMenus::splitMenuPath(path), names) << path;
}

TEST_F(MenuStore, InsertModeAddsBlankNodes) {
    // In insert mode __last__ appends a blank node to Colors, and naming an existing child inserts
    // a blank before it. The render's doubled spaces show both blanks: one between Red and Sub,
    // and one after the inner Colors.
    EXPECT_EQ(resolve(L"Colors/__last__", false, true), L"Colors > ");
    EXPECT_EQ(resolve(L"Colors/Sub", false, true), L"Colors > ");
    EXPECT_EQ(render(menus).substr(0, 32), L"Colors(Red  Sub(Deep) Colors ); ");
    // A name that isn't there is an error, not a place to insert.
    EXPECT_EQ(resolve(L"Colors/Missing", false, true), L"error: Unknown menu item: Missing");
}

TEST_F(MenuStore, CreateItemsMakesMenusAndSubmenus) {
    // With create on as well, the missing menu New is made and goes first, and __LAST__, in any
    // case, gives a blank node inside it.
    EXPECT_EQ(resolve(L"New/__LAST__", true, true), L"New > ");
    EXPECT_EQ(render(menus).substr(0, 8), L"New(); C");
    // Create makes missing menus and submenus but not a missing last item; the menus made before
    // the failure are kept.
    EXPECT_EQ(resolve(L"Other/Sub/Item", true, true), L"error: Unknown menu item: Item");
    EXPECT_EQ(render(menus).substr(0, 23), L"Other(Sub); New(); Colo");  // what was made stays
    // A missing submenu under an existing one is made too, and the blank goes inside it.
    EXPECT_EQ(resolve(L"Colors/Sub/Deeper/__last__", true, true), L"Deeper > ");
}

TEST_F(MenuStore, OverlongPathsAreRefused) {
    std::wstring path = L"New";
    // New followed by PluginMenuMaxPathDepth segments and then __last__ goes past the limit. The
    // refusal comes before anything is made, so New doesn't exist afterwards.
    for (std::size_t i = 0; i < PluginMenuMaxPathDepth; ++i) path += L"/s";
    EXPECT_EQ(resolve(path + L"/__last__", true, true), L"error: Menu item path is too deep.");
    EXPECT_EQ(menus.findMenu(L"New"), menus.menuItems().end());
}

TEST_F(MenuStore, ListAddDeleteAndClear) {
    ucstringlist list = {L"stale"};
    // getMenuList replaces the list's contents with the top-level names in order, and accepts a
    // null list.
    menus.getMenuList(&list);
    EXPECT_EQ(list, (ucstringlist{L"Colors", L"X", L"X\\Y", L"X/Y"}));
    menus.getMenuList(nullptr);
    PluginMenuIterator colors = menus.findMenu(L"Colors");
    EXPECT_TRUE(menus.isTopLevelMenu(colors));
    EXPECT_FALSE(menus.isTopLevelMenu(PluginMenuIterator(colors.begin().node)));
    // deleteMenu answers the sibling after the deleted node.
    PluginMenuIterator next = menus.deleteMenu(colors);
    EXPECT_EQ(next->userName(), L"X");
    menus.deleteMenu(menus.findMenuItem(menus.findMenu(L"X"), L"Y"));
    EXPECT_EQ(render(menus), L"X; X\\\\Y(Z); X//Y(Z)");
    menus.addMenu(L"X");  // no check for an existing name
    menus.getMenuList(&list);
    EXPECT_EQ(list.size(), 4u);
    menus.setPopupMenuErrors(true);
    // clear empties the tree but keeps the popupMenuErrors setting.
    menus.clear();
    EXPECT_EQ(render(menus), L"");
    EXPECT_TRUE(menus.popupMenuErrors());
}

TEST_F(MenuStore, TopLevelMenuOfAnyNode) {
    PluginMenuIterator colors = menus.findMenu(L"Colors");
    PluginMenuIterator deep = menus.findMenuItem(L"Colors/Sub/Deep");
    // A node's top-level menu is the menu at the root of its branch, so a top-level menu answers
    // itself, and the end iterator answers end.
    EXPECT_EQ(menus.topLevelMenu(deep), colors);
    EXPECT_EQ(menus.topLevelMenu(colors), colors);
    EXPECT_EQ(menus.topLevelMenu(menus.menuItems().end()), menus.menuItems().end());
}

TEST(MenuStoreOrder, NewestFirst) {
    PluginMenus menus;
    define(menus, L"<menu name='A'><menuitem name='1'/></menu>");
    define(menus, L"<menu name='B'><menuitem name='1'/></menu>");
    ucstringlist list;
    menus.getMenuList(&list);
    // The menu defined later comes first in the list.
    EXPECT_EQ(list, (ucstringlist{L"B", L"A"}));
}

// Look-ups by name answer what a scan of the menus in their order would answer, through every
// change of the menus: duplicates, deletes, redefinitions, failed definitions and direct tree edits.
TEST(MenuStoreLookup, FirstMenuOfANameThroughChanges) {
    PluginMenus menus;
    // The reference answer: a linear walk over the top-level siblings in which the first match
    // wins.
    auto scan = [&](const ucstring& name) {
        for (PluginMenuTree::sibling_iterator m(menus.menuItems().begin()); m.node != menus.menuItems().feet; ++m)
            if (m->userName() == name) return PluginMenuIterator(m.node);
        return menus.menuItems().end();
    };
    auto agrees = [&](std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            bool found = false;
            const PluginMenuIterator answer = menus.findMenu(name, &found);
            EXPECT_EQ(answer, scan(name)) << name;
            EXPECT_EQ(found, answer != menus.menuItems().end()) << name;
        }
    };
    // Two menus named Dup, with A between them. The newer Dup is first in order, so it is the
    // answer.
    const PluginMenuIterator olderDup = menus.addMenu(L"Dup");
    menus.addMenuItem(olderDup, L"older");
    define(menus, L"<menu name='A'><menuitem name='1'/></menu>");
    const PluginMenuIterator newerDup = menus.addMenu(L"Dup");
    agrees({L"Dup", L"A", L"B"});
    EXPECT_EQ(menus.findMenu(L"Dup"), newerDup);

    menus.deleteMenu(newerDup);  // the older one of the name is found again
    agrees({L"Dup", L"A"});
    EXPECT_EQ(menus.findMenu(L"Dup"), olderDup);
    menus.deleteMenu(menus.findMenuItem(L"Dup/older"));  // an item: the menu stays
    menus.deleteMenu(olderDup);
    agrees({L"Dup"});

    define(menus, L"<menu name='A' action='update'><menuitem name='2'/></menu>");
    // The second update leaves a submenu open, and A stays as the first update made it.
    define(menus, L"<menu name='A' action='update'><menuitem name='3'/><submenu name='open'></menu>");  // fails
    agrees({L"A"});
    EXPECT_EQ(render(menus), L"A(2)");

    // Menus renamed and made through the tree itself.
    PluginMenuTree& tree = menus.mutableMenuItems();
    // The rename and the insertion go straight through the tree rather than through the store's
    // add calls, and findMenu must still see them.
    tree.begin()->mutableUserName() = L"Renamed";
    PluginMenuItem made;
    made.mutableUserName() = L"Made";
    tree.insert(tree.end(), made);
    agrees({L"A", L"Renamed", L"Made"});
    menus.clear();
    // After clear, neither name is found.
    agrees({L"Renamed", L"Made"});
}

TEST(MenuStoreGlobal, OneStoreForTheProcess) {
    PluginMenus* store = mutablePluginMenus();
    ASSERT_NE(store, nullptr);
    // mutablePluginMenus answers the same store on every call.
    EXPECT_EQ(store, mutablePluginMenus());
    store->addMenu(L"global");
    EXPECT_TRUE(store->isTopLevelMenu(store->findMenu(L"global")));
    // Clearing keeps the test menu out of the process-wide store that other tests share.
    store->clear();
}

}  // namespace
