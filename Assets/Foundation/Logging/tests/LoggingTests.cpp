/*
 * Exercises the logging library from logger hierarchy, levels and formatting to file rotation,
 * build switches and the exchange with the engine's log. Many tests attach a RecordingHandler or
 * CapturingHandler, log, and compare what arrived; a record travels from the named logger up
 * through its ancestors to the root unless propagation is off. The logger registry and the engine
 * hooks are process-wide, so the LoggingTest fixture destroys the registry around each test, and
 * tests that replace the hooks put the saved ones back. Levels are plain integers from 10 (debug)
 * to 50 (critical), with 35 used as one that has no name.
 */
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "Foundation/Logging/Logging.h"
#include "SwitchProbe.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <type_traits>

namespace Vorn::Diagnostics {
namespace {

// Stores formatted records in arrival order. The tests give it no formatter, so they see the
// default form, level:name:message, as in "WARN:a.b:x", without a line end.
class RecordingHandler : public HandlerBase {
public:
    void Emit(const LogRecord& record) override {
        // ManyThreadsLogWholeLines shares one handler among four threads, and push_back needs the
        // lock there. Tests read lines without it, which holds only once the writing threads have
        // been joined.
        std::lock_guard lock(mutex);
        lines.push_back(Format(record));
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Keeps each record's level, context and message.
class CapturingHandler : public HandlerBase {
public:
    struct Entry {
        std::int32_t level;
        const System::Object* context;
        std::string message;
        bool operator==(const Entry&) const = default;
    };
    // Takes no lock, so it suits single-threaded tests only. Args is dereferenced unchecked: a
    // record must carry an argument list, even if an empty one.
    void Emit(const LogRecord& record) override {
        entries.push_back({record.Level, record.Context,
                           SimpleFormatter::FormatMessage(record.Format, *record.Args)});
    }
    std::vector<Entry> entries;
};

// Destroying the registry on both sides of a test keeps loggers, levels and handlers from leaking
// into the next one, whatever order the tests run in.
class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override { Logging::Destroy(); }
    void TearDown() override { Logging::Destroy(); }
};

// Only Logging::GetLogger makes loggers.
static_assert(!std::is_constructible_v<Logger, std::string>);
// is_constructible_v also gives false for a private constructor, so this holds whether the
// constructor is hidden or absent; a public one would stop the build.
static_assert(!std::is_constructible_v<Logger, const char*>);

// Asking for one dotted name also creates its missing ancestors. GetLoggers lists them after the
// root, whose name is empty.
TEST_F(LoggingTest, HierarchyIsMadeWithAncestors) {
    Logger* abc = Logging::GetLogger("a.b.c");
    std::vector<std::string> names;
    for (Logger* l : Logging::GetLoggers())
        names.push_back(l->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"", "a", "a.b", "a.b.c"}));
    EXPECT_EQ(abc->GetParent(), Logging::GetLogger("a.b"));
    EXPECT_EQ(Logging::GetLogger("a")->GetParent(), Logging::Root());
    // The parent is the name cut at its last dot, with no special case for empty parts: ".x" cuts
    // to "", the root; "p..q" cuts to "p.", which in turn cuts to "p".
    EXPECT_EQ(Logging::GetLogger(".x")->GetParent(), Logging::Root());
    EXPECT_EQ(Logging::GetLogger("p..q")->GetParent(), Logging::GetLogger("p."));
    EXPECT_EQ(Logging::GetLogger("p.")->GetParent(), Logging::GetLogger("p"));
}

TEST_F(LoggingTest, LevelsAndThreshold) {
    Logger* ab = Logging::GetLogger("a.b");
    // Neither a.b nor a has a level of its own yet, so the root's default of 30 decides: 30 passes
    // and 20 doesn't.
    EXPECT_TRUE(ab->IsEnabledFor(30));
    EXPECT_FALSE(ab->IsEnabledFor(20));
    Logging::GetLogger("a")->SetLevel(10);
    // a.b inherits 10 from a, its nearest ancestor with a level, while b lies outside that branch
    // and still gets 30 from the root.
    EXPECT_EQ(ab->GetEffectiveLevel(), 10);
    EXPECT_EQ(Logging::GetLogger("b")->GetEffectiveLevel(), 30);
    ab->SetLevel(40);
    EXPECT_FALSE(ab->IsEnabledFor(35));
    // The limit includes its own value and overrides the loggers' levels: 30 is refused although
    // b's effective level is 30, and 31 passes. It must be lifted with Disable(0) before level 1
    // can get through below.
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
    // Duplicates are rejected per logger, not along the chain. This second call leaves the count
    // at 1, but the same handler on the root makes one Warn arrive twice, once from a.b and once
    // by propagation.
    ab->AddHandler(handler);
    EXPECT_EQ(ab->GetHandlerCount(), 1);
    Logging::Root()->AddHandler(handler);
    ab->Warn("x");
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"WARN:a.b:x", "WARN:a.b:x"}));
    handler->lines.clear();
    // With propagation off the record stops at a.b, so the root's copy disappears and one line is
    // left.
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
    // One record is altered step by step, so each check depends on the values set above it. Args
    // is a pointer, so the argument lists must outlive its use.
    LogRecord r;
    r.Level = ERROR;
    r.Format = "x";
    r.Args = &none;
    // The name hasn't been set, and an empty name prints as "root".
    EXPECT_EQ(f.Format(r), "ERROR:root:x");
    // With no arguments the format text is returned as it stands, braces included. Once there is
    // an argument the text is parsed, and the same "{a}" raises an exception.
    r.Format = "{a}";
    EXPECT_EQ(f.Format(r), "ERROR:root:{a}");
    r.Args = &one;
    EXPECT_THROW(f.Format(r), ferrox::ScriptException);
    // X2 turns 7 into two hex digits, "07", and level 35, having no name, prints as its number.
    r.Format = "{0:X2}";
    r.Level = 35;
    r.Name = "n";
    EXPECT_EQ(f.Format(r), "35:n:07");
    r.Args = &bytes;
    r.Format = "{0}";
    // A byte array prints as a hex dump row padded to full width. Three bytes take 8 characters
    // and 15 spaces fill the first group to 23; then come a gap of 2, an empty group of 23,
    // another gap of 2 and 16 text columns, where 0x00 shows as a dot.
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
    // A row holds 16 bytes in 23 + 2 + 23 + 2 + 16 = 66 characters, full or not. The bytes run
    // from 0x30 to 0x40, so the 17th starts the second row with "40". That row's size of 66 also
    // shows that no newline follows the last row.
    EXPECT_EQ(nl, 66u);
    EXPECT_EQ(dump.size() - nl - 1, 66u);
    EXPECT_EQ(dump.substr(nl + 1, 2), "40");
    EXPECT_EQ(HexPPrinter::ByteArrayToString({}), "");
}

TEST_F(LoggingTest, NameFilterKeepsDescendants) {
    NameFilter filter({"Package", "App"});
    // A name passes when it equals a listed one or continues it after a dot, so "Packages", which
    // merely shares the letters, is refused. An empty list, checked last, refuses the record
    // instead of letting it through.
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

// Binds to a name chosen in the constructor. UnnamedLogger sets none and falls back to "App." plus
// its kClassName.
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
    // Instance must now bind to a logger of the new registry instead of handing out the one from
    // before. It's asked ahead of GetLogger, so it has to create that logger itself.
    Logging::Destroy();
    Logger* again = NamedLogger::Instance();
    EXPECT_EQ(again, Logging::GetLogger("Package.Index"));
}

TEST_F(LoggingTest, FileHandlerWritesRotatesAndCloses) {
    const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_file";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "f.txt").string(), backup = (dir / "f.bak").string();
    // A backup left by an earlier run would satisfy the exists check without any rotation.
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
    // Closing twice is allowed, but emitting after Close raises an exception instead of losing the
    // record quietly.
    handler->Close();
    LogRecord r;
    EXPECT_THROW(handler->Emit(r), ferrox::ScriptException);
}

TEST_F(LoggingTest, ManyThreadsLogWholeLines) {
    auto handler = std::make_shared<RecordingHandler>();
    std::vector<std::thread> threads;
    // The threads also create their loggers here, so the registry is used concurrently as well as
    // the handler. Four threads with 200 records each must give 800 lines.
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
    // z has no handler of its own, so the record reaches the file through the root's default ones.
    // The file is read without closing the logger first, so the text must be on its way out by the
    // time Error returns.
    Logging::GetLogger("z")->Error("to the file");
    const auto path = std::filesystem::temp_directory_path() / "vorn_logging_tests" / "log.txt";
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("ERROR:z:to the file\n"), std::string::npos);
}

TEST_F(LoggingTest, NamedLevelAndContextFormsOnFacadeLoggerAndPerClassLogger) {
    // Only compared, never read: the handlers below do not touch the context object.
    int token = 0;
    const auto* ctx = reinterpret_cast<const System::Object*>(&token);
    auto handler = std::make_shared<CapturingHandler>();
    Logging::Root()->AddHandler(handler);
    // Level 1 lets the debug calls through. The handler sits on the root, so all three rounds
    // reach it by propagation.
    Logging::Root()->SetLevel(1);
    using E = CapturingHandler::Entry;
    // One list serves the facade, a Logger and a per-class logger, which must yield the same
    // entries. A leading object pointer picks the context overload, so (ctx, "d{0}", 2) gives
    // level 10, ctx and "d2".
    const std::vector<E> expected{{10, nullptr, "d1"}, {20, nullptr, "i1"}, {30, nullptr, "w1"},
                                  {40, nullptr, "e1"}, {50, nullptr, "c1"}, {35, nullptr, "l1"},
                                  {10, ctx, "d2"},     {20, ctx, "i2"},     {30, ctx, "w2"},
                                  {40, ctx, "e2"},     {50, ctx, "c2"},     {35, ctx, "l2"}};

    Logging::Debug("d{0}", 1);
    Logging::Info("i{0}", 1);
    Logging::Warn("w{0}", 1);
    Logging::Error("e{0}", 1);
    Logging::Critical("c{0}", 1);
    Logging::Log(35, "l{0}", 1);
    Logging::Debug(ctx, "d{0}", 2);
    Logging::Info(ctx, "i{0}", 2);
    Logging::Warn(ctx, "w{0}", 2);
    Logging::Error(ctx, "e{0}", 2);
    Logging::Critical(ctx, "c{0}", 2);
    Logging::Log(ctx, 35, "l{0}", 2);
    EXPECT_EQ(handler->entries, expected);

    handler->entries.clear();
    Logger* l = Logging::GetLogger("forms");
    l->Debug("d{0}", 1);
    l->Info("i{0}", 1);
    l->Warn("w{0}", 1);
    l->Error("e{0}", 1);
    l->Critical("c{0}", 1);
    l->Log(35, "l{0}", 1);
    l->Debug(ctx, "d{0}", 2);
    l->Info(ctx, "i{0}", 2);
    l->Warn(ctx, "w{0}", 2);
    l->Error(ctx, "e{0}", 2);
    l->Critical(ctx, "c{0}", 2);
    l->Log(ctx, 35, "l{0}", 2);
    EXPECT_EQ(handler->entries, expected);

    handler->entries.clear();
    NamedLogger::Debug("d{0}", 1);
    NamedLogger::Info("i{0}", 1);
    NamedLogger::Warn("w{0}", 1);
    NamedLogger::Error("e{0}", 1);
    NamedLogger::Critical("c{0}", 1);
    NamedLogger::Log(35, "l{0}", 1);
    NamedLogger::Debug(ctx, "d{0}", 2);
    NamedLogger::Info(ctx, "i{0}", 2);
    NamedLogger::Warn(ctx, "w{0}", 2);
    NamedLogger::Error(ctx, "e{0}", 2);
    NamedLogger::Critical(ctx, "c{0}", 2);
    NamedLogger::Log(ctx, 35, "l{0}", 2);
    EXPECT_EQ(handler->entries, expected);
}

class DropAll : public IFilter {
public:
    bool Filter(const LogRecord&) override { return false; }
};

TEST_F(LoggingTest, PerClassLoggerFilterHandlerAndPropagateStatics) {
    auto own = std::make_shared<RecordingHandler>();
    auto root = std::make_shared<RecordingHandler>();
    Logging::Root()->AddHandler(root);
    NamedLogger::AddHandler(own);
    NamedLogger::AddHandler(own);
    EXPECT_EQ(NamedLogger::GetHandlerCount(), 1);
    EXPECT_EQ(NamedLogger::GetHandler(0), own);
    EXPECT_TRUE(NamedLogger::GetPropagate());
    NamedLogger::SetPropagate(false);
    // The static forms act on the logger the class is bound to, so the change shows through the
    // registry as well.
    EXPECT_FALSE(Logging::GetLogger("Package.Index")->GetPropagate());
    NamedLogger::Error("kept");
    EXPECT_EQ(own->lines, (std::vector<std::string>{"ERROR:Package.Index:kept"}));
    EXPECT_TRUE(root->lines.empty());

    auto drop = std::make_shared<DropAll>();
    NamedLogger::AddFilter(drop);
    EXPECT_EQ(NamedLogger::GetFilterCount(), 1);
    EXPECT_EQ(NamedLogger::GetFilter(0), drop);
    EXPECT_FALSE(NamedLogger::Filter(LogRecord{}));
    // The filter stops the record before it reaches the logger's handlers, so own still holds just
    // the line "kept".
    NamedLogger::Error("dropped");
    EXPECT_EQ(own->lines.size(), 1u);
    NamedLogger::RemoveFilter(drop);
    NamedLogger::RemoveHandler(own);
    EXPECT_EQ(NamedLogger::GetFilterCount(), 0);
    EXPECT_EQ(NamedLogger::GetHandlerCount(), 0);
    EXPECT_TRUE(NamedLogger::Filter(LogRecord{}));
}

// The probes log at every row once with and without a context; with all switches off every
// call vanishes with its arguments, with LOGGING_LEVEL_WARN only warnings and above remain.
TEST_F(LoggingTest, BuildSwitchesRemoveCallsAndTheirArguments) {
    using SwitchProbes::ProbeLogger;
    int token = 0;
    const auto* ctx = reinterpret_cast<const System::Object*>(&token);
    auto handler = std::make_shared<CapturingHandler>();
    ProbeLogger::AddHandler(handler);
    ProbeLogger::SetPropagate(false);
    // With level 1 and a handler attached nothing is filtered at run time, so a missing record
    // means that the call was removed at build time.
    ProbeLogger::SetLevel(1);

    int evaluations = 0;
    SwitchProbes::AllSwitchesOff(evaluations, ctx);
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(handler->entries.empty());
    // The level queries stay.
    EXPECT_TRUE(ProbeLogger::IsEnabledFor(DEBUG));
    EXPECT_EQ(ProbeLogger::GetEffectiveLevel(), 1);

    SwitchProbes::OnlyLevelWarn(evaluations, ctx);
    // Warn, error, critical and the plain log call remain, twice each, which makes 8. The removed
    // debug and info calls don't advance the counter, so the numbers in the texts start at "warn
    // 1".
    EXPECT_EQ(evaluations, 8);
    using E = CapturingHandler::Entry;
    EXPECT_EQ(handler->entries, (std::vector<E>{{30, nullptr, "warn 1"},
                                                {30, ctx, "warn 2"},
                                                {40, nullptr, "error 3"},
                                                {40, ctx, "error 4"},
                                                {50, nullptr, "critical 5"},
                                                {50, ctx, "critical 6"},
                                                {35, nullptr, "log 7"},
                                                {35, ctx, "log 8"}}));
    EXPECT_EQ(DiagnosticsDefine::LoggingEnabled, "LOGGING_ENABLED");
    EXPECT_EQ(DiagnosticsDefine::LoggingLevelDebug, "LOGGING_LEVEL_DEBUG");
    EXPECT_EQ(DiagnosticsDefine::LoggingLevelInfo, "LOGGING_LEVEL_INFO");
    EXPECT_EQ(DiagnosticsDefine::LoggingLevelWarn, "LOGGING_LEVEL_WARN");
    EXPECT_EQ(DiagnosticsDefine::LoggingLevelError, "LOGGING_LEVEL_ERROR");
    EXPECT_EQ(DiagnosticsDefine::LoggingLevelCritical, "LOGGING_LEVEL_CRITICAL");
    EXPECT_EQ(DiagnosticsDefine::AssertionEnabled, "ASSERTION_ENABLED");
}

// Rotation cannot make the file again (its name is taken by a directory): the records are lost
// without an error reaching the caller, and the next rotation opens the file again.
TEST_F(LoggingTest, FileHandlerReopenFailureIsQuietAndRetriedAtTheNextRotation) {
    const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_reopen";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "r.txt";
    auto handler = std::make_shared<FileHandler>(path.string(), FileHandler::Mode::Truncate, 32);
    Logger* l = Logging::GetLogger("reopen");
    l->SetPropagate(false);
    l->AddHandler(handler);
    // Putting a directory in the file's place makes the next open of that path fail. This needs a
    // platform that lets an open file be removed.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // The prefix "ERROR:reopen:" is 13 bytes, so this record takes 45 with its newline, against a
    // cap of 32.
    l->Error("0123456789012345678901234567890"); // past the cap: rotation fails to reopen
    EXPECT_NO_THROW(l->Error("lost"));
    // Freeing the name isn't enough, as the file is tried again only at a rotation. "lost" counts
    // 18 bytes and the next record 22, so their sum of 40 passes the cap. The record that triggers
    // the rotation is itself missing from the new file.
    std::filesystem::remove(path);
    l->Error("01234567"); // the lost lines reach the cap again: this rotation reopens
    l->Error("after");
    handler->Close();
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "ERROR:reopen:after\n");
}

// Tear-down closes a file handler while another thread logs through it with the default
// formatter: the two locks must never be taken in opposite orders.
TEST_F(LoggingTest, LoggingWhileTearingDownDoesNotDeadlock) {
    const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_teardown";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "t.txt").string();
    std::atomic<bool> stop{false};
    std::atomic<int> handlerGeneration{0};
    std::shared_ptr<FileHandler> current;
    std::mutex currentMutex;
    auto makeHandler = [&] {
        auto h = std::make_shared<FileHandler>(path, FileHandler::Mode::Truncate);
        // The workers copy current while it's being replaced, and a shared_ptr object needs a lock
        // for that.
        std::lock_guard lock(currentMutex);
        current = h;
        ++handlerGeneration;
        return h;
    };
    Logging::GetLogger("teardown")->AddHandler(makeHandler());
    auto logOn = [&] {
        // A thread made by std::thread must be attached to the run time first, because Emit on a
        // closed handler raises a script exception in it.
        ferrox::AttachCurrentThread();
        LogRecord record;
        record.Name = "teardown";
        record.Level = ERROR;
        record.Format = "x";
        while (!stop.load()) {
            std::shared_ptr<FileHandler> h;
            {
                // The copy keeps the handler alive through Emit. Releasing the lock before Emit
                // lets the main thread close the handler meanwhile, which is the overlap under
                // test.
                std::lock_guard lock(currentMutex);
                h = current;
            }
            try {
                h->Emit(record);
            } catch (const ferrox::ScriptException&) {
                // closed by the tear-down: expected
            }
        }
        ferrox::DetachThread(ferrox::CurrentThread());
    };
    std::thread first(logOn), second(logOn);
    // Each round closes the previous handler, perhaps while a worker is inside Emit. A deadlock
    // would show as a hang, not as a failed check. The final count is the first handler plus 20000
    // rounds.
    for (int i = 0; i < 20000; ++i) {
        Logging::Destroy();
        Logging::GetLogger("teardown")->AddHandler(makeHandler());
    }
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(handlerGeneration.load(), 20001);
}

// The engine's log types reach the logger "OndraLog" at their level and in their form; a
// message while the engine is not playing, or while this library's own write is under way,
// is ignored.
TEST_F(LoggingTest, EngineLogCaptureByLogType) {
    auto capture = std::make_shared<CapturingHandler>();
    Logger* ondra = Logging::GetLogger("OndraLog");
    // Without its own level the logger would inherit the root's 30 and drop the LogType::Log case,
    // which arrives at DEBUG.
    ondra->SetLevel(DEBUG);
    ondra->SetPropagate(false);
    ondra->AddHandler(capture);
    struct Case {
        LogType type;
        CapturingHandler::Entry expected;
    };
    // Assert and Exception carry the stack text, the others drop it. A value outside the named
    // types, such as 9, is treated as an error.
    const Case cases[] = {
        {LogType::Assert, {CRITICAL, nullptr, "Assert: c\nStack:\ns"}},
        {LogType::Warning, {WARN, nullptr, "c"}},
        {LogType::Log, {DEBUG, nullptr, "c"}},
        {LogType::Exception, {ERROR, nullptr, "c\nStack:\ns"}},
        {LogType::Error, {ERROR, nullptr, "c"}},
        {static_cast<LogType>(9), {ERROR, nullptr, "c"}},
    };
    for (const Case& c : cases) {
        capture->entries.clear();
        OndraLogLogger::LogCallback("c", "s", c.type);
        ASSERT_EQ(capture->entries.size(), 1u) << static_cast<int>(c.type);
        EXPECT_EQ(capture->entries[0], c.expected) << static_cast<int>(c.type);
    }
    capture->entries.clear();
    // The lock is a count, and messages are dropped while it's above 0. If the extra Unlock took
    // it to -1, the next Lock would only reach 0 and the library's own output would be captured.
    OndraLogLogger::Lock();
    OndraLogLogger::LogCallback("own output", "", LogType::Error);
    OndraLogLogger::Unlock();
    OndraLogLogger::Unlock(); // never below 0
    EXPECT_EQ(OndraLogLogger::lockCount, 0);
    const EngineLog saved = GetEngineLog();
    EngineLog stopped = saved;
    stopped.isPlaying = [] { return false; };
    SetEngineLog(stopped);
    OndraLogLogger::LogCallback("not playing", "", LogType::Error);
    SetEngineLog(saved);
    EXPECT_TRUE(capture->entries.empty());
}

// Off the device the console handler writes into the engine's log, whose callback hands the
// message straight back: it reaches the engine once and the other handlers once, not twice.
TEST_F(LoggingTest, ConsoleOutputComingBackThroughTheCaptureIsIgnored) {
    const EngineLog saved = GetEngineLog();
    // Static so that the captureless lambdas below can reach them. They keep their values if the
    // test is repeated in one process, hence the reset.
    static EngineLogCallback s_Callback;
    static std::vector<std::pair<LogType, std::string>> s_EngineLines;
    s_Callback = nullptr;
    s_EngineLines.clear();
    EngineLog engine = saved;
    engine.platform = [] { return kPlatformLinuxPlayer; };
    engine.isPlaying = [] { return true; };
    engine.registerLogCallback = [](EngineLogCallback callback) { s_Callback = callback; };
    engine.debugLog = [](LogType type, const std::string& message, const System::Object*) {
        s_EngineLines.emplace_back(type, message);
        // Calls back within the log call itself, so the message returns while DebugLogHandler's
        // write is still under way.
        if (s_Callback)
            s_Callback(message, "", type);
    };
    SetEngineLog(engine);
    // Has to follow SetEngineLog, because registration goes through the installed hook that fills
    // s_Callback.
    OndraLogLogger::RegisterLogCallback();
    auto file = std::make_shared<RecordingHandler>();
    Logger* root = Logging::Root();
    while (root->GetHandlerCount() > 0) // the shared handlers of the configuration
        root->RemoveHandler(root->GetHandler(0));
    root->SetLevel(DEBUG);
    root->AddHandler(std::make_shared<DebugLogHandler>());
    root->AddHandler(file);
    Logging::GetLogger("a.b")->Warn("x");
    Logging::GetLogger("a.b")->Error("y");
    Logging::GetLogger("a.b")->Info("z");
    // An engine message of its own is captured.
    s_Callback("engine says", "", LogType::Warning);
    SetEngineLog(saved);
    // The engine's own message enters as a capture, goes to the root as an OndraLog record and is
    // written back to the engine once; the echo of that write is dropped. The texts end in a
    // newline here, unlike RecordingHandler's lines.
    const std::vector<std::pair<LogType, std::string>> engineExpected = {
        {LogType::Warning, "WARN:a.b:x\n"},
        {LogType::Error, "ERROR:a.b:y\n"},
        {LogType::Log, "INFO:a.b:z\n"},
        {LogType::Warning, "WARN:OndraLog:engine says\n"}};
    EXPECT_EQ(s_EngineLines, engineExpected);
    const std::vector<std::string> fileExpected = {"WARN:a.b:x", "ERROR:a.b:y", "INFO:a.b:z",
                                                   "WARN:OndraLog:engine says"};
    EXPECT_EQ(file->lines, fileExpected);
    EXPECT_EQ(OndraLogLogger::lockCount, 0);
}

} // namespace
} // namespace Vorn::Diagnostics
