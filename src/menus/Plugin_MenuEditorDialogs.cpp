// The menu editor's dialogs. Until the dialog toolkit can show them, the add-item dialog answers
// cancelled.
#include "menus/Plugin_MenuEditor.h"

std::int32_t PluginMenus::showAddItemDialog() {
    setAddItemResult(MenuEditActionNone);
    return addItemResult();
}
