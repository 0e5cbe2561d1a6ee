// Canvas: effective values, the parent and nested canvases, driving root rect transforms and
// the default UI materials.
#include "UI/Canvas.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/TagManager.h"
#include "Core/Math/FiniteValues.h"
#include "Meshes/Mesh.h"
#include "Player/PlayerSeams.h"
#include "Serialize/TransferMacros.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "UI/CanvasBatchBuilder.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
#include "UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned kCanvasHideFlags = 13;

void OnCanvasTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Canvas*>(receiver)->TransformChanged(data.GetInt());
}

void OnCanvasHierarchyChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<Canvas*>(receiver)->HierarchyChanged();
}

// Null when the component has no game object, so callers test the result before using it.
Transform* TransformOf(const Component& component) {
    GameObject* go = component.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// Held as references that are resolved on each request, so a material that no longer resolves is
// made again by DefaultMaterial.
PPtr<Ondra::Material> g_DefaultUIMaterial;
PPtr<Ondra::Material> g_DefaultUITextMaterial;

// Returns the cached material or makes it on first use. A failed attempt caches nothing, so a
// missing shader gives null now and is looked for again on the next call.
Ondra::Material* DefaultMaterial(PPtr<Ondra::Material>& cache, const char* shaderName,
                                 const char* materialName) {
    if (Ondra::Material* existing = cache.Resolve())
        return existing;
    // Without a script mapper the shader is searched for by name directly.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader =
        mapper != nullptr ? mapper->FindShader(shaderName) : FindShaderByName(shaderName);
    if (shader == nullptr)
        return nullptr;
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, kCanvasHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    cache = PPtr<Ondra::Material>(material);
    return material;
}

} // namespace

Canvas::Canvas(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_BoundsMin(CanvasElementRecord::kInfinityF, CanvasElementRecord::kInfinityF,
                  CanvasElementRecord::kInfinityF),
      m_BoundsMax(-CanvasElementRecord::kInfinityF, -CanvasElementRecord::kInfinityF,
                  -CanvasElementRecord::kInfinityF) {
    SetEnabledFlagInternal(true);
}

Canvas::~Canvas() {
    // A canvas destroyed while still listed somewhere must not be reached through it again.
    if (CanvasManager* manager = GetCanvasManager())
        manager->ForgetCanvas(this);
    // Parent and nested canvases hold raw pointers to each other, so both directions are cut here.
    // The erase does nothing when this canvas is not in the parent's list, as is the case with
    // override sorting.
    if (m_ParentCanvas != nullptr) {
        auto& nested = m_ParentCanvas->m_NestedCanvases;
        nested.erase(std::remove(nested.begin(), nested.end(), this), nested.end());
    }
    for (Canvas* child : m_NestedCanvases)
        if (child->m_ParentCanvas == this)
            child->m_ParentCanvas = nullptr;
    CanvasBatchBuilder::ClearBatchSets(m_BatchSets);
    m_ElementList.Free();
}

void Canvas::RegisterClass() {
    // The base record has to exist before Canvas names it as its parent, and the test keeps it
    // from being registered twice.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "Canvas", sizeof(Canvas), &ProduceObject<Canvas>,
                    false);
}

void Canvas::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnCanvasTransformChanged,
                           kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnCanvasHierarchyChanged,
                           &OnCanvasHierarchyChangedMessage);
    CreateCanvasManager();
}

void Canvas::CleanupClass() {
    DestroyCanvasManager();
    // With the references cleared, the next request looks the shader up again instead of resolving
    // something from before the cleanup.
    g_DefaultUIMaterial = PPtr<Ondra::Material>();
    g_DefaultUITextMaterial = PPtr<Ondra::Material>();
}

IMPLEMENT_OBJECT_SERIALIZE(Canvas)

// ---- effective values ----

const Canvas* Canvas::GetRootCanvas() const {
    // A null parent marks the root. RemoveFromManager clears the parent, so a canvas taken out of
    // the manager counts as its own root.
    const Canvas* c = this;
    while (c->m_ParentCanvas != nullptr)
        c = c->m_ParentCanvas;
    return c;
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* c = this;
    while (c->m_ParentCanvas != nullptr)
        c = c->m_ParentCanvas;
    return c;
}

int Canvas::GetRenderMode() const {
    // The root decides for the whole tree. Camera mode without a camera falls back to overlay, so
    // a result of kScreenSpaceCamera means that GetWorldCamera is not null;
    // UpdateCanvasRectTransform relies on this.
    const Canvas* root = GetRootCanvas();
    if (root->m_RenderMode == kScreenSpaceCamera && root->m_Camera.Resolve() == nullptr)
        return kScreenSpaceOverlay;
    return root->m_RenderMode;
}

Camera* Canvas::GetWorldCamera() const {
    return GetRootCanvas()->m_Camera.Resolve();
}

float Canvas::GetScaleFactor() const {
    return GetRootCanvas()->m_ScaleFactor;
}

float Canvas::GetReferencePixelsPerUnit() const {
    return GetRootCanvas()->m_ReferencePixelsPerUnit;
}

bool Canvas::GetPixelPerfect() const {
    // Stops at the nearest canvas that overrides the setting, or at the root, whose own value
    // counts with or without the override flag.
    const Canvas* c = this;
    while (c->m_ParentCanvas != nullptr && !c->m_OverridePixelPerfect)
        c = c->m_ParentCanvas;
    return c->m_PixelPerfect;
}

float Canvas::GetCanvasAlpha() {
    // Recurses to the root first. Each level then passes the parent's alpha as the starting value
    // and the parent's transform as the stop, so it covers only the groups between the two
    // canvases and those further up are not applied twice.
    const float parentAlpha = m_ParentCanvas != nullptr ? m_ParentCanvas->GetCanvasAlpha() : 1.0f;
    Transform* stop = m_ParentCanvas != nullptr ? TransformOf(*m_ParentCanvas) : nullptr;
    return CanvasGroup::GetGroupAlphaBetween(TransformOf(*this), stop, parentAlpha);
}

int Canvas::GetRenderOrder() const {
    CanvasManager* manager = GetCanvasManager();
    if (manager == nullptr)
        return 0;
    const int index = manager->IndexOf(this);
    // A canvas that is not in the manager's list, such as a nested one without override sorting,
    // gets the list size, which places it behind the listed ones: with 5 canvases listed it gets
    // 5.
    return index >= 0 ? index : static_cast<int>(manager->GetCanvases().size());
}

// ---- own fields ----

void Canvas::SetRenderMode(int mode) {
    if (mode == m_RenderMode)
        return;
    m_RenderMode = mode;
    if (CanvasManager* manager = GetCanvasManager(); manager != nullptr && IsActiveCanvas())
        manager->SortCanvases();
    m_ElementList.batchesDirty = true;
    UpdateCanvasRectTransform(true);
}

void Canvas::SetCamera(PPtr<Camera> camera) {
    m_Camera = camera;
    // Setting or clearing the camera can switch the effective mode between camera and overlay, so
    // the order is worked out again.
    if (CanvasManager* manager = GetCanvasManager(); manager != nullptr && IsActiveCanvas())
        manager->SortCanvases();
    UpdateCanvasRectTransform(true);
}

void Canvas::SetScaleFactor(float value) {
    m_ScaleFactor = value;
    UpdateCanvasRectTransform(true);
}

void Canvas::SetRootScaleFactor(float value) {
    // Passed up until it reaches the root, since GetScaleFactor reads only the root's value.
    if (m_ParentCanvas != nullptr) {
        m_ParentCanvas->SetRootScaleFactor(value);
        return;
    }
    // NaN and infinities are ignored: NaN would pass the floor below, an infinity would scale
    // every rectangle of the tree out of the finite numbers.
    if (!IsFiniteValue(value))
        return;
    // The floor keeps the factor above zero, because UpdateCanvasRectTransform divides the screen
    // size by it. The comparison comes after the floor, so setting 0 twice sends the message only
    // once.
    value = std::max(value, 0.0001f);
    if (value == m_ScaleFactor)
        return;
    m_ScaleFactor = value;
    UpdateCanvasRectTransform(true);
    // Sent after the rectangle is updated, so that receivers find the new size.
    SendToTree(EngineMessages::kOnRectTransformDimensionsChange);
}

void Canvas::SetRootReferencePixelsPerUnit(float value) {
    if (m_ParentCanvas != nullptr) {
        m_ParentCanvas->SetRootReferencePixelsPerUnit(value);
        return;
    }
    // NaN and infinities are ignored: NaN would pass the floor below, an infinity would scale
    // every rectangle of the tree out of the finite numbers.
    if (!IsFiniteValue(value))
        return;
    value = std::max(value, 0.0001f);
    if (value == m_ReferencePixelsPerUnit)
        return;
    m_ReferencePixelsPerUnit = value;
    // No rectangle update is needed here, as the size and scale of the root do not depend on this
    // value.
    SendToTree(EngineMessages::kOnRectTransformDimensionsChange);
}

void Canvas::SetPlaneDistance(float value) {
    m_PlaneDistance = value;
    if (CanvasManager* manager = GetCanvasManager(); manager != nullptr && IsActiveCanvas())
        manager->SortCanvases();
    UpdateCanvasRectTransform(true);
}

void Canvas::SetSortingLayerID(std::uint32_t id) {
    m_SortingLayerID = id;
    // Refreshed before sorting, because NestedBefore compares the cached layer value and not the
    // ID.
    UpdateCachedSortingLayerValue();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->SortNestedCanvases();
}

void Canvas::SetSortingOrder(int order) {
    // Stored in 16 bits, so an order outside -32768 to 32767 wraps: 40000 becomes -25536.
    m_SortingOrder = static_cast<std::int16_t>(order);
    if (CanvasManager* manager = GetCanvasManager(); manager != nullptr && IsActiveCanvas())
        manager->SortCanvases();
    if (m_ParentCanvas != nullptr) {
        m_ParentCanvas->SortNestedCanvases();
        m_ParentCanvas->m_ElementList.batchesDirty = true;
    }
}

void Canvas::SetOverrideSorting(bool value) {
    m_OverrideSorting = value;
    // This call moves the canvas between the parent's nested list and the manager's list to match
    // the new flag.
    CheckConsistency();
}

void Canvas::UpdateCachedSortingLayerValue() {
    m_CachedSortingLayerValue =
        static_cast<std::int16_t>(GetSortingLayerIndexFromUniqueID(m_SortingLayerID));
}

// ---- life cycle ----

bool Canvas::IsActiveCanvas() {
    return IsAddedToManager();
}

RectTransform* Canvas::GetRectTransform() const {
    // Null also for a game object with a plain Transform, in which case the canvas drives no
    // rectangle.
    Transform* t = TransformOf(*this);
    return t != nullptr && t->IsDerivedFrom(RectTransform::kClassID)
               ? static_cast<RectTransform*>(t)
               : nullptr;
}

void Canvas::SendToTree(const MessageIdentifier& message) {
    if (Transform* t = TransformOf(*this)) {
        MessageData none;
        t->SendMessageRecursive(message, none);
    }
}

void Canvas::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = true;
    if (IsActiveCanvas() && mode == 0) {
        // The rectangle is brought up to date first, so that receivers of the message measure the
        // new one.
        UpdateCanvasRectTransform(true);
        SendToTree(EngineMessages::kOnRectTransformDimensionsChange);
    }
    if ((mode & (0x1 | 0x4 | 0x8)) != 0)
        UpdateCachedSortingLayerValue();
}

void Canvas::CheckConsistency() {
    Behaviour::CheckConsistency();
    // The finite test has to come first, as std::max would return a NaN given as its first
    // argument. NaN becomes 1 and -3 becomes 0.001.
    m_ScaleFactor = std::max(FiniteOr(m_ScaleFactor, 1.0f), 0.001f);
    CanvasManager* manager = GetCanvasManager();
    if (m_ParentCanvas != nullptr) {
        auto& nested = m_ParentCanvas->m_NestedCanvases;
        // A canvas with a parent belongs in one list: the parent's nested list, or the manager's
        // when it overrides sorting. Only the two mismatched cases move it; when list and flag
        // already agree nothing happens, so repeated calls are harmless.
        const auto found = std::find(nested.begin(), nested.end(), this);
        if (found == nested.end() && !m_OverrideSorting) {
            nested.push_back(this);
            m_ParentCanvas->m_ElementList.hierarchyDirty = true;
            if (manager != nullptr)
                manager->RemoveCanvas(this);
        } else if (found != nested.end() && m_OverrideSorting) {
            nested.erase(found);
            m_ParentCanvas->m_ElementList.hierarchyDirty = true;
            if (manager != nullptr && !manager->Contains(this))
                manager->AddCanvas(this);
        }
    }
    if (GetRenderMode() == kScreenSpaceOverlay && manager != nullptr)
        manager->SortCanvases();
}

void Canvas::AddToManager() {
    // The canvas joins the manager as if it were a root. If the message below then leads
    // FindParentCanvas to a parent, that method takes it out again and puts it in the parent's
    // nested list, unless it overrides sorting.
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddCanvas(this);
    // This canvas and every canvas below find their parents again.
    SendToTree(EngineMessages::kOnCanvasHierarchyChanged);
    if (Transform* t = TransformOf(*this))
        m_ElementList.worldToLocal = t->GetWorldToLocalMatrix();
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = true;
    // Tested after the message, because handling the message is what sets the parent.
    if (m_ParentCanvas != nullptr) {
        m_ParentCanvas->m_ElementList.batchesDirty = true;
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
}

void Canvas::RemoveFromManager() {
    // Only roots and canvases that override sorting are in the manager's list; the others are
    // listed by their parent.
    if (m_ParentCanvas == nullptr || m_OverrideSorting) {
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveCanvas(this);
    }
    if (m_ParentCanvas != nullptr) {
        auto& nested = m_ParentCanvas->m_NestedCanvases;
        nested.erase(std::remove(nested.begin(), nested.end(), this), nested.end());
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
    // Makes the canvases below search for a parent again; the search passes over inactive
    // canvases.
    SendToTree(EngineMessages::kOnCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    CanvasBatchBuilder::ClearBatchSets(m_BatchSets);
    m_BatchSets.clear();
    m_ElementList.Free();
    // Everything built has just been released, so both flags make the next UpdateBatches start
    // from nothing.
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = true;
}

// ---- hierarchy ----

void Canvas::MarkBoundsDirtyUpwards() {
    // GetBounds merges the boxes of nested canvases, so a change here makes the cached box of each
    // ancestor stale too.
    for (Canvas* c = this; c != nullptr; c = c->m_ParentCanvas)
        c->m_BoundsDirty = true;
}

// Finds the nearest active canvas above and moves this one to the list that fits. The order is
// fixed: leave the old list, store the new parent, then join the new list.
void Canvas::FindParentCanvas() {
    Canvas* found = nullptr;
    Transform* own = TransformOf(*this);
    // Starts at the parent transform, so a canvas never finds itself, and climbs past inactive
    // canvases to the next active one.
    for (Transform* t = own != nullptr ? own->GetParent() : nullptr;
         t != nullptr && found == nullptr; t = t->GetParent()) {
        GameObject* go = t->GetGameObjectPtr();
        Component* c = go != nullptr ? go->QueryComponentOfClass(kClassID) : nullptr;
        if (c != nullptr && static_cast<Canvas*>(c)->IsActiveCanvas())
            found = static_cast<Canvas*>(c);
    }
    Canvas* old = m_ParentCanvas;
    // With the same parent the lists are left alone, so repeated messages neither add a duplicate
    // nor force a rebuild.
    if (found == old)
        return;
    if (old != nullptr) {
        MarkBoundsDirtyUpwards();
        old->MarkBoundsDirtyUpwards();
    }
    if (found != nullptr)
        found->MarkBoundsDirtyUpwards();
    CanvasManager* manager = GetCanvasManager();
    // Leaving depends on the old parent and joining on the new one. A canvas with override sorting
    // is removed and added again even though it stays in the manager, because a new root can
    // change its place.
    if (old == nullptr || m_OverrideSorting) {
        if (manager != nullptr)
            manager->RemoveCanvas(this);
    } else {
        auto& nested = old->m_NestedCanvases;
        nested.erase(std::remove(nested.begin(), nested.end(), this), nested.end());
        old->m_ElementList.hierarchyDirty = true;
    }
    // Stored before joining the manager, whose place for this canvas depends on its root.
    m_ParentCanvas = found;
    if (found == nullptr || m_OverrideSorting) {
        if (manager != nullptr)
            manager->AddCanvas(this);
    } else {
        found->m_NestedCanvases.push_back(this);
        found->m_ElementList.hierarchyDirty = true;
    }
}

// Orders siblings by sorting layer, then sorting order, then placeholder index. Overlay mode skips
// the layer. Reading the mode from one side is enough, as siblings share a root and so have the
// same effective mode.
bool Canvas::NestedBefore(const Canvas* a, const Canvas* b) {
    if (a->GetRenderMode() != kScreenSpaceOverlay &&
        a->m_CachedSortingLayerValue != b->m_CachedSortingLayerValue)
        return a->m_CachedSortingLayerValue < b->m_CachedSortingLayerValue;
    if (a->m_SortingOrder != b->m_SortingOrder)
        return a->m_SortingOrder < b->m_SortingOrder;
    // An index of -1 sorts last: 3, -1, 1 becomes 1, 3, -1. Testing the first canvas before the
    // second makes two such canvases equal, which keeps the comparison valid for sorting.
    if (a->m_PlaceholderIndex == -1.0f)
        return false;
    if (b->m_PlaceholderIndex == -1.0f)
        return true;
    return a->m_PlaceholderIndex < b->m_PlaceholderIndex;
}

void Canvas::SortNestedCanvases() {
    // A stable sort keeps canvases that compare equal in their present order, so they do not swap
    // places between calls.
    std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), &Canvas::NestedBefore);
}

void Canvas::HierarchyChanged() {
    // An inactive canvas does not search, so it stays without a parent until AddToManager runs.
    if (IsActiveCanvas())
        FindParentCanvas();
}

void Canvas::TransformChanged(int mask) {
    if (!IsActiveCanvas())
        return;
    // Done before the sibling test, so that the flag below is set on the new parent and not on the
    // one just left.
    if ((mask & kParentChanged) != 0)
        FindParentCanvas();
    if ((mask & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    MarkRenderersCanvasMoved();
    if (Transform* t = TransformOf(*this))
        m_ElementList.worldToLocal = t->GetWorldToLocalMatrix();
}

// ---- driving root rect transforms ----

void Canvas::UpdateCanvasRectTransform(bool placeCamera) {
    // Drives the rectangle of a root in a screen-space mode: size, scale, position and rotation
    // are overwritten on each call. World-space roots keep their own values.
    RectTransform* rect = GetRectTransform();
    if (IsRootCanvas() && m_RenderMode < kWorldSpace && rect != nullptr) {
        // With the anchors at the corner and the pivot in the middle, the anchored position is the
        // centre of the canvas, which is why overlay mode places it at half the screen size.
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        // The effective mode, not the field: a root set to camera mode without a camera takes the
        // overlay branch, and so the camera pointer below needs no test.
        const int mode = GetRenderMode();
        float w = 0.0f, h = 0.0f, s = m_ScaleFactor;
        if (mode == kScreenSpaceCamera) {
            Camera* camera = GetWorldCamera();
            const Rectf target = camera->GetCameraTargetRect(true);
            w = target.width;
            h = target.height;
            float k = 1.0f;
            // Here k is world units per pixel: the height visible at the canvas plane divided by
            // the target height. An orthographic size of 5 and a height of 1000 give 10 / 1000 =
            // 0.01. With a height of zero k stays 1, which avoids the division.
            if (h != 0.0f && !std::isnan(h)) {
                if (camera->GetOrthographic())
                    k = 2.0f * camera->GetOrthographicSize();
                else
                    k = 2.0f * m_PlaneDistance *
                        std::tan(camera->GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f);
                k = k / h;
            }
            s = k * m_ScaleFactor;
        } else {
            PlayerScreenModule& screen = PlayerScreenModuleSlot().Get();
            w = static_cast<float>(screen.GetScreenWidth());
            h = static_cast<float>(screen.GetScreenHeight());
        }
        // The size shrinks by the factor and the local scale enlarges it again, so the canvas
        // still fills the target: 1920 by 1080 at factor 2 gives 960 by 540.
        const Vector2f size(w / m_ScaleFactor, h / m_ScaleFactor);
        if (!(size.x == rect->GetSizeDelta().x && size.y == rect->GetSizeDelta().y))
            rect->SetSizeDelta(size);
        int changed = 0;
        const Vector3f& scale = rect->GetLocalScale();
        // Written as a negated equality, so a NaN in the current scale counts as different and is
        // replaced.
        if (!(scale.x == s && scale.y == s && scale.z == s)) {
            rect->SetLocalScaleDeferred(Vector3f(s, s, s));
            changed |= kScaleChanged;
        }
        if (mode == kScreenSpaceOverlay) {
            rect->SetAnchoredPosition(Vector2f(w * 0.5f, h * 0.5f));
            const Quaternionf q = rect->GetRotation();
            if (!(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f)) {
                rect->SetRotationWithoutNotification(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
                changed |= kRotationChanged;
            }
        } else if (placeCamera) {
            changed |= PlaceInFrontOfCamera();
        }
        // The setters for scale and rotation used above leave the notification to this line, so
        // listeners get one message with the combined flags.
        if (changed != 0)
            rect->SendTransformChanged(changed);
    }
    for (Canvas* nested : m_NestedCanvases)
        nested->UpdateCanvasRectTransform(true);
}

// Places the rectangle at the plane distance along the camera's view direction, turned like the
// camera, and returns the change flags without sending them; the caller adds its own and notifies
// once.
int Canvas::PlaceInFrontOfCamera() {
    RectTransform* rect = GetRectTransform();
    Camera* camera = GetWorldCamera();
    if (rect == nullptr || camera == nullptr)
        return 0;
    Transform* cameraTransform = TransformOf(*camera);
    // If the camera is below this canvas, moving the canvas would carry the camera along, and each
    // update would push both further away.
    if (cameraTransform == nullptr || cameraTransform->IsChildOf(rect))
        return 0;
    Vector3f c;
    Quaternionf q;
    cameraTransform->GetPositionAndRotation(c, q);
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(0.0f, 0.0f, 0.0f), q);
    const Vector3f forward = rotation.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    // A camera at (0, 0, -10) without rotation and a distance of 100 put the canvas at (0, 0, 90).
    const Vector3f target = c + forward * m_PlaneDistance;
    int changed = 0;
    const Vector3f current = rect->GetPosition();
    // Equal values are not written, so a still camera causes no transform message.
    if (!(current.x == target.x && current.y == target.y && current.z == target.z)) {
        rect->SetPositionWithoutNotification(target);
        changed |= kPositionChanged;
    }
    const Quaternionf r = rect->GetRotation();
    if (!(r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w)) {
        rect->SetRotationWithoutNotification(q);
        changed |= kRotationChanged;
    }
    return changed;
}

Matrix4x4f Canvas::GetOverlayProjection() {
    PlayerScreenModule& screen = PlayerScreenModuleSlot().Get();
    Matrix4x4f projection;
    // One unit is one pixel, with the origin at the lower left corner, which matches the position
    // UpdateCanvasRectTransform gives an overlay root.
    projection.SetOrtho(0.0f, static_cast<float>(screen.GetScreenWidth()), 0.0f,
                        static_cast<float>(screen.GetScreenHeight()), -1000.0f, 1000.0f);
    Matrix4x4f world;
    world.SetIdentity();
    if (Transform* t = TransformOf(*this))
        t->GetLocalToWorldMatrix(world);
    // The world matrix stands on the right, so a vertex goes from canvas space to world space
    // before it is projected.
    projection *= world;
    return projection;
}

// ---- default materials ----

Ondra::Material* Canvas::GetDefaultUIMaterial() {
    return DefaultMaterial(g_DefaultUIMaterial, "UI/Default", "Default UI Material");
}

Ondra::Material* Canvas::GetDefaultUITextMaterial() {
    return DefaultMaterial(g_DefaultUITextMaterial, "UI/Default Font", "Default Text Material");
}

void Canvas::NoteScreenChange() {
    for (Canvas* c = this; c != nullptr; c = c->m_ParentCanvas)
        ++c->m_ScreenChangeCount;
}

// ---- batches ----

bool Canvas::UpdateBatches() {
    const float alpha = GetCanvasAlpha();
    // Elements are collected and dirty renderers flushed before the batch flag is tested, so that
    // work these steps call for is done in the same call.
    if (m_ElementList.hierarchyDirty)
        CollectElements();
    if (CanvasManager* manager = GetCanvasManager())
        manager->FlushDirtyRenderers(this);
    if (m_ElementList.batchesDirty) {
        const auto& records = m_ElementList.records;
        // At an alpha of zero the builder still runs, with a count of 0, so that the batch sets
        // are rebuilt for no elements instead of keeping the old ones.
        CanvasBatchBuilder::CreateBatchedMesh(records.data(),
                                              alpha > 0.0f ? static_cast<int>(records.size()) : 0,
                                              alpha, m_BatchSets, &m_OrderCache);
        m_ElementList.batchesDirty = false;
        // The bounds come from the batch meshes just rebuilt, so this canvas and its ancestors
        // must merge them again.
        MarkBoundsDirtyUpwards();
    }
    int subMeshes = 0;
    for (const auto& entry : m_BatchSets)
        subMeshes += entry.second.GetSubMeshCount();
    return subMeshes > 0;
}

// The merged box is cached until MarkBoundsDirtyUpwards flags it. Nested canvases are asked
// through this same method, so those that are not flagged answer from their own cache.
AABB Canvas::GetBounds() {
    if (m_BoundsDirty) {
        // Starts inverted, with the minimum at plus infinity, so the first box merged replaces
        // both corners.
        Vector3f mn(CanvasElementRecord::kInfinityF, CanvasElementRecord::kInfinityF,
                    CanvasElementRecord::kInfinityF);
        Vector3f mx = -mn;
        auto merge = [&](const Vector3f& lo, const Vector3f& hi) {
            mn = Vector3f(std::min(mn.x, lo.x), std::min(mn.y, lo.y), std::min(mn.z, lo.z));
            mx = Vector3f(std::max(mx.x, hi.x), std::max(mx.y, hi.y), std::max(mx.z, hi.z));
        };
        for (const auto& entry : m_BatchSets) {
            AABB b{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
            if (entry.second.mesh != nullptr)
                b = entry.second.mesh->GetBounds();
            merge(b.center - b.extent, b.center + b.extent);
        }
        for (Canvas* nested : m_NestedCanvases) {
            const AABB b = nested->GetBounds();
            merge(b.center - b.extent, b.center + b.extent);
        }
        m_BoundsMin = mn;
        m_BoundsMax = mx;
        m_BoundsDirty = false;
    }
    // Nothing merged leaves the corners inverted, which gives an empty box at the origin rather
    // than infinite numbers. The negated form catches NaN as well.
    if (!(m_BoundsMin.x <= m_BoundsMax.x))
        return AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    // Turns corners into centre and half size: -1 and 3 on an axis become centre 1 and extent 2.
    return AABB{(m_BoundsMin + m_BoundsMax) * 0.5f, (m_BoundsMax - m_BoundsMin) * 0.5f};
}
