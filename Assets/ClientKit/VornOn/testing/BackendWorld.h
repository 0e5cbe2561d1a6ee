// The real backend side of the client kit's tests: the backend facade and client against the
// loopback edge peer on 127.0.0.1, memory stores for the player preferences and the keychain,
// the client-kit timer on the stepped engine double with a stepped engine clock, the online
// port and the main queue. A frame is one engine frame (the port's Think, the queue, the
// commands); time moves only when the test says so.
#pragma once

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "EdgePeer.h"
#include "FakeEngine.h"
#include "FakeEngineTime.h"
#include "Vornon/Facade/VornonPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::ClientKit::Testing {

class MemoryPreferences final : public Vornon::PlayerPreferences {
public:
    std::map<std::string, std::string> values;
    std::map<std::string, int> reads;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void Save() override {}
};

class MemoryCredentials final : public Vornon::CredentialStore {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override {
        values[key] = value;
        return true;
    }
    void Delete(const std::string& key) override { values.erase(key); }
};

// Records the issues the dispatcher shows; the test answers them.
struct IssueRecorder {
    std::vector<ferrox::Ref<Issues::Issue>> shown;
    std::vector<ferrox::Ref<Issues::IssueResultHandler>> answers;
    // Answers the oldest unanswered issue.
    void Answer(Issues::IssueDialogResult result);
};

class BackendWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The backend client and facade back to a fresh state (they are process singletons).
    static void ResetBackend();
    // One engine frame of `seconds` (game and real time).
    void Frame(float seconds = 0.0f);
    // Frames (each advancing the clocks by `step`) until `done` holds; false after 15 s of real
    // time (so a broken backend fails the test instead of hanging it).
    bool PumpUntil(const std::function<bool()>& done, float step = 0.0f);
    // Starts the port (Init), points the client at the peer, and waits for the authentication.
    bool Authenticate();
    // A new online port over the peer's coordinates.
    ferrox::Ref<VornOn::VornOnPort> MakePort();
    // The number of Login calls so far (each reads the stored login type once).
    int LoginCalls() const;

    ferrox::Ref<System::Object> Obj(System::Object* o) { return ferrox::Ref<System::Object>(o); }
    ferrox::Ref<System::Object> TimerObject() { return Obj(timer.Get()); }

    Testing::FakeEngine engine;
    UI::GameActions::Testing::FakeEngineTime clock;
    MemoryPreferences prefs;
    MemoryCredentials keychain;
    std::unique_ptr<ScopedServiceInstall<Vornon::PlayerPreferences>> installPrefs;
    std::unique_ptr<ScopedServiceInstall<Vornon::CredentialStore>> installKeychain;
    std::unique_ptr<VornonTests::EdgePeer> peer;
    ferrox::Ref<Common::Timer> timer;
    ferrox::Ref<VornOn::VornOnPort> port;
    ferrox::Ref<Operations::MainQueue> queue;
    ferrox::Ref<Issues::IssueDispatcher> dispatcher;
    IssueRecorder issues;
};

// The issue factory of the tests: a new plain issue named after the key.
ferrox::Ref<Issues::IssueFactory> TestIssueFactory();

// Registers the classes the client kit's backend tests need, in the game image.
void RegisterBackendWorldClasses(ferrox::Image& image);
// Adds the run-time environment (backend image and game image) of a test program; `extra`
// registers the program's own classes after the shared ones. In a joined test program it starts
// the run time only in the process of the member whose source calls it.
void AddBackendRuntime(void (*extra)(ferrox::Image&), const char* callerFile = __builtin_FILE());

} // namespace Vorn::ClientKit::Testing
