#include "Output.h"

#include <algorithm>

#include "HostObjects.h"
#include "HostUtf.h"

namespace fmhost {

namespace {

constexpr size_t kPrintedSlice = size_t{1} << 16;

// Appends the shown form of a slice of units; `afterCR` carries a CR that ended the previous slice,
// so that an LF opening this one joins it in one line break.
void appendShown(std::string& shown, std::u16string_view units, bool& afterCR) {
    const std::string text = host::utf8FromUnits(units);
    size_t at = afterCR && !text.empty() && text[0] == '\n' ? 1 : 0;
    afterCR = false;
    while (at < text.size()) {
        const size_t cr = text.find('\r', at);
        if (cr == std::string::npos) {
            shown.append(text, at, std::string::npos);
            break;
        }
        shown.append(text, at, cr - at);
        shown += '\n';
        at = cr + 1;
        if (at == text.size())
            afterCR = true;
        else if (text[at] == '\n')
            ++at;
    }
}

}  // namespace

std::string shownText(std::u16string_view units) {
    std::string shown;
    shown.reserve(units.size());
    bool afterCR = false;
    appendShown(shown, units, afterCR);
    return shown;
}

std::string shownText(const fmx::Data& value) { return shownText(host::units(value.GetAsText())); }

void printLines(std::ostream& out, const std::string& text) { out << text << '\n'; }

void printShown(std::ostream& out, const fmx::Data& value) {
    const std::u16string_view units = host::units(value.GetAsText());
    std::string shown;
    bool afterCR = false;
    for (size_t at = 0; at < units.size();) {
        size_t slice = std::min(kPrintedSlice, units.size() - at);
        // A surrogate pair stays in one slice.
        if (at + slice < units.size() && units[at + slice - 1] >= 0xD800 && units[at + slice - 1] <= 0xDBFF) ++slice;
        shown.clear();
        appendShown(shown, units.substr(at, slice), afterCR);
        out.write(shown.data(), static_cast<std::streamsize>(shown.size()));
        at += slice;
    }
    out << '\n';
}

}  // namespace fmhost
