/*
 * Tests readJSON, which parses a JSON text whose top level must be an object and appends one
 * QorVariable for each kept member to the given array, returning an empty string or an error
 * reason. The cases fix the type and text given to each JSON value, which keys survive the name
 * rule, the exact wording of each error, the 32-level nesting limit, and the results for
 * truncated, oversized, NUL-bearing and concurrent input. The last two tests drive minijson
 * directly, where a handler must itself parse any nested object or array it is given.
 */
#include "LocalClockFixture.h"

#include "values/MiniJSON.h"
#include "values/QorJSON.h"

#include <string>
#include <thread>
#include <vector>

namespace {

class JSONTest : public LocalClockFixture {
protected:
    // Records a non-fatal failure unless the array holds exactly one variable, then returns the
    // first.
    static const QorVariable& only(const QorVariableArray& array)
    {
        EXPECT_EQ(array.size(), 1u);
        return *array.begin();
    }

    // With levels 2 this gives {"n":{"n":{"leaf":1}}}: levels open braces after the root's, and
    // levels + 1 closers including the root's.
    static std::string nestedObjects(int levels)
    {
        std::string json = "{";
        for (int i = 0; i < levels; ++i)
            json += "\"n\":{";
        json += "\"leaf\":1";
        for (int i = 0; i <= levels; ++i)
            json += "}";
        return json;
    }

    // Follows the first variable down while it is an array variable. For nestedObjects(32) each of
    // the 32 "n" members is an array and "leaf" is not, so the count is 32.
    static int depthOf(const QorVariableArray& array)
    {
        int depth = 0;
        const QorVariableArray* level = &array;
        while (!level->empty() && level->begin()->type() == QorVariableTypeArray) {
            level = &level->begin()->arrayValue();
            ++depth;
        }
        return depth;
    }
};

// Integers within 32 bits stay integers, and a leading "+" is accepted. 0, -0 and 2147483648 (one
// past the 32-bit range) are expected as floats. true and false become the integers 1 and 0, and
// null becomes an untyped empty value. String text is kept whole after unescaping but ends at an
// escaped NUL.
TEST_F(JSONTest, MembersAreTypedByTheirValues)
{
    struct Case {
        std::string value;
        QorVariableType type;
        ucstring text;
    } cases[] = {
        {"5", QorVariableTypeInteger, L"5"},
        {"-2147483648", QorVariableTypeInteger, L"-2147483648"},
        {"+7", QorVariableTypeInteger, L"7"},
        {"0", QorVariableTypeFloat, L"0"},
        {"-0", QorVariableTypeFloat, L"0"},
        {"1.5", QorVariableTypeFloat, L"1.5"},
        {"2147483648", QorVariableTypeFloat, L"2.14748e+009"},
        {"1e3", QorVariableTypeFloat, L"1000"},
        {"true", QorVariableTypeInteger, L"1"},
        {"false", QorVariableTypeInteger, L"0"},
        {"null", QorVariableTypeNone, L""},
        {"\"text\"", QorVariableTypeString, L"text"},
        {"\" 'quoted' \"", QorVariableTypeString, L" 'quoted' "},  // a string value is kept whole
        {"\"\\\"x\\\"\"", QorVariableTypeString, L"\"x\""},
        {"\"'\"", QorVariableTypeString, L"'"},
        {"\"caf\xc3\xa9\"", QorVariableTypeString, L"caf\u00e9"},
        {"\"a\\\"b\\\\c\\/d\\te\"", QorVariableTypeString, L"a\"b\\c/d\te"},
        {"\"\\u00e9\\u20ac\"", QorVariableTypeString, L"\u00e9\u20ac"},
        {"\"cut\\u0000here\"", QorVariableTypeString, L"cut"},
        {"\"\xff\"", QorVariableTypeString, L"?"},
    };
    for (const Case& c : cases) {
        QorVariableArray output;
        // Each value is wrapped as the sole member of an object, because readJSON accepts nothing
        // else at the top level.
        ASSERT_EQ(readJSON("{\"key\": " + c.value + "}", output), "") << c.value;
        const QorVariable& v = only(output);
        EXPECT_EQ(v.name(), L"key");
        EXPECT_EQ(v.type(), c.type) << c.value;
        EXPECT_EQ(v.variableAsString(StringLineEndingTypeCR), c.text) << c.value;
    }
}

TEST_F(JSONTest, SurrogatePairIsOneCharacter)
{
    QorVariableArray output;
    // The expected string holds one code point above U+FFFF, so the escaped high and low
    // surrogates must be joined into one character.
    ASSERT_EQ(readJSON(R"({"s":"\ud83d\ude00!"})", output), "");
    EXPECT_EQ(only(output).stringValue(), L"\U0001F600!");
}

TEST_F(JSONTest, ObjectsAndArraysNest)
{
    QorVariableArray output;
    ASSERT_EQ(readJSON(R"({"menu": {"name": "File", "items": [1, "two", [], {}], "empty": []}})", output), "");
    const QorVariable& menu = only(output);
    ASSERT_EQ(menu.type(), QorVariableTypeArray);
    // Nested arrays print inside braces with "; " between elements, and named members print as
    // name=value. The empty array and the empty object inside items both print as nothing.
    EXPECT_EQ(menu.variableAsString(StringLineEndingTypeCR), L"{name=File; items={1; two; ; }; empty=}");

    QorVariableArray::const_iterator items;
    // The uppercase lookup name shows that member lookup ignores case.
    ASSERT_TRUE(menu.arrayValue().variableWithName(L"ITEMS", items));
    ASSERT_EQ(items->arrayValue().size(), 4u);
    for (const QorVariable& element : items->arrayValue())
        EXPECT_EQ(element.name(), L"");
    // The third element, the empty array, is still an array variable.
    EXPECT_EQ(std::next(items->arrayValue().begin(), 2)->type(), QorVariableTypeArray);
}

TEST_F(JSONTest, KeysFollowTheNameRule)
{
    QorVariableArray output;
    // A key with a forbidden character is dropped together with its value, including the whole
    // nested object under "bad{". "x" and "X" are both kept, and the empty key is accepted.
    ASSERT_EQ(readJSON(R"({"a;b": 1, "x": 1, "X": 2, "": 3, "bad{": {"inner": [1,2]}, "ok": 4})", output), "");
    ASSERT_EQ(output.size(), 4u);
    std::vector<ucstring> names;
    for (const QorVariable& v : output)
        names.push_back(v.name());
    EXPECT_EQ(names, (std::vector<ucstring>{L"x", L"X", L"", L"ok"}));
}

TEST_F(JSONTest, OutputIsAppendedTo)
{
    QorVariableArray output;
    // readJSON adds after existing content and does not clear the output first.
    output.addStringVariable(L"before", L"kept");
    ASSERT_EQ(readJSON(R"({"after": 1})", output), "");
    EXPECT_EQ(output.size(), 2u);
    EXPECT_EQ(output.begin()->name(), L"before");
}

TEST_F(JSONTest, ErrorsNameTheirReason)
{
    struct Case {
        std::string json;
        std::string error;
    } cases[] = {
        {"", "Expected opening bracket"},
        {"   ", "Expected opening bracket"},
        {"[1]", "Expected opening bracket"},
        {"x{}", "Expected opening bracket"},
        {"{", "Expected opening quote"},
        {"{\"a\":1,}", "Expected opening quote"},
        {"{a:1}", "Expected opening quote"},
        {"{\"a\" 1}", "Expected colon"},
        {"{\"a\"", "Expected colon"},
        {"{\"a\":1 \"b\":2}", "Expected comma or closing bracket"},
        {"{\"a\":\"x\"", "Expected comma or closing bracket"},
        {"{\"a\":1", "Unterminated value"},
        {"{\"a\":[1 2]}", "Expected comma or closing bracket"},
        {"{\"a\":[1}", "Expected comma or closing bracket"},
        {"{\"a\":", "Unterminated value"},
        {"{\"a\":true", "Unterminated value"},
        {"{\"a\":tru}", "Invalid value"},
        {"{\"a\":}", "Invalid value"},
        {"{\"a\":[1,]}", "Invalid value"},
        {"{\"a\":1e999}", "Invalid value"},
        {"{\"a\":0x10}", "Invalid value"},
        {"{\"a\":'x'}", "Invalid value"},
        {"{\"a\":\"\\x\"}", "Invalid escape sequence"},
        {"{\"a\":\"abc", "Expected closing quote"},
        {"{\"a\":\"abc\\", "Expected closing quote"},
        {"{\"a\":\"\\u12\"}", "Invalid UTF-16 character"},
        {"{\"a\":\"\\udc00\"}", "Invalid UTF-16 character"},
        {"{\"a\":\"\\ud800x\"}", "Expected UTF-16 low surrogate"},
        {"{\"a\":\"\\ud800\\n\"}", "Invalid UTF-16 character"},
        {"{\"a\":\"\\ud800\\u0041\"}", "Invalid UTF-16 character"},
    };
    for (const Case& c : cases) {
        QorVariableArray output;
        EXPECT_EQ(readJSON(c.json, output), c.error) << c.json;
    }
}

TEST_F(JSONTest, AnErrorKeepsWhatWasReadBeforeIt)
{
    QorVariableArray output;
    // "a" was complete and stays in the output. "b" is not added, because its nested object failed
    // before it closed.
    EXPECT_EQ(readJSON(R"({"a": 1, "b": {"c": 2, "d": tru}})", output), "Invalid value");
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output.begin()->name(), L"a");
}

TEST_F(JSONTest, InputEndsAfterTheTopLevelObjectOrAtANul)
{
    QorVariableArray output;
    // Anything after the top-level object's closing brace is ignored.
    EXPECT_EQ(readJSON("{\"a\":1} trailing [garbage", output), "");
    EXPECT_EQ(output.size(), 1u);
    // A NUL ends the input; the 9-byte lengths keep the bytes after it. The third text's NUL falls
    // inside a value, so "c" fails, and the count of 2 shows that only "a" and "b" were appended.
    EXPECT_EQ(readJSON(std::string("{\"b\":2}\0{", 9), output), "");
    EXPECT_EQ(readJSON(std::string("{\"c\":\0 3}", 9), output), "Unterminated value");
    EXPECT_EQ(output.size(), 2u);
}

TEST_F(JSONTest, ThirtyTwoNestedLevelsParseAndTheThirtyThirdFails)
{
    QorVariableArray output;
    ASSERT_EQ(readJSON(nestedObjects(32), output), "");
    EXPECT_EQ(depthOf(output), 32);

    QorVariableArray deeper;
    EXPECT_EQ(readJSON(nestedObjects(33), deeper), "Exceeded nesting limit (32)");

    // Arrays count toward the same limit: the root object plus 32 arrays parse, and a 33rd array
    // fails.
    std::string arrays = "{\"a\":" + std::string(32, '[') + std::string(32, ']') + "}";
    QorVariableArray arrayOutput;
    EXPECT_EQ(readJSON(arrays, arrayOutput), "");
    arrays = "{\"a\":" + std::string(33, '[') + std::string(33, ']') + "}";
    EXPECT_EQ(readJSON(arrays, arrayOutput), "Exceeded nesting limit (32)");
}

TEST_F(JSONTest, HostileInputGetsAnError)
{
    QorVariableArray output;
    // Brackets fail at the 33rd level, but a second "{" fails at once because an object must begin
    // with a quoted key. The string and the number run to the end of the input unterminated.
    EXPECT_EQ(readJSON("{\"a\":" + std::string(1000000, '['), output), "Exceeded nesting limit (32)");
    EXPECT_EQ(readJSON("{\"a\":" + std::string(1000000, '{'), output), "Expected opening quote");
    EXPECT_EQ(readJSON("{\"a\":\"" + std::string(1000000, 'x'), output), "Expected closing quote");
    EXPECT_EQ(readJSON("{\"a\":" + std::string(1000000, '7'), output), "Unterminated value");
    // None of the four failures left anything in the shared output.
    EXPECT_TRUE(output.empty());
}

TEST_F(JSONTest, LargeArrayIsReadWhole)
{
    std::string json = "{\"numbers\":[";
    const int count = 100000;
    for (int i = 1; i <= count; ++i)
        json += std::to_string(i) + (i < count ? "," : "]}");
    QorVariableArray output;
    ASSERT_EQ(readJSON(json, output), "");
    const QorVariableArray& numbers = only(output).arrayValue();
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(numbers.rbegin()->integerValue(), count);
}

TEST_F(JSONTest, EveryTruncationIsAnError)
{
    const std::string json =
        R"({"s": "x\"\u00e9\ud83d\ude00", "n": [1, -2.5e3, true, null], "o": {"k": {}}, "e": ""})";
    QorVariableArray whole;
    ASSERT_EQ(readJSON(json, whole), "");
    for (std::size_t length = 0; length < json.size(); ++length) {
        QorVariableArray output;
        EXPECT_NE(readJSON(json.substr(0, length), output), "") << json.substr(0, length);
    }
}

TEST_F(JSONTest, ParsesFromSeveralThreadsOneAtATime)
{
    // Each thread uses its own output and flag; a wrong result or an error clears the flag, and
    // the flags are read only after both join() calls.
    auto parseMany = [](int seed, bool* allRight) {
        for (int i = 0; i < 200; ++i) {
            QorVariableArray output;
            const std::string json = "{\"v\": [" + std::to_string(seed) + ", {\"w\": " + std::to_string(i + 1) + "}]}";
            if (!readJSON(json, output).empty()
                || output.begin()->variableAsString(StringLineEndingTypeCR)
                       != L"{" + std::to_wstring(seed) + L"; {w=" + std::to_wstring(i + 1) + L"}}")
                *allRight = false;
        }
    };
    bool firstRight = true, secondRight = true;
    std::thread first(parseMany, 11, &firstRight);
    std::thread second(parseMany, 22, &secondRight);
    first.join();
    second.join();
    EXPECT_TRUE(firstRight);
    EXPECT_TRUE(secondRight);
}

}  // namespace

namespace {

TEST(MiniJSONTest, AHandlerMustParseNestedValues)
{
    const std::string json = R"({"a": {"b": 1}, "c": 2})";
    // parse_object calls the handler once per member. If a value is an object, the handler must
    // parse it on the same context before returning; otherwise parse_error with
    // NESTED_OBJECT_OR_ARRAY_NOT_PARSED is thrown.
    minijson::const_buffer_context skipping(json.data(), json.size());
    try {
        minijson::parse_object(skipping, [](const std::string&, const minijson::value&) {});
        ADD_FAILURE() << "an unparsed nested object was accepted";
    } catch (const minijson::parse_error& error) {
        EXPECT_EQ(error.reason(), minijson::NESTED_OBJECT_OR_ARRAY_NOT_PARSED);
        EXPECT_STREQ(error.what(), "Nested object or array not parsed");
    }

    // A fresh context over the same bytes; this handler parses the nested object, so keys come out
    // in text order: a, b, c.
    minijson::const_buffer_context parsing(json.data(), json.size());
    std::vector<std::string> seen;
    minijson::parse_object(parsing, [&](const std::string& key, const minijson::value& v) {
        seen.push_back(key);
        if (v.type() == minijson::Object)
            minijson::parse_object(parsing, [&](const std::string& inner, const minijson::value&) { seen.push_back(inner); });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MiniJSONTest, ArraysCallTheirHandlerPerElement)
{
    const std::string json = R"([1, "two", 3.5, false])";
    minijson::const_buffer_context context(json.data(), json.size());
    std::vector<minijson::value_type> types;
    // parse_array passes each element without a key; 1 and 3.5 both come out as Number.
    minijson::parse_array(context, [&](const minijson::value& v) { types.push_back(v.type()); });
    EXPECT_EQ(types, (std::vector<minijson::value_type>{minijson::Number, minijson::String, minijson::Number,
                                                         minijson::Boolean}));
}

}  // namespace
