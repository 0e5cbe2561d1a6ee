// The dialog stack as event logs: what each push and pop hides and shows, over entries whose
// hides finish at once or when the test says so.
#include "EngineApiTest.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/CycleCollector.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace StackTesting {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;

// The one log that entries, slot events, the sound hook and appearances write to, so its text
// gives their order across objects. Words end with a space, and the expected strings carry that
// last space too.
static std::string s_log;

// An entry that logs; its hides finish at once (sync) or on FinishHide.
class Entry final : public System::Object, public IStacked {
    FERROX_CLASS(Entry, System::Object)
public:
    Entry() = default;
    // The flag small is what the slot reads through get_small. The flag sync decides whether Hide
    // reports its end within the call or leaves it pending until the test calls FinishHide.
    static ferrox::Ref<Entry> Make(const char* name, bool small, bool sync) {
        auto e = ferrox::New<Entry>();
        e->name = name;
        e->small = small;
        e->sync = sync;
        return e;
    }
    void add_onHidden(ferrox::Ref<StackEvent> h) override { Listeners::Add(onHidden, h); }
    void remove_onHidden(ferrox::Ref<StackEvent> h) override { Listeners::Remove(onHidden, h); }
    bool get_small() override { return small; }
    void Show() override { s_log += "show " + name + " "; }
    // The log is written before the end is reported. With sync set, the slot reacts inside
    // FinishHide, and its own events must come after this one in the log.
    void Hide() override {
        s_log += "hide " + name + " ";
        if (sync)
            FinishHide();
    }
    // Raises no onHidden: the slot must not wait for a hide on this path.
    void NotifyRemovedInvisible() override { s_log += "removed " + name + " "; }
    // Keeps no record of whether a hide was started, so a test can also send a late or unexpected
    // report.
    void FinishHide() { Listeners::Raise(onHidden); }
    ferrox::Ref<StackEvent> onHidden;
    std::string name;
    bool small = false, sync = false;
};
FERROX_DESCRIBE(Entry) {
    builder.AddInterface(ferrox::ClassOf<IStacked>());
}

// Counts nothing itself. It is the target object that StackEvent::Bind needs, and the handlers
// write to the log.
struct Counter final : System::Object {
    FERROX_CLASS(Counter, System::Object)
public:
    Counter() = default;
};
FERROX_DESCRIBE(Counter) {}

class StackedSlotTest : public EngineApiTest {
protected:
    // The log is cleared before the slot exists, so a test starts from an empty one. The sound
    // hook is static and is replaced by a log entry, which shows when a small dialog's sound would
    // play.
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        slot = StackedSlot::New();
        auto c = ferrox::New<Counter>();
        slot->add_onFilled(StackEvent::Bind(c, [](Counter*) { s_log += "filled "; }));
        slot->add_onEmpty(StackEvent::Bind(c, [](Counter*) { s_log += "empty "; }));
        StackedSlot::s_smallShownSound = [] { s_log += "PopUpWindow "; };
    }
    // Puts the real sound function back, since the static hook outlives this fixture and would
    // otherwise go on writing to the log in later tests.
    void TearDown() override {
        StackedSlot::s_smallShownSound = &StackedSlot::PlaySmallShownSound;
        EngineApiTest::TearDown();
    }
    // Reads and empties the log in one step, so an expectation covers just what happened since the
    // previous Take.
    std::string Take() {
        std::string s = s_log;
        s_log.clear();
        return s;
    }
    ferrox::Ref<StackedSlot> slot;
};

TEST_F(StackedSlotTest, AFullDialogOverAFullOneIsShownWhenTheHideEnds) {
    auto a = Entry::Make("A", false, false), b = Entry::Make("B", false, false);
    slot->Push(a);
    EXPECT_EQ(Take(), "show A filled ");
    slot->Push(b);
    // The filled event belongs to the push and not to the showing: it comes while B still waits
    // for A's hide.
    EXPECT_EQ(Take(), "hide A filled ");
    a->FinishHide();
    EXPECT_EQ(Take(), "show B ");
}

TEST_F(StackedSlotTest, ASmallDialogStandsOverAFullOneAtOnce) {
    auto a = Entry::Make("A", false, false), s = Entry::Make("S", true, false);
    slot->Push(a);
    Take();
    slot->Push(s);
    // A is not hidden, so no hide has to end and S is shown within Push.
    EXPECT_EQ(Take(), "show S PopUpWindow filled ");
}

TEST_F(StackedSlotTest, ASmallDialogReplacesTheSmallOneOnTop) {
    auto a = Entry::Make("A", false, false), s1 = Entry::Make("S1", true, false),
         s2 = Entry::Make("S2", true, false);
    slot->Push(a);
    slot->Push(s1);
    Take();
    slot->Push(s2);
    // A stays as it is under the pair of small ones; just S1 is hidden, and S2 waits for it.
    EXPECT_EQ(Take(), "hide S1 filled ");
    s1->FinishHide();
    EXPECT_EQ(Take(), "show S2 PopUpWindow ");
}

TEST_F(StackedSlotTest, AFullDialogHidesTheSmallOneAndTheFullOneUnderIt) {
    auto a = Entry::Make("A", false, false), s1 = Entry::Make("S1", true, false),
         b = Entry::Make("B", false, false);
    slot->Push(a);
    slot->Push(s1);
    Take();
    slot->Push(b);
    // The hides start from the top down, and both are running after this push.
    EXPECT_EQ(Take(), "hide S1 hide A filled ");
    // One of the two hides has ended, so the running count falls from 2 to 1 and B still waits.
    s1->FinishHide();
    EXPECT_EQ(Take(), "");
    a->FinishHide();
    EXPECT_EQ(Take(), "show B ");
}

TEST_F(StackedSlotTest, WhileAHideRunsPushesWaitAndPopsRemoveInvisibly) {
    auto a = Entry::Make("A", false, false), b = Entry::Make("B", false, false),
         s = Entry::Make("S", true, false), c = Entry::Make("C", false, false);
    slot->Push(a);
    slot->Push(b);
    EXPECT_EQ(Take(), "show A filled hide A filled ");
    // Busy: a small entry hides nothing and waits.
    slot->Push(s);
    // Neither a show nor a hide: A's hide is still running, and S lies on B, which has not been
    // shown yet either.
    EXPECT_EQ(Take(), "filled ");
    // Busy: a full entry hides the first full one from the top, past the small one.
    slot->Push(c);
    // B is told to hide although it was never shown. That adds a second running hide to A's, and
    // both have to report before anything is shown.
    EXPECT_EQ(Take(), "hide B filled ");
    // Busy: even the top leaves through the invisible path.
    slot->Pop(c);
    // C had no hide of its own running, so removing it leaves the count at 2.
    EXPECT_EQ(Take(), "removed C ");
    b->FinishHide();
    EXPECT_EQ(Take(), "");
    // The last running hide ends: the top, the small one, is shown.
    a->FinishHide();
    EXPECT_EQ(Take(), "show S PopUpWindow ");
}

TEST_F(StackedSlotTest, PoppingTheTopShowsTheOneUnderItAndTheLastOneEmptiesTheSlot) {
    auto a = Entry::Make("A", false, false), b = Entry::Make("B", false, false);
    slot->Push(a);
    slot->Push(b);
    a->FinishHide();
    Take();
    slot->Pop(b);
    // A is not shown yet. It has to wait for B's hide just as a pushed entry waits for the one
    // below it.
    EXPECT_EQ(Take(), "hide B ");
    b->FinishHide();
    EXPECT_EQ(Take(), "show A ");
    slot->Pop(a);
    a->FinishHide();
    // The empty event follows the end of the last hide and not the Pop call, so a listener hears
    // it once A is gone from view.
    EXPECT_EQ(Take(), "hide A empty ");
    EXPECT_EQ(slot->Count(), 0);
}

TEST_F(StackedSlotTest, AnEntryBelowTheTopIsRemovedInvisibly) {
    auto a = Entry::Make("A", false, true), s = Entry::Make("S", true, true);
    slot->Push(a);
    slot->Push(s);
    Take();
    // A lies under S, so it leaves without a hide, and S needs no second show.
    slot->Pop(a);
    EXPECT_EQ(Take(), "removed A ");
    EXPECT_EQ(slot->Count(), 1);
}

TEST_F(StackedSlotTest, AHideFinishingInsidePushShowsOnlyTheNewEntry) {
    auto a = Entry::Make("A", false, true), b = Entry::Make("B", false, true);
    slot->Push(a);
    Take();
    // A reports its hide from within this call. B must already be the top of the stack by then, or
    // the slot would show A again. The order in the log differs from the delayed case: here the
    // show comes before filled.
    slot->Push(b);
    EXPECT_EQ(Take(), "hide A show B filled "); // A is never shown again over B
    EXPECT_EQ(slot->HidesRunning(), 0);
}

TEST_F(StackedSlotTest, AnEntryRemovedWhileItsHideRunsCountsThatHideAsFinished) {
    auto a = Entry::Make("A", false, false), b = Entry::Make("B", false, false);
    slot->Push(a);
    slot->Push(b); // A's hide runs
    Take();
    // The count falls from 1 to 0 inside Pop, so B is shown in the same call. If the removal left
    // the count alone, B would wait for a report the slot no longer needs.
    slot->Pop(a); // closed programmatically during B's arrival
    EXPECT_EQ(Take(), "removed A show B ");
    EXPECT_EQ(slot->HidesRunning(), 0);
    // Counting this report as well would take the count below zero or show B twice.
    a->FinishHide(); // a late report changes nothing
    EXPECT_EQ(Take(), "");
    // The slot still works normally afterwards: B's own hide is awaited and then empties it.
    slot->Pop(b);
    b->FinishHide();
    EXPECT_EQ(Take(), "hide B empty ");
}

TEST_F(StackedSlotTest, NullAndAbsentEntriesAreRefusedAndLeaveTheSlotAlone) {
    auto a = Entry::Make("A", false, true);
    slot->Push(a);
    Take();
    // Gives back the exception's message, or "none" when nothing was thrown. The searches below
    // fail on "none", so a call that is wrongly accepted is noticed.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const ferrox::ScriptException& e) {
            return ferrox::ExceptionMessage(e.Get());
        }
        return std::string("none");
    };
    EXPECT_NE(
        message([&] { slot->Push(nullptr); }).find("Pushing null into StackedSlot is illegal"),
        std::string::npos);
    EXPECT_NE(message([&] { slot->Pop(nullptr); }).find("Popping null from StackedSlot is illegal"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  // X is a valid entry that was never pushed, which tells this refusal apart from
                  // the one for null.
                  slot->Pop(Entry::Make("X", false, true));
              }).find("Attempt to pop stacked that is not present in this StackedSlot"),
              std::string::npos);
    // The refused calls left A in place and raised no events.
    EXPECT_EQ(slot->Count(), 1);
    EXPECT_EQ(Take(), "");
}

// A dialog's own appearance whose open and close complete within the call.
class Look final : public System::Object, public IAppearance {
    FERROX_CLASS(Look, System::Object)
public:
    Look() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override {
        // Logged before the event is raised, so that "open" stands ahead of what the listeners
        // write.
        s_log += "open ";
        Listeners::Raise(onOpened);
    }
    void Close() override {
        s_log += "close ";
        Listeners::Raise(onClosed);
    }
    // Raises no event, so a "[destroyed]" in the log has to come from the stacked dialog itself.
    void Destroy() override { s_log += "destroy "; }
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_DECLARE_FIELD)
};
FERROX_DESCRIBE(Look) {
    // The same field list declares the events in the class and records them here, so the two
    // cannot get out of step.
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
}

// Writes the dialog's own events in brackets, which keeps them apart from the plain words of Look
// and the slot.
struct Watcher final : System::Object {
    FERROX_CLASS(Watcher, System::Object)
public:
    Watcher() = default;
    static void Watch(const ferrox::Ref<StackedDialogAppearance>& d) {
        auto w = ferrox::New<Watcher>();
        d->add_onOpening(AppearanceEvent::Bind(w, [](Watcher*) { s_log += "[opening] "; }));
        d->add_onOpened(AppearanceEvent::Bind(w, [](Watcher*) { s_log += "[opened] "; }));
        d->add_onClosing(AppearanceEvent::Bind(w, [](Watcher*) { s_log += "[closing] "; }));
        d->add_onClosed(AppearanceEvent::Bind(w, [](Watcher*) { s_log += "[closed] "; }));
        d->add_onDestroyed(AppearanceEvent::Bind(w, [](Watcher*) { s_log += "[destroyed] "; }));
    }
};
FERROX_DESCRIBE(Watcher) {}

// The entry listens to its dialog's own appearance, which it holds: left without a close, the
// two are freed by the cycle collector once nothing else holds them.
TEST_F(StackedSlotTest, AStackedDialogLeftUnopenedIsCollectedWithItsAppearance) {
    auto look = ferrox::New<Look>();
    auto a = StackedDialogAppearance::New(look, slot);
    // Weak references see whether the objects live without keeping them alive. The strong ones are
    // dropped before the collection, since they would hold the pair from outside.
    const ferrox::WeakRef<StackedDialogAppearance> weakEntry(a);
    const ferrox::WeakRef<Look> weakLook(look);
    a = nullptr;
    look = nullptr;
    ferrox::CollectCycles();
    EXPECT_EQ(weakEntry.Lock(), nullptr);
    EXPECT_EQ(weakLook.Lock(), nullptr);
}

TEST_F(StackedSlotTest, AStackedDialogOpensThroughTheSlotAndIsDestroyedAfterItsClose) {
    auto a = StackedDialogAppearance::New(ferrox::New<Look>(), slot);
    Watcher::Watch(a);
    a->Open();
    // Look finishes opening within the call, so the whole chain is done when Open returns. The
    // slot's filled comes last, after the dialog has been shown.
    EXPECT_EQ(Take(), "[opening] open [opened] filled ");
    a->Close();
    // Look's end of closing is what the slot takes as the end of the hide, so empty comes ahead of
    // the dialog's own closed event. Destruction follows last, and this path logs no
    // "[destroyed]".
    EXPECT_EQ(Take(), "[closing] close empty [closed] destroy ");

    // Closed while not on top: removed at once, destroyed, never reported closed.
    auto b = StackedDialogAppearance::New(ferrox::New<Look>(), slot);
    // The last argument makes this dialog small, so it stands over b without hiding it and leaves
    // b open below the top.
    auto s = StackedDialogAppearance::New(ferrox::New<Look>(), slot, true);
    b->Open();
    s->Open();
    // Watched after the opening, so the log below holds b's closing alone.
    Watcher::Watch(b);
    Take();
    b->Close();
    // Look's Close is never called here: no "close" appears, and the dialog goes straight to its
    // destruction.
    EXPECT_EQ(Take(), "[closing] destroy [destroyed] ");
}

} // namespace StackTesting

// Puts the runtime classes of these tests into the image. A class added above with FERROX_CLASS
// belongs in this list as well.
void RegisterStackTestClasses(ferrox::Image& image) {
    using namespace StackTesting;
    ferrox::RegisterClass<Entry>(image, "Tests");
    ferrox::RegisterClass<Counter>(image, "Tests");
    ferrox::RegisterClass<Look>(image, "Tests");
    ferrox::RegisterClass<Watcher>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
