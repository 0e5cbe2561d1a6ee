// The narrative dialog's view: two speaker panels facing each other, each with a portrait, a
// name and a speech text that types itself out (0.03 s a character). The speaking panel is lit
// and enlarged, the other shaded to half and shrunk; a new speaker on the same side slides the
// panel out and in again. Taps are ignored while a phrase or the closing plays; after the last
// phrase a tap plays the panels out and closes the dialog. The panels' materials are copied on
// the third update so that their "_Factor" can shade them. A dialog without phrases closes on the
// first update. Also the dialog's registration: NarrativeDialogUIStateFactory, the view-model and
// appearance factories and the object "NarrativeDialogView".
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {

#define VORN_ND_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_ND_CURVES ::UIAnimationCurvesBase
#define VORN_ND_TYPING ::Vorn::UIAnimation::UIAnimationTypingText

#define VORN_NARRATIVEDIALOGVIEW_WIDGETS(F)                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, LeftGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UITexture>, LeftImage, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_ND_LABEL>, LeftName, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_ND_LABEL>, LeftText, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, RightGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UITexture>, RightImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_ND_LABEL>, RightName, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_ND_LABEL>, RightText, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, BackgroundButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_ND_CURVES>, LeftPosition, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_ND_CURVES>, RightPosition, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_ND_CURVES>, LeftAlpha, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_ND_CURVES>, RightAlpha, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_ND_CURVES>, LeftScale, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_ND_CURVES>, RightScale, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_ND_TYPING>, LeftTextTyping, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_ND_TYPING>, RightTextTyping, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, TapToContinueGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UILabel>, TapToContinueLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterial, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterialText, ferrox::kFieldPublic)

using WidgetList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;

#define VORN_NARRATIVEDIALOGVIEW_STATE(F)                                                          \
    F(ferrox::StringRef, _lastLeftId, ferrox::kFieldPrivate)                                       \
    F(ferrox::StringRef, _lastRightId, ferrox::kFieldPrivate)                                      \
    F(bool, _lastLeft, ferrox::kFieldPrivate)                                                      \
    F(bool, _animationActive, ferrox::kFieldPrivate)                                               \
    F(bool, _leftVisible, ferrox::kFieldPrivate)                                                   \
    F(bool, _rightVisible, ferrox::kFieldPrivate)                                                  \
    F(bool, _isFirst, ferrox::kFieldPrivate)                                                       \
    F(bool, _closePending, ferrox::kFieldPrivate)                                                  \
    F(float, _shadeBlack, ferrox::kFieldPrivate)                                                   \
    F(float, _tapToContinueAlpha, ferrox::kFieldPrivate)                                           \
    F(float, _printFactor, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(std::int32_t, _frameCount, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::WidgetList>,                \
      _leftMaterials, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::WidgetList>,                \
      _rightMaterials, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<System::Object>, _sequence, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _backgroundClick, ferrox::kFieldPrivate)

#define VORN_NARRATIVEDIALOGVIEW_FIELDS(F)                                                         \
    VORN_NARRATIVEDIALOGVIEW_WIDGETS(F) VORN_NARRATIVEDIALOGVIEW_STATE(F)

// The shade of a panel that listens, of both before they first speak, and the alpha of the
// tap-to-continue label while a phrase plays.
inline constexpr float kShadeBlack = 0.5f;
inline constexpr float kShadeInitial = 0.25f;
inline constexpr float kTapToContinueAlpha = 0.216f;
// Typing time per character, in seconds.
inline constexpr float kPrintFactor = 0.03f;

class NarrativeDialogView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<INarrativeDialogViewModel> {
    FERROX_CLASS(NarrativeDialogView,
                 UIIoC::Common::Views::FerroxBehaviourTimerView<INarrativeDialogViewModel>)
    using Base = UIIoC::Common::Views::FerroxBehaviourTimerView<INarrativeDialogViewModel>;

public:
    VORN_NARRATIVEDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NarrativeDialogView();
    // iconBindingFactory: the shell's AgentIconBindingFactory.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory);
    void Update();
    void UpdatePhrase();
    void OnBackgroundTap();
    void FinishDialog();
    void SetLeftShadeFactor(float factor);
    void SetRightShadeFactor(float factor);
    bool AnimationActive() const { return _animationActive; }
    std::int32_t OverriddenCount(bool left);

    // Steps of the phrase sequences.
    void SetTapAlphaDim();
    void SetTapAlphaFull();
    void HideLeftText();
    void HideRightText();
    void ShowLeftText();
    void ShowRightText();
    void TimeLeftTyping();
    void TimeRightTyping();
    void Actualize();
    void SequenceDone(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
    void ClosingDone(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);

protected:
    void Wire() override;
    void Unwire() override;

private:
    void OverrideMaterials(const ferrox::Ref<OndraEngine::GameObject>& root,
                           const ferrox::Ref<WidgetList>& list);
    void SetShade(const ferrox::Ref<WidgetList>& list, float factor);
};

// NarrativeDialogUIStateFactory, the view-model and appearance factories and the dialog's object
// "NarrativeDialogView" (the show and exit actions are PveDialogsRegistration's); a default
// registrator.
class NarrativeDialogViewsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(NarrativeDialogViewsRegistration, System::Object)
public:
    NarrativeDialogViewsRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterNarrativeDialogViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog
