// The faction rewards list: a faction's loyalty rewards with their thresholds, each received
// once the player's loyalty reached it and locked before. An unlocked gear reward opens its
// details when tapped; a hard-currency reward reads "<amount> HC", any other "???".
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/ColorValueEquality.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Factions/FactionsTypes.h"
#include "UI/Screens/Factions/Rewards/Details/RewardDetails.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards {

// The enclosing C++ namespace written with dots. Nothing ties the two together, so a rename has to
// change both.
inline constexpr const char* kRewardsNamespace = "Vorn.Tarnwick.UIIoC.Game.Factions.Rewards";

using Details::RewardRef;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;

// One row as the view sees it. RewardItemView binds to this interface and RewardItemCollection
// holds its rows by it, so neither depends on the concrete row class. Values are handed out as
// Readables rather than plain results, so a view can read the current value and also be told of a
// change.
class IRewardItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRewardItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRewardItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    // On a row this is the reward's threshold, not the player's loyalty: the test faction's rows
    // read 100, 250 and 500 while the list's own loyalty() reads 250.
    virtual Readable<std::int32_t> loyalty() = 0;
    virtual Readable<bool> received() = 0;
    // Null for a reward without gear, as the tests show for the hard-currency row, so whatever
    // binds it has to accept a null string.
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
    virtual Readable<bool> isHC() = 0;
    // The opposite of received() in RewardItemViewModel, offered as a value of its own so that the
    // lock group and the received label can each be bound without negating anything. Another
    // implementation has to keep the two opposite, or a row could look received and locked at
    // once.
    virtual Readable<bool> isLocked() = 0;
    // May be called on any row. The row decides whether there is something to open, so a view can
    // wire its button without checking the lock first.
    virtual void OpenDetails() = 0;
};

using RewardItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<RewardRef>,
                                                  ferrox::Ref<IRewardItemViewModel>>;

// What the dialog shows: the faction in the head, and rewards() for the rows. Close() goes through
// an action given from outside, so neither the view nor the view model has to know which state
// opened the list.
class IRewardsListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRewardsListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRewardsListViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<std::int32_t> loyalty() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    // The collection is typed on both sides: a RewardRef comes from the reference data, an
    // IRewardItemViewModel goes to the view.
    virtual ferrox::Ref<RewardItemCollection> rewards() = 0;
    virtual void Close() = 0;
};

// (reward) → dispatches EvtShowRewardDetails; () → EvtExitRewardDetails.
VORN_SHELL_DELEGATE(ShowRewardDetails, void, ferrox::Ref<RewardRef>)
VORN_SHELL_DELEGATE(ExitRewardDetails, void)
// (close action) → the rewards list's state.
VORN_SHELL_DELEGATE(RewardsListUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
// (faction, reward, rules) → a reward's row (RewardsListViewModel.RewardItemViewModelFactory).
VORN_SHELL_DELEGATE(RewardItemViewModelFactory, ferrox::Ref<IRewardItemViewModel>,
                    ferrox::Ref<FactionRef>, ferrox::Ref<RewardRef>, ferrox::Ref<System::Object>)

#define VORN_REWARDSLISTVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, _faction,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::RewardItemViewModelFactory>,   \
      _rewardItemFactory, ferrox::kFieldPrivate)

// Reads its values once, when the view binds them (it subscribes to nothing).
class RewardsListViewModel final : public IRewardsListViewModel {
    FERROX_CLASS(RewardsListViewModel, IRewardsListViewModel)
public:
    // The nested name of the row factory, declared beside the class as the script image holds it.
    using RewardItemViewModelFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::RewardItemViewModelFactory;
    // _info holds the rules as a bare System::Object, which keeps the rules' type out of this
    // header; code that uses it has to cast. _close is the one field here that may be null.
    VORN_REWARDSLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RewardsListViewModel() = default;
    // faction, rules and item factory are required (ArgumentNullException); close may be null.
    static ferrox::Ref<RewardsListViewModel> New(ferrox::Ref<FactionRef> faction,
                                                 ferrox::Ref<RewardItemViewModelFactory> factory,
                                                 ferrox::Ref<System::Object> info,
                                                 ferrox::Ref<System::Action<>> close);
    Readable<ferrox::StringRef> name() override;
    Readable<std::int32_t> loyalty() override;
    Readable<ferrox::StringRef> icon() override;
    ferrox::Ref<RewardItemCollection> rewards() override;
    void Close() override;

    ferrox::StringRef ReadName();
    std::int32_t ReadLoyalty();
    ferrox::StringRef ReadIcon();
    ferrox::Ref<System::Object> QueryRewards();
    // The row factory wants a faction and the rules besides the reward. This object holds both in
    // _faction and _info, so the reward alone is enough as a parameter.
    ferrox::Ref<IRewardItemViewModel> MakeItem(ferrox::Ref<RewardRef> reward);
    // Static, like DestroyItem: neither can depend on the state of a particular list, and either
    // can be passed on as a plain function.
    static bool SameReward(ferrox::Ref<RewardRef> a, ferrox::Ref<RewardRef> b);
    static void DestroyItem(ferrox::Ref<IRewardItemViewModel> item);
};

// The macro lists the row's fields once and hands each to F with its type, name and flags, so a
// declaration and other uses of the list can't drift apart. Every line but the last needs its
// trailing backslash, and a line comment among them would swallow the fields after it.
#define VORN_REWARDITEMVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, _faction,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>, _reward,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, _openDetails, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// A row needs the faction beside the reward, because the threshold stands in the faction's record
// and not in the reward's: the test faction has rewardIds "100:reward_gear_100,250:reward_hc_250",
// while the RewardRef records carry no loyalty. The same reward could so stand at another
// threshold in another faction.
class RewardItemViewModel final : public IRewardItemViewModel {
    FERROX_CLASS(RewardItemViewModel, IRewardItemViewModel)
public:
    VORN_REWARDITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RewardItemViewModel() = default;
    // faction, reward and rules are required; openDetails and rarityToColor may be null.
    static ferrox::Ref<RewardItemViewModel>
    New(ferrox::Ref<FactionRef> faction, ferrox::Ref<RewardRef> reward,
        ferrox::Ref<System::Object> info, ferrox::Ref<System::Action<>> openDetails,
        ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    Readable<ferrox::StringRef> name() override;
    Readable<std::int32_t> loyalty() override;
    Readable<bool> received() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<OndraEngine::Color> rarityColor() override;
    Readable<bool> isHC() override;
    Readable<bool> isLocked() override;
    // Nothing while locked or for a reward without gear.
    void OpenDetails() override;

    ferrox::Ref<RewardRef> reward() const { return _reward; }
    ferrox::StringRef ReadName();
    std::int32_t ReadLoyalty();
    // Loyalty equal to the threshold counts as reached: with 250 points the rewards at 100 and 250
    // are received and the one at 500 is not.
    bool ReadReceived();
    ferrox::StringRef ReadIcon();
    OndraEngine::Color ReadRarityColor();
    bool ReadIsHC();
    // Derived on each call instead of being stored, so the lock can't disagree with ReadReceived.
    // With loyalty 250 and a threshold of 500, received is false and this is true.
    bool ReadIsLocked() { return !ReadReceived(); }
};

// The public fields are widgets that a prefab supplies, so renaming one affects the prefabs that
// fill it. _textureBindingFactory is not serialized: no prefab can hold it, and a new row has none
// until Setup.
#define VORN_REWARDITEMVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, LoyaltyLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, ReceivedLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UITexture>, RewardIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, RewardHCIcon, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UISprite>, whiteBackground, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, rarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, lockGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIButton>, OpenDetailsButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class RewardItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRewardItemViewModel> {
    FERROX_CLASS(RewardItemView, UIIoC::Common::Views::FerroxBehaviourView<IRewardItemViewModel>)
public:
    VORN_REWARDITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RewardItemView() = default;
    // Belongs before the view model is set, because the reward's icon is bound when the row is
    // wired and that binding is made with this factory.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures);

    void ShowName(ferrox::StringRef name);
    void ShowLoyalty(std::int32_t loyalty);
    // Works as the counterpart of ShowLocked: at loyalty 250 the row at 100 has ReceivedLabel
    // active and lockGroup inactive, the row at 500 the reverse.
    void ShowReceived(bool received);
    // Gear and hard currency have separate icon widgets, so this switches RewardHCIcon by the kind
    // of reward, whether or not the row is locked.
    void ShowIsHC(bool isHC);
    void ShowLocked(bool locked);
    void ShowRarityColor(OndraEngine::Color colour);

protected:
    void Wire() override;
};

// () → a new row view.
VORN_SHELL_DELEGATE(RewardItemViewFactory, ferrox::Ref<RewardItemView>)

#define VORN_REWARDSLISTVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIVirtualGrid>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, Name, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<UILabel>, LoyaltyLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::RewardItemViewFactory>,        \
      _rewardItemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                 \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(std::int32_t, _index, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class RewardsListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRewardsListViewModel> {
    FERROX_CLASS(RewardsListView, UIIoC::Common::Views::FerroxBehaviourView<IRewardsListViewModel>)
public:
    // ItemAnimationDelay is serialized, so a prefab can replace the constructor's 0.35 s. _index
    // is not, so an instance starts from the constructor's 0 whatever the prefab says.
    VORN_REWARDSLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RewardsListView() : ItemAnimationDelay(0.35f), _index(0) {}
    // Has to come before the view model is set: the rows are made at that moment, and this factory
    // is what makes their views.
    void Setup(ferrox::Ref<RewardItemViewFactory> itemViewFactory);

    // The first four rows slide in one after another; later ones appear at once.
    ferrox::Ref<RewardItemView> CreateItemView(ferrox::Ref<IRewardItemViewModel> item);
    // Static, with the index passed in: a row's place follows from its position in the collection
    // and from nothing this view holds.
    static void PlaceItemView(ferrox::Ref<RewardItemView> view, std::int32_t index);
    static void RemoveItemView(ferrox::Ref<RewardItemView> view, std::int32_t index);
    void Reposition();

    void ShowName(ferrox::StringRef name);
    void ShowLoyalty(std::int32_t loyalty);
    void ShowIcon(ferrox::StringRef sprite);

protected:
    void Wire() override;
};

namespace RewardsListRegistration {
// ShowRewardDetails, ExitRewardDetails, RewardsListUIStateFactory, RewardItemViewModelFactory,
// RewardItemViewFactory (and the details dialog's factory).
void Register(const ferrox::Ref<DI::Container>& container);
// The list state for the close action: the startable dialog "FactionRewardsList" beside the
// machine of its details dialog (idle, details).
ferrox::Ref<System::Object> BuildState(DI::Container* c, ferrox::Ref<System::Action<>> onClose);
} // namespace RewardsListRegistration

void RegisterRewardsListClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards
