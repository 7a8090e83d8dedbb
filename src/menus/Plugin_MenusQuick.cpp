// Quick-text menus: one item per line, "A>B>Item;value" putting Item with its value into submenu B
// of submenu A, with prefix characters (tags) that set the node's flags.
#include "menus/Plugin_Menus.h"

#include "text/StrCat.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool isBlank(wchar_t c) { return charIsSpace(c); }

// The text between first and last without white space at either end.
ucstring trimmedRange(const ucstring& text, std::size_t first, std::size_t last) {
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Reads the tags at the start of `name` into the node's flags and removes them. The modifier and
// style tags add bits; a mark tag sets the mark (the last one counts); "=" ends the tags.
void readQuickTags(ucstring& name, PluginMenuItem& node) {
    std::size_t at = 0;
    std::int16_t modifiers = node.modifiers();
    std::int16_t style = node.style();
    std::int16_t mark = node.mark();
    bool more = true;
    while (more && at < name.size()) {
        switch (name[at]) {
            case L'!': node.setEnabled(false); break;
            case L'$': modifiers |= PluginMenuModifierShift; break;
            case L'^': modifiers |= PluginMenuModifierCtrl; break;
            case L'~': modifiers |= PluginMenuModifierOpt; break;
            case L'@': modifiers |= PluginMenuModifierCmd; break;
            case L'#': style |= PluginMenuStyleBold; break;
            case L'%': style |= PluginMenuStyleItalic; break;
            case L'_': style |= PluginMenuStyleUnderline; break;
            case L'`':
            case L'\u221A': mark = PluginMenuMarkCheck; break;
            case L'*':
            case L'\u2022': mark = PluginMenuMarkBullet; break;
            case L'+':
            case L'\u25CA': mark = PluginMenuMarkDiamond; break;
            case L'=':
                ++at;
                more = false;
                continue;
            default: more = false; continue;
        }
        ++at;
    }
    node.setModifiers(modifiers);
    node.setStyle(style);
    node.setMark(mark);
    if (at > 0) name.erase(0, at);
}

// Finds the first child of a node by name. A parent that is searched gets an index of its
// children's names, kept up to date as children are appended, so that many submenus stay cheap.
class QuickChildIndex {
public:
    explicit QuickChildIndex(PluginMenuTree& tree) : tree_(tree) {}

    PluginMenuIterator find(PluginMenuIterator parent, const ucstring& name, bool* found) {
        auto [entry, created] = indexes_.try_emplace(parent.node);
        if (created) {
            for (PluginMenuTree::sibling_iterator child = parent.begin(); child != parent.end(); ++child)
                entry->second.try_emplace(child->userName(), child.node);
        }
        const auto hit = entry->second.find(name);
        *found = hit != entry->second.end();
        return *found ? PluginMenuIterator(hit->second) : tree_.end();
    }

    PluginMenuIterator append(PluginMenuIterator parent, PluginMenuItem&& node) {
        PluginMenuIterator child = tree_.append_child(parent, std::move(node));
        if (!indexes_.empty()) {
            const auto entry = indexes_.find(parent.node);
            if (entry != indexes_.end()) entry->second.try_emplace(child->userName(), child.node);
        }
        return child;
    }

private:
    PluginMenuTree& tree_;
    std::unordered_map<PluginMenuTree::tree_node*, std::unordered_map<ucstring, PluginMenuTree::tree_node*>> indexes_;
};

// A line may open at most as many submenus as a menu may hold: deeper trees are refused before the
// store changes.
bool nestsTooDeep(const ucstring& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), L'>')) > PluginMenuMaxSubmenuDepth;
}

}  // namespace

ucstring PluginMenus::parseQuickMenu(const ucstring& newMenuName, const ucstring& newDatabase,
                                     const ucstring& newScript, const ucstring& newFailDatabase,
                                     const ucstring& newFailScript, bool newPersistent, bool ignoreMeta,
                                     const ucstring& newBGColor, const ucstring& newFGColor,
                                     const ucstringlist& newMenuItems) {
    ucstring error;
    if (newMenuItems.empty()) error = L"No menu items specified.";
    for (std::size_t index = 0; error.empty() && index < newMenuItems.size(); ++index) {
        if (nestsTooDeep(newMenuItems[index]))
            error = L"Menu item line " + ucstringFromString(stringFromInteger(static_cast<std::int64_t>(index) + 1)) +
                    L" opens more submenus than a menu may hold.";
    }
    if (!error.empty()) {
        if (newPersistent) savePersistentMenus();
        return error;
    }

    menusChanging(newMenuName);
    bool exists = false;
    PluginMenuIterator previous = findMenu(newMenuName, &exists);
    if (exists) {
        if (ucstring refusal = shownMenuRefusal(previous, L"replaced"); !refusal.empty()) return refusal;
        deleteMenu(previous);
    }

    PluginMenuItem top;
    top.mutableUserName() = newMenuName;
    top.mutableDatabase() = newDatabase;
    top.mutableScript() = newScript;
    top.mutableFailDatabase() = newFailDatabase;
    top.mutableFailScript() = newFailScript;
    top.setPersistent(newPersistent);
    top.mutableDefaultBGColor() = parseRGBHex(newBGColor);
    top.mutableDefaultFGColor() = parseRGBHex(newFGColor);
    const PluginMenuIterator menu = menuItems_.insert(menuItems_.begin(), std::move(top));
    indexNewMenu(menu);
    noteSessionMenuName(newMenuName);

    QuickChildIndex children(menuItems_);
    for (const ucstring& rawLine : newMenuItems) {
        std::size_t first = 0;
        std::size_t last = rawLine.size();
        while (first < last && isBlank(rawLine[first])) ++first;
        while (last > first && isBlank(rawLine[last - 1])) --last;
        if (first == last) continue;

        PluginMenuIterator current = menu;
        std::size_t marker;
        while ((marker = rawLine.find(L'>', first)) != ucstring::npos && marker < last) {
            ucstring segment = trimmedRange(rawLine, first, marker);
            first = marker + 1;
            while (first < last && isBlank(rawLine[first])) ++first;
            PluginMenuItem fresh;
            if (!ignoreMeta) readQuickTags(segment, fresh);
            if (segment.empty()) continue;
            segment = decodeSlash(segment);
            bool found = false;
            const PluginMenuIterator child = children.find(current, segment, &found);
            if (found) {
                current = child;
            } else {
                fresh.mutableUserName() = std::move(segment);
                current = children.append(current, std::move(fresh));
            }
        }
        if (first == last) continue;

        const std::size_t semicolon = rawLine.find(L';', first);
        const std::size_t nameEnd = semicolon != ucstring::npos && semicolon < last ? semicolon : last;
        ucstring name = trimmedRange(rawLine, first, nameEnd);
        if (name.empty()) continue;
        PluginMenuItem item;
        if (!ignoreMeta) readQuickTags(name, item);
        if (name.empty()) continue;
        item.mutableUserName() = decodeSlash(name);
        if (nameEnd < last) item.mutableUserValue() = trimmedRange(rawLine, nameEnd + 1, last);
        children.append(current, std::move(item));
    }

    // Tags and a value given to a "-" line (or to a "-" segment that got no items) are dropped.
    keepOnlySeparatorFields(menu);
    const ucstring failure = newPersistent ? savePersistentMenus() : ucstring();
    if (!failure.empty())
        return StrCatSeed() + L"Menu '" + encodeSlash(newMenuName) + L"' was defined but could not be kept for the next start: " +
               failure;
    return ucstring();
}
