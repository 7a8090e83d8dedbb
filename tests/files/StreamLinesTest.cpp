#include "StreamTestSupport.h"

#include "files/Qor_StreamHostText.h"
#include "text/StringFunctions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> rawLines(const std::string& bytes, StringLineEndingType ending, bool trim) {
    auto stream = memoryStreamOf(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (!stream->atEnd()) {
        stream->readLine(&line, ending, trim);
        EXPECT_TRUE(stream->errorString().empty());
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::wstring> wideLines(const std::string& bytes, std::int16_t charSet, bool littleEndian) {
    auto stream = memoryStreamOf(bytes);
    std::vector<std::wstring> lines;
    std::wstring line;
    while (!stream->atEnd()) {
        stream->readLine(&line, StringLineEndingTypeNone, charSet, littleEndian, true);
        EXPECT_TRUE(stream->errorString().empty());
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(QorStreamReadLine, RawLinesByEndingMode) {
    struct Case {
        std::string bytes;
        StringLineEndingType ending;
        bool trim;
        Lines expected;
    };
    const Case cases[] = {
        {"a\r\nb", StringLineEndingTypeNone, true, {"a", "b"}},
        {"a\rb\nc\r\nd", StringLineEndingTypeNone, true, {"a", "b", "c", "d"}},
        {"a\r\nb\r\n", StringLineEndingTypeNone, false, {"a\r\n", "b\r\n"}},
        {"a\r\nb", StringLineEndingTypeLF, true, {"a\r", "b"}},
        {"a\rb\r\nc", StringLineEndingTypeCRLF, true, {"a\rb", "c"}},
        {"a\nb\rc", StringLineEndingTypeCR, true, {"a\nb", "c"}},
        {"a\rb\r", StringLineEndingTypeCRLF, true, {"a\rb\r"}},
        {"\n\n", StringLineEndingTypeNone, true, {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(rawLines(c.bytes, c.ending, c.trim), c.expected) << c.bytes;
}

TEST(QorStreamReadLine, EndFlagAndAnswers) {
    auto stream = memoryStreamOf("a\r\nb");
    std::string line;
    EXPECT_EQ(stream->readLine(&line, StringLineEndingTypeNone, false), 3);
    EXPECT_EQ(stream->readLine(&line, StringLineEndingTypeNone, true), 1);
    EXPECT_FALSE(stream->streamEndedWithLineEnding());
    EXPECT_EQ(stream->readLine(&line, StringLineEndingTypeNone, true), 0);
    EXPECT_EQ(stream->warningString(), L"No lines left to read");

    stream = memoryStreamOf("a\r\nb\r\n");
    stream->readLine(&line, StringLineEndingTypeNone, true);
    EXPECT_FALSE(stream->streamEndedWithLineEnding());
    stream->readLine(&line, StringLineEndingTypeNone, true);
    EXPECT_TRUE(stream->streamEndedWithLineEnding());

    stream = memoryStreamOf(std::string(64, 'q'));
    EXPECT_EQ(stream->readLine(&line, StringLineEndingTypeNone, true), 64);
    EXPECT_EQ(line, std::string(64, 'q'));
    EXPECT_FALSE(stream->streamEndedWithLineEnding());

    EXPECT_EQ(stream->readLine(static_cast<std::string*>(nullptr), StringLineEndingTypeNone, true), 0);
    EXPECT_EQ(stream->errorString(), L"Output Line is NULL.");
    std::wstring wide;
    stream->reposition(0, QorStreamDirectionFromStart);
    EXPECT_EQ(stream->readLine(&wide, StringLineEndingTypeNone, 2, true, true), 0);
    EXPECT_EQ(stream->errorString(), L"Unsupported Character Set.");
}

TEST(QorStreamReadLine, LongLinesCrossTheChunks) {
    const std::string body(200, 'z');
    EXPECT_EQ(rawLines(body + "\n" + body, StringLineEndingTypeLF, true), (Lines{body, body}));
    // Multi-byte characters straddling byte 64, four-byte ones included, convert whole.
    for (std::size_t lead = 60; lead <= 64; ++lead) {
        const std::string utf8 = std::string(lead, 'a') + "\xE2\x82\xAC\xC3\xA9\xF0\x9F\x98\x80" + std::string(70, 'b');
        const std::wstring expected = std::wstring(lead, L'a') + L"\u20AC\u00E9\U0001F600" + std::wstring(70, L'b');
        EXPECT_EQ(wideLines(utf8 + "\r\nx", StringCharSetUTF8, true), (std::vector<std::wstring>{expected, L"x"})) << lead;
    }
    // A surrogate pair straddling unit 32 of a UCS-2 line stays one character.
    const std::wstring ucs = std::wstring(31, L'u') + L"\xD83D\xDE00" + L"v";
    EXPECT_EQ(wideLines(ucs2le(ucs), StringCharSetUCS2, true),
              (std::vector<std::wstring>{std::wstring(31, L'u') + L"\U0001F600v"}));
}

TEST(QorStreamReadLine, Ucs2BothByteOrders) {
    const std::wstring text = L"\uFEFFab\u00E9\r\nc\nd";
    const std::vector<std::wstring> expected = {L"\uFEFFab\u00E9", L"c", L"d"};
    EXPECT_EQ(wideLines(ucs2le(text), StringCharSetUCS2, true), expected);
    EXPECT_EQ(wideLines(ucs2be(text), StringCharSetUCS2, false), expected);
    // An LF byte inside a unit is no line ending.
    EXPECT_EQ(wideLines(ucs2le(L"\u0A41x"), StringCharSetUCS2, true), (std::vector<std::wstring>{L"\u0A41x"}));
    auto stream = memoryStreamOf(ucs2le(L"abc\r\n"));
    std::wstring line;
    EXPECT_EQ(stream->readLine(&line, StringLineEndingTypeCRLF, StringCharSetUCS2, true, false), 5);
    EXPECT_EQ(line, L"abc\r\n");
}

TEST(QorStreamWriteLine, EndingsAndCharacterSets) {
    struct Case {
        std::wstring line;
        StringLineEndingType ending;
        std::int16_t charSet;
        std::string expected;
    };
    const Case cases[] = {
        {L"ab", StringLineEndingTypeCRLF, StringCharSetUCS2, std::string("a\0b\0\r\0\n\0", 8)},
        {L"\U0001F600", StringLineEndingTypeLF, StringCharSetUCS2, std::string("\x3D\xD8\x00\xDE\n\0", 6)},
        {L"", StringLineEndingTypeCR, StringCharSetUCS2, std::string("\r\0", 2)},
        {L"\u20AC\U0001F600", StringLineEndingTypeCRLF, StringCharSetUTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"},
        {L"x", StringLineEndingTypeNone, StringCharSetUTF8, "x"},
        {L"caf\u00E9", StringLineEndingTypeLF, StringCharSetISO_8859_1, "caf\xE9\n"},
        {L"\u0416", StringLineEndingTypeCRLF, StringCharSetWindows1251, "\xC6\r\n"},
        {L"\u20AC\u3042", StringLineEndingTypeLF, StringCharSetWindows1252, "\x80?\n"},
        {L"\u3042\u65E5", StringLineEndingTypeCR, StringCharSetShiftJIS, "\x82\xA0\x93\xFA\r"},
    };
    for (const Case& c : cases) {
        QorMemoryStream stream(0);
        EXPECT_EQ(stream.writeLine(c.line, c.ending, c.charSet), static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(contentOf(stream), c.expected) << c.charSet;
    }
    QorMemoryStream raw(0);
    EXPECT_EQ(raw.writeLine(std::string("ab"), StringLineEndingTypeCRLF), 4);
    EXPECT_EQ(raw.writeLine(std::string(), StringLineEndingTypeLF), 1);
    EXPECT_EQ(contentOf(raw), "ab\r\n\n");
}

namespace {

// A host text that records what it was asked and answers through the ICU stand-in.
struct HostCalls {
    std::vector<std::int32_t> encodings;
    std::vector<std::uint32_t> slices;
    bool throwOnSecond = false;
    bool nothingForSecond = false;
};
HostCalls gHostCalls;

class RecordingHostText : public QorStreamHostText {
public:
    explicit RecordingHostText(const std::u16string& units) : units_(units) {}
    std::uint32_t size() const override { return static_cast<std::uint32_t>(units_.size()); }
    void assign(const std::u16string& units) override { units_ = units; }
    std::uint32_t getBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                           std::int32_t encoding) override {
        if (gHostCalls.throwOnSecond && !gHostCalls.slices.empty()) throw 1;
        if (gHostCalls.nothingForSecond && !gHostCalls.slices.empty()) return 0;
        gHostCalls.encodings.push_back(encoding);
        gHostCalls.slices.push_back(count);
        setQorStreamHostTextMaker(nullptr);
        const std::uint32_t got = makeQorStreamHostText(units_)->getBytes(block, offered, position, count, encoding);
        setQorStreamHostTextMaker(&make);
        return got;
    }
    static std::unique_ptr<QorStreamHostText> make(const std::u16string& units) {
        return std::make_unique<RecordingHostText>(units);
    }

private:
    std::u16string units_;
};

class HostTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHostCalls = HostCalls{};
        setQorStreamHostTextMaker(&RecordingHostText::make);
    }
    void TearDown() override { setQorStreamHostTextMaker(nullptr); }
};

}  // namespace

TEST_F(HostTextTest, HostEncodingsBySetAndSlicesOf506Characters) {
    QorMemoryStream stream(0);
    stream.writeLine(std::wstring(1200, L'\u3042'), StringLineEndingTypeNone, StringCharSetShiftJIS);
    EXPECT_EQ(gHostCalls.slices, (std::vector<std::uint32_t>{506, 506, 188}));
    EXPECT_EQ(gHostCalls.encodings.front(), 7);
    EXPECT_EQ(stream.size(), 2400);

    gHostCalls = HostCalls{};
    stream.writeLine(L"x", StringLineEndingTypeNone, 30);
    stream.writeLine(L"x", StringLineEndingTypeNone, StringCharSetISO_8859_15);
    stream.writeLine(L"x", StringLineEndingTypeNone, StringCharSetKSC5601);
    EXPECT_EQ(gHostCalls.encodings, (std::vector<std::int32_t>{5, 36, 9}));
}

// One stream keeps its host text from line to line: each line comes out whole, a short one after a
// long one included, and a maker set in between makes the next line's text.
TEST_F(HostTextTest, EachLineOfAStreamComesOutWhole) {
    QorMemoryStream stream(0);
    stream.writeLine(std::wstring(600, L'a'), StringLineEndingTypeLF, StringCharSetISO_8859_1);
    stream.writeLine(L"b\u00E9", StringLineEndingTypeLF, StringCharSetISO_8859_1);
    setQorStreamHostTextMaker(nullptr);
    stream.writeLine(L"\u20ACc", StringLineEndingTypeLF, StringCharSetWindows1252);
    EXPECT_EQ(contentOf(stream), std::string(600, 'a') + "\nb\xE9\n\x80" "c\n");
    EXPECT_EQ(gHostCalls.slices, (std::vector<std::uint32_t>{506, 94, 2}));  // the last line not recorded
}

TEST_F(HostTextTest, ASliceTheHostCannotConvertFailsTheLine) {
    for (bool throws : {true, false}) {
        gHostCalls = HostCalls{};
        (throws ? gHostCalls.throwOnSecond : gHostCalls.nothingForSecond) = true;
        QorMemoryStream stream(0);
        stream.writeLine(std::wstring(600, L'a'), StringLineEndingTypeLF, StringCharSetISO_8859_1);
        EXPECT_EQ(stream.errorString(), L"Could not convert the Line to the Character Set.") << throws;
        EXPECT_EQ(contentOf(stream), std::string(506, 'a')) << throws;  // no ending after a cut line
    }
}

TEST(QorStreamLinePosition, ForwardAndBackward) {
    auto stream = memoryStreamOf("one\r\ntwo\r\nthree\r\n");
    EXPECT_TRUE(stream->repositionToLine(2, QorStreamDirectionFromEnd, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 10);
    EXPECT_TRUE(stream->repositionToLine(1, QorStreamDirectionFromStart, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 5);
    EXPECT_TRUE(stream->repositionToLine(1, QorStreamDirectionFromCurrent, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 10);
    // At a line's start the ending just before it is the first one met going back.
    EXPECT_TRUE(stream->repositionToLine(-1, QorStreamDirectionFromCurrent, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 10);
    EXPECT_TRUE(stream->repositionToLine(-2, QorStreamDirectionFromCurrent, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 5);
    EXPECT_TRUE(stream->repositionToLine(9, QorStreamDirectionFromStart, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), stream->size());
    EXPECT_TRUE(stream->repositionToLine(9, QorStreamDirectionFromEnd, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), 0);
    EXPECT_TRUE(stream->repositionToLine(0, QorStreamDirectionFromEnd, StringLineEndingTypeNone));
    EXPECT_EQ(stream->position(), stream->size());
}

TEST(QorStreamLinePosition, CountsEachModesEndingsAcrossChunks) {
    // Lines of 63 bytes plus CR LF: pairs fall across the 64-byte chunk boundaries walking back.
    std::string text;
    for (int i = 0; i < 6; ++i) text += std::string(63, static_cast<char>('a' + i)) + "\r\n";
    auto stream = memoryStreamOf(text);
    for (int lines = 1; lines <= 6; ++lines) {
        stream->repositionToLine(lines, QorStreamDirectionFromEnd, StringLineEndingTypeCRLF);
        EXPECT_EQ(stream->position(), (7 - lines) * 65) << lines;
        stream->repositionToLine(lines, QorStreamDirectionFromStart, StringLineEndingTypeNone);
        EXPECT_EQ(stream->position(), lines * 65) << lines;
    }
    stream->repositionToLine(1, QorStreamDirectionFromEnd, StringLineEndingTypeLF);
    EXPECT_EQ(stream->position(), text.size());
    stream->repositionToLine(2, QorStreamDirectionFromEnd, StringLineEndingTypeCR);
    EXPECT_EQ(stream->position(), 5 * 65 - 1);
}

TEST(QorStreamLinePosition, Ucs2UnitsWithEitherByteOrderMark) {
    for (bool little : {true, false}) {
        const std::wstring text = L"\uFEFFab\r\ncd\r\nef";
        auto stream = memoryStreamOf(little ? ucs2le(text) : ucs2be(text));
        stream->repositionToLine(1, QorStreamDirectionFromEnd, StringLineEndingTypeNone);
        EXPECT_EQ(stream->position(), 2 * 9);
        stream->repositionToLine(1, QorStreamDirectionFromStart, StringLineEndingTypeCRLF);
        EXPECT_EQ(stream->position(), 2 * 5);
    }
    // An LF byte inside a unit does not count.
    auto stream = memoryStreamOf(ucs2le(L"\uFEFF\u0A0Dx\ny"));
    stream->repositionToLine(1, QorStreamDirectionFromStart, StringLineEndingTypeNone);
    EXPECT_EQ(stream->position(), 8);
}
