/*
 * Keeps the local player's side of the alliance current: the player's own ally entry,
 * applications, invites, and the live connections that carry alliance news. A change of alliance
 * passes through BeforeAllianceChanged, which takes handlers off the old rules, and
 * AfterAllianceChanged, which swaps the connections, hooks the new rules and raises
 * OnAllianceChanged last. Requests follow one path: a query goes out, its handler stores the
 * answer, and an event tells the screens. Some answers start the next query: the player's entry
 * leads to the applications, and those lead to the applicants' attributes. New must fill the
 * service fields before it runs Ctor, because Ctor already uses them.
 */
#include "Services/Alliances/PlayerAllianceDigest.h"

#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Events/GameEvents.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/Generated/GroupMessages.h"
#include "Vornon/Messages/Generated/GroupRecordsMessages.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

namespace Ops = ::Vorn::ClientKit::Operations;
namespace AS = ::Vorn::Tarnwick::Game::Model::Alliances::State;
namespace Chat = ::Vorn::Tarnwick::Game::Operators;
using Game::Operators::QueryFail;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// Two missing texts count as equal, but a missing text never equals a present one, even an empty
// one: null and null give true, null and "" give false. Callers for whom null means "none" must
// rule that out first, as IsCurrentAlliance does.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}

// The failure callback for calls whose failure needs no reaction here: no flag changes and no
// event is raised by it.
ferrox::Ref<QueryFail> Nothing() {
    return QueryFail::Static([] {});
}

} // namespace

FERROX_DESCRIBE(PlayerAllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<IPlayerAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IWarPlayerAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IPlayerAllianceDigestPushes>());
    // Expands the same kind of field list that the base digest uses to declare its fields, so the
    // recorded fields come from one list. The methods below are recorded one by one by hand.
    VORN_PLAYERALLIANCEDIGEST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HasValidApplications);
    FERROX_METHOD(builder, HasValidInvites);
    FERROX_METHOD(builder, ClientCheckDurables);
}

// Builds in three steps whose order matters: the fields this class adds, then the base Ctor, then
// the push handler. Arguments are moved into the object, so later steps must read the fields, not
// the parameters.
ferrox::Ref<PlayerAllianceDigest> PlayerAllianceDigest::New(
    ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
    ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> chatService,
    ferrox::StringRef allianceName, std::int32_t defaultHistoryPageSize,
    ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> netCmdFactory,
    bool useOfflineEmulation, ferrox::Ref<System::Object> vornOnPort,
    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> logger,
    ferrox::Ref<System::Object> transmitter, ferrox::Ref<System::Object> broadcastsListener,
    ferrox::Ref<System::Object> reference, ferrox::Ref<DigestScreenCommand> enableScreenCommand,
    ferrox::Ref<System::Object> timeProvider, ferrox::Ref<Analytics::GameEvents> gameEvents) {
    auto self = ferrox::New<PlayerAllianceDigest>();
    // RequestApplications reads this set's status without a null test, so the set has to exist
    // before any answer can lead there.
    self->_applicationsOperation = Ops::OperationSet::New();
    // The base set-up runs this class's alliance-change steps, so the connections' services are
    // set first: a digest made with an alliance opens its rooms and channel like a later change.
    self->_transmitter = std::move(transmitter);
    self->_broadcastsListener = std::move(broadcastsListener);
    self->_vornOnPort = std::move(vornOnPort);
    self->_enableScreenCommand = std::move(enableScreenCommand);
    self->_gameEvents = std::move(gameEvents);
    self->Ctor(std::move(playerId), std::move(playRules), std::move(vornOnRequests),
               std::move(chatService), std::move(allianceName), defaultHistoryPageSize,
               std::move(dispatcher), std::move(netCmdFactory), useOfflineEmulation,
               std::move(serializer), std::move(logger), std::move(reference),
               std::move(timeProvider));
    // Hooked up only after Ctor, so no push can reach a digest whose rules and alliance are not
    // set yet. A null transmitter, or one without the push interface, gives a digest that simply
    // receives no pushes.
    if (auto* pushes =
            dynamic_cast<ClientKit::Pushes::IClientPushTransmitter*>(self->_transmitter.Get()))
        pushes->add_onClientPushed(ClientKit::Pushes::ClientPushHandler::Bind(
            self,
            [](PlayerAllianceDigest* digest, ferrox::Ref<ClientKit::Pushes::ClientPush> push) {
                digest->HandleClientPush(ferrox::Ref<System::Object>(push.Get()));
            }));
    return self;
}

// ---- Events ----

#define VORN_PLAYERDIGEST_EVENT(Name_, Type_)                                                      \
    void PlayerAllianceDigest::add_##Name_(ferrox::Ref<Type_> handler) {                           \
        Name_ = ferrox::corlib::Combine(Name_, handler);                                           \
    }                                                                                              \
    void PlayerAllianceDigest::remove_##Name_(ferrox::Ref<Type_> handler) {                        \
        Name_ = ferrox::corlib::Remove(Name_, handler);                                            \
    }
// Each line below yields an add and a remove method for one event field. Combine and Remove return
// the resulting handler chain, so it must be stored back into the field. The type given must match
// the field's delegate type.
VORN_PLAYERDIGEST_EVENT(OnApplicationsChanged, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnInvitesChanged, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnPlayerKickedFromAlliance, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnAllianceChanged, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnPlayerRankWasChanged, AllyRankChanged)
VORN_PLAYERDIGEST_EVENT(OnPolicyChanged, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnInviteRemoved, InviteRemovedHandler)
VORN_PLAYERDIGEST_EVENT(OnWarStateSyncRequired, DigestChanged)
VORN_PLAYERDIGEST_EVENT(OnStructureUpgradeStatusChanged, StructureUpgradeStatusChanged)
VORN_PLAYERDIGEST_EVENT(OnNextWarCheckTimeChanged, NextWarCheckTimeChanged)
VORN_PLAYERDIGEST_EVENT(OnAllianceBastionDynamicsPushReceived, BastionDynamicsPushReceived)
VORN_PLAYERDIGEST_EVENT(OnSeasonChanged, SeasonChanged)
VORN_PLAYERDIGEST_EVENT(OnNotificationCreated, NotificationCreated)
#undef VORN_PLAYERDIGEST_EVENT

bool PlayerAllianceDigest::IsLocalPlayer(const ferrox::StringRef& playerId) {
    return SameText(playerId, _playerId);
}

// The HasAlliance test comes first because SameText treats null as equal to null: without it, a
// null id would match while the player has no alliance.
bool PlayerAllianceDigest::IsCurrentAlliance(const ferrox::StringRef& allianceId) {
    return HasAlliance() && SameText(allianceId, _allianceName);
}

// ---- Changes of alliance ----

void PlayerAllianceDigest::BeforeAllianceChanged(bool hadAlliance) {
    // Expects _allianceRules to be still the outgoing rules, since those are the ones
    // AfterAllianceChanged hooked up last time. Were the new rules already in place, the old ones
    // would keep calling this digest.
    if (!hadAlliance || !_allianceRules)
        return;
    using Handler = Game::Model::Alliances::Rules::AllianceRulesTypes::StructureHandler;
    // The handlers are kept as plain objects, so they are cast back to their delegate type here;
    // an empty field casts to null and the removal is skipped.
    if (auto* done = dynamic_cast<Handler*>(_upgradeDoneHandler.Get()))
        _allianceRules->remove_OnStructureUpgradeDone(ferrox::Ref<Handler>(done));
    if (auto* finished = dynamic_cast<System::Action<>*>(_durableFinishedHandler.Get()))
        _allianceRules->remove_OnDurableFinished(ferrox::Ref<System::Action<>>(finished));
}

// By now the name and rules are those of the new alliance, so closing the old connections must
// rely on what was stored when they were opened. Joining another alliance directly closes and
// opens in one call; leaving closes and asks for invites; the first join only opens.
void PlayerAllianceDigest::AfterAllianceChanged(bool hadAlliance) {
    AllianceDigest::AfterAllianceChanged(hadAlliance);
    _playRules->AssignAlliance(_allianceRules);
    // What was known about the earlier alliance's player and applications must not show for the
    // new one. Clearing _isRequestingPlayer also lets RequestSummary ask again at once, even while
    // the earlier alliance's query is still out.
    _hasValidApplications = false;
    _hasValidInvites = false;
    _player = nullptr;
    _isRequestingPlayer = false;
    if (hadAlliance) {
        // Closing must come before opening. The alliance room is found by its type alone, so with
        // the new room already joined the search could leave that one instead.
        CloseAllianceConnections();
        RemoveBroadcastsListener();
    }
    if (HasAlliance()) {
        OpenAllianceConnections();
        SetupBroadcastsListener();
    } else {
        RequestInvites();
    }
    using Handler = Game::Model::Alliances::Rules::AllianceRulesTypes::StructureHandler;
    // New handlers are hooked to the new rules whether or not there is an alliance. Both are kept
    // in fields so that BeforeAllianceChanged can hand the same objects back for removal.
    ferrox::Ref<PlayerAllianceDigest> self(this);
    auto done = Handler::Create<&PlayerAllianceDigest::HandleStructureUpgradeDone>(self);
    auto finished = System::Action<>::Create<&PlayerAllianceDigest::HandleOnDurableFinished>(self);
    _upgradeDoneHandler = ferrox::Ref<System::Object>(done.Get());
    _durableFinishedHandler = ferrox::Ref<System::Object>(finished.Get());
    _allianceRules->add_OnStructureUpgradeDone(done);
    _allianceRules->add_OnDurableFinished(finished);
    // Raised last, so a listener that asks the digest anything finds the new rules, cleared flags
    // and new connections already in place.
    RaiseEvent(OnAllianceChanged);
}

// The rooms first, then the backend's group notifications.
void PlayerAllianceDigest::OpenAllianceConnections() {
    if (auto* chat = dynamic_cast<Chat::ChatService*>(_chatService.Get())) {
        auto joined = Chat::RoomCallback::Static([](ferrox::Ref<Chat::BaseChatRoom>) {});
        chat->JoinAllianceRoom(_allianceName, joined, Nothing());
        // Only this room is remembered, because messages are read from it and the handler must
        // come off again. The alliance room joined above is looked up by type when leaving.
        _notificationsRoom = chat->JoinAllianceNotifcationsRoom(_allianceName, joined, Nothing());
        if (_notificationsRoom) {
            auto handler = Chat::RoomMessageEvent::Create<
                &PlayerAllianceDigest::HandleOnAllianceNotificationRecieved>(
                ferrox::Ref<PlayerAllianceDigest>(this));
            _roomHandler = ferrox::Ref<System::Object>(handler.Get());
            _notificationsRoom->add_OnMessageRecieved(handler);
        }
    }
    AddGroupCallbacks();
}

// The rooms it holds are left first, then the group callbacks go.
void PlayerAllianceDigest::CloseAllianceConnections() {
    LeaveAllianceRooms();
    RemoveGroupCallbacks();
}

// Without a chat service nothing was joined, so there is nothing to leave. The alliance room is
// looked up in the visible rooms, while the notifications room comes from the stored field.
void PlayerAllianceDigest::LeaveAllianceRooms() {
    auto* chat = dynamic_cast<Chat::ChatService*>(_chatService.Get());
    if (!chat)
        return;
    auto left = Chat::RoomCallback::Static([](ferrox::Ref<Chat::BaseChatRoom>) {});
    if (ferrox::Ref<Chat::RoomList> rooms = chat->GetVisibleRooms()) {
        for (std::int32_t i = 0; i < rooms->Count(); ++i) {
            ferrox::Ref<Chat::BaseChatRoom> room = rooms->get_Item(i);
            if (room && room->GetRoomType() == Game::Model::Chat::RoomType::Alliance) {
                chat->LeaveRoom(room, left, Nothing());
                // Ends after the first alliance room, so the loop does not go on walking a list
                // that leaving a room may have changed.
                break;
            }
        }
    }
    // The field is emptied as the room is taken, so a second call finds nothing and does not leave
    // it twice. The handler comes off before the leave request, which stops further messages from
    // this room while the request is under way.
    if (ferrox::Ref<Chat::BaseChatRoom> room = std::exchange(_notificationsRoom, nullptr)) {
        if (auto* handler = dynamic_cast<Chat::RoomMessageEvent*>(_roomHandler.Get()))
            room->remove_OnMessageRecieved(ferrox::Ref<Chat::RoomMessageEvent>(handler));
        chat->LeaveRoom(room, left, Nothing());
    }
    _roomHandler = nullptr;
}

namespace {

// Null when no port was given; both callers test for that and then do without group notifications.
Vornon::Vornon* FacadeOf(const ferrox::Ref<System::Object>& port) {
    return port ? ClientKit::VornOn::AsPort(port.Get()).VornOn() : nullptr;
}

template <class Handler> Handler* HandlerOf(const ferrox::Ref<System::Object>& handler) {
    return dynamic_cast<Handler*>(handler.Get());
}

} // namespace

void PlayerAllianceDigest::AddGroupCallbacks() {
    Vornon::Vornon* facade = FacadeOf(_vornOnPort);
    if (!facade)
        return;
    // Drops handlers from an earlier call first, so calling this twice does not make one
    // notification arrive twice.
    RemoveGroupCallbacks();
    using Vornon::OnMessageDelegate;
    ferrox::Ref<PlayerAllianceDigest> self(this);
    auto state =
        OnMessageDelegate::Create<&PlayerAllianceDigest::HandleGroupStateModifiedCallback>(self);
    auto attributes =
        OnMessageDelegate::Create<&PlayerAllianceDigest::HandleGroupAttributesModifiedCallback>(
            self);
    auto membership =
        OnMessageDelegate::Create<&PlayerAllianceDigest::HandleGroupMembershipModifiedCallback>(
            self);
    _groupStateHandler = ferrox::Ref<System::Object>(state.Get());
    _groupAttributesHandler = ferrox::Ref<System::Object>(attributes.Get());
    _groupMembershipHandler = ferrox::Ref<System::Object>(membership.Get());
    facade->AddGroupStateModifiedCallback(state);
    facade->AddGroupAttributesModifiedCallback(attributes);
    facade->AddGroupMembershipModifiedCallback(membership);
    // Offline nothing goes to the backend; the emulation pushes no group notifications.
    if (_useOfflineEmulation)
        return;
    // The callbacks are registered before the subscription goes out, so a notification that
    // follows at once already finds its handler. The subscription names just the current
    // alliance's group, and its reply is ignored.
    auto groups = System::Collections::Generic::List<ferrox::Ref<Vornon::GroupDescriptor>>::New();
    groups->Add(ferrox::New<Vornon::GroupDescriptor>(
        _allianceName,
        ferrox::NewString(Game::Model::Alliances::Rules::AllianceRules::ALLIANCE_GROUP_TYPE)));
    facade->SubscribeToGroupNotifications(
        groups, [](Vornon::VornonMessage&) {}, SUBSCRIBE_TIMEOUT);
}

// Can be called at any time: empty fields cast to null and are skipped. The fields are cleared
// even without a facade, so no handler is held on to.
void PlayerAllianceDigest::RemoveGroupCallbacks() {
    using Vornon::OnMessageDelegate;
    Vornon::Vornon* facade = FacadeOf(_vornOnPort);
    if (facade) {
        if (auto* state = HandlerOf<OnMessageDelegate>(_groupStateHandler))
            facade->RemoveGroupStateModifiedCallback(ferrox::Ref<OnMessageDelegate>(state));
        if (auto* attributes = HandlerOf<OnMessageDelegate>(_groupAttributesHandler))
            facade->RemoveGroupAttributesModifiedCallback(
                ferrox::Ref<OnMessageDelegate>(attributes));
        if (auto* membership = HandlerOf<OnMessageDelegate>(_groupMembershipHandler))
            facade->RemoveGroupMembershipModifiedCallback(
                ferrox::Ref<OnMessageDelegate>(membership));
    }
    _groupStateHandler = nullptr;
    _groupAttributesHandler = nullptr;
    _groupMembershipHandler = nullptr;
}

void PlayerAllianceDigest::HandleGroupStateModifiedCallback(ferrox::ObjectRef notification) {
    auto* change = dynamic_cast<Vornon::GroupStateModifiedNotification*>(notification.Get());
    if (!change || !change->group || !HasAlliance())
        return;
    // Of the group's state changes, only a changed member list affects cached data here, and it is
    // met by asking for roster page 0 again. Notifications of another type, without a group or for
    // another group are ignored.
    if (change->modificationType != Vornon::GroupStateModificationType::MEMBER_LIST_CHANGED)
        return;
    if (SameText(change->group->name, _allianceName))
        RequestRoster(0);
}

// Changed attributes and memberships change nothing here: the alliance's own pushes carry every
// change the digest applies.
void PlayerAllianceDigest::HandleGroupAttributesModifiedCallback(ferrox::ObjectRef) {}

void PlayerAllianceDigest::HandleGroupMembershipModifiedCallback(ferrox::ObjectRef) {}

// Needs an alliance, since _allianceName is used without a null test; AfterAllianceChanged calls
// it only after HasAlliance. The channel is a fixed prefix followed by the alliance id.
void PlayerAllianceDigest::SetupBroadcastsListener() {
    auto* listener =
        dynamic_cast<ClientKit::Pushes::IBroadcastsListener*>(_broadcastsListener.Get());
    if (!listener)
        return;
    std::string channel = Game::Model::Alliances::Rules::AllianceRules::ALLIANCE_NOTIFICIATIONS;
    channel += _allianceName->ToUtf8();
    // Kept because RemoveBroadcastsListener runs when _allianceName already holds the next
    // alliance, so the old channel could not be rebuilt from it.
    _broadcastChannel = ferrox::NewString(channel.c_str());
    auto nothing = ClientKit::Pushes::ChannelCallback::Static([] {});
    ferrox::Ref<System::Object> operation =
        listener->subscribeTo(_broadcastChannel, nothing, nothing);
    // The listener hands back an operation, which is passed to the queue to be run; without an
    // operation or a queue this step is skipped.
    if (operation && _dispatcher)
        ClientKit::Operations::AsQueue(_dispatcher.Get()).Enqueue(operation);
}

void PlayerAllianceDigest::RemoveBroadcastsListener() {
    auto* listener =
        dynamic_cast<ClientKit::Pushes::IBroadcastsListener*>(_broadcastsListener.Get());
    // Takes the channel and clears the field in one step, even when there is no listener, so a
    // repeated call has nothing left to unsubscribe.
    ferrox::StringRef channel = std::exchange(_broadcastChannel, nullptr);
    if (!listener || !channel)
        return;
    auto nothing = ClientKit::Pushes::ChannelCallback::Static([] {});
    ferrox::Ref<System::Object> operation = listener->unsubscribeFrom(channel, nothing, nothing);
    if (operation && _dispatcher)
        ClientKit::Operations::AsQueue(_dispatcher.Get()).Enqueue(operation);
}

// ---- Summary and the player's ally state ----

ferrox::Ref<System::Object> PlayerAllianceDigest::RequestSummary() {
    if (!HasAlliance())
        ferrox::Throw<System::Exception>("There is no alliance to request summary for");
    // Both tests are needed. The flag stays set when the player query ends without an answer, and
    // then the finished set lets a new request through. After a change of alliance the flag is
    // clear, so a set still busy with the old one does not block the new request.
    if (_summaryOperation->Status() != Ops::OperationStatus::Finalized && _isRequestingPlayer)
        return _summaryOperation;
    AllianceDigest::RequestSummary();
    // Set before the query is sent, so that an answer arriving during the call can clear it for
    // good.
    _isRequestingPlayer = true;
    // The rules object marks which cache the query belongs to. Comparing objects rather than names
    // also catches a player who left and came back to the same alliance, as that makes a fresh
    // cache. Holding the reference keeps the old object alive, so its address cannot be reused by
    // the new one.
    ferrox::Ref<AllianceRules> rules = _allianceRules;
    ferrox::Ref<System::Object> operation = Requests().RequestPlayerAllyState(
        _allianceName,
        Game::Operators::AllyStateHandler::Bind(
            Capture(ferrox::Ref<PlayerAllianceDigest>(this), rules),
            [](Closure* call, ferrox::Ref<AllyState> player) {
                auto* self = call->Get<PlayerAllianceDigest>(0);
                // An answer for the alliance the player has left.
                if (call->Get<System::Object>(1) !=
                    static_cast<System::Object*>(self->_allianceRules.Get()))
                    return;
                self->HandlePlayerAllyState(std::move(player));
            }),
        nullptr);
    // Joining the set makes the returned operation cover both the summary attributes and the
    // player's entry.
    if (operation)
        _summaryOperation->Add(operation);
    else
        _isRequestingPlayer = false; // nothing went out: the next request asks again
    return _summaryOperation;
}

// The order counts. _player comes first because RequestApplications checks that player's rights,
// and the flag must be cleared before HandleSummarySynced, which otherwise does nothing.
void PlayerAllianceDigest::HandlePlayerAllyState(ferrox::Ref<AllyState> player) {
    _player = std::move(player);
    RequestApplications();
    _isRequestingPlayer = false;
    HandleSummarySynced();
}

// Holds the base step back while the player's own entry is awaited. If the attributes arrive
// first, nothing is passed on; the player's answer then clears the flag and calls this again, so
// screens can read GetPlayer when they hear of the summary.
void PlayerAllianceDigest::HandleSummarySynced() {
    if (!_isRequestingPlayer)
        AllianceDigest::HandleSummarySynced();
}

// Null after a change of alliance until the new player entry has arrived.
ferrox::Ref<AllianceDigest::AllyState> PlayerAllianceDigest::GetPlayer() {
    return _player;
}

// ---- Applications and invites ----

ferrox::Ref<System::Object> PlayerAllianceDigest::RequestApplications() {
    // A request still running is handed back before any other test, so repeated calls share one
    // query.
    if (_applicationsOperation->Status() != Ops::OperationStatus::Finalized)
        return _applicationsOperation;
    if (!HasAlliance())
        ferrox::Throw<System::Exception>("There is no alliance to request applications for");
    // Null means nothing was sent: either the player's entry is not known yet, or the player may
    // not manage applications. Callers must allow for it. HandlePlayerAllyState calls again once
    // the entry arrives.
    if (!_player || !_allianceRules)
        return nullptr;
    if (_allianceRules->IsAllyEligibleToManageApplication(_player.Get()) !=
        Game::Model::Terms::ValidationResult::Passed)
        return nullptr;
    ferrox::Ref<System::Object> operation = Requests().RequestApplications(
        Game::Operators::ApplicationListHandler::Create<&PlayerAllianceDigest::HandleApplications>(
            ferrox::Ref<PlayerAllianceDigest>(this)),
        Nothing());
    if (operation)
        _applicationsOperation->Add(operation);
    return _applicationsOperation;
}

void PlayerAllianceDigest::HandleApplications(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<AS::ApplicationState>>>
        applications) {
    if (!_allianceRules)
        return;
    // The list is changed in place and read again by HandleApplicantAttributes, so this relies on
    // the rules returning their own list and not a copy.
    AS::ApplicationList list = _allianceRules->GetApplications();
    if (list)
        list->Clear();
    // Null entries are skipped in both the list and the ids: an answer of three with one null
    // leaves two applications and asks for two players. A null answer counts as an empty one.
    auto ids = Game::Operators::StringList::New();
    for (std::int32_t i = 0; applications && i < applications->Count(); ++i) {
        ferrox::Ref<AS::ApplicationState> application = applications->get_Item(i);
        if (!application)
            continue;
        if (list)
            list->Add(application);
        ids->Add(application->playerId);
    }
    // With no applicants there is no second query to wait for, so the piece becomes valid here.
    // Otherwise the flag and the event wait for the attributes.
    if (ids->Count() == 0) {
        _hasValidApplications = true;
        RaiseEvent(OnApplicationsChanged);
        return;
    }
    ferrox::Ref<System::Object> operation =
        Requests().GetAttributesForPlayers(ids, AS::ApplicationState::PlayerAttributes(),
                                           Game::Operators::PlayersAttributesHandler::Create<
                                               &PlayerAllianceDigest::HandleApplicantAttributes>(
                                               ferrox::Ref<PlayerAllianceDigest>(this)),
                                           Nothing());
    if (operation)
        _applicationsOperation->Add(operation);
}

void PlayerAllianceDigest::HandleApplicantAttributes(
    ferrox::Ref<Game::Operators::PlayersAttributes> attributes) {
    AS::ApplicationList list = _allianceRules ? _allianceRules->GetApplications() : nullptr;
    if (attributes && list) {
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>> keys =
            attributes->get_Keys();
        // Each named player is looked up among the applications, and the inner loop ends at the
        // first match. With 2 players and 5 applications that is at most 10 comparisons.
        for (std::int32_t k = 0; keys && k < keys->Count(); ++k) {
            ferrox::StringRef playerId = keys->get_Item(k);
            for (std::int32_t i = 0; i < list->Count(); ++i) {
                ferrox::Ref<AS::ApplicationState> application = list->get_Item(i);
                if (application && SameText(application->playerId, playerId)) {
                    application->ApplyPlayerAttributes(attributes->get_Item(playerId));
                    break;
                }
            }
            // A player the backend named without an application is skipped.
        }
    }
    // Reached even when the attributes are null: the applications themselves are already stored,
    // so they count as valid without the extra player data.
    _hasValidApplications = true;
    RaiseEvent(OnApplicationsChanged);
}

bool PlayerAllianceDigest::HasValidApplications() {
    return GetState() && _hasValidApplications;
}

ferrox::Ref<System::Object> PlayerAllianceDigest::RequestInvites() {
    if (auto* out = dynamic_cast<Ops::IOperation*>(_invitesOperation.Get());
        out && out->Status() != Ops::OperationStatus::Finalized)
        return _invitesOperation;
    // Casts the service itself instead of calling Requests, which throws when none was given. This
    // method runs from within Ctor for a player without an alliance, so a missing service must end
    // in null and not break construction.
    auto* requests = dynamic_cast<Game::Operators::IVornOnRequests*>(_vornOnRequests.Get());
    if (!requests)
        return nullptr;
    const ferrox::Ref<PlayerAllianceDigest> self(this);
    _invitesOperation = requests->RequestInvites(
        Game::Operators::InviteListHandler::Create<&PlayerAllianceDigest::HandleInvites>(self),
        System::Action<>::Create<&PlayerAllianceDigest::HandleInvitesFailed>(self));
    return _invitesOperation;
}

void PlayerAllianceDigest::HandleInvites(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<InviteState>>> invites) {
    if (!_allianceRules)
        return;
    // The answer replaces the cached invites as a whole, so a null or empty answer leaves none,
    // and that still counts as valid.
    _allianceRules->ClearInvites();
    for (std::int32_t i = 0; invites && i < invites->Count(); ++i)
        if (ferrox::Ref<InviteState> invite = invites->get_Item(i))
            _allianceRules->AddInvite(invite);
    _hasValidInvites = true;
    RaiseEvent(OnInvitesChanged);
}

void PlayerAllianceDigest::HandleInvitesFailed() {
    // The failed request is over: the next one goes out again at once.
    _invitesOperation = nullptr;
    // The validity flag keeps its value here, so the event alone does not mean that invites
    // arrived; listeners have to ask HasValidInvites.
    RaiseEvent(OnInvitesChanged);
}

bool PlayerAllianceDigest::HasValidInvites() {
    return GetState() && _hasValidInvites;
}

// ---- Durables ----

void PlayerAllianceDigest::ClientCheckDurables() {
    // Does nothing without an alliance or while the state has no bastion. A player who is not
    // among the soldiers skips just the energy step, and the alliance's durables are still
    // checked.
    ferrox::Ref<AllianceState> state = GetState();
    if (!HasAlliance() || !state || !state->bastion)
        return;
    if (ferrox::Ref<Game::Model::Warfare::SoldierState> soldier =
            _allianceRules->GetSoldier(_playerId)) {
        // The regeneration period depends on whether the player is alerted, so that is read first
        // and passed to the alliance rules, whose result then drives the player's own rules.
        const bool alerted = _playRules->GetAlerted();
        _playRules->RegenerateAWEnergy(
            _allianceRules->GetEffectiveSoldierEAWRegenPeriod(soldier.Get(), alerted));
    }
    _allianceRules->ClientCheckDurables();
}

void PlayerAllianceDigest::HandleStructureUpgradeDone(ferrox::StringRef structureId) {
    // The extra reference keeps the handler chain alive during the call, even if a handler removes
    // itself and the field changes. ThrowEvent follows whether or not anyone listens.
    if (OnStructureUpgradeStatusChanged)
        ferrox::Ref<StructureUpgradeStatusChanged>(OnStructureUpgradeStatusChanged)
            ->Invoke(structureId, false);
    _playRules->ThrowEvent();
}

// Must run for the image before the class can be found there under this namespace.
void RegisterPlayerAllianceDigestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayerAllianceDigest>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
