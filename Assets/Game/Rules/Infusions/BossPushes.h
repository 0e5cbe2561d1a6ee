// Vorn.Tarnwick.Game.Model.Infusions.Pushes: what the game server pushes to the players of a
// shared boss event: that it changed, its participants and progress, and each hit with the
// hitter's public facts and outcomes.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"

namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes {

using OutcomeList = Plexa::Collections::Generic::LinqList<ferrox::Ref<InfusionOutcome>>;

// Adds no fields of its own; it gives the two pushes below a common type, so code can hold either
// one as a BossPush.
class BossPush : public ::Vorn::ClientKit::Pushes::ClientPush {
    FERROX_CLASS(BossPush, ::Vorn::ClientKit::Pushes::ClientPush)
public:
    BossPush() = default;
};

// The single field list of BossInfoPush. The class expands it with FERROX_DECLARE_FIELD and its
// description with FERROX_RECORD_FIELD, so a field added here reaches both.
#define VORN_BOSSINFOPUSH_FIELDS(F)                                                                \
    F(std::int32_t, participantsCount, ferrox::kFieldPublic)                                       \
    F(float, progress, ferrox::kFieldPublic)

// Describes the event as a whole and names neither a target nor a hitter.
class BossInfoPush final : public BossPush {
    FERROX_CLASS(BossInfoPush, BossPush)
public:
    VORN_BOSSINFOPUSH_FIELDS(FERROX_DECLARE_FIELD)
    BossInfoPush() = default;
};

// Expanded twice in the same way as the list above. The player's class travels as a string id, not
// as an object reference, and the list type is spelled out from the global namespace so that it
// resolves wherever the macro is expanded.
#define VORN_BOSSPROGRESSPUSH_FIELDS(F)                                                            \
    F(std::int32_t, curStage, ferrox::kFieldPublic)                                                \
    F(std::int32_t, targetId, ferrox::kFieldPublic)                                                \
    F(std::int32_t, targetHP, ferrox::kFieldPublic)                                                \
    F(float, progress, ferrox::kFieldPublic)                                                       \
    F(bool, isDefeated, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, playerNickname, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, playerClassRefId, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, agentIconId, ferrox::kFieldPublic)                                        \
    F(std::int32_t, agentLevel, ferrox::kFieldPublic)                                              \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerRank, ferrox::kFieldPublic)                                              \
    F(std::int64_t, score, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Infusions::Pushes::OutcomeList>, outcomeList,     \
      ferrox::kFieldPublic)

// Hitter facts and target state appear once per push, while outcomeList can hold several hits, in
// line with InfusionRules::Infuse, which returns one outcome for each hit made.
class BossProgressPush final : public BossPush {
    FERROX_CLASS(BossProgressPush, BossPush)
public:
    VORN_BOSSPROGRESSPUSH_FIELDS(FERROX_DECLARE_FIELD)
    BossProgressPush() = default;
};

void RegisterBossPushClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes
