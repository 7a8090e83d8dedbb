// Menu errors shown in a message dialog. A dialog runs a modal loop, so it never opens while the
// menu code holds the plug-in configuration lock: inside a MenuErrorDialogsDeferred scope the errors
// wait, and open one after the other when the scope lets them go (after the lock was released).
#include <vector>

#include "dialogs/DW_MessageDialog.h"
#include "menus/Plugin_MenuDisplay.h"

namespace {

thread_local int deferringScopes = 0;
thread_local std::vector<ucstring> deferredErrors;

}  // namespace

void showMenuErrorDialog(const ucstring& error) {
    if (deferringScopes > 0) {
        deferredErrors.push_back(error);
        return;
    }
    simpleMessageDialog(error, kMenuErrorDialogWidth, OKOnly);
}

MenuErrorDialogsDeferred::MenuErrorDialogsDeferred() { ++deferringScopes; }

void MenuErrorDialogsDeferred::release() {
    if (released_) return;
    released_ = true;
    if (--deferringScopes > 0) return;
    std::vector<ucstring> errors;
    errors.swap(deferredErrors);
    for (const ucstring& error : errors) showMenuErrorDialog(error);
}
