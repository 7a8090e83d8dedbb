/*
 * Holds the store of plugin menus: a tree whose top-level siblings are named menus, plus an index
 * from each name to its first menu and to how many menus share that name. Adding, moving and
 * deleting top-level menus either keep the index in step or mark it stale, and lookups rebuild a
 * stale index before reading it. Deleting a top-level menu tells the host record first. One store
 * is built when the library loads, and it loads the persistent menus once.
 */
#include "menus/Plugin_Menus.h"

#include "dialogs/DW_DynamicWindow.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuWinEvents.h"

// workingItem_ starts at the end of the empty tree; clear then sets every other part of the state.
PluginMenus::PluginMenus() : workingItem_(menuItems_.end()) { clear(); }

PluginMenus::~PluginMenus() { clear(); }

void PluginMenus::clear() {
    freeAddItemDialog();
    freeEditItemDialog();
    freeEditItemOrderDialog();
    freeShowMenuDialog();
    // The dialogs are freed before the tree is cleared.
    menuItems_.clear();
    menuIndex_.clear();
    menuIndexStale_ = false;
    // The built menu, its insertions and the shown entries all refer to nodes of the tree, so they
    // are cleared along with it.
    builtMenu_ = nullptr;
    builtInsertions_.clear();
    clearShownEntries();
    winEventHandler_.reset();
    workingItem_ = menuItems_.end();
    editItemMode_ = -1;
    editResult_ = 0;
    addItemResult_ = 1;
    winEventHandler_.reset();
}

PluginMenuIterator PluginMenus::findMenu(const ucstring& name, bool* found) const {
    if (menuIndexStale_) rebuildMenuIndex();
    // Gives the first menu of the name in sibling order, or the tree's end when there is none.
    const MenuIndexEntry* entry = menuIndex_.find(name);
    if (found != nullptr) *found = entry != nullptr;
    return entry != nullptr ? PluginMenuIterator(entry->first) : menuItems_.end();
}

std::vector<PluginMenuIterator> PluginMenus::menusNamed(const ucstring& name) const {
    if (menuIndexStale_) rebuildMenuIndex();
    std::vector<PluginMenuIterator> menus;
    const MenuIndexEntry* entry = menuIndex_.find(name);
    if (entry == nullptr) return menus;
    // Starts at the first menu of the name and stops after `count` matches or at the feet; with a
    // count of 2 it stops at the second match without walking the rest.
    for (PluginMenuTree::tree_node* menu = entry->first; menu != nullptr && menu != menuItems_.feet &&
                                                         menus.size() < entry->count;
         menu = menu->next_sibling) {
        if (menu->data.userName() == name) menus.emplace_back(menu);
    }
    return menus;
}

void PluginMenus::rebuildMenuIndex() const {
    menuIndex_.clear();
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin()); menu.node != menuItems_.feet; ++menu)
        ++menuIndex_.insert(MenuIndexEntry{menu.node, 0}).count;
    menuIndexStale_ = false;
}

void PluginMenus::indexNewMenu(PluginMenuIterator menu) {
    // A stale index is rebuilt from the tree before its next use, so the rebuild picks this menu
    // up.
    if (menuIndexStale_) return;  // the rebuild takes it
    MenuIndexEntry& entry = menuIndex_.insert(MenuIndexEntry{menu.node, 0});
    ++entry.count;
    // The new menu becomes its name's first, which matches addMenu inserting at the front of the
    // top level.
    entry.first = menu.node;
}

void PluginMenus::menuMoved(PluginMenuIterator menu) {
    if (menuIndexStale_) return;
    const MenuIndexEntry* entry = menuIndex_.find(menu->userName());
    // Only a name that several menus share can have a new first menu.
    if (entry == nullptr || entry->count > 1) menuIndexStale_ = true;
}

void PluginMenus::unindexMenu(PluginMenuIterator menu) {
    if (menuIndexStale_) return;
    MenuIndexEntry* entry = menuIndex_.find(menu->userName());
    if (entry == nullptr) return;
    // The last menu of its name takes the whole entry with it.
    if (--entry->count == 0) {
        menuIndex_.erase(menu->userName());
        return;
    }
    // A menu that was not the first leaves the first unchanged.
    if (entry->first != menu.node) return;
    // The next menu of the same name becomes the first.
    for (PluginMenuTree::tree_node* next = menu.node->next_sibling; next != nullptr && next != menuItems_.feet;
         next = next->next_sibling) {
        if (next->data.userName() == menu->userName()) {
            entry->first = next;
            return;
        }
    }
    menuIndexStale_ = true;  // not found: the index was out of step; rebuild it
}

PluginMenuIterator PluginMenus::findMenuItem(PluginMenuIterator parent, const ucstring& name, bool* found) const {
    // An invalid parent gives not found and the tree's end.
    if (menuItems_.is_valid(parent)) {
        for (PluginMenuTree::sibling_iterator child = parent.begin(); child != parent.end(); ++child) {
            if (child->userName() == name) {
                if (found != nullptr) *found = true;
                return PluginMenuIterator(child.node);
            }
        }
    }
    if (found != nullptr) *found = false;
    return menuItems_.end();
}

PluginMenuIterator PluginMenus::addMenu(const ucstring& newMenuName) {
    PluginMenuItem menu;
    menu.mutableUserName() = newMenuName;
    // New menus go to the front of the top level.
    const PluginMenuIterator added = menuItems_.insert(menuItems_.begin(), std::move(menu));
    indexNewMenu(added);
    return added;
}

PluginMenuIterator PluginMenus::addMenuItem(PluginMenuIterator parent, const ucstring& newItemName) {
    PluginMenuItem item;
    item.mutableUserName() = newItemName;
    // Items are appended after their siblings; only top-level menus are indexed, so nothing here
    // touches the index.
    return menuItems_.append_child(parent, item);
}

PluginMenuIterator PluginMenus::deleteMenu(PluginMenuIterator menu) {
    // The host record and the index are told before the erase, while the node's name and next
    // siblings can still be read.
    if (isTopLevelMenu(menu)) {
        menusChanging(menu->userName());
        unindexMenu(menu);
    }
    return menuItems_.erase(menu);
}

void PluginMenus::noteSessionMenuName(const ucstring& name) {
    // Names are recorded only once the persistent file is unloaded.
    if (!persistentFileUnloaded_) return;
    sessionMenuNames_.insert(name);
    if (hostRecord_ != nullptr) hostRecord_->sessionMenuNameNoted(name);
}

void PluginMenus::setSessionMenuNames(const std::unordered_set<ucstring>& names) {
    if (persistentFileUnloaded_) sessionMenuNames_ = names;
}

void PluginMenus::menusChanging(const ucstring& name) {
    if (hostRecord_ != nullptr) hostRecord_->menusChanging(name);
}

bool PluginMenus::isTopLevelMenu(PluginMenuIterator item) const {
    if (item.node == nullptr) return false;
    const PluginMenuTree::tree_node* parent = item.node->parent;
    // A top-level node has no parent, or has the tree's head or feet sentinel as its parent.
    return parent == nullptr || parent == menuItems_.head || parent == menuItems_.feet;
}

PluginMenuIterator PluginMenus::topLevelMenu(PluginMenuIterator item) const {
    if (!menuItems_.is_valid(item)) return menuItems_.end();
    PluginMenuTree::tree_node* node = item.node;
    while (node->parent != nullptr) node = node->parent;
    return PluginMenuIterator(node);
}

void PluginMenus::getMenuList(ucstringlist* menuList) const {
    if (menuList == nullptr) return;
    menuList->clear();
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin()); menu.node != menuItems_.feet; ++menu)
        menuList->push_back(menu->userName());
}

void keepOnlySeparatorFields(PluginMenuIterator parent) {
    // Goes down through every node with children; each leaf "-" not marked as an inserted menu is
    // replaced by a fresh item that keeps only its name, group ID and modifiers.
    for (PluginMenuTree::sibling_iterator child = parent.begin(); child != parent.end(); ++child) {
        if (child.node->first_child != nullptr) {
            keepOnlySeparatorFields(PluginMenuIterator(child.node));
        } else if (child->userName() == L"-" && child->mark() != PluginMenuMarkInsertMenu) {
            PluginMenuItem separator;
            separator.mutableUserName() = L"-";
            separator.mutableGroupID() = child->groupID();
            separator.setModifiers(child->modifiers());
            *child = std::move(separator);
        }
    }
}

// The store loads the persistent menus once, when it is first reached.
PluginMenus* mutablePluginMenus() {
    static PluginMenus store;
    // A function-local static is initialized once, so the persistent menus load only on the first
    // call, even when many calls race.
    static const bool loaded = (store.loadPersistentMenus(), true);
    (void)loaded;
    return &store;
}

namespace {
// Builds the store when the library is loaded, before any host message.
[[maybe_unused]] PluginMenus* const _pluginMenus = mutablePluginMenus();
}  // namespace
