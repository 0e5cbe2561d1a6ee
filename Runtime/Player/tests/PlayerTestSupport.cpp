/*
 * Records what the player asks of its graphics device and modules as strings in one list, so a
 * test can check the order of calls across all of them. A RecordingModules object puts itself in
 * every module slot on construction and empties the slots on destruction, while its device
 * forwards frame operations to the same list. The test module adds asset classes and message
 * handlers at engine boot, and installs the live recorder's device again. Recorded messages live
 * in a separate file-wide list, which is cleared when the module starts and when it shuts down.
 */
#include "PlayerTestSupport.h"

#include "TestClasses.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Input/InputManager.h"
#include "Player/PlayerModule.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <cstdlib>
#include <filesystem>

namespace {
// The recorder whose device the test module installs at every engine boot, as the application
// layer installs the device it creates (an engine shutdown uninstalls it).
RecordingModules* g_ActiveRecorder = nullptr;
} // namespace

// The sRGB capability is read here, before a test can change it through SetSRGBReadWrite, so that
// the destructor can put it back. A recorder built before the engine world is the one
// InstallRecorderDevice finds at boot.
RecordingModules::RecordingModules() : m_DefaultSRGB(gGraphicsCaps.hasSRGBReadWrite) {
    g_ActiveRecorder = this;
    SetGfxDevice(&device);
    PlayerRenderModuleSlot().Install(this);
    PlayerShaderModuleSlot().Install(this);
    PlayerScreenModuleSlot().Install(this);
    PlayerGUIModuleSlot().Install(this);
    PlayerParticleModuleSlot().Install(this);
    PlayerAudioModuleSlot().Install(this);
    PlayerPlatformSlot().Install(this);
}

// The body runs before the members are destroyed, so the global device pointer and the slots let
// go of this object while `device` still exists.
RecordingModules::~RecordingModules() {
    if (g_ActiveRecorder == this)
        g_ActiveRecorder = nullptr;
    SetGfxDevice(nullptr);
    gGraphicsCaps.hasSRGBReadWrite = m_DefaultSRGB;
    PlayerRenderModuleSlot().Reset();
    PlayerShaderModuleSlot().Reset();
    PlayerScreenModuleSlot().Reset();
    PlayerGUIModuleSlot().Reset();
    PlayerParticleModuleSlot().Reset();
    PlayerAudioModuleSlot().Reset();
    PlayerPlatformSlot().Reset();
}

// Copies the matches in call order. Searching backwards from position 0 can only match at the
// start, so "gfx." finds "gfx.Present" but not a call with "gfx." further in. An empty prefix
// matches every call.
std::vector<std::string> RecordingModules::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

// Only the global pointer is cleared. The recorder stays the active one, so a later engine boot
// with the test module installs the device again.
void RecordingModules::RemoveDevice() {
    SetGfxDevice(nullptr);
}

void RecordingModules::SetSRGBReadWrite(bool supported) {
    gGraphicsCaps.hasSRGBReadWrite = supported;
}

// Reads the flag the test sets and records nothing, so repeated polling leaves the call list
// unchanged.
bool PlayerTestGfxDevice::IsValidState() {
    return m_Recorder.valid;
}
bool PlayerTestGfxDevice::HandleInvalidState() {
    return m_Recorder.HandleInvalidState();
}
void PlayerTestGfxDevice::BeginFrame() {
    m_Recorder.Record("gfx.BeginFrame");
}
void PlayerTestGfxDevice::EndFrame() {
    m_Recorder.Record("gfx.EndFrame");
}
void PlayerTestGfxDevice::PresentFrame() {
    m_Recorder.Record("gfx.Present");
}
void PlayerTestGfxDevice::FinishRendering() {
    m_Recorder.Record("gfx.FinishRendering");
}
void PlayerTestGfxDevice::InvalidateState() {
    m_Recorder.Record("gfx.InvalidateState");
}
void PlayerTestGfxDevice::ResetFrameStats() {
    m_Recorder.Record("gfx.ResetFrameStats");
}
void PlayerTestGfxDevice::BeforePluginEvent() {
    m_Recorder.Record("gfx.BeforePluginEvent");
}
void PlayerTestGfxDevice::AfterPluginEvent() {
    m_Recorder.Record("gfx.AfterPluginEvent");
}

// Reached through the device's method of the same name. With `recovers` set, it also restores
// `valid`, so the next IsValidState returns true; otherwise `valid` is left alone and the call is
// recorded as lost.
bool RecordingModules::HandleInvalidState() {
    Record(recovers ? "gfx.HandleInvalidState:recovered" : "gfx.HandleInvalidState:lost");
    if (recovers)
        valid = true;
    return recovers;
}

// The class ID check must come before the static_cast, which does no check of its own. For an
// object of another class the result is false and `mode` and `count` keep their old values.
bool RecordingModules::GetLightmapSettings(Object& settings, int& mode, int& count) {
    if (settings.GetClassID() != TestLightmapSettings::kClassID)
        return false;
    auto& lightmaps = static_cast<TestLightmapSettings&>(settings);
    mode = lightmaps.m_Mode;
    count = lightmaps.m_Count;
    return true;
}

void RecordingModules::GarbageCollectRenderTextures(int frames) {
    Record(FormatString("screen.GarbageCollectRenderTextures(%d)", frames));
}

void RecordingModules::SetMouseInsideScreen(bool inside) {
    Record(inside ? "screen.MouseInside" : "screen.MouseOutside");
}

// A pending change is used up by the call: the first call after the flag is set records it and
// returns true, the second returns false and records nothing.
bool RecordingModules::ApplyPendingResolution() {
    const bool applied = resolutionChangePending;
    resolutionChangePending = false;
    if (applied)
        Record("screen.ResolutionApplied");
    return applied;
}

void RecordingModules::GarbageCollectTextMeshes(int frames) {
    Record(FormatString("gui.GarbageCollectTextMeshes(%d)", frames));
}

// The address of `hardwareReport` serves as the request handle. ReleaseHardwareReportRequest
// compares against it, so the call list shows whether the same handle came back.
void* RecordingModules::SendHardwareStatistics() {
    Record("platform.SendHardwareStatistics");
    return &hardwareReport;
}

void RecordingModules::ReleaseHardwareReportRequest(void* request) {
    Record(request == &hardwareReport ? "platform.ReleaseHardwareReport"
                                      : "platform.ReleaseHardwareReport(none)");
}

void RecordingModules::SetDisplayLinkFrameRate(int rate) {
    Record(FormatString("platform.DisplayLinkRate(%d)", rate));
}

// A key stored under another kind counts as missing: after SetInt("k", 3), GetString("k", "x")
// returns "x".
std::string MemoryPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second))
        return defaultValue;
    return std::get<std::string>(it->second);
}

void MemoryPreferences::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
}

// No conversion between kinds: a key stored as a float gives false here. On false, `value` is left
// untouched.
bool MemoryPreferences::TryGetInt(const std::string& key, int32_t& value) {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<int32_t>(it->second))
        return false;
    value = std::get<int32_t>(it->second);
    return true;
}

bool MemoryPreferences::TryGetFloat(const std::string& key, float& value) {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<float>(it->second))
        return false;
    value = std::get<float>(it->second);
    return true;
}

// --- test classes ---

template <class TransferFunction> void TestLightmapSettings::Transfer(TransferFunction& transfer) {
    // The base class transfers its data first. The fields go under the given names, which differ
    // from the member names.
    LevelGameManager::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_LightmapsMode");
    transfer.Transfer(m_Count, "m_LightmapCount");
}
IMPLEMENT_OBJECT_SERIALIZE(TestLightmapSettings)

namespace {

std::vector<RecordedMessage> g_Messages;
bool g_CancelQuit = false;

// Runs once for each transform that receives the message, so one broadcast can add several equal
// entries. The entry is added before the quit request is cleared, so a cancelled quit still shows
// up in the list.
void RecordMessage(Object*, int messageID, MessageData& data) {
    g_Messages.push_back(RecordedMessage{GetMessageName(messageID), static_cast<int>(data.data)});
    if (g_CancelQuit && messageID == EngineMessages::kOnApplicationQuit.messageID)
        if (InputManager* input = GetInputManagerPtr())
            input->m_ShouldQuit = false;
}

// Bases first, so that the derivation bits see the whole chain.
void RegisterTestClasses() {
    // The base classes may already be registered by another module, so each is added only when no
    // record is found.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    RegisterClass(TestTexture::kClassID, ClassID_NamedObject, "Texture2D", sizeof(TestTexture),
                  &ProduceObject<TestTexture>, false);
    RegisterClass(TestMaterial::kClassID, ClassID_NamedObject, "Material", sizeof(TestMaterial),
                  &ProduceObject<TestMaterial>, false);
    RegisterClass(TestFont::kClassID, ClassID_NamedObject, "Font", sizeof(TestFont),
                  &ProduceObject<TestFont>, false);
    RegisterClass(TestShader::kClassID, ClassID_NamedObject, "Shader", sizeof(TestShader),
                  &ProduceObject<TestShader>, false);
    RegisterClass(TestLightmapSettings::kClassID, ClassID_LevelGameManager, "LightmapSettings",
                  sizeof(TestLightmapSettings), &ProduceObject<TestLightmapSettings>, false);
}

// After the renderer base (class 25), which the player's own modules register.
void RegisterTestRenderer() {
    RegisterClass(TestRenderer::kClassID, Renderer::kClassID, "TestRenderer", sizeof(TestRenderer),
                  &ProduceObject<TestRenderer>, false);
}

void RegisterRecorders() {
    RegisterMessageHandler(Transform::kClassID, EngineMessages::kOnApplicationPause,
                           &RecordMessage);
    RegisterMessageHandler(Transform::kClassID, EngineMessages::kOnApplicationFocus,
                           &RecordMessage);
    RegisterMessageHandler(Transform::kClassID, EngineMessages::kOnApplicationQuit, &RecordMessage);
    RegisterMessageHandler(Transform::kClassID, EngineMessages::kOnLevelWasLoaded, &RecordMessage);
}

void RegisterTestModuleClasses() {
    // The registry takes classes through callbacks; the recorders ride on the first one's
    // init so that they are in before the handler tables are built.
    RegisterClassCallbacks(TestTexture::kClassID, &RegisterTestClasses, &RegisterRecorders, nullptr,
                           nullptr);
    RegisterClassCallbacks(TestRenderer::kClassID, &RegisterTestRenderer, nullptr, nullptr,
                           nullptr);
}

// Also resets the cancel flag, so a test must set it after the engine has started and read its
// messages before the engine shuts down.
void ClearMessages() {
    g_Messages.clear();
    g_CancelQuit = false;
}

} // namespace

// With no live recorder, the current device is left as it is.
static void InstallRecorderDevice() {
    if (g_ActiveRecorder != nullptr)
        SetGfxDevice(&g_ActiveRecorder->device);
}

// The static local is built on the first call and shared afterwards, so the pointer taken in
// PlayerWorldOptions stays valid.
const EngineModule& PlayerTestModule() {
    static const EngineModule module{.name = "player test doubles",
                                     .registerClasses = &RegisterTestModuleClasses,
                                     .installServices = &InstallRecorderDevice,
                                     .init = &ClearMessages,
                                     .shutdown = &ClearMessages};
    return module;
}

EngineWorldOptions PlayerWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&PlayerModule(), &PlayerTestModule()};
    return options;
}

bool& CancelQuitOnMessage() {
    return g_CancelQuit;
}

std::vector<RecordedMessage>& RecordedMessages() {
    return g_Messages;
}

// Compares name and argument with the last entry kept only, so just neighbouring repeats collapse:
// pause 1, pause 1, pause 0, pause 1 gives pause 1, pause 0, pause 1.
std::vector<RecordedMessage> DistinctMessages() {
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& message : g_Messages)
        if (out.empty() || !(out.back() == message))
            out.push_back(message);
    return out;
}

// mkdtemp creates the folder and writes the final name over the X characters in `pattern` itself.
// If it fails, the path stays empty.
TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ondra-player-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_Path = pattern;
}

// An empty path means no folder was created, so nothing is removed. The error_code overload
// reports file system errors through its argument instead of throwing from the destructor.
TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}
