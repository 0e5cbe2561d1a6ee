// The order command: its request (command name, versions, the order with its "@type"), the
// road from the queue to the loopback peer and back into the order's response with the server's
// log lines, offline emulation, an unreadable reply, and the registered factory.
#include "BackendWorld.h"
#include "OrderTestClasses.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/Container.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Vorn::ClientKit::Orders {
namespace {

using Tests::GrantOrder;
using Tests::GrantResponse;

// Filled by the response handler that Command installs. It sits at namespace scope so that the
// captureless lambda can reach it, and SetUp empties it so that no test sees another's responses.
std::vector<ferrox::Ref<OrderResponse>> g_Responses;

// A file that cannot be opened reads as an empty string, so a comparison with "" holds for a
// missing log as well as for an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Port, queue, dispatcher and peer come from BackendWorld; a test sets up the port and queue
// itself, since offline emulation needs different ones.
class OrderCommandTest : public Testing::BackendWorld {
protected:
    void SetUp() override {
        BackendWorld::SetUp();
        g_Responses.clear();
        // The request test relies on this list: GrantOrder is written with its name in "@type",
        // and the reader gets back a GrantOrder.
        serializer = Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{ferrox::ClassOf<GrantOrder>(),
                                                  ferrox::ClassOf<GrantResponse>(),
                                                  ferrox::ClassOf<Tests::TestPatch>()});
        version = ferrox::New<VornOn::ClientVersion>();
        version->referenceVersion = ferrox::NewString("ref-3");
        version->clientDlcVersion = ferrox::NewString("client-4");
        version->contentDlcVersion = ferrox::NewString("content-5");
        logPath = "/tmp/tarnwick-order-command-" + std::to_string(::getpid()) + ".txt";
        std::remove(logPath.c_str());
        // Opening with append false creates the file at once, empty, so nothing from an earlier
        // test can reach a comparison.
        logger = FileOrderReponseLogger::New(logPath, false);
    }
    void TearDown() override {
        logger = {};
        std::remove(logPath.c_str());
        BackendWorld::TearDown();
    }
    // The port is a parameter so that the same command can be built over the online or the offline
    // port. A test that wants the command sent must enqueue it and run a Frame.
    ferrox::Ref<OrderCGSCommand> Command(ferrox::Ref<System::Object> onPort,
                                         ferrox::Ref<Order> order) {
        return OrderCGSCommand::New(
            ferrox::NewString("cgs-main"), std::move(onPort), version, TimerObject(),
            Obj(serializer.Get()), Obj(dispatcher.Get()), Testing::TestIssueFactory(),
            VornOn::ResyncFactory::Static([] { return ferrox::Ref<System::Object>(); }),
            Obj(logger.Get()), std::move(order),
            OrderResponseHandler::Static(
                [](ferrox::Ref<OrderResponse> r) { g_Responses.push_back(r); }),
            {}, VornOn::ResyncHandler::Static([] {}), {});
    }
    // Both casts are unchecked: the command's current message must hold a custom game server
    // request whose payload is a string.
    std::string Payload(OrderCGSCommand& command) {
        auto* request = static_cast<Vornon::CustomGameServerMessageRequest*>(
            command.CurrentMessage()->request());
        return static_cast<System::String*>(request->payload.Get())->ToUtf8();
    }
    // Plays the server's answer through the client connection's message delegate. Call it once the
    // command is waiting, and run a Frame afterwards, because the tests see the outcome in that
    // next update.
    void Reply(OrderCGSCommand& command, const std::string& payload) {
        auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
        response->passthrough = ferrox::NewString(command.CurrentMessage()->transaction());
        // The status is SUCCESS whatever the payload, so a test with broken text exercises the
        // reading of the reply rather than a failed message.
        response->status = Vornon::VornonResponseStatus::SUCCESS;
        response->payload = ferrox::ObjectRef(ferrox::NewString(payload).Get());
        Vornon::VornonClient::Instance()->connection()->onMessageDelegate(
            ferrox::ObjectRef(response.Get()));
    }
    std::string ReplyText(std::vector<const char*> lines, std::int32_t granted) {
        auto result = ferrox::New<GrantResponse>();
        // Ctor has to come first: OrderResponse::Ctor creates the log list that the loop adds to
        // and sets validationPassed to false.
        result->Ctor();
        result->validationPassed = true;
        result->granted = granted;
        result->utc = System::DateTime::Create(2026, 12, 17, 5, 0, 0);
        for (const char* line : lines)
            result->log->Add(ferrox::NewString(line));
        auto reply = ferrox::New<OrderCGSResponse>();
        reply->result = result;
        return ferrox::ToUtf8(serializer->Serialize(reply).Get());
    }

    ferrox::Ref<Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<VornOn::ClientVersion> version;
    std::string logPath;
    ferrox::Ref<FileOrderReponseLogger> logger;
};

TEST_F(OrderCommandTest, TheRequestNamesTheOrderClassAndCarriesTheOrderWithItsType) {
    port = MakePort();
    auto order = GrantOrder::New({}, true);
    order->amount = 3;
    auto command = Command(Obj(port.Get()), order);
    // Read without a queue, a login or a frame: the request is already there once the command has
    // been made.
    const std::string payload = Payload(*command);
    // The codec writes a class's own members before its base's.
    EXPECT_EQ(payload.rfind(R"({"parameters":{"order":{"@type":"GrantOrder",)", 0), 0u) << payload;
    EXPECT_NE(payload.find(R"("command":"GrantOrder","referenceVersion":"ref-3",)"
                           R"("clientDlcVersion":"client-4","contentDlcVersion":"content-5"})"),
              std::string::npos)
        << payload;
    EXPECT_NE(payload.find(R"("amount":3)"), std::string::npos) << payload;
    // The same codec reads the order back as its own class.
    auto read =
        serializer->Deserialize<ferrox::Ref<OrderCGSRequest>>(ferrox::NewString(payload).Get());
    ASSERT_TRUE(read && read->parameters && read->parameters->order);
    EXPECT_EQ(read->parameters->order->GetClass(), ferrox::ClassOf<GrantOrder>());
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "GrantOrder");
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "GrantOrder");
    EXPECT_FLOAT_EQ(command->AverageTimeInSec(), 2.0f);
}

// The steps depend on their order: login, queue, enqueue, a Frame that sends, the reply, and a
// Frame that takes it in. The state check makes sure the reply meets a waiting command.
TEST_F(OrderCommandTest, AnOrderTravelsToThePeerAndItsReplyComesBackIntoTheResponse) {
    ASSERT_TRUE(Authenticate());
    queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
    auto order = GrantOrder::New({}, true);
    auto command = Command(Obj(port.Get()), order);
    queue->Enqueue(Obj(command.Get()));
    Frame();
    ASSERT_EQ(command->CommandState(), VornOn::VornOnCommandState::SentAndWaitingForResponse);
    const std::string sent = Payload(*command);
    Reply(*command, ReplyText({"first line", "second line", "third line"}, 5));
    Frame();
    ASSERT_EQ(g_Responses.size(), 1u);
    auto* granted = dynamic_cast<GrantResponse*>(g_Responses[0].Get());
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->granted, 5);
    EXPECT_TRUE(granted->validationPassed);
    EXPECT_EQ(command->Status(), Operations::OperationStatus::Finalized);
    // WriteLogEntries puts an empty line before each batch, hence the leading newline: 1 + 11 + 12
    // + 11 = 35 bytes. The file can be read while the logger still has it open because the batch
    // ends with a flush.
    EXPECT_EQ(ReadFile(logPath), "\nfirst line\nsecond line\nthird line\n");
    // The request reached the peer as the payload text.
    ASSERT_TRUE(PumpUntil([&] {
        // Everything the peer has received is searched, as the login may have left messages there
        // too. The count test comes before at, which throws when the message has no payload
        // string.
        for (const auto& m : peer->Received())
            if (m.code == "cgsq" && m.strings.count("payload") && m.strings.at("payload") == sent)
                return true;
        return false;
    }));
}

// An empty list makes WriteLogEntries return before its leading empty line, so the file stays at
// zero bytes while the response is still delivered.
TEST_F(OrderCommandTest, AReplyWithAnEmptyLogWritesNothing) {
    ASSERT_TRUE(Authenticate());
    queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
    auto command = Command(Obj(port.Get()), GrantOrder::New({}, true));
    queue->Enqueue(Obj(command.Get()));
    Frame();
    Reply(*command, ReplyText({}, 1));
    Frame();
    ASSERT_EQ(g_Responses.size(), 1u);
    EXPECT_EQ(ReadFile(logPath), "");
}

TEST_F(OrderCommandTest, AnUnreadableReplyFailsInsideTheUpdateAndReachesNobody) {
    ASSERT_TRUE(Authenticate());
    queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
    auto command = Command(Obj(port.Get()), GrantOrder::New({}, true));
    queue->Enqueue(Obj(command.Get()));
    Frame();
    // Reply only hands the text over; the exception comes out of the following Frame, where the
    // command reads it, before the handler or the log file is reached.
    Reply(*command, "{not json");
    EXPECT_THROW(Frame(), ferrox::ScriptException);
    EXPECT_TRUE(g_Responses.empty());
    EXPECT_EQ(ReadFile(logPath), "");
}

TEST_F(OrderCommandTest, OfflineEmulationAnswersAPassedValidationOneSecondLater) {
    auto offline = VornOn::VornOnPortOffline::New(TimerObject());
    queue = Operations::MainQueue::New(TimerObject(), Obj(offline.Get()), true);
    auto command = Command(Obj(offline.Get()), GrantOrder::New({}, true));
    queue->Enqueue(Obj(command.Get()));
    // This Frame starts the command; the next two add 0.99 and 0.01 seconds, so the answer is due
    // at 1.0 and must be absent just before.
    Frame();
    Frame(0.99f);
    EXPECT_TRUE(g_Responses.empty());
    Frame(0.01f);
    ASSERT_EQ(g_Responses.size(), 1u);
    // The offline answer is exactly an OrderResponse, not the order's own GrantResponse, and its
    // utc and log are as OrderResponse::Ctor leaves them.
    EXPECT_EQ(g_Responses[0]->GetClass(), ferrox::ClassOf<OrderResponse>());
    EXPECT_TRUE(g_Responses[0]->validationPassed);
    EXPECT_EQ(g_Responses[0]->utc, System::DateTime{});
    EXPECT_EQ(g_Responses[0]->log->Count(), 0);
    EXPECT_EQ(ReadFile(logPath), "");
    EXPECT_TRUE(peer->Received().empty());
}

TEST_F(OrderCommandTest, TheFactoryResolvesItsCollaboratorsAfreshForEveryCommand) {
    port = MakePort();
    ferrox::Ref<DI::Container> container = DI::Container::New();
    Common::RegisterSystemServices(container.Get());
    // Statics let the captureless lambdas below read values that the test can still change after
    // registration.
    static ferrox::Ref<System::Object> s_Port, s_Serializer, s_Dispatcher, s_Logger;
    static ferrox::Ref<VornOn::ClientVersion> s_Version;
    static std::string s_CgsId;
    s_Port = Obj(port.Get());
    s_Serializer = Obj(serializer.Get());
    s_Dispatcher = Obj(dispatcher.Get());
    s_Logger = Obj(logger.Get());
    s_Version = version;
    s_CgsId = "cgs-one";
    container->Register<System::String>(
        ferrox::NewString("mainCgsId"),
        [](ferrox::Ref<DI::Container>) { return ferrox::NewString(s_CgsId); });
    container->Register<VornOn::IVornOnPort>([](ferrox::Ref<DI::Container>) { return s_Port; });
    container->Register<VornOn::ClientVersion>(
        [](ferrox::Ref<DI::Container>) { return s_Version; });
    container->Register<Common::ISerializer>(
        [](ferrox::Ref<DI::Container>) { return s_Serializer; });
    container->Register<Issues::IIssueDispatcher>(
        [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
    container->Register<Issues::IssueFactory>(
        [](ferrox::Ref<DI::Container>) { return Testing::TestIssueFactory(); });
    container->Register<VornOn::ResyncFactory>(
        ferrox::NewString("resync"), [](ferrox::Ref<DI::Container>) {
            return VornOn::ResyncFactory::Static([] { return ferrox::Ref<System::Object>(); });
        });
    container->Register<IFileOrderReponseLogger>(
        [](ferrox::Ref<DI::Container>) { return s_Logger; });
    ferrox::New<OrderCGSCommandRegistration>()->Register(container.Get());

    auto factory = container->Resolve<OrderCGSCommandFactory>();
    // The factory is resolved once and invoked twice with the id changed in between. If it kept
    // the first id, the second command would carry "cgs-one" too.
    auto first = factory->Invoke(GrantOrder::New({}, true), {}, {});
    s_CgsId = "cgs-two";
    auto second = factory->Invoke(GrantOrder::New({}, true), {}, {});
    auto cgsIdOf = [](OrderCGSCommand& c) {
        return static_cast<Vornon::CustomGameServerMessageRequest*>(c.CurrentMessage()->request())
            ->cgsId->ToUtf8();
    };
    EXPECT_EQ(cgsIdOf(*first), "cgs-one");
    EXPECT_EQ(cgsIdOf(*second), "cgs-two");
    EXPECT_EQ(first->Status(), Operations::OperationStatus::Pending); // not queued by the factory
    first->Terminate({});
    second->Terminate({});
    // Statics outlive the test; emptied here, they do not hold this test's port, logger and
    // serializer past TearDown.
    s_Port = s_Serializer = s_Dispatcher = s_Logger = {};
    s_Version = {};
}

} // namespace
} // namespace Vorn::ClientKit::Orders
