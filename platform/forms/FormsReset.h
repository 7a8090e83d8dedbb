// Puts the Forms part of the desktop back as a fresh process has it: no queued user actions,
// misses, prompts or record of what was shown, no creation failures, the fixed text metrics, no
// resource images.
// win::resetDesktop() runs it too.
#pragma once

#include "win/WinTypes.h"

namespace forms {

MVDESKTOP_API void resetForms();

}  // namespace forms
