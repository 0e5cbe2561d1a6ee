/*
 * Supplies the build and device entries of a profiler sample, each source adding its keys when the
 * collector calls Fill. The session identifier is worked out on first use from the build, the
 * device and the time the source was constructed, then kept in _sessionID for later samples.
 */
#include "Services/Profiler/ProfilerSpySources.h"

#include "Platform/BuildInfo/BuildInfo.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(FPSMemSpyDataBuildInfo){VORN_FPSMEMSPYDATABUILDINFO_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FPSMemSpyDataDeviceInfo) {}

namespace {

std::string SourceText(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace

// The time is taken once here, so it can tell apart runs of the same build on the same device. The
// empty _sessionID means that no identifier has been made yet.
FPSMemSpyDataBuildInfo::FPSMemSpyDataBuildInfo()
    : _data(System::DateTime::Now()), _sessionID(ferrox::NewString("")) {}

// The cast to unsigned suits the %X format and lets a negative hash print as its 32-bit pattern:
// -1 gives FFFFFFFF and 255 gives 000000FF. Eight digits and the terminator fill the
// nine-character buffer exactly.
std::string FPSMemSpyDataBuildInfo::SessionIdOf(const std::string& text) {
    const auto hash = static_cast<std::uint32_t>(ferrox::NewString(text)->GetHashCode());
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", hash);
    return digits;
}

std::string FPSMemSpyDataBuildInfo::SessionId() {
    // SessionIdOf never returns empty text, so after the first call this branch answers and the
    // source text is logged just once.
    if (_sessionID && _sessionID->GetLength() > 0)
        return SourceText(_sessionID);
    const std::string text = OndraBuildSystem::BuildInfo::buildTag() +
                             SourceText(OndraEngine::SystemInfo::get_deviceModel()) +
                             SourceText(OndraEngine::SystemInfo::get_deviceName()) +
                             SourceText(_data.ToString());
    OndraEngine::Debug::Log(ferrox::NewString(text).Get());
    _sessionID = ferrox::NewString(SessionIdOf(text));
    return SourceText(_sessionID);
}

void FPSMemSpyDataBuildInfo::Fill(FPSMemSpyRecord& record) {
    record.Add("bundleId", OndraBuildSystem::BuildInfo::bundleId());
    record.Add("bundleVersion", OndraBuildSystem::BuildInfo::bundleVersion());
    record.Add("buildTag", OndraBuildSystem::BuildInfo::buildTag());
    record.Add("sessionId", SessionId());
}

// These values are read afresh for each sample; a null text from the engine is recorded as empty,
// so the key is still present.
void FPSMemSpyDataDeviceInfo::Fill(FPSMemSpyRecord& record) {
    record.Add("deviceModel", SourceText(OndraEngine::SystemInfo::get_deviceModel()));
    record.Add("platform", ferrox::corlib::EnumName(OndraEngine::Application::get_platform()));
    record.Add("OSVersion", SourceText(OndraEngine::SystemInfo::get_operatingSystem()));
    record.Add("deviceName", SourceText(OndraEngine::SystemInfo::get_deviceName()));
}

void RegisterProfilerSpySourceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FPSMemSpyDataBuildInfo>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<FPSMemSpyDataDeviceInfo>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
