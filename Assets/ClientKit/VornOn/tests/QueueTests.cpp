// The operations queue on the real timer: one start per frame, the head blocking what follows,
// insertion at the head, a plain queue stopping once, the authentication gate, the
// before-execution event, emulation, termination, names, sizes and progress, and sub-queues
// made by the registered factory.
#include "BackendWorld.h"
#include "TestOperations.h"

#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/Container.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace Vorn::ClientKit::VornOn::Tests {
namespace {

using Operations::MainQueue;
using Operations::OperationsQueue;
using Operations::OperationsResult;
using Operations::OperationStatus;

// File-level storage, because Record is a static function and cannot reach the fixture. SetUp
// empties it so that counts from one test do not reach the next.
std::vector<int> g_Finished;

// Gives each test its own engine double, real timer and port double. Nothing runs until a test
// calls engine.Frame(), so every start or removal can be tied to one numbered frame.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Finished.clear();
        timer = Common::Timer::Create();
        gate = ferrox::New<GatePort>();
    }
    ferrox::Ref<System::Object> Obj(System::Object* o) { return ferrox::Ref<System::Object>(o); }
    // The id set here becomes the prefix of Name(), as in "Main{}" for an empty queue.
    ferrox::Ref<MainQueue> Main(bool emulation = false) {
        auto queue = MainQueue::New(Obj(timer.Get()), Obj(gate.Get()), emulation);
        queue->set_id(ferrox::NewString("Main"));
        return queue;
    }
    // Takes the enum as an int, so expected values are cast in the same way before they are
    // compared.
    static void Record(OperationsResult result) { g_Finished.push_back(static_cast<int>(result)); }
    ferrox::Ref<Operations::OperationsFinishedHandler> Recorder() {
        return Operations::OperationsFinishedHandler::Static(&QueueTest::Record);
    }

    // Declared first, so it is built before SetUp creates the timer and destroyed after the timer
    // and gate references are released.
    Testing::FakeEngine engine;
    ferrox::Ref<Common::Timer> timer;
    ferrox::Ref<GatePort> gate;
};

TEST_F(QueueTest, TwoOperationsEnqueuedInOneFrameRunOneAfterTheOther) {
    auto queue = Main();
    auto first = StepOperation::Make("first");
    auto second = StepOperation::Make("second");
    queue->Enqueue(Obj(first.Get()));
    queue->Enqueue(Obj(second.Get()));
    // Enqueue only lists the operation; the start comes from the timer's update on the next frame.
    EXPECT_EQ(first->executions, 0);
    engine.Frame();
    EXPECT_EQ(first->executions, 1);
    EXPECT_EQ(second->executions, 0);
    engine.Frame(); // the head runs: nothing behind it starts
    EXPECT_EQ(second->executions, 0);
    first->Finish();
    engine.Frame(); // removes the first and starts the second in the same update
    EXPECT_EQ(second->executions, 1);
    // The finished first operation has left the list, and the second stays in it while it
    // executes.
    EXPECT_EQ(queue->Entries()->Count(), 1);
    // Leaving the list does not undo Assign: the operation still answers with the queue that it
    // was given.
    EXPECT_EQ(first->Queue().Get(), queue.Get());
}

TEST_F(QueueTest, AnOperationInsertedWhileTheHeadRunsStartsNext) {
    auto queue = Main();
    auto running = StepOperation::Make("running");
    queue->Enqueue(Obj(running.Get()));
    engine.Frame();
    auto inserted = StepOperation::Make("inserted");
    // Insert puts the operation before the running one. The queue looks only at its head, and the
    // new head is still pending, so it starts although the old head has not finished: both are
    // then executing.
    queue->Insert(Obj(inserted.Get()));
    engine.Frame();
    EXPECT_EQ(inserted->executions, 1);
    EXPECT_EQ(running->status, OperationStatus::Executing);
    // Name lists the entries head first and separates them with " ,".
    EXPECT_EQ(ferrox::ToUtf8(queue->Name().Get()), "Main{inserted ,running}");
}

TEST_F(QueueTest, APlainQueueStopsOnceAndTheMainQueueNever) {
    auto plain = OperationsQueue::New(Obj(timer.Get()), Obj(gate.Get()), false);
    // Subscribed before Execute, so a result raised at any later moment is recorded.
    plain->add_onOperationsFinished(Recorder());
    engine.Frame(); // not executed yet: nothing happens
    EXPECT_EQ(plain->Status(), OperationStatus::Pending);
    plain->Execute();
    engine.Frame();
    // A second frame after the stop shows that the finished event is not raised again: exactly one
    // Success is expected below.
    engine.Frame();
    EXPECT_EQ(plain->Status(), OperationStatus::Finalized);
    EXPECT_EQ(g_Finished, std::vector<int>{static_cast<int>(OperationsResult::Success)});

    auto main = Main();
    main->add_onOperationsFinished(Recorder());
    // Unlike the plain queue, the main queue gets no Execute call from the test; one frame is
    // enough to bring it to Executing, and being empty does not finish it.
    engine.Frame();
    EXPECT_EQ(main->Status(), OperationStatus::Executing);
    // Still the single entry of the plain queue: the main queue has added none.
    EXPECT_EQ(g_Finished.size(), 1u);
    EXPECT_EQ(ferrox::ToUtf8(main->Name().Get()), "Main{}");
    EXPECT_FLOAT_EQ(main->Progress(), 1.0f); // never 0 / 0
}

TEST_F(QueueTest, TheHeadWaitsWhileThePortIsInitialisedButNotAuthenticated) {
    struct Case {
        bool initialized, authenticated, starts;
    };
    // An uninitialised port does not hold the head back, nor does an authenticated one. Only the
    // middle case, initialised without authentication, gives 0 executions after the first frame.
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        gate->initialized = c.initialized;
        gate->authenticated = c.authenticated;
        auto queue = Main();
        auto op = StepOperation::Make("op");
        queue->Enqueue(Obj(op.Get()));
        engine.Frame();
        EXPECT_EQ(op->executions, c.starts ? 1 : 0) << c.initialized << c.authenticated;
        gate->authenticated = true; // authentication completes: the head starts the next frame
        engine.Frame();
        // For the first and third cases this also shows that a running head is not executed a
        // second time.
        EXPECT_EQ(op->executions, 1);
        // The timer is shared by all rounds of the loop, so each queue leaves it before the next
        // round creates another.
        queue->StopTimer();
    }
}

TEST_F(QueueTest, ABeforeExecutionSubscriberThatEnqueuesDefersTheStart) {
    auto queue = Main();
    // Static so that the captureless lambda below can reach it.
    static ferrox::Ref<StepOperation> s_Extra;
    s_Extra = StepOperation::Make("extra");
    queue->add_OnBeforeExecution(
        Operations::OperationHandler::Bind(queue, [](MainQueue* q, ferrox::Ref<System::Object>) {
            // The first event adds the extra operation, which changes the list and puts off the
            // start. On the second frame it is already listed, so nothing changes and the head
            // starts. Without this check the second Enqueue would throw for a duplicate.
            if (!q->Entries()->Contains(ferrox::Ref<System::Object>(s_Extra.Get())))
                q->Enqueue(ferrox::Ref<System::Object>(s_Extra.Get()));
        }));
    auto head = StepOperation::Make("head");
    queue->Enqueue(Obj(head.Get()));
    engine.Frame();
    EXPECT_EQ(head->executions, 0);
    engine.Frame();
    EXPECT_EQ(head->executions, 1);
    // A static outlives the fixture, so the reference is dropped by hand.
    s_Extra = {};
}

TEST_F(QueueTest, EmulationRunsTheEmulatedExecutionWithoutTheEvent) {
    auto queue = Main(true);
    static int s_Before;
    // The initial value of a static is applied once per process; the assignment makes the count
    // start at zero on each run of the test.
    s_Before = 0;
    queue->add_OnBeforeExecution(
        Operations::OperationHandler::Static([](ferrox::Ref<System::Object>) { ++s_Before; }));
    auto emulated = EmulatedStepOperation::Make("emulated");
    auto plain = StepOperation::Make("plain");
    queue->Enqueue(Obj(emulated.Get()));
    // This one lacks IOperationEmulation, so the same emulating queue has to fall back to Execute
    // for it.
    queue->Enqueue(Obj(plain.Get()));
    engine.Frame();
    EXPECT_EQ(emulated->emulations, 1);
    EXPECT_EQ(emulated->executions, 0);
    // The emulated path skips the before-execution event; the ordinary path below raises it once.
    EXPECT_EQ(s_Before, 0);
    emulated->Finish();
    engine.Frame();
    EXPECT_EQ(plain->executions, 1); // cannot emulate: executed as usual
    EXPECT_EQ(s_Before, 1);
}

TEST_F(QueueTest, EnqueueTwiceFailsAndInsertTwiceListsTwice) {
    auto queue = Main();
    auto op = StepOperation::Make("twice");
    queue->Enqueue(Obj(op.Get()));
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too; it ends
    // with the operation's name.
    try {
        queue->Enqueue(Obj(op.Get()));
        FAIL() << "a second enqueue must fail";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "Cannot enqueue operation, beacuse it's already queued: twice");
    }
    // The refused call left the list as it was.
    EXPECT_EQ(queue->Entries()->Count(), 1);
    auto other = StepOperation::Make("other");
    queue->Insert(Obj(other.Get()));
    // Insert makes no duplicate check, so the list is now other, other, twice.
    queue->Insert(Obj(other.Get()));
    EXPECT_EQ(queue->Entries()->Count(), 3);
    // Each listing counts, even of the same object: 3 entries of size 5 give 15.
    EXPECT_EQ(queue->TotalSize(), 15);
    other->progress = 0.5f;
    op->progress = 0.25f;
    // The mean is also taken per listing: 1.25 / 3 is about 0.417, with the doubled operation
    // weighing twice.
    EXPECT_FLOAT_EQ(queue->Progress(), (0.5f + 0.5f + 0.25f) / 3.0f);
    // Before any operation has started the label is a general one; once the head executes, the
    // label is the head's own.
    EXPECT_EQ(ferrox::ToUtf8(queue->ProgressLabelLocalized().Get()), "Loading");
    engine.Frame();
    EXPECT_EQ(ferrox::ToUtf8(queue->ProgressLabelLocalized().Get()), "step other");
    EXPECT_THROW(queue->WaitForAllDispatched({}), ferrox::ScriptException);
}

TEST_F(QueueTest, TerminationWaitsForEveryOperationThenClears) {
    auto empty = Main();
    static int s_Terminated;
    s_Terminated = 0;
    const auto onTerminated =
        Operations::TerminatedHandler::Static([](ferrox::Ref<System::Object>) { ++s_Terminated; });
    empty->add_onOperationsFinished(Recorder());
    // With nothing to wait for, the callback and the Terminated result both arrive inside this
    // call, with no frame in between.
    empty->Terminate(onTerminated);
    EXPECT_EQ(s_Terminated, 1);
    EXPECT_EQ(g_Finished, std::vector<int>{static_cast<int>(OperationsResult::Terminated)});

    auto queue = Main();
    queue->add_onOperationsFinished(Recorder());
    auto done = StepOperation::Make("done");
    // Finalized before it is even queued, so the queue has only the slow operation left to wait
    // for.
    done->Finish();
    auto slow = StepOperation::Make("slow");
    slow->holdTermination = true;
    queue->Enqueue(Obj(done.Get()));
    queue->Enqueue(Obj(slow.Get()));
    queue->Terminate(onTerminated);
    // Still the 1 from the empty queue: the slow operation was told to terminate but has not
    // answered.
    EXPECT_EQ(s_Terminated, 1);
    EXPECT_EQ(slow->terminations, 1);
    // The late answer completes the termination in this same call; the list is cleared and the
    // handler runs for the second time.
    slow->FinishTermination(slow->pendingTermination);
    EXPECT_EQ(s_Terminated, 2);
    EXPECT_EQ(queue->Status(), OperationStatus::Finalized);
    EXPECT_EQ(queue->Entries()->Count(), 0);
    // One result for each of the two queues.
    EXPECT_EQ(g_Finished.size(), 2u);
}

TEST_F(QueueTest, SubQueuesFromTheFactoryRunInTheMainQueueAndLeaveTheTimer) {
    ferrox::Ref<DI::Container> container = DI::Container::New();
    Common::RegisterSystemServices(container.Get());
    container->Register<IVornOnPort>([](ferrox::Ref<DI::Container>) {
        return ferrox::Ref<System::Object>(ferrox::New<GatePort>().Get());
    });
    // Registered under a name, since a bare bool type would not tell which setting is meant. False
    // selects ordinary execution.
    container->Register<bool>(ferrox::NewString("useOfflineEmulation"),
                              [](ferrox::Ref<DI::Container>) { return false; });
    RegisterQueueServices(container.Get());
    ferrox::Ref<System::Object> main = container->Resolve<Operations::IOperationsQueue>();
    // Resolving twice gives the same object, so all users share one main queue.
    EXPECT_EQ(main.Get(), container->Resolve<Operations::IOperationsQueue>().Get());
    auto factory = container->Resolve<Operations::IOperationsQueueFactory>();
    // The factory function is made at each resolve; the main queue is one.
    EXPECT_NE(factory.Get(), container->Resolve<Operations::IOperationsQueueFactory>().Get());
    // Invoking the factory also lists the new queue in the main queue: the count is 1 below
    // without an Enqueue call here.
    ferrox::Ref<OperationsQueue> sub = factory->Invoke(ferrox::NewString("sub"));
    auto op = StepOperation::Make("op");
    sub->Enqueue(Obj(op.Get()));
    auto& mainQueue = Operations::AsQueue(main.Get());
    EXPECT_EQ(mainQueue.Entries()->Count(), 1);
    // A sub-queue is an entry like any other, so its own name, with its operations, nests inside
    // the main queue's.
    EXPECT_EQ(ferrox::ToUtf8(Operations::AsOperation(main.Get()).Name().Get()), "Main{sub{op}}");
    // The container's timer is a real one on the engine double.
    engine.Frame(); // the main queue starts the sub-queue
    engine.Frame(); // the sub-queue starts its operation
    EXPECT_EQ(op->executions, 1);
    op->Finish();
    engine.Frame(); // the sub-queue runs empty and stops
    EXPECT_EQ(sub->Status(), OperationStatus::Finalized);
    engine.Frame(); // the main queue removes and disposes it
    EXPECT_EQ(mainQueue.Entries()->Count(), 0);
    EXPECT_FALSE(sub->_update); // no longer on the timer
}

} // namespace
} // namespace Vorn::ClientKit::VornOn::Tests
