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

void PluginMenus::buildOSMenu_Edit(PluginMenuIterator menu) {
    builtMenu_ = nullptr;  // its release looks the inserted menus up by name
    if (menu.number_of_children() == 0) {
        MV_DEBUG("buildMenu_Edit: (sub)menu doesn't have any items...");
        return;
    }
    forms::ContextMenuStrip* strip = menu->winMenu();
    if (strip == nullptr) return;
    const ucstring menuPath = menu->menuItemPath().empty() ? PluginMenus::encodeSlash(menu->userName()) : menu->menuItemPath();

    for (auto child = menu.begin(); child != menu.end(); ++child) {
        // Inserted-menu references get a path too, so that choosing one opens the item editor on
        // the reference; the inserted menu itself is never expanded here.
        child->mutableMenuItemPath() = menuPath + L"/" + PluginMenus::encodeSlash(child->userName());
        if (child->mark() != PluginMenuMarkInsertMenu) inheritFrom(*child, *menu);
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
            child->setWinMenuItem(entry.get());
            child->setWinMenu(dropDown.get());
            buildOSMenu_Edit(PluginMenuIterator(child));
        } else if (child->mark() == PluginMenuMarkInsertMenu) {
            auto entry = makeEditEntry(*strip, L"Inserted Menu: " + label, child->menuItemPath(),
                                      L"Error: No memory for inserted menu name",
                                      L"Error: Could not create inserted menu item: ");
            if (entry) child->setWinMenuItem(entry.get());
        } else {
            auto entry = makeEditEntry(*strip, label, child->menuItemPath(), L"Error: No memory for menu item name",
                                      L"Error: Could not create menu item: ");
            if (entry) child->setWinMenuItem(entry.get());
        }
    }

    platformStep([&] { strip->Items().Add(std::make_shared<forms::ToolStripSeparator>()); });
    const struct {
        const wchar_t* text;
        const wchar_t* marker;
    } editorEntries[] = {{L"Edit This Menu", L"**EDIT_MENU**"},
                         {L"Add Menu Item", L"**ADD_ITEM**"},
                         {L"Edit Item Order", L"**EDIT_ORDER**"}};
    for (const auto& editorEntry : editorEntries) {
        platformStep([&] {
            auto entry = std::make_shared<forms::ToolStripMenuItem>(ucstring(editorEntry.text));
            entry->setName(menuPath + L"/" + editorEntry.marker);
            strip->Items().Add(entry);
        });
    }
}

namespace {

const wchar_t* const kEditMarkers[] = {L"**EDIT_MENU**", L"**ADD_ITEM**", L"**EDIT_ORDER**"};

}  // namespace

PluginMenuIterator PluginMenus::showMenu_Edit(PluginMenuIterator menu, std::int32_t xPos, std::int32_t yPos,
                                              std::int32_t* outAction) {
    MV_DEBUG_SCOPE(scope, "PluginMenus::showMenu_Edit");
    PluginMenuIterator answer = menuItems().end();
    std::int32_t action = MenuEditActionNone;

    std::shared_ptr<forms::ContextMenuStrip> strip;
    if (ucstring error = prepareShowStrip(*this, menu, &strip); !error.empty()) {
        reportShowError(error, popupMenuErrors());
        if (outAction != nullptr) *outAction = action;
        return answer;
    }
    buildOSMenu_Edit(menu);
    runShowStrip(*this, *strip, xPos, yPos);
    const ucstring chosen = selectedMenuItemPath();
    // The platform objects go now; the paths the build gave the nodes stay until the next build.
    const ucstring menuName = encodeSlash(menu->userName());
    clearOSMenu(menu, nullptr);
    if (menu->winMenu() == strip.get()) menu->setWinMenu(nullptr);
    strip.reset();

    if (!chosen.empty()) {
        MV_DEBUG(L"An item was selected: " + chosen);
        int marker = -1;
        for (int i = 0; i < 3; ++i)
            if (stringEndsWith(chosen, kEditMarkers[i])) marker = i;
        bool found = false;
        ucstring error;
        if (marker >= 0) {
            // The rest names the menu or one of its submenus. The menu itself is recognised by its
            // escaped name, so that a name holding a slash or a backslash is found as well.
            const ucstring owner = chosen.substr(0, chosen.rfind(L'/'));
            if (owner == menuName) {
                answer = menu;
                found = true;
            } else {
                answer = findMenuItem(owner, &found, &error);
            }
            if (found) {
                if (marker == 0) action = MenuEditActionEdit;
                if (marker == 1) action = showAddItemDialog();
                if (marker == 2) action = MenuEditActionItemOrder;
            }
        } else {
            answer = findMenuItem(chosen, &found, &error);
            if (found) action = MenuEditActionEdit;
        }
        if (!found) {
            answer = menuItems().end();
            showMenuErrorDialog(L"The selected menu item could not be found:\r" + error);
        }
    }
    if (outAction != nullptr) *outAction = action;
    return answer;
}
