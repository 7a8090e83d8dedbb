/*
 * Stands in for the Windows network-connection call. WNetUseConnectionW checks the resource,
 * splits the remote name into server and share, and asks Shares.h to connect that pair, answering
 * Windows error codes. Every call, failing ones included, bumps a process-wide atomic counter for
 * tests. A desktop reset hook, registered during static initialization, clears the counter.
 */
#include "io/NetworkConnections.h"

#include "io/Shares.h"
#include "win/Desktop.h"

#include <atomic>
#include <string>

namespace win {
namespace {

std::atomic<int> calls{0};

// The bool exists only so that the lambda runs once, during static initialization.
const bool joinedDesktopReset = [] {
    addDesktopResetHook(resetNetworkConnectionCalls);
    return true;
}();

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Server and share of "\\server\share[\rest]"; false for any other shape.
bool splitRemoteName(const std::wstring& remote, std::wstring* outServer, std::wstring* outShare) {
    // The shortest name accepted is \\a\b, five characters.
    if (remote.size() < 5 || !isSeparator(remote[0]) || !isSeparator(remote[1])) return false;
    std::size_t serverEnd = 2;
    while (serverEnd < remote.size() && !isSeparator(remote[serverEnd])) ++serverEnd;
    std::size_t shareEnd = serverEnd + 1;
    while (shareEnd < remote.size() && !isSeparator(remote[shareEnd])) ++shareEnd;
    // Rejects an empty server (\\\x), a server with nothing after it, and an empty share. Anything
    // past the share is ignored.
    if (serverEnd == 2 || serverEnd >= remote.size() || shareEnd == serverEnd + 1) return false;
    *outServer = remote.substr(2, serverEnd - 2);
    *outShare = remote.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    return true;
}

}  // namespace

DWORD WNetUseConnectionW(HWND, NETRESOURCEW* resource, LPCWSTR, LPCWSTR, DWORD, LPWSTR, DWORD*, DWORD* result) {
    ++calls;
    // The result is zeroed before any check, so it is 0 even on failure.
    if (result != nullptr) *result = 0;
    if (resource == nullptr || resource->lpRemoteName == nullptr) return ERROR_INVALID_PARAMETER;
    std::wstring server;
    std::wstring share;
    if (!splitRemoteName(resource->lpRemoteName, &server, &share)) return ERROR_BAD_NET_NAME;
    return io::connectShare(server, share) ? NO_ERROR : ERROR_BAD_NET_NAME;
}

int networkConnectionCalls() { return calls; }

void resetNetworkConnectionCalls() { calls = 0; }

}  // namespace win
