// The game-server commands: their payloads (command name, versions, parameters as given), the
// road to the loopback peer's "cgsq" and back into the response class, the resynchronisation
// and outdated-client markers, the offline answers one second after the start, the A/B-test
// variant with its analytics and settings, the purchase check (never validated offline) and the
// wait for the login.
#include "PlayCommandsWorld.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "ferrox/corlib/System/DateTimeSource.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {

// Records what the A/B-test command tells the analytics and the settings.
#define VORN_RECORDINGABTEST_FIELDS(F) F(ferrox::StringRef, abTesting, ferrox::kFieldPublic)
// One object stands in for both the analytics event and the settings, so a test can read from a
// single place what the command told each of them.
class RecordingABTest final : public System::Object,
                              public Services::IABTestingEvent,
                              public Services::ISettings {
    FERROX_CLASS(RecordingABTest, System::Object)
public:
    VORN_RECORDINGABTEST_FIELDS(FERROX_DECLARE_FIELD)
    RecordingABTest() = default;
    // A plain C++ member, left out of the field list above, unlike abTesting.
    std::vector<std::string> events;
    void Success(ferrox::StringRef variantId) override {
        events.push_back("success " + ferrox::ToUtf8(variantId.Get()));
    }
    // Logs "failure" alone when the exception or its message is null, otherwise "failure " and the
    // message. Tests that care only about the kind of event compare the start of the entry.
    void Failure(ferrox::ExceptionRef failure) override {
        System::Exception* e = failure.Get();
        events.push_back(
            std::string("failure") +
            (e && e->get_Message() ? " " + ferrox::ToUtf8(e->get_Message().Get()) : ""));
    }
    ferrox::StringRef get_abTesting() override { return abTesting; }
    void set_abTesting(ferrox::StringRef value) override { abTesting = std::move(value); }
};

FERROX_DESCRIBE(RecordingABTest) {
    // The interfaces are named here as well as in the C++ base list, because the fixture registers
    // this object with the container under interface types.
    builder.AddInterface(ferrox::ClassOf<Services::IABTestingEvent>());
    builder.AddInterface(ferrox::ClassOf<Services::ISettings>());
    VORN_RECORDINGABTEST_FIELDS(FERROX_RECORD_FIELD)
}

// Declared outside the anonymous namespace, so it has external linkage and other translation units
// can call it to add the recording class to their image.
void RegisterGameServerTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingABTest>(image, "Vorn.Tarnwick.Game.Play.Commands.Tests");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Operations::OperationStatus;

std::vector<std::string> g_Seen;
// The container's lambdas capture nothing, so the recorder they hand out has to be reachable from
// static storage. It is set in SetUp and released in TearDown.
ferrox::Ref<System::Object> s_ABTest;

class GameServerCommandTest : public PlayCommandsWorld {
protected:
    // The base set-up must run first, since it provides the container. The recorder is stored in
    // s_ABTest before the lambdas that return it are registered, so they cannot hand out an empty
    // reference. The starting value "before" lets a test tell an untouched setting from a written
    // one.
    void SetUp() override {
        PlayCommandsWorld::SetUp();
        g_Seen.clear();
        RegisterGameServerDependencies(&g_Seen);
        abTest = ferrox::New<RecordingABTest>();
        abTest->abTesting = Str("before");
        s_ABTest = Obj(abTest.Get());
        container->Register<Services::ABTestingEventFactory>([](ferrox::Ref<DI::Container>) {
            // Returns the same recorder on each call, so the events land on the object the test
            // holds as abTest.
            return Services::ABTestingEventFactory::Static([] { return s_ABTest; });
        });
        // The settings are that same recorder too: a variant written through ISettings shows up in
        // abTest->abTesting.
        container->Register<Services::ISettings>(
            [](ferrox::Ref<DI::Container>) { return s_ABTest; });
        RegisterGameServerCommandServices(container.Get());
    }
    // The static reference is dropped before the base tears its world down; otherwise the recorder
    // would be held beyond the test that made it.
    void TearDown() override {
        s_ABTest = {};
        PlayCommandsWorld::TearDown();
    }
    // The peer's "cgsp" answer carrying the payload text.
    void AnswerCgs(const std::string& payload) {
        // The reply body is a BSON document with one string, "payload", whose text is itself JSON.
        // The bytes are taken out before bson_destroy, because bson_get_data points into memory
        // the document owns.
        bson_t* doc = bson_new();
        BSON_APPEND_UTF8(doc, "payload", payload.c_str());
        VornonTests::Bytes extra(bson_get_data(doc), bson_get_data(doc) + doc->len);
        bson_destroy(doc);
        peer->SetAnswer("cgsq", {"cgsp", extra, {}});
    }
    // Makes the command without starting it. The reply is logged as the enum's name followed by
    // the suggested names, for example "nickname PLAYER_ALREADY_EXISTS Raven2"; a null list adds
    // nothing, which leaves "nickname OK".
    ferrox::Ref<ChangeNickname> Nickname(const char* nickname) {
        auto args = ferrox::New<ChangeNicknameRequestParameters>();
        args->nickname = Str(nickname);
        return container->Resolve<ChangeNickname::Factory>()->Invoke(
            args,
            ChangeNickname::ResponseHandler::Static([](ferrox::Ref<ChangeNicknameResponse> r) {
                std::string seen = "nickname " + ferrox::corlib::EnumName(r->result);
                if (r->suggestedNames)
                    for (std::int32_t i = 0; i < r->suggestedNames->Count(); ++i)
                        seen += " " + ferrox::ToUtf8((*r->suggestedNames)[i].Get());
                g_Seen.push_back(seen);
            }),
            GameServerFail::Static([] { g_Seen.push_back("nickname fail"); }));
    }

    // The same object as s_ABTest, kept under its own type so that tests can read its events and
    // its setting.
    ferrox::Ref<RecordingABTest> abTest;
};

TEST_F(GameServerCommandTest, TheNicknamePayloadCarriesTheNameVersionsAndTheNicknameAsGiven) {
    Offline();
    // A Base64 nickname travels exactly as given.
    auto command = Nickname("QWdlbnQgWmVybw==");
    const std::string payload = PayloadOf(*command);
    EXPECT_NE(payload.find(R"("parameters":{"nickname":"QWdlbnQgWmVybw=="})"), std::string::npos)
        << payload;
    EXPECT_NE(payload.find(R"("command":"changeNickname","referenceVersion":"ref-3",)"
                           R"("clientDlcVersion":"client-4","contentDlcVersion":"content-5")"),
              std::string::npos)
        << payload;
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "changeNickname");
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "chgnn");
    // The versions were copied when the command was made.
    version->referenceVersion = Str("ref-9");
    // Had the payload been built on demand, it would now show "ref-9" in place of "ref-3".
    EXPECT_EQ(PayloadOf(*command), payload);
    auto* cgs =
        static_cast<Vornon::CustomGameServerMessageRequest*>(command->CurrentMessage()->request());
    EXPECT_EQ(ferrox::ToUtf8(cgs->cgsId.Get()), "cgs-main");
    command->Terminate({});

    // The two commands from here on are inspected and terminated without being enqueued, so they
    // can do with empty handlers.
    auto time = container->Resolve<ServerUtcTime::Factory>()->Invoke(
        ferrox::New<ServerUtcTimeRequestParameters>(), {}, {});
    // Parameters without values must still appear, as an empty object and not as a missing key.
    EXPECT_NE(PayloadOf(*time).find(R"("parameters":{})"), std::string::npos) << PayloadOf(*time);
    time->Terminate({});
    auto map = ferrox::New<GetMapRequestParameters>();
    map->mapID = Str("europe");
    auto getMap = container->Resolve<GetMap::Factory>()->Invoke(map, {}, {});
    EXPECT_EQ(ferrox::ToUtf8(getMap->Name().Get()), "getMap");
    EXPECT_EQ(ferrox::ToUtf8(getMap->Code().Get()), "gtmp");
    // The map request is addressed to "cgs-world", whereas the nickname above went to "cgs-main":
    // the target id depends on the command.
    EXPECT_EQ(ferrox::ToUtf8(static_cast<Vornon::CustomGameServerMessageRequest*>(
                                 getMap->CurrentMessage()->request())
                                 ->cgsId.Get()),
              "cgs-world");
    getMap->Terminate({});
}

TEST_F(GameServerCommandTest, TheServersReplyReachesTheCallerAsTheResponseClass) {
    Online();
    // The answer is made by serializing a real response object, so the test covers the way out to
    // text and the way back into the class, enum and list included.
    auto reply = ferrox::New<ChangeNicknameResponse>();
    reply->result = ChangeNicknameResponseCode::PLAYER_ALREADY_EXISTS;
    reply->suggestedNames = TextList::New();
    reply->suggestedNames->Add(Str("Raven2"));
    AnswerCgs(ferrox::ToUtf8(serializer->Serialize(reply).Get()));
    queue->Enqueue(Obj(Nickname("Raven").Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    // One entry holds both halves of the reply: the enum value by name and the one suggested name.
    EXPECT_EQ(g_Seen, std::vector<std::string>{"nickname PLAYER_ALREADY_EXISTS Raven2"});
    ASSERT_TRUE(PeerGot("cgsq"));
    for (const auto& m : peer->Received()) {
        if (m.code == "cgsq") {
            EXPECT_NE(m.strings.at("payload").find(R"("nickname":"Raven")"), std::string::npos);
        }
    }
}

TEST_F(GameServerCommandTest, AResyncMarkerRunsTheResyncFirstAndAnOutdatedClientIsTold) {
    Online();
    auto ok = ferrox::New<ChangeNicknameResponse>();
    // This is the standing answer. The failure queued next is used up by the first request, so the
    // repeated request after the resynchronisation gets this OK.
    AnswerCgs(ferrox::ToUtf8(serializer->Serialize(ok).Get()));
    peer->PushFailureOnce("cgsq", "cgsp", "CGS_ERROR", "server says CLIENT_RESYNC_REQUIRED");
    queue->Enqueue(Obj(Nickname("Raven").Get()));
    // Waits for two entries, since stopping at the first would end the pumping after "resync ran"
    // and before the nickname's answer.
    ASSERT_TRUE(PumpUntil([] { return g_Seen.size() >= 2; }));
    // Only one command was enqueued and its fail handler logged nothing: the marker leads to
    // another attempt, and the caller sees just the final answer.
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"resync ran", "nickname OK"}));
    EXPECT_TRUE(issues.shown.empty());

    g_Seen.clear();
    // The standing OK is still set, so a repeated request would succeed and log "nickname OK". The
    // exact comparison below therefore also shows that this failure does not lead to a second
    // attempt.
    peer->PushFailureOnce("cgsq", "cgsp", "CGS_ERROR", "INVALID_VERSION");
    auto command = Nickname("Raven");
    queue->Enqueue(Obj(command.Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    // One more frame gives a late second entry the chance to appear before the log is compared.
    Frame();
    EXPECT_EQ(g_Seen, std::vector<std::string>{"outdated client"});
    EXPECT_TRUE(issues.shown.empty());
    EXPECT_NE(command->Status(), OperationStatus::Finalized); // the queue stops behind it
}

TEST_F(GameServerCommandTest, OfflineTheCommandsAnswerOneSecondLater) {
    Offline();
    queue->Enqueue(Obj(Nickname("Raven").Get()));
    Frame();
    // Together with the 0.01 s below this makes exactly one second; the log has to be empty just
    // before that point and filled at it.
    Frame(0.99f);
    EXPECT_TRUE(g_Seen.empty());
    Frame(0.01f);
    EXPECT_EQ(g_Seen, std::vector<std::string>{"nickname OK"}); // no suggested names

    // Static, because the handlers capture nothing and can still reach statics. The flag is reset
    // explicitly, since a static keeps its value if the test runs again in the same process.
    static System::DateTime s_Time;
    static bool s_Mapped = false;
    s_Mapped = false;
    // Taken before the commands are enqueued, as the lower bound for the reported time. The
    // comparison below allows 10,000,000 ticks, one second, beneath it: if this reads 12:00:00.7
    // and the reply says 12:00:00, the reply is 0.7 s early and still accepted.
    const System::DateTime before = System::DateTime::UtcNow();
    queue->Enqueue(
        Obj(container->Resolve<ServerUtcTime::Factory>()
                ->Invoke(ferrox::New<ServerUtcTimeRequestParameters>(),
                         ServerUtcTime::ResponseHandler::Static(
                             [](ferrox::Ref<ServerUtcTimeResponse> r) { s_Time = r->serverTime; }),
                         {})
                .Get()));
    queue->Enqueue(
        Obj(container->Resolve<GetMap::Factory>()
                ->Invoke(ferrox::New<GetMapRequestParameters>(),
                         GetMap::ResponseHandler::Static([](ferrox::Ref<GetMapResponse> r) {
                             // Set only if the map data is present but empty and the result is
                             // "OK"; a null list would leave the flag false.
                             s_Mapped = r->data && r->data->Count() == 0 &&
                                        ferrox::ToUtf8(r->result.Get()) == "OK";
                         }),
                         {})
                .Get()));
    // Six frames of 0.5 s make 3 s, enough for two commands that each take a second even when the
    // second waits for the first.
    for (int i = 0; i < 6; ++i)
        Frame(0.5f);
    const System::DateTime after = System::DateTime::UtcNow();
    // The reply text keeps whole seconds.
    EXPECT_GE(s_Time.Ticks(), before.Ticks() - 10'000'000);
    // The upper bound needs no margin, because cutting off the fraction can only move the time
    // back.
    EXPECT_LE(s_Time.Ticks(), after.Ticks());
    EXPECT_TRUE(s_Mapped);
    // None of the three commands sent anything to the peer.
    EXPECT_TRUE(peer->Received().empty());
}

// Asks for two fixed keys in a fixed order, so the text does not depend on the order inside the
// map, and looks before indexing so that an absent key is skipped. A map with both gives
// "VariantId=B result=OK", one with just the result gives "result=OK", and a null map "(none)".
std::string MapText(ferrox::Ref<TextMap> map) {
    if (!map)
        return "(none)";
    std::string text;
    for (const char* key : {"VariantId", "result"})
        if (map->ContainsKey(Str(key)))
            text += std::string(text.empty() ? "" : " ") + key + "=" +
                    ferrox::ToUtf8((*map)[Str(key)].Get());
    return text;
}

// Makes the command with a handler for each outcome: "map ..." for an answer and "ab error ..."
// for a failure. The failure handler allows for a null reply and a null description, and then logs
// nothing after the prefix.
ferrox::Ref<ABTestingResolve> Resolve(DI::Container& container) {
    return container.Resolve<ABTestingResolve::Factory>()->Invoke(
        TextMapHandler::Static(
            [](ferrox::Ref<TextMap> map) { g_Seen.push_back("map " + MapText(map)); }),
        CGSReplyHandler::Static([](ferrox::Ref<Vornon::CustomGameServerMessageResponse> r) {
            g_Seen.push_back("ab error " + (r && r->description ? r->description->ToUtf8() : ""));
        }));
}

TEST_F(GameServerCommandTest, TheABTestVariantGoesToTheAnalyticsAndTheSettings) {
    Online();
    AnswerCgs(R"({"VariantId":"B","result":"OK"})");
    auto command = Resolve(*container);
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "abt");
    // The name appears twice because the outer "parameters" belongs to the message and the inner
    // one is the command's own field, here an empty list.
    EXPECT_NE(PayloadOf(*command).find(R"("parameters":{"parameters":[]})"), std::string::npos)
        << PayloadOf(*command);
    queue->Enqueue(Obj(command.Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"map VariantId=B result=OK"});
    // The one reply has to reach three places: the caller's handler, the analytics and the
    // settings, where "B" replaces "before".
    EXPECT_EQ(abTest->events, std::vector<std::string>{"success B"});
    EXPECT_EQ(ferrox::ToUtf8(abTest->abTesting.Get()), "B");
}

TEST_F(GameServerCommandTest, OfflineTheABTestAnswerHasNoVariant) {
    Offline();
    queue->Enqueue(Obj(Resolve(*container).Get()));
    Frame();
    Frame(1.0f);
    // The caller still gets the map, with a result but no VariantId. The analytics nevertheless
    // record a failure, and the setting stays as it was.
    EXPECT_EQ(g_Seen, std::vector<std::string>{"map result=OK"});
    ASSERT_EQ(abTest->events.size(), 1u);
    // rfind with position 0 matches only at the start of the string, so this is a prefix test and
    // the message that follows is left open.
    EXPECT_EQ(abTest->events[0].rfind("failure", 0), 0u);
    EXPECT_EQ(ferrox::ToUtf8(abTest->abTesting.Get()), "before");
}

TEST_F(GameServerCommandTest, AFailedABTestIsReportedAndShowsTheIssue) {
    Online();
    peer->PushFailureOnce("cgsq", "cgsp", "CGS_ERROR", "no tests");
    queue->Enqueue(Obj(Resolve(*container).Get()));
    // Waits for the issue and not for the log, so that shown[0] exists when it is read further
    // down.
    ASSERT_TRUE(PumpUntil([this] { return !issues.shown.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"ab error no tests"});
    ASSERT_EQ(abTest->events.size(), 1u);
    // "failure " comes from the recorder and the rest from the exception's message. Only the
    // beginning is fixed; what follows the line break is not compared.
    EXPECT_EQ(abTest->events[0].rfind("failure Error while trying to resolve ABTesting\n ", 0), 0u)
        << abTest->events[0];
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->SourceName.Get()), "ABTestingResolve");
}

// Makes a purchase check with sample values and does not start it. Both handlers receive the raw
// message, not a response class: success logs the payload text as it came, through an unchecked
// cast to a string, and failure logs the description if there is one.
ferrox::Ref<IAPValidate> Validate(DI::Container& container) {
    auto args = ferrox::New<IAPValidateRequestParameters>();
    args->ticket = Str("receipt");
    args->transactionId = Str("t-1");
    args->productId = Str("gems.100");
    args->quantity = 2;
    return container.Resolve<IAPValidate::Factory>()->Invoke(
        args, CGSReplyHandler::Static([](ferrox::Ref<Vornon::CustomGameServerMessageResponse> r) {
            g_Seen.push_back("valid " +
                             ferrox::ToUtf8(static_cast<System::String*>(r->payload.Get())));
        }),
        CGSReplyHandler::Static([](ferrox::Ref<Vornon::CustomGameServerMessageResponse> r) {
            g_Seen.push_back("invalid " + (r && r->description ? r->description->ToUtf8() : ""));
        }));
}

TEST_F(GameServerCommandTest, APurchaseCheckAnswersTheCallerAndAFailureShowsNoIssue) {
    Online();
    auto command = Validate(*container);
    EXPECT_NE(PayloadOf(*command).find(R"("parameters":{"ticket":"receipt","transactionId":"t-1",)"
                                       R"("productId":"gems.100","quantity":2})"),
              std::string::npos)
        << PayloadOf(*command);
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "iapv");
    // The failure is used up by the first of the two commands enqueued below, and the second gets
    // the standing answer, so one run covers both outcomes.
    peer->PushFailureOnce("cgsq", "cgsp", "CGS_ERROR", "bad receipt");
    AnswerCgs(R"({"result":"OK"})");
    queue->Enqueue(Obj(command.Get()));
    queue->Enqueue(Obj(Validate(*container).Get()));
    ASSERT_TRUE(PumpUntil([] { return g_Seen.size() >= 2; }));
    // The first check goes to its failure handler without a second attempt, and the queue carries
    // on to the next command.
    EXPECT_EQ(g_Seen,
              (std::vector<std::string>{"invalid bad receipt", R"(valid {"result":"OK"})"}));
    EXPECT_TRUE(issues.shown.empty());
}

TEST_F(GameServerCommandTest, OfflineAPurchaseIsAcceptedLocally) {
    Offline();
    queue->Enqueue(Obj(Validate(*container).Get()));
    Frame();
    Frame(1.0f);
    // Nothing follows "valid ": offline the success handler runs with no payload text to show.
    EXPECT_EQ(g_Seen, std::vector<std::string>{"valid "});
    EXPECT_TRUE(issues.shown.empty());
}

TEST_F(GameServerCommandTest, TheLoginWaitFinishesWhenThePortIsAuthenticated) {
    Offline(); // the offline port authenticates after its own start-up
    auto factory = container->Resolve<VornOnAuthenticate::Factory>();
    auto wait =
        factory->Invoke(AuthenticatedCallback::Static([] { g_Seen.push_back("authenticated"); }));
    EXPECT_EQ(ferrox::ToUtf8(wait->Name().Get()), "VornOnAuthenticate");
    EXPECT_EQ(ferrox::ToUtf8(wait->Code().Get()), "AUTH");
    EXPECT_EQ(ferrox::ToUtf8(wait->ProgressLabelLocalized().Get()), "Authenticating");
    // Making the wait does not start it: until Execute it is Pending with progress 0. This test
    // calls Execute itself and leaves the queue out.
    EXPECT_EQ(wait->Status(), OperationStatus::Pending);
    EXPECT_FLOAT_EQ(wait->Progress(), 0.0f);
    wait->Execute();
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(portObject.Get());
    // The cast gives null if the object does not implement the port interface, so the test stops
    // here before the loop dereferences it.
    ASSERT_TRUE(port);
    // The limit of ten one-second frames keeps the test from hanging if the port never
    // authenticates. The check at the top of each pass shows that the callback did not run while
    // the port was still unauthenticated.
    for (int i = 0; i < 10 && !port->Authenticated(); ++i) {
        EXPECT_TRUE(g_Seen.empty());
        Frame(1.0f);
    }
    ASSERT_TRUE(port->Authenticated());
    // The loop ends as soon as the port reports authenticated; this further frame leaves the wait
    // time to notice it.
    Frame();
    EXPECT_EQ(g_Seen, std::vector<std::string>{"authenticated"});
    EXPECT_EQ(wait->Status(), OperationStatus::Finalized);
    EXPECT_FLOAT_EQ(wait->Progress(), 1.0f);

    // Started when the port already holds: finished within Execute.
    g_Seen.clear();
    auto again = factory->Invoke(AuthenticatedCallback::Static([] { g_Seen.push_back("again"); }));
    // No frame runs between this call and the check, so the callback must have fired before
    // Execute returned.
    again->Execute();
    EXPECT_EQ(g_Seen, std::vector<std::string>{"again"});
}

// The wait's progress is its time since the start over the average login time, read from a clock
// the test moves (and gives back to the system before it ends).
std::int64_t s_FakeTicks = 0;
// The table amounts to elapsed time over five seconds, capped at 1: 2.5 s gives 0.5, 5 s gives 1,
// and 12 s would give 2.4 but stays at 1.
TEST_F(GameServerCommandTest, TheLoginWaitsProgressIsItsShareOfTheAverageTime) {
    // A destructor does the restoring because a failed ASSERT returns from the test early; the
    // replaced clock would otherwise carry over into later tests.
    struct ClockBack {
        ~ClockBack() { System::SetUtcNowSource(nullptr); }
    } clockBack;
    s_FakeTicks = 638'000'000'000'000'000;
    // The lambda reads the variable on each call, so changing s_FakeTicks moves the clock. It is
    // installed before Execute so that the wait's start falls on this clock as well.
    System::SetUtcNowSource([] { return s_FakeTicks; });
    // Without a port nothing reports authenticated, so the wait stays executing.
    auto wait = VornOnAuthenticate::New(TimerObject(), {}, {});
    wait->Execute();
    ASSERT_EQ(wait->Status(), OperationStatus::Executing);
    // A tick is 100 nanoseconds.
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    const struct {
        double seconds;
        float progress;
    } cases[] = {{0.0, 0.0f}, {2.5, 0.5f}, {5.0, 1.0f}, {12.0, 1.0f}};
    const std::int64_t start = s_FakeTicks;
    for (const auto& row : cases) {
        // Each row counts from the fixed start and not from the row before: 2.5 s is start plus
        // 25,000,000 ticks.
        s_FakeTicks = start + static_cast<std::int64_t>(row.seconds * kTicksPerSecond);
        EXPECT_FLOAT_EQ(wait->Progress(), row.progress) << row.seconds << " s";
    }
    // The clock stands at 12 s, where the progress had already reached 1; ending the wait must not
    // make it drop back.
    wait->Terminate({});
    EXPECT_FLOAT_EQ(wait->Progress(), 1.0f);
}

TEST_F(GameServerCommandTest, TerminatingTheLoginWaitReportsBack) {
    Offline();
    // Made without a callback, since this test ends the wait itself before running a frame.
    auto wait = container->Resolve<VornOnAuthenticate::Factory>()->Invoke({});
    wait->Execute();
    // Static so that the handler, which captures nothing, can count in it, and set to zero again
    // in case the test is repeated in the same process.
    static int s_Terminated = 0;
    s_Terminated = 0;
    wait->Terminate(ClientKit::Operations::TerminatedHandler::Static(
        [](ferrox::Ref<System::Object>) { ++s_Terminated; }));
    // Exactly one call, and no frame has run since Terminate, so the report arrives before
    // Terminate returns.
    EXPECT_EQ(s_Terminated, 1);
    EXPECT_EQ(wait->Status(), OperationStatus::Finalized);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
