/*
 * Fills the parse tree records that the parser hands over: starting render state, program
 * parameters, properties and vertex channel bindings. Property adders go through one shared
 * routine that sorts attributes into flags or text, and then write their own default value.
 * Parameter adders depend on call order, because vector and matrix parameters belong to the
 * constant buffer added last. Channel bindings are range-checked and optionally validated before
 * they are stored, and a block of them can then be merged over inherited ones.
 */
#include "Shaders/Glazework/ParseTree.h"

#include "Core/Log/FormatString.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Shaders/Glazework/ShaderKeywords.h"

#include <strings.h>

namespace Glazework {

ParserState ParserState::Initial() {
    ParserState state;
    // Only the val parts change here; the ids keep their default of -1, so these colours start as
    // plain constants.
    for (ParserColorValue* c :
         {&state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission})
        c->Set(0, 0, 0, 1);
    const auto id = [](const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    };
    // The 0 is just a filler: an id other than -1 marks the value as a property reference.
    state.fogStart = ParserValue{0, id("ondra_FogStart")};
    state.fogEnd = ParserValue{0, id("ondra_FogEnd")};
    state.fogDensity = ParserValue{0, id("ondra_FogDensity")};
    state.fogColor.id = id("ondra_FogColor");
    return state;
}

ParserSubProgram::ParserSubProgram() {
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& names) {
    // Starting from a fresh set makes a second call replace the earlier keywords instead of adding
    // to them.
    ShaderKeywordSet set;
    for (const std::string& name : names)
        set.Enable(ShaderKeywordMap::GetOrCreate(name));
    keywordsLow = set.GetWord(0);
    keywordsHigh = set.GetWord(1);
}

void ParserSubProgram::AddVectorParam(int32_t type, int32_t index, int32_t dimension,
                                      const std::string& name) {
    // Once a constant buffer exists, the own list gets no more entries, so a buffer must be added
    // before its parameters and after those that stand alone.
    auto& list = constantBuffers.empty() ? vectorParams : constantBuffers.back().vectorParams;
    list.push_back(ParserVectorParam{name, type, index, dimension});
}

void ParserSubProgram::AddMatrixParam(int32_t type, int32_t index, const std::string& name,
                                      int32_t rows) {
    auto& list = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    list.push_back(ParserMatrixParam{name, type, index, rows});
}

void ParserSubProgram::AddTextureParam(int32_t unit, const std::string& name, int32_t dimension,
                                       int32_t sampler) {
    textureParams.push_back(ParserTextureParam{name, unit, sampler, dimension});
}

void ParserSubProgram::AddBufferParam(const std::string& name, int32_t index) {
    bufferParams.push_back(ParserBufferParam{name, index});
}

void ParserSubProgram::AddConstantBuffer(const std::string& name, int32_t size) {
    constantBuffers.push_back(ParserConstantBuffer{name, {}, {}, size});
}

void ParserSubProgram::AddConstantBufferBinding(const std::string& name, int32_t index) {
    constantBufferBindings.push_back(ParserBufferParam{name, index});
}

ParserProperty& ParserShader::AddProperty(const std::string& name, const std::string& description,
                                          const std::vector<std::string>& attributes,
                                          int32_t kind) {
    // Built locally and moved in at the end, so the list never holds a half-filled property.
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kind;
    for (const std::string& attribute : attributes) {
        if (strcasecmp(attribute.c_str(), "HideInInspector") == 0)
            property.flags |= kParserPropHideInInspector;
        else if (strcasecmp(attribute.c_str(), "PerRendererData") == 0)
            property.flags |= kParserPropPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    properties.push_back(std::move(property));
    // The reference points into the vector and may dangle after the next AddProperty; callers
    // write their defaults through it at once.
    return properties.back();
}

void ParserShader::AddVectorProperty(const std::string& name, const std::string& description,
                                     const std::vector<std::string>& attributes, int32_t kind,
                                     const float value[4]) {
    ParserProperty& p = AddProperty(name, description, attributes, kind);
    for (int i = 0; i < 4; ++i)
        p.defaultValue[i] = value[i];
}

void ParserShader::AddFloatProperty(const std::string& name, const std::string& description,
                                    const std::vector<std::string>& attributes, float value) {
    AddProperty(name, description, attributes, kParserPropFloat).defaultValue[0] = value;
}

void ParserShader::AddRangeProperty(const std::string& name, const std::string& description,
                                    const std::vector<std::string>& attributes, float value,
                                    float min, float max) {
    ParserProperty& p = AddProperty(name, description, attributes, kParserPropRange);
    // The limits share the default array: value 0.5 with range 0 to 2 is stored as {0.5, 0, 2, 0}.
    p.defaultValue[0] = value;
    p.defaultValue[1] = min;
    p.defaultValue[2] = max;
}

void ParserShader::AddTextureProperty(const std::string& name, const std::string& description,
                                      const std::vector<std::string>& attributes,
                                      const ParserTexEnv& env) {
    AddProperty(name, description, attributes, kParserPropTexture).texture = env;
}

int ParserVertexSourceFromName(const char* name) {
    // Tested first because building a std::string from null is undefined.
    if (name == nullptr)
        return -1;
    // The device matches the upper-case names exactly; channel names in shader texts fold.
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return GetVertexChannelFromName(upper.c_str());
}

namespace {

bool IsAllowedBinding(int source, int target) {
    // These targets accept any source; the switch below restricts only targets 1 to 12. Source 3
    // may go to target 7, for example, but not to target 2.
    if (target == 0 || (target >= 13 && target <= 28))
        return true;
    switch (source) {
    case 0:
        return target == 1;
    case 1:
        return target == 3;
    case 2:
        return target == 2;
    case 3:
    case 4:
    case 5:
        return target >= 4 && target <= 12;
    default:
        return false;
    }
}

void Bind(ParserChannels& channels, int source, int target) {
    // Target 0 is accepted but fills no slot; it only marks its source as used. Binding source 3
    // to target 5 sets source[5] to 3, boundTargets bit 5 (0x20) and usedSources bit 3 (0x8).
    if (target > 0 && target < kParserChannelSlots) {
        channels.source[target] = source;
        channels.boundTargets |= 1u << target;
    }
    // The range test keeps the shift defined, since an unknown channel name arrives as -1.
    if (source >= 0 && source <= 31)
        channels.usedSources |= 1u << source;
}

} // namespace

void AddChannelBinding(ParserChannels& channels, int source, int target, bool validate,
                       ShaderErrors& errors) {
    // The range test applies even without validation, because the target becomes an array index
    // and a shift count.
    if (target < 0 || target >= kParserChannelSlots ||
        (validate && !IsAllowedBinding(source, target))) {
        errors.AddError(FormatString("Invalid channel binding (%d to %d)", source, target), 0,
                        false, 0);
        return;
    }
    Bind(channels, source, target);
}

void MergeChannels(ParserChannels& destination, const ParserChannels& source) {
    // Slots left at -1 are skipped, so bindings already in the destination survive unless the
    // source binds the same slot.
    for (int t = 0; t < kParserChannelSlots; ++t)
        if (source.source[t] != -1)
            Bind(destination, source.source[t], t);
}

} // namespace Glazework
