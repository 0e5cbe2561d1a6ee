#include "UI/Widgets/UIWidgetAnchor.h"

#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

FERROX_DESCRIBE(UIWidgetAnchor) {
    FERROX_METHOD(builder, Update);
}

void UIWidget::SetAnchor(ferrox::Ref<OndraEngine::Transform> target) {
    UIWidgetAnchor::Set(*this, std::move(target));
}

bool UIWidget::get_isAnchored() {
    return UIWidgetAnchor::TargetOf(*this) != nullptr;
}

void UIWidget::UpdateAnchors() {
    if (const ferrox::Ref<OndraEngine::Transform> target = UIWidgetAnchor::TargetOf(*this))
        UIWidgetAnchor::TakeRectangle(*this, *target);
}

void UIWidgetAnchor::Set(UIWidget& widget, ferrox::Ref<OndraEngine::Transform> target) {
    ferrox::Ref<UIWidgetAnchor> follower = widget.GetComponent<UIWidgetAnchor>();
    if (!OndraEngine::IsAlive(target)) {
        if (follower) {
            follower->m_Target = ferrox::WeakRef<OndraEngine::Transform>();
            follower->set_enabled(false);
        }
        return;
    }
    if (!follower)
        follower = widget.get_gameObject()->AddComponent<UIWidgetAnchor>();
    follower->m_Target = target;
    follower->set_enabled(true);
    TakeRectangle(widget, *target);
}

ferrox::Ref<OndraEngine::Transform> UIWidgetAnchor::TargetOf(UIWidget& widget) {
    const ferrox::Ref<UIWidgetAnchor> follower = widget.GetComponent<UIWidgetAnchor>();
    if (!follower || !follower->get_enabled())
        return nullptr;
    ferrox::Ref<OndraEngine::Transform> target = follower->m_Target.Lock();
    return OndraEngine::IsAlive(target) ? target : nullptr;
}

void UIWidgetAnchor::TakeRectangle(UIWidget& widget, OndraEngine::Transform& target) {
    // Both rectangles are brought into the widget's own space, so the two objects may have
    // different parents, scales and pivots.
    const ferrox::Ref<OndraEngine::Transform> own = widget.get_transform();
    OndraEngine::Vector3 low, high;
    if (const ferrox::Ref<UIWidget> frame = target.GetComponent<UIWidget>()) {
        auto corners = frame->get_localCorners();
        low = own->InverseTransformPoint(target.TransformPoint(corners[0]));
        high = own->InverseTransformPoint(target.TransformPoint(corners[2]));
    } else {
        low = high = own->InverseTransformPoint(target.get_position());
    }
    const float width = std::abs(high.x - low.x), height = std::abs(high.y - low.y);
    const float left = std::min(low.x, high.x), bottom = std::min(low.y, high.y);
    const OndraEngine::Vector2 pivot = widget.get_pivotOffset();
    const OndraEngine::Vector3 origin{left + pivot.x * width, bottom + pivot.y * height, 0.0f};
    // Only a real change moves the widget: a move marks its panel's geometry for a rebuild.
    if (std::abs(origin.x) > 0.001f || std::abs(origin.y) > 0.001f)
        own->set_position(own->TransformPoint(origin));
    widget.set_width(static_cast<std::int32_t>(std::lround(width)));
    widget.set_height(static_cast<std::int32_t>(std::lround(height)));
}

void UIWidgetAnchor::Update() {
    const ferrox::Ref<OndraEngine::Transform> target = m_Target.Lock();
    const ferrox::Ref<UIWidget> widget = GetComponent<UIWidget>();
    // A destroyed target (or a widget removed from under the follower) ends the anchoring.
    if (!OndraEngine::IsAlive(target) || !widget) {
        m_Target = ferrox::WeakRef<OndraEngine::Transform>();
        set_enabled(false);
        return;
    }
    TakeRectangle(*widget, *target);
}
