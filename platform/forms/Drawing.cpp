/*
 * Builds range-checked colours, fonts and bitmaps, and a Graphics that records each draw call as a
 * Drawing in a canvas rather than setting pixels. Every recorded Drawing carries the Graphics'
 * current smoothing, interpolation and pixel offset through stamped, and canvasGlyphs reads the
 * text back out of a canvas, nested images included.
 */
#include "forms/Drawing.h"

#include <cmath>
#include <cstdio>

namespace forms {

namespace {

void checkComponent(int value, const wchar_t* name) {
    // Bounds are inclusive; the alpha, red, green, blue order of checks decides which bad
    // component is reported.
    if (value >= 0 && value <= 255) return;
    throw Exception(L"Value of '" + std::to_wstring(value) + L"' is not valid for '" + name + L"'. '" + name +
                    L"' should be greater than or equal to 0 and less than or equal to 255.");
}

std::wstring pointsText(float size) {
    wchar_t buffer[32];
    // %g prints 8.25 as "8.25" and 9 as "9".
    std::swprintf(buffer, 32, L"%g", static_cast<double>(size));
    return buffer;
}

}  // namespace

// A three-component colour is opaque, alpha 255.
Color Color::FromArgb(int red, int green, int blue) { return FromArgb(255, red, green, blue); }

Color Color::FromArgb(int alpha, int red, int green, int blue) {
    checkComponent(alpha, L"alpha");
    checkComponent(red, L"red");
    checkComponent(green, L"green");
    checkComponent(blue, L"blue");
    Color color;
    color.empty_ = false;
    color.alpha_ = static_cast<std::uint8_t>(alpha);
    color.red_ = static_cast<std::uint8_t>(red);
    color.green_ = static_cast<std::uint8_t>(green);
    color.blue_ = static_cast<std::uint8_t>(blue);
    return color;
}

std::wstring Color::hexText() const {
    // An empty colour gives an empty string; alpha is left out, so red 255, green 0, blue 128
    // gives "#ff0080".
    if (empty_) return {};
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"#%02x%02x%02x", red_, green_, blue_);
    return buffer;
}

// Keeps family and size; the new style replaces the old one whole.
Font::Font(const Font& prototype, FontStyle newStyle)
    : family_(prototype.family_), size_(prototype.size_), style_(newStyle) {}

Font::Font(const std::wstring& familyName, float emSize, FontStyle style)
    : family_(familyName), size_(emSize), style_(style) {
    // !(emSize > 0) rejects zero, negatives and NaN; isfinite then rejects infinity.
    if (!(emSize > 0.0f) || !std::isfinite(emSize)) {
        throw Exception(L"Value of '" + pointsText(emSize) +
                        L"' is not valid for 'emSize'. 'emSize' should be greater than 0 and less than or "
                        L"equal to System.Single.MaxValue.");
    }
}

const Font& Font::menuFont() {
    // Built once on first use; every caller gets the same object.
    static const Font menu(L"Segoe UI", 9.0f);
    return menu;
}

// A fresh Font is returned on each call.
Font Font::dialogFont() { return Font(L"Microsoft Sans Serif", 8.25f); }

std::wstring Font::description() const {
    // An 8.25-point bold italic font reads "FAMILY 8.25pt bold italic"; style words come in a
    // fixed order.
    std::wstring text = family_ + L" " + pointsText(size_) + L"pt";
    if (Bold()) text += L" bold";
    if (Italic()) text += L" italic";
    if (Underline()) text += L" underline";
    if (hasStyle(style_, FontStyle::Strikeout)) text += L" strikeout";
    return text;
}

const Brush& Brushes::Black() {
    static const Brush black{Color::FromArgb(0, 0, 0)};
    return black;
}

std::wstring canvasGlyphs(const Canvas& canvas) {
    std::wstring glyphs;
    // Text is appended as drawn, a check mark as ✓, and an image by recursing into its copied
    // canvas: "OK", a mark and an image holding "Hi" give "OK✓Hi".
    for (const Drawing& drawing : canvas) {
        switch (drawing.kind) {
        case Drawing::Kind::Text: glyphs += drawing.text; break;
        case Drawing::Kind::CheckMark: glyphs += L"\u2713"; break;
        case Drawing::Kind::Image: glyphs += canvasGlyphs(drawing.nested); break;
        }
    }
    return glyphs;
}

Bitmap::Bitmap(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw Exception(L"Parameter is not valid.");
}

std::unique_ptr<Graphics> Graphics::FromImage(Bitmap& image) {
    // The Graphics writes into the bitmap's own canvas, so its draws add to that bitmap.
    return std::make_unique<Graphics>(image.mutableCanvas());
}

Drawing Graphics::stamped(Drawing drawing) const {
    drawing.smoothing = smoothing_;
    drawing.interpolation = interpolation_;
    drawing.pixelOffset = pixelOffset_;
    return drawing;
}

void Graphics::DrawString(const std::wstring& text, const Font& font, const Brush& brush, const RectangleF& layout) {
    Drawing drawing;
    drawing.kind = Drawing::Kind::Text;
    drawing.text = text;
    drawing.fontDescription = font.description();
    drawing.color = brush.color;
    drawing.bounds = layout;
    target_->push_back(stamped(std::move(drawing)));
}

void Graphics::DrawImage(const Bitmap& image, const Rectangle& destination) {
    Drawing drawing;
    drawing.kind = Drawing::Kind::Image;
    drawing.bounds = {float(destination.X), float(destination.Y), float(destination.Width),
                      float(destination.Height)};
    // The image's canvas is copied, so later drawing on that bitmap does not change this Drawing.
    drawing.nested = image.canvas();
    target_->push_back(stamped(std::move(drawing)));
}

void Graphics::drawCheckMark(const Rectangle& destination) {
    Drawing drawing;
    drawing.kind = Drawing::Kind::CheckMark;
    // Check marks are always black.
    drawing.color = Color::Black();
    drawing.bounds = {float(destination.X), float(destination.Y), float(destination.Width),
                      float(destination.Height)};
    target_->push_back(stamped(std::move(drawing)));
}

}  // namespace forms
