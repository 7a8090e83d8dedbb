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
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Cuts one line into pieces no wider than boxWidth: at spaces first, inside a word when it alone is
// wider. Spaces at a break are dropped.
std::vector<std::wstring> wrappedLine(const TextMeasurer& measurer, const std::wstring& line, const Font& font,
                                      int boxWidth) {
    auto fits = [&](const std::wstring& piece) { return measurer.MeasureText(piece, font).Width <= boxWidth; };
    std::vector<std::wstring> pieces;
    std::wstring current;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(L' ', start);
        if (end == std::wstring::npos) end = line.size();
        std::wstring word = line.substr(start, end - start);
        const std::wstring joined = current.empty() ? word : current + L" " + word;
        if (fits(joined)) {
            current = joined;
        } else {
            if (!current.empty()) pieces.push_back(current);
            current.clear();
            while (word.size() > 1 && !fits(word)) {
                std::size_t take = 1;
                while (take + 1 < word.size() && fits(word.substr(0, take + 1))) ++take;
                pieces.push_back(word.substr(0, take));
                word.erase(0, take);
            }
            current = word;
        }
        start = end + 1;
    }
    pieces.push_back(current);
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
