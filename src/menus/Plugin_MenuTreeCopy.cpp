#include "menus/Plugin_MenuTreeCopy.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The node's own fields, without what a show wrote on it.
PluginMenuItem ownFields(const PluginMenuItem& node) {
    PluginMenuItem copy(node);
    copy.clearShowFields();
    copy.setWinMenu(nullptr);
    copy.setWinMenuItem(nullptr);
    copy.setInserted(false);
    copy.setBeingInserted(false);
    return copy;
}

// Copies the menu to `tree` before `place` (the tree's end appends it), children and all, in order.
// Walked with a stack of its own, as the display walks the menus.
void copyMenu(PluginMenuIterator menu, PluginMenuTree& tree, PluginMenuIterator place) {
    const PluginMenuIterator copied = tree.insert(place, ownFields(*menu));
    std::vector<std::pair<PluginMenuIterator, PluginMenuIterator>> pending{{menu, copied}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (auto child = source.begin(); child != source.end(); ++child) {
            const PluginMenuIterator made = tree.append_child(target, ownFields(*child));
            if (child.number_of_children() > 0) pending.emplace_back(PluginMenuIterator(child.node), made);
        }
    }
}

template <class Visit>
void forEachMenu(const PluginMenuTree& tree, Visit&& visit) {
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        visit(PluginMenuIterator(menu.node));
}

}  // namespace

void appendMenuCopy(PluginMenuTree& tree, PluginMenuIterator menu) { copyMenu(menu, tree, tree.end()); }

PluginMenuTreeCopy::PluginMenuTreeCopy(const PluginMenus& store) {
    forEachMenu(store.menuItems(), [&](PluginMenuIterator menu) { copyMenu(menu, copies_, copies_.end()); });
}

PluginMenuTreeCopy::PluginMenuTreeCopy(PluginMenuIterator menu) : original_(menu.node) {
    copyMenu(menu, copies_, copies_.end());
}

void PluginMenuTreeCopy::restore(PluginMenus& store) const {
    PluginMenuTree& tree = store.mutableMenuItems();
    if (original_ == nullptr) {
        tree.clear();
        forEachMenu(copies_, [&](PluginMenuIterator menu) { copyMenu(menu, tree, tree.end()); });
        return;
    }
    PluginMenuIterator place = tree.begin();
    forEachMenu(tree, [&](PluginMenuIterator menu) {
        if (menu.node == original_) place = menu;
    });
    const bool found = place.node == original_;
    forEachMenu(copies_, [&](PluginMenuIterator menu) { copyMenu(menu, tree, place); });
    if (found) tree.erase(place);
}

void PluginMenuTreeCopy::restore(PluginMenus& store, const std::unordered_set<ucstring>& standing) const {
    if (standing.empty() || original_ != nullptr) {
        restore(store);
        return;
    }
    // The standing menus are set aside, each name's in the store's order, and the tree is rebuilt.
    PluginMenuTree& tree = store.mutableMenuItems();
    PluginMenuTree standingMenus;
    std::unordered_map<ucstring, std::vector<PluginMenuIterator>> standingByName;
    forEachMenu(tree, [&](PluginMenuIterator menu) {
        if (standing.count(menu->userName()) == 0) return;
        copyMenu(menu, standingMenus, standingMenus.end());
    });
    forEachMenu(standingMenus, [&](PluginMenuIterator menu) { standingByName[menu->userName()].push_back(menu); });
    std::unordered_set<ucstring> copiedNames;
    forEachMenu(copies_, [&](PluginMenuIterator menu) { copiedNames.insert(menu->userName()); });

    tree.clear();
    forEachMenu(standingMenus, [&](PluginMenuIterator menu) {
        if (copiedNames.count(menu->userName()) == 0) copyMenu(menu, tree, tree.end());
    });
    forEachMenu(copies_, [&](PluginMenuIterator menu) {
        if (standing.count(menu->userName()) == 0) {
            copyMenu(menu, tree, tree.end());
            return;
        }
        const auto name = standingByName.find(menu->userName());
        if (name == standingByName.end()) return;  // gone, or already placed
        for (const PluginMenuIterator& kept : name->second) copyMenu(kept, tree, tree.end());
        standingByName.erase(name);
    });
}
