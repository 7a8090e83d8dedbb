// A copy of menus of the store, kept while an editing dialog is open and given back when the user
// cancels it. Each node is copied with its own fields exactly as they stand, and the menus and every
// node's children keep their order. What a show wrote on the nodes (paths, inherited values and
// colours, platform objects) is not copied: nothing inherited comes back as a node's own.
#pragma once

#include "menus/Plugin_Menus.h"

class PluginMenuHostRecord;

// Appends a copy of the menu, children and all, in order, to the tree's top level; only the nodes'
// own fields are copied.
void appendMenuCopy(PluginMenuTree& tree, PluginMenuIterator menu);

class PluginMenuTreeCopy {
public:
    // Every menu of the store.
    explicit PluginMenuTreeCopy(const PluginMenus& store);
    PluginMenuTreeCopy(const PluginMenuTreeCopy&) = delete;
    PluginMenuTreeCopy& operator=(const PluginMenuTreeCopy&) = delete;

    // Puts the copy back: every menu of the store gives way to the copied menus.
    void restore(PluginMenus& store) const;
    // Puts the copy back except for the names whose menus host code
    // changed, which come back as the record holds them. They take the place of the first copied
    // menu of their name; those whose names the copy does not hold come first, the latest change
    // first.
    void restore(PluginMenus& store, const PluginMenuHostRecord& hostLeft) const;

private:
    PluginMenuTree copies_;
};
