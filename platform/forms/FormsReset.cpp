/*
 * Resets the scripted user, the creation faults, the text measurer and the resource images, and
 * adds that reset to the desktop's reset hooks during static initialisation.
 */
#include "forms/FormsReset.h"

#include "forms/FormsObjects.h"
#include "forms/ResourceSet.h"
#include "forms/ScriptedUser.h"
#include "forms/TextMeasurer.h"
#include "win/Desktop.h"

namespace forms {

void resetForms() {
    resetScriptedUser();
    clearCreationFaults();
    setTextMeasurer(nullptr);
    clearResourceImages();
}

namespace {

const bool joinedDesktopReset = [] {
    win::addDesktopResetHook(resetForms);
    return true;
}();

}  // namespace

}  // namespace forms
