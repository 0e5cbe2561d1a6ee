// The geolocation bridge end to end: script Locators over the native half against a service on
// 127.0.0.1, the replies reaching each Locator on the main thread and the analytics client
// through the notification.
#include "Geolocation/VornGeolocation.h"
#include "Platform/Geolocation/Locator.h"
#include "VornAnalytic/VornAnalytic.h"

#include "Host/MainRunLoop.h"
#include "Preferences/TypedFileStore.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include "../../VornAnalytic/tests/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace {

using Vorn::Geolocation::GeolocationReply;
using Vorn::Geolocation::Locator;

void RegisterAll(ferrox::Image& image) {
    Vorn::Geolocation::RegisterGeolocationClasses(image);
}

std::vector<std::string> g_Replies;

std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

class RecordingStream final : public RecordStream {
public:
    void PutRecord(std::string record, const std::string&) override {
        records.push_back(std::move(record));
    }
    void SubmitRecords() override {}
    std::string UserId() const override { return {}; }
    std::vector<std::string> records;
};

class GeolocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        g_Replies.clear();
        const auto folder =
            std::filesystem::temp_directory_path() / ("tarnwick-geo-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        defaults = std::make_unique<Platform::TypedFileStore>((folder / "defaults.db").string());
        VornAnalyticEnvironment env;
        env.userDefaults = defaults.get();
        env.stream = &stream;
        env.log = [](const std::string&) {};
        analytics = std::make_unique<VornAnalytic>(env);
        analytics->StartSession(1, "", "", "", "", false, "events", "tarnwick", "dev");
        server.EchoPath();
    }
    void TearDown() override {
        kit.Clear();
        Platform::GetMainRunLoop().RunPending();
    }

    // Runs the main run loop until `done` holds (at most a few seconds of waiting).
    template <class Done> bool RunUntil(Done done) {
        for (int i = 0; i < 1000 && !static_cast<bool>(done()); ++i) {
            Platform::GetMainRunLoop().RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Platform::GetMainRunLoop().RunPending();
        return static_cast<bool>(done());
    }

    static ferrox::Ref<GeolocationReply> Recorder() {
        return GeolocationReply::Static([](bool ok, ferrox::StringRef data) {
            g_Replies.push_back((ok ? "ok " : "failed ") + U(data));
        });
    }

    LocalHttpServer server;
    std::vector<std::string> logs;
    VornGeolocationKit kit{[this](const std::string& line) { logs.push_back(line); }};
    ScopedServiceInstall<Vorn::Geolocation::GeolocationNative> installed{
        Vorn::Geolocation::GeolocationNativeSlot(), kit};
    std::unique_ptr<Platform::TypedFileStore> defaults;
    RecordingStream stream;
    std::unique_ptr<VornAnalytic> analytics;
};

TEST_F(GeolocationTest, EachLocatorGetsItsOwnReplyOnlyAfterStart) {
    const std::int32_t before = Locator::platform::InstanceCounter();
    auto first = Locator::New(ferrox::NewString(server.URL("/one")).Get(), Recorder().Get());
    auto second = Locator::New(ferrox::NewString(server.URL("/two")).Get());
    EXPECT_EQ(first->InstanceId(), before + 1);
    EXPECT_EQ(second->InstanceId(), before + 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.Requests().empty()); // nothing is sent before Start

    second->Start();
    first->Start();
    ASSERT_TRUE(RunUntil([&] { return first->geoData && second->geoData; }));
    EXPECT_EQ(U(first->geoData), "{\"path\":\"/one\"}");
    EXPECT_EQ(U(second->geoData), "{\"path\":\"/two\"}"); // no callback, still updated
    EXPECT_EQ(U(first->errorMessage), "<null>");
    EXPECT_EQ(g_Replies, std::vector<std::string>{"ok {\"path\":\"/one\"}"});
    ASSERT_EQ(stream.records.size(), 2u); // both replies became records
    EXPECT_NE(stream.records[0].find("\"st1\":\"IP_LOOKUP\""), std::string::npos);
}

TEST_F(GeolocationTest, AFailureSetsTheErrorAndSendsNoNotification) {
    std::string deadURL;
    {
        LocalHttpServer gone;
        deadURL = gone.URL("/nobody");
    }
    auto locator = Locator::New(ferrox::NewString(deadURL).Get(), Recorder().Get());
    locator->Start();
    ASSERT_TRUE(RunUntil([&] { return !g_Replies.empty(); }));
    EXPECT_EQ(U(locator->geoData), "<null>");
    EXPECT_NE(U(locator->errorMessage), "<null>");
    EXPECT_EQ(g_Replies[0].rfind("failed ", 0), 0u);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("[Geolocation] Error connecting to the service: ", 0), 0u);
    EXPECT_TRUE(stream.records.empty());

    LocalHttpServer plain;
    plain.Answer(503, "busy");
    auto busy = Locator::New(ferrox::NewString(plain.URL("/x")).Get());
    busy->Start();
    ASSERT_TRUE(RunUntil([&] { return busy->errorMessage; }));
    EXPECT_EQ(U(busy->errorMessage), "the service answered 503");
}

TEST_F(GeolocationTest, ACollectedLocatorGetsNoCallbackButTheRecordIsMade) {
    {
        auto locator = Locator::New(ferrox::NewString(server.URL("/gone")).Get(), Recorder().Get());
        locator->Start();
    }
    ferrox::CollectCycles();
    ASSERT_TRUE(RunUntil([&] { return !stream.records.empty(); }));
    EXPECT_TRUE(g_Replies.empty());
    EXPECT_NE(stream.records[0].find("\"json_data\":{\"path\":\"/gone\"}"), std::string::npos);
}

TEST_F(GeolocationTest, ScriptFailuresInTheCallbackStopAtTheWrapper) {
    auto throwing = GeolocationReply::Static(
        [](bool, ferrox::StringRef) { ferrox::Throw<System::InvalidOperationException>("boom"); });
    auto locator = Locator::New(ferrox::NewString(server.URL("/t")).Get(), throwing.Get());
    locator->Start();
    ASSERT_TRUE(RunUntil([&] { return locator->geoData; }));
    // A number that was never given is a script failure too; the wrapper logs it and returns.
    Locator::platform::CallbackEntry(987654, true, "x");
    EXPECT_THROW(Locator::platform::Callback(987654, true, nullptr), ferrox::ScriptException);
}

TEST_F(GeolocationTest, ANullInstanceFailsAfterTheCounterMoved) {
    const std::int32_t before = Locator::platform::InstanceCounter();
    EXPECT_THROW(Locator::platform::Init(nullptr, nullptr), ferrox::ScriptException);
    EXPECT_EQ(Locator::platform::InstanceCounter(), before + 1);
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
