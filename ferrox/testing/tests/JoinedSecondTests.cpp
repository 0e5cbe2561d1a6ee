// The second member of the joined self-test program: the first member's environment is
// registered in this process too, but must not start the run time here; and the filter the
// joined main applies is GoogleTest's.
#include "ferrox/testing/JoinedTestProgram.h"

#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

TEST(JoinedSecondMember, RunsWithoutTheOtherMembersEnvironment) {
    EXPECT_TRUE(JoinedTestMemberDefines(__FILE__));
    EXPECT_FALSE(ferrox::IsInitialized());
}

TEST(JoinedTestFilter, MatchesAsGoogleTestDoes) {
    struct Case {
        const char* name;
        const char* filter;
        bool selected;
    };
    const Case cases[] = {
        {"Suite.Test", "*", true},
        {"Suite.Test", "", true},
        {"Suite.Test", "Suite.Test", true},
        {"Suite.Test", "Suite.Tes", false},
        {"Suite.Test", "Suite.*", true},
        {"Suite.Test", "Other.*:Suite.T?st", true},
        {"Suite.Test", "Other.*:Suite.T?t", false},
        {"Suite.Test", "*-Suite.*", false},
        {"Suite.Test", "-Other.*", true},
        {"Suite.Test", "-Suite.Test", false},
        {"Suite.Test", "S*e.*t-*.X:*.Y", true},
        {"Suite.Test", "*.*-*.Y:Suite.*", false},
        {"Param/Suite.Test/3", "Param/*/*", true},
        {"Suite.Test", "**Test", true},
        {"Suite.Test", "Suite.Test*", true},
        {"Suite.Test", "Suite.Test?", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesTestFilter(c.name, c.filter), c.selected)
            << c.name << " against \"" << c.filter << "\"";
}

} // namespace TARNWICK_TEST_UNIT
