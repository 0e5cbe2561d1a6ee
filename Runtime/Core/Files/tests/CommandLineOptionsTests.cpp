#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Files/CommandLine.h"
#include "Core/Files/CommandLineOptions.h"

namespace TARNWICK_TEST_UNIT {

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST(CommandLineOptions, EachRowIsWellFormedAndNamedOnce) {
    std::set<std::string> names;
    for (const CommandLineOption& option : GetCommandLineOptions()) {
        const std::string name = option.name;
        ASSERT_GE(name.size(), 2u) << name;
        EXPECT_EQ(name[0], '-') << name;
        EXPECT_EQ(name.find_first_of(" \t\n"), std::string::npos) << name;
        ASSERT_NE(option.help, nullptr) << name;
        EXPECT_NE(std::string(option.help), "") << name;
        EXPECT_EQ(std::string(option.help).find('\n'), std::string::npos) << name;
        if (option.argument != nullptr)
            EXPECT_NE(std::string(option.argument), "") << name;
        // No two rows (nor a row and an alias) that the engine's any-case compare could mix up.
        EXPECT_TRUE(names.insert(Lowered(name)).second) << name;
        if (option.alias != nullptr)
            EXPECT_TRUE(names.insert(Lowered(option.alias)).second) << option.alias;
        // Every row is found by its own name.
        EXPECT_EQ(FindCommandLineOption(name), &option) << name;
    }
}

TEST(CommandLineOptions, LookUpByLayer) {
    struct Case {
        const char* argument;
        const char* row; // null: not an option
    };
    const Case cases[] = {
        {"-frames", "-frames"},
        {"-Frames", nullptr}, // the host's options are exact
        {"--frames", nullptr},
        {"-frame", nullptr},
        {"--help", "--help"},
        {"-h", "--help"},
        {"-H", nullptr},
        {"-batchmode", "-batchmode"},
        {"-BatchMode", "-batchmode"}, // the engine's in any letter case
        {"-DATAFOLDER", "-datafolder"},
        {"--batchmode", nullptr},
        {"batchmode", nullptr},
        {"-", nullptr},
        {"", nullptr},
        {"-batchmodex", nullptr},
    };
    for (const Case& c : cases) {
        const CommandLineOption* option = FindCommandLineOption(c.argument);
        if (c.row == nullptr) {
            EXPECT_EQ(option, nullptr) << c.argument;
        } else {
            ASSERT_NE(option, nullptr) << c.argument;
            EXPECT_STREQ(option->name, c.row) << c.argument;
        }
    }
    EXPECT_NE(FindEngineCommandLineOption("FmodProfiler"), nullptr);
    EXPECT_EQ(FindEngineCommandLineOption("frames"), nullptr); // a host option
    EXPECT_EQ(FindEngineCommandLineOption("-batchmode"), nullptr);
    EXPECT_EQ(FindEngineCommandLineOption(""), nullptr);
}

// The engine answers only for its own rows: a host option, or a name in no row, is not there
// for it though it is on the command line.
TEST(CommandLineOptions, EngineGettersReadOnlyTheEnginesRows) {
    std::vector<const char*> arguments = {"player",  "-frames",     "5", "-nosuch",   "x",
                                          "-online", "-datafolder", "d", "-automated"};
    ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    EXPECT_FALSE(HasCommandLineArgument("frames"));
    EXPECT_TRUE(GetCommandLineArgumentValues("frames").empty());
    EXPECT_FALSE(HasCommandLineArgument("online"));
    EXPECT_FALSE(HasCommandLineArgument("nosuch"));
    EXPECT_EQ(GetFirstCommandLineArgumentValue("nosuch"), "");
    EXPECT_EQ(GetFirstCommandLineArgumentValue("datafolder"), "d");
    EXPECT_TRUE(IsAutomated());
    EXPECT_FALSE(IsBatchmode());
    EXPECT_FALSE(HasCommandLineArgument(nullptr));
    // The stored arguments are all kept, for the scripting run time.
    EXPECT_EQ(GetArgumentCount(), 9);
    const char* none[] = {"player"};
    ParseCommandLine(1, none);
}

TEST(CommandLineOptions, HelpPrintsEveryRowUnderItsLayer) {
    const std::string help = FormatCommandLineHelp("prog");
    ASSERT_EQ(help.rfind("usage: prog [options]\n", 0), 0u) << help;
    const size_t host = help.find("The player's host");
    const size_t engine = help.find("The engine");
    ASSERT_NE(host, std::string::npos) << help;
    ASSERT_NE(engine, std::string::npos) << help;
    EXPECT_LT(host, engine);
    for (const CommandLineOption& option : GetCommandLineOptions()) {
        std::string head = option.alias != nullptr
                               ? std::string("  ") + option.alias + ", " + option.name
                               : std::string("  ") + option.name;
        if (option.argument != nullptr)
            head += std::string(" ") + option.argument;
        const size_t at = help.find("\n" + head + " ");
        ASSERT_NE(at, std::string::npos) << head << "\n" << help;
        EXPECT_EQ(at > engine, option.layer == CommandLineLayer::kEngine) << head;
        // The help text follows on the option's line and the lines after it, word for word.
        size_t end = help.size();
        for (const char* next : {"\n  -", "\nThe "})
            end = std::min(end, help.find(next, at + 1));
        std::istringstream words(help.substr(at + 1 + head.size(), end - at - 1 - head.size()));
        std::string printed, word;
        while (words >> word)
            printed += (printed.empty() ? "" : " ") + word;
        EXPECT_EQ(printed, option.help) << head;
    }
    // Lines fit 80 columns (a word longer than a line excepted); a continuation starts in the
    // help column.
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(' ', 27) != std::string::npos)
            EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("   ", 0) == 0) {
            EXPECT_EQ(line.find_first_not_of(' '), 27u) << line;
        }
    }
    EXPECT_NE(help.find("\n  -h, --help               print these options and exit\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  -command STATE:NAME[=KEY][@FRAMES]  as -tap,"), std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  -frames N                quit after N frames"), std::string::npos)
        << help;
}

} // namespace TARNWICK_TEST_UNIT
