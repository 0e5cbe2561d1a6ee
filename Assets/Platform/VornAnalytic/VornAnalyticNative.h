// The native entry points of the analytics client, as the script side calls them: a kit
// interface with a null twin in a slot (docs/SEAMS.md). The application installs the native
// client at boot; without it every call is dropped and the user id is null.
//
// Texts are NUL-terminated UTF-8 that live for the call (null for a null string); the arrays are
// the caller's and live for the call too.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>

namespace Vorn::VornAnalytic {

class VornAnalyticNative {
public:
    virtual ~VornAnalyticNative() = default;
    virtual void StartSession(std::int32_t region, const char* accountId,
                              const char* identityPoolId, const char* unauthRoleArn,
                              const char* authRoleArn, bool enableDebugLog, const char* streamName,
                              const char* appName, const char* environment) = 0;
    virtual void LogEvent(const char* name, const char* st1, const char* st2, const char* st3,
                          std::int32_t level, std::int32_t val, const char* const* stringKeys,
                          const char* const* stringValues, std::uint32_t stringPairsCount,
                          const char* const* numKeys, const double* values,
                          std::uint32_t numPairsCount) = 0;
    // A text owned by the native side (valid until the next call), or null.
    virtual const char* GetUserID() = 0;
    virtual void SetHeartbeatPeriod(std::int32_t seconds) = 0;
    virtual void TrackRevenue(std::int32_t val) = 0;
};

class NullVornAnalyticNative final : public VornAnalyticNative {
public:
    void StartSession(std::int32_t, const char*, const char*, const char*, const char*, bool,
                      const char*, const char*, const char*) override {}
    void LogEvent(const char*, const char*, const char*, const char*, std::int32_t, std::int32_t,
                  const char* const*, const char* const*, std::uint32_t, const char* const*,
                  const double*, std::uint32_t) override {}
    const char* GetUserID() override { return nullptr; }
    void SetHeartbeatPeriod(std::int32_t) override {}
    void TrackRevenue(std::int32_t) override {}
};

ServiceSlot<VornAnalyticNative>& VornAnalyticNativeSlot();

} // namespace Vorn::VornAnalytic
