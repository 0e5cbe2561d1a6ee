#pragma once
// Engine module descriptor of shaders and materials (see Core/Modules/EngineModule.h): the
// property-name table behind the utilities' `ShaderPropertyNames` slot and the shader
// system's globals.

struct EngineModule;
const EngineModule& ShadersModule();
