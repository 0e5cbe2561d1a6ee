/*
 * Static helpers over tweens, kit scroll views and widget boxes, followed by a behaviour that
 * repeats layouts over several frames. The tween helpers share one walk over an object's tweeners.
 * ScrollToY and GetScrollY use the same relation between list position and panel position, so that
 * one can be read back through the other. Both box methods share one routine and differ only in
 * the target space. ScrollViewReposition is armed by Changed, counts its delay down in Update,
 * handles one item per call and then disables itself.
 */
#include "UI/Framework/ScrollViews/NGUIExtensions.h"

#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

using OndraEngine::Bounds;
using OndraEngine::Vector3;
using OndraEngine::Vector4;

FERROX_DESCRIBE(NGUIExtensions) {
    FERROX_METHOD(builder, StartTweens);
    FERROX_METHOD(builder, ResetTween);
    FERROX_METHOD(builder, ResetTweens);
    FERROX_METHOD(builder, ScrollToY);
    FERROX_METHOD(builder, GetScrollY);
    FERROX_METHOD(builder, CalculateRelativeWidgetBounds);
    FERROX_METHOD(builder, CalculateAbsoluteWidgetBounds);
}

FERROX_DESCRIBE(ScrollViewReposition) {
    // The header declares the fields from this same list, so a field added there is both declared
    // and described.
    VORN_SCROLLVIEWREPOSITION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Changed);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, UpdateItem);
}

void RegisterNGUIExtensionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NGUIExtensions>(image, "");
    ferrox::RegisterClass<ScrollViewReposition>(image, "");
}

namespace {
template <class F>
void EachTween(const ferrox::Ref<OndraEngine::GameObject>& go, std::int32_t group, F f) {
    // A null or destroyed object is passed over silently, so StartTweens and ResetTweens do
    // nothing for it, whereas ResetTween raises for a dead tween.
    if (!OndraEngine::IsAlive(go))
        return;
    for (const ferrox::Ref<UITweener>& tween : go->GetComponentsInChildren<UITweener>(true))
        if (OndraEngine::IsAlive(tween) && (group == -1 || tween->tweenGroup == group))
            f(tween);
}
} // namespace

void NGUIExtensions::StartTweens(ferrox::Ref<OndraEngine::GameObject> go, std::int32_t group) {
    EachTween(go, group, [](const ferrox::Ref<UITweener>& t) { t->PlayForward(); });
}

void NGUIExtensions::ResetTween(ferrox::Ref<UITweener> tween) {
    if (!OndraEngine::IsAlive(tween))
        ferrox::RaiseNullReference();
    tween->set_tweenFactor(0.0f);
    tween->Toggle();
    tween->ResetToBeginning();
    // Disabling comes last so that the tween ends up stopped whatever the calls before it did to
    // the flag.
    tween->set_enabled(false);
}

void NGUIExtensions::ResetTweens(ferrox::Ref<OndraEngine::GameObject> go, std::int32_t group) {
    EachTween(go, group, [](const ferrox::Ref<UITweener>& t) { ResetTween(t); });
}

void NGUIExtensions::ScrollToY(ferrox::Ref<UIScrollView> scrollView, float y, float strength) {
    if (!OndraEngine::IsAlive(scrollView))
        ferrox::RaiseNullReference();
    ferrox::Ref<UIPanel> panel = scrollView->get_panel();
    if (!OndraEngine::IsAlive(panel))
        ferrox::RaiseNullReference();
    const float h = panel->get_finalClipRegion().w;
    // With a window 400 high centred on 0, y = -300 asks for a panel position of 500, which brings
    // that point to 200, the window's top. The target's x and z are fixed at 0, not taken from the
    // panel.
    Vector3 target{0.0f, h / 2.0f - y, 0.0f};
    // The kit measures its content afresh: (min x, min y, max x, max y) in the panel's space.
    scrollView->UpdateScrollbars();
    const Vector4 b = scrollView->get_bounds();
    const float sizeY = b.w - b.y;
    const float c = panel->get_baseClipRegion().y;
    const float s =
        panel->get_clipping() == UIDrawCallClipping::SoftClip ? panel->get_clipSoftness().y : 0.0f;
    // Simplified, highest is c + s - h/2 - min y, where the content's bottom meets the window's
    // bottom, and lowest is c - s + h/2 - max y, where the tops meet. For h = 400, content from
    // -1000 to 0 and c = s = 0, the range is 200 to 800.
    const float highest = sizeY - h / 2.0f - b.w + c + s;
    const float lowest = sizeY + h / 2.0f + b.y - 2.0f * b.w + c - s;
    if (target.y > highest)
        target.y = highest;
    // Tested second so that it wins when the content is shorter than the window and the limits
    // cross: content from -100 to 0 in a window of 400 gives highest -100 and lowest 200, and the
    // panel goes to 200.
    if (target.y < lowest)
        target.y = lowest;
    SpringPanel::Begin(panel->get_gameObject().Get(), target, strength);
}

float NGUIExtensions::GetScrollY(ferrox::Ref<UIScrollView> scrollView) {
    if (!OndraEngine::IsAlive(scrollView))
        ferrox::RaiseNullReference();
    ferrox::Ref<UIPanel> panel = scrollView->get_panel();
    if (!OndraEngine::IsAlive(panel))
        ferrox::RaiseNullReference();
    // Reads where the panel is now, not what was last asked for: with a window of 400, a request
    // for -900 that was held at position 800 reads back as -600.
    return panel->get_finalClipRegion().w / 2.0f - panel->get_transform()->get_localPosition().y;
}

namespace {
// A null relativeTo means world space. Dead content, or content without a widget, gives the zero
// box instead of raising.
Bounds FirstWidgetBounds(OndraEngine::Transform* relativeTo,
                         const ferrox::Ref<OndraEngine::Transform>& content) {
    Bounds zero(Vector3{0, 0, 0}, Vector3{0, 0, 0});
    if (!OndraEngine::IsAlive(content))
        return zero;
    ferrox::Ref<UIWidget> widget = content->get_gameObject()->GetComponentInChildren<UIWidget>();
    if (!OndraEngine::IsAlive(widget))
        return zero;
    auto corners = widget->get_localCorners();
    const OndraEngine::Matrix4x4 toWorld = widget->get_transform()->get_localToWorldMatrix();
    const OndraEngine::Matrix4x4 m =
        relativeTo != nullptr ? relativeTo->get_worldToLocalMatrix() * toWorld : toWorld;
    // Extremes are taken over all four corners because a rotated widget's opposite corners alone
    // don't span its box.
    Vector3 mn = m.MultiplyPoint3x4(corners[0]), mx = mn;
    for (std::int32_t i = 1; i < 4; ++i) {
        const Vector3 p = m.MultiplyPoint3x4(corners[i]);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    // Starts as a point at the lowest corner, since this constructor takes centre and size, and is
    // then grown to the highest.
    Bounds b(mn, Vector3{0, 0, 0});
    b.Encapsulate(mx);
    return b;
}
} // namespace

Bounds NGUIExtensions::CalculateRelativeWidgetBounds(ferrox::Ref<OndraEngine::Transform> relativeTo,
                                                     ferrox::Ref<OndraEngine::Transform> content) {
    // Tested before the content, so a dead relativeTo raises even where dead content would have
    // given the zero box.
    if (!OndraEngine::IsAlive(relativeTo))
        ferrox::RaiseNullReference();
    return FirstWidgetBounds(relativeTo.Get(), content);
}

Bounds NGUIExtensions::CalculateAbsoluteWidgetBounds(ferrox::Ref<OndraEngine::Transform> content) {
    return FirstWidgetBounds(nullptr, content);
}

// --- Delayed re-layout

void ScrollViewReposition::Changed() {
    // Calling this during a run starts over from the first item with the full delay, so a burst of
    // changes ends in one complete pass after the last of them.
    set_enabled(true);
    _index = 0;
    _delayFrames = DelayFrames;
}

void ScrollViewReposition::UpdateItem(ferrox::Ref<OndraEngine::Behaviour> item) {
    if (!OndraEngine::IsAlive(item))
        return;
    // A UIScrollView is handled too: it gets ResetPosition. Since items run in array order, a
    // scroll view listed after its grids is reset once they have been laid out.
    System::Object* o = item.Get();
    if (auto* grid = dynamic_cast<UIGrid*>(o))
        grid->Reposition();
    else if (auto* table = dynamic_cast<UITable*>(o))
        table->Reposition();
    else if (auto* widgetTable = dynamic_cast<UIWidgetTable*>(o))
        widgetTable->Reposition();
    else if (auto* scrollView = dynamic_cast<UIScrollView*>(o))
        scrollView->ResetPosition();
}

void ScrollViewReposition::Update() {
    // With DelayFrames 1 and three items, the first Update only counts down, the next three handle
    // one item each, and the last of those also disables the component.
    if (_delayFrames > 0) {
        --_delayFrames;
        return;
    }
    // A null array counts as empty, so the component just disables itself once the delay is over.
    const std::int32_t count = Items ? Items.Length() : 0;
    if (_index < count) {
        UpdateItem(Items[_index]);
        // Advances for a dead item as well, which therefore uses up its frame without stopping the
        // run.
        ++_index;
    }
    if (_index >= count)
        set_enabled(false);
}
