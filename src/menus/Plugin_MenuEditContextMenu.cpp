// The menu editor's context menu: a menu's entries with their notes and the three editor entries,
// shown, and the choice turned into an editor action on a node.
#include <cwctype>
#include <memory>
#include <optional>

#include "core/Qor_Debug.h"
#include "forms/ContextMenuStrip.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_MenuShowSteps.h"
#include "menus/Plugin_MenuTokens.h"
#include "menus/Plugin_MenuWinEvents.h"
#include "menus/Plugin_Menus.h"
#include "text/StringList.h"

namespace {

// The node's name ("<separator>" for a separator) and, in brackets, "Disabled", the modifier keys it
// requires (Shift+Ctrl+Opt+Cmd) and its group id, each when it has one.
ucstring editEntryLabel(const PluginMenuItem& node) {
    ucstringlist notes;
    if (!node.enabled()) notes.push_back(L"Disabled");
    ucstring keys = menuModifiersToTokens(node.modifiers());
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i == 0 || keys[i - 1] == L'+') keys[i] = static_cast<wchar_t>(std::towupper(keys[i]));
    if (!keys.empty()) notes.push_back(keys);
    if (!node.groupID().empty()) notes.push_back(L"GroupID: " + node.groupID());
    ucstring label = node.userName() == L"-" ? ucstring(L"<separator>") : node.userName();
    if (!notes.empty()) label += L" (" + stringlistJoinWithString(notes, L"; ") + L")";
    return label;
}

// A plain enabled entry in the platform's font and colours, named with a path; failures become an
// error entry (noMemory, or failurePrefix and the platform's message). Added to the strip unless the
// caller adds it.
std::shared_ptr<forms::ToolStripMenuItem> makeEditEntry(forms::ContextMenuStrip& strip, const ucstring& text,
                                                        const ucstring& name, const wchar_t* noMemory,
                                                        const wchar_t* failurePrefix, bool add = true) {
    std::shared_ptr<forms::ToolStripMenuItem> entry;
    std::optional<ucstring> failure;
    try {
        failure = platformStep([&] {
            entry = std::make_shared<forms::ToolStripMenuItem>(text);
            entry->setName(name);
        });
    } catch (const std::bad_alloc&) {
        addErrorEntry(strip, noMemory);
        return nullptr;
    }
    if (failure) {
        addErrorEntry(strip, failurePrefix + *failure);
        return nullptr;
    }
    if (add) strip.Items().Add(entry);
    return entry;
}

}  // namespace

const PluginMenuEditEntries::Entry* PluginMenuEditEntries::find(const forms::ToolStripItem* entry) const {
    for (const Entry& candidate : entries)
        if (candidate.entry == entry) return &candidate;
    return nullptr;
}

void PluginMenuEditEntries::recordClicksOn(forms::ContextMenuStrip& strip) {
    strip.ItemClicked += [this](forms::ContextMenuStrip*, forms::ToolStripItemClickedEventArgs& e) {
        clicked = e.ClickedItem();
    };
}

void PluginMenus::buildOSMenu_Edit(PluginMenuIterator menu, PluginMenuEditEntries* entries) {
    // Its release looks the inserted menus up by name; it inserts none, so none is kept whole.
    builtMenu_ = nullptr;
    builtInsertions_.clear();
    if (menu.number_of_children() == 0) {
        MV_DEBUG("buildMenu_Edit: (sub)menu doesn't have any items...");
        return;
    }
    forms::ContextMenuStrip* strip = menu->winMenu();
    if (strip == nullptr) return;
    const ucstring menuPath = menu->menuItemPath().empty() ? PluginMenus::encodeSlash(menu->userName()) : menu->menuItemPath();
    const auto record = [entries](const forms::ToolStripItem* entry, PluginMenuIterator node, std::int32_t marker) {
        if (entries != nullptr && entry != nullptr) entries->entries.push_back({entry, node, marker});
    };

    for (auto child = menu.begin(); child != menu.end(); ++child) {
        // Inserted-menu references get a path too, so that choosing one opens the item editor on
        // the reference; the inserted menu itself is never expanded here. Nothing is inherited:
        // what a show copies down would outlive the editor in the nodes.
        const PluginMenuIterator node(child.node);
        child->mutableMenuItemPath() = menuPath + L"/" + PluginMenus::encodeSlash(child->userName());
        const ucstring label = editEntryLabel(*child);
        if (child.number_of_children() > 0) {
            auto entry = makeEditEntry(*strip, label, child->menuItemPath(), L"Error: No memory for submenu name",
                                       L"Error: Could not create submenu item: ", false);
            if (!entry) continue;
            std::shared_ptr<forms::ContextMenuStrip> dropDown;
            if (auto failure = platformStep([&] { dropDown = std::make_shared<forms::ContextMenuStrip>(); })) {
                addErrorEntry(*strip, L"Error: Could not create submenu: " + *failure);
                continue;
            }
            entry->setDropDown(dropDown);
            strip->Items().Add(entry);
            PluginMenuWinEvents::attachItemClick(*dropDown, winEventHandler());
            if (entries != nullptr) entries->recordClicksOn(*dropDown);
            child->setWinMenuItem(entry.get());
            child->setWinMenu(dropDown.get());
            record(entry.get(), node, -1);
            buildOSMenu_Edit(node, entries);
        } else if (child->mark() == PluginMenuMarkInsertMenu) {
            auto entry = makeEditEntry(*strip, L"Inserted Menu: " + label, child->menuItemPath(),
                                      L"Error: No memory for inserted menu name",
                                      L"Error: Could not create inserted menu item: ");
            if (entry) child->setWinMenuItem(entry.get());
            record(entry.get(), node, -1);
        } else {
            auto entry = makeEditEntry(*strip, label, child->menuItemPath(), L"Error: No memory for menu item name",
                                      L"Error: Could not create menu item: ");
            if (entry) child->setWinMenuItem(entry.get());
            record(entry.get(), node, -1);
        }
    }

    platformStep([&] { strip->Items().Add(std::make_shared<forms::ToolStripSeparator>()); });
    const struct {
        const wchar_t* text;
        const wchar_t* marker;
    } editorEntries[] = {{L"Edit This Menu", L"**EDIT_MENU**"},
                         {L"Add Menu Item", L"**ADD_ITEM**"},
                         {L"Edit Item Order", L"**EDIT_ORDER**"}};
    for (std::int32_t marker = 0; marker < 3; ++marker) {
        platformStep([&] {
            auto entry = std::make_shared<forms::ToolStripMenuItem>(ucstring(editorEntries[marker].text));
            entry->setName(menuPath + L"/" + editorEntries[marker].marker);
            strip->Items().Add(entry);
            record(entry.get(), menu, marker);
        });
    }
}

namespace {

// The action an editor entry stands for: editing its node, or what its marker says.
std::int32_t editAction(PluginMenus& store, std::int32_t marker) {
    if (marker == 1) return store.showAddItemDialog();
    if (marker == 2) return MenuEditActionItemOrder;
    return MenuEditActionEdit;
}

}  // namespace

PluginMenuIterator PluginMenus::showMenu_Edit(PluginMenuIterator menu, std::int32_t xPos, std::int32_t yPos,
                                              std::int32_t* outAction) {
    MV_DEBUG_SCOPE(scope, "PluginMenus::showMenu_Edit");
    PluginMenuIterator answer = menuItems().end();
    std::int32_t action = MenuEditActionNone;
    if (outAction != nullptr) *outAction = action;
    if (ucstring error = openMenuRefusal(L"The menu", L"shown", &*menu); !error.empty()) {
        reportShowError(error, popupMenuErrors());
        return answer;
    }

    std::shared_ptr<forms::ContextMenuStrip> strip;
    ucstring chosen;
    std::optional<PluginMenuEditEntries::Entry> hit;
    ucstring failure;
    {
        // From the build until the release the entries hold the menu's nodes: host code run in the
        // wait may not delete or replace the menu (shownMenuRefusal), nor show one. Each entry keeps
        // its node while the menu is open, for the choice and for a click on a submenu's entry:
        // nodes of the same name (a group's entries under other modifier keys, an item beside a
        // submenu) share a path, not a node.
        PluginMenuEditEntries entries;
        showRunning_ = menu.node;
        editEntries_ = &entries;
        const struct OpenUntilReleased {
            PluginMenuTree::tree_node*& open;
            const PluginMenuEditEntries*& openEntries;
            ~OpenUntilReleased() {
                open = nullptr;
                openEntries = nullptr;
            }
        } openUntilReleased{showRunning_, editEntries_};
        try {
            failure = prepareShowStrip(*this, menu, &strip);
            if (failure.empty()) {
                entries.recordClicksOn(*strip);
                buildOSMenu_Edit(menu, &entries);
                runShowStrip(*this, *strip, xPos, yPos);
                chosen = selectedMenuItemPath();
                if (const auto* entry = entries.find(entries.clicked); entry != nullptr) hit = *entry;
            }
        } catch (...) {
            failure = platformFailure(L"Could not show the menu: ", std::current_exception());
        }
        // The platform objects go now, whatever stopped the show; the paths the build gave the nodes
        // stay until the next build.
        clearOSMenu(menu, nullptr);
        if (menu->winMenu() == strip.get()) menu->setWinMenu(nullptr);
        strip.reset();
    }
    if (!failure.empty()) {
        reportShowError(failure, popupMenuErrors());
        return answer;
    }

    if (!chosen.empty()) {
        MV_DEBUG(L"An item was selected: " + chosen);
        if (hit) {
            // The add-item dialog holds the node it will add to.
            const DialogHold hold(*this, hit->node);
            answer = hit->node;
            action = editAction(*this, hit->marker);
        } else {
            showMenuErrorDialog(L"The selected menu item could not be found:\r");
        }
    }
    if (outAction != nullptr) *outAction = action;
    return answer;
}
