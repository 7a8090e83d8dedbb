#include "menus/Plugin_MenuHostChanges.h"

#include "core/Qor_Debug.h"

#include <new>

PluginMenuHostChange::PluginMenuHostChange(PluginMenus& store) : store_(store), watched_(store.hostChangesWatched()) {
    if (watched_) before_ = menusByName(store_);
}

PluginMenuHostChange::~PluginMenuHostChange() {
    if (!watched_ || !store_.hostChangesWatched()) return;
    try {
        const MenusByName after = menusByName(store_);
        for (const auto& [name, lines] : after) {
            const auto was = before_.find(name);
            if (was == before_.end() || was->second != lines) store_.noteHostChangedMenu(name);
        }
        for (const auto& [name, lines] : before_)
            if (after.count(name) == 0) store_.noteHostChangedMenu(name);
    } catch (const std::bad_alloc&) {
        MV_DEBUG("Configuration dialog: no memory to tell what host code changed; Cancel gives it back.");
    }
}

PluginMenuHostChange::MenusByName PluginMenuHostChange::menusByName(const PluginMenus& store) {
    MenusByName menus;
    const PluginMenuTree& tree = store.menuItems();
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu) {
        ucstringlist& lines = menus[menu->userName()];
        store.save(PluginMenuIterator(menu.node), &lines, PluginMenuSaveFormatXML, false, false, ucstring(),
                   PluginMenuWrittenValues::Own);
    }
    return menus;
}
