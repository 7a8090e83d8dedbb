// Install state of the mouse hook; the hook procedure joins with the desktop's hook chain.
#include "menus/Plugin_MouseHook.h"

#include <atomic>

namespace {
std::atomic<bool> gInstalled{false};
}

void installMouseHandler() { gInstalled = true; }
void removeMouseHandler() { gInstalled = false; }
bool mouseHandlerInstalled() { return gInstalled.load(); }
