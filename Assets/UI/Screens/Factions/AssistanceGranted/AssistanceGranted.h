// The assistance-granted dialog: after an assistance request it announces the new handler (its
// picture, the loyalty line, the stat bonus) with an entry and an exit animation, and closes by
// itself 4 seconds after it starts updating, at the animation's end, or at the close button,
// whichever comes first. Its close action runs once.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Factions/FactionsTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions::AssistanceGranted {

// The screen's own managed namespace with one more segment, in step with the C++ nesting of this
// header.
inline constexpr const char* kAssistanceGrantedNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Factions.AssistanceGranted";

// (close action) → the dialog's state.
VORN_SHELL_DELEGATE(AssistanceGrantedUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

class IAssistanceGrantedViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The macro takes the class and its base a second time, so a change of base in the class head
    // has to be repeated here.
    FERROX_CLASS(IAssistanceGrantedViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAssistanceGrantedViewModel() = default;
    // The values are handed out as Readable references, the form that ReadableBinding takes on the
    // main screen, so the view can bind them instead of asking for them. There are no setters:
    // Close is the one call that goes from the view back to the view model.
    virtual Readable<ferrox::StringRef> handlerName() = 0;
    virtual Readable<ferrox::StringRef> handlerPhoto() = 0;
    // The stat and its amount are separate values, because the view shows them separately:
    // ShowBonusStat takes the enum and ShowBonusStatValue the number.
    virtual Readable<CoreStat> bonusStat() = 0;
    virtual Readable<std::int32_t> bonusStatValue() = 0;
    virtual Readable<std::int32_t> bonusLoyalty() = 0;
    virtual void Close() = 0;
};

// A field list in macro form: the class below expands it with FERROX_DECLARE_FIELD to get its
// members, so a field is added here and not in the class body. _info is held as a plain
// System::Object, which keeps the play rules' header out of this one; code that needs the rules
// has to cast it.
#define VORN_ASSISTANCEGRANTEDVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(bool, _closed, ferrox::kFieldPrivate)

// Reads the active faction once, when the view binds it (it subscribes to nothing). Its close
// action runs once: the button, the timer and the animation's end may each ask.
class AssistanceGrantedViewModel final : public IAssistanceGrantedViewModel {
    FERROX_CLASS(AssistanceGrantedViewModel, IAssistanceGrantedViewModel)
public:
    VORN_ASSISTANCEGRANTEDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AssistanceGrantedViewModel() = default;
    // info: the play rules (ArgumentNullException without them); close may be null.
    static ferrox::Ref<AssistanceGrantedViewModel> New(ferrox::Ref<System::Object> info,
                                                       ferrox::Ref<System::Action<>> close);
    Readable<ferrox::StringRef> handlerName() override;
    Readable<ferrox::StringRef> handlerPhoto() override;
    Readable<CoreStat> bonusStat() override;
    Readable<std::int32_t> bonusStatValue() override;
    Readable<std::int32_t> bonusLoyalty() override;
    // Has to cope with a null action, since New accepts one, and with repeated calls, for which
    // _closed remembers that the first has been served.
    void Close() override;

    // The plain counterparts of the five overrides above, pair by pair: ReadHandlerName gives the
    // value whose Readable comes from handlerName, and so on down to the loyalty.
    ferrox::StringRef ReadHandlerName();
    ferrox::StringRef ReadHandlerPhoto();
    CoreStat ReadBonusStat();
    std::int32_t ReadBonusStatValue();
    std::int32_t ReadBonusLoyalty();
};

// The references to the dialog's widgets, effect objects and animation curves, with the countdown
// time among them. The icon factory alone carries kFieldNotSerialized, because it is handed over
// at run time through Setup; _disappearTime does not carry it, although it is private.
#define VORN_ASSISTANCEGRANTEDVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UITexture>, HandlerIcon, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, DescriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, BonusStatLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusEnergy, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusStamina, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusPower, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusOffence, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusDefence, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, SorvaneLogoAlpha, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, SorvaneLogoScale, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonWhite, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonScale, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonAlphaOut, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonLabelScale, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonLabelAlpha, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, RibbonSorvanePositionOut, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, HandlerScale, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, HandlerPosition, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, HandlerAlpha, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, BubblePosition, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, BubbleAlpha, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesBase>, BonusPosition, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, DescriptionPosition, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundPositionOut, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundScale, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory>,               \
      _factionsIconFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Run-time state, kept in a list of its own: both entries are marked as not serialized, so an
// instance starts without an animation or a closed mark taken from stored data. The view model has
// a _closed of its own; this one belongs to the view and guards CloseWindow, whichever of the
// three triggers calls it.
#define VORN_ASSISTANCEGRANTEDVIEW_STATE(F)                                                        \
    F(ferrox::Ref<System::Object>, _animation,                                                     \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _closed, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The base template supplies the typed view model and the Wire and Unwire hooks that are
// overridden below. The button, the countdown in Update and the end of the animation are
// independent of each other, so a new way to close the dialog should also go through CloseWindow,
// where the once-only rule is kept.
class AssistanceGrantedView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAssistanceGrantedViewModel> {
    FERROX_CLASS(AssistanceGrantedView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAssistanceGrantedViewModel>)
public:
    VORN_ASSISTANCEGRANTEDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    VORN_ASSISTANCEGRANTEDVIEW_STATE(FERROX_DECLARE_FIELD)
    AssistanceGrantedView() : _disappearTime(4.0f) {}

    // The constructor takes no arguments, so the icon factory has to arrive by this separate call,
    // made before the view needs it for the handler's picture.
    void Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory);
    // Counts the time down; at 0 the dialog closes.
    void Update();
    void BuildAnimation();
    // The view model's Close, once for the life of the view.
    void CloseWindow();
    // The view has a single time field, which holds both the starting value and the countdown.
    // Before the first Update this gives the starting value, 4 seconds by the constructor; after
    // that it is the time left.
    float DisappearTime() const { return _disappearTime; }
    // The type is the bare System::Object, as in the field list, so a caller can compare or test
    // it but must cast it for more.
    ferrox::Ref<System::Object> Animation() const { return _animation; }

    void SpawnEffect();
    void SetExitDelays();
    void ShowDescription(ferrox::StringRef handlerName);
    void ShowBonusStatValue(std::int32_t value);
    void ShowBonusStat(CoreStat stat);

protected:
    // Protected, because the base class decides when a view is wired and unwired; other code sets
    // the view model instead of calling these.
    void Wire() override;
    void Unwire() override;
};

namespace AssistanceGrantedRegistration {
// AssistanceGrantedUIStateFactory: the dialog "FactionsAssistanceGranted" over a new view
// model of the container's IPlayInfo and the given close action.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AssistanceGrantedRegistration

// RegisterFactionsClasses calls this along with the registration of the screen's other types, so
// the dialog needs no separate entry at startup.
void RegisterAssistanceGrantedClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::AssistanceGranted
