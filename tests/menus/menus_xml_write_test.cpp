#include "menus/Plugin_Menus.h"

#include "MenuTestSupport.h"
#include "files/Qor_MemoryStream.h"

#include <gtest/gtest.h>

namespace {

using menutest::define;
using menutest::joined;
using menutest::render;

ucstringlist write(PluginMenus& menus, const std::wstring& menuName, const std::wstring& indent = L"") {
    ucstringlist lines;
    menus.generateXML(menus.findMenu(menuName), &lines, indent, false);
    return lines;
}

// Reads a document as one the store wrote itself (a snapshot), whose escapes are undone.
ucstringlist readWritten(PluginMenus& menus, const ucstringlist& document) {
    QorMemoryStream stream;
    for (const ucstring& line : document) stream.writeLine(line, StringLineEndingTypeCRLF, StringCharSetUTF8);
    stream.reposition(0, QorStreamDirectionFromStart);
    ucstringlist messages;
    menus.parseXMLStream(&stream, &messages);
    return messages;
}

// Writes every menu, reads the lines into a fresh store and answers its rendering.
std::wstring roundTrip(PluginMenus& menus) {
    ucstringlist names;
    menus.getMenuList(&names);
    ucstringlist document{L"<MirVel>"};
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const ucstringlist lines = write(menus, *name, L"  ");
        document.insert(document.end(), lines.begin(), lines.end());
    }
    document.push_back(L"</MirVel>");
    PluginMenus copy;
    const ucstringlist messages = readWritten(copy, document);
    EXPECT_EQ(messages.back(), L"Menu XML Parsed.");
    for (const ucstring& message : messages) EXPECT_EQ(message.find(L"ERROR"), ucstring::npos) << message;
    return render(copy, true);
}

// The value of the first item of the first menu after a write and a read.
ucstring copiedField(PluginMenus& menus, const ucstring& (PluginMenuItem::*field)() const) {
    ucstringlist document{L"<MirVel>"};
    const ucstringlist lines = write(menus, menus.menuItems().begin()->userName());
    document.insert(document.end(), lines.begin(), lines.end());
    document.push_back(L"</MirVel>");
    PluginMenus copy;
    readWritten(copy, document);
    PluginMenuIterator node = copy.menuItems().begin();
    while (node.number_of_children() > 0) node = PluginMenuIterator(node.begin().node);
    return ((*node).*field)();
}

TEST(MenusXMLWrite, ExactOutput) {
    PluginMenus menus;
    define(menus,
           L"<menu name='Colors' defaultvalue='dv' defaultdb='DB' faildb='FD' failscript='FS' persistent='1' "
           L"modifierkeys='shift+ctrl' defaultbgcolor='#ffffff'>"
           L"<menuitem name='Red' value='1' groupid='g' db='d' script='s' enabled='no' modifierkeys='opt' "
           L"style='bold+italic' mark='diamond' bgcolor='#f00' fgcolor='#0f0'/>"
           L"<menuitem name='-'/>"
           L"<submenu name='A/B' groupid='g' defaultvalue='sv' defaultdb='sd' defaultscript='ss' enabled='no' "
           L"modifierkeys='cmd' style='underline' defaultbgcolor='#111' defaultfgcolor='#222' bgcolor='#333' "
           L"fgcolor='#444'><menuitem name='x\\\\y'/></submenu>"
           L"<insertmenu name='Other' groupid='g' modifierkeys='shift'/>"
           L"</menu>");
    EXPECT_EQ(joined(write(menus, L"Colors", L"\t")),
              L"\t<menu action='update' name='Colors' defaultvalue='dv' defaultdb='DB' faildb='FD' failscript='FS' "
              L"persistent='yes' modifierkeys='shift+ctrl' defaultbgcolor='#ffffff'>\n"
              L"\t  <menuitem name='Red' value='1' groupid='g' db='d' script='s' enabled='no' modifierkeys='opt' "
              L"style='bold+italic' mark='diamond' bgcolor='#ff0000' fgcolor='#00ff00'/>\n"
              L"\t  <menuitem name='-'/>\n"
              L"\t  <submenu name='A//B' defaultvalue='sv' groupid='g' defaultdb='sd' defaultscript='ss' enabled='no' "
              L"modifierkeys='cmd' style='underline' defaultbgcolor='#111111' defaultfgcolor='#222222' "
              L"bgcolor='#333333' fgcolor='#444444'>\n"
              L"\t    <menuitem name='x\\\\y'/>\n"
              L"\t  </submenu>\n"
              L"\t  <insertmenu name='Other' groupid='g' modifierkeys='shift'/>\n"
              L"\t</menu>\n");
}

TEST(MenusXMLWrite, EscapesForXML) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L"M&<'>\"");
    PluginMenuIterator item = menus.addMenuItem(menu, L"a/b\\c");
    item->mutableUserValue() = L"it's <1> & \"2\"\r\n\ttab";
    EXPECT_EQ(joined(write(menus, L"M&<'>\"")),
              L"<menu action='update' name='M&amp;&lt;&apos;>\"'>\n"
              L"  <menuitem name='a//b\\\\c' value='it&apos;s &lt;1> &amp; \"2\"&#13;&#10;&#9;tab'/>\n"
              L"</menu>\n");
    EXPECT_EQ(roundTrip(menus), render(menus, true));
}

// XML 1.0 cannot hold control characters, surrogates, U+FFFE or U+FFFF even as references: they
// are written as U+FDD0, hexadecimal digits and ";", and U+FDD0 itself too.
TEST(MenusXMLWrite, TextsXMLCannotHoldReadBack) {
    const std::wstring texts[] = {
        std::wstring(L"a\x01" L"b"), L"v\x0Bw", L"\x0C\x1F\x0E\x08", std::wstring(1, L'\0') + L"z",
        L"\uFDD0", L"x\uFDD0" L"41;y", std::wstring(1, static_cast<wchar_t>(0xD800)), L"\uFFFE\uFFFF",
        L"\U0001F600 kept"};
    for (const std::wstring& text : texts) {
        PluginMenus menus;
        PluginMenuIterator menu = menus.addMenu(L"M" + text);
        PluginMenuIterator submenu = menus.addMenuItem(menu, L"S" + text);
        PluginMenuIterator item = menus.addMenuItem(submenu, L"i" + text);
        item->mutableUserValue() = text;
        item->mutableScript() = text;
        item->mutableGroupID() = L"g" + text;
        menu->mutableFailScript() = text;
        EXPECT_EQ(roundTrip(menus), render(menus, true));
        EXPECT_EQ(copiedField(menus, &PluginMenuItem::userValue), text);
    }
    PluginMenus menus;
    menus.addMenuItem(menus.addMenu(L"M"), L"a\x01" L"b")->mutableUserValue() = L"\uFDD0";
    EXPECT_EQ(joined(write(menus, L"M")),
              L"<menu action='update' name='M'>\n  <menuitem name='a\uFDD0" L"1;b' value='\uFDD0" L"FDD0;'/>\n</menu>\n");
}

// A submenu named "-" is written so that the reader does not take it for a separator.
TEST(MenusXMLWrite, SubmenuNamedDashReadsBack) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L"M");
    menus.addMenuItem(menus.addMenuItem(menu, L"-"), L"x");
    menus.addMenuItem(menu, L"-");
    menus.addMenuItem(menu, L"-")->setMark(PluginMenuMarkInsertMenu);
    EXPECT_EQ(roundTrip(menus), L"M(-(x) - -{mark=50})");
    EXPECT_NE(joined(write(menus, L"M")).find(L"<submenu name='\uFDD0" L"2D;'>"), std::wstring::npos);
}

// Quick-text tags can leave white space at either end of a name ("= x"); it is kept although the
// reader trims names.
TEST(MenusXMLWrite, NamesWithSpaceAtTheirEndsReadBack) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L" M\t");
    menus.addMenuItem(menus.addMenuItem(menu, L"\nS"), L" i ");
    menus.addMenuItem(menu, L"\x0B");
    EXPECT_EQ(roundTrip(menus), render(menus, true));
}

// The reader undoes an escape only in a document the store wrote, and only as the writer writes it:
// of a character it escapes, in upper-case digits without leading zeros; "-" only as a whole submenu
// or inserted-menu name, white space only at a name's ends. Anything else reads as it stands, and a
// solution's own text always does.
TEST(MenusXMLWrite, OnlyTheWritersEscapesAreUndoneAndOnlyInTheStoresOwnDocuments) {
    const std::wstring e = L"\uFDD0";
    struct Case {
        const wchar_t* place;  // where the text stands: the menu's, a submenu's, an insertmenu's or an item's name, a value
        std::wstring written;
        std::wstring stored;  // read from the store's own document
    };
    const Case cases[] = {
        {L"menu", L"A" + e + L"110000;", L"A" + e + L"110000;"},  // no code point
        {L"menu", L"A" + e + L"41;", L"A" + e + L"41;"},          // the writer writes "A" as it is
        {L"menu", L"A" + e + L"01;", L"A" + e + L"01;"},          // a leading zero
        {L"menu", L"A" + e + L"1f;", L"A" + e + L"1f;"},          // lower case
        {L"menu", L"A" + e + L"1234567;", L"A" + e + L"1234567;"},
        {L"menu", L"A" + e + L"1", L"A" + e + L"1"},
        {L"menu", L"A" + e + L"1;", std::wstring(L"A\x01")},
        {L"item", e + L"0;" + e + L"FDD0;" + e + L"FFFE;", std::wstring(1, L'\0') + e + L"\uFFFE"},
        {L"value", e + L"D800;" + e + L"B;", std::wstring{static_cast<wchar_t>(0xD800), L'\x0B'}},
        {L"submenu", e + L"2D;", L"-"},
        {L"insertmenu", e + L"2D;", L"-"},
        {L"item", e + L"2D;", e + L"2D;"},
        {L"submenu", L"a" + e + L"2D;", L"a" + e + L"2D;"},
        {L"item", e + L"20;" + e + L"3000;x" + e + L"1;" + e + L"9;", L" \u3000x\x01\t"},
        {L"item", L"x" + e + L"20;y", L"x" + e + L"20;y"},
        {L"value", e + L"20;", e + L"20;"},
    };
    for (const Case& c : cases) {
        const std::wstring place = c.place;
        const std::wstring menu = place == L"menu" ? c.written : L"M";
        std::wstring element = L"<menuitem name='i'/>";
        if (place == L"submenu") element = L"<submenu name='" + c.written + L"'><menuitem name='i'/></submenu>";
        if (place == L"insertmenu") element = L"<insertmenu name='" + c.written + L"'/>";
        if (place == L"item") element = L"<menuitem name='" + c.written + L"'/>";
        if (place == L"value") element = L"<menuitem name='i' value='" + c.written + L"'/>";
        const ucstringlist document{L"<MirVel>", L"<menu name='" + menu + L"'>" + element + L"</menu>", L"</MirVel>"};
        // What the case reads as: the menu's name, else its first node's name or value.
        const auto readAs = [&place](const PluginMenus& menus) {
            const PluginMenuIterator top = menus.menuItems().begin();
            if (place == L"menu") return top->userName();
            const PluginMenuIterator node(top.begin());
            return place == L"value" ? node->_userValue() : node->userName();
        };
        PluginMenus fromStore;
        readWritten(fromStore, document);
        EXPECT_EQ(readAs(fromStore), c.stored) << place << L" " << c.written;
        PluginMenus fromSolution;
        define(fromSolution, joined(document));
        EXPECT_EQ(readAs(fromSolution), c.written) << place << L" " << c.written;
    }
}

TEST(MenusXMLWrite, RoundTripKeepsEverythingTheReaderSets) {
    PluginMenus menus;
    define(menus,
           L"<menu name='Other' persistent='yes'><menuitem name='o'/></menu>\n"
           L"<menu name='Full' defaultvalue=' dv ' defaultdb='DB' defaultscript=' S ' faildb='FD' failscript=' FS ' "
           L"defaultbgcolor='#102030' defaultfgcolor='#405060' modifierkeys='shift+ctrl+opt+cmd'>\n"
           L"  <menuitem name='Item/One' value='v&amp;x' groupid='g' db='d' script=' s ' bgcolor='#010203' "
           L"fgcolor='#040506' enabled='no' style='bold+italic+underline' mark='bullet' modifierkeys='ctrl'/>\n"
           L"  <menuitem name='-' groupid='sep' modifierkeys='alt'/>\n"
           L"  <submenu name='S\\\\T' defaultvalue='dv2' groupid='g2' defaultdb='d2' defaultscript='s2' "
           L"defaultbgcolor='#aaa' defaultfgcolor='#bbb' bgcolor='#ccc' fgcolor='#ddd' enabled='no' "
           L"modifierkeys='shift' style='italic'>\n"
           L"    <submenu name='Inner'><menuitem name='leaf' mark='check'/></submenu>\n"
           L"    <insertmenu name='Other' groupid='g3' modifierkeys='cmd'/>\n"
           L"  </submenu>\n"
           L"</menu>\n"
           L"<menu name='Empty'></menu>");
    const std::wstring original = render(menus, true);
    ASSERT_NE(original.find(L"Empty; Full"), std::wstring::npos) << original;
    EXPECT_EQ(roundTrip(menus), original);
}

TEST(MenusXMLWrite, EmptyMenuAndEmptySubmenu) {
    PluginMenus menus;
    PluginMenuIterator empty = menus.addMenu(L"Empty");
    EXPECT_EQ(joined(write(menus, L"Empty")), L"<menu action='update' name='Empty'>\n</menu>\n");
    menus.addMenuItem(empty, L"itemWithoutChildren")->mutableDefaultBGColor() = PluginMenuRGB(1, 0, 0);
    // A node without children is written as an item, which keeps its own default colours.
    EXPECT_EQ(roundTrip(menus), L"Empty(itemWithoutChildren{dbg=#ff0000})");
}

// What a show copied down is written as the node's own, unless only own values are asked for (the
// persistent-menus file).
TEST(MenusXMLWrite, InheritedValuesAreWrittenAsOwnUnlessOnlyOwnAreAsked) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L"M");
    menu->mutableInheritedUserValue() = L"mv";
    PluginMenuIterator submenu = menus.addMenuItem(menu, L"S");
    submenu->mutableInheritedDefaultBGColor() = PluginMenuRGB(1, 0, 0);
    PluginMenuIterator item = menus.addMenuItem(submenu, L"i");
    item->mutableInheritedUserValue() = L"iv";
    item->mutableInheritedDatabase() = L"idb";
    item->mutableInheritedScript() = L"is";
    item->mutableInheritedDefaultFGColor() = PluginMenuRGB(0, 0, 1);
    struct Case {
        PluginMenuWrittenValues values;
        const wchar_t* xml;
    };
    const Case cases[] = {
        {PluginMenuWrittenValues::Effective,
         L"<menu action='update' name='M' defaultvalue='mv'>\n"
         L"  <submenu name='S' defaultbgcolor='#ff0000' bgcolor='#ff0000'>\n"
         L"    <menuitem name='i' value='iv' db='idb' script='is' fgcolor='#0000ff'/>\n"
         L"  </submenu>\n"
         L"</menu>\n"},
        {PluginMenuWrittenValues::Own,
         L"<menu action='update' name='M'>\n"
         L"  <submenu name='S'>\n"
         L"    <menuitem name='i'/>\n"
         L"  </submenu>\n"
         L"</menu>\n"},
    };
    for (const Case& c : cases) {
        ucstringlist lines;
        menus.save(menu, &lines, PluginMenuSaveFormatXML, false, false, L"", c.values);
        EXPECT_EQ(joined(lines), c.xml) << static_cast<int>(c.values);
    }
}

TEST(MenusXMLWrite, NoOutputWritesNothing) {
    PluginMenus menus;
    menus.addMenu(L"M");
    menus.generateXML(menus.findMenu(L"M"), nullptr, L"", false);
    EXPECT_EQ(render(menus), L"M");
}

}  // namespace
