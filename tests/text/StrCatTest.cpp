/*
 * Checks StrCatSeed chains that build wide and narrow strings from mixed pieces, and that twenty
 * pieces join with a single allocation counted by AllocationCounter.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "text/StrCat.h"
#include "text/StringFunctions.h"

namespace {

TEST(StrCat, SeedWithEmptyTextIsEmpty) {
    const ucstring empty;
    const ucstring wide = StrCatSeed() + empty;
    EXPECT_EQ(wide, L"");
    const std::string narrow = StrCatSeed() + std::string();
    EXPECT_EQ(narrow, "");
}

TEST(StrCat, PiecesComeOutInOrder) {
    const ucstring a = L"a", bc = L"bc";
    const ucstring wide = StrCatSeed() + a + L'x' + bc;
    EXPECT_EQ(wide, L"axbc");
    const std::string narrow = StrCatSeed() + std::string("a") + 'x' + "bc" + std::string_view("d");
    EXPECT_EQ(narrow, "axbcd");
    const ucstring emoji = StrCatSeed() + L'\U0001F600' + ucstring(L"\U0001F601");
    EXPECT_EQ(emoji, L"\U0001F600\U0001F601");
}

TEST(StrCat, ChainConvertsWhereAStringIsExpected) {
    auto length = [](const ucstring& text) { return text.size(); };
    const ucstring path = L"/tmp";
    // 4 for "/tmp", 1 for the slash and 4 for "file" give 9.
    EXPECT_EQ(length(StrCatSeed() + path + L'/' + ucstring(L"file")), 9u);
    EXPECT_EQ((StrCatSeed() + path + L"/x").str(), L"/tmp/x");
}

TEST(StrCat, PiecesHoldingNulAreCopied) {
    // The explicit length keeps the embedded NUL, at which the plain literal constructor would
    // stop.
    const std::string withNul("a\0b", 3);
    const std::string joined = StrCatSeed() + withNul + '\0' + "c";
    EXPECT_EQ(joined, std::string("a\0b\0c", 5));
}

TEST(StrCat, TwentyPiecesMatchAppendsWithOneAllocation) {
    std::vector<ucstring> pieces;
    ucstring appended;
    for (int i = 0; i < 20; ++i) {
        // Piece i repeats the letter 'a'+i i%5 times before "-piece-" and the number, for example
        // "hh-piece-7" for i = 7.
        pieces.push_back(ucstring(i % 5, L'a' + i) + L"-piece-" + ucstringFromString(stringFromInteger(i)));
        appended += pieces.back();
    }
    const auto& p = pieces;
    std::size_t allocations = 0;
    ucstring joined;
    {
        // Only the chain below runs while the counter is alive, so building the pieces is not
        // counted.
        AllocationCounter counter;
        joined = StrCatSeed() + p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7] + p[8] + p[9] + p[10] +
                 p[11] + p[12] + p[13] + p[14] + p[15] + p[16] + p[17] + p[18] + p[19];
        allocations = counter.count();
    }
    EXPECT_EQ(joined, appended);
    EXPECT_EQ(allocations, 1u);
}

}  // namespace
