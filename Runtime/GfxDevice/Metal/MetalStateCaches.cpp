/*
 * Turns engine render state into Metal state objects in two steps. State descriptions are first
 * interned, so equal bytes yield one stable pointer; those pointers then go into the depth-stencil
 * and pipeline keys, where they are compared as addresses. On a miss the key is translated through
 * the enumeration functions into a text description, from which the device makes the object.
 * Clearing empties both levels together.
 */
#include "GfxDevice/Metal/MetalStateCaches.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

#include <cstdio>

// Value 2 shares Metal's triangle type with 0, and anything outside 0 to 5 also falls back to
// triangles.
int MetalPrimitiveType(int primitive) {
    static const int kTable[6] = {3, 4, 3, 1, 2, 0};
    return primitive >= 0 && primitive < 6 ? kTable[primitive] : 3;
}

int MetalBlendOperation(int op) {
    return op >= 0 && op <= 4 ? op : 0;
}

// The two orders differ, so the table is needed: 5 gives 4 (source alpha) and 10 gives 5 (one
// minus source alpha). Out-of-range values become 1, the factor one.
int MetalBlendFactor(int factor) {
    static const int kTable[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    return factor >= 0 && factor < 11 ? kTable[factor] : 1;
}

// Values 1 to 8 shift down by one, so 4 becomes 3, less-equal. Zero and out-of-range values become
// 7, which always passes.
int MetalCompareFunction(int function) {
    static const int kTable[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
    return function >= 0 && function < 9 ? kTable[function] : 7;
}

int MetalCullMode(int mode) {
    return mode >= 0 && mode <= 2 ? mode : 0;
}

namespace {

// Map nodes never move, so the returned address holds until the map is cleared, however many
// states are added later. A repeated state leaves the first record in place.
template <typename Key> const Key* Intern(MetalByteKeyedMap<Key, int>& map, const Key& key) {
    return &map.try_emplace(key, 0).first->first;
}

// Only the compare function is translated; the three operations go through unchanged, and both
// faces share the same masks.
std::string StencilFace(const GfxStencilState& s, bool front) {
    const int func = front ? s.stencilFuncFront : s.stencilFuncBack;
    const int fail = front ? s.stencilFailOpFront : s.stencilFailOpBack;
    const int zfail = front ? s.stencilZFailOpFront : s.stencilZFailOpBack;
    const int pass = front ? s.stencilPassOpFront : s.stencilPassOpBack;
    char text[160];
    std::snprintf(text, sizeof text, "compare %d fail %d depthFail %d pass %d read %d write %d",
                  MetalCompareFunction(func), fail, zfail, pass, s.readMask, s.writeMask);
    return text;
}

} // namespace

const GfxBlendState* MetalStateCaches::Blend(const GfxBlendState& s) {
    return Intern(m_Blend, s);
}
const GfxDepthState* MetalStateCaches::Depth(const GfxDepthState& s) {
    return Intern(m_Depth, s);
}
const GfxStencilState* MetalStateCaches::Stencil(const GfxStencilState& s) {
    return Intern(m_Stencil, s);
}
const GfxRasterState* MetalStateCaches::Raster(const GfxRasterState& s) {
    return Intern(m_Raster, s);
}

// A hit ignores newerSystem, which is not part of the key: the first call for a key fixes its face
// order.
MetalStateRef MetalStateCaches::DepthStencil(MetalDevice& device, const MetalDepthStencilKey& key,
                                             bool newerSystem) {
    if (auto it = m_DepthStencil.find(key); it != m_DepthStencil.end())
        return it->second;
    std::string front, back;
    if (const GfxStencilState* s = key.stencil) {
        // A face whose function is 0 stays empty and is left out of the description.
        if (s->stencilFuncFront != 0)
            front = StencilFace(*s, true);
        if (s->stencilFuncBack != 0)
            back = StencilFace(*s, false);
    }
    // Swapping the finished texts also moves an empty face, so a front-only stencil becomes
    // back-only.
    if (!newerSystem && key.invertedProjection)
        std::swap(front, back);
    std::string description =
        "depthCompare " +
        std::to_string(key.depth ? MetalCompareFunction(key.depth->depthFunc) : 7) +
        " depthWrite " + std::to_string(key.depth && key.depth->depthWrite ? 1 : 0);
    if (!front.empty())
        description += " front {" + front + "}";
    if (!back.empty())
        description += " back {" + back + "}";
    char label[32];
    // The size is read before the insertion, so numbering starts at 0, and starts again after a
    // clear.
    std::snprintf(label, sizeof label, "DepthState_#%i", int(m_DepthStencil.size()));
    MetalStateRef state = device.newStateObject("DepthStencilState", label, description);
    m_DepthStencil.emplace(key, state);
    return state;
}

MetalStateRef MetalStateCaches::Pipeline(MetalDevice& device, const MetalPipelineKey& key,
                                         const MetalPipelineFunctions& functions) {
    if (auto it = m_Pipelines.find(key); it != m_Pipelines.end())
        return it->second;
    std::string d = "depthFormat " + std::to_string(key.depthFormat) + " stencilFormat " +
                    std::to_string(key.stencilFormat) + " samples " +
                    std::to_string(key.sampleCount);
    for (int i = 0; i < 4; ++i) {
        if (key.colorFormats[i] == 0)
            continue;
        d += " color" + std::to_string(i) + " format " + std::to_string(key.colorFormats[i]);
        const GfxBlendState* b = key.blend;
        // Factors one and zero with operation 0 just replace the target, so blending can be off.
        // The write mask must be 15 as well, because only the blending text carries it.
        const bool neutral = b && b->srcBlend == 1 && b->dstBlend == 0 && b->srcBlendAlpha == 1 &&
                             b->dstBlendAlpha == 0 && b->blendOp == 0 && b->blendOpAlpha == 0 &&
                             b->renderTargetWriteMask == 15;
        if (b && !neutral) {
            char text[200];
            std::snprintf(text, sizeof text,
                          " blending YES rgbOp %d alphaOp %d srcRGB %d srcA %d dstRGB %d dstA %d "
                          "writeMask %d",
                          MetalBlendOperation(b->blendOp), MetalBlendOperation(b->blendOpAlpha),
                          MetalBlendFactor(b->srcBlend), MetalBlendFactor(b->srcBlendAlpha),
                          MetalBlendFactor(b->dstBlend), MetalBlendFactor(b->dstBlendAlpha),
                          b->renderTargetWriteMask);
            d += text;
        } else {
            d += " blending NO";
        }
    }
    d += " vertex " + functions.vertexFunction + " fragment " + functions.fragmentFunction +
         " descriptor " + functions.vertexDescriptor;
    MetalStateRef state;
    // On failure the state stays default-constructed and is still stored, so the error is logged
    // once per key rather than on every draw.
    if (functions.compiles) {
        state = device.newStateObject("RenderPipelineState", functions.fragmentLabel, d);
    } else {
        GetMetalRecorder().Record("newRenderPipelineStateWithDescriptor:error: failed");
        LogMessage(FormatString("Metal: Error creating pipeline state: %s\n%s\n",
                                "Compiler failed to build the pipeline",
                                "A function failed to compile"),
                   0, "", 0, kLogModeError);
    }
    m_Pipelines.emplace(key, state); // cached either way
    return state;
}

// Pointers handed out earlier die here. The object caches must go too, since a new record could
// reuse a freed address and match an old key.
void MetalStateCaches::Clear() {
    m_Blend.clear();
    m_Depth.clear();
    m_Stencil.clear();
    m_Raster.clear();
    m_DepthStencil.clear();
    m_Pipelines.clear();
}
