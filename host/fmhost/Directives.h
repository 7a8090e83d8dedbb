// The table of fmhost's directives, by name without the '@'. Each area adds its own: the host
// directives here; the desktop directives (@user, @show) join the same table from their own file.
#pragma once

#include <map>
#include <string>

#include "ScriptLine.h"

namespace fmhost {

class Interpreter;

using DirectiveHandler = void (*)(Interpreter& interpreter, const ScriptLine& line, const std::string& arguments,
                                  LineSource& source);

class DirectiveTable {
public:
    void add(const std::string& name, DirectiveHandler handler) { handlers_[name] = handler; }
    DirectiveHandler find(const std::string& name) const {
        auto found = handlers_.find(name);
        return found == handlers_.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, DirectiveHandler> handlers_;
};

// @set, @step, @database, @front, @script ... @end, @idle, @session, @end-session, @prefs, @startup,
// @shutdown, @string, @registered.
void addHostDirectives(DirectiveTable& table);

}  // namespace fmhost
