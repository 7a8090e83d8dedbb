// Name escapes and the resolution of menu paths.
#include "menus/Plugin_Menus.h"

#include <algorithm>
#include <utility>

#include "text/StrCat.h"

namespace {

bool hasSlashes(const ucstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c == L'/' || c == L'\\'; });
}

}  // namespace

ucstring PluginMenus::encodeSlash(const ucstring& text) {
    ucstring encoded;
    appendEncodedSlash(encoded, text);
    return encoded;
}

void PluginMenus::appendEncodedSlash(ucstring& out, const ucstring& text) {
    if (!hasSlashes(text)) {
        out += text;
        return;
    }
    for (wchar_t c : text) {
        out += c;
        if (c == L'/' || c == L'\\') out += c;
    }
}

ucstring PluginMenus::textAroundEncodedName(std::wstring_view before, const ucstring& name, std::wstring_view after) {
    ucstring text;
    text.reserve(before.size() + name.size() + after.size());
    text += before;
    appendEncodedSlash(text, name);
    text += after;
    return text;
}

ucstring PluginMenus::decodeSlash(const ucstring& text) {
    if (!hasSlashes(text)) return text;
    return stringReplaceAll(stringReplaceAll(stringReplaceAll(text, L"//", L"/"), L"\\/", L"/"), L"\\\\", L"\\");
}

ucstring PluginMenus::decodeSlash(ucstring&& text) {
    if (!hasSlashes(text)) return std::move(text);
    return decodeSlash(std::as_const(text));
}

ucstring PluginMenus::encodeSlash2(const ucstring& text) {
    return stringReplaceAll(stringReplaceAll(stringReplaceAll(text, L"//", L"$FS$"), L"\\/", L"$FS$"), L"\\\\",
                            L"$BS$");
}

ucstring PluginMenus::decodeSlash2(const ucstring& text) {
    return stringReplaceAll(stringReplaceAll(text, L"$FS$", L"//"), L"$BS$", L"\\\\");
}

ucstringlist PluginMenus::splitMenuPath(const ucstring& path) {
    ucstringlist names(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        const wchar_t next = i + 1 < path.size() ? path[i + 1] : L'\0';
        if ((c == L'/' && next == L'/') || (c == L'\\' && next == L'/')) {
            names.back() += L'/';
            ++i;
        } else if (c == L'\\' && next == L'\\') {
            names.back() += L'\\';
            ++i;
        } else if (c == L'/' || c == L'\\') {
            names.emplace_back();
        } else {
            names.back() += c;
        }
    }
    return names;
}

namespace {

// The names from `first` on, escaped and joined again, as the messages show a path.
ucstring escapedPath(const ucstringlist& names, std::size_t first) {
    ucstring text;
    for (std::size_t i = first; i < names.size(); ++i) {
        if (i > first) text += L'/';
        text += PluginMenus::encodeSlash(names[i]);
    }
    return text;
}

// A node with children is a submenu, whatever its mark.
bool isInsertMenuReference(PluginMenuIterator node) {
    return node.number_of_children() == 0 && node->mark() == PluginMenuMarkInsertMenu;
}

// Whether the names from `first` on start or end with a separator where a name is needed: the rest
// of a path begins with "/", or its only "/" is its last character.
bool badSplit(const ucstringlist& names, std::size_t first) {
    return names[first].empty() || (names.size() - first == 2 && names[first + 1].empty());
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
    const ucstringlist names = splitMenuPath(trimmed);
    if (names.size() > PluginMenuMaxPathDepth) return fail(L"Menu item path is too deep.");
    if (names.size() > 1 && badSplit(names, 0))
        return fail(StrCatSeed() + L"Unknown menu (invalid path; '" + escapedPath(names, 0) + L")");

    // A path without a separator names both the menu and the item looked up inside it.
    const ucstring& menuName = names[0];
    menusChanging(menuName);
    bool exists = false;
    PluginMenuIterator current = findMenu(menuName, &exists);
    if (!exists) {
        if (!createItems) return fail(StrCatSeed() + L"Unknown menu: " + encodeSlash(menuName));
        current = addMenu(menuName);
    }

    std::size_t next = names.size() > 1 ? 1 : 0;
    for (; next + 1 < names.size(); ++next) {
        if (badSplit(names, next))
            return fail(StrCatSeed() + L"Unknown submenu (invalid path; '" + escapedPath(names, next) + L")");
        const ucstring& submenuName = names[next];
        PluginMenuIterator child = findMenuItem(current, submenuName, &exists);
        // A reference shows another menu's items in its place and holds none of its own: an item
        // inserted below it would turn it into a plain submenu.
        if (exists && forInsert && isInsertMenuReference(child))
            return fail(StrCatSeed() + L"Unknown submenu: " + encodeSlash(submenuName) +
                        L" (it inserts the menu of that name; insert the item into that menu)");
        if (!exists) {
            if (!createItems) return fail(StrCatSeed() + L"Unknown submenu: " + encodeSlash(submenuName));
            child = addMenuItem(current, submenuName);
        }
        current = child;
    }

    const ucstring& lastName = names[next];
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
