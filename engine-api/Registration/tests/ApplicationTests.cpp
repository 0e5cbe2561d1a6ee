/*
 * Tests logging callbacks, player facts, exception construction and stack trace text through the
 * static methods scripts use. The fixture installs a callback that writes into a shared list, and
 * clears both around each test. Raised runs a lambda and gives back the exception as text, so
 * error cases compare type and message in one string. The stack trace tests go from cleaning given
 * text, through exception chains, to formatting frames and reading the live stack.
 */
#include "EngineApiTest.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Application/OndraException.h"
#include "engine-api/Application/StackTraceUtility.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Threads.h"

#include <clocale>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::Application;
using OndraEngine::Debug;
using OndraEngine::LogType;
using OndraEngine::StackTraceUtility;

// Lives outside the fixture because the handler is a static lambda without captures and can reach
// only globals.
std::vector<std::string> g_Received;

class ApplicationTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        g_Received.clear();
    }
    void TearDown() override {
        // The registered callback is static state that would outlive the fixture, so it is removed
        // before the base class tears down the environment.
        Application::RegisterLogCallback(nullptr);
        EngineApiTest::TearDown();
    }
    // Stores each message as text, a bar and the numeric log type, so a warning "careful" becomes
    // "careful|2". The stack trace argument is ignored.
    static ferrox::Ref<Application::LogCallback> Handler() {
        return Application::LogCallback::Static([](ferrox::Ref<System::String> condition,
                                                   ferrox::Ref<System::String>, LogType type) {
            g_Received.push_back(Text(condition) + "|" + std::to_string(static_cast<int>(type)));
        });
    }
};

TEST_F(ApplicationTest, LogCallbackReceivesEachMessageOnceWithItsType) {
    Application::RegisterLogCallback(Handler().Get());
    // The second registration must not add a second delivery: three messages still give three
    // entries below.
    Application::RegisterLogCallback(Handler().Get());
    Debug::Log(nullptr);
    Debug::LogWarning(S("careful").Get());
    Debug::LogError(S("broken").Get());
    EXPECT_EQ(g_Received, (std::vector<std::string>{"Null|3", "careful|2", "broken|0"}));
    // Unlike Debug::Log, which turns null into the text "Null", these two raise on null. The size
    // check further down also shows that they delivered nothing to the callback.
    EXPECT_EQ(Raised([] { Debug::LogWarning(nullptr); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([] { Debug::LogErrorWithContext(nullptr, nullptr); }),
              "System.NullReferenceException: ");
    Application::RegisterLogCallback(nullptr);
    Debug::Log(S("unheard").Get());
    EXPECT_EQ(g_Received.size(), 3u);
    // Removing the callback stops delivery to the script handler only; the message still reaches
    // the log once.
    EXPECT_EQ(log->Count("unheard"), 1);
}

TEST_F(ApplicationTest, FactsOfThePlayer) {
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_FALSE(Application::get_isWebPlayer());
    EXPECT_TRUE(Application::get_isPlaying());
    EXPECT_FALSE(Text(Application::get_ondraVersion()).empty());
    // There is no result to check; the call only has to return without raising, even with null
    // arguments.
    Application::ExternalCall(S("ignored").Get(), nullptr);
}

TEST_F(ApplicationTest, ExceptionConstructorsAndResultCode) {
    auto plain = ferrox::New<OndraEngine::OndraException>();
    plain->Ctor();
    EXPECT_EQ(Text(plain->get_Message()), "A Ondra Runtime error occurred!");
    EXPECT_EQ(plain->get_HResult(), -2147467261);
    auto inner = ferrox::corlib::NewException<System::ArgumentException>("y");
    auto wrapped = ferrox::New<OndraEngine::OndraException>();
    wrapped->CtorWithInner(S("outer").Get(), inner.Get());
    EXPECT_EQ(ferrox::corlib::GetInnerException(wrapped.Get()).Get(), inner.Get());
}

// One row of the table below: strip is passed as the second argument of PostprocessStacktrace, and
// name labels a failing row.
struct PostprocessCase {
    const char* name;
    const char* input;
    bool strip;
    const char* output;
};

// In the system run row, System.A:B is dropped, System.C:D stays as the last system line but loses
// "(at y:2)", and Game.E:F keeps its location. In the editor camera row, Game.B is lost too,
// because output stops at the camera line. Kept lines end in a newline even when the input has
// none.
TEST_F(ApplicationTest, PostprocessStacktraceExamples) {
    const PostprocessCase cases[] = {
        {"location in brackets", "Foo.Bar () [0x00012] in /proj/File:12", true,
         "Foo.Bar () (at /proj/File:12)\n"},
        {"leading at and unknown file", "at Foo.Bar ()  in <filename unknown>:0\n", false,
         "Foo.Bar ()\n"},
        {"system run keeps its last line without location",
         "System.A:B () (at x:1)\nSystem.C:D () (at y:2)\nGame.E:F () (at z:3)", true,
         "System.C:D ()\nGame.E:F () (at z:3)\n"},
        {"wrappers and bracketed lines",
         "(wrapper managed-to-native) X\n[Native]\nin (unmanaged) y\nGame.A ()", true,
         "Game.A ()\n"},
        {"backslashes", "Game.A () (at C:\\dir\\f.cs:3)", false, "Game.A () (at C:/dir/f.cs:3)\n"},
        {"editor camera line ends the output",
         "Game.A ()\nOndraEditor.EditorGUIUtility:RenderGameViewCameras ()\nGame.B ()", true,
         "Game.A ()\n"},
    };
    for (const PostprocessCase& row : cases)
        EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(S(row.input).Get(), row.strip)),
                  row.output)
            << row.name;
    // Null input gives empty text instead of raising.
    EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(nullptr, true)), "");
}

TEST_F(ApplicationTest, ExceptionTextsNameTheInnermostAndRethrows) {
    auto inner = ferrox::corlib::NewException<System::ArgumentException>("y");
    auto outer = ferrox::New<OndraEngine::OndraException>();
    outer->CtorWithInner(S("outer text").Get(), inner.Get());
    const std::string text = Text(StackTraceUtility::ExtractStringFromException(outer.Get()));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the inner exception. The outer one follows on its own "Rethrow as" line.
    EXPECT_EQ(text.rfind("ArgumentException: y\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nRethrow as OndraException: outer text\n"), std::string::npos) << text;
    // A message of blanks only: the type name alone.
    auto blank = ferrox::corlib::NewException<System::ArgumentException>("   ");
    ferrox::ObjectRef message;
    ferrox::ObjectRef trace;
    StackTraceUtility::ExtractStringFromExceptionInternal(blank.Get(), &message, &trace);
    EXPECT_EQ(Text(ferrox::StringRef(static_cast<System::String*>(message.Get()))),
              "ArgumentException");
    // Null and an object that is not an exception are separate failures with separate messages;
    // the string "x" serves as the second kind.
    EXPECT_EQ(Raised([] {
                  StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, nullptr, nullptr);
              }),
              "System.ArgumentException: ExtractStringFromExceptionInternal called with null "
              "exception");
    EXPECT_EQ(Raised([] {
                  StackTraceUtility::ExtractStringFromExceptionInternal(S("x").Get(), nullptr,
                                                                        nullptr);
              }),
              "System.ArgumentException: ExtractStringFromExceptionInternal called with an "
              "exceptoin that was not of type System.Exception");
}

TEST_F(ApplicationTest, FormattedFramesAndSystemTypes) {
    const ferrox::Class* debugClass = ferrox::ClassOf<Debug>();
    const ferrox::Method* logMethod = nullptr;
    // There is no break, so the last method named "Log" wins. The text expected below needs that
    // to be the one with two Object parameters, which makes this sensitive to the order of
    // registration.
    for (const ferrox::Method& method : debugClass->methods)
        if (method.name == "Log")
            logMethod = &method;
    ASSERT_NE(logMethod, nullptr);
    std::vector<OndraEngine::StackTraceFrame> frames(2);
    // The first frame carries a method, so its line shows class, name and parameter types; its
    // file and line do not appear in the expected text. The second has only a function name and
    // prints as "Tick()" with its location.
    frames[0].method = logMethod;
    frames[0].file = "Debug.cs";
    frames[0].line = 9;
    frames[1].function = "Tick";
    frames[1].file = "/proj/Game/Timer.cs";
    frames[1].line = 42;
    // With this folder set, "/proj/Game/Timer.cs" is shortened to "Game/Timer.cs" in the output.
    StackTraceUtility::SetProjectFolder(S("/proj/").Get());
    EXPECT_EQ(StackTraceUtility::ExtractFormattedStackTrace(frames),
              "OndraEngine.Debug:Log(Object, Object)\nTick() (at Game/Timer.cs:42)\n");
    // The folder is set through a static call, so it is emptied again to keep it from affecting
    // later traces.
    StackTraceUtility::SetProjectFolder(S("").Get());
    for (const char* name :
         {"OndraEngine.X", "System.Y", "OndraEditor.Z", "Boo.Lang.W", "OndraScript.Lang.V"})
        EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(S(name).Get())) << name;
    EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(S("Vorn.Game").Get()));
    EXPECT_EQ(Raised([] { StackTraceUtility::IsSystemStacktraceType(nullptr); }),
              "System.NullReferenceException: ");
    // The current trace from the shadow stack, innermost first.
    FERROX_FRAME();
    // GoogleTest places the body of a TEST_F in a method called TestBody, so that is the name the
    // frame recorded above must show, followed by a location.
    const std::string trace = Text(StackTraceUtility::ExtractStackTrace());
    EXPECT_NE(trace.find("TestBody() (at "), std::string::npos) << trace;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
