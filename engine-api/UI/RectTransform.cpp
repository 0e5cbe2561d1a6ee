/*
 * Gives C++ callers the layout rectangle of a UI element and the geometry built on it. The basic
 * properties are not cached here: each getter and setter is a call into the engine, and the larger
 * methods read a vector, change one component and write it back so that the other axis keeps its
 * value. RectTransformUtility builds on those accessors to turn screen points into world or local
 * points and to mirror or transpose a layout, optionally down the child tree. The one piece of
 * shared state is the static reapplyDrivenProperties delegate, which add and remove edit and
 * SendReapplyDrivenProperties invokes.
 */
#include "engine-api/UI/RectTransform.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/Values/Plane.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

namespace {
namespace RectTransformCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// The string is the full signature of the engine method to bind, so its spelling, parameter types
// included, is part of the contract. The result comes back through the pointer argument.
constinit InternalCall<void(Self, Rect*)> s_GetRect{
    "OndraEngine.RectTransform::INTERNAL_get_rect(OndraEngine.Rect&)"};
// Declares a getter and setter pair for one Vector2 property. The name is pasted into the variable
// and into the signature: anchorMin yields s_Get_anchorMin bound to
// "OndraEngine.RectTransform::INTERNAL_get_anchorMin(OndraEngine.Vector2&)". The macro is
// undefined after use because the same name is defined again below for the public accessors.
#define ONDRA_RECT_VALUE(Name_)                                                                    \
    constinit InternalCall<void(Self, Vector2*)> s_Get_##Name_{                                    \
        "OndraEngine.RectTransform::INTERNAL_get_" #Name_ "(OndraEngine.Vector2&)"};               \
    constinit InternalCall<void(Self, const Vector2*)> s_Set_##Name_{                              \
        "OndraEngine.RectTransform::INTERNAL_set_" #Name_ "(OndraEngine.Vector2&)"};
ONDRA_RECT_VALUE(anchorMin)
ONDRA_RECT_VALUE(anchorMax)
ONDRA_RECT_VALUE(anchoredPosition)
ONDRA_RECT_VALUE(sizeDelta)
ONDRA_RECT_VALUE(pivot)
#undef ONDRA_RECT_VALUE
constinit InternalCall<bool(Self, const Vector2*, Self)> s_ContainsScreenPoint{
    "OndraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint("
    "OndraEngine.RectTransform,OndraEngine.Vector2&,OndraEngine.Camera)"};
constinit InternalCall<void(const Vector2*, Self, Self, Vector2*)> s_PixelAdjustPoint{
    "OndraEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(OndraEngine.Vector2&,"
    "OndraEngine.Transform,OndraEngine.Canvas,OndraEngine.Vector2&)"};
// Unlike the calls above, this one returns its struct by value, so it has no output pointer.
constinit InternalCall<Rect(Self, Self)> s_PixelAdjustRect{
    "OndraEngine.RectTransformUtility::PixelAdjustRect(OndraEngine.RectTransform,"
    "OndraEngine.Canvas)"};
} // namespace RectTransformCalls

// Returns a reference so that callers can assign through it. It needs a named Vector2, which is
// why they copy a property into a local before picking a component. Any axis other than 0 selects
// y.
float& AxisOf(Vector2& v, std::int32_t axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

Rect RectTransform::get_rect() {
    Rect r{};
    RectTransformCalls::s_GetRect(this, &r);
    return r;
}

// Defines the public accessor pair over the calls declared above. The setter takes its value by
// copy, so the address handed to the engine is that of a local.
#define ONDRA_RECT_VALUE(Name_)                                                                    \
    Vector2 RectTransform::get_##Name_() {                                                         \
        Vector2 v{};                                                                               \
        RectTransformCalls::s_Get_##Name_(this, &v);                                               \
        return v;                                                                                  \
    }                                                                                              \
    void RectTransform::set_##Name_(Vector2 value) {                                               \
        RectTransformCalls::s_Set_##Name_(this, &value);                                           \
    }
ONDRA_RECT_VALUE(anchorMin)
ONDRA_RECT_VALUE(anchorMax)
ONDRA_RECT_VALUE(anchoredPosition)
ONDRA_RECT_VALUE(sizeDelta)
ONDRA_RECT_VALUE(pivot)
#undef ONDRA_RECT_VALUE

void RectTransform::GetLocalCorners(ferrox::ArrayRef<Vector3> fourCornersArray) {
    // Bad input is logged and the array stays untouched. A longer array is accepted, and only its
    // first four elements are written.
    if (fourCornersArray == nullptr || fourCornersArray.Length() < 4) {
        Debug::LogError(ferrox::NewString("Calling GetLocalCorners with an array that is null or "
                                          "has less than 4 elements.")
                            .Get());
        return;
    }
    // Corners run from the minimum corner up the left side, then across and down. For a rect at
    // (-50, -20) sized 100 by 40 they are (-50, -20), (-50, 20), (50, 20), (50, -20). Callers may
    // depend on this order.
    const Rect r = get_rect();
    const float x = r.m_XMin;
    const float y = r.m_YMin;
    fourCornersArray[0] = Vector3(x, y, 0.0f);
    fourCornersArray[1] = Vector3(x, y + r.m_Height, 0.0f);
    fourCornersArray[2] = Vector3(x + r.m_Width, y + r.m_Height, 0.0f);
    fourCornersArray[3] = Vector3(x + r.m_Width, y, 0.0f);
}

void RectTransform::GetWorldCorners(ferrox::ArrayRef<Vector3> fourCornersArray) {
    // Tested here as well as in GetLocalCorners: that method would only log and return, and the
    // loop below would then index an unusable array. It also lets the message name the method that
    // was called.
    if (fourCornersArray == nullptr || fourCornersArray.Length() < 4) {
        Debug::LogError(ferrox::NewString("Calling GetWorldCorners with an array that is null or "
                                          "has less than 4 elements.")
                            .Get());
        return;
    }
    GetLocalCorners(fourCornersArray);
    // Converts in place, so the caller's array briefly holds local corners and no second array is
    // needed.
    for (std::int32_t i = 0; i < 4; ++i)
        fourCornersArray[i] = TransformPoint(fourCornersArray[i]);
}

// Pins the rect to one edge of its parent at a given distance and with a fixed size on that axis.
// The other axis keeps its anchors, size and position.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const std::int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    // Both anchors go to the same edge, 1 for top or right and 0 for bottom or left. With no span
    // between them the parent's size no longer contributes, so sizeDelta below is the size itself.
    const float anchor = far ? 1.0f : 0.0f;
    Vector2 v = get_anchorMin();
    AxisOf(v, axis) = anchor;
    set_anchorMin(v);
    v = get_anchorMax();
    AxisOf(v, axis) = anchor;
    set_anchorMax(v);
    v = get_sizeDelta();
    AxisOf(v, axis) = size;
    set_sizeDelta(v);
    v = get_anchoredPosition();
    Vector2 pivot = get_pivot();
    const float p = AxisOf(pivot, axis);
    // The anchored position locates the pivot, so the part of the size between the edge and the
    // pivot is added to the inset. With inset 10, size 100 and pivot 0.5, the left edge gives 10 +
    // 50 = 60 and the right edge gives -10 - 50 = -60, negative because it points back into the
    // parent.
    AxisOf(v, axis) = far ? -inset - (1.0f - p) * size : inset + p * size;
    set_anchoredPosition(v);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const std::int32_t i = static_cast<std::int32_t>(axis) == 1 ? 1 : 0;
    Vector2 parent = GetParentSize();
    Vector2 anchorMax = get_anchorMax();
    Vector2 anchorMin = get_anchorMin();
    Vector2 v = get_sizeDelta();
    // The size on an axis is sizeDelta plus the span of the anchors times the parent's size,
    // solved here for sizeDelta. With a parent 800 wide, anchors at 0.25 and 0.75 and a wanted
    // size of 500, it is 500 - 800 * 0.5 = 100. The result may be negative, and a later change of
    // the parent's size changes the rect again unless the anchors coincide.
    AxisOf(v, i) = size - AxisOf(parent, i) * (AxisOf(anchorMax, i) - AxisOf(anchorMin, i));
    set_sizeDelta(v);
}

Vector2 RectTransform::GetParentSize() {
    ferrox::Ref<RectTransform> parent = OndraEngine::As<RectTransform>(get_parent().Get());
    // Without a live RectTransform as parent the size counts as zero, so SetSizeWithCurrentAnchors
    // then stores the wanted size unchanged.
    if (!IsAlive(parent))
        return Vector2(0.0f, 0.0f);
    const Rect r = parent->get_rect();
    return Vector2(r.m_Width, r.m_Height);
}

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value) {
    // The delegate is static: a handler added through any code path hears about every driven
    // RectTransform, not about one instance.
    reapplyDrivenProperties = ferrox::corlib::Combine(reapplyDrivenProperties,
                                                      ferrox::Ref<ReapplyDrivenProperties>(value));
}
void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value) {
    reapplyDrivenProperties = ferrox::corlib::Remove(reapplyDrivenProperties,
                                                     ferrox::Ref<ReapplyDrivenProperties>(value));
}
void RectTransform::SendReapplyDrivenProperties(RectTransform* driven) {
    // Takes one reference to the handlers for both the test and the call, so a handler that adds
    // or removes subscribers does not change which delegate is being invoked. With no subscribers
    // nothing happens.
    if (ferrox::Ref<ReapplyDrivenProperties> handlers = reapplyDrivenProperties)
        handlers->Invoke(driven);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint,
                                                        Camera* cam) {
    return RectTransformCalls::s_ContainsScreenPoint(rect, &screenPoint, cam);
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform,
                                               Canvas* canvas) {
    Vector2 out;
    RectTransformCalls::s_PixelAdjustPoint(&point, elementTransform, canvas, &out);
    return out;
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas) {
    return RectTransformCalls::s_PixelAdjustRect(rectTransform, canvas);
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos) {
    if (IsAlive(ferrox::Ref<Camera>(cam)))
        return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    // Without a live camera the screen position is used directly as world x and y, and the ray
    // runs along +z from z = -100. The point (300, 200) starts at (300, 200, -100) and meets a
    // plane at z = 0 after 100 units, at (300, 200, 0).
    return Ray(Vector3(screenPos.x, screenPos.y, -100.0f), Vector3(0.0f, 0.0f, 1.0f));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect,
                                                              Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint) {
    // Set before anything can fail, so the caller gets a defined value even when the method
    // returns false.
    worldPoint = Vector3(0.0f, 0.0f, 0.0f);
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    // The plane passes through the rect's position and faces its local -z. It is unbounded: a true
    // result means that the ray met the plane, not that the point lies inside the rectangle.
    // RectangleContainsScreenPoint answers that question.
    const Plane plane(rect->get_rotation() * Vector3(0.0f, 0.0f, -1.0f), rect->get_position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect,
                                                              Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint) {
    localPoint = Vector2(0.0f, 0.0f);
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world))
        return false;
    // The hit lies in the rect's plane, so its local z carries no information and is dropped. The
    // result is measured from the transform's own origin, not from a corner of the rect.
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

namespace {

template <class Visit> void ForEachRectChild(RectTransform* rect, Visit&& visit) {
    // The count is read once, so the visitor must not add or remove children. A child that is not
    // a RectTransform is skipped, and with it whatever lies below it.
    const std::int32_t count = rect->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<RectTransform> child = OndraEngine::As<RectTransform>(rect->GetChild(i).Get());
        if (IsAlive(child))
            visit(child.Get());
    }
}

Vector2 Transposed(Vector2 v) {
    return Vector2(v.y, v.x);
}

} // namespace

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, std::int32_t axis,
                                            bool keepPositioning, bool recursive) {
    if (!IsAlive(ferrox::Ref<RectTransform>(rect)))
        return;
    // Children are flipped with keepPositioning false whatever the caller passed: that flag spares
    // only the top rect, while everything inside it is mirrored.
    if (recursive)
        ForEachRectChild(
            rect, [axis](RectTransform* child) { FlipLayoutOnAxis(child, axis, false, true); });
    const std::int32_t i = axis == 1 ? 1 : 0;
    Vector2 pivot = rect->get_pivot();
    // Mirrors the pivot within the rect: 0.25 becomes 0.75 and 0.5 stays. With keepPositioning
    // this is the only change made to the rect itself.
    AxisOf(pivot, i) = 1.0f - AxisOf(pivot, i);
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 anchored = rect->get_anchoredPosition();
    AxisOf(anchored, i) = -AxisOf(anchored, i);
    rect->set_anchoredPosition(anchored);
    Vector2 oldMin = rect->get_anchorMin();
    Vector2 oldMax = rect->get_anchorMax();
    Vector2 newMin = oldMin;
    Vector2 newMax = oldMax;
    // Mirroring swaps the roles of the two anchors, so each new one comes from the opposite old
    // one. Anchors 0 and 0.3 become 0.7 and 1; mirroring each in its own place would give 1 and
    // 0.7, a minimum above the maximum. sizeDelta needs no change, since the anchor span stays the
    // same.
    AxisOf(newMin, i) = 1.0f - AxisOf(oldMax, i);
    AxisOf(newMax, i) = 1.0f - AxisOf(oldMin, i);
    rect->set_anchorMin(newMin);
    rect->set_anchorMax(newMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning,
                                          bool recursive) {
    if (!IsAlive(ferrox::Ref<RectTransform>(rect)))
        return;
    if (recursive)
        ForEachRectChild(rect, [](RectTransform* child) { FlipLayoutAxes(child, false, true); });
    rect->set_pivot(Transposed(rect->get_pivot()));
    // Size is exchanged even with keepPositioning, because swapping the axes turns width into
    // height: (160, 30) becomes (30, 160). That flag holds back only the position and the anchors
    // below.
    rect->set_sizeDelta(Transposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    // The position and both anchors are exchanged together, so the offset stays matched to the
    // anchors it is measured from. A second call with the same arguments restores the original
    // layout.
    rect->set_anchoredPosition(Transposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(Transposed(rect->get_anchorMin()));
    rect->set_anchorMax(Transposed(rect->get_anchorMax()));
}

FERROX_DESCRIBE(RectTransform::ReapplyDrivenProperties) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(RectTransform) {
    // Registered by address, so the description refers to the same static delegate that add and
    // remove change.
    builder.AddStaticField("reapplyDrivenProperties", &reapplyDrivenProperties);
    FERROX_METHOD(builder, add_reapplyDrivenProperties);
    FERROX_METHOD(builder, remove_reapplyDrivenProperties);
    FERROX_METHOD(builder, SendReapplyDrivenProperties);
    FERROX_METHOD(builder, get_rect);
    FERROX_METHOD(builder, get_anchorMin);
    FERROX_METHOD(builder, set_anchorMin);
    FERROX_METHOD(builder, get_anchorMax);
    FERROX_METHOD(builder, set_anchorMax);
    FERROX_METHOD(builder, get_anchoredPosition);
    FERROX_METHOD(builder, set_anchoredPosition);
    FERROX_METHOD(builder, get_sizeDelta);
    FERROX_METHOD(builder, set_sizeDelta);
    FERROX_METHOD(builder, get_pivot);
    FERROX_METHOD(builder, set_pivot);
    FERROX_METHOD(builder, GetLocalCorners);
    FERROX_METHOD(builder, GetWorldCorners);
    FERROX_METHOD(builder, SetInsetAndSizeFromParentEdge);
    FERROX_METHOD(builder, SetSizeWithCurrentAnchors);
    FERROX_METHOD(builder, GetParentSize);
}

FERROX_DESCRIBE(RectTransformUtility) {
    FERROX_METHOD(builder, RectangleContainsScreenPoint);
    FERROX_METHOD(builder, ScreenPointToRay);
    FERROX_METHOD(builder, FlipLayoutOnAxis);
    FERROX_METHOD(builder, FlipLayoutAxes);
    FERROX_METHOD(builder, GetTransposed);
    FERROX_METHOD(builder, PixelAdjustPoint);
    FERROX_METHOD(builder, PixelAdjustRect);
}

} // namespace OndraEngine
