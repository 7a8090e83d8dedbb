// The message list that the menu readers fill: failures, the missing-list guard, and the rewrite of
// the persistent-menus file that ends a read.
#pragma once

#include "text/StringList.h"

class PluginMenus;

// Adds the failure to the list (when there is one) and to the debug log.
void reportMenuFailure(ucstringlist* messages, const ucstring& message);

// Whether there is a list; without one the debug log gets "Output is NULL.".
bool menuOutputGiven(const ucstringlist* messages);

// Rewrites the persistent-menus file; a failure adds its line, the menus read stay defined.
void keepPersistentMenus(PluginMenus& menus, ucstringlist* messages);

// "The persistent menus could not be kept for the next start: " and the reason.
ucstring persistentMenusNotKeptText(const ucstring& reason);
// The line of a failed rewrite: what was defined stays, but not for the next start.
ucstring persistentMenusNotKept(const ucstring& reason);
