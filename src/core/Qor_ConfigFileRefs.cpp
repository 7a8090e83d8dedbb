/*
 * Builds the function tables that the path code calls into: the core store's locking switch, lock,
 * unlock and look-up, and the debug log's writers. It hands these over together with the two
 * location functions and the host-text streams.
 */
#include "core/Qor_ConfigFileRefs.h"

#include "core/Plugin_Locations.h"
#include "core/Qor_Config.h"
#include "core/Qor_Debug.h"
#include "core/Qor_StreamHostTextCore.h"
#include "files/Qor_FileRefServices.h"

namespace {

QorFileRefStore coreStore() {
    QorFileRefStore store;
    store.lockingOn = qorMultiThreaded;
    store.lock = lockQorConfigLock;
    store.unlock = unlockQorConfigLock;
    store.getVar = getMutableQorConfigVar;
    return store;
}

QorFileRefDebugLog coreDebugLog() {
    QorFileRefDebugLog log;
    log.on = [] { return debugMode() != DebugModeOff; };
    log.line = [](const char* file, std::uint32_t lineNumber, const ucstring& text) {
        debugOutput(file, lineNumber, text);
    };
    // Heap-allocates a FunctionDebug, which writes the entry line and raises the indent; each
    // handle must reach leaveScope once, where the delete writes the exit line.
    log.enterScope = [](const char* file, std::uint32_t lineNumber, const char* name) -> void* {
        return new FunctionDebug(file, lineNumber, name);
    };
    log.scopeLine = [](void* scope, std::uint32_t lineNumber, const ucstring& text) {
        static_cast<FunctionDebug*>(scope)->output(lineNumber, text);
    };
    log.leaveScope = [](void* scope) { delete static_cast<FunctionDebug*>(scope); };
    return log;
}

}  // namespace

void registerQorFileRefServices() {
    setQorFileRefStore(coreStore());
    setQorFileRefDebugLog(coreDebugLog());
    setQorFileRefLocators(frontDatabaseLocation, fmAppLocation);
    registerQorStreamHostText();
}

void withdrawQorFileRefStore() { setQorFileRefStore(QorFileRefStore{}); }
