#pragma once
// The screen manager: the engine's one object that knows the screen (size, DPI, full-screen
// state, the requested resolution, interface orientation and the orientations autorotation
// may take, cursor visibility and locking, the sleep timeout). This base holds the shared
// state with safe defaults; the platform subclass of the application layer overrides what
// talks to the operating system. It also owns the LowerResBlitTexture, a texture without
// pixels standing for the application layer's reduced-resolution buffer, so that a frame
// rendered at reduced resolution reaches the back buffer through the ordinary blit.

#include "Textures/Texture.h"

#include <vector>

// Orientation codes and autorotation bits (1 << (code - 1)).
enum : int {
    kScreenPortrait = 1,
    kScreenPortraitUpsideDown = 2,
    kScreenLandscapeLeft = 3,
    kScreenLandscapeRight = 4,
    kScreenAutorotation = 5,
};
enum : int {
    kAutorotatePortrait = 1,
    kAutorotatePortraitUpsideDown = 2,
    kAutorotateLandscapeLeft = 4,
    kAutorotateLandscapeRight = 8,
};

struct ScreenResolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// A texture object without pixels: the application layer sets its size, texel size and the
// device texture under its texture ID.
class LowerResBlitTexture : public Texture {
public:
    LowerResBlitTexture(MemLabelId label, ObjectCreationMode mode);
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    void SetSize(int width, int height) {
        m_Width = width;
        m_Height = height;
    }

private:
    int m_Width = 0;
    int m_Height = 0;
};

// Asks the application layer to re-evaluate the interface orientation (a service slot;
// null: nothing to re-evaluate).
class ScreenOrientationServices {
public:
    virtual ~ScreenOrientationServices() = default;
    virtual void AttemptRotationToDeviceOrientation() = 0;
};
class NullScreenOrientationServices : public ScreenOrientationServices {
public:
    void AttemptRotationToDeviceOrientation() override {}
};
template <class Interface> class ServiceSlot;
ServiceSlot<ScreenOrientationServices>& ScreenOrientationServicesSlot();

class ScreenManager {
public:
    ScreenManager() = default;
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    // Applies pending requests (once a frame); true when one was applied.
    virtual bool HandleResolutionRequests();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual void GetResolutions(std::vector<ScreenResolution>& out) { out.clear(); }
    virtual ScreenResolution GetCurrentResolution() { return {GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() { return true; }
    virtual void SetShowCursor(bool) {}
    // When true, input reports the mouse at (-10000, -10000).
    virtual bool GetLockCursor() { return false; }
    virtual void SetLockCursor(bool) {}
    virtual bool GetCursorOption() { return true; }
    virtual void SetCursorOption(bool) {}
    // -1: never sleep.
    virtual int GetSleepTimeout() { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetSleepOption() { return true; }
    virtual void SetSleepOption(bool) {}
    virtual bool GetCursorInsideWindow() { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() { return m_Width; }
    virtual int GetHeight() { return m_Height; }
    virtual int GetDPI() { return 0; }
    virtual bool IsFullScreen() { return m_FullScreen; }
    virtual bool IsStereoscopic() { return false; }
    virtual int GetStereoQuery() { return 0; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Each value + 0.5, truncated to an unsigned integer (negative results give 0, results past
    // the int range the largest int).
    virtual void SetWindowSize(float width, float height);
    // Sets or clears the bit, then asks for an orientation re-evaluation.
    virtual void SetAllowedAutorotation(int orientationBit, bool allowed);

    void SetFullscreen(bool on) { m_RequestedFullScreen = on ? 1 : 0; }
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int GetAllowedAutorotation() const { return m_AllowedAutorotation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedFullScreen() const { return m_RequestedFullScreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }
    // Made on first call (hide flags 13) and kept.
    LowerResBlitTexture& GetLowerResBlitTexture();
    // The player settings' autorotation switches, as allowed-autorotation bits.
    void ApplyAutorotationSettings();
    // "defaultScreenOrientation": 0 portrait, 1 upside down, 2 landscape right, 3 left.
    void SetRequestedOrientation(int setting);

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullScreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AllowedAutorotation = 0;
    int m_ScreenOrientation = kScreenPortrait;
    int m_RequestedOrientation = 0;
    LowerResBlitTexture* m_BlitTexture = nullptr;
};

// The platform's screen manager maker (the application layer sets it; without one the base
// class is made).
using ScreenManagerFactory = ScreenManager* (*)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
void CreateScreenManager();
void ReleaseScreenManager();
// The global screen manager (null outside start-up..shutdown).
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();
