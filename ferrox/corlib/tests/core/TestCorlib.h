// Starts the run time once per test process with the class library's core classes.
#pragma once

#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace corlibtest {
void RegisterTestImage(ferrox::Image& image);
}

inline void EnsureCorlib() {
    static const bool started = [] {
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterCoreClasses);
        static const ferrox::ImageDefinition images[] = {
            {"Corlib.Tests", &corlibtest::RegisterTestImage}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    ASSERT_TRUE(started) << (ferrox::RegistrationErrors().empty()
                                 ? std::string()
                                 : ferrox::RegistrationErrors().front());
}

class CorlibTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCorlib(); }
};
