// Bodies that reach the platform: touches, the application layer's facts and its screen
// manager, through the service slots the application layer fills.
#include "BindingTestSupport.h"

#include "Core/Files/BackupExclusion.h"
#include "Core/Math/Color.h"
#include "Core/Math/Vector2.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Input/TouchInput.h"
#include "RenderTextures/RenderTexture.h"
#include "ferrox/runtime/String.h"
#include "seams/ServiceSlot.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using Self = ScriptingObjectPtr;

// Only the addresses of these two ints are used, as two distinct touch handles. Their values are
// not read.
int g_Fingers[2];
const int kView = 0;

// Builds a touch that has just begun. The finger argument indexes the two handles above, so it
// must be 0 or 1. Current and previous locations are equal, so the touch carries no movement, and
// the tap count is 2 so that the test can tell a copied value from a cleared one.
PlatformTouch Began(int finger, float x, float y) {
    PlatformTouch touch;
    touch.handle = &g_Fingers[finger];
    touch.view = &kView;
    touch.location = touch.locationInMainView = Vector2f(x, y);
    touch.previousLocation = touch.previousLocationInMainView = Vector2f(x, y);
    touch.phase = kTouchBegan;
    touch.tapCount = 2;
    touch.timestamp = 1.0;
    return touch;
}

class TouchBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        TouchGeometry geometry;
        geometry.mainView = &kView;
        // The view and the screen have the same size, 320 by 480, so a touch keeps its scale on
        // the way to screen coordinates and the expected values differ from the input only by the
        // vertical flip.
        geometry.viewBounds = [](const void*) { return Vector2f(320.0f, 480.0f); };
        geometry.screenSize = [] { return Vector2f(320.0f, 480.0f); };
        GetTouchInput().SetGeometry(geometry);
        GetTouchInput().InitInputState();
    }
    // The touch input is reached through a global accessor, so what a test put into it must be
    // taken out again. The slots are reset first, the frame update then publishes the empty state,
    // and the geometry goes last because it holds the view pointer and the size callbacks.
    void TearDown() override {
        GetTouchInput().ResetTouchSlots();
        GetTouchInput().UpdateTouchFrame(nullptr);
        GetTouchInput().SetGeometry(TouchGeometry{});
        BindingTest::TearDown();
    }
};

// Touches pass through two stages: ProcessTouches takes in the platform's list, and
// UpdateTouchFrame publishes it. Both script calls read the published frame, so the valid index
// range is 0 up to one less than the count of that frame.
TEST_F(TouchBindingTest, TouchesOfTheLastFrameAndIndexBounds) {
    auto count = Body<int()>("OndraEngine.Input::get_touchCount");
    auto getTouch = Body<void(int, Touch*)>("OndraEngine.Input::GetTouch");
    EXPECT_EQ(count(), 0);
    const std::vector<PlatformTouch> both = {Began(0, 10.0f, 20.0f), Began(1, 30.0f, 40.0f)};
    GetTouchInput().ProcessTouches(both, both);
    EXPECT_EQ(count(), 0); // not published before the frame
    GetTouchInput().UpdateTouchFrame(nullptr);
    ASSERT_EQ(count(), 2);
    Touch first;
    Touch second;
    getTouch(0, &first);
    getTouch(1, &second);
    EXPECT_EQ(first.position.x, 10.0f);
    // Script positions count y from the bottom of the screen, platform locations from the top: 480
    // - 20 = 460. The x value passes through unchanged.
    EXPECT_EQ(first.position.y, 460.0f);
    EXPECT_EQ(first.phase, kTouchBegan);
    EXPECT_EQ(first.tapCount, 2);
    EXPECT_EQ(second.position.x, 30.0f);
    // Only the difference between the two ids is checked, not their values, because the handles
    // are plain addresses and the ids are assigned by the touch input.
    EXPECT_NE(first.fingerId, second.fingerId);

    const char* kBounds = "OndraEngine.OndraException: Index out of bounds.";
    std::vector<RaiseCase> cases;
    // With two touches published, -1 lies just below the range, 2 is the first index past it and
    // 128 is far outside. The lambda captures the index by value because it is stored in the list
    // and runs later, inside ExpectRaises.
    for (int index : {-1, 2, 128}) {
        cases.push_back({"OndraEngine.Input::GetTouch",
                         [index](const char* n) {
                             Touch touch;
                             touch.position = Vector2f(5.0f, 5.0f);
                             Body<void(int, Touch*)>(n)(index, &touch);
                         },
                         kBounds});
    }
    ExpectRaises(cases);
    // A failed read leaves the whole record cleared, never stale.
    Touch stale = first;
    // Non-zero values go in first, so the zeros checked afterwards can only come from the failed
    // call. The tap count needs no line of its own, since the copy of the first touch already
    // holds 2.
    stale.position = Vector2f(5.0f, 5.0f);
    stale.rawPosition = Vector2f(5.0f, 5.0f);
    stale.fingerId = 7;
    stale.timeDelta = 0.5f;
    EXPECT_EQ(Raised([&] { getTouch(2, &stale); }), kBounds);
    EXPECT_EQ(stale.position.x, 0.0f);
    EXPECT_EQ(stale.rawPosition.y, 0.0f);
    EXPECT_EQ(stale.fingerId, 0);
    EXPECT_EQ(stale.timeDelta, 0.0f);
    EXPECT_EQ(stale.tapCount, 0);
    EXPECT_EQ(stale.phase, 0);
}

// The two bodies are fetched once, before the platform is installed, and called both before and
// after. That they then give 28 and 2 shows that the service slot is read at each call and not
// when the body is looked up.
TEST_F(BindingTest, LanguageAndReachabilityFromTheApplicationLayer) {
    auto language = Body<int()>("OndraEngine.Application::get_systemLanguage");
    auto reachability = Body<int()>("OndraEngine.Application::get_internetReachability");
    EXPECT_EQ(language(), kUnknownSystemLanguage);
    EXPECT_EQ(reachability(), 0);
    struct Platform : NullScriptPlatformServices {
        std::int32_t GetSystemLanguage() override { return 28; }
        std::int32_t GetInternetReachability() override { return 2; }
    } platform;
    // The installed object is passed in from a local, so it has to be declared before the
    // installation. Locals are destroyed in reverse order, which ends the installation while the
    // platform still exists.
    ScopedServiceInstall<ScriptPlatformServices> installed(ScriptPlatformServicesSlot(), platform);
    EXPECT_EQ(language(), 28);
    EXPECT_EQ(reachability(), 2);
}

TEST_F(BindingTest, DeviceFactsFromTheApplicationLayer) {
    using ferrox::ObjectRef;
    // A null string is turned into a visible marker, so that a body returning null fails the
    // comparison with an empty string instead of passing for one.
    auto text = [](const char* name) {
        ObjectRef string = Body<ObjectRef()>(name)();
        return string == nullptr
                   ? std::string("<null>")
                   : ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
    };
    const char* names[] = {"OndraEngine.SystemInfo::get_operatingSystem",
                           "OndraEngine.SystemInfo::get_deviceUniqueIdentifier",
                           "OndraEngine.SystemInfo::get_deviceName",
                           "OndraEngine.SystemInfo::get_deviceModel"};
    // With no application layer service installed, each of the four facts is an empty string and
    // not null, so scripts can use the result without a null test.
    for (const char* name : names)
        EXPECT_EQ(text(name), "") << name;
    EXPECT_FALSE(Body<bool()>("OndraEngine.SystemInfo::get_supportsGyroscope")());

    struct Device : NullScriptPlatformServices {
        std::string GetOperatingSystem() override { return "Linux 6.1"; }
        std::string GetDeviceUniqueIdentifier() override { return "0F3A"; }
        std::string GetDeviceName() override { return "Bench tablet"; }
        std::string GetDeviceModel() override { return "iPad4,1"; }
        bool SupportsGyroscope() override { return true; }
    } device;
    ScopedServiceInstall<ScriptPlatformServices> installed(ScriptPlatformServicesSlot(), device);
    // The entries stand in the same order as the names above, and the loop pairs the two arrays by
    // index. A new fact needs an entry in both, and the loop bound of 4 raised with them.
    const char* expected[] = {"Linux 6.1", "0F3A", "Bench tablet", "iPad4,1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(names[i]), expected[i]) << names[i];
    EXPECT_TRUE(Body<bool()>("OndraEngine.SystemInfo::get_supportsGyroscope")());
}

// The graphics facts read the device's capability record; a format past the script
// enumeration (or below it) is refused before the table is read.
TEST_F(BindingTest, GraphicsShaderLevelAndRenderTextureFormats) {
    // The capability record is global, so it is copied here and put back on the last line of the
    // test. A failed EXPECT carries on and still reaches that line, but an ASSERT added in between
    // would return early and leave the altered record to later tests.
    const GraphicsCapabilities saved = gGraphicsCaps;
    auto level = Body<std::int32_t()>("OndraEngine.SystemInfo::get_graphicsShaderLevel");
    auto supports = Body<bool(std::int32_t)>("OndraEngine.SystemInfo::SupportsRenderTextureFormat");
    gGraphicsCaps.shaderLevel = 30;
    EXPECT_EQ(level(), 30);
    gGraphicsCaps.hasRenderTextures = true;
    // The whole table is cleared first, so that the answers depend on the two entries set next, at
    // both ends of the script range, and not on the device. Format 1 stays false and shows that
    // the entry is chosen by the format.
    for (int format = 0; format < kRTFormatTableSize; ++format)
        gGraphicsCaps.supportsRenderTextureFormat[format] = false;
    gGraphicsCaps.supportsRenderTextureFormat[0] = true;  // ARGB32
    gGraphicsCaps.supportsRenderTextureFormat[20] = true; // the last script format
    EXPECT_TRUE(supports(0));
    EXPECT_FALSE(supports(1));
    EXPECT_TRUE(supports(20));
    // The answer follows whether render textures can be used at all (RenderTexture::IsEnabled),
    // not the device's other render-to-texture flag.
    struct EnabledCase {
        bool renderTextures;
        bool renderToTexture;
        bool expected;
    };
    // The first two cases set the flags to opposite values, so an answer taken from the wrong flag
    // would fail in both. Format 0 has its table entry set and therefore follows the first flag,
    // while format 1 stays refused in every case because its entry is false.
    for (const EnabledCase& c : {EnabledCase{true, false, true}, EnabledCase{false, true, false},
                                 EnabledCase{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.renderTextures << " " << c.renderToTexture);
        gGraphicsCaps.hasRenderTextures = c.renderTextures;
        gGraphicsCaps.hasRenderToTexture = c.renderToTexture;
        EXPECT_EQ(RenderTexture::IsEnabled(), c.renderTextures);
        EXPECT_EQ(supports(0), c.expected);
        EXPECT_FALSE(supports(1));
    }

    std::vector<RaiseCase> cases;
    // The last script format is 20, so 21 is the first value past the range, 31 lies further out
    // and -1 is below it. All three raise, whereas a format inside the range that the device lacks
    // just returns false, as format 1 does above.
    for (std::int32_t format : {21, 31, -1})
        cases.push_back({"OndraEngine.SystemInfo::SupportsRenderTextureFormat",
                         [format](const char* n) { Body<bool(std::int32_t)>(n)(format); },
                         "System.ArgumentException: Failed SupportsRenderTextureFormat; format is "
                         "not a valid RenderTextureFormat"});
    ExpectRaises(cases);
    gGraphicsCaps = saved;
}

// The first half covers the two identity calls without and with a device service. The second half
// goes through the real file system: the script calls set and clear the backup mark on a temporary
// file, and the native functions read it back.
TEST_F(BindingTest, DeviceGenerationIdentifierAndBackupMark) {
    using ferrox::ObjectRef;
    auto generation = Body<int()>("OndraEngine.iPhone::get_generation");
    auto advertising = Body<ObjectRef()>("OndraEngine.iPhone::get_advertisingIdentifier");
    auto text = [](const ObjectRef& string) {
        return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
    };
    EXPECT_EQ(generation(), 0);
    EXPECT_EQ(text(advertising()), "");
    struct Device : NullScriptPlatformServices {
        std::int32_t GetDeviceGeneration() override { return 16; }
        std::string GetAdvertisingIdentifier() override {
            return "00000000-0000-0000-0000-000000000000";
        }
    } device;
    {
        // The inner block ends the installation before the file checks start, so the backup calls
        // are shown to work without this device service.
        ScopedServiceInstall<ScriptPlatformServices> installed(ScriptPlatformServicesSlot(),
                                                               device);
        EXPECT_EQ(generation(), 16);
        EXPECT_EQ(text(advertising()), "00000000-0000-0000-0000-000000000000");
    }

    auto set = Body<void(Self)>("OndraEngine.iPhone::SetNoBackupFlag");
    auto reset = Body<void(Self)>("OndraEngine.iPhone::ResetNoBackupFlag");
    // A missing path or a null string is refused quietly.
    ObjectRef missing = ObjectRef::Adopt(CreateScriptingString("/no/such/file"));
    // Raised gives the text of the exception that the lambda raised, or an empty string when there
    // was none, so these two lines assert that nothing is raised.
    EXPECT_EQ(Raised([&] { set(missing.Get()); }), "");
    EXPECT_EQ(Raised([&] { reset(nullptr); }), "");
    // The process id in the name keeps test processes that run at the same time from marking or
    // deleting each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tarnwick-script-backup-" + std::to_string(::getpid()));
    // The stream is a temporary, so the file is closed at the end of this statement and exists
    // with its content before the mark is tried.
    std::ofstream(file) << "x";
    // This native call probes whether the file system can hold the mark at all. The file is
    // removed before the skip because GTEST_SKIP returns from the test and the removal at the end
    // would not run.
    if (!SetExcludedFromBackup(file.string())) {
        std::filesystem::remove(file);
        GTEST_SKIP() << "no user extended attributes here";
    }
    // The probe has just set the mark, so it is cleared again. Otherwise the check after the
    // script call would pass even if that call did nothing.
    ClearExcludedFromBackup(file.string());
    ObjectRef path = ObjectRef::Adopt(CreateScriptingString(file.string().c_str()));
    set(path.Get());
    EXPECT_TRUE(IsExcludedFromBackup(file.string()));
    reset(path.Get());
    EXPECT_FALSE(IsExcludedFromBackup(file.string()));
    std::filesystem::remove(file);
}

TEST_F(BindingTest, FullScreenMovieColourBytesAndModes) {
    struct Movies : NullScriptPlatformServices {
        void PlayFullScreenMovie(const std::string& path, const std::uint8_t color[4],
                                 int controlMode, int scalingMode) override {
            // An array parameter is only a pointer, so the four bytes are copied one by one into a
            // record that outlives the call. They are kept as ints so that they compare with, and
            // print as, numbers.
            played.push_back(
                {path, {color[0], color[1], color[2], color[3]}, controlMode, scalingMode});
        }
        struct Played {
            std::string path;
            std::vector<int> color;
            int control;
            int scaling;
        };
        std::vector<Played> played;
    } movies;
    auto play = Body<bool(Self, const ColorRGBAf*, int, int)>(
        "OndraEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie");
    using ferrox::ObjectRef;
    ObjectRef path = ObjectRef::Adopt(CreateScriptingString("Intro.mp4"));
    const ColorRGBAf black(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(play(path.Get(), &black, 0, 1)); // nothing installed: still true

    ScopedServiceInstall<ScriptPlatformServices> installed(ScriptPlatformServicesSlot(), movies);
    // Each component is clamped to the range 0 to 1, scaled by 255 and rounded: -0.5 gives 0, 0.5
    // gives 127.5 and so 128, 2.0 gives 255, and 0.2 gives 51.
    const ColorRGBAf edges(-0.5f, 0.5f, 2.0f, 0.2f);
    // The two modes are passed on as they are. They differ, so an exchange of control and scaling
    // would show in the record.
    EXPECT_TRUE(play(path.Get(), &edges, 2, 3));
    ObjectRef url = ObjectRef::Adopt(CreateScriptingString("http://127.0.0.1/intro.mp4"));
    const ColorRGBAf ones(1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(play(url.Get(), &ones, 3, 0));
    // Two records are expected from three calls, since the first ran before the service was
    // installed. The check is an ASSERT because the lines below index both entries.
    ASSERT_EQ(movies.played.size(), 2u);
    EXPECT_EQ(movies.played[0].path, "Intro.mp4");
    EXPECT_EQ(movies.played[0].color, (std::vector<int>{0, 128, 255, 51}));
    EXPECT_EQ(movies.played[0].control, 2);
    EXPECT_EQ(movies.played[0].scaling, 3);
    EXPECT_EQ(movies.played[1].path, "http://127.0.0.1/intro.mp4");
    EXPECT_EQ(movies.played[1].color, (std::vector<int>{255, 0, 255, 255}));
}

// The keyboard's state, recording what opens it.
struct RecordingKeyboard : NullScriptOnScreenKeyboard {
    // Each opening becomes one string: the type, then a letter or a dash for autocorrection,
    // multiline, secure and alert, then both texts in quotes. Type 3 with autocorrection and
    // secure set reads 3A-S- followed by 'abc' 'Name'.
    void Show(int type, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& initial, const std::string& placeholder) override {
        shown.push_back(std::to_string(type) + (autocorrection ? "A" : "-") +
                        (multiline ? "M" : "-") + (secure ? "S" : "-") + (alert ? "L" : "-") +
                        " '" + initial + "' '" + placeholder + "'");
        // Opening also sets the state that the getters report, so a script call that opens the
        // keyboard can be checked by reading its activity and text back.
        active = true;
        text = initial;
    }
    void Hide() override { active = false; }
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool IsActive() override { return active; }
    // This answer and the next are fixed at true, so that a false result in the test can only mean
    // that the call did not reach the keyboard.
    bool IsDone() override { return true; }
    bool WasCanceled() override { return true; }
    void SetInputHidden(bool hidden) override { inputHidden = hidden; }
    std::vector<std::string> shown;
    bool active = false;
    bool inputHidden = false;
    std::string text;
};

// The script object carries a handle, while the keyboard itself is the single installed service.
// Calls on an object with a handle act on that service, and calls on an object without one must
// leave it alone, which the second half of the test checks.
TEST_F(BindingTest, OnScreenKeyboardHandleAndTheOneKeyboard) {
    using ferrox::ObjectRef;
    using Arguments = KeyboardArguments;
    auto construct = Body<void(Self, const Arguments*, Self, Self)>(
        "OndraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper");
    auto destroy = Body<void(Self)>("OndraEngine.TouchScreenKeyboard::Destroy");
    auto getText = Body<ObjectRef(Self)>("OndraEngine.TouchScreenKeyboard::get_text");
    auto setText = Body<void(Self, Self)>("OndraEngine.TouchScreenKeyboard::set_text");
    auto getActive = Body<bool(Self)>("OndraEngine.TouchScreenKeyboard::get_active");
    auto setActive = Body<void(Self, int)>("OndraEngine.TouchScreenKeyboard::set_active");
    auto done = Body<bool(Self)>("OndraEngine.TouchScreenKeyboard::get_done");
    auto canceled = Body<bool(Self)>("OndraEngine.TouchScreenKeyboard::get_wasCanceled");
    auto text = [](const ObjectRef& string) {
        return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
    };
    RecordingKeyboard keyboard;
    ScopedServiceInstall<ScriptOnScreenKeyboard> installed(ScriptOnScreenKeyboardSlot(), keyboard);
    // Any class whose first field is a pointer stands for the script keyboard here.
    ObjectRef self = ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "AsyncOperation")));
    ObjectRef initial = ObjectRef::Adopt(CreateScriptingString("abc"));
    ObjectRef hint = ObjectRef::Adopt(CreateScriptingString("Name"));
    // The flags are ints and any non-zero value counts as set: type 3, autocorrection 7 recorded
    // as A, multiline 0, secure 1 recorded as S, and alert 0.
    const Arguments arguments{3, 7, 0, 1, 0};
    construct(self.Get(), &arguments, initial.Get(), hint.Get());
    EXPECT_TRUE(getActive(self.Get()));
    EXPECT_EQ(text(getText(self.Get())), "abc");
    ObjectRef typed = ObjectRef::Adopt(CreateScriptingString("xyz"));
    setText(self.Get(), typed.Get());
    EXPECT_EQ(keyboard.text, "xyz");
    EXPECT_TRUE(done(self.Get()));
    EXPECT_TRUE(canceled(self.Get()));
    setActive(self.Get(), 0);
    EXPECT_FALSE(keyboard.active);
    // Any non-zero value activates. The second record keeps the type, the flags and the
    // placeholder given at construction but has an empty initial text, so the text typed before is
    // gone.
    setActive(self.Get(), 2); // opens again with the stored configuration and no text
    EXPECT_EQ(keyboard.shown, (std::vector<std::string>{"3A-S- 'abc' 'Name'", "3A-S- '' 'Name'"}));
    // This call takes no script object, as the setting belongs to the one keyboard and not to a
    // handle.
    Body<void(int)>("OndraEngine.TouchScreenKeyboard::set_hideInput")(1);
    EXPECT_TRUE(keyboard.inputHidden);

    // Without a handle (destroyed, or a null object): nothing is reached, nothing raises.
    destroy(self.Get());
    // The second call meets an object whose handle is already gone, and the third has no object at
    // all. Both must return without effect.
    destroy(self.Get());
    destroy(nullptr);
    EXPECT_TRUE(keyboard.active); // destroying does not hide the keyboard
    // The loop runs the same checks on the destroyed object and on null. Reads give false or an
    // empty string, although the recorder itself would answer true.
    for (Self receiver : {self.Get(), static_cast<Self>(nullptr)}) {
        EXPECT_FALSE(getActive(receiver));
        EXPECT_FALSE(done(receiver));
        EXPECT_FALSE(canceled(receiver));
        EXPECT_EQ(text(getText(receiver)), "");
        setText(receiver, initial.Get());
        setActive(receiver, 0);
    }
    // The text is still the empty one from the second opening. Had a call in the loop got through,
    // it would be abc and the keyboard would be inactive.
    EXPECT_EQ(keyboard.text, "");
    EXPECT_TRUE(keyboard.active);
}

// Records the screen manager's calls.
struct RecordingScreen : NullScriptScreenManager {
    void SetRequestedResolution(int width, int height, int fullScreen, int rate) override {
        requests.push_back({width, height, fullScreen, rate});
    }
    float GetDPI() override { return 326.0f; }
    bool GetIsFullscreen() override { return fullScreen; }
    // The call is recorded but the reported state stays true, so the test can compare several
    // requests against the same current value.
    void SetFullscreen(bool value) override { fullScreenCalls.push_back(value); }
    void GetDisplaySurfaceSize(void* display, int& width, int& height) override {
        // Displays are told apart by address alone: the recorder's own surface is 640 by 1136, and
        // any other pointer counts as the external display of 1920 by 1080.
        width = display == &surfaceA ? 640 : 1920;
        height = display == &surfaceA ? 1136 : 1080;
    }
    // The colour buffer is the display pointer itself and the depth buffer is the address of a
    // member, so the test can recognise both when they come back through the script structures.
    void GetDisplayRenderingBuffers(void* display, void*& color, void*& depth) override {
        color = display;
        depth = &depthBuffer;
    }
    void SetDisplayRenderingResolution(void* display, int width, int height) override {
        displayRequests.push_back({display == &surfaceA ? 0 : 1, width, height});
    }
    void ActivateDisplay(void* display) override { activated.push_back(display); }
    int surfaceA = 0;
    int depthBuffer = 0;
    std::vector<std::vector<int>> displayRequests;
    std::vector<void*> activated;
    bool fullScreen = true;
    std::vector<std::vector<int>> requests;
    std::vector<bool> fullScreenCalls;
};

// Resolution requests are passed on each time, whereas full screen requests are first compared
// with the manager's current state and dropped when they would change nothing.
TEST_F(BindingTest, ScreenRequestsReachTheScreenManager) {
    auto setFullScreen = Body<void(int)>("OndraEngine.Screen::set_fullScreen");
    auto setResolution = Body<void(int, int, int, int)>("OndraEngine.Screen::SetResolution");
    // Without the application layer: nothing known, nothing changes.
    EXPECT_EQ(Body<float()>("OndraEngine.Screen::get_dpi")(), 0.0f);
    EXPECT_FALSE(Body<bool()>("OndraEngine.Screen::get_fullScreen")());
    setFullScreen(1);
    setResolution(640, 480, 1, 60);

    RecordingScreen screen;
    ScopedServiceInstall<ScriptScreenManager> installed(ScriptScreenManagerSlot(), screen);
    EXPECT_EQ(Body<float()>("OndraEngine.Screen::get_dpi")(), 326.0f);
    EXPECT_TRUE(Body<bool()>("OndraEngine.Screen::get_fullScreen")());
    setResolution(1024, 768, 0, 30);
    setResolution(800, 600, 7, 0); // any non-zero flag is full screen
    EXPECT_EQ(screen.requests,
              (std::vector<std::vector<int>>{{1024, 768, 0, 30}, {800, 600, 1, 0}}));
    // The current value makes no call; a change does, with the flag as a bool.
    setFullScreen(1);
    setFullScreen(5);
    EXPECT_TRUE(screen.fullScreenCalls.empty());
    // The manager reports full screen, so this is the first request that differs from its state,
    // and the only one recorded.
    setFullScreen(0);
    EXPECT_EQ(screen.fullScreenCalls, std::vector<bool>{false});
}

TEST_F(BindingTest, DisplaySurfacesThroughTheScreenManager) {
    using RenderBuffer = ScriptRenderBuffer;
    auto systemSize = Body<void(void*, int*, int*)>("OndraEngine.Display::GetSystemExtImpl");
    auto renderingSize = Body<void(void*, int*, int*)>("OndraEngine.Display::GetRenderingExtImpl");
    auto buffers = Body<void(void*, RenderBuffer*, RenderBuffer*)>(
        "OndraEngine.Display::GetRenderingBuffersImpl");
    // The sizes start at -1 and the buffers below start with a non-null pointer, so the zeros and
    // nulls expected without a manager must have been written by the calls.
    int width = -1;
    int height = -1;
    RenderBuffer color{7, &width};
    RenderBuffer depth{8, &width};
    systemSize(nullptr, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    buffers(nullptr, &color, &depth);
    EXPECT_EQ(color.bufferPtr, nullptr);
    EXPECT_EQ(depth.bufferPtr, nullptr);

    RecordingScreen screen;
    ScopedServiceInstall<ScriptScreenManager> installed(ScriptScreenManagerSlot(), screen);
    // Only the address is used: it differs from the recorder's own surface and so stands for the
    // second display.
    int external = 0;
    systemSize(&screen.surfaceA, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 1136);
    renderingSize(&external, &width, &height); // the same surface size for both calls
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    buffers(&screen.surfaceA, &color, &depth);
    EXPECT_EQ(color.bufferPtr, &screen.surfaceA);
    EXPECT_EQ(depth.bufferPtr, &screen.depthBuffer);
    // The call fills in the buffer pointer alone, so the instance ids 7 and 8 set at the start
    // survive both the call without a manager and this one.
    EXPECT_EQ(color.renderTextureInstanceID, 7); // left as it was
    EXPECT_EQ(depth.renderTextureInstanceID, 8);
    buffers(&screen.surfaceA, nullptr, &depth); // an absent out argument is skipped
    Body<void(void*, int, int)>("OndraEngine.Display::SetRenderingResolutionImpl")(&external, 1280,
                                                                                   720);
    Body<void(void*)>("OndraEngine.Display::ActivateDisplayImpl")(&external);
    // The leading 1 is the recorder's mark for a display other than its own surface. It shows that
    // the pointer arrived along with the size.
    EXPECT_EQ(screen.displayRequests, (std::vector<std::vector<int>>{{1, 1280, 720}}));
    EXPECT_EQ(screen.activated, std::vector<void*>{&external});
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
