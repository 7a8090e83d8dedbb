/*
 * Gives the base camera-frame handler a body that only writes a debug line.
 */
#include "dialogs/DW_Events.h"

#include "core/Qor_Debug.h"

void DWEvents::cameraViewNewFrame(int32_t, int32_t, int32_t, uint8_t*) { MV_DEBUG(L"base handler called"); }
