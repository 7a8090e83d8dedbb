// Helpers shared by the host stand-in's tests: host texts from UTF-8 and back, and a fixture that
// starts every test with a fresh host model.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostModel.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace hosttest {

inline fmx::Text text(const std::string& utf8) { return host::textFromUtf8(utf8); }
inline std::string utf8(const fmx::Text& t) { return host::utf8FromText(t); }

inline fmx::Data textData(const std::string& utf8) {
    fmx::Data d;
    d.SetAsText(text(utf8), fmx::Locale());
    return d;
}

inline fmx::Data numberData(int64_t value) {
    fmx::FixPt n;
    n.AssignInt64(value);
    fmx::Data d;
    d.SetAsNumber(n);
    return d;
}

class FreshHost : public ::testing::Test {
protected:
    void SetUp() override { host::HostModel::instance().reset(); }
    void TearDown() override { host::HostModel::instance().reset(); }
    host::HostModel& model() { return host::HostModel::instance(); }
};

}  // namespace hosttest
