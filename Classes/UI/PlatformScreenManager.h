// The engine's screen manager on this platform: the engine's ScreenManager whose operations
// that talk to the system are answered by the platform screen record (ScreenManagerIPhone).
// The application layer makes it the screen manager the engine creates at start-up.
#pragma once

#include "RenderTextures/ScreenManager.h"

class PlatformScreenManager final : public ScreenManager {
public:
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override;
    // The frame's pending request reaches the platform screen record: the size (turned to the
    // orientation's shape) when it differs from the current one, else the full-screen flag only,
    // so that a full-screen change leaves the size free to follow the screen.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override;
    ScreenResolution GetCurrentResolution() override;
    int GetSleepTimeout() override;
    void SetSleepTimeout(int timeout) override;
    int GetWidth() override;
    int GetHeight() override;
    int GetDPI() override;
    bool IsFullScreen() override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() override;
    // Refused on this platform (printed).
    void SetScreenOrientation(int orientation) override;
};

// The engine's requests to re-evaluate the interface orientation (after a change of the
// orientations autorotation may take): the application layer takes the engine's set as its
// own and lets the application controller turn the view when it must.
class ApplicationScreenOrientation final : public ScreenOrientationServices {
public:
    void AttemptRotationToDeviceOrientation() override;
};

// Installs (and removes) PlatformScreenManager as the engine's screen manager maker, and
// ApplicationScreenOrientation.
void InstallPlatformScreenManager();
void UninstallPlatformScreenManager();
