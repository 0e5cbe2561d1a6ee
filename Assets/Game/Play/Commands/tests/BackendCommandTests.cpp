// The backend commands: every command's request and response type codes through the loopback
// peer and back into the caller's handler, the offline answers one second after the queue
// starts a command, the error handler, the fail handler (once, only without a reply) and the
// registered factories.
#include "PlayCommandsWorld.h"

#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {
namespace {

using ClientKit::Operations::OperationStatus;
using Vornon::ErrorType;

// What the handlers of the commands saw, in order: "Command:ResponseClass" or "Command:fail".
std::vector<std::string> g_Seen;
// What the error handler built in Make returns. The handlers capture nothing, so a test steers
// them through this global: true means the failure is dealt with and no issue is shown, false lets
// the issue appear.
bool g_ErrorHandlerAnswer = false;
// The replies passed to the response handlers, in order of arrival. The references keep the
// replies alive after the handler returns, so tests may hold raw pointers into them until the
// vector is cleared. The error and fail handlers add nothing here.
std::vector<ferrox::Ref<System::Object>> g_Answers;

// True for a command class that declares a nested ErrorHandler type. Make uses it to choose
// between the factory call with three arguments and the one with four.
template <class Cmd> constexpr bool kHasErrorHandler = requires {
    typename Cmd::ErrorHandler;
};

// Creates a command through its registered factory, with handlers that only record what reached
// them. The command is not enqueued here, so the caller decides when it runs or whether it is
// terminated unused.
template <class Cmd>
ferrox::Ref<Cmd> Make(DI::Container& container, ferrox::Ref<typename Cmd::Request> request) {
    using Response = typename Cmd::Response;
    auto factory = container.Resolve<typename Cmd::Factory>();
    auto onResponse = Cmd::ResponseHandler::Static([](ferrox::Ref<Response> r) {
        // A null reply is written as "Command:(none)" instead of being dereferenced, so it shows
        // up as a mismatch in the comparison and not as a crash.
        g_Seen.push_back(std::string(Cmd::FerroxName) + ":" +
                         (r ? r->GetClass()->name : std::string("(none)")));
        g_Answers.push_back(ferrox::Ref<System::Object>(r.Get()));
    });
    auto onFail =
        CommandFail::Static([] { g_Seen.push_back(std::string(Cmd::FerroxName) + ":fail"); });
    // The branch has to be chosen at compile time: for a command without an ErrorHandler the
    // discarded branch is not instantiated, so naming the missing type in it does no harm.
    if constexpr (kHasErrorHandler<Cmd>) {
        auto onError = Cmd::ErrorHandler::Static([](ferrox::Ref<Response> r) {
            g_Seen.push_back(std::string(Cmd::FerroxName) + ":error " +
                             (r ? ferrox::corlib::EnumName(r->errorType) : "(none)"));
            // The command reads this result to decide whether the failure still has to be shown as
            // an issue.
            return g_ErrorHandlerAnswer;
        });
        return factory->Invoke(std::move(request), onResponse, onFail, onError);
    } else {
        return factory->Invoke(std::move(request), onResponse, onFail);
    }
}

// One command of the table with its class name, its two type codes and a function that builds it.
// The texts are plain pointers and are not copied, so they must outlive the row, as string
// literals do. Each call of make gives a new command with a new request.
struct Row {
    const char* name;
    const char* requestCode;
    const char* responseCode;
    std::function<ferrox::Ref<System::Object>(DI::Container&)> make;
};

// Binds a command class to its codes. The fill function is captured by value because the row is
// used long after this call has returned, and it runs anew on each request that make creates.
template <class Cmd, class Fill> Row R(const char* req, const char* resp, Fill fill) {
    return Row{Cmd::FerroxName, req, resp, [fill](DI::Container& c) {
                   auto request = ferrox::New<typename Cmd::Request>();
                   fill(*request);
                   return ferrox::Ref<System::Object>(Make<Cmd>(c, request).Get());
               }};
}

// Every command with its type codes and a request whose required members are set.
std::vector<Row> AllCommands() {
    using namespace Vornon;
    // Sets the two members that identify a group. It serves as the whole fill function for
    // GetGroupStatus and GetMyGroupMembers, and as the first step for the group commands that need
    // more. The parameter is generic because the request classes differ.
    auto group = [](auto& r) {
        r.groupName = Str("ally-1");
        r.groupType = Str("Alliance");
    };
    // The position of a row matters: the first test picks GetMail as rows[21], counted from 0, and
    // expects 25 rows in total. A row inserted before GetMail shifts that index, and any added row
    // changes the count.
    return {
        R<GetPlayersInRoom>("gurq", "gurp", [](auto& r) { r.roomName = Str("room"); }),
        R<JoinRoom>("jrm", "jrmx", [](auto& r) { r.roomName = Str("room"); }),
        R<LeaveRoom>("lrm", "lrmx", [](auto& r) { r.roomName = Str("room"); }),
        R<SendRoomMessage>("srmg", "srmq",
                           [](auto& r) {
                               r.room = Str("room");
                               r.message = Str("{}");
                           }),
        R<GetAttributesForPlayers>("gasq", "gasp",
                                   [](auto& r) {
                                       r.playerIds = Strs({"p1"});
                                       r.attributeNames = Strs({"rank"});
                                   }),
        R<GetGroupAttributes>("ggxq", "ggxp",
                              [group](auto& r) {
                                  group(r);
                                  r.attributeNames = Strs({"tag"});
                              }),
        R<GetGroupMemberAttributes>("ggpq", "ggpp",
                                    [group](auto& r) {
                                        group(r);
                                        r.playerIds = Strs({"p1"});
                                        r.attributeNames = Strs({"rank"});
                                    }),
        R<GetGroupStatus>("ggsq", "ggsp", group),
        R<GetGroupsMetaData>(
            "gmdq", "gmdr",
            [](auto& r) {
                // The list is created before the descriptor is added through it at the end of this
                // function.
                r.groups = System::Collections::Generic::List<ferrox::Ref<GroupDescriptor>>::New();
                auto d = ferrox::New<GroupDescriptor>();
                d->groupName = Str("ally-1");
                d->groupType = Str("Alliance");
                r.groups->Add(d);
            }),
        R<GetMyGroupMemberAttributes>("gmpq", "gmpp",
                                      [group](auto& r) {
                                          group(r);
                                          r.attributeNames = Strs({"rank"});
                                      }),
        R<GetMyGroupMembers>("ggmq", "ggmp", group),
        R<GetMyGroups>("gmgq", "gmgp", [](auto& r) { r.groupType = Str("Alliance"); }),
        R<GetMyReceivedGroupInvites>("griq", "grip",
                                     [](auto& r) { r.groupType = Str("Alliance"); }),
        R<GetPaginatedGroupMemberAttributes>("pgmq", "pgmr",
                                             [group](auto& r) {
                                                 group(r);
                                                 r.attributeNames = Strs({"rank"});
                                                 r.pageSize = 20;
                                             }),
        R<GetRandomGroups>("grgq", "grgp", [](auto& r) { r.groupType = Str("Alliance"); }),
        R<GetReceivedJoinGroupRequests>("rjrq", "rjrp",
                                        [](auto& r) { r.groupType = Str("Alliance"); }),
        R<SearchForGroups>("sfgq", "sfgp",
                           [](auto& r) {
                               r.searchString = Str("Ni");
                               r.groupType = Str("Alliance");
                           }),
        R<SearchForPlayers>("psrq", "psrp", [](auto& r) { r.identifiers = Strs({"Raven"}); }),
        R<DeleteMail>("dmmg", "md", [](auto& r) { r.id = Str("m1"); }),
        R<DeleteReadMailMessages>("drmq", "drmp",
                                  [](auto& r) { r.recipientPlayerId = Str("player-7"); }),
        R<GetInboxStatus>("gisq", "gisp", [](auto&) {}),
        R<GetMail>("gmmg", "mmpg", [](auto& r) { r.size = 20; }),
        R<MarkMailAsRead>("mmmr", "mmar", [](auto& r) { r.id = Str("m1"); }),
        R<MarkMailMessagesAsRead>("mmrq", "mmrp",
                                  [](auto& r) { r.recipientPlayerId = Str("player-7"); }),
        R<SendMail>("smmg", "ms",
                    [](auto& r) {
                        r.fromPlayerId = Str("player-7");
                        r.toPlayerId = Str("player-7");
                        r.subject = Str("s");
                        r.body = Str("{}");
                    }),
    };
}

// Clears the recording globals around each test. They outlive a single test, so without this the
// entries of one test would be counted in the next.
class BackendCommandTest : public PlayCommandsWorld {
protected:
    void SetUp() override {
        PlayCommandsWorld::SetUp();
        g_Seen.clear();
        g_Answers.clear();
        g_ErrorHandlerAnswer = false;
    }
    void TearDown() override {
        // Releases the recorded replies before the base class takes its world down, so none of
        // them outlives it in a global.
        g_Answers.clear();
        PlayCommandsWorld::TearDown();
    }
};

TEST_F(BackendCommandTest, EveryCommandTravelsUnderItsTypeCodesAndItsReplyReachesTheHandler) {
    Online();
    const std::vector<Row> rows = AllCommands();
    ASSERT_EQ(rows.size(), 25u);
    // The peer gets all its answers before the first command is enqueued, so no request can arrive
    // without one. The bodies are empty, since this test looks only at codes and classes.
    for (const Row& row : rows)
        peer->SetAnswer(row.requestCode, {row.responseCode, {}, {}});
    // All commands are enqueued at once. The comparisons below are of ordered lists, so they also
    // check that requests leave and replies arrive in the order of enqueuing.
    for (const Row& row : rows)
        queue->Enqueue(row.make(*container));
    ASSERT_TRUE(PumpUntil([&] { return g_Seen.size() == rows.size(); }));
    std::vector<std::string> sent;
    // The peer also receives messages with these four codes, which are not in the command table.
    // They are left out so that the rest can be compared with the table one to one.
    for (const auto& m : peer->Received())
        if (m.code != "pubq" && m.code != "gnsq" && m.code != "aprq" && m.code != "timr")
            sent.push_back(m.code);
    std::vector<std::string> wantSent, wantSeen;
    for (const Row& row : rows) {
        wantSent.push_back(row.requestCode);
        // For the GetMail row this gives "GetMail:GetMailResponse", the same form the response
        // handler in Make records. It relies on each response class being named after its command
        // plus "Response".
        wantSeen.push_back(std::string(row.name) + ":" + row.name + "Response");
    }
    EXPECT_EQ(sent, wantSent);
    EXPECT_EQ(g_Seen, wantSeen);
    // The commands are named after their classes.
    auto command = rows[21].make(*container);
    auto* op = dynamic_cast<ClientKit::Operations::IOperation*>(command.Get());
    EXPECT_EQ(ferrox::ToUtf8(op->Name().Get()), "GetMail");
    EXPECT_EQ(ferrox::ToUtf8(op->Code().Get()), "GetMail");
    // This command was built only for its names and never enqueued, so it is ended here by hand.
    // g_Seen has already been compared, so an entry added by this call cannot disturb the test.
    op->Terminate({});
}

TEST_F(BackendCommandTest, TheReplysMembersReachTheHandlerDecoded) {
    Online();
    peer->SetAnswer("gurq", {"gurp",
                             Bson([](bson_t* d) {
                                 BSON_APPEND_UTF8(d, "roomName", "room");
                                 // Nested BSON documents are written in place into their parent.
                                 // Each has to be closed before its parent is used again, so the
                                 // inner record is ended first and then the array. Array elements
                                 // are keyed by their index as text, here "0".
                                 bson_t players, one;
                                 BSON_APPEND_ARRAY_BEGIN(d, "players", &players);
                                 BSON_APPEND_DOCUMENT_BEGIN(&players, "0", &one);
                                 BSON_APPEND_UTF8(&one, "playerId", "p-9");
                                 BSON_APPEND_UTF8(&one, "nickName", "Heron");
                                 bson_append_document_end(&players, &one);
                                 bson_append_array_end(d, &players);
                             }),
                             {}});
    auto request = ferrox::New<Vornon::GetPlayersInRoomRequest>();
    request->roomName = Str("room");
    queue->Enqueue(ferrox::Ref<System::Object>(Make<GetPlayersInRoom>(*container, request).Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Answers.empty(); }));
    auto* answer = dynamic_cast<Vornon::GetPlayersInRoomResponse*>(g_Answers[0].Get());
    // The cast gives null if the reply has another class, and the list may be absent, so both are
    // checked before anything is read through them.
    ASSERT_TRUE(answer && answer->players);
    ASSERT_EQ(answer->players->Count(), 1);
    EXPECT_EQ(ferrox::ToUtf8((*answer->players)[0]->nickName.Get()), "Heron");
    EXPECT_EQ(ferrox::ToUtf8(answer->roomName.Get()), "room");
}

TEST_F(BackendCommandTest, OfflineEveryCommandAnswersOneSecondAfterItStartsWhateverItsRequest) {
    Offline();
    const std::vector<Row> rows = AllCommands();
    // The commands run one at a time, with the records cleared for each, so that every delay is
    // measured on its own.
    for (const Row& row : rows) {
        g_Seen.clear();
        g_Answers.clear();
        queue->Enqueue(row.make(*container));
        // The first frame lets the queue start the command, and the delay counts from there. The
        // next two frames add 0.99 and 0.01 seconds: nothing may be recorded after the first of
        // them, and exactly one reply after the second.
        Frame();
        Frame(0.99f);
        EXPECT_TRUE(g_Seen.empty()) << row.name;
        Frame(0.01f);
        ASSERT_EQ(g_Seen.size(), 1u) << row.name;
        EXPECT_EQ(g_Seen[0], std::string(row.name) + ":" + row.name + "Response");
        auto* response = dynamic_cast<Vornon::AbstractVornonResponseMessage*>(g_Answers[0].Get());
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, Vornon::VornonResponseStatus::SUCCESS);
        Frame();
    }
    // After all the rows the peer has received nothing, which shows that the offline answers are
    // made without sending a request.
    EXPECT_TRUE(peer->Received().empty());
}

// Offline answers worth reading member by member.
TEST_F(BackendCommandTest, OfflineAnswersHoldTheirSampleData) {
    Offline();
    // Runs one command offline to its end and returns its reply. The reply also stays in g_Answers
    // until the next call clears it, which is what keeps the raw pointers below valid: each may be
    // used only until run is called again.
    auto run = [&](ferrox::Ref<System::Object> command) {
        g_Answers.clear();
        queue->Enqueue(command);
        Frame();
        Frame(1.0f);
        Frame();
        // A failed check here does not stop the lambda, because the ASSERT forms return without a
        // value and cannot be used in a function that returns one. The next line therefore handles
        // the empty case and gives a null reference.
        EXPECT_EQ(g_Answers.size(), 1u);
        return g_Answers.empty() ? ferrox::Ref<System::Object>() : g_Answers[0];
    };
    auto obj = [](auto ref) { return ferrox::Ref<System::Object>(ref.Get()); };

    // An empty room name still gets the table's answer: an empty players list.
    auto rooms = ferrox::New<Vornon::GetPlayersInRoomRequest>();
    rooms->roomName = Str("");
    auto players = run(obj(Make<GetPlayersInRoom>(*container, rooms)));
    auto* roomAnswer = dynamic_cast<Vornon::GetPlayersInRoomResponse*>(players.Get());
    ASSERT_TRUE(roomAnswer && roomAnswer->players);
    EXPECT_EQ(roomAnswer->players->Count(), 0);

    auto* status = dynamic_cast<Vornon::GetGroupStatusResponse*>(
        run(obj(Make<GetGroupStatus>(*container, ferrox::New<Vornon::GetGroupStatusRequest>())))
            .Get());
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isGroupOpen);

    auto* meta = dynamic_cast<Vornon::GetGroupsMetaDataResponse*>(
        run(obj(Make<GetGroupsMetaData>(*container,
                                        ferrox::New<Vornon::GetGroupsMetaDataRequest>())))
            .Get());
    ASSERT_TRUE(meta && meta->groups);
    EXPECT_EQ(meta->groups->Count(), 0);

    auto* mail = dynamic_cast<Vornon::GetMailResponse*>(
        run(obj(Make<GetMail>(*container, ferrox::New<Vornon::GetMailRequest>()))).Get());
    ASSERT_TRUE(mail);
    EXPECT_FALSE(mail->messages); // no list at all
    EXPECT_EQ(mail->totalSize, 0);

    auto* attributes = dynamic_cast<Vornon::GetGroupAttributesResponse*>(
        run(obj(Make<GetGroupAttributes>(*container,
                                         ferrox::New<Vornon::GetGroupAttributesRequest>())))
            .Get());
    ASSERT_TRUE(attributes && attributes->attributes);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < attributes->attributes->Count(); ++i)
        names.push_back(ferrox::ToUtf8((*attributes->attributes)[i]->name.Get()));
    EXPECT_EQ(names, (std::vector<std::string>{"name", "tag", "description", "recruitmentPolicy",
                                               "history"}));
    // Reads an attribute's value as text by its position. A value of another type gives "(not
    // text)", so a wrong type fails the comparison instead of being read through a null pointer.
    auto text = [&](int i) {
        auto* s = dynamic_cast<System::String*>((*attributes->attributes)[i]->value.Get());
        return s ? s->ToUtf8() : std::string("(not text)");
    };
    EXPECT_EQ(text(0), ferrox::ToUtf8(attributes->groupName.Get()));
    // The tag is five bytes long including its opening bracket.
    EXPECT_EQ(text(1).size(), 5u);
    EXPECT_EQ(text(1).front(), '[');
    EXPECT_EQ(text(3), "Applications");
    using Model::Alliances::State::AllianceOperationEntry;
    using Model::Alliances::State::KickOp;
    // The cast succeeds only for exactly this list type, with the base class as element. The
    // concrete KickOp is then reached by a second cast on the entry itself.
    auto* history =
        dynamic_cast<System::Collections::Generic::List<ferrox::Ref<AllianceOperationEntry>>*>(
            (*attributes->attributes)[4]->value.Get());
    ASSERT_TRUE(history);
    ASSERT_EQ(history->Count(), 1);
    auto* kick = dynamic_cast<KickOp*>((*history)[0].Get());
    ASSERT_TRUE(kick);
    EXPECT_EQ(ferrox::ToUtf8(kick->instigatorName.Get()), "none");

    // Both member commands answer with the same two sample members but under different response
    // classes and member names. Each branch takes its list into the shared variable, and the
    // checks after it run once for each command.
    for (bool paginated : {false, true}) {
        ferrox::Ref<System::Object> answer;
        ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<Vornon::PlayerAndAttributes>>>
            members;
        if (paginated) {
            answer = run(obj(Make<GetPaginatedGroupMemberAttributes>(
                *container, ferrox::New<Vornon::GetPaginatedGroupMemberAttributesRequest>())));
            auto* r =
                dynamic_cast<Vornon::GetPaginatedGroupMemberAttributesResponse*>(answer.Get());
            ASSERT_TRUE(r);
            members = r->playersAndAttributes;
            EXPECT_FALSE(r->groupName);
        } else {
            answer = run(obj(Make<GetGroupMemberAttributes>(
                *container, ferrox::New<Vornon::GetGroupMemberAttributesRequest>())));
            auto* r = dynamic_cast<Vornon::GetGroupMemberAttributesResponse*>(answer.Get());
            ASSERT_TRUE(r);
            members = r->attributes;
        }
        ASSERT_TRUE(members);
        ASSERT_EQ(members->Count(), 2);
        const char* ids[] = {"000001", "000002"};
        const char* ranks[] = {"Leader", "Officer"};
        for (int i = 0; i < 2; ++i) {
            auto& m = *(*members)[i];
            EXPECT_EQ(ferrox::ToUtf8(m.playerInfo->playerId.Get()), ids[i]);
            ASSERT_EQ(m.attributes->Count(), 1);
            EXPECT_EQ(ferrox::ToUtf8((*m.attributes)[0]->name.Get()), "rank");
            // The static cast does not check the type. It relies on the rank value being a string
            // object, as SampleMember creates it.
            EXPECT_EQ(ferrox::ToUtf8(static_cast<System::String*>((*m.attributes)[0]->value.Get())),
                      ranks[i]);
        }
    }

    auto* roster = dynamic_cast<Vornon::GetMyGroupMembersResponse*>(
        run(obj(Make<GetMyGroupMembers>(*container,
                                        ferrox::New<Vornon::GetMyGroupMembersRequest>())))
            .Get());
    ASSERT_TRUE(roster && roster->members);
    EXPECT_EQ(roster->members->Count(), 2);
    EXPECT_FALSE((*roster->members)[0]->playerInfo);
}

TEST_F(BackendCommandTest, TheErrorHandlerDecidesWhetherAFailureShowsAnIssue) {
    Online();
    // The first round has the error handler return true and the second false, with the same
    // failure from the peer. The handler's answer is therefore the only thing that can explain the
    // different outcome.
    for (bool handled : {true, false}) {
        g_Seen.clear();
        g_ErrorHandlerAnswer = handled;
        issues.shown.clear();
        // The failure holds for a single request, so it is queued again in each round.
        peer->PushFailureOnce("srmg", "srmq", "PLAYER_NOT_JOINED_ROOM", "not in room");
        auto request = ferrox::New<Vornon::SendRoomMessageRequest>();
        request->room = Str("room");
        request->message = Str("{}");
        auto command = Make<SendRoomMessage>(*container, request);
        queue->Enqueue(ferrox::Ref<System::Object>(command.Get()));
        ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
        // The wait above ends as soon as the error handler has run. One more frame passes before
        // the issues and the command's status are examined.
        Frame();
        EXPECT_EQ(g_Seen, std::vector<std::string>{"SendRoomMessage:error PLAYER_NOT_JOINED_ROOM"});
        if (handled) {
            EXPECT_TRUE(issues.shown.empty());
            // A handled failure finishes the command, although its response handler was never
            // called: g_Seen holds only the error entry.
            EXPECT_EQ(command->Status(), OperationStatus::Finalized);
        } else {
            ASSERT_EQ(issues.shown.size(), 1u);
            EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()), "VornOnMessageFailed");
            EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->SourceName.Get()), "SendRoomMessage");
            // Ended by the queue's termination without a reply: the fail handler, once.
            command->Terminate({});
            // The second call must add nothing. The count of 2 below is made up of one error entry
            // and one fail entry, and a repeated fail call would make it 3.
            command->Terminate({});
            EXPECT_EQ(g_Seen.back(), "SendRoomMessage:fail");
            EXPECT_EQ(g_Seen.size(), 2u);
        }
    }
}

TEST_F(BackendCommandTest, ATimeOutFromTheBackendShowsTheTimeOutIssueAndRetrySendsAgain) {
    Online();
    // The failure set for one request is used up first and the standing answer serves the requests
    // after it. The first sending therefore times out, and the one made by the retry succeeds.
    peer->PushFailureOnce("gmgq", "gmgp", "TIMEOUT", "slow");
    peer->SetAnswer("gmgq", {"gmgp", {}, {}});
    auto request = ferrox::New<Vornon::GetMyGroupsRequest>();
    request->groupType = Str("Alliance");
    auto command = Make<GetMyGroups>(*container, request);
    queue->Enqueue(ferrox::Ref<System::Object>(command.Get()));
    ASSERT_TRUE(PumpUntil([this] { return !issues.shown.empty(); }));
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()), "VornOnMessageTimeout");
    // While the issue waits for its answer the command is still undecided, so neither its response
    // handler nor its fail handler has been called.
    EXPECT_TRUE(g_Seen.empty());
    issues.Answer(ClientKit::Issues::IssueDialogResult::Retry);
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"GetMyGroups:GetMyGroupsResponse"});
    // A command that has its reply never calls its fail handler, terminated or not.
    command->Terminate({});
    EXPECT_EQ(g_Seen.size(), 1u);
}

TEST_F(BackendCommandTest, AnAbsentResponseHandlerIsSkipped) {
    Offline();
    auto factory = container->Resolve<JoinRoom::Factory>();
    // The two empty arguments are the response handler and the fail handler. The command has to
    // reach Finalized without calling either.
    auto command = factory->Invoke(ferrox::New<Vornon::JoinRoomRequest>(), {}, {});
    queue->Enqueue(ferrox::Ref<System::Object>(command.Get()));
    Frame();
    Frame(1.0f);
    EXPECT_EQ(command->Status(), OperationStatus::Finalized);
    command->Terminate({}); // no fail handler either
}

TEST_F(BackendCommandTest, TheFactoryIsOneDelegatePerHierarchyAndResolvesItsServicesPerCall) {
    Offline();
    auto first = container->Resolve<GetMail::Factory>();
    auto child = container->Child();
    // A child container gives the very same delegate as its parent, and resolving it again from
    // the parent does not create a second one.
    EXPECT_EQ(child->Resolve<GetMail::Factory>().Get(), first.Get());
    EXPECT_EQ(container->Resolve<GetMail::Factory>().Get(), first.Get());
    // The delegate is shared but each call builds a separate command. Neither is enqueued, so the
    // status stays Pending until both are terminated below.
    auto a = first->Invoke(ferrox::New<Vornon::GetMailRequest>(), {}, {});
    auto b = first->Invoke(ferrox::New<Vornon::GetMailRequest>(), {}, {});
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a->Status(), OperationStatus::Pending);
    a->Terminate({});
    b->Terminate({});
    // A missing service fails the invocation, not the registration.
    auto bare = DI::Container::New();
    // This container gets only the command factories and none of the services they use.
    // Registering and resolving the factory both work, and the exception comes only from Invoke,
    // which is where the services are looked up.
    RegisterBackendCommandServices(bare.Get());
    auto factory = bare->Resolve<GetMail::Factory>();
    EXPECT_ANY_THROW(factory->Invoke(ferrox::New<Vornon::GetMailRequest>(), {}, {}));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
