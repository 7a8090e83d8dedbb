// The copy of menus that editing dialogs give back on Cancel: own fields exact, order kept, nothing
// that a show copied down turned into a node's own.
#include "MenuShowFixture.h"
#include "MenuTestSupport.h"
#include "menus/Plugin_MenuHostChanges.h"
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

// Menus that host code changed come back as its last change left them, whatever the person did to
// them afterwards; the others come back as the copy holds them.
TEST_F(MenuTreeCopyTest, MenusHostCodeChangedComeBackAsItsLastChangeLeftThem) {
    const PluginMenuTreeCopy copy(store());  // A, B, C
    const std::wstring bBefore = menutest::renderNode(node(L"B"), true);
    PluginMenuHostRecord record(store());
    store().recordHostChanges(&record);
    auto hostCall = [](auto&& change) {
        const PluginMenuHostChange call(store());
        change();
    };
    editEverything();  // the person: New added, A and B edited, C deleted
    hostCall([] { define(L"<menu name='D'><menuitem name='d'/></menu>"); });
    hostCall([] { define(L"<menu name='E'><menuitem name='e'/></menu>"); });
    hostCall([] { define(L"<menu name='A' action='update'><menuitem name='a2'/></menu>"); });
    hostCall([] { define(L"<updatemenuitem name='D/d' value='host'/>"); });
    hostCall([] { define(L"<menu name='C'><menuitem name='c2'/></menu>"); });
    hostCall([] { store().deleteMenu(node(L"C")); });
    // A call that changes nothing of a menu it reaches leaves no record of it.
    hostCall([] { define(L"<updatemenuitem name='B/J' value='own'/>"); });
    // The person again: D deleted, E and A edited.
    store().deleteMenu(node(L"D"));
    node(L"E/e")->mutableUserName() = L"edited";
    node(L"A/a2")->mutableUserValue() = L"edited";
    store().recordHostChanges(nullptr);

    copy.restore(store(), record);
    // D, then E, new to the copy, come first, the latest change first; A stands where the copy had it,
    // as host code left it; B comes back as it was; C, which host code deleted last, stays gone; New
    // goes.
    EXPECT_EQ(menutest::render(store(), true), L"D(d{value=host}); E(e); A(a2); " + bBefore);
    expectNothingInheritedBecameOwn();
    bool found = true;
    store().findMenu(L"New", &found);
    EXPECT_FALSE(found);
}

}  // namespace
