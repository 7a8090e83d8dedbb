// The persistent-menus file gives back what was defined: random stores are built through the quick,
// XML and JSON definitions (any characters in names and values, deep nesting, every attribute, texts
// that look like the file's escapes), or loaded from a hand-typed persistent file, saved as the
// persistent file and loaded into a fresh store, which must hold the same persistent menus in the same
// order with the same own and effective values. When the menus are shown before they are saved, the
// file must be the one written before the show, and the menus must come back with the same own values.
// The load of a hand-typed file is sometimes refused (a lock that passes), so that the first rewrite
// reads the file again; with nothing defined meanwhile, the store must then hold what a load that read
// the file holds.
#include "FuzzScratch.h"
#include "io/FileStream.h"
#include "menus/Plugin_MenuXMLEscape.h"
#include "menus/Plugin_Menus.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Random texts ----------------------------------------------------------------------------------

wchar_t randomChar(FuzzedDataProvider& in) {
    static const wchar_t kSpecial[] = {L'/',    L'\\',   L'&',    L'<',    L'\'',   L'"',    L'>',    L';',
                                       L'-',    L'!',    L'$',    L'#',    L'*',    L'=',    L' ',    L'\t',
                                       L'\r',   L'\n',   0x0B,    0x0C,    0xA0,    0x2028,  0xFDD0,  0xFFFE,
                                       0xFFFF,  0xD800,  0xDFFF,  0x1F600, 0x0,     0x1,     0x1F,    0x221A};
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return static_cast<wchar_t>(in.ConsumeIntegralInRange<int>('a', 'e'));
        case 1: return kSpecial[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
        case 2: return static_cast<wchar_t>(in.ConsumeIntegralInRange<int>(0, 0x40));
        default: return static_cast<wchar_t>(in.ConsumeIntegralInRange<std::uint32_t>(0, 0x10FFFF));
    }
}

// U+FDD0 and what may follow it, as someone might type it: digits in either case, with leading
// zeros, too many or none, of any number, with or without the ";".
ucstring handTypedEscape(FuzzedDataProvider& in) {
    static const wchar_t kDigits[] = L"0123456789ABCDEFabcdef";
    static const wchar_t* kCommon[] = {L"1", L"2D", L"20", L"9", L"41", L"FDD0", L"D800", L"FFFE", L"110000", L"0",
                                       L"01", L"1f", L"3000", L"10FFFF", L"FFFFFFFF1"};
    ucstring text(1, L'\uFDD0');
    if (in.ConsumeBool()) {
        text += kCommon[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCommon) - 1)];
    } else {
        for (std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8); count > 0; --count)
            text += kDigits[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kDigits) - 2)];
    }
    if (in.ConsumeIntegralInRange<int>(0, 5) != 0) text += L';';
    return text;
}

ucstring randomText(FuzzedDataProvider& in, std::size_t most = 8) {
    ucstring text(in.ConsumeIntegralInRange<std::size_t>(0, most), L'x');
    for (wchar_t& c : text) c = randomChar(in);
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) text.insert(in.ConsumeIntegralInRange<std::size_t>(0, text.size()), handTypedEscape(in));
    return text;
}

// A text as it stands in an XML attribute: random text escaped as the writer escapes it, and, when
// `handTyped`, escapes typed by hand between its pieces, which the writer would have escaped.
ucstring xmlText(FuzzedDataProvider& in, bool handTyped) {
    ucstring text = menuXMLEscape(randomText(in));
    if (handTyped && in.ConsumeBool()) text += handTypedEscape(in) + menuXMLEscape(randomText(in, 3));
    return text;
}

ucstring randomColor(FuzzedDataProvider& in) {
    static const wchar_t* kColors[] = {L"", L"#f00", L"#123456", L"red", L"0x0a0b0c", L"#80", L"#1234"};
    return kColors[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kColors) - 1)];
}

ucstring randomToken(FuzzedDataProvider& in) {
    static const wchar_t* kTokens[] = {L"",     L"shift", L"ctrl+alt", L"cmd",       L"none",   L"bold",
                                       L"italic+underline", L"check",  L"bullet",    L"diamond", L"yes",  L"no"};
    return kTokens[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTokens) - 1)];
}

// ---- Quick text ------------------------------------------------------------------------------------

void defineQuick(PluginMenus& menus, FuzzedDataProvider& in) {
    const ucstring name = PluginMenus::decodeSlash(stringTrim(randomText(in)));
    ucstringlist lines(in.ConsumeIntegralInRange<std::size_t>(1, 12));
    for (ucstring& line : lines) {
        const std::size_t depth = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(0, 3)
                                                   : in.ConsumeIntegralInRange<std::size_t>(0, 260);
        for (std::size_t level = 0; level < depth; ++level) line += randomText(in, 3) + L">";
        line += randomText(in);
    }
    if (name.empty()) return;
    menus.parseQuickMenu(name, stringTrim(randomText(in)), stringTrim(randomText(in)), stringTrim(randomText(in)),
                         stringTrim(randomText(in)), in.ConsumeIntegralInRange<int>(0, 3) != 0, in.ConsumeBool(),
                         randomColor(in), randomColor(in), lines);
}

// ---- XML -------------------------------------------------------------------------------------------

// Random XML menus, for a solution's text or a hand-typed persistent file (`handTyped`).
struct XMLMenus {
    FuzzedDataProvider& in;
    bool handTyped;

    void attribute(ucstring& out, const wchar_t* name, const ucstring& value) {
        if (in.ConsumeBool()) out += ucstring(L" ") + name + L"='" + menuXMLEscape(value) + L"'";
    }
    void textAttribute(ucstring& out, const wchar_t* name) {
        if (in.ConsumeBool()) out += ucstring(L" ") + name + L"='" + xmlText(in, handTyped) + L"'";
    }
    ucstring name() { return in.ConsumeIntegralInRange<int>(0, 7) == 0 ? ucstring(L"-") : xmlText(in, handTyped); }
    void children(ucstring& out, int depth);
    ucstring menu();
};

void XMLMenus::children(ucstring& out, int depth) {
    const int count = in.ConsumeIntegralInRange<int>(0, depth > 5 ? 1 : 4);
    for (int at = 0; at < count; ++at) {
        const int kind = in.ConsumeIntegralInRange<int>(0, 3);
        const ucstring written = name();
        if (kind == 0) {
            out += L"<insertmenu name='" + written + L"'";
            textAttribute(out, L"groupid");
            attribute(out, L"modifierkeys", randomToken(in));
            out += L"/>";
        } else if (kind == 1 && depth < 300) {
            out += L"<submenu name='" + written + L"'";
            for (const wchar_t* text : {L"defaultvalue", L"groupid", L"defaultdb", L"defaultscript"})
                textAttribute(out, text);
            for (const wchar_t* color : {L"defaultbgcolor", L"defaultfgcolor", L"bgcolor", L"fgcolor"})
                attribute(out, color, randomColor(in));
            for (const wchar_t* token : {L"enabled", L"modifierkeys", L"style", L"mark"})
                attribute(out, token, randomToken(in));
            if (in.ConsumeIntegralInRange<int>(0, 9) == 0) {
                out += L"/>";  // self-closing: what follows goes into it
                children(out, depth + 1);
            } else {
                out += L">";
                children(out, in.ConsumeIntegralInRange<int>(0, 3) == 0 ? depth + 40 : depth + 1);
                out += L"</submenu>";
            }
        } else {
            out += L"<menuitem name='" + written + L"'";
            for (const wchar_t* text : {L"value", L"groupid", L"db", L"script"}) textAttribute(out, text);
            for (const wchar_t* color : {L"bgcolor", L"fgcolor", L"defaultbgcolor", L"defaultfgcolor"})
                attribute(out, color, randomColor(in));
            for (const wchar_t* token : {L"enabled", L"modifierkeys", L"style", L"mark"})
                attribute(out, token, randomToken(in));
            out += L"/>";
        }
    }
}

ucstring XMLMenus::menu() {
    ucstring text = L"<menu name='" + xmlText(in, handTyped) + L"'";
    if (in.ConsumeBool()) text += L" action='update'";
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) text += L" persistent='yes'";
    for (const wchar_t* attribute : {L"defaultvalue", L"defaultdb", L"defaultscript", L"faildb", L"failscript"})
        textAttribute(text, attribute);
    attribute(text, L"defaultbgcolor", randomColor(in));
    attribute(text, L"defaultfgcolor", randomColor(in));
    attribute(text, L"modifierkeys", randomToken(in));
    text += L">";
    children(text, 0);
    return text + L"</menu>";
}

void defineXML(PluginMenus& menus, FuzzedDataProvider& in) {
    ucstringlist messages;
    menus.parseXMLText({XMLMenus{in, false}.menu()}, &messages);
}

// Writes a persistent-menus file by hand, with escapes of every kind in its texts, sometimes with its
// root inside another element, after menus that the reading passes over.
void writeHandTypedFile(FuzzedDataProvider& in, const std::string& path) {
    ucstring root = L"<MirVel>\r\n";
    for (int count = in.ConsumeIntegralInRange<int>(1, 3); count > 0; --count) root += XMLMenus{in, true}.menu() + L"\r\n";
    root += L"</MirVel>\r\n";
    ucstring document = root;
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        document = L"<Both>\r\n";
        for (int count = in.ConsumeIntegralInRange<int>(0, 2); count > 0; --count) document += XMLMenus{in, true}.menu() + L"\r\n";
        document += root + L"</Both>\r\n";
    }
    std::ofstream(path, std::ios::binary) << ucstringToUTF8String(document);
}

// Loads the file whose load could not open it: nothing is loaded, and it is read again before the
// first rewrite.
void loadRefused(PluginMenus& menus) {
    io::failFileStreamOperation(io::FileStreamOperation::Open, 1, L"The file is locked.");
    menus.loadPersistentMenus();
    if (menus.menuItems().begin() != menus.menuItems().end()) {
        std::fprintf(stderr, "a load that could not open the file loaded menus\n");
        std::abort();
    }
}

// ---- JSON ------------------------------------------------------------------------------------------

ucstring jsonString(const ucstring& text) {
    ucstring out = L"\"";
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0xD800 && code < 0xE000) c = L'x', out += c;  // JSON cannot carry a lone surrogate
        else if (c == L'"' || c == L'\\') out += L'\\', out += c;
        else if (code < 0x20 || (code > 0x7E && code < 0x10000)) {
            wchar_t escape[8];
            std::swprintf(escape, 8, L"\\u%04x", code);
            out += escape;
        } else if (code >= 0x10000) {
            const std::uint32_t rest = code - 0x10000;
            wchar_t escape[16];
            std::swprintf(escape, 16, L"\\u%04x\\u%04x", 0xD800 + (rest >> 10), 0xDC00 + (rest & 0x3FF));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

void jsonKey(ucstring& out, FuzzedDataProvider& in, const wchar_t* key, const ucstring& value) {
    if (in.ConsumeBool()) out += ucstring(L",\"") + key + L"\":" + jsonString(value);
}

void jsonItems(ucstring& out, FuzzedDataProvider& in, int depth) {
    out += L",\"items\":[";
    const int count = in.ConsumeIntegralInRange<int>(0, depth > 5 ? 1 : 4);
    for (int at = 0; at < count; ++at) {
        if (at > 0) out += L",";
        const int kind = in.ConsumeIntegralInRange<int>(0, 3);
        const ucstring name = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? ucstring(L"-") : randomText(in);
        if (kind == 0) {
            out += L"{\"type\":\"insertmenu\",\"name\":" + jsonString(name);
            jsonKey(out, in, L"groupid", randomText(in));
            jsonKey(out, in, L"modifierkeys", randomToken(in));
        } else if (kind == 1) {
            out += L"{\"type\":\"submenu\",\"name\":" + jsonString(name);
            for (const wchar_t* text : {L"defaultvalue", L"groupid", L"defaultdb", L"defaultscript"})
                jsonKey(out, in, text, randomText(in));
            for (const wchar_t* color : {L"defaultbgcolor", L"defaultfgcolor", L"bgcolor", L"fgcolor"})
                jsonKey(out, in, color, randomColor(in));
            for (const wchar_t* token : {L"enabled", L"modifierkeys", L"style"}) jsonKey(out, in, token, randomToken(in));
            jsonItems(out, in, depth + 1);
        } else {
            out += L"{\"type\":\"menuitem\",\"name\":" + jsonString(name);
            for (const wchar_t* text : {L"value", L"groupid", L"db", L"script"}) jsonKey(out, in, text, randomText(in));
            for (const wchar_t* color : {L"bgcolor", L"fgcolor"}) jsonKey(out, in, color, randomColor(in));
            for (const wchar_t* token : {L"enabled", L"modifierkeys", L"style", L"mark"})
                jsonKey(out, in, token, randomToken(in));
        }
        out += L"}";
    }
    out += L"]";
}

void defineJSON(PluginMenus& menus, FuzzedDataProvider& in) {
    ucstring text = L"{\"MirVel\":[{\"type\":\"menu\",\"name\":" + jsonString(randomText(in));
    if (in.ConsumeBool()) text += L",\"action\":\"update\"";
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) text += L",\"persistent\":true";
    for (const wchar_t* key : {L"defaultvalue", L"defaultdb", L"defaultscript", L"faildb", L"failscript"})
        jsonKey(text, in, key, randomText(in));
    jsonKey(text, in, L"defaultbgcolor", randomColor(in));
    jsonKey(text, in, L"modifierkeys", randomToken(in));
    jsonItems(text, in, 0);
    text += L"}]}";
    ucstringlist messages;
    menus.parseJSONText({text}, &messages);
}

// ---- Comparing -------------------------------------------------------------------------------------

void printCodes(const char* label, const ucstring& text) {
    std::fprintf(stderr, "%s:", label);
    for (wchar_t c : text) std::fprintf(stderr, " %X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void differs(const char* what, const PluginMenuItem& node, const PluginMenuItem* copy = nullptr) {
    std::fprintf(stderr, "the reloaded store differs in %s\n", what);
    printCodes("name defined", node.userName());
    if (copy != nullptr) printCodes("name read back", copy->userName());
    std::abort();
}

// Compares the nodes' own values, and their effective values too when `effective`.
void compareNodes(PluginMenuIterator a, PluginMenuIterator b, bool effective) {
    const PluginMenuItem& x = *a;
    const PluginMenuItem& y = *b;
    auto same = [&](bool equal, const char* what) {
        if (!equal) differs(what, x, &y);
    };
    same(x.userName() == y.userName(), "name");
    same(x._userValue() == y._userValue() && (!effective || x.userValue() == y.userValue()), "value");
    same(x.groupID() == y.groupID(), "group");
    same(x._database() == y._database() && (!effective || x.database() == y.database()), "database");
    same(x._script() == y._script() && (!effective || x.script() == y.script()), "script");
    same(x.failDatabase() == y.failDatabase() && x.failScript() == y.failScript(), "fail script");
    same(x.enabled() == y.enabled() && x.persistent() == y.persistent(), "flags");
    same(x.modifiers() == y.modifiers() && x.style() == y.style() && x.mark() == y.mark(), "tokens");
    same(x._bgColor() == y._bgColor() && (!effective || x.bgColor() == y.bgColor()), "background colour");
    same(x._fgColor() == y._fgColor() && (!effective || x.fgColor() == y.fgColor()), "text colour");
    same(x._defaultBGColor() == y._defaultBGColor() && (!effective || x.defaultBGColor() == y.defaultBGColor()),
         "default background colour");
    same(x._defaultFGColor() == y._defaultFGColor() && (!effective || x.defaultFGColor() == y.defaultFGColor()),
         "default text colour");
    same(a.number_of_children() == b.number_of_children(), "number of children");
    PluginMenuTree::sibling_iterator childA = a.begin();
    PluginMenuTree::sibling_iterator childB = b.begin();
    for (; childA != a.end(); ++childA, ++childB)
        compareNodes(PluginMenuIterator(childA.node), PluginMenuIterator(childB.node), effective);
}

// Every text the reader gave the node and those below it holds code points only.
void requireCodePoints(PluginMenuIterator node) {
    for (const ucstring* text : {&node->userName(), &node->_userValue(), &node->groupID(), &node->_database(),
                                 &node->_script(), &node->failDatabase(), &node->failScript()})
        for (wchar_t c : *text)
            if (static_cast<std::uint32_t>(c) > 0x10FFFF) differs("a text: it holds no code point", *node);
    for (PluginMenuTree::sibling_iterator child = node.begin(); child != node.end(); ++child)
        requireCodePoints(PluginMenuIterator(child.node));
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `read` holds the menus of `expected` (its persistent ones, when `persistentOnly`) in the same order,
// with the same own values, and the same effective values when `effective`.
void compareStores(const PluginMenus& read, const PluginMenus& expected, bool persistentOnly, bool effective) {
    const PluginMenuTree& original = expected.menuItems();
    const PluginMenuTree& copy = read.menuItems();
    PluginMenuTree::sibling_iterator next(copy.begin());
    for (PluginMenuTree::sibling_iterator menu(original.begin()); menu.node != original.feet; ++menu) {
        if (persistentOnly && !menu->persistent()) continue;
        if (next.node == copy.feet) differs("the menus: one is missing", *menu);
        compareNodes(PluginMenuIterator(menu.node), PluginMenuIterator(next.node), effective);
        ++next;
    }
    if (next.node != copy.feet) differs("the menus: one too many", *next);
}

// Shows each persistent menu once, view-only, so that the display copies the inherited values down.
void showPersistentMenus(PluginMenus& menus) {
    std::vector<PluginMenuIterator> shown;
    const PluginMenuTree& tree = menus.menuItems();
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        if (menu->persistent()) shown.emplace_back(menu.node);
    for (PluginMenuIterator menu : shown) menus.showMenu(menu, 10, 10, 0, 0, 0, 1.0f, true);
}

// Removes every file the input left in the scratch folder (the file, its unread copies).
void emptyFolder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const QorFileRef& folder = fuzzinput::scratch().root;
    const std::string file = fuzzinput::scratch().linuxFolder + "/Mir Vel Persistent Menus.xml";
    PluginMenus menus;
    menus.setPersistentMenusFolder(folder);
    const bool handTyped = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    bool refused = false;
    if (handTyped) {
        writeHandTypedFile(in, file);
        refused = in.ConsumeBool();
        if (refused)
            loadRefused(menus);
        else
            menus.loadPersistentMenus();
        for (PluginMenuTree::sibling_iterator menu(menus.menuItems().begin()); menu.node != menus.menuItems().feet; ++menu)
            requireCodePoints(PluginMenuIterator(menu.node));
    }
    const int definitions = in.ConsumeIntegralInRange<int>(0, 6);
    int defined = 0;
    for (; defined < definitions && in.remaining_bytes() > 0; ++defined) {
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: defineQuick(menus, in); break;
            case 1: defineXML(menus, in); break;
            default: defineJSON(menus, in); break;
        }
    }
    // With nothing defined after a refused load, the file is still the hand-typed one, and the
    // rewrite reads it again: a load that reads it now tells what that must give.
    std::unique_ptr<PluginMenus> readWhole;
    if (refused && defined == 0) {
        readWhole = std::make_unique<PluginMenus>();
        readWhole->setPersistentMenusFolder(folder);
        readWhole->loadPersistentMenus();
    }
    if (!menus.savePersistentMenus().empty()) std::abort();
    if (readWhole) compareStores(menus, *readWhole, false, false);
    const bool shown = in.ConsumeBool();
    if (shown) {
        const std::string before = fileBytes(file);
        showPersistentMenus(menus);
        if (!menus.savePersistentMenus().empty()) std::abort();
        if (fileBytes(file) != before) {
            std::fprintf(stderr, "the file written after a show differs from the one written before it\n");
            std::abort();
        }
    }

    PluginMenus loaded;
    loaded.setPersistentMenusFolder(folder);
    loaded.loadPersistentMenus();
    compareStores(loaded, menus, true, !shown);
    // The next input starts without a file.
    menus.clear();
    io::clearFileStreamFailures();
    emptyFolder(fuzzinput::scratch().linuxFolder);
    return 0;
}
