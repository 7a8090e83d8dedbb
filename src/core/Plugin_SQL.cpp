// Nothing in the plug-in adds to the SQL queue yet, so an idle run finds it empty.
#include "core/Plugin_SQL.h"

bool sqlProcessQueue(const fmx::ExprEnv&) { return false; }
