/*
 * Looks up the native bodies behind script methods by full script name, calls them directly, and
 * checks what they return and what they change in the engine. The tests put known state behind the
 * bodies, in the input manager, a log callback or a local service installed in a slot, and read it
 * back through the bodies or from that state itself. Input, received log lines and the manager
 * context outlive a single test, so a test that changes them has to put them back. A local service
 * is declared before its scoped install, so the install is destroyed first.
 */
#include "BindingTestSupport.h"

#include "BindingTestImage.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/ScriptLogCallback.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Input/InputManager.h"
#include "Player/PlayerSeams.h"
#include "Player/QualitySettings.h"
#include "ferrox/runtime/String.h"
#include "seams/ServiceSlot.h"

#include <map>
#include <thread>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// Callers keep the returned reference in a local while a body uses the raw pointer from Get(), so
// the string stays held for the whole call.
ObjectRef Str(const char* text) {
    return ObjectRef::Adopt(CreateScriptingString(text));
}
// The cast is unchecked: the reference must really hold a System::String. The length survives the
// conversion, embedded NULs included, which the composition string check relies on.
std::string Text(const ObjectRef& string) {
    return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
}

using ApplicationBindingTest = BindingTest;

TEST_F(ApplicationBindingTest, KeysAndMouseButtons) {
    InputManager& input = GetInputManager();
    // The manager is shared, so keys left by an earlier test would otherwise show up in the reads
    // below.
    input.ResetInput();
    input.SetKeyState(97, true);
    input.SetKeyState(97, false); // down and up within one frame
    input.SetKeyState(323, true); // mouse button 0
    auto key = Body<bool(int)>("OndraEngine.Input::GetKeyInt");
    auto keyDown = Body<bool(int)>("OndraEngine.Input::GetKeyDownInt");
    auto keyUp = Body<bool(int)>("OndraEngine.Input::GetKeyUpInt");
    // No frame passes between the press and the release, yet key 97 reads as held, pressed and
    // released at once. A tap shorter than a frame is therefore not lost to a script that polls
    // only GetKeyInt.
    EXPECT_TRUE(key(97));
    EXPECT_TRUE(keyDown(97));
    EXPECT_TRUE(keyUp(97));
    EXPECT_FALSE(key(0));
    EXPECT_FALSE(keyDown(98));
    const char* kInvalid = "OndraEngine.OndraException: Invalid KeyCode enum.";
    std::vector<RaiseCase> cases;
    // Three bodies times two codes make six cases. The lambda copies code because it runs later,
    // inside ExpectRaises, when the loop variable is gone. Code 0 above is accepted and reads
    // false, while 570 and -1 raise.
    for (const char* name : {"OndraEngine.Input::GetKeyInt", "OndraEngine.Input::GetKeyDownInt",
                             "OndraEngine.Input::GetKeyUpInt"})
        for (int code : {570, -1})
            cases.push_back({name, [code](const char* n) { Body<bool(int)>(n)(code); }, kInvalid});
    ExpectRaises(cases);

    // A button is turned into key code 323 + button. So 247 gives 570 and -324 gives -1, the two
    // codes that raise for the key bodies, but here they must quietly read false. The smallest int
    // stays negative after the addition.
    auto mouse = Body<bool(int)>("OndraEngine.Input::GetMouseButton");
    EXPECT_TRUE(mouse(0));
    EXPECT_TRUE(Body<bool(int)>("OndraEngine.Input::GetMouseButtonDown")(0));
    EXPECT_FALSE(Body<bool(int)>("OndraEngine.Input::GetMouseButtonUp")(0));
    // Buttons whose key code lies outside the key tables read as not pressed.
    for (int button : {247, 5000, -324, -2147483647 - 1})
        EXPECT_FALSE(mouse(button)) << button;
    EXPECT_TRUE(mouse(-323 + 97)); // key code 97, inside the tables

    input.SetMousePosition(Vector2f{12.0f, 34.0f});
    // Starting from ones shows that the body writes z as well: a body that set only x and y would
    // leave z at 1.
    Vector3f position{1, 1, 1};
    Body<void(Vector3f*)>("OndraEngine.Input::get_mousePosition")(&position);
    EXPECT_EQ(position.x, 12.0f);
    EXPECT_EQ(position.y, 34.0f);
    EXPECT_EQ(position.z, 0.0f);
    // The explicit length keeps the NUL in the middle. A conversion that stopped at the first NUL
    // would give a size of 1 instead of 3.
    input.m_CompositionString = std::string("a\0b", 3);
    EXPECT_EQ(Text(Body<ObjectRef()>("OndraEngine.Input::get_compositionString")()).size(), 3u);
    const Vector2f cursor{3.0f, 4.0f};
    Body<void(const Vector2f*)>("OndraEngine.Input::INTERNAL_set_compositionCursorPos")(&cursor);
    EXPECT_EQ(input.m_CompositionCursorPos.y, 4.0f);
    input.ResetInput();
}

TEST_F(ApplicationBindingTest, ApplicationFactsQuitAndLevels) {
    EXPECT_FALSE(Body<bool()>("OndraEngine.Application::get_isEditor")());
    EXPECT_FALSE(Body<bool()>("OndraEngine.Application::get_isWebPlayer")());
    EXPECT_EQ(Body<int()>("OndraEngine.Application::get_platform")(), 8);
    EXPECT_FALSE(Text(Body<ObjectRef()>("OndraEngine.Application::get_ondraVersion")()).empty());
    // Unknown levels give null after the level lookup's report.
    ObjectRef name = Str("NoSuchLevel");
    // The level can be picked by name or by index: this call passes a name with index -1, the next
    // a null name with index 99. Neither may raise; both just return null.
    EXPECT_EQ((Body<ObjectRef(Self, int, int, int)>("OndraEngine.Application::LoadLevelAsync")(
                  name.Get(), -1, 0, 0)),
              nullptr);
    EXPECT_EQ((Body<ObjectRef(Self, int, int, int)>("OndraEngine.Application::LoadLevelAsync")(
                  nullptr, 99, 1, 0)),
              nullptr);
    // Checked beforehand so that the true value below can only come from Quit, which raises a flag
    // and returns to its caller.
    EXPECT_FALSE(GetInputManager().m_ShouldQuit);
    Body<void()>("OndraEngine.Application::Quit")();
    EXPECT_TRUE(GetInputManager().m_ShouldQuit);
    // The flag lives in the shared manager and would otherwise stay raised for later tests.
    GetInputManager().m_ShouldQuit = false;
}

TEST_F(ApplicationBindingTest, PreferencesKeepTheirKinds) {
    // Strings and integers live in separate maps, so a key written as one kind is not found by a
    // read of the other. The float methods are not overridden, so this test must keep to the two
    // kinds stored here.
    struct Store : PlayerPrefsStrings {
        std::map<std::string, std::string> strings;
        std::map<std::string, int32_t> ints;
        int syncs = 0;
        std::string GetString(const std::string& key, const std::string& fallback) override {
            auto it = strings.find(key);
            return it != strings.end() ? it->second : fallback;
        }
        void SetString(const std::string& key, const std::string& value) override {
            strings[key] = value;
        }
        // On a miss value is left untouched and false is returned, so the default has to be
        // supplied on the calling side.
        bool TryGetInt(const std::string& key, int32_t& value) override {
            auto it = ints.find(key);
            if (it == ints.end())
                return false;
            value = it->second;
            return true;
        }
        void SetInt(const std::string& key, int32_t value) override { ints[key] = value; }
        bool HasKey(const std::string& key) override {
            return strings.count(key) != 0 || ints.count(key) != 0;
        }
        void DeleteKey(const std::string& key) override {
            strings.erase(key);
            ints.erase(key);
        }
        // Counts the calls and reports success, since the count is above zero after the increment.
        bool Sync() override { return ++syncs > 0; }
    } store;
    // Declared after store and so destroyed before it: the slot's installation ends while the
    // store still exists.
    ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), store);
    ObjectRef score = Str("score");
    ObjectRef nameKey = Str("name");
    ObjectRef value = Str("Ada");
    EXPECT_TRUE(Body<bool(Self, int)>("OndraEngine.PlayerPrefs::TrySetInt")(score.Get(), 42));
    EXPECT_TRUE(Body<bool(Self, Self)>("OndraEngine.PlayerPrefs::TrySetSetString")(nameKey.Get(),
                                                                                   value.Get()));
    // The default 7 differs from the stored 42, so a read that missed the store could not pass.
    EXPECT_EQ(Body<int(Self, int)>("OndraEngine.PlayerPrefs::GetInt")(score.Get(), 7), 42);
    // A key stored as a string reads as the default through the integer read.
    EXPECT_EQ(Body<int(Self, int)>("OndraEngine.PlayerPrefs::GetInt")(nameKey.Get(), 7), 7);
    // A null default is accepted when the key exists; the stored text is returned.
    EXPECT_EQ(Text(Body<ObjectRef(Self, Self)>("OndraEngine.PlayerPrefs::GetString")(nameKey.Get(),
                                                                                     nullptr)),
              "Ada");
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.PlayerPrefs::HasKey")(score.Get()));
    Body<void(Self)>("OndraEngine.PlayerPrefs::DeleteKey")(score.Get());
    EXPECT_FALSE(Body<bool(Self)>("OndraEngine.PlayerPrefs::HasKey")(score.Get()));
    Body<void()>("OndraEngine.PlayerPrefs::Save")();
    // Exactly one sync shows that Save reaches the store and that the sets and the delete before
    // it did not sync by themselves.
    EXPECT_EQ(store.syncs, 1);
}

// Every body hands the store the platform key: each "@" becomes "_", whoever calls the body.
TEST_F(ApplicationBindingTest, PreferenceKeysReachTheStoreWithUnderscoresForAtSigns) {
    struct Store : PlayerPrefsStrings {
        std::map<std::string, std::string> strings;
        std::map<std::string, int32_t> ints;
        std::map<std::string, float> floats;
        std::string GetString(const std::string& key, const std::string& fallback) override {
            auto it = strings.find(key);
            return it != strings.end() ? it->second : fallback;
        }
        void SetString(const std::string& key, const std::string& value) override {
            strings[key] = value;
        }
        bool TryGetInt(const std::string& key, int32_t& value) override {
            auto it = ints.find(key);
            // The comma expression assigns and then yields true, so a stored 0 still counts as
            // found.
            return it != ints.end() && (value = it->second, true);
        }
        bool TryGetFloat(const std::string& key, float& value) override {
            auto it = floats.find(key);
            return it != floats.end() && (value = it->second, true);
        }
        void SetInt(const std::string& key, int32_t value) override { ints[key] = value; }
        void SetFloat(const std::string& key, float value) override { floats[key] = value; }
        bool HasKey(const std::string& key) override {
            // One key may sit in all three maps at once, which makes the sum run from 0 to 3. The
            // loop below creates that state.
            return strings.count(key) + ints.count(key) + floats.count(key) != 0;
        }
        // Erases the key under all kinds, so one DeleteKey call undoes the three sets made for a
        // case.
        void DeleteKey(const std::string& key) override {
            strings.erase(key);
            ints.erase(key);
            floats.erase(key);
        }
    } store;
    ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), store);
    struct Case {
        const char* written; // the key the set call names
        const char* read;    // another spelling of it the reads name
        const char* stored;  // the store's key
    };
    // In the first two cases the written and read spellings differ but map to one stored key: "@@"
    // and "_@" both become "__". The last case shows that a key without "@" passes unchanged.
    const Case cases[] = {{"user@level", "user_level", "user_level"},
                          {"@@", "_@", "__"},
                          {"plain", "plain", "plain"}};
    auto hasKey = Body<bool(Self)>("OndraEngine.PlayerPrefs::HasKey");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ObjectRef written = Str(c.written), read = Str(c.read), text = Str("v");
        Body<bool(Self, int)>("OndraEngine.PlayerPrefs::TrySetInt")(written.Get(), 5);
        // Looks in the store itself. A set and a get that agreed on some other key would pass the
        // read below but fail here.
        EXPECT_EQ(store.ints.count(c.stored), 1u);
        EXPECT_EQ(Body<int(Self, int)>("OndraEngine.PlayerPrefs::GetInt")(read.Get(), -1), 5);
        Body<bool(Self, float)>("OndraEngine.PlayerPrefs::TrySetFloat")(written.Get(), 0.5f);
        EXPECT_EQ(Body<float(Self, float)>("OndraEngine.PlayerPrefs::GetFloat")(read.Get(), -1.0f),
                  0.5f);
        Body<bool(Self, Self)>("OndraEngine.PlayerPrefs::TrySetSetString")(written.Get(),
                                                                           text.Get());
        EXPECT_EQ(Text(Body<ObjectRef(Self, Self)>("OndraEngine.PlayerPrefs::GetString")(read.Get(),
                                                                                         nullptr)),
                  "v");
        EXPECT_TRUE(hasKey(read.Get()));
        // Deletes by one spelling and asks by the other, so both bodies must map the key the same
        // way.
        Body<void(Self)>("OndraEngine.PlayerPrefs::DeleteKey")(read.Get());
        EXPECT_FALSE(hasKey(written.Get()));
    }
    // A value stored under an unmapped key would survive the deletes and be left over here.
    EXPECT_TRUE(store.strings.empty() && store.ints.empty() && store.floats.empty());
}

TEST_F(ApplicationBindingTest, LogCallbackOnTheMainThreadAndQueuedFromOthers) {
    using bindingtest::Application;
    Application::s_Received.clear();
    auto define = Body<void(int, int)>("OndraEngine.Application::SetLogCallbackDefined");
    define(1, 1);
    // On the main thread the callback has run by the time LogMessage returns, so no frame is
    // needed before the check. A received entry is the text, a bar and a number: 3 for this mode,
    // 0 for the error below.
    LogMessage("main", 0, "", 1, kLogModeLog);
    ASSERT_EQ(Application::s_Received.size(), 1u);
    EXPECT_EQ(Application::s_Received[0], "main|3");

    // From another thread: queued, handed over at the next frame on the main thread.
    std::thread([] { LogMessage("worker", 0, "", 2, kLogModeError); }).join();
    // The worker has been joined, so its message is already logged and the counts can be read
    // without a race. It must be waiting in the queue, not delivered on the worker's thread.
    EXPECT_EQ(Application::s_Received.size(), 1u);
    EXPECT_EQ(QueuedScriptLogEntryCount(), 1);
    Frame();
    // Stops the test before entry 1 is read if nothing arrived. More entries are tolerated, but
    // the worker's message must come first among the new ones.
    ASSERT_GE(Application::s_Received.size(), 2u);
    EXPECT_EQ(Application::s_Received[1], "worker|0");
    EXPECT_EQ(QueuedScriptLogEntryCount(), 0);

    // A callback that throws adds no log entry of its own.
    Application::s_Throw = true;
    // Cleared just before the message, so the single entry expected below is the message itself
    // and a report of the exception would make it two.
    log->Clear();
    LogMessage("again", 0, "", 3, kLogModeWarning);
    Application::s_Throw = false;
    EXPECT_EQ(log->Logs().size(), 1u);

    // After this call messages are still logged but no longer handed to the script callback.
    define(0, 0);
    Application::s_Received.clear();
    LogMessage("unheard", 0, "", 4, kLogModeLog);
    EXPECT_TRUE(Application::s_Received.empty());
}

} // namespace

namespace {

TEST_F(BindingTest, ScreenSizeAndQualitySettings) {
    struct Screen : NullPlayerScreenModule {
        int GetScreenWidth() override { return 1024; }
        int GetScreenHeight() override { return 768; }
        // Records the last limit applied; -1 means that none has been since the field was last
        // reset.
        int limit = -1;
        void SetMasterTextureLimit(int value) override { limit = value; }
    } screen;
    ScopedServiceInstall<PlayerScreenModule> installed(PlayerScreenModuleSlot(), screen);
    EXPECT_EQ(Body<int()>("OndraEngine.Screen::get_width")(), 1024);
    EXPECT_EQ(Body<int()>("OndraEngine.Screen::get_height")(), 768);

    auto* quality =
        static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::kClassID));
    // The body finds the settings through this context entry, so it must be set before the first
    // setLimit call.
    SetManagerInContext(kQualitySettings, quality);
    auto setLimit = Body<void(int)>("OndraEngine.QualitySettings::set_masterTextureLimit");
    setLimit(2);
    EXPECT_EQ(screen.limit, 2);
    // Put back to -1 so that a second application of the same value 2 would be visible.
    screen.limit = -1;
    setLimit(2); // unchanged: not applied again
    EXPECT_EQ(screen.limit, -1);
    // The entry is cleared before the object is destroyed; otherwise the calls below would find a
    // pointer to a dead manager.
    SetManagerInContext(kQualitySettings, nullptr);
    DestroySingleObject(quality);
    setLimit(3); // without quality settings nothing happens
    EXPECT_EQ(Body<int()>("OndraEngine.QualitySettings::get_activeColorSpace")(), 0);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
