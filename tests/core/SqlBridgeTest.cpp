// The SQL bridge against the host stand-in's SQLite databases, the schema-change test, the value
// conversions into host values, and the queue worked off one entry per idle run.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "HostFixture.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostValues.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Errors.h"
#include "core/Plugin_SQL.h"
#include "core/Plugin_ScriptEvent.h"
#include "values/QorVariable.h"

namespace {

class SqlBridge : public HostFixture {
protected:
    void SetUp() override {
        startHost(57);
        host::HostModel& model = host::HostModel::instance();
        model.openDatabase("Invoices", {});
        // runSql answers an empty string on success and the SQLite message otherwise, as the later
        // "no such table: q" check shows, so this assertion stops the test if the setup statements
        // fail.
        ASSERT_EQ(model.runSql("Invoices", "CREATE TABLE t (a, b, c); INSERT INTO t VALUES (1, 'x', 2.5);"
                                           "INSERT INTO t VALUES (2, 'y', NULL);"),
                  "");
        // env_ must be filled before any run call, since every bridge call in these tests takes
        // it.
        host::fillEnvironment(env_);
    }

    // Runs a statement through sqlExecuteSQL with safe set by default; the default file name has
    // spaces around Invoices, so every test using it relies on the bridge still finding the open
    // database.
    ucstring run(const ucstring& sql, QorVariableArray& result, int16_t* code = nullptr, bool safe = true,
                 const fmx::DataVect& parameters = fmx::DataVect(), const ucstring& file = L" Invoices ") {
        return sqlExecuteSQL(env_, file, sql, parameters, &result, safe, false, code);
    }

    // The queue's entries, copied under the lock.
    QorVariableArray queue() {
        // The queue is read under the plug-in config lock with a one-second wait, and copied so
        // the caller can inspect it after the lock is released; a missing queue gives an empty
        // copy.
        EXPECT_EQ(lockPluginConfigLock(1000), L"");
        const QorVariable* queueVar = nullptr;
        EXPECT_EQ(getPluginConfigVar(L"SQLQueue", &queueVar), L"");
        QorVariableArray copy = queueVar ? queueVar->arrayValue() : QorVariableArray();
        unlockPluginConfigLock();
        return copy;
    }

    static ucstring text(const QorVariableArray& array, const ucstring& name) {
        QorVariableArray::const_iterator found;
        return array.variableWithName(name, found) ? found->variableAsString(StringLineEndingTypeCR) : L"<none>";
    }

    fmx::ExprEnv env_;
};

TEST_F(SqlBridge, RowsComeBackAsNumberedArrays) {
    QorVariableArray result;
    int16_t code = -1;
    // Both rows come back in order of a, each as an array named "#0", "#1" of three values named
    // the same way.
    ASSERT_EQ(run(L"SELECT a, b, c FROM t ORDER BY a", result, &code), L"");
    EXPECT_EQ(code, 0);
    ASSERT_EQ(result.size(), 2u);
    // The NULL in row 2's column c reads back as an empty string.
    const ucstring expected[2][3] = {{L"1", L"x", L"2.5"}, {L"2", L"y", L""}};
    size_t r = 0;
    for (const QorVariable& row : result) {
        EXPECT_EQ(row.name(), L"#" + std::to_wstring(r));
        ASSERT_EQ(row.type(), QorVariableTypeArray);
        ASSERT_EQ(row.arrayValue().size(), 3u);
        size_t c = 0;
        for (const QorVariable& value : row.arrayValue()) {
            EXPECT_EQ(value.name(), L"#" + std::to_wstring(c));
            EXPECT_EQ(value.variableAsString(StringLineEndingTypeCR), expected[r][c]) << r << "," << c;
            ++c;
        }
        ++r;
    }
    // A statement without rows leaves the result empty.
    EXPECT_EQ(run(L"UPDATE t SET b = 'z' WHERE a = 2", result), L"");
    // result still held the two rows of the SELECT, so an empty result shows the call clears its
    // output before filling it.
    EXPECT_TRUE(result.empty());
}

TEST_F(SqlBridge, ParametersAndErrors) {
    QorVariableArray parameterValues, result;
    parameterValues.addIntegerVariable(L"", std::int64_t{2});
    fmx::DataVect parameters;
    // The integer 2 becomes the host value bound to the ?, which selects the row whose b is 'y'.
    sqlQorVariableArrayToDataVect(parameterValues, parameters);
    ASSERT_EQ(run(L"SELECT b FROM t WHERE a = ?", result, nullptr, true, parameters), L"");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.begin()->arrayValue().begin()->stringValue(), L"y");

    int16_t code = 0;
    // A misspelled keyword makes the call fail with code 8310 written to code.
    const ucstring error = run(L"SELEC 1", result, &code);
    EXPECT_EQ(code, 8310);
    // The host's own explanation wins over the error table.
    EXPECT_EQ(error.rfind(L"Error Executing SQL; FileMaker Error: ", 0), 0u);
    EXPECT_NE(error.find(L"syntax error"), ucstring::npos);
    // An unknown file name fails before any SQL runs, with the host's missing-file text and code
    // 100.
    EXPECT_EQ(run(L"SELECT 1", result, &code, true, fmx::DataVect(), L"Nowhere"),
              L"Error Executing SQL; FileMaker Error: File is missing (100)");
    EXPECT_EQ(run(L"", result), L"You must specify an SQL Expression.");
    // A null output array is reported even though the file name is empty as well, so that check
    // comes first.
    EXPECT_EQ(sqlExecuteSQL(env_, L"", L"SELECT 1", fmx::DataVect(), nullptr, true, false),
              L"Output Variable is NULL.");
}

TEST_F(SqlBridge, HostsBeforeElevenDoNotRunStatements) {
    // The config is shut down before the host restarts at version 51, so nothing from the
    // version-57 start is kept.
    pluginConfigShutdown();
    startHost(51);  // FileMaker 8 to 10
    host::HostModel::instance().openDatabase("Invoices", {});
    QorVariableArray result;
    int16_t code = 0;
    // The message is built from the same ucstringFromFMError text that the code 1225 maps to.
    EXPECT_EQ(run(L"SELECT 1", result, &code), L"Error Executing SQL; FileMaker Error: " + ucstringFromFMError(1225));
    EXPECT_EQ(code, 1225);
}

TEST(SqlSchemaChange, TheFirstKeywordsDecide) {
    // Each case pairs CREATE, DROP or ALTER and white space with TABLE or INDEX; CREATE VIEW and a
    // bare CREATE show that the keyword alone is not enough.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"CREATE TABLE x (a)", true},
        {L"drop index y", true},
        {L"ALTER TABLE customers ADD c INT", true},
        {L"SELECT a FROM t", false},
        {L"SELECT * FROM droptable", false},            // no white space after DROP
        {L"SELECT 'CREATE INDEX' FROM t", true},       // words inside a string count
        {L"SELECT abcdefghijklmno FROM TABLE", false},  // TABLE beyond position 20, no INDEX
        {L"CREATE VIEW v AS SELECT 1", false},
        {L"CREATE", false},
    };
    for (const auto& [sql, schema] : cases) EXPECT_EQ(sqlQueryIsSchemaChangeSQL(sql), schema) << sql;
}

TEST_F(SqlBridge, HostValuesFromEveryKind) {
    QorVariable variable;
    fmx::Data data;

    variable.setIntegerValue(int64_t{7});
    ASSERT_EQ(sqlQorVariableToData(variable, data), L"");
    EXPECT_EQ(data.GetNativeType(), fmx::Data::kDTNumber);
    EXPECT_EQ(data.GetAsNumber().AsLong(), 7);

    // An empty float string still converts to a number, reading 0.
    variable.setFloatStringValue(L"");
    ASSERT_EQ(sqlQorVariableToData(variable, data), L"");
    EXPECT_EQ(data.GetNativeType(), fmx::Data::kDTNumber);
    EXPECT_EQ(data.GetAsNumber().AsLong(), 0);

    // List entries are joined with CR in the host text.
    variable.setListValue({L"a", L"b"});
    ASSERT_EQ(sqlQorVariableToData(variable, data), L"");
    EXPECT_EQ(host::utf8FromText(data.GetAsText()), "a\rb");

    QorDateTime when;
    // The seventh field is read back as 250000 microseconds, so 250 here is taken as milliseconds.
    when.encodeDateTime({2024, 3, 9, 10, 15, 30, 250});
    variable.setTimeValue(when);
    ASSERT_EQ(sqlQorVariableToData(variable, data), L"");
    EXPECT_EQ(data.GetNativeType(), fmx::Data::kDTTime);
    EXPECT_EQ(data.GetAsTime().GetHour(), 10);
    EXPECT_EQ(data.GetAsTime().GetSec(), 30);
    EXPECT_EQ(data.GetAsTime().GetMicrosecond(), 250000);

    variable.setTimestampValue(when);
    ASSERT_EQ(sqlQorVariableToData(variable, data), L"");
    EXPECT_EQ(data.GetAsTimeStamp().GetYear(), 2024);
    EXPECT_EQ(data.GetAsTimeStamp().GetDay(), 9);
    EXPECT_EQ(data.GetAsTimeStamp().GetMinute(), 15);

    // A cleared variable has no kind to convert; the call fails and leaves the target data as it
    // was.
    variable.clear(true);
    fmx::Data untouched = testhost::textData(L"keep");
    EXPECT_EQ(sqlQorVariableToData(variable, untouched), L"Invalid Variable Type.");
    EXPECT_EQ(host::utf8FromText(untouched.GetAsText()), "keep");
}

TEST_F(SqlBridge, SchemaChangesAreQueuedAndRunAtIdle) {
    QorVariableArray result;
    ucstring id;
    // With safe set to false the schema change is not run at once but queued, and its new id is
    // written to id.
    ASSERT_EQ(sqlExecuteSQL(env_, L"Invoices", L"CREATE TABLE q (a)", fmx::DataVect(), &result, false, false, nullptr, &id),
              L"");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.begin()->stringValue(), L"SQL Queued.");
    // The id is "SQL-", a date and a time joined by underscores, then at least six digits.
    EXPECT_TRUE(std::regex_match(id, std::wregex(L"SQL-\\d{4}_\\d{2}_\\d{2}-\\d{2}_\\d{2}_\\d{2}-\\d{6,}")));
    EXPECT_EQ(host::HostModel::instance().runSql("Invoices", "SELECT * FROM q"), "no such table: q");

    // sqlProcessQueue answers true when it ran an entry; only after it does table q exist.
    ASSERT_TRUE(sqlProcessQueue(env_));
    EXPECT_EQ(host::HostModel::instance().runSql("Invoices", "SELECT * FROM q"), "");
    const QorVariableArray entries = queue();
    ASSERT_EQ(entries.size(), 1u);
    const QorVariableArray& entry = entries.begin()->arrayValue();
    EXPECT_EQ(entries.begin()->name(), id);
    // A completed entry keeps complete, resultCode, fileName and completeTimestamp under its id.
    EXPECT_EQ(text(entry, L"complete"), L"1");
    EXPECT_EQ(text(entry, L"resultCode"), L"0");
    EXPECT_EQ(text(entry, L"fileName"), L"Invoices");
    EXPECT_NE(text(entry, L"completeTimestamp"), L"<none>");
    EXPECT_FALSE(sqlProcessQueue(env_));  // nothing pending
}

TEST_F(SqlBridge, QueueRunsTheOldestPendingEntryAfterTheNewestCompletedOne) {
    // sqlAddToQueue keeps an id passed in, so the test can name each entry.
    const auto add = [](const ucstring& sql, const ucstring& id) {
        ucstring used = id;
        sqlAddToQueue(sql, L"Invoices", QorVariableArray(), &used);
        EXPECT_EQ(used, id);
    };
    add(L"INSERT INTO t VALUES (10, 'stale', NULL)", L"old");
    add(L"SELECT 1", L"done");
    add(L"INSERT INTO t VALUES (11, 'first', NULL)", L"p1");
    add(L"SELEC broken", L"p2");
    add(L"INSERT INTO t VALUES (13, 'third', NULL)", L"p3");
    // The "done" entry is marked complete by hand under the lock, making it the newest completed
    // one; "old" lies before it and so is never taken.
    ASSERT_EQ(lockPluginConfigLock(1000), L"");
    QorVariable* queueVar = nullptr;
    ASSERT_EQ(getMutablePluginConfigVar(L"SQLQueue", &queueVar), L"");
    QorVariableArray::iterator done;
    ASSERT_TRUE(queueVar->mutableArrayValue().mutableVariableWithName(L"done", done));
    done->mutableArrayValue().setIntegerVariable(L"complete", int64_t{1});
    unlockPluginConfigLock();

    const ucstring order[] = {L"p1", L"p2", L"p3"};
    // Each idle run completes exactly one entry, p1 then p2 then p3.
    for (const ucstring& expected : order) {
        ASSERT_TRUE(sqlProcessQueue(env_));
        QorVariableArray::const_iterator entry;
        const QorVariableArray entries = queue();
        ASSERT_TRUE(entries.variableWithName(expected, entry));
        EXPECT_EQ(text(entry->arrayValue(), L"complete"), L"1") << expected;
    }
    EXPECT_FALSE(sqlProcessQueue(env_));
    // The failed one is complete with its code and error; the stale one never ran.
    const QorVariableArray entries = queue();
    QorVariableArray::const_iterator failed, stale;
    ASSERT_TRUE(entries.variableWithName(L"p2", failed));
    // The broken statement still counts as complete, with its 8310 code and the SQLite text in
    // result.
    EXPECT_EQ(text(failed->arrayValue(), L"resultCode"), L"8310");
    QorVariableArray::const_iterator failedResult;
    ASSERT_TRUE(failed->arrayValue().variableWithName(L"result", failedResult));
    EXPECT_NE(failedResult->arrayValue().begin()->stringValue().find(L"syntax error"), ucstring::npos);
    ASSERT_TRUE(entries.variableWithName(L"old", stale));
    EXPECT_EQ(text(stale->arrayValue(), L"complete"), L"0");
    QorVariableArray rows;
    ASSERT_EQ(run(L"SELECT group_concat(a) FROM t WHERE a >= 10", rows), L"");
    // Only 11 and 13 were inserted: the stale 10 never ran and p2 inserted nothing.
    EXPECT_EQ(rows.begin()->arrayValue().begin()->variableAsString(StringLineEndingTypeCR), L"11,13");
}

TEST(SqlQueueIds, NeverRepeat) {
    std::set<std::string> ids;
    // A thousand ids made back to back must all differ.
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(ids.insert(newQueueItemID("SQL-")).second);
}

}  // namespace
