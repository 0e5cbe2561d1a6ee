#include "Classes/UI/PlatformScreenManager.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/Orientation.h"
#include "Classes/UI/ViewHandling.h"

#include "seams/ServiceSlot.h"

#include <cmath>

void PlatformScreenManager::RequestResolution(int width, int height, bool fullScreen,
                                              int refreshRate) {
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    GetScreenManagerIPhone().RequestResolution(width, height, fullScreen, refreshRate);
}

bool PlatformScreenManager::SetResolutionImmediate(int width, int height, bool fullScreen,
                                                   int refreshRate) {
    ScreenManagerIPhone& platform = GetScreenManagerIPhone();
    if (width != platform.GetWidth() || height != platform.GetHeight())
        platform.RequestResolution(width, height, fullScreen, refreshRate);
    else
        platform.SetFullscreen(fullScreen);
    return true;
}

ScreenResolution PlatformScreenManager::GetCurrentResolution() {
    ScreenManagerIPhone& platform = GetScreenManagerIPhone();
    return {platform.GetWidth(), platform.GetHeight(), platform.GetRefreshRate()};
}

int PlatformScreenManager::GetSleepTimeout() {
    return GetScreenManagerIPhone().GetSleepTimeout();
}

void PlatformScreenManager::SetSleepTimeout(int timeout) {
    GetScreenManagerIPhone().SetSleepTimeout(timeout);
}

int PlatformScreenManager::GetWidth() {
    return GetScreenManagerIPhone().GetWidth();
}

int PlatformScreenManager::GetHeight() {
    return GetScreenManagerIPhone().GetHeight();
}

int PlatformScreenManager::GetDPI() {
    return static_cast<int>(std::lround(GetScreenManagerIPhone().GetDPI()));
}

bool PlatformScreenManager::IsFullScreen() {
    return GetScreenManagerIPhone().GetIsFullscreen();
}

void PlatformScreenManager::RequestOrientation(int orientation) {
    ScreenManager::RequestOrientation(orientation);
    GetScreenManagerIPhone().SetRequestedOrientation(orientation);
}

int PlatformScreenManager::GetScreenOrientation() {
    return GetScreenManagerIPhone().GetScreenOrientation();
}

void PlatformScreenManager::SetScreenOrientation(int orientation) {
    GetScreenManagerIPhone().SetScreenOrientation(orientation);
}

void ApplicationScreenOrientation::AttemptRotationToDeviceOrientation() {
    if (ScreenManager* screen = GetScreenManagerPtr())
        SetEnabledOrientations(screen->GetAllowedAutorotation());
    ApplicationControllerSlot().Get().AttemptRotationToDeviceOrientation();
}

namespace {

ApplicationScreenOrientation g_Orientation;

ScreenManager* MakePlatformScreenManager() {
    return new PlatformScreenManager();
}

} // namespace

void InstallPlatformScreenManager() {
    SetScreenManagerFactory(&MakePlatformScreenManager);
    ScreenOrientationServicesSlot().Install(&g_Orientation);
}

void UninstallPlatformScreenManager() {
    ScreenOrientationServicesSlot().Reset();
    SetScreenManagerFactory(nullptr);
}
