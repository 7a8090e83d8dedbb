// The message dialog and the input dialog, laid out and shown with the dialog toolkit.
#include "dialogs/DW_MessageDialog.h"

#include <memory>
#include <new>
#include <optional>

#include "core/Qor_Debug.h"
#include "dialogs/DW_DynamicWindow.h"

namespace {

// The wrap width used when the caller gives none and the message has no CR.
constexpr int32_t defaultMessageWidth = 400;

// The id is also the modal result: the helper stores the clicked button's id, and showHelperDialog
// casts it to DWModalResult.
struct ButtonSpec {
    int32_t id;
    const wchar_t* label;
    DWLOFeature features;
};

constexpr DWLOFeature closes = ButtonCloses;
constexpr DWLOFeature closesDefault = ButtonCloses | ButtonDefault;
constexpr DWLOFeature closesCancel = ButtonCloses | ButtonCancel;
constexpr DWLOFeature closesDefaultCancel = ButtonCloses | ButtonDefault | ButtonCancel;

// The wrapping limit of the message label: with CR line breaks the lines stand unless a width is given.
int32_t messageWidth(const ucstring& messageText, int32_t inMaxWidth) {
    // With a CR, the caller's width is returned even when it is 0. So "a\rb" with 0 gives 0, "ab"
    // with 0 gives 400, and "ab" with 250 gives 250.
    if (messageText.find(L'\r') != ucstring::npos) return inMaxWidth;
    return inMaxWidth != 0 ? inMaxWidth : defaultMessageWidth;
}

DWLayoutIterator addMessageLabel(DWLayout& layout, DWLayoutIterator root, const ucstring& messageText,
                                 int32_t inMaxWidth) {
    DWLayoutIterator label = layout.addLabel(root, DWMessageLabelID, messageText);
    label->setMaxWidth(messageWidth(messageText, inMaxWidth));
    return label;
}

void addButton(DWLayout& layout, DWLayoutIterator row, const ButtonSpec& spec) {
    DWLayoutIterator button = layout.addButton(row, spec.id, ucstring(spec.label));
    button->_setFeatures(spec.features);
}

// For the two YesNoCancel types, the check box is added to the root before the row, so it sits on
// its own line. For the other types it is the first item of the button row.
void addButtonRow(DWLayout& layout, DWLayoutIterator root, DWMessageDialogType type, bool withCheckBox,
                  const ucstring& checkLabel) {
    const ButtonSpec ok{OKResult, L"OK", closes};
    const ButtonSpec cancel{CancelResult, L"Cancel", closesCancel};
    const ButtonSpec yes{YesResult, L"Yes", closes};
    const ButtonSpec no{NoButtonResult, L"No", closes};
    auto withFeatures = [](ButtonSpec spec, DWLOFeature features) {
        spec.features = features;
        return spec;
    };
    const bool ownCheckRow = type == YesNoCancel || type == YesNoCancelDefaultNo;
    if (withCheckBox && ownCheckRow) layout.addCheckBox(root, DWMessageCheckBoxID, checkLabel);
    // A type outside the range, InputDialogType among them, gets no button row, only the check box
    // when one is asked for.
    if (type < OKOnly || type > YesNoCancelDefaultNo) {
        if (withCheckBox) layout.addCheckBox(root, DWMessageCheckBoxID, checkLabel);
        return;
    }
    DWLayoutIterator row = layout.addHBox(root, DWMessageButtonRowID);
    if (withCheckBox && !ownCheckRow) layout.addCheckBox(row, DWMessageCheckBoxID, checkLabel);
    switch (type) {
    case OKOnly:
    case CancelOnly:
        // Without a check box the button sits between two fills. With one, the second fill is left
        // out, so the check box is at the left and the button at the right.
        layout.addFill(row, DWMessageFirstFillID);
        addButton(layout, row, type == OKOnly ? withFeatures(ok, closesDefault) : withFeatures(cancel, closesDefaultCancel));
        if (!withCheckBox) layout.addFill(row, DWMessageSecondFillID);
        break;
    case OKCancel:
    case OKCancelDefaultCancel:
        layout.addFill(row, DWMessageFirstFillID);
        addButton(layout, row, type == OKCancel ? withFeatures(ok, closesDefault) : ok);
        addButton(layout, row, type == OKCancel ? cancel : withFeatures(cancel, closesDefaultCancel));
        break;
    case YesNo:
    case YesNoDefaultNo:
        layout.addFill(row, DWMessageFirstFillID);
        addButton(layout, row, type == YesNo ? withFeatures(yes, closesDefault) : yes);
        addButton(layout, row, type == YesNo ? withFeatures(no, closesCancel) : withFeatures(no, closesDefaultCancel));
        break;
    // Yes and No start the row, and the fill pushes Cancel to the right edge. Cancel keeps the
    // Escape role in both types.
    default:  // YesNoCancel, YesNoCancelDefaultNo
        addButton(layout, row, type == YesNoCancel ? withFeatures(yes, closesDefault) : yes);
        addButton(layout, row, type == YesNoCancel ? no : withFeatures(no, closesDefault));
        layout.addFill(row, DWMessageFirstFillID);
        addButton(layout, row, cancel);
        break;
    }
}

// Builds and shows the window of a layout with the helper as its handler; answers the last button
// pressed, or nothing (with the failure's line in the debug log) when the window could not be made
// or built.
std::optional<DWModalResult> showHelperDialog(DWLayout& layout, MessageInputDialogHelper& helper, const wchar_t* createFailure,
                               const wchar_t* buildFailure) {
    // A failed allocation answers nothing instead of throwing.
    std::unique_ptr<DynamicWindow> window(new (std::nothrow) DynamicWindow());
    if (!window) {
        MV_DEBUG(createFailure);
        return std::nullopt;
    }
    window->setType(DWModalDialog);
    // The helper needs the window for its focus call in windowShow. The window is destroyed and
    // the pointer cleared before the helper is read.
    helper.setWindow(window.get());
    window->setEventsHandler(&helper);
    if (!window->buildWindow(&layout, 0, 0, 0, 0)) {
        MV_DEBUG(buildFailure);
        return std::nullopt;
    }
    window->dwShow();
    window.reset();
    helper.setWindow(nullptr);
    // The helper's button starts at 0, so a dialog closed without a button press answers NoResult.
    return static_cast<DWModalResult>(helper.button());
}

}  // namespace

void MessageInputDialogHelper::windowShow() {
    // Focus goes to the edit only for the input dialog, and only while a window is attached.
    if (messageDialogType_ == InputDialogType && window_ != nullptr) window_->updateFocus(DWInputEditID);
}

// Every click overwrites the last one, so the last press wins.
void MessageInputDialogHelper::buttonClick(int32_t buttonID, bool*) { button_ = buttonID; }

DWModalResult messageDialog(const ucstring& messageText, DWMessageDialogType messageDialogType, const ucstring& title,
                            bool* outChecked, const ucstring* inCheckLabel, int32_t inMaxWidth) {
    MV_DEBUG(L"Message Dialog: " + messageText);
    DWLayout layout;
    DWLayoutIterator root = layout.setupLayout(DWMessageRootID, true);
    addMessageLabel(layout, root, messageText, inMaxWidth);
    // A label that is empty after trimming falls back to the default text.
    ucstring checkLabel = inCheckLabel != nullptr ? stringTrim(*inCheckLabel) : ucstring();
    if (checkLabel.empty()) checkLabel = L"Do not show this dialog again.";
    addButtonRow(layout, root, messageDialogType, outChecked != nullptr, checkLabel);
    if (!title.empty()) layout.mutableTitle() = title;
    layout.setResizableRight(false);
    layout.setResizableDown(false);
    layout.setLiveResize(false);

    MessageInputDialogHelper helper;
    helper.setMessageDialogType(messageDialogType);
    const DWModalResult result =
        showHelperDialog(layout, helper, L"Could not create Message Dialog!", L"Could not build Message Dialog!")
            .value_or(NoResult);
    // The check box's state is read from the layout after the window is gone. A value above 0
    // counts as checked, and a missing check box reads as unchecked.
    if (outChecked != nullptr) {
        bool found = false;
        DWLayoutIterator check = layout.findLayoutObjectWithID(DWMessageCheckBoxID, &found);
        *outChecked = found && check->value() > 0;
    }
    return result;
}

DWModalResult simpleMessageDialog(const ucstring& messageText, int32_t maxWidth, DWMessageDialogType messageDialogType) {
    return messageDialog(messageText, messageDialogType, ucstring(), nullptr, nullptr, maxWidth);
}

DWModalResult inputDialog(const ucstring& messageText, ucstring* ioFieldValue, bool password, const ucstring& title,
                          int32_t inMaxWidth) {
    // Returns before any layout is built, so nothing is shown.
    if (ioFieldValue == nullptr) return NoResult;
    DWLayout layout;
    DWLayoutIterator root = layout.setupLayout(DWMessageRootID, true);
    addMessageLabel(layout, root, messageText, inMaxWidth);
    DWLayoutIterator edit = layout.addEdit(root, DWInputEditID);
    edit->mutableText() = *ioFieldValue;
    if (password) edit->addFeature(EditPassword);
    DWLayoutIterator row = layout.addHBox(root, DWMessageButtonRowID);
    layout.addFill(row, DWMessageFirstFillID);
    addButton(layout, row, {OKResult, L"OK", closesDefault});
    addButton(layout, row, {CancelResult, L"Cancel", closesCancel});
    // Only rightward resizing is enabled here, and resizing down is left as the layout has it.
    layout.setResizableRight(true);
    layout.setLiveResize(true);
    if (!title.empty()) layout.mutableTitle() = title;

    MessageInputDialogHelper helper;
    helper.setMessageDialogType(InputDialogType);
    const std::optional<DWModalResult> result =
        showHelperDialog(layout, helper, L"Could not create Input Dialog!", L"Could not build Input Dialog!");
    // When the window could not be made or built, the field is cleared and not left holding its
    // input.
    if (!result) {
        ioFieldValue->clear();
        return NoResult;
    }
    *ioFieldValue = edit->text();
    // A password is masked in the log line, but the field still receives the real text.
    MV_DEBUG(L"Input Dialog: " + messageText + L"; Result: " + (password ? ucstring(L"[CENSORED]") : *ioFieldValue));
    return *result;
}
