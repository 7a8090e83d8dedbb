// The window's side of the control events: the layout object follows the control, then the
// dialog's handler hears of it.
#include <algorithm>
#include <cwchar>

#include "core/Plugin_Browser.h"
#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_DynamicWindowSupport.h"
#include "dialogs/DW_WinEvents.h"
#include "forms/Form.h"
#include "text/StringAscii.h"

// Checks the lengths first because the three-argument std::equal reads as many characters of text
// as entry has. A shorter text would otherwise be read past its end. Example: entries {"Red",
// "GREEN"} with text "green" return 1, and text "gree" matches neither entry, so the result is -1.
int32_t DWComboBoxEntryMatching(const DWLayoutObject& comboBox, const ucstring& text) {
    for (int32_t index = 0; index < comboBox.itemCount(); ++index) {
        const ucstring entry = comboBox.itemAtIndex(index);
        if (entry.size() == text.size() &&
            std::equal(entry.begin(), entry.end(), text.begin(), asciiEqualIgnoringCase<wchar_t>)) {
            return index;
        }
    }
    return -1;
}

// Returns false when no layout is attached, and otherwise reports the layout's pre-order search.
// outObject is assigned even on a miss, so callers must test the result before dereferencing it.
bool DynamicWindow::findObject(int32_t objectID, DWLayoutIterator& outObject) const {
    if (layout_ == nullptr) return false;
    bool found = false;
    outObject = layout_->findLayoutObjectWithID(objectID, &found);
    return found;
}

void DynamicWindow::windowShow() {
    if (eventsHandler_ != nullptr) eventsHandler_->windowShow();
}

// The handler is not asked while closingWindow_ is set, so a close the window starts itself always
// goes ahead.
bool DynamicWindow::windowCloseBoxClick() {
    bool allowClose = true;
    if (!closingWindow_ && eventsHandler_ != nullptr) eventsHandler_->windowCloseBoxClick(&allowClose);
    return allowClose;
}

void DynamicWindow::windowResized(int32_t, int32_t) {
    // The anchors move the controls; the layout's flags are only read here.
    if (layout_ != nullptr) (void)layout_->isResizable();
}

// Only Button and SmallButton objects react. Whether the button is a cancel button is read before
// the handler runs, and the handler may turn the close on or off through closeWindow.
void DynamicWindow::buttonClick(int32_t buttonID) {
    DWLayoutIterator object;
    if (!findObject(buttonID, object)) return;
    if (object->type() != DWLOType::Button && object->type() != DWLOType::SmallButton) return;
    bool closeWindow = object->hasFeature(ButtonCloses);
    const bool cancelButton = object->hasFeature(ButtonCancel);
    if (eventsHandler_ != nullptr) eventsHandler_->buttonClick(buttonID, &closeWindow);
    // A close decided by the feature or by the handler goes through dwClose.
    if (closeWindow) {
        dwClose();
    } else if (cancelButton && !closingWindow_ && window_ != nullptr) {
        // The platform closes a dialog by its cancel button on its own; a button that does not close
        // keeps it open.
        window_->setDialogResult(forms::DialogResult::None);
    }
}

// The handler may rewrite the url or empty it; an empty url opens no browser.
void DynamicWindow::hyperlinkClick(int32_t labelID) {
    DWLayoutIterator object;
    if (!findObject(labelID, object) || object->type() != DWLOType::Label || !object->hasFeature(LabelHyperlink)) return;
    ucstring url = object->text();
    if (eventsHandler_ != nullptr) eventsHandler_->hyperlinkClick(labelID, &url);
    if (!url.empty()) sendURLToBrowser(url);
}

// Select-all happens only when the layout object asks for it. The platform control is looked up by
// the same id and skipped when it is not a TextBox.
void DynamicWindow::editEnter(int32_t editID) {
    DWLayoutIterator object;
    if (!findObject(editID, object) || object->type() != DWLOType::Edit) return;
    if (!object->hasFeature(EditSelectAllOnEnter)) return;
    if (auto* edit = dynamic_cast<forms::TextBox*>(getLayoutObjectByID(window_, editID))) edit->SelectAll();
}

// A null allowKeyPress counts as allowed and receives no answer. Modifiers always reach the
// handler as 0.
void DynamicWindow::editKeyPress(int32_t editID, char16_t key, int16_t, bool* allowKeyPress) {
    DWLayoutIterator object;
    if (!findObject(editID, object) || object->type() != DWLOType::Edit) return;
    bool allow = allowKeyPress == nullptr || *allowKeyPress;
    if (eventsHandler_ != nullptr) eventsHandler_->editKeyPress(editID, key, 0, &allow);
    if (allowKeyPress != nullptr) *allowKeyPress = allow;
}

// Leaving an edit raises editChange only when the text differs from what the layout holds. The new
// text is stored first, so the handler reads the new value. A multi-line edit compares its items
// joined with CRLF: items {"a", "b"} equal the text "a\r\nb", so leaving with that text raises
// nothing.
void DynamicWindow::editExit(int32_t editID, const ucstring& text) {
    DWLayoutIterator object;
    if (!findObject(editID, object) || object->type() != DWLOType::Edit) return;
    if (object->hasFeature(EditMultiLine)) {
        if (stringlistJoinWithLineEnding(object->items(), StringLineEndingTypeCRLF) == text) return;
        object->setItemsWithString(text);
    } else {
        if (object->text() == text) return;
        object->mutableText() = text;
    }
    if (eventsHandler_ != nullptr) eventsHandler_->editChange(editID);
}

// The stored value is 1 when checked and 0 when unchecked.
void DynamicWindow::checkBoxClick(int32_t checkBoxID, bool checked) {
    DWLayoutIterator object;
    if (!findObject(checkBoxID, object) || object->type() != DWLOType::CheckBox) return;
    object->setValue(checked ? 1 : 0);
    if (eventsHandler_ != nullptr) eventsHandler_->checkBoxChange(checkBoxID);
}

// The value stored is one less than the one passed, so 1 is stored as 0.
void DynamicWindow::radioGroupClick(int32_t radioGroupID, int32_t value) {
    DWLayoutIterator object;
    if (!findObject(radioGroupID, object) || object->type() != DWLOType::RadioGroup) return;
    object->setValue(value - 1);
    if (eventsHandler_ != nullptr) eventsHandler_->radioGroupChange(radioGroupID);
}

// Ignored while setRadioButtons is checking buttons itself, so its own setChecked calls do not
// come back here. The button's associateID names its RadioController. The controller's items hold
// button ids as decimal text, and the clicked button's position becomes the controller's value (-1
// if it is not listed). A click on the button already chosen raises nothing.
void DynamicWindow::radioButtonClick(int32_t radioButtonID) {
    if (disableRadioButtonClick_) return;
    DWLayoutIterator object, controller;
    if (!findObject(radioButtonID, object) || object->type() != DWLOType::RadioButton) return;
    if (!findObject(object->associateID(), controller) || controller->type() != DWLOType::RadioController) return;
    const ucstringlist& items = controller->items();
    int32_t index = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Matches the decimal form exactly: id 12 matches "12" but not "012".
        if (items[i] == std::to_wstring(radioButtonID)) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index == controller->value()) return;
    controller->setValue(index);
    setRadioButtons(controller);
    if (eventsHandler_ != nullptr) eventsHandler_->radioControllerChange(controller->objectID());
}

// Saves and restores the flag instead of clearing it, so a nested call keeps the outer call's
// guard.
void DynamicWindow::setRadioButtons(DWLayoutIterator radioController) {
    if (window_ == nullptr) return;
    const bool previous = disableRadioButtonClick_;
    disableRadioButtonClick_ = true;
    const ucstring chosen = radioController->itemAtIndex(radioController->value());
    for (const ucstring& item : radioController->items()) {
        // Turns the item text back into a button id, e.g. "12" gives 12; text that does not parse
        // gives 0.
        const int32_t buttonID = static_cast<int32_t>(std::wcstol(item.c_str(), nullptr, 10));
        if (auto* radio = dynamic_cast<forms::RadioButton*>(getLayoutObjectByID(window_, buttonID))) {
            // The comparison is on item text, so items with the same text as the chosen one are
            // checked too.
            radio->setChecked(item == chosen);
        }
    }
    disableRadioButtonClick_ = previous;
}

// Typed text is kept as is, and the value becomes the index of the entry it matches ignoring ASCII
// case, or -1 when none does.
void DynamicWindow::comboBoxChange(int32_t comboBoxID, const ucstring& text) {
    DWLayoutIterator object;
    if (!findObject(comboBoxID, object) || object->type() != DWLOType::ComboBox) return;
    object->mutableText() = text;
    object->setValue(DWComboBoxEntryMatching(*object, text));
    if (eventsHandler_ != nullptr) eventsHandler_->comboBoxChange(comboBoxID);
}

// The text follows the chosen entry; a negative selection stores -1 and clears the text.
void DynamicWindow::comboBoxChange(int32_t comboBoxID, int32_t selection) {
    DWLayoutIterator object;
    if (!findObject(comboBoxID, object) || object->type() != DWLOType::ComboBox) return;
    object->setValue(selection);
    object->mutableText() = selection >= 0 ? object->itemAtIndex(selection) : ucstring();
    if (eventsHandler_ != nullptr) eventsHandler_->comboBoxChange(comboBoxID);
}

// Only a combo box that both autocompletes and is restricted to its list is corrected. If it is
// left with entries but nothing selected, the first entry is selected. winEventsHandler_'s events
// are held until held goes out of scope, so this change is not reported as a user change.
void DynamicWindow::comboBoxExit(int32_t comboBoxID) {
    DWLayoutIterator object;
    if (!findObject(comboBoxID, object) || object->type() != DWLOType::ComboBox) return;
    if (!object->hasFeature(ComboBoxAutoComplete) || !object->hasFeature(ComboBoxRestrictToList)) return;
    auto* combo = dynamic_cast<forms::ComboBox*>(getLayoutObjectByID(window_, comboBoxID));
    if (combo == nullptr || combo->Count() == 0 || combo->SelectedIndex() != -1) return;
    DWEventsHeld held(winEventsHandler_);
    combo->setSelectedIndex(0);
}

// List box events are passed on after the type check; the layout object is left unchanged.
void DynamicWindow::listBoxChange(int32_t listBoxID, int32_t selection, bool anySelected) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    if (eventsHandler_ != nullptr) eventsHandler_->listBoxChange(listBoxID, selection, anySelected);
}

void DynamicWindow::listBoxDoubleClick(int32_t listBoxID, int32_t selection, bool anySelected) {
    DWLayoutIterator object;
    if (!findObject(listBoxID, object) || object->type() != DWLOType::ListBox) return;
    if (eventsHandler_ != nullptr) eventsHandler_->listBoxDoubleClick(listBoxID, selection, anySelected);
}
