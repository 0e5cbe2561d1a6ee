// Pushes through the real backend facade into their subscribers, pushes that are not pushes,
// and broadcast channels: joined through order commands answered by the loopback peer's side,
// joined twice, left, re-joined after a new login, and offline.
#include "BackendWorld.h"
#include "OrderTestClasses.h"
#include "TestPush.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/Container.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::ClientKit::Pushes {
namespace {

using Orders::Tests::GrantOrder;

// Shared log of what the callbacks saw. It is a global because handlers made with Static capture
// nothing; SetUp empties it, so tests do not see each other's entries.
std::vector<std::string> g_Events;

void Note(const std::string& event) {
    g_Events.push_back(event);
}

// The text travels as the delegate's bound object, so one lambda without captures can serve each
// label.
ferrox::Ref<ChannelCallback> Noting(const char* text) {
    return ChannelCallback::Bind(ferrox::NewString(text),
                                 [](System::String* s) { Note(s->ToUtf8()); });
}

// Runs the transmitter and the listener against the backend world. Push and AnswerOrder play the
// server's part, HeadCommand finds the request to be answered, and Joined reads the outcome.
class PushesTest : public Testing::BackendWorld {
protected:
    void SetUp() override {
        BackendWorld::SetUp();
        g_Events.clear();
        // One serializer serves both sides: the transmitter decodes pushes with it, and the
        // container hands it to the order commands, which is why order classes are listed beside
        // TestPush.
        serializer = Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{ferrox::ClassOf<Tests::TestPush>(),
                                                  ferrox::ClassOf<Orders::Tests::TestPatch>(),
                                                  ferrox::ClassOf<GrantOrder>(),
                                                  ferrox::ClassOf<Orders::Tests::GrantResponse>()});
    }
    // Takes the callback off the shared facade while the transmitter still holds the delegate,
    // because removal needs that same delegate. Tests that build no transmitter skip this step.
    void TearDown() override {
        if (transmitter)
            Vornon::VornonImpl::Instance()->RemoveCustomGameServerCallback(
                transmitter->notificationCallback);
        transmitter = {};
        BackendWorld::TearDown();
    }
    // Logs in and creates the main queue. A test that sends orders must call it first, because the
    // queue factory in Listener and HeadCommand both use queue.
    void Online() {
        ASSERT_TRUE(Authenticate());
        queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
        queue->set_id(ferrox::NewString("Main"));
    }
    // Enters at the connection's message delegate, so a message takes the client's own dispatch
    // path without a network.
    void Deliver(ferrox::ObjectRef message) {
        Vornon::VornonClient::Instance()->connection()->onMessageDelegate(std::move(message));
    }
    void Push(const std::string& text) {
        auto notification = ferrox::New<Vornon::CustomGameServerNotification>();
        notification->status = Vornon::VornonResponseStatus::SUCCESS;
        notification->payload = ferrox::ObjectRef(ferrox::NewString(text).Get());
        Deliver(ferrox::ObjectRef(notification.Get()));
    }
    // An order command's success answer (a plain order response).
    void AnswerOrder(VornOn::VornOnCommand& command) {
        auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
        // The command's transaction id is echoed back, which ties the answer to the command that
        // is waiting for it.
        response->passthrough = ferrox::NewString(command.CurrentMessage()->transaction());
        response->status = Vornon::VornonResponseStatus::SUCCESS;
        response->payload = ferrox::ObjectRef(
            ferrox::NewString(
                R"({"result":{"validationPassed":true,"utc":"2026-12-17 05:00:00","log":[]}})")
                .Get());
        Deliver(ferrox::ObjectRef(response.Get()));
    }
    // A container with the order command's factory over this world, and the listener.
    ferrox::Ref<EdgeBroadcastsListener> Listener() {
        container = DI::Container::New();
        // The factories below are lambdas without captures, so they reach the fixture through this
        // pointer. It must be set before the container resolves one of them.
        s_World = this;
        container->Register<System::String>(
            ferrox::NewString("mainCgsId"),
            [](ferrox::Ref<DI::Container>) { return ferrox::NewString("cgs-main"); });
        container->Register<VornOn::IVornOnPort>(
            [](ferrox::Ref<DI::Container>) { return s_World->Obj(s_World->port.Get()); });
        container->Register<VornOn::ClientVersion>(
            [](ferrox::Ref<DI::Container>) { return ferrox::New<VornOn::ClientVersion>(); });
        container->Register<Common::ITimer>(
            [](ferrox::Ref<DI::Container>) { return s_World->TimerObject(); });
        container->Register<Common::ISerializer>(
            [](ferrox::Ref<DI::Container>) { return s_World->Obj(s_World->serializer.Get()); });
        container->Register<Issues::IIssueDispatcher>(
            [](ferrox::Ref<DI::Container>) { return s_World->Obj(s_World->dispatcher.Get()); });
        container->Register<Issues::IssueFactory>(
            [](ferrox::Ref<DI::Container>) { return Testing::TestIssueFactory(); });
        container->Register<VornOn::ResyncFactory>(
            ferrox::NewString("resync"), [](ferrox::Ref<DI::Container>) {
                return VornOn::ResyncFactory::Static([] { return ferrox::Ref<System::Object>(); });
            });
        container->Register<Orders::IFileOrderReponseLogger>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<System::Object>(ferrox::New<Orders::ClientOrderLogger>().Get());
        });
        Orders::RegisterOrderCommandServices(container.Get());
        // Counted from zero for each listener, so a test can tell whether a new login asked for a
        // queue.
        queuesMade = 0;
        // The new queue goes into the main queue while still empty, and Resubscribe fills it after
        // this returns.
        auto queues = Operations::IOperationsQueueFactory::Static([](ferrox::StringRef name) {
            ++s_World->queuesMade;
            auto made = Operations::OperationsQueue::New(s_World->TimerObject(),
                                                         s_World->Obj(s_World->port.Get()), false);
            made->set_id(std::move(name));
            s_World->queue->Enqueue(s_World->Obj(made.Get()));
            return made;
        });
        // The sign marks the direction: amount 1 is a join, -1 a leave, and playerId carries the
        // channel name. The unary plus turns both lambdas into function pointers, giving the
        // conditional operator one common type.
        auto channelOrder = [](std::int32_t amount) {
            return ChannelOrderFactory::Static(amount > 0
                                                   ? +[](ferrox::StringRef channel) {
                                                         auto order = GrantOrder::New({}, true);
                                                         order->amount = 1;
                                                         order->playerId = std::move(channel);
                                                         return ferrox::Ref<Orders::Order>(order.Get());
                                                     }
                                                   : +[](ferrox::StringRef channel) {
                                                         auto order = GrantOrder::New({}, true);
                                                         order->amount = -1;
                                                         order->playerId = std::move(channel);
                                                         return ferrox::Ref<Orders::Order>(order.Get());
                                                     });
        };
        return EdgeBroadcastsListener::New(Obj(port.Get()), queues,
                                           Obj(Common::FactoryFactory::New(container).Get()),
                                           channelOrder(1), channelOrder(-1));
    }
    // The order command that has its request out (in the main queue or a sub-queue of it).
    VornOn::VornOnCommand* HeadCommand() {
        // Looks before it advances, so a command already waiting is returned without a frame
        // passing. After five frames without one it gives up, and callers must test for null.
        for (int frame = 0; frame < 5; ++frame) {
            if (VornOn::VornOnCommand* found = Waiting(*queue->Entries()))
                return found;
            Frame();
        }
        return nullptr;
    }
    // Searches depth first in queue order, so the earliest waiting command is found even inside a
    // sub-queue such as the one for resubscription.
    static VornOn::VornOnCommand* Waiting(Operations::QueueEntryList& entries) {
        for (std::int32_t i = 0; i < entries.Count(); ++i) {
            System::Object* entry = entries[i].Get();
            if (auto* sub = dynamic_cast<Operations::OperationsQueue*>(entry))
                if (VornOn::VornOnCommand* found = Waiting(*sub->Entries()))
                    return found;
            auto* command = dynamic_cast<VornOn::VornOnCommand*>(entry);
            // A command counts only while its request is out and it is executing. Once answered it
            // no longer qualifies, which lets a later call find the next one.
            if (command &&
                command->CommandState() == VornOn::VornOnCommandState::SentAndWaitingForResponse &&
                command->Status() == Operations::OperationStatus::Executing)
                return command;
        }
        return nullptr;
    }
    // Returns a copy in list order, duplicates included, so tests can compare the whole content.
    std::vector<std::string> Joined(BroadcastsListener& listener) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < listener.joinedChannels->Count(); ++i)
            names.push_back(ferrox::ToUtf8((*listener.joinedChannels)[i].Get()));
        return names;
    }

    static inline PushesTest* s_World = nullptr;
    int queuesMade = 0;
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<Serialization::MarlJSONSerializer> serializer;
    // Held by the fixture so that TearDown can unregister it even when a test stops early.
    ferrox::Ref<ClientPushTransmitter> transmitter;
};

TEST_F(PushesTest, APushReachesItsSubscribersAsItsOwnClass) {
    Online();
    transmitter = ClientPushTransmitter::New(Obj(port.Get()), Obj(serializer.Get()));
    // The decoded object arrives typed as ClientPush, and the cast shows that it is really a
    // TestPush with its own field filled. An empty message in the log would mean that the class
    // named in the text was lost.
    transmitter->add_onClientPushed(ClientPushHandler::Static([](ferrox::Ref<ClientPush> push) {
        auto* game = dynamic_cast<Tests::TestPush*>(push.Get());
        Note(std::string("first ") + push->GetClass()->name + " " +
             ferrox::ToUtf8(push->playerId.Get()) + " " +
             (game ? ferrox::ToUtf8(game->message.Get()) : "") + " patches " +
             std::to_string(push->statePatches->Count()));
    }));
    transmitter->add_onClientPushed(
        ClientPushHandler::Static([](ferrox::Ref<ClientPush>) { Note("second"); }));
    // Two patches are sent so that the count in the log, 2, proves the nested objects were read as
    // well.
    Push(R"({"@type":"TestPush","message":"boss down","playerId":"player-7",)"
         R"("statePatches":[{"@type":"TestPatch"},{"@type":"TestPatch"}]})");
    Frame();
    // Order matters here: the subscriber added first has to log first.
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"first TestPush player-7 boss down patches 2", "second"}));
}

TEST_F(PushesTest, TextsThatAreNoPushAreRefusedAndReachNobody) {
    Online();
    transmitter = ClientPushTransmitter::New(Obj(port.Get()), Obj(serializer.Get()));
    transmitter->add_onClientPushed(
        ClientPushHandler::Static([](ferrox::Ref<ClientPush>) { Note("pushed"); }));
    // Four ways to be no push: broken JSON, a known class that is not a ClientPush, an array and a
    // bare string.
    const char* refused[] = {"{not json", R"({"@type":"GrantOrder","amount":1})", "[1,2]",
                             "\"text\""};
    // Each text is tried twice: straight through DecodePush, which must throw, and through the
    // facade, which must let nothing out.
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(
            ClientPushTransmitter::DecodePush(serializer.Get(), ferrox::NewString(text).Get()),
            ferrox::ScriptException);
        try {
            Push(text); // through the facade: logged there, nothing raised, no crash
            Frame();
        } catch (const ferrox::ScriptException& e) {
            ADD_FAILURE() << "escaped: " << ferrox::ExceptionMessage(e.Get());
        }
    }
    // A missing text is an error, while the word null below is a valid push of nothing.
    EXPECT_THROW(ClientPushTransmitter::DecodePush(serializer.Get(), nullptr),
                 ferrox::ScriptException);
    try {
        EXPECT_FALSE(
            ClientPushTransmitter::DecodePush(serializer.Get(), ferrox::NewString("null").Get()));
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "null: " << ferrox::ExceptionMessage(e.Get());
    }
    Push("null"); // decodes to nothing: dropped silently
    Frame();
    EXPECT_TRUE(g_Events.empty());
}

TEST_F(PushesTest, ChannelsAreRecordedOnceTheServerAnswersAndLeftOnce) {
    Online();
    auto listener = Listener();
    // Only builds the operation. The list stays empty until the answer has been handled, which the
    // checks before and after AnswerOrder show.
    ferrox::Ref<System::Object> join =
        listener->subscribeTo(ferrox::NewString("alliance-1"), Noting("joined"), Noting("error"));
    EXPECT_TRUE(Joined(*listener).empty());
    queue->Enqueue(join);
    Frame();
    auto* command = HeadCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "GrantOrder");
    AnswerOrder(*command);
    Frame();
    EXPECT_EQ(g_Events, std::vector<std::string>{"joined"});
    EXPECT_EQ(Joined(*listener), std::vector<std::string>{"alliance-1"});

    // Joined already: at once, nothing sent, an operation finished from the start.
    ferrox::Ref<System::Object> again =
        listener->subscribeTo(ferrox::NewString("alliance-1"), Noting("joined again"), {});
    // No queue runs this operation, so it has to be finished when it is returned.
    EXPECT_EQ(Operations::AsOperation(again.Get()).Status(),
              Operations::OperationStatus::Finalized);
    EXPECT_EQ(g_Events.back(), "joined again");
    // Never joined: left at once.
    listener->unsubscribeFrom(ferrox::NewString("boss-9"), Noting("left boss"), {});
    EXPECT_EQ(g_Events.back(), "left boss");

    // Two overlapping subscriptions both send and record twice; one leave removes one record.
    ferrox::Ref<System::Object> a =
        listener->subscribeTo(ferrox::NewString("boss-9"), Noting("a"), {});
    ferrox::Ref<System::Object> b =
        listener->subscribeTo(ferrox::NewString("boss-9"), Noting("b"), {});
    EXPECT_NE(a.Get(), b.Get());
    queue->Enqueue(a);
    queue->Enqueue(b);
    // HeadCommand keeps returning the first command until it is answered, so the loop completes a
    // and then b.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(HeadCommand(), nullptr);
        AnswerOrder(*HeadCommand());
        Frame();
    }
    EXPECT_EQ(Joined(*listener), (std::vector<std::string>{"alliance-1", "boss-9", "boss-9"}));
    queue->Enqueue(listener->unsubscribeFrom(ferrox::NewString("boss-9"), Noting("left"), {}));
    ASSERT_NE(HeadCommand(), nullptr);
    AnswerOrder(*HeadCommand());
    Frame();
    EXPECT_EQ(g_Events.back(), "left");
    EXPECT_EQ(Joined(*listener), (std::vector<std::string>{"alliance-1", "boss-9"}));
}

TEST_F(PushesTest, ANewLoginJoinsTheRecordedChannelsAgainThroughAQueueOfItsOwn) {
    Online();
    auto listener = Listener();
    // Without channels a new login makes no queue.
    port->HandleVornonDisconnect(Vornon::DisconnectReason::NetworkError, "gone");
    // The frame of one second gives the port time to log in again by itself.
    Frame(1.0f);
    ASSERT_TRUE(port->Authenticated());
    EXPECT_EQ(queuesMade, 0);

    // The names are put straight into the list to skip the joins, since this part is about what a
    // login does with recorded channels.
    listener->joinedChannels->Add(ferrox::NewString("alliance-1"));
    listener->joinedChannels->Add(ferrox::NewString("boss-9"));
    port->HandleVornonDisconnect(Vornon::DisconnectReason::NetworkError, "gone");
    Frame(1.0f);
    ASSERT_TRUE(port->Authenticated());
    EXPECT_EQ(queuesMade, 1);
    // The single entry is the sub-queue; the two orders sit inside it, as its name with GrantOrder
    // listed twice confirms.
    ASSERT_EQ(queue->Entries()->Count(), 1);
    auto* sub = dynamic_cast<Operations::OperationsQueue*>((*queue->Entries())[0].Get());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(ferrox::ToUtf8(sub->id().Get()), "broadcastsListener-resubscription");
    EXPECT_EQ(ferrox::ToUtf8(sub->Name().Get()),
              "broadcastsListener-resubscription{GrantOrder ,GrantOrder}");
    // One answer per recorded channel: two names, so two rounds.
    ASSERT_NE(HeadCommand(), nullptr);
    AnswerOrder(*HeadCommand());
    Frame();
    ASSERT_NE(HeadCommand(), nullptr);
    AnswerOrder(*HeadCommand());
    Frame();
    // A further frame lets the sub-queue notice that both of its orders are done.
    Frame();
    EXPECT_EQ(sub->Status(), Operations::OperationStatus::Finalized);
    // The list itself is unchanged.
    EXPECT_EQ(Joined(*listener), (std::vector<std::string>{"alliance-1", "boss-9"}));
}

// Runs without Online: the offline classes need neither a login nor a queue.
TEST_F(PushesTest, OfflineNothingArrivesAndChannelsSucceedAtOnce) {
    auto offline = ClientPushTransmitterOffline::New();
    offline->add_onClientPushed(
        ClientPushHandler::Static([](ferrox::Ref<ClientPush>) { Note("pushed"); }));
    auto listener = ferrox::New<BroadcastsListenerOffline>();
    for (int i = 0; i < 2; ++i) {
        ferrox::Ref<System::Object> join =
            listener->subscribeTo(ferrox::NewString("alliance-1"), Noting("joined"), {});
        EXPECT_EQ(Operations::AsOperation(join.Get()).Status(),
                  Operations::OperationStatus::Finalized);
    }
    listener->unsubscribeFrom(ferrox::NewString("alliance-1"), Noting("left"), {});
    // Two joins and a leave each call back during the call itself, so three entries exist without
    // a frame having run.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"joined", "joined", "left"}));
}

} // namespace
} // namespace Vorn::ClientKit::Pushes
