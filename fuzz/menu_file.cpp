// Menu files: the input written to a file in the scratch folder and read as a menu file.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "menus/Plugin_Menus.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fuzzinput::Scratch& scratch = fuzzinput::scratch();
    {
        std::ofstream out(scratch.linuxFolder + "/menus.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QorFileRef file;
    file.parsePath(L"C:\\menus.txt");
    PluginMenus menus;
    menus.setPersistentMenusFolder(scratch.root);
    ucstringlist messages;
    menus.parseFileMenu(file, &messages);
    return 0;
}
