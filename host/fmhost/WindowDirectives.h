// The host's windows, view state and clock in fmhost scripts, for the plug-in's mouse functions and
// layout geometry:
//
//   @window NAME CLASS LEFT TOP RIGHT BOTTOM [in PARENT] [client X Y] [item ID]
//       a window (titled NAME) with its class, window rectangle in screen pixels, parent window,
//       client-area origin (default: the rectangle's top-left corner) and control id
//   @scrollbar NAME MAX PAGE POS      makes the window a scroll-bar control with that range (from 0)
//   @activate NAME | none             the active window
//   @view [status N] [list N] [record N] [zoom N] [ruler N]
//       what Get ( StatusAreaState ), Get ( LayoutViewState ), Get ( RecordNumber ),
//       Get ( WindowZoomLevel ) and Get ( TextRulerVisible ) answer; values not named stay
//   @clock SECONDS | +SECONDS | real
//       freezes the desktop clock at that many seconds after 1970-01-01 00:00:00 local time, moves
//       it on by that many seconds, or goes back to the real clock (clicks are stamped by it)
//
// Names and classes with blanks are written in quotation marks.
#pragma once

#include "Directives.h"

namespace fmhost {

void addWindowDirectives(DirectiveTable& table);

}  // namespace fmhost
