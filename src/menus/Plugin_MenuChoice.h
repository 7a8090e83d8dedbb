// What a closed menu leads to: the chosen entry's script queued (or the choice recorded at once),
// or the menu's fail script queued when nothing was chosen, and the selection text answered.
#pragma once

#include "menus/Plugin_Menus.h"
#include "text/StringFunctions.h"

class PluginPrefs;

// The answer of a show: the selection text, or an error text.
struct MenuShowAnswer {
    ucstring text;
    bool failed = false;
};

// The menu's escaped name, " shown. Selection:", then the path, the entry's escaped name and the
// value passed on, each after a carriage return.
ucstring menuSelectionText(const ucstring& menuName, const ucstring& path, const ucstring& itemName,
                           const ucstring& value);
// The same with three lines "Nothing".
ucstring menuNothingSelectedText(const ucstring& menuName);

// Acts on the entry chosen in `menu` (the store's selected path); the caller holds the plug-in
// configuration lock, and the per-show values of the build are still in the nodes.
MenuShowAnswer processMenuSelection(PluginMenus& store, PluginMenuIterator menu, const PluginPrefs& prefs);
// Acts on a menu closed with nothing chosen; the caller holds the lock.
MenuShowAnswer processMenuNothingSelected(PluginMenuIterator menu);
