#pragma once
// The point-in-rectangle test and the pixel snapping of the script class RectTransformUtility.

#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "UI/RectTransform.h"

class Camera;
class Canvas;
class Transform;

namespace RectTransformUtility {

// True when the screen point lies in the rect transform's rectangle. With a camera: the camera's
// ray through the point hits one of the rectangle's two world triangles at a distance of at
// least 0. Without one: the point lies inside the corners' x/y quadrilateral (even-odd) or
// exactly on one of its edges. No rect transform contains every point.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point, Camera* camera);
// The box (x min, y min, x max, y max) outside which no point is inside the rect transform's
// rectangle by RectangleContainsScreenPoint without a camera: the corners' bounding box with
// the margin that test allows, from the same arithmetic. False without a rect transform (every
// point is inside then).
bool ScreenPointBox(RectTransform* rect, float box[4]);

// The sum, over the ancestors from the parent up to (not including) the canvas's transform, of
// how far each local position lies from whole canvas pixels, in canvas units.
Vector3f GetAncestorPixelOffset(Transform& transform, Canvas& canvas);
// The point, in the transform's space, snapped to whole pixels of the canvas; unchanged without
// a transform or canvas, for a world-space canvas or a root scale factor of 0.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, Canvas* canvas);
// The rectangle with its edges snapped the same way (through the middles of its edges); zero
// without a rect transform, unsnapped where the point would be.
RectTransformRect PixelAdjustRect(RectTransform* rect, Canvas* canvas);

} // namespace RectTransformUtility
