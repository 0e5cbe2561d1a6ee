// The first member of the joined self-test program: it starts the run time through a global
// environment, which only its own process may set up.
#include "ferrox/testing/JoinedTestMember.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

void RegisterNothing(ferrox::Image&) {}

const auto* const kRuntime =
    ferrox::harness::AddRuntimeEnvironment({{"Joined.First", &RegisterNothing}});

TEST(JoinedFirstMember, RunsItsOwnTestsAfterItsEnvironment) {
    EXPECT_TRUE(JoinedTestMemberDefines(__FILE__));
    ASSERT_TRUE(ferrox::IsInitialized());
    EXPECT_NE(ferrox::OpenAssembly("Joined.First.dll"), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
