#pragma once
// What the OpenGL ES devices ask of the application layer: the main display's GLES surface
// and context, and two facts about the device model. The application layer installs its
// implementation; until it exists the default is the headless EGL context of this library
// (a surfaceless display, see HeadlessEGLContext), so the device runs without a window.

#include "seams/ServiceSlot.h"

class GLESPlatformServices {
public:
    virtual ~GLESPlatformServices() = default;
    // Makes the main display's GLES surface and context current for the device about to be
    // created (api: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0); false when there is no display.
    virtual bool AcquireMainDisplayGLESSurface(int api) = 0;
    // Makes the main GLES context current on the calling thread / releases it.
    virtual void AcquireContext() = 0;
    virtual void ReleaseContext() = 0;
    // The device generation number of the device model (0 when unknown).
    virtual int GetDeviceGeneration() = 0;
    // True when the system version is at least `from` and below `to`.
    virtual bool IsSystemVersionInRange(const char* from, const char* to) = 0;
};

// The headless default: a surfaceless EGL display with an OpenGL ES context.
class HeadlessGLESPlatformServices : public GLESPlatformServices {
public:
    bool AcquireMainDisplayGLESSurface(int api) override;
    void AcquireContext() override;
    void ReleaseContext() override;
    int GetDeviceGeneration() override { return 0; }
    bool IsSystemVersionInRange(const char*, const char*) override { return false; }
};

ServiceSlot<GLESPlatformServices>& GLESPlatformServicesSlot();
