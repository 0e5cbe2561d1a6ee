/*
 * Picks one member of a joined test program and hands GoogleTest a filter that names that member's
 * tests one by one. RunJoinedTestProgram strips the member flag, resolves the name, publishes the
 * choice through SetJoinedTestMember, then walks the registered tests to find each one's owner by
 * source file. The user's filter is applied here by MatchesTestFilter, because the generated list
 * of names takes its place. Each refusal returns 2 before any test runs.
 */
#include "ferrox/testing/JoinedTestProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Greedy match that remembers only the latest '*': on a mismatch the star takes one more character
// and matching resumes just after it. With name "aab" and pattern "*ab", the first 'a' matches,
// the second fails against 'b', so starN moves to 1 and "ab" then matches to the end.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Once the name is used up, only stars may be left in the pattern, since they can match
    // nothing: "Suite.Test*" accepts "Suite.Test", but "Suite.Test?" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesAny(std::string_view name, std::string_view patterns) {
    while (true) {
        size_t colon = patterns.find(':');
        if (MatchesPattern(name, patterns.substr(0, colon)))
            return true;
        // No colon left means the pattern just tried was the last; substr with npos had already
        // taken the whole rest.
        if (colon == std::string_view::npos)
            return false;
        patterns.remove_prefix(colon + 1);
    }
}

void ListMembers(std::span<const JoinedTestMember> members) {
    std::fprintf(stderr, "members:");
    for (const JoinedTestMember& member : members)
        std::fprintf(stderr, " %s", member.name);
    std::fprintf(stderr, "\n");
}

} // namespace

bool MatchesTestFilter(std::string_view name, std::string_view filter) {
    // The first '-' splits the filter, and a negative match overrides a positive one. "-Other.*"
    // has an empty positive part, so "Suite.Test" stays selected; "*-Suite.*" selects it and then
    // drops it.
    size_t dash = filter.find('-');
    std::string_view positive = filter.substr(0, dash);
    bool selected = positive.empty() ? true : MatchesAny(name, positive);
    if (dash != std::string_view::npos && MatchesAny(name, filter.substr(dash + 1)))
        selected = false;
    return selected;
}

int RunJoinedTestProgram(int argc, char** argv, std::span<const JoinedTestMember> members) {
    constexpr std::string_view kMemberFlag = "--member=";
    std::vector<char*> args;
    std::string memberName;
    bool named = false;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Index 0 is the program name and is always passed on. If the flag is repeated, the last
        // one counts.
        if (i > 0 && arg.starts_with(kMemberFlag)) {
            memberName = arg.substr(kMemberFlag.size());
            named = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int remaining = static_cast<int>(args.size());
    // The terminating null follows the argv convention; the count is taken before it is added, so
    // it is not counted as an argument.
    args.push_back(nullptr);
    ::testing::InitGoogleTest(&remaining, args.data());

    if (!named) {
        std::fprintf(stderr, "%s joins several test programs: name one with --member=<program>\n",
                     argc > 0 ? argv[0] : "this program");
        ListMembers(members);
        return 2;
    }
    int member = -1;
    for (size_t i = 0; i < members.size(); ++i)
        if (memberName == members[i].name)
            member = static_cast<int>(i);
    if (member < 0) {
        std::fprintf(stderr, "no member named \"%s\"\n", memberName.c_str());
        ListMembers(members);
        return 2;
    }
    // Must come before RUN_ALL_TESTS, because global environments ask for the running member in
    // their SetUp.
    SetJoinedTestMember(member, members[member].sources);

    // Every test must belong to one member: a test defined elsewhere (a header, a source that
    // is not listed) would otherwise silently run in no member's process.
    std::vector<std::set<std::string_view>> sources(members.size());
    // The sets hold string views, so file names compare by content and not by pointer. A path must
    // be spelled exactly as the compiler reports it for the test.
    for (size_t i = 0; i < members.size(); ++i)
        sources[i].insert(members[i].sources.begin(), members[i].sources.end());
    // Copied, because the flag itself is overwritten below.
    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string filter;
    bool orphans = false;
    ::testing::UnitTest& unitTest = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unitTest.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unitTest.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            int owner = -1;
            // The search stops at the first hit, so a source listed by two members belongs to the
            // earlier one.
            for (size_t i = 0; i < members.size() && owner < 0; ++i)
                if (sources[i].count(test.file()))
                    owner = static_cast<int>(i);
            if (owner < 0) {
                std::fprintf(stderr, "%s.%s (%s) is defined outside every member's sources\n",
                             test.test_suite_name(), test.name(), test.file());
                orphans = true;
                // The walk goes on so that one run reports all the orphans, including those the
                // user's filter would not select.
                continue;
            }
            std::string fullName = std::string(test.test_suite_name()) + "." + test.name();
            if (owner == member && MatchesTestFilter(fullName, userFilter))
                filter += (filter.empty() ? "" : ":") + fullName;
        }
    }
    if (orphans)
        return 2;
    // Nothing selected: a filter that matches no test (an empty one would match all).
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
    return RUN_ALL_TESTS();
}
