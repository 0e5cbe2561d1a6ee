// OndraEngine.RectTransform: the transform of UI objects, placing a rectangle inside its
// parent's by anchors, pivot, anchored position and size delta (stored natively), with the
// computed layout setters; OndraEngine.RectTransformUtility's point test; the driven-property
// flags and their (inactive) tracker.
#pragma once

#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Camera;
class Canvas;

enum class DrivenTransformProperties : std::int32_t {
    None = 0,
    All = -1,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchoredPositionZ = 8,
    Rotation = 16,
    ScaleX = 32,
    ScaleY = 64,
    ScaleZ = 128,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
    AnchoredPosition = 6,
    AnchoredPosition3D = 14,
    Scale = 224,
    AnchorMin = 768,
    AnchorMax = 3072,
    Anchors = 3840,
    SizeDelta = 12288,
    Pivot = 49152
};
FERROX_ENUM(DrivenTransformProperties);

class RectTransform;

// Records nothing in this system; the UI components call it all the same.
struct DrivenRectTransformTracker {
    void Add(OndraEngine::Object*, RectTransform*, DrivenTransformProperties) {}
    void Clear() {}
};
FERROX_VALUE_TYPE(DrivenRectTransformTracker);

class RectTransform : public Transform {
    FERROX_CLASS(RectTransform, Transform)
public:
    enum class Edge : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

    // RectTransform/ReapplyDrivenProperties: the driven rect transform, no result.
    class ReapplyDrivenProperties final
        : public ferrox::corlib::DelegateImpl<ReapplyDrivenProperties, void, RectTransform*> {
        FERROX_CLASS(ReapplyDrivenProperties, System::MulticastDelegate)
    public:
        ReapplyDrivenProperties() = default;
    };

    static inline ferrox::Ref<ReapplyDrivenProperties> reapplyDrivenProperties;
    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // Called by the engine (by name) after a rect transform was loaded and when it is
    // deactivated: the combined handlers in the order they were added.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    RectTransform() = default;

    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    // Bottom-left, top-left, top-right, bottom-right of the rectangle, in local or world space;
    // an array of fewer than 4 elements logs an error and stays untouched.
    void GetLocalCorners(ferrox::ArrayRef<Vector3> fourCornersArray);
    void GetWorldCorners(ferrox::ArrayRef<Vector3> fourCornersArray);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The size of the parent rect transform's rectangle; zero without one.
    Vector2 GetParentSize();
};

class RectTransformUtility : public System::Object {
    FERROX_CLASS(RectTransformUtility, System::Object)
public:
    RectTransformUtility() = default;
    // A null or destroyed rect transform contains every point.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    // The camera's ray through the point; without a live camera, a ray from (x, y, -100)
    // along +z.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    // Where that ray meets the rectangle's plane; false (and zero) when it does not. (Out
    // parameters: called from C++, not recorded for reflection.)
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                   Camera* cam, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                   Camera* cam, Vector2& localPoint);
    // Mirrors the layout on one axis (children first, which are always repositioned); with
    // keepPositioning only the pivot flips.
    static void FlipLayoutOnAxis(RectTransform* rect, std::int32_t axis, bool keepPositioning,
                                 bool recursive);
    // Swaps the axes (children first); with keepPositioning only pivot and size delta.
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    static Vector2 GetTransposed(Vector2 input) { return Vector2(input.y, input.x); }
    // The point (in the element's space) or the rect transform's rectangle snapped to whole
    // pixels of the canvas; unchanged for a world-space canvas or a missing object.
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
};

} // namespace OndraEngine
