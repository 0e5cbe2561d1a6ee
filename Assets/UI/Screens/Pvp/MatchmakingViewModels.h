// The matchmaking screen's view models: the screen (the opponent and influence tabs, the
// player's rank, influence and PvP record, the tutorial switches), one opponent (its duel
// buttons after the PvP energy check) and one influence rank (its reward and where the player
// stands). Every value re-reads when the play rules raise their state change.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Pvp {
class PvpOpponent;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pvp {
class InfluenceRankRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

inline constexpr const char* kPvpNamespace = "Vorn.Tarnwick.UIIoC.Game.Pvp";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using PvpOpponentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpOpponent>;
using InfluenceRankRefRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pvp::InfluenceRankRef>;

enum class Tab : std::int32_t { Opponents = 0, Influence = 1 };
FERROX_ENUM(Tab);

// Where one influence rank stands against the player's.
enum class State : std::int32_t { NotAchieved = 0, Current = 1, Achieved = 2 };
FERROX_ENUM(State);

class IPvpOpponentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPvpOpponentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPvpOpponentItemViewModel() = default;
    // The opponent's own nickname, as the player typed it (views escape its markup).
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> photoBackground() = 0;
    virtual Readable<ferrox::StringRef> classIcon() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> allies() = 0;
    virtual Readable<bool> isInAlliance() = 0;
    virtual Readable<ferrox::StringRef> rankIcon() = 0;
    virtual Readable<std::int32_t> index() = 0;
    virtual Readable<bool> isDuelButtonEnabled() = 0;
    virtual Readable<bool> isSocialButtonEnabled() = 0;
    virtual void StartSolo() = 0;
    virtual void StartSocial() = 0;
    virtual void SetIndex(std::int32_t index) = 0;
};

class IPvpRankItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPvpRankItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPvpRankItemViewModel() = default;
    virtual Readable<State> state() = 0;
    virtual Readable<ferrox::StringRef> battleRankIcon() = 0;
    virtual Readable<std::int32_t> influence() = 0;
    virtual Readable<bool> hasReward() = 0;
    virtual Readable<std::int32_t> numerOfItems() = 0;
    virtual Readable<ferrox::StringRef> itemName() = 0;
    virtual Readable<Rarity> itemRarity() = 0;
};

using OpponentCollection =
    UIIoC::Common::ViewModels::DelegateCollection<PvpOpponentRef,
                                                  ferrox::Ref<IPvpOpponentItemViewModel>>;
using RankCollection =
    UIIoC::Common::ViewModels::DelegateCollection<InfluenceRankRefRef,
                                                  ferrox::Ref<IPvpRankItemViewModel>>;

class IMatchmakingViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMatchmakingViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMatchmakingViewModel() = default;
    // The shown tab, read and written (the tab toggles write it).
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<Tab>> tab() = 0;
    virtual Readable<ferrox::StringRef> rankIcon() = 0;
    virtual Readable<std::int32_t> influence() = 0;
    virtual Readable<std::int32_t> influenceMax() = 0;
    virtual Readable<std::int32_t> wins() = 0;
    virtual Readable<std::int32_t> losses() = 0;
    virtual Readable<bool> isScrollEnabled() = 0;
    virtual Readable<bool> isHelpButtonVisible() = 0;
    virtual Readable<bool> isInfluenceTabLocked() = 0;
    virtual ferrox::Ref<OpponentCollection> opponents() = 0;
    virtual Readable<std::int32_t> timesBeingFinishingMoveVictim() = 0;
    virtual Readable<std::int32_t> finishingMovesPerformed() = 0;
    virtual ferrox::Ref<RankCollection> ranks() = 0;
    virtual void ShowHelp() = 0;
};

VORN_SHELL_DELEGATE(PvpOpponentItemViewModelFactory, ferrox::Ref<IPvpOpponentItemViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpOpponentRef)
VORN_SHELL_DELEGATE(MatchmakingRankFactory, ferrox::Ref<IPvpRankItemViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::InfluenceRankRefRef)

// The influence rank that a 64-bit rating names: a rating beyond 32 bits takes the top or the
// bottom rank instead of failing; none when there are no ranks.
InfluenceRankRefRef RankOfRating(ferrox::Ref<System::Object> playInfo, std::int64_t rating);

#define VORN_PVPOPPONENTITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpOpponentRef, _opponent, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _startSolo, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _startSocial, ferrox::kFieldPrivate)                          \
    F(std::int32_t, _index, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Object>, _refillEnergy, ferrox::kFieldPrivate)

class PvpOpponentItemViewModel final : public IPvpOpponentItemViewModel {
    FERROX_CLASS(PvpOpponentItemViewModel, IPvpOpponentItemViewModel)
public:
    VORN_PVPOPPONENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    // The PvP energy a duel needs.
    static constexpr std::int32_t MIN_STEP_ENERGY = 1;

    PvpOpponentItemViewModel() = default;
    // playInfo: the play rules; refillEnergy: the ShowRefillPvpEnergy command. Every argument is
    // required.
    static ferrox::Ref<PvpOpponentItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                     PvpOpponentRef opponent,
                                                     ferrox::Ref<System::Action<>> startSolo,
                                                     ferrox::Ref<System::Action<>> startSocial,
                                                     ferrox::Ref<System::Object> refillEnergy);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> photoBackground() override;
    Readable<ferrox::StringRef> classIcon() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> allies() override;
    Readable<bool> isInAlliance() override;
    Readable<ferrox::StringRef> rankIcon() override;
    Readable<std::int32_t> index() override;
    Readable<bool> isDuelButtonEnabled() override;
    Readable<bool> isSocialButtonEnabled() override;
    void StartSolo() override;
    void StartSocial() override;
    void SetIndex(std::int32_t index) override { _index = index; }

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadPhotoBackground();
    ferrox::StringRef ReadClassIcon();
    std::int32_t ReadTrainingLevel();
    std::int32_t ReadLevel();
    std::int32_t ReadAllies();
    bool ReadInAlliance();
    ferrox::StringRef ReadRankIcon();
    std::int32_t ReadIndex() { return _index; }
    bool ReadDuelEnabled();
    bool ReadSocialEnabled();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    // True when the player has the energy of a duel; otherwise opens the refill dialog.
    bool CheckEnergy();
};

#define VORN_PVPRANKITEMVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::InfluenceRankRefRef, _rank, ferrox::kFieldPrivate)

class PvpRankItemViewModel final : public IPvpRankItemViewModel {
    FERROX_CLASS(PvpRankItemViewModel, IPvpRankItemViewModel)
public:
    VORN_PVPRANKITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PvpRankItemViewModel() = default;
    static ferrox::Ref<PvpRankItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                 InfluenceRankRefRef rank);

    Readable<State> state() override;
    Readable<ferrox::StringRef> battleRankIcon() override;
    Readable<std::int32_t> influence() override;
    Readable<bool> hasReward() override;
    Readable<std::int32_t> numerOfItems() override;
    Readable<ferrox::StringRef> itemName() override;
    Readable<Rarity> itemRarity() override;

    State ReadState();
    ferrox::StringRef ReadIcon();
    std::int32_t ReadInfluence();
    bool ReadHasReward();
    std::int32_t ReadNumberOfItems();
    ferrox::StringRef ReadItemName();
    Rarity ReadItemRarity();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

#define VORN_MATCHMAKINGVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpOpponentItemViewModelFactory>,            \
      _opponentItemFactory, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::MatchmakingRankFactory>, _rankItemFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<                                                                                 \
          UIIoC::Common::ViewModels::ValueHolder<::Vorn::Tarnwick::UIIoC::Game::Pvp::Tab>>,        \
      _dialogState, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _request, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _requestWatch, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _offline, ferrox::kFieldPrivate)                                                       \
    F(bool, _opening, ferrox::kFieldPrivate)                                                       \
    F(bool, _networkNeeded, ferrox::kFieldPrivate)

class MatchmakingViewModel final : public IMatchmakingViewModel {
    FERROX_CLASS(MatchmakingViewModel, IMatchmakingViewModel)
public:
    VORN_MATCHMAKINGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    // The rank items' maker under the screen's own name for it.
    using RankFactory = MatchmakingRankFactory;
    MatchmakingViewModel() = default;
    // playInfo: the play rules; orders: the IPlayOrders facade; audioManager: an IAudioManager
    // (may be none); enableScreen: the screen block command; gameEvents: the GameEvents hub (may
    // be none); showMessage: the shell's message dialog (may be none); offline: the game runs on
    // the offline emulation, whose search answers no one: the message then says the duels need
    // the network. Blocks the screen until the opponent request has ended, however it ends.
    static ferrox::Ref<MatchmakingViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Object> audioManager,
        ferrox::Ref<PvpOpponentItemViewModelFactory> opponentItemFactory,
        ferrox::Ref<MatchmakingRankFactory> rankItemFactory,
        ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Object> gameEvents, ferrox::Ref<System::Action<>> showHelp,
        ferrox::Ref<UIIoC::Game::Common::MessageDialogCommand> showMessage = {},
        bool offline = false);

    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<Tab>> tab() override;
    Readable<ferrox::StringRef> rankIcon() override;
    Readable<std::int32_t> influence() override;
    Readable<std::int32_t> influenceMax() override;
    Readable<std::int32_t> wins() override;
    Readable<std::int32_t> losses() override;
    Readable<bool> isScrollEnabled() override;
    Readable<bool> isHelpButtonVisible() override;
    Readable<bool> isInfluenceTabLocked() override;
    ferrox::Ref<OpponentCollection> opponents() override;
    Readable<std::int32_t> timesBeingFinishingMoveVictim() override;
    Readable<std::int32_t> finishingMovesPerformed() override;
    ferrox::Ref<RankCollection> ranks() override;
    void ShowHelp() override;

    ferrox::StringRef ReadRankIcon();
    std::int32_t ReadInfluence();
    std::int32_t ReadInfluenceMax();
    std::int32_t ReadWins();
    std::int32_t ReadLosses();
    std::int32_t ReadVictim();
    std::int32_t ReadPerformed();
    bool ReadScrollEnabled();
    bool ReadHelpVisible();
    bool ReadInfluenceLocked();
    ferrox::Ref<System::Collections::Generic::List<PvpOpponentRef>> ReadOpponents();
    ferrox::Ref<System::Collections::Generic::List<InfluenceRankRefRef>> ReadRanks();
    ferrox::Ref<IPvpOpponentItemViewModel> MakeOpponent(PvpOpponentRef opponent);
    ferrox::Ref<IPvpRankItemViewModel> MakeRank(InfluenceRankRefRef rank);
    void HandleChanged() { SignalStuffThatChanged(); }
    // The opponent request has ended (answered, failed or dropped): the screen is released.
    void EndRequest();
    // The search's answer: offline, an empty one says the duels need the network.
    void OpponentsFound(std::int32_t count);
    void SayNetworkNeeded();
    // The screen is blocked while this holds (the opponent request is under way).
    bool IsWaiting() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    UIIoC::Game::Common::ScreenBlock m_Block;
};

void RegisterMatchmakingViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
