/*
 * Checks how callers share one run of an asynchronous operation through two slot designs, OldSlot
 * and NewSlot, and through the ref counter beneath the first. Runs supplies operations that are
 * finished by hand and keeps them in start order, Caller counts finish callbacks, and slotFinished
 * collects the results the slot itself reports. A test requests handlers, cancels some of them,
 * ends runs in a chosen order and compares these records. The fixtures and Caller hand out lambdas
 * that hold their this pointer, so they must stay in place while a run can still call back.
 */
#include "AsyncTestSupport.h"

#include "Foundation/Async/AsyncOperations/NewSharedOperationSlot.h"
#include "Foundation/Async/AsyncOperations/OperationRefCounter.h"
#include "Foundation/Async/AsyncOperations/ProxyOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::AsyncOperations::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Func = IAsyncFunc<int>;
using Manual = ManualOperation<Func>;
using Delayed = ProxyOperations::DelayedAsyncFunc<Func, int>;
namespace RC = OperationRefCounter;
namespace SS = SharedOperationSlot;
using Slot = SS::SharedOperationSlot<Func, Delayed>;
using Counter = RC::OperationRefCounter<Func, Func>;

// The runs a slot starts, and how each run reacts to Cancel.
struct Runs {
    // In start order, so the size is the number of runs started and ops[1] is the run that
    // followed the first.
    std::vector<Ptr<Manual>> ops;
    // Without this a cancel finishes the run inside Cancel, and a test could not observe the slot
    // while it is cancelling.
    bool firstIgnoresCancel = false;
    bool finishInsideFactory = false;
    OperationFactory<Func> Factory() {
        return [this](FinishCallback<Func> onFinish) -> Ptr<Func> {
            auto op = Manual::Start(std::move(onFinish));
            // Must be read before the push_back below: ops is empty for the first run and filled
            // for each later one.
            op->ignoresCancel = ops.empty() && firstIgnoresCancel;
            ops.push_back(op);
            // The finish callback then runs before the factory has returned, so the receiver hears
            // of the end before it holds the operation.
            if (finishInsideFactory)
                op->Finish(77);
            return op;
        };
    }
};

// One requester of a slot: calls shows not only that the finish arrived but that it arrived just
// once.
struct Caller {
    int calls = 0;
    Ptr<Func> seen;
    FinishCallback<Func> Callback() {
        return [this](const Ptr<Func>& op) {
            ++calls;
            seen = op;
        };
    }
};

// The slot of the ref-counter design over manual runs.
struct OldSlot {
    Runs runs;
    std::vector<int> slotFinished;
    // Declared last, so this reference is released before runs and slotFinished, which the slot's
    // lambdas use.
    Ptr<Slot> slot;
    OldSlot() {
        slot = std::make_shared<Slot>(
            [this](FinishCallback<Func> finished,
                   FinishCallback<Func> cancelled) -> Ptr<RC::IOperationRefCounter<Func>> {
                // Each call makes a new counter and with it a new run; the two callbacks carry the
                // end of that run back to the slot.
                return Counter::Create(runs.Factory(),
                                       RC::HandlerFactory<RC::FuncHandler<int>, Func, Func>(),
                                       std::move(finished), std::move(cancelled));
            },
            [](FinishCallback<Func> onFinish) {
                return std::make_shared<Delayed>(std::move(onFinish));
            },
            [this](const Ptr<Func>& op) { slotFinished.push_back(op->result()); });
    }
};

// A cancel ends only the caller's own handler while another caller still shares the run: a is
// called at once, the run sees 0 cancels, and the later result 5 reaches b alone.
TEST(SharedOperationSlotTest, OneOfTwoCallersCancels) {
    OldSlot s;
    Caller a;
    Caller b;
    auto ha = s.slot->GetHandler(a.Callback());
    auto hb = s.slot->GetHandler(b.Callback());
    ASSERT_EQ(s.runs.ops.size(), 1u);
    ha->Cancel();
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(IsExactlyCancelled(ha->exception()));
    EXPECT_EQ(s.runs.ops[0]->cancels, 0);
    s.runs.ops[0]->Finish(5);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(hb->result(), 5);
    EXPECT_EQ(ha->result(), 0); // cancelled: the default
    EXPECT_EQ(s.slotFinished, std::vector<int>{5});
}

TEST(SharedOperationSlotTest, BothCancelThenANewcomerWaitsForTheNewRun) {
    OldSlot s;
    s.runs.firstIgnoresCancel = true; // the cancelled run ends later
    Caller a;
    Caller b;
    auto ha = s.slot->GetHandler(a.Callback());
    auto hb = s.slot->GetHandler(b.Callback());
    ha->Cancel();
    hb->Cancel();
    EXPECT_TRUE(s.slot->isBeingCancelled());
    EXPECT_EQ(s.runs.ops[0]->cancels, 1);
    Caller c;
    auto hc = s.slot->GetHandler(c.Callback());
    EXPECT_NE(std::dynamic_pointer_cast<Delayed>(hc), nullptr);
    EXPECT_FALSE(hc->isFinished());
    s.runs.ops[0]->Finish(0, NewCancelled()); // the cancelled run ends as cancelled
    EXPECT_FALSE(s.slot->isBeingCancelled());
    ASSERT_EQ(s.runs.ops.size(), 2u);
    EXPECT_FALSE(hc->isFinished());
    s.runs.ops[1]->Finish(9);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(hc->result(), 9);
    EXPECT_EQ(s.slotFinished, std::vector<int>{9}); // not for the cancelled run
}

// Here the run obeys its cancel, so the cancelling state is over before hb->Cancel() returns. This
// slot starts run 1 even with nobody waiting, and c joins it directly instead of getting a
// Delayed.
TEST(SharedOperationSlotTest, BothCancelAndNobodyArrives) {
    OldSlot s;
    Caller a;
    Caller b;
    auto ha = s.slot->GetHandler(a.Callback());
    auto hb = s.slot->GetHandler(b.Callback());
    ha->Cancel();
    hb->Cancel(); // the run finishes inside Cancel, as cancelled: a new run starts at once
    ASSERT_EQ(s.runs.ops.size(), 2u);
    Caller c;
    auto hc = s.slot->GetHandler(c.Callback());
    EXPECT_EQ(std::dynamic_pointer_cast<Delayed>(hc), nullptr);
    s.runs.ops[1]->Finish(3);
    EXPECT_EQ(hc->result(), 3);
}

TEST(SharedOperationSlotTest, ACompletedRunServesEveryLaterCaller) {
    struct Case {
        const char* name;
        bool finishInsideFactory;
    };
    for (const Case& c :
         {Case{"finishes later", false}, Case{"finishes inside the factory", true}}) {
        SCOPED_TRACE(c.name);
        OldSlot s;
        s.runs.finishInsideFactory = c.finishInsideFactory;
        Caller first;
        auto h1 = s.slot->GetHandler(first.Callback());
        // In the other case the run has already finished inside GetHandler and must not be
        // finished twice.
        if (!c.finishInsideFactory)
            s.runs.ops[0]->Finish(77);
        EXPECT_EQ(first.calls, 1);
        Caller later;
        auto h2 = s.slot->GetHandler(later.Callback());
        EXPECT_EQ(later.calls, 1); // finished when GetHandler returns
        EXPECT_EQ(h2->result(), 77);
        // The later caller was served from the finished run: no second start, and the slot
        // reported its result only once.
        EXPECT_EQ(s.runs.ops.size(), 1u);
        EXPECT_EQ(s.slotFinished, std::vector<int>{77});
    }
}

// A run that was asked to cancel may still complete. Its result 12 then goes to the caller that
// queued meanwhile, and no second run is started.
TEST(SharedOperationSlotTest, ACancelThatComesTooLateServesTheWaitingCallers) {
    OldSlot s;
    s.runs.firstIgnoresCancel = true;
    Caller a;
    auto ha = s.slot->GetHandler(a.Callback());
    ha->Cancel();
    Caller c;
    auto hc = s.slot->GetHandler(c.Callback());
    s.runs.ops[0]->Finish(12); // completed after all
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(hc->result(), 12);
    EXPECT_EQ(s.slotFinished, std::vector<int>{12});
    EXPECT_EQ(s.runs.ops.size(), 1u);
}

// A waiting caller whose finish callback asks the slot again: the slot has left cancelling by
// then, so the second request is served (here: finished at once with the completed run) and is
// not left waiting in a queue that nobody starts any more.
TEST(SharedOperationSlotTest, AWaitingCallerThatAsksAgainIsServed) {
    OldSlot s;
    s.runs.firstIgnoresCancel = true;
    Caller a;
    auto ha = s.slot->GetHandler(a.Callback());
    ha->Cancel();
    Caller again;
    Ptr<Func> second;
    int calls = 0;
    // Asks again from inside the finish callback, so this nested request runs while ops[0]->Finish
    // is still on the stack.
    auto hc = s.slot->GetHandler([&](const Ptr<Func>&) {
        ++calls;
        second = s.slot->GetHandler(again.Callback());
    });
    s.runs.ops[0]->Finish(12);
    EXPECT_EQ(calls, 1);
    // Fatal on purpose: the lines below dereference second, which stays null if the callback never
    // ran.
    ASSERT_TRUE(second);
    EXPECT_EQ(std::dynamic_pointer_cast<Delayed>(second), nullptr);
    EXPECT_TRUE(second->isFinished());
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(second->result(), 12);
    EXPECT_FALSE(s.slot->isBeingCancelled());
}

// A caller that keeps only its handler, not the ref counter, still hears the real operation's
// finish, and its cancel still reaches the real operation.
TEST(OperationRefCounterTest, AHandlerAloneFollowsTheRealOperation) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        Runs runs;
        Caller a;
        Ptr<Func> handler;
        {
            // The counter reference ends with this block, so only the handler is held afterwards.
            // Both callbacks of the counter are null, and finishing and cancelling must work
            // without them.
            auto counter = Counter::Create(runs.Factory(),
                                           RC::HandlerFactory<RC::FuncHandler<int>, Func, Func>(),
                                           nullptr, nullptr);
            handler = counter->GetHandler(a.Callback());
        }
        // The cancel case needs no Finish: the run ends inside Cancel, so a has been called once
        // in both cases.
        if (cancel) {
            handler->Cancel();
            EXPECT_EQ(runs.ops[0]->cancels, 1);
        } else {
            runs.ops[0]->Finish(4);
            EXPECT_EQ(handler->result(), 4);
        }
        EXPECT_EQ(a.calls, 1);
    }
}

// A factory that gives no operation is an error: every handler would read that operation.
TEST(OperationRefCounterTest, AFactoryWithoutAnOperationIsAnError) {
    try {
        Counter::Create([](FinishCallback<Func>) -> Ptr<Func> { return nullptr; },
                        RC::HandlerFactory<RC::FuncHandler<int>, Func, Func>(), nullptr, nullptr);
        // Reached only if Create returned normally; Create itself calls the factory, so the error
        // is due here and not at the first GetHandler.
        FAIL() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ClassOf(e.GetRef()), "InvalidOperationException");
    }
}

// The new slot.
struct NewSlot {
    Runs runs;
    std::vector<int> slotFinished;
    Ptr<SS::NewSharedFuncSlot<int>> slot;
    NewSlot() {
        // This slot takes the operation factory directly and is given neither a ref counter nor a
        // factory for delayed operations.
        slot = std::make_shared<SS::NewSharedFuncSlot<int>>(
            runs.Factory(), [this](const Ptr<Func>& op) { slotFinished.push_back(op->result()); });
    }
};

TEST(NewSharedSlotTest, TheFirstCallerStartsTheRunAndOthersShareIt) {
    NewSlot s;
    Caller a;
    Caller b;
    auto ha = s.slot->GetHandler(a.Callback());
    auto hb = s.slot->GetHandler(b.Callback());
    EXPECT_EQ(s.runs.ops.size(), 1u);
    // The handler of a ends now, while the run keeps going for b and later gives it 4.
    ha->Cancel(); // one of two: the run goes on
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(IsExactlyCancelled(ha->exception()));
    EXPECT_EQ(s.runs.ops[0]->cancels, 0);
    s.runs.ops[0]->Finish(4);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(hb->result(), 4);
    // Joins after the end: the handler comes back already finished with 4, and slotFinished still
    // holds a single entry.
    Caller late;
    auto hl = s.slot->GetHandler(late.Callback());
    EXPECT_TRUE(hl->isFinished());
    EXPECT_EQ(hl->result(), 4);
    EXPECT_EQ(s.slotFinished, std::vector<int>{4});
}

// Each case brings the slot into cancelling with one waiter, then varies whether the waiter leaves
// and how the run ends. A new run is expected only when a waiter remains and the run ended as
// cancelled, which is the first case.
TEST(NewSharedSlotTest, StateTableThroughCancelling) {
    struct Case {
        const char* name;
        bool waiterCancels;
        bool endsAsCancelled;
        int expectedRuns;
        int expectedWaiterCalls;
        // What the slot has reported by the end of the first run. It is empty even for a run that
        // completed with 6 after its cancel, whereas the ref-counter slot above reports its 12 in
        // that situation.
        std::vector<int> expectedSlotFinished;
    };
    const Case cases[] = {
        {"waiter served by a new run", false, true, 2, 0, {}},
        {"waiter cancelled before the run ends", true, true, 1, 1, {}},
        {"run completed after all", false, false, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSlot s;
        s.runs.firstIgnoresCancel = true;
        Caller a;
        auto ha = s.slot->GetHandler(a.Callback());
        ha->Cancel();
        EXPECT_TRUE(s.slot->isBeingCancelled());
        Caller w;
        auto hw = s.slot->GetHandler(w.Callback());
        // The waiter is queued and not attached to the dying run; cancelling it takes it out of
        // the queue again.
        EXPECT_EQ(s.slot->awaitingHandlers(), 1u);
        if (c.waiterCancels) {
            hw->Cancel();
            EXPECT_EQ(s.slot->awaitingHandlers(), 0u);
        }
        // An empty Error means the run completed, so 6 is a real result; with NewCancelled the 6
        // never reaches the waiter.
        s.runs.ops[0]->Finish(6, c.endsAsCancelled ? NewCancelled() : Error());
        EXPECT_FALSE(s.slot->isBeingCancelled());
        EXPECT_EQ(static_cast<int>(s.runs.ops.size()), c.expectedRuns);
        EXPECT_EQ(w.calls, c.expectedWaiterCalls);
        EXPECT_EQ(s.slotFinished, c.expectedSlotFinished);
        // Only now is the waiter called, with 8 from the second run; until then its count was 0.
        if (c.expectedRuns == 2) {
            s.runs.ops[1]->Finish(8);
            EXPECT_EQ(w.calls, 1);
            EXPECT_EQ(hw->result(), 8);
            EXPECT_EQ(s.slotFinished, std::vector<int>{8});
        }
        // The remaining case with a live waiter: it takes over the 6 of the run that was meant to
        // be cancelled.
        if (!c.waiterCancels && !c.endsAsCancelled) {
            EXPECT_EQ(hw->result(), 6);
        }
    }
}

// The run ends with 77 before the slot has received it from the factory. The caller must still be
// called once, and the handler must come back finished.
TEST(NewSharedSlotTest, ARunFinishingInsideItsFactory) {
    NewSlot s;
    s.runs.finishInsideFactory = true;
    Caller a;
    auto ha = s.slot->GetHandler(a.Callback());
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(ha->isFinished());
    EXPECT_EQ(ha->result(), 77);
    EXPECT_EQ(s.slotFinished, std::vector<int>{77});
}

// Unlike the ref-counter slot, this one starts nothing when a cancelled run ends without a waiter:
// the count stays at 1 until b asks.
TEST(NewSharedSlotTest, NoWaiterWhenTheCancelledRunEndsLeavesTheSlotIdle) {
    NewSlot s;
    Caller a;
    auto ha = s.slot->GetHandler(a.Callback());
    ha->Cancel(); // finishes inside Cancel, nobody waits: dropped
    EXPECT_FALSE(s.slot->isBeingCancelled());
    EXPECT_EQ(s.runs.ops.size(), 1u);
    Caller b;
    // The returned handler is dropped here, yet b is called when the run finishes: delivery does
    // not depend on the caller keeping it.
    s.slot->GetHandler(b.Callback()); // a new run
    EXPECT_EQ(s.runs.ops.size(), 2u);
    s.runs.ops[1]->Finish(1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(s.slotFinished == std::vector<int>{1});
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AsyncOperations::Tests
