// Opens an address in the user's default browser through the platform shell.
#pragma once

#include "text/StringFunctions.h"

// Asks the shell to "open" the address, owned by the desktop window; answers true whatever the
// shell answers.
bool sendURLToBrowser(const ucstring& urlString);
