#pragma once
// A small engine world for the input tests: core classes, the time manager with a
// hand-driven clock and a fresh input manager per test.

#include "Input/InputManager.h"

#include <gtest/gtest.h>

class InputTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs one frame of dt seconds: the time manager advances, then ProcessInput.
    void Frame(float dt);

    InputManager* input = nullptr;
};
