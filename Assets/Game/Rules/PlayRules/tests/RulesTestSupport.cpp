/*
 * Builds the world the play rules tests run in. EnsureRuntime starts the script runtime with the
 * game's and the tests' classes, LoadRecords turns record text into a reference, and the World
 * constructor binds a PlayRules to that reference, a hand-moved clock and a small player state.
 * Subscribe then connects an EventLog, so tests can check both the state and the order of events.
 * Json keeps one serializer alive between calls, and MessageOf turns a script exception into text
 * that can be compared.
 */
#include "RulesTestSupport.h"

#include "Game/Rules/State/Exclusions.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <span>
#include <unistd.h>

#ifdef VORN_RULES_TESTS_EXTRA_REGISTRATION
// The macro's value is itself the function's name, so a program that defines it supplies that
// function, and RegisterAll calls it after the other registrations.
void VORN_RULES_TESTS_EXTRA_REGISTRATION(ferrox::Image& image);
#endif
#ifdef VORN_RULES_TESTS_BACKEND_IMAGE
// Programs that also run the real backend client register its image before the game's.
void VORN_RULES_TESTS_BACKEND_IMAGE(ferrox::Image& image);
#endif

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {

// Declaring the interface to the runtime is what lets the test clock be used as an ITimeProvider
// there.
FERROX_DESCRIBE(TestClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(TestAlliance) {}
FERROX_DESCRIBE(EventLog) {}
FERROX_DESCRIBE(TutorialDriver) {}

namespace {
// The game's classes and the test classes share one image. It is registered as Vorn.Game, the same
// name Json opens to find the serializable types.
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ClientKit::Operations::RegisterOperationsClasses(image);
    RegisterModelClasses(image);
    State::RegisterStateClasses(image);
    State::RegisterPlayStateClasses(image);
    RegisterPlayRulesClasses(image);
    ferrox::RegisterClass<TestClock>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
    ferrox::RegisterClass<TestAlliance>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
    ferrox::RegisterClass<EventLog>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
    ferrox::RegisterClass<TutorialDriver>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
#ifdef VORN_RULES_TESTS_EXTRA_REGISTRATION
    // Libraries over the play rules (alliance rules) reuse this support with their classes.
    VORN_RULES_TESTS_EXTRA_REGISTRATION(image);
#endif
}
} // namespace

// May be called repeatedly: the log setup and the image table are function statics and are
// initialised once. The return type has to stay void, because ASSERT_TRUE leaves the function with
// a plain return.
void EnsureRuntime() {
#ifdef VORN_RULES_TESTS_ENGINE_RUNTIME
    // A program whose engine runs the game's image: the run time is up, and the program
    // registers these tests' own classes with its image.
    (void)&RegisterAll;
#else
    // A static initialiser serves as a run-once block. It replaces the debug log with one that
    // discards its input, before the runtime starts.
    static const bool quietLog = [] {
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string&, const System::Object*) {};
        Diagnostics::SetEngineLog(log);
        return true;
    }();
    (void)quietLog;
#ifdef VORN_RULES_TESTS_BACKEND_IMAGE
    static const ferrox::ImageDefinition images[] = {
        {"vorn.Vornon", &VORN_RULES_TESTS_BACKEND_IMAGE}, {"Vorn.Game", &RegisterAll}};
#else
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
#endif
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
#endif
}

namespace {
// Off by default, so each LoadRecords call parses a reference of its own.
bool g_ReuseLoadedRecords = false;
// The map lives inside a function so that it is created on first use, whatever the order in which
// other globals are initialised.
std::map<std::string, ferrox::Ref<ClientKit::Reference::Reference>>& LoadedRecords() {
    static std::map<std::string, ferrox::Ref<ClientKit::Reference::Reference>> loaded;
    return loaded;
}
} // namespace

// Switching reuse off also empties the map, so switching it on again starts from fresh references
// and not from old ones.
void ReuseLoadedRecords(bool reuse) {
    g_ReuseLoadedRecords = reuse;
    if (!reuse)
        LoadedRecords().clear();
}

// With reuse on, the key is the whole record text, and equal text returns the same object. Tests
// then share that reference, so a test that changes a record would affect later ones using the
// same text.
ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records) {
    if (g_ReuseLoadedRecords) {
        if (auto found = LoadedRecords().find(records); found != LoadedRecords().end())
            return found->second;
    }
    // The caller passes bare record elements. They need this wrapping to form one XML document
    // with a single root.
    const std::string xml = "<reference><t><records>" + records + "</records></t></reference>";
    ferrox::Ref<ClientKit::Reference::Reference> reference =
        ferrox::New<ClientKit::Reference::Reference>();
    // The parser gets a view of the string's bytes without the terminating zero. The view is valid
    // while xml lives, which covers this call.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    // Stored after parsing, so text that makes the parser throw leaves no half-filled reference
    // behind.
    if (g_ReuseLoadedRecords)
        LoadedRecords().emplace(records, reference);
    return reference;
}

namespace {
// Held outside Json's local container because the factory registered there reads it when the
// container asks for the reference.
ferrox::ObjectRef g_JsonReference;
} // namespace

// Returns the serializer bound to the given reference, or to the last one when null is passed.
// Building it is skipped while the reference stays the same. The pointer is owned by the static
// held, so do not keep it across a call with a different reference, which drops and rebuilds the
// serializer.
ClientKit::Common::ISerializer* Json(System::Object* reference) {
    static ferrox::Ref<DI::Container> container;
    static ferrox::ObjectRef held;
    // Compared by identity: another object with equal records still causes a rebuild, since the
    // serializer must resolve ids to the records of the world under test.
    if (reference && reference != g_JsonReference.Get()) {
        g_JsonReference = ferrox::ObjectRef(reference);
        held = nullptr;
    }
    if (!held) {
        container = DI::Container::New();
        container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return g_JsonReference; });
        ClientKit::Common::SerializerSetup setup;
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(container.Get(), setup);
        held = container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
    }
    return dynamic_cast<ClientKit::Common::ISerializer*>(held.Get());
}

// Null gets a visible marker of its own, so a failed comparison tells it apart from an empty
// string.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

System::DateTime At(int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
    return System::DateTime::Create(year, month, day, hour, minute, second, millisecond,
                                    System::DateTimeKind::Utc);
}

// A tick is 100 ns, so a second is 10,000,000 ticks. The cast comes before the multiplication
// because a 32-bit product would overflow from 215 seconds on.
void TestClock::AddSeconds(int seconds) {
    now = System::DateTime::FromTicks(now.Ticks() + static_cast<std::int64_t>(seconds) * 10000000,
                                      System::DateTimeKind::Utc);
}

// Matches whole names. An entry with a suffix, such as hcspent:sc_exchange, has to be asked for in
// full.
std::int32_t EventLog::Count(const std::string& name) const {
    return static_cast<std::int32_t>(std::count(calls.begin(), calls.end(), name));
}

// The call is recorded before onState runs, so the callback already sees it in the log. The
// callback may call back into the rules, for example to remove a subscriber during the raise.
void EventLog::StateChanged() {
    calls.push_back("state");
    if (onState)
        onState();
}

// Records the exclusion, lets the test react through onAdded, and only then moves the tutorial on
// if the exclusion asks for a next step. A test callback therefore runs before the step changes.
// The log and the callback are optional; the exclusion is not, and the rules must still be alive
// when a step is set.
void TutorialDriver::Added(ferrox::Ref<Tutorial::Exclusions::Exclusion> exclusion) {
    seen.push_back("added:" + exclusion->GetClass()->name);
    if (log)
        log->calls.push_back("added");
    if (onAdded)
        onAdded(exclusion);
    if (auto* next = dynamic_cast<Tutorial::Exclusions::Game_NextTutorialStep*>(exclusion.Get()))
        rules.Lock()->SetTutorialStep(next->nextStep);
}

// The step is stored as its number, so expected entries read like step:3.
void TutorialDriver::StepChanged(Tutorial::Enums::TutorialStep step) {
    seen.push_back("step:" + std::to_string(static_cast<int>(step)));
}

// Connects one log to the rules' events. The delegates are created from the reference, not from a
// raw pointer.
void Subscribe(PlayRules& rules, const ferrox::Ref<EventLog>& log) {
    rules.add_OnSomeStateChanged(System::Action<>::Create<&EventLog::StateChanged>(log));
    rules.add_OnResourcesChanged(System::Action<>::Create<&EventLog::ResourcesChanged>(log));
    rules.add_OnHardCurrencyChanged(System::Action<>::Create<&EventLog::HardCurrencyChanged>(log));
    rules.add_OnScChanged(System::Action<std::int32_t>::Create<&EventLog::ScChanged>(log));
    rules.add_OnSomeListChanged(System::Action<>::Create<&EventLog::ListChanged>(log));
    rules.add_OnInventoryListChanged(System::Action<>::Create<&EventLog::InventoryChanged>(log));
    rules.add_OnPlayerLevelup(System::Action<>::Create<&EventLog::Levelup>(log));
    rules.add_OnInfluenceRankUp(System::Action<>::Create<&EventLog::InfluenceRankUp>(log));
    rules.add_OnHcSpent(PlayRulesTypes::HcSpentHandler::Create<&EventLog::HcSpent>(log));
    using ItemHandler = PlayRulesTypes::ItemInfoHandler;
    // The seven acquired and lost events all end in the same handler, so items keeps a single
    // sequence across currencies. The exchange test relies on this when it expects a loss, a gain
    // and a purchase in that order.
    rules.add_OnTCAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnTCLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnHCAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnHCLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnAPAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnAPLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnGameItemAcquired(ItemHandler::Create<&EventLog::Item>(log));
}

} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {

// The three arguments are pasted inside open tags, so they must be attribute text such as
// regenPeriod_HP="10". They must not repeat an attribute already written in that tag, since XML
// allows each name once per element. The slot tags use this to attach effects to slot 1 or slot 2.
std::string BaseRecords(const std::string& gameAttributes, const std::string& slot1Attributes,
                        const std::string& slot2Attributes) {
    // The influence ranks are listed as 3, 1, 0, 2, so rules that step through ranks cannot pass
    // by taking records in file order. Player levels end at 3, with 100, 200 and 300 XP to the
    // next one.
    return R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" )" +
           gameAttributes + R"(/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0" nameId="Leader" descriptionId="Lead {e1value}" )" +
           slot1Attributes + R"(/>
        <r refClass="TeamSlotRef" id="slot2" slot="Slot2" bonusType="Offense" unlockType="PlayerLevel" unlockValue="3" nameId="Second" unlockDescriptionId="At level 3" )" +
           slot2Attributes + R"(/>
        <r refClass="TeamSlotRef" id="slot3" slot="Slot3" bonusType="Defense" unlockType="MissionID" unlockValue="m1"/>
        <r refClass="TeamSlotRef" id="slot4" slot="Slot4" bonusType="Defense" unlockType="InfluenceRank" unlockValue="2"/>
        <r refClass="TeamSlotRef" id="slot5" slot="Slot5" bonusType="Defense" unlockType="PlayerLevel" unlockValue="5"/>
        <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
        <r refClass="RewardRef" id="rank2Reward" rewardHC="2" rewardMON="20"/>
        <r refClass="RewardRef" id="rank3Reward" rewardHC="3" rewardMON="30"/>
        <r refClass="InfluenceRankRef" id="ir_d" rank="3" influence="30" rewardId="rank3Reward"/>
        <r refClass="InfluenceRankRef" id="ir_b" rank="1" influence="10" rewardId="rank1Reward"/>
        <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
        <r refClass="InfluenceRankRef" id="ir_a" rank="2" influence="20" rewardId="rank2Reward"/>
        <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
        <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
        <r refClass="PlayerLevelupRef" id="lvl3" level="3" nextLevelXp="300"/>)";
}

// The steps depend on each other: the runtime must be up before any script object is made, the
// reference must be loaded before the game record is fetched, and the state must be filled before
// it is bound. Extra records are appended after the base ones, so tests refer to both by id.
World::World(const std::string& extraRecords, const std::string& gameAttributes,
             const std::string& slot1Attributes, const std::string& slot2Attributes) {
    EnsureRuntime();
    reference =
        LoadRecords(BaseRecords(gameAttributes, slot1Attributes, slot2Attributes) + extraRecords);
    clock = ferrox::New<TestClock>();
    // A fixed time keeps results independent of the machine's clock. It moves when a test sets it
    // or calls AddSeconds.
    clock->now = At(2026, 3, 1, 12, 0, 0);
    auto cfg = reference->Get<R::Game::GameRef>(S("default"));
    rules = PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = PlayState::New();
    state->playerLevel = 1;
    state->resources->set_Item(Resource::HC, 20);
    state->resources->set_Item(Resource::Money, 100);
    state->resources->set_Item(Resource::CF, 10);
    // Stats start full, with current equal to maximum, apart from Influence. A test for
    // regeneration has to lower the current value first. Stats not listed here have no entry,
    // which the Mobility test depends on.
    const std::pair<CoreStat, int> stats[] = {{CoreStat::HP, 100},     {CoreStat::EPvE, 50},
                                              {CoreStat::EPvP, 20},    {CoreStat::EAW, 70},
                                              {CoreStat::Offense, 5},  {CoreStat::Defense, 5},
                                              {CoreStat::Influence, 0}};
    for (auto [stat, value] : stats) {
        // Influence starts at 0 but is practically uncapped, matching what the rules add
        // themselves when the entry is missing.
        state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
        state->curStats->set_Item(stat, value);
    }
    // The loop takes addresses because it replaces the miner references themselves. Starting them
    // at the clock's time means no yield is pending, so a test gets exactly the seconds it adds.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = State::Miner::New();
        (*miner)->lastMineTime = clock->now;
    }
    auto preset = ferrox::New<State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    // Five slots, one per TeamSlotRef in the base records. Passport 0 stands in each place until
    // Seat puts an agent there, and the first slot alone starts unlocked.
    for (int i = 0; i < 5; ++i) {
        preset->agentPassports->Add(0);
        state->teamSlotLockStates->Add(i != 0);
    }
    state->teamPresets->Add(preset);
    state->lastTimeDonated = clock->now;
    // Binding raises events of its own, as the AssignPlayState test shows for a state. Subscribing
    // afterwards keeps them out of the log, so a test can expect calls to be empty or to match an
    // exact list.
    rules->AssignGame(cfg, state);
    log = ferrox::New<EventLog>();
    Subscribe(*rules, log);
}

// Adds the agent to the player's roster without placing it in the team; use Seat with the returned
// passport for that. The agent id must exist in the records given to World, as the base records
// contain no agents.
ferrox::Ref<AgentState> World::AddAgent(const char* agentId, std::int32_t trainingLevel,
                                        std::int32_t xpLevel) {
    auto agent = ferrox::New<AgentState>();
    agent->agentRef = reference->Get<R::Agents::AgentRef>(S(agentId));
    agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    agent->trainingLevels->Add(trainingLevel);
    agent->xpLevel = xpLevel;
    // The passport comes from the rules and not from a counter here, so it stays consistent with
    // the ids they hand out themselves. This needs the state to be bound already.
    agent->passport = rules->RegisterDurable();
    agent->miner = State::Miner::New();
    state->agents->Add(agent);
    return agent;
}

// Changes the active preset directly, with no lock check and no event. Cached effects stay as they
// were until the rules are told, for example by ThrowEvent. The index runs from 0 to 4, so slot 2
// is index 1.
void World::Seat(std::int32_t slotIndex, std::int32_t passport) {
    state->teamPresets->get_Item(state->activeTeamPreset)
        ->agentPassports->set_Item(slotIndex, passport);
}

// An empty result means that nothing was thrown: a caught script exception yields at least the
// separator between class name and message, so the two cannot be confused. Other C++ exceptions
// are not caught here and reach the test framework.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return {};
}

} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
