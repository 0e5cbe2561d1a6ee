// A test program joined from several: the sources of each member program compile into one
// executable (they share their headers' parse and their link), and each run executes the tests
// of one member, named by --member=<program>. CTest keeps one test per member, so each still
// runs in a process of its own, with its own script image and its own global state.
#pragma once

#include "ferrox/testing/JoinedTestMember.h"

#include <span>
#include <string_view>

struct JoinedTestMember {
    const char* name;
    // The member's source files, as the joined units include them: a test belongs to the
    // member whose source defines it.
    std::span<const char* const> sources;
};

// The joined program's main: takes --member=<name> out of the arguments, initialises
// GoogleTest with the rest, and runs the member's tests that the given filter
// (--gtest_filter) selects. Fails without running a test when no member is named, the name is
// unknown, or a test is defined outside every member's sources.
int RunJoinedTestProgram(int argc, char** argv, std::span<const JoinedTestMember> members);

// GoogleTest's filter grammar, which the joined main applies itself before it hands GoogleTest
// the member's tests by name: "POSITIVE[-NEGATIVE]", each a ':'-separated list of patterns
// with '*' and '?'; an empty positive part selects every test.
bool MatchesTestFilter(std::string_view fullName, std::string_view filter);
