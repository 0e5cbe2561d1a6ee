/*
 * Tests whether a screen point lies in a rect transform and snaps points and rectangles to whole
 * canvas pixels. The hit test and its bounding box start from the same world corners; without a
 * camera they drop z and work in x/y, with one the corners form two triangles for a ray. Snapping
 * runs through Snapper: Prepare collects the matrices, scale and ancestor offset once, then Snap
 * may be called for any number of points. No state is kept here between calls.
 */
#include "UI/RectTransformUtility.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from p to the segment ab in the x/y plane.
float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    // An edge whose ends coincide leaves t at 0, so the distance is taken to a and nothing is
    // divided by zero.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The same steps as Transform::TransformPoint (scale, rotate, translate, then the parent), taken
// for all four corners in one walk up the parents instead of one walk a corner.
Vector3f RotateByQuaternion(const Quaternionf& q, const Vector3f& v) {
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}

void TransformCorners(Transform& transform, Vector3f (&c)[4]) {
    // Each pass turns the corners from t's own space into its parent's, so the walk must go upward
    // and scale before it rotates. Without rotation, scale 2 and position (10, 0, 0) take (1, 0,
    // 0) to (12, 0, 0), which the parent then treats as its local point.
    for (Transform* t = &transform; t != nullptr; t = t->GetParent()) {
        const Vector3f& s = t->GetLocalScale();
        const Quaternionf& q = t->GetLocalRotation();
        const Vector3f& position = t->GetLocalPosition();
        for (Vector3f& p : c)
            p = RotateByQuaternion(q, Vector3f(s.x * p.x, s.y * p.y, s.z * p.z)) + position;
    }
}

// True when p lies clearly outside the corners' bounding box. The margin covers the rounding of
// the edge-distance test below, so a point it would call on an edge is never cut here.
void MarginBox(const Vector2f (&c)[4], float box[4]) {
    float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
    for (int i = 1; i < 4; ++i) {
        xMin = std::min(xMin, c[i].x);
        xMax = std::max(xMax, c[i].x);
        yMin = std::min(yMin, c[i].y);
        yMax = std::max(yMax, c[i].y);
    }
    // The margin grows with the coordinates, as float rounding does: x from 100 to 300 gives 1e-5
    // * 400 = 0.004. The tiny constant keeps it above zero when both extremes are 0.
    const float mx = 1e-5f * (std::fabs(xMin) + std::fabs(xMax)) + 1e-30f;
    const float my = 1e-5f * (std::fabs(yMin) + std::fabs(yMax)) + 1e-30f;
    box[0] = xMin - mx;
    box[1] = yMin - my;
    box[2] = xMax + mx;
    box[3] = yMax + my;
}

bool OutsideBounds(const Vector2f& p, const Vector2f (&c)[4]) {
    float box[4];
    MarginBox(c, box);
    return p.x < box[0] || p.x > box[2] || p.y < box[1] || p.y > box[3];
}

bool InsideQuad(const Vector2f& p, const Vector2f (&c)[4]) {
    if (OutsideBounds(p, c))
        return false;
    bool inside = false;
    // j trails i by one corner, so the closing edge 3-0 comes first. An edge counts only when its
    // ends lie on different sides of p.y, which skips horizontal edges and keeps the divisor from
    // being 0.
    for (int i = 0, j = 3; i < 4; j = i++) {
        if ((c[i].y > p.y) != (c[j].y > p.y) &&
            p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
            inside = !inside;
    }
    if (inside)
        return true;
    // The crossing count treats edges unevenly: in the square from (0, 0) to (10, 10) it accepts
    // (0, 5) but not (10, 5). The distance to the four edges settles such points, and only an
    // exact 0 counts.
    float nearest = DistanceToSegment(p, c[3], c[0]);
    for (int i = 0; i < 3; ++i)
        nearest = std::min(nearest, DistanceToSegment(p, c[i], c[i + 1]));
    return nearest == 0.0f;
}

} // namespace

namespace {

void WorldCorners(RectTransform& rect, Vector3f (&corners)[4]) {
    const RectTransformRect r = rect.GetRect();
    // The corners go around the rectangle in order. InsideQuad takes neighbours as edges and the
    // ray test splits along the diagonal 0-2, so both depend on this order.
    corners[0] = Vector3f(r.x, r.y, 0.0f);
    corners[1] = Vector3f(r.x, r.y + r.height, 0.0f);
    corners[2] = Vector3f(r.x + r.width, r.y + r.height, 0.0f);
    corners[3] = Vector3f(r.x + r.width, r.y, 0.0f);
    TransformCorners(rect, corners);
}

} // namespace

bool RectTransformUtility::ScreenPointBox(RectTransform* rect, float box[4]) {
    if (rect == nullptr)
        return false;
    Vector3f corners[4];
    WorldCorners(*rect, corners);
    const Vector2f flat[4] = {{corners[0].x, corners[0].y},
                              {corners[1].x, corners[1].y},
                              {corners[2].x, corners[2].y},
                              {corners[3].x, corners[3].y}};
    // The corners are flattened as in RectangleContainsScreenPoint; the two must stay alike, or
    // the box could shut out a point that InsideQuad accepts.
    MarginBox(flat, box);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point,
                                                        Camera* camera) {
    if (rect == nullptr)
        return true;
    Vector3f corners[4];
    WorldCorners(*rect, corners);
    if (camera != nullptr) {
        Ray ray;
        camera->ScreenPointToRay(Vector3f(point.x, point.y, 0.0f), ray.origin, ray.direction);
        float t = 0.0f;
        // A hit behind the ray's origin has a negative t and does not count; the other triangle is
        // then still tried.
        if (IntersectRayTriangle(ray, corners[0], corners[1], corners[2], &t) && t >= 0.0f)
            return true;
        return IntersectRayTriangle(ray, corners[0], corners[2], corners[3], &t) && t >= 0.0f;
    }
    const Vector2f flat[4] = {{corners[0].x, corners[0].y},
                              {corners[1].x, corners[1].y},
                              {corners[2].x, corners[2].y},
                              {corners[3].x, corners[3].y}};
    return InsideQuad(point, flat);
}

namespace {

Transform* CanvasTransformOf(Canvas& canvas) {
    GameObject* go = canvas.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// M p with the projective division; (0, 0, 0) when w is (nearly) 0.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p) {
    const Vector3f v = m.MultiplyPoint3(p);
    // The bottom row of the matrix gives w. It is 1 for an affine matrix, where the division
    // changes nothing.
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(v.x / w, v.y / w, v.z / w);
}

// Steps shared by both snaps; false when the point stays as it is.
struct Snapper {
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    float scale = 0.0f;
    float rx = 0.0f, ry = 0.0f;
    Vector3f offset{0.0f, 0.0f, 0.0f};

    // Snap may be used only after this returned true. Refusing a scale of 0 protects Snap's
    // divisions, and the class check makes the later cast to RectTransform valid.
    bool Prepare(Transform& transform, Canvas& canvas) {
        if (canvas.GetRenderMode() == Canvas::kWorldSpace)
            return false;
        scale = canvas.GetScaleFactor();
        if (scale == 0.0f)
            return false;
        Transform* canvasTransform = CanvasTransformOf(canvas);
        if (canvasTransform == nullptr || !canvasTransform->IsDerivedFrom(RectTransform::kClassID))
            return false;
        Matrix4x4f world;
        transform.GetLocalToWorldMatrix(world);
        toCanvas = canvasTransform->GetWorldToLocalMatrix();
        toCanvas *= world;
        // Without an inverse the zero matrix makes w 0 in ProjectPoint, so Snap returns (0, 0).
        if (!InvertMatrix4x4_Full(toCanvas, fromCanvas))
            fromCanvas.SetZero();
        const RectTransformRect rect = static_cast<RectTransform*>(canvasTransform)->GetRect();
        rx = rect.x;
        ry = rect.y;
        offset = RectTransformUtility::GetAncestorPixelOffset(transform, canvas);
        return true;
    }
    Vector2f Snap(const Vector2f& point) const {
        const Vector3f c =
            ProjectPoint(toCanvas, Vector3f(point.x + offset.x, point.y + offset.y, offset.z));
        // The scaled coordinate is rounded to whole steps counted from rx. With scale 2, rx -200
        // and c.x 10.3: floor(20.6 + 200 + 0.5) = 221, then (-200 + 221) / 2 = 10.5.
        const float x = (rx + std::floor(scale * c.x - rx + 0.5f)) / scale;
        const float y = (ry + std::floor(scale * c.y - ry + 0.5f)) / scale;
        const Vector3f back = ProjectPoint(fromCanvas, Vector3f(x, y, c.z));
        return Vector2f(back.x, back.y);
    }
};

} // namespace

namespace RectTransformUtility {

Vector3f GetAncestorPixelOffset(Transform& transform, Canvas& canvas) {
    const float s = canvas.GetScaleFactor();
    Vector3f sum(0.0f, 0.0f, 0.0f);
    if (s == 0.0f)
        return sum;
    Transform* stop = CanvasTransformOf(canvas);
    for (Transform* t = transform.GetParent(); t != nullptr && t != stop; t = t->GetParent()) {
        const Vector3f& local = t->GetLocalPosition();
        const float g = s * local.x;
        const float h = s * local.y;
        // With s 2 and a local x of 3.3, g is 6.6 and rounds to 7, adding 0.4 pixels, or 0.2 units
        // after the final division. Adding 0.4999 sends an exact half down, while Snap sends it
        // up.
        sum.x += std::floor(g + 0.4999f) - g;
        sum.y += std::floor(h + 0.4999f) - h;
    }
    return Vector3f(sum.x / s, sum.y / s, sum.z / s);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, Canvas* canvas) {
    if (transform == nullptr || canvas == nullptr)
        return point;
    Snapper snapper;
    if (!snapper.Prepare(*transform, *canvas))
        return point;
    return snapper.Snap(point);
}

RectTransformRect PixelAdjustRect(RectTransform* rect, Canvas* canvas) {
    if (rect == nullptr)
        return RectTransformRect{};
    const RectTransformRect r = rect->GetRect();
    Snapper snapper;
    if (canvas == nullptr || !snapper.Prepare(*rect, *canvas))
        return r;
    // Each middle supplies only the coordinate across its edge. Opposite edges round separately,
    // so the size can change: on an aligned canvas of scale 1, x 0.4 and width 10.3 become 0 and
    // 11.
    const Vector2f left = snapper.Snap(Vector2f(r.x, r.y + r.height / 2));
    const Vector2f bottom = snapper.Snap(Vector2f(r.x + r.width / 2, r.y));
    const Vector2f right = snapper.Snap(Vector2f(r.x + r.width, r.y + r.height / 2));
    const Vector2f top = snapper.Snap(Vector2f(r.x + r.width / 2, r.y + r.height));
    return RectTransformRect{left.x, bottom.y, right.x - left.x, top.y - bottom.y};
}

} // namespace RectTransformUtility
