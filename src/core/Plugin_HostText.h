// Host text into wide text and lines, and lines back into host text.
#pragma once

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"

// The whole host text, a zero unit in it included; the empty text when it is empty.
ucstring ucstringFromFMXText(const fmx::Text& input);
// Empties the list, then adds one item per piece between CRs (each whole); a text that
// ends with CR, and the empty text, add a final empty item. Nothing happens without a list.
void ucstringlistFromFMXText(const fmx::Text& input, ucstringlist* outResult);
// The lines joined by CR, assigned only when the joined text is not empty.
void ucstringlistToFMXText(const ucstringlist& input, fmx::Text& outResult);
