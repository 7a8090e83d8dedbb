// Host code may change the menus while the configuration dialog is open (a script run inside one of
// its waits). Cancel gives back each menu that host code changed as host code left it, and every
// other menu as the dialog found it. The record keeps, for each name whose menus host code changed,
// copies of them right after host code's last change of them (none when it deleted them), and the
// names noted as the session's (PluginMenus::noteSessionMenuName): those at the start and those host
// code added.
//
// Each host call that can change the menus is watched (PluginMenuHostChange). The store tells the
// record the name of each menu the call is about to change; those menus are kept as lines then and
// compared when the call ends, so that a call costs what it touched, never the whole store.
#pragma once

#include "menus/Plugin_Menus.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class PluginMenuHostRecord {
public:
    // Starts from the store's session names; records nothing until the store is given the record.
    explicit PluginMenuHostRecord(PluginMenus& store);
    PluginMenuHostRecord(const PluginMenuHostRecord&) = delete;
    PluginMenuHostRecord& operator=(const PluginMenuHostRecord&) = delete;

    // The menus of one name as host code left them, in store order (none when it deleted them).
    struct Left {
        std::uint64_t change = 0;  // a later change has a higher number
        std::unique_ptr<PluginMenuTree> menus;
    };
    const std::unordered_map<ucstring, Left>& leftByName() const { return left_; }
    const std::unordered_set<ucstring>& sessionMenuNames() const { return sessionNames_; }

    // From the store, during a watched call: a change is about to reach the menus of that name; a
    // name was noted as the session's.
    void menusChanging(const ucstring& name);
    void sessionMenuNameNoted(const ucstring& name);

    void callBegins() { ++calls_; }
    // Records the names whose menus the call changed.
    void callEnds();

private:
    PluginMenus& store_;
    std::int32_t calls_ = 0;
    // The names the running call touched, with their menus' lines before its first change of them.
    std::unordered_map<ucstring, ucstringlist> before_;
    std::unordered_map<ucstring, Left> left_;
    std::uint64_t changes_ = 0;
    std::unordered_set<ucstring> sessionNames_;
};

// Watches one host call that can change the menus, while the store has a record.
class PluginMenuHostChange {
public:
    explicit PluginMenuHostChange(PluginMenus& store);
    ~PluginMenuHostChange();
    PluginMenuHostChange(const PluginMenuHostChange&) = delete;
    PluginMenuHostChange& operator=(const PluginMenuHostChange&) = delete;

private:
    PluginMenus& store_;
    PluginMenuHostRecord* record_;
};
