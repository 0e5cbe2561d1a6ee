// The leaderboard actions of the order facade. The queries send their order alone and hand one
// field of the reply to the caller; finishing a board keeps the won prize among the unclaimed
// ones; claiming a prize grants it locally and sends the order without running it; starting a
// board goes the directive way. In offline emulation they send nothing: the queries and the
// finish, claim and start do nothing at all, the sync answers "no event" at once.
#include "ClientKit/Operations/EmptyOperation.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersActionSupport.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {

namespace O = ::Vorn::Tarnwick::Game::Model::Orders;
using Actions::Capture;
using Actions::Closure;
using ::Vorn::ClientKit::Orders::OrderResponse;
using ::Vorn::ClientKit::Orders::OrderResponseHandler;

// A reply handler passing one field of the reply (taken as Response; nothing for a reply of
// another class) to the caller's callback.
template <class Response, auto Field, class Callback>
ferrox::Ref<OrderResponseHandler> FieldReply(const ferrox::Ref<Callback>& onResponse) {
    return OrderResponseHandler::Bind(
        Capture(onResponse), [](Closure* call, ferrox::Ref<OrderResponse> reply) {
            ferrox::Ref<Callback> callback(call->Get<Callback>(0));
            std::remove_cvref_t<decltype(std::declval<Response&>().*Field)> value{};
            if (auto typed = Actions::As<Response>(reply))
                value = typed.Get()->*Field;
            if (callback)
                callback->Invoke(value);
        });
}

ferrox::Ref<OrderResponseHandler> FinishReply(PlayOrders* facade,
                                              const ferrox::Ref<LeaderboardFinished>& onResponse) {
    return OrderResponseHandler::Bind(
        Capture(ferrox::Ref<PlayOrders>(facade), onResponse),
        [](Closure* call, ferrox::Ref<OrderResponse> reply) {
            auto* self = call->Get<PlayOrders>(0);
            ferrox::Ref<LeaderboardFinished> callback(call->Get<LeaderboardFinished>(1));
            auto finished = Actions::As<O::FinishLeaderboardOrderResponse>(reply);
            O::LeaderboardEventTypes::Entry result = finished ? finished->result : nullptr;
            O::LeaderboardEventTypes::Reward reward = finished ? finished->reward : nullptr;
            if (reward) {
                auto state = self->_playRules->GetPlayState();
                if (!state->leaderboardRewards)
                    state->leaderboardRewards =
                        Model::State::PlayStateTypes::RewardList::Element::New();
                state->leaderboardRewards->Add(reward);
            }
            if (callback)
                callback->Invoke(result, reward);
        });
}

} // namespace

// ---- Queries ----

void PlayOrders::GetPlayerLeaderboard(ferrox::StringRef boardId, std::int32_t minRank,
                                      std::int32_t maxRank,
                                      ferrox::Ref<PlayerLeaderboardReceived> onResponse) {
    GetPlayerLeaderboardOrFail(std::move(boardId), minRank, maxRank, std::move(onResponse),
                               nullptr);
}

void PlayOrders::GetPlayerLeaderboardOrFail(ferrox::StringRef boardId, std::int32_t minRank,
                                            std::int32_t maxRank,
                                            ferrox::Ref<PlayerLeaderboardReceived> onResponse,
                                            ferrox::Ref<System::Action<>> onFailure) {
    // Offline nothing goes out: a caller waiting for the answer hears so at once.
    if (_useOfflineEmulation) {
        if (onFailure)
            onFailure->Invoke();
        return;
    }
    auto order = O::GetLeaderboardOrder::New();
    Actions::ArgsOf(order)->minRank = minRank;
    order->args->maxRank = maxRank;
    order->args->leaderboardName = std::move(boardId);
    SendOrder(order,
              FieldReply<O::GetLeaderboardOrderResponse, &O::GetLeaderboardOrderResponse::players>(
                  onResponse),
              onFailure);
}

void PlayOrders::GetPlayerActiveEventLeaderboard(
    std::int32_t minRank, std::int32_t maxRank, ferrox::Ref<PlayerLeaderboardReceived> onResponse) {
    if (_useOfflineEmulation)
        return;
    auto active = _playRules->GetActiveLeaderboardEvent();
    if (!active)
        ferrox::Throw<System::NullReferenceException>("There is no active leaderboard event.");
    GetPlayerLeaderboard(active->name, minRank, maxRank, std::move(onResponse));
}

void PlayOrders::GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                                           ferrox::Ref<PlayerScoreReceived> onResponse) {
    if (_useOfflineEmulation)
        return;
    auto order = O::GetPlayerLeaderboardScoreOrder::New();
    Actions::ArgsOf(order)->playerId = std::move(playerId);
    order->args->leaderboardName = std::move(boardId);
    SendOrder(order,
              FieldReply<O::GetPlayerLeaderboardScoreResponse,
                         &O::GetPlayerLeaderboardScoreResponse::player>(onResponse),
              nullptr);
}

ferrox::Ref<System::Object>
PlayOrders::GetGroupsLeaderboard(ferrox::StringRef boardId, std::int32_t minRank,
                                 std::int32_t maxRank,
                                 ferrox::Ref<GroupLeaderboardReceived> onResponse) {
    if (_useOfflineEmulation)
        return {};
    auto order = O::GetGroupsLeaderboardOrder::New();
    Actions::ArgsOf(order)->minRank = minRank;
    order->args->maxRank = maxRank;
    order->args->leaderboardName = std::move(boardId);
    return SendOrder(order,
                     FieldReply<O::GetGroupsLeaderboardOrderResponse,
                                &O::GetGroupsLeaderboardOrderResponse::groups>(onResponse),
                     nullptr);
}

ferrox::Ref<System::Object> PlayOrders::GetGroupLeaderboardByScore(
    ferrox::StringRef boardId, std::int32_t minScore, std::int32_t maxScore, std::int32_t page,
    std::int32_t pageSize, bool ascending, ferrox::Ref<GroupLeaderboardReceived> onResponse) {
    return GetGroupLeaderboardByScoreOrFail(std::move(boardId), minScore, maxScore, page, pageSize,
                                            ascending, std::move(onResponse), nullptr);
}

ferrox::Ref<System::Object> PlayOrders::GetGroupLeaderboardByScoreOrFail(
    ferrox::StringRef boardId, std::int32_t minScore, std::int32_t maxScore, std::int32_t page,
    std::int32_t pageSize, bool ascending, ferrox::Ref<GroupLeaderboardReceived> onResponse,
    ferrox::Ref<System::Action<>> onFailure) {
    // Offline nothing goes out: a caller waiting for the answer hears so at once.
    if (_useOfflineEmulation) {
        if (onFailure)
            onFailure->Invoke();
        return {};
    }
    auto order = O::GetGroupLeaderboardByScoreOrder::New();
    Actions::ArgsOf(order)->leaderboardName = std::move(boardId);
    order->args->minScore = minScore;
    order->args->maxScore = maxScore;
    order->args->page = page;
    order->args->pageSize = pageSize;
    order->args->ascending = ascending;
    return SendOrder(order,
                     FieldReply<O::GetGroupLeaderboardByScoreOrderResponse,
                                &O::GetGroupLeaderboardByScoreOrderResponse::groups>(onResponse),
                     onFailure);
}

// ---- Events and prizes ----

void PlayOrders::FinishLeaderboard(ferrox::StringRef boardId,
                                   ferrox::Ref<LeaderboardFinished> onResponse) {
    if (_useOfflineEmulation)
        return;
    auto order = O::FinishLeaderboardOrder::New();
    Actions::ArgsOf(order)->boardId = std::move(boardId);
    SendOrder(order, FinishReply(this, onResponse), nullptr);
}

void PlayOrders::RewardLeaderboard(
    ferrox::Ref<PlayOrdersTypes::R::Prizes::RewardRef> leaderboardReward) {
    if (_useOfflineEmulation)
        return;
    if (!leaderboardReward)
        ferrox::Throw<System::NullReferenceException>("There is no leaderboard prize to claim.");
    // The local effect of the order: the prize leaves the unclaimed list and is granted. A prize
    // that is not (or no longer) unclaimed grants nothing, so a second claim of the same prize
    // cannot pay twice; the order still goes and the backend decides.
    auto unclaimed = _playRules->GetPlayState()->leaderboardRewards;
    if (unclaimed && unclaimed->Remove(leaderboardReward)) {
        auto info = _playRules->GetEffectiveReward(
            leaderboardReward.Get(), Model::Effects::EffectDomain::Leaderboard, nullptr, true);
        _playRules->GrantReward(info.Get(), nullptr, 1, true, Actions::LeaderboardSource());
    }
    auto order = O::RewardLeaderboardOrder::New();
    Actions::ArgsOf(order)->reward = std::move(leaderboardReward);
    SendOrder(order, NoResponse(), NoFail());
}

void PlayOrders::StartLeaderboard(ferrox::StringRef boardId) {
    if (_useOfflineEmulation)
        return;
    auto order = O::StartLeaderboardOrder::New();
    Actions::ArgsOf(order)->boardId = std::move(boardId);
    ExecuteDirectiveOrder(order);
}

ferrox::Ref<System::Object>
PlayOrders::SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived> onResponse) {
    auto order = O::SyncLeaderboardOrder::New();
    if (_useOfflineEmulation) {
        if (onResponse)
            onResponse->Invoke(nullptr);
        return ferrox::Ref<System::Object>(::Vorn::ClientKit::Operations::EmptyOperation::New());
    }
    return SendOrder(
        order,
        FieldReply<O::SyncLeaderboardOrderResponse, &O::SyncLeaderboardOrderResponse::evt>(
            onResponse),
        NoFail());
}

} // namespace Vorn::Tarnwick::Game::Play
