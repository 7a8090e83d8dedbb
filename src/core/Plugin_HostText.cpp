/*
 * Reads host text into wide text or into lines split at CR, and writes lines back as host text.
 * HostTextReader copies a stretch of host units into a reusable buffer and converts it with
 * ucstringFromUTF16. As a result, the whole text or each line between CRs passes through the same
 * buffer, one reader per call.
 */
#include "core/Plugin_HostText.h"

#include <new>
#include <vector>

#include "core/Plugin_FMXText.h"

namespace {

// Reads units of a host text into a buffer that grows only when a piece is longer than any before.
class HostTextReader {
public:
    explicit HostTextReader(const fmx::Text& text) : text_(text) {}

    // A failed allocation gives the empty text.
    ucstring piece(uint32_t position, uint32_t size) {
        try {
            // The buffer holds one unit more than the piece, for the terminator. It never shrinks,
            // so later, shorter pieces reuse it.
            if (size + 1 > units_.size()) units_.resize(size + 1);
            text_.GetUnicode(units_.data(), position, size);
            units_[size] = 0;
            return ucstringFromUTF16(units_.data(), size);
        } catch (const std::bad_alloc&) {
            return ucstring();
        }
    }

private:
    const fmx::Text& text_;
    std::vector<char16_t> units_;
};

}  // namespace

ucstring ucstringFromFMXText(const fmx::Text& input) {
    const uint32_t size = input.GetSize();
    if (size == 0) return ucstring();
    HostTextReader reader(input);
    return reader.piece(0, size);
}

void ucstringlistFromFMXText(const fmx::Text& input, ucstringlist* outResult) {
    if (outResult == nullptr) return;
    outResult->clear();

    fmx::Text separator;
    const char16_t cr = u'\r';
    separator.AssignUnicodeWithLength(&cr, 1);

    HostTextReader reader(input);
    const uint32_t size = input.GetSize();
    uint32_t position = 0;
    for (;;) {
        const uint32_t found = input.Find(separator, position);
        // Example "a\rb\r": the loop adds "a" and "b", then finds no CR after position 4, so
        // piece(4, 0) adds the final empty item.
        if (found == fmx::Text::kSize_End || found >= size) {
            outResult->push_back(reader.piece(position, size - position));
            return;
        }
        outResult->push_back(reader.piece(position, found - position));
        position = found + 1;
    }
}

void ucstringlistToFMXText(const ucstringlist& input, fmx::Text& outResult) {
    const ucstring joined = stringlistJoinWithLineEnding(input, StringLineEndingTypeCR);
    // An empty join leaves outResult as it was instead of assigning empty text.
    if (!joined.empty()) ucstringToFMXText(joined, outResult);
}
