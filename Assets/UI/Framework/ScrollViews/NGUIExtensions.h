// The game's small layer over the widget kit: starting and resetting the tweens under an
// object, scrolling a kit scroll view to a vertical position with a spring, reading that
// position back, and the box of an object's first widget in another transform's space.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Bounds.h"

#include <cstdint>

class NGUIExtensions final : public System::Object {
    FERROX_CLASS(NGUIExtensions, System::Object)
public:
    NGUIExtensions() = default;

    // Plays forwards every tweener on the object and below it, inactive ones included, of that
    // tween group (-1: all).
    static void StartTweens(ferrox::Ref<OndraEngine::GameObject> go, std::int32_t tweenGroup);
    // Factor 0, toggled, reset to the beginning, then disabled.
    static void ResetTween(ferrox::Ref<UITweener> tween);
    static void ResetTweens(ferrox::Ref<OndraEngine::GameObject> go, std::int32_t tweenGroup);
    // Springs the scroll view's panel so that list y lies at the window's top, kept within the
    // content (content shorter than the window stays at its top).
    static void ScrollToY(ferrox::Ref<UIScrollView> scrollView, float y, float strength);
    // The inverse of the target ScrollToY computes.
    static float GetScrollY(ferrox::Ref<UIScrollView> scrollView);
    // The box of the first widget on `content` or below it, in `relativeTo`'s space (in world
    // space for the absolute form); the zero box without one.
    static OndraEngine::Bounds
    CalculateRelativeWidgetBounds(ferrox::Ref<OndraEngine::Transform> relativeTo,
                                  ferrox::Ref<OndraEngine::Transform> content);
    static OndraEngine::Bounds
    CalculateAbsoluteWidgetBounds(ferrox::Ref<OndraEngine::Transform> content);
};

#define VORN_SCROLLVIEWREPOSITION_FIELDS(F)                                                        \
    F(std::int32_t, DelayFrames, ferrox::kFieldPublic)                                             \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Behaviour>>, Items, ferrox::kFieldPublic)          \
    F(std::int32_t, _index, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                   \
    F(std::int32_t, _delayFrames, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// After a change of content, lays out a list of grids and tables again, one a frame after a
// delay.
class ScrollViewReposition final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ScrollViewReposition, OndraEngine::FerroxBehaviour)
public:
    VORN_SCROLLVIEWREPOSITION_FIELDS(FERROX_DECLARE_FIELD)
    ScrollViewReposition() : DelayFrames(1) {}

    void Changed();
    void Update();
    // Grids and tables reposition; anything else is ignored (the kit's scroll view has no
    // reset of its own).
    static void UpdateItem(ferrox::Ref<OndraEngine::Behaviour> item);
};

void RegisterNGUIExtensionClasses(ferrox::Image& image);
