/*
 * Builds the world in which the client kit's backend tests run, and takes it down again. A global
 * test environment registers the backend and game images once. Each test then installs memory
 * stores, resets the process-wide client and facade, starts a loopback peer and creates a timer
 * and a recording issue dispatcher. Tests move on by frames: the stepped clock advances first,
 * then the engine runs. Tear-down resets the backend while the peer and the stores are still in
 * place, because the singletons outlive the fixture.
 */
#include "BackendWorld.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/JoinedTestMember.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <chrono>
#include <thread>

namespace Vorn::ClientKit::Testing {

namespace {

// The dialog callbacks made in SetUp capture nothing, so they reach the running test's recorder
// through this pointer. It is set in SetUp and null again after TearDown.
IssueRecorder* g_Issues = nullptr;

void RegisterBackendImage(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterFrameClasses(image);
    Vornon::RegisterClientClasses(image);
    Vornon::RegisterFacadeClasses(image);
}

// Image callbacks are plain functions without user data, so the test program's own registration
// function travels through this global.
void (*g_Extra)(ferrox::Image&) = nullptr;

void RegisterGameImage(ferrox::Image& image) {
    RegisterBackendWorldClasses(image);
    if (g_Extra)
        g_Extra(image);
}

// In a joined test program every member's environment is registered; only the running
// member's starts the run time, with that member's own classes.
class BackendRuntime : public ferrox::harness::RuntimeEnvironment {
public:
    BackendRuntime(void (*extra)(ferrox::Image&), const char* callerFile)
        : RuntimeEnvironment(
              {{"vorn.Vornon", &RegisterBackendImage}, {"Vorn.Game", &RegisterGameImage}},
              ferrox::harness::ClassLibrary::CoreAndServices),
          m_Extra(extra), m_CallerFile(callerFile) {}
    void SetUp() override {
        if (!JoinedTestMemberDefines(m_CallerFile))
            return;
        // Has to be set before the base SetUp, which starts the run time and with it the
        // registration that reads g_Extra.
        g_Extra = m_Extra;
        RuntimeEnvironment::SetUp();
        Vornon::RegisterVornonMessageCodes();
    }

private:
    void (*m_Extra)(ferrox::Image&);
    const char* m_CallerFile;
};

} // namespace

std::string MemoryPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    // Counts a read even when the key is missing and the default is returned; LoginCalls relies on
    // this count.
    ++reads[key];
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

std::optional<std::string> MemoryCredentials::Get(const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void IssueRecorder::Answer(Issues::IssueDialogResult result) {
    // On an empty list the assertion fails the test and leaves this method, so front() is not
    // reached.
    ASSERT_FALSE(answers.empty());
    ferrox::Ref<Issues::IssueResultHandler> answer = answers.front();
    // The handler leaves the list before it runs, because answering may raise a new issue that
    // appends to the same list.
    answers.erase(answers.begin());
    answer->Invoke(result);
}

void RegisterBackendWorldClasses(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    JSON::RegisterJSONClasses(image);
    MarlJSON::RegisterMarlJSONClasses(image);
    Common::RegisterClientKitCommonClasses(image);
    Common::RegisterTimerClasses(image);
    Operations::RegisterOperationsClasses(image);
    Issues::RegisterIssuesClasses(image);
    Orders::RegisterOrdersClasses(image);
    UI::GameActions::RegisterGameActionClasses(image);
    VornOn::RegisterVornOnClasses(image);
}

void AddBackendRuntime(void (*extra)(ferrox::Image&), const char* callerFile) {
    ::testing::AddGlobalTestEnvironment(new BackendRuntime(extra, callerFile));
}

ferrox::Ref<Issues::IssueFactory> TestIssueFactory() {
    return Issues::IssueFactory::Static([](ferrox::StringRef key) {
        ferrox::Ref<Issues::Issue> issue = Issues::Issue::New();
        issue->IssueName = std::move(key);
        return issue;
    });
}

// The connection is closed and the client disconnected first, then one Think runs, and the fields
// are cleared last, so that nothing handled in that Think can overwrite the fresh values.
void BackendWorld::ResetBackend() {
    ferrox::Ref<Vornon::VornonClient> client = Vornon::VornonClient::Instance();
    if (client->connection())
        client->connection()->Close();
    client->Disconnect();
    client->Think();
    client->SetEdgeAddress("", -1);
    client->SetRedBlackLoginComplete(false);
    client->loadBalancerUrl.clear();
    client->allowEncryption = client->allowCompression = true;
    client->facts = Vornon::SessionFacts{};
    Vornon::VornonImpl* facade = Vornon::VornonImpl::Instance();
    facade->loginType = Vornon::LoginType::NONE;
    facade->loginId.clear();
    facade->session.clear();
    facade->deviceId.clear();
    facade->lastLoginType.clear();
    facade->playerInfo = ferrox::New<Vornon::PlayerInfo>();
    // Drops the handler left on the singleton, so a disconnect in the next test does not call into
    // a port of the previous one.
    facade->onDisconnectedToClient = nullptr;
}

void BackendWorld::SetUp() {
    // The stores go in before ResetBackend, so the reset already runs against memory stores.
    installPrefs = std::make_unique<ScopedServiceInstall<Vornon::PlayerPreferences>>(
        Vornon::PlayerPreferencesSlot(), prefs);
    installKeychain = std::make_unique<ScopedServiceInstall<Vornon::CredentialStore>>(
        Vornon::CredentialStoreSlot(), keychain);
    ResetBackend();
    Vornon::Settings().operatingSystem = "iPhone OS 10.3";
    Vornon::Settings().identifierForVendor = "vendor-1";
    Vornon::Settings().deviceUniqueIdentifier = "unique-1";
    prefs.values["PlayerId"] = "player-7"; // a known player: one connection, one login
    peer = std::make_unique<VornonTests::EdgePeer>();
    timer = Common::Timer::Create();
    g_Issues = &issues;
    // Of the two dialog commands the first ignores its issue and the second records issue and
    // answer handler, at the same index in both lists.
    dispatcher = Issues::IssueDispatcher::New(
        Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<Issues::Issue>, ferrox::Ref<Issues::IssueResultHandler>) {}),
        Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<Issues::Issue> issue, ferrox::Ref<Issues::IssueResultHandler> answer) {
                g_Issues->shown.push_back(issue);
                g_Issues->answers.push_back(answer);
            }));
}

void BackendWorld::TearDown() {
    if (queue)
        queue->StopTimer();
    ResetBackend();
    // Puts the default clock back after a test that installed its own tick source, as the time-out
    // test does.
    Vornon::SetMonotonicSource(nullptr);
    peer.reset();
    g_Issues = nullptr;
    installKeychain.reset();
    installPrefs.reset();
}

ferrox::Ref<VornOn::VornOnPort> BackendWorld::MakePort() {
    // The provider builds a new environment on each call, so a restart of the client does not
    // share an object with an earlier start.
    return VornOn::VornOnPort::New(VornOn::EnvironmentProvider::Static([] {
                                       ferrox::Ref<VornOn::VornOnEnvironment> environment =
                                           VornOn::VornOnEnvironment::New();
                                       environment->GameId =
                                           ferrox::NewString("com.maker.spyagency.ios");
                                       environment->MainCgsId = ferrox::NewString("cgs-main");
                                       environment->EdgeUri = ferrox::NewString("");
                                       return environment;
                                   }),
                                   TimerObject(), Obj(dispatcher.Get()));
}

void BackendWorld::Frame(float seconds) {
    // The clock moves before the engine frame, so code run in this frame already sees the new
    // time.
    clock.Advance(seconds);
    engine.Frame();
}

bool BackendWorld::PumpUntil(const std::function<bool()>& done, float step) {
    // The limit is real time, while `step` moves the stepped clock. With the default step of 0 the
    // game time stands still and the peer still gets real time to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        Frame(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last check, for a condition that came true in the final frame before the deadline.
    return done();
}

bool BackendWorld::Authenticate() {
    if (!port)
        port = MakePort();
    port->Init();
    // Set after Init has started the port and before the frame that begins the flow, so the login
    // goes to the loopback peer.
    Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer->Port());
    Frame(1.0f); // the delay before the flow
    // Pumps with step 0, so just the first cycle can succeed: after a failed flow the next delay
    // of 2 s would not elapse, and the result is false after 15 s.
    return PumpUntil([this] { return port->Authenticated(); });
}

int BackendWorld::LoginCalls() const {
    // A key that was not read has no entry and counts as 0 calls. The preferences belong to the
    // fixture, so the count starts anew with each test.
    auto it = prefs.reads.find("LastLoginType");
    return it == prefs.reads.end() ? 0 : it->second;
}

} // namespace Vorn::ClientKit::Testing
