// Vorn.Tarnwick.Game.Model.Reference.Leaderboards.LeaderboardRef: a leaderboard with three prize
// tiers.
#pragma once

#include "Game/Model/Reference/Leaderboards/LeaderboardReward.h"
#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Leaderboards {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::Tarnwick::Game::Model::Enums::TimeScope;

using State::Leaderboards::LeaderboardReward;

// Declares a leaderboard whose three prize tiers are stored flat, as a start, an end and a prize
// id per tier, next to a list of LeaderboardReward objects. A list entry carries the same three
// parts as a tier, but holds the reward as an object reference where the tier holds an id.
#define VORN_LEADERBOARDREF_FIELDS(F)                                                              \
    F(std::int32_t, t1_start, 0)                                                                   \
    F(std::int32_t, t1_end, 0)                                                                     \
    F(RString, t1_prizeId, kAbsent)                                                                \
    F(std::int32_t, t2_start, 0)                                                                   \
    F(std::int32_t, t2_end, 0)                                                                     \
    F(RString, t2_prizeId, kAbsent)                                                                \
    F(std::int32_t, t3_start, 0)                                                                   \
    F(std::int32_t, t3_end, 0)                                                                     \
    F(RString, t3_prizeId, kAbsent)                                                                \
    F(std::int32_t, durationMinutes, 0)                                                            \
    F(EntityList<LeaderboardReward>, rewards, kEmpty)                                              \
    F(TimeScope, timeScope, kAbsent)

// The tier count is fixed by the field names, so a fourth tier needs new t4_ rows, while the
// rewards list can have any length. Tier bounds default to 0 and prize ids to absent, so a tier
// left unset still has readable bounds but no prize. Check the id before using a tier.
class LeaderboardRef : public EntityRef {
    VORN_ENTITY_BODY(LeaderboardRef, EntityRef, VORN_LEADERBOARDREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Leaderboards
