/*
 * Combines a widget's alpha with its living panel's, and compares the result on both sides of a
 * colour change.
 */
#include "UI/Animation/WidgetVisibility.h"

#include "engine-api/Objects/Transform.h"

namespace Vorn::UIAnimation {

float FinalAlpha(UIWidget& widget) {
    float alpha = widget.get_alpha();
    // A widget with no panel, or a destroyed one, keeps its own alpha.
    if (ferrox::Ref<UIPanel> panel = widget.get_panel(); OndraEngine::IsAlive(panel))
        alpha *= panel->get_alpha();
    return alpha;
}

void SetWidgetColor(UIWidget& widget, OndraEngine::Color color) {
    // Must be read before set_color, which replaces the alpha it depends on.
    const bool visibleBefore = FinalAlpha(widget) > 0.001f;
    widget.set_color(color);
    if (visibleBefore != (FinalAlpha(widget) > 0.001f))
        widget.get_transform()->set_hasChanged(true);
}

} // namespace Vorn::UIAnimation
