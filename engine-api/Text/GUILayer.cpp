/*
 * Forwards a screen-position hit test to the engine, handing the vector over by address because
 * the bound signature takes it by reference, and casts the returned object to a Behaviour
 * reference.
 */
#include "engine-api/Text/GUILayer.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*, const Vector3*)> s_HitTest{
    "OndraEngine.GUILayer::INTERNAL_CALL_HitTest(OndraEngine.GUILayer,OndraEngine.Vector3&)"};
} // namespace

ferrox::Ref<Behaviour> GUILayer::HitTest(Vector3 screenPosition) {
    return As<Behaviour>(s_HitTest(this, &screenPosition).Get());
}

FERROX_DESCRIBE(GUILayer) {
    FERROX_METHOD(builder, HitTest);
}

} // namespace OndraEngine
