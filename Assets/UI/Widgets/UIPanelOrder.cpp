// The order of whole panels: every enabled panel is known, panels draw by depth (then in the
// order they were made), and their draw calls' render queues are numbered across all panels in
// that order. Also the clip region a panel's widgets end up with under clipping panels above it.
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIGeometry.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The enabled panels, held weakly (a destroyed panel is dropped at the next look).
std::vector<ferrox::WeakRef<UIPanel>>& EnabledPanels() {
    static std::vector<ferrox::WeakRef<UIPanel>> panels;
    return panels;
}
std::uint64_t g_NextSequence = 0;
// Something the numbering depends on changed: a build, a panel enabled, disabled or re-ordered.
bool g_NumberingDirty = true;

constexpr std::int32_t kFirstRenderQueue = 3000;

// The rectangle (x0, y0, x1, y1) of a clip region (centre, size) of `from`'s space in `to`'s.
OndraEngine::Vector4 RegionIn(OndraEngine::Transform& from, OndraEngine::Transform& to,
                              OndraEngine::Vector4 region) {
    const float hw = region.z * 0.5f, hh = region.w * 0.5f;
    const OndraEngine::Vector3 a =
        to.InverseTransformPoint(from.TransformPoint({region.x - hw, region.y - hh, 0.0f}));
    const OndraEngine::Vector3 b =
        to.InverseTransformPoint(from.TransformPoint({region.x + hw, region.y + hh, 0.0f}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Clips(UIPanel& panel) {
    const OndraEngine::Vector4 r = panel.get_finalClipRegion();
    return panel.get_clipping() == UIDrawCallClipping::SoftClip && r.z > 0.0f && r.w > 0.0f;
}

} // namespace

UIPanel::UIPanel()
    : mAlpha(1.0f), mClipRange{0.0f, 0.0f, 300.0f, 200.0f}, mClipSoftness{4.0f, 4.0f},
      mClipOffset{0.0f, 0.0f}, startingRenderQueue(kFirstRenderQueue),
      m_Sequence(++g_NextSequence) {}

void UIPanel::set_depth(std::int32_t value) {
    if (value != mDepth)
        g_NumberingDirty = true;
    mDepth = value;
}

void UIPanel::OnEnable() {
    auto& panels = EnabledPanels();
    std::erase_if(panels, [this](const ferrox::WeakRef<UIPanel>& weak) {
        const ferrox::Ref<UIPanel> held = weak.Lock();
        return !held || held.Get() == this;
    });
    panels.emplace_back(ferrox::Ref<UIPanel>(this));
    g_NumberingDirty = true;
    for (const ferrox::Ref<UIDrawCall>& call : m_DrawCalls)
        if (OndraEngine::IsAlive(call))
            call->get_gameObject()->SetActive(true);
}

void UIPanel::OnDisable() {
    std::erase_if(EnabledPanels(), [this](const ferrox::WeakRef<UIPanel>& weak) {
        const ferrox::Ref<UIPanel> held = weak.Lock();
        return !held || held.Get() == this;
    });
    g_NumberingDirty = true;
    // A disabled panel draws nothing: its calls wait, hidden, until it is enabled again.
    for (const ferrox::Ref<UIDrawCall>& call : m_DrawCalls)
        if (OndraEngine::IsAlive(call))
            call->get_gameObject()->SetActive(false);
}

void UIPanel::LateUpdate() {
    std::uint64_t generation = FontTextureGeneration();
    Refresh();
    // This panel's labels grew a font's texture and moved its glyphs: the panels built before
    // it this frame would show the old places until the next frame, so every panel is brought
    // up to date now (a panel with nothing new keeps its calls; one not built yet this frame
    // builds here and then finds nothing to do in its own turn).
    for (int pass = 0; pass < 4 && FontTextureGeneration() != generation; ++pass) {
        generation = FontTextureGeneration();
        for (const ferrox::Ref<UIPanel>& panel : DrawingOrder())
            panel->Refresh();
    }
    NumberRenderQueues();
}

std::vector<ferrox::Ref<UIPanel>> UIPanel::DrawingOrder() {
    std::vector<ferrox::Ref<UIPanel>> order;
    auto& panels = EnabledPanels();
    std::erase_if(panels, [](const ferrox::WeakRef<UIPanel>& weak) {
        return !OndraEngine::IsAlive(weak.Lock());
    });
    for (const ferrox::WeakRef<UIPanel>& weak : panels) {
        ferrox::Ref<UIPanel> panel = weak.Lock();
        if (panel->get_enabled() && panel->get_gameObject()->get_activeInHierarchy())
            order.push_back(std::move(panel));
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a->get_depth() != b->get_depth())
            return a->get_depth() < b->get_depth();
        // A prefab stores no panel depth: the queue a panel asks to start from orders panels of
        // one depth (a screen's backdrop before the layout's panel, a dialog's after it).
        if (a->OrderingQueue() != b->OrderingQueue())
            return a->OrderingQueue() < b->OrderingQueue();
        return a->CreationSequence() < b->CreationSequence();
    });
    return order;
}

void UIPanel::NumberRenderQueues() {
    if (!g_NumberingDirty)
        return;
    g_NumberingDirty = false;
    std::int32_t next = kFirstRenderQueue;
    for (const ferrox::Ref<UIPanel>& panel : DrawingOrder()) {
        if (panel->NumberOwnQueue(next))
            continue;
        const std::int32_t calls = panel->get_drawCallCount();
        // A panel starting at its own queue still starts after the panels drawn before it: a
        // dialog's panel drawn over the click blocker numbered after a closing notification's
        // calls would otherwise draw under the blocker.
        const std::int32_t start = panel->renderQueue == UIPanelRenderQueue::Automatic
                                       ? next
                                       : std::max(next, panel->startingRenderQueue);
        for (std::int32_t i = 0; i < calls; ++i) {
            ferrox::Ref<UIDrawCall> call = panel->GetDrawCall(i);
            if (!OndraEngine::IsAlive(call))
                continue;
            const std::int32_t queue =
                panel->renderQueue == UIPanelRenderQueue::Explicit ? start : start + i;
            if (call->get_renderQueue() != queue)
                call->set_renderQueue(queue);
        }
        if (calls == 0)
            continue;
        const std::int32_t after =
            panel->renderQueue == UIPanelRenderQueue::Explicit ? start + 1 : start + calls;
        next = std::max(next, after);
    }
}

void MarkRenderQueuesChanged() {
    g_NumberingDirty = true;
}

bool UIPanel::GetEffectiveClipRegion(OndraEngine::Vector4& region, OndraEngine::Vector2& softness) {
    ferrox::Ref<OndraEngine::Transform> own = get_transform();
    bool clipped = false;
    OndraEngine::Vector4 box{}; // x0, y0, x1, y1 in the panel's space
    softness = {0.0f, 0.0f};
    if (Clips(*this)) {
        const OndraEngine::Vector4 r = get_finalClipRegion();
        box = {r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.x + r.z * 0.5f, r.y + r.w * 0.5f};
        softness = mClipSoftness;
        clipped = true;
    }
    // A texture mask is stretched over the panel's own region: it is not cut further.
    if (mClipping != UIDrawCallClipping::TextureMask) {
        ferrox::Ref<OndraEngine::Transform> parent = own->get_parent();
        while (parent) {
            ferrox::Ref<UIPanel> above =
                NGUITools::FindInParents<UIPanel>(parent->get_gameObject().Get());
            if (!OndraEngine::IsAlive(above))
                break;
            ferrox::Ref<OndraEngine::Transform> aboveTransform = above->get_transform();
            if (above->get_enabled() && Clips(*above)) {
                const OndraEngine::Vector4 r =
                    RegionIn(*aboveTransform, *own, above->get_finalClipRegion());
                if (!clipped) {
                    box = r;
                    // The softness in this panel's units.
                    const OndraEngine::Vector4 full = above->get_finalClipRegion();
                    const float sx = full.z > 0.0f ? (r.z - r.x) / full.z : 1.0f;
                    const float sy = full.w > 0.0f ? (r.w - r.y) / full.w : 1.0f;
                    softness = {above->mClipSoftness.x * sx, above->mClipSoftness.y * sy};
                    clipped = true;
                } else {
                    box = {std::max(box.x, r.x), std::max(box.y, r.y), std::min(box.z, r.z),
                           std::min(box.w, r.w)};
                }
            }
            parent = aboveTransform->get_parent();
        }
    }
    if (!clipped)
        return false;
    // Regions that do not meet leave a speck far away: nothing shows.
    if (box.z - box.x <= 0.0f || box.w - box.y <= 0.0f) {
        region = {1.0e6f, 1.0e6f, 0.001f, 0.001f};
        softness = {0.0f, 0.0f};
        return true;
    }
    region = {(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f, box.z - box.x, box.w - box.y};
    return true;
}
