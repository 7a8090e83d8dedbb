/*
 * Copies menus between the store's tree and a tree of its own, keeping only each node's own
 * fields. The constructor copies every top-level menu in order, and the plain restore clears the
 * store's tree and copies them all back. The other restore weaves in menus the host record kept by
 * name. Names the copy lacks are appended first, latest change first. Each name the copy holds
 * gets the record's menus in place of its first copied menu, and the later copied menus of that
 * name are dropped.
 */
#include "menus/Plugin_MenuTreeCopy.h"

#include "menus/Plugin_MenuHostChanges.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The node's own fields, without what a show wrote on it.
PluginMenuItem ownFields(const PluginMenuItem& node) {
    // The copy starts with every field, then loses what a show wrote and the platform pointers, so
    // it never points into a built menu.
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
    // The menu itself goes in at `place`; its descendants are appended under the copy.
    const PluginMenuIterator copied = tree.insert(place, ownFields(*menu));
    std::vector<std::pair<PluginMenuIterator, PluginMenuIterator>> pending{{menu, copied}};
    while (!pending.empty()) {
        // Each pending pair is a source node and its copy. A node's children are appended in their
        // order under its own copy, so the stack order never changes sibling order; leaves are
        // never pushed.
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
    // Walks only the top-level siblings, up to the tree's feet.
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        visit(PluginMenuIterator(menu.node));
}

}  // namespace

void appendMenuCopy(PluginMenuTree& tree, PluginMenuIterator menu) { copyMenu(menu, tree, tree.end()); }

PluginMenuTreeCopy::PluginMenuTreeCopy(const PluginMenus& store) {
    forEachMenu(store.menuItems(), [&](PluginMenuIterator menu) { copyMenu(menu, copies_, copies_.end()); });
}

void PluginMenuTreeCopy::restore(PluginMenus& store) const {
    PluginMenuTree& tree = store.mutableMenuItems();
    tree.clear();
    forEachMenu(copies_, [&](PluginMenuIterator menu) { copyMenu(menu, tree, tree.end()); });
}

void PluginMenuTreeCopy::restore(PluginMenus& store, const PluginMenuHostRecord& hostLeft) const {
    const auto& left = hostLeft.leftByName();
    // Nothing was left by host code, so the plain restore is used.
    if (left.empty()) {
        restore(store);
        return;
    }
    PluginMenuTree& tree = store.mutableMenuItems();
    // Menus come back only from copies_ and the record's own trees, so clearing the store first
    // loses none of them.
    tree.clear();
    auto putBack = [&](const PluginMenuHostRecord::Left& menus) {
        forEachMenu(*menus.menus, [&](PluginMenuIterator menu) { copyMenu(menu, tree, tree.end()); });
    };
    // The names new to the copy first, the latest change first.
    std::unordered_set<ucstring> copiedNames;
    forEachMenu(copies_, [&](PluginMenuIterator menu) { copiedNames.insert(menu->userName()); });
    std::vector<const PluginMenuHostRecord::Left*> newNames;
    for (const auto& [name, menus] : left)
        if (copiedNames.count(name) == 0) newNames.push_back(&menus);
    std::sort(newNames.begin(), newNames.end(),
              [](const auto* one, const auto* other) { return one->change > other->change; });
    for (const PluginMenuHostRecord::Left* menus : newNames) putBack(*menus);

    std::unordered_set<ucstring> placed;
    forEachMenu(copies_, [&](PluginMenuIterator menu) {
        const auto hostMenus = left.find(menu->userName());
        if (hostMenus == left.end()) {
            copyMenu(menu, tree, tree.end());
        } else if (placed.insert(menu->userName()).second) {
            putBack(hostMenus->second);
        }
    });
}
