// Reading menu definitions in XML into the store.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuTokens.h"
#include "text/StrCat.h"
#include "values/QorXML.h"

#include <new>
#include <string>

namespace {

ucstring numberText(std::int64_t value) { return ucstringFromString(stringFromInteger(value)); }

ucstring errorLine(const ucstring& message, std::int32_t line, const wchar_t* lineLabel = L" (Line Number: ") {
    return StrCatSeed() + L"ERROR: " + message + lineLabel + numberText(line) + L')';
}

// The attribute's value when the element has it.
bool readAttribute(const QorXML* xml, const wchar_t* name, ucstring* value) { return xml->attribute(name, value); }

// The text without white space at either end; most texts have none and are passed on as they are.
ucstring trimmed(ucstring&& text) {
    if (text.empty() || (!charIsSpace(text.front()) && !charIsSpace(text.back()))) return std::move(text);
    return stringTrim(text);
}

ucstring trimmedAttribute(const QorXML* xml, const wchar_t* name) {
    ucstring value;
    xml->attribute(name, &value);
    return trimmed(std::move(value));
}

PluginMenuRGB colorAttribute(const QorXML* xml, const wchar_t* name) {
    ucstring value;
    return xml->attribute(name, &value) ? parseRGBHex(value) : _menuRGB_Unset;
}

// A name as read, unescaped; names without escapes are taken over as they are.
ucstring unescapedName(ucstring&& name) {
    if (name.find_first_of(L"/\\") == ucstring::npos) return std::move(name);
    return PluginMenus::decodeSlash(name);
}

std::int16_t modifiersAttribute(const QorXML* xml) {
    ucstring value;
    return xml->attribute(L"modifierkeys", &value) ? menuModifiersFromTokens(value) : 0;
}

std::int16_t styleAttribute(const QorXML* xml) {
    ucstring value;
    return xml->attribute(L"style", &value) ? menuStyleFromTokens(value) : 0;
}

std::int16_t markAttribute(const QorXML* xml) {
    ucstring value;
    return xml->attribute(L"mark", &value) ? menuMarkFromToken(value) : 0;
}

bool enabledAttribute(const QorXML* xml) {
    ucstring value;
    return !readAttribute(xml, L"enabled", &value) || stringParseBoolean(value);
}

bool isEndElement(const QorXML* xml, const wchar_t* name) {
    return xml->type() == QorXMLNodeTypeEndElement && xml->nameIs(name);
}

// Passes over everything up to the next end tag named "menu", or to the end of the document.
void skipToMenuEnd(QorXML* xml) {
    while (xml->readNext())
        if (isEndElement(xml, L"menu")) return;
}

// ---- The elements inside a menu -----------------------------------------------------------------

bool readMenuItemElement(const QorXML* xml, PluginMenuItem& node, ucstring* error) {
    ucstring name = trimmedAttribute(xml, L"name");
    if (name.empty()) {
        *error = L"menuitem tag must have a \"name\" attribute.";
        return false;
    }
    const bool separator = name == L"-";
    node.mutableUserName() = unescapedName(std::move(name));
    node.mutableGroupID() = trimmedAttribute(xml, L"groupid");
    node.setModifiers(modifiersAttribute(xml));
    if (separator) return true;
    node.mutableUserValue() = xml->attribute(L"value");
    node.mutableDatabase() = trimmedAttribute(xml, L"db");
    node.mutableScript() = xml->attribute(L"script");
    node.mutableBGColor() = colorAttribute(xml, L"bgcolor");
    node.mutableFGColor() = colorAttribute(xml, L"fgcolor");
    node.setEnabled(enabledAttribute(xml));
    node.setStyle(styleAttribute(xml));
    node.setMark(markAttribute(xml));
    return true;
}

bool readSubmenuElement(const QorXML* xml, PluginMenuItem& node, ucstring* error) {
    ucstring name = trimmedAttribute(xml, L"name");
    if (name.empty()) {
        *error = L"submenu tag must have a \"name\" attribute.";
        return false;
    }
    if (name == L"-") {
        *error = L"submenu tag name attribute cannot be '-'.";
        return false;
    }
    node.mutableUserName() = unescapedName(std::move(name));
    node.mutableUserValue() = xml->attribute(L"defaultvalue");
    node.mutableGroupID() = trimmedAttribute(xml, L"groupid");
    node.mutableDatabase() = trimmedAttribute(xml, L"defaultdb");
    node.mutableScript() = xml->attribute(L"defaultscript");
    node.mutableDefaultBGColor() = colorAttribute(xml, L"defaultbgcolor");
    node.mutableDefaultFGColor() = colorAttribute(xml, L"defaultfgcolor");
    node.mutableBGColor() = colorAttribute(xml, L"bgcolor");
    node.mutableFGColor() = colorAttribute(xml, L"fgcolor");
    node.setEnabled(enabledAttribute(xml));
    node.setModifiers(modifiersAttribute(xml));
    node.setStyle(styleAttribute(xml));
    return true;
}

bool readInsertMenuElement(const QorXML* xml, PluginMenuItem& node, ucstring* error) {
    ucstring name = trimmedAttribute(xml, L"name");
    if (name.empty()) {
        *error = L"insertmenuitem tag must have a \"name\" attribute.";
        return false;
    }
    if (name == L"-") {
        *error = L"insestmenuitem tag name attribute cannot be '-'.";
        return false;
    }
    node.mutableUserName() = unescapedName(std::move(name));
    node.mutableGroupID() = trimmedAttribute(xml, L"groupid");
    node.setModifiers(modifiersAttribute(xml));
    node.setMark(PluginMenuMarkInsertMenu);
    return true;
}

void readMenuAttributes(const QorXML* xml, const ucstring& name, PluginMenuItem& menu) {
    menu.mutableUserName() = name;
    menu.mutableUserValue() = xml->attribute(L"defaultvalue");
    menu.mutableDatabase() = trimmedAttribute(xml, L"defaultdb");
    menu.mutableScript() = xml->attribute(L"defaultscript");
    menu.mutableFailDatabase() = trimmedAttribute(xml, L"faildb");
    menu.mutableFailScript() = xml->attribute(L"failscript");
    menu.mutableDefaultBGColor() = colorAttribute(xml, L"defaultbgcolor");
    menu.mutableDefaultFGColor() = colorAttribute(xml, L"defaultfgcolor");
    menu.setPersistent(stringParseBoolean(xml->attribute(L"persistent")));
    menu.setModifiers(modifiersAttribute(xml));
}

// The attributes that updatemenuitem and insertmenuitem change when present.
void applyPresentAttributes(const QorXML* xml, PluginMenuItem& node, bool trimScript, const wchar_t* fgColorName) {
    ucstring value;
    if (readAttribute(xml, L"groupid", &value)) node.mutableGroupID() = stringTrim(value);
    if (readAttribute(xml, L"modifierkeys", &value)) node.setModifiers(menuModifiersFromTokens(value));
    if (node.userName() == L"-") return;
    if (readAttribute(xml, L"value", &value)) node.mutableUserValue() = value;
    if (readAttribute(xml, L"db", &value)) node.mutableDatabase() = stringTrim(value);
    if (readAttribute(xml, L"script", &value)) node.mutableScript() = trimScript ? stringTrim(value) : value;
    if (readAttribute(xml, L"enabled", &value)) node.setEnabled(stringParseBoolean(value));
    if (readAttribute(xml, L"style", &value)) node.setStyle(menuStyleFromTokens(value));
    if (readAttribute(xml, L"mark", &value)) node.setMark(menuMarkFromToken(value));
    if (readAttribute(xml, L"bgcolor", &value)) node.mutableBGColor() = parseRGBHex(value);
    if (readAttribute(xml, fgColorName, &value)) node.mutableFGColor() = parseRGBHex(value);
}

// Appends the line in UTF-8; plain ASCII lines, the usual case, are copied as they are.
void appendUTF8(const ucstring& line, std::string& bytes) {
    for (wchar_t c : line) {
        if (c >= 0x80) {
            ucstringToUTF8String(line, &bytes);
            return;
        }
    }
    const std::size_t start = bytes.size();
    bytes.resize(start + line.size());
    for (std::size_t at = 0; at < line.size(); ++at) bytes[start + at] = static_cast<char>(line[at]);
}

void reportFailure(ucstringlist* messages, const ucstring& message) {
    MV_DEBUG(message);
    if (messages != nullptr) messages->push_back(message);
}

}  // namespace

// ---- Documents ------------------------------------------------------------------------------------

void PluginMenus::parseXMLText(const ucstringlist& definition, ucstringlist* messages) {
    if (messages == nullptr) {
        reportFailure(messages, L"Output is NULL.");
        return;
    }
    bool hasRoot = false;
    std::size_t capacity = 30;
    for (const ucstring& line : definition) {
        capacity += line.size() + 2;
        if (!hasRoot && line.find(L"<MirVel") != ucstring::npos) hasRoot = true;
    }
    if (capacity > QorXMLMaxInputBytes) {
        MV_DEBUG(std::string("XML definition is larger than the reader accepts."));
        reportFailure(messages, L"Could not load XML Stream.");
        return;
    }
    std::string bytes;
    try {
        bytes.reserve(capacity);
        if (!hasRoot) bytes += "<MirVel>\r\n";
        for (const ucstring& line : definition) {
            appendUTF8(line, bytes);
            bytes += "\r\n";
        }
        if (!hasRoot) bytes += "</MirVel>\r\n";
    } catch (const std::bad_alloc&) {
        reportFailure(messages, L"Could not allocate memory for XML Stream.");
        return;
    }
    QorXML xml;
    if (!xml.openStream(std::move(bytes))) {
        MV_DEBUG(xml.errorString());
        reportFailure(messages, L"Could not load XML Stream.");
        return;
    }
    parseXML(&xml, messages);
}

void PluginMenus::parseXML(QorXML* xml, ucstringlist* messages) {
    if (xml == nullptr || xml->reader() == nullptr || messages == nullptr) {
        MV_DEBUG(std::string("parser or output is NULL."));
        return;
    }
    bool insideRoot = false;
    while (xml->readNext()) {
        const QorXMLNodeType type = xml->type();
        if (type == QorXMLNodeTypeEndElement) {
            if (insideRoot && xml->nameIs(L"MirVel")) {
                messages->push_back(L"Menu XML Parsed.");
                return;
            }
            continue;
        }
        if (type != QorXMLNodeTypeElement) continue;
        const ucstring name = xml->name();
        if (!insideRoot) {
            insideRoot = name == L"MirVel";
        } else if (name == L"menu") {
            messages->push_back(readXMLMenu(xml));
        } else if (name == L"updatemenuitem") {
            messages->push_back(readXMLUpdateMenuItem(xml));
        } else if (name == L"insertmenuitem") {
            messages->push_back(readXMLInsertMenuItem(xml));
        } else if (name == L"deletemenuitem") {
            messages->push_back(readXMLDeleteMenuItem(xml));
        } else {
            messages->push_back(StrCatSeed() + L"Unknown Tag (Line: " + numberText(xml->lineNumber()) + L')');
        }
    }
    if (!xml->errorString().empty()) MV_DEBUG(xml->errorString());
    messages->push_back(L"ERROR: Unexpected end of XML File.");
    messages->push_back(L"Menu XML Parsed.");
}

// ---- Menus --------------------------------------------------------------------------------------

ucstring PluginMenus::readXMLMenu(QorXML* xml) {
    ucstring error;
    const ucstring action = stringNormalize(xml->attribute(L"action"));
    const bool update = action == L"UPDATE";
    ucstring name;
    bool exists = false;
    PluginMenuIterator previous = menuItems_.end();
    if (!update && !action.empty() && action != L"NEW") {
        error = L"Invalid action in menu tag.";
    } else if ((name = decodeSlash(trimmedAttribute(xml, L"name"))).empty()) {
        error = L"The menu must have a name.";
    } else {
        previous = findMenu(name, &exists);
        if (exists && !update) error = StrCatSeed() + L"A Menu with the name '" + encodeSlash(name) + L"' already exists.";
    }
    if (!error.empty()) {
        const std::int32_t line = xml->lineNumber();
        skipToMenuEnd(xml);
        return errorLine(error, line);
    }

    // The new menu is built in front of the old one, which goes only once its successor is whole.
    PluginMenuIterator menu = menuItems_.insert(menuItems_.begin(), PluginMenuItem());
    readMenuAttributes(xml, name, *menu);
    PluginMenuIterator current = menu;
    bool endOfInput = false;
    if (!readXMLMenuBody(xml, menu, &current, &error, &endOfInput)) {
        const std::int32_t line = xml->lineNumber();
        menuItems_.erase(menu);
        if (!endOfInput) skipToMenuEnd(xml);
        return errorLine(error, line);
    }
    if (exists) menuItems_.erase(previous);
    return StrCatSeed() + L"Menu '" + encodeSlash(current->userName()) + L"' " + (update ? L"updated." : L"added.");
}

// Reads the elements of a menu up to its end tag; `current` is the innermost open node.
bool PluginMenus::readXMLMenuBody(QorXML* xml, PluginMenuIterator menu, PluginMenuIterator* current, ucstring* error,
                                  bool* endOfInput) {
    while (true) {
        if (!xml->readNext()) {
            *error = L"Unexpected end of XML File (readXMLMenu)";
            *endOfInput = true;
            return false;
        }
        const QorXMLNodeType type = xml->type();
        if (type == QorXMLNodeTypeElement) {
            // A node is filled where it stands; a failure discards the whole menu anyway.
            if (xml->nameIs(L"menuitem")) {
                if (!readMenuItemElement(xml, *menuItems_.append_child(*current, PluginMenuItem()), error)) return false;
            } else if (xml->nameIs(L"insertmenu")) {
                if (!readInsertMenuElement(xml, *menuItems_.append_child(*current, PluginMenuItem()), error))
                    return false;
            } else if (xml->nameIs(L"submenu")) {
                *current = menuItems_.append_child(*current, PluginMenuItem());
                if (!readSubmenuElement(xml, **current, error)) return false;
            }
        } else if (type == QorXMLNodeTypeEndElement) {
            if (xml->nameIs(L"menu")) return true;
            if (xml->nameIs(L"submenu")) {
                if (*current == menu) {
                    *error = L"Unexpected submenu close tag.";
                    return false;
                }
                *current = PluginMenuTree::parent(*current);
            }
        }
    }
}

// ---- Changes by path ------------------------------------------------------------------------------

ucstring PluginMenus::readXMLUpdateMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    const ucstring path = trimmedAttribute(xml, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to update (name attribute).", line);
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error, line);
    applyPresentAttributes(xml, *node, true, L"fgcolor");
    return StrCatSeed() + L"Menu item '" + encodeSlash(node->userName()) + L"' updated.";
}

ucstring PluginMenus::readXMLInsertMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    const wchar_t* label = L" (Line number: ";
    const ucstring name = trimmedAttribute(xml, L"name");
    if (name.empty())
        return errorLine(L"You must specify a name for the insertmenuitem tag (name attribute).", line, label);
    const ucstring before = trimmedAttribute(xml, L"before");
    if (before.empty())
        return errorLine(L"You must specify which menu item to insert this menu before (before attribute).", line,
                         label);
    const bool createItems = stringParseBoolean(xml->attribute(L"autocreatemenu"));
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(before, &found, &error, createItems, true);
    if (!found) return errorLine(error, line, label);
    node->mutableUserName() = decodeSlash(name);
    applyPresentAttributes(xml, *node, false, L"fgColor");
    return StrCatSeed() + L"Menu item '" + encodeSlash(name) + L"' inserted.";
}

ucstring PluginMenus::readXMLDeleteMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    const wchar_t* label = L" (Line number: ";
    const ucstring path = trimmedAttribute(xml, L"name");
    if (path.empty()) return errorLine(L"You must specify the menu item to delete (name attribute).", line, label);
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error, line, label);
    const ucstring name = node->userName();
    deleteMenu(node);
    return StrCatSeed() + L"Menu item '" + encodeSlash(name) + L"' deleted.";
}
