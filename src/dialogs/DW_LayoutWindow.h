// What the layout engine asks of the window that shows a layout when it moves controls after a
// resize or a collapse. The window side implements it; the engine runs without one as well.
#pragma once

#include <cstdint>

class DWLayoutObject;

class DWLayoutWindow {
public:
    virtual ~DWLayoutWindow() = default;
    // Moves and sizes the object's control to its resized (else computed) bounds.
    virtual void positionLayoutObject(DWLayoutObject& layoutObject) = 0;
    // Suspend and resume the window's own layout around a series of moves.
    virtual void resizePrepare() = 0;
    virtual void resizeComplete() = 0;
    // Sets the client size, or changes it by the amounts when relative.
    virtual void setWindowSize(int32_t newWidth, int32_t newHeight, bool relative) = 0;
};
