// The editor's context menu: every node annotated with its settings, the three editor entries under
// each menu and submenu, and the node and action that a choice answers.
#include "AllocationFault.h"
#include "MenuShowFixture.h"

#include <string>

namespace {

class MenuEditShowTest : public MenuShowFixture {
protected:
    struct Answer {
        std::wstring node;  // the chosen node's name, or "(end)"
        std::int32_t action = -2;
    };

    static Answer showEdit(const std::wstring& name, const std::vector<forms::UserAction>& actions) {
        bool found = false;
        const PluginMenuIterator menu = store().findMenu(name, &found);
        EXPECT_TRUE(found);
        if (!found) return {};
        for (const forms::UserAction& action : actions) forms::queueUserAction(action);
        Answer answer;
        const PluginMenuIterator node = store().showMenu_Edit(menu, 10, 20, &answer.action);
        answer.node = node == store().menuItems().end() ? L"(end)" : node->userName();
        return answer;
    }
};

TEST_F(MenuEditShowTest, EveryNodeIsShownWithItsSettingsAndTheEditorEntries) {
    define(L"<menu name='M'><menuitem name='Save' enabled='no' modifierkeys='ctrl+shift' groupid='g'/>"
           L"<menuitem name='Opt' modifierkeys='opt+cmd'/><menuitem name='-'/><menuitem name='-'/>"
           L"<submenu name='Sub' enabled='no'><menuitem name='Deep' mark='check' style='bold'/></submenu>"
           L"<insertmenu name='M' groupid='x'/></menu>");
    showEdit(L"M", {forms::menuOutsideAction()});
    EXPECT_EQ(forms::lastShownModalText(),
              L"menu at 10,20 size 290x204\n"
              L"  Save (Disabled; Shift+Ctrl; GroupID: g) (M/Save)\n"
              L"  Opt (Opt+Cmd) (M/Opt)\n"
              L"  <separator> (M/-)\n"
              L"  <separator> (M/-)\n"
              L"  Sub (Disabled) > (M/Sub)\n"
              L"    Deep (M/Sub/Deep)\n"
              L"    ----\n"
              L"    Edit This Menu (M/Sub/**EDIT_MENU**)\n"
              L"    Add Menu Item (M/Sub/**ADD_ITEM**)\n"
              L"    Edit Item Order (M/Sub/**EDIT_ORDER**)\n"
              L"  Inserted Menu: M (GroupID: x) (M/M)\n"
              L"  ----\n"
              L"  Edit This Menu (M/**EDIT_MENU**)\n"
              L"  Add Menu Item (M/**ADD_ITEM**)\n"
              L"  Edit Item Order (M/**EDIT_ORDER**)\n");
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
}

TEST_F(MenuEditShowTest, AnEmptyMenuShowsNothingAndAnswersNothing) {
    define(L"<menu name='Empty'></menu>");
    const Answer answer = showEdit(L"Empty", {});
    EXPECT_EQ(answer.node, L"(end)");
    EXPECT_EQ(answer.action, -1);
    ASSERT_TRUE(forms::lastShownMenu().has_value());
    EXPECT_EQ(forms::lastShownMenu()->entryCount(), 0);
}

struct ChoiceCase {
    const wchar_t* menu;
    std::wstring clicked;  // empty: click outside
    std::wstring node;
    std::int32_t action;
};

TEST_F(MenuEditShowTest, AChoiceAnswersTheNodeAndTheAction) {
    define(L"<menu name='M'><menuitem name='Item'/><submenu name='Sub'><menuitem name='In'/></submenu>"
           L"<insertmenu name='Other'/></menu>");
    // Menus whose names hold a slash or a backslash are found by their editor entries too.
    define(L"<menu name='A//B'><menuitem name='x'/></menu>");
    define(L"<menu name='C\\\\D'><menuitem name='y'/></menu>");
    const std::vector<ChoiceCase> cases = {
        {L"M", L"M/**EDIT_MENU**", L"M", 0},
        {L"M", L"M/**EDIT_ORDER**", L"M", 5},
        {L"M", L"M/Sub/**EDIT_MENU**", L"Sub", 0},
        {L"M", L"M/Sub/**EDIT_ORDER**", L"Sub", 5},
        {L"M", L"M/Item", L"Item", 0},
        {L"M", L"M/Sub/In", L"In", 0},
        {L"M", L"M/Other", L"Other", 0},
        {L"M", L"", L"(end)", -1},
        {L"A/B", L"A//B/**EDIT_MENU**", L"A/B", 0},
        {L"A/B", L"A//B/x", L"x", 0},
        {L"C\\D", L"C\\\\D/**EDIT_ORDER**", L"C\\D", 5},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.clicked.begin(), c.clicked.end()));
        const Answer answer =
            showEdit(c.menu, {c.clicked.empty() ? forms::menuOutsideAction() : forms::menuClickAction(c.clicked)});
        EXPECT_EQ(answer.node, c.node);
        EXPECT_EQ(answer.action, c.action);
        EXPECT_TRUE(forms::userMisses().empty());
    }
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
}

// Nodes that share a path (an item beside a submenu of its name, a group's entries under other
// modifier keys) are each answered for their own entries.
TEST_F(MenuEditShowTest, AChoiceAnswersTheNodeBehindTheEntryNotTheFirstOfItsPath) {
    define(L"<menu name='M'><menuitem name='X' value='item'/><submenu name='X'><menuitem name='Deep'/></submenu>"
           L"<menuitem name='P' modifierkeys='shift' groupid='g'/><menuitem name='P' modifierkeys='ctrl' groupid='g'/>"
           L"</menu>");
    std::vector<PluginMenuIterator> children;
    for (auto child = node(L"M").begin(); child != node(L"M").end(); ++child) children.emplace_back(child.node);
    ASSERT_EQ(children.size(), 4u);
    const auto entry = [](int number) {
        forms::UserAction action;
        action.kind = forms::UserActionKind::MenuClickEntry;
        action.number = number;
        return action;
    };
    // Entries in display order: X, X >, Deep, ----, the submenu's three, P, P, ----, the menu's three.
    const struct {
        forms::UserAction click;
        std::size_t child;
        std::int32_t action;
    } cases[] = {
        {forms::menuClickAction(L"M/X/**EDIT_MENU**"), 1, 0},
        {forms::menuClickAction(L"M/X/**EDIT_ORDER**"), 1, 5},
        {entry(1), 0, 0},
        {entry(8), 2, 0},
        {entry(9), 3, 0},
    };
    for (const auto& c : cases) {
        const std::wstring described = c.click.describe();
        SCOPED_TRACE(std::string(described.begin(), described.end()));
        forms::queueUserAction(c.click);
        std::int32_t action = -2;
        const PluginMenuIterator chosen = store().showMenu_Edit(node(L"M"), 0, 0, &action);
        EXPECT_EQ(chosen.node, children[c.child].node);
        EXPECT_EQ(action, c.action);
        EXPECT_TRUE(forms::userMisses().empty());
    }
}

// The editor's menu gives the nodes their paths and nothing else: what a show copies down would
// stay in the items and be taken for their own.
TEST_F(MenuEditShowTest, TheEditorsMenuCopiesNothingDownIntoTheNodes) {
    define(L"<menu name='M' defaultvalue='v' defaultdb='Sales' defaultscript='Go' defaultbgcolor='#f00'>"
           L"<submenu name='S'><menuitem name='I'/></submenu></menu>");
    const Answer answer = showEdit(L"M", {forms::menuClickAction(L"M/S/I")});
    ASSERT_EQ(answer.node, L"I");
    for (const wchar_t* path : {L"M/S", L"M/S/I"}) {
        const PluginMenuIterator n = store().findMenuItem(path);
        EXPECT_EQ(n->userValue(), L"");
        EXPECT_EQ(n->database(), L"");
        EXPECT_EQ(n->script(), L"");
        EXPECT_EQ(n->defaultBGColor(), _menuRGB_Unset);
    }
    EXPECT_EQ(store().findMenuItem(L"M/S/I")->menuItemPath(), L"M/S/I");
}

// One menu is open at a time: the editor's menu is refused inside a show, leaving the show its wait
// and its click, and once either closes the menus are free again.
TEST_F(MenuEditShowTest, TheEditorsMenuIsRefusedInsideAnOpenShow) {
    define(L"<menu name='Main'><menuitem name='Home'/></menu>");
    define(L"<menu name='E'><menuitem name='x'/></menu>");
    Answer inside;
    forms::setMenuHostCodeRunner([&](const std::wstring&, int) {
        inside = showEdit(L"E", {});
        EXPECT_EQ(store().shownMenuRefusal(node(L"E"), L"deleted"), L"");
    });
    const ucstring answer = show(L"Main", {forms::menuRunAction(L"edit E"), click(L"Main/Home")});
    EXPECT_EQ(inside.node, L"(end)");
    EXPECT_EQ(inside.action, -1);
    EXPECT_NE(answer.find(L"Main/Home"), ucstring::npos) << std::string(answer.begin(), answer.end());
    EXPECT_EQ(store().openMenuRefusal(L"The menu", L"shown", &*node(L"E")), L"");

    // The editor's own menu is refused to a show while it is open, and freed when it closes.
    std::wstring refusal;
    forms::setMenuHostCodeRunner([&](const std::wstring&, int) {
        refusal = store().openMenuRefusal(L"The menu", L"shown", &*node(L"Main"));
    });
    EXPECT_EQ(showEdit(L"E", {forms::menuRunAction(L"show Main"), forms::menuClickAction(L"E/x")}).node, L"x");
    EXPECT_EQ(refusal, L"The menu \"Main\" cannot be shown while the menu \"E\" is open.");
    EXPECT_EQ(store().shownMenuRefusal(node(L"E"), L"deleted"), L"");
    EXPECT_TRUE(forms::userMisses().empty());
}

// Out of memory at each allocation of the editor's menu in turn: it never throws, leaves no node
// pointing at a strip or entry that is gone and no menu open, and the next one answers its click.
TEST_F(MenuEditShowTest, AnEditorsMenuThatRunsOutOfMemoryAnywhereReleasesWhatItBuilt) {
    define(L"<menu name='M'><menuitem name='Item'/><submenu name='Sub'><menuitem name='In'/></submenu>"
           L"<insertmenu name='Other'/></menu>");
    const PluginMenuIterator menu = node(L"M");
    bool struckEveryTime = true;
    for (std::size_t nth = 1; struckEveryTime; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        {
            forms::queueUserAction(forms::menuClickAction(L"M/Sub/In"));
            std::int32_t action = -2;
            AllocationFault fault(nth);
            EXPECT_NO_THROW(store().showMenu_Edit(menu, 0, 0, &action));
            struckEveryTime = fault.struck();
        }
        forms::clearUserActions();
        EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
        const PluginMenuTree& tree = store().menuItems();
        for (PluginMenuIterator n = tree.begin(); n != tree.end(); ++n) {
            EXPECT_EQ(n->winMenu(), nullptr);
            EXPECT_EQ(n->winMenuItem(), nullptr);
        }
        EXPECT_EQ(store().shownMenuRefusal(menu, L"deleted"), L"");
        if (::testing::Test::HasFailure()) break;
        EXPECT_EQ(showEdit(L"M", {forms::menuClickAction(L"M/Sub/In")}).node, L"In");
    }
}

}  // namespace
