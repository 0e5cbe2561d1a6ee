// The result dialog of a finishing move ("PvpExecutionResultDialog"): the move, its success or
// failure with an effect, the rate and its gain, the rewards, the one bonus of the move's kind,
// the tries left and the health lost; confirming removes the effect and confirms the result.
// ResultRegistration registers the dialog's startable state factory.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/Execution/ResultViewModel.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"

#include <string>

namespace ferrox {
// RegisterResultViewClasses takes the image by reference, so its full definition is not needed to
// read this header.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

using GameObjects = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>;

// The list is expanded twice, once in the class to declare the members and once in the class
// description to record them, so an entry added or removed here changes both. The array types are
// written out in full so that an entry means the same wherever the macro is expanded. The private
// _effect is the instance made at run time, whereas EffectPrefab and EffectPrefabRed are the
// templates for success and failure.
#define VORN_RESULTVIEW_FIELDS(F)                                                                  \
    F(ferrox::Ref<UILabel>, MoveNameLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UITexture>, MoveImage, ferrox::kFieldPublic)                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::GameObjects, SuccessGroup,                    \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::GameObjects, FailureGroup,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, SuccessRateLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, SuccessRateUpIndicator, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UISprite>, InfluenceIcon, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, InfluenceLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, XPLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, SCLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusGroup, ferrox::kFieldPublic)                      \
    F(ferrox::ArrayRef<ferrox::Ref<UILabel>>, BonusChanceLabels, ferrox::kFieldPublic)             \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusSCGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UILabel>, BonusSCLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusPveEnergyGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UILabel>, BonusPveEnergyLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusPvpEnergyGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UILabel>, BonusPvpEnergyLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusHPGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UILabel>, BonusHPLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusXPGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UILabel>, BonusXPLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusIngridientGroup, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UILabel>, BonusIngredientLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, TriesRemainingLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, HPPointsLostLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, _effect, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefabRed, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIButton>, ConfirmButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// The view goes through a fixed sequence: Setup supplies the picture factory, Wire binds the view
// model, the Show methods react to its values, and ConfirmPressed ends it. Apart from _effect the
// Show methods keep no results, so calling one again with new values simply replaces what is on
// display.
class ResultView final : public UIIoC::Common::Views::FerroxBehaviourView<IResultViewModel> {
    FERROX_CLASS(ResultView, UIIoC::Common::Views::FerroxBehaviourView<IResultViewModel>)
public:
    VORN_RESULTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ResultView() = default;
    // Accepts an empty reference, in which case the dialog works without the move's picture. The
    // factory is read once, during Wire, so setting it later has no effect on a view already
    // wired.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Can be called at any time, with or without an effect present; afterwards effect() is null.
    void DestroyEffect();
    // Leaves at most one effect alive, whichever outcome was shown before. The success and failure
    // groups are set to opposite states, so one call is enough to change from one outcome to the
    // other.
    void ShowSuccess(bool success);
    // Both rates are fractions, and the gain matters only when increased is true.
    void ShowRate(bool increased, float previous, float gain);
    void ShowBonusType(BonusType type);
    // Writes the same percentage to every label in BonusChanceLabels, so the chance can appear
    // once per bonus group.
    void ShowChance(float chance);
    // Target of the confirm button's binding. It copes with a missing view model: the effect is
    // still removed and nothing is confirmed.
    void ConfirmPressed();
    // Null before the first ShowSuccess, after DestroyEffect, and when EffectRoot or the prefab
    // for the outcome is unset. A reference that is not null may still point to an object the
    // engine has destroyed, which is why DestroyEffect tests for that itself.
    ferrox::Ref<OndraEngine::GameObject> effect() const { return _effect; }
    // A fraction as a whole percentage: 0.45 gives "45%".
    static std::string Percent(float fraction);

protected:
    // Adds bindings each time it runs and reads the view model straight away, so the model has to
    // be assigned beforehand.
    void Wire() override;
};

// (escape, retry) → the result dialog's startable state (started by EvtStartExecutionResult).
VORN_SHELL_DELEGATE(ExecutionResultUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>, ferrox::Ref<System::Action<>>)

class ResultRegistration final : public System::Object, public DI::IRegistrator {
    // Holds no state of its own: what it contributes ends up in the container passed to Register.
    FERROX_CLASS(ResultRegistration, System::Object)
public:
    ResultRegistration() = default;
    // The pointer is used without a check, so it must not be null.
    void Register(DI::Container* container) override;
};

// Covers the view, the state factory delegate and the registration class; a further runtime class
// added to this header needs its own line there.
void RegisterResultViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
