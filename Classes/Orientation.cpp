#include "Classes/Orientation.h"

#include "Classes/UI/ViewHandling.h"

#include "Player/PlayerSettings.h"

namespace {

int g_EnabledOrientations = 1 | 2 | 4 | 8;

} // namespace

int RequestedOrientationForSetting(int setting) {
    switch (setting) {
    case 0:
        return kPortrait;
    case 1:
        return kPortraitUpsideDown;
    case 2:
        return kLandscapeRight;
    case 3:
        return kLandscapeLeft;
    default:
        return kAutoRotation;
    }
}

void ApplyOrientationSettings() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    g_EnabledOrientations = (settings->allowedAutorotateToPortrait ? 1 : 0) |
                            (settings->allowedAutorotateToPortraitUpsideDown ? 2 : 0) |
                            (settings->allowedAutorotateToLandscapeLeft ? 4 : 0) |
                            (settings->allowedAutorotateToLandscapeRight ? 8 : 0);
    const int requested = RequestedOrientationForSetting(settings->defaultScreenOrientation);
    if (requested == kAutoRotation)
        GetScreenRecord().requestedOrientation = kAutoRotation;
    else
        GetScreenManagerIPhone().SetRequestedOrientation(requested);
}

bool OndraIsOrientationEnabled(int orientationBit) {
    return (g_EnabledOrientations & orientationBit) != 0;
}

int OndraRequestedScreenOrientation() {
    return GetScreenRecord().requestedOrientation;
}

void SetRequestedScreenOrientation(int orientation) {
    GetScreenManagerIPhone().SetRequestedOrientation(orientation);
}
