// The issues table through the container: every key's source, codes, message and buttons, a
// new issue at every resolution, the environment table with the default backend environment
// and without a player, the maintenance text from the configuration, and the dispatcher and
// factory the handling registration wires.
#include "Services/Issues/IssuesRegistration.h"

#include "BackendWorld.h"
#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Play/ISystemOperations.h"
#include "Localization/Strings.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Registry {
namespace TARNWICK_TEST_UNIT {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueFactory;
using ClientKit::VornOn::VornOnPlayerInfo;

// A port that only answers who the player is.
#define VORN_PLAYERPORT_FIELDS(F) F(ferrox::StringRef, playerId, ferrox::kFieldPublic)
class PlayerPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(PlayerPort, System::Object)
public:
    VORN_PLAYERPORT_FIELDS(FERROX_DECLARE_FIELD)
    PlayerPort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    // There is no backend client behind this port; the environment table needs only the player.
    Vornon::Vornon* VornOn() override { return nullptr; }
    // Builds the player from the current playerId on every call, so a test can change the id
    // between two issues. While the id is unset the player exists but has a null id.
    ferrox::Ref<VornOnPlayerInfo> PlayerInfo() override {
        return VornOnPlayerInfo::New(playerId, ferrox::NewString("nick"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};
FERROX_DESCRIBE(PlayerPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
    VORN_PLAYERPORT_FIELDS(FERROX_RECORD_FIELD)
}

// Records the soft resynchronisations asked for.
class ResyncSystem final : public System::Object, public Game::Play::ISystemOperations {
    FERROX_CLASS(ResyncSystem, System::Object)
public:
    ResyncSystem() = default;
    // The number of SoftResync calls, read directly by the test.
    int resyncs = 0;
    using Obj = ferrox::ObjectRef;
    // This and the other loading operations return an empty reference and never call their
    // handlers.
    Obj VornOnAuthenticate(ferrox::Ref<Game::Play::AuthenticatedHandler>) override { return {}; }
    Obj ABTestingResolve(ferrox::Ref<Game::Play::TextMapHandler>) override { return {}; }
    Obj LoadAndUnzipConfiguration(ferrox::StringRef, ferrox::StringRef,
                                  ferrox::Ref<Game::Play::TextHandler>) override {
        return {};
    }
    Obj LoadConfiguration(ferrox::StringRef, ferrox::StringRef,
                          ferrox::Ref<Game::Play::TextHandler>) override {
        return {};
    }
    Obj LoadAndUnzipConfigurationOf(ferrox::StringRef, ferrox::StringRef, const ferrox::Class*,
                                    ferrox::Ref<Game::Play::ValueHandler>) override {
        return {};
    }
    Obj LoadConfigurationOf(ferrox::StringRef, ferrox::StringRef, const ferrox::Class*,
                            ferrox::Ref<Game::Play::ValueHandler>, bool) override {
        return {};
    }
    Obj LoadETaggedFile(ferrox::StringRef, ferrox::StringRef, ferrox::Ref<Game::Play::BytesHandler>,
                        ferrox::Ref<Game::Play::ErrorHandler>, bool) override {
        return {};
    }
    Obj LoadPlayState(ferrox::Ref<Game::Play::LoadStateHandler>,
                      ferrox::Ref<Game::Play::ReplyFailHandler>) override {
        return {};
    }
    Obj GetServerTime(ferrox::Ref<Game::Play::ServerTimeHandler>,
                      ferrox::Ref<Game::Play::ReplyFailHandler>) override {
        return {};
    }
    // Counts the request and checks that a response handler came with it, but does not invoke that
    // handler. ApplyResync is therefore not reached on this path, and the test needs no play
    // rules.
    Obj SoftResync(ferrox::Ref<Game::Play::ResyncResponseHandler> onResponse,
                   ferrox::Ref<Game::Play::ReplyFailHandler>) override {
        ++resyncs;
        EXPECT_TRUE(onResponse);
        return {};
    }
};
FERROX_DESCRIBE(ResyncSystem) {
    builder.AddInterface(ferrox::ClassOf<Game::Play::ISystemOperations>());
}

// Registers the interface before ResyncSystem, whose description looks it up with ClassOf.
void RegisterTestClasses(ferrox::Image& image) {
    Game::Model::Orders::RegisterOrderKindClasses(image);
    Game::Model::Orders::RegisterSyncOrderClasses(image);
    ferrox::RegisterInterface<Game::Play::ISystemOperations>(image, "Vorn.Tarnwick.Game.Play");
    ferrox::RegisterClass<ResyncSystem>(image, "Vorn.Tarnwick.Registry.Tests");
    Services::RegisterClientConfigurationClasses(image);
    RegisterIssuesRegistrationClasses(image);
    ferrox::RegisterClass<PlayerPort>(image, "Vorn.Tarnwick.Registry.Tests");
}
// The comma expression discards the result of the call and yields true, which gives the constant a
// value to hold. Its initialisation is what adds the runtime, before the tests start.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterTestClasses), true);

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
// A null reference prints as "<null>". That keeps it apart from an empty string and from the text
// "null" that the environment table uses.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

// The container factories below capture nothing, so they read their objects from these globals.
// SetUp fills them afresh for each test.
ferrox::Ref<PlayerPort> g_Port;
ferrox::Ref<Services::ClientConfiguration> g_Configuration;
// One entry per dialog shown, oldest first, such as "network:FileError".
std::vector<std::string> g_Shown;
// The answer callbacks in the same order as g_Shown, kept so that a test can play the user and
// answer a dialog later.
std::vector<ferrox::Ref<ClientKit::Issues::IssueResultHandler>> g_Answers;

// The two dialog commands record which dialog showed which issue and keep its answer.
template <const char* kDialog>
void ShowIn(ferrox::Ref<Issue> issue, ferrox::Ref<ClientKit::Issues::IssueResultHandler> answer) {
    g_Shown.push_back(std::string(kDialog) + ":" + U(issue->IssueName));
    g_Answers.push_back(std::move(answer));
}
// A string literal cannot be a template argument, but an array with static storage can, so the
// dialog names are declared as arrays.
constexpr char kFatal[] = "fatal";
constexpr char kNetwork[] = "network";

// Builds a fresh container for each test from a few simple services plus both registrators under
// test. Test bodies may register more services afterwards, since the factories resolve what they
// need only when they run.
class IssuesRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Port = ferrox::New<PlayerPort>();
        g_Configuration = Services::ClientConfiguration::New();
        g_Shown.clear();
        g_Answers.clear();
        container = DI::Container::New();
        // A default environment; TheEnvironmentNamesBuildAndBackend shows that its texts read
        // "none".
        container->Register<ClientKit::VornOn::VornOnEnvironment>(
            [](ferrox::Ref<DI::Container>) { return ClientKit::VornOn::VornOnEnvironment::New(); });
        container->Register<System::String>(S("mainCgsId"),
                                            [](ferrox::Ref<DI::Container>) { return S("none"); });
        // Handed over as System::Object, the form in which BuildEnvironment resolves the port
        // before turning it into the interface.
        container->Register<ClientKit::VornOn::IVornOnPort>(
            [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::Object>(g_Port.Get()); });
        container->Register<Services::ClientConfiguration>(
            [](ferrox::Ref<DI::Container>) { return g_Configuration; });
        // The two dialog commands have the same type and differ only by name, so these names
        // decide which dialog the dispatcher opens.
        container->Register<ClientKit::Issues::IssueDialogCommand>(
            S("openFatalErrorDialogCommand"), [](ferrox::Ref<DI::Container>) {
                return ClientKit::Issues::IssueDialogCommand::Static(&ShowIn<kFatal>);
            });
        container->Register<ClientKit::Issues::IssueDialogCommand>(
            S("openNetworkErrorDialogCommand"), [](ferrox::Ref<DI::Container>) {
                return ClientKit::Issues::IssueDialogCommand::Static(&ShowIn<kNetwork>);
            });
        ferrox::New<IssuesRegistration>()->Register(container.Get());
        ferrox::New<IssuesHandlingRegistration>()->Register(container.Get());
    }
    // The globals outlive the fixture, so their references are dropped here. The localization
    // manager is process-wide as well and is cleared, so that a translation set by one test cannot
    // reach the next.
    void TearDown() override {
        Localization::Strings::SetManager(nullptr);
        g_Port = {};
        g_Configuration = {};
        g_Answers.clear();
    }
    // Goes through the IssueFactory and not straight to the container, so each test that uses it
    // also covers the path from a key to its named registration.
    ferrox::Ref<Issue> Make(const char* key) {
        ferrox::Ref<IssueFactory> factory = container->Resolve<IssueFactory>();
        return factory->Invoke(S(key));
    }
    ferrox::Ref<DI::Container> container;
};

// The expected result for one key. The message is given by its beginning only, and the four
// buttons are written as 0 or 1 in the order retry, skip, help, warning.
struct Row {
    const char* key;
    const char* source;
    const char* sourceCode;
    const char* issueCode;
    const char* messageStart;
    bool retry, skip, help, warning;
};

TEST_F(IssuesRegistrationTest, EveryKeyMakesItsIssue) {
    // The rows include "Maintenance", which cannot be made without a configuration. The empty
    // StatusCfg names no message, so the fixed text is expected.
    g_Configuration->Apply(ferrox::New<Configuration::ClientCfg>());
    g_Configuration->Get()->Status = ferrox::New<Configuration::StatusCfg>();
    const std::vector<Row> rows = {
        {"UnhandledException", "Client", "10", "10", "Error has occured. Restart", 0, 1, 1, 0},
        {"AuthenticationFailed", "VornOn", "50", "11", "Network error has occurred.", 1, 0, 1, 0},
        {"AuthenticationTimeout", "VornOn", "50", "12", "Network error has occurred.", 1, 0, 1, 0},
        {"VornOnMessageTimeout", "VornOn", "50", "13", "Network error has occured. Please", 1, 0, 1,
         0},
        {"VornOnMessageFailed", "VornOn", "50", "14", "Network error has occured. Please", 1, 0, 1,
         0},
        {"DownloadingFailed", "Client", "10", "15", "Network error has occured. Please", 1, 0, 1,
         0},
        {"UnsupportedDevice", "Client", "10", "16", "DEVICE NOT SUPPORTED\n\nThe iPod", 0, 0, 0, 1},
        {"Maintenance", "Client", "10", "17", "The server is undergoing maintenance.", 1, 0, 1, 1},
        {"ForcedUpdateRequired", "Client", "10", "18", "A new version of the game", 1, 0, 1, 1},
        {"FileError", "Client", "10", "19", "YOU'RE OUT OF SPACE!", 1, 0, 1, 0},
        {"VersionChanged", "Client", "10", "20", "New content is available.", 1, 0, 1, 1},
    };
    for (const Row& row : rows) {
        ferrox::Ref<Issue> issue = Make(row.key);
        ASSERT_TRUE(issue) << row.key;
        EXPECT_EQ(U(issue->IssueName), row.key);
        EXPECT_EQ(U(issue->SourceName), row.source) << row.key;
        EXPECT_EQ(U(issue->SourceCode), row.sourceCode) << row.key;
        EXPECT_EQ(U(issue->IssueCode), row.issueCode) << row.key;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with the expected text.
        EXPECT_EQ(U(issue->Message).rfind(row.messageStart, 0), 0u)
            << row.key << ": " << U(issue->Message);
        EXPECT_EQ(issue->CanBeRetried, row.retry) << row.key;
        EXPECT_EQ(issue->CanBeSkipped, row.skip) << row.key;
        EXPECT_EQ(issue->HelpShiftAvailable, row.help) << row.key;
        EXPECT_EQ(issue->justWarning, row.warning) << row.key;
        // The table never sets these three members. They check what Issue::New leaves behind: not
        // haltable, no error name and empty details.
        EXPECT_FALSE(issue->CanBeHalted) << row.key;
        EXPECT_FALSE(issue->ErrorName) << row.key;
        EXPECT_EQ(U(issue->Details), "") << row.key;
        ASSERT_TRUE(issue->Environment) << row.key;
        // Seven entries are what BuildEnvironment adds. The unsupported-device issue carries an
        // empty table but never a null one.
        EXPECT_EQ(issue->Environment->get_Count(),
                  std::string(row.key) == "UnsupportedDevice" ? 0 : 7)
            << row.key;
    }
}

// Equal content in separate objects: whoever raises an issue may change it without affecting the
// next one made for the same key.
TEST_F(IssuesRegistrationTest, EachResolutionIsANewIssue) {
    ferrox::Ref<Issue> first = Make("FileError");
    ferrox::Ref<Issue> second = Make("FileError");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    // The environment table is not shared either, so each issue keeps the state it was made in.
    EXPECT_NE(first->Environment.Get(), second->Environment.Get());
    EXPECT_EQ(U(first->Message), U(second->Message));
    EXPECT_EQ(U(first->IssueCode), U(second->IssueCode));
    // Overwrites the text of one issue, then makes a third to show that the table row is
    // untouched.
    first->Message = S("changed by its raiser");
    EXPECT_EQ(U(Make("FileError")->Message).rfind("YOU'RE OUT OF SPACE!", 0), 0u);
}

TEST_F(IssuesRegistrationTest, TheEnvironmentNamesBuildAndBackend) {
    ferrox::Ref<Issue> issue = Make("DownloadingFailed");
    auto& env = *issue->Environment;
    EXPECT_EQ(U(env.get_Item(S("Build Tag"))), OndraBuildSystem::BuildInfo::buildTag());
    EXPECT_EQ(U(env.get_Item(S("VornOn Edge URI"))), "none");
    EXPECT_EQ(U(env.get_Item(S("VornOn Main CGS Id"))), "none");
    EXPECT_EQ(U(env.get_Item(S("VornOn Game Id"))), "none");
    // The port does return a player here, but its id is null, so OrNullText writes the word
    // "null".
    EXPECT_EQ(U(env.get_Item(S("VornOn Player Id"))), "null");
    g_Port->playerId = S("p-42");
    // A second issue is needed to see the new id, because the first one keeps the table built when
    // it was made.
    EXPECT_EQ(U(Make("DownloadingFailed")->Environment->get_Item(S("VornOn Player Id"))), "p-42");
}

TEST_F(IssuesRegistrationTest, MaintenanceShowsTheConfiguredTextWhenItTranslates) {
    // Before the configuration has arrived the maintenance issue cannot be made.
    EXPECT_THROW(Make("Maintenance"), ferrox::ScriptException);
    auto manager = std::make_shared<Localization::LocalizationManager>();
    // Translations come from this handler: one known id gives a text and any other id gives an
    // empty string, which counts as not translated.
    manager->SetUntranslatedStringHandler(
        [](const Localization::Text&, const Localization::Text& id) -> Localization::Text {
            if (id && *id == "maint_translated")
                return std::string("Back at noon");
            return std::string();
        });
    Localization::Strings::SetManager(manager);
    auto cfg = ferrox::New<Configuration::ClientCfg>();
    cfg->Status = ferrox::New<Configuration::StatusCfg>();
    // Applied once, while the loop below edits cfg in place. The cases therefore rely on the
    // holder returning this same object.
    g_Configuration->Apply(cfg);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"maint_translated", "Back at noon"},
        {"maint_empty", "The server is undergoing maintenance. Please, try again later"},
        {nullptr, "The server is undergoing maintenance. Please, try again later"},
    };
    for (const auto& [key, shown] : cases) {
        // The three cases take three ways through ApplyMaintenanceMessage: a translated key
        // replaces the text, a key with an empty translation keeps it, and a null key returns
        // before any lookup.
        cfg->Status->MaintenanceMessage = key ? S(key) : ferrox::StringRef();
        EXPECT_EQ(U(Make("Maintenance")->Message), shown) << (key ? key : "<null>");
    }
}

TEST_F(IssuesRegistrationTest, TheDispatcherShowsIssuesOneAtATime) {
    // Holds the dispatcher alive while the raw interface pointer taken from it is used.
    ferrox::Ref<System::Object> held = container->Resolve<ClientKit::Issues::IIssueDispatcher>();
    EXPECT_EQ(held.Get(), container->Resolve<ClientKit::Issues::IIssueDispatcher>().Get());
    // One issue factory for the hierarchy, like the dispatcher.
    EXPECT_EQ(container->Resolve<IssueFactory>().Get(), container->Resolve<IssueFactory>().Get());
    auto* dispatcher = dynamic_cast<ClientKit::Issues::IIssueDispatcher*>(held.Get());
    ASSERT_NE(dispatcher, nullptr);
    // Static so that the callback, which captures nothing, can reach it. It is reset by hand
    // because a static keeps its value if the test is run again in the same process.
    static int s_Retried;
    s_Retried = 0;
    ferrox::Ref<Issue> first = Make("FileError");
    first->OnRetry = ClientKit::Issues::IssueCallback::Static([] { ++s_Retried; });
    dispatcher->Dispatch(first);
    // Dispatched while the first issue is still open, so it must wait: g_Shown holds one entry and
    // the dispatcher reports that it is busy.
    dispatcher->Dispatch(Make("DownloadingFailed"));
    EXPECT_EQ(g_Shown, (std::vector<std::string>{"network:FileError"}));
    EXPECT_TRUE(dispatcher->IsDispatching());
    // Answering the shown issue runs its handler, then the queued one is shown in its turn.
    ASSERT_EQ(g_Answers.size(), 1u);
    // The retry answer raises the counter to 1 and lets the waiting issue through, so g_Shown
    // grows from one entry to two.
    g_Answers[0]->Invoke(ClientKit::Issues::IssueDialogResult::Retry);
    EXPECT_EQ(s_Retried, 1);
    EXPECT_EQ(g_Shown,
              (std::vector<std::string>{"network:FileError", "network:DownloadingFailed"}));
    // A second answer of the same dialog changes nothing.
    g_Answers[0]->Invoke(ClientKit::Issues::IssueDialogResult::Retry);
    // The counter stays at 1 and the list at two entries, so the repeated answer neither runs the
    // handler again nor closes the dialog now showing.
    EXPECT_EQ(s_Retried, 1);
    EXPECT_EQ(g_Shown.size(), 2u);
    // Shown at once, outside the queue, in the fatal-error dialog.
    dispatcher->DispatchImmidiately(Make("UnhandledException"));
    // The second network dialog has not been answered yet, which shows that this issue did not
    // wait in the queue.
    EXPECT_EQ(g_Shown.back(), "fatal:UnhandledException");
}

// Drives both resync callbacks as far as the backend call: the client one through
// ISystemOperations and the command one through the order factory.
TEST_F(IssuesRegistrationTest, BothResynchronisationsAskTheBackend) {
    auto system = ferrox::New<ResyncSystem>();
    // The container factory captures nothing, so it reaches the system through this static, while
    // the local reference is used for counting.
    static ferrox::Ref<ResyncSystem> s_System;
    s_System = system;
    container->Register<Game::Play::ISystemOperations>(
        [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::Object>(s_System.Get()); });
    static std::vector<std::string> s_Orders;
    static ferrox::Ref<ClientKit::Orders::OrderResponseHandler> s_OnAnswer;
    s_Orders.clear();
    container->Register<ClientKit::Orders::OrderCGSCommandFactory>([](ferrox::Ref<DI::Container>) {
        return ClientKit::Orders::OrderCGSCommandFactory::Static(
            [](ferrox::Ref<ClientKit::Orders::Order> order,
               ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onAnswer,
               ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail) {
                // Records the order by its actual type, so the comparison below proves that a
                // ResyncOrder was sent and not just any order.
                s_Orders.push_back(dynamic_cast<Game::Model::Orders::ResyncOrder*>(order.Get())
                                       ? "resync"
                                       : "other");
                // Both handlers must be present, even though the failure handler made by the
                // factory does nothing.
                EXPECT_TRUE(onAnswer && onFail);
                // Keeps the answer handler so that the test can deliver an answer itself further
                // down.
                s_OnAnswer = onAnswer;
                // An empty command is enough, as the test looks at the order and the handlers and
                // not at what the factory returns.
                return ferrox::Ref<ClientKit::Orders::OrderCGSCommand>();
            });
    });
    ferrox::Ref<ClientKit::Issues::ResyncClient> resync =
        container->Resolve<ClientKit::Issues::ResyncClient>();
    // The same callback both times, as its Hierarchy scope asks for.
    EXPECT_EQ(resync.Get(), container->Resolve<ClientKit::Issues::ResyncClient>().Get());
    resync->Invoke();
    EXPECT_EQ(system->resyncs, 1);
    // "resync" makes a command for a resync order without queueing it.
    ferrox::Ref<ClientKit::VornOn::ResyncFactory> factory =
        container->Resolve<ClientKit::VornOn::ResyncFactory>(S("resync"));
    factory->Invoke();
    // One Invoke asks for exactly one order.
    EXPECT_EQ(s_Orders, (std::vector<std::string>{"resync"}));
    // An answer of another type is an error, not a silent no-op.
    ASSERT_TRUE(s_OnAnswer);
    // A plain OrderResponse is not a ResyncOrderResponse, so the cast gives null and ApplyResync
    // throws before it resolves the play rules, which this container does not have.
    EXPECT_THROW(s_OnAnswer->Invoke(ferrox::New<ClientKit::Orders::OrderResponse>()),
                 ferrox::ScriptException);
    // Statics would otherwise hold these objects until the process ends, long after the test's
    // container is gone.
    s_OnAnswer = {};
    s_System = {};
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Registry
