// Runs fmhost script lines: skips comments and blank lines, evaluates calculation lines and hands
// directives (lines starting with '@') to the directive table. A bad line is reported as
// "line N: ..." on standard output, marks the run as failed, and the run goes on.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Directives.h"
#include "HostDriver.h"
#include "Options.h"
#include "ScriptLine.h"

namespace fmhost {

class Interpreter {
public:
    Interpreter(host::HostDriver& driver, const Options& options, std::ostream& out);

    void run(LineSource& source);
    void runLine(const ScriptLine& line, LineSource& source);
    void report(const ScriptLine& line, const std::string& message);
    bool failed() const { return failed_; }

    // Start-up and shutdown as the host sends them; `always` prints the answer even when it is 57.
    void startup(bool always);
    void shutdown();
    bool running() const { return running_; }

    // Bodies of host scripts, run when the plug-in starts the script.
    void setBody(const std::string& database, const std::string& script, std::vector<ScriptLine> lines);
    void runBody(const ScriptLine& at, const std::string& database, const std::string& script);

    host::HostDriver& driver() { return driver_; }
    const Options& options() const { return options_; }
    std::ostream& out() { return out_; }

private:
    static std::string bodyKey(const std::string& database, const std::string& script);

    host::HostDriver& driver_;
    const Options& options_;
    std::ostream& out_;
    DirectiveTable directives_;
    std::map<std::string, std::vector<ScriptLine>> bodies_;
    bool failed_ = false;
    bool running_ = false;
    int bodyDepth_ = 0;
};

}  // namespace fmhost
