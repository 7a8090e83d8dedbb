// Showing a menu of the store as a platform context menu, waiting until it closes, and acting on
// the choice.
#include <algorithm>
#include <memory>
#include <optional>

#include "core/Plugin_MessagePump.h"
#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "forms/ContextMenuStrip.h"
#include "menus/Plugin_MenuChoice.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_MenuShowSteps.h"
#include "menus/Plugin_MenuWinEvents.h"
#include "menus/Plugin_Menus.h"
#include "text/StrCat.h"

namespace {

// The preference "AllowSubmenuClicks"; failures only reach the log.
bool allowSubmenuClicksPref() {
    MenuConfigLockHold lock(kMenuLockWaitMsec);
    if (!lock.held()) {
        MV_DEBUG(L"Could not get Plugin Config Lock: " + lock.error());
        return false;
    }
    ucstring error;
    const PluginPrefs* prefs =
        menuPluginPrefs(L"Could not get Plugin Prefs Config Var: ", L"Plugin Prefs Config Var is NULL.", &error);
    if (prefs == nullptr) {
        MV_DEBUG(error);
        return false;
    }
    return prefs->booleanPref(L"AllowSubmenuClicks", false);
}

// When the strip is not wider than the minimum width, every entry of the menu's own children takes
// the strip's width, at the height of the first child's entry (or of the first child that has one).
void stretchToMinimumWidth(PluginMenuIterator menu, const forms::ContextMenuStrip& strip, std::int32_t minWidth) {
    if (minWidth <= 0 || strip.Size().Width > minWidth) return;
    forms::ToolStripMenuItem* first = nullptr;
    for (auto child = menu.begin(); child != menu.end() && first == nullptr; ++child) first = child->winMenuItem();
    if (first == nullptr) return;
    const forms::Size size{strip.Size().Width, first->Size().Height};
    for (auto child = menu.begin(); child != menu.end(); ++child) {
        forms::ToolStripMenuItem* entry = child->winMenuItem();
        if (entry == nullptr) continue;
        entry->setAutoSize(false);
        entry->setSize(size);
    }
}

std::int32_t alignedLeft(std::int32_t xPos, std::int16_t alignment, int width) {
    if (alignment == PluginMenuAlignRight) return xPos - width;
    if (alignment == PluginMenuAlignCenter) return xPos - width / 2;
    return xPos;
}

}  // namespace

ucstring platformFailure(const wchar_t* prefix, const std::exception_ptr& thrown) {
    ucstring message;
    try {
        std::rethrow_exception(thrown);
    } catch (const forms::Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = ucstringFromUTF8CStr(e.what());
    } catch (...) {
    }
    return prefix + (message.empty() ? ucstring(L"Unknown Exception.") : message);
}

// Makes the store's event sink when it has none, and a new strip as the menu's winMenu with the
// click and close handlers attached; answers an error text, empty on success.
ucstring prepareShowStrip(PluginMenus& store, PluginMenuIterator menu, std::shared_ptr<forms::ContextMenuStrip>* strip) {
    if (!store.winEventHandler()) {
        try {
            auto sink = std::make_shared<PluginMenuWinEvents>();
            sink->setOwner(&store);
            store.setWinEventHandler(sink);
        } catch (...) {
            return platformFailure(L"Could not create PluginMenuWinEvents: ", std::current_exception());
        }
    }
    try {
        *strip = std::make_shared<forms::ContextMenuStrip>();
    } catch (...) {
        return platformFailure(L"Could not create a new ContextMenuStrip: ", std::current_exception());
    }
    PluginMenuWinEvents::attachItemClick(**strip, store.winEventHandler());
    PluginMenuWinEvents::attachClosed(**strip, store.winEventHandler());
    menu->setWinMenu(strip->get());
    return ucstring();
}

// Shows the strip at the point, gives it the focus and waits until it has closed.
void runShowStrip(PluginMenus& store, forms::ContextMenuStrip& strip, std::int32_t xPos, std::int32_t yPos) {
    store.mutableSelectedMenuItemPath().clear();
    store.setSelectedEntry(nullptr);
    store.setWinMenuOpen(true);
    strip.Show(xPos, yPos);
    strip.Focus();
    while (store.winMenuOpen()) winProcessMessages();
}

// Shows an error of the show in a dialog when pop-up errors are on, else writes it to the log.
void reportShowError(const ucstring& error, bool popupErrors) {
    if (popupErrors)
        showMenuErrorDialog(error);
    else
        MV_DEBUG(error);
}

namespace {

// After the wait: reads the preferences under the plug-in configuration lock (held on return) and
// acts on the choice; view-only answers nothing.
MenuShowAnswer actOnClose(PluginMenus& store, PluginMenuIterator menu, bool disableItems, bool* popupErrors,
                          std::optional<MenuConfigLockHold>& lock) {
    if (disableItems) return {};
    lock.emplace(kMenuLockWaitMsec);
    if (!lock->held()) return {L"Could not get Plugin Config Lock: " + lock->error(), true};
    ucstring error;
    const PluginPrefs* prefs =
        menuPluginPrefs(L"Could not get PluginPrefs Config Var: ", L"PluginPrefs Config Var is NULL.", &error);
    if (prefs == nullptr) return {error, true};
    if (!*popupErrors) *popupErrors = prefs->booleanPref(L"PopupMenuErrors", false);
    return store.selectedMenuItemPath().empty() ? processMenuNothingSelected(menu)
                                                : processMenuSelection(store, menu, *prefs);
}

ucstring tooLargeText(const PluginMenuItem& menu) {
    return L"The menu \"" + PluginMenus::encodeSlash(menu.userName()) + L"\" would show more than " +
           ucstringFromString(stringFromInteger(static_cast<std::int64_t>(PluginMenuMaxShownEntries))) +
           L" entries; it is not shown.";
}

}  // namespace

ucstring PluginMenus::shownMenuRefusal(PluginMenuIterator menu, std::wstring_view change) const {
    if (menu.node == nullptr || (showRunning_ == nullptr && dialogHeldMenus_.empty())) return {};
    if (menu.node == showRunning_ ||
        std::find(dialogHeldMenus_.begin(), dialogHeldMenus_.end(), menu.node) != dialogHeldMenus_.end())
        return StrCatSeed() + L"The menu \"" + encodeSlash(menu->userName()) + L"\" is open: it cannot be " + change +
               L" until it closes.";
    if (showRunning_ == nullptr) return {};
    const ucstring shown = encodeSlash(showRunning_->data.userName());
    for (const BuiltInsertion& built : builtInsertions_) {
        if (built.menu == menu.node)
            return StrCatSeed() + L"The menu \"" + encodeSlash(menu->userName()) + L"\" is inserted in the open menu \"" +
                   shown + L"\": it cannot be " + change + L" until that menu closes.";
    }
    return {};
}

PluginMenus::DialogHold::DialogHold(PluginMenus& store, PluginMenuIterator node) : store_(store) {
    store_.dialogHeldMenus_.push_back(store_.topLevelMenu(node).node);
}

PluginMenus::DialogHold::~DialogHold() { store_.dialogHeldMenus_.pop_back(); }

ucstring PluginMenus::openMenuRefusal(std::wstring_view what, std::wstring_view done,
                                      const PluginMenuItem* refused) const {
    if (showRunning_ == nullptr) return {};
    ucstring refusal(what);
    if (refused != nullptr) refusal += L" \"" + encodeSlash(refused->userName()) + L"\"";
    return StrCatSeed() + refusal + L" cannot be " + done + L" while the menu \"" +
           encodeSlash(showRunning_->data.userName()) + L"\" is open.";
}

// Everything the show made is released on every path, also when the build or the wait throws, so
// that no node keeps a pointer to a strip or entry that is gone.
ucstring PluginMenus::showMenu(PluginMenuIterator menu, std::int32_t xPos, std::int32_t yPos, std::int16_t modifiers,
                               std::int16_t alignment, std::int32_t minWidth, float scale, bool disableItems) {
    MV_DEBUG_SCOPE(scope, "PluginMenus::showMenu");
    bool popupErrors = popupMenuErrors();
    if (ucstring error = openMenuRefusal(L"The menu", L"shown", &*menu); !error.empty()) {
        reportShowError(error, popupErrors);
        return error;
    }

    std::shared_ptr<forms::ContextMenuStrip> strip;
    showRunning_ = menu.node;
    MenuShowAnswer answer;
    std::optional<MenuConfigLockHold> lock;
    try {
        if (ucstring error = prepareShowStrip(*this, menu, &strip); !error.empty()) {
            showRunning_ = nullptr;
            reportShowError(error, popupErrors);
            return error;
        }
        if (minWidth > 0) strip->setMinimumSize({minWidth, kMenuMinimumHeight});
        strip->setRenderer(std::make_shared<pmCustomRenderer>(this));

        setAllowSubmenuClicks(false);
        if (allowSubmenuClicksPref()) setAllowSubmenuClicks(true);

        buildOSMenu(menu, modifiers, scale, nullptr, nullptr);
        // Showing lays the strip out again; its layout is needed before only for a minimum width or for
        // an alignment by the width, and a long menu is not walked twice for nothing.
        if (minWidth > 0 || alignment == PluginMenuAlignRight || alignment == PluginMenuAlignCenter) {
            strip->PerformLayout();
            stretchToMinimumWidth(menu, *strip, minWidth);
            xPos = alignedLeft(xPos, alignment, strip->Size().Width);
        }
        runShowStrip(*this, *strip, xPos, yPos);
        answer = actOnClose(*this, menu, disableItems, &popupErrors, lock);
    } catch (const PluginMenuTooLargeToShow&) {
        answer = {tooLargeText(*menu), true};
    } catch (...) {
        answer = {platformFailure(L"Could not show the menu: ", std::current_exception()), true};
    }
    setWinMenuOpen(false);
    clearOSMenu(menu, nullptr);
    if (menu->winMenu() == strip.get()) menu->setWinMenu(nullptr);
    showRunning_ = nullptr;
    lock.reset();
    if (answer.failed) reportShowError(answer.text, popupErrors);
    return std::move(answer.text);
}
