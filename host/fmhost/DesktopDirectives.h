// The desktop directives of fmhost scripts: @user (the scripted user's next action in front of a
// menu, and the keys, cursor and clicks of the input state) and @show (the last menu shown, as an
// indented text tree). Also how a menu finds its user: a queued action; else, when lines are typed
// at a terminal, the person choosing from the menu drawn as a numbered list; else nobody, reported
// as a "! ..." line.
#pragma once

#include "Directives.h"

namespace fmhost {

class Interpreter;

void addDesktopDirectives(DirectiveTable& table, Interpreter& interpreter);

}  // namespace fmhost
