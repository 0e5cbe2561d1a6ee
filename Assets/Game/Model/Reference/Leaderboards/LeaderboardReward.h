// Vorn.Tarnwick.Game.Model.State.Leaderboards.LeaderboardReward: one prize band of a leaderboard
// (ranks startRank to endRank win rewardRef). A player-state record, declared beside the
// leaderboard reference that holds a list of them so that the reference keeps to its own layer.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::State::Leaderboards {

#define VORN_LEADERBOARDREWARD_FIELDS(F)                                                           \
    F(std::int32_t, startRank, ::ferrox::kFieldPublic)                                             \
    F(std::int32_t, endRank, ::ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>, rewardRef,         \
      ::ferrox::kFieldPublic)

class LeaderboardReward final : public System::Object {
    FERROX_CLASS(LeaderboardReward, System::Object)
public:
    VORN_LEADERBOARDREWARD_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardReward() = default;
    LeaderboardReward(std::int32_t start, std::int32_t end,
                      ferrox::Ref<Reference::Prizes::RewardRef> reward)
        : startRank(start), endRank(end), rewardRef(std::move(reward)) {}
};

} // namespace Vorn::Tarnwick::Game::Model::State::Leaderboards
