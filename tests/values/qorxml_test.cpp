/*
 * Tests QorXML, a pull reader: openStream takes a copy of the input bytes, each readNext moves to
 * one node whose type, name, line and attributes can then be queried, and close or a second
 * openStream discards the reader. readAll, tagsOnly and describe reduce a read to a string of
 * "type:name@line" entries, so a whole node sequence is checked in one assertion. Other tests
 * cover entity and character references, UTF-8 and UTF-16 input, line counting across long input
 * and past 16 bits, and error handling. Malformed, oversized, deeply nested or entity-bomb input
 * stops reading with an error string, and refused() is expected for the size and depth limits but
 * not for plain malformed input.
 */
#include "values/QorXML.h"
#include "text/StringFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A snapshot of one node, copied because the reader's current node changes on the next readNext.
struct Seen {
    QorXMLNodeType type;
    std::wstring name;
    int line;
};

// Reads every node of the text; `completed` tells whether the input ended normally.
std::vector<Seen> readAll(const std::string& text, bool* completed = nullptr, QorXML* keep = nullptr) {
    // Passing keep lets the caller inspect the reader after the loop, for example errorString or
    // type; otherwise a local reader is used.
    QorXML local;
    QorXML& xml = keep != nullptr ? *keep : local;
    std::vector<Seen> out;
    EXPECT_TRUE(xml.openStream(text));
    while (xml.readNext()) out.push_back({xml.type(), xml.name(), xml.lineNumber()});
    // readNext returns false both at a normal end and on an error, so completed is told apart by
    // whether an error string was set.
    if (completed != nullptr) *completed = xml.errorString().empty();
    return out;
}

// Keeps Element and EndElement nodes, so whitespace text between tags does not shift the expected
// strings.
std::vector<Seen> tagsOnly(const std::vector<Seen>& nodes) {
    std::vector<Seen> out;
    for (const Seen& s : nodes)
        if (s.type == QorXMLNodeTypeElement || s.type == QorXMLNodeTypeEndElement) out.push_back(s);
    return out;
}

// Each wchar_t of the name is narrowed to one char, so only ASCII names print faithfully here.
std::string describe(const std::vector<Seen>& nodes) {
    std::string out;
    for (const Seen& s : nodes) {
        out += std::to_string(static_cast<int>(s.type)) + ":" + std::string(s.name.begin(), s.name.end()) + "@" +
               std::to_string(s.line) + " ";
    }
    return out;
}

// On a reader that was never opened, every query gives an empty answer, and close is allowed.
TEST(QorXMLReader, NothingOpen) {
    QorXML xml;
    EXPECT_FALSE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeNone);
    EXPECT_EQ(xml.name(), L"");
    EXPECT_FALSE(xml.hasAttribute(L"a"));
    EXPECT_EQ(xml.attribute(L"a"), L"");
    EXPECT_EQ(xml.lineNumber(), 0);
    xml.close();
    EXPECT_FALSE(xml.readNext());
}

// The type stays None after openStream until the first readNext, and there is no further node
// after the single element.
TEST(QorXMLReader, BeforeFirstNodeTypeIsNone) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<a/>")));
    EXPECT_EQ(xml.type(), QorXMLNodeTypeNone);
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeElement);
    EXPECT_FALSE(xml.readNext());
}

// The empty-element form <child/> produces one node and no end node, so three entries are
// expected.
TEST(QorXMLReader, EmptyFormChildHasNoEndElement) {
    bool completed = false;
    auto nodes = readAll("<root><child/></root>", &completed);
    EXPECT_TRUE(completed);
    EXPECT_EQ(describe(nodes), "1:root@1 1:child@1 15:root@1 ");
}

// The declaration is a node, and the newline-and-indent runs between tags come back as nameless
// nodes carrying the line on which they begin. The text and the CDATA inside <a> are two separate
// nameless nodes.
TEST(QorXMLReader, EveryNodeKindInDocumentOrder) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<r>\n"
        "  <!-- note -->\n"
        "  <a>text<![CDATA[raw <b>]]></a>\n"
        "  <?pi data?>\n"
        "</r>\n";
    QorXML xml;
    auto nodes = readAll(text, nullptr, &xml);
    EXPECT_EQ(describe(nodes),
              "17:xml@1 1:r@2 14:@2 8:@3 14:@3 1:a@4 3:@4 4:@4 15:a@4 14:@4 7:pi@5 14:@5 15:r@6 ");
}

// The declaration's pseudo-attributes are read through attribute() like element attributes, and
// single-quoted values are accepted.
TEST(QorXMLReader, DeclarationAttributes) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<?xml version='1.0' encoding='utf-8' standalone='yes'?><a/>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeXmlDeclaration);
    EXPECT_EQ(xml.name(), L"xml");
    EXPECT_EQ(xml.attribute(L"version"), L"1.0");
    EXPECT_EQ(xml.attribute(L"standalone"), L"yes");
    EXPECT_TRUE(xml.hasAttribute(L"encoding"));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.name(), L"a");
}

// Predefined entities and decimal and hexadecimal character references are expanded in values.
// Names are matched case-sensitively, so "name" misses "Name".
TEST(QorXMLReader, AttributesExpandedAndMatchedExactly) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string(
        "<a amp='x &amp; y' refs='&lt;&gt;&apos;&quot;&#10;&#x263A;' empty='' Name='upper'/>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.attribute(L"amp"), L"x & y");
    EXPECT_EQ(xml.attribute(L"refs"), L"<>'\"\n\u263A");
    EXPECT_TRUE(xml.hasAttribute(L"empty"));
    EXPECT_EQ(xml.attribute(L"empty"), L"");
    EXPECT_FALSE(xml.hasAttribute(L"missing"));
    EXPECT_EQ(xml.attribute(L"missing"), L"");
    EXPECT_FALSE(xml.hasAttribute(L"name"));
    EXPECT_EQ(xml.attribute(L"Name"), L"upper");
}

// The pointer form reports presence and writes only on a hit, so "kept" survives the miss.
// Prefixed names match only as the full qualified name ("y" misses "p:y"), and xmlns declarations
// and non-ASCII names are readable too.
TEST(QorXMLReader, OneLookUpForPresenceAndValue) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<a x='1' empty='' xmlns:p='urn:p' p:y='2' \xC3\xA9='3'/>")));
    ASSERT_TRUE(xml.readNext());
    std::wstring value = L"stale";
    EXPECT_TRUE(xml.attribute(L"x", &value));
    EXPECT_EQ(value, L"1");
    EXPECT_TRUE(xml.attribute(L"empty", &value));
    EXPECT_EQ(value, L"");
    value = L"kept";
    EXPECT_FALSE(xml.attribute(L"missing", &value));
    EXPECT_EQ(value, L"kept");
    EXPECT_EQ(xml.attribute(L"p:y"), L"2");
    EXPECT_FALSE(xml.hasAttribute(L"y"));
    EXPECT_EQ(xml.attribute(L"xmlns:p"), L"urn:p");
    EXPECT_EQ(xml.attribute(L"\u00E9"), L"3");
}

// attributeTexts fills values[i] for each found names[i] and returns a mask with bit i set for it.
// The loop checks each bit and value against the one-by-one attribute() answer.
TEST(QorXMLReader, ManyAttributesInOnePassAnswerAsOneByOne) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<?xml version='1.0'?><a amp='x &amp; y' empty='' xmlns:p='urn:p' p:y='2' "
                                           "Name='upper' x='1'/>")));
    ASSERT_TRUE(xml.readNext());
    std::string_view declared[2] = {"stale", "stale"};
    // On the declaration, "version" hits and "missing" does not, giving a mask of 1.
    EXPECT_EQ(xml.attributeTexts({"version", "missing"}, declared), 1u) << "the declaration, name by name";
    EXPECT_EQ(declared[0], "1.0");
    ASSERT_TRUE(xml.readNext());
    const std::string_view names[] = {"x", "amp", "empty", "y", "name", "Name", "missing"};
    std::string_view values[7];
    values[6] = "kept";
    const std::uint32_t found =
        xml.attributeTexts({names[0], names[1], names[2], names[3], names[4], names[5], names[6]}, values);
    for (std::size_t i = 0; i < 7; ++i) {
        std::wstring one;
        const std::wstring name(names[i].begin(), names[i].end());
        EXPECT_EQ((found >> i & 1u) != 0, xml.attribute(name, &one)) << name;
        if ((found >> i & 1u) != 0) {
            // The bytes view is converted from UTF-8 to a wide string before being compared with
            // the one-by-one value.
            EXPECT_EQ(ucstringFromUTF8Bytes(values[i].data(), values[i].size()), one) << name;
        }
    }
    // x, amp, empty and Name hit (bits 0, 1, 2 and 5), which gives 0b0100111. "y" misses because
    // only p:y exists, and "name" misses on case.
    EXPECT_EQ(found, 0b0100111u);
    EXPECT_EQ(values[1], "x & y");
    EXPECT_EQ(values[6], "kept") << "a missing attribute leaves its slot alone";
}

// The values come back as UTF-8 byte views with entities already expanded, not as wide strings.
TEST(QorXMLReader, AttributeTextsViewTheValuesAsBytes) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<?xml version='1.0' standalone='yes'?>"
                                           "<a amp='x &amp; y' empty='' p:x='2' xmlns:p='urn:p' x='caf\xC3\xA9'/>")));
    ASSERT_TRUE(xml.readNext());
    std::string_view declared[3] = {"stale", "stale", "stale"};
    // version and standalone hit at bits 0 and 2, which gives 0b101, while the slot for "missing"
    // keeps "stale".
    EXPECT_EQ(xml.attributeTexts({"version", "missing", "standalone"}, declared), 0b101u);
    EXPECT_EQ(declared[0], "1.0");
    EXPECT_EQ(declared[1], "stale");
    EXPECT_EQ(declared[2], "yes") << "the declaration's values stay readable together";
    ASSERT_TRUE(xml.readNext());
    std::string_view values[4];
    EXPECT_EQ(xml.attributeTexts({"x", "amp", "empty", "missing"}, values), 0b0111u);
    // Although p:x is also present, the lookup for "x" returns the unprefixed attribute.
    EXPECT_EQ(values[0], "caf\xC3\xA9") << "the attribute without a prefix";
    EXPECT_EQ(values[1], "x & y");
    EXPECT_EQ(values[2], "");
    // A default-constructed view that is not written stays empty.
    EXPECT_TRUE(values[3].empty());
}

// nameIs needs an exact, case-sensitive match. A text node matches only the empty name, and the
// end node carries its element's name.
TEST(QorXMLReader, NameIs) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<menu><caf\xC3\xA9/>text</menu>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_TRUE(xml.nameIs(L"menu"));
    EXPECT_FALSE(xml.nameIs(L"men"));
    EXPECT_FALSE(xml.nameIs(L"menus"));
    EXPECT_FALSE(xml.nameIs(L"MENU"));
    ASSERT_TRUE(xml.readNext());
    EXPECT_TRUE(xml.nameIs(L"caf\u00E9"));
    ASSERT_TRUE(xml.readNext());
    EXPECT_TRUE(xml.nameIs(L""));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeEndElement);
    EXPECT_TRUE(xml.nameIs(L"menu"));
}

// Attributes are visible only while an element is the current node; text and end nodes report
// none.
TEST(QorXMLReader, AttributesOnlyOnElements) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<a x='1'>t</a>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_TRUE(xml.hasAttribute(L"x"));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeText);
    EXPECT_FALSE(xml.hasAttribute(L"x"));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeEndElement);
    EXPECT_FALSE(xml.hasAttribute(L"x"));
}

// A character above U+FFFF, both as literal UTF-8 and as a hex reference, must match a wide string
// built from a \U literal.
TEST(QorXMLReader, CharactersOutsideBasicPlaneStayWhole) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<caf\xC3\xA9 v='\xF0\x9F\x98\x80 &#x1F600;'/>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.name(), L"caf\u00E9");
    EXPECT_EQ(xml.attribute(L"v"), std::wstring(L"\U0001F600 \U0001F600"));
}

// UTF-16LE input: the FF FE byte order mark, then each code unit written low byte first.
TEST(QorXMLReader, Utf16WithByteOrderMark) {
    const std::u16string source = u"<?xml version='1.0'?>\n<a v='\u00FC'/>";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : source) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    QorXML xml;
    auto nodes = readAll(bytes, nullptr, &xml);
    ASSERT_EQ(describe(nodes), "17:xml@1 1:a@2 ");
}

TEST(QorXMLReader, LineNumbersOfTagsStartWhereTheTagStarts) {
    const std::string text =
        "<root>\r\n"             // 1
        "  <item name='a'\r\n"   // 2
        "        value='b'/>\r\n"  // 3
        "  <sub>\r\n"            // 4
        "    <x>some\n"          // 5
        "text</x></sub>\n"       // 6
        "\n"                     // 7
        "\n"                     // 8
        "  <last/>\r"            // 9
        "</root>\n";             // 10
    bool completed = false;
    auto nodes = tagsOnly(readAll(text, &completed));
    EXPECT_TRUE(completed);
    EXPECT_EQ(describe(nodes), "1:root@1 1:item@2 1:sub@4 1:x@5 15:x@6 15:sub@6 1:last@9 15:root@10 ");
}

TEST(QorXMLReader, LongTextKeepsLineCount) {
    std::string text = "<r>\n";
    for (int i = 0; i < 3000; ++i) text += "line of text that is long enough to cross parser chunks\n";
    text += "<after/>\n</r>\n";
    auto nodes = tagsOnly(readAll(text));
    EXPECT_EQ(describe(nodes), "1:r@1 1:after@3002 15:r@3003 ");
}

TEST(QorXMLReader, LinesBeyondSixteenBits) {
    std::string text = "<r>\n";
    for (int i = 0; i < 70000; ++i) text += "<i/>\n";
    text += "<end a='1'/>\n</r>";
    auto nodes = tagsOnly(readAll(text));
    ASSERT_EQ(nodes.size(), 70003u);
    EXPECT_EQ(nodes[69999].line, 70000);
    EXPECT_EQ(nodes[70001].line, 70002);
    EXPECT_EQ(nodes[70002].line, 70003);
}

TEST(QorXMLReader, InputBrokenInsideTagEndsReadingAtThatLine) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<r>\n<a>\n<b x='1\n2")));
    std::vector<std::wstring> names;
    while (xml.readNext()) names.push_back(xml.name());
    EXPECT_FALSE(xml.readNext());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeNone);
    EXPECT_EQ(xml.lineNumber(), 4);
    EXPECT_FALSE(xml.errorString().empty());
    EXPECT_EQ(names.size(), 3u);  // r, whitespace, a; the broken b is never reported
}

TEST(QorXMLReader, EveryNodeBeforeAnErrorIsReported) {
    std::string text = "<r>";
    for (int i = 0; i < 300; ++i) text += "<item n='" + std::to_string(i) + "'/>";
    text += "<bad></worse><never/></r>";
    QorXML xml;
    auto nodes = readAll(text, nullptr, &xml);
    // r, the 300 items and bad make 302 nodes, so everything before the mismatched </worse> is
    // still delivered.
    ASSERT_EQ(nodes.size(), 302u);  // r, 300 items and bad; nothing after the mismatched end tag
    EXPECT_EQ(nodes.back().name, L"bad");
    EXPECT_FALSE(xml.errorString().empty());
    EXPECT_EQ(xml.type(), QorXMLNodeTypeNone);
}

// The embedded-NUL case is built with an explicit length of 8, because constructing it from a C
// string would stop at the NUL.
TEST(QorXMLReader, MalformedInputEndsEarly) {
    const std::vector<std::string> cases = {
        "", "not xml", "<a><b></a>", "<a>", "<a x='1' x='2'/>", "<a/><b/>", "<a>&undefined;</a>",
        std::string("<a>\0</a>", 8), "<a x=1/>", "\xFF\xFE\x00"};
    for (const std::string& text : cases) {
        QorXML xml;
        xml.openStream(text);
        int guard = 0;
        while (xml.readNext() && guard < 100) ++guard;
        EXPECT_LT(guard, 100);
        EXPECT_FALSE(xml.errorString().empty()) << text;
    }
}

// Reading malformed input, an external DTD reference and an unknown encoding must print nothing to
// stdout or stderr.
TEST(QorXMLReader, LibxmlNeverPrints) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (const char* text : {"<a><b></a>", "<a x=1/>", "<!DOCTYPE a SYSTEM 'http://example.invalid/x.dtd'><a/>",
                             "<?xml version='1.0' encoding='no-such-encoding'?><a/>"}) {
        QorXML xml;
        xml.openStream(std::string(text));
        while (xml.readNext()) {
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(QorXMLReader, EntityExpansionIsRefused) {
    // Each entity lolN expands to ten copies of lol(N-1), so lol9 would expand to 10^9 copies of
    // "lol", about 3×10^9 characters. The test expects no expansion at all (longest 0) and an
    // error.
    std::string laughs = "<?xml version='1.0'?>\n<!DOCTYPE lolz [\n<!ENTITY lol 'lol'>\n";
    laughs += "<!ENTITY lol1 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>\n";
    for (int i = 2; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j) laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "'>\n";
    }
    laughs += "]>\n<lolz a='&lol9;'>&lol9;</lolz>\n";
    QorXML xml;
    ASSERT_TRUE(xml.openStream(laughs));
    std::size_t longest = 0;
    while (xml.readNext()) longest = std::max(longest, xml.attribute(L"a").size());
    EXPECT_EQ(longest, 0u);
    EXPECT_FALSE(xml.errorString().empty());
}

TEST(QorXMLReader, ExternalEntitiesAreNeverLoaded) {
    // Declares one external general entity and one external parameter entity and references both.
    // Reading must end with an error.
    const std::string text =
        "<!DOCTYPE r [<!ENTITY ext SYSTEM 'file:///etc/passwd'><!ENTITY % pe SYSTEM 'file:///etc/hostname'> %pe;]>"
        "<r a='&ext;'>&ext;</r>";
    QorXML xml;
    ASSERT_TRUE(xml.openStream(text));
    std::wstring everything;
    while (xml.readNext()) everything += xml.name() + xml.attribute(L"a");
    EXPECT_EQ(everything.find(L"root"), std::wstring::npos);
    EXPECT_FALSE(xml.errorString().empty());
}

// 100000 open tags: at most QorXMLMaxDepth nodes may come back before reading is refused with the
// depth message.
TEST(QorXMLReader, DeepNestingIsRefused) {
    std::string text;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) text += "<d>";
    for (int i = 0; i < depth; ++i) text += "</d>";
    QorXML xml;
    ASSERT_TRUE(xml.openStream(text));
    int count = 0;
    while (xml.readNext()) ++count;
    EXPECT_LE(count, QorXMLMaxDepth);
    EXPECT_TRUE(xml.refused());
    EXPECT_EQ(xml.errorString(), L"XML nesting is deeper than 256 levels.");
}

TEST(QorXMLReader, ValuesBeyondLibxmlsLimitAreRefusedByName) {
    const std::string big(QorXMLMaxValueBytes + 1, 'y');
    // The value is one byte over QorXMLMaxValueBytes, once as an attribute and once as text. The r
    // element before it is still delivered.
    for (const std::string& text : {"<r>\n<a x='" + big + "'/></r>", "<r>\n<a>" + big + "</a></r>"}) {
        QorXML xml;
        ASSERT_TRUE(xml.openStream(text));
        std::vector<std::wstring> names;
        while (xml.readNext()) names.push_back(xml.name());
        EXPECT_TRUE(xml.refused());
        EXPECT_EQ(xml.errorString(), L"An XML attribute value or text is larger than 10000000 bytes.");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), L"r");
    }
}

// A mismatched end tag sets an error without refused(), which the tests keep separate from the
// limits.
TEST(QorXMLReader, MalformedInputIsNoRefusal) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<a><b></a>")));
    while (xml.readNext()) {
    }
    EXPECT_FALSE(xml.errorString().empty());
    EXPECT_FALSE(xml.refused());
}

TEST(QorXMLReader, NestingWithinBoundIsRead) {
    std::string text;
    const int depth = 200;
    for (int i = 0; i < depth; ++i) text += "<d>";
    for (int i = 0; i < depth; ++i) text += "</d>";
    bool completed = false;
    // 200 start tags and 200 end tags with nothing between them give 400 nodes.
    EXPECT_EQ(readAll(text, &completed).size(), 2u * depth);
    EXPECT_TRUE(completed);
}

// Input one byte over QorXMLMaxInputBytes is rejected by openStream itself, and later reads find
// nothing.
TEST(QorXMLReader, HugeInputIsNotOpened) {
    std::string huge(QorXMLMaxInputBytes + 1, ' ');
    QorXML xml;
    EXPECT_FALSE(xml.openStream(huge));
    EXPECT_TRUE(xml.refused());
    EXPECT_FALSE(xml.errorString().empty());
    EXPECT_FALSE(xml.readNext());
}

TEST(QorXMLReader, OwnsItsCopyOfTheBytes) {
    std::string text = "<a v='1'/>";
    QorXML xml;
    ASSERT_TRUE(xml.openStream(text));
    // Overwriting the caller's string after openStream must not change what is read, and close
    // then releases both the buffer and the reader.
    text.assign(text.size(), 'x');
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.attribute(L"v"), L"1");
    ASSERT_NE(xml.inputBuffer(), nullptr);
    xml.close();
    EXPECT_EQ(xml.inputBuffer(), nullptr);
    EXPECT_EQ(xml.reader(), nullptr);
}

TEST(QorXMLReader, ReopeningReplacesTheReader) {
    QorXML xml;
    ASSERT_TRUE(xml.openStream(std::string("<a/>")));
    // The second openStream replaces the first reader, so the first node read is b.
    ASSERT_TRUE(xml.openStream(std::string("<b/>")));
    ASSERT_TRUE(xml.readNext());
    EXPECT_EQ(xml.name(), L"b");
}

}  // namespace
