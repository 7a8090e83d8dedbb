// Pumps the calling thread's pending window messages until none is left. A keyboard message (key
// down, key up, character, system key down or up) is taken out, dropped and ends the pumping at
// once; every other message is translated and dispatched. Wait loops and shown menus call it.
#pragma once

void winProcessMessages();
