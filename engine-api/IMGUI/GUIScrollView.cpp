// OndraEngine.GUI's scroll views: bars as needed, a clip that scrolls the content, the wheel.
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cmath>

namespace OndraEngine {

using IMGUIChecks::RaiseNullReference;
using IMGUIChecks::StyleOrRaise;

namespace {
// Opens and closes scroll views. BeginScrollView decides which bars are needed, draws them and
// pushes a clip whose offset moves the content; EndScrollView pops the clip and handles the wheel.
// Both work on a ScrollViewState found by control ID and held on a stack, so nested views close
// innermost first and each begin needs one end. Wheel movement is seen only at the end, after the
// position was already returned, so it waits in the state until the next BeginScrollView for that
// ID.
float ClampBetween(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
} // namespace

ferrox::Ref<ScrollViewStack> GUI::ScrollViewStates() {
    if (s_ScrollViewStates == nullptr)
        s_ScrollViewStates = ScrollViewStack::New();
    return s_ScrollViewStates;
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical,
                             GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                             GUIStyle* background) {
    GUIUtility::CheckOnGUI();
    const std::int32_t id = GUIUtility::GetControlID(scrollviewHash, FocusType::Passive);
    ferrox::Ref<ScrollViewState> state =
        As<ScrollViewState>(GUIUtility::GetStateObject(
                                ferrox::TypeObjectOf(ferrox::ClassOf<ScrollViewState>()).Get(), id)
                                .Get());
    // A wheel scroll stored by EndScrollView replaces the caller's position once; clearing the
    // flag lets the caller's value count again afterwards.
    if (state->apply) {
        scrollPosition = state->scrollPosition;
        state->apply = false;
    }
    state->position = position;
    state->scrollPosition = scrollPosition;
    state->viewRect = viewRect;
    state->visibleRect = Rect(viewRect.x(), viewRect.y(), position.width(), position.height());
    // The stack holds a reference, so the cuts made to visibleRect below are still seen by
    // EndScrollView.
    ScrollViewStates()->Push(state);

    float clipX = position.x(), clipY = position.y();
    float clipWidth = position.width(), clipHeight = position.height();
    ferrox::Ref<Event> current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    const EventType type = current->get_type();
    // Takes the three control IDs that stand for one scrollbar. Where a bar is not drawn they are
    // still consumed, so controls after the view keep the same IDs whether or not the bar shows.
    auto takeBarIDs = [] {
        GUIUtility::GetControlID(sliderHash, FocusType::Passive);
        GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
        GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
    };
    // Bars are not drawn during Layout, but the IDs for both are reserved.
    if (type == EventType::Layout) {
        takeBarIDs();
        takeBarIDs();
    } else if (type != EventType::Used) {
        GUIStyle& horizontal = StyleOrRaise(horizontalScrollbar);
        GUIStyle& vertical = StyleOrRaise(verticalScrollbar);
        ferrox::Ref<GUIStyle> none = GUIStyle::get_none();
        bool needsHorizontal = false, needsVertical = false;
        // Cuts the bar's height and top margin from the clip: a 200-high view with a 15-high bar
        // and a margin of 1 leaves 184. It subtracts each time it runs, so it may run only once
        // per view.
        auto showHorizontal = [&] {
            const float height = horizontal.get_fixedHeight();
            const float margin = static_cast<float>(horizontal.get_margin()->top());
            state->visibleRect =
                Rect(state->visibleRect.x(), state->visibleRect.y(), state->visibleRect.width(),
                     position.height() - height + margin);
            clipHeight -= height + margin;
            needsHorizontal = true;
        };
        if (alwaysShowHorizontal || viewRect.width() > clipWidth)
            showHorizontal();
        // Tested against the height left by the horizontal bar: content 190 high fits in 200 but
        // not in 184, so one bar can call for the other.
        if (alwaysShowVertical || viewRect.height() > clipHeight) {
            const float width = vertical.get_fixedWidth();
            const float margin = static_cast<float>(vertical.get_margin()->left());
            state->visibleRect =
                Rect(state->visibleRect.x(), state->visibleRect.y(),
                     position.width() - width + margin, state->visibleRect.height());
            clipWidth -= width + margin;
            needsVertical = true;
            // The vertical bar has narrowed the clip, so content that fitted before may now need
            // the horizontal bar too. The flag prevents a second subtraction.
            if (!needsHorizontal && viewRect.width() > clipWidth)
                showHorizontal();
        }
        // The background is drawn before the bars so that they lie on top of it; the none style is
        // recognized by identity and skips the drawing.
        if (type == EventType::Repaint && background != none.Get())
            StyleOrRaise(background)
                .Draw(position, position.Contains(current->get_mousePosition()), false,
                      needsHorizontal && needsVertical, false);
        if (needsHorizontal && horizontalScrollbar != none.Get()) {
            const float height = horizontal.get_fixedHeight();
            // The bar is only as wide as the clip, which leaves the corner free when a vertical
            // bar is shown.
            scrollPosition.x = HorizontalScrollbar(
                Rect(position.x(), position.y() + position.height() - height, clipWidth, height),
                scrollPosition.x, clipWidth, 0, viewRect.width(), horizontalScrollbar);
        } else {
            takeBarIDs();
            // With a real style, an unneeded bar means the content fits, so the position returns
            // to 0. With the none style the bar is hidden but scrolling still works: content 500
            // wide in a 300-wide view allows 0 to 200, and the max keeps that limit from going
            // negative.
            scrollPosition.x =
                horizontalScrollbar != none.Get()
                    ? 0
                    : ClampBetween(scrollPosition.x, 0,
                                   std::max(0.0f, viewRect.width() - position.width()));
        }
        if (needsVertical && verticalScrollbar != none.Get()) {
            const float width = vertical.get_fixedWidth();
            scrollPosition.y = VerticalScrollbar(
                Rect(clipX + clipWidth + static_cast<float>(vertical.get_margin()->left()), clipY,
                     width, clipHeight),
                scrollPosition.y, clipHeight, 0, viewRect.height(), verticalScrollbar);
        } else {
            takeBarIDs();
            scrollPosition.y =
                verticalScrollbar != none.Get()
                    ? 0
                    : ClampBetween(scrollPosition.y, 0,
                                   std::max(0.0f, viewRect.height() - position.height()));
        }
    }
    // Rounded to whole pixels, halves away from zero.
    const Vector2 scrollOffset(std::round(-scrollPosition.x - viewRect.x()),
                               std::round(-scrollPosition.y - viewRect.y()));
    // The offset negates both the scroll position and the content's origin: a scroll of 30 with a
    // view x of 10 gives -40. For Layout and Used events the clip is the whole position, since no
    // bars were subtracted.
    GUIClip::Push(Rect(clipX, clipY, clipWidth, clipHeight), scrollOffset, Vector2(0, 0), false);
    return scrollPosition;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    ferrox::Ref<ScrollViewState> state = ScrollViewStates()->Peek();
    GUIUtility::CheckOnGUI();
    // Popped before the mouse position is read, so that it is tested in the same coordinates as
    // the position given to BeginScrollView.
    GUIClip::Pop();
    ScrollViewStates()->Pop();
    ferrox::Ref<Event> current = Event::get_current();
    if (!handleScrollWheel || current == nullptr || current->get_type() != EventType::ScrollWheel ||
        !state->position.Contains(current->get_mousePosition()))
        return;
    const Vector2 delta = current->get_delta();
    // Each wheel unit moves 20: a delta of 3 takes 100 to 160, if the content leaves that much
    // room beyond the visible part.
    state->scrollPosition.x = ClampBetween(state->scrollPosition.x + delta.x * 20, 0,
                                           state->viewRect.width() - state->visibleRect.width());
    state->scrollPosition.y = ClampBetween(state->scrollPosition.y + delta.y * 20, 0,
                                           state->viewRect.height() - state->visibleRect.height());
    state->apply = true;
    // Consuming the event stops an enclosing scroll view, which ends later, from scrolling as
    // well.
    current->Use();
}

} // namespace OndraEngine
