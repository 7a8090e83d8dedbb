// File-type requests rewritten into chooser entries: table look-ups, full requests and unknown ones.
#include "files/Qor_FileRefEx.h"

#include <gtest/gtest.h>

namespace {

std::vector<ucstring> generated(std::vector<ucstring> types, bool includeUnknown = true) {
    QorFileRefEx::generateFileTypeList(&types, includeUnknown);
    return types;
}

TEST(FileTypeList, RequestWordsSelectTheirEntryInAnyLetterCase) {
    const ucstring jpeg = L"JPEG Image|.jpg/.jpeg/.jpe/.pjpeg/.jfif|JPEG|JPEG";
    EXPECT_EQ(generated({L"jpg", L"JPEG", L" Jpeg Image ", L"jfif"}), (std::vector<ucstring>{jpeg, jpeg, jpeg, jpeg}));
    EXPECT_EQ(generated({L"tiff"}), std::vector<ucstring>{L"TIFF Image|.tif/.tiff|TIFF|TIFF"});
    EXPECT_EQ(generated({L"html file", L"sgi IMAGE"}),
              (std::vector<ucstring>{L"HTML File|.htm/.html|MOSS|", L"SGI Image|.sgi|.SGI|SGI"}));
    EXPECT_EQ(generated({L"all", L"ANY"}), (std::vector<ucstring>{L"All Files|.*|", L"All Files|.*|"}));
    EXPECT_EQ(generated({L"EPS"}), std::vector<ucstring>{L"EPS File|.eps/.epi/.epsi/.epsf|EPS |"});
}

TEST(FileTypeList, FullRequestsAreRebuilt) {
    const struct {
        const wchar_t* request;
        const wchar_t* entry;
    } cases[] = {
        {L"Pictures | jpg, *.png; gif |", L"Pictures|jpg/.png/gif|????|"},
        {L"My Type|.abc|ABCDEF|MT", L"My Type|.abc|ABCD|MT"},
        {L"My Type|.abc|AB|MT", L"My Type|.abc|AB  |MT"},
        {L"Docs|.txt", L"Docs|.txt|????|"},
        {L"Back|a\\b", L"Back|a/b|????|"},
        {L"Photos||", L"Photos Files|.Photos||"},
        {L"Text||", L"Text File|.txt|TEXT|"},
    };
    for (const auto& c : cases) EXPECT_EQ(generated({c.request}), std::vector<ucstring>{c.entry});
}

TEST(FileTypeList, UnknownAndEmptyRequests) {
    EXPECT_EQ(generated({L"xyz"}), std::vector<ucstring>{L"xyz Files|.xyz||"});
    EXPECT_TRUE(generated({L"xyz", L"   "}, false).empty());
    EXPECT_EQ(generated({L"  ", L"gif", L"nope"}, false), std::vector<ucstring>{L"GIF Image|.gif|GIFf|GIF"});
    QorFileRefEx::generateFileTypeList(nullptr, true);
}

}  // namespace
