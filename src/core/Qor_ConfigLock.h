// The lock and entry look-up that both configuration stores share; they differ only in the lock's
// name and the word ("Qor" or "Plugin") in their texts.
//
// One fault is mended here: a lock that turned off after an abandoned wait still closes its handle
// when the store shuts down, so that the next start-up gets a fresh, unowned mutex.
#pragma once

#include "text/StringFunctions.h"
#include "win/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <string>

class QorVariable;
class QorVariableArray;

class QorConfigLock {
public:
    // label: "Qor" or "Plugin"; suffix: the end of the mutex's name.
    constexpr QorConfigLock(const char* label, const wchar_t* suffix) : _label(label), _suffix(suffix) {}

    void create();
    ucstring lock(std::int32_t inMsec);
    void unlock();
    // Closes the mutex's handle and marks the lock as not created.
    void close();
    bool created() const { return _created; }

private:
    ucstring text(const char* before, const std::string& after) const;

    const char* const _label;
    const wchar_t* const _suffix;
    std::atomic<win::HANDLE> _handle{nullptr};
    std::atomic<bool> _created{false};
};

// The entry of that name in the store (caller holds the lock); error text, empty when found.
ucstring findConfigVar(QorVariableArray* store, const char* label, std::wstring_view name, QorVariable** outVar);
