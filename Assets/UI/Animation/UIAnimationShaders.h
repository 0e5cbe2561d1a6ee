// Shader players: for the length of a run the object's overridable widgets draw with a copy of
// their material under the player's shader, whose properties the player drives from the
// progress; at the end the override is removed. The dissolve player drives 3-D models' own
// materials instead.
#pragma once

#include "UI/Animation/Materials/IOverridableMaterial.h"
#include "UI/Animation/UIAnimation.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector4.h"

#include <vector>

namespace Vorn::UIAnimation {

// Each field list is written once and expanded twice: the class body declares the members from it,
// and the describe block in the source file records them for scripts. A field added to the list
// reaches both. F receives the type, the name and the access flag.
#define VORN_UIANIMATIONSHADER_FIELDS(F)                                                           \
    F(bool, animateChildren, ferrox::kFieldPublic)                                                 \
    F(bool, revertMaterialAtTheEnd, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::Shader>, _cachedShader, ferrox::kFieldPrivate)

// Base of the widget shader players. A subclass supplies a shader name and writes its properties
// in OnUpdate; finding the widgets, copying their materials and undoing the change happen here.
class UIAnimationShader : public UIAnimation {
    FERROX_CLASS(UIAnimationShader, UIAnimation)
public:
    // With animateChildren off, only behaviours on the player's own object are considered; with it
    // on, those on its children as well.
    VORN_UIANIMATIONSHADER_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationShader() : revertMaterialAtTheEnd(true) {}
    // The name is the key for the shader lookup. The result is cached per player, so the name
    // should stay the same for an object's lifetime.
    virtual const char* GetShaderName() const = 0;
    // Found by name on the first read, and again while none was found.
    ferrox::Ref<OndraEngine::Shader> get_shader();
    // The materials the players write to: the override, then the draw material, of every
    // widget changed at the last play.
    std::vector<ferrox::Ref<OndraEngine::Material>> GetEnumerator() const;

protected:
    // An override has to call this before it touches materials, because GetEnumerator has nothing
    // from this play until it returns.
    void OnPlay() override;
    // Empty, so a player that only needs the shader swapped does not have to write an update.
    void OnUpdate(float) override {}
    // Empties the list of changed widgets, so an override does its work on the materials before
    // calling it.
    void OnStop() override;

private:
    // The widgets given an override at the last play, with the components that own them.
    std::vector<std::pair<ferrox::Ref<OndraEngine::Component>, IOverridableMaterial*>>
        _changedObjects;
};

// The shift sent to the shader moves from timeFrom to timeTo with the progress; the other fields
// are sent as they are. All are written again at each update, so a change during the run takes
// effect.
#define VORN_UIANIMATIONSHADERHIGHLIGHT_FIELDS(F)                                                  \
    F(float, multiplier, ferrox::kFieldPublic)                                                     \
    F(OndraEngine::Vector2, timeDelay, ferrox::kFieldPublic)                                       \
    F(float, timeFrom, ferrox::kFieldPublic)                                                       \
    F(float, timeTo, ferrox::kFieldPublic)                                                         \
    F(OndraEngine::Color, color, ferrox::kFieldPublic)

// Drives the highlight from outside: the position is computed from the progress for each update,
// so the easing shapes it.
class UIAnimationShaderHighlight final : public UIAnimationShader {
    FERROX_CLASS(UIAnimationShaderHighlight, UIAnimationShader)
public:
    VORN_UIANIMATIONSHADERHIGHLIGHT_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationShaderHighlight()
        : multiplier(1.0f), timeDelay{1, 1}, timeTo(1.0f), color(1, 1, 1, 1) {}
    const char* GetShaderName() const override { return "Pelt/UI/UI-Colored-Highlight"; }

protected:
    void OnUpdate(float factor) override;
};

// There is one timeShift here in place of a from and to pair, since it is sent unchanged. The
// shader also receives blinkDuration and the player's total duration.
#define VORN_UIANIMATIONSHADERHIGHLIGHTANIMATED_FIELDS(F)                                          \
    F(float, multiplier, ferrox::kFieldPublic)                                                     \
    F(OndraEngine::Vector2, timeDelay, ferrox::kFieldPublic)                                       \
    F(float, timeShift, ferrox::kFieldPublic)                                                      \
    F(float, blinkDuration, ferrox::kFieldPublic)                                                  \
    F(OndraEngine::Color, color, ferrox::kFieldPublic)

// Counterpart of UIAnimationShaderHighlight for a shader that takes durations: no value it writes
// depends on the progress.
class UIAnimationShaderHighlightAnimated final : public UIAnimationShader {
    FERROX_CLASS(UIAnimationShaderHighlightAnimated, UIAnimationShader)
public:
    VORN_UIANIMATIONSHADERHIGHLIGHTANIMATED_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationShaderHighlightAnimated()
        : multiplier(1.0f), timeDelay{1, 1}, blinkDuration(0.5f), color(1, 1, 1, 1) {}
    const char* GetShaderName() const override { return "Pelt/UI/UI-Colored-HighlightAnimated"; }

protected:
    void OnUpdate(float factor) override;
};

#define VORN_UIANIMATIONSHADERSELFLUM_FIELDS(F)                                                    \
    F(float, multiplierFrom, ferrox::kFieldPublic)                                                 \
    F(float, multiplierTo, ferrox::kFieldPublic)

// Blends one shader multiplier between two ends. At f = 0.25, from 1 to 3 gives 0.25 * 3 + 0.75 *
// 1 = 1.5.
class UIAnimationShaderSelflum final : public UIAnimationShader {
    FERROX_CLASS(UIAnimationShaderSelflum, UIAnimationShader)
public:
    VORN_UIANIMATIONSHADERSELFLUM_FIELDS(FERROX_DECLARE_FIELD)
    const char* GetShaderName() const override { return "Pelt/UI/UI-Colored-Selflum"; }
    // Sets both ends and the timing in one call, and returns this same player.
    ferrox::Ref<UIAnimationShaderSelflum> Setup(float from_, float to_, float delay, float d,
                                                EasingType e);

protected:
    void OnUpdate(float factor) override;
};

// Only factor1 moves with the progress; factor2 is constant over a run. The mask texture is handed
// over at play, so a new one takes effect at the next play, while the projection is sent at each
// update.
#define VORN_UIANIMATIONSHADERMASKTRANSITION_FIELDS(F)                                             \
    F(ferrox::Ref<OndraEngine::Texture>, maskTexture, ferrox::kFieldPublic)                        \
    F(OndraEngine::Vector2, textureProjection, ferrox::kFieldPublic)                               \
    F(float, factor1From, ferrox::kFieldPublic)                                                    \
    F(float, factor1To, ferrox::kFieldPublic)                                                      \
    F(float, factor2, ferrox::kFieldPublic)

// The blended factor stays between factor1From and factor1To even when the progress leaves 0 to 1.
class UIAnimationShaderMaskTransition final : public UIAnimationShader {
    FERROX_CLASS(UIAnimationShaderMaskTransition, UIAnimationShader)
public:
    VORN_UIANIMATIONSHADERMASKTRANSITION_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationShaderMaskTransition() : textureProjection{1, 1} {}
    const char* GetShaderName() const override { return "Pelt/UI/UI-MaskTransition"; }

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
};

// Each distortion factor is multiplied by its own curve, read at the progress. The shift distance
// is textureShiftCurve times textureShiftFactor, taken along textureMoveDirection, whose length
// has no effect. A factor of 0.06 where its curve reads 0.5 sends 0.03. _distortion holds the last
// computed factors; updates write only its x and y.
#define VORN_UIANIMATIONSHADERDISTORTIONTEXTURE_FIELDS(F)                                          \
    F(ferrox::Ref<OndraEngine::Texture>, distortionTexture, ferrox::kFieldPublic)                  \
    F(OndraEngine::Vector2, textureProjection, ferrox::kFieldPublic)                               \
    F(float, textureRotation, ferrox::kFieldPublic)                                                \
    F(OndraEngine::Vector2, distortionFactor, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, distortionFactorXCurve, ferrox::kFieldPublic)      \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, distortionFactorYCurve, ferrox::kFieldPublic)      \
    F(float, textureShiftFactor, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, textureShiftCurve, ferrox::kFieldPublic)           \
    F(OndraEngine::Vector2, textureMoveDirection, ferrox::kFieldPublic)                            \
    F(OndraEngine::Vector4, _distortion, ferrox::kFieldPrivate)

// Besides the properties, it switches a pair of shader keywords, on at play and off at stop, so it
// extends both steps of the base. Not final, because the label variant derives from it.
class UIAnimationShaderDistortionTexture : public UIAnimationShader {
    FERROX_CLASS(UIAnimationShaderDistortionTexture, UIAnimationShader)
public:
    VORN_UIANIMATIONSHADERDISTORTIONTEXTURE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationShaderDistortionTexture();
    const char* GetShaderName() const override { return "Pelt/UI/UI-Colored-DistortionTexture"; }

protected:
    void OnPlay() override;
    // The curves are read before the loop over the materials, so an unset shift curve raises even
    // when no widget was changed.
    void OnUpdate(float factor) override;
    // The keywords go back to off before the override is removed.
    void OnStop() override;
};

// Same behaviour and fields as its base; only the shader differs, which is why the name is its one
// override.
class UIAnimationShaderDistortionTextureLabel final : public UIAnimationShaderDistortionTexture {
    FERROX_CLASS(UIAnimationShaderDistortionTextureLabel, UIAnimationShaderDistortionTexture)
public:
    const char* GetShaderName() const override {
        return "Pelt/UI/UI-Colored-Text-DistortionTexture";
    }
};

// The threshold moves from dissolveFrom to dissolveTo with the progress: from 0.2 to 1.0 at f =
// 0.25 gives 0.4. The border width and colour are sent unchanged with it.
#define VORN_UIANIMATIONWEAPONMODELDISSOLVE_FIELDS(F)                                              \
    F(float, dissolveFrom, ferrox::kFieldPublic)                                                   \
    F(float, dissolveTo, ferrox::kFieldPublic)                                                     \
    F(OndraEngine::Color, dissolveBorderColor, ferrox::kFieldPublic)                               \
    F(float, dissolveBorder, ferrox::kFieldPublic)

// The last values stay on the models' materials after the run.
class UIAnimationWeaponModelDissolve final : public UIAnimation {
    FERROX_CLASS(UIAnimationWeaponModelDissolve, UIAnimation)
public:
    VORN_UIANIMATIONWEAPONMODELDISSOLVE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationWeaponModelDissolve()
        : dissolveTo(1.0f), dissolveBorderColor(0, 0, 0, 0), dissolveBorder(0.01f) {}

protected:
    // Rebuilds the material list from the renderers under the object, so a model changed between
    // runs is picked up at the next play.
    void OnPlay() override;
    void OnUpdate(float factor) override;

private:
    // Kept as a vector in the order found, with a linear search on insertion. The references do
    // not prove the materials alive, so updates test each one.
    std::vector<ferrox::Ref<OndraEngine::Material>> _materials; // a set: each material once
};

// Called from RegisterUIAnimationClasses, which supplies the script namespace.
void RegisterShaderPlayerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation
