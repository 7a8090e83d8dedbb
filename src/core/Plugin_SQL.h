// The SQL bridge: statements run in a host database through the host's file SQL, their rows handed
// back as value lists; and the SQL queue (the plug-in store's "SQLQueue"), worked off at idle one
// entry at a time. Statements that change the schema are queued unless the caller says they are safe.
//
// Result layout: one Array per row named "#0", "#1", ..., each holding one value per column named
// "#0", "#1", ... (the column count of the first row). A queued statement leaves one unnamed String
// "SQL Queued.".
//
// Queue ids are "SQL-", the local date and time and a number from a process-wide counter, so that no
// two entries share an id: "SQL-2024_03_09-14_05_09-000017".
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class QorVariable;
class QorVariableArray;

// Error text, empty on success. errorCode (when given) gets the host's code; ioQueueItemID (when
// given) names a queued entry and receives the id used.
ucstring sqlExecuteSQL(const fmx::ExprEnv& fmEnv, const ucstring& inFileName, const ucstring& sql,
                       const fmx::DataVect& parameters, QorVariableArray* outResult, bool safeToExecute,
                       bool forceQueue, std::int16_t* errorCode = nullptr, ucstring* ioQueueItemID = nullptr);
// Failures are only logged.
void sqlAddToQueue(const ucstring& sql, const ucstring& fileName, const QorVariableArray& parameters,
                   ucstring* ioQueueItemID = nullptr);
// Runs at most one pending entry: the oldest one newer than the newest completed one; true when one ran.
bool sqlProcessQueue(const fmx::ExprEnv& fmEnv);
// CREATE, DROP or ALTER (followed by white space) before the first TABLE, or INDEX, within the
// first 21 characters.
bool sqlQueryIsSchemaChangeSQL(const ucstring& sql);

ucstring sqlQorVariableToData(const QorVariable& inVariable, fmx::Data& outData);
void sqlQorVariableArrayToDataVect(const QorVariableArray& inArray, fmx::DataVect& outDataVect);
void sqlDataVectToQorVariableArray(const fmx::DataVect& inDataVect, QorVariableArray& outArray);
