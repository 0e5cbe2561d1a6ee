// Anchoring: the sides of a widget (or of a panel's clip region) follow another object's
// rectangle. Each side names its target, the point along the target's rectangle it follows
// (`relative`: 0 the target's left or bottom edge, 1 its right or top edge) and a distance from
// that point in units (`absolute`). The follower beside the widget or panel takes the targets'
// rectangles again every frame, before the panels rebuild, so it follows targets that move or
// change size, whatever the objects' parents, scales and pivots. A side without a target stays
// where it is.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

enum class UIAnchorSide : std::int32_t { Left = 0, Bottom = 1, Right = 2, Top = 3 };
FERROX_ENUM(UIAnchorSide);

#define VORN_UIWIDGETANCHOR_FIELDS(F)                                                              \
    F(ferrox::Ref<OndraEngine::Transform>, leftTarget, ferrox::kFieldPublic)                       \
    F(float, leftRelative, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, leftAbsolute, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<OndraEngine::Transform>, bottomTarget, ferrox::kFieldPublic)                     \
    F(float, bottomRelative, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, bottomAbsolute, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::Transform>, rightTarget, ferrox::kFieldPublic)                      \
    F(float, rightRelative, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, rightAbsolute, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<OndraEngine::Transform>, topTarget, ferrox::kFieldPublic)                        \
    F(float, topRelative, ferrox::kFieldPublic)                                                    \
    F(std::int32_t, topAbsolute, ferrox::kFieldPublic)

// The follower of an anchored widget or panel (added by the Set functions, or stored in a prefab
// beside the widget or panel with its sides filled in).
class UIWidgetAnchor final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIWidgetAnchor, OndraEngine::FerroxBehaviour)
public:
    VORN_UIWIDGETANCHOR_FIELDS(FERROX_DECLARE_FIELD)
    UIWidgetAnchor() : rightRelative(1.0f), topRelative(1.0f) {}

    // Anchors every side of `widget` to the same side of `target`'s rectangle, `left` ..
    // `top` units further (right and up positive), and takes the rectangle at once; a null
    // target removes the anchor (the widget stays where it is).
    static void Set(UIWidget& widget, ferrox::Ref<OndraEngine::Transform> target,
                    std::int32_t left = 0, std::int32_t bottom = 0, std::int32_t right = 0,
                    std::int32_t top = 0);
    // The same for a panel's clip region (its base region in the panel's space).
    static void Set(UIPanel& panel, ferrox::Ref<OndraEngine::Transform> target,
                    std::int32_t left = 0, std::int32_t bottom = 0, std::int32_t right = 0,
                    std::int32_t top = 0);
    // One side: the point `relative` along the target's rectangle plus `absolute` units; a null
    // target frees the side.
    void SetSide(UIAnchorSide side, ferrox::Ref<OndraEngine::Transform> target, float relative,
                 std::int32_t absolute);
    // The target `widget` follows on its left side (the first side anchored otherwise), null
    // when it is not anchored (or its targets were destroyed).
    static ferrox::Ref<OndraEngine::Transform> TargetOf(UIWidget& widget);
    // Takes the targets' rectangles now.
    void UpdateAnchors();

    void Update();

private:
    bool AnySide();
};
