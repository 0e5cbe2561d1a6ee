// The backend API against the loopback edge peer: typed requests of each service family
// answered through the transport, local failures (invalid parameters, cancel, time-out), and
// the service notifications routed to their callbacks.
#include "EdgePeer.h"
#include "Vornon/Api/AccountRequests.h"
#include "Vornon/Api/Generated/VornonApi.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/Support/Values.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace Vorn::VornonTests {
namespace {

using namespace Vorn::Vornon;
// Lists handed to requests are objects of the runtime, held through a Ref, so a list parameter has
// two different edge values that the tests below tell apart: a null reference, written {}, and a
// list that exists but holds nothing, such as Texts({}).
template <class T> using List = System::Collections::Generic::List<T>;

// The environment below runs this through the function pointer paired with the image name, so the
// serialization, message, service message, frame, client, facade and API classes go into one
// image. The tests create objects of these classes with ferrox::New and compare them through
// ferrox::ClassOf, so a further group of classes they use needs its registration call here.
void RegisterBackendClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    RegisterVornonMessageClasses(image);
    RegisterServiceMessageClasses(image);
    RegisterFrameClasses(image);
    RegisterClientClasses(image);
    RegisterFacadeClasses(image);
    RegisterApiClasses(image);
}

// Brings the managed runtime up once for the whole test program. The classes come in through the
// constructor's argument to the base; the message codes, the short texts such as "jrm" that name a
// message on the wire, are added by SetUp, which GoogleTest runs before the first test.
class BackendEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    BackendEnvironment()
        : RuntimeEnvironment({{"vorn.Vornon", &RegisterBackendClasses}},
                             ferrox::harness::ClassLibrary::CoreAndServices) {}
    void SetUp() override {
        // The base set-up goes first, so the two code registrations after it find the runtime
        // already started with its classes.
        RuntimeEnvironment::SetUp();
        RegisterVornonMessageCodes();
        RegisterServiceMessageCodes();
    }
};
// The initialiser of this constant runs before main, early enough for GoogleTest to know the
// environment when the tests start. GoogleTest takes ownership of the pointer, so nothing here
// deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment);

// Stands in for the device's stored preferences. The map belongs to one fixture object and
// GoogleTest makes a new fixture for each test, so a value one test stores is not there for the
// next.
class MemoryPreferences final : public PlayerPreferences {
public:
    std::map<std::string, std::string> values;
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        // Looks the key up with find rather than with the map's index operator, which would insert
        // an empty value: after a read that fell back to the default, HasKey still answers false
        // for that key.
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        // Writes over a value already stored under the key; the last one set is the one read back.
        values[key] = value;
    }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    // Erasing a key that is not in the map changes nothing and raises nothing.
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void Save() override {}
};

// A credential store that keeps nothing: Get answers "no value" for every key, also for one that
// was just set. A test therefore starts, and stays, like a device with no stored credential.
class MemoryCredentials final : public CredentialStore {
public:
    std::optional<std::string> Get(const std::string&) override { return std::nullopt; }
    // Answers true so that the code under test takes the write as done, though a later Get for the
    // same key still finds nothing.
    bool Set(const std::string&, const std::string&) override { return true; }
    void Delete(const std::string&) override {}
};

// bson_t carries an alignment attribute that a template argument would drop: the filler
// takes the document as an untyped pointer.
template <class F> Bytes Document(F fill) {
    // The document lives on the heap between bson_new and bson_destroy, and the returned bytes are
    // a copy, so the result does not depend on it. A filler that opens nested documents or arrays
    // must end each of them before it returns, because libbson does not let the parent be used
    // while a child is open.
    bson_t* doc = bson_new();
    fill(doc);
    // Copies doc->len bytes, the length of the whole encoded document. BSON holds zero bytes
    // inside its text and at its end, so the data cannot be measured as a C string. With a filler
    // that appends nothing, the result is the five bytes of an empty document.
    Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return bytes;
}

// Makes a new list at each call, so no two requests share one. Texts({}) gives a list with no
// items, not a null one: the presence tests treat the first as a value to send and the second as a
// missing field.
ferrox::Ref<List<ferrox::StringRef>> Texts(std::initializer_list<const char*> items) {
    auto list = List<ferrox::StringRef>::New();
    for (const char* item : items)
        list->Add(ferrox::NewString(item));
    return list;
}

// S("") is a present text of no characters, while {} in the place of a StringRef is null. The
// requests below go out with the first and are refused with the second, so the two must not be
// swapped in a case.
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Each descriptor gets a name and the fixed type "Alliance", and its groupId is left unset; that
// is why the unsubscription case further down expects "groups.0.groupId" to be null. As with
// Texts, an empty argument gives an empty list rather than null.
ferrox::Ref<List<ferrox::Ref<GroupDescriptor>>> Groups(std::initializer_list<const char*> names) {
    auto list = List<ferrox::Ref<GroupDescriptor>>::New();
    for (const char* name : names)
        list->Add(ferrox::New<GroupDescriptor>(S(name), S("Alliance")));
    return list;
}

// The common ground of the tests that use the client. The client and the facade are reached
// through Instance() and outlive each test, so the fixture resets the client on both sides of a
// test, and Pump moves the work forward by running the facade's frame. A test that does not call
// ConnectTo works with a disconnected client, which several tests use on purpose.
class ApiTest : public ::testing::Test {
protected:
    // The reset runs before the test as well as after it, because the client is shared by the
    // whole program: the test then starts disconnected whatever ran before it, even outside this
    // fixture.
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    static void ResetWorld() {
        ferrox::Ref<VornonClient> client = VornonClient::Instance();
        // There is no connection object to close when nothing has connected yet, as in the first
        // reset of the program, hence the test for null.
        if (client->connection())
            client->connection()->Close();
        // The disconnection is followed by one frame of Think, the same pair that a later test
        // runs before it connects again. Leaving the frame out would hand whatever the client
        // still has to do to the next test.
        client->Disconnect();
        client->Think();
        // The address and the load balancer URL are state of the shared client too. Left alone,
        // they would still name a peer of an earlier test that no longer exists.
        client->SetEdgeAddress("", -1);
        client->loadBalancerUrl.clear();
    }
    // Initialises the facade and connects it to the peer.
    void ConnectTo(EdgePeer& peer, OnLogCallback log = nullptr) {
        // The order matters: the facade is initialised first, then pointed at the peer, then told
        // to connect. The log callback is moved in and is null unless the test gives one; the
        // tests that read log lines pass theirs here, so they also see the lines written while
        // connecting.
        VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", nullptr, std::move(log),
            [](DisconnectReason, std::string) {}, nullptr, "", "APP_STORE", true, true);
        // The peer listens on the loopback interface at a port it reports itself, so no port
        // number is fixed in the tests.
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
        bool connected = false;
        // Connect answers through its callback, which stores the outcome in a local of this
        // function. The Pump on the next line keeps that local alive while it waits, and it treats
        // an answer of false like no answer.
        VornonImpl::Instance()->Connect([&](bool ok) { connected = ok; });
        ASSERT_TRUE(Pump([&] { return connected; }));
    }
    // Runs frames until the condition holds or 15 seconds have passed. Answers, time-outs and
    // callbacks are handled inside Think on the test's own thread, so nothing a test waits for
    // arrives unless it pumps. A false result is not a failure by itself: the callers wrap the
    // call in an assertion.
    bool Pump(const std::function<bool()>& done) {
        // The limit is read from std::chrono's steady clock and not from the client's own clock,
        // so a test that steps the client's clock by hand does not move this deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            // The frame comes before the check, so at least one frame runs even if the condition
            // already holds.
            VornonImpl::Instance()->Think();
            if (done())
                return true;
            // A short pause between frames leaves the peer's and the transport's threads time to
            // work, instead of spinning on this one.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The two services are declared before the two installs. Members are destroyed in reverse
    // order, so the installs end first and the service slots do not refer to a store that is gone.
    // The fixture's members are built before SetUp runs, so the first reset already finds them in
    // place.
    MemoryPreferences m_Prefs;
    MemoryCredentials m_Keychain;
    ScopedServiceInstall<PlayerPreferences> m_InstallPrefs{PlayerPreferencesSlot(), m_Prefs};
    ScopedServiceInstall<CredentialStore> m_InstallKeychain{CredentialStoreSlot(), m_Keychain};
};

// Guards the pairing by name between the schema's request classes and their response classes. It
// uses plain TEST, because the table and the lookup need neither a client nor a peer.
TEST(RequestOperationTest, EachServiceRequestHasItsResponseClass) {
    int requests = 0;
    for (const ServiceMessageRow& row : ServiceMessageRows()) {
        const std::string name = row.name;
        // The table holds other messages than requests, such as responses; rows whose name does
        // not end in "Request" are passed over and not counted.
        if (!name.ends_with("Request"))
            continue;
        ++requests;
        const ferrox::Class* response = ResponseClassOf(row.cls());
        ASSERT_NE(response, nullptr) << name;
        // Cuts the seven letters of "Request" off and puts "Response" in their place:
        // "GetCatalogRequest" has 17 letters, so substr keeps the first 10, "GetCatalog", and the
        // expected name is "GetCatalogResponse".
        EXPECT_EQ(response->name, name.substr(0, name.size() - 7) + "Response");
    }
    // Fixes the number of rows the loop has seen. Without it an empty or shortened table would
    // pass, since the loop would have nothing to compare; when the schema gains or loses a
    // request, this number changes with it.
    EXPECT_EQ(requests, 123);
    // The lookup goes one way only: from a request to its response. A response class given to it
    // has no answer of its own and yields null.
    EXPECT_EQ(ResponseClassOf(ferrox::ClassOf<GetCatalogResponse>()), nullptr);
}

// Sends one request of each of seven services over a real connection and checks both directions:
// what comes back as typed fields, and what the peer read. The peer must know its answers before
// the requests go out, so they are set first.
TEST_F(ApiTest, EachFamilyIsAnsweredThroughTheTransport) {
    EdgePeer peer;
    // An answer is three things: the code of the response, its document, and the list of
    // notifications that follow it, empty here. The key in front is the code of the request it
    // answers.
    peer.SetAnswer("gceq", {"gcep",
                            Document([](bson_t* d) {
                                // The child is initialised by the BEGIN macro and becomes part of
                                // the parent only when it is ended; the same pairing is needed for
                                // each nested document and array in these fillers.
                                bson_t event;
                                BSON_APPEND_DOCUMENT_BEGIN(d, "calendarEvent", &event);
                                BSON_APPEND_UTF8(&event, "eventName", "spring");
                                // An enumeration travels as the name of its value, not as a
                                // number. This text is what the check on
                                // CalendarEventState::CONSUMED further down depends on.
                                BSON_APPEND_UTF8(&event, "state", "CONSUMED");
                                bson_append_document_end(d, &event);
                            }),
                            {}});
    peer.SetAnswer(
        "jrm", {"jrmx", Document([](bson_t* d) { BSON_APPEND_UTF8(d, "roomName", "lobby"); }), {}});
    peer.SetAnswer(
        "cgrq", {"cgrp", Document([](bson_t* d) { BSON_APPEND_UTF8(d, "groupId", "g-17"); }), {}});
    peer.SetAnswer("gisq", {"gisp",
                            Document([](bson_t* d) {
                                BSON_APPEND_INT64(d, "totalMailCount", 5);
                                BSON_APPEND_INT64(d, "unreadMailCount", 2);
                            }),
                            {}});
    // An answer without any field is still a complete answer: the operation succeeds and its
    // response has only what the transport itself fills in, such as the passthrough.
    peer.SetAnswer("glzq", {"glzp", {}, {}});
    peer.SetAnswer("gxrq", {"gxrp",
                            Document([](bson_t* d) {
                                bson_t list, currency;
                                // A BSON array is a document whose keys are the positions as text,
                                // so the first element is appended under "0".
                                BSON_APPEND_ARRAY_BEGIN(d, "currencies", &list);
                                BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &currency);
                                BSON_APPEND_INT32(&currency, "type", 3);
                                // The amount is 2 to the 40th, 1099511627776, too large for 32
                                // bits. It shows that the value stays 64 bits wide from the peer's
                                // document to the typed field.
                                BSON_APPEND_INT64(&currency, "value", 1LL << 40);
                                bson_append_document_end(&list, &currency);
                                bson_append_array_end(d, &list);
                            }),
                            {}});
    peer.SetAnswer("gdiq", {"gdip", {}, {}});
    ConnectTo(peer);

    std::vector<ferrox::Ref<VornonMessage>> operations;
    int completions = 0;
    // One counter serves all seven requests. The callback takes no interest in which one
    // completed; the loop after the wait checks each operation by itself.
    auto count = [&](VornonMessage&) { ++completions; };
    // The checks below address the operations by position: 0 the calendar event, 1 the room, 2 the
    // group, 3 the inbox, 4 the board sizes, 5 the currencies, 6 the document. A request inserted
    // in the middle shifts them.
    operations.push_back(VornonRequests::GetCalendarEvent(S("events"), S("spring"), 60, count));
    operations.push_back(VornonRequests::JoinRoom(S("lobby"), count));
    // The typed request takes the owner behaviour before the open flag, then the two uniqueness
    // flags, left unset here. The facade's method of the same name has the open flag first.
    operations.push_back(VornonRequests::CreateGroup(
        S("A1"), S("Alliance"), List<ferrox::Ref<GroupAttribute>>::New(),
        OwnerAbandonBehaviour::PROMOTE_ELDEST, true, {}, {}, count));
    operations.push_back(VornonRequests::GetInboxStatus(Texts({"alliance"}), count));
    operations.push_back(VornonRequests::GetLeaderboardsSize(Texts({"power"}), count));
    operations.push_back(VornonRequests::GetCurrencies(count));
    operations.push_back(VornonRequests::GetDocumentById(S("doc-1"), count));
    for (const auto& operation : operations)
        ASSERT_TRUE(operation);
    // Waits for the seven callbacks together, so the answers may come in any order.
    ASSERT_TRUE(Pump([&] { return completions == static_cast<int>(operations.size()); }));
    for (const auto& operation : operations) {
        EXPECT_TRUE(operation->succeeded()) << operation->request()->GetClass()->name;
        // The passthrough is the tie between an answer and its operation: the request carries the
        // operation's transaction in it and the peer sends it back, which is what makes the client
        // find the right one among seven waiting.
        EXPECT_EQ(operation->response()->passthrough->ToUtf8(), operation->transaction());
        EXPECT_EQ(operation->response()->GetClass(),
                  ResponseClassOf(operation->request()->GetClass()));
    }
    // Response<T>() gives the response as its own class, and null when the operation's response is
    // of another, so it has to be asked for the class that belongs to the request at that
    // position.
    auto* event = operations[0]->Response<GetCalendarEventResponse>()->calendarEvent.Get();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->state, CalendarEventState::CONSUMED);
    EXPECT_EQ(operations[1]->Response<JoinRoomResponse>()->roomName->ToUtf8(), "lobby");
    EXPECT_EQ(operations[2]->Response<CreateGroupResponse>()->groupId->ToUtf8(), "g-17");
    EXPECT_EQ(operations[3]->Response<GetInboxStatusResponse>()->unreadMailCount, 2);
    auto* currencies = operations[5]->Response<GetCurrenciesResponse>()->currencies.Get();
    ASSERT_TRUE(currencies && currencies->Count() == 1);
    // The list is checked for exactly one element before this read, so position 0 exists.
    EXPECT_EQ(currencies->get_Item(0)->value, 1LL << 40);
    // The document read with a callback and no time-out waits the document time-out.
    EXPECT_EQ(operations[6]->timeout, VornonMessage::DEFAULT_DOCUMENT_TIMEOUT);
    // The room request was also sent with a callback alone, yet it waits the usual time: the
    // longer wait belongs to the document request, not to this way of sending.
    EXPECT_EQ(operations[1]->timeout, VornonMessage::DEFAULT_TIMEOUT);

    // What the peer read: the type codes and the keys of the requests.
    std::map<std::string, PeerMessage> received;
    // Later messages of one code replace earlier ones in the map. Each of the three codes read
    // below was sent once in this test, so nothing is lost.
    for (const PeerMessage& m : peer.Received())
        received[m.code] = m;
    EXPECT_EQ(received["jrm"].strings["roomName"], "lobby");
    EXPECT_EQ(received["cgrq"].strings["ownerAbandonBehaviour"], "PROMOTE_ELDEST");
    EXPECT_EQ(received["gdiq"].strings["documentId"], "doc-1");
}

// Three ways to end without an answer. The first two complete inside the call itself, so they are
// checked without pumping; a time-out is found only while frames run.
TEST_F(ApiTest, IncompleteRequestsFailLocallyAndCancelAndTimeOutComplete) {
    EdgePeer peer; // no answer for "lgpq": the request can only time out or be cancelled
    ConnectTo(peer);
    int calls = 0;
    // The message text is null, so the field test refuses the request before it is sent. The
    // callback runs before SendRoomMessage returns, which is why calls is already 1 on the line
    // after the call.
    ferrox::Ref<VornonMessage> invalid =
        VornonRequests::SendRoomMessage(S("lobby"), {}, [&](VornonMessage&) { ++calls; });
    ASSERT_TRUE(invalid);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(invalid->failed());
    EXPECT_EQ(invalid->response()->errorType, ErrorType::INVALID_PARAMETERS);
    // The action tells the caller what to do next, and it differs by cause: a request with a
    // missing field has to be changed before it is sent again, while the one that timed out below
    // may go again as it is.
    EXPECT_EQ(invalid->response()->action, ErrorAction::FIX_AND_RESEND);

    // Sent without a callback: the operation is the only way to see the outcome, and it is left
    // waiting because the peer has no answer for it.
    ferrox::Ref<VornonMessage> cancelled = VornonRequests::LeaveGroup(S("A1"), S("Alliance"));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->state(), VornonMessage::State::WAITING);
    // Cancel completes the operation locally and at once. The state and the error type are there
    // right after the call, with no frame in between.
    cancelled->Cancel();
    EXPECT_TRUE(cancelled->failed());
    EXPECT_EQ(cancelled->response()->errorType, ErrorType::CANCELLED);

    // A time-out of 50 milliseconds keeps the test short. The operation has no callback, so the
    // loop polls complete() instead.
    ferrox::Ref<VornonMessage> late =
        VornonRequests::LeaveGroup(S("A1"), S("Alliance"), nullptr, 0.05f);
    ASSERT_TRUE(Pump([&] { return late->complete(); }));
    EXPECT_EQ(late->response()->errorType, ErrorType::TIMEOUT);
    EXPECT_EQ(late->response()->action, ErrorAction::HOLD_AND_RESEND);
}

// No ConnectTo here, so the client is disconnected after the fixture's reset. The caller still
// gets an operation and not null: it has already failed when the method returns, and the cause is
// in its response.
TEST_F(ApiTest, RequestsWithoutAConnectionReportASendError) {
    ferrox::Ref<VornonMessage> operation = VornonRequests::GetJoinedRooms();
    ASSERT_TRUE(operation);
    EXPECT_TRUE(operation->failed());
    EXPECT_EQ(operation->response()->errorType, ErrorType::SEND_ERROR);
}

// Uses the missing connection to see which test stopped a request. INVALID_PARAMETERS means that
// the operation's own field test refused it; SEND_ERROR means that the fields passed and the
// client could not send. This works because the field test comes before the sending.
TEST_F(ApiTest, TheHandshakeRequestsTestTheirFieldsBeforeTheyAreSent) {
    // Without a connection a request that passes its test is refused by the client.
    struct Case {
        const char* what;
        // A function and not an operation, so that each request is made and sent inside the loop,
        // where its failure is reported under its own label.
        std::function<ferrox::Ref<VornonMessage>()> send;
        ErrorType error;
    };
    const Case cases[] = {
        {"public key without a version", [] { return VornonInternal::GetPublicKey({}, nullptr); },
         ErrorType::INVALID_PARAMETERS},
        {"public key", [] { return VornonInternal::GetPublicKey(S("2.1.9"), nullptr); },
         ErrorType::SEND_ERROR},
        {"session without a key",
         [] { return VornonInternal::NewSession(S("2.1.9"), {}, nullptr); },
         ErrorType::INVALID_PARAMETERS},
        {"session without a version",
         [] { return VornonInternal::NewSession({}, S("key"), nullptr); },
         ErrorType::INVALID_PARAMETERS},
        {"session", [] { return VornonInternal::NewSession(S("2.1.9"), S("key"), nullptr, 3.0f); },
         ErrorType::SEND_ERROR},
    };
    for (const Case& c : cases) {
        ferrox::Ref<VornonMessage> operation = c.send();
        ASSERT_TRUE(operation) << c.what;
        EXPECT_TRUE(operation->failed()) << c.what;
        EXPECT_EQ(operation->response()->errorType, c.error) << c.what;
    }
    auto session = VornonInternal::NewSession(S("2.1.9"), S("key"), nullptr);
    // An operation that failed locally still has a response, and it is of the class the request
    // would have been answered with, so a caller can read the error without caring where it came
    // from.
    EXPECT_EQ(session->response()->GetClass(), ferrox::ClassOf<NewSessionResponse>());
    EXPECT_EQ(static_cast<NewSessionRequest*>(session->request())->s->ToUtf8(), "key");
}

// Covers the rules for changing an operation's request before it is sent: the transaction belongs
// to the operation and not to the request, and the new request must be of the class the operation
// was made for.
TEST_F(ApiTest, AReplacedRequestTakesTheTransactionAndOnlyItsOwnClassIsTaken) {
    ferrox::Ref<VornonMessage> operation =
        MakeRequestOperation(ferrox::New<JoinRoomRequest>(S("lobby")));
    const std::string transaction = operation->transaction();
    auto other = ferrox::New<JoinRoomRequest>(S("trade"), S("p-1"));
    // Taking the new request writes the operation's transaction into its passthrough. Without
    // that, an answer to it would not lead back to this operation.
    operation->set_request(other);
    EXPECT_EQ(operation->request(), other.Get());
    EXPECT_EQ(other->passthrough->ToUtf8(), transaction);
    EXPECT_EQ(operation->transaction(), transaction);
    // A request of another class would be answered by another response class.
    EXPECT_THROW(operation->set_request(ferrox::New<LeaveRoomRequest>(S("lobby"))),
                 ferrox::ScriptException);
    // The refused request left no trace: the operation still holds the one set before the
    // exception.
    EXPECT_EQ(operation->request(), other.Get());
    // Without a request nothing is logged, registered or sent, and the state stays.
    operation->set_request({});
    // Taking the request away with {} is allowed; the error comes only when the operation is asked
    // to send.
    EXPECT_THROW(operation->Send(), ferrox::ScriptException);
    EXPECT_EQ(operation->state(), VornonMessage::State::NOT_STARTED);
    // The text form of an operation must work without a request, since it is used in log lines; it
    // writes "null" in the place of the request.
    EXPECT_NE(operation->ToString()->ToUtf8().find(", request=null, response="), std::string::npos);
}

// One answered request triggers the whole scene: the peer follows the answer with three
// notifications, and the router hands each to the callbacks added for its kind. The expected list
// shows the order of delivery, duplicates, and that an exception in one callback does not keep the
// others from running.
TEST_F(ApiTest, NotificationsReachTheirCallbacksAndAFailingOneStopsNoOther) {
    EdgePeer peer;
    peer.SetAnswer("jrm", {"jrmx",
                           {},
                           {{"rrmg", Document([](bson_t* d) {
                                 BSON_APPEND_UTF8(d, "room", "lobby");
                                 BSON_APPEND_UTF8(d, "message", "hello");
                             })},
                            {"gsmn", Document([](bson_t* d) {
                                 BSON_APPEND_UTF8(d, "modificationType", "NAME_CHANGED");
                                 BSON_APPEND_UTF8(d, "currentValue", "A2");
                             })},
                            {"nmn", Document([](bson_t* d) {
                                 bson_t mail;
                                 BSON_APPEND_DOCUMENT_BEGIN(d, "message", &mail);
                                 BSON_APPEND_UTF8(&mail, "subject", "hi");
                                 bson_append_document_end(d, &mail);
                             })}}});
    ConnectTo(peer);
    auto router = ferrox::New<VornonNotifications>();
    // The router hears nothing until it is subscribed to the client, so this comes before the
    // request whose answer brings the notifications.
    router->Subscribe(*VornonClient::Instance());

    // The delegates are made from functions without captures, so they cannot reach a local of the
    // test; a static vector takes what they see. It is emptied first because a static keeps its
    // content if the test runs more than once.
    static std::vector<std::string> s_Seen;
    s_Seen.clear();
    // Raises a script error each time it is called. It is added before the working room callback,
    // so the room lines can only appear if the router goes on after the error.
    auto failing = OnMessageDelegate::Static(
        [](ferrox::ObjectRef) { ferrox::RaiseArgument("a callback that fails"); });
    auto room = OnMessageDelegate::Static([](ferrox::ObjectRef o) {
        s_Seen.push_back("room:" +
                         static_cast<ReceiveRoomMessageNotification*>(o.Get())->message->ToUtf8());
    });
    auto state = OnMessageDelegate::Static([](ferrox::ObjectRef o) {
        // The delegate hands over a plain object reference. The cast to the notification's class
        // is right because this callback is added only to the kind that delivers that class.
        auto* note = static_cast<GroupStateModifiedNotification*>(o.Get());
        s_Seen.push_back(
            "state:" +
            std::string(note->modificationType == GroupStateModificationType::NAME_CHANGED
                            ? "name "
                            : "other ") +
            note->currentValue->ToUtf8());
    });
    auto mail = OnMessageDelegate::Static([](ferrox::ObjectRef o) {
        s_Seen.push_back(
            "mail:" + static_cast<MailMessageNotification*>(o.Get())->message->subject->ToUtf8());
    });
    router->AddReceiveRoomMessageCallback(failing);
    router->AddReceiveRoomMessageCallback(room);
    router->AddReceiveRoomMessageCallback(room); // twice: called twice
    router->AddGroupStateModifiedCallback(state);
    router->AddMailMessageCallback(mail);
    // The delegate is known to the router under another kind, yet not under this one; the removal
    // looks only among the group invitations and leaves the mail callback in place, as the
    // "mail:hi" line shows.
    router->RemoveGroupInviteCallback(mail); // never added: no change, no error

    int done = 0;
    VornonRequests::JoinRoom(S("lobby"), [&](VornonMessage&) { ++done; });
    // Four lines are expected from five added callbacks: the room callback was added twice and
    // writes two, the state and the mail callback write one each, and the failing one writes none.
    ASSERT_TRUE(Pump([&] { return done == 1 && s_Seen.size() == 4; }));
    EXPECT_EQ(s_Seen,
              (std::vector<std::string>{"room:hello", "room:hello", "state:name A2", "mail:hi"}));

    // Removing one occurrence leaves the other; the next notification is delivered normally.
    router->RemoveReceiveRoomMessageCallback(room);
    // With the failing callback gone and one room callback removed, one room callback is left, so
    // the second round gives three lines: room, state and mail.
    router->RemoveReceiveRoomMessageCallback(failing);
    s_Seen.clear();
    // The peer's answer stays set, so a second request of this code brings the same three
    // notifications again.
    VornonRequests::JoinRoom(S("lobby"), [&](VornonMessage&) { ++done; });
    ASSERT_TRUE(Pump([&] { return done == 2 && s_Seen.size() == 3; }));
    EXPECT_EQ(s_Seen.front(), "room:hello");
    // Counts the room lines on their own: the removal took one occurrence and not both, and not
    // neither.
    EXPECT_EQ(std::count(s_Seen.begin(), s_Seen.end(), "room:hello"), 1);
    // The client lives on after this test and the router does not, so the subscription is ended
    // here, before the router goes out of scope.
    router->Unsubscribe(*VornonClient::Instance());
}

// A function's static is built at its first use and can be reached from a log callback that
// captures nothing. The lines stay after a test ends, so a test that reads them empties the vector
// first.
std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}
std::mutex& LogLinesLock() {
    static std::mutex lock;
    return lock;
}

// Follows the account requests from the call to the peer and to the log: passwords leave as
// hashes, the facade's own registration is told apart from the deprecated direct one, and the
// secrets given here are then searched for in every recorded line.
TEST_F(ApiTest, AccountRequestsHashPasswordsAndWarnOnDeprecatedCalls) {
    EdgePeer peer;
    peer.SetAnswer("uprq", {"uprp", {}, {}});
    peer.SetAnswer("ruaq", {"ruap", {}, {}});
    LogLines().clear();
    ConnectTo(peer, [](std::string text, LogLevel, std::int32_t) {
        std::lock_guard guard(LogLinesLock());
        LogLines().push_back(std::move(text));
    });
    // Takes the lock itself. The mutex is not recursive, so a caller must not hold LogLinesLock
    // when it asks; that is why the clearing further down has its guard in a block of its own.
    auto hasLine = [](const std::string& part) {
        std::lock_guard guard(LogLinesLock());
        for (const std::string& line : LogLines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    };

    int done = 0;
    auto count = [&](VornonMessage&) { ++done; };
    // The new password holds a letter outside ASCII, written as its two UTF-8 bytes; the escape
    // ends at the "s", which is no hexadecimal digit. The expected hash below therefore fixes the
    // encoding as well as the hash.
    ferrox::Ref<VornonMessage> update = VornonAccountRequests::UpdateEmailPassword(
        S("a@b.c"), S("secret"), S("n3w-p\xC3\xA4ssword"), S("game"), count);
    ASSERT_TRUE(update);
    // Sent at once, they catch nothing: a missing password reaches the caller.
    EXPECT_THROW(VornonAccountRequests::UpdateEmailPassword(S("a@b.c"), {}, S("x"), S("game")),
                 ferrox::ScriptException);

    // The login identifier is what the registration sends as the device. With none the method
    // makes no operation: it logs the error and answers null, where a request with a missing field
    // would have returned a failed operation.
    VornonImpl::Instance()->loginId.clear();
    EXPECT_EQ(VornonAccountRequests::RegisterPushNotification(S("token-1"), Texts({"t"})), nullptr);
    EXPECT_TRUE(hasLine("RegisterPushNotification ERROR!"));
    // Set directly on the shared facade instead of logging in, and cleared again once the two
    // registrations are sent.
    VornonImpl::Instance()->loginId = "login-9";
    {
        std::lock_guard guard(LogLinesLock());
        // Emptied so that the next check for "DEPRECATED" looks only at lines written by the
        // registration that follows.
        LogLines().clear();
    }
    // The facade's registration sends the same kind of request as the direct method but must not
    // warn. The direct call after it must, so the two checks together show that the warning
    // depends on who made the call.
    ASSERT_TRUE(VornonAccountRequests::RegisterPushNotification(S("token-1"), Texts({"t"}), count));
    EXPECT_FALSE(hasLine("DEPRECATED"));
    ASSERT_TRUE(
        VornonAccountRequests::RegisterPushNotificationToken(S("dev"), S("token-2"), {}, count));
    EXPECT_TRUE(hasLine("DEPRECATED - RegisterPushNotification() should be used instead"));
    VornonImpl::Instance()->loginId.clear();
    // Three callbacks are counted: the password change and the two registrations. The two calls
    // that raised or answered null add nothing.
    ASSERT_TRUE(Pump([&] { return done == 3; }));
    EXPECT_TRUE(update->succeeded());

    std::vector<PeerMessage> pushes;
    PeerMessage passwords;
    // The peer's messages are sorted by code. Both registrations share "ruaq" and are kept in the
    // order in which they arrived, so index 0 is the facade's and index 1 the direct one.
    for (const PeerMessage& m : peer.Received()) {
        if (m.code == "uprq")
            passwords = m;
        if (m.code == "ruaq")
            pushes.push_back(m);
    }
    // The form on the wire is the hash's bytes as pairs of capital hexadecimal digits with hyphens
    // between them, not the password itself.
    EXPECT_EQ(passwords.strings["oldPassword"], "5E-BE-22-94-EC-D0-E0-F0-8E-AB-76-90-D2-A6-EE-69");
    EXPECT_EQ(passwords.strings["newPassword"], "0B-47-67-ED-78-37-29-C2-74-EB-01-70-B8-58-71-73");
    EXPECT_EQ(passwords.strings["clientSdkVersion"], kClientSdkVersion);
    ASSERT_EQ(pushes.size(), 2u);
    // The device field holds the login identifier set above, which the caller of
    // RegisterPushNotification never passed.
    EXPECT_EQ(pushes[0].strings["deviceUDID"], "login-9");
    EXPECT_EQ(pushes[0].strings["pushNotificationDeviceToken"], "token-1");
    // Neither password, nor the login identifier or push token, reaches the log in clear.
    std::lock_guard guard(LogLinesLock());
    for (const std::string& line : LogLines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("login-9"), std::string::npos) << line;
        EXPECT_EQ(line.find("token-1"), std::string::npos) << line;
    }
}

// Keeps the level with the text, because several tests ask not just whether a line was written but
// at which level.
struct LoggedLine {
    std::string text;
    LogLevel level;
};
// The client logs from its transport threads too: the lines are kept under a lock.
std::mutex& LoggedLock() {
    static std::mutex lock;
    return lock;
}
// Returns the store itself without taking the lock, so whoever calls this form must hold
// LoggedLock() while using the result. The form with two parameters below locks for itself and
// must be called without the lock held.
std::vector<LoggedLine>& Logged() {
    static std::vector<LoggedLine> lines;
    return lines;
}
// Empties the lines between two steps of a test, so that a later search cannot be satisfied by an
// older line.
void ClearLogged() {
    std::lock_guard guard(LoggedLock());
    Logged().clear();
}
// Has the shape of the client's log callback, so tests pass its address when they connect or
// initialise. The last argument is not recorded.
void RecordLine(std::string text, LogLevel level, std::int32_t) {
    std::lock_guard guard(LoggedLock());
    Logged().push_back({std::move(text), level});
}
// True when one line holds the text and has exactly this level. A line with the text at another
// level does not count, which lets a test claim that a text appears at debug level and not at info
// level.
bool Logged(const std::string& part, LogLevel level) {
    std::lock_guard guard(LoggedLock());
    for (const LoggedLine& line : Logged())
        if (line.level == level && line.text.find(part) != std::string::npos)
            return true;
    return false;
}

// Returns copies, so the result stays as it was when asked even if more messages arrive. The order
// of arrival is kept, and an empty result means that none of that code has come yet, which the
// waiting loops use.
std::vector<PeerMessage> ReceivedWithCode(EdgePeer& peer, const std::string& code) {
    std::vector<PeerMessage> out;
    for (const PeerMessage& m : peer.Received())
        if (m.code == code)
            out.push_back(m);
    return out;
}

// Five login requests are sent together and read back at the peer. Three carry an e-mail address
// and send the hash of the password; the device login and the player creation send the text they
// were given.
TEST_F(ApiTest, TheEmailLoginOperationsSendThePasswordsHashAndTheDeviceLoginItsPassword) {
    EdgePeer peer;
    ConnectTo(peer);
    // MD5 of the UTF-8 text "password"; the device and creation logins send theirs as given.
    const std::string hash = "5F-4D-CC-3B-5A-A7-65-D6-1D-83-27-DE-B8-82-CF-99";
    struct Case {
        const char* code;
        // Deferred like the other tables of this file: each operation is made when the loop
        // reaches its case. The field after it holds a bare pointer, so the hash text it points to
        // is a local declared before the table.
        std::function<ferrox::Ref<VornonMessage>()> send;
        const char* sent;
    };
    // A time-out of 0 arms no timer, so these operations cannot run out while the others are sent
    // and checked. The five codes differ, which lets a code alone identify the request at the
    // peer.
    const Case cases[] = {
        {"aepq",
         [] {
             return VornonInternal::AuthenticateEmailPlayer("l", "a@b.c", "password", "g", "IOS",
                                                            "APP_STORE", nullptr, 0.0f);
         },
         hash.c_str()},
        {"repq",
         [] {
             return VornonInternal::RegisterEmailPlayer("l", "a@b.c", "password", "g", nullptr,
                                                        0.0f);
         },
         hash.c_str()},
        {"aapq",
         [] {
             return VornonInternal::AssociateEmailToAdditionalPlayer(
                 "l", "a@b.c", "password", "g", "IOS", "APP_STORE", nullptr, 0.0f);
         },
         hash.c_str()},
        {"aprq",
         [] {
             return VornonInternal::AuthenticatePlayer("l", "password", "g", "IOS", "APP_STORE",
                                                       nullptr, 0.0f);
         },
         "password"},
        {"cprq",
         [] {
             return VornonInternal::CreatePlayer("l", "password", "g", "IOS", "APP_STORE", nullptr,
                                                 0.0f);
         },
         "password"},
    };
    std::vector<ferrox::Ref<VornonMessage>> operations;
    for (const Case& c : cases) {
        operations.push_back(c.send());
        ASSERT_TRUE(operations.back()) << c.code;
        EXPECT_EQ(operations.back()->state(), VornonMessage::State::WAITING) << c.code;
    }
    // The peer has no answer for these, so waiting for completion would not end. The condition is
    // that a message of each code has arrived.
    ASSERT_TRUE(Pump([&] {
        for (const Case& c : cases)
            if (ReceivedWithCode(peer, c.code).empty())
                return false;
        return true;
    }));
    for (const Case& c : cases) {
        const PeerMessage sent = ReceivedWithCode(peer, c.code).front();
        // Reads with at(), which throws when the key is missing: a password field that was not
        // sent fails the test rather than comparing as an empty text.
        EXPECT_EQ(sent.strings.at("password"), c.sent) << c.code;
        EXPECT_EQ(sent.strings.at("clientSdkVersion"), kClientSdkVersion) << c.code;
    }
    // Nothing else would end these operations, since they have neither an answer nor a timer.
    for (const auto& operation : operations)
        operation->Cancel();
}

// Runs one method of each shape the facade has: generated, deprecated, full, short, with an
// optional value, written by hand. All of them must send, wait with the default time-out and
// arrive. The second half then uses a raising callback to show where a full and a short method
// differ.
TEST_F(ApiTest, TheFacadeSendsEveryKindOfRequestMethod) {
    EdgePeer peer;
    ClearLogged();
    ConnectTo(peer, &RecordLine);
    VornonImpl& facade = *VornonImpl::Instance();
    // Makes a new list for each call; an empty list counts as present, so the group creations pass
    // their field test.
    auto noAttributes = [] { return List<ferrox::Ref<GroupAttribute>>::New(); };
    struct Case {
        const char* what;
        std::function<ferrox::Ref<VornonMessage>()> call;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"generated", [&] { return facade.JoinRoom(S("lobby")); }, "jrm"},
        {"deprecated", [&] { return facade.GetCalendarEvent(S("events"), S("spring"), 60); },
         "gceq"},
        {"full, own order",
         [&] {
             // The facade's full form puts the open flag before the owner behaviour and ends with
             // the two uniqueness flags, unlike the typed request used earlier. The check of
             // "ownerAbandonBehaviour" at the peer shows that the arguments reached their own
             // fields.
             return facade.CreateGroup(S("A1"), S("Alliance"), noAttributes(), true,
                                       OwnerAbandonBehaviour::PROMOTE_ELDEST, false, true);
         },
         "cgrq"},
        {"short",
         [&] {
             return facade.CreateGroup(S("A2"), S("Alliance"), noAttributes(), false,
                                       OwnerAbandonBehaviour::PROMOTE_ELDEST);
         },
         "cgrq"},
        {"with expiry",
         [&] { return facade.SendJoinGroupInvite(S("A1"), S("Alliance"), S("p-2"), 0); }, "sjiq"},
        {"without expiry",
         [&] { return facade.SendJoinGroupInvite(S("A1"), S("Alliance"), S("p-3")); }, "sjiq"},
        {"short, no arguments", [&] { return facade.GetInboxStatus(); }, "gisq"},
        {"short mail", [&] { return facade.SendMail(S("p-1"), S("p-2"), S("hi"), S("body"), {}); },
         "smmg"},
        {"hand-written", [&] { return facade.CheckNickName(S("Rook"), S("game")); }, "curq"},
        {"custom game server",
         [&] { return facade.CustomGameServerMessage(S("{}"), "cgs-1", nullptr); }, "cgsq"},
    };
    for (const Case& c : cases) {
        ferrox::Ref<VornonMessage> operation = c.call();
        ASSERT_TRUE(operation) << c.what;
        // An operation still waiting proves more than one that was returned: a request refused by
        // its field test would also give an operation, but a failed one.
        EXPECT_EQ(operation->state(), VornonMessage::State::WAITING) << c.what;
        EXPECT_EQ(operation->timeout, VornonMessage::DEFAULT_TIMEOUT) << c.what;
    }
    EXPECT_TRUE(Logged("DEPRECATED - GetCalendarEventSummary() should be used instead",
                       LogLevel::LOG_LEVEL_WARN));
    std::map<std::string, int> expected;
    // Several cases share a code, so the expectation is a count for each: the ten calls give two
    // "cgrq", two "sjiq" and one for each of the six other codes.
    for (const Case& c : cases)
        ++expected[c.code];
    // The counts are taken anew at each poll, from all that the peer has received so far. The
    // comparison is for equality, so a request that arrived twice would keep the loop going until
    // it gives up.
    ASSERT_TRUE(Pump([&] {
        std::map<std::string, int> seen;
        for (const PeerMessage& m : peer.Received())
            ++seen[m.code];
        for (const auto& [code, count] : expected)
            if (seen[code] != count)
                return false;
        return true;
    }));
    // Both group creations arrived and are in the order of the calls, so index 0 is the full form
    // with the name "A1".
    const std::vector<PeerMessage> groups = ReceivedWithCode(peer, "cgrq");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].strings.at("groupName"), "A1");
    EXPECT_EQ(groups[0].strings.at("ownerAbandonBehaviour"), "PROMOTE_ELDEST");

    // Disconnected, a request fails at once and its callback runs inside the call: a callback
    // that raises is reported by the full overload (null result) and reaches the caller of the
    // shorter one.
    ResetWorld();
    auto raising = [](VornonMessage&) { ferrox::RaiseArgument("a callback that fails"); };
    // The overload with the tags is the full one: the error raised by the callback is reported and
    // the result is null, so the caller gets no operation at all. The overload without the tags,
    // on the next line, lets the same error out.
    EXPECT_EQ(facade.GetMail(1, 10, true, Texts({"alliance"}), raising), nullptr);
    EXPECT_THROW(facade.GetMail(1, 10, true, raising), ferrox::ScriptException);
}

// A field of a request as it arrived, or one nested in it by a dotted path
// ("attributes.0.value"): "null", "int32:N", "int64:N", "bool:true" or "bool:false", "date:N"
// (milliseconds since 1970), "text:T", "list:N" or "absent".
std::string FieldOnTheWire(const Bytes& document, const char* key) {
    bson_t doc;
    bson_iter_t root;
    bson_iter_t it;
    // bson_init_static reads the caller's bytes in place and copies nothing, so the document must
    // stay alive for the whole function. The three steps share one outcome: bytes that are no
    // document, one that cannot be iterated and a path that leads nowhere all give "absent".
    if (!bson_init_static(&doc, document.data(), document.size()) || !bson_iter_init(&root, &doc) ||
        !bson_iter_find_descendant(&root, key, &it))
        return "absent";
    // A key that is present with the value null is told apart from a key that is not there. The
    // cases below depend on this: an unset optional field is expected as "null", a field the
    // request does not have as "absent".
    if (BSON_ITER_HOLDS_NULL(&it))
        return "null";
    // The two widths of integer give different prefixes, so an expectation such as "int64:0" fixes
    // the type on the wire together with the value.
    if (BSON_ITER_HOLDS_INT32(&it))
        return "int32:" + std::to_string(bson_iter_int32(&it));
    if (BSON_ITER_HOLDS_INT64(&it))
        return "int64:" + std::to_string(bson_iter_int64(&it));
    if (BSON_ITER_HOLDS_BOOL(&it))
        return bson_iter_bool(&it) ? "bool:true" : "bool:false";
    if (BSON_ITER_HOLDS_DATE_TIME(&it))
        return "date:" + std::to_string(bson_iter_date_time(&it));
    // The text belongs to the document's bytes; appending it to a std::string makes the copy that
    // is returned.
    if (BSON_ITER_HOLDS_UTF8(&it))
        return std::string("text:") + bson_iter_utf8(&it, nullptr);
    // For an array only the length is given, found by walking the elements, since BSON does not
    // store a count. An element is reached by its position in the path instead, as in
    // "attributes.0.name".
    if (BSON_ITER_HOLDS_ARRAY(&it)) {
        bson_iter_t child;
        int count = 0;
        if (bson_iter_recurse(&it, &child))
            while (bson_iter_next(&child))
                ++count;
        return "list:" + std::to_string(count);
    }
    // Any other type ends here, for example a nested document asked for by its own key rather than
    // by one of the keys inside it.
    return "other";
}

// What a facade call sends: its request's code and fields, or no code for a call refused
// before anything is sent.
using WireFields = std::vector<std::pair<const char*, std::string>>;
// One row of the tables below. A row with a code needs at least one field, because the search for
// its request reads the first; a refused row has a null code and no fields. Rows with the same
// code need first fields with different values, or one request would serve as evidence for both.
struct WireCase {
    const char* what;
    std::function<ferrox::Ref<VornonMessage>()> send;
    const char* code;  // null: refused before sending
    WireFields fields; // the first one tells the case's request from the others of its code
};
// The requests a test's peer saw. The peer's thread records into it until the peer is gone,
// so a test declares it (and its lock) before the peer.
using Arrivals = std::vector<std::pair<std::string, Bytes>>;

// Sends every case: a refused one fails at once with INVALID_PARAMETERS and FIX_AND_RESEND;
// the others wait with the default time-out until the backend has seen each of them with its
// fields, and nothing refused reaches it. Returns the operations sent, for the caller to end.
std::vector<ferrox::Ref<VornonMessage>>
ExpectOnTheWire(const std::vector<WireCase>& cases, std::mutex& lock, const Arrivals& arrived,
                const std::function<bool(const std::function<bool()>&)>& pump) {
    // Collects the operations that were sent. The refused ones are left out, since they have
    // completed already and need no ending by the caller.
    std::vector<ferrox::Ref<VornonMessage>> operations;
    for (const WireCase& c : cases) {
        ferrox::Ref<VornonMessage> operation = c.send();
        EXPECT_TRUE(operation) << c.what;
        // A null operation is reported and passed over instead of ending the function, so the
        // remaining cases are still sent and checked.
        if (!operation)
            continue;
        if (!c.code) {
            EXPECT_TRUE(operation->failed()) << c.what;
            EXPECT_EQ(operation->response()->errorType, ErrorType::INVALID_PARAMETERS) << c.what;
            EXPECT_EQ(operation->response()->action, ErrorAction::FIX_AND_RESEND) << c.what;
            continue;
        }
        // The state is read before any frame has run, so an operation is still waiting here even
        // if the peer is going to answer it.
        EXPECT_EQ(operation->state(), VornonMessage::State::WAITING) << c.what;
        EXPECT_EQ(operation->timeout, VornonMessage::DEFAULT_TIMEOUT) << c.what;
        operations.push_back(operation);
    }
    // Finds the request of a case by its code and the value of its first field. The document is
    // returned as a copy, so the lock is held only for the search and the peer's thread can go on
    // recording while the fields are compared.
    auto find = [&](const WireCase& c) -> std::optional<Bytes> {
        std::lock_guard guard(lock);
        for (const auto& [code, document] : arrived)
            if (code == c.code &&
                FieldOnTheWire(document, c.fields.front().first) == c.fields.front().second)
                return document;
        return std::nullopt;
    };
    // The pump comes in as a function because this helper stands outside the fixture that owns it.
    // The lock is taken inside find, once for each case, and is free while frames run.
    const bool seen = pump([&] {
        for (const WireCase& c : cases)
            if (c.code && !find(c))
                return false;
        return true;
    });
    EXPECT_TRUE(seen) << "the backend did not see every request";
    // Leaves before the comparison: the loop below takes the value of find(c) without testing it,
    // which is valid only once each sent case has been seen.
    if (!seen)
        return operations;
    for (const WireCase& c : cases) {
        if (!c.code)
            continue;
        const Bytes document = *find(c);
        for (const auto& [key, value] : c.fields)
            EXPECT_EQ(FieldOnTheWire(document, key), value) << c.what << ": " << key;
    }
    // The number of arrivals must equal the number of rows with a code, so a refused request that
    // got through is noticed, and so is one that went out twice. For this the recorder must hold
    // nothing but the table's requests: callers send their own extra requests after this helper
    // has returned.
    std::lock_guard guard(lock);
    std::size_t sent = 0;
    for (const WireCase& c : cases)
        sent += c.code ? 1 : 0;
    EXPECT_EQ(arrived.size(), sent) << "a refused request reached the backend";
    return operations;
}

// Covers the invitation and join request methods in two steps: first the table, which shows the
// refusal of missing texts and the passing on of any number, then one acceptance and one deletion
// followed through to their answers.
TEST_F(ApiTest, InvitationsAndJoinRequestsSendWhatTheirCallersGive) {
    std::mutex lock;
    std::vector<std::pair<std::string, Bytes>> arrived;
    // The group service answers acceptances and deletions with the identifier it was sent.
    EdgePeer peer;
    // The service is a function the peer calls with each request. Returning no value leaves the
    // request unanswered and the operation waiting; returning an answer completes it. The first
    // argument is not used.
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            // The lock covers just the recording. Its block ends before the answer is made, so the
            // test's thread does not wait for that work.
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        if (code != "ajiq" && code != "djiq")
            return std::nullopt;
        // FieldOnTheWire puts "text:" in front of a text, five characters, which substr(5) takes
        // off again: "text:inv-7" becomes "inv-7". The key is spelled as the request sends it.
        const std::string id = FieldOnTheWire(request, "invitiationId").substr(5);
        // The answer goes back under the other spelling, `invitationId`. The two members after the
        // document are where other tests in this file put an error name and its description.
        return EdgePeer::ServiceAnswer{
            code == "ajiq" ? "ajip" : "djip",
            Document([&](bson_t* d) { BSON_APPEND_UTF8(d, "invitationId", id.c_str()); }), "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // The expiry shows the rule for optional numbers: left out it is null on the wire, given as 0
    // it is a 64-bit 0. Sizes of 0, -1 and -3 go out unchanged, so no range is tested before
    // sending. An empty group list is sent, while a null one is refused.
    const std::vector<WireCase> cases = {
        {"invite without expiry",
         [&] { return facade.SendJoinGroupInvite(S("A1"), S("Alliance"), S("p-2")); },
         "sjiq",
         {{"playerId", "text:p-2"}, {"expirationInMillis", "null"}}},
        {"invite expiring at 0",
         [&] { return facade.SendJoinGroupInvite(S("A1"), S("Alliance"), S("p-3"), 0); },
         "sjiq",
         {{"playerId", "text:p-3"}, {"expirationInMillis", "int64:0"}}},
        {"invite without a player",
         [&] { return facade.SendJoinGroupInvite(S("A1"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"join request without expiry",
         [&] { return facade.SendJoinGroupRequest(S("A1"), S("Alliance"), 50); },
         "sjrq",
         {{"groupName", "text:A1"}, {"maxGroupSize", "int32:50"}, {"expirationInMillis", "null"}}},
        {"join request expiring",
         [&] { return facade.SendJoinGroupRequest(S("A2"), S("Alliance"), 50, 3600000); },
         "sjrq",
         {{"groupName", "text:A2"}, {"expirationInMillis", "int64:3600000"}}},
        {"join request without a group type",
         [&] { return facade.SendJoinGroupRequest(S("A1"), {}, 50, 1); },
         nullptr,
         {}},
        {"accept into a group of no size",
         [&] { return facade.AcceptJoinGroupInvite(S("inv-0"), 0); },
         "ajiq",
         {{"invitiationId", "text:inv-0"}, {"maxGroupSize", "int32:0"}}},
        {"accept into a group of negative size",
         [&] { return facade.AcceptJoinGroupInvite(S("inv-1"), -3); },
         "ajiq",
         {{"invitiationId", "text:inv-1"}, {"maxGroupSize", "int32:-3"}}},
        {"accept without an invitation",
         [&] { return facade.AcceptJoinGroupInvite({}, 10); },
         nullptr,
         {}},
        {"delete an invitation",
         [&] { return facade.DeleteJoinGroupInvite(S("inv-2")); },
         "djiq",
         {{"invitiationId", "text:inv-2"}}},
        {"delete without an invitation",
         [&] { return facade.DeleteJoinGroupInvite({}); },
         nullptr,
         {}},
        {"received invitations",
         [&] { return facade.GetMyReceivedGroupInvites(S("Alliance")); },
         "griq",
         {{"groupType", "text:Alliance"}}},
        {"received invitations of no type",
         [&] { return facade.GetMyReceivedGroupInvites({}); },
         nullptr,
         {}},
        {"sent invitations of no type",
         [&] { return facade.GetMySentGroupInvites({}); },
         nullptr,
         {}},
        {"approve",
         [&] { return facade.ApproveJoinGroupRequest(S("rq-1"), -1); },
         "ajrq",
         {{"requestId", "text:rq-1"}, {"maxGroupSize", "int32:-1"}}},
        {"approve nothing", [&] { return facade.ApproveJoinGroupRequest({}, 5); }, nullptr, {}},
        {"delete nothing", [&] { return facade.DeleteJoinGroupRequest({}); }, nullptr, {}},
        {"received join requests of no type",
         [&] { return facade.GetReceivedJoinGroupRequests({}); },
         nullptr,
         {}},
        {"sent join requests",
         [&] { return facade.GetSentJoinGroupRequests(S("Alliance")); },
         "xjrq",
         {{"groupType", "text:Alliance"}}},
        {"pending joins of every type",
         [&] { return facade.RemoveAllPendingGroupJoin(S("p-1"), {}); },
         "rgjq",
         {{"playerId", "text:p-1"}, {"groupType", "null"}}},
        {"pending joins of nobody",
         [&] { return facade.RemoveAllPendingGroupJoin({}, S("Alliance")); },
         nullptr,
         {}},
        {"received invitations of no groups",
         [&] { return facade.RemoveAllReceivedGroupInvites(S("p-4"), Texts({})); },
         "rgiq",
         {{"playerId", "text:p-4"}, {"groupIds", "list:0"}}},
        {"received invitations of a null list",
         [&] { return facade.RemoveAllReceivedGroupInvites(S("p-4"), {}); },
         nullptr,
         {}},
    };
    // The helper takes any function that runs frames, and the lambda hands it this fixture's Pump.
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });

    // The identifier goes out as `invitiationId` and comes back as `invitationId`; a time-out of
    // 0 arms none.
    std::string accepted;
    std::string deleted;
    // The callback stores the identifier from the answer. The two variables are separate, so the
    // acceptance and the deletion may complete in either order.
    auto accept = facade.AcceptJoinGroupInvite(
        S("inv-7"), 10,
        [&](VornonMessage& m) {
            accepted = m.Response<AcceptJoinGroupInviteResponse>()->invitationId->ToUtf8();
        },
        0.0f);
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->timeout, 0.0f);
    auto removal = facade.DeleteJoinGroupInvite(S("inv-8"), [&](VornonMessage& m) {
        deleted = m.Response<DeleteJoinGroupInviteResponse>()->invitationId->ToUtf8();
    });
    ASSERT_TRUE(Pump([&] { return !accepted.empty() && !deleted.empty(); }));
    EXPECT_EQ(accepted, "inv-7");
    EXPECT_EQ(deleted, "inv-8");
    EXPECT_TRUE(accept->succeeded());
    // Some operations of the table, the acceptances and the deletion, were answered while the
    // helper pumped; only those still waiting are cancelled.
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
}

// The group attribute methods through the same table helper, then the two outcomes in detail: a
// refusal that calls back at once, and an answer whose list must arrive unchanged.
TEST_F(ApiTest, GroupAttributeRequestsTestOnlyPresenceAndSendWhatTheirCallersGive) {
    std::mutex lock;
    std::vector<std::pair<std::string, Bytes>> arrived;
    // The group service answers a read of the group "answered" with two attributes of one name.
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        // One group name selects the answered read, so the reads in the table, which name other
        // groups, stay waiting like everything else.
        if (code != "ggxq" || FieldOnTheWire(request, "groupName") != "text:answered")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{"ggxp", Document([](bson_t* d) {
                                           bson_t list, first, second;
                                           BSON_APPEND_UTF8(d, "groupName", "answered");
                                           // The two attributes have the same name and different
                                           // values. Were the list turned into a map on its way,
                                           // one of them would vanish, and the comparison at the
                                           // end would show it.
                                           BSON_APPEND_ARRAY_BEGIN(d, "attributes", &list);
                                           BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &first);
                                           BSON_APPEND_UTF8(&first, "name", "motto");
                                           BSON_APPEND_UTF8(&first, "value", "later");
                                           bson_append_document_end(&list, &first);
                                           BSON_APPEND_DOCUMENT_BEGIN(&list, "1", &second);
                                           BSON_APPEND_UTF8(&second, "name", "motto");
                                           BSON_APPEND_UTF8(&second, "value", "earlier");
                                           bson_append_document_end(&list, &second);
                                           bson_append_array_end(d, &list);
                                       }),
                                       "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // This and noGroups give new empty lists, the present but empty values that the service
    // requests accept.
    auto noAttributes = [] { return List<ferrox::Ref<GroupAttribute>>::New(); };
    auto noGroups = [] { return List<ferrox::Ref<GroupAttributes>>::New(); };
    // The three delta cases use the same group, so their first field is the attribute name, which
    // tells them apart. In the deletion by name, the list holds "a" twice and is expected with two
    // items: repeated names are not merged.
    const std::vector<WireCase> cases = {
        {"set an empty attribute list",
         [&] { return facade.SetGroupAttributes(S("G1"), S("Alliance"), noAttributes()); },
         "sgxq",
         {{"groupName", "text:G1"}, {"groupType", "text:Alliance"}, {"attributes", "list:0"}}},
        {"set a null attribute list",
         [&] { return facade.SetGroupAttributes(S("G1"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"read no names",
         [&] { return facade.GetGroupAttributes(S("G2"), S("Alliance"), Texts({})); },
         "ggxq",
         {{"groupName", "text:G2"}, {"attributeNames", "list:0"}}},
        {"read a null name list",
         [&] { return facade.GetGroupAttributes(S("G2"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"delta of 0",
         [&] { return facade.ApplyDeltaToGroupAttribute(S("G3"), S("Alliance"), S("zero"), 0); },
         "gadq",
         {{"attributeName", "text:zero"}, {"groupName", "text:G3"}, {"delta", "int64:0"}}},
        {"negative delta",
         [&] { return facade.ApplyDeltaToGroupAttribute(S("G3"), S("Alliance"), S("down"), -7); },
         "gadq",
         {{"attributeName", "text:down"}, {"delta", "int64:-7"}}},
        {"delta beyond 32 bits",
         [&] {
             // 1LL << 40 is 1099511627776, which the expected text spells out; a delta cut to 32
             // bits would arrive as 0.
             return facade.ApplyDeltaToGroupAttribute(S("G3"), S("Alliance"), S("big"), 1LL << 40);
         },
         "gadq",
         {{"attributeName", "text:big"}, {"delta", "int64:1099511627776"}}},
        {"delta without a name",
         [&] { return facade.ApplyDeltaToGroupAttribute(S("G3"), S("Alliance"), {}, 5); },
         nullptr,
         {}},
        {"by id",
         [&] { return facade.GetGroupsAttributesById(Texts({"g-1"}), Texts({"motto"})); },
         "gaiq",
         {{"groupIds", "list:1"}, {"attributeNames", "list:1"}}},
        {"by id without a name list",
         [&] { return facade.GetGroupsAttributesById(Texts({"g-1"}), {}); },
         nullptr,
         {}},
        {"delete all of an empty name and type",
         [&] { return facade.DeleteAllGroupAttributes(S(""), S("")); },
         "dagq",
         {{"groupName", "text:"}, {"groupType", "text:"}}},
        {"delete all without a type",
         [&] { return facade.DeleteAllGroupAttributes(S("G4"), {}); },
         nullptr,
         {}},
        {"delete named",
         [&] {
             return facade.DeleteGroupAttributes(S("G5"), S("Alliance"), Texts({"a", "a"}));
         },
         "dgxq",
         {{"groupName", "text:G5"}, {"attributeNames", "list:2"}}},
        {"delete a null name list",
         [&] { return facade.DeleteGroupAttributes(S("G5"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"read all",
         [&] { return facade.GetAllGroupAttributes(S("G6"), S("Alliance")); },
         "gagq",
         {{"groupName", "text:G6"}, {"groupType", "text:Alliance"}}},
        {"read all without a name",
         [&] { return facade.GetAllGroupAttributes({}, S("Alliance")); },
         nullptr,
         {}},
        {"read no groups",
         [&] { return facade.GetGroupsAttributes(List<ferrox::Ref<GroupDescriptor>>::New()); },
         "gxxq",
         {{"groups", "list:0"}}},
        {"read a null group list", [&] { return facade.GetGroupsAttributes({}); }, nullptr, {}},
        {"set for no groups",
         [&] { return facade.SetGroupAttributesForGroups(noGroups()); },
         "sgaq",
         {{"groupsAndAttributes", "list:0"}}},
        {"set for a null group list",
         [&] { return facade.SetGroupAttributesForGroups({}); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // A refused request hands its callback the operation itself, at once.
    VornonMessage* refused = nullptr;
    // The pointer stored by the callback is compared with the returned operation. They are the
    // same object, so a caller can use either one to read the error.
    auto invalid = facade.SetGroupAttributes(S("G7"), S("Alliance"), {},
                                             [&](VornonMessage& m) { refused = &m; });
    ASSERT_TRUE(invalid);
    EXPECT_EQ(refused, invalid.Get());
    EXPECT_EQ(invalid->response()->errorType, ErrorType::INVALID_PARAMETERS);

    // The answer's attributes come back as a list in the backend's order, a repeated name kept.
    std::vector<std::pair<std::string, std::string>> read;
    bool answered = false;
    // This read names the group the service answers. The flag is set first in the callback, so
    // that the wait ends even if the response or its list should be missing; the comparison after
    // it then reports what was not read.
    auto get = facade.GetGroupAttributes(
        S("answered"), S("Alliance"), Texts({"motto"}), [&](VornonMessage& m) {
            answered = true;
            auto* response = m.Response<GetGroupAttributesResponse>();
            if (!response || !response->attributes)
                return;
            for (const auto& attribute : *response->attributes) {
                // An attribute's value is a plain object and may be something other than text. The
                // cast gives null for another type, and "?" then shows up in the comparison
                // instead of a wrong read.
                auto* text = dynamic_cast<System::String*>(attribute->value.Get());
                read.emplace_back(attribute->name->ToUtf8(), text ? text->ToUtf8() : "?");
            }
        });
    ASSERT_TRUE(get);
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_TRUE(get->succeeded());
    EXPECT_EQ(read, (std::vector<std::pair<std::string, std::string>>{{"motto", "later"},
                                                                      {"motto", "earlier"}}));
}

// The player attribute requests refuse only a missing list or identifier; empty lists and
// identifiers, attributes without a value and players without an attribute list are sent as
// they were given, with the default time-out.
TEST_F(ApiTest, PlayerAttributeRequestsTestOnlyPresenceAndSendWhatTheirCallersGive) {
    // The lock and the list stand before the peer, so they are destroyed after it; the peer's
    // thread records into them for as long as the peer exists.
    std::mutex lock;
    std::vector<std::pair<std::string, Bytes>> arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        // One guard for the whole function is enough here: it records the request and answers
        // nothing, so there is no further work to keep out of the lock.
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Gives the attributes a name and no value. The unset value must appear as null in the
    // request, in the field "attributes.0.value".
    auto attributes = [](std::initializer_list<const char*> names) {
        auto list = List<ferrox::Ref<PlayerAttribute>>::New();
        for (const char* name : names) {
            auto attribute = ferrox::New<PlayerAttribute>();
            attribute->name = ferrox::NewString(name);
            list->Add(attribute);
        }
        return list;
    };
    // Wraps one player, "p-9", around the list it is given. Called with {}, it makes a player
    // whose attribute list is null, nested inside a list that is present.
    auto players = [](ferrox::Ref<List<ferrox::Ref<PlayerAttribute>>> list) {
        auto player = ferrox::New<PlayerAndAttributes>();
        player->playerInfo = ferrox::New<PlayerInfo>(ferrox::NewString("p-9"));
        player->attributes = std::move(list);
        auto all = List<ferrox::Ref<PlayerAndAttributes>>::New();
        all->Add(player);
        return all;
    };
    // The presence test looks at the request's own fields and not inside the lists: a nested
    // player without attributes and an attribute without a value are sent, while a null list at
    // the top is refused.
    const std::vector<WireCase> cases = {
        {"read no names",
         [&] { return facade.GetAttributes(S("p-1"), Texts({})); },
         "gsrq",
         {{"playerId", "text:p-1"}, {"attributeNames", "list:0"}}},
        {"read a null name list", [&] { return facade.GetAttributes(S("p-1"), {}); }, nullptr, {}},
        {"read without a player",
         [&] { return facade.GetAttributes({}, Texts({"a"})); },
         nullptr,
         {}},
        {"delete no names",
         [&] { return facade.DeleteAttributes(S("p-2"), Texts({})); },
         "datr",
         {{"playerId", "text:p-2"}, {"attributeNames", "list:0"}}},
        {"delete a null name list",
         [&] { return facade.DeleteAttributes(S("p-2"), {}); },
         nullptr,
         {}},
        {"set an attribute without a value",
         [&] { return facade.SetAttributes(S("p-3"), attributes({"rank"})); },
         "sasq",
         {{"playerId", "text:p-3"},
          {"attributes", "list:1"},
          {"attributes.0.name", "text:rank"},
          {"attributes.0.value", "null"}}},
        {"set a null attribute list",
         [&] { return facade.SetAttributes(S("p-3"), {}); },
         nullptr,
         {}},
        {"read for no players",
         [&] { return facade.GetAttributesForPlayers(Texts({}), Texts({"a"})); },
         "gasq",
         {{"playerIds", "list:0"}, {"attributeNames", "list:1"}}},
        {"read for a null player list",
         [&] { return facade.GetAttributesForPlayers({}, Texts({"a"})); },
         nullptr,
         {}},
        {"read for players without a name list",
         [&] { return facade.GetAttributesForPlayers(Texts({"p-4"}), {}); },
         nullptr,
         {}},
        {"set for a player without an attribute list",
         [&] { return facade.SetAttributesForPlayers(players({})); },
         "safq",
         {{"playerAndAttributes", "list:1"},
          {"playerAndAttributes.0.playerInfo.playerId", "text:p-9"},
          {"playerAndAttributes.0.attributes", "null"}}},
        {"set for a null player list",
         [&] { return facade.SetAttributesForPlayers({}); },
         nullptr,
         {}},
        {"delete all of an empty identifier",
         [&] { return facade.DeleteAllAttributes(S("")); },
         "daar",
         {{"playerId", "text:"}}},
        {"delete all without a player",
         [&] { return facade.DeleteAllAttributes({}); },
         nullptr,
         {}},
        {"read all of an empty identifier",
         [&] { return facade.GetAllAttributes(S("")); },
         "gaar",
         {{"playerId", "text:"}}},
        {"read all without a player", [&] { return facade.GetAllAttributes({}); }, nullptr, {}},
    };
    // Nothing in this test is answered, so the operations all come back waiting and the loop after
    // this call ends them.
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
}

// Counts the log lines of that level holding the text.
int LoggedCount(const std::string& part, LogLevel level) {
    // Locks for itself like the search with two parameters, and must likewise be called without
    // the lock held. It compares the level exactly and counts lines, not occurrences within a
    // line. It is used where a warning has to appear a given number of times and not just once.
    std::lock_guard guard(LoggedLock());
    int count = 0;
    for (const LoggedLine& line : Logged())
        count += line.level == level && line.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// The calendar and catalog requests refuse only a missing name or a missing list of those they
// test (the tag filter is not one); the two deprecated ones warn on every call, also when the
// request is then refused.
TEST_F(ApiTest, CalendarAndCatalogRequestsTestTheirListsAndTheDeprecatedOnesAlwaysWarn) {
    // The same order of declarations as in the other wire tests: lock, list, peer.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    // Emptied before the connection is made, because the counts at the end are absolute and lines
    // of an earlier test would add to them.
    ClearLogged();
    ConnectTo(peer, &RecordLine);
    VornonImpl& facade = *VornonImpl::Instance();
    // A state filter with one state in it. It arrives as the text "ACTIVE" under "stateFilter.0",
    // since enumerations inside lists travel by name too.
    auto active = [] {
        auto states = List<CalendarEventState>::New();
        states->Add(CalendarEventState::ACTIVE);
        return states;
    };
    // The sorting list may be empty, which means a present list with no orders; the case without a
    // sorting list passes {} and is refused.
    auto sorting = [](std::initializer_list<CatalogSort> orders) {
        auto list = List<CatalogSort>::New();
        for (CatalogSort order : orders)
            list->Add(order);
        return list;
    };
    // Times, offsets and page numbers are not tested: an offset of -60 is sent as it is. A null
    // tag filter is sent as null, but a null state filter in the same request is refused, so a new
    // field of this kind needs a look at which group it belongs to.
    const std::vector<WireCase> cases = {
        {"event",
         [&] { return facade.GetCalendarEvent(S("events"), S("spring"), -60); },
         "gceq",
         {{"eventName", "text:spring"},
          {"calendarName", "text:events"},
          {"timezone", "int32:-60"}}},
        {"event without a name",
         [&] { return facade.GetCalendarEvent(S("events"), {}, 0); },
         nullptr,
         {}},
        {"events without a tag filter",
         [&] { return facade.GetCalendarEvents(Texts({"events"}), 100, 200, 1, {}, active()); },
         "gcsq",
         {{"tagsFilter", "null"},
          {"calendarNames", "list:1"},
          {"startTime", "int64:100"},
          {"endTime", "int64:200"},
          {"timezone", "int32:1"},
          {"stateFilter.0", "text:ACTIVE"}}},
        {"events without a state filter",
         [&] { return facade.GetCalendarEvents(Texts({"events"}), 100, 200, 1, Texts({"t"}), {}); },
         nullptr,
         {}},
        {"events without calendars",
         [&] { return facade.GetCalendarEvents({}, 100, 200, 1, Texts({"t"}), active()); },
         nullptr,
         {}},
        {"summaries",
         [&] {
             return facade.GetCalendarEventSummaries(Texts({"events"}), Texts({"spring", "fall"}),
                                                     300, 400, 2);
         },
         "crsq",
         {{"eventNames", "list:2"},
          {"startTime", "int64:300"},
          {"endTime", "int64:400"},
          {"timezone", "int32:2"}}},
        {"summaries without event names",
         [&] { return facade.GetCalendarEventSummaries(Texts({"events"}), {}, 300, 400, 2); },
         nullptr,
         {}},
        {"summary",
         [&] { return facade.GetCalendarEventSummary(S("events"), S("winter"), 0); },
         "csrq",
         {{"eventName", "text:winter"}, {"calendarName", "text:events"}}},
        {"summary without a calendar",
         [&] { return facade.GetCalendarEventSummary({}, S("winter"), 0); },
         nullptr,
         {}},
        {"catalog in no order",
         [&] { return facade.GetCatalog(S("base"), Texts({}), sorting({}), 0, 25); },
         "gctq",
         {{"baseCatalogName", "text:base"},
          {"variantCatalogNames", "list:0"},
          {"sorting", "list:0"},
          {"productsPerPage", "int32:25"}}},
        {"catalog by price",
         [&] {
             return facade.GetCatalog(S("prices"), Texts({"v"}), sorting({CatalogSort::PRICE_DESC}),
                                      2, 10);
         },
         "gctq",
         {{"baseCatalogName", "text:prices"},
          {"sorting.0", "text:PRICE_DESC"},
          {"pageIndex", "int32:2"}}},
        {"catalog without a sorting list",
         [&] { return facade.GetCatalog(S("base"), Texts({}), {}, 0, 25); },
         nullptr,
         {}},
        {"catalog without variants",
         [&] { return facade.GetCatalog(S("base"), {}, sorting({}), 0, 25); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
    // One warning a call of a deprecated method, sent or refused: GetCalendarEvent was called
    // twice, GetCalendarEvents three times.
    EXPECT_EQ(LoggedCount("[VornonImpl] DEPRECATED - GetCalendarEventSummary() should be used "
                          "instead",
                          LogLevel::LOG_LEVEL_WARN),
              2);
    // The second warning names another replacement, so each of the two texts counts the calls of
    // one method.
    EXPECT_EQ(LoggedCount("[VornonImpl] DEPRECATED - GetCalendarEventSummaries() should be used "
                          "instead",
                          LogLevel::LOG_LEVEL_WARN),
              3);
    // The sum, 2 and 3, is compared with all lines that hold "DEPRECATED". A sixth line would mean
    // that one of the other methods in the table, the summaries or the catalog, has begun to warn.
    EXPECT_EQ(LoggedCount("DEPRECATED", LogLevel::LOG_LEVEL_WARN), 5);
}

// The requests that create, check, rename, hand over, open or close and delete a group refuse
// only a missing name, type, attribute list, new name or player; the short creation leaves the
// two uniqueness flags unset (null on the wire), the full one sends them as given, false too.
TEST_F(ApiTest, GroupLifecycleRequestsTestOnlyPresenceAndTheShortCreationLeavesTheFlagsUnset) {
    // Declared ahead of the peer, which records through the service function from its own thread.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Builds group attributes with names and no values; called with {}, it gives the empty list
    // that lets a group creation pass.
    auto attributes = [](std::initializer_list<const char*> names) {
        auto list = List<ferrox::Ref<GroupAttribute>>::New();
        for (const char* name : names) {
            auto attribute = ferrox::New<GroupAttribute>();
            attribute->name = ferrox::NewString(name);
            list->Add(attribute);
        }
        return list;
    };
    // The first two cases differ in the uniqueness flags: false is a value and arrives as
    // "bool:false", while the short form leaves them unset and they arrive as "null". A check for
    // falsehood alone could not tell these apart.
    const std::vector<WireCase> cases = {
        {"create with both flags false",
         [&] {
             // The enumeration is named here through the request class and in the next case by its
             // short name. Both are accepted for the same parameter.
             return facade.CreateGroup(S("G1"), S("Alliance"), attributes({}), false,
                                       CreateGroupRequest::OwnerAbandonBehaviour::FORBID, false,
                                       false);
         },
         "cgrq",
         {{"groupName", "text:G1"},
          {"groupType", "text:Alliance"},
          {"attributes", "list:0"},
          {"isGroupOpen", "bool:false"},
          {"ownerAbandonBehaviour", "text:FORBID"},
          {"uniqueInvitesOnly", "bool:false"},
          {"uniqueJoinRequestsOnly", "bool:false"}}},
        {"create, short",
         [&] {
             return facade.CreateGroup(S("G2"), S("Alliance"), attributes({"motto"}), true,
                                       OwnerAbandonBehaviour::DELETE_GROUP);
         },
         "cgrq",
         {{"groupName", "text:G2"},
          {"attributes", "list:1"},
          {"isGroupOpen", "bool:true"},
          {"ownerAbandonBehaviour", "text:DELETE_GROUP"},
          {"uniqueInvitesOnly", "null"},
          {"uniqueJoinRequestsOnly", "null"}}},
        {"create without attributes",
         [&] {
             return facade.CreateGroup(S("G1"), S("Alliance"), {}, true,
                                       OwnerAbandonBehaviour::PROMOTE_ELDEST, true, true);
         },
         nullptr,
         {}},
        {"create without attributes, short",
         [&] {
             return facade.CreateGroup(S("G1"), S("Alliance"), {}, true,
                                       OwnerAbandonBehaviour::PROMOTE_ELDEST);
         },
         nullptr,
         {}},
        {"create without a type",
         [&] {
             return facade.CreateGroup(S("G1"), {}, attributes({}), true,
                                       OwnerAbandonBehaviour::PROMOTE_ELDEST);
         },
         nullptr,
         {}},
        {"check an empty name and type",
         [&] { return facade.CheckGroupName(S(""), S("")); },
         "cgnq",
         {{"groupName", "text:"}, {"groupType", "text:"}}},
        {"check without a type", [&] { return facade.CheckGroupName(S("G3"), {}); }, nullptr, {}},
        {"rename",
         [&] { return facade.ChangeGroupName(S("G3"), S("Alliance"), S("G4")); },
         "cgxq",
         {{"newGroupName", "text:G4"}, {"groupName", "text:G3"}, {"groupType", "text:Alliance"}}},
        {"rename without a new name",
         [&] { return facade.ChangeGroupName(S("G3"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"hand over",
         [&] { return facade.ChangeGroupOwner(S("G5"), S("Alliance"), S("p-9")); },
         "cgoq",
         {{"playerId", "text:p-9"}, {"groupName", "text:G5"}}},
        {"hand over to nobody",
         [&] { return facade.ChangeGroupOwner(S("G5"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"close",
         [&] { return facade.SetGroupStatus(S("G6"), S("Alliance"), false); },
         "sgsq",
         {{"groupName", "text:G6"}, {"isGroupOpen", "bool:false"}}},
        {"open a group without a name",
         [&] { return facade.SetGroupStatus({}, S("Alliance"), true); },
         nullptr,
         {}},
        {"read the status",
         [&] { return facade.GetGroupStatus(S("G7"), S("Alliance")); },
         "ggsq",
         {{"groupName", "text:G7"}, {"groupType", "text:Alliance"}}},
        {"read the status without a type",
         [&] { return facade.GetGroupStatus(S("G7"), {}); },
         nullptr,
         {}},
        {"delete",
         [&] { return facade.DeleteGroup(S("G8"), S("Alliance")); },
         "dgrq",
         {{"groupName", "text:G8"}, {"groupType", "text:Alliance"}}},
        {"delete without a name",
         [&] { return facade.DeleteGroup({}, S("Alliance")); },
         nullptr,
         {}},
    };
    std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    // The default time-out is armed; a time-out of 0 arms none, and the request still goes out.
    VornonClient& client = *VornonClient::Instance();
    // Guards the front() on the next line, which is not defined for an empty vector.
    ASSERT_FALSE(operations.empty());
    // The client files its time-outs by transaction. Nothing in this test is answered and the
    // first operation has not been cancelled yet, so its timer must still be there.
    EXPECT_TRUE(client.HasTimeout(operations.front()->transaction()));
    ferrox::Ref<VornonMessage> untimed =
        facade.SetGroupStatus(S("G9"), S("Alliance"), true, nullptr, 0.0f);
    // The result is tested before it is used, since the full form of a method answers null when it
    // had to report an error.
    ASSERT_TRUE(untimed);
    EXPECT_EQ(untimed->state(), VornonMessage::State::WAITING);
    EXPECT_EQ(untimed->timeout, 0.0f);
    EXPECT_FALSE(client.HasTimeout(untimed->transaction()));
    // Added to the others so that the loop at the end cancels it as well; with no timer, nothing
    // else would end it.
    operations.push_back(untimed);
    // An expectation and not an assertion, so that the operations are still cancelled when the
    // request does not arrive. The group name "G9" separates it from the "sgsq" request of the
    // table, which is for "G6".
    EXPECT_TRUE(Pump([&] {
        std::lock_guard guard(lock);
        for (const auto& [code, document] : arrived)
            if (code == "sgsq" && FieldOnTheWire(document, "groupName") == "text:G9")
                return true;
        return false;
    }));
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
}

// The chat requests and the group requests of membership, search and listing test only that
// their texts and lists are present: empty texts and lists, negative pages and a minimum above
// the maximum go out as given, the search's page size before its page index.
TEST_F(ApiTest, ChatAndGroupListingRequestsTestOnlyPresenceAndSendWhatTheirCallersGive) {
    // What the peer's thread records into outlives the peer, which stops that thread.
    std::mutex lock;
    // The text of a room message counts as present when it is empty, so the recorder is expected
    // to see it; only the null ones must not turn up here.
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // The request for the joined rooms has no field of its own to be recognised by, so its row
    // expects "roomName" to be absent, which holds for it. A random group search with a minimum of
    // 10 and a maximum of 1 goes out unchanged: the two are not compared before sending.
    const std::vector<WireCase> cases = {
        {"joined rooms, without arguments",
         [&] { return facade.GetJoinedRooms(); },
         "gjrq",
         {{"roomName", "absent"}}},
        {"players in a room",
         [&] { return facade.GetPlayersInRoom(S("lobby")); },
         "gurq",
         {{"roomName", "text:lobby"}}},
        {"players in no room", [&] { return facade.GetPlayersInRoom({}); }, nullptr, {}},
        {"join a room of an empty name",
         [&] { return facade.JoinRoom(S("")); },
         "jrm",
         {{"roomName", "text:"}}},
        {"join no room", [&] { return facade.JoinRoom({}); }, nullptr, {}},
        {"leave a room",
         [&] { return facade.LeaveRoom(S("trade")); },
         "lrm",
         {{"roomName", "text:trade"}}},
        {"leave no room", [&] { return facade.LeaveRoom({}); }, nullptr, {}},
        {"an empty room message",
         [&] { return facade.SendRoomMessage(S("lobby"), S("")); },
         "srmg",
         {{"room", "text:lobby"}, {"message", "text:"}}},
        {"a room message without its text",
         [&] { return facade.SendRoomMessage(S("lobby"), {}); },
         nullptr,
         {}},
        {"a room message to no room",
         [&] { return facade.SendRoomMessage({}, S("hi")); },
         nullptr,
         {}},
        {"a private message",
         [&] { return facade.SendPrivateMessage(S("p-2"), S("hi")); },
         "spmg",
         {{"to", "text:p-2"}, {"message", "text:hi"}}},
        {"a private message to nobody",
         [&] { return facade.SendPrivateMessage({}, S("hi")); },
         nullptr,
         {}},
        {"a private message without its text",
         [&] { return facade.SendPrivateMessage(S("p-2"), {}); },
         nullptr,
         {}},
        {"metadata of no groups (an empty list)",
         [&] { return facade.GetGroupsMetaData(List<ferrox::Ref<GroupDescriptor>>::New()); },
         "gmdq",
         {{"groups", "list:0"}}},
        {"metadata without a list", [&] { return facade.GetGroupsMetaData({}); }, nullptr, {}},
        {"a page of members",
         [&] { return facade.GetMyGroupMembers(S("A1"), S("Alliance"), 2, 50); },
         "ggmq",
         {{"groupName", "text:A1"},
          {"groupType", "text:Alliance"},
          {"pageIndex", "int32:2"},
          {"memberSize", "int32:50"}}},
        {"members of a group without a type",
         [&] { return facade.GetMyGroupMembers(S("A1"), {}, 0, 10); },
         nullptr,
         {}},
        {"the own groups' metadata, a negative page",
         [&] { return facade.GetMyGroupsMetaData(-1, 0); },
         "mgmq",
         {{"pageIndex", "int32:-1"}, {"pageSize", "int32:0"}}},
        {"the own groups of a type",
         [&] { return facade.GetMyGroups(S("Alliance")); },
         "gmgq",
         {{"groupType", "text:Alliance"}}},
        {"the own groups of no type", [&] { return facade.GetMyGroups({}); }, nullptr, {}},
        {"random groups, the minimum above the maximum",
         [&] { return facade.GetRandomGroups(S("Alliance"), 10, 1, 5); },
         "grgq",
         {{"groupType", "text:Alliance"},
          {"groupSizeMin", "int32:10"},
          {"groupSizeMax", "int32:1"},
          {"maxGroupsReturned", "int32:5"}}},
        {"random groups of no type",
         [&] { return facade.GetRandomGroups({}, 1, 1024, 5); },
         nullptr,
         {}},
        {"leave a group",
         [&] { return facade.LeaveGroup(S("A1"), S("Alliance")); },
         "lgpq",
         {{"groupName", "text:A1"}, {"groupType", "text:Alliance"}}},
        {"leave a group without a name",
         [&] { return facade.LeaveGroup({}, S("Alliance")); },
         nullptr,
         {}},
        {"remove a member",
         [&] { return facade.RemovePlayerFromGroup(S("A1"), S("Alliance"), S("p-9")); },
         "rpgq",
         {{"playerId", "text:p-9"}, {"groupName", "text:A1"}}},
        {"remove nobody",
         [&] { return facade.RemovePlayerFromGroup(S("A1"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"search by an empty text, the page size given before the page",
         [&] {
             // The arguments 20 and 0 are the page size and the page index, in this order. The
             // expected fields would come out exchanged if the method took them the other way
             // round.
             return facade.SearchForGroups(SearchForGroupsRequest::SearchType::STARTS_WITH, S(""),
                                           S("Alliance"), 20, 0);
         },
         "sfgq",
         {{"searchString", "text:"},
          {"searchType", "text:STARTS_WITH"},
          {"groupType", "text:Alliance"},
          {"pageSize", "int32:20"},
          {"pageIndex", "int32:0"}}},
        {"search without a text",
         [&] {
             return facade.SearchForGroups(SearchForGroupsRequest::SearchType::CONTAINS, {},
                                           S("Alliance"), 20, 0);
         },
         nullptr,
         {}},
        {"search without a type",
         [&] {
             return facade.SearchForGroups(SearchForGroupsRequest::SearchType::CONTAINS, S("wo"),
                                           {}, 20, 0);
         },
         nullptr,
         {}},
    };
    // Not const, unlike in most of the tests, because one more operation is added below.
    std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    // A time-out of 0 arms none, and the request still waits for its answer.
    ferrox::Ref<VornonMessage> untimed = facade.GetMyGroups(S("Guild"), nullptr, 0.0f);
    ASSERT_TRUE(untimed);
    EXPECT_EQ(untimed->state(), VornonMessage::State::WAITING);
    EXPECT_FALSE(VornonClient::Instance()->HasTimeout(untimed->transaction()));
    operations.push_back(untimed);
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
}

// The mail requests refuse only a missing identifier, sender, recipient, subject or body, the
// first missing in that order; pages, sizes, tags and expiry dates go out as given, and the
// shorter overloads send null tags and no expiry date.
TEST_F(ApiTest, MailRequestsTestOnlyPresenceAndSendPagesTagsAndExpiryAsGiven) {
    // The recorder's lock, as in the tests above; the service function and ExpectOnTheWire share
    // it.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Midnight of 1 January 2000 in UTC. From 1970 that is 30 years with 7 leap days, 10957 days
    // of 86400 seconds, hence the 946684800000 milliseconds expected in the table. The kind is
    // given as UTC so that the time zone of the machine plays no part.
    const System::DateTime past =
        System::DateTime::Create(2000, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc);
    // Each mail has another sender, which is its first field and so tells the sent mails apart.
    // The short forms send tags and expiry as null. A date that has passed and a page of -1 are
    // sent all the same.
    const std::vector<WireCase> cases = {
        {"send with no expiry date",
         [&] {
             // The expiry date is an optional value; std::nullopt and the short form without it
             // lead to the same null on the wire.
             return facade.SendMail(S("p-1"), S("p-2"), S("s"), S("b"), Texts({"alliance"}),
                                    std::nullopt);
         },
         "smmg",
         {{"fromPlayerId", "text:p-1"},
          {"toPlayerId", "text:p-2"},
          {"subject", "text:s"},
          {"body", "text:b"},
          {"tags", "list:1"},
          {"expiryDate", "null"}}},
        {"send, short, without tags",
         [&] { return facade.SendMail(S("p-3"), S("p-2"), S("s"), S("b"), {}); },
         "smmg",
         {{"fromPlayerId", "text:p-3"}, {"tags", "null"}, {"expiryDate", "null"}}},
        {"send expiring in the past",
         [&] { return facade.SendMail(S("p-4"), S("p-2"), S("s"), S("b"), Texts({}), past); },
         "smmg",
         {{"fromPlayerId", "text:p-4"}, {"expiryDate", "date:946684800000"}}},
        {"send an empty subject and body",
         [&] { return facade.SendMail(S("p-5"), S("p-2"), S(""), S(""), Texts({})); },
         "smmg",
         {{"fromPlayerId", "text:p-5"}, {"subject", "text:"}, {"body", "text:"}}},
        {"send without a sender",
         [&] { return facade.SendMail({}, S("p-2"), S("s"), S("b"), Texts({})); },
         nullptr,
         {}},
        {"send to nobody",
         [&] { return facade.SendMail(S("p-1"), {}, S("s"), S("b"), Texts({}), past); },
         nullptr,
         {}},
        {"send without a subject",
         [&] { return facade.SendMail(S("p-1"), S("p-2"), {}, S("b"), Texts({})); },
         nullptr,
         {}},
        {"send without a body",
         [&] { return facade.SendMail(S("p-1"), S("p-2"), S("s"), {}, Texts({}), past); },
         nullptr,
         {}},
        {"delete the read mail, no tags",
         [&] { return facade.DeleteReadMailMessages(S("p-1"), {}); },
         "drmq",
         {{"recipientPlayerId", "text:p-1"}, {"tags", "null"}}},
        {"delete the read mail of nobody",
         [&] { return facade.DeleteReadMailMessages({}, Texts({"alliance"})); },
         nullptr,
         {}},
        {"mark all read, no tags",
         [&] { return facade.MarkMailMessagesAsRead(S("p-1"), {}); },
         "mmrq",
         {{"recipientPlayerId", "text:p-1"}, {"tags", "null"}}},
        {"mark all read of nobody",
         [&] { return facade.MarkMailMessagesAsRead({}, Texts({"alliance"})); },
         nullptr,
         {}},
        {"a page before the first, short",
         [&] { return facade.GetMail(-1, 0, true); },
         "gmmg",
         {{"page", "int32:-1"},
          {"size", "int32:0"},
          {"unreadMessagesOnly", "bool:true"},
          {"tags", "null"}}},
        {"a page with tags",
         [&] { return facade.GetMail(2, 20, false, Texts({"alliance"})); },
         "gmmg",
         {{"page", "int32:2"},
          {"size", "int32:20"},
          {"unreadMessagesOnly", "bool:false"},
          {"tags", "list:1"}}},
        {"sent mail, short",
         [&] { return facade.GetSentMailMessages(-3, -1); },
         "gsmq",
         {{"page", "int32:-3"}, {"size", "int32:-1"}, {"tags", "null"}}},
        {"sent mail with tags",
         [&] {
             // This case and the short one before it have the same code, and their page numbers, 0
             // and -3, tell them apart.
             return facade.GetSentMailMessages(0, 20, Texts({"a", "b"}));
         },
         "gsmq",
         {{"page", "int32:0"}, {"tags", "list:2"}}},
        {"inbox status, short",
         [&] { return facade.GetInboxStatus(); },
         "gisq",
         {{"tags", "null"}}},
        {"inbox status with tags",
         [&] { return facade.GetInboxStatus(Texts({"alliance"})); },
         "gisq",
         {{"tags", "list:1"}}},
        {"delete an empty id", [&] { return facade.DeleteMail(S("")); }, "dmmg", {{"id", "text:"}}},
        {"delete without an id", [&] { return facade.DeleteMail({}); }, nullptr, {}},
        {"mark read an empty id",
         [&] { return facade.MarkMailAsRead(S("")); },
         "mmmr",
         {{"id", "text:"}}},
        {"mark read without an id", [&] { return facade.MarkMailAsRead({}); }, nullptr, {}},
        {"read an empty id",
         [&] { return facade.GetMailMessageById(S("")); },
         "gmiq",
         {{"id", "text:"}}},
        {"read without an id", [&] { return facade.GetMailMessageById({}); }, nullptr, {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // With several fields missing, the first in the order sender, recipient, subject, body is
    // the one reported.
    struct Missing {
        // The body is not part of the row because it is null in each of them; the last column is
        // the field that must be named.
        const char* from;
        const char* to;
        const char* subject;
        const char* first;
    };
    // From row to row one more field is present, so the first gap moves along: with only the
    // sender given, recipient, subject and body are all missing and the recipient is named.
    const Missing missing[] = {
        {nullptr, nullptr, nullptr, "fromPlayerId"},
        {"p-1", nullptr, nullptr, "toPlayerId"},
        {"p-1", "p-2", nullptr, "subject"},
        {"p-1", "p-2", "s", "body"},
    };
    // Turns a null pointer into a null text instead of handing it to S, which is meant for real
    // characters.
    auto text = [](const char* value) { return value ? S(value) : ferrox::StringRef(); };
    for (const Missing& m : missing) {
        // The request is built and tested directly, without an operation or a client, so the order
        // of the fields is checked apart from any sending.
        auto request = ferrox::New<SendMailRequest>(text(m.from), text(m.to), text(m.subject),
                                                    ferrox::StringRef());
        EXPECT_EQ(FirstMissingField(request.Get()), m.first);
    }
}

// Every shorter overload lets an error reach its caller; its full form reports the error and
// answers null. A request that fails at once while disconnected runs its raising callback
// inside the call.
TEST_F(ApiTest, TheShorterOverloadsLetAnErrorReachTheirCaller) {
    // The test does not connect. Each call therefore fails at once with a send error and runs the
    // raising callback before it returns.
    VornonImpl& facade = *VornonImpl::Instance();
    auto raising = [](VornonMessage&) { ferrox::RaiseArgument("a callback that fails"); };
    auto attributes = [] { return List<ferrox::Ref<GroupAttribute>>::New(); };
    // Both forms of one method, called with the same values as far as the short one takes them, so
    // that the difference in the result comes from the overload.
    struct Case {
        const char* what;
        std::function<ferrox::Ref<VornonMessage>()> full;
        std::function<ferrox::Ref<VornonMessage>()> shorter;
    };
    // The short forms drop the optional tail of the full ones, such as flags, tags, sort order or
    // expiry, and keep the callback last. A method that gains a short overload belongs in this
    // table.
    const Case cases[] = {
        {"CreateGroup",
         [&] {
             return facade.CreateGroup(S("G1"), S("Alliance"), attributes(), true,
                                       OwnerAbandonBehaviour::FORBID, true, false, raising);
         },
         [&] {
             return facade.CreateGroup(S("G1"), S("Alliance"), attributes(), true,
                                       OwnerAbandonBehaviour::FORBID, raising);
         }},
        {"GetInboxStatus", [&] { return facade.GetInboxStatus(Texts({"a"}), raising); },
         [&] { return facade.GetInboxStatus(raising); }},
        {"GetMail", [&] { return facade.GetMail(0, 20, false, Texts({"a"}), raising); },
         [&] { return facade.GetMail(0, 20, false, raising); }},
        {"GetSentMailMessages",
         [&] { return facade.GetSentMailMessages(0, 20, Texts({}), raising); },
         [&] { return facade.GetSentMailMessages(0, 20, raising); }},
        {"SendMail",
         [&] {
             return facade.SendMail(S("p-1"), S("p-2"), S("s"), S("b"), Texts({}), std::nullopt,
                                    raising);
         },
         [&] { return facade.SendMail(S("p-1"), S("p-2"), S("s"), S("b"), Texts({}), raising); }},
        {"GetLeaderboardEntriesByScoreRange",
         [&] {
             return facade.GetLeaderboardEntriesByScoreRange(
                 S("power"), 0, 10, 0, 10, EntityType::PLAYER, LeaderboardSortingOrder::DEFAULT,
                 raising);
         },
         [&] {
             return facade.GetLeaderboardEntriesByScoreRange(S("power"), 0, 10, 0, 10,
                                                             EntityType::PLAYER, raising);
         }},
        {"SendGroupPushNotification",
         [&] {
             return facade.SendGroupPushNotification(Groups({"A1"}), S("m"), {}, {}, {}, {}, 0, {},
                                                     {}, {}, {}, raising);
         },
         [&] {
             return facade.SendGroupPushNotification(Groups({"A1"}), S("m"), {}, {}, {}, raising);
         }},
        {"SendPlayerPushNotification",
         [&] {
             return facade.SendPlayerPushNotification(Texts({"p-1"}), S("m"), {}, {}, {}, {}, 0, {},
                                                      {}, {}, {}, raising);
         },
         [&] {
             return facade.SendPlayerPushNotification(Texts({"p-1"}), S("m"), {}, {}, {}, raising);
         }},
    };
    // The full form turns the error into a null result; the short one raises the script exception.
    // A caller who moves from one to the other has to change how he looks for the failure.
    for (const Case& c : cases) {
        EXPECT_EQ(c.full(), nullptr) << c.what;
        EXPECT_THROW(c.shorter(), ferrox::ScriptException) << c.what;
    }
}

// The same routing as in the test of the router, but through the facade, which has a router of its
// own: the test adds callbacks and never subscribes anything itself.
TEST_F(ApiTest, TheFacadeRoutesTheChatGroupAndMailNotifications) {
    EdgePeer peer;
    // The answer to joining the room is followed by a room message and a group invitation, in this
    // order, and the list at the end expects the callbacks in that order too.
    peer.SetAnswer(
        "jrm", {"jrmx",
                {},
                {{"rrmg", Document([](bson_t* d) {
                      BSON_APPEND_UTF8(d, "room", "lobby");
                      BSON_APPEND_UTF8(d, "message", "hello");
                  })},
                 {"grin", Document([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "A1"); })}}});
    ConnectTo(peer);
    // Static for the delegates, which cannot capture, and emptied for a repeated run.
    static std::vector<std::string> s_Seen;
    s_Seen.clear();
    auto room = OnMessageDelegate::Static([](ferrox::ObjectRef o) {
        s_Seen.push_back("room:" +
                         static_cast<ReceiveRoomMessageNotification*>(o.Get())->message->ToUtf8());
    });
    auto invite = OnMessageDelegate::Static([](ferrox::ObjectRef) { s_Seen.push_back("invite"); });
    // Through the facade's interface, as the game reaches it.
    Vorn::Vornon::Vornon& facade = *Vorn::Vornon::Vornon::Instance();
    facade.AddReceiveRoomMessageCallback(room);
    facade.AddGroupInviteCallback(invite);
    // Added twice and then removed once, so one occurrence is left and the invitation is noted a
    // single time.
    facade.AddGroupInviteCallback(invite);
    facade.RemoveGroupInviteCallback(invite);
    facade.RemoveMailMessageCallback(room); // never added: nothing changes

    int done = 0;
    facade.JoinRoom(S("lobby"), [&](VornonMessage&) { ++done; });
    // Waits for the callback of the request and for the notifications, because the notifications
    // come after the answer and may need further frames.
    ASSERT_TRUE(Pump([&] { return done == 1 && s_Seen.size() == 2; }));
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"room:hello", "invite"}));
    // The facade outlives the test, so the delegates are taken off again; otherwise a notification
    // in a later test would still write into this vector.
    facade.RemoveReceiveRoomMessageCallback(room);
    facade.RemoveGroupInviteCallback(invite);
}

// A request that fails at once runs its callback inside the facade method: whatever that
// callback raises, a script error or a native one, is logged as an error report and the method
// answers null.
TEST_F(ApiTest, AFacadeMethodReportsAnyCallbackFaultAndAnswersNull) {
    // The facade is initialised here only to install the log callback; there is no connection,
    // which is what makes the request fail inside the call.
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", nullptr, &RecordLine, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    VornonImpl& facade = *VornonImpl::Instance();
    // The text the callback raises is looked for in the log with "Details: " before it, so the
    // report must contain the cause and not merely say that something went wrong.
    struct Case {
        const char* what;
        VornonMessage::OnResponse callback;
        const char* details;
    };
    // One callback raises an exception of the script runtime, the other one derived from
    // std::exception. Both kinds have to be caught on the way, and both cases must give the same
    // result.
    const Case cases[] = {
        {"script", [](VornonMessage&) { ferrox::RaiseArgument("script fault"); },
         "Details: script fault"},
        {"native", [](VornonMessage&) { throw std::runtime_error("native fault"); },
         "Details: native fault"},
    };
    for (const Case& c : cases) {
        ClearLogged();
        // Declared outside the macro, because the assignment happens inside EXPECT_NO_THROW and
        // the value is needed after it.
        ferrox::Ref<VornonMessage> operation;
        EXPECT_NO_THROW(operation = facade.GetMail(1, 10, true, Texts({"alliance"}), c.callback))
            << c.what;
        EXPECT_EQ(operation, nullptr) << c.what;
        EXPECT_TRUE(Logged(c.details, LogLevel::LOG_LEVEL_ERROR)) << c.what;
    }
}

// Follows one operation through four sendings. Each takes a new transaction, so a late answer to a
// sending that was given up does not match the operation any more.
TEST_F(ApiTest, ResendGoesOutUnderANewTransaction) {
    EdgePeer peer; // "lgpq" is not answered until the answer is set below
    ConnectTo(peer);
    ferrox::Ref<VornonMessage> operation = VornonRequests::LeaveGroup(S("A1"), S("Alliance"));
    ASSERT_TRUE(operation);
    const std::string first = operation->transaction();
    // Resend does not need a finished operation: the state is waiting before and after. What
    // changes is the transaction, which is also written into the request.
    operation->Resend(); // still waiting: the first sending is given up
    const std::string second = operation->transaction();
    EXPECT_NE(second, first);
    EXPECT_EQ(operation->request()->passthrough->ToUtf8(), second);
    EXPECT_EQ(operation->state(), VornonMessage::State::WAITING);
    // Both sendings must have reached the peer before it gets an answer to give. Otherwise the
    // answer could meet one of these first two, and the steps after this would not start from a
    // waiting operation.
    ASSERT_TRUE(Pump([&] { return ReceivedWithCode(peer, "lgpq").size() == 2; }));

    peer.SetAnswer("lgpq", {"lgpp", {}, {}});
    int calls = 0;
    // Send on a waiting operation does not send again, which the total of four at the end
    // confirms; it is Resend that puts the third request on the wire.
    operation->Send([&](VornonMessage&) { ++calls; }); // waiting: neither registered nor sent
    operation->Resend();
    ASSERT_TRUE(Pump([&] { return operation->complete(); }));
    EXPECT_TRUE(operation->succeeded());
    // The answer that completed the operation carries the current transaction, so it belongs to
    // the third sending and not to one of the earlier two.
    EXPECT_EQ(operation->response()->passthrough->ToUtf8(), operation->transaction());
    const std::string third = operation->transaction();
    // A completed operation sent again takes a new identifier too.
    operation->Resend();
    // The new identifier is in place as soon as Resend returns, before a frame has run.
    EXPECT_NE(operation->transaction(), third);
    ASSERT_TRUE(Pump([&] { return operation->complete(); }));
    const std::vector<PeerMessage> sent = ReceivedWithCode(peer, "lgpq");
    // The sum of the steps: the first sending, the resend while waiting, the resend after the
    // answer was set and the one after completion. The set behind it shows that no two of the four
    // shared a passthrough.
    ASSERT_EQ(sent.size(), 4u);
    std::set<std::string> passthroughs;
    for (const PeerMessage& m : sent)
        passthroughs.insert(m.strings.at("passthrough"));
    EXPECT_EQ(passthroughs.size(), 4u);
}

// An operation needs a request to be made; one whose request was taken away while it waits
// keeps waiting under its transaction when it is sent again.
TEST_F(ApiTest, AnOperationWithoutARequestRaisesAndKeepsItsSending) {
    // The operation is refused when it is made, so a missing request does not come to light only
    // at sending.
    EXPECT_THROW(VornonMessage::Make({}, ferrox::ClassOf<LeaveGroupResponse>()),
                 ferrox::ScriptException);
    EdgePeer peer; // "lgpq" is not answered
    ConnectTo(peer);
    ferrox::Ref<VornonMessage> operation = VornonRequests::LeaveGroup(S("A1"), S("Alliance"));
    ASSERT_TRUE(operation);
    const std::string transaction = operation->transaction();
    // Taking the request away does not end the sending that is under way; the operation keeps its
    // state and its transaction.
    operation->set_request({});
    // The missing request has to be noticed before the old sending is given up. The two checks
    // after this fail if Resend takes a new transaction first and raises afterwards.
    EXPECT_THROW(operation->Resend(), ferrox::ScriptException);
    EXPECT_EQ(operation->state(), VornonMessage::State::WAITING);
    EXPECT_EQ(operation->transaction(), transaction);
    // Cancel completes the operation although it has no request, so no step on that way may rely
    // on having one.
    operation->Cancel();
    EXPECT_TRUE(operation->failed());
}

// The line at info level names the class and the transaction, enough to follow a request through
// the log; the content, which may be private text, is kept to the debug level. The same sentence
// is therefore searched at both levels.
TEST_F(ApiTest, TheInfoLogNamesRequestsAndTheDebugLogHasTheirText) {
    EdgePeer peer;
    peer.SetAnswer("srmg", {"srmq", {}, {}});
    ClearLogged();
    ConnectTo(peer, &RecordLine);
    int done = 0;
    ferrox::Ref<VornonMessage> operation = VornonImpl::Instance()->SendRoomMessage(
        S("lobby"), S("meet at the gate"), [&](VornonMessage&) { ++done; });
    ASSERT_TRUE(Pump([&] { return done == 1; }));
    // The transaction is part of the expected line, so the line is this operation's and not that
    // of some other request.
    EXPECT_TRUE(Logged("Sending SendRoomMessageRequest (passthrough " + operation->transaction(),
                       LogLevel::LOG_LEVEL_INFO));
    EXPECT_TRUE(Logged("meet at the gate", LogLevel::LOG_LEVEL_DEBUG));
    EXPECT_FALSE(Logged("meet at the gate", LogLevel::LOG_LEVEL_INFO));
    EXPECT_TRUE(Logged("Received SendRoomMessageResponse (passthrough", LogLevel::LOG_LEVEL_INFO));
}

// A callback may look at the log or report further, so the order matters: the line that explains
// the completion and the one that notes it are both written before the callback runs. The test
// looks for them from inside the callback.
TEST_F(ApiTest, EachLocalCompletionLogsItsLinesBeforeTheCallbackRuns) {
    EdgePeer peer; // answers neither request: only the operation itself completes them
    ConnectTo(peer, &RecordLine);
    struct Case {
        const char* what;
        // Takes the callback as its argument, so that the loop can supply one that inspects the
        // log while the operation is completing.
        std::function<ferrox::Ref<VornonMessage>(VornonMessage::OnResponse)> run;
        const char* line;
        LogLevel level;
    };
    const Case cases[] = {
        {"invalid",
         [](VornonMessage::OnResponse done) {
             // The missing message text makes the operation complete while this call is still
             // running.
             return VornonRequests::SendRoomMessage(S("lobby"), {}, std::move(done));
         },
         "The value of a parameter in the request was not within an expected range, or was null "
         "where a value was needed.",
         LogLevel::LOG_LEVEL_ERROR},
        {"cancelled",
         [](VornonMessage::OnResponse done) {
             // The cancellation is part of the case, so that in both rows the callback has run by
             // the time the operation is returned.
             auto operation = VornonRequests::LeaveGroup(S("A1"), S("Alliance"), std::move(done));
             operation->Cancel();
             return operation;
         },
         "Request cancelled.", LogLevel::LOG_LEVEL_INFO},
    };
    for (const Case& c : cases) {
        ClearLogged();
        bool lineFirst = false, completedFirst = false;
        int calls = 0;
        // Notes what the log holds at this moment, and the checks come after the call. Looking
        // only afterwards could not tell whether the lines were there before the callback or were
        // written after it.
        ferrox::Ref<VornonMessage> operation = c.run([&](VornonMessage&) {
            ++calls;
            lineFirst = Logged(c.line, c.level);
            completedFirst = Logged("VornonMessage: Completed request", LogLevel::LOG_LEVEL_DEBUG);
        });
        ASSERT_TRUE(operation) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_TRUE(lineFirst) << c.what;
        EXPECT_TRUE(completedFirst) << c.what;
        // A cancel after completion only logs its line: nothing completes twice.
        ClearLogged();
        // The operation is complete by now. This cancel writes its line again, which the search
        // finds at info level, but there is no second completion line and the count of calls stays
        // at 1.
        operation->Cancel();
        EXPECT_TRUE(Logged("Request cancelled.", LogLevel::LOG_LEVEL_INFO)) << c.what;
        EXPECT_FALSE(Logged("VornonMessage: Completed request", LogLevel::LOG_LEVEL_DEBUG))
            << c.what;
        EXPECT_EQ(calls, 1) << c.what;
    }
}

// Two families that have rules of their own. Document reads and writes with a callback wait the
// longer document time, deletions the usual one; the queued item requests look into their accounts
// and not only at whether they are present.
TEST_F(ApiTest, DocumentAndQueuedItemRequestsTestTheirOwnFieldsAndWaitTheirOwnTime) {
    EdgePeer peer; // answers none of them: the valid ones wait until cancelled
    ConnectTo(peer);
    VornonImpl* facade = VornonImpl::Instance();
    // Makes a player's account. A null argument leaves the owner unset, so that the tests can
    // build an account that exists but names nobody.
    auto account = [](const char* owner) {
        auto a = ferrox::New<EscrowAccount>();
        a->ownerType = EscrowOwnerType::PLAYER;
        a->ownerId = owner ? S(owner) : ferrox::StringRef();
        return a;
    };
    auto items = [] { return List<ferrox::Ref<EscrowItem>>::New(); };
    auto bytes = [] { return ferrox::ArrayRef<std::uint8_t>::New(3); };
    using Send = std::function<ferrox::Ref<VornonMessage>(VornonMessage::OnResponse)>;
    // A null code marks a refused row as in the wire tables, and its time is then not looked at.
    // This table adds the expected time-out, which is why it does not use the shared helper.
    struct Case {
        const char* what;
        Send send;
        const char* code; // null: refused before sending
        float timeout;
    };
    // The two waits are given short names because the difference between them is what the table is
    // about.
    const float plain = VornonMessage::DEFAULT_TIMEOUT;
    const float document = VornonMessage::DEFAULT_DOCUMENT_TIMEOUT;
    // Null tags and a null owner are sent in the document requests. A missing identifier is
    // refused, and so is a queue request whose source or target account has no owner; empty item
    // lists are sent. The codes of the sent rows all differ, so one code stands for one row at the
    // peer.
    const Case cases[] = {
        {"delete by id", [&](auto d) { return facade->DeleteDocumentById(S("d-1"), d); }, "ddiq",
         plain},
        {"delete by null tags", [&](auto d) { return facade->DeleteDocuments({}, d); }, "ddq",
         plain},
        {"read by id", [&](auto d) { return facade->GetDocumentById(S("d-1"), d); }, "gdiq",
         document},
        {"read without an id", [&](auto d) { return facade->GetDocumentById({}, d); }, nullptr, 0},
        {"read by null owner and tags",
         [&](auto d) { return facade->GetDocuments(DocumentOwnerType::GAME, {}, {}, d); }, "gdq",
         document},
        {"write by id, no tags",
         [&](auto d) { return facade->SetDocumentById(bytes(), {}, S("d-2"), d); }, "sdiq",
         document},
        {"write without an id",
         [&](auto d) { return facade->SetDocumentById(bytes(), Texts({"t"}), {}, d); }, nullptr, 0},
        {"write an empty document",
         [&](auto d) {
             return facade->SetDocument(ferrox::ArrayRef<std::uint8_t>::New(0), {},
                                        ExistingDocumentMode::REPLACE, d);
         },
         "sdq", document},
        {"queue to no target",
         [&](auto d) { return facade->AddQueuedItems(account("p-1"), {}, items(), S("q"), 5, d); },
         nullptr, 0},
        {"queue to a target without an owner",
         [&](auto d) {
             return facade->AddQueuedItems(account("p-1"), account(""), items(), S("q"), 5, d);
         },
         nullptr, 0},
        {"queue an empty list",
         [&](auto d) {
             return facade->AddQueuedItems(account("p-1"), account("p-2"), items(), S("q"), 5, d);
         },
         "eaiq", plain},
        {"commit an empty claim",
         [&](auto d) { return facade->ClaimQueuedItemsCommit(account("p-1"), Texts({}), d); },
         "eccq", plain},
        {"commit without item ids",
         [&](auto d) { return facade->ClaimQueuedItemsCommit(account("p-1"), {}, d); }, nullptr, 0},
        {"begin for an account without an owner",
         [&](auto d) { return facade->ClaimQueuedItemsBegin(account(nullptr), Texts({"i"}), d); },
         nullptr, 0},
        {"list the pending items",
         [&](auto d) {
             return facade->GetQueuedItems(account("p-1"), QueuedItemsFilter::PENDING, S("q"), d);
         },
         "egiq", plain},
    };
    std::vector<ferrox::Ref<VornonMessage>> waiting;
    // Outlives the waiting operations, whose cancel below still calls back.
    std::vector<int> calls(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The index is captured by value and the vector by reference: the callback may run long
        // after the loop has moved on, when the waiting operations are cancelled at the end.
        ferrox::Ref<VornonMessage> operation = c.send([&calls, i](VornonMessage&) { ++calls[i]; });
        ASSERT_TRUE(operation) << c.what;
        if (!c.code) {
            EXPECT_TRUE(operation->failed()) << c.what;
            // Exactly one call, made before the method returned; the refused request does not wait
            // for a frame to report itself.
            EXPECT_EQ(calls[i], 1) << c.what;
            EXPECT_EQ(operation->response()->errorType, ErrorType::INVALID_PARAMETERS) << c.what;
            continue;
        }
        EXPECT_EQ(operation->state(), VornonMessage::State::WAITING) << c.what;
        // Compares with the row's own time, so a document write that fell back to the default is
        // noticed, and so is a deletion that took the longer wait.
        EXPECT_EQ(operation->timeout, c.timeout) << c.what;
        waiting.push_back(operation);
    }
    ASSERT_TRUE(Pump([&] {
        for (const Case& c : cases)
            if (c.code && ReceivedWithCode(peer, c.code).empty())
                return false;
        return true;
    }));
    // Looks at two requests more closely: the identifier, given as the last value of the write,
    // arrives in its own field, and the filter arrives by name.
    EXPECT_EQ(ReceivedWithCode(peer, "sdiq").front().strings["documentId"], "d-2");
    EXPECT_EQ(ReceivedWithCode(peer, "egiq").front().strings["filter"], "PENDING");
    for (const auto& operation : waiting)
        operation->Cancel();
}

// The longer wait of the document reads and writes belongs to their operations: one made from
// a ready request waits it too when sent with a callback alone, and only then.
TEST_F(ApiTest, DocumentOperationsFromReadyRequestsWaitTheirOwnTime) {
    // The requests are made by hand and wrapped by MakeRequestOperation, without a facade method
    // in between. The longer wait must therefore come from the operation.
    EdgePeer peer; // answers nothing: the operations wait until cancelled
    ConnectTo(peer);
    const float plain = VornonMessage::DEFAULT_TIMEOUT;
    const float document = VornonMessage::DEFAULT_DOCUMENT_TIMEOUT;
    using Request = std::function<ferrox::Ref<AbstractVornonMessage>()>;
    using Sending = std::function<void(VornonMessage&)>;
    // A read and a deletion of the same document: the first belongs to the operations with the
    // longer wait and the second does not.
    const Request read = [] { return ferrox::New<GetDocumentByIdRequest>(S("d-1")); };
    const Request erase = [] { return ferrox::New<DeleteDocumentByIdRequest>(S("d-1")); };
    // These three are different overloads of Send. Only the one with a callback alone leaves the
    // operation to choose its own time; with a time given, that one holds, and with neither, the
    // usual one.
    const Sending callbackAlone = [](VornonMessage& m) { m.Send([](VornonMessage&) {}); };
    const Sending callbackAndTime = [](VornonMessage& m) { m.Send([](VornonMessage&) {}, 3.0f); };
    const Sending neither = [](VornonMessage& m) { m.Send(); };
    struct Case {
        const char* what;
        Request request;
        Sending send;
        float timeout;
    };
    // The read goes through all three ways and the deletion through the one that matters, which
    // shows that both conditions, the kind of request and the way of sending, have to come
    // together.
    const Case cases[] = {
        {"read, callback alone", read, callbackAlone, document},
        {"read, callback and time-out", read, callbackAndTime, 3.0f},
        {"read, neither", read, neither, plain},
        {"delete, callback alone", erase, callbackAlone, plain},
    };
    std::vector<ferrox::Ref<VornonMessage>> waiting;
    for (const Case& c : cases) {
        // The sending is applied to the operation itself, so the table decides which overload is
        // used.
        ferrox::Ref<VornonMessage> operation = MakeRequestOperation(c.request());
        c.send(*operation);
        EXPECT_EQ(operation->state(), VornonMessage::State::WAITING) << c.what;
        EXPECT_EQ(operation->timeout, c.timeout) << c.what;
        waiting.push_back(operation);
    }
    // Through the facade without a callback or a time-out the read waits the usual time.
    ferrox::Ref<VornonMessage> bare = VornonImpl::Instance()->GetDocumentById(S("d-2"));
    ASSERT_TRUE(bare);
    // The facade's call without a callback or time reaches the same rule as Send() with no
    // arguments.
    EXPECT_EQ(bare->timeout, plain);
    waiting.push_back(bare);
    for (const auto& operation : waiting)
        operation->Cancel();
}

// A password reminder or change may be asked for before there is a connection. The facade then
// keeps the operation, starts connecting and sends it when the connection is there. One operation
// of each kind is kept, so a second call of a kind takes the place of the first.
TEST_F(ApiTest, EmailPasswordRequestsWaitForTheConnection) {
    EdgePeer peer;
    peer.SetAnswer("fprq", {"fprp", {}, {}});
    peer.SetAnswer("uprq", {"uprp", {}, {}});
    VornonImpl& facade = *VornonImpl::Instance();
    ClearLogged();
    // Initialised and given the peer's address, but not connected: Connect is left to the
    // requests, which is what this test is about.
    facade.InitVornon(
        "com.maker.spyagency.ios", nullptr, &RecordLine, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    facade.TestSetEdgeUri("127.0.0.1", peer.Port());
    // Makes sure of the starting point. With a connection the calls below would be sent at once
    // and the test would prove nothing about waiting.
    ASSERT_FALSE(VornonClient::Instance()->IsConnected());

    // Two calls of one kind before the connection: only the later one is sent. (Called through
    // the facade's interface: the implementation's waiting answers.)
    Vorn::Vornon::Vornon& api = facade;
    int forgotCalls = 0, updateCalls = 0;
    ferrox::Ref<VornonMessage> replaced =
        api.ForgotEmailPassword(S("a@b.c"), S("game"), [&](VornonMessage&) { ++forgotCalls; });
    ferrox::Ref<VornonMessage> forgot =
        facade.ForgotEmailPassword(S("a@b.c"), S("game"), [&](VornonMessage&) { ++forgotCalls; });
    ferrox::Ref<VornonMessage> update = facade.UpdateEmailPassword(
        S("a@b.c"), S("old"), S("new"), S("game"), [&](VornonMessage&) { ++updateCalls; });
    // A kept operation has not started. It is returned to the caller at this stage, so that he can
    // poll it or cancel it like any other.
    EXPECT_EQ(forgot->state(), VornonMessage::State::NOT_STARTED);
    EXPECT_EQ(update->state(), VornonMessage::State::NOT_STARTED);
    // The same frames carry the connection, the sending of the kept requests and their answers.
    ASSERT_TRUE(Pump([&] { return forgot->complete() && update->complete(); }));
    EXPECT_TRUE(forgot->succeeded());
    EXPECT_TRUE(update->succeeded());
    // Two callbacks were given for reminders and one ran: the replaced operation is not completed,
    // not even with an error, and stays as it was, as the check of its state shows.
    EXPECT_EQ(forgotCalls, 1);
    EXPECT_EQ(updateCalls, 1);
    EXPECT_EQ(replaced->state(), VornonMessage::State::NOT_STARTED);
    // The later calls waited for the attempt the first one started rather than starting over.
    EXPECT_EQ(peer.Connections(), 1);
    const std::vector<PeerMessage> sent = ReceivedWithCode(peer, "fprq");
    // The replaced reminder did not reach the peer either, so a repeated tap before the connection
    // leads to a single message.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].strings.count("languageCode"), 0u); // null on the wire
    EXPECT_EQ(ReceivedWithCode(peer, "uprq").size(), 1u);

    // Connected: sent at once.
    ferrox::Ref<VornonMessage> now = facade.ForgotEmailPassword(S("a@b.c"), S("game"), S("de"));
    // With the connection there the operation is already waiting when the method returns; it does
    // not pass through the kept state.
    EXPECT_EQ(now->state(), VornonMessage::State::WAITING);
    // A null password raises before anything is kept or sent.
    EXPECT_THROW(facade.UpdateEmailPassword(S("a@b.c"), {}, S("new"), S("game")),
                 ferrox::ScriptException);
}

// When the connection cannot be made, the kept request must still come to an end, with an error
// that the caller can read.
TEST_F(ApiTest, AFailedConnectionGivesTheWaitingRequestTheLoginError) {
    std::uint16_t closedPort = 0;
    {
        // The peer exists only to be given a free port. Its block ends at once, so nothing listens
        // at that number any more and the attempt to connect is refused.
        EdgePeer gone;
        closedPort = gone.Port();
    }
    VornonImpl& facade = *VornonImpl::Instance();
    facade.InitVornon(
        "com.maker.spyagency.ios", nullptr, nullptr, [](DisconnectReason, std::string) {}, nullptr,
        "", "APP_STORE", true, true);
    facade.TestSetEdgeUri("127.0.0.1", closedPort);
    // Puts a known error into the facade, so the test can tell that the waiting request takes the
    // facade's login error and not one of its own.
    facade.SetLoginError(ErrorType::UNKNOWN_ERROR, "no edge");
    int calls = 0;
    // The callback checks the response from inside: status and action are already filled in when
    // it runs. DISCARD tells the caller not to keep the request for another try.
    ferrox::Ref<VornonMessage> update = facade.UpdateEmailPassword(
        S("a@b.c"), S("old"), S("new"), S("game"), [&](VornonMessage& op) {
            ++calls;
            EXPECT_EQ(op.response()->status, VornonResponseStatus::FAILURE);
            EXPECT_EQ(op.response()->action, ErrorAction::DISCARD);
        });
    // Waits for the callback and not for the state, and the state is then checked by itself: an
    // operation whose callback ran but which still looked unfinished would mislead a caller who
    // polls.
    ASSERT_TRUE(Pump([&] { return calls == 1; }));
    // The failure is reported as one: pollers see it too.
    EXPECT_TRUE(update->failed());
    EXPECT_EQ(update->response()->errorType, facade.loginError());
}

// An entry left behind in the client's table of time-outs would go off for an operation that has
// long completed. The test goes through an answer, a cancellation, a time-out, a refusal and a
// send error, and looks for the entry after each.
TEST_F(ApiTest, EveryWayARequestCompletesDropsItsTimeout) {
    EdgePeer peer; // answers "jrm" (below); "lgpq" stays unanswered
    peer.SetAnswer("jrm", {"jrmx", {}, {}});
    ConnectTo(peer);
    VornonClient& client = *VornonClient::Instance();
    ferrox::Ref<VornonMessage> answered = VornonRequests::JoinRoom(S("lobby"));
    ferrox::Ref<VornonMessage> cancelled = VornonRequests::LeaveGroup(S("A1"), S("Alliance"));
    ferrox::Ref<VornonMessage> timedOut =
        VornonRequests::LeaveGroup(S("A2"), S("Alliance"), nullptr, 0.05f);
    ferrox::Ref<VornonMessage> invalid = VornonRequests::SendRoomMessage(S("lobby"), {});
    // The three that were sent have their timers. The refused one is left out of this check, as it
    // was never sent, but it takes part in the one after completion.
    for (const auto& operation : {answered, cancelled, timedOut})
        EXPECT_TRUE(client.HasTimeout(operation->transaction()));
    cancelled->Cancel();
    // The answer and the time-out both need frames; the cancelled operation was completed by the
    // line before.
    ASSERT_TRUE(Pump([&] { return answered->complete() && timedOut->complete(); }));
    EXPECT_TRUE(answered->succeeded());
    EXPECT_EQ(timedOut->response()->errorType, ErrorType::TIMEOUT);
    for (const auto& operation : {answered, cancelled, timedOut, invalid})
        EXPECT_FALSE(client.HasTimeout(operation->transaction()));

    // The last way needs a client without a connection, so the world is reset after the others
    // have been checked. The client is a shared object, and the reference to it taken above stays
    // valid.
    ResetWorld(); // no connection: the send error completes the request at once
    ferrox::Ref<VornonMessage> unsent = VornonRequests::GetJoinedRooms();
    EXPECT_EQ(unsent->response()->errorType, ErrorType::SEND_ERROR);
    EXPECT_FALSE(client.HasTimeout(unsent->transaction()));
}

// The typed operation of the custom game server, used directly. The peer gives the payload back by
// itself, without an answer set by the test, so the same text is expected in both directions.
TEST_F(ApiTest, TheCustomGameServerOperationSendsAndGetsItsTextPayload) {
    EdgePeer peer;
    ConnectTo(peer);
    struct Case {
        const char* what;
        ferrox::ObjectRef payload;
        // The check gets the payload as a plain object, because its type is part of what is
        // tested: it must be a string of the runtime and not merely something that prints alike.
        std::function<void(System::Object*)> check;
    };
    const std::vector<Case> cases = {
        {"text", ferrox::ObjectRef(S("{\"command\":\"ping\"}").Get()),
         [](System::Object* answer) {
             ASSERT_NE(answer, nullptr);
             ASSERT_EQ(answer->GetClass(), ferrox::ClassOf<System::String>());
             EXPECT_EQ(static_cast<System::String*>(answer)->ToUtf8(), "{\"command\":\"ping\"}");
         }},
        {"empty text", ferrox::ObjectRef(S("").Get()),
         [](System::Object* answer) {
             ASSERT_NE(answer, nullptr);
             EXPECT_EQ(static_cast<System::String*>(answer)->ToUtf8(), "");
         }},
    };
    for (const Case& c : cases) {
        ferrox::Ref<CustomGameServerMessageMessage> operation =
            CustomGameServerMessageMessage::New(c.payload, S("cgs-1"));
        // The passthrough is written when the operation is made, so the request can already be
        // traced before it is sent.
        EXPECT_EQ(operation->Request()->passthrough->ToUtf8(), operation->transaction()) << c.what;
        // Sent with a time-out alone: there is no callback, and the loop looks at complete()
        // instead.
        operation->Send(30.0f); // polled, as the client kit's commands do
        ASSERT_TRUE(Pump([&] { return operation->complete(); })) << c.what;
        ASSERT_TRUE(operation->succeeded()) << c.what;
        c.check(operation->Response()->payload.Get());
    }

    // An empty identifier is sent; a missing one fails before sending.
    ferrox::Ref<CustomGameServerMessageMessage> empty =
        CustomGameServerMessageMessage::New(ferrox::ObjectRef(S("x").Get()), S(""));
    // One counter for two operations. After the second is sent it must stand at 1: the refused one
    // has called back inside Send, while the accepted one needs frames for its answer and has not.
    int calls = 0;
    empty->Send([&](VornonMessage&) { ++calls; });
    EXPECT_EQ(empty->state(), VornonMessage::State::WAITING);
    // Filled in by hand with a payload and no identifier, which the convenient form with two
    // arguments is not used for here.
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    request->payload = ferrox::ObjectRef(S("x").Get());
    ferrox::Ref<CustomGameServerMessageMessage> missing =
        CustomGameServerMessageMessage::New(request);
    missing->Send([&](VornonMessage&) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(missing->response()->errorType, ErrorType::INVALID_PARAMETERS);
    // A null request given as its own type raises on making, like the general operation does, so
    // both ways of construction keep the rule that an operation starts with a request.
    EXPECT_THROW(CustomGameServerMessageMessage::New(ferrox::Ref<CustomGameServerMessageRequest>()),
                 ferrox::ScriptException);
    ASSERT_TRUE(Pump([&] { return empty->complete(); }));
    EXPECT_TRUE(empty->succeeded());
    // Fixes the text form of a failed operation: its transaction, its state by name, the request
    // with one field on a line, and the response. The missing identifier prints as nothing after
    // its label and the payload stands on a line of its own.
    EXPECT_EQ(ferrox::corlib::ObjectToString(missing.Get())->ToUtf8(),
              "transaction=" + missing->transaction() +
                  ", _state=ERROR, request=CustomGameServerMessageRequest: \n  payload: \nx\n  "
                  "cgsId: \n  passthrough: " +
                  missing->transaction() +
                  ", response=" + missing->response()->ToString()->ToUtf8());
}

// The callback of a sending: a later Send with another callback replaces it before the answer
// comes; a completed operation's callback is released, so sending it again through the base's
// overloads calls nothing and only polling sees the outcome.
TEST_F(ApiTest, TheLastCallbackGivenIsTheOneCalledOnce) {
    // The peer answers this kind of request by itself, so the test needs no answer of its own.
    EdgePeer peer;
    ConnectTo(peer);
    std::string calls;
    ferrox::Ref<CustomGameServerMessageMessage> operation =
        CustomGameServerMessageMessage::New(ferrox::ObjectRef(S("x").Get()), S("cgs-1"));
    // The first Send puts the request on the wire. The second finds the operation waiting, sends
    // nothing and only puts its callback in the place of the first.
    operation->Send([&](VornonMessage&) { calls += "first,"; });
    operation->Send([&](VornonMessage&) { calls += "second,"; });
    ASSERT_TRUE(Pump([&] { return operation->complete(); }));
    // Five more frames after completion, so that a second call of the callback, or a late call of
    // the first one, would get into the text that is compared.
    for (int i = 0; i < 5; ++i)
        VornonImpl::Instance()->Think();
    EXPECT_EQ(calls, "second,");
    // Sending a completed operation again starts a new sending, and the callback of the earlier
    // one must not come back with it. The text still reads "second," at the end.
    operation->Send(30.0f);
    EXPECT_EQ(operation->state(), VornonMessage::State::WAITING);
    // The operation is seen waiting just before, so the success found here is that of the new
    // sending and not what was left of the first.
    ASSERT_TRUE(Pump([&] { return operation->succeeded(); }));
    EXPECT_EQ(calls, "second,");
}

// Hands a message to an operation as the backend client's routing does, also for what the
// routing never delivers (a response under another passthrough).
struct ResponseDelivery : VornonMessage {
    // OnVornonResponse cannot be called from outside the class. Taking its address through the
    // derived name is allowed inside this struct and gives a member pointer that works on any
    // VornonMessage, so no object of this struct is ever needed.
    static void Deliver(VornonMessage& operation, ferrox::ObjectRef message) {
        (operation.*(&ResponseDelivery::OnVornonResponse))(std::move(message));
    }
};

// Filled by a delegate without captures, so it has to be reachable without the test; a test
// empties it before installing the delegate.
std::vector<std::string>& ReportedExceptions() {
    static std::vector<std::string> reported;
    return reported;
}

// The rule is that success must be stated: the operation is done with SUCCESS and in error with
// anything else. A status value this client has no name for is therefore an error and not a
// success.
TEST_F(ApiTest, OnlyASuccessStatusCompletesTheOperationAsSucceeded) {
    EdgePeer peer;
    ConnectTo(peer);
    struct Case {
        const char* what;
        VornonResponseStatus status;
        VornonMessage::State state;
    };
    // The third row casts 7 to the enumeration to get a value that is neither of the two named in
    // the other rows, as a backend could send one.
    const Case cases[] = {
        {"success", VornonResponseStatus::SUCCESS, VornonMessage::State::DONE},
        {"failure", VornonResponseStatus::FAILURE, VornonMessage::State::ERROR},
        {"unknown status", static_cast<VornonResponseStatus>(7), VornonMessage::State::ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made with the general constructor function and an explicit response class, so the test
        // does not depend on how a request finds its response.
        ferrox::Ref<VornonMessage> operation =
            VornonMessage::Make(ferrox::New<LeaveGroupRequest>(S("A1"), S("Alliance")),
                                ferrox::ClassOf<LeaveGroupResponse>());
        // No timer, so the only thing that can complete the operation is the response delivered
        // below.
        operation->Send(0.0f);
        ASSERT_EQ(operation->state(), VornonMessage::State::WAITING);
        ferrox::Ref<LeaveGroupResponse> response = ferrox::New<LeaveGroupResponse>();
        // The passthrough has to be that of the operation. A response under another one would be
        // dropped, and the state would stay as it was in all three rows.
        response->passthrough = ferrox::NewString(operation->transaction());
        response->status = c.status;
        // The error type and the action are filled in for the success too. They must come through
        // unchanged, which shows that the status alone decides the outcome.
        response->errorType = ErrorType::UNKNOWN_ERROR;
        response->action = ErrorAction::DISCARD;
        ResponseDelivery::Deliver(*operation, ferrox::ObjectRef(response.Get()));
        EXPECT_EQ(operation->state(), c.state);
        // The backend's values stay as sent, whatever the outcome.
        EXPECT_EQ(operation->response(), response.Get());
        EXPECT_EQ(operation->response()->errorType, ErrorType::UNKNOWN_ERROR);
        EXPECT_EQ(operation->response()->action, ErrorAction::DISCARD);
    }
}

// An operation has its empty response of its class from construction and is ready until it
// waits; a time-out of 0 arms no timer. An answer of another class is an invalid cast and one
// under another passthrough is dropped: either way the operation keeps waiting, and only an
// answer of its class under its passthrough completes it.
TEST_F(ApiTest, OnlyAnAnswerOfItsClassUnderItsPassthroughCompletesTheOperation) {
    // The peer is told to answer a room request with the response of a group creation, which gives
    // the wrong class through the real transport at the end of the test.
    EdgePeer peer; // "lgpq" unanswered; "jrm" answered with the response of another request
    peer.SetAnswer("jrm", {"cgrp", {}, {}});
    ConnectTo(peer);
    VornonClient& client = *VornonClient::Instance();
    ReportedExceptions().clear();
    // The client reports errors from its frame through this delegate. The class name is kept, so
    // that the test can ask for the invalid cast by name.
    client.OnException =
        OnExceptionDelegate::Static([](ferrox::Ref<System::Exception> ex, ferrox::StringRef) {
            ReportedExceptions().push_back(ex->GetClass()->name);
        });

    ferrox::Ref<VornonMessage> operation =
        VornonMessage::Make(ferrox::New<LeaveGroupRequest>(S("A1"), S("Alliance")),
                            ferrox::ClassOf<LeaveGroupResponse>());
    // There is a response before anything has been sent, so code that reads the response of an
    // operation in progress does not meet null for that reason.
    ASSERT_NE(operation->response(), nullptr);
    EXPECT_EQ(operation->response()->GetClass(), ferrox::ClassOf<LeaveGroupResponse>());
    EXPECT_TRUE(operation->ready());
    operation->Send(0.0f);
    EXPECT_EQ(operation->state(), VornonMessage::State::WAITING);
    EXPECT_FALSE(operation->ready());
    EXPECT_FALSE(client.HasTimeout(operation->transaction()));
    // Remembered as a plain pointer, to see later whether the operation still has this very
    // object.
    AbstractVornonResponseMessage* empty = operation->response();

    struct Answer {
        const char* what;
        const ferrox::Class* cls;
        std::string passthrough;
        bool throws;
        VornonMessage::State state;
        bool responseKept; // the empty response is still there
    };
    // All three answers go to the same operation, and the order matters: the first two must leave
    // it waiting so that the last can complete it.
    const Answer answers[] = {
        {"another class", ferrox::ClassOf<JoinRoomResponse>(), operation->transaction(), true,
         VornonMessage::State::WAITING, true},
        {"another passthrough", ferrox::ClassOf<LeaveGroupResponse>(), "not-this-one", false,
         VornonMessage::State::WAITING, false},
        {"its own", ferrox::ClassOf<LeaveGroupResponse>(), operation->transaction(), false,
         VornonMessage::State::DONE, false},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.what);
        // Made from the class object, since the class differs from row to row and is not known to
        // the compiler here.
        ferrox::ObjectRef made = JsonSupport::CreateInstance(answer.cls);
        auto* response = static_cast<AbstractVornonResponseMessage*>(made.Get());
        response->passthrough = ferrox::NewString(answer.passthrough);
        response->status = VornonResponseStatus::SUCCESS;
        if (answer.throws)
            EXPECT_THROW(ResponseDelivery::Deliver(*operation, made), ferrox::ScriptException);
        else
            ResponseDelivery::Deliver(*operation, made);
        EXPECT_EQ(operation->state(), answer.state);
        // Three outcomes. The wrong class raises before anything is changed, so the empty response
        // is still there. The wrong passthrough is dropped and leaves no response. The right
        // answer becomes the response and completes the operation.
        if (answer.responseKept)
            EXPECT_EQ(operation->response(), empty);
        else if (answer.state == VornonMessage::State::WAITING)
            EXPECT_EQ(operation->response(), nullptr);
        else
            EXPECT_EQ(operation->response(), response);
        // Asking for the class of another request gives null in every row, also while the empty or
        // the final response is present.
        EXPECT_EQ(operation->Response<JoinRoomResponse>(), nullptr);
    }
    EXPECT_NE(operation->Response<LeaveGroupResponse>(), nullptr);

    // Through the transport: the client reports the invalid cast and the operation waits on,
    // with no timer, until it is cancelled.
    ferrox::Ref<VornonMessage> join = VornonRequests::JoinRoom(S("lobby"), nullptr, 0.0f);
    EXPECT_FALSE(client.HasTimeout(join->transaction()));
    // The same wrong class over the connection: the exception does not come out of Think but goes
    // to the delegate, and the frames go on.
    ASSERT_TRUE(Pump([&] { return !ReportedExceptions().empty(); }));
    EXPECT_EQ(ReportedExceptions(), std::vector<std::string>{"InvalidCastException"});
    EXPECT_EQ(join->state(), VornonMessage::State::WAITING);
    // The refused answer has not replaced the operation's own response, which is still of the
    // class it was made with and takes the cancellation's error next.
    EXPECT_EQ(join->response()->GetClass(), ferrox::ClassOf<JoinRoomResponse>());
    join->Cancel();
    EXPECT_EQ(join->response()->errorType, ErrorType::CANCELLED);
    // The client is shared, so the delegate is taken off again before other tests run.
    client.OnException = {};
}

// MakeRequestOperation is also used with requests that a caller has filled in himself. For the
// handshake, the logins and the custom game server it has to find the right response class and the
// right field test from the request alone.
TEST_F(ApiTest, SessionRequestsMakeTheirOperationsFromAReadyRequest) {
    // Not connected: a request that passes its test is refused by the client.
    struct Case {
        const char* what;
        ferrox::Ref<AbstractVornonMessage> request;
        const ferrox::Class* response;
        ErrorType error;
    };
    // The three small functions return the common base type, which is what the table and
    // MakeRequestOperation take.
    auto key = [](ferrox::StringRef version) {
        return ferrox::Ref<AbstractVornonMessage>(ferrox::New<GetPublicKeyRequest>(version));
    };
    auto session = [](ferrox::StringRef version, ferrox::StringRef s) {
        return ferrox::Ref<AbstractVornonMessage>(ferrox::New<NewSessionRequest>(version, s));
    };
    auto custom = [](ferrox::StringRef cgsId) {
        auto request = ferrox::New<CustomGameServerMessageRequest>();
        request->cgsId = cgsId;
        return ferrox::Ref<AbstractVornonMessage>(request);
    };
    // Each refused row leaves out the field that matters to that request: the password for a
    // device login, the session for a session login, the client id or the client secret for
    // Facebook. An empty password is still sent, so only a null one counts as missing. The custom
    // request has no payload in any row, and that is accepted.
    const std::vector<Case> cases = {
        {"current time", ferrox::New<GetCurrentUTCTimeRequest>(),
         ferrox::ClassOf<GetCurrentUTCTimeResponse>(), ErrorType::SEND_ERROR},
        {"public key", key(S("2.1.9")), ferrox::ClassOf<GetPublicKeyResponse>(),
         ErrorType::SEND_ERROR},
        {"public key without a version", key({}), ferrox::ClassOf<GetPublicKeyResponse>(),
         ErrorType::INVALID_PARAMETERS},
        {"session", session(S("2.1.9"), S("key")), ferrox::ClassOf<NewSessionResponse>(),
         ErrorType::SEND_ERROR},
        {"session without a key", session(S("2.1.9"), {}), ferrox::ClassOf<NewSessionResponse>(),
         ErrorType::INVALID_PARAMETERS},
        {"custom game server", custom(S("cgs-1")),
         ferrox::ClassOf<CustomGameServerMessageResponse>(), ErrorType::SEND_ERROR},
        {"custom game server without an id", custom({}),
         ferrox::ClassOf<CustomGameServerMessageResponse>(), ErrorType::INVALID_PARAMETERS},
        // The login, registration and association requests: each tests its own credential.
        {"device login",
         ferrox::New<AuthenticatePlayerRequest>(S("l"), S(""), S("g"), S(""), S("")),
         ferrox::ClassOf<AuthenticatePlayerResponse>(), ErrorType::SEND_ERROR},
        {"device login without a password",
         ferrox::New<AuthenticatePlayerRequest>(S("l"), nullptr, S("g"), S(""), S("")),
         ferrox::ClassOf<AuthenticatePlayerResponse>(), ErrorType::INVALID_PARAMETERS},
        {"new player without a game",
         ferrox::New<CreatePlayerRequest>(S("l"), S("pw"), nullptr, S(""), S("")),
         ferrox::ClassOf<CreatePlayerResponse>(), ErrorType::INVALID_PARAMETERS},
        {"session login", ferrox::New<AuthenticateSessionRequest>(S("l"), S("s"), S("g")),
         ferrox::ClassOf<AuthenticateSessionResponse>(), ErrorType::SEND_ERROR},
        {"session login without a session",
         ferrox::New<AuthenticateSessionRequest>(S("l"), nullptr, S("g")),
         ferrox::ClassOf<AuthenticateSessionResponse>(), ErrorType::INVALID_PARAMETERS},
        {"e-mail registration with an empty password",
         ferrox::New<RegisterEmailPlayerRequest>(S("l"), S("a@b.c"), S(""), S("g")),
         ferrox::ClassOf<RegisterEmailPlayerResponse>(), ErrorType::SEND_ERROR},
        {"e-mail association without an address",
         ferrox::New<AssociateEmailToAdditionalPlayerRequest>(S("l"), nullptr, S("pw"), S("g"),
                                                              S(""), S("")),
         ferrox::ClassOf<AssociateEmailToAdditionalPlayerResponse>(),
         ErrorType::INVALID_PARAMETERS},
        {"e-mail login without a password",
         ferrox::New<AuthenticateEmailPlayerRequest>(S("l"), S("a@b.c"), nullptr, S("g"), S(""),
                                                     S("")),
         ferrox::ClassOf<AuthenticateEmailPlayerResponse>(), ErrorType::INVALID_PARAMETERS},
        {"facebook login",
         ferrox::New<AuthenticateFacebookPlayerRequest>(S("l"), S("t"), S("c"), S("x"), S("g"),
                                                        S(""), S("")),
         ferrox::ClassOf<AuthenticateFacebookPlayerResponse>(), ErrorType::SEND_ERROR},
        {"facebook login without the client id",
         ferrox::New<AuthenticateFacebookPlayerRequest>(S("l"), S("t"), nullptr, S("x"), S("g"),
                                                        S(""), S("")),
         ferrox::ClassOf<AuthenticateFacebookPlayerResponse>(), ErrorType::INVALID_PARAMETERS},
        {"facebook registration without the client secret",
         ferrox::New<RegisterFacebookPlayerRequest>(S("l"), S("t"), S("c"), nullptr, S("g")),
         ferrox::ClassOf<RegisterFacebookPlayerResponse>(), ErrorType::INVALID_PARAMETERS},
        {"facebook association without the client secret",
         ferrox::New<AssociateFacebookToAdditionalPlayerRequest>(S("l"), S("t"), S("c"), nullptr,
                                                                 S("g"), S(""), S("")),
         ferrox::ClassOf<AssociateFacebookToAdditionalPlayerResponse>(),
         ErrorType::INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        ferrox::Ref<VornonMessage> operation = MakeRequestOperation(c.request);
        ASSERT_TRUE(operation) << c.what;
        // The operation works on the caller's own request and writes its transaction into it. A
        // caller who keeps the request therefore sees its passthrough change.
        EXPECT_EQ(operation->request(), c.request.Get()) << c.what;
        EXPECT_EQ(c.request->passthrough->ToUtf8(), operation->transaction()) << c.what;
        EXPECT_EQ(operation->response()->GetClass(), c.response) << c.what;
        // Send() without arguments; the outcome is there at once, since without a connection both
        // results come from inside the call.
        operation->Send();
        EXPECT_TRUE(operation->failed()) << c.what;
        EXPECT_EQ(operation->response()->errorType, c.error) << c.what;
    }
    // The custom game server request gets the operation class made for it and not the general one,
    // so a caller can use that class's typed access.
    EXPECT_EQ(MakeRequestOperation(custom(S("cgs-1")))->GetClass(),
              ferrox::ClassOf<CustomGameServerMessageMessage>());
    // A response is a message too, so it fits the parameter's type. That it is no request is found
    // only at run time, and it raises instead of giving an operation that nothing could answer.
    EXPECT_THROW(MakeRequestOperation(ferrox::New<GetPublicKeyResponse>()),
                 ferrox::ScriptException);
}

// Covers two answers the peer gives without being told: the current time, and a custom game server
// message whose payload is null.
TEST_F(ApiTest, TheCurrentTimeIsAnsweredAndANullPayloadIsSent) {
    EdgePeer peer;
    ConnectTo(peer);
    int calls = 0;
    ferrox::Ref<VornonMessage> now =
        VornonInternal::GetCurrentUTCTime([&](VornonMessage&) { ++calls; });
    EXPECT_EQ(now->timeout, VornonMessage::DEFAULT_TIMEOUT);
    ASSERT_TRUE(Pump([&] { return now->complete(); }));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(now->succeeded());
    ASSERT_EQ(now->response()->GetClass(), ferrox::ClassOf<GetCurrentUTCTimeResponse>());
    // The time is read back as a Unix time stamp, so the comparison does not depend on how the
    // date prints or on a time zone.
    EXPECT_EQ(CoreLib::Serialization::Bson::ConvertDateTimeToUnixTimestamp(
                  now->Response<GetCurrentUTCTimeResponse>()->time),
              1700000001000);

    // A null payload travels as BSON null and the request is answered.
    ferrox::Ref<CustomGameServerMessageMessage> empty =
        CustomGameServerMessageMessage::New(ferrox::ObjectRef(), S("cgs-1"));
    // Looks at the request's bytes before it is sent: the payload's key is there with the value
    // null. A key that was left out would read "absent".
    EXPECT_EQ(FieldOnTheWire(CoreLib::Serialization::Bson::SerializeToByteArray(empty->Request()),
                             "payload"),
              "null");
    empty->Send(30.0f);
    ASSERT_TRUE(Pump([&] { return empty->complete(); }));
    EXPECT_TRUE(empty->succeeded());
    // The null goes there and back without turning into an empty text.
    EXPECT_EQ(empty->Response()->payload.Get(), nullptr);
    const std::vector<PeerMessage> sent = ReceivedWithCode(peer, "cgsq");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].strings.at("cgsId"), "cgs-1");
    // The peer keeps the text fields of a message in this map, so a null field does not appear in
    // it. The check before sending is the one that shows that the key itself was present.
    EXPECT_EQ(sent[0].strings.count("payload"), 0u);
}

// The client's clock stepped by hand from where the steady clock stood, for as long as it
// lives: time-outs then fire only when a test moves the clock past them.
std::atomic<std::int64_t> g_SteppedTicks{0};
// A plain function, because the client's clock source is a function pointer and cannot carry a
// state of its own; the value is in the atomic above, which may be read from any thread.
std::int64_t SteppedTicks() {
    return g_SteppedTicks.load();
}
// A guard object: the clock is under the test's control from its construction to the end of its
// scope. It belongs after the steps that need real time to pass for the client.
struct SteppedClock {
    SteppedClock() {
        // The value is stored before the source is switched over, and it starts from the real
        // reading. Time-outs that were armed under the real clock keep their meaning, and the
        // clock does not jump when it changes hands.
        g_SteppedTicks.store(MonotonicTicks());
        SetMonotonicSource(&SteppedTicks);
    }
    ~SteppedClock() { SetMonotonicSource(nullptr); }
    static void Advance(double seconds) {
        // The clock counts ten million ticks to the second, so Advance(8.0) adds 80,000,000.
        // Without a living SteppedClock the number changes but the client does not read it.
        g_SteppedTicks += static_cast<std::int64_t>(seconds * 10'000'000);
    }
};

// Subscribing and unsubscribing test only their group list, a group push its list and its
// message; the short push leaves the localized texts, the launch image and the sound unset and
// the number 0. The per-group statuses reach the callback in the backend's order, and the
// caller's time-out is the one that runs.
TEST_F(ApiTest, GroupSubscriptionsAndPushesTestOnlyTheirListsAndMessage) {
    // The recorder is set up before the peer as in the other wire tests; the peer of this test
    // also answers one kind of subscription.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        // Only a subscription whose first group is "answered" gets a reply. The empty list of the
        // table and the group "silent" further down stay waiting.
        if (code != "sgrq" || FieldOnTheWire(request, "groups.0.groupName") != "text:answered")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{
            "sgrp", Document([](bson_t* d) {
                bson_t list, first, second;
                BSON_APPEND_ARRAY_BEGIN(d, "groupsWithStatus", &list);
                BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &first);
                BSON_APPEND_UTF8(&first, "groupName", "answered");
                // Each group has a status of its own, and the first one here is not a plain
                // success: the answer as a whole succeeds all the same.
                BSON_APPEND_UTF8(&first, "subscriptionStatus", "CANNOT_UNSUBSCRIBE");
                bson_append_document_end(&list, &first);
                BSON_APPEND_DOCUMENT_BEGIN(&list, "1", &second);
                BSON_APPEND_UTF8(&second, "groupName", "other");
                BSON_APPEND_UTF8(&second, "subscriptionStatus", "SUBSCRIBED");
                bson_append_document_end(&list, &second);
                bson_append_array_end(d, &list);
            }),
            "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // A map from text to text, which is what the group push takes; its entry is found on the wire
    // under "customData.mission".
    auto data = [] {
        auto map = TextMap::New();
        map->Add(S("mission"), S("m-7"));
        return map;
    };
    // The scheduled time is the same instant as in the mail test and has the same milliseconds on
    // the wire; it lies in the past and is sent nevertheless.
    auto times = [] {
        auto list = List<System::DateTime>::New();
        list->Add(System::DateTime::Create(2000, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc));
        return list;
    };
    // The short push and the full one share a code and are told apart by their message. In the
    // short one the number that goes with the message is 0 and not null, since it is no optional
    // field. A localisation key does not make up for a missing message.
    const std::vector<WireCase> cases = {
        {"subscribe to no groups",
         [&] { return facade.SubscribeToGroupNotifications(Groups({})); },
         "sgrq",
         {{"groups", "list:0"}}},
        {"subscribe to a null list",
         [&] { return facade.SubscribeToGroupNotifications({}); },
         nullptr,
         {}},
        {"unsubscribe from one group",
         [&] { return facade.UnsubscribeFromGroupNotifications(Groups({"A1"})); },
         "ugrq",
         {{"groups", "list:1"},
          {"groups.0.groupName", "text:A1"},
          {"groups.0.groupType", "text:Alliance"},
          {"groups.0.groupId", "null"}}},
        {"unsubscribe from a null list",
         [&] { return facade.UnsubscribeFromGroupNotifications({}); },
         nullptr,
         {}},
        {"short push",
         [&] { return facade.SendGroupPushNotification(Groups({"A1"}), S("short"), {}, {}, {}); },
         "gpnq",
         {{"message", "text:short"},
          {"groups", "list:1"},
          {"localizedViewButtonKey", "null"},
          {"localizedMessageKey", "null"},
          {"localizedMessageKeyArgs", "null"},
          {"launchImage", "null"},
          {"displayNumber", "int32:0"},
          {"soundFileName", "null"},
          {"tags", "null"},
          {"customData", "null"},
          {"scheduledTime", "null"}}},
        {"full push",
         [&] {
             // Gives each argument a value of its own, so that two texts exchanged on the way to
             // the request would show in the table.
             return facade.SendGroupPushNotification(
                 Groups({"A1", "A2"}), S("full"), S("view"), S("msg.key"), Texts({"a", "b"}),
                 S("launch.png"), 7, S("ping.caf"), Texts({"t"}), data(), times());
         },
         "gpnq",
         {{"message", "text:full"},
          {"groups", "list:2"},
          {"localizedViewButtonKey", "text:view"},
          {"localizedMessageKey", "text:msg.key"},
          {"localizedMessageKeyArgs", "list:2"},
          {"launchImage", "text:launch.png"},
          {"displayNumber", "int32:7"},
          {"soundFileName", "text:ping.caf"},
          {"tags", "list:1"},
          {"customData.mission", "text:m-7"},
          {"scheduledTime.0", "date:946684800000"}}},
        {"short push of an empty message to no groups",
         [&] { return facade.SendGroupPushNotification(Groups({}), S(""), {}, {}, {}); },
         "gpnq",
         {{"message", "text:"}, {"groups", "list:0"}}},
        {"full push with a localisation key but no message",
         [&] {
             return facade.SendGroupPushNotification(Groups({"A1"}), {}, {}, S("msg.key"), {}, {},
                                                     0, {}, {}, {}, {});
         },
         nullptr,
         {}},
        {"short push to a null list",
         [&] { return facade.SendGroupPushNotification({}, S("m"), {}, {}, {}); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // The statuses come back per group, in the backend's order.
    std::vector<std::pair<std::string, GroupDescriptorWithStatus::GroupSubscriptionStatus>>
        statuses;
    bool answered = false;
    auto subscribed =
        facade.SubscribeToGroupNotifications(Groups({"answered", "other"}), [&](VornonMessage& m) {
            // Set before the response is looked at, so that an answer without a list ends the wait
            // and fails at the comparison rather than by running out of time.
            answered = true;
            auto* response = m.Response<SubscribeToGroupNotificationsResponse>();
            if (!response || !response->groupsWithStatus)
                return;
            for (const auto& group : *response->groupsWithStatus)
                statuses.emplace_back(group->groupName->ToUtf8(), group->subscriptionStatus);
        });
    ASSERT_TRUE(subscribed);
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_TRUE(subscribed->succeeded());
    // The order is that of the backend's list, which here is also the order of the request. The
    // status enumeration is named once through its class and once by its short name, and they are
    // one type.
    EXPECT_EQ(statuses, (std::vector<std::pair<std::string, GroupSubscriptionStatus>>{
                            {"answered", GroupSubscriptionStatus::CANNOT_UNSUBSCRIBE},
                            {"other", GroupSubscriptionStatus::SUBSCRIBED}}));

    // A caller's 30 seconds run instead of the default 7.5; a time-out of 0 arms none.
    SteppedClock clock;
    int completions = 0;
    // Neither "silent" request will be answered, so this one can only time out and the other can
    // only be cancelled.
    auto unanswered = facade.SubscribeToGroupNotifications(
        Groups({"silent"}), [&](VornonMessage&) { ++completions; }, 30.0f);
    auto untimed = facade.UnsubscribeFromGroupNotifications(Groups({"silent"}), nullptr, 0.0f);
    ASSERT_TRUE(unanswered && untimed);
    EXPECT_EQ(unanswered->timeout, 30.0f);
    EXPECT_TRUE(VornonClient::Instance()->HasTimeout(unanswered->transaction()));
    EXPECT_FALSE(VornonClient::Instance()->HasTimeout(untimed->transaction()));
    // Eight seconds is past the default of 7.5 and short of 30. Had the caller's value been
    // ignored, the operation would have timed out in the five frames after this.
    SteppedClock::Advance(8.0);
    for (int frame = 0; frame < 5; ++frame)
        facade.Think();
    EXPECT_EQ(unanswered->state(), VornonMessage::State::WAITING);
    // Together 30.5 seconds, just past the time the caller asked for.
    SteppedClock::Advance(22.5);
    // A frame handles one expired time-out, and the operations cancelled above may still hold
    // theirs: enough frames for all of them, whatever the peer answered before it was stopped.
    for (int frame = 0; frame < 200 && !unanswered->complete(); ++frame)
        facade.Think();
    EXPECT_TRUE(unanswered->failed());
    EXPECT_EQ(unanswered->response()->errorType, ErrorType::TIMEOUT);
    EXPECT_EQ(completions, 1);
    // The operation with a time-out of 0 has seen the same 30.5 seconds and all those frames and
    // is still waiting, so 0 means no limit and not an immediate one.
    EXPECT_EQ(untimed->state(), VornonMessage::State::WAITING);
    untimed->Cancel();
}

ferrox::Ref<List<ferrox::Ref<PlayerAttribute>>>
NamedAttributes(std::initializer_list<const char*> names) {
    // Gives each attribute the value "v", unlike the local helper of the player attribute test,
    // which leaves the value unset. Called with {}, it gives an empty list.
    auto list = List<ferrox::Ref<PlayerAttribute>>::New();
    for (const char* name : names) {
        auto attribute = ferrox::New<PlayerAttribute>();
        attribute->name = S(name);
        attribute->value = ferrox::ObjectRef(S("v").Get());
        list->Add(attribute);
    }
    return list;
}

// The member attribute requests test only that their strings and lists are there, in their
// order; page numbers and sizes go out as given. An operation over an empty request refuses
// to send until its request is filled in. A roster page keeps the backend's order, and a
// group that does not exist reaches the callback as the backend's failure.
TEST_F(ApiTest, MemberAttributeRequestsTestOnlyPresenceAndSendPagesAsGiven) {
    // The list is also used after the table here: its length is the measure for the requests that
    // must not be sent.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        if (code != "pgmq")
            return std::nullopt;
        // The reads in the table name the group "G1" and stay unanswered. Two names are reserved:
        // "gone" brings a failure with its error name and description, "roster" a page of two
        // players.
        const std::string group = FieldOnTheWire(request, "groupName");
        if (group == "text:gone")
            return EdgePeer::ServiceAnswer{"pgmr", {}, "GROUP_DOES_NOT_EXIST", "no such group"};
        if (group != "text:roster")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{
            "pgmr", Document([](bson_t* d) {
                bson_t list, player, info, attributes, attribute;
                BSON_APPEND_INT32(d, "totalSize", 2);
                BSON_APPEND_INT32(d, "totalPages", 1);
                BSON_APPEND_ARRAY_BEGIN(d, "playersAndAttributes", &list);
                // The third character of the identifier decides the rest: "p-9" goes in under key
                // "0" with rank 3, "p-1" under key "1" with rank 1. The players are not in the
                // order of their identifiers, so a list sorted on the way would be noticed.
                for (const char* id : {"p-9", "p-1"}) {
                    BSON_APPEND_DOCUMENT_BEGIN(&list, id[2] == '9' ? "0" : "1", &player);
                    // The documents are nested four deep here, and each has to be ended in the
                    // reverse order of its beginning. The same variables serve for both players,
                    // since each BEGIN sets its child up anew.
                    BSON_APPEND_DOCUMENT_BEGIN(&player, "playerInfo", &info);
                    BSON_APPEND_UTF8(&info, "playerId", id);
                    bson_append_document_end(&player, &info);
                    BSON_APPEND_ARRAY_BEGIN(&player, "attributes", &attributes);
                    BSON_APPEND_DOCUMENT_BEGIN(&attributes, "0", &attribute);
                    BSON_APPEND_UTF8(&attribute, "name", "rank");
                    // The rank is written with 64 bits, which the callback at the end relies on
                    // when it unboxes the value as std::int64_t.
                    BSON_APPEND_INT64(&attribute, "value", id[2] == '9' ? 3 : 1);
                    bson_append_document_end(&attributes, &attribute);
                    bson_append_array_end(&player, &attributes);
                    bson_append_document_end(&list, &player);
                }
                bson_append_array_end(d, &list);
            }),
            "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Page numbers and sizes of 0, -1 and -5 go out unchanged, and empty lists and names are
    // accepted. The names of the page fields differ between the requests: pageNumber with
    // pageSize, pageIndex with attributeSize, and pageIndex with memberSize.
    const std::vector<WireCase> cases = {
        {"roster page of no names",
         [&] {
             return facade.GetPaginatedGroupMemberAttributes(S("G1"), S("Alliance"), Texts({}), 0,
                                                             0);
         },
         "pgmq",
         {{"groupName", "text:G1"},
          {"groupType", "text:Alliance"},
          {"attributeNames", "list:0"},
          {"pageNumber", "int32:0"},
          {"pageSize", "int32:0"}}},
        {"roster page of a null name list",
         [&] {
             return facade.GetPaginatedGroupMemberAttributes(S("G1"), S("Alliance"), {}, 1, 20);
         },
         nullptr,
         {}},
        {"all of my attributes, page 0 of size 0",
         [&] { return facade.GetAllMyGroupMemberAttributes(S("G2"), S("Alliance"), 0, 0); },
         "gamq",
         {{"groupName", "text:G2"}, {"pageIndex", "int32:0"}, {"attributeSize", "int32:0"}}},
        {"all of my attributes without a type",
         [&] { return facade.GetAllMyGroupMemberAttributes(S("G2"), {}, 0, 10); },
         nullptr,
         {}},
        {"all attributes of the members, a negative page",
         [&] {
             return facade.GetAllGroupMemberAttributes(S("G3"), S("Alliance"), Texts({"p-1"}), -1,
                                                       -5);
         },
         "galq",
         {{"groupName", "text:G3"},
          {"playerIds", "list:1"},
          {"pageIndex", "int32:-1"},
          {"memberSize", "int32:-5"}}},
        {"all attributes of a null member list",
         [&] { return facade.GetAllGroupMemberAttributes(S("G3"), S("Alliance"), {}, 0, 10); },
         nullptr,
         {}},
        {"set none of mine",
         [&] {
             return facade.SetMyGroupMemberAttributes(S("G4"), S("Alliance"), NamedAttributes({}));
         },
         "smpq",
         {{"groupName", "text:G4"}, {"attributes", "list:0"}}},
        {"set a null list of mine",
         [&] { return facade.SetMyGroupMemberAttributes(S("G4"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"set for members",
         [&] {
             return facade.SetGroupMemberAttributes(S("G5"), S("Alliance"), Texts({"p-1", "p-2"}),
                                                    NamedAttributes({"rank"}));
         },
         "sgpq",
         {{"groupName", "text:G5"},
          {"playerIds", "list:2"},
          {"attributes.0.name", "text:rank"},
          {"attributes.0.value", "text:v"}}},
        {"set for a null member list",
         [&] {
             return facade.SetGroupMemberAttributes(S("G5"), S("Alliance"), {},
                                                    NamedAttributes({"rank"}));
         },
         nullptr,
         {}},
        {"delete for members without a name list",
         [&] {
             return facade.DeleteGroupMemberAttributes(S("G6"), S("Alliance"), Texts({"p-1"}), {});
         },
         nullptr,
         {}},
        {"delete for members",
         [&] {
             return facade.DeleteGroupMemberAttributes(S("G6"), S("Alliance"), Texts({}),
                                                       Texts({"rank"}));
         },
         "dgpq",
         {{"groupName", "text:G6"}, {"playerIds", "list:0"}, {"attributeNames", "list:1"}}},
        {"delete for every member",
         [&] {
             return facade.DeleteGroupMemberAttributesForAllMembers(S("G7"), S("Alliance"),
                                                                    Texts({"rank"}));
         },
         "dpaq",
         {{"groupName", "text:G7"}, {"attributeNames", "list:1"}}},
        {"delete for every member without a group",
         [&] {
             return facade.DeleteGroupMemberAttributesForAllMembers({}, S("Alliance"),
                                                                    Texts({"rank"}));
         },
         nullptr,
         {}},
        {"delete some of mine",
         [&] { return facade.DeleteMyGroupMemberAttributes(S("G8"), S("Alliance"), Texts({"a"})); },
         "dmpq",
         {{"groupName", "text:G8"}, {"attributeNames", "list:1"}}},
        {"delete a null list of mine",
         [&] { return facade.DeleteMyGroupMemberAttributes(S("G8"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"delete all of mine, empty names",
         [&] { return facade.DeleteAllMyGroupMemberAttributes(S(""), S("")); },
         "damq",
         {{"groupName", "text:"}, {"groupType", "text:"}}},
        {"delete all of mine without a type",
         [&] { return facade.DeleteAllMyGroupMemberAttributes(S("G9"), {}); },
         nullptr,
         {}},
        {"delete all of members",
         [&] {
             return facade.DeleteAllGroupMemberAttributes(S("G10"), S("Alliance"), Texts({"p-1"}));
         },
         "dapq",
         {{"groupName", "text:G10"}, {"playerIds", "list:1"}}},
        {"delete all of a null member list",
         [&] { return facade.DeleteAllGroupMemberAttributes(S("G10"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"read mine",
         [&] {
             return facade.GetMyGroupMemberAttributes(S("G11"), S("Alliance"), Texts({"rank"}));
         },
         "gmpq",
         {{"groupName", "text:G11"}, {"attributeNames", "list:1"}}},
        {"read mine of a null name list",
         [&] { return facade.GetMyGroupMemberAttributes(S("G11"), S("Alliance"), {}); },
         nullptr,
         {}},
        {"read members",
         [&] {
             return facade.GetGroupMemberAttributes(S("G12"), S("Alliance"), Texts({"p-1"}),
                                                    Texts({"rank"}));
         },
         "ggpq",
         {{"groupName", "text:G12"}, {"playerIds", "list:1"}, {"attributeNames", "list:1"}}},
        {"read members for players",
         [&] {
             return facade.GetGroupMemberAttributesForPlayers(S("G13"), S("Alliance"),
                                                              Texts({"p-1", "p-2"}), Texts({}));
         },
         "gmaq",
         {{"groupName", "text:G13"}, {"playerIds", "list:2"}, {"attributeNames", "list:0"}}},
        {"read members for a null player list",
         [&] {
             return facade.GetGroupMemberAttributesForPlayers(S("G13"), S("Alliance"), {},
                                                              Texts({"rank"}));
         },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    // The roster reads of the table are for "G1", so none of these operations has been answered
    // and the loop cancels them.
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // Over a request made empty every field is null: the operation refuses to send.
    const std::vector<std::function<ferrox::Ref<AbstractVornonMessage>()>> empty = {
        [] { return ferrox::New<DeleteAllGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<DeleteAllMyGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<DeleteGroupMemberAttributesForAllMembersRequest>(); },
        [] { return ferrox::New<DeleteGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<DeleteMyGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<GetAllGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<GetAllMyGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<GetGroupMemberAttributesForPlayersRequest>(); },
        [] { return ferrox::New<GetGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<GetMyGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<GetPaginatedGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<SetGroupMemberAttributesRequest>(); },
        [] { return ferrox::New<SetMyGroupMemberAttributesRequest>(); },
    };
    std::size_t before = 0;
    {
        std::lock_guard guard(lock);
        // The number of arrivals before the empty requests are tried. It is read under the lock,
        // because the peer's thread may still write to the list.
        before = arrived.size();
    }
    for (const auto& make : empty) {
        // The request is kept in a variable of its own, since its class name is used as the label
        // of a failure.
        ferrox::Ref<AbstractVornonMessage> request = make();
        ferrox::Ref<VornonMessage> operation = MakeRequestOperation(request);
        // The refusal comes from inside Send, so it can be checked without a frame.
        operation->Send();
        EXPECT_TRUE(operation->failed()) << request->GetClass()->name;
        EXPECT_EQ(operation->response()->errorType, ErrorType::INVALID_PARAMETERS)
            << request->GetClass()->name;
    }
    // Filled in through its request, the same kind of operation is sent.
    ferrox::Ref<VornonMessage> filled =
        MakeRequestOperation(ferrox::New<GetMyGroupMemberAttributesRequest>());
    // The operation was made over an empty request and gets a complete one of the same class. The
    // field test looks at the request present when Send is called, so the earlier gap has no
    // effect.
    filled->set_request(ferrox::New<GetMyGroupMemberAttributesRequest>(S("roster"), S("Alliance"),
                                                                       Texts({"rank"})));
    filled->Send();
    EXPECT_EQ(filled->state(), VornonMessage::State::WAITING);
    ASSERT_TRUE(Pump([&] {
        std::lock_guard guard(lock);
        // Exactly one more than before. This covers the thirteen empty requests as well: if one of
        // them had been sent, the number would be higher.
        return arrived.size() == before + 1;
    }));
    {
        std::lock_guard guard(lock);
        // The one arrival is the filled request, by its code.
        EXPECT_EQ(arrived.back().first, "gmpq");
    }
    filled->Cancel();

    // A roster page as the alliance roster reads it, and a group that does not exist.
    std::vector<std::pair<std::string, std::int64_t>> roster;
    // Starts as NO_ERROR, so a callback that did not run cannot be mistaken for one that delivered
    // the expected failure.
    ErrorType goneError = ErrorType::NO_ERROR;
    int answers = 0;
    auto page = facade.GetPaginatedGroupMemberAttributes(
        S("roster"), S("Alliance"), Texts({"rank"}), 1, 20, [&](VornonMessage& m) {
            // Both callbacks count on the same counter, and the wait needs the two of them, in
            // either order.
            ++answers;
            auto* response = m.Response<GetPaginatedGroupMemberAttributesResponse>();
            if (!response || !response->playersAndAttributes)
                return;
            for (const auto& player : *response->playersAndAttributes) {
                // Each player of the prepared page has one attribute, so position 0 exists. The
                // value is a boxed number and has to be unboxed with the type that came over the
                // wire.
                auto* value = player->attributes->get_Item(0)->value.Get();
                roster.emplace_back(player->playerInfo->playerId->ToUtf8(),
                                    ferrox::UnboxAs<std::int64_t>(value));
            }
        });
    auto gone = facade.GetPaginatedGroupMemberAttributes(S("gone"), S("Alliance"), Texts({"rank"}),
                                                         1, 20, [&](VornonMessage& m) {
                                                             ++answers;
                                                             goneError = m.response()->errorType;
                                                         });
    ASSERT_TRUE(page && gone);
    ASSERT_TRUE(Pump([&] { return answers == 2; }));
    EXPECT_TRUE(page->succeeded());
    EXPECT_EQ(roster, (std::vector<std::pair<std::string, std::int64_t>>{{"p-9", 3}, {"p-1", 1}}));
    // The failure has the same path as a success up to the callback; only the state and the error
    // type differ.
    EXPECT_TRUE(gone->failed());
    EXPECT_EQ(goneError, ErrorType::GROUP_DOES_NOT_EXIST);
}

// The leaderboard requests test only that their strings and lists are there; ranges, pages,
// entity types and sort orders go out as given (a minimum above the maximum too), the short
// score range sends the default order, and a board entry alone is sent even when missing.
TEST_F(ApiTest, LeaderboardRequestsTestOnlyPresenceAndSendRangesAsGiven) {
    // Declared first, so that it outlives the peer that records under it.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        // Only the board called "empty" is answered, with a failure. The "glxq" request of the
        // table is for "power" and stays waiting.
        if (code != "glxq" || FieldOnTheWire(request, "leaderboardName") != "text:empty")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{"glxp", {}, "LEADERBOARD_NO_DATA", "nothing on the board"};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Each entry has the value 1LL << 40, which the table expects as int64:1099511627776 in the
    // second entry, so the elements of a list are checked for width as well.
    auto entries = [](std::initializer_list<const char*> owners) {
        auto list = List<ferrox::Ref<LeaderboardEntry>>::New();
        for (const char* owner : owners)
            list->Add(ferrox::New<LeaderboardEntry>(S("power"), S(owner), 1LL << 40));
        return list;
    };
    // The delta is minus 2 to the 33rd, -8589934592, which needs 64 bits. The short score range
    // and the full one with the default order have the same expected fields apart from the name of
    // the board. Setting a single entry has no field test: a missing entry goes out as null.
    const std::vector<WireCase> cases = {
        {"delta",
         [&] { return facade.ApplyDeltaToLeaderboardEntry(S("power"), S("p-1"), -(1LL << 33)); },
         "adlq",
         {{"leaderboardName", "text:power"},
          {"ownerId", "text:p-1"},
          {"delta", "int64:-8589934592"}}},
        {"delta without an owner",
         [&] { return facade.ApplyDeltaToLeaderboardEntry(S("power"), {}, 1); },
         nullptr,
         {}},
        {"ranks upside down",
         [&] {
             // The lower rank is 50 and the upper one -1; they are neither exchanged nor limited
             // on the way.
             return facade.GetLeaderboardEntriesByRankRange(S("ranks"), 50, -1, EntityType::GROUP);
         },
         "glrq",
         {{"leaderboardName", "text:ranks"},
          {"minRank", "int64:50"},
          {"maxRank", "int64:-1"},
          {"type", "text:GROUP"}}},
        {"ranks of no board",
         [&] { return facade.GetLeaderboardEntriesByRankRange({}, 1, 10, EntityType::PLAYER); },
         nullptr,
         {}},
        {"scores, short",
         [&] {
             return facade.GetLeaderboardEntriesByScoreRange(S("short"), 0, 100, 0, 0,
                                                             EntityType::PLAYER);
         },
         "glsq",
         {{"leaderboardName", "text:short"},
          {"minScore", "int64:0"},
          {"maxScore", "int64:100"},
          {"page", "int32:0"},
          {"pageSize", "int32:0"},
          {"type", "text:PLAYER"},
          {"sortOrder", "text:DEFAULT"}}},
        {"scores, full with the default order",
         [&] {
             return facade.GetLeaderboardEntriesByScoreRange(
                 S("full"), 0, 100, 0, 0, EntityType::PLAYER, LeaderboardSortingOrder::DEFAULT);
         },
         "glsq",
         {{"leaderboardName", "text:full"},
          {"minScore", "int64:0"},
          {"maxScore", "int64:100"},
          {"page", "int32:0"},
          {"pageSize", "int32:0"},
          {"type", "text:PLAYER"},
          {"sortOrder", "text:DEFAULT"}}},
        {"scores descending",
         [&] {
             // The sort order is the last value of the full form only. The scores 9 and 1 stay in
             // the order given although the lower bound is the larger number.
             return facade.GetLeaderboardEntriesByScoreRange(
                 S("down"), 9, 1, 2, 25, EntityType::GROUP, LeaderboardSortingOrder::DESCENDING);
         },
         "glsq",
         {{"leaderboardName", "text:down"},
          {"minScore", "int64:9"},
          {"maxScore", "int64:1"},
          {"sortOrder", "text:DESCENDING"}}},
        {"scores of no board, short",
         [&] {
             return facade.GetLeaderboardEntriesByScoreRange({}, 0, 1, 0, 10, EntityType::PLAYER);
         },
         nullptr,
         {}},
        {"entries of no owners",
         [&] { return facade.GetLeaderboardEntries(S("power"), Texts({}), EntityType::PLAYER); },
         "glxq",
         {{"leaderboardName", "text:power"}, {"ownerIds", "list:0"}, {"type", "text:PLAYER"}}},
        {"entries of a null owner list",
         [&] { return facade.GetLeaderboardEntries(S("power"), {}, EntityType::PLAYER); },
         nullptr,
         {}},
        {"sizes of no boards",
         [&] { return facade.GetLeaderboardsSize(Texts({})); },
         "glzq",
         {{"leaderboardNames", "list:0"}}},
        {"sizes of a null list", [&] { return facade.GetLeaderboardsSize({}); }, nullptr, {}},
        {"remove",
         [&] { return facade.RemoveLeaderboardEntry(S("gone"), S("")); },
         "rleq",
         {{"leaderboardName", "text:gone"}, {"ownerId", "text:"}}},
        {"remove of no board",
         [&] { return facade.RemoveLeaderboardEntry({}, S("p-1")); },
         nullptr,
         {}},
        {"set entries",
         [&] {
             return facade.SetLeaderboardEntries(entries({"p-1", "p-2"}));
         },
         "slsq",
         {{"entries", "list:2"},
          {"entries.1.ownerId", "text:p-2"},
          {"entries.1.value", "int64:1099511627776"}}},
        {"set a null entry list", [&] { return facade.SetLeaderboardEntries({}); }, nullptr, {}},
        {"set a missing entry",
         [&] { return facade.SetLeaderboardEntry({}); },
         "sleq",
         {{"entry", "null"}}},
        {"accumulate",
         [&] {
             // Four fields are texts or lists that must be there. The four cases after this one
             // leave out one each, so a field dropped from the test is noticed by its own case.
             return facade.SetLeaderboardEntryAsAccumulation(S("weekly"), Texts({"p-1"}),
                                                             S("total"), S("p-1"));
         },
         "slxq",
         {{"sourceLeaderboardName", "text:weekly"},
          {"sourceOwnerIds", "list:1"},
          {"targetLeaderboardName", "text:total"},
          {"targetOwnerId", "text:p-1"}}},
        {"accumulate from no board",
         [&] {
             return facade.SetLeaderboardEntryAsAccumulation({}, Texts({"p-1"}), S("total"),
                                                             S("p-1"));
         },
         nullptr,
         {}},
        {"accumulate from a null owner list",
         [&] {
             return facade.SetLeaderboardEntryAsAccumulation(S("weekly"), {}, S("total"), S("p-1"));
         },
         nullptr,
         {}},
        {"accumulate into no board",
         [&] {
             return facade.SetLeaderboardEntryAsAccumulation(S("weekly"), Texts({}), {}, S("p-1"));
         },
         nullptr,
         {}},
        {"accumulate for no owner",
         [&] {
             return facade.SetLeaderboardEntryAsAccumulation(S("weekly"), Texts({}), S("total"),
                                                             {});
         },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // The backend's own failure reaches the callback as it came.
    ErrorType error = ErrorType::NO_ERROR;
    // The backend answers that there is nothing on the board. For the operation this is a failure
    // like any other, and the error type is the backend's and not one made by the client.
    auto empty =
        facade.GetLeaderboardEntries(S("empty"), Texts({"p-1"}), EntityType::PLAYER,
                                     [&](VornonMessage& m) { error = m.response()->errorType; });
    ASSERT_TRUE(empty);
    ASSERT_TRUE(Pump([&] { return empty->complete(); }));
    EXPECT_TRUE(empty->failed());
    EXPECT_EQ(error, ErrorType::LEADERBOARD_NO_DATA);
}

// The matchmaking requests test only that their strings and lists are there; scores, counts,
// durations, flags and presence filters go out as given.
TEST_F(ApiTest, MatchmakingRequestsTestOnlyPresenceAndSendNumbersAsGiven) {
    // Shared by the peer's thread and the test, as in the tests before.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        // All activations are answered, also the one in the table, so one of the table's
        // operations may have completed by the time the helper returns.
        if (code != "smaq")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{"smap", Document([](bson_t* d) {
                                           bson_t list, first, second;
                                           BSON_APPEND_ARRAY_BEGIN(d, "activatedPlayerIds", &list);
                                           BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &first);
                                           BSON_APPEND_UTF8(&first, "playerId", "p-2");
                                           // The outcome of a player is inside the list, next to
                                           // his identifier. The first player was not found, and
                                           // the answer as a whole is still a success.
                                           BSON_APPEND_UTF8(&first, "errorStatus",
                                                            "ACTIVE_PID_NOT_FOUND");
                                           bson_append_document_end(&list, &first);
                                           BSON_APPEND_DOCUMENT_BEGIN(&list, "1", &second);
                                           BSON_APPEND_UTF8(&second, "playerId", "p-1");
                                           BSON_APPEND_UTF8(&second, "errorStatus", "SUCCESS");
                                           bson_append_document_end(&list, &second);
                                           bson_append_array_end(d, &list);
                                       }),
                                       "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // A score of 1LL << 35 is 34359738368, beyond 32 bits; the table reads it inside the list's
    // first element.
    auto scores = [] {
        auto list = List<ferrox::Ref<MatchmakingScore>>::New();
        list->Add(ferrox::New<MatchmakingScore>(S("board"), S("p-1"), 1LL << 35));
        return list;
    };
    auto deltas = [] {
        auto list = List<ferrox::Ref<MatchmakingScoreDelta>>::New();
        list->Add(ferrox::New<MatchmakingScoreDelta>(S("board"), S("p-1"), -3));
        return list;
    };
    // With true the list holds one player with a time of -60 seconds, with false it is empty. Both
    // are sent, the negative time as it is.
    auto ttls = [](bool one) {
        auto list = List<ferrox::Ref<PlayerAndTTL>>::New();
        if (one)
            list->Add(ferrox::New<PlayerAndTTL>(S("p-1"), -60));
        return list;
    };
    // A minimum of 10 above a maximum of 5, a count of 0 and a first result of 100000 all pass.
    // The two deactivations share a code and are told apart by the length of the board list, 1 and
    // 0.
    const std::vector<WireCase> cases = {
        {"matches, none asked",
         [&] {
             return facade.GetMatchesByScoreRange(S("board"), PresenceType::EITHER, S("p-1"), 10, 5,
                                                  0);
         },
         "grmq",
         {{"matchmakingId", "text:board"},
          {"presenceType", "text:EITHER"},
          {"playerId", "text:p-1"},
          {"minScore", "int64:10"},
          {"maxScore", "int64:5"},
          {"numMatches", "int32:0"}}},
        {"matches of no board",
         [&] { return facade.GetMatchesByScoreRange({}, PresenceType::ONLINE, S("p-1"), 0, 5, 3); },
         nullptr,
         {}},
        {"matches for no player",
         [&] {
             return facade.GetMatchesByScoreRange(S("board"), PresenceType::ONLINE, {}, 0, 5, 3);
         },
         nullptr,
         {}},
        {"board sizes",
         [&] { return facade.GetMatchmakingBoardsSize(Texts({}), PresenceType::OFFLINE); },
         "gmzq",
         {{"matchmakingIds", "list:0"}, {"type", "text:OFFLINE"}}},
        {"board sizes of a null list",
         [&] { return facade.GetMatchmakingBoardsSize({}, PresenceType::OFFLINE); },
         nullptr,
         {}},
        {"who locked me, beyond the end",
         [&] { return facade.GetPlayersWhoLockedMe(-1, 100000, Texts({})); },
         "wlrq",
         {{"maxResultsToReturn", "int32:-1"},
          {"firstResult", "int32:100000"},
          {"attributeNames", "list:0"}}},
        {"who locked me without names",
         [&] { return facade.GetPlayersWhoLockedMe(10, 0, {}); },
         nullptr,
         {}},
        {"lock for no time",
         [&] { return facade.LockAndGetAttributes(Texts({"a"}), 0, true, Texts({"p-2"})); },
         "larq",
         {{"attributeNames", "list:1"},
          {"lockDurationSeconds", "int32:0"},
          {"optimisticLocking", "bool:true"},
          {"playerIds", "list:1"}}},
        {"lock without names",
         [&] { return facade.LockAndGetAttributes({}, 30, false, Texts({"p-2"})); },
         nullptr,
         {}},
        {"lock nobody",
         [&] { return facade.LockAndGetAttributes(Texts({}), 30, false, {}); },
         nullptr,
         {}},
        {"unlock nobody",
         [&] {
             return facade.SetAttributesAndUnlock(List<ferrox::Ref<PlayerAndAttributes>>::New());
         },
         "surq",
         {{"playerAndAttributes", "list:0"}}},
        {"unlock a null list", [&] { return facade.SetAttributesAndUnlock({}); }, nullptr, {}},
        {"activate",
         [&] {
             return facade.SetMatchmakingPlayersActive(Texts({"board"}), Texts({"p-1", "p-2"}));
         },
         "smaq",
         {{"listMatchmakingIds", "list:1"}, {"playerIds", "list:2"}}},
        {"activate on a null board list",
         [&] { return facade.SetMatchmakingPlayersActive({}, Texts({"p-1"})); },
         nullptr,
         {}},
        {"deactivate nobody",
         [&] { return facade.SetMatchmakingPlayersInactive(Texts({"board"}), ttls(false)); },
         "smiq",
         {{"listMatchmakingIds", "list:1"}, {"listPlayersAndTTLs", "list:0"}}},
        {"deactivate for a negative time",
         [&] { return facade.SetMatchmakingPlayersInactive(Texts({}), ttls(true)); },
         "smiq",
         {{"listMatchmakingIds", "list:0"},
          {"listPlayersAndTTLs.0.playerId", "text:p-1"},
          {"listPlayersAndTTLs.0.timeToLiveInSeconds", "int64:-60"}}},
        {"deactivate a null list",
         [&] { return facade.SetMatchmakingPlayersInactive(Texts({"board"}), {}); },
         nullptr,
         {}},
        {"set scores",
         [&] { return facade.SetMatchmakingScores(scores()); },
         "smsq",
         {{"matchmakingScores.0.matchmakingId", "text:board"},
          {"matchmakingScores.0.score", "int64:34359738368"}}},
        {"set a null score list", [&] { return facade.SetMatchmakingScores({}); }, nullptr, {}},
        {"apply deltas",
         [&] { return facade.ApplyDeltaToMatchmakingScores(deltas()); },
         "adsq",
         {{"matchmakingScores.0.playerId", "text:p-1"}, {"matchmakingScores.0.delta", "int64:-3"}}},
        {"apply a null delta list",
         [&] { return facade.ApplyDeltaToMatchmakingScores({}); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    // Passes over the activation that the peer may already have answered and cancels the rest.
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // Each player's outcome comes back with him, in the backend's order.
    std::vector<std::pair<std::string, MatchmakingErrorType>> outcomes;
    // Asked for "p-1" and then "p-2", and answered the other way round. A caller must therefore go
    // by the identifier that stands with each outcome and not by the position in his own list.
    auto activated = facade.SetMatchmakingPlayersActive(
        Texts({"board"}), Texts({"p-1", "p-2"}), [&](VornonMessage& m) {
            auto* response = m.Response<SetMatchmakingPlayersActiveResponse>();
            if (!response || !response->activatedPlayerIds)
                return;
            for (const auto& player : *response->activatedPlayerIds)
                outcomes.emplace_back(player->playerId->ToUtf8(), player->errorStatus);
        });
    ASSERT_TRUE(activated);
    ASSERT_TRUE(Pump([&] { return activated->complete(); }));
    EXPECT_TRUE(activated->succeeded());
    EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, MatchmakingErrorType>>{
                            {"p-2", MatchmakingErrorType::ACTIVE_PID_NOT_FOUND},
                            {"p-1", MatchmakingErrorType::SUCCESS}}));
}

// A kept e-mail password request says why it waits and when it goes, leaves the client's
// connection slot of its kind empty once sent, and is not sent again by a later connection.
// The two-parameter reminder and the one with an empty language differ on the wire; equal
// passwords go out as two equal hashes.
TEST_F(ApiTest, KeptEmailPasswordRequestsGoOutOnceWithTheirOwnLines) {
    // Both kinds get an answer, so that the kept operations can run through to their end once the
    // connection is there.
    EdgePeer peer;
    peer.SetAnswer("fprq", {"fprp", {}, {}});
    peer.SetAnswer("uprq", {"uprp", {}, {}});
    VornonImpl& facade = *VornonImpl::Instance();
    ClearLogged();
    // The log callback comes in with the initialisation, because the lines of interest are written
    // before there is a connection.
    facade.InitVornon(
        "com.maker.spyagency.ios", nullptr, &RecordLine, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    facade.TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_FALSE(VornonClient::Instance()->IsConnected());
    // An empty language is a value, unlike a language that was not given; the checks at the end
    // tell the two apart at the peer.
    ferrox::Ref<VornonMessage> forgot = facade.ForgotEmailPassword(S("a@b.c"), S("game"), S(""));
    // Old and new password are the same. The request is sent nevertheless, and the equal hashes at
    // the end confirm that nothing but the password goes into them.
    ferrox::Ref<VornonMessage> update =
        facade.UpdateEmailPassword(S("a@b.c"), S("same"), S("same"), S("game"));
    // Each kind writes its own line when it is kept, and another when it is sent. Both are at
    // debug level, so the search is made there.
    EXPECT_TRUE(Logged("[VornonImpl] We need to connect in order to call ForgotEmailPassword...",
                       LogLevel::LOG_LEVEL_DEBUG));
    EXPECT_TRUE(Logged("[VornonImpl] We need to connect in order to call UpdateEmailPassword...",
                       LogLevel::LOG_LEVEL_DEBUG));
    ASSERT_TRUE(Pump([&] { return forgot->complete() && update->complete(); }));
    EXPECT_TRUE(forgot->succeeded());
    EXPECT_TRUE(update->succeeded());
    EXPECT_TRUE(Logged("[VornonImpl] Connected - now we can call ForgotEmailPassword",
                       LogLevel::LOG_LEVEL_DEBUG));
    EXPECT_TRUE(Logged("[VornonImpl] Connected - now we can call UpdateEmailPassword",
                       LogLevel::LOG_LEVEL_DEBUG));
    // The client has one slot for each kind, which is called on connecting. Left filled after the
    // sending, it would send the request again at the next connection.
    EXPECT_FALSE(VornonClient::Instance()->OnConnectedForForgotEmailPassword);
    EXPECT_FALSE(VornonClient::Instance()->OnConnectedForUpdateEmailPassword);

    // Connected, the two-parameter reminder is sent at once without a language.
    ferrox::Ref<VornonMessage> plain =
        VornonAccountRequests::ForgotEmailPassword(S("d@e.f"), S("game"));
    // With a connection there is nothing to keep: the operation is waiting as soon as the method
    // returns.
    EXPECT_EQ(plain->state(), VornonMessage::State::WAITING);
    ASSERT_TRUE(Pump([&] { return plain->complete(); }));

    // A new connection sends neither kept request again.
    VornonClient::Instance()->Disconnect();
    VornonClient::Instance()->Think();
    bool reconnected = false;
    facade.Connect([&](bool ok) { reconnected = ok; });
    ASSERT_TRUE(Pump([&] { return reconnected; }));
    // One more frame after the connection is reported, so that a request wrongly sent by the new
    // connection has a chance to go out before the peer is asked.
    facade.Think();
    const std::vector<PeerMessage> reminders = ReceivedWithCode(peer, "fprq");
    const std::vector<PeerMessage> changes = ReceivedWithCode(peer, "uprq");
    // Two reminders, the kept one and the one sent while connected, and a single password change:
    // the second connection added nothing.
    ASSERT_EQ(reminders.size(), 2u);
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(reminders[0].strings.count("languageCode"), 1u);
    EXPECT_EQ(reminders[0].strings.at("languageCode"), "");
    // The form with two parameters leaves the language null, so the peer's map of texts has no
    // such key, while the kept one has the key with an empty text.
    EXPECT_EQ(reminders[1].strings.count("languageCode"), 0u);
    // Sixteen bytes give 32 hexadecimal digits and 15 hyphens between the pairs, 47 characters.
    EXPECT_EQ(changes[0].strings.at("oldPassword").size(), 47u);
    EXPECT_EQ(changes[0].strings.at("oldPassword"), changes[0].strings.at("newPassword"));
}

// A kept request whose connection fails holds the facade's login error with DISCARD, whether
// or not a callback was given, and the warning names its kind.
TEST_F(ApiTest, AKeptRequestWithoutACallbackStillHoldsTheConnectionFailure) {
    std::uint16_t closedPort = 0;
    {
        // Used only for its port number; once the block has ended, nothing listens there and the
        // connection fails.
        EdgePeer gone;
        closedPort = gone.Port();
    }
    VornonImpl& facade = *VornonImpl::Instance();
    ClearLogged();
    facade.InitVornon(
        "com.maker.spyagency.ios", nullptr, &RecordLine, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    facade.TestSetEdgeUri("127.0.0.1", closedPort);
    facade.SetLoginError(ErrorType::UNKNOWN_ERROR, "no edge");
    ferrox::Ref<VornonMessage> forgot = facade.ForgotEmailPassword(S("a@b.c"), S("game"));
    // There is no callback to wait for, so the loop waits for the warning. The condition is tested
    // after Think has returned, when the operation has its response.
    ASSERT_TRUE(Pump([&] {
        return Logged("[VornonImpl] Failed to connect to Edge for ForgotEmailPassword",
                      LogLevel::LOG_LEVEL_WARN);
    }));
    AbstractVornonResponseMessage* response = forgot->response();
    ASSERT_TRUE(response);
    // The response of the failed request has the class that belongs to the reminder, as if the
    // backend had answered, so a caller can read it without a special case.
    EXPECT_EQ(response->GetClass(), ferrox::ClassOf<ForgotEmailPasswordResponse>());
    EXPECT_EQ(response->status, VornonResponseStatus::FAILURE);
    EXPECT_EQ(response->errorType, facade.loginError());
    EXPECT_EQ(response->description->ToUtf8(), facade.loginErrorDescription());
    EXPECT_EQ(response->action, ErrorAction::DISCARD);
    // The slot is empty after a failure too, so a later connection that succeeds does not send a
    // request already reported as failed.
    EXPECT_FALSE(VornonClient::Instance()->OnConnectedForForgotEmailPassword);
}

// The nickname, search and presence requests test only that their strings and lists are
// there; the nickname check carries the protocol and SDK versions, a search any bound. The
// nickname change, no service request, has its operation from a ready request too, and a
// refused name brings the backend's suggestions.
TEST_F(ApiTest, NicknameSearchAndPresenceRequestsTestOnlyPresence) {
    // The recorder of the service requests. The nickname change is read from the peer's own list
    // of messages further down, since the peer answers it by itself.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        return std::nullopt;
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // Makes the nickname change from a ready request, with a null text for a null argument, and
    // sends it. The operation is returned whether it was refused or not, so that it can stand in
    // the table.
    auto rename = [](const char* current, const char* proposed) {
        ferrox::Ref<VornonMessage> operation = MakeRequestOperation(
            ferrox::New<ChangeNickNameRequest>(current ? S(current) : ferrox::StringRef(),
                                               proposed ? S(proposed) : ferrox::StringRef()));
        operation->Send();
        return operation;
    };
    // The bounds 0 and -1 of the searches are sent, and so is an empty list of identifiers. The
    // nickname check gets two fields the caller did not pass, the protocol version and the SDK
    // version, and the table expects both.
    const std::vector<WireCase> cases = {
        {"search by nickname, no bound",
         [&] {
             return facade.SearchForPlayers(PlayerCredentialType::NICKNAME, Texts({"Rook"}), 0);
         },
         "psrq",
         {{"identifiers", "list:1"},
          {"playerCredentialType", "text:NICKNAME"},
          {"maxPlayersToReturn", "int32:0"}}},
        {"search for nobody",
         [&] { return facade.SearchForPlayers(PlayerCredentialType::EMAIL, Texts({}), -1); },
         "psrq",
         {{"identifiers", "list:0"},
          {"playerCredentialType", "text:EMAIL"},
          {"maxPlayersToReturn", "int32:-1"}}},
        {"search a null list",
         [&] { return facade.SearchForPlayers(PlayerCredentialType::NICKNAME, {}, 1); },
         nullptr,
         {}},
        {"online of nobody",
         [&] { return facade.GetPlayersOnline(Texts({})); },
         "gpoq",
         {{"playerIds", "list:0"}}},
        {"online of a null list", [&] { return facade.GetPlayersOnline({}); }, nullptr, {}},
        {"check an empty nickname",
         [&] { return facade.CheckNickName(S(""), S("game")); },
         "curq",
         {{"nickName", "text:"},
          {"gameId", "text:game"},
          {"protocolVersion", "int32:1"},
          {"clientSdkVersion", "text:2.1.9"}}},
        {"check without a game", [&] { return facade.CheckNickName(S("Rook"), {}); }, nullptr, {}},
        {"rename to nothing", [&] { return rename("Rook", nullptr); }, nullptr, {}},
        {"rename from nothing", [&] { return rename(nullptr, "Rook"); }, nullptr, {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // The peer answers the nickname change itself: a name equal to the current one is sent.
    ferrox::Ref<VornonMessage> same = rename("Rook", "Rook");
    ASSERT_TRUE(Pump([&] { return same->complete(); }));
    EXPECT_TRUE(same->succeeded());
    const std::vector<PeerMessage> renames = ReceivedWithCode(peer, "cpnq");
    // One change of name has arrived. The two refused ones of the table are not in this list,
    // which completes their check, as the table's count covers the other recorder.
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0].strings.at("currentName"), "Rook");
    EXPECT_EQ(renames[0].strings.at("proposedName"), "Rook");

    // A taken name: the failure carries the backend's suggestions, in its order.
    peer.PushFailureOnce("cpnq", "cpnr", "PLAYER_ALREADY_EXISTS", "the name is taken",
                         Document([](bson_t* d) {
                             bson_t list;
                             BSON_APPEND_ARRAY_BEGIN(d, "suggestedNames", &list);
                             BSON_APPEND_UTF8(&list, "0", "Taken7");
                             BSON_APPEND_UTF8(&list, "1", "Taken_");
                             bson_append_array_end(d, &list);
                         }));
    std::vector<std::string> suggested;
    // The facade's internal form takes native strings and goes with a callback, while the helper
    // above uses a request made by hand. Both lead to the same operation.
    ferrox::Ref<VornonMessage> taken =
        VornonInternal::ChangeNickName("Rook", "Taken", [&](VornonMessage& m) {
            // The response is read although the operation failed: its class is the usual one, and
            // the list of suggestions comes with the failure.
            auto* response = m.Response<ChangeNickNameResponse>();
            if (response && response->suggestedNames)
                for (const auto& name : *response->suggestedNames)
                    suggested.push_back(name->ToUtf8());
        });
    ASSERT_TRUE(taken);
    ASSERT_TRUE(Pump([&] { return taken->complete(); }));
    EXPECT_TRUE(taken->failed());
    EXPECT_EQ(taken->response()->errorType, ErrorType::PLAYER_ALREADY_EXISTS);
    EXPECT_EQ(suggested, (std::vector<std::string>{"Taken7", "Taken_"}));
}

// The wallet and purchase requests test only their receipts, provider and list; amounts,
// currency types and receipt states go out as given (the delta as 32 bits, amounts as 64),
// and a receipt the backend finds invalid still reaches the callback as a success.
TEST_F(ApiTest, CurrencyAndPurchaseRequestsTestOnlyReceiptsAndLists) {
    // Shared with the peer's thread; the service function below also decides about one receipt.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        {
            std::lock_guard guard(lock);
            arrived.emplace_back(code, request);
        }
        // Only the receipt "forged" is answered, so the validation of the empty receipt in the
        // table keeps waiting.
        if (code != "viaq" || FieldOnTheWire(request, "receipt") != "text:forged")
            return std::nullopt;
        return EdgePeer::ServiceAnswer{"viar", Document([](bson_t* d) {
                                           BSON_APPEND_BOOL(d, "valid", false);
                                           BSON_APPEND_UTF8(d, "productId", "gold.100");
                                       }),
                                       "", ""};
    });
    ConnectTo(peer);
    VornonImpl& facade = *VornonImpl::Instance();
    // With true, one amount of 2 to the 40th in currency 2; with false, an empty list. The null
    // list is written as {} in the table and is the one refused.
    auto currencies = [](bool one) {
        auto list = List<ferrox::Ref<Currency>>::New();
        if (one)
            list->Add(ferrox::New<Currency>(2, 1LL << 40));
        return list;
    };
    // The smallest 32-bit number is written as -2147483647 - 1, because 2147483648 by itself does
    // not fit an int. A delta is expected as int32 and an amount as int64. Negative currency types
    // pass, and the request for the wallet is recognised by a field it does not have.
    const std::vector<WireCase> cases = {
        {"a delta of 0",
         [&] { return facade.ApplyCurrencyDelta(1, 0); },
         "acrq",
         {{"currencyType", "int32:1"}, {"delta", "int32:0"}}},
        {"a negative delta",
         [&] { return facade.ApplyCurrencyDelta(-4, -2147483647 - 1); },
         "acrq",
         {{"currencyType", "int32:-4"}, {"delta", "int32:-2147483648"}}},
        {"the wallet", [&] { return facade.GetCurrencies(); }, "gxrq", {{"currencies", "absent"}}},
        {"set one amount",
         [&] { return facade.SetCurrencies(currencies(true)); },
         "scsq",
         {{"currencies", "list:1"},
          {"currencies.0.type", "int32:2"},
          {"currencies.0.value", "int64:1099511627776"}}},
        {"set no amounts",
         [&] { return facade.SetCurrencies(currencies(false)); },
         "scsq",
         {{"currencies", "list:0"}}},
        {"set a null list", [&] { return facade.SetCurrencies({}); }, nullptr, {}},
        {"validate an empty receipt",
         [&] { return facade.ValidateInAppPurchase(S("")); },
         "viaq",
         {{"receipt", "text:"}}},
        {"validate no receipt", [&] { return facade.ValidateInAppPurchase({}); }, nullptr, {}},
        {"consume a receipt",
         [&] { return facade.ConsumeInAppPurchase(S("r-1")); },
         "ciaq",
         {{"receipt", "text:r-1"}}},
        {"consume no receipt", [&] { return facade.ConsumeInAppPurchase({}); }, nullptr, {}},
        {"a denied wallet receipt",
         [&] {
             // The arguments are the currency type, the provider, the receipt's data and the
             // initial state; the state travels by name. The two cases after this leave out the
             // provider and the data in turn.
             return facade.CreateWalletReceipt(-9, S("store"), S("data-1"), ReceiptState::DENIED);
         },
         "cwrq",
         {{"receiptData", "text:data-1"},
          {"currencyType", "int32:-9"},
          {"providerType", "text:store"},
          {"initialState", "text:DENIED"}}},
        {"a wallet receipt without a provider",
         [&] { return facade.CreateWalletReceipt(1, {}, S("data-2"), ReceiptState::RECEIVED); },
         nullptr,
         {}},
        {"a wallet receipt without data",
         [&] { return facade.CreateWalletReceipt(1, S("store"), {}, ReceiptState::ACCEPTED); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();

    // Starts without a value, so that three situations stay apart: no callback, a receipt found
    // valid and one found invalid. A plain bool set to false could not show that the callback ran.
    std::optional<bool> valid;
    auto forged = facade.ValidateInAppPurchase(S("forged"), [&](VornonMessage& m) {
        if (auto* response = m.Response<ValidateInAppPurchaseResponse>())
            valid = response->valid;
    });
    ASSERT_TRUE(forged);
    ASSERT_TRUE(Pump([&] { return forged->complete(); }));
    // The validation itself worked, so the operation succeeds. Whether the receipt is good stands
    // in the response, and a caller who looks only at succeeded() has not learned it.
    EXPECT_TRUE(forged->succeeded());
    EXPECT_EQ(valid, std::optional<bool>(false));
}

// The player pushes test only their player list (and the message where they take one); the
// platform-specific sends warn on every call, refused or not, the direct token registration
// warns unless the facade's registration made the call, and the short push equals the long one
// with no localized texts, no image, number 0 and no sound.
TEST_F(ApiTest, PlayerPushRequestsTestTheirListsAndWarnWhenDeprecated) {
    // Guards the requests recorded by the peer; the log lines counted in this test have a lock of
    // their own.
    std::mutex lock;
    Arrivals arrived;
    EdgePeer peer;
    peer.SetService([&](const std::string&, const std::string& code,
                        const Bytes& request) -> std::optional<EdgePeer::ServiceAnswer> {
        std::lock_guard guard(lock);
        arrived.emplace_back(code, request);
        return std::nullopt;
    });
    // The counts below start from nothing, so the lines of earlier tests have to go before the
    // connection is made.
    ClearLogged();
    ConnectTo(peer, &RecordLine);
    VornonImpl& facade = *VornonImpl::Instance();
    // Two different warnings: the platform-specific sends point to the general push, the direct
    // token registration to the facade's registration. Each is counted by its own text.
    const std::string platformWarning =
        "[VornonImpl] DEPRECATED - SendPlayerPushNotification() should be used instead";
    const std::string tokenWarning =
        "[VornonImpl] DEPRECATED - RegisterPushNotification() should be used instead";
    // A map from text to objects, where the group push used a map from text to text. The value is
    // a string handed over as an object, and it arrives as a text.
    auto data = [] {
        auto map = ValueMap::New();
        map->Add(S("mission"), ferrox::ObjectRef(S("m-7").Get()));
        return map;
    };
    // The iOS send has a list but no message of its own to test, so a missing notification goes
    // out as null. The short push and the long one with empty values must match in all fields but
    // the message, which is there to tell them apart.
    const std::vector<WireCase> cases = {
        {"register without tags",
         [&] { return facade.RegisterPushNotificationToken(S("dev-1"), S("tok-1"), {}); },
         "ruaq",
         {{"deviceUDID", "text:dev-1"},
          {"pushNotificationDeviceToken", "text:tok-1"},
          {"tags", "null"}}},
        {"register without a device",
         [&] { return facade.RegisterPushNotificationToken({}, S("tok-2"), Texts({})); },
         nullptr,
         {}},
        {"register without a token",
         [&] { return facade.RegisterPushNotificationToken(S("dev-2"), {}, Texts({})); },
         nullptr,
         {}},
        {"android",
         [&] {
             return facade.SendAndroidPlayerPushNotification(Texts({"p-1"}), S("android"), {},
                                                             data(), {});
         },
         "uaaq",
         {{"message", "text:android"},
          {"playerIds", "list:1"},
          {"customData.mission", "text:m-7"}}},
        {"android without a message",
         [&] { return facade.SendAndroidPlayerPushNotification(Texts({"p-1"}), {}, {}, {}, {}); },
         nullptr,
         {}},
        {"ios without a notification",
         [&] {
             return facade.SendIOSPlayerPushNotification(Texts({"p-1"}), {}, 3, S("ping.caf"), {},
                                                         {}, {});
         },
         "uapq",
         {{"soundFileName", "text:ping.caf"},
          {"notification", "null"},
          {"displayNumber", "int32:3"},
          {"playerIds", "list:1"}}},
        {"ios to a null list",
         [&] {
             return facade.SendIOSPlayerPushNotification({}, ferrox::New<IOSNotification>(), 0, {},
                                                         {}, {}, {});
         },
         nullptr,
         {}},
        {"short push",
         [&] { return facade.SendPlayerPushNotification(Texts({"p-1"}), S("short"), {}, {}, {}); },
         "papq",
         {{"message", "text:short"},
          {"localizedViewButtonKey", "null"},
          {"localizedMessageKey", "null"},
          {"localizedMessageKeyArgs", "null"},
          {"launchImage", "null"},
          {"displayNumber", "int32:0"},
          {"soundFileName", "null"}}},
        {"long push with the short one's values",
         [&] {
             // All the optional arguments are spelled out as unset, with 0 for the number, which
             // is what the short form fills in by itself.
             return facade.SendPlayerPushNotification(Texts({"p-1"}), S("long"), {}, {}, {}, {}, 0,
                                                      {}, {}, {}, {});
         },
         "papq",
         {{"message", "text:long"},
          {"localizedViewButtonKey", "null"},
          {"localizedMessageKey", "null"},
          {"localizedMessageKeyArgs", "null"},
          {"launchImage", "null"},
          {"displayNumber", "int32:0"},
          {"soundFileName", "null"}}},
        {"push of an empty message to nobody",
         [&] { return facade.SendPlayerPushNotification(Texts({}), S(""), {}, {}, {}); },
         "papq",
         {{"message", "text:"}, {"playerIds", "list:0"}}},
        {"push without a message",
         [&] {
             return facade.SendPlayerPushNotification(Texts({"p-1"}), {}, S("view"), {}, {}, {}, 0,
                                                      {}, {}, {}, {});
         },
         nullptr,
         {}},
        {"push to a null list",
         [&] { return facade.SendPlayerPushNotification({}, S("m"), {}, {}, {}); },
         nullptr,
         {}},
    };
    const std::vector<ferrox::Ref<VornonMessage>> operations = ExpectOnTheWire(
        cases, lock, arrived, [this](const std::function<bool()>& done) { return Pump(done); });
    for (const auto& operation : operations)
        if (!operation->complete())
            operation->Cancel();
    // One warning per platform-specific call (four, two of them refused) and per direct
    // registration (three, two refused).
    EXPECT_EQ(LoggedCount(platformWarning, LogLevel::LOG_LEVEL_WARN), 4);
    EXPECT_EQ(LoggedCount(tokenWarning, LogLevel::LOG_LEVEL_WARN), 3);

    // Through the facade's registration no warning; the direct call right after warns again.
    facade.loginId = "login-9";
    ClearLogged();
    ferrox::Ref<VornonMessage> registered = facade.RegisterPushNotification(S("tok-3"), {});
    ASSERT_TRUE(registered);
    // The facade's registration sends the same kind of request as the deprecated method. No
    // warning may come of it, since the caller did use the method that the warning recommends.
    EXPECT_EQ(LoggedCount(tokenWarning, LogLevel::LOG_LEVEL_WARN), 0);
    ferrox::Ref<VornonMessage> direct =
        facade.RegisterPushNotificationToken(S("dev-3"), S("tok-4"), {});
    // Exactly one, from the direct call. The exception made for the facade's registration covered
    // that one call and did not stay in force.
    EXPECT_EQ(LoggedCount(tokenWarning, LogLevel::LOG_LEVEL_WARN), 1);
    // Cleared because the facade is shared: a later test that expects no login would otherwise
    // find this one.
    facade.loginId.clear();
    // The direct registration is not asserted above, so a null operation is passed over here
    // instead of being used.
    for (const auto& operation : {registered, direct})
        if (operation && !operation->complete())
            operation->Cancel();
}

} // namespace
} // namespace Vorn::VornonTests
