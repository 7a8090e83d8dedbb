// Shared by the benchmark programs that read the persistent-menus file: a folder of its own under
// the temporary folder, and a file of N persistent menus written in it.
#pragma once

#include "files/Qor_FileRef.h"
#include "menus/Plugin_Menus.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchpairs {

// A folder of its own under the temporary folder (C: is '/'), removed at exit.
struct BenchFolder {
    BenchFolder() {
        char pattern[] = "/tmp/mirvel-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    QorFileRef ref() const { return QorFileRef(L"C:" + std::wstring(path.begin(), path.end())); }
    std::string path;
};

// A store of n persistent menus of `items` items each, written to the folder's persistent-menus file.
inline void writePersistentFile(const BenchFolder& folder, int n, int items = 10) {
    PluginMenus menus;
    menus.setPersistentMenusFolder(folder.ref());
    ucstringlist lines{L"<MirVel>"};
    for (int m = 0; m < n; ++m) {
        lines.push_back(L"<menu name='Menu " + std::to_wstring(m) + L"' persistent='yes' defaultscript='Go'>");
        for (int i = 0; i < items; ++i)
            lines.push_back(L"  <menuitem name='Item " + std::to_wstring(i) + L"' value='" + std::to_wstring(i) + L"'/>");
        lines.push_back(L"</menu>");
    }
    lines.push_back(L"</MirVel>");
    ucstringlist messages;
    menus.parseXMLText(lines, &messages);
}

}  // namespace benchpairs
