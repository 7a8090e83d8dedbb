// Nothing queues a script yet, so an idle run finds no due event.
#include "core/Plugin_Scripts.h"

void processFMPScripts(bool, int32_t, uint32_t) {}
