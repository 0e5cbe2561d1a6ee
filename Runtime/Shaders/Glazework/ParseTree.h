#pragma once
// The parse tree of a shader text: plain data owned by its root. Property references in
// render state and texture stages are property IDs (-1 none), tags are tag IDs; names in
// program parameters and texture-property defaults stay text.

#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ShaderTags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Glazework {

struct ParserValue {
    float val = 0.0f;
    int32_t id = -1;
};

struct ParserColorValue {
    ParserValue c[4];
    int32_t id = -1;
    void Set(float r, float g, float b, float a) {
        c[0].val = r;
        c[1].val = g;
        c[2].val = b;
        c[3].val = a;
    }
};

enum ParserPropertyKind : int32_t {
    kParserPropColor,
    kParserPropVector,
    kParserPropFloat,
    kParserPropRange,
    kParserPropTexture
};

enum : int32_t { kParserPropHideInInspector = 1, kParserPropPerRendererData = 2 };

struct ParserTexEnv {
    std::string matrixName;
    std::string defaultTexture;
    int32_t dimension = 5;
    int32_t texGenMode = 0;
};

struct ParserProperty {
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t kind = kParserPropFloat;
    int32_t flags = 0;
    float defaultValue[4] = {0, 0, 0, 0};
    ParserTexEnv texture;
};

enum : int { kParserChannelSlots = 29 };

struct ParserChannels {
    int32_t source[kParserChannelSlots];
    uint32_t boundTargets = 0;
    uint32_t usedSources = 0;
    ParserChannels() {
        for (int32_t& s : source)
            s = -1;
    }
};

struct ParserState {
    std::string name;
    ParserValue zTest{4, -1}, zWrite{1, -1}, alphaTestFunc, alphaTestRef, shininess;
    ParserValue cullMode{2, -1}, offsetFactor, offsetUnits;
    bool lighting = false;
    ParserValue alphaToMask;
    ParserValue srcBlend{1, -1}, dstBlend{0, -1}, srcBlendAlpha{1, -1}, dstBlendAlpha{0, -1};
    ParserValue blendOp, blendOpAlpha;
    ParserValue colorMask{15, -1};
    ParserColorValue color, diffuse, ambient, specular, emission;
    bool separateSpecular = false;
    ParserValue stencilPass, stencilFail, stencilZFail, stencilComp{8, -1};
    ParserValue stencilPassFront, stencilFailFront, stencilZFailFront, stencilCompFront{8, -1};
    ParserValue stencilPassBack, stencilFailBack, stencilZFailBack, stencilCompBack{8, -1};
    ParserValue stencilReadMask{255, -1}, stencilWriteMask{255, -1}, stencilRef;
    ParserValue fogStart, fogEnd, fogDensity;
    ParserColorValue fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    int32_t colorMaterial = 0;
    ParserChannels channels;
    TagMap tags;
    int32_t lod = 0;

    // The record the parse driver pushes first: colours (0, 0, 0, 1), fog values from the
    // built-in fog properties.
    static ParserState Initial();
};

// Combiner words: bits 0-7 second source, 8-15 operation, 16-23 first source, 24-31 scale.
constexpr uint32_t MakeCombiner(uint32_t scale, uint32_t first, uint32_t operation,
                                uint32_t second) {
    return (scale << 24) | (first << 16) | (operation << 8) | second;
}

struct ParserTextureStage {
    int32_t texture = -1;
    int32_t matrix = -1;
    uint32_t colorCombiner = MakeCombiner(1, 1, 0, 0);
    uint32_t alphaCombiner = MakeCombiner(1, 5, 0, 4);
    ParserColorValue constantColor;
    bool hasConstantColor = false;
};

enum ParserParamType : int32_t {
    kParserParamFloat,
    kParserParamInt,
    kParserParamBool,
    kParserParamHalf,
    kParserParamShort
};

struct ParserVectorParam {
    std::string name;
    int32_t type = 0, index = 0, dimension = 0;
};
struct ParserMatrixParam {
    std::string name;
    int32_t type = 0, index = 0, rows = 0;
};
struct ParserTextureParam {
    std::string name;
    int32_t unit = 0, samplerUnit = 0, dimension = 0;
};
struct ParserBufferParam {
    std::string name;
    int32_t index = 0;
};
struct ParserConstantBuffer {
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int32_t size = 0;
};

struct ParserSubProgram {
    ParserSubProgram();
    std::string text;
    ParserChannels channels;
    uint32_t keywordsLow = 0;
    uint32_t keywordsHigh = 0;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferParam> constantBufferBindings;

    // Both words cleared, then bit k for the keyword index of every name.
    void SetKeywords(const std::vector<std::string>& names);
    // To the last constant buffer when there is one, else to the own lists.
    void AddVectorParam(int32_t type, int32_t index, int32_t dimension, const std::string& name);
    void AddMatrixParam(int32_t type, int32_t index, const std::string& name, int32_t rows);
    void AddTextureParam(int32_t unit, const std::string& name, int32_t dimension, int32_t sampler);
    void AddBufferParam(const std::string& name, int32_t index);
    void AddConstantBuffer(const std::string& name, int32_t size);
    void AddConstantBufferBinding(const std::string& name, int32_t index);
};

struct ParserProgram {
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

enum ParserPassKind : int32_t { kParserPass = 0, kParserUsePass = 1, kParserGrabPass = 2 };

struct ParserBasePass {
    explicit ParserBasePass(int32_t k) : kind(k) {}
    virtual ~ParserBasePass() = default;
    int32_t kind;
};

struct ParserUsePass : ParserBasePass {
    ParserUsePass() : ParserBasePass(kParserUsePass) {}
    std::string name; // "shader name/PASS NAME"
};

struct ParserGrabPass : ParserBasePass {
    ParserGrabPass() : ParserBasePass(kParserGrabPass) {}
    std::string name; // upper-case
    std::string textureName;
    TagMap tags;
};

struct ParserPass : ParserBasePass {
    // A copy of the state, no stages, empty program slots.
    explicit ParserPass(const ParserState& s) : ParserBasePass(kParserPass), state(s) {}
    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    std::unique_ptr<ParserProgram> programs[6];
};

struct ParserSubShader {
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int32_t lod = 0;
};

struct ParserShader {
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;

    // Appends a property; "HideInInspector" and "PerRendererData" (any case) become flags,
    // other attributes stay in the list.
    ParserProperty& AddProperty(const std::string& name, const std::string& description,
                                const std::vector<std::string>& attributes, int32_t kind);
    void AddVectorProperty(const std::string& name, const std::string& description,
                           const std::vector<std::string>& attributes, int32_t kind,
                           const float value[4]);
    void AddFloatProperty(const std::string& name, const std::string& description,
                          const std::vector<std::string>& attributes, float value);
    void AddRangeProperty(const std::string& name, const std::string& description,
                          const std::vector<std::string>& attributes, float value, float min,
                          float max);
    void AddTextureProperty(const std::string& name, const std::string& description,
                            const std::vector<std::string>& attributes, const ParserTexEnv& env);
};

// Vertex source of a channel name (ASCII case folded): 0 VERTEX ... 5 TANGENT, else -1.
int ParserVertexSourceFromName(const char* name);

// Binds `source` to target slot `target`. With `validate` (BindChannels blocks) a pair that
// is not allowed records "Invalid channel binding (s to t)" at line 0 and changes nothing.
void AddChannelBinding(ParserChannels& channels, int source, int target, bool validate,
                       ShaderErrors& errors);
// Copies every bound slot of `source` into `destination` (later blocks rebind).
void MergeChannels(ParserChannels& destination, const ParserChannels& source);

} // namespace Glazework
