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
// Prints a value's shown text and a final line break, a slice at a time, so that a long text is
// never held twice.
void printShown(std::ostream& out, const fmx::Data& value);

}  // namespace fmhost
