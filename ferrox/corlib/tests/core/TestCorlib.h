// Starts the run time once per test process with the class library's core classes.
#pragma once

#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace corlibtest {
void RegisterTestImage(ferrox::Image& image);
}

inline void EnsureCorlib() {
    static const ferrox::ImageDefinition images[] = {
        {"Corlib.Tests", &corlibtest::RegisterTestImage}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

class CorlibTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCorlib(); }
};
