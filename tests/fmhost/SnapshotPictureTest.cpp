// The pictures @snapshot draws, read back pixel by pixel.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "SnapshotPicture.h"
#include "forms/DialogSnapshot.h"
#include "forms/ScriptedUser.h"

// fontconfig (under cairo) keeps its configuration for the life of the process.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// A fixed dialog's client area starts 3 pixels in and 26 down.
constexpr int kSide = 3;
constexpr int kTop = 26;

class Picture {
public:
    explicit Picture(const forms::DialogSnapshot& dialog) {
        forms::resetScriptedUser();
        forms::recordShownDialog(dialog);
        const std::string path = ::testing::TempDir() + "snapshot-" + std::to_string(getpid()) + ".png";
        const fmhost::SnapshotResult result = fmhost::writeSnapshotPicture(path);
        EXPECT_TRUE(result.written) << result.error;
        surface_.reset(cairo_image_surface_create_from_png(path.c_str()));
        std::remove(path.c_str());
        forms::resetScriptedUser();
    }
    // The grey level (0 black to 255 white) of a pixel, by its red channel.
    int grey(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const auto* pixel =
            reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface_.get())) + x;
        return static_cast<int>((*pixel >> 16) & 0xFF);
    }
    // Whether any pixel in the rectangle is darker than a light grey: something was drawn there.
    bool inked(int x, int y, int w, int h) const {
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                if (grey(column, row) < 200) return true;
        return false;
    }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_{nullptr, cairo_surface_destroy};
};

forms::ControlSnapshot control(const wchar_t* kind, int tag, forms::Rectangle bounds, std::wstring text = {}) {
    forms::ControlSnapshot shot;
    shot.kind = kind;
    shot.tag = tag;
    shot.bounds = bounds;
    shot.text = std::move(text);
    return shot;
}

forms::DialogSnapshot dialogOf(std::wstring title, std::vector<forms::ControlSnapshot> controls) {
    forms::DialogSnapshot dialog;
    dialog.title = std::move(title);
    dialog.clientSize = {240, 120};
    dialog.controls = std::move(controls);
    return dialog;
}

TEST(SnapshotPictureTest, RadioButtonsAreRoundAndCheckBoxesSquare) {
    // Both 13-pixel boxes sit at x 10, y 10 + (19 - 13) / 2 within the client area.
    const Picture picture(dialogOf(L"Choose", {control(L"RadioButton", 2, {10, 10, 100, 19}, L"One"),
                                               control(L"CheckBox", 3, {10, 40, 100, 19}, L"Two")}));
    const int x = kSide + 10, radioTop = kTop + 13, checkTop = kTop + 43;
    EXPECT_GT(picture.grey(x, radioTop), 200) << "a radio button's corner stays the dialog's face";
    EXPECT_GT(picture.grey(x + 12, radioTop + 12), 200);
    EXPECT_LT(picture.grey(x + 6, radioTop), 200) << "its ring crosses the top middle";
    EXPECT_LT(picture.grey(x, checkTop), 200) << "a check box has its corner";
}

TEST(SnapshotPictureTest, LongTitleStopsBeforeTheCloseBox) {
    const Picture picture(dialogOf(std::wstring(80, L'W'), {}));
    const int closeBox = picture.width() - kSide - 18;
    EXPECT_TRUE(picture.inked(kSide + 6, 4, 40, kTop - 8)) << "the title is drawn";
    EXPECT_FALSE(picture.inked(closeBox - 5, 1, 5, kTop - 2)) << "nothing of it next to the close box";
}

TEST(SnapshotPictureTest, MultiLineTextKeepsItsIndentation) {
    forms::ControlSnapshot box = control(L"TextBox", 2, {0, 0, 240, 120}, L"{\r\n      \"a\": 1\r\n}");
    box.multiLine = true;
    const Picture picture(dialogOf(L"Menu JSON...", {box}));
    // Text starts 3 pixels inside the box; lines are 14 pixels high, characters 6 wide.
    const int left = kSide + 3, second = kTop + 3 + 14;
    EXPECT_TRUE(picture.inked(left, kTop + 3, 6, 14)) << "the brace is drawn";
    EXPECT_FALSE(picture.inked(left, second + 1, 6 * 6 - 1, 12)) << "six spaces before the key";
    EXPECT_TRUE(picture.inked(left + 6 * 6, second, 3 * 6, 14)) << "the key after them";
}

}  // namespace
