/*
 * Describes the manifest classes, registers them with the runtime, lists them in a readable
 * catalogue and defines the accessors that take results out of a processor context. Each accessor
 * hands a fixed key to Read or ReadReference and keeps nothing between calls, so the context
 * passed in is its sole input. The catalogue repeats those keys and the parameter names as data,
 * beside each class's type name and use. The same classes appear in the descriptions, the
 * registration and the catalogue, so a new manifest belongs in all three, and a changed key must
 * be changed in both its accessor and its catalogue row.
 */
#include "Manifests/Manifests.h"

#include "ManifestContextReads.h"

#include "ferrox/runtime/ClassBuilder.h"

// The manifests live in the root namespace.

FERROX_DESCRIBE(AcceptApplicationManifest) {}
// The descriptions have empty bodies: no fields or methods are named here. What a manifest takes
// and gives back is listed by ManifestCatalogue instead. The alphabetical order matches the
// registration and the catalogue, which makes a forgotten class easy to spot when the three are
// compared.
FERROX_DESCRIBE(AcceptInvitationManifest) {}
FERROX_DESCRIBE(AddHistoryEntryManifest) {}
// Close to MailManifest but not interchangeable with it: this one has a GroupName parameter where
// MailManifest has Recipients. The other parameters, PlayerId, Subject, Body, Tags and ExpireDate,
// are common to both.
FERROX_DESCRIBE(AllianceMailManifest) {}
FERROX_DESCRIBE(AlliancePropertyManifest) {}
FERROX_DESCRIBE(AllianceStateManifest) {}
FERROX_DESCRIBE(AllyStateManifest) {}
FERROX_DESCRIBE(ApplyDeltaToLeaderboardEntryManifest) {}
// Three classes take a BossId: this one is catalogued as a step and has an accessor for the log,
// while CreateBossOperationLogManifest and LogBossActionManifest are targets without accessors.
FERROX_DESCRIBE(BossOperationLogManifest) {}
FERROX_DESCRIBE(BroadcastNotificationManifest) {}
// Its parameter newName starts with a small letter, unlike the other parameters in the catalogue.
// The row copies the member's spelling, so the two have to change together.
FERROX_DESCRIBE(ChangeGroupNameManifest) {}
FERROX_DESCRIBE(ChangeGroupOwnerManifest) {}
FERROX_DESCRIBE(ChatRoomNameGeneratorManifest) {}
FERROX_DESCRIBE(CheckAllianceNameManifest) {}
// Takes the same two parameters, PlayerId and GroupId, as ClearApplicationsListForPlayerManifest.
// The catalogue separates them by type name and use: this one is marked None, the player one
// Target.
FERROX_DESCRIBE(ClearApplicationsListForAllianceManifest) {}
FERROX_DESCRIBE(ClearApplicationsListForPlayerManifest) {}
FERROX_DESCRIBE(ClearHistoryManifest) {}
FERROX_DESCRIBE(ClearInvitesListForPlayerManifest) {}
FERROX_DESCRIBE(CreateBossOperationLogManifest) {}
FERROX_DESCRIBE(DeleteAlliancePropertyManifest) {}
FERROX_DESCRIBE(DeleteAllyStateManifest) {}
FERROX_DESCRIBE(DisbandGroupManifest) {}
FERROX_DESCRIBE(DynamicStateManifest) {}
FERROX_DESCRIBE(FindBossesManifest) {}
FERROX_DESCRIBE(GetGroupLeaderboardScoreManifest) {}
// The player variant is catalogued as a step and the group variant above it as None. The group
// variant also takes a GroupId, which this one does not have.
FERROX_DESCRIBE(GetPlayerLeaderboardScoreManifest) {}
// Selects by MinScore and MaxScore and works in pages, with four accessors.
// GroupLeaderboardManifest selects by MinRank and MaxRank and has only the entries, so code
// written for one cannot read page numbers from the other.
FERROX_DESCRIBE(GroupLeaderboardByScoreRangeManifest) {}
FERROX_DESCRIBE(GroupLeaderboardManifest) {}
FERROX_DESCRIBE(IncrementAlliancePropertyManifest) {}
FERROX_DESCRIBE(JoinBroadcastManifest) {}
FERROX_DESCRIBE(JoinChatManifest) {}
FERROX_DESCRIBE(JoinGroupTargetManifest) {}
FERROX_DESCRIBE(KickMemberManifest) {}
FERROX_DESCRIBE(LeaveBroadcastManifest) {}
FERROX_DESCRIBE(LeaveChatManifest) {}
FERROX_DESCRIBE(LeaveGroupManifest) {}
FERROX_DESCRIBE(LockerManifest) {}
FERROX_DESCRIBE(LogBossActionManifest) {}
FERROX_DESCRIBE(MailManifest) {}
FERROX_DESCRIBE(MarkMailMessageAsReadManifest) {}
FERROX_DESCRIBE(MatchmakerManifest) {}
FERROX_DESCRIBE(MyAllianceMembersManifest) {}
FERROX_DESCRIBE(MyAllianceStateManifest) {}
FERROX_DESCRIBE(NewGroupManifest) {}
// The one manifest whose catalogue row has neither parameters nor accessors. Code that walks the
// rows must cope with both lists being empty.
FERROX_DESCRIBE(NothingManifest) {}
FERROX_DESCRIBE(NotificationManifest) {}
FERROX_DESCRIBE(PlayerLeaderboardManifest) {}
FERROX_DESCRIBE(PlayerStateManifest) {}
FERROX_DESCRIBE(ReadApplicationsForGroupManifest) {}
FERROX_DESCRIBE(ReadInvitesForPlayerManifest) {}
FERROX_DESCRIBE(ReadSentApplicationsForPlayerManifest) {}
FERROX_DESCRIBE(ReadSentInvitesForPlayerManifest) {}
FERROX_DESCRIBE(RemoveApplicationManifest) {}
// The alliance form is keyed by Alliance and Tables. RemoveFromMatchmakingManifest below uses
// PlayerId and Tables and adds a ParticipatorId.
FERROX_DESCRIBE(RemoveFromAWMatchmakingManifest) {}
FERROX_DESCRIBE(RemoveFromMatchmakingManifest) {}
FERROX_DESCRIBE(RemoveInvitationManifest) {}
FERROX_DESCRIBE(RemoveLeaderboardEntryManifest) {}
// Has no parameters, although it offers the same three accessors as PlayerStateManifest, which
// takes a PlayerId.
FERROX_DESCRIBE(RequesterStateManifest) {}
FERROX_DESCRIBE(ResponseManifest) {}
FERROX_DESCRIBE(SendAllianceNotificationManifest) {}
// Easily confused with SendJoinRequestProcessorManifest. This one is a target, takes an
// InvitedPlayerId and gives nothing back; the processor one is a step without that parameter and
// has an accessor that tells whether the request was sent.
FERROX_DESCRIBE(SendJoinRequestManifest) {}
FERROX_DESCRIBE(SendJoinRequestProcessorManifest) {}
FERROX_DESCRIBE(SendMessageManifest) {}
FERROX_DESCRIBE(SetAlliancePropertyManifest) {}
FERROX_DESCRIBE(SetLeaderboardEntryManifest) {}
// The three score updates differ in shape: this one takes Alliance and Scores, the custom one
// PlayerId, Scores and ParticipatorId, and the plain one PlayerId and a single Score.
FERROX_DESCRIBE(UpdateAWMatchmakingScoreManifest) {}
FERROX_DESCRIBE(UpdateCustomMatchmakingScoreManifest) {}
FERROX_DESCRIBE(UpdateMatchmakingScoreManifest) {}
FERROX_DESCRIBE(WriteAllyStateManifest) {}

// Reads the list stored under "properties". The manifest also has a Properties parameter; that is
// the request side, while this accessor looks only at the processor context. Its catalogue row has
// an accessor although its use is None, so a use of None does not mean that there is nothing to
// read.
ferrox::Ref<ManifestTypes::AlliancePropertyList>
AlliancePropertyManifest::Context::GetProperties(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AlliancePropertyList>>(context,
                                                                                   "properties");
}
// The accessors of this manifest read one key each and do not depend on one another, so they can
// be called in any order. The same eight keys are read by MyAllianceStateManifest, and a key
// renamed in one of them does not follow in the other.
ferrox::StringRef
AllianceStateManifest::Context::GetGroupName(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "groupName");
}
// Gives the number held under "groupSize" as it stands; a stored 30 comes back as 30. Nothing is
// counted here, and no member list is consulted.
std::int32_t
AllianceStateManifest::Context::GetGroupSize(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<std::int32_t>(context, "groupSize");
}
// The owner's id and nickname sit under separate keys. This one reads "ownerId"; a caller that
// wants the display name needs GetOwnerNickname.
ferrox::StringRef
AllianceStateManifest::Context::GetOwnerId(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "ownerId");
}
// Reads "ownerNickname" as stored. No lookup by owner id takes place, so the nickname is whatever
// was put in the context together with the rest of the state.
ferrox::StringRef
AllianceStateManifest::Context::GetOwnerNickname(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "ownerNickname");
}
// Goes through ReadReference and not Read, since the result is an interface pointer and not a Ref.
// Null means that the context has nothing under "reference"; an object that does not implement
// IReference raises a cast error, so callers need to check for null only.
ManifestTypes::IReference*
AllianceStateManifest::Context::GetReference(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::ReadReference(context, "reference");
}
// The key "rules" is also used by the player manifests, where it stands for PlayRules. The key
// alone does not fix the type, so a context has to be read with the accessor of the manifest it
// belongs to.
ferrox::Ref<ManifestTypes::AllianceRules>
AllianceStateManifest::Context::GetRules(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllianceRules>>(context, "rules");
}
// Returns the list under "history", with AllianceOperationEntry elements. Which part of the
// history it covers is not decided here: the paging values, PageIndex and PageSize, are parameters
// of the manifest and play no role in this read.
ferrox::Ref<ManifestTypes::AllianceOperationEntryList>
AllianceStateManifest::Context::GetHistory(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllianceOperationEntryList>>(context,
                                                                                         "history");
}
// The key is "softLocked", without the "Is" of the method name, so keys cannot be derived from
// accessor names by a fixed rule. The SoftLock parameter is a separate name on the request side.
bool AllianceStateManifest::Context::IsSoftLocked(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<bool>(context, "softLocked");
}
// Although the manifest is about a single ally, the value under "rules" is read as AllianceRules,
// the same type that the alliance state manifests use. The ally's own data comes from GetState.
ferrox::Ref<ManifestTypes::AllianceRules>
AllyStateManifest::Context::GetRules(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllianceRules>>(context, "rules");
}
// Uses the same key and the same null and cast rules as the other GetReference accessors. The
// plain pointer does not keep the object alive through its type, unlike the Ref results of the two
// neighbouring accessors.
ManifestTypes::IReference*
AllyStateManifest::Context::GetReference(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::ReadReference(context, "reference");
}
// The stored object is handed back typed as AllyState. WriteAllyStateManifest carries such a state
// under its AllyState parameter, so reading and writing use different names: the context key here
// is "state".
ferrox::Ref<ManifestTypes::AllyState>
AllyStateManifest::Context::GetState(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllyState>>(context, "state");
}
// The log is a list of plain strings and is returned whole. No entry is parsed or filtered, so its
// order and content are those of the stored list.
ferrox::Ref<ManifestTypes::StringList>
BossOperationLogManifest::Context::GetLog(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::StringList>>(context, "log");
}
// The step takes a Prefix parameter, and the finished name is then read from "name". The prefix is
// not joined on here, so a caller should use the result as it is and not put the prefix in front
// again.
ferrox::StringRef
ChatRoomNameGeneratorManifest::Context::GetName(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "name");
}
// Here the "is" belongs to the key itself, "isExist", in contrast to IsSoftLocked, whose key drops
// it. Copying the pattern of one accessor for the other would read the wrong key.
bool CheckAllianceNameManifest::Context::GetIsExist(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<bool>(context, "isExist");
}
// Returns a map whose keys and values are both strings, so a number or flag kept in it has to be
// converted by the caller. The manifest's Keys parameter belongs to the request; this read does
// not check that each requested key is present in the map.
ferrox::Ref<ManifestTypes::StringMap>
DynamicStateManifest::Context::GetKeyValues(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::StringMap>>(context, "keyValues");
}
// One of two separate lists in the same context. This one is read from "bosses", and the entries
// of "allianceBosses" are not added to it, so a caller that wants both has to call both accessors.
ferrox::Ref<ManifestTypes::StringList>
FindBossesManifest::Context::GetBosses(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::StringList>>(context, "bosses");
}
// Reads the second list, "allianceBosses", which has the same element type as the first. The
// compiler cannot notice if the two accessors are swapped, since both give a list of strings; only
// the key tells them apart.
ferrox::Ref<ManifestTypes::StringList>
FindBossesManifest::Context::GetAllianceBosses(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::StringList>>(context, "allianceBosses");
}
// A single entry under "entry", in contrast to the "entries" lists of the leaderboard manifests.
// GetPlayerLeaderboardScoreManifest uses the same key for a PlayerLeaderboardEntry, so the
// accessor has to match the step that filled the context.
ferrox::Ref<ManifestTypes::GroupLeaderboardEntry>
GetGroupLeaderboardScoreManifest::Context::GetEntry(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::GroupLeaderboardEntry>>(context,
                                                                                    "entry");
}
// The player counterpart of the accessor above: the same key, "entry", but another class. The type
// asked of the context is the only difference between the two bodies.
ferrox::Ref<ManifestTypes::PlayerLeaderboardEntry>
GetPlayerLeaderboardScoreManifest::Context::GetEntry(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::PlayerLeaderboardEntry>>(context,
                                                                                     "entry");
}
// The list under "entries" goes together with the three page accessors below. The numbers are
// stored beside the list and not worked out from it, so its length need not be used to find the
// page size.
ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList>
GroupLeaderboardByScoreRangeManifest::Context::GetEntries(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList>>(context,
                                                                                        "entries");
}
// The stored number is returned with no shift between counting from zero and from one. If the
// context holds page 2, pageSize 50 and totalPages 7, this gives 2, and the accessors below give
// 50 and 7.
std::int32_t
GroupLeaderboardByScoreRangeManifest::Context::GetPage(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<std::int32_t>(context, "page");
}
// Both the manifest's parameters and its context have a page size. This reads the context's value,
// which is the one to use along with the entries that were returned.
std::int32_t GroupLeaderboardByScoreRangeManifest::Context::GetPageSize(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<std::int32_t>(context, "pageSize");
}
// Unlike the page and the page size, the total has no matching parameter: it can be read from the
// context but not asked for. It is taken as stored and not calculated from a count of entries, so
// no rounding happens here.
std::int32_t GroupLeaderboardByScoreRangeManifest::Context::GetTotalPages(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<std::int32_t>(context, "totalPages");
}
// Has the same key and list type as the score range manifest, but this manifest has no page
// accessors. The MinRank and MaxRank parameters bound the request, and the result is a single
// list.
ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList>
GroupLeaderboardManifest::Context::GetEntries(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList>>(context,
                                                                                        "entries");
}
// The elements are PvpOpponentState objects, not player ids, so details can be read from them
// directly. The Attempts parameter belongs to the request; how many opponents were found is told
// by the list itself.
ferrox::Ref<ManifestTypes::PvpOpponentStateList>
MatchmakerManifest::Context::GetOpponents(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::PvpOpponentStateList>>(context,
                                                                                   "opponents");
}
// Gives the members as a list of strings and not as state objects. A caller that needs an ally's
// state has to read it through another manifest, such as AllyStateManifest, whose GetState returns
// an AllyState.
ferrox::Ref<ManifestTypes::StringList>
MyAllianceMembersManifest::Context::GetMembers(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::StringList>>(context, "members");
}
// The eight accessors from here to IsSoftLocked repeat those of AllianceStateManifest with the
// same keys and result types. The classes are still separate and share no base accessor here, so a
// change to one set has to be repeated in the other.
ferrox::StringRef
MyAllianceStateManifest::Context::GetGroupName(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "groupName");
}
// Reads a 32-bit integer, matching the "int" written in the catalogue row. The value is not
// compared with any limit from the alliance rules.
std::int32_t
MyAllianceStateManifest::Context::GetGroupSize(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<std::int32_t>(context, "groupSize");
}
// A string id, read without checking whether it is the requester's own. Deciding whether the
// player is the owner is left to the caller, by comparing this with a player id.
ferrox::StringRef
MyAllianceStateManifest::Context::GetOwnerId(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "ownerId");
}
// Kept apart from the id, so one can be present without the other as far as this code is
// concerned; neither accessor looks at the other's key.
ferrox::StringRef
MyAllianceStateManifest::Context::GetOwnerNickname(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "ownerNickname");
}
// The alliance's reference object, by the same path as in AllianceStateManifest: null when absent,
// a raised cast error for an object of the wrong kind. Test for null before using the pointer.
ManifestTypes::IReference*
MyAllianceStateManifest::Context::GetReference(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::ReadReference(context, "reference");
}
// Returns AllianceRules, as the other alliance manifests do. The player state's accessor of the
// same name returns PlayRules, so the two results cannot be passed to the same code without a
// conversion.
ferrox::Ref<ManifestTypes::AllianceRules>
MyAllianceStateManifest::Context::GetRules(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllianceRules>>(context, "rules");
}
// The paging parameters of this manifest are called HistoryPage and PageCount, where
// AllianceStateManifest has PageIndex and PageSize. The key read here, "history", is the same for
// both, so only the code that builds the request has to know the difference.
ferrox::Ref<ManifestTypes::AllianceOperationEntryList>
MyAllianceStateManifest::Context::GetHistory(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::AllianceOperationEntryList>>(context,
                                                                                         "history");
}
// Reads the flag as a bool and has no effect on the lock: calling it neither sets nor releases
// anything. Asking for a lock is the business of the manifest's SoftLock parameter.
bool MyAllianceStateManifest::Context::IsSoftLocked(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<bool>(context, "softLocked");
}
// Uses the key "entries" like the two group leaderboards, but with PlayerLeaderboardEntry
// elements. A context filled by a group leaderboard has a list of another element type under this
// same key.
ferrox::Ref<ManifestTypes::PlayerLeaderboardEntryList>
PlayerLeaderboardManifest::Context::GetEntries(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::PlayerLeaderboardEntryList>>(context,
                                                                                         "entries");
}
// The first of three values that RequesterStateManifest also offers under the same keys. As in the
// other reference accessors, an absent value is a normal outcome and gives null, while a wrong
// kind of object is an error.
ManifestTypes::IReference*
PlayerStateManifest::Context::GetReference(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::ReadReference(context, "reference");
}
// Here "rules" stands for the player's PlayRules. The type argument matches the text "PlayRules"
// in the catalogue row; that text is written by hand, so the compiler will not notice if the two
// drift apart.
ferrox::Ref<ManifestTypes::PlayRules>
PlayerStateManifest::Context::GetRules(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::PlayRules>>(context, "rules");
}
// Reads "playerId" from the context, which is distinct from the PlayerId parameter that the
// manifest takes. The value is not compared with the id that was asked for.
ferrox::StringRef
PlayerStateManifest::Context::GetPlayerId(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "playerId");
}
// The request side of this manifest has a single parameter, PlayerId, and no group id, as its
// catalogue row shows. The result is the list under "applications".
ferrox::Ref<ManifestTypes::ApplicationStateList>
ReadApplicationsForGroupManifest::Context::GetApplications(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::ApplicationStateList>>(context,
                                                                                   "applications");
}
// Returns the InviteState list under "invites". ReadSentInvitesForPlayerManifest reads the same
// key and type, so the direction of the invites cannot be seen from the result; it follows from
// which manifest was used.
ferrox::Ref<ManifestTypes::InviteStateList>
ReadInvitesForPlayerManifest::Context::GetInvites(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::InviteStateList>>(context, "invites");
}
// Same key and element type as the group version above. The two lists can be handled by the same
// code, but they answer different requests, so keep track of which manifest filled the context.
ferrox::Ref<ManifestTypes::ApplicationStateList>
ReadSentApplicationsForPlayerManifest::Context::GetApplications(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::ApplicationStateList>>(context,
                                                                                   "applications");
}
// The counterpart for sent invites. The body is the same as that of ReadInvitesForPlayerManifest,
// and only the class, and with it the type name used for the request, differs.
ferrox::Ref<ManifestTypes::InviteStateList>
ReadSentInvitesForPlayerManifest::Context::GetInvites(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::InviteStateList>>(context, "invites");
}
// RequesterStateManifest takes no parameters, so the player it describes is not named in the
// request. The null and cast rules are those of ReadReference.
ManifestTypes::IReference*
RequesterStateManifest::Context::GetReference(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::ReadReference(context, "reference");
}
// The same type and key as in PlayerStateManifest, so code that works on PlayRules can take the
// result of either manifest.
ferrox::Ref<ManifestTypes::PlayRules>
RequesterStateManifest::Context::GetRules(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::Ref<ManifestTypes::PlayRules>>(context, "rules");
}
// Since no player id is passed in as a parameter, this accessor is how a caller finds out whose
// state the context holds.
ferrox::StringRef
RequesterStateManifest::Context::GetPlayerId(const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<ferrox::StringRef>(context, "playerId");
}
// Tells the outcome of the step as a flag under "joinRequestSent". Only this processor manifest
// has it: SendJoinRequestManifest is a target without accessors, so there is no such flag to read
// after using that one.
bool SendJoinRequestProcessorManifest::Context::GetJoinRequestSent(
    const ManifestTypes::ContextRef& context) {
    return Vorn::Manifests::Read<bool>(context, "joinRequestSent");
}

namespace Vorn::Manifests {

// Registers each manifest class in the given image, in the order of the descriptions above. The
// leading "::" names the classes from the global namespace, since this function is inside
// Vorn::Manifests. The list is written out by hand, and a class left out here still compiles, even
// if it is described above and has a catalogue row.
void RegisterManifestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<::AcceptApplicationManifest>(image, "");
    ferrox::RegisterClass<::AcceptInvitationManifest>(image, "");
    ferrox::RegisterClass<::AddHistoryEntryManifest>(image, "");
    ferrox::RegisterClass<::AllianceMailManifest>(image, "");
    ferrox::RegisterClass<::AlliancePropertyManifest>(image, "");
    ferrox::RegisterClass<::AllianceStateManifest>(image, "");
    ferrox::RegisterClass<::AllyStateManifest>(image, "");
    ferrox::RegisterClass<::ApplyDeltaToLeaderboardEntryManifest>(image, "");
    ferrox::RegisterClass<::BossOperationLogManifest>(image, "");
    ferrox::RegisterClass<::BroadcastNotificationManifest>(image, "");
    ferrox::RegisterClass<::ChangeGroupNameManifest>(image, "");
    ferrox::RegisterClass<::ChangeGroupOwnerManifest>(image, "");
    ferrox::RegisterClass<::ChatRoomNameGeneratorManifest>(image, "");
    ferrox::RegisterClass<::CheckAllianceNameManifest>(image, "");
    ferrox::RegisterClass<::ClearApplicationsListForAllianceManifest>(image, "");
    ferrox::RegisterClass<::ClearApplicationsListForPlayerManifest>(image, "");
    ferrox::RegisterClass<::ClearHistoryManifest>(image, "");
    ferrox::RegisterClass<::ClearInvitesListForPlayerManifest>(image, "");
    ferrox::RegisterClass<::CreateBossOperationLogManifest>(image, "");
    ferrox::RegisterClass<::DeleteAlliancePropertyManifest>(image, "");
    ferrox::RegisterClass<::DeleteAllyStateManifest>(image, "");
    ferrox::RegisterClass<::DisbandGroupManifest>(image, "");
    ferrox::RegisterClass<::DynamicStateManifest>(image, "");
    ferrox::RegisterClass<::FindBossesManifest>(image, "");
    ferrox::RegisterClass<::GetGroupLeaderboardScoreManifest>(image, "");
    ferrox::RegisterClass<::GetPlayerLeaderboardScoreManifest>(image, "");
    ferrox::RegisterClass<::GroupLeaderboardByScoreRangeManifest>(image, "");
    ferrox::RegisterClass<::GroupLeaderboardManifest>(image, "");
    ferrox::RegisterClass<::IncrementAlliancePropertyManifest>(image, "");
    ferrox::RegisterClass<::JoinBroadcastManifest>(image, "");
    ferrox::RegisterClass<::JoinChatManifest>(image, "");
    ferrox::RegisterClass<::JoinGroupTargetManifest>(image, "");
    ferrox::RegisterClass<::KickMemberManifest>(image, "");
    ferrox::RegisterClass<::LeaveBroadcastManifest>(image, "");
    ferrox::RegisterClass<::LeaveChatManifest>(image, "");
    ferrox::RegisterClass<::LeaveGroupManifest>(image, "");
    ferrox::RegisterClass<::LockerManifest>(image, "");
    ferrox::RegisterClass<::LogBossActionManifest>(image, "");
    ferrox::RegisterClass<::MailManifest>(image, "");
    ferrox::RegisterClass<::MarkMailMessageAsReadManifest>(image, "");
    ferrox::RegisterClass<::MatchmakerManifest>(image, "");
    ferrox::RegisterClass<::MyAllianceMembersManifest>(image, "");
    ferrox::RegisterClass<::MyAllianceStateManifest>(image, "");
    ferrox::RegisterClass<::NewGroupManifest>(image, "");
    ferrox::RegisterClass<::NothingManifest>(image, "");
    ferrox::RegisterClass<::NotificationManifest>(image, "");
    ferrox::RegisterClass<::PlayerLeaderboardManifest>(image, "");
    ferrox::RegisterClass<::PlayerStateManifest>(image, "");
    ferrox::RegisterClass<::ReadApplicationsForGroupManifest>(image, "");
    ferrox::RegisterClass<::ReadInvitesForPlayerManifest>(image, "");
    ferrox::RegisterClass<::ReadSentApplicationsForPlayerManifest>(image, "");
    ferrox::RegisterClass<::ReadSentInvitesForPlayerManifest>(image, "");
    ferrox::RegisterClass<::RemoveApplicationManifest>(image, "");
    ferrox::RegisterClass<::RemoveFromAWMatchmakingManifest>(image, "");
    ferrox::RegisterClass<::RemoveFromMatchmakingManifest>(image, "");
    ferrox::RegisterClass<::RemoveInvitationManifest>(image, "");
    ferrox::RegisterClass<::RemoveLeaderboardEntryManifest>(image, "");
    ferrox::RegisterClass<::RequesterStateManifest>(image, "");
    ferrox::RegisterClass<::ResponseManifest>(image, "");
    ferrox::RegisterClass<::SendAllianceNotificationManifest>(image, "");
    ferrox::RegisterClass<::SendJoinRequestManifest>(image, "");
    ferrox::RegisterClass<::SendJoinRequestProcessorManifest>(image, "");
    ferrox::RegisterClass<::SendMessageManifest>(image, "");
    ferrox::RegisterClass<::SetAlliancePropertyManifest>(image, "");
    ferrox::RegisterClass<::SetLeaderboardEntryManifest>(image, "");
    ferrox::RegisterClass<::UpdateAWMatchmakingScoreManifest>(image, "");
    ferrox::RegisterClass<::UpdateCustomMatchmakingScoreManifest>(image, "");
    ferrox::RegisterClass<::UpdateMatchmakingScoreManifest>(image, "");
    ferrox::RegisterClass<::WriteAllyStateManifest>(image, "");
}

// Builds the table on the first call and returns the same one afterwards; since C++11 the language
// guarantees that a local static is initialised once even if several threads arrive together. Each
// row stores the address of ClassOf and does not call it, so building the table does not ask the
// runtime for any class; a reader of the table makes that call when the class is needed.
const std::vector<ManifestEntry>& ManifestCatalogue() {
    // A row holds the class name, the ClassOf function, the type name, the use, the parameters and
    // the accessors. For MatchmakerManifest that means the use Step, the parameters PlayerId and
    // Attempts, and one accessor, GetOpponents, which reads "opponents" as a list of
    // PvpOpponentState. Parameter keys come from the class's constants and follow a change there,
    // but accessor names, context keys and type texts are plain strings to be updated by hand.
    // Each row marked Step has at least one accessor, and no row marked Target has any.
    static const std::vector<ManifestEntry> entries = {
        {"AcceptApplicationManifest",
         &ferrox::ClassOf<::AcceptApplicationManifest>,
         ::AcceptApplicationManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::AcceptApplicationManifest::Parameters::PlayerId},
          {"RequestId", ::AcceptApplicationManifest::Parameters::RequestId},
          {"GroupId", ::AcceptApplicationManifest::Parameters::GroupId}},
         {}},
        {"AcceptInvitationManifest",
         &ferrox::ClassOf<::AcceptInvitationManifest>,
         ::AcceptInvitationManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::AcceptInvitationManifest::Parameters::PlayerId},
          {"RequestId", ::AcceptInvitationManifest::Parameters::RequestId}},
         {}},
        {"AddHistoryEntryManifest",
         &ferrox::ClassOf<::AddHistoryEntryManifest>,
         ::AddHistoryEntryManifest::Type,
         ManifestUse::Target,
         {{"Entry", ::AddHistoryEntryManifest::Parameters::Entry},
          {"GroupId", ::AddHistoryEntryManifest::Parameters::GroupId}},
         {}},
        {"AllianceMailManifest",
         &ferrox::ClassOf<::AllianceMailManifest>,
         ::AllianceMailManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::AllianceMailManifest::Parameters::PlayerId},
          {"Subject", ::AllianceMailManifest::Parameters::Subject},
          {"Body", ::AllianceMailManifest::Parameters::Body},
          {"Tags", ::AllianceMailManifest::Parameters::Tags},
          {"ExpireDate", ::AllianceMailManifest::Parameters::ExpireDate},
          {"GroupName", ::AllianceMailManifest::Parameters::GroupName}},
         {}},
        {"AlliancePropertyManifest",
         &ferrox::ClassOf<::AlliancePropertyManifest>,
         ::AlliancePropertyManifest::Type,
         ManifestUse::None,
         {{"GroupId", ::AlliancePropertyManifest::Parameters::GroupId},
          {"Properties", ::AlliancePropertyManifest::Parameters::Properties}},
         {{"GetProperties", "properties", "list of AllianceProperty"}}},
        {"AllianceStateManifest",
         &ferrox::ClassOf<::AllianceStateManifest>,
         ::AllianceStateManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::AllianceStateManifest::Parameters::PlayerId},
          {"GroupId", ::AllianceStateManifest::Parameters::GroupId},
          {"LoadStatus", ::AllianceStateManifest::Parameters::LoadStatus},
          {"SaveStatus", ::AllianceStateManifest::Parameters::SaveStatus},
          {"PageIndex", ::AllianceStateManifest::Parameters::PageIndex},
          {"PageSize", ::AllianceStateManifest::Parameters::PageSize},
          {"ReadOnly", ::AllianceStateManifest::Parameters::ReadOnly},
          {"SoftLock", ::AllianceStateManifest::Parameters::SoftLock}},
         {{"GetGroupName", "groupName", "string"},
          {"GetGroupSize", "groupSize", "int"},
          {"GetOwnerId", "ownerId", "string"},
          {"GetOwnerNickname", "ownerNickname", "string"},
          {"GetReference", "reference", "IReference"},
          {"GetRules", "rules", "AllianceRules"},
          {"GetHistory", "history", "list of AllianceOperationEntry"},
          {"IsSoftLocked", "softLocked", "bool"}}},
        {"AllyStateManifest",
         &ferrox::ClassOf<::AllyStateManifest>,
         ::AllyStateManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::AllyStateManifest::Parameters::PlayerId},
          {"GroupId", ::AllyStateManifest::Parameters::GroupId}},
         {{"GetRules", "rules", "AllianceRules"},
          {"GetReference", "reference", "IReference"},
          {"GetState", "state", "AllyState"}}},
        {"ApplyDeltaToLeaderboardEntryManifest",
         &ferrox::ClassOf<::ApplyDeltaToLeaderboardEntryManifest>,
         ::ApplyDeltaToLeaderboardEntryManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::ApplyDeltaToLeaderboardEntryManifest::Parameters::PlayerId},
          {"Leaderboard", ::ApplyDeltaToLeaderboardEntryManifest::Parameters::Leaderboard},
          {"Delta", ::ApplyDeltaToLeaderboardEntryManifest::Parameters::Delta},
          {"GroupId", ::ApplyDeltaToLeaderboardEntryManifest::Parameters::GroupId}},
         {}},
        {"BossOperationLogManifest",
         &ferrox::ClassOf<::BossOperationLogManifest>,
         ::BossOperationLogManifest::Type,
         ManifestUse::Step,
         {{"BossId", ::BossOperationLogManifest::Parameters::BossId}},
         {{"GetLog", "log", "list of string"}}},
        {"BroadcastNotificationManifest",
         &ferrox::ClassOf<::BroadcastNotificationManifest>,
         ::BroadcastNotificationManifest::Type,
         ManifestUse::Target,
         {{"Notification", ::BroadcastNotificationManifest::Parameters::Notification},
          {"GroupId", ::BroadcastNotificationManifest::Parameters::GroupId}},
         {}},
        {"ChangeGroupNameManifest",
         &ferrox::ClassOf<::ChangeGroupNameManifest>,
         ::ChangeGroupNameManifest::Type,
         ManifestUse::None,
         {{"OwnerId", ::ChangeGroupNameManifest::Parameters::OwnerId},
          {"newName", ::ChangeGroupNameManifest::Parameters::newName},
          {"GroupId", ::ChangeGroupNameManifest::Parameters::GroupId}},
         {}},
        {"ChangeGroupOwnerManifest",
         &ferrox::ClassOf<::ChangeGroupOwnerManifest>,
         ::ChangeGroupOwnerManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::ChangeGroupOwnerManifest::Parameters::PlayerId},
          {"NewOwnerId", ::ChangeGroupOwnerManifest::Parameters::NewOwnerId},
          {"GroupId", ::ChangeGroupOwnerManifest::Parameters::GroupId}},
         {}},
        {"ChatRoomNameGeneratorManifest",
         &ferrox::ClassOf<::ChatRoomNameGeneratorManifest>,
         ::ChatRoomNameGeneratorManifest::Type,
         ManifestUse::Step,
         {{"Prefix", ::ChatRoomNameGeneratorManifest::Parameters::Prefix}},
         {{"GetName", "name", "string"}}},
        {"CheckAllianceNameManifest",
         &ferrox::ClassOf<::CheckAllianceNameManifest>,
         ::CheckAllianceNameManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::CheckAllianceNameManifest::Parameters::PlayerId},
          {"GroupId", ::CheckAllianceNameManifest::Parameters::GroupId}},
         {{"GetIsExist", "isExist", "bool"}}},
        {"ClearApplicationsListForAllianceManifest",
         &ferrox::ClassOf<::ClearApplicationsListForAllianceManifest>,
         ::ClearApplicationsListForAllianceManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::ClearApplicationsListForAllianceManifest::Parameters::PlayerId},
          {"GroupId", ::ClearApplicationsListForAllianceManifest::Parameters::GroupId}},
         {}},
        {"ClearApplicationsListForPlayerManifest",
         &ferrox::ClassOf<::ClearApplicationsListForPlayerManifest>,
         ::ClearApplicationsListForPlayerManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::ClearApplicationsListForPlayerManifest::Parameters::PlayerId},
          {"GroupId", ::ClearApplicationsListForPlayerManifest::Parameters::GroupId}},
         {}},
        {"ClearHistoryManifest",
         &ferrox::ClassOf<::ClearHistoryManifest>,
         ::ClearHistoryManifest::Type,
         ManifestUse::Target,
         {{"GroupId", ::ClearHistoryManifest::Parameters::GroupId}},
         {}},
        {"ClearInvitesListForPlayerManifest",
         &ferrox::ClassOf<::ClearInvitesListForPlayerManifest>,
         ::ClearInvitesListForPlayerManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::ClearInvitesListForPlayerManifest::Parameters::PlayerId},
          {"GroupId", ::ClearInvitesListForPlayerManifest::Parameters::GroupId}},
         {}},
        {"CreateBossOperationLogManifest",
         &ferrox::ClassOf<::CreateBossOperationLogManifest>,
         ::CreateBossOperationLogManifest::Type,
         ManifestUse::Target,
         {{"BossId", ::CreateBossOperationLogManifest::Parameters::BossId},
          {"ExpirationTime", ::CreateBossOperationLogManifest::Parameters::ExpirationTime},
          {"InitialValues", ::CreateBossOperationLogManifest::Parameters::InitialValues}},
         {}},
        {"DeleteAlliancePropertyManifest",
         &ferrox::ClassOf<::DeleteAlliancePropertyManifest>,
         ::DeleteAlliancePropertyManifest::Type,
         ManifestUse::None,
         {{"PropertyName", ::DeleteAlliancePropertyManifest::Parameters::PropertyName},
          {"GroupId", ::DeleteAlliancePropertyManifest::Parameters::GroupId}},
         {}},
        {"DeleteAllyStateManifest",
         &ferrox::ClassOf<::DeleteAllyStateManifest>,
         ::DeleteAllyStateManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::DeleteAllyStateManifest::Parameters::PlayerId},
          {"GroupId", ::DeleteAllyStateManifest::Parameters::GroupId}},
         {}},
        {"DisbandGroupManifest",
         &ferrox::ClassOf<::DisbandGroupManifest>,
         ::DisbandGroupManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::DisbandGroupManifest::Parameters::PlayerId},
          {"GroupId", ::DisbandGroupManifest::Parameters::GroupId}},
         {}},
        {"DynamicStateManifest",
         &ferrox::ClassOf<::DynamicStateManifest>,
         ::DynamicStateManifest::Type,
         ManifestUse::None,
         {{"Keys", ::DynamicStateManifest::Parameters::Keys}},
         {{"GetKeyValues", "keyValues", "map of string to string"}}},
        {"FindBossesManifest",
         &ferrox::ClassOf<::FindBossesManifest>,
         ::FindBossesManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::FindBossesManifest::Parameters::PlayerId},
          {"Attempts", ::FindBossesManifest::Parameters::Attempts},
          {"AllianceId", ::FindBossesManifest::Parameters::AllianceId},
          {"AllianceCap", ::FindBossesManifest::Parameters::AllianceCap},
          {"PublicBossesCount", ::FindBossesManifest::Parameters::PublicBossesCount}},
         {{"GetBosses", "bosses", "list of string"},
          {"GetAllianceBosses", "allianceBosses", "list of string"}}},
        {"GetGroupLeaderboardScoreManifest",
         &ferrox::ClassOf<::GetGroupLeaderboardScoreManifest>,
         ::GetGroupLeaderboardScoreManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::GetGroupLeaderboardScoreManifest::Parameters::PlayerId},
          {"Leaderboard", ::GetGroupLeaderboardScoreManifest::Parameters::Leaderboard},
          {"GroupId", ::GetGroupLeaderboardScoreManifest::Parameters::GroupId}},
         {{"GetEntry", "entry", "GroupLeaderboardEntry"}}},
        {"GetPlayerLeaderboardScoreManifest",
         &ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>,
         ::GetPlayerLeaderboardScoreManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::GetPlayerLeaderboardScoreManifest::Parameters::PlayerId},
          {"Leaderboard", ::GetPlayerLeaderboardScoreManifest::Parameters::Leaderboard}},
         {{"GetEntry", "entry", "PlayerLeaderboardEntry"}}},
        {"GroupLeaderboardByScoreRangeManifest",
         &ferrox::ClassOf<::GroupLeaderboardByScoreRangeManifest>,
         ::GroupLeaderboardByScoreRangeManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::GroupLeaderboardByScoreRangeManifest::Parameters::PlayerId},
          {"Leaderboard", ::GroupLeaderboardByScoreRangeManifest::Parameters::Leaderboard},
          {"MinScore", ::GroupLeaderboardByScoreRangeManifest::Parameters::MinScore},
          {"MaxScore", ::GroupLeaderboardByScoreRangeManifest::Parameters::MaxScore},
          {"Page", ::GroupLeaderboardByScoreRangeManifest::Parameters::Page},
          {"PageSize", ::GroupLeaderboardByScoreRangeManifest::Parameters::PageSize},
          {"Ascending", ::GroupLeaderboardByScoreRangeManifest::Parameters::Ascending}},
         {{"GetEntries", "entries", "list of GroupLeaderboardEntry"},
          {"GetPage", "page", "int"},
          {"GetPageSize", "pageSize", "int"},
          {"GetTotalPages", "totalPages", "int"}}},
        {"GroupLeaderboardManifest",
         &ferrox::ClassOf<::GroupLeaderboardManifest>,
         ::GroupLeaderboardManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::GroupLeaderboardManifest::Parameters::PlayerId},
          {"Leaderboard", ::GroupLeaderboardManifest::Parameters::Leaderboard},
          {"MinRank", ::GroupLeaderboardManifest::Parameters::MinRank},
          {"MaxRank", ::GroupLeaderboardManifest::Parameters::MaxRank}},
         {{"GetEntries", "entries", "list of GroupLeaderboardEntry"}}},
        {"IncrementAlliancePropertyManifest",
         &ferrox::ClassOf<::IncrementAlliancePropertyManifest>,
         ::IncrementAlliancePropertyManifest::Type,
         ManifestUse::None,
         {{"PropertyName", ::IncrementAlliancePropertyManifest::Parameters::PropertyName},
          {"Increment", ::IncrementAlliancePropertyManifest::Parameters::Increment},
          {"GroupId", ::IncrementAlliancePropertyManifest::Parameters::GroupId}},
         {}},
        {"JoinBroadcastManifest",
         &ferrox::ClassOf<::JoinBroadcastManifest>,
         ::JoinBroadcastManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::JoinBroadcastManifest::Parameters::PlayerId},
          {"GroupId", ::JoinBroadcastManifest::Parameters::GroupId}},
         {}},
        {"JoinChatManifest",
         &ferrox::ClassOf<::JoinChatManifest>,
         ::JoinChatManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::JoinChatManifest::Parameters::PlayerId},
          {"ChatRoom", ::JoinChatManifest::Parameters::ChatRoom}},
         {}},
        {"JoinGroupTargetManifest",
         &ferrox::ClassOf<::JoinGroupTargetManifest>,
         ::JoinGroupTargetManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::JoinGroupTargetManifest::Parameters::PlayerId},
          {"GroupId", ::JoinGroupTargetManifest::Parameters::GroupId}},
         {}},
        {"KickMemberManifest",
         &ferrox::ClassOf<::KickMemberManifest>,
         ::KickMemberManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::KickMemberManifest::Parameters::PlayerId},
          {"MemberId", ::KickMemberManifest::Parameters::MemberId},
          {"GroupId", ::KickMemberManifest::Parameters::GroupId}},
         {}},
        {"LeaveBroadcastManifest",
         &ferrox::ClassOf<::LeaveBroadcastManifest>,
         ::LeaveBroadcastManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::LeaveBroadcastManifest::Parameters::PlayerId},
          {"GroupId", ::LeaveBroadcastManifest::Parameters::GroupId}},
         {}},
        {"LeaveChatManifest",
         &ferrox::ClassOf<::LeaveChatManifest>,
         ::LeaveChatManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::LeaveChatManifest::Parameters::PlayerId},
          {"ChatRoom", ::LeaveChatManifest::Parameters::ChatRoom}},
         {}},
        {"LeaveGroupManifest",
         &ferrox::ClassOf<::LeaveGroupManifest>,
         ::LeaveGroupManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::LeaveGroupManifest::Parameters::PlayerId},
          {"GroupId", ::LeaveGroupManifest::Parameters::GroupId}},
         {}},
        {"LockerManifest",
         &ferrox::ClassOf<::LockerManifest>,
         ::LockerManifest::Type,
         ManifestUse::None,
         {{"Key", ::LockerManifest::Parameters::Key}},
         {}},
        {"LogBossActionManifest",
         &ferrox::ClassOf<::LogBossActionManifest>,
         ::LogBossActionManifest::Type,
         ManifestUse::Target,
         {{"BossId", ::LogBossActionManifest::Parameters::BossId},
          {"Value", ::LogBossActionManifest::Parameters::Value}},
         {}},
        {"MailManifest",
         &ferrox::ClassOf<::MailManifest>,
         ::MailManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::MailManifest::Parameters::PlayerId},
          {"Recipients", ::MailManifest::Parameters::Recipients},
          {"Subject", ::MailManifest::Parameters::Subject},
          {"Body", ::MailManifest::Parameters::Body},
          {"Tags", ::MailManifest::Parameters::Tags},
          {"ExpireDate", ::MailManifest::Parameters::ExpireDate}},
         {}},
        {"MarkMailMessageAsReadManifest",
         &ferrox::ClassOf<::MarkMailMessageAsReadManifest>,
         ::MarkMailMessageAsReadManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::MarkMailMessageAsReadManifest::Parameters::PlayerId},
          {"MessageId", ::MarkMailMessageAsReadManifest::Parameters::MessageId}},
         {}},
        {"MatchmakerManifest",
         &ferrox::ClassOf<::MatchmakerManifest>,
         ::MatchmakerManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::MatchmakerManifest::Parameters::PlayerId},
          {"Attempts", ::MatchmakerManifest::Parameters::Attempts}},
         {{"GetOpponents", "opponents", "list of PvpOpponentState"}}},
        {"MyAllianceMembersManifest",
         &ferrox::ClassOf<::MyAllianceMembersManifest>,
         ::MyAllianceMembersManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::MyAllianceMembersManifest::Parameters::PlayerId},
          {"AllianceId", ::MyAllianceMembersManifest::Parameters::AllianceId}},
         {{"GetMembers", "members", "list of string"}}},
        {"MyAllianceStateManifest",
         &ferrox::ClassOf<::MyAllianceStateManifest>,
         ::MyAllianceStateManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::MyAllianceStateManifest::Parameters::PlayerId},
          {"GroupId", ::MyAllianceStateManifest::Parameters::GroupId},
          {"LoadStatus", ::MyAllianceStateManifest::Parameters::LoadStatus},
          {"SaveStatus", ::MyAllianceStateManifest::Parameters::SaveStatus},
          {"HistoryPage", ::MyAllianceStateManifest::Parameters::HistoryPage},
          {"PageCount", ::MyAllianceStateManifest::Parameters::PageCount},
          {"ReadOnly", ::MyAllianceStateManifest::Parameters::ReadOnly},
          {"SoftLock", ::MyAllianceStateManifest::Parameters::SoftLock}},
         {{"GetGroupName", "groupName", "string"},
          {"GetGroupSize", "groupSize", "int"},
          {"GetOwnerId", "ownerId", "string"},
          {"GetOwnerNickname", "ownerNickname", "string"},
          {"GetReference", "reference", "IReference"},
          {"GetRules", "rules", "AllianceRules"},
          {"GetHistory", "history", "list of AllianceOperationEntry"},
          {"IsSoftLocked", "softLocked", "bool"}}},
        {"NewGroupManifest",
         &ferrox::ClassOf<::NewGroupManifest>,
         ::NewGroupManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::NewGroupManifest::Parameters::PlayerId},
          {"GroupState", ::NewGroupManifest::Parameters::GroupState},
          {"GroupId", ::NewGroupManifest::Parameters::GroupId}},
         {}},
        {"NothingManifest",
         &ferrox::ClassOf<::NothingManifest>,
         ::NothingManifest::Type,
         ManifestUse::None,
         {},
         {}},
        {"NotificationManifest",
         &ferrox::ClassOf<::NotificationManifest>,
         ::NotificationManifest::Type,
         ManifestUse::Target,
         {{"Notification", ::NotificationManifest::Parameters::Notification}},
         {}},
        {"PlayerLeaderboardManifest",
         &ferrox::ClassOf<::PlayerLeaderboardManifest>,
         ::PlayerLeaderboardManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::PlayerLeaderboardManifest::Parameters::PlayerId},
          {"Leaderboard", ::PlayerLeaderboardManifest::Parameters::Leaderboard},
          {"MinRank", ::PlayerLeaderboardManifest::Parameters::MinRank},
          {"MaxRank", ::PlayerLeaderboardManifest::Parameters::MaxRank}},
         {{"GetEntries", "entries", "list of PlayerLeaderboardEntry"}}},
        {"PlayerStateManifest",
         &ferrox::ClassOf<::PlayerStateManifest>,
         ::PlayerStateManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::PlayerStateManifest::Parameters::PlayerId}},
         {{"GetReference", "reference", "IReference"},
          {"GetRules", "rules", "PlayRules"},
          {"GetPlayerId", "playerId", "string"}}},
        {"ReadApplicationsForGroupManifest",
         &ferrox::ClassOf<::ReadApplicationsForGroupManifest>,
         ::ReadApplicationsForGroupManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::ReadApplicationsForGroupManifest::Parameters::PlayerId}},
         {{"GetApplications", "applications", "list of ApplicationState"}}},
        {"ReadInvitesForPlayerManifest",
         &ferrox::ClassOf<::ReadInvitesForPlayerManifest>,
         ::ReadInvitesForPlayerManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::ReadInvitesForPlayerManifest::Parameters::PlayerId}},
         {{"GetInvites", "invites", "list of InviteState"}}},
        {"ReadSentApplicationsForPlayerManifest",
         &ferrox::ClassOf<::ReadSentApplicationsForPlayerManifest>,
         ::ReadSentApplicationsForPlayerManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::ReadSentApplicationsForPlayerManifest::Parameters::PlayerId}},
         {{"GetApplications", "applications", "list of ApplicationState"}}},
        {"ReadSentInvitesForPlayerManifest",
         &ferrox::ClassOf<::ReadSentInvitesForPlayerManifest>,
         ::ReadSentInvitesForPlayerManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::ReadSentInvitesForPlayerManifest::Parameters::PlayerId}},
         {{"GetInvites", "invites", "list of InviteState"}}},
        {"RemoveApplicationManifest",
         &ferrox::ClassOf<::RemoveApplicationManifest>,
         ::RemoveApplicationManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::RemoveApplicationManifest::Parameters::PlayerId},
          {"RequestId", ::RemoveApplicationManifest::Parameters::RequestId}},
         {}},
        {"RemoveFromAWMatchmakingManifest",
         &ferrox::ClassOf<::RemoveFromAWMatchmakingManifest>,
         ::RemoveFromAWMatchmakingManifest::Type,
         ManifestUse::Target,
         {{"Alliance", ::RemoveFromAWMatchmakingManifest::Parameters::Alliance},
          {"Tables", ::RemoveFromAWMatchmakingManifest::Parameters::Tables}},
         {}},
        {"RemoveFromMatchmakingManifest",
         &ferrox::ClassOf<::RemoveFromMatchmakingManifest>,
         ::RemoveFromMatchmakingManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::RemoveFromMatchmakingManifest::Parameters::PlayerId},
          {"Tables", ::RemoveFromMatchmakingManifest::Parameters::Tables},
          {"ParticipatorId", ::RemoveFromMatchmakingManifest::Parameters::ParticipatorId}},
         {}},
        {"RemoveInvitationManifest",
         &ferrox::ClassOf<::RemoveInvitationManifest>,
         ::RemoveInvitationManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::RemoveInvitationManifest::Parameters::PlayerId},
          {"InvitationId", ::RemoveInvitationManifest::Parameters::InvitationId}},
         {}},
        {"RemoveLeaderboardEntryManifest",
         &ferrox::ClassOf<::RemoveLeaderboardEntryManifest>,
         ::RemoveLeaderboardEntryManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::RemoveLeaderboardEntryManifest::Parameters::PlayerId},
          {"Leaderboard", ::RemoveLeaderboardEntryManifest::Parameters::Leaderboard},
          {"GroupId", ::RemoveLeaderboardEntryManifest::Parameters::GroupId}},
         {}},
        {"RequesterStateManifest",
         &ferrox::ClassOf<::RequesterStateManifest>,
         ::RequesterStateManifest::Type,
         ManifestUse::Step,
         {},
         {{"GetReference", "reference", "IReference"},
          {"GetRules", "rules", "PlayRules"},
          {"GetPlayerId", "playerId", "string"}}},
        {"ResponseManifest",
         &ferrox::ClassOf<::ResponseManifest>,
         ::ResponseManifest::Type,
         ManifestUse::Target,
         {{"Payload", ::ResponseManifest::Parameters::Payload}},
         {}},
        {"SendAllianceNotificationManifest",
         &ferrox::ClassOf<::SendAllianceNotificationManifest>,
         ::SendAllianceNotificationManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::SendAllianceNotificationManifest::Parameters::PlayerId},
          {"Notification", ::SendAllianceNotificationManifest::Parameters::Notification},
          {"Channel", ::SendAllianceNotificationManifest::Parameters::Channel}},
         {}},
        {"SendJoinRequestManifest",
         &ferrox::ClassOf<::SendJoinRequestManifest>,
         ::SendJoinRequestManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::SendJoinRequestManifest::Parameters::PlayerId},
          {"InvitedPlayerId", ::SendJoinRequestManifest::Parameters::InvitedPlayerId},
          {"GroupId", ::SendJoinRequestManifest::Parameters::GroupId}},
         {}},
        {"SendJoinRequestProcessorManifest",
         &ferrox::ClassOf<::SendJoinRequestProcessorManifest>,
         ::SendJoinRequestProcessorManifest::Type,
         ManifestUse::Step,
         {{"PlayerId", ::SendJoinRequestProcessorManifest::Parameters::PlayerId},
          {"GroupId", ::SendJoinRequestProcessorManifest::Parameters::GroupId}},
         {{"GetJoinRequestSent", "joinRequestSent", "bool"}}},
        {"SendMessageManifest",
         &ferrox::ClassOf<::SendMessageManifest>,
         ::SendMessageManifest::Type,
         ManifestUse::None,
         {{"PlayerId", ::SendMessageManifest::Parameters::PlayerId},
          {"ChatRoom", ::SendMessageManifest::Parameters::ChatRoom},
          {"TargetId", ::SendMessageManifest::Parameters::TargetId},
          {"Message", ::SendMessageManifest::Parameters::Message}},
         {}},
        {"SetAlliancePropertyManifest",
         &ferrox::ClassOf<::SetAlliancePropertyManifest>,
         ::SetAlliancePropertyManifest::Type,
         ManifestUse::None,
         {{"Property", ::SetAlliancePropertyManifest::Parameters::Property},
          {"GroupId", ::SetAlliancePropertyManifest::Parameters::GroupId}},
         {}},
        {"SetLeaderboardEntryManifest",
         &ferrox::ClassOf<::SetLeaderboardEntryManifest>,
         ::SetLeaderboardEntryManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::SetLeaderboardEntryManifest::Parameters::PlayerId},
          {"Leaderboard", ::SetLeaderboardEntryManifest::Parameters::Leaderboard},
          {"Score", ::SetLeaderboardEntryManifest::Parameters::Score},
          {"GroupId", ::SetLeaderboardEntryManifest::Parameters::GroupId}},
         {}},
        {"UpdateAWMatchmakingScoreManifest",
         &ferrox::ClassOf<::UpdateAWMatchmakingScoreManifest>,
         ::UpdateAWMatchmakingScoreManifest::Type,
         ManifestUse::Target,
         {{"Alliance", ::UpdateAWMatchmakingScoreManifest::Parameters::Alliance},
          {"Scores", ::UpdateAWMatchmakingScoreManifest::Parameters::Scores}},
         {}},
        {"UpdateCustomMatchmakingScoreManifest",
         &ferrox::ClassOf<::UpdateCustomMatchmakingScoreManifest>,
         ::UpdateCustomMatchmakingScoreManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::UpdateCustomMatchmakingScoreManifest::Parameters::PlayerId},
          {"Scores", ::UpdateCustomMatchmakingScoreManifest::Parameters::Scores},
          {"ParticipatorId", ::UpdateCustomMatchmakingScoreManifest::Parameters::ParticipatorId}},
         {}},
        {"UpdateMatchmakingScoreManifest",
         &ferrox::ClassOf<::UpdateMatchmakingScoreManifest>,
         ::UpdateMatchmakingScoreManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::UpdateMatchmakingScoreManifest::Parameters::PlayerId},
          {"Score", ::UpdateMatchmakingScoreManifest::Parameters::Score}},
         {}},
        {"WriteAllyStateManifest",
         &ferrox::ClassOf<::WriteAllyStateManifest>,
         ::WriteAllyStateManifest::Type,
         ManifestUse::Target,
         {{"PlayerId", ::WriteAllyStateManifest::Parameters::PlayerId},
          {"AllyState", ::WriteAllyStateManifest::Parameters::AllyState},
          {"GroupId", ::WriteAllyStateManifest::Parameters::GroupId}},
         {}},
    };
    // Returned by const reference to the static table: callers share one copy that they cannot
    // change through it, and references to its rows stay valid while the program runs, since
    // nothing is added after it is built.
    return entries;
}

} // namespace Vorn::Manifests
