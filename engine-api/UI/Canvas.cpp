/*
 * Bridges the canvas class to the native engine and holds the event raised before canvases render.
 * Each property forwards to an internal call bound by a managed signature string, so canvas
 * settings live on the native side and no copy is kept here. The event is one static delegate
 * shared by all canvases: adding and removing replace it, and SendWillRenderCanvases invokes
 * whatever it holds at that moment.
 */
#include "engine-api/UI/Canvas.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

namespace {
namespace CanvasCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// The string names the managed method, with parameter types where it has any, and must agree with
// the C++ signature in the template argument. Instance calls take the object as their first
// argument. Constant initialisation makes these entries ready before any dynamic initialiser runs.
constinit InternalCall<std::int32_t(Self)> s_RenderMode{"OndraEngine.Canvas::get_renderMode()"};
constinit InternalCall<bool(Self)> s_IsRoot{"OndraEngine.Canvas::get_isRootCanvas()"};
constinit InternalCall<ObjectRef(Self)> s_WorldCamera{"OndraEngine.Canvas::get_worldCamera()"};
constinit InternalCall<float(Self)> s_GetScale{"OndraEngine.Canvas::get_scaleFactor()"};
constinit InternalCall<void(Self, float)> s_SetScale{
    "OndraEngine.Canvas::set_scaleFactor(System.Single)"};
constinit InternalCall<float(Self)> s_GetPixelsPerUnit{
    "OndraEngine.Canvas::get_referencePixelsPerUnit()"};
constinit InternalCall<void(Self, float)> s_SetPixelsPerUnit{
    "OndraEngine.Canvas::set_referencePixelsPerUnit(System.Single)"};
constinit InternalCall<bool(Self)> s_PixelPerfect{"OndraEngine.Canvas::get_pixelPerfect()"};
constinit InternalCall<std::int32_t(Self)> s_RenderOrder{"OndraEngine.Canvas::get_renderOrder()"};
constinit InternalCall<std::int32_t(Self)> s_SortingOrder{"OndraEngine.Canvas::get_sortingOrder()"};
constinit InternalCall<std::int32_t(Self)> s_LayerValue{
    "OndraEngine.Canvas::get_cachedSortingLayerValue()"};
// The two default materials belong to no canvas, so their calls take no object.
constinit InternalCall<ObjectRef()> s_DefaultMaterial{
    "OndraEngine.Canvas::GetDefaultCanvasMaterial()"};
constinit InternalCall<ObjectRef()> s_DefaultTextMaterial{
    "OndraEngine.Canvas::GetDefaultCanvasTextMaterial()"};
} // namespace CanvasCalls
} // namespace

using namespace CanvasCalls;

RenderMode Canvas::get_renderMode() {
    // The native side returns a plain integer, which is cast with no range check; RenderMode's
    // numbers must therefore match the native ones.
    return static_cast<RenderMode>(s_RenderMode(this));
}
bool Canvas::get_isRootCanvas() {
    return s_IsRoot(this);
}
ferrox::Ref<Camera> Canvas::get_worldCamera() {
    // Native calls hand back an untyped object reference, so it is converted to the wanted class
    // here, as for the materials below.
    return As<Camera>(s_WorldCamera(this).Get());
}
float Canvas::get_scaleFactor() {
    return s_GetScale(this);
}
void Canvas::set_scaleFactor(float value) {
    s_SetScale(this, value);
}
float Canvas::get_referencePixelsPerUnit() {
    return s_GetPixelsPerUnit(this);
}
void Canvas::set_referencePixelsPerUnit(float value) {
    s_SetPixelsPerUnit(this, value);
}
bool Canvas::get_pixelPerfect() {
    return s_PixelPerfect(this);
}
std::int32_t Canvas::get_renderOrder() {
    return s_RenderOrder(this);
}
std::int32_t Canvas::get_sortingOrder() {
    return s_SortingOrder(this);
}
std::int32_t Canvas::get_cachedSortingLayerValue() {
    return s_LayerValue(this);
}
ferrox::Ref<Material> Canvas::GetDefaultCanvasMaterial() {
    return As<Material>(s_DefaultMaterial().Get());
}
ferrox::Ref<Material> Canvas::GetDefaultCanvasTextMaterial() {
    return As<Material>(s_DefaultTextMaterial().Get());
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value) {
    // Combine returns the joined delegate instead of changing the stored one, so the result must
    // be assigned back.
    willRenderCanvases =
        ferrox::corlib::Combine(willRenderCanvases, ferrox::Ref<WillRenderCanvases>(value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) {
    willRenderCanvases =
        ferrox::corlib::Remove(willRenderCanvases, ferrox::Ref<WillRenderCanvases>(value));
}

void Canvas::SendWillRenderCanvases() {
    // The local reference keeps the delegate alive during the call. A handler that adds or removes
    // handlers replaces the static field, while this run goes on with the delegate it started
    // with.
    if (ferrox::Ref<WillRenderCanvases> handlers = willRenderCanvases)
        handlers->Invoke();
}

FERROX_DESCRIBE(Canvas::WillRenderCanvases) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(Canvas) {
    // A static field is registered by its address, since it belongs to the class and not to an
    // instance.
    builder.AddStaticField("willRenderCanvases", &willRenderCanvases,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, add_willRenderCanvases);
    FERROX_METHOD(builder, remove_willRenderCanvases);
    FERROX_METHOD(builder, SendWillRenderCanvases);
    // Runs the same handlers at once, in the caller's own call, rather than waiting for the next
    // render.
    FERROX_METHOD(builder, ForceUpdateCanvases);
    FERROX_METHOD(builder, get_renderMode);
    FERROX_METHOD(builder, get_isRootCanvas);
    FERROX_METHOD(builder, get_worldCamera);
    FERROX_METHOD(builder, get_scaleFactor);
    FERROX_METHOD(builder, set_scaleFactor);
    FERROX_METHOD(builder, get_referencePixelsPerUnit);
    FERROX_METHOD(builder, set_referencePixelsPerUnit);
    FERROX_METHOD(builder, get_pixelPerfect);
    FERROX_METHOD(builder, get_renderOrder);
    FERROX_METHOD(builder, get_sortingOrder);
    FERROX_METHOD(builder, get_cachedSortingLayerValue);
    FERROX_METHOD(builder, GetDefaultCanvasMaterial);
    FERROX_METHOD(builder, GetDefaultCanvasTextMaterial);
}

} // namespace OndraEngine
