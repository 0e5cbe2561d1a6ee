#include "engine-api/UI/UIBehaviour.h"

#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::EventSystems {

bool UIBehaviour::IsActive() {
    if (!get_enabled() || !get_isActiveAndEnabled())
        return false;
    return get_gameObject()->get_activeInHierarchy();
}

bool UIBehaviour::IsDestroyed() {
    return OndraEngine::Object::op_Equality(this, nullptr);
}

FERROX_DESCRIBE(UIBehaviour) {
    using ferrox::kMethodVirtual;
    FERROX_METHOD(builder, Awake, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, Start, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnDestroy, kMethodVirtual);
    FERROX_METHOD(builder, IsActive, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
    FERROX_METHOD(builder, OnBeforeTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnDidApplyAnimationProperties, kMethodVirtual);
    FERROX_METHOD(builder, OnCanvasGroupChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnCanvasHierarchyChanged, kMethodVirtual);
    FERROX_METHOD(builder, IsDestroyed);
}

} // namespace OndraEngine::EventSystems
