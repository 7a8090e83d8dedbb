// The queue of SQL statements worked off at idle time.
#pragma once

#include "fmx/FMXInterface.h"

// Runs at most one pending entry; true when one was run.
bool sqlProcessQueue(const fmx::ExprEnv& fmEnv);
