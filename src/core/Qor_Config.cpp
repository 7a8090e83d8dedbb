/*
 * Owns the core configuration store and its lock. qorConfigInit creates the lock, fills a new
 * variable array with the volume-name cache entries, publishes it and registers the path code's
 * services. qorConfigShutdown withdraws those services, deletes the store and closes the lock, in
 * that order.
 */
#include "core/Qor_Config.h"

#include "core/Qor_ConfigFileRefs.h"
#include "core/Qor_ConfigLock.h"
#include "core/Qor_Debug.h"
#include "values/QorVariableArray.h"

#include <atomic>
#include <new>

namespace {

std::atomic<bool> _qorMultiThreaded{false};
std::atomic<QorVariableArray*> _qorConfig{nullptr};
constinit QorConfigLock _qorConfigLock("Qor", L".qorconfiglock");

}  // namespace

ucstring qorLockName(const ucstring& productWord, const ucstring& suffix) {
    return kQorLockNamePrefix + productWord + suffix;
}

bool qorMultiThreaded() { return _qorMultiThreaded; }

void setQorMultiThreaded(bool newValue) { _qorMultiThreaded = newValue; }

void createQorConfigLock() { _qorConfigLock.create(); }

ucstring lockQorConfigLock(std::int32_t inMsec) { return _qorConfigLock.lock(inMsec); }

void unlockQorConfigLock() { _qorConfigLock.unlock(); }

ucstring getQorConfigVar(std::wstring_view name, const QorVariable** outVar) {
    QorVariable* found = nullptr;
    // With a null outVar, findConfigVar gets null and returns its error, so outVar is written only
    // on success.
    const ucstring error = findConfigVar(_qorConfig, "Qor", name, outVar == nullptr ? nullptr : &found);
    if (error.empty()) *outVar = found;
    return error;
}

ucstring getMutableQorConfigVar(std::wstring_view name, QorVariable** outVar) {
    return findConfigVar(_qorConfig, "Qor", name, outVar);
}

void qorConfigInit() {
    if (!qorMultiThreaded()) MV_DEBUG("qorConfigInit called, but qorMultiThreaded is false; this is an error!");
    createQorConfigLock();
    auto* store = new (std::nothrow) QorVariableArray;
    if (store == nullptr) {
        MV_DEBUG("Couldn't create Qor Config Array!");
        return;
    }
    store->addStringVariable(L"RootVolName", L"");
    store->addIntegerVariable(L"RootVolNameTimeout", std::int64_t{0});
    store->addListVariable(L"VolNames", ucstringlist());
    store->addIntegerVariable(L"VolNamesTimeout", std::int64_t{0});
    // The store is published only after its entries are added, and the path code is given it only
    // after that.
    _qorConfig = store;
    registerQorFileRefServices();
}

void qorConfigShutdown() {
    withdrawQorFileRefStore();
    // exchange leaves the pointer null, so a second shutdown deletes nothing.
    delete _qorConfig.exchange(nullptr);
    _qorConfigLock.close();
}
