/*
 * Implements the game object's side of the API: methods pass the object to an internal call and
 * narrow an untyped answer to a handle. GetComponentInChildren works differently, walking the
 * transform tree in C++ and calling itself on each child. The script constructors create the
 * engine object through one shared call, and New pairs allocation with the named constructor.
 * Searches with array results go through GetComponentsInternal and those that fill a list through
 * GetComponentsForListInternal, with flags for recursion, inactive objects and order. The
 * describing block maps several C++ names onto shared script names.
 */
#include "engine-api/Objects/GameObject.h"

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace GameObjectCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// The signature lists the new object as an ordinary first parameter, followed by its name.
constinit InternalCall<void(Self, Self)> s_Create{
    "OndraEngine.GameObject::Internal_CreateGameObject(OndraEngine.GameObject,System.String)"};
constinit InternalCall<ObjectRef(Self, Self)> s_AddComponentWithType{
    "OndraEngine.GameObject::Internal_AddComponentWithType(System.Type)"};
constinit InternalCall<ObjectRef(Self, Self)> s_AddComponent{
    "OndraEngine.GameObject::AddComponent(System.String)"};
constinit InternalCall<ObjectRef(Self, Self)> s_GetComponent{
    "OndraEngine.GameObject::GetComponent(System.Type)"};
constinit InternalCall<ObjectRef(Self, Self)> s_GetComponentByName{
    "OndraEngine.GameObject::GetComponentByName(System.String)"};
// The four integers are isGenericTypeArray, recursive, includeInactive and reverse, in that order.
// They share one type, so swapping two of them would still compile.
constinit InternalCall<ObjectRef(Self, Self, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t)>
    s_GetComponentsInternal{"OndraEngine.GameObject::GetComponentsInternal(System.Type,"
                            "System.Boolean,System.Boolean,System.Boolean,System.Boolean)"};
// This call has one flag more than its namesake in Component: recursive, includeInactive and
// reverse come before the list.
constinit InternalCall<void(Self, Self, Self, std::int32_t, std::int32_t, std::int32_t, Self)>
    s_ForList{"OndraEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,"
              "System.Boolean,System.Boolean,System.Boolean,System.Object)"};
constinit InternalCall<bool(Self)> s_ActiveSelf{"OndraEngine.GameObject::get_activeSelf()"};
constinit InternalCall<bool(Self)> s_ActiveInHierarchy{
    "OndraEngine.GameObject::get_activeInHierarchy()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetActive{
    "OndraEngine.GameObject::SetActive(System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetIsStatic{
    "OndraEngine.GameObject::set_isStatic(System.Boolean)"};
constinit InternalCall<std::int32_t(Self)> s_GetLayer{"OndraEngine.GameObject::get_layer()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetLayer{
    "OndraEngine.GameObject::set_layer(System.Int32)"};
constinit InternalCall<ObjectRef(Self)> s_Transform{"OndraEngine.GameObject::get_transform()"};
constinit InternalCall<void(Self, Self, Self, std::int32_t)> s_SendMessage{
    "OndraEngine.GameObject::SendMessage(System.String,System.Object,"
    "OndraEngine.SendMessageOptions)"};
// Find has no receiver: the lone argument is the name to look for, although its type is written
// with the Self alias.
constinit InternalCall<ObjectRef(Self)> s_Find{"OndraEngine.GameObject::Find(System.String)"};
constinit InternalCall<std::int64_t()> s_HierarchyChangeCount{
    "OndraEngine.GameObject::Internal_GetHierarchyChangeCount()"};

// The cast is unchecked, so this suits only calls that return an array or null.
ferrox::Ref<System::Array> AsArray(const ObjectRef& found) {
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get()));
}
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Camera{
    "OndraEngine.GameObject::get_camera()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Light{
    "OndraEngine.GameObject::get_light()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Renderer{
    "OndraEngine.GameObject::get_renderer()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Animation{
    "OndraEngine.GameObject::get_animation()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Rigidbody{
    "OndraEngine.GameObject::get_rigidbody()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(System::Object*)> s_Collider{
    "OndraEngine.GameObject::get_collider()"};
} // namespace GameObjectCalls
} // namespace

// Uses the same creation call as the named form, with null in place of the name.
void GameObject::Ctor() {
    GameObjectCalls::s_Create(this, nullptr);
}

void GameObject::CtorNamed(System::String* name) {
    GameObjectCalls::s_Create(this, name);
}

// Creation comes before the loop because AddComponent works on the object that s_Create sets up.
// Components are added in array order and their handles are dropped; with an empty array the
// result is the same as from CtorNamed.
void GameObject::CtorWithComponents(System::String* name,
                                    ferrox::ArrayRef<ferrox::Ref<System::Type>> components) {
    GameObjectCalls::s_Create(this, name);
    for (std::int32_t i = 0; i < components.Length(); ++i)
        AddComponent(components[i].Get());
}

// The script constructor is called explicitly after ferrox::New, so the engine object has been
// created by the time the handle is returned.
ferrox::Ref<GameObject> GameObject::New(System::String* name) {
    auto made = ferrox::New<GameObject>();
    made->CtorNamed(name);
    return made;
}

ferrox::Ref<Component> GameObject::AddComponent(System::Type* componentType) {
    return As<Component>(GameObjectCalls::s_AddComponentWithType(this, componentType).Get());
}

// Has a C++ name of its own but is described as AddComponent, so scripts see an overload that
// takes a string.
ferrox::Ref<Component> GameObject::AddComponentByName(System::String* className) {
    return As<Component>(GameObjectCalls::s_AddComponent(this, className).Get());
}

ferrox::Ref<Component> GameObject::GetComponent(System::Type* type) {
    return As<Component>(GameObjectCalls::s_GetComponent(this, type).Get());
}

ferrox::Ref<Component> GameObject::GetComponentByName(System::String* type) {
    return As<Component>(GameObjectCalls::s_GetComponentByName(this, type).Get());
}

// Searches depth first: the object itself, then each child's whole subtree in the enumerator's
// order. If all are active and the children are A and B, a match on a child of A is returned
// before a match on B. Null means that nothing matched.
ferrox::Ref<Component> GameObject::GetComponentInChildren(System::Type* type) {
    // Own components count only while the object is active in the hierarchy. If it is not, the
    // children are still visited, and each applies the same test to itself in the recursive call.
    if (get_activeInHierarchy()) {
        ferrox::Ref<Component> own = GetComponent(type);
        // The comparison goes through Object's operator, not a bare pointer test, so Object
        // decides what counts as null. The later tests in this method do the same.
        if (Object::op_Inequality(own.Get(), nullptr))
            return own;
    }
    ferrox::Ref<Transform> transform = get_transform();
    // Without a transform there are no children to walk, so the search ends here.
    if (Object::op_Equality(transform.Get(), nullptr))
        return nullptr;
    // The child count and each child are read afresh, as the enumerator does.
    auto children = Transform::Enumerator::Make(transform);
    while (children->MoveNext()) {
        ferrox::Ref<Transform> child = children->CurrentTransform();
        // The enumerator yields transforms, so the recursion goes through the child's game object.
        // The call stack grows by one level for each level of the tree, and the first hit ends the
        // walk without visiting later siblings.
        ferrox::Ref<Component> found = child->get_gameObject()->GetComponentInChildren(type);
        if (Object::op_Inequality(found.Get(), nullptr))
            return found;
    }
    return nullptr;
}

// Only includeInactive is left to the caller; the search is fixed as recursive and unreversed,
// with isGenericTypeArray false. The plain array handle becomes a typed one on return.
ferrox::ArrayRef<ferrox::Ref<Component>> GameObject::GetComponentsInChildren(System::Type* type,
                                                                             bool includeInactive) {
    return GetComponentsInternal(type, false, true, includeInactive, false);
}

// Turns each bool into 0 or 1 in the order of the internal call's parameters. The result stays an
// untyped array, since its element type is not known here.
ferrox::Ref<System::Array> GameObject::GetComponentsInternal(System::Type* type,
                                                             bool isGenericTypeArray,
                                                             bool recursive, bool includeInactive,
                                                             bool reverse) {
    return GameObjectCalls::AsArray(GameObjectCalls::s_GetComponentsInternal(
        this, type, isGenericTypeArray ? 1 : 0, recursive ? 1 : 0, includeInactive ? 1 : 0,
        reverse ? 1 : 0));
}

// Writes its results into resultList and returns nothing. The element type is passed separately
// because the list arrives as a plain object, whose type the C++ signature does not show.
void GameObject::GetComponentsForListInternal(System::Type* searchType,
                                              System::Type* listElementType, bool recursive,
                                              bool includeInactive, bool reverse,
                                              System::Object* resultList) {
    GameObjectCalls::s_ForList(this, searchType, listElementType, recursive ? 1 : 0,
                               includeInactive ? 1 : 0, reverse ? 1 : 0, resultList);
}

// The call takes no object, so the count does not belong to a single game object. It is not
// described below, which leaves it to C++ callers.
std::int64_t GameObject::HierarchyChangeCount() {
    return GameObjectCalls::s_HierarchyChangeCount();
}

bool GameObject::get_activeSelf() {
    return GameObjectCalls::s_ActiveSelf(this);
}
// This, not get_activeSelf, is the state that GetComponentInChildren tests before it looks at an
// object's own components.
bool GameObject::get_activeInHierarchy() {
    return GameObjectCalls::s_ActiveInHierarchy(this);
}
void GameObject::SetActive(bool value) {
    GameObjectCalls::s_SetActive(this, value ? 1 : 0);
}
void GameObject::set_isStatic(bool value) {
    GameObjectCalls::s_SetIsStatic(this, value ? 1 : 0);
}
std::int32_t GameObject::get_layer() {
    return GameObjectCalls::s_GetLayer(this);
}
void GameObject::set_layer(std::int32_t value) {
    GameObjectCalls::s_SetLayer(this, value);
}
ferrox::Ref<Transform> GameObject::get_transform() {
    return As<Transform>(GameObjectCalls::s_Transform(this).Get());
}

// The options go over as their number, for example 1 for DontRequireReceiver.
void GameObject::SendMessage(System::String* methodName, System::Object* value,
                             SendMessageOptions options) {
    GameObjectCalls::s_SendMessage(this, methodName, value, static_cast<std::int32_t>(options));
}

ferrox::Ref<GameObject> GameObject::Find(System::String* name) {
    return As<GameObject>(GameObjectCalls::s_Find(name).Get());
}

// Typed as Behaviour, like Component::get_camera; a caller that needs the camera class narrows the
// handle further.
ferrox::Ref<Behaviour> GameObject::get_camera() {
    return As<Behaviour>(GameObjectCalls::s_Camera(this).Get());
}

ferrox::Ref<Behaviour> GameObject::get_light() {
    return As<Behaviour>(GameObjectCalls::s_Light(this).Get());
}

ferrox::Ref<Component> GameObject::get_renderer() {
    return As<Component>(GameObjectCalls::s_Renderer(this).Get());
}

ferrox::Ref<Behaviour> GameObject::get_animation() {
    return As<Behaviour>(GameObjectCalls::s_Animation(this).Get());
}

ferrox::Ref<Component> GameObject::get_rigidbody() {
    return As<Component>(GameObjectCalls::s_Rigidbody(this).Get());
}

ferrox::Ref<Component> GameObject::get_collider() {
    return As<Component>(GameObjectCalls::s_Collider(this).Get());
}

FERROX_DESCRIBE(GameObject) {
    builder.Constructor<&GameObject::Ctor>();
    // This entry and the next use the name .ctor, so scripts see them as further constructors,
    // told apart by their parameters from the one without any.
    builder.Def<&GameObject::CtorNamed>(".ctor");
    builder.Def<&GameObject::CtorWithComponents>(".ctor");
    // The static_cast spells out one signature, because the address of an overloaded member is
    // ambiguous as a template argument without it.
    builder.Def<static_cast<ferrox::Ref<Component> (GameObject::*)(System::Type*)>(
        &GameObject::AddComponent)>("AddComponent");
    builder.Def<&GameObject::AddComponentByName>("AddComponent");
    builder.Def<static_cast<ferrox::Ref<Component> (GameObject::*)(System::Type*)>(
        &GameObject::GetComponent)>("GetComponent");
    // Two C++ names share one script name: GetComponent takes a type in the entry above and a
    // string in this one.
    builder.Def<&GameObject::GetComponentByName>("GetComponent");
    builder.Def<static_cast<ferrox::Ref<Component> (GameObject::*)(System::Type*)>(
        &GameObject::GetComponentInChildren)>("GetComponentInChildren");
    builder.Def<static_cast<ferrox::ArrayRef<ferrox::Ref<Component>> (GameObject::*)(
        System::Type*, bool)>(&GameObject::GetComponentsInChildren)>("GetComponentsInChildren");
    // No cast is needed where a name has a single overload; the macro takes it directly.
    FERROX_METHOD(builder, GetComponentsInternal);
    FERROX_METHOD(builder, GetComponentsForListInternal);
    FERROX_METHOD(builder, get_activeSelf);
    FERROX_METHOD(builder, get_activeInHierarchy);
    FERROX_METHOD(builder, SetActive);
    FERROX_METHOD(builder, set_isStatic);
    FERROX_METHOD(builder, get_layer);
    FERROX_METHOD(builder, set_layer);
    FERROX_METHOD(builder, get_transform);
    FERROX_METHOD(builder, get_camera);
    FERROX_METHOD(builder, get_light);
    FERROX_METHOD(builder, get_renderer);
    FERROX_METHOD(builder, get_animation);
    FERROX_METHOD(builder, get_rigidbody);
    FERROX_METHOD(builder, get_collider);
    FERROX_METHOD(builder, get_gameObject);
    // SendMessage is entered in two forms: name, value and options here, and name with options in
    // the next entry.
    builder.Def<static_cast<void (GameObject::*)(System::String*, System::Object*,
                                                 SendMessageOptions)>(&GameObject::SendMessage)>(
        "SendMessage");
    builder.Def<static_cast<void (GameObject::*)(System::String*, SendMessageOptions)>(
        &GameObject::SendMessage)>("SendMessage");
    // Marked static to match the internal call, which receives the name and no object.
    FERROX_METHOD(builder, Find, ferrox::kMethodStatic);
}

} // namespace OndraEngine
