#include "Classes/HeadlessHost.h"

#include "Classes/ApplicationServices.h"
#include "Classes/ContentServerAddress.h"
#include "Classes/DeviceInput.h"
#include "Classes/HardwareReport.h"
#include "Classes/HeadlessClock.h"
#include "Classes/OndraPlayerControl.h"

#include "Animation/AnimationModule.h"
#include "Animation/ScriptBindings/AnimationBindings.h"
#include "Animator/AnimatorModule.h"
#include "Animator/ScriptBindings/AnimatorBindings.h"
#include "AssetBundles/CurlWWW.h"
#include "Audio/AudioModule.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Classes/HeadlessLayoutRecord.h"
#include "Classes/HeadlessTapTarget.h"
#include "Classes/Ondra/WWWConnection.h"
#include "CloudStream/CloudTask.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/CommandLineOptions.h"
#include "DownloadableFiles/DownloadableFiles.h"
#include "DownloadableFiles/TransportJoin.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "IMGUI/IMGUIModule.h"
#include "Input/InputManager.h"
#include "InputFeed/InputFeeder.h"
#include "Lights/LightsModule.h"
#include "Lights/ScriptBindings/LightBindings.h"
#include "Localization/Strings.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "NavMesh/NavMeshModule.h"
#include "Particles/ParticlesModule.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Physics2D/Physics2DModule.h"
#include "Platform/System/PlatformSystem.h"
#include "Player/EngineCallbacks.h"
#include "Player/LevelLoading.h"
#include "Player/Player.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerSeams.h"
#include "Player/PreloadManager.h"
#include "Preferences/PlatformStores.h"
#include "Procedural/ProceduralModule.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Startup/StartupServiceOffline.h"
#include "Services/Startup/StartupSteps.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/SpriteRendererModule.h"
#include "Storage/StorageBridge.h"
#include "Store/Store.h"
#include "Terrain/ScriptBindings/TerrainBindings.h"
#include "Terrain/TerrainModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Time/TimeSource.h"
#include "UI/ScriptBindings/UIBindings.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/UIModule.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UILayoutDump.h"
#include "Utilities/ScreenCapture.h"
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Client/VornonClient.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/WebStreamData.h"

#include "Host/DisplayLink.h"
#include "Host/MainRunLoop.h"
#include "ferrox/corlib/System/Random.h"
#include "plugins-ios/BuildInfo/BundleInfo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

HeadlessAppController* g_Host = nullptr;
uint64_t g_FrameStart = 0;

// Scene game objects (the engine's own hidden helpers carry DontSave).
int CountSceneGameObjects() {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_GameObject, &objects, false);
    int count = 0;
    for (Object* object : objects)
        if ((object->GetHideFlags() & kDontSave) == 0)
            ++count;
    return count;
}

void PrintLevel(double milliseconds) {
    std::printf("Level %d \"%s\": %d objects, %.1f ms\n", GetLoadedLevelIndex(),
                GetLoadedLevelName().c_str(), CountSceneGameObjects(), milliseconds);
    std::fflush(stdout);
}

// Levels loaded after the first, during a frame: timed from that frame's start.
void OnLevelLoaded() {
    PrintLevel(AbsoluteTimeToMilliseconds(GetAbsoluteTime() - g_FrameStart));
}

double Ms(uint64_t time) {
    return AbsoluteTimeToMilliseconds(time);
}

// The player's exit handler. A quit (0) has cleaned the engine up already: the host's loop
// sees the request and returns, so the player's shut-down runs before main returns. A start-up
// failure leaves the engine half started: the summary, then the process ends at once.
bool g_ExitRequested = false;
int g_ExitCode = 0;

void PrintSummary() {
    if (g_Host != nullptr) {
        const bool withoutGraphics = g_Host->IsWithoutGraphics();
        std::fputs(FormatFrameSummary(g_Host->Summary(), withoutGraphics).c_str(), stdout);
    }
    std::fflush(stdout);
}

// Runs a -command: "command: NAME" on standard output once it ran, else why not on standard
// error; a command that could not run ends the run (exit 4).
bool RunCommand(const std::string& name, const std::string& argument) {
    namespace Runner = Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner;
    const Runner::RunResult result = Runner::Run(name, argument);
    switch (result) {
    case Runner::RunResult::Ran:
        if (argument.empty())
            std::printf("command: %s\n", name.c_str());
        else
            std::printf("command: %s=%s\n", name.c_str(), argument.c_str());
        break;
    case Runner::RunResult::BadArgument:
        if (!Runner::TakesArgument(name))
            std::fprintf(stderr, "tarnwick: the command %s does not take the argument '%s'\n",
                         name.c_str(), argument.c_str());
        else if (argument.empty())
            std::fprintf(stderr, "tarnwick: the command %s needs an argument\n", name.c_str());
        else
            std::fprintf(stderr, "tarnwick: the command %s finds nothing under '%s'\n",
                         name.c_str(), argument.c_str());
        break;
    case Runner::RunResult::NoContainer:
        std::fprintf(stderr, "tarnwick: no navigation to run the command %s in\n", name.c_str());
        break;
    case Runner::RunResult::UnknownCommand:
        std::fprintf(stderr, "tarnwick: %s is no navigation command the player can run\n",
                     name.c_str());
        break;
    case Runner::RunResult::NotRegistered:
        std::fprintf(stderr, "tarnwick: the game registers no command %s\n", name.c_str());
        break;
    case Runner::RunResult::Failed:
        std::fprintf(stderr, "tarnwick: the command %s failed\n", name.c_str());
        break;
    }
    std::fflush(stdout);
    return result == Runner::RunResult::Ran;
}

// The exit code of a run whose -command could not run (or whose -type found no input).
constexpr int kCommandFailedExitCode = 4;

// Runs a -type: the focused text input takes the text a key at a time (a character, or the two
// halves of one beyond the basic plane, per key), as the device's keyboard hands its keys over,
// and the return key ends the entry: the input submits and loses the focus. "typed: TEXT" on
// standard output once done; without a focused input, why not on standard error.
bool TypeIntoFocusedInput(const std::string& text) {
    ferrox::Ref<UIInput> input = UIInput::selection;
    if (!input || !OndraEngine::IsAlive(input)) {
        std::fprintf(stderr, "tarnwick: no text input has the focus to type into\n");
        return false;
    }
    const ferrox::Ref<System::String> keys = ferrox::NewString(std::string_view(text));
    const std::u16string_view units = keys->View();
    for (size_t i = 0; i < units.size();) {
        const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size();
        const size_t length = pair ? 2 : 1;
        std::u16string value(input->get_value()->View());
        value.append(units.substr(i, length));
        input->set_value(ferrox::NewStringUtf16(value));
        i += length;
        if (!OndraEngine::IsAlive(input))
            break; // the key closed the screen
    }
    if (OndraEngine::IsAlive(input)) {
        input->Submit();
        input->set_isSelected(false);
    }
    std::printf("typed: %s\n", text.c_str());
    std::fflush(stdout);
    return true;
}

// The start-up as its steps were reported: the last step, the last issue raised during it and
// whether it finished (its last step, "client loaded", in either variant).
std::string g_LastStartupStep;
std::string g_LastStartupIssue;
bool g_StartupFinished = false;

void NoteStartupStep(std::string_view step) {
    constexpr std::string_view issue = "issue ";
    if (step.substr(0, issue.size()) == issue) {
        g_LastStartupIssue = std::string(step.substr(issue.size()));
        return;
    }
    g_LastStartupStep = std::string(step);
    if (step == "client loaded")
        g_StartupFinished = true;
}
bool StartupFinished() {
    return g_StartupFinished;
}
const std::string& LastStartupStep() {
    return g_LastStartupStep;
}
const std::string& LastStartupIssue() {
    return g_LastStartupIssue;
}

void HostExit(int code) {
    if (code == 0) {
        g_ExitRequested = true;
        g_ExitCode = 0;
        return;
    }
    PrintSummary();
    Tarnwick::Platform::UninstallPlatformStores();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

// Online and headless, each frame starts once the content downloads the frames before started
// have ended and the backend has answered what they sent (VornonClient::JoinAnswers): the frame
// that hears of either is fixed by the run's input, whatever their latency. A download or answer
// that does not come in a minute fails the run.
bool g_JoinBackend = false;
constexpr int kBackendAnswerSeconds = 60;

// The engine's and the platform's web requests (asset bundles, the networking bridge's
// downloads) are driven on the main thread once a frame: here, to their end.
bool FinishWebRequests(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        PollCurlRequests();
        WaitWebConnections(0);
        if (GetActiveCurlRequestCount() == 0 && ActiveWebConnectionCount() == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Headless, what the store (its products, its transactions) and the cloud kit's worker post to
// the main run loop is there before each frame: both answer on threads of their own.
void JoinStoreAnswers() {
    const auto limit = std::chrono::seconds(kBackendAnswerSeconds);
    Tarnwick::Platform::Store::Store* store = Tarnwick::Platform::Store::DefaultStore();
    if ((store != nullptr && !store->WaitIdleFor(limit)) ||
        !Tarnwick::Platform::Cloud::WaitForWorkerIdleFor(limit) ||
        !AwaitBundleCacheScan(std::chrono::steady_clock::now() + limit)) {
        std::fprintf(stderr,
                     "tarnwick: the store, the cloud kit or the bundle cache's scan did not "
                     "end in %d s\n",
                     kBackendAnswerSeconds);
        HostExit(1);
    }
}

void JoinBackendAnswers() {
    const auto limit = std::chrono::seconds(kBackendAnswerSeconds);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!FinishWebRequests(deadline) || !AwaitReceivedWebStreams(deadline) ||
        !Vorn::DownloadableFiles::AwaitTransportIdle(limit)) {
        std::fprintf(stderr, "tarnwick: the content downloads did not end in %d s\n",
                     kBackendAnswerSeconds);
        HostExit(1);
    }
    const ferrox::Ref<Vorn::Vornon::VornonClient> client =
        Vorn::Vornon::VornonClient::ExistingInstance();
    if (!client)
        return;
    std::string awaited;
    if (!client->JoinAnswers(std::chrono::seconds(kBackendAnswerSeconds), awaited)) {
        std::fprintf(stderr, "tarnwick: the backend did not answer in %d s: %s\n",
                     kBackendAnswerSeconds, awaited.c_str());
        HostExit(1);
    }
}

} // namespace

namespace {

// A count or frame number in 1..100000000 (0 too when allowed).
bool ParseCount(const char* text, bool allowZero, int& value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || number < (allowZero ? 0 : 1) ||
        number > 100000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

// The app-info key that turns the offline emulation off ("false" or "0").
constexpr const char* kOfflineEmulationKey = "TarnwickUseOfflineEmulation";

} // namespace

namespace {

// Takes "@FRAMES" (a delay from 1 to 100000 frames) off the end of `value`, if it is there.
bool TakeDelay(std::string& value, HostTap& tap) {
    const size_t at = value.rfind('@');
    if (at == std::string::npos)
        return true;
    const std::string frames = value.substr(at + 1);
    if (frames.empty() || frames.size() > 6 ||
        frames.find_first_not_of("0123456789") != std::string::npos)
        return false;
    tap.afterFrames = std::stoi(frames);
    if (tap.afterFrames < 1 || tap.afterFrames > 100000)
        return false;
    value.erase(at);
    return true;
}

// "STATE:NAME[=ARGUMENT][@FRAMES]" with a non-empty state, a command name of letters and digits
// and an argument (a record's key) of 1 to 64 letters, digits and underscores, given exactly to
// the commands that take one. Answers what is wrong, or nothing.
std::string ParseCommand(const char* text, HostTap& tap) {
    namespace Runner = Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner;
    const std::string form = "-command needs a screen state and a command's name: STATE:NAME";
    std::string value = text;
    if (!TakeDelay(value, tap))
        return form;
    const size_t equals = value.find('=');
    if (equals != std::string::npos) {
        tap.argument = value.substr(equals + 1);
        value.erase(equals);
        if (!Runner::IsRecordKey(tap.argument))
            return form + "[=KEY], KEY of 1 to 64 letters, digits and underscores";
    }
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        return form;
    tap.state = value.substr(0, colon);
    tap.command = value.substr(colon + 1);
    for (const char c : tap.command)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return form;
    const bool takes = Runner::TakesArgument(tap.command);
    if (takes && tap.argument.empty())
        return "-command: " + tap.command + " needs an argument: STATE:NAME=KEY";
    if (!takes && !tap.argument.empty())
        return "-command: " + tap.command + " takes no argument (STATE:NAME)";
    return {};
}

// "STATE:TEXT[@FRAMES]": the state up to the first colon (not empty), then the text, of 1 to 256
// bytes of UTF-8 without control characters; a last "@" followed by digits only is the delay
// (a text that itself ends so gives the delay after it). Answers what is wrong, or nothing.
std::string ParseTyping(const char* given, HostTap& tap) {
    const std::string form = "-type needs a screen state and a text: STATE:TEXT";
    std::string value = given;
    const size_t at = value.rfind('@');
    if (at != std::string::npos && at + 1 < value.size() &&
        value.find_first_not_of("0123456789", at + 1) == std::string::npos &&
        !TakeDelay(value, tap))
        return "-type: the frames after '@' must be a number from 1 to 100000";
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        return form;
    tap.state = value.substr(0, colon);
    tap.text = value.substr(colon + 1);
    tap.typing = true;
    if (tap.text.size() > 256)
        return "-type: the text is longer than 256 bytes";
    for (size_t i = 0; i < tap.text.size();) {
        const auto byte = static_cast<unsigned char>(tap.text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return "-type: the text holds a control character";
        // UTF-8: a lead byte and its continuation bytes, shortest form, below U+110000, no
        // surrogate halves.
        const int length = byte < 0x80         ? 1
                           : (byte >> 5) == 6  ? 2
                           : (byte >> 4) == 14 ? 3
                           : (byte >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > tap.text.size())
            return "-type: the text is not UTF-8";
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(tap.text[i + k]);
            if ((next & 0xC0) != 0x80)
                return "-type: the text is not UTF-8";
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) ||
            (code >= 0x80 && code < 0xA0))
            return code >= 0x80 && code < 0xA0 ? "-type: the text holds a control character"
                                               : "-type: the text is not UTF-8";
        i += length;
    }
    return {};
}

// "STATE:X,Y[@FRAMES]" with a non-empty state, pixel coordinates from 0 to 100000 and a
// delay from 1 to 100000 frames.
bool ParseTap(const char* text, HostTap& tap) {
    std::string value = text;
    if (!TakeDelay(value, tap))
        return false;
    // "STATE:=PATH[^]": a drawn widget's place.
    if (const size_t colon = value.find(":="); colon != std::string::npos && colon > 0) {
        tap.state = value.substr(0, colon);
        tap.target = value.substr(colon + 2);
        if (!tap.target.empty() && tap.target.back() == '^') {
            tap.targetTip = true;
            tap.target.pop_back();
        }
        return !tap.target.empty() && tap.target.size() <= 512;
    }
    const size_t colon = value.rfind(':');
    const size_t comma = value.rfind(',');
    if (colon == std::string::npos || colon == 0 || comma == std::string::npos || comma < colon)
        return false;
    auto coordinate = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out <= 100000;
    };
    tap.state = value.substr(0, colon);
    return coordinate(value.substr(colon + 1, comma - colon - 1), tap.x) &&
           coordinate(value.substr(comma + 1), tap.y);
}

// "FILE=TEXT[@FRAMES]": a file path (not empty) up to the first '=', then a text (not empty); a
// last "@" followed by digits only is the settle delay.
bool ParseAwait(const char* given, HostTap& wait) {
    std::string value = given;
    const size_t at = value.rfind('@');
    if (at != std::string::npos && at + 1 < value.size() &&
        value.find_first_not_of("0123456789", at + 1) == std::string::npos &&
        !TakeDelay(value, wait))
        return false;
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return false;
    wait.awaitFile = value.substr(0, equals);
    wait.text = value.substr(equals + 1);
    return wait.text.find('\n') == std::string::npos;
}

} // namespace

namespace {

// What the readers of the host's options write: the options, and whether help was asked for.
struct HostOptionReading {
    HostOptions& options;
    bool help = false;
};
// Reads a host option; `value` is the argument after it (null when there is none) for an
// option of the table that takes one. Answers the error, or empty.
using HostOptionReader = std::string (*)(const char* value, HostOptionReading& reading);

std::string ReadSize(const char* given, HostOptionReading& reading) {
    HostOptions& options = reading.options;
    const char* value = given != nullptr ? given : "";
    const char* x = std::strchr(value, 'x');
    const std::string width = x ? std::string(value, x) : std::string();
    if (!x || !ParseCount(width.c_str(), false, options.windowWidth) ||
        !ParseCount(x + 1, false, options.windowHeight) || options.windowWidth < 64 ||
        options.windowHeight < 64 || options.windowWidth > 16384 || options.windowHeight > 16384)
        return "-size needs the window's width and height in pixels, each from 64 to 16384: WxH";
    return {};
}

// A step of HeadlessGestures.h, as a tap of the run.
std::string ReadGesture(const char* value, HostOptionReading& reading,
                        std::string (*parse)(const char*, HostGestureStep&), const char* form) {
    HostGestureStep step;
    if (value == nullptr)
        return form;
    if (std::string wrong = parse(value, step); !wrong.empty())
        return wrong;
    HostTap tap;
    tap.state = std::move(step.state);
    tap.afterFrames = step.afterFrames;
    tap.gesture = std::move(step.gesture);
    reading.options.taps.push_back(std::move(tap));
    return {};
}

std::string ReadTap(const char* value, HostOptionReading& reading) {
    if (value != nullptr && std::strstr(value, ":#") != nullptr)
        return ReadGesture(value, reading, &ParseWidgetTap, "");
    HostTap tap;
    if (value == nullptr || !ParseTap(value, tap))
        return "-tap needs a screen state and a pixel: STATE:X,Y (or a widget: STATE:#PATH or "
               "STATE:=PATH)";
    reading.options.taps.push_back(std::move(tap));
    return {};
}

std::string ReadCommand(const char* value, HostOptionReading& reading) {
    HostTap command;
    if (value == nullptr)
        return "-command needs a screen state and a command's name: STATE:NAME";
    if (std::string wrong = ParseCommand(value, command); !wrong.empty())
        return wrong;
    reading.options.taps.push_back(std::move(command));
    return {};
}

std::string ReadTyping(const char* value, HostOptionReading& reading) {
    HostTap typing;
    if (value == nullptr)
        return "-type needs a screen state and a text: STATE:TEXT";
    if (std::string wrong = ParseTyping(value, typing); !wrong.empty())
        return wrong;
    reading.options.taps.push_back(std::move(typing));
    return {};
}

std::string ReadAwait(const char* value, HostOptionReading& reading) {
    HostTap wait;
    if (value == nullptr || !ParseAwait(value, wait))
        return "-await needs a file and a text: FILE=TEXT[@FRAMES]";
    reading.options.taps.push_back(std::move(wait));
    return {};
}

std::string ReadTimeout(const char* value, HostOptionReading& reading) {
    int& seconds = reading.options.timeoutSeconds;
    if (value == nullptr || !ParseCount(value, false, seconds) || seconds > 86400)
        return "-timeout needs a number of seconds from 1 to 86400";
    return {};
}

std::string ReadUntil(const char* given, HostOptionReading& reading) {
    HostOptions& options = reading.options;
    if (given == nullptr || given[0] == '\0' || given[0] == '-')
        return "-until needs a screen state's name";
    std::string value = given;
    options.untilFrames = 1;
    if (const size_t at = value.rfind('@'); at != std::string::npos) {
        if (!ParseCount(value.c_str() + at + 1, false, options.untilFrames))
            return "-until: the frames after '@' must be a number from 1 to 100000000, not \"" +
                   value.substr(at + 1) + "\"";
        value.erase(at);
    }
    if (value.empty())
        return "-until needs a screen state's name before '@'";
    options.untilState = value;
    options.untilGiven = true;
    return {};
}

std::string ReadFrames(const char* value, HostOptionReading& reading) {
    if (value == nullptr || !ParseCount(value, true, reading.options.frames))
        return "-frames needs a frame count from 0 to 100000000";
    return {};
}

std::string ReadDrawEvery(const char* value, HostOptionReading& reading) {
    int& every = reading.options.drawEvery;
    if (value == nullptr || !ParseCount(value, false, every) || every > 1000)
        return "-drawevery needs a frame count from 1 to 1000";
    return {};
}

std::string ReadRefreshRate(const char* value, HostOptionReading& reading) {
    int& rate = reading.options.refreshRate;
    if (value == nullptr || !ParseCount(value, false, rate) || rate > 1000)
        return "-refreshrate needs a refresh rate from 1 to 1000 (per second)";
    return {};
}

std::string ReadRestCheck(const char* value, HostOptionReading& reading) {
    int& frames = reading.options.restFrames;
    if (value == nullptr || !ParseCount(value, false, frames) || frames > 100000)
        return "-restcheck needs a frame count from 1 to 100000";
    return {};
}

std::string ReadLayoutCheck(const char* value, HostOptionReading& reading) {
    if (value == nullptr || value[0] == '\0' || value[0] == '-')
        return "-layoutcheck needs a file path";
    reading.options.layoutPath = value;
    return {};
}

std::string ReadScreenshot(const char* given, HostOptionReading& reading) {
    HostOptions& options = reading.options;
    if (given == nullptr || given[0] == '\0')
        return "-screenshot needs a file path (PATH or PATH@FRAME)";
    std::string value = given;
    options.screenshotFrame = 0;
    if (const size_t at = value.rfind('@'); at != std::string::npos) {
        if (!ParseCount(value.c_str() + at + 1, false, options.screenshotFrame))
            return "-screenshot: the frame after '@' must be a number from 1 to 100000000, "
                   "not \"" +
                   value.substr(at + 1) + "\"";
        value.erase(at);
    }
    if (value.empty())
        return "-screenshot needs a file path before '@'";
    options.screenshotPath = value;
    return {};
}

// The reader of each of the host's rows of the option table (CommandLineOptions.h).
const struct {
    const char* name;
    HostOptionReader read;
} kHostOptionReaders[] = {
    {"-frames", &ReadFrames},
    {"-screenshot", &ReadScreenshot},
    {"-until", &ReadUntil},
    {"-drawevery", &ReadDrawEvery},
    {"-restcheck", &ReadRestCheck},
    {"-refreshrate", &ReadRefreshRate},
    {"-paced",
     [](const char*, HostOptionReading& reading) {
         reading.options.paced = true;
         return std::string();
     }},
    {"-layoutcheck", &ReadLayoutCheck},
    {"-online",
     [](const char*, HostOptionReading& reading) {
         reading.options.online = true;
         return std::string();
     }},
    {"-window",
     [](const char*, HostOptionReading& reading) {
         reading.options.window = true;
         return std::string();
     }},
    {"-size", &ReadSize},
    {"-novsync",
     [](const char*, HostOptionReading& reading) {
         reading.options.windowVsync = false;
         return std::string();
     }},
    {"-settled",
     [](const char*, HostOptionReading& reading) {
         reading.options.settled = true;
         return std::string();
     }},
    {"-tap", &ReadTap},
    {"-drag",
     [](const char* value, HostOptionReading& reading) {
         return ReadGesture(value, reading, &ParseDrag,
                            "-drag needs a screen state, a widget and a distance: "
                            "STATE:#PATH:DX,DY");
     }},
    {"-wheel",
     [](const char* value, HostOptionReading& reading) {
         return ReadGesture(value, reading, &ParseWheel,
                            "-wheel needs a screen state, a widget and notches: "
                            "STATE:#PATH:NOTCHES");
     }},
    {"-key",
     [](const char* value, HostOptionReading& reading) {
         return ReadGesture(value, reading, &ParseKey,
                            "-key needs a screen state and a key: STATE:Escape");
     }},
    {"-command", &ReadCommand},
    {"-type", &ReadTyping},
    {"-await", &ReadAwait},
    {"-timeout", &ReadTimeout},
    {"--help",
     [](const char*, HostOptionReading& reading) {
         reading.help = true;
         return std::string();
     }},
};

HostOptionReader FindHostOptionReader(const char* name) {
    for (const auto& reader : kHostOptionReaders)
        if (std::strcmp(reader.name, name) == 0)
            return reader.read;
    return nullptr;
}

} // namespace

const char* HostUsage() {
    static const std::string usage = FormatCommandLineHelp("tarnwick");
    return usage.c_str();
}

std::vector<std::string> HostOptionReadersUnmatched() {
    std::vector<std::string> unmatched;
    for (const CommandLineOption& option : GetCommandLineOptions())
        if (option.layer == CommandLineLayer::kHost && FindHostOptionReader(option.name) == nullptr)
            unmatched.push_back(option.name);
    for (const auto& reader : kHostOptionReaders) {
        const CommandLineOption* option = FindCommandLineOption(reader.name);
        if (option == nullptr || option->layer != CommandLineLayer::kHost)
            unmatched.push_back(reader.name);
    }
    return unmatched;
}

HostOptionsResult ParseHostOptions(int argc, const char* const* argv, HostOptions& options,
                                   std::string& error) {
    auto fail = [&error](std::string text) {
        error = std::move(text);
        return HostOptionsResult::kError;
    };
    HostOptionReading reading{options};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const CommandLineOption* option = FindCommandLineOption(arg);
        if (option == nullptr)
            return fail(arg[0] == '-' ? "unknown option '" + std::string(arg) + "'"
                                      : "unexpected argument '" + std::string(arg) + "'");
        if (option->layer == CommandLineLayer::kEngine) {
            // Read by the engine from the stored command line: only its value is checked here.
            if (option->argument != nullptr) {
                if (!hasValue || argv[i + 1][0] == '-')
                    return fail(std::string(arg) + " needs a value");
                ++i;
            }
            continue;
        }
        const HostOptionReader read = FindHostOptionReader(option->name);
        if (read == nullptr)
            return fail("the option " + std::string(option->name) + " has no reader");
        const char* value = option->argument != nullptr && hasValue ? argv[i + 1] : nullptr;
        if (std::string wrong = read(value, reading); !wrong.empty())
            return fail(std::move(wrong));
        if (option->argument != nullptr)
            ++i;
    }
    if (reading.help)
        return HostOptionsResult::kHelp;
    if (!options.screenshotPath.empty() && options.screenshotFrame == 0 && options.frames == 0)
        return fail("-screenshot without @FRAME takes the last frame of -frames: give -frames N");
    if (options.restFrames > 0 && (options.screenshotPath.empty() || options.screenshotFrame != 0))
        return fail("-restcheck takes the picture of the last frame again: give -screenshot PATH "
                    "without @FRAME");
    if (options.frames > 0 && options.screenshotFrame > options.frames)
        return fail("-screenshot: frame " + std::to_string(options.screenshotFrame) +
                    " is after the last frame (" + std::to_string(options.frames) + ")");
    return HostOptionsResult::kRun;
}

std::string FormatFrameSummary(const HostFrameSummary& s, bool withoutGraphics) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Frames: %d (%s), presented %d, fixed steps %lld\n"
                  "Frame time: mean %.3f ms, longest %.3f ms\n"
                  "FrameTimings sums (ms): fixedBehaviourUpdate %.3f, fixedPhysics %.3f, "
                  "behaviourUpdate %.3f, delayedCalls %.3f, skinning %.3f, animation %.3f, "
                  "rendering %.3f\n",
                  s.frames, withoutGraphics ? "batch mode, no render step" : "rendered",
                  s.presented, static_cast<long long>(s.fixedSteps), s.meanMilliseconds,
                  s.longestMilliseconds, s.fixedBehaviourUpdate, s.fixedPhysics, s.behaviourUpdate,
                  s.delayedCalls, s.skinning, s.animation, s.rendering);
    return text;
}

HeadlessAppController::HeadlessAppController(std::string bundlePath, int frameLimit)
    : OndraAppController(std::move(bundlePath)), m_FrameLimit(frameLimit) {
    g_Host = this;
    SetHost(this);
}

HeadlessAppController::~HeadlessAppController() {
    SetHost(nullptr);
    if (g_Host == this)
        g_Host = nullptr;
    if (m_DrawEvery > 1)
        SetPlayerDrawPolicy(nullptr);
    if (m_VirtualClock) {
        System::Random::SetSeedSource(nullptr);
        SetPreloadJoinedEachFrame(false);
        UninstallVirtualClock();
    }
}

void HeadlessAppController::DrawEvery(int frames) {
    m_DrawEvery = frames < 1 ? 1 : frames;
    SetPlayerDrawPolicy(m_DrawEvery > 1 ? this : nullptr);
}

namespace {

// The seeds of the run time's generators made without one, in the order they are made: the same
// for every run (the clock seeded them before).
std::atomic<uint32_t> g_GeneratorsMade{0};
int32_t FixedSequenceSeed() {
    return int32_t((kHeadlessRandomSeed + g_GeneratorsMade.fetch_add(1) * 2654435761u) &
                   0x7FFFFFFFu);
}

} // namespace

void HeadlessAppController::UseVirtualClock(int refreshRate) {
    InstallVirtualClock(refreshRate);
    SetPreloadJoinedEachFrame(true);
    // What the game draws is then a function of the input too.
    GetScriptRandom().Seed(kHeadlessRandomSeed);
    g_GeneratorsMade.store(0);
    System::Random::SetSeedSource(&FixedSequenceSeed);
    m_VirtualClock = true;
}

void HeadlessAppController::DidRenderStep(bool drew, uint64_t) {
    // An undrawn frame presents nothing: its fixed steps are counted here.
    if (!drew && !m_RestFrameRunning)
        m_Summary.fixedSteps += GetPlayerLoopTimings().fixedSteps;
}

void HeadlessAppController::RequestScreenshot(std::string path, int frame) {
    m_ScreenshotPath = std::move(path);
    m_ScreenshotFrame = frame;
}

void HeadlessAppController::RequestRestPicture(std::string path, int frames) {
    m_RestPath = std::move(path);
    m_RestFramesLeft = frames;
}

void HeadlessAppController::RequestTaps(std::vector<HostTap> taps) {
    m_Taps = std::move(taps);
    for (const HostTap& step : m_Taps)
        if (!step.awaitFile.empty())
            m_LogWaits.Watch(step.awaitFile);
}

void HeadlessAppController::LimitWaitingTo(int seconds) {
    m_TimeoutSeconds = seconds;
    if (seconds > 0)
        m_WaitDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

std::string HeadlessAppController::DescribeWait() const {
    std::string waited;
    std::string saw;
    if (m_NextTap < m_Taps.size()) {
        const HostTap& step = m_Taps[m_NextTap];
        const std::string number =
            "step " + std::to_string(m_NextTap + 1) + " of " + std::to_string(m_Taps.size());
        if (!step.awaitFile.empty()) {
            waited =
                "a line holding \"" + step.text + "\" in " + step.awaitFile + " (" + number + ")";
            const std::string last = m_LogWaits.LastLine(step.awaitFile);
            saw =
                "its last line read: " + (last.empty() ? std::string("none") : "\"" + last + "\"");
        } else {
            waited = "the screen state " + step.state + " (" + number + ")";
        }
    } else {
        waited = "the final screen state " + m_FinalState;
    }
    std::string shown;
    for (const std::string& state : m_Shown)
        shown += (shown.empty() ? "" : ", ") + state;
    saw = "screens shown " + (shown.empty() ? std::string("none") : shown + " (the latest last)") +
          "; the last start-up step " +
          (m_LastStartupStep.empty() ? std::string("none") : "\"" + m_LastStartupStep + "\"") +
          (saw.empty() ? "" : "; " + saw);
    return "waited for " + waited + "; saw " + saw;
}

void HeadlessAppController::RecordLayouts(std::string path, std::string runName) {
    m_Layouts = std::make_unique<HeadlessLayoutRecord>(std::move(path), std::move(runName));
}

void HeadlessAppController::DidShowScreen(const std::string& state) {
    m_DrawNextFrame = true;
    m_Shown.push_back(state);
    if (m_Shown.size() > 8)
        m_Shown.erase(m_Shown.begin());
    if (m_Layouts)
        m_Layouts->DidShow(state);
    // The final state ends the run only once every step has run: a state that shows before
    // the last step (a build's ribbon at its start, when a step then waits for its end) does
    // not.
    if (state == m_FinalState && m_NextTap >= m_Taps.size() && !m_FinalShown) {
        m_FinalShown = true;
        m_FinalFramesLeft = m_FinalAfterFrames;
    }
    if (state == m_FinalState && OnlyWaitsLeft())
        m_FinalSeenDuringWaits = true;
    if (m_TapPhase == TapPhase::kWaiting && m_NextTap < m_Taps.size() &&
        m_Taps[m_NextTap].state == state) {
        m_TapPhase = TapPhase::kDelay;
        m_TapDelay = m_Taps[m_NextTap].afterFrames;
    }
}

void HeadlessAppController::FeedTap() {
    if (m_TapPhase == TapPhase::kDelay) {
        if (--m_TapDelay > 0)
            return;
        m_TapPhase = TapPhase::kPress;
    }
    const HostTap& tap = m_Taps[m_NextTap];
    if (!tap.awaitFile.empty()) { // its line came and its frames have passed
        FinishStep();
        return;
    }
    if (tap.typing) {
        const std::string text = tap.text;
        FinishStep();
        if (!TypeIntoFocusedInput(text))
            HostExit(kCommandFailedExitCode);
        return;
    }
    if (!tap.command.empty()) {
        // The next step waits from now on: the command may show its state before it returns.
        const std::string command = tap.command;
        const std::string argument = tap.argument;
        FinishStep();
        if (!RunCommand(command, argument))
            HostExit(kCommandFailedExitCode);
        return;
    }
    const HostGesture& gesture = tap.gesture;
    if (!gesture.key.empty()) {
        FinishStep();
        std::printf("key: %s: %s\n", gesture.key.c_str(), PressBackKey());
        std::fflush(stdout);
        return;
    }
    const float lastX = m_TouchX, lastY = m_TouchY;
    if (m_TapPhase == TapPhase::kPress) {
        m_TouchX = float(tap.x);
        m_TouchY = float(tap.y);
        if (!tap.target.empty()) {
            const TapPoint point =
                FindTapTarget(Vorn::UI::Widgets::DescribeDrawnWidgets(), tap.target, tap.targetTip);
            if (!point.found) {
                std::fprintf(stderr, "tarnwick: -tap %s:=%s: no drawn widget's path ends so\n",
                             tap.state.c_str(), tap.target.c_str());
                FinishStep();
                HostExit(kCommandFailedExitCode);
                return;
            }
            m_TouchX = float(point.x);
            m_TouchY = float(point.y);
            std::printf("tap: %s %d,%d\n", tap.target.c_str(), point.x, point.y);
        }
        if (!gesture.widget.empty()) {
            std::string why;
            if (!FindWidgetCentre(Vorn::UI::Widgets::DescribeDrawnWidgets(), gesture.widget,
                                  m_TouchX, m_TouchY, why)) {
                std::fprintf(stderr, "tarnwick: step %zu on %s: %s\n", m_NextTap + 1,
                             tap.state.c_str(), why.c_str());
                FinishStep();
                HostExit(kCommandFailedExitCode);
                return;
            }
            std::printf("touch: %s at %.0f,%.0f\n", gesture.widget.c_str(), m_TouchX, m_TouchY);
            std::fflush(stdout);
        }
        m_DragLeftX = gesture.dragX;
        m_DragLeftY = gesture.dragY;
    } else if (m_TapPhase == TapPhase::kMove) {
        const int limit = std::max(gesture.stepPixels, 1);
        const int dx = std::clamp(m_DragLeftX, -limit, limit);
        const int dy = std::clamp(m_DragLeftY, -limit, limit);
        m_DragLeftX -= dx;
        m_DragLeftY -= dy;
        m_TouchX += float(dx);
        m_TouchY += float(dy);
    }
    static const int s_TapTouch = 0; // the touch's identity
    PlatformTouch touch;
    touch.handle = &s_TapTouch;
    touch.view = MainTouchView();
    touch.location = ScreenPixelToTouchViewPoint(m_TouchX, m_TouchY);
    touch.previousLocation =
        m_TapPhase == TapPhase::kMove ? ScreenPixelToTouchViewPoint(lastX, lastY) : touch.location;
    touch.locationInMainView = touch.location;
    touch.previousLocationInMainView = touch.previousLocation;
    touch.phase = m_TapPhase == TapPhase::kPress  ? kTouchBegan
                  : m_TapPhase == TapPhase::kMove ? kTouchMoved
                                                  : kTouchEnded;
    touch.timestamp = GetTimeSinceStartup(); // the engine's clock, as the frame reads it
    Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, {touch});
    if (m_TapPhase == TapPhase::kPress || m_TapPhase == TapPhase::kMove) {
        m_TapPhase = m_DragLeftX != 0 || m_DragLeftY != 0 ? TapPhase::kMove : TapPhase::kRelease;
    } else {
        if (!gesture.widget.empty() && (gesture.dragX != 0 || gesture.dragY != 0)) {
            std::printf("dragged: %s by %d,%d\n", gesture.widget.c_str(), gesture.dragX,
                        gesture.dragY);
            std::fflush(stdout);
        }
        FinishStep();
    }
}

bool HeadlessAppController::OnlyWaitsLeft() const {
    for (size_t i = m_NextTap; i < m_Taps.size(); ++i)
        if (m_Taps[i].awaitFile.empty())
            return false;
    return true;
}

void HeadlessAppController::FinishStep() {
    // A wait stands on the state showing as it ends.
    const bool waited = !m_Taps[m_NextTap].awaitFile.empty();
    const std::string state =
        waited ? (m_Shown.empty() ? std::string() : m_Shown.back()) : m_Taps[m_NextTap].state;
    ++m_NextTap;
    if (waited && m_NextTap == m_Taps.size() && (state == m_FinalState || m_FinalSeenDuringWaits) &&
        !m_FinalShown) {
        m_FinalShown = true;
        m_FinalFramesLeft = m_FinalAfterFrames;
    }
    m_TapPhase = TapPhase::kWaiting;
    // A step naming the state of the step before it follows that step: the state has shown
    // already (a dialog that opened over it and was tapped away shows it again without a
    // report).
    if (m_NextTap < m_Taps.size() && m_Taps[m_NextTap].state == state) {
        m_TapPhase = TapPhase::kDelay;
        m_TapDelay = m_Taps[m_NextTap].afterFrames;
    }
}

void HeadlessAppController::WillRunFrame(int index) {
    g_FrameStart = GetAbsoluteTime();
    if (m_VirtualClock)
        JoinStoreAnswers();
    if (g_JoinBackend)
        JoinBackendAnswers();
    // The display link's tick: one frame interval of refreshes, however long the last frame took.
    if (m_VirtualClock) {
        Tarnwick::Platform::DisplayLink* link = GetDisplayLink();
        AdvanceVirtualClock(link != nullptr ? link->FrameInterval() : 1);
    }
    if (m_Layouts && !m_LastFrameQueued && !m_Resting)
        m_Layouts->WillRunFrame(index, false);
    m_DrawThisFrame = index % m_DrawEvery == 0 || m_DrawNextFrame || m_LastFrameQueued;
    m_DrawNextFrame = false;
    if (m_TimeoutSeconds > 0 && m_GameStarted && IsWaiting() && !m_LastFrameQueued &&
        std::chrono::steady_clock::now() > m_WaitDeadline) {
        std::fprintf(stderr, "tarnwick: no end after %d s: %s\n", m_TimeoutSeconds,
                     DescribeWait().c_str());
        HostExit(kHomeNotReachedExitCode);
    }
    if (m_TapPhase == TapPhase::kWaiting && m_NextTap < m_Taps.size() &&
        !m_Taps[m_NextTap].awaitFile.empty() &&
        m_LogWaits.Take(m_Taps[m_NextTap].awaitFile, m_Taps[m_NextTap].text)) {
        std::printf("awaited: %s\n", m_Taps[m_NextTap].text.c_str());
        std::fflush(stdout);
        m_TapPhase = TapPhase::kDelay;
        m_TapDelay = m_Taps[m_NextTap].afterFrames;
    }
    if (m_TapPhase != TapPhase::kWaiting)
        FeedTap();
    if (m_LastFrameQueued) { // the quit is asked for again until it takes effect
        if (InputManager* input = GetInputManagerPtr())
            input->m_ShouldQuit = true;
        return;
    }
    // Past the run's last frame, only the clock moves until the second picture.
    if (m_Resting) {
        m_RestFrameRunning = true;
        if (--m_RestFramesLeft <= 0) {
            QueueScreenshot(m_RestPath.c_str(), 1);
            m_DrawThisFrame = true;
            m_LastFrameQueued = true;
            if (InputManager* input = GetInputManagerPtr())
                input->m_ShouldQuit = true;
        }
        return;
    }
    // The final state shown during the previous frame: this frame draws it finished and is the
    // last.
    const bool afterFinal = m_FinalShown && --m_FinalFramesLeft <= 0;
    const bool lastFrame = afterFinal || (m_FrameLimit > 0 && index + 1 >= m_FrameLimit);
    const int screenshotFrame = m_ScreenshotFrame > 0 ? m_ScreenshotFrame : m_FrameLimit;
    if (!m_ScreenshotPath.empty() &&
        (index + 1 == screenshotFrame || (afterFinal && m_ScreenshotFrame == 0)))
        QueueScreenshot(m_ScreenshotPath.c_str(), 1);
    if (lastFrame) {
        if (m_Layouts)
            m_Layouts->WillRunFrame(index, true);
        m_DrawThisFrame = true;
        if (m_RestFramesLeft > 0) {
            m_Resting = true;
            return;
        }
        m_LastFrameQueued = true;
        if (InputManager* input = GetInputManagerPtr())
            input->m_ShouldQuit = true;
    }
}

void HeadlessAppController::DidRunFrame(double milliseconds) {
    // The frames after the last one, before the second picture, are not the run's: its report
    // (the frames it took, their times) stays what it is without them.
    if (m_RestFrameRunning)
        return;
    ++m_Summary.frames;
    m_TotalMilliseconds += milliseconds;
    if (milliseconds > m_Summary.longestMilliseconds)
        m_Summary.longestMilliseconds = milliseconds;
}

void HeadlessAppController::DidLoadFirstLevel(double milliseconds) {
    // Graphics are up by now, so the list is final.
    const std::string absent = DescribeAbsentPlayerModules();
    std::printf("Modules not present: %s\n", absent.empty() ? "none" : absent.c_str());
    PrintLevel(milliseconds);
    GetGlobalEngineCallbacks().didLoadLevel.Register(&OnLevelLoaded);
}

void HeadlessAppController::DidCompleteFrame(const OndraFrameStats& stats) {
    if (m_RestFrameRunning)
        return;
    m_Summary.fixedSteps += stats.fixedSteps;
    m_Summary.fixedBehaviourUpdate += Ms(stats.fixedBehaviourUpdate);
    m_Summary.fixedPhysics += Ms(stats.fixedPhysics);
    m_Summary.behaviourUpdate += Ms(stats.behaviourUpdate);
    m_Summary.delayedCalls += Ms(stats.delayedCalls);
    m_Summary.skinning += Ms(stats.skinning);
    m_Summary.animation += Ms(stats.animation);
    m_Summary.rendering += Ms(stats.rendering);
}

const HostFrameSummary& HeadlessAppController::Summary() {
    // A frame that ended the process (the quit frame) has not reported its time yet.
    if (m_Summary.frames < FramesRun())
        DidRunFrame(Ms(GetAbsoluteTime() - g_FrameStart));
    m_Summary.presented = FramesPresented();
    m_Summary.meanMilliseconds = m_Summary.frames > 0 ? m_TotalMilliseconds / m_Summary.frames : 0;
    return m_Summary;
}

void SetHeadlessPlayerModules() {
    // The engine modules of the player, each after what it needs (the boot adds what they
    // need in turn: textures, web streams, asset bundles, the OpenGL ES 2.0 device, the
    // scripting bridge). The script-field serializer reads the fields of script-backed assets
    // (the built-in skin) and behaviours. With the OpenGL ES 3.0 device first, the rendering
    // API selection takes ES 3.0 and falls back to ES 2.0.
    SetPlayerEngineModules({&GfxDeviceGLES30Module(),
                            &ShadersModule(),
                            &ProceduralModule(),
                            &CameraModule(),
                            &TextureBindingsModule(),
                            &ShaderBindingsModule(),
                            &MeshesModule(),
                            &MeshBindingsModule(),
                            &CameraBindingsModule(),
                            &RenderTexturesModule(),
                            &RenderTextureBindingsModule(),
                            &SpriteRendererModule(),
                            &SpriteBindingsModule(),
                            &UIModule(),
                            &UIBindingsModule(),
                            &ParticlesModule(),
                            &ParticleBindingsModule(),
                            &LightsModule(),
                            &LightBindingsModule(),
                            &AnimationModule(),
                            &AnimationBindingsModule(),
                            &AnimatorModule(),
                            &AnimatorBindingsModule(),
                            &PhysicsModule(),
                            &Physics2DModule(),
                            &PhysicsBindingsModule(),
                            &AudioModule(),
                            &AudioBindingsModule(),
                            &IMGUIModule(),
                            &NavMeshModule(),
                            &TerrainModule(),
                            &TerrainBindingsModule(),
                            &TextBindingsModule(),
                            &ScriptFieldsModule(),
                            &ScriptBindingsModule(),
                            &ApplicationModule()});
}

namespace {
HostWindowFactory g_WindowFactory = nullptr;
} // namespace

void SetHostWindowFactory(HostWindowFactory factory) {
    g_WindowFactory = factory;
}

HostWindowFactory GetHostWindowFactory() {
    return g_WindowFactory;
}

int RunHeadlessHost(const HostOptions& options, HostWindow* window) {
    std::printf("Engine version: %s\n", kPlayerEngineVersion);
    std::fflush(stdout);
    SetHeadlessPlayerModules();
    std::string folderError;
    if (!MigrateApplicationFolders(&folderError))
        std::fprintf(stderr, "Moving the earlier folders failed: %s\n", folderError.c_str());
    Tarnwick::Platform::InstallPlatformStores();
    Tarnwick::Plugins::InstallNativeStorage();
    // The text lookup stays below the device bridges: it asks the preferred language here.
    Vorn::Localization::Strings::SetLocaleQuery([](int size, char* buffer) {
        return Vorn::Platform::SystemPlatformSlot().Get().Vorn_Localization_GetLocale(size, buffer);
    });
    // The sound manager plays through the engine's script audio classes and reads its clips
    // from the built-in resources.
    Vorn::SoundManager::InstallScriptAudioEngine();
    std::string storeError;
    if (!Tarnwick::Platform::Store::InstallStore({}, &storeError))
        std::fprintf(stderr, "The store is not available: %s\n", storeError.c_str());
    SetProcessExitHandler(&HostExit);
    ApplicationInputSlot().Install(&GetHostApplicationInput());
    // The statistics service is configured by the environment; without it no report is sent.
    HardwareReportSettings report;
    if (const char* host = std::getenv("TARNWICK_HWSTATS_HOST"))
        report.host = host;
    if (const char* salt = std::getenv("TARNWICK_HWSTATS_SALT"))
        report.salt = salt;
    SetHardwareReportSettings(report);

    // The data folder becomes the current directory during start-up: keep the bundle absolute.
    std::error_code error;
    std::filesystem::path bundle = std::filesystem::absolute(GetDataFolderPath(), error);
    HeadlessAppController controller(
        error ? GetDataFolderPath() : bundle.lexically_normal().string(), options.frames);
    controller.RequestTaps(options.taps);
    // A window's game runs until the window closes, unless -until says otherwise.
    if (window == nullptr || options.untilGiven)
        controller.RequestFinalState(options.untilState, options.untilFrames);
    else
        controller.RequestFinalState({});
    controller.LimitWaitingTo(options.timeoutSeconds);
    if (window != nullptr)
        window->Attach(controller);
    controller.DrawEvery(options.drawEvery);
    // A window shows the game in real time.
    if (window == nullptr)
        controller.UseVirtualClock(options.refreshRate);
    // Headless and online, the backend's answers are joined at each frame's start, and the
    // backend client's time-outs and heartbeat follow the virtual clock.
    g_JoinBackend = window == nullptr && options.online;
    Vorn::Vornon::VornonClient::SetFrameJoins(g_JoinBackend);
    Vorn::DownloadableFiles::HoldTransportRequests(g_JoinBackend);
    if (g_JoinBackend)
        Vorn::Vornon::SetMonotonicSource(&VirtualClockTicks);
    if (!options.layoutPath.empty())
        controller.RecordLayouts(
            std::filesystem::absolute(options.layoutPath, error).lexically_normal().string(),
            options.screenshotPath.empty()
                ? std::string("-")
                : std::filesystem::path(options.screenshotPath).stem().string());
    // A window takes its own picture, of what it shows.
    if (!options.screenshotPath.empty() && window == nullptr) {
        std::filesystem::path shot = std::filesystem::absolute(options.screenshotPath, error);
        controller.RequestScreenshot(error ? options.screenshotPath
                                           : shot.lexically_normal().string(),
                                     options.screenshotFrame);
        if (options.restFrames > 0) {
            std::filesystem::path rest =
                error ? std::filesystem::path(options.screenshotPath) : shot.lexically_normal();
            rest.replace_extension(".rest.png");
            controller.RequestRestPicture(rest.string(), options.restFrames);
        }
    }
    // Offline emulation unless the option or the application folder's app-info file turns it
    // off; read before the game's container is first used.
    const std::optional<std::string> offline = Tarnwick::Plugins::ReadAppInfoValue(
        error ? GetDataFolderPath() : bundle.string(), kOfflineEmulationKey);
    const bool offlineEmulation =
        !options.online && !(offline && (*offline == "false" || *offline == "0"));
    Vorn::Tarnwick::Registry::SetUseOfflineEmulation(offlineEmulation);
    // Headless and offline, the game's date is virtual too (the rules' builds, crafts and the
    // new player's seed follow the run's frames), carried on from the documents folder's last
    // run. Online, the backend's clock dates the game.
    const std::string dateFolder =
        window == nullptr && offlineEmulation ? GetPersistentDataPath() : std::string();
    if (!dateFolder.empty()) {
        std::string why;
        InstallVirtualDate(StartingVirtualDate(dateFolder, why));
        if (!why.empty())
            std::fprintf(stderr, "tarnwick: %s: the run starts on the fixed date\n", why.c_str());
    }
    Vorn::Tarnwick::Services::SetOfflineSettledStart(options.settled);
    // A build that names its own content server (a backend on this machine for the tests);
    // plain http is allowed for the loopback only.
    if (const std::optional<std::string> server = Tarnwick::Plugins::ReadAppInfoValue(
            error ? GetDataFolderPath() : bundle.string(), Tarnwick::kContentServerKey)) {
        std::string why;
        if (const auto address = Tarnwick::ParseContentServerAddress(*server, why)) {
            Vorn::Tarnwick::Junk::SetContentServer(address->address);
            Vorn::DownloadableFiles::TransportSettings transport =
                Vorn::DownloadableFiles::GetTransportSettings();
            transport.allowPlainHttp = address->plainHttp;
            Vorn::DownloadableFiles::SetTransportSettings(transport);
            std::printf("Content server: %s\n", address->address.c_str());
        } else {
            std::fprintf(stderr, "tarnwick: the app-info file's %s is ignored: %s\n",
                         Tarnwick::kContentServerKey, why.c_str());
        }
    }
    // Each start-up step as a "startup: <step>" line on standard output; the first one makes
    // this run the game.
    Vorn::Tarnwick::Services::Startup::SetStepSink([](std::string_view step) {
        NoteStartupStep(step);
        std::printf("startup: %.*s\n", static_cast<int>(step.size()), step.data());
        std::fflush(stdout);
        if (g_Host != nullptr) {
            g_Host->DidStartGame();
            g_Host->DidReachStartupStep(std::string(step));
        }
    });
    // Each screen state entered as a "screen: <state>" line; the final state's finished entry
    // ends the run.
    namespace Screens = Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport;
    Screens::PrintEnteredToStandardOutput([](Screens::ScreenEvent event, std::string_view state) {
        if (event != Screens::ScreenEvent::Shown || g_Host == nullptr)
            return;
        g_Host->DidShowScreen(std::string(state));
    });
    // The navigation's commands are kept for the run only when a -command (or the back key,
    // which runs the back command) asks for one.
    Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner::SetEnabled(
        window != nullptr || // Escape runs the back command
        std::any_of(options.taps.begin(), options.taps.end(), [](const HostTap& tap) {
            return !tap.command.empty() || !tap.gesture.key.empty();
        }));
    SetAppController(&controller);
    controller.DidFinishLaunching();
    if (controller.IsWithoutGraphics())
        std::printf("No graphics device: frames run in batch mode without a render step\n");
    std::fflush(stdout);
    controller.DidBecomeActive();

    Tarnwick::Platform::MainRunLoop& loop = Tarnwick::Platform::GetMainRunLoop();
    while (!g_ExitRequested) {
        if (window != nullptr) {
            window->Pump(controller);
            // Closed before the engine could take the quit request: nothing to shut down
            // through the player.
            if (window->Closed() && GetInputManagerPtr() == nullptr)
                break;
        }
        loop.RunPending();
        if (g_ExitRequested)
            break;
        Tarnwick::Platform::DisplayLink* link = controller.GetDisplayLink();
        if (link == nullptr) {
            if (loop.HasPending())
                continue; // the start is still queued
            std::fprintf(stderr, "tarnwick: the application did not start\n");
            HostExit(1);
        }
        // Headless, the next refresh is due as soon as the frame has run: its time is virtual.
        if (controller.UsesVirtualClock() && !options.paced && !link->IsPaused()) {
            link->Fire();
            continue;
        }
        if (!link->WaitForTick()) {
            std::fprintf(stderr, "tarnwick: the display link's timer failed\n");
            controller.WillTerminate();
            HostExit(1);
        }
    }
    PrintSummary();
    Vorn::Tarnwick::Services::Startup::SetStepSink({});
    Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport::SetSink({});
    Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner::SetEnabled(false);
    // A game run whose start-up stopped (a download that failed, a refused login) failed,
    // whatever its final state: say where it stopped and why.
    if (g_ExitCode == 0 && window == nullptr && controller.IsGameRun() && !StartupFinished()) {
        std::fprintf(stderr, "tarnwick: the start-up stopped at \"%s\" after %d frames%s%s\n",
                     LastStartupStep().c_str(), controller.Summary().frames,
                     LastStartupIssue().empty() ? "" : ": ", LastStartupIssue().c_str());
        g_ExitCode = kStartupStoppedExitCode;
    }
    // The picture of a game run's last frame is to show home.
    const bool lastFramePicture = !options.screenshotPath.empty() && options.screenshotFrame == 0;
    if (g_ExitCode == 0 && lastFramePicture && controller.IsGameRun() &&
        !controller.HasShownFinalState()) {
        std::fprintf(stderr, "tarnwick: the screen state %s was not reached in %d frames\n",
                     controller.FinalState().c_str(), controller.Summary().frames);
        g_ExitCode = kHomeNotReachedExitCode;
    }
    // The frames ran out while the run still waited: what for, and what it saw. A wait for a
    // line that never came fails the run. A window the player closed ended the run as asked:
    // nothing ran out (unless a line was still awaited).
    const bool closedByPlayer = window != nullptr && window->Closed();
    if (g_ExitCode == 0 && controller.IsGameRun() && controller.IsWaiting() &&
        (!closedByPlayer || controller.IsAwaitingLine())) {
        std::fprintf(stderr, "tarnwick: the frames ran out: %s\n",
                     controller.DescribeWait().c_str());
        if (controller.IsAwaitingLine())
            g_ExitCode = kHomeNotReachedExitCode;
    } else if (g_ExitCode == kHomeNotReachedExitCode) {
        std::fprintf(stderr, "tarnwick: %s\n", controller.DescribeWait().c_str());
    }
    if (!dateFolder.empty()) {
        std::string why;
        if (!LeaveVirtualDate(dateFolder, VirtualDateTicks(), why)) {
            std::fprintf(stderr, "tarnwick: %s\n", why.c_str());
            if (g_ExitCode == 0)
                g_ExitCode = 1;
        }
        UninstallVirtualDate();
    }
    Tarnwick::Plugins::UninstallNativeStorage();
    Tarnwick::Platform::UninstallPlatformStores();
    SetProcessExitHandler(nullptr);
    SetAppController(nullptr);
    return g_ExitCode;
}
