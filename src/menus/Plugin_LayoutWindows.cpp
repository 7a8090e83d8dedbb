// The document window, its content view and its scroll bars, found below the host's active window.
#include <algorithm>
#include <vector>

#include "menus/Plugin_LayoutGeometry.h"

namespace {

// Class names are read into a buffer of this many wide characters, so a longer name comes back cut
// short.
constexpr int kClassNameCapacity = 512;

ucstring classNameOf(win::HWND window) {
    wchar_t buffer[kClassNameCapacity] = {};
    const int length = win::GetClassNameW(window, buffer, kClassNameCapacity);
    // GetClassNameW answers 0 on failure, which gives an empty name.
    return ucstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

std::vector<win::HWND> childrenOf(win::HWND parent) {
    std::vector<win::HWND> children;
    // Each call starts after the previous child, so the direct children come back in order until
    // FindWindowExW answers null.
    for (win::HWND child = win::FindWindowExW(parent, nullptr, nullptr, nullptr); child != nullptr;
         child = win::FindWindowExW(parent, child, nullptr, nullptr)) {
        children.push_back(child);
    }
    return children;
}

win::POINT clientOrigin(win::HWND window) {
    win::POINT origin;
    win::ClientToScreen(window, &origin);
    return origin;
}

// Both a null window and a failed GetWindowRect answer false, and fillContent stores that as the
// has flags.
bool readRect(win::HWND window, win::RECT& rect) { return window != nullptr && win::GetWindowRect(window, &rect); }

// The class name up to and including its second ':' (the whole name when it has none).
ucstring classNameStem(const ucstring& className) {
    const size_t first = className.find(L':');
    const size_t second = first == ucstring::npos ? ucstring::npos : className.find(L':', first + 1);
    // For example, "A:B:C" gives "A:B:", while "A:B" and "A" come back whole.
    return second == ucstring::npos ? className : className.substr(0, second + 1);
}

bool hasSecondColon(const ucstring& className) {
    return std::count(className.begin(), className.end(), L':') >= 2;
}

// The scroll bar read for V or H: on FileMaker 12 and later its first child, before that itself.
LayoutScrollBar readScrollBar(win::HWND owner, const LayoutHostVersion& version) {
    LayoutScrollBar bar;
    if (owner == nullptr) return bar;
    // On FileMaker 12 and later the scroll-bar control is the first child of V or H; before that,
    // V and H are the controls themselves.
    const win::HWND scrollBar = version.fm12Plus ? win::FindWindowExW(owner, nullptr, nullptr, nullptr) : owner;
    if (scrollBar == nullptr) return bar;
    win::SCROLLINFO info;
    info.cbSize = sizeof(win::SCROLLINFO);
    info.fMask = win::SIF_ALL;
    // A failed read leaves the bar not present, with all values zero.
    if (!win::GetScrollInfo(scrollBar, win::SB_CTL, &info)) return bar;
    bar.present = true;
    bar.nMax = info.nMax;
    bar.nPage = info.nPage;
    bar.nPos = info.nPos;
    win::RECT rect;
    // The height stays 0 when the rectangle cannot be read, even though the bar counts as present.
    if (readRect(scrollBar, rect)) bar.height = rect.bottom - rect.top;
    return bar;
}

// The content view W and the windows holding the scroll bars, found for one host generation.
struct ContentWindows {
    win::HWND content = nullptr;
    win::HWND vertical = nullptr;
    win::HWND horizontal = nullptr;
};

// V and H as the last two children of W (H last).
void takeLastTwoChildren(ContentWindows& found) {
    const std::vector<win::HWND> children = childrenOf(found.content);
    if (children.empty()) return;
    // With one child only H is set, and V stays null.
    found.horizontal = children.back();
    if (children.size() > 1) found.vertical = children[children.size() - 2];
}

ContentWindows findOnFM16(win::HWND active) {
    ContentWindows found;
    for (const win::HWND child : childrenOf(active)) {
        // Only the first child whose class starts with "Afx" is taken as W; without one, neither V
        // nor H is searched for.
        if (stringStartsWith(classNameOf(child), L"Afx")) {
            found.content = child;
            break;
        }
    }
    if (found.content != nullptr) takeLastTwoChildren(found);
    return found;
}

ContentWindows findOnFM12(win::HWND document, LayoutGeometryUse use) {
    ContentWindows found;
    // W is the document's direct child whose class is the document's stem plus "2"; for example,
    // the stem "A:B:" is searched for as "A:B:2".
    const ucstring wanted = classNameStem(classNameOf(document)) + L"2";
    found.content = win::FindWindowExW(document, nullptr, wanted.c_str(), nullptr);
    if (found.content == nullptr) return found;
    // A show takes W's last two children, while the coordinates take its first two, V before H.
    if (use == LayoutGeometryUse::Show) {
        takeLastTwoChildren(found);
    } else {
        found.vertical = win::FindWindowExW(found.content, nullptr, nullptr, nullptr);
        if (found.vertical != nullptr) found.horizontal = win::FindWindowExW(found.content, found.vertical, nullptr, nullptr);
    }
    return found;
}

void fillContent(LayoutWindows& windows, const ContentWindows& found, const LayoutHostVersion& version) {
    // Each rectangle and its flag is set on its own, so a missing V still lets H be read.
    windows.hasContent = readRect(found.content, windows.content);
    windows.hasVertical = readRect(found.vertical, windows.vertical);
    windows.hasHorizontal = readRect(found.horizontal, windows.horizontal);
    windows.verticalBar = readScrollBar(found.vertical, version);
    windows.horizontalBar = readScrollBar(found.horizontal, version);
}

}  // namespace

LayoutWindows readLayoutWindows(LayoutGeometryUse use, const LayoutHostVersion& version) {
    LayoutWindows windows;
    // Without an active window every has flag stays false.
    const win::HWND active = win::GetActiveWindow();
    if (active == nullptr) return windows;

    win::HWND reference = active;
    win::HWND document = active;
    // Before FileMaker 16, R is the MDIClient child of the active window and D is R's first child;
    // from 16 on, the active window serves as both.
    if (!version.fm16Plus) {
        reference = win::FindWindowExW(active, nullptr, L"MDIClient", nullptr);
        document = reference != nullptr ? win::FindWindowExW(reference, nullptr, nullptr, nullptr) : nullptr;
        // On FileMaker 12 and later, for a show, a first document whose class has fewer than two
        // ':' is replaced by its next sibling, one step only.
        if (document != nullptr && version.fm12Plus && use == LayoutGeometryUse::Show &&
            !hasSecondColon(classNameOf(document))) {
            document = win::FindWindowExW(reference, document, nullptr, nullptr);
        }
    }
    // R can be found while D is not; then only hasReference is set.
    if (reference != nullptr) {
        windows.hasReference = true;
        windows.referenceOrigin = clientOrigin(reference);
    }
    if (document == nullptr) return windows;
    windows.hasDocument = true;
    windows.documentOrigin = clientOrigin(document);

    ContentWindows found;
    if (version.fm16Plus) {
        found = findOnFM16(active);
    } else if (version.fm12Plus) {
        found = findOnFM12(document, use);
    } else {
        // Before FileMaker 12 the scroll bars are D's dialog items 2 (V) and 1 (H), and no W is
        // looked for, so hasContent stays false.
        found.vertical = win::GetDlgItem(document, 2);
        found.horizontal = win::GetDlgItem(document, 1);
    }
    fillContent(windows, found, version);
    return windows;
}
