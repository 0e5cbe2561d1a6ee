// Push payloads: JSON reading, the parse into alert, badge, sound and user information, the
// conversion into script values and back, and dates against Python's datetime.
#include "Classes/Notifications.h"
#include "Classes/Notifications/NotificationPayload.h"
#include "Classes/OndraAppController.h"

#include "Host/NotificationCenter.h"

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A failed parse is recorded but does not stop the test, since gtest's ASSERT macros cannot be
// used in a function that returns a value. The caller then goes on with whatever payload was left.
PlatformValue Parse(const std::string& json) {
    PlatformValue payload;
    std::string error;
    EXPECT_TRUE(ParsePushPayloadJSON(json, payload, error)) << json << ": " << error;
    return payload;
}

TEST(PushPayload, Parse) {
    struct Case {
        const char* json;
        const char* alert;
        int badge;
        const char* sound;
        bool userInfo;
    };
    // The alert may be a plain string or a dictionary, of which only the body counts: a title
    // alone gives an empty alert. A missing badge reads as 0. User information means any key
    // beside "aps", even one whose value is null, as the last case shows.
    const Case cases[] = {
        {R"({"aps":{"alert":"Hello","badge":3,"sound":"ping.caf"}})", "Hello", 3, "ping.caf",
         false},
        {R"({"aps":{"alert":{"body":"Body text","title":"t"}}})", "Body text", 0, "", false},
        {R"({"aps":{"alert":{"title":"no body"}}})", "", 0, "", false},
        {R"({"mission":"m1","count":2})", "", 0, "", true},
        {R"({"aps":{"alert":"x"},"extra":null})", "x", 0, "", true},
    };
    for (const Case& c : cases) {
        const RemoteNotificationData data = ParseRemoteNotification(Parse(c.json));
        EXPECT_EQ(data.alertBody, c.alert) << c.json;
        EXPECT_EQ(data.badge, c.badge) << c.json;
        EXPECT_EQ(data.soundName, c.sound) << c.json;
        EXPECT_EQ(data.hasUserInfo, c.userInfo) << c.json;
    }
}

TEST(PushPayload, RefusesWhatIsNotAnObject) {
    // The array and the string are valid JSON but not objects. The others are empty, cut short,
    // followed by a surplus brace, or an unfinished word. Each refusal must also give an error
    // text.
    const char* bad[] = {"", "[1,2]", "\"text\"", "{\"a\":", "{\"a\":1}}", "nul"};
    for (const char* json : bad) {
        PlatformValue payload;
        std::string error;
        EXPECT_FALSE(ParsePushPayloadJSON(json, payload, error)) << json;
        EXPECT_FALSE(error.empty());
    }
    // One hundred nested arrays inside an object, with every bracket closed. The text is well
    // formed, so only a limit on depth can refuse it.
    std::string deep = "{\"a\":";
    for (int i = 0; i < 100; ++i)
        deep += "[";
    for (int i = 0; i < 100; ++i)
        deep += "]";
    deep += "}";
    PlatformValue payload;
    std::string error;
    EXPECT_FALSE(ParsePushPayloadJSON(deep, payload, error));
}

TEST(PushPayload, DatesAgainstPythonDatetime) {
    // (d - datetime(2001,1,1,tzinfo=utc)).total_seconds() and the ticks from 0001-01-01.
    const std::pair<double, int64_t> cases[] = {{0.0, 631139040000000000},
                                                {436887930.0, 635507919300000000},
                                                {-31622400.5, 630822815995000000},
                                                {1169176448.0, 642830804480000000}};
    // Both directions are compared exactly, which works because each of these values, the half
    // second included, has an exact double.
    for (auto [seconds, ticks] : cases) {
        EXPECT_EQ(DateSecondsToTicks(seconds), ticks) << seconds;
        EXPECT_EQ(TicksToDateSeconds(ticks), seconds) << ticks;
    }
}

TEST(PushPayload, UserInfoBecomesScriptValuesWithUnsupportedValuesSkipped) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. It comes through
    // intact only if integers are never read as floating point.
    const PlatformValue payload =
        Parse(R"({"aps":{"alert":"a"},"n":9007199254740993,"f":1.5,"ok":true,"s":"t","none":null,)"
              R"("list":[1,null,"x"],"nested":{"k":"v"}})");
    const RemoteNotificationData data = ParseRemoteNotification(payload);
    ferrox::ObjectRef converted =
        ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(data.userInfo));
    auto* table = dynamic_cast<System::Collections::Hashtable*>(converted.Get());
    ASSERT_NE(table, nullptr);
    // Seven keys stand beside "aps", and "aps" itself is not part of the user information;
    // dropping the null one leaves six.
    EXPECT_EQ(table->get_Count(), 6); // "none" skipped
    auto item = [&](const char* key) { return table->GetItemObject(ferrox::NewString(key)); };
    EXPECT_EQ(ferrox::UnboxAs<int64_t>(item("n").Get()), 9007199254740993LL);
    EXPECT_EQ(ferrox::UnboxAs<double>(item("f").Get()), 1.5);
    EXPECT_TRUE(ferrox::UnboxAs<bool>(item("ok").Get()));
    // The raw pointer outlives the temporary reference returned by item, because the table, kept
    // by converted, still holds the list.
    auto* list = dynamic_cast<System::Collections::ArrayList*>(item("list").Get());
    ASSERT_NE(list, nullptr);
    // Nulls are dropped inside lists as well, so three elements become two and "x" moves up to the
    // second place.
    EXPECT_EQ(list->get_Count(), 2);
    EXPECT_NE(dynamic_cast<System::Collections::Hashtable*>(item("nested").Get()), nullptr);

    // Back to platform values: the same user information.
    int skipped = 0;
    const PlatformValue back = ConvertScriptObjectToNative(converted.Get(), &skipped);
    // Nothing is skipped on the way back, since the nulls were already left out when the table was
    // made.
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(back.kind, PlatformValue::kDictionary);
    ASSERT_NE(back.Find("n"), nullptr);
    EXPECT_EQ(back.Find("n")->integer, 9007199254740993LL);
    EXPECT_EQ(back.Find("s")->text, "t");
    EXPECT_EQ(back.Find("list")->items.size(), 2u);

    // An empty user information converts to an empty table, not null.
    ferrox::ObjectRef empty =
        ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(PlatformValue::Dictionary()));
    ASSERT_NE(dynamic_cast<System::Collections::Hashtable*>(empty.Get()), nullptr);
}

TEST(PushPayload, ScriptDictionariesWithOtherKeysAndBytesAndDates) {
    ferrox::Ref<System::Collections::Hashtable> table = System::Collections::Hashtable::New();
    // A platform dictionary has text keys, so this entry cannot be converted. It is left out and
    // counted, and the rest of the table still converts.
    table->SetItemObject(ferrox::Box<int32_t>(5), ferrox::NewString("int key"));
    ferrox::Ref<System::Collections::ArrayList> bytes = System::Collections::ArrayList::New();
    // A list made up of boxed bytes becomes data rather than an array, its bytes held in text.
    bytes->AddObject(ferrox::Box<uint8_t>(1));
    bytes->AddObject(ferrox::Box<uint8_t>(255));
    table->SetItemObject(ferrox::NewString("data"), bytes);
    // An empty untyped list has no element to show that it holds bytes, so it must stay an array.
    table->SetItemObject(ferrox::NewString("empty"), System::Collections::ArrayList::New());
    table->SetItemObject(ferrox::NewString("when"),
                         ferrox::Box<System::DateTime>(System::DateTime::FromTicks(
                             631139040000000000, System::DateTimeKind::Utc)));
    int skipped = 0;
    const PlatformValue value = ConvertScriptObjectToNative(table.Get(), &skipped);
    EXPECT_EQ(skipped, 1); // the integer key
    ASSERT_NE(value.Find("data"), nullptr);
    EXPECT_EQ(value.Find("data")->kind, PlatformValue::kData);
    EXPECT_EQ(value.Find("data")->text, std::string("\x01\xff", 2));
    EXPECT_EQ(value.Find("empty")->kind, PlatformValue::kArray);
    EXPECT_EQ(value.Find("when")->kind, PlatformValue::kDate);
    // These ticks are 2001-01-01 UTC, the zero of the platform's date seconds, as in the first
    // pair of the date test.
    EXPECT_EQ(value.Find("when")->real, 0.0);
}

// Integers that fit in 32 bits read as Int32, wider ones as Int64.
TEST(PushPayload, IntegersReadAsInt32WhenTheyFit) {
    // The cases sit on both edges of the range: -2147483648 and 2147483647 are still Int32, and
    // one step further on either side gives Int64.
    const struct {
        const char* json;
        bool wide;
        int64_t value;
    } cases[] = {{R"({"n":7})", false, 7},
                 {R"({"n":-2147483648})", false, INT32_MIN},
                 {R"({"n":2147483647})", false, INT32_MAX},
                 {R"({"n":2147483648})", true, 2147483648LL},
                 {R"({"n":-2147483649})", true, -2147483649LL}};
    for (const auto& c : cases) {
        ferrox::ObjectRef converted = ferrox::ObjectRef::Adopt(
            ConvertNativeObjectToScript(ParseRemoteNotification(Parse(c.json)).userInfo));
        auto* table = dynamic_cast<System::Collections::Hashtable*>(converted.Get());
        ASSERT_NE(table, nullptr);
        ferrox::ObjectRef n = table->GetItemObject(ferrox::NewString("n"));
        ASSERT_TRUE(n) << c.json;
        if (c.wide) {
            // The class is asserted before unboxing, so a value of the wrong width ends the test
            // instead of being unboxed as another type.
            ASSERT_EQ(n->GetClass(), ferrox::ClassOf<int64_t>()) << c.json;
            EXPECT_EQ(ferrox::UnboxAs<int64_t>(n.Get()), c.value);
        } else {
            ASSERT_EQ(n->GetClass(), ferrox::ClassOf<int32_t>()) << c.json;
            EXPECT_EQ(ferrox::UnboxAs<int32_t>(n.Get()), c.value);
        }
    }
}

// Any dictionary or list a script holds converts, not only Hashtable and ArrayList.
TEST(PushPayload, GenericDictionariesAndListsConvert) {
    namespace Generic = System::Collections::Generic;
    auto dictionary = Generic::Dictionary<ferrox::StringRef, ferrox::ObjectRef>::New();
    // The bytes become data although a zero is among them; the length of 3 in the comparison below
    // keeps that zero from ending the expected string.
    dictionary->Add(ferrox::NewString("bytes"), Generic::List<uint8_t>::From({3, 0, 250}));
    // An empty list of integers gives an empty array, and the filled one below gives an array of
    // integers, not data.
    dictionary->Add(ferrox::NewString("none"), Generic::List<int32_t>::New());
    dictionary->Add(ferrox::NewString("ints"), Generic::List<int32_t>::From({4, 5}));
    int skipped = 0;
    const PlatformValue value = ConvertScriptObjectToNative(dictionary.Get(), &skipped);
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(value.kind, PlatformValue::kDictionary);
    ASSERT_EQ(value.entries.size(), 3u);
    EXPECT_EQ(value.Find("bytes")->kind, PlatformValue::kData);
    EXPECT_EQ(value.Find("bytes")->text, std::string("\x03\x00\xfa", 3));
    EXPECT_EQ(value.Find("none")->kind, PlatformValue::kArray);
    EXPECT_TRUE(value.Find("none")->items.empty());
    ASSERT_EQ(value.Find("ints")->items.size(), 2u);
    EXPECT_EQ(value.Find("ints")->items[1].integer, 5);

    auto numbered = Generic::Dictionary<int32_t, ferrox::ObjectRef>::New();
    numbered->Add(1, ferrox::NewString("one"));
    // Starts from zero again, so that the 1 below belongs to this conversion alone. The integer
    // key is refused here just as in a Hashtable, which leaves a dictionary without entries.
    skipped = 0;
    EXPECT_TRUE(ConvertScriptObjectToNative(numbered.Get(), &skipped).entries.empty());
    EXPECT_EQ(skipped, 1);
}

// Observers get the payload dictionary itself (nested "aps" included), before it is stored; a
// payload that is no JSON object is neither posted nor stored.
TEST(PushPayload, TheControllerPostsThePayloadDictionaryAndStoresIt) {
    // Received notifications are kept globally, so those of earlier tests are cleared before
    // anything is counted.
    ClearReceivedNotifications();
    std::vector<PlatformValue> posted;
    std::vector<size_t> storedWhenPosted;
    auto& center = Tarnwick::Platform::DefaultNotificationCenter();
    const int token = center.AddValueObserver(
        kOndraDidReceiveRemoteNotification, [&](const std::string&, const PlatformValue& info) {
            posted.push_back(info);
            // Notes how many notifications were stored at the moment of posting. The 0 expected
            // below shows that observers run before the new one is added.
            storedWhenPosted.push_back(ReceivedRemoteNotifications().size());
        });
    OndraAppController controller("/nonexistent");
    const char* json = R"({"aps":{"alert":{"body":"hi"},"badge":1},"level":{"id":7,"tags":["a"]}})";
    EXPECT_TRUE(controller.DidReceiveRemoteNotification(json));
    EXPECT_FALSE(controller.DidReceiveRemoteNotification("not json"));
    EXPECT_FALSE(controller.DidReceiveRemoteNotification("[1]"));
    // The observer's lambda refers to local variables, so it is removed before any ASSERT below
    // can leave the function early.
    center.RemoveObserver(token);
    ASSERT_EQ(ReceivedRemoteNotifications().size(), 1u);
    EXPECT_EQ(ReceivedRemoteNotifications()[0].alertBody, "hi");
    EXPECT_EQ(ReceivedRemoteNotifications()[0].badge, 1);
    ASSERT_EQ(posted.size(), 1u);
    // Compared with a fresh parse of the same text, so the posted dictionary must equal the whole
    // payload, not just the parts the alert and badge are read from.
    EXPECT_EQ(posted[0], Parse(json));
    ASSERT_NE(posted[0].Find("aps"), nullptr);
    EXPECT_EQ(posted[0].Find("aps")->Find("alert")->Find("body")->text, "hi");
    EXPECT_EQ(posted[0].Find("level")->Find("tags")->items.at(0).text, "a");
    EXPECT_EQ(storedWhenPosted, std::vector<size_t>{0});
    ClearReceivedNotifications();
}

// The device token is posted as data and the registration failure with its description, each
// then kept for scripts.
TEST(PushPayload, TheControllerPostsTheTokenAndTheRegistrationError) {
    ClearReceivedNotifications();
    std::vector<PlatformValue> tokens, errors;
    auto& center = Tarnwick::Platform::DefaultNotificationCenter();
    const int tokenObserver = center.AddValueObserver(
        kOndraDidRegisterForRemoteNotificationsWithDeviceToken,
        [&](const std::string&, const PlatformValue& info) { tokens.push_back(info); });
    const int errorObserver = center.AddValueObserver(
        kOndraDidFailToRegisterForRemoteNotificationsWithError,
        [&](const std::string&, const PlatformValue& info) { errors.push_back(info); });
    OndraAppController controller("/nonexistent");
    // The explicit length keeps the zero byte in the middle; built from a plain C string, the
    // token would end after its first byte.
    const std::string token("\x01\x00\xff", 3);
    controller.DidRegisterForRemoteNotificationsWithDeviceToken(token);
    controller.DidFailToRegisterForRemoteNotificationsWithError("no network");
    center.RemoveObserver(tokenObserver);
    center.RemoveObserver(errorObserver);
    // The kinds matter as well as the contents: the token arrives as data and the failure as a
    // string.
    EXPECT_EQ(tokens, std::vector<PlatformValue>{PlatformValue::Data(token)});
    EXPECT_EQ(errors, std::vector<PlatformValue>{PlatformValue::String("no network")});
    // The failure was reported after the token, and the token must still be there: neither result
    // replaces the other.
    EXPECT_EQ(RemoteNotificationDeviceToken(), token);
    EXPECT_EQ(RemoteNotificationError(), "no network");
    ClearReceivedNotifications();
}

} // namespace
