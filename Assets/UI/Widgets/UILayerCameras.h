// The cameras that draw the layers: the deepest enabled one whose culling mask holds a layer
// is the one it is seen through (by the layout record and by the event camera's hit test).
#pragma once

#include "engine-api/Camera/Camera.h"
#include "engine-api/Physics/Physics.h"

#include <cstdint>
#include <vector>

namespace Vorn::UI::Widgets {

class LayerCameras {
public:
    // The enabled cameras as they stand now.
    LayerCameras();
    // The deepest enabled camera drawing `layer`, or null.
    OndraEngine::Camera* For(std::int32_t layer) const;
    // The screen's size in pixels (the first camera's), 0 without cameras.
    float Width() const;
    float Height() const;

private:
    std::vector<ferrox::Ref<OndraEngine::Camera>> m_All;
};

// A box collider's box on the screen, in the camera's pixels (y up from the bottom edge; world x
// and y as pixels without a camera), and the distance of its centre from the camera.
struct ScreenBox {
    float minX, minY, maxX, maxY, distance;
    bool Holds(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};
ScreenBox ColliderOnScreen(OndraEngine::BoxCollider& box, OndraEngine::Camera* camera);

} // namespace Vorn::UI::Widgets
