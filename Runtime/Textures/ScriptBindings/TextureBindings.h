#pragma once
// The internal calls of the script classes OndraEngine.Texture and OndraEngine.Texture2D, and
// OndraEngine.WWW::GetTexture: sizes and sampler settings, 2D textures made by scripts, pixel
// access on readable textures, the white texture, and textures from downloads. (The script
// gradient's calls are the scripting bindings' own.) One table, registered through
// the internal-call registration list by TextureBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> TextureInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterTextureBindings();
// Adds RegisterTextureBindings to the internal-call registration list at start-up.
const EngineModule& TextureBindingsModule();
