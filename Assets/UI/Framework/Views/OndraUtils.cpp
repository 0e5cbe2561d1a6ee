/*
 * Finds, creates, parents and destroys scene objects, and keeps no state between calls. The name
 * lookups by comparison share one helper and return the first match or null; FindObject goes
 * through FindTransform, which tests the start object and then leaves the search to FindChild.
 * Downward searches and the destroy functions test objects with IsAlive, since a reference can
 * outlive the engine object it names. Both functions that make a child parent it first and reset
 * its local transform afterwards.
 */
#include "UI/Framework/Views/OndraUtils.h"

#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <utility>
#include <vector>

using OndraEngine::GameObject;
using OndraEngine::Transform;

FERROX_DESCRIBE(OndraUtils) {}

void RegisterOndraUtils(ferrox::Image& image) {
    ferrox::RegisterClass<OndraUtils>(image, "");
}

namespace {
// Two missing names count as equal, and a missing name does not equal a present one. Settling that
// first means Equals runs only with both present.
bool NameIs(OndraEngine::Object* o, System::String* name) {
    ferrox::StringRef own = o->get_name();
    if (!own || !name)
        return !own && !name;
    return own->Equals(name);
}
} // namespace

// The direction handed to Ray is the full offset, not a unit vector: from (1, 0, 0) to (4, 0, 0)
// gives (3, 0, 0).
OndraEngine::Ray OndraUtils::LineToRay(OndraEngine::Vector3 from, OndraEngine::Vector3 to) {
    return OndraEngine::Ray(from, {to.x - from.x, to.y - from.y, to.z - from.z});
}

OndraEngine::Vector3 OndraUtils::RandomVector3() {
    // Maps the engine's 0 to 1 value onto the range, so 0.25 becomes -50.
    const float x = OndraEngine::Random::get_value() * 200.0f - 100.0f;
    const float y = OndraEngine::Random::get_value() * 200.0f - 100.0f;
    const float z = OndraEngine::Random::get_value() * 200.0f - 100.0f;
    return {x, y, z};
}

// Among objects with equal names, the order of the engine's array decides which is returned.
ferrox::Ref<GameObject> OndraUtils::FindObjectInSceneLong(System::String* name) {
    auto transforms = OndraEngine::Object::FindObjectsOfType<Transform>();
    for (std::int32_t i = 0; transforms && i < transforms.Length(); ++i) {
        ferrox::Ref<Transform> t = transforms[i];
        if (OndraEngine::IsAlive(t) && NameIs(t.Get(), name))
            return t->get_gameObject();
    }
    return nullptr;
}

ferrox::Ref<GameObject> OndraUtils::GetOrCreateRootNode(System::String* name) {
    // The leading slash limits the search to objects without a parent; a plain name could match a
    // child deeper in the scene.
    const std::string path = "/" + (name ? ferrox::ToUtf8(name) : std::string());
    ferrox::Ref<GameObject> found = GameObject::Find(ferrox::NewString(path).Get());
    if (OndraEngine::IsAlive(found))
        return found;
    return GameObject::New(name);
}

ferrox::Ref<GameObject> OndraUtils::CreateEmptyChild(GameObject* parent, System::String* name) {
    Required(parent);
    ferrox::Ref<GameObject> child = GameObject::New(name);
    child->get_transform()->set_parent(parent->get_transform().Get());
    // Reset after parenting, because local values are relative to the parent: the child ends at
    // the parent's origin, unrotated and at unit scale.
    ResetTransform(child->get_transform().Get());
    return child;
}

ferrox::Ref<GameObject> OndraUtils::InstantiatePrefabAsChild(GameObject* parent, GameObject* prefab,
                                                             System::String* name) {
    // Checked before instantiating, so a missing parent does not leave a stray copy in the scene.
    Required(parent);
    ferrox::Ref<GameObject> instance =
        OndraEngine::CastTo<GameObject>(OndraEngine::Object::Instantiate(Required(prefab)).Get());
    if (!instance)
        ferrox::RaiseNullReference();
    instance->get_transform()->set_parent(parent->get_transform().Get());
    ResetTransform(instance->get_transform().Get());
    instance->set_name(name);
    return instance;
}

void OndraUtils::ResetTransform(Transform* transform) {
    Required(transform);
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
    transform->set_localRotation(OndraEngine::Quaternion::identity());
    transform->set_localScale({1.0f, 1.0f, 1.0f});
}

ferrox::Ref<GameObject> OndraUtils::FindChild(GameObject* go, System::String* name,
                                              bool includeInactive) {
    // The array includes go itself, so go can be the match.
    auto transforms = Required(go)->GetComponentsInChildren<Transform>(includeInactive);
    for (std::int32_t i = 0; transforms && i < transforms.Length(); ++i)
        if (OndraEngine::IsAlive(transforms[i]) && NameIs(transforms[i].Get(), name))
            return transforms[i]->get_gameObject();
    return nullptr;
}

ferrox::Ref<Transform> OndraUtils::FindTransform(Transform* transform, System::String* name,
                                                 bool includeInactive) {
    // The start transform is tested without regard to includeInactive, so an inactive start can
    // still be returned.
    if (NameIs(Required(transform), name))
        return ferrox::Ref<Transform>(transform);
    ferrox::Ref<GameObject> found =
        FindChild(transform->get_gameObject().Get(), name, includeInactive);
    return OndraEngine::IsAlive(found) ? found->get_transform() : nullptr;
}

// Unlike FindChild and FindTransform, a null or destroyed go gives null instead of raising.
// Inactive objects are searched too.
ferrox::Ref<GameObject> OndraUtils::FindObject(GameObject* go, System::String* name) {
    ferrox::Ref<GameObject> object(go);
    if (!OndraEngine::IsAlive(object))
        return nullptr;
    ferrox::Ref<Transform> found = FindTransform(object->get_transform().Get(), name, true);
    return OndraEngine::IsAlive(found) ? found->get_gameObject() : nullptr;
}

ferrox::Ref<Transform> OndraUtils::FindTransformInParents(Transform* transform,
                                                          System::String* name) {
    for (ferrox::Ref<Transform> t = Required(transform)->get_parent(); t; t = t->get_parent())
        if (NameIs(t.Get(), name))
            return t;
    return nullptr;
}

ferrox::Ref<System::String> OndraUtils::GetPath(Transform* transform) {
    std::vector<std::string> names;
    // Names are gathered from the transform up to the root and joined in reverse: Button under
    // Panel under Root gives /Root/Panel/Button. A missing name leaves an empty segment.
    for (ferrox::Ref<Transform> t(Required(transform)); t; t = t->get_parent()) {
        ferrox::StringRef name = t->get_name();
        names.push_back(name ? ferrox::ToUtf8(name.Get()) : std::string());
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "/" + *it;
    return ferrox::NewString(path);
}

// Also clears the caller's reference, so a repeated call does nothing. A reference that is already
// dead is left as it was.
void OndraUtils::DestroyGameObjectSafely(ferrox::Ref<GameObject>& go) {
    if (!OndraEngine::IsAlive(go))
        return;
    OndraEngine::Object::Destroy(go.Get());
    go = nullptr;
}

// Takes a plain pointer, so the caller's own reference stays set.
void OndraUtils::DestroyGameObjectSafely(GameObject* go) {
    ferrox::Ref<GameObject> object(go);
    if (OndraEngine::IsAlive(object))
        OndraEngine::Object::Destroy(object.Get());
}

void OndraUtils::RemoveChildrens(Transform* transform) {
    ferrox::Ref<Transform> keep(Required(transform));
    // DestroyImmediate shortens the child list at once. With three children this destroys 2, 1, 0;
    // counting up would shift the remaining ones and skip some.
    for (std::int32_t i = keep->get_childCount(); i-- > 0;)
        OndraEngine::Object::DestroyImmediate(keep->GetChild(i)->get_gameObject().Get());
}

// Decided by the layer alone: layer 0 counts as hidden and any other as visible. The active flag
// is not consulted.
bool OndraUtils::GetVisible(GameObject* go) {
    return Required(go)->get_layer() != 0;
}

// Makes a new list on each call, empty when nothing is found. Two typed queries fill it, so
// renderers of other kinds are left out.
ferrox::Ref<OndraUtils::List<OndraEngine::Renderer>> OndraUtils::GetAllRenderers(GameObject* go) {
    Required(go);
    ferrox::Ref<List<OndraEngine::Renderer>> renderers = List<OndraEngine::Renderer>::New();
    auto meshes = go->GetComponentsInChildren<OndraEngine::MeshRenderer>(false);
    for (std::int32_t i = 0; meshes && i < meshes.Length(); ++i)
        renderers->Add(ferrox::Ref<OndraEngine::Renderer>(meshes[i].Get()));
    auto skinned = go->GetComponentsInChildren<OndraEngine::SkinnedMeshRenderer>(false);
    for (std::int32_t i = 0; skinned && i < skinned.Length(); ++i)
        renderers->Add(ferrox::Ref<OndraEngine::Renderer>(skinned[i].Get()));
    return renderers;
}
