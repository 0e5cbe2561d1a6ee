// Starts the run time once per test process with the test image.
#pragma once

#include "TestImage.h"

#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

inline void EnsureRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Ferrox.Tests", &Demo::RegisterTestImage}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::None));
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
    const ferrox::Image* TestImage() const { return ferrox::OpenAssembly("Ferrox.Tests.dll"); }
};
