#include "Output.h"

#include "HostObjects.h"
#include "HostUtf.h"

namespace fmhost {

std::string shownText(std::u16string_view units) {
    std::string text = host::utf8FromUnits(units);
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            shown += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string shownText(const fmx::Data& value) { return shownText(host::units(value.GetAsText())); }

void printLines(std::ostream& out, const std::string& text) { out << text << '\n'; }

}  // namespace fmhost
