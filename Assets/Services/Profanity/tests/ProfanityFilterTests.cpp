// The word filter over small word lists: whole-word masking, partial name checks, rewrite rules,
// blank lines, a missing resource, the length cap and the match limit; its expressions agree
// with pcre2grep (caseless, UTF) on the same messages.
#include "Services/Profanity/ProfanityFilter.h"

#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace Vorn::Tarnwick::Services {
namespace TARNWICK_TEST_UNIT {

void RegisterTestClasses(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    ferrox::RegisterInterface<Game::Operators::IProfanityFilter>(image, "Vorn.Tarnwick.Services");
    RegisterProfanityFilterClasses(image);
}

// The pointer is set for the effect of the call: as a namespace-scope object it is initialised
// before main, so the runtime and the classes above are scheduled for set-up before a test body
// runs.
const auto* const kRuntime =
    ferrox::harness::AddRuntimeEnvironment({{"Vorn.Tarnwick.Services", &RegisterTestClasses}},
                                           ferrox::harness::ClassLibrary::CoreAndServices);

// The text resources by name, shared by the tests. Filter assigns the whole map and the
// missing-resource test assigns its own, so no test reads the lists left by an earlier one.
std::map<std::string, std::string> g_Files;

// An unknown name gives null, which Init reports as a missing resource; a name stored with ""
// gives a real empty string, which Init accepts. The map must keep the two apart.
ferrox::StringRef FromFiles(ferrox::StringRef name) {
    auto it = g_Files.find(name->ToUtf8());
    return it == g_Files.end() ? ferrox::StringRef() : ferrox::NewString(it->second);
}

// Loads both lists before Init reads them, and hands back a filter whose expressions are already
// built. An exception from Init reaches the calling test.
ferrox::Ref<ProfanityFilter> Filter(std::string words, std::string rules) {
    g_Files = {{"profanity.en", std::move(words)}, {"profanityRules.en", std::move(rules)}};
    auto filter = ProfanityFilter::New(ProfanityTextSource::Static(&FromFiles));
    filter->Init();
    return filter;
}

// Blank lines (also white space only, and CR line ends) anywhere; a suffix; a word that is
// already a partial pattern; a look-alike rule.
const char* const kWords = "\n  \ndarn;\r\nheck;s?\n\n\\w*?poo;\n   \t\nbad;\n";
// The spaces around the rule's two halves are not part of it: it turns "a" into "[a@4]", so "darn"
// becomes "d[a@4]rn" and also catches "d@rn" and "d4rn".
const char* const kRules = "\n \na ; [a@4]\n\n";

std::string Text(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : "<null>";
}

TEST(ProfanityFilter, MasksWholeWordsKeepingTheLength) {
    auto f = Filter(kWords, kRules);
    struct Case {
        const char* in;
        const char* out;
    };
    // The optional "s?" counts towards the mask: "heck" gives four stars, "hecks" five. The text
    // with umlauts shows that letters of several UTF-8 bytes neither shift nor lengthen the mask.
    const Case cases[] = {
        {"nothing to see here", "nothing to see here"},
        {"darn it", "**** it"},
        {"DaRn it", "**** it"},
        {"oh heck, hecks!", "oh ****, *****!"},
        {"d@rn and d4rn", "**** and ****"},
        {"darned darnit", "darned darnit"}, // inside a longer word: chat keeps it
        {"b@d poo", "*** ***"},
        {"", ""},
        {"Fahrvergnügen darn ünd", "Fahrvergnügen **** ünd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(f->FilterText(ferrox::NewString(c.in))), c.out) << c.in;
    // With no match the very same string object comes back, not an equal copy, hence the
    // comparison of pointers.
    auto clean = ferrox::NewString("all clean");
    EXPECT_EQ(f->FilterText(clean).Get(), clean.Get());
    EXPECT_FALSE(f->FilterText({}));
}

TEST(ProfanityFilter, EachMatchIsReplacedByStarsOfTheWholeMatchLength) {
    auto f = Filter(kWords, kRules);
    struct Case {
        const char* in;
        const char* stars; // the first match's replacement
    };
    const Case cases[] = {
        {"darn it", "****"},
        {"so HECKS", "*****"},
        {"a b@d day", "***"},
    };
    for (const auto& c : cases) {
        // The getter answers the first expression only; this short list fits in one, so each
        // listed word can be found through it.
        auto match = f->get_regexFilter()->Match(ferrox::NewString(c.in));
        ASSERT_TRUE(match->get_Success()) << c.in;
        EXPECT_EQ(Text(f->ReplaceMatchWithStars(match)), c.stars) << c.in;
    }
    EXPECT_THROW(f->ReplaceMatchWithStars({}), ferrox::ScriptException);
}

TEST(ProfanityFilter, NamesHoldingAWordAreRefusedOnlyByThePartialCheck) {
    auto f = Filter(kWords, kRules);
    struct Case {
        const char* name;
        bool full;
        bool partial;
    };
    // "kapoo" fails even the full-word check because its list entry brings its own "\w*?": that
    // part takes "ka", and the word boundaries then fall around the entire name. "Darnell" has no
    // boundary after "darn", so only the partial check finds it.
    const Case cases[] = {
        {"Darnell", false, true},    {"xxdarnxx", false, true}, {"darn", true, true},
        {"SirHeckles", false, true}, {"kapoo", true, true},     {"Kapoo x", true, true},
        {"Badger", false, true},     {"b4dger", false, true},   {"Goodname", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f->HasProfanities(ferrox::NewString(c.name), false), c.full) << c.name;
        EXPECT_EQ(f->HasProfanities(ferrox::NewString(c.name), true), c.partial) << c.name;
    }
}

TEST(ProfanityFilter, ExpressionsAreBuiltFromTheListsInOrder) {
    auto f = Filter(kWords, kRules);
    // Four alternatives come out of a list full of blank lines. A blank line must add none, since
    // "\b()\b" would match at any word boundary and so flag ordinary text.
    EXPECT_EQ(Text(f->get_regexFilter()->ToString()),
              "\\b(d[a@4]rn)\\b|\\b(hecks?)\\b|\\b(\\w*?poo)\\b|\\b(b[a@4]d)\\b");
    // The partial form drops the suffix ("s?" is gone after "heck") and wraps the word in "\w*?"
    // and ".*?". An entry that already starts with "\w*?" is taken as it stands, so "poo" still
    // has to end a word.
    EXPECT_EQ(Text(f->get_regexFilterPartialMatch()->ToString()),
              "\\b(\\w*?d[a@4]rn.*?)\\b|\\b(\\w*?heck.*?)\\b|\\b(\\w*?poo)\\b|"
              "\\b(\\w*?b[a@4]d.*?)\\b");
}

TEST(ProfanityFilter, MissingResourceEndsInitWithRuntimeException) {
    // Only the rules are present, so the word list is the resource that fails. Filter is not used
    // here because the object must outlive the failed Init.
    g_Files = {{"profanityRules.en", ""}};
    auto f = ProfanityFilter::New(ProfanityTextSource::Static(&FromFiles));
    try {
        f->Init();
        FAIL() << "no exception";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass()->name, "RuntimeException");
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "File profanity.en reading error");
    }
    // The getters build on first use.
    g_Files = {{"profanity.en", "darn;"}, {"profanityRules.en", ""}};
    // Init is not called again: after the failure the filter holds no half-built state that would
    // stop FilterText from building from the new lists.
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString("darn"))), "****");
}

TEST(ProfanityFilter, EmptyWordListFindsNothing) {
    // Blank lines alone leave no words, and the result must be an expression that matches nothing,
    // not an empty one that matches everywhere.
    auto f = Filter("\n\n", "");
    EXPECT_FALSE(f->HasProfanities(ferrox::NewString("anything"), true));
    EXPECT_FALSE(f->HasProfanities(ferrox::NewString("anything"), false));
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString("anything"))), "anything");
}

TEST(ProfanityFilter, OverTheLengthCapATextIsMaskedWholeAndANameRefused) {
    auto f = Filter(kWords, kRules);
    // A run of "x" holds no listed word, so the stars can come only from the cap. The cap itself
    // is allowed: 2001 units are masked, 2000 come back unchanged.
    std::string longText(static_cast<std::size_t>(ProfanityFilter::kMaxTextLength) + 1, 'x');
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString(longText))), std::string(longText.size(), '*'));
    EXPECT_TRUE(f->HasProfanities(ferrox::NewString(longText), false));
    std::string atCap(static_cast<std::size_t>(ProfanityFilter::kMaxTextLength), 'x');
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString(atCap))), atCap);
}

TEST(ProfanityFilter, PastTheMatchLimitATextIsMaskedWholeAndANameRefused) {
    // A nested repetition backtracks exponentially on a near miss.
    auto f = Filter("(a+)+b;\n", "");
    // Forty "a" can be split into groups in 2^39 ways, and each fails at the "!". The final "b" is
    // needed: PCRE2 knows that a match must contain one and would reject a text without it at
    // once, never reaching the limit.
    std::string message = std::string(40, 'a') + "!b";
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString(message))), std::string(message.size(), '*'));
    EXPECT_TRUE(f->HasProfanities(ferrox::NewString(message), false));
    EXPECT_TRUE(f->HasProfanities(ferrox::NewString(message), true));
    // The same expression on a text that does match stays far below the limit, so only the word is
    // masked.
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString("aab ok"))), "*** ok");
}

// A long list and a long ordinary message stay within the match limit: nothing is masked.
TEST(ProfanityFilter, LongListAndLongCleanMessageStayUnderTheLimit) {
    // A fixed seed gives the same words on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the upper bits are used because the low ones of such a
    // generator repeat quickly.
    std::uint32_t seed = 1;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    // Both bounds are included: word(4, 8) takes 4 plus a remainder of 0 to 4.
    auto word = [&](int min, int max) {
        std::string w;
        int n = min + static_cast<int>(next() % static_cast<unsigned>(max - min + 1));
        for (int i = 0; i < n; ++i)
            w += static_cast<char>('a' + next() % 26);
        return w;
    };
    std::string words, last;
    // Each word has at least 5 letters, so the list exceeds 10000 units against a kChunkUnits of
    // 6000 and cannot fit in one expression.
    for (int i = 0; i < 2000; ++i) {
        last = "q" + word(4, 8); // no message word starts with q
        words += last + ";\n";
    }
    std::string message;
    // The loop adds a word only below 1990 units, and a word with its space takes at most 9, so
    // the message ends at 1998 or less, under the cap.
    while (message.size() < static_cast<std::size_t>(ProfanityFilter::kMaxTextLength) - 10) {
        std::string w = word(2, 8);
        if (w[0] == 'q')
            w[0] = 'x';
        message += w + " ";
    }
    ferrox::Ref<ProfanityFilter> f;
    try {
        f = Filter(words, kRules);
    } catch (const ferrox::ScriptException& e) {
        FAIL() << ferrox::ExceptionMessage(e.Get());
    }
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString(message))), message);
    // Only the full-word check is made on the message: a "q" inside one of its words could still
    // begin a listed word.
    EXPECT_FALSE(f->HasProfanities(ferrox::NewString(message), false));
    // The list's last word lies in a later expression than the first: still found.
    EXPECT_GT(f->get_regexFilter()->ToString()->GetLength(), 0);
    EXPECT_EQ(f->get_regexFilter()->ToString()->ToUtf8().find(last), std::string::npos);
    EXPECT_EQ(Text(f->FilterText(ferrox::NewString("x " + last))),
              "x " + std::string(last.size(), '*'));
    EXPECT_TRUE(f->HasProfanities(ferrox::NewString("xx" + last + "yy"), true));
}

// pcre2grep's verdict (caseless, UTF) for one line: does the pattern match?
bool PeerMatches(const std::string& pattern, const std::string& line) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/profanity-peer-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    // The pattern travels in a file, so the shell never interprets its backslashes, brackets and
    // bars.
    std::string patternFile = std::string(dir) + "/pattern";
    std::string input = std::string(dir) + "/input";
    // Each stream is a temporary, closed at the end of its statement, so both files are complete
    // before the command reads them.
    std::ofstream(patternFile) << pattern << "\n";
    std::ofstream(input) << line << "\n";
    std::string command =
        "pcre2grep -q -i -u -f '" + patternFile + "' '" + input + "' >/dev/null 2>&1";
    // Zero means that pcre2grep found a match; its codes for no match and for an error both read
    // as false.
    int rc = std::system(command.c_str());
    // The files go first because rmdir removes only an empty directory.
    std::remove(patternFile.c_str());
    std::remove(input.c_str());
    rmdir(dir);
    return rc == 0;
}

TEST(ProfanityFilter, AgreesWithPcre2grep) {
    if (std::system("command -v pcre2grep >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pcre2grep (pcre2-utils) is not installed";
    auto f = Filter(kWords, kRules);
    // These texts stand for the whole filter only while the list fits in one expression, as this
    // one does.
    const std::string full = Text(f->get_regexFilter()->ToString());
    const std::string partial = Text(f->get_regexFilterPartialMatch()->ToString());
    const char* const messages[] = {"nothing here", "DARN",        "d@rn it",        "darned",
                                    "Heckles",      "hecks",       "kapoo",          "b4d",
                                    "Badger",       "Straße darn", "no match at all"};
    for (const char* m : messages) {
        EXPECT_EQ(f->HasProfanities(ferrox::NewString(m), false), PeerMatches(full, m)) << m;
        EXPECT_EQ(f->HasProfanities(ferrox::NewString(m), true), PeerMatches(partial, m)) << m;
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Services
