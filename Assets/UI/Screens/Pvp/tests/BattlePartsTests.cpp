// The pieces of the PvP battle screen over the real play rules: the team groups (the player's
// squad from the rules' own agent states and the opponent's from the mission, ordered by rarity,
// stable; the gear of both sides; the items' values and open actions; the groups' heights) and
// the step card (the last outcome through the real PvP rules, the signed texts).
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing {

namespace M = Tarnwick::Game::Model;
using M::State::Agents::AgentState;

class GroupClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(GroupClock, System::Object)
public:
    GroupClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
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

void RegisterTeamGroupTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GroupClock>(image, "PvpTests");
}

namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> log;
    return log;
}

const char* kGroupRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" pvpWinStatusUpdateId="su_win" pvpLoseStatusUpdateId="su_lose"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="StatusUpdateRef" id="su_win" icon="won_card"/>
    <r refClass="StatusUpdateRef" id="su_lose" icon="lost_card"/>
    <r refClass="RewardRef" id="r0" rewardAP="1"/>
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

class TeamGroupTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Opened().clear();
        const std::string xml =
            std::string("<reference><t><records>") + kGroupRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        clock = ferrox::New<GroupClock>();
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->curStats->set_Item(M::Enums::CoreStat::Influence, 0);
        state->maxStats->set_Item(M::Enums::CoreStat::Influence, 2147483647);
        rules->AssignGame(cfg, state);
        mission = ferrox::New<M::State::Pvp::PvpMissionState>();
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
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(passport + 1);
        return agent;
    }
    // Ours are the player's own states, named in the mission by passport.
    void Ours(std::initializer_list<const char*> ids) {
        std::int32_t passport = 1;
        for (const char* id : ids) {
            state->agents->Add(Agent(id, passport));
            mission->attackerAgents->Add(passport++);
        }
    }
    void Theirs(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i)
            mission->defenderAgents->Add(Agent("a_common1", 100 + i));
    }
    ferrox::Ref<AgentGroupViewModel> Agents() {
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

TEST_F(TeamGroupTest, OurSquadIsOrderedByRarityKeepingTheRulesOrderOfEquals) {
    Ours({"a_rare", "a_common1", "a_epic", "a_common2"});
    Theirs(2);
    auto group = Agents();
    auto ours = group->ourItems();
    ASSERT_EQ(ours->get_Count(), 4);
    std::vector<std::string> photos;
    for (std::int32_t i = 0; i < ours->get_Count(); ++i)
        photos.push_back(Text(ours->get_Item(i)->photo()->get_value()));
    EXPECT_EQ(photos, (std::vector<std::string>{"c1_icon", "c2_icon", "rare_icon", "epic_icon"}));
    EXPECT_EQ(ours->get_Item(3)->rarity()->get_value(), GroupRarity::Epic);
    // The training level of the player's own state (passport 3 was made with level 4).
    EXPECT_EQ(ours->get_Item(3)->trainingLevel()->get_value(), 4);
    EXPECT_EQ(group->theirItems()->get_Count(), 2);
    ours->get_Item(2)->Open();
    EXPECT_EQ(Opened(), std::vector<std::string>{"agent a_rare"});
    group->Destroy();
}

TEST_F(TeamGroupTest, GearOfBothSidesUnsorted) {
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

TEST_F(TeamGroupTest, AMissionWithoutSidesGivesEmptyGroups) {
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

TEST(TeamGroupBounds, TheLongerSidePlusHeaderAndFooter) {
    struct Case {
        std::int32_t ours, theirs, agents, gear;
    } cases[] = {{3, 5, 1605, 1607}, {5, 3, 1605, 1607}, {0, 0, 105, 107}, {1, 0, 405, 407}};
    for (const Case& c : cases) {
        EXPECT_EQ(GroupBounds::Agents(c.ours, c.theirs), c.agents) << c.ours << " " << c.theirs;
        EXPECT_EQ(GroupBounds::Gear(c.ours, c.theirs), c.gear) << c.ours << " " << c.theirs;
    }
}

// ---- the step card

namespace SC = StepCards;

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
    if (!outcome->statChanges)
        outcome->statChanges = decltype(outcome->statChanges)::Element::New();
    outcome->statChanges->set_Item(M::State::Pvp::WardogRole::Attacker, changes);
    outcome->energyConsumed = energy;
    return outcome;
}

TEST_F(TeamGroupTest, StepCardShowsTheLastStepOfTheMission) {
    using M::State::Pvp::WardogRole;
    mission->lastOutcome = Outcome(WardogRole::Attacker, 20, 7, 12, 3);
    auto card = SC::StepCardViewModel::New(rules->GetPvpInfo(mission), rules);
    EXPECT_TRUE(card->isSuccess()->get_value());
    EXPECT_EQ(Text(card->actionIcon()->get_value()), "won_card");
    EXPECT_EQ(card->moneyObtained()->get_value(), 20);
    EXPECT_EQ(card->influenceGained()->get_value(), 7);
    EXPECT_EQ(Text(card->influenceIcon()->get_value()), "rank0");
    EXPECT_EQ(card->xpGained()->get_value(), 12);
    EXPECT_EQ(card->energyGained()->get_value(), -3);
    // The next step is lost: the card follows at the rules' next state change.
    mission->lastOutcome = Outcome(WardogRole::Defender, -15, 0, 0, 1);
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
    EXPECT_EQ(Opened(), std::vector<std::string>{"destroyed 8"});
}

TEST_F(TeamGroupTest, StepCardOfAMissionWithoutAStepShowsNothingGained) {
    auto card = SC::StepCardViewModel::New(rules->GetPvpInfo(mission), rules);
    EXPECT_EQ(card->moneyObtained()->get_value(), 0);
    EXPECT_EQ(card->energyGained()->get_value(), 0);
    card->Destroy();
}

TEST(StepCardText, SignedGains) {
    struct Case {
        std::int32_t value;
        const char* text;
    } cases[] = {{-15, "[fe371b]-15[-]"}, {0, "+0"}, {20, "+20"}, {-3, "[fe371b]-3[-]"}};
    for (const Case& c : cases)
        EXPECT_EQ(SC::SignedFormat(c.value), c.text);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing
