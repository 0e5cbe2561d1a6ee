/*
 * Turns rectangles, points and the device's current matrices into viewports, projections and clip
 * planes. The pixel path rounds a rectangle, flips it for the target, sets the viewport and then
 * loads an orthographic matrix shifted by the half-texel offset. Whether to flip and how far to
 * shift both depend on the shared render-target slot, so the render target must be chosen before
 * these calls. The matrix scopes copy device state on construction and write it back on
 * destruction, recomputing the clip planes from what they restored.
 */
#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/PlayerSeams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ONDRA_DEFINE_SERVICE_SLOT(RenderTargetStateSlot, RenderTargetState, NullRenderTargetState)

namespace {

// The source must hold as many floats as the matrix. The scopes below rely on getting a copy,
// because the device's own matrices are replaced while a scope is alive.
Matrix4x4f FromFloats(const float* m) {
    Matrix4x4f r;
    std::memcpy(r.m_Data, m, sizeof(r.m_Data));
    return r;
}

} // namespace

// Rounding the far edge keeps adjacent rectangles touching. With x 10.4 and width 20.3 the left
// edge becomes 10, the far edge 30.7 becomes 31 and the width 21, whereas rounding the width alone
// would give 20.
RectInt RoundRectToInt(const Rectf& rect) {
    RectInt r;
    r.x = int(std::floor(rect.x + 0.5f));
    r.y = int(std::floor(rect.y + 0.5f));
    r.width = int(rect.x + rect.width + 0.5f) - r.x;
    r.height = int(rect.y + rect.height + 0.5f) - r.y;
    return r;
}

// Returns the rectangle untouched while a render texture is active, or when the device uses OpenGL
// texture coordinates and its projection is not inverted. Otherwise y is mirrored within the
// target's height; x and width stay as they are.
RectInt FlipScreenRectIfNeeded(const GfxDevice& device, const RectInt& rect) {
    if (RenderTargetStateSlot().Get().IsRenderTextureActive() ||
        (device.UsesOpenGLTextureCoords() && !device.GetInvertProjectionMatrix()))
        return rect;
    const int kind = device.GetRenderer();
    const int height = (kind == 1 || kind == 2 || kind == 16)
                           ? device.GetCurrentTargetHeight()
                           : PlayerScreenModuleSlot().Get().GetScreenHeight();
    // b is the mirrored position of the rectangle's y edge. With height 600, y 100 and rect height
    // 200, b is 500 and the result is y 300, height 200. The min and max order the two edges even
    // for a negative height, and clamping y at 0 shortens the result: y 500, height 200 gives y 0,
    // height 100.
    const int b = height - rect.y;
    RectInt out = rect;
    out.y = std::max(std::min(b - rect.height, b), 0);
    out.height = std::max(b - rect.height, b) - out.y;
    return out;
}

void IntersectRect(Rectf& rect, const Rectf& other) {
    // Both far edges are taken before x and y move; read afterwards, they would shift along with
    // the new origin. Rectangles that don't overlap end with a size of 0.
    const float right = rect.x + rect.width, top = rect.y + rect.height;
    rect.x = std::max(rect.x, other.x);
    rect.width = std::max(0.0f, std::min(right, other.x + other.width) - rect.x);
    rect.y = std::max(rect.y, other.y);
    rect.height = std::max(0.0f, std::min(top, other.y + other.height) - rect.y);
}

// Rounds the size on its own, unlike RoundRectToInt, so a width of 20.3 gives 20 wherever x lies.
// The flip comes after rounding because it works on whole rows.
void SetGLViewport(const Rectf& rect) {
    RectInt r;
    r.x = int(std::floor(rect.x + 0.5f));
    r.y = int(std::floor(rect.y + 0.5f));
    r.width = int(rect.width + 0.5f);
    r.height = int(rect.height + 0.5f);
    GfxDevice& device = GetGfxDevice();
    r = FlipScreenRectIfNeeded(device, r);
    device.SetViewport(r.x, r.y, r.width, r.height);
}

void SetOrthoFromRect(Matrix4x4f& matrix, const Rectf& rect) {
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void GetHalfTexelOffset(float& outX, float& outY) {
    RenderTargetState& target = RenderTargetStateSlot().Get();
    if (!target.UsesHalfTexelOffset()) {
        outX = outY = 0.0f;
        return;
    }
    outX = 0.5f;
    outY = target.IsRenderTextureActive() ? 0.5f : -0.5f;
}

// For an orthographic matrix, subtracting scale times offset from the translation equals moving
// the geometry by (-x, -y) before projecting. In a pixel matrix one unit is one pixel, so 0.5 is
// half a pixel. flip reverses the vertical shift alone.
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& projection) {
    float x = 0.0f, y = 0.0f;
    GetHalfTexelOffset(x, y);
    if (flip)
        y = -y;
    projection.m_Data[12] -= projection.m_Data[0] * x;
    projection.m_Data[13] -= projection.m_Data[5] * y;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewToIdentity, bool flip) {
    Matrix4x4f projection;
    SetOrthoFromRect(projection, rect);
    ApplyHalfTexelOffset(flip, projection);
    device.SetProjectionMatrix(projection.m_Data);
    if (setViewToIdentity) {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.m_Data);
    }
}

// Falls back to a 128 by 128 window when there is no render manager. The viewport gets the
// rounded, flipped rectangle, while the projection keeps the unrounded, unflipped one, so callers
// go on drawing in window coordinates.
void LoadPixelMatrixForWindow(GfxDevice& device) {
    const RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
    const RectInt viewport = FlipScreenRectIfNeeded(device, RoundRectToInt(window));
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    LoadPixelMatrix(window, device, true, false);
}

// The offset is in fractions of the viewport, as the projection spans 0 to 1: a viewport 1000 wide
// gives 0.5 / 1000 = 0.0005. The viewport must therefore be set before this call.
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool noOffset, GfxDevice& device) {
    float offsetX = 0.0f, offsetY = 0.0f;
    RenderTargetState& target = RenderTargetStateSlot().Get();
    if (!noOffset && target.UsesHalfTexelOffset()) {
        int viewport[4];
        device.GetViewport(viewport);
        // An empty viewport leaves the offset at 0 instead of dividing by zero.
        if (viewport[2] > 0 && viewport[3] > 0) {
            offsetX = 0.5f / float(viewport[2]);
            offsetY = (target.IsRenderTextureActive() ? 0.5f : -0.5f) / float(viewport[3]);
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(offsetX, 1.0f + offsetX, offsetY, 1.0f + offsetY, nearPlane, farPlane);
    device.SetProjectionMatrix(projection.m_Data);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.m_Data);
}

// Each plane is the fourth row plus (even i) or minus (odd i) one of the first three, so points
// inside have a non-negative distance. For an x range of 0 to 100, the left plane is normal (1, 0,
// 0) with distance 0, and the right one is (-1, 0, 0) with distance 100. A zero-length normal is
// stored undivided.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane out[6]) {
    auto row = [&](int r, float v[4]) {
        for (int c = 0; c < 4; ++c)
            v[c] = m.Get(r, c);
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    const float* others[3] = {r0, r1, r2};
    for (int i = 0; i < 6; ++i) {
        const float* o = others[i / 2];
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        Vector3f n(r3[0] + sign * o[0], r3[1] + sign * o[1], r3[2] + sign * o[2]);
        float d = r3[3] + sign * o[3];
        const float length = Magnitude(n);
        if (length > 0.0f) {
            n = n / length;
            d /= length;
        }
        out[i].normal = n;
        out[i].distance = d;
    }
}

// Reads both matrices back from the device, so it must run after they are set. A name that has no
// built-in vector parameter is skipped.
void SetCameraWorldClipPlanes(GfxDevice& device) {
    const Matrix4x4f projection = FromFloats(device.GetDeviceProjectionMatrix());
    const Matrix4x4f view = FromFloats(device.GetViewMatrix());
    Matrix4x4f viewProjection = projection;
    viewProjection *= view;
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    static const char* const kNames[6] = {
        "ondra_CameraWorldClipPlanes0", "ondra_CameraWorldClipPlanes1",
        "ondra_CameraWorldClipPlanes2", "ondra_CameraWorldClipPlanes3",
        "ondra_CameraWorldClipPlanes4", "ondra_CameraWorldClipPlanes5"};
    for (int i = 0; i < 6; ++i) {
        int index = -1;
        if (FindBuiltinVectorParam(kNames[i], index))
            values.SetVectorParam(index, Vector4f(planes[i].normal.x, planes[i].normal.y,
                                                  planes[i].normal.z, planes[i].distance));
    }
}

bool ProjectPoint(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                  const RectInt& rect, Vector3f& out) {
    const float* m = worldToClip.m_Data;
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(cw) <= 1e-7f) {
        out = Vector3f(0, 0, 0);
        return false;
    }
    const Vector3f cameraPosition(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
    const Vector3f third(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    out.x = float(rect.x) + float(rect.width) * (cx / cw + 1.0f) * 0.5f;
    out.y = float(rect.y) + float(rect.height) * (cy / cw + 1.0f) * 0.5f;
    out.z = -Dot(third, p - cameraPosition);
    return true;
}

// The inverse of ProjectPoint, with screen.z as the distance along the camera's forward axis. It
// unprojects one point q on the pixel's line at a fixed clip depth, then slides along that line to
// the wanted distance. rect needs a non-zero width and height, since both are divisors.
bool UnprojectPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld,
                    const Matrix4x4f& clipToWorld, const RectInt& rect, Vector3f& out) {
    const float dx = 2.0f * (screen.x - float(rect.x)) / float(rect.width) - 1.0f;
    const float dy = 2.0f * (screen.y - float(rect.y)) / float(rect.height) - 1.0f;
    const float dz = 0.95f;
    const float* m = clipToWorld.m_Data;
    const float w = m[3] * dx + m[7] * dy + m[11] * dz + m[15];
    if (std::fabs(w) <= 1e-7f) {
        out = Vector3f(0, 0, 0);
        return false;
    }
    const Vector3f q((m[0] * dx + m[4] * dy + m[8] * dz + m[12]) / w,
                     (m[1] * dx + m[5] * dy + m[9] * dz + m[13]) / w,
                     (m[2] * dx + m[6] * dy + m[10] * dz + m[14]) / w);
    const Vector3f cameraPosition(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
    // The camera looks down its -z axis: forward is the negated third column.
    const Vector3f forward(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
    const float d = Dot(forward, q - cameraPosition);
    if (std::fabs(d) < 1e-6f) {
        out = Vector3f(0, 0, 0);
        return false;
    }
    // A bottom row of 0, 0, 0, 1 means no perspective: the lines are parallel to forward, so q
    // moves along it. Otherwise the lines meet at the camera and the offset from it is scaled;
    // with d 50 and screen.z 10, the result lies a fifth of the way to q.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f)
        out = q + forward * (screen.z - d);
    else
        out = cameraPosition + (q - cameraPosition) * (screen.z / d);
    return true;
}

DeviceMatrixScope::DeviceMatrixScope() {
    GfxDevice& device = GetGfxDevice();
    m_World = FromFloats(device.GetWorldMatrix());
    m_View = FromFloats(device.GetViewMatrix());
    m_Projection = FromFloats(device.GetProjectionMatrix());
}

// The destructor calls this again, so matrices set after an early Restore are overwritten when the
// scope ends. The clip planes come last because they are computed from the restored device
// matrices.
void DeviceMatrixScope::Restore() {
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(m_Projection.m_Data);
    device.SetViewMatrix(m_View.m_Data);
    device.SetWorldMatrix(m_World.m_Data);
    SetCameraWorldClipPlanes(device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope() {
    GfxDevice& device = GetGfxDevice();
    m_View = FromFloats(device.GetViewMatrix());
    m_Projection = FromFloats(device.GetProjectionMatrix());
}

void DeviceViewProjectionScope::Restore() {
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(m_Projection.m_Data);
    device.SetViewMatrix(m_View.m_Data);
    SetCameraWorldClipPlanes(device);
}
