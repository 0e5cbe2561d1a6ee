// The notification bodies through the internal-call table, over a recording stand-in of the
// application's notifications: handles made, copied and freed once, index bounds, the null
// notification, texts that may be absent, the device token as a new byte array; and the URL and
// multiple-touch calls.
#include "BindingTestSupport.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Input/TouchInput.h"
#include "ferrox/runtime/String.h"
#include "seams/ServiceSlot.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// An absent alert differs from an empty one: the script reads null for the first and "" for the
// second.
struct LocalCell {
    std::optional<std::string> alertBody;
    int badge = 0;
};
// A plain string, so a remote text can be empty but never absent.
struct RemoteCell {
    std::string alertBody;
};

// The application's side as a test keeps it: received items, live cells and what was freed.
class RecordingNotifications : public NullScriptNotifications {
public:
    std::vector<LocalCell> receivedLocal;
    std::vector<RemoteCell> receivedRemote;
    // Handles given out and not yet freed. Copies enter it like newly made cells, so a leak or a
    // second release shows up whichever way the handle arose.
    std::set<void*> live;
    int freed = 0;
    std::vector<std::string> scheduled;
    std::optional<std::string> token;

    // The caller owns the returned cell and has to hand it back through the matching release.
    void* CreateLocalNotification() override { return Keep(new LocalCell); }
    void ReleaseLocalNotification(void* local) override {
        // The handle is checked before the delete. A null handle is never in the set, so a body
        // that releases without holding a handle fails the test as well.
        Forget(local);
        delete static_cast<LocalCell*>(local);
    }
    bool GetLocalAlertBody(void* local, std::string& text) override {
        const auto* cell = static_cast<LocalCell*>(local);
        // A null handle and a missing alert give the same answer, and the text is left untouched.
        if (cell == nullptr || !cell->alertBody)
            return false;
        text = *cell->alertBody;
        return true;
    }
    std::int32_t GetLocalBadgeNumber(void* local) override {
        return local != nullptr ? static_cast<LocalCell*>(local)->badge : 0;
    }
    ScriptingObjectPtr GetLocalUserInfo(void*) override {
        // A plain string takes the place of the dictionary, and the handle is ignored: any call
        // that gets through to the service returns "table".
        return reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString("table"));
    }
    void ScheduleLocalNotification(void* local) override {
        // The handle is read without a null check, so the body has to stop a notification that has
        // no handle before it gets here.
        scheduled.push_back(static_cast<LocalCell*>(local)->alertBody.value_or("<none>"));
    }
    std::int32_t GetLocalNotificationCount() override {
        return static_cast<std::int32_t>(receivedLocal.size());
    }
    void* CopyLocalNotification(std::int32_t index) override {
        // A negative index turns into a huge unsigned one and at() throws a C++ exception, not a
        // script one. The bounds error that scripts see must therefore be raised by the body
        // before this call.
        return Keep(new LocalCell(receivedLocal.at(static_cast<size_t>(index))));
    }
    // Only the received list is emptied; copies already handed out are cells of their own and live
    // on.
    void ClearLocalNotifications() override { receivedLocal.clear(); }
    std::string GetRemoteAlertBody(void* remote) override {
        return static_cast<RemoteCell*>(remote)->alertBody;
    }
    void DestroyRemoteNotification(void* remote) override {
        Forget(remote);
        delete static_cast<RemoteCell*>(remote);
    }
    std::int32_t GetRemoteNotificationCount() override {
        return static_cast<std::int32_t>(receivedRemote.size());
    }
    void* CopyRemoteNotification(std::int32_t index) override {
        return Keep(new RemoteCell(receivedRemote.at(static_cast<size_t>(index))));
    }
    void ClearRemoteNotifications() override { receivedRemote.clear(); }
    // The token is bytes, not text: it may contain zeros, so its length comes from the string's
    // size.
    bool GetDeviceToken(std::string& bytes) override {
        if (!token)
            return false;
        bytes = *token;
        return true;
    }

private:
    void* Keep(void* cell) {
        live.insert(cell);
        return cell;
    }
    void Forget(void* cell) {
        EXPECT_EQ(live.erase(cell), 1u) << "freed twice or never made";
        ++freed;
    }
};

class NotificationBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // The base set-up runs first, and the recorder is put into the service slot for this test
        // only. TearDown goes the opposite way, so the slot lets go of the recorder before the
        // base cleans up.
        installed.emplace(ScriptNotificationsSlot(), notifications);
    }
    void TearDown() override {
        installed.reset();
        BindingTest::TearDown();
    }
    static ObjectRef NewLocal() {
        // Adopt takes over the reference of the new object. The object has no native handle until
        // InitWrapper runs, which some tests rely on.
        return ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "LocalNotification")));
    }
    static std::string Text(const ObjectRef& string) {
        // Null gets a text of its own, so that a test can tell it from an empty string.
        return string == nullptr
                   ? std::string("<null>")
                   : ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
    }

    // Declared before the installation that refers to it, so it is destroyed after it.
    RecordingNotifications notifications;
    std::optional<ScopedServiceInstall<ScriptNotifications>> installed;
};

TEST_F(NotificationBindingTest, ALocalNotificationOwnsItsHandleAndFreesItOnce) {
    auto init = Body<void(Self)>("OndraEngine.LocalNotification::InitWrapper");
    auto alert = Body<ObjectRef(Self)>("OndraEngine.LocalNotification::get_alertBody");
    auto badge = Body<int(Self)>("OndraEngine.LocalNotification::get_applicationIconBadgeNumber");
    auto sound = Body<ObjectRef(Self)>("OndraEngine.LocalNotification::get_soundName");
    auto userInfo = Body<ObjectRef(Self)>("OndraEngine.LocalNotification::get_userInfo");
    auto destroy = Body<void(Self)>("OndraEngine.LocalNotification::Destroy");

    ObjectRef local = NewLocal();
    init(local.Get());
    EXPECT_EQ(notifications.live.size(), 1u);
    EXPECT_EQ(Text(alert(local.Get())), "<null>"); // a new notification has no alert
    // The recorder doesn't override the sound, so this answer comes from its base class.
    EXPECT_EQ(Text(sound(local.Get())), "<null>");
    EXPECT_EQ(badge(local.Get()), 0);
    EXPECT_EQ(Text(userInfo(local.Get())), "table");
    destroy(local.Get());
    // The second call must find the handle already cleared; otherwise the recorder would report a
    // double release and count 2.
    destroy(local.Get());
    EXPECT_EQ(notifications.freed, 1);
    // After its destruction the object reads as empty instead of touching freed memory.
    EXPECT_EQ(Text(alert(local.Get())), "<null>");
    // The recorder would answer "table" even for a null handle, so null here proves that the body
    // doesn't ask the service once the handle is gone.
    EXPECT_EQ(Text(userInfo(local.Get())), "<null>");
    EXPECT_EQ(badge(local.Get()), 0);
}

TEST_F(NotificationBindingTest, ReceivedNotificationsAreCopiesWithinBounds) {
    auto count = Body<int()>("OndraEngine.NotificationServices::get_localNotificationCount");
    auto get = Body<ObjectRef(int)>("OndraEngine.NotificationServices::GetLocalNotification");
    auto clear = Body<void()>("OndraEngine.NotificationServices::ClearLocalNotifications");
    auto alert = Body<ObjectRef(Self)>("OndraEngine.LocalNotification::get_alertBody");
    auto badge = Body<int(Self)>("OndraEngine.LocalNotification::get_applicationIconBadgeNumber");
    auto destroy = Body<void(Self)>("OndraEngine.LocalNotification::Destroy");
    const char* kBounds = "OndraEngine.OndraException: Index out of bounds.";

    // With nothing received, even index 0 is out of bounds. Each lambda copies its index, because
    // the rows run after the loop has ended.
    std::vector<RaiseCase> empty;
    for (int index : {0, -1})
        empty.push_back({"OndraEngine.NotificationServices::GetLocalNotification",
                         [index](const char* n) { Body<ObjectRef(int)>(n)(index); }, kBounds});
    ExpectRaises(empty);

    // The first item has an alert and badge 3, the second has no alert at all.
    notifications.receivedLocal = {{std::string("first"), 3}, {std::nullopt, 0}};
    EXPECT_EQ(count(), 2);
    // Asking twice for the same index must give two script objects, each with its own cell.
    ObjectRef a = get(0);
    ObjectRef b = get(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(Text(alert(a.Get())), "first");
    EXPECT_EQ(badge(b.Get()), 3);
    ObjectRef untitled = get(1);
    EXPECT_EQ(Text(alert(untitled.Get())), "<null>");
    destroy(untitled.Get());
    // With two items the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(Raised([&] { get(2); }), kBounds);
    EXPECT_EQ(Raised([&] { get(-1); }), kBounds);
    // Freeing this copy must leave the other copy of the same item readable, and so must clearing
    // the list further down.
    destroy(a.Get());
    EXPECT_EQ(Text(alert(b.Get())), "first"); // the other copy and the list stay
    EXPECT_EQ(count(), 2);
    clear();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Text(alert(b.Get())), "first");
    destroy(b.Get());
}

TEST_F(NotificationBindingTest, SchedulingNeedsANotification) {
    auto init = Body<void(Self)>("OndraEngine.LocalNotification::InitWrapper");
    auto schedule = Body<void(Self)>("OndraEngine.NotificationServices::ScheduleLocalNotification");
    // A null object raises, whereas an object without a handle is silently ignored just below.
    EXPECT_EQ(Raised([&] { schedule(nullptr); }), "System.NullReferenceException: (null)");
    ObjectRef local = NewLocal();
    schedule(local.Get()); // no handle yet: nothing
    EXPECT_TRUE(notifications.scheduled.empty());
    init(local.Get());
    schedule(local.Get());
    // Exactly one entry: the call made before InitWrapper left none behind.
    EXPECT_EQ(notifications.scheduled, std::vector<std::string>{"<none>"});
    Body<void(Self)>("OndraEngine.LocalNotification::Destroy")(local.Get());
}

TEST_F(NotificationBindingTest, RemoteNotificationsAndTheirTexts) {
    auto count = Body<int()>("OndraEngine.NotificationServices::get_remoteNotificationCount");
    auto get = Body<ObjectRef(int)>("OndraEngine.NotificationServices::GetRemoteNotification");
    auto clear = Body<void()>("OndraEngine.NotificationServices::ClearRemoteNotifications");
    auto alert = Body<ObjectRef(Self)>("OndraEngine.RemoteNotification::get_alertBody");
    auto sound = Body<ObjectRef(Self)>("OndraEngine.RemoteNotification::get_soundName");
    auto destroy = Body<void(Self)>("OndraEngine.RemoteNotification::Destroy");

    EXPECT_EQ(Raised([&] { get(0); }), "OndraEngine.OndraException: Index out of bounds.");
    // The second item has an empty text, to show that it arrives as "" and not as null.
    notifications.receivedRemote = {{"sale"}, {""}};
    EXPECT_EQ(count(), 2);
    ObjectRef first = get(0);
    ObjectRef second = get(1);
    EXPECT_EQ(Text(alert(first.Get())), "sale");
    EXPECT_EQ(Text(alert(second.Get())), ""); // texts are never null here
    EXPECT_EQ(Text(sound(second.Get())), "");
    destroy(first.Get());
    // As with local notifications, a repeated destroy frees nothing more.
    destroy(first.Get());
    EXPECT_EQ(notifications.freed, 1);
    clear();
    EXPECT_EQ(count(), 0);
    destroy(second.Get());
    // Both copies were freed through their own objects; clearing the list in between released
    // neither of them.
    EXPECT_TRUE(notifications.live.empty());
}

TEST_F(NotificationBindingTest, TheDeviceTokenIsANewByteArrayEachCall) {
    auto token = Body<ObjectRef()>("OndraEngine.NotificationServices::get_deviceToken");
    // No token reads as null, not as an empty array.
    EXPECT_EQ(token(), nullptr);
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    notifications.token = std::string("\x01\xfe\x00\x7f", 4);
    ObjectRef first = token();
    ObjectRef second = token();
    ASSERT_NE(first, nullptr);
    // Two calls give two arrays, so a script that writes into one doesn't change the other.
    EXPECT_NE(first.Get(), second.Get());
    auto* array = reinterpret_cast<ScriptingArrayPtr>(first.Get());
    ASSERT_EQ(GetScriptingArrayLength(array), 4);
    const std::vector<std::uint8_t> expected = {0x01, 0xfe, 0x00, 0x7f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*static_cast<std::uint8_t*>(GetScriptingArrayElementPtr(array, i, 1)),
                  expected[size_t(i)]);
}

TEST_F(NotificationBindingTest, WithoutTheApplicationThereIsNothing) {
    // Takes the recorder out of the slot in the middle of the test. The calls must then return 0
    // or null, and making a notification must still not fail.
    installed.reset();
    EXPECT_EQ(Body<int()>("OndraEngine.NotificationServices::get_localNotificationCount")(), 0);
    EXPECT_EQ(Body<ObjectRef()>("OndraEngine.NotificationServices::get_deviceToken")(), nullptr);
    ObjectRef local = NewLocal();
    Body<void(Self)>("OndraEngine.LocalNotification::InitWrapper")(local.Get());
    EXPECT_EQ(
        Text(Body<ObjectRef(Self)>("OndraEngine.LocalNotification::get_alertBody")(local.Get())),
        "<null>");
    installed.emplace(ScriptNotificationsSlot(), notifications);
}

TEST_F(BindingTest, OpenURLGoesToTheApplication) {
    struct Platform : NullScriptPlatformServices {
        std::vector<std::string> opened;
        void OpenURL(const std::string& url) override { opened.push_back(url); }
    } platform;
    // The installation ends with the test's scope, before the platform object declared above it is
    // destroyed.
    ScopedServiceInstall<ScriptPlatformServices> installed(ScriptPlatformServicesSlot(), platform);
    auto open = Body<void(Self)>("OndraEngine.Application::OpenURL");
    ObjectRef url = ObjectRef::Adopt(
        reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString("https://example.org/a")));
    open(url.Get());
    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/a"});
}

TEST_F(BindingTest, TheMultipleTouchSwitchIsTheTouchInputs) {
    // The getter is typed bool, but the setter takes a 32-bit integer, which is why a value such
    // as 7 can reach it.
    auto get = Body<bool()>("OndraEngine.Input::get_multiTouchEnabled");
    auto set = Body<void(std::int32_t)>("OndraEngine.Input::set_multiTouchEnabled");
    EXPECT_TRUE(get());
    set(0);
    EXPECT_FALSE(get());
    // Reads the touch input directly, to show that the setter changes that state and not a copy
    // kept by the binding.
    EXPECT_FALSE(GetTouchInput().IsMultiTouchEnabled());
    set(7); // any non-zero value is true
    // The test also ends with the switch on, as it found it, which matters because the engine is
    // shared by the suite.
    EXPECT_TRUE(get());
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
