// Writes every menu of a store back as XML and as JSON, so the writers see what the readers built.
#pragma once

#include "menus/Plugin_Menus.h"

namespace fuzzinput {

inline void writeEveryMenu(const PluginMenus& menus) {
    ucstringlist names;
    menus.getMenuList(&names);
    for (const ucstring& name : names) {
        const PluginMenuIterator menu = menus.findMenu(name);
        ucstringlist xml;
        ucstringlist json;
        menus.generateXML(menu, &xml, L"", false);
        menus.generateJSON(menu, &json, false, L"", false);
    }
}

}  // namespace fuzzinput
