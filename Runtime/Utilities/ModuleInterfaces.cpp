/*
 * Stores module pointers that setters overwrite and getters return unchecked; nothing here deletes
 * an object, and passing null empties a slot.
 */
#include "Utilities/ModuleInterfaces.h"

namespace {

// These null values are constant initialisers, in place before any dynamic initialisation, so a
// pointer registered from a static constructor is not overwritten later.
IAnimationStateNetworkProvider* g_AnimationStateNetworkProvider = nullptr;
IPhysics* g_Physics = nullptr;
IRaycast* g_Raycast = nullptr;
ITerrainManager* g_Terrain = nullptr;
IAudio* g_Audio = nullptr;
IPhysics2D* g_Physics2D = nullptr;
IAnimation* g_Animation = nullptr;

} // namespace

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider() {
    return g_AnimationStateNetworkProvider;
}
// A second registration replaces the first without notice; the slot keeps no list.
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) {
    g_AnimationStateNetworkProvider = provider;
}
IPhysics* GetPhysicsModuleInterface() {
    return g_Physics;
}
void SetPhysicsModuleInterface(IPhysics* physics) {
    g_Physics = physics;
}
IRaycast* GetRaycastInterface() {
    return g_Raycast;
}
void SetRaycastInterface(IRaycast* raycast) {
    g_Raycast = raycast;
}
ITerrainManager* GetTerrainManager() {
    return g_Terrain;
}
void SetTerrainManager(ITerrainManager* terrain) {
    g_Terrain = terrain;
}
IAudio* GetAudioModuleInterface() {
    return g_Audio;
}
void SetAudioModuleInterface(IAudio* audio) {
    g_Audio = audio;
}
void SetPhysics2DInterface(IPhysics2D* physics2D) {
    g_Physics2D = physics2D;
}
IAnimation* GetAnimationInterface() {
    return g_Animation;
}
void SetAnimationInterface(IAnimation* animation) {
    g_Animation = animation;
}
IFrameTimeGate* GetFrameTimeGate() {
    // Unlike the other getters, this one has no variable or setter behind it, so the result cannot
    // change at run time.
    return nullptr;
}

void EngineModuleInitHook() {}
