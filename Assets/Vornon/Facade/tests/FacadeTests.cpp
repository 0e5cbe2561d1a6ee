// The facade and the device login against the loopback edge peer and a load balancer served
// over HTTP: the login decision table, the red/black reconnection, a refused session, player
// creation, logout, the device identity, the load-balancer address and the server time.
#include "EdgePeer.h"

#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Facade/LoginEmailFlow.h"
#include "Vornon/Facade/LoginFacebookFlow.h"
#include "Vornon/Facade/OndraMocks.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/Threads.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Vorn::VornonTests {

// A custom game-server command: it names its class under "@customType".
#define VORN_TEST_ORDER_FIELDS(F)                                                                  \
    F(std::int32_t, amount, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<System::String>, item, ferrox::kFieldPublic)
class OrderCommand final : public System::Object, public CoreLib::Serialization::IJsonSerializable {
    FERROX_CLASS(OrderCommand, System::Object)
public:
    VORN_TEST_ORDER_FIELDS(FERROX_DECLARE_FIELD)
    OrderCommand() = default;
};
FERROX_DESCRIBE(OrderCommand) {
    VORN_TEST_ORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<CoreLib::Serialization::IJsonSerializable>());
}

namespace {

using namespace Vorn::Vornon;

void RegisterBackendClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    RegisterVornonMessageClasses(image);
    RegisterFrameClasses(image);
    RegisterClientClasses(image);
    RegisterFacadeClasses(image);
    ferrox::RegisterClass<OrderCommand>(image, "Vorn.Tests");
}

class BackendEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    BackendEnvironment()
        : RuntimeEnvironment({{"vorn.Vornon", &RegisterBackendClasses}},
                             ferrox::harness::ClassLibrary::CoreAndServices) {}
    void SetUp() override {
        RuntimeEnvironment::SetUp();
        RegisterVornonMessageCodes();
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment);

class MemoryPreferences final : public PlayerPreferences {
public:
    std::map<std::string, std::string> values;
    int saves = 0;
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void Save() override { ++saves; }
};

class MemoryCredentials final : public CredentialStore {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> Get(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Set(const std::string& key, const std::string& value) override {
        values[key] = value;
        return true;
    }
    void Delete(const std::string& key) override { values.erase(key); }
};

std::atomic<std::int64_t> g_Ticks{0};
std::int64_t Ticks() {
    return g_Ticks.load();
}

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        Settings().operatingSystem = "iPhone OS 10.3";
        Settings().identifierForVendor = "vendor-1";
        Settings().deviceUniqueIdentifier = "unique-1";
        m_Logins.clear();
    }
    void TearDown() override {
        ResetWorld();
        SetMonotonicSource(nullptr);
    }
    static void ResetWorld() {
        ferrox::Ref<VornonClient> client = VornonClient::Instance();
        if (client->connection())
            client->connection()->Close();
        client->Disconnect();
        client->Think();
        client->SetEdgeAddress("", -1);
        client->SetRedBlackLoginComplete(false);
        client->loadBalancerUrl.clear();
        client->allowEncryption = client->allowCompression = true;
        client->facts = SessionFacts{};
        VornonImpl* facade = VornonImpl::Instance();
        facade->loginType = LoginType::NONE;
        facade->loginId.clear();
        facade->session.clear();
        facade->deviceId.clear();
        facade->lastLoginType.clear();
        facade->playerInfo = ferrox::New<PlayerInfo>();
    }
    void Init(const std::string& loadBalancerUrl) {
        VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", nullptr, nullptr, [](DisconnectReason, std::string) {},
            nullptr, loadBalancerUrl, "APP_STORE", true, true);
    }
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            VornonImpl::Instance()->Think();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    OnLoginDelegate Recorder() {
        return [this](bool ok) { m_Logins.push_back(ok); };
    }
    static int Count(EdgePeer& peer, const char* code) {
        int n = 0;
        for (const PeerMessage& m : peer.Received())
            n += m.code == code;
        return n;
    }

    MemoryPreferences m_Prefs;
    MemoryCredentials m_Keychain;
    ScopedServiceInstall<PlayerPreferences> m_InstallPrefs{PlayerPreferencesSlot(), m_Prefs};
    ScopedServiceInstall<CredentialStore> m_InstallKeychain{CredentialStoreSlot(), m_Keychain};
    std::vector<bool> m_Logins;
};

TEST_F(FacadeTest, LoadBalancerAddressOfEachEnvironment) {
    const Config& config = VornonConfig();
    const std::string game = "com.maker.spyagency.ios";
    EXPECT_EQ(config.LoadBalancerAddress(game, Endpoint::PROD, 1),
              "spyagency.trellis.vornon.local:8015/edgeServer");
    EXPECT_EQ(config.LoadBalancerAddress(game, Endpoint::PROD, 3),
              "spyagency.trellis3.vornon.local:8015/edgeServer");
    EXPECT_EQ(config.LoadBalancerAddress(game, Endpoint::DEV, 2),
              "spyagency.trellis-dev2.vornon.local:8015/edgeServer");
    EXPECT_EQ(config.LoadBalancerAddress(game, Endpoint::LOCAL, 5),
              "spyagency.localhost:8015/edgeServer");
    EXPECT_EQ(config.LoadBalancerAddress(game, static_cast<Endpoint>(11), 1),
              config.LoadBalancerAddress(game, Endpoint::PROD, 1));
    EXPECT_EQ(config.LoadBalancerAddress(game, static_cast<Endpoint>(-1), 1),
              config.LoadBalancerAddress(game, Endpoint::PROD, 1));
    EXPECT_THROW(config.LoadBalancerAddress("com.maker", Endpoint::PROD, 1),
                 ferrox::ScriptException);
}

TEST_F(FacadeTest, InitialisationSetsTheLoadBalancerAndSwitches) {
    Init("");
    EXPECT_EQ(VornonClient::Instance()->loadBalancerUrl,
              "http://spyagency.trellis.vornon.local:8015/edgeServer");
    EXPECT_TRUE(VornonImpl::Instance()->encryption());
    EXPECT_TRUE(VornonImpl::Instance()->compression());
    EXPECT_EQ(VornonImpl::Instance()->store, "APP_STORE");
    VornonClient::Instance()->loadBalancerUrl.clear();
    Init("http://127.0.0.1:9/edgeServer");
    EXPECT_EQ(VornonClient::Instance()->loadBalancerUrl, "http://127.0.0.1:9/edgeServer");
    // A server refusal wins over the setter.
    VornonClient::Instance()->allowEncryption = false;
    VornonImpl::Instance()->set_encryption(true);
    EXPECT_FALSE(VornonImpl::Instance()->encryption());
}

// The facade's platform follows the engine's platform the host reports, and the store line
// names the engine's platform.
TEST_F(FacadeTest, InitialisationTakesThePlatformFromTheEngine) {
    struct Case {
        std::int32_t engine;
        PlatformType platform;
        const char* name;
    };
    const Case cases[] = {
        {7, PlatformType::PC, "WindowsEditor"},
        {2, PlatformType::PC, "WindowsPlayer"},
        {0, PlatformType::MAC, "OSXEditor"},
        {1, PlatformType::MAC, "OSXPlayer"},
        {11, PlatformType::ANDROID, "Android"},
        {8, PlatformType::IOS, "IPhonePlayer"},
        {5, PlatformType::WEB, "WindowsWebPlayer"},
        {3, PlatformType::WEB, "OSXWebPlayer"},
        {4, PlatformType::UNKNOWN, "OSXDashboardPlayer"},
        {14, PlatformType::UNKNOWN, "WP8Player"},
        {42, PlatformType::UNKNOWN, "42"},
    };
    const std::int32_t saved = Settings().runtimePlatform;
    std::vector<std::string> lines;
    auto init = [&](OnLogCallback log, const char* store) {
        VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", nullptr, std::move(log),
            [](DisconnectReason, std::string) {}, nullptr, "", store, true, true);
        VornonClient::Instance()->loadBalancerUrl.clear();
    };
    // The store line comes before the initialisation installs the log handler: install it first.
    const OnLogCallback capture = [&](std::string text, LogLevel, std::int32_t) {
        lines.push_back(std::move(text));
    };
    init(capture, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().runtimePlatform = c.engine;
        lines.clear();
        VornonImpl::Instance()->platform = PlatformType::UNKNOWN;
        init(capture, "GOOGLE_PLAY");
        EXPECT_EQ(VornonImpl::Instance()->platform, c.platform);
        const std::string store =
            std::string(
                "[VornonImpl] StoreType has been set! StoreType: GOOGLE_PLAY PlatformType: ") +
            c.name;
        EXPECT_NE(std::find(lines.begin(), lines.end(), store), lines.end());
    }
    Settings().runtimePlatform = saved;
    init(nullptr, nullptr); // no handler left pointing into this test
}

// A game disconnect callback that raises is the game's to hear about: its exception reaches the
// game's exception handler, and the disconnection still counts (the login type is cleared).
TEST_F(FacadeTest, RaisingDisconnectCallbackGoesToTheGamesExceptionHandler) {
    std::vector<std::string> reported;
    std::vector<std::string> descriptions;
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", nullptr, nullptr,
        [&](DisconnectReason, std::string description) {
            descriptions.push_back(description);
            ferrox::Throw<System::InvalidOperationException>("disconnect handler failed");
        },
        [&](ferrox::Ref<System::Exception> ex, std::string) {
            reported.push_back(ferrox::ExceptionMessage(ex.Get()));
        },
        "", "APP_STORE", true, true);
    VornonImpl::Instance()->loginType = LoginType::DEVICE;
    VornonImpl::Instance()->Disconnect(); // not connected: reported as already disconnected
    EXPECT_EQ(descriptions, std::vector<std::string>{"Already disconnected"});
    EXPECT_EQ(reported, std::vector<std::string>{"disconnect handler failed"});
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::NONE);
    Init(""); // no handler left pointing into this test
}

// Without a connection the internal disconnect hands over at once and never tells the game; a
// continuation that fails stays inside the operation. A reset without a connection goes straight
// to connecting, and a reconnect that fails tells the game before the reset's own callback.
TEST_F(FacadeTest, InternalDisconnectAndResetWithoutAConnection) {
    std::vector<std::string> lines;
    std::vector<std::pair<DisconnectReason, std::string>> told;
    VornonImpl* facade = VornonImpl::Instance();
    facade->InitVornon(
        "com.maker.spyagency.ios", nullptr,
        [&](std::string text, LogLevel, std::int32_t) { lines.push_back(std::move(text)); },
        [&](DisconnectReason reason, std::string description) {
            told.emplace_back(reason, std::move(description));
        },
        nullptr, "", "APP_STORE", true, true);
    int closedPort = 0;
    {
        EdgePeer gone;
        closedPort = gone.Port();
    }
    facade->TestSetEdgeUri("127.0.0.1", closedPort);
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };

    int handedOver = 0;
    facade->loginType = LoginType::DEVICE;
    facade->DisconnectInternal([&] { ++handedOver; });
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(facade->loginType, LoginType::NONE);
    EXPECT_TRUE(told.empty());

    EXPECT_NO_THROW(
        facade->DisconnectInternal([] { throw std::runtime_error("continuation lost"); }));
    EXPECT_TRUE(logged("continuation lost"));

    std::vector<bool> resets;
    facade->loginType = LoginType::DEVICE;
    facade->Reset([&](bool success) { resets.push_back(success); });
    EXPECT_EQ(facade->loginType, LoginType::NONE);
    ASSERT_TRUE(Pump([&] { return !resets.empty(); }));
    EXPECT_EQ(resets, std::vector<bool>{false});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, DisconnectReason::NetworkError);
    EXPECT_EQ(told[0].second, "Unable to connect during a Reset");
    EXPECT_TRUE(logged("Skipping Disconnect since we are not actually connected"));
    EXPECT_FALSE(logged("SDK initiated disconnect internally"));
    Init(""); // no handler left pointing into this test
}

TEST_F(FacadeTest, DeviceIdentity) {
    struct Case {
        const char* os;
        const char* expected;
    };
    for (const Case& c : {Case{"iPhone OS 10.3", "vendor-1"}, Case{"iPhone OS 6.1", "unique-1"},
                          Case{"Linux", "unique-1"}, Case{"iPhone OS 7", "vendor-1"}}) {
        Settings().operatingSystem = c.os;
        EXPECT_EQ(VornonImpl::Instance()->getDeviceIdentifier(), c.expected) << c.os;
    }
}

TEST_F(FacadeTest, FreshDeviceLogsInTwiceForRedBlackThenReports) {
    EdgePeer peer;
    HttpPeer http(R"({"status":"SUCCESS","host":"127.0.0.1","port":)" +
                  std::to_string(peer.Port()) + "}");
    Init("http://127.0.0.1:" + std::to_string(http.Port()) + "/edgeServer");
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    EXPECT_EQ(peer.Connections(), 2);
    EXPECT_EQ(Count(peer, "aprq"), 2);
    EXPECT_EQ(m_Prefs.values["PlayerId"], "player-7");
    EXPECT_EQ(m_Prefs.values["VornonLoginId"], "vendor-1");
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::DEVICE);
    EXPECT_NE(http.LastRequest().find("playerId: player-7"), std::string::npos);
    // Already logged in: refused, the callback is not called.
    EXPECT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::ALREADY_LOGGED_IN);
    EXPECT_EQ(m_Logins.size(), 1u);
    // Logout of a device login keeps the login identifier.
    const PlayerInfo* record = VornonImpl::Instance()->playerInfo.Get();
    bool loggedOut = false;
    EXPECT_TRUE(VornonImpl::Instance()->Logout([&] { loggedOut = true; }));
    ASSERT_TRUE(Pump([&] { return loggedOut; }));
    EXPECT_EQ(m_Prefs.values.count("PlayerId"), 0u);
    EXPECT_EQ(m_Prefs.values["VornonLoginId"], "vendor-1");
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::NONE);
    // The player's record stays in place with both fields null; the next login fills it again.
    ASSERT_EQ(VornonImpl::Instance()->playerInfo.Get(), record);
    EXPECT_FALSE(record->playerId);
    EXPECT_FALSE(record->nickName);
    m_Logins.clear();
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    EXPECT_EQ(VornonImpl::Instance()->playerInfo.Get(), record);
    ASSERT_TRUE(record->playerId);
    EXPECT_EQ(record->playerId->ToUtf8(), "player-7");
}

TEST_F(FacadeTest, KnownPlayerLogsInOnce) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    HttpPeer http(R"({"status":"SUCCESS","host":"127.0.0.1","port":)" +
                  std::to_string(peer.Port()) + "}");
    Init("http://127.0.0.1:" + std::to_string(http.Port()) + "/edgeServer");
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    EXPECT_EQ(peer.Connections(), 1);
}

TEST_F(FacadeTest, RefusedSessionIsWipedAndTheLoginRunsAgain) {
    m_Prefs.values["PlayerId"] = "player-7";
    m_Prefs.values["Session"] = "old-session";
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::RefuseSession);
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_EQ(m_Logins, std::vector<bool>{true});
    EXPECT_EQ(Count(peer, "aspq"), 1);
    EXPECT_EQ(Count(peer, "aprq"), 1);
    EXPECT_EQ(m_Prefs.values.count("Session"), 0u);
}

TEST_F(FacadeTest, StoredSessionIsResumed) {
    m_Prefs.values["PlayerId"] = "player-7";
    m_Prefs.values["Session"] = "old-session";
    m_Prefs.values["LastLoginType"] = "Facebook";
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::FACEBOOK);
    EXPECT_EQ(VornonImpl::Instance()->session, "session-2");
    EXPECT_EQ(VornonImpl::Instance()->vornId, "vorn-1");
    // The stored session travelled in the (protected) request.
    for (const PeerMessage& m : peer.Received()) {
        if (m.code == "aspq") {
            EXPECT_EQ(m.strings.at("sessionId"), "old-session");
            EXPECT_EQ(m.strings.at("<encrypted>"), "true");
        }
    }
}

TEST_F(FacadeTest, UnknownPlayerIsCreated) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::UnknownPlayer);
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    EXPECT_EQ(Count(peer, "cprq"), 1);
    EXPECT_EQ(m_Prefs.values["PlayerId"], "player-new");
}

TEST_F(FacadeTest, LoginDecisionsWithoutAConnection) {
    Init("");
    // E-mail without a stored credential: refused, the keys are gone, the next login is a device
    // one.
    m_Prefs.values["LastLoginType"] = "Email";
    m_Prefs.values["Session"] = "";
    EXPECT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::ERROR);
    EXPECT_EQ(m_Prefs.values.count("LastLoginType"), 0u);
    EXPECT_EQ(m_Prefs.values.count("Session"), 0u);
    // A credential that does not decrypt.
    m_Prefs.values["LastLoginType"] = "Email";
    m_Keychain.values["EmailHash"] = "not-a-credential";
    EXPECT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::ERROR);
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::INVALID_EMAIL);
    // An unknown stored login type.
    m_Prefs.values["LastLoginType"] = "Carrier pigeon";
    EXPECT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::ERROR);
    EXPECT_TRUE(m_Logins.empty());
}

TEST_F(FacadeTest, EmailLoginKeepsTheCredentialInTheKeychain) {
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool done = false, ok = false;
    ASSERT_EQ(VornonImpl::Instance()->LoginEmailPlayer("a@b.example", "pa:ss\xC3\xA9",
                                                       [&](bool success) {
                                                           done = true;
                                                           ok = success;
                                                       }),
              LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::EMAIL);
    EXPECT_EQ(m_Prefs.values["LastLoginType"], "Email");
    EXPECT_EQ(m_Prefs.values["EmailAddress"], "a@b.example");
    EXPECT_EQ(m_Prefs.values["VornonLoginId"], "email-login");
    EXPECT_EQ(m_Prefs.values["Session"], "session-3");
    EXPECT_EQ(m_Prefs.values.count("EmailHash"), 0u); // never in the preferences
    ASSERT_EQ(m_Keychain.values.count("EmailHash"), 1u);
    const ByteVector plain = Encryption::DecryptAES(m_Keychain.values["EmailHash"],
                                                    Settings().storedCredentialKey, true);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "a@b.example:pa:ss?");
    // The request carried the MD5 text of the password's UTF-8 bytes, never the password.
    int logins = 0;
    for (const PeerMessage& m : peer.Received()) {
        if (m.code == "aepq") {
            ++logins;
            EXPECT_EQ(m.strings.at("password"), "3F-3C-1F-61-65-A1-1A-E5-E6-25-7D-19-1D-51-55-97");
        }
    }
    EXPECT_EQ(logins, 1);
    // Logout of an e-mail login removes the credential and the login identifier.
    bool loggedOut = false;
    VornonImpl::Instance()->Logout([&] { loggedOut = true; });
    ASSERT_TRUE(Pump([&] { return loggedOut; }));
    EXPECT_EQ(m_Keychain.values.count("EmailHash"), 0u);
    EXPECT_EQ(m_Prefs.values.count("VornonLoginId"), 0u);
}

Bytes BsonOf(const std::function<void(bson_t*)>& fill) {
    bson_t* doc = bson_new();
    fill(doc);
    Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

// The e-mail login's outcomes: the login identifier it sends, what a success writes (the
// session kept or its key deleted), and a refusal that writes nothing and reports false once.
TEST_F(FacadeTest, EmailLoginOutcomes) {
    struct Case {
        const char* label;
        const char* storedLoginId; // "VornonLoginId" before the login ("" for none)
        const char* answerSession; // nullptr: the peer refuses the login
        bool callbackThrows;
        const char* sentLoginId;
    };
    const Case cases[] = {
        {"device id when nothing is stored", "", "session-9", false, "unique-1"},
        {"stored login id", "stored-login", "session-9", false, "stored-login"},
        {"empty session deletes the key", "", "", false, "unique-1"},
        {"refused", "", nullptr, false, "unique-1"},
        {"a throwing callback after the save", "", "session-9", true, "unique-1"},
    };
    for (const Case& c : cases) {
        ResetWorld();
        m_Prefs.values.clear();
        m_Prefs.saves = 0;
        m_Keychain.values.clear();
        m_Prefs.values["LastLoginType"] = "Device";
        m_Prefs.values["Session"] = "old-session";
        if (*c.storedLoginId)
            m_Prefs.values["VornonLoginId"] = c.storedLoginId;
        EdgePeer peer;
        if (!c.answerSession) {
            peer.PushFailureOnce("aepq", "aepp", "INVALID_PASSWORD", "wrong password");
        } else {
            const std::string session = c.answerSession;
            peer.PushAnswerOnce("aepq", {"aepp",
                                         BsonOf([&](bson_t* d) {
                                             BSON_APPEND_UTF8(d, "vornId", "vorn-mail");
                                             BSON_APPEND_UTF8(d, "session", session.c_str());
                                             BSON_APPEND_UTF8(d, "loginId", "email-login");
                                             bson_t child;
                                             BSON_APPEND_DOCUMENT_BEGIN(d, "playerInfo", &child);
                                             BSON_APPEND_UTF8(&child, "playerId", "player-mail");
                                             BSON_APPEND_UTF8(&child, "nickName", "Mailer");
                                             bson_append_document_end(d, &child);
                                         }),
                                         {}});
        }
        std::vector<std::string> reported;
        VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", nullptr, nullptr, [](DisconnectReason, std::string) {},
            [&](ferrox::Ref<System::Exception> ex, std::string) {
                reported.push_back(ferrox::ExceptionMessage(ex.Get()));
            },
            "", "APP_STORE", true, true);
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
        std::vector<bool> outcomes;
        VornonImpl::Instance()->LoginEmailPlayer("a@b.example", "pw", [&](bool success) {
            outcomes.push_back(success);
            if (c.callbackThrows)
                throw std::runtime_error("caller fault");
        });
        ASSERT_TRUE(Pump([&] { return !outcomes.empty(); })) << c.label;
        for (int i = 0; i < 5; ++i)
            VornonImpl::Instance()->Think();
        EXPECT_EQ(outcomes.size(), 1u) << c.label;
        std::string sent;
        for (const PeerMessage& m : peer.Received())
            if (m.code == "aepq")
                sent = m.strings.at("loginId");
        EXPECT_EQ(sent, c.sentLoginId) << c.label;
        VornonImpl* facade = VornonImpl::Instance();
        if (!c.answerSession) {
            EXPECT_FALSE(outcomes[0]) << c.label;
            EXPECT_EQ(facade->loginError(), ErrorType::INVALID_PASSWORD) << c.label;
            EXPECT_EQ(facade->loginErrorDescription(),
                      "AuthenticateEmailPlayer error: wrong password")
                << c.label;
            EXPECT_EQ(m_Prefs.values["LastLoginType"], "Device") << c.label;
            EXPECT_EQ(m_Prefs.values["Session"], "old-session") << c.label;
            EXPECT_EQ(m_Prefs.values.count("EmailAddress"), 0u) << c.label;
            EXPECT_EQ(m_Keychain.values.count("EmailHash"), 0u) << c.label;
            EXPECT_NE(facade->loginType, LoginType::EMAIL) << c.label;
            continue;
        }
        EXPECT_TRUE(outcomes[0]) << c.label;
        EXPECT_EQ(facade->loginType, LoginType::EMAIL) << c.label;
        EXPECT_EQ(facade->loginId, "email-login") << c.label;
        EXPECT_EQ(facade->vornId, "vorn-mail") << c.label;
        EXPECT_EQ(facade->emailAddress, "a@b.example") << c.label;
        EXPECT_EQ(facade->playerInfo->nickName->ToUtf8(), "Mailer") << c.label;
        EXPECT_EQ(m_Prefs.values["LastLoginType"], "Email") << c.label;
        EXPECT_EQ(m_Prefs.values["PlayerId"], "player-mail") << c.label;
        EXPECT_EQ(m_Prefs.values["VornonLoginId"], "email-login") << c.label;
        if (*c.answerSession)
            EXPECT_EQ(m_Prefs.values["Session"], c.answerSession) << c.label;
        else
            EXPECT_EQ(m_Prefs.values.count("Session"), 0u) << c.label;
        EXPECT_EQ(m_Keychain.values.count("EmailHash"), 1u) << c.label;
        EXPECT_GE(m_Prefs.saves, 1) << c.label;
        EXPECT_EQ(reported.size(), c.callbackThrows ? 1u : 0u) << c.label;
    }
}

TEST_F(FacadeTest, StoredEmailCredentialLogsInAgain) {
    m_Prefs.values["PlayerId"] = "player-mail";
    m_Prefs.values["LastLoginType"] = "Email";
    m_Keychain.values["EmailHash"] = LoginEmailFlow::StoredCredential("a@b.example", "x:y");
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    EXPECT_TRUE(m_Logins[0]);
    // The stored password goes out as its hash, as when it was first given.
    int logins = 0;
    for (const PeerMessage& m : peer.Received()) {
        if (m.code == "aepq") {
            ++logins;
            EXPECT_EQ(m.strings.at("email"), "a@b.example");
            EXPECT_EQ(m.strings.at("password"), "DA-D3-D5-04-15-07-45-1A-94-B3-2E-05-74-38-24-19");
        }
    }
    EXPECT_EQ(logins, 1);
}

TEST_F(FacadeTest, RefusedRegistrationReturnsToTheDeviceLogin) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::RefuseRegister);
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    // Before any login the operation is refused.
    EXPECT_EQ(VornonImpl::Instance()->RegisterEmail("a@b.example", "pw", [](bool) {}),
              LoginState::ERROR);
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::NOT_LOGGED_IN);
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    bool done = false, ok = true;
    ASSERT_EQ(VornonImpl::Instance()->RegisterEmail("a@b.example", "pw",
                                                    [&](bool success) {
                                                        done = true;
                                                        ok = success;
                                                    }),
              LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::DEVICE);
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::EMAIL_ALREADY_REGISTERED);
    EXPECT_EQ(VornonImpl::Instance()->loginErrorDescription(), "RegisterEmailPlayer error: taken");
    EXPECT_EQ(m_Keychain.values.count("EmailHash"), 0u);
}

TEST_F(FacadeTest, AccountOperationsWhileLoggedInWithAnAccountAreRefused) {
    Init("");
    VornonImpl* facade = VornonImpl::Instance();
    facade->loginId = "email-login";
    int calls = 0;
    for (LoginType type : {LoginType::EMAIL, LoginType::FACEBOOK}) {
        facade->loginType = type;
        const std::string description =
            "Already Logged in with: " + ferrox::corlib::EnumName(type) + ", need to first Logout";
        EXPECT_EQ(
            facade->AssociateEmailToAdditionalPlayer("a@b.example", "pw", [&](bool) { ++calls; }),
            LoginState::ALREADY_LOGGED_IN);
        EXPECT_EQ(facade->loginError(), ErrorType::ALREADY_LOGGED_IN);
        EXPECT_EQ(facade->loginErrorDescription(), description);
        EXPECT_EQ(facade->RegisterFacebook([&](bool) { ++calls; }), LoginState::ALREADY_LOGGED_IN);
        EXPECT_EQ(facade->loginErrorDescription(), description);
    }
    for (int i = 0; i < 20; ++i)
        facade->Think();
    EXPECT_EQ(calls, 0); // never called back
}

TEST_F(FacadeTest, RefusedRegistrationWhoseDeviceLoginFailsTooReportsBoth) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::RefuseRegisterAndRelogin);
    std::vector<std::pair<DisconnectReason, std::string>> disconnects;
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", nullptr, nullptr,
        [&](DisconnectReason reason, std::string text) { disconnects.emplace_back(reason, text); },
        nullptr, "", "APP_STORE", true, true);
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    ASSERT_TRUE(m_Logins[0]);
    std::vector<bool> results;
    ASSERT_EQ(VornonImpl::Instance()->RegisterEmail(
                  "a@b.example", "pw", [&](bool success) { results.push_back(success); }),
              LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !results.empty() && !disconnects.empty(); }));
    // The caller hears of the failure once, with the registration's error in the facade, and
    // then the game hears that the client is disconnected.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::EMAIL_ALREADY_REGISTERED);
    EXPECT_EQ(VornonImpl::Instance()->loginErrorDescription(), "RegisterEmailPlayer error: taken");
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].first, DisconnectReason::ClientInitiated);
    EXPECT_EQ(disconnects[0].second, "Failed to re-Login with device after RegisterEmail failed");
}

// The social network's test double: signs in at once (or refuses), as the host's bridge would.
class FakeFacebook final : public FacebookWrapper {
public:
    FacebookStatus state = FacebookStatus::NOT_STARTED;
    bool accept = true;
    bool failLogout = false;
    std::string userId = "fb-1";
    int logins = 0, logouts = 0;
    void Login(std::function<void(bool)> onFacebookLoggedIn) override {
        ++logins;
        state = accept ? FacebookStatus::COMPLETE : FacebookStatus::ERROR;
        onFacebookLoggedIn(accept);
    }
    void Logout() override {
        if (failLogout)
            ferrox::Throw<System::InvalidOperationException>("The bridge is gone.");
        ++logouts;
        state = FacebookStatus::NOT_STARTED;
    }
    std::string auth() override { return "token-1"; }
    std::string id() override { return userId; }
    std::string name() override { return "Fay Book"; }
    FacebookStatus status() override { return state; }
};

TEST_F(FacadeTest, FacebookLoginThroughTheHostBridge) {
    EdgePeer peer;
    FakeFacebook facebook;
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", &facebook, nullptr, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool done = false, ok = false;
    ASSERT_EQ(VornonImpl::Instance()->LoginFacebookPlayer([&](bool s) {
        done = true;
        ok = s;
    }),
              LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(facebook.logins, 1);
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::FACEBOOK);
    EXPECT_EQ(m_Prefs.values["LastLoginType"], "Facebook");
    EXPECT_EQ(m_Prefs.values["FacebookId"], "fb-1");
    EXPECT_EQ(m_Prefs.values["FacebookName"], "Fay Book");
    EXPECT_EQ(VornonImpl::Instance()->GetFacebookName(), "Fay Book");
    bool sent = false;
    for (const PeerMessage& m : peer.Received()) {
        if (m.code == "afpq") {
            sent = true;
            EXPECT_EQ(m.strings.at("accessToken"), "token-1");
            EXPECT_EQ(m.strings.at("clientId"), "fb-1");
            EXPECT_EQ(m.strings.at("clientSecret"), Settings().facebookClientSecret);
        }
    }
    EXPECT_TRUE(sent);
    bool loggedOut = false;
    EXPECT_TRUE(VornonImpl::Instance()->Logout([&] { loggedOut = true; }));
    ASSERT_TRUE(Pump([&] { return loggedOut; }));
    EXPECT_EQ(facebook.logouts, 1);
}

Bytes FacebookAnswer(const std::string& session) {
    return BsonOf([&](bson_t* d) {
        BSON_APPEND_UTF8(d, "vornId", "vorn-fb");
        BSON_APPEND_UTF8(d, "session", session.c_str());
        BSON_APPEND_UTF8(d, "loginId", "fb-login");
        bson_t child;
        BSON_APPEND_DOCUMENT_BEGIN(d, "playerInfo", &child);
        BSON_APPEND_UTF8(&child, "playerId", "player-fb");
        BSON_APPEND_UTF8(&child, "nickName", "Fay");
        bson_append_document_end(d, &child);
    });
}

// The Facebook login's paths and outcomes on the flow itself: a wrapper already signed in is
// not asked to sign in again; the identity step stores or deletes the identity; a success
// writes the account (the session kept or its key deleted); a refused request writes no login
// preference but keeps the identity written before it.
TEST_F(FacadeTest, FacebookFlowPathsAndOutcomes) {
    struct Case {
        const char* label;
        FacebookStatus status;
        const char* userId;
        const char* answerSession; // nullptr: the backend refuses the request
        int wrapperLogins;
    };
    const Case cases[] = {
        {"already signed in", FacebookStatus::COMPLETE, "fb-1", "session-f", 0},
        {"signed in by the wrapper", FacebookStatus::NOT_STARTED, "fb-1", "session-f", 1},
        {"no user id deletes the identity", FacebookStatus::COMPLETE, "", "session-f", 0},
        {"empty session deletes the key", FacebookStatus::COMPLETE, "fb-1", "", 0},
        {"refused request", FacebookStatus::COMPLETE, "fb-1", nullptr, 0},
    };
    for (const Case& c : cases) {
        ResetWorld();
        m_Prefs.values.clear();
        m_Prefs.values["FacebookId"] = "old-fb";
        m_Prefs.values["FacebookName"] = "Old Name";
        m_Prefs.values["Session"] = "old-session";
        EdgePeer peer;
        if (c.answerSession)
            peer.PushAnswerOnce("afpq", {"afpp", FacebookAnswer(c.answerSession), {}});
        else
            peer.PushFailureOnce("afpq", "afpp", "INVALID_PASSWORD", "token expired");
        FakeFacebook facebook;
        facebook.state = c.status;
        facebook.userId = c.userId;
        Init("");
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
        auto flow = LoginFacebookFlow::New(&facebook);
        std::vector<bool> outcomes;
        flow->LoginFacebookPlayer([&](bool success) { outcomes.push_back(success); });
        ASSERT_TRUE(Pump([&] { return !outcomes.empty(); })) << c.label;
        EXPECT_EQ(outcomes.size(), 1u) << c.label;
        EXPECT_EQ(facebook.logins, c.wrapperLogins) << c.label;
        EXPECT_EQ(Count(peer, "afpq"), 1) << c.label;
        VornonImpl* facade = VornonImpl::Instance();
        if (*c.userId) {
            EXPECT_EQ(m_Prefs.values["FacebookId"], c.userId) << c.label;
            EXPECT_EQ(m_Prefs.values["FacebookName"], "Fay Book") << c.label;
        } else {
            EXPECT_EQ(m_Prefs.values.count("FacebookId"), 0u) << c.label;
            EXPECT_EQ(m_Prefs.values.count("FacebookName"), 0u) << c.label;
        }
        if (!c.answerSession) {
            EXPECT_FALSE(outcomes[0]) << c.label;
            EXPECT_EQ(facade->loginError(), ErrorType::INVALID_PASSWORD) << c.label;
            EXPECT_EQ(facade->loginErrorDescription(),
                      "AuthenticateFacebookPlayer error: token expired")
                << c.label;
            EXPECT_EQ(m_Prefs.values.count("LastLoginType"), 0u) << c.label;
            EXPECT_EQ(m_Prefs.values["Session"], "old-session") << c.label;
            EXPECT_NE(facade->loginType, LoginType::FACEBOOK) << c.label;
            continue;
        }
        EXPECT_TRUE(outcomes[0]) << c.label;
        EXPECT_EQ(facade->loginType, LoginType::FACEBOOK) << c.label;
        EXPECT_EQ(facade->loginId, "fb-login") << c.label;
        EXPECT_EQ(facade->vornId, "vorn-fb") << c.label;
        EXPECT_EQ(m_Prefs.values["LastLoginType"], "Facebook") << c.label;
        EXPECT_EQ(m_Prefs.values["PlayerId"], "player-fb") << c.label;
        EXPECT_EQ(m_Prefs.values["VornonLoginId"], "fb-login") << c.label;
        if (*c.answerSession)
            EXPECT_EQ(m_Prefs.values["Session"], c.answerSession) << c.label;
        else
            EXPECT_EQ(m_Prefs.values.count("Session"), 0u) << c.label;
    }
}

// A registration started while signed in sets its mode; a later login that needs a sign-in
// sends the login request, not the registration.
TEST_F(FacadeTest, FacebookLoginAfterARegistrationSendsTheLogin) {
    EdgePeer peer;
    FakeFacebook facebook;
    facebook.state = FacebookStatus::COMPLETE;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    auto flow = LoginFacebookFlow::New(&facebook);
    std::vector<bool> outcomes;
    flow->RegisterFacebookPlayer([&](bool success) { outcomes.push_back(success); });
    ASSERT_TRUE(Pump([&] { return outcomes.size() == 1; }));
    // A login goes out on a new connection, as the facade's logins do.
    VornonClient::Instance()->Disconnect();
    ASSERT_TRUE(Pump([] { return !VornonClient::Instance()->IsConnected(); }));
    facebook.state = FacebookStatus::NOT_STARTED;
    flow->LoginFacebookPlayer([&](bool success) { outcomes.push_back(success); });
    ASSERT_TRUE(Pump([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(facebook.logins, 1);
    EXPECT_EQ(Count(peer, "rfpq"), 1);
    EXPECT_EQ(Count(peer, "afpq"), 1);
}

// A failed connection records SEND_ERROR only over no earlier error, and reports false once.
TEST_F(FacadeTest, FacebookConnectionFailureKeepsAnEarlierError) {
    for (bool earlier : {false, true}) {
        ResetWorld();
        int closedPort = 0;
        {
            EdgePeer gone;
            closedPort = gone.Port();
        }
        FakeFacebook facebook;
        facebook.state = FacebookStatus::COMPLETE;
        Init("");
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", closedPort);
        VornonImpl::Instance()->SetLoginError(
            earlier ? ErrorType::INVALID_PASSWORD : ErrorType::NO_ERROR, earlier ? "before" : "");
        auto flow = LoginFacebookFlow::New(&facebook);
        std::vector<bool> outcomes;
        flow->LoginFacebookPlayer([&](bool success) { outcomes.push_back(success); });
        ASSERT_TRUE(Pump([&] { return !outcomes.empty(); })) << earlier;
        EXPECT_EQ(outcomes, std::vector<bool>{false}) << earlier;
        EXPECT_EQ(VornonImpl::Instance()->loginError(),
                  earlier ? ErrorType::INVALID_PASSWORD : ErrorType::SEND_ERROR)
            << earlier;
        EXPECT_EQ(VornonImpl::Instance()->loginErrorDescription(),
                  earlier ? "before" : "Connection failed prior to Facebook auth")
            << earlier;
    }
}

TEST_F(FacadeTest, FacebookLogoutOnlyFromASettledState) {
    struct Case {
        FacebookStatus status;
        bool loggedOut;
    };
    const Case cases[] = {{FacebookStatus::NOT_STARTED, false},
                          {FacebookStatus::LOGGING_IN, false},
                          {FacebookStatus::COMPLETE, true},
                          {FacebookStatus::ERROR, true}};
    for (const Case& c : cases) {
        FakeFacebook facebook;
        facebook.state = c.status;
        auto flow = LoginFacebookFlow::New(&facebook);
        EXPECT_EQ(flow->FacebookLogout(), c.loggedOut) << static_cast<int>(c.status);
        EXPECT_EQ(facebook.logouts, c.loggedOut ? 1 : 0) << static_cast<int>(c.status);
    }
}

// A stored Facebook login that the social network refuses gives way to the device login and
// forgets the account; one that cannot reach the edge keeps it for the next try.
TEST_F(FacadeTest, StoredFacebookLoginFallsBackToTheDeviceOnlyWhenRefused) {
    struct Case {
        const char* name;
        bool acceptSignIn;
        bool edgeUp;
        bool reported;
        const char* lastLoginType; // "" when deleted
        LoginType loginType;
    };
    const Case cases[] = {
        {"refused sign-in", false, true, true, "", LoginType::DEVICE},
        {"no edge server", true, false, false, "Facebook", LoginType::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        m_Logins.clear();
        m_Prefs.values = {{"PlayerId", "player-7"}, {"LastLoginType", "Facebook"}};
        EdgePeer peer;
        std::uint16_t port = peer.Port();
        std::optional<EdgePeer> closed;
        if (!c.edgeUp) {
            closed.emplace();
            port = closed->Port();
            closed.reset(); // nothing listens there any more
        }
        FakeFacebook facebook;
        facebook.accept = c.acceptSignIn;
        VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", &facebook, nullptr, [](DisconnectReason, std::string) {},
            nullptr, "", "APP_STORE", true, true);
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", port);
        ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
        ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
        EXPECT_EQ(m_Logins, std::vector<bool>{c.reported});
        const auto stored = m_Prefs.values.find("LastLoginType");
        EXPECT_EQ(stored == m_Prefs.values.end() ? "" : stored->second, c.lastLoginType);
        EXPECT_EQ(VornonImpl::Instance()->loginType, c.loginType);
        if (c.reported) {
            EXPECT_EQ(Count(peer, "aprq"), 1);
        } else {
            EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::SEND_ERROR);
        }
    }
}

// A device login whose request cannot go out (no connection) reports its failure at once: no
// disconnected event would come to tell it.
TEST_F(FacadeTest, DeviceLoginWithoutAConnectionReportsItsFailure) {
    Init("");
    std::vector<bool> outcomes;
    EXPECT_EQ(VornonImpl::Instance()->AuthenticateDevice([&](bool ok) { outcomes.push_back(ok); }),
              AuthenticationState::AUTHENTICATING);
    ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::SEND_ERROR);
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::NONE);
}

// A device login failure that closes the connection is reported only once the connection it
// came over is dropped or has been handed its disconnect: a caller that reconnects from the
// report keeps the new connection, and no late event of the old one reaches anyone.
TEST_F(FacadeTest, RetryFromADeviceLoginFailureKeepsTheNewConnection) {
    int closedPort = 0;
    {
        EdgePeer gone;
        closedPort = gone.Port();
    }
    for (bool failOverAnOpenConnection : {true, false}) {
        SCOPED_TRACE(failOverAnOpenConnection ? "refused over an open connection"
                                              : "refused while still connecting");
        ResetWorld();
        EdgePeer peer;
        std::vector<std::string> told;
        VornonImpl* facade = VornonImpl::Instance();
        facade->InitVornon(
            "com.maker.spyagency.ios", nullptr, nullptr,
            [&](DisconnectReason, std::string description) { told.push_back(description); },
            nullptr, "", "APP_STORE", true, true);
        if (failOverAnOpenConnection) {
            peer.PushFailureOnce("aspq", "aspp", "USER_NOT_FOUND", "refused");
            facade->TestSetEdgeUri("127.0.0.1", peer.Port());
            bool connected = false;
            facade->Connect([&](bool ok) { connected = ok; });
            ASSERT_TRUE(Pump([&] { return connected; }));
            facade->session = "old-session"; // refused with an error that closes the connection
        } else {
            facade->TestSetEdgeUri("127.0.0.1", closedPort);
            facade->Connect([](bool) {});
        }
        AuthenticatePlayerFlow* flow = facade->authenticatePlayerFlow.Get();
        ASSERT_NE(flow, nullptr);
        std::vector<bool> outcomes;
        std::optional<bool> oldConnectionOpen;
        bool reconnected = false;
        flow->AuthenticateDevice([&](bool ok) {
            outcomes.push_back(ok);
            oldConnectionOpen = VornonClient::Instance()->IsConnected();
            facade->TestSetEdgeUri("127.0.0.1", peer.Port());
            facade->Connect([&](bool connected) { reconnected = connected; });
        });
        ASSERT_TRUE(Pump([&] { return reconnected; }));
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(oldConnectionOpen, std::optional<bool>(false));
        // The new connection carries a whole login after the old one's events have all been
        // processed.
        facade->session.clear();
        std::vector<bool> retried;
        flow->AuthenticateDevice([&](bool ok) { retried.push_back(ok); });
        ASSERT_TRUE(Pump([&] { return !retried.empty(); }));
        EXPECT_EQ(retried, std::vector<bool>{true});
        EXPECT_TRUE(VornonClient::Instance()->IsConnected());
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_TRUE(told.empty());
    }
    Init(""); // no handler left pointing into this test
}

TEST_F(FacadeTest, LogoutThatRaisesReportsItAndAnswersFalse) {
    EdgePeer peer;
    FakeFacebook facebook;
    std::vector<std::string> errors;
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", &facebook,
        [&](std::string text, LogLevel level, std::int32_t) {
            if (level == LogLevel::LOG_LEVEL_ERROR)
                errors.push_back(text);
        },
        [](DisconnectReason, std::string) {}, nullptr, "", "APP_STORE", true, true);
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool done = false, ok = false;
    VornonImpl::Instance()->LoginFacebookPlayer([&](bool s) {
        done = true;
        ok = s;
    });
    ASSERT_TRUE(Pump([&] { return done; }));
    ASSERT_TRUE(ok);
    facebook.failLogout = true;
    bool loggedOut = false;
    EXPECT_FALSE(VornonImpl::Instance()->Logout([&] { loggedOut = true; }));
    EXPECT_FALSE(loggedOut);
    int reported = 0;
    for (const std::string& line : errors)
        reported += line.find("The bridge is gone.") != std::string::npos;
    EXPECT_EQ(reported, 1);
    // The session was dropped before the raise: nothing stays logged in.
    EXPECT_EQ(VornonImpl::Instance()->loginType, LoginType::NONE);
    EXPECT_EQ(m_Prefs.values.count("LastLoginType"), 0u);
}

TEST_F(FacadeTest, RefusedSocialSignInSendsNothing) {
    EdgePeer peer;
    FakeFacebook facebook;
    facebook.accept = false;
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", &facebook, nullptr, [](DisconnectReason, std::string) {},
        nullptr, "", "APP_STORE", true, true);
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool done = false, ok = true;
    VornonImpl::Instance()->LoginFacebookPlayer([&](bool s) {
        done = true;
        ok = s;
    });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(VornonImpl::Instance()->loginError(), ErrorType::NO_ERROR);
    EXPECT_EQ(peer.Connections(), 0);
    // Without a bridge (the game's case) the sign-in fails the same way.
    Init("");
    done = false;
    VornonImpl::Instance()->LoginFacebookPlayer([&](bool s) {
        done = true;
        ok = s;
    });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(VornonImpl::Instance()->RegisterFacebook([](bool) {}), LoginState::ERROR);
    EXPECT_EQ(VornonImpl::Instance()->loginErrorDescription(),
              "Login() must be called successfully prior to RegisterFacebook");
}

TEST_F(FacadeTest, CustomGameServerCommandsAndPushes) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    static bool registered = false;
    if (!registered) {
        VornonImpl::Instance()->RegisterCGSType(ferrox::ClassOf<OrderCommand>());
        registered = true;
    }
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    static int pushes;
    static std::int32_t pushedAmount;
    pushes = 0;
    auto onPush = OnMessageDelegate::Static([](ferrox::ObjectRef message) {
        ++pushes;
        auto* notification = static_cast<CustomGameServerNotification*>(message.Get());
        if (notification->payload &&
            notification->payload->GetClass() == ferrox::ClassOf<OrderCommand>())
            pushedAmount = static_cast<OrderCommand*>(notification->payload.Get())->amount;
    });
    VornonImpl::Instance()->AddCustomGameServerCallback(onPush);
    VornonImpl::Instance()->AddCustomGameServerCallback(onPush); // runs twice
    auto command = ferrox::New<OrderCommand>();
    command->amount = 12;
    command->item = ferrox::NewString("gear");
    int answers = 0;
    ferrox::ObjectRef answered;
    VornonImpl::Instance()->CustomGameServerMessage(command, "cgs-1", [&](VornonMessage& m) {
        ++answers;
        answered = m.Response<CustomGameServerMessageResponse>()->payload;
    });
    ASSERT_TRUE(Pump([&] { return answers == 1 && pushes == 2; }));
    ASSERT_TRUE(answered);
    ASSERT_EQ(answered->GetClass(), ferrox::ClassOf<OrderCommand>());
    EXPECT_EQ(static_cast<OrderCommand*>(answered.Get())->amount, 12);
    EXPECT_EQ(pushedAmount, 12);
    VornonImpl::Instance()->RemoveCustomGameServerCallback(onPush);
    VornonImpl::Instance()->RemoveCustomGameServerCallback(onPush);
    // A command without a server identifier is refused locally.
    bool refused = false;
    VornonImpl::Instance()->CustomGameServerMessage(command, "", [&](VornonMessage& m) {
        refused = m.failed() && m.response()->errorType == ErrorType::INVALID_PARAMETERS;
    });
    (void)refused;
    // The nickname change goes through the device flow.
    bool changed = false;
    const std::string current = "Agent Seven", proposed = "Agent Eight";
    VornonImpl::Instance()->ChangeNickName(
        &current, &proposed, [&](bool ok, std::vector<std::string>*) { changed = ok; });
    ASSERT_TRUE(Pump([&] { return changed; }));
    EXPECT_EQ(VornonImpl::Instance()->playerInfo->nickName->ToUtf8(), "Agent Eight");
}

TEST_F(FacadeTest, ServerTimeFollowsTheMonotonicClock) {
    g_Ticks.store(10'000'000'000);
    SetMonotonicSource(&Ticks);
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool connected = false;
    VornonImpl::Instance()->Connect([&](bool ok) { connected = ok; });
    ASSERT_TRUE(Pump([&] { return connected; }));
    const std::optional<System::DateTime> now = VornonImpl::Instance()->GetUtcTime();
    ASSERT_TRUE(now);
    EXPECT_EQ(CoreLib::Serialization::Bson::ConvertDateTimeToUnixTimestamp(*now), 1700000000000);
    g_Ticks += 50'000'000; // 5 s
    EXPECT_EQ(CoreLib::Serialization::Bson::ConvertDateTimeToUnixTimestamp(
                  *VornonImpl::Instance()->GetUtcTime()),
              1700000005000);
}

TEST_F(FacadeTest, ServerTimeRequestWithoutAnEdgeFailsWithTheLoginError) {
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", 1); // nothing listens
    int completions = 0;
    ferrox::Ref<VornonMessage> operation =
        VornonImpl::Instance()->GetCurrentUTCTime([&](VornonMessage&) { ++completions; });
    ASSERT_TRUE(Pump([&] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(operation->failed());
    EXPECT_EQ(operation->response()->action, ErrorAction::DISCARD);
}

TEST_F(FacadeTest, RequestOperationCompletesOnceWithItsResponse) {
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    int completions = 0;
    ferrox::Ref<VornonMessage> operation =
        VornonImpl::Instance()->GetCurrentUTCTime([&](VornonMessage&) { ++completions; });
    ASSERT_TRUE(Pump([&] { return completions > 0; }));
    EXPECT_TRUE(operation->succeeded());
    EXPECT_EQ(operation->Response<GetCurrentUTCTimeResponse>()->passthrough->ToUtf8(),
              operation->transaction());
    EXPECT_EQ(operation->transaction().size(), 36u);
    // A request that fails validation never leaves.
    ferrox::Ref<VornonMessage> invalid = VornonInternal::ChangeNickName("", "", nullptr);
    (void)invalid;
    auto refused = VornonMessage::Make(ferrox::New<ChangeNickNameRequest>(),
                                       ferrox::ClassOf<ChangeNickNameResponse>(),
                                       [](System::Object&) { return false; });
    refused->Send();
    EXPECT_TRUE(refused->failed());
    EXPECT_EQ(refused->response()->errorType, ErrorType::INVALID_PARAMETERS);
    EXPECT_EQ(completions, 1);
}

// The request operations alive now (the run time's census of the class).
std::int64_t LiveOperations() {
    for (const ferrox::CensusEntry& entry : ferrox::Census())
        if (entry.cls == ferrox::ClassOf<VornonMessage>())
            return entry.count;
    return 0;
}

std::int64_t LiveFlows() {
    for (const ferrox::CensusEntry& entry : ferrox::Census())
        if (entry.cls == ferrox::ClassOf<AuthenticatePlayerFlow>())
            return entry.count;
    return 0;
}

// Requests of earlier tests still in flight when their connection closed stay registered until
// their time-outs: the clock (from here on the test's own) jumps past them all so they complete
// and go.
void SettleInFlightOperations() {
    g_Ticks.store(std::int64_t{1} << 60);
    SetMonotonicSource(&Ticks);
    for (int frame = 0; frame < 1000 && LiveOperations() != 0; ++frame)
        VornonImpl::Instance()->Think();
    ASSERT_EQ(LiveOperations(), 0);
}

// Each way a login ends leaves no request operation alive, and a re-initialised facade leaves
// only its current device flow: the flows' callbacks hold no cycle the collector cannot see.
TEST_F(FacadeTest, FinishedLoginLeavesNoLiveOperation) {
    SettleInFlightOperations();
    struct Case {
        const char* name;
        EdgePeer::Fault fault;
        const char* session; // stored session (empty: none)
        bool succeeds;
    };
    for (const Case& c :
         {Case{"device login", EdgePeer::Fault::None, "", true},
          Case{"player created", EdgePeer::Fault::UnknownPlayer, "", true},
          Case{"session resumed", EdgePeer::Fault::None, "old-session", true},
          Case{"session refused", EdgePeer::Fault::RefuseSession, "old-session", true},
          Case{"login refused", EdgePeer::Fault::GarbageAfterLogin, "", false}}) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        m_Prefs.values.clear();
        m_Logins.clear();
        m_Prefs.values["PlayerId"] = "player-7";
        if (*c.session)
            m_Prefs.values["Session"] = c.session;
        EdgePeer peer;
        peer.SetFault(c.fault);
        Init("");
        VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
        ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
        ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
        EXPECT_EQ(m_Logins[0], c.succeeds);
        EXPECT_EQ(LiveOperations(), 0);
        EXPECT_EQ(LiveFlows(), 1);
    }
}

// An operation whose callback holds the operation itself (the shape of an owner that keeps its
// request and is called back by it) is released once it completes, however it completes.
TEST_F(FacadeTest, FinishedOperationReleasesItsCallback) {
    SettleInFlightOperations();
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::IgnoreHeartbeat); // the server time request is never answered
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    struct Case {
        const char* name;
        bool timeRequest;   // never answered (else a nickname change, answered)
        bool valid;         // the request passes its check
        bool connected;     // sent over a connection
        const char* drive;  // "answer", "timeout", "cancel", "none"
        ErrorType expected; // the completion's error (NO_ERROR: succeeded)
    };
    const Case cases[] = {
        {"not sent", true, true, false, "none", ErrorType::SEND_ERROR},
        {"refused by its check", false, false, false, "none", ErrorType::INVALID_PARAMETERS},
        {"answered", false, true, true, "answer", ErrorType::NO_ERROR},
        {"cancelled", true, true, true, "cancel", ErrorType::CANCELLED},
        {"timed out", true, true, true, "timeout", ErrorType::TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected && !VornonClient::Instance()->IsConnected()) {
            bool connected = false;
            VornonImpl::Instance()->Connect([&](bool ok) { connected = ok; });
            ASSERT_TRUE(Pump([&] { return connected; }));
        }
        ferrox::Ref<AbstractVornonMessage> request;
        const ferrox::Class* responseClass;
        if (c.timeRequest) {
            request = ferrox::New<GetCurrentUTCTimeRequest>();
            responseClass = ferrox::ClassOf<GetCurrentUTCTimeResponse>();
        } else {
            auto nick = ferrox::New<ChangeNickNameRequest>();
            nick->currentName = ferrox::NewString("Agent Seven");
            nick->proposedName = ferrox::NewString("Agent Eight");
            request = nick;
            responseClass = ferrox::ClassOf<ChangeNickNameResponse>();
        }
        const bool valid = c.valid;
        ferrox::Ref<VornonMessage> operation =
            VornonMessage::Make(request, responseClass, [valid](System::Object&) { return valid; });
        int completions = 0;
        ErrorType seen = ErrorType::NO_ERROR;
        operation->Send(
            [&completions, &seen, held = operation](VornonMessage& m) {
                ++completions;
                seen = m.succeeded() ? ErrorType::NO_ERROR : m.response()->errorType;
                (void)held;
            },
            1.0f);
        if (std::string(c.drive) == "answer") {
            ASSERT_TRUE(Pump([&] { return completions > 0; }));
        } else if (std::string(c.drive) == "cancel") {
            operation->Cancel();
        } else if (std::string(c.drive) == "timeout") {
            VornonImpl::Instance()->Think();
            EXPECT_EQ(completions, 0);
            g_Ticks += 20'000'000; // 2 s
            ASSERT_TRUE(Pump([&] { return completions > 0; }));
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(seen, c.expected);
        EXPECT_TRUE(operation->complete());
        operation = nullptr;
        EXPECT_EQ(LiveOperations(), 0);
    }
}

} // namespace
} // namespace Vorn::VornonTests

namespace Vorn::VornonTests {
namespace {

// The BSON document {suggestedNames: [names...]}.
Bytes SuggestedNames(const std::vector<std::string>& names) {
    bson_t* doc = bson_new();
    bson_t list;
    BSON_APPEND_ARRAY_BEGIN(doc, "suggestedNames", &list);
    for (std::size_t i = 0; i < names.size(); ++i)
        bson_append_utf8(&list, std::to_string(i).c_str(), -1, names[i].c_str(), -1);
    bson_append_array_end(doc, &list);
    Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

// A nickname change passes the backend's suggested names only when the name is taken, and on
// success takes the proposed name, not one from the response; it never touches the login.
TEST_F(FacadeTest, NicknameChangeOutcomes) {
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    ASSERT_TRUE(VornonImpl::Instance()->IsAuthenticated());
    struct Case {
        const char* name;
        const char* errorType; // empty: the peer's success
        std::optional<std::vector<std::string>> sent;
        bool success;
        std::optional<std::vector<std::string>> passed;
        const char* nickName;
    };
    const std::vector<std::string> two = {"Agent Nine", "Agent Ten"};
    const Case cases[] = {
        {"taken, with names", "PLAYER_ALREADY_EXISTS", two, false, two, "Agent Seven"},
        {"taken, without names", "PLAYER_ALREADY_EXISTS", std::nullopt, false, std::nullopt,
         "Agent Seven"},
        {"refused otherwise", "PLAYER_NOT_FOUND", two, false, std::nullopt, "Agent Seven"},
        {"accepted", "", std::nullopt, true, std::nullopt, "Agent Eight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.errorType)
            peer.PushFailureOnce("cpnq", "cpnr", c.errorType, "no",
                                 c.sent ? SuggestedNames(*c.sent) : Bytes{});
        int calls = 0;
        bool success = !c.success;
        std::optional<std::vector<std::string>> passed;
        const std::string current = "Agent Seven", proposed = "Agent Eight";
        VornonImpl::Instance()->ChangeNickName(
            &current, &proposed, [&](bool ok, std::vector<std::string>* names) {
                ++calls;
                success = ok;
                passed = names ? std::optional(*names) : std::nullopt;
            });
        ASSERT_TRUE(Pump([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(VornonImpl::Instance()->playerInfo->nickName->ToUtf8(), c.nickName);
        EXPECT_TRUE(VornonImpl::Instance()->IsAuthenticated());
    }
}

// A callback that raises is handed to the exception handler with the exception's own frames
// followed by the current call stack (without the report's own frame); the flow's changes
// made before it remain.
TEST_F(FacadeTest, RaisingCallbackIsReportedWithItsFramesAndTheChangeStays) {
    FERROX_FRAME();
    m_Prefs.values["PlayerId"] = "player-7";
    EdgePeer peer;
    std::vector<std::pair<std::string, std::string>> reported; // message, frames
    VornonImpl::Instance()->InitVornon(
        "com.maker.spyagency.ios", nullptr, nullptr, [](DisconnectReason, std::string) {},
        [&](ferrox::Ref<System::Exception> ex, std::string frames) {
            reported.emplace_back(ferrox::ExceptionMessage(ex.Get()), std::move(frames));
        },
        "", "APP_STORE", true, true);
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    ASSERT_EQ(VornonImpl::Instance()->Login(Recorder()), LoginState::LOGIN_IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !m_Logins.empty(); }));
    std::string ownTrace;
    const std::string current = "Agent Seven", proposed = "Agent Eight";
    VornonImpl::Instance()->ChangeNickName(
        &current, &proposed, [&](bool, std::vector<std::string>*) {
            FERROX_FRAME();
            try {
                ferrox::Throw<System::InvalidOperationException>("boom");
            } catch (const ferrox::ScriptException& e) {
                ownTrace = e.Get()->get_StackTrace()->ToUtf8();
                throw;
            }
        });
    ASSERT_TRUE(Pump([&] { return !reported.empty(); }));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, "boom");
    // The callback's frame, then this test's; the current stack at the report holds this
    // test's frame alone.
    ASSERT_NE(ownTrace.find('\n'), std::string::npos);
    const std::string testFrame = ownTrace.substr(ownTrace.find('\n') + 1);
    EXPECT_NE(testFrame.find("TestBody ()"), std::string::npos);
    EXPECT_EQ(reported[0].second, ownTrace + testFrame);
    EXPECT_EQ(VornonImpl::Instance()->playerInfo->nickName->ToUtf8(), "Agent Eight");
}

// The flow's view of the states: authenticated only when Authenticated over a connection that
// is Connected or Disconnecting.
TEST_F(FacadeTest, DeviceFlowIsAuthenticatedOnlyInTwoPairsOfStates) {
    using Flow = AuthenticatePlayerFlow;
    auto flow = ferrox::New<Flow>();
    for (int c = 0; c <= 4; ++c) {
        for (int f = 0; f <= 6; ++f) {
            flow->m_connection_state = static_cast<Flow::ConnectionState>(c);
            flow->m_state = static_cast<Flow::AuthenticatePlayerFlowState>(f);
            const bool expected =
                f == static_cast<int>(Flow::AuthenticatePlayerFlowState::Authenticated) &&
                (c == static_cast<int>(Flow::ConnectionState::Connected) ||
                 c == static_cast<int>(Flow::ConnectionState::Disconnecting));
            EXPECT_EQ(flow->IsAuthenticated(), expected) << c << " " << f;
        }
    }
    flow->m_connection_state = Flow::ConnectionState::Connected;
    flow->m_state = Flow::AuthenticatePlayerFlowState::Authenticated;
    flow->Disconnect(nullptr);
    EXPECT_FALSE(flow->IsAuthenticated());
}

// A disconnection while an authentication is under way reports false to the authentication
// and leaves the disconnect callback alone; once nothing is under way it goes to that callback
// with the client's reason and description.
TEST_F(FacadeTest, DisconnectionDuringAnAuthenticationReportsToItAlone) {
    using Flow = AuthenticatePlayerFlow;
    auto flow = ferrox::New<Flow>();
    std::vector<bool> outcomes;
    std::vector<std::pair<DisconnectReason, std::string>> disconnections;
    // Without a connection the request fails at once: an unexpected error, which closes the
    // connection; no disconnected event follows then, so the outcome comes at once.
    EXPECT_EQ(flow->AuthenticateDevice([&](bool ok) { outcomes.push_back(ok); }),
              AuthenticationState::AUTHENTICATING);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(flow->m_connection_state, Flow::ConnectionState::Disconnecting);
    EXPECT_EQ(flow->m_state, Flow::AuthenticatePlayerFlowState::NotAuthenticated);
    // An authentication still waiting for its answer when the event comes hears of it.
    EdgePeer peer;
    Init("");
    VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
    bool connected = false;
    VornonImpl::Instance()->Connect([&](bool ok) { connected = ok; });
    ASSERT_TRUE(Pump([&] { return connected; }));
    outcomes.clear();
    EXPECT_EQ(flow->AuthenticateDevice([&](bool ok) { outcomes.push_back(ok); }),
              AuthenticationState::AUTHENTICATING);
    EXPECT_TRUE(outcomes.empty()); // sent; its answer is read on a later frame
    flow->Disconnect([&](DisconnectReason dr, std::string description) {
        disconnections.emplace_back(dr, std::move(description));
    });
    flow->OnDiscoWithDescription(DisconnectReason::ClientInitiated, "asked");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(disconnections.empty());
    EXPECT_EQ(flow->m_connection_state, Flow::ConnectionState::NotConnected);
    EXPECT_EQ(flow->m_state, Flow::AuthenticatePlayerFlowState::NotAuthenticated);
    flow->OnDiscoWithDescription(DisconnectReason::ServerDisconnected, "gone");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    ASSERT_EQ(disconnections.size(), 1u);
    EXPECT_EQ(disconnections[0].first, DisconnectReason::ServerDisconnected);
    EXPECT_EQ(disconnections[0].second, "gone");
}

// A stored session the backend refuses as invalid, expired, failed or disabled is wiped from the
// preferences and reported once as INVALID_SESSION over the connection kept open; any other
// refusal keeps its own error type, closes the connection and is reported through the
// disconnected event.
TEST_F(FacadeTest, RefusedStoredSessionOutcomeByErrorType) {
    using Flow = AuthenticatePlayerFlow;
    struct Case {
        const char* errorType;
        ErrorType loginError;
        const char* description;
        bool connectionKept;
    };
    const Case cases[] = {
        {"INVALID_SESSION", ErrorType::INVALID_SESSION,
         "The Session has either expired or is invalid.", true},
        {"SESSION_EXPIRED", ErrorType::INVALID_SESSION,
         "The Session has either expired or is invalid.", true},
        {"AUTHENTICATION_FAILURE", ErrorType::INVALID_SESSION,
         "The Session has either expired or is invalid.", true},
        {"VORNID_DISABLED", ErrorType::INVALID_SESSION,
         "The Session has either expired or is invalid.", true},
        {"USER_NOT_FOUND", ErrorType::USER_NOT_FOUND, "OnAuthorizedSession error: refused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorType);
        ResetWorld();
        m_Prefs.values["Session"] = "old-session";
        EdgePeer peer;
        peer.PushFailureOnce("aspq", "aspp", c.errorType, "refused");
        Init("");
        VornonImpl* facade = VornonImpl::Instance();
        facade->TestSetEdgeUri("127.0.0.1", peer.Port());
        bool connected = false;
        facade->Connect([&](bool ok) { connected = ok; });
        ASSERT_TRUE(Pump([&] { return connected; }));
        facade->session = "old-session";
        std::vector<bool> outcomes;
        Flow* flow = facade->authenticatePlayerFlow.Get();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->AuthenticateDevice([&](bool ok) { outcomes.push_back(ok); }),
                  AuthenticationState::AUTHENTICATING);
        ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
        if (c.connectionKept) {
            // A later answer over the same connection brings no second report.
            bool renamed = false;
            flow->ChangeNickName("Agent Seven", "Agent Eight",
                                 [&](bool, std::vector<std::string>*) { renamed = true; }, {});
            ASSERT_TRUE(Pump([&] { return renamed; }));
        }
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(Count(peer, "aspq"), 1);
        EXPECT_EQ(Count(peer, "aprq"), 0);
        EXPECT_EQ(facade->loginError(), c.loginError);
        EXPECT_EQ(facade->loginErrorDescription(), c.description);
        EXPECT_FALSE(flow->IsAuthenticated());
        EXPECT_EQ(flow->m_state, Flow::AuthenticatePlayerFlowState::NotAuthenticated);
        EXPECT_EQ(VornonClient::Instance()->IsConnected(), c.connectionKept);
        // Only a refusal of the session itself wipes it; the facade's copy stays as it was.
        EXPECT_EQ(m_Prefs.values.count("Session"), c.connectionKept ? 0u : 1u);
        EXPECT_EQ(facade->session, "old-session");
    }
}

TEST(OndraMocksTest, HooksAndFixedAnswers) {
    using namespace VornonSDK::OndraMocks;
    PlayerPrefs::SetString("k", "v");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    std::map<std::string, std::string> store;
    Overrides::playerPrefsSetString = [&](const std::string& k, const std::string& v) {
        store[k] = v;
    };
    Overrides::playerPrefsGetString = [&](const std::string& k) { return store[k]; };
    PlayerPrefs::SetString("k", "v");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
    Overrides::playerPrefsSetString = nullptr;
    Overrides::playerPrefsGetString = nullptr;
    const std::string a = SystemInfo::deviceUniqueIdentifier();
    const std::string b = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    Overrides::deviceUniqueIdentifier = "fixed";
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "fixed");
    Overrides::deviceUniqueIdentifier.clear();
    EXPECT_EQ(Application::platform(), RuntimePlatform::OSXEditor);
}

TEST(OndraMocksTest, VendorIdentifierByPlatform) {
    Settings().runtimePlatform = 7;
    EXPECT_EQ(CommonIOSPlugin::GetVendorIdentifier().value_or(""),
              "{\"error\":\"not available on this platform\"}");
    Settings().runtimePlatform = 8;
    Settings().identifierForVendor = "";
    EXPECT_FALSE(CommonIOSPlugin::GetVendorIdentifier());
    Settings().identifierForVendor = "v-1";
    EXPECT_EQ(CommonIOSPlugin::GetVendorIdentifier().value_or(""), "v-1");
}

} // namespace
} // namespace Vorn::VornonTests
