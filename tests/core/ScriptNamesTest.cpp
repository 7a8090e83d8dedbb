// Whether a database and script exist, the front database and the name lists, as the host's
// calculations answer them.
#include <gtest/gtest.h>

#include "HostDriver.h"
#include "HostFixture.h"
#include "HostModel.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_Scripts.h"

namespace {

class ScriptNamesTest : public HostFixture {
protected:
    void SetUp() override {
        // The host must be running before the model's databases are opened.
        startHostWithCalls(57);
        host::HostModel::instance().openDatabase("Invoices", {"Print Invoice", "Mail"});
        // This name holds a quote, a backslash and a non-ASCII character, in the UTF-8 form of the
        // wide literals below, so finding it shows names survive being put into a calculation.
        host::HostModel::instance().openDatabase("Odd \"Name\\\" \xC2\xB6 Here", {"Go"});
    }
    void TearDown() override {
        // Clears the global call pointer before the fixture tears the host down, so no later code
        // calls into a host that is gone.
        gFMX_ExternCallPtr = nullptr;
        HostFixture::TearDown();
    }

};

struct ExistsCase {
    const wchar_t* database;
    const wchar_t* script;
    // An empty answer means both the database and the script were found.
    const wchar_t* answer;
};

TEST_F(ScriptNamesTest, CheckFindsDatabaseAndScriptWithoutRegardToCaseOrExtension) {
    // Names match without regard to case, and a lower-case .fp7 or .fmp12 is dropped, but an
    // upper-case one is kept, so "Invoices.FP7" is not found; ".fp7" alone leaves an empty name;
    // messages quote the name as it was given.
    const ExistsCase cases[] = {
        {L"Invoices", L"Print Invoice", L""},
        {L"INVOICES", L"print invoice", L""},
        {L"Invoices.fp7", L"Mail", L""},
        {L"Invoices.fmp12", L"Mail", L""},
        {L"Odd \"Name\\\" \u00B6 Here", L"Go", L""},
        {L"", L"Mail", L"Missing DB Name."},
        {L".fp7", L"Mail", L"Missing DB Name."},
        {L"Invoices", L"", L"Missing Script Name."},
        {L"Orders.fp7", L"Mail", L"Database \"Orders.fp7\" does not exist."},
        {L"Invoices.FP7", L"Mail", L"Database \"Invoices.FP7\" does not exist."},
        {L"Invoices.fp7", L"Fax", L"Script \"Fax\" does not exist in Database \"Invoices.fp7\"."},
    };
    for (const auto& c : cases) {
        // Converts the wide names to UTF-8 so the trace can print them.
        SCOPED_TRACE(testing::Message() << ucstringToUTF8String(c.database) << " / " << ucstringToUTF8String(c.script));
        EXPECT_EQ(checkFMPScriptExists(c.database, c.script), c.answer);
    }
}

TEST_F(ScriptNamesTest, CheckWithoutTheHostEnvironment) {
    // The host refuses the calculation environment; with no call structure at all, the answer is
    // the same message.
    host::HostModel::instance().setEnvironmentAnswer(100);
    EXPECT_EQ(checkFMPScriptExists(L"Invoices", L"Mail"), L"Could not get Calculation Environment for testing.");
    gFMX_ExternCallPtr = nullptr;
    EXPECT_EQ(checkFMPScriptExists(L"Invoices", L"Mail"), L"Could not get Calculation Environment for testing.");
    // With no host to ask, there is no front database.
    EXPECT_EQ(frontDB(), L"");
}

TEST_F(ScriptNamesTest, FrontDatabaseAndNameLists) {
    EXPECT_EQ(frontDB(), L"Invoices");

    // Seeded with "stale" to show that the call replaces the list rather than adding to it.
    ucstringlist names{L"stale"};
    dbNames(&names);
    EXPECT_EQ(names, (ucstringlist{L"Invoices", L"Odd \"Name\\\" \u00B6 Here"}));

    // The extension is dropped here too before the database is looked up.
    scriptNames(L"Invoices.fp7", &names);
    EXPECT_EQ(names, (ucstringlist{L"Print Invoice", L"Mail"}));
    scriptNames(L"Odd \"Name\\\" \u00B6 Here", &names);
    EXPECT_EQ(names, (ucstringlist{L"Go"}));

    // An empty name leaves the list as it was.
    scriptNames(L".fp7", &names);
    EXPECT_EQ(names, (ucstringlist{L"Go"}));
}

TEST(ScriptNameTextTest, ConstantEscapesWhatCouldEndIt) {
    EXPECT_EQ(fmpCalcTextConstant(L"Plain"), L"\"Plain\"");
    // A quote, a backslash and the pilcrow each get a backslash in front, and the whole is wrapped
    // in quotes.
    EXPECT_EQ(fmpCalcTextConstant(L"a\"b\\c\u00B6d"), L"\"a\\\"b\\\\c\\\u00B6d\"");
    // Text meant to close the constant and add an Evaluate call stays inside one constant.
    EXPECT_EQ(fmpCalcTextConstant(L"x\" ) & Evaluate ( \"1"), L"\"x\\\" ) & Evaluate ( \\\"1\"");
    // Only the last extension is removed, and only when it is lower case.
    EXPECT_EQ(fmpDatabaseNameWithoutExtension(L"A.fp7.fmp12"), L"A.fp7");
    EXPECT_EQ(fmpDatabaseNameWithoutExtension(L"A.FMP12"), L"A.FMP12");
}

}  // namespace
