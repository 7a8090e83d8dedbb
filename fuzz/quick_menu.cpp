// Quick-text menu definitions: the input's lines as the item lines, the first byte as switches.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "menus/Plugin_Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t control = fuzzinput::control(data, size);
    const ucstringlist lines = fuzzinput::lines(data, size);
    PluginMenus menus;
    menus.setPersistentMenusFolder(fuzzinput::scratch().root);
    menus.parseQuickMenu(L"Quick", L"DB", L"Script", L"", L"", false, control & 1, L"#ffffff", L"", lines);
    menus.parseQuickMenu(L"Quick", L"", L"", L"", L"", false, control & 2, L"", L"", lines);
    return 0;
}
