/*
 * Registers the window, scrollbar, activate, view and clock script directives. Each one splits its
 * arguments into words and checks them. On a bad line it reports a usage or reason through the
 * interpreter and changes nothing; otherwise it calls the host window layer, the host model's view
 * state or the desktop clock. Windows are named by title and found by that title, which is
 * converted from UTF-8 to wide characters.
 */
#include "WindowDirectives.h"

#include <optional>
#include <string>
#include <vector>

#include "HostModel.h"
#include "HostUtf.h"
#include "Interpreter.h"
#include "Words.h"
#include "win/DesktopClock.h"
#include "win/HostWindows.h"

namespace fmhost {

namespace {

// Coordinates and view values are limited to ±10^9, so they fit in an int.
constexpr long long kCoordinateLimit = 1000000000;

std::wstring wide(const std::string& utf8) {
    const std::u16string units = host::unitsFromUtf8(utf8);
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            // Combines a surrogate pair into one code point. For example, D83D DE00 gives
            // 0x10000+0xF400+0x200=0x1F600. A high unit with nothing after it is kept as it is.
            text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            text += static_cast<wchar_t>(unit);
        }
    }
    return text;
}

std::optional<int> whole(const std::string& word) {
    const auto value = parseWhole(word, -kCoordinateLimit, kCoordinateLimit);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// Reads the optional "in PARENT", "client X Y" and "item ID" parts; false on anything else.
bool readWindowOptions(const std::vector<std::string>& words, size_t at, win::HostWindowSpec& spec) {
    // The options may come in any order and may repeat, with the later one winning. The parent
    // must already exist.
    while (at < words.size()) {
        const std::string& option = words[at];
        if (option == "in" && at + 1 < words.size()) {
            spec.parent = win::findHostWindowByTitle(wide(words[at + 1]));
            if (spec.parent == nullptr) return false;
            at += 2;
        } else if (option == "client" && at + 2 < words.size() && whole(words[at + 1]) && whole(words[at + 2])) {
            spec.clientOrigin = win::POINT{*whole(words[at + 1]), *whole(words[at + 2])};
            at += 3;
        } else if (option == "item" && at + 1 < words.size() && whole(words[at + 1])) {
            spec.controlId = *whole(words[at + 1]);
            at += 2;
        } else {
            return false;
        }
    }
    return true;
}

void windowDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    const char* usage = "@window takes NAME CLASS LEFT TOP RIGHT BOTTOM [in PARENT] [client X Y] [item ID]";
    // At least the name, class and four edges are needed.
    if (!words || words->size() < 6) return in.report(line, usage);
    win::HostWindowSpec spec;
    spec.title = wide((*words)[0]);
    spec.className = wide((*words)[1]);
    int edges[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto edge = whole((*words)[2 + i]);
        if (!edge) return in.report(line, usage);
        edges[i] = *edge;
    }
    spec.windowRect = win::RECT{edges[0], edges[1], edges[2], edges[3]};
    if (!readWindowOptions(*words, 6, spec)) return in.report(line, usage);
    // Titles must be unique, since every directive finds its window by title.
    if (win::findHostWindowByTitle(spec.title) != nullptr) return in.report(line, "@window: a window of that name exists");
    if (win::createHostWindow(spec) == nullptr) return in.report(line, "@window: the window could not be made");
}

void scrollbarDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    // PAGE must not be negative because it is converted to UINT.
    if (!words || words->size() != 4 || !whole((*words)[1]) || !whole((*words)[2]) || !whole((*words)[3]) ||
        *whole((*words)[2]) < 0)
        return in.report(line, "@scrollbar takes NAME MAX PAGE POS");
    const win::HWND window = win::findHostWindowByTitle(wide((*words)[0]));
    if (window == nullptr) return in.report(line, "@scrollbar: no window " + (*words)[0]);
    win::setHostScrollInfo(window, 0, *whole((*words)[1]), static_cast<win::UINT>(*whole((*words)[2])),
                           *whole((*words)[3]));
}

void activateDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    if (!words || words->size() != 1) return in.report(line, "@activate takes NAME or none");
    // "none" clears the active window, so a window titled "none" cannot be activated by name.
    if ((*words)[0] == "none") {
        win::setActiveHostWindow(nullptr);
        return;
    }
    const win::HWND window = win::findHostWindowByTitle(wide((*words)[0]));
    if (window == nullptr) return in.report(line, "@activate: no window " + (*words)[0]);
    win::setActiveHostWindow(window);
}

void viewDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    const char* usage = "@view takes status N, list N, record N, zoom N or ruler N";
    // Values come in NAME VALUE pairs. They change a copy of the view state, which is stored only
    // after every pair is valid, so one bad pair leaves the state untouched. A repeated name takes
    // its last value.
    if (!words || words->size() % 2 != 0) return in.report(line, usage);
    host::ViewState view = host::HostModel::instance().viewState();
    for (size_t i = 0; i < words->size(); i += 2) {
        const std::string& name = (*words)[i];
        const auto value = parseWhole((*words)[i + 1], -kCoordinateLimit, kCoordinateLimit);
        if (!value) return in.report(line, usage);
        if (name == "status") {
            view.statusAreaState = static_cast<int32_t>(*value);
        } else if (name == "list") {
            view.layoutViewState = static_cast<int32_t>(*value);
        } else if (name == "record") {
            view.recordNumber = *value;
        } else if (name == "zoom") {
            view.windowZoomLevel = static_cast<int32_t>(*value);
        } else if (name == "ruler") {
            view.textRulerVisible = static_cast<int32_t>(*value);
        } else {
            return in.report(line, usage);
        }
    }
    host::HostModel::instance().setViewState(view);
}

void clockDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    constexpr long long kMicroseconds = 1000000;
    // Seconds are limited to 10^11, so 10^11 times 10^6 microseconds still fits in a long long.
    constexpr long long kSecondsLimit = 100000000000LL;
    const std::string word = trim(arguments);
    if (word == "real") {
        win::resetDesktopClock();
        return;
    }
    const bool step = !word.empty() && word[0] == '+';
    // "+N" only steps forward, because its lower bound is 0. A plain value sets the clock outright
    // and may be negative. "+90" advances by 90,000,000 microseconds.
    const auto seconds = parseWhole(step ? word.substr(1) : word, step ? 0 : -kSecondsLimit, kSecondsLimit);
    if (!seconds) return in.report(line, "@clock takes SECONDS, +SECONDS or real");
    if (step) {
        win::advanceDesktopClock(*seconds * kMicroseconds);
    } else {
        win::setDesktopClock(*seconds * kMicroseconds);
    }
}

}  // namespace

void addWindowDirectives(DirectiveTable& table) {
    table.add("window", windowDirective);
    table.add("scrollbar", scrollbarDirective);
    table.add("activate", activateDirective);
    table.add("view", viewDirective);
    table.add("clock", clockDirective);
}

}  // namespace fmhost
