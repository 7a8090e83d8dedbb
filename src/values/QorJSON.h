// Reads a JSON text whose top level is an object into variables: members become variables named by
// their keys, array elements unnamed variables, nested objects and arrays nested Array variables.
//
// Typing: strings become Strings (a text quoted at both ends with the same quote loses those
// quotes), whole numbers in the signed 32-bit range other than 0 become Integers, every other number
// a Float, true and false the Integers 1 and 0, null a variable of kind None. A member whose key
// fails the variable name rule is dropped without a message.
//
// The parse keeps its state in process-wide values; a lock lets one parse run at a time, so
// readJSON may be called from any thread.
#pragma once

#include "values/QorVariableArray.h"

#include <string>

// Appends the top-level object's members to `output` (which is not emptied first). Answers the
// parser's reason text ("Expected opening bracket", "Exceeded nesting limit (32)", ...) or
// "Unknown JSON parsing error.", empty on success; what was added before an error stays. Text
// after the top-level object is ignored; input ends at a NUL byte.
std::string readJSON(const std::string& json, QorVariableArray& output);
