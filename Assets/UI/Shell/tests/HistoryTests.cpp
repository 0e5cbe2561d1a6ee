// The back stack over a recording "UINavigation": what going back replays and what it drops.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace HistoryTesting {

// A root machine that logs the events it is given, by kind.
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    // The methods append a word and a trailing space, so a test can compare a whole sequence as
    // one string, such as "globe factions ", and order and repeats both show up.
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    void Enter() override { log += "enter "; }
    void Exit() override { log += "exit "; }
    // Defined further down because its body needs the place types, which are declared after this
    // class.
    bool DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) override;
    std::string log;
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

struct Opponent final : System::Object {
    FERROX_CLASS(Opponent, System::Object)
public:
    Opponent() = default;
};
FERROX_DESCRIBE(Opponent) {}

// Declares a place with no fields and no Equals of its own, so two objects of one such type count
// as the same place by class alone.
#define VORN_TEST_PLACE(Name_)                                                                     \
    struct Name_ final : System::Object {                                                          \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };                                                                                             \
    FERROX_DESCRIBE(Name_) {}
VORN_TEST_PLACE(Home)
VORN_TEST_PLACE(Globe)
VORN_TEST_PLACE(Factions)
VORN_TEST_PLACE(Mailbox)
VORN_TEST_PLACE(Matchmaking)

// A battle is the same place as another battle against the very same opponent.
struct Battle final : System::Object {
    FERROX_CLASS(Battle, System::Object)
public:
    Battle() = default;
    ferrox::Ref<Opponent> opponent;
    // Opponents are compared by reference, not by content. A null or an object of another class
    // fails the cast and gives false; two battles that both lack an opponent are equal.
    bool Equals(ferrox::Ref<System::Object> other) {
        auto* b = dynamic_cast<Battle*>(other.Get());
        return b && b->opponent.Get() == opponent.Get();
    }
};
FERROX_DESCRIBE(Battle) {
    // Puts Equals in the class description, which is what sets Battle and Duel apart from the
    // plain places, whose descriptions are empty.
    FERROX_METHOD(builder, Equals);
}

// A duel has its own equality (the same opponent); a rematch only inherits it.
struct Duel : System::Object {
    FERROX_CLASS(Duel, System::Object)
public:
    Duel() = default;
    ferrox::Ref<Opponent> opponent;
    bool Equals(ferrox::Ref<System::Object> other) {
        auto* d = dynamic_cast<Duel*>(other.Get());
        return d && d->opponent.Get() == opponent.Get();
    }
};
FERROX_DESCRIBE(Duel) {
    FERROX_METHOD(builder, Equals);
}
struct Rematch final : Duel {
    FERROX_CLASS(Rematch, Duel)
public:
    Rematch() = default;
};
// Left empty on purpose for the same-place test: Rematch gets Equals only through Duel and
// describes none itself.
FERROX_DESCRIBE(Rematch) {}

// Looks at the kind alone and ignores the event object, so two battles log the same word. A kind
// outside the chain, such as Duel, logs nothing but is still reported as handled.
bool RecordingNavigation::DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>&) {
    if (kind == EventKindOf<Home>())
        log += "home ";
    else if (kind == EventKindOf<Globe>())
        log += "globe ";
    else if (kind == EventKindOf<Factions>())
        log += "factions ";
    else if (kind == EventKindOf<Mailbox>())
        log += "mailbox ";
    else if (kind == EventKindOf<Matchmaking>())
        log += "matchmaking ";
    else if (kind == EventKindOf<Battle>())
        log += "battle ";
    return true;
}

// Answer given by the WhileValid predicate. It is read when the predicate runs, not when it is
// made, so a test can change its mind about a place that is already recorded.
static bool s_valid = true;

// Each test gets a new container, navigation and history. The tests act through the container or
// the history and then check two things: the log, for what was dispatched, and Tags, for what is
// still recorded.
class HistoryTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        c = DI::Container::New();
        nav = ferrox::New<RecordingNavigation>();
        history = History::New();
        // The factory lambdas below capture nothing, so they reach the fixture's objects through
        // these statics. The assignments are separate from the declarations because a static is
        // initialised once, while every SetUp has to point it at the new objects.
        static ferrox::Ref<RecordingNavigation> sNav;
        static ferrox::Ref<History> sHistory;
        sNav = nav;
        sHistory = history;
        // The navigation calls are handed only the container, so they find the root machine by
        // this name and the history by its interface. Both factories return the fixture's own
        // object on each call; a new one would leave nav->log and history untouched.
        c->Register<UIIoC::Common::Fsm::IState>(
            ferrox::NewString(kUINavigation),
            [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::Object>(sNav); });
        c->Register<IHistory>(
            [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::Object>(sHistory); });
        s_valid = true;
    }
    // Lists the recorded places from the bottom of the stack to the top.
    std::string Tags() {
        std::string s;
        // The bound is inclusive because get_RecordCount is the index of the top record: -1 on an
        // empty stack gives no pass, 0 gives one.
        for (int i = 0; i <= history->get_RecordCount(); ++i) {
            auto* t = history->TagAt(i).Get();
            // "factions" is the fallback, so a tag of a type not tested here prints as factions
            // too. Add an arm before using a new place with Tags.
            s += dynamic_cast<Home*>(t)          ? "home "
                 : dynamic_cast<Globe*>(t)       ? "globe "
                 : dynamic_cast<Battle*>(t)      ? "battle "
                 : dynamic_cast<Mailbox*>(t)     ? "mailbox "
                 : dynamic_cast<Matchmaking*>(t) ? "matchmaking "
                                                 : "factions ";
        }
        return s;
    }
    // For places that may be shown once, when dispatched, but not replayed by going back.
    ferrox::Ref<ValidityPredicate> Never() {
        return ValidityPredicate::Static([] { return false; });
    }
    ferrox::Ref<ValidityPredicate> WhileValid() {
        return ValidityPredicate::Static([] { return s_valid; });
    }
    template <class E> ferrox::Ref<E> Make() { return ferrox::New<E>(); }
    ferrox::Ref<Battle> MakeBattle(ferrox::Ref<Opponent> o) {
        auto b = ferrox::New<Battle>();
        b->opponent = std::move(o);
        return b;
    }
    ferrox::Ref<DI::Container> c;
    ferrox::Ref<RecordingNavigation> nav;
    ferrox::Ref<History> history;
};

TEST_F(HistoryTest, AnEmptyStackCountsMinusOneAndGoingBackDoesNothing) {
    EXPECT_TRUE(history->get_isEmpty());
    EXPECT_EQ(history->get_RecordCount(), -1);
    history->GoBack();
    // Pushing records the place without dispatching it, which is why the log is still empty at the
    // end. With one record there is nothing beneath to return to, so GoBack leaves it alone.
    PushToHistory(c, Make<Home>());
    EXPECT_EQ(history->get_RecordCount(), 0);
    history->GoBack();
    EXPECT_EQ(Tags(), "home ");
    EXPECT_EQ(nav->log, "");
}

TEST_F(HistoryTest, GoingBackReplaysThePreviousPlaceWithoutRecordingIt) {
    PushToHistory(c, Make<Home>());
    DispatchToHistory(c, Make<Globe>());
    DispatchToHistory(c, Make<Factions>());
    EXPECT_EQ(nav->log, "globe factions "); // Commit runs the command once
    // The stack goes from home, globe, factions to home, globe: factions is dropped and globe is
    // dispatched again. Had the replay been recorded, Tags would show globe twice.
    history->GoBack();
    EXPECT_EQ(nav->log, "globe factions globe ");
    EXPECT_EQ(Tags(), "home globe ");
}

TEST_F(HistoryTest, TheSamePlaceTwiceIsSkippedOnTheWayBack) {
    PushToHistory(c, Make<Home>());
    DispatchToHistory(c, Make<Globe>());
    DispatchToHistory(c, Make<Globe>());
    nav->log.clear();
    // From home, globe, globe the top globe is dropped, the one beneath is the same place and goes
    // too, and home is replayed. Without the skip the user would go back to the screen already
    // shown.
    history->GoBack();
    EXPECT_EQ(nav->log, "home ");
    EXPECT_EQ(Tags(), "home ");
}

TEST_F(HistoryTest, ABattleIsShownOnceAndSkippedWhenGoingBack) {
    PushToHistory(c, Make<Home>());
    DispatchToHistory(c, Make<Matchmaking>());
    DispatchToHistory(c, MakeBattle(ferrox::New<Opponent>()), Never());
    DispatchToHistory(c, Make<Mailbox>());
    EXPECT_EQ(nav->log, "matchmaking battle mailbox ");
    nav->log.clear();
    // Mailbox is dropped as the current place, the battle is dropped because its predicate
    // refuses, and matchmaking is the first that can be replayed.
    history->GoBack();
    EXPECT_EQ(nav->log, "matchmaking ");
    EXPECT_EQ(Tags(), "home matchmaking ");
}

TEST_F(HistoryTest, BattlesAreTheSamePlaceOnlyAgainstTheSameOpponent) {
    auto o1 = ferrox::New<Opponent>();
    // The first two share one opponent object and the third has another, so the checks below turn
    // on the reference alone.
    auto a = MakeBattle(o1), b = MakeBattle(o1), d = MakeBattle(ferrox::New<Opponent>());
    EXPECT_TRUE(SamePlace(a.Get(), b.Get()));
    EXPECT_FALSE(SamePlace(a.Get(), d.Get()));
    EXPECT_FALSE(SamePlace(a.Get(), Make<Globe>().Get()));
    EXPECT_TRUE(SamePlace(Make<Globe>().Get(), Make<Globe>().Get())); // fields never matter
    EXPECT_FALSE(SamePlace(Make<Globe>().Get(), Make<Home>().Get()));
    EXPECT_FALSE(SamePlace(Make<Globe>().Get(), nullptr));
}

TEST_F(HistoryTest, APredicateFalseAtTheCallStillDispatchesOnceAndIsAskedOnlyGoingBack) {
    PushToHistory(c, Make<Home>());
    s_valid = false;
    // The predicate answers false at this moment, yet globe is dispatched: it is consulted for a
    // replay, not for the first showing.
    DispatchToHistory(c, Make<Globe>(), WhileValid());
    EXPECT_EQ(nav->log, "globe ");
    s_valid = true;
    DispatchToHistory(c, Make<Factions>());
    nav->log.clear();
    history->GoBack();
    EXPECT_EQ(nav->log, "globe ");
    // Puts factions back on top of the replayed globe, giving home, globe, factions again. The
    // second GoBack then meets the same globe record with its predicate now refusing, which shows
    // that a replay does not use the predicate up.
    DispatchToHistory(c, Make<Factions>());
    s_valid = false;
    nav->log.clear();
    history->GoBack(); // globe refuses: home is replayed
    EXPECT_EQ(nav->log, "home ");
    EXPECT_EQ(Tags(), "home ");
}

TEST_F(HistoryTest, WhenEverythingRefusesOnlyTheBottomStays) {
    DispatchToHistory(c, Make<Globe>(), Never());
    DispatchToHistory(c, Make<Factions>(), Never());
    DispatchToHistory(c, Make<Mailbox>());
    nav->log.clear();
    // Mailbox is dropped as the current place and factions because it refuses. Globe refuses as
    // well, but it is the bottom record, so it stays without being dispatched and the stack does
    // not become empty.
    history->GoBack();
    EXPECT_EQ(nav->log, "");
    EXPECT_EQ(Tags(), "globe ");
}

// The back stack's same-place test: an event class's own Equals decides; without one (an
// inherited one does not count) two events are the same place exactly when of the same class.
TEST_F(HistoryTest, TheSamePlaceIsTheEventClassesOwnEqualityElseItsExactClass) {
    auto one = ferrox::New<Opponent>();
    auto two = ferrox::New<Opponent>();
    auto duel = [](ferrox::Ref<Opponent> o) -> ferrox::Ref<System::Object> {
        auto d = ferrox::New<Duel>();
        d->opponent = std::move(o);
        return d;
    };
    auto rematch = [](ferrox::Ref<Opponent> o) -> ferrox::Ref<System::Object> {
        auto r = ferrox::New<Rematch>();
        r->opponent = std::move(o);
        return r;
    };
    struct Case {
        const char* what;
        ferrox::Ref<System::Object> recorded, other;
        bool same;
    };
    // The two rematch rows pin the rule about inheritance. If Duel's Equals were used for a
    // Rematch, both would flip: different opponents would give false, and a duel with the same
    // opponent would pass the cast and give true.
    const Case cases[] = {
        {"home, home", Make<Home>(), Make<Home>(), true},
        {"home, globe", Make<Home>(), Make<Globe>(), false},
        {"home, null", Make<Home>(), nullptr, false},
        {"duel, duel with the same opponent", duel(one), duel(one), true},
        {"duel, duel with another opponent", duel(one), duel(two), false},
        {"rematch, rematch with another opponent", rematch(one), rematch(two), true},
        {"rematch, duel with the same opponent", rematch(one), duel(one), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SamePlace(k.recorded.Get(), k.other.Get()), k.same) << k.what;
}

// Member lists are the same place only for the very same alliance digest: going back from one
// alliance's list must not skip the list of another.
TEST_F(HistoryTest, MemberListsAreTheSamePlaceOnlyForTheSameAlliance) {
    // Opponent serves here as a plain object with an identity; only which object it is matters to
    // the comparison.
    auto mine = ferrox::New<Opponent>();
    auto theirs = ferrox::New<Opponent>();
    auto list = [](ferrox::Ref<System::Object> alliance) -> ferrox::Ref<System::Object> {
        auto e = ferrox::New<EvtShowMemberList>();
        e->alliance = std::move(alliance);
        return e;
    };
    auto page = ferrox::New<EvtNavigateToAllianceScreen>();
    page->alliance = mine;
    struct Case {
        const char* what;
        ferrox::Ref<System::Object> recorded, other;
        bool same;
    };
    // The last row keeps the digest and changes the event class, so a shared alliance alone does
    // not make two screens the same place.
    const Case cases[] = {
        {"the same digest", list(mine), list(mine), true},
        {"another digest", list(mine), list(theirs), false},
        {"no digest, a digest", list(nullptr), list(mine), false},
        {"the alliance page of the same digest", list(mine), page, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SamePlace(k.recorded.Get(), k.other.Get()), k.same) << k.what;
}

TEST_F(HistoryTest, DispatchRecordsNothing) {
    // Unlike DispatchToHistory, this reaches the navigation but leaves no record to go back to.
    Dispatch(c, Make<Globe>());
    EXPECT_EQ(nav->log, "globe ");
    EXPECT_TRUE(history->get_isEmpty());
}

} // namespace HistoryTesting

// Each class described above has its line here, with Duel ahead of Rematch, which derives from it.
// A new test event needs a line as well.
void RegisterHistoryTestClasses(ferrox::Image& image) {
    using namespace HistoryTesting;
    ferrox::RegisterClass<RecordingNavigation>(image, "Tests");
    ferrox::RegisterClass<Opponent>(image, "Tests");
    ferrox::RegisterClass<Home>(image, "Tests");
    ferrox::RegisterClass<Globe>(image, "Tests");
    ferrox::RegisterClass<Factions>(image, "Tests");
    ferrox::RegisterClass<Mailbox>(image, "Tests");
    ferrox::RegisterClass<Matchmaking>(image, "Tests");
    ferrox::RegisterClass<Battle>(image, "Tests");
    ferrox::RegisterClass<Duel>(image, "Tests");
    ferrox::RegisterClass<Rematch>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
