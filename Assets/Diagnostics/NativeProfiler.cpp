/*
 * Turns four parallel arrays of floats into one record per measure and writes the records as
 * compact text. The position in the arrays, the ValueName number and the entry in the name table
 * are the same index, so the three must change together. Array lengths are checked before anything
 * is stored.
 */
#include "Diagnostics/NativeProfiler.h"

#include <cstdio>
#include <stdexcept>

namespace Vorn::NativeProfiler {

namespace {

// Ordered as ValueName: entry 2, "gpu", names NP_GPU. A measure added or moved in one place only
// would put wrong names on the values in the text.
constexpr const char* kFieldNames[kValueCount] = {"cpuPlayer",
                                                  "cpuOglesDrv",
                                                  "gpu",
                                                  "cpuWaistsGpu",
                                                  "msaaResolved",
                                                  "cpuPresent",
                                                  "frameTime",
                                                  "drawCall",
                                                  "tris",
                                                  "verts",
                                                  "drawCallBatched",
                                                  "trisBatched",
                                                  "vertsBatched",
                                                  "physx",
                                                  "animation",
                                                  "culling",
                                                  "skinning",
                                                  "batching",
                                                  "render",
                                                  "fixedUpdateCount",
                                                  "update",
                                                  "fixedUpdate",
                                                  "coroutines",
                                                  "allocatedHeap",
                                                  "userHeap",
                                                  "maxNamberOfCollections",
                                                  "collectionTotalDuration"};

// Guards the unchecked span indexing in UpdateProfilerData; the name tells the caller which of the
// four arrays was short. Longer arrays pass.
void Check(std::span<const float> values, const char* name) {
    if (values.size() < static_cast<size_t>(kValueCount))
        throw std::out_of_range(std::string("Index was outside the bounds of the array: ") + name +
                                " holds " + std::to_string(values.size()) + " entries, 27 needed");
}

// 64 bytes hold any float: the largest has 39 digits before the point, so sign, point, two
// decimals and the closing zero bring it to 44.
std::string Fixed2(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

} // namespace

// The current value is left out, and the average stands between minimum and maximum, unlike the
// constructor's order of current, min, max, avg.
std::string ProfilerValue::ToString() const {
    return "[" + Fixed2(min) + "," + Fixed2(avg) + "," + Fixed2(max) + "]";
}

ProfilerData::ProfilerData(std::span<const float> current, std::span<const float> min,
                           std::span<const float> max, std::span<const float> avg) {
    UpdateProfilerData(current, min, max, avg);
}

void ProfilerData::UpdateProfilerData(std::span<const float> current, std::span<const float> min,
                                      std::span<const float> max, std::span<const float> avg) {
    // All four checks come before the first write, so a short array leaves the earlier values
    // whole instead of half replaced.
    Check(current, "arrValCurrent");
    Check(min, "arrValMin");
    Check(max, "arrValMax");
    Check(avg, "arrValAvg");
    for (int i = 0; i < kValueCount; ++i)
        values[i] = ProfilerValue(current[i], min[i], max[i], avg[i]);
}

const char* ProfilerData::FieldName(ValueName name) {
    // The enum has a fixed int base, so a cast can give it a number outside the 27 measures; the
    // range test keeps such a number from reading past the table.
    const int index = static_cast<int>(name);
    return index >= 0 && index < kValueCount ? kFieldNames[index] : "";
}

std::string ProfilerData::ToString() const {
    std::string text = "{";
    for (int i = 0; i < kValueCount; ++i)
        text += std::string("\"") + kFieldNames[i] + "\":" + values[i].ToString() + ",";
    // Each measure ends with a comma, and there is at least one measure, so this removes exactly
    // the one after the last.
    text.pop_back();
    return text + "}";
}

} // namespace Vorn::NativeProfiler
