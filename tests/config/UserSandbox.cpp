// Every test of this program runs in a home of its own.
#include "support/UserSandbox.h"
