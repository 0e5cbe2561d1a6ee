/*
 * Draws sprites by writing their geometry, with the tint baked into the vertices, into the
 * device's dynamic buffers. Loading the object or changing its sprite fills the texture properties
 * and their hash beforehand, so drawing just reads them. A lone sprite goes through Render under
 * an object matrix set earlier; a run goes through RenderMultiple, which splits it into DrawBatch
 * calls, and DrawBatch falls back to single draws when the device refuses the batch. The sprite is
 * resolved from its instance ID at each use, so one that no longer resolves draws nothing.
 */
#include "Sprites/SpriteRenderer.h"

#include "Camera/EngineServices.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/ShaderProperties.h"
#include "GfxDevice/VertexBuffer.h"
#include "Player/BuiltinResourceManager.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Scene/TransformTransfer.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TransferMacros.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRendererAnimationBinding.h"
#include "Textures/Texture2D.h"
#include "Utilities/EngineServices.h"

#include <cmath>

namespace {

constexpr int kSpriteMaterialClassID = 21;
constexpr const char* kDefaultSpriteMaterialName = "Sprites-Default.mat";
constexpr int kSpriteTextureDimension = 2;
constexpr int kActiveColorSpaceLinear = 1;

// Instance ID, not a pointer; 0 means no material. The graphics-initialized callback fills it,
// Reset reads it and CleanupClass clears it.
int g_DefaultSpriteMaterial = 0;

int SpritePropertyID(const char* name) {
    // Looked up on each use: the name table starts afresh with every engine start.
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// Input of 1 and above passes through unchanged. A negative value takes the linear segment and
// stays negative, and NaN falls through to the last return; ColorByte turns both into 0.
float SRGBToLinear(float c) {
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return c;
}

std::uint32_t ColorByte(float value) {
    // The negated comparison also catches NaN, which would otherwise reach the float-to-integer
    // conversion, where it is undefined.
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and exactly 1.0 gives 255.5, truncated to
    // 255, so the result fits its byte.
    return std::uint32_t(value * 255.0f + 0.5f);
}

} // namespace

// Alpha is coverage, not light, so it skips the linear conversion. For example (1, 0.5, 0, 1)
// packs to 0xFF0080FF without conversion; with it, green 0.5 becomes about 0.214 and its byte 55
// instead of 128.
std::uint32_t SpriteVertexColor(const ColorRGBAf& color, bool linear) {
    float r = color.r, g = color.g, b = color.b;
    if (linear) {
        r = SRGBToLinear(r);
        g = SRGBToLinear(g);
        b = SRGBToLinear(b);
    }
    return ColorByte(r) | (ColorByte(g) << 8) | (ColorByte(b) << 16) | (ColorByte(color.a) << 24);
}

std::uint32_t GetSpriteChannelMask(const ChannelAssigns& channels) {
    constexpr std::uint32_t kNormal = 1u << kShaderChannelNormal;
    constexpr std::uint32_t kTangent = 1u << kShaderChannelTangent;
    std::uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                         (1u << kShaderChannelTexCoord0);
    // Other channels the shader asks for are left out of the mask, because sprite vertices have no
    // data for them here.
    mask |= channels.sourceMap & (kNormal | kTangent);
    // The sprite vertex writer puts a tangent only after a normal: a shader reading tangents
    // gets normals too, so the layout the mask describes is the one written.
    if ((mask & kTangent) != 0)
        mask |= kNormal;
    return mask;
}

// ---- class ----

SpriteRenderer::SpriteRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(label, mode, kBatchRendererSprite) {
    // Set after the base constructor has run, so these override whatever it put there.
    m_Base.castShadows = 0;
    m_Base.receiveShadows = 0;
}

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::RegisterClass() {
    // The record below names Renderer as its parent, so the parent is registered first, unless
    // another class has already done so.
    if (FindClassRecord(Renderer::kClassID) == nullptr)
        Renderer::RegisterClass();
    ::RegisterClass(kClassID, Renderer::kClassID, "SpriteRenderer", sizeof(SpriteRenderer),
                    &ProduceObject<SpriteRenderer>, false);
}

void SpriteRenderer::InitializeClass() {
    // The material cannot be fetched yet at class set-up, so the lookup waits for the graphics
    // callback. Until that fires, the default material ID is 0.
    GetGlobalCallbacks().lists[kCallbackInitializedEngineGraphics].Register(
        &LookUpDefaultSpriteMaterial);
    RegisterSpriteRendererAnimationBinding();
}

void SpriteRenderer::CleanupClass() {
    UnregisterSpriteRendererAnimationBinding();
    GetGlobalCallbacks().lists[kCallbackInitializedEngineGraphics].Unregister(
        &LookUpDefaultSpriteMaterial);
    // Instance IDs do not carry over to the next engine start, so a stale one must not be left for
    // Reset to use.
    g_DefaultSpriteMaterial = 0;
}

void SpriteRenderer::LookUpDefaultSpriteMaterial() {
    Object* material =
        GetBuiltinResourceManager().GetResource(kSpriteMaterialClassID, kDefaultSpriteMaterialName);
    g_DefaultSpriteMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

int SpriteRenderer::GetDefaultSpriteMaterial() {
    return g_DefaultSpriteMaterial;
}

void SpriteRenderer::Reset() {
    Renderer::Reset();
    // The slot has to exist before material 0 is written into it.
    SetMaterialCount(1);
    SetMaterial(g_DefaultSpriteMaterial, 0);
}

void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Renderer::AwakeFromLoad(mode);
    SetDirty();
    // Transfer writes the sprite ID straight into m_Sprite without going through SetSprite, so the
    // texture properties are filled here after loading.
    RefreshSpriteProperties();
}

// The class check comes before the cast, so an ID that now names an object of another class gives
// null rather than a wrongly typed pointer. Callers must handle null.
Sprite* SpriteRenderer::ResolveSprite() const {
    Object* object = ResolveInstanceID(m_Sprite.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(ClassID_Sprite) ? static_cast<Sprite*>(object)
                                                                      : nullptr;
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite) {
    // An animation may set the same sprite at each evaluated key; returning here spares the
    // bounds, the dirty mark and the property hash.
    if (sprite == m_Sprite)
        return;
    m_Sprite = sprite;
    m_Base.boundsDirty = 1;
    SetDirty();
    RefreshSpriteProperties();
}

void SpriteRenderer::SetupSpriteProperties(PropertyBlock& block, const Texture2D* texture) {
    block.ReplaceTexture(SpritePropertyID("_MainTex"), kSpriteTextureDimension,
                         texture != nullptr ? std::uint32_t(texture->GetUnscaledTextureID()) : 0u);
    // Laid out as (texel width, texel height, data width, data height). Without a texture the
    // vector stays zero and is still written, so values of an earlier texture do not linger.
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr) {
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = float(texture->GetDataWidth());
        texelSize[3] = float(texture->GetDataHeight());
    }
    block.ReplaceVector(SpritePropertyID("_MainTex_TexelSize"), texelSize);
}

void SpriteRenderer::RefreshSpriteProperties() {
    Sprite* sprite = ResolveSprite();
    // With no sprite the block keeps its former texture. That does not show, because the drawing
    // paths skip a renderer whose sprite does not resolve.
    if (sprite == nullptr)
        return;
    PropertyBlock* block = GetPropertyBlock();
    Object* texture = ResolveInstanceID(sprite->GetRenderData().texture.GetInstanceID());
    const Texture2D* texture2D = texture != nullptr && texture->IsDerivedFrom(ClassID_Texture2D)
                                     ? static_cast<const Texture2D*>(texture)
                                     : nullptr;
    SetupSpriteProperties(*block, texture2D);
    // The hash must follow the block's change: batching compares it, and a stale hash could join
    // sprites of different textures under the first one's properties.
    UpdateCustomPropertiesHash();
}

void SpriteRenderer::GetGeometryCounts(std::uint32_t& indexCount,
                                       std::uint32_t& vertexCount) const {
    indexCount = vertexCount = 0;
    const Sprite* sprite = ResolveSprite();
    // A sprite with vertices but no indices counts as 0 and 0. DrawBatch skips sprites on the same
    // condition, so the totals summed from here match what it writes.
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return;
    indexCount = std::uint32_t(sprite->GetRenderData().indices.size());
    vertexCount = std::uint32_t(sprite->GetRenderData().vertices.size());
}

void SpriteRenderer::GetGeometryPointers(const void*& vertices,
                                         const std::uint16_t*& indices) const {
    vertices = nullptr;
    indices = nullptr;
    const Sprite* sprite = ResolveSprite();
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return;
    // These point into the sprite's own vectors, so they hold only while the sprite lives and its
    // render data is not resized.
    vertices = sprite->GetRenderData().vertices.data();
    indices = sprite->GetRenderData().indices.data();
}

std::uint32_t SpriteRenderer::GetVertexColor() const {
    return SpriteVertexColor(m_Color, GetActiveColorSpace() == kActiveColorSpaceLinear);
}

// ---- transform and bounds ----

void SpriteRenderer::UpdateTransformInfo() {
    if (m_Base.transformDirty != 0) {
        Transform& transform = GetStaticBatchRootOrTransform();
        const std::uint8_t type = transform.CalculateTransformMatrix(m_Base.worldMatrix);
        // Scale stays inside the matrix, so the separate inverse scale is neutral.
        m_Base.inverseUniformScale = 1.0f;
        // The matrix is used as it is: no scale is split off (the mirror bit stays).
        m_Base.worldTransformType = (type & ~3) | 2;
    }
    // The local box has to be current before the world box is derived from it. The world box is
    // rebuilt on each call, whichever flags are set.
    if (m_Base.boundsDirty != 0)
        UpdateLocalAABB();
    m_Base.worldAABB = TransformAABBByCorners(m_Base.localAABB, m_Base.worldMatrix);
}

void SpriteRenderer::UpdateLocalAABB() {
    const Sprite* sprite = ResolveSprite();
    // Without a sprite the box collapses to a point at the renderer's origin.
    m_Base.localAABB = sprite != nullptr
                           ? sprite->GetBounds(0.0f, 0.0f)
                           : AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
}

// ---- drawing ----

void SpriteRenderer::Render(int, const ChannelAssigns& channels) {
    const Sprite* sprite = ResolveSprite();
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return;
    const SpriteRenderData& data = sprite->GetRenderData();
    const std::uint32_t vertexCount = std::uint32_t(data.vertices.size());
    const std::uint32_t indexCount = std::uint32_t(data.indices.size());
    const std::uint32_t mask = GetSpriteChannelMask(channels);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    if (vertices == nullptr || indices == nullptr) {
        // The chunk was granted but cannot be filled, so it is handed back with zero counts before
        // leaving.
        vbo.ReleaseChunk(0, 0);
        return;
    }
    // Vertices are written untransformed, in the sprite's own space; the object matrix set before
    // this call places them. Batches differ: there each item's matrix is applied while writing.
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    AppendSpriteGeometryToBatch(static_cast<std::uint8_t*>(vertices),
                                static_cast<std::uint16_t*>(indices), mask, kIdentity,
                                reinterpret_cast<const std::uint8_t*>(data.vertices.data()),
                                vertexCount, data.indices.data(), indexCount, GetVertexColor(), 0);
    // Writing must end before the draw, and the counts state how much of the chunk was filled.
    vbo.ReleaseChunk(vertexCount, indexCount);
    if (const PropertyBlock* block = GetCustomProperties())
        device.SetMaterialProperties(*block);
    vbo.DrawChunk(channels);
}

namespace {

// The cast is unchecked: each item must belong to a SpriteRenderer, which holds for runs passed on
// under kBatchRendererSprite.
SpriteRenderer& RendererOf(const BatchItem& item) {
    return *static_cast<SpriteRenderer*>(item.renderer);
}

// One sprite outside any batch, under its item's matrix.
void DrawSingly(const BatchItem& item, const ChannelAssigns& channels) {
    // The matrix must be set first, since Render writes the vertices without transforming them.
    BatchRenderServicesSlot().Get().SetupObjectMatrix(item.matrix, item.transformType);
    RendererOf(item).Render(0, channels);
}

} // namespace

// Grows a run until the next sprite would pass either limit, draws it and starts again at that
// sprite. With three sprites of 900 indices, two make 1800; the third would make 2700, above 2048,
// so the two are drawn and the third opens a new run. Item order is kept. The loop ends because
// each pass either advances i or empties the run, and an item met with an empty run is always
// consumed.
void SpriteRenderer::RenderMultiple(const BatchItem* items, int count,
                                    const ChannelAssigns& channels) {
    int runStart = 0;
    std::uint32_t runIndices = 0, runVertices = 0;
    int i = 0;
    while (i < count) {
        std::uint32_t indexCount = 0, vertexCount = 0;
        RendererOf(items[i]).GetGeometryCounts(indexCount, vertexCount);
        if (RendererOf(items[i]).ResolveSprite() == nullptr) {
            ++i; // stays inside the run and draws nothing
            continue;
        }
        if (runIndices + indexCount <= kMaxBatchIndices &&
            runVertices + vertexCount <= kMaxDynamicBatchVertices) {
            runIndices += indexCount;
            runVertices += vertexCount;
            ++i;
            continue;
        }
        if (runIndices == 0 && runVertices == 0) {
            // Alone past a batch's room: its own batch when only its indices pass it; its own
            // draw when its vertices pass what a batch's offset indices can reach.
            if (vertexCount > kMaxDynamicBatchVertices)
                DrawSingly(items[i], channels);
            else
                DrawBatch(items + i, 1, indexCount, vertexCount, channels);
            ++i;
            // The run totals are still zero here. Any items skipped before this one had nothing to
            // draw, so moving the start past them loses nothing.
            runStart = i;
            continue;
        }
        DrawBatch(items + runStart, i - runStart, runIndices, runVertices, channels);
        runStart = i;
        runIndices = runVertices = 0; // the same item is looked at again
    }
    // Draws the last run. An index total of zero means that its items have no geometry.
    if (runIndices != 0)
        DrawBatch(items + runStart, count - runStart, runIndices, runVertices, channels);
}

// Both totals must cover what the items write, because they size the buffer space requested before
// the loop.
void SpriteRenderer::DrawBatch(const BatchItem* items, int count, std::uint32_t indexTotal,
                               std::uint32_t vertexTotal, const ChannelAssigns& channels) {
    GfxDevice& device = GetGfxDevice();
    // The renderers of one batch share material state: the first stands for all.
    if (count != 0)
        if (const PropertyBlock* block = RendererOf(items[0]).GetCustomProperties())
            device.SetMaterialProperties(*block);
    const std::uint32_t mask = GetSpriteChannelMask(channels);
    // Taken before any sprite is written, so the sprites in the batch all carry the same number.
    // The fallback path below returns without stamping them.
    const std::uint32_t fence = device.GetNextCPUFence();
    if (!device.BeginDynamicBatching(channels, mask, vertexTotal, indexTotal,
                                     kPrimitiveTriangles)) {
        // No room for the batch: each sprite is drawn by itself under its own matrix.
        for (int i = 0; i < count; ++i)
            DrawSingly(items[i], channels);
        return;
    }
    for (int i = 0; i < count; ++i) {
        SpriteRenderer& renderer = RendererOf(items[i]);
        Sprite* sprite = renderer.ResolveSprite();
        if (sprite == nullptr || sprite->GetRenderData().indices.empty())
            continue;
        const SpriteRenderData& data = sprite->GetRenderData();
        sprite->SetBatchFence(fence);
        // Matrix and tint are passed per item, which lets sprites of different placement and
        // colour share one draw.
        device.DynamicBatchSprite(items[i].matrix, data.vertices.data(),
                                  std::uint32_t(data.vertices.size()), data.indices.data(),
                                  std::uint32_t(data.indices.size()), renderer.GetVertexColor());
    }
    // The matrices are already applied to the vertices, so no object scale remains to be undone.
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}

// ---- serialization ----

template <class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    // The reference passes through a plain integer and is stored back afterwards, so one path
    // serves transfers that read, write or remap it.
    std::int32_t sprite = m_Sprite.GetInstanceID();
    TransferObjectReference(transfer, sprite, "PPtr<Sprite>", "m_Sprite", 0);
    m_Sprite.SetInstanceID(sprite);
    // Only a type tree needs the enclosing colour node; other transfers see four floats in the
    // order r, g, b, a. Changing that order changes the serialized layout.
    if constexpr (TransformTransferDetail::kIsTypeTree<TransferFunction>)
        transfer.BeginTransfer("m_Color", "ColorRGBA", &m_Color, 0);
    transfer.Transfer(m_Color.r, "r");
    transfer.Transfer(m_Color.g, "g");
    transfer.Transfer(m_Color.b, "b");
    transfer.Transfer(m_Color.a, "a");
    if constexpr (TransformTransferDetail::kIsTypeTree<TransferFunction>)
        transfer.EndTransfer();
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)
