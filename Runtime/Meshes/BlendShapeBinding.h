#pragma once
// Blend-shape weights as animation targets: curves named "blendShape.<channel name>" on a
// skinned mesh renderer drive the weight of the mesh's channel whose name hash (CRC-32 of the
// name) matches. Also the channel lookups of a mesh's blend-shape data.

#include "Meshes/MeshTypes.h"

#include <cstdint>
#include <string>

namespace BlendShapeChannels {
// The channel's name; empty for an index out of range.
const std::string& GetName(const BlendShapeData& data, int index);
// The first channel of exactly that name, or -1.
int FindByName(const BlendShapeData& data, const std::string& name);
// The first channel whose name hash matches, or -1.
int FindByHash(const BlendShapeData& data, std::uint32_t hash);
} // namespace BlendShapeChannels

// The binding cache's kind of blend-shape curves on skinned mesh renderers.
constexpr int kBlendShapeBindingIndex = 20;

// Registers (class 137, kind 20) and removes the binding.
void RegisterBlendShapeBinding();
void UnregisterBlendShapeBinding();
