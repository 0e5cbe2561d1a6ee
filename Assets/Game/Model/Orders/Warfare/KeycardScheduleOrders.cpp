/*
 * Handles two requests by which an alliance prepares for war, handing over a keycard and choosing
 * the war time slots. For both, the pipeline steps load the requester and the alliance into
 * states, Validate turns them into a result code, Execute changes the alliance through its rules
 * and prepares a push, and onRegisterTargets queues the broadcast and the response. Execute
 * dereferences what Validate has checked, so it depends on a passed validation. The schedule order
 * can still refuse inside Execute, after it has tried the new schedule, and then puts the old one
 * back.
 */
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"

#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <set>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using Model::Warfare::Rules::WarfareRules;
using namespace Detail;
using ScoreListObject =
    Plexa::Collections::Generic::LinqList<ferrox::Ref<Terms::MatchmakingTableScore>>;
using TextList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

// The field macros come from the header, where they declare the members; here the same lists
// describe them. The cast on Ctor fixes the overload without parameters, since a bare member name
// would be ambiguous if Ctor had several.
FERROX_DESCRIBE(AssignKeycardOrderArgs){
    VORN_ASSIGNKEYCARDORDERARGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AssignKeycardOrder) {
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_ASSIGNKEYCARDORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (AssignKeycardOrder::*)()>(&AssignKeycardOrder::Ctor)>();
}
FERROX_DESCRIBE(SetWarTimeslotsOrderArgs){VORN_SETWARTIMESLOTSORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SetWarTimeslotsOrder) {
    // C++ inheritance alone does not put the interface into the runtime description, so it is
    // added by hand here.
    builder.AddInterface(ferrox::ClassOf<IMyAllianceOrder>());
    VORN_SETWARTIMESLOTSORDER_FIELDS(FERROX_RECORD_FIELD)
    builder
        .Constructor<static_cast<void (SetWarTimeslotsOrder::*)()>(&SetWarTimeslotsOrder::Ctor)>();
}

// ---- AssignKeycardOrder ----

void AssignKeycardOrder::Ctor() {
    // The base is set up first, then the args object is created, because New and SetMyAllianceId
    // write through args. Resetting states drops whatever an earlier use of the same object had
    // loaded.
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<AssignKeycardOrder> AssignKeycardOrder::New(ferrox::StringRef allianceId,
                                                        ferrox::StringRef playerHolderId,
                                                        ferrox::StringRef previousHolderId) {
    // Construction has two phases: ferrox::New makes the object and Ctor creates its args. The
    // assignments below need the second phase done.
    ferrox::Ref<AssignKeycardOrder> order = ferrox::New<AssignKeycardOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    order->args->playerHolderId = std::move(playerHolderId);
    // Left empty when the card is a new one; Validate tells the two cases apart by this field
    // alone.
    order->args->previousHolderId = std::move(previousHolderId);
    return order;
}
void AssignKeycardOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                         ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    // The callback is bound to a Ref of the order, not to a bare this pointer.
    ferrox::Ref<AssignKeycardOrder> self(this);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](AssignKeycardOrder* o, ContextRef c) {
            o->states.requesterPlayerId = ::RequesterStateManifest::Context::GetPlayerId(c);
        })));
    // The callback above stores only the requester's id. The alliance id, alliance rules and ally
    // state that Validate and Execute read are left to this call, which comes after the requester
    // step.
    RegisterAlliancePair(this, pipeline, *factory, false);
}
bool AssignKeycardOrder::Validate() {
    // Has to stay the first check, since the next one already reads the name from the rules.
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    AllianceRules& alliance = *states.allianceRules;
    if (alliance.InWar())
        return Answer(ValidationResult::AllianceIsAtWar);
    // The requester's right to assign cards is judged before anything about the two holders, so a
    // member without that right gets this code even if the named holder has no soldier.
    ValidationResult code = alliance.IsAllyEligibleToAssignKeycard(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Answer(code);
    // A new holder without a soldier is refused with CardHolderNotFound, in the rules' own order
    // of checks, rather than left to the rules, which treat it as a broken state.
    if (alliance.GetBastion() &&
        (IsNullOrEmpty(args->previousHolderId) || alliance.GetSoldier(args->previousHolderId)) &&
        (IsNullOrEmpty(args->playerHolderId) || !alliance.GetSoldier(args->playerHolderId)))
        return Answer(ValidationResult::CardHolderNotFound);
    // A card passes from its holder: one who holds none would hand out a card past the cap, and
    // a member hands none to himself.
    if (!IsNullOrEmpty(args->previousHolderId)) {
        if (SameText(args->previousHolderId, args->playerHolderId))
            return Answer(ValidationResult::InvalidArgs);
        // A previous holder without a soldier is not refused here, nor by the check above, which
        // steps aside in that case. It falls through to CanKeycardBeAssignedToPlayer, whose code
        // becomes the answer. A previous holder with a soldier but no card ends here with
        // CardHolderNotFound.
        ferrox::Ref<W::SoldierState> previous = alliance.GetSoldier(args->previousHolderId);
        if (previous && !previous->hasKeycard)
            return Answer(ValidationResult::CardHolderNotFound);
    }
    return Answer(
        alliance.CanKeycardBeAssignedToPlayer(args->playerHolderId, args->previousHolderId));
}
void AssignKeycardOrder::Execute() {
    // The new holder comes first and the previous one second. Both are strings, so swapping them
    // would still compile.
    states.allianceRules->AssignKeycardToPlayer(args->playerHolderId, args->previousHolderId);
    states.allianceBastionChangedPush =
        Alliances::Pushes::AllianceBastionChangedPush::New(states.requesterPlayerId);
    // Uses the id found while loading the alliance, not the one in the args, and onRegisterTargets
    // addresses the broadcast with the same value.
    states.allianceBastionChangedPush->allianceId = states.allianceId;
}
void AssignKeycardOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                           ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    // Both conditions count: a refused request has no push to send, because Execute is what
    // creates it. The response below is registered in either case, so the requester also hears of
    // a refusal.
    if (Passed() && states.allianceBastionChangedPush)
        RegisterBroadcast(targets, *factory, states.allianceBastionChangedPush, states.allianceId);
    RegisterResponse(targets, *factory);
}

// ---- SetWarTimeslotsOrder ----

void SetWarTimeslotsOrder::Ctor() {
    WarfareOrder::Ctor();
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<SetWarTimeslotsOrder> SetWarTimeslotsOrder::New(ferrox::StringRef allianceId,
                                                            const std::vector<std::string>& slotIds,
                                                            W::TimeGrid timeGridMode) {
    ferrox::Ref<SetWarTimeslotsOrder> order = ferrox::New<SetWarTimeslotsOrder>();
    order->Ctor();
    order->args->allianceId = std::move(allianceId);
    // The list is created even when slotIds is empty. Validate treats an empty list and an absent
    // one differently: an empty one is accepted for the debug grid, an absent one never.
    order->args->slotIds = TextList::New();
    for (const auto& id : slotIds)
        order->args->slotIds->Add(S(id.c_str()));
    order->args->timeGridMode = timeGridMode;
    return order;
}
void SetWarTimeslotsOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                           ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PipelineBuilder& pipeline = AsPipeline(builder);
    using O = SetWarTimeslotsOrder;
    ferrox::Ref<O> self(this);
    pipeline.register_(factory->construct<::RequesterStateManifest>(
        NoParameters(), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::RequesterStateManifest::Context;
            o->states.requesterRules = C::GetRules(c);
            o->states.requesterPlayerId = C::GetPlayerId(c);
            o->states.reference = C::GetReference(c);
            // The dynamic_cast crosses from the reference interface to System::Object so that the
            // object can be held by a handle next to the raw pointer. A null reference gives a
            // null handle.
            o->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(o->states.reference));
        })));
    // The parameters are read in a callback, not at registration, because requesterPlayerId is
    // still empty when this method runs. The requester step has to come first, as it fills that
    // id.
    pipeline.register_(factory->construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            using C = ::MyAllianceStateManifest::Context;
            o->states.allianceRules = C::GetRules(c);
            o->states.allianceId = C::GetGroupName(c);
            // Kept because the member count restriction in Validate needs a number that is taken
            // from the loaded group here, not from the alliance rules.
            o->states.allianceMemberCount = C::GetGroupSize(c);
        })));
    pipeline.register_(factory->construct<::AllyStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::AllyStateManifest::Parameters;
                                     // Without an alliance the step gets an empty group id and no
                                     // player id. The ally state is then of no use, but Validate
                                     // answers AllianceDoesNotExist before it reads it.
                                     if (!o->states.allianceRules) {
                                         Put(p, P::GroupId, {});
                                         return;
                                     }
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->states.allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
        })));
}
namespace {
// Every time slot a client names is one the reference data holds, and none is named twice.
bool SlotsKnownOnce(const ::Vorn::ClientKit::Reference::StringList& slotIds,
                    ClientKit::Reference::IReference* reference) {
    // The list itself must not be null, as the loop dereferences it at once. An empty list passes,
    // so whether at least one slot is required is for the caller to decide.
    std::set<std::string> seen;
    for (const auto& id : *slotIds) {
        // The second member of insert's result is false when the id is already in the set. For the
        // ids a, b, a the first two pass and the third returns false. A null entry is refused
        // before it is converted.
        if (!id || !seen.insert(id->ToUtf8()).second)
            return false;
        // Without reference data no named slot can be confirmed, so a list with one entry or more
        // fails.
        if (!reference || !reference->Get<W::TimeSlotRef>(id.Get()))
            return false;
    }
    return true;
}
} // namespace

// The grid mode is checked first since it arrives from the request as an enum and could hold a
// number outside the defined values. None passes this test and is refused further down, after the
// alliance checks.
bool SetWarTimeslotsOrder::Validate() {
    // A grid mode the terms define.
    if (args->timeGridMode != W::TimeGrid::Configured &&
        args->timeGridMode != W::TimeGrid::Debug_Mode && args->timeGridMode != W::TimeGrid::None)
        return Answer(ValidationResult::InvalidArgs);
    if (!states.allianceRules)
        return Answer(ValidationResult::AllianceDoesNotExist);
    if (NamesAnotherAlliance(args->allianceId, states.allianceRules->GetName()))
        return Answer(ValidationResult::RequesterIsNotInAlliance);
    AllianceRules& alliance = *states.allianceRules;
    ValidationResult code =
        alliance.IsAllyEligibleToSetWarTimeslot(states.requesterAllyState.Get());
    if (code != ValidationResult::Passed)
        return Answer(code);
    // The debug grid skips the limits on member count and keycards but not the eligibility check
    // above, so a member who may not set the schedule cannot start it either.
    const bool debug = args->timeGridMode == W::TimeGrid::Debug_Mode;
    if (!debug) {
        code = alliance.CheckAWMebmerCountRestriction(states.allianceMemberCount);
        if (code != ValidationResult::Passed)
            return Answer(code);
        code = alliance.CheckAWKeycardsCountRestriction();
        if (code != ValidationResult::Passed)
            return Answer(code);
    }
    // Tests the list for null before counting, because the refusal of an absent list comes only
    // after this line.
    const bool anySlot = args->slotIds && args->slotIds->Count() > 0;
    // No schedule with slots named is no request the rules can keep: the schedule queries of
    // the execution know no slot of that grid. A request without its list (not an empty one)
    // would leave the alliance, and every member its push reaches, without a slot list.
    if (args->timeGridMode == W::TimeGrid::None || !args->slotIds)
        return Answer(ValidationResult::InvalidArgs);
    // Configured with an empty list fails on the first part, Debug_Mode with an empty list passes.
    // Slots named along with the debug grid still have to be known and unique. The null check
    // above must stay ahead of this line, since SlotsKnownOnce dereferences the list.
    if (!(anySlot || debug) || !SlotsKnownOnce(args->slotIds, states.reference))
        return Answer(ValidationResult::InvalidArgs);
    return Answer(ValidationResult::Passed);
}
void SetWarTimeslotsOrder::Execute() {
    AllianceRules& alliance = *states.allianceRules;
    Alliances::State::AllianceState& state = *alliance.GetState();
    // Taken before SetWarTimeslots replaces the schedule; the refusal below needs both values to
    // restore it.
    const auto previousSlots = state.timeSlotIds;
    const W::TimeGrid previousGrid = state.timeGridMode;
    // The schedule is written first because the scheduled slot, the scores and the next war time
    // are then asked of the rules that work on this alliance.
    alliance.SetWarTimeslots(args->slotIds, args->timeGridMode);
    // The second argument is null where PacketHitSoldierOrder passes a BastionDynamics: this order
    // has no live bastion counters to offer the rules.
    ferrox::Ref<WarfareRules> warfare = WarfareRules::New(
        states.allianceRules, nullptr, states.requesterRules, logger.Get(), states.reference);
    auto seed = Rules::PlayRulesSeedProvider::New(states.requesterRules.Get(), true);
    ferrox::Ref<W::TimeSlotState> slot = warfare->GetScheduledTimeSlot();
    states.scores = alliance.PrepareScores(seed.Get(), slot.Get());
    // Empty scores count as a refusal for the debug grid only. With the configured grid the order
    // goes on, and the alliance is then taken out of the tables without being entered again.
    if (args->timeGridMode == W::TimeGrid::Debug_Mode && states.scores.empty()) {
        // A debug war runs: refused after the fact, and the alliance keeps its schedule.
        auto result = Result<ValidatedResponse>();
        result->validationResult = ValidationResult::CantSetWarTimeslotDuringWar;
        result->validationPassed = false;
        state.timeSlotIds = previousSlots;
        state.timeGridMode = previousGrid;
        // Returns before a push is created, so onRegisterTargets finds none and neither the
        // broadcast nor the matchmaking updates go out.
        return;
    }
    // Collects the id of each time slot in the reference data, not just the slots the alliance had
    // before, plus the debug table. With three slots defined that makes four ids. If the reference
    // has no such entities, the debug id is the only one.
    states.removeIds.clear();
    if (const auto* slots = states.reference->TrySortedEntities(ferrox::ClassOf<W::TimeSlotRef>()))
        for (ClientKit::Reference::EntityRef* entity : *slots)
            states.removeIds.push_back(entity->id);
    states.removeIds.push_back(S(AllianceRules::TIMESLOT_DEBUG));
    auto push = Alliances::Pushes::AllianceTimeslotsChangedPush::New(states.requesterPlayerId);
    push->allianceId = states.allianceId;
    push->slotIds = args->slotIds;
    push->timeGridMode = args->timeGridMode;
    // Asked after the new schedule is in place, so members get a time that belongs to the slots
    // sent in the same push.
    push->nextCheckTime = warfare->GetNextWarTime();
    states.allianceTimeslotsChangedPush = push;
}
void SetWarTimeslotsOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                             ferrox::Ref<AbstractTargetsFactory> factory) {
    TargetsRegister& targets = AsTargets(targetsRegister);
    if (Passed() && states.allianceTimeslotsChangedPush) {
        RegisterBroadcast(targets, *factory, states.allianceTimeslotsChangedPush,
                          states.allianceId);
        // The closure is read back through System::Object, so the vectors in states are first
        // copied into list objects that it can hold.
        auto tables = TextList::New();
        for (const auto& id : states.removeIds)
            tables->Add(id);
        auto scores = ScoreListObject::New();
        for (const auto& score : states.scores)
            scores->Add(score);
        using System::Runtime::CompilerServices::Capture;
        using System::Runtime::CompilerServices::Closure;
        // The removal is registered ahead of the score update. Its ids include the slots just
        // chosen, so applied the other way round it would delete the fresh entries.
        targets.register_(
            factory->construct<::RemoveFromAWMatchmakingManifest>(ParametersCallback::Bind(
                Capture(args->allianceId, tables), [](Closure* c, ParametersRef p) {
                    using P = ::RemoveFromAWMatchmakingManifest::Parameters;
                    // The index follows the argument order of Capture: 0 is the alliance id, 1 the
                    // list. Reordering the captures means changing these numbers too.
                    PutObject(p, P::Alliance, ferrox::ObjectRef(c->Get<System::Object>(0)));
                    PutObject(p, P::Tables, ferrox::ObjectRef(c->Get<System::Object>(1)));
                })));
        targets.register_(
            factory->construct<::UpdateAWMatchmakingScoreManifest>(ParametersCallback::Bind(
                Capture(args->allianceId, scores), [](Closure* c, ParametersRef p) {
                    using P = ::UpdateAWMatchmakingScoreManifest::Parameters;
                    PutObject(p, P::Alliance, ferrox::ObjectRef(c->Get<System::Object>(0)));
                    PutObject(p, P::Scores, ferrox::ObjectRef(c->Get<System::Object>(1)));
                })));
    }
    RegisterResponse(targets, *factory);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
