// The extended profiler family: one collector for the run, every sample stamped with the
// identity, custom events gathered into the sample being filled (a repeated event as a list),
// the loading times in milliseconds, the scene keys, and the missing-instance errors.
#include "Services/Profiler/ProfilerSpyComponents.h"

#include "EngineApiTest.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {

// Keeps the lines of every cache it is given, one list per call.
class RecordingSpyStore final : public FPSMemSpyStore {
    FERROX_CLASS(RecordingSpyStore, FPSMemSpyStore)
public:
    RecordingSpyStore() = default;
    void Store(const std::vector<FPSMemSpyRecord>& records) override {
        std::vector<std::string> lines;
        for (const FPSMemSpyRecord& record : records)
            lines.push_back(FPSMemStoreConsole::LineOf(record));
        calls.push_back(lines);
    }
    // One entry per Store call, holding the lines of that call's records in order.
    std::vector<std::vector<std::string>> calls;
};
FERROX_DESCRIBE(RecordingSpyStore) {}

// Called while the shared test image is built, in the simple profiler's test source.
void RegisterProfilerSpyTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingSpyStore>(image, "Vorn.Tarnwick.Services.Tests");
}

namespace {

class ProfilerSpyTest : public EngineApiTest {
protected:
    void TearDown() override {
        // Either handle may be null, or its object may already have been destroyed by the test or
        // by the profiler itself, so both are checked before destroying.
        for (auto* object : {&go, &second})
            if (*object && OndraEngine::IsAlive(*object))
                OndraEngine::Object::DestroyImmediate(object->Get());
        EngineApiTest::TearDown();
    }
    // Components added while the object is inactive wake together when it becomes active.
    ferrox::Ref<OndraEngine::GameObject> MakeProfiler(int cacheSize) {
        // Each call overwrites the fixture's checker, store, collector and custom handles. A test
        // that builds two profilers must first copy those of the first.
        auto object = OndraEngine::GameObject::New(S("Profiler").Get());
        object->SetActive(false);
        checker = object->AddComponent<FPSMemSpyChecker>();
        object->AddComponent<FPSMemSpyDataBase>();
        object->AddComponent<FPSMemSpyDataProfiler>();
        object->AddComponent<FPSMemSpyDataSceneInfo>();
        store = object->AddComponent<RecordingSpyStore>();
        collector = object->AddComponent<FPSMemSpyCollector>();
        collector->CacheSize = cacheSize;
        collector->CollectorTypeValue = CollectorType::PER_FRAME;
        collector->CollectPeriod = 1;
        collector->Platforms.push_back(OndraEngine::Application::get_platform());
        custom = object->AddComponent<FPSMemSpyDataCustom>();
        object->SetActive(true);
        // Started by hand, so that tests can call Update without running a frame, which would
        // start the checker and let it end the object.
        collector->Start();
        checker->SetFigures(30, 120);
        return object;
    }
    ferrox::Ref<OndraEngine::GameObject> go, second;
    ferrox::Ref<FPSMemSpyChecker> checker;
    ferrox::Ref<RecordingSpyStore> store;
    ferrox::Ref<FPSMemSpyCollector> collector;
    ferrox::Ref<FPSMemSpyDataCustom> custom;
};

TEST_F(ProfilerSpyTest, EachSampleStartsWithTheIdentityThenTheSources) {
    go = MakeProfiler(1);
    EXPECT_EQ(FPSMemSpyCollector::get_instance().Get(), collector.Get());
    collector->Update();
    ASSERT_EQ(store->calls.size(), 1u);
    const std::string line = store->calls[0][0];
    // No identity server is set, so the identity is the twelve zeros. The comparison stops at the
    // descriptor key because its value depends on the device.
    const std::string start = "macAddress: 000000000000, fps: 30, mem: 120, descriptor: ";
    EXPECT_EQ(line.substr(0, start.size()), start) << line;
    EXPECT_NE(line.find(", profilerData: 0, sceneName: "), std::string::npos) << line;
    EXPECT_NE(line.find(", timeInScene: 0"), std::string::npos) << line;
}

TEST_F(ProfilerSpyTest, CustomEventsGoIntoTheNextSampleAndRepeatsBecomeAList) {
    go = MakeProfiler(2);
    ASSERT_TRUE(FPSMemSpyDataCustom::get_Exists());
    auto events = FPSMemSpyDataCustom::get_instance();
    // Both events arrive before the first update, so they land in the same record and their values
    // are gathered under one key.
    events->SendEvent(S("battle"), S("1"));
    events->SendEvent(S("battle"), S("2"));
    events->SendTimeLoadingGame(2.5f);
    // The time is cut to whole milliseconds, not rounded: 0.0429 s is 42.9 ms and is stored as 42.
    events->SendTimeLoadingScene(S("Home"), 0.0429f);
    collector->Update(); // first record filled
    collector->Update(); // second record filled: the stores get both
    ASSERT_EQ(store->calls.size(), 1u);
    const std::string first = store->calls[0][0];
    // The events were added before the sample was taken, so they stand ahead of the identity. Keys
    // gain the prefix "cust_" or "time_".
    EXPECT_EQ(first.substr(0, first.find(", macAddress")),
              "cust_battle: [\"1\",\"2\"], time_LoadingGame: 2500, time_Home: 42")
        << first;
    // Events belong to one sample: the second record has none, as nothing was sent between the two
    // updates.
    EXPECT_EQ(store->calls[0][1].find("cust_"), std::string::npos);
    // After the turn the first record was cleared and gathers the coming sample's events.
    EXPECT_EQ(collector->CurrentCachePosition(), 0);
    EXPECT_TRUE(collector->Records()[0].Data().empty());
    events->SendEvent(S("late"), S("x"));
    ASSERT_EQ(collector->Records()[0].Data().size(), 1u);
    EXPECT_EQ(collector->Records()[0].Data()[0].first, "cust_late");
}

TEST_F(ProfilerSpyTest, ASecondCollectorRemovesItsObjectAndTheFirstStays) {
    go = MakeProfiler(1);
    // Copied now, because the next MakeProfiler call puts the second profiler's handles in the
    // fixture.
    auto first = collector;
    auto firstChecker = checker;
    second = MakeProfiler(1);
    EXPECT_EQ(FPSMemSpyCollector::get_instance().Get(), first.Get());
    // Keep the checkers from ending the objects themselves.
    OndraEngine::Object::DestroyImmediate(firstChecker.Get());
    OndraEngine::Object::DestroyImmediate(checker.Get());
    // With both checkers gone, only the second collector's own request can end an object in this
    // frame.
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(second));
    EXPECT_TRUE(OndraEngine::IsAlive(go));
    // Destroying the surviving profiler clears both static instances, so a later profiler can take
    // their place.
    OndraEngine::Object::DestroyImmediate(go.Get());
    EXPECT_EQ(FPSMemSpyCollector::get_instance().Get(), nullptr);
    EXPECT_FALSE(FPSMemSpyDataCustom::get_Exists());
}

TEST_F(ProfilerSpyTest, WithoutACustomSourceItsInstanceIsLoggedAsMissing) {
    EXPECT_FALSE(FPSMemSpyDataCustom::get_Exists());
    // Asking for a missing instance returns null and logs the error; get_Exists above asks without
    // logging.
    EXPECT_EQ(FPSMemSpyDataCustom::get_instance().Get(), nullptr);
    EXPECT_EQ(log->Count("FPSMemSpyDataCustom.instance is null"), 1);
    go = OndraEngine::GameObject::New(S("Lonely").Get());
    go->AddComponent<FPSMemSpyDataCustom>()->SendEvent(S("a"), S("b")); // no collector: dropped
    go->AddComponent<FPSMemSpyDataBase>();
    EXPECT_EQ(
        log->Count("FPSMemSpyDataCustom requires FPSMemSpyCollector component on same GameObject"),
        1);
    EXPECT_EQ(log->Count("FpsMemDataSimple requires FPSMemSpyChecker component on same GameObject"),
              1);
}

TEST_F(ProfilerSpyTest, OnAPlatformNotListedTheProfilerObjectGoes) {
    // No checker is added here, so the object's end can be put down to the collector alone.
    go = OndraEngine::GameObject::New(S("Profiler").Get());
    go->SetActive(false);
    go->AddComponent<FPSMemSpyDataProfiler>();
    go->AddComponent<RecordingSpyStore>();
    auto lone = go->AddComponent<FPSMemSpyCollector>();
    lone->Platforms = {OndraEngine::RuntimePlatform::PS3};
    go->SetActive(true);
    lone->Start();
    lone->Update();
    // On an unlisted platform the cache is not even made, so there is no record to fill.
    EXPECT_TRUE(lone->Records().empty());
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(go));
    EXPECT_EQ(FPSMemSpyCollector::get_instance().Get(), nullptr);
}

} // namespace
} // namespace Vorn::Tarnwick::Services
