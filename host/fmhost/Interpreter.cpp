/*
 * Builds one directive table from the host, desktop, window, container and log areas, then runs
 * lines from a LineSource one at a time. Each handler receives that same source, so a directive
 * such as @script can consume the lines after it. Host script bodies are stored under a
 * case-insensitive database::script key and replayed through run, with a depth limit. While a body
 * runs, HostModel's running database is switched to its database and restored afterwards.
 */
#include "Interpreter.h"

#include <algorithm>
#include <exception>

#include "CalcLine.h"
#include "ContainerDirectives.h"
#include "LogDirectives.h"
#include "DesktopDirectives.h"
#include "HostModel.h"
#include "HostUtf.h"
#include "WindowDirectives.h"
#include "Words.h"

namespace fmhost {

namespace {

// Nesting limit for runBody: a body whose @idle starts another script counts one more level, and
// the call at level 16 is refused.
constexpr int kMaxBodyDepth = 16;

// Lowers only the ASCII letters A to Z; every other byte is kept, so UTF-8 text passes through
// unchanged.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

Interpreter::Interpreter(host::HostDriver& driver, const Options& options, std::ostream& out)
    : driver_(driver), options_(options), out_(out) {
    addHostDirectives(directives_);
    addDesktopDirectives(directives_, *this);
    addWindowDirectives(directives_);
    addContainerDirectives(directives_);
    addLogDirectives(directives_);
}

void Interpreter::run(LineSource& source) {
    ScriptLine line;
    while (source.next(line)) runLine(line, source);
}

void Interpreter::runLine(const ScriptLine& raw, LineSource& source) {
    ScriptLine line{trim(raw.text), raw.number};
    // The text is trimmed first, so an indented "#" comment or a line of blanks is skipped as
    // well.
    if (line.text.empty() || line.text[0] == '#') return;
    try {
        if (line.text[0] != '@') {
            runCalculationLine(*this, line);
        } else {
            const size_t blank = line.text.find_first_of(" \t");
            // The name runs from after the '@' to the first blank or tab. For example, "@step Beep
            // ; 1" gives the name "step" and the arguments "Beep ; 1".
            const std::string name = line.text.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
            const std::string arguments = blank == std::string::npos ? "" : trim(line.text.substr(blank));
            if (DirectiveHandler handler = directives_.find(name)) {
                handler(*this, line, arguments, source);
            } else {
                report(line, "unknown directive @" + name);
            }
        }
    } catch (const std::exception& e) {
        report(line, std::string("failed: ") + e.what());
    }
    // Each line's output reaches the stream before the next line runs.
    out_.flush();
}

void Interpreter::report(const ScriptLine& line, const std::string& message) {
    failed_ = true;
    out_ << "line " << line.number << ": " << message << '\n';
}

void Interpreter::startup(bool always) {
    const int64_t answer = driver_.startup(options_.apiVersion, options_.appKind,
                                           host::unitsFromUtf8(host::HostModel::instance().versionText()));
    running_ = true;
    // Start-up always marks the host as running, whatever it answered.
    if (always || answer != 57) out_ << "start-up answered " << answer << '\n';
}

void Interpreter::shutdown() {
    driver_.shutdown();
    running_ = false;
}

std::string Interpreter::bodyKey(const std::string& database, const std::string& script) {
    // For example, "Sales" and "Print" give the key "sales::print", which @script and a started
    // script both map to regardless of case.
    return lower(host::withoutDatabaseExtension(database)) + "::" + lower(script);
}

void Interpreter::setBody(const std::string& database, const std::string& script, std::vector<ScriptLine> lines) {
    bodies_[bodyKey(database, script)] = std::move(lines);
}

void Interpreter::runBody(const ScriptLine& at, const std::string& database, const std::string& script) {
    auto found = bodies_.find(bodyKey(database, script));
    if (found == bodies_.end()) return;
    if (bodyDepth_ >= kMaxBodyDepth) {
        report(at, "host scripts start each other too deeply; " + database + "::" + script + " not run");
        return;
    }
    host::HostModel& model = host::HostModel::instance();
    const std::string outer = model.runningDatabase();
    const auto db = model.database(database);
    // The model's name for an open database is preferred, so the running database is spelled as
    // the model has it; an unknown database uses the given text.
    model.setRunningDatabase(db ? db->name : database);
    ++bodyDepth_;
    // This copy keeps the lines alive if the body replaces its own entry in bodies_ while it runs.
    const std::vector<ScriptLine> body = found->second;  // a body may redefine itself while it runs
    VectorLineSource source(body);
    run(source);
    --bodyDepth_;
    model.setRunningDatabase(outer);
}

}  // namespace fmhost
