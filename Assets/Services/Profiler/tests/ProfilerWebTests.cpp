// The profiler's web side over the engine's real web requests (libcurl) and a small HTTP peer
// on 127.0.0.1: the web stores' form posts (decoded as curl's own --data-urlencode posts are),
// no post without an http(s) address, the identity lookup with its answer and its 3 s cancel;
// and the build and device sources and the native utilities.
#include "Services/Profiler/NativeUtils.h"
#include "Services/Profiler/ProfilerSpySources.h"
#include "Services/Profiler/ProfilerWebStores.h"

#include "AssetBundles/CurlWWW.h"
#include "AssetBundles/WWW.h"
#include "EngineApiTest.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/System/PlatformSystem.h"
#include "Testing/FakeClock.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Services {
namespace {

using Fields = ProfilerPosts::Fields;

// A request as read from the socket; the body is still form-encoded.
struct HttpRequest {
    std::string method, path, contentType, body;
};

// An HTTP/1.1 peer on 127.0.0.1: records each request and answers it with `answer` (or, when
// silent, keeps the connection open without answering).
class HttpPeer {
public:
    explicit HttpPeer(std::string answer = "ok", bool silent = false)
        : m_Answer(std::move(answer)), m_Silent(silent) {
        // A failed socket call gives -1, which makes the bind below fail and ends the test
        // program.
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is left at 0, so the system picks a free one and parallel runs do not collide;
        // getsockname then tells which. Without a port the tests could not work, hence the abort.
        if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_Socket, 8) != 0 ||
            ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_Port = ntohs(address.sin_port);
        // Started in the body and not in the initializer list: m_Mutex, m_Requests and m_Held are
        // declared after m_Thread and must exist before Serve uses them. The socket is already
        // listening, so a client can connect as soon as the constructor returns.
        m_Thread = std::thread([this] { Serve(); });
    }
    // The thread is joined before the sockets are closed, so that Serve cannot use a closed one.
    // The wait is usually one poll of 20 ms, but can reach 5 s if Read is waiting for a client.
    ~HttpPeer() {
        m_Stop = true;
        m_Thread.join();
        for (int client : m_Held)
            ::close(client);
        ::close(m_Socket);
    }
    // An empty path gives the bare server, with no slash at its end, which is the form the
    // reporting and identity server settings take.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    std::vector<HttpRequest> Requests() {
        // Returns a copy made under the lock, since Serve may be adding a request on its own
        // thread.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }
    int Connections() const { return m_Connections.load(); }

private:
    void Serve() {
        while (!m_Stop) {
            pollfd ready{m_Socket, POLLIN, 0};
            // The short time-out lets the loop notice m_Stop even when nobody connects.
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const int client = ::accept(m_Socket, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted before reading, so a connection that never sends a full request still shows.
            // A count of 0 therefore means that nobody connected.
            ++m_Connections;
            HttpRequest request;
            if (!Read(client, request)) {
                ::close(client);
                continue;
            }
            {
                // Recorded before the answer goes out: a client that has its reply can count on
                // finding its request in the list.
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
            }
            if (m_Silent) {
                // Kept open until the destructor, because closing it here would end the client's
                // request instead of leaving it waiting.
                m_Held.push_back(client);
                continue;
            }
            // Content-Length and "Connection: close" tell the client where the answer ends and
            // that the connection is not used again: Serve reads one request per connection.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                      "Content-Length: " +
                                      std::to_string(m_Answer.size()) +
                                      "\r\nConnection: close\r\n\r\n" + m_Answer;
            (void)!::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    // The request line, the two headers read here, and a body of Content-Length bytes.
    bool Read(int client, HttpRequest& request) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t bodyLength = 0;
        while (true) {
            pollfd ready{client, POLLIN, 0};
            // Five seconds without data, a closed connection or an error makes the read fail, and
            // Serve drops the client.
            if (::poll(&ready, 1, 5000) <= 0)
                return false;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            data.append(buffer, static_cast<std::size_t>(got));
            // The first test makes sure the head is parsed once, when its blank line has arrived.
            // Later rounds only add body bytes.
            if (headerEnd == std::string::npos &&
                (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const std::string head = data.substr(0, headerEnd);
                const std::size_t space = head.find(' ');
                request.method = head.substr(0, space);
                // For "POST /store HTTP/1.1" the spaces are at 4 and 11, so the path is the 6
                // characters from 5: "/store".
                request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
                request.contentType = Header(head, "content-type");
                const std::string length = Header(head, "content-length");
                // A request without the header counts as having an empty body.
                bodyLength = length.empty() ? 0 : std::stoul(length);
            }
            // The 4 is the length of the blank line's "\r\n\r\n". Head and body may come in
            // separate pieces, so the loop goes on until the whole body is there.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) {
                request.body = data.substr(headerEnd + 4, bodyLength);
                return true;
            }
        }
    }
    // The name must be given in lower case, since the keys are lowered before comparing. The
    // search starts after the first line break and so passes over the request line.
    static std::string Header(const std::string& head, const std::string& name) {
        std::size_t start = 0;
        while ((start = head.find("\r\n", start)) != std::string::npos) {
            start += 2;
            const std::size_t colon = head.find(':', start);
            const std::size_t end = head.find("\r\n", start);
            // A colon beyond the line's end belongs to a later header, so this line has none and
            // is skipped. On the last line end is npos, and the value runs to the end of the head.
            if (colon == std::string::npos || colon > end)
                continue;
            std::string key = head.substr(start, colon - start);
            // HTTP header names ignore case, and clients write them differently.
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (key == name) {
                std::string value = head.substr(colon + 1, end - colon - 1);
                return value.substr(value.find_first_not_of(' '));
            }
        }
        return {};
    }

    std::string m_Answer;
    bool m_Silent;
    int m_Socket = -1;
    std::uint16_t m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Connections{0};
    std::thread m_Thread;
    std::mutex m_Mutex;
    // Shared between the Serve thread and the test's thread; read and written under m_Mutex.
    std::vector<HttpRequest> m_Requests;
    // Needs no lock: Serve fills it, and the destructor reads it after the thread has ended.
    std::vector<int> m_Held;
};

// A form body back to its fields ("+" and %XX decoded), in order.
Fields DecodeForm(const std::string& body) {
    auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A real plus sign is sent as %2B, so a bare "+" can only mean a space.
            if (text[i] == '+')
                out += ' ';
            else if (text[i] == '%' && i + 2 < text.size()) {
                // "%26" becomes 0x26, the character "&". Text beyond ASCII comes back byte by
                // byte: %C3%BC gives the two UTF-8 bytes of "ü".
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                // Skips the two digits; the loop's own step moves past the percent sign.
                i += 2;
            } else
                out += text[i];
        }
        return out;
    };
    Fields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        // Pairs are split before decoding, so an encoded "&" or "=" inside a value does not cut
        // it.
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        // The first "=" divides key from value. A pair without one gives a key with an empty
        // value.
        const std::size_t equals = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// The same fields posted by the curl program.
void PostWithCurl(const std::string& url, const Fields& fields) {
    // Each field stands in single quotes so that the shell leaves spaces, "&" and double quotes
    // alone. The samples passed in must therefore hold no single quote.
    std::string command = "curl -s -o /dev/null";
    for (const auto& [key, value] : fields)
        command += " --data-urlencode '" + key + "=" + value + "'";
    command += " '" + url + "'";
    // The call returns when curl has ended, so the peer has recorded the request by then. A
    // failure ends this helper, not the calling test.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The system kit of a device whose network status and memory the test sets.
class TestSystemKit final : public Platform::SystemPlatform {
public:
    // The two readings a test sets. The other queries of the kit answer with -1 or null.
    int status = 0;
    int memory = -1;
    void PlatformLogToConsole(const char*) override {}
    void PlatformSystemEventsInit(SuspendCallback) override {}
    int PlatformGetAdvertisingTrackingEnabled() override { return -1; }
    const char* PlatformGetAdvertisingIdentifier() override { return nullptr; }
    const char* PlatformGetIdentifierForVendor() override { return nullptr; }
    char* _getIdentifierForVendor() override { return nullptr; }
    [[noreturn]] void Vorn_Diagnostics_Abort() override { std::abort(); }
    int Vorn_Localization_GetLocale(int, char*) override { return -1; }
    int NetworkStatus() override { return status; }
    int MT_GetCurrentMemoryBytes() override { return memory; }
};

class ProfilerWebTest : public EngineApiTest {
protected:
    void TearDown() override {
        // The object goes while the curl backend is still installed, as the fixture's members
        // outlive TearDown. Its stores can then still cancel their running posts.
        if (go && OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        go = nullptr;
        // These settings are static and outlive the test; left in place, they would make the next
        // test's components use a server that is gone.
        FPSMemSpyCollector::IdentityServer.clear();
        FPSMemSpyStoreWeb::ReportingServer.clear();
        EngineApiTest::TearDown();
    }
    // Polls the transfers and runs frames until `done` (false after 10 s of real time).
    static bool PumpUntil(const std::function<bool()>& done) {
        // Measured on the real clock, because the engine's clock in these tests is a fake one
        // moved by hand, while the transfers take real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            PollCurlRequests();
            if (done())
                return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last check, for a condition met during the final sleep.
        return done();
    }
    // A spy profiler that samples every frame into a two-record cache (no checker: it would
    // end the object when it starts).
    ferrox::Ref<FPSMemSpyCollector> MakeSpyProfiler() {
        go = OndraEngine::GameObject::New(S("Profiler").Get());
        go->SetActive(false);
        go->AddComponent<FPSMemSpyDataProfiler>();
        go->AddComponent<FPSMemSpyStoreConsole>();
        auto collector = go->AddComponent<FPSMemSpyCollector>();
        collector->CacheSize = 2;
        collector->CollectorTypeValue = CollectorType::PER_FRAME;
        collector->CollectPeriod = 1;
        collector->Platforms.push_back(OndraEngine::Application::get_platform());
        // Start is not called here: the frames the tests run start the collector, which then looks
        // up the identity before it samples.
        go->SetActive(true);
        return collector;
    }

    CurlWWWBackend curl;
    // Declared after curl, which it refers to. Members are destroyed in reverse order, so the
    // installation ends before the backend does.
    ScopedServiceInstall<WWWBackend> installCurl{WWWBackendSlot(), curl};
    ferrox::Ref<OndraEngine::GameObject> go;
};

TEST_F(ProfilerWebTest, TheWebStorePostsEachRecordAsTheFormCurlWouldSend) {
    HttpPeer peer;
    go = OndraEngine::GameObject::New(S("Store").Get());
    auto store = go->AddComponent<FPSMemStoreWeb>();
    store->WebStoreAddress = ferrox::NewString(peer.Url("/store"));
    // The second sample holds the characters with a meaning in a form body (&, =, %, +), quotes
    // and a two-byte UTF-8 letter, so missing encoding would show as changed or split fields.
    const std::vector<Fields> samples = {
        {{"timestamp", "12/19/2026 20:30:00"}, {"fps", "60"}, {"mem", "1024"}},
        {{"scene", "Base & Co = 100% \"ours\""}, {"note", "J\xc3\xbcrgen +1"}},
    };
    std::vector<FPSMemRecord> records(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (const auto& [key, value] : samples[i])
            records[i].Add(key, value);
    store->Store(records);
    // Both of the store's posts must be in before curl runs: the peer lists requests in order of
    // arrival, and the checks below count on entries 0 and 1 being the store's and 2 and 3 being
    // curl's.
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 2; }));
    for (const Fields& sample : samples)
        PostWithCurl(peer.Url("/curl"), sample);
    const std::vector<HttpRequest> seen = peer.Requests();
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const HttpRequest& ours = seen[i];
        const HttpRequest& theirs = seen[i + 2];
        EXPECT_EQ(ours.method, "POST");
        EXPECT_EQ(ours.path, "/store");
        EXPECT_EQ(ours.contentType, theirs.contentType);
        EXPECT_EQ(DecodeForm(ours.body), samples[i]);
        // Decoded fields are compared, not raw bodies, because two encoders may write the same
        // text differently, a space as "+" or as %20 for example.
        EXPECT_EQ(DecodeForm(ours.body), DecodeForm(theirs.body))
            << ours.body << " / " << theirs.body;
    }
    // Finished posts are let go.
    ASSERT_TRUE(PumpUntil([&] {
        // Update does the sweeping: without it, finished requests would stay in the list until the
        // next post or the store's end.
        store->Update();
        return store->Posts().Running() == 0;
    }));
}

TEST_F(ProfilerWebTest, AStoreThatGoesCancelsItsRunningPosts) {
    HttpPeer peer("", true); // never answers
    go = OndraEngine::GameObject::New(S("Store").Get());
    auto store = go->AddComponent<FPSMemSpyStoreWeb>();
    store->WebStoreAddress = ferrox::NewString(peer.Url("/late"));
    std::vector<FPSMemSpyRecord> records(2);
    records[0].Add("fps", "30");
    records[1].Add("fps", "31");
    store->Store(records);
    // Waits until both requests have reached the peer, so that what is cancelled below are posts
    // really under way.
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 2; }));
    store->Update();
    EXPECT_EQ(store->Posts().Running(), 2u) << "unanswered posts keep running";
    // Destroying the object runs OnDestroy, which releases the posts. The store's handle keeps its
    // C++ part readable for the count that follows.
    OndraEngine::Object::DestroyImmediate(go.Get());
    EXPECT_EQ(store->Posts().Running(), 0u);
}

TEST_F(ProfilerWebTest, NothingIsPostedWithoutAnHttpAddress) {
    HttpPeer peer;
    // The peer's host and port without the scheme. Several refused addresses point at this live
    // peer, so a post made in spite of the check would find someone to connect to.
    const std::string hostPort = peer.Url("").substr(std::string("http://").size());
    // In order: empty, two other schemes, two http forms without a host, one with a user part, and
    // one with no scheme.
    const std::string refused[] = {"",
                                   "ftp://" + hostPort + "/store",
                                   "file:///tmp/profile",
                                   "http://",
                                   "https:///store",
                                   "http://user:secret@" + hostPort + "/store",
                                   hostPort + "/store"};
    go = OndraEngine::GameObject::New(S("Store").Get());
    auto simple = go->AddComponent<FPSMemStoreWeb>();
    auto spy = go->AddComponent<FPSMemSpyStoreWeb>();
    std::vector<FPSMemRecord> records(1);
    records[0].Add("fps", "60");
    std::vector<FPSMemSpyRecord> spyRecords(1);
    spyRecords[0].Add("deviceName", "Ann's phone");
    EXPECT_FALSE(spy->WebStoreAddress) << "no reporting server: no address";
    // The address is still null here; it reads as empty text, which the check refuses.
    spy->Store(spyRecords);
    simple->Store(records);
    EXPECT_EQ(simple->Posts().Running() + spy->Posts().Running(), 0u);
    for (const std::string& address : refused) {
        EXPECT_FALSE(IsProfilerWebAddress(address)) << address;
        simple->WebStoreAddress = ferrox::NewString(address);
        spy->WebStoreAddress = ferrox::NewString(address);
        simple->Store(records);
        spy->Store(spyRecords);
        EXPECT_EQ(simple->Posts().Running() + spy->Posts().Running(), 0u) << address;
    }
    // Some frames for a post started by mistake to show itself as a connection.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(peer.Connections(), 0);
    // With a reporting server the spy store's address is its reporting page.
    FPSMemSpyStoreWeb::ReportingServer = peer.Url("");
    // A new component is needed because Awake reads the setting once, on waking, and the first spy
    // store already has an address.
    auto configured = go->AddComponent<FPSMemSpyStoreWeb>();
    EXPECT_EQ(Text(configured->WebStoreAddress), peer.Url("/store_0_4_0.php"));
    configured->Store(spyRecords);
    // Exactly one request in total also shows that the refused addresses above sent nothing.
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 1; }));
    EXPECT_EQ(peer.Requests()[0].path, "/store_0_4_0.php");
    EXPECT_EQ(DecodeForm(peer.Requests()[0].body), (Fields{{"deviceName", "Ann's phone"}}));
}

TEST_F(ProfilerWebTest, TheIdentityLookupStampsEverySampleWithItsAnswer) {
    HttpPeer peer("a1b2c3d4e5f6");
    // Set before the profiler is made, so that the lookup finds a server when the collector
    // starts.
    FPSMemSpyCollector::IdentityServer = peer.Url("");
    auto collector = MakeSpyProfiler();
    Frame();
    ASSERT_TRUE(PumpUntil([&] { return collector->LookupEnded(); }));
    ASSERT_EQ(peer.Requests().size(), 1u);
    const HttpRequest lookup = peer.Requests()[0];
    EXPECT_EQ(lookup.method, "POST");
    EXPECT_EQ(lookup.path, "/getMacAdress.php");
    const Fields sent = DecodeForm(lookup.body);
    std::vector<std::string> keys;
    for (const auto& field : sent)
        keys.push_back(field.first);
    // The keys are compared as a list, so their order counts too; the indexes 1 and 4 below rely
    // on it.
    EXPECT_EQ(keys, (std::vector<std::string>{"deviceModel", "platform", "OSVersion", "deviceName",
                                              "idfa"}));
    EXPECT_EQ(sent[1].second, ferrox::corlib::EnumName(OndraEngine::Application::get_platform()));
    EXPECT_EQ(sent[4].second, "") << "no tracking permission: no advertising identifier";
    // The two-record cache is emptied each time it fills, so the first record holds data only part
    // of the time. PumpUntil returns without running another frame, so the record is still filled
    // when it is read.
    ASSERT_TRUE(PumpUntil([&] { return !collector->Records()[0].Data().empty(); }));
    EXPECT_EQ(collector->Records()[0].Data()[0].first, "macAddress");
    EXPECT_EQ(collector->Records()[0].Data()[0].second.ToString(), "a1b2c3d4e5f6");
}

TEST_F(ProfilerWebTest, ALookupWithoutAnswerIsCancelledAfterThreeSeconds) {
    HttpPeer peer("", true);
    FPSMemSpyCollector::IdentityServer = peer.Url("");
    auto collector = MakeSpyProfiler();
    // The lookup has to be waiting at the peer before the clock is moved; otherwise the time-out
    // would not be tested on a request under way.
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 1; }));
    // Before the time-out nothing is sampled.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(collector->LookupEnded());
    EXPECT_TRUE(collector->Records()[0].Data().empty());
    // Moves the fake clock by the whole time-out at once, so the test does not wait three real
    // seconds.
    AdvanceFakeClock(3.0);
    Frame();
    EXPECT_TRUE(collector->LookupEnded());
    EXPECT_NE(Logged().find("Server FPSMemSpy(" + peer.Url("/getMacAdress.php") +
                            ") does not respond within 3 seconds"),
              std::string::npos);
    // Sampling starts in the same frame, with the unknown identity.
    ASSERT_FALSE(collector->Records()[0].Data().empty());
    EXPECT_EQ(collector->Records()[0].Data()[0].second.ToString(), "000000000000");
}

TEST_F(ProfilerWebTest, WithoutAnIdentityServerNothingIsAsked) {
    HttpPeer peer;
    auto collector = MakeSpyProfiler();
    Frame();
    // With no server set, the lookup counts as ended after the first frame, so sampling is not
    // held up.
    EXPECT_TRUE(collector->LookupEnded());
    Frame();
    EXPECT_EQ(collector->MacAddress()->ToUtf8(), "000000000000");
    EXPECT_EQ(peer.Connections(), 0);
}

TEST_F(ProfilerWebTest, BuildAndDeviceSourcesFillTheirKeysInOrder) {
    go = OndraEngine::GameObject::New(S("Sources").Get());
    auto build = go->AddComponent<FPSMemSpyDataBuildInfo>();
    auto device = go->AddComponent<FPSMemSpyDataDeviceInfo>();
    FPSMemSpyRecord record;
    // Collect is called directly, with no collector on the object. The order of the two calls
    // decides the order of the keys in the record.
    build->Collect(record);
    device->Collect(record);
    auto text = [](const ferrox::StringRef& s) { return s ? s->ToUtf8() : std::string(); };
    // The text the session identifier is made from: build tag, device model, device name and the
    // text of _data, joined without separators. It must be put together after the first Collect,
    // which makes the identifier.
    const std::string runText =
        OndraBuildSystem::BuildInfo::buildTag() + text(OndraEngine::SystemInfo::get_deviceModel()) +
        text(OndraEngine::SystemInfo::get_deviceName()) + text(build->_data.ToString());
    const Fields expected = {
        {"bundleId", OndraBuildSystem::BuildInfo::bundleId()},
        {"bundleVersion", OndraBuildSystem::BuildInfo::bundleVersion()},
        {"buildTag", OndraBuildSystem::BuildInfo::buildTag()},
        {"sessionId", FPSMemSpyDataBuildInfo::SessionIdOf(runText)},
        {"deviceModel", text(OndraEngine::SystemInfo::get_deviceModel())},
        {"platform", ferrox::corlib::EnumName(OndraEngine::Application::get_platform())},
        {"OSVersion", text(OndraEngine::SystemInfo::get_operatingSystem())},
        {"deviceName", text(OndraEngine::SystemInfo::get_deviceName())},
    };
    Fields filled;
    for (const auto& pair : record.Data())
        filled.emplace_back(pair.first, pair.second.ToString());
    // Comparing whole lists checks keys, values and order together, and fails on an extra key as
    // well.
    EXPECT_EQ(filled, expected);
    EXPECT_NE(Logged().find(runText), std::string::npos) << "the run's text is logged once made";
    // Made once: a later sample carries the same identifier.
    FPSMemSpyRecord later;
    build->Collect(later);
    // Entry 3 is sessionId, the fourth key of the build source.
    EXPECT_EQ(later.Data()[3].second.ToString(), expected[3].second);
    // The identifier is the text's hash as eight upper-case hexadecimal digits.
    EXPECT_EQ(FPSMemSpyDataBuildInfo::SessionIdOf(""), "811C9DC5");
    EXPECT_EQ(FPSMemSpyDataBuildInfo::SessionIdOf("a"), "2B24D044");
}

TEST_F(ProfilerWebTest, NativeUtilsReadTheSystemKit) {
    TestSystemKit kit;
    // The kit is declared first, so it outlives the installation that refers to it.
    ScopedServiceInstall<Platform::SystemPlatform> install(Platform::SystemPlatformSlot(), kit);
    // Status 0 means no network; 1 and 2 both count as available.
    const std::pair<int, bool> statuses[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& [status, available] : statuses) {
        kit.status = status;
        EXPECT_EQ(NativeUtils::NetworkStatus(), status);
        EXPECT_EQ(NativeUtils::IsNetworkAvailable(), available) << status;
        EXPECT_NE(Logged().find("NetworkStatus = " + std::to_string(status)), std::string::npos);
    }
    kit.memory = 123456;
    // Both functions return the kit's figure unchanged.
    EXPECT_EQ(NativeUtils::GetCurrentMemoryBytes(), 123456);
    EXPECT_EQ(NativeUtils::MT_GetCurrentMemoryBytes(), 123456);
    NativeUtils::ReportMemory(S("boot"));
    // Compares two truth values: the line must be there in a debug build and absent in others, so
    // the test holds in both.
    EXPECT_EQ(Logged().find("boot 123456") != std::string::npos,
              OndraEngine::Debug::get_isDebugBuild())
        << "the memory report is written in debug builds only";
    // A kit that cannot tell answers -1, and the caller gets that -1, not 0.
    kit.memory = -1;
    EXPECT_EQ(NativeUtils::GetCurrentMemoryBytes(), -1);
}

} // namespace

// Called when the shared test image is built. Besides the web stores it registers the spy sources
// and native utilities used by these tests.
void RegisterProfilerWebTestClasses(ferrox::Image& image) {
    RegisterProfilerWebClasses(image);
    RegisterProfilerSpySourceClasses(image);
    RegisterNativeUtilsClasses(image);
}

} // namespace Vorn::Tarnwick::Services
