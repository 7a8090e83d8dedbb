/*
 * Runs the host-script queue at idle time and starts host scripts through the host's call
 * structure. processFMPScripts takes the configuration lock, finds the queue and the two
 * last-choice entries, and removes the next due event from its queue. It records that event's name
 * and user data, then lets the lock go while the host starts the script. Afterwards it takes the
 * lock again with a longer wait and settles the event. A failed start is put back until it has
 * used up its retries, and repeating interval and idle events are put back with a fresh try count.
 * An event is not put back when one that replaces it was queued while the lock was free.
 */
#include "core/Plugin_Scripts.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_Errors.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Glue.h"
#include "core/Qor_Debug.h"
#include "text/StrCat.h"
#include "values/QorVariable.h"

namespace {

// The short wait applies before an event is taken. The long wait applies after the start, since by
// then the event has already left the queue.
constexpr int32_t kIdleLockWaitMsec = 250;
constexpr int32_t kAfterStartLockWaitMsec = 10000;
// The try count grows by one for each failed start, and the event goes back while the count is 20
// or less. The 21st failure brings it to 21, and the event is then given up.
constexpr uint16_t kMaximumRetries = 20;

// The queue and the two last-choice entries, found under the plug-in configuration lock.
struct ScriptQueueEntries {
    FMPScriptList* scripts = nullptr;
    QorVariable* lastUserName = nullptr;
    QorVariable* lastUserData = nullptr;
};

// Answers false when the lock cannot be had within the wait; the reason is only logged.
bool lockForQueue(int32_t waitMsec) {
    const ucstring error = lockPluginConfigLock(waitMsec);
    if (error.empty()) return true;
    MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: Could not get Plugin Config Lock: " + error));
    return false;
}

// Logs the first failure; the caller then releases the lock and gives up.
bool findQueueEntries(ScriptQueueEntries& entries) {
    const QorVariable* scriptsVar = nullptr;
    ucstring error = getPluginConfigVar(L"FMPScripts", &scriptsVar);
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: Could not get FMPScripts Config Var: " + error));
        return false;
    }
    error = getMutablePluginConfigVar(L"FMPScriptLastUserName", &entries.lastUserName);
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: Could not get FMPScriptLastUserName Config Var: " + error));
        return false;
    }
    error = getMutablePluginConfigVar(L"FMPScriptLastUserData", &entries.lastUserData);
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: Could not get FMPScriptLastUserData Config Var: " + error));
        return false;
    }
    // The queue is read from its configuration entry only after both last-choice entries were
    // found.
    entries.scripts = fmpScriptListFromConfigVar(*scriptsVar);
    if (entries.scripts == nullptr) {
        MV_DEBUG("FMPScripts Config Var is NULL.");
        return false;
    }
    return true;
}

bool keepsAfterRun(const FMPScript& event) {
    // A repeating event of any other type is dropped after its run.
    return event.repeat() && (event.type() == ScriptTypeInterval || event.type() == ScriptTypeIdle);
}

// Puts a taken event back where it was, unless an event of its name that replaces it was queued
// meanwhile: another menu entry's event of that name does not.
void requeue(FMPScriptList& scripts, const FMPScriptPosition& position, const FMPScript& event) {
    // Unnamed events always go back; a named one stays out when hasEntryEvent reports that an
    // event for the same name and entry is already queued.
    if (!event.userName().empty() && scripts.hasEntryEvent(event.userName(), event.menuEntry())) {
        MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: dropped, replaced meanwhile: " + event.userName()));
        return;
    }
    // The position is clamped to the queue's end, so if the queue shrank while unlocked the event
    // lands last.
    scripts.insertEvent(position, event);
}

// After the start: the outcome decides whether the event goes back into the queue.
void settleStartedEvent(ScriptQueueEntries& entries, const FMPScriptPosition& position, FMPScript& event,
                        bool started) {
    if (started) {
        MV_DEBUG(ucstring(StrCatSeed() + L"processFMPScripts: Called script \"" + event.scriptName() + L"\" in db \"" +
                          event.dbName() + L"\"."));
    } else {
        // The last-choice values were set before the start, so they are cleared again when the
        // start fails.
        entries.lastUserName->setStringValue(ucstring());
        entries.lastUserData->setStringValue(ucstring());
        event.setTryCount(static_cast<uint16_t>(event.tryCount() + 1));
        MV_DEBUG("processFMPScripts: failed to call script");
        // A retried event goes back at once; the repeat check below is not reached for it.
        if (event.tryCount() <= kMaximumRetries) {
            requeue(*entries.scripts, position, event);
            return;
        }
        MV_DEBUG("processFMPScripts: exceeded try count: giving up");
    }
    // Reached after a successful start or once retries run out, so a repeating interval or idle
    // event still returns, with its count reset to 0.
    if (keepsAfterRun(event)) {
        event.setTryCount(0);
        requeue(*entries.scripts, position, event);
    }
}

}  // namespace

void processFMPScripts(bool enabled, ScriptPriority minimumPriority, uint32_t idleTime) {
    if (!lockForQueue(kIdleLockWaitMsec)) return;
    ScriptQueueEntries entries;
    FMPScriptPosition position;
    // getNextEvent is only asked when the entries were found; either failure releases the lock
    // before returning.
    if (!findQueueEntries(entries) || !entries.scripts->getNextEvent(position, minimumPriority, idleTime)) {
        unlockPluginConfigLock();
        return;
    }
    // The event leaves the queue before the lock is let go, so that an idle message reaching the
    // plug-in while the host runs the script cannot start it a second time.
    FMPScript event = entries.scripts->eventAt(position);
    // The event is copied out first, so it survives its removal from the queue.
    entries.scripts->removeEvent(position);

    // A disabled run, or an event without a database or script, is used up without a start; only
    // repeating interval and idle events go back.
    if (!enabled || event.dbName().empty() || event.scriptName().empty()) {
        if (keepsAfterRun(event)) {
            event.setTryCount(0);
            requeue(*entries.scripts, position, event);
        }
        unlockPluginConfigLock();
        return;
    }
    // Both last-choice values are written under the lock, before the script is started.
    entries.lastUserName->setStringValue(event.userName());
    entries.lastUserData->setStringValue(event.userData());
    unlockPluginConfigLock();

    // The start happens with the lock released.
    const bool started = callFMPScript(event.dbName(), event.scriptName(), event.userData(), event.scriptControl());

    // When the lock cannot be had, the function returns without settling the taken event.
    if (!lockForQueue(kAfterStartLockWaitMsec)) return;
    // The entries are looked up again because the configuration could change while the lock was
    // free.
    entries = ScriptQueueEntries();
    if (findQueueEntries(entries)) settleStartedEvent(entries, position, event, started);
    unlockPluginConfigLock();
}

bool callFMPScript(const ucstring& dbName, const ucstring& scriptName, const ucstring& scriptParameter,
                   uint8_t scriptControl) {
    if (dbName.empty() || scriptName.empty()) return false;
    const FMX_ExternCallStruct* call = gFMX_ExternCallPtr;
    // Without the host's call structure or its start function, nothing can be started.
    if (call == nullptr || call->cStartScript == nullptr) {
        MV_DEBUG("callFMPScript: no host call structure to start the script with");
        return false;
    }
    fmx::Text dbText;
    fmx::Text scriptText;
    ucstringToFMXText(dbName, dbText);
    ucstringToFMXText(scriptName, scriptText);
    fmx::Data parameter;
    if (!scriptParameter.empty()) {
        fmx::Text parameterText;
        ucstringToFMXText(scriptParameter, parameterText);
        // A non-empty parameter is handed over as text in the system locale.
        parameter.SetAsText(parameterText, fmx::Locale(fmx::Locale::kType_System), fmx::Data::kDTText);
    }
    const fmx::errcode answer =
        call->cStartScript(&dbText, &scriptText, scriptControl, scriptParameter.empty() ? nullptr : &parameter);
    if (answer == 0) return true;
    MV_DEBUG(ucstring(StrCatSeed() + L"callFMPScript: FMX_StartScript returned an error: " + ucstringFromFMError(answer)));
    return false;
}
