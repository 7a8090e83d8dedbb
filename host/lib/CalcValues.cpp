/*
 * Gives the calculation operators their meaning on fmx::Data values. applyUnary and applyBinary
 * dispatch on the operator text held in parse-tree nodes. Arithmetic goes through arithmetic,
 * which stays in 64-bit integers while results stay whole and in range. Comparisons go through
 * compareValues, and + and - first try calendarArithmetic for dates, times and timestamps. Results
 * are built with textValue, numberValue and booleanValue, and both apply functions return kNoError
 * in every branch.
 */
#include "CalcValues.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdint>

#include "HostCalendar.h"
#include "HostErrors.h"
#include "HostObjects.h"

namespace host::calc {

namespace {

using fmx::Data;

// Booleans and calendar types count as numbers, so two dates compare by their numbers rather than
// by their text.
bool isNumeric(const Data& v) {
    const int32_t t = v.GetNativeType();
    return t == Data::kDTNumber || t == Data::kDTBoolean || t == Data::kDTDate || t == Data::kDTTime ||
           t == Data::kDTTimeStamp;
}

// True for anything that is not a date, time or timestamp, text included; it only tells calendar
// operands apart.
bool isPlainNumber(const Data& v) {
    const int32_t t = v.GetNativeType();
    return t != Data::kDTDate && t != Data::kDTTime && t != Data::kDTTimeStamp;
}

// Held as (or exactly equal to) a 64-bit integer.
bool fitsInteger(const fmx::FixPt& n) { return n.IsInteger() && static_cast<double>(n.AsLong64()) == n.AsFloat(); }

fmx::FixPt fromDouble(double v) {
    fmx::FixPt n;
    n.AssignDouble(v);
    return n;
}

fmx::FixPt fromInteger(int64_t v) {
    fmx::FixPt n;
    n.AssignInt64(v);
    return n;
}

// Whole-number arithmetic while it stays whole and in range; doubles otherwise. False: division by 0.
bool arithmetic(char16_t op, const fmx::FixPt& a, const fmx::FixPt& b, fmx::FixPt& out) {
    // Tested before the integer path, so the modulo below never sees a zero divisor.
    if (op == u'/' && b.AsFloat() == 0) return false;
    // ^ always takes the double path through std::pow.
    if (fitsInteger(a) && fitsInteger(b) && op != u'^') {
        const int64_t x = a.AsLong64(), y = b.AsLong64();
        int64_t r = 0;
        bool overflow = false;
        switch (op) {
            case u'+': overflow = __builtin_add_overflow(x, y, &r); break;
            case u'-': overflow = __builtin_sub_overflow(x, y, &r); break;
            case u'*': overflow = __builtin_mul_overflow(x, y, &r); break;
            default:
                // Division stays integral only when exact: 6/3 gives 2, while 7/2 leaves the
                // integer path and yields 3.5. INT64_MIN / -1 is tested first so that
                // short-circuiting keeps its overflowing modulo from running.
                overflow = (x == INT64_MIN && y == -1) || x % y != 0;
                if (!overflow) r = x / y;
                break;
        }
        // An overflowing integer result falls through to doubles, so INT64_MAX + 1 gives about
        // 9.22e18.
        if (!overflow) {
            out = fromInteger(r);
            return true;
        }
    }
    const double x = a.AsFloat(), y = b.AsFloat();
    switch (op) {
        case u'+': out = fromDouble(x + y); break;
        case u'-': out = fromDouble(x - y); break;
        case u'*': out = fromDouble(x * y); break;
        case u'/': out = fromDouble(x / y); break;
        default: out = fromDouble(std::pow(x, y)); break;
    }
    return true;
}

int compareValues(const Data& a, const Data& b) {
    if (isNumeric(a) && isNumeric(b)) {
        const fmx::FixPt& x = a.GetAsNumber();
        const fmx::FixPt& y = b.GetAsNumber();
        // Integers are compared exactly, so values beyond double precision still order correctly;
        // the result is -1, 0 or 1.
        if (fitsInteger(x) && fitsInteger(y)) return x.AsLong64() < y.AsLong64() ? -1 : x.AsLong64() > y.AsLong64();
        return x.AsFloat() < y.AsFloat() ? -1 : x.AsFloat() > y.AsFloat();
    }
    // If either side is not numeric, both are compared as text, with ICU's default case folding
    // making the order case-insensitive.
    const std::u16string& x = units(a.GetAsText());
    const std::u16string& y = units(b.GetAsText());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(reinterpret_cast<const UChar*>(x.data()), static_cast<int32_t>(x.size()),
                                           reinterpret_cast<const UChar*>(y.data()), static_cast<int32_t>(y.size()),
                                           U_FOLD_CASE_DEFAULT, &status);
    return order < 0 ? -1 : order > 0;
}

bool comparison(const std::u16string& op, int order) {
    if (op == u"=") return order == 0;
    if (op == u"\u2260") return order != 0;
    if (op == u"<") return order < 0;
    if (op == u">") return order > 0;
    if (op == u"\u2264") return order <= 0;
    // Covers ≥ and any operator text not matched above.
    return order >= 0;
}

// Dates, times and timestamps moved by a number (days for dates, seconds otherwise), or the
// difference of two of the same kind. False when the operands are not such a pair.
bool calendarArithmetic(char16_t op, const Data& a, const Data& b, Data& out) {
    const int32_t ta = a.GetNativeType(), tb = b.GetNativeType();
    const bool aCalendar = !isPlainNumber(a), bCalendar = !isPlainNumber(b);
    // A plain number may come first only with +: 3 + date moves the date, but 3 - date returns
    // false and falls back to plain arithmetic.
    if (!aCalendar && !(bCalendar && op == u'+')) return false;
    if (aCalendar && bCalendar) {
        // Two calendar values combine only as a difference of the same kind, and the result is a
        // plain number, such as days between two dates.
        if (ta != tb || op != u'-') return false;
        fmx::FixPt difference;
        arithmetic(u'-', a.GetAsNumber(), b.GetAsNumber(), difference);
        out = numberValue(difference);
        return true;
    }
    const Data& moved = aCalendar ? a : b;
    // For -, the amount is negated, so date - 1 moves one day back.
    const double by = (aCalendar ? b : a).GetAsNumber().AsFloat() * (op == u'-' ? -1 : 1);
    const double value = moved.GetAsNumber().AsFloat() + by;
    switch (moved.GetNativeType()) {
        case Data::kDTDate: out.SetAsDate(dateFromNumber(value)); break;
        case Data::kDTTime: out.SetAsTime(timeFromSeconds(value)); break;
        default: out.SetAsTimeStamp(timestampFromSeconds(value)); break;
    }
    return true;
}

}  // namespace

fmx::Data textValue(std::u16string_view text) {
    Data value;
    value.SetAsText(textFromUnits(text), fmx::Locale(fmx::Locale::kType_System));
    return value;
}

fmx::Data numberValue(const fmx::FixPt& number) {
    Data value;
    value.SetAsNumber(number);
    return value;
}

fmx::Data booleanValue(bool b) {
    Data value;
    value.SetAsNumber(fmx::FixPt(b ? 1 : 0), Data::kDTBoolean);
    return value;
}

fmx::errcode applyUnary(const std::u16string& op, const Data& operand, Data& result, CalcError& /*error*/) {
    if (op == u"not") {
        result = booleanValue(!operand.GetAsBoolean());
    } else if (op == u"-") {
        fmx::FixPt negated;
        // Negating as 0 - operand keeps integers integral; only INT64_MIN overflows, and it
        // becomes a double.
        arithmetic(u'-', fmx::FixPt(0), operand.GetAsNumber(), negated);
        result = numberValue(negated);
    } else {
        // Unary + only converts its operand to a number.
        result = numberValue(operand.GetAsNumber());
    }
    return kNoError;
}

fmx::errcode applyBinary(const std::u16string& op, const Data& a, const Data& b, Data& result, CalcError& /*error*/) {
    if (op == u"&") {
        result = textValue(units(a.GetAsText()) + units(b.GetAsText()));
    } else if (op == u"and") {
        // Both operands arrive already evaluated, so and and or cannot skip either side here.
        result = booleanValue(a.GetAsBoolean() && b.GetAsBoolean());
    } else if (op == u"or") {
        result = booleanValue(a.GetAsBoolean() || b.GetAsBoolean());
    } else if (op == u"xor") {
        result = booleanValue(a.GetAsBoolean() != b.GetAsBoolean());
    } else if (op.size() == 1 && std::u16string_view(u"+-*/^").find(op[0]) != std::u16string_view::npos) {
        // When calendarArithmetic declines, both operands fall back to their plain numbers.
        if ((op == u"+" || op == u"-") && calendarArithmetic(op[0], a, b, result)) return kNoError;
        fmx::FixPt number;
        // Division by zero yields the text "?" instead of an error code.
        result = arithmetic(op[0], a.GetAsNumber(), b.GetAsNumber(), number) ? numberValue(number) : textValue(u"?");
    } else {
        // Every remaining operator text is treated as a comparison.
        result = booleanValue(comparison(op, compareValues(a, b)));
    }
    return kNoError;
}

}  // namespace host::calc
