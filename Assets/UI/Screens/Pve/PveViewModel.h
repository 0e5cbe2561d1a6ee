// The mission screen's view model: one story mission played step by step. It shows the
// mission's state read from the PvE rules, turns the action button, the loyalty choice, the
// prize box and the resume into orders and dialogs, holds the step cards' view models, and runs
// the handshake with the outcome playback (a tap raises hasOutcome; the playback accepts the
// outcome and its status updates; the end of the cards decides what comes next).
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "ferrox/runtime/Array.h"

#include <tuple>

namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
// The Ref aliases and member declarations below need no more than the names of these types, so
// forward declarations are enough here. Code that looks inside an outcome or a status update needs
// the full definition.
class PveStepOutcome;
class PveStatusUpdate;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Pve
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class PackageItemRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
class MysteryBoxRef;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}
namespace Vorn::Tarnwick::UIIoC::Game::Pve {
// Declared in the Pve namespace itself, not in StepCards, which is why the card list further down
// names it without the StepCards prefix.
class NarrativeAgentViewModel;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// The button set the screen shows.
enum class ButtonsMode : std::int32_t { ActionAndLeave = 0, Choices = 1 };
FERROX_ENUM(ButtonsMode);

// What a step brought.
struct Reward {
    std::int32_t money = 0;
    std::int32_t xp = 0;
    std::int32_t hc = 0;
    // Gives the members as one tuple, in the order money, xp, hc. A new member has to be added
    // here too, or code that goes through Fields will miss it: {100, 5, 0} and {100, 5, 1} differ
    // only because hc is in the list. std::tie makes a tuple of references, so the result must not
    // outlive the Reward it came from.
    auto Fields() const { return std::tie(money, xp, hc); }
};

// A Holder is a reference to a value holder, not the value itself. Getters that return a Holder
// hand out the view model's own holder, while those that return a Readable convert it to the
// reading type first. Choose between them by whether the other side is meant to write.
template <class T> using Holder = ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<T>>;
using StepOutcomeRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveStepOutcome>;
using StatusUpdateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveStatusUpdate>;
using PackageItemRefRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::PackageItemRef>;
using StatusUpdateCollection =
    UIIoC::Common::ViewModels::DelegateCollection<StatusUpdateRef, StatusUpdateRef>;
using RequirementCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<System::Object>,
                                                  ferrox::Ref<IRequirementViewModel>>;
using ShowAPDistributionAction = System::Action<ferrox::Ref<System::Action<>>>;
using ShowHealLeaderAction = System::Action<AgentStateRef>;
using TextAction = System::Action<ferrox::StringRef>;

// The face the mission view and the outcome playback read.
class IPveViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPveViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPveViewModel() = default;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> missionIcon() = 0;
    virtual Readable<ferrox::StringRef> missionName() = 0;
    virtual Readable<ferrox::StringRef> secretMissionName() = 0;
    virtual Readable<float> missionProgress() = 0;
    virtual Readable<std::int32_t> intelLeft() = 0;
    virtual Readable<std::int32_t> intelMax() = 0;
    virtual Readable<ferrox::StringRef> actionName() = 0;
    virtual Readable<ferrox::StringRef> actionSound() = 0;
    virtual Readable<std::int32_t> requiredEnergy() = 0;
    virtual Readable<std::int32_t> expectedMoney() = 0;
    virtual Readable<std::int32_t> expectedXp() = 0;
    virtual Readable<std::int32_t> spentEnergy() = 0;
    // The three amounts travel as one value, so a reader gets money, xp and hc from the same step
    // and can't pair a new amount with an old one.
    virtual Readable<Reward> obtainedReward() = 0;
    virtual Readable<StepOutcomeRef> stepOutcome() = 0;
    virtual Readable<bool> isSpecialMission() = 0;
    virtual Readable<bool> isShowDarkBackground() = 0;
    virtual Readable<float> specialRewardChance() = 0;
    virtual Readable<ferrox::ArrayRef<ferrox::StringRef>> specialAgentIcons() = 0;
    virtual Readable<ferrox::StringRef> specialCommonIcon() = 0;
    virtual Readable<bool> hasChoices() = 0;
    // Returned as a collection and not wrapped in a Readable, unlike the plain values around it.
    // The same goes for requirements.
    virtual ferrox::Ref<StatusUpdateCollection> statusUpdates() = 0;
    virtual ferrox::Ref<RequirementCollection> requirements() = 0;
    virtual Readable<bool> startRequirementsMet() = 0;
    // Check this before calling AcceptOutcome, because the implementation throws when no outcome
    // is present.
    virtual Readable<bool> hasOutcome() = 0;
    virtual void AcceptOutcome() = 0;
    virtual void AcceptStatusUpdate() = 0;
    virtual Readable<bool> canDoAction() = 0;
    // Returns nothing, so a caller learns what the tap led to through the readable values,
    // hasOutcome above all, and not from the call.
    virtual void DoAction() = 0;
    virtual void ShowAPDistribution() = 0;
    virtual void ShowRequirements() = 0;
    virtual void ClickShowPrizes() = 0;
    virtual void Exit() = 0;
    virtual Readable<bool> isSecretMission() = 0;
    virtual Readable<bool> exitButtonEnabled() = 0;
    virtual Readable<bool> infoButtonEnabled() = 0;
    virtual Readable<bool> infoButtonVisible() = 0;
    virtual Readable<bool> needToMakeChoice() = 0;
    virtual void OnCardsAnimationEnded() = 0;
    // This getter, cardsPaused and buttonsMode return the Holder, so both sides share one value:
    // what is set through it is what PveViewModel finds in its own field. terminateCardsAnimation
    // goes one way, and so is a Readable.
    virtual Holder<bool> cardsAnimationRunning() = 0;
    virtual Readable<bool> terminateCardsAnimation() = 0;
    virtual Holder<bool> cardsPaused() = 0;
    virtual Readable<bool> showSpecialPrizes() = 0;
    virtual Readable<ferrox::ArrayRef<PackageItemRefRef>> specialRewards() = 0;
    // The choice has two options, A and B, each with its own gain, name, icon and text, plus one
    // choiceText common to both. A change to one side's set usually needs its twin changed as
    // well.
    virtual Readable<std::int32_t> choiceLoayltyGainA() = 0;
    virtual Readable<std::int32_t> choiceLoayltyGainB() = 0;
    virtual Readable<ferrox::StringRef> choiceLoayltyNameA() = 0;
    virtual Readable<ferrox::StringRef> choiceLoayltyNameB() = 0;
    virtual Readable<ferrox::StringRef> choiceIconA() = 0;
    virtual Readable<ferrox::StringRef> choiceIconB() = 0;
    virtual Readable<ferrox::StringRef> choiceTextA() = 0;
    virtual Readable<ferrox::StringRef> choiceTextB() = 0;
    virtual Readable<ferrox::StringRef> choiceText() = 0;
    virtual Holder<ButtonsMode> buttonsMode() = 0;
    virtual void ClickChoice(std::int32_t index) = 0;
    // Each card getter wraps a reference in a Readable. There are two levels to watch: the card
    // itself can be replaced by another view model, and the values inside a card can change while
    // the card stays the same.
    virtual Readable<ferrox::Ref<StepCards::AgentUnlockedCardViewModel>>
    agentUnlockedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::AgentLevelUpCardViewModel>>
    agentLevelUpCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::MissionUnlockedCardViewModel>>
    missionUnlockedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::RegionUnlockedCardViewModel>>
    regionUnlockedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::AgentWoundedCardViewModel>>
    agentWoundedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::MissionCompleteCardViewModel>>
    missionCompleteCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::ChoiceCardViewModel>> choiceCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::StepCardViewModel>> stepCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::AgentGainedCardViewModel>>
    agentGainedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<StepCards::ItemGainedCardViewModel>> itemGainedCardViewModel() = 0;
    virtual Readable<ferrox::Ref<NarrativeAgentViewModel>> narrativeAgentViewModel() = 0;
    virtual void ShowHelp() = 0;
};

// The collaborators the registration hands the mission view model (every action may be null
// except where New says otherwise).
struct PveViewModelServices {
    // Typed as a plain Object here, but the matching field _info is a PlayRulesRef, so the object
    // has to be of the play rules type for the conversion to work.
    ferrox::Ref<System::Object> info;         // the play rules
    StepCards::PveRulesRef pveInfo;           // the PvE rules of the mission's state
    ferrox::Ref<System::Object> audioManager; // IAudioManager, may be null
    // Stays a plain Object in the _orders field as well, so code that gives an order has to get at
    // the IPlayOrders interface first.
    ferrox::Ref<System::Object> orders;       // IPlayOrders
    // A caller that leaves this alone gets false. The matching field _isSpecialMission is a
    // Holder, so the view can follow it like the other values.
    bool isSpecial = false;
    ferrox::Ref<StepCards::MissionCompleteCardViewModelFactory> missionCompleteCardViewModelFactory;
    ferrox::Ref<System::Action<>> refillEnergy;
    // The action takes another action as its argument, so the caller can hand over what should be
    // run later. showHealLeaderDialog takes the agent's state instead.
    ferrox::Ref<ShowAPDistributionAction> showAPDistribution;
    ferrox::Ref<LoyaltyGained::ShowLoyaltyGained> showLoyaltyGained;
    ferrox::Ref<RequirementFactory> requirementFactory;
    ferrox::Ref<System::Action<>> showRequirementDialog;
    ferrox::Ref<ShowHealLeaderAction> showHealLeaderDialog;
    ferrox::Ref<System::Action<>> close;
    ferrox::Ref<System::Action<>> showFieldMissionHelp;
    ferrox::Ref<System::Action<>> showSpecialAssignmentHelp;
    ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents> gameEvents;
    StepCards::RarityToColorRef rarityToColor;
    ferrox::Ref<SecretOperation::ShowSecretOperationResult> showSecretOperationResult;
    ferrox::Ref<TextAction> playHavenMissionCompleted;
    ferrox::Ref<Map::NavigateToMapCommand> navigateToMap;
};

// One list of the service and state fields, each row giving type, name and flag, expanded inside
// the class by FERROX_DECLARE_FIELD. A type with a comma outside parentheses would be split into
// two macro arguments, so it needs an alias first, as the action types have. Each line but the
// last must end in a backslash, and a // comment within the list would swallow the rows after it.
#define VORN_PVEVIEWMODEL_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::PlayRulesRef, _info, ferrox::kFieldPrivate)   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::PveRulesRef, _pveInfo, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Action<>>, _refillEnergy, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::ShowAPDistributionAction>,                   \
      _showAPDistribution, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::RequirementFactory>, _requirementFactory,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showRequirementDialog, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::ShowHealLeaderAction>,                       \
      _showHealLeaderDialog, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained::ShowLoyaltyGained>,           \
      _showLoyaltyGained, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::ShowSecretOperationResult>, \
      _showSecretOperationResult, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(bool, _secretCompleted, ferrox::kFieldPrivate)                                               \
    F(bool, _wasChoiceMade, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, _previousLevel, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::TextAction>, _playHavenMissionCompleted,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::NavigateToMapCommand>, _navigateToMap,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showFieldMissionHelp, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Action<>>, _showSpecialAssignmentHelp, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)

// One row here makes two members of PveViewModel: a holder field and its getter.
// X(StepCards::ChoiceCardViewModel, choiceCardViewModel) gives the field _choiceCardViewModel, a
// Holder of a reference to that type, and the override choiceCardViewModel() that returns it. The
// type names are relative, so the list works only where the Pve namespace is in scope.
#define VORN_PVEVIEWMODEL_CARDS(X)                                                                 \
    X(StepCards::MissionCompleteCardViewModel, missionCompleteCardViewModel)                       \
    X(StepCards::ChoiceCardViewModel, choiceCardViewModel)                                         \
    X(StepCards::StepCardViewModel, stepCardViewModel)                                             \
    X(StepCards::AgentWoundedCardViewModel, agentWoundedCardViewModel)                             \
    X(StepCards::MissionUnlockedCardViewModel, missionUnlockedCardViewModel)                       \
    X(StepCards::RegionUnlockedCardViewModel, regionUnlockedCardViewModel)                         \
    X(StepCards::AgentLevelUpCardViewModel, agentLevelUpCardViewModel)                             \
    X(StepCards::AgentUnlockedCardViewModel, agentUnlockedCardViewModel)                           \
    X(StepCards::AgentGainedCardViewModel, agentGainedCardViewModel)                               \
    X(StepCards::ItemGainedCardViewModel, itemGainedCardViewModel)                                 \
    X(NarrativeAgentViewModel, narrativeAgentViewModel)

// Values reach the view in two ways. Some are pushed: the class writes a Holder, as with
// _hasOutcome or _buttonsMode. Others are pulled: a Read method works the value out and
// HandleStateChanged signals that it may have changed. When adding a value, settle which way it
// goes, because a pushed one goes stale unless every place that changes it writes the holder.
class PveViewModel final : public IPveViewModel {
    FERROX_CLASS(PveViewModel, IPveViewModel)
public:
    // The expansion stands in the public section of the class. kFieldPrivate is an argument handed
    // to the field macro, not a C++ access specifier.
    VORN_PVEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
#define VORN_PVE_CARD_HOLDER(Type_, Name_) Holder<ferrox::Ref<Type_>> _##Name_;
    VORN_PVEVIEWMODEL_CARDS(VORN_PVE_CARD_HOLDER)
#undef VORN_PVE_CARD_HOLDER
    Holder<bool> _cardsPaused, _showSpecialPrizes, _cardsAnimationRunning, _terminateCardsAnimation;
    // Holds the items as an array reference, whereas OnMysteryBoxOpened receives an EntityList, so
    // the items have to be turned into an array before they can be shown from here.
    Holder<ferrox::ArrayRef<PackageItemRefRef>> _specialRewards;
    // Plain strings, not Holders, so writing one tells no listener. The names of the two sides
    // have no field here, which means ReadChoiceNameA and ReadChoiceNameB must get theirs from
    // elsewhere.
    ferrox::StringRef _choiceIconA, _choiceIconB, _choiceTextA, _choiceTextB, _choiceText;
    // Both start at 0, and the readers return them as they are, so a gain reads as 0 until the
    // choice data is set.
    std::int32_t _choiceGainA = 0, _choiceGainB = 0;
    // The action name has no Read method below, in contrast to most texts of the screen. It is a
    // stored value that UpdateActionName has to refresh.
    Holder<ferrox::StringRef> _actionName;
    Holder<bool> _isSpecialMission;
    Holder<ButtonsMode> _buttonsMode;
    Holder<bool> _hasOutcome;

    // Takes no services, so an object made through this constructor alone lacks the collaborators
    // the methods depend on. New is the way to get a usable view model.
    PveViewModel();
    ~PveViewModel() override;
    // info, pveInfo, orders and the mission-complete card's factory are required
    // (ArgumentNullException); the rest may be null.
    static ferrox::Ref<PveViewModel> New(const PveViewModelServices& services);

    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> missionIcon() override;
    Readable<ferrox::StringRef> missionName() override;
    Readable<ferrox::StringRef> secretMissionName() override;
    Readable<float> missionProgress() override;
    Readable<std::int32_t> intelLeft() override;
    Readable<std::int32_t> intelMax() override;
    Readable<ferrox::StringRef> actionName() override;
    Readable<ferrox::StringRef> actionSound() override;
    Readable<std::int32_t> requiredEnergy() override;
    Readable<std::int32_t> expectedMoney() override;
    Readable<std::int32_t> expectedXp() override;
    Readable<std::int32_t> spentEnergy() override;
    Readable<Reward> obtainedReward() override;
    Readable<StepOutcomeRef> stepOutcome() override;
    Readable<bool> isSpecialMission() override;
    Readable<bool> isShowDarkBackground() override;
    Readable<float> specialRewardChance() override;
    Readable<ferrox::ArrayRef<ferrox::StringRef>> specialAgentIcons() override;
    Readable<ferrox::StringRef> specialCommonIcon() override;
    Readable<bool> hasChoices() override;
    ferrox::Ref<StatusUpdateCollection> statusUpdates() override;
    ferrox::Ref<RequirementCollection> requirements() override;
    Readable<bool> startRequirementsMet() override;
    Readable<bool> hasOutcome() override;
    // InvalidOperationException "Cannot accept outcome while it is not present." without one.
    void AcceptOutcome() override;
    void AcceptStatusUpdate() override;
    Readable<bool> canDoAction() override;
    void DoAction() override;
    void ShowAPDistribution() override;
    void ShowRequirements() override;
    void ClickShowPrizes() override;
    void Exit() override;
    Readable<bool> isSecretMission() override;
    Readable<bool> exitButtonEnabled() override;
    Readable<bool> infoButtonEnabled() override;
    Readable<bool> infoButtonVisible() override;
    Readable<bool> needToMakeChoice() override;
    void OnCardsAnimationEnded() override;
    // Gives out the same holder on each call, so a caller may keep it instead of asking again.
    Holder<bool> cardsAnimationRunning() override {
        return _cardsAnimationRunning;
    }
    // The holder is converted to a Readable on return, so the caller can follow the request to
    // stop the cards but is not given the holder type to set it with.
    Readable<bool> terminateCardsAnimation() override {
        return _terminateCardsAnimation;
    }
    Holder<bool> cardsPaused() override {
        return _cardsPaused;
    }
    Readable<bool> showSpecialPrizes() override {
        return _showSpecialPrizes;
    }
    Readable<ferrox::ArrayRef<PackageItemRefRef>> specialRewards() override {
        return _specialRewards;
    }
    Readable<std::int32_t> choiceLoayltyGainA() override;
    Readable<std::int32_t> choiceLoayltyGainB() override;
    Readable<ferrox::StringRef> choiceLoayltyNameA() override;
    Readable<ferrox::StringRef> choiceLoayltyNameB() override;
    Readable<ferrox::StringRef> choiceIconA() override;
    Readable<ferrox::StringRef> choiceIconB() override;
    Readable<ferrox::StringRef> choiceTextA() override;
    Readable<ferrox::StringRef> choiceTextB() override;
    Readable<ferrox::StringRef> choiceText() override;
    Holder<ButtonsMode> buttonsMode() override {
        return _buttonsMode;
    }
    void ClickChoice(std::int32_t index) override;
#define VORN_PVE_CARD_GETTER(Type_, Name_)                                                         \
    Readable<ferrox::Ref<Type_>> Name_() override {                                                \
        return _##Name_;                                                                           \
    }
    // Each generated getter is marked override, so a row whose name or type doesn't match a getter
    // of IPveViewModel fails to compile. The other way round, a card getter added to the interface
    // without a row here leaves this class abstract, and New can't create it.
    VORN_PVEVIEWMODEL_CARDS(VORN_PVE_CARD_GETTER)
#undef VORN_PVE_CARD_GETTER
    void ShowHelp() override;

    // Readers behind the cached values.
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadMissionIcon();
    ferrox::StringRef ReadMissionName();
    ferrox::StringRef ReadSecretMissionName();
    float ReadMissionProgress();
    std::int32_t ReadIntelLeft();
    std::int32_t ReadIntelMax();
    ferrox::StringRef ReadActionSound();
    std::int32_t ReadRequiredEnergy();
    std::int32_t ReadExpectedMoney();
    std::int32_t ReadExpectedXp();
    std::int32_t ReadSpentEnergy();
    Reward ReadObtainedReward();
    StepOutcomeRef ReadStepOutcome();
    bool ReadIsShowDarkBackground();
    // Plays the same part for specialRewardChance as the Read methods do for their values, despite
    // the different prefix.
    float GetSpecialRewardChance();
    ferrox::ArrayRef<ferrox::StringRef> ReadSpecialAgentIcons();
    ferrox::StringRef ReadSpecialCommonIcon();
    bool ReadHasChoices();
    // The element type is both the input and the output type of StatusUpdateCollection, so updates
    // need no view model of their own, unlike requirements.
    ferrox::Ref<System::Collections::Generic::List<StatusUpdateRef>> ReadStatusUpdates();
    // Gives the raw requirements as plain objects, the input type of RequirementCollection.
    // MakeRequirement has the signature that turns one of them into the IRequirementViewModel the
    // collection shows.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>> ReadRequirements();
    ferrox::Ref<IRequirementViewModel> MakeRequirement(ferrox::Ref<System::Object> requirement);
    bool ReadStartRequirementsMet();
    bool ReadCanDoAction();
    bool ReadIsSecretMission();
    bool ReadExitButtonEnabled();
    bool ReadInfoButtonEnabled();
    bool ReadInfoButtonVisible();
    bool ReadNeedToMakeChoice();
    // Passes on the stored number without working anything out, so it is only as fresh as the last
    // write to _choiceGainA.
    std::int32_t ReadChoiceGainA() {
        return _choiceGainA;
    }
    std::int32_t ReadChoiceGainB() {
        return _choiceGainB;
    }
    ferrox::StringRef ReadChoiceNameA();
    ferrox::StringRef ReadChoiceNameB();
    ferrox::StringRef ReadChoiceIconA();
    ferrox::StringRef ReadChoiceIconB();
    ferrox::StringRef ReadChoiceTextA();
    ferrox::StringRef ReadChoiceTextB();
    ferrox::StringRef ReadChoiceText();
    // Writes no value itself. It only calls the inherited signal, after which the values are found
    // by reading them again, so the new state must already be in place when this runs.
    void HandleStateChanged() {
        SignalStuffThatChanged();
    }
    // Receives the opened box's contents as an argument. OpenMysteryBox returns nothing, so code
    // that needs the items belongs here and not after the call that opens the box.
    void OnMysteryBoxOpened(::Vorn::ClientKit::Reference::EntityList<
                            ::Vorn::Tarnwick::Game::Model::Reference::Items::PackageItemRef>
                                packageItems);
    // Takes no arguments and returns nothing, so it fits a System::Action<> and can be run once a
    // dialog is done. Whatever it needs to carry on must therefore be in the view model's fields
    // by then. RunSecretOperationCheck has the same shape.
    void ResumeAfterLoyalty();
    void RunSecretOperationCheck();

protected:
    // Teardown has two places, this hook and the C++ destructor. Work that needs the collaborators
    // belongs here, while the object is still whole.
    void OnDestroyed() override;

private:
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> MissionRef();
    ferrox::StringRef MissionId();
    // The first faction whose id equals `id` (ordinal), or null.
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>
    GetFaction(ferrox::StringRef id);
    // GetFaction yields null for an id that no faction has, so a name can't be taken for granted
    // for every id. The match is ordinal: "Red" does not find a faction whose id is "red".
    ferrox::StringRef GetFactionName(ferrox::StringRef id);
    // Refreshes the pushed _actionName. A new event that alters what the button should say has to
    // lead here, since no reader would pick the change up.
    void UpdateActionName();
    // The choice fields are plain values, so listeners learn of new data only if a change is
    // signalled after all of them are written. Signalling halfway would show one side's new data
    // beside the other's old data.
    void SetChoiceData();
    void OpenMysteryBox(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef> box);
    // Asks the question and returns the answer, while CheckSecretOperationResult returns nothing
    // and so can matter only through its effects.
    bool IsSecretOperationCompleted();
    void CheckSecretOperationResult();
    void OnMissionFinished();
};

// A free function, so the classes can be registered with an image before a view model exists.
void RegisterPveViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
