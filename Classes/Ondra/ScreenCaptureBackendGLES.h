// The screen capture's backend on the OpenGL ES devices: the render manager's window and
// cameras, the graphics device's read-back of the frame's render target, the engine's textures,
// the immediate-mode GUI's repaint and the overlay canvases the player loop's canvas slot draws.
// Installed by the application layer's module.
#pragma once

#include "Utilities/ScreenCapture.h"

class ScreenCaptureBackendGLES final : public ScreenCaptureBackend {
public:
    Rectf GetWindowRect() override;
    bool ReadbackPixels(int x, int y, int width, int height, std::uint8_t* rgba) override;
    std::vector<int> GetCameraIDs() override;
    bool CameraExists(int camera) override;
    Rectf GetNormalizedViewportRect(int camera) override;
    void SetNormalizedViewportRect(int camera, const Rectf& rect) override;
    void ResetToImplicitProjection(int camera) override;
    Rectf GetCameraTargetRect(int camera) override;
    Matrix4x4f GetProjectionMatrix(int camera) override;
    bool IsOrthographic(int camera) override;
    void SetProjectionMatrix(int camera, const Matrix4x4f& projection) override;
    std::vector<int> GetTextureIDs() override;
    bool TextureExists(int texture) override;
    float GetMipBias(int texture) override;
    void SetMipBias(int texture, float bias) override;
    bool HasMipMaps(int texture) override;
    void ApplyTextureSettings(int texture) override;
    void GetAnisoLimits(int& minimum, int& maximum) override;
    void SetAnisoLimits(int minimum, int maximum) override;
    void RenderCameras() override;
    // The slot the canvas module fills (kCanvasRenderOverlays); nothing when no module did.
    void RenderOverlayCanvases() override;
    void RepaintGUI() override;
};

ScreenCaptureBackendGLES& GetScreenCaptureBackendGLES();
