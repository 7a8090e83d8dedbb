// Registration of the file and folder functions and script steps. Two masks choose the rows: bit k
// selects row k of the function table or of the step table. Both are zero when the module loads, so
// nothing is registered until the core chooses.
#pragma once

#include <cstdint>
#include <span>

#include "core/Plugin_RegistrationRows.h"

void fileChooseFunctions(uint32_t mask);
void fileChooseScriptSteps(uint32_t mask);
// 0, or the host's error for the first selected row it refused; the rows after it stay unregistered.
// The functions' flags are 1, with 0xFF00 when `fileFuncsVisible` (shown in the calculation dialogs).
int16_t fileRegisterFunctions(bool addHelp, bool fileFuncsVisible);
int16_t fileRegisterScriptSteps();
// Every function id and every step id, whatever the masks say; results are ignored.
void fileUnregisterFunctions();
void fileUnregisterScriptSteps();

// The tables in registration order (flags without the visibility bits).
std::span<const PluginFunctionRow> fileFunctionRows();
std::span<const PluginScriptStepRow> fileScriptStepRows();
