// Events. An auto-reset event wakes exactly one wait and resets itself; a manual-reset event stays
// signalled until ResetEvent. A signal given before any wait begins stays pending until a wait
// consumes it. Only unnamed events are offered: a name fails with ERROR_NOT_SUPPORTED.
#pragma once

#include "win/WinTypes.h"

namespace win {

MVDESKTOP_API HANDLE CreateEventW(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState,
                                  LPCWSTR name);
MVDESKTOP_API BOOL SetEvent(HANDLE event);
MVDESKTOP_API BOOL ResetEvent(HANDLE event);

}  // namespace win
