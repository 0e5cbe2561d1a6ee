#pragma once
// Start-up of the player. PlayerModule() is its engine module descriptor (see
// Core/Modules/EngineModule.h): it needs every engine module the player drives, registers
// the global settings classes and PreloadData, installs the active-colour-space answer and,
// at shutdown, puts the player's globals back.

struct EngineModule;
const EngineModule& PlayerModule();

void RegisterPlayerClasses();
// The player's own state (pause, focus, graphics flag), back to before start-up.
void ResetPlayerState();
