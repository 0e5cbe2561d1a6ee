#pragma once
// The point-in-rectangle test of the script class RectTransformUtility.

#include "Core/Math/Vector2.h"

class Camera;
class RectTransform;

namespace RectTransformUtility {

// True when the screen point lies in the rect transform's rectangle. With a camera: the camera's
// ray through the point hits one of the rectangle's two world triangles at a distance of at
// least 0. Without one: the point lies inside the corners' x/y quadrilateral (even-odd) or
// exactly on one of its edges. No rect transform contains every point.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point, Camera* camera);

} // namespace RectTransformUtility
