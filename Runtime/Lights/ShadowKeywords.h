#pragma once
// The shadow keywords that tell every shader which shadow variant to use, whether the device
// can render shadows and soft shadows, and the cascade values of screen-space collection.
// Main thread only.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector4.h"

enum ShadowKeyword : int {
    kShadowsOff = 0,
    kShadowsDepth,
    kShadowsScreen,
    kShadowsCube,
    kShadowsSoft,
    kShadowsSplitSpheres,
    kShadowsNative,
    kShadowKeywordCount
};

// Registers the seven keywords (once; again after the keyword map was cleaned up) and returns
// the index of one.
int GetShadowKeywordIndex(int keyword);
void InitShadowKeywords();
// "SHADOWS_OFF" on, the other six off.
void ResetShadowKeywords();
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed);
bool DeviceSupportsShadows();
bool SoftShadowsEnabled();
void SetCascadeShadowParams(const Matrix4x4f matrices[4], const float splitDistances[5],
                            const Vector4f splitSpheres[4]);
