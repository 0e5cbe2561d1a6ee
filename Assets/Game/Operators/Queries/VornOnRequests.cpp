/*
 * Turns the game's questions about alliances, players and chat rooms into backend commands, queues
 * them and reshapes the answers into the game's own types for the caller's callbacks. A query
 * fills in a request, lets the command factory join it with handlers bound to a fresh QueryCall,
 * and passes the command to Enqueue; the caller gets back the queue's operation. The QueryCall
 * carries the callbacks and partial results from the request to the answer, so queries that
 * overlap do not mix their state. Two queries need two commands and return an OperationSet
 * instead: the roster query sends its second command from the first one's answer, while the
 * alliance state query sends both at once and answers when the later one is in. With offline
 * emulation on, each query returns null before it touches the factory or the queue, and runs no
 * callback.
 */
#include "Game/Operators/Queries/VornOnRequests.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Operators/Queries/QueueAccess.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Operators {

namespace Cmd = Play::Commands;
using Play::Commands::CommandFail;
// The short name stands for the LinqList that the callbacks receive. The request fields take
// System::Collections::Generic::List, which is a different type and is therefore spelled out in
// full below.
template <class T> using List = Generic::LinqList<T>;

namespace {
// An alliance is a backend group of the rules' type, its size bounded by the rules' limit.
using AllianceRules = Model::Alliances::Rules::AllianceRules;
// Goes out as groupType with each request about groups, so searches, invites, roster and metadata
// all speak of the same kind of group.
constexpr const char* kAllianceGroupType = AllianceRules::ALLIANCE_GROUP_TYPE;
constexpr std::int32_t kAllianceGroupSizeMax = AllianceRules::ALLIANCE_GROUP_SIZE_MAX;
} // namespace

// The state of one query: the caller's callbacks and what the answers build up.
#define VORN_QUERYCALL_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::VornOnRequests>, owner, ferrox::kFieldPublic) \
    F(ferrox::Ref<System::Object>, onResponse, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::QueryFail>, onFail, ferrox::kFieldPublic)     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::QueryDone>, noPlayerFound,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, set, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::AttributeDictionary>, attributes,             \
      ferrox::kFieldPublic)                                                                        \
    F(bool, attributesSynced, ferrox::kFieldPublic)                                                \
    F(bool, statusSynced, ferrox::kFieldPublic)                                                    \
    F(bool, failReported, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<                                   \
          ferrox::Ref<::Vorn::Tarnwick::Game::Operators::AllyState>>>,                             \
      roster, ferrox::kFieldPublic)

// A heap object, because the answer arrives after the query method has returned and its locals are
// gone. Handlers are bound to it and get it back as their first argument. One instance serves one
// query: its flags are only ever raised, not lowered, so it must not be used for a second one.
// NewCall fills in owner, onResponse and onFail; the other fields are set just by the queries that
// need them and stay unset elsewhere.
class QueryCall final : public System::Object {
    FERROX_CLASS(QueryCall, System::Object)
public:
    // The same field list is expanded again in FERROX_DESCRIBE, so a field added to the macro is
    // both declared here and recorded there. A field written by hand in the class would miss the
    // second step.
    VORN_QUERYCALL_FIELDS(FERROX_DECLARE_FIELD)
    QueryCall() = default;
    // The handler is stored as a plain Object so that one class can serve queries with different
    // callback types. The cast back is unchecked: H must be exactly the handler type the query
    // passed to NewCall, as a wrong one gives undefined behaviour and not null. A query started
    // without a handler gives null here, which is why the answers test the result before they
    // invoke it.
    template <class H> H* Response() const { return static_cast<H*>(onResponse.Get()); }
    void Fail() {
        // The local Ref holds the callback while it runs, even if the field should change
        // meanwhile. Without an onFail the failure passes silently.
        if (ferrox::Ref<QueryFail> f = onFail)
            f->Invoke();
    }
};

FERROX_DESCRIBE(QueryCall){
    VORN_QUERYCALL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IVornOnRequests) {}
FERROX_DESCRIBE(VornOnRequests) {
    builder.AddInterface(ferrox::ClassOf<IVornOnRequests>());
    VORN_VORNONREQUESTS_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// The raw owner pointer is wrapped in a Ref, so the call refers to the requests object in its own
// right and an answer can still reach the digest factory or the serializer through it.
ferrox::Ref<QueryCall> NewCall(VornOnRequests* owner, ferrox::Ref<System::Object> onResponse,
                               ferrox::Ref<QueryFail> onFail) {
    ferrox::Ref<QueryCall> call = ferrox::New<QueryCall>();
    call->owner = ferrox::Ref<VornOnRequests>(owner);
    call->onResponse = std::move(onResponse);
    call->onFail = std::move(onFail);
    return call;
}

// The command type selects the delegate type to ask for: FactoryOf<Cmd::JoinRoom> returns a
// Cmd::JoinRoom::Factory, whose Invoke then builds the command from the request and the handlers.
template <class Command>
ferrox::Ref<typename Command::Factory> FactoryOf(System::Object* factories) {
    // The factory is held as a plain Object, so its interface has to be recovered here. A null
    // pointer and an object of another type both come out of the cast as null and end in the same
    // exception, thrown to the query's caller before that command is queued.
    auto* f = dynamic_cast<ClientKit::Common::IFactoryFactory*>(factories);
    if (!f)
        ferrox::Throw<System::NullReferenceException>("The queries have no command factory");
    return f->Create<typename Command::Factory>();
}

// A list that may be absent reads as empty.
template <class L> std::int32_t CountOf(const L& list) {
    // Lets the loops below run over a list straight from an answer without a null test of their
    // own: with a count of 0 the list is not dereferenced. It covers the list only; the loops take
    // the elements in it to be present.
    return list ? list->Count() : 0;
}

// name → value of each attribute, in order; a name met again keeps its first value.
template <class AttributeList>
ferrox::Ref<AttributeDictionary> DictionaryOf(const AttributeList& attributes) {
    ferrox::Ref<AttributeDictionary> map = AttributeDictionary::New();
    for (std::int32_t i = 0; i < CountOf(attributes); ++i) {
        auto& attribute = *(*attributes)[i];
        // For the pairs (rank, 3), (no name, 5), (rank, 7) the result is the single entry rank
        // with 3: the nameless pair is passed over because it has no key, and the second rank does
        // not reach Add.
        if (attribute.name && !map->ContainsKey(attribute.name))
            map->Add(attribute.name, attribute.value);
    }
    return map;
}

ferrox::StringRef Text(const char* s) {
    return ferrox::NewString(s);
}

// Builds the name list in the type the request field takes, from literals in the code; CopyNames
// does the same for a list that comes from a caller.
ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>
Names(std::initializer_list<const char*> names) {
    auto list = System::Collections::Generic::List<ferrox::StringRef>::New();
    for (const char* n : names)
        list->Add(ferrox::NewString(n));
    return list;
}

// Converts between the two list types and at the same time gives the request a list of its own, so
// a caller who changes the source later does not alter a command that is still waiting. An absent
// source gives an empty list, not a null one.
ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>
CopyNames(const ferrox::Ref<StringList>& source) {
    auto list = System::Collections::Generic::List<ferrox::StringRef>::New();
    for (std::int32_t i = 0; i < CountOf(source); ++i)
        list->Add((*source)[i]);
    return list;
}

// Widens handlers, commands and responses to the Object reference that NewCall, Enqueue and
// OnGroupMemberAttributesResponse take. Null stays null, so a missing callback is still seen as
// missing.
ferrox::Ref<System::Object> Obj(System::Object* o) {
    return ferrox::Ref<System::Object>(o);
}

// A shared fail callback that does nothing (the room message's command).
ferrox::Ref<CommandFail> NoFail() {
    static ferrox::Ref<CommandFail> s_None = CommandFail::Static([] {});
    return s_None;
}

// The caller's onFail as the command's fail handler (called when given).
ferrox::Ref<CommandFail> FailOf(const ferrox::Ref<QueryCall>& call) {
    // Without an onFail the command gets an empty handler instead of one that would do nothing.
    // Otherwise the handler goes through QueryCall::Fail, so it needs the call and not the
    // callback itself.
    if (!call->onFail)
        return {};
    return CommandFail::Bind(call, [](QueryCall* c) { c->Fail(); });
}

// A template because the search and the random pick answer with different response types, while
// both carry groups that have a name. The name is all that is used of a group; the digest factory
// makes the rest, one digest per group in the order of the answer.
template <class Summaries> void DigestsAnswer(QueryCall* call, const Summaries& groups) {
    auto digests = List<ferrox::Ref<System::Object>>::New();
    for (std::int32_t i = 0; i < CountOf(groups); ++i)
        digests->Add(call->owner->_digestFactory->Invoke((*groups)[i]->name));
    // An answer without groups still reaches the handler, as an empty list, so the caller can tell
    // that the query has finished.
    if (auto* handler = call->Response<DigestListHandler>())
        handler->Invoke(digests);
}

} // namespace

// The dispatcher is kept as a plain Object, and EnqueueOperation finds the queue interface in it
// or throws NullReferenceException. The operation it returns is what a query hands to its caller
// or adds to its set.
ferrox::Ref<System::Object> VornOnRequests::Enqueue(ferrox::Ref<System::Object> command) {
    return EnqueueOperation(_dispatcher.Get(), std::move(command));
}

// Stores the services without testing them. A missing command factory or queue therefore shows up
// as a NullReferenceException in the first query that needs it, and not at all while offline
// emulation is on.
ferrox::Ref<VornOnRequests> VornOnRequests::New(
    ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> commandFactory,
    ferrox::Ref<System::Object> playRules, ferrox::Ref<System::Object> serializer,
    ferrox::Ref<Services::AllianceDigestFactory> digestFactory, bool useOfflineEmulation) {
    ferrox::Ref<VornOnRequests> requests = ferrox::New<VornOnRequests>();
    requests->_dispatcher = std::move(dispatcher);
    requests->_netCmdFactory = std::move(commandFactory);
    requests->_playRules = std::move(playRules);
    requests->_serializer = std::move(serializer);
    requests->_digestFactory = std::move(digestFactory);
    requests->_useOfflineEmulation = useOfflineEmulation;
    return requests;
}

// The wildcard is sent as a beginning, not as a pattern: "Wo" asks for groups that start with
// "Wo". Page index and page size go to the backend as given, with no range check here.
ferrox::Ref<System::Object> VornOnRequests::FindAlliances(std::int32_t pageIndex,
                                                          std::int32_t pageSize,
                                                          ferrox::StringRef wildcard,
                                                          ferrox::Ref<DigestListHandler> onResponse,
                                                          ferrox::Ref<QueryFail> onFail) {
    // The null operation is the only sign of emulation the caller gets, since neither callback
    // will run. Code that waits for the operation or stops it has to allow for null.
    if (_useOfflineEmulation)
        return {};
    // The call gets its own reference to onFail, and the command below gets another and reports
    // failures straight to it.
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::SearchForGroupsRequest>();
    request->searchType = Vornon::GroupSearchType::STARTS_WITH;
    request->searchString = std::move(wildcard);
    request->groupType = Text(kAllianceGroupType);
    request->pageSize = pageSize;
    request->pageIndex = pageIndex;
    auto command =
        FactoryOf<Cmd::SearchForGroups>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::SearchForGroups::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::SearchForGroupsResponse> r) {
                             // A null response is passed on as an absent list and so ends as an
                             // empty list of digests, not as a failure.
                             DigestsAnswer(c, r ? r->groups : nullptr);
                         }),
                     onFail);
    return Enqueue(Obj(command.Get()));
}

ferrox::Ref<System::Object>
VornOnRequests::SuggestAlliances(std::int32_t maxGroupsReturned,
                                 ferrox::Ref<DigestListHandler> onResponse,
                                 ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetRandomGroupsRequest>();
    request->groupType = Text(kAllianceGroupType);
    // A minimum of 1 leaves out groups without members. The upper bound is the rules' size limit,
    // so a group is not left out for being large as long as it keeps to the rules.
    request->groupSizeMin = 1;
    request->groupSizeMax = kAllianceGroupSizeMax;
    request->maxGroupsReturned = maxGroupsReturned;
    auto command =
        FactoryOf<Cmd::GetRandomGroups>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::GetRandomGroups::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetRandomGroupsResponse> r) {
                             DigestsAnswer(c, r ? r->groups : nullptr);
                         }),
                     onFail);
    return Enqueue(Obj(command.Get()));
}

// The answer is copied field by field into InviteState objects, so the caller does not depend on
// the backend's types. No invites, or a null response, gives an empty list.
ferrox::Ref<System::Object>
VornOnRequests::RequestInvites(ferrox::Ref<InviteListHandler> onResponse,
                               ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetMyReceivedGroupInvitesRequest>();
    request->groupType = Text(kAllianceGroupType);
    auto command = FactoryOf<Cmd::GetMyReceivedGroupInvites>(_netCmdFactory.Get())
                       ->Invoke(request,
                                Cmd::GetMyReceivedGroupInvites::ResponseHandler::Bind(
                                    call,
                                    [](QueryCall* c,
                                       ferrox::Ref<Vornon::GetMyReceivedGroupInvitesResponse> r) {
                                        auto invites = List<ferrox::Ref<InviteState>>::New();
                                        auto source = r ? r->receivedGroupInvites : nullptr;
                                        for (std::int32_t i = 0; i < CountOf(source); ++i) {
                                            auto& invite = *(*source)[i];
                                            auto state = ferrox::New<InviteState>();
                                            state->id = invite.invitationId;
                                            state->groupName = invite.groupName;
                                            state->createDate = invite.createDate;
                                            // The sender may be absent. The invite is listed all
                                            // the same, with id, group name and date, and its
                                            // nickname and playerId stay as InviteState creates
                                            // them, so a user of the list must allow for that.
                                            if (invite.senderPlayerInfo) {
                                                state->nickname = invite.senderPlayerInfo->nickName;
                                                state->playerId = invite.senderPlayerInfo->playerId;
                                            }
                                            invites->Add(state);
                                        }
                                        if (auto* handler = c->Response<InviteListHandler>())
                                            handler->Invoke(invites);
                                    }),
                                onFail);
    return Enqueue(Obj(command.Get()));
}

// The counterpart of RequestInvites for players who ask to join: the same fields are filled in,
// but from join requests and with the asking player as the person named.
ferrox::Ref<System::Object>
VornOnRequests::RequestApplications(ferrox::Ref<ApplicationListHandler> onResponse,
                                    ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetReceivedJoinGroupRequestsRequest>();
    request->groupType = Text(kAllianceGroupType);
    auto command =
        FactoryOf<Cmd::GetReceivedJoinGroupRequests>(_netCmdFactory.Get())
            ->Invoke(
                request,
                Cmd::GetReceivedJoinGroupRequests::ResponseHandler::Bind(
                    call,
                    [](QueryCall* c, ferrox::Ref<Vornon::GetReceivedJoinGroupRequestsResponse> r) {
                        auto applications = List<ferrox::Ref<ApplicationState>>::New();
                        auto source = r ? r->requests : nullptr;
                        for (std::int32_t i = 0; i < CountOf(source); ++i) {
                            auto& asked = *(*source)[i];
                            // An application is filled in as an InviteState and listed through
                            // ApplicationState, the type the handler takes.
                            auto state = ferrox::New<InviteState>();
                            // The id is that of the join request, where RequestInvites stores an
                            // invitation's id. The two must not be exchanged when the player's
                            // decision is sent back.
                            state->id = asked.requestId;
                            state->groupName = asked.groupName;
                            state->createDate = asked.createDate;
                            if (asked.playerInfo) {
                                state->nickname = asked.playerInfo->nickName;
                                state->playerId = asked.playerInfo->playerId;
                            }
                            applications->Add(ferrox::Ref<ApplicationState>(state.Get()));
                        }
                        if (auto* handler = c->Response<ApplicationListHandler>())
                            handler->Invoke(applications);
                    }),
                onFail);
    return Enqueue(Obj(command.Get()));
}

// An answer leads to exactly one of two callbacks: onResponse with the player's id, or
// noPlayerFound. A failed command goes to onFail instead, so "no such player" and "could not ask"
// stay apart.
ferrox::Ref<System::Object> VornOnRequests::FindPlayerByNickname(
    ferrox::StringRef playerNickname, ferrox::Ref<TextHandler> onResponse,
    ferrox::Ref<QueryFail> onFail, ferrox::Ref<QueryDone> noPlayerFound) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    // Set separately because NewCall takes only the callbacks that the queries have in common. It
    // has to be in place before the command is queued, as the answer reads it from the call.
    call->noPlayerFound = std::move(noPlayerFound);
    auto request = ferrox::New<Vornon::SearchForPlayersRequest>();
    request->playerCredentialType = Vornon::PlayerCredentialType::NICKNAME;
    request->identifiers = System::Collections::Generic::List<ferrox::StringRef>::New();
    request->identifiers->Add(std::move(playerNickname));
    // One nickname is asked for and at most one player wanted, so a proper answer holds either 0
    // or 1 players.
    request->maxPlayersToReturn = 1;
    auto command =
        FactoryOf<Cmd::SearchForPlayers>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::SearchForPlayers::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::SearchForPlayersResponse> r) {
                             auto players = r ? r->players : nullptr;
                             // Testing for exactly 1 puts a null response, an absent list, an
                             // empty list and an unexpected longer one in the same branch. After
                             // it, index 0 is sure to exist.
                             if (CountOf(players) != 1) {
                                 if (ferrox::Ref<QueryDone> none = c->noPlayerFound)
                                     none->Invoke();
                                 // Leaves before onResponse, also when no noPlayerFound was given;
                                 // in that case the caller hears nothing.
                                 return;
                             }
                             if (auto* handler = c->Response<TextHandler>())
                                 handler->Invoke((*players)[0]->playerId);
                         }),
                     FailOf(call));
    return Enqueue(Obj(command.Get()));
}

ferrox::Ref<System::Object>
VornOnRequests::GetPlayersInRoom(ferrox::StringRef roomName,
                                 ferrox::Ref<ShortcutListHandler> onResponse,
                                 ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetPlayersInRoomRequest>();
    request->roomName = std::move(roomName);
    auto command =
        FactoryOf<Cmd::GetPlayersInRoom>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::GetPlayersInRoom::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetPlayersInRoomResponse> r) {
                             // Built before the handler is looked up and passed on even when
                             // empty, so a room without players answers with an empty list. The
                             // shortcuts keep the order of the answer.
                             auto shortcuts = List<ferrox::Ref<PlayerShortcut>>::New();
                             auto players = r ? r->players : nullptr;
                             for (std::int32_t i = 0; i < CountOf(players); ++i) {
                                 auto shortcut = ferrox::New<PlayerShortcut>();
                                 shortcut->playerId = (*players)[i]->playerId;
                                 shortcut->nickname = (*players)[i]->nickName;
                                 shortcuts->Add(shortcut);
                             }
                             if (auto* handler = c->Response<ShortcutListHandler>())
                                 handler->Invoke(shortcuts);
                         }),
                     onFail);
    return Enqueue(Obj(command.Get()));
}

// The caller's onFail has a narrow meaning here: it runs when the backend says that the player has
// not joined the room. The command's general fail handler is NoFail, so other failures do not
// reach the caller.
ferrox::Ref<System::Object>
VornOnRequests::SendRoomMessage(ferrox::StringRef roomName,
                                ferrox::Ref<Model::Chat::TextMessage> message,
                                ferrox::Ref<QueryDone> onResponse, ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    // Checked before the request is built, since the message cannot be sent without its serialized
    // form. Here a missing serializer throws, whereas the roster and ally queries pass a null one
    // on to ApplyAttributes.
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!codec)
        ferrox::Throw<System::NullReferenceException>("The queries have no serializer");
    auto request = ferrox::New<Vornon::SendRoomMessageRequest>();
    request->room = std::move(roomName);
    request->message = codec->Serialize(message);
    auto command =
        FactoryOf<Cmd::SendRoomMessage>(_netCmdFactory.Get())
            ->Invoke(
                request,
                Cmd::SendRoomMessage::ResponseHandler::Bind(
                    call,
                    [](QueryCall* c, ferrox::Ref<Vornon::SendRoomMessageResponse>) {
                        if (auto* handler = c->Response<QueryDone>())
                            handler->Invoke();
                    }),
                NoFail(),
                Cmd::SendRoomMessage::ErrorHandler::Bind(
                    call, [](QueryCall* c, ferrox::Ref<Vornon::SendRoomMessageResponse> r) -> bool {
                        // The result tells the command whether this handler has dealt with the
                        // error. A null response or another error type gives false and leaves
                        // onFail alone; only PLAYER_NOT_JOINED_ROOM runs it and gives true.
                        if (!r || r->errorType != Vornon::ErrorType::PLAYER_NOT_JOINED_ROOM)
                            return false;
                        c->Fail();
                        return true;
                    }));
    return Enqueue(Obj(command.Get()));
}

// The answer carries nothing the caller needs, so its arrival alone counts as success and onLeft
// runs without arguments. FailOf makes onFailed optional.
ferrox::Ref<System::Object> VornOnRequests::LeaveRoom(ferrox::StringRef roomName,
                                                      ferrox::Ref<QueryDone> onLeft,
                                                      ferrox::Ref<QueryFail> onFailed) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onLeft.Get()), onFailed);
    auto request = ferrox::New<Vornon::LeaveRoomRequest>();
    request->roomName = std::move(roomName);
    auto command = FactoryOf<Cmd::LeaveRoom>(_netCmdFactory.Get())
                       ->Invoke(request,
                                Cmd::LeaveRoom::ResponseHandler::Bind(
                                    call,
                                    [](QueryCall* c, ferrox::Ref<Vornon::LeaveRoomResponse>) {
                                        if (auto* handler = c->Response<QueryDone>())
                                            handler->Invoke();
                                    }),
                                FailOf(call));
    return Enqueue(Obj(command.Get()));
}

// Works like LeaveRoom with the opposite command. A caller should wait for onJoined before it uses
// SendRoomMessage, because a message to a room that is not joined ends in that query's onFail.
ferrox::Ref<System::Object> VornOnRequests::JoinRoom(ferrox::StringRef roomName,
                                                     ferrox::Ref<QueryDone> onJoined,
                                                     ferrox::Ref<QueryFail> onFailed) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onJoined.Get()), onFailed);
    auto request = ferrox::New<Vornon::JoinRoomRequest>();
    request->roomName = std::move(roomName);
    auto command = FactoryOf<Cmd::JoinRoom>(_netCmdFactory.Get())
                       ->Invoke(request,
                                Cmd::JoinRoom::ResponseHandler::Bind(
                                    call,
                                    [](QueryCall* c, ferrox::Ref<Vornon::JoinRoomResponse>) {
                                        if (auto* handler = c->Response<QueryDone>())
                                            handler->Invoke();
                                    }),
                                FailOf(call));
    return Enqueue(Obj(command.Get()));
}

// Asks for the player's groups of the alliance type and reports the name of one. That name is what
// the other queries take as allianceId.
ferrox::Ref<System::Object> VornOnRequests::GetPlayerAlliance(ferrox::Ref<TextHandler> onResponse,
                                                              ferrox::Ref<QueryFail> onFailed) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFailed);
    auto request = ferrox::New<Vornon::GetMyGroupsRequest>();
    request->groupType = Text(kAllianceGroupType);
    auto command =
        FactoryOf<Cmd::GetMyGroups>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::GetMyGroups::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetMyGroupsResponse> r) {
                             auto* handler = c->Response<TextHandler>();
                             if (!handler)
                                 return;
                             auto groups = r ? r->groups : nullptr;
                             // Only the first group counts; further ones are ignored. With none
                             // the handler is still called, with null, so null means "in no
                             // alliance" while a failed command goes to onFailed.
                             handler->Invoke(CountOf(groups) > 0 ? (*groups)[0]->name : nullptr);
                         }),
                     FailOf(call));
    return Enqueue(Obj(command.Get()));
}

// Works in two steps under one set: the first command fetches a page of members with their rank,
// and its answer starts a second command for the attributes that belong to the players themselves.
// The handler runs once the second answer has been merged in, so the caller does not see a
// half-filled roster.
ferrox::Ref<System::Object>
VornOnRequests::RequestAllianceRoster(ferrox::StringRef allianceId, std::int32_t pageNumber,
                                      std::int32_t pageSize, ferrox::Ref<RosterHandler> onResponse,
                                      ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    // Must exist before the command is queued, because the answer's handler adds the second
    // operation to it.
    call->set = ClientKit::Operations::OperationSet::New();
    auto request = ferrox::New<Vornon::GetPaginatedGroupMemberAttributesRequest>();
    request->groupName = std::move(allianceId);
    request->groupType = Text(kAllianceGroupType);
    // Rank is asked for here because it belongs to the membership in the group. The names in
    // AllyState::PlayerAttributes belong to the player and are fetched by the second command.
    request->attributeNames = Names({"rank"});
    request->pageNumber = pageNumber;
    request->pageSize = pageSize;
    using First = Cmd::GetPaginatedGroupMemberAttributes;
    auto command =
        FactoryOf<First>(_netCmdFactory.Get())
            ->Invoke(request,
                     First::ResponseHandler::Bind(call,
                                                  [](QueryCall* c, ferrox::Ref<First::Response> r) {
                                                      // The second step runs on the owner, and gets the
                                                      // original callbacks from the call so that its
                                                      // result goes directly to the roster's caller.
                                                      ferrox::Ref<System::Object> second =
                                                          c->owner->OnGroupMemberAttributesResponse(
                                                              Obj(r.Get()),
                                                              ferrox::Ref<RosterHandler>(
                                                                  c->Response<RosterHandler>()),
                                                              c->onFail);
                                                      // The second step returns null when offline
                                                      // emulation is on, and there is then nothing to add.
                                                      // Otherwise the operation joins the set the caller
                                                      // already holds, so that set covers both commands.
                                                      if (second)
                                                          c->set->Add(second);
                                                  }),
                     onFail,
                     First::ErrorHandler::Bind(
                         call, [](QueryCall* c, ferrox::Ref<First::Response> r) -> bool {
                             // A group that does not exist is claimed here and reported through
                             // onFail. For a null response or another error type the handler
                             // returns false and does not call onFail itself.
                             if (!r || r->errorType != Vornon::ErrorType::GROUP_DOES_NOT_EXIST)
                                 return false;
                             c->Fail();
                             return true;
                         }));
    // The set, not the single operation, goes back to the caller, as the second operation does not
    // exist yet at this point.
    call->set->Add(Enqueue(Obj(command.Get())));
    return Obj(call->set.Get());
}

// Turns the first answer into AllyState objects, then asks for the player attributes of just those
// members and merges them in by player id. It returns the second operation, which
// RequestAllianceRoster's handler puts into its set.
ferrox::Ref<System::Object>
VornOnRequests::OnGroupMemberAttributesResponse(ferrox::Ref<System::Object> response,
                                                ferrox::Ref<RosterHandler> onResponse,
                                                ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    // Null or a response of another type reads as a page without members. The second command is
    // then still sent, with no ids, and its answer delivers an empty roster by the usual path.
    auto* first = dynamic_cast<Vornon::GetPaginatedGroupMemberAttributesResponse*>(response.Get());
    auto roster = List<ferrox::Ref<AllyState>>::New();
    auto ids = StringList::New();
    auto members = first ? first->playersAndAttributes : nullptr;
    for (std::int32_t i = 0; i < CountOf(members); ++i) {
        auto& member = *(*members)[i];
        auto ally = ferrox::New<AllyState>();
        if (member.playerInfo) {
            ally->playerId = member.playerInfo->playerId;
            ally->nickname = member.playerInfo->nickName;
        }
        // Ids and allies are added in the same pass, so both lists describe the same members in
        // the same order.
        ids->Add(ally->playerId);
        // The membership attributes go in first; the player attributes follow through
        // ApplyPlayerAttributes when the second answer arrives.
        ally->ApplyAttributes(DictionaryOf(member.attributes),
                              dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get()));
        roster->Add(ally);
    }
    auto attributeNames = StringList::New();
    auto names = AllyState::PlayerAttributes();
    for (std::int32_t i = 0; i < CountOf(names); ++i)
        attributeNames->Add((*names)[i]);
    // A second QueryCall, separate from the one in RequestAllianceRoster: it holds the
    // RosterHandler and the roster under construction. GetAttributesForPlayers makes a further one
    // of its own, whose response handler is the lambda bound below.
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    call->roster = roster;
    return GetAttributesForPlayers(
        ids, attributeNames,
        PlayersAttributesHandler::Bind(
            call,
            [](QueryCall* c, ferrox::Ref<PlayersAttributes> perPlayer) {
                // No null test is needed, because GetAttributesForPlayers creates the dictionary
                // itself and passes it on even when the answer is empty.
                auto keys = perPlayer->get_Keys();
                for (std::int32_t k = 0; k < CountOf(keys); ++k) {
                    ferrox::StringRef id = (*keys)[k];
                    // The search goes through the roster for each key, so the roster keeps its
                    // order and its length. With members A, B, C and answers for C and X, C is
                    // found at index 2, X matches nobody and is dropped, and A and B stay as the
                    // first answer left them; the handler gets three allies.
                    for (std::int32_t i = 0; i < c->roster->Count(); ++i) {
                        AllyState& ally = *(*c->roster)[i];
                        // A member without player info may have no id, so the id is tested before
                        // Equals is called on it.
                        if (ally.playerId && ally.playerId->Equals(id.Get())) {
                            ally.ApplyPlayerAttributes(perPlayer->get_Item(id));
                            break;
                        }
                    }
                }
                if (auto* handler = c->Response<RosterHandler>())
                    handler->Invoke(c->roster);
            }),
        std::move(onFail));
}

// Combines two sources in one dictionary: the attributes named by the caller and the group's
// metadata. The two answers may come in either order and the result is the same.
ferrox::Ref<System::Object> VornOnRequests::RequestAllianceStateAttributes(
    ferrox::StringRef allianceId, ferrox::Ref<StringList> attributesList,
    ferrox::Ref<AttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    // Both answers write into this one dictionary, so it must be there before either command is
    // queued.
    call->attributes = AttributeDictionary::New();
    call->set = ClientKit::Operations::OperationSet::New();
    // Either command's failure terminates the set; onFail follows once the set has stopped.
    auto terminate = CommandFail::Bind(call, [](QueryCall* c) {
        // Both commands share this handler, so it can be called twice. The flag is raised before
        // Terminate, which means that a failure arriving while the set stops turns back here and
        // onFail runs once at most.
        if (c->failReported)
            return;
        c->failReported = true;
        c->set->Terminate(ClientKit::Operations::TerminatedHandler::Bind(
            ferrox::Ref<QueryCall>(c),
            [](QueryCall* at, ferrox::Ref<System::Object>) { at->Fail(); }));
    });

    auto attributesRequest = ferrox::New<Vornon::GetGroupAttributesRequest>();
    attributesRequest->groupName = allianceId;
    attributesRequest->groupType = Text(kAllianceGroupType);
    attributesRequest->attributeNames = CopyNames(attributesList);
    auto first =
        FactoryOf<Cmd::GetGroupAttributes>(_netCmdFactory.Get())
            ->Invoke(attributesRequest,
                     Cmd::GetGroupAttributes::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetGroupAttributesResponse> r) {
                             auto list = r ? r->attributes : nullptr;
                             for (std::int32_t i = 0; i < CountOf(list); ++i) {
                                 auto& attribute = *(*list)[i];
                                 // Besides dropping repeated names, this keeps metadata that came
                                 // first. If isOpen has already been set from the metadata, a
                                 // group attribute isOpen is skipped here; if the attribute came
                                 // first, set_Item overwrites it later. Either way the metadata's
                                 // value stands.
                                 if (attribute.name && !c->attributes->ContainsKey(attribute.name))
                                     c->attributes->Add(attribute.name, attribute.value);
                             }
                             // Each answer raises its own flag and then looks at the other's, so
                             // the later one calls the handler and the earlier one only leaves its
                             // entries. An empty answer raises the flag too, or the query would
                             // never finish.
                             c->attributesSynced = true;
                             if (c->statusSynced)
                                 if (auto* handler = c->Response<AttributesHandler>())
                                     handler->Invoke(c->attributes);
                         }),
                     terminate);
    call->set->Add(Enqueue(Obj(first.Get())));

    auto metaRequest = ferrox::New<Vornon::GetGroupsMetaDataRequest>();
    metaRequest->groups =
        System::Collections::Generic::List<ferrox::Ref<Vornon::GroupDescriptor>>::New();
    auto descriptor = ferrox::New<Vornon::GroupDescriptor>();
    descriptor->groupName = allianceId;
    descriptor->groupType = Text(kAllianceGroupType);
    // A single group is asked for, which is why the answer reads only index 0.
    metaRequest->groups->Add(descriptor);
    auto second =
        FactoryOf<Cmd::GetGroupsMetaData>(_netCmdFactory.Get())
            ->Invoke(metaRequest,
                     Cmd::GetGroupsMetaData::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetGroupsMetaDataResponse> r) {
                             auto groups = r ? r->groups : nullptr;
                             if (CountOf(groups) > 0) {
                                 auto& meta = *(*groups)[0];
                                 // The backend's metadata is the truth: it replaces a group
                                 // attribute of the same name.
                                 c->attributes->set_Item(Text("isOpen"),
                                                         ferrox::corlib::ToObject(meta.isOpen));
                                 // Written even if the owner's id is null, so when the metadata is
                                 // there the key exists and the value has to be tested. The same
                                 // holds for the nickname below.
                                 c->attributes->set_Item(
                                     Text("ownerPlayerId"),
                                     ferrox::ObjectRef(meta.ownerPlayerId.Get()));
                                 c->attributes->set_Item(
                                     Text("ownerPlayerNickName"),
                                     ferrox::ObjectRef(meta.ownerPlayerNickName.Get()));
                                 c->attributes->set_Item(Text("groupSize"),
                                                         ferrox::corlib::ToObject(meta.groupSize));
                             }
                             // Raised also when no metadata came back. The dictionary then lacks
                             // these four keys, unless the group attributes contain some of them,
                             // and the caller still gets an answer.
                             c->statusSynced = true;
                             if (c->attributesSynced)
                                 if (auto* handler = c->Response<AttributesHandler>())
                                     handler->Invoke(c->attributes);
                         }),
                     terminate);
    call->set->Add(Enqueue(Obj(second.Get())));
    return Obj(call->set.Get());
}

// The player's own entry in the alliance, from one command. Only rank is requested, so the player
// attributes that a roster merges in are not applied here.
ferrox::Ref<System::Object>
VornOnRequests::RequestPlayerAllyState(ferrox::StringRef allianceId,
                                       ferrox::Ref<AllyStateHandler> onResponse,
                                       ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetMyGroupMemberAttributesRequest>();
    request->groupName = std::move(allianceId);
    request->groupType = Text(kAllianceGroupType);
    request->attributeNames = Names({"rank"});
    auto command =
        FactoryOf<Cmd::GetMyGroupMemberAttributes>(_netCmdFactory.Get())
            ->Invoke(
                request,
                Cmd::GetMyGroupMemberAttributes::ResponseHandler::Bind(
                    call,
                    [](QueryCall* c, ferrox::Ref<Vornon::GetMyGroupMemberAttributesResponse> r) {
                        auto ally = ferrox::New<AllyState>();
                        // A plain pointer into the response, good only as long as r is held, which
                        // is to the end of this handler. Null means that the answer has no entry
                        // for the player.
                        auto* own = r ? r->attributes.Get() : nullptr;
                        if (own && own->playerInfo) {
                            ally->playerId = own->playerInfo->playerId;
                            ally->nickname = own->playerInfo->nickName;
                        }
                        // Without an entry an empty dictionary is applied, so AllyState goes
                        // through the same step in both cases and the handler gets an object, not
                        // null.
                        ally->ApplyAttributes(own ? DictionaryOf(own->attributes)
                                                  : AttributeDictionary::New(),
                                              dynamic_cast<ClientKit::Common::ISerializer*>(
                                                  c->owner->_serializer.Get()));
                        if (auto* handler = c->Response<AllyStateHandler>())
                            handler->Invoke(ally);
                    }),
                onFail);
    return Enqueue(Obj(command.Get()));
}

// Returns one attribute dictionary per player, keyed by player id. It serves callers directly and
// is also the second step of the roster query.
ferrox::Ref<System::Object> VornOnRequests::GetAttributesForPlayers(
    ferrox::Ref<StringList> playerIds, ferrox::Ref<StringList> attributesList,
    ferrox::Ref<PlayersAttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) {
    if (_useOfflineEmulation)
        return {};
    auto call = NewCall(this, Obj(onResponse.Get()), onFail);
    auto request = ferrox::New<Vornon::GetAttributesForPlayersRequest>();
    request->playerIds = CopyNames(playerIds);
    request->attributeNames = CopyNames(attributesList);
    auto command =
        FactoryOf<Cmd::GetAttributesForPlayers>(_netCmdFactory.Get())
            ->Invoke(request,
                     Cmd::GetAttributesForPlayers::ResponseHandler::Bind(
                         call,
                         [](QueryCall* c, ferrox::Ref<Vornon::GetAttributesForPlayersResponse> r) {
                             // Looked up first, unlike in most of the queries, so no dictionaries
                             // are built when nobody is there to take them.
                             auto* handler = c->Response<PlayersAttributesHandler>();
                             if (!handler)
                                 return;
                             auto result = PlayersAttributes::New();
                             auto list = r ? r->playerAndAttributesList : nullptr;
                             for (std::int32_t i = 0; i < CountOf(list); ++i) {
                                 auto& player = *(*list)[i];
                                 // An entry without an id cannot be keyed, and a second entry for
                                 // the same player is dropped: for players 7, 7 and 9 the result
                                 // has two keys, and 7 keeps its first attributes. A player the
                                 // backend leaves out has no key at all, so readers should go by
                                 // the keys or test for one.
                                 if (!player.playerInfo || !player.playerInfo->playerId ||
                                     result->ContainsKey(player.playerInfo->playerId))
                                     continue;
                                 result->Add(player.playerInfo->playerId,
                                             DictionaryOf(player.attributes));
                             }
                             handler->Invoke(result);
                         }),
                     onFail);
    return Enqueue(Obj(command.Get()));
}

// QueryCall is registered along with the public types, although it is used only inside the
// queries, because it too is a ferrox class created with ferrox::New. A further class of this kind
// needs its line here as well.
void RegisterVornOnRequestsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Operators";
    ferrox::RegisterInterface<IVornOnRequests>(image, ns);
    ferrox::RegisterClass<VornOnRequests>(image, ns);
    ferrox::RegisterClass<QueryCall>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Operators
