// Vorn.Tarnwick.Services.LeaderboardService: keeps the player's active leaderboard event in step
// with the backend. Callers that ask while a synchronisation is out join it instead of sending
// another; when the backend announces an event ending later than the active one, the active one
// is finished (its final entry and reward go to OnLeaderboardFinished).
#pragma once

#include "Game/Model/Play/IPlayOrders.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Services {

#define VORN_LEADERBOARDSERVICE_FIELDS(F)                                                          \
    F(std::int32_t, _state, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _rules, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::LeaderboardFinished>, OnLeaderboardFinished,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::LeaderboardEventReceived>, OnLeaderboardSynced,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _syncOperation, ferrox::kFieldPrivate)

class LeaderboardService final : public System::Object {
    FERROX_CLASS(LeaderboardService, System::Object)
public:
    enum State : std::int32_t { NONE = 0, SYNCING = 1 };
    using LeaderboardEvent =
        ::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::LeaderboardEvent;

    VORN_LEADERBOARDSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardService() = default;
    // playOrders: the IPlayOrders; onFinished receives the final entry and reward of a finished
    // event (may be null).
    static ferrox::Ref<LeaderboardService>
    New(ferrox::Ref<Game::Model::Rules::PlayRules> rules, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<Game::Play::LeaderboardFinished> onFinished);

    // Adds onSynced to the next synchronisation's listeners and returns its operation (an
    // already finished one when a synchronisation is out).
    ferrox::Ref<System::Object>
    CheckLeaderboards(ferrox::Ref<Game::Play::LeaderboardEventReceived> onSynced);
    // The score query always follows a synchronisation.
    ferrox::Ref<System::Object>
    GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                              ferrox::Ref<Game::Play::PlayerScoreReceived> onResponse);

    void add_OnLeaderboardFinished(ferrox::Ref<Game::Play::LeaderboardFinished> value);
    void remove_OnLeaderboardFinished(ferrox::Ref<Game::Play::LeaderboardFinished> value);
    void add_OnLeaderboardSynced(ferrox::Ref<Game::Play::LeaderboardEventReceived> value);
    void remove_OnLeaderboardSynced(ferrox::Ref<Game::Play::LeaderboardEventReceived> value);

    void HandleSynced(ferrox::Ref<LeaderboardEvent> evt);
    void OnLeaderboardCheckFinished(ferrox::Ref<LeaderboardEvent> evt);

private:
    bool SyncIsOut();
};

void RegisterLeaderboardServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
