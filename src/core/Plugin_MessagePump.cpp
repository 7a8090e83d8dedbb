/*
 * Drains the calling thread's window message queue and stops at the first keyboard message, which
 * it takes out without dispatching.
 */
#include "core/Plugin_MessagePump.h"

#include "win/WinMessages.h"

void winProcessMessages() {
    win::MSG message;
    while (win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE)) {
        if (win::isKeyboardMessage(message.message)) return;
        win::TranslateMessage(&message);
        win::DispatchMessageW(&message);
    }
}
