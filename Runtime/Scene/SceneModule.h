#pragma once
// Start-up of the scene layer. SceneModule() is its engine module descriptor (see
// Core/Modules/EngineModule.h): it allocates the component rule tables, registers the
// classes and installs the scene side of the object model's hooks.

struct EngineModule;
const EngineModule& SceneModule();

// Registers the scene classes (Transform, Behaviour and the DelayedCallManager) with their
// callbacks. Call once before the class registry is built, after the rule tables exist.
void RegisterSceneClasses();
// Installs (or, with false, removes) the scene layer's object-model hooks.
void InstallSceneHooks(bool install);
