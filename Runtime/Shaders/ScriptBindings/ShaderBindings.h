#pragma once
// The internal calls of the script classes OndraEngine.Shader and OndraEngine.Material:
// shader lookup by name, property IDs, global and per-material keywords, global shader
// properties, material properties, shaders and queues, materials made by scripts, and the
// guarded set-pass of immediate drawing. One table, registered through the internal-call
// registration list by ShaderBindingsModule.

#include <span>

struct ChannelAssigns;
struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> ShaderInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterShaderBindings();
// Adds RegisterShaderBindings to the internal-call registration list at start-up.
const EngineModule& ShaderBindingsModule();

// The vertex channels of the pass that the last successful script set-pass applied, for the
// immediate mesh drawing of scripts; null when no pass was applied or when the shader of that
// material no longer exists.
const ChannelAssigns* GetLastScriptPassChannels();
// Forgets the last script pass (engine shutdown, tests).
void ResetLastScriptPass();
