// Databases and scripts as the host's calculations list them.
#include <cwchar>

#include "core/Plugin_Errors.h"
#include "core/Plugin_Evaluate.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_Scripts.h"
#include "core/Qor_Debug.h"
#include "text/StrCat.h"

namespace {

// Answered when no host message is being handled, so no host call structure is at hand.
constexpr fmx::errcode kNoCallStructure = -1;

// Fills the environment with the host's current calculation environment; answers the host's error.
fmx::errcode currentEnvironment(fmx::ExprEnv& environment) {
    // The host puts its call structure in this global while it hands the plug-in a message;
    // outside that, or when the structure lacks an environment function, the constant above is
    // answered instead.
    const FMX_ExternCallStruct* call = gFMX_ExternCallPtr;
    if (call == nullptr || call->cEnvironment == nullptr) return kNoCallStructure;
    return call->cEnvironment(&environment);
}

ucstring scriptNamesCalc(const ucstring& dbName) {
    // The name goes through fmpCalcTextConstant, so quotes in it cannot end the constant early: a
    // database named Sa"les gives the calculation ScriptNames ( "Sa\"les" ).
    return ucstring(StrCatSeed() + L"ScriptNames ( " + fmpCalcTextConstant(dbName) + L" )");
}

bool listHolds(const ucstringlist& list, const ucstring& name) {
    // A name found anywhere in the list counts as present.
    return stringlistIterOfString(list, name, false) != list.end();
}

ucstring quoted(const ucstring& text) { return ucstring(StrCatSeed() + L'"' + text + L'"'); }

}  // namespace

ucstring fmpDatabaseNameWithoutExtension(const ucstring& dbName) {
    // The extensions are tried in this order and at most one is dropped, in exact case:
    // "Sales.fp7" gives "Sales", while "Sales.FP7" is answered unchanged.
    for (const wchar_t* extension : {L".fp7", L".fmp12"}) {
        // Cuts only the extension's length off the end, so "Sales.fmp12" (11 characters) keeps its
        // first 6.
        if (stringEndsWith(dbName, extension)) return dbName.substr(0, dbName.size() - std::wcslen(extension));
    }
    return dbName;
}

ucstring fmpCalcTextConstant(const ucstring& text) {
    ucstring constant = L"\"";
    for (const wchar_t c : text) {
        // Each escaped character gets a backslash put in front of it: a"b becomes "a\"b", and a\b
        // becomes "a\\b".
        if (c == L'\\' || c == L'"' || c == L'\u00B6') constant += L'\\';
        constant += c;
    }
    return constant + L'"';
}

ucstring checkFMPScriptExists(const ucstring& inDBName, const ucstring& scriptName) {
    MV_DEBUG(ucstring(StrCatSeed() + L"checkFMPScriptExists: Checking for script " + quoted(scriptName) + L" in db " +
                      quoted(inDBName)));
    // The shortened name is used for the host lookups, while the messages below quote the name as
    // the caller gave it.
    const ucstring dbName = fmpDatabaseNameWithoutExtension(inDBName);
    MV_DEBUG(ucstring(StrCatSeed() + L"checkFMPScriptExists: Adjusted DB name: " + dbName));
    // Emptiness is checked after the extension is dropped, so a name of just ".fp7" also answers
    // "Missing DB Name.".
    if (dbName.empty()) return L"Missing DB Name.";
    if (scriptName.empty()) return L"Missing Script Name.";

    fmx::ExprEnv environment;
    // Without a calculation environment neither list can be had; the host's error code is only
    // logged.
    const fmx::errcode envError = currentEnvironment(environment);
    if (envError != 0) {
        const ucstring message = L"Could not get Calculation Environment for testing.";
        MV_DEBUG(ucstring(StrCatSeed() + L"checkFMPScriptExists: " + message + L": " + ucstringFromFMError(envError)));
        return message;
    }

    ucstringlist names;
    // The open databases are checked first, so a missing database is reported as such and never as
    // a missing script.
    ucstring error = envEvaluate(environment, L"DatabaseNames", &names);
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"checkFMPScriptExists: Could not get Database Names for comparison: " + error));
        return L"Could not get Database Names for comparison.";
    }
    if (!listHolds(names, dbName)) return ucstring(StrCatSeed() + L"Database " + quoted(inDBName) + L" does not exist.");

    // The same list variable receives the script names of the matched database.
    error = envEvaluate(environment, scriptNamesCalc(dbName), &names);
    if (!error.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"checkFMPScriptExists: Could not get Script Names for comparison: " + error));
        return L"Could not get Script Names for comparison.";
    }
    if (!listHolds(names, scriptName))
        return ucstring(StrCatSeed() + L"Script " + quoted(scriptName) + L" does not exist in Database " +
                        quoted(inDBName) + L".");
    // An empty text is the success answer.
    return ucstring();
}

ucstring frontDB() {
    fmx::ExprEnv environment;
    // Any failure answers an empty name, so callers cannot tell a failure from a database without
    // a name.
    if (currentEnvironment(environment) != 0) return ucstring();
    ucstring name;
    if (!envEvaluate(environment, L"Get(FileName)", &name).empty()) return ucstring();
    return name;
}

void dbNames(ucstringlist* outList) {
    if (outList == nullptr) return;
    // The list is cleared before the host is asked, so a failed lookup leaves it empty.
    outList->clear();
    fmx::ExprEnv environment;
    if (currentEnvironment(environment) != 0) return;
    envEvaluate(environment, L"DatabaseNames", outList);
}

void scriptNames(const ucstring& inDBName, ucstringlist* outList) {
    const ucstring dbName = fmpDatabaseNameWithoutExtension(inDBName);
    // An empty database name or a null list returns before the list is cleared, so the list keeps
    // whatever it held.
    if (dbName.empty() || outList == nullptr) return;
    outList->clear();
    fmx::ExprEnv environment;
    if (currentEnvironment(environment) != 0) return;
    envEvaluate(environment, scriptNamesCalc(dbName), outList);
}
