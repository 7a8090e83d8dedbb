// Reading menu definitions in JSON into the store.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuMessages.h"
#include "menus/Plugin_MenuTokens.h"
#include "text/StrCat.h"
#include "values/QorJSONDocument.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Value = QorJSONValue;

// Whether the value's text, trimmed and with its ASCII letters upper-cased, is `upperWord`. Plain
// ASCII text is compared in place; other text is decoded first.
bool isWord(Value value, std::wstring_view upperWord) {
    // For a text value the bytes are scanned first: if every byte is below 0x80 they are compared
    // to `upperWord` directly, with no wide string built. Non-ASCII text and non-text values fall
    // through to the decoded comparison. For example, " Menu " trims and upper-cases to "MENU".
    if (value.isText()) {
        const std::string_view bytes = value.utf8();
        bool ascii = true;
        for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) return stringNormalizeEquals(bytes, upperWord);
    }
    return stringNormalize(value.text()) == upperWord;
}

// A missing member and an empty string both give empty text, so callers cannot tell them apart.
ucstring text(Value object, std::wstring_view key) {
    const Value value = object.member(key);
    return value ? value.text() : ucstring();
}

ucstring trimmedText(Value object, std::wstring_view key) { return stringTrim(text(object, key)); }

// A member's text passed to `parse`, or `absent` when the member is missing.
template <class Parse, class Result>
Result parsed(Value object, std::wstring_view key, Parse parse, Result absent) {
    // `parse` runs only for a present member, and it gets even empty text. `absent` is returned
    // untouched otherwise.
    const Value value = object.member(key);
    return value ? parse(value.text()) : absent;
}

// A colour is parsed from a string's bytes as they stand.
PluginMenuRGB color(Value object, std::wstring_view key) {
    // A text value is parsed from its UTF-8 bytes. A present non-text value goes through its text
    // form. A missing one gives _menuRGB_Unset, which the JSON writer treats as "leave the key
    // out".
    const Value value = object.member(key);
    if (value && value.isText()) return parseRGBHexUTF8(value.utf8());
    return value ? parseRGBHex(value.text()) : _menuRGB_Unset;
}

// The default applies only when the key is missing; a present value's own flag() decides
// otherwise.
bool flag(Value object, std::wstring_view key, bool absent) {
    const Value value = object.member(key);
    return value ? value.flag() : absent;
}

// A missing "modifierkeys" gives 0, the same value the writer omits, so a written menu reads back
// unchanged.
std::int16_t modifiers(Value object) { return parsed(object, L"modifierkeys", menuModifiersFromTokens, std::int16_t(0)); }

std::int16_t style(Value object) { return parsed(object, L"style", menuStyleFromTokens, std::int16_t(0)); }

// A missing "mark" gives PluginMenuMarkNone rather than 0.
std::int16_t mark(Value object) {
    return parsed(object, L"mark", menuMarkFromToken, std::int16_t(PluginMenuMarkNone));
}

// The items array of a menu or submenu object, or a missing value when it is absent or not an array.
Value itemsOf(Value object) {
    // The default-constructed Value tests false, so callers check `!itemsOf(...)` for both a
    // missing key and a non-array one.
    const Value items = object.member(L"items");
    return items && items.isArray() ? items : Value();
}

// Array positions are widened to int64 for stringFromInteger.
ucstring numberText(std::size_t value) {
    return ucstringFromString(stringFromInteger(static_cast<std::int64_t>(value)));
}

// ---- Item objects ---------------------------------------------------------------------------------

bool readMenuItemObject(Value object, PluginMenuItem& node, ucstring* error) {
    // The separator test runs on the trimmed name before decodeSlash. A "-" item takes only its
    // name, groupid and modifiers; every other field keeps the PluginMenuItem default.
    ucstring name = trimmedText(object, L"name");
    if (name.empty()) {
        *error = L"Menu item must contain a \"name\" value.";
        return false;
    }
    const bool separator = name == L"-";
    node.mutableUserName() = PluginMenus::decodeSlash(std::move(name));
    writeIfSet(node, &PluginMenuItem::mutableGroupID, trimmedText(object, L"groupid"));
    node.setModifiers(modifiers(object));
    // Value, db, script, colours, enabled, style and mark are read only for non-separators.
    // "enabled" defaults to true when missing.
    if (separator) return true;
    node.mutableUserValue() = text(object, L"value");
    node.mutableDatabase() = trimmedText(object, L"db");
    node.mutableScript() = text(object, L"script");
    node.mutableBGColor() = color(object, L"bgcolor");
    node.mutableFGColor() = color(object, L"fgcolor");
    node.setEnabled(flag(object, L"enabled", true));
    node.setStyle(style(object));
    node.setMark(mark(object));
    return true;
}

// Takes the object's trimmed "name", which may be neither missing nor "-", as the node's name.
bool readRequiredName(Value object, PluginMenuItem& node, const wchar_t* missingMessage, const wchar_t* dashMessage,
                      ucstring* error) {
    // The message depends on the case: "   " trims to empty and gets missingMessage, while " - "
    // trims to "-" and gets dashMessage. Nothing is written to the node on failure.
    ucstring name = trimmedText(object, L"name");
    if (name.empty() || name == L"-") {
        *error = name.empty() ? missingMessage : dashMessage;
        return false;
    }
    node.mutableUserName() = PluginMenus::decodeSlash(std::move(name));
    return true;
}

// An insert-menu node keeps only name, groupid and modifiers. Its mark is forced to
// PluginMenuMarkInsertMenu, which is how generateJSON tells it apart from a menu item when writing
// it back.
bool readInsertMenuObject(Value object, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(object, node, L"Insert menu item must contain a \"name\" value.",
                          L"Insert menu item \"name\" cannot be \"-\".", error))
        return false;
    writeIfSet(node, &PluginMenuItem::mutableGroupID, trimmedText(object, L"groupid"));
    node.setModifiers(modifiers(object));
    node.setMark(PluginMenuMarkInsertMenu);
    return true;
}

// The "items" array is only checked here. Its elements are read by readJSONMenuItems after this
// node has been appended to the tree. The default* keys fill the same fields that hold a plain
// item's value, db and script.
bool readSubmenuObject(Value object, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(object, node, L"The submenu must have a \"name\" value.",
                          L"Submenu \"name\" cannot be \"-\".", error))
        return false;
    if (!itemsOf(object)) {
        *error = StrCatSeed() + L"The '" + node.userName() + L"' submenu does not contain a valid \"items\" value.";
        return false;
    }
    node.mutableUserValue() = text(object, L"defaultvalue");
    writeIfSet(node, &PluginMenuItem::mutableGroupID, trimmedText(object, L"groupid"));
    node.mutableDatabase() = trimmedText(object, L"defaultdb");
    node.mutableScript() = text(object, L"defaultscript");
    writeIfSet(node, &PluginMenuItem::mutableDefaultBGColor, color(object, L"defaultbgcolor"));
    writeIfSet(node, &PluginMenuItem::mutableDefaultFGColor, color(object, L"defaultfgcolor"));
    node.mutableBGColor() = color(object, L"bgcolor");
    node.mutableFGColor() = color(object, L"fgcolor");
    node.setEnabled(flag(object, L"enabled", true));
    node.setModifiers(modifiers(object));
    node.setStyle(style(object));
    return true;
}

// `name` arrives already trimmed and slash-decoded from readJSONMenu. "persistent" defaults to
// false, so a menu is kept across starts only when asked.
void readMenuObject(Value object, ucstring&& name, PluginMenuItem& menu) {
    menu.mutableUserName() = std::move(name);
    menu.mutableUserValue() = text(object, L"defaultvalue");
    menu.mutableDatabase() = trimmedText(object, L"defaultdb");
    menu.mutableScript() = text(object, L"defaultscript");
    writeIfSet(menu, &PluginMenuItem::mutableFailDatabase, trimmedText(object, L"faildb"));
    writeIfSet(menu, &PluginMenuItem::mutableFailScript, text(object, L"failscript"));
    writeIfSet(menu, &PluginMenuItem::mutableDefaultBGColor, color(object, L"defaultbgcolor"));
    writeIfSet(menu, &PluginMenuItem::mutableDefaultFGColor, color(object, L"defaultfgcolor"));
    menu.setPersistent(flag(object, L"persistent", false));
    menu.setModifiers(modifiers(object));
}

// The keys that updatemenuitem and insertmenuitem change when present.
void applyPresentKeys(Value object, PluginMenuItem& node) {
    // Only keys present in the object overwrite the node; absent keys leave its current values.
    if (const Value v = object.member(L"groupid")) node.mutableGroupID() = stringTrim(v.text());
    if (const Value v = object.member(L"modifierkeys")) node.setModifiers(menuModifiersFromTokens(v.text()));
    // The name tested is the node's current one, so a separator gets only groupid and modifiers,
    // as in readMenuItemObject. readJSONInsertMenuItem sets the new name before calling this.
    if (node.userName() == L"-") return;
    if (const Value v = object.member(L"value")) node.mutableUserValue() = v.text();
    if (const Value v = object.member(L"db")) node.mutableDatabase() = stringTrim(v.text());
    if (const Value v = object.member(L"script")) node.mutableScript() = v.text();
    if (const Value v = object.member(L"enabled")) node.setEnabled(v.flag());
    if (const Value v = object.member(L"style")) node.setStyle(menuStyleFromTokens(v.text()));
    if (const Value v = object.member(L"mark")) node.setMark(menuMarkFromToken(v.text()));
    // Unlike color(), present colours always go through their text form here.
    if (const Value v = object.member(L"bgcolor")) node.mutableBGColor() = parseRGBHex(v.text());
    if (const Value v = object.member(L"fgcolor")) node.mutableFGColor() = parseRGBHex(v.text());
}

// parseJSON recognises error lines by this "ERROR" prefix and puts the definition's array position
// in front.
ucstring errorLine(const ucstring& message) { return StrCatSeed() + L"ERROR: " + message; }

// Whether the UTF-8 text holds "mirvel" in double quotes, in any case.
bool holdsMirVelKey(const std::string& bytes) {
    // The search is naive and case-insensitive for ASCII letters only. It matches at any position,
    // so `{"MIRVEL":[...]}` counts. Text shorter than the 8-byte key is rejected at once.
    static constexpr std::string_view key = "\"mirvel\"";
    if (bytes.size() < key.size()) return false;
    for (std::size_t at = 0; at + key.size() <= bytes.size(); ++at) {
        std::size_t matched = 0;
        while (matched < key.size()) {
            char c = bytes[at + matched];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != key[matched]) break;
            ++matched;
        }
        if (matched == key.size()) return true;
    }
    return false;
}

// Reads one object of the "MirVel" array; answers its message line.
ucstring readJSONDefinition(PluginMenus& menus, Value object) {
    // The trimmed, case-folded "type" word chooses the reader, so "menu", " Menu " and "MENU" all
    // reach readJSONMenu. The reader's answer becomes this definition's message line.
    if (!object.isArray()) return L"ERROR: Not a JSON Object.";
    const Value type = object.member(L"type");
    if (!type) return L"ERROR: Object does not contain a \"type\" value.";
    if (isWord(type, L"MENU")) return menus.readJSONMenu(object);
    if (isWord(type, L"UPDATEMENUITEM")) return menus.readJSONUpdateMenuItem(object);
    if (isWord(type, L"INSERTMENUITEM")) return menus.readJSONInsertMenuItem(object);
    if (isWord(type, L"DELETEMENUITEM")) return menus.readJSONDeleteMenuItem(object);
    return L"ERROR: Unknown \"type\" value.";
}

}  // namespace

// ---- Documents ------------------------------------------------------------------------------------

void PluginMenus::parseJSONText(const ucstringlist& definition, ucstringlist* messages) {
    // Persistent menus are rewritten only when readJSONText parsed the text; a size or syntax
    // failure leaves them as they were.
    if (readJSONText(definition, messages)) keepPersistentMenus(*this, messages);
}

bool PluginMenus::readJSONText(const ucstringlist& definition, ucstringlist* messages) {
    if (!menuOutputGiven(messages)) return false;
    // The estimate counts wide characters plus 2 for each CRLF; for example, three 10-character
    // lines give 36. UTF-8 can take more bytes than this, so the real size is checked again after
    // conversion.
    std::size_t length = 0;
    for (const ucstring& line : definition) length += line.size() + 2;
    std::string bytes;
    ucstring error;
    bool tooLarge = length > PluginMenuJSONMaxInputBytes;
    if (!tooLarge) {
        // An allocation failure while reserving or appending is reported as "too large" instead of
        // escaping to the caller.
        try {
            bytes.reserve(length);
            for (const ucstring& line : definition) {
                ucstringToUTF8String(line, &bytes);
                bytes += "\r\n";
            }
        } catch (const std::bad_alloc&) {
            tooLarge = true;
        }
    }
    if (tooLarge || bytes.size() > PluginMenuJSONMaxInputBytes) {
        error = L"JSON text is larger than the reader accepts.";
    } else {
        // Text without the key is taken as a bare list of definitions. `{"type":"menu",...}`
        // becomes `{"MirVel":[{"type":"menu",...}]}`. The 13 wrapper bytes are added after the
        // size check.
        if (!holdsMirVelKey(bytes)) bytes = "{\"MirVel\":[" + bytes + "]}";
        QorJSONDocument document;
        const std::string reason = document.read(bytes);
        if (reason.empty()) {
            std::string().swap(bytes);  // the document holds its own texts
            parseJSON(document, messages);
            return true;
        }
        error = ucstringFromUTF8String(reason);
    }
    // Size and parse failures share this prefix. Returning false keeps callers from rewriting the
    // persistent menus.
    reportMenuFailure(messages, L"Error parsing json: " + error);
    return false;
}

void PluginMenus::parseJSON(const QorJSONDocument& document, ucstringlist* messages) {
    if (!menuOutputGiven(messages)) return;
    // Without the array, only this one message is pushed, and no "Menu JSON Parsed." line follows.
    const Value definitions = document.root().member(L"MirVel");
    if (!definitions || !definitions.isArray()) {
        messages->push_back(L"JSON does not contain a valid \"mirvel\" array.");
        return;
    }
    // `index` advances for every element, whatever its outcome, so "mirvel[2]" always means the
    // third element. Each element yields exactly one message line.
    std::size_t index = 0;
    for (Value object = definitions.firstChild(); object; object = object.nextSibling(), ++index) {
        ucstring line = readJSONDefinition(*this, object);
        // An error line names the object it comes from.
        if (line.starts_with(L"ERROR")) line = StrCatSeed() + L"mirvel[" + numberText(index) + L"]: " + line;
        messages->push_back(std::move(line));
    }
    messages->push_back(L"Menu JSON Parsed.");
}

// ---- Menus --------------------------------------------------------------------------------------

ucstring PluginMenus::readJSONMenu(Value object) {
    // An empty action or "NEW" creates and "UPDATE" replaces; anything else is refused before the
    // store changes. An update naming a missing menu creates it and still reports "updated".
    const ucstring action = stringNormalize(text(object, L"action"));
    const bool update = action == L"UPDATE";
    if (!update && !action.empty() && action != L"NEW") return errorLine(L"Invalid \"action\" value in menu object.");
    ucstring name = decodeSlash(trimmedText(object, L"name"));
    if (name.empty()) return errorLine(L"The menu must have a name.");
    bool exists = false;
    const PluginMenuIterator previous = findMenu(name, &exists);
    if (exists && !update)
        return errorLine(StrCatSeed() + L"A menu with the name '" + encodeSlash(name) + L"' already exists.");
    // Only an existing menu is put to shownMenuRefusal; a non-empty answer stops the replacement
    // with the old menu untouched.
    if (ucstring refusal = exists ? shownMenuRefusal(previous, L"replaced") : ucstring(); !refusal.empty())
        return errorLine(refusal);
    const Value items = itemsOf(object);
    if (!items)
        return errorLine(StrCatSeed() + L"The '" + name + L"' menu does not contain a valid \"items\" value.");

    // Every check that can refuse has run before menusChanging and the first change to the tree.
    menusChanging(name);
    // The new menu is built in front of the old one, which goes only once its successor is whole. A new
    // menu that fails part-way stays with the items read before the failure.
    PluginMenuIterator menu = menuItems_.insert(menuItems_.begin(), PluginMenuItem());
    readMenuObject(object, std::move(name), *menu);
    const ucstring error = readJSONMenuItems(menu, items);
    if (!error.empty()) {
        if (exists)
            menuItems_.erase(menu);
        else
            indexNewMenu(menu);  // it stays, so it is found like any other
        return errorLine(error);
    }
    // The new menu is indexed before the old one is deleted. Both carry the same name at this
    // point.
    indexNewMenu(menu);
    if (exists) deleteMenu(previous);
    // Only updates are recorded with noteSessionMenuName.
    if (update) noteSessionMenuName(menu->userName());
    return textAroundEncodedName(L"Menu '", menu->userName(), update ? L"' updated." : L"' added.");
}

// Items are appended in document order. The first bad element stops the walk and its error is
// returned, while earlier siblings and their subtrees stay attached. An element whose type is none
// of the three words is skipped without a message.
ucstring PluginMenus::readJSONMenuItems(PluginMenuIterator parent, Value items) {
    ucstring error;
    for (Value element = items.firstChild(); element; element = element.nextSibling()) {
        if (!element.isArray()) return L"Menu item is not a JSON Object.";
        const Value type = element.member(L"type");
        if (!type) return L"Menu item does not contain a \"type\" value.";
        PluginMenuItem node;
        if (isWord(type, L"MENUITEM")) {
            if (!readMenuItemObject(element, node, &error)) return error;
            menuItems_.append_child(parent, std::move(node));
        } else if (isWord(type, L"INSERTMENU")) {
            if (!readInsertMenuObject(element, node, &error)) return error;
            menuItems_.append_child(parent, std::move(node));
        } else if (isWord(type, L"SUBMENU")) {
            if (!readSubmenuObject(element, node, &error)) return error;
            // The parser's nesting limit bounds this recursion.
            error = readJSONMenuItems(menuItems_.append_child(parent, std::move(node)), itemsOf(element));
            if (!error.empty()) return error;
        }
    }
    return error;
}

// ---- Changes by path ------------------------------------------------------------------------------

ucstring PluginMenus::readJSONUpdateMenuItem(Value object) {
    // The "name" here is a path resolved by findMenuItem. When nothing is found, findMenuItem's
    // error text becomes the message line.
    const ucstring path = trimmedText(object, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to update (\"name\" value).");
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error);
    applyPresentKeys(object, *node);
    return textAroundEncodedName(L"Menu item '", node->userName(), L"' updated.");
}

// Both "name" and "before" are required. "autocreatemenu" (default false) is passed to
// findMenuItem. The node it answers receives the decoded name first, and then any present keys.
ucstring PluginMenus::readJSONInsertMenuItem(Value object) {
    const ucstring name = trimmedText(object, L"name");
    if (name.empty()) return errorLine(L"You must specify a name for the insertmenuitem tag (\"name\" value).");
    const ucstring before = trimmedText(object, L"before");
    if (before.empty())
        return errorLine(L"You must specify which menu item to insert this menu before (\"before\" value).");
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(before, &found, &error, flag(object, L"autocreatemenu", false), true);
    if (!found) return errorLine(error);
    node->mutableUserName() = decodeSlash(name);
    applyPresentKeys(object, *node);
    return textAroundEncodedName(L"Menu item '", name, L"' inserted.");
}

// The deletion is refused when the top-level menu holding the item is refused by shownMenuRefusal.
ucstring PluginMenus::readJSONDeleteMenuItem(Value object) {
    const ucstring path = trimmedText(object, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to delete (\"name\" value.");
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error);
    if (ucstring refusal = shownMenuRefusal(topLevelMenu(node), L"changed"); !refusal.empty()) return errorLine(refusal);
    // The name is copied because deleteMenu removes the node it would be read from.
    const ucstring name = node->userName();
    deleteMenu(node);
    return textAroundEncodedName(L"Menu item '", name, L"' deleted.");
}
