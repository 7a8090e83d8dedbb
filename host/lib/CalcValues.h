// Building calculation values, and the operators applied to them.
#pragma once

#include <string>

#include "CalcLexer.h"
#include "fmx/FMXInterface.h"

namespace host::calc {

fmx::Data textValue(std::u16string_view text);
fmx::Data numberValue(const fmx::FixPt& number);
fmx::Data booleanValue(bool value);

fmx::errcode applyUnary(const std::u16string& op, const fmx::Data& operand, fmx::Data& result, CalcError& error);
fmx::errcode applyBinary(const std::u16string& op, const fmx::Data& left, const fmx::Data& right, fmx::Data& result,
                         CalcError& error);

}  // namespace host::calc
