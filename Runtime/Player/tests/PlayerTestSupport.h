#pragma once
// Doubles for the player's tests: one recorder standing in for every module the player
// drives (graphics device, renderers, shaders, screen and textures, GUI, particles, audio,
// application layer), which writes each call into a call list; an in-memory preference
// store; a test module (named assets of the built-in classes, message recorders on
// transforms); and a written data folder.

#include "Core/Files/ApplicationState.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Player/PlayerSeams.h"
#include "Testing/EngineWorld.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

class RecordingModules;

// The graphics device of the player's tests: headless, writing the frame operations the
// player drives into the recorder's call list, lost or valid as the test says.
class PlayerTestGfxDevice : public NullGfxDevice {
public:
    explicit PlayerTestGfxDevice(RecordingModules& recorder) : m_Recorder(recorder) {}
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    void InvalidateState() override;
    void ResetFrameStats() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;

private:
    RecordingModules& m_Recorder;
};

class RecordingModules : public PlayerRenderModule,
                         public PlayerShaderModule,
                         public PlayerScreenModule,
                         public PlayerGUIModule,
                         public PlayerParticleModule,
                         public PlayerAudioModule,
                         public PlayerPlatform {
public:
    RecordingModules();
    ~RecordingModules() override;
    RecordingModules(const RecordingModules&) = delete;
    RecordingModules& operator=(const RecordingModules&) = delete;

    std::vector<std::string> calls;
    // Device state: valid, or lost (recovers on HandleInvalidState when `recovers`).
    bool valid = true;
    bool recovers = false;
    bool resolutionChangePending = false;
    bool textFieldActive = false;
    std::string gpuError;

    void Record(const std::string& call) { calls.push_back(call); }
    // The calls recorded so far that start with the prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // The graphics device, installed while the recorder lives unless `RemoveDevice` takes it
    // out (no device exists then).
    PlayerTestGfxDevice device{*this};
    void RemoveDevice();
    bool HandleInvalidState();
    // The device's sRGB read/write capability.
    void SetSRGBReadWrite(bool supported);

    // PlayerRenderModule
    void SendBecameInvisible() override { Record("render.SendBecameInvisible"); }
    void UpdateAllSkinnedMeshes() override { Record("render.Skinning"); }
    void ClearIntermediateRenderers() override { Record("render.ClearIntermediate"); }
    void RenderOffscreenCameras() override { Record("render.OffscreenCameras"); }
    void RenderCameras() override { Record("render.Cameras"); }
    bool GetLightmapSettings(Object& settings, int& mode, int& count) override;
    void AppendLightmaps(Object&, Object&) override { Record("render.AppendLightmaps"); }
    bool HasLODManager() override { return true; }
    void SetLODBias(float bias) override { lodBias = bias; }
    void SetMaximumLODLevel(int level) override { maximumLOD = level; }
    std::map<int, std::pair<int, int>> lightmaps; // instance ID -> (mode, count)
    float lodBias = -1.0f;
    int maximumLOD = -1;

    // PlayerShaderModule
    std::string GetGPUSupportError() override { return gpuError; }
    void CreateGlobalProperties() override { Record("shader.CreateGlobalProperties"); }
    void LoadDefaultShader() override { Record("shader.LoadDefaultShader"); }
    void ProcessPendingUnsupported() override { Record("shader.ProcessPendingUnsupported"); }
    void ReleaseGlobalData() override { Record("shader.ReleaseGlobalData"); }
    void UnloadAllMaterialsFromDevice() override { Record("shader.UnloadMaterials"); }

    // PlayerScreenModule
    void CreateRenderTexturePool() override { Record("screen.CreatePool"); }
    void DestroyRenderTexturePool() override { Record("screen.DestroyPool"); }
    void GarbageCollectRenderTextures(int frames) override;
    void DestroyAllPooledRenderTextures() override { Record("screen.DestroyPooledTextures"); }
    void UpdateProceduralMaterials() override { Record("screen.ProceduralMaterials"); }
    void CreateScreenManager() override { Record("screen.CreateScreenManager"); }
    void ReleaseScreenManager() override { Record("screen.ReleaseScreenManager"); }
    int GetScreenWidth() override { return 640; }
    int GetScreenHeight() override { return 480; }
    void SetMouseInsideScreen(bool inside) override;
    bool ApplyPendingResolution() override;
    void ResetCursorInsideWindow() override { Record("screen.ResetCursorInsideWindow"); }
    void ResetCursorState() override { Record("screen.ResetCursorState"); }
    void ReleaseCursorState() override { Record("screen.ReleaseCursorState"); }
    void SetAnisotropicFiltering(int mode) override { anisotropic = mode; }
    void SetMasterTextureLimit(int limit) override { textureLimit = limit; }
    void SetDefaultCursor(Object*, float, float) override { Record("screen.SetDefaultCursor"); }
    int anisotropic = -1;
    int textureLimit = -1;

    // PlayerGUIModule
    void CreateGUIManager() override { Record("gui.CreateGUIManager"); }
    void ReleaseGUIManager() override { Record("gui.ReleaseGUIManager"); }
    void ProcessQueuedEvents() override { Record("gui.ProcessQueuedEvents"); }
    bool WasLastEventUsed() override { return lastEventUsed; }
    void Repaint() override { Record("gui.Repaint"); }
    void ClearEventQueue() override { Record("gui.ClearEventQueue"); }
    void SetDefaultFont() override { Record("gui.SetDefaultFont"); }
    void GarbageCollectTextMeshes(int frames) override;
    void DeleteAllTextMeshGenerators() override { Record("gui.DeleteTextMeshes"); }
    bool lastEventUsed = false;

    // PlayerParticleModule
    void BeginUpdateAll() override { Record("particles.Begin"); }
    void EndUpdateAll() override { Record("particles.End"); }
    void SyncJobs() override { Record("particles.Sync"); }

    // PlayerAudioModule
    void SetPaused(bool paused) override { Record(paused ? "audio.Pause" : "audio.Resume"); }
    void FixedUpdate() override { Record("audio.FixedUpdate"); }
    void Update() override { Record("audio.Update"); }
    void UpdateVideoTextures() override { Record("audio.UpdateVideoTextures"); }
    void PauseVideoTextures() override { Record("audio.PauseVideoTextures"); }
    void StopVideoTextures() override { Record("audio.StopVideoTextures"); }

    // PlayerPlatform
    void PollWebStreams() override { Record("platform.PollWebStreams"); }
    void DispatchPendingPlatformEvents() override { Record("platform.Events"); }
    void DispatchSendMessageQueue() override { Record("platform.SendMessageQueue"); }
    void ProcessGameCenterCallbacks() override { Record("platform.GameCenter"); }
    void* SendHardwareStatistics() override;
    void ReleaseHardwareReportRequest(void* request) override;
    void CleanupInputState() override { Record("platform.CleanupInputState"); }
    void SetDisplayLinkFrameRate(int rate) override;
    void HideKeyboard() override { Record("platform.HideKeyboard"); }
    bool IsTextFieldInputActive() override { return textFieldActive; }
    int hardwareReport = 0;

private:
    bool m_DefaultSRGB;
};

// Typed preferences kept in memory; kinds are kept.
class MemoryPreferences : public PlayerPreferences {
public:
    using Value = std::variant<std::string, int32_t, float>;
    std::map<std::string, Value> values;
    int syncCount = 0;

    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool TryGetInt(const std::string& key, int32_t& value) override;
    bool TryGetFloat(const std::string& key, float& value) override;
    void SetInt(const std::string& key, int32_t value) override { values[key] = value; }
    void SetFloat(const std::string& key, float value) override { values[key] = value; }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void DeleteAll() override { values.clear(); }
    bool Sync() override {
        ++syncCount;
        return true;
    }
};

// Classes and message recorders for player tests: named assets under the class IDs of
// Texture2D (28), Material (21), Font (128), Shader (48) and the lightmap settings (157),
// and a recorder of the player's broadcast messages on every transform.
const EngineModule& PlayerTestModule();
struct RecordedMessage {
    std::string name;
    int argument = 0;
    bool operator==(const RecordedMessage&) const = default;
};
std::vector<RecordedMessage>& RecordedMessages();
// When set, "OnApplicationQuit" clears the input manager's quit request (a script that
// cancels the quit).
bool& CancelQuitOnMessage();
// The distinct messages in order of first arrival (one game object may receive many).
std::vector<RecordedMessage> DistinctMessages();

// A test world with the player's module and the test doubles' module.
EngineWorldOptions PlayerWorldOptions();

// A fresh temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};
