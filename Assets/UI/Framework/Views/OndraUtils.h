// OndraUtils: stateless helpers over the engine's scene objects (finding by name, creating and
// resetting children, destroying safely, paths, renderers) and value types, plus the generic
// component lookups. Names compare as exact, case-sensitive text. An absent argument where an
// object is needed raises the null-reference error.
#pragma once

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"

namespace OndraEngine {
class Renderer;
}

class OndraUtils final : public System::Object {
    FERROX_CLASS(OndraUtils, System::Object)
public:
    template <class T> using List = System::Collections::Generic::List<ferrox::Ref<T>>;

    static OndraEngine::Vector2 VectorCut(OndraEngine::Vector3 v) { return {v.x, v.y}; }
    static OndraEngine::Vector2 CutYAxis(OndraEngine::Vector3 v) { return {v.x, v.z}; }
    static OndraEngine::Ray LineToRay(OndraEngine::Vector3 from, OndraEngine::Vector3 to);
    static OndraEngine::Vector3 VectorScale(OndraEngine::Vector3 a, OndraEngine::Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Each component uniform in -100..100, drawn x, y, z.
    static OndraEngine::Vector3 RandomVector3();
    static OndraEngine::Color RGBA_to_RGB(OndraEngine::Color c) { return {c.r, c.g, c.b, 1.0f}; }
    static OndraEngine::Color RGB_to_RGBA(OndraEngine::Color c, float a) {
        return {c.r, c.g, c.b, a};
    }

    // The first transform of the whole scene with that name (an exhaustive search).
    static ferrox::Ref<OndraEngine::GameObject> FindObjectInSceneLong(System::String* name);
    // The root object of that name, made when there is none.
    static ferrox::Ref<OndraEngine::GameObject> GetOrCreateRootNode(System::String* name);
    static ferrox::Ref<OndraEngine::GameObject> CreateEmptyChild(OndraEngine::GameObject* parent,
                                                                 System::String* name);
    static ferrox::Ref<OndraEngine::GameObject>
    InstantiatePrefabAsChild(OndraEngine::GameObject* parent, OndraEngine::GameObject* prefab,
                             System::String* name);
    static void ResetTransform(OndraEngine::Transform* transform);
    static ferrox::Ref<OndraEngine::GameObject>
    FindChild(OndraEngine::GameObject* go, System::String* name, bool includeInactive = false);
    static ferrox::Ref<OndraEngine::Transform> FindTransform(OndraEngine::Transform* transform,
                                                             System::String* name,
                                                             bool includeInactive = false);
    static ferrox::Ref<OndraEngine::GameObject> FindObject(OndraEngine::GameObject* go,
                                                           System::String* name);
    // The nearest ancestor of that name, never the transform itself.
    static ferrox::Ref<OndraEngine::Transform>
    FindTransformInParents(OndraEngine::Transform* transform, System::String* name);
    static ferrox::Ref<System::String> GetPath(OndraEngine::Transform* transform);
    static void DestroyGameObjectSafely(ferrox::Ref<OndraEngine::GameObject>& go);
    static void DestroyGameObjectSafely(OndraEngine::GameObject* go);
    // Destroys every child at once, last first.
    static void RemoveChildrens(OndraEngine::Transform* transform);
    static bool GetVisible(OndraEngine::GameObject* go);
    // Mesh renderers of the object and its active descendants, then skinned mesh renderers.
    static ferrox::Ref<List<OndraEngine::Renderer>> GetAllRenderers(OndraEngine::GameObject* go);

    // --- generic component lookups

    // The first active loaded T, or null.
    template <class T> static ferrox::Ref<T> GetComponentInscene() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return OndraEngine::As<T>(OndraEngine::Object::FindObjectOfType(type.Get()).Get());
    }
    // The first T on `from` or an ancestor, nearest first; a top-level object is never searched.
    template <class T> static ferrox::Ref<T> FindComponentInParents(OndraEngine::GameObject* from) {
        ferrox::Ref<OndraEngine::Transform> t = Required(from)->get_transform();
        while (t) {
            if (!t->get_parent())
                return nullptr;
            if (ferrox::Ref<T> found = Alive(t->get_gameObject()->template GetComponent<T>()))
                return found;
            t = t->get_parent();
        }
        return nullptr;
    }
    template <class T>
    static ferrox::Ref<List<T>> FindComponentsUpwardInParents(OndraEngine::GameObject* from) {
        ferrox::Ref<List<T>> found = List<T>::New();
        ferrox::Ref<OndraEngine::Transform> t = Required(from)->get_transform();
        while (t && t->get_parent()) {
            if (ferrox::Ref<T> c = Alive(t->get_gameObject()->template GetComponent<T>()))
                found->Add(c);
            t = t->get_parent();
        }
        return found;
    }
    template <class T>
    static ferrox::Ref<T> FindComponent(OndraEngine::Transform* parent, System::String* name,
                                        bool findInactive = false) {
        ferrox::Ref<OndraEngine::Transform> t = FindTransform(Required(parent), name, findInactive);
        if (!OndraEngine::IsAlive(t))
            return nullptr;
        return Alive(t->template GetComponent<T>());
    }
    // The T on `go`, added when there is none.
    template <class T> static ferrox::Ref<T> GetComponent(OndraEngine::GameObject* go) {
        if (ferrox::Ref<T> found = Alive(Required(go)->template GetComponent<T>()))
            return found;
        return go->template AddComponent<T>();
    }

private:
    template <class O> static O* Required(O* object) {
        if (!object)
            ferrox::RaiseNullReference();
        return object;
    }
    template <class T> static ferrox::Ref<T> Alive(ferrox::Ref<T> c) {
        return OndraEngine::IsAlive(c) ? c : nullptr;
    }
};

void RegisterOndraUtils(ferrox::Image& image);
