// The warfare rules' object and wiring, the war schedule over the alliance's time grid, what
// identifies a war, how a war is judged and closed, the starting counters of a bastion, and the
// summary answers of the war information.
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <cstdlib>

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

using System::DateTime;

FERROX_DESCRIBE(WarfareRules) {
    builder.AddInterface(ferrox::ClassOf<IWarfareInfo>());
}

// Builds the rules for the own side alone; the opponent's rules and counters stay unset until
// SetAlliance(true, ...) supplies them. A null reference is accepted here and leaves _gameRef
// empty, so the failure comes later, when a method asks Cfg() for the configuration. A null own
// alliance or null own counters surface in the same late way, through Own() and OwnDynamics().
ferrox::Ref<WarfareRules> WarfareRules::New(AllianceRulesRef allianceRules,
                                            ferrox::Ref<BastionDynamics> playerBastionDynamics,
                                            ferrox::Ref<PlayRulesT> requesterRules,
                                            ClientKit::Orders::IOrderLogger* logger,
                                            ClientKit::Reference::IReference* reference) {
    ferrox::Ref<WarfareRules> rules = ferrox::New<WarfareRules>();
    rules->_allianceRules = std::move(allianceRules);
    rules->_bastionDynamics = std::move(playerBastionDynamics);
    rules->_requesterRules = std::move(requesterRules);
    // Logger and reference are each kept twice: as the raw interface pointer used for calls, and
    // as an object handle to the same instance. A null pointer simply casts to null.
    rules->_loggerObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(logger));
    rules->_logger = logger;
    rules->_reference = reference;
    rules->_referenceObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(reference));
    if (reference)
        rules->_gameRef = reference->Get<Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    // The requesterRules parameter was moved from above, so the member has to be read here. The
    // effect rules receive this same provider, so they and GetRandomInt share one source of seeds;
    // it must therefore exist before them.
    rules->_seed = ::Vorn::Tarnwick::Game::Model::Rules::PlayRulesSeedProvider::New(
        rules->_requesterRules.Get(), false);
    rules->_effectRules = Effects::EffectRules::New(reference, rules->_seed.Get());
    return rules;
}

// Replaces rules and counters of one side together, so that Side() and Dynamics() with the same
// flag give a matching pair. Passing null unsets the side; for the own side, Own() and
// OwnDynamics() then throw.
void WarfareRules::SetAlliance(bool isOpponent, AllianceRulesRef allianceRules,
                               ferrox::Ref<BastionDynamics> bastionDynamics) {
    if (isOpponent) {
        _allianceRulesOpponent = std::move(allianceRules);
        _bastionDynamicsOpponent = std::move(bastionDynamics);
    } else {
        _allianceRules = std::move(allianceRules);
        _bastionDynamics = std::move(bastionDynamics);
    }
}

void WarfareRules::ClearBastionDynamics() {
    if (_bastionDynamics)
        _bastionDynamics->Clear();
    if (_bastionDynamicsOpponent)
        _bastionDynamicsOpponent->Clear();
}

void WarfareRules::SetBastionDynamicsValues(bool isOpponent, const StringMap& values) {
    if (BastionDynamics* dynamics = Dynamics(isOpponent); dynamics && values)
        dynamics->SetupValues(values);
}

ferrox::Ref<BastionDynamics> WarfareRules::GetBastionDynamics(bool isOpponent) {
    return isOpponent ? _bastionDynamicsOpponent : _bastionDynamics;
}

// ---- Helpers ----

AllianceRulesT* WarfareRules::Side(bool isOpponent) const {
    // Null while that side has not been set, so callers check it. The raw pointer holds no
    // reference and should not be kept across SetAlliance.
    return isOpponent ? _allianceRulesOpponent.Get() : _allianceRules.Get();
}

BastionDynamics* WarfareRules::Dynamics(bool isOpponent) const {
    return isOpponent ? _bastionDynamicsOpponent.Get() : _bastionDynamics.Get();
}

// The own side is required, so its absence becomes an exception here; a missing opponent is an
// ordinary state that methods test for themselves.
AllianceRulesT& WarfareRules::Own() const {
    if (!_allianceRules)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no own alliance");
    return *_allianceRules;
}

BastionDynamics& WarfareRules::OwnDynamics() const {
    if (!_bastionDynamics)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no own bastion counters");
    return *_bastionDynamics;
}

PlayRulesT& WarfareRules::Requester() const {
    if (!_requesterRules)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no requester rules");
    return *_requesterRules;
}

Reference::Game::GameRef& WarfareRules::Cfg() const {
    if (!_gameRef)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no game configuration");
    return *_gameRef;
}

// Every schedule calculation takes its time from the requester's clock, so the slots and the time
// stamps compared later come from one source.
DateTime WarfareRules::Now() const {
    return Requester().DateTimeUtcNow();
}

// Sends the requests queued so far; values queued after this call need another one before they are
// read. Both sides may share one provider, and the comparison with own keeps that provider from
// being asked twice. If the own side has no provider, own is null and an existing opponent
// provider is still asked.
void WarfareRules::FetchBatch() {
    State::Dynamics::RedisDynamicsProvider* own =
        _bastionDynamics ? _bastionDynamics->dynamicsProvider.Get() : nullptr;
    if (own)
        own->PacketRequestValues();
    if (_bastionDynamicsOpponent && _bastionDynamicsOpponent->dynamicsProvider &&
        _bastionDynamicsOpponent->dynamicsProvider.Get() != own)
        _bastionDynamicsOpponent->dynamicsProvider->PacketRequestValues();
}

// Write counterpart of FetchBatch with the same rule for a shared provider. ApplyBastionState only
// adds entries, so this has to follow it for them to be sent.
void WarfareRules::SendWriteBatch() {
    State::Dynamics::RedisDynamicsProvider* own =
        _bastionDynamics ? _bastionDynamics->dynamicsProvider.Get() : nullptr;
    if (own)
        own->PacketSetValues();
    if (_bastionDynamicsOpponent && _bastionDynamicsOpponent->dynamicsProvider &&
        _bastionDynamicsOpponent->dynamicsProvider.Get() != own)
        _bastionDynamicsOpponent->dynamicsProvider->PacketSetValues();
}

bool WarfareRules::OwnOnStore() const {
    return _bastionDynamics && _bastionDynamics->HasDynamicsProvider();
}

void WarfareRules::Log(const char* pattern) const {
    if (_logger)
        _logger->AddLogEntry(ferrox::NewString(pattern), ClientKit::Orders::LogArgs::New(0));
}

// ---- Schedule ----

namespace {

// Fills the fields common to both grids. The caller adds what identifies the slot, timeSlotRef for
// Configured or timeSlotIndex for Debug_Mode, because CompareWarSlots reads one or the other
// depending on the grid.
ferrox::Ref<TimeSlotState> NewSlot(TimeGrid grid, DateTime now, DateTime starting,
                                   DateTime ending) {
    ferrox::Ref<TimeSlotState> slot = ferrox::New<TimeSlotState>();
    slot->grid = grid;
    slot->timeStamp = now;
    slot->starting = starting;
    slot->ending = ending;
    return slot;
}

// Drops the time of day before adding the slot's own: a day of 14:37 with hour 20 and minute 30
// gives 20:30 on the same date.
DateTime AtTimeOfDay(DateTime day, std::int32_t hour, std::int32_t minute) {
    return day.Date().AddHours(hour).AddMinutes(minute);
}

} // namespace

// Returns the slot running now, or null between slots. In the configured grid both ends are
// exclusive: with a start of 20:00 and a duration of 3600 seconds, 20:00:01 is inside, while
// 20:00:00 and 21:00:00 are not.
ferrox::Ref<TimeSlotState> WarfareRules::GetScheduledTimeSlot() {
    const DateTime now = Now();
    switch (Own().GetTimeGridMode()) {
    case TimeGrid::Configured: {
        const auto slots = Own().GetTimeSlots();
        const double duration = Cfg().aw_timeslot_duration;
        // Today's slots first, then yesterday's: a slot that began before midnight and runs past
        // it is still the current slot after the date has changed.
        for (const double dayOffset : {0.0, -1.0})
            for (const auto& slot : slots) {
                // Example for the second pass: a slot at 23:30 lasting 7200 seconds, checked at
                // 00:45. Today's start is still ahead and fails, but yesterday's runs from 23:30
                // to 01:30 and matches.
                const DateTime start =
                    AtTimeOfDay(now.AddDays(dayOffset), slot->hour, slot->minute);
                const DateTime end = start.AddSeconds(duration);
                if (start < now && now < end) {
                    ferrox::Ref<TimeSlotState> current =
                        NewSlot(TimeGrid::Configured, now, start, end);
                    current->timeSlotRef = slot;
                    return current;
                }
            }
        return nullptr;
    }
    case TimeGrid::Debug_Mode: {
        // The hour is cut into periods of INTERVAL minutes; even ones are slots, odd ones are
        // pauses. If INTERVAL were 10, minute 25 would give f = 2, a slot from :20 to :30 with
        // index 1, and minute 35 would give f = 3 and no slot.
        const std::int32_t f = now.Minute() / INTERVAL;
        if (f % 2 != 0)
            return nullptr;
        const DateTime hour = now.Date().AddHours(now.Hour());
        ferrox::Ref<TimeSlotState> current =
            NewSlot(TimeGrid::Debug_Mode, now, hour.AddMinutes(f * INTERVAL),
                    hour.AddMinutes(f * INTERVAL + INTERVAL));
        current->timeSlotIndex = f / 2;
        return current;
    }
    default:
        Plexa::Exceptions::ThrowRuntime("Invalid State");
    }
}

ferrox::Ref<TimeSlotState> WarfareRules::GetNextScheduledTimeSlot() {
    const DateTime now = Now();
    switch (Own().GetTimeGridMode()) {
    case TimeGrid::Configured: {
        const auto slots = Own().GetTimeSlots();
        const double duration = Cfg().aw_timeslot_duration;
        // The first later start in list order wins, so this is the nearest slot as long as
        // GetTimeSlots lists them by rising time of day. With slots at 12:00 and 20:00, a call at
        // 13:00 gives 20:00 today and a call at 21:00 gives 12:00 tomorrow.
        for (const double dayOffset : {0.0, 1.0})
            for (const auto& slot : slots) {
                const DateTime start =
                    AtTimeOfDay(now.AddDays(dayOffset), slot->hour, slot->minute);
                if (now < start) {
                    ferrox::Ref<TimeSlotState> next =
                        NewSlot(TimeGrid::Configured, now, start, start.AddSeconds(duration));
                    next->timeSlotRef = slot;
                    return next;
                }
            }
        return nullptr;
    }
    case TimeGrid::Debug_Mode: {
        const std::int32_t f = now.Minute() / INTERVAL;
        // Index of the next even period, wrapping to 0 after the last one in the hour. If INTERVAL
        // were 10, the divisor would be 3: minute 25 gives i = 2 and a start at :40, minute 45
        // gives i = 0.
        const std::int32_t i = (f / 2 + 1) % (60 / (2 * INTERVAL));
        DateTime base = now;
        // On a wrap the base time must land in the next hour. With an INTERVAL of 10, minute 45
        // lies in a slot and moves by 20, minute 55 lies in a pause and moves by 10; both reach
        // the following hour at :05. Date and hour are then taken from base, so the step over
        // midnight works too. The slot's time stamp is this moved time.
        if (i == 0)
            base = now.AddMinutes(f % 2 != 0 ? INTERVAL : 2 * INTERVAL);
        const DateTime hour = base.Date().AddHours(base.Hour());
        ferrox::Ref<TimeSlotState> next =
            NewSlot(TimeGrid::Debug_Mode, base, hour.AddMinutes(2 * INTERVAL * i),
                    hour.AddMinutes(2 * INTERVAL * i + INTERVAL));
        next->timeSlotIndex = i;
        return next;
    }
    default:
        Plexa::Exceptions::ThrowRuntime("Invalid state");
    }
}

// MinValue stands for "no next slot", so callers have to test for it before using the date.
DateTime WarfareRules::GetNextWarTime() {
    ferrox::Ref<TimeSlotState> next = GetNextScheduledTimeSlot();
    return next ? next->starting : DateTime::MinValue();
}

// Tells whether two records mean the same run of a slot. A configured slot comes back every day,
// so its identity alone is not enough and the time stamps must be close as well. A null argument
// or different grids give false.
bool WarfareRules::CompareWarSlots(TimeSlotState* first, TimeSlotState* second) {
    if (!first || !second || first->grid != second->grid)
        return false;
    switch (first->grid) {
    case TimeGrid::Configured: {
        TimeSlotRef* a = first->timeSlotRef.Get();
        TimeSlotRef* b = second->timeSlotRef.Get();
        // Two references match if they are the same object or carry equal ids; two null references
        // also match.
        const bool same = a == b || (a && b && a->id && b->id && a->id->Equals(b->id.Get()));
        if (!same)
            return false;
        break;
    }
    case TimeGrid::Debug_Mode:
        if (first->timeSlotIndex != second->timeSlotIndex)
            return false;
        break;
    default:
        Plexa::Exceptions::ThrowRuntime("Attempting to compare different kinds of time grids");
    }
    const double hours = (second->timeStamp - first->timeStamp).TotalHours();
    // The gap is cut to whole hours, so 19 h 59 min counts as 19 and matches, while 20 h does not.
    // The absolute value makes the order of the arguments irrelevant.
    return std::abs(static_cast<std::int64_t>(std::trunc(hours))) < 20;
}

// ---- War lifecycle ----

bool WarfareRules::ShouldStartNewWar(TimeSlotState* ongoingWar) {
    // True also when there is no war state, no launched war, or ongoingWar is null, since
    // CompareWarSlots answers false for null.
    ferrox::Ref<WarState> war = Own().GetWarState();
    return !(war && war->launchedWar && CompareWarSlots(war->launchedWar.Get(), ongoingWar));
}

// For a pending war the live counts of both sides must already be fetched: they are read here
// without a request, which is why both callers below run RequestJudgingValues and FetchBatch
// first. The points are requested here, as they matter only if both sides still stand.
ferrox::Ref<PreviousWarResult> WarfareRules::GetPreviousWarResult() {
    ferrox::Ref<WarState> war = Own().GetWarState();
    ferrox::Ref<PreviousWarResult> result = ferrox::New<PreviousWarResult>();
    if (!war)
        return result;
    result->opponentId = war->opponentId;
    result->opponentDisplayName = war->opponentDisplayName;
    result->timeSlot = war->launchedWar;
    // A war that is not pending yields its opponent and slot, but no verdict.
    if (war->warResult != AllianceWarResult::Pending)
        return result;
    const std::int32_t ownLive = OwnDynamics().GetPlayersLive();
    const std::int32_t opponentLive =
        _bastionDynamicsOpponent ? _bastionDynamicsOpponent->GetPlayersLive() : 0;
    // With 3 against 4 players live, points decide, and 120 to 120 is a draw. With 3 against 0, or
    // no opponent counters, the result is victory and killAll. With 0 on the own side both flags
    // are false, whatever the opponent has.
    if (_bastionDynamicsOpponent && ownLive != 0 && opponentLive != 0) {
        OwnDynamics().AddRequestAWPoints();
        _bastionDynamicsOpponent->AddRequestAWPoints();
        FetchBatch();
        const std::int32_t own = OwnDynamics().GetAWPoints();
        const std::int32_t opponent = _bastionDynamicsOpponent->GetAWPoints();
        result->victory = own > opponent;
        result->drawFlag = own == opponent;
    } else {
        result->victory = ownLive != 0;
        result->killAll = result->victory;
    }
    return result;
}

namespace {
// Queues requests without sending them. ClassCF is asked for the own side alone, because
// SetPreviousWarResult is given no other.
void RequestJudgingValues(BastionDynamics& own, BastionDynamics* opponent) {
    own.AddRequestPlayersLive();
    if (opponent)
        opponent->AddRequestPlayersLive();
    own.AddRequestClassCF();
}
} // namespace

// Closes a pending war early, once one side has nobody live. Returns true just for the call that
// does so; afterwards the war is Finished and further calls return false.
bool WarfareRules::TrySetPreviousWarResult() {
    ferrox::Ref<WarState> war = Own().GetWarState();
    if (!war || !war->launchedWar || war->warResult != AllianceWarResult::Pending)
        return false;
    RequestJudgingValues(OwnDynamics(), _bastionDynamicsOpponent.Get());
    FetchBatch();
    // Missing opponent counters count as standing, so they cannot end the war here, although
    // GetPreviousWarResult treats them as zero live players.
    const bool opponentStanding =
        !_bastionDynamicsOpponent || _bastionDynamicsOpponent->GetPlayersLive() != 0;
    if (OwnDynamics().GetPlayersLive() != 0 && opponentStanding)
        return false;
    ferrox::Ref<PreviousWarResult> result = GetPreviousWarResult();
    Own().SetPreviousWarResult(result, OwnDynamics().GetClassCF(), war->opponentBattleRank,
                               war->E_opponent);
    // Must come after GetPreviousWarResult, which skips the verdict as soon as the war is no
    // longer Pending.
    war->warResult = AllianceWarResult::Finished;
    return true;
}

// Closes the war even if both sides still stand, then returns the alliance to its non-war state.
// False means there was no war to finish.
bool WarfareRules::FinishPreviousWar() {
    ferrox::Ref<WarState> war = Own().GetWarState();
    if (!war || !war->launchedWar || war->warResult == AllianceWarResult::None)
        return false;
    // A war already closed by TrySetPreviousWarResult has its result recorded, so it is only reset
    // and not recorded a second time.
    if (war->warResult == AllianceWarResult::Pending) {
        RequestJudgingValues(OwnDynamics(), _bastionDynamicsOpponent.Get());
        FetchBatch();
        ferrox::Ref<PreviousWarResult> result = GetPreviousWarResult();
        Own().SetPreviousWarResult(result, OwnDynamics().GetClassCF(), war->opponentBattleRank,
                                   war->E_opponent);
    }
    Own().ResetWarStateToNonWar();
    return true;
}

// ---- Starting counters ----

void WarfareRules::ApplyBastionState(bool isOpponent) {
    AllianceRulesT* alliance = Side(isOpponent);
    BastionDynamics* dynamics = Dynamics(isOpponent);
    if (!alliance || !dynamics)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no side to start");
    ferrox::Ref<BastionState> bastion = alliance->GetBastion();
    std::int32_t keycards = 0;
    std::int32_t outsideHQ = 0;
    if (bastion && bastion->structures) {
        for (const auto& structure : *bastion->structures) {
            if (!structure->soldiers)
                continue;
            const bool isHQ = structure->structureRef &&
                              structure->structureRef->category == StructureCategory::HQ;
            // Soldiers in the HQ get hit points and a cleared alert like the others, but are left
            // out of the live count.
            for (const auto& soldier : *structure->soldiers) {
                dynamics->AddPacketSetEntry(BastionDynamics::GetSoldierHPKey(soldier->playerId),
                                            alliance->GetEffectiveSoldierHPCap(soldier.Get()));
                dynamics->AddPacketSetEntry(BastionDynamics::GetAlertKey(soldier->playerId), 0);
                if (soldier->hasKeycard)
                    ++keycards;
                if (!isHQ)
                    ++outsideHQ;
            }
        }
        // A second pass is needed because the keycards of the whole bastion must be counted before
        // any structure gets its value. One keycard holder anywhere starts every structure at its
        // cap; none starts them all at 0.
        for (const auto& structure : *bastion->structures)
            dynamics->AddPacketSetEntry(
                BastionDynamics::GetStructureHPKey(structure->structureId),
                keycards > 0 ? alliance->GetEffectiveStructureHealthCap(structure.Get()) : 0);
    }
    // With 10 soldiers in the HQ and 15 elsewhere this starts at 15. TrySetPreviousWarResult reads
    // a count of 0 as defeat, so it matters who is counted here.
    dynamics->AddPacketSetEntry(BastionDynamics::GetPlayersLiveKey(), outsideHQ);
    dynamics->AddPacketSetEntry(BastionDynamics::GetAWPointsKey(), 0);
    // Taken from the alliance rules; the local keycards tally serves just the structure decision
    // above.
    dynamics->AddPacketSetEntry(BastionDynamics::GetKeycardCountKey(), alliance->GetKeycardCount());
    dynamics->AddPacketSetEntry(BastionDynamics::GetClassCFKey(), 0);
}

// ---- Summary answers ----

ferrox::Ref<WarState> WarfareRules::GetWarState() {
    return Own().GetWarState();
}

bool WarfareRules::InWar() {
    return Own().InWar();
}

// Null outside a war, even if the stored war state still names an opponent.
ferrox::StringRef WarfareRules::GetOpponentId() {
    if (!InWar())
        return nullptr;
    ferrox::Ref<WarState> war = GetWarState();
    return war ? war->opponentId : nullptr;
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
