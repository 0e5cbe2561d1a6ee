// The system operations' commands: every operation returns the very operation it queued, at the
// tail or (where asked) the head; the state requests travel to the loopback backend peer as
// order commands that are never executed locally and hand their replies on; a reply of another
// class (offline emulation's plain answer) reaches the caller as a failure; the registration
// and the world requests.
#include "SystemTestClasses.h"
#include "SystemWorld.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Play/IWorldRequests.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Play/SystemOperationsRegistration.h"
#include "ferrox/runtime/Exception.h"

#include <bson/bson.h>

#include <cstdio>
#include <functional>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

namespace Orders = Model::Orders;
using ClientKit::Operations::OperationStatus;
using Strings = std::vector<std::string>;

// A null object gives "null", so a failed comparison prints something readable and nothing is
// dereferenced.
std::string ClassOf(const System::Object* o) {
    return o ? o->GetClass()->FullName() : std::string("null");
}

// Fixed width with leading zeros, so 5:30 on 17 December 2026 becomes "2026-12-17 05:30:00". That
// is 19 characters and a terminator, well within the buffer.
std::string Stamp(const System::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return text;
}

// Puts the exception's class in front of its message, so a single prefix check covers both the
// kind of failure and its wording.
ferrox::Ref<ReplyFailHandler> RecordFail() {
    return ReplyFailHandler::Static([](ferrox::ExceptionRef e) {
        g_Seen.push_back("fail " + ClassOf(e.Get()) + ": " + ferrox::ExceptionMessage(e.Get()));
    });
}

// Adds the backend side to the shared world: canned replies for order commands, the payloads the
// peer has received, and the three state requests as a table that several tests walk through.
class SystemRequestTest : public SystemWorld {
protected:
    ClientKit::Common::ISerializer& Serializer() {
        ferrox::ObjectRef s = container->Resolve<ClientKit::Common::ISerializer>();
        return dynamic_cast<ClientKit::Common::ISerializer&>(*s.Get());
    }
    // The peer answers the next custom-game-server requests with an order command's reply
    // whose result is `result`.
    void AnswerOrders(const ferrox::Ref<ClientKit::Orders::OrderResponse>& result) {
        auto reply = ferrox::New<ClientKit::Orders::OrderCGSResponse>();
        reply->result = result;
        const std::string payload = ferrox::ToUtf8(Serializer().Serialize(reply).Get());
        bson_t* doc = bson_new();
        BSON_APPEND_UTF8(doc, "payload", payload.c_str());
        // The data pointer belongs to the document, so the bytes are copied out before
        // bson_destroy frees them.
        VornonTests::Bytes extra(bson_get_data(doc), bson_get_data(doc) + doc->len);
        bson_destroy(doc);
        peer->SetAnswer("cgsq", {"cgsp", extra, {}});
    }
    // The payloads of the custom-game-server requests the peer received.
    Strings SentPayloads() {
        // Gathers from everything the peer has received so far, in order of arrival. The list
        // therefore grows over a test, and the newest request is at the back.
        Strings payloads;
        for (const auto& m : peer->Received())
            if (m.code == "cgsq" && m.strings.count("payload"))
                payloads.push_back(m.strings.at("payload"));
        return payloads;
    }
    using Call = std::function<ferrox::ObjectRef(ISystemOperations&)>;
    // The three state requests with recording callbacks.
    static std::vector<std::pair<const char*, Call>> StateRequests() {
        return {
            {"LoadStateOrder",
             [](ISystemOperations& ops) {
                 return ops.LoadPlayState(
                     LoadStateHandler::Static([](ferrox::Ref<Orders::LoadStateOrderResponse> r) {
                         g_Seen.push_back("state " + Stamp(r->utcTime));
                     }),
                     RecordFail());
             }},
            {"GetServerTimeOrder",
             [](ISystemOperations& ops) {
                 return ops.GetServerTime(ServerTimeHandler::Static([](System::DateTime t) {
                                              g_Seen.push_back("time " + Stamp(t));
                                          }),
                                          RecordFail());
             }},
            {"ResyncOrder",
             [](ISystemOperations& ops) {
                 return ops.SoftResync(
                     ResyncResponseHandler::Static([](ferrox::Ref<Orders::ResyncOrderResponse> r) {
                         g_Seen.push_back("resync " + ClassOf(r.Get()));
                     }),
                     RecordFail());
             }},
        };
    }
};

// The queue is filled but not run: each call is judged only by the entry it leaves behind. That is
// why the callbacks are empty and the addresses can be mere placeholders such as "u".
TEST_F(SystemRequestTest, EveryOperationReturnsTheOperationItQueuedAtTheTailOrTheHead) {
    Offline();
    auto text = TextHandler::Static([](ferrox::StringRef) {});
    auto conf = System::Action<ferrox::Ref<ClientConf>>::Static([](ferrox::Ref<ClientConf>) {});
    auto bytes = BytesHandler::Static([](ferrox::ArrayRef<std::uint8_t>) {});
    auto error = ErrorHandler::Static([](ferrox::ExceptionRef) {});
    const std::string content = "Vorn.Tarnwick.Content.LoadETaggedFile";
    const std::string command = "Vorn.ClientKit.Orders.OrderCGSCommand";
    // An empty order means that the operation is not an order command, and the check of the
    // wrapped order is then skipped.
    struct Case {
        const char* name;
        Call call;
        std::string cls;
        bool atHead;
        std::string order;
    };
    const std::vector<Case> cases = {
        {"VornOnAuthenticate",
         [](ISystemOperations& o) {
             return o.VornOnAuthenticate(AuthenticatedHandler::Static([] {}));
         },
         "Vorn.Tarnwick.Game.Play.Commands.VornOnAuthenticate", false, ""},
        {"ABTestingResolve",
         [](ISystemOperations& o) {
             return o.ABTestingResolve(
                 TextMapHandler::Static([](ferrox::Ref<Commands::TextMap>) {}));
         },
         "Vorn.Tarnwick.Game.Play.Commands.ABTestingResolve", false, ""},
        {"LoadAndUnzipConfiguration",
         [&](ISystemOperations& o) {
             return o.LoadAndUnzipConfiguration(Str("u"), Str("a"), text);
         },
         content, false, ""},
        {"LoadConfiguration",
         [&](ISystemOperations& o) { return o.LoadConfiguration(Str("u"), Str("a"), text); },
         content, false, ""},
        {"typed LoadAndUnzipConfiguration",
         [&](ISystemOperations& o) {
             return o.LoadAndUnzipConfiguration<ClientConf>(Str("u"), Str("a"), conf);
         },
         content, false, ""},
        {"typed LoadConfiguration, tail",
         [&](ISystemOperations& o) {
             return o.LoadConfiguration<ClientConf>(Str("u"), Str("a"), conf, false);
         },
         content, false, ""},
        {"typed LoadConfiguration, head",
         [&](ISystemOperations& o) {
             return o.LoadConfiguration<ClientConf>(Str("u"), Str("a"), conf, true);
         },
         content, true, ""},
        {"LoadETaggedFile, tail",
         [&](ISystemOperations& o) {
             return o.LoadETaggedFile(Str("u"), Str("a"), bytes, error, false);
         },
         content, false, ""},
        {"LoadETaggedFile, head",
         [&](ISystemOperations& o) {
             return o.LoadETaggedFile(Str("u"), Str("a"), bytes, error, true);
         },
         content, true, ""},
        {"LoadPlayState", StateRequests()[0].second, command, false,
         "Vorn.Tarnwick.Game.Model.Orders.LoadStateOrder"},
        {"GetServerTime", StateRequests()[1].second, command, false,
         "Vorn.Tarnwick.Game.Model.Orders.GetServerTimeOrder"},
        {"SoftResync", StateRequests()[2].second, command, false,
         "Vorn.Tarnwick.Game.Model.Orders.ResyncOrder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the entries of the case before; otherwise the count of two and the choice
        // between front and back would be wrong from the second case on.
        queue->ClearQueue();
        // Something already waits in the queue, so head and tail differ.
        auto waiting = ClientKit::Operations::DelegateOperation::New(
            ClientKit::Operations::ExecuteHandler::Static([] {}));
        queue->Enqueue(Obj(waiting.Get()));
        ferrox::ObjectRef returned = c.call(Ops());
        auto entries = QueueEntries();
        // One entry is the waiting operation and the other the new one. A call that queued two
        // operations, or none, stops here.
        ASSERT_EQ(entries.size(), 2u);
        // Compares the object itself and not just its class: the caller must hold the queued
        // operation, or waiting on it or terminating it would have no effect on the queue.
        EXPECT_EQ(returned.Get(), (c.atHead ? entries.front() : entries.back()).Get());
        EXPECT_EQ(ClassOf(returned.Get()), c.cls);
        if (!c.order.empty()) {
            // The class name checked above is the same for all three state requests, so the order
            // inside is what tells them apart.
            auto* order = dynamic_cast<ClientKit::Orders::OrderCGSCommand*>(returned.Get());
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(ClassOf(order->GetOrder()), c.order);
        }
    }
    queue->ClearQueue();
    // The orders were created and queued, but none of them was executed on the client.
    EXPECT_EQ(g_LocalExecutions, 0);
}

// Runs the three requests one after another against the peer, each with its own reply class, and
// checks both directions: what was sent and what the caller received.
TEST_F(SystemRequestTest, StateRequestsTravelToThePeerAndTheirRepliesReachTheCallers) {
    Online();
    const System::DateTime at = System::DateTime::Create(2026, 12, 17, 5, 30, 0);
    auto state = Orders::LoadStateOrderResponse::New();
    state->validationPassed = true;
    state->utcTime = at;
    auto time = Orders::GetServerTimeOrderResponse::New();
    time->validationPassed = true;
    time->utcTime = at;
    auto resync = Orders::ResyncOrderResponse::New();
    resync->validationPassed = true;
    // Same order as the rows of StateRequests, because both lists are read with one index. Each
    // reply is held as the base class, which is what AnswerOrders takes.
    const std::vector<ferrox::Ref<ClientKit::Orders::OrderResponse>> replies = {
        ferrox::Ref<ClientKit::Orders::OrderResponse>(state.Get()),
        ferrox::Ref<ClientKit::Orders::OrderResponse>(time.Get()),
        ferrox::Ref<ClientKit::Orders::OrderResponse>(resync.Get())};
    const Strings expected = {"state 2026-12-17 05:30:00", "time 2026-12-17 05:30:00",
                              "resync Vorn.Tarnwick.Game.Model.Orders.ResyncOrderResponse"};
    const auto requests = StateRequests();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].first);
        g_Seen.clear();
        // Set before the request is made, replacing the answer of the previous round; a stale
        // answer would be of the wrong class and end in the failure callback.
        AnswerOrders(replies[i]);
        ferrox::ObjectRef command = requests[i].second(Ops());
        ASSERT_TRUE(RunToEnd(command));
        EXPECT_EQ(g_Seen, (Strings{expected[i]}));
        const Strings sent = SentPayloads();
        // The peer keeps earlier payloads, so after the request with index i there are i + 1. This
        // also shows that each request is sent exactly once.
        ASSERT_EQ(sent.size(), i + 1);
        // Looks for the order's name as the command field, for example "command":"LoadStateOrder",
        // so the request cannot pass on a name that merely appears elsewhere in the payload.
        EXPECT_NE(sent.back().find(std::string("\"command\":\"") + requests[i].first + "\""),
                  std::string::npos)
            << sent.back();
    }
    EXPECT_EQ(g_LocalExecutions, 0);
}

// A reply of another class reaches the caller's failure callback, never its result callback:
// online (the server answered with a plain response) and offline (the queue's emulated answer,
// one second after the start).
TEST_F(SystemRequestTest, AReplyOfAnotherClassReachesTheCallerAsAFailure) {
    // Online comes first. The second round stops the queue's timer before it goes offline, so the
    // two modes do not run on the same timer.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        if (online) {
            Online();
            // The reply is valid and passes validation; only its class is too general. The one
            // answer serves all three requests, as none of them expects the plain base class.
            auto plain = ClientKit::Orders::OrderResponse::New();
            plain->validationPassed = true;
            AnswerOrders(plain);
        } else {
            queue->StopTimer();
            Offline();
        }
        for (const auto& [order, call] : StateRequests()) {
            SCOPED_TRACE(order);
            g_Seen.clear();
            g_EngineLog.clear();
            ferrox::ObjectRef command = call(Ops());
            // The first frame starts the command and the next adds 0.99 seconds, just under the
            // one second of the emulated answer. An answer that came at once would already be in
            // g_Seen.
            if (!online) {
                Frame();
                Frame(0.99f);
                EXPECT_TRUE(g_Seen.empty());
            }
            ASSERT_TRUE(RunToEnd(command));
            // A single entry: the result callback did not run as well, and the failure callback
            // was not called twice.
            ASSERT_EQ(g_Seen.size(), 1u);
            // The prefix stops before the name of the expected class, which differs for each of
            // the three requests.
            EXPECT_EQ(g_Seen[0].rfind("fail System.InvalidOperationException: The reply to " +
                                          std::string(order) + " is not a ",
                                      0),
                      0u)
                << g_Seen[0];
            ASSERT_EQ(g_EngineLog.size(), 1u);
            EXPECT_EQ(g_EngineLog[0].rfind("0 The reply to", 0), 0u) << g_EngineLog[0]; // an error
        }
        // The registrations are repeated in a new child container, so the next round resolves
        // operations created there and not the instance already used in this round.
        container = DI::Container::New(container); // a fresh hierarchy instance next round
        Content::LoadETaggedFileRegistration::Register(container.Get());
        RegisterSystemOperations(container.Get());
    }
    EXPECT_EQ(g_LocalExecutions, 0);
}

// The load of the state is given no failure callback, although offline its plain answer counts as
// a failure. The command must still run to its end, without calling an empty handler.
TEST_F(SystemRequestTest, OfflineTheLoginWaitEndsAndTheFailureCallbackIsOptional) {
    Offline();
    auto login = Ops().VornOnAuthenticate(
        AuthenticatedHandler::Static([] { g_Seen.push_back("authenticated"); }));
    auto state = Ops().LoadPlayState(LoadStateHandler::Static(
        [](ferrox::Ref<Orders::LoadStateOrderResponse>) { g_Seen.push_back("state"); }));
    ASSERT_TRUE(RunToEnd(login));
    ASSERT_TRUE(RunToEnd(state));
    // Only the login is recorded: the state callback expects another class than the emulated
    // answer and is not called.
    EXPECT_EQ(g_Seen, (Strings{"authenticated"}));
}

// Parent and child must resolve to the same object for both interfaces. A separate instance for
// each container would differ in address here.
TEST_F(SystemRequestTest, TheRegistrationSharesOneInstanceThroughTheHierarchy) {
    Offline();
    auto child = DI::Container::New(container);
    EXPECT_EQ(container->Resolve<ISystemOperations>().Get(),
              child->Resolve<ISystemOperations>().Get());
    EXPECT_EQ(child->Resolve<IWorldRequests>().Get(), container->Resolve<IWorldRequests>().Get());
    EXPECT_EQ(ClassOf(container->Resolve<ISystemOperations>().Get()),
              "Vorn.Tarnwick.Game.Play.SystemOperations");
    EXPECT_EQ(ClassOf(container->Resolve<IWorldRequests>().Get()),
              "Vorn.Tarnwick.Game.Play.WorldRequests");
}

TEST_F(SystemRequestTest, TheWorldMapIsAskedOfTheWorldServerAndItsDataHandedOn) {
    Online();
    bson_t* doc = bson_new();
    // The answer wraps its data beside a result field. The caller is to get only the inner object,
    // which has two entries, so the expected record is "map 2 7": the count, then the value of
    // "sector".
    BSON_APPEND_UTF8(doc, "payload", R"({"data":{"sector":"7","fog":"off"},"result":"OK"})");
    VornonTests::Bytes extra(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    peer->SetAnswer("cgsq", {"cgsp", extra, {}});
    // Kept in a variable for the duration of the call, because the reference from the cast below
    // does not hold the object itself.
    ferrox::ObjectRef requests = container->Resolve<IWorldRequests>();
    dynamic_cast<IWorldRequests&>(*requests.Get())
        .GetMap(Str("berlin"),
                Commands::TextMapHandler::Static([](ferrox::Ref<Commands::TextMap> m) {
                    g_Seen.push_back("map " + std::to_string(m->Count()) + " " +
                                     ferrox::ToUtf8((*m)[Str("sector")].Get()));
                }));
    // The operation to run is taken from the queue, where it must be the only entry.
    auto entries = QueueEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ClassOf(entries[0].Get()), "Vorn.Tarnwick.Game.Play.Commands.GetMap");
    // A script exception raised while the queue runs is turned into a test failure that shows its
    // message.
    try {
        ASSERT_TRUE(RunToEnd(entries[0]));
    } catch (const ferrox::ScriptException& e) {
        FAIL() << ferrox::ExceptionMessage(e.Get());
    }
    EXPECT_EQ(g_Seen, (Strings{"map 2 7"}));
    const Strings sent = SentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    // The map name given by the caller must appear in the request as mapID, so a fixed or empty
    // name would be noticed even though the canned answer is the same for any map.
    EXPECT_NE(sent[0].find(R"("mapID":"berlin")"), std::string::npos) << sent[0];
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
