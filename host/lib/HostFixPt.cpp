/*
 * Implements fmx::FixPt as a number held either as an exact 64-bit integer or as a double, with
 * isInteger_ saying which side is authoritative. Every conversion reads that side, and truncated()
 * clamps doubles into int64 so no conversion overflows. Precision is stored only, clamped to the
 * range 0 to 400.
 */
#include <climits>
#include <cmath>

#include "fmx/FMXInterface.h"

namespace fmx {

namespace {

// NaN gives 0 and out-of-range values saturate; anything else truncates toward zero, so -2.7 gives
// -2.
int64_t truncated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

constexpr int32_t kMaxPrecision = 400;

}  // namespace

// SetPrecision clamps the argument: -5 is stored as 0 and 1000 as 400.
FixPt::FixPt(int32_t value, int32_t precision) : isInteger_(true), integer_(value), real_(value), precision_(0) {
    SetPrecision(precision);
}
FixPt::FixPt(const FixPt& other) = default;
FixPt& FixPt::operator=(const FixPt& other) = default;
FixPt::~FixPt() = default;

void FixPt::AssignInt(int32_t value) { AssignInt64(value); }

void FixPt::AssignInt64(int64_t value) {
    isInteger_ = true;
    integer_ = value;
    real_ = static_cast<double>(value);
}

void FixPt::AssignDouble(double value) {
    isInteger_ = false;
    real_ = value;
    // integer_ is kept in step with the double, although AsLong64 recomputes it from real_.
    integer_ = truncated(value);
}

int32_t FixPt::AsLong() const {
    const int64_t v = AsLong64();
    // Saturates to int32, so a value of 3e9 gives INT32_MAX.
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

int64_t FixPt::AsLong64() const { return isInteger_ ? integer_ : truncated(real_); }
double FixPt::AsFloat() const { return isInteger_ ? static_cast<double>(integer_) : real_; }
bool FixPt::AsBool() const { return isInteger_ ? integer_ != 0 : (real_ != 0 && !std::isnan(real_)); }
int32_t FixPt::GetPrecision() const { return precision_; }

void FixPt::SetPrecision(int32_t precision) {
    precision_ = precision < 0 ? 0 : precision > kMaxPrecision ? kMaxPrecision : precision;
}

// A double with no fractional part counts as an integer; infinities and NaN do not.
bool FixPt::IsInteger() const { return isInteger_ || (std::isfinite(real_) && real_ == std::trunc(real_)); }

}  // namespace fmx
