// What the application gives the script bindings: the slots filled by the module's services
// step, URL opening limited to safe schemes, the screen manager's full-screen flag, display
// handles, the keyboard, and the notification records (copies, texts that may be absent, the
// device token).
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceFacts.h"
#include "Classes/Notifications.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/ScriptServices.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/PlatformScreenManager.h"
#include "Classes/UI/ViewHandling.h"

#include "Core/Modules/EngineModule.h"
#include "Device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tarnwick::Platform::ClearHostOpenedURLs;
using Tarnwick::Platform::GetDeviceProfile;
using Tarnwick::Platform::HostOpenedURLs;

TEST(ScriptServices, TheModuleFillsTheSlots) {
    const EngineModule& module = ApplicationModule();
    module.installServices();
    // Casting the address makes a slot filled with another type give null, where casting the
    // reference would throw.
    EXPECT_NE(dynamic_cast<ApplicationScriptPlatformServices*>(&ScriptPlatformServicesSlot().Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ApplicationScriptScreenManager*>(&ScriptScreenManagerSlot().Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ApplicationScriptKeyboard*>(&ScriptOnScreenKeyboardSlot().Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ApplicationScriptNotifications*>(&ScriptNotificationsSlot().Get()),
              nullptr);
    // Uninstalling has to leave the slots empty, so that other tests start without these services.
    module.uninstallServices();
    EXPECT_FALSE(ScriptNotificationsSlot().IsInstalled());
    EXPECT_FALSE(ScriptScreenManagerSlot().IsInstalled());
}

TEST(ScriptServices, OnlySafeSchemesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Schemes match without regard to case. The last two rows are refused for their form: one has
    // a line break after an otherwise accepted address, the other a scheme that begins with a
    // digit.
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"tarnwick://store/item/7", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tel:123", false},
        {"sms:123", false},
        {"/relative/path", false},
        {"", false},
        {"https://example.org/\r\nX: y", false},
        {"1http://x", false},
    };
    ApplicationScriptPlatformServices platform;
    for (const Case& c : cases) {
        ClearHostOpenedURLs();
        EXPECT_EQ(OpenURL(c.url), c.opened) << c.url;
        platform.OpenURL(c.url);
        // Each address goes through the free function and then through the script service, so an
        // accepted one is recorded twice and a refused one not at all.
        EXPECT_EQ(HostOpenedURLs().size(), c.opened ? 2u : 0u) << c.url;
    }
    EXPECT_FALSE(OpenURL(nullptr));
    // The application's own scheme is a setting.
    const std::string own = GetDeviceProfile().applicationURLScheme;
    GetDeviceProfile().applicationURLScheme = "";
    // With an empty setting there is no own scheme, so an address accepted in the table above is
    // now refused.
    EXPECT_FALSE(OpenURL("tarnwick://store"));
    GetDeviceProfile().applicationURLScheme = "Game";
    // The setting says "Game" and the address "game": case is ignored on the side of the setting
    // too.
    EXPECT_TRUE(OpenURL("game://x"));
    GetDeviceProfile().applicationURLScheme = own;
    // The scheme comes back in lower case without its colon, and as an empty string when there is
    // none.
    EXPECT_EQ(URLScheme("Mailto:x"), "mailto");
    EXPECT_EQ(URLScheme("no scheme"), "");
    ClearHostOpenedURLs();
}

// The engine's screen manager of this platform, made and released as the engine does.
class PlatformScreen {
public:
    // The platform's manager is installed before CreateScreenManager runs, and the record is reset
    // before either, so values from an earlier test do not leak in.
    PlatformScreen() {
        ResetScreenRecord();
        InstallPlatformScreenManager();
        CreateScreenManager();
    }
    // The engine's manager is released while the platform's part is still installed, the reverse
    // of the constructor.
    ~PlatformScreen() {
        ReleaseScreenManager();
        UninstallPlatformScreenManager();
        ResetScreenRecord();
    }
    // A copy would release the one screen manager a second time.
    PlatformScreen(const PlatformScreen&) = delete;
    PlatformScreen& operator=(const PlatformScreen&) = delete;
};

TEST(ScriptServices, FullScreenFlagFollowsRequestsAtTheNextSizeChange) {
    // The guard below creates the manager and releases it at the end, so none may be left over
    // from another test.
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    PlatformScreen platform;
    ScreenManager& engine = GetScreenManager();
    ApplicationScriptScreenManager screen;
    EXPECT_TRUE(screen.GetIsFullscreen());
    // A request passes three stages: it is stored, HandleResolutionRequests hands it to the
    // platform, and the next size update makes it visible to scripts. Until then the flag still
    // reads true.
    screen.SetFullscreen(false);
    EXPECT_TRUE(engine.HandleResolutionRequests()); // the frame applies it
    EXPECT_TRUE(screen.GetIsFullscreen());          // stored as requested
    OndraUpdateScreenSize(640, 1136, 1);
    EXPECT_FALSE(screen.GetIsFullscreen());
    // The third argument asks for full screen again, which the flag shows after the next size
    // update.
    screen.SetRequestedResolution(320, 568, 1, 60);
    EXPECT_TRUE(engine.HandleResolutionRequests());
    // The reported size is the same as before, yet the pending request still takes effect:
    // rendering width becomes 320, not 640.
    OndraUpdateScreenSize(640, 1136, 1);
    EXPECT_TRUE(screen.GetIsFullscreen());
    EXPECT_EQ(GetScreenRecord().renderingWidth, 320);
    EXPECT_EQ(screen.GetDPI(), GetScreenManagerIPhone().GetDPI());
}

// Scripts' requests wait in the engine's screen manager for the frame, which hands them to the
// platform once and reports a change.
TEST(ScriptServices, ScreenRequestsApplyOnceAtTheFrame) {
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    PlatformScreen platform;
    ScreenManager& engine = GetScreenManager();
    ApplicationScriptScreenManager screen;
    OndraUpdateScreenSize(640, 1136, 1);
    screen.SetRequestedResolution(1024, 768, 1, 60);
    EXPECT_EQ(engine.GetRequestedWidth(), 1024);
    EXPECT_EQ(engine.GetRequestedRefreshRate(), 60);
    EXPECT_TRUE(engine.HandleResolutionRequests());
    // -1 means that nothing is requested. All four fields return to it once the frame has taken
    // the request.
    for (int field : {engine.GetRequestedWidth(), engine.GetRequestedHeight(),
                      engine.GetRequestedFullScreen(), engine.GetRequestedRefreshRate()})
        EXPECT_EQ(field, -1);
    // Portrait: the request takes the portrait shape.
    EXPECT_EQ(GetScreenRecord().requestedWidth, 768);
    // The screen is 640 x 1136, taller than wide, so the requested 1024 x 768 is turned into 768 x
    // 1024.
    EXPECT_EQ(GetScreenRecord().requestedHeight, 1024);
    // The request was used up by the first call, so a second frame has nothing to apply.
    EXPECT_FALSE(engine.HandleResolutionRequests());
    OndraUpdateScreenSize(640, 1136, 1);
    EXPECT_EQ(engine.GetWidth(), 768);

    // A full-screen change alone keeps the requested size as it was.
    GetScreenRecord().requestedWidth = GetScreenRecord().requestedHeight = 0;
    // With the requested size at 0 x 0, this update puts the engine back on the screen's own size
    // before the next step.
    OndraUpdateScreenSize(640, 1136, 1);
    screen.SetFullscreen(false);
    // 0 is a real request for no full screen, distinct from the -1 that stands for none.
    EXPECT_EQ(engine.GetRequestedFullScreen(), 0);
    EXPECT_TRUE(engine.HandleResolutionRequests());
    EXPECT_EQ(engine.GetRequestedFullScreen(), -1);
    OndraUpdateScreenSize(750, 1334, 1);
    EXPECT_FALSE(screen.GetIsFullscreen());
    EXPECT_EQ(GetScreenRecord().requestedWidth, 0);
    // No size is requested, so the engine follows the new screen width of 750.
    EXPECT_EQ(engine.GetWidth(), 750);
    // A pending request equal to the current state is consumed and still reports a change.
    engine.SetFullscreen(false);
    // Full screen is already off, so only the presence of a request counts here, not a difference
    // from the current state.
    EXPECT_TRUE(engine.HandleResolutionRequests());
    EXPECT_FALSE(engine.HandleResolutionRequests());
}

TEST(ScriptServices, DisplayHandlesAndNoDisplay) {
    struct Case {
        int screen;
        void* handle;
    };
    for (const Case c :
         {Case{0, reinterpret_cast<void*>(1)}, Case{3, reinterpret_cast<void*>(4)}}) {
        // A handle is the screen index plus one, so that screen 0 gives 1 and not null. Index -1
        // becomes 0, the null handle, which maps back to -1.
        EXPECT_EQ(OndraScreenHandle(c.screen), c.handle);
        EXPECT_EQ(OndraScreenForHandle(c.handle), c.screen);
    }
    EXPECT_EQ(OndraScreenHandle(-1), nullptr);
    EXPECT_EQ(OndraScreenForHandle(nullptr), -1);
    // Without a controller (no surfaces) every display reads as empty.
    ApplicationScriptScreenManager screen;
    // Starting at 7 shows that the call really writes zeros; variables that began at 0 would prove
    // nothing. The pointers below start non-null for the same reason.
    int width = 7, height = 7;
    screen.GetDisplaySurfaceSize(OndraScreenHandle(0), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    void* color = &width;
    void* depth = &height;
    screen.GetDisplayRenderingBuffers(nullptr, color, depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(depth, nullptr);
    // These two calls have no result to check: the test only asks that they return when given a
    // null display.
    screen.SetDisplayRenderingResolution(nullptr, 10, 10);
    screen.ActivateDisplay(nullptr);
}

TEST(ScriptServices, KeyboardEntries) {
    KeyboardDelegate::Destroy();
    KeyboardDelegate::Initialize();
    ApplicationScriptKeyboard keyboard;
    // The last two texts are the initial text and the placeholder; only the first is returned by
    // GetText.
    keyboard.Show(0, true, false, false, false, "hello", "name");
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_EQ(keyboard.GetText(), "hello");
    keyboard.SetText("there");
    EXPECT_EQ(keyboard.GetText(), "there");
    // Hiding from code ends the input as done, which must not read as a cancel by the user.
    keyboard.Hide();
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.WasCanceled());
    KeyboardDelegate::Destroy();
}

TEST(ScriptServices, LocalNotificationRecordsFromTheirFields) {
    struct Case {
        Tarnwick::Platform::UserInfo fields;
        bool hasAlert;
        std::string alert;
        bool hasSound;
        int badge;
        size_t userInfoEntries;
    };
    // A badge must be a number as a whole: "3" gives 3, but "3x" gives 0 and not 3. User info that
    // is not JSON, or is JSON but not an object, yields no entries.
    const Case cases[] = {
        {{}, false, "", false, 0, 0},
        {{{"alertBody", "hi"}, {"applicationIconBadgeNumber", "3"}}, true, "hi", false, 3, 0},
        {{{"soundName", "ping"}, {"applicationIconBadgeNumber", "3x"}}, false, "", true, 0, 0},
        {{{"userInfo", R"({"a":1,"b":"two"})"}}, false, "", false, 0, 2},
        {{{"userInfo", "not json"}}, false, "", false, 0, 0},
        {{{"userInfo", "[1,2]"}}, false, "", false, 0, 0},
    };
    for (const Case& c : cases) {
        const LocalNotificationRecord record = LocalNotificationFromFields(c.fields);
        // The flag keeps an absent alert apart from one that is present but empty, since both
        // leave the same text.
        EXPECT_EQ(record.hasAlertBody, c.hasAlert);
        EXPECT_EQ(record.alertBody, c.alert);
        EXPECT_EQ(record.hasSoundName, c.hasSound);
        EXPECT_EQ(record.badge, c.badge);
        // The kind is a dictionary even when the field is absent or unusable, so readers need no
        // separate case for it.
        EXPECT_EQ(record.userInfo.kind, PlatformValue::kDictionary);
        EXPECT_EQ(record.userInfo.entries.size(), c.userInfoEntries);
    }
}

TEST(ScriptServices, NotificationsAreCopiesOfTheReceivedOnes) {
    ClearReceivedNotifications();
    ApplicationScriptNotifications notifications;
    EXPECT_EQ(notifications.GetLocalNotificationCount(), 0);
    // With an empty list the copy is null, so callers have to check the handle before using it.
    EXPECT_EQ(notifications.CopyLocalNotification(0), nullptr);
    std::string token;
    EXPECT_FALSE(notifications.GetDeviceToken(token));

    OndraAddLocalNotification({{"alertBody", "first"}, {"applicationIconBadgeNumber", "2"}});
    PlatformValue payload;
    std::string error;
    ASSERT_TRUE(
        ParsePushPayloadJSON(R"({"aps":{"alert":"sale","sound":"ding"},"id":5})", payload, error));
    OndraAddRemoteNotification(payload);
    OndraSetDeviceToken(std::string("\x01\x00\xff", 3));

    // Each call returns a separate copy that the caller owns and has to release; letting go of the
    // first leaves the second usable.
    void* a = notifications.CopyLocalNotification(0);
    void* b = notifications.CopyLocalNotification(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    std::string text;
    EXPECT_TRUE(notifications.GetLocalAlertBody(a, text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(notifications.GetLocalSoundName(a, text));
    EXPECT_EQ(notifications.GetLocalBadgeNumber(b), 2);
    notifications.ReleaseLocalNotification(a);
    // Scheduling stores the contents and does not take over the handle, which is read again and
    // released further down.
    notifications.ScheduleLocalNotification(b);
    ASSERT_EQ(ScheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(ScheduledLocalNotifications()[0].alertBody, "first");
    notifications.ClearLocalNotifications();
    EXPECT_EQ(notifications.GetLocalNotificationCount(), 0);
    EXPECT_TRUE(notifications.GetLocalAlertBody(b, text)); // the copy outlives the list
    notifications.ReleaseLocalNotification(b);

    // A new record has no alert text and a badge of 0, the same answers as a received one without
    // those fields.
    void* fresh = notifications.CreateLocalNotification();
    EXPECT_FALSE(notifications.GetLocalAlertBody(fresh, text));
    EXPECT_EQ(notifications.GetLocalBadgeNumber(fresh), 0);
    notifications.ReleaseLocalNotification(fresh);

    ASSERT_EQ(notifications.GetRemoteNotificationCount(), 1);
    void* remote = notifications.CopyRemoteNotification(0);
    // Remote texts are returned directly, while the local getters fill a string and tell by their
    // result whether the text exists.
    EXPECT_EQ(notifications.GetRemoteAlertBody(remote), "sale");
    EXPECT_EQ(notifications.GetRemoteSoundName(remote), "ding");
    // The payload has no badge, which reads as 0.
    EXPECT_EQ(notifications.GetRemoteBadgeNumber(remote), 0);
    notifications.ClearRemoteNotifications();
    EXPECT_EQ(notifications.GetRemoteNotificationCount(), 0);
    EXPECT_EQ(notifications.GetRemoteAlertBody(remote), "sale");
    notifications.DestroyRemoteNotification(remote);
    EXPECT_EQ(notifications.CopyRemoteNotification(0), nullptr);

    // Clearing the local and remote lists did not touch the token. All three bytes come back,
    // including the zero in the middle.
    ASSERT_TRUE(notifications.GetDeviceToken(token));
    EXPECT_EQ(token, std::string("\x01\x00\xff", 3));
    ClearReceivedNotifications();
}

} // namespace
