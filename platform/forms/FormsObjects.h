// Book-keeping shared by the Forms objects: how many are alive (for tests that check that a show
// releases everything it made) and creation failures a test asks for, thrown from a constructor as
// the platform would throw them.
#pragma once

#include <string>

#include "win/WinTypes.h"

namespace forms {

enum class FormsObjectKind { ContextMenuStrip, ToolStripMenuItem, ToolStripSeparator, Form, Control, ToolTip };

// Menus, entries and separators alive now.
MVDESKTOP_API long liveMenuObjectCount();
// Forms, controls and tooltip providers alive now.
MVDESKTOP_API long liveDialogObjectCount();

// The nth object of that kind created from now on (1 is the next) throws an Exception carrying the
// message; with `fromThenOn` every later one throws too.
MVDESKTOP_API void failCreation(FormsObjectKind kind, int nth, const std::wstring& message, bool fromThenOn = false);
MVDESKTOP_API void clearCreationFaults();

namespace detail {
// Called by each constructor: counts the object and throws when a failure is due.
void noteCreation(FormsObjectKind kind);
void noteDestruction();
void noteDialogDestruction();
}  // namespace detail

}  // namespace forms
