/*
 * Implements Component's members as thin forwards: the object goes first to an internal call, and
 * an untyped result is narrowed to the C++ handle type. The children searches differ, as they go
 * through the game object and its own search methods. List searches meet in GetComponentsForList,
 * which serves both the System::Type overload and the header's template. The describing block at
 * the end decides which overloads scripts can reach.
 */
#include "engine-api/Objects/Component.h"

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ComponentCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// Self is only an alias for System::Object*, so in the longer signatures below it also stands for
// types, strings and plain objects. Position, not the alias, tells the receiver from the
// arguments.
constinit InternalCall<ObjectRef(Self)> s_Transform{
    "OndraEngine.Component::InternalGetTransform()"};
constinit InternalCall<ObjectRef(Self)> s_GameObject{
    "OndraEngine.Component::InternalGetGameObject()"};
constinit InternalCall<ObjectRef(Self)> s_Camera{"OndraEngine.Component::get_camera()"};
constinit InternalCall<ObjectRef(Self)> s_Light{"OndraEngine.Component::get_light()"};
constinit InternalCall<ObjectRef(Self)> s_Renderer{"OndraEngine.Component::get_renderer()"};
constinit InternalCall<ObjectRef(Self)> s_Animation{"OndraEngine.Component::get_animation()"};
constinit InternalCall<ObjectRef(Self)> s_Rigidbody{"OndraEngine.Component::get_rigidbody()"};
constinit InternalCall<ObjectRef(Self)> s_Collider{"OndraEngine.Component::get_collider()"};
constinit InternalCall<ObjectRef(Self)> s_Audio{"OndraEngine.Component::get_audio()"};
constinit InternalCall<ObjectRef(Self, Self)> s_GetComponent{
    "OndraEngine.Component::GetComponent(System.Type)"};
constinit InternalCall<ObjectRef(Self, Self)> s_GetComponents{
    "OndraEngine.Component::GetComponents(System.Type)"};
constinit InternalCall<ObjectRef(Self, Self)> s_GetComponentsTyped{
    "OndraEngine.Component::GetComponentsWithCorrectReturnType(System.Type)"};
// The arguments are the receiver, search type, element type, two flags and the result list. The
// list travels as a plain object, so lists of different element types fit this one call.
constinit InternalCall<void(Self, Self, Self, std::int32_t, std::int32_t, Self)> s_ForList{
    "OndraEngine.Component::GetComponentsForListInternal(System.Type,System.Type,"
    "System.Boolean,System.Boolean,System.Object)"};
// Adjacent literals join into one signature with nothing between them; a space at the seam would
// make a different name.
constinit InternalCall<void(Self, Self, Self, std::int32_t)> s_SendMessage{
    "OndraEngine.Component::SendMessage(System.String,System.Object,"
    "OndraEngine.SendMessageOptions)"};
constinit InternalCall<void(Self, Self, Self, std::int32_t)> s_SendMessageUpwards{
    "OndraEngine.Component::SendMessageUpwards(System.String,System.Object,"
    "OndraEngine.SendMessageOptions)"};
constinit InternalCall<void(Self, Self, Self, std::int32_t)> s_BroadcastMessage{
    "OndraEngine.Component::BroadcastMessage(System.String,System.Object,"
    "OndraEngine.SendMessageOptions)"};
} // namespace ComponentCalls
} // namespace

// The temporary result lives until the end of the full expression, so it still holds the object
// while As makes the new handle from the raw pointer. The getters below follow the same pattern.
ferrox::Ref<Transform> Component::get_transform() {
    return As<Transform>(ComponentCalls::s_Transform(this).Get());
}

ferrox::Ref<GameObject> Component::get_gameObject() {
    return As<GameObject>(ComponentCalls::s_GameObject(this).Get());
}

ferrox::Ref<Behaviour> Component::get_camera() {
    return As<Behaviour>(ComponentCalls::s_Camera(this).Get());
}

ferrox::Ref<Behaviour> Component::get_light() {
    return As<Behaviour>(ComponentCalls::s_Light(this).Get());
}

ferrox::Ref<Component> Component::get_renderer() {
    return As<Component>(ComponentCalls::s_Renderer(this).Get());
}

ferrox::Ref<Behaviour> Component::get_animation() {
    return As<Behaviour>(ComponentCalls::s_Animation(this).Get());
}

ferrox::Ref<Component> Component::get_rigidbody() {
    return As<Component>(ComponentCalls::s_Rigidbody(this).Get());
}

ferrox::Ref<Component> Component::get_collider() {
    return As<Component>(ComponentCalls::s_Collider(this).Get());
}

ferrox::Ref<Behaviour> Component::get_audio() {
    return As<Behaviour>(ComponentCalls::s_Audio(this).Get());
}

// The header's template form also ends here: it passes the type object of T and narrows the result
// to T.
ferrox::Ref<Component> Component::GetComponent(System::Type* type) {
    return As<Component>(ComponentCalls::s_GetComponent(this, type).Get());
}

// The answer may come from this component's own game object, since
// GameObject::GetComponentInChildren looks at itself first when it is active in the hierarchy.
ferrox::Ref<Component> Component::GetComponentInChildren(System::Type* t) {
    return get_gameObject()->GetComponentInChildren(t);
}

// The game object runs this as a recursive, unreversed search. Without an argument includeInactive
// is false, by the header's default.
ferrox::ArrayRef<ferrox::Ref<Component>> Component::GetComponentsInChildren(System::Type* t,
                                                                            bool includeInactive) {
    return get_gameObject()->GetComponentsInChildren(t, includeInactive);
}

// The C++ result is typed as an array of Component whatever type is searched for. The template
// form takes GetComponentsWithCorrectReturnType instead and casts that array to T.
ferrox::ArrayRef<ferrox::Ref<Component>> Component::GetComponents(System::Type* type) {
    ferrox::ObjectRef found = ComponentCalls::s_GetComponents(this, type);
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get()));
}

// The element type depends on the type argument and is unknown at compile time, so the handle
// stays a plain System::Array until the template's CastArray gives it a type.
ferrox::Ref<System::Array> Component::GetComponentsWithCorrectReturnType(System::Type* type) {
    ferrox::ObjectRef found = ComponentCalls::s_GetComponentsTyped(this, type);
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get()));
}

// Search type and element type differ here: the list holds Component handles, so a search for
// MeshFilter still passes Component as the element type. The header's template passes T for both.
void Component::GetComponents(System::Type* type, List<Component>* results) {
    auto element = ferrox::TypeObjectOf(ferrox::ClassOf<Component>());
    GetComponentsForList(type, element.Get(), results);
}

void Component::GetComponentsForList(System::Type* searchType, System::Type* elementType,
                                     System::Object* results) {
    // The two flags are fixed at 0 and 1, so both list overloads search in the same way and differ
    // only in their types.
    ComponentCalls::s_ForList(this, searchType, elementType, 0, 1, results);
}

// The enum crosses as its number: RequireReceiver, the header's default, is 0 and
// DontRequireReceiver is 1. An omitted value goes over as null.
void Component::SendMessage(System::String* methodName, System::Object* value,
                            SendMessageOptions options) {
    ComponentCalls::s_SendMessage(this, methodName, value, static_cast<std::int32_t>(options));
}

void Component::SendMessageUpwards(System::String* methodName, System::Object* value,
                                   SendMessageOptions options) {
    ComponentCalls::s_SendMessageUpwards(this, methodName, value,
                                         static_cast<std::int32_t>(options));
}

// The two-argument overload in the header ends here as well, with a null parameter.
void Component::BroadcastMessage(System::String* methodName, System::Object* parameter,
                                 SendMessageOptions options) {
    ComponentCalls::s_BroadcastMessage(this, methodName, parameter,
                                       static_cast<std::int32_t>(options));
}

// The list overloads, the templates and the private GetComponentsForList are not described, which
// leaves them to C++ callers.
FERROX_DESCRIBE(Component) {
    FERROX_METHOD(builder, get_transform);
    FERROX_METHOD(builder, get_camera);
    FERROX_METHOD(builder, get_light);
    FERROX_METHOD(builder, get_renderer);
    FERROX_METHOD(builder, get_animation);
    FERROX_METHOD(builder, get_rigidbody);
    FERROX_METHOD(builder, get_audio);
    FERROX_METHOD(builder, get_collider);
    FERROX_METHOD(builder, get_gameObject);
    // GetComponent names both a plain method and a template, so the static_cast spells out the
    // signature that is meant. The casts below do the same for other overloaded names.
    builder.Def<static_cast<ferrox::Ref<Component> (Component::*)(System::Type*)>(
        &Component::GetComponent)>("GetComponent");
    builder.Def<static_cast<ferrox::Ref<Component> (Component::*)(System::Type*)>(
        &Component::GetComponentInChildren)>("GetComponentInChildren");
    builder.Def<static_cast<ferrox::ArrayRef<ferrox::Ref<Component>> (Component::*)(
        System::Type*, bool)>(&Component::GetComponentsInChildren)>("GetComponentsInChildren");
    builder.Def<static_cast<ferrox::ArrayRef<ferrox::Ref<Component>> (Component::*)(System::Type*)>(
        &Component::GetComponents)>("GetComponents");
    FERROX_METHOD(builder, GetComponentsWithCorrectReturnType);
    FERROX_METHOD(builder, SendMessage);
    FERROX_METHOD(builder, SendMessageUpwards);
    // Both BroadcastMessage overloads are entered under one script name and told apart by their
    // parameters. C++ default arguments are not part of a member pointer's type, so this entry has
    // all three parameters.
    builder
        .Def<static_cast<void (Component::*)(System::String*, System::Object*, SendMessageOptions)>(
            &Component::BroadcastMessage)>("BroadcastMessage");
    builder.Def<static_cast<void (Component::*)(System::String*, SendMessageOptions)>(
        &Component::BroadcastMessage)>("BroadcastMessage");
}

} // namespace OndraEngine
