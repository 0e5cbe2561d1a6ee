#pragma once
// The Metal fixed-function shader generator: the fixed-function state of a draw without user
// programs as a 112-byte key (the OpenGL ES generator's record), Metal shading-language text
// for a vertex and a fragment program generated from it, compiled once per key, and the two
// constant layouts whose fields are the engine's built-in values.

#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <string>

class GfxDeviceMetal;
class GpuProgramMetal;
class GpuProgramParameters;

static_assert(sizeof(FixedFunctionStateGLES) == 112, "the fixed-function key is 112 bytes");

enum : uint16_t { kFFNormals = 1 << 8 };

// Size of both constant layouts.
constexpr int kMetalFFConstantSize = 1424;

// Fills the key from the device's state and the draw's channel assignment.
void MetalBuildFFKey(const GfxDeviceMetal& device, FixedFunctionStateGLES& key,
                     const ChannelAssigns& channels);
bool MetalFFUnitSamples(const FixedFunctionStateGLES& key, int unit);
std::string MetalFFVertexSource(const FixedFunctionStateGLES& key);
std::string MetalFFFragmentSource(const FixedFunctionStateGLES& key);
std::string MetalFFProgramSource(const FixedFunctionStateGLES& key);
std::string MetalFFVertexOnlySource(const FixedFunctionStateGLES& key);
std::string MetalFFFragmentOnlySource(const FixedFunctionStateGLES& key);

struct MetalFFPrograms {
    GpuProgramMetal* vertex = nullptr;
    GpuProgramMetal* fragment = nullptr;
};
// The programs of a key, from the caches or generated (none for a failed program).
MetalFFPrograms MetalGetFFPrograms(const FixedFunctionStateGLES& key);
// The parameters of the two constant layouts (made on first use).
const GpuProgramParameters& MetalFFVertexParameters();
const GpuProgramParameters& MetalFFFragmentParameters();
// Forgets the cached programs and parameters (device tests; the caches otherwise live for
// the process).
void MetalClearFFCaches();
int MetalCountFFPrograms();
