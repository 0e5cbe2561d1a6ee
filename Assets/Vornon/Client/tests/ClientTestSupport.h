// A backend client wired to recorders of its events, and a pump that runs its frames until a
// condition holds (bounded, so a broken client fails the test instead of hanging it).
#pragma once

#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Client/VornonClient.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::VornonTests {

struct Recorded {
    std::mutex lock;
    std::vector<std::string> logs;
    std::vector<bool> connected;
    std::vector<Vornon::DisconnectReason> disconnects;
    std::vector<std::string> exceptions;
    std::vector<ferrox::ObjectRef> messages;
    int heartbeats = 0;

    // The log lines so far: the transport's threads log too, so they are copied under the lock.
    std::vector<std::string> Logs() {
        std::lock_guard guard(lock);
        return logs;
    }
    bool HasLog(const std::string& part) {
        std::lock_guard guard(lock);
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

Recorded& Events();

// The test-only classes of the client tests (the refusing connection of ClientTests.cpp).
void RegisterClientTestClasses(ferrox::Image& image);

// The fake monotonic clock the time-out tests step by hand.
inline std::atomic<std::int64_t> g_FakeTicks{0};
inline std::int64_t FakeTicks() {
    return g_FakeTicks.load();
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs Think until `done` holds; false after 10 s of real time.
    bool Pump(const std::function<bool()>& done);
    // Connects straight to the peer's port (no load balancer) and waits for the handshake.
    bool ConnectTo(std::uint16_t port, const char* host = "127.0.0.1");

    ferrox::Ref<Vornon::VornonClient> client;
};

} // namespace Vorn::VornonTests
