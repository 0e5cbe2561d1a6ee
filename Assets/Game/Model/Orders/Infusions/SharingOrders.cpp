// Sharing a personal boss event with the alliance or all players, and the alliance help mail.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "InfusionOrderHelpers.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;

// Adds one step to the base pipeline: a read-only lookup of the ordering player's alliance. Its
// context callback leaves the group name in _info, where Execute picks it up to build the boss id
// and the matchmaking table id.
void ShareInfusionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                         ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    ferrox::Ref<ShareInfusionOrder> self(this);
    AsPipeline(builder).register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](ShareInfusionOrder* order, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                                     PutValue(*p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](ShareInfusionOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->allianceId = ::MyAllianceStateManifest::Context::GetGroupName(context);
        })));
}

// Turns the player's personal event into a shared one and prepares the fields that
// onRegisterTargets sends out. _wasShared is set on the last line only, so each early return
// leaves the matchmaking, broadcast, leaderboard and log targets unregistered, even when some
// fields are already filled.
void ShareInfusionOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                 ferrox::Ref<AbstractOperationsFactory> factory) {
    Rules::PlayRules& rules = *states.player;
    ferrox::Ref<SI::InfusionState> state = args->infState;
    ferrox::StringRef allianceId = _info->allianceId;
    // Only the Alliance scope insists on an alliance. A Public share passes through default and
    // goes on even when the player has none.
    switch (args->infScope) {
    case SI::InfusionScope::Alliance:
        if (!allianceId)
            return; // no alliance: nothing shared
        break;
    case SI::InfusionScope::Personal:
        // Sharing runs one way. A request for Personal scope ends in an exception before any field
        // of the order is written.
        Plexa::Exceptions::ThrowRuntime("Impossible situation: we can't make boss personal back");
    default:
        break;
    }
    Reference::Infusions::InfusionRef* ref = state->eventRef.Get();
    // The id joins scope, alliance, owner, share time and event entry. For alliance abc and owner
    // p1 it reads abc_#playerId_p1_#shareTime_<time>_#infRefId_<entry>. The counters, broadcast
    // group, leaderboard and log all hang on this one string, so it has to be computed before any
    // of them is touched.
    _fullBossId = InfusionRules::GetFullBossId(ref, args->infScope, allianceId, state->playerId,
                                               state->shareTime);
    _matchMakingTableId = InfusionRules::GetMatchmakingTableId(args->infScope, allianceId);
    // Emptied first, so that running Execute again on the same order would not carry the lines
    // over twice.
    _log->Clear();
    ferrox::Ref<SI::InfusionLocalState> local = rules.GetInfusionLocalState(ref);
    if (!local)
        return;
    // A local state without a log is accepted: the event is then shared with an empty operation
    // log. A missing local state, by contrast, ends the order above.
    if (local->log)
        for (const auto& line : *local->log) {
            ferrox::Ref<SI::InfusionLogItem> item = InfusionRules::ParseLogItem(line);
            if (!item)
                continue; // a line that is no log line is not carried over
            // Local lines carry no player id, since only one player could hit the boss. Each is
            // rebuilt with the sharer's id in front, so a local line X becomes p1X for player p1
            // and can stand beside other players' lines.
            _log->Add(InfusionRules::GetLogString(states.playerId, item->stageId, item->targetId,
                                                  item->bossDamage, item->playerDamage,
                                                  item->timeMS));
        }
    // A length of time, not a moment: 3600 s of life plus 600 s of cool-down gives 4,200,000 ms.
    // The cast widens before the sum and the product, because 32-bit milliseconds would overflow
    // beyond about 24 days.
    _logExpirationTimeMS =
        (static_cast<std::int64_t>(ref->lifeTimeSec) + ref->coolDownTimeSec) * 1000;
    // The personal record is looked up again in the player's own rules by its entry, not taken
    // from args. Once an event has been shared this lookup finds nothing, so it cannot be shared a
    // second time.
    ferrox::Ref<SI::InfusionState> personal = rules.GetPersonalActiveInfusionByRef(ref);
    ferrox::Ref<InfusionDynamics> dynamics =
        rules.GetPersonalInfusionDynamics(ref, executor, factory);
    if (!dynamics || !personal)
        return;
    ferrox::Ref<SI::InfusionActiveState> active = rules.GetActiveInfusion(personal.Get());
    if (!active)
        return;
    // The damage the sharer dealt while the boss was personal becomes the opening leaderboard
    // score.
    _score = active->causedDamagePoints;
    // Must come before Share: it points the counters at the full boss id, so that
    // participantsCount, currentStage and state are written under the key the other players will
    // read.
    dynamics->SetBaseKey(_fullBossId);
    ferrox::Ref<InfusionRules> infusion =
        InfusionRules::New(personal, dynamics, states.player, logger.Get(), true);
    // Passes on the personal record's own share time, so the shared event keeps the time it was
    // created with and its id stays in step with its state.
    infusion->Share(args->infScope, states.playerId, allianceId, personal->shareTime);
    auto result = Result<Model::Infusions::ShareInfusionOrderResponse>();
    // Both lists are read after Share, so the client receives them with the event already gone
    // from the personal ones.
    result->activeInfusions = rules.GetPlayState()->activeInfusions;
    result->personalInfusions = rules.GetPlayState()->personalInfusions;
    // active was fetched before Share, by the personal record; its state now describes the shared
    // event, with the new scope and alliance id.
    result->sharedState = active->state;
    result->wasShared = true;
    _wasShared = true;
}

// Registers the share's four targets ahead of the base class's, so the response comes last in the
// list.
void ShareInfusionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                           ferrox::Ref<AbstractTargetsFactory> factory) {
    if (_wasShared) {
        auto& targets = AsTargets(targetsRegister);
        ferrox::Ref<ShareInfusionOrder> self(this);
        targets.register_(
            factory->construct<::UpdateCustomMatchmakingScoreManifest>(ParametersCallback::Bind(
                self, [](ShareInfusionOrder* order, ferrox::Ref<Parameters> p) {
                    using P = ::UpdateCustomMatchmakingScoreManifest::Parameters;
                    using Score = ::Vorn::Tarnwick::Game::Orders::MatchmakingTableScore;
                    Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                    auto scores = ::Vorn::ClientKit::Reference::EntityList<Score>::Element::New();
                    // The table entry is scored by the event's required level, not by damage, and
                    // its participator is the boss id rather than a player. An entry with reqLevel
                    // 1 is listed with score 1.
                    scores->Add(Score::New(order->args->infState->eventRef->reqLevel,
                                           order->_matchMakingTableId));
                    Put(*p, P::Scores, scores.Get());
                    Put(*p, P::ParticipatorId, order->_fullBossId.Get());
                })));
        targets.register_(factory->construct<::JoinBroadcastManifest>(ParametersCallback::Bind(
            self, [](ShareInfusionOrder* order, ferrox::Ref<Parameters> p) {
                Put(*p, ::JoinBroadcastManifest::Parameters::PlayerId,
                    order->GetStates().playerId.Get());
                // The broadcast group is named by the boss id. The sharer is its first member, and
                // players who join the boss are added to the same group to receive its progress
                // pushes.
                Put(*p, ::JoinBroadcastManifest::Parameters::GroupId, order->_fullBossId.Get());
            })));
        targets.register_(
            factory->construct<::SetLeaderboardEntryManifest>(ParametersCallback::Bind(
                self, [](ShareInfusionOrder* order, ferrox::Ref<Parameters> p) {
                    using P = ::SetLeaderboardEntryManifest::Parameters;
                    Put(*p, P::Leaderboard, order->_fullBossId.Get());
                    PutValue(*p, P::Score, static_cast<std::int64_t>(order->_score));
                    Put(*p, P::PlayerId, order->GetStates().playerId.Get());
                })));
        targets.register_(
            factory->construct<::CreateBossOperationLogManifest>(ParametersCallback::Bind(
                self, [](ShareInfusionOrder* order, ferrox::Ref<Parameters> p) {
                    using P = ::CreateBossOperationLogManifest::Parameters;
                    Put(*p, P::BossId, order->_fullBossId.Get());
                    PutValue(*p, P::ExpirationTime, order->_logExpirationTimeMS);
                    // The carried-over lines open the log, and later hits append to it under the
                    // same boss id.
                    Put(*p, P::InitialValues, order->_log.Get());
                })));
    }
    // Called whether or not the event was shared, so a share that stopped early still gets its
    // response.
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions

namespace Vorn::Tarnwick::Game::Model::Orders {

using namespace Infusions::Detail;

void SendShareInfusionMailOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<SendShareInfusionMailArgs>();
    _info = ferrox::New<SendShareInfusionMailInfo>();
}
ferrox::Ref<SendShareInfusionMailOrder>
SendShareInfusionMailOrder::New(ferrox::StringRef allianceId, float progress, std::int32_t timeLeft,
                                ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef) {
    auto made = ferrox::New<SendShareInfusionMailOrder>();
    // Has to run before the assignments below, because Ctor is what creates args.
    made->Ctor();
    made->args->allinceId = std::move(allianceId);
    made->args->progress = progress;
    made->args->timeLeft = timeLeft;
    made->args->infusionRef = std::move(infusionRef);
    return made;
}
// Gives a null reference until Execute has built the mail, and also when _info does not exist.
ferrox::Ref<Mailing::ShareInfusionMail> SendShareInfusionMailOrder::ShareMail() const {
    return _info ? _info->shareMail : ferrox::Ref<Mailing::ShareInfusionMail>();
}

// The order of the two steps matters: the first stores the requester's id and rules, and the
// second looks up the alliance by that id.
void SendShareInfusionMailOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder,
    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    ferrox::Ref<SendShareInfusionMailOrder> self(this);
    AsPipeline(builder).register_(factory->construct<::RequesterStateManifest>(
        ParametersCallback::Static([](ferrox::Ref<Parameters>) {}),
        ContextCallback::Bind(self, [](SendShareInfusionMailOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->senderId = ::RequesterStateManifest::Context::GetPlayerId(context);
            order->_info->senderRules = ::RequesterStateManifest::Context::GetRules(context);
        })));
    // The sender's own alliance, found by his membership: the mail goes to no other.
    AsPipeline(builder).register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](SendShareInfusionMailOrder* order, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(*p, P::PlayerId, order->_info->senderId.Get());
                                     PutValue(*p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](SendShareInfusionMailOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            order->_info->allianceId = ::MyAllianceStateManifest::Context::GetGroupName(context);
        })));
}

// Builds the mail from the sender's rules and the order's arguments. Without sender rules
// shareMail stays null, which onRegisterTargets takes as nothing to send; the base Execute runs in
// both cases.
void SendShareInfusionMailOrder::Execute() {
    if (ferrox::Ref<Rules::PlayRules> sender = _info->senderRules) {
        ferrox::Ref<State::Agents::AgentState> leader = sender->GetActiveTeamLeader();
        // A sender without an active leader still mails, without the agent.
        _info->shareMail = Mailing::ShareInfusionMail::New(
            sender->DateTimeUtcNow(), sender->GetPlayerNickname(),
            leader ? leader->agentRef : Mailing::MailTypes::AgentRef(),
            leader ? Rules::PlayRules::GetTrainingLevel(leader.Get()) : 0, args->infusionRef,
            args->progress, args->timeLeft);
    }
    DirectiveOrder::Execute();
}

// The base targets go in first here, and the alliance mail is added only if Execute built one.
void SendShareInfusionMailOrder::onRegisterTargets(
    ferrox::Ref<System::Object> targetsRegister,
    ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) {
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
    if (!_info->shareMail)
        return;
    ferrox::Ref<SendShareInfusionMailOrder> self(this);
    AsTargets(targetsRegister)
        .register_(factory->construct<::AllianceMailManifest>(ParametersCallback::Bind(
            self, [](SendShareInfusionMailOrder* order, ferrox::Ref<Parameters> p) {
                using P = ::AllianceMailManifest::Parameters;
                // The game server's mail names no player as its sender, the mark by which the
                // members' mailboxes read it as the game's mail (the sender's name and agent
                // travel in the body); a member's client may send only private chat mail.
                Put(*p, P::PlayerId, nullptr);
                // The group is the alliance found in the pipeline, not the id given to New, so the
                // caller's argument cannot redirect the mail.
                Put(*p, P::GroupName, order->_info->allianceId.Get());
                Put(*p, P::Subject, S("Boss Shared for Alliance").Get());
                Put(*p, P::Body, order->_info->shareMail.Get());
                Put(*p, P::Tags, order->_info->shareMail->GetTags().Get());
                // The mail expires two days after the current time of the sender's rules.
                // senderRules cannot be null at this point, because shareMail is only ever built
                // from it.
                PutValue(*p, P::ExpireDate, order->_info->senderRules->DateTimeUtcNow().AddDays(2));
            })));
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
