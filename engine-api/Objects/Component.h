// OndraEngine.Component: a handle of a component; every member works on its game object.
#pragma once

#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine {

class Behaviour;
class GameObject;
class Transform;

enum class SendMessageOptions : std::int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };
FERROX_ENUM(SendMessageOptions);

class Component : public Object {
    FERROX_CLASS(Component, Object)
public:
    template <class T> using List = System::Collections::Generic::List<ferrox::Ref<T>>;

    Component() = default;

    ferrox::Ref<Transform> get_transform();
    ferrox::Ref<GameObject> get_gameObject();
    // The game object's camera and light (exactly those classes) and renderer (that class or a
    // derived one); typed as their bases here, below the camera, light and renderer classes:
    // take them with As<T>.
    ferrox::Ref<Behaviour> get_camera();
    ferrox::Ref<Behaviour> get_light();
    ferrox::Ref<Component> get_renderer();
    // The game object's legacy Animation component (exactly that class), typed as its base.
    ferrox::Ref<Behaviour> get_animation();
    // The game object's rigid body and collider (that class or a derived one), typed as
    // Component below the physics classes: take them with As<T>.
    ferrox::Ref<Component> get_rigidbody();
    ferrox::Ref<Component> get_collider();
    // The first AudioSource of the game object (or one derived from it), or null.
    ferrox::Ref<Behaviour> get_audio();

    ferrox::Ref<Component> GetComponent(System::Type* type);
    template <class T> ferrox::Ref<T> GetComponent() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastTo<T>(As<T>(GetComponent(type.Get()).Get()).Get());
    }
    ferrox::Ref<Component> GetComponentInChildren(System::Type* t);
    template <class T> ferrox::Ref<T> GetComponentInChildren() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return As<T>(GetComponentInChildren(type.Get()).Get());
    }
    ferrox::ArrayRef<ferrox::Ref<Component>> GetComponentsInChildren(System::Type* t,
                                                                     bool includeInactive = false);
    template <class T>
    ferrox::ArrayRef<ferrox::Ref<T>> GetComponentsInChildren(bool includeInactive = false);
    template <class T> void GetComponentsInChildren(bool includeInactive, List<T>* result);
    template <class T> void GetComponentsInChildren(List<T>* results) {
        GetComponentsInChildren<T>(false, results);
    }

    ferrox::ArrayRef<ferrox::Ref<Component>> GetComponents(System::Type* type);
    ferrox::Ref<System::Array> GetComponentsWithCorrectReturnType(System::Type* type);
    template <class T> ferrox::ArrayRef<ferrox::Ref<T>> GetComponents() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastArray<T>(GetComponentsWithCorrectReturnType(type.Get()).Get());
    }
    void GetComponents(System::Type* type, List<Component>* results);
    template <class T> void GetComponents(List<T>* results) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        GetComponentsForList(type.Get(), type.Get(), results);
    }

    void SendMessage(System::String* methodName, System::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(System::String* methodName, System::Object* value = nullptr,
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(System::String* methodName, System::Object* parameter = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(System::String* methodName, SendMessageOptions options) {
        BroadcastMessage(methodName, nullptr, options);
    }

private:
    void GetComponentsForList(System::Type* searchType, System::Type* elementType,
                              System::Object* results);
};

} // namespace OndraEngine

// The generic children searches are defined beside GameObject.
#include "engine-api/Objects/GameObject.h" // IWYU pragma: keep
