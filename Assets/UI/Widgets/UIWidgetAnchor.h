// Anchoring: a widget whose four sides follow another object's rectangle. The widget keeps a
// follower beside it that takes the target's rectangle again every frame, before the panels
// rebuild, so it follows the target when that moves or changes size.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

// The follower of an anchored widget (added by UIWidgetAnchor::Set, never stored in a prefab).
class UIWidgetAnchor final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIWidgetAnchor, OndraEngine::FerroxBehaviour)
public:
    UIWidgetAnchor() = default;

    // Anchors every side of `widget` to `target` without offsets and takes the target's
    // rectangle at once; a null target removes the anchor (the widget stays where it is).
    static void Set(UIWidget& widget, ferrox::Ref<OndraEngine::Transform> target);
    // The target `widget` follows, null when it is not anchored (or its target was destroyed).
    static ferrox::Ref<OndraEngine::Transform> TargetOf(UIWidget& widget);
    // Gives `widget` the rectangle of `target`: a widget's corners on the target's object, a
    // bare object's position (the widget then shrinks to its least size about that point).
    static void TakeRectangle(UIWidget& widget, OndraEngine::Transform& target);

    void Update();

private:
    ferrox::WeakRef<OndraEngine::Transform> m_Target;
};
