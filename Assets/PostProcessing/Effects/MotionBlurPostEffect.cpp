/*
 * Renders a velocity texture with a hidden, disabled camera and passes it to the compose material
 * together with the blur scale. Init makes the texture and camera, Tick reports when the buffer
 * size setting no longer fits them, and DoPass does the render between the PreMotionRender and
 * PostMotionRender calls of the registered objects. The view matrices of the last pass are kept,
 * so velocity covers camera motion as well as object motion. The list of registered objects is
 * static and holds plain pointers that it does not own, so an object must deregister before it
 * dies.
 */
#include "PostProcessing/Effects/MotionBlurPostEffect.h"

#include "PostProcessing/Effects/EffectSupport.h"
#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Drawing/GL.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace PostProcessing {

namespace {

// The capture components registered by their OnEnable, in registration order; shared by every
// motion-blur effect.
std::vector<MotionBlurCaptureTarget*>& Objects() {
    // Being local to the function, the list is built on first use, so a registration works however
    // early it comes.
    static std::vector<MotionBlurCaptureTarget*> _blurredObjects;
    return _blurredObjects;
}

} // namespace

void MotionBlurPostEffect::RegisterObject(MotionBlurCaptureTarget* object) {
    Objects().push_back(object);
}

// Removes the first match and keeps the order of the rest; an object that is not in the list is
// ignored.
void MotionBlurPostEffect::DeregisterObject(MotionBlurCaptureTarget* object) {
    auto& objects = Objects();
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end())
        objects.erase(it);
}

const std::vector<MotionBlurCaptureTarget*>& MotionBlurPostEffect::BlurredObjects() {
    return Objects();
}

// Skips the global keyword calls when nothing changed, which makes it cheap enough for Tick. With
// force the pair is written regardless, and the cached value is brought in line.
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

OndraEngine::RenderTexture* MotionBlurPostEffect::VelocityFieldTexture() const {
    return OndraEngine::IsAlive(_velocityFieldTexture) ? _velocityFieldTexture.Get() : nullptr;
}

OndraEngine::Camera* MotionBlurPostEffect::VelocityFieldCamera() const {
    return OndraEngine::IsAlive(_velocityFieldCamera) ? _velocityFieldCamera.Get() : nullptr;
}

void MotionBlurPostEffect::Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
                                RenderTextureManager&) {
    using namespace OndraEngine;
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    int W = 0, H = 0;
    EffectScreenSize(W, H);
    // Remembers the size the texture is built for, so that Tick can notice a later change of the
    // setting.
    _velocityBufferSize = s.velocityBufferSize;
    // Forced because the cached flag starts as false without saying anything about the global
    // keywords, so a plain comparison could skip the first write.
    AdjustShaderKeyword(_stretchBlurredGeometry, s.stretchBlurredGeometry, true,
                        "MOTION_BLUR_STRETCH_GEOMETRY_ON", "MOTION_BLUR_STRETCH_GEOMETRY_OFF");
    const bool quarter =
        _velocityBufferSize == MotionBlurPostEffectSettings::VelocityBufferSize::Quarter;
    // Integer division: a 1920 x 1080 screen gives 480 x 270 for Quarter, and 960 x 540 for any
    // other setting.
    RenderTextureManager::CreateRenderTexture(
        _velocityFieldTexture, std::string(ClassName()) + " Velocity Field",
        quarter ? W / 4 : W / 2, quarter ? H / 4 : H / 2, RenderTextureFormat::ARGB32, 16,
        FilterMode::Bilinear);
    _velocityFieldCaptureShader =
        Shader::Find(ferrox::NewString(CAPTURE_VELOCITY_FIELD_SHADER).Get());
    ferrox::Ref<GameObject> go =
        GameObject::New(ferrox::NewString(std::string(ClassName()) + " Velocity Camera").Get());
    go->set_hideFlags(HideFlags::HideAndDontSave);
    _velocityFieldCamera = go->AddComponent<Camera>();
    if (IsAlive(_velocityFieldCamera)) {
        _velocityFieldCamera->set_hideFlags(HideFlags::HideAndDontSave);
        // A disabled camera is not rendered by the engine on its own; it draws only when DoPass
        // calls RenderWithShader.
        _velocityFieldCamera->set_enabled(false);
    }
    _camera = camera;
}

// Releases the camera and the texture and clears both handles, so a repeated call finds nothing
// left to destroy.
void MotionBlurPostEffect::Destroy() {
    using namespace OndraEngine;
    // Destroys the whole game object made in Init; destroying the camera alone would leave an
    // empty hidden object behind.
    if (Camera* velocityCamera = VelocityFieldCamera())
        Object::DestroyImmediate(velocityCamera->get_gameObject().Get());
    _velocityFieldCamera = nullptr;
    if (RenderTexture* texture = VelocityFieldTexture()) {
        // The texture may still be the active render target, so it is unset first. Instance IDs
        // tell whether both handles mean the same engine object.
        ferrox::Ref<RenderTexture> active = RenderTexture::get_active();
        if (IsAlive(active) && active->GetInstanceID() == texture->GetInstanceID())
            RenderTexture::set_active(nullptr);
        Object::DestroyImmediate(texture);
    }
    _velocityFieldTexture = nullptr;
}

void MotionBlurPostEffect::Show() {
    _visible = true;
    SwitchKeywordPair("MOTION_BLUR_ENABLED", "MOTION_BLUR_DISABLED");
    // The matrices kept from before the effect was hidden may be long out of date, and using them
    // would smear the first visible frame.
    _firstTime = true;
}

void MotionBlurPostEffect::Hide() {
    _visible = false;
    SwitchKeywordPair("MOTION_BLUR_DISABLED", "MOTION_BLUR_ENABLED");
}

// Applies a changed stretch setting at once through the keywords, but answers Reset for a changed
// buffer size, because the texture is sized only in Init.
PostEffect::PipelineResetStatus MotionBlurPostEffect::Tick(PostEffectSettings* settings) {
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    AdjustShaderKeyword(_stretchBlurredGeometry, s.stretchBlurredGeometry, false,
                        "MOTION_BLUR_STRETCH_GEOMETRY_ON", "MOTION_BLUR_STRETCH_GEOMETRY_OFF");
    return s.velocityBufferSize == _velocityBufferSize ? PipelineResetStatus::DontReset
                                                       : PipelineResetStatus::Reset;
}

// Copies the main camera, lets the registered objects prepare, renders the velocity field, then
// lets them restore themselves. Neither the source nor the depth texture is used.
void MotionBlurPostEffect::DoPass(PostEffectSettings* settings, RenderTextureWrapper*,
                                  RenderTextureWrapper*, int passIndex) {
    using namespace OndraEngine;
    if (passIndex != 0)
        return;
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    Camera* velocityCamera = VelocityFieldCamera();
    if (velocityCamera == nullptr || !IsAlive(_camera))
        ferrox::RaiseNullReference();
    // CopyFrom overwrites the hidden camera's settings, so the clear flags, colour, target and
    // culling mask have to be set after it, on every pass.
    velocityCamera->CopyFrom(_camera.Get());
    velocityCamera->set_clearFlags(CameraClearFlags::SolidColor);
    velocityCamera->set_backgroundColor(Color(127.0f / 255.0f, 0.5f, 127.0f / 255.0f, 0.5f));
    RenderTexture* field = VelocityFieldTexture();
    velocityCamera->set_targetTexture(field);
    // The copied settings include the manager camera's buffers (the screen colour buffer):
    // the field's own buffers replace them, or the velocity render would draw over the frame.
    if (field != nullptr && field->Create())
        velocityCamera->SetTargetBuffers(field->get_colorBuffer(), field->get_depthBuffer());
    velocityCamera->set_cullingMask(s.cullingMask.m_Mask);

    const Matrix4x4 V = _camera->get_worldToCameraMatrix();
    // The true argument asks for the projection as used when rendering into a texture, which can
    // differ from the camera's own matrix between graphics platforms.
    const Matrix4x4 VP = GL::GetGPUProjectionMatrix(_camera->get_projectionMatrix(), true) * V;
    // With no previous frame, the current matrices serve as the old ones, so the camera
    // contributes no motion.
    if (_firstTime) {
        _prevV = V;
        _prevVP = VP;
    }
    // Works on a copy, so a change to the shared list during the callbacks or the render cannot
    // invalidate the loops, and both loops visit the same objects.
    const std::vector<MotionBlurCaptureTarget*> objects = Objects();
    for (MotionBlurCaptureTarget* object : objects)
        object->PreMotionRender(_prevV, _prevVP);
    _firstTime = false;
    // Replaced only after every PreMotionRender has read the old matrices. Moving this above the
    // loop would hide all camera motion from the capture materials.
    _prevV = V;
    _prevVP = VP;
    // Draws the objects with the capture shader in place of their own, matching its sub-shaders by
    // the RenderType tag.
    velocityCamera->RenderWithShader(_velocityFieldCaptureShader.Get(),
                                     ferrox::NewString("RenderType").Get());
    // Has to follow the render, as this is where the objects get their normal materials and
    // renderers back.
    for (MotionBlurCaptureTarget* object : objects)
        object->PostMotionRender();
}

void MotionBlurPostEffect::PatchCompose(PostEffectSettings* settings,
                                        OndraEngine::Material* composeMaterial) {
    auto& s = SettingsAs<MotionBlurPostEffectSettings>(settings);
    SetMaterialFloat(composeMaterial, "_BlurScale", s.blurScale);
    // The texture is passed as null when it was not made or has been destroyed.
    SetMaterialTexture(composeMaterial, "_Velocity", VelocityFieldTexture());
}

} // namespace PostProcessing
