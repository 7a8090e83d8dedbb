// The menu editor's dialogs shown to a scripted person: what the add-item dialog answers, the item
// editor's OK, Cancel and Delete with their checks, the script list following the database, the
// item-order moves and what Cancel gives back, and the menu-text dialog.
#include "DialogPerson.h"
#include "MenuShowFixture.h"
#include "MenuTestSupport.h"
#include "menus/Plugin_MenuEditor.h"

namespace {

using P = DialogPerson;

// These are the dialog titles that DialogPerson steps are addressed to; the empty title is used
// for the message boxes, whose buttons are clicked by number.
const std::wstring kAdd = L"Add Menu Item...";
const std::wstring kMenu = L"Edit Menu...";
const std::wstring kItem = L"Edit Menu Item...";
const std::wstring kOrder = L"Edit Item Order...";
const std::wstring kMessage = L"";

class MenuEditorDialogTest : public MenuShowFixture {
};

TEST_F(MenuEditorDialogTest, TheAddItemDialogAnswersTheKindChosen) {
    // Buttons 203 to 206 answer kinds 1 to 4; button 702, or closing the dialog, answers -1.
    const std::vector<std::pair<P::Step, std::int32_t>> cases = {
        {P::click(kAdd, 203), 1}, {P::click(kAdd, 204), 2}, {P::click(kAdd, 205), 3},
        {P::click(kAdd, 206), 4}, {P::click(kAdd, 702), -1}, {P::close(kAdd), -1},
    };
    for (const auto& [step, answer] : cases) {
        // Each case gets a fresh person with a single step, and done() confirms that step was
        // used.
        DialogPerson person({step});
        EXPECT_EQ(store().showAddItemDialog(), answer);
        EXPECT_TRUE(person.done());
    }
    // Through the editor's context menu: the submenu and the kind, or the submenu and nothing.
    define(L"<menu name='M'><submenu name='S'><menuitem name='x'/></submenu></menu>");
    for (const auto& [step, answer] : {std::pair{P::click(kAdd, 205), 3}, std::pair{P::click(kAdd, 702), -1}}) {
        DialogPerson person({step});
        forms::queueUserAction(forms::menuClickAction(L"M/S/**ADD_ITEM**"));
        std::int32_t action = 0;
        // The ADD_ITEM entry returns the submenu as the node, with the dialog's answer as the
        // action.
        EXPECT_EQ(store().showMenu_Edit(node(L"M"), 0, 0, &action)->userName(), L"S");
        EXPECT_EQ(action, answer);
    }
}

TEST_F(MenuEditorDialogTest, AMenuCannotTakeTheNameOfAnotherMenu) {
    define(L"<menu name='Other'><menuitem name='o'/></menu>");
    define(L"<menu name='M'><submenu name='S'><menuitem name='x'/></submenu></menu>");
    // " Other " is refused even with its blanks, and button 1 closes the message. Then "A//B" is
    // accepted, naming the menu A/B, which findMenu finds below.
    DialogPerson person({P::type(kMenu, 300, L" Other "), P::click(kMenu, 200), P::click(kMessage, 1),
                         P::type(kMenu, 300, L"A//B"), P::click(kMenu, 200)});
    EXPECT_EQ(store().showEditItemDialog(node(L"M")), EditItemResultAccepted);
    EXPECT_TRUE(person.done());
    EXPECT_EQ(person.messages(),
              std::vector<std::wstring>{L"The Menu Name you have chosen is not unique.  Please choose another name."});
    // The renamed menu renders as A//B and keeps its submenu; Other is untouched.
    EXPECT_EQ(menutest::render(store()), L"A//B(S(x)); Other(o)");

    // A submenu may take a menu's name, and a menu its own.
    DialogPerson again({P::type(L"Edit Submenu...", 300, L"Other"), P::click(L"Edit Submenu...", 200),
                        P::click(kMenu, 200)});
    // Renaming submenu S to Other is accepted although a menu has that name; the menu then accepts
    // its own name unchanged.
    EXPECT_EQ(store().showEditItemDialog(node(L"A//B/S")), EditItemResultAccepted);
    EXPECT_EQ(store().showEditItemDialog(store().findMenu(L"A/B")), EditItemResultAccepted);
    EXPECT_TRUE(again.done());
    EXPECT_EQ(menutest::render(store()), L"A//B(Other(x)); Other(o)");
}

// Names that would not read back from the persistent-menus file are refused; the editor stays open.
TEST_F(MenuEditorDialogTest, ANameThatWouldNotReadBackIsRefused) {
    define(L"<menu name='M'><submenu name='S'><menuitem name='x'/></submenu><menuitem name='I'/>"
           L"<insertmenu name='Other'/></menu>");
    // The render with fields is taken before the cases; every refused name must leave it the same.
    const std::wstring before = menutest::render(store(), true);
    const struct {
        const wchar_t* path;
        const wchar_t* title;
        const wchar_t* typed;
        const wchar_t* message;
    } cases[] = {
        {L"M", L"Edit Menu...", L"   ", L"The Menu Name you have chosen is empty.  Please choose another name."},
        {L"M/S", L"Edit Submenu...", L"", L"The Submenu Name you have chosen is empty.  Please choose another name."},
        {L"M/I", L"Edit Menu Item...", L" ", L"The Item Name you have chosen is empty.  Please choose another name."},
        {L"M/Other", L"Edit Inserted Menu...", L"",
         L"The Menu to Insert you have chosen is empty.  Please choose another name."},
        {L"M/S", L"Edit Submenu...", L"-", L"The Submenu Name cannot be -.  Please choose another name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.path) + L" '" + c.typed + L"'");
        // Steps: type, OK, close the message with button 1, then Cancel. The editor is still open
        // after the refusal, so the result is Cancelled.
        DialogPerson person({P::type(c.title, 300, c.typed), P::click(c.title, 200), P::click(kMessage, 1),
                             P::click(c.title, 201)});
        EXPECT_EQ(store().showEditItemDialog(node(c.path)), EditItemResultCancelled);
        EXPECT_TRUE(person.done());
        EXPECT_EQ(person.messages(), std::vector<std::wstring>{c.message});
        EXPECT_EQ(menutest::render(store(), true), before);
    }
}

TEST_F(MenuEditorDialogTest, CancelChangesNothingAndDeleteAsksFirst) {
    define(L"<menu name='M'><menuitem name='I' value='v'/><menuitem name='-'/></menu>");
    // The first editor is cancelled after a rename and a check. On a delete question, button 4
    // keeps the editor open and button 3 confirms; the separator's editor confirms at once.
    DialogPerson person({P::type(kItem, 300, L"Renamed"), P::check(kItem, 307), P::click(kItem, 201),
                         P::click(kItem, 202), P::click(kMessage, 4), P::click(kItem, 202), P::click(kMessage, 3),
                         P::click(L"Edit Separator...", 202), P::click(kMessage, 3)});
    EXPECT_EQ(store().showEditItemDialog(node(L"M/I")), EditItemResultCancelled);
    EXPECT_EQ(menutest::render(store(), true), L"M(I{value=v} -)");
    // Deleted only reports the choice; the render below shows both nodes still in place.
    EXPECT_EQ(store().showEditItemDialog(node(L"M/I")), EditItemResultDeleted);
    EXPECT_EQ(store().showEditItemDialog(node(L"M/-")), EditItemResultDeleted);
    EXPECT_TRUE(person.done());
    EXPECT_EQ(person.messages(), (std::vector<std::wstring>{L"Are you sure you want to delete the Menu item named I?",
                                                           L"Are you sure you want to delete the Menu item named I?",
                                                           L"Are you sure you want to delete the Separator?"}));
    // Deleting is the caller's work.
    EXPECT_EQ(menutest::render(store(), true), L"M(I{value=v} -)");
}

TEST_F(MenuEditorDialogTest, TheScriptListFollowsTheDatabase) {
    // Stock is opened with the scripts Count and Order; the script choice picks Order.
    host::HostModel::instance().openDatabase("Stock", {"Count", "Order"});
    define(L"<menu name='M'><menuitem name='I' db='Sales' script='Go'/></menu>");
    // Choosing Stock lists its scripts; the second one is picked. Emptying the database box empties
    // the script list, so the script typed afterwards stands alone.
    DialogPerson person({P::select(kItem, 301, 1), P::select(kItem, 302, 1), P::click(kItem, 200),
                         P::type(kItem, 301, L""), P::type(kItem, 302, L"Free"), P::click(kItem, 200)});
    ASSERT_EQ(store().showEditItemDialog(node(L"M/I")), EditItemResultAccepted);
    EXPECT_EQ(menutest::render(store(), true), L"M(I{db=Stock,script=Order})");
    ASSERT_EQ(store().showEditItemDialog(node(L"M/I")), EditItemResultAccepted);
    // With the database cleared, only the typed script Free is kept.
    EXPECT_EQ(menutest::render(store(), true), L"M(I{script=Free})");
    EXPECT_TRUE(person.done());
}

TEST_F(MenuEditorDialogTest, MovesActAtOnceAndOnlyOKKeepsThem) {
    define(L"<menu name='First'><menuitem name='f'/></menu>");
    define(L"<menu name='M' persistent='no'><menuitem name='a'/><submenu name='b'><menuitem name='b1'/></submenu>"
           L"<menuitem name='c'/></menu>");
    define(L"<menu name='Last'><menuitem name='l'/></menu>");
    const std::wstring before = menutest::render(store(), true);
    // No selection: the message; then the submenu to the top and c up; Cancel gives all back, in
    // the same place among the menus.
    DialogPerson person({P::click(kOrder, 207), P::click(kMessage, 1), P::select(kOrder, 314, 1),
                         P::click(kOrder, 209), P::select(kOrder, 314, 2), P::click(kOrder, 207),
                         P::click(kOrder, 201), P::select(kOrder, 314, 0), P::click(kOrder, 210),
                         P::click(kOrder, 200)});
    // The first show ends with Cancel. The second selects a at row 0, and button 210 sends it to
    // the bottom, so a b c becomes b c a, kept by OK (200).
    store().showEditItemOrderDialog(node(L"M"));
    EXPECT_EQ(menutest::render(store(), true), before);
    EXPECT_EQ(person.messages(), std::vector<std::wstring>{L"Please choose a Menu Item to Move Up."});
    store().showEditItemOrderDialog(node(L"M"));
    // The menus keep their places around M; only M's children changed order.
    EXPECT_EQ(menutest::render(store()), L"Last(l); M(b(b1) c a); First(f)");
    EXPECT_TRUE(person.done());
}

TEST_F(MenuEditorDialogTest, TheMenuTextDialogShowsTheMenuInTheFormatChosen) {
    define(L"<menu name='M'><menuitem name='a' value='1'/></menu>");
    // Format 0 opens the XML dialog and 1 the JSON one; each case checks only the start of the
    // shown text.
    const std::vector<std::tuple<std::int32_t, std::wstring, std::wstring>> cases = {
        {0, L"Menu XML...", L"<MirVel>\r\n    <menu action='update' name='M'>\r\n      <menuitem name='a' value='1'/>"},
        {1, L"Menu JSON...", L"{\"MirVel\" :\r\n    [\r\n        {"},
    };
    for (const auto& [format, title, start] : cases) {
        // Text typed into the field is dropped.
        DialogPerson person({P::type(title, 315, L"<menu name='Typed'/>"), P::click(title, 200)});
        store().showMenuDialog(node(L"M"), format);
        ASSERT_TRUE(person.done());
        // The first snapshot the person saw holds the field as the dialog filled it, before
        // anything was typed.
        const forms::ControlSnapshot* field = person.seen().front().control(315);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text.substr(0, start.size()), start);
    }
    // Neither dialog changed the menu, even though text was typed and OK was clicked.
    EXPECT_EQ(menutest::render(store(), true), L"M(a{value=1})");
}

}  // namespace
