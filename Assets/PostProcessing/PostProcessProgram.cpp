/*
 * Turns a configuration into a list of effect objects and runs them over a rendered frame. The
 * constructor creates the effects and their textures; Update then ticks them, matches their
 * visibility to the settings and rebuilds when the effect set or a texture layout changes. Execute
 * runs the effects' passes and merges their results in one final blit through the compose
 * material, while ExecuteDebug shows the intermediate textures instead. The configuration is
 * passed into each call rather than kept, so the caller may swap it between calls.
 */
#include "PostProcessing/PostProcessProgram.h"

#include "engine-api/Drawing/GL.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace PostProcessing {

namespace {

void DrawUnitQuad() {
    RenderTextureManager::DrawScreenQuad();
}

} // namespace

PostProcessProgram::PostProcessProgram(OndraEngine::Shader* composeShader,
                                       PostProcessConfiguration* config,
                                       OndraEngine::Camera* postProcessManagerCamera)
    : _postProcessManagerCamera(postProcessManagerCamera),
      _renderTextureManager(std::make_unique<RenderTextureManager>()) {
    if (composeShader == nullptr)
        ferrox::RaiseNullReference();
    _composeMaterial = OndraEngine::Material::New(composeShader);
    _composeMaterial->set_hideFlags(OndraEngine::HideFlags::HideAndDontSave);
    _composeMaterial->set_name(
        ferrox::NewString(std::string(ClassName()) + " Compositor Material").Get());
    CollectEffects(config);
    // The first collection forces a Show or Hide on every effect, so that each starts in the state
    // its settings ask for, whatever IsVisible says before that.
    CollectPasses(config, false, true);
}

// The manager calls DestroyResources itself before dropping the program, so this is often a second
// run; the effects stay in the list and must bear Hide and Destroy twice.
PostProcessProgram::~PostProcessProgram() {
    DestroyResources();
}

// Settings are looked up by the effect's class name. A missing entry raises instead of returning
// null, so a configuration passed to this program must cover all its effects.
PostEffectSettings* PostProcessProgram::SettingsOf(PostProcessConfiguration* config,
                                                   const PostEffect& effect) {
    if (config == nullptr)
        ferrox::RaiseNullReference();
    PostEffectSettings* settings = config->GetSettings(effect.ClassName());
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    return settings;
}

// The map stores positions in the list, not pointers. The returned pointer is valid until
// CollectEffects next clears that list.
PostEffect* PostProcessProgram::Effect(const std::string& effectType) const {
    auto it = _postEffectsMap.find(effectType);
    return it != _postEffectsMap.end() ? _postEffectsList[static_cast<size_t>(it->second)].get()
                                       : nullptr;
}

// List order follows the configuration's type order and decides the order of effects within a pass
// and in the compose step. Types A and B get indexes 0 and 1. Clearing the list deletes the old
// effects, so Update hides and destroys them first. An unknown type raises.
void PostProcessProgram::CollectEffects(PostProcessConfiguration* config) {
    if (config == nullptr)
        ferrox::RaiseNullReference();
    config->Init();
    _postEffectsMap.clear();
    _postEffectsList.clear();
    for (const std::string& type : config->GetPostEffectTypes()) {
        std::unique_ptr<PostEffect> effect = CreatePostEffect(type);
        if (effect == nullptr)
            ferrox::RaiseArgument("No post effect of type " + type);
        _postEffectsMap[type] = static_cast<int>(_postEffectsList.size());
        _postEffectsList.push_back(std::move(effect));
    }
}

// Initialises each effect with its settings and finds the highest pass count: effects with 1, 3
// and 2 passes give 3. destroyFirst is for reusing effect objects that are already initialised.
// Textures are created once at the end, after every effect's Init has had the texture manager.
void PostProcessProgram::CollectPasses(PostProcessConfiguration* config, bool destroyFirst,
                                       bool firstTime) {
    _maxPassCount = 0;
    for (auto& effect : _postEffectsList) {
        PostEffectSettings* settings = SettingsOf(config, *effect);
        if (settings == nullptr)
            ferrox::RaiseNullReference();
        if (destroyFirst) {
            AdjustVisibility(*effect, false, false);
            effect->Destroy();
        }
        effect->Init(settings, _postProcessManagerCamera.Get(), *_renderTextureManager);
        _maxPassCount = std::max(_maxPassCount, effect->GetPassCount());
        AdjustVisibility(*effect, settings->IsEnabled(), firstTime);
    }
    _renderTextureManager->CreateAllRenderTextures();
}

// Calls Show or Hide only when the state changes, so that the per-frame call from Update does not
// restart a visible effect; force makes the call regardless.
void PostProcessProgram::AdjustVisibility(PostEffect& effect, bool show, bool force) {
    if (show) {
        if (!effect.IsVisible() || force)
            effect.Show();
    } else if (effect.IsVisible() || force) {
        effect.Hide();
    }
}

void PostProcessProgram::Update(PostProcessConfiguration* config) {
    if (config == nullptr)
        ferrox::RaiseNullReference();
    // A change here replaces the effect objects themselves, so the old ones are shut down before
    // their textures and the list go.
    if (config->SettingsChanged()) {
        for (auto& effect : _postEffectsList) {
            AdjustVisibility(*effect, false, false);
            effect->Destroy();
        }
        _renderTextureManager->DestroyAllRenderTextures();
        CollectEffects(config);
        CollectPasses(config, false, false);
    }
    if (_postEffectsList.empty())
        return;
    // The reset is acted on after the loop: every effect is ticked first, and several requests in
    // one frame cost a single rebuild.
    bool reset = false;
    for (auto& effect : _postEffectsList) {
        PostEffectSettings* settings = SettingsOf(config, *effect);
        if (settings == nullptr)
            ferrox::RaiseNullReference();
        if (effect->Tick(settings) == PostEffect::PipelineResetStatus::Reset)
            reset = true;
        AdjustVisibility(*effect, settings->IsEnabled(), false);
    }
    if (reset) {
        _renderTextureManager->DestroyAllRenderTextures();
        // Keeps the effect objects, unlike the rebuild above, but destroys and initialises each
        // again so that it picks up the new textures.
        CollectPasses(config, true, false);
    }
}

// Passes run across effects, not effect by effect: if A has one pass and B three, the order is A0,
// B0, B1, B2. Hidden effects are skipped in the passes and in the compose step. All visible
// effects must patch the compose material before the blit, which writes the destination once.
void PostProcessProgram::Execute(PostProcessConfiguration* config, RenderTextureWrapper* source,
                                 RenderTextureWrapper* sourceDepth,
                                 RenderTextureWrapper* destination) {
    for (int pass = 0; pass < _maxPassCount; ++pass)
        for (auto& effect : _postEffectsList)
            if (effect->IsVisible() && pass < effect->GetPassCount())
                effect->DoPass(SettingsOf(config, *effect), source, sourceDepth, pass);
    if (_composeMaterial == nullptr)
        ferrox::RaiseNullReference();
    for (auto& effect : _postEffectsList)
        if (effect->IsVisible())
            effect->PatchCompose(SettingsOf(config, *effect), _composeMaterial.Get());
    RenderTextureManager::Blit(source, destination, _composeMaterial.Get(), 0);
}

// Fills the destination with the source, without the compose step, then draws a row of thumbnails
// along the y = 0 edge, one for each pass. The debug material is created on first use and kept.
void PostProcessProgram::ExecuteDebug(PostProcessConfiguration* config,
                                      RenderTextureWrapper* source,
                                      RenderTextureWrapper* sourceDepth,
                                      RenderTextureWrapper* destination, DebugOutput debugOutput) {
    using OndraEngine::GL;
    using OndraEngine::RenderTexture;
    if (_debugMaterial == nullptr)
        _debugMaterial =
            CreateEffectMaterial(DEBUG_OUTPUT_SHADER, std::string(ClassName()) + " Debug Material");
    if (_debugMaterial == nullptr)
        ferrox::RaiseNullReference();
    if (destination == nullptr)
        ferrox::RaiseNullReference();
    const OndraEngine::Color black(0.0f, 0.0f, 0.0f, 0.0f);
    destination->SetAsDestination();
    GL::Clear(true, true, black);
    RenderTextureManager::Blit(source, destination, _debugMaterial.Get(), 0);

    const int W = destination->Width();
    float x = 0.0f;
    const auto& ubers = _renderTextureManager->UberTextures();
    // Also protects the division by _maxPassCount below.
    if (ubers.empty() || _maxPassCount <= 0)
        return;
    int maxW = 0;
    // Blanks the uber textures so that the thumbnails show what this call's passes draw, and finds
    // the widest one as the common scale.
    for (const auto& uber : ubers) {
        RenderTexture* texture = uber->Texture();
        RenderTexture::set_active(texture);
        if (texture == nullptr)
            continue;
        GL::Viewport(OndraEngine::Rect(0.0f, 0.0f, static_cast<float>(texture->get_width()),
                                       static_cast<float>(texture->get_height())));
        GL::Clear(false, true, black);
        maxW = std::max(maxW, texture->get_width());
    }
    const int cellW = W / _maxPassCount;
    for (int pass = 0; pass < _maxPassCount; ++pass) {
        // With one uber texture, odd passes show the even one again.
        const size_t index = static_cast<size_t>(pass % 2) < ubers.size() ? size_t(pass % 2) : 0;
        RenderTexture* T = ubers[index]->Texture();
        // Each pass is followed at once by its thumbnail, because a later pass can draw over the
        // same texture. The destination is bound again since the passes may leave another target
        // active.
        for (auto& effect : _postEffectsList)
            if (effect->IsVisible())
                effect->DoPass(SettingsOf(config, *effect), source, sourceDepth, pass);
        destination->SetAsDestination();
        const float cellX = x;
        x += static_cast<float>(cellW); // every pass keeps its cell, drawn or not
        if (T == nullptr || maxW == 0)
            continue;
        // The widest texture fills its cell less 2 pixels, and others shrink in proportion. With
        // 300-pixel cells and a widest texture of 512, a 256 by 128 one is 298 * 256 / 512 = 149
        // wide and 74.5 high, truncated to 74.
        const float thumbW = static_cast<float>(cellW - 2) * static_cast<float>(T->get_width()) /
                             static_cast<float>(maxW);
        const float thumbH =
            static_cast<float>(T->get_height()) / static_cast<float>(T->get_width()) * thumbW;
        // Whole pixels, truncated.
        GL::Viewport(OndraEngine::Rect(static_cast<float>(static_cast<int>(cellX)), 0.0f,
                                       static_cast<float>(static_cast<int>(thumbW)),
                                       static_cast<float>(static_cast<int>(thumbH))));
        SetMaterialTexture(_debugMaterial.Get(), "_MainTex", T);
        SetMaterialVector(_debugMaterial.Get(), "_MainTex_ST", 1.0f, 1.0f, 0.0f, 0.0f);
        // The enum value serves as the shader pass index, 0 for Color and 1 for Alpha; the manager
        // does not come here with Nothing, which is -1.
        _debugMaterial->SetPass(static_cast<int>(debugOutput));
        DrawUnitQuad();
    }
}

void PostProcessProgram::PlayEffect(PostProcessConfiguration* config,
                                    const std::string& effectType) {
    PostEffect* effect = Effect(effectType);
    if (effect == nullptr)
        return;
    PostEffectSettings* settings = SettingsOf(config, *effect);
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    // The flag has to be set along with Show, or the next Update would hide the effect again. Show
    // runs even if the effect is already visible.
    settings->SetEnabled(true);
    effect->Show();
}

// An unknown effect is ignored. For a known one the enabled flag is cleared too, since Update
// would otherwise bring it back on the next frame.
void PostProcessProgram::StopEffect(PostProcessConfiguration* config,
                                    const std::string& effectType) {
    PostEffect* effect = Effect(effectType);
    if (effect == nullptr)
        return;
    effect->Hide();
    PostEffectSettings* settings = SettingsOf(config, *effect);
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    settings->SetEnabled(false);
}

void PostProcessProgram::DestroyResources() {
    DestroyEffectMaterial(_composeMaterial);
    DestroyEffectMaterial(_debugMaterial);
    // Effects are shut down before the shared render textures they may still be using.
    for (auto& effect : _postEffectsList) {
        effect->Hide();
        effect->Destroy();
    }
    if (_renderTextureManager != nullptr)
        _renderTextureManager->DestroyAllRenderTextures();
}

} // namespace PostProcessing
