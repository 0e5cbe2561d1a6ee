#pragma once
// Engine module descriptor of the textures (see Core/Modules/EngineModule.h): registers the
// texture classes and installs what material texture slots read of textures
// (TexEnvTextureServicesSlot); shutdown forgets the built-in textures and puts the
// process-wide texture settings back.

struct EngineModule;
const EngineModule& TexturesModule();
