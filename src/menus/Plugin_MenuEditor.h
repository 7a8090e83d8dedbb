// The menu editor's dialogs as layouts, and the rules they follow apart from any window: the kind
// of node an item editor edits, what its OK writes back into the node, the delete question, the
// entries of the item-order list and how its move buttons reorder a menu's children.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "dialogs/DW_Layout.h"
#include "menus/Plugin_Menus.h"

// The kind of node the item editor edits; -1 while no editor is open.
enum EditItemMode : std::int32_t {
    EditItemModeNone = -1,
    EditItemModeMenu = 0,
    EditItemModeSubmenu = 1,
    EditItemModeMenuItem = 2,
    EditItemModeInsertedMenu = 3,
    EditItemModeSeparator = 4,
};

enum EditItemResult : std::int32_t {
    EditItemResultCancelled = 0,
    EditItemResultAccepted = 1,
    EditItemResultDeleted = 2,
};

// Object ids of the editor's dialogs. Boxes, labels, spaces and fills count up from the root's.
enum MenuEditorObjectID : std::int32_t {
    MenuEditorOK = 200,
    MenuEditorCancel = 201,
    MenuEditorDelete = 202,
    MenuEditorAddMenuItem = 203,
    MenuEditorAddSubmenu = 204,
    MenuEditorAddInsertedMenu = 205,
    MenuEditorAddSeparator = 206,
    MenuEditorMoveUp = 207,
    MenuEditorMoveDown = 208,
    MenuEditorMoveToTop = 209,
    MenuEditorMoveToBottom = 210,
    MenuEditorName = 300,
    MenuEditorDatabase = 301,
    MenuEditorScript = 302,
    MenuEditorEnabled = 303,
    MenuEditorValue = 304,
    MenuEditorGroupID = 305,
    MenuEditorCtrl = 306,
    MenuEditorShift = 307,
    MenuEditorCmd = 308,
    MenuEditorOpt = 309,
    MenuEditorBold = 310,
    MenuEditorItalic = 311,
    MenuEditorUnderline = 312,
    MenuEditorMark = 313,
    MenuEditorItemList = 314,
    MenuEditorMenuText = 315,
    MenuEditorPersistent = 316,
    MenuEditorFailDatabase = 317,
    MenuEditorFailScript = 318,
    MenuEditorRoot = 700,
    MenuEditorAddItemCancel = 702,
};

// Menu for a top-level node, else Submenu with children, InsertedMenu for the insert mark,
// Separator for "-", else MenuItem.
EditItemMode editItemModeOf(const PluginMenus& store, PluginMenuIterator node);

// The add-item dialog: four buttons for the kinds and Cancel.
void layoutAddItemDialog(DWLayout* layout);

// The item editor for a node of the store in the given mode. The database and script boxes list
// the host's open databases and the scripts of the node's database; an inserted menu's name box
// lists every top-level menu.
void layoutEditItemDialog(DWLayout* layout, const PluginMenus& store, PluginMenuIterator node, EditItemMode mode);

// A name as typed in the editor's name field: trimmed, then unescaped.
ucstring editItemNameFromText(const ucstring& text);

// The item editor's fields as its layout holds them, by object id: the text of each text field and
// the value of each box and of the mark's radio group that the layout has.
struct EditItemFields {
    std::map<std::int32_t, ucstring> texts;
    std::map<std::int32_t, std::int32_t> values;
};
EditItemFields editItemFields(const DWLayout& layout);

// What an accepted item editor writes into its node: only the fields the person changed, those whose
// value as the window left them (`edited`) differs from the value the editor opened with (`shown`),
// so that what host code changed in the node meanwhile stays. Each modifier key and style box sets
// or clears its own key or style; a name is written as editItemNameFromText gives it.
void writeBackEditItem(const EditItemFields& shown, const EditItemFields& edited, PluginMenuItem* node);

// The message refusing a name that the item editor's OK cannot take, since the menu would not read
// back: a blank name (menus, submenus, items, inserted menus), or "-" for a submenu or an inserted
// menu. Empty when the name can be taken; the name is as editItemNameFromText gives it.
ucstring editItemNameRefusal(EditItemMode mode, const ucstring& name);

// The message refusing a submenu added below `parent` (a menu or submenu) when the menu holds as many
// levels of submenus there as a menu may; empty when it can be added.
ucstring addSubmenuRefusal(PluginMenuIterator parent);

// The delete button's question for a mode and the name in the name field.
ucstring editItemDeleteQuestion(EditItemMode mode, const ucstring& nameText);

// The item-order dialog for the children of a menu or submenu.
void layoutItemOrderDialog(DWLayout* layout, PluginMenuIterator menu);
// The list entry of one child: "<seperator>", "Submenu: " name, "Inserted Menu: " name, or the name.
ucstring itemOrderEntry(PluginMenuIterator child);

// The message for a move button pressed with no entry selected; empty for other ids.
ucstring itemOrderNoSelectionMessage(std::int32_t buttonID);

// The item-order dialog's list while it is open: the node behind each entry, in the list's order,
// and the person's moves, each as the node moved and the sibling it stood before (null when it was
// the last). Host code run in the dialog's wait may add children or change them, never free one
// (the dialog holds the menu), so the nodes stay valid.
struct ItemOrderList {
    struct Move {
        PluginMenuTree::tree_node* node;
        PluginMenuTree::tree_node* before;
    };
    std::vector<PluginMenuTree::tree_node*> nodes;
    std::vector<Move> moves;
};
// The list of a menu's or submenu's children as they stand.
ItemOrderList itemOrderListOf(PluginMenuIterator menu);

// Moves the node behind entry `selection` as the move button says, whatever host code did to the
// children meanwhile: up before the node of the entry above, down after the node of the entry below,
// or to the top or bottom of the menu's children. Its entry in `entries` and in the list moves with
// it, and every entry is written again from its node. Answers the new selection, or -1 when nothing
// moved (an unknown button, a selection outside the list, the first entry moved up or the last
// moved down).
std::int32_t moveItemOrderEntry(PluginMenuTree& tree, ItemOrderList* list, std::int32_t buttonID,
                                std::int32_t selection, ucstringlist* entries);
// Undoes the person's moves, the last first, each node put back before the sibling it stood before
// (or last); what host code did to the children stays.
void undoItemOrderMoves(PluginMenuTree& tree, ItemOrderList* list);

// The menu-text dialog: the lines in a multi-line field and OK; titled for XML or JSON.
void layoutMenuTextDialog(DWLayout* layout, const ucstringlist& lines, bool json);
