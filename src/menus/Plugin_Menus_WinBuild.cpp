// Building the platform entries of a menu for one show, and releasing them afterwards.
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "core/Qor_Debug.h"
#include "forms/ContextMenuStrip.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_MenuShowSteps.h"
#include "menus/Plugin_MenuTokens.h"
#include "menus/Plugin_MenuWinEvents.h"
#include "menus/Plugin_Menus.h"
#include "menus/Plugin_ThreadKeptBuffer.h"
#include "text/StringList.h"

namespace {

void applyFont(forms::ToolStripMenuItem& entry, std::int16_t style, float scale) {
    if (style == 0 && scale == 1.0f) return;
    const forms::FontStyle fontStyle = static_cast<forms::FontStyle>(style);
    const forms::Font current = entry.Font();
    if (scale == 1.0f) {
        entry.setFont(forms::Font(current, fontStyle));
        return;
    }
    const float size = std::clamp(current.Size() * scale, kMenuFontSizeMinimum, kMenuFontSizeMaximum);
    entry.setFont(forms::Font(current.FontFamily(), size, fontStyle));
}

// The node's own colour when set, else its default colour when set; nothing for the platform's.
std::optional<forms::Color> nodeColor(const PluginMenuRGB& own, const PluginMenuRGB& fallback) {
    if (own != _menuRGB_Unset) return pluginMenuRGBToColor(own);
    if (fallback != _menuRGB_Unset) return pluginMenuRGBToColor(fallback);
    return std::nullopt;
}

void applyColors(forms::ToolStripItem& entry, const PluginMenuItem& node) {
    if (auto back = nodeColor(node.bgColor(), node.defaultBGColor())) entry.setBackColor(*back);
    if (auto fore = nodeColor(node.fgColor(), node.defaultFGColor())) entry.setForeColor(*fore);
}

// An entry showing the node: its name as text, enabled as the node, font, colours, check, path.
std::shared_ptr<forms::ToolStripMenuItem> makeEntry(const PluginMenuItem& node, float scale, bool checked) {
    auto entry = std::make_shared<forms::ToolStripMenuItem>(node.userName());
    entry->setEnabled(node.enabled());
    applyFont(*entry, node.style(), scale);
    applyColors(*entry, node);
    entry->setChecked(checked);
    entry->setName(node.menuItemPath());
    return entry;
}

// With no key held only entries that need none are shown; with keys held, entries that need exactly
// those keys, and entries that need none when they have no group or the group of the last entry.
bool shownWithKeys(const PluginMenuItem& node, std::int16_t pressed, const ucstring& lastGroup) {
    if (pressed == 0) return node.modifiers() == 0;
    if (node.modifiers() == pressed) return true;
    return node.modifiers() == 0 && (node.groupID().empty() || node.groupID() == lastGroup);
}

void buildItemEntry(PluginMenuIterator item, forms::ContextMenuStrip& strip, float scale) {
    std::shared_ptr<forms::ToolStripMenuItem> entry;
    std::optional<ucstring> failure;
    try {
        failure = platformStep([&] { entry = makeEntry(*item, scale, item->mark() != 0); });
    } catch (const std::bad_alloc&) {
        addErrorEntry(strip, L"Error: No memory for menu item name");
        return;
    }
    if (failure) {
        addErrorEntry(strip, L"Error: Could not create menu item: " + *failure);
        return;
    }
    strip.Items().Add(entry);
    item->setWinMenuItem(entry.get());
}

// The submenu's entry and its empty drop-down in the strip; false when they could not be made.
bool buildSubmenuEntry(PluginMenus& store, PluginMenuIterator submenu, forms::ContextMenuStrip& strip, float scale) {
    std::shared_ptr<forms::ToolStripMenuItem> entry;
    std::optional<ucstring> failure;
    try {
        failure = platformStep([&] { entry = makeEntry(*submenu, scale, false); });
    } catch (const std::bad_alloc&) {
        addErrorEntry(strip, L"Error: No memory for submenu name");
        return false;
    }
    if (failure) {
        addErrorEntry(strip, L"Error: Could not create submenu item: " + *failure);
        return false;
    }
    std::shared_ptr<forms::ContextMenuStrip> dropDown;
    if ((failure = platformStep([&] { dropDown = std::make_shared<forms::ContextMenuStrip>(); }))) {
        addErrorEntry(strip, L"Error: Could not create submenu: " + *failure);
        return false;
    }
    entry->setDropDown(dropDown);
    PluginMenuWinEvents::attachItemClick(*dropDown, store.winEventHandler());
    strip.Items().Add(entry);
    submenu->setWinMenuItem(entry.get());
    submenu->setWinMenu(dropDown.get());
    return true;
}

// A menu may be inserted only when it is not being built already: neither the menu being shown nor
// any menu on the chain of insertions that led to the insertion point (each marked being inserted
// while it is built), nor a menu named in the caller's chain. A menu on the chain is the first of its
// name, so its mark tells whether the reference's name is on the chain. Answers the menu to insert,
// or nothing (with an error entry) when there is none.
std::optional<PluginMenuIterator> insertableMenu(PluginMenus& store, const ucstring& shownName,
                                                 PluginMenuIterator reference, forms::ContextMenuStrip& strip,
                                                 const PluginMenuInsertions& chain) {
    const ucstring& name = reference->userName();
    const auto circular = [&] {
        addErrorEntry(strip, L"Error: Circular insertmenu reference");
        return std::nullopt;
    };
    if (name == shownName || chain.contains(name)) return circular();
    bool found = false;
    const PluginMenuIterator inserted = store.findMenu(name, &found);
    if (!found) {
        addErrorEntry(strip, L"Error: insertmenu not found");
        return std::nullopt;
    }
    if (inserted->beingInserted()) return circular();
    return inserted;
}

void addSeparator(forms::ContextMenuStrip& strip, const PluginMenuItem& node) {
    if (auto failure = platformStep([&] {
            auto separator = std::make_shared<forms::ToolStripSeparator>();
            if (auto back = nodeColor(node.bgColor(), node.defaultBGColor())) separator->setBackColor(*back);
            strip.Items().Add(separator);
        })) {
        addErrorEntry(strip, L"Error: Could not create menu separator: " + *failure);
    }
}

// Submenus and inserted menus are walked with a stack of their own rather than by recursion, so
// that a long chain of inserted menus cannot run the thread out of stack.
class OSMenuBuild {
public:
    OSMenuBuild(PluginMenus& store, std::int16_t modifiers, float scale, const PluginMenuInsertions& chain,
                std::vector<PluginMenus::BuiltInsertion>& insertions)
        : store_(store), modifiers_(modifiers), scale_(scale), chain_(chain), insertions_(insertions) {}
    OSMenuBuild(const OSMenuBuild&) = delete;
    OSMenuBuild& operator=(const OSMenuBuild&) = delete;
    // A build left by an exception takes its marks off the menus it was inserting.
    ~OSMenuBuild() {
        for (const Frame& frame : frames_)
            if (frame.inserted) frame.menu->setBeingInserted(false);
    }

    void run(PluginMenuIterator menu, bool* lastWasSeparator) {
        shownName_ = &store_.topLevelMenu(menu)->userName();
        // A separator that would come first is left out.
        if (!enter(menu, lastWasSeparator != nullptr ? *lastWasSeparator : true, false, -1)) return;
        while (true) {
            Frame& frame = frames_.back();
            if (frame.child != frame.menu.end()) {
                step(frame);
                continue;
            }
            const Frame done = std::move(frames_.back());
            frames_.pop_back();
            if (done.inserted) done.menu->setBeingInserted(false);
            if (frames_.empty()) {
                if (lastWasSeparator != nullptr) *lastWasSeparator = done.separatorFlag;
                return;
            }
            if (done.inserted) frames_.back().separatorFlag = done.separatorFlag;
        }
    }

private:
    struct Frame {
        PluginMenuIterator menu;
        PluginMenuTree::sibling_iterator child;
        forms::ContextMenuStrip* strip;
        bool separatorFlag;
        bool inserted;  // entered through an insertion: shares its parent's strip and separator flag
        std::int32_t place;  // the insertion this menu or one it hangs in was entered through, -1 for none
        const ucstring* lastGroup;  // the group of the last entry shown; nodes stay put during a build
    };

    bool enter(PluginMenuIterator menu, bool separatorFlag, bool inserted, std::int32_t place) {
        if (menu.number_of_children() == 0) {
            MV_DEBUG("buildMenu: (sub)menu doesn't have any items...");
            return false;
        }
        forms::ContextMenuStrip* strip = menu->winMenu();
        if (strip == nullptr) return false;
        frames_.push_back(Frame{menu, menu.begin(), strip, separatorFlag, inserted, place, &noGroup_});
        return true;
    }

    // The child's path: the menu's own path (its escaped name when it has none), then the child's
    // escaped name. Written in place: a path built at an earlier show leaves its room for this one.
    static void writeChildPath(const PluginMenuItem& menu, PluginMenuItem& child) {
        ucstring& path = child.mutableMenuItemPath();
        path.clear();
        if (menu.menuItemPath().empty())
            PluginMenus::appendEncodedSlash(path, menu.userName());
        else
            path += menu.menuItemPath();
        path += L'/';
        PluginMenus::appendEncodedSlash(path, child.userName());
    }

    // Adds the frame's next child; a submenu or an inserted menu becomes the frame on top.
    void step(Frame& frame) {
        const PluginMenuTree::sibling_iterator child = frame.child++;
        if (!shownWithKeys(*child, modifiers_, *frame.lastGroup)) return;
        if (++shown_ > PluginMenuMaxShownEntries) throw PluginMenuTooLargeToShow();
        frame.lastGroup = &child->groupID();
        const PluginMenuIterator menu = frame.menu;
        forms::ContextMenuStrip& strip = *frame.strip;
        const bool insertMenu = child->mark() == PluginMenuMarkInsertMenu;
        if (!insertMenu) {
            writeChildPath(*menu, *child);
            inheritFrom(*child, *menu);
        }
        // Inside an inserted menu a node may be built once per place; each entry is recorded.
        child->setWinMenuItem(nullptr);
        if (child.number_of_children() > 0) {
            frame.separatorFlag = false;
            const bool built = buildSubmenuEntry(store_, PluginMenuIterator(child), strip, scale_);
            record(frame, PluginMenuIterator(child));
            if (built) enter(PluginMenuIterator(child), true, false, frame.place);
        } else if (insertMenu) {
            insert(frame, PluginMenuIterator(child));
        } else if (child->userName() != L"-") {
            frame.separatorFlag = false;
            buildItemEntry(PluginMenuIterator(child), strip, scale_);
            record(frame, PluginMenuIterator(child));
        } else if (!frame.separatorFlag) {
            frame.separatorFlag = true;
            addSeparator(strip, *child);
        }
    }

    void record(const Frame& frame, PluginMenuIterator child) {
        if (child->winMenuItem() != nullptr) store_.recordShownEntry(child, frame.place);
    }

    // Recorded before it is marked, so that a release after a failed build finds every menu marked.
    void insert(Frame& frame, PluginMenuIterator reference) {
        const auto inserted = insertableMenu(store_, *shownName_, reference, *frame.strip, chain_);
        if (!inserted) return;
        insertions_.push_back({reference.node, inserted->node});
        (*inserted)->setInserted(true);
        (*inserted)->setWinMenu(frame.strip);
        inheritFrom(**inserted, *frame.menu);
        if (enter(*inserted, frame.separatorFlag, true, store_.recordShownPlace(reference, frame.place)))
            (*inserted)->setBeingInserted(true);
    }

    PluginMenus& store_;
    const std::int16_t modifiers_;
    const float scale_;
    const PluginMenuInsertions& chain_;
    std::vector<PluginMenus::BuiltInsertion>& insertions_;
    const ucstring* shownName_ = nullptr;  // the name of the shown menu, which stays put during a build
    std::size_t shown_ = 0;                // the nodes shown so far
    ThreadKeptBuffer<std::vector<Frame>> keptFrames_;
    std::vector<Frame>& frames_ = *keptFrames_;
    const ucstring noGroup_;
};

}  // namespace

// In place of an entry that could not be made: a disabled entry carrying the error.
void addErrorEntry(forms::ContextMenuStrip& strip, const ucstring& error) {
    MV_DEBUG(error);
    try {
        auto entry = std::make_shared<forms::ToolStripMenuItem>(error);
        entry->setEnabled(false);
        strip.Items().Add(entry);
    } catch (...) {
        MV_DEBUG("Could not add the error entry either.");
    }
}

// The parent's effective values and default colours, copied down for the time of the show. Each is
// written only where it changes, so that a node that inherits nothing gets no per-show fields.
void inheritFrom(PluginMenuItem& node, const PluginMenuItem& parent) {
    if (node.inheritedUserValue() != parent.userValue()) node.mutableInheritedUserValue() = parent.userValue();
    if (node.inheritedDatabase() != parent.database()) node.mutableInheritedDatabase() = parent.database();
    if (node.inheritedScript() != parent.script()) node.mutableInheritedScript() = parent.script();
    if (node.inheritedDefaultBGColor() != parent.defaultBGColor())
        node.mutableInheritedDefaultBGColor() = parent.defaultBGColor();
    if (node.inheritedDefaultFGColor() != parent.defaultFGColor())
        node.mutableInheritedDefaultFGColor() = parent.defaultFGColor();
}

void PluginMenus::buildOSMenu(PluginMenuIterator menu, std::int16_t modifiers, float scale,
                              PluginMenuInsertions* menuInsertions, bool* lastWasSeparator) {
    static const PluginMenuInsertions noInsertions;
    builtMenu_ = menu.node;
    builtInsertions_.clear();
    clearShownEntries();
    OSMenuBuild(*this, modifiers, scale, menuInsertions != nullptr ? *menuInsertions : noInsertions, builtInsertions_)
        .run(menu, lastWasSeparator);
    sortShownEntries();
}

namespace {

// Releases what a show set on a menu itself (its children are released before it).
void releaseMenu(PluginMenuIterator menu) {
    if (!menu->inserted()) {
        if (forms::ContextMenuStrip* strip = menu->winMenu()) {
            strip->Items().Clear();
            strip->Dispose();
        }
    } else {
        menu->setInserted(false);
    }
    menu->setWinMenu(nullptr);
    menu->clearShowFields();
}

}  // namespace

// A node without children is released too: an empty menu inserted into another would otherwise keep
// that menu's strip, inserted mark and inherited values, and start its script when shown alone.
// Walked with a stack of its own, as the build is. With a chain, inserted-menu references are
// followed by name; without one they are left to the caller.
void PluginMenus::releaseBuiltTree(PluginMenuIterator menu, PluginMenuInsertions* chain) {
    struct Frame {
        PluginMenuIterator menu;
        PluginMenuTree::sibling_iterator child;
        bool chained;  // entered through a look-up that extended the chain
    };
    ThreadKeptBuffer<std::vector<Frame>> kept;
    std::vector<Frame>& frames = *kept;
    frames.push_back(Frame{menu, menu.begin(), false});
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.child == frame.menu.end()) {
            const Frame done = frames.back();
            frames.pop_back();
            if (done.chained) chain->pop();
            releaseMenu(done.menu);
            if (!frames.empty()) (frames.back().child++)->setWinMenuItem(nullptr);
            continue;
        }
        const PluginMenuTree::sibling_iterator child = frame.child;
        if (child.number_of_children() > 0) {
            frames.push_back(Frame{PluginMenuIterator(child), child.begin(), false});
            continue;
        }
        if (chain != nullptr && child->mark() == PluginMenuMarkInsertMenu) {
            const ucstring& building = topLevelMenu(frame.menu)->userName();
            if (child->userName() != building && !chain->contains(child->userName())) {
                bool found = false;
                const PluginMenuIterator inserted = findMenu(child->userName(), &found);
                if (found) {
                    chain->push(building);
                    frames.push_back(Frame{inserted, inserted.begin(), true});
                    continue;
                }
            }
        }
        child->setWinMenuItem(nullptr);
        ++frame.child;
    }
}

// After a build of this same menu, finished or not, the menus it inserted are the ones it recorded:
// they are released first, the last inserted first, since each hangs in the strips of the place it
// was inserted into; a menu inserted in several places is released once. Otherwise the inserted
// menus are looked up by name.
void PluginMenus::clearOSMenu(PluginMenuIterator menu, PluginMenuInsertions* menuInsertions) {
    if (builtMenu_ == nullptr || builtMenu_ != menu.node) {
        ThreadKeptBuffer<PluginMenuInsertions> fresh;
        releaseBuiltTree(menu, menuInsertions != nullptr ? menuInsertions : &*fresh);
        return;
    }
    for (auto built = builtInsertions_.rbegin(); built != builtInsertions_.rend(); ++built) {
        const PluginMenuIterator inserted(built->menu);
        if (inserted->inserted()) releaseBuiltTree(inserted, nullptr);
    }
    releaseBuiltTree(menu, nullptr);
    builtMenu_ = nullptr;
    builtInsertions_.clear();
    clearShownEntries();
}
