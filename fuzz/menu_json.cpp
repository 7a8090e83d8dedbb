// JSON menu definitions through the store, then every menu written back as JSON and XML.
#include "FuzzInput.h"
#include "menus/Plugin_Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PluginMenus menus;
    ucstringlist messages;
    menus.parseJSONText(fuzzinput::lines(data, size), &messages);
    ucstringlist names;
    menus.getMenuList(&names);
    for (const ucstring& name : names) {
        const PluginMenuIterator menu = menus.findMenu(name);
        ucstringlist json;
        ucstringlist xml;
        menus.generateJSON(menu, &json, false, L"", false);
        menus.generateXML(menu, &xml, L"", false);
    }
    return 0;
}
