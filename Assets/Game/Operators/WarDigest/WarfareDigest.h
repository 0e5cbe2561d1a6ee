// Vorn.Tarnwick.Game.Operators.WarfareDigest: the client's cache and controller of the alliance
// war over bastions. While the player belongs to an alliance it watches that alliance's war: it
// keeps the war rules pointed at the player's alliance and, during a war, at the opponent's, each
// with its bastion's shared counters; fetches the war state at the start of the watch, when the
// backend's check time has passed and when the alliance digest asks; follows the war starting and
// ending; predicts the player's hits locally and sends them in batches (all hits on one target
// 0.5 s after the latest, or at once when a hit has side effects) as packet-hit orders; applies the
// answers to the player's state and raises events for the war screens, tutorial and analytics.
// Main thread only.
#pragma once

#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/State/Events/CustomEvent.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Services/Events/GameEvents.h"

#include <optional>

namespace Vorn::Tarnwick::Game::Operators {

namespace WarDigestTypes {
using ::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse;
using ::Vorn::Tarnwick::Game::Model::Orders::Warfare::PacketHitSoldierOrderResponse;
using ::Vorn::Tarnwick::Game::Model::Orders::Warfare::WarfareOrderResponse;
using ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
using ::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult;
using ::Vorn::Tarnwick::Game::Model::Warfare::IWarfareInfo;
using ::Vorn::Tarnwick::Game::Model::Warfare::Rules::ClassPowerRef;
using ::Vorn::Tarnwick::Game::Model::Warfare::Rules::WarfareRules;
using Notification = ::Vorn::Tarnwick::Game::Model::State::Notifications::Notification;
using PreviousWarResult = ::Vorn::Tarnwick::Game::Model::Warfare::PreviousWarResult;
} // namespace WarDigestTypes

using WarDigestEvent = System::Action<>;
using NotificationCreated = System::Action<ferrox::Ref<WarDigestTypes::Notification>>;
using PacketHitsResponseReceived =
    System::Action<ferrox::Ref<WarDigestTypes::PacketHitSoldierOrderResponse>>;

// One list of the batch's fields, walked by whichever macro is passed as F, so a field added here
// reaches every user of the list. A type with a bare comma in its template arguments would split
// into two macro arguments, so give it an alias first. Keep line comments out of the list: the
// trailing backslash joins lines before comments are removed, so a comment would swallow the rest.
#define VORN_PACKETHITINFO_FIELDS(F)                                                               \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, targetId, ferrox::kFieldPublic)                                           \
    F(float, timeToSendPacketHits, ferrox::kFieldPublic)                                           \
    F(std::int32_t, hitCount, ferrox::kFieldPublic)                                                \
    F(::Vorn::Tarnwick::Game::Model::Warfare::Rules::ClassPowerRef, classPower,                    \
      ferrox::kFieldPublic)

// One pending batch of hits on one target.
class PacketHitInfo final : public System::Object {
    FERROX_CLASS(PacketHitInfo, System::Object)
public:
    // isOpponent and targetId together say who is hit. A batch has room for a single classPower,
    // so hits made with different powers cannot be told apart once they share a batch. The
    // starting due time of -1 lies below any clock reading from zero up, so a plain "now >= due"
    // test would take a new batch as due before its first hit has set a real time.
    VORN_PACKETHITINFO_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitInfo() = default;
    // Due time -1, no hits yet.
    static ferrox::Ref<PacketHitInfo> New(bool isOpponent, ferrox::StringRef targetId,
                                          WarDigestTypes::ClassPowerRef classPower);
};

using PacketHitList = Plexa::Collections::Generic::LinqList<ferrox::Ref<PacketHitInfo>>;

// IWarfareDigest, in declaration order.
class IWarfareDigest {
    // What the screens see of the digest. The alliance digests and the watch operation are
    // returned as plain System::Object, so a caller has to cast them to the interface named beside
    // each method. The class below overrides each method here, so a change of signature must be
    // made in both places.
    FERROX_INTERFACE(IWarfareDigest)
public:
    // Virtual, so that destroying an object through an IWarfareDigest pointer also runs the
    // destructor of the implementing class.
    virtual ~IWarfareDigest() = default;
    // The add_ and remove_ pairs are the two halves of an event. The event keeps a reference to
    // the delegate, so a subscriber that goes away must remove it, passing a delegate equal to the
    // one it added.
    virtual void add_OnSyncStarted(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnSyncStarted(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void add_OnSyncStopped(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnSyncStopped(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void add_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void add_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void add_OnAllianceChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnAllianceChanged(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void add_OnNotificationCreated(ferrox::Ref<NotificationCreated> value) = 0;
    virtual void remove_OnNotificationCreated(ferrox::Ref<NotificationCreated> value) = 0;
    virtual void add_OnPacketHitsStarted(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnPacketHitsStarted(ferrox::Ref<WarDigestEvent> value) = 0;
    // Carries the backend's answer to a sent batch, which can stand for several hits. With three
    // quick hits on one target, HitSoldier returns three results but a single batch is answered,
    // so listeners must not count these events as hits.
    virtual void
    add_OnPacketHitsResponseReceived(ferrox::Ref<PacketHitsResponseReceived> value) = 0;
    virtual void
    remove_OnPacketHitsResponseReceived(ferrox::Ref<PacketHitsResponseReceived> value) = 0;
    // A signal separate from the change of war state: having an opponent digest object does not
    // yet mean that its data has arrived, so a screen that shows the opponent's details should
    // also listen here.
    virtual void add_OnOpponentDigestSynced(ferrox::Ref<WarDigestEvent> value) = 0;
    virtual void remove_OnOpponentDigestSynced(ferrox::Ref<WarDigestEvent> value) = 0;
    // The synchronisation set (an IOperation object), or null.
    virtual ferrox::Ref<System::Object> StartWarfareWatch() = 0;
    // Stopping is not finished when this returns: the stopped set can still be terminating, and
    // its end is reported later through HandleSyncTerminated.
    virtual void StopWarfareWatch() = 0;
    // The result is the local prediction and is there at once, before the backend has seen the
    // hit. The backend's own answer comes later through OnPacketHitsResponseReceived, so do not
    // treat this result as final. isOpponent picks the side that targetPlayerId belongs to: true
    // for the opposing alliance, false for the player's own.
    virtual ferrox::Ref<WarDigestTypes::HitSoldierResult>
    HitSoldier(bool isOpponent, ferrox::StringRef targetPlayerId,
               WarDigestTypes::ClassPowerRef classPower) = 0;
    // A raw pointer, unlike the Ref results of the digest getters: it holds no reference of its
    // own, so fetch it again when needed instead of storing it.
    virtual WarDigestTypes::IWarfareInfo* GetInfo() = 0;
    // An IWarPlayerAllianceDigest object; the opponent's IWarAllianceDigest object or null.
    virtual ferrox::Ref<System::Object> GetPlayerAllianceDigest() = 0;
    virtual ferrox::Ref<System::Object> GetOpponentAllianceDigest() = 0;
    // An empty result is different from a zero span: the first means there is no time to give, the
    // second that the check is due now. Test it before reading the value.
    virtual std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() = 0;
    virtual bool isSyncingWarState() = 0;
    // Uses the same flag as HitSoldier, true for the opponent's side. Outside a war there is no
    // opponent digest, so ask about that side before relying on its bastion.
    virtual bool HasValidBastion(bool isOpponent) = 0;
};

// Many services are held as plain System::Object; the comment on New names the interface each one
// must implement, and a wrong object is not caught by the compiler. _nextCheckTime means something
// only while _hasNextCheckTime is true, since a DateTime has no null value, so change the two
// together. _update, _bastionChangedHandler and _opponentSyncedHandler keep delegate objects
// between calls, so the same instance can be used to subscribe and to unsubscribe.
#define VORN_WARFAREDIGEST_FIELDS(F)                                                               \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _opponentDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AllianceDigestFactory>, _allianceDigestFactory,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playRules,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _logger, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::Rules::WarfareRules>, _warfareRules,     \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _isWatching, ferrox::kFieldPrivate)                                                    \
    F(bool, _hasNextCheckTime, ferrox::kFieldPrivate)                                              \
    F(System::DateTime, _nextCheckTime, ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PacketHitList>, _packetHitsQueue,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _syncOperation,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _warStateOperation, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _terminatingSet,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, OnSyncStarted,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, OnSyncStopped,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, OnAllianceChanged,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::NotificationCreated>, OnNotificationCreated,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, OnPacketHitsStarted,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PacketHitsResponseReceived>,                  \
      OnPacketHitsResponseReceived, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, OnOpponentDigestSynced,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, _update,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, _bastionChangedHandler,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::WarDigestEvent>, _opponentSyncedHandler,      \
      ferrox::kFieldPrivate)

// A hit passes through several methods: HitSoldier takes it, the queue holds its batch,
// SendDuePackets picks the batches whose time has come, PacketHitSoldier turns one into an order
// and HandlePacketAnswer receives the reply. The queue, the rules and the current operations are
// shared by these steps and by the handlers without any lock, so a handler must not be called from
// another thread.
class WarfareDigest final : public System::Object, public IWarfareDigest {
    FERROX_CLASS(WarfareDigest, System::Object)
public:
    // In seconds, counted from the latest hit and not from the first. Hits on one target at 10.0
    // and 10.3 move the due time from 10.5 to 10.8 and go out as one batch with hitCount 2. A
    // steady run of hits less than 0.5 s apart therefore keeps putting the sending off. A larger
    // value makes fewer orders but delays the backend's answer.
    static constexpr float PACKET_HIT_WAIT_DURATION = 0.5f;

    // In offline emulation New fills in only the events and the empty queue, so _warfareRules
    // stays null there and code that reaches it must allow for that. _packetHitsQueue exists in
    // both modes, and PendingPacketHits hands out this very list, not a copy: a caller that
    // changes it changes what will be sent.
    VORN_WARFAREDIGEST_FIELDS(FERROX_DECLARE_FIELD)

    WarfareDigest() = default;
    // playerDigest: an IWarPlayerAllianceDigest; bastionOrders: IBastionOrders; allianceOrders:
    // IAllianceWarfareOrders; reference: IReference; timer: ITimer; dispatcher: IOperationsQueue;
    // logger: IOrderLogger (handed to the war rules). In offline emulation only the events and
    // the empty queue are made.
    static ferrox::Ref<WarfareDigest>
    New(ferrox::StringRef playerId, ferrox::Ref<System::Object> playerDigest,
        ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> allianceOrders,
        ferrox::Ref<Services::AllianceDigestFactory> allianceDigestFactory,
        ferrox::Ref<WarDigestTypes::PlayRules> playRules,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> reference,
        ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> dispatcher,
        ferrox::Ref<System::Object> netCmdFactory, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> logger, ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        bool useOfflineEmulation);

    // ---- IWarfareDigest ----
    void add_OnSyncStarted(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnSyncStarted(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnSyncStopped(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnSyncStopped(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnWarStateChanged(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnBastionChanged(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnAllianceChanged(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnAllianceChanged(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnNotificationCreated(ferrox::Ref<NotificationCreated> value) override;
    void remove_OnNotificationCreated(ferrox::Ref<NotificationCreated> value) override;
    void add_OnPacketHitsStarted(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnPacketHitsStarted(ferrox::Ref<WarDigestEvent> value) override;
    void add_OnPacketHitsResponseReceived(ferrox::Ref<PacketHitsResponseReceived> value) override;
    void
    remove_OnPacketHitsResponseReceived(ferrox::Ref<PacketHitsResponseReceived> value) override;
    void add_OnOpponentDigestSynced(ferrox::Ref<WarDigestEvent> value) override;
    void remove_OnOpponentDigestSynced(ferrox::Ref<WarDigestEvent> value) override;
    ferrox::Ref<System::Object> StartWarfareWatch() override;
    void StopWarfareWatch() override;
    ferrox::Ref<WarDigestTypes::HitSoldierResult>
    HitSoldier(bool isOpponent, ferrox::StringRef targetPlayerId,
               WarDigestTypes::ClassPowerRef classPower) override;
    WarDigestTypes::IWarfareInfo* GetInfo() override;
    // Returns the object given to New, unchanged; it is the same digest that Player() works on.
    ferrox::Ref<System::Object> GetPlayerAllianceDigest() override { return _playerDigest; }
    // Null whenever no opponent digest is held. The object belongs to one war, so read it afresh
    // after a change of war state rather than keeping it.
    ferrox::Ref<System::Object> GetOpponentAllianceDigest() override { return _opponentDigest; }
    std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() override;
    bool isSyncingWarState() override { return _isSyncing(); }
    bool HasValidBastion(bool isOpponent) override;

    // The batches not sent yet, oldest first.
    ferrox::Ref<PacketHitList> PendingPacketHits() const { return _packetHitsQueue; }
    bool IsWatching() const { return _isWatching; }

    // ---- Handlers (delegate targets) ----
    void Update();
    void HandleBastionChanged();
    void HandleAllianceChanged();
    void HandleOnWarStateSyncRequired();
    void HandleOnNextWarCheckTimeChanged(System::DateTime checkTime);
    // One map for each side, the player's alliance first. Both have the same type, so swapping
    // them compiles and would give each bastion the other's counters.
    void HandleOnAllianceBastionDynamicsPushReceived(Services::StringMap values,
                                                     Services::StringMap valuesOpponent);
    void HandleOnStructureUpgradeStatusChanged(ferrox::StringRef structureId, bool status);
    void HandleOnSeasonChanged(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef> season);
    void HandleOpponentSummarySynced();
    void HandleWarStateAnswer(ferrox::Ref<WarDigestTypes::ValidatedResponse> answer);
    void HandleBastionSlotsAnswer(ferrox::Ref<WarDigestTypes::ValidatedResponse> answer);
    // The batch comes along with the answer because the queue holds only unsent batches: by the
    // time a reply arrives, its target and hit count can no longer be looked up there.
    void HandlePacketAnswer(ferrox::Ref<PacketHitInfo> batch,
                            ferrox::Ref<WarDigestTypes::WarfareOrderResponse> answer);
    void HandleSyncStopped();
    // The termination of a set stopped by StopWarfareWatch is reported: closes it if still open.
    void HandleSyncTerminated(ferrox::Ref<System::Object> set);

private:
    // Returns a reference, so it has no way to report a missing digest: _playerDigest must be set
    // and implement the interface before this is called.
    Services::IWarPlayerAllianceDigest& Player();
    // Returns a pointer because the opponent's digest comes and goes with the war. Check it for
    // null on each use, also in handlers that can run after DropOpponentDigest.
    Services::IWarAllianceDigest* Opponent();
    bool _isSyncing();
    bool _isSyncingWarState();
    bool ShouldGetWarSate();
    ferrox::Ref<System::Object> RequestWarState();
    ferrox::Ref<System::Object> GetBastionSlots();
    ferrox::Ref<System::Object> PacketHitSoldier(ferrox::Ref<PacketHitInfo> batch);
    // Makes a later request part of the running synchronisation set, so that it is followed and
    // stopped together with the rest of the watch.
    void AddToSyncOperation(ferrox::Ref<System::Object> operation);
    void HandleWarStateChanged(bool playerIsWarStarter,
                               ferrox::Ref<WarDigestTypes::PreviousWarResult> warResult);
    void DropOpponentDigest();
    void SendDuePackets();
    void RaiseBastionChanged();
    void RaiseWarStateChanged();

    // These two events are ordinary members outside VORN_WARFAREDIGEST_FIELDS, while the other
    // seven are delegate fields in that list. Code that walks the list sees neither these members
    // nor the delegates they hold.
    CustomEvent<ferrox::Ref<WarDigestEvent>> _onWarStateChanged;
    CustomEvent<ferrox::Ref<WarDigestEvent>> _onBastionChanged;
};

// Takes the image by non-const reference, as registration adds to it. A new FERROX_CLASS or
// FERROX_INTERFACE type in this header has to be considered in its definition too.
void RegisterWarDigestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
