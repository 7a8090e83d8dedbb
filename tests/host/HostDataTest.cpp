/*
 * Tests the host's value types: fmx::Data with its native types, conversions and locale;
 * fmx::FixPt numbers with precision; fmx::DateTime normalization; fmx::DataVect and RowVect; and
 * fmx::QuadChar. Every test runs on a FreshHost. textData, numberData, text and utf8 come from the
 * shared test-support header. The tests compare text output, number output and the native type,
 * before and after ConvertData.
 */
#include "HostTestSupport.h"
#include "fmx/FMXInterface.h"

using namespace hosttest;
using fmx::Data;

namespace {

class HostData : public FreshHost {};

fmx::DateTime date(int16_t m, int16_t d, int16_t y) {
    fmx::DateTime v;
    v.SetNormalizedDate(m, d, y);
    return v;
}

// A new Data has an invalid type and is empty. Each setter switches the native type, even when it
// is given a value of another kind.
TEST_F(HostData, SettersGiveTheNativeTypesOneToSeven) {
    Data d;
    EXPECT_EQ(d.GetNativeType(), Data::kDTInvalid);
    EXPECT_TRUE(d.IsEmpty());
    d.SetAsText(text("x"), fmx::Locale());
    EXPECT_EQ(d.GetNativeType(), Data::kDTText);
    d.SetAsNumber(fmx::FixPt(3));
    EXPECT_EQ(d.GetNativeType(), Data::kDTNumber);
    d.SetAsDate(date(1, 15, 2024));
    EXPECT_EQ(d.GetNativeType(), Data::kDTDate);
    d.SetAsTime(date(1, 15, 2024));
    EXPECT_EQ(d.GetNativeType(), Data::kDTTime);
    d.SetAsTimeStamp(date(1, 15, 2024));
    EXPECT_EQ(d.GetNativeType(), Data::kDTTimeStamp);
    d.SetBinaryData(fmx::BinaryData());
    EXPECT_EQ(d.GetNativeType(), Data::kDTBinary);
    // A number can be stored with the Boolean type. A 1 then reads back as true.
    d.SetAsNumber(fmx::FixPt(1), Data::kDTBoolean);
    EXPECT_EQ(d.GetNativeType(), Data::kDTBoolean);
    EXPECT_TRUE(d.GetAsBoolean());
    // Clear keeps the type it is given but empties the value.
    d.Clear(Data::kDTNumber);
    EXPECT_EQ(d.GetNativeType(), Data::kDTNumber);
    EXPECT_TRUE(d.IsEmpty());
}

TEST_F(HostData, NumbersKeepSixtyFourBitIntegersWholeAndShowSixteenDigits) {
    fmx::FixPt big;
    big.AssignInt64(4294967297LL);
    EXPECT_EQ(big.AsLong64(), 4294967297LL);
    // AsLong clamps a value too large for 32 bits to INT32_MAX rather than wrapping it.
    EXPECT_EQ(big.AsLong(), INT32_MAX);
    EXPECT_EQ(big.GetPrecision(), 16);
    Data d;
    d.SetAsNumber(big);
    EXPECT_EQ(utf8(d.GetAsText()), "4294967297");
    fmx::FixPt max;
    max.AssignInt64(INT64_MAX);
    d.SetAsNumber(max);
    EXPECT_EQ(utf8(d.GetAsText()), "9223372036854775807");

    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {-2.25, "-2.25"}, {1.0 / 3, "0.3333333333333333"}, {0.1 + 0.2, "0.3"},
                 {5.0, "5"}, {-0.0, "0"}, {1e20, "100000000000000000000"}};
    for (const auto& c : cases) {
        fmx::FixPt n;
        n.AssignDouble(c.value);
        d.SetAsNumber(n);
        EXPECT_EQ(utf8(d.GetAsText()), c.text) << c.value;
    }
    fmx::FixPt shortPrecision;
    shortPrecision.AssignDouble(2.0 / 3);
    // With precision 2, two thirds round to 0.67.
    shortPrecision.SetPrecision(2);
    d.SetAsNumber(shortPrecision);
    EXPECT_EQ(utf8(d.GetAsText()), "0.67");
}

TEST_F(HostData, TextBecomesANumberAsTheHostReadsIt) {
    struct Case {
        const char* text;
        double number;
        bool integer;
    } cases[] = {{"42", 42, true}, {" -3.5 ", -3.5, false}, {"1e3", 1000, true}, {"abc12.5x", 12.5, false},
                 {"-x7", -7, true}, {".25", 0.25, false}, {"9223372036854775807", 9223372036854775807.0, true}};
    for (const auto& c : cases) {
        const Data d = textData(c.text);
        EXPECT_DOUBLE_EQ(d.GetAsNumber().AsFloat(), c.number) << c.text;
        EXPECT_EQ(d.GetAsNumber().IsInteger(), c.integer) << c.text;
    }
    EXPECT_EQ(textData("9223372036854775807").GetAsNumber().AsLong64(), INT64_MAX);
    Data none = textData("no digits");
    // Text with no digits converts without error into an empty number.
    EXPECT_EQ(none.ConvertData(Data::kDTNumber), 0);
    EXPECT_EQ(none.GetNativeType(), Data::kDTNumber);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(HostData, FloatTextConvertsToANumber) {
    Data d;
    // Text "0" set with the Number type becomes a number that is not empty.
    d.SetAsText(text("0"), fmx::Locale(), Data::kDTNumber);
    EXPECT_EQ(d.GetNativeType(), Data::kDTNumber);
    EXPECT_FALSE(d.IsEmpty());
    d.SetAsText(text("2.5"), fmx::Locale());
    ASSERT_EQ(d.ConvertData(Data::kDTNumber), 0);
    EXPECT_DOUBLE_EQ(d.GetAsNumber().AsFloat(), 2.5);
}

TEST_F(HostData, DatesTimesAndTimestampsConvertThroughTheirNumbersAndTexts) {
    Data d;
    d.SetAsDate(date(1, 15, 2024));
    EXPECT_EQ(utf8(d.GetAsText()), "1/15/2024");
    // A date reads as a whole day count, and this date gives 738900.
    EXPECT_EQ(d.GetAsNumber().AsLong64(), 738900);
    EXPECT_FALSE(d.GetAsDate().HasTime());

    fmx::DateTime time;
    time.SetNormalizedTime(12, 0, 0, 250000);
    d.SetAsTime(time);
    EXPECT_EQ(utf8(d.GetAsText()), "12:00:00.25");
    // A time reads as seconds: 12 hours is 43200, plus 0.25 from the 250000 microseconds.
    EXPECT_DOUBLE_EQ(d.GetAsNumber().AsFloat(), 43200.25);
    EXPECT_EQ(d.GetAsTime().GetMicrosecond(), 250000);

    fmx::DateTime stamp = date(2, 29, 2024);
    stamp.SetNormalizedTime(14, 5, 9);
    d.SetAsTimeStamp(stamp);
    EXPECT_EQ(utf8(d.GetAsText()), "2/29/2024 14:05:09");
    // The copy goes from timestamp to text and back without losing the day or the seconds.
    // Converting it to a date then drops the time from its text.
    Data copy = d;
    ASSERT_EQ(copy.ConvertData(Data::kDTText), 0);
    ASSERT_EQ(copy.ConvertData(Data::kDTTimeStamp), 0);
    EXPECT_EQ(copy.GetAsTimeStamp().GetDay(), 29);
    EXPECT_EQ(copy.GetAsTimeStamp().GetSec(), 9);
    ASSERT_EQ(copy.ConvertData(Data::kDTDate), 0);
    EXPECT_EQ(utf8(copy.GetAsText()), "2/29/2024");

    Data words = textData("not a date");
    // A failed conversion leaves the value as text.
    EXPECT_NE(words.ConvertData(Data::kDTDate), 0);
    EXPECT_EQ(words.GetNativeType(), Data::kDTText);
}

TEST_F(HostData, NormalizedDatesAndTimesCarryOver) {
    // Month 13 carries into the next year's month 1, and day 32 of that month carries into day 1
    // of month 2.
    const fmx::DateTime d = date(13, 32, 2023);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetMonth(), 2);
    EXPECT_EQ(d.GetDay(), 1);
    fmx::DateTime t;
    // 1500000 microseconds give 1 second and 500000 left over. That makes 62 seconds, which is 1
    // minute and 2; then 62 minutes, which is 1 hour and 2. Hours do not wrap at 24, so the result
    // is 26.
    t.SetNormalizedTime(25, 61, 61, 1500000);
    EXPECT_EQ(t.GetHour(), 26);
    EXPECT_EQ(t.GetMinute(), 2);
    EXPECT_EQ(t.GetSec(), 2);
    EXPECT_EQ(t.GetMicrosecond(), 500000);
    EXPECT_FALSE(t.HasDate());
}

TEST_F(HostData, LocaleTravelsWithTextAndCopiesAreDeep) {
    Data d;
    d.SetAsText(text("a"), fmx::Locale(fmx::Locale::kType_UnicodeRaw));
    Data copy(d);
    // Changing the original after the copy must not reach the copy, whose locale type also stays
    // UnicodeRaw.
    d.SetAsText(text("b"), fmx::Locale());
    EXPECT_EQ(utf8(copy.GetAsText()), "a");
    EXPECT_EQ(copy.GetLocale().GetType(), fmx::Locale::kType_UnicodeRaw);
}

TEST_F(HostData, VectorsKeepOrderAndAnswerEmptyPastTheEnd) {
    fmx::DataVect v;
    v.PushBack(textData("one"));
    v.PushBack(numberData(2));
    // The reference is taken before the third PushBack and read after it, so stored elements must
    // not move when the vector grows.
    const fmx::Data& first = v.At(0);
    v.PushBack(textData("three"));
    EXPECT_EQ(utf8(first.GetAsText()), "one");
    EXPECT_EQ(v.Size(), 3u);
    // Reading past the end answers an empty value instead of failing.
    EXPECT_TRUE(v.At(7).IsEmpty());
    fmx::RowVect rows;
    rows.PushBack(v);
    // Clearing v leaves the row's copy with all three values.
    v.Clear();
    EXPECT_EQ(rows.At(0).Size(), 3u);
    EXPECT_TRUE(rows.At(3).IsEmpty());
}

TEST_F(HostData, QuadCharsReadAsBigEndianWords) {
    const fmx::QuadChar q("Qorv");
    // The first character becomes the high byte: 'Q', 0x51, leads the word.
    EXPECT_EQ(q.AsUInt32(), 0x516F7276u);
    fmx::QuadChar r;
    r.SetMacType(0x464E414Du);
    EXPECT_EQ(r, fmx::QuadChar("FNAM"));
}

}  // namespace
