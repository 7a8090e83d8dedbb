// The host's error codes as the texts users read: the host's own description followed by the code.
#pragma once

#include <cstdint>
#include <span>

#include "text/StringFunctions.h"

// One row of the host's published error table.
struct FMErrorDescription {
    int32_t code;
    const char* text;
};

// Every row, in ascending code order.
std::span<const FMErrorDescription> fmErrorDescriptions();

// The description (or "Unknown Error"), " (", the code in signed decimal and ")". Callers widen the
// host's int16 codes with their sign.
ucstring ucstringFromFMError(int32_t fmError);
