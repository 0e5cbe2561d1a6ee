/*
 * Turns the parsed state of a shader pass into device state and applies it. Each state value is a
 * literal or a property id, and PassState::Resolve reads them all against a property sheet and
 * clamps them to ranges the device accepts. The resulting device objects are cached per pass under
 * a key hashed from the property values. Pass adds channel wiring, texture combiners and the light
 * mode, and ApplyPass ties it together: fog, program variants, fixed-function colours, then render
 * states. The global fog mode and the stencil switch are process-wide and read at apply time.
 */
#include "Shaders/Glazework/Pass.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Shaders/Glazework/Program.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Glazework/StateHash.h"
#include "Shaders/Shader.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

ONDRA_DEFINE_SERVICE_SLOT(Glazework::PassStateObjectsSlot, Glazework::PassStateObjects,
                          Glazework::NullPassStateObjects)

namespace Glazework {

namespace {

// While this is false, ApplyPass makes no stencil call, so the device keeps whatever stencil state
// was set before.
bool g_ApplyStencil = true;
// Used by passes that leave their fog mode open; 0 means no fog.
int g_GlobalFogMode = 0;

// The position of a name is its light mode number, which ComputeLightMode stores and LightModeName
// looks up, so the order must match the kLightMode constants.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// An id of -1 marks a literal value. Ids with builtin bits are left out too, so only the remaining
// properties take part in the state key.
bool IsOrdinary(int id) {
    return id != -1 && (uint32_t(id) & kShaderPropBuiltinMask) == 0;
}

// Truncated toward zero, then clamped. A value that is not a number counts as 0, and the
// bounds are compared in double precision: a float conversion of NaN, or of a value at or past
// 2^31, to int is undefined and would hand the device an index outside its tables.
int ClampInt(float value, int lo, int hi) {
    const double truncated = std::isnan(value) ? 0.0 : std::trunc(double(value));
    if (truncated < double(lo))
        return lo;
    if (truncated > double(hi))
        return hi;
    // The value is now between lo and hi, so the cast cannot overflow. With bounds 0 and 10, 2.9
    // gives 2, -0.5 gives 0 and 1e20 has already returned 10.
    return int(truncated);
}

} // namespace

void SetApplyStencilState(bool on) {
    g_ApplyStencil = on;
}

void SetGlobalFogMode(int mode) {
    g_GlobalFogMode = mode;
}

int GetGlobalFogMode() {
    return g_GlobalFogMode;
}

namespace {
// The parameters a program variant is applied with under a fog mode. The OpenGL ES devices
// patch fog into a GLSL program themselves and map the uniforms of its unfogged list onto
// the patched program, so they always take the list of fog mode 0.
GpuProgramParameters& ParamsForFog(SubProgram& variant, int fog) {
    const GpuProgram* program = variant.GetGpuProgram();
    // The mask keeps the list index within 0 to 3, so fog mode 5 would take list 1. A variant
    // without a GPU program takes this path as well.
    return variant.GetParams(program != nullptr && program->implType == 6 ? 0 : fog & 3);
}
} // namespace

// Both -1 and 255 defer to the global mode. An explicit 0 does not: a pass with mode 0 stays
// unfogged even while the global mode is 2.
int EffectiveFogMode(int passMode) {
    return passMode == -1 || passMode == 255 ? g_GlobalFogMode : passMode;
}

const char* LightModeName(int mode) {
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : "";
}

// Once an id is set, the literal in value is ignored and the sheet decides. The kind the lookup
// reports is not needed here.
float FloatValue::Resolve(const PropertySheet& sheet) const {
    if (id == -1)
        return value;
    int kind = 0;
    return *sheet.GetFloatForShader(id, kind);
}

int FloatValue::ResolveInt(const PropertySheet& sheet, int lo, int hi) const {
    return ClampInt(Resolve(sheet), lo, hi);
}

// An id on the vector itself wins over the four components. Without one, each component resolves
// alone, so a vector may mix literals with float properties.
void VectorValue::Resolve(const PropertySheet& sheet, float out[4]) const {
    if (id != -1) {
        int kind = 0;
        std::memcpy(out, sheet.GetVectorForShader(id, kind), sizeof(float) * 4);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = c[i].Resolve(sheet);
}

// Nothing is resolved here. The component references and the vector's own id travel together, and
// the values are read later against the sheet passed along with the reference.
VectorPropertyRef VectorValue::ToRef() const {
    VectorPropertyRef ref;
    ref.x = c[0].ToRef();
    ref.y = c[1].ToRef();
    ref.z = c[2].ToRef();
    ref.w = c[3].ToRef();
    ref.name = id;
    return ref;
}

TextureStageDesc TextureStage::ToDesc() const {
    TextureStageDesc desc;
    desc.textureName = textureID;
    desc.matrixName = matrixID;
    desc.colorCombiner = colorCombiner;
    desc.alphaCombiner = alphaCombiner;
    desc.constantColor = constantColor.ToRef();
    desc.hasConstantColor = hasConstantColor;
    return desc;
}

// True when the block differs from the literal set 8, 0, 0, 0. A value bound to a property counts
// as different without a look at the sheet, so the answer is the same for every material.
bool StencilBlock::IsSetConstant() const {
    const bool constant = compare.id == -1 && pass.id == -1 && fail.id == -1 && zFail.id == -1;
    return !(constant && compare.value == 8.0f && pass.value == 0.0f && fail.value == 0.0f &&
             zFail.value == 0.0f);
}

// Pass state.

PassState::PassState() = default;

PassState::~PassState() {
    ReleasePrograms();
}

// The slot owns one reference to its program. Slot 0 and slots past the end are ignored, and a
// null program just empties the slot.
void PassState::SetProgram(int slot, Program* program) {
    if (slot <= 0 || slot >= kProgramSlotCount)
        return;
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release();
    m_Programs[slot] = program;
    if (program != nullptr)
        program->AddRef();
}

void PassState::ReleasePrograms() {
    for (Program*& program : m_Programs) {
        if (program != nullptr)
            program->Release();
        // Clearing the slot makes a repeated call harmless. That happens when a Pass is destroyed:
        // its destructor releases the programs, and then the state's own destructor runs this
        // again.
        program = nullptr;
    }
}

// Prepares the input of ComputeStateKey: the properties that the cached device states depend on. A
// new state value that Resolve reads belongs in this list too, or materials differing only in it
// would share one cached entry. alphaRef and stencilRef are absent because ApplyPass hands them to
// the device separately on each apply.
void PassState::CollectStatePropertyIDs(const PropertySheet& defaults) {
    m_StatePropertyIDs.clear();
    m_ReadsNonDefault = false;
    const FloatValue* values[] = {&srcColor,
                                  &dstColor,
                                  &srcAlpha,
                                  &dstAlpha,
                                  &opColor,
                                  &opAlpha,
                                  &colorMask,
                                  &alphaFunc,
                                  &alphaToMask,
                                  &depthWrite,
                                  &depthFunc,
                                  &cull,
                                  &offsetUnits,
                                  &offsetFactor,
                                  &readMask,
                                  &writeMask,
                                  &stencil.compare,
                                  &stencil.pass,
                                  &stencil.fail,
                                  &stencil.zFail,
                                  &stencilFront.compare,
                                  &stencilFront.pass,
                                  &stencilFront.fail,
                                  &stencilFront.zFail,
                                  &stencilBack.compare,
                                  &stencilBack.pass,
                                  &stencilBack.fail,
                                  &stencilBack.zFail};
    for (const FloatValue* v : values) {
        // A property used by several values is listed once, in order of first use. If srcColor and
        // srcAlpha both read property 12, the list gets a single 12.
        if (!IsOrdinary(v->id) || std::find(m_StatePropertyIDs.begin(), m_StatePropertyIDs.end(),
                                            v->id) != m_StatePropertyIDs.end())
            continue;
        m_StatePropertyIDs.push_back(v->id);
        // A property the defaults do not hold makes ApplyPass recompute the state key from the
        // sheet instead of using the key its caller passed.
        if (!defaults.HasFloat(v->id))
            m_ReadsNonDefault = true;
    }
}

// Clamping happens here so that a material cannot push a value outside the device's ranges: a
// srcColor of 12.7 becomes 10 and a cull of -3 becomes 0.
ResolvedPassStates PassState::Resolve(const PropertySheet& sheet) const {
    ResolvedPassStates r;
    r.srcColor = srcColor.ResolveInt(sheet, 0, 10);
    r.dstColor = dstColor.ResolveInt(sheet, 0, 10);
    r.srcAlpha = srcAlpha.ResolveInt(sheet, 0, 10);
    r.dstAlpha = dstAlpha.ResolveInt(sheet, 0, 10);
    r.opColor = opColor.ResolveInt(sheet, 0, 20);
    r.opAlpha = opAlpha.ResolveInt(sheet, 0, 20);
    r.colorMask = colorMask.ResolveInt(sheet, 0, 15);
    r.alphaFunc = alphaFunc.ResolveInt(sheet, 0, 8);
    // The switches compare the raw float with zero, with no truncation, so 0.25 counts as on.
    r.alphaToMask = alphaToMask.Resolve(sheet) != 0.0f;
    r.depthWrite = depthWrite.Resolve(sheet) != 0.0f;
    r.depthFunc = depthFunc.ResolveInt(sheet, 0, 8);
    r.cull = cull.ResolveInt(sheet, 0, 2);
    // The depth bias is cut to a whole number, while the slope-scaled bias below stays a float.
    r.depthBias = ClampInt(offsetUnits.Resolve(sheet), -0x7FFFFFFF, 0x7FFFFFFF);
    r.slopeScaledDepthBias = offsetFactor.Resolve(sheet);
    // The masks keep the low eight bits rather than being clamped: 255 stays 255, 256 becomes 0
    // and -1 becomes 255.
    r.readMask = uint8_t(ClampInt(readMask.Resolve(sheet), -0x7FFFFFFF, 0x7FFFFFFF));
    r.writeMask = uint8_t(ClampInt(writeMask.Resolve(sheet), -0x7FFFFFFF, 0x7FFFFFFF));

    // A null pointer means that face has no stencil block of its own; the general block may still
    // fill it in below.
    const StencilBlock* front = stencilFront.IsSetConstant() ? &stencilFront : nullptr;
    const StencilBlock* back = stencilBack.IsSetConstant() ? &stencilBack : nullptr;
    if (stencil.IsSetConstant()) {
        // The general block goes to the faces that are drawn.
        const int cullMode = ClampInt(cull.Resolve(sheet), -0x7FFFFFFF, 0x7FFFFFFF);
        // The general block replaces a face's own block where it applies. With the default cull of
        // 2 it takes the front, while a stencilBack that is set still fills the back.
        if (cullMode == 1) {
            back = &stencil;
        } else if (cullMode == 0) {
            front = &stencil;
            back = &stencil;
        } else {
            front = &stencil;
        }
    }
    const auto side = [&sheet](const StencilBlock& block, int out[4]) {
        out[0] = block.compare.ResolveInt(sheet, 0, 8);
        out[1] = block.pass.ResolveInt(sheet, 0, 7);
        out[2] = block.fail.ResolveInt(sheet, 0, 7);
        out[3] = block.zFail.ResolveInt(sheet, 0, 7);
    };
    if (front != nullptr)
        side(*front, r.front);
    if (back != nullptr)
        side(*back, r.back);
    r.stencilEnabled = front != nullptr || back != nullptr;
    return r;
}

// A hit returns without reading the sheet, so the key must stand for all property values that
// Resolve would use. Entries are only appended here, which keeps the first one in place for
// IsSupported. Use the returned reference before the next call, since adding an entry may move the
// stored ones.
const DeviceStateHandles& PassState::FindOrCreateDeviceStates(uint32_t key,
                                                              const PropertySheet& sheet) {
    for (const DeviceStateEntry& entry : m_DeviceStates)
        if (entry.key == key)
            return entry.handles;
    DeviceStateEntry entry{key, {}, Resolve(sheet)};
    entry.handles = PassStateObjectsSlot().Get().Create(entry.resolved);
    m_DeviceStates.push_back(entry);
    return m_DeviceStates.back().handles;
}

// Hashes the float bit patterns in list order, so the same ids in another order give another key.
// With no ids the key is 0, and a pass built from literals alone then needs a single cache entry.
// Equal numbers with different bits, such as 0.0 and -0.0, get separate keys.
uint32_t PassState::ComputeStateKey(const std::vector<int>& ids, const PropertySheet& sheet) {
    if (ids.empty())
        return 0;
    std::vector<uint32_t> bits(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        int kind = 0;
        std::memcpy(&bits[i], sheet.GetFloatForShader(ids[i], kind), sizeof(uint32_t));
    }
    return MurmurHash2A(bits.data(), bits.size() * sizeof(uint32_t), kStateHashSeed);
}

bool PassState::IsSupported() const {
    if (programRejected)
        return false;
    // The blend operations come from the first cached entry or, before anything was applied, from
    // the global sheet. A later material that selects another operation does not change the answer
    // once an entry exists.
    const ResolvedPassStates blend =
        m_DeviceStates.empty() ? Resolve(PropertySheet::Global()) : m_DeviceStates[0].resolved;
    // Resolve limits operations to 0 to 20. Of these, 3 and 4 need the min/max capability, 5 to 20
    // are refused outright, and 0 to 2 pass.
    const auto usesMinMax = [](int op) { return op == 3 || op == 4; };
    const auto usesLogic = [](int op) { return op >= 5 && op <= 20; };
    if ((usesMinMax(blend.opColor) || usesMinMax(blend.opAlpha)) && !gGraphicsCaps.hasBlendMinMax)
        return false;
    // No device here has logical blend operations.
    if (usesLogic(blend.opColor) || usesLogic(blend.opAlpha))
        return false;
    return true;
}

// Resets the state values and drops the programs. Collected property ids and cached device states
// are left as they are, so call it before either is built. In each FloatValue the second member is
// the property id, with -1 for a literal.
void InitDefaultPassState(PassState& state) {
    state.depthFunc = FloatValue{4.0f, -1};
    state.depthWrite = FloatValue{1.0f, -1};
    state.alphaFunc = FloatValue{};
    state.alphaRef = FloatValue{};
    state.shininess = FloatValue{};
    state.cull = FloatValue{2.0f, -1};
    state.offsetUnits = FloatValue{};
    state.offsetFactor = FloatValue{};
    state.lighting = false;
    state.separateSpecular = false;
    state.alphaToMask = FloatValue{};
    state.srcColor = state.srcAlpha = FloatValue{1.0f, -1};
    state.dstColor = state.dstAlpha = FloatValue{0.0f, -1};
    state.opColor = state.opAlpha = FloatValue{};
    state.colorMask = FloatValue{15.0f, -1};
    // Assigning a fresh value first discards what an earlier state left behind, before the
    // constant is set.
    for (VectorValue* v :
         {&state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission}) {
        *v = VectorValue{};
        v->Set(0, 0, 0, 1);
    }
    state.stencil = state.stencilFront = state.stencilBack = StencilBlock{};
    state.readMask = state.writeMask = FloatValue{255.0f, -1};
    state.stencilRef = FloatValue{};
    const auto builtin = [](const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    };
    // The fog values are bound to builtin properties, so the zeros beside the ids are not used
    // when they resolve.
    state.fogStart = FloatValue{0.0f, builtin("ondra_FogStart")};
    state.fogEnd = FloatValue{0.0f, builtin("ondra_FogEnd")};
    state.fogDensity = FloatValue{0.0f, builtin("ondra_FogDensity")};
    state.fogColor = VectorValue{};
    state.fogColor.id = builtin("ondra_FogColor");
    // Lets EffectiveFogMode fall back to the global mode unless the pass text sets one.
    state.fogMode = -1;
    state.colorMaterial = 0;
    state.ReleasePrograms();
}

// Passes.

Pass::Pass(int passKind) : kind(passKind) {
    InitDefaultPassState(state);
}

Pass::~Pass() {
    ReleaseDeviceResources();
}

// May be called more than once: the combiners are deleted only if they exist and are then marked
// gone. A pass that never got combiners is released without touching the device.
void Pass::ReleaseDeviceResources() {
    if (combiners.object != nullptr)
        GetGfxDevice().DeleteTextureCombiners(combiners);
    combiners.object = nullptr;
    state.ReleasePrograms();
}

// Starts from the lighting flag and lets a LIGHTMODE tag override it, ignoring case. An unknown
// name is logged and falls back to the always mode. The result is also packed for later use, mode
// in the upper 16 bits and options in the lower: FORWARDBASE is index 4, so with option 1 the
// field holds 0x00040001.
int Pass::ComputeLightMode() {
    int mode = state.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = FindTag(tags, "LIGHTMODE");
    if (value != -1) {
        const char* text = GetShaderTagName(value);
        mode = -1;
        for (int i = 0; i < kLightModeCount && mode == -1; ++i)
            if (strcasecmp(text, kLightModeNames[i]) == 0)
                mode = i;
        if (mode == -1) {
            ONDRA_ERROR(std::string("Invalid lightMode: ") + text);
            mode = kLightModeAlways;
        }
    }
    uint32_t options = 0;
    const int required = FindTag(tags, "REQUIREOPTIONS");
    if (required != -1) {
        std::string text = GetShaderTagName(required);
        for (char& ch : text)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        // The tag is searched as upper-case text, so the option is found in any letter case and
        // also inside a longer list.
        if (text.find("SOFTVEGETATION") != std::string::npos)
            options = 1;
    }
    lightModeAndOptions = (uint32_t(mode) << 16) | options;
    return mode;
}

// More than a query: the first successful call for a normal pass also creates its texture
// combiners, which ReleaseDeviceResources later deletes. Reasons for refusal are printed, except
// for reserved and grab passes.
bool Pass::IsSupported(const PropertySheet& sheet, const char* shaderName) {
    if (kind == kPassReserved)
        return false;
    if (kind == kPassGrab)
        return gGraphicsCaps.hasRenderTextures && gGraphicsCaps.npotRT > 0;
    // Without fixed-function support a pass draws only through its own programs.
    if (!DeviceHasFixedFunction() && (state.GetProgram(kProgramVertex) == nullptr ||
                                      state.GetProgram(kProgramFragment) == nullptr)) {
        PrintConsole("WARNING: Shader ");
        PrintConsole(
            "Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
            shaderName, name.c_str());
        return false;
    }
    if (!state.IsSupported()) {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Pass '%s' shader state not supported\n", shaderName,
                     name.c_str());
        return false;
    }
    // Existing combiners are kept, so the sheet matters only until creation has succeeded once.
    if (combiners.object != nullptr)
        return true;
    std::vector<TextureStageDesc> descs(stages.size());
    for (size_t i = 0; i < stages.size(); ++i)
        descs[i] = stages[i].ToDesc();
    // This reads the current channel wiring, so changes made to the channels after the combiners
    // exist no longer affect them.
    const bool needsColor = state.lighting || state.GetProgram(kProgramVertex) != nullptr ||
                            channels.GetSourceForTarget(2) >= 0 || state.colorMaterial != 0;
    combiners = GetGfxDevice().CreateTextureCombiners(int(descs.size()),
                                                      descs.empty() ? nullptr : descs.data(),
                                                      &sheet, needsColor, state.separateSpecular);
    if (combiners.object == nullptr) {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Invalid texture combiner\n", shaderName);
        return false;
    }
    return true;
}

// Decides which vertex sources feed which targets and returns the sources needed, joined with
// those in programChannels. Explicit channels are adjusted in place; otherwise the wiring is
// derived from lighting, colour material and the texture stages.
uint32_t Pass::ComputeChannels(const PropertySheet& sheet) {
    const bool hasVertexProgram = state.GetProgram(kProgramVertex) != nullptr;
    if (hasExplicitChannels) {
        if (hasVertexProgram) {
            channels.Unbind(4);
        } else {
            // The source on target 4 is spread over the stages whose texGen is 0, stage i getting
            // target 5 + i. With source 3 and such stages 0 and 2, targets 5 and 7 receive source
            // 3. It must be read before target 4 is unbound below.
            const int source = channels.GetSourceForTarget(4);
            if (source >= 0) {
                for (size_t i = 0; i < stages.size(); ++i) {
                    int dimension = 0, texGen = 0;
                    sheet.GetTexEnvForShader(stages[i].textureID, dimension, texGen);
                    if (texGen == 0 && int(i) + 5 < ChannelAssigns::kInputCount)
                        channels.Bind(source, 5 + int(i));
                }
            }
            channels.Unbind(4);
            channels.Bind(0, 1);
        }
    } else {
        // Starting from an empty assignment keeps repeated calls from piling up bindings of
        // earlier textures.
        channels = ChannelAssigns();
        channels.Bind(0, 1);
        if (state.lighting)
            channels.Bind(1, 3);
        if (state.colorMaterial != 0)
            channels.Bind(2, 2);
        for (size_t i = 0; i < stages.size(); ++i) {
            int dimension = 0, texGen = 0;
            sheet.GetTexEnvForShader(stages[i].textureID, dimension, texGen);
            // Modes 1, 4 and 5 need source 1 on target 3 instead of a texture coordinate of their
            // own, and mode 2 needs neither. Other modes bind source 3 to the stage's target, as
            // long as that target exists.
            if (texGen == 1 || texGen == 4 || texGen == 5)
                channels.Bind(1, 3);
            else if (texGen != 2 && int(i) + 5 < ChannelAssigns::kInputCount)
                channels.Bind(3, 5 + int(i));
        }
        Program* fragment = state.GetProgram(kProgramFragment);
        // Without a vertex program, the fragment variants state which generated inputs they need.
        // All variants are visited because the keywords that pick one are known only at draw time.
        if (fragment != nullptr && !hasVertexProgram)
            for (int v = 0; v < fragment->GetVariantCount(); ++v)
                Program::BindTexGenChannels(*fragment->GetVariant(v), channels, sheet);
    }
    // Has to follow the last bind or unbind, since it derives its result from the finished wiring.
    channels.RecalculateIsDirectlyWired();
    return channels.sourceMap | programChannels;
}

// Hashes the pass address, two words of material keywords and the prepared values of each program
// variant. The address keeps two passes with equal values apart and ties the hash to this run and
// this object. Material keywords only enter the hash; the variants are chosen by the global
// keywords.
uint32_t Pass::ComputeProgramValuesHash(const ShaderKeywordSet& materialKeywords,
                                        const PropertySheet& sheet) {
    std::vector<uint8_t> buffer(sizeof(uintptr_t) + 2 * sizeof(uint32_t));
    const uintptr_t identity = reinterpret_cast<uintptr_t>(this);
    std::memcpy(buffer.data(), &identity, sizeof(identity));
    const uint32_t words[2] = {materialKeywords.GetWord(0), materialKeywords.GetWord(1)};
    std::memcpy(buffer.data() + sizeof(identity), words, sizeof(words));
    const int fog = EffectiveFogMode(state.fogMode);
    for (int slot = 1; slot < kProgramSlotCount; ++slot) {
        Program* program = state.GetProgram(slot);
        SubProgram* variant =
            program != nullptr ? program->FindSubProgram(GlobalShaderKeywords()) : nullptr;
        if (variant == nullptr)
            continue;
        GpuProgramParameters& params = ParamsForFog(*variant, fog);
        params.MakeReadyIfNeeded();
        // An offset is kept rather than a pointer because the resize may move the buffer. The
        // stream size is reserved first, and the buffer is then cut back to the end that was
        // really written, so unused bytes do not reach the hash.
        const size_t start = buffer.size();
        buffer.resize(start + params.GetValueStreamSize());
        bool missing = false;
        uint8_t* end = params.PrepareValuesForDevice(sheet, buffer.data() + start,
                                                     buffer.data() + start, nullptr, &missing);
        buffer.resize(size_t(end - buffer.data()));
    }
    return MurmurHash2A(buffer.data(), buffer.size(), kStateHashSeed);
}

// Slots without a program are left untouched, so the caller must pass an array of nulls. False
// means that a program has no variant for the active keywords, or that a fragment variant of
// implType 6 stands without a vertex variant.
bool Pass::SelectProgramVariants(SubProgram* out[kProgramSlotCount], Shader*) {
    bool fits = true;
    for (int slot = 1; slot < kProgramSlotCount; ++slot) {
        Program* program = state.GetProgram(slot);
        if (program == nullptr)
            continue;
        out[slot] = program->FindSubProgram(GlobalShaderKeywords());
        if (out[slot] == nullptr)
            fits = false;
    }
    const SubProgram* fragment = out[kProgramFragment];
    if (out[kProgramVertex] == nullptr && fragment != nullptr &&
        fragment->GetGpuProgram() != nullptr && fragment->GetGpuProgram()->implType == 6)
        fits = false;
    return fits;
}

// Grab passes do their own work, other special kinds do nothing, and both return null. For a
// normal pass the result points into the pass or the chosen vertex variant, not to a copy, so it
// is valid only as long as its owner.
const ChannelAssigns* Pass::ApplyPass(uint32_t key, const PropertySheet& sheet, Shader* shader) {
    if (kind == kPassGrab) {
        ApplyGrabPass(*this);
        return nullptr;
    }
    if (kind != kPassNormal)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Fog.
    const int fog = EffectiveFogMode(state.fogMode);
    if (fog != 0)
        GraphicsHelper::EnableFog(fog, state.fogDensity.ToRef(), state.fogStart.ToRef(),
                                  state.fogEnd.ToRef(), state.fogColor.ToRef(), &sheet);
    else
        device.DisableFog();
    // Program variants for the active keywords.
    GpuProgramSet programs;
    SubProgram* variants[kProgramSlotCount] = {};
    if (!SelectProgramVariants(variants, shader)) {
        // The error shader's programs draw instead; the shader switches at the next safe
        // point.
        Shader::QueuePendingUnsupported(shader);
        // The variants that did match are dropped as well, so the pass never mixes its own
        // programs with those of the error shader.
        for (SubProgram*& v : variants)
            v = nullptr;
        Shader* fallback = GetDefaultShader();
        RuntimeShader* form = fallback != nullptr ? fallback->GetRuntimeShader() : nullptr;
        // If the error shader has no usable pass, all slots stay null and no programs are set.
        // Either way the fog, colours and render states still come from this pass.
        if (form != nullptr && form->GetSubShaderCount() > 0 &&
            form->GetActiveSubShader().GetPassCount() > 0) {
            const PassState& errorState = form->GetActiveSubShader().GetPass(0)->state;
            for (int slot = 1; slot < kProgramSlotCount; ++slot) {
                Program* program = errorState.GetProgram(slot);
                if (program != nullptr && program->GetVariantCount() > 0)
                    variants[slot] = program->GetVariant(0);
            }
        }
    }
    for (int slot = 1; slot < kProgramSlotCount; ++slot) {
        if (variants[slot] == nullptr)
            continue;
        programs.programs[slot] = variants[slot]->GetGpuProgram();
        programs.params[slot] = &ParamsForFog(*variants[slot], fog);
    }
    SubProgram* vertexVariant = variants[kProgramVertex];
    // A vertex variant brings its own channel wiring, which replaces what ComputeChannels worked
    // out for the pass.
    const ChannelAssigns& drawChannels =
        vertexVariant != nullptr ? vertexVariant->GetChannels() : channels;
    programs.channels = &drawChannels;
    if (device.IsThreadable()) {
        // The device takes prepared values: one buffer per program, filled from the sheet.
        std::vector<uint8_t> buffers[kShaderTypeCount];
        // Slots without a variant stay null. The buffers are declared outside the loop because
        // these pointers must remain valid until the device call below.
        const uint8_t* values[kShaderTypeCount] = {};
        for (int slot = 1; slot < kProgramSlotCount && slot < kShaderTypeCount; ++slot) {
            if (variants[slot] == nullptr)
                continue;
            GpuProgramParameters& params = ParamsForFog(*variants[slot], fog);
            // The parameters must be ready before their stream size is asked for, as that size
            // determines the buffer.
            params.MakeReadyIfNeeded();
            buffers[slot].resize(params.GetValueStreamSize());
            bool missing = false;
            params.PrepareValuesForDevice(sheet, buffers[slot].data(), buffers[slot].data(),
                                          nullptr, &missing);
            values[slot] = buffers[slot].data();
        }
        static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(
            drawChannels, programs.programs, programs.params, values);
    } else {
        device.SetShadersMainThread(programs, &sheet);
    }
    // Fixed-function lighting and colours.
    device.SetFFLighting(state.lighting, state.separateSpecular, state.colorMaterial);
    if (state.lighting || state.GetProgram(kProgramVertex) != nullptr)
        GraphicsHelper::SetMaterial(state.ambient.ToRef(), state.diffuse.ToRef(),
                                    state.specular.ToRef(), state.emission.ToRef(),
                                    state.shininess.ToRef(), &sheet);
    GraphicsHelper::SetColor(state.color.ToRef(), &sheet);
    // Render states.
    if (state.ReadsNonDefaultProperties())
        key = PassState::ComputeStateKey(state.GetStatePropertyIDs(), sheet);
    // The key is the caller's unless the pass reads properties outside the defaults, in which case
    // it was just recomputed from the sheet.
    const DeviceStateHandles& handles = state.FindOrCreateDeviceStates(key, sheet);
    GraphicsHelper::SetBlendState(handles.blend, state.alphaRef.ToRef(), &sheet);
    device.SetDepthState(handles.depth);
    device.SetRasterState(handles.raster);
    if (g_ApplyStencil)
        device.SetStencilState(handles.stencil,
                               state.stencilRef.ResolveInt(sheet, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    // Combiners apply only when no fragment program is active, so the check has to come after the
    // programs were set above.
    if (!device.IsShaderActive(kShaderFragment) && combiners.object != nullptr)
        device.SetTextureCombiners(combiners, &sheet);
    return &drawChannels;
}

} // namespace Glazework
