// Vorn.Tarnwick.Game.Model.Infusions.InfusionRules: the rules of one cooperative boss event
// (an infusion): the arithmetic of a hit with its seeded draws, the stage progression, the
// status over time, sharing and joining, the boss's identifiers and shared-table keys, and the
// texts of its fight log. The boss orders build one over one boss and drop it afterwards; the
// game server runs the same rules, so every draw, rounding and order of calls below is binding.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <optional>

namespace Vorn::ClientKit::Orders {
class IOrderLogger;
}
namespace Vorn::Tarnwick::Game::Model::Effects {
class EffectRules;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Infusions {
class InfusionRef;
class InfusionTargetRef;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Infusions
namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses {
class PlayerClassRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionState;
class InfusionDynamics;
class InfusionIdentifier;
class InfusionLogItem;
enum class InfusionScope : std::int32_t;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions

namespace Vorn::Tarnwick::Game::Model::Infusions {

using InfusionScope = State::Infusions::InfusionScope;
using OutcomeList = Plexa::Collections::Generic::LinqList<ferrox::Ref<InfusionOutcome>>;

class InfusionRules final : public System::Object {
    FERROX_CLASS(InfusionRules, System::Object)
public:
    static constexpr const char* PUBLIC_BOSS_PREFIX = "#public_";
    static constexpr const char* INF_REF_TAG = "_#infRefId_";
    static constexpr const char* SHARE_TIME_TAG = "_#shareTime_";
    static constexpr const char* PLAYER_ID_TAG = "_#playerId_";
    static constexpr const char* BEST_TIME = "infusionBestTime_";

    // The result of one hit's arithmetic: hit points taken, damage dealt and the points
    // difference that decided it (100500 for a kill).
    class DamagePack {
    public:
        DamagePack(std::int32_t pd, std::int32_t bd, std::int32_t dp)
            : playerDamage(pd), bossDamage(bd), deltaPoints(dp) {}
        const std::int32_t playerDamage;
        const std::int32_t bossDamage;
        const std::int32_t deltaPoints;
    };

    InfusionRules() = default;
    // Keeps the four objects; the effect rules read the play rules' reference registry and draw
    // from the state's `seed` (or `seedServerOnly` when serverOnly).
    static ferrox::Ref<InfusionRules> New(ferrox::Ref<State::Infusions::InfusionState> state,
                                          ferrox::Ref<State::Infusions::InfusionDynamics> dynamics,
                                          ferrox::Ref<Rules::PlayRules> rules,
                                          ClientKit::Orders::IOrderLogger* logger, bool serverOnly);

    ferrox::Ref<State::Infusions::InfusionState> GetState() const { return _state; }

    // Up to attemptCount hits on the target of the current stage (one when killTargetAnyway).
    // Nothing while the boss is not Active; stops quietly at the first hit that cannot be made.
    ferrox::Ref<OutcomeList>
    Infuse(const ferrox::Ref<Reference::PlayerClasses::PlayerClassRef>& playerClass,
           std::int32_t targetId, std::int32_t attemptCount, std::int32_t powerCount,
           bool killTargetAnyway);
    // Takes all of the target's points; uses neither energy nor hit points.
    std::optional<DamagePack> KillTarget(std::int32_t stageId, std::int32_t targetId);
    // One fought hit: consumes energy and hit points and damages the target; empty when the hit
    // cannot be made (nothing consumed).
    std::optional<DamagePack>
    ChooseWinnerAndLooser(const ferrox::Ref<Reference::PlayerClasses::PlayerClassRef>& playerClass,
                          std::int32_t stageId, std::int32_t targetId, std::int32_t powerCount);
    // The boss's offence after the "counter_class" effect at rank 1, ratio 1.
    std::int32_t GetEffectiveCounterClassBonusOffenceBoss(std::int32_t baseValue);

    // Done share of all targets' points (0 when the boss has none); stored as cached progress.
    static float GetProgress(State::Infusions::InfusionState* infState,
                             State::Infusions::InfusionDynamics* infDyn);
    // Adds each outcome's points to the player's caused damage; returns the new total.
    std::int32_t RegisterCausedDamage(const ferrox::Ref<OutcomeList>& outcomeList);
    void AdjustCausedDamagePoints(std::int32_t points);

    static InfusionStatus GetStatus(State::Infusions::InfusionDynamics* infDyn,
                                    Reference::Infusions::InfusionRef* infRef,
                                    std::int64_t thisTimeMS);
    // Times in milliseconds; -1 marks an absent start or beaten time.
    static InfusionStatus GetStatus(Reference::Infusions::InfusionRef* infRef,
                                    std::int64_t thisTimeMS, std::int64_t timeStarted,
                                    std::int64_t timeBeaten);

    void Share(InfusionScope scope, ferrox::StringRef playerId, ferrox::StringRef allianceId,
               std::int64_t shareTime);
    void Join();

    // "H:MM:SS" with the total hours.
    static ferrox::StringRef GetTimeString(System::TimeSpan duration);
    static ferrox::StringRef GetBestTimeKey(Reference::Infusions::InfusionRef* infRef);
    static ferrox::StringRef GetLogString(const ferrox::StringRef& playerId, std::int32_t stageId,
                                          std::int32_t targetId, std::int32_t bossDamage,
                                          std::int32_t playerDamage, std::int32_t timeSinceStartMS);
    // Null unless the line has exactly six "_"-separated parts with five numbers.
    static ferrox::Ref<State::Infusions::InfusionLogItem>
    ParseLogItem(const ferrox::StringRef& log);
    static ferrox::StringRef GetFullBossId(State::Infusions::InfusionState* infState);
    static ferrox::StringRef GetFullBossId(Reference::Infusions::InfusionRef* infRef,
                                           InfusionScope scope, const ferrox::StringRef& allianceId,
                                           const ferrox::StringRef& playerId,
                                           std::int64_t shareTime);
    // The parts of a full boss id; an id without the three tags raises RuntimeException.
    static ferrox::Ref<State::Infusions::InfusionIdentifier>
    ParseFullBossId(const ferrox::StringRef& fullBossId, InfusionScope scope);
    static ferrox::StringRef GetMatchmakingTableId(InfusionScope scope,
                                                   const ferrox::StringRef& allianceId);

private:
    // Appends the pattern's line to the order logger (none: nothing).
    template <class... A> void Log(const char* pattern, const A&... values);
    // A fresh generator (with its warm-up) on the state's seed, which advances by one.
    std::int32_t NextSeed();
    Reference::Infusions::InfusionTargetRef* TargetAt(std::int32_t stageId, std::int32_t targetId);

    ferrox::Ref<Effects::EffectRules> _effectRules;
    ferrox::Ref<State::Infusions::InfusionState> _state;
    ferrox::Ref<State::Infusions::InfusionDynamics> _dynamics;
    ferrox::Ref<Rules::PlayRules> _playRules;
    ferrox::ObjectRef _loggerObject;
    ClientKit::Orders::IOrderLogger* _logger = nullptr;
};

void RegisterInfusionRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Infusions
