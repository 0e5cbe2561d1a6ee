#pragma once
// Screen capture: a pending request (file path and super-size factor) is captured on the
// main thread after the frame was rendered and before it is presented, then encoded as PNG
// and written by ScreenCaptureWriterThread. With a factor n >= 2 the frame is rendered
// n * n times with sub-pixel camera offsets and the passes are interleaved into an image
// n times the window size. One writer runs at a time; shut-down joins it.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// What the capture needs of the graphics device, the render manager and its cameras, the
// textures, the immediate-mode GUI and the canvas. The player installs the real one.
class ScreenCaptureBackend {
public:
    virtual ~ScreenCaptureBackend() = default;
    // The render manager's window rectangle.
    virtual Rectf GetWindowRect() = 0;
    // Copies the back-buffer rectangle into RGBA32 pixels (rows bottom first).
    virtual bool ReadbackPixels(int x, int y, int width, int height, std::uint8_t* rgba) = 0;

    // On-screen cameras by instance ID; a destroyed camera no longer exists.
    virtual std::vector<int> GetCameraIDs() = 0;
    virtual bool CameraExists(int camera) = 0;
    virtual Rectf GetNormalizedViewportRect(int camera) = 0;
    virtual void SetNormalizedViewportRect(int camera, const Rectf& rect) = 0;
    // Back to the implicit projection, matrices marked for recomputation.
    virtual void ResetToImplicitProjection(int camera) = 0;
    virtual Rectf GetCameraTargetRect(int camera) = 0;
    virtual Matrix4x4f GetProjectionMatrix(int camera) = 0;
    virtual bool IsOrthographic(int camera) = 0;
    virtual void SetProjectionMatrix(int camera, const Matrix4x4f& projection) = 0;

    // Every texture (class 27 and derived) by instance ID.
    virtual std::vector<int> GetTextureIDs() = 0;
    virtual bool TextureExists(int texture) = 0;
    virtual float GetMipBias(int texture) = 0;
    virtual void SetMipBias(int texture, float bias) = 0;
    virtual bool HasMipMaps(int texture) = 0;
    virtual void ApplyTextureSettings(int texture) = 0;
    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;

    // One pass, in the player's frame order: all cameras, the overlay canvases, the
    // immediate-mode GUI repaint.
    virtual void RenderCameras() = 0;
    virtual void RenderOverlayCanvases() = 0;
    virtual void RepaintGUI() = 0;
};

// No graphics device: the window is empty, so every capture fails with its error.
class NullScreenCaptureBackend final : public ScreenCaptureBackend {
public:
    Rectf GetWindowRect() override { return Rectf{}; }
    bool ReadbackPixels(int, int, int, int, std::uint8_t*) override { return false; }
    std::vector<int> GetCameraIDs() override { return {}; }
    bool CameraExists(int) override { return false; }
    Rectf GetNormalizedViewportRect(int) override { return Rectf{}; }
    void SetNormalizedViewportRect(int, const Rectf&) override {}
    void ResetToImplicitProjection(int) override {}
    Rectf GetCameraTargetRect(int) override { return Rectf{}; }
    Matrix4x4f GetProjectionMatrix(int) override { return Matrix4x4f{}; }
    bool IsOrthographic(int) override { return false; }
    void SetProjectionMatrix(int, const Matrix4x4f&) override {}
    std::vector<int> GetTextureIDs() override { return {}; }
    bool TextureExists(int) override { return false; }
    float GetMipBias(int) override { return 0.0f; }
    void SetMipBias(int, float) override {}
    bool HasMipMaps(int) override { return false; }
    void ApplyTextureSettings(int) override {}
    void GetAnisoLimits(int& minimum, int& maximum) override {
        minimum = 0;
        maximum = 0;
    }
    void SetAnisoLimits(int, int) override {}
    void RenderCameras() override {}
    void RenderOverlayCanvases() override {}
    void RepaintGUI() override {}
};
ServiceSlot<ScreenCaptureBackend>& ScreenCaptureBackendSlot();

// The largest super-size factor and output side a capture takes; past them it fails with its
// error (n * n renders, an image of n * width by n * height).
constexpr int kMaxScreenshotSuperSize = 16;
constexpr int kMaxScreenshotSide = 16384;

// Places a request: a heap copy of the path and the factor (replacing any pending one).
void QueueScreenshot(const char* path, int superSize);
bool HasPendingScreenshot();
// Captures for the pending request and starts the writer; the request is consumed
// whether or not the capture succeeds.
void CaptureScreenshot();
// Asks the writer thread to finish and joins it.
void WaitForScreenCaptureThread();
