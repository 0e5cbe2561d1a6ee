// Every navigation command, as one table: the event it builds, its fields, whether the back
// stack records it, and which validity predicate going back asks.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace CommandTesting {

using ObjectRef = ferrox::Ref<System::Object>;

// Runs the navigation commands against a real container and back stack and reads the outcome from
// this one string. RecordingRoot takes the place of the navigation state and appends the class
// name of each event it is given; the predicates made by RegisterPredicate append their own names
// to the same string, so the text also shows that a predicate was asked before its event was
// replayed. The container's factories capture nothing and reach the shared objects through
// statics, which SetUp renews for each test. Tests clear the string before the step they want to
// observe.
static std::string s_log;

// Logs the class of each event it is given and keeps the last one.
class RecordingRoot final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingRoot, System::Object)
public:
    RecordingRoot() = default;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(EventKind kind, const ObjectRef& evt) override {
        // typeid on a reference to a polymorphic object gives its run-time class, so the kind
        // passed along must be the event's exact class and not a base of it.
        const auto& dispatched = *evt.Get();
        EXPECT_EQ(std::type_index(typeid(dispatched)), kind) << "dispatched under another kind";
        // The space added after the name is part of the format: expected strings end with one, as
        // in "EvtNavigateToGlobe ".
        s_log += evt->GetClass()->name;
        s_log += " ";
        last = evt;
        return true;
    }
    // Overwritten by the next dispatch. A test that needs an event for longer must take its own
    // reference.
    ObjectRef last;
};
// The interface is declared to the runtime's class description as well as through C++ inheritance.
FERROX_DESCRIBE(RecordingRoot) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// A predicate's stand-in: logs its name (and whether it got the digest) and says yes.
struct Named final : System::Object {
    FERROX_CLASS(Named, System::Object)
public:
    Named() = default;
    std::string name;
    ObjectRef expected;
};
FERROX_DESCRIBE(Named) {}

// Only hasAlliance affects the tests: it decides whether the landing page command leads to the
// non-member page or to the alliance screen. The other members answer with nothing or do nothing.
class PlayerDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(PlayerDigest, System::Object)
public:
    PlayerDigest() = default;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return {}; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return false; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
    bool hasAlliance = false;
};
// Both digest interfaces are listed here, although the C++ declaration names only the player's
// one.
FERROX_DESCRIBE(PlayerDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

// Assigned before anything is resolved, because the factories read these statics when they run and
// not when they are registered.
static ferrox::Ref<RecordingRoot> s_root;
static ferrox::Ref<PlayerDigest> s_digest;
static ObjectRef s_thing; // the opponent, digest, mission... handed to the commands

// Registers a predicate of type P that logs the given name and agrees. The static holder exists
// once per P, so each predicate keeps its own name, and the capture-free lambdas below can still
// reach it.
template <class P> void RegisterPredicate(const ferrox::Ref<DI::Container>& c, const char* name) {
    static ferrox::Ref<Named> holder;
    holder = ferrox::New<Named>();
    holder->name = name;
    c->Register<P>([](ferrox::Ref<DI::Container>) -> ferrox::Ref<P> {
        // Some predicates take the digest and others take nothing. The choice is made at compile
        // time and the other branch is discarded, so Bind is never compiled with a lambda of the
        // wrong shape.
        if constexpr (std::is_invocable_v<decltype(&P::Invoke), P*, ObjectRef>)
            return P::Bind(holder, [](Named* n, ObjectRef digest) {
                // Compared by identity with s_thing at the moment of the call. The log then reads,
                // for example, "AllianceValidityPredicate(digest) ", or "(other) " if a different
                // object was handed over.
                s_log += n->name + (digest.Get() == s_thing.Get() ? "(digest) " : "(other) ");
                // Agreeing lets going back replay the record, so the log holds the predicate's
                // name followed by the event's.
                return true;
            });
        else
            return P::Bind(holder, [](Named* n) {
                s_log += n->name + " ";
                return true;
            });
    });
}

class NavigationCommandsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        c = DI::Container::New();
        // The shared objects are made before the commands are registered or invoked, so every
        // factory below has something to return.
        s_root = ferrox::New<RecordingRoot>();
        s_digest = ferrox::New<PlayerDigest>();
        s_thing = ferrox::New<Named>();
        // Registered under the kUINavigation name, the name under which the commands' events reach
        // RecordingRoot.
        c->Register<UIIoC::Common::Fsm::IState>(
            ferrox::NewString(kUINavigation),
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_root; });
        c->Register<Services::IPlayerAllianceDigest>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_digest; });
// The list macro applies this to each predicate it holds. #Name_ turns the type's name into the
// logged text, which is why the table's predicate column must spell the types exactly; further
// macro arguments are ignored.
#define VORN_TEST_PREDICATE(Name_, ...) RegisterPredicate<Name_>(c, #Name_);
        VORN_VALIDITY_PREDICATES(VORN_TEST_PREDICATE)
#undef VORN_TEST_PREDICATE
        UINavigationRegistration::RegisterCommands(c);
        // Gives the back stack a bottom place. Pushing records without dispatching, so s_log is
        // still empty when a test begins, and the record count is still 0 because it leaves out
        // this first place.
        PushToHistory(c, ferrox::New<EvtNavigateToHome>());
    }
    // Statics outlive the fixture object, so their references are dropped by hand while the engine
    // fixture is still up.
    void TearDown() override {
        s_root = nullptr;
        s_digest = nullptr;
        s_thing = nullptr;
        EngineApiTest::TearDown();
    }
    // Looked up from the container on each use, so the tests see the same stack that the commands
    // record into.
    IHistory& history() {
        return HistoryOf(c.Get());
    }
    ferrox::Ref<DI::Container> c;
};

// One expectation per command. The loop in the table test invokes it, compares the log with event,
// uses mode to decide how far the count moves, and for recorded places goes back and compares the
// log with predicate.
struct Row {
    const char* command;
    std::function<void(DI::Container&)> invoke;
    // The class name as RecordingRoot logs it, without the trailing space.
    const char* event;
    char mode;             // C recorded, P recorded under a predicate, D dispatched only
    // Includes the "(digest)" suffix when the predicate takes an object, so a row also checks that
    // the right object was handed on.
    const char* predicate; // what going back asks ("" none; "never" the battles' guard)
};

// Copies the arguments into the returned function, because the row is invoked long after the call
// that built it. The command is resolved only then, from the container passed in.
template <class Cmd, class... A> std::function<void(DI::Container&)> Call(A... args) {
    return [=](DI::Container& c) { c.Resolve<Cmd>()->Invoke(args...); };
}
// Reads s_thing when the row runs and not when the table is built, so nothing is captured.
template <class Cmd> std::function<void(DI::Container&)> WithThing() {
    return [](DI::Container& c) { c.Resolve<Cmd>()->Invoke(s_thing); };
}

TEST_F(NavigationCommandsTest, EveryCommandBuildsItsEventAndRecordsItInItsMode) {
    using F = StoreFocusItem;
    // An empty reference with a concrete type, from which Call can deduce its argument.
    const ferrox::Ref<System::Action<>> none;
    // A 'C' row must log its event again on going back, and a 'P' row must log its predicate
    // first. The landing page row relies on the digest having no alliance, which is how SetUp
    // leaves it. Three commands share EvtShowStore, so this table cannot tell them apart; the
    // field test below does so for the store and the bank.
    const std::vector<Row> rows = {
        {"NavigateToHomeCommand", Call<NavigateToHomeCommand>(), "EvtNavigateToHome", 'C', ""},
        {"NavigateToGlobeCommand", Call<NavigateToGlobeCommand>(), "EvtNavigateToGlobe", 'C', ""},
        {"NavigateToFactionsCommand", Call<NavigateToFactionsCommand>(), "EvtNavigateToFactions",
         'C', ""},
        {"NavigateToFacilitiesCommand", Call<NavigateToFacilitiesCommand>(),
         "EvtNavigateToFacilities", 'C', ""},
        {"NavigateToPvpMatchmaking", Call<NavigateToPvpMatchmaking>(),
         "EvtNavigateToPvpMatchmaking", 'C', ""},
        {"NavigateToObjectivesCommand", Call<NavigateToObjectivesCommand>(), "EvtShowObjectives",
         'C', ""},
        {"NavigateToSoloPvpBattle", WithThing<NavigateToSoloPvpBattle>(),
         "EvtNavigateToSoloPvpBattle", 'P', "never"},
        {"NavigateToSocialPvpBattle", WithThing<NavigateToSocialPvpBattle>(),
         "EvtNavigateToSocialPvpBattle", 'P', "never"},
        {"NavigateToSoloPvpBattleFromMail", WithThing<NavigateToSoloPvpBattleFromMail>(),
         "EvtNavigateToSoloPvpBattleFromMail", 'P', "never"},
        {"NavigateToSocialPvpBattleFromMail", WithThing<NavigateToSocialPvpBattleFromMail>(),
         "EvtNavigateToSocialPvpBattleFromMail", 'P', "never"},
        {"NavigateToPve",
         [](DI::Container& c) { c.Resolve<NavigateToPve>()->Invoke(s_thing, true); },
         "EvtNavigateToPve", 'C', ""},
        {"NavigateToPveSecretOperation",
         [](DI::Container& c) {
             c.Resolve<NavigateToPveSecretOperation>()->Invoke(s_thing, ferrox::NewString("A7"));
         },
         "EvtNavigateToPveSecretOperation", 'C', ""},
        {"NavigateToDistributeAp", Call<NavigateToDistributeAp>(), "EvtShowDistributeAp", 'C', ""},
        {"NavigateToAllianceLandingPage", Call<NavigateToAllianceLandingPage>(),
         "EvtNavigateToAllianceNonMember", 'P', "AllianceNonMemberValidityPredicate"},
        {"NavigateToAgentListCommand", Call<NavigateToAgentListCommand>(), "EvtStartAgentsScreen",
         'C', ""},
        {"NavigateToGearShopCommand", Call<NavigateToGearShopCommand>(),
         "EvtNavigateToGearShopScreen", 'C', ""},
        {"NavigateToCraftLaboratoryCommand", Call<NavigateToCraftLaboratoryCommand>(),
         "EvtNavigateToCraftLaboratoryScreen", 'C', ""},
        {"NavigateToBossScreenCommand", Call<NavigateToBossScreenCommand>(),
         "EvtNavigateToBossScreen", 'C', ""},
        {"NavigateToBossFightCommand", WithThing<NavigateToBossFightCommand>(),
         "EvtNavigateToBossFight", 'C', ""},
        {"NavigateToDownloadedMapCommand", WithThing<NavigateToDownloadedMapCommand>(),
         "EvtNavigateToMap", 'C', ""},
        {"NavigateToCreateAlliance", Call<NavigateToCreateAlliance>(),
         "EvtNavigateToCreateAlliance", 'P', "CreateAllianceValidityPredicate"},
        {"NavigateToSearchAlliance", Call<NavigateToSearchAlliance>(),
         "EvtNavigateToSearchAlliance", 'P', "SearchAllianceValidityPredicate"},
        {"NavigateToAllianceScreen", WithThing<NavigateToAllianceScreen>(),
         "EvtNavigateToAllianceScreen", 'P', "AllianceValidityPredicate(digest)"},
        {"NavigateToAllianceDonateScreen", Call<NavigateToAllianceDonateScreen>(),
         "EvtNavigateToAllianceDonateScreen", 'P', "AllianceDonateValidityPredicate"},
        {"NavigateToAllianceMemberList", WithThing<NavigateToAllianceMemberList>(),
         "EvtShowMemberList", 'P', "AllianceMemberListValidityPredicate(digest)"},
        {"NavigateToEditAllianceSummary", Call<NavigateToEditAllianceSummary>(),
         "EvtNavigateToEditAllianceSummary", 'P', "AllianceEditSummaryValidityPredicate"},
        {"NavigateToEditAllianceName", Call<NavigateToEditAllianceName>(),
         "EvtNavigateToEditAllianceName", 'P', "AllianceEditNameValidityPredicate"},
        {"NavigateToAllianceLeaderboard", WithThing<NavigateToAllianceLeaderboard>(),
         "EvtNavigateToAllianceLeaderboard", 'P', "AllianceLeaderboardValidityPredicate(digest)"},
        {"NavigateToClassShop", Call<NavigateToClassShop>(), "ExtNavigateToClassShop", 'C', ""},
        {"NavigateToAllianceBastion", Call<NavigateToAllianceBastion>(),
         "EvtNavigateToAllianceBastion", 'P', "AllianceBastionValidityPredicate"},
        {"NavigateToStructureDeployment",
         Call<NavigateToStructureDeployment>(ferrox::NewString("s1")),
         "EvtNavigateToStructureDeployment", 'P', "AllianceStructureDeploymentValidityPredicate"},
        {"NavigateToHQDeployment", Call<NavigateToHQDeployment>(ferrox::NewString("hq")),
         "EvtNavigateToHQDeployment", 'P', "AllianceStructureDeploymentValidityPredicate"},
        {"NavigateToStructureAttack",
         Call<NavigateToStructureAttack>(true, ferrox::NewString("s2")),
         "EvtNavigateToStructureAttack", 'P', "AllianceStructureAttackValidityPredicate"},
        {"NavigateToStore", Call<NavigateToStore>(F::EnergyRefill), "EvtShowStore", 'C', ""},
        {"NavigateToShopBank", Call<NavigateToShopBank>(F::EnergyRefill), "EvtShowStore", 'C', ""},
        {"NavigateToShopMysteryBox", Call<NavigateToShopMysteryBox>(F::IntelRefill), "EvtShowStore",
         'C', ""},
        {"ShowMailbox", Call<ShowMailbox>(), "EvtShowMailbox", 'C', ""},
        {"NavigateToMoreMenu", Call<NavigateToMoreMenu>(), "EvtShowMoreMenu", 'C', ""},
        {"NavigateToSettings", Call<NavigateToSettings>(), "EvtShowSettings", 'C', ""},
        {"ShowChangeNickname", Call<ShowChangeNickname>(), "EvtShowChangeNickname", 'D', ""},
        {"ShowRefillPveEnergy", Call<ShowRefillPveEnergy>(), "EvtShowRefillPveEnergy", 'D', ""},
        {"ShowRefillPvpEnergy", Call<ShowRefillPvpEnergy>(), "EvtShowRefillPvpEnergy", 'D', ""},
        {"ShowRestoreHP", Call<ShowRestoreHP>(), "EvtShowRestoreHP", 'D', ""},
        {"HideMainbarDialog", Call<HideMainbarDialog>(), "EvtHideMainbarDialog", 'D', ""},
        {"ShowInGameDistributeAp", Call<ShowInGameDistributeAp>(none), "EvtShowInGameDistributeAp",
         'D', ""},
        {"NotEnoughGoldNotificationCommand", Call<NotEnoughGoldNotificationCommand>(none),
         "EvtShowNotEnoughGoldNotification", 'D', ""},
        {"ShowHelp", WithThing<ShowHelp>(), "EvtStartHelp", 'D', ""},
        {"ShowDownloadingDialog",
         [](DI::Container& c) {
             // The two null arguments must not keep the event from being built.
             c.Resolve<ShowDownloadingDialog>()->Invoke(s_thing, nullptr, nullptr);
         },
         "EvtStartDownloadingDialog", 'D', ""},
        {"HideSuperDialog", Call<HideSuperDialog>(), "EvtHideSuperDialog", 'D', ""},
        {"ShowGameCommand", Call<ShowGameCommand>(), "EvtShowGame", 'D', ""},
    };
    // The rows share one back stack that is not reset between them, so the counts are compared
    // with the value read at the start of the row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        s_log.clear();
        const int before = history().get_RecordCount();
        // TagAt is reached through the concrete History, hence the cast. A reference cast throws
        // if the object is of another type.
        auto& stack = dynamic_cast<History&>(history());
        // The count leaves out the bottom place, so it is also the index of the current one: with
        // only Home on the stack, it is 0 and TagAt(0) is Home. The name has to be read before
        // invoking, while that place is still on top.
        const std::string below = stack.TagAt(before)->GetClass()->name;
        row.invoke(*c);
        EXPECT_EQ(s_log, std::string(row.event) + " ");
        // Both recorded modes add exactly one place, and a dispatched-only command adds none. Such
        // a row ends here, as it left nothing to return to.
        EXPECT_EQ(history().get_RecordCount(), before + (row.mode == 'D' ? 0 : 1));
        if (row.mode == 'D')
            continue;
        // Leave for another place and come back: the record replays under its predicate.
        PushToHistory(c, ferrox::New<EvtShowChat>());
        // Drops the event logged by the command itself, so what follows comes from going back
        // alone.
        s_log.clear();
        history().GoBack();
        // Held as a std::string so that the comparison with "never" looks at the text and not at
        // pointers.
        const std::string predicate = row.predicate;
        if (predicate == "never") // the battle is skipped: the place below it is replayed
            EXPECT_EQ(s_log, below + " ");
        else if (predicate.empty())
            EXPECT_EQ(s_log, std::string(row.event) + " ");
        else
            EXPECT_EQ(s_log, predicate + " " + row.event + " ");
    }
}

TEST_F(NavigationCommandsTest, CommandsFillTheirEventsFields) {
    c->Resolve<NavigateToStore>()->Invoke(StoreFocusItem::EnergyRefill);
    // Kept in its own reference because the next command replaces the root's last event.
    auto store = ferrox::Ref<EvtShowStore>(dynamic_cast<EvtShowStore*>(s_root->last.Get()));
    EXPECT_EQ(store->shopTab, UIShopTab::MystBoxes);
    EXPECT_EQ(store->focusItem, StoreFocusItem::EnergyRefill);
    c->Resolve<NavigateToShopBank>()->Invoke(StoreFocusItem::EnergyRefill);
    store = ferrox::Ref<EvtShowStore>(dynamic_cast<EvtShowStore*>(s_root->last.Get()));
    // The same focus item led to MystBoxes through NavigateToStore and leads to Gold here, so the
    // tab depends on the command and not on the item alone.
    EXPECT_EQ(store->shopTab, UIShopTab::Gold);

    c->Resolve<NavigateToPveSecretOperation>()->Invoke(s_thing, ferrox::NewString("A7"));
    // A raw pointer is enough here: the root holds the event until the next dispatch, and the
    // pointer is not used after that.
    auto* secret = dynamic_cast<EvtNavigateToPveSecretOperation*>(s_root->last.Get());
    // Identity is checked, so the event must carry the very object that was passed in.
    EXPECT_EQ(secret->secretOperation.Get(), s_thing.Get());
    EXPECT_EQ(ferrox::ToUtf8(secret->areaID.Get()), "A7");

    c->Resolve<NavigateToStructureAttack>()->Invoke(true, ferrox::NewString("s2"));
    auto* attack = dynamic_cast<EvtNavigateToStructureAttack*>(s_root->last.Get());
    EXPECT_TRUE(attack->isOpponent);
    EXPECT_EQ(ferrox::ToUtf8(attack->structureId.Get()), "s2");

    c->Resolve<NavigateToPve>()->Invoke(s_thing, true);
    auto* pve = dynamic_cast<EvtNavigateToPve*>(s_root->last.Get());
    EXPECT_TRUE(pve->isSpecial);
    EXPECT_EQ(pve->mission.Get(), s_thing.Get());
}

TEST_F(NavigationCommandsTest, BattlesAreEqualOnlyForTheSameOpponentAndTheSameKind) {
    auto opponent = ferrox::New<Named>();
    // Invoked twice for one opponent to get two separate events. They must count as the same place
    // because of what they hold.
    c->Resolve<NavigateToSoloPvpBattle>()->Invoke(opponent);
    ObjectRef a = s_root->last;
    c->Resolve<NavigateToSoloPvpBattle>()->Invoke(opponent);
    ObjectRef b = s_root->last;
    // A new object of the same class is a different opponent, since Named carries nothing but its
    // identity here.
    c->Resolve<NavigateToSoloPvpBattle>()->Invoke(ferrox::New<Named>());
    ObjectRef other = s_root->last;
    c->Resolve<NavigateToSocialPvpBattle>()->Invoke(opponent);
    ObjectRef social = s_root->last;
    EXPECT_TRUE(SamePlace(a.Get(), b.Get()));
    EXPECT_FALSE(SamePlace(a.Get(), other.Get()));
    EXPECT_FALSE(SamePlace(a.Get(), social.Get()));
    // Asked in both orders, because an event that compares only its own side could accept one and
    // refuse the other.
    EXPECT_FALSE(SamePlace(social.Get(), a.Get()));
}

TEST_F(NavigationCommandsTest, TheLandingPageOfAMemberIsItsAllianceScreen) {
    // Set before the command is invoked, because the choice between the two pages is made at that
    // moment.
    s_digest->hasAlliance = true;
    c->Resolve<NavigateToAllianceLandingPage>()->Invoke();
    EXPECT_EQ(s_log, "EvtNavigateToAllianceScreen ");
    auto* evt = dynamic_cast<EvtNavigateToAllianceScreen*>(s_root->last.Get());
    // The digest has two base classes, so its pointer is converted to System::Object* to compare
    // like with like.
    EXPECT_EQ(evt->alliance.Get(), static_cast<System::Object*>(s_digest.Get()));
    PushToHistory(c, ferrox::New<EvtShowChat>());
    s_log.clear();
    // The predicate compares with s_thing only when it is called, so changing it now takes effect.
    // Otherwise the log would say "(other)".
    s_thing = s_digest; // the predicate is asked with the player's digest
    history().GoBack();
    EXPECT_EQ(s_log, "AllianceValidityPredicate(digest) EvtNavigateToAllianceScreen ");
}

TEST_F(NavigationCommandsTest, NavigateBackGoesBackAndOneBackStackIsShared) {
    c->Resolve<NavigateToGlobeCommand>()->Invoke();
    // A command resolved from a child container must record into the parent's back stack and not
    // into one of its own.
    auto child = c->Child();
    child->Resolve<NavigateToFactionsCommand>()->Invoke();
    // Home, Globe and Factions are on the stack, and the bottom one is not counted.
    EXPECT_EQ(history().get_RecordCount(), 2);
    s_log.clear();
    c->Resolve<NavigateBack>()->Invoke();
    // Factions is left and Globe, the place below it, is dispatched again. That replay adds no
    // record, so the count drops from 2 to 1.
    EXPECT_EQ(s_log, "EvtNavigateToGlobe ");
    EXPECT_EQ(history().get_RecordCount(), 1);
}

TEST_F(NavigationCommandsTest, AnUnregisteredPredicateFailsOnlyWhenGoingBack) {
    // A container with the navigation state and the commands but no predicates, unlike the one
    // made in SetUp.
    auto bare = DI::Container::New();
    bare->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kUINavigation),
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_root; });
    UINavigationRegistration::RegisterCommands(bare);
    PushToHistory(bare, ferrox::New<EvtNavigateToHome>());
    // Invoking succeeds and the event is dispatched, so recording a place does not yet resolve its
    // predicate.
    bare->Resolve<NavigateToCreateAlliance>()->Invoke();
    EXPECT_EQ(s_log, "EvtNavigateToCreateAlliance ");
    PushToHistory(bare, ferrox::New<EvtShowChat>());
    // Going back is the first step that needs the predicate, and the missing registration surfaces
    // there as a script exception.
    EXPECT_THROW(HistoryOf(bare.Get()).GoBack(), ferrox::ScriptException);
}

} // namespace CommandTesting

// Adds the classes described above to the image it is given. A further test class with its own
// FERROX_DESCRIBE block needs a line here as well.
void RegisterCommandTestClasses(ferrox::Image& image) {
    using namespace CommandTesting;
    ferrox::RegisterClass<RecordingRoot>(image, "Tests");
    ferrox::RegisterClass<Named>(image, "Tests");
    ferrox::RegisterClass<PlayerDigest>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
