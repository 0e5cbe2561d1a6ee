#pragma once
// Index buffers of the terrain's patches. A patch is a grid of 17 x 17 vertices, vertex (i, j)
// at index 17 i + j; side 0 is i = 0, side 1 i = 16, side 2 j = 16, side 3 j = 0. Bit s of an
// edge mask set draws side s at full resolution; clear leaves out its odd vertices so that the
// edge meets a patch one level coarser. The 16 masks share one cache of triangle strips.

#include <cstdint>
#include <vector>

namespace TerrainIndexGenerator {

// The triangle list of a mask (three indices a triangle), all turning the same way.
void BuildTriangles(int mask, std::vector<uint32_t>& triangles);
// The cached strip of mask & 15 and its length; built on first use and kept for the run.
const uint16_t* GetIndexBuffer(int mask, uint32_t* count);

} // namespace TerrainIndexGenerator
