/*
 * Keeps one mask of enabled orientation bits for the whole process and turns a setting into an
 * orientation code.
 */
#include "Classes/Orientation.h"

namespace {

int g_EnabledOrientations = 1 | 2 | 4 | 8;

} // namespace

int RequestedOrientationForSetting(int setting) {
    switch (setting) {
    case 0:
        return kPortrait;
    case 1:
        return kPortraitUpsideDown;
    // Settings 2 and 3 run opposite to the codes: 2 gives code 4, 3 gives code 3.
    case 2:
        return kLandscapeRight;
    case 3:
        return kLandscapeLeft;
    default:
        return kAutoRotation;
    }
}

void SetEnabledOrientations(int orientationBits) {
    g_EnabledOrientations = orientationBits & (1 | 2 | 4 | 8);
}

int EnabledOrientations() {
    return g_EnabledOrientations;
}

bool OndraIsOrientationEnabled(int orientationBit) {
    return (g_EnabledOrientations & orientationBit) != 0;
}
