#include "forms/TextMeasurer.h"

#include <cmath>
#include <mutex>

namespace forms {

namespace {

std::mutex measurerLock;
std::shared_ptr<const TextMeasurer> currentMeasurer;

}  // namespace

Size FixedTextMeasurer::MeasureText(const std::wstring& text, const Font& font) const {
    const int characterWidth = static_cast<int>(std::lround(font.Size() * 2.0 / 3.0)) + (font.Bold() ? 1 : 0);
    const int lineHeight = static_cast<int>(std::lround(font.Size() * 4.0 / 3.0)) + 3;
    return {characterWidth * static_cast<int>(text.size()), lineHeight};
}

std::shared_ptr<const TextMeasurer> textMeasurer() {
    static const auto fixed = std::make_shared<const FixedTextMeasurer>();
    std::lock_guard<std::mutex> hold(measurerLock);
    return currentMeasurer ? currentMeasurer : fixed;
}

void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    std::lock_guard<std::mutex> hold(measurerLock);
    currentMeasurer = std::move(measurer);
}

}  // namespace forms
