/*
 * Checks the polled operations by finishing ManualOperation objects by hand and reading state
 * before and after. It covers operations finished from construction, placeholders started late or
 * cancelled early, and wrappers that derive their state from an inner operation. Much of it
 * concerns order: a finish callback may run before the call that creates the operation has
 * returned, and errors are kept, dropped or thrown depending on the step that raised them.
 */
#include "AsyncTestSupport.h"

#include "ferrox/runtime/Invoke.h"

#include "Foundation/Async/AsyncOperations/ConstantOperations.h"
#include "Foundation/Async/AsyncOperations/ProxyOperations.h"
#include "Foundation/Async/AsyncOperations/Wrappers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::AsyncOperations::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace ConstantOperations;
using Func = IAsyncProgressFunc<int, int>;

TEST(ConstantAsyncTest, FinishedFromConstructionWithAnEmptyEnumerator) {
    int calls = 0;
    auto op = ConstantAsyncProgressFunc<int, int>(3, 4, Make<System::FormatException>(),
                                                  [&](const Ptr<IAsyncProgressFunc<int, int>>& o) {
                                                      ++calls;
                                                      // The result is read through the argument because
                                                      // `op` is not yet assigned while the creation is
                                                      // still running.
                                                      EXPECT_EQ(o->result(), 4);
                                                  });
    EXPECT_EQ(calls, 1); // before the creation returned
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(op->progress(), 3);
    EXPECT_EQ(ClassOf(op->exception()), "FormatException");
    op->Cancel();
    EXPECT_FALSE(Step(op->GetEnumerator()));
    EXPECT_THROW(
        dynamic_cast<System::Collections::IEnumerator*>(op->GetEnumerator().Get())->Reset(),
        ferrox::ScriptException);

    auto quiet = ConstantAsyncOperation({});
    EXPECT_TRUE(quiet->isFinished());
    // Upcast: the finish callback gets the requested type, or InvalidCastException.
    int upcasts = 0;
    ConstantAsyncUpcastAction<int, IAsyncAction<int>>(
        5, {}, [&](const Ptr<IAsyncAction<int>>& a) { upcasts += a->progress(); });
    EXPECT_EQ(upcasts, 5);
    // The requested type has a string result, which an operation made without any result cannot be
    // converted to, so the creation throws instead of handing the callback a null.
    EXPECT_THROW(ConstantAsyncUpcastOperation<IAsyncFunc<std::string>>(
                     {}, [](const Ptr<IAsyncFunc<std::string>>&) {}),
                 ferrox::ScriptException);
}

TEST(DelayedOperationTest, WaitsThenFollowsTheRealOperation) {
    std::vector<std::string> log;
    // 1 is the progress reported while waiting and 99 the one after an early cancel. The three
    // values used here (1, 7, 99) differ so that each read shows its source.
    auto delayed = std::make_shared<ProxyOperations::DelayedAsyncProgressFunc<Func, int, int>>(
        1, 99,
        [&](const Ptr<Func>& op) { log.push_back("finished " + std::to_string(op->result())); });
    EXPECT_FALSE(delayed->isFinished());
    EXPECT_EQ(delayed->progress(), 1);
    EXPECT_FALSE(delayed->exception());
    // This enumerator is made before the real operation exists and is stepped again after the
    // finish. It asks the placeholder on each step, so the late start needs no new enumerator.
    auto enumerator = delayed->GetEnumerator();
    EXPECT_TRUE(Step(enumerator));

    Ptr<ManualOperation<>> real;
    // The factory receives the placeholder's own finish callback. Passing it on is what makes the
    // real finish reach the user, who then gets the real operation and not the placeholder.
    delayed->StartOperation([&](FinishCallback<Func> onFinish) {
        real = ManualOperation<>::Start(std::move(onFinish), 7);
        return real;
    });
    EXPECT_EQ(delayed->progress(), 7);
    real->Finish(42);
    EXPECT_EQ(log, std::vector<std::string>{"finished 42"});
    EXPECT_TRUE(delayed->isFinished());
    EXPECT_EQ(delayed->result(), 42);
    EXPECT_FALSE(Step(enumerator));

    // Its cancel goes to the real operation.
    auto second = std::make_shared<ProxyOperations::DelayedAsyncFunc<Func, int>>(nullptr);
    Ptr<ManualOperation<>> real2;
    second->StartOperation(
        [&](FinishCallback<Func> f) { return real2 = ManualOperation<>::Start(f); });
    // The placeholder was already started, so this is not an early cancel: the manual operation
    // counts the call and finishes with the cancelled error, which the placeholder then reads from
    // it.
    second->Cancel();
    EXPECT_EQ(real2->cancels, 1);
    EXPECT_TRUE(IsExactlyCancelled(second->exception()));
}

TEST(DelayedOperationTest, CancelledWhileWaitingFinishesAtOnceAndIgnoresTheStart) {
    using Action = IAsyncAction<int>;
    int calls = 0;
    Ptr<Action> seen;
    auto delayed = std::make_shared<ProxyOperations::DelayedAsyncAction<Action, int>>(
        1, 99, [&](const Ptr<Action>& op) {
            ++calls;
            seen = op;
        });
    delayed->Cancel();
    EXPECT_EQ(calls, 1);
    // With no real operation to hand out, the callback gets the placeholder itself, seen as the
    // requested type.
    EXPECT_EQ(seen.get(), static_cast<Action*>(delayed.get()));
    EXPECT_TRUE(delayed->isFinished());
    EXPECT_EQ(delayed->progress(), 99);
    const Error error = delayed->exception();
    ASSERT_TRUE(IsExactlyCancelled(error));
    EXPECT_EQ(ferrox::ExceptionMessage(error.Get()), "AsyncOperation was cancelled");
    EXPECT_NE(delayed->exception().Get(), error.Get()); // a new object on each read
    bool started = false;
    delayed->StartOperation([&](FinishCallback<Action> f) -> Ptr<Action> {
        started = true;
        return ManualOperation<Action>::Start(f);
    });
    EXPECT_FALSE(started);
    // A second cancel returns early, and the callback was moved out by the first, so the count
    // stays at 1.
    delayed->Cancel();
    EXPECT_EQ(calls, 1);
    seen.reset();
}

// A start whose factory gives no operation is an error, not a placeholder that waits for ever.
TEST(DelayedOperationTest, AStartWithoutARealOperationIsAnError) {
    auto delayed = std::make_shared<ProxyOperations::DelayedAsyncFunc<Func, int>>(nullptr);
    try {
        delayed->StartOperation([](FinishCallback<Func>) -> Ptr<Func> { return nullptr; });
        FAIL() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ClassOf(e.GetRef()), "InvalidOperationException");
    }
}

// A wrapper over a manual operation that copies its error and doubles its result.
class Doubler final : public AsyncOperationWrappers::AsyncFuncWrapper<int, Func> {
public:
    // Start must follow make_shared, since it calls shared_from_this, which throws on an object
    // not yet owned by a shared pointer. The flags are set before it because Start runs the
    // producer, which reads them.
    static Ptr<Doubler> Run(std::function<void()> onFinish, bool producerThrows = false,
                            bool finishInside = false) {
        auto d = std::make_shared<Doubler>();
        d->producerThrows = producerThrows;
        d->finishInside = finishInside;
        d->Start(std::move(onFinish));
        return d;
    }
    bool producerThrows = false;
    bool finishInside = false;
    bool finishStepThrows = false;
    // Kept so that a test can finish it by hand. Until then its finish callback holds the wrapper
    // and the wrapper holds it; Finish drops the callback and so breaks that cycle.
    Ptr<ManualOperation<>> inner;
    int finishedSeen = 0;

protected:
    Ptr<Func> ProduceWrappedOperation(FinishCallback<Func> onFinish) override {
        if (producerThrows)
            ferrox::Throw<System::TimeoutException>("producer");
        inner = ManualOperation<>::Start(std::move(onFinish));
        // Finishing here runs the wrapper's whole finish step before Start has stored the
        // operation.
        if (finishInside)
            inner->Finish(5);
        return inner;
    }
    // Works on the argument, not on the `operation` member, which is still null when the producer
    // finishes the operation itself. A throw leaves the value at 0, as it comes before the
    // assignment.
    void OnWrappedOperationFinished(const Ptr<Func>& wrapped) override {
        ++finishedSeen;
        if (finishStepThrows)
            ferrox::Throw<System::FormatException>("finish step");
        _value = wrapped->result() * 2;
        // The base class does not take over the wrapped operation's error by itself, so it is
        // copied here.
        SetException(wrapped->exception());
    }
    int operationResult() override { return _value; }

private:
    int _value = 0;
};

TEST(WrapperTest, FinishesAfterTheWrappedOperation) {
    struct Case {
        const char* name;
        bool producerThrows;
        bool finishInside;
        bool finishLater;
        std::string exception;
        int result;
    };
    const Case cases[] = {
        {"normal", false, false, true, "none", 20},
        {"finished inside the producer", false, true, false, "none", 10},
        {"producer throws", true, false, false, "TimeoutException", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // In the last two cases the callback runs inside this call, before `wrapper` is assigned,
        // so it may only count. The results are doubled: 10 gives 20, 5 gives 10, and a producer
        // that throws leaves 0.
        auto wrapper = Doubler::Run([&] { ++calls; }, c.producerThrows, c.finishInside);
        if (c.finishLater) {
            EXPECT_FALSE(wrapper->isFinished());
            wrapper->inner->Finish(10);
        }
        EXPECT_TRUE(wrapper->isFinished());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ClassOf(wrapper->exception()), c.exception);
        EXPECT_EQ(wrapper->result(), c.result);
        EXPECT_FALSE(Step(wrapper->GetEnumerator()));
    }
}

// In the normal finish an error of the finish step becomes the wrapper's, and an error of the
// user's callback is dropped; the wrapper is finished before that callback runs.
TEST(WrapperTest, FinishStepErrorsAreKeptAndCallbackErrorsDropped) {
    bool finishedInCallback = false;
    // Declared apart from its assignment because the callback captures it by reference. That is
    // fine here, as the callback first runs at the Finish below.
    Ptr<Doubler> wrapper;
    wrapper = Doubler::Run([&] {
        finishedInCallback = wrapper->isFinished();
        ferrox::Throw<System::TimeoutException>("user callback");
    });
    // Set after Run, which is early enough because nothing finishes the inner operation before the
    // next line.
    wrapper->finishStepThrows = true;
    wrapper->inner->Finish(10); // the callback's error does not leave Finish
    EXPECT_TRUE(finishedInCallback);
    EXPECT_TRUE(wrapper->isFinished());
    // Had the callback's error been stored, it would have replaced this one with TimeoutException.
    EXPECT_EQ(ClassOf(wrapper->exception()), "FormatException");
    EXPECT_EQ(wrapper->result(), 0);
    wrapper.reset();
}

TEST(CancelledExceptionTest, TheScriptConstructorGivesTheStandardMessage) {
    ferrox::Ref<System::Object> made =
        ferrox::NewObject(ferrox::ClassOf<AsyncOperationCancelledException>());
    ferrox::ExceptionRef error;
    // The constructor reports a failure through `error`, so that is checked before the message is
    // read.
    ferrox::RunConstructor(made.Get(), &error);
    ASSERT_FALSE(error);
    EXPECT_EQ(ferrox::ExceptionMessage(static_cast<System::Exception*>(made.Get())),
              "AsyncOperation was cancelled");
    EXPECT_EQ(ferrox::ExceptionMessage(NewCancelled("other").Get()), "other");
}

TEST(WrapperTest, UpcastWrapperOverAnOperationFinishedInsideItsFactory) {
    int calls = 0;
    using Upcast =
        AsyncOperationWrappers::AsyncProgressFuncUpcastWrapper<int, int, Func, IAsyncFunc<int>>;
    auto wrapper = Upcast::Create(
        [](FinishCallback<Func> onFinish) {
            auto op = ManualOperation<>::Start(std::move(onFinish), 3);
            // Finishing inside the factory calls the wrapper back before Create has the returned
            // operation. The wrapper therefore stores the operation from the callback's argument
            // first; otherwise reading the result in the user's callback would follow a null
            // pointer.
            op->Finish(8);
            return op;
        },
        [&](const Ptr<IAsyncFunc<int>>& f) {
            ++calls;
            EXPECT_EQ(f->result(), 8);
        });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(wrapper->isFinished());
    EXPECT_EQ(wrapper->result(), 8);
    EXPECT_EQ(wrapper->progress(), 3);
}

// A factory that gives no operation is refused when the wrapper is made, with a clear error,
// rather than leaving a wrapper whose every read would follow a null operation.
TEST(WrapperTest, UpcastWrapperRefusesAFactoryThatGivesNoOperation) {
    using Upcast =
        AsyncOperationWrappers::AsyncProgressFuncUpcastWrapper<int, int, Func, IAsyncFunc<int>>;
    int calls = 0;
    try {
        Upcast::Create([](FinishCallback<Func>) -> Ptr<Func> { return nullptr; },
                       [&](const Ptr<IAsyncFunc<int>>&) { ++calls; });
        FAIL() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ClassOf(e.GetRef()), "InvalidOperationException");
    }
    // The factory never used the finish callback it was given, so the refusal reaches the caller
    // only as the exception.
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AsyncOperations::Tests
