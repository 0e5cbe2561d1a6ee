// The canvas manager: registration in drawing order and the pending renderers.
#include "UI/CanvasManager.h"

#include "UI/Canvas.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<CanvasManager> g_CanvasManager;

} // namespace

CanvasManager* GetCanvasManager() {
    return g_CanvasManager.get();
}

void CreateCanvasManager() {
    if (g_CanvasManager == nullptr)
        g_CanvasManager = std::make_unique<CanvasManager>();
}

void DestroyCanvasManager() {
    g_CanvasManager.reset();
}

bool CanvasManager::SortBefore(const Canvas* a, const Canvas* b) {
    const int mode = a->GetRenderMode();
    if (mode != b->GetRenderMode())
        return false;
    if (mode == Canvas::kScreenSpaceCamera)
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (mode == Canvas::kScreenSpaceOverlay)
        return a->GetSortingOrder() < b->GetSortingOrder();
    return false;
}

void CanvasManager::AddCanvas(Canvas* canvas) {
    if (canvas == nullptr || Contains(canvas))
        return;
    if (canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay) {
        const auto at = std::find_if(m_Canvases.begin(), m_Canvases.end(), [canvas](Canvas* c) {
            return c->GetSortingOrder() > canvas->GetSortingOrder();
        });
        m_Canvases.insert(at, canvas);
    } else {
        m_Canvases.push_back(canvas);
    }
}

void CanvasManager::RemoveCanvas(Canvas* canvas) {
    m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), canvas), m_Canvases.end());
    m_DirtyRenderers.erase(canvas);
}

void CanvasManager::ForgetCanvas(Canvas* canvas) {
    RemoveCanvas(canvas);
}

void CanvasManager::ForgetRenderer(CanvasRenderer* renderer) {
    for (auto& entry : m_DirtyRenderers)
        entry.second.erase(renderer);
}

void CanvasManager::SortCanvases() {
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &CanvasManager::SortBefore);
}

bool CanvasManager::Contains(const Canvas* canvas) const {
    return IndexOf(canvas) >= 0;
}

int CanvasManager::IndexOf(const Canvas* canvas) const {
    const auto at = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    return at == m_Canvases.end() ? -1 : static_cast<int>(at - m_Canvases.begin());
}

void CanvasManager::MarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer) {
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(renderer);
}

void CanvasManager::UnmarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer) {
    if (canvas == nullptr)
        return;
    const auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.erase(renderer);
}

bool CanvasManager::HasDirtyRenderers(const Canvas* canvas) const {
    const auto found = m_DirtyRenderers.find(const_cast<Canvas*>(canvas));
    return found != m_DirtyRenderers.end() && !found->second.empty();
}

void CanvasManager::FlushDirtyRenderers(Canvas* canvas) {
    const auto found = m_DirtyRenderers.find(canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Taken out first: applying never adds to a set, but a renderer could be destroyed by
    // nothing here, and the set must not change under the walk.
    std::set<CanvasRenderer*> pending;
    pending.swap(found->second);
    for (CanvasRenderer* renderer : pending)
        renderer->ApplyDirtyFlags();
}

void CanvasManager::UpdateRootCanvasRectTransforms() {
    for (std::size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateCanvasRectTransform(false);
}

void CanvasManager::PlaceCameraCanvases() {
    for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
        Canvas* canvas = m_Canvases[i];
        if (canvas->GetRenderMode() != Canvas::kScreenSpaceCamera)
            continue;
        const int mask = canvas->PlaceInFrontOfCamera();
        GameObject* go = canvas->GetGameObjectPtr();
        auto* t = go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
        if (t != nullptr && mask != 0)
            t->SendTransformChanged(mask);
    }
}
