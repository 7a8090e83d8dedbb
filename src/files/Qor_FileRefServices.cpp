/*
 * Holds the services the core registers in one process-wide record behind a mutex: setters replace
 * members, getters return copies, and the clear call puts every member back to null. The debug
 * helpers copy the log under the lock and call its functions only after the lock is released, so a
 * log callback never runs while it is held.
 */
#include "files/Qor_FileRefServices.h"

#include <mutex>

namespace {

struct Services {
    std::mutex lock;
    QorFileRefStore store;
    QorFileRefDebugLog log;
    QorFileRefLocator frontDatabase = nullptr;
    QorFileRefLocator fmApp = nullptr;
};

// Allocated once and never deleted, so it stays usable from destructors that run at exit; the
// function-local static makes the first call thread-safe.
Services& services() {
    static auto* made = new Services;
    return *made;
}

QorFileRefDebugLog currentLog() {
    std::lock_guard guard(services().lock);
    return services().log;
}

}  // namespace

void setQorFileRefStore(const QorFileRefStore& store) {
    std::lock_guard guard(services().lock);
    services().store = store;
}

void setQorFileRefDebugLog(const QorFileRefDebugLog& log) {
    std::lock_guard guard(services().lock);
    services().log = log;
}

void setQorFileRefLocators(QorFileRefLocator frontDatabase, QorFileRefLocator fmApp) {
    std::lock_guard guard(services().lock);
    services().frontDatabase = frontDatabase;
    services().fmApp = fmApp;
}

void clearQorFileRefServices() {
    std::lock_guard guard(services().lock);
    services().store = QorFileRefStore{};
    services().log = QorFileRefDebugLog{};
    services().frontDatabase = nullptr;
    services().fmApp = nullptr;
}

QorFileRefStore qorFileRefStore() {
    std::lock_guard guard(services().lock);
    return services().store;
}

QorFileRefLocator qorFileRefFrontDatabaseLocator() {
    std::lock_guard guard(services().lock);
    return services().frontDatabase;
}

QorFileRefLocator qorFileRefAppLocator() {
    std::lock_guard guard(services().lock);
    return services().fmApp;
}

// Both on and line must be registered before the log counts as on.
bool qorFileRefDebugOn() {
    const QorFileRefDebugLog log = currentLog();
    return log.on != nullptr && log.line != nullptr && log.on();
}

void qorFileRefDebugLine(const char* file, std::uint32_t lineNumber, const ucstring& text) {
    const QorFileRefDebugLog log = currentLog();
    if (log.line != nullptr) log.line(file, lineNumber, text);
}

// Takes a token only when enterScope is registered and the log is on; without a token, output and
// the destructor do nothing.
QorFileRefDebugScope::QorFileRefDebugScope(const char* file, std::uint32_t lineNumber, const char* name) {
    const QorFileRefDebugLog log = currentLog();
    if (log.on != nullptr && log.enterScope != nullptr && log.on()) scope_ = log.enterScope(file, lineNumber, name);
}

// The leave call comes from the log registered at destruction time, read again here rather than
// kept from construction.
QorFileRefDebugScope::~QorFileRefDebugScope() {
    if (scope_ == nullptr) return;
    const QorFileRefDebugLog log = currentLog();
    if (log.leaveScope != nullptr) log.leaveScope(scope_);
}

void QorFileRefDebugScope::output(std::uint32_t lineNumber, const ucstring& text) const {
    if (scope_ == nullptr) return;
    const QorFileRefDebugLog log = currentLog();
    if (log.scopeLine != nullptr) log.scopeLine(scope_, lineNumber, text);
}
