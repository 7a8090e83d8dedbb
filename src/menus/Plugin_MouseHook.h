// The mouse hook on the host's thread: the last button pressed, where and when (whole local seconds),
// shared by every session. Also the cursor position and the default point of a call that places
// something at the mouse.
#pragma once

#include <cstdint>

// Installs the hook for the calling thread unless one is installed; a failure is silent.
void installMouseHandler();
// Removes the installed hook, if any.
void removeMouseHandler();
bool mouseHandlerInstalled();

// The hook procedure: records button 1, 2 or 3 with the screen point and time of every button press
// and release, and always passes the message on.
extern "C" __attribute__((visibility("default"))) int64_t mouseEventCallback(int32_t nCode, uint64_t wParam,
                                                                              int64_t lParam);

// The cursor's screen position; either output may be null.
void currentMouseLocation(int32_t* x, int32_t* y);
void lastMouseClickLocation(int32_t* x, int32_t* y);
// Zeroes the click point; the button and the time stay.
void clearLastMouseClickLocation();
uint32_t lastMouseClickTime();
// 0 before any button message, then 1 left, 2 right, 3 middle.
int32_t lastMouseButton();
// Would click again at the last click point; does nothing on this platform.
void clickMouse();

// The cursor position and the time, noted when a call starts.
struct MousePositionNote {
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint32_t seconds = 0;
};
MousePositionNote noteMousePosition();
// The last click point when a button message came less than two seconds before the note, else the
// noted cursor position.
void defaultMousePoint(const MousePositionNote& note, int32_t* x, int32_t* y);
