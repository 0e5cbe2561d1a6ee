// Finding boss events: the player's active ones (pruned of those whose time is over), the
// shared ones he may join, and the entries of which he runs a shared boss event of his own.
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Orders/ProcessorContexts.h"
#include "InfusionOrderHelpers.h"

#include <cmath>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;
using Model::Infusions::InfusionStatus;
using Reference::Infusions::InfusionRef;
using State::Dynamics::RedisDynamicsProvider;
using State::Dynamics::RequestDynamics;

namespace {

// The value of a full key in a batch, or none.
ferrox::StringRef ValueOf(RequestDynamics& request, const ferrox::StringRef& key) {
    // A key that the store did not answer gives a null text. IntOf and FloatOf turn that into
    // zero, so callers need no check of their own.
    ferrox::StringRef value;
    if (request.GetValues()->TryGetValue(key, &value))
        return value;
    return {};
}
// Counter texts are read in the invariant culture, as the counters write them; a value that is
// no number of the type (another writer's text, out of range) reads as none, since these orders
// never refuse.
std::int32_t IntOf(const ferrox::StringRef& text) {
    if (!text)
        return 0;
    try {
        return Plexa::Limits::PlexaInteger::Parse(text.Get());
    } catch (...) {
        return 0;
    }
}
float FloatOf(const ferrox::StringRef& text) {
    if (!text)
        return 0.0f;
    try {
        // A text can parse and still be NaN or infinite; both become 0 here, so no such progress
        // reaches the client.
        const float value = Plexa::Limits::PlexaFloat::Parse(text.Get());
        return std::isfinite(value) ? value : 0.0f;
    } catch (...) {
        return 0.0f;
    }
}

// Shared by FetchActiveBossesOrder and FindBossOrder, so both take a boss out of matchmaking under
// the same table and participator id.
void PutRemoveFromMatchmaking(Parameters& p, const ferrox::StringRef& playerId,
                              SI::InfusionState* state) {
    using P = ::RemoveFromMatchmakingManifest::Parameters;
    Put(p, P::PlayerId, playerId.Get());
    auto tables = ::Vorn::ClientKit::Reference::StringList::Element::New();
    // The table follows from scope and alliance, so the state must still carry both when the
    // callback runs.
    tables->Add(InfusionRules::GetMatchmakingTableId(state->scope, state->allianceId));
    Put(p, P::Tables, tables.Get());
    Put(p, P::ParticipatorId, FullBossId(state).Get());
}

std::vector<ferrox::Ref<InfusionRef>> AllInfusionRefs(Rules::PlayRules& rules) {
    // The Refs are collected once and the caller walks the same vector twice, first to request
    // best times and then to read them, so the two passes cover the same entries.
    std::vector<ferrox::Ref<InfusionRef>> refs;
    // A catalogue without a boss table holds no boss whose best time could be read.
    if (auto* reference = rules.GetReference())
        if (const auto* all = reference->TrySortedEntities(ferrox::ClassOf<InfusionRef>()))
            for (auto* entity : *all)
                if (auto* ref = dynamic_cast<InfusionRef*>(entity))
                    refs.push_back(ferrox::Ref<InfusionRef>(ref));
    return refs;
}

} // namespace

// ---- FetchActiveBossesOrder ----

void FetchActiveBossesOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                                     ferrox::Ref<AbstractOperationsFactory> factory) {
    Rules::PlayRules& rules = *states.player;
    // The lists of this state are changed in place below, and the response is then given the same,
    // already pruned lists.
    ferrox::Ref<State::PlayState> play = rules.GetPlayState();
    // 1. Local states without their personal entry go.
    for (const auto& local : Snapshot(play->personalInfusions))
        if (!rules.GetPersonalActiveInfusionByRef(local->infusionRef.Get()))
            play->personalInfusions->Remove(local);
    // 2-3. One batch: each shared boss's state, participants and progress, then best times.
    ferrox::Ref<RequestDynamics> request =
        RequestDynamics::New(RedisDynamicsProvider::New(executor, factory));
    for (const auto& active : *play->activeInfusions) {
        // A personal boss keeps its counters in the player's own state, so it adds nothing to the
        // batch.
        if (active->state->scope == SI::InfusionScope::Personal)
            continue;
        ferrox::StringRef id = FullBossId(active->state.Get());
        // Three entries go in for a shared boss and one for a boss of the catalogue: with 2 shared
        // bosses and 5 catalogue entries the batch asks for 2 * 3 + 5 = 11 values.
        request->AddPacketGetEntry(InfusionDynamics::GetStateKey(id));
        request->AddPacketGetEntry(InfusionDynamics::GetParticipantKey(id));
        request->AddPacketGetEntry(InfusionDynamics::GetProgressKey(id));
    }
    const std::vector<ferrox::Ref<InfusionRef>> refs = AllInfusionRefs(rules);
    for (const auto& ref : refs)
        request->AddPacketGetEntry(InfusionRules::GetBestTimeKey(ref.Get()));
    // This must follow the last AddPacketGetEntry and come before the first ValueOf; a key added
    // later would not be part of this request.
    request->PacketRequestValues();
    // 4-5. Status of each entry; those to be removed leave.
    const std::int64_t now = NowMS(rules);
    auto infos = InfoList::Element::New();
    // The walk goes over a copy because RemoveInfusionStateFromActive changes the list itself.
    for (const auto& active : Snapshot(play->activeInfusions)) {
        SI::InfusionState* state = active->state.Get();
        // These values stay as they are for a personal entry whose dynamics are not found, and
        // GetStatus is then asked with -1 for both times.
        std::int64_t started = -1, beaten = -1;
        std::int32_t participants = 0;
        float progress = 0.0f;
        if (state->scope != SI::InfusionScope::Personal) {
            ferrox::StringRef id = FullBossId(state);
            // One stored text holds both the start and the beaten time, so it is looked up once
            // and read twice.
            ferrox::StringRef text = ValueOf(*request, InfusionDynamics::GetStateKey(id));
            started = InfusionDynamics::GetTimeStartedMS(text);
            beaten = InfusionDynamics::GetTimeBeatenMS(text);
            participants = IntOf(ValueOf(*request, InfusionDynamics::GetParticipantKey(id)));
            // A shared boss has its progress stored under a key of its own, while a personal one
            // has it worked out from its dynamics below.
            progress = FloatOf(ValueOf(*request, InfusionDynamics::GetProgressKey(id)));
        } else if (ferrox::Ref<InfusionDynamics> local =
                       rules.GetPersonalInfusionDynamics(state->eventRef.Get())) {
            started = local->GetTimeStartedMS();
            beaten = local->GetTimeBeatenMS();
            participants = local->GetParticipantsCount();
            progress = InfusionRules::GetProgress(state, local.Get());
        }
        // A personal entry without its local state counts as over (nothing to show of it).
        const InfusionStatus status =
            InfusionRules::GetStatus(state->eventRef.Get(), now, started, beaten);
        if (status == InfusionStatus::ToBeRemoved) {
            if (state->scope != SI::InfusionScope::Personal) {
                // The removal reaches the shared services later: Execute fills these two lists and
                // onRegisterTargets turns them into targets. The first takes the boss out of
                // matchmaking, the second takes the player out of its broadcast group and
                // leaderboard.
                _sharedStateToRemove->Add(active);
                _sharedStateToUnsubscribeBroadcast->Add(active);
            } else {
                // A personal boss has no shared traces to clear, so its local state is dropped on
                // the spot.
                rules.DeleteInfusionFromPersonal(state->eventRef.Get());
            }
            // The entry leaves the player's list for both kinds of boss. The copy being walked and
            // the removal lists still hold it, so its state can be read afterwards.
            rules.RemoveInfusionStateFromActive(active);
            continue;
        }
        auto info = ferrox::New<SI::InfusionInfo>();
        info->state = active->state;
        info->timeStartedMS = started;
        info->timeBeatenMS = beaten;
        info->progress = progress;
        info->participants = participants;
        // A state without a player id counts as the player's own. That test comes first, so the
        // text comparison never touches a null id.
        info->isCreatedByMe =
            !state->playerId || state->playerId->ToUtf8() == states.playerId->ToUtf8();
        infos->Add(info);
    }
    // 6-7.
    auto best = Model::Infusions::OrderTypes::BestTimes::Element::New();
    // Each catalogue entry gets a value, 0 when no best time is stored. The time is a 32-bit
    // number of milliseconds, which reaches 2,147,483,647, or about 24.8 days; a larger text reads
    // as 0.
    for (const auto& ref : refs)
        best->set_Item(ref, IntOf(ValueOf(*request, InfusionRules::GetBestTimeKey(ref.Get()))));
    auto result = Result<Model::Infusions::FetchActiveBossesOrderResponse>();
    // The lists are handed over after the pruning, so activeInfusions and activeInfusionInfo
    // describe the same entries in the same order.
    result->activeInfusions = play->activeInfusions;
    result->personalInfusions = play->personalInfusions;
    result->activeInfusionInfo = infos;
    result->bestInfusionTimeMS = best;
}

// Relies on Execute having filled the two removal lists; when both are empty, just the base
// targets are registered.
void FetchActiveBossesOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                               ferrox::Ref<AbstractTargetsFactory> factory) {
    auto& targets = AsTargets(targetsRegister);
    ferrox::Ref<FetchActiveBossesOrder> self(this);
    for (const auto& active : Snapshot(_sharedStateToRemove)) {
        ferrox::Ref<SI::InfusionState> state = active->state;
        // The closure holds the order at index 0 and the state at index 1, and the callback must
        // read them back by those positions and types. Each pass captures its own state, so the
        // targets do not share one.
        targets.register_(factory->construct<::RemoveFromMatchmakingManifest>(
            ParametersCallback::Bind(Capture(self, state), [](Closure* c,
                                                              ferrox::Ref<Parameters> p) {
                PutRemoveFromMatchmaking(*p,
                                         c->Get<FetchActiveBossesOrder>(0)->GetStates().playerId,
                                         c->Get<SI::InfusionState>(1));
            })));
    }
    for (const auto& active : Snapshot(_sharedStateToUnsubscribeBroadcast)) {
        // The id is built once and captured by both targets below, so the broadcast group that is
        // left and the leaderboard that is cleaned belong to the same boss. JoinInfusionOrder
        // registered the player under this same id.
        ferrox::StringRef id = FullBossId(active->state.Get());
        targets.register_(factory->construct<::LeaveBroadcastManifest>(
            ParametersCallback::Bind(Capture(self, id), [](Closure* c, ferrox::Ref<Parameters> p) {
                Put(*p, ::LeaveBroadcastManifest::Parameters::PlayerId,
                    c->Get<FetchActiveBossesOrder>(0)->GetStates().playerId.Get());
                Put(*p, ::LeaveBroadcastManifest::Parameters::GroupId, c->Get<System::Object>(1));
            })));
        targets.register_(factory->construct<::RemoveLeaderboardEntryManifest>(
            ParametersCallback::Bind(Capture(self, id), [](Closure* c, ferrox::Ref<Parameters> p) {
                Put(*p, ::RemoveLeaderboardEntryManifest::Parameters::PlayerId,
                    c->Get<FetchActiveBossesOrder>(0)->GetStates().playerId.Get());
                Put(*p, ::RemoveLeaderboardEntryManifest::Parameters::Leaderboard,
                    c->Get<System::Object>(1));
            })));
    }
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

// ---- FindBossOrder ----

void FindBossOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                    ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    ferrox::Ref<FindBossOrder> self(this);
    // This step must be registered before the search step, because its context callback stores the
    // alliance id that the search takes as a parameter.
    AsPipeline(builder).register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](FindBossOrder* order, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(*p, P::PlayerId, order->states.playerId.Get());
                                     // The search just looks up the alliance, so its state is
                                     // requested for reading alone.
                                     PutValue(*p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](FindBossOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            // Whatever alliance id the order carried before is overwritten by the one found
            // through the player's membership.
            order->_info->allianceId = ::MyAllianceStateManifest::Context::GetGroupName(context);
        })));
    AsPipeline(builder).register_(factory->construct<::FindBossesManifest>(
        ParametersCallback::Bind(
            self,
            [](FindBossOrder* order, ferrox::Ref<Parameters> p) {
                using P = ::FindBossesManifest::Parameters;
                Put(*p, P::PlayerId, order->states.playerId.Get());
                // Read when the callback runs, not when the pipeline is built; at build time the
                // alliance step has not stored its answer yet.
                Put(*p, P::AllianceId, order->_info->allianceId.Get());
                using Attempt = ::Vorn::Tarnwick::Game::Orders::MatchmakingSearchAttempt;
                auto attempts = ::Vorn::ClientKit::Reference::EntityList<Attempt>::Element::New();
                // The pipeline can ask for parameters of an order without a player state, and the
                // level is then taken as 0.
                const std::int32_t level =
                    order->states.player ? order->states.player->GetPlayState()->playerLevel : 0;
                // The list holds a single attempt, built around the player's current level.
                attempts->Add(Attempt::New(0, level, 10));
                Put(*p, P::Attempts, attempts.Get());
                PutValue(*p, P::AllianceCap, ALLIANCE_BOSS_COUNT);
                PutValue(*p, P::PublicBossesCount, PUBLIC_BOSS_COUNT);
            }),
        ContextCallback::Bind(self, [](FindBossOrder* order,
                                       ferrox::Ref<DynamicProcessorContext> context) {
            // The ids found are kept on the order, since Execute has no access to this context.
            // They are raw full boss ids and are parsed there.
            order->_allianceBossesIds = ::FindBossesManifest::Context::GetAllianceBosses(context);
            order->_publicBossesIds = ::FindBossesManifest::Context::GetBosses(context);
        })));
}

void FindBossOrder::Execute(ferrox::Ref<InstantOperationExecutor> executor,
                            ferrox::Ref<AbstractOperationsFactory> factory) {
    Rules::PlayRules& rules = *states.player;
    // Either list may be null when the search gave nothing; copying into vectors turns that into
    // an empty list, and the rest needs no null checks.
    std::vector<ferrox::StringRef> allianceIds, publicIds;
    if (_allianceBossesIds)
        for (const auto& id : *_allianceBossesIds)
            allianceIds.push_back(id);
    if (_publicBossesIds)
        for (const auto& id : *_publicBossesIds)
            publicIds.push_back(id);
    ferrox::Ref<RequestDynamics> request =
        RequestDynamics::New(RedisDynamicsProvider::New(executor, factory));
    // Two entries are asked for each id: 3 alliance and 4 public bosses make (3 + 4) * 2 = 14.
    // Progress is not requested, and the infos built below do not set it.
    for (const auto* ids : {&allianceIds, &publicIds})
        for (const auto& id : *ids) {
            request->AddPacketGetEntry(InfusionDynamics::GetStateKey(id));
            request->AddPacketGetEntry(InfusionDynamics::GetParticipantKey(id));
        }
    request->PacketRequestValues();

    // One found id: an entry unless the player already takes part (or the id names no entry).
    auto infoOf = [&](const ferrox::StringRef& id,
                      SI::InfusionScope scope) -> ferrox::Ref<SI::InfusionInfo> {
        ferrox::Ref<SI::InfusionIdentifier> parsed;
        try {
            // The scope is not read from the id but given by the list it was found in, and it
            // decides how the id is parsed.
            parsed = InfusionRules::ParseFullBossId(id, scope);
        } catch (...) {
            return {}; // an id that is no full boss id is skipped
        }
        ferrox::Ref<InfusionRef> ref = rules.GetInfusionRefById(parsed->infRefId);
        if (!ref)
            return {}; // an entry gone from the reference data: nothing to offer
        // The state is rebuilt from the parts of the id, because a boss the player has not joined
        // has no entry in his own lists.
        auto state = ferrox::New<SI::InfusionState>();
        state->eventRef = ref;
        state->scope = scope;
        state->playerId = parsed->playerId;
        if (scope == SI::InfusionScope::Alliance)
            state->allianceId = parsed->allianceId;
        state->shareTime = parsed->shareTime;
        // The lookup works on the rebuilt state, so its reference, scope, ids and share time have
        // to be set before this call.
        if (rules.GetActiveInfusion(state.Get()))
            return {};
        auto info = ferrox::New<SI::InfusionInfo>();
        info->state = state;
        // The values are looked up by the id as the search returned it, the same text the keys of
        // the batch were made from.
        ferrox::StringRef text = ValueOf(*request, InfusionDynamics::GetStateKey(id));
        info->timeStartedMS = InfusionDynamics::GetTimeStartedMS(text);
        info->timeBeatenMS = InfusionDynamics::GetTimeBeatenMS(text);
        info->participants = IntOf(ValueOf(*request, InfusionDynamics::GetParticipantKey(id)));
        return info;
    };
    // Both calls of split below append to this list, so it is emptied once before them and not
    // inside; clearing it in split would lose the alliance bosses when the public ones are sorted.
    _sharedInfoToRemove->Clear();
    const std::int64_t now = NowMS(rules);
    // Sorts found ids into bosses to offer and bosses to take out of matchmaking. An id for which
    // infoOf returns nothing goes to neither side, so a boss the player already takes part in is
    // not removed here.
    auto split = [&](const std::vector<ferrox::StringRef>& ids, SI::InfusionScope scope) {
        auto kept = InfoList::Element::New();
        for (const auto& id : ids) {
            ferrox::Ref<SI::InfusionInfo> info = infoOf(id, scope);
            if (!info)
                continue;
            // This is stricter than in FetchActiveBossesOrder, which drops an entry at
            // ToBeRemoved: here a beaten boss also leaves, since it can no longer be joined.
            if (InfusionRules::GetStatus(info->state->eventRef.Get(), now, info->timeStartedMS,
                                         info->timeBeatenMS) == InfusionStatus::Active)
                kept->Add(info);
            else
                _sharedInfoToRemove->Add(info);
        }
        return kept;
    };
    auto result = Result<Model::Infusions::FindBossOrderResponse>();
    // The two lists are split separately because the scope passed in ends up in each state and in
    // the matchmaking table chosen for a removal.
    result->allianceInfusionInfo = split(allianceIds, SI::InfusionScope::Alliance);
    result->publicInfusionInfo = split(publicIds, SI::InfusionScope::Public);
}

void FindBossOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                      ferrox::Ref<AbstractTargetsFactory> factory) {
    auto& targets = AsTargets(targetsRegister);
    ferrox::Ref<FindBossOrder> self(this);
    // The player takes no part in these bosses, so there is no broadcast group or leaderboard
    // entry to leave, just the matchmaking record to remove.
    for (const auto& info : Snapshot(_sharedInfoToRemove)) {
        ferrox::Ref<SI::InfusionState> state = info->state;
        targets.register_(
            factory->construct<::RemoveFromMatchmakingManifest>(ParametersCallback::Bind(
                Capture(self, state), [](Closure* c, ferrox::Ref<Parameters> p) {
                    PutRemoveFromMatchmaking(*p, c->Get<FindBossOrder>(0)->GetStates().playerId,
                                             c->Get<SI::InfusionState>(1));
                })));
    }
    PlayerOrder::onRegisterTargets(targetsRegister, factory);
}

// ---- DefineInfusionsCreatedByPlayerOrder ----

void DefineInfusionsCreatedByPlayerOrder::Execute(ferrox::Ref<InstantOperationExecutor>,
                                                  ferrox::Ref<AbstractOperationsFactory>) {
    // Collects the reference entries rather than the states, which lets the client tell for which
    // bosses the player already has a shared event running.
    auto locked = Model::Infusions::OrderTypes::RefList::Element::New();
    const std::string me = states.playerId ? states.playerId->ToUtf8() : std::string();
    for (const auto& active : *states.player->GetPlayState()->activeInfusions) {
        SI::InfusionState* state = active->state.Get();
        // A state without a player id is skipped here, unlike in FetchActiveBossesOrder, where it
        // counts as the player's own. The null test must stay ahead of the text comparison.
        if (state->scope == SI::InfusionScope::Personal || !state->playerId ||
            state->playerId->ToUtf8() != me)
            continue;
        // The same boss shared once with the alliance and once publicly gives two active entries
        // but one locked reference.
        if (!locked->Contains(state->eventRef))
            locked->Add(state->eventRef);
    }
    Result<Model::Infusions::DefineInfusionsCreatedByPlayerOrderResponse>()->lockedInfusionRefs =
        locked;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions
