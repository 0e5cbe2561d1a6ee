// The loopback backend's clock and its control file: what a request may set (digits of a UTC
// time, forward only, at most a day ahead), and the control file taken once, whatever it holds.
#include "BackendClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;
using Tarnwick::LoopbackBackend::BackendClock;
using Tarnwick::LoopbackBackend::TakeClockRequest;

// The machine's clock in these tests: half a second past a whole second.
constexpr std::int64_t kMachine = 1700000000500;

TEST(BackendClockTest, RequestsTable) {
    struct Case {
        std::vector<std::string> before; // requests set first, each at kMachine
        std::string text;
        std::int64_t machine;
        std::string error;   // "" when set
        std::int64_t offset; // the offset afterwards
    };
    const std::int64_t day = BackendClock::kMaxAheadMilliseconds;
    const std::vector<Case> cases = {
        // A time ahead of the machine's: the clock reads it at once and runs on from it.
        {{}, "1700000240", kMachine, "", 239500},
        {{}, "1700000240\n", kMachine, "", 239500},
        {{}, "1700000240\r\n", kMachine, "", 239500},
        // The machine's own second is before its now (half a second later): refused.
        {{}, "1700000000", kMachine, "runs only forward", 0},
        {{}, "1700000001", kMachine, "", 500},
        // Exactly a day ahead, and a second more.
        {{}, "1700086400", kMachine, "", day - 500},
        {{}, "1700086401", kMachine, "more than a day ahead", 0},
        // After a move the clock's now is the moved one: forward from there only, and a day is
        // still counted from the machine's clock.
        {{"1700000240"}, "1700000120", kMachine, "runs only forward", 239500},
        {{"1700000240"}, "1700000240", kMachine, "", 239500},
        {{"1700000240"}, "1700000480", kMachine + 1000, "", 479500 - 1000},
        {{"1700000240"}, "1700000100", kMachine + 100000, "runs only forward", 239500},
        {{"1700050000"}, "1700090000", kMachine, "more than a day ahead", 49999500},
        // Not a time in whole seconds: refused, the clock unchanged.
        {{}, "", kMachine, "not a UTC time", 0},
        {{}, "\n", kMachine, "not a UTC time", 0},
        {{}, "+1700000240", kMachine, "not a UTC time", 0},
        {{}, "-5", kMachine, "not a UTC time", 0},
        {{}, "1700000240.5", kMachine, "not a UTC time", 0},
        {{}, " 1700000240", kMachine, "not a UTC time", 0},
        {{}, "1700000240\n\n", kMachine, "not a UTC time", 0},
        {{}, "17000002400000000000", kMachine, "not a UTC time", 0},
        {{},
         std::string("17000\0"
                     "00240",
                     11),
         kMachine,
         "not a UTC time",
         0},
        {{"1700000240"}, "soon", kMachine, "not a UTC time", 239500},
    };
    for (const Case& c : cases) {
        BackendClock clock;
        std::string error;
        for (const std::string& before : c.before)
            ASSERT_TRUE(clock.Set(before, kMachine, error)) << before << ": " << error;
        const std::string shown = ::testing::PrintToString(c.text);
        const bool set = clock.Set(c.text, c.machine, error);
        EXPECT_EQ(set, c.error.empty()) << shown << ": " << error;
        if (!c.error.empty())
            EXPECT_NE(error.find(c.error), std::string::npos) << shown << ": " << error;
        EXPECT_EQ(clock.OffsetMilliseconds(), c.offset) << shown;
    }
}

// The request shown in a refusal is the printable part of what was sent, cut short.
TEST(BackendClockTest, RefusalShowsTheRequestPrintably) {
    BackendClock clock;
    std::string error;
    ASSERT_FALSE(clock.Set(std::string("12\x01\x7f") + std::string(40, 'x'), kMachine, error));
    EXPECT_NE(error.find("\"12??xxxxxxxxxxxxxxxxxxxx...\""), std::string::npos) << error;
    // A request's line end is no part of it.
    ASSERT_FALSE(clock.Set("soon\n", kMachine, error));
    EXPECT_NE(error.find("\"soon\""), std::string::npos) << error;
}

// The frame clock reads a fixed start moved on only by the frames' reports and the control,
// whatever the machine's clock reads; a report it cannot take leaves it as it was.
TEST(BackendClockTest, FrameClockMovesOnlyByTheFrames) {
    const std::int64_t start = BackendClock::kFrameClockStartMilliseconds;
    const std::int64_t frame = 166'667; // a sixtieth of a second in ticks of 100 ns
    struct Case {
        std::vector<std::int64_t> advances; // ticks reported, in order
        std::string control;                // a control request after them ("" for none)
        std::int64_t now;                   // the clock's reading afterwards
    };
    const std::int64_t maxAdvance = BackendClock::kMaxFrameAdvanceTicks;
    const std::vector<Case> cases = {
        {{}, "", start},
        // Sixty frames, in one report and in sixty: a second (less the rounding to 1 ms).
        {{60 * frame}, "", start + 1000},
        {std::vector<std::int64_t>(60, frame), "", start + 1000},
        {{0, 0}, "", start},
        // Up to a day in one report; more, or back, is refused.
        {{maxAdvance}, "", start + 24LL * 60 * 60 * 1000},
        {{maxAdvance + 1}, "", start},
        {{10'000, -10'000}, "", start + 1},
        // The control moves it ahead of the frames' time, which then runs on from there; its
        // day ahead is counted from the frame clock.
        {{10'000'000}, "1767268861", start + 61000},
        {{}, "1767355200", start + 24LL * 60 * 60 * 1000},
        {{}, "1767355201", start},
    };
    for (const Case& c : cases) {
        BackendClock clock;
        clock.UseFrameClock();
        for (const std::int64_t advance : c.advances)
            EXPECT_EQ(clock.AdvanceByFrames(advance), advance >= 0 && advance <= maxAdvance)
                << advance;
        std::string error;
        if (!c.control.empty())
            clock.Set(c.control, kMachine, error);
        // The machine's clock plays no part.
        EXPECT_EQ(clock.Now(kMachine), c.now) << c.control << " " << error;
        EXPECT_EQ(clock.Now(kMachine + 123456), c.now) << c.control;
    }
    // After a control move the frames still move it on.
    BackendClock clock;
    clock.UseFrameClock();
    std::string error;
    ASSERT_TRUE(clock.Set("1767268861", kMachine, error)) << error;
    ASSERT_TRUE(clock.AdvanceByFrames(20'000'000));
    EXPECT_EQ(clock.Now(0), start + 63000);
    // Without the frame clock a report changes nothing: the machine's clock runs.
    BackendClock machine;
    EXPECT_FALSE(machine.AdvanceByFrames(frame));
    EXPECT_EQ(machine.Now(kMachine), kMachine);
}

class ClockControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("loopback-clock-tests-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        control = root / "clock";
    }
    void TearDown() override {
        std::error_code code;
        fs::permissions(root, fs::perms::owner_all, code);
        fs::remove_all(root, code);
    }
    void Write(const std::string& text) { std::ofstream(control, std::ios::binary) << text; }

    fs::path root, control;
    BackendClock clock;
};

// No file: nothing to take, nothing logged. Each request is taken once and the file removed,
// a refused one too (the clock unchanged), so the next request is a file of its own.
TEST_F(ClockControlTest, EachRequestIsTakenOnce) {
    bool removed = false;
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed), std::nullopt);
    EXPECT_TRUE(removed);

    Write("1700000240\n");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed), "clock 1700000240");
    EXPECT_TRUE(removed);
    EXPECT_FALSE(fs::exists(control));
    EXPECT_EQ(clock.OffsetMilliseconds(), 239500);
    EXPECT_EQ(clock.Now(kMachine + 1000), 1700000241000);
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed), std::nullopt);

    Write("1700000120\n");
    const auto back = TakeClockRequest(control, clock, kMachine, removed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rfind("clock refused: the clock runs only forward", 0), 0u) << *back;
    EXPECT_TRUE(removed);
    EXPECT_FALSE(fs::exists(control));
    EXPECT_EQ(clock.OffsetMilliseconds(), 239500);

    Write("1700000360");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine + 2000, removed), "clock 1700000360");
    EXPECT_EQ(clock.OffsetMilliseconds(), 359500 - 2000);

    // "now" reads the clock and moves nothing.
    for (const char* now : {"now", "now\n", "now\r\n"}) {
        Write(now);
        EXPECT_EQ(TakeClockRequest(control, clock, kMachine + 2000, removed), "clock 1700000360");
        EXPECT_TRUE(removed);
        EXPECT_FALSE(fs::exists(control));
        EXPECT_EQ(clock.OffsetMilliseconds(), 359500 - 2000);
    }
}

// With the frame clock the time stands between the player's frame reports, so a "now" read and
// the setting after it land where the group counted.
TEST_F(ClockControlTest, NowOnTheFrameClockStandsUntilFramesReport) {
    clock.UseFrameClock();
    bool removed = false;
    const std::string start = std::to_string(BackendClock::kFrameClockStartMilliseconds / 1000);
    Write("now\n");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed), "clock " + start);
    Write("now\n");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine + 60000, removed), "clock " + start);
    ASSERT_TRUE(clock.AdvanceByFrames(30LL * 10'000'000)); // 30 s of frames
    Write("now\n");
    const std::int64_t at = BackendClock::kFrameClockStartMilliseconds / 1000 + 30;
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed), "clock " + std::to_string(at));
    // A minute on from there, from a time between two whole seconds: rounded up first.
    Write("+60\n");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed),
              "clock " + std::to_string(at + 60));
    ASSERT_TRUE(clock.AdvanceByFrames(5'000'000)); // half a second
    Write("+1");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed),
              "clock " + std::to_string(at + 62));
    // What is no count of seconds after the sign is refused like any other text.
    for (const char* bad : {"+", "+-5", "+1x", "+1234567890123"}) {
        Write(bad);
        const auto answer = TakeClockRequest(control, clock, kMachine, removed);
        ASSERT_TRUE(answer) << bad;
        EXPECT_EQ(answer->rfind("clock refused: ", 0), 0u) << bad << ": " << *answer;
    }
    Write("now");
    EXPECT_EQ(TakeClockRequest(control, clock, kMachine, removed),
              "clock " + std::to_string(at + 62));
}

// What is no request in a plain file of a few bytes is refused and taken away; a control that
// cannot be removed is refused and says so, so the backend stops watching it.
TEST_F(ClockControlTest, WhatIsNoRequestIsRefused) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string refusal;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"long", [&] { Write(std::string(65, '1')); }, "more than 64 bytes", true},
        {"long digits", [&] { Write("1700000240" + std::string(60, ' ')); }, "more than 64", true},
        {"words", [&] { Write("in a slot\n"); }, "not a UTC time", true},
        {"empty", [&] { Write(""); }, "not a UTC time", true},
        {"folder", [&] { fs::create_directory(control); }, "not a plain file", true},
        {"full folder",
         [&] {
             fs::create_directory(control);
             std::ofstream(control / "inside") << "1700000240";
         },
         "cannot remove", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(control);
        c.make();
        bool removed = !c.removed;
        const auto line = TakeClockRequest(control, clock, kMachine, removed);
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->rfind("clock refused: ", 0), 0u) << c.name << ": " << *line;
        EXPECT_NE(line->find(c.refusal), std::string::npos) << c.name << ": " << *line;
        EXPECT_EQ(removed, c.removed) << c.name;
        EXPECT_EQ(fs::exists(control), !c.removed) << c.name;
        EXPECT_EQ(clock.OffsetMilliseconds(), 0) << c.name;
    }
}

} // namespace TARNWICK_TEST_UNIT
