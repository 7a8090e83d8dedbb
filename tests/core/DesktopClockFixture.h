// Freezes the desktop clock at a known local time for tests whose results take parts of "now".
#pragma once

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "win/DesktopClock.h"

class FrozenClockTest : public ::testing::Test {
protected:
    // 2030-06-15 10:20:30 local time.
    static constexpr int kYear = 2030, kMonth = 6, kDay = 15, kHour = 10, kMinute = 20, kSecond = 30;

    void SetUp() override {
        using namespace boost::posix_time;
        using boost::gregorian::date;
        const ptime now(date(kYear, kMonth, kDay), hours(kHour) + minutes(kMinute) + seconds(kSecond));
        win::setDesktopClock((now - ptime(date(1970, 1, 1))).total_microseconds());
    }
    void TearDown() override { win::resetDesktopClock(); }
};
