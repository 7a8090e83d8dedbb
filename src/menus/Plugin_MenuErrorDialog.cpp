#include "dialogs/DW_MessageDialog.h"
#include "menus/Plugin_MenuDisplay.h"

void showMenuErrorDialog(const ucstring& error) { simpleMessageDialog(error, kMenuErrorDialogWidth, OKOnly); }
