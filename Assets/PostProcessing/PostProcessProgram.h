#pragma once
// A post-process program: one effect per effect type of a configuration, the textures their
// passes need, the compose material, and the number of passes. Each frame it is ticked
// (rebuilt when the configuration's settings changed or an effect asks for a reset) and,
// after the camera rendered, executed: all effects' passes interleaved by pass index, then
// every visible effect patches the compose material, then one full-screen compose draw.
// Script code over the engine's script classes.

#include "PostProcessing/PostEffect.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "ferrox/runtime/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PostProcessing {

class PostProcessProgram {
public:
    using DebugOutput = PostProcessing::DebugOutput;
    static constexpr const char* DEBUG_OUTPUT_SHADER = "Kelmira/Post Effect/Debug Output";

    PostProcessProgram(OndraEngine::Shader* composeShader, PostProcessConfiguration* config,
                       OndraEngine::Camera* postProcessManagerCamera);
    ~PostProcessProgram();
    PostProcessProgram(const PostProcessProgram&) = delete;
    PostProcessProgram& operator=(const PostProcessProgram&) = delete;
    const char* ClassName() const { return "PostProcessProgram"; }

    void Update(PostProcessConfiguration* config);
    void Execute(PostProcessConfiguration* config, RenderTextureWrapper* source,
                 RenderTextureWrapper* sourceDepth, RenderTextureWrapper* destination);
    void ExecuteDebug(PostProcessConfiguration* config, RenderTextureWrapper* source,
                      RenderTextureWrapper* sourceDepth, RenderTextureWrapper* destination,
                      DebugOutput debugOutput);
    void PlayEffect(PostProcessConfiguration* config, const std::string& effectType);
    void StopEffect(PostProcessConfiguration* config, const std::string& effectType);
    void DestroyResources();

    void CollectEffects(PostProcessConfiguration* config);
    void CollectPasses(PostProcessConfiguration* config, bool destroyFirst, bool firstTime);
    static void AdjustVisibility(PostEffect& effect, bool show, bool force);

    int MaxPassCount() const { return _maxPassCount; }
    OndraEngine::Material* ComposeMaterial() const { return _composeMaterial.Get(); }
    OndraEngine::Material* DebugMaterial() const { return _debugMaterial.Get(); }
    const std::vector<std::unique_ptr<PostEffect>>& Effects() const { return _postEffectsList; }
    // The effect of that type, or null.
    PostEffect* Effect(const std::string& effectType) const;
    RenderTextureManager& TextureManager() { return *_renderTextureManager; }

private:
    PostEffectSettings* SettingsOf(PostProcessConfiguration* config, const PostEffect& effect);

    ferrox::Ref<OndraEngine::Camera> _postProcessManagerCamera;
    ferrox::Ref<OndraEngine::Material> _composeMaterial;
    ferrox::Ref<OndraEngine::Material> _debugMaterial;
    int _maxPassCount = 0;
    std::map<std::string, int> _postEffectsMap;
    std::vector<std::unique_ptr<PostEffect>> _postEffectsList;
    std::unique_ptr<RenderTextureManager> _renderTextureManager;
};

} // namespace PostProcessing
