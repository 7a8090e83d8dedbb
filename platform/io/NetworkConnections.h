// The network-connection call over the desktop model's shares: connecting \\server\share makes a
// mapped share reachable (io/Shares.h). Nothing is asked of a person and no credentials are kept.
//
// Choices of this stand-in:
// - A remote name that is not \\server\share (a deeper path is cut to its share), or a share that
//   is not mapped, answers ERROR_BAD_NET_NAME; a null resource ERROR_INVALID_PARAMETER.
// - Every call is counted (networkConnectionCalls), so that tests see whether one was made.
#pragma once

#include "win/WinTypes.h"

namespace win {

struct NETRESOURCEW {
    DWORD dwScope = 0;
    DWORD dwType = 0;
    DWORD dwDisplayType = 0;
    DWORD dwUsage = 0;
    LPWSTR lpLocalName = nullptr;
    LPWSTR lpRemoteName = nullptr;
    LPWSTR lpComment = nullptr;
    LPWSTR lpProvider = nullptr;
};

inline constexpr DWORD RESOURCETYPE_ANY = 0x00000000;
inline constexpr DWORD CONNECT_INTERACTIVE = 0x00000008;
inline constexpr DWORD NO_ERROR = 0;
inline constexpr DWORD ERROR_BAD_NET_NAME = 67;

MVDESKTOP_API DWORD WNetUseConnectionW(HWND owner, NETRESOURCEW* resource, LPCWSTR password, LPCWSTR userName,
                                      DWORD flags, LPWSTR accessName, DWORD* bufferSize, DWORD* result);
MVDESKTOP_API int networkConnectionCalls();
MVDESKTOP_API void resetNetworkConnectionCalls();

}  // namespace win
