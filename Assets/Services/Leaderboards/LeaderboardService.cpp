/*
 * Sends synchronisation orders through the play orders object and carries each answer into the
 * play rules. _state and _syncOperation together tell whether an order is still out, while
 * OnLeaderboardSynced collects the callbacks waiting for its answer. CheckLeaderboards sends an
 * order or joins the one that is out; the answer comes back through HandleSynced, which updates
 * the rules by way of OnLeaderboardCheckFinished before it calls the waiting callbacks. A score
 * query is itself one of those callbacks, so it goes out after the rules have taken the answer.
 */
#include "Services/Leaderboards/LeaderboardService.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

using Game::Play::LeaderboardEventReceived;
using Game::Play::LeaderboardFinished;
using Game::Play::PlayerScoreReceived;
using LeaderboardEvent = LeaderboardService::LeaderboardEvent;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// dynamic_cast gives null for a null pointer as well as for an object of another type, so both end
// in the InvalidCastException.
Game::Play::IPlayOrders& Orders(System::Object* held) {
    auto* orders = dynamic_cast<Game::Play::IPlayOrders*>(held);
    if (!orders)
        ferrox::Throw<System::InvalidCastException>("LeaderboardService: no play orders");
    return *orders;
}

} // namespace

FERROX_DESCRIBE(LeaderboardService) {
    // Expands the same field list that declares the members in the header, so a field added there
    // is described here too.
    VORN_LEADERBOARDSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CheckLeaderboards);
    FERROX_METHOD(builder, GetPlayerLeaderboardScore);
    FERROX_METHOD(builder, add_OnLeaderboardFinished);
    FERROX_METHOD(builder, remove_OnLeaderboardFinished);
    FERROX_METHOD(builder, add_OnLeaderboardSynced);
    FERROX_METHOD(builder, remove_OnLeaderboardSynced);
    FERROX_METHOD(builder, HandleSynced);
    FERROX_METHOD(builder, OnLeaderboardCheckFinished);
}

ferrox::Ref<LeaderboardService>
LeaderboardService::New(ferrox::Ref<Game::Model::Rules::PlayRules> rules,
                        ferrox::Ref<System::Object> playOrders,
                        ferrox::Ref<LeaderboardFinished> onFinished) {
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("rules");
    // Called for its exception only: unusable play orders fail here and not at the first check. It
    // must stay ahead of the std::move below, which takes the reference away.
    Orders(playOrders.Get());
    auto self = ferrox::New<LeaderboardService>();
    self->_state = NONE;
    self->_rules = std::move(rules);
    self->_playOrders = std::move(playOrders);
    self->OnLeaderboardFinished = std::move(onFinished);
    // An event's expiry changes nothing here: the next check finds the new event.
    self->_rules->add_OnLeaderboardTimeExpired(
        Game::Model::Rules::PlayRulesTypes::LeaderboardHandler::Static(
            [](ferrox::Ref<LeaderboardEvent>) {}));
    return self;
}

bool LeaderboardService::SyncIsOut() {
    if (_state != SYNCING)
        return false;
    // A refused or failed order finishes its operation without an answer; without this the
    // service would wait for that answer for the rest of the run.
    auto* operation = dynamic_cast<ClientKit::Operations::IOperation*>(_syncOperation.Get());
    // No operation while SYNCING means SyncLeaderboards has not returned yet. That counts as out,
    // so a check made from inside that call joins.
    return !operation || operation->Status() != ClientKit::Operations::OperationStatus::Finalized;
}

ferrox::Ref<System::Object>
LeaderboardService::CheckLeaderboards(ferrox::Ref<LeaderboardEventReceived> onSynced) {
    // Must come before the order is sent, since an answer given inside SyncLeaderboards calls the
    // listeners at once.
    add_OnLeaderboardSynced(std::move(onSynced));
    // The finished operation handed to a joining caller says nothing about the answer; only
    // onSynced tells when that has come.
    if (SyncIsOut())
        return ferrox::Ref<System::Object>(ClientKit::Operations::EmptyOperation::New());
    // Set before sending: an immediate answer puts the state back to NONE, and setting it
    // afterwards would leave SYNCING with no answer to come.
    _state = SYNCING;
    _syncOperation = nullptr;
    ferrox::Ref<System::Object> operation =
        Orders(_playOrders.Get())
            .SyncLeaderboards(LeaderboardEventReceived::Create<&LeaderboardService::HandleSynced>(
                ferrox::Ref<LeaderboardService>(this)));
    // An offline answer arrives before SyncLeaderboards returns; then nothing is out.
    if (_state == SYNCING)
        _syncOperation = operation;
    return operation;
}

void LeaderboardService::HandleSynced(ferrox::Ref<LeaderboardEvent> evt) {
    // Cleared before anything else runs, so a listener that checks again sends a new order instead
    // of joining the answered one.
    _state = NONE;
    _syncOperation = nullptr;
    OnLeaderboardCheckFinished(evt);
    // Listeners added while they run wait for the next synchronisation.
    ferrox::Ref<LeaderboardEventReceived> listeners = std::move(OnLeaderboardSynced);
    OnLeaderboardSynced = nullptr;
    if (listeners)
        listeners->Invoke(evt);
}

void LeaderboardService::OnLeaderboardCheckFinished(ferrox::Ref<LeaderboardEvent> evt) {
    ferrox::Ref<LeaderboardEvent> current = _rules->GetActiveLeaderboardEvent();
    // Strictly later: with an active event ending in 30 minutes, an answer ending in 90 finishes
    // it, while one ending in 30 or 10 does not.
    if (current && evt && evt->durableToBeFinished > current->durableToBeFinished)
        Orders(_playOrders.Get()).FinishLeaderboard(current->name, OnLeaderboardFinished);
    // Runs for a null answer too, which leaves no active event.
    _rules->SetActiveLeaderboard(evt);
}

ferrox::Ref<System::Object>
LeaderboardService::GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                                              ferrox::Ref<PlayerScoreReceived> onResponse) {
    // The lambda reads the captured values back by position, so the indexes 0 to 3 must follow the
    // order of the Capture arguments. It ignores the event, so the query is sent even when the
    // answer holds none.
    auto then = LeaderboardEventReceived::Bind(
        Capture(ferrox::Ref<LeaderboardService>(this), playerId, boardId, onResponse),
        [](Closure* call, ferrox::Ref<LeaderboardEvent>) {
            auto* self = call->Get<LeaderboardService>(0);
            Orders(self->_playOrders.Get())
                .GetPlayerLeaderboardScore(
                    ferrox::StringRef(call->Get<System::String>(1)),
                    ferrox::StringRef(call->Get<System::String>(2)),
                    ferrox::Ref<PlayerScoreReceived>(call->Get<PlayerScoreReceived>(3)));
        });
    // The caller gets the operation of the synchronisation, not of the score query; the score
    // arrives through onResponse.
    return CheckLeaderboards(then);
}

void LeaderboardService::add_OnLeaderboardFinished(ferrox::Ref<LeaderboardFinished> value) {
    OnLeaderboardFinished = ferrox::corlib::Combine(OnLeaderboardFinished, value);
}
void LeaderboardService::remove_OnLeaderboardFinished(ferrox::Ref<LeaderboardFinished> value) {
    OnLeaderboardFinished = ferrox::corlib::Remove(OnLeaderboardFinished, value);
}
void LeaderboardService::add_OnLeaderboardSynced(ferrox::Ref<LeaderboardEventReceived> value) {
    OnLeaderboardSynced = ferrox::corlib::Combine(OnLeaderboardSynced, value);
}
void LeaderboardService::remove_OnLeaderboardSynced(ferrox::Ref<LeaderboardEventReceived> value) {
    OnLeaderboardSynced = ferrox::corlib::Remove(OnLeaderboardSynced, value);
}

void RegisterLeaderboardServiceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LeaderboardService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
