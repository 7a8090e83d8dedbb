// How texts are measured for layout. One measurer serves the whole desktop; the default has fixed
// metrics so that layouts can be checked to the pixel:
//   character width = round(points × 2 / 3) pixels, one more for a bold font, for every character;
//   line height     = round(points × 4 / 3) + 3 pixels.
// A 9-point font gives 6-pixel characters (7 bold) and 15-pixel lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Drawing.h"
#include "forms/FormsTypes.h"

namespace forms {

class MVDESKTOP_API TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Size MeasureText(const std::wstring& text, const Font& font) const = 0;
    // A text of one or more lines (CR, LF or CR LF) set in a box: lines wider than boxWidth (when it
    // is above 0) wrap at spaces, or inside a word wider than the box; lines that do not fit in
    // boxHeight (when it is above 0) are left out, but the first line always counts. The width is
    // the widest line, the height the sum of the lines' heights; an empty text is 0 by 0.
    virtual Size MeasureTextInBox(const std::wstring& text, const Font& font, int boxWidth, int boxHeight) const;
    // The lines a text shows in a box boxWidth wide (0 or less: no wrapping), in order. Spaces that
    // start a line are kept; spaces at a break are dropped. Takes time linear in the text's length
    // for a measurer whose widths grow with the text.
    std::vector<std::wstring> WrapText(const std::wstring& text, const Font& font, int boxWidth) const;
};

class MVDESKTOP_API FixedTextMeasurer : public TextMeasurer {
public:
    Size MeasureText(const std::wstring& text, const Font& font) const override;
};

MVDESKTOP_API std::shared_ptr<const TextMeasurer> textMeasurer();
// The text measured by the desktop's measurer; while none is set, by the fixed metrics without
// taking the measurer's lock or a reference to it (menu layout measures every entry several times).
MVDESKTOP_API Size measureText(const std::wstring& text, const Font& font);
// Null goes back to the fixed metrics.
MVDESKTOP_API void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

}  // namespace forms
