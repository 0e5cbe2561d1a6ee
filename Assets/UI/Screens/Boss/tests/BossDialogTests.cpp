// The fight's choose-action and settings dialogs over real digests: the power steps, the order
// of closing and attacking, the sharing check boxes and what closing shares.
#include "BossTestSupport.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "UI/Screens/Boss/BossCreation.h"
#include "UI/Screens/Boss/BossFightDialogs.h"
#include "UI/Screens/Boss/BossResultedReward.h"
#include "UI/Screens/Boss/BossRewardList.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

// The player's alliance cache: in an alliance or not.
class MemberAlliance final : public System::Object, public Services::IPlayerAllianceDigest {
    // A stand-alone cache in which membership is the one thing a test can set. The event methods
    // drop their handlers, so a change of member after a view model was made is never announced to
    // it.
    FERROX_CLASS(MemberAlliance, System::Object)
public:
    MemberAlliance() = default;
    // True by default, so a test that just creates the object gets a player in an alliance.
    bool member = true;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return nullptr; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return member; }
};
FERROX_DESCRIBE(MemberAlliance) {}

// Outside the unnamed namespace, as is MemberAlliance, so the code that sets up the test image can
// call it from another source file.
void RegisterBossDialogTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MemberAlliance>(image, "BossTests");
}

namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;
using Scope = SI::InfusionScope;

class BossDialogTest : public ::testing::Test {
protected:
    // Runs before each test body, because the bodies create ferrox objects from their first lines
    // on.
    void SetUp() override { EnsureRuntime(); }
};

// Records "close" and "attack" in order.
class Steps final {
public:
    // Shared by the actions that Step makes on one object, so the order between "close" and
    // "attack" can be read from a single list.
    ferrox::Ref<Journal> log = ferrox::New<Journal>();
    // The callback is a plain function without captures, so the journal and the name travel in the
    // closure. The name is turned into a ferrox string because the closure holds objects.
    ferrox::Ref<System::Action<>> Step(const char* name) {
        return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(
                                          log, ferrox::Ref<System::Object>(S(name).Get())),
                                      [](System::Runtime::CompilerServices::Closure* c) {
                                          // The slots follow the order of the Capture arguments: 0
                                          // is the journal, 1 the name.
                                          c->Get<Journal>(0)->channels.push_back(
                                              U(ferrox::StringRef(c->Get<System::String>(1))));
                                      });
    }
};

// Makes real action items, not doubles, so performing one runs the production order of closing and
// attacking.
ferrox::Ref<BossChooseActionItemViewModelFactory> Actions() {
    return BossChooseActionItemViewModelFactory::Static([](AbilityRef ability,
                                                           ferrox::Ref<System::Action<>> perform,
                                                           ferrox::Ref<System::Action<>> close) {
        return ferrox::Ref<IBossChooseActionItemViewModel>(
            BossChooseActionItemViewModel::New(ability, perform, close).Get());
    });
}

TEST_F(BossDialogTest, ThePowerStepsThroughOneFiveAndTenAndAnOddPowerRejoinsThem) {
    // A move is 'n' for next or 'p' for previous, with the power expected after it. From 5, next
    // gives 10, next again wraps to 1, and previous wraps back to 10. A power of 3 is none of the
    // steps: next leads to 1 and previous to 10. These are two cases, because the first move
    // already leaves the odd value.
    struct Case {
        std::int32_t start;
        std::vector<std::pair<char, std::int32_t>> moves;
    } cases[] = {{5, {{'n', 10}, {'n', 1}, {'p', 10}}},
                 {3, {{'n', 1}}},
                 {3, {{'p', 10}}},
                 {1, {{'p', 10}, {'p', 5}, {'p', 1}, {'p', 10}}}};
    for (const Case& c : cases) {
        // A fresh scene for each case, so the power that the last one left in its digest does not
        // carry over.
        BossScene scene;
        auto digest = scene.Digest(scene.Info(Scope::Personal));
        // Set before the view model is made, so the first check below also covers that the view
        // model takes over a power it did not choose.
        digest->SetPowerCount(c.start);
        auto vm =
            BossChooseActionViewModel::New(scene.world.rules, digest, Actions(), nullptr, nullptr);
        // Fetched once and read after each move, so the test also shows that this same observable
        // is updated and not replaced.
        auto power = vm->powerCount();
        EXPECT_EQ(power->get_value(), c.start);
        for (auto [move, expected] : c.moves) {
            if (move == 'n')
                vm->NextPower();
            else
                vm->PrevPower();
            // Checked in the digest as well as in the observable: a step that changed just the
            // shown number would fail here.
            EXPECT_EQ(digest->get_powerCount(), expected) << c.start << " " << move;
            EXPECT_EQ(power->get_value(), expected);
        }
    }
}

TEST_F(BossDialogTest, TheOneActionIsTheRegularAttackWhichClosesBeforeItAttacks) {
    BossScene scene;
    Steps steps;
    // The attack action is passed before the close action, the reverse of the order in which they
    // are expected to run.
    auto vm =
        BossChooseActionViewModel::New(scene.world.rules, scene.Digest(scene.Info(Scope::Personal)),
                                       Actions(), steps.Step("attack"), steps.Step("close"));
    auto items = vm->items();
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_EQ(U(items->get_Item(0)->actionName()->get_value()),
              U(Localization::Strings::GetString("IDS_REGULAR_ATTACK")));
    // Another power must not add or remove an action, so the count is taken again after the step.
    vm->NextPower();
    EXPECT_EQ(items->get_Count(), 1);
    items->get_Item(0)->Perform();
    EXPECT_EQ(steps.log->channels, (std::vector<std::string>{"close", "attack"}));
    // Closing by hand adds one more "close" after the two steps above; the last entry is the one
    // compared.
    vm->Close();
    EXPECT_EQ(steps.log->channels.back(), "close");
}

// Each row sets up a boss and a player, ticks boxes, closes and counts the share orders. Row two
// ticks public alone, which ticks the alliance too, yet one order goes out. Row three ticks the
// alliance without being a member: the box shows the tick, but nothing is shared.
TEST_F(BossDialogTest, ClosingTheSettingsSharesAPersonalBossAsChecked) {
    struct Case {
        Scope scope;
        bool member;
        // The boxes the test sets to true. False means left alone, not set to false, so an
        // alliance boss keeps the alliance tick it starts with.
        bool tickAlliance, tickPublic;
        // Whether the boxes are offered, read before anything is ticked. A player without an
        // alliance is offered public alone.
        bool canAlliance, canPublic;
        bool alliance, isPublic; // the boxes after ticking
        // Share orders sent by closing: one at most, even where both boxes are ticked.
        std::size_t shares;
    } cases[] = {
        {Scope::Personal, true, true, false, true, true, true, false, 1},
        {Scope::Personal, true, false, true, true, true, true, true, 1}, // public ticks alliance
        {Scope::Personal, false, true, false, false, true, false, false, 0},
        {Scope::Personal, false, false, true, false, true, false, true, 1},
        {Scope::Alliance, true, false, true, false, false, true, true, 0}, // only personal shares
        {Scope::Personal, true, false, false, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        BossScene scene;
        auto alliance = ferrox::New<MemberAlliance>();
        // Set before the view model is made, since the double announces no later change.
        alliance->member = c.member;
        Steps steps;
        auto digest = scene.Digest(scene.Info(c.scope));
        auto vm = BossSettingsViewModel::New(digest, alliance, steps.Step("close"));
        EXPECT_EQ(vm->canBeSharedWithAlliance()->get_value(), c.canAlliance);
        EXPECT_EQ(vm->canBeSharedWithPublic()->get_value(), c.canPublic);
        // No row ticks both boxes by hand, so where both end up true the second comes from the
        // view model or from the boss's own scope.
        if (c.tickAlliance)
            vm->isAlliance()->set_value(true);
        if (c.tickPublic)
            vm->isPublic()->set_value(true);
        EXPECT_EQ(vm->isAlliance()->get_value(), c.alliance);
        EXPECT_EQ(vm->isPublic()->get_value(), c.isPublic);
        vm->Close();
        // Counted after Close, because ticking alone is not meant to be the moment of sharing.
        EXPECT_EQ(scene.journal->Count("ShareInfusionOrder"), c.shares);
        // The close action runs exactly once in each row, whether or not anything was shared.
        EXPECT_EQ(steps.log->channels, (std::vector<std::string>{"close"}));
    }
}

TEST_F(BossDialogTest, UntickingTheAllianceUnticksPublicAndASharedBossShowsItsScope) {
    BossScene scene;
    auto digest = scene.Digest(scene.Info(Scope::Personal));
    // Null for the close action: this test does not close the dialog.
    auto vm = BossSettingsViewModel::New(digest, ferrox::New<MemberAlliance>(), nullptr);
    vm->isPublic()->set_value(true);
    // Asserted, not just expected: without the tick set by public, unticking the alliance below
    // would prove nothing.
    ASSERT_TRUE(vm->isAlliance()->get_value());
    vm->isAlliance()->set_value(false);
    EXPECT_FALSE(vm->isPublic()->get_value());

    // The boxes of a boss that is already public show its scope alone. This differs from ticking
    // public by hand on a personal boss, which ticks the alliance as well.
    auto shown = BossSettingsViewModel::New(scene.Digest(scene.Info(Scope::Public)),
                                            ferrox::New<MemberAlliance>(), nullptr);
    EXPECT_TRUE(shown->isPublic()->get_value());
    EXPECT_FALSE(shown->isAlliance()->get_value()) << "a shared boss cannot be widened";
    auto allied = BossSettingsViewModel::New(scene.Digest(scene.Info(Scope::Alliance)),
                                             ferrox::New<MemberAlliance>(), nullptr);
    EXPECT_TRUE(allied->isAlliance()->get_value());
    EXPECT_FALSE(allied->isPublic()->get_value());
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

// Five package entries that should make three rows. Boxes and entries are tied by packageTag, and
// the boss names both boxes in rewardIds. p1 and p2 are the same gem at Common and merge; p4 is
// the gem at Rare and gets a row of its own; p3 and p5 are the same gun in different boxes and
// merge.
const char* const kRewards =
    R"(<r refClass="ItemRef" id="gem"/>
       <r refClass="GearRef" id="gun" rarity="Epic" statBoostAttack="4" statBoostDefence="2"/>
       <r refClass="MysteryBoxRef" id="rb1" type="MboxGear" packageTag="rb1"/>
       <r refClass="PackageItemRef" id="p1" packageTag="rb1" itemId="gem" quantity="1" rarity="Common"/>
       <r refClass="PackageItemRef" id="p2" packageTag="rb1" itemId="gem" quantity="2" rarity="Common"/>
       <r refClass="PackageItemRef" id="p3" packageTag="rb1" itemId="gun" quantity="1" rarity="Common"/>
       <r refClass="MysteryBoxRef" id="rb2" type="MboxGear" packageTag="rb2"/>
       <r refClass="PackageItemRef" id="p4" packageTag="rb2" itemId="gem" quantity="1" rarity="Rare"/>
       <r refClass="PackageItemRef" id="p5" packageTag="rb2" itemId="gun" quantity="1" rarity="Common"/>
       <r refClass="InfusionRef" id="rich" eventType="Boss" stageIds="st1" lifeTimeSec="100" rewardIds="0:rb1,100:rb2"/>)";

TEST_F(BossDialogTest, TheRewardListShowsEachItemAndRarityOnceWithItsOwnRarityAndStock) {
    BossScene scene(R"(maxPoints="1000")", kRewards);
    using Tarnwick::Game::Model::Enums::Rarity;
    namespace RI = ::Vorn::Tarnwick::Game::Model::Reference::Items;
    // Three gems in stock, a number unlike the quantities 1 and 2 in the packages, so a count
    // taken from a package would be noticed.
    scene.world.state->inventory->set_Item(scene.world.Get<RI::ItemRef>("gem"), 3);
    // Builds real item view models. The callback gets the rules as a raw pointer and wraps them in
    // a Ref, the form New is given here.
    auto factory = BossRewardItemViewModelFactory::Bind(
        scene.world.rules,
        [](Tarnwick::Game::Model::Rules::PlayRules* rules, BossItemRef item, BossRarity rarity) {
            return ferrox::Ref<IBossRewardItemViewModel>(
                BossRewardItemViewModel::New(
                    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules>(rules), item, rarity)
                    .Get());
        });
    Steps steps;
    auto vm = BossRewardListViewModel::New(scene.world.Boss("rich"), factory, steps.Step("close"));
    auto items = vm->items();
    // Asserted because the loop below reads the entries 0 to 2 by index.
    ASSERT_EQ(items->get_Count(), 3);
    struct Expected {
        Rarity rarity;
        bool gear;
        // Count is the player's stock, not the reward's quantity: both gem rows show 3 and the
        // gun, which the player does not own, shows 0.
        std::int32_t offense, defense, count;
    } expected[] = {{Rarity::Common, false, 0, 0, 3}, // gem
                    {Rarity::Epic, true, 4, 2, 0},    // gun: its own rarity, not the package's
                    {Rarity::Rare, false, 0, 0, 3}};  // gem again, under another rarity
    // Compares by position, so the order is tested too: the rows come in the order in which the
    // item and rarity first appear in the boxes.
    for (std::int32_t i = 0; i < 3; ++i) {
        auto item = items->get_Item(i);
        const auto& e = expected[i];
        EXPECT_EQ(item->rarity()->get_value(), e.rarity) << i;
        EXPECT_EQ(item->isGear()->get_value(), e.gear) << i;
        EXPECT_EQ(item->offense()->get_value(), e.offense) << i;
        EXPECT_EQ(item->defense()->get_value(), e.defense) << i;
        EXPECT_EQ(item->count()->get_value(), e.count) << i;
    }
    vm->Close();
    EXPECT_EQ(steps.log->channels, (std::vector<std::string>{"close"}));
    // A boss without reward boxes lists nothing.
    EXPECT_EQ(BossRewardListViewModel::New(scene.world.Boss("plain"), factory, nullptr)
                  ->items()
                  ->get_Count(),
              0);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

// One box with a single entry, so what opening it gives is certain: three guns. The package says
// Common and the gun Epic, to tell which rarity is shown.
const char* const kOneGun =
    R"(<r refClass="GearRef" id="gun" rarity="Epic" statBoostAttack="4" statBoostDefence="2"/>
       <r refClass="MysteryBoxRef" id="one" type="MboxGear" packageTag="one" keysCount="1"/>
       <r refClass="PackageItemRef" id="g3" packageTag="one" itemId="gun" quantity="3" weight="1" rarity="Common"/>)";

TEST_F(BossDialogTest, TheResultedRewardCollectsAndShowsTheFirstItemTheBoxGave) {
    // Both values of the flag that New takes last; it decides whether closing also fetches the
    // active bosses.
    for (bool refresh : {false, true}) {
        BossScene scene(R"(maxPoints="1000")", kOneGun);
        using Tarnwick::Game::Model::Enums::Rarity;
        namespace RP = ::Vorn::Tarnwick::Game::Model::Reference::Prizes;
        auto lobby = scene.Lobby();
        auto info = scene.Info(SI::InfusionScope::Personal, "boss", -1, scene.Now());
        Steps steps;
        auto vm = BossResultedRewardViewModel::New(scene.world.rules, lobby, scene.Digest(info),
                                                   steps.Step("close"), refresh);
        // Nothing has been called on the view model yet, so the collecting must come from its
        // creation.
        ASSERT_EQ(scene.orders->rewarded.size(), 1u) << "collected at once";
        // Collecting alone shows no reward. Until a box is opened, the fields hold their defaults:
        // Common, a count of 0 and an empty name.
        EXPECT_FALSE(vm->hasAnyReward()->get_value());
        EXPECT_EQ(vm->rarity()->get_value(), Rarity::Common);
        EXPECT_EQ(vm->count()->get_value(), 0);
        EXPECT_EQ(U(vm->name()->get_value()), "");
        // The test opens the box itself through the rules; the view model has to notice this and
        // fill the fields that were empty above.
        scene.world.rules->OpenMysteryBox(scene.world.Get<RP::MysteryBoxRef>("one"), 1);
        EXPECT_TRUE(vm->hasAnyReward()->get_value());
        EXPECT_EQ(vm->rarity()->get_value(), Rarity::Epic) << "the gear's own rarity";
        EXPECT_EQ(vm->count()->get_value(), 3);
        vm->Close();
        vm->Close(); // every close request closes again
        // Two closes give two fetches with the flag and none without it.
        EXPECT_EQ(scene.journal->Count("FetchActiveBossesOrder"), refresh ? 2u : 0u);
        EXPECT_EQ(steps.log->channels, (std::vector<std::string>{"close", "close"}));
        vm->Destroy();
        // Gone: a later box changes nothing and raises nothing into it.
        scene.world.rules->OpenMysteryBox(scene.world.Get<RP::MysteryBoxRef>("one"), 1);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

// The requirements are level 5 and two gems, written as item id and count in reqItemIds. No
// mission is given, which the dialog has to treat as fulfilled.
const char* const kNeedy =
    R"(<r refClass="ItemRef" id="gem"/>
       <r refClass="InfusionRef" id="needy" eventType="Boss" stageIds="st1" lifeTimeSec="100" reqLevel="5" reqItemIds="gem:2"/>)";

// Members are initialized in the order of declaration, and lobby is made from scene, so scene must
// stay above it.
struct Creation {
    BossScene scene{R"(maxPoints="1000")", kNeedy};
    ferrox::Ref<BossLobby> lobby = scene.Lobby();
    Steps steps;
    // A journal of its own, so fights opened do not mix with the "close" steps in the other one.
    ferrox::Ref<Journal> fights = ferrox::New<Journal>();
    // Each call makes a new dialog over the same scene, lobby and journals, so the records add up
    // over several calls in one test.
    ferrox::Ref<BossCreationViewModel> Make(const char* boss) {
        auto required = BossCreateRequiredItemViewModelFactory::Bind(
            scene.world.rules,
            [](Tarnwick::Game::Model::Rules::PlayRules* rules, BossItemRef item, std::int32_t n) {
                return ferrox::Ref<IBossCreateRequiredItemViewModel>(
                    BossCreateRequiredItemViewModel::New(
                        ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules>(rules), item, n)
                        .Get());
            });
        auto digests = BossDigestFactory::Bind(
            System::Runtime::CompilerServices::Capture(scene.world.rules, scene.queue),
            [](System::Runtime::CompilerServices::Closure*, ferrox::Ref<SI::InfusionInfo> info) {
                return ferrox::Ref<System::Object>(info.Get()); // the summary stands in
            });
        // Records the event id of the boss whose fight would open, or "?" if the object is no boss
        // summary or has no state, so a wrong object shows up in the comparison.
        auto fight = BossGoToFight::Bind(fights, [](Journal* j, ferrox::Ref<System::Object> d) {
            auto* info = dynamic_cast<SI::InfusionInfo*>(d.Get());
            j->channels.push_back(info && info->state ? U(info->state->eventRef->id) : "?");
        });
        return BossCreationViewModel::New(scene.port, scene.world.rules, scene.orders, lobby,
                                          required, digests, scene.world.Boss(boss),
                                          steps.Step("close"), fight, nullptr);
    }
};

TEST_F(BossDialogTest, TheCreationDialogShowsTheRequirementsAndTheirStock) {
    Creation c;
    namespace RI = ::Vorn::Tarnwick::Game::Model::Reference::Items;
    // Exactly the two gems required, so the gems are not what keeps the boss locked; the level,
    // checked below as not reached, is.
    c.scene.world.state->inventory->set_Item(c.scene.world.Get<RI::ItemRef>("gem"), 2);
    auto vm = c.Make("needy");
    EXPECT_EQ(vm->reqLevel()->get_value(), 5);
    EXPECT_FALSE(vm->reqLevelReached()->get_value());
    // Without a mission, the text is empty and the requirement counts as completed, so it does not
    // lock the boss.
    EXPECT_EQ(U(vm->reqMission()->get_value()), "");
    EXPECT_TRUE(vm->reqMissionCompleted()->get_value());
    EXPECT_TRUE(vm->isLocked()->get_value());
    auto items = vm->reqItems();
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_EQ(items->get_Item(0)->reqCount()->get_value(), 2);
    EXPECT_EQ(items->get_Item(0)->curCount()->get_value(), 2);
    // The gem has no rarity in the data above, and Common is what shows for it.
    EXPECT_EQ(items->get_Item(0)->rarity()->get_value(), BossRarity::Common);
    EXPECT_EQ(c.Make("boss")->reqItems()->get_Count(), 0) << "no table, no entries";
    // The counterpart to "needy": a boss without requirements is not locked.
    EXPECT_FALSE(c.Make("boss")->isLocked()->get_value());
}

TEST_F(BossDialogTest, CreatingOpensTheNewBossesFightOnlyWhenItStandsAndAlwaysCloses) {
    Creation c;
    // The order makes nothing: the dialog only closes.
    c.Make("boss")->Create();
    // The order was sent, so the missing fight below is due to its result and not to a dialog that
    // did nothing.
    EXPECT_EQ(c.scene.orders->created, (std::vector<std::string>{"boss me"}));
    EXPECT_TRUE(c.fights->channels.empty());
    EXPECT_EQ(c.steps.log->channels, (std::vector<std::string>{"close"}));
    // The order makes the boss: its fight opens, then the dialog closes; the lobby is not asked.
    c.scene.orders->createIn = c.scene.world.rules;
    // Gives the new boss the scene's current time as its creation time, so it has just begun when
    // the dialog looks for it.
    c.scene.orders->createdAtMS = c.scene.Now();
    c.Make("boss")->Create();
    EXPECT_EQ(c.fights->channels, (std::vector<std::string>{"boss"}));
    // The first "close" is from the dialog before; the journal is shared, so this one adds a
    // second.
    EXPECT_EQ(c.steps.log->channels, (std::vector<std::string>{"close", "close"}));
    // Still none after two creations, which makes the single fetch below attributable to Close.
    EXPECT_EQ(c.scene.journal->Count("FetchActiveBossesOrder"), 0u);
    // Closing asks the lobby for the active bosses first.
    c.Make("boss")->Close();
    EXPECT_EQ(c.scene.journal->Count("FetchActiveBossesOrder"), 1u);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
