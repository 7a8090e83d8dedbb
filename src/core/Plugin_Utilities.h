// The host bridge in one include: parameter conversion, host-version tests, evaluation, host text
// and lists, the newer host functions, the message pump and the browser.
#pragma once

#include "core/Plugin_Browser.h"
#include "core/Plugin_Evaluate.h"
#include "core/Plugin_Extensions.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_MessagePump.h"
#include "core/Plugin_Parameter.h"
