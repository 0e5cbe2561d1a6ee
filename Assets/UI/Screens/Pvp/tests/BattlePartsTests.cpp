// The pieces of the PvP battle screen over the real play rules: the team groups (the player's
// squad from the rules' own agent states and the opponent's from the mission, ordered by rarity,
// stable; the gear of both sides; the items' values and open actions; the groups' heights) and
// the step card (the last outcome through the real PvP rules, the signed texts).
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "FakeEngineTime.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/Execution/ResultViewModel.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cctype>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing {

namespace M = Tarnwick::Game::Model;
using M::State::Agents::AgentState;

// Every call gives the same instant, so no time passes for the rules within a test. The battle
// fixture stamps its miners with this same instant, which leaves zero time for them to have worked
// and keeps the health and energy a test sets.
class GroupClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(GroupClock, System::Object)
public:
    GroupClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    // The callback is dropped and no request object comes back, so code waiting for a time sync
    // through this clock would wait for good. HasValidUtcTime answers true from the start.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(GroupClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// One log shared by the facade double and the commands handed to the battle and the dialogs, so a
// test can check the order across both, such as "block" before "start 0". It lives outside the
// fixture because the lambdas that write to it capture nothing. Being static it outlives a test,
// so the battle fixture clears it in SetUp.
std::vector<std::string>& BattleLog() {
    static std::vector<std::string> log;
    return log;
}

// The facade as far as the battle uses it: the start's reply is kept for the test to give; an
// attack takes 40 HP off the defender and is won; offline refuses the start and the sending of
// an attack (after its local step), as the facade does.
class BattleOrders final : public System::Object,
                           public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(BattleOrders, System::Object)
public:
    BattleOrders() = default;
    // Each refusing call reads this after it has written its log entry. A refused call therefore
    // still shows in BattleLog, and tests tell refusal from silence by what follows the entry.
    bool offline = false;
    // Holds the latest start's reply until a test invokes it. It is not cleared when a battle is
    // destroyed, which lets a test answer a start after the screen has been left.
    ferrox::Ref<Tarnwick::Game::Play::PvpMissionStarted> started;
    void StartPvpMission(PvpType type, ferrox::Ref<PvpOpponent>, ferrox::Ref<PvpOpponentState>,
                         ferrox::Ref<Tarnwick::Game::Play::PvpMissionStarted> onResponse) override {
        // The entry carries the numeric value of the type, so "start 0" in the tests depends on
        // the value of PvpType::SOLO. The offline throw comes before the reply is kept, so a
        // refused start leaves the earlier value of started in place.
        BattleLog().push_back("start " + std::to_string(static_cast<int>(type)));
        if (offline)
            ferrox::corlib::ThrowInvalidOperation("offline");
        started = onResponse;
    }
    void PerformPvpAttack(ferrox::Ref<PvpMissionState> mission) override {
        BattleLog().push_back("attack");
        // The damage is a plain subtraction with no lower bound: 100 becomes 60, and 10 would
        // become -30. The mission is changed before the offline throw at the end, so a refused
        // attack still leaves its damage and its winner behind.
        auto hp = mission->defenderStats->get_Item(M::Enums::CoreStat::HP);
        mission->defenderStats->set_Item(M::Enums::CoreStat::HP, hp - 40);
        // An outcome already in the mission is kept and only its winner is rewritten, so after a
        // second attack lastOutcome is still the same object.
        if (!mission->lastOutcome)
            mission->lastOutcome = M::Rules::PvpRules::CreateOutcome();
        mission->lastOutcome->winner = M::State::Pvp::WardogRole::Attacker;
        if (offline)
            ferrox::corlib::ThrowInvalidOperation("offline");
    }
    void RetreatFromPvpMission(ferrox::Ref<PvpMissionState>) override {
        BattleLog().push_back("retreat");
    }
    // As the facade: one more try counted and the outcome set at once; succeeds when asked to.
    bool executionSucceeds = false;
    void PerformPvpExecution(
        ferrox::Ref<PvpMissionState> mission,
        ferrox::Ref<Tarnwick::Game::Play::PlayOrdersTypes::R::Pvp::PvpExecutionRef> move) override {
        BattleLog().push_back("execute " + Text(move->id));
        // Unlike the attack, the refusal comes before anything is changed: a refused move uses no
        // try and leaves the earlier outcome in the mission.
        if (offline)
            ferrox::corlib::ThrowInvalidOperation("offline");
        mission->executionsPerformed += 1;
        // A fresh outcome is made for every move, so a result object still holding the previous
        // one does not see it change. No energy is taken from the player here.
        mission->lastOutcome = M::Rules::PvpRules::CreateOutcome();
        mission->lastOutcome->isExecutionSuccess = executionSucceeds;
    }
    void FinishPvpMission(ferrox::Ref<PvpMissionState> mission) override {
        // A null mission gets its own entry, so a test expecting "finish" also proves that a
        // mission was passed.
        BattleLog().push_back(mission ? "finish" : "finish nothing");
    }
};
FERROX_DESCRIBE(BattleOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// This function and the two doubles stay outside the unnamed namespace that holds the tests, so
// the code that sets up the class image can call it from elsewhere. Both script classes defined in
// this file are registered here; another one needs its own line.
void RegisterTeamGroupTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GroupClock>(image, "PvpTests");
    ferrox::RegisterClass<BattleOrders>(image, "PvpTests");
}

namespace {

// The second log, kept apart from BattleLog: it takes the open actions of agents and gear, the
// picture requests and the end of the step card. BattleWorldTest clears it before each test.
std::vector<std::string>& Opened() {
    static std::vector<std::string> log;
    return log;
}

// The tests depend on these values. Moves are reached by position: 0 is ex_a_slap, 1 is ex_b_kick
// and 2 is ex_c_odd, whose bonus grants nothing so that asking its kind raises. Three execution
// attempts make the third try the last. The single influence rank makes "rank0" the icon in every
// test. The two common agents differ in their icons, so their order can be seen after sorting.
// Adding a PvpExecutionRef changes the count of three that a test asserts.
const char* kGroupRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" pvpWinStatusUpdateId="su_win" pvpLoseStatusUpdateId="su_lose" pvpHpThreshold="20" maxPvpExecutionAttempts="3"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="StatusUpdateRef" id="su_win" icon="won_card"/>
    <r refClass="StatusUpdateRef" id="su_lose" icon="lost_card"/>
    <r refClass="RewardRef" id="r0" rewardAP="1"/>
    <r refClass="RewardRef" id="bonus_sc" rewardMON="50"/>
    <r refClass="RewardRef" id="bonus_hc" rewardHC="3"/>
    <r refClass="RewardRef" id="bonus_xp" rewardXP="7"/>
    <r refClass="RewardRef" id="bonus_none"/>
    <r refClass="PvpExecutionRef" id="ex_a_slap" nameId="Slap" icon="slap" baseSuccessRate="100" pvpEnergyCost="2" bonusRewardId="bonus_sc" bonusRewardChance="15"/>
    <r refClass="PvpExecutionRef" id="ex_b_kick" nameId="Kick" icon="kick" baseSuccessRate="30" pvpEnergyCost="3" bonusRewardId="bonus_hc" unlockPlayerLevel="5" unlockExecutions="ex_a_slap:40"/>
    <r refClass="PvpExecutionRef" id="ex_c_odd" nameId="Odd" pvpEnergyCost="1" bonusRewardId="bonus_none"/>
    <r refClass="InfluenceRankRef" id="ir0" rank="0" influence="0" rewardId="r0" icon="rank0"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5"/>
    <r refClass="AgentRef" id="a_rare" icon="rare_icon" rarity="Rare" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a_common1" icon="c1_icon" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a_epic" icon="epic_icon" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a_common2" icon="c2_icon" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="GearRef" id="knife" icon="knife_icon" gearClass="Melee" rarity="Legendary"/>
    <r refClass="GearRef" id="coat" icon="coat_icon" gearClass="Clothes"/>)";

// The base for the tests that need rules: a real reference, real PlayRules, a nearly empty player
// state and a mission with four empty lists. Ours and Theirs fill the mission, while Agents and
// Gear build the groups over it. The caller must Destroy the group it gets.
class BattleWorldTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The log is static, so without this the entries of the previous test would be compared
        // with those of the next.
        Opened().clear();
        const std::string xml =
            std::string("<reference><t><records>") + kGroupRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span looks straight into the local string's bytes without copying them, so the
        // string has to live until parsing has returned.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        clock = ferrox::New<GroupClock>();
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->curStats->set_Item(M::Enums::CoreStat::Influence, 0);
        // The maximum is the largest 32-bit value, so no influence a test gives the player can lie
        // above it.
        state->maxStats->set_Item(M::Enums::CoreStat::Influence, 2147483647);
        rules->AssignGame(cfg, state);
        mission = ferrox::New<M::State::Pvp::PvpMissionState>();
        // The four lists are made here because the helpers and tests add to them straight away.
        // Where the list type is not spelled out, decltype takes it from the field, so the fixture
        // follows a change of the field's element type.
        mission->attackerAgents = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        mission->defenderAgents = decltype(mission->defenderAgents)::Element::New();
        mission->attackerGear = decltype(mission->attackerGear)::Element::New();
        mission->defenderGears = decltype(mission->defenderGears)::Element::New();
    }
    void TearDown() override {
        rules = nullptr;
        EngineApiTest::TearDown();
    }
    ferrox::Ref<AgentState> Agent(const char* id, std::int32_t passport) {
        auto agent = ferrox::New<AgentState>();
        agent->agentRef = reference->Get<M::Reference::Agents::AgentRef>(S(id));
        agent->passport = passport;
        // The one training level is the passport plus one, which marks the agent: passport 3 gives
        // level 4. A test can so tell from the level shown which state an item was built from.
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(passport + 1);
        return agent;
    }
    // Ours are the player's own states, named in the mission by passport.
    void Ours(std::initializer_list<const char*> ids) {
        // Passports count from 1 in the order of the ids and go both into the player's agents and
        // into the mission. A second call in one test would start at 1 again and give two agents
        // the same passport. The battle fixture already calls this in SetUp, so tests built on it
        // must not call it again.
        std::int32_t passport = 1;
        for (const char* id : ids) {
            state->agents->Add(Agent(id, passport));
            mission->attackerAgents->Add(passport++);
        }
    }
    // The opponent's agents are whole states placed in the mission, not passports, since the
    // player's state does not hold them. Their numbers start at 100, clear of the small ones Ours
    // hands out.
    void Theirs(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i)
            mission->defenderAgents->Add(Agent("a_common1", 100 + i));
    }
    ferrox::Ref<AgentGroupViewModel> Agents() {
        // The group makes its items through the bound factory, which receives the rules as its
        // first argument. The open action writes the agent's id to Opened, so a test can check
        // which agent a click reached and not just that one did.
        return AgentGroupViewModel::New(
            rules, mission,
            PvpAgentItemFactory::Bind(rules, [](M::Rules::PlayRules* r, AgentStateRef a) {
                return ferrox::Ref<IPvpAgentItemViewModel>(
                    PvpAgentItemViewModel::New(ferrox::Ref<System::Object>(r), a,
                                               AgentOpenAction::Static([](GroupAgentRef ref) {
                                                   Opened().push_back("agent " + Text(ref->id));
                                               })));
            }));
    }
    ferrox::Ref<GearGroupViewModel> Gear() {
        return GearGroupViewModel::New(
            rules, mission,
            PvpGearItemFactory::Bind(rules, [](M::Rules::PlayRules* r, GroupGearRef g) {
                return ferrox::Ref<IPvpGearItemViewModel>(PvpGearItemViewModel::New(
                    ferrox::Ref<System::Object>(r), g, GearOpenAction::Static([](GroupGearRef ref) {
                        Opened().push_back("gear " + Text(ref->id));
                    })));
            }));
    }
    GroupGearRef GearRef(const char* id) {
        return reference->Get<M::Reference::Gear::GearRef>(S(id));
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<GroupClock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<M::State::Pvp::PvpMissionState> mission;
};

TEST_F(BattleWorldTest, OurSquadIsOrderedByRarityKeepingTheRulesOrderOfEquals) {
    Ours({"a_rare", "a_common1", "a_epic", "a_common2"});
    Theirs(2);
    auto group = Agents();
    auto ours = group->ourItems();
    ASSERT_EQ(ours->get_Count(), 4);
    std::vector<std::string> photos;
    for (std::int32_t i = 0; i < ours->get_Count(); ++i)
        photos.push_back(Text(ours->get_Item(i)->photo()->get_value()));
    // The agents went in as rare, common, epic, common. Ascending rarity gives both commons, then
    // the rare, then the epic; a_common1 stays ahead of a_common2 because it was added first.
    EXPECT_EQ(photos, (std::vector<std::string>{"c1_icon", "c2_icon", "rare_icon", "epic_icon"}));
    EXPECT_EQ(ours->get_Item(3)->rarity()->get_value(), GroupRarity::Epic);
    // The training level of the player's own state (passport 3 was made with level 4).
    EXPECT_EQ(ours->get_Item(3)->trainingLevel()->get_value(), 4);
    EXPECT_EQ(group->theirItems()->get_Count(), 2);
    // Index 2 is the place after sorting, where a_rare now stands; in the order of adding it was
    // a_epic. The logged id proves that the action moved along with its item.
    ours->get_Item(2)->Open();
    EXPECT_EQ(Opened(), std::vector<std::string>{"agent a_rare"});
    group->Destroy();
}

TEST_F(BattleWorldTest, GearOfBothSidesUnsorted) {
    // The legendary knife goes in before the coat, which has no rarity in its record. Gear keeps
    // the order of the mission's list, so the knife must still come first.
    mission->attackerGear->Add(GearRef("knife"));
    mission->attackerGear->Add(GearRef("coat"));
    mission->defenderGears->Add(GearRef("coat"));
    auto group = Gear();
    auto ours = group->ourItems();
    ASSERT_EQ(ours->get_Count(), 2);
    EXPECT_EQ(Text(ours->get_Item(0)->icon()->get_value()), "knife_icon");
    EXPECT_EQ(ours->get_Item(0)->rarity()->get_value(), GroupRarity::Legendary);
    EXPECT_EQ(Text(ours->get_Item(1)->icon()->get_value()), "coat_icon");
    ASSERT_EQ(group->theirItems()->get_Count(), 1);
    group->theirItems()->get_Item(0)->Open();
    EXPECT_EQ(Opened(), std::vector<std::string>{"gear coat"});
    group->Destroy();
}

TEST_F(BattleWorldTest, AMissionWithoutSidesGivesEmptyGroups) {
    // One side of each group is null while the opponent's agents stay an empty list. Both forms
    // must give an empty collection, so callers can read the count without a null test.
    mission->attackerAgents = nullptr;
    mission->defenderGears = nullptr;
    auto agents = Agents();
    auto gear = Gear();
    EXPECT_EQ(agents->ourItems()->get_Count(), 0);
    EXPECT_EQ(agents->theirItems()->get_Count(), 0);
    EXPECT_EQ(gear->theirItems()->get_Count(), 0);
    agents->Destroy();
    gear->Destroy();
}

TEST_F(BattleWorldTest, GroupItemViewsShowRarityTrainingAndOpen) {
    // The mapper gives legendary and every other rarity different colours, so the frame's colour
    // shows that the agent's rarity was really passed through it.
    auto rarityColor = Common::Mappers::RarityToColor::Static([](GroupRarity r) {
        return r == GroupRarity::Legendary ? OndraEngine::Color(1.0f, 0.0f, 0.0f, 0.5f)
                                           : OndraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    });
    Ours({"a_epic"});
    auto agents = Agents();
    auto agentGo = OndraEngine::GameObject::New(S("PvpAgentItem").Get());
    auto agentView = agentGo->AddComponent<PvpAgentItemView>();
    agentView->TrainingLevelLabel = agentGo->AddComponent<UILabel>();
    auto frameGo = OndraEngine::GameObject::New(S("Frame").Get());
    frameGo->get_transform()->SetParent(agentGo->get_transform().Get(), false);
    agentView->RarityFrame = frameGo->AddComponent<UISprite>();
    auto buttonGo = OndraEngine::GameObject::New(S("Open").Get());
    buttonGo->get_transform()->SetParent(agentGo->get_transform().Get(), false);
    agentView->OpenButton = buttonGo->AddComponent<UIButton>();
    // The mapper has to be in place before the view model is set, because setting the model is
    // what writes the frame's colour and the level text.
    agentView->Setup(nullptr, rarityColor);
    agentView->set_viewModel(agents->ourItems()->get_Item(0));
    // The only agent has passport 1, and so training level 2.
    EXPECT_EQ(Text(agentView->TrainingLevelLabel->get_text()), "2");
    EXPECT_EQ(agentView->RarityFrame->get_color().b, 1.0f);
    agentView->OpenButton->OnClick();
    EXPECT_EQ(Opened(), std::vector<std::string>{"agent a_epic"});
    // The view lets go of its item before the group that owns the item is destroyed.
    agentView->set_viewModel(nullptr);
    // A legendary gear: its background is white blended a fifth towards red, alpha included.
    const OndraEngine::Color background =
        PvpGearItemView::BackgroundOf(OndraEngine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    // Worked from white, each channel goes a fifth of the way to the given colour: the first stays
    // 1.0, the next two become 1 - 0.2 = 0.8, and the alpha becomes 1 - 0.2 * 0.5 = 0.9.
    EXPECT_FLOAT_EQ(background.r, 1.0f);
    EXPECT_FLOAT_EQ(background.g, 0.8f);
    EXPECT_FLOAT_EQ(background.b, 0.8f);
    EXPECT_FLOAT_EQ(background.a, 0.9f);
    agents->Destroy();
    OndraEngine::Object::DestroyImmediate(agentGo.Get());
}

TEST(TeamGroupBounds, TheLongerSidePlusHeaderAndFooter) {
    struct Case {
        std::int32_t ours, theirs, agents, gear;
    } cases[] = {{3, 5, 1605, 1607}, {5, 3, 1605, 1607}, {0, 0, 105, 107}, {1, 0, 405, 407}};
    for (const Case& c : cases) {
        // The expected heights follow max(ours, theirs) * 300 plus 105 for agents or 107 for gear.
        // With 3 against 5 that is 5 * 300 + 105 = 1605, the same as with 5 against 3, and two
        // empty sides leave 105.
        EXPECT_EQ(GroupBounds::Agents(c.ours, c.theirs), c.agents) << c.ours << " " << c.theirs;
        EXPECT_EQ(GroupBounds::Gear(c.ours, c.theirs), c.gear) << c.ours << " " << c.theirs;
    }
}

// ---- the step card

namespace SC = StepCards;

// Builds a step through the rules' own CreateOutcome and then replaces the attacker's changes.
// Money and XP are fields of the changes, influence is one of their stats, and energy belongs to
// the outcome itself as an amount consumed, so 3 means three points spent.
ferrox::Ref<M::State::Pvp::PvpMissionOutcome> Outcome(M::State::Pvp::WardogRole winner,
                                                      std::int32_t money, std::int32_t influence,
                                                      std::int32_t xp, std::int32_t energy) {
    auto outcome = M::Rules::PvpRules::CreateOutcome();
    outcome->winner = winner;
    auto changes = ferrox::New<M::State::Pvp::StateChanges>();
    changes->money = money;
    changes->xp = xp;
    changes->stats = decltype(changes->stats)::Element::New();
    changes->stats->set_Item(M::Enums::CoreStat::Influence, influence);
    // The map of changes is made only if the rules left it out; an existing one keeps its other
    // entries.
    if (!outcome->statChanges)
        outcome->statChanges = decltype(outcome->statChanges)::Element::New();
    outcome->statChanges->set_Item(M::State::Pvp::WardogRole::Attacker, changes);
    outcome->energyConsumed = energy;
    return outcome;
}

TEST_F(BattleWorldTest, StepCardShowsTheLastStepOfTheMission) {
    using M::State::Pvp::WardogRole;
    mission->lastOutcome = Outcome(WardogRole::Attacker, 20, 7, 12, 3);
    // The card reads the step through the rules' view of the mission and not from the mission
    // itself, so the outcome is set before the card is built.
    auto card = SC::StepCardViewModel::New(rules->GetPvpInfo(mission), rules);
    EXPECT_TRUE(card->isSuccess()->get_value());
    // The icon is found in two steps: the game record names su_win for a won step, and that
    // record's icon is "won_card". A lost step goes through su_lose in the same way.
    EXPECT_EQ(Text(card->actionIcon()->get_value()), "won_card");
    EXPECT_EQ(card->moneyObtained()->get_value(), 20);
    EXPECT_EQ(card->influenceGained()->get_value(), 7);
    EXPECT_EQ(Text(card->influenceIcon()->get_value()), "rank0");
    EXPECT_EQ(card->xpGained()->get_value(), 12);
    // The outcome holds the energy as consumed, the card as a gain, so the sign turns: 3 becomes
    // -3.
    EXPECT_EQ(card->energyGained()->get_value(), -3);
    // The next step is lost: the card follows at the rules' next state change.
    mission->lastOutcome = Outcome(WardogRole::Defender, -15, 0, 0, 1);
    // The event is what the card listens for. Putting a new outcome into the mission is a plain
    // assignment, so a test has to raise the event itself before it reads the card again.
    rules->ThrowEvent();
    EXPECT_FALSE(card->isSuccess()->get_value());
    EXPECT_EQ(Text(card->actionIcon()->get_value()), "lost_card");
    EXPECT_EQ(card->moneyObtained()->get_value(), -15);
    // The tutorial hears of the card's end.
    rules->AddExclusion(M::Tutorial::Exclusions::UI_OnScreenDestroyed::Create(
        M::Tutorial::Enums::UIScreen::PvpStepCard,
        ferrox::Ref<System::Action<M::Tutorial::Enums::UIScreen>>(
            System::Action<M::Tutorial::Enums::UIScreen>::Static(
                [](M::Tutorial::Enums::UIScreen s) {
                    Opened().push_back("destroyed " + std::to_string(int(s)));
                }))));
    card->Destroy();
    // The 8 is the numeric value of UIScreen::PvpStepCard, so renumbering that enum changes this
    // text.
    EXPECT_EQ(Opened(), std::vector<std::string>{"destroyed 8"});
}

TEST_F(BattleWorldTest, StepCardViewShowsTheStepInSignedTexts) {
    using M::State::Pvp::WardogRole;
    mission->lastOutcome = Outcome(WardogRole::Defender, -15, 0, 12, 3);
    auto card = SC::StepCardViewModel::New(rules->GetPvpInfo(mission), rules);
    auto go = OndraEngine::GameObject::New(S("PvpStepCard").Get());
    auto view = go->AddComponent<SC::PvpStepCardView>();
    // Puts a named part under the card's object. The test destroys just the root at its end, so a
    // part created without this parent would need its own cleanup.
    auto child = [&go](const char* name) {
        auto part = OndraEngine::GameObject::New(S(name).Get());
        part->get_transform()->SetParent(go->get_transform().Get(), false);
        return part;
    };
    view->SuccessGroup = child("Success");
    view->FailGroup = child("Fail");
    view->OutcomeMoneyLabel = child("Money")->AddComponent<UILabel>();
    view->OutcomeXPLabel = child("XP")->AddComponent<UILabel>();
    view->OutcomeEnergyLabel = child("Energy")->AddComponent<UILabel>();
    view->OutcomeInfluenceLabel = child("Influence")->AddComponent<UILabel>();
    view->OutcomeInfluenceIcon = child("InfluenceIcon")->AddComponent<UISprite>();
    view->ActionImage = child("Action")->AddComponent<UITexture>();
    // Stands in for the loading of pictures: it notes the folder prefix the view asks for and
    // returns no binding. The view must accept that null.
    view->Setup(Common::Asset::TextureBindingFactory::Static(
        [](ferrox::Ref<System::Object>, ferrox::Ref<UITexture>,
           ferrox::StringRef prefix) -> ferrox::Ref<System::Object> {
            Opened().push_back("picture under " + Text(prefix));
            return nullptr;
        }));
    view->set_viewModel(card);
    EXPECT_FALSE(view->SuccessGroup->get_activeSelf());
    EXPECT_TRUE(view->FailGroup->get_activeSelf());
    // Losses carry their minus sign inside the colour tags, while zero counts as a gain and is
    // written "+0" without colour. The 3 energy consumed comes out as a loss of 3.
    EXPECT_EQ(Text(view->OutcomeMoneyLabel->get_text()), "[fe371b]-15[-]");
    EXPECT_EQ(Text(view->OutcomeInfluenceLabel->get_text()), "+0");
    EXPECT_EQ(Text(view->OutcomeXPLabel->get_text()), "+12");
    EXPECT_EQ(Text(view->OutcomeEnergyLabel->get_text()), "[fe371b]-3[-]");
    EXPECT_EQ(Text(view->OutcomeInfluenceIcon->get_spriteName()), "rank0");
    EXPECT_EQ(Opened(), std::vector<std::string>{"picture under Missions/StatusUpdateCards/"});
    // No material was overridden: shading does nothing.
    EXPECT_EQ(view->OverriddenCount(), 0u);
    EXPECT_NO_THROW(view->SetShadeFactor(0.25f));
    // The view is unbound first, so it no longer listens to the card when the card is destroyed.
    view->set_viewModel(nullptr);
    card->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

TEST_F(BattleWorldTest, StepCardOfAMissionWithoutAStepShowsNothingGained) {
    // The fixture gives the mission no outcome, so the card must do without one and show zeros.
    auto card = SC::StepCardViewModel::New(rules->GetPvpInfo(mission), rules);
    EXPECT_EQ(card->moneyObtained()->get_value(), 0);
    EXPECT_EQ(card->energyGained()->get_value(), 0);
    card->Destroy();
}

// ---- the battle

class PvpBattleTest : public BattleWorldTest {
protected:
    // Adds what a battle needs on top of the base world: health and energy, one team preset, the
    // two miners, one agent on each side, the defender's stats, the facade double and an opponent.
    // The base runs first because the rules, state, clock and mission come from it.
    void SetUp() override {
        BattleWorldTest::SetUp();
        BattleLog().clear();
        using M::Enums::CoreStat;
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvP, 5}}) {
            // Both stats start full: 100 health and 5 PvP energy. Tests lower the current values
            // after the start to reach a given branch.
            state->maxStats->set_Item(stat, value);
            state->curStats->set_Item(stat, value);
        }
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        // Five slots, each with passport 0 in the preset; the lock flag is false for the first
        // slot and true for the other four.
        for (int i = 0; i < 5; ++i) {
            preset->agentPassports->Add(0);
            state->teamSlotLockStates->Add(i != 0);
        }
        state->teamPresets->Add(preset);
        // The loop goes over the addresses of the two fields so that it can assign a new miner to
        // each. Both are stamped with the fixed clock's instant, so nothing is mined between the
        // steps of a test.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        Ours({"a_rare"});
        Theirs(1);
        mission->defenderStats = decltype(mission->defenderStats)::Element::New();
        mission->defenderStats->set_Item(CoreStat::HP, 100);
        mission->defenderMaxStats = decltype(mission->defenderMaxStats)::Element::New();
        mission->defenderMaxStats->set_Item(CoreStat::HP, 100);
        orders = ferrox::New<BattleOrders>();
        opponent = ferrox::New<PvpOpponent>();
        opponent->id = S("them");
        opponent->state = ferrox::New<PvpOpponentState>();
        opponent->state->nickname = S("Rival");
        opponent->state->playerLevel = 9;
        opponent->state->rating = 2;
    }
    void TearDown() override {
        // A battle still held is destroyed while the rules it was built on are alive, since the
        // base class drops them next. A test that destroys its battle itself must also set the
        // field to null, or this would destroy it a second time.
        if (battle)
            battle->Destroy();
        battle = nullptr;
        BattleWorldTest::TearDown();
    }
    static ferrox::Ref<System::Action<>> Note(const char* what) {
        // The text travels as the bound target and comes back as the lambda's argument, since the
        // lambda captures nothing. The cast is valid because the target is always the string made
        // here.
        return System::Action<>::Bind(
            ferrox::Ref<System::Object>(ferrox::NewString(what)), [](System::Object* text) {
                BattleLog().push_back(Text(ferrox::StringRef(static_cast<System::String*>(text))));
            });
    }
    // Builds the battle and remembers it for TearDown. The constructor already blocks the screen
    // and asks for the start, so the log has entries as soon as this returns. The earlier battle
    // is replaced without being destroyed, so a test that needs several must destroy each one
    // before the next call.
    ferrox::Ref<PvpBattleViewModel> Battle(PvpOpponentRef who) {
        using namespace UIIoC::Game::Common;
        battle = PvpBattleViewModel::New(
            PvpType::SOLO, rules, nullptr, orders, who,
            PvpGearGroupFactory::Bind(rules,
                                      [](M::Rules::PlayRules* r, PvpMissionRef m) {
                                          return ferrox::Ref<IGearGroupViewModel>(
                                              GearGroupViewModel::New(
                                                  ferrox::Ref<System::Object>(r), m,
                                                  PvpGearItemFactory::Static([](GroupGearRef) {
                                                      // The battle tests look at the groups and not at
                                                      // what is in them, so both item factories answer
                                                      // null.
                                                      return ferrox::Ref<IPvpGearItemViewModel>();
                                                  })));
                                      }),
            PvpAgentGroupFactory::Bind(rules,
                                       [](M::Rules::PlayRules* r, PvpMissionRef m) {
                                           return ferrox::Ref<IAgentGroupViewModel>(
                                               AgentGroupViewModel::New(
                                                   ferrox::Ref<System::Object>(r), m,
                                                   PvpAgentItemFactory::Static([](AgentStateRef) {
                                                       return ferrox::Ref<IPvpAgentItemViewModel>();
                                                   })));
                                       }),
            Note("execution"), ShowRestoreHP::Static([] { BattleLog().push_back("heal"); }),
            ShowRefillPvpEnergy::Static([] { BattleLog().push_back("refill"); }),
            EnableScreenCommand::Static(
                [](bool on) { BattleLog().push_back(on ? "release" : "block"); }),
            Note("close"), Note("help"), nullptr,
            ConfirmationDialogCommand::Static([](ferrox::StringRef, ferrox::StringRef,
                                                 ferrox::Ref<System::Action<>> yes,
                                                 ferrox::Ref<System::Action<>>) {
                // Answers yes at once, within the call that opens the dialog, so whatever the
                // confirmation leads to has been logged when Escape returns. The no action is not
                // kept.
                BattleLog().push_back("confirm?");
                yes->Invoke();
            }));
        return battle;
    }
    void Start() {
        // Gives the reply the facade would send later. The assertion leaves only this helper when
        // no start was asked for, not the calling test, which would then go on with a battle that
        // has no mission.
        ASSERT_TRUE(orders->started);
        orders->started->Invoke(mission);
    }
    std::int32_t Count(const char* entry) {
        std::int32_t n = 0;
        // Compares whole entries, so "execution" is not counted for a line that merely begins with
        // the same letters.
        for (const auto& line : BattleLog())
            n += line == entry ? 1 : 0;
        return n;
    }
    ferrox::Ref<BattleOrders> orders;
    ferrox::Ref<PvpOpponent> opponent;
    ferrox::Ref<PvpBattleViewModel> battle;
};

TEST_F(PvpBattleTest, StartsBlockedShowsBothSidesAndDealsTheFirstCard) {
    Battle(opponent);
    // The order matters: the screen is blocked before the start is sent, so no input can slip in
    // while the reply is awaited. The "0" is the value of PvpType::SOLO.
    EXPECT_EQ(BattleLog(), (std::vector<std::string>{"block", "start 0"}));
    EXPECT_TRUE(battle->IsWaiting());
    EXPECT_EQ(Text(battle->opponentName()->get_value()), "Rival");
    // Until the mission has arrived there is no squad to take an icon from, and the text is empty,
    // not null. After the reply the icon of the side's one agent appears.
    EXPECT_EQ(Text(battle->playersAgentIconId()->get_value()), "");
    Start();
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_TRUE(battle->showLastOutcome()->get_value());
    EXPECT_EQ(Text(battle->playersAgentIconId()->get_value()), "rare_icon");
    EXPECT_EQ(Text(battle->opponentsAgentIconId()->get_value()), "c1_icon");
    EXPECT_EQ(battle->opponentLevel()->get_value(), 9);
    EXPECT_EQ(battle->opponentRank()->get_value(), 2);
    EXPECT_EQ(battle->opponentHealth()->get_value(), 100);
    EXPECT_EQ(battle->playerHealth()->get_value(), 100);
    ASSERT_EQ(battle->equipmentGroups()->get_Count(), 2);
    // The groups have a fixed order, agents at 0 and gear at 1. The casts check the kind, since
    // the collection's items share a common type.
    EXPECT_TRUE(dynamic_cast<IAgentGroupViewModel*>(battle->equipmentGroups()->get_Item(0).Get()));
    EXPECT_TRUE(dynamic_cast<IGearGroupViewModel*>(battle->equipmentGroups()->get_Item(1).Get()));
    // The step card is there from the start, although no attack has been made yet.
    EXPECT_TRUE(battle->stepCardViewModel()->get_value());
}

// The heal test comes before the energy test, and the energy test before the execution test.
TEST_F(PvpBattleTest, AttackRedirectsInItsOrder) {
    // The first row meets all three conditions at once: hurt, without energy and facing a weak
    // opponent. Each later row removes the condition that won before it, so the rows together fix
    // the order and not just the single branches.
    struct Case {
        const char* name;
        std::int32_t hp, energy, defenderHp;
        const char* result;
    } cases[] = {{"heal first", 20, 0, 10, "heal"},
                 {"then energy", 100, 0, 10, "refill"},
                 {"energy 1 goes on to the execution", 100, 1, 10, "execution"},
                 {"then the attack", 100, 1, 100, "attack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle(opponent);
        Start();
        // The values are set after the start and for every row, because the state and the mission
        // are shared by the rows. The log is then cleared, so that "block" and "start 0" do not
        // count.
        state->curStats->set_Item(M::Enums::CoreStat::HP, c.hp);
        state->curStats->set_Item(M::Enums::CoreStat::EPvP, c.energy);
        mission->defenderStats->set_Item(M::Enums::CoreStat::HP, c.defenderHp);
        BattleLog().clear();
        battle->Attack();
        ASSERT_FALSE(BattleLog().empty());
        EXPECT_EQ(Count(c.result), 1);
        // A redirect replaces the attack, so in the first three rows nothing may be sent to the
        // facade.
        EXPECT_EQ(Count("attack"), std::string(c.result) == "attack" ? 1 : 0);
        EXPECT_FALSE(battle->IsWaiting());
        battle->Destroy();
        // Nulled so that TearDown does not destroy the last row's battle again.
        battle = nullptr;
    }
}

TEST_F(PvpBattleTest, AnAttackAskedDuringTheCardAnimationWaitsForItsEnd) {
    Battle(opponent);
    Start();
    // No view is attached in this test, so it plays the view's part and sets the flag by hand.
    // Attack then sends nothing and asks the view, through terminateCardsAnimation, to bring the
    // animation to its end.
    battle->cardsAnimationRunning()->set_value(true);
    BattleLog().clear();
    battle->Attack();
    EXPECT_EQ(Count("attack"), 0);
    EXPECT_TRUE(battle->terminateCardsAnimation()->get_value());
    // The view's side of the agreement has two steps: lower the flag, then report the end. The
    // flag has to be down first, or the attack that was put off would meet a running animation
    // again.
    battle->cardsAnimationRunning()->set_value(false);
    battle->OnCardsAnimationEnded();
    EXPECT_EQ(Count("attack"), 1);
    EXPECT_FALSE(battle->terminateCardsAnimation()->get_value());
    EXPECT_TRUE(battle->showLastOutcome()->get_value());
    // One attack of 40 from 100: the request was carried out once, not once when asked and again
    // when the animation ended.
    EXPECT_EQ(mission->defenderStats->get_Item(M::Enums::CoreStat::HP), 60);
}

TEST_F(PvpBattleTest, LeavingRetreatsOnlyFromAnUnfinishedMission) {
    Battle(opponent);
    Start();
    // Escape asks, the dialog answers yes at once, and the close command runs, all within this
    // call. The retreat is looked for after Destroy, by which time it must have been sent exactly
    // once.
    battle->Escape();
    EXPECT_EQ(Count("confirm?"), 1);
    EXPECT_EQ(Count("close"), 1);
    battle->Destroy();
    battle = nullptr;
    EXPECT_EQ(Count("retreat"), 1);
    // A finished mission (the tries used up): accepting the outcome closes, leaving sends nothing.
    BattleLog().clear();
    Battle(opponent);
    Start();
    // Three is the number of attempts the game record allows, so this alone makes the mission
    // finished, without a single execution being sent.
    mission->executionsPerformed = 3;
    battle->AcceptOutcome();
    EXPECT_EQ(Count("close"), 1);
    // After the outcome has been accepted, an attack must not reach the facade, even though the
    // player still has health and energy.
    battle->Attack();
    EXPECT_EQ(Count("attack"), 0);
    battle->Destroy();
    battle = nullptr;
    EXPECT_EQ(Count("retreat"), 0);
    // Left before the start came: no retreat either.
    BattleLog().clear();
    // Destroyed while still waiting for the start. The facade double keeps the reply, so it can
    // still be given further down.
    Battle(opponent)->Destroy();
    battle = nullptr;
    EXPECT_EQ(Count("retreat"), 0);
    // The block put on for the start is undone on leaving; otherwise whatever screen comes next
    // would stay locked.
    EXPECT_EQ(Count("release"), 1);
    // The start's answer after leaving: the mission is retreated from at once, nothing else.
    orders->started->Invoke(mission);
    // Retreating from a late start keeps the player from being left in a mission without a screen.
    // The release count stays at 1, because the block was already lifted when the battle was
    // destroyed.
    EXPECT_EQ(Count("retreat"), 1);
    EXPECT_EQ(Count("release"), 1);
}

// Offline the facade refuses the start, and the sending of an attack after its local step: the
// screen is released each time and stays usable.
TEST_F(PvpBattleTest, OfflineRefusalsLeaveTheScreenUsable) {
    orders->offline = true;
    // The refusal is thrown while the constructor is still running, so it has to be caught inside;
    // otherwise there would be no battle to show.
    EXPECT_NO_THROW(Battle(opponent));
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_EQ(Count("block"), 1);
    EXPECT_EQ(Count("release"), 1);
    // There is no mission at this point, since the start was refused, and the attack must simply
    // do nothing.
    EXPECT_NO_THROW(battle->Attack());
    battle->Destroy();
    battle = nullptr;
    // An attack refused after its local step: the step stands, the screen is released.
    orders->offline = false;
    Battle(opponent);
    Start();
    orders->offline = true;
    // Cleared after the successful start, so the one release counted below belongs to the refused
    // attack.
    BattleLog().clear();
    EXPECT_NO_THROW(battle->Attack());
    EXPECT_EQ(Count("attack"), 1);
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_EQ(Count("release"), 1);
    EXPECT_EQ(mission->defenderStats->get_Item(M::Enums::CoreStat::HP), 60);
}

TEST_F(PvpBattleTest, PlaceholdersAndRatingsBeyondThirtyTwoBits) {
    Battle(nullptr);
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_EQ(Text(battle->opponentName()->get_value()), "???");
    EXPECT_EQ(battle->opponentLevel()->get_value(), 0);
    EXPECT_EQ(battle->opponentRank()->get_value(), 1);
    battle->Destroy();
    battle = nullptr;
    // Two to the 40th has 32 zero bits at its low end, so keeping just the low 32 bits gives 0,
    // and the same goes for the negative value. The rank must come out as that 0 and not raise an
    // overflow.
    const std::int64_t big = std::int64_t{1} << 40;
    for (auto [rating, rank] : {std::pair{big, 0}, std::pair{-big, 0}}) {
        opponent->state->rating = rating;
        Battle(opponent);
        // Starts at a value that no row expects, so a getter that raises cannot pass for a correct
        // 0.
        std::int32_t shown = -1;
        EXPECT_NO_THROW(shown = battle->opponentRank()->get_value());
        EXPECT_EQ(shown, rank);
        battle->Destroy();
        battle = nullptr;
    }
}

// ---- the finishing moves

namespace EX = Execution;

class ExecutionTest : public PvpBattleTest {
protected:
    void SetUp() override {
        PvpBattleTest::SetUp();
        // The dialog gets no mission as an argument, so it has to find it in the player's state.
        // These tests build the dialog without a battle around it.
        state->pvpMission = mission;
    }
    // Builds the finishing-move dialog with commands that write to BattleLog. The analytics events
    // are optional, and most tests leave them null. The caller destroys the dialog, which also
    // finishes the mission.
    ferrox::Ref<EX::ExecutionViewModel> Dialog(ferrox::Ref<System::Object> events = nullptr) {
        using namespace UIIoC::Game::Common;
        return EX::ExecutionViewModel::New(
            rules, orders,
            EX::MoveFactory::Bind(rules,
                                  [](M::Rules::PlayRules* r, EX::MoveRef move,
                                     ferrox::Ref<System::Action<>> execute) {
                                      return ferrox::Ref<EX::IMoveViewModel>(EX::MoveViewModel::New(
                                          ferrox::Ref<System::Object>(r), move, execute));
                                  }),
            ShowRestoreHP::Static([] { BattleLog().push_back("heal"); }),
            ShowRefillPvpEnergy::Static([] { BattleLog().push_back("refill"); }),
            EX::ShowResultDelegate::Static(
                [](EX::MoveRef move, EX::OutcomeRef outcome, std::int32_t tries) {
                    // Puts the move, its success and the tries left into one line, so a test
                    // compares a single text. A missing outcome reads as "failed".
                    BattleLog().push_back(
                        "result " + Text(move->id) +
                        (outcome && outcome->isExecutionSuccess ? " won" : " failed") + " tries " +
                        std::to_string(tries));
                }),
            Note("close"), Note("help"), std::move(events));
    }
    ferrox::Ref<EX::IMoveViewModel> MoveAt(ferrox::Ref<EX::ExecutionViewModel> dialog, int i) {
        return dialog->moves()->get_Item(i);
    }
};

TEST_F(ExecutionTest, MovesShowTheirChanceCostBonusAndUnlock) {
    // One level below the 5 that the kick asks for, so the kick starts locked while the slap is
    // open.
    state->playerLevel = 4;
    auto dialog = Dialog();
    ASSERT_EQ(dialog->moves()->get_Count(), 3);
    auto slap = MoveAt(dialog, 0);
    auto kick = MoveAt(dialog, 1);
    EXPECT_EQ(Text(slap->image()->get_value()), "slap");
    // The records give percentages and the view models give fractions: 100 becomes 1.0, 15 becomes
    // 0.15, and the kick's required 40 becomes 0.4 below.
    EXPECT_FLOAT_EQ(slap->successRate()->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(slap->bonusEffectChance()->get_value(), 0.15f);
    EXPECT_EQ(slap->pvpEnergyCost()->get_value(), 2);
    EXPECT_EQ(slap->bonusEffectType()->get_value(), EX::BonusType::SC);
    EXPECT_EQ(slap->scGain()->get_value(), 50);
    EXPECT_EQ(slap->requiredMoves()->get_value()->Count(), 0);
    EXPECT_FALSE(slap->isLocked()->get_value());
    // Hard currency only counts as money, with no money shown.
    EXPECT_EQ(kick->bonusEffectType()->get_value(), EX::BonusType::SC);
    EXPECT_EQ(kick->scGain()->get_value(), 0);
    EXPECT_TRUE(kick->isLocked()->get_value());
    EXPECT_EQ(kick->requiredPlayerLevel()->get_value(), 5);
    auto required = kick->requiredMoves()->get_value();
    ASSERT_EQ(required->Count(), 1);
    EXPECT_FLOAT_EQ(required->get_Item(0)->requiredChance, 0.4f);
    // A bonus of no known kind is a fault of the configuration.
    EXPECT_THROW(MoveAt(dialog, 2)->bonusEffectType()->get_value(), ferrox::ScriptException);
    // Placing an item re-reads it: the level reached unlocks the move.
    state->playerLevel = 5;
    // The level was changed directly in the state, without an event, so placing the item is what
    // makes it read the state again. The lock goes although the required move is untouched, so the
    // level was all that was missing.
    kick->SetIndex(1);
    EXPECT_EQ(kick->index()->get_value(), 1);
    EXPECT_FALSE(kick->isLocked()->get_value());
    dialog->Destroy();
}

// Health first, then energy (the cost itself is enough), then the move and its result.
TEST_F(ExecutionTest, AMoveChecksHealthThenEnergyThenShowsItsResult) {
    struct Case {
        const char* name;
        std::int32_t hp, energy;
        std::vector<std::string> log;
    } cases[] = {
        {"hurt and tired: heal only", 20, 0, {"heal"}},
        {"one short", 100, 1, {"refill"}},
        {"exactly the cost", 100, 2, {"execute ex_a_slap", "result ex_a_slap failed tries 2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one mission, so the count is reset for each of them. One move out of
        // three attempts then leaves the 2 tries expected in the last row.
        mission->executionsPerformed = 0;
        state->curStats->set_Item(M::Enums::CoreStat::HP, c.hp);
        state->curStats->set_Item(M::Enums::CoreStat::EPvP, c.energy);
        auto dialog = Dialog();
        BattleLog().clear();
        MoveAt(dialog, 0)->Execute();
        // The whole log is compared, so a redirect must not also send the move. In the first row
        // energy is missing as well, and still only "heal" appears.
        EXPECT_EQ(BattleLog(), c.log);
        dialog->Destroy();
    }
}

TEST_F(ExecutionTest, TriesRunOutAndLeavingFinishesTheMission) {
    auto dialog = Dialog();
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    // The facade double takes no energy, so the 5 points from SetUp do not run down although three
    // slaps at a cost of 2 would need 6. Only the attempts are used up, counting down to "tries
    // 0".
    for (int i = 0; i < 3; ++i)
        dialog->PerformExecution(slap);
    EXPECT_EQ(BattleLog().back(), "result ex_a_slap failed tries 0");
    EXPECT_FALSE(dialog->AnyTriesLeft());
    BattleLog().clear();
    dialog->Close();
    // Closing merely runs the close command. The mission is finished when the dialog is destroyed,
    // so a dialog that goes away in some other manner finishes it too.
    EXPECT_EQ(BattleLog(), std::vector<std::string>{"close"});
    dialog->Destroy();
    EXPECT_EQ(BattleLog().back(), "finish");
    // Left without a single move: the mission is finished all the same; offline refusals of a
    // move show no result and leave the dialog usable.
    orders->offline = true;
    auto again = Dialog();
    BattleLog().clear();
    EXPECT_NO_THROW(MoveAt(again, 0)->Execute());
    // The facade throws before it makes an outcome, so the log ends with the request and has no
    // result line after it.
    EXPECT_EQ(BattleLog(), std::vector<std::string>{"execute ex_a_slap"});
    again->Destroy();
    EXPECT_EQ(BattleLog().back(), "finish");
}

// The analytics event of a move says whether another try is left after it.
TEST_F(ExecutionTest, EachMoveReportsWhetherTriesAreLeft) {
    auto events = Services::Analytics::GameEvents::New();
    events->OnPvPMissionExecution = Services::Analytics::GameEventTypes::OnPvpExecution::Static(
        [](ferrox::Ref<M::State::Pvp::PvpMissionState> m, bool left) {
            // Writes down both arguments, the mission as present or missing and the flag as "left"
            // or "none". A missing mission starts the line with "none ", which the filter below
            // also picks up, so it would show as a difference and not vanish.
            BattleLog().push_back(std::string(m ? "mission " : "none ") + (left ? "left" : "none"));
        });
    auto dialog = Dialog(events);
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    std::vector<std::string> reports;
    for (int i = 0; i < 3; ++i) {
        BattleLog().clear();
        dialog->PerformExecution(slap);
        // The log also holds the "execute" and "result" lines of the move, so the reports are
        // picked out by their beginning. rfind with position 0 matches at the start of the line
        // and nowhere else.
        for (const std::string& line : BattleLog())
            if (line.rfind("mission ", 0) == 0 || line.rfind("none ", 0) == 0)
                reports.push_back(line);
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"mission left", "mission left", "mission none"}));
    EXPECT_EQ(BattleLog().back(), "result ex_a_slap failed tries 0");
    dialog->Destroy();
}

// The bonus kinds in their order of precedence: the first kind granted names the bonus. The
// records are script objects: the run time is started for the test, whatever ran before it.
class ExecutionBonusType : public EngineApiTest {};
TEST_F(ExecutionBonusType, TheFirstKindGrantedNamesTheBonus) {
    using M::Reference::Prizes::RewardRef;
    using BoxList =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<M::Reference::Prizes::MysteryBoxRef>>;
    // From the second row on, each row grants the kind it tests together with every kind below it,
    // so the row passes only if the order is right. Hard currency alone is reported as SC, the
    // same kind as money.
    struct Case {
        const char* name;
        std::int32_t hc, mon, pvp, xp, pve, hp;
        bool boxes;
        EX::BonusType type;
    } cases[] = {
        {"hard currency only", 5, 0, 0, 0, 0, 0, false, EX::BonusType::SC},
        {"money over energy", 0, 5, 5, 5, 5, 5, true, EX::BonusType::SC},
        {"PvP energy over XP", 0, 0, 5, 5, 5, 5, true, EX::BonusType::PvpEnergy},
        {"XP over PvE energy", 0, 0, 0, 5, 5, 5, true, EX::BonusType::XP},
        {"PvE energy over HP", 0, 0, 0, 0, 5, 5, true, EX::BonusType::PveEnergy},
        {"HP over boxes", 0, 0, 0, 0, 0, 5, true, EX::BonusType::HP},
        {"boxes alone", 0, 0, 0, 0, 0, 0, true, EX::BonusType::Ingredient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reward = ferrox::New<RewardRef>();
        reward->rewardHC = c.hc;
        reward->rewardMON = c.mon;
        reward->rewardPvpEnergy = c.pvp;
        reward->rewardXP = c.xp;
        reward->rewardPveEnergy = c.pve;
        reward->rewardHP = c.hp;
        // Without boxes the list stays null, which is the usual state of a reward. One box with
        // nothing set in it is enough, because the kind depends on there being an entry.
        if (c.boxes) {
            reward->mysteryBoxes = BoxList::New();
            reward->mysteryBoxes->Add(ferrox::New<M::Reference::Prizes::MysteryBoxRef>());
        }
        EXPECT_EQ(EX::BonusTypeOf(ferrox::Ref<System::Object>(reward.Get())), c.type);
    }
    // An empty list of boxes grants nothing: a fault of the configuration.
    auto none = ferrox::New<RewardRef>();
    // A list that exists but holds nothing must be treated like no list, so no kind is left and
    // the call raises.
    none->mysteryBoxes = BoxList::New();
    try {
        EX::BonusTypeOf(ferrox::Ref<System::Object>(none.Get()));
        // Reached only if the call returned. The try block is used in place of EXPECT_THROW
        // because the message is checked too.
        ADD_FAILURE() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Unknown reward type");
    }
}

// The tutorial hears of the dialog's creation and end, and may disable its buttons and hide its
// help button.
TEST_F(ExecutionTest, TheTutorialHearsOfTheDialogAndMayLockItsButtons) {
    namespace TE = M::Tutorial::Exclusions;
    using M::Tutorial::Enums::UIElement;
    using M::Tutorial::Enums::UIScreen;
    // Both exclusions are added before the dialog is built, because its creation is reported from
    // within the constructor. The 9 in the log is the numeric value of UIScreen::PvpExecution.
    rules->AddExclusion(TE::UI_OnScreenCreated::Create(
        UIScreen::PvpExecution, System::Action<UIScreen>::Static([](UIScreen screen) {
            BattleLog().push_back("created " + std::to_string(static_cast<int>(screen)));
        })));
    rules->AddExclusion(TE::UI_OnScreenDestroyed::Create(
        UIScreen::PvpExecution, System::Action<UIScreen>::Static([](UIScreen screen) {
            BattleLog().push_back("destroyed " + std::to_string(static_cast<int>(screen)));
        })));
    BattleLog().clear();
    auto open = Dialog();
    EXPECT_EQ(BattleLog(), std::vector<std::string>{"created 9"});
    EXPECT_TRUE(open->isButtonsEnabled()->get_value());
    EXPECT_TRUE(open->isHelpButtonVisible()->get_value());
    BattleLog().clear();
    open->Destroy();
    // The tutorial hears of the end first, and only then is the mission finished.
    EXPECT_EQ(BattleLog(), (std::vector<std::string>{"destroyed 9", "finish"}));

    // Added between two dialogs: the first one showed both flags true, and the second, built under
    // these exclusions, shows them false.
    rules->AddExclusion(TE::UI_DisableElement::Create(UIElement::PvpExecutionButtons));
    rules->AddExclusion(TE::UI_HideElement::Create(UIElement::HelpButton));
    auto locked = Dialog();
    EXPECT_FALSE(locked->isButtonsEnabled()->get_value());
    EXPECT_FALSE(locked->isHelpButtonVisible()->get_value());
    locked->Destroy();
}

// ---- the result of a move

TEST_F(ExecutionTest, ConfirmEndsAfterASuccessOrTheLastTryElseRetries) {
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    // Only a failure with tries left leads to another go. The won row still has 2 tries, so
    // success ends the matter whatever the count.
    struct Case {
        const char* name;
        bool success;
        std::int32_t tries;
        const char* expected;
    } cases[] = {{"won", true, 2, "escape"},
                 {"failed with 2 tries", false, 2, "retry"},
                 {"failed with 0 tries", false, 0, "escape"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = M::Rules::PvpRules::CreateOutcome();
        outcome->isExecutionSuccess = c.success;
        auto result =
            EX::ResultViewModel::New(rules, slap, outcome, c.tries, Note("escape"), Note("retry"));
        BattleLog().clear();
        result->Confirm();
        EXPECT_EQ(BattleLog(), std::vector<std::string>{c.expected});
        EXPECT_EQ(result->triesRemaining()->get_value(), c.tries);
        result->Destroy();
    }
}

TEST_F(ExecutionTest, ResultShowsRatesRewardsBonusAndHealthLost) {
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    // The move's learned bonus is set to zero, so its present rate is the record's 100 percent and
    // the earlier rate can be worked out from the gain alone.
    state->executionChanceBonus->set_Item(S("ex_a_slap"), 0.0f);
    auto outcome = Outcome(M::State::Pvp::WardogRole::Attacker, 0, 0, 0, 0);
    auto attacker = outcome->statChanges->get_Item(M::State::Pvp::WardogRole::Attacker);
    // Changes are signed from the player's point of view, so a loss is negative here, while
    // healthLost shows it as a positive 12.
    attacker->stats->set_Item(M::Enums::CoreStat::HP, -12);
    outcome->isExecutionSuccess = true;
    outcome->successRateUp = 5.0f;
    outcome->executionReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
    outcome->executionReward->rewardINF = 4;
    outcome->executionReward->rewardXP = 30;
    outcome->executionReward->rewardMON = 90;
    outcome->executionBonusReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
    outcome->executionBonusReward->rewardMON = 50;
    auto result = EX::ResultViewModel::New(rules, slap, outcome, 1, Note("escape"), Note("retry"));
    EXPECT_TRUE(result->isSuccess()->get_value());
    // The outcome gives the gain in percentage points: 100 - 5 = 95, shown as 0.95, with the gain
    // itself as 0.05.
    EXPECT_FLOAT_EQ(result->previousSuccessRate()->get_value(), 0.95f);
    EXPECT_TRUE(result->wasSuccessRateIncreased()->get_value());
    EXPECT_FLOAT_EQ(result->successRateGain()->get_value(), 0.05f);
    EXPECT_EQ(result->influenceGained()->get_value(), 4);
    EXPECT_EQ(result->xpGained()->get_value(), 30);
    EXPECT_EQ(result->scGained()->get_value(), 90);
    EXPECT_TRUE(result->hasBonus()->get_value());
    // The kind and the chance of the bonus come from the move's record, while the amount comes
    // from the outcome. Here both say 50 money, and no item was dropped, so the ingredient's name
    // falls back to "Nothing".
    EXPECT_EQ(result->bonusEffectType()->get_value(), EX::BonusType::SC);
    EXPECT_EQ(result->bonusScGain()->get_value(), 50);
    EXPECT_FLOAT_EQ(result->bonusEffectChance()->get_value(), 0.15f);
    EXPECT_EQ(Text(result->bonusIngredientName()->get_value()), "Nothing");
    EXPECT_EQ(result->healthLost()->get_value(), 12);
    result->Destroy();
    // A failed try shows no rewards.
    outcome->isExecutionSuccess = false;
    // The outcome still holds 30 XP and 90 money from before. The zeros therefore come from the
    // failed flag and not from missing rewards.
    auto failed = EX::ResultViewModel::New(rules, slap, outcome, 1, Note("escape"), Note("retry"));
    EXPECT_EQ(failed->xpGained()->get_value(), 0);
    EXPECT_EQ(failed->scGained()->get_value(), 0);
    failed->Destroy();
}

// A mystery-box bonus that dropped nothing is no bonus; one that dropped items names the first.
TEST_F(ExecutionTest, AMysteryBoxBonusCountsOnlyWhenItDroppedAnItem) {
    using M::Reference::Items::PackageItemRef;
    using M::Reference::Prizes::RewardRef;
    using Items = Plexa::Collections::Generic::LinqList<ferrox::Ref<PackageItemRef>>;
    using Boxes =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<M::Reference::Prizes::MysteryBoxRef>>;
    // The move is made by hand because none of the records has a mystery box as its bonus. The box
    // needs no content; it just makes the bonus one of the ingredient kind.
    auto move = ferrox::New<M::Reference::Pvp::PvpExecutionRef>();
    move->bonusReward = ferrox::New<RewardRef>();
    move->bonusReward->mysteryBoxes = Boxes::New();
    move->bonusReward->mysteryBoxes->Add(ferrox::New<M::Reference::Prizes::MysteryBoxRef>());
    auto pill = ferrox::New<M::Reference::Items::ItemRef>();
    pill->set_name(S("fog pill"));
    struct Case {
        const char* name;
        int items; // -1: no list at all
        bool hasBonus;
        bool named;
    } cases[] = {{"no list", -1, false, false},
                 {"an empty list", 0, false, false},
                 {"two items", 2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = Outcome(M::State::Pvp::WardogRole::Attacker, 0, 0, 0, 0);
        outcome->executionBonusReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
        // The value -1 leaves the list as the outcome made it, while 0 makes a list without
        // entries. Both must read as a bonus that dropped nothing.
        if (c.items >= 0)
            outcome->itemsFromMbox = Items::New();
        for (int i = 0; i < c.items; ++i) {
            auto entry = ferrox::New<PackageItemRef>();
            // Only the first entry gets an item. The name shown must therefore come from the first
            // entry, as the second has none to give.
            if (i == 0)
                entry->item = pill;
            outcome->itemsFromMbox->Add(entry);
        }
        auto result =
            EX::ResultViewModel::New(rules, move, outcome, 1, Note("escape"), Note("retry"));
        // The kind stays Ingredient even when nothing was dropped, since it is read from the
        // move's reward. Whether there is a bonus at all is a separate question, which the next
        // two checks answer.
        EXPECT_EQ(result->bonusEffectType()->get_value(), EX::BonusType::Ingredient);
        EXPECT_EQ(result->HasEmptyMysteryBoxBeenDropped(), !c.hasBonus);
        EXPECT_EQ(result->hasBonus()->get_value(), c.hasBonus);
        EXPECT_EQ(Text(result->bonusIngredientName()->get_value()),
                  c.named ? Text(pill->get_name()) : std::string("Nothing"));
        result->Destroy();
    }
}

// A bonus of no known kind raises when the view asks whether there is one, as when it asks its
// kind; without a bonus in the outcome nothing is asked.
TEST_F(ExecutionTest, ABonusOfNoKnownKindRaisesWhenAskedFor) {
    auto move = ferrox::New<M::Reference::Pvp::PvpExecutionRef>();
    move->bonusReward = ferrox::New<M::Reference::Prizes::RewardRef>();
    auto outcome = Outcome(M::State::Pvp::WardogRole::Attacker, 0, 0, 0, 0);
    // The move's reward has no kind here either, but the outcome carries no bonus reward, so
    // hasBonus answers false before the kind is looked at.
    auto quiet = EX::ResultViewModel::New(rules, move, outcome, 1, Note("escape"), Note("retry"));
    EXPECT_FALSE(quiet->hasBonus()->get_value());
    quiet->Destroy();
    outcome->executionBonusReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
    for (const char* asked : {"hasBonus", "bonusEffectType"}) {
        SCOPED_TRACE(asked);
        // Each question gets a fresh result, so the second one is not answered by anything the
        // first has left behind.
        auto result =
            EX::ResultViewModel::New(rules, move, outcome, 1, Note("escape"), Note("retry"));
        try {
            if (std::string(asked) == "hasBonus")
                result->hasBonus()->get_value();
            else
                result->bonusEffectType()->get_value();
            ADD_FAILURE() << "no error";
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Unknown reward type");
        }
        result->Destroy();
    }
}

TEST_F(ExecutionTest, ResultViewShowsTheBonusOfItsKindAndTheEffectUntilConfirmed) {
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    auto outcome = Outcome(M::State::Pvp::WardogRole::Attacker, 0, 0, 0, 0);
    // Reaches into the changes that Outcome made for the attacker and adds a health loss of 15,
    // which the label shows with its minus sign.
    outcome->statChanges->get_Item(M::State::Pvp::WardogRole::Attacker)
        ->stats->set_Item(M::Enums::CoreStat::HP, -15);
    outcome->isExecutionSuccess = false;
    outcome->executionBonusReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
    outcome->executionBonusReward->rewardMON = 50;
    auto result = EX::ResultViewModel::New(rules, slap, outcome, 2, Note("escape"), Note("retry"));
    auto go = OndraEngine::GameObject::New(S("PvpExecutionResultDialog").Get());
    auto view = go->AddComponent<EX::ResultView>();
    auto child = [&go](const char* name) {
        auto part = OndraEngine::GameObject::New(S(name).Get());
        part->get_transform()->SetParent(go->get_transform().Get(), false);
        return part;
    };
    view->SuccessGroup = EX::GameObjects::New(1);
    view->SuccessGroup[0] = child("Success");
    view->FailureGroup = EX::GameObjects::New(1);
    view->FailureGroup[0] = child("Failure");
    view->BonusGroup = child("Bonus");
    view->BonusSCGroup = child("BonusSC");
    view->BonusXPGroup = child("BonusXP");
    view->BonusSCLabel = child("BonusSCLabel")->AddComponent<UILabel>();
    view->HPPointsLostLabel = child("HP")->AddComponent<UILabel>();
    // There are two chance labels in the layout, and the check below reads the second one, so a
    // view that filled just the first would fail.
    view->BonusChanceLabels = ferrox::ArrayRef<ferrox::Ref<UILabel>>::New(2);
    view->BonusChanceLabels[0] = child("Chance0")->AddComponent<UILabel>();
    view->BonusChanceLabels[1] = child("Chance1")->AddComponent<UILabel>();
    view->ConfirmButton = child("Confirm")->AddComponent<UIButton>();
    view->EffectRoot = child("Effects");
    // The two glows are prefabs and have no parent, so they are destroyed on their own at the end
    // of the test.
    auto glow = OndraEngine::GameObject::New(S("Glow").Get());
    auto redGlow = OndraEngine::GameObject::New(S("RedGlow").Get());
    view->EffectPrefab = glow;
    view->EffectPrefabRed = redGlow;
    view->set_viewModel(result);
    EXPECT_FALSE(view->SuccessGroup[0]->get_activeSelf());
    EXPECT_TRUE(view->FailureGroup[0]->get_activeSelf());
    // The bonus group shows although the try failed, because the outcome has a bonus reward.
    // Within it only the group of the bonus's kind is on, so money is visible and XP is not.
    EXPECT_TRUE(view->BonusGroup->get_activeSelf());
    EXPECT_TRUE(view->BonusSCGroup->get_activeSelf());
    EXPECT_FALSE(view->BonusXPGroup->get_activeSelf());
    EXPECT_EQ(Text(view->BonusSCLabel->get_text()), "+50");
    EXPECT_EQ(Text(view->HPPointsLostLabel->get_text()), "-15");
    EXPECT_EQ(Text(view->BonusChanceLabels[1]->get_text()), "15%");
    ASSERT_TRUE(OndraEngine::IsAlive(view->effect()));
    // The effect must hang under EffectRoot, or it would not follow the dialog and could stay
    // behind after it.
    EXPECT_EQ(view->effect()->get_transform()->get_parent().Get(),
              view->EffectRoot->get_transform().Get());
    // Confirming a failed try with tries left goes back for another; the effect goes first.
    BattleLog().clear();
    view->ConfirmButton->OnClick();
    EXPECT_EQ(BattleLog(), std::vector<std::string>{"retry"});
    EXPECT_FALSE(view->effect());
    // The count is read right after the click with no frame in between, so the effect must be gone
    // at once and not at some later update.
    EXPECT_EQ(view->EffectRoot->get_transform()->get_childCount(), 0);
    view->set_viewModel(nullptr);
    result->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
    OndraEngine::Object::DestroyImmediate(glow.Get());
    OndraEngine::Object::DestroyImmediate(redGlow.Get());
}

// The result's texts as the player reads them: the rate alone or with its gain in green (the
// up indicator beside it), the tries left and the item the bonus box gave.
TEST_F(ExecutionTest, ResultViewWritesTheRateTheTriesAndTheObtainedItem) {
    using Items =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<M::Reference::Items::PackageItemRef>>;
    // Installs English texts for just the three keys this test reads, so the expected strings do
    // not depend on the real catalogue. The rate has a slot for its value, while the other two are
    // plain words around which the view puts the colour tags, the colon and the number.
    Localization::Testing::InstallCatalogues({{"en",
                                               {{{"", "IDS_SUCCESS_RATE_X"}, "Rate {0}"},
                                                {{"", "IDS_TRIES_REMAINING"}, "Tries"},
                                                {{"", "IDS_OBTAINED"}, "Got"}}}});
    auto slap = reference->Get<M::Reference::Pvp::PvpExecutionRef>(S("ex_a_slap"));
    state->executionChanceBonus->set_Item(S("ex_a_slap"), 0.0f);
    auto pill = ferrox::New<M::Reference::Items::ItemRef>();
    pill->set_name(S("fog pill"));
    std::string pillName = Text(pill->get_name());
    // The view writes the item's name in capitals, so the expected name is raised in the same way.
    // The cast to unsigned char is needed because toupper has no defined result for negative char
    // values.
    for (char& ch : pillName)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Without a gain the rate stands alone. With a gain of 5 the old rate comes first, 100 - 5 =
    // 95, followed by the green +5, and the indicator is on.
    struct Case {
        float rateUp;
        const char* rate;
        bool indicator;
    } cases[] = {{0.0f, "Rate 100%", false}, {5.0f, "Rate 95%[34E377]+5%[-]", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto outcome = Outcome(M::State::Pvp::WardogRole::Attacker, 0, 0, 0, 0);
        outcome->successRateUp = c.rateUp;
        outcome->executionBonusReward = ferrox::New<M::Reference::Prizes::RewardInfo>();
        outcome->itemsFromMbox = Items::New();
        auto entry = ferrox::New<M::Reference::Items::PackageItemRef>();
        entry->item = pill;
        outcome->itemsFromMbox->Add(entry);
        auto result =
            EX::ResultViewModel::New(rules, slap, outcome, 2, Note("escape"), Note("retry"));
        auto go = OndraEngine::GameObject::New(S("PvpExecutionResultDialog").Get());
        auto view = go->AddComponent<EX::ResultView>();
        auto child = [&go](const char* name) {
            auto part = OndraEngine::GameObject::New(S(name).Get());
            part->get_transform()->SetParent(go->get_transform().Get(), false);
            return part;
        };
        view->SuccessRateLabel = child("Rate")->AddComponent<UILabel>();
        view->SuccessRateUpIndicator = child("Up");
        view->TriesRemainingLabel = child("Tries")->AddComponent<UILabel>();
        view->BonusIngredientLabel = child("Item")->AddComponent<UILabel>();
        view->set_viewModel(result);
        EXPECT_EQ(Text(view->SuccessRateLabel->get_text()), c.rate);
        EXPECT_EQ(view->SuccessRateUpIndicator->get_activeSelf(), c.indicator);
        EXPECT_EQ(Text(view->TriesRemainingLabel->get_text()), "[FFB511]Tries:[-] 2");
        EXPECT_EQ(Text(view->BonusIngredientLabel->get_text()),
                  "[sub]Got[/sub] [34E377]" + pillName + "[-]");
        view->set_viewModel(nullptr);
        result->Destroy();
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
    // The catalogues are global, so they are dropped here. Later tests, such as the one for the
    // battle's level label, expect to find no catalogue.
    Localization::Strings::Destroy();
}

TEST(ExecutionResultTexts, PercentsAreWholeNumbers) {
    // Neither 0.45f nor 0.05f can be held exactly in binary, yet the texts must be 45 and 5;
    // cutting off a product that falls just short would show one less.
    EXPECT_EQ(EX::ResultView::Percent(0.45f), "45%");
    EXPECT_EQ(EX::ResultView::Percent(0.05f), "5%");
    EXPECT_EQ(EX::ResultView::Percent(1.0f), "100%");
}

TEST(StepCardText, SignedGains) {
    // Zero takes the plus form without colour, so it reads as nothing lost. A negative number
    // brings its own minus sign and gets only the colour tags around it.
    struct Case {
        std::int32_t value;
        const char* text;
    } cases[] = {{-15, "[fe371b]-15[-]"}, {0, "+0"}, {20, "+20"}, {-3, "[fe371b]-3[-]"}};
    for (const Case& c : cases)
        EXPECT_EQ(SC::SignedFormat(c.value), c.text);
}

// ---- the views of the battle screen

ferrox::Ref<OndraEngine::GameObject> ChildOf(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                             const char* name) {
    auto part = OndraEngine::GameObject::New(S(name).Get());
    part->get_transform()->SetParent(parent->get_transform().Get(), false);
    return part;
}

// Lists the names in the order of the children, so comparing the result checks both how the
// children are named and how they are arranged.
std::vector<std::string> ChildNames(const ferrox::Ref<OndraEngine::GameObject>& parent) {
    std::vector<std::string> names;
    auto t = parent->get_transform();
    for (std::int32_t i = 0; i < t->get_childCount(); ++i)
        names.push_back(Text(t->GetChild(i)->get_gameObject()->get_name()));
    return names;
}

// Three of ours against five of theirs: the agent group is as tall as five items and its
// header; two empty gear lists leave the gear group its header and footer.
TEST_F(BattleWorldTest, GroupViewsAreAsTallAsTheirLongerSide) {
    Ours({"a_rare", "a_common1", "a_epic"});
    Theirs(5);
    auto agents = Agents();
    auto go = OndraEngine::GameObject::New(S("PvpAgentGroup").Get());
    auto view = go->AddComponent<AgentGroupView>();
    view->BoundingWidget = ChildOf(go, "Bounds")->AddComponent<UIWidget>();
    view->OurGrid = ChildOf(go, "Ours")->AddComponent<UIVirtualGrid>();
    view->TheirGrid = ChildOf(go, "Theirs")->AddComponent<UIVirtualGrid>();
    view->OurVisibilityProvider = go->AddComponent<UINestedGridVisibilityProvider>();
    view->TheirVisibilityProvider =
        ChildOf(go, "TheirRange")->AddComponent<UINestedGridVisibilityProvider>();
    view->Setup(PvpAgentItemViewMaker::Static([] {
        auto item = OndraEngine::GameObject::New(S("item").Get());
        return item->AddComponent<PvpAgentItemView>();
    }));
    view->set_viewModel(agents);
    // Five is the longer side, so the height is 5 * 300 + 105 = 1605. The static calculation must
    // give the same from the view model alone, without a view.
    EXPECT_EQ(view->BoundingWidget->get_height(), 1605);
    EXPECT_EQ(AgentGroupView::CalculateBounds(agents.Get()), 1605);
    // Every item made is named by its index and lies under its side's grid.
    for (const auto* grid : {&view->OurGrid, &view->TheirGrid}) {
        // Takes whatever items the grid has made and asks nothing of their number. What is fixed
        // is that the name follows the position, counted from zero and padded to three digits.
        const auto names = ChildNames((*grid)->get_gameObject());
        for (std::size_t i = 0; i < names.size(); ++i) {
            char expected[8];
            std::snprintf(expected, sizeof expected, "%03d", static_cast<int>(i));
            EXPECT_EQ(names[i], expected);
        }
    }
    view->set_viewModel(nullptr);
    agents->Destroy();

    auto gear = Gear();
    auto gearGo = OndraEngine::GameObject::New(S("PvpGearGroup").Get());
    auto gearView = gearGo->AddComponent<GearGroupView>();
    // This view gets a bounding widget and one visibility provider but no grids, and setting its
    // model must still work and give the widget its height: 0 * 300 + 107.
    gearView->BoundingWidget = ChildOf(gearGo, "Bounds")->AddComponent<UIWidget>();
    gearView->OurVisibilityProvider = gearGo->AddComponent<UINestedGridVisibilityProvider>();
    gearView->Setup(PvpGearItemViewMaker::Static([] {
        auto item = OndraEngine::GameObject::New(S("item").Get());
        return item->AddComponent<PvpGearItemView>();
    }));
    gearView->set_viewModel(gear);
    EXPECT_EQ(gearView->BoundingWidget->get_height(), 107);
    gearView->set_viewModel(nullptr);
    gear->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
    OndraEngine::Object::DestroyImmediate(gearGo.Get());
}

// The level label looks its key up in the catalogue, through the run time.
class PvpBattleTexts : public EngineApiTest {};

TEST_F(PvpBattleTexts, LevelsHealthAndTheBarsFill) {
    // The maximum is set smaller and in its own colour behind the current value. Zero of zero is
    // written like any other pair.
    EXPECT_EQ(PvpBattleView::HealthText(40, 100), "40[FDC900][sub]/100[/sub][-]");
    EXPECT_EQ(PvpBattleView::HealthText(0, 0), "0[FDC900][sub]/0[/sub][-]");
    // The last two rows have a maximum of 0, where a division would give no usable number. The bar
    // is then shown full, whether the health is 5 or 0.
    struct Case {
        std::int32_t health, max;
        float fill;
    } cases[] = {{25, 100, 0.25f}, {100, 100, 1.0f}, {0, 100, 0.0f}, {5, 0, 1.0f}, {0, 0, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PvpBattleView::HealthFill(c.health, c.max), c.fill)
            << c.health << "/" << c.max;
    // Without a catalogue the label is its key.
    const std::string level = PvpBattleView::LabelledValue("IDS_LVL", 7);
    // The text between the colour tag and the colon is left open, since it comes from the lookup
    // of the key. Finding the tag at position 0 proves that the text starts with it.
    EXPECT_EQ(level.rfind("[00fb90]", 0), 0u);
    EXPECT_NE(level.find(":[-] 7"), std::string::npos);
}

// The screen's view over the real battle: both panels (the nicknames literally), the
// squads named by position, and the step card dealt with its reveal, which a tap completes.
class PvpBattleViewTest : public PvpBattleTest {
protected:
    // Builds just the parts of the screen that the tests read and leaves the other fields unset,
    // so the view has to cope with parts that are missing. Binding the battle is left to each
    // test.
    void SetUp() override {
        PvpBattleTest::SetUp();
        screen = OndraEngine::GameObject::New(S("PvpBattleScreen").Get());
        view = screen->AddComponent<PvpBattleView>();
        view->PlayerName = ChildOf(screen, "PlayerName")->AddComponent<UILabel>();
        view->OpponentName = ChildOf(screen, "OpponentName")->AddComponent<UILabel>();
        view->OpponentHealth = ChildOf(screen, "OpponentHealth")->AddComponent<UILabel>();
        view->EscapeButton = ChildOf(screen, "Escape")->AddComponent<UIButton>();
        view->AttackButton = ChildOf(screen, "Attack")->AddComponent<UIButton>();
        view->InputBlocker = ChildOf(screen, "Blocker")->get_transform();
        // Switched off by hand, so that finding it active later proves that the view put it up for
        // the card.
        view->InputBlocker->get_gameObject()->SetActive(false);
        view->EquipmentArrangement = ChildOf(screen, "Table")->AddComponent<UIWidgetTable>();
        view->CardSpawnRoot = ChildOf(screen, "Cards");
        // The card prefab: a step card and its button, kept inactive as prefabs are.
        view->CardPrefabStep = OndraEngine::GameObject::New(S("PvpStepCard").Get());
        // The view looks for this component on its copy of the prefab. The prefab hangs under no
        // parent and is therefore destroyed separately in TearDown.
        view->CardPrefabStep->AddComponent<SC::PvpStepCardView>();
        view->CardPrefabStep->AddComponent<UIButton>();
        view->CardPrefabStep->SetActive(false);
        view->Setup(nullptr, GearGroupViewFactory::Static([] {
                        auto go = OndraEngine::GameObject::New(S("gear").Get());
                        return go->AddComponent<GearGroupView>();
                    }),
                    AgentGroupViewFactory::Static([] {
                        auto go = OndraEngine::GameObject::New(S("agents").Get());
                        return go->AddComponent<AgentGroupView>();
                    }),
                    nullptr);
    }
    void TearDown() override {
        // The view is unbound before its objects are destroyed, and both come before the base
        // TearDown, which destroys the battle that the view was listening to.
        if (view)
            view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(view->CardPrefabStep.Get());
        OndraEngine::Object::DestroyImmediate(screen.Get());
        PvpBattleTest::TearDown();
    }
    // One frame of `seconds`: the view's timer updates its actions.
    void Frame(float seconds) {
        // The time moves on first and the view updates after it, so the update already sees the
        // full step.
        clock.Advance(seconds);
        view->Update();
    }
    // Hides the base fixture's clock of the same name. In this class and its tests clock means the
    // engine's frame time, while the rules go on using the base's fixed one.
    UI::GameActions::Testing::FakeEngineTime clock;
    ferrox::Ref<OndraEngine::GameObject> screen;
    ferrox::Ref<PvpBattleView> view;
};

TEST_F(PvpBattleViewTest, ShowsBothSidesAndDealsTheStepCard) {
    // Both nicknames hold markup that a label would obey, so the test shows that a player cannot
    // colour or format the panel through a name.
    opponent->state->nickname = S("[ff0000]Rival");
    state->nickname = S("[b]Me[/b]");
    Battle(opponent);
    Start();
    view->set_viewModel(battle);
    // Each opening bracket becomes "[[]", which the label prints as a plain bracket, and the name
    // is raised to capitals: "[ff0000]Rival" turns into "[[]FF0000]RIVAL".
    EXPECT_EQ(Text(view->OpponentName->get_text()), "[[]FF0000]RIVAL");
    EXPECT_EQ(Text(view->PlayerName->get_text()), "[[]B]ME[[]/B]");
    EXPECT_EQ(Text(view->OpponentHealth->get_text()), "100[FDC900][sub]/100[/sub][-]");
    EXPECT_EQ(ChildNames(view->EquipmentArrangement->get_gameObject()),
              (std::vector<std::string>{"000", "001"}));
    // The first card: blocked at once, shown only after the background and the first wait.
    EXPECT_TRUE(battle->cardsAnimationRunning()->get_value());
    EXPECT_TRUE(view->InputBlocker->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->EscapeButton->get_isEnabled());
    // The copy of the card already exists under its root at this point, but currentCard stays
    // empty until the card is revealed.
    EXPECT_EQ(view->CardSpawnRoot->get_transform()->get_childCount(), 1);
    // After 0.3 and 0.5 seconds the first card is still waiting, so the tap that follows really
    // has something to cut short.
    Frame(0.3f);
    Frame(0.5f);
    EXPECT_FALSE(view->currentCard());
    // A tap completes the reveal: the card shows; the fade and the way out follow.
    view->CardButtonClick();
    ASSERT_TRUE(view->currentCard());
    EXPECT_TRUE(view->currentCard()->get_activeSelf());
    // Four frames of 0.4 seconds, 1.6 in all, are enough for the fade and the way out. After them
    // the flag, the card and the blocker are all gone.
    for (int i = 0; i < 4; ++i)
        Frame(0.4f);
    EXPECT_FALSE(battle->cardsAnimationRunning()->get_value());
    EXPECT_FALSE(view->currentCard());
    EXPECT_FALSE(view->InputBlocker->get_gameObject()->get_activeSelf());
    // When the animation is over the button follows the battle's own flag again; it is not simply
    // switched on.
    EXPECT_EQ(view->EscapeButton->get_isEnabled(), battle->isLeaveButtonEnabled()->get_value());

    // The next card comes in without the first card's wait.
    BattleLog().clear();
    // The click goes through the view to the battle, which attacks at once and starts the next
    // card. That card is there after a single frame of 0.3 seconds, while the first was not after
    // 0.8.
    view->AttackButton->OnClick();
    EXPECT_EQ(Count("attack"), 1);
    ASSERT_TRUE(battle->cardsAnimationRunning()->get_value());
    Frame(0.3f);
    EXPECT_TRUE(view->currentCard());
}

// A card prefab without its view is the content's fault: the step goes unshown, the screen is
// not left blocked and the battle goes on.
TEST_F(PvpBattleViewTest, ACardPrefabWithoutItsViewSkipsTheCard) {
    // Replaces the prefab from SetUp, which has to be destroyed here because TearDown only knows
    // the one in the field. The new object has neither the step card's view nor a button.
    OndraEngine::Object::DestroyImmediate(view->CardPrefabStep.Get());
    view->CardPrefabStep = OndraEngine::GameObject::New(S("NotACard").Get());
    Battle(opponent);
    Start();
    EXPECT_NO_THROW(view->set_viewModel(battle));
    // The flag must be down again. Left up, it would put off every attack, as each one would wait
    // for the end of an animation that is not running.
    EXPECT_FALSE(battle->cardsAnimationRunning()->get_value());
    EXPECT_FALSE(view->InputBlocker->get_gameObject()->get_activeSelf());
    BattleLog().clear();
    view->AttackButton->OnClick();
    EXPECT_EQ(Count("attack"), 1);
}

TEST_F(PvpBattleViewTest, RefusesAGroupOfUnknownKind) {
    // A script string is an object like the groups but neither an agent group nor a gear group, so
    // it gets past the parameter type and must be refused by the view.
    EXPECT_THROW(view->CreateGroup(ferrox::NewString("not a group")), ferrox::ScriptException);
}

// Script strings and objects: the run time is started.
class ExecutionTexts : public EngineApiTest {};

TEST_F(ExecutionTexts, CardNamesDelaysAndUnlockLines) {
    // The index is padded to two digits, so 7 becomes "07" while 12 stays as it is.
    EXPECT_EQ(EX::MoveView::IndexName(7), "07");
    EXPECT_EQ(EX::MoveView::IndexName(12), "12");
    // A level of 0 means that no level is asked for, and a null list that no moves are, so there
    // is no line to write.
    EXPECT_EQ(EX::MoveView::UnlockText(0, nullptr), "");
    const std::string level = EX::MoveView::UnlockText(5, nullptr);
    EXPECT_FALSE(level.empty());
    EXPECT_EQ(level.find('\n'), std::string::npos);
    auto moves = EX::RequiredMoves::New();
    auto slap = ferrox::New<EX::RequiredMove>();
    slap->name = S("slap");
    slap->requiredChance = 0.4f;
    // The same entry added twice stands for two requirements. Two lines have one line break
    // between them and none at the end, and the same holds below when a level line is there too.
    moves->Add(slap);
    moves->Add(slap);
    const std::string two = EX::MoveView::UnlockText(0, moves.Get());
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 1);
    EXPECT_EQ(EX::MoveView::UnlockText(3, moves.Get()).back() == '\n', false);
    // Three cards come in at 0.15, 0.25 and 0.35 s.
    EXPECT_FLOAT_EQ(EX::ExecutionView::CardDelay(0), 0.15f);
    // The delay starts at 0.15 and grows by 0.1 with each card, so index 2 gives 0.15 + 2 * 0.1 =
    // 0.35.
    EXPECT_FLOAT_EQ(EX::ExecutionView::CardDelay(2), 0.35f);
}

// A move card over the real move: name, rate, cost, the one bonus group, and the lock.
TEST_F(ExecutionTest, MoveCardsShowTheMoveAndItsLock) {
    state->playerLevel = 4;
    auto dialog = Dialog();
    auto go = OndraEngine::GameObject::New(S("ExecutionItem").Get());
    auto card = go->AddComponent<EX::MoveView>();
    card->NameLabel = ChildOf(go, "Name")->AddComponent<UILabel>();
    card->PvpEnergyCostLabel = ChildOf(go, "Cost")->AddComponent<UILabel>();
    card->SuccessRateLabel = ChildOf(go, "Rate")->AddComponent<UILabel>();
    card->SCGroup = ChildOf(go, "SC");
    card->SCLabel = ChildOf(card->SCGroup, "SCLabel")->AddComponent<UILabel>();
    card->HPGroup = ChildOf(go, "HP");
    card->XPGroup = ChildOf(go, "XP");
    card->IngridientGroup = ChildOf(go, "Box");
    card->BonusChanceLabels = ferrox::ArrayRef<ferrox::Ref<UILabel>>::New(2);
    card->BonusChanceLabels[0] = ChildOf(go, "Chance0")->AddComponent<UILabel>();
    card->BonusChanceLabels[1] = ChildOf(go, "Chance1")->AddComponent<UILabel>();
    card->FrameSprite = ChildOf(go, "Frame")->AddComponent<UISprite>();
    card->ExecuteButton = ChildOf(go, "Execute")->AddComponent<UIButton>();
    card->TutorialArrowDummy = ChildOf(go, "Arrow");
    card->LockedGroup = EX::GameObjects::New(1);
    card->LockedGroup[0] = ChildOf(go, "Locked");
    card->UnlockedGroup = EX::GameObjects::New(1);
    card->UnlockedGroup[0] = ChildOf(go, "Unlocked");
    card->LockedFrameColor = OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    card->UnlockedFrameColor = OndraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);

    auto slap = MoveAt(dialog, 0);
    // The index is set before the card is bound and ends up in the name of the arrow's object as
    // "07". The name is compared letter by letter, so its spelling must stay as it is in the view.
    slap->SetIndex(7);
    card->set_viewModel(slap);
    EXPECT_EQ(Text(card->NameLabel->get_text()), "SLAP");
    EXPECT_EQ(Text(card->PvpEnergyCostLabel->get_text()), "2");
    // Only the end of the text is checked, because the word before the value comes from the
    // catalogue and none is installed here.
    EXPECT_NE(Text(card->SuccessRateLabel->get_text()).find(":[-] 100%"), std::string::npos);
    EXPECT_EQ(Text(card->SCLabel->get_text()), "+50");
    EXPECT_EQ(Text(card->BonusChanceLabels[1]->get_text()), "15%");
    EXPECT_TRUE(card->SCGroup->get_activeSelf());
    EXPECT_FALSE(card->HPGroup->get_activeSelf());
    EXPECT_FALSE(card->IngridientGroup->get_activeSelf());
    EXPECT_EQ(Text(card->TutorialArrowDummy->get_name()), "07ExecuionCard_ArrowDummy");
    EXPECT_TRUE(card->ExecuteButton->get_isEnabled());
    EXPECT_TRUE(card->UnlockedGroup[0]->get_activeSelf());
    EXPECT_FALSE(card->LockedGroup[0]->get_activeSelf());

    // A locked move: the locked colours and group, and no execute.
    auto kick = MoveAt(dialog, 1);
    // The card is moved straight from one move to another without being unbound, so everything the
    // slap had set must be overwritten: the amount, the button and both groups.
    card->set_viewModel(kick);
    EXPECT_EQ(Text(card->SCLabel->get_text()), "+0");
    EXPECT_FALSE(card->ExecuteButton->get_isEnabled());
    EXPECT_TRUE(card->LockedGroup[0]->get_activeSelf());
    EXPECT_FALSE(card->UnlockedGroup[0]->get_activeSelf());
    EXPECT_FLOAT_EQ(card->FrameSprite->get_color().b, 1.0f);
    // The locked and the unlocked colour share the value checked just before, so this one is what
    // tells them apart: 1.0 when locked, 0.0 when unlocked.
    EXPECT_FLOAT_EQ(card->FrameSprite->get_color().r, 1.0f);
    // Reaching the level unlocks it on its next placing.
    state->playerLevel = 5;
    // The card stays bound while the move reads the level again, so the button and the frame must
    // follow the change by themselves.
    kick->SetIndex(1);
    EXPECT_TRUE(card->ExecuteButton->get_isEnabled());
    EXPECT_FLOAT_EQ(card->FrameSprite->get_color().r, 0.0f);
    card->set_viewModel(nullptr);
    dialog->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing
