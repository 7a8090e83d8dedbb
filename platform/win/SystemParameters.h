// System-wide settings of the Windows API stand-in: the setting that shows window contents while a
// window is dragged or resized. On by default, as on a fresh Windows installation; the desktop reset
// puts it back on.
#pragma once

#include "win/WinTypes.h"

namespace win {

inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 37;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 38;

// SPI_GETDRAGFULLWINDOWS writes the setting into the BOOL at pvParam; SPI_SETDRAGFULLWINDOWS takes
// it from uiParam. Any other action, or a get without pvParam, fails (FALSE).
MVDESKTOP_API BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

}  // namespace win
