/*
 * Runs the plug-in's single worker thread and lets the host thread hand it actions.
 * startupPluginThread creates the worker, gives it the host's API version, product and version
 * text, sets the message pump, and starts it. threadMain builds the configuration stores, reports
 * that it is ready, and loops: it waits for a command, performs the stored action, and reports
 * ready again. runPluginThread stores an action, runs the worker, and waits for the ready report
 * in slices, pumping host messages meanwhile. shutdownPluginThread stops and joins the worker and
 * frees it. The worker and the first-init flag are kept in atomic globals.
 */
#include "core/Plugin_Thread.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_MessagePump.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Config.h"
#include "core/Qor_Debug.h"

#include <atomic>
#include <new>

namespace {

// Null until a worker is kept by start-up, and null again once shutdown has freed it.
std::atomic<PluginThread*> _pluginThread{nullptr};
// Set when the Init action has been handed to the worker, so the first call of runPluginThread
// runs Init before its own action.
std::atomic<bool> _pluginThreadHasInitialized{false};

ucstring wide(const char* text) { return ucstringFromUTF8CStr(text); }

}  // namespace

// Stops and joins the thread, so destroying a worker never leaves its thread running.
PluginThread::~PluginThread() { stopAndJoin(); }

void PluginThread::setThreadAction(PluginThreadAction newThreadAction) { _threadAction = newThreadAction; }
PluginThreadAction PluginThread::threadAction() const { return _threadAction; }
ucstring& PluginThread::mutableActionError() { return _actionError; }
const ucstring& PluginThread::actionError() const { return _actionError; }
void PluginThread::setFMAPIVersion(std::int16_t newFMAPIVersion) { _fmAPIVersion = newFMAPIVersion; }
std::int16_t PluginThread::fmAPIVersion() const { return _fmAPIVersion; }
void PluginThread::setFMProduct(std::uint8_t newFMProduct) { _fmProduct = newFMProduct; }
std::uint8_t PluginThread::fmProduct() const { return _fmProduct; }
ucstring& PluginThread::mutableFMVersionStr() { return _fmVersionStr; }
const ucstring& PluginThread::fmVersionStr() const { return _fmVersionStr; }

void PluginThread::threadMain() {
    // Locking is switched on first, and the debug lock is created before the first log line.
    setQorMultiThreaded(true);
    createDebugLock();
    MV_DEBUG("PluginThread::threadMain has started");
    // The Qor configuration is built before the plug-in configuration and is torn down after it.
    qorConfigInit();
    pluginConfigInit(fmAPIVersion(), fmProduct(), fmVersionStr());
    // Written before the report, so that a log the host switches on once start-up has answered never
    // gets this line from one run and not from another.
    MV_DEBUG("Starting PluginThread main loop");
    // startupPluginThread treats a Ready answer from startThread as a successful start.
    setThreadStateAndWake(QorThreadStateReady);

    // A failed wait ends the loop as Quit does, rather than repeating the last action for ever.
    for (std::int32_t command = waitForThreadCommandChange(); command != QorThreadCommandQuit && command != -1;
         command = waitForThreadCommandChange()) {
        performAction();
        // The command is cleared before Ready is reported, so the waiting caller never sees Ready
        // while the old command stands.
        clearThreadCommand();
        setThreadStateAndWake(QorThreadStateReady);
    }
    MV_DEBUG("PluginThread main loop ended");

    pluginConfigShutdown();
    setQorMultiThreaded(false);
    qorConfigShutdown();
}

void PluginThread::performAction() {
    const PluginThreadAction action = threadAction();
    if (action == PluginThreadActionInit) {
        MV_DEBUG("Action: Init");
    } else if (action == PluginThreadActionShutdown) {
        MV_DEBUG("Action: Shutdown");
    } else {
        // Any other action does nothing and leaves the action error empty.
        return;
    }
    PluginVariables* record = nullptr;
    const ucstring error = pluginVariablesForSession(nullptr, &record, true, 10000);
    if (!error.empty()) {
        // The error is kept in the action error, which runPluginThread answers once the worker
        // reports ready.
        mutableActionError() = wide("Couldn't get plugin variables: ") + error;
        MV_DEBUG(actionError());
        return;
    }
    // Only Init marks the record as the main worker thread; Shutdown just fetches it.
    if (action == PluginThreadActionInit) record->setMainWorkerThread(true);
}

// A worker that was started but did not report in time is kept (and start-up answers false), so that
// shutdown still stops and joins it; a second start-up then starts no second worker beside it.
bool startupPluginThread(std::int16_t fmAPIVersion, std::uint8_t fmProduct, const ucstring& fmVersionStr) {
    // Also true when an earlier start-up kept a worker that never reported ready.
    if (_pluginThread != nullptr) return true;
    // A failed allocation gives null rather than throwing.
    auto* worker = new (std::nothrow) PluginThread;
    if (worker == nullptr) {
        MV_DEBUG("Could not allocate memory for Plugin Thread");
        return false;
    }
    worker->setFMAPIVersion(fmAPIVersion);
    worker->setFMProduct(fmProduct);
    worker->mutableFMVersionStr() = fmVersionStr;
    // The pump is set before the thread starts.
    QorThread::setMessagePump(winProcessMessages);

    const QorThreadState state = worker->startThread();
    if (state == QorThreadStateReady) {
        _pluginThread = worker;
        return true;
    }
    MV_DEBUG(wide("Could not start Plugin Thread; Error Code: ") + ucstringFromString(stringFromInteger(state)));
    // A worker whose thread exists is kept, so shutdown can join it; otherwise it is freed here.
    if (worker->thread() != nullptr)
        _pluginThread = worker;
    else
        delete worker;
    return false;
}

ucstring runPluginThread(PluginThreadAction threadAction) {
    if (!_pluginThreadHasInitialized) {
        // The flag is set before the nested call, so that call skips this block and just runs
        // Init. On error the flag is cleared, so the next call tries Init again.
        _pluginThreadHasInitialized = true;
        const ucstring error = runPluginThread(PluginThreadActionInit);
        if (!error.empty()) {
            _pluginThreadHasInitialized = false;
            return error;
        }
    }
    PluginThread* worker = _pluginThread;
    if (worker == nullptr) return wide("Plugin Thread is NULL.");

    worker->setThreadAction(threadAction);
    // The previous error is cleared, so a stale text is never answered for this action.
    worker->mutableActionError().clear();
    worker->runThread();
    for (;;) {
        // Waits in 150 ms slices and pumps host messages between them, so the host thread keeps
        // handling messages while the worker is busy.
        const QorThreadState state = worker->waitForThreadStateChange(PluginThread::kRunSliceMsec);
        if (state == QorThreadStateReady) break;
        if (state != QorThreadStateTimedOut) {
            MV_DEBUG("thread wait returned an error; aborting thread wait loop");
            return wide("Plug-in thread wait loop aborted.");
        }
        winProcessMessages();
    }
    // After Shutdown the flag is reset, so a later call runs Init first again.
    if (threadAction == PluginThreadActionShutdown) _pluginThreadHasInitialized = false;
    return worker->actionError();
}

// The worker is told to stop, joined and freed: nothing of it runs on once this returns.
void shutdownPluginThread() {
    PluginThread* worker = _pluginThread;
    if (worker == nullptr) return;
    MV_DEBUG("Shutting Down Plugin Thread");
    worker->shutdownThread();
    worker->joinThread();
    // The global is cleared only after the join and before the delete, so pluginThread never hands
    // out a freed worker after this point.
    _pluginThread = nullptr;
    delete worker;
}

PluginThread* pluginThread() { return _pluginThread; }
