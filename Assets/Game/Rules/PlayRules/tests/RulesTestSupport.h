// The run time with the model's, the shared records' and the play rules' classes; reference
// tables loaded from XML records through the real loader; the "JSON_1_0_0" serializer; a clock
// the tests set; and a recorder of rule events.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "JsonChecks.h" // PythonAcceptsJson
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {

void EnsureRuntime();
ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records);
// With reuse on, records loaded before give back the reference made for them (the rules only
// read a reference), so a program that builds a world per input, like a fuzz target, parses its
// records and makes the JSON serializer for them once. Off by default: each test gets its own.
void ReuseLoadedRecords(bool reuse);
// The container's "JSON_1_0_0" serializer, with "@" ids resolved in `reference` (remade when the
// reference changes).
ClientKit::Common::ISerializer* Json(System::Object* reference = nullptr);

inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
std::string U(const ferrox::StringRef& text);

template <class T> std::string ToJson(const ferrox::Ref<T>& value) {
    return U(Json()->Serialize(value));
}
template <class T>
ferrox::Ref<T> FromJson(const std::string& text, System::Object* reference = nullptr) {
    return Json(reference)->Deserialize<ferrox::Ref<T>>(ferrox::NewString(text.c_str()).Get());
}

System::DateTime At(int year, int month, int day, int hour, int minute, int second,
                    int millisecond = 0);

// A clock the test moves.
class TestClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(TestClock, System::Object)
public:
    TestClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
    void AddSeconds(int seconds);
};

// An alliance handle answering the donation limit the test sets (below 0: no alliance state) and
// a facility income one above its base; it keeps the chance flag of the last income call.
class TestAlliance final : public AllianceRules {
    FERROX_CLASS(TestAlliance, AllianceRules)
public:
    TestAlliance() = default;
    std::int32_t limit = -1;
    std::int32_t incomeCalls = 0;
    bool incomeCanProc = false;
    std::int32_t GetEffectiveAllianceFacilityIncome(std::int32_t baseIncome,
                                                    bool canProc) override {
        ++incomeCalls;
        incomeCanProc = canProc;
        return baseIncome + 1;
    }
    std::int32_t GetEffectiveDonationLimit() override { return limit; }
};

// Counts calls of the parameterless events and keeps the payloads of the others.
class EventLog final : public System::Object {
    FERROX_CLASS(EventLog, System::Object)
public:
    EventLog() = default;
    std::vector<std::string> calls;
    std::vector<std::int32_t> ints;
    std::vector<ferrox::Ref<Enums::AnalyticItemInfo>> items;
    std::vector<ferrox::ObjectRef> objects;
    // Runs during the state-changed raise when set.
    std::function<void()> onState;
    std::int32_t Count(const std::string& name) const;

    void StateChanged();
    void ResourcesChanged() { calls.push_back("resources"); }
    void HardCurrencyChanged() { calls.push_back("hc"); }
    void ScChanged(std::int32_t delta) {
        calls.push_back("sc");
        ints.push_back(delta);
    }
    void ListChanged() { calls.push_back("list"); }
    void InventoryChanged() { calls.push_back("inventory"); }
    void Levelup() { calls.push_back("levelup"); }
    void InfluenceRankUp() { calls.push_back("rankup"); }
    void Item(ferrox::Ref<Enums::AnalyticItemInfo> item) {
        calls.push_back("item");
        items.push_back(item);
    }
    void Object(ferrox::ObjectRef object) {
        calls.push_back("object");
        objects.push_back(object);
    }
    void HcSpent(ferrox::StringRef what, std::int32_t amount) {
        calls.push_back("hcspent:" + U(what));
        ints.push_back(amount);
    }
};

// Records the raises of the exclusion and step events, and, like the play layer's tutorial
// driver, orders the step of a Game_NextTutorialStep at once. `onAdded` runs first when set.
class TutorialDriver final : public System::Object {
    FERROX_CLASS(TutorialDriver, System::Object)
public:
    TutorialDriver() = default;
    ferrox::WeakRef<PlayRules> rules;
    ferrox::Ref<EventLog> log;
    std::vector<std::string> seen;
    std::function<void(const ferrox::Ref<Tutorial::Exclusions::Exclusion>&)> onAdded;
    void Added(ferrox::Ref<Tutorial::Exclusions::Exclusion> exclusion);
    void StepChanged(Tutorial::Enums::TutorialStep step);
};

// Subscribes the log to the state-changed event and the common typed events.
void Subscribe(PlayRules& rules, const ferrox::Ref<EventLog>& log);

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {

// The base tables every rules fixture loads: the configuration, five team slots (slot 1 the XP
// slot; 2 unlocked at level 3, 3 by mission "m1", 4 at influence rank 2, 5 at level 5),
// influence ranks 0 to 3 with rewards, level requirements, the empty status update.
std::string BaseRecords(const std::string& gameAttributes = "",
                        const std::string& slot1Attributes = "",
                        const std::string& slot2Attributes = "");

// A reference store, a clock at 2026-03-01 12:00:00, an engine and a bound player state with
// resources (HC 20, Money 100, CF 10), full stats (HP 100, EPvE 50, EPvP 20, EAW 70, Offense 5,
// Defense 5, Influence 0), miners started now, one empty team preset and slots 2 to 5 locked.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<TestClock> clock;
    ferrox::Ref<PlayRules> rules;
    ferrox::Ref<PlayState> state;
    ferrox::Ref<EventLog> log;

    explicit World(const std::string& extraRecords = "", const std::string& gameAttributes = "",
                   const std::string& slot1Attributes = "",
                   const std::string& slot2Attributes = "");
    template <class T> ferrox::Ref<T> Get(const char* id) { return reference->Get<T>(S(id)); }
    std::int32_t Cur(CoreStat stat) { return state->curStats->get_Item(stat); }
    std::int32_t Max(CoreStat stat) { return state->maxStats->get_Item(stat); }
    std::int32_t Res(Resource resource) { return state->resources->get_Item(resource); }
    // An owned agent of the reference entity, registered with a new passport.
    ferrox::Ref<AgentState> AddAgent(const char* agentId, std::int32_t trainingLevel = 1,
                                     std::int32_t xpLevel = 1);
    // Puts a passport into a slot of the active preset.
    void Seat(std::int32_t slotIndex, std::int32_t passport);
};

// The message of the script exception that action raises, prefixed with the class name; empty
// when it raises nothing.
std::string MessageOf(const std::function<void()>& action);

} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
