// Helpers for the menu tests: lines from text, and a compact rendering of the store's tree.
#pragma once

#include "menus/Plugin_Menus.h"

#include <string>

namespace menutest {

// Splits on '\n' only, so any '\r' stays inside the lines. A final piece with no newline is kept
// but an empty one is dropped: "a\nb" and "a\nb\n" both give {a, b}, while "a\n\nb" keeps the
// empty middle line.
inline ucstringlist linesOf(const std::wstring& text) {
    ucstringlist lines;
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every line gets a trailing "\n", the last one too, so joined(linesOf(L"a\nb")) gives "a\nb\n"
// rather than the original text.
inline std::wstring joined(const ucstringlist& lines) {
    std::wstring out;
    for (const ucstring& line : lines) out += line + L"\n";
    return out;
}

// The store is changed in place through menus; only the messages parseXMLText collected come back,
// empty when it reported nothing.
inline ucstringlist define(PluginMenus& menus, const std::wstring& text) {
    ucstringlist messages;
    menus.parseXMLText(linesOf(text), &messages);
    return messages;
}

// The node's own fields that differ from a cleared node, as "key=value" pieces.
inline std::wstring fieldsOf(const PluginMenuItem& n) {
    std::wstring out;
    auto add = [&](const std::wstring& key, const std::wstring& value) {
        // The first piece opens the brace and later ones add a comma; an empty value writes the
        // key alone as a flag. For example, value 'v' on a disabled node gives
        // "{value=v,disabled".
        out += (out.empty() ? L"{" : L",") + key + (value.empty() ? L"" : L"=" + value);
    };
    auto addColor = [&](const std::wstring& key, const PluginMenuRGB& c) {
        // Unset colours are skipped; a set one appears in getRGBHex form, such as "bg=#ff0000".
        if (c != _menuRGB_Unset) add(key, getRGBHex(c));
    };
    if (!n._userValue().empty()) add(L"value", n._userValue());
    if (!n.groupID().empty()) add(L"group", n.groupID());
    if (!n._database().empty()) add(L"db", n._database());
    if (!n._script().empty()) add(L"script", n._script());
    if (!n.failDatabase().empty()) add(L"faildb", n.failDatabase());
    if (!n.failScript().empty()) add(L"failscript", n.failScript());
    if (!n.enabled()) add(L"disabled", L"");
    if (n.persistent()) add(L"persistent", L"");
    if (n.modifiers() != 0) add(L"mods", std::to_wstring(n.modifiers()));
    if (n.style() != 0) add(L"style", std::to_wstring(n.style()));
    if (n.mark() != 0) add(L"mark", std::to_wstring(n.mark()));
    addColor(L"bg", n._bgColor());
    addColor(L"fg", n._fgColor());
    addColor(L"dbg", n._defaultBGColor());
    addColor(L"dfg", n._defaultFGColor());
    // A node with nothing to show adds no text at all, not "{}", so plain renders stay bare names.
    return out.empty() ? out : out + L"}";
}

inline std::wstring renderNode(PluginMenuIterator node, bool withFields) {
    // The name goes through encodeSlash, so a menu named A/B renders as A//B, as the editor tests
    // expect.
    std::wstring out = PluginMenus::encodeSlash(node->userName());
    if (withFields) out += fieldsOf(*node);
    // Leaves get no parentheses. Children go space-separated inside one pair, recursively, giving
    // for example "M(I{value=v} -)".
    if (node.number_of_children() == 0) return out;
    out += L"(";
    bool first = true;
    for (PluginMenuTree::sibling_iterator child = node.begin(); child != node.end(); ++child) {
        if (!first) out += L" ";
        first = false;
        out += renderNode(PluginMenuIterator(child.node), withFields);
    }
    return out + L")";
}

// Every menu in store order, "; " between them.
inline std::wstring render(const PluginMenus& menus, bool withFields = false) {
    std::wstring out;
    const PluginMenuTree& t = menus.menuItems();
    // Only the top-level siblings are walked here, up to the tree's feet sentinel; each one's
    // subtree comes from renderNode.
    for (PluginMenuTree::sibling_iterator menu(t.begin()); menu.node != t.feet; ++menu) {
        if (!out.empty()) out += L"; ";
        out += renderNode(PluginMenuIterator(menu.node), withFields);
    }
    return out;
}

}  // namespace menutest
