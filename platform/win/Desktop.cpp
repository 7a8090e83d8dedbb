/*
 * Runs the desktop reset: the mutex names, message queues and clock first, then each registered
 * hook, in the order added.
 */
#include "win/Desktop.h"

#include "win/DesktopClock.h"
#include "win/KernelObjects.h"

#include <mutex>
#include <vector>

namespace win {
namespace {

struct ResetHooks {
    std::mutex lock;
    std::vector<std::function<void()>> hooks;
};

ResetHooks& resetHooks() {
    static auto* hooks = new ResetHooks;
    return *hooks;
}

}  // namespace

void resetDesktop() {
    detail::resetMutexRegistry();
    detail::resetMessageQueues();
    resetDesktopClock();
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard guard(resetHooks().lock);
        hooks = resetHooks().hooks;
    }
    for (const auto& hook : hooks) hook();
}

void addDesktopResetHook(std::function<void()> hook) {
    std::lock_guard guard(resetHooks().lock);
    resetHooks().hooks.push_back(std::move(hook));
}

}  // namespace win
