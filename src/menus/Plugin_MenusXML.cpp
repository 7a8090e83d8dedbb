// Reading menu definitions in XML into the store.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuMessages.h"
#include "menus/Plugin_MenuTokens.h"
#include "menus/Plugin_MenuXMLEscape.h"
#include "text/StrCat.h"
#include "text/StringAscii.h"
#include "files/QorXMLFiles.h"
#include "files/Qor_Stream.h"
#include "values/QorXML.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

ucstring numberText(std::int64_t value) { return ucstringFromString(stringFromInteger(value)); }

// Builds the "ERROR: " lines the readers report, for example errorLine(L"The menu must have a
// name.", 12) gives "ERROR: The menu must have a name. (Line Number: 12)". The "ERROR: " prefix is
// what storeDocumentReadBackFailure and the persistent-file log look for, and lineNamedBy reads
// the number back: it takes the last '(' and the ": " after it, then the digits up to the closing
// ')', so this line gives 12.
ucstring errorLine(const ucstring& message, std::int32_t line, const wchar_t* lineLabel = L" (Line Number: ") {
    return StrCatSeed() + L"ERROR: " + message + lineLabel + numberText(line) + L')';
}

// The text without white space at either end; most texts have none and are passed on as they are.
ucstring trimmed(ucstring&& text) {
    // Only the two end characters are tested, so an untrimmed text is moved through without a
    // copy. An empty text also passes as it is. "  Edit " goes through stringTrim and becomes
    // "Edit".
    if (text.empty() || (!charIsSpace(text.front()) && !charIsSpace(text.back()))) return std::move(text);
    return stringTrim(text);
}

// Reads the attribute as written, with no escapes undone; the path lookups for updatemenuitem,
// insertmenuitem and deletemenuitem use this.
ucstring trimmedAttribute(const QorXML* xml, std::wstring_view name) { return trimmed(xml->attribute(name)); }

// A name as written, trimmed: the test for "-" comes before the escapes are undone.
ucstring rawNameAttribute(const QorXML* xml) { return trimmedAttribute(xml, L"name"sv); }

// Converts the reader's UTF-8 bytes into a wide string without undoing any escape.
ucstring rawWideText(std::string_view bytes) { return ucstringFromUTF8Bytes(bytes.data(), bytes.size()); }

// The texts of a menu's elements: as written in a solution's text, with the writer's escapes undone
// in a document the store wrote.
class MenuTexts {
public:
    // Escapes are undone only in documents the store wrote (PluginMenuXMLSource::Store); a
    // solution's text is taken literally.
    explicit MenuTexts(PluginMenuXMLSource source) : undo_(source == PluginMenuXMLSource::Store) {}

    ucstring value(ucstring&& text) const { return undo_ ? menuXMLUnescape(std::move(text)) : std::move(text); }
    ucstring value(std::string_view bytes) const {
        // The byte form converts every text, but it runs the unescape pass only when
        // menuXMLHasEscape finds an escape in the bytes.
        return undo_ && menuXMLHasEscape(bytes) ? menuXMLUnescape(rawWideText(bytes)) : rawWideText(bytes);
    }
    ucstring attribute(const QorXML* xml, std::wstring_view name) const { return value(xml->attribute(name)); }
    ucstring trimmedAttribute(const QorXML* xml, std::wstring_view name) const {
        return trimmed(attribute(xml, name));
    }
    // A name as the store holds it, from its trimmed text: the escapes and then the slash escapes undone.
    ucstring storedName(ucstring&& written, bool dashIsName) const {
        // The order matters: XML-level escapes come off first and the slash escapes last.
        // dashIsName is passed through to menuXMLUnescapeName; menu items and menus pass false,
        // while submenus and insertmenu pass true.
        return PluginMenus::decodeSlash(undo_ ? menuXMLUnescapeName(std::move(written), dashIsName) : std::move(written));
    }

private:
    bool undo_;
};

// An absent attribute gives _menuRGB_Unset rather than a parsed colour, which lets writeIfSet
// callers tell "not given" apart from a colour.
PluginMenuRGB colorAttribute(const QorXML* xml, std::wstring_view name) {
    ucstring value;
    return xml->attribute(name, &value) ? parseRGBHex(value) : _menuRGB_Unset;
}

// Absent modifier and style attributes both give 0, so a node read again does not keep any earlier
// flags.
std::int16_t modifiersAttribute(const QorXML* xml) {
    ucstring value;
    return xml->attribute(L"modifierkeys"sv, &value) ? menuModifiersFromTokens(value) : 0;
}

std::int16_t styleAttribute(const QorXML* xml) {
    ucstring value;
    return xml->attribute(L"style"sv, &value) ? menuStyleFromTokens(value) : 0;
}

// A missing "enabled" attribute means enabled; only a present one is parsed.
bool enabledAttribute(const QorXML* xml) {
    ucstring value;
    return !xml->attribute(L"enabled"sv, &value) || stringParseBoolean(value);
}

bool isEndElement(const QorXML* xml, std::wstring_view name) {
    return xml->type() == QorXMLNodeTypeEndElement && xml->nameIs(name);
}

// Passes over everything up to the next end tag named "menu", or to the end of the document.
void skipToMenuEnd(QorXML* xml) {
    // Also stops when the reader has no more nodes, either at the end of the input or on a reader
    // failure, so the caller may go on to find nothing left.
    while (xml->readNext())
        if (isEndElement(xml, L"menu"sv)) return;
}

// ---- The elements inside a menu -----------------------------------------------------------------

bool readMenuItemElement(const QorXML* xml, const MenuTexts& texts, PluginMenuItem& node, ucstring* error) {
    // Items are most of a menu: their attributes are found in one pass (the usual ones asked first)
    // and the texts are written straight into the node; a node that fails is dropped by the caller.
    enum {
        // The slot order must match the order of the names passed to attributeTexts below: bit N
        // of the answer marks the Nth name. Count (13) sizes the array.
        Name, Value, Script, BGColor, Database, FGColor, GroupID, Modifiers, Enabled, Style, Mark,
        DefaultBGColor, DefaultFGColor, Count
    };
    std::string_view written[Count];
    // For example, an item with only name and script present gives bits 0 and 2, so present is 5.
    const std::uint32_t present =
        xml->attributeTexts({"name"sv, "value"sv, "script"sv, "bgcolor"sv, "db"sv, "fgcolor"sv, "groupid"sv,
                             "modifierkeys"sv, "enabled"sv, "style"sv, "mark"sv, "defaultbgcolor"sv,
                             "defaultfgcolor"sv},
                            written);
    auto has = [present](int slot) { return (present & (1u << slot)) != 0; };
    ucstring& name = node.mutableUserName();
    // The name is trimmed before any escape is undone, so only a literal "-" marks a separator.
    name = trimmed(rawWideText(written[Name]));
    // A missing or blank name fails; readXMLMenuBody then erases this freshly appended node.
    if (name.empty()) {
        *error = L"menuitem tag must have a \"name\" attribute.";
        return false;
    }
    const bool separator = name.size() == 1 && name[0] == L'-';
    name = texts.storedName(std::move(name), false);
    if (has(GroupID)) writeIfSet(node, &PluginMenuItem::mutableGroupID, trimmed(texts.value(written[GroupID])));
    node.setModifiers(has(Modifiers) ? menuModifiersFromTokens(rawWideText(written[Modifiers])) : 0);
    // A separator keeps only its name, group id and modifiers; none of the fields below are set on
    // it.
    if (separator) return true;
    // Value and script are assigned even when absent, whereas database and colours are written
    // only when present.
    node.mutableUserValue() = texts.value(written[Value]);
    if (has(Database)) node.mutableDatabase() = trimmed(texts.value(written[Database]));
    node.mutableScript() = texts.value(written[Script]);
    if (has(BGColor)) node.mutableBGColor() = parseRGBHexUTF8(written[BGColor]);
    if (has(FGColor)) node.mutableFGColor() = parseRGBHexUTF8(written[FGColor]);
    // Enabled defaults to true, and style and mark default to 0, when their attributes are absent.
    node.setEnabled(!has(Enabled) || stringParseBoolean(rawWideText(written[Enabled])));
    node.setStyle(has(Style) ? menuStyleFromTokens(rawWideText(written[Style])) : 0);
    node.setMark(has(Mark) ? menuMarkFromToken(rawWideText(written[Mark])) : 0);
    // An emptied submenu is written as an item and keeps the colours its children would inherit.
    if (has(DefaultBGColor)) node.mutableDefaultBGColor() = parseRGBHexUTF8(written[DefaultBGColor]);
    if (has(DefaultFGColor)) node.mutableDefaultFGColor() = parseRGBHexUTF8(written[DefaultFGColor]);
    return true;
}

// Takes the element's trimmed "name", which may be neither missing nor '-', as the node's name.
bool readRequiredName(const QorXML* xml, const MenuTexts& texts, PluginMenuItem& node, const wchar_t* missingMessage,
                      const wchar_t* dashMessage, ucstring* error) {
    ucstring name = rawNameAttribute(xml);
    // Submenus and insertmenu elements both refuse a missing name and a bare "-". The test runs on
    // the trimmed raw text, before storedName undoes any escape.
    if (name.empty() || name == L"-") {
        *error = name.empty() ? missingMessage : dashMessage;
        return false;
    }
    node.mutableUserName() = texts.storedName(std::move(name), true);
    return true;
}

// The default* attributes fill the submenu's own value, database and script fields, which are the
// values its children inherit.
bool readSubmenuElement(const QorXML* xml, const MenuTexts& texts, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(xml, texts, node, L"submenu tag must have a \"name\" attribute.",
                          L"submenu tag name attribute cannot be '-'.", error))
        return false;
    node.mutableUserValue() = texts.attribute(xml, L"defaultvalue"sv);
    writeIfSet(node, &PluginMenuItem::mutableGroupID, texts.trimmedAttribute(xml, L"groupid"sv));
    node.mutableDatabase() = texts.trimmedAttribute(xml, L"defaultdb"sv);
    node.mutableScript() = texts.attribute(xml, L"defaultscript"sv);
    writeIfSet(node, &PluginMenuItem::mutableDefaultBGColor, colorAttribute(xml, L"defaultbgcolor"sv));
    writeIfSet(node, &PluginMenuItem::mutableDefaultFGColor, colorAttribute(xml, L"defaultfgcolor"sv));
    node.mutableBGColor() = colorAttribute(xml, L"bgcolor"sv);
    node.mutableFGColor() = colorAttribute(xml, L"fgcolor"sv);
    node.setEnabled(enabledAttribute(xml));
    node.setModifiers(modifiersAttribute(xml));
    node.setStyle(styleAttribute(xml));
    ucstring mark;
    // Unlike style and modifiers, the mark changes only when the attribute is present.
    if (xml->attribute(L"mark"sv, &mark)) node.setMark(menuMarkFromToken(mark));
    return true;
}

// Only the name, group id and modifiers are read; the node is then tagged with
// PluginMenuMarkInsertMenu.
bool readInsertMenuElement(const QorXML* xml, const MenuTexts& texts, PluginMenuItem& node, ucstring* error) {
    if (!readRequiredName(xml, texts, node, L"insertmenuitem tag must have a \"name\" attribute.",
                          L"insestmenuitem tag name attribute cannot be '-'.", error))
        return false;
    writeIfSet(node, &PluginMenuItem::mutableGroupID, texts.trimmedAttribute(xml, L"groupid"sv));
    node.setModifiers(modifiersAttribute(xml));
    node.setMark(PluginMenuMarkInsertMenu);
    return true;
}

// Takes the name already decoded by readXMLMenu and fills the top-level menu's defaults. Fail
// database, fail script and default colours go through writeIfSet, while value, database and
// script are always assigned.
void readMenuAttributes(const QorXML* xml, const MenuTexts& texts, ucstring&& name, PluginMenuItem& menu) {
    menu.mutableUserName() = std::move(name);
    menu.mutableUserValue() = texts.attribute(xml, L"defaultvalue"sv);
    menu.mutableDatabase() = texts.trimmedAttribute(xml, L"defaultdb"sv);
    menu.mutableScript() = texts.attribute(xml, L"defaultscript"sv);
    writeIfSet(menu, &PluginMenuItem::mutableFailDatabase, texts.trimmedAttribute(xml, L"faildb"sv));
    writeIfSet(menu, &PluginMenuItem::mutableFailScript, texts.attribute(xml, L"failscript"sv));
    writeIfSet(menu, &PluginMenuItem::mutableDefaultBGColor, colorAttribute(xml, L"defaultbgcolor"sv));
    writeIfSet(menu, &PluginMenuItem::mutableDefaultFGColor, colorAttribute(xml, L"defaultfgcolor"sv));
    menu.setPersistent(stringParseBoolean(xml->attribute(L"persistent"sv)));
    menu.setModifiers(modifiersAttribute(xml));
}

// The attributes that updatemenuitem and insertmenuitem change when present.
void applyPresentAttributes(const QorXML* xml, PluginMenuItem& node, bool trimScript, std::wstring_view fgColorName) {
    ucstring value;
    if (xml->attribute(L"groupid"sv, &value)) node.mutableGroupID() = stringTrim(value);
    if (xml->attribute(L"modifierkeys"sv, &value)) node.setModifiers(menuModifiersFromTokens(value));
    if (node.userName() == L"-") return;
    if (xml->attribute(L"value"sv, &value)) node.mutableUserValue() = value;
    if (xml->attribute(L"db"sv, &value)) node.mutableDatabase() = stringTrim(value);
    if (xml->attribute(L"script"sv, &value)) node.mutableScript() = trimScript ? stringTrim(value) : value;
    if (xml->attribute(L"enabled"sv, &value)) node.setEnabled(stringParseBoolean(value));
    if (xml->attribute(L"style"sv, &value)) node.setStyle(menuStyleFromTokens(value));
    if (xml->attribute(L"mark"sv, &value)) node.setMark(menuMarkFromToken(value));
    if (xml->attribute(L"bgcolor"sv, &value)) node.mutableBGColor() = parseRGBHex(value);
    if (xml->attribute(fgColorName, &value)) node.mutableFGColor() = parseRGBHex(value);
}

// Appends the line in UTF-8 (plain ASCII lines, the usual case, byte for byte) and CR LF and, when
// asked, tells whether it holds "<MirVel".
bool appendUTF8Line(const ucstring& line, std::string& bytes, bool lookForRoot) {
    // Grows the buffer by one byte per code unit plus CR LF, assuming ASCII. For example, "<menu>"
    // takes 8 bytes. If copyCodeUnitsIfAscii refuses, the buffer is cut back to start and the line
    // is converted to UTF-8 instead.
    const std::size_t start = bytes.size();
    bytes.resize(start + line.size() + 2);
    if (copyCodeUnitsIfAscii(line.data(), line.size(), bytes.data() + start)) {
        bytes[start + line.size()] = '\r';
        bytes[start + line.size() + 1] = '\n';
    } else {
        bytes.resize(start);
        ucstringToUTF8String(line, &bytes);
        bytes += "\r\n";
    }
    // The "<MirVel" search runs only while the caller still wants it, and it matches anywhere in
    // the line.
    return lookForRoot && line.find(L"<MirVel"sv) != ucstring::npos;
}

// Opens the reader on the bytes, reads them into the store and rewrites the persistent-menus file.
void readXMLBytes(PluginMenus& menus, std::string&& bytes, ucstringlist* messages, PluginMenuXMLSource source) {
    QorXML xml;
    // A reader that cannot open the bytes reports one failure line; no menu is read.
    if (!xml.openStream(std::move(bytes))) {
        MV_DEBUG(xml.errorString());
        reportMenuFailure(messages, L"Could not load XML Stream.");
        return;
    }
    // keepPersistentMenus runs after every parse, including one that ended in errors.
    menus.parseXML(&xml, messages, source);
    keepPersistentMenus(menus, messages);
}

}  // namespace

// ---- Documents ------------------------------------------------------------------------------------

void PluginMenus::parseXMLText(const ucstringlist& definition, ucstringlist* messages) {
    if (!menuOutputGiven(messages)) return;
    // Estimates the ASCII size: 30 bytes plus each line and its CR LF. Two 10-character lines give
    // 30 + 24 = 54. The estimate is checked against QorXMLMaxInputBytes before any allocation;
    // non-ASCII lines may still grow past the reserve.
    std::size_t capacity = 30;
    for (const ucstring& line : definition) capacity += line.size() + 2;
    if (capacity > QorXMLMaxInputBytes) {
        MV_DEBUG(std::string("XML definition is larger than the reader accepts."));
        reportMenuFailure(messages, L"Could not load XML Stream.");
        return;
    }
    // The lines are written after room for an opening root tag, which goes in front when no line
    // holds one.
    static constexpr std::string_view kOpenRoot = "<MirVel>\r\n";
    std::string bytes;
    bool hasRoot = false;
    try {
        bytes.reserve(capacity + kOpenRoot.size());
        // Spaces hold the place of an opening root tag, so it can be dropped in afterwards without
        // shifting the whole buffer.
        bytes.assign(kOpenRoot.size(), ' ');
        for (const ucstring& line : definition) {
            if (appendUTF8Line(line, bytes, !hasRoot)) hasRoot = true;
        }
        if (!hasRoot) {
            // With no root, ["<menu name=\"A\">", "</menu>"] becomes "<MirVel>\r\n<menu
            // name=\"A\">\r\n</menu>\r\n</MirVel>\r\n".
            bytes.replace(0, kOpenRoot.size(), kOpenRoot);
            bytes += "</MirVel>\r\n";
        } else {
            // A definition that already holds its root loses the placeholder, so the reader sees
            // the text as given.
            bytes.erase(0, kOpenRoot.size());
        }
    } catch (const std::bad_alloc&) {
        reportMenuFailure(messages, L"Could not allocate memory for XML Stream.");
        return;
    }
    readXMLBytes(*this, std::move(bytes), messages, PluginMenuXMLSource::Solution);
}

void PluginMenus::parseXMLStream(QorStream* input, ucstringlist* messages) {
    if (input == nullptr) {
        reportMenuFailure(messages, L"Input is NULL");
        return;
    }
    if (!menuOutputGiven(messages)) return;
    // Only the bytes from the stream's current position are read. A negative remainder, or one
    // above the reader's limit, is refused before allocating.
    const std::int64_t remaining = input->size() - input->position();
    if (remaining < 0 || static_cast<std::uint64_t>(remaining) > QorXMLMaxInputBytes) {
        reportMenuFailure(messages, L"Could not load XML Stream.");
        return;
    }
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(remaining));
    } catch (const std::bad_alloc&) {
        reportMenuFailure(messages, L"Could not allocate memory for XML Data.");
        return;
    }
    // The read is skipped when nothing remains. A negative answer counts as no bytes, and a short
    // read shrinks the buffer to what arrived.
    const std::int32_t read =
        bytes.empty() ? 0 : input->readBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(read < 0 ? 0 : read));
    // A snapshot the store wrote with save.
    readXMLBytes(*this, std::move(bytes), messages, PluginMenuXMLSource::Store);
}

// replacePersistentFile calls this before writing. It serializes the lines exactly as they would
// be written, enforces the smaller of the file limit and the reader limit, and parses the result
// into a separate PluginMenus so the session is untouched. It answers the first ERROR found, with
// its prefix replaced, or empty when the document reads back cleanly.
ucstring PluginMenus::storeDocumentReadBackFailure(const ucstringlist& document, std::size_t mostBytes) {
    std::string bytes;
    try {
        for (const ucstring& line : document) appendUTF8Line(line, bytes, false);
    } catch (const std::bad_alloc&) {
        return L"There is not enough memory to check the file before it is written.";
    }
    // Drops the CR LF after the last line so the size checked matches a file that ends without a
    // line end.
    if (!bytes.empty()) bytes.resize(bytes.size() - 2);  // no line end after the last line
    if (bytes.size() > std::min(mostBytes, QorXMLMaxInputBytes))
        return L"The next start could not read the file back. " +
               qorXMLFileTooLarge(static_cast<std::int64_t>(bytes.size()), mostBytes);
    QorXML xml;
    if (!xml.openStream(std::move(bytes))) return L"The next start could not read the file back. " + xml.errorString();
    PluginMenus readBack;
    ucstringlist messages;
    readBack.parseXML(&xml, &messages, PluginMenuXMLSource::Store);
    // Only "ERROR: " lines count; "Unknown Tag" and the success lines do not stop a write.
    static constexpr std::wstring_view kError = L"ERROR: ";
    for (const ucstring& message : messages)
        if (message.rfind(kError, 0) == 0)
            return L"The next start could not read the file back. " + message.substr(kError.size());
    return ucstring();
}

// Reads elements up to the root's end tag. Elements before the root are skipped, with their lines
// noted in passedOverLines_ when readPersistentFile has set it. Anything after the root is left
// unread, which is what lineAfterTheStop then looks for.
void PluginMenus::parseXML(QorXML* xml, ucstringlist* messages, PluginMenuXMLSource source) {
    if (xml == nullptr || xml->reader() == nullptr || messages == nullptr) {
        MV_DEBUG(std::string("parser or output is NULL."));
        return;
    }
    bool insideRoot = false;
    while (xml->readNext()) {
        const QorXMLNodeType type = xml->type();
        if (type == QorXMLNodeTypeEndElement) {
            // An end tag named MirVel counts only inside the root; it is the one clean exit, with
            // a single "Menu XML Parsed." line.
            if (insideRoot && xml->nameIs(L"MirVel"sv)) {
                messages->push_back(L"Menu XML Parsed.");
                return;
            }
            continue;
        }
        if (type != QorXMLNodeTypeElement) continue;
        if (!insideRoot) {
            // Every element before the root is tested, and the first one named MirVel opens it.
            insideRoot = xml->nameIs(L"MirVel"sv);
            if (!insideRoot && passedOverLines_ != nullptr) passedOverLines_->push_back(xml->lineNumber());
        } else if (xml->nameIs(L"menu"sv)) {
            messages->push_back(readXMLMenu(xml, source));
        } else if (xml->nameIs(L"updatemenuitem"sv)) {
            messages->push_back(readXMLUpdateMenuItem(xml));
        } else if (xml->nameIs(L"insertmenuitem"sv)) {
            messages->push_back(readXMLInsertMenuItem(xml));
        } else if (xml->nameIs(L"deletemenuitem"sv)) {
            messages->push_back(readXMLDeleteMenuItem(xml));
        } else {
            // This "(Line: n)" form is what logWhatWasNotLoaded parses with lineNamedBy to log the
            // passed-over line.
            messages->push_back(StrCatSeed() + L"Unknown Tag (Line: " + numberText(xml->lineNumber()) + L')');
        }
    }
    if (!xml->errorString().empty()) MV_DEBUG(xml->errorString());
    // Reaching this point means the root never closed. A refusing reader gives its error and line;
    // otherwise the input simply ended. "Menu XML Parsed." is still appended after either.
    if (xml->refused())
        messages->push_back(StrCatSeed() + L"ERROR: " + xml->errorString() + L" (Line: " +
                            numberText(xml->lineNumber()) + L')');
    else
        messages->push_back(L"ERROR: Unexpected end of XML File.");
    messages->push_back(L"Menu XML Parsed.");
}

// ---- Menus --------------------------------------------------------------------------------------

ucstring PluginMenus::readXMLMenu(QorXML* xml, PluginMenuXMLSource source) {
    const MenuTexts texts(source);
    ucstring error;
    // An empty action or "NEW" adds a menu, "UPDATE" replaces one, and any other action is
    // refused.
    const ucstring action = stringNormalize(xml->attribute(L"action"sv));
    const bool update = action == L"UPDATE";
    ucstring name;
    bool exists = false;
    PluginMenuIterator previous = menuItems_.end();
    if (!update && !action.empty() && action != L"NEW") {
        error = L"Invalid action in menu tag.";
    } else if ((name = texts.storedName(rawNameAttribute(xml), false)).empty()) {
        error = L"The menu must have a name.";
    } else {
        previous = findMenu(name, &exists);
        // Adding over an existing name fails. Updating an existing menu fails only when
        // shownMenuRefusal answers with text.
        if (exists && !update) error = StrCatSeed() + L"A Menu with the name '" + encodeSlash(name) + L"' already exists.";
        if (exists && update) error = shownMenuRefusal(previous, L"replaced");
    }
    if (!error.empty()) {
        // The line is taken before skipping, so the message names the menu's start tag. Skipping
        // keeps the refused menu's items from being read as top-level elements, which would each
        // be an Unknown Tag.
        const std::int32_t line = xml->lineNumber();
        skipToMenuEnd(xml);
        return errorLine(error, line);
    }
    menusChanging(name);

    // The new menu is built in front of the old one, which goes only once its successor is whole. A new
    // menu that fails part-way stays with the items read before the failure.
    PluginMenuIterator menu = menuItems_.insert(menuItems_.begin(), PluginMenuItem());
    readMenuAttributes(xml, texts, std::move(name), *menu);
    PluginMenuIterator current = menu;
    bool endOfInput = false;
    const bool read = readXMLMenuBody(xml, source, menu, &current, &error, &endOfInput);
    // A "-" submenu that got no items (the store's escape of the name) is a separator.
    keepOnlySeparatorFields(menu);
    // On failure an update's partial replacement is erased and the old menu stays. A new menu
    // stays with the items read so far and is indexed.
    if (!read) {
        const std::int32_t line = xml->lineNumber();
        if (exists)
            menuItems_.erase(menu);
        else
            indexNewMenu(menu);  // it stays, so it is found like any other
        // Once the input is exhausted there is nothing left to skip.
        if (!endOfInput) skipToMenuEnd(xml);
        return errorLine(error, line);
    }
    // The new menu is indexed before the old one is deleted, so the name is never without a menu.
    indexNewMenu(menu);
    if (exists) deleteMenu(previous);
    // Only replacements are noted; readUnloadedPersistentFile leaves out file menus whose names
    // are in sessionMenuNames_.
    if (update) noteSessionMenuName(menu->userName());
    return textAroundEncodedName(L"Menu '", current->userName(), update ? L"' updated." : L"' added.");
}

// Reads the elements of a menu up to its end tag; `current` is the innermost open node.
bool PluginMenus::readXMLMenuBody(QorXML* xml, PluginMenuXMLSource source, PluginMenuIterator menu,
                                  PluginMenuIterator* current, ucstring* error, bool* endOfInput) {
    const MenuTexts texts(source);
    // Self-closing submenus nest without nesting the document, so the depth is counted here.
    std::size_t depth = 0;
    while (true) {
        // The end of the input inside a menu fails with the reader's own error when it refused,
        // and endOfInput tells readXMLMenu not to skip.
        if (!xml->readNext()) {
            *error = xml->refused() ? xml->errorString() : L"Unexpected end of XML File (readXMLMenu)";
            *endOfInput = true;
            return false;
        }
        const QorXMLNodeType type = xml->type();
        if (type == QorXMLNodeTypeElement) {
            // A node is filled where it stands; one that fails goes again, the nodes before it stay.
            const bool item = xml->nameIs(L"menuitem"sv);
            const bool insert = !item && xml->nameIs(L"insertmenu"sv);
            const bool submenu = !item && !insert && xml->nameIs(L"submenu"sv);
            // The limit is tested before appending. At depth PluginMenuMaxSubmenuDepth a further
            // submenu fails, so that many levels are the most accepted.
            if (submenu && depth == PluginMenuMaxSubmenuDepth) {
                *error = PluginMenuTooDeepMessage;
                return false;
            }
            if (item || insert || submenu) {
                // Each node is appended under the innermost open submenu, or under the menu
                // itself.
                PluginMenuIterator node = menuItems_.append_child(*current);
                const bool read = item     ? readMenuItemElement(xml, texts, *node, error)
                                  : insert ? readInsertMenuElement(xml, texts, *node, error)
                                           : readSubmenuElement(xml, texts, *node, error);
                if (!read) {
                    menuItems_.erase(node);
                    return false;
                }
                // A submenu becomes the parent of what follows until its end tag.
                if (submenu) {
                    *current = node;
                    ++depth;
                }
            } else if (passedOverLines_ != nullptr) {
                passedOverLines_->push_back(xml->lineNumber());
            }
        } else if (type == QorXMLNodeTypeEndElement) {
            // The menu's end tag ends the body even while submenus are still open.
            if (xml->nameIs(L"menu"sv)) return true;
            if (xml->nameIs(L"submenu"sv)) {
                // A submenu end tag at menu level has nothing to close and fails.
                if (*current == menu) {
                    *error = L"Unexpected submenu close tag.";
                    return false;
                }
                *current = PluginMenuTree::parent(*current);
                --depth;
            }
        }
    }
}

// ---- Changes by path ------------------------------------------------------------------------------

ucstring PluginMenus::readXMLUpdateMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    // The path is trimmed but not unescaped and is handed to findMenuItem, which does not create
    // missing items here.
    const ucstring path = trimmedAttribute(xml, L"name"sv);
    if (path.empty()) return errorLine(L"You must specify the menu item to update (name attribute).", line);
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error, line);
    applyPresentAttributes(xml, *node, true, L"fgcolor"sv);
    return textAroundEncodedName(L"Menu item '", node->userName(), L"' updated.");
}

ucstring PluginMenus::readXMLInsertMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    const wchar_t* label = L" (Line number: ";
    const ucstring name = trimmedAttribute(xml, L"name"sv);
    if (name.empty())
        return errorLine(L"You must specify a name for the insertmenuitem tag (name attribute).", line, label);
    const ucstring before = trimmedAttribute(xml, L"before"sv);
    if (before.empty())
        return errorLine(L"You must specify which menu item to insert this menu before (before attribute).", line,
                         label);
    // "autocreatemenu" decides whether findMenuItem may create the items on the "before" path.
    const bool createItems = stringParseBoolean(xml->attribute(L"autocreatemenu"sv));
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(before, &found, &error, createItems, true);
    if (!found) return errorLine(error, line, label);
    // The node findMenuItem answers takes the new name with slash escapes undone; the message
    // shows the name as written.
    node->mutableUserName() = decodeSlash(name);
    applyPresentAttributes(xml, *node, false, L"fgColor"sv);
    return textAroundEncodedName(L"Menu item '", name, L"' inserted.");
}

ucstring PluginMenus::readXMLDeleteMenuItem(QorXML* xml) {
    const std::int32_t line = xml->lineNumber();
    const wchar_t* label = L" (Line number: ";
    const ucstring path = trimmedAttribute(xml, L"name"sv);
    if (path.empty()) return errorLine(L"You must specify the menu item to delete (name attribute).", line, label);
    bool found = false;
    ucstring error;
    PluginMenuIterator node = findMenuItem(path, &found, &error, false, false);
    if (!found) return errorLine(error, line, label);
    // Deletion is refused when shownMenuRefusal has text for the node's top-level menu.
    if (ucstring refusal = shownMenuRefusal(topLevelMenu(node), L"changed"); !refusal.empty())
        return errorLine(refusal, line, label);
    // The name is copied because deleteMenu removes the node it belongs to.
    const ucstring name = node->userName();
    deleteMenu(node);
    return textAroundEncodedName(L"Menu item '", name, L"' deleted.");
}
