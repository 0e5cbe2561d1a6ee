#include "PostProcessing/PostEffect.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "GfxDevice/ShaderProperties.h"
#include "PostProcessing/Effects/BlurEffects.h"
#include "PostProcessing/Effects/ComposeEffects.h"
#include "PostProcessing/Effects/MotionBlurPostEffect.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/PostProcessShading.h"
#include "PostProcessing/RenderTextureManager.h"
#include "RenderTextures/RenderTexture.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Utilities/EngineServices.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <map>

namespace PostProcessing {

namespace {

std::map<std::string, PostEffectMaker>& Registered() {
    static std::map<std::string, PostEffectMaker> makers;
    return makers;
}

} // namespace

int PropertyID(const std::string& name) {
    return ShaderPropertyNamesSlot().Get().PropertyNameToID(name);
}

RenderTexture* RenderTextureByID(int instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID_RenderTexture
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

// The wrapper stays bound to its engine object, which keeps it alive.
OndraEngine::Material* ScriptMaterial(Ondra::Material* material) {
    return OndraEngine::As<OndraEngine::Material>(GetScriptingWrapperForObject(material)).Get();
}

OndraEngine::RenderTexture* ScriptRenderTexture(RenderTexture* texture) {
    return OndraEngine::As<OndraEngine::RenderTexture>(GetScriptingWrapperForObject(texture)).Get();
}

OndraEngine::Shader* ScriptShader(Shader* shader) {
    return OndraEngine::As<OndraEngine::Shader>(GetScriptingWrapperForObject(shader)).Get();
}

OndraEngine::Camera* ScriptCamera(Camera* camera) {
    return OndraEngine::As<OndraEngine::Camera>(GetScriptingWrapperForObject(camera)).Get();
}

Camera* NativeCamera(OndraEngine::Camera* camera) {
    Object* object =
        camera != nullptr ? FindObjectByInstanceIDNoLock(camera->GetInstanceID()) : nullptr;
    return object != nullptr && object->IsDerivedFrom(Camera::kClassID)
               ? static_cast<Camera*>(object)
               : nullptr;
}

RenderTexture* NativeRenderTexture(OndraEngine::RenderTexture* texture) {
    return texture != nullptr ? RenderTextureByID(texture->GetInstanceID()) : nullptr;
}

void RegisterPostEffect(const std::string& effectType, PostEffectMaker maker) {
    if (maker != nullptr)
        Registered()[effectType] = maker;
    else
        Registered().erase(effectType);
}

std::unique_ptr<PostEffect> CreatePostEffect(const std::string& effectType) {
    auto registered = Registered().find(effectType);
    if (registered != Registered().end())
        return registered->second();
    using Maker = PostEffectMaker;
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
    return it != makers.end() ? it->second() : nullptr;
}

void SwitchKeywordPair(const char* on, const char* off) {
    EnableGlobalShaderKeyword(on);
    DisableGlobalShaderKeyword(off);
}

void EnableGlobalKeyword(const char* name) {
    EnableGlobalShaderKeyword(name);
}

void DisableGlobalKeyword(const char* name) {
    DisableGlobalShaderKeyword(name);
}

Ondra::Material* CreateEngineEffectMaterial(const char* shaderName, const std::string& name) {
    Shader* shader = FindShaderByName(shaderName);
    Ondra::Material* material = nullptr;
    if (shader != nullptr) {
        material = Ondra::Material::CreateMaterial(*shader, kHideAndDontSave);
    } else {
        material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        if (material != nullptr) {
            material->Reset();
            material->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
            material->SetHideFlags(kHideAndDontSave);
        }
    }
    if (material != nullptr)
        material->SetName(name.c_str());
    return material;
}

void DestroyEngineEffectMaterial(Ondra::Material*& material) {
    if (material != nullptr)
        DestroySingleObject(material);
    material = nullptr;
}

ferrox::Ref<OndraEngine::Material> CreateEffectMaterial(const char* shaderName,
                                                        const std::string& name) {
    ferrox::Ref<OndraEngine::Shader> shader =
        OndraEngine::Shader::Find(ferrox::NewString(shaderName).Get());
    ferrox::Ref<OndraEngine::Material> material;
    if (OndraEngine::IsAlive(shader)) {
        material = OndraEngine::Material::New(shader.Get());
        material->set_hideFlags(OndraEngine::HideFlags::HideAndDontSave);
        material->set_name(ferrox::NewString(name).Get());
    } else {
        // The script constructor refuses a null shader; the engine makes the material
        // without one.
        material = ScriptMaterial(CreateEngineEffectMaterial(shaderName, name));
    }
    return material;
}

void DestroyEffectMaterial(ferrox::Ref<OndraEngine::Material>& material) {
    if (OndraEngine::IsAlive(material))
        OndraEngine::Object::DestroyImmediate(material.Get());
    material = nullptr;
}

void EffectScreenSize(int& width, int& height) {
    PostProcessManager::GetScreenSize(width, height);
}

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

void SetMaterialTexture(OndraEngine::Material* material, const char* name,
                        OndraEngine::Texture* texture) {
    MaterialOrRaise(material).SetTexture(ferrox::NewString(name).Get(), texture);
}

} // namespace PostProcessing
