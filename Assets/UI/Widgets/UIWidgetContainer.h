// The kit's plain behaviour base of the layout widgets that hold and place other widgets.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"

class UIWidgetContainer : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIWidgetContainer, OndraEngine::FerroxBehaviour)
public:
    UIWidgetContainer() = default;
};

void RegisterUIWidgetContainerClass(ferrox::Image& image);
