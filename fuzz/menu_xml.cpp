// XML menu definitions through the store, then every menu written back as XML and JSON.
#include "FuzzInput.h"
#include "menus/Plugin_Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PluginMenus menus;
    ucstringlist messages;
    menus.parseXMLText(fuzzinput::lines(data, size), &messages);
    ucstringlist names;
    menus.getMenuList(&names);
    for (const ucstring& name : names) {
        const PluginMenuIterator menu = menus.findMenu(name);
        ucstringlist xml;
        ucstringlist json;
        menus.generateXML(menu, &xml, L"", false);
        menus.generateJSON(menu, &json, false, L"", false);
    }
    return 0;
}
