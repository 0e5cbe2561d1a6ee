#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/Directive/OrderParts.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ResponseFactory;
using Enums::CoreStat;
using Enums::Resource;
using State::Pvp::PvpMissionOutcome;
using State::Pvp::PvpMissionState;
using State::Pvp::StateChanges;
using State::Pvp::WardogRole;

namespace {

// (Named apart from the other PvP order file's helper: both share one jumbo unit.)
template <class T> ferrox::Ref<T> MadeResult() {
    ferrox::Ref<T> made = ferrox::New<T>();
    made->Ctor();
    return made;
}

ferrox::StringRef Code(std::string_view code) {
    return ferrox::NewString(std::string(code).c_str());
}

ClientKit::Orders::IOrderLogger* LoggerOf(ClientKit::Orders::Order& order) {
    return static_cast<ClientKit::Orders::IOrderLogger*>(order.logger.Get());
}

std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

// The changes of one side of an outcome (zero changes when the outcome has none for it).
ferrox::Ref<StateChanges> SideOf(const ferrox::Ref<PvpMissionOutcome>& outcome, WardogRole role) {
    ferrox::Ref<StateChanges> side;
    if (outcome && outcome->statChanges)
        outcome->statChanges->TryGetValue(role, &side);
    return side ? side : StateChanges::New();
}

// A copy of a stat table, so a patch kept in another player's state shares nothing with the
// attacker's mission.
State::CoreStatAmounts CopyStats(const State::CoreStatAmounts& stats) {
    auto copy = State::CoreStatAmounts::Element::New();
    if (stats)
        for (const auto& pair : stats->GetKeyValueList())
            copy->set_Item(pair.Key, pair.Value);
    return copy;
}

ferrox::Ref<State::ResourcePatch> MoneyPatch(std::int32_t money) {
    auto patch =
        State::ResourcePatch::New(Code(Enums::ItemSource::PVP), Code(Enums::ItemSourceType::GAME));
    patch->resources->set_Item(Resource::Money, money);
    return patch;
}

ferrox::Ref<State::CoreStatPatch> StatPatch(const State::CoreStatAmounts& stats) {
    auto patch = ferrox::New<State::CoreStatPatch>();
    patch->stats = CopyStats(stats);
    return patch;
}

ferrox::Ref<State::PlayerXpPatch> XpPatch(std::int32_t xp) {
    auto patch =
        State::PlayerXpPatch::New(Code(Enums::ItemSource::PVP), Code(Enums::ItemSourceType::GAME));
    patch->xp = xp;
    return patch;
}

// Money, stats and experience of one side, applied to that side's rules.
void ApplySide(Rules::PlayRules& rules, const State::ResourcePatch& money,
               const State::CoreStatPatch& stats, const State::PlayerXpPatch& xp) {
    rules.ApplyResourceChanges(money.resources, {}, {});
    rules.ApplyStatChanges(stats.stats);
    rules.GrantPlayerXP(xp.xp, true, {});
}

// Marks the defender's state for a soft resync carrying the patches, in order.
void QueueForResync(Rules::PlayRules& defender,
                    std::initializer_list<ferrox::Ref<ClientKit::Orders::StatePatch>> patches) {
    ferrox::Ref<State::PlayState> state = defender.GetPlayState();
    if (!state)
        return;
    state->resyncRequired = true;
    if (!state->softResyncPatches)
        state->softResyncPatches = State::PlayStateTypes::PatchList::Element::New();
    for (const auto& patch : patches)
        state->softResyncPatches->Add(patch);
}

// The active mission, or a clear failure: the attack and execution need its outcome.
ferrox::Ref<PvpMissionState> RequireMission(Rules::PlayRules* rules, const char* order) {
    if (!rules)
        ferrox::corlib::ThrowInvalidOperation(std::string(order) + " needs the attacker's rules");
    ferrox::Ref<PvpMissionState> mission = rules->GetActivePvpMission();
    if (!mission)
        ferrox::corlib::ThrowInvalidOperation(std::string(order) +
                                              ": the attacker has no active PvP mission");
    return mission;
}

// The defender's state step, skipped for a bot: "playerId" = args.defenderId as sent.
template <class O>
void AddDefenderStep(const ferrox::Ref<System::Object>& builder,
                     const ferrox::Ref<AbstractPipelineStepsFactory>& factory, O* order,
                     Parts::ContextFn<O> context) {
    if (StartPvpMissionOrder::IsBot(order->args->defenderId))
        return;
    Parts::AddStep<::PlayerStateManifest>(
        builder, factory, order,
        [](O* o, ferrox::Ref<Parameters> p) {
            Parts::Put(p, ::PlayerStateManifest::Parameters::PlayerId, o->args->defenderId);
        },
        context);
}

// The battle report for the defender, from the attacker's point of view (Execute of the finish
// and cancel orders): null when the attacker has no active mission.
ferrox::Ref<Mailing::PvPReportMail> BuildReportMail(Rules::PlayRules& attacker,
                                                    const ferrox::Ref<PvpMissionState>& mission,
                                                    const ferrox::StringRef& attackerId) {
    const bool won = attacker.GetPvpInfo(mission)->GetLastOutcome()->winner == WardogRole::Attacker;
    ferrox::Ref<State::Agents::AgentState> leader = attacker.GetActiveTeamLeader();
    ferrox::Ref<StateChanges> spent = SideOf(mission->finalOutcome, WardogRole::Attacker);
    std::int32_t influence = 0;
    if (spent->stats)
        spent->stats->TryGetValue(CoreStat::Influence, &influence);
    return Mailing::PvPReportMail::New(
        attacker.DateTimeUtcNow(), attacker.SelfAsOpponent(attackerId),
        leader ? leader->agentRef : Mailing::MailTypes::AgentRef(),
        leader ? Rules::PlayRules::GetTrainingLevel(leader.Get()) : 0, won, spent->money,
        influence);
}

// The report mail and whose clock dates its expiry.
ferrox::Ref<Mailing::PvPReportMail> ReportMail(FinishPvpMissionOrder* o) {
    return o->GetStates().mailDefender;
}
ferrox::Ref<Mailing::PvPReportMail> ReportMail(CancelPvpMissionOrder* o) {
    return o->GetInfo().mailDefender;
}
Rules::PlayRules& ReportClock(FinishPvpMissionOrder* o) {
    return *o->GetStates().attackerRules;
}
Rules::PlayRules& ReportClock(CancelPvpMissionOrder* o) {
    return *o->GetInfo().attackerRules;
}

// The report-mail target: to the defender, expiring 30 days after the attacker's now. The report
// is the game server's mail, so it travels as the game's own mail, from the defender to the
// defender: sent from the attacker it would reach the defender's mailbox as another player's
// mail and be dropped there (a player's client may only send private chat mail). The body names
// the attacker.
template <class O>
void AddMailTarget(const ferrox::Ref<System::Object>& targets,
                   const ferrox::Ref<AbstractTargetsFactory>& factory, O* order) {
    Parts::AddTarget<::MailManifest>(targets, factory, order, [](O* o, ferrox::Ref<Parameters> p) {
        using M = ::MailManifest::Parameters;
        ferrox::Ref<Mailing::PvPReportMail> mail = ReportMail(o);
        auto recipients = ::ManifestTypes::StringList::New();
        recipients->Add(o->args->defenderId);
        Parts::Put(p, M::PlayerId, o->args->defenderId);
        Parts::Put(p, M::Recipients, ferrox::ObjectRef(recipients.Get()));
        Parts::Put(p, M::Subject, ferrox::NewString("PvP Battle Finished"));
        Parts::Put(p, M::Body, ferrox::ObjectRef(mail.Get()));
        Parts::Put(p, M::Tags, ferrox::ObjectRef(mail->GetTags().Get()));
        Parts::Put(p, M::ExpireDate,
                   ferrox::corlib::ToObject(ReportClock(o).DateTimeUtcNow().AddDays(30)));
    });
}

// Whether the defender may be changed, mailed or pushed: rules loaded, the sent id is the
// mission's opponent, and the defender's tutorial is past the step that allows stealing.
bool IsDefenderAvailable(Rules::PlayRules* defender, const ferrox::StringRef& sentDefenderId,
                         const ferrox::StringRef& missionOpponentId) {
    return defender && sentDefenderId && missionOpponentId &&
           Utf8(sentDefenderId) == Utf8(missionOpponentId) && defender->IsResourcesCanBeStealed();
}

// The rules play an attack or execution only with at least 1 PvP energy (a pure read).
bool HasPvpEnergy(Rules::PlayRules& rules) {
    return rules.GetEffectiveCoreCurStat(CoreStat::EPvP) >= 1;
}

// The checks of the battle orders before the rules run: a defender id was sent, and (for the
// attack and execution) the requester has a mission to play in. A defender id other than the
// mission's opponent is not refused: that player is never changed (IsDefenderAvailable).
bool NamesADefender(const ferrox::StringRef& defenderId) {
    return defenderId && defenderId->GetLength() > 0;
}

bool HasMission(const ferrox::Ref<Rules::PlayRules>& rules) {
    return rules && rules->GetActivePvpMission();
}

// Leaves the code in the order's result and answers whether it passed.
bool AnswerPvp(ClientKit::Orders::Order& order, bool ok) {
    order.Result<ValidatedResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

bool AnswerCode(ClientKit::Orders::Order& order, Terms::ValidationResult code) {
    order.Result<ValidatedResponse>()->validationResult = code;
    return code == Terms::ValidationResult::Passed;
}

// A move of the running mission, as the battle screen offers it: the mission open and not over
// (a successful execution or the last attempt ends it), and PvP energy for one move; without
// energy the rules would play nothing.
Terms::ValidationResult MoveCode(Rules::PlayRules& attacker,
                                 const ferrox::Ref<PvpMissionState>& mission) {
    if (!mission || attacker.GetPvpInfo(mission)->IsMissionFinished())
        return Terms::ValidationResult::InvalidArgs;
    return HasPvpEnergy(attacker) ? Terms::ValidationResult::Passed
                                  : Terms::ValidationResult::NotEnoughEnergy;
}

bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a && b && a->Equals(b.Get());
}

// Whether the host ran the order past a passing validation (the client never registers targets).
bool RanPassed(const ClientKit::Orders::Order& order) {
    return order.response && order.response->validationPassed;
}

ferrox::ObjectRef Long(std::int64_t value) {
    return ferrox::corlib::ToObject(value);
}

} // namespace

// ---- PerformPvpAttackOrder ----

FERROX_DESCRIBE(PerformPvpAttackOrderResponse) {
    builder.Constructor<&PerformPvpAttackOrderResponse::Ctor>();
}
ferrox::Ref<PerformPvpAttackOrderResponse> PerformPvpAttackOrderResponse::New() {
    return MadeResult<PerformPvpAttackOrderResponse>();
}
VORN_ORDER_ARGS_DESCRIBE_ONLY(PerformPvpAttackOrder, VORN_PERFORMPVPATTACKORDER_ARGS)

void PerformPvpAttackOrder::Ctor() {
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(PerformPvpAttackOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
}

void PerformPvpAttackOrder::SetRequesterAlliance(ferrox::Ref<Alliances::Rules::AllianceRules> rules,
                                                 ferrox::StringRef allianceId,
                                                 std::int32_t donationFunds) {
    states.requesterAllianceRules = std::move(rules);
    states.allianceId = std::move(allianceId);
    states.donationFunds = donationFunds;
}

void PerformPvpAttackOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using Requester = ::RequesterStateManifest;
    Parts::AddStep<Requester>(builder, factory, this, nullptr,
                              [](PerformPvpAttackOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                                  o->states.attackerRules = Requester::Context::GetRules(c);
                                  o->states.attackerId = Requester::Context::GetPlayerId(c);
                                  o->states.reference = Requester::Context::GetReference(c);
                                  o->states.referenceObject = ferrox::ObjectRef(
                                      dynamic_cast<System::Object*>(o->states.reference));
                              });
    AddDefenderStep<PerformPvpAttackOrder>(
        builder, factory, this,
        [](PerformPvpAttackOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.defenderRules = ::PlayerStateManifest::Context::GetRules(c);
        });
}

// The attack is fought against the mission's opponent (the loot of another player would come
// from no one), with a team the backend could take in (deploying changes no state), in a mission
// that is not over, with PvP energy for it.
bool PerformPvpAttackOrder::Validate() {
    Rules::PlayRules* attacker = states.attackerRules.Get();
    ferrox::Ref<PvpMissionState> mission = attacker ? attacker->GetActivePvpMission() : nullptr;
    if (!NamesADefender(args->defenderId) || !mission ||
        !SameId(args->defenderId, mission->opponentId) || !IsPvpTeamDeployable(*attacker))
        return AnswerPvp(*this, false);
    return AnswerCode(*this, MoveCode(*attacker, mission));
}

void PerformPvpAttackOrder::Execute() {
    Rules::PlayRules* attacker = states.attackerRules.Get();
    ferrox::Ref<PvpMissionState> mission = RequireMission(attacker, "PerformPvpAttackOrder");
    const ferrox::Ref<PvpMissionOutcome> before = mission->lastOutcome;
    const bool energy = HasPvpEnergy(*attacker);
    attacker->PerformPvpAttack(mission, LoggerOf(*this));
    mission = attacker->GetActivePvpMission();
    ferrox::Ref<PvpMissionOutcome> outcome = mission ? mission->lastOutcome : nullptr;
    // Without PvP energy the rules play nothing: the outcome they leave is the earlier one
    // (applied when it was played) or a blank one. Nothing is applied, no patches returned.
    if (!energy || !outcome || outcome.Get() == before.Get())
        return;
    ferrox::Ref<StateChanges> a = SideOf(outcome, WardogRole::Attacker);
    ferrox::Ref<StateChanges> d = SideOf(outcome, WardogRole::Defender);
    Rules::PlayRules* defender = states.defenderRules.Get();
    const bool available = IsDefenderAvailable(defender, args->defenderId, mission->opponentId);

    auto ra = MoneyPatch(a->money);
    auto rd = MoneyPatch(d->money);
    auto ca = StatPatch(a->stats);
    auto cd = StatPatch(d->stats);
    auto xa = XpPatch(a->xp);
    auto xd = XpPatch(d->xp);
    ApplySide(*attacker, *ra, *ca, *xa);
    if (available)
        ApplySide(*defender, *rd, *cd, *xd);

    auto info = ferrox::New<State::PvpInfoPatch>();
    info->type = State::PvpInfoPatchType::PvpAttackPerformed;
    info->playerRole = WardogRole::Defender;
    info->winner = outcome->winner;
    info->scGained = rd->resources->get_Item(Resource::Money);
    info->xpGained = xd->xp;
    if (available) {
        defender->ApplyPvpInfoPatch(info);
        QueueForResync(*defender, {rd, cd, xd, info});
    }
    auto patches = Result<PvPResponse>()->statePatches;
    patches->Add(ra);
    patches->Add(ca);
    patches->Add(xa);
}

void PerformPvpAttackOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    // A refused attack registers no score: the matchmaker would take the ranks of players no
    // attack changed.
    if (!RanPassed(*this)) {
        Parts::AddResponseTarget(targetsRegister, factory, this);
        return;
    }
    using Score = ::UpdateMatchmakingScoreManifest::Parameters;
    Parts::AddTarget<::UpdateMatchmakingScoreManifest>(
        targetsRegister, factory, this, [](PerformPvpAttackOrder* o, ferrox::Ref<Parameters> p) {
            Parts::Put(p, Score::PlayerId, o->states.attackerId);
            Parts::Put(p, Score::Score, Long(o->states.attackerRules->GetCurrentInfluenceRank()));
        });
    if (states.defenderRules)
        Parts::AddTarget<::UpdateMatchmakingScoreManifest>(
            targetsRegister, factory, this,
            [](PerformPvpAttackOrder* o, ferrox::Ref<Parameters> p) {
                Parts::Put(p, Score::PlayerId, o->args->defenderId);
                Parts::Put(p, Score::Score,
                           Long(o->states.defenderRules->GetCurrentInfluenceRank()));
            });
    if (states.requesterAllianceRules && states.donationFunds > 0) {
        using Delta = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
        Parts::AddTarget<::ApplyDeltaToLeaderboardEntryManifest>(
            targetsRegister, factory, this,
            [](PerformPvpAttackOrder* o, ferrox::Ref<Parameters> p) {
                Parts::Put(p, Delta::PlayerId, o->states.attackerId);
                Parts::Put(p, Delta::Leaderboard,
                           o->states.requesterAllianceRules->GetLeaderboardNameFunds(true));
                Parts::Put(p, Delta::Delta, Long(o->states.donationFunds));
            });
        Parts::AddTarget<::ApplyDeltaToLeaderboardEntryManifest>(
            targetsRegister, factory, this,
            [](PerformPvpAttackOrder* o, ferrox::Ref<Parameters> p) {
                Parts::Put(p, Delta::PlayerId, o->states.attackerId);
                Parts::Put(p, Delta::Leaderboard,
                           o->states.requesterAllianceRules->GetLeaderboardNameFunds(false));
                Parts::Put(p, Delta::Delta, Long(o->states.donationFunds));
            });
    }
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- PerformPvpExecutionOrder ----

FERROX_DESCRIBE(PerformPvpExecutionOrderResponse) {
    builder.Constructor<&PerformPvpExecutionOrderResponse::Ctor>();
}
ferrox::Ref<PerformPvpExecutionOrderResponse> PerformPvpExecutionOrderResponse::New() {
    return MadeResult<PerformPvpExecutionOrderResponse>();
}
VORN_ORDER_ARGS_DESCRIBE_ONLY(PerformPvpExecutionOrder, VORN_PERFORMPVPEXECUTIONORDER_ARGS)

void PerformPvpExecutionOrder::Ctor() {
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(PerformPvpExecutionOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
}

void PerformPvpExecutionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                               ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    Parts::AddStep<::RequesterStateManifest>(
        builder, factory, this, nullptr,
        [](PerformPvpExecutionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.attackerRules = ::RequesterStateManifest::Context::GetRules(c);
        });
    AddDefenderStep<PerformPvpExecutionOrder>(
        builder, factory, this,
        [](PerformPvpExecutionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.defenderRules = ::PlayerStateManifest::Context::GetRules(c);
        });
}

// The execution move must be one the reference data holds, and the execution one the battle
// screen offers: the defender's hit points within the attacker's execution threshold (no proc
// counted, as the screen asks) and attempts left, in a mission that is not over.
bool PerformPvpExecutionOrder::Validate() {
    bool ok = NamesADefender(args->defenderId) && HasMission(states.attackerRules) &&
              args->executionId && args->executionId->GetLength() > 0;
    if (ok) {
        ClientKit::Reference::IReference* reference = states.attackerRules->GetReference();
        ok = reference && reference->Get<Reference::Pvp::PvpExecutionRef>(args->executionId.Get());
    }
    if (!ok)
        return AnswerPvp(*this, false);
    Rules::PlayRules& attacker = *states.attackerRules;
    ferrox::Ref<PvpMissionState> mission = attacker.GetActivePvpMission();
    const Terms::ValidationResult code = MoveCode(attacker, mission);
    if (code != Terms::ValidationResult::Passed)
        return AnswerCode(*this, code);
    return AnswerPvp(*this, attacker.GetPvpInfo(mission)->CanPerformExecution(false));
}

void PerformPvpExecutionOrder::Execute() {
    Rules::PlayRules* attacker = states.attackerRules.Get();
    ferrox::Ref<PvpMissionState> mission = RequireMission(attacker, "PerformPvpExecutionOrder");
    ClientKit::Reference::IReference* reference = attacker->GetReference();
    ferrox::Ref<Reference::Pvp::PvpExecutionRef> move =
        reference && args->executionId
            ? reference->Get<Reference::Pvp::PvpExecutionRef>(args->executionId.Get())
            : nullptr;
    if (!move)
        ferrox::corlib::ThrowInvalidOperation("PerformPvpExecutionOrder: no execution " +
                                              Utf8(args->executionId));
    const ferrox::Ref<PvpMissionOutcome> before = mission->lastOutcome;
    const bool energy = HasPvpEnergy(*attacker);
    attacker->PerformPvpExecution(mission, move, LoggerOf(*this));
    ferrox::Ref<PvpMissionOutcome> outcome = mission->lastOutcome;
    // Without PvP energy nothing was played: the earlier outcome is not applied again.
    if (!energy || !outcome || outcome.Get() == before.Get())
        return;
    Rules::PlayRules* defender = states.defenderRules.Get();
    if (!IsDefenderAvailable(defender, args->defenderId, mission->opponentId))
        return;
    auto stats = StatPatch(SideOf(outcome, WardogRole::Defender)->stats);
    defender->ApplyStatChanges(stats->stats);
    QueueForResync(*defender, {stats});
    if (!outcome->isExecutionSuccess)
        return;
    auto info = ferrox::New<State::PvpInfoPatch>();
    info->type = State::PvpInfoPatchType::PvpExecutionPerformed;
    info->playerRole = WardogRole::Defender;
    info->winner = WardogRole::Attacker;
    defender->ApplyPvpInfoPatch(info);
    QueueForResync(*defender, {info});
}

void PerformPvpExecutionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                                 ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- FinishPvpMissionOrder ----

FERROX_DESCRIBE(FinishPvpMissionOrderResponse) {
    builder.Constructor<&FinishPvpMissionOrderResponse::Ctor>();
}
ferrox::Ref<FinishPvpMissionOrderResponse> FinishPvpMissionOrderResponse::New() {
    return MadeResult<FinishPvpMissionOrderResponse>();
}
VORN_ORDER_ARGS_DESCRIBE_ONLY(FinishPvpMissionOrder, VORN_FINISHPVPMISSIONORDER_ARGS)

void FinishPvpMissionOrder::Ctor() {
    PvPOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(FinishPvpMissionOrderResponse::New()); }));
    args = ferrox::New<Args>();
    states = States{};
    _missionOpponentId = nullptr;
}

void FinishPvpMissionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using Requester = ::RequesterStateManifest;
    Parts::AddStep<Requester>(builder, factory, this, nullptr,
                              [](FinishPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                                  o->states.attackerId = Requester::Context::GetPlayerId(c);
                                  o->states.attackerRules = Requester::Context::GetRules(c);
                                  o->states.reference = Requester::Context::GetReference(c);
                                  o->states.referenceObject = ferrox::ObjectRef(
                                      dynamic_cast<System::Object*>(o->states.reference));
                              });
    AddDefenderStep<FinishPvpMissionOrder>(
        builder, factory, this,
        [](FinishPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.defenderRules = ::PlayerStateManifest::Context::GetRules(c);
        });
}

// Only while a mission runs: without one the finish would do nothing. The defender id only
// names whom the report reaches, and only when it is the mission's opponent.
bool FinishPvpMissionOrder::Validate() {
    return AnswerPvp(*this, NamesADefender(args->defenderId) && HasMission(states.attackerRules));
}

void FinishPvpMissionOrder::Execute() {
    if (!states.attackerRules)
        ferrox::corlib::ThrowInvalidOperation("FinishPvpMissionOrder needs the attacker's rules");
    Rules::PlayRules& attacker = *states.attackerRules;
    ferrox::Ref<PvpMissionState> mission = attacker.GetActivePvpMission();
    if (!mission)
        return;
    _missionOpponentId = mission->opponentId;
    states.mailDefender = BuildReportMail(attacker, mission, states.attackerId);
    attacker.FinishPvpMission(mission, LoggerOf(*this));
}

bool FinishPvpMissionOrder::DefenderAvailable() const {
    return IsDefenderAvailable(states.defenderRules.Get(), args->defenderId, _missionOpponentId);
}

void FinishPvpMissionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    // A refused finish writes no board entry.
    if (!RanPassed(*this)) {
        Parts::AddResponseTarget(targetsRegister, factory, this);
        return;
    }
    using Entry = ::SetLeaderboardEntryManifest::Parameters;
    if (states.attackerRules && states.attackerRules->GetActiveLeaderboardEvent()) {
        Parts::AddTarget<::SetLeaderboardEntryManifest>(
            targetsRegister, factory, this,
            [](FinishPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
                Parts::Put(p, Entry::PlayerId, o->states.attackerId);
                Parts::Put(p, Entry::Leaderboard,
                           o->states.attackerRules->GetActiveLeaderboardEvent()->name);
                Parts::Put(p, Entry::Score,
                           Long(o->states.attackerRules->GetCurrentInfluenceRank()));
            });
        if (states.defenderRules)
            Parts::AddTarget<::SetLeaderboardEntryManifest>(
                targetsRegister, factory, this,
                [](FinishPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
                    Parts::Put(p, Entry::PlayerId, o->args->defenderId);
                    Parts::Put(p, Entry::Leaderboard,
                               o->states.attackerRules->GetActiveLeaderboardEvent()->name);
                    Parts::Put(p, Entry::Score,
                               Long(o->states.defenderRules->GetCurrentInfluenceRank()));
                });
    }
    const bool available = DefenderAvailable();
    if (states.mailDefender && available)
        AddMailTarget(targetsRegister, factory, this);
    // A stat patch without values: the receiver treats it as no stat change (an empty table).
    Result<PvPResponse>()->statePatches->Add(StatPatch(nullptr));
    Parts::AddResponseTarget(targetsRegister, factory, this);
    if (available)
        Parts::AddTarget<::NotificationManifest>(
            targetsRegister, factory, this,
            [](FinishPvpMissionOrder* o, ferrox::Ref<Parameters> p) {
                auto push = Pushes::PvPFinishPush::Create(o->args->defenderId);
                push->AddPatch(StatPatch(nullptr));
                Parts::Put(p, ::NotificationManifest::Parameters::Notification,
                           ferrox::ObjectRef(push.Get()));
            });
}

// ---- CancelPvpMissionOrder ----

VORN_ORDER_ARGS_DESCRIBE_ONLY(CancelPvpMissionOrder, VORN_CANCELPVPMISSIONORDER_ARGS)

void CancelPvpMissionOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<Args>();
    _info = Info{};
    _sentDefenderId = nullptr;
    _missionOpponentId = nullptr;
}

void CancelPvpMissionOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                            ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    DirectiveOrder::onBuildPipeline(builder, factory);
    using Requester = ::RequesterStateManifest;
    Parts::AddStep<Requester>(builder, factory, this, nullptr,
                              [](CancelPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
                                  o->_info.attackerId = Requester::Context::GetPlayerId(c);
                                  o->_info.attackerRules = Requester::Context::GetRules(c);
                              });
    AddDefenderStep<CancelPvpMissionOrder>(
        builder, factory, this,
        [](CancelPvpMissionOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->_info.defenderRules = ::PlayerStateManifest::Context::GetRules(c);
        });
}

// As the finish: only while a mission runs.
bool CancelPvpMissionOrder::Validate() {
    const bool ok = NamesADefender(args->defenderId) && HasMission(_info.attackerRules);
    Result<DirectiveResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

void CancelPvpMissionOrder::Execute() {
    if (!_info.attackerRules)
        return;
    Rules::PlayRules& attacker = *_info.attackerRules;
    ferrox::Ref<PvpMissionState> mission = attacker.GetActivePvpMission();
    if (!mission)
        return;
    _missionOpponentId = mission->opponentId;
    _sentDefenderId = args->defenderId;
    args->defenderId = mission->opponentId;
    _info.mailDefender = BuildReportMail(attacker, mission, _info.attackerId);
    if (states.player)
        states.player->CancelPvpMission(states.player->GetActivePvpMission(), LoggerOf(*this));
    DirectiveOrder::Execute();
}

bool CancelPvpMissionOrder::DefenderAvailable() const {
    return IsDefenderAvailable(_info.defenderRules.Get(), _sentDefenderId, _missionOpponentId);
}

void CancelPvpMissionOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                              ferrox::Ref<AbstractTargetsFactory> factory) {
    DirectiveOrder::onRegisterTargets(targetsRegister, factory);
    if (_info.mailDefender && DefenderAvailable())
        AddMailTarget(targetsRegister, factory, this);
}

void RegisterPvpBattleOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<PerformPvpAttackOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PerformPvpAttackOrder)
    ferrox::RegisterClass<PerformPvpExecutionOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PerformPvpExecutionOrder)
    ferrox::RegisterClass<FinishPvpMissionOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, FinishPvpMissionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, CancelPvpMissionOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
