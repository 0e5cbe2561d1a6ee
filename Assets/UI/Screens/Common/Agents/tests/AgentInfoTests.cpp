// The agent info panel over the real play rules: its values (the stats from the rules' own
// table), the panel's labels and stars once the view injects itself from the process-wide
// container, and the refresh on the rules' state change.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/Agents/AgentInfo.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using M::Enums::CoreStat;

// One agent and the tables the rules read. The stat checks rest on ada's numbers: 3 defense and 5
// offense for each level above the first, and at training level 1 a further 20 defense and 10
// offense.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentRef" id="ada" firstNameId="Ada" lastNameId="Vance" icon="ada_icon" rarity="Common" rate_DEF="3" rate_OFF="5" tDelta_O="1:10" tDelta_D="1:20"/>)";

// The model side of a test: the parsed reference, rules with a game assigned, and one registered
// agent. The order in the constructor counts, since the rules take the GameRef out of the parsed
// tables and the agent is registered on rules that already have their state.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::Agents::AgentState> agent;

    World() {
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span views xml's own bytes and leaves out the terminating zero, so xml has to live
        // until the parse returns.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        auto state = M::State::PlayState::New();
        state->playerLevel = 1;
        // The loop runs over the addresses of the state's fields, so each pass fills a field in
        // place. Each miner starts at the clock's current time, so no mining time has gone by when
        // the game is assigned.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        rules->AssignGame(cfg, state);
        agent = ferrox::New<M::State::Agents::AgentState>();
        agent->agentRef = reference->Get<M::Reference::Agents::AgentRef>(S("ada"));
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        // Training level 1 picks the "1:" deltas of the record and lights one star.
        agent->trainingLevels->Add(1);
        agent->xpLevel = 4;
        agent->miner = M::State::Miner::New();
        rules->RegisterAgent(agent);
    }
};

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Static storage, because the recording factory in SetUp is a lambda without captures and can't
// reach the fixture. It outlives a test, so SetUp clears it.
std::vector<std::string>& Bound() {
    static std::vector<std::string> bound;
    return bound;
}

// Puts a recorder in place of the portrait binding, so a test can read what the view asked to have
// bound without any real icon being loaded.
class AgentInfoTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Bound().clear();
        // The level label is made from this pattern: level 4 gives "LVL 4". Without the catalogue
        // the level checks would have no text to compare with.
        Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_LVL_X"}, "LVL {0}"}}}});
        // The process-wide container the view injects itself from.
        c = DI::Container::New();
        c->Register<Asset::AgentIconBindingFactory>([](CRef) {
            return Asset::AgentIconBindingFactory::Static(
                [](ObjectRef icon, ferrox::Ref<UITexture> texture,
                   ferrox::StringRef variant) -> ObjectRef {
                    // The icon arrives as a plain object; a "?" in the record means it was not a
                    // readable string value.
                    auto* value =
                        dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(
                            icon.Get());
                    // One line for each binding: icon id, variant, then whether a texture was
                    // given, as in "ada_icon bust_15:19 texture".
                    Bound().push_back((value ? Text(value->get_value()) : "?") + " " +
                                      Text(variant) + (texture ? " texture" : " none"));
                    return nullptr;
                });
        });
        AgentInfoRegistrationSteps::Register(c);
        // Set after the registrations, so a view that injects itself finds the container complete.
        DI::Injector::_container = c;
    }
    void TearDown() override {
        // The injector's container and the catalogues are process-wide and would otherwise carry
        // over into the next test.
        DI::Injector::ResetForTests();
        Localization::Strings::Destroy();
        // A test that never calls Panel leaves root null, so the object is destroyed only when
        // there is a live one.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // A panel as a screen's prefab carries it, with `stars` star sprites.
    ferrox::Ref<AgentInfoView> Panel(std::int32_t stars) {
        // Kept in the fixture for TearDown. A second call in the same test would overwrite it, and
        // the first panel would no longer be destroyed.
        root = OndraEngine::GameObject::New(S("AgentInfo").Get());
        auto view = root->AddComponent<AgentInfoView>();
        view->Photo = Child(root, "Photo")->AddComponent<UITexture>();
        view->NameLabel = Localized(root, "Name");
        view->SurnameLabel = Localized(root, "Surname");
        view->LevelLabel = Localized(root, "Level");
        view->DefenseLabel = Localized(root, "Defense");
        view->OffenseLabel = Localized(root, "Offense");
        view->TierStars = ferrox::ArrayRef<ferrox::Ref<UISprite>>::New(stars);
        for (std::int32_t i = 0; i < stars; ++i)
            view->TierStars[i] = Child(root, "Star")->AddComponent<UISprite>();
        return view;
    }
    static std::string Literal(const LabelRef& label) {
        return Text(label->get_nonLocalizedText());
    }
    // One character for each star, "*" when lit and "-" otherwise. It dereferences each element,
    // so it can't be used on a row with a missing sprite.
    static std::string Stars(const ferrox::ArrayRef<ferrox::Ref<UISprite>>& stars) {
        std::string text;
        for (std::int32_t i = 0; i < stars.Length(); ++i)
            text += (Text(stars[i]->get_spriteName()) == kStarOn ? "*" : "-");
        return text;
    }

    // Built together with the fixture object, hence before SetUp: its constructor can't rely on
    // the catalogues or the container. Each test gets a fresh one.
    World world;
    CRef c;
    GoRef root;
};

TEST_F(AgentInfoTest, TheValuesComeFromTheAgentAndTheRulesStatsTable) {
    auto vm = AgentInfoViewModel::New(world.rules, world.agent);
    // The same table is read straight from the rules, which shows that the view model doesn't work
    // the stats out by itself; the literal numbers below then pin the table.
    const auto stats = world.rules->GetAgentStats(world.agent.Get());
    EXPECT_EQ(Text(vm->photo()->get_value()), "ada_icon");
    EXPECT_EQ(Text(vm->name()->get_value()), "Ada");
    EXPECT_EQ(Text(vm->surname()->get_value()), "Vance");
    EXPECT_EQ(vm->level()->get_value(), 4);
    EXPECT_EQ(vm->trainingLevel()->get_value(), 1);
    // Three levels above the first at 3 and 5 a level, plus the first training's 20 and 10.
    EXPECT_EQ(vm->defense()->get_value(), stats->get_Item(CoreStat::Defense));
    EXPECT_EQ(vm->defense()->get_value(), 29);
    // Offense: (4 - 1) * 5 + 10 = 25.
    EXPECT_EQ(vm->offense()->get_value(), 25);
    vm->Destroy();
}

TEST_F(AgentInfoTest, ThePanelInjectsItsPortraitBinderAndShowsTheAgent) {
    auto view = Panel(5);
    auto vm = AgentInfoViewModel::New(world.rules, world.agent);
    view->set_viewModel(vm);
    // Comparing the whole list also proves that the portrait is bound exactly once.
    EXPECT_EQ(Bound(), std::vector<std::string>{"ada_icon bust_15:19 texture"});
    // The view model gives "Ada"; the capitals come from the view.
    EXPECT_EQ(Literal(view->NameLabel), "ADA");
    EXPECT_EQ(Literal(view->SurnameLabel), "VANCE");
    EXPECT_EQ(Literal(view->LevelLabel), "LVL 4");
    EXPECT_EQ(Literal(view->DefenseLabel), "29");
    EXPECT_EQ(Literal(view->OffenseLabel), "25");
    EXPECT_EQ(Stars(view->TierStars), "*----");

    // A state change re-reads the values: the agent went up a level.
    world.agent->xpLevel = 5;
    // Writing to the agent's field tells nobody; the view model reads it again only when the rules
    // throw their event.
    world.rules->ThrowEvent();
    EXPECT_EQ(Literal(view->LevelLabel), "LVL 5");
    // Level 5 is four levels above the first: 4 * 3 + 20 = 32 defense, and 4 * 5 + 10 = 30
    // offense.
    EXPECT_EQ(Literal(view->DefenseLabel), "32");
    EXPECT_EQ(Literal(view->OffenseLabel), "30");
    // Once destroyed it no longer listens.
    vm->Destroy();
    world.agent->xpLevel = 2;
    world.rules->ThrowEvent();
    // A view model that still listened would have turned this into "LVL 2".
    EXPECT_EQ(Literal(view->LevelLabel), "LVL 5");
}

TEST_F(AgentInfoTest, StarsAreLitBelowTheTrainingLevelAndAllPastTheRow) {
    struct Case {
        std::int32_t trainingLevel;
        const char* stars;
    };
    auto view = Panel(5);
    // Star i is lit when i is below the training level: 3 lights stars 0 to 2, and 8 lights the
    // five there are without running past the row.
    for (const Case& k : {Case{0, "-----"}, Case{3, "***--"}, Case{5, "*****"}, Case{8, "*****"}}) {
        ShowTierStars(view->TierStars, k.trainingLevel);
        EXPECT_EQ(Stars(view->TierStars), k.stars) << k.trainingLevel;
    }
    // Missing sprites and a missing row are skipped.
    view->TierStars[1] = nullptr;
    ShowTierStars(view->TierStars, 2);
    ShowTierStars(nullptr, 2);
    // Star 0 is read directly, since Stars would dereference the null at index 1.
    EXPECT_EQ(Text(view->TierStars[0]->get_spriteName()), kStarOn);
}

// A state change pushes only the values that changed: a label whose value stayed is not set
// again (here it keeps a text written over it since).
TEST_F(AgentInfoTest, AStateChangeSetsOnlyTheLabelsWhoseValueChanged) {
    auto view = Panel(5);
    auto vm = AgentInfoViewModel::New(world.rules, world.agent);
    view->set_viewModel(vm);
    // Overwrites what the panel wrote, so a label that still says "stale" after the event was not
    // set again.
    for (const LabelRef& label : {view->NameLabel, view->SurnameLabel, view->LevelLabel,
                                  view->DefenseLabel, view->OffenseLabel})
        label->set_nonLocalizedText(S("stale"));
    // Star 3 is lit by hand although the training level is 1. A repaint of the row would put it
    // out, so the "*--*-" below proves there was none.
    view->TierStars[3]->set_spriteName(S(kStarOn));
    world.agent->xpLevel = 5;
    world.rules->ThrowEvent();
    EXPECT_EQ(Literal(view->NameLabel), "stale");
    EXPECT_EQ(Literal(view->SurnameLabel), "stale");
    EXPECT_EQ(Stars(view->TierStars), "*--*-") << "the training level stayed";
    EXPECT_EQ(Literal(view->LevelLabel), "LVL 5");
    EXPECT_EQ(Literal(view->DefenseLabel), "32");
    EXPECT_EQ(Literal(view->OffenseLabel), "30");
    vm->Destroy();
}

// Replaces SetUp's container with an empty one before the panel exists, so whenever the view
// injects itself it finds no portrait factory. The labels don't depend on that factory and must
// still be filled.
TEST_F(AgentInfoTest, WithoutTheInjectionThePanelStillShowsItsTexts) {
    c = DI::Container::New();
    DI::Injector::_container = c;
    auto view = Panel(2);
    auto vm = AgentInfoViewModel::New(world.rules, world.agent);
    view->set_viewModel(vm);
    EXPECT_TRUE(Bound().empty());
    EXPECT_EQ(Literal(view->NameLabel), "ADA");
    // The failed injection is reported in the log and does not stop the panel.
    EXPECT_NE(Logged().find("AgentInfoView: no injection"), std::string::npos);
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::Testing

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::Testing {
// Defined in AgentPickerTests.cpp. It is repeated here for the call below, so namespace and
// signature have to match that definition.
void RegisterAgentPickerTestClasses(ferrox::Image& image);
}

// The class image the tests run on. Being a function-local static it is built once, on the first
// call, and the returned reference stays valid after that. The picker tests' own class is added
// after the game's.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiAgentsTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::Testing::
                RegisterAgentPickerTestClasses(image);
        },
        nullptr};
    return image;
}
