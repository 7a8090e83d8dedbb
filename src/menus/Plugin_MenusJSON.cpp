// Reading menu definitions in JSON into the store.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuTokens.h"
#include "text/StrCat.h"
#include "text/StringAscii.h"
#include "values/QorJSON.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Whether a normalized member name is `key`. Keys here are plain ASCII words, whose normalized form
// is the word in upper case: members are matched on it without normalizing the key each time.
bool isKey(std::wstring_view upper, std::wstring_view key) {
    if (upper.size() != key.size()) return false;
    for (std::size_t at = 0; at < key.size(); ++at) {
        const wchar_t c = key[at] >= L'a' && key[at] <= L'z' ? static_cast<wchar_t>(key[at] - L'a' + L'A') : key[at];
        if (upper[at] != c) return false;
    }
    return true;
}

// The member named `key` (any case), or null.
const QorVariable* member(const QorVariableArray& object, std::wstring_view key) {
    for (const QorVariable& candidate : object)
        if (isKey(candidate.nameUppercase(), key)) return &candidate;
    return nullptr;
}

QorVariable* member(QorVariableArray& object, std::wstring_view key) {
    return const_cast<QorVariable*>(member(std::as_const(object), key));
}

// The members of one item object with their normalized names, gathered in one pass: an item is
// looked up by a dozen keys. An object of many members is looked up in place.
class Members {
public:
    explicit Members(QorVariableArray& object) : object_(object) {
        if (object.size() > capacity) return;
        for (QorVariable& candidate : object) entries_[count_++] = {candidate.nameUppercase(), &candidate};
        gathered_ = true;
    }
    QorVariable* find(std::wstring_view key) const {
        if (!gathered_) return member(object_, key);
        for (std::size_t at = 0; at < count_; ++at)
            if (isKey(entries_[at].upper, key)) return entries_[at].value;
        return nullptr;
    }

private:
    struct Entry {
        std::wstring_view upper;
        QorVariable* value;
    };
    static constexpr std::size_t capacity = 24;
    QorVariableArray& object_;
    Entry entries_[capacity];
    std::size_t count_ = 0;
    bool gathered_ = false;
};

QorVariable* member(const Members& object, std::wstring_view key) { return object.find(key); }

bool isObject(const QorVariable& value) { return value.type() == QorVariableTypeArray; }

ucstring textOf(const QorVariable& value) { return value.variableAsString(StringLineEndingTypeCR); }

// The value's text without a copy when it is held as text; otherwise converted into `scratch`.
const ucstring& textRef(const QorVariable& value, ucstring& scratch) {
    if (value.type() == QorVariableTypeString || value.type() == QorVariableTypeFloatString) return value.stringValue();
    scratch = textOf(value);
    return scratch;
}

// Whether the value's text, normalized, is `upperWord` (upper-case ASCII), without copying it.
bool isWord(const QorVariable& value, std::wstring_view upperWord) {
    ucstring scratch;
    const ucstring& text = textRef(value, scratch);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && charIsSpace(text[begin])) ++begin;
    while (end > begin && charIsSpace(text[end - 1])) --end;
    if (end - begin != upperWord.size()) return false;
    for (std::size_t at = 0; at < upperWord.size(); ++at)
        if (asciiUpper(text[begin + at]) != upperWord[at]) return false;
    return true;
}

ucstring text(const QorVariableArray& object, std::wstring_view key) {
    const QorVariable* value = member(object, key);
    return value != nullptr ? textOf(*value) : ucstring();
}

ucstring trimmedText(const QorVariableArray& object, std::wstring_view key) { return stringTrim(text(object, key)); }

// The text of a member, moved out of a document that is read once and then dropped: each key is
// taken at most once per object.
template <class Object>
ucstring takeText(Object& object, std::wstring_view key) {
    QorVariable* value = member(object, key);
    if (value == nullptr) return ucstring();
    if (value->type() == QorVariableTypeString || value->type() == QorVariableTypeFloatString)
        return std::move(value->mutableStringValue());
    return textOf(*value);
}

template <class Object>
ucstring takeTrimmedText(Object& object, std::wstring_view key) { return stringTrim(takeText(object, key)); }

// A member's text passed to `parse` without a copy, or `absent` when the member is missing.
template <class Object, class Parse, class Result>
Result parsed(const Object& object, std::wstring_view key, Parse parse, Result absent) {
    const QorVariable* value = member(object, key);
    if (value == nullptr) return absent;
    ucstring scratch;
    return parse(textRef(*value, scratch));
}

template <class Object>
PluginMenuRGB color(const Object& object, std::wstring_view key) {
    return parsed(object, key, parseRGBHex, _menuRGB_Unset);
}

template <class Object>
bool flag(const Object& object, std::wstring_view key, bool absent) {
    const QorVariable* value = member(object, key);
    return value != nullptr ? value->variableAsBoolean() : absent;
}

template <class Object>
std::int16_t modifiers(const Object& object) {
    return parsed(object, L"modifierkeys", menuModifiersFromTokens, std::int16_t(0));
}

template <class Object>
std::int16_t style(const Object& object) {
    return parsed(object, L"style", menuStyleFromTokens, std::int16_t(0));
}

template <class Object>
std::int16_t mark(const Object& object) {
    return parsed(object, L"mark", menuMarkFromToken, std::int16_t(PluginMenuMarkNone));
}

// The items array of a menu or submenu object, or null when it is missing or not an array.
template <class Object>
QorVariableArray* itemsOf(Object& object) {
    QorVariable* items = member(object, L"items");
    return items != nullptr && isObject(*items) ? &items->mutableArrayValue() : nullptr;
}

ucstring numberText(std::size_t value) {
    return ucstringFromString(stringFromInteger(static_cast<std::int64_t>(value)));
}

// ---- Item objects ---------------------------------------------------------------------------------

bool readMenuItemObject(Members& object, PluginMenuItem& node, ucstring* error) {
    ucstring name = takeTrimmedText(object, L"name");
    if (name.empty()) {
        *error = L"Menu item must contain a \"name\" value.";
        return false;
    }
    const bool separator = name == L"-";
    node.mutableUserName() = PluginMenus::decodeSlash(std::move(name));
    node.mutableGroupID() = takeTrimmedText(object, L"groupid");
    node.setModifiers(modifiers(object));
    if (separator) return true;
    node.mutableUserValue() = takeText(object, L"value");
    node.mutableDatabase() = takeTrimmedText(object, L"db");
    node.mutableScript() = takeText(object, L"script");
    node.mutableBGColor() = color(object, L"bgcolor");
    node.mutableFGColor() = color(object, L"fgcolor");
    node.setEnabled(flag(object, L"enabled", true));
    node.setStyle(style(object));
    node.setMark(mark(object));
    return true;
}

// Takes the object's trimmed "name", which may be neither missing nor "-", as the node's name.
bool readRequiredName(Members& object, PluginMenuItem& node, const wchar_t* missingMessage,
                      const wchar_t* dashMessage, ucstring* error) {
    ucstring name = takeTrimmedText(object, L"name");
    if (name.empty() || name == L"-") {
        *error = name.empty() ? missingMessage : dashMessage;
        return false;
    }
    node.mutableUserName() = PluginMenus::decodeSlash(std::move(name));
    return true;
}

bool readInsertMenuObject(Members& object, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(object, node, L"Insert menu item must contain a \"name\" value.",
                          L"Insert menu item \"name\" cannot be \"-\".", error))
        return false;
    node.mutableGroupID() = takeTrimmedText(object, L"groupid");
    node.setModifiers(modifiers(object));
    node.setMark(PluginMenuMarkInsertMenu);
    return true;
}

bool readSubmenuObject(Members& object, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(object, node, L"The submenu must have a \"name\" value.",
                          L"Submenu \"name\" cannot be \"-\".", error))
        return false;
    if (itemsOf(object) == nullptr) {
        *error = StrCatSeed() + L"The '" + node.userName() + L"' submenu does not contain a valid \"items\" value.";
        return false;
    }
    node.mutableUserValue() = takeText(object, L"defaultvalue");
    node.mutableGroupID() = takeText(object, L"groupid");
    node.mutableDatabase() = takeTrimmedText(object, L"defaultdb");
    node.mutableScript() = takeText(object, L"defaultscript");
    node.mutableDefaultBGColor() = color(object, L"defaultbgcolor");
    node.mutableDefaultFGColor() = color(object, L"defaultfgcolor");
    node.mutableBGColor() = color(object, L"bgcolor");
    node.mutableFGColor() = color(object, L"fgcolor");
    node.setEnabled(flag(object, L"enabled", true));
    node.setModifiers(modifiers(object));
    node.setStyle(style(object));
    return true;
}

void readMenuObject(const QorVariableArray& object, const ucstring& name, PluginMenuItem& menu) {
    menu.mutableUserName() = name;
    menu.mutableUserValue() = text(object, L"defaultvalue");
    menu.mutableDatabase() = trimmedText(object, L"defaultdb");
    menu.mutableScript() = text(object, L"defaultscript");
    menu.mutableFailDatabase() = trimmedText(object, L"faildb");
    menu.mutableFailScript() = text(object, L"failscript");
    menu.mutableDefaultBGColor() = color(object, L"defaultbgcolor");
    menu.mutableDefaultFGColor() = color(object, L"defaultfgcolor");
    menu.setPersistent(flag(object, L"persistent", false));
    menu.setModifiers(modifiers(object));
}

// The keys that updatemenuitem and insertmenuitem change when present.
void applyPresentKeys(const QorVariableArray& object, PluginMenuItem& node) {
    if (const QorVariable* v = member(object, L"groupid")) node.mutableGroupID() = stringTrim(textOf(*v));
    if (const QorVariable* v = member(object, L"modifierkeys")) node.setModifiers(menuModifiersFromTokens(textOf(*v)));
    if (node.userName() == L"-") return;
    if (const QorVariable* v = member(object, L"value")) node.mutableUserValue() = textOf(*v);
    if (const QorVariable* v = member(object, L"db")) node.mutableDatabase() = textOf(*v);
    if (const QorVariable* v = member(object, L"script")) node.mutableScript() = textOf(*v);
    if (const QorVariable* v = member(object, L"enabled")) node.setEnabled(v->variableAsBoolean());
    if (const QorVariable* v = member(object, L"style")) node.setStyle(menuStyleFromTokens(textOf(*v)));
    if (const QorVariable* v = member(object, L"mark")) node.setMark(menuMarkFromToken(textOf(*v)));
    if (const QorVariable* v = member(object, L"bgcolor")) node.mutableBGColor() = parseRGBHex(textOf(*v));
    if (const QorVariable* v = member(object, L"fgcolor")) node.mutableFGColor() = parseRGBHex(textOf(*v));
}

ucstring errorLine(const ucstring& message) { return StrCatSeed() + L"ERROR: " + message; }

// Whether the UTF-8 text holds "mirvel" in double quotes, in any case.
bool holdsMirVelKey(const std::string& bytes) {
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

}  // namespace

// ---- Documents ------------------------------------------------------------------------------------

void PluginMenus::parseJSONText(const ucstringlist& definition, ucstringlist* messages) {
    if (messages == nullptr) {
        MV_DEBUG(std::string("Output is NULL."));
        return;
    }
    std::size_t length = 0;
    for (const ucstring& line : definition) length += line.size() + 2;
    std::string bytes;
    ucstring error;
    bool tooLarge = length > PluginMenuJSONMaxInputBytes;
    if (!tooLarge) {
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
        if (!holdsMirVelKey(bytes)) bytes = "{\"MirVel\":[" + bytes + "]}";
        QorVariableArray document;
        const std::string reason = readJSON(bytes, document);
        if (reason.empty()) {
            parseJSON(std::move(document), messages);
            savePersistentMenus();
            return;
        }
        error = ucstringFromUTF8String(reason);
    }
    const ucstring line = L"Error parsing json: " + error;
    MV_DEBUG(line);
    messages->push_back(line);
}

void PluginMenus::parseJSON(QorVariableArray document, ucstringlist* messages) {
    if (messages == nullptr) {
        MV_DEBUG(std::string("Output is NULL."));
        return;
    }
    QorVariable* definitions = member(document, L"MirVel");
    if (definitions == nullptr || !isObject(*definitions)) {
        messages->push_back(L"JSON does not contain a valid \"mirvel\" array.");
        return;
    }
    std::size_t index = 0;
    for (QorVariable& definition : definitions->mutableArrayValue()) {
        const ucstring prefix = StrCatSeed() + L"mirvel[" + numberText(index++) + L"]: ";
        if (!isObject(definition)) {
            messages->push_back(prefix + L"ERROR: Not a JSON Object.");
            continue;
        }
        QorVariableArray& object = definition.mutableArrayValue();
        const QorVariable* type = member(std::as_const(object), L"type");
        if (type == nullptr) {
            messages->push_back(prefix + L"ERROR: Object does not contain a \"type\" value.");
            continue;
        }
        ucstring line;
        if (isWord(*type, L"MENU")) {
            line = readJSONMenu(object);
        } else if (isWord(*type, L"UPDATEMENUITEM")) {
            line = readJSONUpdateMenuItem(object);
        } else if (isWord(*type, L"INSERTMENUITEM")) {
            line = readJSONInsertMenuItem(object);
        } else if (isWord(*type, L"DELETEMENUITEM")) {
            line = readJSONDeleteMenuItem(object);
        } else {
            line = L"ERROR: Unknown \"type\" value.";
        }
        object.clear();  // read: its memory goes now
        messages->push_back(line.starts_with(L"ERROR") ? prefix + line : line);
    }
    messages->push_back(L"Menu JSON Parsed.");
}

// ---- Menus --------------------------------------------------------------------------------------

ucstring PluginMenus::readJSONMenu(QorVariableArray& object) {
    const ucstring action = stringNormalize(text(object, L"action"));
    const bool update = action == L"UPDATE";
    if (!update && !action.empty() && action != L"NEW") return errorLine(L"Invalid \"action\" value in menu object.");
    const ucstring name = decodeSlash(trimmedText(object, L"name"));
    if (name.empty()) return errorLine(L"The menu must have a name.");
    bool exists = false;
    const PluginMenuIterator previous = findMenu(name, &exists);
    if (exists && !update)
        return errorLine(StrCatSeed() + L"A menu with the name '" + encodeSlash(name) + L"' already exists.");
    QorVariableArray* items = itemsOf(object);
    if (items == nullptr)
        return errorLine(StrCatSeed() + L"The '" + name + L"' menu does not contain a valid \"items\" value.");

    // The new menu is built in front of the old one, which goes only once its successor is whole. A new
    // menu that fails part-way stays with the items read before the failure.
    PluginMenuIterator menu = menuItems_.insert(menuItems_.begin(), PluginMenuItem());
    readMenuObject(object, name, *menu);
    const ucstring error = readJSONMenuItems(menu, *items);
    if (!error.empty()) {
        if (exists) menuItems_.erase(menu);
        return errorLine(error);
    }
    indexNewMenu(menu);
    if (exists) deleteMenu(previous);
    return StrCatSeed() + L"Menu '" + encodeSlash(name) + L"' " + (update ? L"updated." : L"added.");
}

ucstring PluginMenus::readJSONMenuItems(PluginMenuIterator parent, QorVariableArray& items) {
    ucstring error;
    QorVariableArray::VariableList& list = items.mutableVariableArray();
    // Each item object goes as soon as it has been read, so the document shrinks as the menu grows.
    for (; !list.empty(); list.pop_front()) {
        QorVariable& element = list.front();
        if (!isObject(element)) return L"Menu item is not a JSON Object.";
        Members object(element.mutableArrayValue());
        const QorVariable* type = object.find(L"type");
        if (type == nullptr) return L"Menu item does not contain a \"type\" value.";
        PluginMenuItem node;
        if (isWord(*type, L"MENUITEM")) {
            if (!readMenuItemObject(object, node, &error)) return error;
            menuItems_.append_child(parent, std::move(node));
        } else if (isWord(*type, L"INSERTMENU")) {
            if (!readInsertMenuObject(object, node, &error)) return error;
            menuItems_.append_child(parent, std::move(node));
        } else if (isWord(*type, L"SUBMENU")) {
            if (!readSubmenuObject(object, node, &error)) return error;
            // The parser's nesting limit bounds this recursion.
            error = readJSONMenuItems(menuItems_.append_child(parent, std::move(node)), *itemsOf(object));
            if (!error.empty()) return error;
        }
    }
    return error;
}

// ---- Changes by path ------------------------------------------------------------------------------

ucstring PluginMenus::readJSONUpdateMenuItem(const QorVariableArray& object) {
    const ucstring path = trimmedText(object, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to update (\"name\" value).");
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error);
    applyPresentKeys(object, *node);
    return StrCatSeed() + L"Menu item '" + encodeSlash(node->userName()) + L"' updated.";
}

ucstring PluginMenus::readJSONInsertMenuItem(const QorVariableArray& object) {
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
    return StrCatSeed() + L"Menu item '" + encodeSlash(name) + L"' inserted.";
}

ucstring PluginMenus::readJSONDeleteMenuItem(const QorVariableArray& object) {
    const ucstring path = trimmedText(object, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to delete (\"name\" value.");
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error);
    const ucstring name = node->userName();
    deleteMenu(node);
    return StrCatSeed() + L"Menu item '" + encodeSlash(name) + L"' deleted.";
}
