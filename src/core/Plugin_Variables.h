// Per-caller state: one record per host session on FileMaker 15 and later, one per calling thread on
// older hosts, kept in the plug-in store's entry "PluginVarsCache" (a list that owns the records).
//
// A record's key fields are read and changed only under the plug-in configuration lock; its other
// fields are used without the lock by the callbacks of its own session or thread.
#pragma once

#include "core/Plugin_Parameter.h"
#include "text/StringFunctions.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <vector>

namespace fmx {
class ExprEnv;
}

class PluginVariables {
public:
    // The session key of a record fetched without an environment (the worker's).
    static constexpr std::uint64_t kNoEnvironmentSessionID = 4294967295u;

    PluginVariables();
    ~PluginVariables();
    PluginVariables(const PluginVariables&) = delete;
    PluginVariables& operator=(const PluginVariables&) = delete;

    std::uint64_t sessionID() const { return _sessionID; }
    void setSessionID(std::uint64_t newSessionID) { _sessionID = newSessionID; }
    std::uint64_t threadID() const { return _threadID; }
    void setThreadID(std::uint64_t newThreadID) { _threadID = newThreadID; }
    win::HANDLE threadHandle() const { return _threadHandle; }
    void setThreadHandle(win::HANDLE newThreadHandle) { _threadHandle = newThreadHandle; }
    bool mainWorkerThread() const { return _mainWorkerThread; }
    void setMainWorkerThread(bool newValue) { _mainWorkerThread = newValue; }

    PluginParameter& parameterConverter() { return _parameter; }
    const ucstring& lastMenuName() const { return _lastMenuName; }
    ucstring& mutableLastMenuName() { return _lastMenuName; }
    std::int32_t headerHeight() const { return _headerHeight; }
    void setHeaderHeight(std::int32_t newHeight) { _headerHeight = newHeight; }
    std::int32_t bodyHeight() const { return _bodyHeight; }
    void setBodyHeight(std::int32_t newHeight) { _bodyHeight = newHeight; }
    std::int32_t footerHeight() const { return _footerHeight; }
    void setFooterHeight(std::int32_t newHeight) { _footerHeight = newHeight; }

private:
    std::uint64_t _sessionID = 0;
    std::uint64_t _threadID = 0;
    win::HANDLE _threadHandle = nullptr;
    bool _mainWorkerThread = false;
    PluginParameter _parameter;
    ucstring _lastMenuName;
    std::int32_t _headerHeight = 0;
    std::int32_t _bodyHeight = 0;
    std::int32_t _footerHeight = 0;
};

// The list that "PluginVarsCache" points to, in order of creation; it may hold null entries.
using PluginVariablesList = std::vector<PluginVariables*>;

// Finds or creates the caller's record: by session id on FileMaker 15 and later (4294967295 without an
// environment), by calling thread on older hosts, where cleanupThreads frees the records of threads
// that have ended. Error text, empty on success.
ucstring pluginVariablesForSession(const fmx::ExprEnv* fmEnv, PluginVariables** outPluginVars, bool cleanupThreads,
                                   std::int32_t lockTimeout);
// The same for a caller that holds the configuration lock (taken once for the whole prologue).
ucstring pluginVariablesForSessionLocked(const fmx::ExprEnv* fmEnv, PluginVariables** outPluginVars,
                                         bool cleanupThreads);
// Marks the record of a closed host session free; the next new session takes it over.
void pluginVariablesCleanup(std::uint64_t fmSessionID);
// Frees every record (plug-in shutdown).
void pluginVariablesReset();
