// The membership family: ranks and permissions, recruitment, rank changes, kicks and leaving,
// applications and invitations, the summary, names and the member cap, and the reads of the
// alliance's identity and roster.
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceRulesHelpers.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Enums.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/PlayState.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using namespace Helpers;

namespace {
// Rank comparisons go through this position among the enum's fields, and the checks below treat a
// smaller index as the higher rank. Reordering the fields of AllyRank would therefore change who
// may promote, demote or kick whom.
std::int32_t Index(AllyRank rank) {
    return Plexa::Enums<AllyRank>::GetFieldIndex(rank);
}
} // namespace

// Rights depend on the numeric value of the permission: 0 to 3 belong to the leader alone, 4 to 12
// to leader and officers. A value outside both ranges falls back to the leader, so a permission
// added after 12 is closed to officers until the range is widened.
bool AllianceRules::RankHavePermission(AllyRank rank, AllyPermission permission) {
    const auto value = static_cast<std::int32_t>(permission);
    if (value >= 0 && value <= 3)
        return rank == AllyRank::Leader;
    if (value >= 4 && value <= 12)
        return rank == AllyRank::Leader || rank == AllyRank::Officer;
    return rank == AllyRank::Leader;
}

// A rank may move by exactly one step in either direction, and staying put is refused. From index
// 2, both 1 and 3 are valid but 4 is not. A target of Unknown rank is exempt from the step rule
// and may take any other rank.
bool AllianceRules::IsNewRankValid(AllyRank targetCurrentRank, AllyRank newRank) {
    const std::int32_t i = Index(targetCurrentRank);
    const std::int32_t j = Index(newRank);
    return j != i && (targetCurrentRank == AllyRank::Unknown || j - i == 1 || i - j == 1);
}

// Checks run from the general to the specific and the first failure is returned: both allies
// present, a valid step, then the rules for the direction of the change. It only judges;
// ChangeRankOrder carries the change out.
ValidationResult AllianceRules::IsAllyEligibleToChangeRankForOtherAlly(IAllyInfo* requester,
                                                                       IAllyInfo* target,
                                                                       AllyRank newRank) {
    if (!requester)
        return ValidationResult::RequesterIsNotInAlliance;
    if (!target)
        return ValidationResult::TargetIsNotInAlliance;
    const std::int32_t r = Index(requester->GetRank());
    const std::int32_t t = Index(target->GetRank());
    const std::int32_t n = Index(newRank);
    if (!IsNewRankValid(target->GetRank(), newRank))
        return ValidationResult::NewRankIsInvalid;
    if (n < t) {
        if (!RankHavePermission(requester->GetRank(), AllyPermission::PromoteAlly))
            return ValidationResult::RankDoesntHavePermissionToPromote;
        // The requester must stand strictly above the target's current rank. With the requester at
        // 1 and the target at 2 the promotion may go on; at equal indices it is refused, which
        // also stops allies from promoting themselves.
        if (r >= t)
            return ValidationResult::AllyNotEligibleToPromote;
        // Holding PromoteAlly is not enough when the target is already an officer or leader, since
        // the next step up would touch the leadership; that is reserved for the leader.
        if ((target->GetRank() == AllyRank::Leader || target->GetRank() == AllyRank::Officer) &&
            requester->GetRank() != AllyRank::Leader)
            return ValidationResult::LeaderRankRequiredToPromoteAlly;
    } else {
        // Equal indices were already turned away by IsNewRankValid, so this branch deals with real
        // demotions only.
        if (!RankHavePermission(requester->GetRank(), AllyPermission::DemoteAlly))
            return ValidationResult::RankDoesntHavePermissionToDemote;
        if (r >= t)
            return ValidationResult::AllyNotEligibleToDemote;
    }
    return ValidationResult::Passed;
}

ValidationResult AllianceRules::IsAllyEligibleToKickOtherAlly(IAllyInfo* requester,
                                                              IAllyInfo* target) {
    if (!requester)
        return ValidationResult::RequesterIsNotInAlliance;
    if (!target)
        return ValidationResult::TargetIsNotInAlliance;
    if (!RankHavePermission(requester->GetRank(), AllyPermission::KickAlly))
        return ValidationResult::RankDoesntHavePermissionToKick;
    // Requires a strictly higher rank, so allies of the same rank cannot kick each other and
    // nobody can kick themselves.
    if (Index(requester->GetRank()) >= Index(target->GetRank()))
        return ValidationResult::AllyNotEligibleToKick;
    return ValidationResult::Passed;
}

ValidationResult AllianceRules::IsAllyEligibleToDisbandAlliance(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::DisbandAlliance,
                     ValidationResult::RankDoesntHavePermissionToDisband);
}

ValidationResult AllianceRules::IsAllyEligibleToManageApplication(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::ManageApplications,
                     ValidationResult::RankDoesntHavePermissionToManageApplication);
}

// Invitations are blocked only when status and policy are both Closed. A closed alliance that
// still takes applications can send them, subject to the rank check. The alliance's setting is
// tested first, so it is the reported reason even for a requester without the permission.
ValidationResult AllianceRules::IsAllyEligibleToSendInvites(IAllyInfo* requester) {
    if (S().recruitmentStatus == RecruitmentStatus::Closed &&
        S().recruitmentPolicy == RecruitmentPolicy::Closed)
        return ValidationResult::AlliancePolicyIsClosed;
    return RankCheck(requester, AllyPermission::SendInvites,
                     ValidationResult::RankDoesntHavePermissionToSendInvite);
}

// The leader has to hand over first: promoting another ally to Leader through ChangeRankOrder
// turns the requester into an officer, who then passes this check.
ValidationResult AllianceRules::IsAllyEligibleToLeaveAlliance(IAllyInfo* requester) {
    if (!requester)
        return ValidationResult::RequesterIsNotInAlliance;
    if (requester->GetRank() == AllyRank::Leader)
        return ValidationResult::LeaderCantLeaveAlliance;
    return ValidationResult::Passed;
}

ValidationResult AllianceRules::IsAllyEligibleToChangeSummary(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::ChangeSummary,
                     ValidationResult::RankDoesntHavePermissionToChangeSummary);
}

ValidationResult AllianceRules::IsAllyEligibleToChangeAllianceName(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::ChangeAllianceName,
                     ValidationResult::RankDoesntHavePermissionToChangeAllianceName);
}

ValidationResult AllianceRules::IsAllyEligibleToSetWarTimeslot(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::SetWarTimeSlot,
                     ValidationResult::RankDoesntHavePermissionToSetWarTimeSlot);
}

// Only a Closed status blocks joining; the recruitment policy is not consulted. The requirements
// are inclusive, so a level of 10 meets a required 10. A player below both thresholds is told
// about the battle rank, because it is tested first.
ValidationResult AllianceRules::IsPlayerEligibleToJoinAlliance(PlayRules* player) {
    if (S().recruitmentStatus == RecruitmentStatus::Closed)
        return ValidationResult::AllianceIsNotOpen;
    if (player->GetPlayerBattleRank() < S().playerBattleRankRequired)
        return ValidationResult::PlayersBattleRankIsBelowRequired;
    if (player->GetPlayerLevel() < S().playerLevelRequired)
        return ValidationResult::PlayersLevelIsBelowRequired;
    return ValidationResult::Passed;
}

// Applications are for alliances that cannot simply be joined, so an Open status is refused here,
// and the policy must be Applications. The thresholds are the same inclusive ones as for joining,
// read from the play state.
ValidationResult AllianceRules::IsPlayerEligibleToSendApplication(PlayRules* player) {
    if (S().recruitmentStatus == RecruitmentStatus::Open)
        return ValidationResult::AllianceIsOpen;
    if (S().recruitmentPolicy != RecruitmentPolicy::Applications)
        return ValidationResult::AlliancePolicyNotApplications;
    ferrox::Ref<Model::State::PlayState> playState = player->GetPlayState();
    if (playState->battleRank < S().playerBattleRankRequired)
        return ValidationResult::PlayersBattleRankIsBelowRequired;
    if (playState->playerLevel < S().playerLevelRequired)
        return ValidationResult::PlayersLevelIsBelowRequired;
    return ValidationResult::Passed;
}

// Expects the count before the new member is added: with a cap of 30, a count of 29 passes and 30
// is refused. The log shows the effective cap followed by the configured one in brackets, which
// tells whether effects have changed it.
ValidationResult AllianceRules::CheckMemberCap(std::int32_t currentMemberCount) {
    const std::int32_t cap = GetEffectiveMaxAllies();
    if (_logger)
        _logger->Log("[AllianceRules] CheckMemberCap(): cap: %d (%d)", cap,
                     Cfg().alliance_member_cap);
    return currentMemberCount < cap ? ValidationResult::Passed
                                    : ValidationResult::AllianceMemberCapReached;
}

// Accepts ASCII letters, digits and underscores, with a letter in first place: "Ab_9" passes,
// while "9ab", "_ab" and "a b" fail. Accented and other non-ASCII letters are refused too. The
// empty check has to come first, because text[0] is read right after it.
bool AllianceRules::ValidateName(const ferrox::StringRef& name) {
    if (!name || name->GetLength() == 0)
        return false;
    const std::u16string_view text = name->View();
    const auto letter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    if (!letter(text[0]))
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

// Both length limits are inclusive and come from the configuration, while the permitted characters
// are fixed in ValidateName.
ValidationResult AllianceRules::ValidateAllianceId(const ferrox::StringRef& allianceId) {
    if (!allianceId || allianceId->GetLength() < GetMinAllianceIdLength() ||
        allianceId->GetLength() > GetMaxAllianceIdLength() || !ValidateName(allianceId))
        return ValidationResult::AllianceIdInvalid;
    return ValidationResult::Passed;
}

// Display names follow the same length and character rules as ids, so spaces are refused here as
// well; only the returned error differs.
ValidationResult AllianceRules::ValidateDisplayName(const ferrox::StringRef& name) {
    if (!name || name->GetLength() < GetMinAllianceIdLength() ||
        name->GetLength() > GetMaxAllianceIdLength() || !ValidateName(name))
        return ValidationResult::AllianceDisplayNameInvalid;
    return ValidationResult::Passed;
}

std::int32_t AllianceRules::GetMinAllianceIdLength() {
    return Cfg().alliance_name_min_length;
}
std::int32_t AllianceRules::GetMaxAllianceIdLength() {
    return Cfg().alliance_name_max_length;
}

// Applies the change without checking eligibility, so IsAllyEligibleToChangeRankForOtherAlly
// belongs before it. It updates the states in place and returns the push describing the change,
// with a history entry that matches its direction.
ferrox::Ref<Pushes::AllianceRankChangedPush>
AllianceRules::ChangeRankOrder(AllyState* requester, AllyState* target, AllyRank newRank) {
    ferrox::Ref<Pushes::AllianceRankChangedPush> push =
        Pushes::AllianceRankChangedPush::New(target->playerId);
    push->newRank = newRank;
    // The old index must be taken before target->rank is overwritten; afterwards both indices
    // would be equal and each change would be recorded as a demotion. Going from index 2 to 1
    // counts as a promotion.
    const std::int32_t oldIndex = Index(target->rank);
    const std::int32_t newIndex = Index(newRank);
    target->rank = newRank;
    if (newIndex < oldIndex) {
        push->historyEntry = State::PromoteOp::New(requester->nickname, target->nickname, newRank);
        push->wasPromoted = true;
    } else {
        push->historyEntry = State::DemoteOp::New(requester->nickname, target->nickname, newRank);
        push->wasPromoted = false;
    }
    // Making someone leader is a handover: the requester drops to officer and ownership moves to
    // the target in the same call, so the two never hold the Leader rank together afterwards.
    if (newRank == AllyRank::Leader) {
        requester->rank = AllyRank::Officer;
        S().ownerId = target->playerId;
    }
    return push;
}

// Stores the settings through the overload below, then repeats the same values in the push and in
// its history entry, so that receivers need not read the alliance state.
ferrox::Ref<Pushes::AlliancePolicyChangedPush>
AllianceRules::ChangeRecruitmentPolicy(AllyState* requester, RecruitmentStatus status,
                                       RecruitmentPolicy policy, std::int32_t playerLevelRequired,
                                       std::int32_t playerBattleRankRequired) {
    ChangeRecruitmentPolicy(status, policy, playerLevelRequired, playerBattleRankRequired);
    ferrox::Ref<Pushes::AlliancePolicyChangedPush> push =
        Pushes::AlliancePolicyChangedPush::New(requester->playerId);
    push->status = status;
    push->policy = policy;
    push->playerLevelRequired = playerLevelRequired;
    push->playerBattleRankRequired = playerBattleRankRequired;
    push->historyEntry = State::ChangePolicyOp::New(requester->nickname, status, policy,
                                                    playerLevelRequired, playerBattleRankRequired);
    return push;
}

// Overwrites all four settings at once, so a caller changing just one must pass the current values
// of the others. No range check is made on the required level or battle rank.
void AllianceRules::ChangeRecruitmentPolicy(RecruitmentStatus status, RecruitmentPolicy policy,
                                            std::int32_t playerLevelRequired,
                                            std::int32_t playerBattleRankRequired) {
    AllianceState& s = S();
    s.recruitmentStatus = status;
    s.recruitmentPolicy = policy;
    s.playerLevelRequired = playerLevelRequired;
    s.playerBattleRankRequired = playerBattleRankRequired;
}

// Takes the target out of its structure before building the push. The requester's right to kick is
// not tested here but in IsAllyEligibleToKickOtherAlly.
ferrox::Ref<Pushes::AllianceKickPush> AllianceRules::KickAlly(AllyState* requester,
                                                              AllyState* target,
                                                              const ferrox::StringRef& allianceId) {
    LeaveAlliance(target);
    ferrox::Ref<Pushes::AllianceKickPush> push = Pushes::AllianceKickPush::New(target->playerId);
    push->allianceId = allianceId;
    push->historyEntry = State::KickOp::New(requester->nickname, target->nickname);
    return push;
}

// Works on the war side only: it finds the structure holding the ally's soldier and removes that
// soldier from it. An ally stationed nowhere is left as is, without an error. The roster and
// membersCount are not changed here.
void AllianceRules::LeaveAlliance(AllyState* ally) {
    ferrox::Ref<W::StructureState> structure = GetStructureWithSoldier(ally->playerId);
    if (!structure)
        return;
    auto& soldiers = *structure->soldiers;
    for (std::int32_t i = 0; i < soldiers.Count(); ++i)
        if (SameId(soldiers[i]->playerId, ally->playerId)) {
            // Returning straight after the removal matters, since RemoveAt shifts the later
            // soldiers down and going on with the loop would skip one. Only the first match is
            // removed.
            soldiers.RemoveAt(i);
            return;
        }
}

// Builds the push and its join entry but does not add the player to the roster. The alliance's
// name serves as its id in the push.
ferrox::Ref<Pushes::AllianceApplicationAcceptedPush>
AllianceRules::AcceptApplication(const ferrox::StringRef& playerId,
                                 const ferrox::StringRef& nickname) {
    ferrox::Ref<Pushes::AllianceApplicationAcceptedPush> push =
        Pushes::AllianceApplicationAcceptedPush::New(playerId);
    push->allianceId = S().name;
    push->historyEntry = State::JoinOp::New(nickname);
    return push;
}

ferrox::Ref<Pushes::AllianceApplicationRejectedPush>
AllianceRules::RejectApplication(const ferrox::StringRef& playerId) {
    return Pushes::AllianceApplicationRejectedPush::New(playerId);
}

ferrox::Ref<Pushes::AllianceInviteSentPush>
AllianceRules::SendInvite(const ferrox::StringRef& playerId) {
    return Pushes::AllianceInviteSentPush::New(playerId);
}

// A null argument means "leave unchanged", so callers can update a single field. An empty text is
// not null and does replace the old one; for the display name this makes GetDisplayName fall back
// to the alliance's name.
void AllianceRules::ChangeSummary(const ferrox::StringRef& displayName,
                                  const ferrox::StringRef& banner,
                                  const ferrox::StringRef& description) {
    AllianceState& s = S();
    if (displayName)
        s.displayName = displayName;
    if (banner)
        s.banner = banner;
    if (description)
        s.description = description;
}

void AllianceRules::ClearInvites() {
    S().allianceInvites->Clear();
}
// Invitations are keyed by groupName, so a second one from the same group replaces the first
// instead of piling up. RemoveInvite and GetInvite look entries up by the same key under the name
// allianceId.
void AllianceRules::AddInvite(const ferrox::Ref<State::InviteState>& inviteState) {
    S().allianceInvites->set_Item(inviteState->groupName, inviteState);
}
void AllianceRules::RemoveInvite(const ferrox::StringRef& allianceId) {
    S().allianceInvites->Remove(allianceId);
}
// The reference stays null when the lookup finds nothing, so callers must test the result before
// using it.
ferrox::Ref<State::InviteState> AllianceRules::GetInvite(const ferrox::StringRef& allianceId) {
    ferrox::Ref<State::InviteState> invite;
    S().allianceInvites->TryGetValue(allianceId, &invite);
    return invite;
}

ferrox::StringRef AllianceRules::GetName() {
    return S().name;
}
ferrox::StringRef AllianceRules::GetDisplayName() {
    const ferrox::StringRef& shown = S().displayName;
    return shown && shown->GetLength() > 0 ? shown : S().name;
}
ferrox::StringRef AllianceRules::GetTag() {
    return S().tag;
}
ferrox::StringRef AllianceRules::GetBanner() {
    return S().banner;
}
// The stored text keeps line breaks as a backslash followed by the letter n, and each such pair
// becomes one newline here. Four characters a, backslash, n, b come out as three. The stored
// description itself is not altered, and a missing one is returned as null.
ferrox::StringRef AllianceRules::GetDescription() {
    const ferrox::StringRef& text = S().description;
    if (!text)
        return nullptr;
    std::u16string out;
    const std::u16string_view view = text->View();
    for (std::size_t i = 0; i < view.size(); ++i) {
        // The bounds test keeps a backslash at the very end from reading past the text; it is
        // copied as it is, like a backslash before any character other than n.
        if (view[i] == u'\\' && i + 1 < view.size() && view[i + 1] == u'n') {
            out.push_back(u'\n');
            // Steps over the n as well, which would otherwise be copied after the newline.
            ++i;
        } else {
            out.push_back(view[i]);
        }
    }
    return ferrox::NewStringUtf16(out);
}
RecruitmentStatus AllianceRules::GetRecruitmentStatus() {
    return S().recruitmentStatus;
}
RecruitmentPolicy AllianceRules::GetRecruitmentPolicy() {
    return S().recruitmentPolicy;
}
std::int32_t AllianceRules::GetPlayerLevelRequired() {
    return S().playerLevelRequired;
}
std::int32_t AllianceRules::GetBattleRankRequired() {
    return S().playerBattleRankRequired;
}
State::HistoryList AllianceRules::GetHistory() {
    return S().history;
}
State::ApplicationList AllianceRules::GetApplications() {
    return S().allianceApplications;
}
ferrox::StringRef AllianceRules::GetLeaderName() {
    return S().leaderNickname;
}
// Returns the stored counter and does not count the roster, so code that changes the roster has to
// keep the two in step.
std::int32_t AllianceRules::GetMembersCount() {
    return S().membersCount;
}
std::int64_t AllianceRules::GetCreationTimeMS() {
    return S().creationTimeMS;
}
State::RosterList AllianceRules::GetRoster() {
    return S().roster;
}
// Scans the roster in order and returns the first ally whose id matches exactly, including case,
// or null if there is none. The returned reference is the roster's own entry, so changes made
// through it, such as those of ChangeRankOrder, affect the alliance directly.
ferrox::Ref<AllyState> AllianceRules::GetAllyState(const ferrox::StringRef& playerId) {
    for (const auto& ally : *S().roster)
        if (SameId(ally->playerId, playerId))
            return ally;
    return nullptr;
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
