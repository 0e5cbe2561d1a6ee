// Starts the run time once per test process with the class library, the registry and the
// game model's classes.
#pragma once

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::Game::Model::Tests {
void EnsureRuntime();

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};
} // namespace Vorn::Tarnwick::Game::Model::Tests
