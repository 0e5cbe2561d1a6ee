#pragma once
// Vertex welding: merges the vertices of an indexed triangle list that share the same
// position (and, in the general form, the same 32-byte attribute record), compacts the
// vertex array and rewrites the 16-bit indices. Used on collision meshes before their
// collision data is built.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Vector3.h"

#include <cstdint>

struct WeldAttributes {
    std::uint32_t words[8]; // first word a float compared with a tolerance
};
static_assert(sizeof(WeldAttributes) == 32, "one 32-byte record per vertex");

enum class WeldResult {
    kUnchanged, // no two vertices matched; the arrays keep their contents
    kWelded,    // vertices were merged
    // Refused, arrays unchanged: more vertices than 16-bit indices reach, an index past
    // the vertex array, or an attribute array whose length differs from the vertices'.
    kRefused,
};

// Welds on positions only; true when vertices were merged.
bool WeldVertices(DynamicArray<Vector3f>& vertices, DynamicArray<std::uint16_t>& indices,
                  DynamicArray<std::uint16_t>& remap);
// The general form with one attribute record per vertex (or an empty attribute array).
bool WeldVertices(DynamicArray<Vector3f>& vertices, DynamicArray<WeldAttributes>& attributes,
                  DynamicArray<std::uint16_t>& indices, DynamicArray<std::uint16_t>& remap);
// As above, saying also why nothing changed.
WeldResult WeldVerticesChecked(DynamicArray<Vector3f>& vertices,
                               DynamicArray<WeldAttributes>& attributes,
                               DynamicArray<std::uint16_t>& indices,
                               DynamicArray<std::uint16_t>& remap);
