/*
 * Checks how PluginMenus reads menu XML: each table case defines optional earlier text and then
 * the text under test, and compares every reported message and the rendered store, with fields, as
 * whole strings. runCases drives the menu-definition table and the path-based update, insert and
 * delete table. Separate tests then cover the document's root element and a document broken off
 * part-way. Further tests cover a missing output list and hostile input (entities, deep nesting,
 * oversized and garbage text), which must leave the store as it was. define and render come from
 * MenuTestSupport.
 */
#include "menus/Plugin_Menus.h"
#include "values/QorXML.h"

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::define;
using menutest::joined;
using menutest::render;

// One table row for runCases; since messages and tree are compared whole, the order of messages
// and of rendered menus is part of each expectation.
struct XmlCase {
    // Streamed after each failed expectation so the failing row can be told apart.
    const wchar_t* name;
    const wchar_t* before;    // defined first, its messages ignored; may be empty
    const wchar_t* text;      // the definition under test
    const wchar_t* messages;  // expected message lines, "|" between them
    const wchar_t* tree;      // the store afterwards, with fields
};

// Joins with "|" only between entries, so {"a","b"} gives "a|b" and an empty list gives an empty
// string, matching the format of XmlCase::messages.
std::wstring joinedMessages(const ucstringlist& messages) {
    std::wstring out;
    for (const ucstring& m : messages) out += (out.empty() ? L"" : L"|") + m;
    return out;
}

// Each case gets its own PluginMenus, so no case sees menus left by an earlier one.
void runCases(const XmlCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const XmlCase& c = cases[i];
        PluginMenus menus;
        // An empty before string skips the first definition; its messages are dropped so only the
        // text under test is checked.
        if (c.before[0] != 0) define(menus, c.before);
        EXPECT_EQ(joinedMessages(define(menus, c.text)), c.messages) << c.name;
        // The true argument makes render include each node's fields in braces, as in
        // "Red{value=r}".
        EXPECT_EQ(render(menus, true), c.tree) << c.name;
    }
}

// Shared starting store: an item with a value, a submenu with one item and a separator, used as
// before text and by the HostileInput fixture.
const wchar_t* const kColors =
    L"<menu name='Colors'>\n"
    L"  <menuitem name='Red' value='r'/>\n"
    L"  <submenu name='Sub'><menuitem name='Deep'/></submenu>\n"
    L"  <menuitem name='-'/>\n"
    L"</menu>\n";

const XmlCase kMenuCases[] = {
    {L"every menu and item attribute", L"",
     L"<menu name=' Colors ' defaultvalue=' dv ' defaultdb=' DB ' defaultscript=' S ' faildb=' FD ' "
     L"failscript=' FS ' defaultbgcolor='#f00' defaultfgcolor='0x00ff00' persistent='yes' modifierkeys='shift'>\n"
     L"  <menuitem name=' Red ' value=' v ' groupid=' g ' db=' d ' script=' s ' bgcolor='#00f' fgcolor='#fff' "
     L"enabled='no' style='bold' mark='check' modifierkeys='ctrl'/>\n"
     L"</menu>",
     L"Menu 'Colors' added.|Menu XML Parsed.",
     L"Colors{value= dv ,db=DB,script= S ,faildb=FD,failscript= FS ,persistent,mods=1,dbg=#ff0000,dfg=#00ff00}"
     L"(Red{value= v ,group=g,db=d,script= s ,disabled,mods=2,style=1,mark=1,bg=#0000ff,fg=#ffffff})"},
    {L"every submenu attribute", L"",
     L"<menu name='M'><submenu name='S' defaultvalue='dv' groupid=' g ' defaultdb=' d ' defaultscript=' s ' "
     L"defaultbgcolor='#111' defaultfgcolor='#222' bgcolor='#333' fgcolor='#444' enabled='0' modifierkeys='opt' "
     L"style='italic+underline' value='not read' mark='check'><menuitem name='i'/></submenu></menu>",
     L"Menu 'M' added.|Menu XML Parsed.",
     L"M(S{value=dv,group=g,db=d,script= s ,disabled,mods=4,style=6,mark=1,bg=#333333,fg=#444444,dbg=#111111,"
     L"dfg=#222222}(i))"},
    {L"insertmenu reads name, group and modifiers", L"",
     L"<menu name='M'><insertmenu name=' O//ther ' groupid='g' modifierkeys='cmd' value='v' mark='check'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(O//ther{group=g,mods=8,mark=50})"},
    {L"separator ignores value and script", L"",
     L"<menu name='M'><menuitem name='-' value='v' script='s' groupid='g' modifierkeys='shift' enabled='no' "
     L"mark='check' bgcolor='#fff'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(-{group=g,mods=1})"},
    {L"menu-level attributes that a menu does not read", L"",
     L"<menu name='M' enabled='no' groupid='g' style='bold' bgcolor='#fff' mark='check'><menuitem name='i'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(i)"},
    {L"enabled forms", L"",
     L"<menu name='M'><menuitem name='a'/><menuitem name='b' enabled='0'/><menuitem name='c' enabled='no'/>"
     L"<menuitem name='d' enabled=''/><menuitem name='e' enabled='2'/><menuitem name='f' enabled='Yes'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(a b{disabled} c{disabled} d{disabled} e f)"},
    {L"modifier, style and mark forms", L"",
     L"<menu name='M'><menuitem name='a' modifierkeys='none'/><menuitem name='b' modifierkeys='Shift+Alt'/>"
     L"<menuitem name='c' modifierkeys='NONE, CMD'/><menuitem name='d' mark='Check'/>"
     L"<menuitem name='e' mark='ticked'/><menuitem name='f' style='BOLD underline'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(a b{mods=5} c{mods=8} d{mark=1} e f{style=5})"},
    {L"escaped names", L"",
     L"<menu name='A//B\\\\C'><menuitem name='x//y'/><menuitem name='p\\/q'/><submenu name='s\\\\t'>"
     L"<menuitem name='u'/></submenu></menu>",
     L"Menu 'A//B\\\\C' added.|Menu XML Parsed.", L"A//B\\\\C(x//y p//q s\\\\t(u))"},
    {L"duplicate item names are kept", L"", L"<menu name='M'><menuitem name='a'/><menuitem name='a'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(a a)"},
    {L"an existing name with action new is refused", kColors,
     L"<menu name='Colors' action=' New '><menuitem name='Other'/></menu>",
     L"ERROR: A Menu with the name 'Colors' already exists. (Line Number: 2)|Menu XML Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"action update replaces the menu and moves it to the front", kColors,
     L"<menu name='Other'><menuitem name='o'/></menu>\n"
     L"<menu name='Colors' action='Update'><menuitem name='Blue'/></menu>",
     L"Menu 'Other' added.|Menu 'Colors' updated.|Menu XML Parsed.", L"Colors(Blue); Other(o)"},
    {L"action update of a new name adds it", L"", L"<menu name='N' action='update'><menuitem name='i'/></menu>",
     L"Menu 'N' updated.|Menu XML Parsed.", L"N(i)"},
    {L"invalid action", L"", L"\n<menu name='N' action='replace'><menuitem name='i'/></menu>",
     L"ERROR: Invalid action in menu tag. (Line Number: 3)|Menu XML Parsed.", L""},
    {L"menu without a name", L"", L"<menu name='  '><menuitem name='i'/></menu>",
     L"ERROR: The menu must have a name. (Line Number: 2)|Menu XML Parsed.", L""},
    {L"child errors and the loop going on behind them", L"",
     L"<menu name='A'>\n"
     L"  <menuitem\n"
     L"     name=' '/>\n"
     L"</menu>\n"
     L"<menu name='B'><submenu name=''><menuitem name='x'/></submenu></menu>\n"
     L"<menu name='C'><submenu name=' - '><menuitem name='x'/></submenu></menu>\n"
     L"<menu name='D'><insertmenu name=''/></menu>\n"
     L"<menu name='E'><insertmenu name='-'/></menu>\n"
     L"<menu name='F'><menuitem name='fine'/></menu>",
     L"ERROR: menuitem tag must have a \"name\" attribute. (Line Number: 3)|"
     L"ERROR: submenu tag must have a \"name\" attribute. (Line Number: 6)|"
     L"ERROR: submenu tag name attribute cannot be '-'. (Line Number: 7)|"
     L"ERROR: insertmenuitem tag must have a \"name\" attribute. (Line Number: 8)|"
     L"ERROR: insestmenuitem tag name attribute cannot be '-'. (Line Number: 9)|"
     L"Menu 'F' added.|Menu XML Parsed.",
     L"F(fine); E; D; C; B; A"},  // a failed new menu stays with what was read before
    {L"unexpected submenu close tag, and the skip to the next menu end tag", L"",
     L"<submenu name='x'>\n<menu name='A'/>\n</submenu>\n<menu name='B'><menuitem name='y'/></menu>\n"
     L"<menu name='C'><menuitem name='z'/></menu>",
     L"Unknown Tag (Line: 2)|ERROR: Unexpected submenu close tag. (Line Number: 4)|Menu 'C' added.|Menu XML Parsed.",
     L"C(z); A"},
    {L"other elements inside a menu are passed over, their children read", L"",
     L"<menu name='M'><group><menuitem name='a'/></group><updatemenuitem name='M/a'/></menu>",
     L"Menu 'M' added.|Menu XML Parsed.", L"M(a)"},
    {L"self-closing menu takes the elements up to the next menu end tag", L"",
     L"<menu name='A'/>\n<menu name='B'><menuitem name='x'/></menu>", L"Menu 'A' added.|Menu XML Parsed.", L"A(x)"},
    {L"self-closing submenu stays open and names the success line", L"",
     L"<menu name='A'><submenu name='S'/><menuitem name='x'/></menu>", L"Menu 'S' added.|Menu XML Parsed.",
     L"A(S(x))"},
    {L"unknown tags at the root", L"", L"<menu name='A'><menuitem name='x'/></menu>\n<other>\n<menu name='B'></menu></other>",
     L"Menu 'A' added.|Unknown Tag (Line: 3)|Menu 'B' added.|Menu XML Parsed.", L"B; A(x)"},
};

// Runs every row of kMenuCases; a failing row is identified by its name.
TEST(MenusXMLRead, MenuDefinitions) { runCases(kMenuCases, std::size(kMenuCases)); }

// Names here are paths split at "/", where "//" stands for a literal slash (the inserted "A//B" is
// a single item). The "__last__" marker matches in any case. Where both fgColor and fgcolor are
// given, the expected fg=#ffffff shows that fgColor's value is the one kept.
const XmlCase kPathCases[] = {
    {L"update changes the attributes present", kColors,
     L"<updatemenuitem name='Colors/Red' value=' nv ' script=' s ' db=' d ' groupid=' g ' enabled='no' style='bold' "
     L"mark='bullet' bgcolor='#123' fgcolor='#456' modifierkeys='shift'/>",
     L"Menu item 'Red' updated.|Menu XML Parsed.",
     L"Colors(Red{value= nv ,group=g,db=d,script=s,disabled,mods=1,style=1,mark=2,bg=#112233,fg=#445566} Sub(Deep) -)"},
    {L"update keeps what is absent", kColors, L"<updatemenuitem name='Colors/Red' groupid='g'/>",
     L"Menu item 'Red' updated.|Menu XML Parsed.", L"Colors(Red{value=r,group=g} Sub(Deep) -)"},
    {L"update of a separator changes only group and modifiers", kColors,
     L"<updatemenuitem name='Colors/-' value='v' groupid='g' modifierkeys='ctrl' enabled='no'/>",
     L"Menu item '-' updated.|Menu XML Parsed.", L"Colors(Red{value=r} Sub(Deep) -{group=g,mods=2})"},
    {L"update errors", kColors,
     L"<updatemenuitem name=' '/>\n<updatemenuitem name='Colors/Nope'/>\n<updatemenuitem name='Nope/x'/>",
     L"ERROR: You must specify the menu item to update (name attribute). (Line Number: 2)|"
     L"ERROR: Unknown menu item: Nope (Line Number: 3)|ERROR: Unknown menu: Nope (Line Number: 4)|Menu XML Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"insert before a node, with fgColor", kColors,
     L"<insertmenuitem name='A//B' before='Colors/Sub' value=' v ' script=' s ' db=' d ' fgColor='#fff' "
     L"fgcolor='#000' bgcolor='#f00' mark='check' style='italic' enabled='no' groupid='g' modifierkeys='ctrl'/>",
     L"Menu item 'A////B' inserted.|Menu XML Parsed.",
     L"Colors(Red{value=r} A//B{value= v ,group=g,db=d,script= s ,disabled,mods=2,style=2,mark=1,bg=#ff0000,"
     L"fg=#ffffff} Sub(Deep) -)"},
    {L"insert at the end and a separator", kColors,
     L"<insertmenuitem name='Last' before='Colors/Sub/__last__'/>\n"
     L"<insertmenuitem name='-' before='Colors/__LAST__' value='v' groupid='g'/>",
     L"Menu item 'Last' inserted.|Menu item '-' inserted.|Menu XML Parsed.",
     L"Colors(Red{value=r} Sub(Deep Last) - -{group=g})"},
    {L"insert creates missing menus when asked", kColors,
     L"<insertmenuitem name='I' before='New/Sub/__last__' autocreatemenu='yes'/>",
     L"Menu item 'I' inserted.|Menu XML Parsed.", L"New(Sub(I)); Colors(Red{value=r} Sub(Deep) -)"},
    {L"insert errors", kColors,
     L"<insertmenuitem before='Colors/Red'/>\n<insertmenuitem name='x' before=' '/>\n"
     L"<insertmenuitem name='x' before='Colors/Nope'/>\n<insertmenuitem name='x' before='New/__last__'/>",
     L"ERROR: You must specify a name for the insertmenuitem tag (name attribute). (Line number: 2)|"
     L"ERROR: You must specify which menu item to insert this menu before (before attribute). (Line number: 3)|"
     L"ERROR: Unknown menu item: Nope (Line number: 4)|ERROR: Unknown menu: New (Line number: 5)|Menu XML Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"delete a submenu with its items", kColors, L"<deletemenuitem name='Colors/Sub'/>",
     L"Menu item 'Sub' deleted.|Menu XML Parsed.", L"Colors(Red{value=r} -)"},
    {L"delete errors", kColors, L"<deletemenuitem/>\n<deletemenuitem name='Colors/Sub/x'/>",
     L"ERROR: You must specify the menu item to delete (name attribute). (Line number: 2)|"
     L"ERROR: Unknown menu item: x (Line number: 3)|Menu XML Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
};

// Runs every row of kPathCases against a store that starts as kColors.
TEST(MenusXMLRead, ChangesByPath) { runCases(kPathCases, std::size(kPathCases)); }

TEST(MenusXMLRead, OwnRootGivesTheSameMenusWithLinesOneLower) {
    const std::wstring body =
        L"<menu name='A'><menuitem name='x'/></menu>\n<menu name='A'><menuitem name='y'/></menu>";
    PluginMenus wrapped;
    PluginMenus rooted;
    const ucstringlist wrappedMessages = define(wrapped, body);
    const ucstringlist rootedMessages = define(rooted, L"<MirVel>" + body + L"</MirVel>");
    EXPECT_EQ(render(wrapped, true), render(rooted, true));
    // Index 1 is the second message, after "Menu 'A' added." for the first definition.
    EXPECT_EQ(wrappedMessages[1], L"ERROR: A Menu with the name 'A' already exists. (Line Number: 3)");
    EXPECT_EQ(rootedMessages[1], L"ERROR: A Menu with the name 'A' already exists. (Line Number: 2)");
}

// The declaration, the comment and the outer element's own menu are not read; only the menu inside
// MirVel is, even though MirVel is nested in another element.
TEST(MenusXMLRead, ElementsBeforeTheRootArePassedOver) {
    PluginMenus menus;
    const ucstringlist messages = define(menus,
        L"<?xml version='1.0' encoding='UTF-8'?>\n<!-- c --><outer><menu name='skipped'/><MirVel>"
        L"<menu name='A'><menuitem name='x'/></menu></MirVel></outer>");
    EXPECT_EQ(joinedMessages(messages), L"Menu 'A' added.|Menu XML Parsed.");
    EXPECT_EQ(render(menus), L"A(x)");
}

// A root that is never closed still keeps the complete menu read before the end, then reports the
// unexpected end.
TEST(MenusXMLRead, DocumentWithoutRootEnd) {
    PluginMenus menus;
    const ucstringlist messages = define(menus, L"<MirVel>\n<menu name='A'><menuitem name='x'/></menu>\n");
    EXPECT_EQ(joinedMessages(messages), L"Menu 'A' added.|ERROR: Unexpected end of XML File.|Menu XML Parsed.");
    EXPECT_EQ(render(menus), L"A(x)");
}

// Menu B, complete before the break, stays and renders first as the newest menu; the update of
// Colors is abandoned, so Colors renders exactly as before.
TEST(MenusXMLRead, MenuBrokenOffLeavesTheStoreAsItWas) {
    PluginMenus menus;
    define(menus, kColors);
    const std::wstring before = render(menus, true);
    const ucstringlist messages = define(menus,
        L"<MirVel>\n<menu name='B'><menuitem name='b'/></menu>\n"
        L"<menu name='Colors' action='update'>\n<menuitem name='new'/>\n<submenu name='S'>\n<menuitem name='x'>");
    EXPECT_EQ(joinedMessages(messages),
              L"Menu 'B' added.|ERROR: Unexpected end of XML File (readXMLMenu) (Line Number: 7)|"
              L"ERROR: Unexpected end of XML File.|Menu XML Parsed.");
    EXPECT_EQ(render(menus, true), L"B(b); " + before);
}

// A new menu that fails part-way stays in the store, so it is found by its name like any other.
TEST(MenusXMLRead, FailedNewMenuThatStaysIsFoundByName) {
    // The insertmenu with an empty name fails the menu part-way, yet the item read before it
    // stays.
    PluginMenus menus;
    define(menus, L"<menu name='A'><menuitem name='x'/><insertmenu name=''/></menu>");
    bool found = false;
    // findMenu reports through the found flag whether the name exists.
    const PluginMenuIterator menu = menus.findMenu(L"A", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(menu->userName(), L"A");
    // Because the failed menu is still in the store, a second plain definition of A is refused and
    // A keeps only x.
    const ucstringlist messages = define(menus, L"<menu name='A'><menuitem name='y'/></menu>");
    EXPECT_EQ(messages.at(0), L"ERROR: A Menu with the name 'A' already exists. (Line Number: 2)");
    EXPECT_EQ(render(menus), L"A(x)");
}

// An update whose item is never closed is abandoned; the menu it would replace must remain
// unchanged.
TEST(MenusXMLRead, MalformedMenuKeepsTheMenuItReplaces) {
    PluginMenus menus;
    define(menus, kColors);
    const std::wstring before = render(menus, true);
    const ucstringlist messages =
        define(menus, L"<menu name='Colors' action='update'><menuitem name='x'></menu>");
    // Three messages: the readXMLMenu error, then two more lines.
    EXPECT_EQ(messages.size(), 3u);
    // rfind with position 0 only matches at the start, so this checks the message's prefix without
    // fixing the line number.
    EXPECT_EQ(messages[0].rfind(L"ERROR: Unexpected end of XML File (readXMLMenu) (Line Number: ", 0), 0u);
    EXPECT_EQ(render(menus, true), before);
}

// Without a message list nothing is read: the kColors text leaves the store empty.
TEST(MenusXMLRead, ReportsWhenNoOutputList) {
    PluginMenus menus;
    menus.parseXMLText(menutest::linesOf(kColors), nullptr);
    EXPECT_EQ(render(menus), L"");
    // Null arguments must simply return.
    menus.parseXML(nullptr, nullptr);
    QorXML closed;
    ucstringlist messages;
    // A default-constructed QorXML yields no messages at all, not even the closing "Menu XML
    // Parsed.".
    menus.parseXML(&closed, &messages);
    EXPECT_TRUE(messages.empty());
}

// ---- Hostile input ----------------------------------------------------------------------------

struct HostileInput : ::testing::Test {
    // Starts as kColors through SetUp, so every refusal can be checked against a known store.
    PluginMenus menus;
    void SetUp() override { define(menus, kColors); }
    // Runs text and checks three things: nothing is printed to standard error, the messages are
    // exactly as expected, and the store renders the same as before.
    void expectRefused(const std::wstring& text, const std::wstring& expectedMessages) {
        const std::wstring before = render(menus, true);
        // Uses gtest's internal capture; the captured text is read back as a narrow string.
        testing::internal::CaptureStderr();
        const ucstringlist messages = define(menus, text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(joinedMessages(messages), expectedMessages);
        EXPECT_EQ(render(menus, true), before);
    }
};

// Entity l0 is "lol" and each later entity holds ten references to the one before, so l9 would
// expand to 10^9 copies; the document must be refused instead.
TEST_F(HostileInput, BillionLaughs) {
    std::wstring text = L"<?xml version='1.0'?>\n<!DOCTYPE MirVel [\n<!ENTITY l0 'lol'>\n";
    for (int i = 1; i <= 9; ++i) {
        text += L"<!ENTITY l" + std::to_wstring(i) + L" '";
        for (int j = 0; j < 10; ++j) text += L"&l" + std::to_wstring(i - 1) + L";";
        text += L"'>\n";
    }
    text += L"]>\n<MirVel><menu name='&l9;' action='update'><menuitem name='&l9;'/></menu></MirVel>";
    expectRefused(text, L"ERROR: Document type declarations and entities are not accepted. (Line: 14)|Menu XML Parsed.");
}

TEST_F(HostileInput, ExternalEntity) {
    expectRefused(
        L"<!DOCTYPE MirVel [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>\n"
        L"<MirVel><menu name='Colors' action='update'><menuitem name='&x;'/></menu></MirVel>",
        L"ERROR: Document type declarations and entities are not accepted. (Line: 2)|Menu XML Parsed.");
}

// Checked without expectRefused, since the nesting produces its own message list.
TEST_F(HostileInput, DeepNesting) {
    std::wstring text = L"<menu name='Colors' action='update'>";
    for (int i = 0; i < 20000; ++i) text += L"<submenu name='s'>";
    text += L"<menuitem name='x'/>";
    for (int i = 0; i < 20000; ++i) text += L"</submenu>";
    text += L"</menu>";
    const ucstringlist messages = define(menus, text);
    // Three messages: the submenu-depth error, the parser's 256-level nesting error, and the
    // closing line.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], L"ERROR: Submenus are nested deeper than a menu may hold. (Line Number: 2)");
    EXPECT_EQ(messages[1], L"ERROR: XML nesting is deeper than 256 levels. (Line: 2)");
    // Rendered without fields, so Red shows no value; the update was abandoned and Colors is
    // unchanged.
    EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)");
}

TEST_F(HostileInput, HugeInput) {
    // Items of a 1000-character name are added until the line count times one item's length passes
    // QorXMLMaxInputBytes, counting the opening line at an item's size.
    ucstringlist lines(1, L"<menu name='Colors' action='update'>");
    const std::wstring item = L"<menuitem name='" + std::wstring(1000, L'x') + L"'/>";
    while (lines.size() * item.size() <= QorXMLMaxInputBytes) lines.push_back(item);
    lines.push_back(L"</menu>");
    ucstringlist messages;
    menus.parseXMLText(lines, &messages);
    // The whole stream is refused with this single message, without "Menu XML Parsed.".
    EXPECT_EQ(joinedMessages(messages), L"Could not load XML Stream.");
    EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)");
}

// The characters follow (i * 7919) % 0x2FF + 1, which stays between 1 and 0x2FF and is never zero:
// i = 0 gives 1, i = 1 gives 7919 - 7670 + 1 = 250. Control characters are included.
TEST_F(HostileInput, BinaryGarbage) {
    std::wstring text = L"<menu name='Colors' action='update'>";
    for (int i = 0; i < 2000; ++i) text += static_cast<wchar_t>((i * 7919) % 0x2FF + 1);
    const ucstringlist messages = define(menus, text);
    // Only the closing line is fixed, since the errors depend on how the parser meets the garbage;
    // the store must be unchanged.
    EXPECT_EQ(messages.back(), L"Menu XML Parsed.");
    EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)");
}

}  // namespace
