// What the facade's PvP, leaderboard and social actions share (private to the play library):
// per-call records (closures over the caller's callbacks), the reply taken as a response class,
// the orders' Args made when missing, the analytics records the rules ask for (each callback
// made once), the shared do-nothing callbacks, and the game events the actions raise.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::Game::Play::Actions {

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// The refusal of the PvP routing, which the actions that refuse before a local change repeat.
inline constexpr const char* kPvpOfflineMessage =
    "You should not execute PvP Orders in offline simulation mode";

// The reply as T; none when it has another class.
template <class T, class U> ferrox::Ref<T> As(const ferrox::Ref<U>& reply) {
    if (reply && ferrox::IsInstanceOf(reply.Get(), ferrox::ClassOf<T>()))
        return ferrox::Ref<T>(static_cast<T*>(reply.Get()));
    return {};
}

// The order's Args, made when the order's constructor has not made them.
template <class O> auto& ArgsOf(const ferrox::Ref<O>& order) {
    if (!order->args)
        order->args = ferrox::New<typename O::Args>();
    return order->args;
}

// The analytics records of the PvP, leaderboard and alliance actions.
const Model::Rules::SourceFn& PvpSource();
const Model::Rules::SinkFn& PvpSink();
const Model::Rules::SourceFn& LeaderboardSource();
const Model::Rules::SinkFn& AllianceSink();

// The PvP routing's response callback that does nothing (made once).
ferrox::Ref<PvPResponseHandler> NoPvpResponse();

// GameEvents raises, each only when the event has subscribers.
void RaiseMatchmakingStarted(Services::Analytics::GameEvents* events);
void RaiseMatchmakingFailed(Services::Analytics::GameEvents* events, const char* reason);

} // namespace Vorn::Tarnwick::Game::Play::Actions
