/*
 * Tests PluginParameter, which turns a host value into a QorVariable according to its type. Text
 * becomes a string, a number a float and a boolean an integer. Dates, times and timestamps keep
 * their own types, and a container becomes its text form. An empty or invalid value becomes a
 * nameless none. Text is read through a reusable buffer whose size grows in steps and whose
 * storage is kept across calls. Date tests run under a frozen clock, whose year and hour replace
 * parts that are missing or out of range.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DesktopClockFixture.h"
#include "HostFixture.h"
#include "HostValues.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_Parameter.h"
#include "values/QorVariable.h"

namespace {

// Decodes the variable's timestamp into separate parts, so each field can be checked on its own.
QorDateTimeComponents componentsOf(const QorVariable& variable) {
    QorDateTimeComponents components;
    variable.timestampValue().decodeDateTime(components);
    return components;
}

class PluginParameterTest : public FrozenClockTest {
protected:
    // Starts from a named string variable, so every test also shows that extraction replaces both
    // the value and the name.
    QorVariable extracted(const fmx::Data& data) {
        QorVariable result;
        result.setName(L"left over");
        result.setStringValue(L"old");
        converter.extract(data, &result);
        return result;
    }

    PluginParameter converter;
};

TEST_F(PluginParameterTest, EmptyOrInvalidValueBecomesANamelessNone) {
    // A default-constructed value and an empty text both end as no value.
    for (const fmx::Data& data : {fmx::Data(), testhost::textData(L"")}) {
        const QorVariable result = extracted(data);
        EXPECT_EQ(result.type(), QorVariableTypeNone);
        EXPECT_EQ(result.name(), L"");
    }
}

TEST_F(PluginParameterTest, NullOutputIsIgnored) {
    converter.extract(testhost::textData(L"x"), nullptr);
    // Passing means only that a null output is returned from without a crash.
    SUCCEED();
}

TEST_F(PluginParameterTest, TextKeepsCharactersAboveTheBasicPlane) {
    const QorVariable result = extracted(testhost::textData(L"h\u00e9llo \U0001F600"));
    EXPECT_EQ(result.type(), QorVariableTypeString);
    EXPECT_EQ(result.stringValue(), L"h\u00e9llo \U0001F600");
}

TEST_F(PluginParameterTest, NumberBecomesFloatAndBooleanBecomesInteger) {
    const QorVariable number = extracted(testhost::numberData(5));
    EXPECT_EQ(number.type(), QorVariableTypeFloat);
    EXPECT_DOUBLE_EQ(number.floatValue(), 5.0);

    const QorVariable fraction = extracted(testhost::numberData(-2.5));
    EXPECT_DOUBLE_EQ(fraction.floatValue(), -2.5);

    // With the boolean type given explicitly, the number comes back as integer 1 instead of a
    // float.
    const QorVariable yes = extracted(testhost::numberData(1, fmx::Data::kDTBoolean));
    EXPECT_EQ(yes.type(), QorVariableTypeInteger);
    EXPECT_EQ(yes.integerValue(), 1);
}

TEST_F(PluginParameterTest, DateTimeAndTimestampKeepTheirParts) {
    fmx::Data date;
    date.SetAsDate(testhost::dateTime(2024, 2, 29, 0, 0, 0, 0));
    const QorVariable dateResult = extracted(date);
    EXPECT_EQ(dateResult.type(), QorVariableTypeDate);
    QorDateTimeComponents parts = componentsOf(dateResult);
    EXPECT_EQ(parts.year, 2024);
    EXPECT_EQ(parts.month, 2);
    EXPECT_EQ(parts.day, 29);
    EXPECT_EQ(parts.hour, 0);

    fmx::Data time;
    // 250000 microseconds come back as 250 milliseconds.
    time.SetAsTime(testhost::dateTime(2001, 1, 1, 14, 5, 9, 250000));
    const QorVariable timeResult = extracted(time);
    EXPECT_EQ(timeResult.type(), QorVariableTypeTime);
    parts = componentsOf(timeResult);
    EXPECT_EQ(parts.year, kYear);  // a time lies on 1 January of the current year
    EXPECT_EQ(parts.month, 1);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 14);
    EXPECT_EQ(parts.minute, 5);
    EXPECT_EQ(parts.second, 9);
    EXPECT_EQ(parts.millisecond, 250);

    fmx::Data stamp;
    // 999999 microseconds give 999 milliseconds, so the fraction is truncated, not rounded.
    stamp.SetAsTimeStamp(testhost::dateTime(2017, 3, 5, 9, 4, 7, 999999));
    const QorVariable stampResult = extracted(stamp);
    EXPECT_EQ(stampResult.type(), QorVariableTypeTimestamp);
    parts = componentsOf(stampResult);
    EXPECT_EQ(parts.year, 2017);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 9);
    EXPECT_EQ(parts.minute, 4);
    EXPECT_EQ(parts.second, 7);
    EXPECT_EQ(parts.millisecond, 999);
}

TEST_F(PluginParameterTest, OutOfRangePartsTakeTheCurrentOnes) {
    fmx::DateTime lateTime;
    // Hour 25 is out of range, so the result takes the frozen clock's hour instead.
    lateTime.SetNormalizedTime(25, 0, 0, 0);
    fmx::Data late;
    late.SetAsTime(lateTime);
    EXPECT_EQ(componentsOf(extracted(late)).hour, kHour);

    fmx::Data oldDate;
    // Year 1850 is replaced by the current year, while the month and day are kept.
    oldDate.SetAsDate(testhost::dateTime(1850, 7, 4, 0, 0, 0, 0));
    const QorDateTimeComponents parts = componentsOf(extracted(oldDate));
    EXPECT_EQ(parts.year, kYear);
    EXPECT_EQ(parts.month, 7);
    EXPECT_EQ(parts.day, 4);
}

TEST_F(PluginParameterTest, BufferGrowsInStepsAndOnlyWhenALengthReachesIt) {
    // The buffer is allocated lazily: its size is zero before the first read and 256 after reading
    // even an empty text.
    EXPECT_EQ(converter.bufferSize(), 0u);
    EXPECT_EQ(converter.extractText(testhost::text(L"")), L"");
    EXPECT_EQ(converter.bufferSize(), 256u);

    const std::wstring exact(256, L'x');
    // A 256-unit text reaches the size of 256, so the buffer grows to 512. Growth happens when the
    // length reaches the size, not only when it exceeds it.
    EXPECT_EQ(converter.extractText(testhost::text(exact)), exact);
    EXPECT_EQ(converter.bufferSize(), 512u);

    // A shorter text reuses the same storage, so both the pointer and the size stay unchanged.
    const char16_t* kept = converter.buffer();
    EXPECT_EQ(converter.extractText(testhost::text(L"short")), L"short");
    EXPECT_EQ(converter.buffer(), kept);
    EXPECT_EQ(converter.bufferSize(), 512u);

    const std::wstring longer(1000, L'y');
    EXPECT_EQ(converter.extractText(testhost::text(longer)), longer);
    // 1000 units need more than 512, and the size becomes 1024.
    EXPECT_EQ(converter.bufferSize(), 1024u);
}

TEST_F(PluginParameterTest, TextWithAZeroUnitIsTakenWhole) {
    // Zero units are kept, so the text's length, not a terminator, decides where it ends.
    EXPECT_EQ(converter.extractText(testhost::unitsText(std::u16string(u"ab\0cd", 5))), std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(converter.extractText(testhost::unitsText(std::u16string(u"\0", 1))), std::wstring(1, L'\0'));
}

class PluginParameterContainerTest : public HostFixture {};

// A started host is needed because the container is built through the host's streaming constructor
// and add calls.
TEST_F(PluginParameterContainerTest, ContainerBecomesItsTextForm) {
    startHost(57);
    fmx::ErrorRecord err;
    uint32_t context = 0;
    // The name given to the constructor is what extraction answers, not the appended bytes.
    std::unique_ptr<fmx::BinaryData> binary(FM_BinaryData_Constructor4(testhost::text(L"photo \u00e9.png"), &context, err));
    ASSERT_NE(binary, nullptr);
    ASSERT_EQ(FM_BinaryData_AddAppend(binary.get(), context, 4, "\x89PNG", err), 0);
    ASSERT_EQ(FM_BinaryData_AddFinish(binary.get(), context, err), 0);
    fmx::Data container;
    container.SetBinaryData(*binary);

    PluginParameter converter;
    QorVariable result;
    converter.extract(container, &result);
    EXPECT_EQ(result.type(), QorVariableTypeString);
    EXPECT_EQ(result.stringValue(), L"photo \u00e9.png");
}

}  // namespace
