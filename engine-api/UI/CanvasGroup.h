// OndraEngine.CanvasGroup: the flags of a UI subtree's group (its alpha is native only) and the
// raycast filter they make; OndraEngine.ICanvasRaycastFilter.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Values/Vector2.h"

namespace OndraEngine {

class Camera;

class ICanvasRaycastFilter {
    FERROX_INTERFACE(ICanvasRaycastFilter)
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) = 0;
};

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
    FERROX_CLASS(CanvasGroup, Behaviour)
public:
    CanvasGroup() = default;
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    // The blocks-raycasts flag, whatever the point and camera.
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) override;
};

} // namespace OndraEngine
