#include "Classes/Orientation.h"

#include "Classes/UI/ViewHandling.h"

#include "Player/PlayerSettings.h"
#include "RenderTextures/ScreenManager.h"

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
    if (settings != nullptr) {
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
    // Each change of the engine's set reads the set back (ApplicationScreenOrientation), so the
    // wanted set is taken first.
    if (ScreenManager* screen = GetScreenManagerPtr()) {
        const int enabled = g_EnabledOrientations;
        for (int bit : {kAutorotatePortrait, kAutorotatePortraitUpsideDown,
                        kAutorotateLandscapeLeft, kAutorotateLandscapeRight})
            screen->SetAllowedAutorotation(bit, (enabled & bit) != 0);
    }
}

void SetEnabledOrientations(int orientationBits) {
    g_EnabledOrientations = orientationBits & (1 | 2 | 4 | 8);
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
