/*
 * Creates effects by class name and wraps the engine calls they share: global keywords, hidden
 * materials, material properties and the blur step. Creation looks in a table filled at run time
 * before the fixed built-in one. The property helpers all pass through one null check, so a
 * missing material raises the same error whichever property is set. Strings are converted to
 * run-time strings here, which lets the effects work with plain C++ ones.
 */
#include "PostProcessing/PostEffect.h"

#include "PostProcessing/Effects/BlurEffects.h"
#include "PostProcessing/Effects/ComposeEffects.h"
#include "PostProcessing/Effects/MotionBlurPostEffect.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <map>

namespace PostProcessing {

namespace {

// Built on first use, so effects can be registered during static initialisation, whatever the
// order of the source files.
std::map<std::string, PostEffectMaker>& Registered() {
    static std::map<std::string, PostEffectMaker> makers;
    return makers;
}

} // namespace

// A second registration under the same name replaces the first. A null maker removes the entry,
// which also brings back a built-in effect that the entry had been covering.
void RegisterPostEffect(const std::string& effectType, PostEffectMaker maker) {
    if (maker != nullptr)
        Registered()[effectType] = maker;
    else
        Registered().erase(effectType);
}

std::unique_ptr<PostEffect> CreatePostEffect(const std::string& effectType) {
    // Looked up first, so a registered maker wins over a built-in effect of the same name.
    auto registered = Registered().find(effectType);
    if (registered != Registered().end())
        return registered->second();
    using Maker = PostEffectMaker;
    // Built once, on the first call that gets past the registered makers. Each entry makes a new
    // instance per call, so effects do not share their member state.
    static const std::map<std::string, Maker> makers = {
        {"BloomPostEffect", [] { return std::unique_ptr<PostEffect>(new BloomPostEffect); }},
        {"BloomWithLensGlarePostEffect",
         [] { return std::unique_ptr<PostEffect>(new BloomWithLensGlarePostEffect); }},
        {"BlurPostEffect", [] { return std::unique_ptr<PostEffect>(new BlurPostEffect); }},
        {"DepthOfFieldPostEffect",
         [] { return std::unique_ptr<PostEffect>(new DepthOfFieldPostEffect); }},
        {"ColorCorrectionPostEffect",
         [] { return std::unique_ptr<PostEffect>(new ColorCorrectionPostEffect); }},
        {"VignettingPostEffect",
         [] { return std::unique_ptr<PostEffect>(new VignettingPostEffect); }},
        {"ChromaticAberrationPostEffect",
         [] { return std::unique_ptr<PostEffect>(new ChromaticAberrationPostEffect); }},
        {"MotionBlurPostEffect",
         [] { return std::unique_ptr<PostEffect>(new MotionBlurPostEffect); }},
    };
    auto it = makers.find(effectType);
    // An unknown name gives null rather than an error, so the caller has to test the result.
    return it != makers.end() ? it->second() : nullptr;
}

// Keeps the two keywords opposite to each other. They are global, so the switch reaches every
// material whose shader uses them, not just one effect's own.
void SwitchKeywordPair(const char* on, const char* off) {
    EnableGlobalKeyword(on);
    DisableGlobalKeyword(off);
}

void EnableGlobalKeyword(const char* name) {
    OndraEngine::Shader::EnableKeyword(ferrox::NewString(name).Get());
}

void DisableGlobalKeyword(const char* name) {
    OndraEngine::Shader::DisableKeyword(ferrox::NewString(name).Get());
}

// The caller owns the material and should release it with DestroyEffectMaterial. The result can be
// null, so it needs a check before use.
ferrox::Ref<OndraEngine::Material> CreateEffectMaterial(const char* shaderName,
                                                        const std::string& name) {
    ferrox::Ref<OndraEngine::Shader> shader =
        OndraEngine::Shader::Find(ferrox::NewString(shaderName).Get());
    ferrox::Ref<OndraEngine::Material> material;
    if (OndraEngine::IsAlive(shader)) {
        material = OndraEngine::Material::New(shader.Get());
    } else {
        // The script constructor refuses a null shader, while the engine makes a material
        // without one: the material is made over any loaded shader (the program's compose
        // shader is one), then its shader is cleared, which rebuilds its properties empty.
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Shader>());
        auto any = OndraEngine::As<OndraEngine::Shader>(
            OndraEngine::Object::FindObjectOfType(type.Get()).Get());
        if (!OndraEngine::IsAlive(any))
            return nullptr;
        material = OndraEngine::Material::New(any.Get());
        material->set_shader(nullptr);
    }
    // Applies to both ways of making the material: it stays out of the hierarchy, is not saved
    // with the scene and is not unloaded automatically, so it lives until it is destroyed
    // explicitly.
    material->set_hideFlags(OndraEngine::HideFlags::HideAndDontSave);
    material->set_name(ferrox::NewString(name).Get());
    return material;
}

// Also accepts a null or already destroyed material. The caller's handle is cleared in every case,
// so calling it twice does no harm.
void DestroyEffectMaterial(ferrox::Ref<OndraEngine::Material>& material) {
    if (OndraEngine::IsAlive(material))
        OndraEngine::Object::DestroyImmediate(material.Get());
    material = nullptr;
}

void EffectScreenSize(int& width, int& height) {
    PostProcessManager::GetScreenSize(width, height);
}

// Blurs along one axis, so a full blur takes two calls, the second reading what the first wrote.
// Dividing by the source size turns texels into texture coordinates: a spread of 2 on a source 512
// wide gives an offset of 2 / 512 = 0.0039. The division means the source size must not be zero.
void SeparableBlurStep(OndraEngine::Material* material, bool horizontal, float spread,
                       RenderTextureWrapper& source, RenderTextureWrapper& destination) {
    if (horizontal)
        SetMaterialVector(material, "offsets", spread / static_cast<float>(source.Width()), 0.0f,
                          0.0f, 0.0f);
    else
        SetMaterialVector(material, "offsets", 0.0f, spread / static_cast<float>(source.Height()),
                          0.0f, 0.0f);
    RenderTextureManager::Blit(&source, &destination, material, 0);
}

namespace {

// Turns a null material into the run time's null reference error instead of a crash on a null
// pointer.
OndraEngine::Material& MaterialOrRaise(OndraEngine::Material* material) {
    if (material == nullptr)
        ferrox::RaiseNullReference();
    return *material;
}

} // namespace

void SetMaterialVector(OndraEngine::Material* material, const char* name, float x, float y, float z,
                       float w) {
    MaterialOrRaise(material).SetVector(ferrox::NewString(name).Get(),
                                        OndraEngine::Vector4(x, y, z, w));
}

void SetMaterialFloat(OndraEngine::Material* material, const char* name, float value) {
    MaterialOrRaise(material).SetFloat(ferrox::NewString(name).Get(), value);
}

// Only the material is checked here; a null texture is passed on as it is, which PatchCompose in
// the motion blur can do when its velocity texture is gone.
void SetMaterialTexture(OndraEngine::Material* material, const char* name,
                        OndraEngine::Texture* texture) {
    MaterialOrRaise(material).SetTexture(ferrox::NewString(name).Get(), texture);
}

} // namespace PostProcessing
