// Construction, events, the watch and its synchronisation set, the war state and the alliance
// digests' events. The hits and packets are in WarfareDigestHits.cpp.
#include "Game/Operators/WarDigest/WarfareDigest.h"

#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Operators/WarDigest/WarDigestDispatch.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "engine-api/Application/OndraException.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Operators {

using ClientKit::Operations::DelegateOperation;
using ClientKit::Operations::ExecuteHandler;
using ClientKit::Operations::OperationSet;
using ClientKit::Operations::OperationStatus;
using ClientKit::Operations::TerminatedHandler;
using Model::Warfare::AllianceWarResult;
using Model::Warfare::BastionDynamics;
using Services::IWarAllianceDigest;
using Services::IWarPlayerAllianceDigest;
using namespace WarDigestTypes;
namespace Notifications = Model::State::Notifications;
namespace OrdersW = Model::Orders::Warfare;

namespace {

// Casts a collaborator held as a plain object to the interface it is needed for. A dynamic_cast of
// null gives null, so a missing object and one of the wrong type both end in an
// ArgumentNullException carrying `name`.
template <class I> I& Require(System::Object* object, const char* name) {
    auto* found = dynamic_cast<I*>(object);
    if (!found)
        ferrox::Throw<System::ArgumentNullException>(name);
    return *found;
}

// Unlike Require, gives null instead of throwing, for callers to whom a missing digest is a normal
// state.
IWarAllianceDigest* AsDigest(System::Object* digest) {
    return dynamic_cast<IWarAllianceDigest*>(digest);
}

// A null event reference means that nobody has subscribed, so the arguments are dropped and
// nothing is called.
template <class D, class... A> void RaiseIfSubscribed(const ferrox::Ref<D>& event, A&&... args) {
    if (event)
        event->Invoke(std::forward<A>(args)...);
}

} // namespace

FERROX_DESCRIBE(PacketHitInfo){VORN_PACKETHITINFO_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(IWarfareDigest) {}

// The methods listed are the ones New binds by member pointer through WarDigestEvent::Create.
// Handlers that take arguments are bound through lambdas with Bind and have no entry here.
FERROX_DESCRIBE(WarfareDigest) {
    builder.AddInterface(ferrox::ClassOf<IWarfareDigest>());
    VORN_WARFAREDIGEST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, HandleBastionChanged);
    FERROX_METHOD(builder, HandleAllianceChanged);
    FERROX_METHOD(builder, HandleOnWarStateSyncRequired);
    FERROX_METHOD(builder, HandleOpponentSummarySynced);
}

ferrox::Ref<PacketHitInfo> PacketHitInfo::New(bool isOpponent, ferrox::StringRef targetId,
                                              ClassPowerRef classPower) {
    auto info = ferrox::New<PacketHitInfo>();
    info->isOpponent = isOpponent;
    info->targetId = std::move(targetId);
    info->classPower = std::move(classPower);
    info->timeToSendPacketHits = -1.0f;
    info->hitCount = 0;
    return info;
}

// Builds the digest in two stages: first it checks the collaborators, then it stores them and
// subscribes to the player's digest. A failed check therefore throws before any handler is
// registered. The watch itself does not start here; that takes StartWarfareWatch or an alliance
// change.
ferrox::Ref<WarfareDigest> WarfareDigest::New(
    ferrox::StringRef playerId, ferrox::Ref<System::Object> playerDigest,
    ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> allianceOrders,
    ferrox::Ref<Services::AllianceDigestFactory> allianceDigestFactory,
    ferrox::Ref<PlayRules> playRules, ferrox::Ref<System::Object> vornOnRequests,
    ferrox::Ref<System::Object> reference, ferrox::Ref<System::Object> timer,
    ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> netCmdFactory,
    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> logger,
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents, bool useOfflineEmulation) {
    auto digest = ferrox::New<WarfareDigest>();
    WarfareDigest& d = *digest;
    // Created ahead of the offline return, so the queue exists in both modes.
    d._packetHitsQueue = PacketHitList::New();
    d._useOfflineEmulation = useOfflineEmulation;
    // An offline digest keeps none of its collaborators and subscribes to nothing. Methods that
    // can be called in this mode must test _useOfflineEmulation before they touch Player(), the
    // timer or the play rules.
    if (useOfflineEmulation)
        return digest;

    // These calls are made for their exception only; the returned references are not kept. The
    // player id, requests, reference, command factory, serializer and logger are not checked.
    Require<IWarPlayerAllianceDigest>(playerDigest.Get(), "playerDigest");
    Require<IBastionOrders>(bastionOrders.Get(), "bastionOrders");
    Require<IAllianceWarfareOrders>(allianceOrders.Get(), "allianceOrders");
    Require<ClientKit::Common::ITimer>(timer.Get(), "timer");
    if (!Dispatch::IsOperationsQueue(dispatcher.Get()))
        ferrox::Throw<System::ArgumentNullException>("dispatcher");
    if (!allianceDigestFactory)
        ferrox::Throw<System::ArgumentNullException>("allianceDigestFactory");
    if (!playRules)
        ferrox::Throw<System::ArgumentNullException>("playRules");
    d._playerId = std::move(playerId);
    d._playerDigest = std::move(playerDigest);
    d._bastionOrders = std::move(bastionOrders);
    d._allianceOrders = std::move(allianceOrders);
    d._allianceDigestFactory = std::move(allianceDigestFactory);
    d._playRules = std::move(playRules);
    d._vornOnRequests = std::move(vornOnRequests);
    d._reference = std::move(reference);
    d._timer = std::move(timer);
    d._dispatcher = std::move(dispatcher);
    d._netCmdFactory = std::move(netCmdFactory);
    d._serializer = std::move(serializer);
    d._logger = std::move(logger);
    // With no hub supplied the digest gets one of its own, so the places that raise analytics
    // events can read _gameEvents without a null test.
    d._gameEvents = gameEvents ? std::move(gameEvents) : Services::Analytics::GameEvents::New();

    // The rules start with the player's side only: its name and rules, and bastion dynamics
    // without values. The logger and the reference are cast without a check, so either reaches the
    // rules as null when it is absent or of another type.
    IWarPlayerAllianceDigest& player = d.Player();
    auto playerBastion = BastionDynamics::New(player.GetName(), nullptr);
    d._warfareRules =
        WarfareRules::New(player.GetRules(), playerBastion, d._playRules,
                          dynamic_cast<ClientKit::Orders::IOrderLogger*>(d._logger.Get()),
                          dynamic_cast<ClientKit::Reference::IReference*>(d._reference.Get()));

    // These three delegates are kept in fields because they are needed again later: _update is
    // added and removed with each watch, and the other two are attached to and detached from every
    // opponent digest.
    d._update = WarDigestEvent::Create<&WarfareDigest::Update>(digest);
    d._bastionChangedHandler = WarDigestEvent::Create<&WarfareDigest::HandleBastionChanged>(digest);
    d._opponentSyncedHandler =
        WarDigestEvent::Create<&WarfareDigest::HandleOpponentSummarySynced>(digest);
    // A synced roster and a changed bastion share one handler, so both lead to the same
    // OnBastionChanged event.
    player.add_OnRosterSynced(d._bastionChangedHandler);
    player.add_OnBastionChanged(d._bastionChangedHandler);
    player.add_OnAllianceChanged(
        WarDigestEvent::Create<&WarfareDigest::HandleAllianceChanged>(digest));
    player.add_OnWarStateSyncRequired(
        WarDigestEvent::Create<&WarfareDigest::HandleOnWarStateSyncRequired>(digest));
    player.add_OnNextWarCheckTimeChanged(Services::NextWarCheckTimeChanged::Bind(
        digest, [](WarfareDigest* self, System::DateTime checkTime) {
            self->HandleOnNextWarCheckTimeChanged(checkTime);
        }));
    player.add_OnAllianceBastionDynamicsPushReceived(Services::BastionDynamicsPushReceived::Bind(
        digest, [](WarfareDigest* self, Services::StringMap values, Services::StringMap opponent) {
            self->HandleOnAllianceBastionDynamicsPushReceived(std::move(values),
                                                              std::move(opponent));
        }));
    player.add_OnStructureUpgradeStatusChanged(Services::StructureUpgradeStatusChanged::Bind(
        digest, [](WarfareDigest* self, ferrox::StringRef structureId, bool status) {
            self->HandleOnStructureUpgradeStatusChanged(std::move(structureId), status);
        }));
    player.add_OnSeasonChanged(Services::SeasonChanged::Bind(
        digest,
        [](WarfareDigest* self, ferrox::Ref<Model::Reference::Alliances::SeasonRef> season) {
            self->HandleOnSeasonChanged(std::move(season));
        }));
    return digest;
}

// ---- Events ----

#define VORN_WARDIGEST_PLAIN_EVENT(Name, Type)                                                     \
    void WarfareDigest::add_##Name(ferrox::Ref<Type> value) {                                      \
        Name = ferrox::corlib::Combine(Name, value);                                               \
    }                                                                                              \
    void WarfareDigest::remove_##Name(ferrox::Ref<Type> value) {                                   \
        Name = ferrox::corlib::Remove(Name, value);                                                \
    }
// Combine and Remove give back the resulting delegate instead of changing the one passed in, so
// each accessor must store the result in the field again.
VORN_WARDIGEST_PLAIN_EVENT(OnSyncStarted, WarDigestEvent)
VORN_WARDIGEST_PLAIN_EVENT(OnSyncStopped, WarDigestEvent)
VORN_WARDIGEST_PLAIN_EVENT(OnAllianceChanged, WarDigestEvent)
VORN_WARDIGEST_PLAIN_EVENT(OnNotificationCreated, NotificationCreated)
VORN_WARDIGEST_PLAIN_EVENT(OnPacketHitsStarted, WarDigestEvent)
VORN_WARDIGEST_PLAIN_EVENT(OnPacketHitsResponseReceived, PacketHitsResponseReceived)
VORN_WARDIGEST_PLAIN_EVENT(OnOpponentDigestSynced, WarDigestEvent)
#undef VORN_WARDIGEST_PLAIN_EVENT

void WarfareDigest::add_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) {
    // OnWarStateChanged and OnBastionChanged use a holder with its own Add, Remove and Invoke, not
    // a single combined delegate. They are raised through the two Raise methods below, which call
    // the handlers one by one.
    _onWarStateChanged.Add(value);
}
void WarfareDigest::remove_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) {
    _onWarStateChanged.Remove(value);
}
void WarfareDigest::add_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) {
    _onBastionChanged.Add(value);
}
void WarfareDigest::remove_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) {
    _onBastionChanged.Remove(value);
}
void WarfareDigest::RaiseBastionChanged() {
    _onBastionChanged.Invoke([](const ferrox::Ref<WarDigestEvent>& handler) { handler->Invoke(); });
}
void WarfareDigest::RaiseWarStateChanged() {
    _onWarStateChanged.Invoke(
        [](const ferrox::Ref<WarDigestEvent>& handler) { handler->Invoke(); });
}

// ---- Collaborators and states ----

IWarPlayerAllianceDigest& WarfareDigest::Player() {
    // Casts anew on each call and throws when no player digest is stored, which is the case in
    // offline mode.
    return Require<IWarPlayerAllianceDigest>(_playerDigest.Get(), "playerDigest");
}

// Null whenever no opponent digest is held, which is the normal state outside a war.
IWarAllianceDigest* WarfareDigest::Opponent() {
    return AsDigest(_opponentDigest.Get());
}

// A finished set stays in _syncOperation until Update or the termination callback closes it, so a
// non-null field alone does not mean that work is running.
bool WarfareDigest::_isSyncing() {
    return _syncOperation && _syncOperation->Status() != OperationStatus::Finalized;
}

// _warStateOperation is not cleared after an answer; only its status tells whether the request is
// still under way.
bool WarfareDigest::_isSyncingWarState() {
    return _warStateOperation &&
           ClientKit::Operations::AsOperation(_warStateOperation.Get()).Status() !=
               OperationStatus::Finalized;
}

// Keeps war-state requests from overlapping: while one is running the answer is false, even when
// the check time has passed.
bool WarfareDigest::ShouldGetWarSate() {
    if (!Player().HasAlliance() || _isSyncingWarState())
        return false;
    // With no check time known the state has to be fetched at once to learn one.
    if (!_hasNextCheckTime)
        return true;
    // The check time itself counts as due: for 12:00:00 the answer is false at 11:59:59 and true
    // at 12:00:00.
    return _nextCheckTime <= _playRules->DateTimeUtcNow();
}

// Never negative. With the next check at 12:00:00, a call at 11:59:30 gives 30 seconds and a call
// at 12:00:05 gives zero. An empty result means that no check time is known or that the digest is
// offline, which callers must tell apart from zero.
std::optional<System::TimeSpan> WarfareDigest::GetTimeTillNextWarStateCheck() {
    if (_useOfflineEmulation || !_hasNextCheckTime)
        return std::nullopt;
    const System::DateTime now = _playRules->DateTimeUtcNow();
    if (now < _nextCheckTime)
        return _nextCheckTime - now;
    return System::TimeSpan::Zero();
}

// The digest keeps ownership, so the pointer must not outlive it. In offline mode no rules are
// created and the result is null.
IWarfareInfo* WarfareDigest::GetInfo() {
    return _warfareRules.Get();
}

// For the opponent, a missing digest counts as no valid bastion.
bool WarfareDigest::HasValidBastion(bool isOpponent) {
    if (_useOfflineEmulation)
        return false;
    if (isOpponent) {
        IWarAllianceDigest* opponent = Opponent();
        return opponent && opponent->HasValidBastion();
    }
    return Player().HasValidBastion();
}

// ---- The watch and its synchronisation set ----

ferrox::Ref<System::Object> WarfareDigest::StartWarfareWatch() {
    // Starts the per-tick updates and gathers whatever is out of date into one synchronisation
    // set. The result is null when offline, without an alliance, or when nothing had to be
    // requested and no set was open.
    if (_useOfflineEmulation)
        return {};
    if (_isWatching)
        ferrox::Throw<OndraEngine::OndraException>("Warfare digest already watching");
    IWarPlayerAllianceDigest& player = Player();
    if (!player.HasAlliance())
        return {};
    // Set only after the alliance check: a call without an alliance leaves the digest unwatched,
    // so a later start does not throw.
    _isWatching = true;
    Require<ClientKit::Common::ITimer>(_timer.Get(), "timer").add_OnUpdate(_update);
    if (!player.HasValidSummary())
        AddToSyncOperation(player.RequestSummary());
    // False keeps the roster out of this request; the opponent's bastion is requested with true in
    // HandleWarStateChanged.
    if (!player.HasValidBastion())
        AddToSyncOperation(player.RequestBastion(false));
    if (ShouldGetWarSate())
        AddToSyncOperation(RequestWarState());
    return _syncOperation;
}

// Ends the updates and any running synchronisation. The subscriptions to the player's digest, the
// opponent digest and the next check time all stay, so an alliance change is still followed after
// a stop.
void WarfareDigest::StopWarfareWatch() {
    if (_useOfflineEmulation)
        return;
    _isWatching = false;
    Require<ClientKit::Common::ITimer>(_timer.Get(), "timer").remove_OnUpdate(_update);
    if (_isSyncing()) {
        // Recorded before Terminate is called: should the callback run inside that call,
        // HandleSyncTerminated can still clear the field. Set afterwards, it would keep naming a
        // set that has already ended.
        _terminatingSet = _syncOperation;
        _syncOperation->Terminate(
            TerminatedHandler::Bind(ferrox::Ref<WarfareDigest>(this),
                                    [](WarfareDigest* self, ferrox::Ref<System::Object> set) {
                                        self->HandleSyncTerminated(std::move(set));
                                    }));
    }
}

void WarfareDigest::HandleSyncTerminated(ferrox::Ref<System::Object> set) {
    // Compares identities because AddToSyncOperation may have closed this set and opened another
    // before the callback came. Without the test the late callback would close the new set while
    // its work is still running.
    if (_syncOperation && static_cast<System::Object*>(_syncOperation.Get()) == set.Get())
        HandleSyncStopped();
    _terminatingSet = nullptr;
}

// The single way into the synchronisation set. Work added while a set is open joins it, so
// OnSyncStarted is raised once per set and not once per operation.
void WarfareDigest::AddToSyncOperation(ferrox::Ref<System::Object> operation) {
    // Null stands for a request that sent nothing; it must not open a set that would have no work
    // in it.
    if (!operation)
        return;
    // A set whose termination is still under way takes nothing more (the set refuses it): close
    // it now, so the new work opens a new set and every OnSyncStarted has its OnSyncStopped.
    if (_syncOperation && _syncOperation == _terminatingSet) {
        HandleSyncStopped();
        _terminatingSet = nullptr;
    }
    if (!_syncOperation) {
        RaiseIfSubscribed(OnSyncStarted);
        _syncOperation = OperationSet::New();
    }
    _syncOperation->Add(std::move(operation));
}

void WarfareDigest::HandleSyncStopped() {
    // A terminated set reports its end once; a set replaced meanwhile is not closed twice.
    if (!_syncOperation)
        return;
    // Raised before the field is cleared, so during the event _syncOperation still refers to the
    // set that has ended.
    RaiseIfSubscribed(OnSyncStopped);
    _syncOperation = nullptr;
}

// Runs on each timer update while the watch is on. The finished set is closed first, so a
// war-state request that falls due in the same tick opens a new set with its own OnSyncStarted.
void WarfareDigest::Update() {
    if (_syncOperation && _syncOperation->Status() == OperationStatus::Finalized)
        HandleSyncStopped();
    // Requires a known check time, because ShouldGetWarSate also answers true when there is none.
    // Without this test the digest would ask again on every tick once an answer had come without a
    // check time.
    if (_hasNextCheckTime && ShouldGetWarSate())
        AddToSyncOperation(RequestWarState());
    if (_warfareRules->InWar())
        SendDuePackets();
}

// ---- War state ----

ferrox::Ref<System::Object> WarfareDigest::RequestWarState() {
    // Looks neither at the check time nor at a request already running; callers that care ask
    // ShouldGetWarSate first. The exception makes the alliance a precondition.
    if (!Player().HasAlliance())
        ferrox::Throw<System::Exception>("There is no alliance to request warstate for");
    _warStateOperation = Require<IBastionOrders>(_bastionOrders.Get(), "bastionOrders")
                             .SyncWarState(ValidationAnswer::Bind(
                                 ferrox::Ref<WarfareDigest>(this),
                                 [](WarfareDigest* self, ferrox::Ref<ValidatedResponse> answer) {
                                     self->HandleWarStateAnswer(std::move(answer));
                                 }));
    return _warStateOperation;
}

// Applies an accepted war-state answer in a fixed order: check time, reward, failed matchmaking,
// war values, then the change of state. A missing, rejected or differently typed answer changes
// nothing, and the old check time stays in force.
void WarfareDigest::HandleWarStateAnswer(ferrox::Ref<ValidatedResponse> answer) {
    if (!answer || !answer->validationPassed)
        return;
    // The exact response type must be confirmed here, since the static_cast below checks nothing.
    if (!ferrox::IsInstanceOf(answer.Get(), ferrox::ClassOf<OrdersW::SyncWarfareOrderResponse>()))
        return;
    auto& sync = static_cast<OrdersW::SyncWarfareOrderResponse&>(*answer);
    // An answer without a check time clears the stored one. Update then stops polling until
    // HandleOnNextWarCheckTimeChanged or a later answer supplies a new time.
    _hasNextCheckTime = sync.nextCheckTimeSet;
    _nextCheckTime = sync.nextCheckTimeSet ? sync.nextCheckTime : System::DateTime{};
    if (sync.reward) {
        // The reward belongs to the player whether or not a screen listens: grant it always,
        // announce it only to subscribers.
        _playRules->GrantAWReward(sync.reward);
        if (OnNotificationCreated) {
            auto notification = ferrox::New<Notifications::AllianceWarRewardNotification>();
            notification->reward = sync.reward;
            OnNotificationCreated->Invoke(notification);
        }
    }
    // All three parts must hold: a war state, a launched slot in it, and the result NoOpponent.
    // The analytics event follows even when nobody listens for notifications.
    if (sync.warState && sync.warState->launchedWar &&
        sync.warState->warResult == AllianceWarResult::NoOpponent) {
        if (OnNotificationCreated) {
            auto notification = ferrox::New<Notifications::AllianceWarDidNotStartNotification>();
            notification->timeSlot = sync.warState->launchedWar;
            OnNotificationCreated->Invoke(notification);
        }
        RaiseIfSubscribed(_gameEvents->OnAWMatchmakingFailed, ferrox::NewString("NOT_FOUND"));
    }
    if (sync.newWarStarted) {
        // The reset comes first so that it cannot undo the energy value taken from the answer.
        _playRules->ResetWarValues();
        _playRules->SetThirdEnergy(sync.thirdEnergy);
    }
    // Called for every accepted answer, whether or not newWarStarted is set, so OnWarStateChanged
    // also reaches its listeners when the state is the same as before.
    HandleWarStateChanged(sync.newWarStarter, sync.warResult);
    RaiseIfSubscribed(_gameEvents->OnAWWarParticipatedChanged, sync.numAwWars);
}

// Brings the opponent's side in line with the war state. The branch depends on what the rules
// report now, not on the flags of the answer; `playerIsWarStarter` only matters in a war and
// `warResult` only outside one.
void WarfareDigest::HandleWarStateChanged(bool playerIsWarStarter,
                                          ferrox::Ref<PreviousWarResult> warResult) {
    if (_warfareRules->InWar()) {
        ferrox::StringRef opponentId = _warfareRules->GetOpponentId();
        // A second war-state change during a war replaces the opponent: the one held before
        // must not keep calling in.
        DropOpponentDigest();
        _opponentDigest = _allianceDigestFactory->Invoke(opponentId);
        IWarAllianceDigest& opponent =
            Require<IWarAllianceDigest>(_opponentDigest.Get(), "opponentDigest");
        // The opponent's dynamics begin with an id and no values; the slots answer or a push fills
        // them in later.
        _warfareRules->SetAlliance(true, opponent.GetRules(),
                                   BastionDynamics::New(opponentId, nullptr));
        // Subscribed before the requests below, so a result that arrives quickly still finds its
        // handlers in place.
        opponent.add_OnBastionChanged(_bastionChangedHandler);
        opponent.add_OnSummarySynced(_opponentSyncedHandler);
        AddToSyncOperation(opponent.RequestSummary());
        AddToSyncOperation(opponent.RequestBastion(true));
        AddToSyncOperation(GetBastionSlots());
        ferrox::Ref<WarfareDigest> self(this);
        // The war-start event is raised by an operation on the dispatcher's queue, not directly
        // here. The operation also joins the synchronisation set, so the set covers the
        // announcement together with the opponent's data. The flag tells subscribers whether the
        // player started the war.
        auto announce = DelegateOperation::New(
            playerIsWarStarter
                ? ExecuteHandler::Bind(self,
                                       [](WarfareDigest* digest) {
                                           RaiseIfSubscribed(digest->_gameEvents->OnAWWarStarted,
                                                             true);
                                       })
                : ExecuteHandler::Bind(self, [](WarfareDigest* digest) {
                      RaiseIfSubscribed(digest->_gameEvents->OnAWWarStarted, false);
                  }));
        AddToSyncOperation(Dispatch::Enqueue(_dispatcher.Get(), announce));
    } else {
        // Raised at once, in contrast to the war start, and before the opponent digest is let go.
        // The result is passed on as it came, null included.
        RaiseIfSubscribed(_gameEvents->OnAWWarEnded, warResult);
        DropOpponentDigest();
        _warfareRules->SetAlliance(true, nullptr, nullptr);
    }
    _warfareRules->ClearBastionDynamics();
    RaiseWarStateChanged();
}

// Detaches the same two delegates that HandleWarStateChanged attached, then releases the digest.
// When no opponent is held, it only leaves the field null.
void WarfareDigest::DropOpponentDigest() {
    if (IWarAllianceDigest* opponent = Opponent()) {
        opponent->remove_OnBastionChanged(_bastionChangedHandler);
        opponent->remove_OnSummarySynced(_opponentSyncedHandler);
    }
    _opponentDigest = nullptr;
}

// One request under the player's alliance name serves both sides; its answer can carry the
// opponent's values as well.
ferrox::Ref<System::Object> WarfareDigest::GetBastionSlots() {
    return Require<IBastionOrders>(_bastionOrders.Get(), "bastionOrders")
        .GetBastionSlots(
            Player().GetName(),
            ValidationAnswer::Bind(ferrox::Ref<WarfareDigest>(this),
                                   [](WarfareDigest* self, ferrox::Ref<ValidatedResponse> answer) {
                                       self->HandleBastionSlotsAnswer(std::move(answer));
                                   }));
}

void WarfareDigest::HandleBastionSlotsAnswer(ferrox::Ref<ValidatedResponse> answer) {
    if (!answer || !answer->validationPassed)
        return;
    if (!ferrox::IsInstanceOf(answer.Get(),
                              ferrox::ClassOf<OrdersW::GetBastionSlotsOrderResponse>()))
        return;
    auto& slots = static_cast<OrdersW::GetBastionSlotsOrderResponse&>(*answer);
    // Each side is updated on its own; a null map leaves the values of that side as they were.
    if (slots.values)
        _warfareRules->SetBastionDynamicsValues(false, slots.values);
    if (slots.valuesOpponent)
        _warfareRules->SetBastionDynamicsValues(true, slots.valuesOpponent);
    HandleBastionChanged();
}

// ---- The alliance digests' events ----

void WarfareDigest::HandleBastionChanged() {
    // The player's own bastion decides for both sides: a change in the opponent's bastion raises
    // nothing either until the player's bastion is valid.
    if (Player().HasValidBastion())
        RaiseBastionChanged();
}

void WarfareDigest::HandleOpponentSummarySynced() {
    RaiseIfSubscribed(OnOpponentDigestSynced);
}

void WarfareDigest::HandleAllianceChanged() {
    // The watch belongs to the alliance it was started for: stop it before following the change,
    // so that a change from one alliance to another restarts it instead of failing.
    if (_isWatching)
        StopWarfareWatch();
    // With no alliance left, the digest stays stopped and the rules keep their player side; only
    // the event is raised. With an alliance, the rules must get the new side before the watch
    // starts, since its requests work on that alliance. This also starts a watch that was not
    // running before.
    IWarPlayerAllianceDigest& player = Player();
    if (player.HasAlliance()) {
        _warfareRules->SetAlliance(false, player.GetRules(),
                                   BastionDynamics::New(player.GetName(), nullptr));
        StartWarfareWatch();
    }
    RaiseIfSubscribed(OnAllianceChanged);
}

void WarfareDigest::HandleOnWarStateSyncRequired() {
    // The player's digest asks for this sync explicitly, so the next check time is not consulted.
    AddToSyncOperation(RequestWarState());
}

// Only stores the time; the request itself goes out from Update once the time is reached and the
// watch is running.
void WarfareDigest::HandleOnNextWarCheckTimeChanged(System::DateTime checkTime) {
    _hasNextCheckTime = true;
    _nextCheckTime = checkTime;
}

// Takes pushed values along the same path as HandleBastionSlotsAnswer, with no request of its own:
// a null map skips its side, and the event is raised once for both.
void WarfareDigest::HandleOnAllianceBastionDynamicsPushReceived(
    Services::StringMap values, Services::StringMap valuesOpponent) {
    if (values)
        _warfareRules->SetBastionDynamicsValues(false, values);
    if (valuesOpponent)
        _warfareRules->SetBastionDynamicsValues(true, valuesOpponent);
    HandleBastionChanged();
}

// Only a false status is reported as a bastion change; true is ignored, and the structure id is
// not used.
void WarfareDigest::HandleOnStructureUpgradeStatusChanged(ferrox::StringRef, bool status) {
    if (!status)
        HandleBastionChanged();
}

void WarfareDigest::HandleOnSeasonChanged(ferrox::Ref<Model::Reference::Alliances::SeasonRef>) {}

} // namespace Vorn::Tarnwick::Game::Operators
