// Accepting applications and invites. Both refuse a record that does not belong to the order:
// an application must name the accepting alliance, an invite the accepting player, and the
// backend must hold it among the pending ones.
#include "Game/Model/Orders/Alliances/AllianceApplicationStep.h"
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;

VORN_ALLIANCE_ORDER_DESCRIBE(AllianceAcceptApplicationOrder,
                             VORN_ALLIANCEACCEPTAPPLICATIONORDER_ARGS,
                             VORN_RESPONSE_FACTORY(AllianceAcceptApplicationOrderResponse))
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceAcceptInviteOrder, VORN_ALLIANCEACCEPTINVITEORDER_ARGS,
                             VORN_RESPONSE_FACTORY(AllianceAcceptInviteOrderResponse))

namespace {
// Four membership targets: the acceptance, the ally record and the cleared lists.
void WriteMembership(AllianceOrder& order, TargetsRegister& targets,
                     AbstractTargetsFactory& factory, ferrox::StringRef group,
                     ferrox::StringRef player, ferrox::Ref<AllyState> ally);
} // namespace

// ---- Accepting an application ----

void AllianceAcceptApplicationOrder::BuildSteps(PipelineBuilder& pipeline,
                                                AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    using My = ::MyAllianceStateManifest::Parameters;
    // Both steps that look up the joining player share this lambda. It reads the args when it is
    // called, and a missing application gives an empty StringRef instead of a null dereference;
    // Validate then refuses the order.
    auto applicant = [this] {
        return Value(args->applicationState ? args->applicationState->playerId
                                            : ferrox::StringRef());
    };
    // Has to come first: the alliance, ally and pending-application steps below all use
    // requesterPlayerId, which is not filled until this step has run.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) { states.requesterPlayerId = Requester::GetPlayerId(c); });
    // The requester is the one who accepts, so the applicant's rules need a lookup of their own.
    // Validate takes missing rules as an unknown player, and Execute reads the nickname from them.
    Step(pipeline, factory, ferrox::ClassOf<::PlayerStateManifest>(),
         {{::PlayerStateManifest::Parameters::PlayerId, applicant}}, [this](const ContextRef& c) {
             states.applicantPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
         });
    // The alliance is looked up by args->allianceId, not by the group named in the application;
    // Validate checks that the two agree.
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
             // The size is read only along with the rules. Without them the count is left as it
             // was, and Validate refuses before it looks at it.
             if (states.allianceRules)
                 states.allianceMemberCount = ::AllianceStateManifest::Context::GetGroupSize(c);
         });
    // Reads the requester's own record in the alliance, on which Validate bases his right to
    // manage applications.
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    // Looks for an alliance of the applicant, not of the requester. Rules found here mean that he
    // has already joined one. The order only tests whether they came back and changes nothing in
    // them, hence ReadOnly.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, applicant}, {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) {
             states.applicantAlliance = ::MyAllianceStateManifest::Context::GetRules(c);
         });
    // The record the client sends is only a copy: the backend's own list of the alliance's
    // applications says whether the player applied.
    ApplicationPendingStep(
        *this, pipeline, factory, [this] { return states.requesterPlayerId; },
        [this] { return args->applicationState; }, [this] { return args->allianceId; },
        states.applicationPending);
}

// The first check that fails gives the result, so a full alliance at war is reported as being at
// war. The null tests stand before the calls that need them, and Execute relies on them too when
// it dereferences the application and both sets of rules.
bool AllianceAcceptApplicationOrder::Validate() {
    // The application must be one made to the accepting alliance, by a known player.
    const ferrox::Ref<ApplicationState>& application = args->applicationState;
    if (!application || !application->playerId ||
        !SameId(application->groupName, args->allianceId) || !states.applicantPlayerRules)
        return Refuse(ValidationResult::InvalidArgs);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.allianceRules->InWar())
        return Refuse(ValidationResult::CantJoinAllianceDuringWar);
    if (states.applicantAlliance)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    // A count of zero skips the cap test. Otherwise the count goes in as read, with nothing added
    // for the player about to join: for 12 members the call is CheckMemberCap(12). A failing code
    // is passed on unchanged.
    if (states.allianceMemberCount != 0) {
        ValidationResult cap = states.allianceRules->CheckMemberCap(states.allianceMemberCount);
        if (cap != ValidationResult::Passed)
            return Refuse(cap);
    }
    // The right in question is that of the accepting member, not of the applicant, so the
    // requester's ally record is what goes in.
    const ValidationResult rank =
        states.allianceRules->IsAllyEligibleToManageApplication(states.requesterAllyState.Get());
    if (rank != ValidationResult::Passed)
        return Refuse(rank);
    // An application the player never sent would draw him into the alliance against his will.
    return Refuse(states.applicationPending ? ValidationResult::Passed
                                            : ValidationResult::InvalidArgs);
}

// Needs a passed Validate, since nothing here is tested for null again. The alliance's rules build
// the push first, because the history entry and the revision are both taken from it further down.
void AllianceAcceptApplicationOrder::Execute() {
    const ferrox::Ref<ApplicationState>& application = args->applicationState;
    ferrox::Ref<Pushes::AllianceApplicationAcceptedPush> push =
        states.allianceRules->AcceptApplication(application->playerId, application->nickname);
    AddPush(application->playerId, push);
    // The new member starts as Initiate, and the nickname in his record comes from his own rules.
    // Execute only builds the record; RegisterOwnTargets hands it on for writing.
    states.newAllyState = states.allianceRules->CreateAllyState(
        application->playerId, states.applicantPlayerRules->GetPlayerNickname(), AllyRank::Initiate,
        states.applicantPlayerRules.Get());
    // The same entry goes to two places: into the response below and into the history target
    // registered later.
    states.historyEntry = push->historyEntry;
    ferrox::Ref<AllianceAcceptApplicationOrderResponse> result =
        Result<AllianceAcceptApplicationOrderResponse>();
    RecordRevision(push->revision);
    result->historyEntry = states.historyEntry;
}

// Works on what Execute left behind, so it cannot come before it: newAllyState and historyEntry
// are both set there.
void AllianceAcceptApplicationOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                        AbstractTargetsFactory& factory) {
    const ferrox::Ref<ApplicationState>& application = args->applicationState;
    ferrox::StringRef requester = states.requesterPlayerId;
    // The ids are copied into locals and captured by value, so the lambdas hold their own
    // references and do not reach back into the order when they are called.
    ferrox::StringRef requestId = application->id;
    using P = ::AcceptApplicationManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::AcceptApplicationManifest>(),
           {{P::GroupId, [requester] { return Value(requester); }},
            {P::RequestId, [requestId] { return Value(requestId); }}});
    // The group comes from the application here and from args->allianceId in the history below.
    // Validate has matched the two with SameId, so both name one alliance.
    WriteMembership(*this, targets, factory, application->groupName, application->playerId,
                    states.newAllyState);
    BroadcastPushes(targets, factory, application->groupName, Direct::Before);
    History(targets, factory, args->allianceId, states.historyEntry);
    // The mail is optional, and without one no target is added. The date passed lies 30 days past
    // the applicant's rules clock: on 1 March it is 31 March.
    if (states.applicationMail)
        Mail(targets, factory, application->playerId, "Alliance Application Mail",
             Value(states.applicationMail), Value(states.applicationMail->GetTags()),
             states.applicantPlayerRules->DateTimeUtcNow().AddDays(30));
    // The entries are for the player who has just joined, not for the member who accepted him.
    AddPlayerLeaderboardEntries(states.allianceRules.Get(), application->playerId, targets,
                                factory);
}

// ---- Accepting an invite ----

void AllianceAcceptInviteOrder::BuildSteps(PipelineBuilder& pipeline,
                                           AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using My = ::MyAllianceStateManifest::Parameters;
    // Here the requester is the one who joins, so one step gives both his id and his rules. It
    // runs first because the steps that look up his present alliance and his invites need
    // playerId.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.playerRules = Requester::GetRules(c);
             states.playerId = Requester::GetPlayerId(c);
         });
    // Both keys come from the sent invite and are empty if there is none. Validate later insists
    // that the player it names is the requester.
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId,
           [this] {
               return Value(args->inviteState ? args->inviteState->playerId : ferrox::StringRef());
           }},
          {A::GroupId,
           [this] {
               return Value(args->inviteState ? args->inviteState->groupName : ferrox::StringRef());
           }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
             if (states.allianceRules)
                 states.allianceMemberCount = ::AllianceStateManifest::Context::GetGroupSize(c);
         });
    // Rules found here mean that the player already belongs to an alliance, which Validate
    // refuses.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.playerId); }},
          {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) {
             states.allianceRulesRequester = ::MyAllianceStateManifest::Context::GetRules(c);
         });
    // The invite the client sends is only a copy: the backend's own list of the player's
    // invites says whether the alliance invited him.
    Step(pipeline, factory, ferrox::ClassOf<::ReadInvitesForPlayerManifest>(),
         {{::ReadInvitesForPlayerManifest::Parameters::PlayerId,
           [this] { return Value(states.playerId); }}},
         [this](const ContextRef& c) {
             // A held invite counts only if both player and alliance match. With invites held from
             // "Hawks" and "Wolves" and one sent for "Wolves", the first fails on groupName and
             // the second sets the flag. The flag is only raised here, so entries after a match
             // cannot undo it, and a missing invite or list leaves it alone.
             const auto& sent = args->inviteState;
             auto pending = ::ReadInvitesForPlayerManifest::Context::GetInvites(c);
             if (sent && pending)
                 for (const auto& held : *pending)
                     if (held && SameId(held->playerId, states.playerId) &&
                         SameId(held->groupName, sent->groupName))
                         states.invitePending = true;
         });
}

// The checks run as for an application: identity, alliance, war, membership, cap, eligibility, and
// the pending flag last. Execute and RegisterOwnTargets read the invite without asking again, so
// they depend on the null test made here.
bool AllianceAcceptInviteOrder::Validate() {
    // Only the invited player accepts his invite.
    if (!args->inviteState || !SameId(args->inviteState->playerId, states.playerId))
        return Refuse(ValidationResult::InvalidArgs);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    if (states.allianceRules->InWar())
        return Refuse(ValidationResult::CantJoinAllianceDuringWar);
    if (states.allianceRulesRequester)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    // A zero count skips the cap, just as when an application is accepted.
    if (states.allianceMemberCount != 0) {
        ValidationResult cap = states.allianceRules->CheckMemberCap(states.allianceMemberCount);
        if (cap != ValidationResult::Passed)
            return Refuse(cap);
    }
    // The question goes to the joining player's own rules. For an application it goes to the
    // alliance's rules instead, because there a member acts for the alliance.
    const ValidationResult eligible = states.playerRules->IsPlayerEligibleToAcceptInvite();
    if (eligible != ValidationResult::Passed)
        return Refuse(eligible);
    // An invite the alliance never sent would open a closed alliance to anyone.
    return Refuse(states.invitePending ? ValidationResult::Passed : ValidationResult::InvalidArgs);
}

// The application order gets its push and history entry from the alliance's rules; this one builds
// both itself. The ally record has to be made first, since JoinOp takes the nickname from it.
void AllianceAcceptInviteOrder::Execute() {
    states.newAllyState = states.allianceRules->CreateAllyState(
        states.playerId, states.playerRules->GetPlayerNickname(), AllyRank::Initiate,
        states.playerRules.Get());
    ferrox::Ref<HistoryOps::JoinOp> entry = HistoryOps::JoinOp::New(states.newAllyState->nickname);
    states.historyEntry = entry;
    ferrox::Ref<Pushes::AllianceInvitationAcceptedPush> push =
        Pushes::AllianceInvitationAcceptedPush::New(states.playerId);
    push->allianceId = args->inviteState->groupName;
    // One JoinOp is shared by the push, the response and the history target, so a change made to
    // it through one of them shows in the others.
    push->historyEntry = entry;
    AddPush(states.playerId, push);
    ferrox::Ref<AllianceAcceptInviteOrderResponse> result =
        Result<AllianceAcceptInviteOrderResponse>();
    RecordRevision(push->revision);
    result->historyEntry = states.historyEntry;
}

void AllianceAcceptInviteOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                   AbstractTargetsFactory& factory) {
    ferrox::StringRef player = states.playerId;
    ferrox::StringRef requestId = args->inviteState->id;
    using P = ::AcceptInvitationManifest::Parameters;
    // The acceptance is keyed by the player and the id of his invite. It is registered here and
    // not in WriteMembership, because each accept order has a manifest of its own for it.
    Target(targets, factory, ferrox::ClassOf<::AcceptInvitationManifest>(),
           {{P::PlayerId, [player] { return Value(player); }},
            {P::RequestId, [requestId] { return Value(requestId); }}});
    WriteMembership(*this, targets, factory, args->inviteState->groupName, player,
                    states.newAllyState);
    BroadcastPushes(targets, factory, args->inviteState->groupName);
    // The history is filed under the name in the alliance's own state, while the broadcast above
    // uses the group name carried by the invite.
    History(targets, factory, states.allianceRules->GetState()->name, states.historyEntry);
    AddPlayerLeaderboardEntries(states.allianceRules.Get(), player, targets, factory);
}

namespace {
// Both accept orders come here once their own acceptance target is registered, and this adds the
// three targets they share: one write and two clearings. It takes plain values instead of the
// order's state, and the lambdas capture copies of them.
void WriteMembership(AllianceOrder&, TargetsRegister& targets, AbstractTargetsFactory& factory,
                     ferrox::StringRef group, ferrox::StringRef player,
                     ferrox::Ref<AllyState> ally) {
    using W = ::WriteAllyStateManifest::Parameters;
    AllianceOrder::Target(targets, factory, ferrox::ClassOf<::WriteAllyStateManifest>(),
                          {{W::GroupId, [group] { return Value(group); }},
                           {W::PlayerId, [player] { return Value(player); }},
                           {W::AllyState, [ally] { return Value(ally); }}});
    // A player belongs to one alliance at a time. Once he has joined, his open applications and
    // invites are therefore cleared by player id alone, whichever alliance they concern.
    AllianceOrder::Target(targets, factory,
                          ferrox::ClassOf<::ClearApplicationsListForPlayerManifest>(),
                          {{::ClearApplicationsListForPlayerManifest::Parameters::PlayerId,
                            [player] { return Value(player); }}});
    AllianceOrder::Target(targets, factory, ferrox::ClassOf<::ClearInvitesListForPlayerManifest>(),
                          {{::ClearInvitesListForPlayerManifest::Parameters::PlayerId,
                            [player] { return Value(player); }}});
}
} // namespace

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
