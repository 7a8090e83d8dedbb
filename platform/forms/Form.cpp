/*
 * Runs a Form as a modal dialog driven by scripted user actions, and keeps its whole size and
 * client size consistent with the frame and its size bounds. ShowDialog registers a window
 * procedure for the form's handle, then pumps the message queue. Whenever the queue is empty it
 * posts an action message to itself, whose dispatch calls performNextAction, which in turn runs
 * perform on the next action. A dialog result set by a button, Close or a close action is put to
 * FormClosing before the loop ends. forceClose ends the loop without asking. Snapshots are
 * recorded when the dialog is shown, after each performed action and on exit.
 */
#include "forms/Form.h"

#include <algorithm>
#include <atomic>
#include <cwctype>

#include "forms/DialogSnapshot.h"
#include "win/WinMessages.h"

namespace forms {

namespace {

// Window handles of forms: unique for the life of the process, in a range of their own.
win::HWND newFormHandle() {
    // The pre-increment makes the first handle's low part 1, so no form handle's low part is 0.
    static std::atomic<std::uintptr_t> counter{0};
    const std::uintptr_t value = (std::uintptr_t{0x4D57} << 32) | ++counter;
    return reinterpret_cast<win::HWND>(value);
}

std::optional<int> wholeNumber(const std::wstring& text) {
    // At most nine characters keeps the digits below 10^9, within int; "-12" gives -12, while "-",
    // "+5" and "" give none.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t at = text[0] == L'-' ? 1 : 0;
    if (at == text.size()) return std::nullopt;
    int value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9') return std::nullopt;
        value = value * 10 + (text[at] - L'0');
    }
    return text[0] == L'-' ? -value : value;
}

// The action as a miss reports it: text typed for a password box shows one "*" a character.
std::wstring describedForMiss(Form& form, const UserAction& action) {
    if (action.kind != UserActionKind::DialogType) return action.describe();
    const std::optional<int> tag = wholeNumber(action.target);
    // Only a password text box is masked; any other target, or a tag matching no control, is
    // described as typed.
    const auto* box = tag ? dynamic_cast<const TextBox*>(findControlByTag(form, *tag)) : nullptr;
    if (box == nullptr || !box->UseSystemPasswordChar) return action.describe();
    UserAction masked = action;
    masked.text.assign(action.text.size(), L'*');
    return masked.describe();
}

// "2" or "1,4,7": the entry numbers of a select action.
std::optional<std::vector<int>> entryNumbers(const std::wstring& text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    // The "<=" lets an empty part be parsed, so "", "1,,2" and a trailing "1," all give none;
    // "1,4,7" gives {1,4,7}.
    while (start <= text.size()) {
        const std::size_t comma = text.find(L',', start);
        const std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        const std::optional<int> number = wholeNumber(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return numbers;
}

}  // namespace

// A new form starts hidden; only ShowDialog or other callers make it visible.
Form::Form() : Control(true), handle_(newFormHandle()) { setVisible(false); }

Form::~Form() {
    // The window procedure is removed first, so no dispatched message reaches a form whose
    // controls are being cleared.
    win::unregisterWindowProcedure(handle_);
    Controls().Clear();
}

void Form::setBorderStyle(FormBorderStyle style) {
    // The client size is kept across the change, and the whole size is recomputed for the new
    // frame: a Sizable form with client 300×200 is 316×239, and switching it to None makes it
    // 300×200.
    const forms::Size client = ClientSize();
    borderStyle_ = style;
    setClientSize(client);
}

forms::Size Form::frameSize() const {
    switch (borderStyle_) {
    case FormBorderStyle::None: return {0, 0};
    case FormBorderStyle::Sizable:
    case FormBorderStyle::SizableToolWindow: return {16, 39};
    default: return {6, 29};
    }
}

forms::Size Form::ClientSize() const {
    const forms::Size frame = frameSize();
    // Each axis is clamped at 0, so a window smaller than its frame reports an empty client area.
    return {std::max(0, Size().Width - frame.Width), std::max(0, Size().Height - frame.Height)};
}

void Form::setClientSize(const forms::Size& size) {
    const forms::Size frame = frameSize();
    // The resulting whole size is clamped, so the client size read back can differ from the one
    // asked for.
    setSize(boundedSize({size.Width + frame.Width, size.Height + frame.Height}));
    EventArgs args;
    Layout.raise(*this, args);
}

forms::Size Form::boundedSize(forms::Size size) const {
    // Maximum is applied before minimum, so minimum wins on conflict; the two setters keep the
    // bounds consistent. With max 0×500 and min 200×0, 150×600 becomes 200×500.
    if (maximumSize_.Width > 0) size.Width = std::min(size.Width, maximumSize_.Width);
    if (maximumSize_.Height > 0) size.Height = std::min(size.Height, maximumSize_.Height);
    size.Width = std::max(size.Width, minimumSize_.Width);
    size.Height = std::max(size.Height, minimumSize_.Height);
    return size;
}

void Form::setMinimumSize(const forms::Size& size) {
    minimumSize_ = size;
    // Raising the minimum above a set maximum lifts the maximum with it; the current size is then
    // re-bounded.
    if (maximumSize_.Width > 0 && maximumSize_.Width < size.Width) maximumSize_.Width = size.Width;
    if (maximumSize_.Height > 0 && maximumSize_.Height < size.Height) maximumSize_.Height = size.Height;
    setSize(boundedSize(Size()));
}

void Form::setMaximumSize(const forms::Size& size) {
    maximumSize_ = size;
    // Lowering the maximum below the minimum pulls the minimum down; a 0 maximum leaves the
    // minimum alone.
    if (size.Width > 0 && minimumSize_.Width > size.Width) minimumSize_.Width = size.Width;
    if (size.Height > 0 && minimumSize_.Height > size.Height) minimumSize_.Height = size.Height;
    setSize(boundedSize(Size()));
}

void Form::userResize(const forms::Size& size) {
    // Fixed frames ignore the drag entirely: no size change and no Layout.
    if (borderStyle_ != FormBorderStyle::Sizable && borderStyle_ != FormBorderStyle::SizableToolWindow) return;
    setSize(boundedSize(size));
    EventArgs args;
    Layout.raise(*this, args);
}

void Form::setCancelButton(Button* button) {
    cancelButton_ = button;
    // An explicit result other than None on the button is left as it was.
    if (button != nullptr && button->dialogResult() == DialogResult::None) button->setDialogResult(DialogResult::Cancel);
}

void Form::setActiveControl(Control* control) {
    if (control == activeControl_) return;
    Control* previous = activeControl_;
    activeControl_ = control;
    EventArgs args;
    if (previous != nullptr) previous->Leave.raise(*previous, args);
    // The second check skips Enter when a Leave handler moved the focus elsewhere meanwhile.
    if (control != nullptr && activeControl_ == control) control->Enter.raise(*control, args);
}

void Form::placeAtStart() {
    if (StartPosition == FormStartPosition::CenterScreen) {
        const Rectangle area = Screen::WorkingArea();
        // A 400×300 window lands at (760, 370); other start positions keep the current Location.
        setLocation({area.X + (area.Width - Size().Width) / 2, area.Y + (area.Height - Size().Height) / 2});
    }
}

void Form::focusFirstControl() {
    // Focus already given, for example by a VisibleChanged handler during setVisible, is kept.
    if (activeControl_ != nullptr) return;
    Control* first = nullptr;
    forEachControl(*this, [&](Control& control) {
        // The form itself is skipped; the first focusable, reachable control in forEachControl's
        // visiting order wins.
        if (first == nullptr && &control != this && control.focusable() && control.reachable()) first = &control;
    });
    if (first != nullptr) setActiveControl(first);
}

// Updates the entry that recordShownDialog created, using its token, rather than adding a new one.
void Form::recordSnapshot() { updateShownDialog(snapshotToken_, DialogSnapshot::of(*this)); }

DialogResult Form::ShowDialog() {
    if (modal_) throw Exception(L"Form that is already displayed modally cannot be displayed as a modal dialog box. "
                                L"Close the form before calling showDialog.");
    if (IsDisposed()) throw Exception(L"Cannot access a disposed object.\r\nObject name: 'Form'.");
    placeAtStart();
    modal_ = true;
    forcedClose_ = false;
    userClosing_ = false;
    dialogResult_ = DialogResult::None;
    // The procedure is registered before anything is posted, so the first action message already
    // has a receiver.
    win::registerWindowProcedure(handle_, [this](win::HWND, win::UINT message, win::WPARAM, win::LPARAM) -> win::LRESULT {
        if (message == kFormsDialogActionMessage) performNextAction();
        return 0;
    });
    setVisible(true);
    focusFirstControl();
    // The token is kept so that later snapshots update this dialog's record.
    snapshotToken_ = recordShownDialog(DialogSnapshot::of(*this));

    bool actionPosted = false;
    while (true) {
        // A forced close leaves before FormClosing is asked, keeping any result already set.
        if (forcedClose_) break;
        if (dialogResult_ != DialogResult::None) {
            // Only the close action sets userClosing_, so FormClosing sees UserClosing for it and
            // None for buttons or Close; a cancelling handler clears both and the form waits for
            // the next action.
            if (closeAllowed(userClosing_ ? CloseReason::UserClosing : CloseReason::None)) break;
            dialogResult_ = DialogResult::None;
            userClosing_ = false;
        }
        win::MSG message;
        if (win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE)) {
            // Seeing our own action message leave the queue allows the next empty queue to post a
            // new one.
            if (message.hwnd == handle_ && message.message == kFormsDialogActionMessage) actionPosted = false;
            win::TranslateMessage(&message);
            win::DispatchMessageW(&message);
            continue;
        }
        if (!actionPosted) {
            actionPosted = true;
            win::PostMessageW(handle_, kFormsDialogActionMessage, 0, 0);
        } else {
            // The posted action went astray (taken by another pump): take the next one here.
            actionPosted = false;
            // An empty queue with the last post unseen means another pump removed it, so the
            // action is taken directly instead of posting forever.
            performNextAction();
        }
    }
    // Only a forced close that found no result turns into Cancel.
    if (forcedClose_ && dialogResult_ == DialogResult::None) dialogResult_ = DialogResult::Cancel;
    modal_ = false;
    win::unregisterWindowProcedure(handle_);
    setVisible(false);
    recordSnapshot();
    return dialogResult_;
}

bool Form::closeAllowed(CloseReason reason) {
    FormClosingEventArgs closing;
    closing.reason = reason;
    FormClosing.raise(*this, closing);
    return !closing.Cancel;
}

void Form::Close() {
    if (modal_) {
        // A modal form only sets the result; the ShowDialog loop then asks FormClosing with
        // CloseReason::None.
        if (dialogResult_ == DialogResult::None) dialogResult_ = DialogResult::Cancel;
        return;
    }
    if (!Visible()) return;
    // A hidden form, or one whose FormClosing handler cancels, stays as it is.
    if (closeAllowed(CloseReason::UserClosing)) setVisible(false);
}

void Form::forceClose(const std::wstring& miss) {
    if (!miss.empty()) reportUserMiss(miss);
    forcedClose_ = true;
}

void Form::performNextAction() {
    // Guards against a late action message after the loop ended or was forced to close.
    if (!modal_ || forcedClose_) return;
    // The snapshot is passed as a function, so it is only built when takeDialogUserAction needs
    // one.
    const std::optional<UserAction> action = takeDialogUserAction([this] { return DialogSnapshot::of(*this); });
    if (!action) {
        // The empty text means no miss is reported from this form.
        forceClose(L"");
        return;
    }
    std::wstring miss;
    // Any refusal closes the dialog; the described action masks password text.
    if (!perform(*action, miss)) {
        forceClose(describedForMiss(*this, *action) + L": " + miss + L"; dialog closed as cancelled");
        return;
    }
    recordSnapshot();
}

bool Form::perform(const UserAction& action, std::wstring& miss) {
    if (action.kind == UserActionKind::DialogRun) {
        // Inside this dialog's wait; the dialog stays open and takes the next action.
        const MenuHostCodeRunner runner = menuHostCodeRunner();
        if (!runner) {
            miss = L"nothing runs host code";
            return false;
        }
        runner(action.text, action.number);
        return true;
    }
    if (action.kind == UserActionKind::DialogClose) {
        if (!ControlBox) {
            miss = L"the dialog has no close box";
            return false;
        }
        // Marks the close so FormClosing gets UserClosing; the loop asks it on its next turn.
        userClosing_ = true;
        dialogResult_ = DialogResult::Cancel;
        return true;
    }
    if (action.kind == UserActionKind::DialogKey) {
        if (action.text == L"enter") {
            auto* box = dynamic_cast<TextBox*>(activeControl_);
            // Only a multi-line box that accepts Return takes Enter; otherwise the accept button,
            // if any, is clicked, and without one the key does nothing yet still counts as
            // performed.
            if (box != nullptr && box->Multiline && box->AcceptsReturn) {
                box->typeText(L"\r\n");
            } else if (acceptButton_ != nullptr) {
                acceptButton_->PerformClick();
            }
            return true;
        }
        if (action.text == L"escape") {
            if (cancelButton_ != nullptr) cancelButton_->PerformClick();
            return true;
        }
        miss = L"no such key";
        return false;
    }
    const std::optional<int> tag = wholeNumber(action.target);
    Control* control = tag ? findControlByTag(*this, *tag) : nullptr;
    if (control == nullptr) {
        miss = L"no such control";
        return false;
    }
    // A missing control, a disabled control and a hidden control are all refused before any
    // control-specific handling.
    if (!control->reachable()) {
        miss = L"the control is disabled or hidden";
        return false;
    }
    try {
        switch (action.kind) {
        case UserActionKind::DialogClick: control->performUserClick(); return true;
        case UserActionKind::DialogCheck:
            // Any other control kind breaks out to the "not possible" miss.
            if (dynamic_cast<CheckBox*>(control) == nullptr && dynamic_cast<RadioButton*>(control) == nullptr) break;
            control->performUserClick();
            return true;
        case UserActionKind::DialogType:
            if (auto* box = dynamic_cast<TextBox*>(control)) {
                if (box->ReadOnly) {
                    miss = L"the text box is read-only";
                    return false;
                }
                box->Focus();
                // Selecting everything first makes the typed text replace the old text; empty text
                // types nothing, so setText clears the box explicitly.
                box->SelectAll();
                box->typeText(action.text.empty() ? std::wstring() : action.text);
                if (action.text.empty()) box->setText(L"");
                return true;
            }
            if (auto* combo = dynamic_cast<ComboBox*>(control); combo != nullptr &&
                                                                combo->DropDownStyle != ComboBoxStyle::DropDownList) {
                combo->Focus();
                combo->setText(action.text);
                return true;
            }
            break;
        case UserActionKind::DialogSelect:
        case UserActionKind::DialogDoubleClick: {
            std::optional<std::vector<int>> numbers = action.kind == UserActionKind::DialogSelect
                                                          ? entryNumbers(action.text)
                                                          : std::optional<std::vector<int>>(std::vector<int>{action.number});
            if (!numbers || numbers->empty()) {
                miss = L"no entry number";
                return false;
            }
            const int first = numbers->front();
            if (auto* list = dynamic_cast<ListBox*>(control)) {
                std::set<int> wanted;
                for (int n : *numbers) {
                    // -1 clears the selection only when it is the sole number; duplicates collapse
                    // in the set, so "2,2" is one entry even in a single-selection list.
                    if (n < -1 || n >= list->Count() || (n == -1 && numbers->size() > 1)) {
                        miss = L"no such entry";
                        return false;
                    }
                    if (n >= 0) wanted.insert(n);
                }
                const bool multiple = list->selectionMode == SelectionMode::MultiSimple ||
                                      list->selectionMode == SelectionMode::MultiExtended;
                if (wanted.size() > 1 && !multiple) {
                    miss = L"the list box takes one entry";
                    return false;
                }
                list->Focus();
                list->selectEntries(wanted);
                if (action.kind == UserActionKind::DialogDoubleClick) {
                    EventArgs args;
                    list->DoubleClick.raise(*list, args);
                }
                return true;
            }
            // Double-click and multiple numbers apply to list boxes only.
            if (action.kind == UserActionKind::DialogDoubleClick || numbers->size() != 1) break;
            if (auto* combo = dynamic_cast<ComboBox*>(control)) {
                // A combo box accepts -1 for no selection; a tab control does not.
                if (first < -1 || first >= combo->Count()) {
                    miss = L"no such entry";
                    return false;
                }
                combo->Focus();
                combo->setSelectedIndex(first);
                return true;
            }
            if (auto* tabs = dynamic_cast<TabControl*>(control)) {
                if (first < 0 || first >= tabs->TabCount()) {
                    miss = L"no such page";
                    return false;
                }
                tabs->Focus();
                tabs->setSelectedIndex(first);
                return true;
            }
            if (dynamic_cast<GroupBox*>(control) != nullptr) {
                std::vector<RadioButton*> radios;
                for (const auto& child : control->Controls()) {
                    if (auto* radio = dynamic_cast<RadioButton*>(child.get())) radios.push_back(radio);
                }
                // Radio buttons are counted among the group box's direct children in collection
                // order; other children do not take up a number.
                if (first < 0 || first >= static_cast<int>(radios.size()) || !radios[first]->reachable()) {
                    miss = L"no such radio button";
                    return false;
                }
                radios[first]->performUserClick();
                return true;
            }
            break;
        }
        default: break;
        }
    } catch (const Exception& failure) {
        // An exception thrown by the control or its handlers becomes the miss, closing the dialog
        // instead of escaping the pump.
        miss = failure.Message();
        return false;
    }
    miss = L"not possible on a " + control->kindName();
    return false;
}

}  // namespace forms
