#include "forms/TextMeasurer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include <mutex>

namespace forms {

namespace {

std::mutex measurerLock;
std::shared_ptr<const TextMeasurer> currentMeasurer;
std::atomic<bool> measurerSet{false};

const std::shared_ptr<const TextMeasurer>& fixedMeasurer() {
    static const std::shared_ptr<const TextMeasurer> fixed = std::make_shared<const FixedTextMeasurer>();
    return fixed;
}

}  // namespace

Size FixedTextMeasurer::MeasureText(const std::wstring& text, const Font& font) const {
    const int characterWidth = static_cast<int>(std::lround(font.Size() * 2.0 / 3.0)) + (font.Bold() ? 1 : 0);
    const int lineHeight = static_cast<int>(std::lround(font.Size() * 4.0 / 3.0)) + 3;
    return {characterWidth * static_cast<int>(text.size()), lineHeight};
}

std::shared_ptr<const TextMeasurer> textMeasurer() {
    std::lock_guard<std::mutex> hold(measurerLock);
    return currentMeasurer ? currentMeasurer : fixedMeasurer();
}

Size measureText(const std::wstring& text, const Font& font) {
    if (!measurerSet.load(std::memory_order_acquire)) return fixedMeasurer()->MeasureText(text, font);
    return textMeasurer()->MeasureText(text, font);
}

void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    std::lock_guard<std::mutex> hold(measurerLock);
    currentMeasurer = std::move(measurer);
    measurerSet.store(currentMeasurer != nullptr, std::memory_order_release);
}

}  // namespace forms

namespace forms {

namespace {

std::vector<std::wstring> textLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find_first_of(L"\r\n", start)) != std::wstring::npos;) {
        lines.emplace_back(text, start, end - start);
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    lines.emplace_back(text, start);
    return lines;
}

// How much of one line, from a given start, fits the box.
class LineFitter {
public:
    LineFitter(const TextMeasurer& measurer, const std::wstring& line, const Font& font, int boxWidth)
        : measurer_(measurer), line_(line), font_(font), boxWidth_(boxWidth) {}

    bool fits(std::size_t start, std::size_t length) {
        piece_.assign(line_, start, length);
        return measurer_.MeasureText(piece_, font_).Width <= boxWidth_;
    }
    // The most characters from start that fit: doubling the length, from the last piece's, until it
    // no longer fits, then halving the gap, so that a piece of k characters costs about k log k
    // measured characters.
    std::size_t longestFit(std::size_t start) {
        const std::size_t rest = line_.size() - start;
        std::size_t good = 0;
        std::size_t bad = rest + 1;
        const std::size_t first = std::clamp<std::size_t>(lastFit_, 1, std::max<std::size_t>(rest, 1));
        for (std::size_t length = first; length <= rest; length = std::min(length * 2, rest)) {
            if (!fits(start, length)) {
                bad = length;
                break;
            }
            good = length;
            if (length == rest) break;
        }
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (fits(start, middle) ? good : bad) = middle;
        }
        lastFit_ = good;
        return good;
    }

private:
    const TextMeasurer& measurer_;
    const std::wstring& line_;
    const Font& font_;
    int boxWidth_;
    std::wstring piece_;  // reused for each measurement
    std::size_t lastFit_ = 1;
};

// The last word end in (start, limit]: a space that follows a character other than a space; start
// when there is none.
std::size_t lastWordEnd(const std::wstring& line, std::size_t start, std::size_t limit) {
    for (std::size_t p = limit; p > start; --p)
        if (line[p] == L' ' && line[p - 1] != L' ') return p;
    return start;
}

std::size_t afterSpaces(const std::wstring& line, std::size_t at) {
    while (at < line.size() && line[at] == L' ') ++at;
    return at;
}

// Cuts one line into pieces no wider than boxWidth: at spaces first, inside a word when it alone is
// wider. Spaces at a break are dropped; spaces that start the line are kept. Each piece is measured
// a few times over its own length only, so the whole line takes about linear time.
std::vector<std::wstring> wrappedLine(const TextMeasurer& measurer, const std::wstring& line, const Font& font,
                                      int boxWidth) {
    LineFitter fitter(measurer, line, font, boxWidth);
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    do {
        const std::size_t fit = fitter.longestFit(start);
        if (start + fit == line.size()) {
            pieces.push_back(line.substr(start));
            break;
        }
        std::size_t end = lastWordEnd(line, start, start + fit);
        if (end == start) end = start + std::max<std::size_t>(fit, 1);  // a word wider than the box is cut
        pieces.push_back(line.substr(start, end - start));
        start = end < line.size() && line[end] == L' ' ? afterSpaces(line, end) : end;
    } while (start < line.size());
    return pieces;
}

}  // namespace

std::vector<std::wstring> TextMeasurer::WrapText(const std::wstring& text, const Font& font, int boxWidth) const {
    std::vector<std::wstring> lines;
    if (text.empty()) return lines;
    for (const std::wstring& line : textLines(text)) {
        if (boxWidth <= 0) {
            lines.push_back(line);
            continue;
        }
        for (std::wstring& piece : wrappedLine(*this, line, font, boxWidth)) lines.push_back(std::move(piece));
    }
    return lines;
}

Size TextMeasurer::MeasureTextInBox(const std::wstring& text, const Font& font, int boxWidth, int boxHeight) const {
    Size total;
    bool first = true;
    for (const std::wstring& piece : WrapText(text, font, boxWidth)) {
        const Size size = MeasureText(piece, font);
        if (!first && boxHeight > 0 && total.Height + size.Height > boxHeight) return total;
        first = false;
        total.Width = std::max(total.Width, size.Width);
        total.Height += size.Height;
    }
    return total;
}

}  // namespace forms
