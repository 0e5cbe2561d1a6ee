// Starts the run time once per test process with the test image.
#pragma once

#include "TestImage.h"

#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

inline void EnsureRuntime() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {
            {"Ferrox.Tests", &Demo::RegisterTestImage}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    ASSERT_TRUE(started) << (ferrox::RegistrationErrors().empty()
                                 ? std::string()
                                 : ferrox::RegistrationErrors().front());
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
    const ferrox::Image* TestImage() const { return ferrox::OpenAssembly("Ferrox.Tests.dll"); }
};
