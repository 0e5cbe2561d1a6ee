#pragma once
// The animator's internal calls for scripts: a clip of an animation info record, the current
// state of a layer, state requests by hash, the controller in use, the name hash, triggers by
// name with their messages and an immediate update.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> AnimatorInternalCalls();
void RegisterAnimatorBindings();
const EngineModule& AnimatorBindingsModule();
