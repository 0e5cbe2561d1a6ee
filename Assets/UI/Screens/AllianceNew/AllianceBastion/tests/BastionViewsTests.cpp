// The bastion screen's sub-view models over the real digest: the preparation view's header,
// buttons and bastion request and the war view's two headers, each owning the map it shows;
// the timers' texts; the validity predicates; and a soldier slot's values and result cycle.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionRegistrations.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace W = Tarnwick::Game::Model::Warfare;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

// Builds the bastion screen, its two sub-views and an attack slot on a BastionWorld, and checks
// the values they show and the calls they leave in a ShellLog. Maps turns a MapSource into the
// factory from which a sub-view gets its map, and SubViews gives the screen factories that note
// when a sub-view is made and destroyed. Blocks, music and tutorial calls go into that same log,
// so one list proves their order. Changes to the world reach the view models through signals or
// through direct calls of their handlers, and the values are read again afterwards.
class BastionViewsTest : public RulesTest {};

// Minutes run on past 59 because there is no hour field: 3700 s is 61 x 60 + 40, so "61:40". Both
// parts have at least two digits, and a negative time shows as zero.
TEST_F(BastionViewsTest, TokenTimersShowWholeMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{3700.0f, "61:40"}, {29.0f, "00:29"}, {150.0f, "02:30"},
                 {3600.0f, "60:00"}, {0.0f, "00:00"},  {-3.0f, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatTokenTimer(c.seconds)), c.text) << c.seconds;
}

TEST_F(BastionViewsTest, ThePredicatesAnswerFromTheAllianceAndTheWar) {
    BastionWorld preparing(false);
    EXPECT_TRUE(HasAllianceFor(preparing.d.player.Get()));
    EXPECT_TRUE(PreparingFor(preparing.d.player.Get(), preparing.Digest().Get()));
    EXPECT_FALSE(InWarFor(preparing.d.player.Get(), preparing.Digest().Get()));
    // A second world with a war already running, so that neither answer depends on a switch from
    // peace to war.
    BastionWorld fighting(true);
    EXPECT_TRUE(InWarFor(fighting.d.player.Get(), fighting.Digest().Get()));
    EXPECT_FALSE(PreparingFor(fighting.d.player.Get(), fighting.Digest().Get()));
    // No alliance: all three false; no war information: neither war predicate.
    fighting.d.player->name.clear();
    // An empty alliance name is enough to count as having no alliance, and InWarFor then answers
    // false although the digest still holds the war.
    EXPECT_FALSE(HasAllianceFor(fighting.d.player.Get()));
    EXPECT_FALSE(InWarFor(fighting.d.player.Get(), fighting.Digest().Get()));
    // The second argument leaves the digest without war information. The alliance answer comes
    // from the player alone and stays true.
    BastionWorld offline(false, true);
    EXPECT_TRUE(HasAllianceFor(offline.d.player.Get()));
    EXPECT_FALSE(InWarFor(offline.d.player.Get(), offline.Digest().Get()));
    EXPECT_FALSE(PreparingFor(offline.d.player.Get(), offline.Digest().Get()));
}

// Holds what the maps of one test are made from. The factory points back at the markers inside
// this very object, so a MapSource must neither be copied nor moved once built, and must outlive
// the maps made from it.
struct MapSource {
    Markers markers;
    ferrox::Ref<MarkerFactory> factory = ferrox::New<MarkerFactory>();
    std::vector<ferrox::Ref<IBastionMapViewModel>> maps;
    explicit MapSource(BastionWorld& w) : markers{ferrox::New<ShellLog>(), w.Digest(), w.Rules()} {
        factory->markers = &markers;
    }
};

// Gives a sub-view the means to make its own map: each call of the factory builds a new
// BastionMapViewModel from the digest and rules of the source.
ferrox::Ref<BastionMapViewModelFactory> Maps(BastionWorld& w, MapSource& source) {
    (void)w;
    // The lambda captures nothing and reaches everything through the bound marker factory, which
    // is why the source has to be alive when a sub-view asks for its map.
    return BastionMapViewModelFactory::Bind(source.factory, [](MarkerFactory* f) {
        return ferrox::Ref<IBastionMapViewModel>(
            BastionMapViewModel::New(f->markers->digest,
                                     BastionMapItemViewModelFactory::Create<&MarkerFactory::Make>(
                                         ferrox::Ref<MarkerFactory>(f)),
                                     f->markers->rules));
    });
}

TEST_F(BastionViewsTest, ThePreparationViewShowsTheAllianceAsksForTheBastionAndOwnsItsMap) {
    BastionWorld w(false);
    MapSource source(w);
    auto log = ferrox::New<ShellLog>();
    // Counted beforehand so that requests made while the world was built do not disturb the check;
    // only the one more is attributed to the view model.
    const std::size_t requests = w.d.player->bastionRequests.size();
    // Added before the view model exists, so that its first reading of the exclusions already
    // finds it.
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(
        Ex::UI_DisableElement::Create(UIElement::ScheduleWarButton));
    auto vm = BastionPreparationViewModel::New(w.Digest(), Maps(w, source), log->Action("schedule"),
                                               log->Action("boxes"), w.Rules());
    vm->Setup(w.d.timer);
    ASSERT_EQ(w.d.player->bastionRequests.size(), requests + 1);
    // The flag recorded last belongs to the request just counted.
    EXPECT_TRUE(w.d.player->rosterFlags.back());
    EXPECT_EQ(vm->allianceName()->get_value()->ToUtf8(), Text(w.d.war.A().GetDisplayName()));
    EXPECT_EQ(vm->funds()->get_value(), w.d.war.A().GetFunds());
    // The exclusion names only the schedule button; the box button keeps its own answer.
    EXPECT_FALSE(vm->isEnabled()->get_value());
    EXPECT_TRUE(vm->isMboxButtonEnabled()->get_value());
    // A reference of the test's own, so that the map can still be observed while its view model is
    // being destroyed.
    ferrox::Ref<IBastionMapViewModel> map = vm->bastionMapViewModel()->get_value();
    ASSERT_TRUE(map);
    // Nine structures and the headquarters, since no war is on.
    EXPECT_EQ(map->mapItems()->get_Count(), 10);
    // Without a valid summary the header falls back after the next signal.
    w.d.player->validSummary = false;
    w.d.player->summarySynced.Raise();
    EXPECT_EQ(Text(vm->allianceName()->get_value()), "");
    // Rank and level fall back to 1, not to 0.
    EXPECT_EQ(vm->battleRank()->get_value(), 1);
    EXPECT_EQ(vm->level()->get_value(), 1);
    // The exclusion lowers isEnabled for the view to heed; ShowSchedule itself still runs its
    // action.
    vm->ShowSchedule();
    vm->ShowMysteryBox();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"schedule", "boxes"}));
    bool mapDestroyed = false;
    // Subscribed only after the calls above were compared, so the note lands at the end of the
    // log.
    map->add_onDestroyed(System::Action<>::Bind(
        ferrox::Ref<ShellLog>(log), [](ShellLog* l) { l->calls.push_back("map destroyed"); }));
    // Nobody destroys the map directly: its end has to come from the view model that owns it.
    vm->Destroy();
    mapDestroyed = log->calls.back() == "map destroyed";
    EXPECT_TRUE(mapDestroyed);
    // No handler is left on the signal, so a later summary cannot call into the destroyed view
    // model.
    EXPECT_FALSE(w.d.player->summarySynced.handlers);
}

TEST_F(BastionViewsTest, TheWarViewShowsBothSidesAndTheLeaderboardGetsTheOwnAlliance) {
    BastionWorld w(true);
    MapSource source(w);
    auto log = ferrox::New<ShellLog>();
    auto vm =
        BastionWarViewModel::New(w.Rules(), w.Digest(), Maps(w, source),
                                 System::Action<ferrox::Ref<System::Object>>::Bind(
                                     log, [](ShellLog* l, ferrox::Ref<System::Object> digest) {
                                         // The action receives the digest as a plain object; only
                                         // a non-null one writes "leaderboard".
                                         l->calls.push_back(digest ? "leaderboard" : "nobody");
                                     }));
    vm->Setup(w.d.timer);
    auto* info = w.d.digest->GetInfo();
    // The argument of GetAWPoints picks the side: false for the own alliance, true for the
    // opponent.
    EXPECT_EQ(vm->points()->get_value(), info->GetAWPoints(false));
    EXPECT_EQ(vm->opponentPoints()->get_value(), info->GetAWPoints(true));
    // The health shown is that of the own player's soldier, p1, as it stands in the war
    // information.
    EXPECT_EQ(vm->health()->get_value(), info->GetSoldier(false, S("p1"))->currentHp);
    EXPECT_GT(vm->healthMax()->get_value(), 0);
    EXPECT_EQ(vm->keycardsKilled()->get_value(), 0);
    EXPECT_EQ(vm->energy()->get_value(), 70);
    ferrox::Ref<IBastionMapViewModel> map = vm->bastionMapViewModel()->get_value();
    ASSERT_TRUE(map);
    // One fewer than the ten of peace time, because the headquarters has no marker here.
    EXPECT_EQ(map->opponentMapItems()->get_Count(), 9);
    vm->ShowLeaderboards();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"leaderboard"}));
    vm->Destroy();
}

TEST_F(BastionViewsTest, ASlotShowsItsSoldierAndCyclesItsResult) {
    BastionWorld w(true);
    // The flag and the two ids place the slot on the opponent's side, in str_4, where e1 stands.
    auto slot = StructureAttackSlotViewModel::New(w.Rules(), true, S("str_4"), S("e1"), w.Digest(),
                                                  w.d.orders, w.d.player);
    EXPECT_TRUE(slot->soldier()->get_value());
    EXPECT_TRUE(slot->canAttack()->get_value());
    EXPECT_EQ(slot->playerTrainingLevel()->get_value(), 0);
    // Empty until a result arrives, so the text below can only come from ShowAttackResult.
    EXPECT_EQ(Text(slot->attackResult()->get_value()), "");
    auto hit = ferrox::New<W::HitSoldierResult>();
    hit->attackerWin = false;
    hit->damageReceived = 7;
    hit->pointsReceived = 3;
    slot->ShowAttackResult(hit);
    EXPECT_TRUE(slot->showAttackResult()->get_value());
    EXPECT_EQ(Text(slot->attackResult()->get_value()), "FAIL");
    // Damage is shown as a loss, 7 becoming -7, while points keep their sign.
    EXPECT_EQ(slot->attackPower()->get_value(), -7);
    EXPECT_EQ(slot->attackPoints()->get_value(), 3);
    // Closes the cycle: the view reports the end of its animation and the result is hidden again.
    slot->ResultAnimationFinished();
    EXPECT_FALSE(slot->showAttackResult()->get_value());
    slot->Destroy();
    // A player who stands in no structure: an empty slot that cannot be attacked.
    auto empty = StructureAttackSlotViewModel::New(w.Rules(), true, S("str_4"), S("nobody"),
                                                   w.Digest(), w.d.orders, w.d.player);
    EXPECT_FALSE(empty->soldier()->get_value());
    EXPECT_EQ(empty->playerHealth()->get_value(), 0);
    // The maximum falls back to 1 while the health is 0, so a bar drawn from the two has no zero
    // to divide by.
    EXPECT_EQ(empty->playerHealthMax()->get_value(), 1);
    EXPECT_EQ(empty->playerLevel()->get_value(), 1);
    EXPECT_FALSE(empty->canAttack()->get_value());
    EXPECT_EQ(Text(empty->playerClass()->get_value()), "Undefined class");
    empty->Destroy();
}

// The sub-view factories of the base screen: each made view model is noted, and noted again when
// it is destroyed.
struct SubViews {
    MapSource maps;
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    // The factories' lambdas capture nothing, so the world has to be reachable through this
    // object.
    BastionWorld* w;
    // The log carries a pointer to this object, which the factories cast back. The object must
    // therefore stay where it was built for as long as a factory may be called.
    explicit SubViews(BastionWorld& world) : maps(world), w(&world) { log->context = this; }
    // Writes the name at once and subscribes "<name> gone" for the destruction, so that the log
    // holds the whole life of the view model in order.
    static void Note(ShellLog* log, const ferrox::Ref<UIIoC::Common::ViewModels::BaseViewModel>& vm,
                     const std::string& name) {
        log->calls.push_back(name);
        vm->add_onDestroyed(log->Action(name + " gone"));
    }
    ferrox::Ref<BastionPreparationViewModelFactory> Preparation() {
        return BastionPreparationViewModelFactory::Bind(log, [](ShellLog* l) {
            // The context has no type of its own; the cast is right only because the constructor
            // stored a SubViews there.
            auto* s = static_cast<SubViews*>(l->context);
            auto vm = BastionPreparationViewModel::New(
                s->w->Digest(), Maps(*s->w, s->maps), System::Action<>::Static([] {}),
                System::Action<>::Static([] {}), s->w->Rules());
            // Noted while the concrete type is still known, since Note takes the base view model
            // and the factory returns an interface.
            Note(l, vm, "preparation");
            return ferrox::Ref<IBastionPreparationViewModel>(vm);
        });
    }
    // The counterpart for a war, with a leaderboard action that does nothing; it notes its view
    // models as "war".
    ferrox::Ref<BastionWarViewModelFactory> War() {
        return BastionWarViewModelFactory::Bind(log, [](ShellLog* l) {
            auto* s = static_cast<SubViews*>(l->context);
            auto vm = BastionWarViewModel::New(s->w->Rules(), s->w->Digest(), Maps(*s->w, s->maps),
                                               System::Action<ferrox::Ref<System::Object>>::Static(
                                                   [](ferrox::Ref<System::Object>) {}));
            Note(l, vm, "war");
            return ferrox::Ref<IBastionWarViewModel>(vm);
        });
    }
};

TEST_F(BastionViewsTest, TheBaseScreenKeepsOneSubViewAliveAndReleasesTheSyncBlockOnce) {
    BastionWorld w(false);
    SubViews views(w);
    auto& log = *views.log;
    // No audio manager is given: the screen has to switch its sub-views without one.
    auto screen = AllianceBastionScreenViewModel::New(
        w.Digest(), nullptr, views.Preparation(), views.War(), log.EnableScreen(),
        log.Action("landing page"), log.Action("profile"), log.Action("back"), log.Action("help"),
        w.Rules());
    // The property holds the sub-view behind a common type, so a cast tells which of the two it
    // is.
    EXPECT_TRUE(
        dynamic_cast<IBastionPreparationViewModel*>(screen->bastionViewModel()->get_value().Get()));
    screen->HandleOnSyncStarted();
    screen->HandleOnSyncStarted(); // a second start holds no second block
    EXPECT_EQ(log.blocks, 1);
    w.d.StartWar();
    // A war-state change alone keeps the sub-view; the stop of the synchronisation switches it.
    EXPECT_TRUE(
        dynamic_cast<IBastionPreparationViewModel*>(screen->bastionViewModel()->get_value().Get()));
    // The stop does two things: it releases the block and looks at the war state again, which now
    // asks for the war view.
    screen->HandleOnSyncStopped();
    EXPECT_EQ(log.blocks, 0);
    EXPECT_TRUE(dynamic_cast<IBastionWarViewModel*>(screen->bastionViewModel()->get_value().Get()));
    // Takes the block again so that Destroy meets one still held and has to give it back.
    screen->HandleOnSyncStarted();
    screen->Destroy();
    EXPECT_EQ(log.blocks, 0);
    // Each sub-view model went before the next was made, the last with the screen.
    std::vector<std::string> lives;
    // The log also holds blocks and other calls; only the four entries about sub-views matter
    // here.
    for (const auto& call : log.calls)
        if (call == "preparation" || call == "preparation gone" || call == "war" ||
            call == "war gone")
            lives.push_back(call);
    EXPECT_EQ(lives,
              (std::vector<std::string>{"preparation", "preparation gone", "war", "war gone"}));
}

// The music follows each switch of the sub-view; the tutorial hears the screen open and the map
// switch to war, and its exclusion disables the three buttons together; a change of the
// player's alliance leaves for the landing page.
TEST_F(BastionViewsTest, TheBaseScreenPlaysTheMusicOfEachSwitchAndHearsTheTutorial) {
    BastionWorld w(false);
    SubViews views(w);
    auto& log = *views.log;
    auto music = ferrox::New<Audio::Testing::RecordingAudioManager>();
    // The music calls are echoed into the shared log, so their place among blocks and tutorial
    // calls can be compared.
    music->EchoTo(Audio::Testing::AudioCall::Music, log.calls);
    auto& exclusions = *w.d.war.world.player.rules->GetExclusions();
    // Kept under the base type because the same reference is needed again to remove the exclusion
    // at the end.
    ferrox::Ref<Ex::Exclusion> created = Ex::UI_OnScreenCreated::Create(
        UIScreen::AllianceBase,
        System::Action<UIScreen>::Bind(views.log, [](ShellLog* l, UIScreen screen) {
            l->calls.push_back(screen == UIScreen::AllianceBase ? "tutorial: base" : "tutorial");
        }));
    ferrox::Ref<Ex::Exclusion> switched =
        Ex::UI_OnMapSwitchedToWar::Create(log.Action("tutorial: war map"));
    // Both listeners are in place before the screen is made, as the screen reports its opening
    // while it is being built.
    exclusions.AddExclusion(created);
    exclusions.AddExclusion(switched);
    auto screen = AllianceBastionScreenViewModel::New(
        w.Digest(), music, views.Preparation(), views.War(), log.EnableScreen(),
        log.Action("landing page"), log.Action("profile"), log.Action("back"), log.Action("help"),
        w.Rules());
    EXPECT_TRUE(screen->buttonsEnabled()->get_value());
    w.d.StartWar();
    screen->HandleOnSyncStopped();
    ferrox::Ref<Ex::Exclusion> disabled =
        Ex::UI_DisableElement::Create(UIElement::AllianceWarScreenButtons);
    exclusions.AddExclusion(disabled);
    // Makes the screen read the exclusions again after one was added.
    screen->HandleChanged();
    EXPECT_FALSE(screen->buttonsEnabled()->get_value());
    // buttonsEnabled is an answer for the view; the three calls still run their actions while it
    // is false.
    screen->ClickBack();
    screen->ClickProfile();
    screen->ShowHelp();
    std::vector<std::string> seen;
    // Leaves out the sub-views' lives, which the test before this one checks.
    for (const auto& call : log.calls)
        if (call != "preparation gone" && call != "war gone" && call != "preparation" &&
            call != "war")
            seen.push_back(call);
    // The digest is synchronising when the screen opens: it starts blocked, and the stop
    // releases it and switches to the war view.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "music MenuTheme", "block", "tutorial: base", "release",
                        "tutorial: war map", "music GameplayAlliance", "back", "profile", "help"}));
    // Emptied so that a landing page found below can only come from the change of alliance.
    log.calls.clear();
    w.d.player->allianceChanged.Raise();
    // Searched for, not compared whole, because other calls may stand beside it.
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "landing page"), log.calls.end());
    screen->Destroy();
    exclusions.RemoveExclusion(disabled);
    exclusions.RemoveExclusion(switched);
    exclusions.RemoveExclusion(created);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
