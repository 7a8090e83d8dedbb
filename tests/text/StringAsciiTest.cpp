/*
 * Tests that copyCodeUnitsIfAscii copies wide units to bytes and bytes to wide units when every
 * unit is below 0x80, and returns false when any unit is not.
 */
#include "text/StringAscii.h"

#include <gtest/gtest.h>

#include <string>

// The copy runs in blocks of 16 with a tail: a non-ASCII unit must be seen wherever it falls.
TEST(CopyCodeUnitsIfAscii, AnswersForEveryPlaceOfANonAsciiUnit) {
    // Lengths cover empty, tail only, one exact block, a block plus tail and two blocks plus tail.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 33u, 40u}) {
        std::wstring wide(length, L'a');
        for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<wchar_t>(L'a' + i % 26);
        std::string narrow(length, '\0');
        EXPECT_TRUE(copyCodeUnitsIfAscii(wide.data(), length, narrow.data())) << length;
        EXPECT_EQ(narrow, std::string(wide.begin(), wide.end())) << length;
        for (std::size_t at = 0; at < length; ++at) {
            // Odd units include the first non-ASCII value, values beyond a byte, and -1, whose
            // bits are all set.
            for (wchar_t odd : {L'\x80', L'\x100', L'\x20AC', static_cast<wchar_t>(-1)}) {
                std::wstring mixed = wide;
                mixed[at] = odd;
                EXPECT_FALSE(copyCodeUnitsIfAscii(mixed.data(), length, narrow.data())) << length << " at " << at;
            }
        }
    }
}

TEST(CopyCodeUnitsIfAscii, WidensBytes) {
    const unsigned char plain[] = "Menu item 'Orders/Ship' added.";
    const std::size_t length = sizeof plain - 1;
    std::wstring wide(length, L'\0');
    EXPECT_TRUE(copyCodeUnitsIfAscii(plain, length, wide.data()));
    EXPECT_EQ(wide, L"Menu item 'Orders/Ship' added.");
    // Bytes at or above 0x80 in the middle of the text make the copy return false.
    const unsigned char accented[] = "caf\xC3\xA9 au lait, then more text";
    std::wstring out(sizeof accented - 1, L'\0');
    EXPECT_FALSE(copyCodeUnitsIfAscii(accented, sizeof accented - 1, out.data()));
}
