// The secret operation's views: the screen (region, name, description, the intel over all its
// missions and one item per mission), a mission item (its art, step progress, intel and
// availability) and the result dialog (one free mystery-box roll).
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
// A forward declaration is enough, since this header only passes the image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {

// Stays defined after this header on purpose of the lists below: a macro body is expanded where it
// is used, so a source file that expands one of them needs this name too.
#define VORN_SO_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// One entry per field, as type, name and access flag. The list is passed another macro that
// decides what an entry becomes, so a field is added or renamed here and nowhere else. The
// entries' order is also the members' declaration order. A type with a comma outside parentheses
// would split into two macro arguments. The last entry is typed as a plain System::Object, so this
// header need not include the factory's own type.
#define VORN_PVEMISSIONITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<VORN_SO_LABEL>, missionName, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UISprite>, frame, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, goldMark, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SO_LABEL>, intelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIProgressBar>, missionProgress, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_SO_LABEL>, missionProgressLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UITexture>, missionTexture, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, ItemButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// Bound to the mission item's interface and not to a concrete view model, so it works with
// whatever implements that interface.
class PveMissionItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPveMissionItemViewModel> {
    FERROX_CLASS(PveMissionItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPveMissionItemViewModel>)
public:
    // Turns each entry of the list into a member of this class.
    VORN_PVEMISSIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PveMissionItemView() = default;
    // The shell's MissionsIconBindingFactory.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    // The numbers come as arguments together with the availability, so one call carries a whole
    // consistent state and the caller need not keep them in step.
    void ShowSteps(std::int32_t curStep, std::int32_t maxStep, bool available);
    void ShowIntel(std::int32_t curIntel, std::int32_t maxIntel, bool available);

protected:
    // Only Wire is overridden here; Unwire stays as the base class has it, unlike in the screen's
    // view.
    void Wire() override;
};

// Types are spelled from the global namespace, so an entry means the same type wherever the list
// is expanded.
#define VORN_PVESECRETOPERATIONVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_SO_LABEL>, RegionName, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_SO_LABEL>, MissionName, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_SO_LABEL>, Description, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIProgressBar>, IntelProgress, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_SO_LABEL>, IntelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_SO_LABEL>, IntelProgressLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::UIWidgetGrid>, ItemsRoot, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::PveMissionItemViewFactory>, \
      _itemViewFactory, ferrox::kFieldPrivate)

// Holds the screen's fixed parts itself, while mission items are made one at a time through
// CreateMissionItem.
class PveSecretOperationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<PveSecretOperationViewModel> {
    FERROX_CLASS(PveSecretOperationView,
                 UIIoC::Common::Views::FerroxBehaviourView<PveSecretOperationViewModel>)
public:
    VORN_PVESECRETOPERATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PveSecretOperationView() = default;
    // Takes the factory for the item views, so call it before the first mission item is asked for.
    void Setup(ferrox::Ref<PveMissionItemViewFactory> itemViewFactory);
    void ShowIntel(std::int32_t current, std::int32_t max);
    // Returns the general behaviour type, so the caller can keep the new item without knowing its
    // view class.
    ferrox::Ref<OndraEngine::FerroxBehaviour>
    CreateMissionItem(ferrox::Ref<IPveMissionItemViewModel> item);
    // A call of its own, so that a batch of items can be added first and laid out once.
    void Reposition();
    void ResetScroll();

protected:
    // Wire and Unwire are overridden as a pair: what one attaches by hand, the other has to
    // detach.
    void Wire() override;
    void Unwire() override;
};

// There is no private entry and the view has no Setup, so it takes no factory from outside.
#define VORN_SECRETOPERATIONRESULTVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, MysteryBoxButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_SO_LABEL>, FreeRollsLabel, ferrox::kFieldPublic)

class SecretOperationResultView final
    : public UIIoC::Common::Views::FerroxBehaviourView<SecretOperationResultViewModel> {
    FERROX_CLASS(SecretOperationResultView,
                 UIIoC::Common::Views::FerroxBehaviourView<SecretOperationResultViewModel>)
public:
    VORN_SECRETOPERATIONRESULTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SecretOperationResultView() = default;

protected:
    void Wire() override;
};

// The secret operation's screen ("PveSecretOperationUIStateFactory"), its items' views and the
// result dialog's state ("SecretOperationResultUIStateFactory"); a default registrator.
class PveSecretOperationRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PveSecretOperationRegistration, System::Object)
public:
    PveSecretOperationRegistration() = default;
    void Register(DI::Container* container) override;
};

// Works on the runtime image that holds the class descriptions, whereas
// PveSecretOperationRegistration::Register works on the DI container. The two are separate steps
// with separate targets.
void RegisterSecretOperationViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation
