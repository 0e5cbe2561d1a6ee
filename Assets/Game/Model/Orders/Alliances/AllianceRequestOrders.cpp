// Sending and rejecting applications and invites.
#include "Game/Model/Orders/Alliances/AllianceApplicationStep.h"
#include "Game/Model/Orders/Alliances/AllianceOrderAction.h"
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

using Requester = ::RequesterStateManifest::Context;
using MyContext = ::MyAllianceStateManifest::Context;

// Each of the four orders gathers data through pipeline steps, judges it in Validate and registers
// its backend writes and notifications as targets. Step callbacks fill the order's `states`, and
// the parameter lambdas of later steps read it back, so the requester step comes first in all of
// them. Validate puts null checks ahead of the calls that need the checked object, and Execute and
// RegisterOwnTargets lean on those checks. Execute usually just prepares pushes and mails for the
// targets, but sending an invite also runs a backend operation there and can still fail at that
// point. Rejecting an invite goes from its check straight to its target.
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceSendApplicationOrder, VORN_ALLIANCESENDAPPLICATIONORDER_ARGS, )
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceRejectApplicationOrder,
                             VORN_ALLIANCEREJECTAPPLICATIONORDER_ARGS, )
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceSendInviteOrder, VORN_ALLIANCESENDINVITEORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)
VORN_ALLIANCE_ORDER_DESCRIBE(AllianceRejectInviteOrder, VORN_ALLIANCEREJECTINVITEORDER_ARGS, )

// ---- Sending an application ----

void AllianceSendApplicationOrder::BuildSteps(PipelineBuilder& pipeline,
                                              AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using My = ::MyAllianceStateManifest::Parameters;
    using J = ::SendJoinRequestProcessorManifest::Parameters;
    // This step takes no parameters and has to stay first, because the player id it stores is a
    // parameter of all three later steps.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.playerRules = Requester::GetRules(c);
             states.playerId = Requester::GetPlayerId(c);
         });
    // The parameters are lambdas rather than values because `states.playerId` is still unset while
    // the pipeline is being built; it is read when the step asks for it.
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.playerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = ::AllianceStateManifest::Context::GetRules(c);
             // The member count is read only when the alliance was found, so for an unknown
             // alliance the field keeps the value it had before.
             if (states.allianceRules)
                 states.allianceMemberCount = ::AllianceStateManifest::Context::GetGroupSize(c);
         });
    // This looks up the applicant's own alliance, not the one applied to, which is why it passes
    // his player id and no group id. A non-null result later means that he already belongs
    // somewhere.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.playerId); }},
          {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) { states.playerAlliance = MyContext::GetRules(c); });
    Step(pipeline, factory, ferrox::ClassOf<::SendJoinRequestProcessorManifest>(),
         {{J::GroupId, [this] { return Value(args->allianceId); }},
          {J::PlayerId, [this] { return Value(states.playerId); }}},
         [this](const ContextRef& c) {
             states.isRequestSent =
                 ::SendJoinRequestProcessorManifest::Context::GetJoinRequestSent(c);
         });
}

// The first failing check decides the code the client sees, so the order of the checks matters. If
// the request was not sent and the alliance is also unknown, the answer is JoinRequestAlreadySent,
// not AllianceDoesNotExist.
bool AllianceSendApplicationOrder::Validate() {
    if (!states.isRequestSent)
        return Refuse(ValidationResult::JoinRequestAlreadySent);
    // An application to an alliance that does not exist is refused as the other orders do.
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // A member of an alliance cannot join another one, so his application is refused before it
    // reaches that alliance.
    if (states.playerAlliance)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    // The alliance rules have the last word, and whatever code they return becomes the result,
    // Passed included. This call has to stay below the null check on `allianceRules`.
    return Refuse(
        states.allianceRules->IsPlayerEligibleToSendApplication(states.playerRules.Get()));
}

// Only the push is built here. It is kept in `states` because RegisterOwnTargets hands the same
// object to two targets, so Execute must have run before the targets are registered.
void AllianceSendApplicationOrder::Execute() {
    states.allianceApplicationSentPush = Pushes::AllianceApplicationSentPush::New(states.playerId);
    states.allianceApplicationSentPush->allianceId = args->allianceId;
}

void AllianceSendApplicationOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                      AbstractTargetsFactory& factory) {
    // The ids and the push are copied into locals and captured by value, so the target lambdas
    // stay valid after this method returns and do not reach back into the order.
    ferrox::StringRef group = args->allianceId;
    ferrox::StringRef player = states.playerId;
    auto push = states.allianceApplicationSentPush;
    ferrox::StringRef channel = AllianceChannel(group);
    using J = ::SendJoinRequestManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::SendJoinRequestManifest>(),
           {{J::GroupId, [group] { return Value(group); }},
            {J::InvitedPlayerId, [player] { return Value(player); }}});
    // The same push goes out twice: here to the alliance's channel, and below as a plain
    // notification without a group.
    Target(targets, factory, ferrox::ClassOf<::BroadcastNotificationManifest>(),
           {{::BroadcastNotificationManifest::Parameters::Notification,
             [push] { return Value(push); }},
            {::BroadcastNotificationManifest::Parameters::GroupId,
             [channel] { return Value(channel); }}});
    Target(targets, factory, ferrox::ClassOf<::NotificationManifest>(),
           {{::NotificationManifest::Parameters::Notification, [push] { return Value(push); }}});
}

// ---- Rejecting an application ----

void AllianceRejectApplicationOrder::BuildSteps(PipelineBuilder& pipeline,
                                                AbstractPipelineStepsFactory& factory) {
    using A = ::AllianceStateManifest::Parameters;
    using AContext = ::AllianceStateManifest::Context;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) { states.requesterPlayerId = Requester::GetPlayerId(c); });
    // The applicant's id comes from the client's arguments, and this lambda can run before
    // Validate has refused a missing application. Without the null test it would dereference a
    // null `applicationState`; with it the step gets an empty reference instead.
    Step(pipeline, factory, ferrox::ClassOf<::PlayerStateManifest>(),
         {{::PlayerStateManifest::Parameters::PlayerId,
           [this] {
               return Value(args->applicationState ? args->applicationState->playerId
                                                   : ferrox::StringRef());
           }}},
         [this](const ContextRef& c) {
             states.applicantPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllianceStateManifest>(),
         {{A::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {A::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = AContext::GetRules(c);
             states.ownerName = AContext::GetOwnerNickname(c);
             states.allianceMemberCount = AContext::GetGroupSize(c);
         });
    // The requester's member record is looked up in the alliance named by the arguments. Validate
    // uses it to decide whether he may manage applications there.
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    // Only an application the alliance holds is rejected: a forged one would clear a player's
    // applications and tell him of a refusal of a request he never made.
    ApplicationPendingStep(
        *this, pipeline, factory, [this] { return states.requesterPlayerId; },
        [this] { return args->applicationState; }, [this] { return args->allianceId; },
        states.applicationPending);
}

bool AllianceRejectApplicationOrder::Validate() {
    // The id the client claims must match the one from the requester step. The null test on
    // `applicationState` belongs here too, since Execute and RegisterOwnTargets dereference it
    // without asking again.
    if (!SameId(args->requesterPlayerId, states.requesterPlayerId) || !args->applicationState)
        return Refuse(ValidationResult::InvalidArgs);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // Rank is judged before the pending state, so a member without the right to manage
    // applications gets the rank code whether or not the application exists.
    const ValidationResult rank =
        states.allianceRules->IsAllyEligibleToManageApplication(states.requesterAllyState.Get());
    if (rank != ValidationResult::Passed)
        return Refuse(rank);
    return Refuse(states.applicationPending ? ValidationResult::Passed
                                            : ValidationResult::InvalidArgs);
}

// The alliance rules drop the application and return the push for it, which is filed under the
// applicant's id rather than the requester's.
void AllianceRejectApplicationOrder::Execute() {
    ferrox::StringRef applicant = args->applicationState->playerId;
    AddPush(applicant, states.allianceRules->RejectApplication(applicant));
}

void AllianceRejectApplicationOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                        AbstractTargetsFactory& factory) {
    ferrox::StringRef applicant = args->applicationState->playerId;
    // The parameter is the player alone, with no alliance id, so the clearing is keyed to the
    // applicant and not to this one alliance.
    Target(targets, factory, ferrox::ClassOf<::ClearApplicationsListForPlayerManifest>(),
           {{::ClearApplicationsListForPlayerManifest::Parameters::PlayerId,
             [applicant] { return Value(applicant); }}});
    // One notification target is registered for each entry in `clientPushes`. The push is copied
    // into a local inside the loop so that each lambda holds its own entry; capturing the loop
    // variable by reference would leave it dangling.
    for (const auto& entry : *affilates->clientPushes) {
        ferrox::Ref<ClientKit::Pushes::ClientPush> push = entry.Value;
        Target(
            targets, factory, ferrox::ClassOf<::NotificationManifest>(),
            {{::NotificationManifest::Parameters::Notification, [push] { return Value(push); }}});
    }
    // The mail is optional and also needs the applicant's rules, whose clock supplies the date:
    // thirty days after the applicant's current time.
    if (states.applicationMail && states.applicantPlayerRules)
        Mail(targets, factory, applicant, "Alliance Application Mail",
             Value(states.applicationMail), Value(states.applicationMail->GetTags()),
             states.applicantPlayerRules->DateTimeUtcNow().AddDays(30));
}

// ---- Sending an invite ----

void AllianceSendInviteOrder::BuildSteps(PipelineBuilder& pipeline,
                                         AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterPlayerId = Requester::GetPlayerId(c);
             states.senderPlayerRules = Requester::GetRules(c);
         });
    // The rules of the invited player are loaded for three later uses: proving that he exists,
    // naming him in the history entry and dating the mail by his clock.
    Step(pipeline, factory, ferrox::ClassOf<::PlayerStateManifest>(),
         {{::PlayerStateManifest::Parameters::PlayerId,
           [this] { return Value(args->targetPlayerId); }}},
         [this](const ContextRef& c) {
             states.targetPlayerRules = ::PlayerStateManifest::Context::GetRules(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {My::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.allianceRules = MyContext::GetRules(c);
             states.ownerName = MyContext::GetOwnerNickname(c);
             states.allianceMemberCount = MyContext::GetGroupSize(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
    // This is the second use of the same manifest. The earlier step read the requester's alliance
    // for the invite; this one asks, read-only, whether the target already has an alliance. The
    // two results must stay in separate fields, because Validate needs the first to be set and the
    // second to be null.
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(args->targetPlayerId); }},
          {My::ReadOnly, [] { return Value(true); }}},
         [this](const ContextRef& c) { states.targetAlliance = MyContext::GetRules(c); });
}

// Once this passes, `allianceRules` and `targetPlayerRules` are known to be set, and Execute and
// RegisterOwnTargets use both without further checks.
bool AllianceSendInviteOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (states.targetAlliance)
        return Refuse(ValidationResult::PlayerIsInAllianceAlready);
    if (!states.allianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // An invite names a player the backend knows.
    if (!states.targetPlayerRules)
        return Refuse(ValidationResult::PlayerNotFound);
    // A count of zero skips the cap check. With a count of 20, for example, the alliance rules are
    // asked about 20, and any code but Passed ends the validation.
    if (states.allianceMemberCount != 0) {
        ValidationResult cap = states.allianceRules->CheckMemberCap(states.allianceMemberCount);
        if (cap != ValidationResult::Passed)
            return Refuse(cap);
    }
    return Refuse(
        states.allianceRules->IsAllyEligibleToSendInvites(states.requesterAllyState.Get()));
}

// Validation has passed by now, yet the invite can still be turned down, because only the backend
// operation tells whether it was stored. Pushes, mail and history are therefore made after that
// answer.
void AllianceSendInviteOrder::Execute(
    ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) {
    ferrox::Ref<ValidatedResponse> result = Result<ValidatedResponse>();
    // One action object serves both directions: its named lambdas supply the operation's
    // parameters, and its reader stores the `inviteSent` flag in `states`.
    ferrox::Ref<AllianceOrderAction> action = AllianceOrderAction::New(
        {{"playerId", [this] { return Value(states.requesterPlayerId); }},
         {"invitedPlayerId", [this] { return Value(args->targetPlayerId); }},
         {"groupId", [this] { return Value(args->allianceId); }}},
        [this](const ContextRef& c) {
            states.isInviteSent = c->As<bool>(ferrox::NewString("inviteSent"));
        });
    // The flag is tested right after this call, so the code relies on the executor having run the
    // context callback before it returns.
    executor->execute(factory->construct(
        nullptr, ferrox::NewString("sendInvite"),
        ClientKit::Orders::ParametersCallback::Bind(action, &AllianceOrderAction::PutAll),
        ClientKit::Orders::ContextCallback::Bind(action, &AllianceOrderAction::Read)));
    // A false flag turns the response that passed validation into a refusal. Returning here also
    // means that no push, mail or history entry is created for an invite that was not stored.
    if (!states.isInviteSent) {
        result->validationResult = ValidationResult::PlayerIsAlreadyInvited;
        result->validationPassed = false;
        return;
    }
    ferrox::Ref<Pushes::AllianceInviteSentPush> push =
        states.allianceRules->SendInvite(args->targetPlayerId);
    // One history entry, naming sender and invited player, is shared: the push carries it, and
    // `states.historyEntry` keeps it for the alliance history target.
    push->historyEntry = HistoryOps::SendInviteOp::New(
        states.requesterAllyState->GetNickname(), states.targetPlayerRules->GetPlayerNickname());
    AddPush(args->targetPlayerId, push);
    ferrox::Ref<Reference::Agents::AgentRef> agent;
    std::int32_t trainingLevel = 0;
    // The sender's team leader only decorates the mail. If the sender's rules or the leader are
    // missing, the agent stays null and the training level stays 0, and the mail is still built.
    if (auto leader =
            states.senderPlayerRules ? states.senderPlayerRules->GetActiveTeamLeader() : nullptr) {
        agent = leader->agentRef;
        trainingLevel = PlayRules::GetTrainingLevel(leader.Get());
    }
    states.inviteMail = Mails::AllianceInviteMail::New(
        *states.allianceRules, *states.requesterAllyState, states.ownerName,
        states.allianceMemberCount, states.targetPlayerRules->DateTimeUtcNow(), agent,
        trainingLevel);
    states.historyEntry = push->historyEntry;
}

void AllianceSendInviteOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                 AbstractTargetsFactory& factory) {
    BroadcastPushes(targets, factory, args->allianceId);
    History(targets, factory, states.allianceRules->GetState()->name, states.historyEntry);
    // The last argument is the target's current time plus the configured lifetime in seconds. With
    // a lifetime of 3600, a mail created at 12:00 gets 13:00.
    if (states.inviteMail)
        Mail(targets, factory, args->targetPlayerId, "Alliance Invitaion Mail",
             Value(states.inviteMail), Value(states.inviteMail->GetTags()),
             states.targetPlayerRules->DateTimeUtcNow().AddSeconds(
                 states.targetPlayerRules->GetInviteMailExpirationTimeSec()));
}

// ---- Rejecting an invite ----

void AllianceRejectInviteOrder::BuildSteps(PipelineBuilder& pipeline,
                                           AbstractPipelineStepsFactory& factory) {
    // One step is enough, because the only thing to establish is who is asking.
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterRules = Requester::GetRules(c);
             states.playerId = Requester::GetPlayerId(c);
         });
}

// A player can reject invites only in his own name: the player id in the arguments has to match
// the requester's.
bool AllianceRejectInviteOrder::Validate() {
    return Refuse(SameId(args->playerId, states.playerId) ? ValidationResult::Passed
                                                          : ValidationResult::InvalidArgs);
}

void AllianceRejectInviteOrder::RegisterOwnTargets(TargetsRegister& targets,
                                                   AbstractTargetsFactory& factory) {
    // Validate has matched this id with the requester's, so the removal is limited to his own
    // invitations. Both ids are copied so that the lambdas do not depend on the order.
    ferrox::StringRef player = args->playerId;
    ferrox::StringRef invite = args->inviteId;
    Target(targets, factory, ferrox::ClassOf<::RemoveInvitationManifest>(),
           {{::RemoveInvitationManifest::Parameters::PlayerId, [player] { return Value(player); }},
            {::RemoveInvitationManifest::Parameters::InvitationId,
             [invite] { return Value(invite); }}});
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
