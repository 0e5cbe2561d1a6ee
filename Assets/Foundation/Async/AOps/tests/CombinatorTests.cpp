/*
 * Drives the catch, chain, join and transformation combinators with hand-finished stubs and checks
 * what each reports while running, on success, on failure and on cancel. A test builds stubs,
 * wraps them, then calls Finish or Cancel on one side and reads the state on the other, so nothing
 * here waits for a thread or a frame. Two rules recur: the first error recorded is kept, and a
 * combinator that fails during a progress read cancels what it wraps. Errors are compared by class
 * name through ClassOf, with "none" for success.
 */
#include "AOpsTestSupport.h"

#include "Foundation/Async/AOps/Catching.h"
#include "Foundation/Async/AOps/Chaining.h"
#include "Foundation/Async/AOps/Joining.h"
#include "Foundation/Async/AOps/RefCounting.h"
#include "Foundation/Async/AOps/Transformation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn::AOps::Tests {
namespace {

using Stub2 = StubOperation::StubOperation<int, int>;

// Catch: which handler runs for which error, in registration order.
TEST(CatchTest, HandlersMatchTheExactClassOrABaseInRegistrationOrder) {
    struct Case {
        const char* name;
        Error error;
        std::string expectedException;
        int expectedResult;
        int expectedProgress; // copied only when no handler ran
    };
    // OverflowException derives from ArithmeticException, so the first row is taken by the handler
    // registered first and gives 100. The later OverflowException handler, which would give 200,
    // is not reached although it is the closer match.
    const Case cases[] = {
        {"subtype turned into a result", Make<System::OverflowException>(), "none", 100, 0},
        {"exact type, first registered wins", Make<System::ArithmeticException>(), "none", 100, 0},
        {"rethrown", Make<System::FormatException>(), "TimeoutException", 0, 0},
        {"kept by On()", Make<System::ArgumentException>(), "ArgumentException", 0, 0},
        {"no handler passes through", Make<System::IO::IOException>(), "IOException", 0, 7},
        {"success copies the result", Error(), "none", 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stub = Stub(7);
        Ptr<IProgressFunc<int, int>> func = stub;
        auto caught = Catching::Catch(func)
                          ->OnResult<System::ArithmeticException>(
                              [](const ferrox::Ref<System::ArithmeticException>&) { return 100; })
                          ->OnResult<System::OverflowException>(
                              [](const ferrox::Ref<System::OverflowException>&) { return 200; })
                          ->OnRethrow<System::FormatException>(
                              [](const ferrox::Ref<System::FormatException>&) {
                                  // The returned error replaces the caught one, so the "rethrown"
                                  // row ends with TimeoutException and not with FormatException.
                                  return Make<System::TimeoutException>();
                              })
                          ->On<System::ArgumentException>()
                          ->Done();
        EXPECT_FALSE(caught->isFinished());
        // No handler has run yet, so this is the stub's own 7 in all rows, including those that
        // end with progress 0.
        EXPECT_EQ(caught->progress(), 7); // live while running
        // The stub drops the 5 when it also gets an error. That is why IOException, which no
        // handler takes, still gives result 0 while the success row gives 5.
        stub->Finish(5, c.error);
        EXPECT_TRUE(caught->isFinished());
        EXPECT_EQ(ClassOf(caught->exception()), c.expectedException);
        EXPECT_EQ(caught->result(), c.expectedResult);
        EXPECT_EQ(caught->progress(), c.expectedProgress);
    }
}

TEST(CatchTest, AFinishedOperationIsCaughtInsideDoneAndAThrowingHandlerSetsTheError) {
    Ptr<IFunc<int>> failed = Operation::ConstantFunc<int>(0, Make<System::FormatException>());
    auto caught = Catching::Catch(failed)->OnResult<System::FormatException>(
        [](const ferrox::Ref<System::FormatException>&) -> int {
            // The throw does not leave Done. It becomes the error of the caught operation in place
            // of the FormatException that the handler was given.
            ferrox::Throw<System::TimeoutException>("handler");
        });
    // The wrapped operation has finished already, yet the catch waits for Done. Finishing earlier
    // would leave no time to register the handlers between Catch and Done.
    EXPECT_FALSE(caught->isFinished());
    auto done = caught->Done();
    EXPECT_TRUE(done->isFinished());
    EXPECT_EQ(ClassOf(done->exception()), "TimeoutException");
    // Cancel goes to the wrapped operation.
    auto stub = Stub();
    Ptr<IOperation> op = stub;
    // On without a function accepts the error and keeps it, so the cancel error is still there to
    // be checked at the end.
    auto c2 = Catching::Catch(op)->On<System::OperationCanceledException>()->Done();
    c2->Cancel();
    EXPECT_TRUE(c2->isFinished());
    EXPECT_EQ(ClassOf(c2->exception()), "OperationCanceledException");
}

// The handlers that turn an error into values clear the error and set only what they compute:
// the wrapped operation's progress and result are not copied.
TEST(CatchTest, ValueHandlersClearTheErrorAndSetTheirValues) {
    struct Case {
        const char* name;
        // Chooses between OnProgress, which computes the progress alone, and OnProgressResult,
        // which computes both values.
        bool progressOnly;
        int expectedProgress;
        int expectedResult;
    };
    // 40 and 41 differ from each other and from the stub's 7 and 5, so a copied or swapped value
    // would show. With progress alone nothing sets the result, which stays at its default 0.
    const Case cases[] = {
        {"progress", true, 40, 0},
        {"progress and result", false, 40, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stub = Stub(7);
        Ptr<IProgressFunc<int, int>> func = stub;
        auto toProgress = [](const ferrox::Ref<System::FormatException>& e) {
            return e ? 40 : -1; // the handler sees the error
        };
        auto toResult = [](const ferrox::Ref<System::FormatException>& e) { return e ? 41 : -1; };
        auto caught = c.progressOnly
                          ? Catching::Catch(func)->OnProgress<System::FormatException>(toProgress)
                          : Catching::Catch(func)->OnProgressResult<System::FormatException>(
                                toProgress, toResult);
        // The return value of Done is not needed: the checks below read caught itself, which
        // finishes together with the stub.
        caught->Done();
        stub->Finish(5, Make<System::FormatException>());
        EXPECT_TRUE(caught->isFinished());
        EXPECT_EQ(ClassOf(caught->exception()), "none");
        EXPECT_EQ(caught->progress(), c.expectedProgress);
        EXPECT_EQ(caught->result(), c.expectedResult);
    }
}

// A handler registered after Done takes part while the wrapped operation runs.
TEST(CatchTest, AHandlerRegisteredAfterDoneTakesPart) {
    auto stub = Stub();
    Ptr<IFunc<int>> func = stub;
    auto caught = Catching::Catch(func)->Done();
    // The handler is looked up when the wrapped operation finishes, not when Done is called, so a
    // registration between the two still counts.
    caught->OnResult<System::FormatException>(
        [](const ferrox::Ref<System::FormatException>&) { return 42; });
    stub->Finish(0, Make<System::FormatException>());
    EXPECT_TRUE(caught->isFinished());
    EXPECT_EQ(ClassOf(caught->exception()), "none");
    EXPECT_EQ(caught->result(), 42);
}

// Chain.
TEST(ChainTest, StartsTheSecondAfterTheFirstAndTakesItsResult) {
    auto first = Stub(1);
    auto second = Stub(2);
    int factoryCalls = 0;
    // The factory gives out a stub made beforehand, so the test can finish the second operation
    // itself. The counter shows how often the chain asks for it.
    auto chain = Chaining::ChainWithResult(first, [&](const Ptr<Stub2>&) {
        ++factoryCalls;
        return second;
    });
    std::vector<Ptr<Stub2>> seen;
    // The second argument is null until the first operation has finished, so a progress function
    // must test it before reading from it.
    auto withProgress =
        chain->WithProgress<std::string>([&](const Ptr<Stub2>& f, const Ptr<Stub2>& s) {
            return std::to_string(f->progress()) + "/" + (s ? std::to_string(s->progress()) : "-");
        });
    EXPECT_EQ(withProgress->progress(), "1/-"); // before the second exists
    first->Finish(10);
    EXPECT_EQ(factoryCalls, 1); // the WithProgress chain takes the same second operation
    // The finish of the first operation only starts the second; the chain stays open until that
    // one ends too.
    EXPECT_FALSE(chain->isFinished());
    EXPECT_EQ(withProgress->progress(), "1/2");
    second->Finish(20);
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(chain->result(), 20);
    EXPECT_EQ(withProgress->result(), 20);
    EXPECT_FALSE(chain->exception());
    // Made after the first finished: the existing second, no new factory call.
    auto late = chain->WithResult<int>(
        [](const Ptr<Stub2>&, const Ptr<Stub2>& s) { return s->result() + 1; });
    // Both operations are done, so the new chain finishes inside WithResult and computes 20 + 1 =
    // 21 from the second operation.
    EXPECT_TRUE(late->isFinished());
    EXPECT_EQ(late->result(), 21);
    EXPECT_EQ(factoryCalls, 1);
}

TEST(ChainTest, FailuresEndTheChain) {
    // Each row sets one flag, and each flag stops the chain at a different point: before the
    // factory, inside it, or on the value it returns.
    struct Case {
        const char* name;
        bool firstFails;
        bool factoryThrows;
        bool factoryReturnsNone;
        std::string expected;
    };
    const Case cases[] = {
        {"first fails", true, false, false, "FormatException"},
        {"factory throws", false, true, false, "TimeoutException"},
        {"factory returns none", false, false, true, "InvalidOperationException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = Stub();
        int factoryCalls = 0;
        int resultCalls = 0;
        auto chain = Chaining::Chain(first, [&](const Ptr<Stub2>&) -> Ptr<Stub2> {
                         ++factoryCalls;
                         if (c.factoryThrows)
                             ferrox::Throw<System::TimeoutException>("factory");
                         // Stub() only completes the expression here. With the first operation
                         // failing the factory is not called, and the other two rows throw or
                         // return null.
                         return c.factoryReturnsNone ? nullptr : Stub();
                     })->WithResult<int>([&](const Ptr<Stub2>&, const Ptr<Stub2>&) {
            ++resultCalls;
            return 1;
        });
        int finished = 0;
        // Counts the finish callbacks, since a failure path must report the end exactly once, just
        // as success does.
        chain->add_finished([&] { ++finished; });
        first->Finish(0, c.firstFails ? Make<System::FormatException>() : Error());
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(chain->isFinished());
        EXPECT_EQ(ClassOf(chain->exception()), c.expected);
        // A failed first operation must not start the second, so the factory stays uncalled in
        // that row. In the other two rows it runs once, although both Chain and WithResult make a
        // chain over the same pair.
        EXPECT_EQ(factoryCalls, c.firstFails ? 0 : 1);
        // The result function gets two operations that succeeded, so it must not run on a path
        // where the second is missing.
        EXPECT_EQ(resultCalls, 0);
    }
}

TEST(ChainTest, AProgressReadWithoutFactoryRecordsAnErrorAndCancels) {
    auto first = Stub();
    auto chain = Chaining::Chain(first, [](const Ptr<Stub2>&) { return Stub(); });
    // The read itself does not throw. With no progress function to call, it records the error on
    // the chain and cancels the first operation.
    chain->progress();
    // Cancelling the first operation also reaches the chain as an OperationCanceledException, but
    // the error recorded before it stays.
    EXPECT_EQ(ClassOf(chain->exception()), "NullReferenceException");
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(ClassOf(first->exception()), "OperationCanceledException");
    EXPECT_TRUE(chain->isFinished());
}

// Join.
TEST(JoinTest, FinishesWhenAllSucceedAndComputesFromTheSet) {
    // With nothing to wait for, the join is finished when WithResult returns. The result is 0 +
    // 100, and the 100 tells a computed value from a default 0.
    auto empty = Joining::JoinOps<Stub2>({})->WithResult<int>(
        [](const std::vector<Ptr<Stub2>>& ops) { return static_cast<int>(ops.size()) + 100; });
    EXPECT_TRUE(empty->isFinished());
    EXPECT_EQ(empty->result(), 100);

    std::vector<Ptr<Stub2>> ops{Stub(1), Stub(2), Stub(3)};
    int resultCalls = 0;
    auto sum = [&](const std::vector<Ptr<Stub2>>& all) {
        ++resultCalls;
        int s = 0;
        for (const auto& op : all)
            s += op->result();
        return s;
    };
    // WithProgress is applied to the join that already has a result function, and the new join
    // keeps that function: it gives progress 1 + 2 + 3 = 6 and later result 10 + 20 + 30 = 60.
    auto join = Joining::JoinOps(ops)->WithResult<int>(sum)->WithProgress<int>(
        [](const std::vector<Ptr<Stub2>>& all) {
            int p = 0;
            for (const auto& op : all)
                p += op->progress();
            return p;
        });
    EXPECT_EQ(join->progress(), 6);
    // The operations finish out of order, so the join can't go by the last one in the list: after
    // the first and third it must still be running.
    ops[0]->Finish(10);
    ops[2]->Finish(30);
    EXPECT_FALSE(join->isFinished());
    ops[1]->Finish(20);
    EXPECT_TRUE(join->isFinished());
    EXPECT_EQ(join->result(), 60);

    // Over operations finished already: finishes during construction, the finish runs once.
    resultCalls = 0;
    // The counter was set back because the joins above have already called sum. All three
    // operations are finished, so this join ends before WithResult returns.
    auto done = Joining::JoinOps(ops)->WithResult<int>(sum);
    EXPECT_TRUE(done->isFinished());
    EXPECT_EQ(resultCalls, 1);
}

TEST(JoinTest, TheFirstErrorWinsAndEveryOperationIsCancelled) {
    std::vector<Ptr<Stub2>> ops{Stub(), Stub(), Stub()};
    int cancels = 0;
    for (const auto& op : ops)
        op->add_finished([&, op] {
            // Counts only operations ended by a cancel. The one that fails below carries
            // FormatException and adds nothing.
            if (ClassOf(op->exception()) == "OperationCanceledException")
                ++cancels;
        });
    int resultCalls = 0;
    // One join only (a join made with WithResult beside its source would see the source's
    // cancels first).
    auto join = Impl::IntegratedJoinedOperation<None, int, Stub2>::Create(
        ops, {}, [&](const std::vector<Ptr<Stub2>>&) {
            ++resultCalls;
            return 1;
        });
    // The failure in the middle ends the join at once and cancels its neighbours. Their cancel
    // errors come back to the join while it is failing and must not replace FormatException.
    ops[1]->Finish(0, Make<System::FormatException>());
    EXPECT_TRUE(join->isFinished());
    EXPECT_EQ(ClassOf(join->exception()), "FormatException");
    EXPECT_EQ(cancels, 2); // the other two were running
    EXPECT_EQ(resultCalls, 0);
    // The class and counts were checked above; this call has to return quietly, as a finished join
    // has nothing left to cancel.
    join->Cancel(); // finished: nothing

    std::vector<Ptr<Stub2>> more{Stub(), Stub()};
    auto base = Joining::JoinOps(more);
    // The derived join watches the same two operations as base, so a cancel through one of them is
    // seen by both.
    auto derived = base->WithResult<int>([](const std::vector<Ptr<Stub2>>&) { return 1; });
    derived->Cancel();
    EXPECT_EQ(ClassOf(derived->exception()), "OperationCanceledException");
    // The base join saw its operations fail through the shared operations: first error kept.
    EXPECT_TRUE(base->isFinished());
    EXPECT_EQ(ClassOf(base->exception()), "OperationCanceledException");
}

// Transformation.
TEST(TransformationTest, ViewsAndActions) {
    auto stub = Stub(3);
    Ptr<IProgressFunc<int, int>> func = stub;
    // A view reads the source when asked: 3 * 2 = 6 while the stub is still running. The result is
    // passed on unchanged, as the 12 below shows.
    auto doubled = Transformation::WithProgress(func, [](int p) { return p * 2; });
    EXPECT_EQ(doubled->progress(), 6);
    int actions = 0;
    auto done = Transformation::Do(func, [&](const Ptr<IProgressFunc<int, int>>&) { ++actions; });
    auto text = Transformation::ToFunc(
        func, [](const Ptr<IProgressFunc<int, int>>& o) { return std::to_string(o->result()); });
    // The throw must stay inside this operation. If it left through the finish callback,
    // stub->Finish below would throw and the other views could miss their turn.
    auto failing = Transformation::ToFunc(func, [](const Ptr<IProgressFunc<int, int>>&) -> int {
        ferrox::Throw<System::FormatException>("result");
    });
    EXPECT_FALSE(text->isFinished());
    stub->Finish(12);
    EXPECT_TRUE(text->isFinished());
    EXPECT_EQ(text->result(), "12");
    EXPECT_EQ(doubled->result(), 12);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(done->result(), 12);
    EXPECT_EQ(ClassOf(failing->exception()), "FormatException");
    // An error in a function applied to the result belongs to the view alone; the source still
    // counts as a success.
    EXPECT_FALSE(stub->exception());
    int late = 0;
    // A subscription to a finished operation is called before add_finished returns, so a late
    // subscriber needs no check of its own.
    text->add_finished([&] { ++late; });
    EXPECT_EQ(late, 1);

    auto bad = Stub();
    Ptr<IFunc<int>> badFunc = bad;
    int ran = 0;
    // Do runs its action only after a success. On failure it skips the action and passes on the
    // error of the source.
    auto skipped = Transformation::Do(badFunc, [&](const Ptr<IFunc<int>>&) { ++ran; });
    bad->Finish(0, Make<System::TimeoutException>());
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ClassOf(skipped->exception()), "TimeoutException");
}

// A live progress read that throws ends a join with that error (cancelling its operations) and
// records the error on a transformation (cancelling the wrapped operation).
TEST(ProgressReadTest, AFailingLiveReadEndsTheOperation) {
    // Takes any arguments, so the same function can serve the join, which passes the list of
    // operations, and ToAction, which passes a single one.
    auto throwing = [](auto&&...) -> int { ferrox::Throw<System::FormatException>("progress"); };

    std::vector<Ptr<Stub2>> ops{Stub(), Stub()};
    int resultCalls = 0;
    auto join = Impl::IntegratedJoinedOperation<int, int, Stub2>::Create(
        ops, throwing, [&](const std::vector<Ptr<Stub2>>&) {
            ++resultCalls;
            return 1;
        });
    // The caller gets the default 0 instead of an exception; the error has to be read from
    // exception() afterwards.
    EXPECT_EQ(join->progress(), 0);
    EXPECT_TRUE(join->isFinished());
    EXPECT_EQ(ClassOf(join->exception()), "FormatException");
    // Both stubs were running, so both are cancelled. The join must already hold FormatException
    // by then, or a cancel error would take its place.
    for (const auto& op : ops)
        EXPECT_EQ(ClassOf(op->exception()), "OperationCanceledException");
    EXPECT_EQ(resultCalls, 0);

    auto stub = Stub(5);
    Ptr<IAction<int>> action = stub;
    auto view = Transformation::ToAction(action, throwing);
    // The stub's progress is 5, but the function throws before giving a value, so the view reports
    // 0.
    EXPECT_EQ(view->progress(), 0);
    EXPECT_EQ(ClassOf(view->exception()), "FormatException");
    EXPECT_TRUE(stub->isFinished()); // cancelled
    EXPECT_EQ(ClassOf(stub->exception()), "OperationCanceledException");
    EXPECT_TRUE(view->isFinished());
    EXPECT_EQ(ClassOf(view->exception()), "FormatException"); // the first error is kept
}

// A combinator over no operation is refused when it is made, with NullReferenceException,
// rather than failing on a null operation at its first read or subscription.
TEST(CombinatorTest, NoOperationIsRefusedWhenTheCombinatorIsMade) {
    const Ptr<Stub2> none;
    const Ptr<IOperation> noOperation;
    // std::function gives the rows one type, although the calls return different combinators. The
    // returned values are dropped, since only making them matters.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"catch", [&] { Catching::Catch(noOperation); }},
        {"chain", [&] { Chaining::Chain(none, [](const Ptr<Stub2>&) { return Stub(); }); }},
        {"join with a missing operation",
         [&] {
             // One null among valid operations is enough for a refusal; the list need not be empty
             // or all null.
             Joining::JoinOps<Stub2>({Stub(), none});
         }},
        {"transformation", [&] { Transformation::Do(noOperation, [](const Ptr<IOperation>&) {}); }},
        {"reference counter", [&] { RefCounting::RefCount(noOperation); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            // Reached only if make did not throw. ADD_FAILURE records the failure without leaving
            // the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ClassOf(e.GetRef()), "NullReferenceException");
        }
    }
}

} // namespace
} // namespace Vorn::AOps::Tests
