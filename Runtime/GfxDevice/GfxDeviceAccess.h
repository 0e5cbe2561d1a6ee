#pragma once
// Creation of the graphics device and access to it.
//
// The device is a service slot (docs/SEAMS.md): GetGfxDevice() always answers a usable
// device, the installed one or the null device (renderer 4, draws nothing). Start-up calls
// InitializeGfxDevice() once; it creates the device for the platform's rendering API and
// installs it. The platform services it reads (rendering API, processor count, memory,
// present) come through the GfxPlatformServices slot until the application layer provides
// them.

#include "seams/ServiceSlot.h"

#include <cstdint>

class GfxDevice;
struct GraphicsCapabilities;

// The application layer's platform services the devices read.
class GfxPlatformServices {
public:
    virtual ~GfxPlatformServices() = default;
    virtual int GetRenderingAPI() = 0; // 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal
    virtual int GetProcessorCount() = 0;
    virtual int GetSystemMemoryMB() = 0;
    virtual void PresentFrameCallback() = 0;
};
// No application layer: OpenGL ES 2.0 (headless), one processor, memory unknown (0),
// present does nothing.
class NullGfxPlatformServices : public GfxPlatformServices {
public:
    int GetRenderingAPI() override { return 2; }
    int GetProcessorCount() override { return 1; }
    int GetSystemMemoryMB() override { return 0; }
    void PresentFrameCallback() override {}
};
ServiceSlot<GfxPlatformServices>& GfxPlatformServicesSlot();

// The current device: the installed one, else the null device.
ServiceSlot<GfxDevice>& GfxDeviceSlot();
GfxDevice& GetGfxDevice();
GfxDevice& GetUncheckedGfxDevice();
void SetGfxDevice(GfxDevice* device); // null uninstalls
bool IsGfxDevice();
GfxDevice& GetRealGfxDevice();
GfxDevice& GetUncheckedRealGfxDevice();
void SetRealGfxDevice(GfxDevice* device);
void SetRenderThread();
bool IsRenderThread();
void DestroyRealGfxDevice();
void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();

// Device creators by renderer code. The back ends register theirs; a code without one
// gets the headless null device of that renderer code (see docs/SEAMS.md).
using GfxDeviceCreator = GfxDevice* (*)();
void SetGfxDeviceCreator(int renderer, GfxDeviceCreator creator); // null: the default
GfxDevice* CreateRealGfxDevice(int renderer, int unusedFlag);

// The renderer code of a rendering API (2 -> 8, 3 -> 11, 4 -> 16, else 4).
int RendererForRenderingAPI(int renderingAPI);
// The creation flags of a renderer code (bit 0 worker wish, bit 2 create directly).
uint32_t GfxCreationFlags(int renderer, bool wantWorker, int forcedThreading);

// Creates and installs the device; true when one exists afterwards.
bool InitializeGfxDevice();
// Uninstalls and destroys the device InitializeGfxDevice made (shutdown).
void ShutdownGfxDevice();

void UpdateDerivedCapabilities(GraphicsCapabilities& caps);
// Why the GPU can not run the player; always "" here.
const char* CheckGPUSupported(const GraphicsCapabilities& caps);

// Whole-word search in an extension text.
bool FindWholeWord(const char* text, const char* word);
// The GL extension text source (the OpenGL ES back end installs glGetString's).
using GLExtensionStringSource = const char* (*)();
void SetGLExtensionStringSource(GLExtensionStringSource source);
bool IsGLExtensionSupported(const char* name);
