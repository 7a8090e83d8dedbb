// Everything of the Windows API stand-in in one include.
#pragma once

#include "win/Desktop.h"
#include "win/WinChangeNotification.h"
#include "win/WinEvent.h"
#include "win/WinHandles.h"
#include "win/WinMessages.h"
#include "win/WinModules.h"
#include "win/WinMutex.h"
#include "win/WinThread.h"
#include "win/WinVersion.h"
#include "win/WinTypes.h"
