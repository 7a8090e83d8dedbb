/*
 * Finds, hands out and frees the per-caller records kept in the plug-in store's "PluginVarsCache"
 * list. pluginVariablesForSession takes the plug-in configuration lock and calls the locked form.
 * The locked form fetches the list and picks a record by host session on FileMaker 15 and later,
 * or by calling thread otherwise, reusing free records before appending new ones.
 * pluginVariablesCleanup frees one session's record for reuse by zeroing its key, and
 * pluginVariablesReset deletes every record, shutting the worker thread down between two lock
 * holds. Each function that reads or edits the list does so while the lock is held.
 */
#include "core/Plugin_Variables.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Thread.h"
#include "core/Qor_Debug.h"
#include "fmx/FMXExtensions.h"
#include "values/QorVariable.h"
#include "win/WinHandles.h"
#include "win/WinThread.h"

#include <algorithm>
#include <new>

namespace {

ucstring wide(const char* text) { return ucstringFromUTF8CStr(text); }

ucstring decimal(std::int64_t value) { return ucstringFromString(stringFromInteger(value)); }

// The session list of the store (caller holds the lock); error text with the caller's suffix ("" or
// "(2)") on failure.
ucstring fetchSessionList(PluginVariablesList** outList, const char* suffix = "") {
    QorVariable* entry = nullptr;
    // entry is read only on success; its type is checked before its pointer is taken, so an entry
    // of any other type reads as a missing list.
    const ucstring error = getMutablePluginConfigVar(L"PluginVarsCache", &entry);
    if (!error.empty()) return wide("Could not get PluginVarsCache Config Var") + wide(suffix) + L": " + error;
    *outList = entry->type() == QorVariableTypePointer ? static_cast<PluginVariablesList*>(entry->pointerValue())
                                                       : nullptr;
    // A non-pointer entry and a null pointer both end here; with suffix "(2)" the text is
    // "PluginVarsCache Config Var is NULL(2).".
    if (*outList == nullptr) return wide("PluginVarsCache Config Var is NULL") + wide(suffix) + L".";
    return ucstring();
}

PluginVariables* appendRecord(PluginVariablesList& list) {
    // An allocation failure gives null without touching the list, which the callers report as
    // their allocation error.
    auto* record = new (std::nothrow) PluginVariables;
    if (record != nullptr) list.push_back(record);
    return record;
}

std::uint64_t sessionKey(const fmx::ExprEnv* fmEnv) {
    // Without an environment every caller gets the one key kNoEnvironmentSessionID, so they all
    // share the same record.
    if (fmEnv == nullptr) return PluginVariables::kNoEnvironmentSessionID;
    fmx::ErrorRecord error;
    return FM_ExprEnv_SessionID(fmEnv, error);
}

// FileMaker 15 and later: the record of the session, else the last free record, else a new one.
PluginVariables* recordForSession(PluginVariablesList& list, std::uint64_t key) {
    // The loop stops at the session's own record; until then each free record (key 0) overwrites
    // freeRecord, so the last free one is the one reused.
    PluginVariables* freeRecord = nullptr;
    for (PluginVariables* record : list) {
        if (record == nullptr) continue;
        if (record->sessionID() == key) return record;
        if (record->sessionID() == 0) freeRecord = record;
    }
    PluginVariables* record = freeRecord != nullptr ? freeRecord : appendRecord(list);
    // Writing the key claims a reused or new record, so the next lookup of the same session finds
    // it.
    if (record != nullptr) record->setSessionID(key);
    return record;
}

bool threadHasEnded(const PluginVariables& record) {
    // exitCode starts as STILL_ACTIVE, so if GetExitCodeThread leaves it unset, the thread counts
    // as running and its record is kept.
    win::DWORD exitCode = win::STILL_ACTIVE;
    win::GetExitCodeThread(record.threadHandle(), &exitCode);
    return exitCode != win::STILL_ACTIVE;
}

void freeThreadRecord(PluginVariables& record) {
    if (record.threadHandle() != nullptr) win::CloseHandle(record.threadHandle());
    // Zeroing the handle and the id makes the record read as free (threadID 0) to the next search.
    record.setThreadHandle(nullptr);
    record.setThreadID(0);
}

// Older hosts: the record of the calling thread; else the first free one (records of ended threads
// are freed on the way when cleanupThreads is set), else a new one.
PluginVariables* recordForThread(PluginVariablesList& list, bool cleanupThreads) {
    const std::uint64_t key = win::GetCurrentThreadId();
    PluginVariables* match = nullptr;
    PluginVariables* candidate = nullptr;
    // The loop runs to the end even after a match, so with cleanupThreads every record of an ended
    // thread is freed on each lookup, not just those before the caller's own record.
    for (PluginVariables* record : list) {
        if (record == nullptr) continue;
        if (record->threadID() == key) {
            match = record;
        } else if (record->threadID() == 0) {
            // Only the first free record is kept as the candidate, unlike the session search,
            // which takes the last.
            if (candidate == nullptr) candidate = record;
        } else if (cleanupThreads && threadHasEnded(*record)) {
            freeThreadRecord(*record);
            if (candidate == nullptr) candidate = record;
        }
    }
    if (match != nullptr) return match;
    PluginVariables* record = candidate != nullptr ? candidate : appendRecord(list);
    if (record == nullptr) return nullptr;
    record->setThreadID(key);
    win::HANDLE handle = nullptr;
    // Duplicating the current thread's pseudo-handle gives a real handle. Later lookups pass it to
    // GetExitCodeThread to tell whether the owner has ended, and freeThreadRecord or the
    // destructor closes it.
    win::DuplicateHandle(win::GetCurrentProcess(), win::GetCurrentThread(), win::GetCurrentProcess(), &handle, 0,
                         win::TRUE, win::DUPLICATE_SAME_ACCESS);
    record->setThreadHandle(handle);
    return record;
}

// Null entries are removed so that the loops below may dereference every entry.
void dropNullRecords(PluginVariablesList& list) { std::erase(list, nullptr); }

void debugExamining(const PluginVariables& record) {
    if (record.sessionID() != 0) {
        // The shared no-environment key is shown as 0 and any other session key by its low 32
        // bits; a record with session 0 is a thread record.
        const std::uint64_t shown = record.sessionID() == PluginVariables::kNoEnvironmentSessionID
                                        ? 0
                                        : static_cast<std::uint32_t>(record.sessionID());
        MV_DEBUG(wide("Examining Session: ") + decimal(static_cast<std::int64_t>(shown)));
    } else {
        MV_DEBUG(wide("Examining Thread: ") + decimal(static_cast<std::int64_t>(record.threadID())));
    }
}

}  // namespace

PluginVariables::PluginVariables() { MV_DEBUG_SCOPE(scope, "PluginVariables Constructor"); }

// The duplicated thread handle of an older host's record is closed with it.
PluginVariables::~PluginVariables() {
    MV_DEBUG_SCOPE(scope, "PluginVariables Destructor");
    if (_threadHandle != nullptr) win::CloseHandle(_threadHandle);
}

ucstring pluginVariablesForSessionLocked(const fmx::ExprEnv* fmEnv, PluginVariables** outPluginVars,
                                         bool cleanupThreads) {
    // A null output pointer is refused before anything is touched; otherwise the output is
    // cleared, so each later error return leaves it null.
    if (outPluginVars == nullptr) return wide("Output is NULL.");
    *outPluginVars = nullptr;
    PluginVariablesList* list = nullptr;
    ucstring error = fetchSessionList(&list);
    if (!error.empty()) return error;
    // The host version alone picks the keying; on older hosts fmEnv is not used.
    PluginVariables* record = envIsFM_15_0_Plus() ? recordForSession(*list, sessionKey(fmEnv))
                                                  : recordForThread(*list, cleanupThreads);
    if (record == nullptr) return wide("Couldn't allocate a Plug-in Variables instance for this session/thread.");
    *outPluginVars = record;
    return ucstring();
}

ucstring pluginVariablesForSession(const fmx::ExprEnv* fmEnv, PluginVariables** outPluginVars, bool cleanupThreads,
                                   std::int32_t lockTimeout) {
    if (outPluginVars == nullptr) return wide("Output is NULL.");
    *outPluginVars = nullptr;
    const ucstring error = lockPluginConfigLock(lockTimeout);
    if (!error.empty()) return wide("Could not get Plugin Config Lock: ") + error;
    ucstring answer = pluginVariablesForSessionLocked(fmEnv, outPluginVars, cleanupThreads);
    // The lock is released after both success and failure, and the locked form's text is returned
    // unchanged.
    unlockPluginConfigLock();
    return answer;
}

void pluginVariablesCleanup(std::uint64_t fmSessionID) {
    MV_DEBUG(wide("Looking for session: ") + decimal(static_cast<std::int64_t>(fmSessionID)));
    // Waits up to 10000 ms for the lock; on timeout or on a missing list, the session's record
    // stays claimed.
    const ucstring lockError = lockPluginConfigLock(10000);
    if (!lockError.empty()) {
        MV_DEBUG(wide("Could not get Plugin Config Lock: ") + lockError);
        return;
    }
    PluginVariablesList* list = nullptr;
    const ucstring error = fetchSessionList(&list);
    if (!error.empty()) {
        MV_DEBUG(error);
        unlockPluginConfigLock();
        return;
    }
    dropNullRecords(*list);
    for (PluginVariables* record : *list) {
        // A session id of 0 matches nothing, since 0 marks free records, and the break frees only
        // the first match. The record is not deleted: its other fields stay as they are until a
        // new session takes it over.
        if (record->sessionID() != 0 && record->sessionID() == fmSessionID) {
            MV_DEBUG("Found session; cleaning it up.");
            record->setSessionID(0);
            break;
        }
    }
    unlockPluginConfigLock();
}

void pluginVariablesReset() {
    ucstring error = lockPluginConfigLock(10000);
    if (!error.empty()) {
        MV_DEBUG(wide("Could not get Plugin Config Lock: ") + error);
        return;
    }
    PluginVariablesList* list = nullptr;
    error = fetchSessionList(&list);
    if (!error.empty()) {
        MV_DEBUG(error);
        unlockPluginConfigLock();
        return;
    }

    PluginVariables* workerRecord = nullptr;
    dropNullRecords(*list);
    // Every record but the worker's is deleted and removed from the list; the worker's pointer
    // stays in the list for now.
    std::erase_if(*list, [&workerRecord](PluginVariables* record) {
        debugExamining(*record);
        if (record->mainWorkerThread()) {
            MV_DEBUG("This is the main plugin worker thread, shut it down later...");
            workerRecord = record;
            return false;
        }
        MV_DEBUG("Shutting down this session/thread");
        delete record;
        return true;
    });

    if (workerRecord != nullptr) {
        // The lock is given up before the worker is shut down, so the shutdown does not run while
        // this thread holds the store.
        unlockPluginConfigLock();
        MV_DEBUG("Shutting down plugin thread");
        runPluginThread(PluginThreadActionShutdown);
        delete workerRecord;
        error = lockPluginConfigLock(10000);
        if (!error.empty()) {
            MV_DEBUG(wide("Could not get Plugin Config Lock(2): ") + error);
            return;
        }
        // The list is fetched again under the new lock hold rather than through the pointer from
        // the first hold.
        error = fetchSessionList(&list, "(2)");
        if (!error.empty()) {
            MV_DEBUG(error);
            unlockPluginConfigLock();
            return;
        }
    }
    // Clearing drops the worker's pointer, whose record was deleted above, and leaves the list
    // empty.
    list->clear();
    unlockPluginConfigLock();
}
