// JSON menu definitions through the store, then every menu written back as JSON and XML.
#include "FuzzInput.h"
#include "FuzzMenus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PluginMenus menus;
    ucstringlist messages;
    menus.parseJSONText(fuzzinput::lines(data, size), &messages);
    fuzzinput::writeEveryMenu(menus);
    return 0;
}
