/*
 * Checks QorDateTime against a desktop clock that the fixture freezes, so "today" is fixed.
 * Encoding from components replaces each invalid component with today's one and clamps a day the
 * month lacks to its last day. Values are taken apart and formatted as MM/DD/YYYY text, and
 * seconds since 1970 form a wrapping 32-bit count. Leap years, special ptime values and copies are
 * covered too. The last tests drive the desktop clock itself: freezing, stepping, a custom tick
 * source, reset, and how local time follows the zone set with setTimeZone in POSIX TZ form.
 */
#include "LocalClockFixture.h"

#include <cstdlib>
#include <ctime>

namespace {

class DateTimeTest : public LocalClockFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs before the clock is frozen.
        LocalClockFixture::SetUp();
        // Today, for every replaced component: 2024-01-31 12:34:56.789012.
        freezeClockAt(localTime(2024, 1, 31, 12, 34, 56, 789012));
    }

    // Builds components with the time parts zero by default. Each part is cast to 16 bits, so
    // 10000 still fits and reaches the encoder's range check.
    static QorDateTimeComponents components(unsigned y, unsigned mo, unsigned d, unsigned h = 0,
                                            unsigned mi = 0, unsigned s = 0, unsigned ms = 0)
    {
        QorDateTimeComponents c;
        c.year = static_cast<std::uint16_t>(y);
        c.month = static_cast<std::uint16_t>(mo);
        c.day = static_cast<std::uint16_t>(d);
        c.hour = static_cast<std::uint16_t>(h);
        c.minute = static_cast<std::uint16_t>(mi);
        c.second = static_cast<std::uint16_t>(s);
        c.millisecond = static_cast<std::uint16_t>(ms);
        return c;
    }

    static std::string encoded(const QorDateTimeComponents& c)
    {
        // The value starts on a 1999 date. The encoded results show that every part comes from the
        // components or from today, never from that start.
        QorDateTime value;
        value.setDateTime(localTime(1999, 9, 9, 9, 9, 9));
        value.encodeDateTime(c);
        return value.dateTimeString(true);
    }
};

TEST_F(DateTimeTest, NewValueAndSetToCurrentReadTheDesktopClock)
{
    // A new value reads the frozen now, microseconds included. setToCurrent reads the clock again
    // after it moves.
    EXPECT_EQ(QorDateTime().dateTime(), localTime(2024, 1, 31, 12, 34, 56, 789012));

    QorDateTime value;
    freezeClockAt(localTime(2030, 6, 1, 8, 0, 0, 5));
    value.setToCurrent();
    EXPECT_EQ(value.dateTime(), localTime(2030, 6, 1, 8, 0, 0, 5));
}

TEST_F(DateTimeTest, EncodingKeepsValidComponentsAndReplacesOthersByToday)
{
    struct Case {
        QorDateTimeComponents in;
        const char* expected;
    } cases[] = {
        {components(2024, 2, 29, 10, 0, 0, 0), "02/29/2024 10:00:00.000"},
        {components(1900, 1, 1), "01/01/1900 00:00:00.000"},
        {components(9999, 12, 31, 23, 59, 59, 999), "12/31/9999 23:59:59.999"},
        {components(1899, 5, 6), "05/06/2024 00:00:00.000"},
        {components(10000, 5, 6), "05/06/2024 00:00:00.000"},
        {components(2020, 13, 6), "01/06/2020 00:00:00.000"},
        {components(2020, 0, 6), "01/06/2020 00:00:00.000"},
        {components(2020, 3, 0), "03/31/2020 00:00:00.000"},
        {components(2020, 3, 32), "03/31/2020 00:00:00.000"},
        {components(2020, 3, 6, 24, 60, 60, 1000), "03/06/2020 12:34:56.789"},
        {components(2020, 3, 6, 23, 59, 59, 999), "03/06/2020 23:59:59.999"},
        {components(0, 0, 0), "01/31/2024 00:00:00.000"},
        // Leap-year rule of the encoded year (after its own replacement).
        {components(2000, 2, 29), "02/29/2000 00:00:00.000"},
        {components(1899, 2, 29), "02/29/2024 00:00:00.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encoded(c.in), c.expected) << c.expected;
}

TEST_F(DateTimeTest, ReplacedDayMissingFromTheMonthBecomesItsLastDay)
{
    // Today is the 31st: it replaces 2023-02-29 and 2023-04-31, which neither month has.
    EXPECT_EQ(encoded(components(2023, 2, 29)), "02/28/2023 00:00:00.000");
    EXPECT_EQ(encoded(components(2023, 4, 31)), "04/30/2023 00:00:00.000");
    EXPECT_EQ(encoded(components(2024, 2, 30)), "02/29/2024 00:00:00.000");

    // With today on the 15th, the replacement fits February and is kept.
    freezeClockAt(localTime(2024, 1, 15));
    EXPECT_EQ(encoded(components(2023, 2, 29)), "02/15/2023 00:00:00.000");
}

TEST_F(DateTimeTest, DecodingTakesTheValueApart)
{
    // Milliseconds are truncated: 250999 microseconds decode as 250.
    const QorDateTime value = dateTimeAt(localTime(2017, 3, 5, 9, 4, 7, 250999));

    QorDateTimeComponents all;
    value.decodeDateTime(all);
    EXPECT_EQ(all.year, 2017);
    EXPECT_EQ(all.month, 3);
    EXPECT_EQ(all.day, 5);
    EXPECT_EQ(all.hour, 9);
    EXPECT_EQ(all.minute, 4);
    EXPECT_EQ(all.second, 7);
    EXPECT_EQ(all.millisecond, 250);

    QorDateTimeComponents date = components(1, 1, 1, 1, 1, 1, 1);
    // decodeDate fills the date and zeroes the time parts, and decodeTime does the reverse,
    // overwriting the prefilled ones.
    value.decodeDate(date);
    EXPECT_EQ(date.year, 2017);
    EXPECT_EQ(date.hour + date.minute + date.second + date.millisecond, 0);

    QorDateTimeComponents time = components(1, 1, 1, 1, 1, 1, 1);
    value.decodeTime(time);
    EXPECT_EQ(time.year + time.month + time.day, 0);
    EXPECT_EQ(time.hour, 9);
    EXPECT_EQ(time.millisecond, 250);
}

TEST_F(DateTimeTest, TextForms)
{
    const QorDateTime value = dateTimeAt(localTime(2017, 3, 5, 9, 4, 7, 250000));
    EXPECT_EQ(value.dateString(), "03/05/2017");
    EXPECT_EQ(value.timeString(false), "09:04:07");
    EXPECT_EQ(value.timeString(true), "09:04:07.250");
    EXPECT_EQ(value.dateTimeString(false), "03/05/2017 09:04:07");
    EXPECT_EQ(value.dateTimeString(true), "03/05/2017 09:04:07.250");

    // Years before 1900 still format, and 999 microseconds truncate to .000.
    const QorDateTime early = dateTimeAt(localTime(1400, 1, 1, 0, 0, 0, 999));
    EXPECT_EQ(early.dateTimeString(true), "01/01/1400 00:00:00.000");
}

TEST_F(DateTimeTest, SecondsSince1970AreLocalTruncatedAnd32Bit)
{
    // Local wall time is counted as if it were UTC, truncated to whole seconds and taken modulo
    // 2^32. For example, 2017-07-06 00:00 gives 1499299200.
    struct Case {
        boost::posix_time::ptime at;
        std::uint32_t expected;
    } cases[] = {
        {localTime(1970, 1, 1, 0, 0, 1), 1u},
        {localTime(1970, 1, 1, 0, 0, 1, 999999), 1u},
        {localTime(2017, 7, 6), 1499299200u},
        {localTime(2017, 3, 5, 9, 4, 7), 1488704647u},
        {localTime(2106, 2, 7, 6, 28, 16), 0u},              // 2 to the power 32 wraps
        {localTime(1969, 12, 31, 23, 59, 59), 4294967295u},  // before 1970 wraps too
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateTimeAt(c.at).seconds(), c.expected) << c.at;

    // Local time is read as it stands, whatever the zone.
    setTimeZone("XST-09:30");
    EXPECT_EQ(dateTimeAt(localTime(2017, 7, 6)).seconds(), 1499299200u);
}

TEST_F(DateTimeTest, LeapYears)
{
    struct Case {
        int year;
        bool leap;
    } cases[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false}, {2400, true}};
    for (const Case& c : cases)
        EXPECT_EQ(dateTimeAt(localTime(c.year, 3, 1)).isLeapYear(), c.leap) << c.year;
}

TEST_F(DateTimeTest, SpecialValuesDecodeAsZeros)
{
    // not_a_date_time and both infinities format as all zeros, give 0 seconds and are no leap
    // year.
    for (const auto& special : {boost::posix_time::ptime(boost::posix_time::not_a_date_time),
                                boost::posix_time::ptime(boost::posix_time::pos_infin),
                                boost::posix_time::ptime(boost::posix_time::neg_infin)}) {
        const QorDateTime value = dateTimeAt(special);
        EXPECT_EQ(value.dateTimeString(true), "00/00/0000 00:00:00.000");
        EXPECT_EQ(value.seconds(), 0u);
        EXPECT_FALSE(value.isLeapYear());
    }
}

TEST_F(DateTimeTest, CopiesAndSettersKeepTheRawValue)
{
    const QorDateTime source = dateTimeAt(localTime(2001, 2, 3, 4, 5, 6, 7));
    freezeClockAt(localTime(2040, 1, 1));
    // A copy taken after the clock moves keeps the source's time, not the new now.
    QorDateTime copy(source);
    EXPECT_EQ(copy.dateTime(), source.dateTime());

    QorDateTime other;
    other.setDateTime(source);
    EXPECT_EQ(other.dateTime(), localTime(2001, 2, 3, 4, 5, 6, 7));
}

// Provides the Year through Millisecond accessors for setDateTime, with a day that November lacks.
struct PlatformDate {
    int Year() const { return 2019; }
    int Month() const { return 11; }
    int Day() const { return 31; }  // November has 30: replaced by today's day, then the month's last
    int Hour() const { return 23; }
    int Minute() const { return 58; }
    int Second() const { return 57; }
    int Millisecond() const { return 456; }
};

TEST_F(DateTimeTest, PlatformDateTimeIsEncodedFromItsParts)
{
    QorDateTime value;
    // Day 31 is replaced by today's 31 and then clamped to November's 30, while the other parts
    // are kept.
    value.setDateTime(PlatformDate());
    EXPECT_EQ(value.dateTimeString(true), "11/30/2019 23:58:57.456");
}

// ---- The desktop clock -------------------------------------------------------------------------

TEST_F(DateTimeTest, DesktopClockFreezesStepsTakesASourceAndResets)
{
    // A set clock stays at its value until advanced, and advancing adds to it in the same units.
    win::setDesktopClock(1000);
    EXPECT_EQ(win::desktopNow(), 1000);
    win::advanceDesktopClock(2500);
    EXPECT_EQ(win::desktopNow(), 3500);

    std::int64_t ticks = 0;
    // The source is called on each read, so two reads give 10, then 20.
    win::setDesktopClockSource([&ticks] { return ticks += 10; });
    EXPECT_EQ(win::desktopNow(), 10);
    EXPECT_EQ(win::desktopNow(), 20);

    // Reset returns to the real local clock, which must be within five seconds of systemLocalNow,
    // counted in microseconds.
    win::resetDesktopClock();
    const std::int64_t real = win::systemLocalNow();
    EXPECT_LE(std::llabs(win::desktopNow() - real), 5 * 1000000LL);
}

TEST_F(DateTimeTest, RealClockIsLocalTimeOfTheZone)
{
    win::resetDesktopClock();
    // Current UTC time in microseconds, compared within five seconds.
    const std::int64_t utcMicros = static_cast<std::int64_t>(std::time(nullptr)) * 1000000;
    constexpr std::int64_t slack = 5 * 1000000LL;

    setTimeZone("UTC0");
    EXPECT_LE(std::llabs(microsSinceEpoch(QorDateTime::currentLocalTime()) - utcMicros), slack);

    // Five and a half hours east of UTC: local time is ahead.
    setTimeZone("XST-05:30");
    const std::int64_t east = microsSinceEpoch(QorDateTime().dateTime());
    // 19800 seconds is 5.5 × 3600.
    EXPECT_LE(std::llabs(east - (utcMicros + 19800 * 1000000LL)), slack);

    // Three hours west: behind.
    setTimeZone("YST+03");
    const std::int64_t west = microsSinceEpoch(QorDateTime().dateTime());
    // 10800 seconds is 3 × 3600.
    EXPECT_LE(std::llabs(west - (utcMicros - 10800 * 1000000LL)), slack);
}

}  // namespace
