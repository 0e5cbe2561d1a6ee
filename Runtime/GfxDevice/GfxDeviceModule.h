#pragma once
// Engine module descriptor of the graphics device core (see Core/Modules/EngineModule.h).
// The device itself is created by the player's start-up (InitializeGfxDevice); shutdown
// destroys it and puts the device slots back to their null services.

struct EngineModule;
const EngineModule& GfxDeviceModule();
