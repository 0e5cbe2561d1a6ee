#pragma once
// Sprite (class 213): cuts a piece out of a 2D texture and carries it as a small triangle
// mesh ready to draw: the piece's rectangle in the source image, the pivot offset, texels
// per world unit, nine-slice borders and the render data (vertices around the pivot, 16-bit
// indices, the texture and where the pixels sit in it). Sprite renderers draw the render
// data; the 2D polygon collider builds its shape from the sprite's outline.

#include "Camera/IntermediateRenderer.h"
#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"

#include <cstdint>
#include <vector>

class Texture2D;

enum : int { ClassID_Sprite = 213 };

// settingsRaw bits.
enum : uint32_t {
    kSpritePacked = 1u << 0,
    kSpritePackingRectangle = 1u << 1,
    kSpriteUVsFromTransform = 1u << 7,
};

#pragma pack(push, 4)
struct SpriteVertex {
    Vector3f pos;
    Vector2f uv;
};
#pragma pack(pop)
static_assert(sizeof(SpriteVertex) == 20, "a sprite vertex is five floats");

struct SpriteRenderData {
    PPtr<Texture2D> texture;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f};
    bool uvDirty = true;

    // Recomputes the vertices' texture coordinates from their positions (bit 7 set) once the
    // texture resolves.
    void UpdateUVs();
    bool IsPacked() const { return (settingsRaw & kSpritePacked) != 0; }
    bool IsTightlyPacked() const {
        return (settingsRaw & kSpritePacked) != 0 && (settingsRaw & kSpritePackingRectangle) == 0;
    }
};

class Sprite : public NamedObject {
public:
    Sprite(MemLabelId label, ObjectCreationMode mode);
    ~Sprite() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Sprite"; }
    int GetClassID() const override { return ClassID_Sprite; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderDataForEdit() { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    void SetPixelsToUnits(float ppu) { m_PixelsToUnits = ppu; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    AABB GetBounds(float extraX = 0.0f, float extraY = 0.0f) const;
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    Vector4f GetPadding() const;
    Vector2f GetMinSize() const;

    // Objects that depend on the sprite, told (kind 0) when it is destroyed.
    MeshUserList& GetUserList() { return m_UserList; }
    // Set by batched drawing: the device reads the vertex data until the fence passes.
    void SetBatchFence(uint32_t fence) {
        m_BatchFence = fence;
        m_BatchFencePending = true;
    }
    void WaitOnBatchFence();
    static void MarkAllUVsDirty();

    // The outline of the sprite's opaque texels (see SpriteOutline.h): paths in world units
    // around the pivot. A negative extrusion uses m_Extrude.
    void GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection,
                         std::vector<std::vector<Vector2f>>& outPaths, int extrude);

private:
    // Indices past the vertex count, or a count not a multiple of 3, are refused at load.
    bool ValidateRenderData() const;

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    SpriteRenderData m_RD;
    uint32_t m_BatchFence = 0;
    bool m_BatchFencePending = false;
    MeshUserList m_UserList;
};
