#pragma once
// Images of every tree prototype, side by side in one render texture, as seen from the viewing
// camera's orientation; distant trees draw them as billboards. Rendered again only when the
// camera turns; after a still spell they are rendered once more with mip maps. Main thread.

#include "Core/Math/Matrix4x4.h"

#include <cstdint>
#include <limits>
#include <vector>

class Camera;
class RenderTexture;
struct TreeDatabase;

struct ImposterArea {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class ImposterRenderTexture {
public:
    static constexpr int kTextureHeight = 256;
    static constexpr int kMaxWidth = 2048;
    // Updates without a turn before the images are made again with mip maps.
    static constexpr int kStillFramesForMipMaps = 16;

    explicit ImposterRenderTexture(TreeDatabase& trees);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // True when the target texture was switched.
    bool UpdateImposters(Camera& viewer);
    void GetBillboardAngleFactors(float& a, float& b) const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTarget() const;
    Camera* GetCamera() const;
    const std::vector<ImposterArea>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetViewMatrix() const { return m_ViewMatrix; }
    int GetWidth() const { return m_Width; }
    bool UsesMipMappedTarget() const { return m_UseMipMapped; }
    int GetStillFrames() const { return m_StillFrames; }
    // Prototypes rendered so far (for tests and statistics).
    int GetRenderCount() const { return m_RenderCount; }

private:
    void RenderPrototype(Camera& camera, const ImposterArea& area, size_t prototype);
    void PointCameraAtTarget();

    TreeDatabase& m_Trees;
    std::vector<ImposterArea> m_Areas;
    int32_t m_CameraObject = 0; // the hidden camera's game object (instance ID)
    int32_t m_Plain = 0;        // owned render textures (instance IDs)
    int32_t m_MipMapped = 0;
    bool m_Supported = false;
    float m_LastPitch = std::numeric_limits<float>::infinity();
    float m_LastYaw = std::numeric_limits<float>::infinity();
    bool m_UseMipMapped = true;
    int m_StillFrames = 0;
    int m_Width = 0;
    int m_RenderCount = 0;
    Matrix4x4f m_ViewMatrix;
};
