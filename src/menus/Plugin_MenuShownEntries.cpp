// The entries of the show running now, each with the node behind it and the place it was built in.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/ContextMenuStrip.h"
#include "menus/Plugin_Menus.h"

namespace {

// Orders by entry pointer through std::less, which gives a total order even for pointers to
// unrelated objects; both the sort and the lower_bound lookup use this one rule, so they agree.
bool entryBefore(const PluginMenus::ShownEntry& shown, const forms::ToolStripItem* entry) {
    return std::less<const forms::ToolStripItem*>()(shown.entry, entry);
}

}  // namespace

// All three lists go together: entries refer to places and values by index, so keeping one list
// while clearing another would leave indices past its end.
void PluginMenus::clearShownEntries() {
    shownEntries_.clear();
    shownPlaces_.clear();
    shownValues_.clear();
}

void PluginMenus::recordShownEntry(PluginMenuIterator node, std::int32_t place) {
    // values starts at -1, meaning the entry has no values; only an entry given a place of 0 or
    // more gets a slot in shownValues_.
    ShownEntry shown{node->winMenuItem(), node.node, place, -1};
    if (place >= 0) {
        // With two value slots already recorded, this entry's values becomes 2, the index of the
        // slot pushed next.
        shown.values = static_cast<std::int32_t>(shownValues_.size());
        shownValues_.push_back({node->userValue(), node->database(), node->script()});
    }
    shownEntries_.push_back(shown);
}

std::int32_t PluginMenus::recordShownPlace(PluginMenuIterator reference, std::int32_t outer) {
    shownPlaces_.push_back({reference.node, outer});
    // Returns the new place's index; later places pass it as `outer` and entries pass it as
    // `place`.
    return static_cast<std::int32_t>(shownPlaces_.size() - 1);
}

const PluginMenus::ShownEntry* PluginMenus::shownEntry(const forms::ToolStripItem* entry) const {
    if (entry == nullptr) return nullptr;
    // A binary search, so it is valid only after sortShownEntries has run since the last
    // recordShownEntry.
    const auto found = std::lower_bound(shownEntries_.begin(), shownEntries_.end(), entry, entryBefore);
    return found != shownEntries_.end() && found->entry == entry ? &*found : nullptr;
}

PluginMenuTree::tree_node* PluginMenus::openEntryNode(const forms::ToolStripItem* entry) const {
    // While edit entries exist they answer instead of the shown entries, and an entry they do not
    // hold gives null.
    if (editEntries_ != nullptr) {
        const PluginMenuEditEntries::Entry* edited = editEntries_->find(entry);
        return edited != nullptr ? edited->node.node : nullptr;
    }
    const ShownEntry* shown = shownEntry(entry);
    return shown != nullptr ? shown->node : nullptr;
}

const PluginMenus::ShownValues* PluginMenus::shownValues(const ShownEntry& shown) const {
    return shown.values >= 0 ? &shownValues_[static_cast<std::size_t>(shown.values)] : nullptr;
}

void PluginMenus::appendNodePlace(ucstring& out, const PluginMenuTree::tree_node* node) const {
    std::vector<const PluginMenuTree::tree_node*> line;
    // Collects the node and its ancestors up to the top, then writes them from the top down.
    for (; node != nullptr; node = node->parent) line.push_back(node);
    for (auto at = line.rbegin(); at != line.rend(); ++at) {
        const ucstring& name = (*at)->data.userName();
        std::size_t earlier = 0;
        // Counts earlier siblings with the same name, stopping at the tree's head; the third
        // "Open" among its siblings is written as "Open#2".
        for (const auto* sibling = (*at)->prev_sibling; sibling != nullptr && sibling != menuItems_.head;
             sibling = sibling->prev_sibling)
            earlier += sibling->data.userName() == name;
        if (at != line.rbegin()) out += L'/';
        appendEncodedSlash(out, name);
        out += L'#';
        out += std::to_wstring(earlier);
    }
}

ucstring PluginMenus::shownEntryPlace(const ShownEntry& shown) const {
    std::vector<const PluginMenuTree::tree_node*> nodes{shown.node};
    // Follows the outer chain of places until -1; reversed, the outermost reference comes first
    // and the entry's own node last, joined with ">".
    for (std::int32_t place = shown.place; place >= 0; place = shownPlaces_[static_cast<std::size_t>(place)].outer)
        nodes.push_back(shownPlaces_[static_cast<std::size_t>(place)].reference);
    ucstring text;
    for (auto at = nodes.rbegin(); at != nodes.rend(); ++at) {
        if (at != nodes.rbegin()) text += L'>';
        appendNodePlace(text, *at);
    }
    return text;
}

void PluginMenus::sortShownEntries() {
    // Must run after the last recordShownEntry and before any shownEntry lookup.
    std::sort(shownEntries_.begin(), shownEntries_.end(),
              [](const ShownEntry& a, const ShownEntry& b) { return entryBefore(a, b.entry); });
}
