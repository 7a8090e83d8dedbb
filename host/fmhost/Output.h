// How fmhost shows host values: the text form in UTF-8, every CR a line break.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "fmx/FMXInterface.h"

namespace fmhost {

std::string shownText(std::u16string_view units);
std::string shownText(const fmx::Data& value);
void printLines(std::ostream& out, const std::string& text);  // the text and a final line break

}  // namespace fmhost
