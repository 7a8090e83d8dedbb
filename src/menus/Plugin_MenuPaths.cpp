// Name escapes and the resolution of menu paths.
#include "menus/Plugin_Menus.h"

#include "text/StrCat.h"

namespace {

bool hasSlashes(const ucstring& text) { return text.find_first_of(L"/\\") != ucstring::npos; }

}  // namespace

ucstring PluginMenus::encodeSlash(const ucstring& text) {
    if (!hasSlashes(text)) return text;
    return stringReplaceAll(stringReplaceAll(text, L"/", L"//"), L"\\", L"\\\\");
}

ucstring PluginMenus::decodeSlash(const ucstring& text) {
    if (!hasSlashes(text)) return text;
    return stringReplaceAll(stringReplaceAll(stringReplaceAll(text, L"//", L"/"), L"\\/", L"/"), L"\\\\", L"\\");
}

ucstring PluginMenus::encodeSlash2(const ucstring& text) {
    return stringReplaceAll(stringReplaceAll(stringReplaceAll(text, L"//", L"$FS$"), L"\\/", L"$FS$"), L"\\\\",
                            L"$BS$");
}

ucstring PluginMenus::decodeSlash2(const ucstring& text) {
    return stringReplaceAll(stringReplaceAll(text, L"$FS$", L"//"), L"$BS$", L"\\\\");
}

namespace {

// A path segment, protected by encodeSlash2, as the name it stands for.
ucstring segmentName(const ucstring& segment) { return PluginMenus::decodeSlash(PluginMenus::decodeSlash2(segment)); }

// Splits `text` at its first "/" into head and rest; false when that "/" is at either end.
bool splitFirst(const ucstring& text, ucstring* head, ucstring* rest) {
    const std::size_t slash = text.find(L'/');
    if (slash == 0 || slash == text.size() - 1) return false;
    *head = text.substr(0, slash);
    *rest = text.substr(slash + 1);
    return true;
}

std::size_t countSegments(const ucstring& text) {
    std::size_t count = 1;
    for (wchar_t c : text)
        if (c == L'/') ++count;
    return count;
}

}  // namespace

PluginMenuIterator PluginMenus::findMenuItem(const ucstring& path, bool* found, ucstring* error, bool createItems,
                                             bool forInsert) {
    ucstring localError;
    ucstring& message = error != nullptr ? *error : localError;
    message.clear();
    if (found != nullptr) *found = false;
    auto fail = [&](const ucstring& text) {
        message = text;
        return menuItems_.end();
    };

    const ucstring trimmed = stringTrim(path);
    if (trimmed.empty()) return fail(L"Menu item path is empty.");
    const ucstring protectedPath = stringReplaceAll(encodeSlash2(trimmed), L'\\', L'/');
    if (countSegments(protectedPath) > PluginMenuMaxPathDepth) return fail(L"Menu item path is too deep.");

    ucstring menuSegment = protectedPath;
    ucstring rest = protectedPath;
    if (protectedPath.find(L'/') != ucstring::npos && !splitFirst(protectedPath, &menuSegment, &rest))
        return fail(StrCatSeed() + L"Unknown menu (invalid path; '" + decodeSlash2(protectedPath) + L")");

    const ucstring menuName = segmentName(menuSegment);
    bool exists = false;
    PluginMenuIterator current = findMenu(menuName, &exists);
    if (!exists) {
        if (!createItems) return fail(StrCatSeed() + L"Unknown menu: " + encodeSlash(menuName));
        current = addMenu(menuName);
    }

    while (rest.find(L'/') != ucstring::npos) {
        ucstring segment;
        ucstring remainder;
        if (!splitFirst(rest, &segment, &remainder))
            return fail(StrCatSeed() + L"Unknown submenu (invalid path; '" + decodeSlash2(rest) + L")");
        const ucstring submenuName = segmentName(segment);
        PluginMenuIterator child = findMenuItem(current, submenuName, &exists);
        if (!exists) {
            if (!createItems) return fail(StrCatSeed() + L"Unknown submenu: " + encodeSlash(submenuName));
            child = addMenuItem(current, submenuName);
        }
        current = child;
        rest = remainder;
    }

    const ucstring lastName = segmentName(rest);
    PluginMenuIterator result;
    if (forInsert && stringUpperCase(lastName) == L"__LAST__") {
        result = menuItems_.append_child(current, PluginMenuItem());
    } else {
        PluginMenuIterator item = findMenuItem(current, lastName, &exists);
        if (!exists) return fail(StrCatSeed() + L"Unknown menu item: " + encodeSlash(lastName));
        result = forInsert ? menuItems_.insert(item, PluginMenuItem()) : item;
    }
    if (found != nullptr) *found = true;
    return result;
}
