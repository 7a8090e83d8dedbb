// The plug-in configuration lock held for a stretch of menu code, and the store entries that menu
// code reads under it.
#pragma once

#include <cstdint>

#include "core/Plugin_Config.h"
#include "text/StringFunctions.h"

class PluginPrefs;
class FMPScriptList;

// Takes the lock when built; releases it (once) on release() or when destroyed.
class MenuConfigLockHold {
public:
    explicit MenuConfigLockHold(std::int32_t waitMsec);
    ~MenuConfigLockHold() { release(); }
    MenuConfigLockHold(const MenuConfigLockHold&) = delete;
    MenuConfigLockHold& operator=(const MenuConfigLockHold&) = delete;

    bool held() const { return held_; }
    // The lock's error text when it was not taken.
    const ucstring& error() const { return error_; }
    void release();

private:
    ucstring error_;
    bool held_ = false;
};

// The preference object of "PluginPrefs", or null with the error: the entry's lookup failure after
// `lookupFailure`, or `nullFailure` when the entry holds none. The caller holds the lock.
PluginPrefs* menuPluginPrefs(const wchar_t* lookupFailure, const wchar_t* nullFailure, ucstring* error);
// The same for the script queue of "FMPScripts".
FMPScriptList* menuScriptList(const wchar_t* lookupFailure, const wchar_t* nullFailure, ucstring* error);

// The text of a String entry of the plug-in store ("FMPScriptLastUserName", "FMPScriptLastUserData"),
// read under the lock; an error text, empty on success.
ucstring readMenuConfigText(const wchar_t* entryName, ucstring* outText);
