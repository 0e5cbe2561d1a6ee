// Screen orientation of the application layer: the orientation codes, the autorotation
// orientations enabled and the requested orientation of a setting (1 portrait, 2 portrait
// upside down, 3 landscape left, 4 landscape right, 5 autorotation).
#pragma once

enum ScreenOrientation : int {
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Orientation bits: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
// The enabled orientations as the engine's screen manager now holds them (the player
// settings' at start, ApplyOrientationSettings in UI/ViewHandling.h).
void SetEnabledOrientations(int orientationBits);
int EnabledOrientations();
bool OndraIsOrientationEnabled(int orientationBit);
// The requested orientation of a defaultScreenOrientation setting (0 portrait, 1 upside down,
// 2 landscape right, 3 landscape left, 4 auto rotation).
int RequestedOrientationForSetting(int setting);
