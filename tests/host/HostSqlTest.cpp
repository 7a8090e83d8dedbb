/*
 * Tests ExecuteFileSQL on the host. SetUp opens two files and fills table t in Invoices through
 * the model's own SQL runner, where an empty answer means success. run then executes statements
 * through a fresh environment. The tests cover result value types, parameter binding, file choice
 * and SQLite errors.
 */
#include "HostTestSupport.h"
#include "fmx/FMXInterface.h"

using namespace hosttest;

namespace {

class HostSql : public FreshHost {
protected:
    void SetUp() override {
        FreshHost::SetUp();
        model().openDatabase("Invoices", {});
        model().openDatabase("Other", {});
        // The second row holds the largest 64-bit integer, a NULL and a two-byte blob, so range,
        // empty and binary results are all checked.
        ASSERT_EQ(model().runSql("Invoices", "CREATE TABLE t (a, b, c); INSERT INTO t VALUES (1, 'x', 2.5);"
                                             "INSERT INTO t VALUES (9223372036854775807, NULL, x'0102');"),
                  "");
    }
    fmx::errcode run(const std::string& sql, const std::string& file, fmx::RowVect& rows,
                     const fmx::DataVect& parameters = fmx::DataVect()) {
        fmx::ExprEnv environment;
        return environment.ExecuteFileSQL(text(sql), text(file), parameters, rows);
    }
};

TEST_F(HostSql, SelectAnswersRowsOfHostValues) {
    fmx::RowVect rows;
    // The lowercase "invoices" still selects the Invoices file.
    ASSERT_EQ(run("SELECT a, b, c FROM t ORDER BY rowid", "invoices", rows), 0);
    ASSERT_EQ(rows.Size(), 2u);
    ASSERT_EQ(rows.At(0).Size(), 3u);
    EXPECT_EQ(rows.At(0).At(0).GetAsNumber().AsLong64(), 1);
    EXPECT_EQ(utf8(rows.At(0).At(1).GetAsText()), "x");
    EXPECT_DOUBLE_EQ(rows.At(0).At(2).GetAsNumber().AsFloat(), 2.5);
    EXPECT_EQ(rows.At(1).At(0).GetAsNumber().AsLong64(), INT64_MAX);
    EXPECT_TRUE(rows.At(1).At(1).IsEmpty());
    EXPECT_EQ(rows.At(1).At(2).GetNativeType(), fmx::Data::kDTBinary);
}

TEST_F(HostSql, ParametersBindByTypeAndAnEmptyFileNameMeansTheCurrentDatabase) {
    fmx::DataVect parameters;
    parameters.PushBack(numberData(1));
    fmx::Data when;
    fmx::DateTime d;
    d.SetNormalizedDate(3, 4, 2024);
    when.SetAsDate(d);
    parameters.PushBack(when);
    fmx::RowVect rows;
    // The swapped copy binds the date to the first ? and the number 1 to a = ?. The empty file
    // name selects the current file.
    ASSERT_EQ(run("SELECT b, ? FROM t WHERE a = ?", "", rows, [&] {
        fmx::DataVect swapped;
        swapped.PushBack(parameters.At(1));
        swapped.PushBack(parameters.At(0));
        return swapped;
    }()), 0);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(utf8(rows.At(0).At(1).GetAsText()), "2024-03-04");
    fmx::RowVect none;
    // A statement that returns no rows leaves the row vector empty.
    ASSERT_EQ(run("CREATE TABLE u (x)", "Other", none), 0);
    EXPECT_EQ(none.Size(), 0u);
}

TEST_F(HostSql, ErrorsCarrySqlitesExplanationInTheFirstValue) {
    fmx::RowVect rows;
    // A syntax error answers 8310 and puts SQLite's message in the single value of a single row.
    // An unknown file answers 100 and leaves no rows, and a UNIQUE violation answers 8309.
    EXPECT_EQ(run("SELEC 1", "Invoices", rows), 8310);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_NE(utf8(rows.At(0).At(0).GetAsText()).find("syntax error"), std::string::npos);
    EXPECT_EQ(run("SELECT 1", "Nowhere", rows), 100);
    EXPECT_EQ(rows.Size(), 0u);
    ASSERT_EQ(model().runSql("Invoices", "CREATE TABLE k (id UNIQUE); INSERT INTO k VALUES (1)"), "");
    EXPECT_EQ(run("INSERT INTO k VALUES (1)", "Invoices", rows), 8309);
    EXPECT_NE(utf8(rows.At(0).At(0).GetAsText()).find("UNIQUE"), std::string::npos);
}

}  // namespace
