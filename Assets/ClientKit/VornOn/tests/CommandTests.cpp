// The backend command base and the custom-game-server command in the main queue, sending to the
// loopback edge peer through the real facade: answers are completed on the request operation
// the command sent (a canned "cgsp" delivered through the client, a failure carrying a marker,
// or the client's own time-out on a stepped monotonic clock).
#include "BackendWorld.h"
#include "TestCommand.h"
#include "TestOperations.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "Foundation/Logging/EngineLog.h"
#include "Vornon/Client/MonotonicClock.h"
#include "ferrox/runtime/Exception.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Vorn::ClientKit::VornOn::Tests {
namespace {

using Operations::OperationStatus;

// Handlers append here in the order they run, so comparing the whole vector checks the order and
// the number of calls. SetUp clears it for each test.
std::vector<std::string> g_Events;
// The stepped monotonic time in ticks of 100 ns, so 10,000,000 are one second. It is atomic so
// that a read of the clock from another thread is well defined.
std::atomic<std::int64_t> g_Ticks{0};
std::int64_t Ticks() {
    return g_Ticks.load();
}

// Adds to the backend world what a command needs: a serializer, a main queue over an authenticated
// port, and helpers that make commands and answer them.
class CommandTest : public Testing::BackendWorld {
protected:
    void SetUp() override {
        BackendWorld::SetUp();
        g_Events.clear();
        serializer =
            Serialization::MarlJSONSerializer::New({}, std::vector<const ferrox::Class*>{});
    }
    // Authenticates before the queue is made. The last argument turns emulation off, so commands
    // in this queue go through the facade to the peer.
    void Online() {
        ASSERT_TRUE(Authenticate());
        queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
        queue->set_id(ferrox::NewString("Main"));
    }
    // `note` is bound to the answer handler as its target and starts each event text, so a test
    // with several commands can tell them apart: note "first" and payload "again" give "first
    // answered again".
    ferrox::Ref<VornOnCGSCommand> Command(const char* payload, const char* note = "command") {
        return VornOnCGSCommand::New(
            ferrox::NewString("cgs-main"), Obj(port.Get()), Obj(serializer.Get()), TimerObject(),
            Obj(dispatcher.Get()), Testing::TestIssueFactory(), Resync(),
            ferrox::NewString(payload), VornOnCommandFlow::Question,
            CGSResponseHandler::Bind(ferrox::NewString(note),
                                     [](System::String* who, ferrox::StringRef text) {
                                         g_Events.push_back(who->ToUtf8() + " answered " +
                                                            (text ? text->ToUtf8() : "(none)"));
                                     }),
            {}, ResyncHandler::Static([] { g_Events.push_back("onResync"); }),
            InvalidVersionHandler::Static([] { g_Events.push_back("outdated client"); }));
    }
    // Each call makes a new operation named "resync" that stays unfinished until the test calls
    // Finish, so a test can hold the queue at that point.
    ferrox::Ref<ResyncFactory> Resync() {
        return ResyncFactory::Static([] {
            auto op = StepOperation::Make("resync");
            return ferrox::Ref<System::Object>(op.Get());
        });
    }
    // Completes the request operation the command has out with a canned answer delivered
    // through the backend client (as the receive thread's answer would be).
    void Answer(VornOnCommand& command, Vornon::VornonResponseStatus status, const char* payload,
                const char* description = nullptr,
                Vornon::ErrorType errorType = Vornon::ErrorType::CGS_ERROR) {
        auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
        // The client matches a response to its request by the transaction. It is read from the
        // current message at the time of the call, so after a resend the answer belongs to the new
        // request; the command must have been sent already.
        response->passthrough = ferrox::NewString(command.CurrentMessage()->transaction());
        response->status = status;
        // The error type is set for a failure alone. A null description or payload leaves that
        // field of the response unset, which is how the tests model an answer without text.
        if (status == Vornon::VornonResponseStatus::FAILURE)
            response->errorType = errorType;
        if (description)
            response->description = ferrox::NewString(description);
        if (payload)
            response->payload = ferrox::ObjectRef(ferrox::NewString(payload).Get());
        // The call goes straight into the connection's delegate and completes the request
        // operation. The command itself reacts when it is polled, so tests run a Frame after this.
        Vornon::VornonClient::Instance()->connection()->onMessageDelegate(
            ferrox::ObjectRef(response.Get()));
    }
    void Fail(VornOnCommand& command, const char* description) {
        Answer(command, Vornon::VornonResponseStatus::FAILURE, nullptr, description);
    }

    ferrox::Ref<Serialization::MarlJSONSerializer> serializer;
};

// Follows one command from enqueue to finish: pending until the first frame, executing while the
// request is out, finalized in the frame that polls the answer.
TEST_F(CommandTest, ASuccessfulExchangeReachesThePeerAndComesBack) {
    Online();
    auto command = Command(R"({"command":"getMap"})");
    command->add_OnCommandSuccessed(CommandResponseHandler::Static(
        [](ferrox::Ref<VornonResponse>) { g_Events.push_back("successed"); }));
    queue->Enqueue(Obj(command.Get()));
    EXPECT_EQ(command->Status(), OperationStatus::Pending);
    Frame();
    EXPECT_EQ(command->Status(), OperationStatus::Executing);
    EXPECT_EQ(command->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
    Answer(*command, Vornon::VornonResponseStatus::SUCCESS, R"({"result":"OK"})");
    Frame();
    // The answer handler runs before the subscribers of OnCommandSuccessed.
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{R"(command answered {"result":"OK"})", "successed"}));
    EXPECT_EQ(command->Status(), OperationStatus::Finalized);
    EXPECT_EQ(command->CommandState(), VornOnCommandState::CompletedWithSuccess);
    EXPECT_FLOAT_EQ(command->Progress(), 1.0f);
    // The canned answer did not wait for the network, so the command may be done before the peer
    // has the request. The test pumps until it shows up there.
    ASSERT_TRUE(PumpUntil([this] {
        for (const auto& m : peer->Received())
            if (m.code == "cgsq")
                return true;
        return false;
    }));
    // Every "cgsq" frame the peer holds is checked, so a second, different request would fail here
    // too.
    for (const auto& m : peer->Received()) {
        if (m.code != "cgsq")
            continue;
        EXPECT_EQ(m.strings.at("payload"), R"({"command":"getMap"})");
        EXPECT_EQ(m.strings.at("cgsId"), "cgs-main");
    }
    Frame(); // the peer's own echo of the request comes late and changes nothing
    EXPECT_EQ(g_Events.size(), 2u);
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "VornOnCGSCommand");
    EXPECT_EQ(ferrox::ToUtf8(command->ProgressLabelLocalized().Get()), "Connecting");
}

// Filled by the log callback in the next test, which captures nothing and so needs a global.
std::vector<std::string> g_EngineErrors;

// A failure's description selects the reaction: a resync marker, an outdated-version marker, or
// the general issue for anything else. The match is case-sensitive and finds the marker inside
// longer text, and the resync marker wins when both are present.
TEST_F(CommandTest, MarkersDecideWhatAFailureMeans) {
    Online();
    // The markers go to the engine log as errors.
    g_EngineErrors.clear();
    // The previous log is copied and put back after the loop; just the debugLog callback is
    // replaced in between.
    const Diagnostics::EngineLog saved = Diagnostics::GetEngineLog();
    Diagnostics::EngineLog capture = saved;
    capture.debugLog = [](Diagnostics::LogType type, const std::string& text,
                          const System::Object*) {
        if (type == Diagnostics::LogType::Error)
            g_EngineErrors.push_back(text);
    };
    Diagnostics::SetEngineLog(capture);
    struct Case {
        const char* description;
        const char* outcome; // resync, outdated, issue
    };
    const Case cases[] = {
        {"server says CLIENT_RESYNC_REQUIRED now", "resync"},
        {"client_resync_required", "issue"},
        {"INVALID_VERSION and CLIENT_RESYNC_REQUIRED", "resync"},
        {"INVALID_VERSION", "outdated"},
        {nullptr, "issue"},
        {"something broke", "issue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description ? c.description : "(no description)");
        g_Events.clear();
        issues.shown.clear();
        issues.answers.clear();
        // A resync case leaves two entries in the queue and an outdated case leaves a blocked
        // head, so each case starts by emptying it.
        queue->ClearQueue();
        auto command = Command("{}");
        queue->Enqueue(Obj(command.Get()));
        Frame();
        // Holding a reference keeps the first request alive, so its address cannot be reused and
        // the comparison with the new request below is meaningful.
        ferrox::Ref<Vornon::VornonMessage> sent(command->CurrentMessage());
        Fail(*command, c.description);
        Frame();
        const std::string outcome = c.outcome;
        if (outcome == "resync") {
            // The command goes back to pending with a new request and stays in the queue behind
            // the resync operation, so it is sent again once that one is done.
            EXPECT_EQ(command->Status(), OperationStatus::Pending);
            EXPECT_EQ(command->CommandState(), VornOnCommandState::PendingForSend);
            EXPECT_NE(command->CurrentMessage(), sent.Get()); // a fresh request operation
            ASSERT_EQ(queue->Entries()->Count(), 2);
            EXPECT_EQ(ferrox::ToUtf8(queue->Name().Get()), "Main{resync ,VornOnCGSCommand}");
        } else if (outcome == "outdated") {
            // An outdated client cannot go on: the handler is told, and the command stays
            // executing and dead, so it blocks everything behind it. Two frames are run to show
            // that the next operation does not start.
            EXPECT_EQ(g_Events, std::vector<std::string>{"outdated client"});
            EXPECT_EQ(command->Status(), OperationStatus::Executing);
            EXPECT_TRUE(command->_dead);
            auto behind = StepOperation::Make("behind");
            queue->Enqueue(Obj(behind.Get()));
            Frame();
            Frame();
            EXPECT_EQ(behind->executions, 0); // the queue stops behind a dead command
        } else {
            // The issue names the command as its source and can be retried. A null description
            // gives the text "VornOnError: CGS_ERROR, Message: " with nothing after it.
            ASSERT_EQ(issues.shown.size(), 1u);
            EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()), "VornOnMessageFailed");
            EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->Details.Get()),
                      std::string("VornOnError: CGS_ERROR, Message: ") +
                          (c.description ? c.description : ""));
            EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->SourceName.Get()), "VornOnCGSCommand");
            EXPECT_TRUE(issues.shown[0]->CanBeRetried);
            EXPECT_EQ(command->CommandState(), VornOnCommandState::IssuedAndWaitingForDispatch);
            EXPECT_EQ(command->Status(), OperationStatus::Executing);
            issues.Answer(Issues::IssueDialogResult::Skip);
        }
        // Ends the command of this case whatever its outcome, so it is not still being polled
        // during the next one.
        command->Terminate({});
    }
    Diagnostics::SetEngineLog(saved);
    // Three of the six cases log: the first and the third the resync marker, the fourth the
    // version marker. The third holds both markers and logs just the resync one.
    EXPECT_EQ(g_EngineErrors,
              (std::vector<std::string>{"CLIENT_RESYNC_REQUIRED", "CLIENT_RESYNC_REQUIRED",
                                        "INVALID_VERSION"}));
}

// With two commands queued and the first one failing, the resync operation is put at the head, and
// the order of the commands behind it does not change.
TEST_F(CommandTest, ResyncGoesAheadOfTheFirstCommandAndTheSecond) {
    Online();
    auto first = Command("{}", "first");
    auto second = Command("{}", "second");
    queue->Enqueue(Obj(first.Get()));
    queue->Enqueue(Obj(second.Get()));
    Frame();
    // The second command is still waiting at this point; one request is out at a time in this
    // queue.
    Fail(*first, "CLIENT_RESYNC_REQUIRED");
    Frame();
    ASSERT_EQ(queue->Entries()->Count(), 3);
    EXPECT_EQ(ferrox::ToUtf8(queue->Name().Get()),
              "Main{resync ,VornOnCGSCommand ,VornOnCGSCommand}");
    EXPECT_EQ((*queue->Entries())[1].Get(), Obj(first.Get()).Get());
    EXPECT_EQ((*queue->Entries())[2].Get(), Obj(second.Get()).Get());
    auto* resync = dynamic_cast<StepOperation*>((*queue->Entries())[0].Get());
    ASSERT_NE(resync, nullptr);
    Frame();
    EXPECT_EQ(resync->executions, 1); // the resynchronisation runs first
    resync->Finish();
    Frame(); // then the first command is sent again
    EXPECT_EQ(first->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
    // The payload is not JSON, and the handler still gets it: the command passes the text on as it
    // came.
    Answer(*first, Vornon::VornonResponseStatus::SUCCESS, "again");
    Frame(); // the first finishes
    // The second goes out next (checked before another frame could bring the peer's own echo).
    ASSERT_TRUE(PumpUntil(
        [&] { return second->CommandState() == VornOnCommandState::SentAndWaitingForResponse; }));
    EXPECT_EQ(second->Status(), OperationStatus::Executing);
    // One event for two sends: the attempt that ended in a resync did not reach the answer
    // handler.
    EXPECT_EQ(g_Events, std::vector<std::string>{"first answered again"});
    second->Terminate({});
}

// Moves the client's clock across the request time-out and checks the issue, then retries and lets
// the second request succeed.
TEST_F(CommandTest, ATimeOutRaisesTheTimeoutIssueAndRetrySendsAgain) {
    Online();
    // The stepped clock starts at the real clock's value, so time does not jump for requests
    // already known to the client. It is installed before the command is sent, so the send time
    // comes from it as well.
    g_Ticks.store(Vornon::MonotonicTicks());
    Vornon::SetMonotonicSource(&Ticks);
    auto command = Command("{}");
    queue->Enqueue(Obj(command.Get()));
    Frame();
    // Keeps the timed-out request alive after the retry has replaced it; its state and address are
    // compared below.
    ferrox::Ref<Vornon::VornonMessage> sent(command->CurrentMessage());
    // The client fires one expired time-out per check (as once per frame); time-outs of earlier
    // requests of this process may expire first.
    auto checkTimeouts = [&] {
        // Stops as soon as this request is complete. The bound of 100 ends the loop while it is
        // still waiting, which is the expected result at 29 s.
        for (int i = 0; i < 100 && !sent->complete(); ++i)
            Vornon::VornonClient::Instance()->CheckTimeouts();
    };
    // 290,000,000 ticks of 100 ns are 29 s; the 20,000,000 added later make 31 s. The two checks
    // place the time-out between these values.
    g_Ticks += 290'000'000LL; // 29 s
    checkTimeouts();
    EXPECT_FALSE(sent->complete());
    g_Ticks += 20'000'000LL; // 31 s
    checkTimeouts();
    ASSERT_TRUE(sent->failed());
    // The client has failed the request, but the issue appears when the command polls it in this
    // frame.
    Frame();
    ASSERT_EQ(issues.shown.size(), 1u);
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()), "VornOnMessageTimeout");
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->Details.Get()),
              "VornOnError: TIMEOUT, Message: A response was not received for the request within "
              "the specified timeout period.");
    issues.Answer(Issues::IssueDialogResult::Retry);
    // Retry sends a new request at once, while the command is still pending in the queue. So the
    // command state is already waiting for a response before the queue executes it, and an answer
    // can arrive before that.
    EXPECT_EQ(command->Status(), OperationStatus::Pending);
    EXPECT_NE(command->CurrentMessage(), sent.Get());
    EXPECT_EQ(command->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
    Answer(*command, Vornon::VornonResponseStatus::SUCCESS, "late");
    Frame(); // executed again (without a second copy on the wire), then answered
    EXPECT_EQ(g_Events, std::vector<std::string>{"command answered late"});
    EXPECT_EQ(command->Status(), OperationStatus::Finalized);
}

// A lock contention failure is retried by the command itself, without asking the player, after
// waits of 0.5, 1, 2 and 4 s. One more such failure in a row raises the ordinary issue.
TEST_F(CommandTest, LockContentionResendsAfterGrowingDelaysThenRaisesTheIssue) {
    Online();
    auto command = Command("{}");
    queue->Enqueue(Obj(command.Get()));
    Frame();
    const float delays[] = {0.5f, 1.0f, 2.0f, 4.0f};
    for (float delay : delays) {
        SCOPED_TRACE(delay);
        Vornon::VornonMessage* before = command->CurrentMessage();
        Fail(*command, "LOCK_CONTENTION_ERROR");
        // This frame polls the failure and starts the wait; it advances the clock by 0, so the
        // full delay is still ahead.
        Frame();
        EXPECT_EQ(command->Status(), OperationStatus::Executing); // waits, not re-executed
        // Stops just short of the delay, then adds the rest: for the first wait 0.49 s sends
        // nothing, and 0.5 s sends the new request.
        Frame(delay - 0.01f);
        EXPECT_EQ(command->CurrentMessage(), before);
        Frame(0.01f);
        EXPECT_NE(command->CurrentMessage(), before);           // sent again
        EXPECT_EQ(command->Status(), OperationStatus::Pending); // the queue executes it next
    }
    EXPECT_TRUE(issues.shown.empty());
    // Four resends have been used up, so this failure goes to the dispatcher in the next frame
    // instead of starting a wait of 8 s.
    Fail(*command, "LOCK_CONTENTION_ERROR"); // the fifth in a row
    Frame();
    ASSERT_EQ(issues.shown.size(), 1u);
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->Details.Get()),
              "VornOnError: CGS_ERROR, Message: LOCK_CONTENTION_ERROR");
}

// The error handler's return value decides: true claims the failure and finishes the command,
// false leaves it to the issue dialog.
TEST_F(CommandTest, ClaimedFailureFinishesWithoutTheSuccessCallback) {
    Online();
    for (bool claim : {true, false}) {
        g_Events.clear();
        issues.shown.clear();
        auto command = TestCommand::Make(
            Obj(port.Get()), TimerObject(), Obj(dispatcher.Get()), Testing::TestIssueFactory(),
            CommandResponseHandler::Static(
                [](ferrox::Ref<VornonResponse>) { g_Events.push_back("success callback"); }),
            claim ? CommandErrorHandler::Static([](ferrox::Ref<VornonResponse>) {
                g_Events.push_back("claimed");
                return true;
            })
                  : CommandErrorHandler::Static([](ferrox::Ref<VornonResponse>) { return false; }));
        command->add_OnCommandSuccessed(CommandResponseHandler::Static(
            [](ferrox::Ref<VornonResponse>) { g_Events.push_back("successed"); }));
        queue->Enqueue(Obj(command.Get()));
        Frame();
        Fail(*command, "refused");
        Frame();
        if (claim) {
            // A claimed failure skips the success callback given at creation but still notifies
            // OnCommandSuccessed, so a subscriber there cannot take the event as proof of a
            // successful response.
            EXPECT_EQ(g_Events, (std::vector<std::string>{"claimed", "successed"}));
            EXPECT_EQ(command->Status(), OperationStatus::Finalized);
            // The command state is not moved on for a claimed failure. Whether the command is done
            // has to be read from Status, which is Finalized here.
            EXPECT_EQ(command->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
        } else {
            // Without a claim neither success path runs, and one issue is shown.
            EXPECT_TRUE(g_Events.empty());
            EXPECT_EQ(issues.shown.size(), 1u);
            command->Terminate({});
        }
        EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "TestCommand");
        EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "TestCommand");
    }
}

// What an answer may do to the queues while the timer's frame runs: nothing more, terminate a
// command (of another sub-queue) polled earlier in the frame, terminate its own sub-queue, take its
// own sub-queue out of the main queue, or drop every reference to a sub-queue whose commands are
// polled later in the same frame. The rest of that frame and the next ones run on; a pointer the
// frame borrows and that went stale would fail here under the address sanitizer.
enum class Reentry { Nothing, TerminateEarlier, TerminateOwnQueue, RemoveOwnQueue, DropLaterQueue };
// The action of the current case. The subscriber that calls it captures nothing, while the action
// needs the case and its world, so it goes through this global.
std::function<void()> g_Reentry;

// Runs each re-entrant action from inside an answer and checks that the frame in progress and
// those after it carry on. Two sub-queues, a and b, with two commands each, give the action
// something polled earlier and something polled later.
TEST_F(CommandTest, AnAnswerMayChangeTheQueuesWhileTheFrameRuns) {
    Online();
    // Holds the case's strong references in one place, so an action can drop those to b, b1 and b2
    // through a single pointer.
    struct World {
        ferrox::Ref<Operations::OperationsQueue> a, b;
        ferrox::Ref<VornOnCGSCommand> a1, a2, b1, b2;
    };
    struct Case {
        const char* name;
        Reentry action;
        bool byB1; // the action runs in b1's answer (else in a1's)
        std::vector<std::string> events;
        bool bGone; // sub-queue b is freed once the frame is over
    };
    // The same two events are expected in every case. Even when a1's answer drops queue b, b1 is
    // still polled in that frame and answers, because the frame keeps it alive until then.
    const std::vector<std::string> both = {"a1 answered {}", "b1 answered {}"};
    const Case cases[] = {
        {"nothing", Reentry::Nothing, false, both, false},
        {"terminate earlier", Reentry::TerminateEarlier, true, both, false},
        {"terminate own queue", Reentry::TerminateOwnQueue, true, both, false},
        {"remove own queue", Reentry::RemoveOwnQueue, true, both, true},
        {"drop later queue", Reentry::DropLaterQueue, false, both, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Events.clear();
        issues.shown.clear();
        queue->ClearQueue();
        auto w = std::make_unique<World>();
        w->a = Operations::OperationsQueue::New(TimerObject(), Obj(port.Get()), false);
        w->a1 = Command("{}", "a1");
        w->a2 = Command("{}", "a2");
        w->b = Operations::OperationsQueue::New(TimerObject(), Obj(port.Get()), false);
        w->b1 = Command("{}", "b1");
        w->b2 = Command("{}", "b2");
        // The main queue would run a and leave b waiting behind it. Calling Execute by hand makes
        // both active, so a1 and b1 can be out together.
        for (auto* sub : {w->a.Get(), w->b.Get()}) {
            queue->Enqueue(Obj(sub));
            sub->Execute(); // both sub-queues run their heads at once
        }
        w->a->Enqueue(Obj(w->a1.Get()));
        w->a->Enqueue(Obj(w->a2.Get()));
        w->b->Enqueue(Obj(w->b1.Get()));
        w->b->Enqueue(Obj(w->b2.Get()));
        // Weak references let the test see whether b and its commands are gone without keeping
        // them alive.
        const ferrox::WeakRef<Operations::OperationsQueue> b(w->b);
        const ferrox::WeakRef<VornOnCGSCommand> b1(w->b1), b2(w->b2);
        // `world` is a raw pointer into `w`, which lives until the end of the loop body; the
        // action is cleared before that.
        g_Reentry = [&, world = w.get()] {
            switch (c.action) {
            case Reentry::Nothing:
                break;
            case Reentry::TerminateEarlier:
                world->a2->Terminate({}); // waiting behind a1, polled earlier in the frame
                break;
            case Reentry::TerminateOwnQueue:
                world->b->Terminate({});
                break;
            case Reentry::RemoveOwnQueue:
            case Reentry::DropLaterQueue:
                // Takes b out of the main queue, then off the timer, and then drops the strong
                // references. The references must go last, since the first two steps still use b.
                queue->Entries()->Remove(Obj(world->b.Get()));
                world->b->StopTimer();
                world->b = {};
                world->b1 = {};
                world->b2 = {};
                break;
            }
        };
        (c.byB1 ? w->b1 : w->a1)
            ->add_OnCommandSuccessed(
                CommandResponseHandler::Static([](ferrox::Ref<VornonResponse>) { g_Reentry(); }));
        Frame(); // both heads send
        ASSERT_EQ(w->a1->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
        ASSERT_EQ(w->b1->CommandState(), VornOnCommandState::SentAndWaitingForResponse);
        // Both answers are delivered before the next frame, so a1 and b1 are polled in the same
        // one, and an action in either meets the other half-way through.
        Answer(*w->a1, Vornon::VornonResponseStatus::SUCCESS, "{}");
        Answer(*w->b1, Vornon::VornonResponseStatus::SUCCESS, "{}");
        Frame(); // the answers are polled and the action runs
        EXPECT_EQ(g_Events, c.events);
        EXPECT_EQ(w->a1->Status(), OperationStatus::Finalized);
        // In the two cases that drop b, the weak reference must be empty now: the frame may hold
        // the queue while it runs, but not afterwards.
        EXPECT_EQ(static_cast<bool>(b.Lock()), !c.bGone);
        Frame(); // the sub-queues drop their finished heads
        Frame(); // and start the next ones (which the peer's echo may answer meanwhile)
        // a2 has either been started or, in the case that terminates it early, been finalized; a
        // pending a2 would mean that queue a got stuck.
        EXPECT_NE(w->a2->Status(), OperationStatus::Pending);
        if (c.action == Reentry::TerminateEarlier)
            EXPECT_EQ(w->a2->CommandState(), VornOnCommandState::PendingForSend); // never sent
        // Terminating a sub-queue also finalizes the command that was still waiting in it.
        if (c.action == Reentry::TerminateOwnQueue) {
            EXPECT_EQ(w->b->Status(), OperationStatus::Finalized);
            EXPECT_EQ(w->b2->Status(), OperationStatus::Finalized);
        } else if (!c.bGone) {
            EXPECT_NE(w->b2->Status(), OperationStatus::Pending);
        }
        EXPECT_TRUE(issues.shown.empty());
        // Nothing answered twice: later events are the second commands' own.
        ASSERT_GE(g_Events.size(), c.events.size());
        // The first events must match exactly; what follows may come from a2 or b2 alone, answered
        // by the peer's echo at a time the test does not control.
        EXPECT_EQ(std::vector<std::string>(g_Events.begin(), g_Events.begin() + c.events.size()),
                  c.events);
        for (std::size_t i = c.events.size(); i < g_Events.size(); ++i)
            EXPECT_TRUE(g_Events[i] == "a2 answered {}" || g_Events[i] == "b2 answered {}")
                << g_Events[i];
        // The commands still on the timer leave it.
        w->a2->Terminate({});
        // b1, b2 and b may be gone already, so they are reached through Lock and ended when they
        // still exist.
        if (ferrox::Ref<VornOnCGSCommand> left = b2.Lock())
            left->Terminate({});
        if (ferrox::Ref<VornOnCGSCommand> left = b1.Lock())
            left->Terminate({});
        if (ferrox::Ref<Operations::OperationsQueue> left = b.Lock())
            left->StopTimer();
        w->a->StopTimer();
        // The action holds a pointer to this case's world and must not outlive it.
        g_Reentry = nullptr;
    }
}

// Progress is an estimate from the time since the start. It rises evenly to 0.8 at 2 s and then
// approaches 1 ever more slowly.
TEST_F(CommandTest, ProgressRisesToEightyPercentAtTheAverageTimeAndCreepsOn) {
    port = MakePort();
    auto command = Command("{}");
    EXPECT_FLOAT_EQ(command->Progress(), 0.0f);
    // Status and start time are written directly, so the command is neither queued nor sent and
    // the port needs no login.
    command->_status = OperationStatus::Executing;
    const struct {
        double seconds;
        // 1 s is half of the 2 s average and gives 0.4. At 3 s the value is 0.8 + 0.2 × (1 − 1/e),
        // about 0.9264, and at 60 s it is 1 within the tolerance.
        float expected;
    } cases[] = {{1.0, 0.4f}, {2.0, 0.8f}, {3.0, 0.9264f}, {60.0, 1.0f}};
    for (const auto& c : cases) {
        command->_started = System::DateTime::UtcNow().AddSeconds(-c.seconds);
        // Real time passes between setting the start and reading the progress. At 0.4 per second
        // the tolerance of 0.002 allows for about 5 ms.
        EXPECT_NEAR(command->Progress(), c.expected, 0.002f) << c.seconds;
    }
    // A status value Progress does not handle throws instead of giving a number.
    command->_status = static_cast<OperationStatus>(7);
    EXPECT_THROW(command->Progress(), ferrox::ScriptException);
    command->_status = OperationStatus::Pending;
    command->Terminate({}); // never sent: the request operation is not touched
    EXPECT_EQ(command->Status(), OperationStatus::Finalized);
    EXPECT_FALSE(command->CurrentMessage()->complete());
}

// Uses the offline port and a queue with emulation on, without authenticating. The command runs
// through its usual statuses, but the answer comes from the emulation.
TEST_F(CommandTest, OfflineEmulationAnswersOneSecondLaterWithoutSending) {
    auto offline = VornOnPortOffline::New(TimerObject());
    queue = Operations::MainQueue::New(TimerObject(), Obj(offline.Get()), true);
    auto command = VornOnCGSCommand::New(
        ferrox::NewString("cgs-main"), Obj(offline.Get()), Obj(serializer.Get()), TimerObject(),
        Obj(dispatcher.Get()), Testing::TestIssueFactory(), Resync(), ferrox::NewString("{}"),
        VornOnCommandFlow::Question, CGSResponseHandler::Static([](ferrox::StringRef text) {
            g_Events.push_back(text ? text->ToUtf8() : "(none)");
        }),
        {}, ResyncHandler::Static([] {}), {});
    queue->Enqueue(Obj(command.Get()));
    Frame();
    EXPECT_EQ(command->Status(), OperationStatus::Executing);
    EXPECT_FLOAT_EQ(command->Progress(), 1.0f); // no start time: reads as done
    // 0.99 s is just before the emulated answer and the next 0.01 s completes the second, so a
    // shorter or longer delay fails one of the two checks.
    Frame(0.99f);
    EXPECT_TRUE(g_Events.empty());
    Frame(0.01f);
    EXPECT_EQ(g_Events, std::vector<std::string>{R"({"result":"OK"})"});
    EXPECT_EQ(command->Status(), OperationStatus::Finalized);
    // Nothing was sent, so the command state stays at its first value although the status is
    // Finalized. The peer's empty list confirms it.
    EXPECT_EQ(command->CommandState(), VornOnCommandState::PendingForSend);
    EXPECT_TRUE(peer->Received().empty());
}

// The resync handler is checked when the command is made, so a missing one shows up there and not
// at the first resync.
TEST_F(CommandTest, ACommandWithoutAResyncHandlerCannotBeMade) {
    port = MakePort();
    try {
        VornOnCGSCommand::New(ferrox::NewString("cgs-main"), Obj(port.Get()), Obj(serializer.Get()),
                              TimerObject(), Obj(dispatcher.Get()), Testing::TestIssueFactory(),
                              Resync(), ferrox::NewString("{}"), VornOnCommandFlow::Question, {},
                              {}, {}, {});
        FAIL() << "the resync handler is required";
    } catch (const ferrox::ScriptException& e) {
        // The message is compared letter by letter, including its spelling of the class name.
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "Valid 'onHandleResync' handler should be passed to VornOnCGSCOmmand operation");
    }
}

// A request takes the version values at construction and keeps no link to the ClientVersion: the
// one built before "r7" was set stays without it, the one built after has it.
TEST_F(CommandTest, RequestsCopyTheVersionsWhenTheyAreBuilt) {
    auto version = ferrox::New<ClientVersion>();
    auto early = ferrox::New<VornOnCGSRequest>();
    early->Ctor({}, ferrox::NewString("serverUtcTime"), version.Get());
    version->referenceVersion = ferrox::NewString("r7");
    auto later = ferrox::New<VornOnCGSRequest>();
    later->Ctor({}, ferrox::NewString("serverUtcTime"), version.Get());
    EXPECT_FALSE(early->referenceVersion);
    EXPECT_EQ(ferrox::ToUtf8(later->referenceVersion.Get()), "r7");
    // Versions that are not set are written as null and not left out, and the fields must come in
    // exactly this order.
    EXPECT_EQ(
        ferrox::ToUtf8(serializer->Serialize(later).Get()),
        R"({"command":"serverUtcTime","referenceVersion":"r7","clientDlcVersion":null,"contentDlcVersion":null})");
}

} // namespace
} // namespace Vorn::ClientKit::VornOn::Tests
