// The desktop directives of fmhost scripts: @user (the scripted user's next action in front of a
// menu, and the keys, cursor and clicks of the input state) and @show (the last menu shown, as an
// indented text tree). Also how a menu finds its user: a queued action; else, when lines are typed
// at a terminal, the person choosing from the menu drawn as a numbered list; else nobody, reported
// as a "! ..." line.
#pragma once

#include "Directives.h"

#include <string>

namespace fmhost {

class Interpreter;

void addDesktopDirectives(DirectiveTable& table, Interpreter& interpreter);

// "OPERATION N [always] MESSAGE" or "clear" (@fault, --fault): the Nth call from now of a file-stream
// operation (open, read, write, seek, set-length, flush, close, rename-over) or of a file-system
// operation named as System.IO names it (File.Delete, File.Copy, ...) fails with the message; with
// "always" every later call fails too. "clear" ends every fault set so far. False, with the reason in
// `error`, for a wrong text.
bool applyFault(const std::string& arguments, std::string& error);

}  // namespace fmhost
