#pragma once
// The internal calls of the script classes OndraEngine.Sprite and
// OndraEngine.Sprites.DataUtility: the sprite's rectangles, texels per unit, texture, borders,
// UV rectangles, padding and minimum size. One table, registered through the internal-call
// registration list by SpriteBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> SpriteInternalCalls();
void RegisterSpriteBindings();
const EngineModule& SpriteBindingsModule();
