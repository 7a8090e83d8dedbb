// The queue of host scripts started at idle time.
#pragma once

#include <cstdint>

// Starts at most one due script event; the idle handler calls it with (true, 0, 0).
void processFMPScripts(bool enabled, int32_t minimumPriority, uint32_t idleTime);
