#pragma once
// Built-in shader parameters: the name tables, the value store each device keeps, the
// per-program layout of the per-draw built-ins, vertex-light set-up, texture combiner words
// and the pass state setters that a recording device can record.

#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/ShaderProperties.h"

#include <cstdint>

enum : int {
    kShaderVecCount = 118,
    kShaderMatCount = 15,
    kShaderTexEnvCount = 14,
    kShaderInstanceMatCount = 15,
    kShaderInstanceVecCount = 1,
    kMaxSupportedVertexLights = 8,
};

// Indices of the vector table used by the engine.
enum BuiltinShaderVectorParam : int {
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceCameraPos = 35,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kShaderVecGLESFogParams = 117,
};

enum BuiltinShaderMatrixParam : int {
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
};

enum BuiltinShaderInstanceMatrixParam : int {
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatObject2World = 2,
    kShaderInstanceMatWorld2Object = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6,
    kShaderInstanceMatNormalMatrix = 14,
};

// The values of the built-in parameters kept by a device.
struct BuiltinShaderParamValues {
    BuiltinShaderParamValues();

    Vector4f vectors[kShaderVecCount];
    float matrices[kShaderMatCount][16];
    TexEnv texEnvs[kShaderTexEnvCount];
    Vector4f instanceScale; // ondra_Scale

    const Vector4f& GetVectorParam(int index) const { return vectors[index]; }
    Vector4f& GetWritableVectorParam(int index) { return vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { vectors[index] = value; }
    const float* GetMatrixParam(int index) const { return matrices[index]; }
    float* GetWritableMatrixParam(int index) { return matrices[index]; }
    void SetMatrixParam(int index, const float value[16]);
    const TexEnv& GetTexEnvParam(int index) const { return texEnvs[index]; }
    TexEnv& GetWritableTexEnvParam(int index) { return texEnvs[index]; }
};

// Where the per-draw built-ins live in one program (GPU index -1 = absent).
struct BuiltinShaderParamIndices {
    struct MatrixParamData {
        int gpuIndex = -1;
        int16_t rows = 0;
        int16_t cols = 0;
        int cbID = -1;
    };
    struct VectorParamData {
        int gpuIndex = -1;
        int16_t dim = 0;
        int cbID = -1;
    };
    MatrixParamData mat[kShaderInstanceMatCount];
    VectorParamData vec[kShaderInstanceVecCount];

    bool CheckMatrixParam(int index) const { return mat[index].gpuIndex >= 0; }
};

// The name tables, built once (BuiltinShaderParams::Initialize) and sorted by name.
namespace BuiltinShaderParams {
void Initialize();
void Cleanup();
} // namespace BuiltinShaderParams

bool FindBuiltinVectorParam(const char* name, int& outIndex);
bool FindBuiltinMatrixParam(const char* name, int& outIndex);
bool FindBuiltinTexEnvParam(const char* name, int& outIndex);
bool FindBuiltinInstanceMatrixParam(const char* name, int& outIndex);
bool FindBuiltinInstanceVectorParam(const char* name, int& outIndex);
// Table entries (valid indices only).
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);
const char* GetBuiltinInstanceMatrixParamName(int index);

class GfxDevice;
// Fills the vertex-light values of light `index` (0-7) from the light record.
void SetupVertexLight(GfxDevice& device, int index, const GfxVertexLight& light);

// Fields of one fixed-function texture stage's combiner word.
struct TextureCombinerFields {
    int operation = 0;
    int sources[3] = {0, 0, 0};
    int modifiers[3] = {0, 0, 0};
    int shift = 0;
};
void DecodeTextureCombiner(uint32_t word, TextureCombinerFields& out, bool flag);

// Property references of the pass state setters.
struct FloatPropertyRef {
    float value = 0.0f;
    int name = -1; // -1: use the value
};
struct VectorPropertyRef {
    FloatPropertyRef x, y, z, w;
    int name = -1; // -1: use the components
};

// One fixed-function texture stage as a pass describes it to CreateTextureCombiners: the
// texture and texture-matrix properties (-1: none), the colour and alpha combiner words
// (the layout DecodeTextureCombiner reads) and the constant colour, a colour property or four
// values or float properties. The device resolves the properties against the sheet each time
// the combiners are set, so material changes show on the next draw.
struct TextureStageDesc {
    int textureName = -1;
    int matrixName = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    VectorPropertyRef constantColor;
    bool hasConstantColor = false;
};

// Resolves a reference against a sheet.
float ResolveFloatProperty(const FloatPropertyRef& ref, const PropertySheet* sheet);
Vector4f ResolveVectorProperty(const VectorPropertyRef& ref, const PropertySheet* sheet);

// Pass state setters on the current device: recorded unresolved while the device records a
// display list, else resolved against the sheet and set.
namespace GraphicsHelper {
void SetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                   const PropertySheet* sheet);
void SetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                 const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                 const FloatPropertyRef& shininess, const PropertySheet* sheet);
void SetColor(const VectorPropertyRef& color, const PropertySheet* sheet);
void EnableFog(int fogMode, const FloatPropertyRef& density, const FloatPropertyRef& start,
               const FloatPropertyRef& end, const VectorPropertyRef& color,
               const PropertySheet* sheet);
} // namespace GraphicsHelper
