// The widget kit's touch dispatcher, scroll view and layout widgets: their saved settings.
// The framework's own scroll views and grids derive from or stand beside these.
#pragma once

#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrollable.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Input/Input.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#define VORN_UICAMERA_FIELDS(F)                                                                    \
    F(std::int32_t, eventReceiverMask, ferrox::kFieldPublic)                                       \
    F(bool, useMouse, ferrox::kFieldPublic)                                                        \
    F(bool, useTouch, ferrox::kFieldPublic)                                                        \
    F(bool, allowMultiTouch, ferrox::kFieldPublic)                                                 \
    F(bool, useKeyboard, ferrox::kFieldPublic)                                                     \
    F(bool, useController, ferrox::kFieldPublic)                                                   \
    F(float, mouseDragThreshold, ferrox::kFieldPublic)                                             \
    F(float, mouseClickThreshold, ferrox::kFieldPublic)                                            \
    F(float, touchDragThreshold, ferrox::kFieldPublic)                                             \
    F(float, touchClickThreshold, ferrox::kFieldPublic)

#define VORN_UICAMERAMOUSEORTOUCH_FIELDS(F)                                                        \
    F(OndraEngine::Vector2, pos, ferrox::kFieldPublic)                                             \
    F(OndraEngine::Vector2, lastPos, ferrox::kFieldPublic)                                         \
    F(OndraEngine::Vector2, delta, ferrox::kFieldPublic)                                           \
    F(OndraEngine::Vector2, totalDelta, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, pressed, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, current, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, dragged, ferrox::kFieldPublic)                         \
    F(float, pressTime, ferrox::kFieldPublic)

// One touch (or mouse button) as the dispatcher follows it: positions in screen pixels, the
// movement of its last change and since it went down, and the objects it pressed, is over and
// drags.
class UICameraMouseOrTouch final : public System::Object {
    FERROX_CLASS(UICameraMouseOrTouch, System::Object)
public:
    VORN_UICAMERAMOUSEORTOUCH_FIELDS(FERROX_DECLARE_FIELD)
    UICameraMouseOrTouch() : pos{0, 0}, lastPos{0, 0}, delta{0, 0}, totalDelta{0, 0} {}
};

// The camera that turns touches and the mouse into widget events (press, click, drag, scroll).
class UICamera final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UICamera, OndraEngine::FerroxBehaviour)
public:
    VORN_UICAMERA_FIELDS(FERROX_DECLARE_FIELD)
    // Every object that receives every event the cameras send, besides the touched one.
    static inline ferrox::Ref<OndraEngine::GameObject> genericEventHandler;
    using MouseOrTouch = UICameraMouseOrTouch;
    using Touches =
        System::Collections::Generic::Dictionary<std::int32_t, ferrox::Ref<MouseOrTouch>>;
    // The touch whose event is being sent; -1 the left mouse button, 0 and up fingers.
    static inline std::int32_t currentTouchID = -100;
    static inline ferrox::Ref<MouseOrTouch> currentTouch;
    // The fingers down, by id.
    static inline ferrox::Ref<Touches> mTouches;
    using CameraList = System::Collections::Generic::List<ferrox::Ref<UICamera>>;
    // The object under the mouse while its button is up (null when none).
    static inline ferrox::Ref<OndraEngine::GameObject> hoveredObject;
    // The object keys go to: the last one a touch or the mouse pressed (OnSelect false to the
    // one before, OnSelect true to it).
    static inline ferrox::Ref<OndraEngine::GameObject> selectedObject;
    // The enabled UI cameras, in the order they were enabled (made at the first).
    static inline ferrox::Ref<CameraList> list;
    void OnEnable();
    void OnDisable();

    // The record of a finger down, or null.
    static ferrox::Ref<MouseOrTouch> GetTouch(std::int32_t id);
    // The record of a finger, made when it goes down.
    static ferrox::Ref<MouseOrTouch> AddTouch(std::int32_t id);
    static void RemoveTouch(std::int32_t id);
    static std::int32_t get_touchCount();

    // Each frame: the fingers of the input layer's last frame, in order, through ProcessTouch
    // (useTouch off: none); with useMouse the wheel through ProcessScroll and, where a mouse
    // is present (on this system the mouse is the touches' average, so none is), its button
    // through ProcessMouse; with useKeyboard the arrow keys, Tab, Return and Escape that went
    // down through ProcessKey.
    void Update();
    // One change of finger `id` at `position` (screen pixels). Began: the receiver under it is
    // pressed (OnPress true). Moved: past touchDragThreshold the pressed object is dragged
    // (OnDragStart once, then OnDrag with each movement; OnDragOver to another receiver the
    // drag passes). Ended: OnDragEnd when dragged, OnPress false, then OnClick when it ends on
    // the pressed object within touchClickThreshold of its start. Canceled ends it as a lift
    // does, without a click. The generic event handler gets a copy of every event.
    void ProcessTouch(std::int32_t id, OndraEngine::TouchPhase phase,
                      OndraEngine::Vector2 position);
    // The mouse at `position` (screen pixels) with its left button `down` (id -1, the
    // mouse thresholds): while the button is up, the receiver under it is hovered (OnHover
    // true; the one it left gets OnHover false); the button going down, moving and going up
    // press, drag and click as a finger does (mouseDragThreshold, mouseClickThreshold); the
    // receiver under it after the release is hovered again.
    void ProcessMouse(OndraEngine::Vector2 position, bool down);
    // The wheel turned by `delta` (up positive) over `position`: OnScroll (delta) to the
    // receiver under it.
    void ProcessScroll(OndraEngine::Vector2 position, float delta);
    // A key went down: OnKey (key) to the selected object (the last one pressed). Return
    // submits a selected text input.
    void ProcessKey(OndraEngine::KeyCode key);
    // The receiver at `position`: among the enabled box colliders of active objects in
    // eventReceiverMask whose box covers the point on screen (through the camera on this object
    // where it draws the collider's layer, else through the deepest camera that does; world x, y
    // as pixels without a camera here), the one drawn last: the one seen through the deepest
    // camera, then the widget on the collider's object whose panel (the nearest up its parents)
    // draws latest
    // (UIPanel::DrawingOrder), then the highest widget depth within that panel, then the
    // nearest. An object without a widget comes under every widget (a widget whose panel does
    // not draw, under those whose panel does). Null when none.
    ferrox::Ref<OndraEngine::GameObject> Raycast(OndraEngine::Vector2 position);

    UICamera()
        : eventReceiverMask(-1), useMouse(true), useTouch(true), allowMultiTouch(true),
          useKeyboard(true), useController(true), mouseDragThreshold(4.0f),
          mouseClickThreshold(10.0f), touchDragThreshold(40.0f), touchClickThreshold(40.0f) {}
};

enum class UIScrollViewMovement : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Unrestricted = 2,
    Custom = 3
};
FERROX_ENUM(UIScrollViewMovement);
enum class UIScrollViewDragEffect : std::int32_t { None = 0, Momentum = 1, MomentumAndSpring = 2 };
FERROX_ENUM(UIScrollViewDragEffect);
enum class UIScrollViewShowCondition : std::int32_t {
    Always = 0,
    OnlyIfNeeded = 1,
    WhenDragging = 2
};
FERROX_ENUM(UIScrollViewShowCondition);

#define VORN_UISCROLLVIEW_FIELDS(F)                                                                \
    F(UIScrollViewMovement, movement, ferrox::kFieldPublic)                                        \
    F(UIScrollViewDragEffect, dragEffect, ferrox::kFieldPublic)                                    \
    F(bool, restrictWithinPanel, ferrox::kFieldPublic)                                             \
    F(bool, disableDragIfFits, ferrox::kFieldPublic)                                               \
    F(bool, smoothDragStart, ferrox::kFieldPublic)                                                 \
    F(bool, iOSDragEmulation, ferrox::kFieldPublic)                                                \
    F(float, scrollWheelFactor, ferrox::kFieldPublic)                                              \
    F(float, momentumAmount, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<UIProgressBar>, horizontalScrollBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIProgressBar>, verticalScrollBar, ferrox::kFieldPublic)                         \
    F(UIScrollViewShowCondition, showScrollBars, ferrox::kFieldPublic)                             \
    F(OndraEngine::Vector2, customMovement, ferrox::kFieldPublic)                                  \
    F(UIWidgetPivot, contentPivot, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<System::Action<>>, onDragFinished,                                               \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(bool, mPressed, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                          \
    F(bool, mDragged, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                          \
    F(OndraEngine::Vector3, mMomentum, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)         \
    F(float, mScroll, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                          \
    F(bool, mIgnoreCallbacks, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)

// A panel's content dragged by touches.
class UIScrollView : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIScrollView, OndraEngine::FerroxBehaviour)
public:
    using Movement = UIScrollViewMovement;
    VORN_UISCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)

    UIScrollView()
        : dragEffect(UIScrollViewDragEffect::MomentumAndSpring), restrictWithinPanel(true),
          disableDragIfFits(false), smoothDragStart(true), iOSDragEmulation(true),
          scrollWheelFactor(0.25f), momentumAmount(35.0f),
          showScrollBars(UIScrollViewShowCondition::OnlyIfNeeded), customMovement{1.0f, 0.0f},
          contentPivot(UIWidgetPivot::TopLeft) {}

    // The panel on the scroll view's object (null without one).
    ferrox::Ref<UIPanel> get_panel();
    // The box (min x, min y, max x, max y) of the enabled widgets under the panel, in its space.
    OndraEngine::Vector4 get_bounds();
    // Moves the content by `relative` (the panel's object moves, its clip region moves back, so
    // the region stays where it was on the screen), then refreshes the scroll bars.
    void MoveRelative(OndraEngine::Vector3 relative);
    // Shows the content's contentPivot corner: the clip region's pivot point is put on the
    // content's (along the axes the movement allows; both for Unrestricted and Custom) at once,
    // a running spring is stopped, and the bars are refreshed. Nothing while inactive or
    // disabled.
    void ResetPosition();
    void UpdateScrollbars() { UpdateScrollbars(true); }
    // Sets each scroll bar's value (and a UIScrollBar's size) from how far the content sticks
    // out of the clip region on either side (the vertical bar inverted: 0 shows the top). The
    // content is measured afresh on every call, so `recalculate` changes nothing here. Without
    // a panel or bars nothing happens.
    void UpdateScrollbars(bool recalculate);
    // One bar: its value from the content's overhang before (contentMin) and after
    // (contentMax) the view, and a scroll bar's size from the part of the content in view.
    static void ShowContentOnBar(UIProgressBar& bar, float contentMin, float contentMax,
                                 float contentSize, float viewSize, bool inverted);
    // The bars' fading rule, followed by every scroll view (this one and those built on
    // UIScrollable). A bar's alpha is its foreground's (else its background's, else 1); setting
    // it sets both. At the start a bar is shown (1) when `show` is Always or the content is
    // longer than the view along its axis (`longer`), else hidden (0). Each frame, unless
    // `show` is Always, a bar fades in (alpha + 6 x dt) while wanted and out (- 3 x dt) while
    // not, clamped to 0..1: it is wanted while the content is longer along its axis and, with
    // WhenDragging, only while the view `moving` (pressed or still gliding). `longer(horizontal)`
    // is asked only when a bar is there and may be wanted.
    static float ScrollBarAlpha(UIProgressBar& bar);
    static void SetScrollBarAlpha(UIProgressBar& bar, float alpha);
    static void ShowScrollBarAtStart(UIScrollViewShowCondition show, UIProgressBar& bar,
                                     bool longer);
    static void FadeScrollBar(UIProgressBar& bar, bool wanted, float deltaTime);
    template <class Longer>
    static void FadeScrollBars(UIScrollViewShowCondition show, UIProgressBar* horizontal,
                               UIProgressBar* vertical, bool moving, Longer&& longer,
                               float deltaTime) {
        if (show == UIScrollViewShowCondition::Always ||
            (horizontal == nullptr && vertical == nullptr))
            return;
        const bool follow = show != UIScrollViewShowCondition::WhenDragging || moving;
        if (vertical != nullptr)
            FadeScrollBar(*vertical, follow && longer(false), deltaTime);
        if (horizontal != nullptr)
            FadeScrollBar(*horizontal, follow && longer(true), deltaTime);
    }
    // A touch's movement: kept to the allowed direction (Custom scales it by customMovement),
    // nothing when disableDragIfFits and the content fits.
    void Drag(OndraEngine::Vector2 delta);
    // Released, a restricted view springs back within its bounds, then onDragFinished is
    // raised.
    void Press(bool pressed);
    // Pressed and moved since the press.
    bool get_isDragging() { return mPressed && mDragged; }
    // Moves the content so that it covers the clip region (content larger than the region) or
    // lies at the region's contentPivot side (smaller); at once or by a SpringPanel. False when
    // nothing had to move.
    bool RestrictWithinBounds(bool instant);
    // The mouse wheel over the content: a running spring stops and delta x scrollWheelFactor
    // adds to the wheel's pull (a turn the other way first drops what was left), which
    // LateUpdate turns into momentum along the view's axis (up the wheel shows what lies
    // above). Nothing while disabled or when the factor is 0.
    void Scroll(float delta);
    // Each frame: unless showScrollBars is Always, each bar fades in (alpha + 6 x dt) while it
    // is wanted and out (- 3 x dt) while not, clamped to 0..1: a bar is wanted while the
    // content is longer than the clip region along its axis, and with WhenDragging only while
    // the view is pressed or still gliding. While released, the wheel's pull and the
    // momentum gathered by the drag move the content, slowing down (strength 9 on the kit's
    // real-time clock) and kept within bounds by a spring when restricted; onDragFinished is
    // raised once more when the glide dies out. While pressed the momentum only decays.
    void LateUpdate();
    // Puts the clip region at a share of the content's overhang: x 0 its left end, 1 its
    // right; y 0 its top, 1 its bottom (as the bars show it). Content that fits stays. A
    // running spring stops; the bars follow when `updateScrollbars`.
    void SetDragAmount(float x, float y, bool updateScrollbars);
    // The momentum of the glide (panel units per step); setting it starts a glide.
    OndraEngine::Vector3 get_currentMomentum() { return mMomentum; }
    void set_currentMomentum(OndraEngine::Vector3 value) { mMomentum = value; }
    // The bars scroll the view: moving a bar's value (its thumb, a tap on its track) runs its
    // onChange, which puts the content where the bar says. Each bar starts
    // shown when showScrollBars is Always or the content is longer than the clip region along
    // its axis, else hidden.
    void Start();
    // The content (its widgets' box) is longer than the clip region, its softness included.
    bool get_shouldMoveHorizontally();
    bool get_shouldMoveVertically();
    void OnScrollBar();

private:
    // How far the clip region must move (panel space) to sit within the content.
    OndraEngine::Vector2 Overshoot();
    bool ContentLonger(bool horizontal);
};

#define VORN_UIDRAGSCROLLVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIScrollView>, scrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollable>, mScrollable, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// On a touched object inside a scroll view: its presses, drags and wheel move the view (the
// scrollView field, else the nearest scroll view up the parents: the kit's own, or any other
// UIScrollable, which follows the current touch itself).
class UIDragScrollView final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIDragScrollView, OndraEngine::FerroxBehaviour)
public:
    VORN_UIDRAGSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)
    UIDragScrollView() = default;

    void OnPress(bool pressed);
    void OnDrag(OndraEngine::Vector2 delta);
    // The mouse wheel (UICamera's OnScroll): the view scrolls.
    void OnScroll(float delta);

private:
    // Finds the view when none is set or the one found went away; true with one to drive.
    bool Find();
};

enum class UIGridArrangement : std::int32_t { Horizontal = 0, Vertical = 1 };
FERROX_ENUM(UIGridArrangement);
enum class UIGridSorting : std::int32_t {
    None = 0,
    Alphabetic = 1,
    Horizontal = 2,
    Vertical = 3,
    Custom = 4
};
FERROX_ENUM(UIGridSorting);

#define VORN_UIGRID_FIELDS(F)                                                                      \
    F(UIGridArrangement, arrangement, ferrox::kFieldPublic)                                        \
    F(UIGridSorting, sorting, ferrox::kFieldPublic)                                                \
    F(UIWidgetPivot, pivot, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(float, cellWidth, ferrox::kFieldPublic)                                                      \
    F(float, cellHeight, ferrox::kFieldPublic)                                                     \
    F(bool, animateSmoothly, ferrox::kFieldPublic)                                                 \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)

// Lays its children out in cells of cellWidth x cellHeight, maxPerLine to a line.
class UIGrid : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIGrid, OndraEngine::FerroxBehaviour)
public:
    VORN_UIGRID_FIELDS(FERROX_DECLARE_FIELD)
    UIGrid()
        : pivot(UIWidgetPivot::TopLeft), cellWidth(200.0f), cellHeight(200.0f), hideInactive(true) {
    }

    void Start() { Reposition(); }
    // Places the children (the active ones with hideInactive) in sorted order: along a row
    // (Horizontal; down a column for Vertical), cell centres cellWidth and cellHeight apart,
    // starting a new line after maxPerLine (never, when it is 0 or less); then moves the block
    // so that its pivot is at the grid's origin. Children keep their depth (z). Alphabetic
    // sorts by name (ordinal), Horizontal by x, Vertical by y from the top; None and Custom
    // keep the order of the children. Placement is immediate (no smooth animation).
    void Reposition();
};

enum class UITableDirection : std::int32_t { Down = 0, Up = 1 };
FERROX_ENUM(UITableDirection);

#define VORN_UITABLE_FIELDS(F)                                                                     \
    F(std::int32_t, columns, ferrox::kFieldPublic)                                                 \
    F(UITableDirection, direction, ferrox::kFieldPublic)                                           \
    F(UIGridSorting, sorting, ferrox::kFieldPublic)                                                \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)                                                 \
    F(OndraEngine::Vector2, padding, ferrox::kFieldPublic)

// Lays its children out in rows and columns sized by their content.
class UITable : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UITable, OndraEngine::FerroxBehaviour)
public:
    VORN_UITABLE_FIELDS(FERROX_DECLARE_FIELD)
    UITable() : hideInactive(true), padding{0.0f, 0.0f} {}

    void Start() { Reposition(); }
    // Places the children (sorted as a grid sorts them) in rows of `columns` (all in one row
    // when 0 or less), each sized by the bounds of the widgets under it: a column is as wide as
    // its widest child, a row as high as its highest, each cell framed by the padding. Rows go
    // down from the table's origin (Up: up from it), children keep their depth (z).
    void Reposition();
};
