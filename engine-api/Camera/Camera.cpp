#include "engine-api/Camera/Camera.h"

#include "Core/Math/Color.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

struct Ray;

namespace OndraEngine {

namespace {
namespace CameraCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
using PointCall = InternalCall<void(Self, const Vector3f*, Vector3f*)>;

constinit InternalCall<float(Self)> s_GetFieldOfView{"OndraEngine.Camera::get_fieldOfView()"};
constinit InternalCall<void(Self, float)> s_SetFieldOfView{
    "OndraEngine.Camera::set_fieldOfView(System.Single)"};
constinit InternalCall<float(Self)> s_GetNear{"OndraEngine.Camera::get_nearClipPlane()"};
constinit InternalCall<void(Self, float)> s_SetNear{
    "OndraEngine.Camera::set_nearClipPlane(System.Single)"};
constinit InternalCall<float(Self)> s_GetFar{"OndraEngine.Camera::get_farClipPlane()"};
constinit InternalCall<void(Self, float)> s_SetFar{
    "OndraEngine.Camera::set_farClipPlane(System.Single)"};
constinit InternalCall<float(Self)> s_GetOrthoSize{"OndraEngine.Camera::get_orthographicSize()"};
constinit InternalCall<void(Self, float)> s_SetOrthoSize{
    "OndraEngine.Camera::set_orthographicSize(System.Single)"};
constinit InternalCall<bool(Self)> s_GetOrtho{"OndraEngine.Camera::get_orthographic()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetOrtho{
    "OndraEngine.Camera::set_orthographic(System.Boolean)"};
constinit InternalCall<std::int32_t(Self)> s_GetSortMode{
    "OndraEngine.Camera::get_transparencySortMode()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetSortMode{
    "OndraEngine.Camera::set_transparencySortMode(OndraEngine.TransparencySortMode)"};
constinit InternalCall<float(Self)> s_GetDepth{"OndraEngine.Camera::get_depth()"};
constinit InternalCall<void(Self, float)> s_SetDepth{
    "OndraEngine.Camera::set_depth(System.Single)"};
constinit InternalCall<float(Self)> s_GetAspect{"OndraEngine.Camera::get_aspect()"};
constinit InternalCall<std::int32_t(Self)> s_GetCullingMask{
    "OndraEngine.Camera::get_cullingMask()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetCullingMask{
    "OndraEngine.Camera::set_cullingMask(System.Int32)"};
constinit InternalCall<std::int32_t(Self)> s_GetEventMask{"OndraEngine.Camera::get_eventMask()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetEventMask{
    "OndraEngine.Camera::set_eventMask(System.Int32)"};
constinit InternalCall<void(Self, const ColorRGBAf*)> s_SetBackground{
    "OndraEngine.Camera::INTERNAL_set_backgroundColor(OndraEngine.Color&)"};
constinit InternalCall<void(Self, Rectf*)> s_GetRect{
    "OndraEngine.Camera::INTERNAL_get_rect(OndraEngine.Rect&)"};
constinit InternalCall<void(Self, const Rectf*)> s_SetRect{
    "OndraEngine.Camera::INTERNAL_set_rect(OndraEngine.Rect&)"};
constinit InternalCall<void(Self, Rectf*)> s_GetPixelRect{
    "OndraEngine.Camera::INTERNAL_get_pixelRect(OndraEngine.Rect&)"};
constinit InternalCall<float(Self)> s_GetPixelWidth{"OndraEngine.Camera::get_pixelWidth()"};
constinit InternalCall<float(Self)> s_GetPixelHeight{"OndraEngine.Camera::get_pixelHeight()"};
constinit InternalCall<ObjectRef(Self)> s_GetTarget{"OndraEngine.Camera::get_targetTexture()"};
constinit InternalCall<void(Self, Self)> s_SetTarget{
    "OndraEngine.Camera::set_targetTexture(OndraEngine.RenderTexture)"};
constinit InternalCall<void(Self, float*)> s_GetWorldToCamera{
    "OndraEngine.Camera::INTERNAL_get_worldToCameraMatrix(OndraEngine.Matrix4x4&)"};
constinit InternalCall<void(Self, float*)> s_GetProjection{
    "OndraEngine.Camera::INTERNAL_get_projectionMatrix(OndraEngine.Matrix4x4&)"};
constinit InternalCall<std::int32_t(Self)> s_GetClearFlags{"OndraEngine.Camera::get_clearFlags()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetClearFlags{
    "OndraEngine.Camera::set_clearFlags(OndraEngine.CameraClearFlags)"};
constinit PointCall s_WorldToScreen{"OndraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint("
                                    "OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit PointCall s_WorldToViewport{"OndraEngine.Camera::INTERNAL_CALL_WorldToViewportPoint("
                                      "OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit PointCall s_ViewportToWorld{"OndraEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint("
                                      "OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit PointCall s_ScreenToWorld{"OndraEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint("
                                    "OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit PointCall s_ScreenToViewport{"OndraEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint("
                                       "OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, const Vector3f*, ::Ray*)> s_ScreenPointToRay{
    "OndraEngine.Camera::INTERNAL_CALL_ScreenPointToRay(OndraEngine.Camera,OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, const ScriptRenderBuffer*, const ScriptRenderBuffer*)>
    s_SetTargetBuffers{"OndraEngine.Camera::SetTargetBuffersImpl(OndraEngine.RenderBuffer&,"
                       "OndraEngine.RenderBuffer&)"};
constinit InternalCall<void(Self)> s_Render{"OndraEngine.Camera::Render()"};
constinit InternalCall<void(Self, Self, Self)> s_RenderWithShader{
    "OndraEngine.Camera::RenderWithShader(OndraEngine.Shader,System.String)"};
constinit InternalCall<void(Self, Self)> s_CopyFrom{
    "OndraEngine.Camera::CopyFrom(OndraEngine.Camera)"};
constinit InternalCall<ObjectRef()> s_GetMain{"OndraEngine.Camera::get_main()"};
constinit InternalCall<std::int32_t()> s_GetAllCount{"OndraEngine.Camera::get_allCamerasCount()"};
constinit InternalCall<std::int32_t(System::Array*)> s_GetAll{
    "OndraEngine.Camera::GetAllCameras(OndraEngine.Camera[])"};

static_assert(sizeof(Rect) == sizeof(Rectf) && sizeof(Color) == sizeof(ColorRGBAf));
static_assert(sizeof(Ray) == 24 && sizeof(Matrix4x4) == 64);

Rectf* Native(Rect* value) {
    return reinterpret_cast<Rectf*>(value);
}
Vector3f* Native(Vector3* value) {
    return reinterpret_cast<Vector3f*>(value);
}
ScriptRenderBuffer ToNative(const RenderBuffer& buffer) {
    return ScriptRenderBuffer{buffer.m_RenderTextureInstanceID, buffer.m_BufferPtr};
}
Vector3 Convert(PointCall& call, Camera* self, Vector3 position) {
    Vector3 result{};
    call(self, Native(&position), Native(&result));
    return result;
}
} // namespace CameraCalls
} // namespace

using namespace CameraCalls;

float Camera::get_fieldOfView() {
    return s_GetFieldOfView(this);
}
void Camera::set_fieldOfView(float value) {
    s_SetFieldOfView(this, value);
}
float Camera::get_nearClipPlane() {
    return s_GetNear(this);
}
void Camera::set_nearClipPlane(float value) {
    s_SetNear(this, value);
}
float Camera::get_farClipPlane() {
    return s_GetFar(this);
}
void Camera::set_farClipPlane(float value) {
    s_SetFar(this, value);
}
float Camera::get_orthographicSize() {
    return s_GetOrthoSize(this);
}
void Camera::set_orthographicSize(float value) {
    s_SetOrthoSize(this, value);
}
bool Camera::get_orthographic() {
    return s_GetOrtho(this);
}
void Camera::set_orthographic(bool value) {
    s_SetOrtho(this, value ? 1 : 0);
}
bool Camera::get_isOrthoGraphic() {
    return s_GetOrtho(this);
}
TransparencySortMode Camera::get_transparencySortMode() {
    return static_cast<TransparencySortMode>(s_GetSortMode(this));
}
void Camera::set_transparencySortMode(TransparencySortMode value) {
    s_SetSortMode(this, static_cast<std::int32_t>(value));
}
float Camera::get_depth() {
    return s_GetDepth(this);
}
void Camera::set_depth(float value) {
    s_SetDepth(this, value);
}
float Camera::get_aspect() {
    return s_GetAspect(this);
}
std::int32_t Camera::get_cullingMask() {
    return s_GetCullingMask(this);
}
void Camera::set_cullingMask(std::int32_t value) {
    s_SetCullingMask(this, value);
}
std::int32_t Camera::get_eventMask() {
    return s_GetEventMask(this);
}
void Camera::set_eventMask(std::int32_t value) {
    s_SetEventMask(this, value);
}
void Camera::set_backgroundColor(Color value) {
    s_SetBackground(this, reinterpret_cast<const ColorRGBAf*>(&value));
}
Rect Camera::get_rect() {
    Rect value{};
    s_GetRect(this, Native(&value));
    return value;
}
void Camera::set_rect(Rect value) {
    s_SetRect(this, Native(&value));
}
Rect Camera::get_pixelRect() {
    Rect value{};
    s_GetPixelRect(this, Native(&value));
    return value;
}
float Camera::get_pixelWidth() {
    return s_GetPixelWidth(this);
}
float Camera::get_pixelHeight() {
    return s_GetPixelHeight(this);
}
ferrox::Ref<RenderTexture> Camera::get_targetTexture() {
    return As<RenderTexture>(s_GetTarget(this).Get());
}
void Camera::set_targetTexture(RenderTexture* value) {
    s_SetTarget(this, value);
}
Matrix4x4 Camera::get_worldToCameraMatrix() {
    Matrix4x4 value{};
    s_GetWorldToCamera(this, &value.m00);
    return value;
}
Matrix4x4 Camera::get_projectionMatrix() {
    Matrix4x4 value{};
    s_GetProjection(this, &value.m00);
    return value;
}
CameraClearFlags Camera::get_clearFlags() {
    return static_cast<CameraClearFlags>(s_GetClearFlags(this));
}
void Camera::set_clearFlags(CameraClearFlags value) {
    s_SetClearFlags(this, static_cast<std::int32_t>(value));
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) {
    return Convert(s_WorldToScreen, this, position);
}
Vector3 Camera::WorldToViewportPoint(Vector3 position) {
    return Convert(s_WorldToViewport, this, position);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 position) {
    return Convert(s_ViewportToWorld, this, position);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position) {
    return Convert(s_ScreenToWorld, this, position);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position) {
    return Convert(s_ScreenToViewport, this, position);
}
Ray Camera::ScreenPointToRay(Vector3 position) {
    Ray result{};
    s_ScreenPointToRay(this, Native(&position), reinterpret_cast<::Ray*>(&result));
    return result;
}

void Camera::SetTargetBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer) {
    const ScriptRenderBuffer color = ToNative(colorBuffer);
    const ScriptRenderBuffer depth = ToNative(depthBuffer);
    s_SetTargetBuffers(this, &color, &depth);
}
void Camera::Render() {
    s_Render(this);
}
void Camera::RenderWithShader(Shader* shader, System::String* replacementTag) {
    s_RenderWithShader(this, shader, replacementTag);
}
void Camera::CopyFrom(Camera* other) {
    s_CopyFrom(this, other);
}

ferrox::Ref<Camera> Camera::get_main() {
    return As<Camera>(s_GetMain().Get());
}
std::int32_t Camera::get_allCamerasCount() {
    return s_GetAllCount();
}
std::int32_t Camera::GetAllCameras(ferrox::ArrayRef<ferrox::Ref<Camera>> cameras) {
    return s_GetAll(cameras.Get());
}

FERROX_DESCRIBE(Camera) {
    FERROX_METHOD(builder, get_fieldOfView);
    FERROX_METHOD(builder, set_fieldOfView);
    FERROX_METHOD(builder, get_nearClipPlane);
    FERROX_METHOD(builder, set_nearClipPlane);
    FERROX_METHOD(builder, get_farClipPlane);
    FERROX_METHOD(builder, set_farClipPlane);
    FERROX_METHOD(builder, get_orthographicSize);
    FERROX_METHOD(builder, set_orthographicSize);
    FERROX_METHOD(builder, get_orthographic);
    FERROX_METHOD(builder, set_orthographic);
    FERROX_METHOD(builder, get_isOrthoGraphic);
    FERROX_METHOD(builder, get_transparencySortMode);
    FERROX_METHOD(builder, set_transparencySortMode);
    FERROX_METHOD(builder, get_depth);
    FERROX_METHOD(builder, set_depth);
    FERROX_METHOD(builder, get_aspect);
    FERROX_METHOD(builder, get_cullingMask);
    FERROX_METHOD(builder, set_cullingMask);
    FERROX_METHOD(builder, get_eventMask);
    FERROX_METHOD(builder, set_eventMask);
    FERROX_METHOD(builder, set_backgroundColor);
    FERROX_METHOD(builder, get_rect);
    FERROX_METHOD(builder, set_rect);
    FERROX_METHOD(builder, get_pixelRect);
    FERROX_METHOD(builder, get_pixelWidth);
    FERROX_METHOD(builder, get_pixelHeight);
    FERROX_METHOD(builder, get_targetTexture);
    FERROX_METHOD(builder, set_targetTexture);
    FERROX_METHOD(builder, get_worldToCameraMatrix);
    FERROX_METHOD(builder, get_projectionMatrix);
    FERROX_METHOD(builder, get_clearFlags);
    FERROX_METHOD(builder, set_clearFlags);
    FERROX_METHOD(builder, WorldToScreenPoint);
    FERROX_METHOD(builder, WorldToViewportPoint);
    FERROX_METHOD(builder, ViewportToWorldPoint);
    FERROX_METHOD(builder, ScreenToWorldPoint);
    FERROX_METHOD(builder, ScreenToViewportPoint);
    FERROX_METHOD(builder, ScreenPointToRay);
    FERROX_METHOD(builder, SetTargetBuffers);
    FERROX_METHOD(builder, Render);
    FERROX_METHOD(builder, RenderWithShader);
    FERROX_METHOD(builder, CopyFrom);
    FERROX_METHOD(builder, get_main, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_allCamerasCount, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetAllCameras, ferrox::kMethodStatic);
}

} // namespace OndraEngine
