// Every file-function test runs in a home of its own.
#include "support/UserSandbox.h"
