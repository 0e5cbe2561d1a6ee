// OndraEngine.Camera: a handle of a scene camera (settings, matrices, point conversions,
// render targets, rendering on demand, the main camera and the camera list).
#pragma once

#include "engine-api/Display/Display.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class RenderTexture;
class Shader;

class Camera : public Behaviour {
    FERROX_CLASS(Camera, Behaviour)
public:
    Camera() = default;

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    // The same flag as `orthographic`, through the same call.
    bool get_isOrthoGraphic();
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    std::int32_t get_cullingMask();
    void set_cullingMask(std::int32_t value);
    std::int32_t get_eventMask();
    void set_eventMask(std::int32_t value);
    void set_backgroundColor(Color value);
    Rect get_rect();
    void set_rect(Rect value);
    Rect get_pixelRect();
    float get_pixelWidth();
    float get_pixelHeight();
    ferrox::Ref<RenderTexture> get_targetTexture();
    void set_targetTexture(RenderTexture* value);
    Matrix4x4 get_worldToCameraMatrix();
    Matrix4x4 get_projectionMatrix();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);

    void SetTargetBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer);
    void Render();
    void RenderWithShader(Shader* shader, System::String* replacementTag);
    void CopyFrom(Camera* other);

    static ferrox::Ref<Camera> get_main();
    static std::int32_t get_allCamerasCount();
    static std::int32_t GetAllCameras(ferrox::ArrayRef<ferrox::Ref<Camera>> cameras);
};

} // namespace OndraEngine
