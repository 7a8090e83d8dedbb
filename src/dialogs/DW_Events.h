// What a dialog hears from its window: the handler interface a dialog derives from, overriding the
// events it needs. Every base implementation does nothing.
#pragma once

#include <cstdint>

#include "text/StringFunctions.h"

class DWEvents {
public:
    DWEvents() = default;
    DWEvents(const DWEvents&) = delete;
    DWEvents& operator=(const DWEvents&) = delete;

    // The window has become visible.
    virtual void windowShow() {}
    // The user closes the window (close box); setting *allowClose false keeps it open. Not raised
    // when the window closes itself.
    virtual void windowCloseBoxClick(bool* allowClose) { (void)allowClose; }
    virtual void contextualMenuClick(int32_t objectID, ucstring* entryLabel, ucstring* entryValue) {
        (void)objectID, (void)entryLabel, (void)entryValue;
    }
    virtual void radioControllerChange(int32_t controllerID) { (void)controllerID; }
    // *closeWindow starts as the button's ButtonCloses feature.
    virtual void buttonClick(int32_t buttonID, bool* closeWindow) { (void)buttonID, (void)closeWindow; }
    // *url starts as the label's text; an empty url opens nothing.
    virtual void hyperlinkClick(int32_t labelID, ucstring* url) { (void)labelID, (void)url; }
    // An edit was left with a changed text.
    virtual void editChange(int32_t editID) { (void)editID; }
    // A character typed in an edit; *allowKeyPress false swallows it. modifiers is always 0.
    virtual void editKeyPress(int32_t editID, char16_t key, int16_t modifiers, bool* allowKeyPress) {
        (void)editID, (void)key, (void)modifiers, (void)allowKeyPress;
    }
    virtual void checkBoxChange(int32_t checkBoxID) { (void)checkBoxID; }
    virtual void radioGroupChange(int32_t radioGroupID) { (void)radioGroupID; }
    virtual void comboBoxChange(int32_t comboBoxID) { (void)comboBoxID; }
    // Never raised.
    virtual void comboBoxKeyPress(int32_t comboBoxID, char16_t key, int16_t modifiers, bool* allowKeyPress) {
        (void)comboBoxID, (void)key, (void)modifiers, (void)allowKeyPress;
    }
    // selection: the first selected entry, -1 for none.
    virtual void listBoxChange(int32_t listBoxID, int32_t selection, bool anySelected) {
        (void)listBoxID, (void)selection, (void)anySelected;
    }
    virtual void listBoxDoubleClick(int32_t listBoxID, int32_t selection, bool anySelected) {
        (void)listBoxID, (void)selection, (void)anySelected;
    }
    // Never raised.
    virtual void cameraViewDevicesChanged(int32_t cameraViewID) { (void)cameraViewID; }
    // Never raised; writes "base handler called" to the debug log.
    virtual void cameraViewNewFrame(int32_t cameraViewID, int32_t width, int32_t height, uint8_t* data);
    virtual ~DWEvents() = default;
};
