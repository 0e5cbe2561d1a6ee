/*
 * Builds a small in-memory game world for agent screen tests and runs orders against it in
 * process. Load parses XML records into reference data, sets up rules and a player state on a
 * fixed clock, then wires an order executor and a container over those same objects. A screen
 * resolved through the container therefore reads the same state that the orders are run against.
 * LocalOrders writes a line to the shared log before it executes each order, so a test can check
 * both the request and its effect. Load has to come before the helpers that add agents, seat them
 * or move the clock.
 */
#include "AgentsTestWorld.h"

#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/State/Miner.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::CoreStat;
using M::Enums::Resource;
using M::Enums::TeamSlot;

// The list is created on first use and lives for the whole process, so entries would carry over
// between tests if SetUp did not clear it. The reference is mutable, and callers append to the one
// shared list.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

void SteppedTimer::Step() {
    // Iterates over a copy because a handler may subscribe or unsubscribe while it runs, which
    // would invalidate iterators into the live list. A handler removed during a step is still
    // invoked in that step, and one added during it waits for the next.
    auto now = updates;
    for (auto& handler : now)
        handler->Invoke();
}

// Matches by Equals rather than by reference identity, so an equal handler held in a different
// object is found too. If a handler was added twice, one call removes the first match and leaves
// the other. A handler that is not subscribed is ignored.
void SteppedTimer::remove_OnUpdate(ferrox::Ref<UpdateHandler> value) {
    for (auto it = updates.begin(); it != updates.end(); ++it)
        if ((*it)->Equals(value.Get())) {
            // Erasing invalidates the iterator, so the loop must end here.
            updates.erase(it);
            return;
        }
}

// The methods below share one pattern: log a line of plain numbers or text, fill the order's
// arguments, run it. Tests can compare these lines as strings, so their wording and field order
// matter. Preset 1 logs "activate 1".
void LocalOrders::SetTeamPresetActive(std::int32_t presetIndx) {
    Log().push_back("activate " + std::to_string(presetIndx));
    auto order = M::Orders::SetTeamPresetActiveOrder::New();
    order->args->presetIndx = presetIndx;
    Run(order);
}

void LocalOrders::SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                                    std::int32_t agentPassport) {
    // Logged before Run, so the entry is there even when executing the order throws. Preset 0,
    // slot 2, passport 17 gives "slot 0 2 17".
    Log().push_back("slot " + std::to_string(presetIndx) + " " + std::to_string(slotIndx) + " " +
                    std::to_string(agentPassport));
    auto order = M::Orders::SetTeamPresetSlotOrder::New();
    order->args->presetIndx = presetIndx;
    order->args->slotIndx = slotIndx;
    order->args->agentPassport = agentPassport;
    Run(order);
}

void LocalOrders::TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) {
    Log().push_back("train " + std::to_string(agentPassport) + " " +
                    std::to_string(initialTrainingLevel));
    auto order = M::Orders::TrainAgentOrder::New();
    // The order's agentId argument carries the passport of the owned agent, not its reference id.
    order->args->agentId = agentPassport;
    order->args->initialTrainingLevel = initialTrainingLevel;
    Run(order);
}

void LocalOrders::PurchaseAgentHeal(std::int32_t agentPassport) {
    Log().push_back("heal order " + std::to_string(agentPassport));
    auto order = M::Orders::PurchaseAgentHealOrder::New();
    order->args->passport = agentPassport;
    Run(order);
}

// Each pair is logged as the stat's numeric enum value, an "x" and the amount, so 2 points on a
// stat with value 3 read "spend 3x2". Pairs appear in the order GetKeyValueList yields them. An
// empty map logs just "spend" and the order still runs.
void LocalOrders::SpendAttributePoints(Tarnwick::Game::Play::PlayOrdersTypes::StatMap spent) {
    std::string entry = "spend";
    for (const auto& pair : spent->GetKeyValueList())
        entry +=
            " " + std::to_string(static_cast<int>(pair.Key)) + "x" + std::to_string(pair.Value);
    Log().push_back(entry);
    auto order = M::Orders::SpendAttributePointsOrder::New();
    order->args->spent = spent;
    Run(order);
}

void LocalOrders::PurchaseAgent(ferrox::StringRef agentRefId) {
    Log().push_back("purchase " + Text(agentRefId));
    auto order = M::Orders::PurchaseAgentOrder::New();
    order->args->agentRefId = agentRefId;
    Run(order);
}

void LocalOrders::ChangeMotto(ferrox::StringRef newMotto) {
    Log().push_back("motto " + Text(newMotto));
    auto order = M::Orders::ChangeMottoOrder::New();
    order->args->motto = newMotto;
    Run(order);
}

void LocalOrders::EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                              std::int32_t used1, std::int32_t used2) {
    Log().push_back("evolve " + std::to_string(agentPassport) + " " +
                    std::to_string(initialTrainingLevel) + " " + std::to_string(used1) + " " +
                    std::to_string(used2));
    auto order = M::Orders::EvolveAgentOrder::New();
    order->args->agentId = agentPassport;
    order->args->initialTrainingLevel = initialTrainingLevel;
    order->args->agentUsed1Id = used1;
    order->args->agentUsed2Id = used2;
    Run(order);
}

// The executor cast is to a reference and throws std::bad_cast on a wrong type, while the order
// cast is to a pointer and yields null for an object that is not an Order.
void LocalOrders::Run(ObjectRef order) {
    dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
        ferrox::Ref<ClientKit::Orders::Order>(
            dynamic_cast<ClientKit::Orders::Order*>(order.Get())));
}

void RegisterAgentsTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "AgentsTests");
    ferrox::RegisterClass<SteppedTimer>(image, "AgentsTests");
    ferrox::RegisterClass<LocalOrders>(image, "AgentsTests");
}

namespace {

// Five slots (the first one unlocked), three rarities of nine training levels, agent levels.
const char* kBaseRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" incapacitationDuration="108000" agentHealingPriceSC="2" apCost_O="2" apCost_D="2" apCost_HP="3" apCost_EPvE="1" apCost_EPvP="1"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0" nameId="Leader" descriptionId="More XP"/>
    <r refClass="TeamSlotRef" id="slot2" slot="Slot2" bonusType="Offense" unlockType="PlayerLevel" unlockValue="3" nameId="Second" descriptionId="More speed"/>
    <r refClass="TeamSlotRef" id="slot3" slot="Slot3" bonusType="Defense" unlockType="PlayerLevel" unlockValue="4" nameId="Third"/>
    <r refClass="TeamSlotRef" id="slot4" slot="Slot4" bonusType="Defense" unlockType="PlayerLevel" unlockValue="5" nameId="Fourth"/>
    <r refClass="TeamSlotRef" id="slot5" slot="Slot5" bonusType="Defense" unlockType="PlayerLevel" unlockValue="6" nameId="Fifth"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="RecombinatorRef" id="rc" nameId="Recombinator" icon="rc_icon" rarity="Common"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" recombinatorId="rc" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRarityRef" id="legendary" rarity="Legendary" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentLevelRef" id="l3" xpLevel="3" xp="300"/>
    <r refClass="AgentLevelRef" id="l4" xpLevel="4" xp="600"/>
    <r refClass="AgentLevelRef" id="l5" xpLevel="5" xp="1000"/>
    <r refClass="AgentLevelRef" id="l6" xpLevel="6" xp="1500"/>
    <r refClass="AgentLevelRef" id="l7" xpLevel="7" xp="2100"/>
    <r refClass="AgentLevelRef" id="l8" xpLevel="8" xp="2800"/>
    <r refClass="AgentLevelRef" id="l9" xpLevel="9" xp="3600"/>
    <r refClass="AgentLevelRef" id="l10" xpLevel="10" xp="4500"/>)";

// Held at file scope because the container's factories capture nothing and read these when they
// are called. They refer to the world loaded last and keep its objects alive until TearDown.
ferrox::Ref<M::Rules::PlayRules> s_rules;
ferrox::Ref<LocalOrders> s_orders;
ferrox::Ref<SteppedTimer> s_timer;

} // namespace

// Clearing after the base set-up also drops anything logged during it.
void AgentsTest::SetUp() {
    EngineApiTest::SetUp();
    Log().clear();
}

// The file-scope references would otherwise outlive the test, so they and the container are
// released before the base class tears down.
void AgentsTest::TearDown() {
    s_rules = nullptr;
    s_orders = nullptr;
    s_timer = nullptr;
    c = nullptr;
    EngineApiTest::TearDown();
}

// Turns a script exception into a test failure that names the exception's class and message.
// Exceptions of other types pass through.
void AgentsTest::Load(const std::string& records) {
    try {
        LoadWorld(records);
    } catch (const ferrox::ScriptException& e) {
        // FAIL returns from Load alone; the calling test body carries on unless it checks for a
        // fatal failure itself.
        FAIL() << "the world did not load: " << e.Get()->GetClass()->name << ": "
               << ferrox::ExceptionMessage(e.Get());
    }
}

// The order of steps matters: rules need the parsed reference data and the clock, the state is
// filled before it is assigned to the rules, and the executor needs those rules.
void AgentsTest::LoadWorld(const std::string& records) {
    // The caller's records land inside the same records element, after the base ones, so they must
    // be bare r elements without a wrapper of their own.
    const std::string xml = std::string("<reference><t><records>") + kBaseRecords + records +
                            "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only views the bytes of xml, which must stay alive during the call. Its length
    // leaves out the terminating null.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    clock = ferrox::New<FixedClock>();
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
    rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = M::State::PlayState::New();
    // Level 6 reaches even the highest unlockValue in the base slot records, but the lock flags
    // are set by hand further down.
    state->playerLevel = 6;
    // Goes through pointers to the fields so that the loop can assign a new miner to each. All
    // start at the clock's current time, with no time elapsed yet.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = M::State::Miner::New();
        (*miner)->lastMineTime = clock->GetUtcTime();
    }
    // Every stat starts full, with current equal to maximum, except Influence, which starts at 0
    // under a cap of the largest 32-bit integer.
    for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                               std::pair{CoreStat::EPvP, 20}, std::pair{CoreStat::EAW, 70},
                               std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                               std::pair{CoreStat::Influence, 0}}) {
        state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
        state->curStats->set_Item(stat, value);
    }
    // The lists are filled with zeros up front because Seat overwrites by index and needs the
    // entry to exist.
    for (int p = 0; p < 3; ++p) {
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        for (int i = 0; i < 5; ++i)
            preset->agentPassports->Add(0);
        state->teamPresets->Add(preset);
    }
    // True means locked, so indexes 0 to 2 start open and 3 and 4 start locked.
    for (int i = 0; i < 5; ++i)
        state->teamSlotLockStates->Add(i >= 3);
    state->lastTimeDonated = clock->GetUtcTime();
    rules->AssignGame(cfg, state);
    // Set after AssignGame, so these amounts stand whatever that call does to the resources.
    state->resources->set_Item(Resource::Money, 100000);
    state->resources->set_Item(Resource::HC, 500);

    auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(), rules,
                                                                       S("player-42"));
    orders = ferrox::New<LocalOrders>();
    // The same steps object is bound into the pipeline factory and also passed to the executor
    // directly, so both work on one set of rules.
    orders->executor = ClientKit::Orders::OrderExecutorImpl::New(
        ClientKit::Orders::PipelineFactory::Bind(
            steps,
            [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                return ObjectRef(
                    ClientKit::Orders::PipelineBuilderImpl::New(
                        ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                        .Get());
            }),
        {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());
    timer = ferrox::New<SteppedTimer>();
    s_rules = rules;
    s_orders = orders;
    s_timer = timer;
    c = DI::Container::New();
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
    c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
    c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
}

// A null result marks the test as failed but does not stop it, and the null goes back to the
// caller.
ferrox::Ref<AgentRef> AgentsTest::Agent(const char* id) {
    ferrox::Ref<AgentRef> agent = reference->Get<AgentRef>(S(id));
    EXPECT_TRUE(agent) << id;
    return agent;
}

// Adds the agent straight to the state, without an order or a log entry. Calling it twice with one
// id gives two separate agents, each registered for its own passport.
AgentStateRef AgentsTest::Own(const char* id, std::initializer_list<int> levels, int xpLevel) {
    auto agent = ferrox::New<M::State::Agents::AgentState>();
    agent->agentRef = Agent(id);
    agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    for (int level : levels)
        agent->trainingLevels->Add(level);
    agent->xpLevel = xpLevel;
    agent->passport = rules->RegisterDurable();
    agent->miner = M::State::Miner::New();
    state->agents->Add(agent);
    return agent;
}

// Uses the slot's enum value as the list index and checks neither the lock flag nor whether the
// agent already sits elsewhere. Presets run from 0 to 2.
void AgentsTest::Seat(int preset, TeamSlot slot, const AgentStateRef& agent) {
    state->teamPresets->get_Item(preset)->agentPassports->set_Item(static_cast<int>(slot),
                                                                   agent->passport);
}

// The list stores locked flags, hence the inversion: unlocking writes false.
void AgentsTest::Unlock(TeamSlot slot, bool unlocked) {
    state->teamSlotLockStates->set_Item(static_cast<int>(slot), !unlocked);
}

void AgentsTest::Later(int seconds) {
    // AddSeconds returns a new value, so it is assigned back. From the starting noon, 90 seconds
    // gives 12:01:30. The timer is not stepped by this.
    clock->now = clock->now.AddSeconds(seconds);
}

// Returns a copy, so a test can keep the levels from before an order and compare them with those
// after it.
std::vector<int> AgentsTest::Levels(const AgentStateRef& agent) {
    std::vector<int> levels;
    for (int level : *agent->trainingLevels)
        levels.push_back(level);
    return levels;
}

ObjectRef AgentsTest::NewMode() {
    return NewAgentModeValue(AgentMode::GetDefaultMode());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
