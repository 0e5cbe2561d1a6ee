/*
 * Scrolls a strip so that a chosen child sits in the middle of the clip region, and finds that
 * child when the caller names none. Recenter measures the active children against the region's
 * centre and hands the nearest to CenterOn, which does the moving. Both work in the panel's own
 * space, so a child's position and the centre can be subtracted directly.
 */
#include "UI/Screens/ClassShop/ClassStripCentering.h"

#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

namespace {

constexpr const char* kStripNamespace = "Vorn.Tarnwick.UIIoC.Game.ClassShop";

// The clip region's centre in the panel's space.
OndraEngine::Vector3 RegionCentre(UIPanel& panel) {
    // x and y of the region are its centre; the offset is added because scrolling shifts the
    // region: centre 0 with offset 120 gives 120.
    const OndraEngine::Vector4 region = panel.get_baseClipRegion();
    const OndraEngine::Vector2 offset = panel.get_clipOffset();
    return OndraEngine::Vector3{region.x + offset.x, region.y + offset.y, 0.0f};
}

} // namespace

FERROX_DESCRIBE(ClassStripCentering) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_CLASSSTRIPCENTERING_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CenterOn);
    FERROX_METHOD(builder, Recenter);
}

ferrox::Ref<UIScrollView> ClassStripCentering::ScrollView() {
    return ::NGUITools::FindInParents<UIScrollView>(get_gameObject().Get());
}

void ClassStripCentering::CenterOn(ferrox::Ref<OndraEngine::Transform> target) {
    if (!target)
        return;
    // Set before the panel lookup, so the child is remembered even when there is nothing to
    // scroll.
    centeredObject = target->get_gameObject();
    ferrox::Ref<UIScrollView> scroll = ScrollView();
    ferrox::Ref<UIPanel> panel = scroll ? scroll->get_panel() : nullptr;
    if (!panel)
        return;
    const OndraEngine::Vector3 centre = RegionCentre(*panel);
    const OndraEngine::Vector3 at =
        panel->get_transform()->InverseTransformPoint(target->get_position());
    // The content moves by the gap: centre 100 and child at 40 give a move of 60 in x.
    OndraEngine::Vector3 move{centre.x - at.x, centre.y - at.y, 0.0f};
    // Only along the strip's direction.
    if (scroll->movement == UIScrollViewMovement::Horizontal)
        move.y = 0.0f;
    else if (scroll->movement == UIScrollViewMovement::Vertical)
        move.x = 0.0f;
    if (move.x != 0.0f || move.y != 0.0f)
        scroll->MoveRelative(move);
}

void ClassStripCentering::Recenter() {
    ferrox::Ref<OndraEngine::Transform> strip = get_transform();
    const std::int32_t count = strip->get_childCount();
    if (count == 0)
        return;
    ferrox::Ref<UIScrollView> scroll = ScrollView();
    ferrox::Ref<UIPanel> panel = scroll ? scroll->get_panel() : nullptr;
    if (!panel) {
        // Without a panel there is no centre to measure from, so the first child is taken.
        CenterOn(strip->GetChild(0));
        return;
    }
    const OndraEngine::Vector3 centre = RegionCentre(*panel);
    ferrox::Ref<OndraEngine::Transform> nearest;
    float best = std::numeric_limits<float>::max();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<OndraEngine::Transform> child = strip->GetChild(i);
        if (!child->get_gameObject()->get_activeInHierarchy())
            continue;
        const OndraEngine::Vector3 at =
            panel->get_transform()->InverseTransformPoint(child->get_position());
        const float distance = std::hypot(at.x - centre.x, at.y - centre.y);
        // Strictly less, so the earlier child wins a tie.
        if (distance < best) {
            best = distance;
            nearest = child;
        }
    }
    // Still null when no child is active; CenterOn then returns and the remembered child stays.
    CenterOn(nearest);
}

void RegisterClassStripCenteringClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ClassStripCentering>(image, kStripNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
