#pragma once
// What the render paths ask of the device beyond the shared capability record: the number of
// fixed-function lights, how directional shadows reach receivers, soft-shadow and shadow-map
// filtering limits and the RGBM lightmap flag. Filled from the device kind when the lights
// module starts (OpenGL ES: four lights, no screen-space collection on 2.0, soft shadows
// unavailable on 2.0); tests change them to run each capability path.

struct LightRenderCaps {
    int maxLights = 4;
    bool collectShadowsInScreenSpace = false;
    bool softShadowsUnavailable = true;
    bool shadowMapsPointFiltered = false;
    bool nativeShadowMapsForSpotsUnusable = false;
    bool hasRGBMLightmaps = false;
    bool hasNativeShadowMapComparison = false;
};
LightRenderCaps& GetLightRenderCaps();
// Defaults for the current device kind (8 and 10 OpenGL ES 2.0, 11 3.0, 16 Metal).
void ResetLightRenderCapsForDevice(int deviceKind);
