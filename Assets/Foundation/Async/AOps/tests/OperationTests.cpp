/*
 * Checks the basic operations and the reference counter: constants, operations made from a
 * function, and stubs that the test finishes or cancels. They share one contract: an operation
 * finishes once, its callbacks run in order of subscription, and a callback added later is called
 * at once. The counter hands out references that follow one shared operation, and that operation
 * is cancelled when the last reference is given up. All of it runs on the test's thread, so the
 * effects are visible when each call returns.
 */
#include "AOpsTestSupport.h"

#include "Foundation/Async/AOps/RefCounting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::AOps::Tests {
namespace {

TEST(OperationTest, ConstantsAreFinishedAndCallAtOnce) {
    const Error error = Make<System::OverflowException>();
    struct Case {
        const char* name;
        Ptr<IOperation> op;
        std::string exception;
    };
    const Case cases[] = {
        {"operation", Operation::ConstantOperation(error), "OverflowException"},
        {"action", Operation::ConstantAction<int>(7, {}), "none"},
        {"func", Operation::ConstantFunc<std::string>("r", error), "OverflowException"},
        {"func with progress", Operation::ConstantFunc<int, int>(1, 2, {}), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.op->isFinished());
        EXPECT_EQ(ClassOf(c.op->exception()), c.exception);
        int calls = 0;
        // Kept in a variable because remove_finished must be given the same callback that was
        // added.
        Callback cb = [&] { ++calls; };
        c.op->add_finished(cb);
        EXPECT_EQ(calls, 1);
        // Neither the removal nor the cancel has anything to act on in a finished operation, so
        // the count stays at 1 and no error appears.
        c.op->remove_finished(cb);
        c.op->Cancel();
        EXPECT_EQ(calls, 1);
    }
    auto func = Operation::ConstantFunc<int, std::string>(3, "x", {});
    EXPECT_EQ(func->progress(), 3);
    EXPECT_EQ(func->result(), "x");
}

TEST(OperationTest, FromActionAndFromFuncCatchEverything) {
    auto ok = Operation::FromFunc<int>([] { return 5; });
    EXPECT_TRUE(ok->isFinished());
    EXPECT_EQ(ok->result(), 5);
    EXPECT_FALSE(ok->exception());

    auto failed =
        Operation::FromFunc<int>([]() -> int { ferrox::Throw<System::FormatException>("bad"); });
    EXPECT_TRUE(failed->isFinished());
    // No value was returned, so the result is the default of its type.
    EXPECT_EQ(failed->result(), 0);
    EXPECT_EQ(ClassOf(failed->exception()), "FormatException");

    int ran = 0;
    auto action = Operation::FromAction([&] { ++ran; });
    // The function runs inside FromAction and not at a later read, so its effect is visible at
    // once.
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(action->exception());
    // An exception that is not a script error is turned into a plain System Exception that keeps
    // the text of what().
    auto cxx = Operation::FromAction([] { throw std::runtime_error("native"); });
    EXPECT_EQ(ClassOf(cxx->exception()), "Exception");
    EXPECT_EQ(ferrox::ExceptionMessage(cxx->exception().Get()), "native");
}

TEST(OperationTest, StubFinishesOnceWithItsCallbacksInOrder) {
    auto stub = Stub();
    std::vector<std::string> log;
    Callback a = [&] { log.push_back("a"); };
    Callback b = [&] { log.push_back("b"); };
    Callback twice = [&] { log.push_back("twice"); };
    stub->add_finished(a);
    stub->add_finished(twice);
    stub->add_finished(twice);
    stub->add_finished(b);
    // The third subscription, placed after b so that the log shows which one is removed. Taking
    // away the latest leaves a, twice, twice, b; taking away the first would give a, twice, b,
    // twice.
    stub->add_finished(twice);
    stub->remove_finished(twice);           // the most recent one
    stub->remove_finished(Callback([] {})); // not subscribed: nothing
    // A callback that subscribes during the finish run is called at once.
    stub->add_finished([&] {
        // The stub counts as finished before its callbacks run, so this inner callback is called
        // inside add_finished and "late" is logged ahead of "subscriber".
        stub->add_finished([&] { log.push_back("late"); });
        log.push_back("subscriber");
    });
    EXPECT_FALSE(stub->isFinished());
    stub->Finish(42);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "twice", "twice", "b", "late", "subscriber"}));
    EXPECT_TRUE(stub->isFinished());
    EXPECT_EQ(stub->result(), 42);
    log.clear();
    stub->add_finished(a);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    stub->Cancel(); // finished: nothing
    EXPECT_FALSE(stub->exception());
    // A second Finish is an error, while a late Cancel is ignored. The failed call must leave the
    // first result in place.
    EXPECT_THROW(stub->Finish(1), ferrox::ScriptException);
    EXPECT_EQ(stub->result(), 42);
}

TEST(OperationTest, StubFinishWithBothKeepsTheErrorAndTheDefaultResult) {
    auto stub = Stub();
    stub->Finish(9, Make<System::FormatException>());
    // The 9 is discarded: an operation with an error does not also offer a result.
    EXPECT_EQ(stub->result(), 0);
    EXPECT_EQ(ClassOf(stub->exception()), "FormatException");
}

TEST(OperationTest, CancelFinishesARunningStubOnce) {
    int progress = 1;
    // Built by hand because Stub would copy the value, and this test needs a function that reads
    // the variable anew each time.
    auto stub = std::make_shared<StubOperation::StubOperation<int, int>>([&] { return progress; });
    int calls = 0;
    stub->add_finished([&] { ++calls; });
    stub->Cancel();
    stub->Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ClassOf(stub->exception()), "OperationCanceledException");
    progress = 5; // still read after the finish
    EXPECT_EQ(stub->progress(), 5);
}

TEST(OperationTest, ACallbackErrorPropagatesAndStopsTheRest) {
    auto stub = Stub();
    int after = 0;
    stub->add_finished([] { ferrox::Throw<System::FormatException>("cb"); });
    stub->add_finished([&] { ++after; });
    // The error of the callback comes out of Finish itself, and the callbacks after it are not
    // called.
    EXPECT_THROW(stub->Finish(1), ferrox::ScriptException);
    // The state is set before the callbacks run, so a throwing one can't leave the operation half
    // finished.
    EXPECT_TRUE(stub->isFinished());
    EXPECT_EQ(after, 0);
}

// Reference counting.
TEST(RefCountTest, TheSharedOperationIsCancelledWithTheLastReference) {
    auto shared = Stub(4);
    auto counter = RefCounting::RefCount<int, int>(shared);
    auto first = counter->GetRef();
    auto second = counter->GetRef();
    int firstCalls = 0;
    int secondCalls = 0;
    first->add_finished([&] { ++firstCalls; });
    second->add_finished([&] { ++secondCalls; });

    // Two references are out, so this takes the count from 2 to 1 and ends only this reference. If
    // the repeated cancel below counted too, it would reach 0 and stop the operation that second
    // still uses.
    first->Cancel();
    first->Cancel(); // dereferences once
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(ClassOf(first->exception()), "OperationCanceledException");
    // A cancelled reference no longer follows the shared operation: it gives the default 0 and not
    // the shared 4.
    EXPECT_EQ(first->progress(), 0);
    EXPECT_FALSE(shared->isFinished());

    // Gives up the last reference, 1 to 0, which cancels the shared operation.
    second->Cancel();
    EXPECT_TRUE(shared->isFinished());
    EXPECT_EQ(ClassOf(shared->exception()), "OperationCanceledException");
    // Both the reference's own cancel and the end of the shared operation could finish it, but its
    // callback may run only once.
    EXPECT_EQ(secondCalls, 1);
}

TEST(RefCountTest, ReferencesFollowTheSharedOutcome) {
    auto shared = Stub(4);
    auto counter = RefCounting::RefCount<int, int>(shared);
    auto early = counter->GetRef();
    auto other = counter->GetRef();
    // One reference remains, so the shared operation goes on and can still finish with a value.
    other->Cancel();
    shared->Finish(11);
    EXPECT_TRUE(early->isFinished());
    EXPECT_EQ(early->result(), 11);
    // The progress comes from the shared stub, which still reports its 4 after the finish.
    EXPECT_EQ(early->progress(), 4);
    EXPECT_FALSE(early->exception());

    // Taken after the finish: finished when returned, with the shared values.
    auto late = counter->GetRef();
    EXPECT_TRUE(late->isFinished());
    EXPECT_EQ(late->result(), 11);
    // Cancelled after the finish: only dereferences (1 to 0 cancels the finished operation,
    // which does nothing); the values stay the shared ones.
    late->Cancel();
    early->Cancel();
    EXPECT_EQ(late->result(), 11);
    EXPECT_FALSE(late->exception());
    EXPECT_FALSE(shared->exception());
}

TEST(RefCountTest, AnErrorOfTheDereferenceIsDropped) {
    auto shared = Stub();
    // This callback makes the shared Cancel throw, as callback errors leave through the call that
    // finishes a stub.
    shared->add_finished([] { ferrox::Throw<System::FormatException>("in cancel"); });
    // The counter is not kept in a variable, so the reference has to work while nothing else in
    // the test holds its counter.
    auto ref = RefCounting::RefCount<int, int>(shared)->GetRef();
    ref->Cancel(); // the shared Cancel raises through its callback; the reference still finishes
    EXPECT_TRUE(ref->isFinished());
    EXPECT_EQ(ClassOf(ref->exception()), "OperationCanceledException");
}

TEST(RefCountTest, TypedCountersHandOutTheirKind) {
    // The interface type of the variable decides which kind of reference comes back: progress can
    // be read from the action and a result from the func. The operations are finished already, so
    // the references are too.
    Ptr<IOperation> op = Operation::ConstantOperation({});
    EXPECT_TRUE(RefCounting::RefCount(op)->GetRef()->isFinished());
    Ptr<IAction<int>> action = Operation::ConstantAction<int>(3, {});
    EXPECT_EQ(RefCounting::RefCount(action)->GetRef()->progress(), 3);
    Ptr<IFunc<int>> func = Operation::ConstantFunc<int>(8, {});
    EXPECT_EQ(RefCounting::RefCount(func)->GetRef()->result(), 8);
}

} // namespace
} // namespace Vorn::AOps::Tests
