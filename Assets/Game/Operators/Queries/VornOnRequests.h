// Vorn.Tarnwick.Game.Operators.VornOnRequests: the game's gateway for the backend look-ups and
// room traffic that do not travel as orders (alliance search and suggestions, invites and
// applications, player look-up, rooms, the player's alliance, rosters, alliance and player
// attributes). Each query makes its backend command through the container's factory, puts it
// in the operations queue and turns the answer into the game's records for the caller. In
// offline emulation every query returns null and never calls back.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Services {
// (alliance name) → an IAllianceDigest of that alliance.
using AllianceDigestFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef>;
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Model::Chat {
// A forward declaration is enough here because the class is only named inside ferrox::Ref
// parameters. Code that creates a message has to include ChatMessages.h itself, as the tests do.
class TextMessage;
}

namespace Vorn::Tarnwick::Game::Operators {

namespace Generic = ::Vorn::Plexa::Collections::Generic;
using AllyState = Model::Alliances::State::AllyState;
using ApplicationState = Model::Alliances::State::ApplicationState;
using InviteState = Model::Alliances::State::InviteState;
using PlayerShortcut = Model::Chat::PlayerShortcut;
// Attribute name → the value the backend codec decoded.
using AttributeDictionary = Generic::LinqDictionary<ferrox::StringRef, ferrox::ObjectRef>;

using QueryFail = System::Action<>;
using QueryDone = System::Action<>;
// The IAllianceDigest objects of the alliances found.
using DigestListHandler =
    System::Action<ferrox::Ref<Generic::LinqList<ferrox::Ref<System::Object>>>>;
using InviteListHandler = System::Action<ferrox::Ref<Generic::LinqList<ferrox::Ref<InviteState>>>>;
// Application records (InviteState records, which are ApplicationState records).
using ApplicationListHandler =
    System::Action<ferrox::Ref<Generic::LinqList<ferrox::Ref<ApplicationState>>>>;
using TextHandler = System::Action<ferrox::StringRef>;
using ShortcutListHandler =
    System::Action<ferrox::Ref<Generic::LinqList<ferrox::Ref<PlayerShortcut>>>>;
using RosterHandler = System::Action<ferrox::Ref<Generic::LinqList<ferrox::Ref<AllyState>>>>;
using AttributesHandler = System::Action<ferrox::Ref<AttributeDictionary>>;
using AllyStateHandler = System::Action<ferrox::Ref<AllyState>>;
using PlayersAttributes =
    Generic::LinqDictionary<ferrox::StringRef, ferrox::Ref<AttributeDictionary>>;
using PlayersAttributesHandler = System::Action<ferrox::Ref<PlayersAttributes>>;
using StringList = Generic::LinqList<ferrox::StringRef>;

// Vorn.Tarnwick.Game.Operators.IVornOnRequests. Each operation returns the IOperation object
// that stands for the work, or null in offline emulation.
class IVornOnRequests {
    FERROX_INTERFACE(IVornOnRequests)
public:
    // Virtual because an implementation can be deleted through a pointer to this interface.
    virtual ~IVornOnRequests() = default;
    // The wildcard is a prefix, not a pattern: the tests expect "Ni" to go out as searchString
    // with searchType STARTS_WITH and groupType Alliance. Each name in the answer is passed
    // through the digest factory first, and onResponse then gets the whole list in one call, so
    // two groups found mean two factory calls followed by one list of two.
    virtual ferrox::Ref<System::Object> FindAlliances(std::int32_t pageIndex, std::int32_t pageSize,
                                                      ferrox::StringRef wildcard,
                                                      ferrox::Ref<DigestListHandler> onResponse,
                                                      ferrox::Ref<QueryFail> onFail) = 0;
    // Takes an upper limit instead of a page, so a caller has no way to ask for the following
    // batch. The handler type is the one the search uses, so one handler can serve both.
    virtual ferrox::Ref<System::Object> SuggestAlliances(std::int32_t maxGroupsReturned,
                                                         ferrox::Ref<DigestListHandler> onResponse,
                                                         ferrox::Ref<QueryFail> onFail) = 0;
    virtual ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<InviteListHandler> onResponse,
                                                       ferrox::Ref<QueryFail> onFail) = 0;
    // The list is typed by the base record, ApplicationState, so an InviteListHandler can't be
    // passed here although the elements are InviteState records. A handler that needs the invite's
    // own fields has to cast each element down.
    virtual ferrox::Ref<System::Object>
    RequestApplications(ferrox::Ref<ApplicationListHandler> onResponse,
                        ferrox::Ref<QueryFail> onFail) = 0;
    // Exactly one of the callbacks reports the outcome. One player in the answer gives that
    // player's id to onResponse; an answer with no list, or with two players of the same nickname,
    // goes to noPlayerFound, because neither names a single player. QueryFail and QueryDone are
    // both System::Action<>, so the compiler accepts onFail and noPlayerFound in the wrong order;
    // keep to the order given here.
    virtual ferrox::Ref<System::Object>
    FindPlayerByNickname(ferrox::StringRef playerNickname, ferrox::Ref<TextHandler> onResponse,
                         ferrox::Ref<QueryFail> onFail, ferrox::Ref<QueryDone> noPlayerFound) = 0;
    virtual ferrox::Ref<System::Object>
    GetPlayersInRoom(ferrox::StringRef roomName, ferrox::Ref<ShortcutListHandler> onResponse,
                     ferrox::Ref<QueryFail> onFail) = 0;
    // onFail covers only errors the caller is expected to handle, such as PLAYER_NOT_JOINED_ROOM.
    // Another error, such as CGS_ERROR, is shown as an issue and neither callback runs, so a
    // caller must not wait for one of the two to arrive. Here the success callback comes before
    // the failure one, and both have the same type.
    virtual ferrox::Ref<System::Object>
    SendRoomMessage(ferrox::StringRef roomName, ferrox::Ref<Model::Chat::TextMessage> message,
                    ferrox::Ref<QueryDone> onResponse, ferrox::Ref<QueryFail> onFail) = 0;
    virtual ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef roomName,
                                                  ferrox::Ref<QueryDone> onLeft,
                                                  ferrox::Ref<QueryFail> onFailed) = 0;
    // Joining comes before SendRoomMessage: the backend can answer a message to a room the player
    // has not joined with PLAYER_NOT_JOINED_ROOM, which ends in that call's onFail.
    virtual ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef roomName,
                                                 ferrox::Ref<QueryDone> onJoined,
                                                 ferrox::Ref<QueryFail> onFailed) = 0;
    // Having no alliance is a normal answer, not a failure: onResponse then gets a null string, so
    // the handler must test it before reading. When the backend lists several groups, the name of
    // the first one is used, for example "ally-1" out of "ally-1" and "ally-2".
    virtual ferrox::Ref<System::Object> GetPlayerAlliance(ferrox::Ref<TextHandler> onResponse,
                                                          ferrox::Ref<QueryFail> onFailed) = 0;
    // Needs two backend round trips, one for a page of members with their ranks and one for those
    // players' own attributes, and calls onResponse once when both are joined. allianceId travels
    // as the group's name. If the alliance no longer exists (GROUP_DOES_NOT_EXIST), onFail runs
    // once and no issue is shown.
    virtual ferrox::Ref<System::Object> RequestAllianceRoster(ferrox::StringRef allianceId,
                                                              std::int32_t pageNumber,
                                                              std::int32_t pageSize,
                                                              ferrox::Ref<RosterHandler> onResponse,
                                                              ferrox::Ref<QueryFail> onFail) = 0;
    // The map handed over holds more than the names in attributesList: the group's metadata is
    // joined in under isOpen, ownerPlayerId, ownerPlayerNickName and groupSize. Asking for "tag"
    // alone therefore gives five keys. The values have mixed types, so check the type before
    // unboxing.
    virtual ferrox::Ref<System::Object> RequestAllianceStateAttributes(
        ferrox::StringRef allianceId, ferrox::Ref<StringList> attributesList,
        ferrox::Ref<AttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) = 0;
    // Hands over one AllyState, not a list, and has no page arguments.
    virtual ferrox::Ref<System::Object>
    RequestPlayerAllyState(ferrox::StringRef allianceId, ferrox::Ref<AllyStateHandler> onResponse,
                           ferrox::Ref<QueryFail> onFail) = 0;
    // The answer is a map of maps: the outer look-up gives one player's attributes and the inner
    // one gives a value by attribute name. playerIds and attributesList have the same type, so
    // swapping them still compiles.
    virtual ferrox::Ref<System::Object> GetAttributesForPlayers(
        ferrox::Ref<StringList> playerIds, ferrox::Ref<StringList> attributesList,
        ferrox::Ref<PlayersAttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) = 0;
};

// The one list of the instance fields. F is applied to the type, name and access flag of each
// entry, so whoever expands the list with another macro sees the same fields in the same order.
// Add a new field here and not in the class body, and end every line but the last with a
// backslash. The services are held as plain System::Object references, which keeps their headers
// out of this one.
#define VORN_VORNONREQUESTS_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _playRules, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AllianceDigestFactory>, _digestFactory,              \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)

// Combines the script object base with the query interface, so an instance can be held as a
// System::Object and used through IVornOnRequests. The queries also return plain System::Object
// references: a caller that wants the status of the work has to cast the result to IOperation, and
// must first test for null.
class VornOnRequests : public System::Object, public IVornOnRequests {
    FERROX_CLASS(VornOnRequests, System::Object)
public:
    // Expands the list above into the member declarations.
    VORN_VORNONREQUESTS_FIELDS(FERROX_DECLARE_FIELD)
    VornOnRequests() = default;
    // dispatcher: the IOperationsQueue; commandFactory: the IFactoryFactory; playRules: held;
    // serializer: the ISerializer.
    static ferrox::Ref<VornOnRequests>
    New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> commandFactory,
        ferrox::Ref<System::Object> playRules, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<Services::AllianceDigestFactory> digestFactory, bool useOfflineEmulation);

    ferrox::Ref<System::Object> FindAlliances(std::int32_t pageIndex, std::int32_t pageSize,
                                              ferrox::StringRef wildcard,
                                              ferrox::Ref<DigestListHandler> onResponse,
                                              ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t maxGroupsReturned,
                                                 ferrox::Ref<DigestListHandler> onResponse,
                                                 ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<InviteListHandler> onResponse,
                                               ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> RequestApplications(ferrox::Ref<ApplicationListHandler> onResponse,
                                                    ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> FindPlayerByNickname(ferrox::StringRef playerNickname,
                                                     ferrox::Ref<TextHandler> onResponse,
                                                     ferrox::Ref<QueryFail> onFail,
                                                     ferrox::Ref<QueryDone> noPlayerFound) override;
    ferrox::Ref<System::Object> GetPlayersInRoom(ferrox::StringRef roomName,
                                                 ferrox::Ref<ShortcutListHandler> onResponse,
                                                 ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> SendRoomMessage(ferrox::StringRef roomName,
                                                ferrox::Ref<Model::Chat::TextMessage> message,
                                                ferrox::Ref<QueryDone> onResponse,
                                                ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef roomName, ferrox::Ref<QueryDone> onLeft,
                                          ferrox::Ref<QueryFail> onFailed) override;
    ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef roomName,
                                         ferrox::Ref<QueryDone> onJoined,
                                         ferrox::Ref<QueryFail> onFailed) override;
    ferrox::Ref<System::Object> GetPlayerAlliance(ferrox::Ref<TextHandler> onResponse,
                                                  ferrox::Ref<QueryFail> onFailed) override;
    // Only the first stage starts here. Its answer goes to OnGroupMemberAttributesResponse
    // together with the caller's two callbacks, so the caller hears nothing between the stages.
    ferrox::Ref<System::Object> RequestAllianceRoster(ferrox::StringRef allianceId,
                                                      std::int32_t pageNumber,
                                                      std::int32_t pageSize,
                                                      ferrox::Ref<RosterHandler> onResponse,
                                                      ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> RequestAllianceStateAttributes(
        ferrox::StringRef allianceId, ferrox::Ref<StringList> attributesList,
        ferrox::Ref<AttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> RequestPlayerAllyState(ferrox::StringRef allianceId,
                                                       ferrox::Ref<AllyStateHandler> onResponse,
                                                       ferrox::Ref<QueryFail> onFail) override;
    ferrox::Ref<System::Object> GetAttributesForPlayers(
        ferrox::Ref<StringList> playerIds, ferrox::Ref<StringList> attributesList,
        ferrox::Ref<PlayersAttributesHandler> onResponse, ferrox::Ref<QueryFail> onFail) override;

    // The second stage of the roster query (the first stage's answer is a
    // GetPaginatedGroupMemberAttributesResponse); null in offline emulation.
    ferrox::Ref<System::Object>
    OnGroupMemberAttributesResponse(ferrox::Ref<System::Object> response,
                                    ferrox::Ref<RosterHandler> onResponse,
                                    ferrox::Ref<QueryFail> onFail);

    // The operations queue's Enqueue; returns the operation.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> command);
};

// IVornOnRequests, VornOnRequests and the per-call records.
void RegisterVornOnRequestsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
