// The copy of menus that editing dialogs give back on Cancel: own fields exact, order kept, nothing
// that a show copied down turned into a node's own.
#include "MenuShowFixture.h"
#include "MenuTestSupport.h"
#include "menus/Plugin_MenuTreeCopy.h"

namespace {

class MenuTreeCopyTest : public MenuShowFixture {
protected:
    void SetUp() override {
        MenuShowFixture::SetUp();
        define(L"<menu name='C'><menuitem name='c'/></menu>");
        define(L"<menu name='B' defaultvalue='dv' defaultdb='Sales' defaultscript='Go' faildb='Sales' "
               L"failscript='Failed' persistent='yes' defaultbgcolor='#102030' modifierkeys='ctrl'>"
               L"<menuitem name='I' bgcolor='#ff0000' groupid='g' mark='check' style='bold' enabled='no'/>"
               L"<submenu name='S' defaultfgcolor='#00ff00'><menuitem name='Deep'/><menuitem name='-'/></submenu>"
               L"<insertmenu name='C'/><menuitem name='J'/></menu>");
        define(L"<menu name='A'><menuitem name='a'/></menu>");
        // A show leaves inherited values on the items.
        show(L"B", {forms::menuOutsideAction()});
        ASSERT_EQ(node(L"B/J")->userValue(), L"dv");
    }

    // Edits of every kind: a menu deleted and one added, children moved, fields changed.
    static void editEverything() {
        store().deleteMenu(node(L"C"));
        store().addMenu(L"New");
        PluginMenuTree& tree = store().mutableMenuItems();
        tree.move_after(PluginMenuTree::sibling_iterator(node(L"B/J").node),
                        PluginMenuTree::sibling_iterator(node(L"B/I").node));
        node(L"B/S/Deep")->mutableUserName() = L"Renamed";
        node(L"B")->mutableUserValue() = L"changed";
        node(L"B/J")->mutableUserValue() = L"own";
        node(L"A/a")->setStyle(PluginMenuStyleItalic);
    }

    // Items that inherit have nothing of their own, so they follow the menu's defaults.
    static void expectNothingInheritedBecameOwn() {
        for (const wchar_t* path : {L"B/J", L"B/S", L"B/S/Deep"}) {
            SCOPED_TRACE(std::wstring(path));
            EXPECT_EQ(node(path)->userValue(), L"");
            EXPECT_EQ(node(path)->database(), L"");
            EXPECT_EQ(node(path)->script(), L"");
        }
        EXPECT_EQ(node(L"B/I")->defaultBGColor(), _menuRGB_Unset);
    }
};

TEST_F(MenuTreeCopyTest, ACopyOfEveryMenuGivesThemBackExactlyAndInOrder) {
    const std::wstring before = menutest::render(store(), true);
    const PluginMenuTreeCopy copy(store());
    editEverything();
    copy.restore(store());
    EXPECT_EQ(menutest::render(store(), true), before);
    expectNothingInheritedBecameOwn();
    // The name index follows the restored menus.
    bool found = true;
    store().findMenu(L"New", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(node(L"C")->userName(), L"C");
    // The menus still pass on their defaults at the next show.
    show(L"B", {click(L"B/J")});
    EXPECT_EQ(node(L"B/J")->userValue(), L"dv");
}

TEST_F(MenuTreeCopyTest, ACopyOfOneMenuTakesItsPlaceAndLeavesTheOthers) {
    const PluginMenuTreeCopy copy(node(L"B"));
    const std::wstring menuBefore = menutest::renderNode(node(L"B"), true);
    editEverything();
    copy.restore(store());
    EXPECT_EQ(menutest::render(store()), L"New; A(a); " + menutest::renderNode(node(L"B"), false));
    EXPECT_EQ(menutest::renderNode(node(L"B"), true), menuBefore);
    EXPECT_EQ(menutest::renderNode(node(L"A"), true), L"A(a{style=2})");
    expectNothingInheritedBecameOwn();

    // A menu deleted meanwhile comes back at the front.
    store().deleteMenu(node(L"B"));
    copy.restore(store());
    EXPECT_EQ(menutest::render(store()), L"B(I S(Deep -) C J); New; A(a)");
}

TEST_F(MenuTreeCopyTest, StandingMenusStayAsTheStoreHoldsThemAndTheOthersComeBack) {
    const PluginMenuTreeCopy copy(store());  // A, B, C
    editEverything();                        // New, A edited, B edited, C deleted
    // Changed elsewhere meanwhile: D defined, A redefined, C (already gone) named too.
    define(L"<menu name='D'><menuitem name='d'/></menu>");
    define(L"<menu name='A' action='update'><menuitem name='a2'/></menu>");
    copy.restore(store(), {L"D", L"A", L"C"});
    // D, new to the copy, comes first; A stands where the copy had it, as redefined; B comes back as
    // it was; C stays gone; New, not standing, goes.
    EXPECT_EQ(menutest::render(store()), L"D(d); A(a2); B(I S(Deep -) C J)");
    expectNothingInheritedBecameOwn();
    bool found = true;
    store().findMenu(L"New", &found);
    EXPECT_FALSE(found);
}

}  // namespace
