// The menu editor's dialogs shown modally, with the store as their event handler.
#include <memory>
#include <new>

#include "core/Plugin_Scripts.h"
#include "core/Qor_Debug.h"
#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_MessageDialog.h"
#include "menus/Plugin_MenuEditor.h"
#include "text/StrCat.h"

namespace {

// Makes the window in its field, builds it on the layout and shows it modally. A window that
// cannot be made or built is reported ("Could not create " / "Could not build " and the dialog's
// name) and answers false.
bool showEditorWindow(std::unique_ptr<DynamicWindow>& field, DWLayout& layout, DWEvents* handler, const wchar_t* name) {
    // The window is made into the store's own field rather than a local one, so the store's click
    // and combo handlers can reach the open window through it while the modal show runs. Only an
    // allocation failure is caught here.
    try {
        field = std::make_unique<DynamicWindow>();
    } catch (const std::bad_alloc&) {
        messageDialog(StrCatSeed() + L"Could not create " + name + L".");
        return false;
    }
    field->setType(DWModalDialog);
    field->setEventsHandler(handler);
    // On a build failure the field still holds the unbuilt window. Every caller frees its field
    // after this returns, whatever the answer.
    if (!field->buildWindow(&layout, 0, 0, 0, 0)) {
        messageDialog(StrCatSeed() + L"Could not build " + name + L".");
        return false;
    }
    // Callers read the results that the handlers set as soon as this returns, so the show runs the
    // dialog's wait to its end before control comes back here.
    field->dwShow();
    return true;
}

// The text of an object of the window's layout (a combo box's text follows what the user typed).
ucstring layoutObjectText(DynamicWindow& window, std::int32_t id) {
    // An edit field is read from the live window because the layout's copy keeps the text the
    // dialog opened with. Any other object answers its layout text, and an id the layout lacks
    // answers an empty string.
    if (window.layout() == nullptr) return ucstring();
    bool found = false;
    DWLayoutIterator object = window.layout()->findLayoutObjectWithID(id, &found);
    if (!found) return ucstring();
    if (object->type() == DWLOType::Edit) {
        ucstring text;
        window.copyEditText(id, text);
        return text;
    }
    return object->text();
}

// What earlier shows copied down into the node and below it may no longer hold after an edit; the
// next show copies it again, and until then nothing stale can be taken for the nodes' own.
void forgetShownValues(PluginMenuIterator node) {
    // end is the first node past the whole subtree. skip_children makes the next ++ step over the
    // node's children, so the loop clears the node and every descendant. For example, for a node
    // with children A and B it visits the node, A and B, then stops.
    PluginMenuIterator end = node;
    end.skip_children();
    ++end;
    for (PluginMenuIterator at = node; at != end; ++at) at->clearShowFields();
}

}  // namespace

// Each setter resets its owning field, which frees any window the field held. The free functions
// pass null to these setters.
void PluginMenus::setAddItemDialog(DynamicWindow* value) { addItemDialog_.reset(value); }
void PluginMenus::setEditItemDialog(DynamicWindow* value) { editItemDialog_.reset(value); }
void PluginMenus::setEditItemOrderDialog(DynamicWindow* value) { editItemOrderDialog_.reset(value); }
void PluginMenus::setShowMenuDialog(DynamicWindow* value) { showMenuDialog_.reset(value); }

void PluginMenus::freeAddItemDialog() { setAddItemDialog(nullptr); }
void PluginMenus::freeEditItemDialog() { setEditItemDialog(nullptr); }
void PluginMenus::freeEditItemOrderDialog() { setEditItemOrderDialog(nullptr); }
void PluginMenus::freeShowMenuDialog() { setShowMenuDialog(nullptr); }

std::int32_t PluginMenus::showAddItemDialog() {
    freeAddItemDialog();
    // The result is reset before the show, so a window closed by Cancel, or one that could not be
    // built, answers MenuEditActionNone.
    setAddItemResult(MenuEditActionNone);
    DWLayout layout;
    layoutAddItemDialog(&layout);
    showEditorWindow(addItemDialog_, layout, this, L"Add Item Dialog");
    freeAddItemDialog();
    return addItemResult();
}

std::int32_t PluginMenus::showEditItemDialog(PluginMenuIterator item) {
    const DialogHold hold(*this, item);
    freeEditItemDialog();
    // Cancelled is the default. Any close other than an accepted OK or a confirmed Delete, and a
    // window that fails to build, answers Cancelled.
    setEditResult(EditItemResultCancelled);
    const EditItemMode mode = editItemModeOf(*this, item);
    DWLayout layout;
    layoutEditItemDialog(&layout, *this, item, mode);
    // The same layout is read twice: here for the values the editor opened with, and after an
    // accepted show for the values the window left. writeBackEditItem writes only the fields that
    // differ between the two reads.
    const EditItemFields shown = editItemFields(layout);
    // The working item and the mode must be set before the show. buttonClick reads them to check
    // the name against the mode, to test a renamed menu for uniqueness and to word the delete
    // question.
    setWorkingItem(item);
    setEditItemMode(mode);
    // Only an accepted show writes into the node. Deleted is just answered to the caller, and the
    // node is left untouched here.
    if (showEditorWindow(editItemDialog_, layout, this, L"Edit Item Dialog") && editResult() == EditItemResultAccepted) {
        writeBackEditItem(shown, editItemFields(layout), &*item);
        // An edit may change the defaults that descendants inherit, such as the database, script
        // or value. The copies made by earlier shows are therefore cleared for the whole subtree.
        forgetShownValues(item);
    }
    if (isTopLevelMenu(item)) menuIndexStale_ = true;  // a menu may have been renamed
    freeEditItemDialog();
    // The working item and the mode are reset so that nothing outside a show sees this node as
    // being edited.
    setWorkingItem(menuItems().end());
    setEditItemMode(EditItemModeNone);
    return editResult();
}

void PluginMenus::showEditItemOrderDialog(PluginMenuIterator menu) {
    const DialogHold hold(*this, menu);
    freeEditItemOrderDialog();
    DWLayout layout;
    layoutItemOrderDialog(&layout, menu);
    setWorkingItem(menu);
    setEditResult(EditItemResultCancelled);
    // The list lives in this frame. itemOrder_ points at it only during the show and is nulled
    // before the list goes out of scope; the move handler checks for null and does nothing once it
    // is null.
    ItemOrderList list = itemOrderListOf(menu);
    itemOrder_ = &list;

    showEditorWindow(editItemOrderDialog_, layout, this, L"Edit Item Order Dialog");

    itemOrder_ = nullptr;
    // Moves are made on the tree as each button is pressed. On any result other than Accepted they
    // are undone, and the persistent menus are saved, but only when at least one move was made.
    if (editResult() != EditItemResultAccepted && !list.moves.empty()) {
        undoItemOrderMoves(mutableMenuItems(), &list);
        savePersistentMenus();
    }
    freeEditItemOrderDialog();
    setWorkingItem(menuItems().end());
}

void PluginMenus::showMenuDialog(PluginMenuIterator menu, std::int32_t format) {
    freeShowMenuDialog();
    ucstringlist lines;
    save(menu, &lines, format, true, false, ucstring());
    DWLayout layout;
    layoutMenuTextDialog(&layout, lines, format == PluginMenuSaveFormatJSON);
    // No event handler is given. The dialog's only button closes the window by itself.
    showEditorWindow(showMenuDialog_, layout, nullptr, L"Show Menu Dialog");
    freeShowMenuDialog();
}

void PluginMenus::buttonClick(std::int32_t buttonID, bool* canClose) {
    // canClose may be null. Every write to close then lands in this local and is dropped.
    bool ignored = false;
    bool& close = canClose != nullptr ? *canClose : ignored;
    // Which dialog is open is told by which window field is set. The item editor is tested before
    // the order dialog in each case.
    DynamicWindow* editor = editItemDialog();
    DynamicWindow* order = editItemOrderDialog();
    switch (buttonID) {
        case MenuEditorAddMenuItem:
        case MenuEditorAddSubmenu:
        case MenuEditorAddInsertedMenu:
        case MenuEditorAddSeparator:
            // The result is the button's offset from MenuEditorAddMenuItem, added to
            // MenuEditActionAddMenuItem. For example, Add Submenu (204) is one past Add Menu Item
            // (203), so it gives the action one past MenuEditActionAddMenuItem. close is left
            // alone because these buttons close by themselves.
            setAddItemResult(buttonID - MenuEditorAddMenuItem + MenuEditActionAddMenuItem);
            return;
        case MenuEditorOK:
            if (editor != nullptr) {
                // The item editor's buttons do not close by themselves, so close stays false until
                // every check has passed.
                close = false;
                const ucstring name = editItemNameFromText(layoutObjectText(*editor, MenuEditorName));
                if (const ucstring refusal = editItemNameRefusal(static_cast<EditItemMode>(editItemMode()), name);
                    !refusal.empty()) {
                    messageDialog(refusal);
                    return;
                }
                bool taken = false;
                // Uniqueness is checked only for a menu whose name was changed, so keeping its own
                // name does not count as a clash. findMenu reports through taken.
                if (editItemMode() == EditItemModeMenu && name != workingItem()->userName()) findMenu(name, &taken);
                if (taken) {
                    messageDialog(L"The Menu Name you have chosen is not unique.  Please choose another name.");
                    return;
                }
                close = true;
                setEditResult(EditItemResultAccepted);
            } else if (order != nullptr) {
                // OK in the order dialog accepts the dialog, so the moves already made on the tree
                // stay.
                close = true;
                setEditResult(EditItemResultAccepted);
            }
            return;
        case MenuEditorCancel:
            if (editor != nullptr || order != nullptr) {
                close = true;
                setEditResult(EditItemResultCancelled);
            }
            return;
        case MenuEditorDelete:
            if (editor != nullptr) {
                close = false;
                const ucstring question = editItemDeleteQuestion(static_cast<EditItemMode>(editItemMode()),
                                                                 layoutObjectText(*editor, MenuEditorName));
                // The question defaults to No, and only Yes closes the window. Nothing is deleted
                // here; showEditItemDialog answers Deleted to its caller.
                if (messageDialog(question, YesNoDefaultNo) == YesResult) {
                    close = true;
                    setEditResult(EditItemResultDeleted);
                }
            }
            return;
        case MenuEditorMoveUp:
        case MenuEditorMoveDown:
        case MenuEditorMoveToTop:
        case MenuEditorMoveToBottom: {
            // itemOrder_ is null outside showEditItemOrderDialog's show, so a stray click after
            // the show moves nothing.
            if (order == nullptr || itemOrder_ == nullptr) return;
            const std::int32_t selection = order->getListBoxSelection(MenuEditorItemList, -1);
            const std::int32_t count = order->getListBoxItemCount(MenuEditorItemList, false);
            // The selection defaults to -1 when no entry is selected, which fails the range test
            // and brings up the button's prompt.
            if (selection < 0 || selection >= count) {
                messageDialog(itemOrderNoSelectionMessage(buttonID));
                return;
            }
            // The entries are read back from the window, so the comparison after the move is
            // against what the list actually shows.
            ucstringlist entries(count);
            for (std::int32_t i = 0; i < count; ++i) order->copyListBoxItemText(MenuEditorItemList, i, entries[i]);
            const ucstringlist before = entries;
            const std::int32_t moved = moveItemOrderEntry(mutableMenuItems(), itemOrder_, buttonID, selection, &entries);
            if (moved < 0) return;
            // Only entries whose text changed are rewritten in the window. For example, Move Up on
            // entry 2 rewrites entries 1 and 2, unless both have the same text.
            for (std::int32_t i = 0; i < count; ++i)
                if (entries[i] != before[i]) order->updateListBoxItemText(MenuEditorItemList, i, entries[i]);
            // The selection follows the moved entry to its new index.
            order->updateLayoutObjectValue(MenuEditorItemList, moved);
            return;
        }
        default:
            return;
    }
}

void PluginMenus::comboBoxChange(std::int32_t comboBoxID) {
    DynamicWindow* editor = editItemDialog();
    if (editor == nullptr || editor->layout() == nullptr) return;
    bool found = false;
    editor->layout()->findLayoutObjectWithID(comboBoxID, &found);
    if (!found) return;
    std::int32_t scriptBox = 0;
    // Only the two database boxes have a paired script box. Any other combo box id returns without
    // a change.
    if (comboBoxID == MenuEditorDatabase) scriptBox = MenuEditorScript;
    if (comboBoxID == MenuEditorFailDatabase) scriptBox = MenuEditorFailScript;
    if (scriptBox == 0) return;
    // The script box is cleared first, so a blank database leaves it empty.
    editor->clearComboBox(scriptBox);
    const ucstring database = stringTrim(layoutObjectText(*editor, comboBoxID));
    if (database.empty()) return;
    ucstringlist scripts;
    scriptNames(database, &scripts);
    editor->addComboBoxItems(scriptBox, scripts);
}
