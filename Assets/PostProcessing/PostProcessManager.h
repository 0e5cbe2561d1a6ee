#pragma once
// The game's full-screen post-processing, a behaviour on the main camera's object: the manager
// redirects its camera (and any attached camera) into a screen-size colour buffer (and, when
// asked and supported, a separate depth texture), runs the post-process program after the camera
// has rendered (the camera object's OnPostRender), owns the current configuration with its timed
// blends, starts and stops single effects and renders post-processed copies of the frame into
// any render texture (the UI's blurred backgrounds). The engine drives it through its behaviour
// callbacks; a manager made with ferrox::New outside any object is driven by its caller (the
// overloads that take the camera and the frame time).

#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/RenderTextureWrapper.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/ScriptName.h"

#include <memory>
#include <string>
#include <vector>

namespace OndraEngine {
class Camera;
class RenderTexture;
class Shader;
} // namespace OndraEngine

namespace ferrox {
class Image;
}

namespace PostProcessing {

class PostProcessConfiguration;
class PostProcessProgram;

enum class DebugOutput : int32_t { Nothing = -1, Color = 0, Alpha = 1 };
FERROX_ENUM(DebugOutput);

// The manager's stored values, saved with the scene or prefab that holds it.
#define VORN_POSTPROCESSMANAGER_FIELDS(F)                                                          \
    F(ferrox::Ref<PostProcessConfiguration>, defaultConfiguration, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::Shader>, composeShader, ferrox::kFieldPublic)                       \
    F(bool, captureDepth, ferrox::kFieldPublic)                                                    \
    F(DebugOutput, debugOutput, ferrox::kFieldPublic)

class PostProcessManager : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(PostProcessManager, OndraEngine::FerroxBehaviour)
public:
    static constexpr const char* TEXTURE_NAME = " color buffer";
    static constexpr const char* DEPTH_TEXTURE_NAME = " depth buffer";

    PostProcessManager();
    ~PostProcessManager() override;
    PostProcessManager(const PostProcessManager&) = delete;
    PostProcessManager& operator=(const PostProcessManager&) = delete;
    virtual const char* ClassName() const { return "PostProcessManager"; }

    VORN_POSTPROCESSMANAGER_FIELDS(FERROX_DECLARE_FIELD)

    // Component callbacks. Awake takes the camera of the manager's object; without one the
    // manager logs it and disables itself.
    void Awake();
    void Awake(OndraEngine::Camera* ownCamera);
    void Start() { _hasStarted = true; }
    void OnEnable();
    void OnDisable();
    // Update with the frame's delta time.
    void Update();
    void Update(float deltaTime);
    void OnPostRender();
    void OnApplicationPause(bool pause);
    // The component's switch: on an engine object its `enabled` flag (the engine then runs
    // OnEnable or OnDisable); otherwise enabling runs OnEnable, disabling OnDisable.
    bool IsEnabled();
    void SetEnabled(bool enabled);
    bool HasStarted() const { return _hasStarted; }
    bool IsBlending() const { return _haveTarget; }

    // effectType: the effect class's name.
    void PlayEffectIfExists(const std::string& effectType);
    void StopEffectIfExists(const std::string& effectType);
    PostProcessConfiguration* CurrentConfiguration() const { return _currentConfiguration; }
    void SetCurrentConfiguration(PostProcessConfiguration* c) { _currentConfiguration = c; }
    void ResetConfiguration() { _currentConfiguration = defaultConfiguration.Get(); }
    // Starts a blend towards target over time seconds (ignored while one is under way).
    void Interpolate(PostProcessConfiguration* target, float time);

    static void SetScreenSize(int width, int height);
    static void ResetScreenSize();
    static bool GetScreenSize(int& width, int& height);

    void AttachCameraToPostProcess(OndraEngine::Camera* cam);
    void ReleaseCameraFromPostProcess(OndraEngine::Camera* cam);
    std::vector<ferrox::Ref<OndraEngine::Camera>> AttachedCameras() const {
        return _attachedCameras;
    }
    bool SetTargetBuffers(OndraEngine::Camera* cam);
    bool SetTargetBuffers(int width, int height, OndraEngine::Camera* cam);
    void DestroyTargetBuffers();
    bool Init();
    void Destroy();
    // A post-processed copy of the current frame, scaled into destRT.
    void RenderScreenshot(OndraEngine::RenderTexture* destRT);

    // Null when not made or destroyed.
    OndraEngine::RenderTexture* TargetTexture() const;
    OndraEngine::RenderTexture* TargetDepthTexture() const;
    std::shared_ptr<RenderTextureWrapper> TargetTextureWrapper() const {
        return _screenTextureWrapper;
    }
    std::shared_ptr<RenderTextureWrapper> TargetDepthTextureWrapper() const {
        return _screenDepthTextureWrapper;
    }
    PostProcessProgram* postProcessProgram() const { return _postProcessProgram.get(); }

private:
    static bool _customScreenSize;
    static int _actualScreenWidth;
    static int _actualScreenHeight;

    std::vector<ferrox::Ref<OndraEngine::Camera>> _attachedCameras;
    std::unique_ptr<PostProcessProgram> _postProcessProgram;
    ferrox::Ref<OndraEngine::RenderTexture> _screenTexture;
    std::shared_ptr<RenderTextureWrapper> _screenTextureWrapper;
    bool _canCaptureDepth = false;
    bool _captureDepth = false;
    ferrox::Ref<OndraEngine::RenderTexture> _screenDepthTexture;
    std::shared_ptr<RenderTextureWrapper> _screenDepthTextureWrapper;
    std::shared_ptr<RenderTextureWrapper> _windowWrapper;
    PostProcessConfiguration* _fromConfiguration = nullptr;
    PostProcessConfiguration* _currentConfiguration = nullptr;
    PostProcessConfiguration* _targetConfiguration = nullptr;
    ferrox::Ref<PostProcessConfiguration> _blendClone; // keeps the blended clone
    float _postProcessBlendTime = 0.0f;
    float _postProcessMaxBlendTime = 0.0f;
    bool _hasStarted = false;
    bool _haveTarget = false;
    bool _enabled = true;
};

// A second manager class with no members or behaviour of its own.
class SceneViewPostProcessManager final : public PostProcessManager {
    FERROX_CLASS(SceneViewPostProcessManager, PostProcessManager)
public:
    SceneViewPostProcessManager() = default;
    const char* ClassName() const override { return "SceneViewPostProcessManager"; }
};

// Registers the post-processing's behaviours ("Vorn.PostProcessing": the configuration and its
// settings, the managers and the motion blur's capture component) into an image registered after
// the engine's.
void RegisterPostProcessingClasses(ferrox::Image& image);

} // namespace PostProcessing
