#pragma once
// Engine module descriptor of the sprites (see Core/Modules/EngineModule.h): registers the
// Sprite class.

struct EngineModule;
const EngineModule& SpritesModule();
