// Host scripts started at idle time: the queue run, the start through the host's call structure, and
// the checks and name lists (databases, their scripts, the front database) that the menu code needs.
#pragma once

#include <cstdint>

#include "core/Plugin_ScriptEvent.h"
#include "core/Plugin_ScriptList.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"

// Starts at most one due event of at least `minimumPriority`; the idle handler calls it with
// (true, 0, 0). Failures are only logged; a failed start is retried at later idle messages, 21
// tries in all. The event leaves the queue before its script starts, so no script runs twice.
void processFMPScripts(bool enabled, ScriptPriority minimumPriority, uint32_t idleTime);

// Starts a host script through the host's call structure; an empty parameter is passed as none.
bool callFMPScript(const ucstring& dbName, const ucstring& scriptName, const ucstring& scriptParameter,
                   uint8_t scriptControl);

// Empty when the database is open and holds the script (names compared without regard to case,
// ".fp7" and ".fmp12" dropped from the database name), else the reason.
ucstring checkFMPScriptExists(const ucstring& inDBName, const ucstring& scriptName);

// The front database's name; empty when it cannot be had.
ucstring frontDB();
void dbNames(ucstringlist* outList);
void scriptNames(const ucstring& inDBName, ucstringlist* outList);

// The database name less a trailing ".fp7" or ".fmp12" (exact case).
ucstring fmpDatabaseNameWithoutExtension(const ucstring& dbName);
// A host calculation text constant holding `text`: quoted, with every backslash, quotation mark and
// pilcrow escaped, so that nothing in it can end the constant or turn into a line break.
ucstring fmpCalcTextConstant(const ucstring& text);
