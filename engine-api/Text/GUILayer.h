// OndraEngine.GUILayer: the camera's hit test for GUI elements.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Values/Vector3.h"

namespace OndraEngine {

class GUILayer : public Behaviour {
    FERROX_CLASS(GUILayer, Behaviour)
public:
    GUILayer() = default;
    // The topmost GUI element under the screen position, or null.
    ferrox::Ref<Behaviour> HitTest(Vector3 screenPosition);
};

} // namespace OndraEngine
