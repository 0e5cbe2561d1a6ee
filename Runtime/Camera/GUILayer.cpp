/*
 * Keeps one engine-wide set of GUI elements by instance ID and, for a camera, draws those its
 * culling mask lets through or finds the top one under a point. Elements only queue their joining
 * and leaving; RenderGUILayer applies the queue before drawing, so HitTest sees the set as the
 * last render left it. The registry exists between InitializeClass and CleanupClass, and its users
 * check for null outside that span.
 */
#include "Camera/GUILayer.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Memory/MemoryPool.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

GUIElementRegistry* g_Registry = nullptr;

// The registry holds IDs, not pointers, so an ID that no longer resolves, or resolves to another
// type, gives null and the callers skip it.
GUIElement* ResolveElement(int id) {
    return dynamic_cast<GUIElement*>(ResolveInstanceID(id));
}

Camera* LayerCamera(GUILayer& layer) {
    GameObject* go = layer.GetGameObjectPtr();
    return go != nullptr ? static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID))
                         : nullptr;
}

int ElementLayer(GUIElement& element) {
    GameObject* go = element.GetGameObjectPtr();
    return go != nullptr ? go->GetLayer() : 0;
}

} // namespace

void GUIElement::AddToManager() {
    if (g_Registry != nullptr)
        g_Registry->QueueAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager() {
    if (g_Registry != nullptr)
        g_Registry->QueueRemove(GetInstanceID());
}

float GUIElement::GetDepthKey() {
    GameObject* go = GetGameObjectPtr();
    const Transform* t =
        go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
    return t != nullptr ? t->GetLocalPosition().z : 0.0f;
}

// Changes are replayed in queue order, so the last one for an ID wins: add, remove, add leaves it
// in the set once. Adding a present ID or removing an absent one changes nothing.
void GUIElementRegistry::ApplyPendingChanges() {
    for (const Change& change : m_Pending) {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry() {
    return g_Registry;
}

GUILayer::GUILayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

void GUILayer::RegisterClass() {
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "GUILayer", sizeof(GUILayer),
                    &ProduceObject<GUILayer>, false);
}

void GUILayer::InitializeClass() {
    if (g_Registry == nullptr)
        g_Registry = new GUIElementRegistry();
}

void GUILayer::CleanupClass() {
    delete g_Registry;
    // Nulled so that elements leaving after this point find no registry and queue nothing.
    g_Registry = nullptr;
}

void RegisterGUILayerClasses() {
    RegisterClassCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass,
                           nullptr, &GUILayer::CleanupClass);
}

void GUILayer::RenderGUILayer() {
    if (g_Registry == nullptr)
        return;
    g_Registry->ApplyPendingChanges();
    if (g_Registry->GetElements().empty())
        return;
    std::vector<std::pair<float, GUIElement*>> elements;
    elements.reserve(g_Registry->GetElements().size());
    for (const int id : g_Registry->GetElements())
        if (GUIElement* element = ResolveElement(id))
            elements.emplace_back(element->GetDepthKey(), element);
    // Larger z sorts later and is therefore drawn over smaller z. The sort is not stable, so
    // elements with equal z have no guaranteed order between them.
    std::sort(elements.begin(), elements.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Camera* camera = LayerCamera(*this);
    if (camera == nullptr)
        return; // a layer without a camera draws nothing
    const std::uint32_t mask = camera->GetCullingMask();
    const Rectf rect = camera->GetCameraTargetRect(true);
    // Layer 5 tests bit 1 << 5 = 32 of the mask; the & 31 keeps the shift below the 32-bit width,
    // beyond which it would be undefined.
    for (const auto& entry : elements)
        if (mask & (1u << (ElementLayer(*entry.second) & 31)))
            entry.second->DrawForCamera(rect);
}

bool RectContainsPoint(GUIElement& element, const Vector2f& point, const Rectf& cameraRect) {
    return RectContainsPoint(element.GetScreenRectForCamera(cameraRect), point);
}

GUIElement* GUILayer::HitTest(float screenX, float screenY) {
    Camera* camera = LayerCamera(*this);
    if (camera == nullptr || g_Registry == nullptr)
        return nullptr;
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f(screenX, screenY, camera->GetNear()));
    // Written as a negated "inside" test so that NaN coordinates, for which each comparison is
    // false, are rejected too.
    if (!(v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f))
        return nullptr;
    const Rectf rect = camera->GetCameraTargetRect(true);
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector2f point(v.x * window.width, v.y * window.height);
    // Bit 2 is removed from the mask, so elements on layer 2 are still drawn but cannot be hit.
    const std::uint32_t mask = camera->GetCullingMask() & ~(1u << 2);
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (const int id : g_Registry->GetElements()) {
        GUIElement* element = ResolveElement(id);
        if (element == nullptr || !(mask & (1u << (ElementLayer(*element) & 31))))
            continue;
        if (!RectContainsPoint(*element, point, rect))
            continue;
        const float z = element->GetDepthKey();
        // The strict comparison keeps the first element found on a tie, and the set iterates in
        // ascending order, so the lowest instance ID wins.
        if (z > bestZ) {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

// The camera's GUI step sits with the layer it draws.
void Camera::RenderGUILayer() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    auto* layer = static_cast<GUILayer*>(go->QueryComponentOfClass(GUILayer::kClassID));
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

MemoryPool& GetTreeNodeMemoryPool() {
    // Lives for the process: the statistics list frees its pools at every engine shutdown,
    // so this pool stays out of it.
    static MemoryPool* pool = new MemoryPool(true, "mempoolalloc", 20, 32768, kMemPoolAlloc);
    return *pool;
}
