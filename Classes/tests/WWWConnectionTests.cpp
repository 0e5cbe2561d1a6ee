// The web connection against a local nginx started by the test: statuses 199/200/299/300 and
// 404 (the error first, then the response, nothing more), Content-Length of a POST, basic
// authentication with the URL's user information offered once, abort, header refusal, and
// TLS with an openssl certificate: refused unless trusted through the setting.
#include "Classes/Ondra/WWWConnection.h"
#include "LocalWebServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Every report, as text, in order.
class RequestRecorder : public WebRequestReports {
public:
    std::vector<std::string> events;
    // Set by a finish or a failure alone. An error status and an abort leave it false, which is
    // why RunUntilEnded also watches the count of active connections.
    bool ended = false;
    std::string headers;
    int status = 0;
    // The only place that sets status, so a test that checks it also proves that a response was
    // reported and not just an error.
    void OnResponse(int s, int expected, const char* h) override {
        status = s;
        headers = h != nullptr ? h : "";
        events.push_back("response " + std::to_string(s) + " " + std::to_string(expected));
    }
    // Does not end the recording, since the response report still follows an error status.
    void OnStatusError(int s, const char* text) override {
        events.push_back("status-error " + std::to_string(s) + " " + text);
    }
    void OnData(size_t received, int) override {
        // Neighbouring data reports are folded into one entry, so the expected lists do not depend
        // on how the network cuts a body into chunks.
        if (events.empty() || events.back() != "data")
            events.push_back("data");
        last = received;
    }
    void OnFailure(const char* description) override {
        events.push_back(std::string("failure ") + description);
        ended = true;
    }
    void OnFinished() override {
        events.push_back("finished");
        ended = true;
    }
    void OnUploadProgress(int64_t written, int64_t expected) override {
        uploaded = written;
        uploadExpected = expected;
    }
    size_t last = 0;
    int64_t uploaded = 0, uploadExpected = 0;
};

// Polls until the connection ends, stops or a time limit passes (no timed assertion: the
// limit only keeps a broken server from hanging the test).
void RunUntilEnded(WWWConnection* connection, RequestRecorder& recorder) {
    // At most 2000 rounds of WaitWebConnections(10). The count of active connections ends the loop
    // for requests that stop without a finish or failure report, such as a 404.
    for (int i = 0; i < 2000 && !recorder.ended && ActiveWebConnectionCount() > 0; ++i)
        WaitWebConnections(10);
    (void)connection;
}

// GTEST_SKIP returns from the function it stands in, so the macro has to be used directly in a
// test body, before anything that needs closing. The caller's semicolon completes the statement.
#define REQUIRE_SERVER()                                                                           \
    if (TestWebServer() == nullptr)                                                                \
    GTEST_SKIP() << "no local nginx"

TEST(WWWConnection, StatusesAndTheirReports) {
    REQUIRE_SERVER();
    struct Case {
        const char* path;
        std::vector<std::string> events;
    };
    // The second number of a response is the announced body length. A 204 has no body and so no
    // data entry, but it still finishes; 300 and 404 report the length of the error page and then
    // neither data nor a finish.
    const Case cases[] = {
        {"/status/200", {"response 200 2", "data", "finished"}},
        {"/status/299", {"response 299 3", "data", "finished"}},
        {"/status/204", {"response 204 0", "finished"}},
        {"/status/300", {"status-error 300 multiple choices", "response 300 7"}},
        {"/missing.txt", {"status-error 404 not found", "response 404 153"}},
        {"/hello.txt", {"response 200 11", "data", "finished"}},
    };
    for (const Case& c : cases) {
        // The connection reports into this object through a pointer, so the recorder is declared
        // first and the connection is closed before the scope ends.
        RequestRecorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url(c.path).c_str());
        RunUntilEnded(connection, recorder);
        EXPECT_EQ(recorder.events, c.events) << c.path;
        WWWConnection::Close(connection);
    }
}

TEST(WWWConnection, StatusBelowTwoHundredIsAnError) {
    REQUIRE_SERVER();
    RequestRecorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/status/199").c_str());
    RunUntilEnded(connection, recorder);
    // nginx sends 199 as a final answer; curl may treat a 1xx as interim and then fail.
    ASSERT_FALSE(recorder.events.empty());
    // rfind with position 0 can match at the very start only, which makes it a prefix test. Either
    // outcome is accepted here.
    EXPECT_TRUE(recorder.events[0].rfind("status-error 199", 0) == 0 ||
                recorder.events[0].rfind("failure", 0) == 0)
        << recorder.events[0];
    WWWConnection::Close(connection);
}

TEST(WWWConnection, ResponseHeadersAndData) {
    REQUIRE_SERVER();
    RequestRecorder recorder;
    WWWConnection* connection = WWWConnection::OpenGet(&recorder, {{"X-Agent", "7"}},
                                                       TestWebServer()->Url("/hello.txt").c_str());
    RunUntilEnded(connection, recorder);
    // Header lines are handed over with a bare line feed: with a carriage return before it, as
    // HTTP sends them, this search would find nothing.
    EXPECT_NE(recorder.headers.find("Content-Length: 11\n"), std::string::npos);
    // Asserted because the next line reads 11 bytes from the buffer. The length is passed
    // explicitly, so the body needs no terminating zero.
    ASSERT_EQ(connection->DataLength(), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(connection->DataBytes()), 11),
              "hello world");
    WWWConnection::Close(connection);
}

TEST(WWWConnection, PostCarriesItsOwnContentLength) {
    REQUIRE_SERVER();
    RequestRecorder recorder;
    // The caller's Content-Length of 99 must not reach the server. The page answers with the
    // length it was sent, and that has to be 5, the size of the body.
    WWWConnection* connection = WWWConnection::OpenPost(
        &recorder, {{"Content-Length", "99"}, {"Content-Type", "text/plain"}},
        TestWebServer()->Url("/echo-length").c_str(), "12345", 5);
    RunUntilEnded(connection, recorder);
    ASSERT_EQ(recorder.events.back(), "finished");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(connection->DataBytes()),
                          connection->DataLength()),
              "5");
    // The last progress report wins in the recorder, so this is the total: all 5 bytes of the
    // body.
    EXPECT_EQ(recorder.uploaded, 5);
    WWWConnection::Close(connection);
}

TEST(WWWConnection, CredentialsFromTheURLAreOfferedOnce) {
    REQUIRE_SERVER();
    struct Case {
        const char* userInfo;
        int status;
    };
    // Only the right pair opens the page. A wrong password, a name without a password and no user
    // information at all end with the 401 being reported, not with endless new attempts.
    const Case cases[] = {
        {"agent:secret@", 200}, {"agent:wrong@", 401}, {"agent@", 401}, {"", 401}};
    for (const Case& c : cases) {
        RequestRecorder recorder;
        WWWConnection* connection = WWWConnection::OpenGet(
            &recorder, {}, TestWebServer()->Url("/private/hello.txt", false, c.userInfo).c_str());
        // The connection's own URL no longer holds the name and password; they were taken out when
        // it was opened.
        EXPECT_EQ(connection->URL(), TestWebServer()->Url("/private/hello.txt"));
        RunUntilEnded(connection, recorder);
        EXPECT_EQ(recorder.status, c.status) << c.userInfo;
        WWWConnection::Close(connection);
    }
}

TEST(WWWConnection, CredentialsTravelOnlyOverHttpsOrToTheLoopback) {
    struct Case {
        const char* url;
        bool may;
    };
    // The scheme and the host name are compared without regard to case, and the host as a whole:
    // 127.0.0.1.example.com merely begins like the loopback address and is refused. Loopback helps
    // plain http alone, so ftp and a text without a scheme are refused too.
    const Case cases[] = {
        {"https://host/p", true},          {"HTTPS://host", true},
        {"http://127.0.0.1:8080/p", true}, {"http://localhost/p", true},
        {"http://LOCALHOST", true},        {"http://[::1]:80/p", true},
        {"http://host/p", false},          {"http://127.0.0.1.example.com/", false},
        {"http://10.0.0.1/", false},       {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},       {"127.0.0.1/p", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CredentialsMayTravel(c.url), c.may) << c.url;
}

TEST(WWWConnection, UserInformationIsTakenOutOfTheURL) {
    struct Case {
        const char* url;
        const char* stripped;
        const char* user;
        bool hasUser;
        const char* password;
        bool hasPassword;
    };
    // Port, path, query and fragment survive the cut. Escapes are decoded after the split, so an
    // escaped separator stays part of the value: us%40er becomes us@er and p%3Ass becomes p:ss.
    const Case cases[] = {
        {"http://a:b@host:8080/p/q?x=1#frag", "http://host:8080/p/q?x=1#frag", "a", true, "b",
         true},
        {"http://name@host/p", "http://host/p", "name", true, "", false},
        {"http://host/p", "http://host/p", "", false, "", false},
        {"https://us%40er:p%3Ass@h", "https://h", "us@er", true, "p:ss", true},
    };
    for (const Case& c : cases) {
        std::string stripped, user, password;
        // The flags tell a part that is absent from one that is present but empty, which the
        // strings alone cannot do.
        bool hasUser = false, hasPassword = false;
        SplitURLUserInfo(c.url, stripped, user, hasUser, password, hasPassword);
        EXPECT_EQ(stripped, c.stripped);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(hasUser, c.hasUser);
        EXPECT_EQ(password, c.password);
        EXPECT_EQ(hasPassword, c.hasPassword);
    }
}

TEST(WWWConnection, CloseForgetsTheCredentials) {
    RequestRecorder recorder;
    // The header with a line break keeps the request from starting, so nothing has to listen on
    // port 1. The credentials have been taken from the URL all the same and can be checked.
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {{"Bad\r\nHeader", "x"}}, "http://a:b@127.0.0.1:1/");
    EXPECT_EQ(connection->User(), "a");
    EXPECT_EQ(connection->Password(), "b");
    WWWConnection::Close(connection);
    EXPECT_EQ(ActiveWebConnectionCount(), 0);
}

TEST(WWWConnection, HeadersWithLineBreaksOrNulAreRefused) {
    // The break is tried in a value and in a name. The last value is built with an explicit length
    // of 3, because a plain literal would end at its zero byte and arrive as a harmless "a".
    const WebHeaders bad[] = {
        {{"X-A", "v\r\nInjected: 1"}}, {{"X\nB", "v"}}, {{"X-C", std::string("a\0b", 3)}}};
    for (const WebHeaders& headers : bad) {
        RequestRecorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, headers, "http://127.0.0.1:1/");
        // The refusal is decided while opening: the connection is not running even before the
        // first poll.
        EXPECT_FALSE(connection->IsRunning());
        PollWebConnections();
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].rfind("failure Invalid request header", 0), 0u);
        WWWConnection::Close(connection);
    }
}

TEST(WWWConnection, AbortStopsAfterTheChunkInHand) {
    REQUIRE_SERVER();
    RequestRecorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/big.bin").c_str());
    // The abort is asked for before any polling, yet the response and one run of data are still
    // reported, as the expected list below shows.
    connection->RequestAbort();
    RunUntilEnded(connection, recorder);
    // Further rounds after the stop give a late report the chance to appear, so that the
    // comparison below would catch it.
    for (int i = 0; i < 5; ++i)
        WaitWebConnections(10);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200 4194304", "data"}));
    // Some bytes are kept but not all 4194304 of them, which shows that the transfer really
    // stopped midway.
    EXPECT_GT(connection->DataLength(), 0u);
    EXPECT_LT(connection->DataLength(), 4194304u);
    EXPECT_FALSE(connection->IsRunning());
    WWWConnection::Close(connection);
}

TEST(WWWConnection, SelfSignedCertificatesOnlyWhenTrusted) {
    REQUIRE_SERVER();
    {
        RequestRecorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/hello.txt", true).c_str());
        RunUntilEnded(connection, recorder);
        // The refused handshake gives one failure and no response, so nothing of the page was
        // read.
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].rfind("failure", 0), 0u);
        WWWConnection::Close(connection);
    }
    // Both settings hold for all connections and not for a single one, so they are put back at the
    // end; otherwise later tests would run with the certificate trusted.
    SetTrustedCertificatesFile((TestWebServer()->root / "cert.pem").string());
    SetUseSelfSignedCertificateConnections(true);
    RequestRecorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/hello.txt", true).c_str());
    RunUntilEnded(connection, recorder);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200 11", "data", "finished"}));
    WWWConnection::Close(connection);
    SetUseSelfSignedCertificateConnections(false);
    SetTrustedCertificatesFile("");
}

// The registered certificates are added to the system's anchors, not put in their place.
TEST(WWWConnection, TheSelfSignedVariantTrustsTheSystemAnchorsBesideTheRegisteredOnes) {
    // The process ID in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnwick-bundle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string system = (folder / "system.pem").string();
    const std::string trusted = (folder / "trusted.pem").string();
    // Written without a line end on purpose: the bundle has to add one, or the first registered
    // certificate would be glued to the last system line. Each temporary stream closes at the end
    // of its statement, so the bytes are on disk before the cases read them.
    std::ofstream(system, std::ios::binary) << "SYSTEM-ANCHOR";
    std::ofstream(trusted, std::ios::binary) << "REGISTERED\n";
    struct Case {
        std::string system, trusted, bundle;
    };
    // A system file that is missing is passed over and the registered certificates still count.
    // The registered file already ends with a line feed and gets no second one.
    const Case cases[] = {
        {system, trusted, "SYSTEM-ANCHOR\nREGISTERED\n"},
        {(folder / "missing.pem").string(), trusted, "REGISTERED\n"},
        {system, "", "SYSTEM-ANCHOR\n"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrustedCertificateBundle(c.system, c.trusted), c.bundle)
            << c.system << " + " << c.trusted;
    std::filesystem::remove_all(folder);
}

// A server on 127.0.0.1 that answers one connection with fixed bytes, then closes.
class RawAnswer {
public:
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads it
    // back. If one of the three calls fails, no thread is started and the port stays 0.
    explicit RawAnswer(std::string answer) : m_Answer(std::move(answer)) {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_Listen, 1) != 0 ||
            ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        // Started last, once the answer and the socket are in place. The thread keeps a pointer to
        // this object, which can be neither copied nor moved because of its thread member and its
        // destructor.
        m_Thread = std::thread([this] {
            const int fd = ::accept(m_Listen, nullptr, nullptr);
            if (fd < 0)
                return;
            // The request is taken off the socket but not looked at. Closing a socket with unread
            // input can reset the connection and lose the answer on its way.
            char request[4096];
            (void)::recv(fd, request, sizeof request, 0);
            size_t sent = 0;
            while (sent < m_Answer.size()) {
                // send may accept just a part, so the loop goes on from where it stopped.
                // MSG_NOSIGNAL turns a client that has hung up, as one does on passing its limit,
                // into an error result; without it SIGPIPE would end the whole test program.
                const ssize_t n =
                    ::send(fd, m_Answer.data() + sent, m_Answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            ::close(fd);
        });
    }
    // On Linux the shutdown wakes a thread still waiting in accept, so the join cannot hang when
    // no client came. The socket is closed after the join, when the thread no longer uses it.
    ~RawAnswer() {
        ::shutdown(m_Listen, SHUT_RDWR);
        if (m_Thread.joinable())
            m_Thread.join();
        ::close(m_Listen);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }

private:
    std::string m_Answer;
    int m_Listen = -1;
    uint16_t m_Port = 0;
    std::thread m_Thread;
};

// A declared Content-Length reserves no more than a small first block, so a hostile length
// costs nothing; a body declared or grown past the limit fails with its reason, and one within
// it arrives whole.
TEST(WWWConnection, ResponseBodiesGrowAsTheyArriveUpToTheLimit) {
    struct Case {
        const char* name;
        std::string answer;
        size_t limit;
        std::vector<std::string> events;
        size_t kept; // bytes the connection holds at the end
    };
    const std::string body(3000, 'x');
    // With a declared length the request fails at once, as 3000 is more than 2048; without one the
    // expected length is 0 and the failure comes when the arriving bytes pass the limit. A body
    // exactly as long as the limit, 3000 of 3000, is accepted.
    const Case cases[] = {
        {"hostile length, little data",
         "HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nabc",
         kDefaultWebResponseLimit,
         {"response 200 2000000000", "failure Response body too large: more than 268435456 bytes"},
         0},
        {"declared past the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body,
         2048,
         {"response 200 3000", "failure Response body too large: more than 2048 bytes"},
         0},
        {"grown past the limit",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body,
         2048,
         {"response 200 0", "failure Response body too large: more than 2048 bytes"},
         0},
        {"within the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body,
         3000,
         {"response 200 3000", "data", "finished"},
         3000},
    };
    for (const Case& c : cases) {
        // A new server for each case, since each answers a single connection. It outlives the
        // connection, which is closed before the end of the loop body.
        RawAnswer server(c.answer);
        SetWebResponseLimit(c.limit);
        RequestRecorder recorder;
        WWWConnection* connection = WWWConnection::OpenGet(&recorder, {}, server.Url().c_str());
        RunUntilEnded(connection, recorder);
        // Data that arrived before the limit was passed may have been reported; drop it.
        std::vector<std::string> events;
        for (const std::string& event : recorder.events)
            if (event != "data" || c.kept > 0)
                events.push_back(event);
        EXPECT_EQ(events, c.events) << c.name;
        if (c.kept > 0)
            EXPECT_EQ(connection->DataLength(), c.kept) << c.name;
        else
            EXPECT_LE(connection->DataLength(), c.limit) << c.name;
        // The larger of the two counts because the first block may exceed a very small limit. In
        // the first case the bound is 268435456, far below the 2000000000 the server announced.
        EXPECT_LE(connection->DataCapacity(), std::max(c.limit, kWebResponseReserve)) << c.name;
        WWWConnection::Close(connection);
    }
    // The limit is shared by all connections, so the default is put back for the other tests.
    SetWebResponseLimit(kDefaultWebResponseLimit);
    EXPECT_EQ(WebResponseLimit(), kDefaultWebResponseLimit);
}

} // namespace
