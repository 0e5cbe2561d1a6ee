/*
 * Keeps the progress of one boss event as text counters: its state, participants, current stage
 * and the points left on each target. A fresh set is filled locally from the event's reference; a
 * bound one starts from saved values and goes through the base class, which reaches the shared
 * store when it has a provider. Target keys carry no stage number and are reused from stage to
 * stage, so a stage change deletes, advances and refills in that order. One state text holds
 * either the start time or the beaten time.
 */
#include "Game/Model/State/Infusions/InfusionDynamics.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Model::State::Infusions {

namespace {
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
// Milliseconds since 1970-01-01 00:00 (the kind is not converted), cut toward zero.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
// A tick is 100 ns, so 10000 of them make a millisecond: a time 25,000 ticks after the epoch gives
// 2.
std::int64_t TotalMilliseconds(System::DateTime time) {
    return (time.Ticks() - kUnixEpochTicks) / 10000;
}
} // namespace

FERROX_DESCRIBE(InfusionDynamics){VORN_INFUSIONDYNAMICS_FIELDS(FERROX_RECORD_FIELD)}

// The provider passed on is null, so the values stay in the local table. With stages of 2 and 4
// targets, targetPoints_0 and _1 get the first stage's maxPoints, and _2 and _3 get "0". A null
// reference leaves just the four fixed values.
ferrox::Ref<InfusionDynamics> InfusionDynamics::New(
    RString baseKey, ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef) {
    ferrox::Ref<InfusionDynamics> dynamics = ferrox::New<InfusionDynamics>();
    dynamics->Ctor(std::move(baseKey), {});
    dynamics->_infusionRef = infusionRef;
    dynamics->SetupValue(Text(STATE), Text("emptyStateYet"));
    dynamics->SetupValue(Text(STAGE), Text("0"));
    dynamics->SetupValue(Text(PARTICIPANTS_COUNT), Text("0"));
    dynamics->SetupValue(Text(CACHED_PROGRESS), Text("0"));
    std::int32_t largest = 0;
    if (infusionRef && infusionRef->stages) {
        for (const auto& stage : *infusionRef->stages)
            if (stage && stage->targets)
                largest = std::max(largest, stage->targets->Count());
        std::int32_t first = 0;
        if (infusionRef->stages->Count() > 0 && infusionRef->stages->get_Item(0) &&
            infusionRef->stages->get_Item(0)->targets) {
            auto targets = infusionRef->stages->get_Item(0)->targets;
            first = targets->Count();
            for (std::int32_t i = 0; i < first; ++i)
                dynamics->SetupValue(
                    GetTargetKey(i),
                    IntText(targets->get_Item(i) ? targets->get_Item(i)->maxPoints : 0));
        }
        for (std::int32_t j = first; j < largest; ++j)
            dynamics->SetupValue(GetTargetKey(j), Text("0"));
    }
    return dynamics;
}

ferrox::Ref<InfusionDynamics>
InfusionDynamics::New(RString baseKey, ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef,
                      ferrox::Ref<InfusionLocalState> localState,
                      ferrox::Ref<Dynamics::RedisDynamicsProvider> provider) {
    ferrox::Ref<InfusionDynamics> dynamics = ferrox::New<InfusionDynamics>();
    dynamics->Ctor(std::move(baseKey), std::move(provider));
    dynamics->_infusionRef = std::move(infusionRef);
    if (localState)
        dynamics->SetupValues(localState->dynamics);
    return dynamics;
}

// Joins the parts as GetFullKey does, so the result is the store key in a set whose base key is
// this id: "boss" gives "boss_state".
RString InfusionDynamics::GetStateKey(const RString& fullBossId) {
    return Text((fullBossId ? fullBossId->ToUtf8() : "") + "_" + STATE);
}
RString InfusionDynamics::GetParticipantKey(const RString& fullBossId) {
    return Text((fullBossId ? fullBossId->ToUtf8() : "") + "_" + PARTICIPANTS_COUNT);
}
RString InfusionDynamics::GetProgressKey(const RString& fullBossId) {
    return Text((fullBossId ? fullBossId->ToUtf8() : "") + "_" + CACHED_PROGRESS);
}
RString InfusionDynamics::GetTargetKey(std::int32_t targetIndex) {
    return Text(std::string(POINT) + std::to_string(targetIndex));
}

// The request comes first and its returned text is dropped; the number is then read from the local
// table, where a missing or null value counts as 0.
std::int32_t InfusionDynamics::GetCurrentStage() {
    RequestStringValue(Text(STAGE));
    return AsInt(Text(STAGE));
}
std::int32_t InfusionDynamics::GetParticipantsCount() {
    RequestStringValue(Text(PARTICIPANTS_COUNT));
    return AsInt(Text(PARTICIPANTS_COUNT));
}
std::int32_t InfusionDynamics::GetTargetPoints(std::int32_t targetIndex) {
    RequestStringValue(GetTargetKey(targetIndex));
    return AsInt(GetTargetKey(targetIndex));
}
void InfusionDynamics::SetTargetPoints(std::int32_t targetIndex, std::int32_t points) {
    SetIntValue(GetTargetKey(targetIndex), points);
}
// One decrease instead of a read and a write: with a provider it is atomic in the store, so hits
// landing together all count.
void InfusionDynamics::Damage(std::int32_t targetIndex, std::int32_t damage) {
    DecreaseValue(GetTargetKey(targetIndex), damage);
}
void InfusionDynamics::DeleteTarget(std::int32_t targetIndex) {
    DeleteKey(GetTargetKey(targetIndex));
}
std::int32_t InfusionDynamics::IncreaseParticipantsCount() {
    return IncreaseValue(Text(PARTICIPANTS_COUNT), 1);
}
std::int32_t InfusionDynamics::DecreaseParticipantsCount() {
    return DecreaseValue(Text(PARTICIPANTS_COUNT), 1);
}

void InfusionDynamics::AdjustCurrentStage(std::int32_t stage) {
    if (stage > GetCurrentStage())
        SetIntValue(Text(STAGE), stage);
}

// A result above 0 proves that the reference, the stage and its target list exist; GoToNextStage
// relies on this when it fetches targets without null checks.
std::int32_t InfusionDynamics::StageTargetCount(std::int32_t stage) {
    if (!_infusionRef || !_infusionRef->stages || stage < 0 ||
        stage >= _infusionRef->stages->Count())
        return 0;
    auto stageRef = _infusionRef->stages->get_Item(stage);
    return stageRef && stageRef->targets ? stageRef->targets->Count() : 0;
}

// A report for a stage already passed is ignored. With current stage 1, a call for stage 2 moves
// the counter to 2 before the points are written; an index beyond that stage's targets moves the
// stage but writes no points.
void InfusionDynamics::AdjustTargetHP(std::int32_t stage, std::int32_t targetIndex,
                                      std::int32_t points) {
    if (GetCurrentStage() > stage)
        return;
    SetIntValue(Text(STAGE), stage);
    if (targetIndex < StageTargetCount(stage))
        SetTargetPoints(targetIndex, points);
}

// Going from a stage of 3 targets to one of 2 deletes targetPoints_0 to _2, then writes _0 and _1.
// The deletion needs the old stage's count, so it runs before the increase. Past the last stage
// the count is 0 and nothing is refilled.
void InfusionDynamics::GoToNextStage() {
    const std::int32_t current = GetCurrentStage();
    const std::int32_t count = StageTargetCount(current);
    for (std::int32_t i = 0; i < count; ++i)
        DeleteTarget(i);
    IncreaseValue(Text(STAGE), 1);
    // Read back instead of taken as current + 1, so the points match the stage the counter now
    // holds.
    const std::int32_t next = GetCurrentStage();
    const std::int32_t nextCount = StageTargetCount(next);
    for (std::int32_t j = 0; j < nextCount; ++j) {
        auto target = _infusionRef->stages->get_Item(next)->targets->get_Item(j);
        SetTargetPoints(j, target ? target->maxPoints : 0);
    }
}

void InfusionDynamics::AdjustCachedProgress(float progress) {
    SetFloatValue(Text(CACHED_PROGRESS), progress);
}

void InfusionDynamics::RegisterTimeStarted(System::DateTime time) {
    SetStringValue(Text(STATE),
                   Text(std::string(TIME_STARTED) + std::to_string(TotalMilliseconds(time))));
}

std::int32_t InfusionDynamics::RegisterTimeBeaten(System::DateTime time) {
    // Must be read before the write below, which replaces the start time under the same key. Start
    // 1000 and end 61000 return 60000; spans below 2^31 ms (about 24.8 days) come out exact.
    const std::int64_t started = GetTimeStartedMS();
    const std::int64_t beaten = TotalMilliseconds(time);
    SetStringValue(Text(STATE), Text(std::string(TIME_BEATEN) + std::to_string(beaten)));
    // The difference of the two times' low 32 bits, wrapping.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(beaten) -
                                     static_cast<std::uint32_t>(started));
}

// Gives -1 once RegisterTimeBeaten has replaced the state text.
std::int64_t InfusionDynamics::GetTimeStartedMS() {
    return GetTimeStartedMS(RequestStringValue(Text(STATE)));
}
std::int64_t InfusionDynamics::GetTimeBeatenMS() {
    return GetTimeBeatenMS(RequestStringValue(Text(STATE)));
}
std::int64_t InfusionDynamics::GetTimeStartedMS(const RString& state) {
    return GetTimeFromStateStringMS(TIME_STARTED, state);
}
std::int64_t InfusionDynamics::GetTimeBeatenMS(const RString& state) {
    return GetTimeFromStateStringMS(TIME_BEATEN, state);
}
// With the prefix "timeStarted", the text "timeStarted1000" gives 1000 and "emptyStateYet" gives
// -1.
std::int64_t InfusionDynamics::GetTimeFromStateStringMS(const char* prefix, const RString& state) {
    if (!state)
        return -1;
    const std::string text = state->ToUtf8();
    const std::string key = prefix;
    if (text.find(key) == std::string::npos)
        return -1;
    return Plexa::Limits::PlexaLong::Parse(Text(text.substr(key.size())).Get());
}

} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
