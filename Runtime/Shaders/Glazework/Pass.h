#pragma once
// Passes of a sub-shader: the render state of a normal pass (every value a constant or a
// property reference), its programs and texture stages, and the device state objects made
// once per distinct set of property values under a 32-bit state key.

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Glazework/ShaderTags.h"

#include <cstdint>
#include <string>
#include <vector>

class Shader;

namespace Glazework {

class Program;
class SubProgram;

// A float constant or a float property (ID -1: the constant).
struct FloatValue {
    float value = 0.0f;
    int id = -1;
    float Resolve(const PropertySheet& sheet) const;
    // Truncated toward zero, then clamped.
    int ResolveInt(const PropertySheet& sheet, int lo, int hi) const;
    FloatPropertyRef ToRef() const { return FloatPropertyRef{value, id}; }
};

// Four float values, or a whole vector property (ID not -1).
struct VectorValue {
    FloatValue c[4];
    int id = -1;
    void Set(float x, float y, float z, float w) {
        c[0].value = x;
        c[1].value = y;
        c[2].value = z;
        c[3].value = w;
    }
    void Resolve(const PropertySheet& sheet, float out[4]) const;
    VectorPropertyRef ToRef() const;
};

struct StencilBlock {
    FloatValue compare{8.0f, -1};
    FloatValue pass, fail, zFail;
    bool IsSetConstant() const; // not the all-constant Always/Keep block
};

// The resolved values the device state objects are made from.
struct ResolvedPassStates {
    // blend
    int srcColor = 1, dstColor = 0, srcAlpha = 1, dstAlpha = 0;
    int opColor = 0, opAlpha = 0;
    int colorMask = 15;
    int alphaFunc = 0;
    bool alphaToMask = false;
    // depth
    bool depthWrite = true;
    int depthFunc = 4;
    // raster
    int cull = 2;
    int depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    // stencil: comparison, pass, fail, depth-fail per side
    bool stencilEnabled = false;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    int front[4] = {8, 0, 0, 0};
    int back[4] = {8, 0, 0, 0};
};

struct DeviceStateHandles {
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
};

// Makes the device's state objects from resolved pass states. Provided by the graphics
// device back ends, which own the descriptor types; without them the handles are null
// (the null device accepts null states).
class PassStateObjects {
public:
    virtual ~PassStateObjects() = default;
    virtual DeviceStateHandles Create(const ResolvedPassStates& states) = 0;
};
class NullPassStateObjects : public PassStateObjects {
public:
    DeviceStateHandles Create(const ResolvedPassStates&) override { return {}; }
};
ServiceSlot<PassStateObjects>& PassStateObjectsSlot();

enum : int {
    kProgramSlotCount = 6, // slot 0 stays empty; 1 vertex, 2 fragment, 3-5 geometry, hull, domain
    kProgramVertex = 1,
    kProgramFragment = 2,
};

class PassState {
public:
    PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;
    ~PassState();

    FloatValue alphaRef, shininess;
    VectorValue color, diffuse, ambient, specular, emission;
    FloatValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    FloatValue fogStart, fogEnd, fogDensity;
    VectorValue fogColor;
    int fogMode = -1;
    int colorMaterial = 0;
    FloatValue srcColor{1.0f, -1}, dstColor{0.0f, -1}, srcAlpha{1.0f, -1}, dstAlpha{0.0f, -1};
    FloatValue opColor, opAlpha;
    FloatValue colorMask{15.0f, -1};
    FloatValue alphaFunc, alphaToMask;
    FloatValue depthWrite{1.0f, -1}, depthFunc{4.0f, -1};
    FloatValue cull{2.0f, -1}, offsetUnits, offsetFactor;
    FloatValue readMask{255.0f, -1}, writeMask{255.0f, -1};
    StencilBlock stencil, stencilFront, stencilBack;

    // Takes one reference of the program (null empties the slot).
    void SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    bool programRejected = false;

    // Gathers the ordinary property IDs of blend, mask, alpha test, depth, raster and stencil
    // values; `defaults` tells which of them are floats of the shader's default properties.
    void CollectStatePropertyIDs(const PropertySheet& defaults);
    const std::vector<int>& GetStatePropertyIDs() const { return m_StatePropertyIDs; }
    bool ReadsNonDefaultProperties() const { return m_ReadsNonDefault; }

    ResolvedPassStates Resolve(const PropertySheet& sheet) const;
    // The entry of `key`, made from the sheet's values when new.
    const DeviceStateHandles& FindOrCreateDeviceStates(uint32_t key, const PropertySheet& sheet);
    int GetDeviceStateCount() const { return int(m_DeviceStates.size()); }
    const ResolvedPassStates& GetResolvedStates(int i) const {
        return m_DeviceStates[size_t(i)].resolved;
    }
    static uint32_t ComputeStateKey(const std::vector<int>& ids, const PropertySheet& sheet);
    // False when a program was rejected or the blend state needs what the device lacks.
    bool IsSupported() const;
    void ReleasePrograms();

private:
    struct DeviceStateEntry {
        uint32_t key;
        DeviceStateHandles handles;
        ResolvedPassStates resolved;
    };
    Program* m_Programs[kProgramSlotCount] = {};
    std::vector<int> m_StatePropertyIDs;
    bool m_ReadsNonDefault = false;
    std::vector<DeviceStateEntry> m_DeviceStates;
};

// Fixed-function texture stage of a pass.
struct TextureStage {
    int textureID = -1;
    int matrixID = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    VectorValue constantColor;
    bool hasConstantColor = false;

    // The stage as the device's CreateTextureCombiners takes it.
    TextureStageDesc ToDesc() const;
};

enum PassKind : int { kPassNormal = 0, kPassReserved = 1, kPassGrab = 2 };

// Light modes; the tag texts match case-insensitively.
enum LightMode : int {
    kLightModeAlways,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};
const char* LightModeName(int mode);

class Pass : public ThreadSharedObject {
public:
    explicit Pass(int kind);
    ~Pass() override;

    int kind;
    std::string name; // upper-case
    TagMap tags;
    PassState state;
    ChannelAssigns channels;
    bool hasExplicitChannels = false;
    uint32_t programChannels = 0;
    std::vector<TextureStage> stages;
    TextureCombinersHandle combiners;
    uint32_t lightModeAndOptions = 0;
    int grabTextureNameID = -1;
    // Ordinary property IDs the pass reads (state values, stages, program parameters) and
    // the bytes their values take.
    PropertyNamesSet propertyReferences;

    // Light mode from the "LIGHTMODE" tag (VERTEX with lighting, else ALWAYS without one),
    // the soft-vegetation option from "REQUIREOPTIONS"; stored and returned.
    int ComputeLightMode();
    int GetLightMode() const { return int(lightModeAndOptions >> 16); }
    // Prints the unsupported warnings naming `shaderName`.
    bool IsSupported(const PropertySheet& sheet, const char* shaderName);
    uint32_t ComputeChannels(const PropertySheet& sheet);
    // Applies a normal pass to the current device; the channels to draw with, or null.
    // When no variant fits the active keywords (or a GLSL fragment program has no vertex
    // program), the error shader's first programs are used and `shader` is queued as
    // pending unsupported.
    const ChannelAssigns* ApplyPass(uint32_t key, const PropertySheet& sheet,
                                    Shader* shader = nullptr);
    void ReleaseDeviceResources();
    // Hash of the pass identity, the material's keywords and the prepared parameter values
    // of the variants chosen for the global keywords (MurmurHash2A, the state-hash seed).
    uint32_t ComputeProgramValuesHash(const ShaderKeywordSet& materialKeywords,
                                      const PropertySheet& sheet);

private:
    // The variant of every program slot for the global keywords; false when a program has
    // no fitting variant, or a GLSL fragment program has no vertex program.
    bool SelectProgramVariants(SubProgram* out[kProgramSlotCount], Shader* shader);
};

// The parser's initial pass state (depth LEqual with writes, cull back, blend One Zero,
// colour mask RGBA, Always/Keep stencil, masks 255, fog values from the built-in fog vectors).
void InitDefaultPassState(PassState& state);

// While false (the light pre-pass base and lighting stages) passes leave the stencil alone.
void SetApplyStencilState(bool on);

// The scene's fog mode (0 off, 1 linear, 2 exp, 3 exp2), used by every pass that gives no
// fog mode of its own or asks for the global one; the render settings set it.
void SetGlobalFogMode(int mode);
int GetGlobalFogMode();
// A pass's fog mode resolved against the global one.
int EffectiveFogMode(int passMode);

} // namespace Glazework
