// The boss screen's entries of a boss that runs: one of the player's active bosses (open its
// fight or its reward; a boss that is gone has the lobby reload) and one the player may join
// (join it; a failed join has the lobby reload its join list). Both show who created the boss:
// the player, the alliance's display name, or the creator's nickname asked of the backend.
#pragma once

#include "UI/Screens/Boss/BossProtoItem.h"
#include "UI/Screens/Home/InfusionLobby.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::ClientKit::Operations {
class OperationSet;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// What both running-boss entries answer besides the base face.
class IBossRunningItemViewModel : public IBossBaseItemViewModel {
    FERROX_CLASS(IBossRunningItemViewModel, IBossBaseItemViewModel)
public:
    IBossRunningItemViewModel() = default;
    // Seconds, re-read on every timer update.
    virtual Readable<std::int32_t> timeLeft() = 0;
    virtual Readable<std::int32_t> maxParticipate() = 0;
    virtual Readable<std::int32_t> curParticipate() = 0;
    virtual Readable<float> progress() = 0;
    // Another player's or an alliance's text: shown as plain text, never as mark-up.
    virtual Readable<ferrox::StringRef> creatorName() = 0;
    virtual Readable<Services::BossTypes::InfusionScope> scope() = 0;
    virtual Readable<Services::BossTypes::InfusionStatus> status() = 0;
    // The view saw the boss go (ToBeRemoved).
    virtual void OnSpoiled() = 0;
};

#define VORN_BOSSRUNNINGITEM_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _boss, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _lobby, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::StringRef, _creatorName, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _playerName, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _operation, ferrox::kFieldPrivate)

// The part the two entries share: the digest's values and the creator's name.
class BossRunningItemViewModel : public IBossRunningItemViewModel {
    FERROX_CLASS(BossRunningItemViewModel, IBossRunningItemViewModel)
public:
    static constexpr const char* PLAYER_NICKNAME = "nickname";
    VORN_BOSSRUNNINGITEM_FIELDS(FERROX_DECLARE_FIELD)
    BossRunningItemViewModel() = default;

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> back() override;
    Readable<std::int32_t> timeLeft() override;
    Readable<std::int32_t> maxParticipate() override;
    Readable<std::int32_t> curParticipate() override;
    Readable<float> progress() override;
    Readable<ferrox::StringRef> creatorName() override;
    Readable<Services::BossTypes::InfusionScope> scope() override;
    Readable<Services::BossTypes::InfusionStatus> status() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBack();
    std::int32_t ReadTimeLeft();
    std::int32_t ReadMaxParticipate();
    std::int32_t ReadCurParticipate();
    float ReadProgress();
    ferrox::StringRef ReadCreatorName() { return _creatorName; }
    Services::BossTypes::InfusionScope ReadScope();
    Services::BossTypes::InfusionStatus ReadStatus();
    static bool Always() { return true; }
    // Delegate targets.
    void SummarySynced();
    void NicknamesArrived(ferrox::Ref<System::Object> attributes);

protected:
    // boss: the IBossDigest; lobby: the IInfusionLobby; allianceDigests: the
    // AllianceDigestFactory (used for an alliance boss); requests: the IVornOnRequests (a public
    // boss's creator); timer: what the volatile values follow.
    void Init(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
              ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
              ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
              ferrox::Ref<System::Object> timer);
    Services::IBossDigest& Boss();
    Services::IInfusionLobby& Lobby();
    void OnDestroyed() override;
};

#define VORN_BOSSITEMVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Action<>>, _navigateToFight, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Action<>>, _navigateToReward, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)

// One of the player's active bosses.
class BossItemViewModel final : public BossRunningItemViewModel {
    FERROX_CLASS(BossItemViewModel, BossRunningItemViewModel)
public:
    VORN_BOSSITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossItemViewModel() = default;
    static ferrox::Ref<BossItemViewModel>
    New(ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
        ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
        ferrox::Ref<System::Action<>> navigateToFight,
        ferrox::Ref<System::Action<>> navigateToReward,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> timer);
    // A running boss opens its fight, a beaten one its reward; the others do nothing.
    void Click() override;
    // Reports the timeout and has the lobby reload the active bosses.
    void OnSpoiled() override;
};

#define VORN_BOSSJOINITEMVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Action<>>, _navigateToJoin, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, _onJoinFail, ferrox::kFieldPrivate)

// A boss the player may join.
class BossJoinItemViewModel final : public BossRunningItemViewModel {
    FERROX_CLASS(BossJoinItemViewModel, BossRunningItemViewModel)
public:
    VORN_BOSSJOINITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossJoinItemViewModel() = default;
    static ferrox::Ref<BossJoinItemViewModel>
    New(ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
        ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
        ferrox::Ref<System::Action<>> navigateToJoin, ferrox::Ref<System::Action<>> onJoinFail,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> timer);
    // Joins the boss: the fight opens on success; a failure reports and reloads the join list.
    void Click() override;
    // Has the lobby reload its join list.
    void OnSpoiled() override;
    void JoinFailed();
};

// (IBossDigest) → the entry of an active boss, or of a boss to join.
VORN_SHELL_DELEGATE(BossItemViewModelFactory, ferrox::Ref<IBossRunningItemViewModel>,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(BossJoinItemViewModelFactory, ferrox::Ref<IBossRunningItemViewModel>,
                    ferrox::Ref<System::Object>)

void RegisterBossRunningItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
