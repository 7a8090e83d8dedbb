// Until the dialog toolkit lands the dialog closes at once as cancelled, changing nothing.
#include "dialogs/Plugin_CfgDlg.h"

bool ConfigurationDialog::show(const std::wstring&) { return false; }
