// Starts the run time once per test process with the class library and the container classes.
#pragma once

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Compression::Tests {
void EnsureRuntime();

class CompressionTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};
} // namespace Vorn::ClientKit::Compression::Tests
