// The PvP battle screen's view model: it starts the mission on the backend, shows both sides and
// the player's squad, performs the attacks step by step (each revealed on the step card), sends
// the player to healing, an energy refill or the finishing moves when an attack is not possible
// or no longer needed, and retreats from an unfinished mission when the screen is left. The
// screen stays blocked while it waits for the backend; a refused start or attack releases it.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, since the image is only passed by reference in this header.
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Reference::Pvp {
// Named here only as the target of a reference in Outcome; the source file includes the full
// definition.
class InfluenceRankRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

using BattlePvpType = ::Vorn::Tarnwick::UIIoC::Game::Common::PvpType;

// The attacker's side of the last outcome; every field zero, false or none by default.
#define VORN_PVPBATTLEOUTCOME_FIELDS(F)                                                            \
    F(bool, success, ferrox::kFieldPublic)                                                         \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, money, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, influence, ferrox::kFieldPublic)                                               \
    F(std::int32_t, health, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pvp::InfluenceRankRef>, newRank,       \
      ferrox::kFieldPublic)
// A plain snapshot without behaviour. ReadOutcome creates a new one on each run and does not
// change those handed out before.
class Outcome final : public System::Object {
    FERROX_CLASS(Outcome, System::Object)
public:
    VORN_PVPBATTLEOUTCOME_FIELDS(FERROX_DECLARE_FIELD)
    Outcome() = default;
};

using EquipmentGroups =
    UIIoC::Common::ViewModels::ObservableCollection<ferrox::Ref<System::Object>>;

// What the view binds to. Two kinds of members are mixed: a Readable is computed from the game
// state and cannot be set by the view, while a ValueHolder is a stored value that either side may
// write. The commands at the end are called by the view in response to the player or to its own
// animation.
class IPvpBattleViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPvpBattleViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPvpBattleViewModel() = default;
    // Holds the type given to New; the view model does not change it afterwards.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<BattlePvpType>> pvpType() = 0;
    virtual Readable<ferrox::StringRef> playerName() = 0;
    // Shows the first agent of the attacking side, so it has a real icon only once the mission has
    // arrived.
    virtual Readable<ferrox::StringRef> playersAgentIconId() = 0;
    virtual Readable<std::int32_t> playerLevel() = 0;
    // The player's current influence rank as the rules report it.
    virtual Readable<std::int32_t> playerRank() = 0;
    // The spelling of this name is part of the interface and is repeated in the implementation and
    // in the getter macro; change all of them together or none.
    virtual Readable<std::int32_t> playersAgentTrainigLevel() = 0;
    virtual Readable<ferrox::StringRef> playerClassIcon() = 0;
    // Current and maximum health come from the rules as effective values, not from the mission.
    virtual Readable<std::int32_t> playerHealth() = 0;
    virtual Readable<std::int32_t> playerMaxHealth() = 0;
    // The opponent's own nickname, as typed (views escape its markup).
    virtual Readable<ferrox::StringRef> opponentName() = 0;
    // Known only after the mission has started, unlike the nickname and the level, which come with
    // the opponent.
    virtual Readable<ferrox::StringRef> opponentsAgentIconId() = 0;
    virtual Readable<std::int32_t> opponentLevel() = 0;
    virtual Readable<std::int32_t> opponentRank() = 0;
    virtual Readable<std::int32_t> opponentsAgentTrainigLevel() = 0;
    virtual Readable<ferrox::StringRef> opponentClassIcon() = 0;
    // 0 until there is a mission, and also when the mission's stats have no HP entry.
    virtual Readable<std::int32_t> opponentHealth() = 0;
    virtual Readable<std::int32_t> opponentMaxHealth() = 0;
    // Empty at first. The mission start adds the agent group and then the gear group.
    virtual ferrox::Ref<EquipmentGroups> equipmentGroups() = 0;
    // The object is there even before the first attack, with its fields at their defaults, so a
    // view should use showLastOutcome to decide whether to present it.
    virtual Readable<ferrox::Ref<Outcome>> lastOutcome() = 0;
    // Becomes true after the mission start and after each attack, and false again through
    // AcceptOutcome.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> showLastOutcome() = 0;
    // Follows the exclusions: true unless one of them disables the leave button.
    virtual Readable<bool> isLeaveButtonEnabled() = 0;
    virtual Readable<bool> isInfoButtonEnabled() = 0;
    virtual Readable<bool> isHelpButtonVisible() = 0;
    // Written by the view while its step-card animation runs.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> cardsAnimationRunning() = 0;
    // The request in the other direction: set by an attack pressed during the animation, it asks
    // the view to stop. The view then has to report the end through OnCardsAnimationEnded, or the
    // waiting attack never runs.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> terminateCardsAnimation() = 0;
    // Holds no card before the mission has started and after the screen was destroyed, so the view
    // has to cope with an empty holder.
    virtual ferrox::Ref<
        UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<StepCards::IStepCardViewModel>>>
    stepCardViewModel() = 0;
    // Puts the outcome away, and closes the screen when the mission is finished.
    virtual void AcceptOutcome() = 0;
    // May be called at any time: during an animation it only asks for its end, and without a
    // running mission it does nothing.
    virtual void Attack() = 0;
    // Asks for confirmation first; nothing is given up until the player agrees.
    virtual void Escape() = 0;
    // To be called after the view has set cardsAnimationRunning back to false. With the flag still
    // true, the follow-up attack would only ask for another stop and return.
    virtual void OnCardsAnimationEnded() = 0;
    virtual void ShowHelp() = 0;
};

// Both factories take the started mission and return one group for equipmentGroups. They are
// invoked once per battle, from HandleMissionStarted.
VORN_SHELL_DELEGATE(PvpGearGroupFactory, ferrox::Ref<IGearGroupViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpMissionRef)
VORN_SHELL_DELEGATE(PvpAgentGroupFactory, ferrox::Ref<IAgentGroupViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpMissionRef)

#define VORN_PVPBATTLEVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpGearGroupFactory>, _gearGroupFactory,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpAgentGroupFactory>, _agentGroupFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpOpponentRef, _opponent, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _openExecution, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _openHeal, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _refillEnergy, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _askConfirmation, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Object>, _pvpInfo, ferrox::kFieldPrivate)                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpMissionRef, _mission, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ::Vorn::Tarnwick::UIIoC::Game::Pvp::BattlePvpType>>,                                     \
      _pvpType, ferrox::kFieldPrivate)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::EquipmentGroups>, _equipmentGroups,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _showLastOutcome,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards::IStepCardViewModel>>>,        \
      _stepCardViewModel, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _cardsAnimationRunning,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _terminateCardsAnimation,         \
      ferrox::kFieldPrivate)

class PvpBattleViewModel final : public IPvpBattleViewModel {
    // The second argument has to name the direct base class, here the interface and not
    // BaseViewModel.
    FERROX_CLASS(PvpBattleViewModel, IPvpBattleViewModel)
public:
    // Expands the list above into the members. Several collaborators are held as plain
    // System::Object, so their real types show only in the checks in New and in the casts at each
    // use.
    VORN_PVPBATTLEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    // The mission's group makers under the battle's own names for them.
    using GearGroupFactory = PvpGearGroupFactory;
    using AgentGroupFactory = PvpAgentGroupFactory;
    // The PvP energy an attack needs.
    static constexpr std::int32_t MIN_STEP_ENERGY = 1;

    // Leaves the value holders unset, and methods such as Attack use them without a check. A
    // usable object comes from New.
    PvpBattleViewModel() = default;
    // playInfo: the play rules; audioManager: an IAudioManager (may be none); playOrders: the
    // IPlayOrders facade; openHeal: ShowRestoreHP; refillEnergy: ShowRefillPvpEnergy;
    // gameEvents: the GameEvents hub (may be none); askConfirmation: ConfirmationDialogCommand.
    static ferrox::Ref<PvpBattleViewModel>
    New(BattlePvpType pvpType, ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> playOrders,
        PvpOpponentRef opponent, ferrox::Ref<PvpGearGroupFactory> gearGroupFactory,
        ferrox::Ref<PvpAgentGroupFactory> agentGroupFactory,
        ferrox::Ref<System::Action<>> openExecution, ferrox::Ref<System::Object> openHeal,
        ferrox::Ref<System::Object> refillEnergy,
        ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> showHelp,
        ferrox::Ref<System::Object> gameEvents, ferrox::Ref<System::Object> askConfirmation);

    // The holder itself is handed out, not a copy of the value, so a view that keeps it sees later
    // changes. The other inline getters do the same.
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<BattlePvpType>> pvpType() override {
        return _pvpType;
    }
    // This getter and the other overrides without a body here are generated by a macro in the
    // source file, each around the Read method of the matching name.
    Readable<ferrox::StringRef> playerName() override;
    Readable<ferrox::StringRef> playersAgentIconId() override;
    Readable<std::int32_t> playerLevel() override;
    Readable<std::int32_t> playerRank() override;
    Readable<std::int32_t> playersAgentTrainigLevel() override;
    Readable<ferrox::StringRef> playerClassIcon() override;
    Readable<std::int32_t> playerHealth() override;
    Readable<std::int32_t> playerMaxHealth() override;
    Readable<ferrox::StringRef> opponentName() override;
    Readable<ferrox::StringRef> opponentsAgentIconId() override;
    Readable<std::int32_t> opponentLevel() override;
    Readable<std::int32_t> opponentRank() override;
    Readable<std::int32_t> opponentsAgentTrainigLevel() override;
    Readable<ferrox::StringRef> opponentClassIcon() override;
    Readable<std::int32_t> opponentHealth() override;
    Readable<std::int32_t> opponentMaxHealth() override;
    ferrox::Ref<EquipmentGroups> equipmentGroups() override { return _equipmentGroups; }
    Readable<ferrox::Ref<Outcome>> lastOutcome() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> showLastOutcome() override {
        return _showLastOutcome;
    }
    Readable<bool> isLeaveButtonEnabled() override;
    Readable<bool> isInfoButtonEnabled() override;
    Readable<bool> isHelpButtonVisible() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> cardsAnimationRunning() override {
        return _cardsAnimationRunning;
    }
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> terminateCardsAnimation() override {
        return _terminateCardsAnimation;
    }
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<StepCards::IStepCardViewModel>>>
    stepCardViewModel() override {
        return _stepCardViewModel;
    }
    void AcceptOutcome() override;
    void Attack() override;
    void Escape() override;
    void OnCardsAnimationEnded() override;
    void ShowHelp() override;

    // The computations behind the cached getters. They have no side effects on the battle and work
    // before the mission exists, giving a fallback where they depend on it.
    ferrox::StringRef ReadPlayerName();
    ferrox::StringRef ReadPlayerIcon();
    std::int32_t ReadPlayerLevel();
    std::int32_t ReadPlayerRank();
    std::int32_t ReadPlayerTraining();
    ferrox::StringRef ReadPlayerClassIcon();
    std::int32_t ReadPlayerHealth();
    std::int32_t ReadPlayerMaxHealth();
    ferrox::StringRef ReadOpponentName();
    ferrox::StringRef ReadOpponentIcon();
    std::int32_t ReadOpponentLevel();
    std::int32_t ReadOpponentRank();
    std::int32_t ReadOpponentTraining();
    ferrox::StringRef ReadOpponentClassIcon();
    std::int32_t ReadOpponentHealth();
    std::int32_t ReadOpponentMaxHealth();
    // Builds a fresh object at each call; read lastOutcome instead to get the cached one.
    ferrox::Ref<Outcome> ReadOutcome();
    bool ReadLeaveEnabled();
    bool ReadInfoEnabled();
    bool ReadHelpVisible();
    // Subscribed to the rules' state change event in New and removed in OnDestroyed, so it does
    // not run for a screen that is gone.
    void HandleChanged() { SignalStuffThatChanged(); }
    // The backend's answer to the mission start.
    void HandleMissionStarted(PvpMissionRef mission);
    // The screen is blocked while this holds (a start or an attack under way).
    bool IsWaiting() const { return m_Block.IsHeld(); }
    // Null until the backend has answered and again once the screen is destroyed, so a caller has
    // to check it.
    PvpMissionRef mission() const { return _mission; }

protected:
    // Overrides a hook of the base class, which the implementation calls as its last step.
    void OnDestroyed() override;

private:
    // Shared by the mission start and the attack; it releases the block, so it must be reached on
    // both paths.
    void AfterAttack();
    // Both questions are answered by _pvpInfo and are false while it is missing.
    bool MissionFinished();
    bool NeedToHeal();
    // Pairs with m_Block.Release().
    void Block();
    // Owns the hold on the screen, and IsWaiting reports on it. It stands outside the field list,
    // so it is not part of the class description, and the same goes for the two members below.
    UIIoC::Game::Common::ScreenBlock m_Block;
    ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> m_EnableScreen;
    // Set when the screen has been left: a mission that starts after that is retreated from.
    bool m_Left = false;
};

// Has to run on the image before these classes are looked up in it.
void RegisterPvpBattleViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
