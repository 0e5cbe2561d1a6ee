// The sample catalogue's personal boss over a new player's state, built by the real rules as the
// offline start builds it: offered for creation and unlocked, and created at no cost.
#include "SampleReference.h"
#include "SampleReferenceBosses.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "RulesTestSupport.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
using Refs::Infusions::InfusionRef;

// The fixture rebuilds the reference, clock, rules and player state before each test, so a boss
// created in one test is not there in the next.
class SampleBossRecordsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The XML is packed into a container and unpacked again before it is parsed, so a fault in
        // the packing fails these tests as well as a fault in the tables.
        const std::vector<uint8_t> container =
            sample_content::ReferenceContainer(sample_content::ReferenceXmlText());
        ClientKit::Compression::ByteBuffer decoded;
        ClientKit::Compression::Lz4Decoder::DecodeBytes(container, decoded);
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span only borrows the buffer of `decoded`, a local that is gone once SetUp returns.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()));
        clock = ferrox::New<TestClock>();
        // A fixed moment, set before the rules and the player's state are built, keeps the results
        // independent of the day the test runs.
        clock->now = At(2026, 3, 1, 12, 0, 0);
        rules = PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(
            reference->Get<Refs::Game::GameRef>(
                ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName()),
            nullptr);
        rules->AssignDefaultPlayState();
        // Nothing is asserted here: an id that finds no boss shows up at the null check that opens
        // each test.
        boss = reference->Get<InfusionRef>(S(sample_content::kSampleBossId));
    }

    // The rules are given bare pointers to the reference and the clock, so the fixture holds both.
    // Members go in reverse order, which releases `rules` before either of them.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<TestClock> clock;
    ferrox::Ref<PlayRules> rules;
    ferrox::Ref<InfusionRef> boss;
};

TEST_F(SampleBossRecordsTest, TheSampleBossIsOfferedForCreationAndUnlockedForANewPlayer) {
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->stages, nullptr);
    EXPECT_EQ(boss->stages->get_Count(), 2);
    EXPECT_NE(boss->clickRewardRef, nullptr);
    EXPECT_NE(boss->rewards, nullptr);
    // The list may hold other bosses too: one match is enough, and an empty list leaves this
    // false.
    bool offered = false;
    for (const auto& state : rules->GetAllBossesForCreation())
        offered = offered || state->eventRef == boss;
    EXPECT_TRUE(offered);
    EXPECT_FALSE(rules->IsInfusionCreationLockedByRequirements(boss.Get()));
}

// Created at no cost, the boss runs at once as the player's personal boss; its stages hold two
// targets, then one, each of a few points.
TEST_F(SampleBossRecordsTest, ANewPlayerCreatesTheSampleBossWhichRunsAtOnce) {
    ASSERT_NE(boss, nullptr);
    // The call's own outcome is not looked at; the lookup by the boss's reference on the next line
    // shows whether it took effect.
    rules->CreateInfusionLocalState(boss, S("player"), 0);
    ASSERT_NE(rules->GetPersonalActiveInfusionByRef(boss.Get()), nullptr);
    auto dynamics = rules->GetPersonalInfusionDynamics(boss.Get());
    ASSERT_NE(dynamics, nullptr);
    EXPECT_EQ(dynamics->GetTimeBeatenMS(), -1);
    EXPECT_EQ(dynamics->GetCurrentStage(), 0);
    const int targets[] = {2, 1};
    for (int stage = 0; stage < 2; ++stage) {
        auto stageRef = boss->stages->get_Item(stage);
        ASSERT_NE(stageRef->targets, nullptr) << stage;
        // This must stop the test on a mismatch, because the loop below indexes by the expected
        // count: targets 0 and 1 in stage 0, only target 0 in stage 1.
        ASSERT_EQ(stageRef->targets->get_Count(), targets[stage]) << stage;
        for (int t = 0; t < targets[stage]; ++t) {
            auto target = stageRef->targets->get_Item(t);
            EXPECT_NE(target->playerClass, nullptr) << stage << " " << t;
            EXPECT_GT(target->maxPoints, 0) << stage << " " << t;
            EXPECT_LE(target->maxPoints, 10) << stage << " " << t;
        }
    }
}

// A boss the player hit for more points than its reward key collects that key's box, which opens
// at once and gives its item: the boss's reward dialog shows it.
TEST_F(SampleBossRecordsTest, ABeatenBossesRewardBoxGivesAnItem) {
    ASSERT_NE(boss, nullptr);
    rules->CreateInfusionLocalState(boss, S("player"), 0);
    auto bossState = rules->GetPersonalActiveInfusionByRef(boss.Get());
    ASSERT_NE(bossState, nullptr);
    auto active = rules->GetActiveInfusion(bossState.Get());
    ASSERT_NE(active, nullptr);
    // The damage is written straight into the active record instead of being dealt by hits, and
    // has to be there before the reward is asked for.
    active->causedDamagePoints = 27;
    // Static storage lets the captureless lambda below reach the list; it also outlives the test,
    // hence the clear.
    static std::vector<std::string> s_given;
    s_given.clear();
    auto listener = PlayRulesTypes::PackageItemsHandler::Static(
        [](::Vorn::ClientKit::Reference::EntityList<Refs::Items::PackageItemRef> opened) {
            // A null list records nothing and fails the size check below, while an entry without
            // an item records "?" and passes that check but fails the last one.
            if (opened)
                for (const auto& entry : *opened)
                    s_given.push_back(entry && entry->item ? U(entry->item->id) : "?");
        });
    rules->add_OnMysteryBoxOpened(listener);
    // The listener is removed right after this call, so only a box opened during it is recorded.
    EXPECT_EQ(rules->RewardActiveInfusion(bossState.Get()), 1);
    rules->remove_OnMysteryBoxOpened(listener);
    ASSERT_EQ(s_given.size(), 1u);
    EXPECT_NE(s_given[0], "?");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
