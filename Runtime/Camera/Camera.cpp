/*
 * Implements the camera component: its stored settings, lazily rebuilt matrices, conversions
 * between world, screen and viewport space, culling and the render sequence. Setters and transform
 * changes only raise dirty flags; the matrix getters rebuild what is stale, so code here should go
 * through the getters and not read the cached matrices directly. Render culls first, which fills a
 * CullResults, and then RenderWithCullResults binds the target, draws the scene, runs the image
 * filters and releases temporaries. The target rectangle links the parts, since aspect, viewport,
 * clearing and all point conversions derive from it. Changes of target or depth also take an
 * active camera out of the render manager and put it back.
 */
#include "Camera/Camera.h"

#include "Camera/CullingScene.h"
#include "Camera/GUILayer.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/QualitySettings.h"
#include "Scene/Transform.h"
#include "Scene/TransformTransfer.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Material.h" // GammaToLinearSpace
#include "Shaders/Shader.h"
#include "Textures/Texture.h"
#include "Time/TimeManager.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Raises only the view and clip flags through SetDirty, because the projection does not depend on
// the transform. The unchecked cast relies on the handler being registered for Camera's class ID.
void OnCameraTransformChanged(Object* receiver, int, MessageData&) {
    static_cast<Camera*>(receiver)->SetDirty();
}

// Returns null for a camera without a game object. Callers handle this themselves, with an
// identity matrix or a zero position.
Transform* CameraTransform(const Camera& camera) {
    GameObject* go = camera.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// A name that the builtin table does not know is ignored, so the index -1 never reaches
// SetVectorParam. SetMatrix follows the same rule.
void SetVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& v) {
    int index = -1;
    if (FindBuiltinVectorParam(name, index))
        values.SetVectorParam(index, v);
}
void SetMatrix(BuiltinShaderParamValues& values, const char* name, const Matrix4x4f& m) {
    int index = -1;
    if (FindBuiltinMatrixParam(name, index))
        values.SetMatrixParam(index, m.m_Data);
}

int ReflectionPropertyID() {
    FastPropertyName name;
    name.Init("_Reflection");
    return name.index;
}

} // namespace

Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RenderLoop(std::make_unique<RenderLoop>(*this)) {
    SetEnabledFlagInternal(true); // a new camera is enabled
    // The matrices start as identity so that a getter whose implicit flag is off still returns
    // defined values.
    m_WorldToCamera.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldToClip.SetIdentity();
    m_ExplicitProjectionCopy.SetIdentity();
}

Camera::~Camera() {
    // RenderWithCullResults releases the depth textures at its end; this covers any still held
    // when the camera is destroyed.
    m_DepthTextures.Release();
}

void Camera::RegisterClass() {
    // The parent class must have its record first, because the registration below names
    // Behaviour's class ID as the base.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "Camera", sizeof(Camera), &ProduceObject<Camera>,
                    false);
}

void Camera::InitializeClass() {
    // Declared without a type: the camera reads nothing from the argument.
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &OnCameraTransformChanged);
    // Data stored under the old field name is read into the field that Transfer now calls
    // "orthographic".
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
}

void RegisterCameraClasses() {
    RegisterClassCallbacks(Camera::kClassID, &Camera::RegisterClass, &Camera::InitializeClass,
                           nullptr, nullptr);
}

// One template serves reading, writing and type tree building, so the order, names and alignment
// calls here define the stored layout. Moving or inserting a field changes how streamed data is
// laid out.
template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer) {
    using namespace TransformTransferDetail;
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaPlainSetting);
    // The group node is opened only while a type tree is built. Other transfers see the four
    // components as plain consecutive floats.
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.BeginTransfer("m_BackGroundColor", "ColorRGBA", &m_BackGroundColor, 0);
    transfer.Transfer(m_BackGroundColor.r, "r");
    transfer.Transfer(m_BackGroundColor.g, "g");
    transfer.Transfer(m_BackGroundColor.b, "b");
    transfer.Transfer(m_BackGroundColor.a, "a");
    if constexpr (kIsTypeTree<TransferFunction>) {
        transfer.EndTransfer();
        transfer.BeginTransfer("m_NormalizedViewPortRect", "Rectf", &m_NormalizedViewPortRect, 0);
    }
    transfer.Transfer(m_NormalizedViewPortRect.x, "x");
    transfer.Transfer(m_NormalizedViewPortRect.y, "y");
    transfer.Transfer(m_NormalizedViewPortRect.width, "width");
    transfer.Transfer(m_NormalizedViewPortRect.height, "height");
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.EndTransfer();
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaPlainSetting);
    // The field is a small integer but is stored as a bool, so it passes through a local. On
    // reading the local receives the stored value; on writing any nonzero field goes out as true
    // and comes back as 1.
    bool orthographic = m_Orthographic != 0;
    transfer.Transfer(orthographic, "orthographic");
    m_Orthographic = orthographic ? 1 : 0;
    // Pads after the single bool so that the float that follows starts aligned. The two bools
    // m_HDR and m_OcclusionCulling further down share one such call.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.BeginTransfer("m_CullingMask", "BitField", &m_CullingMask, 0);
    transfer.Transfer(m_CullingMask, "m_Bits");
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.EndTransfer();
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    // m_TargetTexture holds an instance ID, so it is transferred as an object reference and not as
    // a plain number.
    TransferObjectReference(transfer, m_TargetTexture, "PPtr<RenderTexture>", "m_TargetTexture", 0);
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    bool hdr = m_HDR != 0;
    transfer.Transfer(hdr, "m_HDR");
    m_HDR = hdr ? 1 : 0;
    bool occlusion = m_OcclusionCulling != 0;
    transfer.Transfer(occlusion, "m_OcclusionCulling");
    m_OcclusionCulling = occlusion ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    // Only reading can bring in bad values here, so writing leaves the fields as they are.
    if (TransferFunction::IsReading())
        ReplaceValuesThatAreNotFinite();
}

// Stored values that are not finite take the defaults: NaN passes every clamp below and would
// reach the projection, the aspect and the sorting of cameras by depth.
void Camera::ReplaceValuesThatAreNotFinite() {
    Rectf& v = m_NormalizedViewPortRect;
    // One bad component replaces the whole rectangle, because mixing stored and default parts
    // would give an area nobody chose. For example x = 0.5 with a NaN width becomes (0, 0, 1, 1),
    // not (0.5, 0, 1, 1).
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.width) ||
        !std::isfinite(v.height))
        v = Rectf(0, 0, 1, 1);
    // The fallbacks for clip planes, field of view, orthographic size and depth repeat the values
    // in Reset. Change both places together.
    m_NearClip = FiniteOr(m_NearClip, 0.3f);
    m_FarClip = FiniteOr(m_FarClip, 1000.0f);
    m_FieldOfView = FiniteOr(m_FieldOfView, 60.0f);
    m_OrthographicSize = FiniteOr(m_OrthographicSize, 5.0f);
    m_Depth = FiniteOr(m_Depth, 0.0f);
    m_StereoConvergence = FiniteOr(m_StereoConvergence, 10.0f);
    m_StereoSeparation = FiniteOr(m_StereoSeparation, 0.022f);
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

void Camera::Reset() {
    Behaviour::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = 0;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    // All 32 bits are set, so the camera sees every layer.
    m_CullingMask = 0xFFFFFFFFu;
    m_RenderingPath = kRenderPathDefault;
    m_TargetTexture = 0;
    m_TargetDisplay = 0;
    m_HDR = 0;
    SetDirty();
    // Needed besides SetDirty, which covers the view and the clip matrix but not the projection.
    m_DirtyProjection = true;
}

void Camera::CheckConsistency() {
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    // Runs before the clamps because a comparison with NaN is false, so a NaN near plane would
    // pass both of them.
    ReplaceValuesThatAreNotFinite();
    // Only a perspective camera needs a positive near plane. An orthographic one may keep a near
    // plane of zero or behind the camera.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Comes after the near plane is settled, since the far plane is measured from it. With near
    // 0.3 and far 0.1, far becomes 0.31, which keeps the clip range from being empty or reversed.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // A camera changed in place (not read from a file) may have a new depth.
    if ((mode & kDidLoadFromDisk) == 0 && IsAddedToManager())
        ResortInManager();
    // Loading writes the fields directly and not through the setters, so every cached matrix has
    // to be marked stale here.
    SetDirty();
    m_DirtyProjection = true;
    RecomputeAspectIfAutomatic();
    if (m_HDR)
        WarnIfHDRUnsupported();
}

namespace {

// Without a quality settings object antialiasing counts as off. A sample count of 1 also means
// off.
bool QualityUsesAntiAliasing() {
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().antiAliasing > 1;
}

bool DeviceHasDefaultHDRFormat() {
    // The range test comes before the table lookup, because the device may answer with a format
    // outside the table, such as a negative one.
    const int format = GetGfxDevice().GetDefaultHDRRTFormat();
    return format >= 0 && format < kRTFormatTableSize &&
           gGraphicsCaps.supportsRenderTextureFormat[format];
}

} // namespace

void Camera::WarnIfHDRUnsupported() {
    // The two checks are independent, so both warnings can be logged for one camera. Nothing is
    // switched off here; ComputeUsesHDR makes the decision when the render is set up.
    if (QualityUsesAntiAliasing() && GetRenderingPath() == kRenderPathForward)
        LogMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. "
                   "This camera will render without HDR buffers. Disable Antialiasing in the "
                   "Quality settings if you want to use HDR.",
                   0, "", 0, kLogModeWarning, GetInstanceID());
    if (!DeviceHasDefaultHDRFormat())
        LogMessage("HDR RenderTexture format is not supported on this platform. This camera "
                   "will render without HDR buffers.",
                   0, "", 0, kLogModeWarning, GetInstanceID());
}

bool Camera::ComputeUsesHDR() const {
    // With antialiasing on, HDR remains possible only in the pre-pass path. GetRenderingPath gives
    // the path after fallbacks, so a camera that asks for pre-pass but drops to forward loses HDR
    // as well.
    return m_HDR != 0 && DeviceHasDefaultHDRFormat() &&
           (!QualityUsesAntiAliasing() || GetRenderingPath() == kRenderPathPrePass);
}

int Camera::GetImageFilterAntiAliasing() const {
    // Multisampled filter textures are used only for a camera with a target texture, outside the
    // pre-pass path and on hardware that supports them. Otherwise the answer is one sample.
    if (m_TargetTexture == 0 || !gGraphicsCaps.hasMultiSample ||
        GetRenderingPath() == kRenderPathPrePass)
        return 1;
    auto* target = dynamic_cast<Texture*>(ResolveInstanceID(m_TargetTexture));
    // The result is at least 1, so a sample count of 0 from the texture service is not passed on.
    return target != nullptr ? std::max(1, ImageFilterTexturesSlot().Get().GetAntiAliasing(target))
                             : 1;
}

bool Camera::IsActiveAndEnabled() {
    GameObject* go = GetGameObjectPtr();
    // The camera's own flag is not enough: an inactive parent in the hierarchy also makes the
    // camera inactive.
    return GetEnabled() && go != nullptr && go->IsActiveInHierarchy();
}

void Camera::AddToManager() {
    GetRenderManager().AddCamera(*this);
    RecomputeAspectIfAutomatic();
    // Starting from the current position keeps the first velocity in RenderWithCullResults from
    // measuring a jump from wherever the camera was before.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
    // Display indices start at 0, so with one display a camera set to display 1 is disabled.
    if (m_TargetDisplay >= std::uint32_t(CameraRenderServicesSlot().Get().GetDisplayCount()))
        SetEnabled(false);
}

void Camera::RemoveFromManager() {
    // Uses the pointer accessor, so removal does nothing when there is no render manager.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
}

void Camera::ResortInManager() {
    // Removing and adding again makes the manager place the camera by its present depth and
    // target. As AddToManager runs in full, this also zeroes the velocity and can disable a camera
    // whose display does not exist.
    if (IsAddedToManager()) {
        RemoveFromManager();
        AddToManager();
    }
}

// --- matrices ---

void Camera::SetDirty() {
    // m_DirtyProjection is left alone on purpose: code that changes lens settings must raise it
    // separately.
    m_DirtyView = true;
    m_DirtyClip = true;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() {
    // With an explicit view the stored matrix is returned as it is, whatever the dirty flag says.
    if (m_DirtyView && m_ImplicitView) {
        Matrix4x4f flip;
        // Camera space looks along negative z while the transform's forward is positive z. A point
        // 5 units ahead of the transform therefore gets camera z = -5.
        flip.SetScale(Vector3f(1, 1, -1));
        const Transform* t = CameraTransform(*this);
        Matrix4x4f worldToLocal;
        if (t != nullptr)
            worldToLocal = t->GetWorldToLocalMatrixNoScale();
        else
            worldToLocal.SetIdentity();
        // The product applies worldToLocal to a point first and the flip second; swapping the
        // factors would flip world z instead.
        m_WorldToCamera = flip;
        m_WorldToCamera *= worldToLocal;
        // m_DirtyClip stays raised, so that GetWorldToClipMatrix still knows its product is out of
        // date after somebody has asked for the view alone.
        m_DirtyView = false;
    }
    return m_WorldToCamera;
}

const Matrix4x4f& Camera::GetProjectionMatrix() {
    if (m_DirtyProjection && m_ImplicitProjection) {
        if (m_Orthographic) {
            m_Projection.SetZero();
            // The orthographic size is half the height of the view. With size 5 and aspect 2 the
            // factor is 1/10, so x from -10 to 10 fills the clip range -1 to 1.
            m_Projection.m_Data[0] = 1.0f / (m_OrthographicSize * m_Aspect);
            m_Projection.m_Data[5] = 1.0f / m_OrthographicSize;
            // Elements 10 and 14 map the depth range to -1 to 1. With near 1 and far 3 they are -1
            // and -2, so camera z = -1 gives 1 - 2 = -1 and z = -3 gives 3 - 2 = 1.
            m_Projection.m_Data[10] = -2.0f / (m_FarClip - m_NearClip);
            m_Projection.m_Data[14] = -(m_FarClip + m_NearClip) / (m_FarClip - m_NearClip);
            m_Projection.m_Data[15] = 1.0f;
        } else {
            m_Projection.SetPerspective(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip);
        }
        // Clears only the projection's own flag. This is why whoever changes the projection must
        // raise m_DirtyClip too: otherwise a call here, made first, would hide the change from
        // GetWorldToClipMatrix.
        m_DirtyProjection = false;
    }
    return m_Projection;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() {
    // All three flags are tested because the view or projection may have become stale on its own.
    // While either is explicit its flag can stay raised; the product is then rebuilt on each call,
    // which costs time but gives the right matrix.
    if (m_DirtyClip || m_DirtyView || m_DirtyProjection) {
        m_WorldToClip = GetProjectionMatrix();
        m_WorldToClip *= GetWorldToCameraMatrix();
        m_DirtyClip = false;
    }
    return m_WorldToClip;
}

// Inverts the view matrix itself and not the transform, so an explicit view is respected. The
// result still contains the z flip: its third column points backwards, and callers negate elements
// 8 to 10 to get the forward direction.
Matrix4x4f Camera::GetCameraToWorldMatrix() {
    Matrix4x4f inverse;
    InvertMatrix4x4_Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

// A matrix that is not finite is refused: the camera keeps the projection it has.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix) {
    if (!IsFiniteValue(matrix))
        return;
    m_Projection = matrix;
    // From here on, changes of field of view, aspect or clip planes do not alter the projection
    // until ResetProjectionMatrix is called.
    m_ImplicitProjection = false;
    m_DirtyClip = true;
    // Elements 2 and 6 let x and y influence depth, as in a projection with an oblique near plane.
    // Such a matrix is used for drawing but not copied, so GetProjectionWithNear keeps working
    // from the last matrix without that tilt.
    if (matrix.m_Data[2] == 0.0f && matrix.m_Data[6] == 0.0f) {
        m_ExplicitProjectionCopy = matrix;
        m_NoExplicitCopy = false;
    }
}

void Camera::ResetProjectionMatrix() {
    // The explicit matrix stays in m_Projection until the next GetProjectionMatrix rebuilds it
    // from the lens settings.
    m_ImplicitProjection = true;
    m_DirtyProjection = true;
    m_DirtyClip = true;
}

Matrix4x4f Camera::GetProjectionWithNear(float n) {
    Matrix4x4f m;
    if (m_Orthographic) {
        const float h = m_OrthographicSize, w = h * m_Aspect;
        m.SetOrtho(-w, w, -h, h, n, m_FarClip);
    } else if (m_NoExplicitCopy) {
        m.SetPerspective(m_FieldOfView, m_Aspect, n, m_FarClip);
    } else {
        // Frustum edges at the camera's near plane from the explicit copy, scaled to n.
        const float* e = m_ExplicitProjectionCopy.m_Data;
        const float nearPlane = m_NearClip;
        // Solves the frustum terms for the edges. With e[0] = 1, e[8] = 0 and a near plane of 0.3,
        // left is -0.3 and right is 0.3. A nonzero e[8] or e[9] shifts the frustum off centre, and
        // that shift is kept.
        const float left = nearPlane * (e[8] - 1.0f) / e[0];
        const float right = nearPlane * (e[8] + 1.0f) / e[0];
        const float bottom = nearPlane * (e[9] - 1.0f) / e[5];
        const float top = nearPlane * (e[9] + 1.0f) / e[5];
        // Edges grow in proportion to the distance, so the viewing angles stay the same. Moving
        // the near plane from 0.3 to 0.6 gives s = 2 and edges at -0.6 and 0.6.
        const float s = n / nearPlane;
        m.SetFrustum(left * s, right * s, top * s, bottom * s, n, m_FarClip);
    }
    return m;
}

// Built from the lens settings alone: unlike GetProjectionWithNear, it does not consult an
// explicit projection.
Matrix4x4f Camera::GetProjectionWithNearFar(float n, float f) {
    Matrix4x4f m;
    if (m_Orthographic) {
        const float h = m_OrthographicSize, w = h * m_Aspect;
        m.SetOrtho(-w, w, -h, h, n, f);
    } else {
        m.SetPerspective(m_FieldOfView, m_Aspect, n, f);
    }
    return m;
}

namespace {
bool IsDiagonal3x3(const float* m) {
    // Tests the six elements off the diagonal of the upper left 3x3 part. An off-centre frustum
    // has element 8 or 9 set and so does not pass, in which case the near and far getters below
    // fall back to the settings.
    return m[1] == 0 && m[2] == 0 && m[4] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0;
}
} // namespace

// Recovers the near distance from an explicit projection, where m_NearClip may say something else.
// The near plane is the sum of the matrix's third and fourth rows. With m[10] = -2, m[11] = -1,
// m[14] = -3 and m[15] = 0 the normal has length 3, and -(-3 + 0) / 3 gives 1.
float Camera::GetProjectionNear() {
    if (m_ImplicitProjection || !IsDiagonal3x3(m_Projection.m_Data))
        return m_NearClip;
    const float* m = m_Projection.m_Data;
    const Vector3f n(m[2] + m[3], m[6] + m[7], m[10] + m[11]);
    return -(m[14] + m[15]) / Magnitude(n);
}

float Camera::GetProjectionFar() {
    if (m_ImplicitProjection || !IsDiagonal3x3(m_Projection.m_Data))
        return m_FarClip;
    const float* m = m_Projection.m_Data;
    // The far plane is the fourth row minus the third. The same sample values as for the near
    // plane give a normal of length 1 and (0 + 3) / 1 = 3.
    const Vector3f n(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
    return (m[15] - m[14]) / Magnitude(n);
}

// --- rectangles ---

Rectf Camera::GetCameraTargetRect(bool zeroOrigin) const {
    // A target surface of its own gives the size; otherwise the render manager's window.
    Rectf window = GetRenderManager().GetWindowRect();
    int width = 0, height = 0;
    // An ID that no longer resolves to a texture gives null, and the size is then taken from the
    // first colour buffer or the window.
    const auto* target = m_TargetTexture != 0
                             ? dynamic_cast<const Texture*>(ResolveInstanceID(m_TargetTexture))
                             : nullptr;
    if (target != nullptr) {
        window = Rectf(0, 0, float(target->GetDataWidth()), float(target->GetDataHeight()));
        // A surface of its own has no place in the window, so its rectangle starts at zero
        // whatever the caller asked for.
        zeroOrigin = true;
    } else if (m_TargetColors[0] != nullptr &&
               RenderTargetStateSlot().Get().GetSurfaceSize(m_TargetColors[0], width, height)) {
        window = Rectf(0, 0, float(width), float(height));
        zeroOrigin = true;
    }
    const float ox = zeroOrigin ? 0.0f : window.x, oy = zeroOrigin ? 0.0f : window.y;
    const Rectf& v = m_NormalizedViewPortRect;
    // For a window at (100, 50) of 800 by 600 and a viewport of (0.5, 0, 0.5, 1), this gives (500,
    // 50, 400, 600), or (400, 0, 400, 600) with a zero origin.
    Rectf r(ox + v.x * window.width, oy + v.y * window.height, v.width * window.width,
            v.height * window.height);
    IntersectRect(r, Rectf(ox, oy, window.width, window.height));
    // Written as a negated test so that NaN becomes 0 as well as a negative size, which a viewport
    // outside the target could leave.
    if (!(r.width >= 0.0f))
        r.width = 0.0f;
    if (!(r.height >= 0.0f))
        r.height = 0.0f;
    return r;
}

Rectf Camera::GetRenderRectangle() const {
    // Rendering into an intermediate texture of the chain: the whole of it.
    if (m_LastRenderTarget != 0 && m_LastRenderTarget != m_TargetTexture)
        if (const auto* last = dynamic_cast<const Texture*>(ResolveInstanceID(m_LastRenderTarget)))
            return Rectf(0, 0, float(last->GetDataWidth()), float(last->GetDataHeight()));
    // Also reached when the intermediate texture no longer exists, since its ID then resolves to
    // nothing.
    return GetCameraTargetRect(false);
}

bool Camera::IsValidToRender() const {
    const Rectf& v = m_NormalizedViewPortRect;
    // The negated comparisons here and below also reject NaN, for which a plain "too small" test
    // would be false.
    if (!(v.width > 1e-5f) || !(v.height > 1e-5f))
        return false;
    // The viewport must overlap the unit square. With x = -0.5 a width of 0.4 ends at -0.1 and is
    // rejected, while a width of 0.6 ends at 0.1 and is accepted.
    if (!(v.x < 1.0f) || !(v.y < 1.0f) || !(v.x + v.width > 0.0f) || !(v.y + v.height > 0.0f))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    // Returns before the near plane test, because an orthographic camera may have a near plane at
    // or behind its position. The absolute value lets a negative, mirrored size through.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

void Camera::WindowSizeChanged() {
    const Rectf r = GetCameraTargetRect(true);
    // The aspect is that of the camera's own part of the target: half the width of an 800 by 600
    // window gives 400 / 600, about 0.67. A height of zero gives 1 instead of a division by zero.
    m_Aspect = r.height != 0.0f ? r.width / r.height : 1.0f;
    m_DirtyProjection = true;
    m_DirtyClip = true;
}

void Camera::RecomputeAspectIfAutomatic() {
    // WindowSizeChanged overwrites the aspect without looking at this flag, so code that must
    // respect SetAspect has to come through here.
    if (m_ImplicitAspect)
        WindowSizeChanged();
}

void Camera::SetAspect(float aspect) {
    if (!std::isfinite(aspect))
        return; // refused: the camera keeps its aspect
    m_Aspect = aspect;
    // Later changes of window, target or viewport no longer touch the aspect.
    m_ImplicitAspect = false;
    m_DirtyProjection = true;
    m_DirtyClip = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return; // refused: the camera keeps its rectangle
    // The range is not limited here: a rectangle reaching outside the unit square is stored as
    // given and cut to the target in GetCameraTargetRect.
    m_NormalizedViewPortRect = rect;
    RecomputeAspectIfAutomatic();
}

// `accept`: values from script that are not finite are refused (the camera keeps its setting).
#define ONDRA_CAMERA_PROJECTION_SETTER(Name, field, Type, accept, convert)                         \
    void Camera::Name(Type value) {                                                                \
        if (!(accept))                                                                             \
            return;                                                                                \
        field = convert;                                                                           \
        m_DirtyProjection = true;                                                                  \
        m_DirtyClip = true;                                                                        \
    }
// The setters store finite values without the clamps of CheckConsistency. A perspective camera
// given a near plane of 0 keeps it, and IsValidToRender then refuses to draw. SetOrthographic
// accepts every value, as a bool has no non-finite form.
ONDRA_CAMERA_PROJECTION_SETTER(SetNear, m_NearClip, float, IsFiniteValue(value), value)
ONDRA_CAMERA_PROJECTION_SETTER(SetFar, m_FarClip, float, IsFiniteValue(value), value)
ONDRA_CAMERA_PROJECTION_SETTER(SetFov, m_FieldOfView, float, IsFiniteValue(value), value)
ONDRA_CAMERA_PROJECTION_SETTER(SetOrthographicSize, m_OrthographicSize, float, IsFiniteValue(value),
                               value)
ONDRA_CAMERA_PROJECTION_SETTER(SetOrthographic, m_Orthographic, bool, true,
                               std::uint8_t(value ? 1 : 0))
#undef ONDRA_CAMERA_PROJECTION_SETTER

void Camera::SetDepth(float depth) {
    if (!std::isfinite(depth))
        return; // refused: cameras are sorted by depth
    m_Depth = depth;
    // An inactive camera just stores the depth, as it has no place in the manager's order to
    // correct.
    if (IsActiveAndEnabled())
        ResortInManager();
}

// The common target update: nothing when nothing changes; else the new target, the aspect
// and (for an active camera) its place among the on-screen or off-screen cameras.
void Camera::UpdateTarget(int renderTextureID, RenderSurfaceBase* const* colors, int count,
                          RenderSurfaceBase* depth) {
    // Compared before the fields are overwritten. The loop below adds the colour buffers to the
    // comparison while it stores them.
    bool changed =
        renderTextureID != m_TargetTexture || count != m_TargetColorCount || depth != m_TargetDepth;
    for (int i = 0; i < 4; ++i) {
        // All four slots are written, with null past the count, so going from three buffers to one
        // leaves no old pointers behind. Entries of `colors` at or beyond the count are not read.
        RenderSurfaceBase* value = i < count ? colors[i] : nullptr;
        changed |= value != m_TargetColors[i];
        m_TargetColors[i] = value;
    }
    m_TargetTexture = renderTextureID;
    m_TargetColorCount = count;
    m_TargetDepth = depth;
    if (!changed)
        return;
    // Called here as well as in AddToManager, because an inactive camera is not resorted but still
    // needs the aspect of its new target.
    RecomputeAspectIfAutomatic();
    if (IsActiveAndEnabled())
        ResortInManager();
}

// The texture's own surfaces are reached through the texture; buffers set before go back to
// the back buffer's, so that a camera given no texture draws on the screen again.
void Camera::SetTargetTexture(int renderTextureID) {
    // A null colour entry stands for the back buffer, and so does a null depth buffer.
    RenderSurfaceBase* const backBuffer[1] = {nullptr};
    UpdateTarget(renderTextureID, backBuffer, 1, nullptr);
}

bool Camera::SetTargetBuffers(RenderSurfaceBase* const* colors, int count,
                              RenderSurfaceBase* depth) {
    // A count of 0 becomes 1, so `colors` must hold at least one entry. Every refusal below
    // returns false before any field of the camera is changed.
    count = std::clamp(count, 1, 4);
    int screen = 0;
    for (int i = 0; i < count; ++i)
        screen += colors[i] == nullptr ? 1 : 0;
    // Null entries mean the screen, and the buffers must be all screen or all textures. Two
    // entries of which one is null give screen = 1 and count = 2, which is refused.
    if (screen != 0 && screen != count) {
        LogMessage("You're trying to mix color buffers from RenderTexture and from screen.", 0, "",
                   0, kLogModeError, GetInstanceID());
        return false;
    }
    // Depth must come from the same side as colour: null with screen colours, a surface with
    // texture colours.
    if ((screen != 0) != (depth == nullptr)) {
        LogMessage("You're trying to mix color and depth buffers from RenderTexture and from "
                   "screen.",
                   0, "", 0, kLogModeError, GetInstanceID());
        return false;
    }
    if (screen == 0) {
        RenderTargetState& targets = RenderTargetStateSlot().Get();
        int w0 = 0, h0 = 0;
        const bool known = targets.GetSurfaceSize(colors[0], w0, h0);
        // The last step, i == count, compares the depth buffer after the remaining colour buffers.
        // If the first surface has no known size the loop does not run, and another surface of
        // unknown size is skipped.
        for (int i = 1; i <= count && known; ++i) {
            RenderSurfaceBase* other = i < count ? colors[i] : depth;
            int w = 0, h = 0;
            if (targets.GetSurfaceSize(other, w, h) && (w != w0 || h != h0)) {
                LogMessage("Camera.SetTargetBuffers can only accept RenderBuffers with same size.",
                           0, "", 0, kLogModeError, GetInstanceID());
                return false;
            }
        }
    }
    // A target texture set before stays: its own buffers are what a caller gives here.
    UpdateTarget(m_TargetTexture, colors, count, depth);
    return true;
}

void Camera::SetLayerCullDistances(const float distances[32]) {
    // The array must have one entry for each of the 32 layers. In planar mode an entry of 0 stands
    // for the far clip distance; see PrepareSceneCullingParameters.
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

void Camera::SetReplacementShader(int shaderID, const std::string& tag) {
    // CustomCull uses this shader when its caller passes none. An ID of 0 turns the replacement
    // off.
    m_ReplacementShader = shaderID;
    m_ReplacementTag = tag;
}

Vector3f Camera::GetPosition() const {
    const Transform* t = CameraTransform(*this);
    return t != nullptr ? t->GetPosition() : Vector3f(0, 0, 0);
}

void Camera::CopyFrom(Camera& other) {
    Transform* mine = CameraTransform(*this);
    const Transform* theirs = CameraTransform(other);
    if (mine != nullptr && theirs != nullptr) {
        // Position and rotation are copied in world space, while the scale copied below is the
        // local one. Normalizing keeps the rotation a unit quaternion.
        mine->SetPositionAndRotation(theirs->GetPosition(), Normalize(theirs->GetRotation()));
        mine->SetLocalScale(theirs->GetLocalScale());
    }
    GameObject* go = GetGameObjectPtr();
    GameObject* otherGo = other.GetGameObjectPtr();
    if (go != nullptr && otherGo != nullptr)
        go->SetLayer(otherGo->GetLayer());
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    m_Orthographic = other.m_Orthographic;
    // The cached matrices and the dirty and implicit flags below belong together. A clean flag
    // copied without its matrix would leave a stale matrix that no getter rebuilds.
    m_WorldToCamera = other.m_WorldToCamera;
    m_Projection = other.m_Projection;
    m_WorldToClip = other.m_WorldToClip;
    m_ExplicitProjectionCopy = other.m_ExplicitProjectionCopy;
    m_DirtyView = other.m_DirtyView;
    m_DirtyProjection = other.m_DirtyProjection;
    m_DirtyClip = other.m_DirtyClip;
    m_ImplicitView = other.m_ImplicitView;
    m_ImplicitProjection = other.m_ImplicitProjection;
    m_NoExplicitCopy = other.m_NoExplicitCopy;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_TargetTexture = other.m_TargetTexture;
    // Only the pointers are copied, so both cameras draw into the same surfaces afterwards.
    std::copy(other.m_TargetColors, other.m_TargetColors + 4, m_TargetColors);
    m_TargetColorCount = other.m_TargetColorCount;
    m_TargetDepth = other.m_TargetDepth;
    m_LastRenderTarget = other.m_LastRenderTarget;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_StereoConvergence = other.m_StereoConvergence;
    m_StereoSeparation = other.m_StereoSeparation;
    m_TargetDisplay = other.m_TargetDisplay;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(other.m_LayerCullDistances, other.m_LayerCullDistances + 32, m_LayerCullDistances);
    m_SortMode = other.m_SortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
}

// --- conversions ---

Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* valid) {
    // Uses a zero origin, so pixels count from the corner of the camera's target and not from the
    // window's place. The screen conversions below use the same convention and must stay in step
    // with it.
    const RectInt rect = RoundRectToInt(GetCameraTargetRect(true));
    Vector3f out;
    const bool ok = ProjectPoint(p, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), rect, out);
    // `valid` is optional. A caller that passes null cannot tell whether the projection succeeded.
    if (valid != nullptr)
        *valid = ok;
    return out;
}

// The z of the point is its distance from the camera, which is how GetFarPlaneWorldWidth passes
// the far clip. A failed unprojection returns the zero vector, which looks the same as a real
// point at the world origin.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& p) {
    const RectInt rect = RoundRectToInt(GetCameraTargetRect(true));
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(GetWorldToClipMatrix(), clipToWorld);
    Vector3f out;
    if (!UnprojectPoint(p, GetCameraToWorldMatrix(), clipToWorld, rect, out))
        return Vector3f(0, 0, 0);
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) {
    const Rectf r = GetCameraTargetRect(true);
    const Vector3f s = WorldToScreenPoint(p);
    // The rectangle must not be empty, since its width and height are divisors. The depth in z
    // passes through unchanged.
    return Vector3f((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p) {
    return ScreenToWorldPoint(ViewportToScreenPoint(p));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const {
    const Rectf r = GetCameraTargetRect(true);
    // For a rectangle of (400, 0, 400, 600) the pixel (600, 300) becomes (0.5, 0.5).
    // ViewportToScreenPoint is the exact reverse, and both keep z.
    return Vector3f((p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& p) const {
    const Rectf r = GetCameraTargetRect(true);
    return Vector3f(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}

// Unprojects the pixel at two depths and takes the ray from one to the other. The origin therefore
// lies on the near plane and not at the camera's position.
void Camera::ScreenPointToRay(const Vector3f& p, Vector3f& origin, Vector3f& direction) {
    const RectInt rect = RoundRectToInt(GetCameraTargetRect(true));
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(GetWorldToClipMatrix(), clipToWorld);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f nearPoint, farPoint;
    const bool okNear =
        UnprojectPoint(Vector3f(p.x, p.y, m_NearClip), cameraToWorld, clipToWorld, rect, nearPoint);
    // The second depth is a fixed 1000 units past the near plane and does not depend on the far
    // clip.
    const bool okFar = UnprojectPoint(Vector3f(p.x, p.y, m_NearClip + 1000.0f), cameraToWorld,
                                      clipToWorld, rect, farPoint);
    // Without both points the ray starts at the camera and runs along world z, so the caller still
    // gets a direction of unit length.
    if (!okNear || !okFar) {
        origin = GetPosition();
        direction = Vector3f(0, 0, 1);
        return;
    }
    origin = nearPoint;
    if (m_Orthographic) {
        // Orthographic rays are all parallel, so the direction comes from the camera's
        // orientation. The signs are reversed because the third column points backwards.
        direction = Vector3f(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
        direction = direction / Magnitude(direction);
    } else {
        const Vector3f d = farPoint - nearPoint;
        direction = d / Magnitude(d);
    }
}

float Camera::GetFarPlaneWorldWidth() {
    const Rectf r = GetCameraTargetRect(true);
    // Unprojects two corners with the same y at the far distance; their separation is the width.
    // An orthographic camera of size 5 whose target has aspect 2 gives 20.
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(b - a);
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& p) {
    Matrix4x4f inverse;
    InvertMatrix4x4_Full(GetProjectionMatrix(), inverse);
    // Viewport coordinates 0 to 1 become clip coordinates -1 to 1, so 0.5 lands on 0. The depth
    // term only feeds the inverse projection: the z returned is the one passed in.
    const float in[4] = {2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f,
                         2.0f * (p.z - m_NearClip) / m_FarClip - 1.0f, 1.0f};
    float out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = inverse.Get(r, 0) * in[0] + inverse.Get(r, 1) * in[1] + inverse.Get(r, 2) * in[2] +
                 inverse.Get(r, 3) * in[3];
    // A w this close to zero would make the division blow up, so the point is placed on the view
    // axis instead.
    if (std::fabs(out[3]) <= 1e-7f)
        return Vector3f(0, 0, p.z);
    return Vector3f(out[0] / out[3], out[1] / out[3], p.z);
}

// --- rendering ---

int Camera::GetRenderingPath() const {
    CameraRenderServices& services = CameraRenderServicesSlot().Get();
    int path = m_RenderingPath == kRenderPathDefault ? services.GetDefaultRenderingPath()
                                                     : m_RenderingPath;
    // The fallbacks form a chain and their order matters. A pre-pass request from an orthographic
    // camera drops to forward here, and the next test can drop it further to vertex on a shader
    // level below 20.
    if (path == kRenderPathPrePass &&
        !(services.SupportsLightPrePass() && !m_Orthographic && services.SupportsRenderTextures()))
        path = kRenderPathForward;
    if (path == kRenderPathForward && services.GetShaderLevel() < 20)
        path = kRenderPathVertex;
    return path;
}

bool Camera::UsesIntermediateTarget() const {
    if (GetRenderingPath() == kRenderPathPrePass)
        return true;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // With antialiasing the camera draws to a multisampled target directly, and the opaque filters
    // do not force a texture in between.
    if (gGraphicsCaps.hasMultiSample && quality != nullptr &&
        quality->GetCurrent().antiAliasing > 1)
        return false;
    return !m_ImageFilters.GetOpaqueFilters().empty();
}

// Tells whether the scene is drawn to the screen and then copied for the filters. That applies
// only when there is neither an intermediate texture nor a target texture to read from.
bool Camera::ImageFiltersNeedScreenGrab() const {
    if (!m_ImageFilters.HasAnyFilter())
        return false;
    if (UsesIntermediateTarget() || m_TargetTexture != 0)
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (gGraphicsCaps.hasMultiSample && quality != nullptr &&
        quality->GetCurrent().antiAliasing > 1)
        return true;
    // A camera that does not clear colour adds to the picture already on the screen, so it has to
    // draw there before the filters can take the combined result.
    return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
}

void Camera::RunImageFilters(bool opaqueStage) {
    if (opaqueStage && m_ImageFilters.GetOpaqueFilters().empty())
        return;
    const bool intermediate = UsesIntermediateTarget();
    const bool grab = ImageFiltersNeedScreenGrab();
    if (grab && (!opaqueStage || !m_ImageFilters.GetOpaqueFilters().empty())) {
        // The picture is on the screen: the chain's first texture takes a copy of it.
        if (Texture* first = m_ImageFilters.GetFirstTexture()) {
            // The window's origin is kept here, because the copy reads from the screen and not
            // from a texture of the camera's own.
            const RectInt r = RoundRectToInt(GetCameraTargetRect(false));
            ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
            textures.GrabPixels(first, r.x, r.y, r.width, r.height);
            textures.CorrectVerticalTexelSize(first);
        }
    }
    auto* target = dynamic_cast<Texture*>(ResolveInstanceID(m_TargetTexture));
    m_ImageFilters.RunStage(target, intermediate, opaqueStage, grab, m_UsingHDR);
    if (opaqueStage && !grab) {
        const Texture* output = m_ImageFilters.GetOpaqueStageOutput(intermediate, grab);
        // GetRenderRectangle reads this ID, so after the opaque stage the later steps use the size
        // of the filter output.
        m_LastRenderTarget = output != nullptr ? output->GetInstanceID() : 0;
    }
}

void Camera::SetupRender(int renderFlags) {
    GfxDevice& device = GetGfxDevice();
    // Decided before the filters are prepared, because their textures are created with this
    // setting; RunImageFilters reads it again later.
    m_UsingHDR = ComputeUsesHDR();
    if (renderFlags & kRenderFlagPrepareImageFilters)
        m_ImageFilters.Prepare(UsesIntermediateTarget(), m_UsingHDR, GetImageFilterAntiAliasing());
    // The texture this render draws into: the chain's (its current target after the opaque
    // filters, else its first texture, which starts from the camera's target texture when the
    // camera does not clear colour), else the camera's target texture; none while the
    // filters grab the screen.
    Texture* target =
        m_TargetTexture != 0 ? dynamic_cast<Texture*>(ResolveInstanceID(m_TargetTexture)) : nullptr;
    Texture* into = nullptr;
    if (!ImageFiltersNeedScreenGrab()) {
        // Without filters nothing reads the chain's textures: the camera draws straight into
        // its target (the pre-pass path prepares a chain even then).
        const bool chain = m_ImageFilters.HasAnyFilter();
        if (chain && (renderFlags & kRenderFlagSetRenderTargetFinal)) {
            into = m_ImageFilters.GetCurrentTarget();
        } else if (chain) {
            into = m_ImageFilters.GetFirstTexture();
            if (into != nullptr && target != nullptr &&
                (m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing))
                ImageFilters::Blit(target, into);
        }
        // Covers a camera without filters as well as a chain that offers no texture. If the target
        // is null too, the camera's own buffers or the back buffer are bound below.
        if (into == nullptr)
            into = target;
    }
    // Must be set before the viewport is computed, since GetRenderRectangle picks its size by this
    // ID.
    m_LastRenderTarget = into != nullptr ? into->GetInstanceID() : 0;
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentViewport(RoundRectToInt(GetCameraTargetRect(false)));
    if ((renderFlags & kRenderFlagSetRenderTarget) && into != nullptr) {
        ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        textures.GetSurfaces(into, color, depth);
        textures.SetActiveBuffers(into, color, depth, 0);
        if (m_TargetDisplay == 0) {
            const RectInt viewport = RoundRectToInt(GetRenderRectangle());
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    } else if (renderFlags & kRenderFlagSetRenderTarget) {
        // The camera's own buffers (the back buffer's where it has none).
        RenderSurfaceBase* colors[4];
        // A local copy receives the back buffer, so that null in m_TargetColors keeps its meaning
        // of "the screen" for later renders.
        for (int i = 0; i < 4; ++i)
            colors[i] = m_TargetColors[i];
        if (colors[0] == nullptr)
            colors[0] = device.GetBackBufferColorSurface();
        RenderSurfaceBase* depth =
            m_TargetDepth != nullptr ? m_TargetDepth : device.GetBackBufferDepthSurface();
        device.SetRenderTargets(m_TargetColorCount, colors, depth, 0, -1);
    }
    if ((renderFlags & kRenderFlagSetRenderTarget) && into == nullptr && m_TargetDisplay == 0) {
        // Only a screen rectangle goes through the flip, for devices whose back buffer counts rows
        // from the other end. The camera's own buffers use the render rectangle directly.
        const RectInt viewport = m_TargetColors[0] == nullptr
                                     ? FlipScreenRectIfNeeded(device, manager.GetCurrentViewport())
                                     : RoundRectToInt(GetRenderRectangle());
        device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    // This part runs whatever the flags are. RestoreRenderState calls with 0 to refresh matrices
    // and shader values without binding a target.
    device.SetProjectionMatrix(GetProjectionMatrix().m_Data);
    device.SetViewMatrix(GetWorldToCameraMatrix().m_Data);
    SetCameraShaderProps();
}

void Camera::StandaloneSetupRender() {
    // The caller takes over from here: unlike Render, nothing is saved or restored, and the image
    // filters are not prepared.
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(kRenderFlagSetRenderTarget | kRenderFlagStandalone);
}

void Camera::ClearRenderTarget(bool colorOnly) {
    std::uint32_t flags;
    switch (m_ClearFlags) {
    case kClearDepthOnly:
        // Bit 1 is colour, as the mask for `colorOnly` below shows, so 6 leaves the colour as it
        // is.
        flags = 6;
        break;
    case kClearNothing:
        flags = 0;
        break;
    // A skybox camera clears colour to the background as well, just like a solid colour one.
    default:
        flags = 7;
        break;
    }
    // A depth-only camera asked to clear just colour ends with 6 & 1 = 0 and clears nothing.
    if (colorOnly)
        flags &= 1u;
    if (flags == 0)
        return;
    float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b,
                      m_BackGroundColor.a};
    // In linear colour space the stored background is converted before the clear. Alpha is not a
    // colour intensity and stays as it is.
    if (GetActiveColorSpace() == 1)
        for (int i = 0; i < 3; ++i)
            color[i] = GammaToLinearSpace(color[i]);
    GfxDevice& device = GetGfxDevice();
    const RectInt rect = FlipScreenRectIfNeeded(device, RoundRectToInt(GetRenderRectangle()));
    // The scissor limits the clear to this camera's rectangle, so the rest of a shared target
    // survives. It is switched off right after, or it would cut the drawing that follows.
    device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    device.Clear(flags, color, 1.0f, 0);
    device.DisableScissor();
}

void Camera::SetCameraShaderProps() {
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    SetVector(values, "_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0));
    const Transform* t = CameraTransform(*this);
    Matrix4x4f worldToLocal, localToWorld;
    worldToLocal.SetIdentity();
    localToWorld.SetIdentity();
    if (t != nullptr) {
        // These matrices come straight from the transform without the z flip of
        // GetWorldToCameraMatrix, so shaders see positive z ahead of the camera.
        worldToLocal = t->GetWorldToLocalMatrixNoScale();
        localToWorld = t->GetLocalToWorldMatrixNoScale();
    }
    SetMatrix(values, "_WorldToCamera", worldToLocal);
    SetMatrix(values, "_CameraToWorld", localToWorld);
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1, -1, 1));
    // The flip is the right-hand factor, so y is mirrored in camera space before the result is
    // taken to world space.
    Matrix4x4f reflection = localToWorld;
    reflection *= flipY;
    PropertySheet::Global().SetValueArray(ReflectionPropertyID(), 16, reflection.m_Data);
    SetCameraWorldClipPlanes(device);

    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    // Four speeds of the same clock: at 40 seconds the vector is (2, 40, 80, 120). Without a time
    // manager the time is 0.
    SetVector(values, "_Time", Vector4f(now / 20.0f, now, now * 2.0f, now * 3.0f));
    SetVector(
        values, "_SinTime",
        Vector4f(std::sin(now / 8.0f), std::sin(now / 4.0f), std::sin(now / 2.0f), std::sin(now)));
    SetVector(
        values, "_CosTime",
        Vector4f(std::cos(now / 8.0f), std::cos(now / 4.0f), std::cos(now / 2.0f), std::cos(now)));
    SetVector(values, "_PiTime",
              Vector4f(std::fmod(now, kPi), std::fmod(2.0f * now, kPi), std::fmod(3.0f * now, kPi),
                       std::fmod(4.0f * now, kPi)));
    // The clamp keeps the reciprocal finite. A delta of 0, as in a paused game, becomes 0.005 with
    // an inverse of 200; a long hitch is cut to 0.2.
    const float dt = std::clamp(time != nullptr ? time->GetDeltaTime() : 0.0f, 0.005f, 0.2f);
    const float sdt =
        std::clamp(time != nullptr ? time->GetActiveTime().smoothDeltaTime : 0.0f, 0.005f, 0.2f);
    SetVector(values, "ondra_DeltaTime", Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));

    // Taken from the projection in use and not from the settings, so that depth computations in
    // shaders can follow an explicit matrix.
    const float n = GetProjectionNear(), f = GetProjectionFar();
    SetVector(values, "_ProjectionParams",
              Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, n, f, 1.0f / f));
    const Rectf r = GetCameraTargetRect(true);
    // The last two terms are one plus the size of a texel: a width of 800 gives 1.00125.
    SetVector(values, "_ScreenParams",
              Vector4f(r.width, r.height, 1.0f + 1.0f / r.width, 1.0f + 1.0f / r.height));
    // Lets shaders turn a stored depth d into a distance. With near 1 and far 4 the vector is (-3,
    // 4, -0.75, 1): 1 / (-0.75 d + 1) gives 1 at d = 0 and 4 at d = 1, while 1 / (-3 d + 4) gives
    // the same as a fraction of the far distance.
    SetVector(values, "_ZBufferParams",
              Vector4f(1.0f - f / n, f / n, (1.0f - f / n) / f, (f / n) / f));
    // Middle grey in the active colour space: 0.5 in gamma space is about 0.214 in linear space,
    // by the sRGB curve.
    const float grey = GetActiveColorSpace() == 1 ? std::pow((0.5f + 0.055f) / 1.055f, 2.4f) : 0.5f;
    SetVector(values, "ondra_ColorSpaceGrey", Vector4f(grey, grey, grey, 0.5f));
}

// --- culling ---

void Camera::Cull(CullResults& results) {
    CustomCull(kCullLightsAndShadows | (m_OcclusionCulling ? kCullOcclusion : 0), results);
}

void Camera::CullForReplacement(int shaderID, const std::string& tag, CullResults& results) {
    // The standalone flag lets an inactive camera be culled, which Render relies on for cameras
    // drawn on demand.
    CustomCull(kCullStandalone | kCullLightsAndShadows | (m_OcclusionCulling ? kCullOcclusion : 0),
               results, shaderID, &tag);
}

void Camera::CustomCull(int requestFlags, CullResults& results, int shaderID,
                        const std::string* tag) {
    if (m_IsCulling) {
        LogMessage("Recursive culling with the same camera is not possible.", 0, "", 0,
                   kLogModeError, GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    MessageData data;
    SendMessage(EngineMessages::kOnPreCull, data);
    // Checked after the message, because a pre-cull handler may have disabled the camera.
    if (!(requestFlags & kCullStandalone) && !IsActiveAndEnabled())
        return;
    // Every path from here must reach the line that lowers the flag again. An early return added
    // in between would make the camera refuse all later culling.
    m_IsCulling = true;
    if (m_CullingMask != 0)
        TerrainCullingServicesSlot().Get().CullTerrains(*this, m_CullingMask);
    CullingRendererScene* scene = GetRendererScene();
    // Moved renderers must have fresh bounds before the scene is tested against the frustum.
    if (scene != nullptr)
        scene->UpdateDirtyBounds();
    PrepareSceneCullingParameters(requestFlags, GetRenderingPath(), results);
    RenderObjectServices& objects = RenderObjectServicesSlot().Get();
    // A shader given by the caller wins over the camera's own replacement shader. With an ID of 0
    // the camera's own is used if it has one, so passing 0 does not turn replacement off.
    if (shaderID != 0 && tag != nullptr) {
        results.replacementShaderID = shaderID;
        results.replacementHasTag = !tag->empty();
        results.replacementTagID = results.replacementHasTag ? objects.GetShaderTagID(*tag) : 0;
    } else if (m_ReplacementShader != 0) {
        results.replacementShaderID = m_ReplacementShader;
        results.replacementHasTag = !m_ReplacementTag.empty();
        results.replacementTagID =
            results.replacementHasTag ? objects.GetShaderTagID(m_ReplacementTag) : 0;
    }
    // Needs the parameters prepared above. The lights follow because they are given the results
    // that this call fills.
    SceneCull(results.parameters, results);
    if (requestFlags & kCullLightsAndShadows)
        CullLightsServicesSlot().Get().CullLights(*this, results);
    m_IsCulling = false;
}

void Camera::CalculateCullingParameters(SceneCullingParameters& p) {
    p.worldToClip = GetWorldToClipMatrix();
    p.cameraPosition = GetPosition();
    p.viewPosition = p.cameraPosition;
    ExtractProjectionPlanes(p.worldToClip, p.planes);
    if (m_ImplicitView) {
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        Vector3f forward(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
        forward = forward / Magnitude(forward);
        const float fp = Dot(forward, p.cameraPosition);
        // Points inside have a positive plane value. For a camera at z = 10 looking along positive
        // z with near 0.3 and far 1000, the point z = 11 gives 11 - 10 - 0.3 = 0.7 here and -11 +
        // 10 + 1000 = 999 for the far plane.
        p.planes[4] = Plane{forward, -fp - m_NearClip};
        p.planes[5] = Plane{-forward, fp + m_FarClip};
    }
    p.fieldOfView = m_FieldOfView;
    p.orthoSize = m_OrthographicSize;
    p.cameraPixelHeight = int(GetCameraTargetRect(false).height);
    p.planeCount = 6;
    p.layerMask = m_CullingMask;
    p.isOrthographic = m_Orthographic != 0;
}

void Camera::PrepareSceneCullingParameters(int requestFlags, int renderPath, CullResults& results) {
    SceneCullingParameters& p = results.parameters;
    if (CullingRendererScene* scene = GetRendererScene())
        scene->FillNodeLists(p);
    // The view refers to the camera's own nodes without copying them, so the intermediate
    // renderers must not change while these parameters are in use.
    p.lists[kCameraIntermediateNodes] =
        CullNodeListView{m_IntermediateRenderers.GetNodes(), int(m_IntermediateRenderers.Size())};
    p.lists[kTerrainNodes] = TerrainCullingServicesSlot().Get().GetTerrainNodes(*this);
    // Must run before the layer distances below, which start from the far plane it computes.
    CalculateCullingParameters(p);
    if (m_LayerCullSpherical) {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + 32, p.layerCullDistances);
        p.layerCullMode = kLayerCullSpherical;
    } else {
        // Despite its name the vector is the far plane's normal, which points back towards the
        // camera.
        const Vector3f forward = p.planes[5].normal;
        p.cullPlaneNormal = forward;
        // Taking the far clip out of the plane's distance leaves the camera's own offset. With an
        // offset of 10, a layer distance of 50 gives 60, so the layer ends 50 units ahead; an
        // entry of 0 gives 1010 with a far clip of 1000, the far plane itself.
        const float offset = p.planes[5].distance - m_FarClip;
        for (int i = 0; i < 32; ++i) {
            const float d = m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip;
            p.layerCullDistances[i] = offset + d;
        }
        p.layerCullMode = kLayerCullPlanar;
    }
    const CullingRendererScene* scene = GetRendererScene();
    // Occlusion needs both the request and data in the scene. A null pointer here switches off
    // occlusion for renderers and for shadows alike.
    p.occlusionData =
        (requestFlags & kCullOcclusion) && scene != nullptr ? scene->GetOcclusionData() : nullptr;
    p.useOcclusionCulling = p.occlusionData != nullptr ? 1 : 0;
    p.useShadowOcclusion = p.useOcclusionCulling;
    p.cullLightsAndShadows = (requestFlags & kCullLightsAndShadows) != 0;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    // Missing lightmap settings count as not using dual lightmaps.
    p.forwardWithoutDualLightmaps =
        renderPath == kRenderPathForward &&
        !(lightmaps != nullptr && lightmaps->UseDualLightmapsInForward());
    p.needsForwardLighting = renderPath != kRenderPathPrePass;
    p.renderPath = renderPath;
    if (LODGroupManager* lod = GetLODGroupManager()) {
        // The vectors are sized before their addresses are taken. The parameters then point into
        // them, so they must not be resized while culling or drawing still reads the masks.
        results.lodMasks.assign(std::size_t(lod->GetGroupCount()), 0);
        results.lodFades.assign(std::size_t(lod->GetGroupCount()), 0.0f);
        lod->CalculateLODMasks(p, results.lodMasks.data(), results.lodFades.data());
        p.lodMasks = results.lodMasks.data();
        p.lodMaskCount = int(results.lodMasks.size());
    }
}

// --- rendering sequence ---

void Camera::Render(int renderFlags, int replacementShaderID, const std::string& tag) {
    // Renderers and canvases are brought up to date before culling, which would otherwise work on
    // their earlier state.
    UpdateAllRenderers();
    CameraRenderServices& services = CameraRenderServicesSlot().Get();
    services.UpdateCanvasesForRender();
    services.RenderCanvasesForCamera(*this);
    RenderManager& manager = GetRenderManager();
    GfxDevice& device = GetGfxDevice();
    const bool restore = !(renderFlags & kRenderFlagDontRestoreRenderState);
    SavedRenderState saved;
    // Taken before the current camera is replaced below, or the camera being drawn would be saved
    // as the one to go back to.
    if (restore)
        saved = SaveRenderState();

    manager.SetCurrentCamera(this);
    RecomputeAspectIfAutomatic();
    CullResults results;
    CullForReplacement(replacementShaderID, tag, results);
    // A render started inside a running frame must not end that frame, so the frame is closed here
    // only if it was opened here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame) {
        device.BeginFrame();
        if (!device.IsValidState()) {
            device.EndFrame();
            return;
        }
    }
    // The replacement flag follows the argument alone. A camera that uses its own replacement
    // shader still sends its render messages and draws its GUI layer.
    RenderWithCullResults(results,
                          renderFlags | kRenderFlagStandalone |
                              (replacementShaderID != 0 ? kRenderFlagReplacementShader : 0));
    if (restore)
        RestoreRenderState(saved);
    if (beganFrame)
        device.EndFrame();
}

Camera::SavedRenderState Camera::SaveRenderState() {
    GfxDevice& device = GetGfxDevice();
    SavedRenderState state;
    device.GetViewport(state.viewport);
    // Instance IDs are kept instead of pointers, so that an object destroyed during the render is
    // noticed when the state is put back.
    if (Texture* active = ImageFilterTexturesSlot().Get().GetActive())
        state.activeTexture = active->GetInstanceID();
    if (Camera* current = GetRenderManager().GetCurrentCamera())
        state.camera = current->GetInstanceID();
    // The values are copied, since the device's matrices are overwritten by the render that
    // follows.
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, state.world.m_Data);
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, state.view.m_Data);
    std::copy(device.GetProjectionMatrix(), device.GetProjectionMatrix() + 16,
              state.projection.m_Data);
    return state;
}

void Camera::RestoreRenderState(const SavedRenderState& state) {
    GfxDevice& device = GetGfxDevice();
    // Either may have been destroyed by the render: only a live object is put back.
    auto live = [](int id) { return id != 0 ? FindObjectByInstanceIDNoLock(id) : nullptr; };
    auto* camera = dynamic_cast<Camera*>(live(state.camera));
    GetRenderManager().SetCurrentCamera(camera);
    // Comes before the saved viewport and matrices are put back, because it writes the camera's
    // own projection and view to the device. In the reverse order the saved matrices would be
    // lost.
    if (camera != nullptr)
        camera->SetupRender(0);
    // Without its texture the back buffer becomes active.
    auto* texture = dynamic_cast<Texture*>(live(state.activeTexture));
    ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    textures.GetSurfaces(texture, color, depth);
    textures.SetActiveBuffers(texture, color, depth, 0);
    device.SetViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    device.SetProjectionMatrix(state.projection.m_Data);
    device.SetViewMatrix(state.view.m_Data);
    device.SetWorldMatrix(state.world.m_Data);
    // The clip planes are refreshed last, once the restored matrices are in place.
    SetCameraWorldClipPlanes(device);
}

void Camera::RenderWithCullResults(CullResults& results, int renderFlags) {
    // `filled` is the sign that culling went through; CustomCull can return early, for instance
    // for a camera that was disabled by its pre-cull handler.
    if (!IsValidToRender() || !results.filled)
        return;
    if (m_IsRendering) {
        LogMessage("Attempting to render from a camera that is currently rendering. Create a "
                   "copy of the camera (Camear.CopyFrom) if you wish to do this.",
                   0, "", 0, kLogModeWarning, GetInstanceID());
        return;
    }
    // Stays raised until after the image filters, so scripts and filters that run in between
    // cannot start this camera again. No path may leave before it is lowered.
    m_IsRendering = true;
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const Vector3f position = GetPosition();
    // Displacement since the last render over the frame time: 2 units in 0.02 seconds is a speed
    // of 100. With no time passed the velocity is zero instead of infinite.
    m_Velocity = dt > 0.0f ? (position - m_LastPosition) * (1.0f / dt) : Vector3f(0, 0, 0);
    m_LastPosition = position;

    GetRenderManager().SetCurrentCamera(this);
    // Runs before SetupRender, which then binds the camera's own target for the main pass.
    RenderCameraDepthTextures(*this, results, m_DepthTextures);
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    RenderCamera(results, renderFlags);
    CameraRenderServices& services = CameraRenderServicesSlot().Get();
    // Asked again after drawing, since a script called during the render may have disabled the
    // camera. A standalone render finishes regardless.
    if ((renderFlags & kRenderFlagStandalone) || IsActiveAndEnabled()) {
        if (results.replacementShaderID == 0) {
            services.RenderFlares(*this);
            services.InvokeOnRenderObject();
        }
        RunImageFilters(false);
    }
    // Set back before the GUI layer is drawn, so that GetRenderRectangle again gives the camera's
    // area and not a filter texture's.
    m_LastRenderTarget = m_TargetTexture;
    m_IsRendering = false;
    const bool gui = !(renderFlags & kRenderFlagReplacementShader) &&
                     ((renderFlags & kRenderFlagStandalone) || IsActiveAndEnabled());
    if (gui)
        RenderGUILayer();
    // A caller that draws the same intermediate renderers again can ask to keep them; otherwise
    // the next render starts with an empty list.
    if (!(renderFlags & kRenderFlagKeepIntermediates))
        m_IntermediateRenderers.ClearFrom(0);
    // The temporary and depth textures are released at the very end, after every step of this
    // render that may still sample them.
    m_RenderLoop->ReleaseTemporaryTextures();
    m_DepthTextures.Release();
}

void Camera::RenderCamera(CullResults& results, int renderFlags) {
    if (!IsValidToRender())
        return;
    MessageData data;
    // Scripts are not told about a render with a replacement shader given by the caller. The
    // message after drawing follows the same condition, so the two stay paired.
    if (!(renderFlags & kRenderFlagReplacementShader))
        SendMessage(EngineMessages::kOnPreRender, data);
    // Uses the path recorded at culling time and not a fresh GetRenderingPath, so the drawing
    // matches the lists that were culled for it even if a pre-render handler changed the setting.
    RenderSceneForCamera(*m_RenderLoop, results.parameters.renderPath, results);
    if (!(renderFlags & kRenderFlagReplacementShader))
        SendMessage(EngineMessages::kOnPostRender, data);
    GetGfxDevice().SetWorldTransformType(0, false);
    // Shaders whose passes failed on this device while drawing switch to the error form now.
    Shader::ProcessPendingUnsupported();
}
