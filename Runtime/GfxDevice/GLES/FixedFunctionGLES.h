#pragma once
// The fixed-function shader generator: draws made without a GLSL program describe lighting,
// texture-coordinate generation, texture combiners, fog and alpha testing as state; the
// state is condensed into a key, the key into a GLSL vertex and fragment text, and the
// linked program is cached by key for the life of the process (until the caches are
// cleared).

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GpuProgram.h"

#include <cstdint>
#include <string>

struct FixedFunctionStateGLES {
    uint32_t colorCombiners[8];
    uint32_t alphaCombiners[8];
    int32_t texGen[8];
    uint32_t lightTypes;
    uint32_t textureMatrixBits;
    uint16_t flags;
    uint8_t cubeUnits;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest;

    FixedFunctionStateGLES();
};

enum : uint16_t {
    kFFLighting = 1 << 0,
    kFFSpecular = 1 << 1,
    kFFAllLightsDirectional = 1 << 2,
    kFFPoints = 1 << 3,
    kFFUniformColor = 1 << 4,
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
};

// What the device knows of its fixed-function state (one record per draw).
struct FixedFunctionInputs {
    struct Unit {
        int dimension = 2;
        int texGen = 0;
        bool identity = true;
        bool projective = false;
        uint32_t colorCombiner = 0;
        uint32_t alphaCombiner = 0;
    };
    Unit units[8];
    int unitCount = 0;
    bool lighting = false;
    bool specular = false;
    int colorMaterial = 0;
    int lightCount = 0;
    int lightTypes[4] = {1, 1, 1, 1};
    bool vertexColor = true;
    int primitive = 0;
    int fogMode = 0;
    int alphaFunc = 0;
};

void BuildFixedFunctionState(const FixedFunctionInputs& inputs, FixedFunctionStateGLES& out);

// The orderings of the three caches.
bool FixedFunctionVertexKeyLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b);
bool FixedFunctionFragmentKeyLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b);
bool FixedFunctionProgramKeyLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b);

// GLSL texts of a key (version 200 for OpenGL ES 2.0; 300 and above add the version line and
// switch to in/out).
std::string GenerateFixedFunctionVertexShaderGLES(const FixedFunctionStateGLES& key, int version);
std::string GenerateFixedFunctionFragmentShaderGLES(const FixedFunctionStateGLES& key, int version);

struct FixedFunctionProgramGLES {
    unsigned program = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    UniformCacheGLES cache;
    GpuProgramParameters params;
};

FixedFunctionProgramGLES* CreateFixedFunctionProgramGLES(unsigned vertexShader,
                                                         unsigned fragmentShader);
// The cached program of a key, made on first use.
FixedFunctionProgramGLES* GetFixedFunctionProgramGLES(const FixedFunctionStateGLES& key,
                                                      int version);
// Makes the program current and uploads its uniforms from the device's built-in values.
void ApplyFixedFunctionProgramGLES(FixedFunctionProgramGLES& program);
void ClearFixedFunctionCaches();
int CountFixedFunctionPrograms();

// Indices in the built-in vector table of the fixed-function values (-1 when absent).
struct FixedFunctionBuiltins {
    int color = -1;
    int matEmission = -1, matAmbient = -1, matDiffuse = -1, matSpecular = -1, matShininess = -1;
    int alphaRef = -1;
    int fogColor = -1;
    int fogParams = -1;
    int texEnvColor[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
FixedFunctionBuiltins& FixedFunctionBuiltinIndices();
