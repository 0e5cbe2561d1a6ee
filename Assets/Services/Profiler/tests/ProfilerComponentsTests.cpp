// The simple profiler family on the booted engine: the collector's periods and cache, the data
// sources' keys, the stores called with the full cache, the profiler removing itself on a
// platform not listed, the missing-component errors, the checker removing the profiler's object
// when it starts, and the switched-off frame counter.
#include "Services/Profiler/ProfilerComponents.h"
#include "Services/Profiler/ProfilerSpyComponents.h"

#include "EngineApiTest.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {

// Keeps the lines of every cache it is given, one list per call.
class RecordingStore final : public FPSMemStore {
    FERROX_CLASS(RecordingStore, FPSMemStore)
public:
    RecordingStore() = default;
    void Store(const std::vector<FPSMemRecord>& records) override {
        std::vector<std::string> lines;
        for (const FPSMemRecord& record : records)
            lines.push_back(FPSMemStoreConsole::LineOf(record));
        calls.push_back(lines);
    }
    // The outer index is the call, the inner one the record: calls[1][0] is the first record of
    // the second call.
    std::vector<std::vector<std::string>> calls;
};
FERROX_DESCRIBE(RecordingStore) {}

// The spy and web test sources define these two functions. They are declared here because the one
// image at the end of this file registers the test classes of all three sources.
void RegisterProfilerSpyTestClasses(ferrox::Image& image);
void RegisterProfilerWebTestClasses(ferrox::Image& image);

namespace {

std::vector<std::string> Keys(const FPSMemRecord& record) {
    std::vector<std::string> keys;
    for (const FPSMemRecord::Pair& pair : record.Data())
        keys.push_back(pair.first);
    return keys;
}

class ProfilerTest : public EngineApiTest {
protected:
    // Some tests destroy the object themselves, hence the IsAlive check. The object has to go
    // before the base class tears the engine down.
    void TearDown() override {
        if (go && OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // The profiler object as a scene holds it: the components are added while it is inactive
    // and wake together when it becomes active.
    void MakeProfiler(bool listed, int cacheSize, CollectorType type, int period,
                      bool withData = true, bool withStore = true) {
        go = OndraEngine::GameObject::New(S("Profiler").Get());
        go->SetActive(false);
        checker = go->AddComponent<FPSMemChecker>();
        if (withData) {
            go->AddComponent<FPSMemDataBase>();
            go->AddComponent<FPSMemDataPlatform>();
            go->AddComponent<FPSMemDataScene>();
        }
        if (withStore)
            store = go->AddComponent<RecordingStore>();
        collector = go->AddComponent<FPSMemCollector>();
        collector->CacheSize = cacheSize;
        collector->CollectorTypeValue = type;
        collector->CollectPeriod = period;
        // An unlisted profiler gets a list naming just a platform other than the one the tests run
        // on. A listed one gets the running platform, whatever that is.
        if (!listed)
            collector->Platforms = {OndraEngine::RuntimePlatform::PS3};
        else
            collector->Platforms.push_back(OndraEngine::Application::get_platform());
        go->SetActive(true);
        // Start is called by hand so that the tests can drive Update directly. Running a frame
        // instead would also start the checker, which zeroes its figures and removes the object.
        collector->Start();
        // Known figures, set after waking, so that the lines can be searched for "fps: 30, mem:
        // 120".
        checker->SetFigures(30, 120);
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<FPSMemChecker> checker;
    ferrox::Ref<RecordingStore> store;
    ferrox::Ref<FPSMemCollector> collector;
};

// A cache of one record is full after every sample, so two updates make two calls, and the same
// single record is used again.
TEST_F(ProfilerTest, WithOneRecordTheStoresGetEverySample) {
    MakeProfiler(true, 1, CollectorType::PER_FRAME, 1);
    collector->Update();
    collector->Update();
    ASSERT_EQ(store->calls.size(), 2u);
    ASSERT_EQ(collector->Records().size(), 1u);
    EXPECT_EQ(Keys(collector->Records()[0]),
              (std::vector<std::string>{"timestamp", "fps", "mem", "platform", "scene"}));
    // The timestamp opens the line and changes from run to run, so the search starts at the fps
    // key. The scene's name is left open too.
    const std::string line = store->calls[1][0];
    EXPECT_NE(line.find(", fps: 30, mem: 120, platform: " +
                        ferrox::corlib::EnumName(OndraEngine::Application::get_platform()) +
                        ", scene: "),
              std::string::npos)
        << line;
}

TEST_F(ProfilerTest, FramePeriodsAndTheCacheDecideWhenTheStoresAreCalled) {
    struct Case {
        int cacheSize, period, updates;
        std::size_t calls;
    };
    // With period 2 a record is filled on every second update, so three records take six updates:
    // 5 give no call, 6 give one and 12 give two. With period 1 and two records, 3 updates give
    // one call and leave one sample waiting. A cache size of 0 still calls the stores on every
    // update.
    for (const Case& c : {Case{3, 2, 5, 0}, Case{3, 2, 6, 1}, Case{3, 2, 12, 2}, Case{2, 1, 3, 1},
                          Case{0, 1, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.cacheSize) + "/" + std::to_string(c.period) + "/" +
                     std::to_string(c.updates));
        MakeProfiler(true, c.cacheSize, CollectorType::PER_FRAME, c.period);
        for (int i = 0; i < c.updates; ++i)
            collector->Update();
        EXPECT_EQ(store->calls.size(), c.calls);
        for (const auto& call : store->calls)
            EXPECT_EQ(call.size(), collector->Records().size());
        // MakeProfiler overwrites the handle and TearDown destroys just the last object, so each
        // case has to remove its own.
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(ProfilerTest, SecondPeriodsFollowTheRealClock) {
    MakeProfiler(true, 1, CollectorType::PER_SECOND, 3600);
    collector->Update();
    EXPECT_TRUE(store->calls.empty()); // an hour has not passed
    OndraEngine::Object::DestroyImmediate(go.Get());
    // A period of 0 seconds has always passed, so each update takes a sample and calls the stores.
    MakeProfiler(true, 1, CollectorType::PER_SECOND, 0);
    collector->Update();
    collector->Update();
    EXPECT_EQ(store->calls.size(), 2u);
}

TEST_F(ProfilerTest, OnAPlatformNotListedTheProfilerRemovesItself) {
    MakeProfiler(false, 1, CollectorType::PER_FRAME, 1);
    collector->Update();
    EXPECT_TRUE(store->calls.empty());
    // The checker would remove the whole object when it starts: take it away first.
    OndraEngine::Object::DestroyImmediate(checker.Get());
    // The removals are checked after a full frame. The game object itself stays: the simple
    // collector takes away the profiler's components, unlike the spy collector, which ends its
    // whole object.
    Frame();
    EXPECT_TRUE(OndraEngine::IsAlive(go));
    EXPECT_FALSE(OndraEngine::IsAlive(collector));
    EXPECT_FALSE(OndraEngine::IsAlive(store));
    EXPECT_EQ(go->GetComponent<FPSMemDataBase>().Get(), nullptr);
    EXPECT_EQ(go->GetComponent<FPSMemDataScene>().Get(), nullptr);
}

TEST_F(ProfilerTest, MissingDataOrStoresAreLogged) {
    MakeProfiler(true, 1, CollectorType::PER_FRAME, 1, false, false);
    EXPECT_EQ(log->Count("FpsMemCollector requires FPSMemData component on same GameObject"), 1);
    EXPECT_EQ(log->Count("FpsMemCollector requires FPSMemStore component on same GameObject"), 1);
    // With no source and no store, an update must still go through: the missing parts are logged,
    // not thrown.
    EXPECT_NO_THROW(collector->Update());
}

TEST_F(ProfilerTest, ADataSourceWithoutACheckerIsLogged) {
    go = OndraEngine::GameObject::New(S("Profiler").Get());
    // This object is active, so the source wakes as it is added and its error is in the log at
    // once.
    go->AddComponent<FPSMemDataBase>();
    EXPECT_EQ(log->Count("FpsMemDataSimple requires FPSMemChecker component on same GameObject"),
              1);
}

TEST_F(ProfilerTest, TheCheckerZeroesItsFiguresAndRemovesTheProfilerWhenItStarts) {
    MakeProfiler(true, 1, CollectorType::PER_FRAME, 1);
    EXPECT_EQ(checker->get_FPS(), 30);
    // The figures set by hand hold until this frame, which starts the checker and zeroes them. The
    // object is gone after the next one.
    Frame();
    EXPECT_EQ(checker->get_FPS(), 0);
    EXPECT_EQ(checker->get_Memory(), 0);
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(go));
}

TEST_F(ProfilerTest, TheFrameCounterIsSwitchedOff) {
    go = OndraEngine::GameObject::New(S("Counter").Get());
    auto counter = go->AddComponent<FpsCounter>();
    // Both overloads give the fixed text, whatever text is passed in.
    EXPECT_EQ(Text(counter->GetText(S("60 fps"))), "(disabled)");
    EXPECT_EQ(Text(counter->GetText()), "(disabled)");
    counter->Reset();
    EXPECT_FLOAT_EQ(counter->updateInterval, 0.25f);
}

} // namespace
} // namespace Vorn::Tarnwick::Services

const EngineApiTestImage& EngineApiTestGameImage() {
    // A function-local static: the image is built on the first call, and later calls return the
    // same one.
    static const EngineApiTestImage image{
        "ProfilerTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Services::RegisterProfilerClasses(image);
            Vorn::Tarnwick::Services::RegisterProfilerSpyClasses(image);
            Vorn::Tarnwick::Services::RegisterProfilerSpyTestClasses(image);
            Vorn::Tarnwick::Services::RegisterProfilerWebTestClasses(image);
            // Registered directly, since RecordingStore is defined in this source and has no
            // register function of its own.
            ferrox::RegisterClass<Vorn::Tarnwick::Services::RecordingStore>(
                image, "Vorn.Tarnwick.Services.Tests");
        },
        nullptr};
    return image;
}
