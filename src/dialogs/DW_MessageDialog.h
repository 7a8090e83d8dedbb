// The one modal message dialog through which the plug-in reports problems and asks questions, and
// the one-line input dialog; both built with the dialog toolkit.
#pragma once

#include <cstdint>

#include "dialogs/DW_Events.h"
#include "text/StringFunctions.h"

class DynamicWindow;

// The buttons of a message dialog (left to right; "default" is pressed by Enter, "cancel" by Escape).
enum DWMessageDialogType : int32_t {
    InputDialogType = -1,           // the input dialog's helper
    OKOnly = 0,                     // OK (default), centred
    CancelOnly = 1,                 // Cancel (default and cancel), centred
    OKCancel = 2,                   // OK (default), Cancel (cancel)
    OKCancelDefaultCancel = 3,      // OK, Cancel (default and cancel)
    YesNo = 4,                      // Yes (default), No (cancel)
    YesNoDefaultNo = 5,             // Yes, No (default and cancel)
    YesNoCancel = 6,                // Yes (default), No, Cancel (cancel)
    YesNoCancelDefaultNo = 7,       // Yes, No (default), Cancel (cancel)
};

// The id of the button that closed the dialog; NoResult when it was closed otherwise or not shown.
enum DWModalResult : int32_t { NoResult = 0, OKResult = 1, CancelResult = 2, YesResult = 3, NoButtonResult = 4 };

// Object ids of the message and input dialogs.
enum DWMessageDialogObjectID : int32_t {
    DWMessageCheckBoxID = 90,
    DWInputEditID = 95,
    DWMessageRootID = 100,
    DWMessageLabelID = 101,
    DWMessageButtonRowID = 102,
    DWMessageFirstFillID = 103,
    DWMessageSecondFillID = 104,
};

class MessageInputDialogHelper : public DWEvents {
public:
    void windowShow() override;
    void buttonClick(int32_t buttonID, bool* closeWindow) override;
    ~MessageInputDialogHelper() override = default;

    virtual void setButton(int32_t newButton) { button_ = newButton; }
    virtual int32_t button() const { return button_; }
    virtual void setWindow(DynamicWindow* newWindow) { window_ = newWindow; }
    virtual DynamicWindow* window() const { return window_; }
    virtual void setMessageDialogType(DWMessageDialogType newType) { messageDialogType_ = newType; }
    virtual DWMessageDialogType messageDialogType() const { return messageDialogType_; }

private:
    int32_t button_ = 0;
    DynamicWindow* window_ = nullptr;
    DWMessageDialogType messageDialogType_ = OKOnly;
};

// Shows the message with the buttons of the type. The title is the window title when not empty.
// With outChecked the dialog shows a check box (inCheckLabel, trimmed, else "Do not show this dialog
// again.") and outChecked receives its final state however the dialog closed. inMaxWidth is the
// wrapping width, 0 for the default (400, or no wrapping for a message with CR line breaks).
DWModalResult messageDialog(const ucstring& messageText, DWMessageDialogType messageDialogType = OKOnly,
                            const ucstring& title = ucstring(), bool* outChecked = nullptr,
                            const ucstring* inCheckLabel = nullptr, int32_t inMaxWidth = 0);
DWModalResult simpleMessageDialog(const ucstring& messageText, int32_t maxWidth = 0,
                                  DWMessageDialogType messageDialogType = OKOnly);
// Asks for one line of text: *ioFieldValue is shown and receives the edit's text whichever button
// closed the dialog. Null ioFieldValue shows nothing and answers NoResult.
DWModalResult inputDialog(const ucstring& messageText, ucstring* ioFieldValue, bool password = false,
                          const ucstring& title = ucstring(), int32_t inMaxWidth = 0);
