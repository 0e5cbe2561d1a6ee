#include "Classes/DeviceBridges.h"

#include "plugins-ios/BuildInfo/BundleInfo.h"

namespace {

Tarnwick::Plugins::AppInfoBuildInfo g_BuildInfo;

} // namespace

void InstallDeviceBridges() {
    Vorn::OndraBuildSystem::BuildInfoPlatformSlot().Install(&g_BuildInfo);
}

void UninstallDeviceBridges() {
    Vorn::OndraBuildSystem::BuildInfoPlatformSlot().Reset();
}
