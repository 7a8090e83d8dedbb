// The named configuration locks under load: eight threads take and release both locks while each
// keeps starting and ending host sessions. Run under the thread sanitizer by scripts/test.sh; the
// number of cycles per thread comes from MIRVEL_STRESS_CYCLES (default 100000).
#include "WorkerFixture.h"

#include "core/Qor_Config.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kSessionsPerThread = 4;
constexpr int kCyclesPerSession = 100;  // a session starts and ends every this many cycles

long cyclesPerThread() {
    const char* text = std::getenv("MIRVEL_STRESS_CYCLES");
    const long cycles = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return cycles > 0 ? cycles : 100000;
}

class LockStressTest : public WorkerFixture {};

TEST_F(LockStressTest, LocksHoldWhileSessionsStartAndEnd) {
    startWorker(57);
    setQorMultiThreaded(true);
    // Environments made up front: the host model's current session is one value for every thread.
    std::vector<fmx::ExprEnv> environments(kThreads * kSessionsPerThread);
    for (std::size_t i = 0; i < environments.size(); ++i) environmentOfSession(100 + i, environments[i]);

    const long cycles = cyclesPerThread();
    long pluginCount = 0;  // changed only under the plug-in lock
    long coreCount = 0;    // changed only under the core lock
    std::atomic<int> failures{0};
    std::atomic<bool> wrongRecord{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (long cycle = 0; cycle < cycles; ++cycle) {
                if (lockPluginConfigLock(10000).empty()) {
                    ++pluginCount;
                    unlockPluginConfigLock();
                } else {
                    ++failures;
                }
                if (lockQorConfigLock(10000).empty()) {
                    ++coreCount;
                    unlockQorConfigLock();
                } else {
                    ++failures;
                }
                if (cycle % kCyclesPerSession != 0) continue;
                const std::size_t slot = t * kSessionsPerThread + (cycle / kCyclesPerSession) % kSessionsPerThread;
                PluginVariables* record = nullptr;
                if (!pluginVariablesForSession(&environments[slot], &record, false, 10000).empty() ||
                    record == nullptr) {
                    ++failures;
                    continue;
                }
                if (record->sessionID() != 100 + slot) wrongRecord = true;
                pluginVariablesCleanup(100 + slot);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    setQorMultiThreaded(false);

    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(wrongRecord.load());
    EXPECT_EQ(pluginCount, kThreads * cycles);
    EXPECT_EQ(coreCount, kThreads * cycles);
    // A session ends before its thread starts the next, so ended records are taken over: never more
    // records than sessions alive at once.
    EXPECT_LE(sessionList().size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
