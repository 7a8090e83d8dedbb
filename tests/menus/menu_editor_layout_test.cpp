// The menu editor's dialogs apart from their windows: what each layout holds for each kind of node,
// what the item editor writes back, the delete question and the item-order moves.
#include "MenuShowFixture.h"
#include "MenuTestSupport.h"
#include "menus/Plugin_MenuEditor.h"

namespace {

// The controls of a layout in pre-order, one per line: id, then label or text in quotes, the
// entries in brackets, and "=value" for check boxes, radio groups and combo boxes; bordered boxes
// as their caption in angle brackets. Labels are named by text only.
std::wstring controlsOf(const DWLayout& layout) {
    std::wstring out;
    // The layout iterator visits every object in pre-order, so controls inside a box come right
    // after the box's own line, in the order the expected strings list them.
    for (auto object = layout.layout().begin(); object != layout.layout().end(); ++object) {
        const DWLOType type = object->type();
        // A bordered box contributes only its caption, such as "<Font Style>". Its children are
        // still reached by the next steps of the iteration. A box without a border falls through
        // to the checks below.
        if (DWLOTypeIsBox(type) && object->hasFeature(BoxBorder)) {
            out += L"<" + object->text() + L">\n";
            continue;
        }
        // Types at or below Unset and separators add no line at all.
        if (type <= DWLOType::Unset || type == DWLOType::Separator) continue;
        // Labels have no id in the output, which is why the expected strings hold lines like 'Menu
        // Name' with no number before them.
        if (type == DWLOType::Label) {
            out += L"'" + object->text() + L"'\n";
            continue;
        }
        out += std::to_wstring(object->objectID());
        if (!object->text().empty()) out += L" '" + object->text() + L"'";
        // Entries are joined with commas, for example " [Go,Other,Failed]" for a script combo box.
        if (object->itemCount() > 0) out += L" [" + stringlistJoinWithString(object->items(), L",") + L"]";
        // Only these three kinds print a value. Buttons and edit fields print their id and text
        // alone, as in "200 'OK'".
        if (type == DWLOType::CheckBox || type == DWLOType::RadioGroup || type == DWLOType::ComboBox)
            out += L" =" + std::to_wstring(object->value());
        out += L"\n";
    }
    return out;
}

// The lookup's found flag becomes a non-fatal expectation that carries the id. A missing control
// names itself in the failure while the test goes on.
DWLayoutIterator objectWithID(const DWLayout& layout, std::int32_t id) {
    bool found = false;
    DWLayoutIterator object = layout.findLayoutObjectWithID(id, &found);
    EXPECT_TRUE(found) << id;
    return object;
}

// Adds nothing of its own. It groups these tests under one suite name and gives them the fixture's
// define, node, show and store.
class MenuEditorLayoutTest : public MenuShowFixture {
};

TEST_F(MenuEditorLayoutTest, TheModeFollowsTheKindOfNode) {
    // One node of each kind. The insertmenu inserts M into itself, so its path is M/M.
    define(L"<menu name='M'><submenu name='S'><menuitem name='x'/></submenu><insertmenu name='M'/>"
           L"<menuitem name='-'/><menuitem name='I'/></menu>");
    // M/S/x checks that an item inside a submenu still gets the plain menu-item mode, whatever its
    // depth.
    const std::vector<std::pair<std::wstring, EditItemMode>> cases = {
        {L"M", EditItemModeMenu},          {L"M/S", EditItemModeSubmenu},   {L"M/M", EditItemModeInsertedMenu},
        {L"M/-", EditItemModeSeparator},   {L"M/I", EditItemModeMenuItem}, {L"M/S/x", EditItemModeMenuItem},
    };
    // The path is streamed into each failure so a failing case names itself.
    for (const auto& [path, mode] : cases) EXPECT_EQ(editItemModeOf(store(), node(path)), mode) << path;
}

// One row per node: its path, the window title its editor must carry, and the full controlsOf text
// expected for it.
struct LayoutCase {
    std::wstring path;
    const wchar_t* title;
    std::wstring controls;
};

TEST_F(MenuEditorLayoutTest, TheItemEditorHoldsTheFieldsOfEachKindWithTheNodesValues) {
    // The second menu gives the inserted-menu combo box a second entry. That combo lists M before
    // Other, although Other was defined first.
    define(L"<menu name='Other'><menuitem name='o'/></menu>");
    // M's defaults (Sales, Go, dv) have to appear in the submenu's and item's fields, since
    // neither sets them. I's value 'iv' replaces dv. The flags trace as follows: ctrl+cmd gives
    // 306 and 308 =1 on M; shift+opt gives 307 and 309 =1 on I; bold+underline gives 310 and 312
    // =1; mark bullet gives 313 =2 in [None,Check,Bullet,Diamond].
    define(L"<menu name='M' defaultdb='Sales' defaultscript='Go' faildb='Sales' failscript='Failed' "
           L"defaultvalue='dv' persistent='yes' modifierkeys='ctrl+cmd'>"
           L"<submenu name='S' groupid='sg' style='italic' enabled='no'><menuitem name='x'/></submenu>"
           L"<menuitem name='I' value='iv' groupid='g' mark='bullet' style='bold+underline' "
           L"modifierkeys='shift+opt'/>"
           L"<insertmenu name='Other' groupid='ig'/><menuitem name='-'/></menu>");
    // The separator's row has no name field, and its group id 305 prints with no text because the
    // separator sets none.
    const std::vector<LayoutCase> cases = {
        {L"M", L"Edit Menu...",
         L"'Menu Name'\n300 'M'\n'Default Database'\n301 'Sales' [Sales] =-1\n'Fail Database'\n"
         L"317 'Sales' [Sales] =-1\n'Default Value'\n304 'dv'\n316 'Persistent' =1\n'Default Script'\n"
         L"302 'Go' [Go,Other,Failed] =0\n'Fail Script'\n318 'Failed' [Go,Other,Failed] =0\n"
         L"< Modifier Keys Required to Show Menu>\n306 'Ctrl' =1\n307 'Shift' =0\n308 'Cmd (OS X Only)' =1\n"
         L"309 'Opt (OS X Only)' =0\n202 'Delete Menu'\n200 'OK'\n201 'Cancel'\n"},
        {L"M/S", L"Edit Submenu...",
         L"'Submenu Name'\n300 'S'\n'Default Database'\n301 'Sales' [Sales] =-1\n'Default Value'\n304 'dv'\n"
         L"303 'Enabled' =0\n'Default Script'\n302 'Go' [Go,Other,Failed] =0\n'Group ID'\n305 'sg'\n"
         L"< Modifier Keys Required to Show Submenu>\n306 'Ctrl' =0\n307 'Shift' =0\n308 'Cmd (OS X Only)' =0\n"
         L"309 'Opt (OS X Only)' =0\n<Font Style>\n310 'Bold' =0\n311 'Italic' =1\n312 'Underline' =0\n"
         L"202 'Delete Submenu'\n200 'OK'\n201 'Cancel'\n"},
        {L"M/I", L"Edit Menu Item...",
         L"'Item Name'\n300 'I'\n'Database'\n301 'Sales' [Sales] =-1\n'Value'\n304 'iv'\n303 'Enabled' =1\n'Script'\n"
         L"302 'Go' [Go,Other,Failed] =0\n'Group ID'\n305 'g'\n< Modifier Keys Required to Show Menu Item>\n306 'Ctrl' =0\n"
         L"307 'Shift' =1\n308 'Cmd (OS X Only)' =0\n309 'Opt (OS X Only)' =1\n<Font Style>\n310 'Bold' =1\n"
         L"311 'Italic' =0\n312 'Underline' =1\n313 'Mark' [None,Check,Bullet,Diamond] =2\n"
         L"202 'Delete Menu Item'\n200 'OK'\n201 'Cancel'\n"},
        {L"M/Other", L"Edit Inserted Menu...",
         L"'Menu to Insert'\n300 'Other' [M,Other] =0\n'Group ID'\n305 'ig'\n"
         L"< Modifier Keys Required to Insert Menu>\n306 'Ctrl' =0\n307 'Shift' =0\n308 'Cmd (OS X Only)' =0\n"
         L"309 'Opt (OS X Only)' =0\n202 'Delete Inserted Menu'\n200 'OK'\n201 'Cancel'\n"},
        {L"M/-", L"Edit Separator...",
         L"'Separator'\n'Group ID'\n305\n< Modifier Keys Required to Show Separator>\n306 'Ctrl' =0\n"
         L"307 'Shift' =0\n308 'Cmd (OS X Only)' =0\n309 'Opt (OS X Only)' =0\n202 'Delete Separator'\n200 'OK'\n"
         L"201 'Cancel'\n"},
    };
    for (const LayoutCase& c : cases) {
        // SCOPED_TRACE takes a narrow string, so each wide character of the path is narrowed one
        // by one. This is enough for the plain ASCII paths used here.
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        DWLayout layout;
        const PluginMenuIterator n = node(c.path);
        // The mode comes from editItemModeOf, the same lookup the previous test checks, so layout
        // and mode agree for each node.
        layoutEditItemDialog(&layout, store(), n, editItemModeOf(store(), n));
        EXPECT_EQ(layout.title(), c.title);
        // The whole control list is compared as one string, so any added, dropped, reordered or
        // relabelled control fails the case.
        EXPECT_EQ(controlsOf(layout), c.controls);
        // Only the handler closes the editor; every combo box takes free text.
        for (std::int32_t id : {200, 201, 202}) EXPECT_FALSE(objectWithID(layout, id)->hasFeature(ButtonCloses));
        // OK is the default button and Cancel the cancel button in every mode.
        EXPECT_TRUE(objectWithID(layout, 200)->hasFeature(ButtonDefault));
        EXPECT_TRUE(objectWithID(layout, 201)->hasFeature(ButtonCancel));
        // Every control is scanned rather than fixed ids, because which ids are combo boxes
        // differs by mode. For example, 300 is one only in the inserted-menu editor.
        for (auto object = layout.layout().begin(); object != layout.layout().end(); ++object) {
            if (object->type() == DWLOType::ComboBox) {
                EXPECT_TRUE(object->hasFeature(ComboBoxEditable));
            }
        }
    }
}

TEST_F(MenuEditorLayoutTest, TheEditorShowsInheritedValuesAndHintsForTheMode) {
    define(L"<menu name='M' defaultvalue='old' defaultdb='Sales' defaultscript='Go'><menuitem name='I'/></menu>");
    // The item shows what it inherits as the menu stands now, not what an earlier show copied down.
    show(L"M", {forms::menuOutsideAction()});
    // The menu's value changes after the show. The item's field must show dv, not the "old" that
    // was current when the show ran.
    node(L"M")->mutableUserValue() = L"dv";
    DWLayout layout;
    layoutEditItemDialog(&layout, store(), node(L"M/I"), EditItemModeMenuItem);
    EXPECT_EQ(objectWithID(layout, 304)->text(), L"dv");
    EXPECT_EQ(objectWithID(layout, 301)->text(), L"Sales");
    EXPECT_EQ(objectWithID(layout, 302)->text(), L"Go");
    // The hints are worded for the mode, here naming "this menu item".
    EXPECT_EQ(objectWithID(layout, 300)->hint(), L"Specify the name of this menu item.");
    EXPECT_EQ(objectWithID(layout, 301)->hint(), L"Specify the database that contains the script for this menu item.");
    EXPECT_EQ(objectWithID(layout, 313)->hint(), L"Specify the mark that shows up to the left of the menu item.");
}

// OK writes only what the person changed: a field left as shown keeps what the node holds now,
// also what host code wrote into it while the editor was open, and an inherited value shown in a
// field stays inherited.
TEST_F(MenuEditorLayoutTest, OnlyTheFieldsThePersonChangedAreWrittenBack) {
    define(L"<menu name='M' defaultvalue='dv' defaultdb='Sales' defaultscript='Go'>"
           L"<menuitem name='I' style='italic' mark='check'/><menuitem name='J'/>"
           L"<insertmenu name='Other'/><menuitem name='-'/></menu>");
    define(L"<menu name='Other'><menuitem name='o'/></menu>");
    show(L"M", {forms::menuOutsideAction()});

    DWLayout item;
    PluginMenuIterator i = node(L"M/I");
    layoutEditItemDialog(&item, store(), i, EditItemModeMenuItem);
    // A snapshot of the fields as first shown, taken before any edit. writeBackEditItem compares
    // against it to tell which fields the person changed.
    const EditItemFields shown = editItemFields(item);
    // A padded name with a doubled slash checks how the name is cleaned when it is written back.
    objectWithID(item, 300)->mutableText() = L"  A//B\\C  ";
    // The person turns on Ctrl, Opt and Bold, turns off Italic, picks mark 3 (Diamond in the mark
    // list), disables the item and types a group.
    objectWithID(item, 306)->setValue(1);
    objectWithID(item, 309)->setValue(1);
    objectWithID(item, 310)->setValue(1);
    objectWithID(item, 311)->setValue(0);
    objectWithID(item, 313)->setValue(3);
    objectWithID(item, 303)->setValue(0);
    objectWithID(item, 305)->mutableText() = L"grp";
    // Host code meanwhile: a value, a script, a key and a style of its own.
    i->mutableUserValue() = L"fresh";
    i->mutableScript() = L"Later";
    i->setModifiers(PluginMenuModifierShift);
    i->setStyle(PluginMenuStyleItalic | PluginMenuStyleUnderline);
    // Value and script were left as shown, so the host's "fresh" and "Later" stay. The modifier
    // and style boxes are merged one by one: the host's Shift and Underline stay beside the
    // person's Ctrl, Opt and Bold, and the person's cleared Italic removes the host's Italic.
    writeBackEditItem(shown, editItemFields(item), &*i);
    EXPECT_EQ(menutest::fieldsOf(*i), L"{value=fresh,group=grp,script=Later,disabled,mods=7,style=5,mark=3}");
    // The name is trimmed and "//" collapses to "/", while the backslash is kept.
    EXPECT_EQ(i->userName(), L"A/B\\C");

    // Nothing changed writes nothing: the values shown as inherited stay inherited.
    PluginMenuIterator j = node(L"M/J");
    // With the same fields passed as before and after, nothing differs. J must still hold nothing
    // of its own, even though its editor displayed dv, Sales and Go.
    DWLayout untouched;
    layoutEditItemDialog(&untouched, store(), j, EditItemModeMenuItem);
    writeBackEditItem(editItemFields(untouched), editItemFields(untouched), &*j);
    EXPECT_EQ(menutest::fieldsOf(*j), L"");

    // Dialogs without style boxes leave the style; only the item editor sets the mark, so an
    // inserted menu stays an inserted menu.
    for (const wchar_t* path : {L"M/Other", L"M/-"}) {
        PluginMenuIterator n = node(path);
        // Bold is set before the layout is built, so it is part of the snapshot. These dialogs
        // have no style boxes that could clear it.
        n->setStyle(PluginMenuStyleBold);
        DWLayout layout;
        layoutEditItemDialog(&layout, store(), n, editItemModeOf(store(), n));
        const EditItemFields before = editItemFields(layout);
        // Only the Shift box changes, so Shift alone must be written and the style left as it was.
        objectWithID(layout, 307)->setValue(1);
        writeBackEditItem(before, editItemFields(layout), &*n);
        EXPECT_EQ(n->style(), PluginMenuStyleBold) << path;
        EXPECT_EQ(n->modifiers(), PluginMenuModifierShift) << path;
    }
    // The inserted-menu editor has no mark field, so the mark that makes the node an inserted menu
    // is untouched.
    EXPECT_EQ(node(L"M/Other")->mark(), PluginMenuMarkInsertMenu);

    DWLayout menu;
    PluginMenuIterator m = node(L"M");
    layoutEditItemDialog(&menu, store(), m, EditItemModeMenu);
    const EditItemFields menuShown = editItemFields(menu);
    // The person turns Persistent on and types a fail database and fail script on a menu that had
    // none.
    objectWithID(menu, 316)->setValue(1);
    objectWithID(menu, 317)->mutableText() = L"Sales";
    objectWithID(menu, 318)->mutableText() = L"Failed";
    writeBackEditItem(menuShown, editItemFields(menu), &*m);
    // value, db and script are the menu's own values from its definition. faildb, failscript and
    // persistent are the new writes.
    EXPECT_EQ(menutest::fieldsOf(*m), L"{value=dv,db=Sales,script=Go,faildb=Sales,failscript=Failed,persistent}");
}

TEST_F(MenuEditorLayoutTest, TheDeleteQuestionNamesTheKindAndTheTypedName) {
    // The typed name is cleaned the same way as a stored name: " Tools " becomes Tools, and "A//B"
    // becomes A/B.
    EXPECT_EQ(editItemDeleteQuestion(EditItemModeMenu, L" Tools "), L"Are you sure you want to delete the Menu named Tools?");
    EXPECT_EQ(editItemDeleteQuestion(EditItemModeSubmenu, L"A//B"),
              L"Are you sure you want to delete the Submenu named A/B?");
    EXPECT_EQ(editItemDeleteQuestion(EditItemModeMenuItem, L"x"),
              L"Are you sure you want to delete the Menu item named x?");
    // An inserted menu is phrased as an item pointing to the named menu, and the separator's
    // question leaves the name out.
    EXPECT_EQ(editItemDeleteQuestion(EditItemModeInsertedMenu, L"Other"),
              L"Are you sure you want to delete the Insert Menu item pointing to Other?");
    EXPECT_EQ(editItemDeleteQuestion(EditItemModeSeparator, L"-"), L"Are you sure you want to delete the Separator?");
}

TEST_F(MenuEditorLayoutTest, TheAddItemOrderAndTextDialogsHoldTheirControls) {
    DWLayout add;
    layoutAddItemDialog(&add);
    EXPECT_EQ(add.title(), L"Add Menu Item...");
    EXPECT_EQ(controlsOf(add), L"203 'Add Menu Item'\n204 'Add Submenu'\n205 'Add Inserted Menu'\n"
                               L"206 'Add Separator'\n702 'Cancel'\n");
    EXPECT_TRUE(objectWithID(add, 702)->hasFeature(ButtonCancel));
    for (std::int32_t id : {203, 204, 205, 206, 702}) {
        // Unlike the item editor's buttons, every button here closes the dialog itself, and each
        // is at least 160 wide.
        EXPECT_TRUE(objectWithID(add, id)->hasFeature(ButtonCloses));
        EXPECT_EQ(objectWithID(add, id)->minWidth(), 160);
    }

    define(L"<menu name='M'><menuitem name='-'/><submenu name='S'><menuitem name='x'/></submenu>"
           L"<insertmenu name='O'/><menuitem name='Plain'/></menu>");
    DWLayout order;
    layoutItemOrderDialog(&order, node(L"M"));
    EXPECT_EQ(order.title(), L"Edit Item Order...");
    // Separators and plain items show as they are, while submenus and inserted menus are prefixed
    // with their kind, for example "Submenu: S".
    EXPECT_EQ(controlsOf(order), L"314 [<seperator>,Submenu: S,Inserted Menu: O,Plain]\n209 'Move to Top'\n"
                                 L"207 'Move Up'\n208 'Move Down'\n210 'Move to Bottom'\n200 'OK'\n201 'Cancel'\n");
    // The order list is checked to carry no features at all.
    EXPECT_EQ(objectWithID(order, 314)->features(), 0);
    // The order dialog grows to the right and downward, with live resizing.
    EXPECT_TRUE(order.resizableRight() && order.resizableDown() && order.liveResize());

    DWLayout text;
    layoutMenuTextDialog(&text, {L"<MirVel>", L"</MirVel>"}, true);
    EXPECT_EQ(text.title(), L"Menu JSON...");
    // Each line handed in becomes one entry of list 315, in the same order.
    EXPECT_EQ(controlsOf(text), L"315 [<MirVel>,</MirVel>]\n200 'OK'\n");
    EXPECT_TRUE(objectWithID(text, 200)->hasFeature(ButtonDefault | ButtonCancel | ButtonCloses));
    // The one OK button is default, cancel and closing at once, and this check also proves it has
    // no other feature.
    EXPECT_EQ(objectWithID(text, 200)->features(), ButtonDefault | ButtonCancel | ButtonCloses);
}

struct MoveCase {
    // The id of the button pressed.
    std::int32_t button;
    // The index of the selected entry, or -1 for no selection.
    std::int32_t selection;
    // The value moveItemOrderEntry must return: the entry's new index, or -1 when nothing moves.
    std::int32_t answer;
    std::wstring order;  // the menu's children afterwards
};

TEST_F(MenuEditorLayoutTest, MoveButtonsReorderTheChildrenAndTheirEntriesAlike) {
    // Traces: MoveToTop at 2 puts c first and returns 0. MoveUp at 2 puts c above b, taking b1
    // along, and returns 1. The rows with -1 cover moves already at an end, selections outside
    // 0..3, and a button that is not a move; each leaves the order as defined.
    const std::vector<MoveCase> cases = {
        {MenuEditorMoveToTop, 2, 0, L"M(c a b(b1) d)"},
        {MenuEditorMoveUp, 2, 1, L"M(a c b(b1) d)"},
        {MenuEditorMoveDown, 1, 2, L"M(a c b(b1) d)"},
        {MenuEditorMoveToBottom, 1, 3, L"M(a c d b(b1))"},
        {MenuEditorMoveToTop, 0, -1, L"M(a b(b1) c d)"},
        {MenuEditorMoveUp, 0, -1, L"M(a b(b1) c d)"},
        {MenuEditorMoveDown, 3, -1, L"M(a b(b1) c d)"},
        {MenuEditorMoveToBottom, 3, -1, L"M(a b(b1) c d)"},
        {MenuEditorMoveUp, -1, -1, L"M(a b(b1) c d)"},
        {MenuEditorMoveDown, 4, -1, L"M(a b(b1) c d)"},
        {MenuEditorOK, 1, -1, L"M(a b(b1) c d)"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " at " << c.selection);
        // The store is cleared and the menu defined again, so every case starts from the same
        // tree.
        store().clear();
        define(L"<menu name='M'><menuitem name='a'/><submenu name='b'><menuitem name='b1'/></submenu>"
               L"<menuitem name='c'/><menuitem name='d'/></menu>");
        // Ties each entry to its node as the menu stands now. The moves and the undo both work
        // through this list.
        ItemOrderList list = itemOrderListOf(node(L"M"));
        // The entries are written as itemOrderEntry would give them, so the comparison below can
        // check that the moves keep them in step with the tree.
        ucstringlist entries = {L"a", L"Submenu: b", L"c", L"d"};
        EXPECT_EQ(moveItemOrderEntry(store().mutableMenuItems(), &list, c.button, c.selection, &entries), c.answer);
        EXPECT_EQ(menutest::render(store()), c.order);
        // The list follows the tree, entry for entry.
        ucstringlist expected;
        for (auto child = node(L"M").begin(); child != node(L"M").end(); ++child)
            expected.push_back(itemOrderEntry(PluginMenuIterator(child)));
        EXPECT_EQ(entries, expected);
        // The undo must return the defined order in every case, including those that moved
        // nothing.
        undoItemOrderMoves(store().mutableMenuItems(), &list);
        EXPECT_EQ(menutest::render(store()), L"M(a b(b1) c d)");
    }
    // The message names the action of the button pressed.
    EXPECT_EQ(itemOrderNoSelectionMessage(MenuEditorMoveToBottom), L"Please choose a Menu Item to Move to the Bottom.");
    EXPECT_EQ(itemOrderNoSelectionMessage(MenuEditorMoveUp), L"Please choose a Menu Item to Move Up.");
}

// Host code adds and renames children while the list is open: each move acts on the node behind
// the entry chosen, every entry shows its node's name again, and the undo gives back only the
// person's moves, leaving the added children where host code put them.
TEST_F(MenuEditorLayoutTest, MovesActOnTheEntrysNodeWhateverHostCodeDid) {
    define(L"<menu name='M'><menuitem name='a'/><menuitem name='b'/><menuitem name='c'/></menu>");
    ItemOrderList list = itemOrderListOf(node(L"M"));
    ucstringlist entries = {L"a", L"b", L"c"};
    PluginMenuTree& tree = store().mutableMenuItems();
    // Moving entry 0 (a) down gives M(b a c) and returns 1.
    EXPECT_EQ(moveItemOrderEntry(tree, &list, MenuEditorMoveDown, 0, &entries), 1);
    // Host code adds x before c and y before b, then renames c, behind the list's back.
    define(L"<insertmenuitem name='x' before='M/c'/><insertmenuitem name='y' before='M/b'/>");
    node(L"M/c")->mutableUserName() = L"C";
    EXPECT_EQ(menutest::render(store()), L"M(y b a x C)");
    // Entry 1 is a. It goes below C, the next listed node, passing x, which is not in the list.
    // The entries now read b, C, a, with C shown under its new name.
    EXPECT_EQ(moveItemOrderEntry(tree, &list, MenuEditorMoveDown, 1, &entries), 2);
    EXPECT_EQ(menutest::render(store()), L"M(y b x C a)");
    EXPECT_EQ(entries, (ucstringlist{L"b", L"C", L"a"}));
    // Entry 1 is now C. To the top means before every child, including the added y.
    EXPECT_EQ(moveItemOrderEntry(tree, &list, MenuEditorMoveToTop, 1, &entries), 0);
    EXPECT_EQ(menutest::render(store()), L"M(C y b x a)");
    // Entry 2 (a) moves up above b, the entry before it, jumping over x.
    EXPECT_EQ(moveItemOrderEntry(tree, &list, MenuEditorMoveUp, 2, &entries), 1);
    EXPECT_EQ(menutest::render(store()), L"M(C y a b x)");
    EXPECT_EQ(entries, (ucstringlist{L"C", L"a", L"b"}));
    // Undo returns a, b and C to their first order, while the added y and x stay in the menu.
    undoItemOrderMoves(tree, &list);
    EXPECT_EQ(menutest::render(store()), L"M(y a b x C)");
}

}  // namespace
