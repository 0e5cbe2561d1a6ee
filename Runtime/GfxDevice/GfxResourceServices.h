#pragma once
// What the device asks of the texture, shader and plug-in systems, which sit in higher
// layers: reloading device copies after a reset and dispatching native plug-in events.
// A service slot (docs/SEAMS.md); the null services do nothing.

#include "seams/ServiceSlot.h"

class GfxDevice;

class GfxResourceServices {
public:
    virtual ~GfxResourceServices() = default;
    // Unloads and reloads the device copies of every texture.
    virtual void ReloadAllTextures() = 0;
    // Re-creates the programs of every loaded shader.
    virtual void ReloadAllShaders() = 0;
    // Selects the back buffer and releases the device resources of every render texture.
    virtual void ReleaseAllRenderTextures() = 0;
    // Runs each registered plug-in's render-event callback between the device's
    // BeforePluginEvent and AfterPluginEvent.
    virtual void DispatchPluginEvent(GfxDevice& device, int eventID) = 0;
};

// No textures, shaders or plug-ins loaded.
class NullGfxResourceServices : public GfxResourceServices {
public:
    void ReloadAllTextures() override {}
    void ReloadAllShaders() override {}
    void ReleaseAllRenderTextures() override {}
    void DispatchPluginEvent(GfxDevice&, int) override {}
};

ServiceSlot<GfxResourceServices>& GfxResourceServicesSlot();
