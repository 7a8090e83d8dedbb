/*
 * Implements the named mutex behind each configuration store and the shared entry look-up; lock
 * and unlock do nothing while qorMultiThreaded is off.
 */
#include "core/Qor_ConfigLock.h"

#include "core/Qor_Config.h"
#include "values/QorVariableArray.h"
#include "win/WinHandles.h"
#include "win/WinMutex.h"

ucstring QorConfigLock::text(const char* before, const std::string& after) const {
    // Label "Qor" with before "Timed out trying to get " and after " Config Lock." gives "Timed
    // out trying to get Qor Config Lock.".
    return ucstringFromUTF8String(std::string(before) + _label + after);
}

void QorConfigLock::create() {
    if (_created) return;
    const ucstring name = qorLockName(kQorProductLockWord, _suffix);
    _handle = win::CreateMutexW(nullptr, win::FALSE, name.c_str());
    _created = true;
}

ucstring QorConfigLock::lock(std::int32_t inMsec) {
    if (!qorMultiThreaded()) return ucstring();
    if (!_created) return text("", " Config Lock not created.");
    // A negative inMsec becomes a large DWORD; -1 becomes 0xFFFFFFFF, the Win32 INFINITE wait.
    const win::DWORD outcome = win::WaitForSingleObject(_handle, static_cast<win::DWORD>(inMsec));
    switch (outcome) {
        case win::WAIT_OBJECT_0:
            return ucstring();
        case win::WAIT_TIMEOUT:
            return text("Timed out trying to get ", " Config Lock.");
        case win::WAIT_ABANDONED:
            // After an abandoned wait the lock reads as not created, so each later lock call fails
            // with "not created" until create runs again.
            _created = false;
            return text("Couldn't get ", " Config Lock; Lock Abandoned.");
        default:
            return text("Couldn't get ", " Config Lock; Unknown Error: " + stringFromInteger(outcome));
    }
}

void QorConfigLock::unlock() {
    if (qorMultiThreaded()) win::ReleaseMutex(_handle);
}

void QorConfigLock::close() {
    if (const win::HANDLE handle = _handle.exchange(nullptr)) win::CloseHandle(handle);
    _created = false;
}

ucstring findConfigVar(QorVariableArray* store, const char* label, std::wstring_view name, QorVariable** outVar) {
    // A null outVar is reported before a null store.
    if (outVar == nullptr) return ucstringFromUTF8CStr("Out Variable is NULL.");
    if (store == nullptr) return ucstringFromUTF8String(std::string(label) + " Config Variables are NULL.");
    QorVariableArray::iterator found;
    if (!store->mutableVariableWithName(name, found))
        return ucstringFromUTF8String(std::string(label) + " Config Variable not found.");
    *outVar = &*found;
    return ucstring();
}
