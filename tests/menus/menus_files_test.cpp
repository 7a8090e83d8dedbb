/*
 * Tests how PluginMenus reads menu files, writes menu documents, and keeps the persistent-menus
 * file. Menu files are told apart by their first non-blank line and read through parseFileMenu,
 * which puts each menu read at the front of the store. Documents are written to streams, line
 * lists or files. Defining, quick-defining or reading persistent menus rewrites the persistent
 * file at once, and loadPersistentMenus reads it back in file order. When a load does not read the
 * file whole, a ".unread" copy must exist before any later rewrite or removal is allowed, and a
 * rewrite that the next start could not read back is refused with the reason. MenuFilesTest
 * supplies write, read, exists and ref over a folder on D:, and PersistentMenusTest aims each
 * store at that folder and clears injected stream failures after each test.
 */
#include "menus/Plugin_Menus.h"

#include "MenuFilesFixture.h"
#include "MenuTestSupport.h"
#include "files/Qor_MemoryStream.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using menutest::define;
using menutest::joined;
using menutest::render;

// Rewinds before reading so the whole stream is returned, whatever position the save left it at,
// and reads exactly size() bytes.
std::string bytesOf(QorMemoryStream& stream) {
    stream.reposition(0, QorStreamDirectionFromStart);
    std::string bytes(static_cast<std::size_t>(stream.size()), '\0');
    stream.readBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

// ---- Menu files ----------------------------------------------------------------------------------

TEST_F(MenuFilesTest, MenuFilesAreToldApartByTheirFirstLine) {
    // The name labels each failure. The content is the raw file bytes. The messages are the
    // expected joined messages, or only their start for the JSON error case. The tree is the
    // expected render.
    struct Case {
        const char* name;
        std::string content;
        const wchar_t* messages;
        const wchar_t* tree;
    };
    // Only the first non-blank character picks the format. In "\r  \r\t{" the CR, space and tab
    // are skipped and '{' selects JSON. A byte order mark is not skipped, so that file counts as
    // unknown, with the mark shown in the message. XML without its root still ends in "Parsed"
    // after the error.
    const Case cases[] = {
        {"XML on one line", "<MirVel><menu name='X'><menuitem name='a'/></menu></MirVel>",
         L"Menu 'X' added.\nMenu XML Parsed.\n", L"X(a)"},
        {"JSON after blank lines, CR endings", "\r  \r\t{\"type\":\"menu\",\"name\":\"J\",\"items\":[]}\r",
         L"Menu 'J' added.\nMenu JSON Parsed.\n", L"J"},
        {"XML without its root", "<menu name='X'><menuitem name='a'/></menu>\n",
         L"ERROR: Unexpected end of XML File.\nMenu XML Parsed.\n", L""},
        {"blank lines only", "\n   \r\n\t\n", L"Menu file appears to be empty.\n", L""},
        {"no bytes at all", "", L"Menu file appears to be empty.\n", L""},
        {"a letter first", "\n  hello <MirVel>\n", L"Unknown menu file format; first line: hello <MirVel>\n", L""},
        {"byte order mark", "\xEF\xBB\xBF<MirVel></MirVel>",
         L"Unknown menu file format; first line: \uFEFF<MirVel></MirVel>\n", L""},
        {"JSON that does not parse", "{\"type\":", L"Error parsing json: ", L""},
    };
    for (const Case& c : cases) {
        write("menu.txt", c.content);
        PluginMenus menus;
        ucstringlist messages;
        menus.parseFileMenu(ref(L"menu.txt"), &messages);
        // The rest of that message comes from the JSON parser, so only its start is compared:
        // rfind with position 0 returns 0 only when the message begins with the expected text.
        if (std::string(c.name) == "JSON that does not parse") {
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0].rfind(c.messages, 0), 0u) << c.name;
        } else {
            EXPECT_EQ(joined(messages), c.messages) << c.name;
        }
        // Checked for every case, so each failed or empty read must leave the store with nothing
        // in it.
        EXPECT_EQ(render(menus), c.tree) << c.name;
    }
}

TEST_F(MenuFilesTest, MissingFilesAreNamedInTheirMessages) {
    PluginMenus menus;
    ucstringlist messages;
    // Each of the three readers adds one message naming the full path, which ref resolves under
    // D:.
    menus.parseFileMenu(ref(L"none.xml"), &messages);
    menus.parseXMLFile(ref(L"none.xml"), &messages);
    menus.parseJSONFile(ref(L"none.json"), &messages);
    EXPECT_EQ(joined(messages),
              L"Menu File does not exist: D:\\none.xml\nXML File does not exist: D:\\none.xml\n"
              L"JSON File does not exist: D:\\none.json\n");
}

// ---- Documents ----------------------------------------------------------------------------------

TEST_F(MenuFilesTest, DocumentsListTheMenusInStoreOrder) {
    PluginMenus menus;
    // B is defined first, but each menu defined goes to the front of the store, so the store holds
    // A then B, and both documents list them in that order.
    define(menus, L"<menu name='B'><menuitem name='b'/></menu><menu name='A' persistent='yes'><menuitem name='a'/></menu>");
    ucstringlist xml;
    QorMemoryStream stream(0);
    // With true every menu is written. Stream output ends its lines with CR LF and indents each
    // menu by four spaces inside the wrapper.
    menus.save(&stream, PluginMenuSaveFormatXML, true);
    EXPECT_EQ(bytesOf(stream),
              "<MirVel>\r\n"
              "    <menu action='update' name='A' persistent='yes'>\r\n"
              "      <menuitem name='a'/>\r\n"
              "    </menu>\r\n"
              "    <menu action='update' name='B'>\r\n"
              "      <menuitem name='b'/>\r\n"
              "    </menu>\r\n"
              "</MirVel>\r\n");
    QorMemoryStream json(0);
    menus.save(&json, PluginMenuSaveFormatJSON, true);
    EXPECT_EQ(bytesOf(json),
              "{\"MirVel\" : \r\n"
              "    [\r\n"
              "        {\"type\" : \"menu\", \"name\" : \"A\", \"action\" : \"update\", \"persistent\" : true,\r\n"
              "            \"items\" :\r\n"
              "            [\r\n"
              "                {\"type\" : \"menuitem\", \"name\" : \"a\"}\r\n"
              "            ]\r\n"
              "        },\r\n"
              "        {\"type\" : \"menu\", \"name\" : \"B\", \"action\" : \"update\",\r\n"
              "            \"items\" :\r\n"
              "            [\r\n"
              "                {\"type\" : \"menuitem\", \"name\" : \"b\"}\r\n"
              "            ]\r\n"
              "        }\r\n"
              "    ]\r\n"
              "}\r\n");
    // Only the persistent menus; with none chosen the stream still gets the wrapper, a file nothing.
    QorMemoryStream persistent(0);
    // With false only persistent menus are written, so B, which is not persistent, is absent.
    menus.save(&persistent, PluginMenuSaveFormatXML, false);
    EXPECT_EQ(bytesOf(persistent).find("name='B'"), std::string::npos);
    PluginMenus empty;
    QorMemoryStream wrapper(0);
    // With no menus the stream still gets the JSON wrapper with an empty array.
    empty.save(&wrapper, PluginMenuSaveFormatJSON, true);
    EXPECT_EQ(bytesOf(wrapper), "{\"MirVel\" : \r\n    [\r\n    ]\r\n}\r\n");
    // Saved to a file, an empty selection writes nothing, so the file is not even created.
    empty.save(ref(L"none.xml"), PluginMenuSaveFormatXML, true);
    EXPECT_FALSE(exists("none.xml"));
    QorMemoryStream unknown(0);
    // With format 2 the save writes nothing, and the stream stays at size zero.
    menus.save(&unknown, 2, true);
    EXPECT_EQ(unknown.size(), 0);
}

TEST_F(MenuFilesTest, OneMenuWithAndWithoutItsWrapper) {
    PluginMenus menus;
    define(menus, L"<menu name='A'><menuitem name='a'/></menu>");
    ucstringlist lines;
    // The fourth argument chooses whether the wrapper is added. The fifth, when true, leaves a
    // comma after the menu's closing brace. The last is a prefix for the menu's lines.
    menus.save(menus.findMenu(L"A"), &lines, PluginMenuSaveFormatXML, true, false, L"  ");
    menus.save(menus.findMenu(L"A"), &lines, PluginMenuSaveFormatJSON, true, true, L"  ");
    menus.save(menus.findMenu(L"A"), &lines, PluginMenuSaveFormatJSON, false, true, L"");
    // The lines carry no CR. The "  " prefix plus the wrapper's four spaces puts the XML menu at
    // column six. With no wrapper and an empty prefix the JSON menu starts at column zero.
    EXPECT_EQ(joined(lines),
              L"<MirVel>\n"
              L"      <menu action='update' name='A'>\n"
              L"        <menuitem name='a'/>\n"
              L"      </menu>\n"
              L"</MirVel>\n"
              L"{\"MirVel\" :\n"
              L"      [\n"
              L"          {\"type\" : \"menu\", \"name\" : \"A\", \"action\" : \"update\",\n"
              L"              \"items\" :\n"
              L"              [\n"
              L"                  {\"type\" : \"menuitem\", \"name\" : \"a\"}\n"
              L"              ]\n"
              L"          },\n"
              L"    ]\n"
              L"}\n"
              L"{\"type\" : \"menu\", \"name\" : \"A\", \"action\" : \"update\",\n"
              L"    \"items\" :\n"
              L"    [\n"
              L"        {\"type\" : \"menuitem\", \"name\" : \"a\"}\n"
              L"    ]\n"
              L"},\n");
}

TEST_F(MenuFilesTest, AWrittenFileReadsBackAsMenuFiles) {
    PluginMenus menus;
    // The name S/T renders with its slash doubled, and "&amp;" arrives as a plain "&".
    define(menus, L"<menu name='S/T' defaultdb='D' failscript='F'><submenu name='Sub'><menuitem name='x' value='&amp;'/>"
                  L"</submenu><menuitem name='-'/></menu><menu name='Q'><menuitem name='q' mark='check'/></menu>");
    // Both formats go to the same file name, so parseFileMenu must tell them apart by the first
    // line alone.
    for (std::int32_t format : {PluginMenuSaveFormatXML, PluginMenuSaveFormatJSON}) {
        // The store holds Q then S/T, the later definition first, and writes them in that order.
        // Reading puts each one at the front, so the store read back holds S/T then Q.
        menus.save(ref(L"all.txt"), format, true);
        PluginMenus back;
        ucstringlist messages;
        back.parseFileMenu(ref(L"all.txt"), &messages);
        // Each menu read goes to the front: a document read back lists the menus the other way round.
        EXPECT_EQ(render(back, true), L"S//T{db=D,failscript=F}(Sub(x{value=&}) -); Q(q{mark=1})") << format;
    }
}

// ---- The persistent-menus file ------------------------------------------------------------------

class PersistentMenusTest : public MenuFilesTest {
protected:
    void TearDown() override {
        // An injected failure left armed by a test would otherwise fail file operations in the
        // next test.
        io::clearFileStreamFailures();
        MenuFilesTest::TearDown();
    }
    // ref(L"") aims the store at the fixture's root folder on D:, where the fixed file name below
    // is looked for.
    void placeIn(PluginMenus& menus) const { menus.setPersistentMenusFolder(ref(L"")); }
    std::string persistentFile() const { return read("Mir Vel Persistent Menus.xml"); }
    bool persistentFileExists() const { return exists("Mir Vel Persistent Menus.xml"); }
};

TEST_F(PersistentMenusTest, PersistentMenusAreWrittenAndLoadedInTheirOrder) {
    PluginMenus menus;
    placeIn(menus);
    define(menus, L"<menu name='B' persistent='yes'><menuitem name='b'/></menu>"
                  L"<menu name='Plain'><menuitem name='p'/></menu>"
                  L"<menu name='A' persistent='yes'><menuitem name='a'/></menu>");
    // Defining persistent menus rewrites the file at once, leaving Plain out. Unlike a stream
    // save, the file ends without a line break after the closing tag.
    const std::string written = persistentFile();
    EXPECT_EQ(written,
              "<MirVel>\r\n"
              "    <menu action='update' name='A' persistent='yes'>\r\n"
              "      <menuitem name='a'/>\r\n"
              "    </menu>\r\n"
              "    <menu action='update' name='B' persistent='yes'>\r\n"
              "      <menuitem name='b'/>\r\n"
              "    </menu>\r\n"
              "</MirVel>");
    // Loaded twice over, the menus keep the file's order and the file stays as it was.
    for (int load = 0; load < 2; ++load) {
        PluginMenus next;
        placeIn(next);
        // Loading keeps the file's order, A then B, unlike parseFileMenu, and it does not rewrite
        // the file.
        next.loadPersistentMenus();
        EXPECT_EQ(render(next), L"A(a); B(b)");
        EXPECT_EQ(persistentFile(), written);
    }
    // A file that reads whole leaves no ".unread" copy.
    EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.unread"));
}

TEST_F(PersistentMenusTest, RewrittenByTheReadersAndRemovedWithTheLastPersistentMenu) {
    PluginMenus menus;
    placeIn(menus);
    // An empty string back means the menu was defined and written without error.
    EXPECT_EQ(menus.parseQuickMenu(L"Q", L"", L"", L"", L"", true, false, L"", L"", {L"one"}), L"");
    EXPECT_NE(persistentFile().find("name='Q'"), std::string::npos);
    // Quick text without the flag does not rewrite: the old definition stays in the file.
    menus.parseQuickMenu(L"Q", L"", L"", L"", L"", false, false, L"", L"", {L"two"});
    EXPECT_NE(persistentFile().find("name='one'"), std::string::npos);
    // Deleting from the store does not rewrite either; the next read does, and removes the file.
    menus.deleteMenu(menus.findMenu(L"Q"));
    EXPECT_TRUE(persistentFileExists());
    ucstringlist messages;
    // Any later read rewrites the file from the store. With no persistent menu left (J is not
    // persistent), the file is removed.
    menus.parseJSONText({L"{\"type\":\"menu\",\"name\":\"J\",\"items\":[]}"}, &messages);
    EXPECT_FALSE(persistentFileExists());
    // A JSON menu file with a persistent menu writes it.
    write("m.json", "{\"type\":\"menu\",\"name\":\"F\",\"persistent\":true,\"items\":[]}");
    // A file read through parseFileMenu rewrites too, here adding F.
    menus.parseFileMenu(ref(L"m.json"), &messages);
    EXPECT_NE(persistentFile().find("name='F'"), std::string::npos);
}

TEST_F(PersistentMenusTest, AFailedRewriteKeepsTheOldFile) {
    PluginMenus menus;
    placeIn(menus);
    define(menus, L"<menu name='Old' persistent='yes'><menuitem name='o'/></menu>");
    const std::string before = persistentFile();
    // These are the steps of a rewrite: open, write, close, then the rename over the old file.
    // Each one is made to fail once in turn.
    const io::FileStreamOperation failing[] = {io::FileStreamOperation::Open, io::FileStreamOperation::Write,
                                               io::FileStreamOperation::Close, io::FileStreamOperation::RenameOver};
    for (io::FileStreamOperation operation : failing) {
        io::failFileStreamOperation(operation, 1, L"The disk is full.", true);
        define(menus, L"<menu name='New' persistent='yes'><menuitem name='n'/></menu>");
        io::clearFileStreamFailures();
        EXPECT_EQ(persistentFile(), before) << static_cast<int>(operation);
        // Whichever step fails, the old bytes stay and no ".saving" file is left behind.
        EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.saving")) << static_cast<int>(operation);
    }
}

TEST_F(PersistentMenusTest, AFileWithABadMenuLoadsTheGoodOnesAndIsKept) {
    struct Case {
        const char* name;
        std::string content;
        const wchar_t* tree;
    };
    const Case cases[] = {
        {"a menu that fails",
         "<MirVel><menu name='A'><menuitem name='a'/></menu><menu name='Bad'><submenu name='-'><menuitem name='x'/>"
         "</submenu></menu><menu name='C'><menuitem name='c'/></menu></MirVel>",
         L"A(a); Bad; C(c)"},  // a failed menu stays with the items read before its error
        {"a document cut short", "<MirVel><menu name='A'><menuitem name='a'/></menu><menu name='B'><menuitem", L"A(a); B"},
    };
    // Each bad load keeps its own copy: an earlier one is never written over.
    const char* copies[] = {"Mir Vel Persistent Menus.xml.unread", "Mir Vel Persistent Menus.xml.unread.2"};
    // Each case writes a new broken file into the same place. The second load finds the first
    // ".unread" taken and uses ".unread.2".
    for (std::size_t at = 0; at < std::size(cases); ++at) {
        const Case& c = cases[at];
        write("Mir Vel Persistent Menus.xml", c.content);
        PluginMenus menus;
        placeIn(menus);
        menus.loadPersistentMenus();
        EXPECT_EQ(render(menus), c.tree) << c.name;
        // A broken file is left as it was at load, not rewritten with what was read.
        EXPECT_EQ(persistentFile(), c.content) << c.name;
        EXPECT_EQ(read(copies[at]), c.content) << c.name;
    }
    // The second bad load did not write over the first copy.
    EXPECT_EQ(read(copies[0]), cases[0].content);
}

// A solution's text is read as it stands, also where it looks like the file's escapes, and comes back
// from the file as it was defined.
TEST_F(PersistentMenusTest, TextsThatLookLikeTheFilesEscapesComeBackAsDefined) {
    PluginMenus menus;
    placeIn(menus);
    define(menus, L"<menu name='A\uFDD0" L"110000;' persistent='yes' defaultvalue='\uFDD0" L"1;'>"
                  L"<submenu name='\uFDD0" L"2D;'><menuitem name='\uFDD0" L"20;x'/></submenu>"
                  L"<menuitem name='\uFDD0" L"FDD0;' value='\uFDD0'/></menu>");
    const std::wstring defined = render(menus, true);
    // This first confirms that the definition stored the texts exactly as typed, so any later
    // difference can only come from the file.
    ASSERT_EQ(defined, L"A\uFDD0" L"110000;{value=\uFDD0" L"1;,persistent}(\uFDD0" L"2D;(\uFDD0" L"20;x) "
                       L"\uFDD0" L"FDD0;{value=\uFDD0})");
    PluginMenus next;
    placeIn(next);
    next.loadPersistentMenus();
    EXPECT_EQ(render(next, true), defined);
    EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.unread"));
}

TEST_F(PersistentMenusTest, ABrokenFileIsCopiedOnceAtLoadHoweverOftenItIsLoaded) {
    const std::string broken = "<MirVel><menu name='A'><menuitem name='a'/></menu><menu name='B'><menuitem";
    write("Mir Vel Persistent Menus.xml", broken);
    // The broken file stays in place after each load, so each start reads it again. Only the first
    // load makes a copy, because ".unread" already exists afterwards.
    for (int start = 0; start < 3; ++start) {
        PluginMenus menus;
        placeIn(menus);
        menus.loadPersistentMenus();
        EXPECT_EQ(render(menus), L"A(a); B") << start;
    }
    EXPECT_EQ(read("Mir Vel Persistent Menus.xml.unread"), broken);
    EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.unread.2"));
}

// Without its copy, the file keeps the menus the load could not reach: every rewrite is refused with
// the reason, and the menus defined meanwhile hold in the store until a copy can be made.
TEST_F(PersistentMenusTest, ABrokenFileIsNotRewrittenOrRemovedWithoutItsCopy) {
    const std::string broken = "<MirVel><menu name='A' persistent='yes'><menuitem name='a'/></menu><menu name='B'>";
    write("Mir Vel Persistent Menus.xml", broken);
    // The first File.Copy fails with this reason, so the partial load cannot keep its copy.
    io::injectFileFault({"File.Copy", L"There is not enough space on the disk.", 1, true});
    PluginMenus menus;
    placeIn(menus);
    menus.loadPersistentMenus();
    const std::wstring notKept =
        L"The file did not read whole. Could not keep a copy of D:\\Mir Vel Persistent Menus.xml: There is not "
        L"enough space on the disk.";
    // N is still added and parsed. The refused rewrite adds one error line after the parse
    // messages, carrying the same reason.
    EXPECT_EQ(joined(define(menus, L"<menu name='N' persistent='yes'><menuitem name='n'/></menu>")),
              L"Menu 'N' added.\nMenu XML Parsed.\nERROR: The persistent menus could not be kept for the next start: " +
                  notKept + L"\n");
    // A quick definition returns the reason instead of an empty string, and Q stays in the store.
    EXPECT_EQ(menus.parseQuickMenu(L"Q", L"", L"", L"", L"", true, false, L"", L"", {L"q"}),
              L"Menu 'Q' was defined but could not be kept for the next start: " + notKept);
    // Nothing persistent left: the file would be removed.
    for (const wchar_t* name : {L"Q", L"N", L"A", L"B"}) menus.deleteMenu(menus.findMenu(name));
    EXPECT_EQ(menus.savePersistentMenus(), notKept);
    EXPECT_EQ(persistentFile(), broken);
    EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.unread"));

    io::clearFileFaults();
    // With the faults cleared, the next rewrite first copies the broken file to ".unread" and then
    // writes the store's persistent menus.
    define(menus, L"<menu name='N' persistent='yes'><menuitem name='n'/></menu>");
    EXPECT_EQ(read("Mir Vel Persistent Menus.xml.unread"), broken);
    EXPECT_NE(persistentFile().find("name='N'"), std::string::npos);
    // Once kept, the file is the store's to rewrite: no second copy.
    define(menus, L"<menu name='O' persistent='yes'><menuitem name='o'/></menu>");
    EXPECT_NE(persistentFile().find("name='O'"), std::string::npos);
    EXPECT_FALSE(exists("Mir Vel Persistent Menus.xml.unread.2"));
}

// A file that could not be read at all at load is no empty file: nothing of it is loaded, the next
// start reads it again, and when it still cannot be read at its first rewrite, that rewrite keeps a
// copy of it first, or waits with the reason.
TEST_F(PersistentMenusTest, AFileThatCouldNotBeReadIsCopiedBeforeItsFirstRewrite) {
    const std::string content = "<MirVel><menu name='A' persistent='yes'><menuitem name='a'/></menu>"
                                "<menu name='B' persistent='yes'><menuitem name='b'/></menu></MirVel>";
    struct Case {
        const char* name;
        std::function<void(PluginMenus&)> spoil;
    };
    const Case cases[] = {
        {"open refused",
         [](PluginMenus&) { io::failFileStreamOperation(io::FileStreamOperation::Open, 1, L"The file is locked.", false); }},
        {"read failed",
         [](PluginMenus&) { io::failFileStreamOperation(io::FileStreamOperation::Read, 1, L"An I/O error.", false); }},
        {"too large", [&](PluginMenus& menus) { menus.setPersistentMenusMostBytes(content.size() - 1); }},
    };
    const std::wstring notKept = L"Menu 'N' was defined but could not be kept for the next start: The file did not "
                                 L"read whole. Could not keep a copy of D:\\Mir Vel Persistent Menus.xml: Access is "
                                 L"denied.";
    for (const Case& c : cases) {
        write("Mir Vel Persistent Menus.xml", content);
        // Removes the copy that the previous case made, so each case checks its own.
        std::filesystem::remove(onD("Mir Vel Persistent Menus.xml.unread"));
        PluginMenus menus;
        placeIn(menus);
        c.spoil(menus);
        menus.loadPersistentMenus();
        io::clearFileStreamFailures();
        // A load that read nothing loads nothing. It does not treat the file as empty.
        EXPECT_EQ(render(menus), L"") << c.name;
        PluginMenus next;
        placeIn(next);
        next.loadPersistentMenus();
        // A fresh store with nothing armed and the default limit reads the file whole, which shows
        // the failed load left it intact.
        EXPECT_EQ(render(next), L"A(a); B(b)") << c.name;

        // Re-arming the read failure means the first rewrite still cannot read the file and must
        // copy it first. The File.Copy fault makes that copy fail.
        io::failFileStreamOperation(io::FileStreamOperation::Read, 1, L"An I/O error.", true);
        io::injectFileFault({"File.Copy", L"Access is denied.", 1, true});
        EXPECT_EQ(menus.parseQuickMenu(L"N", L"", L"", L"", L"", true, false, L"", L"", {L"n"}), notKept) << c.name;
        io::clearFileFaults();
        // The refused rewrite left the file untouched.
        EXPECT_EQ(persistentFile(), content) << c.name;
        // With the copy fault cleared, the same definition succeeds even though the read failure
        // is still armed, and the copy comes out equal to the file.
        EXPECT_EQ(menus.parseQuickMenu(L"N", L"", L"", L"", L"", true, false, L"", L"", {L"n"}), L"") << c.name;
        io::clearFileStreamFailures();
        EXPECT_EQ(read("Mir Vel Persistent Menus.xml.unread"), content) << c.name;
        EXPECT_NE(persistentFile().find("name='N'"), std::string::npos) << c.name;
        // The rewrite writes only this store's persistent menus. A and B were never loaded here,
        // so they are gone from the file and survive only in the copy.
        EXPECT_EQ(persistentFile().find("name='A'"), std::string::npos) << c.name;
    }
}

// What the next start could not read back is not written: the file keeps what it held, the menus
// hold for the session, and the answer says why.
TEST_F(PersistentMenusTest, WhatTheNextStartCouldNotReadBackIsNotWritten) {
    PluginMenus menus;
    placeIn(menus);
    define(menus, L"<menu name='A' persistent='yes'><menuitem name='a'/></menu>");
    const std::string small = persistentFile();
    // Each U+1F600 takes four bytes in UTF-8, so QorXMLMaxValueBytes/4 + 1 of them exceed the
    // limit by up to four bytes. The rewrite is refused before the file is touched.
    EXPECT_EQ(menus.parseQuickMenu(L"V", L"", L"", L"", L"", true, false, L"", L"",
                                   {L"big;" + ucstring(QorXMLMaxValueBytes / 4 + 1, L'\U0001F600')}),
              L"Menu 'V' was defined but could not be kept for the next start: The next start could not read the "
              L"file back. An XML attribute value or text is larger than 10000000 bytes. (Line Number: 3)");
    EXPECT_EQ(persistentFile(), small);
    // The menu still holds for the session. Only the start of the render is compared, to avoid the
    // huge value.
    EXPECT_EQ(render(menus).substr(0, 6), L"V(big)");
    // V is removed so that it cannot block the rewrites below. The removal itself does not rewrite
    // the file.
    menus.deleteMenu(menus.findMenu(L"V"));

    // Up to the most bytes the file may hold it is written, and read back.
    define(menus, L"<menu name='B' persistent='yes'><menuitem name='b'/></menu>");
    const std::string written = persistentFile();
    // At exactly the file's size the save succeeds, and a store with the same limit loads the
    // file, B first because it was defined last.
    menus.setPersistentMenusMostBytes(written.size());
    EXPECT_EQ(menus.savePersistentMenus(), L"");
    PluginMenus next;
    placeIn(next);
    next.setPersistentMenusMostBytes(written.size());
    next.loadPersistentMenus();
    EXPECT_EQ(render(next), L"B(b); A(a)");
    menus.setPersistentMenusMostBytes(written.size() - 1);
    // With the limit one byte under, redefining B produces a file too large to read back. The save
    // names both sizes, and the file keeps the earlier bytes.
    define(menus, L"<menu name='B' persistent='yes'><menuitem name='c'/></menu>");
    EXPECT_EQ(menus.savePersistentMenus(),
              L"The next start could not read the file back. The file holds " + std::to_wstring(written.size()) +
                  L" bytes; at most " + std::to_wstring(written.size() - 1) + L" are read.");
    EXPECT_EQ(persistentFile(), written);
}

// A "-" submenu without items, as a hand-typed file may hold it (the writer's escape of the name),
// loads as the separator it is, with what every separator keeps: load, save and load agree.
TEST_F(PersistentMenusTest, AnEmptyDashSubmenuLoadsAsASeparator) {
    // The name is split into two literals because "\x" takes every hex digit that follows it.
    // Without the split, "2D" would join the escape.
    const std::string dash = "name='\xEF\xB7\x90" "2D;' defaultvalue='dv' bgcolor='#0000ff' groupid='g'";
    for (const std::string& submenu : {"<submenu " + dash + "></submenu>", "<submenu " + dash + "/>"}) {
        write("Mir Vel Persistent Menus.xml",
              "<MirVel><menu name='M' persistent='yes'><menuitem name='a'/>" + submenu + "</menu></MirVel>");
        PluginMenus first;
        placeIn(first);
        first.loadPersistentMenus();
        // The separator keeps only its group. The default value and the background colour are
        // dropped.
        EXPECT_EQ(render(first, true), L"M{persistent}(a -{group=g})") << submenu;
        // Saving and loading again must give the same render, so the separator's form is stable.
        EXPECT_EQ(first.savePersistentMenus(), L"");
        PluginMenus second;
        placeIn(second);
        second.loadPersistentMenus();
        EXPECT_EQ(render(second, true), render(first, true)) << submenu;
    }
}

TEST_F(PersistentMenusTest, NoFileAndNoPlaceLeaveTheStoreEmpty) {
    PluginMenus unplaced;
    // Without a folder, loading and a persistent quick definition touch no file.
    unplaced.loadPersistentMenus();
    unplaced.parseQuickMenu(L"Q", L"", L"", L"", L"", true, false, L"", L"", {L"one"});
    PluginMenus menus;
    placeIn(menus);
    menus.loadPersistentMenus();
    EXPECT_EQ(render(menus), L"");
    // Loading when there is no file leaves the store empty and does not create the file.
    EXPECT_FALSE(persistentFileExists());
}

}  // namespace
