// Screen orientation of the application layer: the autorotation orientations the player
// settings allow and the requested orientation (1 portrait, 2 portrait upside down,
// 3 landscape left, 4 landscape right, 5 autorotation).
#pragma once

enum ScreenOrientation : int {
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Orientation bits: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
// The player settings' orientations, handed to the engine's screen manager too (scripts change
// them there).
void ApplyOrientationSettings();
// The enabled orientations as the engine's screen manager now holds them.
void SetEnabledOrientations(int orientationBits);
bool OndraIsOrientationEnabled(int orientationBit);
int OndraRequestedScreenOrientation();
void SetRequestedScreenOrientation(int orientation);
// The requested orientation of a defaultScreenOrientation setting (0 portrait, 1 upside down,
// 2 landscape right, 3 landscape left, 4 auto rotation).
int RequestedOrientationForSetting(int setting);
