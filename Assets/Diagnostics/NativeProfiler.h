// Vorn.NativeProfiler: the data contract of a native frame profiler (27 measures, each held as
// current, minimum, maximum and average) and its compact text for debug reports. Nothing fills
// it yet: the profiler interface stands ready for a native profiler.
#pragma once

#include <array>
#include <span>
#include <string>

namespace Vorn::NativeProfiler {

enum class ValueName : int {
    NP_CPU_PLAYER,
    NP_CPU_OGLES_DRV,
    NP_GPU,
    NP_CPU_WAISTS_GPU,
    NP_MSAA_RESOLVED,
    NP_CPU_PRESENT,
    NP_FRAMETIME,
    NP_DRAW_CALL,
    NP_TRIS,
    NP_VERTS,
    NP_DRAW_CALL_BATCHED,
    NP_TRIS_BATCHED,
    NP_VERTS_BATCHED,
    NP_PHYSX,
    NP_ANIMATION,
    NP_CULLING,
    NP_SKINNING,
    NP_BATCHING,
    NP_RENDER,
    NP_FIXED_UPDATE_COUNT,
    NP_UPDATE,
    NP_FIXEDUPDATE,
    NP_COROUTINES,
    NP_ALLOCATED_HEAP,
    NP_USER_HEAP,
    NP_MAX_NAMBER_OF_COLLECTIONS,
    NP_COLLECTION_TOTAL_DURATION
};
inline constexpr int kValueCount = 27;

struct ProfilerValue {
    float current = 0, min = 0, max = 0, avg = 0;
    ProfilerValue() = default;
    ProfilerValue(float current, float min, float max, float avg)
        : current(current), min(min), max(max), avg(avg) {}
    // "[min,avg,max]" with two decimals each.
    std::string ToString() const;
};

struct ProfilerData {
    ProfilerData() = default;
    // Measure i takes entry i of each array; every array must hold at least 27 entries
    // (std::out_of_range otherwise), later entries are ignored.
    ProfilerData(std::span<const float> current, std::span<const float> min,
                 std::span<const float> max, std::span<const float> avg);
    void UpdateProfilerData(std::span<const float> current, std::span<const float> min,
                            std::span<const float> max, std::span<const float> avg);
    ProfilerValue& operator[](ValueName name) { return values[static_cast<int>(name)]; }
    const ProfilerValue& operator[](ValueName name) const { return values[static_cast<int>(name)]; }
    // {"cpuPlayer":[..],"cpuOglesDrv":[..],...}
    std::string ToString() const;
    // The record's field name of a measure ("cpuPlayer", ...).
    static const char* FieldName(ValueName name);

    std::array<ProfilerValue, kValueCount> values{};
};

class INativeProfiler {
public:
    virtual ~INativeProfiler() = default;
    virtual ProfilerData GetProfilerDataLastSecond() = 0;
    virtual void UpdateProfilerDataLastSecond(ProfilerData pd) = 0;
    virtual ProfilerData GetProfilerDataSinceLastReset() = 0;
    virtual void UpdateProfilerDataSinceLastReset(ProfilerData pd) = 0;
    virtual void ResetValues() = 0;
};

} // namespace Vorn::NativeProfiler
