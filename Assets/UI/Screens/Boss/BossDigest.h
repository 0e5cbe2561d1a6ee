// Vorn.Tarnwick.Services.IBossDigest: the boss screens' view of one cooperative boss. It answers
// what a boss screen shows (name, stage, current target and its HP, time left, participants,
// progress, the player's points, status, fighters and battle log) and carries out the player's
// actions on that boss (hits, target switching, join, share, reward). BossDigestStub is the one
// implementation; the navigation carries it as the shell's marker interface.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Infusions {
class InfusionRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
class RewardRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionActiveState;
class InfusionLeaderboardItem;
class InfusionLogItem;
enum class InfusionScope : std::int32_t;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes {
class BossProgressPush;
}

namespace Vorn::Tarnwick::Services {

namespace BossTypes {
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using InfusionStatus = ::Vorn::Tarnwick::Game::Model::Infusions::InfusionStatus;
using InfusionScope = SI::InfusionScope;
using InfusionRef = ::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef;
using RewardRef = ::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef;
using MemberList =
    ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionLeaderboardItem>>;
using LogList = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionLogItem>>;
using BossProgressPush = ::Vorn::Tarnwick::Game::Model::Infusions::Pushes::BossProgressPush;
} // namespace BossTypes

class IBossDigest {
    FERROX_INTERFACE(IBossDigest)
public:
    virtual ~IBossDigest() = default;
    // Raised when the fighters, the log or the local fight state changed.
    virtual void add_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) = 0;

    virtual ferrox::StringRef get_name() = 0;
    // Empty before the live counters arrive, and for a stage or target the boss does not have.
    virtual ferrox::StringRef get_stageName() = 0;
    virtual ferrox::StringRef get_targetName() = 0;
    virtual ferrox::StringRef get_targetIcon() = 0;
    virtual ferrox::StringRef get_targetClassIcon() = 0;
    virtual ferrox::StringRef get_icon() = 0;
    virtual ferrox::StringRef get_back() = 0;
    // Seconds of the boss's life left (a beaten boss counts from its beaten time); never < 0.
    virtual std::int32_t get_timeLeft() = 0;
    virtual std::int32_t get_maxParticipate() = 0;
    virtual std::int32_t get_curParticipate() = 0;
    // 0 to 1.
    virtual float get_progress() = 0;
    virtual std::int32_t get_maxHP() = 0;
    // The current target's points left, never below 0.
    virtual std::int32_t get_curHP() = 0;
    // The player's caused damage on this boss.
    virtual std::int32_t get_points() = 0;
    virtual std::int32_t get_powerCount() = 0;
    virtual ferrox::StringRef get_allianceId() = 0;
    // The creator's player id.
    virtual ferrox::StringRef get_playerId() = 0;
    virtual BossTypes::InfusionScope get_scope() = 0;
    virtual BossTypes::InfusionStatus get_status() = 0;
    virtual ferrox::Ref<BossTypes::InfusionRef> get_infRef() = 0;
    // The player's own state in this boss, or null.
    virtual ferrox::Ref<BossTypes::SI::InfusionActiveState> get_activeState() = 0;
    // The reward of the last local hit, or null.
    virtual ferrox::Ref<BossTypes::RewardRef> get_lastClickReward() = 0;
    // The fighters, best score first (the list object itself).
    virtual ferrox::Ref<BossTypes::MemberList> get_members() = 0;
    // The battle log, newest first; replaced by a new list whenever it is trimmed.
    virtual ferrox::Ref<BossTypes::LogList> get_log() = 0;
    virtual bool get_isLastTarget() = 0;

    virtual void NextTarget() = 0;
    virtual void PrevTarget() = 0;
    // One local hit on the current target, sent later in a batch.
    virtual void FakeInfuse() = 0;
    virtual void KillTarget() = 0;
    // Sends the held-back hits; false when there were none (nothing sent).
    virtual bool FlushInfuse() = 0;
    virtual void ChooseAction() = 0;
    virtual void Share(BossTypes::InfusionScope scope) = 0;
    virtual void Join(ferrox::Ref<System::Action<>> onJoined,
                      ferrox::Ref<System::Action<>> onFailed) = 0;
    // Enters (or renews) live mode: the counters, fighters and log of the boss.
    virtual void Refresh() = 0;
    virtual void Reward() = 0;
    virtual void SetPowerCount(std::int32_t powerCount) = 0;
    // Another fighter's pushed hit.
    virtual void ApplyLeaderboardAndLogChanges(ferrox::Ref<BossTypes::BossProgressPush> push) = 0;
    // The screen holding the digest is gone: the digest leaves its channel and goes quiet.
    virtual void OnDestroyed() = 0;
};

void RegisterBossDigestInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
