#include "Lights/LightRenderCaps.h"

namespace {
LightRenderCaps g_Caps;
} // namespace

LightRenderCaps& GetLightRenderCaps() {
    return g_Caps;
}

void ResetLightRenderCapsForDevice(int deviceKind) {
    g_Caps = LightRenderCaps{};
    switch (deviceKind) {
    case 11: // OpenGL ES 3.0 (receivers sample the shadow map directly)
        g_Caps.softShadowsUnavailable = false;
        g_Caps.hasNativeShadowMapComparison = true;
        break;
    case 16: // Metal
        g_Caps.maxLights = 8;
        g_Caps.softShadowsUnavailable = false;
        break;
    default: // OpenGL ES 2.0 and the others
        break;
    }
}
