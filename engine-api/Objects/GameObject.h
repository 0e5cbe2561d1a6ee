// OndraEngine.GameObject: a handle of a game object, with its components, activity, layer and
// script messages.
#pragma once

#include "engine-api/Objects/Component.h"

#include <cstdint>

namespace OndraEngine {

class Transform;

class GameObject : public Object {
    FERROX_CLASS(GameObject, Object)
public:
    template <class T> using List = System::Collections::Generic::List<ferrox::Ref<T>>;

    GameObject() = default;
    // The script constructors: a new game object with a transform, named "New Game Object"
    // when no name (or null) is given; the third form adds the components in array order.
    void Ctor();
    void CtorNamed(System::String* name);
    void CtorWithComponents(System::String* name,
                            ferrox::ArrayRef<ferrox::Ref<System::Type>> components);
    // The same, from C++: a bound handle.
    static ferrox::Ref<GameObject> New(System::String* name = nullptr);

    ferrox::Ref<Component> AddComponent(System::Type* componentType);
    ferrox::Ref<Component> AddComponentByName(System::String* className);
    template <class T> ferrox::Ref<T> AddComponent() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return As<T>(AddComponent(type.Get()).Get());
    }

    ferrox::Ref<Component> GetComponent(System::Type* type);
    ferrox::Ref<Component> GetComponentByName(System::String* type);
    template <class T> ferrox::Ref<T> GetComponent() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastTo<T>(As<T>(GetComponent(type.Get()).Get()).Get());
    }
    // Depth first: this game object (when active in the hierarchy), then its children in index
    // order.
    ferrox::Ref<Component> GetComponentInChildren(System::Type* type);
    template <class T> ferrox::Ref<T> GetComponentInChildren() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastTo<T>(As<T>(GetComponentInChildren(type.Get()).Get()).Get());
    }

    template <class T> ferrox::ArrayRef<ferrox::Ref<T>> GetComponents() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastArray<T>(GetComponentsInternal(type.Get(), true, false, true, false).Get());
    }
    template <class T> void GetComponents(List<T>* results) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        GetComponentsForListInternal(type.Get(), type.Get(), false, true, false, results);
    }
    ferrox::ArrayRef<ferrox::Ref<Component>> GetComponentsInChildren(System::Type* type,
                                                                     bool includeInactive);
    template <class T>
    ferrox::ArrayRef<ferrox::Ref<T>> GetComponentsInChildren(bool includeInactive = false) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastArray<T>(
            GetComponentsInternal(type.Get(), true, true, includeInactive, false).Get());
    }
    template <class T> void GetComponentsInChildren(bool includeInactive, List<T>* results) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        GetComponentsForListInternal(type.Get(), type.Get(), true, includeInactive, false, results);
    }
    template <class T> void GetComponentsInParent(bool includeInactive, List<T>* results) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        GetComponentsForListInternal(type.Get(), type.Get(), true, includeInactive, true, results);
    }

    ferrox::Ref<System::Array> GetComponentsInternal(System::Type* type, bool isGenericTypeArray,
                                                     bool recursive, bool includeInactive,
                                                     bool reverse);
    void GetComponentsForListInternal(System::Type* searchType, System::Type* listElementType,
                                      bool recursive, bool includeInactive, bool reverse,
                                      System::Object* resultList);

    bool get_activeSelf();
    bool get_activeInHierarchy();
    void SetActive(bool value);
    void set_isStatic(bool value);
    std::int32_t get_layer();
    void set_layer(std::int32_t value);
    ferrox::Ref<Transform> get_transform();
    // The camera, the light and the animation (exactly those classes) and the renderer (that
    // class or a derived one), typed as their bases (see Component).
    ferrox::Ref<Behaviour> get_camera();
    ferrox::Ref<Behaviour> get_light();
    ferrox::Ref<Component> get_renderer();
    ferrox::Ref<Behaviour> get_animation();
    // The rigid body and the collider (that class or a derived one), typed as Component (see
    // Component).
    ferrox::Ref<Component> get_rigidbody();
    ferrox::Ref<Component> get_collider();
    ferrox::Ref<GameObject> get_gameObject() { return ferrox::Ref<GameObject>(this); }

    void SendMessage(System::String* methodName, System::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(System::String* methodName, SendMessageOptions options) {
        SendMessage(methodName, nullptr, options);
    }

    static ferrox::Ref<GameObject> Find(System::String* name);

    // For the kit's caches, not described to scripts: a count the engine moves on each change
    // of which components sit where and which are active (components added or removed,
    // objects loaded, activated or deactivated, parents and sibling orders changed, behaviours
    // enabled or disabled). A subtree's components found at one count are found again while
    // it stays.
    static std::int64_t HierarchyChangeCount();
};

template <class T>
ferrox::ArrayRef<ferrox::Ref<T>> Component::GetComponentsInChildren(bool includeInactive) {
    return get_gameObject()->template GetComponentsInChildren<T>(includeInactive);
}
template <class T> void Component::GetComponentsInChildren(bool includeInactive, List<T>* result) {
    get_gameObject()->template GetComponentsInChildren<T>(includeInactive, result);
}

} // namespace OndraEngine
