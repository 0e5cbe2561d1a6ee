// The faction reward details dialog: the gear of an unlocked gear reward of the rewards list,
// its name, picture, rarity frame, description and its two stat boosts.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Factions/FactionsTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
// A forward declaration is enough for the Ref in GearOf's signature. Code that reads the gear's
// members has to include GearRefs.h, as the two .cpp files do.
class GearRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::Details {

// The namespace under which RegisterRewardDetailsClasses enters the dialog's classes; it mirrors
// the C++ namespace below and has to be kept in step with it by hand.
inline constexpr const char* kRewardDetailsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Factions.Rewards.Details";

using RewardRef = Tarnwick::Game::Model::Reference::Prizes::RewardRef;
using GearRef = Tarnwick::Game::Model::Reference::Gear::GearRef;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;

// The field lists in this header are macros because they are expanded twice: with
// FERROX_DECLARE_FIELD inside the class and with FERROX_RECORD_FIELD in its description. A field
// added to the list therefore appears in both places and the two cannot drift apart.
#define VORN_EVTSHOWREWARDDETAILS_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>, reward,            \
      ferrox::kFieldPublic)
// Starts the dialog and carries its only input. The state machine of the rewards list passes the
// same event object on to the dialog's state, which reads the reward from it.
class EvtShowRewardDetails final : public System::Object {
    FERROX_CLASS(EvtShowRewardDetails, System::Object)
public:
    VORN_EVTSHOWREWARDDETAILS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowRewardDetails() = default;
};
// Carries no data. It takes the rewards list's state machine from the details back to idle.
VORN_NAVIGATION_EVENT(EvtExitRewardDetails)

// (close action) → the dialog's state.
VORN_SHELL_DELEGATE(RewardDetailsUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

// The reward's one gear: the first of its gear list; null when it has none.
ferrox::Ref<GearRef> GearOf(const RewardRef* reward);

// The view knows the view model only through this class, so another implementation can be bound
// without touching the view. The values are Readable and not plain, because the view hands them to
// bindings.
class IRewardDetailsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRewardDetailsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRewardDetailsViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> attackStat() = 0;
    virtual Readable<std::int32_t> defenceStat() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual void Close() = 0;
};

// The reward is set once in New and is non-null from then on, so the readers do not test it
// themselves. The close action may stay null.
#define VORN_REWARDDETAILSVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>, _reward,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

// Every value is read once from the reward's gear; a reward without gear shows an empty name,
// no picture, common rarity and zero stats.
class RewardDetailsViewModel final : public IRewardDetailsViewModel {
    FERROX_CLASS(RewardDetailsViewModel, IRewardDetailsViewModel)
public:
    VORN_REWARDDETAILSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RewardDetailsViewModel() = default;
    // ArgumentNullException without a reward; close may be null.
    static ferrox::Ref<RewardDetailsViewModel> New(ferrox::Ref<RewardRef> reward,
                                                   ferrox::Ref<System::Action<>> close);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> attackStat() override;
    Readable<std::int32_t> defenceStat() override;
    Readable<ferrox::StringRef> description() override;
    void Close() override;

    // The uncached readers behind the getters above. Each looks the gear up again through GearOf
    // and holds no state of its own.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    std::int32_t ReadAttack();
    std::int32_t ReadDefence();
    ferrox::StringRef ReadDescription();
};

// The widgets are public and serialized, so they are filled from the prefab. The two factories are
// marked as not serialized because they exist only at run time and arrive through Setup. The Show
// methods test their widget for null, whereas RewardIcon and CloseButton are handed to their
// bindings as they are.
#define VORN_REWARDDETAILSVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, DescriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, AttackLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, DefenceLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, RewardIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, rarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Holds no copy of the reward's data: Wire connects the view model's values to the Show methods,
// and those write straight into the widgets.
class RewardDetailsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRewardDetailsViewModel> {
    FERROX_CLASS(RewardDetailsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRewardDetailsViewModel>)
public:
    VORN_REWARDDETAILSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RewardDetailsView() = default;
    // Must come before Wire. A texture factory that arrives later is not picked up, and the
    // picture stays unbound.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);

    // The Show methods are the targets of the bindings made in Wire and have no effect beyond
    // their own widget, so the order in which they run does not matter.
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef text);
    void ShowAttack(std::int32_t value);
    void ShowDefence(std::int32_t value);
    void ShowRarity(Rarity rarity);

protected:
    // Reads the attached view model without a null check, so one has to be set by the time this
    // runs.
    void Wire() override;
};

// "[5b7d96]<stat name>[-] <value>".
ferrox::StringRef StatText(const char* statKey, std::int32_t value);

namespace RewardDetailsRegistration {
// RewardDetailsUIStateFactory: the startable dialog "FactionRewardDetails", started by
// EvtShowRewardDetails, over a new view model of the event's reward and the close action.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace RewardDetailsRegistration

// The rewards list's own class registration calls this, so a caller that registers the list does
// not need to call it as well.
void RegisterRewardDetailsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::Details
