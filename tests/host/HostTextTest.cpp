/*
 * Tests the host's text object. It checks that UTF-16 units are kept exactly, that ranges are
 * clamped, that Find works, that byte conversions match ICU converters, the buffer filling and
 * terminating rules, and that copies share their units. bytes fills its buffer with 'X' so the NUL
 * written by GetBytes marks the end; if no NUL is written, the whole buffer is returned.
 */
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HostObjects.h"
#include "HostTestSupport.h"
#include "fmx/FMXExtensions.h"
#include "fmx/FMXInterface.h"

#include <unicode/ucnv.h>

using namespace hosttest;

namespace {

class HostText : public FreshHost {};

std::string bytes(const fmx::Text& t, int32_t encoding, uint32_t bufferSize = 64, uint32_t position = 0,
                  uint32_t size = fmx::Text::kSize_End) {
    std::vector<char> buffer(bufferSize, 'X');
    t.GetBytes(buffer.data(), bufferSize, position, size, encoding);
    const size_t end = std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin();
    return std::string(buffer.data(), end);
}

TEST_F(HostText, KeepsUtf16UnitForUnitIncludingSurrogatesAndZeros) {
    // A pair, an embedded zero and a lone low surrogate must all come back unchanged, six units
    // in, six out.
    const char16_t source[] = {u'a', 0xD83D, 0xDE00, 0, 0xDC00, u'z'};
    fmx::Text t;
    t.AssignUnicodeWithLength(source, 6);
    ASSERT_EQ(t.GetSize(), 6u);
    char16_t out[6] = {};
    t.GetUnicode(out, 0, 6);
    EXPECT_EQ(0, std::memcmp(out, source, sizeof source));
    char16_t middle[2] = {};
    // Reading two units from position 1 returns exactly the pair, without merging or splitting it.
    t.GetUnicode(middle, 1, 2);
    EXPECT_EQ(middle[0], 0xD83D);
    EXPECT_EQ(middle[1], 0xDE00);
}

TEST_F(HostText, RangesAreClampedToTheText) {
    const fmx::Text source = text("abcdef");
    fmx::Text t;
    // From "abcdef", position 2 size 3 gives "cde", and appending from position 4 adds "ef". A
    // position past the end appends nothing, and size 100 from position 5 is cut down to "f".
    t.SetText(source, 2, 3);
    EXPECT_EQ(utf8(t), "cde");
    t.AppendText(source, 4);
    EXPECT_EQ(utf8(t), "cdeef");
    t.AppendText(source, 99, 5);
    EXPECT_EQ(utf8(t), "cdeef");
    t.SetText(source, 5, 100);
    EXPECT_EQ(utf8(t), "f");
}

TEST_F(HostText, FindAnswersThePositionOrTheEndMarker) {
    const fmx::Text t = text("a\rb\r");
    EXPECT_EQ(t.Find(text("\r")), 1u);
    // The search from position 2 finds the second CR at 3, and starting at 4, the text's size,
    // finds nothing.
    EXPECT_EQ(t.Find(text("\r"), 2), 3u);
    EXPECT_EQ(t.Find(text("\r"), 4), fmx::Text::kSize_End);
    EXPECT_EQ(t.Find(text("x")), fmx::Text::kSize_End);
}

TEST_F(HostText, ByteFormsUseTheHostEncodingsWithQuestionMarksForWhatTheyCannotHold) {
    // Characters an encoding cannot hold come out as '?', so each row shows which of the four
    // characters that encoding keeps.
    const fmx::Text t = text("é€Ж😀");
    struct Case {
        int32_t encoding;
        std::string expected;
    } cases[] = {
        {fmx::Text::kEncoding_UTF8, "é€Ж😀"},
        {fmx::Text::kEncoding_ISO_8859_1, "\xE9???"},
        {fmx::Text::kEncoding_ASCII_Windows, "\xE9\x80??"},
        {fmx::Text::kEncoding_Native, "\xE9\x80??"},
        {fmx::Text::kEncoding_Cyrillic_Win, "?\x88\xC6?"},
        {fmx::Text::kEncoding_ISO_8859_15, "\xE9\xA4??"},
    };
    for (const auto& c : cases) EXPECT_EQ(bytes(t, c.encoding), c.expected) << "encoding " << c.encoding;
}

TEST_F(HostText, EveryHostEncodingConverts) {
    // Codes 1 to 36 all copy plain ASCII unchanged, and code 37 writes nothing.
    for (int32_t encoding = 1; encoding <= 36; ++encoding) {
        EXPECT_EQ(bytes(text("Abc 1"), encoding), "Abc 1") << "encoding " << encoding;
    }
    EXPECT_EQ(bytes(text("Abc"), 37), "");
}

// Single-byte encodings agree with their converter for every unit that is not a surrogate (characters
// they cannot hold and default-ignorable ones included), and for surrogates, pairs and lone halves.
TEST_F(HostText, SingleByteEncodingsAgreeWithTheirConverter) {
    // Every BMP unit from 1 up is included except the surrogate range, which the second string
    // covers.
    std::u16string every;
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit)
        if (unit < 0xD800 || unit > 0xDFFF) every.push_back(static_cast<char16_t>(unit));
    // This string holds a surrogate pair, a lone high and a lone low half, a zero-width space and
    // a Latin letter.
    const std::u16string surrogates = u"a\U0001F600b\xD800" u"c\xDC00" u"\u200B\u00E9";
    const struct {
        int32_t encoding;
        const char* converter;
    } sets[] = {{fmx::Text::kEncoding_ASCII_Windows, "windows-1252"}, {fmx::Text::kEncoding_ISO_8859_1, "ISO-8859-1"},
                {fmx::Text::kEncoding_Cyrillic_Win, "windows-1251"}, {fmx::Text::kEncoding_ISO_8859_15, "ISO-8859-15"},
                {2, "ibm-437"}, {30, "x-mac-greek"}, {34, "windows-1255"}};
    for (const auto& set : sets) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(set.converter, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << set.converter;
        // ICU's substitute is set to '?' to match the host's replacement character.
        ucnv_setSubstChars(converter, "?", 1, &status);
        for (const std::u16string& units : {every, surrogates}) {
            // Four bytes per unit is room enough for any of these encodings, and the buffer is
            // trimmed to the length the converter reports.
            std::string expected(units.size() * 4, '\0');
            status = U_ZERO_ERROR;
            expected.resize(static_cast<size_t>(ucnv_fromUChars(converter, expected.data(), static_cast<int32_t>(expected.size()),
                                                                units.data(), static_cast<int32_t>(units.size()), &status)));
            fmx::Text t;
            t.AssignUnicodeWithLength(units.data(), static_cast<uint32_t>(units.size()));
            std::string got(units.size() * 4, '\0');
            fmx::ErrorRecord err;
            // FM_Text_GetBytesEx answers the number of bytes written, which trims the buffer for
            // comparison.
            got.resize(FM_Text_GetBytesEx(&t, got.data(), static_cast<uint32_t>(got.size()), 0, fmx::Text::kSize_End,
                                          set.encoding, err));
            EXPECT_EQ(got, expected) << set.converter << " " << units.size();
        }
        ucnv_close(converter);
    }
}

TEST_F(HostText, ByteFormsWriteWholeCharactersAndTerminateOnlyWithRoom) {
    const fmx::Text t = text("aéé");
    std::vector<char> buffer(4, 'X');
    // "aéé" needs 5 UTF-8 bytes. In 4 bytes only 'a' and one whole 'é' fit, the second 'é' is
    // dropped rather than split, and the fourth byte takes the NUL.
    t.GetBytes(buffer.data(), 4, 0, fmx::Text::kSize_End, fmx::Text::kEncoding_UTF8);
    EXPECT_EQ(std::string(buffer.data(), 4), std::string("a\xC3\xA9\0", 4));
    fmx::ErrorRecord err;
    std::vector<char> exact(3, 'X');
    // With exactly 3 bytes of room the count is 3 and no terminator is written.
    EXPECT_EQ(FM_Text_GetBytesEx(&t, exact.data(), 3, 0, fmx::Text::kSize_End, fmx::Text::kEncoding_UTF8, err), 3u);
    EXPECT_EQ(std::string(exact.data(), 3), "a\xC3\xA9");
    // Position 2 with size 1 converts only the last 'é' to one byte, and there is room left for
    // the NUL.
    EXPECT_EQ(FM_Text_GetBytesEx(&t, exact.data(), 3, 2, 1, fmx::Text::kEncoding_ISO_8859_1, err), 1u);
    EXPECT_EQ(exact[0], '\xE9');
    EXPECT_EQ(exact[1], '\0');
    EXPECT_EQ(err.code, 0);
}

TEST_F(HostText, AssignWithLengthDecodesTheEncodingAndTheNativeOne) {
    fmx::Text t;
    // Native bytes decode through the model's native encoding, and after setNativeEncoding the
    // same call reads UTF-8.
    t.AssignWithLength("\xE9\x80", 2, fmx::Text::kEncoding_Native);
    EXPECT_EQ(utf8(t), "é€");
    // With no encoding given the bytes are read as UTF-8 here, and the length of 2 stops before
    // 'z'.
    t.AssignWithLength("\xC3\xA9z", 2);
    EXPECT_EQ(utf8(t), "é");
    model().setNativeEncoding("UTF-8");
    t.AssignWithLength("\xC3\xA9", 2, fmx::Text::kEncoding_Native);
    EXPECT_EQ(utf8(t), "é");
}

// Copies of a text, and of data holding it, share its units until one of them changes; decoded text
// is sized to its units, not to a bound on them.
TEST_F(HostText, CopiesShareTheUnitsUntilOneChanges) {
    fmx::Text original;
    // The text mixes 1-, 2- and 4-byte UTF-8 sequences, and its unit buffer must be exactly as
    // large as its units.
    const std::string bytes = "caf\xC3\xA9 \xF0\x9F\x98\x80 and more text";
    original.AssignWithLength(bytes.data(), static_cast<uint32_t>(bytes.size()), fmx::Text::kEncoding_UTF8);
    EXPECT_EQ(utf8(original), bytes);
    EXPECT_EQ(host::units(std::as_const(original)).capacity(), host::units(std::as_const(original)).size());
    fmx::Data data;
    data.SetAsText(original, fmx::Locale());
    const fmx::Data copied(data);
    const char16_t* shared = host::units(std::as_const(original)).data();
    // The copied data points at the original's units, so copying shares them and does not
    // duplicate them.
    EXPECT_EQ(host::units(copied.GetAsText()).data(), shared);
    fmx::Text changed(original);
    // Changing one copy gives it its own units, while the original pointer and the other copy stay
    // as they were.
    changed.AppendText(text("!"));
    EXPECT_EQ(utf8(changed), bytes + "!");
    EXPECT_EQ(utf8(copied.GetAsText()), bytes);
    EXPECT_EQ(host::units(std::as_const(original)).data(), shared);
    // Reassigning the original does not touch the units still held by the copy.
    original.AssignWithLength("x\xE9", 2, fmx::Text::kEncoding_ISO_8859_1);
    EXPECT_EQ(utf8(original), "x\xC3\xA9");
    EXPECT_EQ(utf8(copied.GetAsText()), bytes);
    // Ill-formed UTF-8 is left to the converter, as before.
    original.AssignWithLength("a\xFF" "b", 3, fmx::Text::kEncoding_UTF8);
    // The invalid byte 0xFF becomes U+FFFD, with the letters on both sides kept.
    EXPECT_EQ(host::units(std::as_const(original)), u"a\uFFFDb");
}

}  // namespace
