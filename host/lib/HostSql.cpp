/*
 * Runs one SQL statement on an open database's SQLite connection and hands back the rows as host
 * data. executeFileSql clears the result and passes the work to withSqlite. Inside it, run
 * prepares the statement, binds the host values by position, steps through the rows, collects each
 * row as a DataVect of converted column values, and finalizes. A failure answers an error code
 * along with a single row holding SQLite's message. The answer is kFileMissing when no database of
 * that name is open.
 */
#include "HostSql.h"

#include <sqlite3.h>

#include "CalcValues.h"
#include "HostCalendar.h"
#include "HostErrors.h"
#include "HostModelAccess.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace host {

namespace {

using fmx::Data;

std::string isoDate(const fmx::DateTime& v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", v.GetYear(), v.GetMonth(), v.GetDay());
    return buffer;
}

std::string isoTime(const fmx::DateTime& v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", v.GetHour(), v.GetMinute(), v.GetSec());
    return buffer;
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, because the string passed in is often a
    // temporary that ends with this call.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void bindParameter(sqlite3_stmt* statement, int index, const Data& value) {
    // An empty value binds NULL, whatever its type.
    if (value.IsEmpty()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.GetNativeType()) {
        case Data::kDTNumber:
        case Data::kDTBoolean: {
            const fmx::FixPt& n = value.GetAsNumber();
            // A value binds as int64 only when it is whole and converting the int64 back to double
            // gives the same double. For example, 3 binds as the integer 3, while 1.5 binds as a
            // double.
            if (n.IsInteger() && static_cast<double>(n.AsLong64()) == n.AsFloat()) {
                sqlite3_bind_int64(statement, index, n.AsLong64());
            } else {
                sqlite3_bind_double(statement, index, n.AsFloat());
            }
            break;
        }
        // Dates are written as YYYY-MM-DD and times as HH:MM:SS. A timestamp joins the two with a
        // space.
        case Data::kDTDate: bindText(statement, index, isoDate(value.GetAsDate())); break;
        case Data::kDTTime: bindText(statement, index, isoTime(value.GetAsTime())); break;
        case Data::kDTTimeStamp: {
            const fmx::DateTime& stamp = value.GetAsTimeStamp();
            bindText(statement, index, isoDate(stamp) + " " + isoTime(stamp));
            break;
        }
        default: bindText(statement, index, utf8FromText(value.GetAsText())); break;
    }
}

Data columnValue(sqlite3_stmt* statement, int column) {
    Data value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            fmx::FixPt n;
            n.AssignInt64(sqlite3_column_int64(statement, column));
            value.SetAsNumber(n);
            break;
        }
        case SQLITE_FLOAT: {
            fmx::FixPt n;
            n.AssignDouble(sqlite3_column_double(statement, column));
            value.SetAsNumber(n);
            break;
        }
        case SQLITE_BLOB: {
            fmx::BinaryData binary;
            // A blob becomes a container holding one "FILE" stream, and its byte count is cast to
            // 32 bits.
            binary.Add(fmx::QuadChar("FILE"), static_cast<uint32_t>(sqlite3_column_bytes(statement, column)),
                       sqlite3_column_blob(statement, column));
            value.SetBinaryData(binary);
            break;
        }
        // NULL comes back as empty text rather than as an empty Data, so NULL and an empty string
        // read the same.
        case SQLITE_NULL: value = calc::textValue(u""); break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            value = calc::textValue(unitsFromUtf8(text ? text : ""));
            break;
        }
    }
    return value;
}

fmx::errcode explain(fmx::RowVect& result, fmx::errcode code, const char* message) {
    fmx::DataVect row;
    row.PushBack(calc::textValue(unitsFromUtf8(message ? message : "")));
    result.PushBack(row);
    return code;
}

fmx::errcode run(sqlite3* db, const std::string& sql, const fmx::DataVect& parameters, fmx::RowVect& result) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        return explain(result, kSqlSyntaxError, sqlite3_errmsg(db));
    }
    // Preparing succeeds without a statement when the SQL holds only blanks or comments. That case
    // answers success with no rows.
    if (statement == nullptr) return kNoError;  // only blanks or comments
    const int slots = sqlite3_bind_parameter_count(statement);
    // Only as many values are bound as both the statement and the parameters allow. Extra
    // parameters are ignored, and unfilled slots stay unbound, which SQLite reads as NULL.
    for (int i = 0; i < slots && i < static_cast<int>(parameters.Size()); ++i) {
        bindParameter(statement, i + 1, parameters.At(static_cast<uint32_t>(i)));
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        fmx::DataVect row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) row.PushBack(columnValue(statement, c));
        result.PushBack(row);
    }
    fmx::errcode code = kNoError;
    if (step != SQLITE_DONE) {
        // Rows collected before the failure are dropped, so the result holds only the message row.
        result.Clear();
        code = explain(result, kSqlExecutionError, sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    return code;
}

}  // namespace

fmx::errcode executeFileSql(const fmx::Text& statement, const fmx::Text& fileName, const fmx::DataVect& parameters,
                            fmx::RowVect& result) {
    result.Clear();
    fmx::errcode code = kFileMissing;
    // If withSqlite does not run the work because no database of that name is open, code keeps
    // kFileMissing. An empty name means the current database.
    withSqlite(utf8FromText(fileName),
               [&](sqlite3* db) { code = run(db, utf8FromText(statement), parameters, result); });
    return code;
}

}  // namespace host
