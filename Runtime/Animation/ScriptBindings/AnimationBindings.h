#pragma once
// The internal calls of the script classes OndraEngine.Animation, AnimationState and
// AnimationEvent: playing and sampling the legacy animation component, its states' time,
// speed, length and name, and the event records scripts make and read. One table,
// registered through the internal-call registration list by AnimationBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> AnimationInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterAnimationBindings();
// Adds RegisterAnimationBindings to the internal-call registration list at start-up.
const EngineModule& AnimationBindingsModule();
