// The frame-rate and memory profiler's simple family: behaviours placed together on one game
// object of a scene. The collector samples at a fixed period into a small cache of records,
// the data sources fill each record, and every full cache goes to the stores. The checker holds
// the figures but measures nothing: when it starts it zeroes them and removes the profiler's
// game object.
#pragma once

#include "Services/Profiler/ProfilerRecords.h"
#include "engine-api/Application/ApplicationTypes.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

enum class AlignHorzEnum : std::int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
FERROX_ENUM(AlignHorzEnum);
enum class AlignVertEnum : std::int32_t { UP = 0, CENTER = 1, DOWN = 2 };
FERROX_ENUM(AlignVertEnum);
enum class CollectorType : std::int32_t { PER_FRAME = 0, PER_SECOND = 1 };
FERROX_ENUM(CollectorType);

#define VORN_FPSMEMCHECKER_FIELDS(F)                                                               \
    F(float, UpdateInterval, ferrox::kFieldPublic)                                                 \
    F(float, _lastFPSTime, ferrox::kFieldPrivate)                                                  \
    F(std::int32_t, _frameCount, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _fps, ferrox::kFieldPrivate)                                                   \
    F(std::int32_t, _curMemory, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::Services::AlignHorzEnum, AlignHorz, ferrox::kFieldPublic)                  \
    F(::Vorn::Tarnwick::Services::AlignVertEnum, AlignVert, ferrox::kFieldPublic)

class FPSMemChecker final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemChecker, OndraEngine::FerroxBehaviour)
public:
    static constexpr float TEXT_SCALE_COEFF = 2.0f;
    static constexpr float RECT_WIDTH = 64.0f;
    static constexpr float RECT_HEIGHT = 72.0f;

    VORN_FPSMEMCHECKER_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemChecker();

    std::int32_t get_FPS() const { return _fps; }
    std::int32_t get_Memory() const { return _curMemory; }
    // Zeroes the figures and destroys the game object it sits on.
    void Start();
    // For tests and tools that feed figures in.
    void SetFigures(std::int32_t fps, std::int32_t memory) { _fps = fps, _curMemory = memory; }
};

// A data source: fills a sample record.
class FPSMemData : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemData, OndraEngine::FerroxBehaviour)
public:
    FPSMemData() = default;
    void Collect(FPSMemRecord& record) { Fill(record); }
    virtual void Fill(FPSMemRecord& record) = 0;
};

#define VORN_FPSMEMDATABASE_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::FPSMemChecker>, _checker, ferrox::kFieldPrivate)

// "timestamp" (local date and time), "fps" and "mem" from the checker beside it.
class FPSMemDataBase final : public FPSMemData {
    FERROX_CLASS(FPSMemDataBase, FPSMemData)
public:
    VORN_FPSMEMDATABASE_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemDataBase() = default;
    // Finds the checker; logs an error when there is none.
    void Awake();
    void Fill(FPSMemRecord& record) override;
};

// "platform": the running platform's name.
class FPSMemDataPlatform final : public FPSMemData {
    FERROX_CLASS(FPSMemDataPlatform, FPSMemData)
public:
    FPSMemDataPlatform() = default;
    void Fill(FPSMemRecord& record) override;
};

// "scene": the loaded level's name.
class FPSMemDataScene final : public FPSMemData {
    FERROX_CLASS(FPSMemDataScene, FPSMemData)
public:
    FPSMemDataScene() = default;
    void Fill(FPSMemRecord& record) override;
};

// A store: takes the whole cache when it is full.
class FPSMemStore : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemStore, OndraEngine::FerroxBehaviour)
public:
    FPSMemStore() = default;
    virtual void Store(const std::vector<FPSMemRecord>& records) = 0;
};

// One log line per record: "key: value" pairs joined by ", ".
class FPSMemStoreConsole final : public FPSMemStore {
    FERROX_CLASS(FPSMemStoreConsole, FPSMemStore)
public:
    FPSMemStoreConsole() = default;
    static std::string LineOf(const FPSMemRecord& record);
    void Store(const std::vector<FPSMemRecord>& records) override;
};

#define VORN_FPSMEMCOLLECTOR_FIELDS(F)                                                             \
    F(::Vorn::Tarnwick::Services::CollectorType, CollectorTypeValue, ferrox::kFieldPublic)         \
    F(std::int32_t, CollectPeriod, ferrox::kFieldPublic)                                           \
    F(std::int32_t, CacheSize, ferrox::kFieldPublic)                                               \
    F(std::int32_t, _currentCachePosition, ferrox::kFieldPrivate)                                  \
    F(std::int32_t, _framesLeftToCollect, ferrox::kFieldPrivate)                                   \
    F(float, _lastCollectTime, ferrox::kFieldPrivate)

class FPSMemCollector final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FPSMemCollector, OndraEngine::FerroxBehaviour)
public:
    VORN_FPSMEMCOLLECTOR_FIELDS(FERROX_DECLARE_FIELD)
    // The platforms on which the profiler runs.
    std::vector<OndraEngine::RuntimePlatform> Platforms;

    FPSMemCollector();
    // Finds the data sources and stores beside it; on a platform not listed removes itself and
    // them, else makes the cache.
    void Awake();
    void Start();
    void Update();
    void Collect();

    const std::vector<FPSMemRecord>& Records() const { return _records; }

private:
    std::vector<ferrox::Ref<FPSMemData>> _datas;
    std::vector<ferrox::Ref<FPSMemStore>> _stores;
    std::vector<FPSMemRecord> _records;
};

// The on-screen frame counter; switched off in this game.
#define VORN_FPSCOUNTER_FIELDS(F)                                                                  \
    F(float, updateInterval, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, padding, ferrox::kFieldPublic)                                                 \
    F(bool, showFrameTime, ferrox::kFieldPublic)                                                   \
    F(bool, showFullFpsInfo, ferrox::kFieldPublic)                                                 \
    F(ferrox::StringRef, numbersFormat, ferrox::kFieldPublic)                                      \
    F(float, blockScale, ferrox::kFieldPublic)                                                     \
    F(bool, showDebugInfo, ferrox::kFieldPublic)                                                   \
    F(float, debugInfoOffsetX, ferrox::kFieldPublic)                                               \
    F(float, debugInfoOffsetY, ferrox::kFieldPublic)

class FpsCounter final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FpsCounter, OndraEngine::FerroxBehaviour)
public:
    VORN_FPSCOUNTER_FIELDS(FERROX_DECLARE_FIELD)
    FpsCounter();
    void Reset() {}
    ferrox::StringRef GetText(ferrox::StringRef ignored = {});
};

void RegisterProfilerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
