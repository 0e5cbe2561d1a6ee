/*
 * Connects 3D physics to the rest of the engine. Small adapter objects answer the questions that
 * flares, audio sources, the unused-asset collector and skinned meshes ask, and plain functions
 * carry the player loop's physics steps to the physics manager. The descriptor at the end hands
 * the module system the functions that register the classes, install and remove the services, and
 * start and stop the kit. The adapters are globals whose addresses go into service slots, and the
 * same addresses later tell whether a slot is still this module's to give up. Loop slots are
 * filled only when a dynamics scene exists; registration and services do not ask for one.
 */
#include "Physics/PhysicsModule.h"

#include "Audio/AudioPhysicsServices.h"
#include "Camera/CameraModule.h"
#include "Camera/EngineServices.h"
#include "Camera/MeshSupport.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Lights/Flares.h"
#include "Meshes/SkinningSeams.h"
#include "Particles/ParticlePhysicsServices.h"
#include "Physics/CharacterController.h"
#include "Physics/ClothRenderer.h"
#include "Physics/Collider.h"
#include "Physics/ConstantForce.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/MeshCollider.h"
#include "Physics/MeshCooking.h"
#include "Physics/ParticlePhysics.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Physics/SkinnedCloth.h"
#include "Physics/WheelCollider.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerModule.h"
#include "Scene/Renderer/CollectUnusedAssets.h"

namespace {

// The flares' occlusion test: any hit on the mask hides the flare.
class PhysicsFlareRaycast final : public FlareRaycast {
public:
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance,
                 std::uint32_t mask) override {
        // The manager is looked up on each call. Without one the ray reports no hit, so the flare
        // counts as unobstructed. The hit details are dropped, since only yes or no matters here.
        if (PhysicsManager* manager = GetPhysicsManagerPtr()) {
            RaycastHit hit;
            return manager->RaycastClosest(origin, direction, distance, hit, mask);
        }
        return false;
    }
};

// Collider materials for the unused-asset collector; the rest goes to what was there before.
class PhysicsAssetHooks final : public UnusedAssetCollectorHooks {
public:
    UnusedAssetCollectorHooks* next = nullptr;
    // Null until InstallPhysicsServices stores the hooks it displaced, and null again after
    // uninstalling. The fallback member gives the forwarding calls an object to go to in either
    // state.
    UnusedAssetCollectorHooks& Next() { return next != nullptr ? *next : m_Fallback; }
    int GetMeshFilterMesh(Component& meshFilter) override {
        return Next().GetMeshFilterMesh(meshFilter);
    }
    int GetColliderMaterial(Component& collider) override {
        // A component that is not a Collider is no error: the question passes down the chain, so
        // other hooks can answer for their own component types.
        if (auto* c = dynamic_cast<Collider*>(&collider))
            return c->GetMaterial();
        return Next().GetColliderMaterial(collider);
    }
    int GetMeshColliderMesh(Component& meshCollider) override {
        if (auto* c = dynamic_cast<MeshCollider*>(&meshCollider))
            return c->GetSharedMesh();
        return Next().GetMeshColliderMesh(meshCollider);
    }
    void UnloadUnusedStreams() override { Next().UnloadUnusedStreams(); }

private:
    NullUnusedAssetCollectorHooks m_Fallback;
};

// The audio sources' 3D update takes a body's velocity from its rigid body.
class PhysicsAudioServices final : public AudioPhysicsServices {
public:
    bool GetRigidbodyVelocity(GameObject& gameObject, Vector3f& velocity) override {
        // The cast is unchecked and relies on the class ID query returning a Rigidbody or nothing.
        // When there is no body, `velocity` keeps the caller's value and the false result tells
        // the caller not to use it.
        auto* body = static_cast<Rigidbody*>(gameObject.QueryComponentOfClass(Rigidbody::kClassID));
        if (body == nullptr)
            return false;
        velocity = body->GetVelocity();
        return true;
    }
};

// The skinned mesh renderers hand their CPU-skinned vertices to the skinned cloth they carry.
class PhysicsSkinnedClothServices final : public SkinnedClothServices {
public:
    // `cloth` arrives untyped, so the cast below cannot verify it: the pointer must have been made
    // from a SkinnedCloth pointer, not from a pointer to one of its bases.
    void SetSkinnedClothVertices(void* cloth, const void* positions, const void* normals,
                                 const void* tangents, int stride) override {
        // The results are written back into the same streams.
        static_cast<SkinnedCloth*>(cloth)->SetSkinnedInput(const_cast<void*>(positions),
                                                           const_cast<void*>(normals),
                                                           const_cast<void*>(tangents), stride);
    }
};

// These live as long as the program, so the slots can keep their plain addresses between install
// and uninstall without owning them.
PhysicsSkinnedClothServices g_SkinnedClothServices;
PhysicsFlareRaycast g_FlareRaycast;
PhysicsAudioServices g_AudioServices;
PhysicsAssetHooks g_AssetHooks;

// The loop slots hold bare function pointers, so this wrapper and the four after it find the
// manager themselves at each step; without a manager a step does nothing.
void FixedStep() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}
void InterpolateBodies() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Interpolate();
}
void ResetBodyInterpolations() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolations();
}
void ClothStep() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateCloth();
}
void ZeroTimeStep() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateWhilePaused();
}

// Nothing here depends on the kit or a scene, so the classes are known to the engine even when
// InitPhysics leaves the loop slots unfilled.
void RegisterPhysicsClasses() {
    RegisterClassCallbacks(PhysicsManager::kClassID, &PhysicsManager::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterRigidbodyClasses();
    RegisterColliderClasses();
    RegisterMeshColliderClass();
    RegisterConstantForceClass();
    RegisterCharacterControllerClass();
    RegisterJointClasses();
    RegisterWheelColliderClass();
    RegisterInteractiveClothClass();
    RegisterSkinnedClothClass();
    RegisterClothRendererClass();
    RegisterClassCallbacks(PhysicMaterial::kClassID, &PhysicMaterial::RegisterClass, nullptr,
                           nullptr, nullptr);
}

void InstallPhysicsServices() {
    FlareRaycastSlot().Install(&g_FlareRaycast);
    AudioPhysicsServicesSlot().Install(&g_AudioServices);
    ParticlePhysicsServicesSlot().Install(&PhysicsParticleServices());
    // The displaced hooks become the next link. Run this once per uninstall: a second run would
    // get g_AssetHooks back as its own next link, and a forwarded question would then call itself
    // without end.
    g_AssetHooks.next = UnusedAssetCollectorHooksSlot().Install(&g_AssetHooks);
    PhysicsShapeServicesSlot().Install(&PhysicsMeshShapeServices());
    SkinnedClothServicesSlot().Install(&g_SkinnedClothServices);
}

// Each slot is given up only while it still holds this module's object, so a service that other
// code installed later stays in place.
void UninstallPhysicsServices() {
    if (&FlareRaycastSlot().Get() == &g_FlareRaycast)
        FlareRaycastSlot().Reset();
    if (&AudioPhysicsServicesSlot().Get() == &g_AudioServices)
        AudioPhysicsServicesSlot().Reset();
    if (&ParticlePhysicsServicesSlot().Get() == &PhysicsParticleServices())
        ParticlePhysicsServicesSlot().Reset();
    // This slot is chained, so the hooks found at install time go back in instead of a plain
    // reset.
    if (&UnusedAssetCollectorHooksSlot().Get() == &g_AssetHooks)
        UnusedAssetCollectorHooksSlot().Install(g_AssetHooks.next);
    // Cleared even when other hooks now occupy the slot. A call that still reaches g_AssetHooks
    // then ends in its fallback, not in an object that may be gone.
    g_AssetHooks.next = nullptr;
    if (&PhysicsShapeServicesSlot().Get() == &PhysicsMeshShapeServices())
        PhysicsShapeServicesSlot().Reset();
    if (&SkinnedClothServicesSlot().Get() == &g_SkinnedClothServices)
        SkinnedClothServicesSlot().Reset();
}

void InitPhysics() {
    InitializeSDK();
    // No dynamics scene means the kit did not start. The loop slots and the unload callback are
    // then left alone, and the player loop runs without physics steps.
    if (GetDynamicsScene() == nullptr)
        return;
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    loop.slots[kPhysicsFixedStep] = &FixedStep;
    loop.slots[kPhysicsZeroTimeScale] = &ZeroTimeStep;
    loop.slots[kPhysicsAfterFixedSteps] = &InterpolateBodies;
    loop.slots[kPhysicsBeforeFixedSteps] = &ResetBodyInterpolations;
    loop.slots[kPhysicsCloth] = &ClothStep;
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Register(&RecreateSceneIfEmpty);
}

// Also valid after InitPhysics returned early: the comparisons then match nothing and leave the
// slots as they are.
void ShutdownPhysics() {
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    if (loop.slots[kPhysicsFixedStep] == &FixedStep)
        loop.slots[kPhysicsFixedStep] = nullptr;
    if (loop.slots[kPhysicsZeroTimeScale] == &ZeroTimeStep)
        loop.slots[kPhysicsZeroTimeScale] = nullptr;
    if (loop.slots[kPhysicsAfterFixedSteps] == &InterpolateBodies)
        loop.slots[kPhysicsAfterFixedSteps] = nullptr;
    if (loop.slots[kPhysicsBeforeFixedSteps] == &ResetBodyInterpolations)
        loop.slots[kPhysicsBeforeFixedSteps] = nullptr;
    if (loop.slots[kPhysicsCloth] == &ClothStep)
        loop.slots[kPhysicsCloth] = nullptr;
    // The loop slots and this callback go before the kit does, so neither can call into scenes
    // that CleanupSDK has torn down.
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Unregister(&RecreateSceneIfEmpty);
    CleanupSDK();
}

// The engine event lists that carry the level-load and scene-unload moments are the camera
// module's.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &CameraModule};

const EngineModule kPhysicsModule{
    .name = "Physics",
    .needs = kNeeds,
    .registerClasses = &RegisterPhysicsClasses,
    .installServices = &InstallPhysicsServices,
    .uninstallServices = &UninstallPhysicsServices,
    .init = &InitPhysics,
    .shutdown = &ShutdownPhysics,
};

} // namespace

const EngineModule& PhysicsModule() {
    return kPhysicsModule;
}
