// Helpers shared by the batching and the edge meshes: which mesh filters take part, and how a
// generated object goes (with its mesh, at once).
#pragma once

#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {

inline bool InLayerMask(OndraEngine::MeshFilter& filter, std::int32_t layerMaskInt) {
    // Every layer: no need to read the filter's (two calls into the engine per filter).
    if (layerMaskInt == -1)
        return true;
    const auto layer = static_cast<std::uint32_t>(filter.get_gameObject()->get_layer()) & 31u;
    return ((static_cast<std::uint32_t>(layerMaskInt) >> layer) & 1u) != 0;
}

// A source takes part with a readable shared mesh on a layer in the mask.
inline bool UsableSource(OndraEngine::MeshFilter& filter, std::int32_t layerMaskInt) {
    ferrox::Ref<OndraEngine::Mesh> mesh = filter.get_sharedMesh();
    return OndraEngine::IsAlive(mesh) && mesh->get_isReadable() &&
           InLayerMask(filter, layerMaskInt);
}

inline ferrox::Ref<OndraEngine::Renderer> RendererBeside(OndraEngine::MeshFilter& filter) {
    return OndraEngine::As<OndraEngine::Renderer>(filter.get_renderer().Get());
}

// Detached from its parent, its mesh taken off and destroyed, then the object, all at once.
inline void DestroyGeneratedObject(const ferrox::Ref<OndraEngine::GameObject>& go) {
    if (!OndraEngine::IsAlive(go))
        return;
    go->get_transform()->set_parent(nullptr);
    ferrox::Ref<OndraEngine::MeshFilter> filter = go->GetComponent<OndraEngine::MeshFilter>();
    if (OndraEngine::IsAlive(filter)) {
        ferrox::Ref<OndraEngine::Mesh> mesh = filter->get_sharedMesh();
        if (OndraEngine::IsAlive(mesh)) {
            filter->set_sharedMesh(nullptr);
            OndraEngine::Object::DestroyImmediate(mesh.Get());
        }
    }
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// The source's renderer and then its filter, at once (the game object stays).
inline void DetachSource(const ferrox::Ref<OndraEngine::MeshFilter>& filter) {
    if (ferrox::Ref<OndraEngine::Renderer> renderer = RendererBeside(*filter);
        OndraEngine::IsAlive(renderer))
        OndraEngine::Object::DestroyImmediate(renderer.Get());
    OndraEngine::Object::DestroyImmediate(filter.Get());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils
