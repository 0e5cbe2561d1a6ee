// Starts the run time once per test process with the class library and the utility classes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn::Plexa::Tests {
void EnsureRuntime();

// A registered enumeration for the enumeration functions: declared out of value order.
enum class Kind : std::int32_t { None = 0, B = 2, A = 1, Negative = -1 };

class PlexaTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};
} // namespace Vorn::Plexa::Tests
