/*
 * Tests encodeFMUnicode and decodeFMUnicode by exact bytes, round trips, length limits and cut
 * input, then FNAMParser's compile and parse of a stream of file references. Encoded texts start
 * with a length and carry SCSU bytes XORed with 0x5A, which the scsu helper applies so
 * hand-written SCSU can reach the decoder. decode copies its input to an exactly sized heap block,
 * so a read past the end shows under a memory checker.
 */
#include "filefuncs/FNAMParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoder's heap block is freed by unique_ptr, and its size comes back through length.
Bytes encode(const std::wstring& text, bool pathDelimiters) {
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> block(encodeFMUnicode(text, &length, pathDelimiters));
    EXPECT_TRUE(block);
    return Bytes(block.get(), block.get() + length);
}

// Decodes from a heap copy of exactly the given bytes, so that a read past them is caught.
std::u16string decode(const Bytes& bytes, std::uint32_t* consumed = nullptr) {
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    std::unique_ptr<char16_t[]> text(decodeFMUnicode(copy.get(), static_cast<std::uint32_t>(bytes.size()), consumed));
    // A null result becomes "<null>" so refusals compare as strings.
    if (!text) return u"<null>";
    return std::u16string(text.get());
}

// An encoded string from a length and unmasked SCSU bytes.
Bytes scsu(std::uint8_t length, const Bytes& body) {
    // scsu(1, {'a'}) gives {0x01, 0x61 ^ 0x5A}, that is {0x01, 0x3B}.
    Bytes out = {length};
    for (std::uint8_t b : body) out.push_back(b ^ 0x5A);
    return out;
}

Bytes stream(std::uint32_t count, const std::vector<Bytes>& strings) {
    // The count leads as four big-endian bytes: 2 gives 00 00 00 02.
    Bytes out = {std::uint8_t(count >> 24), std::uint8_t(count >> 16), std::uint8_t(count >> 8), std::uint8_t(count)};
    for (const Bytes& s : strings) out.insert(out.end(), s.begin(), s.end());
    return out;
}

TEST(FNAMEncoding, BytesOfTheDocumentedExamples) {
    EXPECT_EQ(encode(L"filewin", false), (Bytes{0x07, 0x41, 0x32, 0x3C, 0x33, 0x36, 0x3F, 0x2D, 0x33, 0x34}));
    // '/' becomes the window byte 0x80 only with path conversion.
    EXPECT_EQ(encode(L"/C:/", true), (Bytes{0x04, 0x41, 0x32, 0xDA, 0x19, 0x60, 0xDA}));
    EXPECT_EQ(encode(L"/", false), (Bytes{0x01, 0x41, 0x32, 0x75}));
    // Outside printable ASCII: SQU, high, low.
    EXPECT_EQ(encode(L"\u00e9", false), (Bytes{0x01, 0x41, 0x32, 0x54, 0x5A, 0xB3}));
    const Bytes twoHundred = encode(std::wstring(200, L'a'), false);
    ASSERT_GE(twoHundred.size(), 2u);
    // A length of 200 takes two bytes: the first with its top bit set, the second 200, or 0xC8.
    EXPECT_EQ(twoHundred[0], 0x80);
    EXPECT_EQ(twoHundred[1], 0xC8);
}

TEST(FNAMEncoding, RoundTrips) {
    const std::wstring texts[] = {L"", L"filewin", std::wstring(400, L'x') + L"/é/", L"tab\there", L"\U0001F600 smile",
                                  L"100%.txt", L"Ünïcödé ∑ 日本"};
    for (const std::wstring& text : texts) {
        std::u16string expected;
        for (wchar_t ch : text) {
            if (ch >= 0x10000) {
                // Characters above U+FFFF are expected as UTF-16 pairs: U+1F600 gives 0xD800 +
                // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
                expected += char16_t(0xD800 + ((ch - 0x10000) >> 10));
                expected += char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF));
            } else {
                expected += char16_t(ch);
            }
        }
        const Bytes bytes = encode(text, false);
        std::uint32_t consumed = 0;
        EXPECT_EQ(decode(bytes, &consumed), expected);
        // consumed must cover the whole encoding, so the next text can be read right after it.
        EXPECT_EQ(consumed, bytes.size());
    }
}

TEST(FNAMEncoding, OverlongTextKeepsWhatTheLengthCanSay) {
    // The two-byte length saturates at 0xFF 0xFF, and decoding yields 0x7FFF units: the text is
    // cut to what the length can state.
    const Bytes bytes = encode(std::wstring(0x8000, L'a'), false);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(decode(bytes).size(), 0x7FFFu);
}

TEST(FNAMDecoding, ScsuAsTheHostMayWriteIt) {
    struct Case {
        const char* what;
        Bytes encoded;
        std::u16string text;
    };
    // The announced length counts decoded UTF-16 units, so surrogate-pair cases announce 2 and the
    // last case stops after one unit.
    const Case cases[] = {
        {"Unicode mode and back", scsu(2, {0x0F, 0x30, 0x42, 0xE0, 'a'}), u"\u3042a"},
        {"select dynamic window 2", scsu(1, {0x12, 0x90}), u"\u0410"},
        {"define window 1 by a fixed offset", scsu(1, {0x19, 0xF9, 0x81}), u"\u00c1"},
        {"define window by x * 0x80", scsu(1, {0x1A, 0x08, 0x85}), u"\u0405"},
        {"offset byte 0 keeps the window", scsu(1, {0x1A, 0x00, 0x80}), u"\u0400"},
        {"extended window gives a pair", scsu(2, {0x0B, 0x01, 0xEC, 0x80}), u"\U0001F600"},
        {"quote from a static window", scsu(1, {0x02, 0x69}), u"\u00e9"},
        {"quote from a dynamic window", scsu(2, {0x02, 0x81, 'b'}), u"\u00c1b"},
        {"reserved tags are skipped", scsu(2, {0x0C, 'a', 0x0F, 0xF2, 0x00, 'b'}), u"ab"},
        {"quoted units in Unicode mode", scsu(1, {0x0F, 0xF0, 0xE0, 0x01}), u"\ue001"},
        {"UD defines and leaves Unicode mode", scsu(1, {0x0F, 0xE9, 0x08, 0x81}), u"\u0401"},
        {"UDX leaves Unicode mode", scsu(2, {0x0F, 0xF1, 0x01, 0xEC, 0x81}), u"\U0001F601"},
        {"stops at the announced length", scsu(1, {'a', 'b', 'c'}), u"a"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.encoded), c.text) << c.what;
}

TEST(FNAMDecoding, CutShortStringsAreRefused) {
    const Bytes whole = encode(L"abc\u00e9", false);
    // Every shorter prefix, the empty one included, must be refused rather than decoded in part.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_EQ(decode(Bytes(whole.begin(), whole.begin() + length)), u"<null>") << length;
    }
    EXPECT_EQ(decode({0x81}), u"<null>");  // a two-byte length cut after its first byte
}

TEST(FNAMParserTest, CompileThenParse) {
    FNAMParser writer;
    writer.mutableProtocol() = L"filewin";
    writer.mutablePath() = L"/C:/dir/";
    writer.mutableFileName() = L"r\u00e9sum\u00e9 100%.pdf";
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> block(writer.compile(&length));
    ASSERT_TRUE(block);
    const Bytes bytes(block.get(), block.get() + length);
    ASSERT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0, 1}));
    // 4 count bytes plus the 10-byte encoded filewin put the path length at index 14, and /C:/dir/
    // has 8 units; two bytes later, index 17 holds the first '/', as 0xDA under path conversion.
    EXPECT_EQ(bytes[14], 0x08);        // the path's length
    EXPECT_EQ(bytes[17], 0xDA);        // its first '/'
    FNAMParser reader;
    ASSERT_TRUE(reader.parse(bytes.data(), length)) << std::string(reader.error().begin(), reader.error().end());
    EXPECT_EQ(reader.protocol(), L"filewin");
    EXPECT_EQ(reader.path(), L"/C:/dir/");
    EXPECT_EQ(reader.fileName(), L"r\u00e9sum\u00e9 100%.pdf");
}

TEST(FNAMParserTest, StreamsTheReaderMeets) {
    const Bytes imagewin = encode(L"imagewin", false), path = encode(L"/D:/p/", true), name = encode(L"a.jpg", false);
    FNAMParser parser;

    const Bytes none = stream(0, {imagewin, path, name});
    // A count of zero is refused though a whole reference follows.
    EXPECT_FALSE(parser.parse(none.data(), static_cast<std::uint32_t>(none.size())));
    EXPECT_EQ(parser.error(), L"The File Name Stream did not contain any File References.");

    // Two references announced: the first is read.
    const Bytes two = stream(2, {imagewin, path, name, encode(L"filewin", false), path, encode(L"b", false)});
    ASSERT_TRUE(parser.parse(two.data(), static_cast<std::uint32_t>(two.size())));
    EXPECT_EQ(parser.protocol(), L"imagewin");
    EXPECT_EQ(parser.path(), L"/D:/p/");
    EXPECT_EQ(parser.fileName(), L"a.jpg");

    // A zero unit inside a text is kept, with what follows it.
    const std::wstring nulName(L"new.txt\0.exe", 12);
    const Bytes named = stream(1, {imagewin, path, encode(nulName, false)});
    ASSERT_TRUE(parser.parse(named.data(), static_cast<std::uint32_t>(named.size())));
    EXPECT_EQ(parser.fileName(), nulName);

    // Cut anywhere: an error, the fields empty, nothing read past the end.
    const Bytes one = stream(1, {imagewin, path, name});
    for (size_t length = 0; length < one.size(); ++length) {
        // Each cut is copied into a block one byte larger; every parse must fail and clear the
        // fields the earlier successful parse filled.
        auto copy = std::make_unique<std::uint8_t[]>(length + 1);
        std::copy(one.begin(), one.begin() + length, copy.get());
        EXPECT_FALSE(parser.parse(copy.get(), static_cast<std::uint32_t>(length))) << length;
        EXPECT_FALSE(parser.error().empty());
        EXPECT_TRUE(parser.protocol().empty() && parser.path().empty() && parser.fileName().empty());
    }
}

}  // namespace
