// Starts the run time once per test process with the class library, the registry and the
// sample entity classes.
#pragma once

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Reference::Tests {
void EnsureRuntime();

class ReferenceTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};
} // namespace Vorn::ClientKit::Reference::Tests
