/*
 * Brings a player's alliance up to date with its season and war schedule and answers with the war
 * state and the next check time. The pipeline loads the player, the alliance and his ally state;
 * after Validate, Execute reads leaderboard entries, syncs the season, settles an ended war,
 * starts a due one and syncs the league. What it finds is kept in states, and onRegisterTargets
 * turns the difference between earlier and later values into leaderboard, matchmaking and push
 * operations. Operations run inside Execute must be done when execute returns, since their results
 * are read right after.
 */
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClientKit::Orders::AbstractOperationsFactory;
using ClientKit::Orders::InstantOperationExecutor;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;
using Model::State::Dynamics::RedisDynamicsProvider;
using Model::Warfare::BastionDynamics;
using Model::Warfare::Rules::WarfareRules;
using namespace Detail;
using ScoreListObject =
    Plexa::Collections::Generic::LinqList<ferrox::Ref<Terms::MatchmakingTableScore>>;

// Described as an ITimeProvider, the form in which the opponent's rules take their clock.
FERROX_DESCRIBE(RequesterClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(SyncWarfareOrderArgs){VORN_SYNCWARFAREORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SyncWarfareOrderResponse) {
    VORN_SYNCWARFAREORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SyncWarfareOrderResponse::Ctor>();
}
FERROX_DESCRIBE(SyncWarfareOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_SYNCWARFAREORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (SyncWarfareOrder::*)()>(&SyncWarfareOrder::Ctor)>();
}

namespace {
// Log text for an entity that may be absent, such as the previous season when there was none.
ferrox::StringRef IdOf(ClientKit::Reference::EntityRef* entity) {
    return entity ? entity->id : S("null");
}
// The enum's name as a runtime string, so that the log shows the result in words.
ferrox::StringRef NameOf(W::AllianceWarResult result) {
    return ferrox::NewString(ferrox::corlib::EnumName(result));
}
} // namespace

// Puts a player's rules behind the clock interface. Execute gives such a clock to the opponent's
// rules, so that alliance is judged at the requester's time.
ferrox::Ref<RequesterClock> RequesterClock::New(PlayRulesRef rules) {
    ferrox::Ref<RequesterClock> clock = ferrox::New<RequesterClock>();
    clock->_rules = std::move(rules);
    return clock;
}
System::DateTime RequesterClock::GetUtcTime() {
    // Without rules the answer is the default DateTime instead of a read through null.
    return _rules ? _rules->DateTimeUtcNow() : System::DateTime{};
}

// Called by the factory that Ctor hands to the base, which is how this order gets a response of
// its own type.
ferrox::Ref<SyncWarfareOrderResponse> SyncWarfareOrderResponse::New() {
    ferrox::Ref<SyncWarfareOrderResponse> made = ferrox::New<SyncWarfareOrderResponse>();
    made->Ctor();
    return made;
}

// The factory given to the base has to make SyncWarfareOrderResponse, because that is the type
// Execute asks Result for.
void SyncWarfareOrder::Ctor() {
    // One factory, made at the first order, serves every order of the class.
    static const ferrox::Ref<ResponseFactory> factory = ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(SyncWarfareOrderResponse::New()); });
    WarfareOrder::Ctor(factory);
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<SyncWarfareOrder> SyncWarfareOrder::New(ferrox::StringRef allianceId) {
    ferrox::Ref<SyncWarfareOrder> order = ferrox::New<SyncWarfareOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    return order;
}

// Turns the %b of this order's log patterns into %s, since a bool reaches the log as the text that
// LogValue makes. The pattern warstate=%b launchedWar=%b %s becomes warstate=%s launchedWar=%s %s,
// so the number and order of the placeholders stay the same.
std::string SyncWarfareOrder::TextPattern(std::string pattern) {
    // Each pass removes one %b and inserts none, so searching again from the start still comes to
    // an end.
    for (std::size_t at = pattern.find("%b"); at != std::string::npos; at = pattern.find("%b"))
        pattern.replace(at, 2, "%s");
    return pattern;
}
ferrox::StringRef SyncWarfareOrder::LogValue(bool value) {
    return S(value ? "true" : "false");
}

// For patterns without values; with no logger it does nothing, so callers need not ask.
void SyncWarfareOrder::Log(const char* pattern) {
    if (logger)
        logger->AddLogEntry(S(pattern), ClientKit::Orders::LogArgs::New(0));
}

// Registers three steps whose callbacks run later and hand data on through states. The first
// yields initiatorId, which the parameters of the other two read, so the requester step has to
// stay in front or the alliance would be queried with an empty id.
void SyncWarfareOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                       ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    ferrox::Ref<SyncWarfareOrder> self(this);
    using O = SyncWarfareOrder;
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::RequesterStateManifest::Context;
            o->states.initiatorRules = C::GetRules(c);
            o->states.initiatorId = C::GetPlayerId(c);
            o->states.reference = C::GetReference(c);
            // Holds the same object as the interface pointer above, as a System::Object; the cast
            // gives null when there is no reference.
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
            o->Log("[SyncWarfareOrder] RequesterStateManifest: %s %s",
                   o->states.initiatorRules ? o->states.initiatorRules->GetPlayerNickname()
                                            : ferrox::StringRef(),
                   o->states.initiatorId);
        })));
    pipeline.register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.initiatorId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                     // Asks for a soft lock that may not be granted. The outcome
                                     // arrives as isSoftLocked, and Execute does the war work only
                                     // when it is set.
                                     PutValue(p, P::SoftLock, true);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::MyAllianceStateManifest::Context;
            o->states.allianceRules = C::GetRules(c);
            o->states.isSoftLocked = C::IsSoftLocked(c);
            o->Log("[SyncWarfareOrder] MyAllianceStateManifest: %s softLock=%b",
                   o->states.allianceRules ? o->states.allianceRules->GetName() : S("null"),
                   o->states.isSoftLocked);
        })));
    pipeline.register_(factory->construct<::AllyStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::AllyStateManifest::Parameters;
                                     // The same two keys as for the alliance, but the result is
                                     // the requester's own record in it, the one whose numAwWars
                                     // is counted up.
                                     Put(p, P::PlayerId, o->states.initiatorId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.initiaitorAllyState = ::AllyStateManifest::Context::GetState(c);
        })));
}

// Execute reads the alliance rules and the requester's rules without testing them, so a null in
// either is refused here. A missing soft lock is no reason to refuse: such an order passes and is
// told to check again later.
bool SyncWarfareOrder::Validate() {
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    // Only a member synchronises his alliance's war; the rules run with his state.
    if (!states.initiaitorAllyState)
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    if (!states.initiatorRules)
        return Answer(ValidationResult::InvalidArgs);
    return Answer(ValidationResult::Passed);
}

// Keeps the scores that onRegisterTargets publishes. The flag is separate from the list, so an
// empty result still counts as one. A second call for the same side replaces the first.
void SyncWarfareOrder::SetScores(ScoreList scores, bool opponent) {
    (opponent ? states.hasScoresOpponent : states.hasScores) = true;
    (opponent ? states.scoresOpponent : states.scores) = std::move(scores);
}

// The order of the parts matters: the season is synced first, the war part needs a time grid and
// the soft lock, and the league comes last. Two exits leave before the war part, one for an
// alliance without a time grid and one for an order without the lock.
void SyncWarfareOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                               ferrox::Ref<AbstractOperationsFactory> factory) {
    ferrox::Ref<SyncWarfareOrderResponse> result = Result<SyncWarfareOrderResponse>();
    AllianceRules& alliance = *states.allianceRules;
    PlayRules& initiator = *states.initiatorRules;
    // Has to precede SeasonSync, which hands the fetched entries to the season rules.
    GetSeasonLeaderboardGroupEntries(executor, factory);
    SeasonSync();

    // Without a time grid there is no war to wait for, so the answer carries neither a war state
    // nor a check time; the league is still synced.
    if (alliance.GetTimeGridMode() == W::TimeGrid::None) {
        result->warState = nullptr;
        result->nextCheckTimeSet = false;
        SeasonLeagueSync();
        return;
    }

    if (!states.isSoftLocked) {
        // Another order holds the alliance: answer with a retry 1 to 5 seconds later.
        const System::DateTime now = initiator.DateTimeUtcNow();
        ferrox::Ref<Model::State::PlayState> play = initiator.GetPlayState();
        const std::int32_t seed = play->seedServerOnly;
        // Moved on at every postponed check, or the next one would draw from the same seed again.
        // With 41 stored, 41 is used now and 42 is kept.
        play->seedServerOnly = seed + 1;
        const std::int32_t delay =
            Plexa::Randomizer::New(seed)->GetInt(MIN_DELAY_SECONDS, MAX_DELAY_SECONDS);
        result->nextCheckTime = now.AddMilliseconds(delay);
        result->nextCheckTimeSet = true;
        Log("[SyncWarfareOrder] nextCheckTime=%s", result->nextCheckTime);
        return;
    }

    // War setup.
    auto seed = Rules::PlayRulesSeedProvider::New(&initiator, true);
    alliance.SetEffectRules(Effects::EffectRules::New(states.reference, seed.Get()));
    ferrox::Ref<W::WarState> warState = alliance.GetWarState();
    if (!warState) {
        // A grid without a war record: start one rather than fail the synchronisation.
        warState = ferrox::New<W::WarState>();
        // Stored on the alliance state too, because FindOpponent fetches the war from the alliance
        // rules again and writes the opponent into what it finds there.
        alliance.GetState()->currentWar = warState;
    }
    states.warState = warState;
    result->newWarStarted = false;
    // The response refers to the same record as the alliance, so what is changed in warState
    // further down shows in the answer without copying.
    result->warState = warState;
    result->nextCheckTimeSet = true;
    // One provider serves the counters of both alliances, so the single PacketSetValues call
    // further down covers the two sides.
    ferrox::Ref<RedisDynamicsProvider> provider = RedisDynamicsProvider::New(executor, factory);
    auto own = BastionDynamics::New(alliance.GetName(), provider);
    ferrox::Ref<WarfareRules> warfare = WarfareRules::New(
        states.allianceRules, own, states.initiatorRules, logger.Get(), states.reference);
    // The opponent on record is set by his counters only, with no rules; when a new opponent is
    // found below, a second call replaces him and brings the rules along.
    warfare->SetAlliance(true, nullptr, BastionDynamics::New(warState->opponentId, provider));
    ferrox::Ref<W::TimeSlotState> slot = warfare->GetScheduledTimeSlot();
    alliance.SetLogger(logger.Get());

    if (!slot) {
        Log("[SyncWarfareOrder] no ongoingWar");
        result->nextCheckTime = warfare->GetNextWarTime();
        // Scores and result are taken only when the call returns true, so an ordinary check
        // between wars publishes no scores.
        if (warfare->FinishPreviousWar()) {
            Log("[SyncWarfareOrder] FinishPreviousWar=true");
            SetScores(alliance.PrepareScores(seed.Get(), nullptr));
            result->warResult = alliance.GetPreviousWarResult();
        }
        result->reward = TryGetReward(*warfare);
        // The soldier is refreshed from the player's rules only in this branch; while a slot is
        // on, this order does not update him.
        if (ferrox::Ref<W::SoldierState> soldier = alliance.GetSoldier(states.initiatorId))
            alliance.UpdateSoldierState(soldier.Get(), soldier->name, &initiator);
    } else {
        Log("[SyncWarfareOrder] ongoingWar starting=%s", slot->starting);
        ferrox::Ref<W::TimeSlotState> launched = result->warState->launchedWar;
        Log("[SyncWarfareOrder] warstate=%b launchedWar=%b %s", true, static_cast<bool>(launched),
            launched ? launched->starting.ToString() : S(""));
        Log("[SyncWarfareOrder] current war state: warResult=[%s]", NameOf(warState->warResult));
        // Provisional: with a battle on, the next check waits for the end of the slot. The last
        // test of this branch moves it when the battle is already over.
        result->nextCheckTime = slot->ending;

        // Comes before a new war is started, because the scores are prepared for the slot still
        // held in launchedWar, which the start below overwrites.
        if (warfare->TrySetPreviousWarResult()) {
            Log("[SyncWarfareOrder] TrySetPreviousWarResult=true");
            SetScores(alliance.PrepareScores(seed.Get(), warState->launchedWar.Get()));
            result->warResult = alliance.GetPreviousWarResult();
        }

        if (warfare->ShouldStartNewWar(slot.Get())) {
            Log("[SyncWarfareOrder] ShouldStartNewWar=true");
            // Settled against the old launchedWar as well. If the step above reported a result
            // too, the scores and the result taken here are the ones kept.
            if (warfare->FinishPreviousWar()) {
                Log("[SyncWarfareOrder] FinishPreviousWar=true");
                SetScores(alliance.PrepareScores(seed.Get(), warState->launchedWar.Get()));
                result->warResult = alliance.GetPreviousWarResult();
            }
            // From here on launchedWar is the new slot. FindOpponent takes its time slot id from
            // it, so it has to be set before the search.
            warState->launchedWar = slot;
            Log("[SyncWarfareOrder] findOpponent started");
            FindOpponent(executor, factory, ferrox::ObjectRef(provider.Get()));
            Log("[SyncWarfareOrder] findOpponent ended");
            // Filled by the callback of the search, which has run by now; null means that no
            // opponent was found.
            if (states.opponentState) {
                result->newWarStarter = false;
                // The own side is applied first; the other has to wait until SetAlliance has given
                // it rules and counters.
                warfare->ApplyBastionState(false);
                warState->opponentDisplayName = states.opponentState->displayName;
                auto opponentCounters = BastionDynamics::New(states.opponentState->name, provider);
                ferrox::Ref<AllianceRules> opponent =
                    AllianceRules::New(states.opponentState, states.reference);
                // Set before the battle rank and the factor are asked, as these rules were made
                // here from a bare state and have no clock yet.
                opponent->SetTimeProvider(RequesterClock::New(states.initiatorRules).Get());
                warState->opponentBattleRank = opponent->GetBattleRank();
                warState->E_opponent = opponent->GetEFactor();
                opponent->SetEffectRules(Effects::EffectRules::New(states.reference, seed.Get()));
                warfare->SetAlliance(true, opponent, opponentCounters);
                warfare->ApplyBastionState(true);
                // Called once, after both sides have been applied with counters on this provider.
                provider->PacketSetValues();
                warState->warResult = W::AllianceWarResult::Pending;
                // The opponent's scores are kept apart from the own ones, because they are
                // published under his id.
                if (states.warOpponentWarFinished)
                    SetScores(opponent->PrepareScores(seed.Get(), warState->launchedWar.Get()),
                              true);
            } else {
                // The opponent fields are cleared with the result, or the record would go on
                // showing the rival of an earlier war. The null id also keeps opponent scores from
                // being registered.
                warState->warResult = W::AllianceWarResult::NoOpponent;
                warState->opponentId = nullptr;
                warState->opponentDisplayName = nullptr;
                warState->opponentBattleRank = 0;
                warState->E_opponent = 0;
            }
        }

        // Asked only now, after an ended war has been settled above in the same run.
        result->reward = TryGetReward(*warfare);

        ferrox::Ref<W::TimeSlotState> last = initiator.GetLastParticipatedWar();
        // Meant to run once per player and slot: the launched slot is stored as the last one he
        // took part in, so a second sync in that slot finds a match and neither counts the war nor
        // sets the energy again.
        if (!(last && WarfareRules::CompareWarSlots(last.Get(), warState->launchedWar.Get()))) {
            Log("[SyncWarfareOrder] SetLastParticipatedWar=%s", warState->launchedWar->starting);
            initiator.SetLastParticipatedWar(warState->launchedWar);
            if (states.initiaitorAllyState)
                states.initiaitorAllyState->numAwWars += 1;
            // Worked out from the soldier's record and the player's own effective value; the
            // response carries the same number that is set on the player.
            const std::int32_t energy = alliance.GetEffectiveSoldierAWEStart(
                alliance.GetSoldier(states.initiatorId).Get(), initiator.GetEffectiveEAW());
            initiator.SetThirdEnergy(energy);
            result->thirdEnergy = energy;
            result->newWarStarted = true;
        }

        Log("[SyncWarfareOrder] current war state: warResult=[%s]", NameOf(warState->warResult));
        // A NoOpponent set in this very run counts too. In a slot from 10:00 to 12:00 the check
        // time stood at 12:00; with the battle over or no rival found it becomes the next war's
        // time.
        if (warState->launchedWar && (warState->warResult == W::AllianceWarResult::Finished ||
                                      warState->warResult == W::AllianceWarResult::NoOpponent)) {
            Log("[SyncWarfareOrder] war is on but battle is over (%s)",
                warState->launchedWar->starting);
            result->nextCheckTime = warfare->GetNextWarTime();
        }
    }

    // Kept for the end, so that what the war part did to the alliance is included when league and
    // battle points are read again.
    SeasonLeagueSync();
    result->numAwWars = states.initiaitorAllyState ? states.initiaitorAllyState->numAwWars : 0;
    Log("[SyncWarfareOrder] nextCheckTime=%s", result->nextCheckTime);
}

// Searches an opponent for the slot in launchedWar. Parameters are gathered and the callback is
// run within execute; on return the war's opponentId, opponentState and warOpponentWarFinished
// hold the outcome.
void SyncWarfareOrder::FindOpponent(const ferrox::Ref<InstantOperationExecutor>& executor,
                                    const ferrox::Ref<AbstractOperationsFactory>& factory,
                                    const ferrox::ObjectRef& provider) {
    ferrox::Ref<SyncWarfareOrder> self(this);
    // The parameter action reads the provider from the order while the operation runs.
    _provider = provider;
    auto args = ParametersCallback::Bind(self, [](SyncWarfareOrder* o, ParametersRef p) {
        AllianceRules& alliance = *o->states.allianceRules;
        ferrox::Ref<W::WarState> war = alliance.GetWarState();
        Put(p, "playerId", o->states.initiatorId);
        Put(p, "myAllianceId", alliance.GetName());
        Put(p, "myDisplayName", alliance.GetDisplayName());
        // The operation gets a clone, not the live war record; the callback writes the found id
        // into the live one.
        PutObject(p, "warState", ferrox::ObjectRef(war->Clone().Get()));
        PutValue(p, "e_opponent", alliance.GetEFactor());
        PutObject(p, "redisDynamicsProvider", o->_provider);
        const bool configured = alliance.GetTimeGridMode() == W::TimeGrid::Configured;
        // The slot's own id needs a Configured grid and a slot with a reference; otherwise
        // TIMESLOT_DEBUG is sent. The grid is tested first, so launchedWar is not read in another
        // mode.
        Put(p, "timeslot",
            !configured || !war->launchedWar->timeSlotRef ? S(AllianceRules::TIMESLOT_DEBUG)
                                                          : war->launchedWar->timeSlotRef->id);
    });
    auto callback = ContextCallback::Bind(self, [](SyncWarfareOrder* o, ContextRef c) {
        ferrox::Ref<W::WarState> war = o->states.allianceRules->GetWarState();
        war->opponentId = c->As<ferrox::StringRef>(S("warOpponent"));
        o->states.opponentState =
            c->As<ferrox::Ref<Alliances::State::AllianceState>>(S("warOpponentState"));
        // A missing value reads as false, and then no opponent scores are prepared.
        o->states.warOpponentWarFinished = c->AsOrDefault<bool>(S("warOpponentWarFinished"), false);
        o->Log("[SyncWarfareOrder] opponentId=%s", war->opponentId);
    });
    executor->execute(factory->construct(nullptr, S("findOpponent"), args, callback));
    // Dropped once the search is done, which works only because execute does not return before the
    // parameters have been read.
    _provider = nullptr;
}

// Fetches the alliance's entries on the two boards of the last active season, before the season is
// synced. A board without a name is not asked for, and without an alliance id neither is.
void SyncWarfareOrder::GetSeasonLeaderboardGroupEntries(
    const ferrox::Ref<InstantOperationExecutor>& executor,
    const ferrox::Ref<AbstractOperationsFactory>& factory) {
    if (!states.allianceRules || IsNullOrEmpty(args->allianceId))
        return;
    ferrox::Ref<SyncWarfareOrder> self(this);
    // The closure carries the order in slot 0 and the board's name in slot 1, and the parameters
    // are read by these numbers; each request thus keeps its own name.
    auto ask = [&](const ferrox::StringRef& leaderboard, ferrox::Ref<ContextCallback> callback) {
        auto action = ParametersCallback::Bind(
            System::Runtime::CompilerServices::Capture(self, leaderboard),
            [](System::Runtime::CompilerServices::Closure* c, ParametersRef p) {
                auto* o = c->Get<SyncWarfareOrder>(0);
                using P = ::GetGroupLeaderboardScoreManifest::Parameters;
                Put(p, P::PlayerId, o->states.initiatorId);
                Put(p, P::Leaderboard, ferrox::StringRef(c->Get<System::String>(1)));
                Put(p, P::GroupId, o->args->allianceId);
            });
        executor->execute(factory->construct(ferrox::ClassOf<::GetGroupLeaderboardScoreManifest>(),
                                             S("getGroupLeaderboardScore"), action, callback));
    };
    const ferrox::StringRef aw = states.allianceRules->GetLastActiveSeasonLeaderboardNameAW();
    if (aw) {
        // Read only by the log lines of the callbacks. The field is used again for the second
        // board, so the first callback must have run by then.
        _leaderboard = aw;
        ask(aw, ContextCallback::Bind(self, [](SyncWarfareOrder* o, ContextRef c) {
                // Null means that there is no entry on the board, and onRegisterTargets then adds
                // one instead of sending a delta.
                o->states.awLeaderboardGroupEntry = c->As<GroupEntryRef>(S("entry"));
                if (const auto& e = o->states.awLeaderboardGroupEntry)
                    o->Log("[SyncWarfareOrder] awLeaderboardGroupEntry: %s, %d (%d)",
                           o->_leaderboard, e->rank, e->score);
                else
                    o->Log("[SyncWarfareOrder] awLeaderboardGroupEntry: %s, null", o->_leaderboard);
            }));
    }
    const ferrox::StringRef villains =
        states.allianceRules->GetLastActiveSeasonLeaderboardNameVillains();
    if (villains) {
        _leaderboard = villains;
        ask(villains, ContextCallback::Bind(self, [](SyncWarfareOrder* o, ContextRef c) {
                o->states.villainsLeaderboardGroupEntry = c->As<GroupEntryRef>(S("entry"));
                if (const auto& e = o->states.villainsLeaderboardGroupEntry)
                    o->Log("[SyncWarfareOrder] villainsLeaderboardGroupEntry: %s, %d (%d)",
                           o->_leaderboard, e->rank, e->score);
                else
                    o->Log("[SyncWarfareOrder] villainsLeaderboardGroupEntry: %s, null",
                           o->_leaderboard);
            }));
    }
    _leaderboard = nullptr;
}

// Syncs the season and notes whether the members must hear of it. The previous season has to be
// read before SyncSeasons, which may replace it.
void SyncWarfareOrder::SeasonSync() {
    AllianceRules& alliance = *states.allianceRules;
    states.prevSeason = alliance.GetLastActiveSeason();
    const bool changed =
        alliance.SyncSeasons(states.initiatorRules.Get(), states.awLeaderboardGroupEntry.Get(),
                             states.villainsLeaderboardGroupEntry.Get());
    states.currentSeason = alliance.GetLastActiveSeason();
    // Seasons are compared as objects. Going from none to A or from A to B makes a push; staying
    // in A makes one only if the sync reported a change; staying without a season makes none, even
    // if it did.
    if (states.prevSeason.Get() != states.currentSeason.Get() || (states.prevSeason && changed)) {
        auto push = Alliances::Pushes::AllianceSeasonChangedPush::New(states.initiatorId);
        push->prevSeason = states.prevSeason;
        push->allianceId = args->allianceId;
        states.allianceSeasonChangedPush = push;
    }
    // Both start out equal and only SeasonLeagueSync sets currentLeague again, so a later
    // difference means that the league moved after this point.
    states.prevLeague = states.currentLeague = alliance.GetLastActiveLeague();
    states.currentBattlePoints = alliance.GetBattlePoints();
    Log("[SyncWarfareOrder] SeasonSync() prevSeason: %s, currentSeason: %s",
        IdOf(states.prevSeason.Get()), IdOf(states.currentSeason.Get()));
    Log("[SyncWarfareOrder] SeasonSync() league(1): %s, bp(1): %d",
        IdOf(states.currentLeague.Get()), states.currentBattlePoints);
}

// Reads league and battle points once more after the war part. prevLeague is left alone, because
// onRegisterTargets compares against it. Without an active season the values from SeasonSync
// stand.
void SyncWarfareOrder::SeasonLeagueSync() {
    AllianceRules& alliance = *states.allianceRules;
    if (!alliance.GetLastActiveSeason())
        return;
    alliance.SyncSeasonLeagues(states.initiatorRules.Get());
    states.currentLeague = alliance.GetLastActiveLeague();
    states.currentBattlePoints = alliance.GetBattlePoints();
    Log("[SyncWarfareOrder] SeasonLeagueSync() league(2): %s, bp(2): %d",
        IdOf(states.currentLeague.Get()), states.currentBattlePoints);
}

// Notes the reward's funds and class XP in states, from where they reach the player leaderboards;
// without a reward both are left as they were.
ferrox::Ref<W::AllianceWarReward> SyncWarfareOrder::TryGetReward(WarfareRules& warfare) {
    ferrox::Ref<W::AllianceWarReward> reward = warfare.TryGetReward();
    if (!reward)
        return nullptr;
    states.donationFunds = reward->cf;
    states.donationXP = reward->classXP;
    return reward;
}

// Turns what states holds into operations: donations, matchmaking scores, season boards and the
// season push. A refused order registers its response alone, as the alliance rules may be null
// then.
void SyncWarfareOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                         ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    if (Passed()) {
        AllianceRules& alliance = *states.allianceRules;
        // Booked on two boards, those that the rules name for false and for true; zero is not
        // booked.
        if (states.donationFunds > 0) {
            ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameFunds(false),
                                                states.initiatorId, states.donationFunds, targets,
                                                *factory);
            ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameFunds(true),
                                                states.initiatorId, states.donationFunds, targets,
                                                *factory);
        }
        if (states.donationXP > 0) {
            ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameXP(false),
                                                states.initiatorId, states.donationXP, targets,
                                                *factory);
            ApplyDeltaToPlayersLeaderboardEntry(alliance.GetLeaderboardNameXP(true),
                                                states.initiatorId, states.donationXP, targets,
                                                *factory);
        }
        // The scores are put into a list object because the closure hands its captures back as
        // objects, the alliance in slot 0 and the list in slot 1.
        auto registerScores = [&](const ferrox::StringRef& allianceId, const ScoreList& scores) {
            auto list = ScoreListObject::New();
            for (const auto& score : scores)
                list->Add(score);
            auto action = ParametersCallback::Bind(
                System::Runtime::CompilerServices::Capture(allianceId, list),
                [](System::Runtime::CompilerServices::Closure* c, ParametersRef p) {
                    using P = ::UpdateAWMatchmakingScoreManifest::Parameters;
                    PutObject(p, P::Alliance, ferrox::ObjectRef(c->Get<System::Object>(0)));
                    PutObject(p, P::Scores, ferrox::ObjectRef(c->Get<System::Object>(1)));
                });
            targets.register_(
                factory->construct<::UpdateAWMatchmakingScoreManifest>(std::move(action)));
        };
        if (states.hasScores)
            registerScores(args->allianceId, states.scores);
        // A war without an opponent has a null id, and then there is nobody to publish for.
        if (states.hasScoresOpponent && states.warState && states.warState->opponentId)
            registerScores(states.warState->opponentId, states.scoresOpponent);
        if (states.currentSeason && !IsNullOrEmpty(args->allianceId)) {
            ferrox::StringRef name;
            if (states.currentLeague &&
                (name = AllianceRules::GetSeasonLeaderboardNameAW(states.currentSeason.Get(),
                                                                  states.currentLeague.Get()))) {
                const auto& entry = states.awLeaderboardGroupEntry;
                // A delta fits only the board the entry was read from, hence the same season and
                // league. With 1200 on the board and 1250 battle points it is 50, with 1180 it is
                // -20, and with 1200 nothing is sent.
                if (entry && states.prevSeason.Get() == states.currentSeason.Get() &&
                    states.prevLeague.Get() == states.currentLeague.Get()) {
                    const auto score = static_cast<std::int32_t>(entry->score);
                    if (states.currentBattlePoints != score)
                        ApplyDeltaToGroupLeaderboardEntry(
                            name, states.initiatorId, args->allianceId,
                            states.currentBattlePoints - score, targets, *factory);
                } else {
                    // The season or league moved, or there was no entry. The removal is registered
                    // ahead of the add, since with only the entry missing both names are the same
                    // board and the reverse order could remove the new entry.
                    if (ferrox::StringRef previous = AllianceRules::GetSeasonLeaderboardNameAW(
                            states.prevSeason.Get(), states.prevLeague.Get()))
                        RemoveGroupLeaderboardEntry(previous, states.initiatorId, args->allianceId,
                                                    targets, *factory);
                    AddGroupLeaderboardEntry(name, states.initiatorId, args->allianceId,
                                             states.currentBattlePoints, targets, *factory);
                }
            }
            ferrox::StringRef villains =
                AllianceRules::GetSeasonLeaderboardNameVillains(states.currentSeason.Get());
            // This name depends on the season alone, so a league change does not matter here. An
            // entry that exists in an unchanged season is left as it is.
            if (villains && (!states.villainsLeaderboardGroupEntry ||
                             states.prevSeason.Get() != states.currentSeason.Get())) {
                if (ferrox::StringRef previous =
                        AllianceRules::GetSeasonLeaderboardNameVillains(states.prevSeason.Get()))
                    RemoveGroupLeaderboardEntry(previous, states.initiatorId, args->allianceId,
                                                targets, *factory);
                AddGroupLeaderboardEntry(villains, states.initiatorId, args->allianceId,
                                         states.currentBattlePoints, targets, *factory);
            }
        }
        if (states.allianceSeasonChangedPush && !IsNullOrEmpty(args->allianceId))
            RegisterBroadcast(targets, *factory, states.allianceSeasonChangedPush,
                              args->allianceId);
    }
    RegisterResponse(targets, *factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
