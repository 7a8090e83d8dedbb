// The host directives of fmhost scripts.
#include <algorithm>

#include "CalcLine.h"
#include "Directives.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostUtf.h"
#include "Interpreter.h"
#include "Output.h"
#include "Words.h"

namespace fmhost {

namespace {

// Buffer size @string uses when it names only an id.
constexpr uint32_t kDefaultStringBuffer = 1024;
// Largest buffer @string accepts: 1 << 20, that is 1048576.
constexpr uint32_t kLargestStringBuffer = 1u << 20;

// Every directive here reads and changes this one shared HostModel, so a database, variable or
// session set by one line is what later lines see.
host::HostModel& model() { return host::HostModel::instance(); }

// @set $name = CALC
void setVariable(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    // The name is the trimmed text before the first '='. It needs a leading '$', at least one more
    // character and no blank or tab inside. For example, "$total = 1 + 2" stores the value of "1 +
    // 2" under "$total".
    const size_t equals = arguments.find('=');
    const std::string name = trim(arguments.substr(0, equals));
    if (equals == std::string::npos || name.size() < 2 || name[0] != '$' ||
        name.find_first_of(" \t") != std::string::npos) {
        in.report(line, "@set needs $name = calculation");
        return;
    }
    const auto outcome = evaluateCalculation(in, line, trim(arguments.substr(equals + 1)));
    // An empty outcome stops here without storing anything.
    if (!outcome) return;
    // A plug-in error is printed as "! error N" rather than passed to report, so it does not mark
    // the run as failed, and the variable keeps its old value.
    if (outcome->pluginError != 0) {
        printLines(in.out(), "! error " + std::to_string(outcome->pluginError));
        return;
    }
    model().setVariable(name, outcome->value);
}

// @step NAME ; ARG ; ARG
void performStep(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    // The first part names the step. Each later part is evaluated in order, and the first one that
    // fails or gives a plug-in error stops everything before the callback runs.
    const std::vector<std::string> parts = splitAtSemicolons(arguments);
    const auto step = model().findStep(parts[0]);
    if (parts[0].empty() || !step) {
        in.report(line, parts[0].empty() ? "@step needs a step name" : "no script step named \"" + parts[0] + "\"");
        return;
    }
    fmx::DataVect parameters;
    for (size_t i = 1; i < parts.size(); ++i) {
        const auto outcome = evaluateCalculation(in, line, parts[i]);
        if (!outcome) return;
        if (outcome->pluginError != 0) {
            printLines(in.out(), "! error " + std::to_string(outcome->pluginError));
            return;
        }
        parameters.PushBack(outcome->value);
    }
    fmx::ExprEnv environment;
    // The callback gets an environment filled by the host, an empty result and the evaluated
    // parameters, in the order they were written.
    host::fillEnvironment(environment);
    fmx::Data result;
    fmx::errcode answer = 0;
    try {
        answer = step->callback(step->id, environment, parameters, result);
    } catch (...) {
        in.report(line, "script step \"" + step->name + "\" threw an exception");
        return;
    }
    // The result's text comes before the error code, so a step that fails with a result shows both
    // lines.
    const std::string shown = shownText(result);
    if (!shown.empty()) printLines(in.out(), shown);
    if (answer != 0) printLines(in.out(), "! error " + std::to_string(answer));
}

// @database NAME SCRIPT...
void openDatabase(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    // An empty optional from splitWords means an unclosed quotation mark. Otherwise the first word
    // is the database and any further words are passed along as script names.
    if (!words || words->empty()) {
        in.report(line, words ? "@database needs a name" : "a quotation mark is not closed");
        return;
    }
    std::string error;
    if (!model().openDatabase(words->front(), std::vector<std::string>(words->begin() + 1, words->end()), &error)) {
        in.report(line, error);
    }
}

// @front NAME
void bringToFront(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    if (!words || words->size() != 1) {
        in.report(line, "@front needs one database name");
    } else if (!model().setFront(words->front())) {
        in.report(line, "no database named \"" + words->front() + "\" is open");
    }
}

// @script DATABASE NAME, then the body's lines, then @end
// A malformed @script line takes no body, so the lines after it run as they stand.
void defineScript(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource& source) {
    // Exactly two words are needed, for example "@script Sales Print".
    const auto words = splitWords(arguments);
    if (!words || words->size() != 2) {
        in.report(line, "@script needs a database name and a script name");
        return;
    }
    std::vector<ScriptLine> body;
    ScriptLine next;
    bool ended = false;
    // Lines are taken from the same source the caller reads. The body's lines are therefore
    // consumed here and never run as they are read, and the loop stops at the first line that
    // trims to "@end".
    while (!ended && source.next(next)) {
        ended = trim(next.text) == "@end";
        if (!ended) body.push_back(next);
    }
    // When the source runs out first, the collected body is dropped. A body is stored only after
    // the model has accepted the database.
    if (!ended) {
        in.report(line, "@script has no @end");
    } else if (!model().addScript((*words)[0], (*words)[1])) {
        in.report(line, "no database named \"" + (*words)[0] + "\" is open");
    } else {
        in.setBody((*words)[0], (*words)[1], std::move(body));
    }
}

// @end outside a script definition
void strayEnd(Interpreter& in, const ScriptLine& line, const std::string&, LineSource&) {
    // Reached only through runLine, because an @end that closes a body is consumed by
    // defineScript.
    in.report(line, "@end without @script");
}

// @idle [LEVEL]
void idle(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    // No argument means level 0; otherwise the level must be a whole number from 0 to 255.
    const auto level = arguments.empty() ? std::optional<long long>(0) : parseWhole(arguments, 0, 255);
    if (!level) {
        in.report(line, "@idle takes a level from 0 to 255");
        return;
    }
    // The current session goes to the driver with the idle call. Scripts the plug-in started
    // during that idle are then taken from the model.
    in.driver().idle(static_cast<uint8_t>(*level), model().currentSession());
    for (const auto& started : model().takeStartedScripts()) {
        // Starts that answered non-zero are skipped. Each other one prints "started
        // DATABASE::SCRIPT" (with its parameter in parentheses when it has one) and runs its
        // stored body, which does nothing if none was defined.
        if (started.answer != 0) continue;
        std::string shown = "started " + started.database + "::" + started.script;
        if (started.hasParameter) shown += " (" + shownText(host::unitsFromUtf8(started.parameter)) + ")";
        printLines(in.out(), shown);
        in.runBody(line, started.database, started.script);
    }
}

// @session N
void setSession(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto session = parseUnsigned(arguments);
    if (!session) {
        in.report(line, "@session needs a session number");
        return;
    }
    // Only records the number in the model; later calls such as @idle pass it on.
    model().setCurrentSession(*session);
}

// @end-session N
void endSession(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto session = parseUnsigned(arguments);
    if (!session) {
        in.report(line, "@end-session needs a session number");
        return;
    }
    // Unlike @session, this goes straight to the driver and leaves the model's current session as
    // it is.
    in.driver().sessionShutdown(*session);
}

void preferences(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    // Stray arguments are reported, and the action still runs. @startup and @shutdown behave the
    // same way.
    if (!arguments.empty()) in.report(line, "@prefs takes nothing");
    in.driver().preferences();
}

void startup(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    if (!arguments.empty()) in.report(line, "@startup takes nothing");
    // true makes the start-up answer print even when it is the usual one.
    in.startup(true);
}

void shutdown(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    if (!arguments.empty()) in.report(line, "@shutdown takes nothing");
    in.shutdown();
}

// @string ID [SIZE]
void getString(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    // With no words, or an unclosed quote, the id is empty and the report follows. For example,
    // "@string 3" uses the default 1024, "@string 3 64" uses 64, and three words are rejected even
    // though the size was not parsed.
    const auto id = words && !words->empty() ? parseWhole((*words)[0], 0, 255) : std::nullopt;
    const auto size = words && words->size() == 2 ? parseWhole((*words)[1], 1, kLargestStringBuffer)
                                                  : std::optional<long long>(kDefaultStringBuffer);
    if (!id || !size || words->size() > 2) {
        in.report(line, "@string takes an id from 0 to 255 and a buffer size from 1 to " +
                            std::to_string(kLargestStringBuffer));
        return;
    }
    const auto written = in.driver().getString(static_cast<uint8_t>(*id), in.options().apiVersion,
                                               static_cast<uint32_t>(*size));
    // Nothing is printed when the driver gives no text.
    if (written) printLines(in.out(), shownText(*written));
}

// @registered
void listRegistered(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    if (!arguments.empty()) in.report(line, "@registered takes nothing");
    // This works on a copy of the registrations. stable_partition puts the functions first and
    // keeps each group in its original order.
    auto entries = model().registrations();
    std::stable_partition(entries.begin(), entries.end(),
                          [](const auto& e) { return e.kind == host::RegistrationKind::Function; });
    for (const auto& entry : entries) {
        const bool function = entry.kind == host::RegistrationKind::Function;
        std::string shown = (function ? "function " : "step ") + std::to_string(entry.id) + ": ";
        // A function shows only its prototype, for example "function 3: PROTOTYPE". A step shows
        // its name and then its prototype if it has one, for example "step 2: NAME PROTOTYPE".
        shown += function ? entry.prototype : entry.name + (entry.prototype.empty() ? "" : " " + entry.prototype);
        printLines(in.out(), shownText(host::unitsFromUtf8(shown)));
    }
}

}  // namespace

// Names go in without the '@'. DirectiveTable::add assigns, so a later area that adds the same
// name replaces the handler set here.
void addHostDirectives(DirectiveTable& table) {
    table.add("set", setVariable);
    table.add("step", performStep);
    table.add("database", openDatabase);
    table.add("front", bringToFront);
    table.add("script", defineScript);
    table.add("end", strayEnd);
    table.add("idle", idle);
    table.add("session", setSession);
    table.add("end-session", endSession);
    table.add("prefs", preferences);
    table.add("startup", startup);
    table.add("shutdown", shutdown);
    table.add("string", getString);
    table.add("registered", listRegistered);
}

}  // namespace fmhost
