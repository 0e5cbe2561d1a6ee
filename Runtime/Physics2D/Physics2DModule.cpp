/*
 * Ties 2D physics to the engine through a descriptor that names the modules it needs and its start
 * and stop functions. Starting creates the manager first, then hooks three thunks into the player
 * loop and the scene-unload list; stopping unhooks them before it deletes the manager. Each thunk
 * looks the manager up again on every call and does nothing when there is none.
 */
#include "Physics2D/Physics2DModule.h"

#include "Camera/CameraModule.h"
#include "Camera/EngineServices.h"
#include "Core/Modules/EngineModule.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DInternal.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerModule.h"

namespace {

void FixedStep2D() {
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->FixedUpdate();
}

void InterpolatePoses2D() {
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->InterpolatePoses();
}

void ResetEmptyWorld2D() {
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ResetEmptyWorld();
}

void InitializeModule() {
    CreatePhysics2DManager();
    GetPlayerLoopCallbacks().slots[kPhysics2DFixedStep] = &FixedStep2D;
    GetPlayerLoopCallbacks().slots[kPhysics2DAfterFixedSteps] = &InterpolatePoses2D;
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Register(&ResetEmptyWorld2D);
}

void CleanupModule() {
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    // The slot is cleared only while it still holds this module's own function, so a callback put
    // there since then is left alone.
    if (loop.slots[kPhysics2DFixedStep] == &FixedStep2D)
        loop.slots[kPhysics2DFixedStep] = nullptr;
    if (loop.slots[kPhysics2DAfterFixedSteps] == &InterpolatePoses2D)
        loop.slots[kPhysics2DAfterFixedSteps] = nullptr;
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Unregister(&ResetEmptyWorld2D);
    DestroyPhysics2DManager();
}

// The engine event lists that carry the level-load and scene-unload moments are the camera
// module's.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &CameraModule};

const EngineModule kPhysics2DModule{
    .name = "Physics2D",
    .needs = kNeeds,
    .registerClasses = &RegisterPhysics2DClasses,
    .init = &InitializeModule,
    .shutdown = &CleanupModule,
};

} // namespace

const EngineModule& Physics2DModule() {
    return kPhysics2DModule;
}
