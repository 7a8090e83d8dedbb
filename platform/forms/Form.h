// The top-level window of the Forms stand-in: a form with its frame, sizes, accept and cancel
// buttons, closing events and the modal show driven by the scripted user.
//
// ShowDialog places the form, makes it visible (VisibleChanged), gives the focus to the first
// control in tab order that takes it (unless a VisibleChanged handler gave it to another), records
// the dialog as the last modal shown, and pumps the calling thread's message queue until the form
// closes. Whenever the queue is empty it posts the scripted user's next action to the form; the
// dispatch performs it (forms/ScriptedUser.h):
// - "click ID" focuses the control whose tag is ID and clicks it (a button hands its dialog result to
//   the form and raises Click; a check box toggles; a radio button becomes checked; a tab page is
//   chosen); "check ID" toggles a check box or checks a radio button;
// - "type ID TEXT" focuses a text box or an editable combo box and types TEXT over its text;
// - "select ID N" focuses a combo box, list box or tab control and chooses entry N (from 0; -1 for
//   none; "N,M,..." in a list box of multiple selection), or checks radio button N of a group box;
//   "double-click ID N" chooses entry N of a list box and double-clicks it;
// - "key enter" presses the accept button (a multi-line text box that takes Enter gets a line break
//   instead), "key escape" the cancel button;
// - "close" is the title-bar close box: the result Cancel, the closing asked through FormClosing;
// - "run" runs host code there, inside the dialog's wait, and the form takes the next action.
// A form whose dialog result is set (by a button or in code) raises FormClosing; a handler that
// cancels it keeps the form open and clears the result. With no action queued for a dialog, or one
// that cannot be performed (no such control, a disabled one, a wrong kind), the miss is reported and
// the form closes as cancelled without asking anyone, so that a modal never hangs.
//
// Choices of this stand-in:
// - The screen is 1920×1080 with a working area of 1920×1040 at 0,0.
// - A sizable frame adds 16 pixels to the width and 39 to the height, any other frame 6 and 29; a
//   form without a frame adds nothing.
// - CenterScreen centres the whole window in the working area; the other start positions put it at
//   its Location, (0,0) for a new form.
// - Minimum and maximum sizes bound the whole window; 0 means no bound on that axis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/ScriptedUser.h"
#include "win/WinTypes.h"

namespace forms {

enum class FormBorderStyle { None, FixedSingle, Fixed3D, FixedDialog, Sizable, FixedToolWindow, SizableToolWindow };
enum class FormStartPosition { Manual, CenterScreen, WindowsDefaultLocation, WindowsDefaultBounds, CenterParent };
enum class CloseReason { None, WindowsShutDown, MdiFormClosing, UserClosing, TaskManagerClosing, FormOwnerClosing,
                         ApplicationExitCall };

struct FormClosingEventArgs {
    CloseReason reason = CloseReason::None;
    bool Cancel = false;
};

// The message that carries the scripted user's action to a form.
inline constexpr win::UINT kFormsDialogActionMessage = 0x8000 + 0x4D32;

class MVDESKTOP_API Screen {
public:
    static Rectangle Bounds() { return {0, 0, 1920, 1080}; }
    static Rectangle WorkingArea() { return {0, 0, 1920, 1040}; }
};

class MVDESKTOP_API Form : public Control {
public:
    Form();
    ~Form() override;
    std::wstring kindName() const override { return L"Form"; }
    Form* FindForm() override { return this; }

    FormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(FormBorderStyle style);
    bool MinimizeBox = true;
    bool MaximizeBox = true;
    bool ShowInTaskbar = true;
    bool ControlBox = true;
    bool KeyPreview = false;
    FormStartPosition StartPosition = FormStartPosition::WindowsDefaultLocation;

    forms::Size ClientSize() const override;
    void setClientSize(const forms::Size& size);
    forms::Size frameSize() const;
    forms::Size MinimumSize() const { return minimumSize_; }
    void setMinimumSize(const forms::Size& size);
    forms::Size MaximumSize() const { return maximumSize_; }
    void setMaximumSize(const forms::Size& size);
    // The user dragging the frame: the whole size, held within the minimum and maximum.
    void userResize(const forms::Size& size);

    Button* AcceptButton() const { return acceptButton_; }
    void setAcceptButton(Button* button) { acceptButton_ = button; }
    // As the platform does, a cancel button without a dialog result of its own gets Cancel.
    Button* CancelButton() const { return cancelButton_; }
    void setCancelButton(Button* button);

    DialogResult dialogResult() const { return dialogResult_; }
    void setDialogResult(DialogResult result) { dialogResult_ = result; }
    Control* ActiveControl() const { return activeControl_; }
    void setActiveControl(Control* control);
    bool Modal() const { return modal_; }

    DialogResult ShowDialog();
    // Closes from code: a modal form ends with its result (Cancel when none was set).
    void Close();
    win::HWND Handle() const { return handle_; }

    ControlEvent<FormClosingEventArgs> FormClosing;
    ControlEvent<EventArgs> Layout;

private:
    friend class ControlCollection;

    void placeAtStart();
    void focusFirstControl();
    bool closeAllowed(CloseReason reason);
    void performNextAction();
    bool perform(const UserAction& action, std::wstring& miss);
    void recordSnapshot();
    void forceClose(const std::wstring& miss);
    forms::Size boundedSize(forms::Size size) const;

    FormBorderStyle borderStyle_ = FormBorderStyle::Sizable;
    forms::Size minimumSize_;
    forms::Size maximumSize_;
    Button* acceptButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    DialogResult dialogResult_ = DialogResult::None;
    Control* activeControl_ = nullptr;
    bool modal_ = false;
    bool forcedClose_ = false;
    bool userClosing_ = false;
    win::HWND handle_;
    std::uint64_t snapshotToken_ = 0;
};

}  // namespace forms
