// Widget colour changes that keep the kit's visibility check in step: when a widget's final
// (panel-inherited) alpha crosses 0.001 its transform is flagged changed so that the kit looks
// at its geometry again.
#pragma once

#include "UI/Widgets/UIWidget.h"

namespace Vorn::UIAnimation {

// The widget's alpha times its panel's.
float FinalAlpha(UIWidget& widget);
// Sets the colour; flags the transform when the final alpha crossed 0.001 either way.
void SetWidgetColor(UIWidget& widget, OndraEngine::Color color);

} // namespace Vorn::UIAnimation
