// The plug-in configuration store: session records, the preference object, the script queue, the
// last menu choice and the SQL queue, guarded by a named, re-entrant lock. Also the host values
// recorded at start-up, which the host-version tests read.
//
// Calling order: lockPluginConfigLock, getPluginConfigVar (or the mutable form), use the entry and
// any object it points to, then unlockPluginConfigLock. A position is valid only while the lock is
// held. Pointer entries are owned by the store.
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>

class QorVariable;
class QorVariableArray;

std::int16_t constFMAPIVersion();
std::uint8_t constFMProduct();
ucstring constFMVersionStr();

// The store itself; null when it does not exist.
QorVariableArray* pluginConfig();

void createPluginConfigLock();
// Error text, empty when the lock is held (or locking is off).
ucstring lockPluginConfigLock(std::int32_t inMsec);
void unlockPluginConfigLock();
// Error text, empty when the entry was found; the caller holds the lock.
ucstring getPluginConfigVar(std::wstring_view name, const QorVariable** outVar);
ucstring getMutablePluginConfigVar(std::wstring_view name, QorVariable** outVar);

void pluginConfigInit(std::int16_t fmAPIVersion, std::uint8_t fmProduct, const ucstring& fmVersionStr);
void pluginConfigShutdown();
