// The twins of the two analytics services' native kits: each writes what reaches it as one line
// per call, in order. An event line is "name | st1 | st2 | st3 | level | value" followed by its
// parameters in the order received ("; key=value"); the record stream's numeric parameters come
// after its texts, marked "#key=value". Session starts and revenue calls have lines of their own.
// Volatile values are written as placeholders (see Normalised).
#pragma once

#include "Platform/Kontagent/KontagentNative.h"
#include "Platform/VornAnalytic/VornAnalyticNative.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics::GameTests {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The value a twin writes for `key`: the placeholder "<key>" for the keys whose values change
// from build to build (the application's version "ver"), else the value itself. Times come from
// the script's clocks and the ids from the script, so nothing else varies from run to run.
std::string Normalised(const std::string& key, const std::string& value);

// The event's header and parameters as one line.
std::string EventLine(const char* name, const char* st1, const char* st2, const char* st3,
                      const std::string& level, const std::string& value, const Pairs& texts,
                      const Pairs& numbers = {});

// The pairs of a flat JSON object of texts ({"k":"v",...}), in order; throws on other shapes.
Pairs ParseFlatObject(const std::string& json);

// The custom-event service's kit.
class KontagentTwin final : public Vorn::Kontagent::KontagentNative {
public:
    std::vector<std::string> lines;
    void StartSession(const char* apiKey, bool testMode, const char* appVersion) override;
    void CustomEvent(const char* name, const char* st1, const char* st2, const char* st3,
                     const char* level, const char* val, const char* data) override;
    void RevenueTracking(std::int32_t val) override;
    const char* GetUserID() override { return "kontagent-twin"; }
};

// The record stream's kit.
class RecordStreamTwin final : public Vorn::VornAnalytic::VornAnalyticNative {
public:
    std::vector<std::string> lines;
    void StartSession(std::int32_t region, const char* accountId, const char* identityPoolId,
                      const char* unauthRoleArn, const char* authRoleArn, bool enableDebugLog,
                      const char* streamName, const char* appName,
                      const char* environment) override;
    void LogEvent(const char* name, const char* st1, const char* st2, const char* st3,
                  std::int32_t level, std::int32_t val, const char* const* stringKeys,
                  const char* const* stringValues, std::uint32_t stringPairsCount,
                  const char* const* numKeys, const double* values,
                  std::uint32_t numPairsCount) override;
    const char* GetUserID() override { return "record-twin"; }
    void SetHeartbeatPeriod(std::int32_t seconds) override;
    void TrackRevenue(std::int32_t val) override;
};

} // namespace Vorn::Tarnwick::Services::Analytics::GameTests
