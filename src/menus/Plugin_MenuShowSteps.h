// Steps that showing a menu and showing the editor's context menu share: the strip and its handlers,
// the wait until it closes, platform failures, error entries and what a node inherits for a show.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "forms/ContextMenuStrip.h"
#include "menus/Plugin_Menus.h"

// Runs a platform step; answers the platform's message when it throws ("Unknown Exception." when
// the failure carries none), nothing when it succeeds. Running out of memory passes through.
template <class Step>
std::optional<ucstring> platformStep(Step&& step) {
    ucstring message;
    try {
        step();
        return std::nullopt;
    } catch (const forms::Exception& e) {
        message = e.Message();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        message = ucstringFromUTF8CStr(e.what());
    } catch (...) {
    }
    return message.empty() ? ucstring(L"Unknown Exception.") : message;
}

// The message of a failure caught during a show, after the prefix ("Unknown Exception." when the
// failure carries none).
ucstring platformFailure(const wchar_t* prefix, const std::exception_ptr& thrown);

// Thrown by a build that would show more than PluginMenuMaxShownEntries nodes.
struct PluginMenuTooLargeToShow {};

// In place of an entry that could not be made: a disabled entry carrying the error.
void addErrorEntry(forms::ContextMenuStrip& strip, const ucstring& error);

// The parent's effective values and default colours, copied down for the time of the show.
void inheritFrom(PluginMenuItem& node, const PluginMenuItem& parent);

// Makes the store's event sink when it has none, and a new strip as the menu's winMenu with the
// click and close handlers attached; answers an error text, empty on success.
ucstring prepareShowStrip(PluginMenus& store, PluginMenuIterator menu, std::shared_ptr<forms::ContextMenuStrip>* strip);

// Shows the strip at the point, gives it the focus and waits until it has closed.
void runShowStrip(PluginMenus& store, forms::ContextMenuStrip& strip, std::int32_t xPos, std::int32_t yPos);

// Shows an error of the show in a dialog when pop-up errors are on, else writes it to the log.
void reportShowError(const ucstring& error, bool popupErrors);
