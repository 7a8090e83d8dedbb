// Numbers as text. A number is written with at most `precision` digits after the decimal point and no
// trailing zeros ("5", "0.5", "-2.25"); whole 64-bit integers are written whole; a value that is not
// a number is written "?". Reading takes a plain decimal number (sign, digits, point, exponent); any
// other text is read as the host reads numbers out of text: its digits, the first decimal point and a
// minus sign before the first digit ("abc12.5x" is 12.5); a text without digits is empty.
#pragma once

#include <optional>
#include <string>

#include "fmx/FMXInterface.h"

namespace host {

std::string numberText(const fmx::FixPt& number);
std::optional<fmx::FixPt> parseNumber(const std::string& text);

}  // namespace host
