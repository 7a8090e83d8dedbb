/*
 * Holds the drag-full-windows setting in one atomic flag that SystemParametersInfoW reads and
 * writes, and registers during static initialization a desktop reset hook that sets it back to
 * true.
 */
#include "win/SystemParameters.h"

#include <atomic>

#include "win/Desktop.h"

namespace win {

namespace {

std::atomic<bool> dragFullWindows{true};

const bool joinedDesktopReset = [] {
    addDesktopResetHook([] { dragFullWindows = true; });
    return true;
}();

}  // namespace

BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, void* pvParam, UINT) {
    if (uiAction == SPI_GETDRAGFULLWINDOWS) {
        if (pvParam == nullptr) return FALSE;
        *static_cast<BOOL*>(pvParam) = dragFullWindows ? TRUE : FALSE;
        return TRUE;
    }
    if (uiAction == SPI_SETDRAGFULLWINDOWS) {
        dragFullWindows = uiParam != 0;
        return TRUE;
    }
    return FALSE;
}

}  // namespace win
