// The kit's abstract scroll-view base: what drag forwarders and scroll bars drive, whichever
// scroll view implements it.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Bounds.h"

using UIScrollableOnDragFinished = System::Action<>;

class UIScrollable : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIScrollable, OndraEngine::FerroxBehaviour)
public:
    using OnDragFinished = UIScrollableOnDragFinished;
    UIScrollable() = default;
    virtual void add_onDragFinished(ferrox::Ref<OnDragFinished> listener) = 0;
    virtual void remove_onDragFinished(ferrox::Ref<OnDragFinished> listener) = 0;
    // The content box in the panel's local space.
    virtual OndraEngine::Bounds get_bounds() = 0;
    virtual ferrox::Ref<UIPanel> get_panel() = 0;
    virtual void ResetPosition() = 0;
    virtual void UpdatePosition() = 0;
    // The change callback of the scroll bars.
    virtual void OnScrollBar() = 0;
    virtual void Press(bool pressed) = 0;
    // Follows the current touch of the kit's camera.
    virtual void Drag() = 0;
    virtual void Scroll(float delta) = 0;
    virtual void UpdateScrollbars() = 0;
};

void RegisterUIScrollableClass(ferrox::Image& image);
