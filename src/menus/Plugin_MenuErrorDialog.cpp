// Until the message dialog of the dialog toolkit lands, a menu error meant for a dialog is written
// to the debug log instead.
#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuDisplay.h"

void showMenuErrorDialog(const ucstring& error) { MV_DEBUG(L"Message Dialog: " + error); }
