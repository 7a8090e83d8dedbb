/*
 * Checks QorJSONDocument against readJSON by reading each text with both and comparing the
 * results. A document is filled by read(), which returns an empty string on success or readJSON's
 * own error text. Its tree is walked from root() through firstChild(), nextSibling() and member(),
 * and a QorJSONValue tests false when nothing is there. The tests expect values to match the
 * generic reader's variables in order, name, type and text, lookups to use trimmed, ASCII
 * case-blind names, and each read to replace what the previous one left.
 */
#include "values/QorJSON.h"
#include "values/QorJSONDocument.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Every value of the document reads as the variable readJSON makes of the same text: the same
// members in the same order, the same names, kinds, texts and truth.
void expectSameValues(QorJSONValue value, const QorVariableArray& expected, const std::string& path) {
    // The expected iterator advances in step with the sibling walk, so a count mismatch shows
    // either in the assertion inside the loop or in the check after it.
    auto variable = expected.begin();
    for (QorJSONValue child = value.firstChild(); child; child = child.nextSibling(), ++variable) {
        // Stops before the end iterator would be dereferenced; ASSERT returns from this void
        // helper, so the remaining siblings of this level go unchecked.
        ASSERT_NE(variable, expected.end()) << path << ": more values than readJSON made";
        const QorVariable made = child.variable();
        // The path grows by one name per level, so a failure message shows where in the tree it
        // happened; unnamed array elements add an empty segment.
        const std::string at = path + "/" + ucstringToUTF8String(variable->name());
        EXPECT_EQ(made.name(), variable->name()) << at;
        EXPECT_EQ(made.nameUppercase(), variable->nameUppercase()) << at;
        EXPECT_EQ(made.type(), variable->type()) << at;
        // Both routes to the text are compared: the value's own text() and the printed form of the
        // variable it builds.
        EXPECT_EQ(child.text(), variable->variableAsString(StringLineEndingTypeCR)) << at;
        EXPECT_EQ(made.variableAsString(StringLineEndingTypeCR), variable->variableAsString(StringLineEndingTypeCR)) << at;
        EXPECT_EQ(child.flag(), variable->variableAsBoolean()) << at;
        EXPECT_EQ(child.isArray(), variable->type() == QorVariableTypeArray) << at;
        EXPECT_EQ(child.isText(), variable->type() == QorVariableTypeString) << at;
        // Only array variables are descended into, because readJSON turns JSON objects and JSON
        // arrays alike into array variables.
        if (child.isArray()) expectSameValues(child, variable->arrayValue(), at);
    }
    EXPECT_EQ(variable, expected.end()) << path << ": fewer values than readJSON made";
}

TEST(JSONDocument, ValuesReadAsTheVariablesOfTheGenericReader) {
    // The texts cover each kind of number and literal, escapes, NULs in keys and values, nesting,
    // keys the name rule drops and keys differing only by case, so each of readJSON's rules is
    // matched without being restated here.
    const std::string texts[] = {
        R"({"s": "text", "q": "'quoted'", "e": "", "t": "yes", "f": " false "})",
        R"({"i": 5, "neg": -3, "zero": 0, "mz": -0, "x": 1.5, "big": 2147483648, "exp": 1e3, "plus": +7})",
        R"({"yes": true, "no": false, "nothing": null})",
        R"({"o": {"a": 1, "b": [1, "two", [], {}], "c": {}}, "a": [null, true, {"k": "v"}], "empty": []})",
        R"({"a;b": 1, "x": 1, "X": 2, "": 3, "bad{": {"inner": [1, 2]}, "ok": 4, "o": {"d$": 1, "'q'": 2}})",
        R"({" padded ": 1, "\u00a0nbsp\u00a0": 2, "caf\u00e9": 3, "tab\t": 4, "cut\u0000off": 5, "v": "a\u0000b"})",
        R"({"u": "\u00e9\ud83d\ude00", "esc": "\"\\\/\b\f\n\r\t", "raw": "é", "bad": ")" "\xff\xfe" R"("})",
        R"({"all dropped": {"$": 1, ";": 2}, "dup": 1, "DUP": 2, "nested": [[[{"deep": [0.0]}]]]})",
    };
    for (const std::string& json : texts) {
        QorVariableArray expected;
        // Both readers must succeed here; errors are compared in a separate test.
        ASSERT_EQ(readJSON(json, expected), "") << json;
        QorJSONDocument document;
        ASSERT_EQ(document.read(json), "") << json;
        expectSameValues(document.root(), expected, json);
    }
}

TEST(JSONDocument, MembersAreFoundByTheirNormalizedNames) {
    QorJSONDocument document;
    ASSERT_EQ(document.read(R"({"Name": 1, "name": 2, " items ": 3, "\u00a0Value": 4, "ty;pe": 5, "db\u0000x": 6,
                               "caf\u00e9": 7, "arr": [{"inner": 8}]})"),
              "");
    const QorJSONValue root = document.root();
    struct Case {
        const wchar_t* key;
        const wchar_t* text;  // null: not found
    } cases[] = {
        {L"name", L"1"},   {L"NAME", L"1"},    {L"items", L"3"}, {L"value", L"4"}, {L"ty;pe", nullptr},
        {L"type", nullptr}, {L"DB", L"6"},     {L"café", L"7"}, {L"CAFÉ", nullptr},  {L"inner", nullptr},
        {L"nam", nullptr},  {L"names", nullptr},
    };
    for (const Case& c : cases) {
        // member() searches direct children only, which is why "inner" is not found from the root.
        const QorJSONValue found = root.member(c.key);
        if (c.text == nullptr) {
            EXPECT_FALSE(found) << ucstringToUTF8String(c.key);
        } else {
            ASSERT_TRUE(found) << ucstringToUTF8String(c.key);
            EXPECT_EQ(found.text(), c.text) << ucstringToUTF8String(c.key);
        }
    }
    // Inside an array element's object the lookup is case-blind too.
    EXPECT_TRUE(root.member(L"arr").firstChild().member(L"INNER"));
    EXPECT_FALSE(QorJSONValue());
}

TEST(JSONDocument, ErrorsAreTheGenericReadersAndLeaveTheDocumentEmpty) {
    // Each text makes readJSON fail. The explicit length 9 keeps the NUL and the bytes after it
    // inside the string, and the 33 nested arrays pass the 32-level limit.
    const std::string texts[] = {
        "",
        "{\"a\":\"x\"",
        "{\"a\":[1 2]}",
        "{\"a\":tru}",
        "{\"a\":1e999}",
        "{\"a\":\"\\ud800x\"}",
        "{\"a\":\"\\u12\"}",
        "{\"a\": 1, \"b\": {\"c\": 2, \"d\": tru}}",
        std::string("{\"c\":\0 3}", 9),
        "{\"a\":" + std::string(33, '[') + std::string(33, ']') + "}",
        "{\"a\":" + std::string(1000000, '{'),
    };
    for (const std::string& json : texts) {
        QorVariableArray expected;
        const std::string reason = readJSON(json, expected);
        ASSERT_NE(reason, "") << json;
        QorJSONDocument document;
        // A successful read first gives the failing read an earlier tree to discard, so the
        // emptiness check below means something.
        ASSERT_EQ(document.read(R"({"earlier": 1})"), "");
        EXPECT_EQ(document.read(json), reason) << json;
        EXPECT_FALSE(document.root().firstChild()) << json;
    }
}

// The 18-byte length keeps the NUL and the "{" after it in the string. Reading stops after the
// top-level object's closing brace, and the second read replaces the first, so only "b" remains
// and "first" is gone.
TEST(JSONDocument, AReadReplacesTheLastAndEndsAfterTheTopLevelObjectOrAtANul) {
    QorJSONDocument document;
    ASSERT_EQ(document.read(R"({"first": [1, 2, 3]})"), "");
    ASSERT_EQ(document.read(std::string("{\"b\":2} [garbage\0{", 18)), "");
    const QorJSONValue only = document.root().firstChild();
    ASSERT_TRUE(only);
    EXPECT_EQ(only.text(), L"2");
    EXPECT_FALSE(only.nextSibling());
    EXPECT_FALSE(document.root().member(L"first"));
}

TEST(JSONDocument, ThirtyTwoNestedLevelsAreRead) {
    // 32 "n" levels inside the root make 33 open braces, matched by 33 closers, the same text that
    // nestedObjects(32) builds in JSONTest.
    std::string json = "{";
    for (int i = 0; i < 32; ++i) json += "\"n\":{";
    json += "\"leaf\":1" + std::string(33, '}');
    QorJSONDocument document;
    ASSERT_EQ(document.read(json), "");
    QorJSONValue level = document.root();
    for (int i = 0; i < 32; ++i) level = level.member(L"n");
    ASSERT_TRUE(level);
    EXPECT_EQ(level.member(L"leaf").text(), L"1");
}

TEST(JSONDocument, LargeDocumentsAreReadWhole) {
    const int count = 20000;
    std::string json = "{\"items\":[";
    for (int i = 1; i <= count; ++i)
        json += "{\"n\":" + std::to_string(i) + ",\"t\":\"v" + std::to_string(i) + "\"}" + (i < count ? "," : "]}");
    QorJSONDocument document;
    ASSERT_EQ(document.read(json), "");
    // Counting from 1 also checks order, because item number seen must carry n == seen.
    int seen = 0;
    for (QorJSONValue item = document.root().member(L"items").firstChild(); item; item = item.nextSibling()) {
        ++seen;
        ASSERT_EQ(item.member(L"n").text(), std::to_wstring(seen));
        ASSERT_EQ(item.member(L"t").text(), L"v" + std::to_wstring(seen));
    }
    EXPECT_EQ(seen, count);
}

}  // namespace
