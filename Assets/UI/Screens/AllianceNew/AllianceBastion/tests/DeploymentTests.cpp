// The structure deployment screen's view model over the real digest: the structure's values,
// a health bar never divided by a zero maximum, the two tabs' list view models made on demand
// and destroyed when the tab changes, the structure read again when its own upgrade ends, the
// screen leaving when a war starts, and the tutorial's close after more than 0.2 s of ticks.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/HQDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

// Tests the deployment screens of a structure and of the headquarters, the list of soldier slots
// and the single slot, each on a fresh BastionWorld. The actions and factories handed to the view
// models write into a ShellLog, from which a test reads which list was made and where the screen
// wanted to go. A test changes the world by posting soldiers, adding exclusions or starting a war,
// and the view model learns of it through a signal or a direct call of its handler. Two tests
// reach below the shown values, to _structureInfo and _soldierInfo, to tell a fresh reading from
// an old one or to set up a rare soldier.
class DeploymentTest : public RulesTest {};

TEST_F(DeploymentTest, TheHealthBarNeverDividesByAZeroMaximum) {
    struct Case {
        std::int32_t hp, max;
        float fraction;
    } cases[] = {{50, 100, 0.5f}, {0, 100, 0.0f}, {0, 0, 0.0f}, {30, 0, 0.0f}, {10, -5, 0.0f}};
    for (const Case& c : cases) {
        const float f = HealthFraction(c.hp, c.max);
        // In floating point 0/0 is not a number and 30/0 is infinite; a maximum of zero or less
        // has to give 0 before any division. The negative case would otherwise come out as 10 / -5
        // = -2.
        EXPECT_TRUE(std::isfinite(f)) << c.hp << "/" << c.max;
        EXPECT_FLOAT_EQ(f, c.fraction) << c.hp << "/" << c.max;
    }
}

// A deployment screen for one structure whose list factories and exits all write into the log,
// which comes first because the constructor binds the factories to it.
struct Deployment {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<StructureDeploymentViewModel> vm;
    Deployment(BastionWorld& w, const char* structureId) {
        auto slots =
            StructureSlotsListViewModelFactory::Bind(log, [](ShellLog* l, ferrox::StringRef id) {
                // The entry carries the id, which proves that the screen asked for the list of its
                // own structure.
                l->calls.push_back("slots of " + Text(id));
                auto list = ferrox::New<TestSlotsList>();
                list->structureId = Text(id);
                // Only the soldiers' list reports its end; the upgrades' list is noted when made
                // and not when it goes.
                list->add_onDestroyed(
                    System::Action<>::Bind(ferrox::Ref<ShellLog>(l), [](ShellLog* log) {
                        log->calls.push_back("slots gone");
                    }));
                return ferrox::Ref<IStructureSlotsListViewModel>(list);
            });
        auto upgrades = StructureUpgradesListViewModelFactory::Bind(log, [](ShellLog* l,
                                                                            ferrox::StringRef id) {
            l->calls.push_back("upgrades of " + Text(id));
            return ferrox::Ref<IStructureUpgradesListViewModel>(ferrox::New<TestUpgradesList>());
        });
        // Each exit is an action that logs its own name, so a single entry tells which way the
        // screen left.
        vm = StructureDeploymentViewModel::New(S(structureId), w.Digest(),
                                               log->Action("landing page"), slots, upgrades,
                                               log->Action("bastion"), log->Action("profile"),
                                               log->Action("back"), w.Rules(), w.d.timer);
    }
};

TEST_F(DeploymentTest, TheStructureAndItsTabsListsMadeOnDemand) {
    BastionWorld w(false);
    Deployment screen(w, "str_1");
    auto& vm = *screen.vm;
    auto record = w.d.digest->GetInfo()->GetStructureInfo(false, S("str_1"));
    EXPECT_EQ(Text(vm.structureName()->get_value()), Text(record->name));
    // Counts the soldier posted there, p1, and not the three places of the structure.
    EXPECT_EQ(vm.playerSlots()->get_value(), 1);
    EXPECT_EQ(vm.maxHealth()->get_value(), record->maxHp);
    EXPECT_TRUE(vm.isEnabled()->get_value());
    EXPECT_TRUE(screen.log->calls.empty()); // no list before the tab is read
    // This is the property and not its value: reading it again after a change of tab gives the
    // list of the new tab.
    auto first = vm.structureDeploymentViewModel();
    // The first reading makes the soldiers' list.
    EXPECT_TRUE(dynamic_cast<TestSlotsList*>(first->get_value().Get()));
    vm.structureDeploymentMode()->set_value(StructureDeploymentMode::Structures);
    EXPECT_TRUE(dynamic_cast<TestUpgradesList*>(first->get_value().Get()));
    // The old list is gone before the new one is made, so two lists never live side by side here.
    EXPECT_EQ(screen.log->calls,
              (std::vector<std::string>{"slots of str_1", "slots gone", "upgrades of str_1"}));
    vm.Destroy();
}

TEST_F(DeploymentTest,
       AWarStartingLeavesForTheBastionAndTheTutorialsCloseBacksOutAfterAFifthOfASecond) {
    BastionWorld w(false);
    Deployment screen(w, "str_1");
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(
        Ex::UI_CloseScreen::Create(UIScreen::AllianceStructure));
    // Two ticks of 0.1 reach 0.2 s without passing it, and the close needs more than that.
    screen.vm->HandleOnTick(0.1f);
    screen.vm->HandleOnTick(0.1f);
    EXPECT_TRUE(screen.log->calls.empty());
    // 0.25 s in all, now past the threshold.
    screen.vm->HandleOnTick(0.05f);
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"back"}));
    screen.vm->HandleOnTick(1.0f);
    // The close backs out once; a further full second of ticks adds no second "back".
    EXPECT_EQ(screen.log->calls.size(), 1u);
    w.d.StartWar();
    // The screen still listens after backing out, because only Destroy ends it.
    EXPECT_EQ(screen.log->calls.back(), "bastion");
    screen.vm->Destroy();
}

TEST_F(DeploymentTest, TheStructureIsReadAgainOnlyWhenItsOwnUpgradeEnds) {
    BastionWorld w(false);
    Deployment screen(w, "str_1");
    // Each reading of the bastion makes a new record of the structure: a record replaced is a
    // structure read again. (The digest also re-syncs the whole bastion on an upgrade's news,
    // which reads every structure again; the handler's own filter is held here.)
    const auto held = screen.vm->_structureInfo;
    // Held by reference, so the old record stays alive and a new one cannot turn up at the same
    // address.
    ASSERT_TRUE(held);
    struct Case {
        const char* structure;
        bool started;
        bool reread;
    } cases[] = {{"str_2", false, false}, {"str_1", true, false}, {"str_1", false, true}};
    // The case that reads again stands last: after it the record differs from the held one for
    // good, and a later false could no longer be told.
    for (const Case& c : cases) {
        screen.vm->HandleOnStructureUpgradeStatusChanged(S(c.structure), c.started);
        EXPECT_EQ(screen.vm->_structureInfo.Get() != held.Get(), c.reread)
            << c.structure << (c.started ? " started" : " done");
    }
    // The new record describes the same structure, so the name has not changed.
    EXPECT_EQ(Text(screen.vm->structureName()->get_value()), Text(held->name));
    EXPECT_TRUE(screen.log->calls.empty());
    screen.vm->Destroy();
}

TEST_F(DeploymentTest, AWarStateChangeWithoutAWarLeavesTheScreenOpen) {
    BastionWorld w(false);
    Deployment screen(w, "str_1");
    // Starts noting the digest's events, which are searched below.
    w.d.Record();
    w.d.AnswerWarState(Tarnwick::Game::Operators::Tests::PassedSync());
    const auto& events = w.d.Events();
    // Shows that the change was really announced; without this the empty log would prove nothing
    // about how the screen reacts to it.
    EXPECT_NE(std::find(events.begin(), events.end(), "WarStateChanged"), events.end());
    EXPECT_TRUE(screen.log->calls.empty());
    screen.vm->Destroy();
}

TEST_F(DeploymentTest, ATutorialForcedTabWinsOverThePlayersChoiceAndHearsTheUpgradesButton) {
    using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    namespace TE = Tarnwick::Game::Model::Tutorial::Enums;
    // The actions below are made from lambdas that capture nothing, so they reach the local list
    // through a static pointer.
    static std::vector<int>* s_heard = nullptr;
    std::vector<int> heard;
    s_heard = &heard;
    BastionWorld w(false);
    Deployment screen(w, "str_1");
    auto& vm = *screen.vm;
    auto* exclusions = w.d.war.world.player.rules->GetExclusions();
    exclusions->AddExclusion(
        Ex::UI_ForceStructureDeployTab::Create(TE::StructureDeploymentMode::Structures));
    exclusions->AddExclusion(Ex::UI_OnElementPressed::Create(
        UIElement::AllianceUpgradesButton,
        System::Action<UIElement>::Static([](UIElement e) { s_heard->push_back(int(e)); })));
    // The offset of 1000 keeps screens apart from interface elements in the one list of numbers.
    exclusions->AddExclusion(Ex::UI_OnScreenDestroyed::Create(
        UIScreen::AllianceStructure,
        System::Action<UIScreen>::Static([](UIScreen s) { s_heard->push_back(1000 + int(s)); })));
    vm.structureDeploymentMode()->set_value(StructureDeploymentMode::Structures);
    // One entry, the element's number as the handler pushed it: the press was heard once.
    EXPECT_EQ(heard, std::vector<int>{28});
    // The player taps the soldiers' tab: the tutorial puts the upgrades back.
    vm.structureDeploymentMode()->set_value(StructureDeploymentMode::Soldiers);
    // The setter accepts the player's choice, but the value read back is the forced tab.
    EXPECT_EQ(vm.structureDeploymentMode()->get_value(), StructureDeploymentMode::Structures);
    EXPECT_TRUE(
        dynamic_cast<TestUpgradesList*>(vm.structureDeploymentViewModel()->get_value().Get()));
    // Drops whatever the forced switch added, so that only the entry from the destruction remains.
    heard.clear();
    vm.Destroy();
    // 1000 plus the number of the screen, 15.
    EXPECT_EQ(heard, std::vector<int>{1015});
    // The list dies with this test, so the static pointer must not keep its address.
    s_heard = nullptr;
}

// The first places go to the soldiers and the rest are null ids up to the cap. A structure without
// places, or one that is not found, gives an empty list and not an error.
TEST_F(DeploymentTest, AStructuresSlotsAreItsSoldiersThenEmptyPlacesUpToItsCap) {
    BastionWorld w(false, false, true); // p1 and p2 in str_1 and str_2
    struct Case {
        const char* structure;
        std::vector<std::string> ids;
    } cases[] = {
        {"str_1", {"p1", "<null>", "<null>"}}, // a warehouse holds three in this alliance
        {"str_2", {"p2", "<null>", "<null>"}},
        {"str_4", {"<null>", "<null>", "<null>"}},
        {"hq", {}},     // the headquarters has no places
        {"str_99", {}}, // nor has a structure the bastion does not hold
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        // An empty place is a null id, which Text writes as "<null>".
        for (const auto& id : SlotIds(w.Digest().Get(), S(c.structure)))
            ids.push_back(Text(id));
        EXPECT_EQ(ids, c.ids) << c.structure;
    }
    // More soldiers than places: the list stays whole.
    w.d.war.Post(false, "p3", "str_1");
    w.d.war.Post(false, "p4", "str_1");
    w.d.war.Post(false, "p5", "str_1");
    // Posts are made in the simulated war; the digest sees them only after the bastion state is
    // applied.
    w.d.Rules().ApplyBastionState(false);
    // p1, p3, p4 and p5 make four against a cap of three: nobody is cut off and no empty place is
    // added.
    EXPECT_EQ(SlotIds(w.Digest().Get(), S("str_1")).size(), 4u);
}

// The soldier and keycard dialogs a slot opens, each call written into the log.
struct LoggedDialogs {
    // Declared first because the two dialogs below are bound to it when the struct is initialised.
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    // Receives the structure first and then the player, and the player may be null.
    ferrox::Ref<AssignSoldier> soldiers =
        AssignSoldier::Bind(log, [](ShellLog* l, ferrox::StringRef s, ferrox::StringRef p) {
            l->calls.push_back("soldier " + Text(s) + " " + Text(p));
        });
    ferrox::Ref<AssignKeycard> keycards =
        AssignKeycard::Bind(log, [](ShellLog* l, ferrox::StringRef s, ferrox::StringRef p) {
            l->calls.push_back("keycard " + Text(s) + " " + Text(p));
        });
};

TEST_F(DeploymentTest, ASlotShowsItsSoldierAndOpensTheDialogsForItsPlace) {
    BastionWorld w(false);
    LoggedDialogs dialogs;
    auto& log = dialogs.log;
    auto& soldiers = dialogs.soldiers;
    auto& keycards = dialogs.keycards;
    auto filled = SoldierDeploymentSlotViewModel::New(w.Rules(), S("str_1"), S("p1"), w.Digest(),
                                                      soldiers, keycards);
    EXPECT_FALSE(filled->isEmpty()->get_value());
    // More than 1, the fallback of an empty slot, so the value has to come from the soldier.
    EXPECT_GT(filled->powerMax()->get_value(), 1);
    EXPECT_TRUE(filled->canAssignKeycard()->get_value()); // p1 leads the alliance
    EXPECT_FALSE(filled->isKeycardAssigned()->get_value());
    // A null player id makes an empty place.
    auto empty = SoldierDeploymentSlotViewModel::New(w.Rules(), S("str_1"), nullptr, w.Digest(),
                                                     soldiers, keycards);
    EXPECT_TRUE(empty->isEmpty()->get_value());
    EXPECT_EQ(empty->power()->get_value(), 0);
    // Power 0 against a maximum of 1, so a bar drawn from them has no zero maximum.
    EXPECT_EQ(empty->powerMax()->get_value(), 1);
    EXPECT_EQ(empty->playerLevel()->get_value(), 1);
    filled->AssignKeycard();
    empty->AssignSoldier();
    // An empty place still knows its structure and passes a null player, so the dialog can tell
    // filling a place from replacing a soldier.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"keycard str_1 p1", "soldier str_1 <null>"}));
    filled->Destroy();
    empty->Destroy();
}

// Slots are matched by player id, all empty places alike: a soldier's slot stays the same view
// model while the others come and go, and only the ids that are new get a view model made.
TEST_F(DeploymentTest, TheSlotListKeepsASoldiersSlotWhileOthersComeAndGo) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    // Set before the list is built, since the list asks the factory for its slots at once and the
    // factory reads the world from here.
    log->context = &w;
    auto factory = SoldierDeploymentSlotViewModelFactory::Bind(
        log, [](ShellLog* l, ferrox::StringRef structureId, ferrox::StringRef playerId) {
            // One entry for each view model made, so the size of the log counts the slots that
            // were not reused.
            l->calls.push_back("make " + Text(playerId));
            auto* world = static_cast<BastionWorld*>(l->context);
            return ferrox::Ref<ISoldierDeploymentSlotViewModel>(SoldierDeploymentSlotViewModel::New(
                world->Rules(), structureId, playerId, world->Digest(), nullptr, nullptr));
        });
    auto list = StructureSlotsListViewModel::New(S("str_1"), w.Digest(), factory);
    auto items = list->items();
    ASSERT_EQ(items->get_Count(), 3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"make p1", "make <null>", "make <null>"}));

    w.d.war.Post(false, "p3", "str_1");
    w.d.Rules().ApplyBastionState(false);
    list->HandleBastionChanged();
    ASSERT_EQ(items->get_Count(), 3);
    // The ids go from p1 and two nulls to p1, p3 and one null. p1 and one empty slot are kept, so
    // the count rises from 3 to 4.
    EXPECT_EQ(log->calls.size(), 4u) << "only p3 is new";
    EXPECT_EQ(log->calls.back(), "make p3");
    // p3 comes after p1 and before the empty place. The reference is kept to compare the object
    // itself later.
    ferrox::Ref<ISoldierDeploymentSlotViewModel> p3 = items->get_Item(1);

    // p1 leaves: p3 keeps its view model, one more empty place is made.
    w.d.war.ClearSoldiers();
    // Posted anew after the clearing, so the soldier stays although the whole bastion was
    // rewritten.
    w.d.war.Post(false, "p3", "str_1");
    w.d.Rules().ApplyBastionState(false);
    list->HandleBastionChanged();
    ASSERT_EQ(items->get_Count(), 3);
    // The same object, moved from index 1 to index 0 when p1 left.
    EXPECT_EQ(items->get_Item(0).Get(), p3.Get());
    EXPECT_EQ(log->calls.size(), 5u);
    // p3 and one empty slot are kept; the second empty place is the only one missing, which makes
    // the fifth entry.
    EXPECT_EQ(log->calls.back(), "make <null>");
    EXPECT_FALSE(items->get_Item(0)->isEmpty()->get_value());
    EXPECT_TRUE(items->get_Item(1)->isEmpty()->get_value());
    EXPECT_TRUE(items->get_Item(2)->isEmpty()->get_value());
    list->Destroy();
}

// A soldier the war information does not hold shows as an empty place, yet its id still goes to
// the dialogs.
TEST_F(DeploymentTest, ASlotWhoseSoldierIsUnknownIsEmptyButKeepsItsId) {
    BastionWorld w(false);
    LoggedDialogs dialogs;
    auto& log = dialogs.log;
    auto& soldiers = dialogs.soldiers;
    auto& keycards = dialogs.keycards;
    // A valid id that no soldier in the war information carries.
    auto ghost = SoldierDeploymentSlotViewModel::New(w.Rules(), S("str_1"), S("ghost"), w.Digest(),
                                                     soldiers, keycards);
    // Emptiness follows from the missing soldier record and not from the id, which is set.
    EXPECT_TRUE(ghost->isEmpty()->get_value());
    EXPECT_EQ(Text(ghost->playerName()->get_value()), "");
    EXPECT_EQ(Text(ghost->playerClassIcon()->get_value()), "");
    EXPECT_EQ(ghost->playerTrainingLevel()->get_value(), 0);
    EXPECT_FALSE(ghost->isKeycardAssigned()->get_value());
    ghost->AssignSoldier();
    ghost->AssignKeycard();
    // The dialogs get the id as it was given, where a truly empty place would pass null.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"soldier str_1 ghost", "keycard str_1 ghost"}));
    ghost->Destroy();
}

TEST_F(DeploymentTest, ASlotsPortraitAndTrainingFollowItsTeamLeader) {
    BastionWorld w(false);
    // The dialogs may be null here, as no button of the slot is pressed.
    auto slot = SoldierDeploymentSlotViewModel::New(w.Rules(), S("str_1"), S("p1"), w.Digest(),
                                                    nullptr, nullptr);
    struct Case {
        const char* leader; // null: no team leader at all
        std::int32_t training;
        std::int32_t shownTraining;
    } cases[] = {{nullptr, -1, 0}, {"", 0, 0}, {"ag_nobody", 4, 4}, {"", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leader ? c.leader : "<null>");
        // A record made by hand, because the world's own soldiers do not offer these pairs of
        // leader and training.
        auto soldier = Tarnwick::Game::Model::Warfare::SoldierInfo::New();
        soldier->playerId = S("p1");
        // A null reference and an empty string are two different cases, so null must not go
        // through S.
        soldier->teamLeaderRefId = c.leader ? S(c.leader) : ferrox::StringRef();
        soldier->teamLeaderTrainingLevel = c.training;
        // Placed straight into the slot; the handler called next shows its values from this
        // record.
        slot->_soldierInfo = soldier;
        slot->HandleOnRosterSynced();
        // The slot counts as filled as soon as it has a soldier record, with or without a leader.
        EXPECT_FALSE(slot->isEmpty()->get_value());
        EXPECT_EQ(Text(slot->playerIcon()->get_value()), "") << "no agent of that id";
        // -1 is shown as 0 and other levels as they are. The 4 of ag_nobody shows that the level
        // does not depend on finding the agent.
        EXPECT_EQ(slot->playerTrainingLevel()->get_value(), c.shownTraining);
    }
    slot->Destroy();
}

// The tutorial can disable the slot's buttons while it keeps the keycard button usable.
TEST_F(DeploymentTest, TheTutorialDisablesTheSlotsButtonsAndMayKeepItsKeycardButton) {
    BastionWorld w(false);
    using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    auto slot = SoldierDeploymentSlotViewModel::New(w.Rules(), S("str_1"), S("p1"), w.Digest(),
                                                    nullptr, nullptr);
    auto& exclusions = *w.d.war.world.player.rules->GetExclusions();
    // The exception outranks the ban for the keycard button alone: with both set, the slot's
    // buttons are off and that one is on.
    struct Case {
        bool disableDeploy, enableKeycard;
        bool buttons, keycardButton;
    } cases[] = {{false, false, true, true},
                 {true, false, false, false},
                 {true, true, false, true},
                 {false, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.disableDeploy) + std::to_string(c.enableKeycard));
        // Made anew for each case and held under the base type, which adding and removing share.
        ferrox::Ref<Ex::Exclusion> disable =
            Ex::UI_DisableElement::Create(UIElement::SoldierDeployButtons);
        ferrox::Ref<Ex::Exclusion> enable =
            Ex::UI_EnableElement::Create(UIElement::AssignKeycardButton);
        if (c.disableDeploy)
            exclusions.AddExclusion(disable);
        if (c.enableKeycard)
            exclusions.AddExclusion(enable);
        // The slot takes in the current exclusions when this handler runs.
        slot->HandleOnRosterSynced();
        EXPECT_EQ(slot->isButtonsEnabled()->get_value(), c.buttons);
        EXPECT_EQ(slot->isAssignCardButtonEnabled()->get_value(), c.keycardButton);
        // Both are removed whichever were added, so each case starts without either.
        exclusions.RemoveExclusion(disable);
        exclusions.RemoveExclusion(enable);
    }
    slot->Destroy();
}

TEST_F(DeploymentTest, TheHeadquartersIsReadAgainWhenItsUpgradeEndsNotWhenItStarts) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    auto upgrades =
        StructureUpgradesListViewModelFactory::Bind(log, [](ShellLog*, ferrox::StringRef) {
            return ferrox::Ref<IStructureUpgradesListViewModel>(ferrox::New<TestUpgradesList>());
        });
    auto vm = HQDeploymentViewModel::New(S("hq"), w.Digest(), log->Action("landing page"), upgrades,
                                         log->Action("bastion"), log->Action("profile"),
                                         log->Action("back"), w.Rules());
    auto list = vm->structureDeploymentViewModel();
    // The screen opens on the upgrades' tab and has a list; the null looked for below means
    // something only if there was one before.
    ASSERT_TRUE(list->get_value());
    // The tab is written without a signal: the list shows the old tab until the structure is
    // read again.
    vm->structureDeploymentMode()->set_value(StructureDeploymentMode::Soldiers);
    struct Case {
        const char* structure;
        bool started;
        bool reread;
    } cases[] = {{"hq", true, false}, {"hq", false, true}};
    // (Any upgrade's end also re-syncs the bastion through the war digest, which reads the
    // structure again whichever structure it was.)
    for (const Case& c : cases) {
        // Raised as a signal, so this also checks that the view model has subscribed to it.
        w.d.player->structure.Raise(S(c.structure), c.started);
        // With the soldiers' tab chosen, a fresh reading finds no list for the headquarters, so a
        // null value is the sign of it. The start comes before the end, because the list stays
        // null once it is gone.
        EXPECT_EQ(!list->get_value(), c.reread)
            << c.structure << (c.started ? " started" : " done");
    }
    vm->Destroy();
}

TEST_F(DeploymentTest, TheHeadquartersShowsOnlyItsUpgradeList) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    auto upgrades =
        StructureUpgradesListViewModelFactory::Bind(log, [](ShellLog* l, ferrox::StringRef id) {
            l->calls.push_back("upgrades of " + Text(id));
            return ferrox::Ref<IStructureUpgradesListViewModel>(ferrox::New<TestUpgradesList>());
        });
    // The headquarters takes no factory for soldier slots, only the one for upgrades.
    auto vm = HQDeploymentViewModel::New(S("hq"), w.Digest(), log->Action("landing page"), upgrades,
                                         log->Action("bastion"), log->Action("profile"),
                                         log->Action("back"), w.Rules());
    EXPECT_EQ(Text(vm->structureName()->get_value()),
              Text(w.d.digest->GetInfo()->GetStructureInfo(false, S("hq"))->name));
    auto list = vm->structureDeploymentViewModel();
    EXPECT_TRUE(dynamic_cast<TestUpgradesList*>(list->get_value().Get()));
    vm->structureDeploymentMode()->set_value(StructureDeploymentMode::Soldiers);
    w.d.player->summarySynced.Raise(); // the list follows the mode at the next signal
    EXPECT_FALSE(list->get_value());   // no soldier places in the headquarters
    vm->ClickProfile();
    w.d.StartWar();
    // The upgrades' list was made once, when first read; the change of tab made nothing new, and
    // the war sent the screen to the bastion.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"upgrades of hq", "profile", "bastion"}));
    vm->Destroy();
}

// The header reads the own alliance only while its summary is valid; else the fallbacks.
TEST_F(DeploymentTest, TheHeadquartersHeaderFallsBackWhileTheSummaryIsNotValid) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    // No upgrades factory is given, as this test never reads the list.
    auto vm = HQDeploymentViewModel::New(S("hq"), w.Digest(), log->Action("landing page"), nullptr,
                                         log->Action("bastion"), log->Action("profile"),
                                         log->Action("back"), w.Rules());
    auto& rules = *w.d.player->rules;
    struct Case {
        bool valid;
        std::string name;
        std::int32_t rank, xp, xpMax, level, funds;
    } cases[] = {
        {true, Text(rules.GetDisplayName()), rules.GetBattleRank(), rules.GetXP(), rules.GetMaxXP(),
         rules.GetLevel(), rules.GetFunds()},
        {false, "", 1, 0, 0, 1, 0},
    };
    // An empty name in the first case would equal the fallback, and the two cases could not be
    // told apart.
    ASSERT_FALSE(cases[0].name.empty());
    for (const Case& c : cases) {
        // The flag alone changes nothing on the screen; the signal raised next makes the header
        // read it. Going from valid to not valid also shows that the earlier values are dropped
        // and not kept.
        w.d.player->validSummary = c.valid;
        w.d.player->summarySynced.Raise();
        EXPECT_EQ(Text(vm->allianceName()->get_value()), c.name) << c.valid;
        EXPECT_EQ(vm->battleRank()->get_value(), c.rank) << c.valid;
        EXPECT_EQ(vm->xp()->get_value(), c.xp) << c.valid;
        EXPECT_EQ(vm->xpMax()->get_value(), c.xpMax) << c.valid;
        EXPECT_EQ(vm->level()->get_value(), c.level) << c.valid;
        EXPECT_EQ(vm->funds()->get_value(), c.funds) << c.valid;
    }
    // An invalid summary changes only the header; the screen does not leave.
    EXPECT_TRUE(log->calls.empty());
    vm->Destroy();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
