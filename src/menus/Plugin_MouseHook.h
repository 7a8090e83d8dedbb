// The mouse hook on the host's thread.
#pragma once

void installMouseHandler();
void removeMouseHandler();
bool mouseHandlerInstalled();
