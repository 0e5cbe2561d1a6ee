#pragma once
// Camera (class 20, a Behaviour): the component through which the scene is seen. It holds the
// serialized view settings, derives and caches its view, projection and view-projection
// matrices, computes its pixel rectangle, prepares the device for a render, clears its
// target, publishes the camera built-in shader values and converts points between world,
// screen and viewport space. It owns its render loop and its one-frame renderer list.
// Main thread only.

#include "Camera/CameraUtils.h"
#include "Camera/DepthTextures.h"
#include "Camera/ImageFilters.h"
#include "Camera/IntermediateRenderer.h"
#include "Core/Math/Color.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "Scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>

class RenderLoop;
struct RenderSurfaceBase;
struct CullResults;
struct SceneCullingParameters;

enum CameraClearFlags {
    kClearSkybox = 1,
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4
};
enum CameraRenderFlags {
    kRenderFlagStandalone = 1,
    kRenderFlagSetRenderTarget = 2,
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestoreRenderState = 8,
    kRenderFlagSetRenderTargetFinal = 16,
    kRenderFlagReplacementShader = 32,
    kRenderFlagKeepIntermediates = 64,
};
enum CullRequestFlags { kCullStandalone = 1, kCullOcclusion = 2, kCullLightsAndShadows = 4 };
enum RenderingPathValue {
    kRenderPathDefault = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2
};

class Camera : public Behaviour {
public:
    static constexpr int kClassID = 20;

    Camera(MemLabelId label, ObjectCreationMode mode);
    ~Camera() override;

    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_SERIALIZE();

    static void RegisterClass();
    static void InitializeClass();

    // --- matrices ---
    const Matrix4x4f& GetWorldToCameraMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    Matrix4x4f GetProjectionWithNear(float nearPlane);
    Matrix4x4f GetProjectionWithNearFar(float nearPlane, float farPlane);
    float GetProjectionNear();
    float GetProjectionFar();
    void SetDirty();

    // --- rectangles ---
    Rectf GetCameraTargetRect(bool zeroOrigin) const;
    Rectf GetRenderRectangle() const;
    bool IsValidToRender() const;
    void WindowSizeChanged();
    // WindowSizeChanged unless a script set the aspect.
    void RecomputeAspectIfAutomatic();
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }

    // --- settings ---
    int GetClearFlags() const { return int(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = std::uint32_t(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    float GetFov() const { return m_FieldOfView; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    bool GetOrthographic() const { return m_Orthographic != 0; }
    void SetNear(float value);
    void SetFar(float value);
    void SetFov(float value);
    void SetOrthographicSize(float value);
    void SetOrthographic(bool value);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    std::uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_CullingMask = mask; }
    // Layers the camera sends mouse events to.
    std::uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(std::uint32_t mask) { m_EventMask = mask; }
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPathSetting(int path) { m_RenderingPath = path; }
    int GetTargetTexture() const { return m_TargetTexture; }
    // A render texture (instance ID, 0 = the back buffer) in place of any target buffers;
    // moves the camera between the on-screen and off-screen lists.
    void SetTargetTexture(int renderTextureID);
    // Colour buffers (1 to 4; null: the back buffer's) and the depth buffer the camera draws
    // into, in place of any target texture. Mixed render-texture and screen buffers, or
    // buffers of different sizes, are refused with an error and change nothing.
    bool SetTargetBuffers(RenderSurfaceBase* const* colors, int count, RenderSurfaceBase* depth);
    int GetTargetColorBufferCount() const { return m_TargetColorCount; }
    RenderSurfaceBase* GetTargetColorBuffer(int index) const { return m_TargetColors[index]; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepth; }
    std::uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(std::uint32_t display) { m_TargetDisplay = display; }
    bool GetHDR() const { return m_HDR != 0; }
    void SetHDR(bool hdr) { m_HDR = hdr ? 1 : 0; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling != 0; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on ? 1 : 0; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetTransparencySortMode() const { return m_SortMode; }
    void SetTransparencySortMode(int mode) { m_SortMode = mode; }
    void SetReplacementShader(int shaderID, const std::string& tag);
    int GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    Vector3f GetPosition() const;
    void CopyFrom(Camera& other);

    // --- conversions ---
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* valid = nullptr);
    Vector3f ScreenToWorldPoint(const Vector3f& point);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    // Origin and direction of the ray through a screen point.
    void ScreenPointToRay(const Vector3f& point, Vector3f& origin, Vector3f& direction);
    float GetFarPlaneWorldWidth();
    Vector3f ViewportToCameraPoint(const Vector3f& point);

    // --- rendering ---
    void SetupRender(int renderFlags);
    void StandaloneSetupRender();
    void ClearRenderTarget(bool colorOnly);
    void SetCameraShaderProps();
    int GetRenderingPath() const;
    // Culling (camera side): request flags of CullRequestFlags.
    void Cull(CullResults& results);
    void CullForReplacement(int shaderID, const std::string& tag, CullResults& results);
    void CustomCull(int requestFlags, CullResults& results, int shaderID = 0,
                    const std::string* tag = nullptr);
    void PrepareSceneCullingParameters(int requestFlags, int renderPath, CullResults& results);
    // The view's part of the culling parameters: matrix, position, planes, sizes and mask.
    void CalculateCullingParameters(SceneCullingParameters& parameters);
    void Render(int renderFlags, int replacementShaderID, const std::string& replacementTag);
    void RenderWithCullResults(CullResults& results, int renderFlags);
    void RenderCamera(CullResults& results, int renderFlags);
    // Draws the enabled GUI layer of the camera's own game object, when it has one.
    void RenderGUILayer();
    bool IsActiveAndEnabled();
    bool IsCulling() const { return m_IsCulling; }
    bool IsRendering() const { return m_IsRendering; }
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Recomputed by every SetupRender: HDR asked, the device has its default HDR render
    // texture format, and no multisample anti-aliasing unless the path is the light pre-pass.
    bool UsesHDR() const { return m_UsingHDR; }
    bool ComputeUsesHDR() const;
    // The HDR warnings of a camera that asks for HDR it will not get (at load).
    void WarnIfHDRUnsupported();
    // The multisample count the image-filter textures take: the target texture's with
    // multisample support off the light pre-pass path, else 1.
    int GetImageFilterAntiAliasing() const;
    const CameraDepthTextures& GetDepthTextures() const { return m_DepthTextures; }

    // --- image filters ---
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.AddFilter(filter); }
    void RemoveImageFilter(Component& component, ImageFilter::Function function) {
        m_ImageFilters.RemoveFilter(component, function);
    }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // The camera renders into an intermediate texture (light pre-pass, or opaque filters
    // without multisampling).
    bool UsesIntermediateTarget() const;
    bool ImageFiltersNeedScreenGrab() const;
    // The opaque stage (after the opaque objects) or the final stage of the chain.
    void RunImageFilters(bool opaqueStage);

private:
    // What a script render puts back unless it is told not to: the current camera, the active
    // render texture (both by instance ID: either may be destroyed meanwhile), the viewport and
    // the world, view and projection matrices.
    struct SavedRenderState {
        int camera = 0;
        int activeTexture = 0;
        int viewport[4] = {};
        Matrix4x4f world, view, projection;
    };
    static SavedRenderState SaveRenderState();
    static void RestoreRenderState(const SavedRenderState& state);
    void UpdateTarget(int renderTextureID, RenderSurfaceBase* const* colors, int count,
                      RenderSurfaceBase* depth);
    void ReplaceValuesThatAreNotFinite();
    void ResortInManager();

    // Serialized.
    std::uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
    Rectf m_NormalizedViewPortRect{0, 0, 1, 1};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    std::uint8_t m_Orthographic = 0;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    std::uint32_t m_CullingMask = 0xFFFFFFFFu;
    std::int32_t m_RenderingPath = kRenderPathDefault;
    std::int32_t m_TargetTexture = 0;
    std::uint32_t m_TargetDisplay = 0;
    std::uint8_t m_HDR = 0;
    std::uint8_t m_OcclusionCulling = 1;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;

    // Run time.
    Matrix4x4f m_WorldToCamera;
    Matrix4x4f m_Projection;
    Matrix4x4f m_WorldToClip;
    Matrix4x4f m_ExplicitProjectionCopy;
    bool m_DirtyView = true;
    bool m_DirtyProjection = true;
    bool m_DirtyClip = true;
    bool m_ImplicitView = true;
    bool m_ImplicitProjection = true;
    bool m_NoExplicitCopy = true;
    bool m_ImplicitAspect = true;
    bool m_IsCulling = false;
    bool m_IsRendering = false;
    bool m_UsingHDR = false;
    bool m_LayerCullSpherical = false;
    float m_Aspect = 1.0f;
    int m_SortMode = 0;
    int m_DepthTextureMode = 0;
    std::uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_LayerCullDistances[32] = {};
    Vector3f m_Velocity{0, 0, 0};
    Vector3f m_LastPosition{0, 0, 0};
    int m_LastRenderTarget = 0;
    int m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    std::unique_ptr<RenderLoop> m_RenderLoop;
    IntermediateRendererList m_IntermediateRenderers;
    CameraDepthTextures m_DepthTextures;
    ImageFilters m_ImageFilters;
    RenderSurfaceBase* m_TargetColors[4] = {};
    int m_TargetColorCount = 1;
    RenderSurfaceBase* m_TargetDepth = nullptr; // null: the back buffer's
};

// Enters Camera's class callbacks (register, init with the transform-changed handler).
void RegisterCameraClasses();
