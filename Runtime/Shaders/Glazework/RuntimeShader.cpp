/*
 * Holds the sub-shaders of a shader, drops those that cannot run and chooses the one to draw with.
 * Sub-shaders share reference-counted passes, while a run-time shader owns its sub-shaders and
 * holds a reference to its default property sheet. Pruning belongs before selection, because
 * selection stores indexes into the sub-shader list. Selection refreshes the flags of each
 * sub-shader from its passes and tags, applies the LOD limit and takes the queue from the active
 * sub-shader. The global LOD limit and the fixed-function switch are shared by all shaders.
 */
#include "Shaders/Glazework/RuntimeShader.h"

#include "Core/Log/LogMessage.h"
#include "Shaders/Glazework/Program.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Glazework {

namespace {

// Starts without a limit; it applies to shaders whose own maximumLOD is -1.
int g_GlobalMaximumLOD = INT_MAX;
bool g_FixedFunction = true;

struct QueueName {
    const char* name;
    int value;
};
// Names are upper-case because ParseQueueName raises its input before comparing. No name is a
// prefix of another, so at most one row can match a text.
const QueueName kQueueNames[] = {{"BACKGROUND", 1000},
                                 {"GEOMETRY", 2000},
                                 {"ALPHATEST", 2450},
                                 {"TRANSPARENT", 3000},
                                 {"OVERLAY", 4000}};

// The value is compared without regard to case; a missing tag never matches.
bool TagIs(const TagMap& tags, const char* key, const char* value) {
    const int id = FindTag(tags, key);
    return id != -1 && strcasecmp(GetShaderTagName(id), value) == 0;
}

bool IsShadowPass(const Pass& pass) {
    return TagIs(pass.tags, "LIGHTMODE", "SHADOWCASTER") ||
           TagIs(pass.tags, "LIGHTMODE", "SHADOWCOLLECTOR");
}

// The fallback is returned both for a missing tag and for an unknown name, but only the unknown
// name logs an error.
int QueueOfTag(const TagMap& tags, int fallback) {
    const int value = FindTag(tags, "QUEUE");
    if (value == -1)
        return fallback;
    int queue = fallback;
    if (!ParseQueueName(GetShaderTagName(value), queue)) {
        ONDRA_ERROR(std::string("Undefined Queue: '") + GetShaderTagName(value) + "'");
        return fallback;
    }
    return queue;
}

} // namespace

// Accepts a queue name in any case, alone or followed directly by a signed offset: "Geometry"
// gives 2000, "Geometry+100" 2100 and "Transparent-1" 2999. On failure outQueue is left untouched.
bool ParseQueueName(const char* text, int& outQueue) {
    if (text == nullptr)
        return false;
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    for (const QueueName& row : kQueueNames) {
        const size_t length = std::strlen(row.name);
        if (upper.compare(0, length, row.name) != 0)
            continue;
        if (upper.size() == length) {
            outQueue = row.value;
            return true;
        }
        const char* start = upper.c_str() + length;
        char* end = nullptr;
        errno = 0;
        const long offset = std::strtol(start, &end, 10);
        // No digits after the name means no match, so "GeometryX" is refused. Text after the
        // digits is ignored: "Geometry+1x" gives 2001.
        if (end != start) {
            const long long queue = (long long)row.value + offset;
            outQueue = int(queue > INT_MAX ? INT_MAX : queue < INT_MIN ? INT_MIN : queue);
            return true;
        }
    }
    return false;
}

int GetGlobalMaximumShaderLOD() {
    return g_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLOD(int lod) {
    g_GlobalMaximumLOD = lod;
}

bool DeviceHasFixedFunction() {
    return g_FixedFunction;
}

void SetDeviceHasFixedFunction(bool on) {
    g_FixedFunction = on;
}

// Sub-shaders.

SubShader::SubShader(const SubShader& other)
    : tags(other.tags), lod(other.lod), channels(other.channels),
      mayCastShadows(other.mayCastShadows), shadowCasterPass(other.shadowCasterPass),
      shadowCollectorPass(other.shadowCollectorPass), m_Passes(other.m_Passes),
      m_CountedPasses(int(other.m_Passes.size())) {
    // The copy shares the passes instead of duplicating them, so it needs its own reference to
    // each; the destructor gives it back.
    for (Pass* pass : m_Passes)
        pass->AddRef();
}

SubShader::~SubShader() {
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Takes an additional reference and puts the pass in front, so passes added one after another end
// up in reverse order. Pass indexes found earlier shift by one.
void SubShader::AddPass(Pass* pass) {
    if (pass == nullptr)
        return;
    pass->AddRef();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_CountedPasses;
}

// Takes over the caller's reference, unlike AddPass, and keeps the order of the calls. It suits
// passes from CollectPassesByName, which come with a reference already taken.
void SubShader::AppendPass(Pass* pass) {
    if (pass == nullptr)
        return;
    m_Passes.push_back(pass);
    ++m_CountedPasses;
}

// Derives the flags, shadow pass indexes and own queue from the current passes and tags, so it has
// to run again after either changes. A forward-add pass sets no render path bit by itself.
void SubShader::ComputeRenderPathFlags() {
    static const int kShadowKeywords[] = {ShaderKeywordMap::GetOrCreate("SHADOWS_DEPTH"),
                                          ShaderKeywordMap::GetOrCreate("SHADOWS_CUBE"),
                                          ShaderKeywordMap::GetOrCreate("SHADOWS_SCREEN")};
    renderPathFlags = 0;
    hasForwardAdd = false;
    forwardAddShadows = false;
    bool sawAlways = false;
    for (Pass* pass : m_Passes) {
        switch (pass->ComputeLightMode()) {
        case kLightModeVertex:
            renderPathFlags |= kRenderPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            renderPathFlags |= kRenderPathVertexLitLightmaps;
            break;
        case kLightModeForwardBase:
            renderPathFlags |= kRenderPathForward;
            break;
        case kLightModeForwardAdd: {
            hasForwardAdd = true;
            // The mere presence of the tag is enough, whatever its value. Otherwise one variant in
            // any slot with one of the shadow keywords decides it.
            bool shadows = FindTag(pass->tags, "SHADOWSUPPORT") != -1;
            for (int slot = 1; slot < kProgramSlotCount && !shadows; ++slot) {
                const Program* program = pass->state.GetProgram(slot);
                for (int v = 0; program != nullptr && v < program->GetVariantCount(); ++v)
                    for (int keyword : kShadowKeywords)
                        shadows = shadows || program->GetVariantKeywords(v).IsEnabled(keyword);
            }
            forwardAddShadows = forwardAddShadows || shadows;
            break;
        }
        case kLightModePrePassBase:
        case kLightModePrePassFinal:
            renderPathFlags |= kRenderPathDeferred;
            break;
        case kLightModeAlways:
            sawAlways = true;
            break;
        default:
            break;
        }
    }
    // Passes that are always drawn count only when no other pass has set a render path.
    if (renderPathFlags == 0 && sawAlways)
        renderPathFlags = 5;
    shadowCasterPass = FindPassByLightMode(kLightModeShadowCaster);
    shadowCollectorPass = FindPassByLightMode(kLightModeShadowCollector);
    if (TagIs(tags, "ForceNoShadowCasting", "true"))
        mayCastShadows = false;
    // Stays -1 for a missing or unreadable queue tag, which makes GetSubShaderQueue fall back to
    // the queue of the shader.
    ownQueue = -1;
    if (FindTag(tags, "QUEUE") != -1)
        ownQueue = QueueOfTag(tags, -1);
}

// Compares the tag text, not the computed light mode, so a pass without a LIGHTMODE tag is not
// found. Returns the first match, or -1.
int SubShader::FindPassByLightMode(int lightMode) const {
    for (int i = 0; i < m_CountedPasses && i < int(m_Passes.size()); ++i)
        if (TagIs(m_Passes[size_t(i)]->tags, "LIGHTMODE", LightModeName(lightMode)))
            return i;
    return -1;
}

// Appends to the list without clearing it, and takes a reference to each match that the receiver
// must release or hand on. Pass names are upper-case and compared exactly, so the name must be
// upper-case too.
void SubShader::CollectPassesByName(const std::string& name, std::vector<Pass*>& out) const {
    for (Pass* pass : m_Passes) {
        if (pass->name == name) {
            pass->AddRef();
            out.push_back(pass);
        }
    }
}

uint32_t SubShader::ComputeChannels(const PropertySheet& sheet) {
    channels = 0;
    for (Pass* pass : m_Passes)
        channels |= pass->ComputeChannels(sheet);
    return channels;
}

void SubShader::ReleaseDeviceResources() {
    for (Pass* pass : m_Passes)
        pass->ReleaseDeviceResources();
}

// Changes the pass list as it checks. On false some passes may already be gone, so the sub-shader
// is to be discarded, as PruneUnsupportedSubShaders does.
bool SubShader::IsSupported(const PropertySheet& defaults, const char* shaderName) {
    if (m_Passes.empty())
        return true;
    bool removed = false;
    for (size_t i = 0; i < m_Passes.size();) {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(defaults, shaderName)) {
            ++i;
            continue;
        }
        // A failing shadow pass stays in the list and does not by itself make the sub-shader
        // unsupported.
        if (IsShadowPass(*pass)) {
            --m_CountedPasses;
            ++i;
            continue;
        }
        // Without fixed function the failing pass is removed with a warning and the check goes on.
        // With it, a failing pass ends the check at once, except a VertexLMRGBM pass, which is
        // removed silently.
        if (!DeviceHasFixedFunction()) {
            PrintConsole("WARNING: Shader ");
            PrintConsole("Unsupported: '%s' - Pass '%s' removed.\n", shaderName,
                         pass->name.c_str());
        } else if (!TagIs(pass->tags, "LIGHTMODE", "VertexLMRGBM")) {
            return false;
        }
        pass->Release();
        // The next pass moves into position i, so the index is not advanced here.
        m_Passes.erase(m_Passes.begin() + long(i));
        --m_CountedPasses;
        removed = true;
    }
    if (!removed)
        return true;
    if (m_Passes.empty()) {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    // After a removal the sub-shader survives only if all remaining passes are shadow passes. A
    // failed forward pass beside a working shadow caster, without fixed function, leaves such a
    // sub-shader.
    for (Pass* pass : m_Passes) {
        if (!IsShadowPass(*pass)) {
            PrintConsole("WARNING: Shader ");
            PrintConsole("Unsupported: '%s' - Has unsupported passes\n", shaderName);
            return false;
        }
    }
    onlyShadowPassesLeft = true;
    return true;
}

// Run-time shaders.

RuntimeShader::RuntimeShader() : m_Defaults(new PropertySheet()) {}

RuntimeShader::~RuntimeShader() {
    m_Defaults->Release();
    for (SubShader* subShader : m_SubShaders)
        delete subShader;
}

void RuntimeShader::PruneUnsupportedSubShaders(const char* shaderName) {
    // Walks backwards so that erasing an entry does not shift those still to be checked. Indexes
    // stored by an earlier selection no longer hold after a removal.
    for (size_t i = m_SubShaders.size(); i-- > 0;) {
        if (m_SubShaders[i]->IsSupported(*m_Defaults, shaderName))
            continue;
        delete m_SubShaders[i];
        m_SubShaders.erase(m_SubShaders.begin() + long(i));
    }
}

// Picks the active sub-shader and, for each of the four render paths, the first sub-shader within
// the LOD limit that serves it, or -1.
void RuntimeShader::SelectActiveSubShader() {
    for (SubShader* subShader : m_SubShaders)
        subShader->ComputeRenderPathFlags();
    const int limit = maximumLOD == -1 ? g_GlobalMaximumLOD : maximumLOD;
    static const uint32_t kPathBits[4] = {kRenderPathVertexLit, kRenderPathVertexLitLightmaps,
                                          kRenderPathForward, kRenderPathDeferred};
    m_ActiveSubShader = -1;
    for (int path = 0; path < 4; ++path) {
        m_RenderPathSubShaders[path] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i) {
            const SubShader& s = *m_SubShaders[i];
            if (s.lod > limit)
                continue;
            // The first sub-shader within the limit becomes active, whether or not it serves a
            // path. With a limit of 200 and LODs 400, 200 and 100, that is index 1.
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = int(i);
            if (s.renderPathFlags & kPathBits[path]) {
                m_RenderPathSubShaders[path] = int(i);
                break;
            }
        }
        // The forward and deferred paths give way to a lower path served by an earlier sub-shader.
        // With vertex-lit at index 0 and forward at index 1, the forward entry goes back to -1;
        // with both at index 0 it stays.
        if (path >= 2 && m_RenderPathSubShaders[path] != -1) {
            for (int lower = 0; lower < path; ++lower) {
                const int index = m_RenderPathSubShaders[lower];
                if (index != -1 && index < m_RenderPathSubShaders[path]) {
                    m_RenderPathSubShaders[path] = -1;
                    break;
                }
            }
        }
    }
    // When no LOD fits, the first sub-shader is used regardless of the limit.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;
    queue = 2000;
    ignoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const SubShader& active = GetActiveSubShader();
    queue = QueueOfTag(active.tags, 2000);
    ignoreProjector = TagIs(active.tags, "IGNOREPROJECTOR", "true");
}

// Without activeOnly the first sub-shader that has the tag answers, even if it is not the active
// one. Returns the ID of the tag's value, or -1.
int RuntimeShader::GetTag(int keyID, bool activeOnly) const {
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly) {
        auto it = GetActiveSubShader().tags.find(keyID);
        return it != GetActiveSubShader().tags.end() ? it->second : -1;
    }
    for (const SubShader* s : m_SubShaders) {
        auto it = s->tags.find(keyID);
        if (it != s->tags.end())
            return it->second;
    }
    return -1;
}

int RuntimeShader::GetSubShaderQueue(int index) const {
    if (index < 0 || index >= int(m_SubShaders.size()))
        return queue;
    const int own = m_SubShaders[size_t(index)]->ownQueue;
    return own != -1 ? own : queue;
}

// The pointer refers to the string stored in the shader, so it is good only while that entry
// exists unchanged.
const char* RuntimeShader::FindDependency(const std::string& name) const {
    for (const auto& [dependency, shader] : dependencies)
        if (dependency == name)
            return shader.c_str();
    return nullptr;
}

// The caller owns the copy and may change it without affecting the defaults.
PropertySheet* RuntimeShader::CloneDefaultProperties() const {
    return new PropertySheet(*m_Defaults);
}

// Covers the passes of all sub-shaders, not just the active one. The key must have been computed
// from this sheet, since an entry that already exists under the key is reused without looking at
// the values.
void RuntimeShader::PrepareDeviceStates(uint32_t key, const PropertySheet& sheet) {
    for (SubShader* s : m_SubShaders)
        for (int i = 0; i < s->GetPassCount(); ++i)
            s->GetPass(i)->state.FindOrCreateDeviceStates(key, sheet);
}

void RuntimeShader::ReleaseDeviceResources() {
    for (SubShader* s : m_SubShaders)
        s->ReleaseDeviceResources();
}

} // namespace Glazework
