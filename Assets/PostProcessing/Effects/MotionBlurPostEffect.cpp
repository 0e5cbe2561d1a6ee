#include "PostProcessing/Effects/MotionBlurPostEffect.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "PostProcessing/Effects/EffectSupport.h"
#include "PostProcessing/PostProcessShading.h"
#include "PostProcessing/RenderTextureManager.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"

#include <algorithm>

namespace PostProcessing {

namespace {

std::vector<MotionBlurCaptureTarget*>& Objects() {
    static std::vector<MotionBlurCaptureTarget*> objects;
    return objects;
}

} // namespace

void MotionBlurPostEffect::RegisterObject(MotionBlurCaptureTarget* object) {
    Objects().push_back(object);
}

void MotionBlurPostEffect::DeregisterObject(MotionBlurCaptureTarget* object) {
    auto& objects = Objects();
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end())
        objects.erase(it);
}

const std::vector<MotionBlurCaptureTarget*>& MotionBlurPostEffect::BlurredObjects() {
    return Objects();
}

void MotionBlurPostEffect::AdjustShaderKeyword(bool& cachedEnabled, bool actualEnabled, bool force,
                                               const char* enableKeyword,
                                               const char* disableKeyword) {
    if (!force && actualEnabled == cachedEnabled)
        return;
    cachedEnabled = actualEnabled;
    if (actualEnabled)
        SwitchKeywordPair(enableKeyword, disableKeyword);
    else
        SwitchKeywordPair(disableKeyword, enableKeyword);
}

RenderTexture* MotionBlurPostEffect::VelocityFieldTexture() const {
    return RenderTextureByID(_velocityFieldTextureID);
}

Camera* MotionBlurPostEffect::VelocityFieldCamera() const {
    Object* object = _velocityFieldCameraID != 0
                         ? FindObjectByInstanceIDNoLock(_velocityFieldCameraID)
                         : nullptr;
    return object != nullptr && object->GetClassID() == Camera::kClassID
               ? static_cast<Camera*>(object)
               : nullptr;
}

void MotionBlurPostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
                                RenderTextureManager&) {
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    int W = 0, H = 0;
    EffectScreenSize(W, H);
    _velocityBufferSize = s.velocityBufferSize;
    AdjustShaderKeyword(_stretchBlurredGeometry, s.stretchBlurredGeometry, true,
                        "MOTION_BLUR_STRETCH_GEOMETRY_ON", "MOTION_BLUR_STRETCH_GEOMETRY_OFF");
    const bool quarter =
        _velocityBufferSize == MotionBlurPostEffectSettings::VelocityBufferSize::Quarter;
    ferrox::Ref<OndraEngine::RenderTexture> texture;
    RenderTextureManager::CreateRenderTexture(texture, std::string(ClassName()) + " Velocity Field",
                                              quarter ? W / 4 : W / 2, quarter ? H / 4 : H / 2,
                                              OndraEngine::RenderTextureFormat::ARGB32, 16,
                                              OndraEngine::FilterMode::Bilinear);
    _velocityFieldTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
    _velocityFieldCaptureShader = FindShaderByName(CAPTURE_VELOCITY_FIELD_SHADER);
    const std::string name = std::string(ClassName()) + " Velocity Camera";
    GameObject* go = CreateGameObjectWithFlags(name.c_str(), true, kHideAndDontSave, "Transform",
                                               "Camera", nullptr);
    auto* velocityCamera =
        go != nullptr ? static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID))
                      : nullptr;
    _velocityFieldCameraID = velocityCamera != nullptr ? velocityCamera->GetInstanceID() : 0;
    if (velocityCamera != nullptr)
        velocityCamera->SetEnabled(false);
    _camera = NativeCamera(camera);
}

void MotionBlurPostEffect::Destroy() {
    if (Camera* velocityCamera = VelocityFieldCamera())
        DestroyObjectHighLevel(velocityCamera->GetGameObjectPtr());
    _velocityFieldCameraID = 0;
    if (RenderTexture* texture = VelocityFieldTexture()) {
        if (RenderTexture::GetActive() == texture)
            RenderTexture::SetActive(nullptr, 0, -1, 0);
        DestroySingleObject(texture);
    }
    _velocityFieldTextureID = 0;
}

void MotionBlurPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("MOTION_BLUR_ENABLED", "MOTION_BLUR_DISABLED");
    _firstTime = true;
}

void MotionBlurPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("MOTION_BLUR_DISABLED", "MOTION_BLUR_ENABLED");
}

PostEffect::PipelineResetStatus MotionBlurPostEffect::Tick(PostEffectSettings* settings) {
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    AdjustShaderKeyword(_stretchBlurredGeometry, s.stretchBlurredGeometry, false,
                        "MOTION_BLUR_STRETCH_GEOMETRY_ON", "MOTION_BLUR_STRETCH_GEOMETRY_OFF");
    return s.velocityBufferSize == _velocityBufferSize ? PipelineResetStatus::DontReset
                                                       : PipelineResetStatus::Reset;
}

void MotionBlurPostEffect::DoPass(PostEffectSettings* settings, RenderTextureWrapper*,
                                  RenderTextureWrapper*, int passIndex) {
    if (passIndex != 0)
        return;
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    Camera* velocityCamera = VelocityFieldCamera();
    if (velocityCamera == nullptr || _camera == nullptr)
        ferrox::RaiseNullReference();
    velocityCamera->CopyFrom(*_camera);
    velocityCamera->SetClearFlags(2);
    velocityCamera->SetBackgroundColor(ColorRGBAf(127.0f / 255.0f, 0.5f, 127.0f / 255.0f, 0.5f));
    velocityCamera->SetTargetTexture(_velocityFieldTextureID);
    // The copied settings include the manager camera's buffers (the screen colour buffer):
    // the field's own buffers replace them, or the velocity render would draw over the frame.
    if (RenderTexture* field = RenderTexture::EnsureCreated(VelocityFieldTexture())) {
        RenderSurfaceBase* color = field->GetColorSurfaceHandle();
        velocityCamera->SetTargetBuffers(&color, 1, field->GetDepthSurfaceHandle());
    }
    velocityCamera->SetCullingMask(static_cast<std::uint32_t>(s.cullingMask));

    const Matrix4x4f V = _camera->GetWorldToCameraMatrix();
    const Matrix4x4f projection = CalculateDeviceProjectionMatrix(
        _camera->GetProjectionMatrix(), GetGfxDevice().UsesOpenGLTextureCoords(), true);
    Matrix4x4f VP = projection;
    VP *= V;
    if (_firstTime) {
        _prevV = V;
        _prevVP = VP;
    }
    const std::vector<MotionBlurCaptureTarget*> objects = Objects();
    for (MotionBlurCaptureTarget* object : objects)
        object->PreMotionRender(_prevV, _prevVP);
    _firstTime = false;
    _prevV = V;
    _prevVP = VP;
    // As the script side's Camera.RenderWithShader: the camera sets its own render target.
    velocityCamera->Render(
        kRenderFlagSetRenderTarget,
        _velocityFieldCaptureShader != nullptr ? _velocityFieldCaptureShader->GetInstanceID() : 0,
        "RenderType");
    for (MotionBlurCaptureTarget* object : objects)
        object->PostMotionRender();
}

void MotionBlurPostEffect::PatchCompose(PostEffectSettings* settings,
                                        OndraEngine::Material* composeMaterial) {
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    SetMaterialFloat(composeMaterial, "_BlurScale", s.blurScale);
    SetMaterialTexture(composeMaterial, "_Velocity", ScriptRenderTexture(VelocityFieldTexture()));
}

} // namespace PostProcessing
