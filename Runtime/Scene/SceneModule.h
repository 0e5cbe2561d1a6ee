#pragma once
// Start-up of the scene layer: registers its classes (Transform, Behaviour and the
// DelayedCallManager) with their callbacks, the component rule tables with the engine's
// initialisation table, the data copiers used by cloning, and installs the scene side of
// the object model's hooks. Call once before the class registry is built.

void RegisterSceneClasses();
// Installs (or, with false, removes) the scene layer's object-model hooks.
void InstallSceneHooks(bool install);
