#pragma once
// ClothRenderer (class 161): draws the InteractiveCloth of its game object. It is where the
// cloth's simulation results are consumed: a draw after a kit step lets the cloth take in the
// new vertices, recomputes the bounds and refills a device vertex buffer with exactly the
// channels the pass asks for. The vertices are in world space already, so the world matrix is
// the identity. It can pause the cloth while no camera sees it. Main thread only.

#include "Core/Math/AABB.h"
#include "Scene/Renderer/Renderer.h"

#include <cstdint>

class InteractiveCloth;
class VBO;

class ClothRenderer : public Renderer {
public:
    static constexpr int kClassID = 161;

    ClothRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ClothRenderer() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // Serialized after the Renderer fields: m_PauseWhenNotVisible.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;

    // The cloth's new results in, then the bounds.
    void RefreshCloth();
    void UpdateBounds();
    // The cloth's render vertices into the buffer with the requested channels it has.
    void FillVertexBuffer(std::uint32_t channels);

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    bool IsPaused() const { return m_Paused != 0; }
    const AABB& GetBounds() const { return m_Bounds; }
    std::uint32_t GetBufferChannels() const { return m_BufferChannels; }
    // Requested channels of the last refill the cloth could not supply.
    std::uint32_t GetMissingChannels() const { return m_MissingChannels; }
    VBO* GetVertexBuffer() const { return m_VBO; }

private:
    InteractiveCloth* GetCloth() const;

    VBO* m_VBO = nullptr;
    std::uint32_t m_BufferChannels = 0;
    AABB m_Bounds{};
    bool m_PauseWhenNotVisible = true;
    std::uint8_t m_Paused = 0;
    std::uint8_t m_BoundsDirty = 1;
    std::uint32_t m_MissingChannels = 0;
};

void RegisterClothRendererClass();
