/*
 * Draws a simulated cloth by copying its vertices from the InteractiveCloth on the same game
 * object into one interleaved vertex buffer. Render checks whether the kit has delivered new
 * vertices, refreshes results and bounds if so, refills the buffer when needed and then draws. The
 * cloth is looked up anew at each use, and the work is skipped or left empty when there is none.
 * Visibility changes travel the other way: hiding can add one pause to the cloth, and showing
 * takes it back.
 */
#include "Physics/ClothRenderer.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/MeshRenderer.h"
#include "Physics/InteractiveCloth.h"
#include "Scene/BoundsMath.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Returns centre and half size, and reads points[0] first, so count must be at least 1. Points
// with x of -1 and 3 give centre x 1 and extent x 2.
AABB BoxAround(const Vector3f* points, std::uint32_t count) {
    Vector3f lo = points[0], hi = points[0];
    for (std::uint32_t i = 1; i < count; ++i) {
        lo = Vector3f(std::min(lo.x, points[i].x), std::min(lo.y, points[i].y),
                      std::min(lo.z, points[i].z));
        hi = Vector3f(std::max(hi.x, points[i].x), std::max(hi.y, points[i].y),
                      std::max(hi.z, points[i].z));
    }
    return AABB{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace

ClothRenderer::ClothRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(label, mode) {}

// The buffer is created at most once, in AwakeFromLoad, and is owned by this renderer until here.
ClothRenderer::~ClothRenderer() {
    if (m_VBO != nullptr)
        GetGfxDevice().DeleteVBO(m_VBO);
}

void ClothRenderer::RegisterClass() {
    if (FindClassRecord(Renderer::kClassID) == nullptr)
        Renderer::RegisterClass();
    ::RegisterClass(kClassID, Renderer::kClassID, "ClothRenderer", sizeof(ClothRenderer),
                    &ProduceObject<ClothRenderer>, false);
}

template <class TransferFunction> void ClothRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

void ClothRenderer::Reset() {
    Renderer::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Renderer::AwakeFromLoad(mode);
    if (m_VBO == nullptr) {
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO != nullptr) {
            // Rewritten after every step: dynamic vertices and indices.
            m_VBO->SetVertexStreamMode(0, 2);
            m_VBO->SetAuxFlag(true);
        }
    }
    // Zero marks the buffer as holding no channels, so the next Render that requests any channel
    // fills it again after a load.
    m_BufferChannels = 0;
}

// The exact class query is what makes the static_cast valid. The result is null without a game
// object or without such a component.
InteractiveCloth* ClothRenderer::GetCloth() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<InteractiveCloth*>(
                               go->QueryComponentExactClass(InteractiveCloth::kClassID))
                         : nullptr;
}

void ClothRenderer::BecameVisible() {
    Renderer::BecameVisible();
    // Tests the recorded pause, not m_PauseWhenNotVisible, so a pause already added is still taken
    // back if that setting was switched off while hidden.
    if (m_Paused == 0)
        return;
    m_Paused = 0;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetRendererPaused(false);
}

void ClothRenderer::BecameInvisible() {
    Renderer::BecameInvisible();
    // Paused once: a second hiding without a showing between adds no second pause.
    if (!m_PauseWhenNotVisible || m_Paused != 0)
        return;
    m_Paused = 1;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetRendererPaused(true);
}

// Results are fetched before the delivery count is cleared, and the bounds come last because they
// read the updated positions.
void ClothRenderer::RefreshCloth() {
    if (InteractiveCloth* cloth = GetCloth()) {
        cloth->ProcessSimulationResults();
        cloth->ConsumeKitVertices();
    }
    UpdateBounds();
}

void ClothRenderer::UpdateBounds() {
    InteractiveCloth* cloth = GetCloth();
    // The smaller of the two counts keeps the box inside the array, which may hold more entries
    // than are simulated. A count of 0 gives a default box.
    const std::uint32_t n =
        cloth != nullptr ? std::min<std::uint32_t>(cloth->GetSimulatedVertexCount(),
                                                   std::uint32_t(cloth->GetPositions().size()))
                         : 0;
    m_Bounds = n != 0 ? BoxAround(cloth->GetPositions().data(), n) : AABB{};
    SetDirty();
    m_BoundsDirty = 0;
}

void ClothRenderer::UpdateTransformInfo() {
    // The matrix is identity because the cloth's positions are used as world positions; the box
    // around them goes straight into worldAABB.
    m_Base.worldMatrix.SetIdentity();
    m_Base.inverseUniformScale = 1.0f;
    m_Base.worldTransformType = 0;
    // RefreshCloth ends in UpdateBounds, which clears the flag, so later calls reuse m_Bounds.
    if (m_BoundsDirty != 0)
        RefreshCloth();
    m_Base.worldAABB = m_Bounds;
    Transform* t = GetGameObjectPtr() != nullptr
                       ? static_cast<Transform*>(GetGameObjectPtr()->GetTransformComponent())
                       : nullptr;
    if (t != nullptr)
        TransformAABB(m_Bounds, t->GetWorldToLocalMatrixNoScale(), m_Base.localAABB);
    else
        m_Base.localAABB = m_Bounds;
}

void ClothRenderer::FillVertexBuffer(std::uint32_t channels) {
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const DynamicArray<Vector3f>& positions = cloth->GetPositions();
    const DynamicArray<Vector3f>& normals = cloth->GetNormals();
    const auto v = std::uint32_t(positions.size());
    DynamicArray<std::uint32_t>& colors = cloth->GetColors();
    // Missing colours are filled with white so that the colour channel can be offered for every
    // cloth.
    if (colors.size() != v)
        colors.Resize(v, kOpaqueWhite);

    std::uint32_t available =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
    // Optional channels count only at their exact size, which keeps the indexing below in range:
    // 100 positions need 200 floats per uv set and 400 for tangents.
    if (cloth->GetUV0().size() == 2 * std::size_t(v))
        available |= 1u << kShaderChannelTexCoord0;
    if (cloth->GetUV1().size() == 2 * std::size_t(v))
        available |= 1u << kShaderChannelTexCoord1;
    if (cloth->GetTangents().size() == 4 * std::size_t(v))
        available |= 1u << kShaderChannelTangent;
    const std::uint32_t used = channels & available;
    m_MissingChannels = channels & ~available;

    VertexBufferData data;
    int stride = 0;
    // Each channel's offset is the stride so far. Position, normal and colour alone take 12 + 12 +
    // 4, a stride of 28 bytes.
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((used & (1u << c)) == 0)
            continue;
        data.channels[c] =
            ChannelInfo{0, std::uint8_t(stride), std::uint8_t(GetDefaultChannelFormat(c)),
                        std::uint8_t(GetChannelDimension(c))};
        stride += GetChannelSize(c);
    }
    const std::uint32_t count = cloth->GetRenderVertexCount();
    const std::uint32_t indexCount = cloth->GetRenderIndexCount();
    // Nothing to write, or arrays that do not cover the counts: the old contents stay.
    if (count == 0 || stride == 0 || count > v || normals.size() < count ||
        cloth->GetIndices().size() < indexCount)
        return;

    std::vector<std::uint8_t> bytes(std::size_t(stride) * count);
    std::uint8_t* out = bytes.data();
    // Writes vertices one after another. The order of the puts and their sizes must match the
    // ascending channel order and sizes used for the offsets above, or attributes would be read
    // from the wrong bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto put = [&out](const void* from, std::size_t size) {
            std::memcpy(out, from, size);
            out += size;
        };
        if ((used & (1u << kShaderChannelVertex)) != 0)
            put(&positions[i], 12);
        if ((used & (1u << kShaderChannelNormal)) != 0)
            put(&normals[i], 12);
        if ((used & (1u << kShaderChannelColor)) != 0)
            put(&colors[i], 4);
        if ((used & (1u << kShaderChannelTexCoord0)) != 0)
            put(&cloth->GetUV0()[2 * i], 8);
        if ((used & (1u << kShaderChannelTexCoord1)) != 0)
            put(&cloth->GetUV1()[2 * i], 8);
        if ((used & (1u << kShaderChannelTangent)) != 0)
            put(&cloth->GetTangents()[4 * i], 16);
    }
    data.streams[0].channelMask = used;
    data.streams[0].stride = std::uint8_t(stride);
    data.buffer = bytes.data();
    data.bufferSize = int(bytes.size());
    data.vertexCount = int(count);
    m_VBO->UpdateVertexData(data);
    // Set only once vertices are uploaded; an early return above leaves the former mask, which
    // still describes the old contents.
    m_BufferChannels = used;
    m_VBO->UpdateIndexData(IndexBufferData{cloth->GetIndices().data(), int(indexCount)});
}

void ClothRenderer::Render(int, const ChannelAssigns& channels) {
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    // Read before any refresh, since RefreshCloth sets the cloth's count back to 0.
    const std::uint32_t kitVertices = cloth->GetKitVertexCount();
    if (cloth->GetSimulatedVertexCount() == 0 && kitVertices == 0)
        return;
    const std::uint32_t requested = channels.sourceMap;
    // Refill when a requested channel is not in the buffer, when new vertices arrived, or when the
    // device lost the contents. Only new vertices call for a refresh of the cloth first.
    if ((requested & ~m_BufferChannels) != 0 || kitVertices != 0 || m_VBO->IsVertexBufferLost()) {
        if (kitVertices != 0)
            RefreshCloth();
        FillVertexBuffer(requested);
    }
    // Still zero when no fill has succeeded since loading, so there is nothing to draw.
    if (m_BufferChannels == 0)
        return;
    ApplyRendererCustomProperties(*this);
    m_VBO->DrawVBO(channels, 0, cloth->GetSimulatedIndexCount(), 0, 0,
                   cloth->GetRenderVertexCount());
}

void RegisterClothRendererClass() {
    RegisterClassCallbacks(ClothRenderer::kClassID, &ClothRenderer::RegisterClass, nullptr, nullptr,
                           nullptr);
}
