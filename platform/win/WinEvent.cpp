/*
 * Keeps an event's signal as a flag that SetEvent and ResetEvent change under the kernel lock, and
 * that WaitForSingleObject takes through tryAcquire under the same lock.
 */
#include "win/WinEvent.h"

#include "win/KernelObjects.h"

namespace win {
namespace {

class EventObject : public detail::KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : _manualReset(manualReset), _signalled(signalled) {}

    bool tryAcquire(DWORD, DWORD& outcome) override {
        if (!_signalled) return false;
        // An auto-reset event is taken by one waiter only; the others woken along with it find it
        // clear and wait again.
        if (!_manualReset) _signalled = false;
        outcome = WAIT_OBJECT_0;
        return true;
    }

    void setSignalled(bool signalled) { _signalled = signalled; }

private:
    const bool _manualReset;
    bool _signalled;
};

BOOL setEventState(HANDLE event, bool signalled) {
    const auto object = detail::objectFromHandleAs<EventObject>(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(detail::kernelLock());
    object->setSignalled(signalled);
    // Only a set can satisfy a waiter, so a reset wakes nobody.
    if (signalled) object->wakeWaiters();
    return TRUE;
}

}  // namespace

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return detail::insertHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return setEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return setEventState(event, false); }

}  // namespace win
