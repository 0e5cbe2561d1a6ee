/*
 * Connects the scene layer to the object model. The module descriptor names the modules it needs
 * and hands over the functions that register classes and install or remove the hooks. Through the
 * one hook object, code that knows only Component can walk the transform hierarchy, merge a
 * duplicate transform, add a transform or destroy an object.
 */
#include "Scene/SceneModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/CloneObject.h"
#include "Scene/ComponentRequirement.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Time/TimeModule.h"

#include <algorithm>

namespace {

// The Component arguments are cast to Transform without a check, so callers must pass nothing but
// transforms.
class SceneLayerHooks : public SceneHooks {
public:
    Component* GetParent(Component& transform) override {
        return static_cast<Transform&>(transform).GetParent();
    }
    int GetChildCount(Component& transform) override {
        return static_cast<Transform&>(transform).GetChildCount();
    }
    Component* GetChild(Component& transform, int index) override {
        return static_cast<Transform&>(transform).GetChild(index);
    }
    // Hands the dropped transform's place in the hierarchy to the kept one, first the parent's
    // slot and then the children. Neither transform is destroyed here.
    void MergeDuplicateTransform(Component& droppedComponent, Component& keptComponent,
                                 bool copyLocalValues) override {
        auto& dropped = static_cast<Transform&>(droppedComponent);
        auto& kept = static_cast<Transform&>(keptComponent);
        if (copyLocalValues) {
            kept.MergeLocalPosition(dropped.GetLocalPosition());
            kept.SetLocalRotation(dropped.GetLocalRotation());
            kept.SetLocalScale(dropped.GetLocalScale());
        }
        if (Transform* parent = dropped.GetParent()) {
            const int index = parent->FindChild(&dropped);
            // A kept transform without a parent takes over the slot itself, which preserves
            // sibling order: [A, dropped, B] becomes [A, kept, B]. If it already has a parent, the
            // dropped entry is simply removed.
            if (kept.GetParent() == nullptr && index < parent->GetChildCount()) {
                parent->SetChildInternal(index, &kept);
                kept.SetFatherInternal(parent);
            } else {
                parent->RemoveChild(&dropped);
            }
            dropped.SetFatherInternal(nullptr);
        }
        for (int i = 0; i < dropped.GetChildCount(); ++i) {
            Transform* child = dropped.GetChild(i);
            // FindChild returns the child count when nothing matches, so a smaller result means
            // the kept transform already lists this child and must not list it twice.
            if (child == nullptr || kept.FindChild(child) < kept.GetChildCount())
                continue;
            child->SetFatherInternal(&kept);
            kept.AppendChildInternal(child);
        }
        // Done after the loop, which still reads this list.
        dropped.ResizeChildrenInternal(0);
        kept.InvalidateMatrixCacheRecursive();
    }
    void AddTransform(GameObject& go) override {
        CreateAndAttachComponent(go, Transform::kClassID, nullptr, nullptr, nullptr);
    }
    void GetConflictingComponentClasses(int classID, std::vector<int>& out) override {
        // The leading :: selects the free function; the plain name would find this two-parameter
        // member instead.
        const std::vector<int>& conflicts = ::GetConflictingComponentClasses(classID);
        out.assign(conflicts.begin(), conflicts.end());
    }
    void DestroyObject(Object& object) override { DestroyObjectHighLevel(&object, false); }
};

SceneLayerHooks g_Hooks;

void RegisterBehaviourClass() {
    Behaviour::RegisterClass();
}

void RegisterSceneModuleClasses() {
    RegisterSceneClasses();
}

void InstallSceneServices() {
    InstallSceneHooks(true);
}

void UninstallSceneServices() {
    InstallSceneHooks(false);
}

} // namespace

void RegisterSceneClasses() {
    // Of the three classes, Behaviour alone has further callbacks, which create and destroy its
    // managers.
    RegisterClassCallbacks(Transform::kClassID, &Transform::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(Behaviour::kClassID, &RegisterBehaviourClass, &CreateBehaviourManagers,
                           nullptr, &DestroyBehaviourManagers);
    RegisterClassCallbacks(DelayedCallManager::kClassID, &DelayedCallManager::RegisterClass,
                           nullptr, nullptr, nullptr);
}

void InstallSceneHooks(bool install) {
    SceneHooksSlot().Install(install ? &g_Hooks : nullptr);
}

const EngineModule& SceneModule() {
    // Built on the first call and kept from then on, so each caller gets a reference to the same
    // descriptor.
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &TimeModule};
    static const EngineModule module{.name = "scene",
                                     .needs = needs,
                                     .registerClasses = &RegisterSceneModuleClasses,
                                     .installServices = &InstallSceneServices,
                                     .uninstallServices = &UninstallSceneServices};
    return module;
}
