/*
 * Turns shader text into a run-time shader in two stages: the text is parsed into a tree, then the
 * tree is built into sub-shaders, passes, programs and default property values. While passes are
 * built, the property IDs they use collect in a set per pass and a list per sub-shader. The parse
 * context and the current shader name are shared global state, and a shader lookup may parse
 * another shader in mid-build, so the context is saved around each parse and the name is put back
 * after each lookup. Once its own sub-shaders and the fallback's are in place, the shader is
 * pruned to what the device can run, and only then are channels and state property IDs worked out.
 * Failure is reported by a null result, with details in the error list for most causes.
 */
#include "Shaders/Glazework/ShaderBuild.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Shaders/Glazework/Lexer.h"
#include "Shaders/Glazework/Parser.h"
#include "Shaders/Glazework/Program.h"
#include "Shaders/Glazework/RuntimeShader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

namespace Glazework {

namespace {

// True for an ID that names a property and has no built-in bits set. -1 has to be tested first: it
// means "no property", and as an unsigned number it has every bit set.
bool IsOrdinaryID(int id) {
    return id != -1 && (uint32_t(id) & kShaderPropBuiltinMask) == 0;
}

// A parsed value is either a literal (ID -1) or a property reference. For a reference the literal
// is set to 0, so the number is meaningful only when the ID is -1.
FloatValue ToFloatValue(const ParserValue& v) {
    return v.id == -1 ? FloatValue{v.val, -1} : FloatValue{0.0f, v.id};
}

// A colour can name one property for the whole vector, in which case its components are ignored
// and keep their defaults. Otherwise each of the four components is converted separately and may
// be a literal or a property of its own.
VectorValue ToVectorValue(const ParserColorValue& color) {
    VectorValue out;
    if (color.id != -1) {
        out.id = color.id;
        return out;
    }
    for (int i = 0; i < 4; ++i)
        out.c[i] = ToFloatValue(color.c[i]);
    return out;
}

ChannelAssigns ToChannelAssigns(const ParserChannels& channels) {
    ChannelAssigns out;
    // Targets start at 1, so slot 0 is never bound here, and a negative source marks a target the
    // shader text left unbound.
    for (int target = 1; target < kParserChannelSlots; ++target)
        if (channels.source[target] >= 0)
            out.Bind(channels.source[target], target);
    return out;
}

// Records an ordinary property ID in a reference list; the size counts for new IDs only.
void Reference(PropertyNamesSet& references, int id, int size) {
    if (!IsOrdinaryID(id))
        return;
    // The insert reports whether the ID is new, so a property used by several states of a pass
    // adds its size once. Two uses of the same 4-sized value add 4, not 8.
    if (references.names.insert(id).second)
        references.valueSize += size;
}

// Records a scalar in both lists: the pass's set, with size 4, and the sub-shader's vector, which
// has no set behind it and is searched to keep it free of duplicates. Literals and built-in
// properties leave both lists unchanged.
void ReferenceValue(PropertyNamesSet& pass, std::vector<int>& subShader, const FloatValue& v) {
    if (!IsOrdinaryID(v.id))
        return;
    Reference(pass, v.id, 4);
    if (std::find(subShader.begin(), subShader.end(), v.id) == subShader.end())
        subShader.push_back(v.id);
}

// A colour bound as a whole counts as one reference of size 16. One made of separate components
// goes through ReferenceValue for each, so two property components and two literals add at most 8.
void ReferenceColor(PropertyNamesSet& pass, std::vector<int>& subShader, const VectorValue& v) {
    if (v.id != -1) {
        if (!IsOrdinaryID(v.id))
            return;
        Reference(pass, v.id, 16);
        if (std::find(subShader.begin(), subShader.end(), v.id) == subShader.end())
            subShader.push_back(v.id);
        return;
    }
    for (const FloatValue& c : v.c)
        ReferenceValue(pass, subShader, c);
}

// Carries literals and property references over unresolved; no property is looked up here.
// Lighting, separate specular, fog mode and colour material are copied directly, as they don't go
// through the literal-or-property conversion.
void ConvertState(const ParserState& p, PassState& s) {
    s.alphaRef = ToFloatValue(p.alphaTestRef);
    s.shininess = ToFloatValue(p.shininess);
    s.color = ToVectorValue(p.color);
    s.diffuse = ToVectorValue(p.diffuse);
    s.ambient = ToVectorValue(p.ambient);
    s.specular = ToVectorValue(p.specular);
    s.emission = ToVectorValue(p.emission);
    s.stencilRef = ToFloatValue(p.stencilRef);
    s.lighting = p.lighting;
    s.separateSpecular = p.separateSpecular;
    s.fogStart = ToFloatValue(p.fogStart);
    s.fogEnd = ToFloatValue(p.fogEnd);
    s.fogDensity = ToFloatValue(p.fogDensity);
    s.fogColor = ToVectorValue(p.fogColor);
    s.fogMode = p.fogMode;
    s.colorMaterial = p.colorMaterial;
    s.srcColor = ToFloatValue(p.srcBlend);
    s.dstColor = ToFloatValue(p.dstBlend);
    s.srcAlpha = ToFloatValue(p.srcBlendAlpha);
    s.dstAlpha = ToFloatValue(p.dstBlendAlpha);
    s.opColor = ToFloatValue(p.blendOp);
    s.opAlpha = ToFloatValue(p.blendOpAlpha);
    s.colorMask = ToFloatValue(p.colorMask);
    s.alphaFunc = ToFloatValue(p.alphaTestFunc);
    s.alphaToMask = ToFloatValue(p.alphaToMask);
    s.depthWrite = ToFloatValue(p.zWrite);
    s.depthFunc = ToFloatValue(p.zTest);
    s.cull = ToFloatValue(p.cullMode);
    s.offsetUnits = ToFloatValue(p.offsetUnits);
    s.offsetFactor = ToFloatValue(p.offsetFactor);
    s.readMask = ToFloatValue(p.stencilReadMask);
    s.writeMask = ToFloatValue(p.stencilWriteMask);
    // The general stencil block and the front and back ones are filled independently; none is
    // derived from another here.
    s.stencil = StencilBlock{ToFloatValue(p.stencilComp), ToFloatValue(p.stencilPass),
                             ToFloatValue(p.stencilFail), ToFloatValue(p.stencilZFail)};
    s.stencilFront =
        StencilBlock{ToFloatValue(p.stencilCompFront), ToFloatValue(p.stencilPassFront),
                     ToFloatValue(p.stencilFailFront), ToFloatValue(p.stencilZFailFront)};
    s.stencilBack = StencilBlock{ToFloatValue(p.stencilCompBack), ToFloatValue(p.stencilPassBack),
                                 ToFloatValue(p.stencilFailBack), ToFloatValue(p.stencilZFailBack)};
}

int InternName(const std::string& name) {
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

// Saves and restores the parse context so a lookup may parse another shader mid-build.
struct SavedParseContext {
    // The outer context is moved out and a fresh one put in its place, so the nested parse starts
    // without the outer parse's lexer, shader or error list. The destructor moves the outer one
    // back on every way out of the scope.
    SavedParseContext() : saved(std::move(CurrentParseContext())) {
        CurrentParseContext() = ParseContext{};
    }
    ~SavedParseContext() { CurrentParseContext() = std::move(saved); }
    ParseContext saved;
};

} // namespace

// Warnings don't count, so a shader that only produced warnings can still be built.
bool HasErrorRecords(const ShaderErrors& errors) {
    for (const ShaderErrors::Entry& entry : errors.Entries())
        if (!entry.warning)
            return true;
    return false;
}

void AddErrorOnce(ShaderErrors& errors, const std::string& message, int line, bool warning) {
    errors.AddError(message, line, warning, false);
}

// Returns the parsed tree, or null if the text is too long or the parser reports failure. A
// non-null tree doesn't mean there were no errors: the caller must still check the records. Null
// text is parsed as empty text.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int target,
                                              ShaderErrors& errors) {
    if (text == nullptr)
        length = 0;
    // Skips a UTF-8 byte order mark so the lexer doesn't see it as shader text. A text of just
    // those three bytes becomes empty. This runs before the length check, so the mark doesn't
    // count towards the limit.
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text += 3;
        length -= 3;
    }
    // Clears the name left by the previous parse. This is why code that calls a lookup in
    // mid-build has to set the current name again afterwards.
    SetCurrentShaderName(std::string());
    if (length > kMaxShaderTextLength) {
        errors.AddError("Parse error: memory exhausted", 0, false, false);
        return nullptr;
    }
    // Must come before the context is filled in below, since it sets aside whatever an outer parse
    // had there.
    SavedParseContext saved;
    auto root = std::make_unique<ParserShader>();
    GlazeworkLexer lexer(errors);
    ParseContext& context = CurrentParseContext();
    context.lexer = &lexer;
    context.shader = root.get();
    context.errors = &errors;
    context.target = target;
    GlazeworkParser::PushState();
    lexer.BeginText(text, length);
    const int result = GlazeworkParser::Parse();
    lexer.EndText();
    // Drops the pointers to the local lexer and to the tree before either goes out of scope or
    // changes owner. The saved outer context is restored after this, when the function returns.
    context = ParseContext{};
    if (result != 0)
        return nullptr;
    return root;
}

namespace {

// Adds loose vectors and matrices with buffer index -1, then each constant buffer with its
// members, and textures and buffers after MakeReady. Property names are recorded in the reference
// set along the way. Each constant buffer is also registered with the device, so even a call on a
// throwaway list has that effect.
void AddParsedParameterList(GpuProgramParameters& params, const ParserSubProgram& parsed,
                            PropertyNamesSet* references) {
    for (const ParserVectorParam& v : parsed.vectorParams)
        params.AddVectorParam(v.index, v.type, v.dimension, v.name.c_str(), -1, references);
    for (const ParserMatrixParam& m : parsed.matrixParams)
        params.AddMatrixParam(m.index, m.type, m.name.c_str(), m.rows, 4, -1, references);
    for (const ParserConstantBuffer& cb : parsed.constantBuffers) {
        // Bindings are matched to constant buffers by name. -1 stays if there is no match, and the
        // last match wins if there are several.
        int bind = -1;
        for (const ParserBufferParam& b : parsed.constantBufferBindings)
            if (b.name == cb.name)
                bind = b.index;
        // Rounds the size up to a multiple of 16: 20 becomes 32, 16 stays 16, and zero or a
        // negative size gives 0.
        const int size = cb.size <= 0 ? 0 : int((int64_t(cb.size) + 15) / 16 * 16);
        // The returned index ties the members added below to this buffer, and also finds the name
        // ID under which the device registers it.
        const int index = params.AddConstantBuffer(cb.name.c_str(), size, bind);
        GetGfxDevice().RegisterConstantBuffer(params.GetConstantBuffers()[size_t(index)].nameID,
                                              size);
        for (const ParserVectorParam& v : cb.vectorParams)
            params.AddVectorParam(v.index, v.type, v.dimension, v.name.c_str(), index, references);
        for (const ParserMatrixParam& m : cb.matrixParams)
            params.AddMatrixParam(m.index, m.type, m.name.c_str(), m.rows, 4, index, references);
    }
    params.MakeReady();
    for (const ParserTextureParam& t : parsed.textureParams)
        params.AddTextureParam(t.unit, t.samplerUnit, t.name.c_str(), t.dimension, references);
    for (const ParserBufferParam& b : parsed.bufferParams)
        params.AddBufferParam(b.index, b.name.c_str(), references);
}

// A program of this many variants or more makes each when first chosen (a keyword über-shader,
// most of whose combinations never draw); below it every variant is made with its shader.
constexpr size_t kVariantsMadeOnFirstUse = 32;

// The text up to the fragment part: variants alike there take the same vertex channels.
std::string_view VertexPart(const std::string& text) {
    // Returns a view into the given string, which must outlive it. Without the marker the view is
    // empty, and BuildPassPrograms takes empty to mean that the variant can't be matched with
    // another and must be made at once.
    const size_t at = text.find("#ifdef FRAGMENT");
    return at == std::string::npos ? std::string_view() : std::string_view(text).substr(0, at);
}

bool SameChannels(const ParserChannels& a, const ParserChannels& b) {
    return a.boundTargets == b.boundTargets && a.usedSources == b.usedSources &&
           std::equal(std::begin(a.source), std::end(a.source), std::begin(b.source));
}

} // namespace

// Gives a sub-program its vertex channels and parameters. Channels it already has are kept;
// otherwise the parsed ones are used, and if those are empty too, source 0 is bound to target 1 so
// that the map is never left empty.
void AddParsedParameters(SubProgram& sub, const ParserSubProgram& parsed,
                         PropertyNamesSet* references) {
    ChannelAssigns& channels = sub.GetChannels();
    if (channels.targetMap == 0)
        channels = ToChannelAssigns(parsed.channels);
    if (channels.targetMap == 0)
        channels.Bind(0, 1);
    // Every distinct parameter list of the variant (one, or one per fog mode).
    std::vector<GpuProgramParameters*> lists;
    // Fog modes may share one parameter list, so lists are compared by address. Without this, a
    // list shared by several modes would get every parameter once per mode.
    for (int fog = 0; fog < kProgramFogModeCount; ++fog)
        if (std::find(lists.begin(), lists.end(), &sub.GetParams(fog)) == lists.end())
            lists.push_back(&sub.GetParams(fog));
    for (GpuProgramParameters* params : lists)
        AddParsedParameterList(*params, parsed, references);
    // A program binding more textures than the device has units can not run.
    GpuProgram* gpu = sub.GetGpuProgram();
    // With 16 units, 16 textures pass and 17 mark the program as unsupported. BuildPassPrograms
    // reads the mark right after the build, so such a variant lands among the ones used only as a
    // last resort.
    if (gpu != nullptr && int(parsed.textureParams.size()) > gGraphicsCaps.maxTexUnits)
        gpu->notSupported = true;
}

SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            PropertyNamesSet& references) {
    auto* sub = new SubProgram(parsed.text.c_str(), errors);
    AddParsedParameters(*sub, parsed, &references);
    return sub;
}

// Builds one program from all its parsed variants. Variants are grouped by keyword mask, in order
// of first appearance, and each group is split into those that can run and the others. A group
// hands over its runnable variants, or the others if it has none.
Program* BuildPassPrograms(const ParserProgram& parsed, int kind, int gpuProgramID,
                           ShaderErrors& errors, PropertyNamesSet& references) {
    static const int kShadowsNative = ShaderKeywordMap::GetOrCreate("SHADOWS_NATIVE");
    struct Group {
        ShaderKeywordSet keywords;
        std::vector<SubProgram*> usable, other;
    };
    // A variant skipped further down may leave its group empty; such a group then adds nothing to
    // the program.
    std::vector<Group> groups;
    const bool nativeShadows =
        GetGfxDevice().GetRenderer() == kGfxRendererNone || gGraphicsCaps.hasNativeShadowMaps;
    // A vertex program of many variants makes its first runnable one now and each other one alike
    // in its vertex part when first chosen (a GLSL program holds both stages in its text).
    const bool deferring =
        kind == kProgramVertex && parsed.subPrograms.size() >= kVariantsMadeOnFirstUse;
    // The first variant made and found runnable serves as the model for deferring. Until there is
    // one, each variant is made at once, even when deferring is on. Both pointers stay valid
    // through the loop: the tree outlives it, and sub-programs are deleted only after it.
    const ParserSubProgram* firstMade = nullptr;
    const SubProgram* firstMadeSub = nullptr;
    for (const auto& parsedSub : parsed.subPrograms) {
        ShaderKeywordSet keywords;
        // The two 32-bit words form one range of keyword numbers: bit 3 of the low word is keyword
        // 3, and bit 3 of the high word is keyword 35.
        for (int bit = 0; bit < 32; ++bit) {
            if (parsedSub->keywordsLow & (1u << bit))
                keywords.Enable(bit);
            if (parsedSub->keywordsHigh & (1u << bit))
                keywords.Enable(bit + 32);
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.keywords.GetMask() == keywords.GetMask();
        });
        if (group == groups.end()) {
            groups.push_back(Group{keywords, {}, {}});
            group = groups.end() - 1;
        }
        // Variants that need native shadow maps are left out where the device has none. The null
        // renderer counts as having them.
        if (keywords.IsEnabled(kShadowsNative) && !nativeShadows)
            continue;
        if (!IsGpuProgramTextSupported(parsedSub->text.c_str()))
            continue;
        // A variant is deferred only if its vertex part and channels equal the model's, because it
        // is given the model's channels without being made. An empty vertex part rules it out, as
        // two texts without the marker would otherwise compare equal.
        if (deferring && firstMadeSub != nullptr && !VertexPart(parsedSub->text).empty() &&
            VertexPart(parsedSub->text) == VertexPart(firstMade->text) &&
            SameChannels(parsedSub->channels, firstMade->channels)) {
            // Its property names now, as a made variant records them.
            GpuProgramParameters names;
            // The list itself is thrown away; the call is made for the names it adds to the pass's
            // references, which would otherwise be incomplete until the variant is first chosen.
            AddParsedParameterList(names, *parsedSub, &references);
            // The deferred variant gets its own copy of the parsed data, because the parse tree
            // can be destroyed as soon as the shader is built.
            group->usable.push_back(new SubProgram(std::make_unique<ParserSubProgram>(*parsedSub),
                                                   firstMadeSub->GetChannels()));
            continue;
        }
        SubProgram* sub = BuildSubProgram(*parsedSub, errors, references);
        if (deferring && firstMadeSub == nullptr && sub->GetGpuProgram() != nullptr &&
            sub->GetGpuProgram()->IsSupported()) {
            firstMade = parsedSub.get();
            firstMadeSub = sub;
        }
        const GpuProgram* gpu = sub->GetGpuProgram();
        (gpu != nullptr && gpu->IsSupported() ? group->usable : group->other).push_back(sub);
    }
    // Counts both halves of every group, so the number given to the program can be larger than the
    // number of variants added below.
    size_t count = 0;
    for (const Group& g : groups)
        count += g.usable.size() + g.other.size();
    auto* program = new Program(int(count), kind);
    program->SetGpuProgramID(gpuProgramID);
    for (Group& g : groups) {
        // With one runnable and two other variants, the one is added and the two are deleted. With
        // none runnable, the others are all added and nothing is deleted.
        std::vector<SubProgram*>& taken = g.usable.empty() ? g.other : g.usable;
        std::vector<SubProgram*>& dropped = g.usable.empty() ? g.usable : g.other;
        for (SubProgram* sub : taken)
            program->AddSubProgram(sub, g.keywords);
        for (SubProgram* sub : dropped)
            delete sub;
    }
    return program;
}

// Builds an ordinary pass and returns it with a reference the caller takes over. The sub-shader is
// passed in only so that its property reference list can grow; the pass isn't added to it here.
Pass* BuildPass(const ParserPass& parsed, SubShader& subShader, ShaderErrors& errors) {
    auto* pass = new Pass(kPassNormal);
    PassState& state = pass->state;
    ConvertState(parsed.state, state);
    PropertyNamesSet& refs = pass->propertyReferences;
    std::vector<int>& subRefs = subShader.propertyReferences;
    for (const FloatValue* v : {&state.shininess, &state.alphaRef, &state.stencilRef,
                                &state.fogStart, &state.fogEnd, &state.fogDensity})
        ReferenceValue(refs, subRefs, *v);
    for (const VectorValue* v : {&state.color, &state.diffuse, &state.ambient, &state.specular,
                                 &state.emission, &state.fogColor})
        ReferenceColor(refs, subRefs, *v);

    pass->channels = ToChannelAssigns(parsed.state.channels);
    pass->hasExplicitChannels = parsed.state.channels.boundTargets != 0;
    pass->tags = parsed.state.tags;
    pass->name = parsed.state.name;

    // Slot 0 is skipped, and a null slot means the shader text gave no program of that kind.
    for (int kind = 1; kind < kProgramSlotCount; ++kind) {
        if (parsed.programs[kind] == nullptr)
            continue;
        Program* program = BuildPassPrograms(*parsed.programs[kind], kind,
                                             parsed.state.gpuProgramID, errors, refs);
        // An unusable program isn't attached, but the pass remembers that one was rejected, which
        // sets it apart from a pass that never had one. Its channels are still merged in below.
        if (program->IsUsable())
            state.SetProgram(kind, program);
        else
            state.programRejected = true;
        pass->programChannels |= program->ComputeChannels();
        // Gives up the reference held since the build, for attached and rejected programs alike.
        program->Release();
    }

    pass->stages.resize(parsed.textureStages.size());
    for (size_t i = 0; i < parsed.textureStages.size(); ++i) {
        const ParserTextureStage& from = parsed.textureStages[i];
        TextureStage& to = pass->stages[i];
        // Texture and matrix IDs are recorded for the pass only, while a constant colour also
        // reaches the sub-shader's list. An ID of -1 is ignored by Reference, so stages without a
        // texture or matrix need no test.
        to.textureID = from.texture;
        Reference(refs, from.texture, 80);
        to.matrixID = from.matrix;
        Reference(refs, from.matrix, 64);
        to.colorCombiner = from.colorCombiner;
        to.alphaCombiner = from.alphaCombiner;
        to.hasConstantColor = from.hasConstantColor;
        if (from.hasConstantColor) {
            to.constantColor = ToVectorValue(from.constantColor);
            ReferenceColor(refs, subRefs, to.constantColor);
        }
    }
    // Comes last, once the state has been converted and its programs attached.
    state.FindOrCreateDeviceStates(0, PropertySheet::Global());
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed) {
    auto* pass = new Pass(kPassGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    // -1 stands for a grab pass without a texture name; an empty name isn't interned.
    pass->grabTextureNameID = parsed.textureName.empty() ? -1 : InternName(parsed.textureName);
    return pass;
}

// Builds one sub-shader with its passes in source order. If any UsePass yields no pass, the whole
// sub-shader is given up and null returned; the caller then goes on with the others.
SubShader* BuildSubShaders(const ParserSubShader& parsed, ShaderLookup* lookup,
                           ShaderErrors& errors) {
    auto* subShader = new SubShader();
    for (const auto& parsedPass : parsed.passes) {
        switch (parsedPass->kind) {
        case kParserPass:
            subShader->AppendPass(
                BuildPass(static_cast<const ParserPass&>(*parsedPass), *subShader, errors));
            break;
        case kParserGrabPass:
            subShader->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            break;
        case kParserUsePass: {
            const std::string& text = static_cast<const ParserUsePass&>(*parsedPass).name;
            // The pass name follows the last slash, since shader names may contain slashes:
            // "Custom/Glow/BASE" splits into "Custom/Glow" and "BASE". The slash position is also
            // the length of the shader name, which is why 0 and anything above 255 are refused.
            const size_t slash = text.rfind('/');
            std::vector<Pass*> found;
            if (slash == std::string::npos || slash == 0) {
                AddErrorOnce(errors,
                             "UsePass: unable to separate shader/passname part in '" + text + "'",
                             -1, false);
            } else if (slash > 255) {
                // Shader names are at most 255 characters here.
                AddErrorOnce(errors, "UsePass: shader name too long in '" + text + "'", -1, false);
            } else if (lookup != nullptr) {
                const std::string shaderName = text.substr(0, slash);
                const std::string passName = text.substr(slash + 1);
                // The lookup may parse another shader, which changes the current name, so it is
                // kept here and put back right after.
                const std::string savedName = CurrentShaderName();
                RuntimeShader* other = lookup->FindShader(shaderName);
                SetCurrentShaderName(savedName);
                // Only the other shader's first sub-shader is searched for the pass.
                if (other != nullptr && other->GetSubShaderCount() > 0)
                    other->GetSubShader(0).CollectPassesByName(passName, found);
            }
            // Also reached without a lookup, or when the shader or pass isn't found; those cases
            // add no error record here.
            if (found.empty()) {
                delete subShader;
                return nullptr;
            }
            // Each collected pass carries the reference the sub-shader now takes over.
            for (Pass* pass : found)
                subShader->AppendPass(pass);
            break;
        }
        default:
            break;
        }
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

// Returns a new shader owned by the caller, never null, though possibly without sub-shaders.
// Lookup may be null: every UsePass then drops its sub-shader, and any fallback or dependency is
// reported as not found.
RuntimeShader* BuildShaderFromParseTree(const ParserShader& tree, ShaderLookup* lookup,
                                        ShaderErrors& errors) {
    if (lookup != nullptr)
        lookup->ResetShaderList();
    auto* shader = new RuntimeShader();
    // A shader naming itself as fallback gets a warning and no fallback name, so the fallback step
    // below is skipped. The test for empty keeps an unnamed shader without a fallback from being
    // warned about.
    if (tree.fallback.empty() || tree.fallback != tree.name) {
        shader->fallbackName = tree.fallback;
    } else {
        AddErrorOnce(errors,
                     FormatString("can't fallback to the same shader name '%s'", tree.name.c_str()),
                     0, true);
    }
    shader->customEditorName = tree.customEditor;
    shader->dependencies = tree.dependencies;

    PropertySheet& defaults = shader->GetDefaultProperties();
    for (const ParserProperty& property : tree.properties) {
        const int id = InternName(property.name);
        switch (property.kind) {
        case kParserPropColor:
            // Colours and vectors store the same four numbers; a colour's ID is also registered as
            // a colour property, before its value is set.
            defaults.AddColorProperty(id);
            defaults.SetVector(id, property.defaultValue);
            break;
        case kParserPropVector:
            defaults.SetVector(id, property.defaultValue);
            break;
        case kParserPropFloat:
        case kParserPropRange:
            // Floats and ranges keep their default in the first component.
            defaults.SetFloat(id, property.defaultValue[0]);
            break;
        case kParserPropTexture: {
            TexEnv env;
            env.declaredDimension = property.texture.dimension;
            env.dimension = property.texture.dimension;
            env.defaultNameID = InternName(property.texture.defaultTexture);
            env.texGen = property.texture.texGenMode;
            if (!property.texture.matrixName.empty())
                env.matrixName = InternName(property.texture.matrixName);
            defaults.SetTexEnv(id, env);
            break;
        }
        default:
            break;
        }
    }

    // Taken before any lookup can change the current name, then used to restore it and to label
    // the messages.
    const std::string shaderName = CurrentShaderName();
    for (const auto& parsed : tree.subShaders) {
        SubShader* sub = BuildSubShaders(*parsed, lookup, errors);
        if (sub != nullptr)
            shader->AddSubShader(sub);
    }

    if (!shader->fallbackName.empty()) {
        // The fallback's sub-shaders are copied in behind the shader's own, sharing their passes.
        // A missing fallback only prints a message and the build goes on.
        RuntimeShader* fallback =
            lookup != nullptr ? lookup->FindShader(shader->fallbackName) : nullptr;
        SetCurrentShaderName(shaderName);
        if (fallback != nullptr && fallback != shader) {
            for (int i = 0; i < fallback->GetSubShaderCount(); ++i)
                shader->AddSubShader(new SubShader(fallback->GetSubShader(i)));
        } else {
            PrintConsole("Shader '%s': fallback shader '%s' not found\n", shaderName.c_str(),
                         shader->fallbackName.c_str());
        }
    }
    // Dependencies are looked up only to report missing ones; the shader keeps them by name, not
    // as pointers.
    for (const auto& [name, dependency] : shader->dependencies) {
        RuntimeShader* found = lookup != nullptr ? lookup->FindShader(dependency) : nullptr;
        SetCurrentShaderName(shaderName);
        if (found == nullptr)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", shaderName.c_str(),
                         name.c_str(), dependency.c_str());
    }

    // Runs after the fallback copies are added, so that they are tested too, and before the loop
    // below, so that channels and state IDs come only from sub-shaders that remain. The default
    // values must be set by now, as all these steps may read them.
    shader->PruneUnsupportedSubShaders(shaderName.c_str());
    for (int i = 0; i < shader->GetSubShaderCount(); ++i) {
        SubShader& sub = shader->GetSubShader(i);
        sub.ComputeChannels(defaults);
        for (int p = 0; p < sub.GetPassCount(); ++p) {
            PassState& state = sub.GetPass(p)->state;
            state.CollectStatePropertyIDs(defaults);
            // Merges the IDs of all passes without duplicates, in order of first appearance: 5, 7
            // and then 7, 9 give 5, 7, 9.
            for (int id : state.GetStatePropertyIDs())
                if (std::find(shader->statePropertyIDs.begin(), shader->statePropertyIDs.end(),
                              id) == shader->statePropertyIDs.end())
                    shader->statePropertyIDs.push_back(id);
        }
    }
    return shader;
}

// Runs the whole path from text to shader and returns a shader the caller owns, or null. If a tree
// is asked for, it is handed over whenever parsing succeeds, even if the result is null, and reset
// when parsing fails.
RuntimeShader* CreateRuntimeShaderFromText(const char* text, size_t length, ShaderLookup* lookup,
                                           std::unique_ptr<ParserShader>* outTree,
                                           ShaderErrors& errors, int target) {
    errors.ClearUnkept();
    std::unique_ptr<ParserShader> tree = ParseShaderText(text, length, target, errors);
    if (tree == nullptr) {
        if (outTree != nullptr)
            outTree->reset();
        return nullptr;
    }
    // Refers to the tree object itself, so it stays valid when ownership moves to the caller on
    // the next step.
    const ParserShader& parsed = *tree;
    if (outTree != nullptr)
        *outTree = std::move(tree);
    // Stops on errors recorded up to the end of parsing. Errors added during the build, such as a
    // bad UsePass, don't stop it by themselves: the result then depends on whether any sub-shader
    // is left.
    if (HasErrorRecords(errors))
        return nullptr;
    RuntimeShader* shader = BuildShaderFromParseTree(parsed, lookup, errors);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    // A shader that turned its fallback off gets no warning when nothing can run; the result is
    // null either way.
    if (!parsed.fallbackOff)
        AddErrorOnce(errors, "No subshaders can run on this graphics card", -1, true);
    delete shader;
    return nullptr;
}

} // namespace Glazework
