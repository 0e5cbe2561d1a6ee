// The gear details dialog's view (the root of "GearDetailsDialog") and its registration: the
// dialog's state with its notification machine (started ribbon back to the dialog, finished
// ribbon closing the dialog) and the delegates that show and leave the ribbons.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Gear/Details/GearDetailsViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details {

// A macro ignores the namespace it stands in and stays defined for every file that includes this
// header, hence the prefix in its name. The leading :: makes the name resolve the same way
// wherever the macro is expanded.
#define VORN_GD_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// The field list is written once and takes a macro F, which receives the type, the name and the
// visibility of each entry, so one list can serve several expansions. Every line but the last must
// end in a backslash; a comment or a blank line in between would break or cut the list. PriceGroup
// and HowToObtainGroup are arrays, so several objects can belong to one group.
#define VORN_GEARDETAILSVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UITexture>, GearIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_GD_LABEL>, AttackLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_GD_LABEL>, GearNameLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_GD_LABEL>, GearDescLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_GD_LABEL>, AmountOwnedLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_GD_LABEL>, DeliveryAmountLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_GD_LABEL>, OwnedLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, OwnedBackground, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<WidgetCenter>, CenterOwned, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CancelButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, ActivityGroup, ferrox::kFieldPublic)                   \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, PriceGroup, ferrox::kFieldPublic)    \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, HowToObtainGroup,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<VORN_GD_LABEL>, HowToObtainLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_GD_LABEL>, PriceLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_GD_LABEL>, AmountToBuyLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIButton>, PurchaseButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, IncreaseQuantityButton, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIButton>, DecreaseQuantityButton, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_GD_LABEL>, SpeedupPriceLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIButton>, SpeedupButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UISlider>, ProgressBar, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GD_LABEL>, TimerLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

// Bound to the interface, not to GearDetailsViewModel, so the view can use only what
// IGearDetailsViewModel declares. HasActivity, for example, is not on it; the view learns of a
// running delivery through state().
class GearDetailsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGearDetailsViewModel> {
    // The second argument repeats the base class and has to change together with it. A base with a
    // comma between template arguments would be split into two macro arguments.
    FERROX_CLASS(GearDetailsView, UIIoC::Common::Views::FerroxBehaviourView<IGearDetailsViewModel>)
public:
    // Expands the list into the members themselves; a widget is added in the list, not here.
    VORN_GEARDETAILSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearDetailsView() = default;
    // rarityToColor: the shell's RarityToColor; textureBindingFactory: its TextureBindingFactory.
    void Setup(ferrox::Ref<System::Object> rarityToColor,
               ferrox::Ref<System::Object> textureBindingFactory);

protected:
    // Protected because it is an override reached through the base view, not a call for the
    // dialog's own code.
    void Wire() override;

public:
    // The counts match ownedCount and afterDeliveryAmount of the view model. With 3 owned and 5 on
    // the way they are 3 and 8 in State::Delivery; with no delivery both are 3, so the state is
    // needed to tell the cases apart.
    void ShowOwned(std::int32_t owned, std::int32_t afterDelivery, State state);
    // The state can flip both ways while the dialog is open: a purchase starts a delivery, and its
    // end or a speed-up returns to Normal.
    void ShowState(State state);
    // The rarity comes from the gear's reference record, which the view model sets once when it is
    // built.
    void ShowRarity(Rarity rarity);
};

// "{hours:00}:{minutes:00}:{seconds:00}" with the hours not limited to 24; negative reads 0.
ferrox::StringRef DeliveryClock(std::int64_t seconds);
// The number with group separators ("N0").
ferrox::StringRef Grouped(std::int32_t value);

namespace GearDetailsRegistration {
// The ribbons' start events under the registration's name for them.
using ::Vorn::Tarnwick::UIIoC::Game::Gear::Details::EvtShowPurchaseFinishedNotification;
using ::Vorn::Tarnwick::UIIoC::Game::Gear::Details::EvtShowPurchaseStartedNotification;
// The three ribbon delegates and the GearDetailsUIStateFactory.
void Register(const ferrox::Ref<DI::Container>& container);
// The dialog's state for a close action (what the factory builds).
ferrox::Ref<System::Object> BuildState(DI::Container* c, ferrox::Ref<System::Action<>> onClose);
} // namespace GearDetailsRegistration

// Registers with the runtime image, a separate step from GearDetailsRegistration::Register, which
// fills the container. The view model's types have their own function,
// RegisterGearDetailsViewModelClasses.
void RegisterGearDetailsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details
