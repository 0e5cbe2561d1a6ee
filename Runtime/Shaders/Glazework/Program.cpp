/*
 * Makes the compiled variants of a pass's programs and picks the one that best fits a set of
 * shader keywords. A variant is made at once from source text or, when it holds a parsed form, on
 * the first call that needs its GPU program or parameters. A program owns its variants and keeps
 * their keyword sets in a parallel list with the same indexes. A lookup tries a hash table keyed
 * by keyword mask, then falls back to scoring and stores the result. Stored results are not
 * revisited, so variants have to be added before the first lookup.
 */
#include "Shaders/Glazework/Program.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "Shaders/Glazework/ParseTree.h"
#include "Shaders/Glazework/ShaderBuild.h"

#include <algorithm>
#include <climits>

namespace Glazework {

SubProgram::SubProgram(const char* source, ShaderErrors& errors) {
    Create(source, errors);
}

// Nothing is compiled here: the non-null parsed form is what marks the variant as deferred.
SubProgram::SubProgram(std::unique_ptr<ParserSubProgram> parsed, const ChannelAssigns& channels)
    : m_Channels(channels), m_Parsed(std::move(parsed)) {}

void SubProgram::MakeDeferred() const {
    // Moving the parsed form out first ends the deferred state, so a getter called on this variant
    // while its parameters are being added does not start the making again.
    const std::unique_ptr<ParserSubProgram> parsed = std::move(m_Parsed);
    ShaderErrors errors;
    Create(parsed->text.c_str(), errors);
    // The property names were recorded when the shader was built.
    AddParsedParameters(const_cast<SubProgram&>(*this), *parsed, nullptr);
    for (const ShaderErrors::Entry& entry : errors.Entries())
        if (!entry.warning)
            PrintConsole("Shader variant made on first use: %s\n", entry.message.c_str());
}

// Const because the getters reach it through MakeDeferred; the members it fills are mutable for
// that reason.
void SubProgram::Create(const char* source, ShaderErrors& errors) const {
    GpuProgramCreationOutput output;
    m_GpuProgram = CreateGpuProgramFromText(source, output);
    // The GLSL maker reports kind 1: it needs one parameter list per fog mode.
    const bool separate = output.programKind == 1;
    GpuProgramParameters* first = output.params;
    output.params = nullptr; // the variant keeps the maker's list as its slot-0 list
    if (first == nullptr)
        first = new GpuProgramParameters();
    // All four slots are filled whatever the maker returned, so GetParams can dereference any of
    // them. Without separate lists, slots 1 to 3 point to the list of slot 0.
    m_Params[0] = first;
    for (int i = 1; i < kProgramFogModeCount; ++i)
        m_Params[i] = separate ? new GpuProgramParameters() : first;
    if (output.channelAssigns != nullptr)
        m_Channels = *output.channelAssigns;
    if (output.errors != nullptr)
        errors.Append(*output.errors);
}

SubProgram::~SubProgram() {
    if (IsDeferred())
        return; // nothing made

    if (m_GpuProgram != nullptr)
        GetGfxDevice().DestroyGpuProgram(m_GpuProgram);
    // Slots may share a list, so one is deleted only if no earlier slot holds the same pointer:
    // one delete for a shared list, four for separate ones.
    for (int i = 0; i < kProgramFogModeCount; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || m_Params[j] == m_Params[i];
        if (!seen)
            delete m_Params[i];
    }
}

Program::Program(int expectedVariants, int kind) : m_Kind(kind) {
    m_SubPrograms.reserve(size_t(std::max(expectedVariants, 0)));
    m_Keywords.reserve(size_t(std::max(expectedVariants, 0)));
    // 32 is also the smallest size CacheInsert works with, and a power of two, as the probe mask
    // requires.
    m_Cache.assign(32, CacheEntry{0, nullptr, false});
}

Program::~Program() {
    // The device is told first: it may hold the variant in a recorded display list.
    GfxDevice& device = GetGfxDevice();
    for (SubProgram* sub : m_SubPrograms) {
        if (sub == nullptr)
            continue;
        device.DestroySubProgram(reinterpret_cast<ShaderLab_SubProgram*>(sub));
        delete sub;
    }
}

void Program::AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords) {
    if (subProgram == nullptr)
        return;
    // Set before the support check, so a rejected variant counts too. A single rejection makes
    // IsUsable false, even when other variants were kept.
    m_HasVariants = true;
    // A deferred variant's text was found runnable here; it is made when first chosen.
    if (subProgram->IsDeferred()) {
        m_SubPrograms.push_back(subProgram);
        m_Keywords.push_back(keywords);
        return;
    }
    const GpuProgram* gpu = subProgram->GetGpuProgram();
    if ((gpu != nullptr && gpu->IsSupported()) || GetGfxDevice().GetRenderer() == 4) {
        m_SubPrograms.push_back(subProgram);
        m_Keywords.push_back(keywords);
        return;
    }
    m_SomeVariantUnsupported = true;
    delete subProgram;
}

SubProgram* Program::ChooseVariant(const ShaderKeywordSet& requested) const {
    const uint64_t wanted = requested.GetMask();
    int best = INT_MIN;
    SubProgram* choice = nullptr;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i) {
        const uint64_t has = m_Keywords[i].GetMask();
        // For requested {A, B}, a variant {A} scores 1, one without keywords 0, and {A, B, C}
        // scores 2 - 16 = -14.
        const int score =
            __builtin_popcountll(wanted & has) - 16 * __builtin_popcountll(has & ~wanted);
        if (score > best) {
            best = score;
            choice = m_SubPrograms[i];
        }
    }
    return choice;
}

namespace {
// Buckets are taken from the low bits, so the high keyword bits are folded down; otherwise masks
// differing only in bit 40 would all start at the same bucket.
size_t HashKey(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return size_t(key);
}
} // namespace

// The key must be absent, as no check for duplicates is made. With 15 entries stored, the next one
// gives 16 * 2 >= 32 and the table grows to 64 buckets.
void Program::CacheInsert(uint64_t key, SubProgram* value) {
    // Keep the table less than half full: rebuild at the smallest fitting power of two.
    size_t buckets = 32;
    while ((m_CacheCount + 1) * 2 >= buckets)
        buckets *= 2;
    if (buckets != m_Cache.size()) {
        std::vector<CacheEntry, LabelAllocator<CacheEntry, kMemSTL>> old(
            buckets, CacheEntry{0, nullptr, false});
        old.swap(m_Cache);
        // A bucket depends on the table size, so each used entry is placed anew; the entry count
        // stays the same.
        for (const CacheEntry& e : old)
            if (e.used)
                Place(e.key, e.value);
    }
    Place(key, value);
    ++m_CacheCount;
}

// Linear probing with wrap-around, which ends because CacheInsert keeps free buckets in the table.
void Program::Place(uint64_t key, SubProgram* value) {
    const size_t mask = m_Cache.size() - 1;
    size_t i = HashKey(key) & mask;
    while (m_Cache[i].used)
        i = (i + 1) & mask;
    m_Cache[i] = CacheEntry{key, value, true};
}

SubProgram* Program::FindSubProgram(const ShaderKeywordSet& requested, bool* outFallback) {
    if (outFallback != nullptr)
        *outFallback = false;
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    const uint64_t key = requested.GetMask();
    const size_t mask = m_Cache.size() - 1;
    // The used flag, not the key or value, ends the probe: mask 0 is the real key of an empty
    // keyword set, and a null choice can be stored as well.
    for (size_t i = HashKey(key) & mask; m_Cache[i].used; i = (i + 1) & mask)
        if (m_Cache[i].key == key)
            return m_Cache[i].value;
    ++m_ScoringCount;
    SubProgram* choice = ChooseVariant(requested);
    CacheInsert(key, choice);
    return choice;
}

uint32_t Program::ComputeChannels() {
    static const int kShadowDepth = ShaderKeywordMap::GetOrCreate("SHADOWS_DEPTH");
    static const int kShadowCube = ShaderKeywordMap::GetOrCreate("SHADOWS_CUBE");
    static const int kShadowScreen = ShaderKeywordMap::GetOrCreate("SHADOWS_SCREEN");
    m_UsesShadowKeywords = false;
    uint32_t channels = 0;
    // Reading the channels does not make a deferred variant, so this walk compiles nothing.
    for (size_t i = 0; i < m_SubPrograms.size(); ++i) {
        const ShaderKeywordSet& k = m_Keywords[i];
        if (k.IsEnabled(kShadowDepth) || k.IsEnabled(kShadowCube) || k.IsEnabled(kShadowScreen))
            m_UsesShadowKeywords = true;
        channels |= m_SubPrograms[i]->GetChannels().sourceMap;
    }
    return channels;
}

void Program::BindTexGenChannels(const SubProgram& subProgram, ChannelAssigns& channels,
                                 const PropertySheet& sheet) {
    const std::vector<TextureParameter>& textures = subProgram.GetParams(0).GetTextureParams();
    for (size_t i = 0; i < textures.size(); ++i) {
        int dimension = 0;
        int texGen = 0;
        sheet.GetTexEnvForShader(textures[i].nameID, dimension, texGen);
        // The position in the texture list picks the input: texture 0 binds input 5, texture 2
        // input 7, and positions that would reach kInputCount are left out.
        if (texGen == 1 || texGen == 4 || texGen == 5)
            channels.Bind(1, 3);
        else if (texGen != 2 && int(i) + 5 < ChannelAssigns::kInputCount)
            channels.Bind(3, int(i) + 5);
    }
}

} // namespace Glazework
