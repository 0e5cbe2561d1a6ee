// GoogleTest forms of the run-time start: an assertion for fixtures that start on demand and
// a global test environment, so that a test main is one line.
#pragma once

#include "ferrox/testing/RuntimeStart.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <vector>

namespace ferrox::harness {

// StartRuntime as an assertion: ASSERT_TRUE(ferrox::harness::RuntimeStarted(images)); a
// failure carries StartError().
::testing::AssertionResult RuntimeStarted(std::span<const ImageDefinition> images,
                                          ClassLibrary classLibrary = ClassLibrary::Core);

// Starts the run time before the first test; a failed start fails the test program with the
// reason and no test runs.
// Derive from it to add a test program's own setup after the start.
class RuntimeEnvironment : public ::testing::Environment {
public:
    RuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                       ClassLibrary classLibrary = ClassLibrary::Core);
    void SetUp() override;

private:
    std::vector<ImageDefinition> m_Images;
    ClassLibrary m_ClassLibrary;
};

// Registers an environment with GoogleTest (which owns it); returns it so that a test main can
// be one namespace-scope line:
//   const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment({{"My.Tests", &Register}});
// In a joined test program (JoinedTestProgram.h) it starts the run time only in the process of
// the member whose source registered it.
::testing::Environment* AddRuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                                              ClassLibrary classLibrary = ClassLibrary::Core,
                                              const char* callerFile = __builtin_FILE());

} // namespace ferrox::harness
