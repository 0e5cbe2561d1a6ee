#pragma once
// The internal calls of the script class OndraEngine.RenderTexture: render textures made by
// scripts, their size, depth, format and sRGB setters, creation, colour and depth buffers and
// the active render texture. One table, registered through the internal-call registration
// list by RenderTextureBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> RenderTextureInternalCalls();
void RegisterRenderTextureBindings();
const EngineModule& RenderTextureBindingsModule();
