#pragma once
// Motion blur: a hidden camera renders a screen-space velocity field (the replacement shader
// over every object; capture components give their objects their previous transforms) into
// a texture of its own, which the compose shader smears the frame along.

#include "PostProcessing/PostEffect.h"
#include "engine-api/Values/Matrix4x4.h"
#include "ferrox/runtime/Ref.h"

#include <vector>

namespace OndraEngine {
class RenderTexture;
class Shader;
} // namespace OndraEngine

namespace PostProcessing {

// What a capture component does around the velocity render (the objects that blur with their
// own motion).
class MotionBlurCaptureTarget {
public:
    virtual ~MotionBlurCaptureTarget() = default;
    virtual void PreMotionRender(OndraEngine::Matrix4x4& prevV, OndraEngine::Matrix4x4& prevVP) = 0;
    virtual void PostMotionRender() = 0;
};

class MotionBlurPostEffect final : public PostEffect {
public:
    static constexpr const char* CAPTURE_VELOCITY_FIELD_SHADER =
        "Kelmira/Post Effect/Motion Blur (Capture Velocity Field)";

    const char* ClassName() const override { return "MotionBlurPostEffect"; }
    static void RegisterObject(MotionBlurCaptureTarget* object);
    static void DeregisterObject(MotionBlurCaptureTarget* object);
    static const std::vector<MotionBlurCaptureTarget*>& BlurredObjects();
    static void AdjustShaderKeyword(bool& cachedEnabled, bool actualEnabled, bool force,
                                    const char* enableKeyword, const char* disableKeyword);

    void Init(PostEffectSettings* settings, OndraEngine::Camera* camera,
              RenderTextureManager& manager) override;
    void Destroy() override;
    void Show() override;
    void Hide() override;
    int GetPassCount() override { return 1; }
    PipelineResetStatus Tick(PostEffectSettings* settings) override;
    void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                RenderTextureWrapper* sourceDepth, int passIndex) override;
    void PatchCompose(PostEffectSettings* settings,
                      OndraEngine::Material* composeMaterial) override;

    // Null when not made or destroyed.
    OndraEngine::RenderTexture* VelocityFieldTexture() const;
    OndraEngine::Camera* VelocityFieldCamera() const;
    const OndraEngine::Matrix4x4& PrevV() const { return _prevV; }
    const OndraEngine::Matrix4x4& PrevVP() const { return _prevVP; }
    bool FirstTime() const { return _firstTime; }

private:
    ferrox::Ref<OndraEngine::Camera> _camera;
    ferrox::Ref<OndraEngine::Camera> _velocityFieldCamera;
    ferrox::Ref<OndraEngine::RenderTexture> _velocityFieldTexture;
    ferrox::Ref<OndraEngine::Shader> _velocityFieldCaptureShader;
    OndraEngine::Matrix4x4 _prevV{};
    OndraEngine::Matrix4x4 _prevVP{};
    bool _firstTime = true;
    MotionBlurPostEffectSettings::VelocityBufferSize _velocityBufferSize =
        MotionBlurPostEffectSettings::VelocityBufferSize::Quarter;
    bool _stretchBlurredGeometry = false;
};

} // namespace PostProcessing
