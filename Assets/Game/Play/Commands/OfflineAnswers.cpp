// The offline answers of the backend commands: what each command answers in offline emulation,
// whatever its request holds. A default answer is a new response (texts and lists absent,
// numbers 0, status SUCCESS); the lists the callers walk are present and empty.
#include "Game/Play/Commands/BackendCommands.h"

#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "ferrox/corlib/System/EnumInfo.h"

namespace Vorn::Tarnwick::Game::Play::Commands {

using ClientKit::VornOn::VornonResponse;
using System::Collections::Generic::List;

namespace {

// Turns the handle on a concrete response into the VornonResponse handle that every
// EmulateMessageResponse returns. The object stays the same one, so a caller can cast back down to
// the concrete class and read its members. Response has to derive from VornonResponse, or the
// instantiation does not compile.
template <class Response> ferrox::Ref<VornonResponse> Answer(ferrox::Ref<Response> response) {
    return ferrox::Ref<VornonResponse>(response.Get());
}

template <class Item> ferrox::Ref<List<ferrox::Ref<Item>>> EmptyList() {
    return List<ferrox::Ref<Item>>::New();
}

// Builds one member record: the player info from id and nick, and an attribute list with the
// single entry "rank". The rank travels as a text object behind a general object reference, so a
// reader has to cast the value back to a string.
ferrox::Ref<Vornon::PlayerAndAttributes> SampleMember(const char* id, const char* nick,
                                                      const char* rank) {
    auto member = ferrox::New<Vornon::PlayerAndAttributes>();
    member->playerInfo =
        ferrox::New<Vornon::PlayerInfo>(ferrox::NewString(id), ferrox::NewString(nick));
    // The list has to be assigned before the Add below, which goes through this member.
    member->attributes = EmptyList<Vornon::PlayerAttribute>();
    member->attributes->Add(ferrox::New<Vornon::PlayerAttribute>(
        ferrox::NewString("rank"), ferrox::ObjectRef(ferrox::NewString(rank).Get())));
    return member;
}

// The leader "000001" and the officer "000002", in this order.
ferrox::Ref<List<ferrox::Ref<Vornon::PlayerAndAttributes>>> SampleMembers() {
    // Builds new records on each call, so an answer that a caller changes does not affect the next
    // one.
    auto members = EmptyList<Vornon::PlayerAndAttributes>();
    members->Add(SampleMember(OfflineSamples::kLeaderId, OfflineSamples::kLeaderNick, "Leader"));
    members->Add(SampleMember(OfflineSamples::kOfficerId, OfflineSamples::kOfficerNick, "Officer"));
    return members;
}

} // namespace

// Defines the whole method for one command. The unqualified Response in the body is looked up in
// the class Name_, so the same text creates a different response class for each command. The
// request parameter has no name because the answer does not depend on it.
#define VORN_DEFAULT_ANSWER(Name_)                                                                 \
    ferrox::Ref<VornonResponse> Name_::EmulateMessageResponse(                                     \
        ferrox::Ref<Vornon::AbstractVornonMessage>) {                                              \
        return Answer(ferrox::New<Response>());                                                    \
    }
// A new response whose list member Member_ of Item_ records is present and empty.
#define VORN_EMPTY_LIST_ANSWER(Name_, Member_, Item_)                                              \
    ferrox::Ref<VornonResponse> Name_::EmulateMessageResponse(                                     \
        ferrox::Ref<Vornon::AbstractVornonMessage>) {                                              \
        ferrox::Ref<Response> response = ferrox::New<Response>();                                  \
        response->Member_ = EmptyList<Vornon::Item_>();                                            \
        return Answer(response);                                                                   \
    }

// The table of commands with a uniform answer. This row, for example, sets response->players to an
// empty list of Vornon::PlayerInfo. The macro adds the Vornon:: prefix itself, so the item is
// given by its bare name and must match the element type of the member.
VORN_EMPTY_LIST_ANSWER(GetPlayersInRoom, players, PlayerInfo)
VORN_DEFAULT_ANSWER(JoinRoom)
VORN_DEFAULT_ANSWER(LeaveRoom)
VORN_DEFAULT_ANSWER(SendRoomMessage)
VORN_EMPTY_LIST_ANSWER(GetAttributesForPlayers, playerAndAttributesList, PlayerAndAttributes)
VORN_EMPTY_LIST_ANSWER(GetGroupsMetaData, groups, GroupMetaData)
VORN_DEFAULT_ANSWER(GetMyGroupMemberAttributes)
VORN_EMPTY_LIST_ANSWER(GetMyGroups, groups, GroupSummary)
VORN_EMPTY_LIST_ANSWER(GetMyReceivedGroupInvites, receivedGroupInvites, ReceivedGroupInvite)
VORN_EMPTY_LIST_ANSWER(GetRandomGroups, groups, GroupSummary)
VORN_EMPTY_LIST_ANSWER(GetReceivedJoinGroupRequests, requests, ReceivedJoinGroupRequest)
VORN_EMPTY_LIST_ANSWER(SearchForGroups, groups, GroupSummary)
VORN_EMPTY_LIST_ANSWER(SearchForPlayers, players, DetailedPlayerInfo)
VORN_DEFAULT_ANSWER(DeleteMail)
VORN_DEFAULT_ANSWER(DeleteReadMailMessages)
VORN_DEFAULT_ANSWER(GetInboxStatus)
// No messages list at all (not an empty one).
VORN_DEFAULT_ANSWER(GetMail)
VORN_DEFAULT_ANSWER(MarkMailAsRead)
VORN_DEFAULT_ANSWER(MarkMailMessagesAsRead)
VORN_DEFAULT_ANSWER(SendMail)

ferrox::Ref<VornonResponse>
GetGroupAttributes::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) {
    using Model::Alliances::State::AllianceOperationEntry;
    using Model::Alliances::State::KickOp;
    ferrox::Ref<Response> response = ferrox::New<Response>();
    response->groupName = ferrox::NewString(OfflineSamples::kAllianceName);
    response->attributes = EmptyList<Vornon::GroupAttribute>();
    // Appends one name and value pair to the response. The calls below fix the order of the
    // attributes as name, tag, description, recruitmentPolicy, history, and the tests read them by
    // that position.
    auto add = [&](const char* name, ferrox::ObjectRef value) {
        response->attributes->Add(
            ferrox::New<Vornon::GroupAttribute>(ferrox::NewString(name), std::move(value)));
    };
    auto text = [](const std::string& s) { return ferrox::ObjectRef(ferrox::NewString(s).Get()); };
    add("name", text(OfflineSamples::kAllianceName));
    add("tag", text(OfflineSamples::kAllianceTag));
    add("description", text(OfflineSamples::kAllianceMotto));
    // The policy is sent as the name of the enum value, here the text "Applications", not as its
    // number.
    add("recruitmentPolicy",
        text(ferrox::corlib::EnumName(Model::Alliances::Terms::RecruitmentPolicy::Applications)));
    // The only attribute here whose value is not a text. The list is typed on the base class
    // AllianceOperationEntry, because a list of KickOp would be an unrelated type and a reader's
    // cast to the list of entries would give null.
    auto history = List<ferrox::Ref<AllianceOperationEntry>>::New();
    // The first argument comes back as the entry's instigatorName, here "none". The KickOp handle
    // is converted to one of the base class to fit the list.
    history->Add(ferrox::Ref<AllianceOperationEntry>(
        KickOp::New(ferrox::NewString("none"), ferrox::NewString(OfflineSamples::kOfficerNick))
            .Get()));
    add("history", ferrox::ObjectRef(history.Get()));
    return Answer(response);
}

ferrox::Ref<VornonResponse>
GetGroupMemberAttributes::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) {
    ferrox::Ref<Response> response = ferrox::New<Response>();
    response->attributes = SampleMembers();
    return Answer(response);
}

ferrox::Ref<VornonResponse> GetPaginatedGroupMemberAttributes::EmulateMessageResponse(
    ferrox::Ref<Vornon::AbstractVornonMessage>) {
    ferrox::Ref<Response> response = ferrox::New<Response>();
    // The same two sample members as in GetGroupMemberAttributes, but this response carries them
    // under another member name. Its groupName stays absent.
    response->playersAndAttributes = SampleMembers();
    return Answer(response);
}

ferrox::Ref<VornonResponse>
GetGroupStatus::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) {
    ferrox::Ref<Response> response = ferrox::New<Response>();
    response->isGroupOpen = true;
    return Answer(response);
}

// Two members with every member at its default.
ferrox::Ref<VornonResponse>
GetMyGroupMembers::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) {
    ferrox::Ref<Response> response = ferrox::New<Response>();
    // The two records added below carry no playerInfo, so code that walks this roster has to
    // accept a member without one.
    response->members = EmptyList<Vornon::MyGroupMember>();
    response->members->Add(ferrox::New<Vornon::MyGroupMember>());
    response->members->Add(ferrox::New<Vornon::MyGroupMember>());
    return Answer(response);
}

} // namespace Vorn::Tarnwick::Game::Play::Commands
