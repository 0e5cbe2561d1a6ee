// The gear requirement dialog's views: the dialog (a table of what the mission still lacks, the
// total and the buy-all button) and its rows (a missing gear with its counts and price, a
// missing agent with its portrait and price), with the dialog's registration.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
// A forward declaration is enough here, because the registration function at the end takes the
// image by reference only.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {

// Spelled from the global namespace, so it names the same type wherever a field list using it is
// expanded. It is a macro that is not undefined below, so it also reaches each file that includes
// this header; hence the prefixed name.
#define VORN_GR_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The row's fields as a list macro: F receives a type, a name and a visibility flag for each
// entry, so one list can serve several expansions. Add or rename a field here rather than in the
// class body. A type with a top-level comma, such as a two-argument template outside parentheses,
// cannot be an entry, because the preprocessor would split it into two arguments.
#define VORN_PVEGEARITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIButton>, BuyButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_GR_LABEL>, Name, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_GR_LABEL>, Price, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, AttackLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, DefenseLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, TotalRequiredCount, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, RequiredCount, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, HaveCount, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// The row for a missing gear. The template argument fixes the view model type the row works with,
// so a gear row cannot be given an agent's view model without a compile error.
class PveGearItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<PveGearItemViewModel> {
    FERROX_CLASS(PveGearItemView, UIIoC::Common::Views::FerroxBehaviourView<PveGearItemViewModel>)
public:
    // Expands the list into member declarations. The expansion stands under the public label,
    // while the private mark of _textureBindingFactory travels separately, as the flag handed to
    // the macro.
    VORN_PVEGEARITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PveGearItemView() = default;
    // The shell's TextureBindingFactory.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    // Takes the new price as a plain number, so the caller does the reading and this method needs
    // no access to the source of the value.
    void OnPriceChanged(std::int32_t newPrice);
    // Both counts are plain integers, so swapped arguments compile without a word: the required
    // count comes first, the owned count second. For a mission needing 5 with 2 in hand the call
    // is ShowCounts(5, 2).
    void ShowCounts(std::int32_t required, std::int32_t have);

protected:
    // Protected, so code holding a row cannot start the wiring through this type; that is left to
    // the base class.
    void Wire() override;
};

// The agent row's counterpart of the gear list: it has no count labels, but adds a second texture,
// BackIcon. Each of the two textures has a factory field of its own, and both factories are kept
// as System::Object, so this header needs neither factory's type.
#define VORN_PVEAGENTITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, BuyButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_GR_LABEL>, Name, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_GR_LABEL>, Price, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, AttackLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, DefenseLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, BackIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)

// The row for a missing agent. It shares no row base class with the gear row beyond the view
// template, so a change to fields common to both has to be made in both lists.
class PveAgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<PveAgentItemViewModel> {
    FERROX_CLASS(PveAgentItemView, UIIoC::Common::Views::FerroxBehaviourView<PveAgentItemViewModel>)
public:
    VORN_PVEAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PveAgentItemView() = default;
    // Both parameters have the same static type, so the compiler cannot catch them in the wrong
    // order: the portrait's factory goes first, the background's second.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> backBindingFactory);

protected:
    void Wire() override;
};

// The longer type names are written out in full because macro text is looked up where it is
// expanded, not where it is defined. The two row factories have distinct types, while the two
// binding factories are plain System::Object and differ by name alone.
#define VORN_PVEREQUIREMENTSVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UIButton>, buttonBuyAll, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, buttonClose, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, buyAllRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_GR_LABEL>, totalPrice, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, delayDelegateCall,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::GearItemViewFactory>,       \
      _gearFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement::AgentItemViewFactory>,      \
      _agentFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _agentBackgroundBindingFactory, ferrox::kFieldPrivate)

// The dialog is typed on the view model interface rather than on a concrete class, so any
// implementation of IPveReqirementsViewModel can stand behind it.
class PveRequirementsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPveReqirementsViewModel> {
    FERROX_CLASS(PveRequirementsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPveReqirementsViewModel>)
public:
    VORN_PVEREQUIREMENTSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PveRequirementsView() = default;
    // The first two arguments are told apart by type, but the last two are both System::Object, so
    // their order is the caller's duty: icon factory, then agent background factory.
    void Setup(ferrox::Ref<GearItemViewFactory> gearFactory,
               ferrox::Ref<AgentItemViewFactory> agentFactory,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> agentBackgroundBindingFactory);
    // The item arrives as System::Object and the row leaves as the common behaviour type because
    // one table mixes gear and agent rows, whose view classes have no closer common type. Which
    // kind of row is wanted can therefore be known only at run time.
    ferrox::Ref<OndraEngine::FerroxBehaviour> CreateItemView(ferrox::Ref<System::Object> item);
    // Names the row by its index ("00"), so that the table keeps the list's order.
    static void PlaceCategoryView(ferrox::Ref<OndraEngine::FerroxBehaviour> view,
                                  std::int32_t index);
    // Takes the same parameters as PlaceCategoryView, so the two can serve as a matching pair.
    // Being static, it has no dialog to reach and must work from the row and the index alone.
    static void RemoveCategoryView(ferrox::Ref<OndraEngine::FerroxBehaviour> view,
                                   std::int32_t index);
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
};

// PveGearRequirementUIStateFactory, the dialog's view-model and appearance factories, the object
// "PveRequirementView" and the rows' view factories; a default registrator (the rows' view-model
// factories, the show and the exit are PveDialogsRegistration's).
class PveGearRequirementRegistrationClass final : public System::Object, public DI::IRegistrator {
    // Only System::Object is named to the macro as the base; DI::IRegistrator is an ordinary C++
    // base beside it.
    FERROX_CLASS(PveGearRequirementRegistrationClass, System::Object)
public:
    PveGearRequirementRegistrationClass() = default;
    // The container comes as a raw pointer, not as a ferrox::Ref, so the signature passes no
    // ownership.
    void Register(DI::Container* container) override;
};

void RegisterGearRequirementViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement
