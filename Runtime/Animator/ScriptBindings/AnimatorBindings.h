#pragma once
// The animator's internal calls for scripts: triggers by name with their messages, state
// requests by hash, the controller in use, the name hash and an immediate update.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> AnimatorInternalCalls();
void RegisterAnimatorBindings();
const EngineModule& AnimatorBindingsModule();
