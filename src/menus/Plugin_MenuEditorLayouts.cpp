// The menu editor's dialogs as layouts, the item editor's write-back and the item-order moves.
#include <algorithm>
#include <span>

#include "core/Plugin_Scripts.h"
#include "menus/Plugin_MenuEditor.h"

namespace {

constexpr std::int32_t kLabelWidth = 120;
constexpr std::int32_t kFieldWidth = 160;
constexpr std::int32_t kSpaceWidth = 128;
constexpr std::int32_t kButtonWidth = 160;

// Adds objects under a layout, giving boxes, labels, spaces and fills the ids that follow the root's.
class EditorLayout {
public:
    // Unnamed objects (boxes, labels, spaces, fills) take nextID_ and advance it. Edits, combo
    // boxes, check boxes and buttons take the id the caller passes and leave the counter alone.
    EditorLayout(DWLayout* layout, std::int32_t nextID) : layout_(*layout), nextID_(nextID) {}

    DWLayoutIterator hbox(DWLayoutIterator parent) { return layout_.addHBox(parent, nextID_++); }
    DWLayoutIterator vbox(DWLayoutIterator parent) { return layout_.addVBox(parent, nextID_++); }
    DWLayoutIterator fill(DWLayoutIterator parent) { return layout_.addFill(parent, nextID_++); }
    DWLayoutIterator space(DWLayoutIterator parent, std::int32_t minWidth) {
        DWLayoutIterator space = layout_.addSpace(parent, nextID_++);
        space->setMinWidth(minWidth);
        return space;
    }
    DWLayoutIterator label(DWLayoutIterator parent, const ucstring& text) {
        DWLayoutIterator label = layout_.addLabel(parent, nextID_++, text);
        label->setMinWidth(kLabelWidth);
        return label;
    }
    DWLayoutIterator edit(DWLayoutIterator parent, std::int32_t id, const ucstring& text, const ucstring& hint) {
        DWLayoutIterator edit = layout_.addEdit(parent, id);
        edit->setMinWidth(kFieldWidth);
        edit->mutableText() = text;
        edit->mutableHint() = hint;
        return edit;
    }
    DWLayoutIterator combo(DWLayoutIterator parent, std::int32_t id, const ucstring& text, const ucstringlist& entries,
                           const ucstring& hint) {
        DWLayoutIterator combo = layout_.addComboBox(parent, id);
        // The combo box is editable, so a name missing from its list can still be typed. Its text
        // is set after the entries are added.
        combo->addFeature(ComboBoxEditable);
        combo->setMinWidth(kFieldWidth);
        combo->appendItems(entries);
        combo->mutableText() = text;
        combo->mutableHint() = hint;
        return combo;
    }
    DWLayoutIterator check(DWLayoutIterator parent, std::int32_t id, const ucstring& text, bool checked,
                           const ucstring& hint = ucstring()) {
        DWLayoutIterator check = layout_.addCheckBox(parent, id, text);
        check->setValue(checked ? 1 : 0);
        check->mutableHint() = hint;
        return check;
    }
    DWLayoutIterator button(DWLayoutIterator parent, std::int32_t id, const ucstring& text, DWLOFeature features) {
        DWLayoutIterator button = layout_.addButton(parent, id, text);
        button->addFeature(features);
        return button;
    }

private:
    DWLayout& layout_;
    std::int32_t nextID_;
};

// Texts that differ by the item editor's mode, indexed by it.
struct ModeTexts {
    const wchar_t* text[5];
    // The mode must be one of the five kinds. EditItemModeNone (-1) has no entry in these tables.
    const wchar_t* operator[](EditItemMode mode) const { return text[mode]; }
};

// Every table lists its entries in mode order: Menu, Submenu, Item, Inserted Menu, Separator. A
// mode that lacks the field gets an empty text.
const ModeTexts kNameLabel = {{L"Menu Name", L"Submenu Name", L"Item Name", L"Menu to Insert", L"Separator"}};
const ModeTexts kNameHint = {{L"Specify the name of this menu.", L"Specify the name of this submenu.",
                              L"Specify the name of this menu item.", L"Specify the name of the menu to insert.", L""}};
const ModeTexts kDatabaseHint = {{L"Specify the default database for each item in this menu.",
                                  L"Specify the default database for each item in this submenu.",
                                  L"Specify the database that contains the script for this menu item.", L"", L""}};
const ModeTexts kValueHint = {{L"Specify the default value for each item in this menu.",
                               L"Specify the default value for each item in this submenu.",
                               L"Specify the value that is returned for this menu item.", L"", L""}};
const ModeTexts kScriptHint = {{L"Specify the default script to call for each item in this menu.",
                                L"Specify the default script to call for each item in this submenu.",
                                L"Specify the script to call when this menu item is selected.", L"", L""}};
const ModeTexts kEnabledHint = {{L"", L"Uncheck this to disable this submenu.", L"Uncheck this to disable this menu item.",
                                 L"", L""}};
const ModeTexts kModifierCaption = {{L" Modifier Keys Required to Show Menu", L" Modifier Keys Required to Show Submenu",
                                     L" Modifier Keys Required to Show Menu Item",
                                     L" Modifier Keys Required to Insert Menu",
                                     L" Modifier Keys Required to Show Separator"}};
const ModeTexts kDeleteButton = {{L"Delete Menu", L"Delete Submenu", L"Delete Menu Item", L"Delete Inserted Menu",
                                  L"Delete Separator"}};
const ModeTexts kTitle = {{L"Edit Menu...", L"Edit Submenu...", L"Edit Menu Item...", L"Edit Inserted Menu...",
                           L"Edit Separator..."}};
const ModeTexts kDeleteWhat = {{L"Menu named ", L"Submenu named ", L"Menu item named ", L"Insert Menu item pointing to ",
                                L"Separator"}};

ucstringlist openDatabases() {
    ucstringlist names;
    dbNames(&names);
    return names;
}

ucstringlist scriptsOf(const ucstring& database) {
    ucstringlist names;
    // A blank database gives an empty list without asking scriptNames.
    if (!database.empty()) scriptNames(database, &names);
    return names;
}

// The text, or value above 0, of an object when the layout holds it.
bool layoutText(const DWLayout& layout, std::int32_t id, ucstring* text) {
    bool found = false;
    DWLayoutIterator object = layout.findLayoutObjectWithID(id, &found);
    // The output is left untouched when the layout lacks the id.
    if (found) *text = object->text();
    return found;
}

bool layoutValue(const DWLayout& layout, std::int32_t id, std::int32_t* value) {
    bool found = false;
    DWLayoutIterator object = layout.findLayoutObjectWithID(id, &found);
    if (found) *value = object->value();
    return found;
}

// The text a show would give the node now: its own, else the nearest ancestor's. Read from the tree
// rather than from what the last show left on the node, which may be out of date.
ucstring effectiveText(PluginMenuIterator node, const ucstring& (PluginMenuItem::*own)() const) {
    // The loop walks the parent links until there are none. For example, an item with no script
    // under a submenu whose script is S shows S.
    for (const PluginMenuTree::tree_node* at = node.node; at != nullptr; at = at->parent)
        if (const ucstring& text = (at->data.*own)(); !text.empty()) return text;
    return ucstring();
}

}  // namespace

EditItemMode editItemModeOf(const PluginMenus& store, PluginMenuIterator node) {
    // The order of the tests matters. A top-level node is a Menu even when it has children. A
    // child with children is a Submenu whatever its mark. A childless node with the insert mark is
    // an Inserted Menu even if it is named "-".
    if (store.isTopLevelMenu(node)) return EditItemModeMenu;
    if (node.number_of_children() > 0) return EditItemModeSubmenu;
    if (node->mark() == PluginMenuMarkInsertMenu) return EditItemModeInsertedMenu;
    if (node->userName() == L"-") return EditItemModeSeparator;
    return EditItemModeMenuItem;
}

void layoutAddItemDialog(DWLayout* layout) {
    DWLayoutIterator root = layout->setupLayout(MenuEditorRoot, true);
    EditorLayout add(layout, MenuEditorRoot + 1);
    const struct {
        std::int32_t id;
        const wchar_t* text;
    } kinds[] = {{MenuEditorAddMenuItem, L"Add Menu Item"},
                 {MenuEditorAddSubmenu, L"Add Submenu"},
                 {MenuEditorAddInsertedMenu, L"Add Inserted Menu"},
                 {MenuEditorAddSeparator, L"Add Separator"}};
    for (const auto& kind : kinds) add.button(root, kind.id, kind.text, ButtonCloses)->setMinWidth(kButtonWidth);
    layout->addSeparator(root, MenuEditorRoot + 1);
    add.button(root, MenuEditorAddItemCancel, L"Cancel", ButtonCloses | ButtonCancel)->setMinWidth(kButtonWidth);
    layout->mutableTitle() = L"Add Menu Item...";
}

void layoutEditItemDialog(DWLayout* layout, const PluginMenus& store, PluginMenuIterator node, EditItemMode mode) {
    const PluginMenuItem& item = *node;
    // A submenu or item shows the default it inherits from its ancestors. Because only changed
    // fields are written back, an inherited value left untouched is never copied into the node.
    const ucstring database = effectiveText(node, &PluginMenuItem::_database);
    // named is true for Menu, Submenu and Item, the modes numbered 0 to 2. An inserted menu and a
    // separator get no database, value or script fields.
    const bool named = mode <= EditItemModeMenuItem;
    const bool menu = mode == EditItemModeMenu;
    const bool isItem = mode == EditItemModeMenuItem;

    DWLayoutIterator root = layout->setupLayout(MenuEditorRoot, true);
    EditorLayout add(layout, MenuEditorRoot + 1);
    DWLayoutIterator columns = add.hbox(root);
    DWLayoutIterator left = add.vbox(columns);
    DWLayoutIterator right = add.vbox(columns);

    // Left column.
    DWLayoutIterator row = add.hbox(left);
    add.label(row, kNameLabel[mode]);
    if (named) {
        add.edit(row, MenuEditorName, item.userName(), kNameHint[mode]);
    } else if (mode == EditItemModeInsertedMenu) {
        ucstringlist menus;
        store.getMenuList(&menus);
        add.combo(row, MenuEditorName, item.userName(), menus, kNameHint[mode]);
    }
    // The open databases are fetched once and used for both the database box and the fail database
    // box.
    const ucstringlist databases = named ? openDatabases() : ucstringlist();
    if (named) {
        row = add.hbox(left);
        add.label(row, isItem ? L"Database" : L"Default Database");
        add.combo(row, MenuEditorDatabase, database, databases, kDatabaseHint[mode])->setValue(-1);
        if (menu) {
            row = add.hbox(left);
            add.label(row, L"Fail Database");
            add.combo(row, MenuEditorFailDatabase, item.failDatabase(), databases,
                      L"Specify the database that contains the fail script for this menu.")
                ->setValue(-1);
        }
        row = add.hbox(left);
        add.label(row, isItem ? L"Value" : L"Default Value");
        add.edit(row, MenuEditorValue, effectiveText(node, &PluginMenuItem::_userValue), kValueHint[mode]);
    }

    // Right column.
    row = add.hbox(right);
    if (menu) {
        add.space(row, kSpaceWidth);
        add.check(row, MenuEditorPersistent, L"Persistent", item.persistent(),
                  L"Check this to have Mir Vel save this menu to the hard drive and reload it for the every "
                  L"FileMaker Pro session.");
    } else if (named) {
        add.space(row, kSpaceWidth);
        add.check(row, MenuEditorEnabled, L"Enabled", item.enabled(), kEnabledHint[mode]);
    }
    if (named) {
        row = add.hbox(right);
        add.label(row, isItem ? L"Script" : L"Default Script");
        // The scripts offered are those of the database the node takes, its own or an inherited
        // one.
        add.combo(row, MenuEditorScript, effectiveText(node, &PluginMenuItem::_script), scriptsOf(database),
                  kScriptHint[mode]);
        if (menu) {
            row = add.hbox(right);
            add.label(row, L"Fail Script");
            add.combo(row, MenuEditorFailScript, item.failScript(), scriptsOf(item.failDatabase()),
                      L"Specify the fail script to call when the user clicks off the menu to cancel it.");
        }
        // For a named mode, the Group ID goes on a new right-hand row. For an inserted menu or a
        // separator it goes on the right column's first row, which is otherwise empty.
        row = add.hbox(right);
    }
    if (!menu) {
        add.label(row, L"Group ID");
        add.edit(row, MenuEditorGroupID, item.groupID(),
                 L"Specify the same value here, but different modifier keys in more than one menu item to toggle "
                 L"between them depending on which modifier keys the user presses.");
    }

    // Modifier keys.
    DWLayoutIterator keys = add.hbox(root);
    keys->addFeature(BoxBorder);
    keys->mutableText() = kModifierCaption[mode];
    add.fill(keys);
    DWLayoutIterator keyColumn = add.vbox(keys);
    add.check(keyColumn, MenuEditorCtrl, L"Ctrl", item.hasModifier(PluginMenuModifierCtrl));
    add.check(keyColumn, MenuEditorShift, L"Shift", item.hasModifier(PluginMenuModifierShift));
    add.fill(keys);
    keyColumn = add.vbox(keys);
    add.check(keyColumn, MenuEditorCmd, L"Cmd (OS X Only)", item.hasModifier(PluginMenuModifierCmd));
    add.check(keyColumn, MenuEditorOpt, L"Opt (OS X Only)", item.hasModifier(PluginMenuModifierOpt));
    add.fill(keys);

    // Font style and mark.
    row = add.hbox(root);
    // Only submenus and items have font style boxes, and only items get the mark group.
    // writeBackEditItem therefore leaves the style and mark of any other mode as they are.
    if (mode == EditItemModeSubmenu || isItem) {
        DWLayoutIterator style = add.vbox(row);
        style->addFeature(BoxBorder);
        style->mutableText() = L"Font Style";
        add.check(style, MenuEditorBold, L"Bold", item.hasStyle(PluginMenuStyleBold))->setMinWidth(270);
        add.fill(style);
        add.check(style, MenuEditorItalic, L"Italic", item.hasStyle(PluginMenuStyleItalic));
        add.fill(style);
        add.check(style, MenuEditorUnderline, L"Underline", item.hasStyle(PluginMenuStyleUnderline));
        if (isItem) {
            DWLayoutIterator mark = layout->addRadioGroup(row, MenuEditorMark, L"Mark");
            mark->setMinWidth(288);
            for (const wchar_t* choice : {L"None", L"Check", L"Bullet", L"Diamond"}) mark->addItem(choice);
            // A mark below PluginMenuMarkInsertMenu is shown as it is. Any other mark shows as
            // PluginMenuMarkNone.
            mark->setValue(item.mark() < PluginMenuMarkInsertMenu ? item.mark() : std::int16_t(PluginMenuMarkNone));
            mark->mutableHint() = L"Specify the mark that shows up to the left of the menu item.";
        }
    }

    // Buttons: none closes by itself; the store's click handler decides.
    row = add.hbox(root);
    // A features value of 0 means the button does not close by itself. PluginMenus::buttonClick
    // sets canClose for Delete, OK and Cancel.
    add.button(row, MenuEditorDelete, kDeleteButton[mode], 0);
    add.fill(row);
    add.button(row, MenuEditorOK, L"OK", ButtonDefault);
    add.button(row, MenuEditorCancel, L"Cancel", ButtonCancel);
    layout->mutableTitle() = kTitle[mode];
}

// Trimming comes before the unescape, so only whitespace around the typed text is dropped.
ucstring editItemNameFromText(const ucstring& text) { return PluginMenus::decodeSlash(stringTrim(text)); }

namespace {

// The item editor's text fields other than the name, with the node's field each one writes.
const struct {
    // The name is not in this table because it is written through editItemNameFromText instead of
    // being copied as typed.
    std::int32_t id;
    ucstring& (PluginMenuItem::*field)();
} kEditItemTextFields[] = {{MenuEditorDatabase, &PluginMenuItem::mutableDatabase},
                           {MenuEditorScript, &PluginMenuItem::mutableScript},
                           {MenuEditorValue, &PluginMenuItem::mutableUserValue},
                           {MenuEditorGroupID, &PluginMenuItem::mutableGroupID},
                           {MenuEditorFailDatabase, &PluginMenuItem::mutableFailDatabase},
                           {MenuEditorFailScript, &PluginMenuItem::mutableFailScript}};

// A box and the modifier key or style bit it stands for.
struct EditItemBit {
    std::int32_t id;
    std::int16_t bit;
};
const EditItemBit kModifierBoxes[] = {{MenuEditorCtrl, PluginMenuModifierCtrl},
                                      {MenuEditorShift, PluginMenuModifierShift},
                                      {MenuEditorCmd, PluginMenuModifierCmd},
                                      {MenuEditorOpt, PluginMenuModifierOpt}};
const EditItemBit kStyleBoxes[] = {{MenuEditorBold, PluginMenuStyleBold},
                                   {MenuEditorItalic, PluginMenuStyleItalic},
                                   {MenuEditorUnderline, PluginMenuStyleUnderline}};
// Every box and group that can be read as a value is listed here. A mode's layout that lacks one
// simply leaves it out of the fields.
const std::int32_t kEditItemValueFields[] = {MenuEditorEnabled, MenuEditorPersistent, MenuEditorCtrl,
                                             MenuEditorShift,   MenuEditorCmd,        MenuEditorOpt,
                                             MenuEditorBold,    MenuEditorItalic,     MenuEditorUnderline,
                                             MenuEditorMark};

// The edited entry of a field when it differs from the shown one (or none was shown); else null.
template <class Value>
const Value* changedField(const std::map<std::int32_t, Value>& shown, const std::map<std::int32_t, Value>& edited,
                          std::int32_t id) {
    // A field missing from the edited fields gives null, so a field the mode's layout lacks is
    // never written. A field that was edited but never shown counts as changed.
    const auto now = edited.find(id);
    if (now == edited.end()) return nullptr;
    const auto was = shown.find(id);
    return was != shown.end() && was->second == now->second ? nullptr : &now->second;
}

std::int16_t withBitsChanged(std::int16_t bits, const EditItemFields& shown, const EditItemFields& edited,
                             std::span<const EditItemBit> boxes) {
    for (const EditItemBit& box : boxes) {
        // A box counts as checked when its value is above 0. Unchanged boxes keep the node's
        // current bit. For example, if the node has Ctrl and Shift and the person unchecks only
        // Shift, Ctrl stays, Shift is cleared, and Cmd and Opt keep whatever the node has now.
        if (const std::int32_t* checked = changedField(shown.values, edited.values, box.id))
            bits = static_cast<std::int16_t>(*checked > 0 ? bits | box.bit : bits & ~box.bit);
    }
    return bits;
}

}  // namespace

EditItemFields editItemFields(const DWLayout& layout) {
    EditItemFields fields;
    ucstring text;
    // The name is read apart from the other text fields, matching how writeBackEditItem treats it.
    if (layoutText(layout, MenuEditorName, &text)) fields.texts[MenuEditorName] = text;
    for (const auto& field : kEditItemTextFields)
        if (layoutText(layout, field.id, &text)) fields.texts[field.id] = text;
    std::int32_t value = 0;
    for (const std::int32_t id : kEditItemValueFields)
        if (layoutValue(layout, id, &value)) fields.values[id] = value;
    return fields;
}

void writeBackEditItem(const EditItemFields& shown, const EditItemFields& edited, PluginMenuItem* node) {
    // The raw field texts are compared, and only a changed name is unescaped and written. An
    // untouched name is never rewritten.
    if (const ucstring* name = changedField(shown.texts, edited.texts, MenuEditorName))
        node->mutableUserName() = editItemNameFromText(*name);
    for (const auto& field : kEditItemTextFields)
        if (const ucstring* text = changedField(shown.texts, edited.texts, field.id)) (node->*field.field)() = *text;
    if (const std::int32_t* enabled = changedField(shown.values, edited.values, MenuEditorEnabled))
        node->setEnabled(*enabled > 0);
    if (const std::int32_t* persistent = changedField(shown.values, edited.values, MenuEditorPersistent))
        node->setPersistent(*persistent > 0);
    // Modifiers and style are always set, but only the boxes that changed alter any bits. A mode
    // without style boxes keeps its style exactly.
    node->setModifiers(withBitsChanged(node->modifiers(), shown, edited, kModifierBoxes));
    node->setStyle(withBitsChanged(node->style(), shown, edited, kStyleBoxes));
    // Only the item editor has the mark; an inserted menu keeps its insert mark.
    if (const std::int32_t* mark = changedField(shown.values, edited.values, MenuEditorMark))
        node->setMark(static_cast<std::int16_t>(*mark));
}

ucstring editItemDeleteQuestion(EditItemMode mode, const ucstring& nameText) {
    ucstring question = ucstring(L"Are you sure you want to delete the ") + kDeleteWhat[mode];
    // A separator's question carries no name. For a menu whose name field reads File, the question
    // is "Are you sure you want to delete the Menu named File?".
    if (mode != EditItemModeSeparator) question += editItemNameFromText(nameText);
    return question + L"?";
}

ucstring editItemNameRefusal(EditItemMode mode, const ucstring& name) {
    // A separator, or any mode outside the four named kinds, is never refused.
    if (mode < EditItemModeMenu || mode > EditItemModeInsertedMenu) return ucstring();
    const ucstring label = kNameLabel[mode];
    if (name.empty()) return L"The " + label + L" you have chosen is empty.  Please choose another name.";
    if (name == L"-" && (mode == EditItemModeSubmenu || mode == EditItemModeInsertedMenu))
        return L"The " + label + L" cannot be -.  Please choose another name.";
    return ucstring();
}

ucstring addSubmenuRefusal(PluginMenuIterator parent) {
    // levels counts one for the new submenu and one for each parent link climbed from parent until
    // a node with no parent is reached. For example, a parent with no parent gives 1, and a child
    // of that node gives 2.
    std::size_t levels = 1;  // the new submenu
    for (const PluginMenuTree::tree_node* node = parent.node; node->parent != nullptr; node = node->parent) ++levels;
    return levels > PluginMenuMaxSubmenuDepth ? ucstring(PluginMenuTooDeepMessage) : ucstring();
}

ucstring itemOrderEntry(PluginMenuIterator child) {
    // The "-" test comes first, so a node named "-" is listed as a separator even if it has
    // children or the insert mark.
    if (child->userName() == L"-") return L"<seperator>";
    if (child.number_of_children() > 0) return L"Submenu: " + child->userName();
    if (child->mark() == PluginMenuMarkInsertMenu) return L"Inserted Menu: " + child->userName();
    return child->userName();
}

void layoutItemOrderDialog(DWLayout* layout, PluginMenuIterator menu) {
    DWLayoutIterator root = layout->setupLayout(MenuEditorRoot, true);
    EditorLayout add(layout, MenuEditorRoot + 1);
    DWLayoutIterator row = add.hbox(root);
    DWLayoutIterator list = layout->addListBox(row, MenuEditorItemList);
    list->clearFeatures();
    list->setMinWidth(300);
    list->setMinHeight(125);
    list->mutableHint() = L"Select an item and use the buttons to the right to move it.";
    // The entries follow the children's order, which is the same order itemOrderListOf uses, so
    // list index i and nodes[i] stay in step.
    for (auto child = menu.begin(); child != menu.end(); ++child) list->addItem(itemOrderEntry(PluginMenuIterator(child)));
    DWLayoutIterator buttons = add.vbox(row);
    add.fill(buttons);
    add.button(buttons, MenuEditorMoveToTop, L"Move to Top", 0)->setMinWidth(kButtonWidth);
    add.button(buttons, MenuEditorMoveUp, L"Move Up", 0)->setMinWidth(kButtonWidth);
    add.button(buttons, MenuEditorMoveDown, L"Move Down", 0)->setMinWidth(kButtonWidth);
    add.button(buttons, MenuEditorMoveToBottom, L"Move to Bottom", 0)->setMinWidth(kButtonWidth);
    add.fill(buttons);
    row = add.hbox(root);
    add.fill(row);
    add.button(row, MenuEditorOK, L"OK", ButtonDefault);
    add.button(row, MenuEditorCancel, L"Cancel", ButtonCancel);
    layout->mutableTitle() = L"Edit Item Order...";
    layout->setResizableRight(true);
    layout->setResizableDown(true);
    layout->setLiveResize(true);
}

ucstring itemOrderNoSelectionMessage(std::int32_t buttonID) {
    switch (buttonID) {
        case MenuEditorMoveToTop: return L"Please choose a Menu Item to Move to the Top.";
        case MenuEditorMoveUp: return L"Please choose a Menu Item to Move Up.";
        case MenuEditorMoveDown: return L"Please choose a Menu Item to Move Down.";
        case MenuEditorMoveToBottom: return L"Please choose a Menu Item to Move to the Bottom.";
        default: return ucstring();
    }
}

ItemOrderList itemOrderListOf(PluginMenuIterator menu) {
    ItemOrderList list;
    // Raw node pointers are kept, so the entries keep naming the same nodes even after host code
    // adds siblings or renames one.
    for (auto child = menu.begin(); child != menu.end(); ++child) list.nodes.push_back(child.node);
    return list;
}

std::int32_t moveItemOrderEntry(PluginMenuTree& tree, ItemOrderList* list, std::int32_t buttonID,
                                std::int32_t selection, ucstringlist* entries) {
    std::vector<PluginMenuTree::tree_node*>& nodes = list->nodes;
    const std::int32_t count = static_cast<std::int32_t>(nodes.size());
    // A mismatch between the entries and the nodes, or a selection out of range, answers -1 and
    // changes nothing.
    if (selection < 0 || selection >= count || static_cast<std::int32_t>(entries->size()) != count) return -1;
    const bool upwards = buttonID == MenuEditorMoveToTop || buttonID == MenuEditorMoveUp;
    const bool downwards = buttonID == MenuEditorMoveDown || buttonID == MenuEditorMoveToBottom;
    if ((!upwards && !downwards) || (upwards && selection == 0) || (downwards && selection == count - 1)) return -1;

    using Sibling = PluginMenuTree::sibling_iterator;
    const Sibling node(nodes[static_cast<std::size_t>(selection)]);
    // The move is recorded before the tree changes, with the node's current next sibling (null
    // when it is last), so undoItemOrderMoves can put the node back there.
    list->moves.push_back({node.node, node.node->next_sibling});
    std::int32_t moved = 0;
    switch (buttonID) {
        case MenuEditorMoveToTop:
            // Top and bottom use the parent's current first and last child rather than nodes[0] or
            // nodes.back(), so siblings added by host code meanwhile still end up after or before
            // the moved node.
            tree.move_before(Sibling(node.node->parent->first_child), node);
            moved = 0;
            break;
        case MenuEditorMoveUp:
            // Up and down move relative to the node of the neighbouring entry, not the tree's
            // neighbouring sibling, so a sibling host code inserted between them is stepped over.
            tree.move_before(Sibling(nodes[static_cast<std::size_t>(selection - 1)]), node);
            moved = selection - 1;
            break;
        case MenuEditorMoveDown:
            tree.move_after(Sibling(nodes[static_cast<std::size_t>(selection + 1)]), node);
            moved = selection + 1;
            break;
        default:
            tree.move_after(Sibling(node.node->parent->last_child), node);
            moved = count - 1;
            break;
    }
    // When moving up, the range [moved, selection] rotates right by one; for example, A B C D with
    // C moved to the top gives C A B D. Otherwise [selection, moved] rotates left by one; for
    // example, B moved to the bottom gives A C D B.
    const auto from = nodes.begin() + selection;
    if (moved < selection)
        std::rotate(nodes.begin() + moved, from, from + 1);
    else
        std::rotate(from, from + 1, nodes.begin() + moved + 1);
    // Every entry is rewritten from its node, because host code may have renamed children or given
    // one children while the dialog was open.
    for (std::int32_t i = 0; i < count; ++i)
        (*entries)[static_cast<std::size_t>(i)] = itemOrderEntry(PluginMenuIterator(nodes[static_cast<std::size_t>(i)]));
    return moved;
}

void undoItemOrderMoves(PluginMenuTree& tree, ItemOrderList* list) {
    using Sibling = PluginMenuTree::sibling_iterator;
    // The moves are undone in reverse order, so each one is reversed in the tree state it left
    // behind.
    for (auto move = list->moves.rbegin(); move != list->moves.rend(); ++move) {
        const Sibling node(move->node);
        if (move->before != nullptr)
            tree.move_before(Sibling(move->before), node);
        else
            tree.move_after(Sibling(move->node->parent->last_child), node);
    }
    list->moves.clear();
}

void layoutMenuTextDialog(DWLayout* layout, const ucstringlist& lines, bool json) {
    DWLayoutIterator root = layout->setupLayout(MenuEditorRoot, true);
    EditorLayout add(layout, MenuEditorRoot + 1);
    DWLayoutIterator text = layout->addMultiLineEdit(root, MenuEditorMenuText);
    text->setMinWidth(400);
    text->setMinHeight(400);
    text->appendItems(lines);
    DWLayoutIterator row = add.hbox(root);
    add.fill(row);
    // This button is the default, answers to cancel and closes the window by itself, so the dialog
    // needs no event handler.
    add.button(row, MenuEditorOK, L"OK", ButtonDefault | ButtonCancel | ButtonCloses);
    layout->mutableTitle() = json ? L"Menu JSON..." : L"Menu XML...";
    layout->setResizableRight(true);
    layout->setResizableDown(true);
    layout->setLiveResize(true);
}
