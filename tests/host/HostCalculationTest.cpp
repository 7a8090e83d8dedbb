/*
 * Tests the host's calculation evaluator through fmx::ExprEnv. It covers operators, literals,
 * precedence, host error codes for bad syntax, functions that read the host model, variables with
 * the evaluation log, and limits on length and depth. The fixture's eval helper turns a result
 * into text with CR shown as '|', or into "! error" plus the code. The type helper ignores any
 * error and reports only the result's native type. Every test starts from a FreshHost, so the
 * model and its evaluation log start empty.
 */
#include "HostTestSupport.h"
#include "fmx/FMXInterface.h"

using namespace hosttest;

namespace {

class HostCalculation : public FreshHost {
protected:
    // The result's text with CR shown as '|', or "! error N".
    std::string eval(const std::string& calculation) {
        fmx::ExprEnv environment;
        fmx::Data result;
        const fmx::errcode code = environment.Evaluate(text(calculation), result);
        // Returning early keeps any partial result out of the comparison.
        if (code != 0) return "! error " + std::to_string(code);
        std::string shown = utf8(result.GetAsText());
        std::replace(shown.begin(), shown.end(), '\r', '|');
        return shown;
    }
    int32_t type(const std::string& calculation) {
        fmx::ExprEnv environment;
        fmx::Data result;
        environment.Evaluate(text(calculation), result);
        return result.GetNativeType();
    }
};

TEST_F(HostCalculation, OperatorsLiteralsAndPrecedence) {
    // "-2 ^ 2" gives 4, so unary minus binds tighter than the power operator. "a" & 1 + 2 gives
    // a3, so + is applied before &. ¶ stands for a line break and \¶ for a literal ¶. 2^64 comes
    // out exact, so results are not capped at 64 bits. 1 / 0 shows as "?". Text comparison ignores
    // case, and quoted numbers compare as text, so "2" < "10" is false. List drops the empty
    // value, and either ; or , separates arguments.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"8 / 2", "4"},
        {"-2 ^ 2", "4"},
        {"\"a\" & 1 + 2", "a3"},
        {"\"say \\\"hi\\\" \\\\ ok\"", "say \"hi\" \\ ok"},
        {"\"one¶two\" & ¶ & \"\\¶\"", "one|two|¶"},
        {"4294967296 * 4294967296", "18446744073709551616"},
        {"9223372036854775807 - 1", "9223372036854775806"},
        {"1 / 0", "?"},
        {"\"abc\" = \"ABC\"", "1"},
        {"2 < 10", "1"},
        {"\"2\" < \"10\"", "0"},
        {"3 ≥ 3 and not (1 ≠ 1)", "1"},
        {"1 <> 1 or 0", "0"},
        {"/* note */ 5 // rest", "5"},
        {".5 + 1e2", "100.5"},
        {"Date ( 1 ; 31 ; 2024 ) + 1", "2/1/2024"},
        {"Time ( 10 ; 15 ; 30 )", "10:15:30"},
        {"Timestamp ( Date ( 2 ; 1 ; 2024 ) ; Time ( 1 ; 2 ; 3 ) )", "2/1/2024 1:02:03"},
        {"List ( \"a\" ; \"\" ; 3 , \"c\" )", "a|3|c"},
    };
    for (const auto& [calculation, expected] : cases) EXPECT_EQ(eval(calculation), expected) << calculation;
    EXPECT_EQ(type("1 = 1"), fmx::Data::kDTBoolean);
    EXPECT_EQ(type("True"), fmx::Data::kDTBoolean);
    EXPECT_EQ(type("1 + 1"), fmx::Data::kDTNumber);
    EXPECT_EQ(type("Date ( 1 ; 1 ; 2000 )"), fmx::Data::kDTDate);
}

TEST_F(HostCalculation, SyntaxErrorsAnswerTheHostsCalculationCodes) {
    // The empty calculation answers the same code as a dangling "1 +". Five thousand open brackets
    // hit the depth limit, which is code 1200, before they hit the missing-bracket error.
    const std::pair<std::string, std::string> cases[] = {
        {"\"open", "! error 1206"},  {"(1 + 2", "! error 1207"},     {"1 +", "! error 1203"},
        {"1 2", "! error 1212"},      {"Nope ( 1 )", "! error 1208"}, {"NoField", "! error 102"},
        {"/* open", "! error 1205"},  {"Get ( Nothing )", "! error 1215"},
        {"ScriptNames", "! error 1201"}, {"ScriptNames ( 1 ; 2 )", "! error 1202"},
        {"", "! error 1203"},          {std::string(5000, '('), "! error 1200"},
    };
    for (const auto& [calculation, expected] : cases) EXPECT_EQ(eval(calculation), expected) << calculation;
}

TEST_F(HostCalculation, HostFunctionsReadTheHostModel) {
    // With no database open, FileName answers empty rather than an error.
    EXPECT_EQ(eval("Get ( FileName )"), "");
    model().openDatabase("Invoices", {"Start", "Print All"});
    model().openDatabase("Contacts", {"Open"}, nullptr, "file:/C:/data/Contacts.fmp12");
    EXPECT_EQ(eval("DatabaseNames"), "Invoices|Contacts");
    // The name is matched without regard to case or to the .fmp12 extension. An unknown name
    // answers empty.
    EXPECT_EQ(eval("ScriptNames ( \"invoices.fmp12\" )"), "Start|Print All");
    EXPECT_EQ(eval("ScriptNames ( \"Missing\" )"), "");
    EXPECT_EQ(eval("Get(FileName)"), "Invoices");
    // Invoices was opened without a path, so it gets a default path under C:/Databases.
    EXPECT_EQ(eval("Get ( FilePath )"), "file:/C:/Databases/Invoices.fmp12");
    // setFront also matches names regardless of case.
    model().setFront("contacts");
    EXPECT_EQ(eval("Get ( FileName ) & \" \" & Get ( FilePath )"), "Contacts file:/C:/data/Contacts.fmp12");
    // Once a running database is set, FileName follows it rather than the front database.
    model().setRunningDatabase("Invoices");
    EXPECT_EQ(eval("Get ( FileName )"), "Invoices");

    // The five view-state fields map in order to the five Get functions below.
    model().setViewState({2, 1, 42, 150, 1});
    EXPECT_EQ(eval("Get(StatusAreaState) & ¶ & Get(LayoutViewState) & ¶ & Get(RecordNumber) & ¶ & "
                   "Get(WindowZoomLevel) & ¶ & Get(TextRulerVisible)"),
              "2|1|42|150|1");
    EXPECT_EQ(eval("Get ( ApplicationVersion )"), "Pro 16.0.1");
}

TEST_F(HostCalculation, VariablesAreKeptAndEvaluationsRecorded) {
    // The variable is set as $count and read as $Count, so variable names ignore case. An unknown
    // variable reads as empty text.
    model().setVariable("$count", numberData(3));
    EXPECT_EQ(eval("$Count + 1"), "4");
    EXPECT_EQ(eval("$unknown & \"x\""), "x");
    const auto records = model().evaluations();
    // Each eval is logged with its expression, result and session number.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].expression, "$Count + 1");
    EXPECT_EQ(records[0].result, "4");
    EXPECT_EQ(records[0].session, 1u);
    eval("1 +");
    // A failed evaluation is logged as well, carrying its error code.
    EXPECT_EQ(model().evaluations().back().error, 1203);
}

}  // namespace

namespace {

TEST_F(HostCalculation, VeryLongOrDeepCalculationsAreRefusedNotOverflowed) {
    std::string sum = "1";
    for (int i = 0; i < 5000; ++i) sum += " + 1";
    EXPECT_EQ(eval(sum), "! error 1200");
    std::string minus(5000, '-');
    // Five thousand unary minuses in a row are refused just as five thousand additions are.
    EXPECT_EQ(eval(minus + "1"), "! error 1200");
    std::string nested = "1";
    // The nesting reaches 150 levels of List, each adding eight terms.
    for (int i = 0; i < 150; ++i) nested = "List ( " + nested + " + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 )";
    EXPECT_EQ(eval(nested), "! error 1200");
    std::string fine = "1";
    for (int i = 0; i < 500; ++i) fine += " + 1";
    // A chain of 500 additions still evaluates, so the length limit lies between 500 and 5000
    // operators.
    EXPECT_EQ(eval(fine), "501");
}

}  // namespace
