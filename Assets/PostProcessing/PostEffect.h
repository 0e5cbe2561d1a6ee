#pragma once
// The base of every post effect and the helpers the effects share. An effect registers its
// texture demands and makes its materials in Init, runs numbered passes, switches its global
// shader keywords in Show/Hide/Tick and hands its results to the compose material.

#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/RenderTextureWrapper.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/Ref.h"

#include <memory>
#include <string>

namespace OndraEngine {
class Camera;
class Texture;
} // namespace OndraEngine

namespace PostProcessing {

class RenderTextureManager;

class PostEffect {
public:
    enum class PipelineResetStatus : int32_t { Reset = 0, DontReset = 1 };

    virtual ~PostEffect() = default;
    virtual const char* ClassName() const = 0;

    virtual void Init(PostEffectSettings* settings, OndraEngine::Camera* postProcessManagerCamera,
                      RenderTextureManager& renderTextureManager) {
        (void)settings, (void)postProcessManagerCamera, (void)renderTextureManager;
    }
    virtual void Destroy() {}
    virtual void Show() { _visible = true; }
    virtual void Hide() { _visible = false; }
    virtual int GetPassCount() { return 0; }
    virtual PipelineResetStatus Tick(PostEffectSettings* settings) {
        (void)settings;
        return PipelineResetStatus::DontReset;
    }
    virtual void DoPass(PostEffectSettings* settings, RenderTextureWrapper* source,
                        RenderTextureWrapper* sourceDepth, int passIndex) {
        (void)settings, (void)source, (void)sourceDepth, (void)passIndex;
    }
    virtual void PatchCompose(PostEffectSettings* settings,
                              OndraEngine::Material* composeMaterial) {
        (void)settings, (void)composeMaterial;
    }
    bool IsVisible() const { return _visible; }

protected:
    bool _visible = false;
};

// A new effect of that class name, or null for a name no effect has.
std::unique_ptr<PostEffect> CreatePostEffect(const std::string& effectType);
// Adds (or, with null, removes) an effect class beside the built-in ones; the game's own
// effects and tests come in this way.
using PostEffectMaker = std::unique_ptr<PostEffect> (*)();
void RegisterPostEffect(const std::string& effectType, PostEffectMaker maker);

// --- shared helpers ---

// Switches a keyword pair in the global set (Shader.EnableKeyword / DisableKeyword): `on`
// enabled and `off` disabled.
void SwitchKeywordPair(const char* on, const char* off);
void EnableGlobalKeyword(const char* name);
void DisableGlobalKeyword(const char* name);
// A new hidden material (hide flags 13) of the shader found by name (Shader.Find), named
// `name`; a shader not found leaves the material without one (null only while no shader at all
// is loaded).
ferrox::Ref<OndraEngine::Material> CreateEffectMaterial(const char* shaderName,
                                                        const std::string& name);
// Destroys the material at once and forgets it.
void DestroyEffectMaterial(ferrox::Ref<OndraEngine::Material>& material);
// The screen size every effect sizes its textures by.
void EffectScreenSize(int& width, int& height);
// One separable blur step: "offsets" = (spread / width, 0) or (0, spread / height) of the
// source, then the blit with pass 0.
void SeparableBlurStep(OndraEngine::Material* material, bool horizontal, float spread,
                       RenderTextureWrapper& source, RenderTextureWrapper& destination);

// Material properties by name; a null material raises the null reference.
void SetMaterialVector(OndraEngine::Material* material, const char* name, float x, float y, float z,
                       float w);
void SetMaterialFloat(OndraEngine::Material* material, const char* name, float value);
void SetMaterialTexture(OndraEngine::Material* material, const char* name,
                        OndraEngine::Texture* texture);

} // namespace PostProcessing
