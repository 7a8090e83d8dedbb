// What changed between two preference sets, by name, and carrying those entries over to a third:
// how changes made in memory are kept over a newer reading of the preference file.
#pragma once

#include <set>

#include "text/StringFunctions.h"
#include "values/QorVariableArray.h"

// The normalised names (trimmed, ASCII letters upper-cased) whose entries differ between the sets:
// added, removed, or with another name, kind or value.
std::set<ucstring> changedPrefNames(const QorVariableArray& before, const QorVariableArray& after);
// Makes the entries of those names in `target` as they are in `source`: replaced, appended, or
// removed where `source` has none.
void copyPrefEntries(const QorVariableArray& source, const std::set<ucstring>& names, QorVariableArray* target);
