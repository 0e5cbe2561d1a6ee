/*
 * Keeps the registered lights in a linked list, chooses the lights for each object and uploads
 * that choice to the device. Selection ranks the candidates by importance, splits them into a main
 * light, additive lights, vertex lights and spherical harmonics, and appends a record with
 * trailing pointers to a byte buffer. The setup functions read such records, so the pointer order
 * and the two fade values are a contract between both halves. The pointers refer into the
 * ActiveLights array, which has to stay in place while records are in use.
 */
#include "Lights/LightManager.h"
#include "Lights/LightsInternal.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Lights/ActiveLights.h"
#include "Lights/Light.h"
#include "Lights/LightProbes.h"
#include "Lights/LightRenderCaps.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

LightManager* g_LightManager = nullptr;
int g_VertexLightKeyword = -1;

ColorRGBAf WorkingSpaceColor(const ColorRGBAf& c) {
    // Red, green and blue are converted; alpha passes through unchanged.
    if (GetActiveColorSpace() != 1)
        return c;
    return ColorRGBAf(LightGammaToLinear(c.r), LightGammaToLinear(c.g), LightGammaToLinear(c.b),
                      c.a);
}

// Expects prev >= cur >= next. The result nears 0 as a light approaches the rank below it, so it
// is already dim when the two swap places: 1.0, 0.6 and 0.4 give 0.2 / 0.601, about 0.33. The
// small addend keeps three equal values from dividing by zero.
float FadeBetween(float prev, float cur, float next) {
    const float fade = (cur - next) / (prev - next + 0.001f);
    return std::clamp(fade, 0.0f, 1.0f);
}

// Returns an offset and not a pointer because a later append may reallocate the buffer. The bytes
// are copied raw, so T has to be trivially copyable.
template <class T> std::size_t AppendBytes(std::vector<std::uint8_t>& out, const T& value) {
    const std::size_t offset = out.size();
    out.resize(offset + sizeof(T));
    std::memcpy(out.data() + offset, &value, sizeof(T));
    return offset;
}

// Has to come right after the header's AppendBytes, because GetLights reads the pointers directly
// behind the struct.
void AppendPointers(std::vector<std::uint8_t>& out, const std::vector<const ActiveLight*>& ptrs) {
    const std::size_t offset = out.size();
    out.resize(offset + ptrs.size() * sizeof(const ActiveLight*));
    if (!ptrs.empty())
        std::memcpy(out.data() + offset, ptrs.data(), ptrs.size() * sizeof(const ActiveLight*));
}

} // namespace

// --- the manager ---

LightManager::LightManager() = default;

// RemoveLight moves m_First on, which ends the loop, and clears the links stored in each light.
// The lights themselves are not deleted, as the list does not own them.
LightManager::~LightManager() {
    while (m_First != nullptr)
        RemoveLight(*m_First);
}

void LightManager::AddLight(Light& light) {
    // Linking a light twice would break the chain; unlinking it first turns a repeated add into a
    // move to the end.
    if (light.m_InManagerList)
        RemoveLight(light);
    light.m_ManagerPrev = m_Last;
    light.m_ManagerNext = nullptr;
    light.m_InManagerList = true;
    if (m_Last != nullptr)
        m_Last->m_ManagerNext = &light;
    else
        m_First = &light;
    m_Last = &light;
}

// A light that is not linked is left alone, so a second removal does nothing. Removal also clears
// the light's own links, so a loop that removes lights has to fetch Next before it does so.
void LightManager::RemoveLight(Light& light) {
    if (!light.m_InManagerList)
        return;
    if (light.m_ManagerPrev != nullptr)
        light.m_ManagerPrev->m_ManagerNext = light.m_ManagerNext;
    else if (m_First == &light)
        m_First = light.m_ManagerNext;
    if (light.m_ManagerNext != nullptr)
        light.m_ManagerNext->m_ManagerPrev = light.m_ManagerPrev;
    else if (m_Last == &light)
        m_Last = light.m_ManagerPrev;
    light.m_ManagerPrev = nullptr;
    light.m_ManagerNext = nullptr;
    light.m_InManagerList = false;
}

Light* LightManager::First() const {
    return m_First;
}

Light* LightManager::Next(const Light& light) const {
    return light.m_ManagerNext;
}

// Walks the whole list, so the cost grows with the number of lights.
int LightManager::Count() const {
    int n = 0;
    for (Light* l = m_First; l != nullptr; l = l->m_ManagerNext)
        ++n;
    return n;
}

void LightManager::CollectLightsOfType(std::vector<Light*>& out, int type, int layer) const {
    out.clear();
    // The output is already cleared, so a layer without a mask bit gives an empty list and never
    // reaches the shift.
    if (layer < 0 || layer > 31)
        return;
    for (Light* l = m_First; l != nullptr; l = l->m_ManagerNext)
        if (l->GetType() == type && (l->GetCullingMask() & (1u << layer)) != 0)
            out.push_back(l);
}

// Needs CreateLightManager to have run. Before that, and after DestroyLightManager, use
// GetLightManagerPtr, which then returns null.
LightManager& GetLightManager() {
    return *g_LightManager;
}

LightManager* GetLightManagerPtr() {
    return g_LightManager;
}

void CreateLightManager() {
    if (g_LightManager == nullptr)
        g_LightManager = new LightManager();
}

void DestroyLightManager() {
    delete g_LightManager;
    g_LightManager = nullptr;
}

int GetVertexLightKeyword() {
    // The cached index is checked by name because, after a cleanup of the keyword map, the same
    // number may belong to another keyword.
    if (g_VertexLightKeyword < 0 ||
        ShaderKeywordMap::GetName(g_VertexLightKeyword) != "VERTEXLIGHT_ON")
        g_VertexLightKeyword = ShaderKeywordMap::GetOrCreate("VERTEXLIGHT_ON");
    return g_VertexLightKeyword;
}

// --- sets ---

bool operator==(const ObjectLightSet& a, const ObjectLightSet& b) {
    // Both operands have to lie in a selection buffer, since the light pointers are read from
    // behind the structs. Comparing the counts first keeps the pointer loop inside both records.
    if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount ||
        a.vertexLightCount != b.vertexLightCount)
        return false;
    // The fades may differ by less than a millionth, while the lights must match by address and
    // order, and the harmonics exactly.
    if (std::fabs(a.lastAddLightFade - b.lastAddLightFade) >= 1e-6f ||
        std::fabs(a.lastVertexLightFade - b.lastVertexLightFade) >= 1e-6f)
        return false;
    const int n = a.addLightCount + a.vertexLightCount;
    for (int i = 0; i < n; ++i)
        if (a.GetLights()[i] != b.GetLights()[i])
            return false;
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            if (a.sh[k][c] != b.sh[k][c])
                return false;
    return true;
}

bool operator==(const VertexLitLightList& a, const VertexLitLightList& b) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
        if (a.GetLights()[i] != b.GetLights()[i])
            return false;
    return true;
}

// --- importance ---

float ComputeLightImportance(const ActiveLight& active, const Vector3f& position) {
    const Light& light = *active.light;
    const ColorRGBAf& c = light.GetColor();
    // The colour is reduced to a brightness whose weights add up to 1. A white directional light
    // of intensity 1.5 scores 1.5, with shadows 24, and 1024 if it is also marked important.
    float importance = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    if (light.GetType() == kLightDirectional) {
        if (light.GetShadowType() != 0)
            importance *= 16.0f;
    } else {
        // Lights with a position are scored at the given point, so their rank can change from
        // object to object.
        const float d2 = SqrMagnitude(light.GetWorldPosition() - position);
        importance *= LightAttenuateDistanceSquared(d2, light.GetRange());
    }
    // The offset of 1000 puts the forced modes in bands of their own, as long as ordinary scores
    // stay well below it. SelectObjectLights relies on this size to recognise a step between
    // bands.
    if (light.GetRenderMode() == kLightRenderImportant)
        importance += 1000.0f;
    else if (light.GetRenderMode() == kLightRenderNotImportant)
        importance -= 1000.0f;
    return importance;
}

// Each candidate has to be a valid index into lights.lights. The strict comparison in the
// insertion sort keeps equal scores in candidate order; std::sort makes no such promise for longer
// lists.
void SortLightsByImportance(std::vector<LightImportance>& out, const std::int32_t* candidates,
                            int count, const ActiveLights& lights, const Vector3f& position) {
    out.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        out[std::size_t(i)].index = candidates[i];
        out[std::size_t(i)].importance =
            ComputeLightImportance(lights.lights[std::size_t(candidates[i])], position);
    }
    // Few candidates: insertion sort; more: introspective sort.
    if (out.size() <= 16) {
        for (std::size_t i = 1; i < out.size(); ++i) {
            const LightImportance v = out[i];
            std::size_t j = i;
            while (j > 0 && out[j - 1].importance < v.importance) {
                out[j] = out[j - 1];
                --j;
            }
            out[j] = v;
        }
        return;
    }
    std::sort(out.begin(), out.end(), [](const LightImportance& a, const LightImportance& b) {
        return a.importance > b.importance;
    });
}

// --- selection ---

void AddLightToSH(const LightSelectionObject& object, const Light& light, float weight,
                  float sh[9][3]) {
    // The light is treated as one direction seen from the centre of the object's bounds. The
    // result is added to sh, so the caller has to initialise the array first.
    const Vector3f centre = object.worldBounds.center;
    Vector3f dir(0, 0, 0);
    float s = light.GetIntensity() * weight;
    if (light.GetType() == kLightDirectional) {
        dir = light.GetWorldDirection() * -1.0f;
    } else {
        const Vector3f toLight = light.GetWorldPosition() - centre;
        const float d = Magnitude(toLight);
        // A light at the centre has no direction; dir stays zero and the division is skipped.
        if (d > 1e-5f)
            dir = toLight / d;
        // Brings the local extent to world size; an inverse scale of zero counts as 1.
        const float scale = object.inverseScale != 0.0f ? 1.0f / object.inverseScale : 1.0f;
        const Vector3f e = object.localBounds.extent * scale;
        const float e2 = SqrMagnitude(e);
        const float range2 = light.GetRange() * light.GetRange();
        // An object larger than the light's reach receives only a share: with e2 = 16 and a range
        // of 2 the factor is 4 / 16 = 0.25. The attenuation below also uses at least the extent as
        // distance, so a light inside a big object does not count at full strength.
        if (e2 > range2)
            s *= range2 / e2;
        s *= LightAttenuateDistanceSquared(std::max(d * d, e2), light.GetRange());
    }
    const ColorRGBAf color = WorkingSpaceColor(light.GetColor());
    const float k = s * 2.9567931f;
    const float x = dir.x, y = dir.y, z = dir.z;
    // These are the real spherical harmonics of the first three bands. Their order and the minus
    // signs on entries 1, 3, 5 and 7 have to agree with SetSHConstants and with the probe
    // coefficients added to the same array.
    const float basis[9] = {0.2820948f,
                            -0.4886025f * y,
                            0.4886025f * z,
                            -0.4886025f * x,
                            1.0925484f * x * y,
                            -1.0925484f * y * z,
                            0.9461747f * (z * z - 1.0f / 3.0f),
                            -1.0925484f * x * z,
                            0.5462742f * (x * x - y * y)};
    const float rgb[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 3; ++c)
            sh[i][c] += rgb[c] * k * basis[i];
}

std::size_t SelectObjectLights(std::vector<std::uint8_t>& out, const std::int32_t* candidates,
                               int count, const ActiveLights& lights,
                               const LightSelectionObject& object,
                               const LightSelectionOptions& options) {
    const bool useProbes = object.rendererType != 9 && object.useLightProbes &&
                           options.probes != nullptr && !options.probes->tetrahedra.empty();
    int n = count;
    // Forward selection stops at the first offscreen candidate and drops everything after it, so
    // it relies on offscreen lights coming last. Vertex-lit selection ranks all candidates.
    if (!options.vertexLit) {
        n = 0;
        while (n < count && !lights.lights[std::size_t(candidates[n])].offscreen)
            ++n;
    }
    // Scratch arrays kept between calls (main thread only): no allocation per object.
    static std::vector<LightImportance> sorted;
    static std::vector<const ActiveLight*> additive;
    static std::vector<const ActiveLight*> vertex;
    additive.clear();
    vertex.clear();
    SortLightsByImportance(sorted, candidates, n, lights, object.worldBounds.center);

    ObjectLightSet set{};
    set.mainLight = nullptr;
    set.addLightCount = 0;
    set.vertexLightCount = 0;
    set.lastAddLightFade = 1.0f;
    set.lastVertexLightFade = 1.0f;

    if (options.vertexLit) {
        // The device limit, the fixed cap of eight and the candidate count all bound the list. In
        // this mode the record has no main light and its harmonics stay zero.
        const int vc = std::min({options.maxVertexLights, 8, n});
        for (int i = 0; i < vc; ++i)
            vertex.push_back(&lights.lights[std::size_t(sorted[std::size_t(i)].index)]);
        set.vertexLightCount = vc;
        const std::size_t offset = AppendBytes(out, set);
        AppendPointers(out, vertex);
        return offset;
    }

    // Entry 0 is the preferred main light. It is passed over if its mask excludes the object's
    // layer, if it has a cookie, or if it is a kLightAuto light while probes are used without dual
    // lightmaps, since the probes would then count it a second time.
    if (lights.hasMainLight && !lights.lights.empty()) {
        const ActiveLight& first = lights.lights[0];
        if ((object.layerMask & first.cullingMask) != 0 && !first.hasCookie &&
            !(useProbes && !options.dualLightmaps && first.lightmapping == kLightAuto))
            set.mainLight = &first;
    }
    // The factor is 2 * sqrt(pi), which SetSHConstants divides out again: an ambient of 0.5 is
    // stored as about 1.772 and arrives as 0.5 in the constant term.
    set.sh[0][0] = options.ambient.r * 3.5449077f;
    set.sh[0][1] = options.ambient.g * 3.5449077f;
    set.sh[0][2] = options.ambient.b * 3.5449077f;

    int fadePosition = -1;
    for (int i = 0; i < n; ++i) {
        const int index = sorted[std::size_t(i)].index;
        const ActiveLight& c = lights.lights[std::size_t(index)];
        const bool realtimeOnLightmapped =
            options.lightmapped && c.lightmapping == kLightRealtimeOnly;
        // This light already fills the main slot, and a second entry would add it twice.
        if (index == 0 && set.mainLight != nullptr && !realtimeOnLightmapped)
            continue;
        // Without a preferred light, the strongest directional light that qualifies takes the main
        // slot; once it is filled, further ones go on to the steps below.
        if (set.mainLight == nullptr && c.type == kLightDirectional &&
            c.renderMode != kLightRenderNotImportant && !c.hasCookie && !realtimeOnLightmapped) {
            set.mainLight = &c;
            continue;
        }
        // Important lights ignore pixelLightCount but still use it up. With a count of 2, one
        // important and two automatic lights, the first automatic light becomes additive and the
        // second does not.
        bool perPixel = false;
        if (c.renderMode == kLightRenderImportant)
            perPixel = !options.noAdditivePass;
        else if (c.renderMode == kLightRenderAuto)
            perPixel = int(additive.size()) < options.pixelLightCount && !options.noAdditivePass;
        if (perPixel) {
            additive.push_back(&c);
            // The automatic light that takes the last slot is the one a rising rival would
            // displace, so its position is kept for fading.
            if (c.renderMode != kLightRenderImportant &&
                int(additive.size()) == options.pixelLightCount)
                fadePosition = i;
            continue;
        }
        // Lights left over at this point add nothing to a lightmapped object.
        if (options.lightmapped)
            continue;
        // Four matches the vertex slots that SetupForwardBaseLights uploads. Directional lights
        // and any overflow go into the harmonics.
        if (c.type == kLightDirectional || vertex.size() >= 4)
            AddLightToSH(object, *c.light, 1.0f, set.sh);
        else
            vertex.push_back(&c);
    }

    int last = int(additive.size() + vertex.size()) - 1;
    // Fading compares a light with both neighbours in the sorted list, so the first and last
    // positions are excluded.
    if (fadePosition >= 1 && fadePosition < n - 1) {
        const float prev = sorted[std::size_t(fadePosition - 1)].importance;
        const float cur = sorted[std::size_t(fadePosition)].importance;
        const float next = sorted[std::size_t(fadePosition + 1)].importance;
        // A gap of 1000 or more comes from a change of render mode and says nothing about how
        // close the lights are to swapping.
        if (prev - next < 1000.0f) {
            const float fade = FadeBetween(prev, cur, next);
            set.lastAddLightFade = fade;
            if (!options.lightmapped) {
                const ActiveLight& fading =
                    lights.lights[std::size_t(sorted[std::size_t(fadePosition)].index)];
                // The share the additive pass loses comes back in a cheaper form. A directional
                // light adds 1 - fade to the harmonics; another light goes to the front of the
                // vertex list, because SetupForwardBaseLights weights slot 0 by 1 -
                // lastAddLightFade.
                if (fading.type == kLightDirectional) {
                    AddLightToSH(object, *fading.light, 1.0f - fade, set.sh);
                } else {
                    const int before = int(vertex.size());
                    vertex.insert(vertex.begin(), &fading);
                    // A fifth light has no slot, so the lowest ranked one is dropped and last
                    // steps back with it: four additive and four earlier vertex lights give 4 + 4
                    // - 2 = 6 where it was 7.
                    if (vertex.size() > 4) {
                        vertex.pop_back();
                        last = int(additive.size()) + before - 2;
                    }
                }
            }
        }
    }
    if (!vertex.empty()) {
        set.lastVertexLightFade = 1.0f;
        if (last >= 1 && last < n - 1) {
            const float prev = sorted[std::size_t(last - 1)].importance;
            const float cur = sorted[std::size_t(last)].importance;
            const float next = sorted[std::size_t(last + 1)].importance;
            if (prev - next < 1000.0f)
                set.lastVertexLightFade = FadeBetween(prev, cur, next);
        }
    }

    if (useProbes) {
        float coefficients[27];
        float weights[4];
        float hull = 0.0f;
        // The walk starts from the cell the renderer remembered.
        std::int32_t start = object.probeTetrahedron != nullptr ? *object.probeTetrahedron : -1;
        LightProbes::Interpolate(*options.probes, object.probePosition, coefficients, start,
                                 weights, hull);
        // A failed lookup sets start to -1; the renderer then keeps the cell it remembered before.
        if (object.probeTetrahedron != nullptr && start >= 0)
            *object.probeTetrahedron = start;
        // The 27 values are nine RGB triples in the basis order of sh. They are added on top of
        // the ambient term and the lights already folded in.
        for (int i = 0; i < 9; ++i)
            for (int c = 0; c < 3; ++c)
                set.sh[i][c] += coefficients[3 * i + c];
    }

    // The counts have to equal the number of pointers appended, additive lights first, because
    // GetVertexLights skips addLightCount entries to find its own.
    set.addLightCount = int(additive.size());
    set.vertexLightCount = int(vertex.size());
    const std::size_t offset = AppendBytes(out, set);
    AppendPointers(out, additive);
    AppendPointers(out, vertex);
    return offset;
}

std::size_t SelectVertexLitObjectLights(std::vector<std::uint8_t>& out,
                                        const std::int32_t* candidates, int count,
                                        const ActiveLights& lights,
                                        const LightSelectionObject& object, int maxLights) {
    static std::vector<LightImportance> sorted;
    SortLightsByImportance(sorted, candidates, count, lights, object.worldBounds.center);
    VertexLitLightList list{};
    list.count = std::min({maxLights, 8, count});
    static std::vector<const ActiveLight*> ptrs;
    ptrs.clear();
    for (int i = 0; i < list.count; ++i)
        ptrs.push_back(&lights.lights[std::size_t(sorted[std::size_t(i)].index)]);
    // The pad field makes this header eight bytes long, so the pointers behind it keep eight-byte
    // alignment relative to the start of the record.
    const std::size_t offset = AppendBytes(out, list);
    AppendPointers(out, ptrs);
    return offset;
}

// --- device values ---

void SetSHConstants(const float sh[9][3]) {
    // Folds the constant factors of the basis into the coefficients, leaving plain products of the
    // normal's components to evaluate. The minus signs cancel those in AddLightToSH. Entry 6 is
    // used twice, as 3b for z * z and as -b in the constant term, because its polynomial has the
    // form 3 * z * z - 1.
    const float sqrtPi = std::sqrt(3.14159265358979f);
    const float a = std::sqrt(3.0f) / (3.0f * sqrtPi);
    const float b = std::sqrt(5.0f) / (16.0f * sqrtPi);
    const float q = std::sqrt(15.0f) / (8.0f * sqrtPi);
    const char* shA[3] = {"ondra_SHAr", "ondra_SHAg", "ondra_SHAb"};
    const char* shB[3] = {"ondra_SHBr", "ondra_SHBg", "ondra_SHBb"};
    for (int c = 0; c < 3; ++c) {
        LightsInternal::SetBuiltinVector(shA[c],
                                         Vector4f(-a * sh[3][c], -a * sh[1][c], a * sh[2][c],
                                                  sh[0][c] / (2.0f * sqrtPi) - b * sh[6][c]));
        LightsInternal::SetBuiltinVector(
            shB[c], Vector4f(q * sh[4][c], -q * sh[5][c], 3.0f * b * sh[6][c], -q * sh[7][c]));
    }
    LightsInternal::SetBuiltinVector(
        "ondra_SHC", Vector4f(q / 2.0f * sh[8][0], q / 2.0f * sh[8][1], q / 2.0f * sh[8][2], 1.0f));
}

namespace {

void SetMainLightValues(const Light& light, float multiplier) {
    const Vector3f dir = light.GetWorldDirection() * -1.0f;
    const bool directional = light.GetType() == kLightDirectional;
    const Vector3f& p = light.GetWorldPosition();
    // The fourth component tells the two cases apart: 0 for a direction towards the light, 1 for a
    // position.
    LightsInternal::SetBuiltinVector("_WorldSpaceLightPos0",
                                     directional ? Vector4f(dir.x, dir.y, dir.z, 0.0f)
                                                 : Vector4f(p.x, p.y, p.z, 1.0f));
    const int matrixIndex = LightsInternal::BuiltinMatrix("_LightMatrix0");
    // A negative index means there is no such built-in matrix, and the upload is skipped.
    if (matrixIndex >= 0) {
        Matrix4x4f m;
        m.SetIdentity();
        light.GetLightMatrix(light.GetWorldToLocalMatrix(), m);
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(matrixIndex, m.m_Data);
    }
    light.SetLightKeyword();
    light.SetLightColorAndTexture(multiplier);
}

} // namespace

void SetupForwardBaseLights(const ObjectLightSet& set) {
    SetSHConstants(set.sh);
    Vector4f positions[4];
    float attenuations[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Vector4f colors[4];
    // Unused slots get a black colour, so they add no light even though all four are uploaded
    // together.
    for (int i = 0; i < 4; ++i) {
        positions[i] = Vector4f(0, 0, 0, 0);
        colors[i] = Vector4f(0, 0, 0, 0);
    }
    const int count = std::min(set.vertexLightCount, 4);
    const ActiveLight* const* vertexLights = set.GetVertexLights();
    for (int i = 0; i < count; ++i) {
        const Light& light = *vertexLights[i]->light;
        const Vector3f& p = light.GetWorldPosition();
        positions[i] = Vector4f(p.x, p.y, p.z, 0.0f);
        attenuations[i] = LightQuadraticAttenuation(light.GetRange());
        // Slot 0 gets 1 - lastAddLightFade whenever that fade is not 1: a fade of 0.33 gives 0.67.
        // Otherwise the last slot gets lastVertexLightFade. With a single light the first rule
        // wins.
        float w = 1.0f;
        if (i == 0 && set.lastAddLightFade != 1.0f)
            w = 1.0f - set.lastAddLightFade;
        else if (i == count - 1)
            w = set.lastVertexLightFade;
        const ColorRGBAf c = WorkingSpaceColor(light.GetColor());
        const float k = light.GetIntensity() * 2.0f * w;
        colors[i] = Vector4f(c.r * k, c.g * k, c.b * k, c.a * k);
    }
    const int keyword = GetVertexLightKeyword();
    // Positions are regrouped by axis, so one vector holds the x of all four lights, the next the
    // y and the third the z. Without vertex lights the old values stay on the device and only the
    // keyword is turned off.
    if (count > 0) {
        LightsInternal::SetBuiltinVector(
            "ondra_4LightPosX0",
            Vector4f(positions[0].x, positions[1].x, positions[2].x, positions[3].x));
        LightsInternal::SetBuiltinVector(
            "ondra_4LightPosY0",
            Vector4f(positions[0].y, positions[1].y, positions[2].y, positions[3].y));
        LightsInternal::SetBuiltinVector(
            "ondra_4LightPosZ0",
            Vector4f(positions[0].z, positions[1].z, positions[2].z, positions[3].z));
        LightsInternal::SetBuiltinVector(
            "ondra_4LightAtten0",
            Vector4f(attenuations[0], attenuations[1], attenuations[2], attenuations[3]));
        const char* names[4] = {"ondra_LightColor0", "ondra_LightColor1", "ondra_LightColor2",
                                "ondra_LightColor3"};
        for (int i = 0; i < 4; ++i)
            LightsInternal::SetBuiltinVector(names[i], colors[i]);
        GlobalShaderKeywords().Enable(keyword);
    } else {
        GlobalShaderKeywords().Disable(keyword);
    }
    // Black replaces the colour left by an earlier object, which would otherwise still light this
    // one.
    if (set.mainLight == nullptr) {
        LightsInternal::SetBuiltinVector("_LightColor0", Vector4f(0, 0, 0, 0));
        return;
    }
    SetMainLightValues(*set.mainLight->light, 1.0f);
}

// Writes the same built-in values as the main light, so it replaces them; the fade becomes the
// colour multiplier.
void SetupForwardAddLight(const Light& light, float fade) {
    SetMainLightValues(light, fade);
}

void SetupVertexLights(int count, const ActiveLight* const* lights) {
    GfxDevice& device = GetGfxDevice();
    // After the loop n is the first slot without a light, also when count is 0.
    const int n = std::min({count, GetLightRenderCaps().maxLights, 8});
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupVertexLight(i, lights[i]->fade);
    device.DisableLights(n);
}
