// Host code may change the menus while the configuration dialog is open (a script run inside one of
// its waits). So that Cancel gives back only what the dialog changed, each host call that can change
// the menus is watched while the dialog is open: the menus of every name are compared before and
// after the call, and the names whose menus differ are noted in the store.
#pragma once

#include "menus/Plugin_Menus.h"

#include <unordered_map>

class PluginMenuHostChange {
public:
    explicit PluginMenuHostChange(PluginMenus& store);
    ~PluginMenuHostChange();
    PluginMenuHostChange(const PluginMenuHostChange&) = delete;
    PluginMenuHostChange& operator=(const PluginMenuHostChange&) = delete;

    // Each name's menus, in store order, as the lines of their own values.
    using MenusByName = std::unordered_map<ucstring, ucstringlist>;
    static MenusByName menusByName(const PluginMenus& store);

private:
    PluginMenus& store_;
    bool watched_;
    MenusByName before_;
};
