#include "Physics/ScriptBindings/PhysicsBindings.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

namespace {

// A null or destroyed receiver raises System.NullReferenceException.
template <class T> T& SelfOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<T>(self);
}

void Rigidbody_set_useGravity(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Rigidbody>(self).SetUseGravity(ScriptingBoolArgument(value));
}
void Rigidbody_set_isKinematic(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Rigidbody>(self).SetIsKinematic(ScriptingBoolArgument(value));
}

bool Collider_get_enabled(ScriptingObjectPtr self) {
    return SelfOrRaise<Collider>(self).GetEnabled();
}
void Collider_set_enabled(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Collider>(self).SetEnabled(ScriptingBoolArgument(value));
}
ferrox::ObjectRef Collider_get_attachedRigidbody(ScriptingObjectPtr self) {
    Rigidbody* body = SelfOrRaise<Collider>(self).GetRigidbody();
    return ferrox::ObjectRef(body != nullptr ? GetScriptingWrapperForObject(body) : nullptr);
}
void Collider_set_isTrigger(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Collider>(self).SetIsTrigger(ScriptingBoolArgument(value));
}

void BoxCollider_INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfOrRaise<BoxCollider>(self).GetCenter();
}
void BoxCollider_INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* value) {
    SelfOrRaise<BoxCollider>(self).SetCenter(*value);
}
void BoxCollider_INTERNAL_set_size(ScriptingObjectPtr self, const Vector3f* value) {
    SelfOrRaise<BoxCollider>(self).SetSize(*value);
}

const InternalCallEntry kPhysicsCalls[] = {
    InternalCallEntry("OndraEngine.Rigidbody::set_useGravity", &Rigidbody_set_useGravity),
    InternalCallEntry("OndraEngine.Rigidbody::set_isKinematic", &Rigidbody_set_isKinematic),
    InternalCallEntry("OndraEngine.Collider::get_enabled", &Collider_get_enabled),
    InternalCallEntry("OndraEngine.Collider::set_enabled", &Collider_set_enabled),
    InternalCallEntry("OndraEngine.Collider::get_attachedRigidbody",
                      &Collider_get_attachedRigidbody),
    InternalCallEntry("OndraEngine.Collider::set_isTrigger", &Collider_set_isTrigger),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_get_center",
                      &BoxCollider_INTERNAL_get_center),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_set_center",
                      &BoxCollider_INTERNAL_set_center),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_set_size", &BoxCollider_INTERNAL_set_size),
};

void AddPhysicsBindings() {
    AddInternalCallRegistration(&RegisterPhysicsBindings);
}

} // namespace

std::span<const InternalCallEntry> PhysicsInternalCalls() {
    return kPhysicsCalls;
}

void RegisterPhysicsBindings() {
    RegisterInternalCalls(kPhysicsCalls);
}

const EngineModule& PhysicsBindingsModule() {
    static const EngineModuleAccessor needs[] = {&PhysicsModule, &FerroxModule};
    static const EngineModule module{
        .name = "physics-bindings", .needs = needs, .registerClasses = &AddPhysicsBindings};
    return module;
}
