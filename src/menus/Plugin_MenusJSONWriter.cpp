// Writing a menu of the store back as JSON lines.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuTokens.h"
#include "text/StrCat.h"

namespace {

ucstring escapeJSON(const ucstring& text) {
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    ucstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
            case L'"': out += L"\\\""; break;
            case L'\\': out += L"\\\\"; break;
            case L'\r': out += L"\\r"; break;
            case L'\n': out += L"\\n"; break;
            case L'\t': out += L"\\t"; break;
            default:
                if (static_cast<std::uint32_t>(c) < 0x20) {
                    out += L"\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
                break;
        }
    }
    return out;
}

// Names are slash-encoded and then escaped, the reverse of the reader's decodeSlash after JSON
// decoding.
ucstring nameText(const ucstring& name) { return escapeJSON(PluginMenus::encodeSlash(name)); }

// One object's line, built key by key; keys holding their default value are left out.
class ObjectWriter {
public:
    // `opening` already holds the indent, the brace, the type and the name. Each key after it is
    // appended as `, "key" : value`.
    explicit ObjectWriter(ucstring opening) : line_(std::move(opening)) {}

    // Empty values are left out. The reader gives empty text for a missing key, so the result
    // reads back the same.
    void text(const wchar_t* key, const ucstring& value) {
        if (!value.empty()) bare(key, StrCatSeed() + L'"' + escapeJSON(value) + L'"');
    }
    // The value is written unquoted, as the literals true and false need.
    void bare(const wchar_t* key, const ucstring& value) {
        line_ += StrCatSeed() + L", \"" + key + L"\" : " + value;
    }
    // Unset colours are omitted; the reader turns a missing colour back into _menuRGB_Unset.
    void color(const wchar_t* key, const PluginMenuRGB& value) {
        if (value != _menuRGB_Unset) text(key, getRGBHex(value));
    }
    void modifiers(std::int16_t value) {
        if (value != 0) text(L"modifierkeys", menuModifiersToTokens(value));
    }
    void style(std::int16_t value) {
        if (value != 0) text(L"style", menuStyleToTokens(value));
    }
    // Only false is written, because a missing "enabled" reads back as true.
    void enabled(bool value) {
        if (!value) bare(L"enabled", L"false");
    }
    // No brace is added here; `ending` supplies "}," or "}" for items and "," for (sub)menus,
    // whose "items" key follows on later lines.
    ucstring close(const wchar_t* ending) { return line_ + ending; }

private:
    ucstring line_;
};

// The action is "update", so reading the output back replaces a menu of the same name instead of
// failing with "already exists".
ucstring menuLine(const ucstring& indent, const PluginMenuItem& menu) {
    ObjectWriter object(StrCatSeed() + indent + L"{\"type\" : \"menu\", \"name\" : \"" + nameText(menu.userName()) +
                        L"\", \"action\" : \"update\"");
    object.text(L"defaultvalue", menu.userValue());
    object.text(L"defaultdb", menu.database());
    object.text(L"defaultscript", menu.script());
    object.text(L"faildb", menu.failDatabase());
    object.text(L"failscript", menu.failScript());
    if (menu.persistent()) object.bare(L"persistent", L"true");
    object.modifiers(menu.modifiers());
    object.color(L"defaultbgcolor", menu.defaultBGColor());
    object.color(L"defaultfgcolor", menu.defaultFGColor());
    return object.close(L",");
}

// The submenu's value, db and script go out under the default* keys that readSubmenuObject reads
// them from.
ucstring submenuLine(const ucstring& indent, const PluginMenuItem& submenu) {
    ObjectWriter object(StrCatSeed() + indent + L"{\"type\" : \"submenu\", \"name\" : \"" +
                        nameText(submenu.userName()) + L'"');
    object.text(L"defaultvalue", submenu.userValue());
    object.text(L"groupid", submenu.groupID());
    object.text(L"defaultdb", submenu.database());
    object.text(L"defaultscript", submenu.script());
    object.enabled(submenu.enabled());
    object.modifiers(submenu.modifiers());
    object.style(submenu.style());
    object.color(L"defaultbgcolor", submenu.defaultBGColor());
    object.color(L"defaultfgcolor", submenu.defaultFGColor());
    object.color(L"bgcolor", submenu.bgColor());
    object.color(L"fgcolor", submenu.fgColor());
    return object.close(L",");
}

// Only the three keys that readInsertMenuObject reads are written.
ucstring insertMenuLine(const ucstring& indent, const PluginMenuItem& reference, const wchar_t* ending) {
    ObjectWriter object(StrCatSeed() + indent + L"{\"type\" : \"insertmenu\", \"name\" :\"" +
                        nameText(reference.userName()) + L'"');
    object.text(L"groupid", reference.groupID());
    object.modifiers(reference.modifiers());
    return object.close(ending);
}

ucstring menuItemLine(const ucstring& indent, const PluginMenuItem& item, const wchar_t* ending) {
    ObjectWriter object(StrCatSeed() + indent + L"{\"type\" : \"menuitem\", \"name\" : \"" +
                        nameText(item.userName()) + L'"');
    object.text(L"value", item.userValue());
    object.text(L"groupid", item.groupID());
    object.text(L"db", item.database());
    object.text(L"script", item.script());
    object.enabled(item.enabled());
    object.modifiers(item.modifiers());
    object.style(item.style());
    // An empty mark token is dropped by text().
    object.text(L"mark", menuMarkToToken(item.mark()));
    object.color(L"bgcolor", item.bgColor());
    object.color(L"fgcolor", item.fgColor());
    return object.close(ending);
}

}  // namespace

// Lines are written in order: the object line, an "items" key, "[", each child at 8 more spaces,
// "]", then "}" or "}," as `moreItems` says. With an empty indent, the array sits at 4 spaces and
// the children at 8.
void PluginMenus::generateJSON(PluginMenuIterator menu, ucstringlist* output, bool moreItems, const ucstring& indent,
                               bool subMenu) const {
    if (output == nullptr) {
        MV_DEBUG(std::string("generateJSON: Could not generate JSON; output is NULL."));
        return;
    }
    output->push_back(subMenu ? submenuLine(indent, *menu) : menuLine(indent, *menu));
    const ucstring arrayIndent = indent + L"    ";
    output->push_back(arrayIndent + L"\"items\" :");
    output->push_back(arrayIndent + L"[");
    if (menu.number_of_children() == 0) MV_DEBUG(std::string("generateJSON: (sub)menu doesn't have any menu items..."));
    const ucstring childIndent = indent + L"        ";
    for (PluginMenuTree::sibling_iterator child = menu.begin(); child != menu.end(); ++child) {
        // A child gets a comma only when another sibling follows. Three children end in "},", "},"
        // and "}".
        const bool siblingFollows = child.node->next_sibling != nullptr;
        const wchar_t* ending = siblingFollows ? L"}," : L"}";
        // A child is written as a submenu exactly when it has children of its own; otherwise its
        // mark decides between insertmenu and menuitem.
        if (child.node->first_child != nullptr) {
            generateJSON(PluginMenuIterator(child.node), output, siblingFollows, childIndent, true);
        } else if (child->mark() == PluginMenuMarkInsertMenu) {
            output->push_back(insertMenuLine(childIndent, *child, ending));
        } else {
            output->push_back(menuItemLine(childIndent, *child, ending));
        }
    }
    output->push_back(arrayIndent + L"]");
    output->push_back(indent + (moreItems ? L"}," : L"}"));
}
