// The order loggers: pattern conversion and formatting, and the two log files across runs, at
// their caps and when a write fails.
#include "ClientKit/Orders/OrderExecutor.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/EngineLog.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::ClientKit::Orders {
namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line ends byte for byte, which the exact comparisons below rely on. A file
    // that cannot be opened reads as an empty string and raises no error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ferrox::Ref<LogEntryList> Lines(std::initializer_list<const char*> lines) {
    auto list = LogEntryList::New();
    for (const char* line : lines)
        list->Add(ferrox::NewString(line));
    return list;
}

TEST(ServerOrderLoggerTest, PatternsBecomeFormattedLines) {
    auto logger = ServerOrderLogger::New();
    // The list is fetched before anything is logged, so the later checks also show that it is the
    // logger's live list and not a snapshot.
    auto entries = logger->GetLogEntries();
    logger->Log("E:%d K:%d", 3, 4);
    logger->Log("%s took %d of %s", ferrox::NewString("A"), 2, ferrox::NewString("B"));
    // With no marker in the pattern the argument leaves no trace in the line.
    logger->Log("no markers", 1);
    // Only %f is converted here: %% stays doubled and %x stays as written, so neither uses up an
    // argument.
    logger->Log("ratio %f, 100%% sure, %x kept", 0.5f);
    // The braces already in the pattern survive conversion and upset the formatter. The fallback
    // joins the raw pattern and the argument with a bar, giving "{brace} %d | 1".
    logger->Log("{brace} %d", 1); // cannot be formatted: kept raw with its arguments
    logger->Log("%f then %d then %f", 2.25, true, -1.5f); // each argument in its default form
    ASSERT_EQ(entries->Count(), 6);                       // the same list grows
    EXPECT_EQ((*entries)[0]->ToUtf8(), "E:3 K:4");
    EXPECT_EQ((*entries)[1]->ToUtf8(), "A took 2 of B");
    EXPECT_EQ((*entries)[2]->ToUtf8(), "no markers");
    EXPECT_EQ((*entries)[3]->ToUtf8(), "ratio 0.5, 100%% sure, %x kept");
    EXPECT_EQ((*entries)[4]->ToUtf8(), "{brace} %d | 1");
    EXPECT_EQ((*entries)[5]->ToUtf8(), "2.25 then True then -1.5");
    // Markers are numbered by position from 0, whatever their letter, so the type of an argument
    // need not match its marker.
    EXPECT_EQ(ServerOrderLogger::ConvertPattern("%s%d%s"), "{0}{1}{2}");
}

class FileLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test name keep the folders of different tests apart. The same name can
        // come up again in a later run, so leftovers are removed before the folder is created.
        folder = fs::temp_directory_path() /
                 ("orderlogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Both hooks capture this fixture. Each message is stored as the number of its type, a
        // space and the text, which is the form the tests compare.
        Diagnostics::EngineLog log;
        log.temporaryCachePath = [this] { return folder.string(); };
        log.debugLog = [this](Diagnostics::LogType type, const std::string& message,
                              const System::Object*) {
            engineLog.push_back(std::to_string(static_cast<int>(type)) + " " + message);
        };
        Diagnostics::SetEngineLog(log);
    }
    void TearDown() override {
        // The hooks are replaced first, because they point into a fixture that is about to be
        // destroyed.
        Diagnostics::SetEngineLog(Diagnostics::EngineLog{});
        fs::remove_all(folder);
    }
    // One program run: the container's two file loggers, each writing one block.
    void Run(const char* line) {
        auto container = DI::Container::New();
        RegisterOrderLoggerServices(container.Get());
        auto game = container->Resolve<IFileOrderReponseLogger>(ferrox::NewString("gameLogger"));
        auto server = container->Resolve<IFileOrderReponseLogger>();
        EXPECT_EQ(container->Resolve<IFileOrderReponseLogger>(), server); // made once
        dynamic_cast<IFileOrderReponseLogger*>(game.Get())->WriteLogEntry(ferrox::NewString(line));
        dynamic_cast<IFileOrderReponseLogger*>(server.Get())
            ->WriteLogEntries(Lines({line, "second"}));
        // An empty block must write nothing, not even the blank line that opens a block; the exact
        // text expected from the response log would show it.
        dynamic_cast<IFileOrderReponseLogger*>(server.Get())->WriteLogEntries(Lines({}));
        container->Dispose();
    }
    // The same run in a process of its own (a child of the test), which ends when it is done.
    void RunInAnotherProcess(const char* line) {
        // The child starts with a copy of the fixture, including the folder and the hooks, so both
        // processes use the same files.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Run(line);
            // _exit skips the usual flushing of C streams, so failure messages printed by the
            // child are pushed out first. Leaving through _exit also keeps the child from going on
            // with the rest of the test program.
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        // Waiting here makes the runs follow one another. The checks below then tell a child
        // killed by a signal from one that ended with failed expectations, which exits with 1.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    fs::path folder;
    std::vector<std::string> engineLog;
};

TEST_F(FileLoggerTest, TheGameLogKeepsEarlierRunsAndTheResponseLogStartsAfresh) {
    RunInAnotherProcess("first run");
    RunInAnotherProcess("second run");
    EXPECT_EQ(ReadFile(folder / "gameLog.csv"), "first run\nsecond run\n");
    // Only the second run is left. The leading line break opens the block, and the two entries
    // follow on lines of their own.
    EXPECT_EQ(ReadFile(folder / "serverResponseLog.txt"), "\nsecond run\nsecond\n");
    EXPECT_TRUE(engineLog.empty());
}

TEST_F(FileLoggerTest, BothFilesAreCapped) {
    const std::string game = (folder / "gameLog.csv").string();
    {
        auto logger = FileOrderReponseLogger::New(game, true, 16);
        // The entry and its line break take 11 bytes. A second one would bring the file to 22,
        // past the cap of 16, so the note is written in its place.
        logger->WriteLogEntry(ferrox::NewString("0123456789"));
        logger->WriteLogEntry(
            ferrox::NewString("0123456789")); // over the cap: one note, then nothing
        logger->WriteLogEntry(ferrox::NewString("dropped"));
    }
    const std::string capped = ReadFile(game);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the note open. The note itself takes the file past 16 bytes, which is why the next
    // open finds it over the cap.
    EXPECT_EQ(capped.rfind("0123456789\n-- log file reached its limit of 16 bytes", 0), 0u)
        << capped;
    EXPECT_EQ(capped.find("dropped"), std::string::npos);
    {
        // Over the cap at open: moved aside, started afresh.
        auto logger = FileOrderReponseLogger::New(game, true, 16);
        logger->WriteLogEntry(ferrox::NewString("fresh"));
    }
    EXPECT_EQ(ReadFile(game), "fresh\n");
    EXPECT_EQ(ReadFile(game + ".bak"), capped);

    const std::string server = (folder / "serverResponseLog.txt").string();
    auto logger = FileOrderReponseLogger::New(server, false, 20);
    // The cap is applied entry by entry within a block: the opening line break and two entries
    // take 1 + 9 + 9 = 19 bytes, and a third would make 28, over the limit of 20.
    logger->WriteLogEntries(Lines({"abcdefgh", "abcdefgh", "abcdefgh"}));
    logger->WriteLogEntries(Lines({"more"}));
    // The logger is still alive at this point, so its text has to reach the file without waiting
    // for the logger to be destroyed.
    const std::string text = ReadFile(server);
    EXPECT_EQ(text.rfind("\nabcdefgh\nabcdefgh\n-- log file reached its limit of 20 bytes", 0), 0u)
        << text;
    EXPECT_EQ(text.find("more"), std::string::npos);
}

TEST_F(FileLoggerTest, AFileThatCannotBeOpenedIsReportedOnceAndIgnored) {
    // The folder "missing" is never created, so opening fails. New must still return a logger, one
    // that reports itself as not open.
    auto logger = FileOrderReponseLogger::New((folder / "missing" / "log.txt").string());
    EXPECT_FALSE(logger->IsOpen());
    ASSERT_EQ(engineLog.size(), 1u);
    EXPECT_EQ(engineLog[0].rfind("4 IOException: Could not open the log file", 0), 0u)
        << engineLog[0];
    logger->WriteLogEntry(ferrox::NewString("x"));
    logger->WriteLogEntries(Lines({"y"}));
    // The count is still 1, so the two writes were dropped without a further report and without an
    // exception.
    EXPECT_EQ(engineLog.size(), 1u);
}

// A write that fails after the file opened reaches the caller (the order command's reply
// handler or the action log) as an IOException; the device that is always full stands in for
// a full disk.
TEST_F(FileLoggerTest, AWriteThatFailsAfterOpeningReachesTheCaller) {
    struct Case {
        const char* what;
        bool append;
        std::function<void(FileOrderReponseLogger&)> write;
    };
    const std::vector<Case> cases = {
        {"one entry", false,
         [](FileOrderReponseLogger& l) { l.WriteLogEntry(ferrox::NewString("x")); }},
        {"a block of entries", false,
         [](FileOrderReponseLogger& l) {
             l.WriteLogEntries(Lines({"a", "b"}));
         }},
        {"one entry, appending", true,
         [](FileOrderReponseLogger& l) { l.WriteLogEntry(ferrox::NewString("x")); }},
    };
    for (const Case& c : cases) {
        auto logger = FileOrderReponseLogger::New("/dev/full", c.append);
        // On Linux this device opens normally and fails only when written to. Checking IsOpen
        // first makes sure that the exception comes from the write and not from a failed open.
        ASSERT_TRUE(logger->IsOpen()) << c.what;
        // Stays empty when nothing is thrown, so a write that passes silently fails the comparison
        // below.
        std::string thrown;
        try {
            c.write(*logger);
        } catch (const ferrox::ScriptException& e) {
            thrown = e.Get()->GetClass()->name;
        }
        EXPECT_EQ(thrown, "IOException") << c.what;
    }
    // The failure goes to the caller alone; nothing is added to the engine log.
    EXPECT_TRUE(engineLog.empty());
}

TEST(ClientOrderLoggerTest, DropsEverything) {
    auto container = DI::Container::New();
    RegisterOrderLoggerServices(container.Get());
    auto logger = container->Resolve<IOrderLogger>();
    ASSERT_NE(dynamic_cast<ClientOrderLogger*>(logger.Get()), nullptr);
    // There is no output to compare, so the test asks only that the call returns without throwing.
    dynamic_cast<IOrderLogger*>(logger.Get())->Log("E:%d", 1);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Orders
