// The online time provider over a stepped real-time clock: frames advance a valid time by their
// rounded milliseconds and an invalid one not at all, the resume frame adds the whole pause,
// automatic requests every 60 s of server time only while authenticated and unpaused,
// SetUtcTime postponing the next one, and the modal request's screen lock and answer.
#include "Services/PlayTime/PlayTime.h"

#include "BackendWorld.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {
namespace TARNWICK_TEST_UNIT {

using namespace ClientKit::Common;

// Clock reading in seconds, changed only by SetUp and Frame. A float is fine enough here: at 121 s
// neighbouring values lie about 0.0000076 s apart, far below half a millisecond, so frames still
// round to the intended count.
float g_Realtime = 1.0f;
float Realtime() {
    return g_Realtime;
}

class SteppedTimer final : public System::Object, public ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
public:
    SteppedTimer() = default;
    ferrox::Ref<UpdateHandler> update;
    ferrox::Ref<PauseHandler> pause;
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { update = value; }
    void remove_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler> value) override { pause = value; }
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

class RecordingQueue final : public System::Object, public ClientKit::Operations::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    int enqueued = 0;
    void add_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void
    remove_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    ferrox::Ref<ClientKit::Operations::QueueEntryList> Entries() override { return {}; }
    // Hands the operation back without looking into it, since the command factory in SetUp yields
    // an empty reference.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> op) override {
        ++enqueued;
        return op;
    }
    // Not counted: an operation passed here instead of to Enqueue would leave enqueued unchanged
    // and fail the check on it.
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<ClientKit::Operations::OnAllDispatchedHandler>) override {
    }
    void ClearQueue() override {}
    void StopTimer() override {}
};

// One field list expanded twice, as the member declaration in the class and as the record in its
// description, so the two can't drift apart.
#define VORN_SESSIONPORT_FIELDS(F) F(bool, authenticated, ferrox::kFieldPublic)
class SessionPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(SessionPort, System::Object)
public:
    VORN_SESSIONPORT_FIELDS(FERROX_DECLARE_FIELD)
    SessionPort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    // There is no session object behind this port, so the code under test can rely on
    // Authenticated and Initialized but must not reach through this pointer.
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override { return {}; }
    bool Authenticated() override { return authenticated; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ITimer>());
}
FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperationsQueue>());
}
FERROX_DESCRIBE(SessionPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
    VORN_SESSIONPORT_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterTestClasses(ferrox::Image& image) {
    Game::Model::Orders::RegisterOrderKindClasses(image);
    Game::Model::Orders::RegisterSyncOrderClasses(image);
    Analytics::RegisterGameEventsClasses(image);
    RegisterPlayTimeClasses(image);
    constexpr const char* ns = "Services.Tests";
    ferrox::RegisterClass<SteppedTimer>(image, ns);
    ferrox::RegisterClass<RecordingQueue>(image, ns);
    ferrox::RegisterClass<SessionPort>(image, ns);
}
// The comma expression calls AddBackendRuntime for its side effect and yields true, which hooks
// the registration in during static initialisation, before the tests run.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterTestClasses), true);

// Each time request the command factory was asked for: its order and answer callback.
std::vector<ferrox::Ref<ClientKit::Orders::OrderResponseHandler>> g_Requests;
// Filled together with g_Requests, so the same index in both belongs to the same request.
std::vector<ferrox::Ref<ClientKit::Orders::OrderFailHandler>> g_Failures;
// The screen command's calls in order, "on" for true and "off" for false.
std::vector<std::string> g_Screen;
int g_Resumes = 0;

// A tick is 100 ns, so a second is 10000000 of them. The LL suffix makes the product 64-bit:
// At(500) lies 5000000000 ticks past the base, more than 32 bits hold.
System::DateTime At(int seconds) {
    return System::DateTime::FromTicks(638000000000000000 + seconds * 10000000LL,
                                       System::DateTimeKind::Utc);
}

class PlayTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine clock is looked up by this text, so it must match the engine's name exactly.
        ferrox::AddInternalCall("OndraEngine.Time::get_realtimeSinceStartup()", &Realtime);
        // These globals outlive a fixture; without the reset, one test's clock and recorded calls
        // would leak into the next.
        g_Realtime = 1.0f;
        g_Requests.clear();
        g_Failures.clear();
        g_Screen.clear();
        g_Resumes = 0;
        auto container = DI::Container::New();
        container->Register<ClientKit::Orders::OrderCGSCommandFactory>(
            [](ferrox::Ref<DI::Container>) {
                return ClientKit::Orders::OrderCGSCommandFactory::Static(
                    [](ferrox::Ref<ClientKit::Orders::Order> order,
                       ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onAnswer,
                       ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail) {
                        // A non-fatal check: an order of another kind is reported, yet its
                        // callbacks are still recorded, so the indices the tests use stay right.
                        EXPECT_TRUE(
                            dynamic_cast<Game::Model::Orders::GetServerTimeOrder*>(order.Get()));
                        g_Requests.push_back(onAnswer);
                        g_Failures.push_back(onFail);
                        // No command is needed, as the queue never executes one and the tests
                        // answer by hand.
                        return ferrox::Ref<ClientKit::Orders::OrderCGSCommand>();
                    });
            });
        timer = ferrox::New<SteppedTimer>();
        queue = ferrox::New<RecordingQueue>();
        port = ferrox::New<SessionPort>();
        // Automatic requests need this, so the tests start signed in and one of them turns it off
        // midway.
        port->authenticated = true;
        auto events = Analytics::GameEvents::New();
        events->OnResume = Analytics::GameEventTypes::None::Static([] { ++g_Resumes; });
        time = PlayTime::New(
            ferrox::ObjectRef(queue.Get()), ferrox::ObjectRef(FactoryFactory::New(container).Get()),
            ferrox::ObjectRef(timer.Get()),
            EnableScreenCommand::Static([](bool on) { g_Screen.push_back(on ? "on" : "off"); }),
            ferrox::ObjectRef(port.Get()), events);
    }
    // One frame `ms` milliseconds after the previous one.
    void Frame(double ms) {
        // The clock moves before the handler runs, so the update sees the whole step as elapsed
        // time.
        g_Realtime = static_cast<float>(g_Realtime + ms / 1000.0);
        timer->update->Invoke();
    }
    // Reads the static utcNow rather than the fixture's object, so it also checks that static
    // callers see the advanced time. 10000 ticks make a millisecond, and the division drops any
    // remainder.
    std::int64_t MsSince(System::DateTime start) {
        return (PlayTime::utcNow().Ticks() - start.Ticks()) / 10000;
    }
    ferrox::Ref<SteppedTimer> timer;
    ferrox::Ref<RecordingQueue> queue;
    ferrox::Ref<SessionPort> port;
    ferrox::Ref<PlayTime> time;
};

TEST_F(PlayTimeTest, FramesAdvanceOnlyAValidTime) {
    const System::DateTime before = time->GetUtcTime();
    // Half a second passes while no time has been set, and the reported time must not move.
    Frame(500);
    EXPECT_EQ(time->GetUtcTime(), before);
    EXPECT_FALSE(time->HasValidUtcTime());
    EXPECT_EQ(g_Requests.size(), 1u); // no attempt yet: the first frame asks
    time->SetUtcTime(At(0));
    EXPECT_TRUE(time->HasValidUtcTime());
    // 16.4 ms rounds down to 16.
    Frame(16.4);
    EXPECT_EQ(MsSince(At(0)), 16);
    // 16.6 ms rounds up to 17, and 16 + 17 = 33. Dropping the fraction in both frames would give
    // 32.
    Frame(16.6);
    EXPECT_EQ(MsSince(At(0)), 33);
}

TEST_F(PlayTimeTest, TheResumeFrameAddsThePause) {
    time->SetUtcTime(At(0));
    timer->pause->Invoke(true);
    // The update still fires while paused: the time takes the full 120000 ms, but the request that
    // has been due since 60 s is held back.
    Frame(120000); // two minutes in the background: no request while paused
    EXPECT_EQ(MsSince(At(0)), 120000);
    EXPECT_TRUE(g_Requests.empty());
    timer->pause->Invoke(false);
    EXPECT_EQ(g_Resumes, 1);
    // The next request fell due at 60 s and the time now stands at 120.01 s, so the first unpaused
    // frame sends it.
    Frame(10);
    EXPECT_EQ(g_Requests.size(), 1u);
}

TEST_F(PlayTimeTest, AutomaticRequestsEverySixtySecondsWhileAuthenticated) {
    time->SetUtcTime(At(0));
    // 59 frames of one second stop just short of the 60 s limit, and the next frame reaches it.
    for (int i = 0; i < 59; ++i)
        Frame(1000);
    EXPECT_TRUE(g_Requests.empty()); // SetUtcTime postponed the next one by 60 s
    Frame(1000);
    ASSERT_EQ(g_Requests.size(), 1u);
    // The request also went through the operations queue, not just through the command factory.
    EXPECT_EQ(queue->enqueued, 1);
    // The first request was never answered, yet the next one waits another 60 s: sending alone
    // restarts the interval.
    for (int i = 0; i < 59; ++i)
        Frame(1000);
    EXPECT_EQ(g_Requests.size(), 1u);
    Frame(1000);
    EXPECT_EQ(g_Requests.size(), 2u);
    port->authenticated = false;
    // 600 s would hold ten more requests at this rate; signed out, none is sent.
    for (int i = 0; i < 600; ++i)
        Frame(1000);
    EXPECT_EQ(g_Requests.size(), 2u);
}

TEST_F(PlayTimeTest, AModalRequestLocksTheScreenUntilItsAnswer) {
    time->RequestUtcTime(true, {});
    ASSERT_EQ(g_Requests.size(), 1u);
    // The screen is switched off as part of the call, before any answer exists.
    EXPECT_EQ(g_Screen, (std::vector<std::string>{"off"}));
    auto answer = Game::Model::Orders::GetServerTimeOrderResponse::New();
    answer->utcTime = At(500);
    // The answer carries the server's time, which replaces the unset one, makes it valid and turns
    // the screen back on.
    g_Requests[0]->Invoke(ferrox::Ref<ClientKit::Orders::OrderResponse>(answer.Get()));
    EXPECT_EQ(time->GetUtcTime(), At(500));
    EXPECT_TRUE(time->HasValidUtcTime());
    EXPECT_EQ(g_Screen, (std::vector<std::string>{"off", "on"}));
    // A plain request leaves the screen alone.
    time->RequestUtcTime(false, {});
    // Index 1 is the plain request's own callback. Its answer must add no entry to the two the
    // modal request left.
    g_Requests[1]->Invoke(ferrox::Ref<ClientKit::Orders::OrderResponse>(answer.Get()));
    EXPECT_EQ(g_Screen.size(), 2u);
}

// A modal request that fails, or is answered with something other than the time, still gives
// the screen back; the time stays as it was.
TEST_F(PlayTimeTest, AModalRequestGivesTheScreenBackWhenItFails) {
    time->RequestUtcTime(true, {});
    ASSERT_EQ(g_Failures.size(), 1u);
    ASSERT_TRUE(g_Failures[0]);
    // Failure goes through the separate callback, which receives no response at all.
    g_Failures[0]->Invoke();
    EXPECT_EQ(g_Screen, (std::vector<std::string>{"off", "on"}));
    EXPECT_FALSE(time->HasValidUtcTime());

    time->RequestUtcTime(true, {});
    // A base OrderResponse comes in on the answer path but is no GetServerTimeOrderResponse, so
    // there is no time to take from it.
    g_Requests[1]->Invoke(ferrox::Ref<ClientKit::Orders::OrderResponse>(
        ClientKit::Orders::OrderResponse::New().Get()));
    EXPECT_EQ(g_Screen, (std::vector<std::string>{"off", "on", "off", "on"}));
    EXPECT_FALSE(time->HasValidUtcTime());

    // A plain request's failure leaves the screen alone.
    time->RequestUtcTime(false, {});
    // Index 2 is the third request of this test, as the callbacks of the two modal ones hold 0 and
    // 1.
    g_Failures[2]->Invoke();
    EXPECT_EQ(g_Screen.size(), 4u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Services
