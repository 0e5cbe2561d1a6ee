#pragma once
// What the player asks of engine modules that are not built yet, one interface per module,
// each behind a service slot (docs/SEAMS.md). The null implementations do what the engine
// does without the module: nothing to draw, nothing to play.
// The graphics device itself is the graphics device library's (GfxDevice/GfxDeviceAccess.h).
// Modules install their implementation when they start; tests install recording doubles.

#include "seams/ServiceSlot.h"

#include <string>

class Object;

// Renderers, cameras and skinning (the renderer update list itself is the scene renderer's).
class PlayerRenderModule {
public:
    virtual ~PlayerRenderModule() = default;
    virtual void SendBecameInvisible() = 0;
    virtual void UpdateAllSkinnedMeshes() = 0;
    virtual void ClearIntermediateRenderers() = 0;
    virtual void RenderOffscreenCameras() = 0;
    virtual void RenderCameras() = 0;
    // Lightmap settings objects (class 157): false when the object is not one.
    virtual bool GetLightmapSettings(Object& settings, int& mode, int& lightmapCount) = 0;
    virtual void AppendLightmaps(Object& current, Object& loaded) = 0;
    // The level-of-detail manager (false: none exists).
    virtual bool HasLODManager() = 0;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
};
class NullPlayerRenderModule : public PlayerRenderModule {
public:
    void SendBecameInvisible() override {}
    void UpdateAllSkinnedMeshes() override {}
    void ClearIntermediateRenderers() override {}
    void RenderOffscreenCameras() override {}
    void RenderCameras() override {}
    bool GetLightmapSettings(Object&, int&, int&) override { return false; }
    void AppendLightmaps(Object&, Object&) override {}
    bool HasLODManager() override { return false; }
    void SetLODBias(float) override {}
    void SetMaximumLODLevel(int) override {}
};
ServiceSlot<PlayerRenderModule>& PlayerRenderModuleSlot();

// Shaders and materials.
class PlayerShaderModule {
public:
    virtual ~PlayerShaderModule() = default;
    // Empty when the GPU is supported.
    virtual std::string GetGPUSupportError() = 0;
    virtual void CreateGlobalProperties() = 0;
    virtual void LoadDefaultShader() = 0;
    virtual void ProcessPendingUnsupported() = 0;
    virtual void ReleaseGlobalData() = 0;
    virtual void UnloadAllMaterialsFromDevice() = 0;
};
class NullPlayerShaderModule : public PlayerShaderModule {
public:
    std::string GetGPUSupportError() override { return std::string(); }
    void CreateGlobalProperties() override {}
    void LoadDefaultShader() override {}
    void ProcessPendingUnsupported() override {}
    void ReleaseGlobalData() override {}
    void UnloadAllMaterialsFromDevice() override {}
};
ServiceSlot<PlayerShaderModule>& PlayerShaderModuleSlot();

// Textures and the screen: procedural materials, the temporary render-texture pool, the
// screen manager and the cursor.
class PlayerScreenModule {
public:
    virtual ~PlayerScreenModule() = default;
    virtual void CreateRenderTexturePool() = 0;
    virtual void DestroyRenderTexturePool() = 0;
    virtual void GarbageCollectRenderTextures(int frames) = 0;
    virtual void DestroyAllPooledRenderTextures() = 0;
    virtual void UpdateProceduralMaterials() = 0;
    virtual void CreateScreenManager() = 0;
    virtual void ReleaseScreenManager() = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual void SetMouseInsideScreen(bool inside) = 0;
    // True when a pending resolution request was applied.
    virtual bool ApplyPendingResolution() = 0;
    // Pause: cursor not inside the window, locking disallowed.
    virtual void ResetCursorInsideWindow() = 0;
    // Quit: cursor shown, unlocked, not inside, locking disallowed.
    virtual void ResetCursorState() = 0;
    virtual void ReleaseCursorState() = 0;
    // Texture-wide settings the quality level applies.
    virtual void SetAnisotropicFiltering(int mode) = 0;
    virtual void SetMasterTextureLimit(int limit) = 0;
    // The default cursor (a null texture is ignored).
    virtual void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY) = 0;
};
class NullPlayerScreenModule : public PlayerScreenModule {
public:
    void CreateRenderTexturePool() override {}
    void DestroyRenderTexturePool() override {}
    void GarbageCollectRenderTextures(int) override {}
    void DestroyAllPooledRenderTextures() override {}
    void UpdateProceduralMaterials() override {}
    void CreateScreenManager() override {}
    void ReleaseScreenManager() override {}
    int GetScreenWidth() override { return 0; }
    int GetScreenHeight() override { return 0; }
    void SetMouseInsideScreen(bool) override {}
    bool ApplyPendingResolution() override { return false; }
    void ResetCursorInsideWindow() override {}
    void ResetCursorState() override {}
    void ReleaseCursorState() override {}
    void SetAnisotropicFiltering(int) override {}
    void SetMasterTextureLimit(int) override {}
    void SetDefaultCursor(Object*, float, float) override {}
};
ServiceSlot<PlayerScreenModule>& PlayerScreenModuleSlot();

// Fonts, text meshes and the immediate-mode GUI.
class PlayerGUIModule {
public:
    virtual ~PlayerGUIModule() = default;
    virtual void CreateGUIManager() = 0;
    virtual void ReleaseGUIManager() = 0;
    virtual void ProcessQueuedEvents() = 0;
    // True when the last dispatched GUI event was used.
    virtual bool WasLastEventUsed() = 0;
    virtual void Repaint() = 0;
    virtual void ClearEventQueue() = 0;
    virtual void SetDefaultFont() = 0;
    virtual void GarbageCollectTextMeshes(int frames) = 0;
    virtual void DeleteAllTextMeshGenerators() = 0;
};
class NullPlayerGUIModule : public PlayerGUIModule {
public:
    void CreateGUIManager() override {}
    void ReleaseGUIManager() override {}
    void ProcessQueuedEvents() override {}
    bool WasLastEventUsed() override { return false; }
    void Repaint() override {}
    void ClearEventQueue() override {}
    void SetDefaultFont() override {}
    void GarbageCollectTextMeshes(int) override {}
    void DeleteAllTextMeshGenerators() override {}
};
ServiceSlot<PlayerGUIModule>& PlayerGUIModuleSlot();

// Particles.
class PlayerParticleModule {
public:
    virtual ~PlayerParticleModule() = default;
    virtual void BeginUpdateAll() = 0;
    virtual void EndUpdateAll() = 0;
    // Waits for the particle update jobs still running (before renderers read their bounds).
    virtual void SyncJobs() = 0;
};
class NullPlayerParticleModule : public PlayerParticleModule {
public:
    void BeginUpdateAll() override {}
    void EndUpdateAll() override {}
    void SyncJobs() override {}
};
ServiceSlot<PlayerParticleModule>& PlayerParticleModuleSlot();

// Audio and video textures.
class PlayerAudioModule {
public:
    virtual ~PlayerAudioModule() = default;
    virtual void SetPaused(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    virtual void StopVideoTextures() = 0;
};
class NullPlayerAudioModule : public PlayerAudioModule {
public:
    void SetPaused(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    void StopVideoTextures() override {}
};
ServiceSlot<PlayerAudioModule>& PlayerAudioModuleSlot();

// The application layer and the web streams: platform events, the native-to-script message
// queue, game-centre results, the hardware report, the input state, the frame driver and
// the on-screen keyboard.
class PlayerPlatform {
public:
    virtual ~PlayerPlatform() = default;
    virtual void PollWebStreams() = 0;
    virtual void DispatchPendingPlatformEvents() = 0;
    virtual void DispatchSendMessageQueue() = 0;
    virtual void ProcessGameCenterCallbacks() = 0;
    // The pending hardware report request (null when none was sent).
    virtual void* SendHardwareStatistics() = 0;
    virtual void ReleaseHardwareReportRequest(void* request) = 0;
    virtual void CleanupInputState() = 0;
    virtual void SetDisplayLinkFrameRate(int framesPerSecond) = 0;
    virtual void HideKeyboard() = 0;
    // True while a text field of the on-screen keyboard takes input.
    virtual bool IsTextFieldInputActive() = 0;
};
class NullPlayerPlatform : public PlayerPlatform {
public:
    void PollWebStreams() override {}
    void DispatchPendingPlatformEvents() override {}
    void DispatchSendMessageQueue() override {}
    void ProcessGameCenterCallbacks() override {}
    void* SendHardwareStatistics() override { return nullptr; }
    void ReleaseHardwareReportRequest(void*) override {}
    void CleanupInputState() override {}
    void SetDisplayLinkFrameRate(int) override {}
    void HideKeyboard() override {}
    bool IsTextFieldInputActive() override { return false; }
};
ServiceSlot<PlayerPlatform>& PlayerPlatformSlot();

// Procedural materials during loading: the preload manager's main-thread step integrates what
// the procedural-material system finished, and every level load is counted on the system and
// waits on its loading thread until the materials it created are generated.
class PlayerProceduralModule {
public:
    virtual ~PlayerProceduralModule() = default;
    // A loading operation starts: the system's count of running level loads grows.
    virtual void CountLevelLoad() = 0;
    // When the system exists and the current load is not done: its main-thread step (mode 1
    // while a load is being finished, else 0).
    virtual void UpdateWhileLoading(bool finishingLoad) = 0;
    // Waits until the system finished the current load's materials; progress (when not null)
    // moves towards weight as they are done.
    virtual void WaitForAll(float* progress, float weight) = 0;
};
// No procedural-material system: nothing is counted, updated or waited for.
class NullPlayerProceduralModule : public PlayerProceduralModule {
public:
    void CountLevelLoad() override {}
    void UpdateWhileLoading(bool) override {}
    void WaitForAll(float*, float) override {}
};
ServiceSlot<PlayerProceduralModule>& PlayerProceduralModuleSlot();

// Names of the modules whose slot is empty, comma-separated ("" when all are installed).
std::string DescribeAbsentPlayerModules();
