/*
 * Tests how engine code raises script exceptions and how their text and stack traces reach the
 * log. The raising tests run a body through RaisedBy, which turns the C++ throw back into an
 * exception reference to examine. The other tests call the extraction, the log pre-filter and the
 * UTF-8 cut directly, and their expected texts come from the fixed answers of the
 * StackTraceUtility test class.
 */
#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <functional>

#include <thread>

namespace {

// Runs an internal-call body the way a script would and hands back what it raised.
template <class F> ferrox::ExceptionRef RaisedBy(F body) {
    // Only script exceptions are turned into a result; a C++ exception of another type passes
    // through and fails the test. A body that raises nothing gives null, which callers assert
    // against before they read the class.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.GetRef();
    }
    return nullptr;
}

TEST_F(BridgeTest, RaisingCutsLongMessagesAtACharacterBoundary) {
    // 6000 bytes is well over the limit: 5119 of them are kept.
    const std::string longText(6000, 'x');
    ferrox::ExceptionRef raised = RaisedBy([&] { RaiseEngineException("%s", longText.c_str()); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->GetClass(), Class("OndraEngine", "OndraException"));
    EXPECT_TRUE(ferrox::ExceptionMessage(raised.Get()) == std::string(5119, 'x'));

    // A two-byte character across the limit is left out whole.
    const std::string split = std::string(5118, 'y') + "\xc3\xa9";
    // 5118 bytes plus a two-byte character make 5120, one over the limit. A plain cut at 5119
    // would keep half of the character, so the result ends at 5118.
    raised = RaisedBy([&] { RaiseArgumentException("%s", split.c_str()); });
    EXPECT_TRUE(ferrox::ExceptionMessage(raised.Get()) == std::string(5118, 'y'));
}

TEST_F(BridgeTest, RaisingOperationsUseTheirClasses) {
    struct Case {
        std::function<void()> raise;
        const char* ns;
        const char* name;
        const char* message;
    } const cases[] = {
        {[] { RaiseNullReferenceException(); }, "System", "NullReferenceException", ""},
        {[] { ScriptingEnsureNotNull(static_cast<int*>(nullptr)); }, "System",
         "NullReferenceException", "(null)"},
        {[] { ScriptingEnsureNonZero(0); }, "System", "NullReferenceException", "(null)"},
        {[] { RaiseIndexOutOfRangeException("at %d", 3); }, "System", "IndexOutOfRangeException",
         "at 3"},
        {[] { RaiseSecurityException("%s", "no"); }, "System.Security", "SecurityException", "no"},
        {[] { RaiseExceptionByName("System", "ArgumentException", "%s", "%d"); }, "System",
         "ArgumentException", "%d"},
    };
    // The last case passes "%d" as the argument of "%s". It has to come out unchanged, which shows
    // that a finished message is not used as a format again.
    for (const Case& c : cases) {
        ferrox::ExceptionRef raised = RaisedBy(c.raise);
        ASSERT_TRUE(raised) << c.name;
        EXPECT_EQ(raised->GetClass()->name, c.name);
        EXPECT_EQ(raised->GetClass()->namespaze, c.ns);
        EXPECT_EQ(ferrox::ExceptionMessage(raised.Get()), c.message);
    }
    // The passing side of the check: a pointer that is not null is handed back as it came.
    int value = 5;
    EXPECT_EQ(ScriptingEnsureNotNull(&value), &value);
}

TEST_F(BridgeTest, ExceptionInfoComesFromTheStackTraceUtility) {
    ferrox::ExceptionRef exception =
        ferrox::CreateException(ferrox::CorlibImage(), "System", "ArgumentException", "oops");
    bridgetest::StackTraceUtility::s_ExtractThrows = false;
    ScriptExceptionInfo info = ExtractExceptionInfo(exception.Get());
    EXPECT_EQ(info.message, "System.ArgumentException: oops");
    EXPECT_EQ(info.stackTrace, "Game.Thrower:Go ()");
    EXPECT_EQ(info.processedStackTrace, "processed[Game.Thrower:Go ()]");
    EXPECT_EQ(info.file, "currently not available on ferrox");
    EXPECT_EQ(info.line, -1);

    // Emptied so that the count below covers this extraction alone.
    log->Clear();
    bridgetest::StackTraceUtility::s_ExtractThrows = true;
    info = ExtractExceptionInfo(exception.Get());
    // The flag is static and outlives the test, so it is reset before anything is checked.
    bridgetest::StackTraceUtility::s_ExtractThrows = false;
    EXPECT_EQ(info.message, "");
    EXPECT_EQ(log->CountExact("Couldn't extract exception string from exception (another "
                              "exception of class 'InvalidCastException' was thrown while "
                              "processing the stack trace)"),
              1);
}

TEST_F(BridgeTest, PreFilterAddsTheScriptStackTraceOnTheMainThread) {
    std::string processed, trace, file = "Source.cpp";
    int line = 12;
    // With a file and line, the pre-filter adds them in brackets on a new line below the script
    // trace. The processed text is made from the trace with that addition.
    ScriptLogPreFilter("m", processed, trace, 0, file, line, kLogModeLog, 0);
    EXPECT_EQ(trace, "Script.Caller:Run ()\n[Source.cpp line 12]");
    EXPECT_EQ(processed, "processed[Script.Caller:Run ()\n[Source.cpp line 12]]");

    // Both strings are passed in again, so text left from the call before could be mistaken for a
    // new result.
    processed.clear();
    trace.clear();
    ScriptLogPreFilter("m", processed, trace, 0, file, line, kLogModeNoFileAndLine, 0);
    EXPECT_EQ(trace, "Script.Caller:Run ()");

    trace.clear();
    ScriptLogPreFilter("m", processed, trace, 0, file, line, kLogModeNoStackTrace, 0);
    EXPECT_EQ(trace, "");

    // The worker fills strings of its own and copies out only the trace. The join comes before the
    // read, so the two threads never use it at the same time.
    std::thread worker([&] {
        std::string p, t, f = "x";
        int l = 0;
        ScriptLogPreFilter("m", p, t, 0, f, l, kLogModeLog, 0);
        trace = t;
    });
    worker.join();
    EXPECT_EQ(trace, "");
}

TEST_F(BridgeTest, CutAtUTF8BoundaryKeepsWholeCharacters) {
    EXPECT_EQ(CutAtUTF8Boundary("abc", 5), "abc");
    // The character after "ab" takes three bytes, so the text has five. A limit of 4 falls inside
    // it and drops it whole, while a limit of 5 keeps it.
    EXPECT_EQ(CutAtUTF8Boundary("ab\xe2\x82\xac", 4), "ab");
    EXPECT_EQ(CutAtUTF8Boundary("ab\xe2\x82\xac", 5), "ab\xe2\x82\xac");
    EXPECT_EQ(CutAtUTF8Boundary("abcd", 2), "ab");
}

} // namespace
