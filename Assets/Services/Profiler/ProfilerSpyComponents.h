// The profiler's extended family: one collector for the whole run (it survives scene loads),
// every sample stamped with the device's network identity, repeated keys gathered in lists, and
// custom events sent by game code collected into the sample being filled.
#pragma once

#include "Services/Profiler/ProfilerComponents.h"
#include "Services/Profiler/ProfilerRecords.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}
namespace OndraEngine {
class WWW;
}

namespace Vorn::Tarnwick::Services {

#define VORN_FPSMEMSPYCHECKER_FIELDS(F)                                                            \
    F(float, UpdateInterval, ferrox::kFieldPublic)                                                 \
    F(float, _lastFPSTime, ferrox::kFieldPrivate)                                                  \
    F(std::int32_t, _frameCount, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _fps, ferrox::kFieldPrivate)                                                   \
    F(std::int32_t, _curMemory, ferrox::kFieldPrivate)

class FPSMemSpyChecker final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemSpyChecker, OndraEngine::FerroxBehaviour)
public:
    VORN_FPSMEMSPYCHECKER_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyChecker();
    std::int32_t get_FPS() const { return _fps; }
    std::int32_t get_Memory() const { return _curMemory; }
    // Zeroes the figures and destroys the game object it sits on.
    void Start();
    void SetFigures(std::int32_t fps, std::int32_t memory) { _fps = fps, _curMemory = memory; }
};

class FPSMemSpyData : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemSpyData, OndraEngine::FerroxBehaviour)
public:
    FPSMemSpyData() = default;
    void Collect(FPSMemSpyRecord& record) { Fill(record); }
    virtual void Fill(FPSMemSpyRecord& record) = 0;
};

#define VORN_FPSMEMSPYDATABASE_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::FPSMemSpyChecker>, _checker, ferrox::kFieldPrivate)

// "fps" and "mem" from the checker beside it; "descriptor": the process's open files.
class FPSMemSpyDataBase final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataBase, FPSMemSpyData)
public:
    VORN_FPSMEMSPYDATABASE_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyDataBase() = default;
    void Awake();
    void Fill(FPSMemSpyRecord& record) override;
};

// "profilerData": 0.
class FPSMemSpyDataProfiler final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataProfiler, FPSMemSpyData)
public:
    FPSMemSpyDataProfiler() = default;
    void Fill(FPSMemSpyRecord& record) override;
};

#define VORN_FPSMEMSPYDATASCENEINFO_FIELDS(F)                                                      \
    F(ferrox::StringRef, _sceneName, ferrox::kFieldPrivate)                                        \
    F(ferrox::StringRef, _previousScene, ferrox::kFieldPrivate)                                    \
    F(float, _sceneTime, ferrox::kFieldPrivate)                                                    \
    F(float, _timeStartScene, ferrox::kFieldPrivate)

// "sceneName" and "timeInScene": whole seconds (rounded) since that level was first seen.
class FPSMemSpyDataSceneInfo final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataSceneInfo, FPSMemSpyData)
public:
    VORN_FPSMEMSPYDATASCENEINFO_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyDataSceneInfo();
    void Awake();
    void Fill(FPSMemSpyRecord& record) override;
};

class FPSMemSpyStore : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemSpyStore, OndraEngine::FerroxBehaviour)
public:
    FPSMemSpyStore() = default;
    virtual void Store(const std::vector<FPSMemSpyRecord>& records) = 0;
};

// One log line per record, as the simple console store writes it.
class FPSMemSpyStoreConsole final : public FPSMemSpyStore {
    FERROX_CLASS(FPSMemSpyStoreConsole, FPSMemSpyStore)
public:
    FPSMemSpyStoreConsole() = default;
    void Store(const std::vector<FPSMemSpyRecord>& records) override;
};

#define VORN_FPSMEMSPYCOLLECTOR_FIELDS(F)                                                          \
    F(::Vorn::Tarnwick::Services::CollectorType, CollectorTypeValue, ferrox::kFieldPublic)         \
    F(std::int32_t, CollectPeriod, ferrox::kFieldPublic)                                           \
    F(std::int32_t, CacheSize, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, _macAddress, ferrox::kFieldPrivate)                                       \
    F(bool, _macAddressReceived, ferrox::kFieldPrivate)                                            \
    F(float, _timeStart, ferrox::kFieldPrivate)                                                    \
    F(std::int32_t, _currentCachePosition, ferrox::kFieldPrivate)                                  \
    F(std::int32_t, _framesLeftToCollect, ferrox::kFieldPrivate)                                   \
    F(float, _lastCollectTime, ferrox::kFieldPrivate)

class FPSMemSpyCollector final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemSpyCollector, OndraEngine::FerroxBehaviour)
public:
    VORN_FPSMEMSPYCOLLECTOR_FIELDS(FERROX_DECLARE_FIELD)
    std::vector<OndraEngine::RuntimePlatform> Platforms;

    // The identity page on the identity server (whose address is the setting below).
    static constexpr const char* kIdentityPage = "/getMacAdress.php";
    // The identity server, e.g. "https://identity.example.org"; none by default, and then no
    // lookup is made (the device's identifiers go nowhere) and samples carry "000000000000".
    static inline std::string IdentityServer;
    // Seconds the identity lookup may take before it is cancelled.
    static constexpr float kLookupTimeout = 3.0f;

    FPSMemSpyCollector();
    static ferrox::Ref<FPSMemSpyCollector> get_instance() { return _instance; }

    // The first collector becomes the run's instance and survives scene loads; a later one
    // destroys its game object. On a platform not listed the profiler's object goes.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    void Collect();
    // Adds to the record being filled, when there is one.
    void CustomCollect(const std::string& key, const std::string& value);

    const std::vector<FPSMemSpyRecord>& Records() const { return _records; }
    std::int32_t CurrentCachePosition() const { return _currentCachePosition; }
    ferrox::StringRef MacAddress() const { return _macAddress; }
    bool LookupEnded() const { return _macAddressReceived; }

private:
    void StartLookup();
    // Reads the lookup's end (answer or error), or cancels it after kLookupTimeout.
    void FollowLookup();

    std::string _lookupEndpoint;
    ferrox::Ref<OndraEngine::WWW> _webClient;
    static inline ferrox::Ref<FPSMemSpyCollector> _instance;
    std::vector<ferrox::Ref<FPSMemSpyData>> _datas;
    std::vector<ferrox::Ref<FPSMemSpyStore>> _stores;
    std::vector<FPSMemSpyRecord> _records;
};

#define VORN_FPSMEMSPYDATACUSTOM_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::FPSMemSpyCollector>, _collector,                     \
      ferrox::kFieldPrivate)

// Events sent by game code, collected as "cust_<name>", "time_LoadingGame" and "time_<scene>".
class FPSMemSpyDataCustom final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataCustom, FPSMemSpyData)
public:
    VORN_FPSMEMSPYDATACUSTOM_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyDataCustom() = default;
    static bool get_Exists() { return static_cast<bool>(_instance); }
    // Logs an error when there is none.
    static ferrox::Ref<FPSMemSpyDataCustom> get_instance();

    void Awake();
    void OnDestroy();
    void Fill(FPSMemSpyRecord&) override {}
    void SendEvent(ferrox::StringRef name, ferrox::StringRef value);
    void SendTimeLoadingGame(float seconds);
    void SendTimeLoadingScene(ferrox::StringRef sceneName, float seconds);

private:
    static inline ferrox::Ref<FPSMemSpyDataCustom> _instance;
};

void RegisterProfilerSpyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
