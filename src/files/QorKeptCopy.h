// A copy of a file kept beside it, never written over an earlier copy.
#pragma once

#include "text/StringFunctions.h"

// Copies the file at `path` (Windows form) to its name with `suffix` appended, or, when that name is
// taken, with the suffix and " 2", " 3", ... Answers the copy's path; empty, with the reason in
// `error`, when no copy could be made.
ucstring keepCopyBeside(const ucstring& path, const ucstring& suffix, ucstring* error);
