/*
 * Checks the regular expression classes with one table of patterns against inputs, one table of
 * replacements, and single tests for groups, indices, empty matches, bad arguments and limits.
 * Inputs are mostly written as UTF-8, while the positions of matches are counted in UTF-16 units.
 * Patterns run both interpreted and with the Compiled option, and the results must not differ. The
 * last two tests cover subjects that need much stack or endless backtracking, where SetMatchLimit
 * turns a runaway search into an exception.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"

namespace {

using namespace System::Text::RegularExpressions;
using ferrox::NewString;

struct MatchCase {
    const char* pattern;
    RegexOptions options;
    const char* input;
    bool matches;
};

class RegexMatchTest : public ServicesTest, public ::testing::WithParamInterface<MatchCase> {};

// IsMatch searches, so a pattern without anchors may match anywhere: \d+ finds the 42 in "x42". In
// "hi K@R0!" there is a word boundary before the K and after the 0, and IgnoreCase does the rest.
// In "hikaro" the k follows a letter, so the first \b fails. The bytes c3 bc in the last row are
// the UTF-8 form of a non-ASCII letter, which \w has to accept in compiled patterns too.
INSTANTIATE_TEST_SUITE_P(
    Table, RegexMatchTest,
    ::testing::Values(
        // The identifier check of the analytics bridge.
        MatchCase{"^[A-Za-z0-9_-]*$", RegexOptions::None, "level_up-2", true},
        MatchCase{"^[A-Za-z0-9_-]*$", RegexOptions::None, "", true},
        MatchCase{"^[A-Za-z0-9_-]*$", RegexOptions::None, "with space", false},
        MatchCase{"^[A-Za-z0-9_-]*$", RegexOptions::None, "ümlaut", false},
        MatchCase{"^[A-Za-z0-9_-]*$", RegexOptions::None, "trail\n", true}, // $ before a final \n
        MatchCase{"^abc$", RegexOptions::IgnoreCase, "ABC", true},
        MatchCase{"^b$", RegexOptions::Multiline, "a\nb\nc", true},
        MatchCase{"^b$", RegexOptions::None, "a\nb\nc", false},
        MatchCase{"a.c", RegexOptions::None, "a\nc", false},
        MatchCase{"a.c", RegexOptions::Singleline, "a\nc", true},
        MatchCase{"\\d+", RegexOptions::None, "x42", true},
        MatchCase{"(?<=@)\\w+", RegexOptions::None, "user@host", true},
        MatchCase{"a b", RegexOptions::IgnorePatternWhitespace, "ab", true},
        // Machine code matches as the interpreter does.
        MatchCase{"\\b(k[a@4]r[o0])\\b", RegexOptions::IgnoreCase | RegexOptions::Compiled,
                  "hi K@R0!", true},
        MatchCase{"\\b(k[a@4]r[o0])\\b", RegexOptions::IgnoreCase | RegexOptions::Compiled,
                  "hikaro", false},
        MatchCase{"^\\w+$", RegexOptions::Compiled, "\xc3\xbcml", true}));

TEST_P(RegexMatchTest, MatchesAsTheTableSays) {
    auto regex = ferrox::New<Regex>(NewString(GetParam().pattern), GetParam().options);
    EXPECT_EQ(regex->IsMatch(NewString(GetParam().input)), GetParam().matches);
}

// Groups are numbered by their opening brackets, named ones included: key is group 1 and the
// digits are group 2.
TEST_F(ServicesTest, MatchGivesGroupsByNumberAndName) {
    auto regex = ferrox::New<Regex>(NewString("(?<key>\\w+)=(\\d+)?"));
    auto match = regex->Match(NewString("  volume= ; speed=42"));
    ASSERT_TRUE(match->get_Success());
    // Two spaces come before "volume=", so the match starts at index 2.
    EXPECT_EQ(match->get_Index(), 2);
    EXPECT_EQ(match->get_Value()->ToUtf8(), "volume=");
    EXPECT_EQ(match->GetGroup(NewString("key"))->get_Value()->ToUtf8(), "volume");
    // The optional group took no part in this match. It is still there, with an empty value, and
    // get_Success tells it from a group that matched an empty text.
    EXPECT_FALSE(match->GetGroup(2)->get_Success());
    EXPECT_EQ(match->GetGroup(2)->get_Value()->ToUtf8(), "");
    // An unknown name gives a failed group, not null, so callers can chain calls on it.
    EXPECT_FALSE(match->GetGroup(NewString("nope"))->get_Success());
    auto next = match->NextMatch();
    ASSERT_TRUE(next->get_Success());
    EXPECT_EQ(next->GetGroup(2)->get_Value()->ToUtf8(), "42");
    // Past the last match the result is again an object without success, not null.
    EXPECT_FALSE(next->NextMatch()->get_Success());
}

TEST_F(ServicesTest, IndicesCountUtf16Units) {
    // The emoji is a surrogate pair: two units before "x".
    auto match = Regex::Match(NewString("\xF0\x9F\x98\x80x"), NewString("x"));
    EXPECT_EQ(match->get_Index(), 2);
    // An unpaired surrogate in the input does not stop matching.
    auto broken = ferrox::NewStringUtf16(u"\xD800 ab");
    // The unpaired surrogate counts as one unit and the space as another, so "ab" starts at index
    // 2.
    EXPECT_EQ(Regex::Match(broken, NewString("ab"))->get_Index(), 2);
}

TEST_F(ServicesTest, MatchesReplaceAndSplitHandleEmptyMatches) {
    auto regex = ferrox::New<Regex>(NewString("a*"));
    auto matches = regex->Matches(NewString("baaa"));
    // The three matches are the empty one before b, "aaa", and the empty one at the end of the
    // text.
    ASSERT_EQ(matches.Length(), 3);
    EXPECT_EQ(matches[1]->get_Value()->ToUtf8(), "aaa");
    // Empty matches are replaced too: one before b, then "aaa", then one before c and one at the
    // end. The two dashes in the middle come from "aaa" and the empty match right after it.
    EXPECT_EQ(regex->Replace(NewString("baaac"), NewString("-"))->ToUtf8(), "-b--c-");
    auto parts = Regex::Split(NewString("a1b22c"), NewString("\\d+"));
    ASSERT_EQ(parts.Length(), 3);
    EXPECT_EQ(parts[2]->ToUtf8(), "c");
    // Captured separators become parts of the result: a , b ; c makes five.
    auto withGroups = Regex::Split(NewString("a,b;c"), NewString("([,;])"));
    ASSERT_EQ(withGroups.Length(), 5);
    EXPECT_EQ(withGroups[1]->ToUtf8(), ",");
}

struct ReplaceCase {
    const char* pattern;
    const char* input;
    const char* replacement;
    const char* result;
};

class RegexReplaceTest : public ServicesTest, public ::testing::WithParamInterface<ReplaceCase> {};

// $$ gives one dollar sign, and $0 and $& both give the whole match. A reference to a group that
// the pattern lacks, such as $9, stays in the result as written.
INSTANTIATE_TEST_SUITE_P(Table, RegexReplaceTest,
                         ::testing::Values(ReplaceCase{"(\\w+) (\\w+)", "hello world", "$2 $1",
                                                       "world hello"},
                                           ReplaceCase{"(?<a>x)", "axb", "[${a}]", "a[x]b"},
                                           ReplaceCase{"x", "axb", "$$", "a$b"},
                                           ReplaceCase{"x+", "axxb", "<$0|$&>", "a<xx|xx>b"},
                                           ReplaceCase{"x", "axb", "$9", "a$9b"},
                                           ReplaceCase{"\\s+", " a  b ", " ", " a b "},
                                           ReplaceCase{"z", "abc", "q", "abc"}));

TEST_P(RegexReplaceTest, SubstitutesGroups) {
    // The static Replace takes the input before the pattern, the reverse of the order of the
    // fields in ReplaceCase.
    EXPECT_EQ(Regex::Replace(NewString(GetParam().input), NewString(GetParam().pattern),
                             NewString(GetParam().replacement))
                  ->ToUtf8(),
              GetParam().result);
}

TEST_F(ServicesTest, BadPatternsAndArgumentsRaise) {
    EXPECT_EQ(RaisedClass([] { ferrox::New<Regex>(NewString("(unclosed")); }),
              "System.ArgumentException");
    EXPECT_EQ(RaisedClass([] { ferrox::New<Regex>(nullptr); }), "System.ArgumentNullException");
    auto regex = ferrox::New<Regex>(NewString("a"));
    EXPECT_EQ(RaisedClass([&] { regex->IsMatch(nullptr); }), "System.ArgumentNullException");
    // The start index 5 lies beyond the end of a text of length 1.
    EXPECT_EQ(RaisedClass([&] { regex->Match(NewString("a"), 5); }),
              "System.ArgumentOutOfRangeException");
    // The space is escaped as well, so the result keeps its meaning under IgnorePatternWhitespace.
    EXPECT_EQ(Regex::Escape(NewString("a.b*c (d)"))->ToUtf8(), "a\\.b\\*c\\ \\(d\\)");
    EXPECT_TRUE(Regex::IsMatch(NewString("a.b"), Regex::Escape(NewString("a.b"))));
    EXPECT_FALSE(Regex::IsMatch(NewString("axb"), Regex::Escape(NewString("a.b"))));
}

TEST_F(ServicesTest, CompiledPatternsMatchWhatOutgrowsTheMachineStack) {
    // Each repetition of the group takes machine stack: 40,000 of them outgrow it, and the
    // match is run again interpreted instead of failing.
    auto subject = NewString(std::string(40000, 'a') + "c");
    for (RegexOptions options : {RegexOptions::None, RegexOptions::Compiled}) {
        auto regex = ferrox::New<Regex>(NewString("(a|b)*c"), options);
        auto match = regex->Match(subject);
        ASSERT_TRUE(match->get_Success()) << static_cast<int>(options);
        // The match covers the whole subject: 40,000 letters a and the final c.
        EXPECT_EQ(match->get_Length(), 40001);
    }
    // The match limit still stops a runaway compiled pattern.
    auto runaway = ferrox::New<Regex>(NewString("((a+)+b)"), RegexOptions::Compiled);
    runaway->SetMatchLimit(100000);
    // The test asks for some exception and leaves its class open.
    EXPECT_NE(RaisedClass([&] { runaway->IsMatch(NewString(std::string(40, 'a') + "!b")); }), "");
}

TEST_F(ServicesTest, MatchLimitStopsRunawayBacktracking) {
    // Nested repetition on a near miss backtracks exponentially.
    auto subject = NewString(std::string(40, 'a') + "!b");
    auto regex = ferrox::New<Regex>(NewString("((a+)+b)"));
    EXPECT_EQ(regex->MatchLimit(), 0u);
    regex->SetMatchLimit(100000);
    // After the 40 letters comes "!", so no b can follow the run. A run of n letters can be cut
    // into pieces in 2^(n-1) ways, far more for 40 than the limit of 100,000 allows. The b at the
    // end of the subject means the search cannot be given up early for lack of one.
    EXPECT_NE(RaisedClass([&] { regex->IsMatch(subject); }), "");
    // The same limit leaves ordinary matches alone.
    EXPECT_TRUE(regex->IsMatch(NewString("aab")));
    EXPECT_FALSE(regex->IsMatch(NewString("ccc")));
}

} // namespace
