// Drawing stand-in: colours, fonts, brushes, bitmaps and a Graphics that records what is drawn
// instead of setting pixels, so that a test (or fmhost) can tell which glyph was drawn where.
//
// Choices of this stand-in:
// - Color::FromArgb throws for a component outside 0 to 255, as the platform does.
// - The menu font is "Segoe UI", 9 points, regular; the dialog font "Microsoft Sans Serif", 8.25; a Font with a size that is not above 0 (or not
//   finite) throws.
// - A Bitmap keeps the drawings made on it; drawing a bitmap into a Graphics copies them, so that
//   the target shows what the bitmap held at that moment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/FormsTypes.h"

namespace forms {

class MVDESKTOP_API Color {
public:
    Color() = default;  // the empty colour: the platform's own
    static Color FromArgb(int red, int green, int blue);
    static Color FromArgb(int alpha, int red, int green, int blue);
    static Color Black() { return FromArgb(0, 0, 0); }

    bool IsEmpty() const { return empty_; }
    int A() const { return alpha_; }
    int R() const { return red_; }
    int G() const { return green_; }
    int B() const { return blue_; }
    // "#rrggbb" in lower case; empty text for the empty colour.
    std::wstring hexText() const;

    bool operator==(const Color&) const = default;

private:
    bool empty_ = true;
    std::uint8_t alpha_ = 0, red_ = 0, green_ = 0, blue_ = 0;
};

enum class FontStyle : int { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };
inline FontStyle operator|(FontStyle a, FontStyle b) { return FontStyle(int(a) | int(b)); }
inline FontStyle operator&(FontStyle a, FontStyle b) { return FontStyle(int(a) & int(b)); }
inline bool hasStyle(FontStyle style, FontStyle bit) { return (int(style) & int(bit)) != 0; }

class MVDESKTOP_API Font {
public:
    // The prototype's family and size in a new style.
    Font(const Font& prototype, FontStyle newStyle);
    Font(const std::wstring& familyName, float emSize, FontStyle style = FontStyle::Regular);
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;

    // One font object for the life of the process.
    static const Font& menuFont();
    // The default font of dialogs and their controls: "Microsoft Sans Serif", 8.25 points.
    static Font dialogFont();

    const std::wstring& FontFamily() const { return family_; }
    float Size() const { return size_; }  // points
    FontStyle Style() const { return style_; }
    bool Bold() const { return hasStyle(style_, FontStyle::Bold); }
    bool Italic() const { return hasStyle(style_, FontStyle::Italic); }
    bool Underline() const { return hasStyle(style_, FontStyle::Underline); }
    // "Segoe UI 9pt", then the style words: "bold", "italic", "underline", "strikeout".
    std::wstring description() const;

    bool operator==(const Font&) const = default;

private:
    std::wstring family_;
    float size_;
    FontStyle style_;
};

struct Brush {
    Color color;
};

struct MVDESKTOP_API Brushes {
    static const Brush& Black();
};

enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
enum class InterpolationMode { Default = 0, Low = 1, High = 2, Bilinear = 3, Bicubic = 4,
                               NearestNeighbor = 5, HighQualityBilinear = 6, HighQualityBicubic = 7 };
enum class PixelOffsetMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, Half = 4 };

// One recorded drawing: a text drawn with a font and brush colour into a rectangle, a check mark of
// the platform's own, or an image whose drawings are nested.
struct Drawing {
    enum class Kind { Text, CheckMark, Image };
    Kind kind = Kind::Text;
    std::wstring text;
    std::wstring fontDescription;
    Color color;
    RectangleF bounds;
    SmoothingMode smoothing = SmoothingMode::Default;
    InterpolationMode interpolation = InterpolationMode::Default;
    PixelOffsetMode pixelOffset = PixelOffsetMode::Default;
    std::vector<Drawing> nested;
};

// What a surface holds: its drawings in order.
using Canvas = std::vector<Drawing>;

// The glyphs a canvas shows, in drawing order, looking into images: a check mark is "✓".
MVDESKTOP_API std::wstring canvasGlyphs(const Canvas& canvas);

class MVDESKTOP_API Bitmap {
public:
    // Throws "Parameter is not valid." for a width or height that is not above 0.
    Bitmap(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Canvas& canvas() const { return canvas_; }
    Canvas& mutableCanvas() { return canvas_; }

private:
    int width_;
    int height_;
    Canvas canvas_;
};

class MVDESKTOP_API Graphics {
public:
    explicit Graphics(Canvas& target) : target_(&target) {}
    static std::unique_ptr<Graphics> FromImage(Bitmap& image);

    SmoothingMode smoothingMode() const { return smoothing_; }
    void setSmoothingMode(SmoothingMode mode) { smoothing_ = mode; }
    InterpolationMode interpolationMode() const { return interpolation_; }
    void setInterpolationMode(InterpolationMode mode) { interpolation_ = mode; }
    PixelOffsetMode pixelOffsetMode() const { return pixelOffset_; }
    void setPixelOffsetMode(PixelOffsetMode mode) { pixelOffset_ = mode; }

    void DrawString(const std::wstring& text, const Font& font, const Brush& brush, const RectangleF& layout);
    void DrawImage(const Bitmap& image, const Rectangle& destination);
    // The platform's own check mark.
    void drawCheckMark(const Rectangle& destination);
    void Flush() {}

private:
    Drawing stamped(Drawing drawing) const;

    Canvas* target_;
    SmoothingMode smoothing_ = SmoothingMode::Default;
    InterpolationMode interpolation_ = InterpolationMode::Default;
    PixelOffsetMode pixelOffset_ = PixelOffsetMode::Default;
};

}  // namespace forms
