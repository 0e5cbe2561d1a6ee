// The web request on a stepped clock: completed once the request ends or 7 s pass, its
// completion set twice calls only the second callback, once.
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Client/WebRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Vorn::Vornon {
namespace {

std::atomic<std::int64_t> g_Ticks{0};
std::int64_t Ticks() {
    return g_Ticks.load();
}

// A loopback port that takes connections into its backlog and never answers.
struct SilentServer {
    int fd = -1;
    std::uint16_t port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd >= 0)
            ::close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Ticks = 1'000'000'000;
        SetMonotonicSource(&Ticks);
    }
    void TearDown() override { SetMonotonicSource(nullptr); }
};

TEST_F(WebRequestTest, AnUnansweredRequestCompletesAfterSevenSecondsWithoutText) {
    SilentServer server;
    auto request = WebRequest::Start("get", server.Url());
    std::vector<std::function<bool()>> polls;
    int completions = 0;
    request->set_onWebRequestComplete(
        [&](WebRequest& done) {
            ++completions;
            EXPECT_FALSE(done.text());
        },
        [&](std::function<bool()> poll) { polls.push_back(poll); });
    ASSERT_EQ(polls.size(), 1u);
    g_Ticks += 69'999'999;
    // The worker's own limit is 7 s of real time; only a request still in flight is asked.
    if (!request->isDone()) {
        EXPECT_FALSE(polls[0]());
        EXPECT_EQ(completions, 0);
    }
    g_Ticks += 1;
    EXPECT_TRUE(polls[0]());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(request->text());
    // Closing the port resets the waiting connection, so the worker ends with the test.
    ::close(server.fd);
    server.fd = -1;
    request->Join();
}

// Whether `fd` becomes readable within a bound that only a broken run reaches.
bool ReadableSoon(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 60'000) == 1;
}

TEST_F(WebRequestTest, ATimedOutRequestStopsAndJoinsItsWorkerWhenReleased) {
    SilentServer server;
    auto request = WebRequest::Start("get", server.Url());
    // The worker's connection is in the server's backlog: the transfer is under way.
    ASSERT_TRUE(ReadableSoon(server.fd));
    std::vector<std::function<bool()>> polls;
    int completions = 0;
    request->set_onWebRequestComplete([&](WebRequest&) { ++completions; },
                                      [&](std::function<bool()> poll) { polls.push_back(poll); });
    g_Ticks += 70'000'000;
    ASSERT_TRUE(polls[0]());
    EXPECT_EQ(completions, 1);
    // The peer never answers. Dropping every reference frees the request (the worker holds
    // none) and its release stops and joins the worker, which closes its connection.
    ferrox::WeakRef<WebRequest> weak(request.Get());
    polls.clear();
    request = nullptr;
    EXPECT_EQ(weak.Lock(), nullptr);
    const int accepted = ::accept(server.fd, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    // Whatever request bytes came first, the stream then ends: the worker closed it.
    char bytes[512];
    ssize_t got = 0;
    do {
        ASSERT_TRUE(ReadableSoon(accepted));
        got = ::recv(accepted, bytes, sizeof bytes, 0);
    } while (got > 0);
    EXPECT_EQ(got, 0);
    ::close(accepted);
}

TEST_F(WebRequestTest, ASecondCallbackReplacesTheFirstWithoutASecondPoll) {
    SilentServer closed;
    const std::string url = closed.Url();
    ::close(closed.fd); // nothing listens: the request fails at once
    closed.fd = -1;
    auto request = WebRequest::Start("get", url);
    std::vector<std::function<bool()>> polls;
    auto poll = [&](std::function<bool()> p) { polls.push_back(p); };
    std::string called;
    request->set_onWebRequestComplete([&](WebRequest&) { called += "first"; }, poll);
    request->set_onWebRequestComplete([&](WebRequest&) { called += "second"; }, poll);
    ASSERT_EQ(polls.size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(polls[0]());
    EXPECT_EQ(called, "second");
    EXPECT_FALSE(request->text()); // a failed request has no response
    polls[0]();
    EXPECT_EQ(called, "second");
}

// The request as the peer reads it: the method, each header in the given order and the body;
// the answer's body comes back as the request's text once it is done.
TEST_F(WebRequestTest, SendsMethodHeadersInOrderAndBodyAndReadsTheAnswer) {
    SilentServer server;
    auto request = WebRequest::Start("post", server.Url(),
                                     {{"zeta", "1"}, {"alpha", "2"}, {"playerId", "p-7"}},
                                     std::string("{\"a\":1}"));
    ASSERT_TRUE(ReadableSoon(server.fd));
    const int peer = ::accept(server.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Read until the blank line and the body's seven bytes after it.
    std::string received;
    while (received.find("\r\n\r\n") == std::string::npos ||
           received.size() < received.find("\r\n\r\n") + 4 + 7) {
        ASSERT_TRUE(ReadableSoon(peer)) << received;
        char bytes[512];
        const ssize_t got = ::recv(peer, bytes, sizeof bytes, 0);
        ASSERT_GT(got, 0) << received;
        received.append(bytes, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(received.rfind("POST / HTTP/1.1\r\n", 0), 0u) << received;
    const auto zeta = received.find("\r\nzeta: 1\r\n");
    const auto alpha = received.find("\r\nalpha: 2\r\n");
    const auto player = received.find("\r\nplayerId: p-7\r\n");
    ASSERT_NE(zeta, std::string::npos) << received;
    ASSERT_NE(alpha, std::string::npos) << received;
    ASSERT_NE(player, std::string::npos) << received;
    EXPECT_LT(zeta, alpha);
    EXPECT_LT(alpha, player);
    EXPECT_EQ(received.substr(received.find("\r\n\r\n") + 4), "{\"a\":1}");
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                               "caf\xC3\xA9 ok!";
    ASSERT_EQ(::send(peer, answer.data(), answer.size(), 0), static_cast<ssize_t>(answer.size()));
    ::close(peer);
    std::vector<std::function<bool()>> polls;
    std::optional<std::string> seen;
    request->set_onWebRequestComplete([&](WebRequest& done) { seen = done.text(); },
                                      [&](std::function<bool()> poll) { polls.push_back(poll); });
    // The clock stands still: only the request's own end completes it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(polls[0]());
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, "caf\xC3\xA9 ok!");
    EXPECT_EQ(request->statusCode(), 200);
}

} // namespace
} // namespace Vorn::Vornon
