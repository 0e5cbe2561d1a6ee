// The application controller and the frame driver on the headless host: frame intervals,
// version flags, rendering API selection, and the life cycle over a written data folder with
// the real engine and the OpenGL ES 2.0 device on Mesa's software rasteriser.
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceInput.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/HeadlessClock.h"
#include "Classes/HeadlessHost.h"
#include "Classes/MovieScreen.h"
#include "Classes/Notifications.h"
#include "Classes/OndraAppController.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/Orientation.h"
#include "Classes/PlatformServices.h"
#include "Classes/ProcessEntry.h"
#include "Classes/ScriptServices.h"
#include "Classes/SplashScreen.h"
#include "Classes/UI/PlatformScreenManager.h"
#include "Classes/UI/ViewHandling.h"
#include "ClientKit/Common/BuildTag.h"
#include "Media/MediaFile.h"
#include "Media/testing/TestMovies.h"

#include "DataFolderWriter.h"

#include "Core/Files/ApplicationState.h"
#include "Core/Files/CommandLineOptions.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"
#include "Input/InputManager.h"
#include "Input/KeyCodeNames.h"
#include "InputFeed/InputFeeder.h"
#include "Player/Player.h"
#include "Player/PlayerLoop.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScreenManager.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"
#include "Time/TimeSource.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Random.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tarnwick::Platform::DefaultNotificationCenter;
using Tarnwick::Platform::GetMainRunLoop;
using Tarnwick::Platform::UserInfo;

std::vector<int> g_ExitCodes;
void RecordExit(int code) {
    g_ExitCodes.push_back(code);
}

class ScriptRuntimeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartScriptingRuntime(0, nullptr)); }
};
const auto* const g_ScriptRuntimeEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptRuntimeEnvironment);

TEST(FrameIntervals, AtStartAndOnChange) {
    struct Case {
        int rate, atStart, onChange;
    };
    const Case cases[] = {{0, 2, 1},  {-5, 2, 1},  {20, 3, 3},  {30, 2, 2}, {45, 1, 1},
                          {60, 1, 1}, {120, 1, 1}, {1, 60, 60}, {31, 1, 1}, {21, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(StartFrameInterval(c.rate), c.atStart) << c.rate;
        EXPECT_EQ(ChangedFrameInterval(c.rate), c.onChange) << c.rate;
    }
}

TEST(SystemVersion, FlagsFollowNumericComparison) {
    struct Case {
        const char* version;
        bool v60, v70, v80, v81, v82;
    };
    const Case cases[] = {
        {"5.1.1", false, false, false, false, false}, {"7.1", true, true, false, false, false},
        {"8.0", true, true, true, false, false},      {"8.1.3", true, true, true, true, false},
        {"8.10", true, true, true, true, true},       {"10.0", true, true, true, true, true}};
    for (const Case& c : cases) {
        ComputeSystemVersionFlags(c.version);
        const SystemVersionFlags& f = GetSystemVersionFlags();
        EXPECT_TRUE(f.videoTextureCache && f.gameCenterUI && f.systemFontTable);
        EXPECT_EQ(f.atLeast60, c.v60) << c.version;
        EXPECT_EQ(f.atLeast70, c.v70) << c.version;
        EXPECT_EQ(f.atLeast80, c.v80) << c.version;
        EXPECT_EQ(f.atLeast81, c.v81) << c.version;
        EXPECT_EQ(f.atLeast82, c.v82) << c.version;
    }
    ComputeSystemVersionFlags("8.1");
}

struct SaveFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The uncaught-exception line names the exception's type and reason, the call stack below it.
TEST(UncaughtException, TextNamesTypeReasonAndCallStack) {
    struct Case {
        std::exception_ptr exception;
        std::vector<std::string> stack;
        std::string expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk full")),
         {"0 tarnwick main", "1 libc start"},
         "Uncaught exception: std::runtime_error: disk full\n0 tarnwick main\n1 libc start"},
        {std::make_exception_ptr(SaveFailed("slot 3")),
         {},
         "Uncaught exception: (anonymous namespace)::SaveFailed: slot 3"},
        {std::make_exception_ptr(42), {"0 f"}, "Uncaught exception: int: \n0 f"},
        {nullptr, {}, "Uncaught exception: unknown: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UncaughtExceptionText(c.exception, c.stack), c.expected);
}

// Creation steps that answer as told and record what was tried.
class FakeFactory : public RenderingAPIFactory {
public:
    FakeFactory(std::vector<std::string>& tried, bool metal, bool gles3, bool gles2)
        : m_Tried(tried), m_Metal(metal), m_GLES3(gles3), m_GLES2(gles2) {}
    bool CreateMetal() override {
        m_Tried.push_back("metal");
        return m_Metal;
    }
    bool CreateGLESContext(int api) override {
        m_Tried.push_back("gles" + std::to_string(api));
        return api == 3 ? m_GLES3 : m_GLES2;
    }
    bool HasEngineDevice(int) override { return true; }

private:
    std::vector<std::string>& m_Tried;
    bool m_Metal, m_GLES3, m_GLES2;
};

TEST(RenderingAPISelection, TriesTheRowsInOrder) {
    struct Case {
        const char* system;
        bool metal, gles3, gles2;
        int selected;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"8.1", true, true, true, 4, {"metal"}},
        {"8.1", false, true, true, 3, {"metal", "gles3"}},
        {"7.1", true, false, true, 2, {"gles3", "gles2"}},
        {"6.1", true, true, true, 2, {"gles2"}},
        {"8.1", false, false, false, 0, {"metal", "gles3", "gles2"}},
    };
    EngineLogCapture quiet;
    for (const Case& c : cases) {
        ComputeSystemVersionFlags(c.system);
        std::vector<std::string> tried;
        OndraAppController controller("/nonexistent");
        controller.SetRenderingAPIFactory(
            std::make_unique<FakeFactory>(tried, c.metal, c.gles3, c.gles2));
        controller.SelectRenderingAPI();
        EXPECT_EQ(controller.GetRenderingAPI(), c.selected) << c.system;
        EXPECT_EQ(tried, c.tried) << c.system;
        EXPECT_EQ(controller.IsWithoutGraphics(), c.selected == 0);
    }
    ComputeSystemVersionFlags("8.1");
}

TEST(RenderingAPISelection, TheRealFactoryFindsNoMetalAndOnlyTheEngineDevice) {
    RenderingAPIFactory factory;
    EXPECT_FALSE(factory.CreateMetal());
    EXPECT_TRUE(factory.HasEngineDevice(2));
    EXPECT_FALSE(factory.HasEngineDevice(3));
    EXPECT_FALSE(factory.HasEngineDevice(4));
}

// The real factory's device check with fake contexts: the OpenGL ES 3.0 row is taken only when
// the player's boot reaches the 3.0 device's module, and falls back to 2.0 otherwise (the Metal
// row is never tried: the engine has no Metal device).
class ContextOnlyFactory : public RenderingAPIFactory {
public:
    ContextOnlyFactory(std::vector<std::string>& tried, bool gles3)
        : m_Tried(tried), m_GLES3(gles3) {}
    bool CreateMetal() override {
        m_Tried.push_back("metal");
        return false;
    }
    bool CreateGLESContext(int api) override {
        m_Tried.push_back("gles" + std::to_string(api));
        return api == 3 ? m_GLES3 : true;
    }

private:
    std::vector<std::string>& m_Tried;
    bool m_GLES3;
};

TEST(RenderingAPISelection, OpenGLES3IsChosenWhenTheBootHasItsDevice) {
    struct Case {
        bool withES3Module, gles3Context;
        int selected;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {true, true, 3, {"gles3"}},
        {true, false, 2, {"gles3", "gles2"}},
        {false, true, 2, {"gles2"}},
    };
    EngineLogCapture quiet;
    ComputeSystemVersionFlags("8.1");
    for (const Case& c : cases) {
        if (c.withES3Module)
            SetPlayerEngineModules({&GfxDeviceGLES30Module(), &ApplicationModule()});
        else
            SetPlayerEngineModules({&ApplicationModule()});
        RenderingAPIFactory real;
        EXPECT_EQ(real.HasEngineDevice(3), c.withES3Module);
        EXPECT_TRUE(real.HasEngineDevice(2));
        EXPECT_FALSE(real.HasEngineDevice(4));
        std::vector<std::string> tried;
        OndraAppController controller("/nonexistent");
        controller.SetRenderingAPIFactory(
            std::make_unique<ContextOnlyFactory>(tried, c.gles3Context));
        controller.SelectRenderingAPI();
        EXPECT_EQ(controller.GetRenderingAPI(), c.selected) << c.withES3Module << c.gles3Context;
        EXPECT_EQ(tried, c.tried) << c.withES3Module << c.gles3Context;
    }
    SetPlayerEngineModules({});
}

TEST(Orientation, SettingMapsToTheRequest) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}};
    for (auto [setting, requested] : cases)
        EXPECT_EQ(RequestedOrientationForSetting(setting), requested) << setting;
}

TEST(Notifications, StoredAndThePayloadErrorDefault) {
    ClearReceivedNotifications();
    OndraAddLocalNotification({{"alertBody", "hi"}});
    OndraAddRemoteNotification(PlatformValue::Dictionary());
    OndraSetDeviceToken("abcd");
    OndraSetRemoteNotificationError("");
    ASSERT_EQ(ReceivedLocalNotifications().size(), 1u);
    EXPECT_EQ(ReceivedLocalNotifications()[0].at("alertBody"), "hi");
    EXPECT_EQ(ReceivedRemoteNotifications().size(), 1u);
    EXPECT_EQ(RemoteNotificationDeviceToken(), "abcd");
    EXPECT_EQ(RemoteNotificationError(), "unknown error");
    OndraSetRemoteNotificationError("no network");
    EXPECT_EQ(RemoteNotificationError(), "no network");
    ClearReceivedNotifications();
}

// The host reads its options by the one option table: each host row has its reader and no
// reader is without a row; every row is taken (an engine row with its value), anything else
// is refused; the usage is the table's help.
TEST(HostOptions, ReadByTheOptionTable) {
    using R = HostOptionsResult;
    EXPECT_EQ(HostOptionReadersUnmatched(), std::vector<std::string>{});
    EXPECT_EQ(std::string(HostUsage()), FormatCommandLineHelp("tarnwick"));
    for (const CommandLineOption& option : GetCommandLineOptions()) {
        HostOptions options;
        std::string error;
        const char* alone[] = {"tarnwick", option.name};
        const R result = ParseHostOptions(2, alone, options, error);
        if (option.argument == nullptr) {
            EXPECT_EQ(result, std::string(option.name) == "--help" ? R::kHelp : R::kRun)
                << option.name << ": " << error;
            continue;
        }
        // Without its argument: an error about this option, never "unknown".
        EXPECT_EQ(result, R::kError) << option.name;
        EXPECT_NE(error.find(option.name), std::string::npos) << option.name << ": " << error;
        EXPECT_EQ(error.find("unknown"), std::string::npos) << option.name << ": " << error;
        if (option.layer == CommandLineLayer::kEngine) {
            const char* given[] = {"tarnwick", option.name, "value"};
            EXPECT_EQ(ParseHostOptions(3, given, options, error), R::kRun)
                << option.name << ": " << error;
        }
    }
    const struct {
        std::vector<const char*> args;
        R result;
        std::string errorPart;
    } cases[] = {
        {{"tarnwick", "-FmodDebugLevel", "2", "-FMODPROFILER", "-Automated"}, R::kRun, ""},
        {{"tarnwick", "-fmoddebuglevel"}, R::kError, "-fmoddebuglevel needs a value"},
        {{"tarnwick", "-Online"}, R::kError, "unknown option '-Online'"},
        {{"tarnwick", "-H"}, R::kError, "unknown option '-H'"},
        {{"tarnwick", "--batchmode"}, R::kError, "unknown option '--batchmode'"},
        {{"tarnwick", "-"}, R::kError, "unknown option '-'"},
        {{"tarnwick", ""}, R::kError, "unexpected argument ''"},
        // Refused wherever it stands, after a help request too.
        {{"tarnwick", "--help", "-nosuchoption"}, R::kError, "unknown option '-nosuchoption'"},
        {{"tarnwick", "-batchmode", "-frames", "5", "x"}, R::kError, "unexpected argument 'x'"},
    };
    for (const auto& c : cases) {
        HostOptions options;
        std::string error;
        const std::string line = ::testing::PrintToString(c.args);
        EXPECT_EQ(ParseHostOptions(int(c.args.size()), c.args.data(), options, error), c.result)
            << line << ": " << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << line << ": " << error;
    }
}

TEST(HostOptions, ParsingTable) {
    using R = HostOptionsResult;
    struct Case {
        std::vector<const char*> args;
        R result;
        int frames;
        std::string screenshot;
        int screenshotFrame;
        std::string errorPart; // in the error text
    };
    const Case cases[] = {
        {{"tarnwick"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-frames", "120"}, R::kRun, 120, "", 0, ""},
        {{"tarnwick", "-datafolder", "x", "-frames", "3"}, R::kRun, 3, "", 0, ""},
        {{"tarnwick", "-DataFolder", "x", "-batchmode", "-AUTOMATED"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-frames", "5", "-screenshot", "a/b.png"}, R::kRun, 5, "a/b.png", 0, ""},
        {{"tarnwick", "-frames", "5", "-screenshot", "s@x.png@2"}, R::kRun, 5, "s@x.png", 2, ""},
        {{"tarnwick", "-screenshot", "s.png@7"}, R::kRun, 0, "s.png", 7, ""},
        {{"tarnwick", "-h"}, R::kHelp, 0, "", 0, ""},
        {{"tarnwick", "-frames", "2", "--help"}, R::kHelp, 2, "", 0, ""},
        {{"tarnwick", "-frames"}, R::kError, 0, "", 0, "-frames needs"},
        {{"tarnwick", "-frames", "-1"}, R::kError, 0, "", 0, "-frames needs"},
        {{"tarnwick", "-frames", "12x"}, R::kError, 0, "", 0, "-frames needs"},
        {{"tarnwick", "-frame", "12"}, R::kError, 0, "", 0, "unknown option '-frame'"},
        {{"tarnwick", "--frames", "12"}, R::kError, 0, "", 0, "unknown option '--frames'"},
        {{"tarnwick", "stray"}, R::kError, 0, "", 0, "unexpected argument 'stray'"},
        {{"tarnwick", "-datafolder"}, R::kError, 0, "", 0, "-datafolder needs a value"},
        {{"tarnwick", "-datafolder", "-frames", "2"}, R::kError, 0, "", 0, "needs a value"},
        {{"tarnwick", "-screenshot"}, R::kError, 0, "", 0, "-screenshot needs a file path"},
        {{"tarnwick", "-screenshot", "@3"}, R::kError, 0, "", 0, "before '@'"},
        {{"tarnwick", "-screenshot", "s.png@0"}, R::kError, 0, "", 0, "not \"0\""},
        {{"tarnwick", "-screenshot", "s.png@"}, R::kError, 0, "", 0, "from 1 to"},
        {{"tarnwick", "-screenshot", "s.png"}, R::kError, 0, "", 0, "give -frames N"},
        {{"tarnwick", "-frames", "3", "-screenshot", "s.png@4"},
         R::kError,
         0,
         "",
         0,
         "after the last frame"},
        {{"tarnwick", "-tap"}, R::kError, 0, "", 0, "-tap needs"},
        {{"tarnwick", "-tap", "Home:1"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", ":1,2"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:1,-2"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:x,2"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:1,2,3"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:1,2@0"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:1,2@"}, R::kError, 0, "", 0, "STATE:X,Y"},
        {{"tarnwick", "-tap", "Home:#"}, R::kError, 0, "", 0, "STATE:#PATH"},
        {{"tarnwick", "-tap", ":#Button"}, R::kError, 0, "", 0, "STATE:#PATH"},
        {{"tarnwick", "-tap", "Home:#Button@0"}, R::kError, 0, "", 0, "STATE:#PATH"},
        {{"tarnwick", "-drag"}, R::kError, 0, "", 0, "-drag needs"},
        {{"tarnwick", "-drag", "Home:#Row"}, R::kError, 0, "", 0, "STATE:#PATH:DX,DY"},
        {{"tarnwick", "-drag", "Home:#Row:0,0"}, R::kError, 0, "", 0, "not both 0"},
        {{"tarnwick", "-drag", "Home:#Row:x,5"}, R::kError, 0, "", 0, "not both 0"},
        {{"tarnwick", "-drag", "Home:#Row:20000,5"}, R::kError, 0, "", 0, "not both 0"},
        {{"tarnwick", "-drag", "Home:1,2:0,5"}, R::kError, 0, "", 0, "STATE:#PATH:DX,DY"},
        {{"tarnwick", "-wheel", "Home:#Row:0"}, R::kError, 0, "", 0, "not 0"},
        {{"tarnwick", "-wheel", "Home:#Row:101"}, R::kError, 0, "", 0, "not 0"},
        {{"tarnwick", "-wheel", "Home:#Row"}, R::kError, 0, "", 0, "STATE:#PATH:NOTCHES"},
        {{"tarnwick", "-key", "Home:Enter"}, R::kError, 0, "", 0, "STATE:Escape"},
        {{"tarnwick", "-key", ":Escape"}, R::kError, 0, "", 0, "STATE:Escape"},
        {{"tarnwick", "-key", "Home:Escape@0"}, R::kError, 0, "", 0, "STATE:Escape"},
        {{"tarnwick", "-command"}, R::kError, 0, "", 0, "-command needs"},
        {{"tarnwick", "-command", "HomeUIState"}, R::kError, 0, "", 0, "STATE:NAME"},
        {{"tarnwick", "-command", ":NavigateBack"}, R::kError, 0, "", 0, "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:"}, R::kError, 0, "", 0, "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:Navigate Back"}, R::kError, 0, "", 0, "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:$(true)"}, R::kError, 0, "", 0, "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:NavigateBack@0"}, R::kError, 0, "", 0, "STATE:NAME"},
        // A record id argument: letters, digits and underscores, 1 to 64 of them.
        {{"tarnwick", "-command", "HomeUIState:ShowMysteryBox="},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:ShowMysteryBox=a b"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:ShowMysteryBox=../x"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:ShowMysteryBox=$(id)"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:ShowMysteryBox=a=b"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command",
          "HomeUIState:ShowMysteryBox="
          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState=x:ShowMysteryBox"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        // The argument exactly where the command takes one.
        {{"tarnwick", "-command", "HomeUIState:NavigateToStore"},
         R::kError,
         0,
         "",
         0,
         "NavigateToStore needs an argument"},
        {{"tarnwick", "-command", "HomeUIState:ShowHelp@5"},
         R::kError,
         0,
         "",
         0,
         "ShowHelp needs an argument"},
        {{"tarnwick", "-command", "HomeUIState:NavigateToGlobeCommand=x"},
         R::kError,
         0,
         "",
         0,
         "NavigateToGlobeCommand takes no argument"},
        {{"tarnwick", "-command", "HomeUIState:NavigateToBossFightCommand=boss_1"},
         R::kError,
         0,
         "",
         0,
         "takes no argument"},
        {{"tarnwick", "-command", "HomeUIState:NavigateToStore=Energy;Refill"},
         R::kError,
         0,
         "",
         0,
         "STATE:NAME"},
        {{"tarnwick", "-command", "HomeUIState:ShowHelp=Gear@5"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-command", "HomeUIState:NavigateToHQDeployment=hq_1"},
         R::kRun,
         0,
         "",
         0,
         ""},
        // The main bar's chat command, run by name: it takes no argument.
        {{"tarnwick", "-command", "HomeUIState:ShowChat@10"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-command", "HomeUIState:ShowChat=General"},
         R::kError,
         0,
         "",
         0,
         "ShowChat takes no argument"},
        // Typing: a state, a colon, 1 to 256 bytes of UTF-8 without control characters.
        {{"tarnwick", "-type"}, R::kError, 0, "", 0, "-type needs"},
        {{"tarnwick", "-type", "EditAllianceNameUIState"}, R::kError, 0, "", 0, "STATE:TEXT"},
        {{"tarnwick", "-type", ":Owls"}, R::kError, 0, "", 0, "STATE:TEXT"},
        {{"tarnwick", "-type", "EditAllianceNameUIState:"}, R::kError, 0, "", 0, "STATE:TEXT"},
        {{"tarnwick", "-type", "EditAllianceNameUIState:@5"}, R::kError, 0, "", 0, "STATE:TEXT"},
        {{"tarnwick", "-type", "A:Owls@0"}, R::kError, 0, "", 0, "from 1 to 100000"},
        {{"tarnwick", "-type", "A:Owls@1000000"}, R::kError, 0, "", 0, "from 1 to 100000"},
        {{"tarnwick", "-type", "A:two\nlines"}, R::kError, 0, "", 0, "control character"},
        {{"tarnwick", "-type", "A:tab\there"}, R::kError, 0, "", 0, "control character"},
        {{"tarnwick", "-type", "A:del\x7f"}, R::kError, 0, "", 0, "control character"},
        {{"tarnwick", "-type", "A:c1\xc2\x85"}, R::kError, 0, "", 0, "control character"},
        {{"tarnwick", "-type", "A:\xff"}, R::kError, 0, "", 0, "not UTF-8"},
        {{"tarnwick", "-type", "A:cut\xc3"}, R::kError, 0, "", 0, "not UTF-8"},
        {{"tarnwick", "-type", "A:long\xc0\xaf"}, R::kError, 0, "", 0, "not UTF-8"},
        {{"tarnwick", "-type", "A:half\xed\xa0\x80"}, R::kError, 0, "", 0, "not UTF-8"},
        {{"tarnwick", "-until"}, R::kError, 0, "", 0, "-until needs"},
        {{"tarnwick", "-until", "-frames", "2"}, R::kError, 0, "", 0, "-until needs"},
        {{"tarnwick", "-until", "HelpUIState@0"}, R::kError, 0, "", 0, "-until: the frames"},
        {{"tarnwick", "-until", "HelpUIState@"}, R::kError, 0, "", 0, "-until: the frames"},
        {{"tarnwick", "-until", "HelpUIState@2x"}, R::kError, 0, "", 0, "-until: the frames"},
        {{"tarnwick", "-until", "@40"}, R::kError, 0, "", 0, "before '@'"},
        {{"tarnwick", "-until", "HelpUIState@40"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-drawevery"}, R::kError, 0, "", 0, "-drawevery needs"},
        {{"tarnwick", "-drawevery", "0"}, R::kError, 0, "", 0, "from 1 to 1000"},
        {{"tarnwick", "-drawevery", "1001"}, R::kError, 0, "", 0, "from 1 to 1000"},
        {{"tarnwick", "-drawevery", "8x"}, R::kError, 0, "", 0, "from 1 to 1000"},
        {{"tarnwick", "-drawevery", "-frames", "2"}, R::kError, 0, "", 0, "from 1 to 1000"},
        // The picture of the last frame taken again, frames later.
        {{"tarnwick", "-restcheck"}, R::kError, 0, "", 0, "-restcheck needs"},
        {{"tarnwick", "-restcheck", "0"}, R::kError, 0, "", 0, "from 1 to 100000"},
        {{"tarnwick", "-restcheck", "6"}, R::kError, 0, "", 0, "give -screenshot PATH"},
        {{"tarnwick", "-restcheck", "6", "-screenshot", "a@3"}, R::kError, 0, "", 0, "@FRAME"},
        {{"tarnwick", "-restcheck", "6", "-frames", "9", "-screenshot", "a"},
         R::kRun,
         9,
         "a",
         0,
         ""},
        // A wait for a log line: a file, '=', a text, then the settle frames.
        {{"tarnwick", "-await"}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "log.txt"}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "=push"}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "log.txt="}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "log.txt=push@0"}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "log.txt=@30"}, R::kError, 0, "", 0, "FILE=TEXT"},
        {{"tarnwick", "-await", "log.txt=push player-7 Kind@30"}, R::kRun, 0, "", 0, ""},
        {{"tarnwick", "-timeout"}, R::kError, 0, "", 0, "-timeout needs"},
        {{"tarnwick", "-timeout", "0"}, R::kError, 0, "", 0, "from 1 to 86400"},
        {{"tarnwick", "-timeout", "86401"}, R::kError, 0, "", 0, "from 1 to 86400"},
        {{"tarnwick", "-timeout", "600"}, R::kRun, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        const std::string line = ::testing::PrintToString(c.args);
        EXPECT_EQ(ParseHostOptions(int(c.args.size()), c.args.data(), options, error), c.result)
            << line << ": " << error;
        if (c.result == R::kError) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << line << ": " << error;
            continue;
        }
        EXPECT_EQ(options.frames, c.frames) << line;
        EXPECT_EQ(options.screenshotPath, c.screenshot) << line;
        EXPECT_EQ(options.screenshotFrame, c.screenshotFrame) << line;
        EXPECT_FALSE(options.online) << line;
    }
    // Offline emulation unless -online is given.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-frames", "2", "-online"};
        EXPECT_EQ(ParseHostOptions(4, args, options, error), R::kRun) << error;
        EXPECT_TRUE(options.online);
        EXPECT_EQ(options.frames, 2);
        EXPECT_FALSE(options.settled);
        const char* settled[] = {"tarnwick", "-settled"};
        EXPECT_EQ(ParseHostOptions(2, settled, options, error), R::kRun) << error;
        EXPECT_TRUE(options.settled);
    }
    // Taps, in the order given.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-tap", "FactionSelectionUIState:375,520", "-tap",
                              "A:B:0,7@30"};
        ASSERT_EQ(ParseHostOptions(5, args, options, error), R::kRun) << error;
        ASSERT_EQ(options.taps.size(), 2u);
        EXPECT_EQ(options.taps[0].state, "FactionSelectionUIState");
        EXPECT_EQ(options.taps[0].x, 375);
        EXPECT_EQ(options.taps[0].y, 520);
        EXPECT_EQ(options.taps[1].state, "A:B");
        EXPECT_EQ(options.taps[1].x, 0);
        EXPECT_EQ(options.taps[1].y, 7);
        EXPECT_EQ(options.taps[0].afterFrames, 1);
        EXPECT_EQ(options.taps[1].afterFrames, 30);
    }
    // A tap on a drawn widget: its path's end, "^" for the middle of its lower edge.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-tap", "HomeUIState:=Tile/Button@20", "-tap",
                              "MapUIState:=Arrow/arrowSprite^"};
        ASSERT_EQ(ParseHostOptions(5, args, options, error), R::kRun) << error;
        ASSERT_EQ(options.taps.size(), 2u);
        EXPECT_EQ(options.taps[0].state, "HomeUIState");
        EXPECT_EQ(options.taps[0].target, "Tile/Button");
        EXPECT_FALSE(options.taps[0].targetTip);
        EXPECT_EQ(options.taps[0].afterFrames, 20);
        EXPECT_EQ(options.taps[1].state, "MapUIState");
        EXPECT_EQ(options.taps[1].target, "Arrow/arrowSprite");
        EXPECT_TRUE(options.taps[1].targetTip);
        for (const char* wrong : {"HomeUIState:=", "HomeUIState:=^", ":=Button"}) {
            const char* bad[] = {"tarnwick", "-tap", wrong};
            EXPECT_EQ(ParseHostOptions(3, bad, options, error), R::kError) << wrong;
        }
    }
    // Waits share the taps' queue: the file, the text (an '@' in it stays unless digits alone
    // follow the last one), the settle frames.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-await", "/w/backend-stdout.txt=a=b@c@300",
                              "-tap",     "A:1,2",  "-timeout",
                              "90"};
        ASSERT_EQ(ParseHostOptions(7, args, options, error), R::kRun) << error;
        ASSERT_EQ(options.taps.size(), 2u);
        EXPECT_EQ(options.taps[0].awaitFile, "/w/backend-stdout.txt");
        EXPECT_EQ(options.taps[0].text, "a=b@c");
        EXPECT_EQ(options.taps[0].afterFrames, 300);
        EXPECT_TRUE(options.taps[1].awaitFile.empty());
        EXPECT_EQ(options.timeoutSeconds, 90);
    }
    // Commands share the taps' queue, in the order given.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-command", "HomeUIState:NavigateToFacilitiesCommand@10",
                              "-tap", "FacilitiesUIState:5,6"};
        ASSERT_EQ(ParseHostOptions(5, args, options, error), R::kRun) << error;
        ASSERT_EQ(options.taps.size(), 2u);
        EXPECT_EQ(options.taps[0].state, "HomeUIState");
        EXPECT_EQ(options.taps[0].command, "NavigateToFacilitiesCommand");
        EXPECT_EQ(options.taps[0].afterFrames, 10);
        EXPECT_EQ(options.taps[1].state, "FacilitiesUIState");
        EXPECT_TRUE(options.taps[1].command.empty());
        EXPECT_TRUE(options.taps[0].argument.empty());
    }
    // A command's argument, before the delay.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-command", "HomeUIState:ShowMysteryBox=mbox_agents@10"};
        ASSERT_EQ(ParseHostOptions(3, args, options, error), R::kRun) << error;
        ASSERT_EQ(options.taps.size(), 1u);
        EXPECT_EQ(options.taps[0].state, "HomeUIState");
        EXPECT_EQ(options.taps[0].command, "ShowMysteryBox");
        EXPECT_EQ(options.taps[0].argument, "mbox_agents");
        EXPECT_EQ(options.taps[0].afterFrames, 10);
    }
    // Typing: the state ends at the first colon; a last "@" and digits only is the delay.
    {
        const std::string longest(256, 'x');
        const std::string tooLong = "A:" + longest + "x";
        const std::string fits = "A:" + longest;
        struct Typed {
            const char* given;
            std::string state, text;
            int afterFrames;
        };
        const Typed typed[] = {
            {"EditAllianceNameUIState:Night_Herons@30", "EditAllianceNameUIState", "Night_Herons",
             30},
            {"A:with: colon and @ sign", "A", "with: colon and @ sign", 1},
            {"A:mail@5@2", "A", "mail@5", 2},
            {"A:Eulen \xc3\xbc \xf0\x9f\xa6\x89", "A", "Eulen \xc3\xbc \xf0\x9f\xa6\x89", 1},
            {"A:$(id); rm -rf ../x", "A", "$(id); rm -rf ../x", 1},
            {fits.c_str(), "A", longest, 1},
        };
        for (const Typed& t : typed) {
            HostOptions options;
            std::string error;
            const char* args[] = {"tarnwick", "-type", t.given};
            ASSERT_EQ(ParseHostOptions(3, args, options, error), R::kRun) << t.given << error;
            ASSERT_EQ(options.taps.size(), 1u);
            EXPECT_TRUE(options.taps[0].typing);
            EXPECT_TRUE(options.taps[0].command.empty());
            EXPECT_EQ(options.taps[0].state, t.state);
            EXPECT_EQ(options.taps[0].text, t.text);
            EXPECT_EQ(options.taps[0].afterFrames, t.afterFrames);
        }
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-type", tooLong.c_str()};
        EXPECT_EQ(ParseHostOptions(3, args, options, error), R::kError);
        EXPECT_NE(error.find("longer than 256"), std::string::npos) << error;
    }
    // The final state: home unless -until names another.
    {
        HostOptions options;
        std::string error;
        const char* args[] = {"tarnwick", "-until", "GearShopScreenUIState"};
        ASSERT_EQ(ParseHostOptions(3, args, options, error), R::kRun) << error;
        EXPECT_EQ(options.untilState, "GearShopScreenUIState");
        EXPECT_EQ(options.untilFrames, 1);
        EXPECT_EQ(HostOptions{}.untilState, "HomeUIState");
        const char* later[] = {"tarnwick", "-until", "HelpUIState@40"};
        ASSERT_EQ(ParseHostOptions(3, later, options, error), R::kRun) << error;
        EXPECT_EQ(options.untilState, "HelpUIState");
        EXPECT_EQ(options.untilFrames, 40);
    }
    // Every frame draws unless -drawevery says.
    {
        HostOptions options;
        std::string error;
        EXPECT_EQ(options.drawEvery, 1);
        const char* args[] = {"tarnwick", "-drawevery", "1000", "-frames", "9"};
        ASSERT_EQ(ParseHostOptions(5, args, options, error), R::kRun) << error;
        EXPECT_EQ(options.drawEvery, 1000);
        EXPECT_EQ(options.frames, 9);
    }
    // The headless display refreshes 60 times a second unless -refreshrate says; the old
    // -nowait is gone (frames never wait).
    {
        HostOptions options;
        std::string error;
        EXPECT_EQ(options.refreshRate, 60);
        const char* args[] = {"tarnwick", "-refreshrate", "30"};
        ASSERT_EQ(ParseHostOptions(3, args, options, error), R::kRun) << error;
        EXPECT_EQ(options.refreshRate, 30);
        for (const char* bad : {"0", "1001", "x", "-5"}) {
            const char* wrong[] = {"tarnwick", "-refreshrate", bad};
            EXPECT_EQ(ParseHostOptions(3, wrong, options, error), R::kError) << bad;
        }
        EXPECT_FALSE(options.paced);
        const char* paced[] = {"tarnwick", "-paced"};
        ASSERT_EQ(ParseHostOptions(2, paced, options, error), R::kRun) << error;
        EXPECT_TRUE(options.paced);
        const char* gone[] = {"tarnwick", "-nowait"};
        EXPECT_EQ(ParseHostOptions(2, gone, options, error), R::kError);
    }
    // Every option is in the usage text.
    for (const char* option :
         {"-datafolder", "-frames", "-screenshot PATH[@FRAME]", "-online", "-settled",
          "-tap STATE:X,Y", "-command STATE:NAME", "-type STATE:TEXT", "-until STATE[@FRAMES]",
          "-drawevery N", "-restcheck FRAMES", "-refreshrate HZ", "-paced", "--help"})
        EXPECT_NE(std::string(HostUsage()).find(option), std::string::npos) << option;
}

// The application over a written sample folder, with the real engine modules.
class LifeCycleTest : public ::testing::Test {
public:
    void SetUp() override {
        // The tests count what the main run loop runs: start from an empty one, whatever the
        // tests before left queued.
        while (GetMainRunLoop().RunPending() != 0) {
        }
        g_ExitCodes.clear();
        OndraResetQuit();
        SetProcessExitHandler(&RecordExit);
        SetPlayerEngineModules({&ApplicationModule()});
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ComputeSystemVersionFlags("8.1");
    }
    void TearDown() override {
        if (IsEngineBooted() && controller && controller->IsStarted())
            controller->WillTerminate();
        RunStaticCleanup();
        controller.reset();
        SetPlayerEngineModules({});
        SetProcessExitHandler(nullptr);
        // A test's touch handler captures its own locals: a later test's taps must not reach it.
        Tarnwick::Platform::GetInputFeeder().SetTouchHandler({});
        std::filesystem::remove_all(folder);
        while (GetMainRunLoop().RunPending() != 0) {
        }
    }
    void WriteSample() {
        std::string error;
        ASSERT_TRUE(data_folder_writer::WriteDataFolder(
            folder.string(), data_folder_writer::SampleDataFolderSpec(), error))
            << error;
    }
    void Launch(int frameLimit = 0, const LaunchOptions& options = {}) {
        PlayerRuntimeInitialize();
        controller = std::make_unique<HeadlessAppController>(folder.string(), frameLimit);
        SetAppController(controller.get());
        controller->DidFinishLaunching(options);
    }

    std::filesystem::path folder;
    std::unique_ptr<HeadlessAppController> controller;
    EngineLogCapture log;
};

TEST_F(LifeCycleTest, NoMainDataEndsWithCodeOne) {
    Launch();
    ASSERT_FALSE(g_ExitCodes.empty());
    EXPECT_EQ(g_ExitCodes.front(), 1);
}

TEST_F(LifeCycleTest, TheLaunchHandsTheApplicationFontFoldersToTheFontScan) {
    SetSystemFontFolders({});
    WriteSample();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    const std::vector<std::string> expected = {
        "/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
        "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra"};
    EXPECT_EQ(GetSystemFontFolders(), expected);
    const char* const* table = GetAppFontFileList();
    std::vector<std::string> listed;
    for (; *table != nullptr; ++table)
        listed.emplace_back(*table);
    EXPECT_EQ(listed, expected);
}

TEST_F(LifeCycleTest, TwoActivationsStartOnceAndFramesRenderOnTheDevice) {
    WriteSample();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    ASSERT_EQ(controller->GetRenderingAPI(), kRenderingAPIOpenGLES2);
    EXPECT_TRUE(GetSplashState().splashShown); // until the game's first frame
    controller->DidBecomeActive();
    controller->DidBecomeActive();
    EXPECT_TRUE(controller->IsStartScheduled());
    EXPECT_FALSE(controller->IsStarted());
    EXPECT_EQ(GetMainRunLoop().RunPending(), 1u); // one start queued
    ASSERT_TRUE(controller->IsStarted());
    EXPECT_FALSE(GetSplashState().splashShown);
    // Showing the game UI runs its first frame without presenting it, then repaints (a frame
    // that presents).
    EXPECT_EQ(controller->FramesRun(), 2);
    EXPECT_EQ(controller->FramesPresented(), 1);
    ASSERT_NE(controller->GetDisplayLink(), nullptr);
    EXPECT_EQ(controller->GetDisplayLink()->FrameInterval(), 2); // no target rate: 30

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(controller->GetDisplayLink()->Fire());
        EXPECT_TRUE(controller->GetDisplayLink()->IsPaused()); // a frame is queued
        EXPECT_FALSE(controller->GetDisplayLink()->Fire());
        GetMainRunLoop().RunPending();
        EXPECT_FALSE(controller->GetDisplayLink()->IsPaused());
    }
    EXPECT_EQ(controller->FramesRun(), 5);
    EXPECT_EQ(controller->FramesPresented(), 4);
    const DisplayManager& displays = controller->GetDisplayManager();
    EXPECT_EQ(displays.LastPresentedFrame().size(),
              size_t(displays.SystemWidth()) * displays.SystemHeight() * 4);
    EXPECT_TRUE(g_ExitCodes.empty());

    // A second start is refused with the assertion's text: nothing starts or runs again.
    static std::vector<std::string> s_Console;
    s_Console.clear();
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char* format, va_list args) {
        char line[1024];
        std::vsnprintf(line, sizeof line, format, args);
        s_Console.emplace_back(line);
        return 0;
    });
    Tarnwick::Platform::DisplayLink* link = controller->GetDisplayLink();
    controller->StartOndra();
    SetConsoleCallback(previous);
    EXPECT_EQ(controller->FramesRun(), 5);
    EXPECT_EQ(controller->GetDisplayLink(), link);
    ASSERT_EQ(s_Console.size(), 1u);
    EXPECT_EQ(s_Console[0],
              "Assertion failure: [OndraAppController startOndra:] called after Ondra "
              "has been initialized\n");
    EXPECT_TRUE(g_ExitCodes.empty());
}

// The sample's first level carries the game's build tag: a script behaviour loaded from data,
// made through the game's script image, its constructor run.
TEST_F(LifeCycleTest, TheFirstLevelLoadsTheBuildTagBehaviourFromData) {
    WriteSample();
    // Counted from here: writing the sample in this process may warn of the not yet loaded class.
    const int missingBefore = log.Count("The referenced script on this Behaviour is missing!");
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    auto tags = OndraEngine::Object::FindObjectsOfType<Vorn::ClientKit::Common::BuildTag>();
    ASSERT_EQ(tags.Length(), 1);
    const OndraEngine::Rect& rect = tags[0]->GetRect();
    EXPECT_EQ(rect.m_XMin, 5.0f);
    EXPECT_EQ(rect.m_YMin, 20.0f);
    EXPECT_EQ(rect.m_Width, 400.0f);
    EXPECT_EQ(rect.m_Height, 20.0f);
    EXPECT_EQ(ferrox::ToUtf8(tags[0]->ToString().Get()),
              "BuildTag (Vorn.ClientKit.Common.BuildTag)");
    EXPECT_EQ(log.Count("The referenced script on this Behaviour is missing!"), missingBefore);
    EXPECT_EQ(log.Count("could not be instantiated"), 0);
}

// The graphics start-up makes the built-in textures on the real device: scripts get the white
// texture, the lighting its attenuation and halo tables, empty material slots their defaults.
TEST_F(LifeCycleTest, TheGraphicsStartUpMakesTheBuiltinTextures) {
    WriteSample();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    ASSERT_EQ(controller->GetRenderingAPI(), kRenderingAPIOpenGLES2);
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetDataWidth(), 4);
    EXPECT_EQ(white->GetDataHeight(), 4);
    EXPECT_EQ(white->GetHideFlags(), kHideAndDontSave);
    ASSERT_NE(white->GetRawImageData(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(white->GetRawImageData(), white->GetRawImageData() + 4),
              (std::vector<uint8_t>{255, 255, 255, 255}));
    ASSERT_NE(GetBlackTexture(), nullptr);
    ASSERT_NE(GetAttenuationTexture(), nullptr);
    EXPECT_EQ(GetAttenuationTexture()->GetDataWidth(), 1024);
    ASSERT_NE(GetHaloFalloffTexture(), nullptr);
    EXPECT_EQ(GetHaloFalloffTexture()->GetDataWidth(), 64);
    EXPECT_NE(GetBlackTextureID(), 0);
    for (int index : {2, 4, 5})
        EXPECT_NE(GetBuiltinTextureID(index), 0) << index;
    EXPECT_EQ(GetBuiltinTextureID(2), GetBuiltinTextureID(5));

    ferrox::Ref<OndraEngine::Texture2D> scriptWhite = OndraEngine::Texture2D::get_whiteTexture();
    ASSERT_NE(scriptWhite, nullptr);
    EXPECT_EQ(scriptWhite->GetInstanceID(), white->GetInstanceID());

    // Frames keep the same textures.
    const int whiteID = white->GetInstanceID();
    ASSERT_TRUE(controller->GetDisplayLink()->Fire());
    GetMainRunLoop().RunPending();
    ASSERT_NE(GetWhiteTexture(), nullptr);
    EXPECT_EQ(GetWhiteTexture()->GetInstanceID(), whiteID);
}

TEST_F(LifeCycleTest, ResignPausesAfterALastFrameAndActivationResumes) {
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    const int before = controller->FramesRun();
    controller->WillResignActive();
    EXPECT_EQ(controller->FramesRun(), before + 1); // the last frame
    EXPECT_TRUE(controller->DidResignActiveFlag());
    EXPECT_TRUE(OndraIsPaused());
    // A tick while resigned runs nothing but un-pauses the link.
    ASSERT_TRUE(controller->GetDisplayLink()->Fire());
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->FramesRun(), before + 1);
    EXPECT_FALSE(controller->GetDisplayLink()->IsPaused());
    controller->DidBecomeActive();
    EXPECT_FALSE(controller->DidResignActiveFlag());
    EXPECT_FALSE(OndraIsPaused());
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->FramesRun(), before + 2);
}

TEST_F(LifeCycleTest, ResignBeforeTheStartCallsNoEngineAndIsClearedByActivation) {
    WriteSample();
    Launch();
    controller->WillResignActive();
    EXPECT_TRUE(controller->DidResignActiveFlag());
    EXPECT_EQ(controller->FramesRun(), 0);
    controller->DidBecomeActive();
    EXPECT_FALSE(controller->DidResignActiveFlag());
    GetMainRunLoop().RunPending();
    EXPECT_TRUE(controller->IsStarted());
}

TEST_F(LifeCycleTest, QuitAfterTheFrameLimitEndsWithCodeZero) {
    WriteSample();
    Launch(3);
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i) {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    }
    ASSERT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_EQ(controller->FramesRun(), 3);
    EXPECT_FALSE(IsEngineBooted()); // cleaned up by the quit path
    EXPECT_TRUE(OndraHasQuit());
    // The exit handler returned (the host ends the process itself): a tick still queued runs
    // no frame on the cleaned-up engine.
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->FramesRun(), 3);
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    const HostFrameSummary& summary = controller->Summary();
    EXPECT_EQ(summary.frames, 3);
    EXPECT_EQ(summary.presented, 2);
    EXPECT_GE(summary.longestMilliseconds, summary.meanMilliseconds);
    controller.reset();
}

// A tap waits for its screen state, then presses on one frame and releases on the next, at
// the main view's point of its pixel.
TEST_F(LifeCycleTest, ATapPressesAndReleasesItsPixelOnceItsScreenHasShown) {
    WriteSample();
    Launch(50);
    controller->RequestTaps({HostTap{"Target", 100, 300}});
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    std::vector<PlatformTouch> fed;
    Tarnwick::Platform::GetInputFeeder().SetTouchHandler(
        [&fed](const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>&) {
            fed.insert(fed.end(), changed.begin(), changed.end());
        });
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    frame();
    controller->DidShowScreen("Other");
    frame();
    EXPECT_TRUE(fed.empty());
    controller->DidShowScreen("Target");
    frame();
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0].phase, kTouchBegan);
    const Vector2f point = ScreenPixelToTouchViewPoint(100.0f, 300.0f);
    EXPECT_EQ(fed[0].locationInMainView.x, point.x);
    EXPECT_EQ(fed[0].locationInMainView.y, point.y);
    EXPECT_EQ(fed[0].view, MainTouchView());
    frame();
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[1].phase, kTouchEnded);
    EXPECT_EQ(fed[1].handle, fed[0].handle);
    // Done: showing the state again taps no more.
    controller->DidShowScreen("Target");
    frame();
    frame();
    EXPECT_EQ(fed.size(), 2u);
    // End the run through the quit path.
    controller->DidShowScreen("HomeUIState");
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    controller.reset();
}

// A step naming the state of the step before it follows that step after its own delay, without
// a new showing; a step naming another state waits for it.
TEST_F(LifeCycleTest, AStepOnTheSameStateFollowsThePreviousOneWithoutANewShowing) {
    WriteSample();
    Launch(80);
    HostTap second{"Target", 30, 40};
    second.afterFrames = 3;
    controller->RequestTaps({HostTap{"Target", 10, 20}, second, HostTap{"Next", 50, 60}});
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    std::vector<PlatformTouch> fed;
    Tarnwick::Platform::GetInputFeeder().SetTouchHandler(
        [&fed](const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>&) {
            fed.insert(fed.end(), changed.begin(), changed.end());
        });
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    frame();
    controller->DidShowScreen("Target");
    frame();
    frame();
    ASSERT_EQ(fed.size(), 2u); // the first tap, pressed and released
    // The second waits its three frames, then presses and releases.
    frame();
    frame();
    EXPECT_EQ(fed.size(), 2u);
    frame();
    frame();
    ASSERT_EQ(fed.size(), 4u);
    const Vector2f point = ScreenPixelToTouchViewPoint(30.0f, 40.0f);
    EXPECT_EQ(fed[2].phase, kTouchBegan);
    EXPECT_EQ(fed[2].locationInMainView.x, point.x);
    EXPECT_EQ(fed[2].locationInMainView.y, point.y);
    EXPECT_EQ(fed[3].phase, kTouchEnded);
    // The third names another state: nothing until it shows.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(fed.size(), 4u);
    controller->DidShowScreen("Next");
    frame();
    frame();
    EXPECT_EQ(fed.size(), 6u);
    controller->DidShowScreen("HomeUIState");
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    controller.reset();
}

TEST_F(LifeCycleTest, HomeShownEndsTheRunOnTheNextFrameWithItsScreenshotBeforeTheLimit) {
    WriteSample();
    const std::filesystem::path shot = folder / "home.png";
    Launch(50);
    controller->RequestScreenshot(shot.string(), 0);
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    for (int i = 0; i < 3; ++i) {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    }
    ASSERT_TRUE(g_ExitCodes.empty());
    const int before = controller->FramesRun();
    controller->DidShowScreen("HomeUIState"); // during the last frame run
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i) {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    }
    ASSERT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_EQ(controller->FramesRun(), before + 1); // one more frame draws home, then it quits
    EXPECT_TRUE(controller->HasShownFinalState());
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no screenshot of the home frame";
    controller.reset();
}

// Drawing every fourth frame: the frames drawn (each presents, but for the first, which the
// start draws without presenting) are every fourth, the captured one, the one after a screen
// state has shown and the last; the capture still writes its picture.
TEST_F(LifeCycleTest, DrawingEveryNthFrameStillDrawsTheCapturedShownAndLastFrames) {
    WriteSample();
    const std::filesystem::path shot = folder / "frame-ten.png";
    Launch(24);
    controller->DrawEvery(4);
    controller->RequestScreenshot(shot.string(), 10); // frame 10 from 1: index 9
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending(); // frames 0 and 1
    ASSERT_EQ(controller->FramesRun(), 2);
    std::vector<int> drawn;
    int presented = controller->FramesPresented();
    for (int i = 0; i < 30 && g_ExitCodes.empty(); ++i) {
        const int index = controller->FramesRun();
        if (index == 14)
            controller->DidShowScreen("SomeUIState"); // as if during frame 13
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
        if (controller->FramesPresented() > presented)
            drawn.push_back(index);
        presented = controller->FramesPresented();
    }
    ASSERT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_EQ(controller->FramesRun(), 24);
    EXPECT_EQ(drawn, (std::vector<int>{4, 8, 9, 12, 14, 16, 20, 23}));
    GetMainRunLoop().RunPending();
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "no picture of the undrawn run's frame";
    controller.reset();
}

// Headless frames run on the virtual clock: each moves the engine's time on by one refresh
// (1/60 s) whatever it costs, and the display link's frame interval counts its refreshes.
TEST_F(LifeCycleTest, EachFrameMovesTheEngineClockOnByItsRefreshesWhateverItCosts) {
    WriteSample();
    Launch(40);
    controller->UseVirtualClock(60);
    controller->DrawEvery(4);
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    auto frame = [&](int costMilliseconds) {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(costMilliseconds));
    };
    frame(0);
    // A tick a refresh (the sample's game asks for 30 frames a second, a tick every two).
    controller->GetDisplayLink()->SetFrameInterval(1);
    const double before = GetTimeSinceStartup();
    const int framesBefore = controller->FramesRun();
    const int costs[] = {0, 25, 3, 40, 0, 7, 60, 1, 12, 0};
    for (const int cost : costs)
        frame(cost);
    EXPECT_EQ(controller->FramesRun() - framesBefore, 10);
    EXPECT_NEAR(GetTimeSinceStartup() - before, 10.0 / 60.0, 1e-9);
    // Thirty frames a second: each tick is two refreshes.
    controller->GetDisplayLink()->SetFrameInterval(2);
    const double halfRate = GetTimeSinceStartup();
    for (int i = 0; i < 5; ++i)
        frame(i * 5);
    EXPECT_NEAR(GetTimeSinceStartup() - halfRate, 10.0 / 60.0, 1e-9);
    for (int i = 0; i < 40 && g_ExitCodes.empty(); ++i)
        frame(0);
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    controller.reset();
    EXPECT_FALSE(IsVirtualClockInstalled()) << "the controller leaves the engine its own clock";
}

// A virtual-clock run's generators start from fixed seeds: what a run draws is the same each time
// (the engine's script generator and the run time's unseeded generators, in the order made).
TEST(VirtualClockRun, TheGeneratorsDrawTheSameEveryRun) {
    auto draws = [] {
        HeadlessAppController controller("/nonexistent", 1);
        controller.UseVirtualClock(60);
        std::vector<int64_t> drawn;
        for (int i = 0; i < 3; ++i)
            drawn.push_back(System::Random::New()->Next());
        drawn.push_back(GetScriptRandom().Next());
        return drawn;
    };
    const std::vector<int64_t> first = draws();
    EXPECT_EQ(draws(), first);
    EXPECT_NE(first[0], first[1]) << "each generator takes a seed of its own";
}

// Another final state: home no longer ends the run, that state's showing does.
TEST_F(LifeCycleTest, TheFinalStateShownEndsTheRunInsteadOfHome) {
    WriteSample();
    Launch(50);
    controller->RequestFinalState("CraftLaboratoryViewUIState");
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    controller->DidShowScreen("HomeUIState");
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(g_ExitCodes.empty());
    EXPECT_FALSE(controller->HasShownFinalState());
    controller->DidShowScreen("CraftLaboratoryViewUIState");
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_TRUE(controller->HasShownFinalState());
    controller.reset();
}

// The final state counts only once every step has run: shown while a step still waits, it
// does not end the run; shown again after the last step, it does.
TEST_F(LifeCycleTest, TheFinalStateShownBeforeTheLastStepDoesNotEndTheRun) {
    WriteSample();
    Launch(50);
    controller->RequestFinalState("Ribbon");
    controller->RequestTaps({HostTap{"Ribbon", 10, 20}});
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    std::vector<PlatformTouch> fed;
    Tarnwick::Platform::GetInputFeeder().SetTouchHandler(
        [&fed](const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>&) {
            fed.insert(fed.end(), changed.begin(), changed.end());
        });
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    frame();
    controller->DidShowScreen("Ribbon"); // arms the step
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(g_ExitCodes.empty());
    EXPECT_FALSE(controller->HasShownFinalState());
    EXPECT_EQ(fed.size(), 2u);           // the step pressed and released
    controller->DidShowScreen("Ribbon"); // after the tap: the last showing
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_TRUE(controller->HasShownFinalState());
    controller.reset();
}

// A run whose last steps wait for log lines ends once the last line has come when its final
// state showed during those waits, though a dialog opened over it since (a page whose answer
// comes with a notification over it); before the line, it does not end.
TEST_F(LifeCycleTest, TheFinalStateShownDuringTheLastWaitsEndsTheRunAfterTheLastLine) {
    WriteSample();
    const std::filesystem::path log = folder / "backend.txt";
    { std::ofstream(log) << "before the run: answered\n"; }
    Launch(50);
    controller->RequestFinalState("Page");
    HostTap wait;
    wait.awaitFile = log.string();
    wait.text = "answered";
    HostTap tap;
    tap.state = "HomeUIState";
    controller->RequestTaps({tap, wait});
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    Tarnwick::Platform::GetInputFeeder().SetTouchHandler(
        [](const std::vector<PlatformTouch>&, const std::vector<PlatformTouch>&) {});
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    frame();
    controller->DidShowScreen("HomeUIState");
    for (int i = 0; i < 3; ++i)
        frame(); // the tap pressed and released: only the wait is left
    controller->DidShowScreen("Page");
    controller->DidShowScreen("Dialog");
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(g_ExitCodes.empty()); // the line from before the run does not count
    EXPECT_FALSE(controller->HasShownFinalState());
    { std::ofstream(log, std::ios::app) << "request p answered\n"; }
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_TRUE(controller->HasShownFinalState());
    controller.reset();
}

// Frames after the final state: the run goes on that many frames once it has shown (a second
// showing does not restart the count), the last of them included.
TEST_F(LifeCycleTest, TheFinalStatesFramesRunBeforeTheRunEnds) {
    WriteSample();
    Launch(50);
    controller->RequestFinalState("HelpUIState", 4);
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    auto frame = [&] {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    };
    frame();
    const int before = controller->FramesRun();
    controller->DidShowScreen("HelpUIState");
    for (int i = 0; i < 2; ++i)
        frame();
    controller->DidShowScreen("HelpUIState");
    for (int i = 0; i < 10 && g_ExitCodes.empty(); ++i)
        frame();
    EXPECT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_EQ(controller->FramesRun(), before + 4);
    controller.reset();
}

TEST_F(LifeCycleTest, TouchesFromTheFeederArePublishedByTheFrameDriver) {
    WriteSample();
    ScopedServiceInstall<ApplicationInput> input(ApplicationInputSlot(), GetHostApplicationInput());
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    int finger = 0;
    PlatformTouch touch;
    touch.handle = &finger;
    touch.view = MainTouchView();
    touch.phase = kTouchBegan;
    Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, {touch});
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    ASSERT_EQ(GetTouchInput().GetTouchCount(), 1);
    Touch published;
    ASSERT_TRUE(GetTouchInput().GetTouch(0, published));
    EXPECT_EQ(published.position.x, 0.0f);
    EXPECT_EQ(published.position.y, float(controller->GetDisplayManager().RenderingHeight()));
    // A pause press of the first controller holds joystick 1 button 0 for that frame.
    Tarnwick::Platform::GetInputFeeder().SetControllers({GameControllerState()});
    Tarnwick::Platform::GetInputFeeder().PressPause(0);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_TRUE(GetInputManager().GetKey(StringToKeyCode("joystick 1 button 0")));
    Tarnwick::Platform::GetInputFeeder().SetControllers({});
}

// A render delegate that writes down what reaches it.
class RecordingDelegate : public RenderPluginDelegate {
public:
    std::vector<std::string> events;
    bool handlesFrames = true;
    bool Handles(LifeCycleEvent event) const override {
        return event == LifeCycleEvent::kWillResignActive ||
               event == LifeCycleEvent::kDidBecomeActive;
    }
    void OnLifeCycleEvent(LifeCycleEvent event, const UserInfo&) override {
        events.push_back(event == LifeCycleEvent::kWillResignActive ? "resign" : "active");
    }
    void MainDisplayInited(const OndraDisplaySurfaceGLES* surface) override {
        RenderPluginDelegate::MainDisplayInited(surface);
        events.push_back(surface != nullptr && surface->systemFB != 0 ? "inited" : "inited-empty");
    }
    bool HandlesRenderEvent(RenderEvent event) const override {
        return handlesFrames && event == RenderEvent::kFrameResolved;
    }
    void OnRenderEvent(RenderEvent, const void*) override { events.push_back("frame"); }
};

class DelegatingController : public HeadlessAppController {
public:
    DelegatingController(std::string folder, RenderPluginDelegate* delegate)
        : HeadlessAppController(std::move(folder), 0), m_Delegate(delegate) {}
    void ShouldAttachRenderDelegate() override { SetRenderDelegate(m_Delegate); }

private:
    RenderPluginDelegate* m_Delegate;
};

TEST_F(LifeCycleTest, TheRenderDelegateFollowsTheSurfaceFramesAndLifeCycle) {
    WriteSample();
    PlayerRuntimeInitialize();
    RecordingDelegate first, second;
    second.handlesFrames = false;
    RenderPluginArrayDelegate fanOut;
    fanOut.delegateArray = {&first, &second};
    controller = std::make_unique<DelegatingController>(folder.string(), &fanOut);
    SetAppController(controller.get());
    controller->DidFinishLaunching();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    controller->WillResignActive();
    // The delegate hears of the surface before its buffers are made (they are by the first
    // frame); the start's repaint, the tick's frame and the last frame at resignation are
    // resolved.
    EXPECT_EQ(first.events,
              (std::vector<std::string>{"inited-empty", "frame", "frame", "frame", "resign"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"inited-empty", "resign"}));
    ASSERT_EQ(first.MainDisplaySurface(), &controller->GetDisplayManager().MainSurface());
    EXPECT_NE(first.MainDisplaySurface()->systemFB, 0u);
    controller->DidBecomeActive();
    EXPECT_EQ(first.events.back(), "active");
}

// What a controller tells the host that fills its slot, in order.
class RecordingHost final : public ControllerHost {
public:
    void PreStartOndra() override { calls.push_back("pre-start"); }
    void ShouldAttachRenderDelegate() override { calls.push_back("attach"); }
    void WillRunFrame(int index) override { calls.push_back("will-run " + std::to_string(index)); }
    void DidRunFrame(double) override { calls.push_back("did-run"); }
    void DidLoadFirstLevel(double) override { calls.push_back("first-level"); }
    void DidCompleteFrame(const OndraFrameStats&) override { calls.push_back("complete"); }
    std::vector<std::string> calls;
};

// A plain controller reaches its host only through the slot: the launch, the graphics, the
// first level and each frame; once the host takes itself out the frames still run, heard by
// nobody.
TEST_F(LifeCycleTest, APlainControllerTellsTheHostInItsSlot) {
    WriteSample();
    PlayerRuntimeInitialize();
    OndraAppController plain(folder.string());
    RecordingHost host;
    plain.SetHost(&host);
    SetAppController(&plain);
    plain.DidFinishLaunching();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pre-start"}));
    host.calls.clear();
    plain.DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(plain.IsStarted());
    plain.GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    // The graphics' start attaches, then the first level; each frame is told before and after
    // it runs, and each presented one in between.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"attach", "first-level", "will-run 0",
                                                    "did-run", "will-run 1", "complete", "did-run",
                                                    "will-run 2", "complete", "did-run"}));
    plain.SetHost(nullptr);
    host.calls.clear();
    const int framesRun = plain.FramesRun();
    plain.GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(plain.FramesRun(), framesRun + 1);
    EXPECT_TRUE(host.calls.empty());
    plain.WillTerminate();
}

// Sends reach the controller's delegate only for the events it handles; without a controller
// or a delegate (or after the delegate is taken away) they reach nobody.
TEST(RenderDelegate, WithoutADelegateSendsDoNothing) {
    RecordingDelegate delegate;
    SetAppController(nullptr);
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    OndraAppController plain("/nonexistent");
    SetAppController(&plain);
    EXPECT_EQ(plain.GetRenderDelegate(), nullptr);
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    OndraRenderDelegateSendWithArg(RenderEvent::kOrientationChange, nullptr);
    plain.SetRenderDelegate(&delegate);
    OndraRenderDelegateSendWithArg(RenderEvent::kOrientationChange, nullptr); // not handled
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"frame"}));
    plain.SetRenderDelegate(nullptr);
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    SetAppController(nullptr);
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"frame"}));
}

TEST_F(LifeCycleTest, AnOrientationRequestTurnsTheViewAndRecreatesTheSurface) {
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    const int recreations = controller->SurfaceRecreations();
    const int systemWidth = controller->GetDisplayManager().SystemWidth();
    const int systemHeight = controller->GetDisplayManager().SystemHeight();
    SetRequestedScreenOrientation(kLandscapeLeft);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeLeft);
    EXPECT_EQ(controller->GetRootController(), RootController::kLandscapeLeftOnly);
    EXPECT_EQ(controller->SurfaceRecreations(), recreations + 1);
    EXPECT_EQ(controller->GetDisplayManager().SystemWidth(), systemHeight);
    EXPECT_EQ(controller->GetDisplayManager().SystemHeight(), systemWidth);
    // The next tick has nothing to change.
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->SurfaceRecreations(), recreations + 1);
    SetRequestedScreenOrientation(kAutoRotation);
}

// Scripts change the orientations autorotation may take through the engine's screen manager;
// the application layer re-evaluates at once: an autorotating view whose orientation is no
// longer allowed turns to the first allowed one, a view held in one orientation stays.
TEST_F(LifeCycleTest, ForbiddingTheShownOrientationTurnsAnAutorotatingView) {
    WriteSample();
    // The render-texture module makes the engine's screen manager.
    SetPlayerEngineModules({&ApplicationModule(), &RenderTexturesModule()});
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    ScreenManager* screen = GetScreenManagerPtr();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ScreenOrientationServicesSlot().IsInstalled());
    for (int bit : {kAutorotatePortrait, kAutorotatePortraitUpsideDown, kAutorotateLandscapeLeft,
                    kAutorotateLandscapeRight})
        screen->SetAllowedAutorotation(bit, true);
    SetRequestedScreenOrientation(kAutoRotation);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    ASSERT_EQ(controller->GetRootController(), RootController::kAutorotating);
    ASSERT_EQ(controller->GetOndraView().ContentOrientation(), kPortrait);
    const int recreations = controller->SurfaceRecreations();

    // Orientations other than the shown one: nothing turns.
    screen->SetAllowedAutorotation(kAutorotateLandscapeLeft, false);
    screen->SetAllowedAutorotation(kAutorotatePortraitUpsideDown, false);
    EXPECT_FALSE(OndraIsOrientationEnabled(4));
    EXPECT_TRUE(OndraIsOrientationEnabled(1));
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kPortrait);
    EXPECT_EQ(controller->SurfaceRecreations(), recreations);

    // The shown one: the view turns to landscape right, the only one left.
    screen->SetAllowedAutorotation(kAutorotatePortrait, false);
    EXPECT_EQ(SupportedInterfaceOrientations(RootController::kAutorotating), 16);
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeRight);
    EXPECT_EQ(controller->SurfaceRecreations(), recreations + 1);

    // A view held in one orientation (requested by the game) stays there, allowed or not.
    SetRequestedScreenOrientation(kLandscapeLeft);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    ASSERT_EQ(controller->GetRootController(), RootController::kLandscapeLeftOnly);
    ASSERT_FALSE(OndraIsOrientationEnabled(4));
    screen->SetAllowedAutorotation(kAutorotateLandscapeRight, false);
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeLeft);

    for (int bit : {kAutorotatePortrait, kAutorotatePortraitUpsideDown, kAutorotateLandscapeLeft,
                    kAutorotateLandscapeRight})
        screen->SetAllowedAutorotation(bit, true);
    SetRequestedScreenOrientation(kAutoRotation);
}

// A movie of two seconds at two frames a second in the sample's raw data folder.
bool WriteIntroMovie(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Data" / "Raw");
    return Tarnwick::Platform::Testing::MakeTestMovie(
        (folder / "Data" / "Raw" / "intro.mp4").string(), 16, 8, 2, 2);
}

TEST_F(LifeCycleTest, AMovieHoldsThePlayerUntilItEnds) {
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    if (!WriteIntroMovie(folder))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    std::ofstream(folder / "Data" / "Raw" / "notes.mp4") << "no movie";
    const std::string intro = (folder / "Data/Raw/intro.mp4").string();
    const uint8_t color[4] = {255, 0, 128, 255};
    struct Case {
        std::string path;
        int mode;
        std::string address;
        int style;
        bool cancel;
        bool plays;
    };
    const Case cases[] = {
        {"intro.mp4", 2, intro, 0, true, true},
        {"file://" + intro, 0, "file://" + intro, 2, false, true},
        {"/nonexistent/intro.mp4", 3, "/nonexistent/intro.mp4", 0, false, false},
        {"notes.mp4", 1, (folder / "Data/Raw/notes.mp4").string(), 1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(PlayFullScreenMovieEntry(c.path.c_str(), color, c.mode, 1));
        EXPECT_TRUE(IsMoviePlaying());
        EXPECT_TRUE(OndraIsPaused());
        EXPECT_EQ(CurrentMovie().address, c.address);
        EXPECT_EQ(CurrentMovie().controlStyle, c.style);
        EXPECT_EQ(CurrentMovie().cancelOnTouch, c.cancel);
        EXPECT_FLOAT_EQ(CurrentMovie().background[2], 128.0f / 255.0f);
        const uint8_t other[4] = {0, 0, 0, 0};
        PlayFullScreenMovieEntry("second.mp4", other, 0, 0); // ignored while one plays
        EXPECT_EQ(CurrentMovie().address, c.address);
        GetMainRunLoop().RunPending();
        if (!c.plays) {
            // Nothing to show: the movie ends at once and the player goes on; the next request
            // plays again.
            EXPECT_FALSE(IsMoviePlaying()) << c.path;
            EXPECT_FALSE(IsMoviePresented());
            EXPECT_TRUE(MovieFailedToOpen());
        } else {
            EXPECT_FALSE(MovieFailedToOpen());
            EXPECT_TRUE(IsMoviePresented());
            ASSERT_NE(CurrentMovieFrame(), nullptr); // the first frame is due at once
            EXPECT_EQ(CurrentMovieFrame()->width, 16);
            MovieScreenTapped();
            if (IsMoviePlaying())
                MoviePlaybackDidFinish();
            EXPECT_FALSE(IsMoviePlaying());
        }
        EXPECT_FALSE(OndraIsPaused());
    }
    // A caller of an unplayable movie is told so once, on the turn the movie would have started.
    std::vector<MovieEnd> ends;
    ASSERT_TRUE(PlayFullScreenMovie("notes.mp4", color, 2, 1,
                                    [&ends](MovieEnd end) { ends.push_back(end); }));
    EXPECT_TRUE(ends.empty());
    GetMainRunLoop().RunPending();
    EXPECT_EQ(ends, std::vector<MovieEnd>{MovieEnd::Failed});
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_FALSE(OndraIsPaused());
    // Resigning active stops the movie and the player stays paused.
    PlayFullScreenMovieEntry("intro.mp4", color, 0, 0);
    controller->WillResignActive();
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_TRUE(OndraIsPaused());
}

// A movie plays its frames in step with its clock and ends by itself at its end; in the hidden
// mode a tap does not end it, and the game gets no touch while it shows.
TEST_F(LifeCycleTest, AMoviePlaysToItsEndAndThePlayerGoesOn) {
    using Tarnwick::Platform::SetMediaTimeForTesting;
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    if (!WriteIntroMovie(folder))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    SetMediaTimeForTesting(50.0);
    const uint8_t color[4] = {0, 0, 255, 255};
    PlayFullScreenMovieEntry("intro.mp4", color, 3, 1);
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(IsMoviePresented());
    ASSERT_NE(CurrentMovieFrame(), nullptr);
    EXPECT_DOUBLE_EQ(CurrentMovieFrame()->time, 0.0);
    {
        // The paused player draws nothing: the repaint presents the movie over the screen, its
        // 2:1 frame fitted between bars of its background colour above and below it.
        const int presented = controller->FramesPresented();
        const int run = controller->FramesRun();
        controller->Repaint();
        EXPECT_EQ(controller->FramesRun(), run);
        EXPECT_EQ(controller->FramesPresented(), presented); // not a frame of the game
        const DisplayManager& displays = controller->GetDisplayManager();
        const std::vector<uint8_t>& pixels = displays.LastPresentedFrame();
        const int w = displays.SystemWidth(), h = displays.SystemHeight();
        ASSERT_EQ(pixels.size(), size_t(w) * h * 4);
        ASSERT_LT(w, 2 * h) << "the test needs a screen narrower than the movie's 2:1";
        auto at = [&](int x, int y) {
            const size_t i = (size_t(y) * w + x) * 4;
            return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        EXPECT_EQ(at(w / 2, h / 2), (std::vector<int>{0, 0, 0})); // the first frame is black
        EXPECT_EQ(at(w / 2, 0), (std::vector<int>{0, 0, 255}));
    }
    MovieScreenTapped(); // hidden controls: taps are ignored
    EXPECT_TRUE(IsMoviePlaying());
    SetMediaTimeForTesting(51.2);
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(IsMoviePlaying());
    EXPECT_DOUBLE_EQ(CurrentMovieFrame()->time, 1.0);
    EXPECT_TRUE(OndraIsPaused());
    SetMediaTimeForTesting(51.9);
    GetMainRunLoop().RunPending();
    EXPECT_DOUBLE_EQ(CurrentMovieFrame()->time, 1.5);
    SetMediaTimeForTesting(52.1); // past its two seconds
    GetMainRunLoop().RunPending();
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_FALSE(OndraIsPaused());
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
}

// The full-screen (Full) and embedded (Minimal) controls draw their bar and button over the
// movie; a tap elsewhere leaves the movie playing, a tap on the button leaves it as the user
// would, and the game goes on. The taps go in through the device's touch feed at the button's
// rectangle as the controls lay it out.
TEST_F(LifeCycleTest, AMoviesControlsEndItByATapOnTheirButton) {
    using Tarnwick::Platform::SetMediaTimeForTesting;
    WriteSample();
    ScopedServiceInstall<ApplicationInput> input(ApplicationInputSlot(), GetHostApplicationInput());
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    if (!WriteIntroMovie(folder))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    SetMediaTimeForTesting(50.0);
    auto tap = [](float x, float y) {
        PlatformTouch touch;
        touch.handle = &touch;
        touch.view = MainTouchView();
        touch.locationInMainView = ScreenPixelToTouchViewPoint(x, y);
        touch.phase = kTouchBegan;
        Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, {touch});
        touch.phase = kTouchEnded;
        Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, {touch});
    };
    struct Case {
        int mode;
        const char* label;
    } cases[] = {{0, "Done"}, {1, "Skip"}};
    for (const Case& c : cases) {
        const uint8_t color[4] = {0, 0, 255, 255};
        PlayFullScreenMovieEntry("intro.mp4", color, c.mode, 1);
        GetMainRunLoop().RunPending();
        ASSERT_TRUE(IsMoviePresented());
        const MovieControlsLayout controls = CurrentMovieControls();
        ASSERT_TRUE(controls.shown);
        EXPECT_STREQ(controls.leaveLabel, c.label);
        controller->Repaint();
        const DisplayManager& displays = controller->GetDisplayManager();
        const std::vector<uint8_t>& pixels = displays.LastPresentedFrame();
        const int w = displays.SystemWidth(), h = displays.SystemHeight();
        ASSERT_EQ(pixels.size(), size_t(w) * h * 4);
        // Presented bottom row first, at the system size; the controls lie on the surface.
        const float sx = float(w) / float(displays.MainSurface().targetWidth);
        const float sy = float(h) / float(displays.MainSurface().targetHeight);
        auto at = [&](float x, float y) {
            const int px = int(x * sx), py = h - 1 - int(y * sy);
            const size_t i = (size_t(py) * w + px) * 4;
            return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        const MovieFrameRect& bar = controls.bar;
        const MovieFrameRect& button = controls.leave;
        EXPECT_EQ(at(bar.x + bar.width - 3, bar.y + 2), (std::vector<int>{32, 32, 32})) << c.label;
        EXPECT_EQ(at(button.x + 2, button.y + 2), (std::vector<int>{80, 80, 80})) << c.label;
        // Along the button's middle row, a white pixel of its label.
        bool white = false;
        for (float x = button.x; x < button.x + button.width; x += 1.0f)
            white = white || at(x, button.y + button.height / 2) == std::vector<int>{255, 255, 255};
        EXPECT_TRUE(white) << c.label;

        tap(float(displays.MainSurface().targetWidth) / 2,
            float(displays.MainSurface().targetHeight) / 2);
        EXPECT_TRUE(IsMoviePlaying()) << c.label; // the movie is not left by a tap on it
        tap(button.x + button.width / 2, button.y + button.height / 2);
        EXPECT_FALSE(IsMoviePlaying()) << c.label;
        EXPECT_FALSE(OndraIsPaused()) << c.label;
        OndraStopFullScreenMovie(); // a failed case leaves no movie behind for the next
    }
    // Without controls nothing is laid out.
    EXPECT_FALSE(LayoutMovieControls(0, 640, 960).shown);
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
}

// Resigning active while a movie plays stops the movie and leaves the player paused (scripts
// are not told of a resume, and the last frame at resignation takes no input); a movie that
// ends while the application is inactive does not resume it either. Becoming active again
// resumes the player.
TEST_F(LifeCycleTest, ResigningWhileAMoviePlaysKeepsThePlayerPaused) {
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    const uint8_t color[4] = {0, 0, 0, 255};
    if (!WriteIntroMovie(folder))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    PlayFullScreenMovieEntry("intro.mp4", color, 2, 0);
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(IsMoviePresented());
    controller->WillResignActive();
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_TRUE(OndraIsPaused());
    GetMainRunLoop().RunPending();
    EXPECT_TRUE(OndraIsPaused());
    // A movie started and ended (or tapped away) while inactive.
    for (const bool tap : {false, true}) {
        PlayFullScreenMovieEntry("intro.mp4", color, 2, 0);
        GetMainRunLoop().RunPending();
        ASSERT_TRUE(IsMoviePresented());
        if (tap)
            MovieScreenTapped();
        else
            MoviePlaybackDidFinish();
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_TRUE(OndraIsPaused()) << (tap ? "tapped" : "ended");
    }
    controller->DidBecomeActive();
    EXPECT_FALSE(OndraIsPaused());
}

TEST_F(LifeCycleTest, WithoutARenderingAPIFramesRunInBatchModeAndQuit) {
    WriteSample();
    PlayerRuntimeInitialize();
    controller = std::make_unique<HeadlessAppController>(folder.string(), 3);
    std::vector<std::string> tried;
    controller->SetRenderingAPIFactory(std::make_unique<FakeFactory>(tried, false, false, false));
    SetAppController(controller.get());
    controller->DidFinishLaunching();
    ASSERT_TRUE(controller->IsWithoutGraphics());
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    for (int i = 0; i < 5 && g_ExitCodes.empty(); ++i) {
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
    }
    ASSERT_EQ(g_ExitCodes, std::vector<int>{0});
    EXPECT_EQ(controller->FramesRun(), 3);
    EXPECT_EQ(controller->FramesPresented(), 0);
    EXPECT_FALSE(IsEngineBooted());
    EXPECT_NE(FormatFrameSummary(controller->Summary(), true).find("batch mode, no render step"),
              std::string::npos);
    controller.reset();
}

TEST_F(LifeCycleTest, ExternalDisplaysAndRenderingResolutions) {
    WriteSample();
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    std::vector<std::string> events;
    SetPlatformEventInvoker([&](const char* cls, const char* method) {
        events.push_back(std::string(cls) + "." + method);
    });
    DisplayManager& displays = controller->GetDisplayManager();
    displays.ScreenDidConnect(7, 1024, 768);
    EXPECT_EQ(OndraGetDisplayCount(), 2);
    EXPECT_TRUE(OndraIsDisplayAvailable(7));
    EXPECT_FALSE(OndraIsDisplayAvailable(8));
    int w = 0, h = 0;
    OndraGetDisplaySystemSize(7, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    OndraSetDisplayRenderingResolution(7, 512, 384);
    OndraSetDisplayRenderingResolution(0, 375, 667);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(events, std::vector<std::string>{"Display.FireDisplaysUpdated"});
    const DisplayConnection* external = displays.External(7);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->lastFrame.size(), 1024u * 768u * 4u);
    EXPECT_EQ(external->surface.targetWidth, 512); // applied after that present
    EXPECT_EQ(external->requestedWidth, 512);
    EXPECT_EQ(external->requestedHeight, 384);
    EXPECT_FALSE(external->needRecreateSurface);
    // A request of 0 follows the screen's size, and reads back as that size once applied.
    OndraSetDisplayRenderingResolution(7, 0, 0);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(external->surface.targetWidth, 1024);
    EXPECT_EQ(external->requestedWidth, 1024);
    EXPECT_EQ(external->requestedHeight, 768);
    EXPECT_EQ(displays.MainSurface().targetWidth, 375);
    EXPECT_EQ(displays.MainSurface().targetHeight, 667);
    bool requested = false;
    for (const CapturedConsoleLine& line : log.Console())
        requested = requested || line.text == "Requesting Resolution: 375x667\n";
    EXPECT_TRUE(requested);

    // Scripts reach the same displays through the screen manager the module installed.
    ScriptScreenManager& scriptScreen = ScriptScreenManagerSlot().Get();
    scriptScreen.GetDisplaySurfaceSize(OndraScreenHandle(7), w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    void* color = nullptr;
    void* depth = nullptr;
    scriptScreen.GetDisplayRenderingBuffers(OndraScreenHandle(0), color, depth);
    EXPECT_EQ(color, displays.MainSurface().ondraColorBuffer);
    EXPECT_EQ(depth, displays.MainSurface().ondraDepthBuffer);
    scriptScreen.GetDisplayRenderingBuffers(OndraScreenHandle(7), color, depth);
    EXPECT_EQ(color, external->surface.ondraColorBuffer);
    scriptScreen.GetDisplayRenderingBuffers(OndraScreenHandle(9), color, depth);
    EXPECT_EQ(color, nullptr);

    // The cameras' window follows the main surface's rendering size from the next frame on.
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    if (RenderManager* manager = GetRenderManagerPtr()) {
        EXPECT_EQ(manager->GetWindowRect().width, 375.0f);
        EXPECT_EQ(manager->GetWindowRect().height, 667.0f);
    }

    displays.ScreenDidDisconnect(7);
    EXPECT_EQ(OndraGetDisplayCount(), 1);
    SetPlatformEventInvoker(nullptr);
    OndraSetDisplayRenderingResolution(0, 0, 0);
}

// A camera that renders into a screen's buffers goes back to the back buffer when the screen
// goes, before its buffers do; one on the main surface keeps its buffers.
TEST_F(LifeCycleTest, DisconnectingAScreenSendsItsCamerasToTheBackBuffer) {
    WriteSample();
    SetPlayerEngineModules({&ApplicationModule(), &CameraModule()});
    Launch();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    DisplayManager& displays = controller->GetDisplayManager();
    displays.ScreenDidConnect(7, 1024, 768);
    void* color = nullptr;
    void* depth = nullptr;
    ASSERT_TRUE(OndraGetDisplayRenderingBuffers(7, color, depth)); // the surface is made
    const DisplayConnection* external = displays.External(7);
    ASSERT_NE(external, nullptr);
    auto makeCamera = [](const OndraDisplaySurfaceGLES& surface) -> Camera* {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        if (camera == nullptr)
            return nullptr;
        RenderSurfaceBase* target = surface.ondraColorBuffer;
        EXPECT_TRUE(camera->SetTargetBuffers(&target, 1, surface.ondraDepthBuffer));
        return camera;
    };
    Camera* onExternal = makeCamera(external->surface);
    Camera* onMain = makeCamera(displays.MainSurface());
    ASSERT_NE(onExternal, nullptr);
    ASSERT_NE(onMain, nullptr);
    ASSERT_NE(onExternal->GetTargetColorBuffer(0), nullptr);
    displays.ScreenDidDisconnect(7);
    EXPECT_EQ(OndraGetDisplayCount(), 1);
    EXPECT_EQ(onExternal->GetTargetColorBuffer(0), nullptr);
    EXPECT_EQ(onExternal->GetTargetDepthBuffer(), nullptr);
    EXPECT_EQ(onMain->GetTargetColorBuffer(0), displays.MainSurface().ondraColorBuffer);
    EXPECT_EQ(onMain->GetTargetDepthBuffer(), displays.MainSurface().ondraDepthBuffer);
    // The cameras render a frame with the buffers they have.
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    DestroyObjectHighLevel(onExternal->GetGameObjectPtr());
    DestroyObjectHighLevel(onMain->GetGameObjectPtr());
}

TEST_F(LifeCycleTest, OpenURLPostsOnlyTheGivenKeys) {
    std::vector<UserInfo> posted;
    const int token = DefaultNotificationCenter().AddObserver(
        kOndraOnOpenURL, [&](const std::string&, const UserInfo& info) { posted.push_back(info); });
    OndraAppController plain(folder.string());
    EXPECT_TRUE(plain.OpenURL(std::string("game://x"), std::nullopt, std::nullopt));
    EXPECT_TRUE(plain.OpenURL(std::string("game://y"), std::string("mail"), std::string("a")));
    DefaultNotificationCenter().RemoveObserver(token);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (UserInfo{{"url", "game://x"}}));
    EXPECT_EQ(posted[1],
              (UserInfo{{"url", "game://y"}, {"sourceApplication", "mail"}, {"annotation", "a"}}));
    EXPECT_EQ(plain.SupportedInterfaceOrientations(), 30);
}

// A plug-in's application-delegate listener hears the events it handles, each with what the
// controller received, and nothing once it is gone.
class RecordingAppDelegateListener final : public AppDelegateListener {
public:
    std::vector<std::pair<AppDelegateEvent, PlatformValue>> heard;
    std::vector<LifeCycleEvent> lifeCycle;
    bool Handles(LifeCycleEvent event) const override {
        return event == LifeCycleEvent::kDidEnterBackground;
    }
    void OnLifeCycleEvent(LifeCycleEvent event, const UserInfo&) override {
        lifeCycle.push_back(event);
    }
    bool HandlesAppDelegateEvent(AppDelegateEvent event) const override {
        return event != AppDelegateEvent::kDidReceiveLocalNotification;
    }
    void OnAppDelegateEvent(AppDelegateEvent event, const PlatformValue& info) override {
        heard.emplace_back(event, info);
    }
};

TEST_F(LifeCycleTest, AnAppDelegateListenerHearsTheEventsItHandles) {
    ClearReceivedNotifications();
    OndraAppController plain(folder.string());
    std::vector<std::pair<AppDelegateEvent, PlatformValue>> heard;
    {
        RecordingAppDelegateListener listener;
        OndraRegisterAppDelegateListener(&listener);
        plain.DidRegisterForRemoteNotificationsWithDeviceToken(std::string("\x01\x00\xff", 3));
        plain.DidFailToRegisterForRemoteNotificationsWithError("no network");
        ASSERT_TRUE(plain.DidReceiveRemoteNotification(R"({"aps":{"alert":"hi"},"gift":"gold"})"));
        plain.DidReceiveLocalNotification(UserInfo{{"alertBody", "wake up"}});
        plain.OpenURL(std::string("game://x"), std::nullopt, std::nullopt);
        plain.DidReceiveMemoryWarning();
        plain.DidEnterBackground();
        heard = listener.heard;
        EXPECT_EQ(listener.lifeCycle,
                  (std::vector<LifeCycleEvent>{LifeCycleEvent::kDidEnterBackground}));
    }
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].first, AppDelegateEvent::kDidRegisterForRemoteNotificationsWithDeviceToken);
    EXPECT_EQ(heard[0].second.kind, PlatformValue::kData);
    EXPECT_EQ(heard[0].second.text, std::string("\x01\x00\xff", 3));
    EXPECT_EQ(heard[1].first, AppDelegateEvent::kDidFailToRegisterForRemoteNotificationsWithError);
    EXPECT_EQ(heard[1].second.text, "no network");
    EXPECT_EQ(heard[2].first, AppDelegateEvent::kDidReceiveRemoteNotification);
    ASSERT_NE(heard[2].second.Find("gift"), nullptr);
    EXPECT_EQ(heard[2].second.Find("gift")->text, "gold");
    EXPECT_NE(heard[2].second.Find("aps"), nullptr);
    EXPECT_EQ(heard[3].first, AppDelegateEvent::kOnOpenURL);
    ASSERT_NE(heard[3].second.Find("url"), nullptr);
    EXPECT_EQ(heard[3].second.Find("url")->text, "game://x");
    EXPECT_EQ(heard[4].first, AppDelegateEvent::kDidReceiveMemoryWarning);
    // Gone, its observers with it: a post reaching the freed listener would fail the sanitizer.
    plain.DidReceiveMemoryWarning();
    plain.DidEnterBackground();
    ClearReceivedNotifications();
}

// A launch for a notification hands it to the engine's store before anything else runs; the
// centre hears nothing of it.
TEST_F(LifeCycleTest, LaunchOptionsReachTheStoreWithoutPosts) {
    WriteSample();
    ClearReceivedNotifications();
    std::vector<std::string> posted;
    const auto record = [&](const std::string& name, const UserInfo&) { posted.push_back(name); };
    const int local =
        DefaultNotificationCenter().AddObserver(kOndraDidReceiveLocalNotification, record);
    const int remote =
        DefaultNotificationCenter().AddObserver(kOndraDidReceiveRemoteNotification, record);
    LaunchOptions options;
    options.localNotification = UserInfo{{"alertBody", "wake up"}};
    PlatformValue payload;
    std::string error;
    ASSERT_TRUE(ParsePushPayloadJSON(R"({"aps":{"alert":"a gift","badge":4},"gift":"gold"})",
                                     payload, error));
    options.remoteNotification = payload;
    Launch(0, options);
    DefaultNotificationCenter().RemoveObserver(local);
    DefaultNotificationCenter().RemoveObserver(remote);
    ASSERT_TRUE(g_ExitCodes.empty());
    EXPECT_TRUE(posted.empty());
    ASSERT_EQ(ReceivedLocalNotifications().size(), 1u);
    EXPECT_EQ(ReceivedLocalNotifications()[0].at("alertBody"), "wake up");
    ASSERT_EQ(ReceivedRemoteNotifications().size(), 1u);
    EXPECT_EQ(ReceivedRemoteNotifications()[0].alertBody, "a gift");
    EXPECT_EQ(ReceivedRemoteNotifications()[0].badge, 4);
    ASSERT_NE(ReceivedRemoteNotifications()[0].userInfo.Find("gift"), nullptr);
    EXPECT_EQ(ReceivedRemoteNotifications()[0].userInfo.Find("gift")->text, "gold");
    ClearReceivedNotifications();
    // Start the engine so that the test's end shuts down what the launch made.
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    EXPECT_TRUE(controller->IsStarted());
}

// Records the view notifications in the order posted.
class ViewNotificationRecorder {
public:
    ViewNotificationRecorder() {
        for (const char* name :
             {"kOndraViewWillRotate", "kOndraViewDidRotate", kOndraMainViewWillAppear,
              kOndraMainViewDidAppear, kOndraMainViewWillDisappear, kOndraMainViewDidDisappear})
            m_Tokens.push_back(DefaultNotificationCenter().AddObserver(
                name,
                [this](const std::string& posted, const UserInfo&) { names.push_back(posted); }));
    }
    ~ViewNotificationRecorder() {
        for (int token : m_Tokens)
            DefaultNotificationCenter().RemoveObserver(token);
    }
    ViewNotificationRecorder(const ViewNotificationRecorder&) = delete;
    ViewNotificationRecorder& operator=(const ViewNotificationRecorder&) = delete;
    std::vector<std::string> names;

private:
    std::vector<int> m_Tokens;
};

// The launch storyboard the application folder's app-info file names reaches the splash screen:
// "LaunchScreen" on a phone of system 8 shows the nib instead of a launch image; without it the
// launch image shows and the name is null.
TEST_F(LifeCycleTest, TheLaunchStoryboardOfTheAppInfoFileChoosesTheNib) {
    WriteSample();
    std::ofstream(folder / "Info.txt", std::ios::app) << "UILaunchStoryboardName=LaunchScreen\n";
    const BundleInfo saved = GetBundleInfo();
    OndraResetLaunchScreenName();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    EXPECT_TRUE(GetSplashState().nibLoaded);
    const char* name = OndraGetLaunchScreenName();
    EXPECT_EQ(name == nullptr ? std::string("<null>") : std::string(name), "LaunchScreen");
    OndraResetLaunchScreenName();
    GetBundleInfo() = saved;
    // Started, so that the tear-down's termination cleans the engine up; the game's screen
    // replaces the splash screen.
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    EXPECT_FALSE(GetSplashState().splashShown);
}

TEST_F(LifeCycleTest, WithoutALaunchStoryboardTheLaunchImageShows) {
    WriteSample();
    const BundleInfo saved = GetBundleInfo();
    OndraResetLaunchScreenName();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    EXPECT_FALSE(GetSplashState().nibLoaded);
    EXPECT_EQ(GetSplashState().imageName, "LaunchImage-800-667h@2x");
    EXPECT_EQ(OndraGetLaunchScreenName(), nullptr);
    OndraResetLaunchScreenName();
    GetBundleInfo() = saved;
    // Started, so that the tear-down's termination cleans the engine up; the game's screen
    // replaces the splash screen.
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    EXPECT_FALSE(GetSplashState().splashShown);
}

// A phone app that allows only landscape shows its splash screen in landscape; the engine
// starts in that orientation (the view turned and its surface made landscape before the first
// level loads), then the game's view controller appears.
TEST_F(LifeCycleTest, TheEngineStartsInTheSplashScreensOrientation) {
    WriteSample();
    const BundleInfo saved = GetBundleInfo();
    GetBundleInfo().supportedOrientations = {"UIInterfaceOrientationLandscapeRight"};
    Launch();
    GetBundleInfo() = saved;
    ASSERT_TRUE(g_ExitCodes.empty());
    EXPECT_EQ(GetSplashState().interfaceOrientation, kLandscapeLeft);
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kPortrait);
    ViewNotificationRecorder recorder;
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeLeft);
    const DisplayManager& displays = controller->GetDisplayManager();
    EXPECT_GT(displays.SystemWidth(), displays.SystemHeight());
    EXPECT_GT(displays.MainSurface().systemWidth, displays.MainSurface().systemHeight);
    // Showing the game UI turns the engine to the root controller's orientation again, the
    // controller appears, and the first repaint applies autorotation: a new root controller.
    EXPECT_EQ(recorder.names,
              (std::vector<std::string>{"kOndraViewWillRotate", "kOndraViewDidRotate",
                                        "kOndraViewWillRotate", "kOndraViewDidRotate",
                                        kOndraMainViewWillAppear, kOndraMainViewDidAppear,
                                        kOndraMainViewWillDisappear, kOndraMainViewDidDisappear,
                                        kOndraMainViewWillAppear, kOndraMainViewDidAppear}));
}

// A game held in one orientation shows its UI in it: showing the game UI turns the engine to the
// orientation the root controller holds (not the splash screen's portrait), so the first repaint
// has nothing left to turn and no second root controller is installed.
TEST_F(LifeCycleTest, AGameHeldInOneOrientationShowsItsUIInIt) {
    data_folder_writer::DataFolderSpec spec = data_folder_writer::SampleDataFolderSpec();
    spec.defaultScreenOrientation = 2; // landscape right
    std::string error;
    ASSERT_TRUE(data_folder_writer::WriteDataFolder(folder.string(), spec, error)) << error;
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    ASSERT_EQ(controller->GetRootController(), RootController::kLandscapeRightOnly);
    ASSERT_EQ(GetSplashState().interfaceOrientation, kPortrait);
    ViewNotificationRecorder recorder;
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeRight);
    const DisplayManager& displays = controller->GetDisplayManager();
    EXPECT_GT(displays.MainSurface().systemWidth, displays.MainSurface().systemHeight);
    EXPECT_EQ(recorder.names,
              (std::vector<std::string>{"kOndraViewWillRotate", "kOndraViewDidRotate",
                                        "kOndraViewWillRotate", "kOndraViewDidRotate",
                                        kOndraMainViewWillAppear, kOndraMainViewDidAppear}));
    SetRequestedScreenOrientation(kAutoRotation);
}

// The main view's controller appears when the game UI is shown; each new root controller (an
// orientation request) makes the old one disappear and the new one appear, between the view's
// will-rotate and did-rotate. A plug-in's observer hears the events it handles until it is
// unregistered.
TEST_F(LifeCycleTest, TheMainViewsControllersPostAppearAndDisappearInOrder) {
    WriteSample();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    struct Observer : MainViewObserver {
        bool Handles(MainViewEvent event) const override {
            return event != MainViewEvent::kWillDisappear;
        }
        void OnMainViewEvent(MainViewEvent event) override { events.push_back(event); }
        std::vector<MainViewEvent> events;
    } observer;
    OndraRegisterMainViewObserver(&observer);
    ViewNotificationRecorder recorder;
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    ASSERT_GE(recorder.names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(recorder.names.end() - 2, recorder.names.end()),
              (std::vector<std::string>{kOndraMainViewWillAppear, kOndraMainViewDidAppear}));
    recorder.names.clear();
    observer.events.clear();

    SetRequestedScreenOrientation(kLandscapeLeft);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->GetRootController(), RootController::kLandscapeLeftOnly);
    EXPECT_EQ(recorder.names,
              (std::vector<std::string>{"kOndraViewWillRotate", kOndraMainViewWillDisappear,
                                        kOndraMainViewDidDisappear, kOndraMainViewWillAppear,
                                        kOndraMainViewDidAppear, "kOndraViewDidRotate"}));
    EXPECT_EQ(observer.events,
              (std::vector<MainViewEvent>{MainViewEvent::kDidDisappear, MainViewEvent::kWillAppear,
                                          MainViewEvent::kDidAppear}));

    OndraUnregisterMainViewObserver(&observer);
    observer.events.clear();
    SetRequestedScreenOrientation(kPortrait);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->GetRootController(), RootController::kPortraitOnly);
    EXPECT_EQ(recorder.names.size(), 12u);
    EXPECT_TRUE(observer.events.empty());
    SetRequestedScreenOrientation(kAutoRotation);
}

// A turn of the view recreates its surface, and the display link's frame shows it. Switching
// to autorotation while the view is in an orientation autorotation does not allow turns the
// view to the first allowed one; with the view's orientation allowed, it stays.
TEST_F(LifeCycleTest, RotationsRecreateTheSurfaceAndAutorotationLeavesADisallowedOrientation) {
    WriteSample();
    Launch();
    ASSERT_TRUE(g_ExitCodes.empty());
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(controller->IsStarted());
    const int savedEnabled = EnabledOrientations();

    SetRequestedScreenOrientation(kPortrait);
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    ASSERT_EQ(controller->GetOndraView().ContentOrientation(), kPortrait);

    SetRequestedScreenOrientation(kLandscapeLeft);
    const int recreations = controller->SurfaceRecreations();
    const int frames = controller->FramesRun();
    controller->GetDisplayLink()->Fire();
    GetMainRunLoop().RunPending();
    EXPECT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeLeft);
    EXPECT_EQ(controller->SurfaceRecreations(), recreations + 1);
    // The recreation's unshown frame and the display link's own, which shows the turned view.
    EXPECT_EQ(controller->FramesRun(), frames + 2);

    struct Case {
        int enabled;
        int expected;
    };
    // Enabled orientation bits, and where the view ends from landscape left.
    const Case cases[] = {{1 | 2, kPortrait}, {8, kLandscapeRight}, {4 | 8, kLandscapeLeft}};
    for (const Case& c : cases) {
        SetRequestedScreenOrientation(kLandscapeLeft);
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
        ASSERT_EQ(controller->GetOndraView().ContentOrientation(), kLandscapeLeft);
        SetEnabledOrientations(c.enabled);
        SetRequestedScreenOrientation(kAutoRotation);
        controller->GetDisplayLink()->Fire();
        GetMainRunLoop().RunPending();
        EXPECT_EQ(controller->GetRootController(), RootController::kAutorotating);
        EXPECT_EQ(controller->GetOndraView().ContentOrientation(), c.expected) << c.enabled;
    }
    SetEnabledOrientations(savedEnabled);
}

} // namespace

// The player's shut-down runs its steps once each, in order, and leaves the engine alone when
// the quit path has cleaned it up already.
TEST(PlayerShutdown, StepsRunInOrder) {
    for (const bool quitPathRan : {true, false}) {
        std::vector<std::string> steps;
        PlayerShutdownSteps shutdown;
        shutdown.waitForScreenCaptureWriter = [&] { steps.push_back("writer"); };
        shutdown.stopServiceThreads = [&] { steps.push_back("threads"); };
        shutdown.engineCleanedUp = [&] {
            steps.push_back("asked");
            return quitPathRan;
        };
        shutdown.cleanUpEngine = [&] { steps.push_back("engine"); };
        shutdown.shutDownRuntime = [&] { steps.push_back("runtime"); };
        ShutDownPlayer(shutdown);
        const std::vector<std::string> expected =
            quitPathRan
                ? std::vector<std::string>{"writer", "threads", "asked", "runtime"}
                : std::vector<std::string>{"writer", "threads", "asked", "engine", "runtime"};
        EXPECT_EQ(steps, expected);
    }
    // The real steps are the engine's.
    const PlayerShutdownSteps real = RealPlayerShutdownSteps();
    EXPECT_TRUE(real.waitForScreenCaptureWriter && real.stopServiceThreads &&
                real.engineCleanedUp && real.cleanUpEngine && real.shutDownRuntime);
}
