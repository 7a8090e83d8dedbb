// Debug-log state. Writing lines to files comes with the log writer; until then the mode and the
// settings are kept and every line is dropped.
#include "core/Qor_Debug.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<DebugModeType> gDebugMode{DebugModeOff};
std::atomic<bool> gExtraDebugInfo{false};
std::atomic<bool> gUseSystemLog{false};
std::atomic<bool> gDebugLockCreated{false};
std::mutex gNamesMutex;
std::wstring gAppName;
std::wstring gDebugLogFolderName;
}  // namespace

DebugModeType debugMode() { return gDebugMode.load(); }
bool extraDebugInfo() { return gExtraDebugInfo.load(); }
bool useSystemLog() { return gUseSystemLog.load(); }

std::wstring appName() {
    std::lock_guard<std::mutex> guard(gNamesMutex);
    return gAppName;
}

std::wstring debugLogFolderName() {
    std::lock_guard<std::mutex> guard(gNamesMutex);
    return gDebugLogFolderName;
}

std::wstring& mutableDebugLogFolderName() { return gDebugLogFolderName; }

void setDebugMode(DebugModeType newDebugMode, const std::wstring& newAppName, const std::wstring&,
                  const std::wstring&) {
    {
        std::lock_guard<std::mutex> guard(gNamesMutex);
        gAppName = newDebugMode == DebugModeOff ? std::wstring() : newAppName;
    }
    gDebugMode = newDebugMode;
}

void setExtraDebugInfo(bool newValue) { gExtraDebugInfo = newValue; }
void setUseSystemLog(bool newValue) { gUseSystemLog = newValue; }

void createDebugLock() { gDebugLockCreated = true; }
void destroyDebugLock() { gDebugLockCreated = false; }
bool debugLockCreated() { return gDebugLockCreated.load(); }
void cleanupDebugVarsCache() {}

void debugOutput(const char*, uint32_t, const std::string&, int8_t) {}
void debugOutput(const char*, uint32_t, const std::wstring&, int8_t) {}

FunctionDebug::FunctionDebug(const char* newFileName, uint32_t, const char* newFunctionName)
    : fileName_(newFileName ? newFileName : ""), functionName_(newFunctionName ? newFunctionName : "") {}

FunctionDebug::~FunctionDebug() = default;

void FunctionDebug::output(uint32_t, const std::string&) {}
void FunctionDebug::output(uint32_t, const std::wstring&) {}
