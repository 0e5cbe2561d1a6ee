/*
 * Checks the logging layer and its text, hash and callback helpers against exact expected results.
 * Log tests send a message while a LogCapture is in scope, then read back the console text or the
 * structured reports it gathered. Hooks such as the script callback and the pre-filter are
 * installed around single messages to see what reaches them and what they can change. The init and
 * cleanup callbacks run in a child process that reports its verdict through the exit code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "Core/Log/InitCallbacks.h"
#include "Core/Log/LogMessage.h"
#include "Core/Log/MurmurHash.h"
#include "Core/Log/StringUtilities.h"
#include "TestLogCapture.h"

namespace {

TEST(LogMessage, ConsoleFormats) {
    // An error of 0 removes the "Error: 5" part but keeps the rest of the footer. An empty file
    // name still leaves its two spaces, and a negative line is printed as it is.
    struct Case {
        const char* message;
        int32_t error;
        const char* file;
        int32_t line;
        const char* expected;
    } cases[] = {
        {"abc", 5, "", 56, "abc\n \n(Error: 5 Filename:  Line: 56)\n\n"},
        {"abc", 0, "", 56, "abc\n \n(Filename:  Line: 56)\n\n"},
        {"broken", 0, "Game.cpp", -3, "broken\n \n(Filename: Game.cpp Line: -3)\n\n"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        LogMessage(c.message, c.error, c.file, c.line, kLogModeError);
        EXPECT_EQ(capture.Console(), c.expected);
    }
}

TEST(LogMessage, LogTypeAndConsoleLevelFromModeBits) {
    // Type and level come from the same bits by separate rules, so neither can be derived from the
    // other: 0x804 is an error at level 3, while 0x100000 is an error at level 0. When bits are
    // combined, 0x202 takes its type from the assert bit and its level from the warning bit.
    struct Case {
        int32_t mode;
        LogType type;
        int level;
    } cases[] = {
        {0x1, kLogTypeError, 0},      {0x2, kLogTypeAssert, 1},   {0x4, kLogTypeLog, 3},
        {0x200, kLogTypeWarning, 2},  {0x80, kLogTypeWarning, 2}, {0x1000, kLogTypeWarning, 0},
        {0x804, kLogTypeError, 3},    {0x8011, kLogTypeError, 0}, {0x20104, kLogTypeException, 3},
        {0x100000, kLogTypeError, 0}, {0, kLogTypeLog, 0},        {0x202, kLogTypeAssert, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.level) << std::hex << c.mode;
    }
}

// Runs while the outer LogMessage is still on the call stack. Without a guard against nesting,
// this call would invoke the callback again and recurse without end.
void ReportAgainFromCallback(const char* message, const char*, int32_t) {
    LogMessage("nested report", 0, "", 1, kLogModeError);
}

TEST(LogMessage, ReportRaisedInsideAReportIsDropped) {
    LogCapture capture;
    SetScriptLogCallback(&ReportAgainFromCallback, false);
    LogMessage("outer", 0, "", 1, kLogModeError);
    EXPECT_NE(capture.Console().find("outer"), std::string::npos);
    EXPECT_EQ(capture.Console().find("nested report"), std::string::npos);
    // The guard is cleared afterwards.
    SetScriptLogCallback(nullptr, false);
    LogMessage("after", 0, "", 1, kLogModeError);
    EXPECT_NE(capture.Console().find("after"), std::string::npos);
}

std::atomic<int> s_CallbackCalls{0};
void CountCalls(const char*, const char*, int32_t) {
    ++s_CallbackCalls;
}

TEST(LogMessage, ScriptCallbackOnlyOnMainThreadUnlessAnyThread) {
    LogCapture capture;
    // With anyThread false the worker's message leaves the count at 0 and the main thread's raises
    // it to 1. With true the same two messages give 1 and then 2.
    for (bool anyThread : {false, true}) {
        s_CallbackCalls = 0;
        SetScriptLogCallback(&CountCalls, anyThread);
        std::thread other([] { LogMessage("from worker", 0, "", 1, kLogModeLog); });
        // The join makes the count final before it is read.
        other.join();
        EXPECT_EQ(s_CallbackCalls.load(), anyThread ? 1 : 0);
        LogMessage("from main", 0, "", 1, kLogModeLog);
        EXPECT_EQ(s_CallbackCalls.load(), anyThread ? 2 : 1);
    }
    EXPECT_NE(capture.Console().find("from worker"), std::string::npos);
}

// The two traces have separate destinations: stackTrace ends up in the captured report,
// consoleStackTrace in the console text. File and line are references, so assigning them replaces
// what the caller of LogMessage passed.
void FillStackTraces(const std::string&, std::string& stackTrace, std::string& consoleStackTrace,
                     int32_t, std::string& file, int32_t& line, int32_t, int32_t) {
    stackTrace = "trace for scripts";
    consoleStackTrace = "trace for console\n";
    file = "Rewritten.cs";
    line = 9;
}

TEST(LogMessage, PreFilterFillsStackTracesAndRewritesFileAndLine) {
    LogCapture capture;
    SetLogPreFilterCallback(&FillStackTraces);
    LogMessage("msg", 0, "Original.cpp", 1, kLogModeError);
    // Removed before the assertions, because a failing ASSERT_EQ returns from the test at once and
    // would leave the filter installed.
    SetLogPreFilterCallback(nullptr);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].stackTrace, "trace for scripts");
    EXPECT_EQ(capture.Console(), "msg\ntrace for console\n \n(Filename: Rewritten.cs Line: 9)\n\n");
}

TEST(PrintLongText, SplitsAtTheMaximumAndSkipsEmptyLines) {
    LogCapture capture;
    // Without an explicit maximum a piece holds 1023 characters, so 3000 becomes 1023 + 1023 +
    // 954, each piece ended by a newline.
    std::string text(3000, 'a');
    PrintLongText(text.c_str());
    EXPECT_EQ(capture.Console(), std::string(1023, 'a') + "\n" + std::string(1023, 'a') + "\n" +
                                     std::string(954, 'a') + "\n");
    capture.Clear();
    // With a maximum of 4, "first" is cut into "firs" and "t". Empty lines and carriage returns
    // produce no output, and the last line gets a newline although the input has none.
    PrintLongText("\r\nfirst\n\n\r\nsecond\nthird", 4);
    EXPECT_EQ(capture.Console(), "firs\nt\nseco\nnd\nthir\nd\n");
}

TEST(FormatString, CutsAt10239Characters) {
    std::string big(20000, 'z');
    std::string result = FormatString("%s", big.c_str());
    EXPECT_EQ(result.size(), 10239u);
    EXPECT_EQ(FormatString("%d-%s", 12, "x"), "12-x");
}

TEST(StringUtilities, Comparisons) {
    EXPECT_EQ(StrICmp("cvs", "CVS"), 0);
    EXPECT_LT(StrICmp("abc", "ABD"), 0);
    EXPECT_EQ(StrICmp("b", "A"), 1);
    EXPECT_NE(StrCmp("cvs", "CVS"), 0);
    EXPECT_EQ(StrCmp("same", "same"), 0);
    EXPECT_TRUE(BeginsWith("Assets/Scenes", "Assets/"));
    // The text ends before the prefix does, which must count as no match.
    EXPECT_FALSE(BeginsWith("Asset", "Assets"));
    EXPECT_EQ(IntToString(-42), "-42");
}

TEST(StringUtilities, StringToFloatSimple) {
    struct Case {
        const char* text;
        float value;
        int consumed;
    } cases[] = {{"12.5", 12.5f, 4},
                 {"-0.25x", -0.25f, 5},
                 {"+3", 3.0f, 2},
                 {"1e5", 1.0f, 1},
                 {"", 0.0f, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for empty text proves the function wrote the count.
        // A sign counts as consumed, and parsing stops at the first character it does not take:
        // "1e5" yields 1 with one character used, since exponents are not read.
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloatSimple(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloatSimple("7.75", nullptr), 7.75f);
}

TEST(StringUtilities, HexSplitConcatenate) {
    uint8_t bytes[3];
    HexStringToBytes("0aFf10", 3, bytes);
    EXPECT_EQ(bytes[0], 0x0a);
    EXPECT_EQ(bytes[1], 0xff);
    EXPECT_EQ(bytes[2], 0x10);
    EXPECT_EQ(BytesToHexString(bytes, 3), "0aff10");
    std::vector<std::string> expected = {"a", "bc", "d"};
    // Leading, doubled and trailing separators add no empty strings to the result.
    EXPECT_EQ(SplitStringToVector(",a,,bc,d,", 9, ','), expected);
    // The length argument decides how much is read, not the terminator.
    EXPECT_TRUE(SplitStringToVector("abc", 0, ',').empty());
    EXPECT_EQ(StringFromTwoCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(StringPlusCString("ab", "cd"), "abcd");
}

TEST(StringUtilities, VersionStringToNumber) {
    // Digits are stored one per hex nibble: two for the major number, one each for minor and
    // patch, one for the release letter, three for the final number. So "4.6.2f123" gives 04, 6,
    // 2, 8, 123. The letters a, b, f and p map to 4, 6, 8 and a; a missing letter counts as f, and
    // an unknown one gives 0.
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {{"2.3.1b7", 0x02316007u},   {"12.4", 0x12408000u},   {"", 0u},
                 {"4.6.2f123", 0x04628123u}, {"1.0.0a", 0x01004000u}, {"3.1.4p12", 0x0314a012u},
                 {"5.0.0x1", 0x05000001u}};
    for (const Case& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.value) << c.text;
}

TEST(StringUtilities, UUID) {
    uint8_t bytes[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                         0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
    // Each group of four bytes is printed last byte first: 01 02 03 04 becomes "04030201".
    EXPECT_EQ(UUIDToString(bytes), "04030201080706050c0b0a09100f0e0d");
    uint8_t a[16], b[16];
    GenerateUUIDBytes(a);
    GenerateUUIDBytes(b);
    EXPECT_NE(std::memcmp(a, b, 16), 0);
}

TEST(MurmurHash, PublishedValues) {
    EXPECT_EQ(MurmurHash2("", 0, 0), 0u);
    // Reference values of the published functions.
    EXPECT_EQ(MurmurHash2("hello", 5, 0), 0xe56129cbu);
    EXPECT_EQ(MurmurHash64A("", 0, 0, 0), 0u);
    // Swapping the last two arguments must change the hash, so they are not interchangeable.
    EXPECT_NE(MurmurHash64A("hello", 5, 1, 0), MurmurHash64A("hello", 5, 0, 1));
}

// Points at a local vector of RunRegisteredCallbacks and must be set before the callbacks run,
// since they dereference it unchecked.
std::vector<int>* s_CallOrder = nullptr;
void InitA() {
    s_CallOrder->push_back(1);
}
void InitB() {
    s_CallOrder->push_back(2);
}
void CleanupA() {
    s_CallOrder->push_back(-1);
}
void CleanupB() {
    s_CallOrder->push_back(-2);
}

int RunRegisteredCallbacks() {
    std::vector<int> order;
    s_CallOrder = &order;
    // B is registered first with order 5 and A second with -5. Initialisation goes by ascending
    // order value, giving 1, 2, and cleanup goes backwards, giving -2, -1. The call also has to
    // return the id it was given.
    if (RegisterInitAndCleanupCallbacks(7, &InitB, &CleanupB, 5) != 7)
        return 2;
    RegisterInitAndCleanupCallbacks(0, &InitA, &CleanupA, -5);
    // An entry with neither function must be passed over in both runs.
    RegisterInitAndCleanupCallbacks(0, nullptr, nullptr, 0);
    RunInitCallbacks();
    RunCleanupCallbacks();
    // Other modules' entries run too; only ours are recorded.
    std::vector<int> expected = {1, 2, -2, -1};
    return order == expected ? 0 : 1;
}

TEST(InitCallbacks, RunInOrderAndCleanUpInReverse) {
    // The child process keeps these registrations out of the test process. Exit code 1 means a
    // wrong order, 2 a wrong id.
    EXPECT_EXIT(std::_Exit(RunRegisteredCallbacks()), ::testing::ExitedWithCode(0), "");
}

} // namespace
