// Vorn.Tarnwick.Game.Model.State.Infusions.InfusionDynamics: a boss event's shared counter set
// under its full boss id: "state" ("emptyStateYet", "timeStarted"<ms> or "timeBeaten"<ms>),
// "participantsCount", "currentStage", "targetPoints_"<index> and "cachedProgress".
#pragma once

#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State::Infusions {

using ::Vorn::ClientKit::Reference::RString;

#define VORN_INFUSIONDYNAMICS_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, _infusionRef, \
      ferrox::kFieldPrivate)

class InfusionDynamics final : public Dynamics::StateDynamics {
    FERROX_CLASS(InfusionDynamics, Dynamics::StateDynamics)
public:
    VORN_INFUSIONDYNAMICS_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* TIME_STARTED = "timeStarted";
    static constexpr const char* TIME_BEATEN = "timeBeaten";
    static constexpr const char* STATE = "state";
    static constexpr const char* PARTICIPANTS_COUNT = "participantsCount";
    static constexpr const char* STAGE = "currentStage";
    static constexpr const char* POINT = "targetPoints_";
    static constexpr const char* CACHED_PROGRESS = "cachedProgress";

    InfusionDynamics() = default;
    // A fresh local set: the starting values of a new boss event.
    static ferrox::Ref<InfusionDynamics>
    New(RString baseKey, ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef);
    // Bound to the provider (which may be null), loaded from the local state's saved values.
    static ferrox::Ref<InfusionDynamics>
    New(RString baseKey, ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef,
        ferrox::Ref<InfusionLocalState> locState,
        ferrox::Ref<Dynamics::RedisDynamicsProvider> provider);

    static RString GetStateKey(const RString& fullBossId);
    static RString GetParticipantKey(const RString& fullBossId);
    static RString GetProgressKey(const RString& fullBossId);
    static RString GetTargetKey(std::int32_t targetIndex);

    std::int32_t GetCurrentStage();
    std::int32_t GetParticipantsCount();
    std::int32_t GetTargetPoints(std::int32_t targetIndex);
    void SetTargetPoints(std::int32_t targetIndex, std::int32_t points);
    void Damage(std::int32_t targetIndex, std::int32_t damage);
    void DeleteTarget(std::int32_t targetIndex);
    std::int32_t IncreaseParticipantsCount();
    std::int32_t DecreaseParticipantsCount();
    void AdjustCurrentStage(std::int32_t stage);
    void AdjustTargetHP(std::int32_t stage, std::int32_t targetIndex, std::int32_t points);
    void GoToNextStage();
    void AdjustCachedProgress(float progress);
    void RegisterTimeStarted(System::DateTime time);
    // The beaten time minus the start time, on the low 32 bits of both.
    std::int32_t RegisterTimeBeaten(System::DateTime time);
    std::int64_t GetTimeStartedMS();
    std::int64_t GetTimeBeatenMS();

    static std::int64_t GetTimeStartedMS(const RString& state);
    static std::int64_t GetTimeBeatenMS(const RString& state);
    // -1 when the text is null or lacks the prefix; else the text after the prefix's length.
    static std::int64_t GetTimeFromStateStringMS(const char* prefix, const RString& state);

private:
    std::int32_t StageTargetCount(std::int32_t stage);
};

} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
