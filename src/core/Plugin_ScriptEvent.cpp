/*
 * Builds queue item ids from a prefix, the local time and a shared counter, and gives each new
 * script event one.
 */
#include "core/Plugin_ScriptEvent.h"

#include <atomic>
#include <cstdio>

FMPScript::FMPScript() : _scriptID(newFMPScriptID()) {}

std::string newFMPScriptID() { return newQueueItemID("Script-"); }

std::string newQueueItemID(const char* prefix) {
    static std::atomic<uint32_t> counter{0};
    // Relaxed order is enough, since each call needs only a distinct number.
    const uint32_t number = counter.fetch_add(1, std::memory_order_relaxed);
    QorDateTimeComponents now;
    QorDateTime().decodeDateTime(now);
    char text[64];
    std::snprintf(text, sizeof text, "%s%04u_%02u_%02u-%02u_%02u_%02u-%6.6u", prefix, unsigned{now.year},
                  unsigned{now.month}, unsigned{now.day}, unsigned{now.hour}, unsigned{now.minute},
                  unsigned{now.second}, number);
    return text;
}
