// Joining, leaving and kicking.
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;

// Kick names its own response factory because its Execute fills the history entry of an
// AllianceKickOrderResponse. Leave and kick also carry the my-alliance interface; join does not,
// since its player must not have an alliance yet.
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceJoinOrder, VORN_ALLIANCEJOINORDER_ARGS, )
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceLeaveOrder, VORN_ALLIANCELEAVEORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceKickOrder, VORN_ALLIANCEKICKORDER_ARGS,
                             VORN_RESPONSE_FACTORY(AllianceKickOrderResponse),
                             VORN_MY_ALLIANCE_INTERFACE)

// ---- Join ----

void AllianceJoinOrder::BuildSteps(PipelineBuilder& pipeline,
                                   AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using My = ::MyAllianceStateManifest::Parameters;
    // Has to come first: the two steps below pass states.playerId, which only this callback fills.
    // Their parameters are lambdas so that the id is read when a step asks for it, not now, while
    // the pipeline is still being put together and the id is unset.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.playerRules = Requester::GetRules(c);
             states.playerId = Requester::GetPlayerId(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.playerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }},
          {A::LoadStatus, [] { return Value(true); }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
             // The size is read only for an alliance that was found. Otherwise the count keeps its
             // initial value, and Validate refuses on the missing rules before it gets to the
             // count.
             if (states.allianceRules)
                 states.allianceMemberCount = ::AllianceStateManifest::Context::GetGroupSize(c);
         });
    // Looks up the alliance the player already belongs to, if there is one. No GroupId is passed,
    // so the answer does not depend on the alliance being joined, and non-null rules here mean the
    // player is taken.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.playerId); }},
          {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) {
             states.playerAlliance = ::MyAllianceStateManifest::Context::GetRules(c);
         });
}

// The first check that fails decides the code in the response. The null check must stay on top
// because the later checks call into allianceRules. A player who already has an alliance and tries
// to join one at war gets CantJoinAllianceDuringWar, as the war is tested earlier.
bool AllianceJoinOrder::Validate() {
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.allianceRules->InWar())
        return Refuse(ValidationResult::CantJoinAllianceDuringWar);
    if (states.playerAlliance)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    // A count of zero skips the cap and leaves the decision to the eligibility rule. Otherwise the
    // cap is tested with the size read before the join: for a group of 30 the rule is asked about
    // 30, and a code other than Passed goes into the response unchanged.
    if (states.allianceMemberCount != 0) {
        ValidationResult cap = states.allianceRules->CheckMemberCap(states.allianceMemberCount);
        if (cap != ValidationResult::Passed)
            return Refuse(cap);
    }
    return Refuse(states.allianceRules->IsPlayerEligibleToJoinAlliance(states.playerRules.Get()));
}

// Prepares the data that RegisterOwnTargets later hands to the backend; no target is registered
// here. It relies on Validate having found the alliance rules.
void AllianceJoinOrder::Execute() {
    ferrox::StringRef nickname = states.playerRules->GetPlayerNickname();
    ferrox::Ref<HistoryOps::JoinOp> entry = HistoryOps::JoinOp::New(nickname);
    // The same entry object is kept for the history target and put into the push, so the stored
    // history and the notified members get identical content.
    states.historyEntry = entry;
    // A new ally starts as Initiate. The state is kept because the WriteAllyState target needs it
    // after Execute has returned.
    states.newAllyState = states.allianceRules->CreateAllyState(
        states.playerId, states.playerRules->GetPlayerNickname(), AllyRank::Initiate,
        states.playerRules.Get());
    ferrox::Ref<Pushes::AllianceJoinPush> push = Pushes::AllianceJoinPush::New(states.playerId);
    push->allianceId = args->allianceId;
    push->historyEntry = entry;
    // Stores the push with the order, where BroadcastPushes finds it. A push that is only created
    // and not added here would not be sent.
    AddPush(states.playerId, push);
    RecordRevision(push->revision);
}

// Runs only after validation passed, so the rules and the new ally state are set. The ids and the
// state are copied to locals first, which lets each target lambda hold its own values instead of
// capturing the order.
void AllianceJoinOrder::RegisterOwnTargets(TargetsRegister& targets,
                                           AbstractTargetsFactory& factory) {
    ferrox::StringRef group = args->allianceId;
    ferrox::StringRef player = states.playerId;
    ferrox::Ref<AllyState> ally = states.newAllyState;
    Target(targets, factory, ferrox::ClassOf<::JoinGroupTargetManifest>(),
           {{::JoinGroupTargetManifest::Parameters::GroupId, [group] { return Value(group); }},
            {::JoinGroupTargetManifest::Parameters::PlayerId, [player] { return Value(player); }}});
    using W = ::WriteAllyStateManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::WriteAllyStateManifest>(),
           {{W::GroupId, [group] { return Value(group); }},
            {W::PlayerId, [player] { return Value(player); }},
            {W::AllyState, [ally] { return Value(ally); }}});
    // The player has an alliance from now on, and Validate turns such a player away from any
    // further join, so open applications and invites are cleared together with the join.
    Target(targets, factory, ferrox::ClassOf<::ClearApplicationsListForPlayerManifest>(),
           {{::ClearApplicationsListForPlayerManifest::Parameters::PlayerId,
             [player] { return Value(player); }}});
    Target(targets, factory, ferrox::ClassOf<::ClearInvitesListForPlayerManifest>(),
           {{::ClearInvitesListForPlayerManifest::Parameters::PlayerId,
             [player] { return Value(player); }}});
    BroadcastPushes(targets, factory, group);
    // The entry is filed under the name from the alliance state, whereas the group targets above
    // use the id from the arguments.
    History(targets, factory, states.allianceRules->GetState()->name, states.historyEntry);
    AddPlayerLeaderboardEntries(states.allianceRules.Get(), player, targets, factory);
}

// ---- Leave ----

void AllianceLeaveOrder::BuildSteps(PipelineBuilder& pipeline,
                                    AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterPlayerId = Requester::GetPlayerId(c);
             states.requesterRules = Requester::GetRules(c);
             states.reference = Requester::GetReference(c);
             // states.reference is a bare interface pointer. Holding the same object through an
             // ObjectRef keeps it available until RegisterOwnTargets passes the pointer to
             // DescheduleWar.
             states.referenceObject =
                 ferrox::ObjectRef(dynamic_cast<System::Object*>(states.reference));
         });
    // This step and the next both take the group from args->allianceId, so the rules and the ally
    // state describe the same alliance. Both also need the player id from the step above.
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
             states.allianceMemberCount = ::AllianceStateManifest::Context::GetGroupSize(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
}

bool AllianceLeaveOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    // Must precede the war and eligibility checks, which call into the rules.
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.allianceRules->InWar())
        return Refuse(ValidationResult::AllyCantLeaveDuringWar);
    // The rules have the last word on the ally's state, and their code is recorded whether it
    // passes or not.
    return Refuse(
        states.allianceRules->IsAllyEligibleToLeaveAlliance(states.requesterAllyState.Get()));
}

// Updates the rules first, then builds the history entry from the ally's nickname. As with
// joining, one entry serves both the push and the history target, and the backend is reached only
// through the targets registered later.
void AllianceLeaveOrder::Execute() {
    states.allianceRules->LeaveAlliance(states.requesterAllyState.Get());
    ferrox::Ref<HistoryOps::LeaveOp> entry =
        HistoryOps::LeaveOp::New(states.requesterAllyState->nickname);
    states.historyEntry = entry;
    ferrox::Ref<Pushes::AllianceLeavePush> push =
        Pushes::AllianceLeavePush::New(states.requesterPlayerId);
    push->allianceId = args->allianceId;
    push->historyEntry = entry;
    AddPush(states.requesterPlayerId, push);
    RecordRevision(push->revision);
}

void AllianceLeaveOrder::RegisterOwnTargets(TargetsRegister& targets,
                                            AbstractTargetsFactory& factory) {
    ferrox::StringRef group = args->allianceId;
    ferrox::StringRef player = states.requesterPlayerId;
    // Group membership and the ally state are separate records, so leaving takes two targets, the
    // counterpart of the two that join registers. Dropping one of them would leave half of the
    // membership behind.
    Target(targets, factory, ferrox::ClassOf<::LeaveGroupManifest>(),
           {{::LeaveGroupManifest::Parameters::GroupId, [group] { return Value(group); }},
            {::LeaveGroupManifest::Parameters::PlayerId, [player] { return Value(player); }}});
    Target(targets, factory, ferrox::ClassOf<::DeleteAllyStateManifest>(),
           {{::DeleteAllyStateManifest::Parameters::GroupId, [group] { return Value(group); }},
            {::DeleteAllyStateManifest::Parameters::PlayerId, [player] { return Value(player); }}});
    BroadcastPushes(targets, factory, group);
    History(targets, factory, states.allianceRules->GetState()->name, states.historyEntry);
    // The count was read before the player left, so one is taken off to test the size that
    // remains: with 10 members the rule is asked about 9. Any code other than Passed takes the
    // alliance out of its scheduled war.
    if (states.allianceRules->CheckAWMebmerCountRestriction(states.allianceMemberCount - 1) !=
        ValidationResult::Passed)
        DescheduleWar(group, player, states.reference, states.allianceRules.Get(), targets,
                      factory);
}

// ---- Kick ----

void AllianceKickOrder::BuildSteps(PipelineBuilder& pipeline,
                                   AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using MyContext = ::MyAllianceStateManifest::Context;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterPlayerId = Requester::GetPlayerId(c);
             states.reference = Requester::GetReference(c);
             states.referenceObject =
                 ferrox::ObjectRef(dynamic_cast<System::Object*>(states.reference));
         });
    // Passing GroupId makes Step remember both the alliance the order names and the one the
    // backend found. Validate compares the two through NamesAnotherAlliance.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {My::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllianceRules = MyContext::GetRules(c);
             states.allianceOwnerId = MyContext::GetOwnerId(c);
             // The ally lookups below and the kick targets use this id rather than the argument,
             // so this step must stay ahead of them.
             states.allianceId = MyContext::GetGroupName(c);
             states.ownerName = MyContext::GetOwnerNickname(c);
             states.allianceMemberCount = MyContext::GetGroupSize(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::PlayerStateManifest>(),
         {{::PlayerStateManifest::Parameters::PlayerId,
           [this] { return Value(args->targetAllyId); }}},
         [this](const ContextRef& c) {
             states.targetRules = ::PlayerStateManifest::Context::GetRules(c);
         });
    // The target and, in the next step, the requester are both looked up in the requester's
    // alliance, which lets the eligibility rule compare two allies of one group.
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(args->targetAllyId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.targetAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
}

// The id comparison comes first because the loaded rules belong to the requester's own alliance.
// If the order names alliance B while the requester is in A, it is refused as
// RequesterIsNotInAlliance instead of acting on A. An order with an empty id goes on to the other
// checks.
bool AllianceKickOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!states.requesterAllianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.requesterAllianceRules->InWar())
        return Refuse(ValidationResult::AllyCantLeaveDuringWar);
    // The argument order matters: the ally who kicks comes first, the one to be removed second.
    return Refuse(states.requesterAllianceRules->IsAllyEligibleToKickOtherAlly(
        states.requesterAllyState.Get(), states.targetAllyState.Get()));
}

// KickAlly returns a push that already carries its history entry, so unlike join and leave this
// method takes the entry from the push. The entry then goes to the history target and into the
// response.
void AllianceKickOrder::Execute() {
    ferrox::Ref<Pushes::AllianceKickPush> push = states.requesterAllianceRules->KickAlly(
        states.requesterAllyState.Get(), states.targetAllyState.Get(), states.allianceId);
    // Filed under the kicked player's id, not the requester's.
    AddPush(args->targetAllyId, push);
    states.historyEntry = push->historyEntry;
    ferrox::Ref<AllianceKickOrderResponse> result = Result<AllianceKickOrderResponse>();
    RecordRevision(push->revision);
    result->historyEntry = states.historyEntry;
}

void AllianceKickOrder::RegisterOwnTargets(TargetsRegister& targets,
                                           AbstractTargetsFactory& factory) {
    ferrox::StringRef group = states.allianceId;
    ferrox::StringRef owner = states.allianceOwnerId;
    ferrox::StringRef member = args->targetAllyId;
    using K = ::KickMemberManifest::Parameters;
    // PlayerId is the alliance owner, even when another ally sent the order; MemberId is the one
    // who is removed.
    Target(targets, factory, ferrox::ClassOf<::KickMemberManifest>(),
           {{K::GroupId, [group] { return Value(group); }},
            {K::PlayerId, [owner] { return Value(owner); }},
            {K::MemberId, [member] { return Value(member); }}});
    Target(targets, factory, ferrox::ClassOf<::DeleteAllyStateManifest>(),
           {{::DeleteAllyStateManifest::Parameters::GroupId, [group] { return Value(group); }},
            {::DeleteAllyStateManifest::Parameters::PlayerId, [member] { return Value(member); }}});
    // With Direct::After each push is registered for the alliance channel first and as a direct
    // notification second.
    BroadcastPushes(targets, factory, group, Direct::After);
    History(targets, factory, group, states.historyEntry);
    if (states.kickMail)
        Mail(targets, factory, member, "Alliance Kick Mail", Value(states.kickMail),
             Value(states.kickMail->GetTags()), states.targetRules->DateTimeUtcNow().AddDays(30));
    RemovePlayerLeaderboardEntries(states.requesterAllianceRules.Get(), member, targets, factory);
    // Tests the size without the kicked member, as on leaving. The requester, who stays in the
    // alliance, is the player named in the war push.
    if (states.requesterAllianceRules->CheckAWMebmerCountRestriction(states.allianceMemberCount -
                                                                     1) != ValidationResult::Passed)
        // The backend's group name, as the other kick targets: an order sent without its
        // alliance id found the requester's own alliance, and must leave that one's tables.
        DescheduleWar(group, states.requesterPlayerId, states.reference,
                      states.requesterAllianceRules.Get(), targets, factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
