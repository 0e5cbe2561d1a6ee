#pragma once
// The internal calls of the script class OndraEngine.Light: the light's colour. One table,
// registered through the internal-call registration list by LightBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> LightInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterLightBindings();
// Adds RegisterLightBindings to the internal-call registration list at start-up.
const EngineModule& LightBindingsModule();
