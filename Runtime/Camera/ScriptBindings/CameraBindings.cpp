/*
 * Bridges script calls on cameras and frustum geometry to the native objects. Each instance call
 * turns the script wrapper into a Camera through CameraOrRaise, then forwards one operation and
 * converts values at the border: structs and matrices go by pointer, objects as wrappers or
 * instance IDs, masks as signed integers. The bodies hold no state; a table pairs them with their
 * script names. CameraBindingsModule ties it together: its class step queues the registration
 * functions, and its init and shutdown steps install and remove the render-time callbacks.
 */
#include "Camera/ScriptBindings/CameraBindings.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraScriptCallbacks.h"
#include "Camera/ScriptBindings/GLBindings.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/AABB.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "Scene/SceneQueries.h"
#include "ferrox/runtime/Ref.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Class IDs that object arguments are checked against: a shader for RenderWithShader, a render
// texture for targetTexture. An object of another class counts as none.
constexpr int kShaderClassID = 48;
constexpr int kRenderTextureClassID = 84;
// Camera.Render and RenderWithShader: the camera sets its own render target.
constexpr int kScriptRenderFlags = kRenderFlagSetRenderTarget;

// The result is dereferenced with no null test, so this relies on the conversion raising instead
// of returning null. A body that must handle null itself, such as CopyFrom for its source, uses
// ScriptingObjectTo and tests the result.
Camera& CameraOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<Camera>(self);
}

// A null object gives a null script reference, so getters with nothing to return need no test of
// their own.
ferrox::ObjectRef WrapperOf(Object* object) {
    return ferrox::ObjectRef(object != nullptr ? GetScriptingWrapperForObject(object) : nullptr);
}

// The instance ID of an object argument of the given class; 0 for null, destroyed or another
// class.
int InstanceIDOfClass(ScriptingObjectPtr wrapper, int classID) {
    Object* object = ScriptingObjectToObject(wrapper, classID);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Copies the 16 floats in the matrix's own storage order with no transposing, so the script struct
// must lay out its elements the same way. The target must have room for all 16.
void CopyMatrix(const Matrix4x4f& matrix, float* out) {
    std::memcpy(out, matrix.m_Data, sizeof(float) * 16);
}

// --- OndraEngine.Camera: settings ---

float Camera_get_fieldOfView(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetFov();
}
void Camera_set_fieldOfView(ScriptingObjectPtr self, float value) {
    CameraOrRaise(self).SetFov(value);
}
float Camera_get_nearClipPlane(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetNear();
}
void Camera_set_nearClipPlane(ScriptingObjectPtr self, float value) {
    CameraOrRaise(self).SetNear(value);
}
float Camera_get_farClipPlane(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetFar();
}
void Camera_set_farClipPlane(ScriptingObjectPtr self, float value) {
    CameraOrRaise(self).SetFar(value);
}
float Camera_get_orthographicSize(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetOrthographicSize();
}
void Camera_set_orthographicSize(ScriptingObjectPtr self, float value) {
    CameraOrRaise(self).SetOrthographicSize(value);
}
bool Camera_get_orthographic(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetOrthographic();
}
void Camera_set_orthographic(ScriptingObjectPtr self, std::int32_t value) {
    CameraOrRaise(self).SetOrthographic(ScriptingBoolArgument(value));
}
std::int32_t Camera_get_transparencySortMode(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetTransparencySortMode();
}
// The script enum crosses as its plain integer and goes to the camera unchanged; clearFlags works
// the same way.
void Camera_set_transparencySortMode(ScriptingObjectPtr self, std::int32_t value) {
    CameraOrRaise(self).SetTransparencySortMode(value);
}
float Camera_get_depth(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetDepth();
}
void Camera_set_depth(ScriptingObjectPtr self, float value) {
    CameraOrRaise(self).SetDepth(value);
}
float Camera_get_aspect(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetAspect();
}
std::int32_t Camera_get_cullingMask(ScriptingObjectPtr self) {
    // The camera's mask is handled as unsigned while the script has a signed int; the cast keeps
    // all 32 bits. A mask of 0xFFFFFFFF is read by the script as -1.
    return static_cast<std::int32_t>(CameraOrRaise(self).GetCullingMask());
}
void Camera_set_cullingMask(ScriptingObjectPtr self, std::int32_t value) {
    // The cast back wraps modulo 2^32, so a script value of -1 becomes 0xFFFFFFFF, with all 32
    // bits set.
    CameraOrRaise(self).SetCullingMask(static_cast<std::uint32_t>(value));
}
std::int32_t Camera_get_eventMask(ScriptingObjectPtr self) {
    return static_cast<std::int32_t>(CameraOrRaise(self).GetEventMask());
}
void Camera_set_eventMask(ScriptingObjectPtr self, std::int32_t value) {
    CameraOrRaise(self).SetEventMask(static_cast<std::uint32_t>(value));
}
// Structs cross by address: setters read through the pointer and getters write through it. The
// rectangles, points, rays and bounds below follow the same rule.
void Camera_INTERNAL_set_backgroundColor(ScriptingObjectPtr self, const ColorRGBAf* value) {
    CameraOrRaise(self).SetBackgroundColor(*value);
}
void Camera_INTERNAL_get_rect(ScriptingObjectPtr self, Rectf* out) {
    *out = CameraOrRaise(self).GetNormalizedViewportRect();
}
void Camera_INTERNAL_set_rect(ScriptingObjectPtr self, const Rectf* value) {
    CameraOrRaise(self).SetNormalizedViewportRect(*value);
}
void Camera_INTERNAL_get_pixelRect(ScriptingObjectPtr self, Rectf* out) {
    *out = CameraOrRaise(self).GetCameraTargetRect(true);
}
// Width and height come from the same target rectangle as pixelRect, with the same argument, so
// the three agree. They stay floats, and no rounding is done here.
float Camera_get_pixelWidth(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetCameraTargetRect(true).width;
}
float Camera_get_pixelHeight(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetCameraTargetRect(true).height;
}
// The reference resolved as every body resolves one: in memory, else read from its file.
ferrox::ObjectRef Camera_get_targetTexture(ScriptingObjectPtr self) {
    // The camera gives an ID, not a pointer, so the texture may be gone or not loaded yet; an ID
    // that resolves to nothing reads as null in the script.
    return WrapperOf(ResolveInstanceID(CameraOrRaise(self).GetTargetTexture()));
}
// Null gives ID 0, as does an object that is not a render texture, so in both cases the camera is
// told it has no target texture.
void Camera_set_targetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture) {
    CameraOrRaise(self).SetTargetTexture(InstanceIDOfClass(texture, kRenderTextureClassID));
}
void Camera_INTERNAL_get_worldToCameraMatrix(ScriptingObjectPtr self, float* out) {
    CopyMatrix(CameraOrRaise(self).GetWorldToCameraMatrix(), out);
}
void Camera_INTERNAL_get_projectionMatrix(ScriptingObjectPtr self, float* out) {
    CopyMatrix(CameraOrRaise(self).GetProjectionMatrix(), out);
}
std::int32_t Camera_get_clearFlags(ScriptingObjectPtr self) {
    return CameraOrRaise(self).GetClearFlags();
}
void Camera_set_clearFlags(ScriptingObjectPtr self, std::int32_t value) {
    CameraOrRaise(self).SetClearFlags(value);
}

// --- OndraEngine.Camera: point conversions (camera first, result through the last pointer) ---

void Camera_WorldToScreenPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out) {
    *out = CameraOrRaise(self).WorldToScreenPoint(*point);
}
void Camera_WorldToViewportPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out) {
    *out = CameraOrRaise(self).WorldToViewportPoint(*point);
}
void Camera_ViewportToWorldPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out) {
    *out = CameraOrRaise(self).ViewportToWorldPoint(*point);
}
void Camera_ScreenToWorldPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out) {
    *out = CameraOrRaise(self).ScreenToWorldPoint(*point);
}
void Camera_ScreenToViewportPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* out) {
    *out = CameraOrRaise(self).ScreenToViewportPoint(*point);
}
void Camera_ScreenPointToRay(ScriptingObjectPtr self, const Vector3f* point, Ray* out) {
    CameraOrRaise(self).ScreenPointToRay(*point, out->origin, out->direction);
}

// --- OndraEngine.Camera: targets, rendering, copies ---

void Camera_SetTargetBuffersImpl(ScriptingObjectPtr self, const ScriptRenderBuffer* color,
                                 const ScriptRenderBuffer* depth) {
    Camera& camera = CameraOrRaise(self);
    // The script structs carry the native surface in bufferPtr, which is cast back to its type
    // here. SetTargetBuffers takes an array of colour surfaces and its length; this call has one,
    // hence the array of 1.
    RenderSurfaceBase* colors[1] = {static_cast<RenderSurfaceBase*>(color->bufferPtr)};
    camera.SetTargetBuffers(colors, 1, static_cast<RenderSurfaceBase*>(depth->bufferPtr));
}
void Camera_Render(ScriptingObjectPtr self) {
    // Passes shader ID 0, the value InstanceIDOfClass gives for null, so RenderWithShader with a
    // null shader passes the same flags and shader ID.
    CameraOrRaise(self).Render(kScriptRenderFlags, 0, std::string());
}
void Camera_RenderWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader,
                             ScriptingObjectPtr tag) {
    Camera& camera = CameraOrRaise(self);
    camera.Render(kScriptRenderFlags, InstanceIDOfClass(shader, kShaderClassID),
                  ScriptingStringArgument(tag));
}
void Camera_CopyFrom(ScriptingObjectPtr self, ScriptingObjectPtr other) {
    Camera& camera = CameraOrRaise(self);
    // This conversion yields null where CameraOrRaise would raise, so a missing source is logged
    // and the script goes on, with the camera unchanged. A bad wrapper for the camera itself has
    // already raised above.
    Camera* source = ScriptingObjectTo<Camera>(other);
    if (source == nullptr) {
        ONDRA_ERROR("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

// --- OndraEngine.Camera: statics ---

ferrox::ObjectRef Camera_get_main() {
    return WrapperOf(FindMainCamera());
}

// The render manager's cameras: on-screen ones in render order, then off-screen ones. Every
// entry of the two lists counts; one whose camera no longer resolves is null.
std::vector<Camera*> AllCameras() {
    std::vector<Camera*> cameras;
    RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager the list is empty, so the script sees a count of 0.
    if (manager == nullptr)
        return cameras;
    // Looping over pointers to the two lists avoids copying them and keeps on-screen cameras
    // first. With 2 on-screen IDs and 1 off-screen ID the result has 3 entries, even if one of
    // them resolves to null.
    for (const std::vector<int>* list :
         {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
        for (int id : *list)
            cameras.push_back(static_cast<Camera*>(FindObjectByInstanceIDNoLock(id)));
    return cameras;
}

// Counts with the same function that GetAllCameras fills from, null entries included, so an array
// of this size is large enough as long as the lists do not change in between.
std::int32_t Camera_get_allCamerasCount() {
    return static_cast<std::int32_t>(AllCameras().size());
}

std::int32_t Camera_GetAllCameras(ScriptingArrayPtr cameras) {
    if (cameras == nullptr)
        RaiseNullExceptionWithMessage("%s", "(null)");
    // The list is built once, so the count that is checked, the entries written and the value
    // returned all agree.
    const std::vector<Camera*> all = AllCameras();
    const auto count = static_cast<std::int32_t>(all.size());
    const std::int32_t length = GetScriptingArrayLength(cameras);
    // Checked before the first write, so an array that is too short is left untouched: 3 cameras
    // and length 2 raise here.
    if (length < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the "
                               "number of cameras. Use Camera.allCamerasCount to get the needed "
                               "size.");
    // The loop runs to the array's length, not the count, so that stale entries are cleared. With
    // 3 cameras and length 5, slots 0 to 2 get the cameras, slots 3 and 4 get null, and 3 is
    // returned.
    for (std::int32_t i = 0; i < length; ++i) {
        Camera* camera = i < count ? all[std::size_t(i)] : nullptr;
        SetScriptingArrayObjectElement(
            cameras, i, camera != nullptr ? GetScriptingWrapperForObject(camera) : nullptr);
    }
    return count;
}

// --- OndraEngine.GeometryUtility ---

// The planes of a script Plane array (normal and distance, as the engine's plane).
Plane* PlanesOf(ScriptingArrayPtr planes) {
    // Gives the address of element 0, so the array's own memory is read and written in place. The
    // script struct must have the size and layout of Plane, and the array must not be empty: both
    // callers look at the length first.
    return static_cast<Plane*>(GetScriptingArrayElementPtr(planes, 0, sizeof(Plane)));
}

void GeometryUtility_Internal_ExtractPlanes(ScriptingArrayPtr planes, const float* matrix) {
    if (planes == nullptr)
        RaiseNullReferenceException();
    // Six planes are written: a shorter array is refused rather than written past.
    if (GetScriptingArrayLength(planes) < 6)
        RaiseArgumentException("The planes array must hold at least 6 planes.");
    Matrix4x4f world;
    std::memcpy(world.m_Data, matrix, sizeof(float) * 16);
    ExtractProjectionPlanes(world, PlanesOf(planes));
}

bool GeometryUtility_TestPlanesAABB(ScriptingArrayPtr planes, const AABB* bounds) {
    if (planes == nullptr)
        RaiseNullReferenceException();
    const std::int32_t count = GetScriptingArrayLength(planes);
    // An empty array has no element 0 to point at, so null is passed together with a count of 0.
    return TestPlanesAABB(count > 0 ? PlanesOf(planes) : nullptr, count, *bounds);
}

// Each entry ties the name the script side calls to a body, and the two can differ:
// Camera_WorldToScreenPoint is listed as INTERNAL_CALL_WorldToScreenPoint. A new body needs an
// entry here, and its parameters must match the script declaration in number, order and type.
const InternalCallEntry kCameraCalls[] = {
    InternalCallEntry("OndraEngine.Camera::get_fieldOfView", &Camera_get_fieldOfView),
    InternalCallEntry("OndraEngine.Camera::set_fieldOfView", &Camera_set_fieldOfView),
    InternalCallEntry("OndraEngine.Camera::get_nearClipPlane", &Camera_get_nearClipPlane),
    InternalCallEntry("OndraEngine.Camera::set_nearClipPlane", &Camera_set_nearClipPlane),
    InternalCallEntry("OndraEngine.Camera::get_farClipPlane", &Camera_get_farClipPlane),
    InternalCallEntry("OndraEngine.Camera::set_farClipPlane", &Camera_set_farClipPlane),
    InternalCallEntry("OndraEngine.Camera::get_orthographicSize", &Camera_get_orthographicSize),
    InternalCallEntry("OndraEngine.Camera::set_orthographicSize", &Camera_set_orthographicSize),
    InternalCallEntry("OndraEngine.Camera::get_orthographic", &Camera_get_orthographic),
    InternalCallEntry("OndraEngine.Camera::set_orthographic", &Camera_set_orthographic),
    InternalCallEntry("OndraEngine.Camera::get_transparencySortMode",
                      &Camera_get_transparencySortMode),
    InternalCallEntry("OndraEngine.Camera::set_transparencySortMode",
                      &Camera_set_transparencySortMode),
    InternalCallEntry("OndraEngine.Camera::get_depth", &Camera_get_depth),
    InternalCallEntry("OndraEngine.Camera::set_depth", &Camera_set_depth),
    InternalCallEntry("OndraEngine.Camera::get_aspect", &Camera_get_aspect),
    InternalCallEntry("OndraEngine.Camera::get_cullingMask", &Camera_get_cullingMask),
    InternalCallEntry("OndraEngine.Camera::set_cullingMask", &Camera_set_cullingMask),
    InternalCallEntry("OndraEngine.Camera::get_eventMask", &Camera_get_eventMask),
    InternalCallEntry("OndraEngine.Camera::set_eventMask", &Camera_set_eventMask),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_set_backgroundColor",
                      &Camera_INTERNAL_set_backgroundColor),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_get_rect", &Camera_INTERNAL_get_rect),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_set_rect", &Camera_INTERNAL_set_rect),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_get_pixelRect", &Camera_INTERNAL_get_pixelRect),
    InternalCallEntry("OndraEngine.Camera::get_pixelWidth", &Camera_get_pixelWidth),
    InternalCallEntry("OndraEngine.Camera::get_pixelHeight", &Camera_get_pixelHeight),
    InternalCallEntry("OndraEngine.Camera::get_targetTexture", &Camera_get_targetTexture),
    InternalCallEntry("OndraEngine.Camera::set_targetTexture", &Camera_set_targetTexture),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_get_worldToCameraMatrix",
                      &Camera_INTERNAL_get_worldToCameraMatrix),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_get_projectionMatrix",
                      &Camera_INTERNAL_get_projectionMatrix),
    InternalCallEntry("OndraEngine.Camera::get_clearFlags", &Camera_get_clearFlags),
    InternalCallEntry("OndraEngine.Camera::set_clearFlags", &Camera_set_clearFlags),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                      &Camera_WorldToScreenPoint),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_WorldToViewportPoint",
                      &Camera_WorldToViewportPoint),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint",
                      &Camera_ViewportToWorldPoint),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
                      &Camera_ScreenToWorldPoint),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint",
                      &Camera_ScreenToViewportPoint),
    InternalCallEntry("OndraEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
                      &Camera_ScreenPointToRay),
    InternalCallEntry("OndraEngine.Camera::SetTargetBuffersImpl", &Camera_SetTargetBuffersImpl),
    InternalCallEntry("OndraEngine.Camera::Render", &Camera_Render),
    InternalCallEntry("OndraEngine.Camera::RenderWithShader", &Camera_RenderWithShader),
    InternalCallEntry("OndraEngine.Camera::CopyFrom", &Camera_CopyFrom),
    InternalCallEntry("OndraEngine.Camera::get_main", &Camera_get_main),
    InternalCallEntry("OndraEngine.Camera::get_allCamerasCount", &Camera_get_allCamerasCount),
    InternalCallEntry("OndraEngine.Camera::GetAllCameras", &Camera_GetAllCameras),
    InternalCallEntry("OndraEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes",
                      &GeometryUtility_Internal_ExtractPlanes),
    InternalCallEntry("OndraEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB",
                      &GeometryUtility_TestPlanesAABB),
};

// Only adds the two functions to the registration list, camera first; neither is called here. This
// is also where the GL and Graphics calls join the list.
void AddCameraBindings() {
    AddInternalCallRegistration(&RegisterCameraBindings);
    AddInternalCallRegistration(&RegisterGLBindings);
}

} // namespace

// The span points at the static table, so it stays valid for the whole run.
std::span<const InternalCallEntry> CameraInternalCalls() {
    return kCameraCalls;
}

void RegisterCameraBindings() {
    RegisterInternalCalls(kCameraCalls);
}

// Both locals are static because the function returns a reference and the module refers to the
// needs array; as automatic variables they would be gone on return. Every call gives the same
// object.
const EngineModule& CameraBindingsModule() {
    static const EngineModuleAccessor needs[] = {&CameraModule, &FerroxModule};
    static const EngineModule module{.name = "camera-bindings",
                                     .needs = needs,
                                     .registerClasses = &AddCameraBindings,
                                     .init = &InstallCameraScriptCallbacks,
                                     .shutdown = &UninstallCameraScriptCallbacks};
    return module;
}
