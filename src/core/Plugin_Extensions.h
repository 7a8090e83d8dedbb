// The newer host functions (FileMaker 14 to 16), bound by name from the loaded host library at
// start-up, and the plug-in's exported forwarders for them. The forwarders carry the host library's
// own names (declared in fmx/FMXExtensions.h); the plug-in's own calls reach the host only through
// them. An unbound forwarder answers null, 0, false or host error 1223.
#pragma once

#include "fmx/FMXExtensions.h"

// The host library as the dynamic loader names it.
extern const char* const kFMXHostLibraryName;  // "libFMWrapper.so"

// The forwarders' answer while unbound: "Function referred to is not yet implemented".
constexpr fmx::errcode kFMXExtensionUnbound = 1223;

// Binds what the host's version offers, from FileMaker 11 on: the FileMaker 14 names, then on 15 the
// FileMaker 15 names, then on 16 the FileMaker 16 names. Takes the host library only when it is
// already loaded; a name the library lacks stays unbound.
void loadFMXAPIExtensions();
void loadFM14Extensions(void* hostLibrary);
void loadFM15Extensions(void* hostLibrary);
void loadFM16Extensions(void* hostLibrary);
// Forgets every binding, so that the next start-up binds afresh.
void unloadFMXAPIExtensions();
