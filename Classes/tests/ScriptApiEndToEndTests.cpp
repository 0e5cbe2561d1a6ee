// The engine script classes over the application layer, as game code reaches it: web requests
// on the local web server, the on-screen keyboard, the full-screen movie, notifications and the
// display list the display manager hands to scripts.
#include "Classes/FullScreenMovie.h"
#include "Classes/Notifications.h"
#include "Classes/Notifications/NotificationPayload.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/Ondra/PlatformWWW.h"
#include "Classes/Ondra/WWWConnection.h"
#include "Classes/PlatformServices.h"
#include "Classes/ScriptServices.h"
#include "Classes/UI/Keyboard.h"
#include "LocalWebServer.h"

#include "AssetBundles/AssetBundlesModule.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "WebStreams/WebStreamsModule.h"
#include "engine-api/Display/Display.h"
#include "engine-api/Input/Handheld.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/Notifications/Notifications.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Web/WWW.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using OndraEngine::WWW;

// Tests pass S(...).Get() straight into calls: the returned reference is a temporary that lives
// until the end of the full expression, so the raw pointer is held for the whole call.
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
// Null gets its own text so that a comparison tells an absent string from an empty one, which
// scripts also treat as different answers.
std::string Text(const ferrox::StringRef& text) {
    return text == nullptr ? std::string("<null>") : ferrox::ToUtf8(text.Get());
}
// Turns a script exception into "class: message", such as "OndraEngine.OndraException: Index out
// of bounds.", and returns an empty string when nothing was raised. Other C++ exceptions are not
// caught here and fail the test.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// The script runtime, the engine world and the manager are made once for the suite, while the
// application services, the web backend and the log capture are made anew for each test.
class ScriptApiTest : public ::testing::Test {
protected:
    // Bindings and internal calls are registered before the runtime starts, and the world is
    // booted before the manager object is created in it.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // Static, so the image table stays valid after this function returns, while the runtime
        // runs on.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &WebStreamsModule(), &AssetBundlesModule(),
                           &ScriptBindingsModule()};
        s_World = new EngineWorld(options);
        ASSERT_TRUE(s_World->IsBooted());
        // Local to this function, so this capture has ended before SetUp makes the one for the
        // first test.
        EngineLogCapture startLog;
        s_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // Set before AwakeFromLoad so the name is in place when the manager awakes. It is the name
        // of the image given to the runtime above, with ".dll" added.
        s_Manager->m_AssemblyNames = {"OndraEngine.dll"};
        s_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Goes in the reverse order of the set-up: the manager was created in the world, so it is
    // destroyed while the world still exists.
    static void TearDownTestSuite() {
        DestroySingleObject(s_Manager);
        s_Manager = nullptr;
        delete s_World;
        s_World = nullptr;
    }
    void SetUp() override {
        InstallApplicationScriptServices();
        backend.emplace(WWWBackendSlot(), GetPlatformWWWBackend());
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp backwards, so the log capture ends first and the application services go last.
    void TearDown() override {
        log.reset();
        backend.reset();
        UninstallApplicationScriptServices();
    }
    // Gives up after 2000 rounds and then returns normally, so a request that hangs cannot hang
    // the test. Callers have to check the request's state or result themselves.
    static void RunUntilDone(WWW& request) {
        for (int i = 0; i < 2000 && !request.get_isDone(); ++i)
            WaitWebConnections(10);
    }
    // New only makes the object; the script constructor is the separate Ctor call, which starts
    // the request. The server pointer is used unchecked, so REQUIRE_WEB_SERVER has to come first
    // in the test.
    static ferrox::Ref<WWW> Get(const std::string& path) {
        auto request = ferrox::New<WWW>();
        request->Ctor(ferrox::NewString(TestWebServer()->Url(path)).Get());
        return request;
    }

    void DownloadBody();

    static inline EngineWorld* s_World = nullptr;
    static inline FerroxManager* s_Manager = nullptr;
    // Optional, so that the installation begins in SetUp and ends in TearDown, not with the
    // fixture object's own lifetime.
    std::optional<ScopedServiceInstall<WWWBackend>> backend;
    std::unique_ptr<EngineLogCapture> log;
};

// GTEST_SKIP returns from the function it expands in, so this belongs directly in a test body,
// before the first use of the server. In a helper it would leave only the helper.
#define REQUIRE_WEB_SERVER()                                                                       \
    if (TestWebServer() == nullptr)                                                                \
    GTEST_SKIP() << "no local nginx"

TEST_F(ScriptApiTest, DownloadTextAndHeaders) {
    REQUIRE_WEB_SERVER();
    // The body runs inside Raised so that an unexpected script exception shows up as its class and
    // message in the failed comparison.
    EXPECT_EQ(Raised([&] { DownloadBody(); }), "");
}

// A failed ASSERT in here leaves only this function; the test that called it still finishes its
// own comparison.
void ScriptApiTest::DownloadBody() {
    auto request = Get("/hello.txt");
    ASSERT_FALSE(request->get_isDone());
    // Nothing has waited on the connection yet, so the request is still pending. Text and headers
    // both raise in this state, but with different messages, and scripts may see either.
    EXPECT_EQ(Raised([&] { (void)request->get_text(); }),
              "OndraEngine.OndraException: WWW is not ready downloading yet");
    EXPECT_EQ(Raised([&] { (void)request->get_responseHeaders(); }),
              "OndraEngine.OndraException: WWW is not finished downloading yet");
    // Unlike text and headers, the bytes of a pending request read as an empty array and do not
    // raise.
    EXPECT_EQ(request->get_bytes().Length(), 0);
    RunUntilDone(*request);
    ASSERT_TRUE(request->get_isDone());
    EXPECT_EQ(request->get_error(), nullptr);
    EXPECT_EQ(Text(request->get_text()), "hello world");
    EXPECT_EQ(request->get_progress(), 1.0f);
    // The platform request's header text has no status line.
    auto headers = request->get_responseHeaders();
    // "hello world" is 5 + 1 + 5 = 11 bytes. Header names are looked up in upper case.
    EXPECT_EQ(Text(headers->get_Item(S("CONTENT-LENGTH"))), "11");
    EXPECT_EQ(Text(headers->get_Item(S("CONTENT-TYPE"))), "text/plain");
    request->Dispose();
    // A failed request reports the status, without raising.
    auto missing = Get("/missing.txt");
    RunUntilDone(*missing);
    EXPECT_EQ(Text(missing->get_error()), "404: not found");
}

TEST_F(ScriptApiTest, PostAFormWithItsHeaders) {
    REQUIRE_WEB_SERVER();
    auto form = ferrox::New<OndraEngine::WWWForm>();
    form->Ctor();
    // The space here and the ampersand in the next value both need escaping in a form body, so the
    // encoded data is longer than the plain text.
    form->AddField(S("agent").Get(), S("J Doe").Get());
    form->AddField(S("q").Get(), S("a&b").Get());
    // One form serves both requests, so posting it must not use up its data. The first path
    // answers with the length of the body received, the second with its content type.
    for (const char* path : {"/echo-length", "/echo-type"}) {
        auto request = ferrox::New<WWW>();
        request->CtorWithForm(ferrox::NewString(TestWebServer()->Url(path)).Get(), form.Get());
        RunUntilDone(*request);
        EXPECT_EQ(request->get_error(), nullptr) << path;
        const std::string answer = Text(request->get_text());
        if (std::string(path) == "/echo-length") {
            EXPECT_EQ(answer, std::to_string(form->get_data().Length()));
        } else {
            EXPECT_EQ(answer, "application/x-www-form-urlencoded");
        }
    }
    // Header names or values with line breaks never reach the wire: the request fails.
    auto headers = ferrox::ArrayRef<ferrox::Ref<System::String>>::New(2);
    // Names and values alternate in one flat array: even indexes hold names and the odd index
    // after each holds its value.
    headers[0] = S("X-Agent");
    headers[1] = S("7\r\nInjected: 1");
    auto injected = ferrox::New<WWW>();
    injected->InitWWW(ferrox::NewString(TestWebServer()->Url("/echo-agent")).Get(),
                      ferrox::ArrayRef<std::uint8_t>(), headers);
    RunUntilDone(*injected);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: 0 on
    // a match, npos otherwise. The rest of the message is left open.
    EXPECT_EQ(Text(injected->get_error()).rfind("Invalid request header", 0), 0u);
}

TEST_F(ScriptApiTest, TextIsDecodedWithTheResponseCharset) {
    REQUIRE_WEB_SERVER();
    auto latin1 = Get("/latin1");
    RunUntilDone(*latin1);
    EXPECT_EQ(Text(latin1->GetTextEncoder()->get_WebName()), "iso-8859-1");
    // In ISO-8859-1 the last letter is the single byte 0xE9. Expecting the two UTF-8 bytes C3 A9
    // shows that the text was decoded by its charset and not passed through.
    EXPECT_EQ(Text(latin1->get_text()), "caf\xc3\xa9");
    auto unknown = Get("/odd-charset");
    RunUntilDone(*unknown);
    // A charset nobody knows does not fail the request: the text is still readable, and the
    // problem appears once in the log.
    EXPECT_EQ(Text(unknown->get_text()), "plain");
    EXPECT_EQ(log->Count("Unsupported encoding: 'x-no-such'"), 1);
}

TEST_F(ScriptApiTest, KeyboardTextFlow) {
    using OndraEngine::TouchScreenKeyboard;
    using OndraEngine::TouchScreenKeyboardType;
    // The keyboard is shared by the whole process, so any earlier one is dropped before a new one
    // is made.
    KeyboardDelegate::Destroy();
    KeyboardDelegate::Initialize();
    auto first =
        TouchScreenKeyboard::Open(S("hello").Get(), TouchScreenKeyboardType::Default, true, false);
    EXPECT_TRUE(first->get_active());
    EXPECT_EQ(Text(first->get_text()), "hello");
    first->set_text(S("agent").Get());
    // A second keyboard object shares the one keyboard.
    auto second = TouchScreenKeyboard::Open(S("second").Get(), TouchScreenKeyboardType::URL, false,
                                            false, true, false, S("url").Get());
    // The first object reads "second", not the "agent" it wrote: opening again replaced the text
    // of the shared keyboard.
    EXPECT_EQ(Text(first->get_text()), "second");
    EXPECT_EQ(Text(second->get_text()), "second");
    // Closing through one object finishes the other too, and it counts as done, not as cancelled.
    first->set_active(false);
    EXPECT_TRUE(first->get_done());
    EXPECT_TRUE(second->get_done());
    EXPECT_FALSE(second->get_wasCanceled());
    // Destroyed: empty answers, writes ignored; the keyboard itself is untouched.
    first->Destroy();
    // The answer is an empty string and not null, which Text would show as "<null>". Done also
    // falls back to false, although it was true just before.
    EXPECT_EQ(Text(first->get_text()), "");
    EXPECT_FALSE(first->get_done());
    first->set_text(S("lost").Get());
    EXPECT_EQ(Text(second->get_text()), "second");
    KeyboardDelegate::Destroy();
}

TEST_F(ScriptApiTest, FullScreenMovieColoursAndModes) {
    struct Case {
        float component;
        float sent;
    };
    // Components are clamped to 0..1 and then stored in steps of 1/255: 1.2 gives 1, -0.5 gives 0,
    // and 0.5 * 255 = 127.5 rounds up to 128, so 128/255 is about 0.502.
    for (const Case c : {Case{1.2f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.5f, 128.0f / 255.0f}}) {
        // Ends the movie of the previous round, so each case is read from a movie it started
        // itself.
        OndraStopFullScreenMovie();
        EXPECT_TRUE(OndraEngine::Handheld::PlayFullScreenMovie(
            S("https://example.org/intro.mp4").Get(),
            OndraEngine::Color{c.component, 0.0f, 0.0f, 1.0f},
            OndraEngine::FullScreenMovieControlMode::CancelOnInput,
            OndraEngine::FullScreenMovieScalingMode::AspectFit));
        EXPECT_FLOAT_EQ(CurrentMovie().background[0], c.sent) << c.component;
        EXPECT_TRUE(CurrentMovie().isURL);
        EXPECT_TRUE(CurrentMovie().cancelOnTouch);
    }
    OndraStopFullScreenMovie();
}

TEST_F(ScriptApiTest, NotificationsScheduledReceivedAndIndexed) {
    using OndraEngine::LocalNotification;
    using OndraEngine::NotificationServices;
    // Both lists outlive a test, so they are emptied here and again at the end; the counts below
    // rely on it.
    ClearReceivedNotifications();
    ClearScheduledLocalNotifications();
    EXPECT_FALSE(NotificationServices::get_deviceToken());
    auto local = ferrox::New<LocalNotification>();
    local->Ctor();
    EXPECT_EQ(local->get_alertBody(), nullptr);
    EXPECT_EQ(local->get_applicationIconBadgeNumber(), 0);
    auto table = System::Collections::Hashtable::New();
    table->SetItemObject(ferrox::ObjectRef(S("mission")), ferrox::ObjectRef(S("7")));
    local->set_userInfo(table.Get());
    auto badKey = System::Collections::Hashtable::New();
    badKey->SetItemObject(ferrox::Box(std::int32_t{3}), ferrox::ObjectRef(S("x")));
    // The key is a boxed integer, which is refused. The check after it shows that the failed call
    // left the earlier table with its one entry in place.
    EXPECT_EQ(Raised([&] { local->set_userInfo(badKey.Get()); }),
              "OndraEngine.OndraException: Invalid key/value type.");
    EXPECT_EQ(local->get_userInfo()->get_Count(), 1);
    NotificationServices::ScheduleLocalNotification(local.Get());
    EXPECT_EQ(ScheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(Raised([] { NotificationServices::ScheduleLocalNotification(nullptr); }),
              "System.NullReferenceException: (null)");

    OndraAddLocalNotification({{"alertBody", "first"}});
    PlatformValue payload;
    std::string error;
    // The "aps" part supplies alert and badge and is not itself user info, so only "id" remains
    // there, which is the count of 1 checked below.
    ASSERT_TRUE(
        ParsePushPayloadJSON(R"({"aps":{"alert":"sale","badge":3},"id":5})", payload, error));
    OndraAddRemoteNotification(payload);
    // The length is given because the token holds a zero byte; built from a plain C string it
    // would end after the first byte.
    OndraSetDeviceToken(std::string("\x01\x00\xff", 3));
    // Only the notification added as received counts here; the one scheduled above is kept in a
    // separate list.
    EXPECT_EQ(NotificationServices::get_localNotificationCount(), 1);
    EXPECT_EQ(Text(NotificationServices::GetLocalNotification(0)->get_alertBody()), "first");
    EXPECT_EQ(Raised([] { NotificationServices::GetLocalNotification(-1); }),
              "OndraEngine.OndraException: Index out of bounds.");
    const std::int32_t remoteCount = NotificationServices::get_remoteNotificationCount();
    // The count is the first index past the end, so it must raise just as -1 does.
    EXPECT_EQ(Raised([=] { NotificationServices::GetRemoteNotification(remoteCount); }),
              "OndraEngine.OndraException: Index out of bounds.");
    // Fetched before the list is cleared: the object keeps its own contents and stays readable
    // afterwards.
    auto remote = NotificationServices::GetRemoteNotification(0);
    NotificationServices::ClearRemoteNotifications();
    EXPECT_EQ(NotificationServices::get_remoteNotificationCount(), 0);
    EXPECT_EQ(Text(remote->get_alertBody()), "sale");
    EXPECT_EQ(remote->get_applicationIconBadgeNumber(), 3);
    EXPECT_EQ(remote->get_userInfo()->get_Count(), 1);
    auto token = NotificationServices::get_deviceToken();
    auto again = NotificationServices::get_deviceToken();
    ASSERT_EQ(token.Length(), 3);
    // Each call builds a new array, so a script that changes one does not alter what the next call
    // returns.
    EXPECT_NE(token.Get(), again.Get());
    EXPECT_EQ(token[2], 0xff);
    ClearReceivedNotifications();
    ClearScheduledLocalNotifications();
}

TEST_F(ScriptApiTest, DisplayListFollowsTheDisplayManager) {
    using OndraEngine::Display;
    Display::ResetDisplayList();
    // Static storage lets the lambda below use the counter without a capture. It also keeps its
    // value between repeated runs, hence the explicit reset.
    static int s_Fired = 0;
    s_Fired = 0;
    Display::add_onDisplaysUpdated(
        Display::DisplaysUpdatedDelegate::Static([] { ++s_Fired; }).Get());
    // The list changes at once, but the event only waits: the counter stays 0 until the pending
    // platform events are dispatched.
    OndraUpdateDisplayList();
    auto displays = Display::get_displays();
    ASSERT_EQ(displays.Length(), 1);
    EXPECT_EQ(displays[0]->nativeDisplay, OndraScreenHandle(0));
    EXPECT_EQ(s_Fired, 0);
    DispatchPendingPlatformEvents(); // the next frame's platform events
    EXPECT_EQ(s_Fired, 1);
    Display::ResetDisplayList();
}

} // namespace
