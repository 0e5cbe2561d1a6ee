/*
 * Runs a camera's image through a set of post effects: cameras are pointed at a shared off-screen
 * colour buffer, and once rendering is over a program object draws the processed result to the
 * window. The first Update after Start builds everything through Init; OnPostRender then executes
 * the program each frame, and Destroy takes it all down on disable or pause so that a later Update
 * can build it again. Timed blends work on a clone that stands in as the current configuration
 * until the target takes over. The screen size override is static, shared by all managers.
 */
#include "PostProcessing/PostProcessManager.h"

#include "Foundation/Logging/EngineLog.h"
#include "PostProcessing/Effects/MotionBlurCapture.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessProgram.h"
#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Display.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>

namespace PostProcessing {

// The -1 sizes are placeholders: GetScreenSize reads them only while the flag is set, and
// SetScreenSize stores both sizes together with the flag.
bool PostProcessManager::_customScreenSize = false;
int PostProcessManager::_actualScreenWidth = -1;
int PostProcessManager::_actualScreenHeight = -1;

using OndraEngine::Camera;
using OndraEngine::IsAlive;
using OndraEngine::RenderTexture;

namespace {

// The main display's rendering area.
void DisplaySize(int& width, int& height) {
    ferrox::Ref<OndraEngine::Display> display = OndraEngine::Display::get_main();
    width = display->get_renderingWidth();
    height = display->get_renderingHeight();
}

// Points the camera back at the main display's own buffers.
void TargetDisplay(Camera* cam) {
    ferrox::Ref<OndraEngine::Display> display = OndraEngine::Display::get_main();
    cam->SetTargetBuffers(display->get_colorBuffer(), display->get_depthBuffer());
}

void Log(Vorn::Diagnostics::LogType type, const std::string& message) {
    Vorn::Diagnostics::GetEngineLog().debugLog(type, message, nullptr);
}

void Warn(const std::string& message) {
    Log(Vorn::Diagnostics::LogType::Warning, message);
}

// Clears the active render texture when it is this one, then destroys it at once.
void DestroyRenderTexture(RenderTexture* texture) {
    ferrox::Ref<RenderTexture> active = RenderTexture::get_active();
    if (IsAlive(active) && active->GetInstanceID() == texture->GetInstanceID())
        RenderTexture::set_active(nullptr);
    OndraEngine::Object::DestroyImmediate(texture);
}

// A screen-size buffer of the given format; null, with the error logged, when the engine
// could not make it (a texture made but not created on the device goes at once).
ferrox::Ref<RenderTexture> MakeBuffer(const std::string& name, int width, int height,
                                      OndraEngine::RenderTextureFormat format, int depthBits,
                                      const std::string& error) {
    ferrox::Ref<RenderTexture> made;
    const bool created = RenderTextureManager::CreateRenderTexture(
        made, name, width, height, format, depthBits, OndraEngine::FilterMode::Bilinear);
    if (created && IsAlive(made))
        return made;
    if (IsAlive(made))
        OndraEngine::Object::DestroyImmediate(made.Get());
    Log(Vorn::Diagnostics::LogType::Error, error);
    return nullptr;
}

} // namespace

// Nothing is -1 while 0 means Color, so a zeroed field would send OnPostRender down the debug
// path; the value has to be set explicitly.
PostProcessManager::PostProcessManager() {
    debugOutput = DebugOutput::Nothing;
}

// The header only forward-declares PostProcessProgram, so the destructor lives here, where the
// unique_ptr can delete a complete type. Deleting the program releases its materials, effects and
// textures through its own destructor.
PostProcessManager::~PostProcessManager() {
    _postProcessProgram.reset();
}

void PostProcessManager::Awake() {
    ferrox::Ref<Camera> own = OndraEngine::As<Camera>(get_camera().Get());
    if (!IsAlive(own)) {
        Log(Vorn::Diagnostics::LogType::Error,
            std::string(ClassName()) + ": no camera on the object - disabling");
        // _enabled starts out true, so this also reaches OnDisable even if the engine does not
        // call it.
        SetEnabled(false);
        return;
    }
    Awake(own.Get());
}

void PostProcessManager::Awake(Camera* ownCamera) {
    // Asked once here; SetTargetBuffers combines the answer with captureDepth to decide on a
    // separate depth texture.
    _canCaptureDepth = OndraEngine::SystemInfo::SupportsRenderTextureFormat(
        OndraEngine::RenderTextureFormat::Depth);
    // Init hands the front camera of this list to the program, so the manager's own camera has to
    // be added before any AttachCameraToPostProcess call.
    _attachedCameras.push_back(ownCamera);
    _hasStarted = false;
}

// On a live engine object both the engine's flag and the private one must be set; _enabled is the
// one that OnEnable and OnDisable maintain. Outside an object the private flag decides alone.
bool PostProcessManager::IsEnabled() {
    return Object::op_Implicit(this) ? get_enabled() && _enabled : _enabled;
}

void PostProcessManager::SetEnabled(bool enabled) {
    if (Object::op_Implicit(this)) {
        // If the engine runs OnDisable from this call, _enabled is already false afterwards and
        // the check below skips a second teardown.
        set_enabled(enabled);
        // Switched off inside its own OnEnable the engine may not call OnDisable.
        if (!enabled && _enabled)
            OnDisable();
        return;
    }
    // Without an engine object to filter repeats, a call that changes nothing must not rerun the
    // callbacks. Since _enabled begins as true, SetEnabled(true) on a fresh manager returns here
    // without running OnEnable.
    if (enabled == _enabled)
        return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void PostProcessManager::OnDisable() {
    _enabled = false;
    Destroy();
}

void PostProcessManager::OnEnable() {
    // Set before the checks: their SetEnabled(false) must find _enabled true, or it would take the
    // manager for already disabled and skip OnDisable.
    _enabled = true;
    if (!IsAlive(composeShader)) {
        Warn(std::string(ClassName()) + ": no compose shader - disabling");
        SetEnabled(false);
        return;
    }
    if (defaultConfiguration == nullptr) {
        Warn(std::string(ClassName()) + ": no default configuration - disabling");
        SetEnabled(false);
        return;
    }
    // Each enable starts again from the default, whatever configuration was current before.
    _currentConfiguration = defaultConfiguration.Get();
}

// Pausing frees the program and buffers, and clearing _hasStarted keeps Update from building them
// again at once. On resume the flag is set and the next Update goes through Init.
void PostProcessManager::OnApplicationPause(bool pause) {
    if (!IsEnabled())
        return;
    if (pause) {
        Destroy();
        _hasStarted = false;
    } else {
        _hasStarted = true;
    }
}

// Does nothing until Init has built a program. The change lands in the current configuration,
// which is the clone while a blend runs.
void PostProcessManager::PlayEffectIfExists(const std::string& effectType) {
    if (_postProcessProgram != nullptr)
        _postProcessProgram->PlayEffect(_currentConfiguration, effectType);
}

void PostProcessManager::StopEffectIfExists(const std::string& effectType) {
    if (_postProcessProgram != nullptr)
        _postProcessProgram->StopEffect(_currentConfiguration, effectType);
}

void PostProcessManager::Interpolate(PostProcessConfiguration* target, float time) {
    if (_haveTarget)
        return;
    if (_currentConfiguration == nullptr)
        ferrox::RaiseNullReference();
    // The blend and the program after it read the target's settings of every effect the
    // current configuration holds: a target without one would raise in every later Update.
    if (target == nullptr) {
        Log(Vorn::Diagnostics::LogType::Error,
            std::string(ClassName()) + ": no target configuration - blend ignored");
        return;
    }
    for (const std::string& type : _currentConfiguration->GetPostEffectTypes()) {
        if (target->GetSettings(type) == nullptr) {
            Log(Vorn::Diagnostics::LogType::Error, std::string(ClassName()) +
                                                       ": target configuration has no " + type +
                                                       " settings - blend ignored");
            return;
        }
    }
    // The start configuration stays available as one end of the blend while the clone receives the
    // mixed values. _currentConfiguration is a raw pointer, so _blendClone must hold the clone for
    // as long as it is current.
    _fromConfiguration = _currentConfiguration;
    _blendClone = _fromConfiguration->Clone();
    _currentConfiguration = _blendClone.Get();
    _targetConfiguration = target;
    _haveTarget = true;
    _postProcessMaxBlendTime = time;
    _postProcessBlendTime = 0.0f;
}

// Sizes are forced into 16 to 4096, so 5000 by 10 becomes 4096 by 16. Buffers that already exist
// keep their size, as SetTargetBuffers creates only missing ones; the new size applies when they
// are next made.
void PostProcessManager::SetScreenSize(int width, int height) {
    _customScreenSize = true;
    _actualScreenWidth = std::clamp(width, 16, 4096);
    _actualScreenHeight = std::clamp(height, 16, 4096);
}

void PostProcessManager::ResetScreenSize() {
    _customScreenSize = false;
}

// The result tells whether the size is a custom one, not whether the call succeeded; both outputs
// are filled either way.
bool PostProcessManager::GetScreenSize(int& width, int& height) {
    if (_customScreenSize) {
        width = _actualScreenWidth;
        height = _actualScreenHeight;
    } else {
        DisplaySize(width, height);
    }
    return _customScreenSize;
}

// An enabled manager redirects the camera at once, creating the buffers if needed; otherwise Init
// does it for the whole list. Attaching a camera twice leaves two entries, and each release
// removes one.
void PostProcessManager::AttachCameraToPostProcess(Camera* cam) {
    _attachedCameras.push_back(cam);
    if (IsEnabled())
        SetTargetBuffers(cam);
}

void PostProcessManager::ReleaseCameraFromPostProcess(Camera* cam) {
    auto it = std::find(_attachedCameras.begin(), _attachedCameras.end(), ferrox::Ref<Camera>(cam));
    if (it != _attachedCameras.end())
        _attachedCameras.erase(it);
    // The camera is sent back to the display even if it was not in the list. A null camera is
    // tolerated here, unlike in SetTargetBuffers.
    if (IsEnabled() && cam != nullptr)
        TargetDisplay(cam);
}

bool PostProcessManager::SetTargetBuffers(Camera* cam) {
    int width = 0, height = 0;
    GetScreenSize(width, height);
    return SetTargetBuffers(width, height, cam);
}

RenderTexture* PostProcessManager::TargetTexture() const {
    return IsAlive(_screenTexture) ? _screenTexture.Get() : nullptr;
}

RenderTexture* PostProcessManager::TargetDepthTexture() const {
    return IsAlive(_screenDepthTexture) ? _screenDepthTexture.Get() : nullptr;
}

bool PostProcessManager::SetTargetBuffers(int width, int height, Camera* cam) {
    // Remembers the requested flag rather than separateDepth. Update compares it with
    // captureDepth, so a device without depth textures does not rebuild its buffers every frame.
    _captureDepth = captureDepth;
    const bool separateDepth = captureDepth && _canCaptureDepth;
    // Buffers are made for the first camera and reused by later ones, whatever size those pass. A
    // texture the engine has destroyed counts as missing and is made again.
    if (TargetTexture() == nullptr) {
        // With a separate depth texture the colour buffer carries no depth bits of its own;
        // otherwise it gets 16 so that the cameras still have a depth buffer.
        _screenTexture =
            MakeBuffer(std::string(ClassName()) + TEXTURE_NAME, width, height,
                       OndraEngine::RenderTextureFormat::ARGB32, separateDepth ? 0 : 16,
                       std::string(ClassName()) + ": failed to allocate screen size texture");
        if (_screenTexture == nullptr)
            return false;
        _screenTextureWrapper = RenderTextureWrapper::WrapSingleRenderTexture(_screenTexture.Get());
    }
    if (separateDepth && TargetDepthTexture() == nullptr) {
        _screenDepthTexture =
            MakeBuffer(std::string(ClassName()) + DEPTH_TEXTURE_NAME, width, height,
                       OndraEngine::RenderTextureFormat::Depth, 16,
                       std::string(ClassName()) + ": failed to allocate screen size depth texture");
        // The colour texture stays allocated after this failure; Init's failure path frees it by
        // disabling the manager.
        if (_screenDepthTexture == nullptr)
            return false;
        _screenDepthTextureWrapper =
            RenderTextureWrapper::WrapSingleRenderTexture(_screenDepthTexture.Get());
    }
    if (cam == nullptr)
        ferrox::RaiseNullReference();
    const OndraEngine::RenderBuffer color = _screenTextureWrapper->ColorBuffer();
    const OndraEngine::RenderBuffer depth = (separateDepth && _screenDepthTextureWrapper != nullptr)
                                                ? _screenDepthTextureWrapper->DepthBuffer()
                                                : _screenTextureWrapper->DepthBuffer();
    cam->SetTargetBuffers(color, depth);
    return true;
}

// Cameras return to the display before the textures go, so that none is left rendering into a
// destroyed buffer. Destroyed cameras may still be in the list and are skipped.
void PostProcessManager::DestroyTargetBuffers() {
    for (const ferrox::Ref<Camera>& cam : _attachedCameras)
        if (IsAlive(cam))
            TargetDisplay(cam.Get());
    // Destroying a render texture releases its device resources first.
    if (RenderTexture* texture = TargetTexture())
        DestroyRenderTexture(texture);
    // Code that still holds a shared_ptr from TargetTextureWrapper keeps the wrapper alive, but
    // the texture behind it has been destroyed.
    _screenTexture = nullptr;
    _screenTextureWrapper.reset();
    if (RenderTexture* depth = TargetDepthTexture())
        DestroyRenderTexture(depth);
    _screenDepthTexture = nullptr;
    _screenDepthTextureWrapper.reset();
}

bool PostProcessManager::Init() {
    int displayWidth = 0, displayHeight = 0;
    DisplaySize(displayWidth, displayHeight);
    // The window keeps the display's real size even under a custom screen size. With 1280 by 720
    // set on a 1920 by 1080 display, the cameras render at the smaller size and the final blit
    // scales up.
    _windowWrapper = RenderTextureWrapper::WrapSingleRenderTexture(displayWidth, displayHeight);
    int width = 0, height = 0;
    GetScreenSize(width, height);
    bool ok = true;
    for (const ferrox::Ref<Camera>& cam : _attachedCameras) {
        if (!SetTargetBuffers(width, height, cam.Get())) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Effects are built from the default configuration, but Update and Execute are passed the
        // current one, which therefore needs settings for the same effects. Interpolate checks
        // this for its target before starting.
        _postProcessProgram = std::make_unique<PostProcessProgram>(
            composeShader.Get(), defaultConfiguration.Get(),
            _attachedCameras.empty() ? nullptr : _attachedCameras.front().Get());
        return true;
    }
    Warn(std::string(ClassName()) + ": disabling");
    // Disabling runs Destroy, which undoes whatever the loop managed to set up before a buffer
    // failed.
    SetEnabled(false);
    return false;
}

void PostProcessManager::Update() {
    Update(OndraEngine::Time::get_deltaTime());
}

void PostProcessManager::Update(float deltaTime) {
    if (!_hasStarted)
        return;
    // The program is built lazily, on the first Update after a start or resume; a failed Init has
    // already disabled the manager.
    if (_postProcessProgram == nullptr && !Init())
        return;
    // Switching captureDepth at run time changes the colour buffer's depth bits as well as the
    // depth texture, so both are destroyed and every camera is redirected again.
    if (_captureDepth != captureDepth) {
        DestroyTargetBuffers();
        for (const ferrox::Ref<Camera>& cam : _attachedCameras)
            SetTargetBuffers(cam.Get());
    }
    // Runs before the blend advances, so effects tick on the values of the previous step, while
    // the passes in OnPostRender read the new ones.
    _postProcessProgram->Update(_currentConfiguration);
    if (!_haveTarget)
        return;
    // A blend time of 0 skips the division, and the test below (0 <= 0) switches to the target in
    // the same Update. The ratio can pass 1 on the last step: with a time of 1 and frames of 0.6
    // it is 0.6, then 1.2, but that result is dropped because the target itself becomes current.
    // The pointer must move to the target before the clone is released.
    if (_postProcessMaxBlendTime > 0.0f) {
        _postProcessBlendTime += deltaTime;
        _currentConfiguration->Blend2PostProcessConfigurations(
            _fromConfiguration, _targetConfiguration,
            _postProcessBlendTime / _postProcessMaxBlendTime);
    }
    if (_postProcessMaxBlendTime <= _postProcessBlendTime) {
        // The clone goes at the end of the blend; the program holds no reference to it.
        _currentConfiguration = _targetConfiguration;
        _blendClone = nullptr;
        _targetConfiguration = nullptr;
        _haveTarget = false;
    }
}

void PostProcessManager::OnPostRender() {
    if (_postProcessProgram == nullptr)
        return;
    // The depth wrapper is null unless a separate depth texture exists, so the program has to
    // accept a null sourceDepth.
    if (debugOutput == DebugOutput::Nothing)
        _postProcessProgram->Execute(_currentConfiguration, _screenTextureWrapper.get(),
                                     _screenDepthTextureWrapper.get(), _windowWrapper.get());
    else
        _postProcessProgram->ExecuteDebug(_currentConfiguration, _screenTextureWrapper.get(),
                                          _screenDepthTextureWrapper.get(), _windowWrapper.get(),
                                          debugOutput);
}

// Runs all passes again on the screen buffer's present contents, with destRT in place of the
// window. It needs a built program and raises without one, whereas OnPostRender just returns.
void PostProcessManager::RenderScreenshot(RenderTexture* destRT) {
    if (_postProcessProgram == nullptr)
        ferrox::RaiseNullReference();
    auto wrapper = RenderTextureWrapper::WrapSingleRenderTexture(destRT);
    _postProcessProgram->Execute(_currentConfiguration, _screenTextureWrapper.get(),
                                 _screenDepthTextureWrapper.get(), wrapper.get());
}

// Can be called repeatedly: released members are null and skipped. It leaves _hasStarted alone, so
// callers that must stay torn down clear that flag or disable the manager.
void PostProcessManager::Destroy() {
    if (_postProcessProgram != nullptr) {
        _postProcessProgram->DestroyResources();
        _postProcessProgram.reset();
    }
    DestroyTargetBuffers();
    _windowWrapper.reset();
}

// Awake and Update are overloaded, so the casts pick the versions without parameters for the
// engine to call. Those fetch the camera or frame time and forward to the overloads.
FERROX_DESCRIBE(PostProcessManager) {
    VORN_POSTPROCESSMANAGER_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<void (PostProcessManager::*)()>(&PostProcessManager::Awake)>("Awake");
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    builder.Def<static_cast<void (PostProcessManager::*)()>(&PostProcessManager::Update)>("Update");
    FERROX_METHOD(builder, OnPostRender);
    FERROX_METHOD(builder, OnApplicationPause);
}

// Adds no fields or callbacks of its own; the cast merely marks the parameter as used.
FERROX_DESCRIBE(SceneViewPostProcessManager) {
    static_cast<void>(builder);
}

// The enum and the configuration classes are registered ahead of the manager whose fields use
// them, and the manager ahead of the class derived from it.
void RegisterPostProcessingClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<DebugOutput>(image, "Vorn.PostProcessing");
    RegisterPostProcessConfigurationClasses(image);
    ferrox::RegisterClass<PostProcessManager>(image, "Vorn.PostProcessing");
    ferrox::RegisterClass<SceneViewPostProcessManager>(image, "Vorn.PostProcessing");
    ferrox::RegisterClass<MotionBlurPostEffectCaptureVelocityHelper>(image, "Vorn.PostProcessing");
}

} // namespace PostProcessing
