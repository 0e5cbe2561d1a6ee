/*
 * Builds and tears down the surroundings in which the system operations are tested, and keeps what
 * the doubles record. SetUp makes a temporary folder, starts a python3 HTTP server on it, fills
 * file-level service slots and registers container factories that read those slots. A test then
 * calls Online() or Offline(), which fill the port and queue slots, and after that Ops() to
 * resolve the operations. Files go in through Serve(), are addressed through Url(), and the
 * requests made for them come back through ServerLog(). TearDown empties the slots again, because
 * they outlive the fixture.
 */
#include "SystemWorld.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Content/LoadETaggedFile.h"
#include "DownloadableFiles/DownloadableFiles.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Play/SystemOperationsRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "SystemTestClasses.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Play::Tests {

// These are globals because the doubles and the captureless lambdas below have no fixture to write
// to. SetUp empties them, so a test sees its own entries alone.
std::vector<std::string> g_ConfigEvents;
std::vector<std::string> g_EngineLog;
std::vector<std::string> g_Seen;
int g_LocalExecutions = 0;

// Both overloads exist so that literals and built strings read the same at the call sites.
ferrox::StringRef Str(const char* text) {
    return ferrox::NewString(text);
}
ferrox::StringRef Str(const std::string& text) {
    return ferrox::NewString(text);
}

// ---- test classes ----

FERROX_DESCRIBE(RecordingConfigEvent) {
    builder.AddInterface(ferrox::ClassOf<Services::IConfigEvent>());
    VORN_RECORDINGCONFIGEVENT_FIELDS(FERROX_RECORD_FIELD)
}
// The url was put on the record by the container's ConfigEventFactory, so the line can be matched
// with the "start" line pushed there.
void RecordingConfigEvent::Success() {
    g_ConfigEvents.push_back("success " + ferrox::ToUtf8(url.Get()));
}
// The exception's message is appended after the url, so a test that compares whole lines also pins
// the error text.
void RecordingConfigEvent::Failure(ferrox::ExceptionRef error) {
    g_ConfigEvents.push_back("failure " + ferrox::ToUtf8(url.Get()) + ": " +
                             ferrox::ExceptionMessage(error.Get()));
}

FERROX_DESCRIBE(RecordingOrderExecutor) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Orders::OrderExecutor>());
}

// One object plays both the analytics event and the settings. A value stored through set_abTesting
// is therefore what a reader of ISettings gets.
FERROX_DESCRIBE(RecordingABTest) {
    builder.AddInterface(ferrox::ClassOf<Services::IABTestingEvent>());
    builder.AddInterface(ferrox::ClassOf<Services::ISettings>());
    VORN_RECORDINGABTEST_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(ClientConf) {
    VORN_CLIENTCONF_FIELDS(FERROX_RECORD_FIELD)
}

// Handed to the backend test runtime by kRuntime below. A class that a test creates or
// deserializes has to be added here as well as described, ClientConf included.
void RegisterSystemTestClasses(ferrox::Image& image) {
    Vornon::RegisterServiceMessageClasses(image);
    // The state orders' responses carry the player's state.
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    Model::RegisterModelClasses(image);
    Model::State::RegisterStateClasses(image);
    Model::State::RegisterPlayStateClasses(image);
    Model::Rules::RegisterPlayRulesClasses(image);
    ClientKit::Orders::RegisterOrderCommandClasses(image);
    Model::Orders::RegisterOrderKindClasses(image);
    Model::Orders::RegisterSyncOrderClasses(image);
    Commands::RegisterGameServerCommandClasses(image);
    ClientKit::Compression::RegisterCompressionClasses(image);
    Content::RegisterContentClasses(image);
    RegisterSystemOperationsClasses(image);
    // The doubles are recorded under this runtime namespace, which is the C++ one written with
    // dots.
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play.Tests";
    ferrox::RegisterClass<RecordingConfigEvent>(image, ns);
    ferrox::RegisterClass<RecordingOrderExecutor>(image, ns);
    ferrox::RegisterClass<RecordingABTest>(image, ns);
    ferrox::RegisterClass<ClientConf>(image, ns);
}

namespace {

// The comma expression calls AddBackendRuntime while the program's static objects are initialised,
// and the constant exists just to trigger that call. Registration thus needs no line in a test's
// main function.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterSystemTestClasses), true);

// The services the container hands out (its factories are plain functions).
ferrox::ObjectRef s_Port, s_Timer, s_Dispatcher, s_Queue, s_Serializer, s_Executor, s_Logger,
    s_ABTest, s_Version;
// The cache folder and the offline flag are read by factories at resolve time, like the services
// above. Changing them after SetUp still affects what is resolved later.
ferrox::StringRef s_Cache;
bool s_Offline = false;

// Serves the folder argv[1] on 127.0.0.1 (port printed on the first line) with an e-tag per file
// content; "If-None-Match" with the current tag answers 304. "/status/<code>" answers that code,
// "/slow/<name>" waits 30 s first, "/untagged/<name>" serves the file without an e-tag. Every
// request is logged to argv[2] as "<path> <status>".
const char* const kServerScript = R"PY(
import hashlib, http.server, os, sys, time
root, log = sys.argv[1], sys.argv[2]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'
    head = False
    def answer(self, code, body=b'', tag=None):
        # Logged before the answer goes out, so a client that has its answer sees the line.
        # The path without its cache-busting query; a HEAD is marked as such.
        with open(log, 'a') as f:
            f.write('%s%s %d\n' % ('HEAD ' if self.head else '', self.path.split('?')[0], code))
        self.send_response(code)
        if tag: self.send_header('ETag', tag)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if body and not self.head: self.wfile.write(body)
    def do_HEAD(self):
        self.head = True
        self.do_GET()
    def do_GET(self):
        path = self.path.split('?')[0]
        if path.startswith('/status/'):
            return self.answer(int(path.split('/')[2]))
        if path.startswith('/slow/'):
            time.sleep(30)
            return self.answer(200, b'late')
        name = os.path.basename(path)
        if path.startswith('/untagged/'):
            return self.answer(200, open(os.path.join(root, name), 'rb').read())
        full = os.path.join(root, name)
        if not os.path.isfile(full):
            return self.answer(404)
        data = open(full, 'rb').read()
        tag = '"%s"' % hashlib.sha256(data).hexdigest()[:16]
        if self.headers.get('If-None-Match') == tag:
            return self.answer(304, tag=tag)
        self.answer(200, data, tag)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

} // namespace

// Writes the script into the test's folder, runs it in a child process and waits until it reports
// its port. The port is chosen by the system (the script binds port 0), so test programs running
// side by side do not collide. It needs root and served to be set, and the served folder to exist.
void SystemWorld::StartServer() {
    const std::string script = root + "/server.py";
    std::ofstream(script) << kServerScript;
    // The pipe becomes the child's standard output: out[1] is the end it prints the port to,
    // out[0] the end read here.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // From here two processes run this code. The child either turns into python3 or leaves through
    // _exit, so it never returns into the test framework or runs the parent's static destructors.
    m_Server = ::fork();
    ASSERT_GE(m_Server, 0);
    if (m_Server == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // the server never outlives the test program
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        // The script receives the served folder as argv[1] and this log as argv[2]. The log lies
        // beside the served folder, not in it, so it cannot be fetched as a served file.
        const std::string log = root + "/requests.log";
        ::execlp("python3", "python3", script.c_str(), served.c_str(), log.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // Reading byte by byte stops exactly at the newline and blocks until the server listens. The
    // parent's copy of the write end had to be closed first: otherwise a child that exits without
    // printing would give no end of file and this loop would wait forever.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    // An empty line means the pipe closed before a port arrived, for example because python3 was
    // not found and the child ended with 127.
    ASSERT_FALSE(line.empty()) << "the HTTP server did not start";
    // The line "41873" gives port 41873, which Url() puts into each address.
    m_ServerPort = std::stoi(line);
}

// Ends the child and collects it. The check for a positive id matters: kill with -1 would signal
// every process the user may signal, and 0 the whole process group.
void SystemWorld::StopServer() {
    if (m_Server > 0) {
        ::kill(m_Server, SIGTERM);
        // Waiting reaps the child, so no zombie stays behind, and guarantees that it has stopped
        // writing its log before the folder is deleted.
        int status = 0;
        ::waitpid(m_Server, &status, 0);
    }
    // Back to the idle value, which makes a second call do nothing.
    m_Server = -1;
}

// The base world comes first, since the timer and the dispatcher used below are taken from it. The
// folders must exist before the server starts, and the slots are filled before a test can resolve
// anything. The port and queue slots stay empty until Online() or Offline().
void SystemWorld::SetUp() {
    BackendWorld::SetUp();
    Vornon::RegisterServiceMessageCodes();
    g_ConfigEvents.clear();
    g_EngineLog.clear();
    g_Seen.clear();
    g_LocalExecutions = 0;
    // Each engine log entry is stored as the numeric log type, a blank and the text, so a test
    // compares against the number and not a type name.
    Diagnostics::EngineLog log;
    log.debugLog = [](Diagnostics::LogType type, const std::string& text, const System::Object*) {
        g_EngineLog.push_back(std::to_string(static_cast<int>(type)) + " " + text);
    };
    Diagnostics::SetEngineLog(log);

    // mkdtemp replaces the six X in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/tarnwick-system-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    served = root + "/served";
    // Just the path is set here; unlike the served folder, the cache folder is not created.
    cache = root + "/cache";
    std::filesystem::create_directories(served);
    StartServer();
    // The test server speaks plain http on the loopback.
    DownloadableFiles::TransportSettings transport;
    transport.allowPlainHttp = true;
    DownloadableFiles::SetTransportSettings(transport);

    // The serializer is given the order and response classes of the three state orders, the plain
    // response and the tests' ClientConf. A test that sends or reads a further type through it has
    // to extend this list.
    auto serializer = ClientKit::Serialization::MarlJSONSerializer::New(
        {},
        std::vector<const ferrox::Class*>{
            ferrox::ClassOf<Model::Orders::LoadStateOrder>(),
            ferrox::ClassOf<Model::Orders::LoadStateOrderResponse>(),
            ferrox::ClassOf<Model::Orders::GetServerTimeOrder>(),
            ferrox::ClassOf<Model::Orders::GetServerTimeOrderResponse>(),
            ferrox::ClassOf<Model::Orders::ResyncOrder>(),
            ferrox::ClassOf<Model::Orders::ResyncOrderResponse>(),
            ferrox::ClassOf<ClientKit::Orders::OrderResponse>(), ferrox::ClassOf<ClientConf>()});
    s_Serializer = Obj(serializer.Get());
    s_Timer = TimerObject();
    s_Dispatcher = Obj(dispatcher.Get());
    s_Executor = Obj(ferrox::New<RecordingOrderExecutor>().Get());
    s_Logger = Obj(ClientKit::Orders::FileOrderReponseLogger::New(root + "/orders.log").Get());
    s_ABTest = Obj(ferrox::New<RecordingABTest>().Get());
    // Fixed, distinct values, so a test can tell from a request which of the three versions went
    // into which place.
    auto version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    version->referenceVersion = Str("ref-1");
    version->clientDlcVersion = Str("client-2");
    version->contentDlcVersion = Str("content-3");
    s_Version = Obj(version.Get());
    s_Cache = Str(cache);

    using C = ferrox::Ref<DI::Container>;
    // The factories capture nothing and look at the slots when they run. That is why they can be
    // registered now although the port and the queue are created later.
    container = DI::Container::New();
    container->Register<ClientKit::VornOn::IVornOnPort>([](C) { return s_Port; });
    container->Register<ClientKit::Common::ITimer>([](C) { return s_Timer; });
    container->Register<ClientKit::Issues::IIssueDispatcher>([](C) { return s_Dispatcher; });
    container->Register<ClientKit::Issues::IssueFactory>(
        [](C) { return ClientKit::Testing::TestIssueFactory(); });
    container->Register<ClientKit::Operations::IOperationsQueue>([](C) { return s_Queue; });
    // Built from the container that is resolving, and anew on each run of the factory, in contrast
    // to the slot services, which are shared.
    container->Register<ClientKit::Common::IFactoryFactory>(
        [](C c) { return ferrox::ObjectRef(ClientKit::Common::FactoryFactory::New(c).Get()); });
    container->Register<ClientKit::Orders::OrderExecutor>([](C) { return s_Executor; });
    container->Register<ClientKit::Common::ISerializer>([](C) { return s_Serializer; });
    container->Register<ClientKit::Orders::IFileOrderReponseLogger>([](C) { return s_Logger; });
    // The flag and the strings are registered under names, because their type alone would not tell
    // "mainCgsId" from "worldCgsId" or the cache folder.
    container->Register<bool>(Str("useOfflineEmulation"), [](C) { return s_Offline; });
    container->Register<System::String>(Str("mainCgsId"), [](C) { return Str("cgs-main"); });
    container->Register<System::String>(Str("worldCgsId"), [](C) { return Str("cgs-world"); });
    container->Register<System::String>(Str(Content::kCacheFolderName), [](C) { return s_Cache; });
    // The slot holds a plain object reference, so it is cast back. The static cast holds because
    // SetUp stores nothing but a ClientVersion there.
    container->Register<ClientKit::VornOn::ClientVersion>([](C) {
        return ferrox::Ref<ClientKit::VornOn::ClientVersion>(
            static_cast<ClientKit::VornOn::ClientVersion*>(s_Version.Get()));
    });
    // The resync hooks are inert: this one yields an empty reference and the next two do nothing,
    // so a resync request has no effect through them.
    container->Register<ClientKit::VornOn::ResyncFactory>(Str("resync"), [](C) {
        return ClientKit::VornOn::ResyncFactory::Static([] { return ferrox::ObjectRef(); });
    });
    container->Register<ClientKit::VornOn::InvalidVersionHandler>(Str("resyncVersion"), [](C) {
        return ClientKit::VornOn::InvalidVersionHandler::Static([] {});
    });
    container->Register<ClientKit::Issues::ResyncClient>(
        [](C) { return ClientKit::Issues::ResyncClient::Static([] {}); });
    container->Register<Services::ABTestingEventFactory>(
        [](C) { return Services::ABTestingEventFactory::Static([] { return s_ABTest; }); });
    container->Register<Services::ISettings>([](C) { return s_ABTest; });
    // Each load gets a record of its own that carries its url. The "start" line is pushed when the
    // record is made, so it precedes that record's "success" or "failure".
    container->Register<Services::ConfigEventFactory>([](C) {
        return Services::ConfigEventFactory::Static([](ferrox::StringRef url) {
            auto record = ferrox::New<RecordingConfigEvent>();
            record->url = url;
            g_ConfigEvents.push_back("start " + ferrox::ToUtf8(url.Get()));
            return ferrox::ObjectRef(record.Get());
        });
    });
    // These are the real registrations. They go on the same container, so the operations under
    // test find the doubles above as their dependencies.
    ClientKit::Orders::RegisterOrderCommandServices(container.Get());
    Commands::RegisterGameServerCommandServices(container.Get());
    Content::LoadETaggedFileRegistration::Register(container.Get());
    RegisterSystemOperations(container.Get());
}

// The container goes first, then the slots it hands out. The server is stopped before the folder
// is removed, because it still writes requests.log there.
void SystemWorld::TearDown() {
    DownloadableFiles::SetTransportSettings({});
    container = {};
    s_Port = s_Timer = s_Dispatcher = s_Queue = s_Serializer = s_Executor = s_Logger = s_ABTest =
        s_Version = {};
    s_Cache = {};
    // This flag is static and would carry over into the next test, unlike the fixture's own
    // offline member.
    s_Offline = false;
    StopServer();
    Diagnostics::SetEngineLog(Diagnostics::EngineLog{});
    BackendWorld::TearDown();
    // With an error code passed in, remove_all reports a failure there instead of throwing, so
    // leftovers in the folder do not fail a test.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Call it before Ops(). Authentication is asserted first, so on failure the port and queue slots
// stay empty.
void SystemWorld::Online() {
    ASSERT_TRUE(Authenticate());
    s_Port = Obj(port.Get());
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), s_Port, false);
    s_Queue = Obj(queue.Get());
}

// Sets the fixture's member and the static flag together; the static one is what the container
// returns for "useOfflineEmulation". No authentication takes place.
void SystemWorld::Offline() {
    offline = s_Offline = true;
    auto offlinePort = ClientKit::VornOn::VornOnPortOffline::New(TimerObject());
    s_Port = Obj(offlinePort.Get());
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), s_Port, true);
    s_Queue = Obj(queue.Get());
}

// Call Online() or Offline() before this, since until then the container hands out an empty port
// and queue. The reference cast throws std::bad_cast if the resolved object does not implement the
// interface.
ISystemOperations& SystemWorld::Ops() {
    ferrox::ObjectRef ops = container->Resolve<ISystemOperations>();
    return dynamic_cast<ISystemOperations&>(*ops.Get());
}

// Give the path without a leading slash. "a.json" addresses a served file, while "status/500",
// "slow/a" and "untagged/a.json" reach the server's special answers.
std::string SystemWorld::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_ServerPort) + "/" + path;
}

// Use a bare file name, as the server looks up just the last part of a path. Serving a name again
// replaces its content and thereby its e-tag, so a client holding the old tag gets 200 and not
// 304. The temporary stream closes at the end of the statement, so the bytes are written before
// the next request.
void SystemWorld::Serve(const std::string& path, const std::string& bytes) {
    std::ofstream(served + "/" + path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives an empty list when no request has been made, as the log does not exist yet. A HEAD request
// shows up as "HEAD /a.json 200", and queries are cut off.
std::vector<std::string> SystemWorld::ServerLog() const {
    std::vector<std::string> lines;
    std::ifstream in(root + "/requests.log");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Waits for the Finalized status alone and does not look at how the operation ended; a test checks
// the outcome separately.
bool SystemWorld::RunToEnd(const ferrox::ObjectRef& operation) {
    auto& op = ClientKit::Operations::AsOperation(operation.Get());
    return PumpUntil(
        [&] { return op.Status() == ClientKit::Operations::OperationStatus::Finalized; }, 0.02f);
}

// The entries are copied into a vector, so the result keeps its order and content while the queue
// moves on.
std::vector<ferrox::ObjectRef> SystemWorld::QueueEntries() {
    std::vector<ferrox::ObjectRef> entries;
    auto list = queue->Entries();
    for (std::int32_t i = 0; i < list->Count(); ++i)
        entries.push_back((*list)[i]);
    return entries;
}

} // namespace Vorn::Tarnwick::Game::Play::Tests

namespace Vorn::Tarnwick::Game::Play::Tests {
// Returns an empty reference and leaves a trace in the counter, so a test can assert that it
// stayed at 0.
ferrox::ObjectRef RecordingOrderExecutor::Execute(ferrox::Ref<ClientKit::Orders::Order>) {
    ++g_LocalExecutions;
    return {};
}
} // namespace Vorn::Tarnwick::Game::Play::Tests
