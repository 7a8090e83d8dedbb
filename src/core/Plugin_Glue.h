// The host's entry point and the glue that unpacks each host message.
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

// The call structure of the host message being handled; stored before every dispatch.
extern FMX_ExternCallStruct* gFMX_ExternCallPtr;

extern "C" __attribute__((visibility("default"))) void FMExternCallProc(FMX_ExternCallStruct* externCallStruct);

int64_t glueInit(int16_t fmAPIVersion, uint8_t fmProduct, const char16_t* fmVersionStr);
void glueIdle(uint8_t idleLevel, uint64_t sessionID);
void glueShutdown();
void glueAppPrefs();
void glueGetString(int16_t fmAPIVersion, uint8_t stringID, uint64_t winLangID, uint32_t resultMaxSize,
                   char16_t* result);
void glueSessionShutdown(uint64_t sessionID);
void glueFileShutdown(uint64_t sessionID, uint64_t fileID);

// The text answered to a get-string request, before the cut to the host's buffer size.
ucstring pluginStringForID(int16_t fmAPIVersion, uint8_t stringID);
