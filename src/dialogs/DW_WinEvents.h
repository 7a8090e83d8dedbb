// The event sink of one window: it hears the platform window's and controls' events and forwards
// them, tagged with the control's object id, to the DynamicWindow. While disableEvents is set (while
// the window is built and while code changes a control) it forwards nothing, so that a change made
// in code never raises an event; only the combo box focus handlers act regardless.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

class DynamicWindow;

namespace forms {
class Button;
class CheckBox;
class ComboBox;
class Control;
class Form;
class Label;
class ListBox;
class RadioButton;
class TextBox;
}  // namespace forms

class DWWinEvents {
public:
    // Registers the label-update callback on the calling thread (the window's thread).
    DWWinEvents(DynamicWindow* newDynWind, forms::Form* newWindow, bool newDisableEvents);
    DWWinEvents(const DWWinEvents&) = delete;
    DWWinEvents& operator=(const DWWinEvents&) = delete;
    ~DWWinEvents();

    DynamicWindow* dynWind = nullptr;
    int32_t controlID = 0;  // not read
    forms::Form* window = nullptr;
    forms::Button* defaultButton = nullptr;
    bool disableEvents = true;

    // Closing, visibility and key press (with key preview), and for a resizable layout the layout.
    void wireWindow(bool resizable);
    void wireButton(forms::Button& button);
    void wireHyperlink(forms::Label& label);
    void wireEdit(forms::TextBox& edit);
    void wireCheckBox(forms::CheckBox& checkBox);
    void wireRadioGroupButton(forms::RadioButton& radioButton);
    void wireRadioButton(forms::RadioButton& radioButton);
    void wireComboBox(forms::ComboBox& comboBox, bool editable);
    void wireListBox(forms::ListBox& listBox);

    // True on the thread that made the sink.
    bool onWindowThread() const;
    // Has the window's thread run updateLabelText_Synced(labelID) on the window.
    void postLabelUpdate(int32_t labelID);

private:
    bool forwarding() const { return !disableEvents && dynWind != nullptr; }

    win::DWORD threadID_ = 0;
    win::HWND callbackWindow_ = nullptr;
};
