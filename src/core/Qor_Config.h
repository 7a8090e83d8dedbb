// The core configuration store: process-wide entries that more than one thread reaches (the volume-name
// caches of the path code), guarded by a named, re-entrant lock. Also the locking switch that the
// stores and the debug log share, and the naming scheme of the locks.
//
// Calling order: lockQorConfigLock, getQorConfigVar (or the mutable form), use the entry, then
// unlockQorConfigLock. A position is valid only while the lock is held. The locks live in this
// process only (see win/WinMutex.h).
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>

class QorVariable;

// Lock names: this prefix, the product's hyphen form, then a suffix, with nothing between.
inline constexpr const wchar_t* kQorLockNamePrefix = L"org.mirvel.";
inline constexpr const wchar_t* kQorProductLockWord = L"Mir-Vel";
ucstring qorLockName(const ucstring& productWord, const ucstring& suffix);

bool qorMultiThreaded();
void setQorMultiThreaded(bool newValue);

void createQorConfigLock();
// Error text, empty when the lock is held (or locking is off).
ucstring lockQorConfigLock(std::int32_t inMsec);
void unlockQorConfigLock();
// Error text, empty when the entry was found; the caller holds the lock.
ucstring getQorConfigVar(std::wstring_view name, const QorVariable** outVar);
ucstring getMutableQorConfigVar(std::wstring_view name, QorVariable** outVar);

void qorConfigInit();
void qorConfigShutdown();
