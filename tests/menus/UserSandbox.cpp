// Every menu test runs in a home of its own: the dialogs save preferences and switch the debug log.
#include "support/UserSandbox.h"
