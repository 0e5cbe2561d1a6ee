#pragma once
// Small operations shared by cameras, render loops, the immediate-mode GUI, blits and the
// script API: rounding and flipping pixel rectangles, pixel and full-screen orthographic
// projections with the device's half-texel offset, frustum planes, the camera clip-plane
// built-ins, projecting and unprojecting points, and scopes that save and restore the device
// matrices. Matrices are column-major (element m[c * 4 + r]). Main thread only.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector3.h"
#include "seams/ServiceSlot.h"

class GfxDevice;
struct Plane;

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectInt&) const = default;
};

// What the matrix utilities ask of render textures (built by the render-texture module). A
// service slot; without it the back buffer is always the target.
class RenderTargetState {
public:
    virtual ~RenderTargetState() = default;
    virtual bool IsRenderTextureActive() = 0;
    // Whether the device draws with half-texel offsets (no device of this engine does).
    virtual bool UsesHalfTexelOffset() { return false; }
    // Size of a render surface (false when unknown: the back buffer's size is the window's).
    virtual bool GetSurfaceSize(const void* surface, int& width, int& height) { return false; }
};
class NullRenderTargetState : public RenderTargetState {
public:
    bool IsRenderTextureActive() override { return false; }
};
ServiceSlot<RenderTargetState>& RenderTargetStateSlot();

// The far edges are rounded, not the sizes.
RectInt RoundRectToInt(const Rectf& rect);
// Flips a rectangle to the back buffer's bottom-up rows when the device needs it.
RectInt FlipScreenRectIfNeeded(const GfxDevice& device, const RectInt& rect);
// Clips rect to other (sizes never negative).
void IntersectRect(Rectf& rect, const Rectf& other);
void SetGLViewport(const Rectf& rect);
// Orthographic projection of the rectangle, near -1, far 100.
void SetOrthoFromRect(Matrix4x4f& matrix, const Rectf& rect);
void GetHalfTexelOffset(float& outX, float& outY);
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& projection);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewToIdentity, bool flip);
// The render manager's window rectangle (rounded, flipped) as the device viewport and the pixel
// matrix of that rectangle with an identity view.
void LoadPixelMatrixForWindow(GfxDevice& device);
// The full-screen 0..1 orthographic projection with identity view.
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool noOffset, GfxDevice& device);
// Left, right, bottom, top, near, far planes of a clip matrix, normalised.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane outPlanes[6]);
// The six planes of (device projection x view) into "ondra_CameraWorldClipPlanes0..5".
void SetCameraWorldClipPlanes(GfxDevice& device);
bool ProjectPoint(const Vector3f& point, const Matrix4x4f& cameraToWorld,
                  const Matrix4x4f& worldToClip, const RectInt& rect, Vector3f& out);
bool UnprojectPoint(const Vector3f& screenPoint, const Matrix4x4f& cameraToWorld,
                    const Matrix4x4f& clipToWorld, const RectInt& rect, Vector3f& out);

// Saves the device's world, view and projection matrices; restores projection, view, world
// and then the camera clip planes.
class DeviceMatrixScope {
public:
    DeviceMatrixScope();
    ~DeviceMatrixScope() { Restore(); }
    DeviceMatrixScope(const DeviceMatrixScope&) = delete;
    DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;
    void Restore();

private:
    Matrix4x4f m_World, m_View, m_Projection;
};
// The same for view and projection only.
class DeviceViewProjectionScope {
public:
    DeviceViewProjectionScope();
    ~DeviceViewProjectionScope() { Restore(); }
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;
    void Restore();

private:
    Matrix4x4f m_View, m_Projection;
};
