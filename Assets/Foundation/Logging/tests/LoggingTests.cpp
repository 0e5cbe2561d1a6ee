#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "Foundation/Logging/Logging.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace Vorn::Diagnostics {
namespace {

class RecordingHandler : public HandlerBase {
public:
    void Emit(const LogRecord& record) override {
        std::lock_guard lock(mutex);
        lines.push_back(Format(record));
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override { Logging::Destroy(); }
    void TearDown() override { Logging::Destroy(); }
};

TEST_F(LoggingTest, HierarchyIsMadeWithAncestors) {
    Logger* abc = Logging::GetLogger("a.b.c");
    std::vector<std::string> names;
    for (Logger* l : Logging::GetLoggers())
        names.push_back(l->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"", "a", "a.b", "a.b.c"}));
    EXPECT_EQ(abc->GetParent(), Logging::GetLogger("a.b"));
    EXPECT_EQ(Logging::GetLogger("a")->GetParent(), Logging::Root());
    EXPECT_EQ(Logging::GetLogger(".x")->GetParent(), Logging::Root());
    EXPECT_EQ(Logging::GetLogger("p..q")->GetParent(), Logging::GetLogger("p."));
    EXPECT_EQ(Logging::GetLogger("p.")->GetParent(), Logging::GetLogger("p"));
}

TEST_F(LoggingTest, LevelsAndThreshold) {
    Logger* ab = Logging::GetLogger("a.b");
    EXPECT_TRUE(ab->IsEnabledFor(30));
    EXPECT_FALSE(ab->IsEnabledFor(20));
    Logging::GetLogger("a")->SetLevel(10);
    EXPECT_EQ(ab->GetEffectiveLevel(), 10);
    EXPECT_EQ(Logging::GetLogger("b")->GetEffectiveLevel(), 30);
    ab->SetLevel(40);
    EXPECT_FALSE(ab->IsEnabledFor(35));
    Logging::Disable(30);
    EXPECT_FALSE(Logging::GetLogger("b")->IsEnabledFor(30));
    EXPECT_TRUE(Logging::GetLogger("b")->IsEnabledFor(31));
    Logging::Disable(0);
    Logging::Root()->SetLevel(1);
    EXPECT_TRUE(Logging::GetLogger("b")->IsEnabledFor(1));
}

TEST_F(LoggingTest, PropagationAndDuplicates) {
    auto handler = std::make_shared<RecordingHandler>();
    Logger* ab = Logging::GetLogger("a.b");
    ab->AddHandler(handler);
    ab->AddHandler(handler);
    EXPECT_EQ(ab->GetHandlerCount(), 1);
    Logging::Root()->AddHandler(handler);
    ab->Warn("x");
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"WARN:a.b:x", "WARN:a.b:x"}));
    handler->lines.clear();
    ab->SetPropagate(false);
    ab->Error("n={0}", 5);
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"ERROR:a.b:n=5"}));
}

TEST_F(LoggingTest, FormatterCases) {
    SimpleFormatter f;
    const FormatArgs none;
    const FormatArgs one{7};
    const FormatArgs bytes{Plexa::ByteArray{0x41, 0x42, 0x00}};
    const FormatArgs level35{1};
    LogRecord r;
    r.Level = ERROR;
    r.Format = "x";
    r.Args = &none;
    EXPECT_EQ(f.Format(r), "ERROR:root:x");
    r.Format = "{a}";
    EXPECT_EQ(f.Format(r), "ERROR:root:{a}");
    r.Args = &one;
    EXPECT_THROW(f.Format(r), ferrox::ScriptException);
    r.Format = "{0:X2}";
    r.Level = 35;
    r.Name = "n";
    EXPECT_EQ(f.Format(r), "35:n:07");
    r.Args = &bytes;
    r.Format = "{0}";
    EXPECT_EQ(f.Format(r), "35:n:41 42 00" + std::string(15, ' ') + "  " + std::string(23, ' ') +
                               "  AB." + std::string(13, ' '));
}

TEST_F(LoggingTest, HexDumpLines) {
    Plexa::ByteArray b(17);
    for (int i = 0; i < 17; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x30 + i);
    const std::string dump = HexPPrinter::ByteArrayToString(b);
    const auto nl = dump.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(nl, 66u);
    EXPECT_EQ(dump.size() - nl - 1, 66u);
    EXPECT_EQ(dump.substr(nl + 1, 2), "40");
    EXPECT_EQ(HexPPrinter::ByteArrayToString({}), "");
}

TEST_F(LoggingTest, NameFilterKeepsDescendants) {
    NameFilter filter({"Package", "App"});
    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"Package.Localization", true}, {"App", true}, {"Packages", false}, {"", false}};
    for (const auto& c : cases) {
        LogRecord r;
        r.Name = c.name;
        EXPECT_EQ(filter.Filter(r), c.kept) << c.name;
    }
    LogRecord r;
    EXPECT_FALSE(NameFilter({}).Filter(r));
}

class NamedLogger : public LoggerSingleton<NamedLogger> {
public:
    static constexpr std::string_view kClassName = "NamedLogger";
    NamedLogger() { SetLoggerName("Package.Index"); }
};
class UnnamedLogger : public LoggerSingleton<UnnamedLogger> {
public:
    static constexpr std::string_view kClassName = "UnnamedLogger";
};

TEST_F(LoggingTest, PerClassLoggersBindAndRebind) {
    EXPECT_EQ(NamedLogger::Instance()->Name(), "Package.Index");
    EXPECT_EQ(UnnamedLogger::Instance()->Name(), "App.UnnamedLogger");
    EXPECT_EQ(AppLogger::Instance()->Name(), "App");
    Logging::Destroy();
    Logger* again = NamedLogger::Instance();
    EXPECT_EQ(again, Logging::GetLogger("Package.Index"));
}

TEST_F(LoggingTest, FileHandlerWritesRotatesAndCloses) {
    const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_file";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "f.txt").string(), backup = (dir / "f.bak").string();
    std::filesystem::remove(backup);
    auto handler = std::make_shared<FileHandler>(path, FileHandler::Mode::Truncate, 64, backup);
    Logger* l = Logging::GetLogger("file");
    l->SetPropagate(false);
    l->AddHandler(handler);
    for (int i = 0; i < 10; ++i)
        l->Warn("line {0}", i);
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_LE(std::filesystem::file_size(path), 64u + 20u);
    handler->Close();
    handler->Close();
    LogRecord r;
    EXPECT_THROW(handler->Emit(r), ferrox::ScriptException);
}

TEST_F(LoggingTest, ManyThreadsLogWholeLines) {
    auto handler = std::make_shared<RecordingHandler>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, handler] {
            Logger* l = Logging::GetLogger("t" + std::to_string(t) + ".worker");
            l->AddHandler(handler);
            for (int i = 0; i < 200; ++i)
                l->Error("{0}", i);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(handler->lines.size(), 800u);
}

TEST_F(LoggingTest, RootFileGoesToLogTxt) {
    Logging::GetLogger("z")->Error("to the file");
    const auto path = std::filesystem::temp_directory_path() / "vorn_logging_tests" / "log.txt";
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("ERROR:z:to the file\n"), std::string::npos);
}

} // namespace
} // namespace Vorn::Diagnostics
