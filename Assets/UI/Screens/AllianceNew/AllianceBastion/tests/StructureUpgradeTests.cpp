// The structure upgrade screen's view model over the real alliance rules: effect values with
// their signs, the candidate's level, cost and lock, the purchase's order with its screen block
// lifted once by every end of it, the analytics event raised only for an accepted purchase, and
// the upgrade notifications of the structure's status changes; the upgrades list and its slots.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeNotification.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace W = Tarnwick::Game::Model::Warfare;
namespace GE = Tarnwick::Services::Analytics::GameEventTypes;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

class StructureUpgradeTest : public RulesTest {};

// The upgrade view model with recorders around it: orders keeps what was sent and lets a test
// answer or fail it later, while log takes the dialogs, the notifications, the screen blocks and
// the ways out.
struct Screen {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<RecordingBastionOrders> orders = ferrox::New<RecordingBastionOrders>();
    ferrox::Ref<StructureUpgradeViewModel> vm;
    // The candidate is given either as a rank, for an upgrade, or as a spec, for a specialisation;
    // the tests pass null for the other. Both are ids looked up in the world's records.
    Screen(BastionWorld& w, const char* structure, const char* rank, const char* spec) {
        auto& records = w.d.war.world;
        auto notify = ShowStructureUpgradeNotification::Bind(
            log,
            [](ShellLog* l, StructureStateRef s, EventType type, ferrox::Ref<System::Action<>>) {
                // Writes the event and the structure id into the same log as the other actions, so
                // a test can check their order too. Every type other than Started is written as
                // "finished".
                l->calls.push_back(
                    std::string(type == EventType::Started ? "started " : "finished ") +
                    Text(s->structureId));
            });
        vm = StructureUpgradeViewModel::New(
            S(structure), rank ? records.Get<W::StructureUpgradeRankRef>(rank) : nullptr,
            spec ? records.Get<W::StructureRef>(spec) : nullptr, w.d.player, orders, notify,
            log->MessageDialog(), log->EnableScreen(), log->Action("close"),
            log->Action("landing page"), w.Rules(), w.d.gameEvents);
        vm->Setup(w.d.timer);
    }
};

TEST_F(StructureUpgradeTest, EffectValuesCarryTheirSign) {
    EXPECT_EQ(SignedEffectValue(5), "+5");
    // Zero takes no sign; a plus is put before positive values alone.
    EXPECT_EQ(SignedEffectValue(0), "0");
    EXPECT_EQ(SignedEffectValue(-3), "-3");
    BastionWorld w(false);
    auto rank = w.d.war.world.Get<W::StructureUpgradeRankRef>("hqLineA_2");
    auto grade = rank->grade;
    // The grade is a record that others read as well, so its description is kept here and put back
    // at the end of the test.
    const auto kept = grade->effectDescriptionId;
    // The bar splits the description into two texts. In {eN_1} and {eN_2}, N counts the effects,
    // and the last digit picks the value at the rank before the candidate or at the candidate
    // itself.
    grade->effectDescriptionId = S("Soldiers {e1_1} allies {e2_1}|Soldiers {e1_2} allies {e2_2}");
    auto texts = UpgradeEffectTexts(rank.Get());
    // Rank 2 of capUp (1, 2, 3) and allies (2 at rank 1 only).
    EXPECT_EQ(texts.first, "Soldiers +1 allies +2");
    // At rank 2 the first effect has the value 2, giving "+2". The second effect has no value for
    // rank 2, so its placeholder stays in the text as written.
    EXPECT_EQ(texts.second, "Soldiers +2 allies {e2_2}");
    auto first = w.d.war.world.Get<W::StructureUpgradeRankRef>("hqLineA_1");
    // Rank 1 has no rank before it, so both current values read as an unsigned 0.
    EXPECT_EQ(UpgradeEffectTexts(first.Get()).first, "Soldiers 0 allies 0");
    grade->effectDescriptionId = kept;
}

TEST_F(StructureUpgradeTest, TheCandidatesLevelCostAndLock) {
    BastionWorld w(false);
    Screen rank2(w, "hq", "hqLineA_2", nullptr);
    EXPECT_TRUE(rank2.vm->isUpgrade()->get_value());
    // The cost and the lock belong to the candidate, rank 2, while the maximum level of 3 is that
    // of its whole line.
    EXPECT_EQ(rank2.vm->fundsCost()->get_value(), 30);
    EXPECT_EQ(rank2.vm->maxLevel()->get_value(), 3);
    EXPECT_EQ(rank2.vm->state()->get_value(), StructureMode::Operating);
    EXPECT_EQ(rank2.vm->lockType()->get_value(), LockType::AllianceLevelRequirement);
    EXPECT_EQ(Text(rank2.vm->shortLockDescription()->get_value()), "IDS_LEVEL_REQUIRED");
    // No operation is running on the structure, in keeping with the Operating mode above, so the
    // progress is 0.
    EXPECT_FLOAT_EQ(rank2.vm->operationProgress()->get_value(), 0.0f);
    // A specialisation is not an upgrade: it has a single level, its cost comes from the vault
    // record, and no alliance level locks it.
    Screen spec(w, "str_2", nullptr, "vault");
    EXPECT_FALSE(spec.vm->isUpgrade()->get_value());
    EXPECT_EQ(spec.vm->fundsCost()->get_value(), 50);
    EXPECT_EQ(spec.vm->maxLevel()->get_value(), 1);
    EXPECT_EQ(spec.vm->lockType()->get_value(), LockType::None);
    rank2.vm->Destroy();
    spec.vm->Destroy();
}

TEST_F(StructureUpgradeTest, APurchaseIsToldToAnalyticsOnlyWhenAcceptedAndEveryEndLiftsTheBlock) {
    // The ways a purchase can finish: an accepting or a refusing answer, an order that was not
    // sent, a screen destroyed before the answer, and a command that ends with no answer.
    enum class End { Passed, Refused, NothingSent, ScreenGone, Unanswered };
    for (End end :
         {End::Passed, End::Refused, End::NothingSent, End::ScreenGone, End::Unanswered}) {
        BastionWorld w(false);
        Screen screen(w, "str_2", nullptr, "vault");
        // A log apart from the screen's, so that an analytics event cannot be mistaken for an
        // entry of the shell.
        auto told = ferrox::New<ShellLog>();
        w.d.gameEvents->OnBastionStructureSpecializationStarted = GE::OnSpecializationStarted::Bind(
            told, [](ShellLog* l, ferrox::StringRef id, ferrox::Ref<W::StructureRef> spec) {
                l->calls.push_back("told " + Text(id) + " " + Text(spec->id));
            });
        // Has to be set before Purchase, which asks the orders to send at once.
        screen.orders->sendNothing = end == End::NothingSent;
        screen.vm->Purchase();
        if (end == End::NothingSent) {
            EXPECT_EQ(screen.log->blocks, 0);
            // rfind with position 0 compares the start of the string alone, so this accepts any
            // error text after the "message IDS_ERROR" prefix.
            EXPECT_EQ(screen.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
            EXPECT_TRUE(told->calls.empty());
            screen.vm->Destroy();
            continue;
        }
        ASSERT_EQ(screen.orders->sent, (std::vector<std::string>{"specialize str_2 as vault"}));
        EXPECT_EQ(screen.log->blocks, 1);
        EXPECT_TRUE(told->calls.empty()); // not before the answer
        // A second press while the first order is still unanswered must not send another one; the
        // size of 1 below proves it.
        screen.vm->Purchase();
        EXPECT_EQ(screen.orders->sent.size(), 1u);
        if (end == End::Unanswered) {
            // The order's command ends without an answer: the block goes, the refusal shows,
            // and a late failure call does nothing more.
            ASSERT_EQ(screen.orders->failures.size(), 1u);
            screen.orders->failures[0]->Invoke();
            EXPECT_EQ(screen.log->blocks, 0);
            EXPECT_EQ(screen.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
            // The number of entries after the first failure; the repeated failure call must leave
            // it unchanged, so the message is not shown twice.
            const std::size_t shown = screen.log->calls.size();
            screen.orders->failures[0]->Invoke();
            EXPECT_EQ(screen.log->calls.size(), shown);
            EXPECT_TRUE(told->calls.empty());
            screen.vm->Destroy();
            continue;
        }
        if (end == End::ScreenGone) {
            screen.vm->Destroy();
            EXPECT_EQ(screen.log->blocks, 0);
            // The late answer is an accepting one, yet it finds the screen destroyed: the block,
            // already lifted by Destroy, is not lifted again and analytics hear nothing.
            screen.orders->Answer(0, true);
            EXPECT_EQ(screen.log->blocks, 0);
            EXPECT_TRUE(told->calls.empty());
            continue;
        }
        // The refusal carries a real validation reason, so the error message is shown for an
        // answer that did arrive.
        screen.orders->Answer(0, end == End::Passed,
                              end == End::Passed
                                  ? ValidationResult::Passed
                                  : ValidationResult::RankDoesntHavePermissionToUpgradeStructure);
        EXPECT_EQ(screen.log->blocks, 0);
        if (end == End::Passed)
            EXPECT_EQ(told->calls, (std::vector<std::string>{"told str_2 vault"}));
        else {
            EXPECT_TRUE(told->calls.empty());
            EXPECT_EQ(screen.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
        }
        screen.vm->Destroy();
        // Destroy after a finished purchase must not lift the block a second time, which would
        // move the count away from zero.
        EXPECT_EQ(screen.log->blocks, 0);
    }
}

TEST_F(StructureUpgradeTest, TheStructuresStatusChangesShowTheNotificationsOfThatStructureOnly) {
    BastionWorld w(false);
    Screen screen(w, "str_2", nullptr, "vault");
    // The flag says whether the operation started (true) or finished (false). This event is for
    // another structure, so it leaves no entry in the log below.
    w.d.player->structure.Raise(S("str_3"), true);
    w.d.player->structure.Raise(S("str_2"), true);
    w.d.player->structure.Raise(S("str_2"), false);
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"started str_2", "finished str_2"}));
    w.d.player->allianceChanged.Raise();
    EXPECT_EQ(screen.log->calls.back(), "landing page");
    screen.vm->Destroy();
    w.d.player->structure.Raise(S("str_2"), true);
    // Three entries are the two notifications and the landing page. The event raised after Destroy
    // adds none, so the view model has left it.
    EXPECT_EQ(screen.log->calls.size(), 3u);
}

TEST_F(StructureUpgradeTest, TheTutorialsCloseOfThisScreenClosesItWhileItIsOpen) {
    BastionWorld w(false);
    // The exclusions belong to the player's rules in the same world, which is where the open
    // screen hears of new ones.
    auto* exclusions = w.d.war.world.player.rules->GetExclusions();
    Screen screen(w, "str_2", nullptr, "vault");
    // A close of another screen leaves this one open.
    exclusions->AddExclusion(Ex::UI_CloseScreen::Create(UIScreen::AllianceStructure));
    EXPECT_TRUE(screen.log->calls.empty());
    // WarehouseUpgrade is the screen id this view model answers to; adding its close exclusion
    // runs the close action once.
    exclusions->AddExclusion(Ex::UI_CloseScreen::Create(UIScreen::WarehouseUpgrade));
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"close"}));
    // A destroyed screen no longer hears the exclusions.
    screen.vm->Destroy();
    exclusions->AddExclusion(Ex::UI_CloseScreen::Create(UIScreen::WarehouseUpgrade));
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"close"}));
    exclusions->RemoveAllExclusions();
}

TEST_F(StructureUpgradeTest, TheNotificationClosesOnceHoweverManyClosersFire) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    auto structure = w.d.war.A().GetStructure(S("hq"));
    auto vm = StructureUpgradeNotificationViewModel::New(
        structure, EventType::Finished, log->Action("hide"), log->Action("close upgrade screen"),
        w.Rules());
    EXPECT_EQ(vm->eventType()->get_value(), EventType::Finished);
    // Compared with the name in the structure's own record, so the check does not depend on the
    // wording of the data.
    EXPECT_EQ(Text(vm->structureName()->get_value()), Text(structure->structureRef->get_name()));
    EXPECT_EQ(std::string(UpgradeNotificationCaptionKey(EventType::Started)),
              "IDS_INITIATED_UPGRADE_OF");
    EXPECT_EQ(std::string(UpgradeNotificationCaptionKey(EventType::Finished)),
              "IDS_FINISHED_UPGRADE_OF");
    // The button, the animation's end and the two timers.
    for (int i = 0; i < 4; ++i)
        vm->Close();
    // Four calls leave one pair of entries: the notification hides itself first and then closes
    // the upgrade screen, and later calls find it closed.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"hide", "close upgrade screen"}));
    vm->Destroy();
}

// The candidates the slot factory was given, in order.
std::vector<std::string>& Offered() {
    // A local static lives as long as the process, so entries of earlier tests remain in it; a
    // test that compares the list has to clear it first.
    static std::vector<std::string> offered;
    return offered;
}

// Makes real slots but notes each "id: candidate" pair before building one, so a test can see what
// the list asked for and in which order. The slots get an action that does nothing, as no test
// here presses them.
ferrox::Ref<StructureUpgradeSlotViewModelFactory> Slots(BastionWorld& w) {
    return StructureUpgradeSlotViewModelFactory::Bind(
        w.d.player, [](Tarnwick::Game::Operators::Tests::FakeDigest* digest, ferrox::StringRef id,
                       EntityRefRef candidate) {
            Offered().push_back(Text(id) + ": " + Text(candidate->id));
            return ferrox::Ref<IStructureUpgradeSlotViewModel>(StructureUpgradeSlotViewModel::New(
                id, candidate, ferrox::Ref<System::Object>(digest),
                System::Action<>::Static([] {})));
        });
}

TEST_F(StructureUpgradeTest, TheListOffersTheNextRanksThenTheSpecialisations) {
    BastionWorld w(false);
    Offered().clear();
    auto hq = StructureUpgradesListViewModel::New(S("hq"), w.d.player, Slots(w));
    // Two upgrade lines give one candidate each: rank 2 of line A and rank 1 of line B. The latter
    // is offered although its slot reports the maximum level, so a finished line keeps its place
    // in the list.
    EXPECT_EQ(hq->items()->get_Count(), 2);
    auto warehouse = StructureUpgradesListViewModel::New(S("str_1"), w.d.player, Slots(w));
    EXPECT_EQ(warehouse->items()->get_Count(), 2);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"hq: hqLineA_2", "hq: hqLineB_1", "str_1: tower",
                                                   "str_1: vault"}));
    hq->Destroy();
    warehouse->Destroy();
}

TEST_F(StructureUpgradeTest, ASlotsStatusAndTexts) {
    BastionWorld w(false);
    auto& records = w.d.war.world;
    // The candidate is rank 2, but the slot shows the level already reached: 1 of 3. The lock
    // level of 2 is the one the candidate itself asks for.
    auto next = StructureUpgradeSlotViewModel::New(
        S("hq"), EntityRefRef(records.Get<W::StructureUpgradeRankRef>("hqLineA_2").Get()),
        w.d.player, System::Action<>::Static([] {}));
    next->Setup(w.d.timer);
    EXPECT_EQ(next->status()->get_value(), StructureItemStatus::Upgrade);
    EXPECT_EQ(Text(next->statusDescription()->get_value()), "UPGRADE: 1[66ffff]/3[-]");
    EXPECT_EQ(next->upgradeLevel()->get_value(), 1);
    EXPECT_EQ(next->upgradeLevelCap()->get_value(), 3);
    EXPECT_EQ(next->lockType()->get_value(), LockType::AllianceLevelRequirement);
    EXPECT_EQ(next->lockLevel()->get_value(), 2);
    EXPECT_FLOAT_EQ(next->operationProgress()->get_value(), 0.0f);
    // Line B has a single rank and the structure holds it, so level and cap are both 1 and the
    // status changes from an upgrade to the maximum.
    auto complete = StructureUpgradeSlotViewModel::New(
        S("hq"), EntityRefRef(records.Get<W::StructureUpgradeRankRef>("hqLineB_1").Get()),
        w.d.player, System::Action<>::Static([] {}));
    EXPECT_EQ(complete->status()->get_value(), StructureItemStatus::MaxLevelReached);
    EXPECT_EQ(Text(complete->statusDescription()->get_value()), "MAXIMUM LEVEL: 1[66ffff]/1[-]");
    EXPECT_EQ(complete->upgradeLevel()->get_value(), 1);
    auto spec = StructureUpgradeSlotViewModel::New(
        S("str_1"), EntityRefRef(records.Get<W::StructureRef>("vault").Get()), w.d.player,
        System::Action<>::Static([] {}));
    EXPECT_EQ(spec->status()->get_value(), StructureItemStatus::Specialize);
    // A specialisation has no levels to count, so its text is the bare word without the "1/3"
    // part.
    EXPECT_EQ(Text(spec->statusDescription()->get_value()), "UPGRADE");
    EXPECT_EQ(spec->upgradeCost()->get_value(), 50);
    for (auto& slot : {next, complete, spec})
        slot->Destroy();
}

// Counts the handlers on the structure event. The delegate is null while nobody listens, which
// must read as 0 and not be dereferenced.
std::size_t Listeners(BastionWorld& w) {
    auto& handlers = w.d.player->structure.handlers;
    return handlers ? handlers->GetInvocationList().size() : 0;
}

TEST_F(StructureUpgradeTest, StatusEventsRefreshTheListOfThatStructureAndEverySlot) {
    BastionWorld w(false);
    auto rank = w.d.war.world.Get<W::StructureUpgradeRankRef>("hqLineA_2");
    const std::int32_t lock = rank->levelLock;
    // Taken before the list and the slot exist, because the world may have listeners of its own;
    // the end of the test compares with this number and not with zero.
    const std::size_t listeners = Listeners(w);
    auto list = StructureUpgradesListViewModel::New(S("hq"), w.d.player, Slots(w));
    auto slot = StructureUpgradeSlotViewModel::New(S("hq"), EntityRefRef(rank.Get()), w.d.player,
                                                   System::Action<>::Static([] {}));
    ASSERT_EQ(list->items()->get_Count(), 2);
    ASSERT_EQ(slot->lockType()->get_value(), LockType::AllianceLevelRequirement);
    // The structure loses a grade and the rank's lock goes, with no bastion event between.
    auto ranks = w.d.war.A().GetStructure(S("hq"))->upgradeRanks;
    // Changes the data silently, so the list and the slot still show the old state until an event
    // makes them read again.
    ranks->RemoveAt(ranks->Count() - 1);
    rank->levelLock = 0;
    // The order of the rows matters. The event for str_3 comes first, while the list is still
    // stale, and must leave it at 2 items; the one for hq then brings it to 1.
    struct Case {
        const char* structure;
        bool started;
        std::int32_t items;
    } const cases[] = {
        {"str_3", true, 2}, // another structure: the list stays, the slot refreshes
        {"hq", false, 1},   // this structure, whether started or finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        w.d.player->structure.Raise(S(c.structure), c.started);
        EXPECT_EQ(list->items()->get_Count(), c.items);
        // Checked in both rounds: the slot for hq drops its lock already on the event of str_3, so
        // it refreshes whatever structure the event names.
        EXPECT_EQ(slot->lockType()->get_value(), LockType::None);
    }
    slot->Destroy();
    list->Destroy();
    // The lock was changed on the rank's record itself, so its old value is put back.
    rank->levelLock = lock;
    // The list and every slot left the event; a later one reaches none of them.
    EXPECT_EQ(Listeners(w), listeners);
    w.d.player->structure.Raise(S("hq"), true);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
