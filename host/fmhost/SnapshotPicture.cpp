/*
 * Draws the last shown menu or dialog into an RGB image surface and saves it as a PNG.
 * writeSnapshotPicture picks the snapshot by the last shown kind. For a menu, stripExtent sizes
 * the picture and paintStrip draws each strip and, recursively, its drop-downs. For a dialog, the
 * title frame is drawn first, then paintControl walks the control tree, with each control placed
 * relative to its parent's origin. Every drawing call goes through Painter, and writeSurface turns
 * cairo's write status into a SnapshotResult.
 */
#include "SnapshotPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "Words.h"
#include "forms/DialogSnapshot.h"
#include "forms/Drawing.h"
#include "forms/MenuSnapshot.h"
#include "forms/ScriptedUser.h"
#include "forms/TextMeasurer.h"

namespace fmhost {

namespace {

// Colour channels from 0 to 1, the range cairo takes.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kFace{0.941, 0.941, 0.941};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kText{0, 0, 0};
constexpr Rgb kGreyText{0.55, 0.55, 0.55};
constexpr Rgb kBorder{0.48, 0.48, 0.48};
constexpr Rgb kLight{0.86, 0.86, 0.86};
constexpr Rgb kAccent{0.0, 0.47, 0.84};
constexpr Rgb kButton{0.88, 0.88, 0.88};
constexpr Rgb kTitle{1, 1, 1};

// An empty colour means none was set. Channels scale by 255, so 255 becomes 1.0.
Rgb rgbOf(const forms::Color& color, Rgb fallback) {
    if (color.IsEmpty()) return fallback;
    return {color.R() / 255.0, color.G() / 255.0, color.B() / 255.0};
}

// A font as its description reads: "Segoe UI 9pt bold italic".
forms::Font fontFromDescription(const std::wstring& description, const forms::Font& fallback) {
    if (description.empty()) return fallback;
    std::wistringstream words(description);
    std::wstring word;
    float size = fallback.Size();
    forms::FontStyle style = forms::FontStyle::Regular;
    // Each word is tested on its own and the family always stays the fallback's. For "Sans 11pt
    // bold", the size becomes 11, the style Bold, and "Sans" is ignored.
    while (words >> word) {
        // A length above 2 keeps a bare "pt" from being read as a size. A size that does not
        // parse, such as "xpt", is ignored by the empty catch.
        if (word.size() > 2 && word.compare(word.size() - 2, 2, L"pt") == 0) {
            try {
                size = std::stof(word.substr(0, word.size() - 2));
            } catch (...) {
            }
        }
        if (word == L"bold") style = style | forms::FontStyle::Bold;
        if (word == L"italic") style = style | forms::FontStyle::Italic;
        if (word == L"underline") style = style | forms::FontStyle::Underline;
    }
    // A size of zero or below, such as from "-3pt", falls back to the fallback's size.
    return forms::Font(fallback.FontFamily(), size > 0 ? size : fallback.Size(), style);
}

// Wraps a cairo context it does not own. Each drawing call sets its own colour and line width, so
// no call depends on what an earlier one left set.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}

    void fill(double x, double y, double w, double h, Rgb color) {
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    void frame(double x, double y, double w, double h, Rgb color, double width = 1) {
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_set_line_width(cr_, width);
        // The rectangle is inset by half the line width so the stroke lies wholly inside x..x+w.
        // For example, width 2 at x 0 strokes along 1 and covers 0 to 2.
        cairo_rectangle(cr_, x + width / 2, y + width / 2, w - width, h - width);
        cairo_stroke(cr_);
    }
    // A circle of that diameter in the square at x, y: filled, or its outline.
    void disc(double x, double y, double diameter, Rgb color) {
        circle(x, y, diameter, color);
        cairo_fill(cr_);
    }
    void ring(double x, double y, double diameter, Rgb color) {
        cairo_set_line_width(cr_, 1);
        // Shifting by half a pixel and shrinking by one keeps a 1-pixel outline on pixel centres
        // inside the square.
        circle(x + 0.5, y + 0.5, diameter - 1, color);
        cairo_stroke(cr_);
    }
    // Draws only inside the rectangle while `paint` runs.
    template <class Paint>
    void clipped(double x, double y, double w, double h, Paint paint) {
        // save/restore limits the clip to this one paint call.
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
        paint();
        cairo_restore(cr_);
    }
    void line(double x1, double y1, double x2, double y2, Rgb color) {
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_set_line_width(cr_, 1);
        // Half-pixel offsets put a 1-pixel line on one row or column instead of blurring it over
        // two.
        cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
        cairo_stroke(cr_);
    }

    // One line of text with its top-left corner at x, y: each character advances by the
    // measurer's width, so the text fills exactly the width the layout measured.
    void text(const std::wstring& line, const forms::Font& font, double x, double y, Rgb color) {
        if (line.empty()) return;
        // One "M" gives the layout's character cell. The cairo font size is the cell height less
        // 3.
        const forms::Size one = forms::textMeasurer()->MeasureText(L"M", font);
        const double pixelSize = one.Height - 3;
        cairo_select_font_face(cr_, "DejaVu Sans Mono", font.Italic() ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.Bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, pixelSize);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, "M", &extents);
        // If cairo reports no advance for "M", the plain size is kept instead of dividing by zero.
        if (extents.x_advance > 0) {
            cairo_matrix_t matrix;
            // Scales the font horizontally so cairo's "M" advances exactly the measured cell
            // width. For example, cell width 7 and size 12 with a cairo advance of 7.2 gives an x
            // scale of 12*7/7.2, about 11.67. The face is monospaced, so every character then
            // advances 7.
            cairo_matrix_init_scale(&matrix, pixelSize * one.Width / extents.x_advance, pixelSize);
            cairo_set_font_matrix(cr_, &matrix);
        }
        cairo_font_extents_t fontExtents;
        cairo_font_extents(cr_, &fontExtents);
        // Centres the font's height within the measured cell and places the baseline its ascent
        // below the top.
        const double baseline = y + (one.Height - fontExtents.height) / 2 + fontExtents.ascent;
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, wideToUtf8(line).c_str());
        // The underline length is the character count times the cell width, in wchar_t units.
        if (font.Underline()) line_(x, baseline + 2, x + one.Width * static_cast<double>(line.size()), color);
    }

    // A text set in a box: wrapped as the layout wrapped it, aligned 0 left, 1 centre, 2 right.
    void textInBox(const std::wstring& text, const forms::Font& font, const forms::Rectangle& box, Rgb color,
                   int alignment = 0, bool wrap = true) {
        const auto measurer = forms::textMeasurer();
        double y = box.Y;
        for (const std::wstring& line : measurer->WrapText(text, font, wrap ? box.Width : 0)) {
            const int width = measurer->MeasureText(line, font).Width;
            const double x = alignment == 1 ? box.X + (box.Width - width) / 2.0
                             : alignment == 2 ? box.X + box.Width - width
                                              : box.X;
            // Stops before a line whose top lies within 4 pixels of the box bottom, but the first
            // line is always drawn. With box Y 10 and height 20, a line at 27 stops, since 31 >
            // 30.
            if (y + 4 > box.Y + box.Height && y > box.Y) break;
            this->text(line, font, x, y, color);
            y += measurer->MeasureText(line, font).Height;
        }
    }

private:
    void circle(double x, double y, double diameter, Rgb color) {
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_new_sub_path(cr_);
        // A new sub-path keeps the arc from being joined to the current point by a stray line.
        cairo_arc(cr_, x + diameter / 2, y + diameter / 2, diameter / 2, 0, 2 * M_PI);
    }
    void line_(double x1, double y, double x2, Rgb color) {
        cairo_set_source_rgb(cr_, color.r, color.g, color.b);
        cairo_set_line_width(cr_, 1);
        // Flooring and adding 0.5 keeps the underline on a single pixel row.
        cairo_move_to(cr_, x1, std::floor(y) + 0.5);
        cairo_line_to(cr_, x2, std::floor(y) + 0.5);
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
};

// ---- menus ----

constexpr int kCheckMargin = 28;

// Entry bounds are relative to the strip at x, y. A drop-down is drawn at its entry's top,
// overlapping the entry's right edge by 2 pixels.
void paintStrip(Painter& painter, const std::vector<forms::MenuEntrySnapshot>& entries, int x, int y, forms::Size size) {
    painter.fill(x, y, size.Width, size.Height, kFace);
    painter.frame(x, y, size.Width, size.Height, kBorder);
    for (const forms::MenuEntrySnapshot& entry : entries) {
        const forms::Rectangle r{x + entry.bounds.X, y + entry.bounds.Y, entry.bounds.Width, entry.bounds.Height};
        // The inset of one pixel on each side keeps the strip's frame visible.
        if (!entry.backColor.IsEmpty()) painter.fill(r.X + 1, r.Y, r.Width - 2, r.Height, rgbOf(entry.backColor, kFace));
        if (entry.separator) {
            // A separator is a light line at mid-height, from the text column to 2 pixels short of
            // the right edge. Nothing else is drawn for it.
            painter.line(r.X + kCheckMargin, r.Y + r.Height / 2, r.X + r.Width - 2, r.Y + r.Height / 2, kLight);
            continue;
        }
        const forms::Font font = fontFromDescription(entry.font, forms::Font::menuFont());
        // A disabled entry is grey whatever its foreground colour.
        const Rgb color = entry.enabled ? rgbOf(entry.foreColor, kText) : kGreyText;
        const int lineHeight = forms::textMeasurer()->MeasureText(L"M", font).Height;
        const int textTop = r.Y + (r.Height - lineHeight) / 2;
        // Without its own mark, a checked entry shows a check sign in the margin at 8.
        if (entry.checked) painter.text(entry.mark.empty() ? L"✓" : entry.mark, font, r.X + 8, textTop, color);
        painter.text(entry.text, font, r.X + kCheckMargin, textTop, color);
        if (!entry.children.empty()) {
            painter.text(L"▸", font, r.X + r.Width - 16, textTop, color);
            paintStrip(painter, entry.children, r.X + r.Width - 2, r.Y, entry.dropDownSize);
        }
    }
}

// The area a strip and its drop-downs cover, relative to the strip.
void stripExtent(const std::vector<forms::MenuEntrySnapshot>& entries, int x, int y, forms::Size size, int& right,
                 int& bottom) {
    // Only raises right and bottom, so the caller starts them at 0. For a 100×60 strip whose
    // 100-wide entry at y 20 opens an 80×40 drop-down, right becomes 98+80=178 and bottom stays
    // 60.
    right = std::max(right, x + size.Width);
    bottom = std::max(bottom, y + size.Height);
    for (const forms::MenuEntrySnapshot& entry : entries) {
        if (!entry.children.empty()) {
            stripExtent(entry.children, x + entry.bounds.Width - 2, y + entry.bounds.Y, entry.dropDownSize, right, bottom);
        }
    }
}

// ---- dialogs ----

void paintControls(Painter& painter, const std::vector<forms::ControlSnapshot>& controls, int originX, int originY);

// An invisible control is skipped together with all its children. Every control uses the dialog
// font, and textTop centres one line of it vertically in the control.
void paintControl(Painter& painter, const forms::ControlSnapshot& c, int originX, int originY) {
    if (!c.visible) return;
    const forms::Font font = forms::Font::dialogFont();
    const forms::Rectangle r{originX + c.bounds.X, originY + c.bounds.Y, c.bounds.Width, c.bounds.Height};
    const Rgb textColor = c.enabled ? kText : kGreyText;
    const int lineHeight = forms::textMeasurer()->MeasureText(L"M", font).Height;
    const int textTop = r.Y + (r.Height - lineHeight) / 2;
    if (c.kind == L"Button") {
        painter.fill(r.X, r.Y, r.Width, r.Height, kButton);
        // A default button gets a 2-pixel accent frame, others a 1-pixel border.
        painter.frame(r.X, r.Y, r.Width, r.Height, c.isDefault ? kAccent : kBorder, c.isDefault ? 2 : 1);
        painter.textInBox(c.text, font, {r.X, textTop, r.Width, lineHeight}, textColor, 1, false);
    } else if (c.kind == L"Label") {
        painter.textInBox(c.text, font, r, c.hyperlink ? Rgb{0, 0, 1} : textColor, c.alignment);
    } else if (c.kind == L"TextBox") {
        painter.fill(r.X, r.Y, r.Width, r.Height, c.readOnly ? kFace : kWhite);
        painter.frame(r.X, r.Y, r.Width, r.Height, c.focused ? kAccent : kBorder);
        // A password shows one bullet per wchar_t of the text.
        std::wstring shown = c.password ? std::wstring(c.text.size(), L'•') : c.text;
        // The text is inset 3 pixels and wraps only in a multi-line box.
        painter.textInBox(shown, font, {r.X + 3, r.Y + 3, r.Width - 6, r.Height - 4}, textColor, 0, c.multiLine);
    } else if (c.kind == L"CheckBox" || c.kind == L"RadioButton") {
        // A 13-pixel box is centred vertically, with the label starting 4 pixels to its right.
        const int box = 13, top = r.Y + (r.Height - box) / 2;
        if (c.kind == L"CheckBox") {
            painter.fill(r.X, top, box, box, kWhite);
            painter.frame(r.X, top, box, box, kBorder);
            if (c.checked) painter.fill(r.X + 3, top + 3, box - 6, box - 6, kText);
        } else {
            painter.disc(r.X, top, box, kWhite);
            painter.ring(r.X, top, box, kBorder);
            // An inset of 3.5 on both sides centres the 6-pixel dot in the 13-pixel circle, since
            // 3.5+6+3.5 makes 13.
            if (c.checked) painter.disc(r.X + 3.5, top + 3.5, box - 7, kAccent);
        }
        painter.textInBox(c.text, font, {r.X + box + 4, textTop, r.Width - box - 4, lineHeight}, textColor, 0, false);
    } else if (c.kind == L"GroupBox") {
        // The frame starts half a line down so the title sits across its top edge. The
        // face-coloured fill behind the title hides the frame line there.
        painter.frame(r.X, r.Y + lineHeight / 2, r.Width, r.Height - lineHeight / 2, kLight);
        if (!c.text.empty()) {
            const int width = forms::textMeasurer()->MeasureText(c.text, font).Width;
            painter.fill(r.X + 6, r.Y, width + 4, lineHeight, kFace);
            painter.text(c.text, font, r.X + 8, r.Y, textColor);
        }
        paintControls(painter, c.children, r.X, r.Y);
    } else if (c.kind == L"ComboBox") {
        painter.fill(r.X, r.Y, r.Width, r.Height, kWhite);
        painter.frame(r.X, r.Y, r.Width, r.Height, c.focused ? kAccent : kBorder);
        painter.textInBox(c.text, font, {r.X + 3, textTop, r.Width - 20, lineHeight}, textColor, 0, false);
        painter.text(L"▾", font, r.X + r.Width - 13, textTop, textColor);
    } else if (c.kind == L"ListBox") {
        painter.fill(r.X, r.Y, r.Width, r.Height, kWhite);
        painter.frame(r.X, r.Y, r.Width, r.Height, c.focused ? kAccent : kBorder);
        int y = r.Y + 2;
        for (std::size_t i = 0; i < c.entries.size() && y + lineHeight <= r.Y + r.Height; ++i, y += lineHeight) {
            const bool selected = std::find(c.selected.begin(), c.selected.end(), static_cast<int>(i)) != c.selected.end();
            if (selected) painter.fill(r.X + 1, y, r.Width - 2, lineHeight, kAccent);
            painter.text(c.entries[i], font, r.X + 3, y, selected ? kWhite : textColor);
        }
    } else if (c.kind == L"TabControl") {
        // Tabs occupy 20 pixels above the page frame. The chosen tab is 21 high from the top, so
        // it covers the frame line at 20, while the others are 18 high from 2 down.
        painter.frame(r.X, r.Y + 20, r.Width, r.Height - 20, kBorder);
        int x = r.X + 2;
        for (std::size_t i = 0; i < c.children.size(); ++i) {
            const forms::ControlSnapshot& page = c.children[i];
            const int width = forms::textMeasurer()->MeasureText(page.text, font).Width + 12;
            const bool chosen = static_cast<int>(i) == c.chosen;
            painter.fill(x, r.Y + (chosen ? 0 : 2), width, chosen ? 21 : 18, chosen ? kWhite : kButton);
            painter.frame(x, r.Y + (chosen ? 0 : 2), width, chosen ? 21 : 18, kBorder);
            painter.text(page.text, font, x + 6, r.Y + 3, page.enabled ? kText : kGreyText);
            x += width;
        }
        // Only the chosen page's controls are painted, offset by the page's bounds. A chosen index
        // out of range, such as -1, paints no page.
        if (c.chosen >= 0 && c.chosen < static_cast<int>(c.children.size())) {
            const forms::ControlSnapshot& page = c.children[static_cast<std::size_t>(c.chosen)];
            paintControls(painter, page.children, r.X + page.bounds.X, r.Y + page.bounds.Y);
        }
    } else if (c.kind == L"PictureBox") {
        painter.fill(r.X, r.Y, r.Width, r.Height, kLight);
        painter.frame(r.X, r.Y, r.Width, r.Height, kBorder);
        // A picture is shown as its image text, centred in grey on a light fill.
        painter.textInBox(c.image, font, {r.X, textTop, r.Width, lineHeight}, kGreyText, 1, false);
    } else if (c.kind == L"Separator") {
        // The longer side decides the orientation. A dark line is drawn with a white one beside
        // it.
        if (r.Width > r.Height) {
            painter.line(r.X, r.Y + r.Height - 2, r.X + r.Width, r.Y + r.Height - 2, kBorder);
            painter.line(r.X, r.Y + r.Height - 1, r.X + r.Width, r.Y + r.Height - 1, kWhite);
        } else {
            painter.line(r.X + r.Width - 2, r.Y, r.X + r.Width - 2, r.Y + r.Height, kBorder);
            painter.line(r.X + r.Width - 1, r.Y, r.X + r.Width - 1, r.Y + r.Height, kWhite);
        }
    } else {
        // Any other kind draws nothing itself and paints only its children at its own origin.
        paintControls(painter, c.children, r.X, r.Y);
    }
}

void paintControls(Painter& painter, const std::vector<forms::ControlSnapshot>& controls, int originX, int originY) {
    for (const forms::ControlSnapshot& control : controls) paintControl(painter, control, originX, originY);
}

// Width and height are filled only when the write succeeds. Otherwise the error carries cairo's
// status text.
SnapshotResult writeSurface(cairo_surface_t* surface, const std::string& path, int width, int height) {
    SnapshotResult result;
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        result.error = std::string("the picture could not be written: ") + cairo_status_to_string(status);
        return result;
    }
    result.written = true;
    result.width = width;
    result.height = height;
    return result;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The picture is the strip with all its drop-downs plus an 8-pixel margin on every side, on a
// white background.
SnapshotResult paintMenu(const forms::MenuSnapshot& menu, const std::string& path) {
    int right = 0, bottom = 0;
    stripExtent(menu.entries, 0, 0, menu.size, right, bottom);
    const int margin = 8;
    const int width = right + 2 * margin, height = bottom + 2 * margin;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    Painter painter(cr.get());
    painter.fill(0, 0, width, height, kWhite);
    paintStrip(painter, menu.entries, margin, margin, menu.size);
    cairo_surface_flush(surface.get());
    return writeSurface(surface.get(), path, width, height);
}

SnapshotResult paintDialog(const forms::DialogSnapshot& dialog, const std::string& path) {
    // The frame as the stand-in's forms add it: sizable 8 on the sides and 31 above, fixed 3 and 26.
    const int side = dialog.sizable ? 8 : 3, top = dialog.sizable ? 31 : 26;
    // For example, a 300×200 sizable client gives a 316×239 picture.
    const int width = dialog.clientSize.Width + 2 * side, height = dialog.clientSize.Height + top + side;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    Painter painter(cr.get());
    painter.fill(0, 0, width, height, kTitle);
    painter.frame(0, 0, width, height, kBorder);
    const forms::Font titleFont = forms::Font::dialogFont();
    const int titleLine = forms::textMeasurer()->MeasureText(L"M", titleFont).Height;
    // The close glyph sits 18 pixels in from the inner right edge. The title is clipped from
    // side+6 to 6 pixels before it, so a long title does not run under it; std::max keeps the clip
    // width at zero or above in a narrow dialog.
    const int closeBox = width - side - 18;
    painter.clipped(side + 6, 0, std::max(0, closeBox - 6 - (side + 6)), top,
                    [&] { painter.text(dialog.title, titleFont, side + 6, (top - titleLine) / 2, kText); });
    painter.text(L"✕", titleFont, closeBox, (top - titleLine) / 2, kText);
    // The client area is filled after the title bar, so the controls are painted on the face
    // colour at (side, top).
    painter.fill(side, top, dialog.clientSize.Width, dialog.clientSize.Height, kFace);
    paintControls(painter, dialog.controls, side, top);
    cairo_surface_flush(surface.get());
    return writeSurface(surface.get(), path, width, height);
}

}  // namespace

// If the last shown kind is neither menu nor dialog, or its snapshot is missing, nothing is
// written and an error is returned.
SnapshotResult writeSnapshotPicture(const std::string& path) {
    switch (forms::lastShownModalKind()) {
    case forms::ShownModalKind::Menu:
        if (const auto menu = forms::lastShownMenu()) return paintMenu(*menu, path);
        break;
    case forms::ShownModalKind::Dialog:
        if (const auto dialog = forms::lastShownDialog()) return paintDialog(*dialog, path);
        break;
    default: break;
    }
    SnapshotResult nothing;
    nothing.error = "no menu or dialog shown yet";
    return nothing;
}

}  // namespace fmhost
