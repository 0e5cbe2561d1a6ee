// OndraEngine.EventSystems.UIBehaviour: base of every UI component. Its virtual operations are
// the engine notifications a UI component may override (sent by name as script messages; the
// rect transform and canvas ones come from the native canvas code); here they do nothing.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace OndraEngine::EventSystems {

class UIBehaviour : public FerroxBehaviour {
    FERROX_CLASS(UIBehaviour, FerroxBehaviour)
public:
    UIBehaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Enabled, active-and-enabled, and its game object active in the hierarchy (asked of the
    // engine in this order; false at the first that fails).
    virtual bool IsActive();
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

    // True once the native object is gone (engine-object equality with null).
    bool IsDestroyed();
};

} // namespace OndraEngine::EventSystems
