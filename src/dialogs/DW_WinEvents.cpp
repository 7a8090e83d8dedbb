/*
 * Connects one form and its controls to the DynamicWindow's handlers. Each wire method subscribes
 * a lambda that passes the control's Tag as the object id, together with the event's value, but
 * only when forwarding() allows. The lambdas capture this, so the object must outlive the controls
 * it wires. A callback handle unique to each instance, with its own registered procedure, lets a
 * label update be posted and handled later through updateLabelText_Synced. onWindowThread compares
 * the current thread with the one that constructed the object.
 */
#include "dialogs/DW_WinEvents.h"

#include <atomic>

#include "dialogs/DW_DynamicWindow.h"
#include "forms/Form.h"
#include "win/WinMessages.h"
#include "win/WinThread.h"

namespace {

// A private message number in the application range, recognised only by this class's procedure.
constexpr win::UINT labelUpdateMessage = win::WM_APP + 0x4D33;

// Handles of the sinks' callback windows: unique for the life of the process, in a range of their own.
win::HWND newCallbackWindow() {
    // The atomic counter keeps handles distinct even when constructed at the same time. A fixed
    // tag sits above the counter bits.
    static std::atomic<std::uintptr_t> counter{0};
    const std::uintptr_t value = (std::uintptr_t{0x4D58} << 32) | ++counter;
    return reinterpret_cast<win::HWND>(value);
}

}  // namespace

DWWinEvents::DWWinEvents(DynamicWindow* newDynWind, forms::Form* newWindow, bool newDisableEvents)
    : dynWind(newDynWind), window(newWindow), disableEvents(newDisableEvents), threadID_(win::GetCurrentThreadId()),
      callbackWindow_(newCallbackWindow()) {
    // Every other message is ignored and answers 0. The label id travels in wParam through LPARAM,
    // so a negative id is sign-extended on the way in and narrowed back to the same value on the
    // way out.
    win::registerWindowProcedure(callbackWindow_, [this](win::HWND, win::UINT message, win::WPARAM wParam,
                                                         win::LPARAM) -> win::LRESULT {
        if (message == labelUpdateMessage && dynWind != nullptr) {
            dynWind->updateLabelText_Synced(static_cast<int32_t>(static_cast<win::LPARAM>(wParam)));
        }
        return 0;
    });
}

// Unregistering stops any later message from reaching a destroyed instance.
DWWinEvents::~DWWinEvents() { win::unregisterWindowProcedure(callbackWindow_); }

bool DWWinEvents::onWindowThread() const { return win::GetCurrentThreadId() == threadID_; }

void DWWinEvents::postLabelUpdate(int32_t labelID) {
    // Posted rather than sent, so the caller returns without waiting for the update.
    win::PostMessageW(callbackWindow_, labelUpdateMessage, static_cast<win::WPARAM>(static_cast<win::LPARAM>(labelID)), 0);
}

void DWWinEvents::wireWindow(bool resizable) {
    window->FormClosing += [this](forms::Control&, forms::FormClosingEventArgs& e) {
        // The close is cancelled when the handler answers false.
        if (forwarding() && !dynWind->windowCloseBoxClick()) e.Cancel = true;
    };
    window->VisibleChanged += [this](forms::Control& sender, forms::EventArgs&) {
        // Only the change to visible is reported, not the change to hidden.
        if (forwarding() && sender.Visible()) dynWind->windowShow();
    };
    // Key preview lets the form see key presses before its controls do, so suppressKeyEvents can
    // swallow them.
    window->KeyPreview = true;
    window->KeyPress += [this](forms::Control&, forms::KeyPressEventArgs& e) {
        if (forwarding() && dynWind->suppressKeyEvents()) e.Handled = true;
    };
    if (resizable) {
        // Only resizable windows report client size changes, on each layout pass.
        window->Layout += [this](forms::Control& sender, forms::EventArgs&) {
            if (!forwarding()) return;
            const forms::Size client = sender.ClientSize();
            dynWind->windowResized(client.Width, client.Height);
        };
    }
}

void DWWinEvents::wireButton(forms::Button& button) {
    button.Click += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->buttonClick(sender.Tag());
    };
}

void DWWinEvents::wireHyperlink(forms::Label& label) {
    label.Click += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->hyperlinkClick(sender.Tag());
    };
}

void DWWinEvents::wireEdit(forms::TextBox& edit) {
    edit.Enter += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->editEnter(sender.Tag());
    };
    edit.KeyPress += [this](forms::Control& sender, forms::KeyPressEventArgs& e) {
        if (!forwarding()) return;
        bool allow = true;
        // The handler can refuse the character by clearing allow. The third argument is always 0
        // here.
        dynWind->editKeyPress(sender.Tag(), static_cast<char16_t>(e.KeyChar), 0, &allow);
        if (!allow) e.Handled = true;
    };
    edit.Leave += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->editExit(sender.Tag(), sender.Text());
    };
}

void DWWinEvents::wireCheckBox(forms::CheckBox& checkBox) {
    checkBox.CheckedChanged += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->checkBoxClick(sender.Tag(), static_cast<forms::CheckBox&>(sender).Checked());
    };
}

void DWWinEvents::wireRadioGroupButton(forms::RadioButton& radioButton) {
    radioButton.CheckedChanged += [this](forms::Control& sender, forms::EventArgs&) {
        if (!forwarding() || !static_cast<forms::RadioButton&>(sender).Checked()) return;
        // The tag packs two numbers: its remainder by kRadioTagStep is passed first and its
        // quotient second. Only the newly checked button reports, because unchecking fires this
        // event too.
        dynWind->radioGroupClick(sender.Tag() % kRadioTagStep, sender.Tag() / kRadioTagStep);
    };
}

void DWWinEvents::wireRadioButton(forms::RadioButton& radioButton) {
    radioButton.CheckedChanged += [this](forms::Control& sender, forms::EventArgs&) {
        if (forwarding()) dynWind->radioButtonClick(sender.Tag());
    };
}

void DWWinEvents::wireComboBox(forms::ComboBox& comboBox, bool editable) {
    // These two handlers run even when forwarding is off. While a combo box has focus the form has
    // no accept button, so Enter stays in the combo, and leaving restores defaultButton.
    comboBox.Enter += [this](forms::Control&, forms::EventArgs&) {
        if (window != nullptr) window->setAcceptButton(nullptr);
    };
    comboBox.Leave += [this](forms::Control& sender, forms::EventArgs&) {
        if (window != nullptr) window->setAcceptButton(defaultButton);
        if (forwarding()) dynWind->comboBoxExit(sender.Tag());
    };
    auto changed = [this, editable](forms::Control& sender, forms::EventArgs&) {
        if (!forwarding()) return;
        if (editable) {
            dynWind->comboBoxChange(sender.Tag(), sender.Text());
        } else {
            dynWind->comboBoxChange(sender.Tag(), static_cast<int32_t>(static_cast<forms::ComboBox&>(sender).SelectedIndex()));
        }
    };
    // An editable combo reports its text on both text and selection changes. A fixed one reports
    // only its selected index.
    if (editable) comboBox.TextChanged += changed;
    comboBox.SelectedIndexChanged += changed;
}

void DWWinEvents::wireListBox(forms::ListBox& listBox) {
    listBox.SelectedIndexChanged += [this](forms::Control& sender, forms::EventArgs&) {
        if (!forwarding()) return;
        auto& list = static_cast<forms::ListBox&>(sender);
        // The third argument tells whether any item is selected at all, which matters for
        // multi-select lists.
        dynWind->listBoxChange(sender.Tag(), list.SelectedIndex(), !list.SelectedIndices().empty());
    };
    listBox.DoubleClick += [this](forms::Control& sender, forms::EventArgs&) {
        if (!forwarding()) return;
        auto& list = static_cast<forms::ListBox&>(sender);
        dynWind->listBoxDoubleClick(sender.Tag(), list.SelectedIndex(), !list.SelectedIndices().empty());
    };
}
