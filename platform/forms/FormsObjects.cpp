/*
 * Counts live menu objects and live dialog objects in two atomic counters, and makes chosen
 * creations throw. failCreation arms a countdown for one kind; each constructor's noteCreation
 * lowers that countdown and throws once it runs out. The destruction calls lower the matching
 * counter, and a creation that throws is never counted.
 */
#include "forms/FormsObjects.h"

#include <atomic>
#include <map>
#include <mutex>

#include "forms/FormsTypes.h"

namespace forms {

namespace {

// countdown is the number of creations of the kind still to come when the fault fires; 1 means the
// next one.
struct CreationFault {
    int countdown = 0;
    std::wstring message;
    bool fromThenOn = false;
};

std::atomic<long> liveObjects{0};
std::atomic<long> liveDialogObjects{0};

// Forms, controls and tooltips count as dialog objects; every other kind counts as a menu object.
bool isDialogKind(FormsObjectKind kind) {
    return kind == FormsObjectKind::Form || kind == FormsObjectKind::Control || kind == FormsObjectKind::ToolTip;
}
std::mutex faultLock;
std::map<FormsObjectKind, CreationFault> faults;
// Whether any fault is armed, so that a creation while none is (every one outside fault tests)
// takes no lock: a long menu makes thousands of entries.
std::atomic<bool> faultsArmed{false};

}  // namespace

long liveMenuObjectCount() { return liveObjects.load(); }

long liveDialogObjectCount() { return liveDialogObjects.load(); }

void failCreation(FormsObjectKind kind, int nth, const std::wstring& message, bool fromThenOn) {
    std::lock_guard<std::mutex> hold(faultLock);
    faults[kind] = CreationFault{nth, message, fromThenOn};
    faultsArmed.store(true);
}

void clearCreationFaults() {
    std::lock_guard<std::mutex> hold(faultLock);
    faults.clear();
    faultsArmed.store(false);
}

namespace detail {

void noteCreation(FormsObjectKind kind) {
    if (faultsArmed.load()) {
        std::lock_guard<std::mutex> hold(faultLock);
        auto found = faults.find(kind);
        if (found != faults.end()) {
            CreationFault& fault = found->second;
            // Example: failCreation(kind, 3, ...) lets two creations pass (3 to 2, then 2 to 1),
            // and the third throws. A countdown of 1 or less throws at once.
            if (fault.countdown > 1) {
                --fault.countdown;
            } else {
                // The message is copied before the erase, because erasing frees the entry that
                // holds it. A fromThenOn fault stays at countdown 1, so every later creation
                // throws too.
                const std::wstring message = fault.message;
                if (!fault.fromThenOn) faults.erase(found);
                if (faults.empty()) faultsArmed.store(false);
                throw Exception(message);
            }
        }
    }
    // Reached only when nothing threw, so a failed construction leaves both counters unchanged.
    ++(isDialogKind(kind) ? liveDialogObjects : liveObjects);
}

void noteDestruction() { --liveObjects; }

void noteDialogDestruction() { --liveDialogObjects; }

}  // namespace detail

}  // namespace forms
