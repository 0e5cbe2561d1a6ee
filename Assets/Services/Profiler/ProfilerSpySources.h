// The extended profiler's build and device sources: what was built ("bundleId",
// "bundleVersion", "buildTag") with the run's identifier, and the device the run is on.
#pragma once

#include "Services/Profiler/ProfilerSpyComponents.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::Tarnwick::Services {

#define VORN_FPSMEMSPYDATABUILDINFO_FIELDS(F)                                                      \
    F(System::DateTime, _data, ferrox::kFieldPrivate)                                              \
    F(ferrox::StringRef, _sessionID, ferrox::kFieldPrivate)

// "bundleId", "bundleVersion", "buildTag" and "sessionId".
class FPSMemSpyDataBuildInfo final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataBuildInfo, FPSMemSpyData)
public:
    VORN_FPSMEMSPYDATABUILDINFO_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyDataBuildInfo();
    void Fill(FPSMemSpyRecord& record) override;
    // The run's identifier, made once: the string hash of the build tag, device model, device
    // name and construction time's text (joined), as eight upper-case hexadecimal digits.
    std::string SessionId();
    // The identifier of a run's text (the hash as "X8").
    static std::string SessionIdOf(const std::string& text);
};

// "deviceModel", "platform", "OSVersion" and "deviceName".
class FPSMemSpyDataDeviceInfo final : public FPSMemSpyData {
    FERROX_CLASS(FPSMemSpyDataDeviceInfo, FPSMemSpyData)
public:
    FPSMemSpyDataDeviceInfo() = default;
    void Fill(FPSMemSpyRecord& record) override;
};

void RegisterProfilerSpySourceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
