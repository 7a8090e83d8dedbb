// A test fixture that runs under a chosen TZ and can freeze the desktop clock at a local time.
#pragma once

#include "values/QorDateTime.h"
#include "win/DesktopClock.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>  // prints values in failure messages

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class LocalClockFixture : public ::testing::Test {
protected:
    // TZ is saved only when set, so TearDown can tell an unset variable from an empty one; every
    // test then starts in UTC with the desktop clock reset.
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            _savedTZ = tz;
        setTimeZone("UTC0");
        win::resetDesktopClock();
    }

    void TearDown() override
    {
        win::resetDesktopClock();
        if (_savedTZ)
            setenv("TZ", _savedTZ->c_str(), 1);
        else
            unsetenv("TZ");
        // tzset makes the C library reread TZ, whether it was restored or removed.
        tzset();
    }

    // setenv alone does not change local time conversions until tzset rereads TZ.
    static void setTimeZone(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

    static boost::posix_time::ptime localTime(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0, std::int64_t microsecond = 0)
    {
        return boost::posix_time::ptime(boost::gregorian::date(year, month, day),
                                        boost::posix_time::hours(hour) + boost::posix_time::minutes(minute)
                                            + boost::posix_time::seconds(second)
                                            + boost::posix_time::microseconds(microsecond));
    }

    static std::int64_t microsSinceEpoch(const boost::posix_time::ptime& value)
    {
        // Subtracts the naive epoch ptime with no zone applied, so a value one day past it gives
        // 86400000000.
        return (value - localTime(1970, 1, 1)).total_microseconds();
    }

    static void freezeClockAt(const boost::posix_time::ptime& value)
    {
        win::setDesktopClock(microsSinceEpoch(value));
    }

    static QorDateTime dateTimeAt(const boost::posix_time::ptime& value)
    {
        QorDateTime result;
        result.setDateTime(value);
        return result;
    }

private:
    // Empty when TZ was unset at SetUp, in which case TearDown removes it again.
    std::optional<std::string> _savedTZ;
};
