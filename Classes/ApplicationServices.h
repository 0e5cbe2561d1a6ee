// What the application layer gives the engine: the player's platform services (web streams
// and requests, platform events, the send-message queue, game-centre results, the input state,
// the display link's frame rate, the keyboard) and the graphics devices' platform services
// (rendering API, processor count, memory, present); the script run time's start; the engine
// module that installs them.
#pragma once

#include "GfxDevice/GLES/GLESPlatformServices.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/PlayerSeams.h"

#include <string>

struct EngineModule;

class ApplicationPlatform final : public PlayerPlatform, public GfxPlatformServices {
public:
    // PlayerPlatform
    void PollWebStreams() override;
    void DispatchPendingPlatformEvents() override;
    void DispatchSendMessageQueue() override;
    void ProcessGameCenterCallbacks() override;
    void* SendHardwareStatistics() override;
    void ReleaseHardwareReportRequest(void* request) override;
    void CleanupInputState() override;
    void SetDisplayLinkFrameRate(int framesPerSecond) override;
    void HideKeyboard() override;
    bool IsTextFieldInputActive() override;

    // GfxPlatformServices
    int GetRenderingAPI() override;
    int GetProcessorCount() override;
    int GetSystemMemoryMB() override;
    void PresentFrameCallback() override;
};
ApplicationPlatform& GetApplicationPlatform();

// The OpenGL ES devices' hooks: the main display's context made and made current at device
// creation, taken and given up per thread; the device generation and system version from the
// device facts.
class ApplicationGLESServices final : public GLESPlatformServices {
public:
    bool AcquireMainDisplayGLESSurface(int api) override;
    void AcquireContext() override;
    void ReleaseContext() override;
    int GetDeviceGeneration() override;
    bool IsSystemVersionInRange(const char* from, const char* to) override;
};
ApplicationGLESServices& GetApplicationGLESServices();

// The application layer's engine module: installs ApplicationPlatform into the player's and
// the graphics devices' slots and the OpenGL ES hooks; needs the player, the OpenGL ES 2.0 device,
// the shaders, the web streams, the asset bundles and the scripting bridge.
const EngineModule& ApplicationModule();

// Starts the script run time with the engine's compiled-in image and the command line
// (registers the internal calls); false when it could not start. Once per process.
bool StartScriptingRuntime(int argc, const char* const* argv);
