/*
 * Runs SQL against a host database file and keeps a stored queue of statements to run later.
 * sqlExecuteSQL either hands the statement to sqlAddToQueue or runs it through the host's file SQL
 * and turns the returned rows into named arrays. sqlProcessQueue holds the plug-in config lock,
 * picks one pending entry and runs it through sqlExecuteSQL with safeToExecute set. It then writes
 * the entry's code, result and completion back into the entry. The converters move values between
 * plug-in variables and host data in both directions, so parameters can be stored in the queue and
 * rebuilt when the entry runs.
 */
#include "core/Plugin_SQL.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_Errors.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Parameter.h"
#include "core/Plugin_ScriptEvent.h"
#include "core/Qor_Debug.h"
#include "text/StrCat.h"
#include "values/QorVariable.h"

#include <memory>

namespace {

// The code reported, both in errorCode and in the error text, when the host has no file SQL.
constexpr std::int16_t kNotImplementedError = 1225;
// Adding waits longer for the config lock than the idle pass, which gives up sooner and leaves its
// entry for a later pass.
constexpr std::int32_t kAddLockWait = 10000;
constexpr std::int32_t kIdleLockWait = 250;

// The name of a row or column, as "#3" for index 3.
ucstring indexName(std::size_t index) { return L"#" + std::to_wstring(index); }

void setHostText(const ucstring& text, fmx::Data& outData) {
    setHostTextResult(text, outData, fmx::Locale(fmx::Locale::kType_System));
}

void setHostNumber(fmx::FixPt& number, fmx::Data& outData) { outData.SetAsNumber(number); }

fmx::DateTime hostDate(const QorDateTime& value) {
    QorDateTimeComponents parts;
    value.decodeDate(parts);
    fmx::DateTime date;
    date.SetNormalizedDate(static_cast<std::int16_t>(parts.month), static_cast<std::int16_t>(parts.day),
                           static_cast<std::int16_t>(parts.year));
    return date;
}

void setHostTime(const QorDateTime& value, fmx::DateTime& ioDateTime) {
    QorDateTimeComponents parts;
    value.decodeTime(parts);
    // Milliseconds are widened to 32 bits before the multiply, so 250 ms passes 250000.
    ioDateTime.SetNormalizedTime(parts.hour, static_cast<std::int16_t>(parts.minute),
                                 static_cast<std::int16_t>(parts.second), std::int32_t{parts.millisecond} * 1000);
}

// The explanation the host put into the first value of the first row, if any.
ucstring hostExplanation(const fmx::RowVect& rows, PluginParameter& converter) {
    // With no rows, or with an empty first row, the caller falls back to the text for the host's
    // error code.
    if (rows.Size() == 0 || rows.At(0).Size() == 0) return {};
    return converter.extractText(rows.At(0).At(0).GetAsText());
}

// Every row is read up to the column count of the first row. A longer row is cut, and a shorter
// one gives fewer values. Rows must not be empty, which the caller checks.
void extractRows(const fmx::RowVect& rows, QorVariableArray& outResult) {
    PluginParameter converter;
    const std::uint32_t columns = rows.At(0).Size();
    for (std::uint32_t r = 0; r < rows.Size(); ++r) {
        const fmx::DataVect& row = rows.At(r);
        QorVariableArray values;
        for (std::uint32_t c = 0; c < columns && c < row.Size(); ++c) {
            QorVariable value;
            converter.extract(row.At(c), &value);
            value.setName(indexName(c));
            values.addVariable(value, true);
        }
        outResult.addArrayVariable(indexName(r), values, true);
    }
}

std::string newSQLQueueID() { return newQueueItemID("SQL-"); }

// The entry to run: the oldest pending one newer than the newest completed one.
QorVariable* pendingEntry(QorVariableArray& queue) {
    // Walks back from the newest entry, skipping entries that are not arrays or have no "complete"
    // value. Example: with A complete and B and C pending, it takes C, then B, then stops at A and
    // answers B.
    QorVariable* candidate = nullptr;
    for (auto entry = queue.rbegin(); entry != queue.rend(); ++entry) {
        if (entry->type() != QorVariableTypeArray) continue;
        QorVariableArray::const_iterator complete;
        if (!entry->arrayValue().variableWithName(L"complete", complete)) continue;
        if (complete->variableAsInteger() != 0) break;
        candidate = &*entry;
    }
    return candidate;
}

}  // namespace

// Validation errors return before outResult is cleared and leave errorCode untouched. A queued or
// successful run returns empty text. A host failure also writes its text to the debug scope.
ucstring sqlExecuteSQL(const fmx::ExprEnv& fmEnv, const ucstring& inFileName, const ucstring& sql,
                       const fmx::DataVect& parameters, QorVariableArray* outResult, bool safeToExecute,
                       bool forceQueue, std::int16_t* errorCode, ucstring* ioQueueItemID) {
    MV_DEBUG_SCOPE(scope, "sqlExecuteSQL (QorVariable result)");
    const ucstring fileName = stringTrim(inFileName);
    if (sql.empty()) return L"You must specify an SQL Expression.";
    if (outResult == nullptr) return L"Output Variable is NULL.";
    outResult->clear();
    if (errorCode) *errorCode = 0;

    // The statement is queued when forced. It is also queued when the host is 8.5 or later, the
    // caller did not set safeToExecute and the statement looks like a schema change. The queue's
    // own run sets safeToExecute and does not force, so a queued statement is not queued again.
    if (forceQueue || (!safeToExecute && envIsFM_8_5_Plus() && sqlQueryIsSchemaChangeSQL(sql))) {
        MV_DEBUG(ucstring(L"Adding to SQL Queue: " + sql));
        QorVariableArray queuedParameters;
        sqlDataVectToQorVariableArray(parameters, queuedParameters);
        sqlAddToQueue(sql, fileName, queuedParameters, ioQueueItemID);
        outResult->addStringVariable(L"", L"SQL Queued.", true);
        return {};
    }

    ucstring error;
    // Only hosts from 11.0 on run file SQL; older ones get the not-implemented code without
    // anything being run.
    if (envIsFM_11_0_Plus()) {
        MV_DEBUG(ucstring(L"ExecuteFileSQL (first 100 chars): " + sql.substr(0, 100)));
        fmx::RowVect rows;
        const fmx::errcode code = fmEnv.ExecuteFileSQL(hostText(sql), hostText(fileName), parameters, rows);
        MV_DEBUG("Returned from FileMaker.");
        if (errorCode) *errorCode = code;
        if (code != 0) {
            MV_DEBUG(ucstring(L"Complete SQL Statement: " + sql));
            PluginParameter converter;
            const ucstring explanation = hostExplanation(rows, converter);
            // The host's own explanation, when it put one in the first value, replaces the generic
            // text for the code.
            error = L"Error Executing SQL; FileMaker Error: " + (explanation.empty() ? ucstringFromFMError(code) : explanation);
        } else if (rows.Size() > 0) {
            MV_DEBUG("Extracting Result");
            extractRows(rows, *outResult);
            MV_DEBUG("Done");
        }
    } else {
        MV_DEBUG(ucstring(L"ExecuteSQL (first 100 chars): " + sql.substr(0, 100)));
        MV_DEBUG("Returned from FileMaker.");
        MV_DEBUG(ucstring(L"Complete SQL Statement: " + sql));
        if (errorCode) *errorCode = kNotImplementedError;
        error = L"Error Executing SQL; FileMaker Error: " + ucstringFromFMError(kNotImplementedError);
    }
    if (!error.empty() && scope) scope->output(__LINE__, error);
    return error;
}

// Needs the config lock, and every path that took it releases it before returning. A failed lock
// or a missing "SQLQueue" is only logged, and nothing is added.
void sqlAddToQueue(const ucstring& sql, const ucstring& fileName, const QorVariableArray& parameters,
                   ucstring* ioQueueItemID) {
    const ucstring lockError = lockPluginConfigLock(kAddLockWait);
    if (!lockError.empty()) {
        MV_DEBUG(ucstring(L"Could not get Plugin Config Lock: " + lockError));
        return;
    }
    QorVariable* queueVar = nullptr;
    const ucstring varError = getMutablePluginConfigVar(L"SQLQueue", &queueVar);
    if (!varError.empty()) {
        MV_DEBUG(ucstring(L"Could not get SQLQueue Config Var: " + varError));
        unlockPluginConfigLock();
        return;
    }
    QorVariableArray entry;
    entry.addStringVariable(L"sql", sql);
    entry.addStringVariable(L"fileName", stringTrim(fileName));
    entry.addArrayVariable(L"parameters", parameters);
    entry.addIntegerVariable(L"complete", std::int64_t{0});
    entry.addDateVariable(L"createTimestamp", QorDateTime());
    // A non-empty id from the caller names the entry; otherwise a fresh "SQL-" id is made and
    // written back.
    const ucstring id = ioQueueItemID != nullptr && !ioQueueItemID->empty() ? *ioQueueItemID
                                                                              : ucstringFromUTF8String(newSQLQueueID());
    queueVar->mutableArrayValue().addArrayVariable(id, entry, true);
    if (ioQueueItemID) *ioQueueItemID = id;
    unlockPluginConfigLock();
}

// Returns false with nothing run when the lock, the queue, a pending entry, or any of the entry's
// sql, fileName and parameters values is missing. The lock is released on each of these paths.
bool sqlProcessQueue(const fmx::ExprEnv& fmEnv) {
    const ucstring lockError = lockPluginConfigLock(kIdleLockWait);
    if (!lockError.empty()) {
        MV_DEBUG(ucstring(L"Could not get Plugin Config Lock: " + lockError));
        return false;
    }
    QorVariable* queueVar = nullptr;
    const ucstring varError = getMutablePluginConfigVar(L"SQLQueue", &queueVar);
    if (!varError.empty()) {
        MV_DEBUG(ucstring(L"Could not get SQLQueue Config Var: " + varError));
        unlockPluginConfigLock();
        return false;
    }
    QorVariable* entryVar = pendingEntry(queueVar->mutableArrayValue());
    if (entryVar == nullptr) {
        unlockPluginConfigLock();
        return false;
    }
    MV_DEBUG(ucstring(L"sqlProcessQueue: Processing Queue Item: " + entryVar->name()));
    QorVariableArray& entry = entryVar->mutableArrayValue();
    QorVariableArray::const_iterator sqlVar, fileVar, parametersVar;
    if (!entry.variableWithName(L"sql", sqlVar) || !entry.variableWithName(L"fileName", fileVar) ||
        !entry.variableWithName(L"parameters", parametersVar)) {
        unlockPluginConfigLock();
        return false;
    }
    fmx::DataVect parameters;
    sqlQorVariableArrayToDataVect(parametersVar->arrayValue(), parameters);
    QorVariableArray result;
    std::int16_t code = 0;
    // The stored file name and SQL are read with CR line endings. The statement runs now, with no
    // queue id.
    const ucstring error = sqlExecuteSQL(fmEnv, fileVar->variableAsString(StringLineEndingTypeCR),
                                         sqlVar->variableAsString(StringLineEndingTypeCR), parameters, &result, true,
                                         false, &code, nullptr);
    // resultCode is stored on failure and on success alike, and is 0 on success.
    entry.addIntegerVariable(L"resultCode", std::int64_t{code});
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"sqlProcessQueue: Failure; FMError: " + std::to_wstring(code) +
                          L"; Error Text: " + error));
        // On failure the result holds only the error text, as one unnamed string.
        result.clear();
        result.addStringVariable(L"", error, true);
    } else {
        MV_DEBUG("sqlProcessQueue: Success");
    }
    entry.addArrayVariable(L"result", result);
    // Marking the entry complete lets pendingEntry move past it, so the next pending entry after
    // it is picked.
    entry.setIntegerVariable(L"complete", std::int64_t{1});
    entry.addDateVariable(L"completeTimestamp", QorDateTime());
    unlockPluginConfigLock();
    return true;
}

// Looks for TABLE, or failing that for INDEX, at a position of 20 at most, then for a verb before
// it. Example: "CREATE TABLE t" finds TABLE at 7 and CREATE at 0 followed by a space, so true.
// "DROP INDEX i" has no TABLE but has INDEX at 5 and DROP at 0, so true. "SELECT * FROM TABLE_X"
// finds TABLE at 14 but no verb, so false.
bool sqlQueryIsSchemaChangeSQL(const ucstring& sql) {
    constexpr std::size_t kLastKeyPosition = 20;
    const ucstring upper = stringUpperCase(sql);
    std::size_t key = upper.find(L"TABLE");
    if (key == ucstring::npos || key > kLastKeyPosition) {
        key = upper.find(L"INDEX");
        if (key == ucstring::npos || key > kLastKeyPosition) return false;
    }
    struct Verb {
        const wchar_t* word;
        const wchar_t* found;
    };
    static constexpr Verb kVerbs[] = {{L"CREATE", L"Found 'create table/index'; 'create': "},
                                      {L"DROP", L"Found 'drop table/index'; 'drop': "},
                                      {L"ALTER", L"Found 'alter table/index'; 'alter': "}};
    for (const Verb& verb : kVerbs) {
        const std::size_t at = upper.find(verb.word);
        const std::size_t after = at + ucstring(verb.word).size();
        // Only each verb's first occurrence is tested. It must start before the key and be
        // followed by white space, so "CREATED" does not count.
        if (at != ucstring::npos && at < key && after < upper.size() && charIsSpace(upper[after])) {
            MV_DEBUG(ucstring(StrCatSeed() + verb.found + std::to_wstring(at) + L"; 'table/index': " +
                              std::to_wstring(key)));
            return true;
        }
    }
    return false;
}

// Returns error text for an unhandled type, with outData left unset, and empty text otherwise.
ucstring sqlQorVariableToData(const QorVariable& inVariable, fmx::Data& outData) {
    fmx::FixPt number(0, fmx::FixPt::kDefltFixedPrecision);
    switch (inVariable.type()) {
        case QorVariableTypeString:
        case QorVariableTypeArray:
            // Arrays go as text too, in their string form with CR line endings.
            setHostText(inVariable.variableAsString(StringLineEndingTypeCR), outData);
            break;
        case QorVariableTypeInteger:
            // AssignInt takes 32 bits, so the 64-bit integer is narrowed here.
            number.AssignInt(static_cast<std::int32_t>(inVariable.integerValue()));
            setHostNumber(number, outData);
            break;
        case QorVariableTypeFloat:
            number.AssignDouble(inVariable.floatValue());
            setHostNumber(number, outData);
            break;
        case QorVariableTypeFloatString: {
            const ucstring text = inVariable.stringValue();
            // An empty number text becomes "0" before the value is converted to a number.
            setHostText(text.empty() ? L"0" : text, outData);
            outData.ConvertData(fmx::Data::kDTNumber);
            break;
        }
        case QorVariableTypeList: {
            fmx::Text text;
            ucstringlistToFMXText(inVariable.listValue(), text);
            outData.SetAsText(text, fmx::Locale(fmx::Locale::kType_System));
            break;
        }
        case QorVariableTypeDate:
            outData.SetAsDate(hostDate(inVariable.timestampValue()));
            break;
        case QorVariableTypeTime: {
            fmx::DateTime time;
            setHostTime(inVariable.timestampValue(), time);
            outData.SetAsTime(time);
            break;
        }
        case QorVariableTypeTimestamp: {
            fmx::DateTime stamp = hostDate(inVariable.timestampValue());
            setHostTime(inVariable.timestampValue(), stamp);
            outData.SetAsTimeStamp(stamp);
            break;
        }
        default:
            return L"Invalid Variable Type.";
    }
    return {};
}

void sqlQorVariableArrayToDataVect(const QorVariableArray& inArray, fmx::DataVect& outDataVect) {
    for (const QorVariable& variable : inArray) {
        fmx::Data value;
        // Cleared to invalid first, so a variable of unhandled type still takes one slot and
        // positions match the array's.
        value.Clear(fmx::Data::kDTInvalid);
        sqlQorVariableToData(variable, value);
        outDataVect.PushBack(value);
    }
}

void sqlDataVectToQorVariableArray(const fmx::DataVect& inDataVect, QorVariableArray& outArray) {
    // outArray is emptied first, and each value gets its own converter.
    outArray.clear();
    for (std::uint32_t i = 0; i < inDataVect.Size(); ++i) {
        PluginParameter converter;
        QorVariable value;
        converter.extract(inDataVect.At(i), &value);
        outArray.addVariable(value, true);
    }
}
