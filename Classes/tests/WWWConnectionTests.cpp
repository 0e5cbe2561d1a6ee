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
class Recorder : public WebRequestReports {
public:
    std::vector<std::string> events;
    bool ended = false;
    std::string headers;
    int status = 0;
    void OnResponse(int s, int expected, const char* h) override {
        status = s;
        headers = h != nullptr ? h : "";
        events.push_back("response " + std::to_string(s) + " " + std::to_string(expected));
    }
    void OnStatusError(int s, const char* text) override {
        events.push_back("status-error " + std::to_string(s) + " " + text);
    }
    void OnData(size_t received, int) override {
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
void RunUntilEnded(WWWConnection* connection, Recorder& recorder) {
    for (int i = 0; i < 2000 && !recorder.ended && ActiveWebConnectionCount() > 0; ++i)
        WaitWebConnections(10);
    (void)connection;
}

#define REQUIRE_SERVER()                                                                           \
    if (TestWebServer() == nullptr)                                                                \
    GTEST_SKIP() << "no local nginx"

TEST(WWWConnection, StatusesAndTheirReports) {
    REQUIRE_SERVER();
    struct Case {
        const char* path;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"/status/200", {"response 200 2", "data", "finished"}},
        {"/status/299", {"response 299 3", "data", "finished"}},
        {"/status/204", {"response 204 0", "finished"}},
        {"/status/300", {"status-error 300 multiple choices", "response 300 7"}},
        {"/missing.txt", {"status-error 404 not found", "response 404 153"}},
        {"/hello.txt", {"response 200 11", "data", "finished"}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url(c.path).c_str());
        RunUntilEnded(connection, recorder);
        EXPECT_EQ(recorder.events, c.events) << c.path;
        WWWConnection::Close(connection);
    }
}

TEST(WWWConnection, StatusBelowTwoHundredIsAnError) {
    REQUIRE_SERVER();
    Recorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/status/199").c_str());
    RunUntilEnded(connection, recorder);
    // nginx sends 199 as a final answer; curl may treat a 1xx as interim and then fail.
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_TRUE(recorder.events[0].rfind("status-error 199", 0) == 0 ||
                recorder.events[0].rfind("failure", 0) == 0)
        << recorder.events[0];
    WWWConnection::Close(connection);
}

TEST(WWWConnection, ResponseHeadersAndData) {
    REQUIRE_SERVER();
    Recorder recorder;
    WWWConnection* connection = WWWConnection::OpenGet(&recorder, {{"X-Agent", "7"}},
                                                       TestWebServer()->Url("/hello.txt").c_str());
    RunUntilEnded(connection, recorder);
    EXPECT_NE(recorder.headers.find("Content-Length: 11\n"), std::string::npos);
    ASSERT_EQ(connection->DataLength(), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(connection->DataBytes()), 11),
              "hello world");
    WWWConnection::Close(connection);
}

TEST(WWWConnection, PostCarriesItsOwnContentLength) {
    REQUIRE_SERVER();
    Recorder recorder;
    WWWConnection* connection = WWWConnection::OpenPost(
        &recorder, {{"Content-Length", "99"}, {"Content-Type", "text/plain"}},
        TestWebServer()->Url("/echo-length").c_str(), "12345", 5);
    RunUntilEnded(connection, recorder);
    ASSERT_EQ(recorder.events.back(), "finished");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(connection->DataBytes()),
                          connection->DataLength()),
              "5");
    EXPECT_EQ(recorder.uploaded, 5);
    WWWConnection::Close(connection);
}

TEST(WWWConnection, CredentialsFromTheURLAreOfferedOnce) {
    REQUIRE_SERVER();
    struct Case {
        const char* userInfo;
        int status;
    };
    const Case cases[] = {
        {"agent:secret@", 200}, {"agent:wrong@", 401}, {"agent@", 401}, {"", 401}};
    for (const Case& c : cases) {
        Recorder recorder;
        WWWConnection* connection = WWWConnection::OpenGet(
            &recorder, {}, TestWebServer()->Url("/private/hello.txt", false, c.userInfo).c_str());
        EXPECT_EQ(connection->URL(), TestWebServer()->Url("/private/hello.txt"));
        RunUntilEnded(connection, recorder);
        EXPECT_EQ(recorder.status, c.status) << c.userInfo;
        WWWConnection::Close(connection);
    }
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
    const Case cases[] = {
        {"http://a:b@host:8080/p/q?x=1#frag", "http://host:8080/p/q?x=1#frag", "a", true, "b",
         true},
        {"http://name@host/p", "http://host/p", "name", true, "", false},
        {"http://host/p", "http://host/p", "", false, "", false},
        {"https://us%40er:p%3Ass@h", "https://h", "us@er", true, "p:ss", true},
    };
    for (const Case& c : cases) {
        std::string stripped, user, password;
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
    Recorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {{"Bad\r\nHeader", "x"}}, "http://a:b@127.0.0.1:1/");
    EXPECT_EQ(connection->User(), "a");
    EXPECT_EQ(connection->Password(), "b");
    WWWConnection::Close(connection);
    EXPECT_EQ(ActiveWebConnectionCount(), 0);
}

TEST(WWWConnection, HeadersWithLineBreaksOrNulAreRefused) {
    const WebHeaders bad[] = {
        {{"X-A", "v\r\nInjected: 1"}}, {{"X\nB", "v"}}, {{"X-C", std::string("a\0b", 3)}}};
    for (const WebHeaders& headers : bad) {
        Recorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, headers, "http://127.0.0.1:1/");
        EXPECT_FALSE(connection->IsRunning());
        PollWebConnections();
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].rfind("failure Invalid request header", 0), 0u);
        WWWConnection::Close(connection);
    }
}

TEST(WWWConnection, AbortStopsAfterTheChunkInHand) {
    REQUIRE_SERVER();
    Recorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/big.bin").c_str());
    connection->RequestAbort();
    RunUntilEnded(connection, recorder);
    for (int i = 0; i < 5; ++i)
        WaitWebConnections(10);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200 4194304", "data"}));
    EXPECT_GT(connection->DataLength(), 0u);
    EXPECT_LT(connection->DataLength(), 4194304u);
    EXPECT_FALSE(connection->IsRunning());
    WWWConnection::Close(connection);
}

TEST(WWWConnection, SelfSignedCertificatesOnlyWhenTrusted) {
    REQUIRE_SERVER();
    {
        Recorder recorder;
        WWWConnection* connection =
            WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/hello.txt", true).c_str());
        RunUntilEnded(connection, recorder);
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].rfind("failure", 0), 0u);
        WWWConnection::Close(connection);
    }
    SetTrustedCertificatesFile((TestWebServer()->root / "cert.pem").string());
    SetUseSelfSignedCertificateConnections(true);
    Recorder recorder;
    WWWConnection* connection =
        WWWConnection::OpenGet(&recorder, {}, TestWebServer()->Url("/hello.txt", true).c_str());
    RunUntilEnded(connection, recorder);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200 11", "data", "finished"}));
    WWWConnection::Close(connection);
    SetUseSelfSignedCertificateConnections(false);
    SetTrustedCertificatesFile("");
}

} // namespace
