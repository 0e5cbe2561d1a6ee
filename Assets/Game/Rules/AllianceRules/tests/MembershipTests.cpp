// Ranks, rights and recruitment: one table of rank pairs, statuses and policies against the
// refusal codes; names and the member cap; rank changes, kicks, applications and invitations.
#include "AllianceTestSupport.h"
#include "Game/Rules/State/MissionRecords.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

using Terms::RecruitmentPolicy;
using Terms::RecruitmentStatus;
using V = ValidationResult;

// Checks who may do what in an alliance and what the permitted actions then change. The first test
// sends a table of ranks, recruitment statuses and policies through the eligibility checks, which
// only answer with a code. The later ones cover names and the member cap, then run the actions,
// which change the alliance state and return an order with a history entry for the caller. In the
// action test the steps build on each other: the change of leader swaps the two members' roles,
// and the later steps rely on the new ones.
class MembershipTest : public Model::Rules::Tests::RulesTest {};

// Selects the eligibility check a row runs; each value needs its branch in the switch below.
enum class Op { Promote, Demote, Kick, Invite, Apply, Join, Manage, Leave, Disband, Summary };

struct RightsCase {
    Op op;
    AllyRank requester; // Unknown: no requester
    AllyRank target;    // Unknown: no target
    RecruitmentStatus status;
    RecruitmentPolicy policy;
    V expected;
};

TEST_F(MembershipTest, RankAndPermissionTable) {
    AllianceWorld w;
    constexpr auto Open = RecruitmentStatus::Open;
    constexpr auto Closed = RecruitmentStatus::Closed;
    // Status and policy are separate settings, and both have a Closed value. `Closed` above is the
    // status, `Shut` below is the policy.
    constexpr auto Apps = RecruitmentPolicy::Applications;
    constexpr auto Invites = RecruitmentPolicy::InvitesOnly;
    constexpr auto Shut = RecruitmentPolicy::Closed;
    constexpr auto L = AllyRank::Leader, O = AllyRank::Officer, M = AllyRank::Member,
                   I = AllyRank::Initiate, N = AllyRank::Unknown;
    // The rows also pin the order of the checks. Inviting into a closed alliance with a closed
    // policy is refused for the policy even when there is no requester, while under an Open status
    // the policy does not count. An application is tested for the open status first, then the
    // policy, then the battle rank.
    const RightsCase cases[] = {
        // promote: the target's rank one step up
        {Op::Promote, O, M, Open, Apps, V::Passed},
        {Op::Promote, O, I, Open, Apps, V::Passed},
        {Op::Promote, O, O, Open, Apps, V::AllyNotEligibleToPromote},
        {Op::Promote, L, O, Open, Apps, V::Passed},
        {Op::Promote, M, I, Open, Apps, V::RankDoesntHavePermissionToPromote},
        {Op::Promote, N, I, Open, Apps, V::RequesterIsNotInAlliance},
        {Op::Promote, L, N, Open, Apps, V::TargetIsNotInAlliance},
        // demote: one step down
        {Op::Demote, O, M, Open, Apps, V::Passed},
        {Op::Demote, O, O, Open, Apps, V::AllyNotEligibleToDemote},
        {Op::Demote, L, O, Open, Apps, V::Passed},
        {Op::Demote, M, M, Open, Apps, V::RankDoesntHavePermissionToDemote},
        // kick
        {Op::Kick, O, M, Open, Apps, V::Passed},
        {Op::Kick, O, O, Open, Apps, V::AllyNotEligibleToKick},
        {Op::Kick, L, O, Open, Apps, V::Passed},
        {Op::Kick, M, I, Open, Apps, V::RankDoesntHavePermissionToKick},
        {Op::Kick, N, I, Open, Apps, V::RequesterIsNotInAlliance},
        {Op::Kick, O, N, Open, Apps, V::TargetIsNotInAlliance},
        // invite
        {Op::Invite, O, N, Open, Shut, V::Passed},
        {Op::Invite, O, N, Closed, Invites, V::Passed},
        {Op::Invite, L, N, Closed, Shut, V::AlliancePolicyIsClosed},
        {Op::Invite, N, N, Closed, Shut, V::AlliancePolicyIsClosed},
        {Op::Invite, N, N, Open, Apps, V::RequesterIsNotInAlliance},
        {Op::Invite, M, N, Closed, Apps, V::RankDoesntHavePermissionToSendInvite},
        // apply and join (the player: level 1, battle rank 0)
        {Op::Apply, N, N, Open, Apps, V::AllianceIsOpen},
        {Op::Apply, N, N, Open, Shut, V::AllianceIsOpen},
        {Op::Apply, N, N, Closed, Invites, V::AlliancePolicyNotApplications},
        {Op::Apply, N, N, Closed, Apps, V::PlayersBattleRankIsBelowRequired},
        {Op::Join, N, N, Closed, Apps, V::AllianceIsNotOpen},
        {Op::Join, N, N, Open, Apps, V::PlayersBattleRankIsBelowRequired},
        // management, leaving, disbanding, the summary
        {Op::Manage, O, N, Open, Apps, V::Passed},
        {Op::Manage, M, N, Open, Apps, V::RankDoesntHavePermissionToManageApplication},
        {Op::Manage, N, N, Open, Apps, V::RequesterIsNotInAlliance},
        {Op::Leave, L, N, Open, Apps, V::LeaderCantLeaveAlliance},
        {Op::Leave, I, N, Open, Apps, V::Passed},
        {Op::Disband, O, N, Open, Apps, V::RankDoesntHavePermissionToDisband},
        {Op::Disband, L, N, Open, Apps, V::Passed},
        {Op::Summary, O, N, Open, Apps, V::RankDoesntHavePermissionToChangeSummary},
        {Op::Summary, L, N, Open, Apps, V::Passed},
    };
    int row = 0;
    for (const RightsCase& c : cases) {
        ++row;
        // One world serves all rows, so every row sets status and policy again and nothing carries
        // over from the row before.
        w.A().recruitmentStatus = c.status;
        w.A().recruitmentPolicy = c.policy;
        // The player's battle rank is 0, so requiring 1 makes this the refusal that applications
        // and joins reach once status and policy have let them through.
        w.A().playerBattleRankRequired = 1;
        // Loose records that are never registered with the alliance: the checks judge by the
        // member info they are handed.
        auto requesterState = Ally("r", c.requester);
        auto targetState = Ally("t", c.target);
        // Unknown stands for nobody, so the check receives null and not a record that carries the
        // Unknown rank.
        Rules::IAllyInfo* requester =
            c.requester == AllyRank::Unknown ? nullptr : requesterState.Get();
        Rules::IAllyInfo* target = c.target == AllyRank::Unknown ? nullptr : targetState.Get();
        // A smaller enum value is the more senior rank, so a promotion subtracts one: Member
        // becomes Officer, Officer becomes Leader. Without a target there is no rank to step from;
        // Member merely fills the argument, as the missing target is refused anyway.
        const AllyRank up = c.target == AllyRank::Unknown
                                ? AllyRank::Member
                                : static_cast<AllyRank>(static_cast<int>(c.target) - 1);
        // The same step in the other direction: Officer + 1 is Member, Member + 1 is Initiate.
        const AllyRank down = c.target == AllyRank::Unknown
                                  ? AllyRank::Member
                                  : static_cast<AllyRank>(static_cast<int>(c.target) + 1);
        // No row expects InvalidArgs, so an Op without a branch in the switch would fail its row
        // and not pass with a stale answer.
        V got = V::InvalidArgs;
        auto& a = *w.alliance;
        switch (c.op) {
        case Op::Promote:
            got = a.IsAllyEligibleToChangeRankForOtherAlly(requester, target, up);
            break;
        case Op::Demote:
            got = a.IsAllyEligibleToChangeRankForOtherAlly(requester, target, down);
            break;
        case Op::Kick:
            got = a.IsAllyEligibleToKickOtherAlly(requester, target);
            break;
        case Op::Invite:
            got = a.IsAllyEligibleToSendInvites(requester);
            break;
        case Op::Apply:
            got = a.IsPlayerEligibleToSendApplication(w.player.rules.Get());
            break;
        case Op::Join:
            got = a.IsPlayerEligibleToJoinAlliance(w.player.rules.Get());
            break;
        case Op::Manage:
            got = a.IsAllyEligibleToManageApplication(requester);
            break;
        case Op::Leave:
            got = a.IsAllyEligibleToLeaveAlliance(requester);
            break;
        case Op::Disband:
            got = a.IsAllyEligibleToDisbandAlliance(requester);
            break;
        case Op::Summary:
            got = a.IsAllyEligibleToChangeSummary(requester);
            break;
        }
        // Compares names so that a failure prints readable codes. Rows are counted from 1, in
        // table order.
        EXPECT_EQ(Name(got), Name(c.expected)) << "row " << row;
    }
    // Ranks move one step at a time; seniority is the declaration index.
    EXPECT_EQ(w.alliance->IsAllyEligibleToChangeRankForOtherAlly(Ally("r", L).Get(),
                                                                 Ally("t", M).Get(), L),
              V::NewRankIsInvalid);
    // An officer promoting another officer fails on seniority first (the checks' order), so the
    // leader-rank refusal is never reached by a ranked requester.
    EXPECT_EQ(w.alliance->IsAllyEligibleToChangeRankForOtherAlly(Ally("r", O).Get(),
                                                                 Ally("t", O).Get(), L),
              V::AllyNotEligibleToPromote);
    // Going from no rank to Initiate counts as a valid single step, while keeping the same rank is
    // no change and is refused.
    EXPECT_TRUE(AllianceRules::IsNewRankValid(AllyRank::Unknown, AllyRank::Initiate));
    EXPECT_FALSE(AllianceRules::IsNewRankValid(AllyRank::Member, AllyRank::Member));
    EXPECT_TRUE(AllianceRules::RankHavePermission(O, Terms::AllyPermission::AssignKeycard));
    EXPECT_FALSE(AllianceRules::RankHavePermission(O, Terms::AllyPermission::ChangeLeader));
    // For a value cast from 40 the officer is refused and the leader granted: the leader's rights
    // do not depend on which permission is asked for.
    EXPECT_FALSE(AllianceRules::RankHavePermission(O, static_cast<Terms::AllyPermission>(40)));
    EXPECT_TRUE(AllianceRules::RankHavePermission(L, static_cast<Terms::AllyPermission>(40)));
}

TEST_F(MembershipTest, NamesAndMemberCap) {
    AllianceWorld w(
        "", R"(alliance_name_min_length="3" alliance_name_max_length="6" alliance_member_cap="8")");
    // Both length limits are inclusive: a_1 has exactly 3 characters and abcdef exactly 6. Digits
    // and underscores are accepted after the first character but not as the first, and spaces and
    // hyphens are refused.
    const std::pair<const char*, V> ids[] = {
        {"a_1", V::Passed},
        {"abcdef", V::Passed},
        {"ab", V::AllianceIdInvalid},
        {"abcdefg", V::AllianceIdInvalid},
        {"1ab", V::AllianceIdInvalid},
        {"a b", V::AllianceIdInvalid},
        {"ab-c", V::AllianceIdInvalid},
        {"", V::AllianceIdInvalid},
        {"_ab", V::AllianceIdInvalid},
    };
    for (const auto& [id, expected] : ids)
        EXPECT_EQ(w.alliance->ValidateAllianceId(S(id)), expected) << id;
    // A null id is answered with the same code as a malformed one, so callers need no check of
    // their own.
    EXPECT_EQ(w.alliance->ValidateAllianceId(nullptr), V::AllianceIdInvalid);
    EXPECT_EQ(w.alliance->ValidateDisplayName(S("1ab")), V::AllianceDisplayNameInvalid);
    EXPECT_EQ(w.alliance->ValidateDisplayName(S("Abc")), V::Passed);
    // The cap is the tuning's 8 plus the headquarters' +2.
    EXPECT_EQ(w.alliance->GetEffectiveMaxAllies(), 10);
    // The argument is the number of members before the newcomer: 9 leaves room for a tenth, 10
    // does not.
    EXPECT_EQ(w.alliance->CheckMemberCap(9), V::Passed);
    EXPECT_EQ(w.alliance->CheckMemberCap(10), V::AllianceMemberCapReached);
}

// The player described as a PvP opponent (the attacker of a defence report) carries the name of
// the alliance the play rules hold, and none without one.
TEST_F(MembershipTest, ThePlayerAsAnOpponentCarriesTheAllianceName) {
    AllianceWorld w;
    const auto alone = w.player.rules->SelfAsOpponent(S("me"));
    // Accepts a null name as well as an empty one for a player without an alliance.
    EXPECT_EQ(alone->alliance ? U(alone->alliance) : std::string(), "");
    w.player.rules->AssignAlliance(w.alliance);
    const auto self = w.player.rules->SelfAsOpponent(S("me"));
    // The name is carried in two places, on the opponent and on its state, and both have to agree.
    EXPECT_EQ(U(self->alliance), "abc");
    EXPECT_EQ(U(self->state->alliance), "abc");
}

TEST_F(MembershipTest, RankChangesKicksAndInvitations) {
    AllianceWorld w;
    auto leader = w.Member("p1", AllyRank::Leader);
    auto officer = w.Member("p2", AllyRank::Officer);
    // The requester comes first, the target second. Making someone Leader is a handover: p2 takes
    // the rank and the ownership, and p1 drops to Officer in the same call, so the alliance does
    // not end up with two leaders.
    auto push = w.alliance->ChangeRankOrder(leader.Get(), officer.Get(), AllyRank::Leader);
    EXPECT_TRUE(push->wasPromoted);
    EXPECT_EQ(U(push->playerId), "p2");
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "p2 was promoted to Leader by p1");
    EXPECT_EQ(leader->rank, AllyRank::Officer);
    EXPECT_EQ(U(w.A().ownerId), "p2");
    // The entry travels in the returned order and is not added to the alliance's history by this
    // call.
    EXPECT_EQ(w.A().history->Count(), 0);
    // The variables keep their first names, but the roles are reversed by now: `officer` is the
    // Leader and may demote `leader`, who is an Officer.
    auto demote = w.alliance->ChangeRankOrder(officer.Get(), leader.Get(), AllyRank::Member);
    EXPECT_FALSE(demote->wasPromoted);
    EXPECT_EQ(U(demote->historyEntry->GetDescription()), "p1 was demoted to Member by p2");
    // A kick removes the target's soldier only.
    ASSERT_TRUE(w.alliance->GetSoldier(S("p1")));
    auto kick = w.alliance->KickAlly(officer.Get(), leader.Get(), S("abc"));
    EXPECT_FALSE(w.alliance->GetSoldier(S("p1")));
    EXPECT_TRUE(w.alliance->GetSoldier(S("p2")));
    EXPECT_EQ(U(kick->historyEntry->GetDescription()), "p1 was kicked by p2");
    // The last two arguments are the required player level, 7, and the required battle rank, 3, in
    // that order.
    auto policy = w.alliance->ChangeRecruitmentPolicy(
        officer.Get(), Terms::RecruitmentStatus::Closed, RecruitmentPolicy::InvitesOnly, 7, 3);
    EXPECT_EQ(w.A().playerLevelRequired, 7);
    EXPECT_EQ(w.A().recruitmentPolicy, RecruitmentPolicy::InvitesOnly);
    EXPECT_EQ(policy->playerBattleRankRequired, 3);
    auto accepted = w.alliance->AcceptApplication(S("p5"), S("Eve"));
    EXPECT_EQ(U(accepted->allianceId), "abc");
    EXPECT_EQ(U(accepted->historyEntry->GetDescription()), "Eve joined the alliance");
    // Invitations are keyed by groupName: the second one for xyz replaces the first, so one
    // remains and it holds guildLevel 2.
    auto first = ferrox::New<State::InviteState>();
    first->groupName = S("xyz");
    first->guildLevel = 1;
    auto second = ferrox::New<State::InviteState>();
    second->groupName = S("xyz");
    second->guildLevel = 2;
    w.alliance->AddInvite(first);
    w.alliance->AddInvite(second);
    EXPECT_EQ(w.A().allianceInvites->Count(), 1);
    EXPECT_EQ(w.alliance->GetInvite(S("xyz"))->guildLevel, 2);
    w.alliance->RemoveInvite(S("xyz"));
    EXPECT_FALSE(w.alliance->GetInvite(S("xyz")));
    // The summary: none keeps a field; the description's "\n" becomes a line break.
    w.alliance->ChangeSummary(S(""), nullptr, S("one\\ntwo"));
    EXPECT_EQ(U(w.alliance->GetDisplayName()), "abc");
    EXPECT_EQ(U(w.alliance->GetBanner()), "banner1");
    EXPECT_EQ(U(w.alliance->GetDescription()), "one\ntwo");
    // The player's own alliance limits.
    EXPECT_EQ(w.player.rules->IsPlayerEligibleToUseAlliance(), V::Passed);
    EXPECT_EQ(w.player.rules->GetKeycardCap(), 4);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
