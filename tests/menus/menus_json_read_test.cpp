/*
 * Tests PluginMenus::parseJSONText, which reads menu definitions from JSON lines into the store.
 * Each test defines text into a fresh PluginMenus, then compares the returned messages and the
 * rendered tree. Most tests are JsonCase tables run by runCases. A row may first define a setup
 * text whose messages are dropped, so update, insert and delete rows act on existing menus such as
 * kColors. A parse that gets through the objects ends its messages with 'Menu JSON Parsed.', and
 * errors inside an object carry a 'mirvel[i]: ERROR: ' prefix. Syntax, size and depth failures
 * give a single message and leave the store as it was.
 */
#include "menus/Plugin_Menus.h"
#include "values/QorJSONDocument.h"

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::linesOf;
using menutest::render;

// Feeds the text through linesOf and returns every message the parse produced, including the
// closing line when the parse gets that far.
ucstringlist defineJSON(PluginMenus& menus, const std::wstring& text) {
    ucstringlist messages;
    menus.parseJSONText(linesOf(text), &messages);
    return messages;
}

// Puts '|' only between messages, so {"a", "b"} gives "a|b" and an empty list gives an empty
// string, matching the form of JsonCase::messages.
std::wstring joinedMessages(const ucstringlist& messages) {
    std::wstring out;
    for (const ucstring& m : messages) out += (out.empty() ? L"" : L"|") + m;
    return out;
}

// One table row; name only labels the failures of that row in the test output.
struct JsonCase {
    const wchar_t* name;
    const wchar_t* before;    // defined first, its messages ignored; may be empty
    const wchar_t* text;      // the definition under test
    const wchar_t* messages;  // expected message lines, "|" between them
    const wchar_t* tree;      // the store afterwards, with fields
};

// Each row gets its own PluginMenus, so a menu defined by one row can never collide with a later
// row. The before text is defined only when its first character is not zero.
void runCases(const JsonCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const JsonCase& c = cases[i];
        PluginMenus menus;
        if (c.before[0] != 0) defineJSON(menus, c.before);
        EXPECT_EQ(joinedMessages(defineJSON(menus, c.text)), c.messages) << c.name;
        EXPECT_EQ(render(menus, true), c.tree) << c.name;
    }
}

// Shared setup: menu Colors with item Red of value r, submenu Sub holding Deep, and a separator.
// Rendered without fields it reads 'Colors(Red Sub(Deep) -)', which later tests compare against to
// show the store was left alone.
const wchar_t* const kColors =
    L"{\"type\":\"menu\",\"name\":\"Colors\",\"items\":["
    L"{\"type\":\"menuitem\",\"name\":\"Red\",\"value\":\"r\"},"
    L"{\"type\":\"submenu\",\"name\":\"Sub\",\"items\":[{\"type\":\"menuitem\",\"name\":\"Deep\"}]},"
    L"{\"type\":\"menuitem\",\"name\":\"-\"}]}";

// The expected trees show that name, db, groupid, defaultdb and faildb are trimmed, while value,
// defaultvalue, script, defaultscript and failscript keep their spaces. Colours given as '#f00' or
// '0x00ff00' render as six-digit '#rrggbb'. Modifier keys render as shift 1, ctrl 2, opt 4 and cmd
// 8, summed, so 'shift+ctrl' gives 3. Styles render as bold 1 and italic+underline 6.
const JsonCase kMenuCases[] = {
    {L"every menu and item key", L"",
     L"{\"type\":\"menu\",\"name\":\" Colors \",\"defaultvalue\":\" dv \",\"defaultdb\":\" DB \","
     L"\"defaultscript\":\" S \",\"faildb\":\" FD \",\"failscript\":\" FS \",\"defaultbgcolor\":\"#f00\","
     L"\"defaultfgcolor\":\"0x00ff00\",\"persistent\":true,\"modifierkeys\":\"shift\",\"items\":["
     L"{\"type\":\"menuitem\",\"name\":\" Red \",\"value\":\" v \",\"groupid\":\" g \",\"db\":\" d \","
     L"\"script\":\" s \",\"bgcolor\":\"#00f\",\"fgcolor\":\"#fff\",\"enabled\":false,\"style\":\"bold\","
     L"\"mark\":\"check\",\"modifierkeys\":\"ctrl\"}]}",
     L"Menu 'Colors' added.|Menu JSON Parsed.",
     L"Colors{value= dv ,db=DB,script= S ,faildb=FD,failscript= FS ,persistent,mods=1,dbg=#ff0000,dfg=#00ff00}"
     L"(Red{value= v ,group=g,db=d,script= s ,disabled,mods=2,style=1,mark=1,bg=#0000ff,fg=#ffffff})"},
    {L"every submenu key; groupid trimmed as on every item", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"items\":[{\"type\":\"submenu\",\"name\":\"S\",\"defaultvalue\":\"dv\","
     L"\"groupid\":\" g \",\"defaultdb\":\" d \",\"defaultscript\":\" s \",\"defaultbgcolor\":\"#111\","
     L"\"defaultfgcolor\":\"#222\",\"bgcolor\":\"#333\",\"fgcolor\":\"#444\",\"enabled\":0,"
     L"\"modifierkeys\":\"opt\",\"style\":\"italic+underline\",\"value\":\"not read\",\"mark\":\"check\","
     L"\"items\":[{\"type\":\"menuitem\",\"name\":\"i\"}]}]}",
     L"Menu 'M' added.|Menu JSON Parsed.",
     L"M(S{value=dv,group=g,db=d,script= s ,disabled,mods=4,style=6,bg=#333333,fg=#444444,dbg=#111111,"
     L"dfg=#222222}(i))"},
    {L"separator reads only name, groupid and modifierkeys", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"items\":[{\"type\":\"menuitem\",\"name\":\" - \",\"groupid\":\"g\","
     L"\"modifierkeys\":\"cmd\",\"value\":\"v\",\"enabled\":false,\"mark\":\"check\"}]}",
     L"Menu 'M' added.|Menu JSON Parsed.", L"M(-{group=g,mods=8})"},
    {L"insertmenu with its keys and mark 50", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"items\":[{\"type\":\"insertmenu\",\"name\":\" Other//Menu \","
     L"\"groupid\":\" g \",\"modifierkeys\":\"shift+ctrl\",\"value\":\"not read\"}]}",
     L"Menu 'M' added.|Menu JSON Parsed.", L"M(Other//Menu{group=g,mods=3,mark=50})"},
    {L"keys and types in any case; unknown item types passed over", L"",
     L"{\"MIRVEL\":[{\"Type\":\" MENU \",\"NAME\":\"M\",\"Items\":[{\"TYPE\":\"MenuItem\",\"Name\":\"A\","
     L"\"VALUE\":12},{\"type\":\"separator\",\"name\":\"x\"},{\"type\":\"menuitem\",\"name\":\"B\","
     L"\"enabled\":\"yes\"},{\"type\":\"menuitem\",\"name\":\"C\",\"enabled\":\"no\"},"
     L"{\"type\":\"menuitem\",\"name\":\"D\",\"enabled\":1}]}]}",
     L"Menu 'M' added.|Menu JSON Parsed.", L"M(A{value=12} B C{disabled} D)"},
    {L"escaped names are unescaped", L"",
     L"{\"type\":\"menu\",\"name\":\"a//b\",\"items\":[{\"type\":\"menuitem\",\"name\":\"c\\\\\\\\d\"}]}",
     L"Menu 'a//b' added.|Menu JSON Parsed.", L"a//b(c\\\\d)"},
    {L"several objects without the wrapper; empty items", L"",
     L"{\"type\":\"menu\",\"name\":\"A\",\"items\":[]},\n{\"type\":\"menu\",\"name\":\"B\",\"items\":{}}",
     L"Menu 'A' added.|Menu 'B' added.|Menu JSON Parsed.", L"B; A"},
    {L"defaultbgcolor is shown by items without a colour", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"defaultbgcolor\":\"#123456\",\"items\":[{\"type\":\"menuitem\","
     L"\"name\":\"i\"}]}",
     L"Menu 'M' added.|Menu JSON Parsed.", L"M{dbg=#123456}(i)"},
    {L"names trimmed, the first of a name wins, refused names passed over, values of any kind read as text", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"items\":[{\"type\":\"\\u00a0menuitem\\u3000\",\" name \":\"A\","
     L"\"NAME\":\"B\",\"va;lue\":\"x\",\"value\":{\"k\":1,\"d$\":2,\"l\":[true,null]},\"db\":-1.5,"
     L"\"script\\u0000cut\":2147483648}]}",
     L"Menu 'M' added.|Menu JSON Parsed.", L"M(A{value={k=1; l={1; }},db=-1.5,script=2.14748e+009})"},
};

// Other rows show that a submenu ignores value and mark, and a separator keeps only name, groupid
// and modifierkeys. An insertmenu item is stored with mark 50, unknown item types such as
// 'separator' are skipped, and enabled takes false, 0 or 'no' to disable. Several top-level
// objects may come without a wrapper, and the later menu renders first, as in 'B; A'.
TEST(MenusJSONRead, MenusAndEveryKey) { runCases(kMenuCases, std::size(kMenuCases)); }

// A plain or 'new' action refuses an existing name, while 'update' replaces or adds, and an update
// that fails or lacks items keeps the old menu whole. A new menu that fails part-way is kept with
// the items read before the error, so defining it again is refused. An object with an unknown
// action fails alone, and later objects are still read.
const JsonCase kActionCases[] = {
    {L"new menu of an existing name is refused; the old stays", kColors,
     L"{\"type\":\"menu\",\"name\":\"Colors\",\"items\":[{\"type\":\"menuitem\",\"name\":\"New\"}]}",
     L"mirvel[0]: ERROR: A menu with the name 'Colors' already exists.|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"action new spelled out is refused the same way", kColors,
     L"{\"type\":\"menu\",\"action\":\" new \",\"name\":\"Colors\",\"items\":[]}",
     L"mirvel[0]: ERROR: A menu with the name 'Colors' already exists.|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"update replaces the menu", kColors,
     L"{\"type\":\"menu\",\"action\":\"Update\",\"name\":\"Colors\",\"items\":[{\"type\":\"menuitem\","
     L"\"name\":\"New\"}]}",
     L"Menu 'Colors' updated.|Menu JSON Parsed.", L"Colors(New)"},
    {L"update of a missing menu adds it", L"",
     L"{\"type\":\"menu\",\"action\":\"update\",\"name\":\"M\",\"items\":[]}",
     L"Menu 'M' updated.|Menu JSON Parsed.", L"M"},
    {L"update that fails keeps the old menu whole", kColors,
     L"{\"type\":\"menu\",\"action\":\"update\",\"name\":\"Colors\",\"items\":[{\"type\":\"menuitem\","
     L"\"name\":\"New\"},{\"type\":\"submenu\",\"name\":\"S\",\"items\":[{\"type\":\"menuitem\"}]}]}",
     L"mirvel[0]: ERROR: Menu item must contain a \"name\" value.|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"update without items keeps the old menu", kColors,
     L"{\"type\":\"menu\",\"action\":\"update\",\"name\":\"Colors\"}",
     L"mirvel[0]: ERROR: The 'Colors' menu does not contain a valid \"items\" value.|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"a new menu that failed part-way stays and is found by its name",
     L"{\"type\":\"menu\",\"name\":\"A\",\"items\":[{\"type\":\"menuitem\",\"name\":\"x\"},{\"name\":\"y\"}]}",
     L"{\"type\":\"menu\",\"name\":\"A\",\"items\":[{\"type\":\"menuitem\",\"name\":\"z\"}]}",
     L"mirvel[0]: ERROR: A menu with the name 'A' already exists.|Menu JSON Parsed.", L"A(x)"},
    {L"a failing object does not stop the loop", L"",
     L"{\"MirVel\":[{\"type\":\"menu\",\"action\":\"replace\",\"name\":\"M\",\"items\":[]},"
     L"{\"type\":\"menu\",\"name\":\"N\",\"items\":[]}]}",
     L"mirvel[0]: ERROR: Invalid \"action\" value in menu object.|Menu 'N' added.|Menu JSON Parsed.", L"N"},
};

TEST(MenusJSONRead, ActionsAndDuplicates) { runCases(kActionCases, std::size(kActionCases)); }

// The i in 'mirvel[i]' is the index of the top-level value, so '{type:frob},{name:x},[1],7'
// reports as 0 to 3; an array reports a missing type and a number reports 'Not a JSON Object'.
// Errors nested in submenus carry only the outer index, and messages show the submenu 'a//b' as
// 'a/b'. Without a valid mirvel array, the single message has no prefix and no closing line. A
// quoted MirVel anywhere in the text stops the wrapping, so a menu of that name fails this way.
const JsonCase kErrorCases[] = {
    {L"menu without a name", L"", L"{\"type\":\"menu\",\"name\":\"  \",\"items\":[]}",
     L"mirvel[0]: ERROR: The menu must have a name.|Menu JSON Parsed.", L""},
    {L"menu with items that are not an array", L"", L"{\"type\":\"menu\",\"name\":\"M\",\"items\":\"x\"}",
     L"mirvel[0]: ERROR: The 'M' menu does not contain a valid \"items\" value.|Menu JSON Parsed.", L""},
    {L"unknown definition type and missing type", L"",
     L"{\"type\":\"frob\"},{\"name\":\"x\"},[1],7",
     L"mirvel[0]: ERROR: Unknown \"type\" value.|mirvel[1]: ERROR: Object does not contain a \"type\" value."
     L"|mirvel[2]: ERROR: Object does not contain a \"type\" value.|mirvel[3]: ERROR: Not a JSON Object."
     L"|Menu JSON Parsed.",
     L""},
    {L"item errors two levels down: one prefix, the items read before stay", L"",
     L"{\"type\":\"menu\",\"name\":\"M\",\"items\":[{\"type\":\"menuitem\",\"name\":\"a\"},"
     L"{\"type\":\"submenu\",\"name\":\"S\",\"items\":[{\"type\":\"submenu\",\"name\":\"T\",\"items\":["
     L"{\"type\":\"insertmenu\",\"name\":\"-\"}]}]}]}",
     L"mirvel[0]: ERROR: Insert menu item \"name\" cannot be \"-\".|Menu JSON Parsed.", L"M(a S(T))"},
    {L"item messages: each failed menu stays with what was read", L"",
     L"{\"type\":\"menu\",\"name\":\"A\",\"items\":[5]},"
     L"{\"type\":\"menu\",\"name\":\"B\",\"items\":[{\"name\":\"x\"}]},"
     L"{\"type\":\"menu\",\"name\":\"C\",\"items\":[{\"type\":\"insertmenu\"}]},"
     L"{\"type\":\"menu\",\"name\":\"D\",\"items\":[{\"type\":\"submenu\"}]},"
     L"{\"type\":\"menu\",\"name\":\"E\",\"items\":[{\"type\":\"submenu\",\"name\":\"-\",\"items\":[]}]},"
     L"{\"type\":\"menu\",\"name\":\"F\",\"items\":[{\"type\":\"submenu\",\"name\":\"a//b\"}]}",
     L"mirvel[0]: ERROR: Menu item is not a JSON Object."
     L"|mirvel[1]: ERROR: Menu item does not contain a \"type\" value."
     L"|mirvel[2]: ERROR: Insert menu item must contain a \"name\" value."
     L"|mirvel[3]: ERROR: The submenu must have a \"name\" value."
     L"|mirvel[4]: ERROR: Submenu \"name\" cannot be \"-\"."
     L"|mirvel[5]: ERROR: The 'a/b' submenu does not contain a valid \"items\" value.|Menu JSON Parsed.",
     L"F; E; D; C; B; A"},
    {L"document without a valid mirvel array", L"", L"{\"MirVel\":\"x\"}",
     L"JSON does not contain a valid \"mirvel\" array.", L""},
    {L"quoted MirVel elsewhere stops the wrapping", L"", L"{\"type\":\"menu\",\"name\":\"MirVel\",\"items\":[]}",
     L"JSON does not contain a valid \"mirvel\" array.", L""},
};

TEST(MenusJSONRead, Errors) { runCases(kErrorCases, std::size(kErrorCases)); }

// Items are addressed as trimmed 'Menu/Item' paths, and an update changes only the keys present,
// or only groupid on a separator. Insert places the item before the named one, and '__last__' in
// any case appends to the end of that submenu. With autocreatemenu, insert makes a missing menu.
// Delete removes the item together with all its children.
const JsonCase kPathCases[] = {
    {L"update changes present keys; db trimmed as in the XML format", kColors,
     L"{\"type\":\"updatemenuitem\",\"name\":\" Colors/Red \",\"value\":\"v2\",\"db\":\" d \",\"script\":\"s\","
     L"\"groupid\":\" g \",\"enabled\":false,\"style\":\"bold\",\"mark\":\"bullet\",\"bgcolor\":\"#010203\","
     L"\"fgcolor\":\"#040506\",\"modifierkeys\":\"cmd\"}",
     L"Menu item 'Red' updated.|Menu JSON Parsed.",
     L"Colors(Red{value=v2,group=g,db=d,script=s,disabled,mods=8,style=1,mark=2,bg=#010203,fg=#040506} "
     L"Sub(Deep) -)"},
    {L"update of a separator changes groupid only", kColors,
     L"{\"type\":\"updatemenuitem\",\"name\":\"Colors/-\",\"groupid\":\"g\",\"value\":\"v\"}",
     L"Menu item '-' updated.|Menu JSON Parsed.", L"Colors(Red{value=r} Sub(Deep) -{group=g})"},
    {L"update without a name", kColors, L"{\"type\":\"updatemenuitem\"}",
     L"mirvel[0]: ERROR: You must specify the menu item to update (\"name\" value).|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"insert before an item and at the end", kColors,
     L"{\"type\":\"insertmenuitem\",\"name\":\"a//b\",\"before\":\"Colors/Sub\",\"value\":\"v\",\"db\":\" d \"},"
     L"{\"type\":\"insertmenuitem\",\"name\":\"Z\",\"before\":\"Colors/Sub/__last__\"}",
     // The message escapes the name as given, so an escaped name comes back escaped twice.
     L"Menu item 'a////b' inserted.|Menu item 'Z' inserted.|Menu JSON Parsed.",
     L"Colors(Red{value=r} a//b{value=v,db=d} Sub(Deep Z) -)"},
    {L"insert with autocreatemenu makes the menu", L"",
     L"{\"type\":\"insertmenuitem\",\"name\":\"X\",\"before\":\"New/__LAST__\",\"autocreatemenu\":true}",
     L"Menu item 'X' inserted.|Menu JSON Parsed.", L"New(X)"},
    {L"insert messages", kColors,
     L"{\"type\":\"insertmenuitem\",\"before\":\"Colors/Red\"},{\"type\":\"insertmenuitem\",\"name\":\"X\"}",
     L"mirvel[0]: ERROR: You must specify a name for the insertmenuitem tag (\"name\" value)."
     L"|mirvel[1]: ERROR: You must specify which menu item to insert this menu before (\"before\" value)."
     L"|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
    {L"delete erases the subtree", kColors, L"{\"type\":\"deletemenuitem\",\"name\":\"Colors/Sub\"}",
     L"Menu item 'Sub' deleted.|Menu JSON Parsed.", L"Colors(Red{value=r} -)"},
    {L"delete without a name", kColors, L"{\"type\":\"deletemenuitem\",\"name\":\"\"}",
     L"mirvel[0]: ERROR: You must specify the menu item to delete (\"name\" value.|Menu JSON Parsed.",
     L"Colors(Red{value=r} Sub(Deep) -)"},
};

TEST(MenusJSONRead, ChangesByPath) { runCases(kPathCases, std::size(kPathCases)); }

// Only the prefix and a non-empty remainder are checked, so the wording of the resolution error is
// free. The second message is the closing line, and the store stays as kColors left it.
TEST(MenusJSONRead, PathResolutionErrorsCarryThePrefix) {
    PluginMenus menus;
    defineJSON(menus, kColors);
    const ucstringlist messages = defineJSON(menus, L"{\"type\":\"deletemenuitem\",\"name\":\"Colors/Nope\"}");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with(L"mirvel[0]: ERROR: ")) << messages[0];
    EXPECT_GT(messages[0].size(), std::wstring(L"mirvel[0]: ERROR: ").size());
    EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)");
}

// Each text fails JSON parsing before any object is applied, so even the update and delete of
// Colors in them must leave the store alone. The closing 'Menu JSON Parsed.' line never appears.
TEST(MenusJSONRead, ParseErrorsTouchNothing) {
    const wchar_t* const texts[] = {
        L"{\"type\":\"menu\",\"name\":\"Colors\",\"action\":\"update\",\"items\":[",  // truncated
        L"{\"MirVel\":[{\"type\":\"menu\",\"name\":\"X\",\"items\":[]}",                // unclosed
        L"{\"type\":\"deletemenuitem\",\"name\":\"Colors\"} garbage",                   // junk inside the wrapper
        L"{\"type\":\"menu\",\"name\":\"Colors\",\"action\":\"update\",\"items\":[}]}",
    };
    for (const wchar_t* text : texts) {
        PluginMenus menus;
        defineJSON(menus, kColors);
        const ucstringlist messages = defineJSON(menus, text);
        ASSERT_EQ(messages.size(), 1u) << text;
        EXPECT_TRUE(messages[0].starts_with(L"Error parsing json: ")) << messages[0];
        EXPECT_GT(messages[0].size(), std::wstring(L"Error parsing json: ").size());
        EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)") << text;
    }
}

// Submenus nested past the parser's limit: the whole text is refused, no stack is exhausted.
TEST(MenusJSONRead, DeepNestingIsRefused) {
    // Depth 12 is accepted and 10000 is refused. For depth 2 the text is the update header, two
    // submenu openings ending in '"items":[', two ']}' closings and the final ']}'.
    for (int depth : {12, 10000}) {
        std::wstring text = L"{\"type\":\"menu\",\"name\":\"Colors\",\"action\":\"update\",\"items\":[";
        for (int i = 0; i < depth; ++i) text += L"{\"type\":\"submenu\",\"name\":\"s\",\"items\":[";
        for (int i = 0; i < depth; ++i) text += L"]}";
        text += L"]}";
        PluginMenus menus;
        defineJSON(menus, kColors);
        const ucstringlist messages = defineJSON(menus, text);
        // At depth 12 the update succeeds and Colors is replaced, so the unchanged-store check
        // below does not apply.
        if (depth == 12) {
            EXPECT_EQ(joinedMessages(messages), L"Menu 'Colors' updated.|Menu JSON Parsed.");
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].starts_with(L"Error parsing json: ")) << messages[0];
        EXPECT_EQ(render(menus), L"Colors(Red Sub(Deep) -)");
    }
}

// 2000 items all named 'item' are each added, so equal names do not merge, and a long valid text
// stays under the input limit.
TEST(MenusJSONRead, InputLengthIsBounded) {
    std::wstring items;
    for (int i = 0; i < 2000; ++i) items += L"{\"type\":\"menuitem\",\"name\":\"item\"},";
    // Drops the comma after the last item so the array stays valid JSON.
    items.pop_back();
    PluginMenus menus;
    EXPECT_EQ(joinedMessages(defineJSON(menus, L"{\"type\":\"menu\",\"name\":\"Big\",\"items\":[" + items + L"]}")),
              L"Menu 'Big' added.|Menu JSON Parsed.");
    EXPECT_EQ(menus.findMenu(L"Big").number_of_children(), 2000u);

    // One line just over the limit, of characters that take two bytes each in UTF-8.
    const ucstringlist huge{ucstring(PluginMenuJSONMaxInputBytes / 2 + 1, L'\u00e9')};
    // With N = PluginMenuJSONMaxInputBytes, N / 2 + 1 two-byte characters make N + 2 bytes for
    // even N and N + 1 for odd N, so the text is over in bytes while about half N in characters.
    // The refusal must leave Big in place.
    ucstringlist messages;
    menus.parseJSONText(huge, &messages);
    EXPECT_EQ(joinedMessages(messages), L"Error parsing json: JSON text is larger than the reader accepts.");
    // Comparing only the first four characters is enough to show Big is still the first menu.
    EXPECT_EQ(render(menus).substr(0, 4), L"Big(");
}

// With no message list, neither parse entry point defines anything, even for the valid kColors
// text.
TEST(MenusJSONRead, NoMessageListChangesNothing) {
    PluginMenus menus;
    menus.parseJSONText(linesOf(kColors), nullptr);
    menus.parseJSON(QorJSONDocument(), nullptr);
    EXPECT_EQ(render(menus), L"");
}

}  // namespace
