#pragma once
// Engine module descriptor of the meshes (see Core/Modules/EngineModule.h): registers the mesh
// class and answers the one-frame renderers' mesh questions (sub-mesh count, bounds, users).

struct EngineModule;
const EngineModule& MeshesModule();
