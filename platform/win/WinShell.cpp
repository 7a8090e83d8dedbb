/*
 * Records each shell request in a process-wide list behind a mutex and answers a fixed code,
 * success or not found, without launching anything.
 */
#include "win/WinShell.h"

#include <mutex>

#include "win/Desktop.h"

namespace win {

namespace {

struct ShellRecord {
    std::mutex mutex;
    std::vector<ShellRequest> requests;
};

ShellRecord& shellRecord() {
    // Made once on first use; the reset hook registered here empties the list under the same
    // mutex.
    static ShellRecord* record = [] {
        auto* made = new ShellRecord;
        addDesktopResetHook([made] {
            std::lock_guard<std::mutex> lock(made->mutex);
            made->requests.clear();
        });
        return made;
    }();
    return *record;
}

std::wstring textOrEmpty(LPCWSTR text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

}  // namespace

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010)); }

HMODULE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                      int showCommand) {
    ShellRecord& record = shellRecord();
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        record.requests.push_back({owner, textOrEmpty(verb), textOrEmpty(file), textOrEmpty(parameters),
                                   textOrEmpty(directory), showCommand});
    }
    // A null or empty file answers 2, any other 42; the request is recorded either way.
    const std::uintptr_t answer = (file != nullptr && *file != 0) ? 42 : 2;
    return reinterpret_cast<HMODULE>(answer);
}

std::vector<ShellRequest> shellRequests() {
    ShellRecord& record = shellRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    // Returns a copy, so callers can read it while requests keep arriving.
    return record.requests;
}

}  // namespace win
