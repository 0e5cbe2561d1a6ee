#include "PostProcessing/PostProcessManager.h"

#include "Camera/Camera.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessProgram.h"
#include "PostProcessing/PostProcessShading.h"
#include "PostProcessing/RenderTextureManager.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/ScreenManager.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>

namespace PostProcessing {

bool PostProcessManager::_customScreenSize = false;
int PostProcessManager::_actualScreenWidth = -1;
int PostProcessManager::_actualScreenHeight = -1;

namespace {

void DisplaySize(int& width, int& height) {
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

void TargetDisplay(Camera* cam) {
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    cam->SetTargetBuffers(&color, 1, device.GetBackBufferDepthSurface());
}

} // namespace

PostProcessManager::PostProcessManager() = default;

PostProcessManager::~PostProcessManager() {
    _postProcessProgram.reset();
}

void PostProcessManager::Awake(Camera* ownCamera) {
    _canCaptureDepth = gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth];
    _attachedCameras.push_back(ownCamera);
    _hasStarted = false;
}

void PostProcessManager::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void PostProcessManager::OnEnable() {
    if (composeShader == nullptr) {
        ONDRA_WARNING(std::string(ClassName()) + ": no compose shader - disabling");
        SetEnabled(false);
        return;
    }
    if (defaultConfiguration == nullptr) {
        ONDRA_WARNING(std::string(ClassName()) + ": no default configuration - disabling");
        SetEnabled(false);
        return;
    }
    _currentConfiguration = defaultConfiguration;
}

void PostProcessManager::OnApplicationPause(bool pause) {
    if (!_enabled)
        return;
    if (pause) {
        Destroy();
        _hasStarted = false;
    } else {
        _hasStarted = true;
    }
}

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
    _fromConfiguration = _currentConfiguration;
    _blendClone = _fromConfiguration->Clone();
    _currentConfiguration = _blendClone.get();
    _targetConfiguration = target;
    _haveTarget = true;
    _postProcessMaxBlendTime = time;
    _postProcessBlendTime = 0.0f;
}

void PostProcessManager::SetScreenSize(int width, int height) {
    _customScreenSize = true;
    _actualScreenWidth = std::clamp(width, 16, 4096);
    _actualScreenHeight = std::clamp(height, 16, 4096);
}

void PostProcessManager::ResetScreenSize() {
    _customScreenSize = false;
}

bool PostProcessManager::GetScreenSize(int& width, int& height) {
    if (_customScreenSize) {
        width = _actualScreenWidth;
        height = _actualScreenHeight;
    } else {
        DisplaySize(width, height);
    }
    return _customScreenSize;
}

void PostProcessManager::AttachCameraToPostProcess(Camera* cam) {
    _attachedCameras.push_back(cam);
    if (_enabled)
        SetTargetBuffers(cam);
}

void PostProcessManager::ReleaseCameraFromPostProcess(Camera* cam) {
    auto it = std::find(_attachedCameras.begin(), _attachedCameras.end(), cam);
    if (it != _attachedCameras.end())
        _attachedCameras.erase(it);
    if (_enabled && cam != nullptr)
        TargetDisplay(cam);
}

bool PostProcessManager::SetTargetBuffers(Camera* cam) {
    int width = 0, height = 0;
    GetScreenSize(width, height);
    return SetTargetBuffers(width, height, cam);
}

RenderTexture* PostProcessManager::TargetTexture() const {
    return RenderTextureByID(_screenTextureID);
}

RenderTexture* PostProcessManager::TargetDepthTexture() const {
    return RenderTextureByID(_screenDepthTextureID);
}

bool PostProcessManager::SetTargetBuffers(int width, int height, Camera* cam) {
    _captureDepth = captureDepth;
    const bool separateDepth = captureDepth && _canCaptureDepth;
    if (TargetTexture() == nullptr) {
        ferrox::Ref<OndraEngine::RenderTexture> made;
        RenderTextureManager::CreateRenderTexture(
            made, std::string(ClassName()) + TEXTURE_NAME, width, height,
            OndraEngine::RenderTextureFormat::ARGB32, separateDepth ? 0 : 16,
            OndraEngine::FilterMode::Bilinear);
        RenderTexture* texture = NativeRenderTexture(made.Get());
        if (texture == nullptr || !texture->IsCreated()) {
            if (texture != nullptr)
                DestroySingleObject(texture);
            ONDRA_ERROR(std::string(ClassName()) + ": failed to allocate screen size texture");
            return false;
        }
        _screenTextureID = texture->GetInstanceID();
        _screenTextureWrapper = RenderTextureWrapper::WrapSingleRenderTexture(made.Get());
    }
    if (separateDepth && TargetDepthTexture() == nullptr) {
        ferrox::Ref<OndraEngine::RenderTexture> made;
        RenderTextureManager::CreateRenderTexture(
            made, std::string(ClassName()) + DEPTH_TEXTURE_NAME, width, height,
            OndraEngine::RenderTextureFormat::Depth, 16, OndraEngine::FilterMode::Bilinear);
        RenderTexture* depth = NativeRenderTexture(made.Get());
        if (depth == nullptr || !depth->IsCreated()) {
            if (depth != nullptr)
                DestroySingleObject(depth);
            ONDRA_ERROR(std::string(ClassName()) +
                        ": failed to allocate screen size depth texture");
            return false;
        }
        _screenDepthTextureID = depth->GetInstanceID();
        _screenDepthTextureWrapper = RenderTextureWrapper::WrapSingleRenderTexture(made.Get());
    }
    if (cam == nullptr)
        ferrox::RaiseNullReference();
    auto* color = static_cast<RenderSurfaceBase*>(_screenTextureWrapper->ColorBuffer().m_BufferPtr);
    auto* depth =
        static_cast<RenderSurfaceBase*>((separateDepth && _screenDepthTextureWrapper != nullptr)
                                            ? _screenDepthTextureWrapper->DepthBuffer().m_BufferPtr
                                            : _screenTextureWrapper->DepthBuffer().m_BufferPtr);
    cam->SetTargetBuffers(&color, 1, depth);
    return true;
}

void PostProcessManager::DestroyTargetBuffers() {
    for (Camera* cam : _attachedCameras)
        if (cam != nullptr)
            TargetDisplay(cam);
    if (RenderTexture* texture = TargetTexture()) {
        if (RenderTexture::GetActive() == texture)
            RenderTexture::SetActive(nullptr, 0, -1, 0);
        texture->Release();
        DestroySingleObject(texture);
    }
    _screenTextureID = 0;
    _screenTextureWrapper.reset();
    if (RenderTexture* depth = TargetDepthTexture()) {
        if (RenderTexture::GetActive() == depth)
            RenderTexture::SetActive(nullptr, 0, -1, 0);
        DestroySingleObject(depth);
    }
    _screenDepthTextureID = 0;
    _screenDepthTextureWrapper.reset();
}

bool PostProcessManager::Init() {
    int displayWidth = 0, displayHeight = 0;
    DisplaySize(displayWidth, displayHeight);
    _windowWrapper = RenderTextureWrapper::WrapSingleRenderTexture(displayWidth, displayHeight);
    int width = 0, height = 0;
    GetScreenSize(width, height);
    bool ok = true;
    for (Camera* cam : _attachedCameras) {
        if (!SetTargetBuffers(width, height, cam)) {
            ok = false;
            break;
        }
    }
    if (ok) {
        _postProcessProgram = std::make_unique<PostProcessProgram>(
            ScriptShader(composeShader), defaultConfiguration,
            ScriptCamera(_attachedCameras.empty() ? nullptr : _attachedCameras.front()));
        return true;
    }
    ONDRA_WARNING(std::string(ClassName()) + ": disabling");
    SetEnabled(false);
    return false;
}

void PostProcessManager::Update(float deltaTime) {
    if (!_hasStarted)
        return;
    if (_postProcessProgram == nullptr && !Init())
        return;
    if (_captureDepth != captureDepth) {
        DestroyTargetBuffers();
        for (Camera* cam : _attachedCameras)
            SetTargetBuffers(cam);
    }
    _postProcessProgram->Update(_currentConfiguration);
    if (!_haveTarget)
        return;
    if (_postProcessMaxBlendTime > 0.0f) {
        _postProcessBlendTime += deltaTime;
        _currentConfiguration->Blend2PostProcessConfigurations(
            _fromConfiguration, _targetConfiguration,
            _postProcessBlendTime / _postProcessMaxBlendTime);
    }
    if (_postProcessMaxBlendTime <= _postProcessBlendTime) {
        // The clone goes at the end of the blend; the program holds no reference to it.
        _currentConfiguration = _targetConfiguration;
        _blendClone.reset();
        _targetConfiguration = nullptr;
        _haveTarget = false;
    }
}

void PostProcessManager::OnPostRender() {
    if (_postProcessProgram == nullptr)
        return;
    if (debugOutput == DebugOutput::Nothing)
        _postProcessProgram->Execute(_currentConfiguration, _screenTextureWrapper.get(),
                                     _screenDepthTextureWrapper.get(), _windowWrapper.get());
    else
        _postProcessProgram->ExecuteDebug(_currentConfiguration, _screenTextureWrapper.get(),
                                          _screenDepthTextureWrapper.get(), _windowWrapper.get(),
                                          debugOutput);
}

void PostProcessManager::RenderScreenshot(RenderTexture* destRT) {
    if (_postProcessProgram == nullptr)
        ferrox::RaiseNullReference();
    auto wrapper = RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(destRT));
    _postProcessProgram->Execute(_currentConfiguration, _screenTextureWrapper.get(),
                                 _screenDepthTextureWrapper.get(), wrapper.get());
}

void PostProcessManager::Destroy() {
    if (_postProcessProgram != nullptr) {
        _postProcessProgram->DestroyResources();
        _postProcessProgram.reset();
    }
    DestroyTargetBuffers();
    _windowWrapper.reset();
}

} // namespace PostProcessing
