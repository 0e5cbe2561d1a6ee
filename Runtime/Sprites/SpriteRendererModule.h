#pragma once
// Engine module descriptor of the sprite renderer (see Core/Modules/EngineModule.h): registers
// the SpriteRenderer class with its animation binding, hands runs of sprite renderers from the
// device's batch renderer to SpriteRenderer::RenderMultiple and answers sprite-renderer bounds
// for game-object bounds queries.

struct EngineModule;
const EngineModule& SpriteRendererModule();
