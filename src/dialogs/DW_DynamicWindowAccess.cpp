// Reading and changing controls by object id, the layout object changed in the same step, and the
// copy of every control's state into the layout when a window closes.
#include <algorithm>

#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_DynamicWindowSupport.h"
#include "forms/Form.h"

namespace {

// Finds the control tagged with objectID anywhere under the window and casts it to the wanted
// class, giving null when no control has that tag or it is of another class, so each caller's null
// test covers both cases.
template <class ControlType>
ControlType* controlOf(const DynamicWindow& window, int32_t objectID) {
    return dynamic_cast<ControlType*>(window.getLayoutObjectByID(window.window(), objectID));
}

}  // namespace

void DynamicWindow::copyEditText(int32_t editID, ucstring& outText) {
    // Cleared first, so every early return leaves the caller an empty text rather than whatever it
    // held.
    outText.clear();
    DWLayoutIterator object;
    if (!findObject(editID, object) || object->type() != DWLOType::Edit) return;
    auto* edit = controlOf<forms::TextBox>(*this, editID);
    if (edit == nullptr) return;
    // Reading also refreshes the layout object's text from the control, keeping the layout current
    // before saveValues runs.
    object->mutableText() = edit->Text();
    outText = edit->Text();
}

void DynamicWindow::updateEditText(int32_t editID, const ucstring& newText) {
    DWLayoutIterator object;
    if (!findObject(editID, object) || object->type() != DWLOType::Edit) return;
    auto* edit = controlOf<forms::TextBox>(*this, editID);
    if (edit == nullptr) return;
    // Held while both sides change, so setting the control's text does not come back through the
    // sink as an edit event.
    DWEventsHeld held(winEventsHandler_);
    // Multi-line edits keep their content as the object's items and single-line edits as its text;
    // saveObjectValues makes the same split when the window closes.
    if (object->hasFeature(EditMultiLine)) {
        object->setItemsWithString(newText);
    } else {
        object->mutableText() = newText;
    }
    edit->setText(newText);
}

void DynamicWindow::clearComboBox(int32_t comboBoxID) {
    DWLayoutIterator object;
    if (!findObject(comboBoxID, object) || object->type() != DWLOType::ComboBox) return;
    auto* combo = controlOf<forms::ComboBox>(*this, comboBoxID);
    if (combo == nullptr) return;
    DWEventsHeld held(winEventsHandler_);
    object->clearItems();
    combo->ClearItems();
}

void DynamicWindow::addComboBoxItems(int32_t comboBoxID, const ucstringlist& newItems) {
    DWLayoutIterator object;
    if (!findObject(comboBoxID, object) || object->type() != DWLOType::ComboBox) return;
    auto* combo = controlOf<forms::ComboBox>(*this, comboBoxID);
    if (combo == nullptr) return;
    DWEventsHeld held(winEventsHandler_);
    // A sorted control puts each entry in its place; the object's entries follow its order.
    for (const ucstring& item : newItems) {
        // Add answers the index where the control placed the entry, and the object's list gets the
        // entry at that same index. Example: entries a, c in a sorted box; adding b gives 1, so
        // the object holds a, b, c. The min keeps an index past the object's end from leaving the
        // list, turning it into an append.
        const int at = combo->Add(item);
        ucstringlist& items = object->mutableItems();
        items.insert(items.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(items.size())), item);
    }
}

int32_t DynamicWindow::addListBoxItem(int32_t listBoxID, const ucstring& newItem) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return -1;
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr) return -1;
    DWEventsHeld held(winEventsHandler_);
    // The control's index is what the caller gets back; -1 only when the object, its kind or its
    // control is wrong.
    const int at = list->Add(newItem);
    ucstringlist& items = object->mutableItems();
    items.insert(items.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(items.size())), newItem);
    return at;
}

int32_t DynamicWindow::getListBoxItemCount(int32_t listBoxID, bool onlySelectedItems) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return 0;
    // The total comes from the layout object's entries; the selected count has to come from the
    // control, which alone holds the multi-selection.
    if (!onlySelectedItems) return object->itemCount();
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    return list == nullptr ? 0 : static_cast<int32_t>(list->SelectedIndices().size());
}

int32_t DynamicWindow::getListBoxSelection(int32_t listBoxID, int32_t lastItem) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return -1;
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr) return -1;
    const std::set<int>& selected = list->SelectedIndices();
    if (selected.empty()) return -1;
    // Walks the selection in ascending order, one call per entry: -1 gives the first, and passing
    // the previous answer gives the next. Example: with 2, 5 and 7 selected, -1 gives 2, 2 gives
    // 5, 7 gives -1.
    if (lastItem == -1) return *selected.begin();
    auto at = selected.find(lastItem);
    // -1 also when lastItem is not selected at all, which ends the walk as well.
    if (at == selected.end() || ++at == selected.end()) return -1;
    return *at;
}

void DynamicWindow::copyListBoxItemText(int32_t listBoxID, int32_t index, ucstring& outItem) {
    outItem.clear();
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    // Read from the layout object's entries, not from the control.
    outItem = object->itemAtIndex(index);
}

void DynamicWindow::copyListBoxSelectedItemText(int32_t listBoxID, ucstring& outItem) {
    outItem.clear();
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr || list->SelectedIndex() < 0) return;
    // Unlike copyListBoxItemText, this text is read from the control itself.
    outItem = (*list)[list->SelectedIndex()];
}

void DynamicWindow::updateListBoxItemText(int32_t listBoxID, int32_t index, const ucstring& newText) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    // Checked against the object's count, so an index out of range changes neither side.
    if (index < 0 || index >= object->itemCount()) return;
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr) return;
    DWEventsHeld held(winEventsHandler_);
    list->setItem(index, newText);
    // A sorted control may move the entry; the object's entries follow its order.
    object->mutableItems() = list->all();
}

void DynamicWindow::updateListBoxSelectedItemText(int32_t listBoxID, const ucstring& newText) {
    // No kind test here; updateListBoxItemText repeats the lookup and rejects an object that is
    // not a list box.
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr || list->SelectedIndex() < 0) return;
    updateListBoxItemText(listBoxID, list->SelectedIndex(), newText);
}

void DynamicWindow::removeListBoxSelectedItem(int32_t listBoxID, bool allSelectedItems) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    auto* list = controlOf<forms::ListBox>(*this, listBoxID);
    if (list == nullptr || list->SelectedIndices().empty()) return;
    DWEventsHeld held(winEventsHandler_);
    std::vector<int> doomed;
    // With several selected, indices are taken from the set in descending order so each removal
    // leaves the lower ones in place. Example: 1 and 3 selected, 3 goes first, then 1 still names
    // the same entry. Otherwise only the control's SelectedIndex is removed.
    if (allSelectedItems && list->SelectedIndices().size() > 1) {
        doomed.assign(list->SelectedIndices().rbegin(), list->SelectedIndices().rend());
    } else {
        doomed.push_back(list->SelectedIndex());
    }
    for (int index : doomed) {
        list->RemoveAt(index);
        object->removeItemAtIndex(index);
    }
}

void DynamicWindow::updateLayoutObjectValue(int32_t objectID, int32_t newValue) {
    DWLayoutIterator object;
    if (!findObject(objectID, object)) return;
    DWEventsHeld held(winEventsHandler_);
    // Null when there is no window or no such control; each case below still updates the layout
    // object, and its dynamic_cast then skips the control.
    forms::Control* control = window_ == nullptr ? nullptr : getLayoutObjectByID(window_, objectID);
    switch (object->type()) {
    case DWLOType::RadioController: {
        const int32_t count = object->itemCount();
        // Clamped into the controller's entries, 0 when it has none. Example: 3 entries and 5
        // asked gives 2; setRadioButtons then sets the buttons to match.
        object->_setValue(count <= 0 ? 0 : std::clamp(newValue, 0, count - 1));
        if (window_ != nullptr) setRadioButtons(object);
        return;
    }
    case DWLOType::TabControl: {
        int32_t pages = 0;
        // A tab control's value is a 1-based page number, its pages being its child nodes.
        // Example: 3 pages and 0 asked gives 1, and the control selects index 0; 9 asked gives 3.
        for (auto* page = object.node->first_child; page != nullptr; page = page->next_sibling) ++pages;
        const int32_t value = std::max(1, std::min(newValue, std::max(pages, 1)));
        object->_setValue(value);
        if (auto* tabs = dynamic_cast<forms::TabControl*>(control)) tabs->setSelectedIndex(value - 1);
        return;
    }
    case DWLOType::CheckBox:
        // Any positive value checks the box and is stored as 1.
        object->_setValue(newValue > 0 ? 1 : 0);
        if (auto* check = dynamic_cast<forms::CheckBox*>(control)) check->setChecked(newValue > 0);
        return;
    case DWLOType::RadioGroup: {
        const int32_t count = object->itemCount();
        const int32_t value = count <= 0 ? 0 : std::clamp(newValue, 0, count - 1);
        object->_setValue(value);
        if (auto* radio = dynamic_cast<forms::RadioButton*>(
                window_ == nullptr ? nullptr : getLayoutObjectByID(window_, objectID + (value + 1) * kRadioTagStep))) {
            radio->setChecked(true);
        }
        return;
    }
    case DWLOType::RadioButton: {
        DWLayoutIterator controller;
        // 0 does nothing, so a button cannot be unchecked this way; the controller's entries hold
        // its member buttons' ids as text, and this button's place among them becomes the
        // controller's value, -1 when it is not listed.
        if (newValue == 0 || !findObject(object->associateID(), controller) ||
            controller->type() != DWLOType::RadioController) {
            return;
        }
        const ucstringlist& items = controller->items();
        const auto found = std::find(items.begin(), items.end(), std::to_wstring(objectID));
        const int32_t index = found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
        if (index != controller->value()) controller->_setValue(index);
        if (window_ != nullptr) setRadioButtons(controller);
        return;
    }
    case DWLOType::ComboBox:
    case DWLOType::ListBox: {
        // -1 means no selection and is also the result when the object has no entries; the control
        // gets the value cut to its own count and is left alone when empty.
        const int32_t value = std::clamp(newValue, -1, object->itemCount() - 1);
        object->_setValue(value);
        if (auto* combo = dynamic_cast<forms::ComboBox*>(control); combo != nullptr && combo->Count() > 0) {
            combo->setSelectedIndex(std::min(value, combo->Count() - 1));
        } else if (auto* list = dynamic_cast<forms::ListBox*>(control); list != nullptr && list->Count() > 0) {
            list->setSelectedIndex(std::min(value, list->Count() - 1));
        }
        return;
    }
    case DWLOType::ProgressBar:
        // A negative value is ignored, keeping the bar's stored value.
        if (newValue < 0) return;
        object->_setValue(std::clamp(newValue, object->minValue(), object->maxValue()));
        return;
    case DWLOType::Slider: object->_setValue(std::clamp(newValue, object->minValue(), object->maxValue())); return;
    default: object->setValue(newValue); return;
    }
}

bool DynamicWindow::setEnabled(int32_t objectID, bool enabled) {
    DWLayoutIterator object;
    // False when the object is missing or already in that state; the layout changes even with no
    // window built.
    if (!findObject(objectID, object) || object->enabled() == enabled) return false;
    object->setEnabled(enabled);
    if (forms::Control* control = window_ == nullptr ? nullptr : getLayoutObjectByID(window_, objectID)) {
        DWEventsHeld held(winEventsHandler_);
        control->setEnabled(enabled);
    }
    return true;
}

void DynamicWindow::enableLayoutObject(int32_t objectID) { setEnabled(objectID, true); }

void DynamicWindow::disableLayoutObject(int32_t objectID) { setEnabled(objectID, false); }

void DynamicWindow::updateFocus(int32_t objectID) {
    if (forms::Control* control = window_ == nullptr ? nullptr : getLayoutObjectByID(window_, objectID)) control->Focus();
}

void DynamicWindow::updateLabelText(int32_t labelID, const ucstring& newText) {
    DWLayoutIterator object;
    // An unchanged text does nothing. The text is stored in the layout object on the calling
    // thread; only the id is posted, and updateLabelText_Synced reads the text back from the
    // object.
    if (!findObject(labelID, object) || object->type() != DWLOType::Label || object->text() == newText) return;
    object->mutableText() = newText;
    if (winEventsHandler_ != nullptr && !winEventsHandler_->onWindowThread()) {
        winEventsHandler_->postLabelUpdate(labelID);
        return;
    }
    updateLabelText_Synced(labelID);
}

void DynamicWindow::updateLabelText_Synced(int32_t labelID) {
    DWLayoutIterator object;
    if (!findObject(labelID, object) || object->type() != DWLOType::Label) return;
    if (auto* label = controlOf<forms::Label>(*this, labelID)) {
        DWEventsHeld held(winEventsHandler_);
        label->setText(object->text());
    }
}

void DynamicWindow::updateButtonLabel(int32_t buttonID, const ucstring& newLabel) {
    DWLayoutIterator object;
    if (!findObject(buttonID, object)) return;
    // Both button kinds share this path; an unchanged label does nothing.
    if (object->type() != DWLOType::Button && object->type() != DWLOType::SmallButton) return;
    if (object->text() == newLabel) return;
    object->mutableText() = newLabel;
    if (auto* button = controlOf<forms::Button>(*this, buttonID)) {
        DWEventsHeld held(winEventsHandler_);
        button->setText(newLabel);
    }
}

int32_t DynamicWindow::getLayoutObjectValue(int32_t objectID) {
    DWLayoutIterator object;
    if (!findObject(objectID, object)) return -1;
    forms::Control* control = window_ == nullptr ? nullptr : getLayoutObjectByID(window_, objectID);
    // For check boxes, radio buttons, combo boxes and list boxes the object's value is first
    // refreshed from the control; other kinds answer their stored value, and -1 means no such
    // object.
    if (auto* check = dynamic_cast<forms::CheckBox*>(control)) {
        object->_setValue(check->Checked() ? 1 : 0);
    } else if (auto* radio = dynamic_cast<forms::RadioButton*>(control)) {
        object->_setValue(radio->Checked() ? 1 : 0);
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(control)) {
        object->_setValue(combo->SelectedIndex());
    } else if (auto* list = dynamic_cast<forms::ListBox*>(control)) {
        object->_setValue(list->SelectedIndex());
    }
    return object->value();
}

// Maps each tag to its control for every control below root, root excluded; with duplicate tags
// the first one visited is kept.
std::unordered_map<int32_t, forms::Control*> DWControlsByTag(forms::Control& root) {
    std::unordered_map<int32_t, forms::Control*> controls;
    forms::forEachControl(root, [&](forms::Control& control) {
        if (&control != &root) controls.emplace(control.Tag(), &control);
    });
    return controls;
}

// Maps each object id to its object over the whole layout; a duplicate id keeps the first object
// met.
std::unordered_map<int32_t, DWLayoutObject*> DWLayoutObjectsByID(DWLayout& layout) {
    std::unordered_map<int32_t, DWLayoutObject*> objects;
    for (DWLayoutIterator it = layout.mutableLayout().begin(); it != layout.mutableLayout().end(); ++it) {
        objects.emplace(it->objectID(), &*it);
    }
    return objects;
}

void DynamicWindow::saveValues() {
    // Nothing to save without a layout or with an empty one; saving starts at the layout's first
    // node.
    if (layout_ == nullptr || layout_->layout().begin() == layout_->layout().end()) return;
    _saveValues(layout_->mutableLayout().begin());
}

void DynamicWindow::_saveValues(DWLayoutIterator layoutObject) {
    if (window_ == nullptr) return;
    // Built once per save, so each object finds its control by tag instead of walking the control
    // tree again.
    const std::unordered_map<int32_t, forms::Control*> controls = DWControlsByTag(*window_);
    saveObjectValues(layoutObject, controls);
}

void DynamicWindow::saveObjectValues(DWLayoutIterator layoutObject,
                                     const std::unordered_map<int32_t, forms::Control*>& controls) {
    for (auto* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        // A node with children is only walked into; its own value is not copied, only those of
        // leaf objects.
        if (child->first_child != nullptr) {
            saveObjectValues(DWLayoutIterator(child), controls);
            continue;
        }
        DWLayoutObject& object = child->data;
        const auto found = controls.find(object.objectID());
        forms::Control* control = found == controls.end() ? nullptr : found->second;
        // An object with no matching control keeps the values it already had.
        if (control == nullptr) continue;
        switch (object.type()) {
        case DWLOType::Edit:
            if (object.hasFeature(EditMultiLine)) {
                object.setItemsWithString(control->Text());
            } else {
                object.mutableText() = control->Text();
            }
            break;
        case DWLOType::CheckBox:
            if (auto* check = dynamic_cast<forms::CheckBox*>(control)) object.setValue(check->Checked() ? 1 : 0);
            break;
        case DWLOType::ComboBox:
            if (auto* combo = dynamic_cast<forms::ComboBox*>(control)) {
                object.mutableText() = combo->Text();
                // An editable box's value follows its text, as it does while the user types.
                object.setValue(object.hasFeature(ComboBoxEditable) ? DWComboBoxEntryMatching(object, combo->Text())
                                                                    : combo->SelectedIndex());
            }
            break;
        case DWLOType::ListBox:
            // The list box's value becomes the control's current selected index.
            if (auto* list = dynamic_cast<forms::ListBox*>(control)) object.setValue(list->SelectedIndex());
            break;
        default: break;
        }
    }
}
