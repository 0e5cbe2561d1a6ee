#include "UI/RectTransformUtility.h"

#include "Camera/Camera.h"
#include "GfxDevice/BoundsAndFrustum.h"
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
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool InsideQuad(const Vector2f& p, const Vector2f (&c)[4]) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        if ((c[i].y > p.y) != (c[j].y > p.y) &&
            p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
            inside = !inside;
    }
    if (inside)
        return true;
    float nearest = DistanceToSegment(p, c[3], c[0]);
    for (int i = 0; i < 3; ++i)
        nearest = std::min(nearest, DistanceToSegment(p, c[i], c[i + 1]));
    return nearest == 0.0f;
}

} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point,
                                                        Camera* camera) {
    if (rect == nullptr)
        return true;
    const RectTransformRect r = rect->GetRect();
    const Vector3f corners[4] = {
        rect->TransformPoint(Vector3f(r.x, r.y, 0.0f)),
        rect->TransformPoint(Vector3f(r.x, r.y + r.height, 0.0f)),
        rect->TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0.0f)),
        rect->TransformPoint(Vector3f(r.x + r.width, r.y, 0.0f)),
    };
    if (camera != nullptr) {
        Ray ray;
        camera->ScreenPointToRay(Vector3f(point.x, point.y, 0.0f), ray.origin, ray.direction);
        float t = 0.0f;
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
