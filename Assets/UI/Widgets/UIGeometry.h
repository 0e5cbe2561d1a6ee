// The vertices a panel collects from its widgets before they go into draw calls: quads of four
// corners (bottom left, top left, top right, bottom right) with picture coordinates and colours.
#pragma once

#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct UIGeometry {
    std::vector<OndraEngine::Vector3> verts;
    std::vector<OndraEngine::Vector2> uvs;
    std::vector<OndraEngine::Color32> cols;

    std::size_t size() const noexcept { return verts.size(); }
    void Clear() {
        verts.clear();
        uvs.clear();
        cols.clear();
    }
};

// Cuts a run of quads of `vertexCount` vertices into draw calls of at most `maxVertices`
// (whole quads each): the (first vertex, count) of each.
std::vector<std::pair<std::size_t, std::size_t>> SplitQuads(std::size_t vertexCount,
                                                            std::size_t maxVertices);

// A panel's draw calls changed: the render queues are numbered again at the next
// UIPanel::NumberRenderQueues.
void MarkRenderQueuesChanged();
// Counts the rebuilds of the fonts' textures that labels draw with (each moves every glyph).
std::uint64_t FontTextureGeneration();
