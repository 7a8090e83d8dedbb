/*
 * Tests PluginMenus::generateJSON, which writes one menu as JSON lines, in two ways. Some tests
 * compare the exact output; others are round trips that write every menu into a MirVel document,
 * read it into a second store and compare the renders with fields. Menus are built either through
 * parseJSONText or directly with addMenu, addMenuItem and the mutable accessors. The direct way
 * also covers values the reader never sets, such as inherited fields.
 */
#include "menus/Plugin_Menus.h"

#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::joined;
using menutest::linesOf;
using menutest::render;

ucstringlist defineJSON(PluginMenus& menus, const std::wstring& text) {
    ucstringlist messages;
    menus.parseJSONText(linesOf(text), &messages);
    return messages;
}

// Writes the named menu alone. The indent prefixes every line, and more adds a comma after the
// closing brace, for a menu followed by another in an array.
ucstringlist write(const PluginMenus& menus, const wchar_t* name, const wchar_t* indent = L"", bool more = false) {
    ucstringlist lines;
    menus.generateJSON(menus.findMenu(name), &lines, more, indent, false);
    return lines;
}

// Every menu written into one document, read into a fresh store, rendered with fields.
std::wstring roundTrip(const PluginMenus& menus) {
    ucstringlist document{L"{\"MirVel\" : ["};
    const PluginMenuTree& t = menus.menuItems();
    // Reading puts each menu in front, so the menus are written last first to keep their order.
    std::vector<PluginMenuIterator> order;
    for (PluginMenuTree::sibling_iterator menu(t.begin()); menu.node != t.feet; ++menu)
        order.insert(order.begin(), PluginMenuIterator(menu.node));
    // i + 1 < order.size() puts a comma after every menu but the last, keeping the array valid.
    for (std::size_t i = 0; i < order.size(); ++i)
        menus.generateJSON(order[i], &document, i + 1 < order.size(), L"    ", false);
    document.push_back(L"]}");
    PluginMenus copy;
    ucstringlist messages;
    copy.parseJSONText(document, &messages);
    // The last message must be the closing line, and no message may contain ERROR. A written
    // object the reader rejects therefore fails the test even if the trees happen to match.
    EXPECT_EQ(messages.back(), L"Menu JSON Parsed.") << joined(messages);
    for (const ucstring& message : messages) EXPECT_EQ(message.find(L"ERROR"), ucstring::npos) << message;
    return render(copy, true);
}

// The expected text shows the writer's rules: a menu carries action 'update', so reading it back
// replaces the menu, and colours become six-digit '#rrggbb'. An 'enabled' of 'no' is written
// false, and a separator gets only type and name. Each nesting level indents four more spaces
// after the indent prefix.
TEST(MenusJSONWrite, ExactOutput) {
    PluginMenus menus;
    defineJSON(menus,
               L"{\"type\":\"menu\",\"name\":\"Colors\",\"defaultvalue\":\"dv\",\"defaultdb\":\"DB\","
               L"\"faildb\":\"FD\",\"failscript\":\"FS\",\"persistent\":1,\"modifierkeys\":\"shift+ctrl\","
               L"\"defaultbgcolor\":\"#ffffff\",\"items\":["
               L"{\"type\":\"menuitem\",\"name\":\"Red\",\"value\":\"1\",\"groupid\":\"g\",\"db\":\"d\","
               L"\"script\":\"s\",\"enabled\":\"no\",\"modifierkeys\":\"opt\",\"style\":\"bold+italic\","
               L"\"mark\":\"diamond\",\"bgcolor\":\"#f00\",\"fgcolor\":\"#0f0\"},"
               L"{\"type\":\"menuitem\",\"name\":\"-\"},"
               L"{\"type\":\"submenu\",\"name\":\"A//B\",\"groupid\":\"g\",\"defaultvalue\":\"sv\","
               L"\"defaultdb\":\"sd\",\"defaultscript\":\"ss\",\"enabled\":false,\"modifierkeys\":\"cmd\","
               L"\"style\":\"underline\",\"defaultbgcolor\":\"#111\",\"defaultfgcolor\":\"#222\","
               L"\"bgcolor\":\"#333\",\"fgcolor\":\"#444\",\"items\":[{\"type\":\"menuitem\",\"name\":\"x\"}]},"
               L"{\"type\":\"insertmenu\",\"name\":\"Other\",\"groupid\":\"g\",\"modifierkeys\":\"shift\"}]}");
    EXPECT_EQ(joined(write(menus, L"Colors", L"\t", true)),
              L"\t{\"type\" : \"menu\", \"name\" : \"Colors\", \"action\" : \"update\", \"defaultvalue\" : \"dv\", "
              L"\"defaultdb\" : \"DB\", \"faildb\" : \"FD\", \"failscript\" : \"FS\", \"persistent\" : true, "
              L"\"modifierkeys\" : \"shift+ctrl\", \"defaultbgcolor\" : \"#ffffff\",\n"
              L"\t    \"items\" :\n"
              L"\t    [\n"
              L"\t        {\"type\" : \"menuitem\", \"name\" : \"Red\", \"value\" : \"1\", \"groupid\" : \"g\", "
              L"\"db\" : \"d\", \"script\" : \"s\", \"enabled\" : false, \"modifierkeys\" : \"opt\", "
              L"\"style\" : \"bold+italic\", \"mark\" : \"diamond\", \"bgcolor\" : \"#ff0000\", "
              L"\"fgcolor\" : \"#00ff00\"},\n"
              L"\t        {\"type\" : \"menuitem\", \"name\" : \"-\"},\n"
              L"\t        {\"type\" : \"submenu\", \"name\" : \"A//B\", \"defaultvalue\" : \"sv\", \"groupid\" : \"g\", "
              L"\"defaultdb\" : \"sd\", \"defaultscript\" : \"ss\", \"enabled\" : false, \"modifierkeys\" : \"cmd\", "
              L"\"style\" : \"underline\", \"defaultbgcolor\" : \"#111111\", \"defaultfgcolor\" : \"#222222\", "
              L"\"bgcolor\" : \"#333333\", \"fgcolor\" : \"#444444\",\n"
              L"\t            \"items\" :\n"
              L"\t            [\n"
              L"\t                {\"type\" : \"menuitem\", \"name\" : \"x\"}\n"
              L"\t            ]\n"
              L"\t        },\n"
              L"\t        {\"type\" : \"insertmenu\", \"name\" :\"Other\", \"groupid\" : \"g\", "
              L"\"modifierkeys\" : \"shift\"}\n"
              L"\t    ]\n"
              L"\t},\n");
}

TEST(MenusJSONWrite, EscapesForJSON) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L"M\"\\");
    PluginMenuIterator item = menus.addMenuItem(menu, L"a/b\\c");
    item->mutableUserValue() = L"say \"hi\" C:\\x\r\n\ttab\x01\x1f end";
    EXPECT_EQ(joined(write(menus, L"M\"\\")),
              L"{\"type\" : \"menu\", \"name\" : \"M\\\"\\\\\\\\\", \"action\" : \"update\",\n"
              L"    \"items\" :\n"
              L"    [\n"
              L"        {\"type\" : \"menuitem\", \"name\" : \"a//b\\\\\\\\c\", "
              L"\"value\" : \"say \\\"hi\\\" C:\\\\x\\r\\n\\ttab\\u0001\\u001f end\"}\n"
              L"    ]\n"
              L"}\n");
    // The round trip shows that reading undoes both levels of escaping.
    EXPECT_EQ(roundTrip(menus), render(menus, true));
}

// Texts that begin and end with quote marks come back unchanged, and the spaces inside the quoted
// script survive.
TEST(MenusJSONWrite, QuotedTextsReadBackWhole) {
    PluginMenus menus;
    PluginMenuIterator menu = menus.addMenu(L"'Quoted'");
    PluginMenuIterator item = menus.addMenuItem(menu, L"\"name\"");
    item->mutableUserValue() = L"'value'";
    item->mutableScript() = L"\" spaced \"";
    const std::wstring original = render(menus, true);
    // Confirms the render shows the quotes, so the comparison below would notice if they were
    // stripped.
    ASSERT_NE(original.find(L"'Quoted'(\"name\"{value='value'"), std::wstring::npos) << original;
    EXPECT_EQ(roundTrip(menus), original);
}

// Round trip of a reader-built store using every key the reader sets. It includes escaped names, a
// value holding a quote, all four modifier keys, a nested submenu and an insertmenu item.
TEST(MenusJSONWrite, RoundTripKeepsEverythingTheReaderSets) {
    PluginMenus menus;
    defineJSON(menus,
               L"{\"type\":\"menu\",\"name\":\"Other\",\"persistent\":\"yes\",\"items\":[{\"type\":\"menuitem\","
               L"\"name\":\"o\"}]},"
               L"{\"type\":\"menu\",\"name\":\"Full\",\"defaultvalue\":\" dv \",\"defaultdb\":\"DB\","
               L"\"defaultscript\":\" S \",\"faildb\":\"FD\",\"failscript\":\" FS \",\"defaultbgcolor\":\"#102030\","
               L"\"defaultfgcolor\":\"#405060\",\"modifierkeys\":\"shift+ctrl+opt+cmd\",\"items\":["
               L"{\"type\":\"menuitem\",\"name\":\"Item//One\",\"value\":\"v\\\"x\",\"groupid\":\"g\",\"db\":\"d\","
               L"\"script\":\" s \",\"bgcolor\":\"#010203\",\"fgcolor\":\"#040506\",\"enabled\":false,"
               L"\"style\":\"bold+italic+underline\",\"mark\":\"bullet\",\"modifierkeys\":\"ctrl\"},"
               L"{\"type\":\"menuitem\",\"name\":\"-\",\"groupid\":\"sep\",\"modifierkeys\":\"alt\"},"
               L"{\"type\":\"submenu\",\"name\":\"S\\\\\\\\T\",\"defaultvalue\":\"dv2\",\"groupid\":\"g2\","
               L"\"defaultdb\":\"d2\",\"defaultscript\":\"s2\",\"defaultbgcolor\":\"#aaa\",\"defaultfgcolor\":\"#bbb\","
               L"\"bgcolor\":\"#ccc\",\"fgcolor\":\"#ddd\",\"enabled\":\"no\",\"modifierkeys\":\"shift\","
               L"\"style\":\"italic\",\"items\":["
               L"{\"type\":\"submenu\",\"name\":\"Inner\",\"items\":[{\"type\":\"menuitem\",\"name\":\"leaf\","
               L"\"mark\":\"check\"}]},"
               L"{\"type\":\"insertmenu\",\"name\":\"Other\",\"groupid\":\"g3\",\"modifierkeys\":\"cmd\"}]}]},"
               L"{\"type\":\"menu\",\"name\":\"Empty\",\"items\":[]}");
    const std::wstring original = render(menus, true);
    // Pins the order of the menus in the render, so roundTrip must keep that order.
    ASSERT_NE(original.find(L"Empty; Full"), std::wstring::npos) << original;
    ASSERT_NE(original.find(L"Item//One{value=v\"x"), std::wstring::npos) << original;
    EXPECT_EQ(roundTrip(menus), original);
}

TEST(MenusJSONWrite, EmptyMenuAndEmptySubmenu) {
    PluginMenus menus;
    PluginMenuIterator empty = menus.addMenu(L"Empty");
    // An empty menu is still written with an empty items array, which the reader accepts.
    EXPECT_EQ(joined(write(menus, L"Empty")),
              L"{\"type\" : \"menu\", \"name\" : \"Empty\", \"action\" : \"update\",\n    \"items\" :\n    [\n    ]\n}\n");
    EXPECT_EQ(roundTrip(menus), L"Empty");
    menus.addMenuItem(empty, L"itemWithoutChildren")->mutableDefaultBGColor() = PluginMenuRGB(1, 0, 0);
    // A node without children is written as an item, so its default colour is lost.
    EXPECT_EQ(roundTrip(menus), L"Empty(itemWithoutChildren)");
}

TEST(MenusJSONWrite, InheritedValuesAreWrittenAsOwn) {
    PluginMenus menus;
    PluginMenuIterator item = menus.addMenuItem(menus.addMenu(L"M"), L"i");
    item->mutableInheritedUserValue() = L"iv";
    item->mutableInheritedDatabase() = L"idb";
    item->mutableInheritedScript() = L"is";
    item->mutableInheritedDefaultFGColor() = PluginMenuRGB(0, 0, 1);
    // Index 3 is the first item line, after the menu line, '"items" :' and '['. Inherited value,
    // database and script are written under the item's own keys, and the inherited default
    // foreground colour is written as fgcolor.
    EXPECT_EQ(write(menus, L"M")[3],
              L"        {\"type\" : \"menuitem\", \"name\" : \"i\", \"value\" : \"iv\", \"db\" : \"idb\", "
              L"\"script\" : \"is\", \"fgcolor\" : \"#0000ff\"}");
}

TEST(MenusJSONWrite, NoOutputWritesNothing) {
    PluginMenus menus;
    menus.addMenu(L"M");
    // With no output list, generateJSON writes nowhere and the store is unchanged.
    menus.generateJSON(menus.findMenu(L"M"), nullptr, false, L"", false);
    EXPECT_EQ(render(menus), L"M");
}

}  // namespace
