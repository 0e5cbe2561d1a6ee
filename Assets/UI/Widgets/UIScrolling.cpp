#include "UI/Widgets/UIScrolling.h"

#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UILayerCameras.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Matrix4x4.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

FERROX_DESCRIBE(UICameraMouseOrTouch){VORN_UICAMERAMOUSEORTOUCH_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(UICamera) {
    VORN_UICAMERA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("genericEventHandler", &genericEventHandler);
    builder.AddStaticField("currentTouchID", &currentTouchID);
    builder.AddStaticField("currentTouch", &currentTouch);
    builder.AddStaticField("mTouches", &mTouches);
    builder.AddStaticField("list", &list);
    builder.AddStaticField("hoveredObject", &hoveredObject);
    builder.AddStaticField("selectedObject", &selectedObject);
    FERROX_METHOD(builder, ProcessMouse);
    FERROX_METHOD(builder, ProcessScroll);
    FERROX_METHOD(builder, ProcessKey);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, GetTouch);
    FERROX_METHOD(builder, get_touchCount);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, ProcessTouch);
    FERROX_METHOD(builder, Raycast);
}

ferrox::Ref<UICamera::MouseOrTouch> UICamera::GetTouch(std::int32_t id) {
    ferrox::Ref<MouseOrTouch> found;
    if (mTouches)
        mTouches->TryGetValue(id, &found);
    return found;
}

ferrox::Ref<UICamera::MouseOrTouch> UICamera::AddTouch(std::int32_t id) {
    if (!mTouches)
        mTouches = Touches::New();
    ferrox::Ref<MouseOrTouch> touch = GetTouch(id);
    if (!touch) {
        touch = ferrox::New<MouseOrTouch>();
        mTouches->set_Item(id, touch);
    }
    return touch;
}

void UICamera::RemoveTouch(std::int32_t id) {
    if (mTouches)
        mTouches->Remove(id);
}

std::int32_t UICamera::get_touchCount() {
    return mTouches ? mTouches->Count() : 0;
}

void UICamera::OnEnable() {
    if (!list)
        list = CameraList::New();
    const ferrox::Ref<UICamera> self(this);
    if (!list->Contains(self))
        list->Add(self);
}

void UICamera::OnDisable() {
    if (list)
        list->Remove(ferrox::Ref<UICamera>(this));
}

namespace {

using OndraEngine::GameObject;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// Sends `message` to `target` and a copy to the generic event handler (once, when it is the
// target itself).
void Notify(GameObject* target, const char* message, System::Object* arg) {
    ferrox::StringRef name = ferrox::NewString(message);
    const auto options = OndraEngine::SendMessageOptions::DontRequireReceiver;
    if (OndraEngine::Object::op_Implicit(target))
        target->SendMessage(name.Get(), arg, options);
    GameObject* generic = UICamera::genericEventHandler.Get();
    if (generic != target && OndraEngine::Object::op_Implicit(generic))
        generic->SendMessage(name.Get(), arg, options);
}

} // namespace

void UICamera::Update() {
    using OndraEngine::Input;
    ferrox::Ref<UICamera> keep(this);
    if (useTouch) {
        const std::int32_t count = Input::get_touchCount();
        for (std::int32_t i = 0; i < count; ++i) {
            const OndraEngine::Touch touch = Input::GetTouch(i);
            if (touch.m_Phase == OndraEngine::TouchPhase::Stationary)
                continue;
            ProcessTouch(touch.m_FingerId, touch.m_Phase, touch.m_Position);
        }
    }
    if (useMouse) {
        const Vector3 mouse = Input::get_mousePosition();
        if (Input::get_mousePresent())
            ProcessMouse({mouse.x, mouse.y}, Input::GetMouseButton(0));
        const float wheel = Input::get_mouseScrollDelta().y;
        if (wheel != 0.0f)
            ProcessScroll({mouse.x, mouse.y}, wheel);
    }
    if (useKeyboard) {
        using OndraEngine::KeyCode;
        for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::RightArrow,
                            KeyCode::LeftArrow, KeyCode::Tab, KeyCode::Return, KeyCode::Escape})
            if (Input::GetKeyDown(key))
                ProcessKey(key);
    }
}

namespace {

// Moves the selection to `target` (the pressed object) when it changes.
void Select(GameObject* target) {
    if (UICamera::selectedObject.Get() == target)
        return;
    ferrox::Ref<GameObject> previous = UICamera::selectedObject;
    UICamera::selectedObject = ferrox::Ref<GameObject>(target);
    if (OndraEngine::Object::op_Implicit(previous.Get()))
        Notify(previous.Get(), "OnSelect", ferrox::Box<bool>(false).Get());
    if (OndraEngine::Object::op_Implicit(target))
        Notify(target, "OnSelect", ferrox::Box<bool>(true).Get());
}

// Moves the hover to `target`.
void Hover(GameObject* target) {
    if (UICamera::hoveredObject.Get() == target)
        return;
    ferrox::Ref<GameObject> previous = UICamera::hoveredObject;
    UICamera::hoveredObject = ferrox::Ref<GameObject>(target);
    if (OndraEngine::Object::op_Implicit(previous.Get()))
        Notify(previous.Get(), "OnHover", ferrox::Box<bool>(false).Get());
    if (OndraEngine::Object::op_Implicit(target))
        Notify(target, "OnHover", ferrox::Box<bool>(true).Get());
}

constexpr std::int32_t kMouseId = -1;

} // namespace

void UICamera::ProcessMouse(Vector2 position, bool down) {
    using OndraEngine::TouchPhase;
    ferrox::Ref<UICamera> keep(this);
    ferrox::Ref<MouseOrTouch> mouse = GetTouch(kMouseId);
    if (down && !mouse) {
        Hover(nullptr); // a press ends the hover; the pressed object has the mouse now
        ProcessTouch(kMouseId, TouchPhase::Began, position);
        return;
    }
    if (down) {
        if (position.x != mouse->pos.x || position.y != mouse->pos.y)
            ProcessTouch(kMouseId, TouchPhase::Moved, position);
        return;
    }
    if (mouse)
        ProcessTouch(kMouseId, TouchPhase::Ended, position);
    ferrox::Ref<GameObject> over = Raycast(position);
    Hover(over.Get());
}

void UICamera::ProcessScroll(Vector2 position, float delta) {
    ferrox::Ref<GameObject> over = Raycast(position);
    currentTouchID = kMouseId;
    Notify(over.Get(), "OnScroll", ferrox::Box<float>(delta).Get());
    currentTouchID = -100;
}

void UICamera::ProcessKey(OndraEngine::KeyCode key) {
    ferrox::Ref<GameObject> target = selectedObject;
    if (!OndraEngine::Object::op_Implicit(target.Get()))
        target = nullptr;
    Notify(target.Get(), "OnKey", ferrox::Box<OndraEngine::KeyCode>(key).Get());
}

void UICamera::ProcessTouch(std::int32_t id, OndraEngine::TouchPhase phase, Vector2 position) {
    using OndraEngine::TouchPhase;
    if (phase == TouchPhase::Stationary)
        return;
    ferrox::Ref<MouseOrTouch> touch = GetTouch(id);
    if (phase == TouchPhase::Began) {
        if (touch) // a begin without an end: the old press ends first
            ProcessTouch(id, TouchPhase::Canceled, touch->pos);
        if (!allowMultiTouch && get_touchCount() > 0)
            return;
        touch = AddTouch(id);
        touch->pos = touch->lastPos = position;
        touch->delta = touch->totalDelta = Vector2{0, 0};
        touch->pressed = touch->current = Raycast(position);
        touch->dragged = nullptr;
        touch->pressTime = OndraEngine::Time::get_realtimeSinceStartup();
        currentTouchID = id;
        currentTouch = touch;
        Select(touch->pressed.Get());
        Notify(touch->pressed.Get(), "OnPress", ferrox::Box<bool>(true).Get());
        currentTouch = nullptr;
        currentTouchID = -100;
        return;
    }
    if (!touch)
        return; // never went down (or was refused)
    currentTouchID = id;
    currentTouch = touch;
    touch->lastPos = touch->pos;
    touch->pos = position;
    touch->delta = Vector2{position.x - touch->lastPos.x, position.y - touch->lastPos.y};
    touch->totalDelta =
        Vector2{touch->totalDelta.x + touch->delta.x, touch->totalDelta.y + touch->delta.y};
    const float moved = std::hypot(touch->totalDelta.x, touch->totalDelta.y);
    const float dragThreshold = id == kMouseId ? mouseDragThreshold : touchDragThreshold;
    const float clickThreshold = id == kMouseId ? mouseClickThreshold : touchClickThreshold;
    if (phase == TouchPhase::Moved) {
        if (!touch->dragged && moved > dragThreshold &&
            OndraEngine::Object::op_Implicit(touch->pressed.Get())) {
            touch->dragged = touch->pressed;
            Notify(touch->dragged.Get(), "OnDragStart", nullptr);
        }
        if (touch->dragged) {
            if (touch->delta.x != 0 || touch->delta.y != 0)
                Notify(touch->dragged.Get(), "OnDrag", ferrox::Box(touch->delta).Get());
            ferrox::Ref<GameObject> over = Raycast(position);
            if (over && over.Get() != touch->current.Get() && over.Get() != touch->dragged.Get())
                Notify(over.Get(), "OnDragOver", nullptr);
            touch->current = over;
        }
    } else { // Ended or Canceled: both lift the finger; only an end can click
        ferrox::Ref<GameObject> pressed = touch->pressed;
        if (touch->dragged)
            Notify(touch->dragged.Get(), "OnDragEnd", nullptr);
        Notify(pressed.Get(), "OnPress", ferrox::Box<bool>(false).Get());
        if (phase == TouchPhase::Ended && !touch->dragged && moved <= clickThreshold &&
            OndraEngine::Object::op_Implicit(pressed.Get()) &&
            Raycast(position).Get() == pressed.Get())
            Notify(pressed.Get(), "OnClick", nullptr);
        RemoveTouch(id);
    }
    currentTouch = nullptr;
    currentTouchID = -100;
}

namespace Vui = Vorn::UI::Widgets;

ferrox::Ref<GameObject> UICamera::Raycast(Vector2 position) {
    ferrox::Ref<OndraEngine::Camera> camera;
    if (ferrox::Ref<GameObject> own = get_gameObject())
        camera = own->GetComponent<OndraEngine::Camera>();
    OndraEngine::Camera* ownCamera = OndraEngine::IsAlive(camera) ? camera.Get() : nullptr;
    std::optional<Vui::LayerCameras> cameras; // looked up once a collider needs them
    ferrox::Ref<GameObject> best;
    // The camera a receiver is seen through first (one drawn later lies over it), then drawing
    // order: the panel's place among the drawing panels, then the widget's depth.
    float bestCamera = -std::numeric_limits<float>::infinity();
    std::int64_t bestPanel = std::numeric_limits<std::int64_t>::min();
    std::int32_t bestDepth = std::numeric_limits<std::int32_t>::min();
    float bestDistance = std::numeric_limits<float>::infinity();
    std::vector<ferrox::Ref<UIPanel>> order;
    bool ordered = false;
    const auto placeOf = [&](UIWidget& widget) -> std::int64_t {
        ferrox::Ref<UIPanel> panel;
        for (ferrox::Ref<OndraEngine::Transform> t = widget.get_transform(); t && !panel;
             t = t->get_parent())
            if (ferrox::Ref<UIPanel> p = t->get_gameObject()->GetComponent<UIPanel>();
                OndraEngine::IsAlive(p))
                panel = p;
        if (!panel)
            return -1;
        if (!ordered) {
            order = UIPanel::DrawingOrder();
            ordered = true;
        }
        const auto at = std::find_if(order.begin(), order.end(), [&](const auto& drawing) {
            return drawing.Get() == panel.Get();
        });
        return at == order.end() ? -1 : static_cast<std::int64_t>(at - order.begin());
    };
    for (const ferrox::Ref<OndraEngine::BoxCollider>& box :
         OndraEngine::Object::FindObjectsOfType<OndraEngine::BoxCollider>()) {
        if (!OndraEngine::IsAlive(box) || !box->get_enabled())
            continue;
        ferrox::Ref<GameObject> go = box->get_gameObject();
        if (!go->get_activeInHierarchy() ||
            (eventReceiverMask & (1 << (go->get_layer() & 31))) == 0)
            continue;
        // Seen through this camera where it draws the collider's layer, else through the one
        // that does (a globe's spot through the 3D camera); world x, y as pixels without one.
        // A layer no working camera draws is not on the screen (the 3D camera switched off under
        // a full-window screen): its colliders take no touch.
        OndraEngine::Camera* seenBy = ownCamera;
        if (ownCamera != nullptr &&
            (ownCamera->get_cullingMask() & (1 << (go->get_layer() & 31))) == 0) {
            if (!cameras)
                cameras.emplace();
            OndraEngine::Camera* drawing = cameras->For(go->get_layer());
            if (drawing == nullptr)
                continue;
            seenBy = drawing;
        }
        const Vui::ScreenBox onScreen = Vui::ColliderOnScreen(*box, seenBy);
        if (!onScreen.Holds(position.x, position.y))
            continue;
        const float cameraDepth = seenBy != nullptr ? seenBy->get_depth() : 0.0f;
        ferrox::Ref<UIWidget> widget = go->GetComponent<UIWidget>();
        const bool drawn = OndraEngine::IsAlive(widget);
        const std::int64_t panel = drawn ? placeOf(*widget) : -2;
        const std::int32_t depth =
            drawn ? widget->get_depth() : std::numeric_limits<std::int32_t>::min();
        const float distance = onScreen.distance;
        if (!best || cameraDepth > bestCamera ||
            (cameraDepth == bestCamera &&
             (panel > bestPanel ||
              (panel == bestPanel &&
               (depth > bestDepth || (depth == bestDepth && distance < bestDistance)))))) {
            best = go;
            bestCamera = cameraDepth;
            bestPanel = panel;
            bestDepth = depth;
            bestDistance = distance;
        }
    }
    return best;
}

FERROX_DESCRIBE(UIDragScrollView) {
    VORN_UIDRAGSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnScroll);
}

bool UIDragScrollView::Find() {
    if (!OndraEngine::IsAlive(scrollView) && !OndraEngine::IsAlive(mScrollable)) {
        scrollView = nullptr;
        mScrollable = nullptr;
        for (ferrox::Ref<OndraEngine::Transform> t = get_transform(); t; t = t->get_parent()) {
            ferrox::Ref<OndraEngine::GameObject> go = t->get_gameObject();
            if (ferrox::Ref<UIScrollView> view = go->GetComponent<UIScrollView>();
                OndraEngine::IsAlive(view)) {
                scrollView = view;
                break;
            }
            // By the object's behaviours: the base class is registered by the image of the
            // views that derive from it, which may not be loaded.
            for (const ferrox::Ref<OndraEngine::FerroxBehaviour>& behaviour :
                 go->GetComponents<OndraEngine::FerroxBehaviour>())
                if (auto* view = dynamic_cast<UIScrollable*>(behaviour.Get());
                    view != nullptr && OndraEngine::IsAlive(behaviour)) {
                    mScrollable = ferrox::Ref<UIScrollable>(view);
                    break;
                }
            if (mScrollable)
                break;
        }
    }
    if (OndraEngine::IsAlive(scrollView))
        return scrollView->get_enabled();
    return OndraEngine::IsAlive(mScrollable) && mScrollable->get_enabled();
}

void UIDragScrollView::OnPress(bool pressed) {
    ferrox::Ref<UIDragScrollView> keep(this);
    if (!Find())
        return;
    if (OndraEngine::IsAlive(scrollView))
        scrollView->Press(pressed);
    else
        mScrollable->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    ferrox::Ref<UIDragScrollView> keep(this);
    if (!Find())
        return;
    if (OndraEngine::IsAlive(scrollView))
        scrollView->Drag(delta);
    else
        mScrollable->Drag();
}

void UIDragScrollView::OnScroll(float delta) {
    ferrox::Ref<UIDragScrollView> keep(this);
    if (!Find())
        return;
    if (OndraEngine::IsAlive(scrollView))
        scrollView->Scroll(delta);
    else
        mScrollable->Scroll(delta);
}

FERROX_DESCRIBE(UIScrollView) {
    VORN_UISCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_panel);
    FERROX_METHOD(builder, get_bounds);
    FERROX_METHOD(builder, MoveRelative);
    FERROX_METHOD(builder, Drag);
    FERROX_METHOD(builder, Press);
    FERROX_METHOD(builder, get_isDragging);
    FERROX_METHOD(builder, RestrictWithinBounds);
    FERROX_METHOD(builder, ResetPosition);
    FERROX_METHOD(builder, Scroll);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, SetDragAmount);
    FERROX_METHOD(builder, get_currentMomentum);
    FERROX_METHOD(builder, set_currentMomentum);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnScrollBar);
    builder.Def<static_cast<void (UIScrollView::*)()>(&UIScrollView::UpdateScrollbars)>(
        "UpdateScrollbars");
    builder.Def<static_cast<void (UIScrollView::*)(bool)>(&UIScrollView::UpdateScrollbars)>(
        "UpdateScrollbars");
}

FERROX_DESCRIBE(UIGrid) {
    VORN_UIGRID_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Reposition);
}

FERROX_DESCRIBE(UITable) {
    VORN_UITABLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Reposition);
}

namespace {

// The children a layout places, in its sorted order.
std::vector<ferrox::Ref<OndraEngine::Transform>>
LaidOutChildren(OndraEngine::Transform* parent, bool hideInactive, UIGridSorting sorting) {
    std::vector<ferrox::Ref<OndraEngine::Transform>> children;
    const std::int32_t count = parent->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<OndraEngine::Transform> child = parent->GetChild(i);
        if (!OndraEngine::IsAlive(child))
            continue;
        if (hideInactive && !child->get_gameObject()->get_activeSelf())
            continue;
        children.push_back(std::move(child));
    }
    using Child = ferrox::Ref<OndraEngine::Transform>;
    if (sorting == UIGridSorting::Alphabetic) {
        std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
            return System::Strings::CompareOrdinal(a->get_name().Get(), b->get_name().Get()) < 0;
        });
    } else if (sorting == UIGridSorting::Horizontal) {
        std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
            return a->get_localPosition().x < b->get_localPosition().x;
        });
    } else if (sorting == UIGridSorting::Vertical) {
        std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
            return a->get_localPosition().y > b->get_localPosition().y;
        });
    }
    return children;
}

// The box (min x, min y, max x, max y) of the enabled widgets under `child`, in its parent's
// space relative to the child's position; empty (all 0) without widgets.
OndraEngine::Vector4 ContentBounds(OndraEngine::Transform* child) {
    OndraEngine::Transform* parent = child->get_parent().Get();
    const OndraEngine::Matrix4x4 toParent =
        parent != nullptr ? parent->get_worldToLocalMatrix() : OndraEngine::Matrix4x4::identity();
    const OndraEngine::Vector3 origin = child->get_localPosition();
    bool any = false;
    OndraEngine::Vector4 box{0.0f, 0.0f, 0.0f, 0.0f};
    for (const ferrox::Ref<UIWidget>& widget :
         child->get_gameObject()->GetComponentsInChildren<UIWidget>(false)) {
        if (!OndraEngine::IsAlive(widget) || !widget->get_enabled())
            continue;
        const OndraEngine::Matrix4x4 m =
            toParent * widget->get_transform()->get_localToWorldMatrix();
        auto corners = widget->get_localCorners();
        for (std::int32_t i = 0; i < 4; ++i) {
            const OndraEngine::Vector3 p = m.MultiplyPoint3x4(corners[i]);
            const float x = p.x - origin.x, y = p.y - origin.y;
            box = any ? OndraEngine::Vector4{std::min(box.x, x), std::min(box.y, y),
                                             std::max(box.z, x), std::max(box.w, y)}
                      : OndraEngine::Vector4{x, y, x, y};
            any = true;
        }
    }
    return box;
}

} // namespace

void UIGrid::Reposition() {
    const auto children = LaidOutChildren(get_transform().Get(), hideInactive, sorting);
    if (children.empty())
        return;
    const auto n = static_cast<std::int32_t>(children.size());
    const std::int32_t perLine = maxPerLine > 0 ? std::min(maxPerLine, n) : n;
    const std::int32_t lines = (n + perLine - 1) / perLine;
    const bool horizontal = arrangement == UIGridArrangement::Horizontal;
    const std::int32_t columns = horizontal ? perLine : lines;
    const std::int32_t rows = horizontal ? lines : perLine;
    // The block spans the cell centres: (0, 0) top left to the last column and row.
    const OndraEngine::Vector2 po = NGUIMath::GetPivotOffset(pivot);
    const float shiftX = -static_cast<float>(columns - 1) * cellWidth * po.x;
    const float shiftY = static_cast<float>(rows - 1) * cellHeight * (1.0f - po.y);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t along = i % perLine, line = i / perLine;
        const std::int32_t column = horizontal ? along : line;
        const std::int32_t row = horizontal ? line : along;
        OndraEngine::Transform* t = children[static_cast<std::size_t>(i)].Get();
        const float z = t->get_localPosition().z;
        t->set_localPosition({static_cast<float>(column) * cellWidth + shiftX,
                              -static_cast<float>(row) * cellHeight + shiftY, z});
    }
}

void UITable::Reposition() {
    const auto children = LaidOutChildren(get_transform().Get(), hideInactive, sorting);
    if (children.empty())
        return;
    const auto n = static_cast<std::int32_t>(children.size());
    const std::int32_t perRow = columns > 0 ? std::min(columns, n) : n;
    const std::int32_t rowCount = (n + perRow - 1) / perRow;
    std::vector<OndraEngine::Vector4> bounds;
    std::vector<float> widths(static_cast<std::size_t>(perRow), 0.0f);
    std::vector<float> heights(static_cast<std::size_t>(rowCount), 0.0f);
    for (std::int32_t i = 0; i < n; ++i) {
        bounds.push_back(ContentBounds(children[static_cast<std::size_t>(i)].Get()));
        const OndraEngine::Vector4& b = bounds.back();
        float& w = widths[static_cast<std::size_t>(i % perRow)];
        float& h = heights[static_cast<std::size_t>(i / perRow)];
        w = std::max(w, b.z - b.x);
        h = std::max(h, b.w - b.y);
    }
    const bool up = direction == UITableDirection::Up;
    float y = 0.0f;
    for (std::int32_t row = 0; row < rowCount; ++row) {
        float x = 0.0f;
        const float h = heights[static_cast<std::size_t>(row)];
        for (std::int32_t column = 0; column < perRow; ++column) {
            const std::int32_t i = row * perRow + column;
            if (i >= n)
                break;
            const OndraEngine::Vector4& b = bounds[static_cast<std::size_t>(i)];
            OndraEngine::Transform* t = children[static_cast<std::size_t>(i)].Get();
            const float z = t->get_localPosition().z;
            // The content's left edge after the padding; its top (bottom going up) likewise.
            const float px = x + padding.x - b.x;
            const float py = up ? y + padding.y - b.y : y - padding.y - b.w;
            t->set_localPosition({px, py, z});
            x += widths[static_cast<std::size_t>(column)] + padding.x * 2.0f;
        }
        y += up ? h + padding.y * 2.0f : -(h + padding.y * 2.0f);
    }
}

ferrox::Ref<UIPanel> UIScrollView::get_panel() {
    return get_gameObject()->GetComponent<UIPanel>();
}

OndraEngine::Vector4 UIScrollView::get_bounds() {
    const OndraEngine::Matrix4x4 toPanel = get_transform()->get_worldToLocalMatrix();
    bool any = false;
    OndraEngine::Vector4 box{0.0f, 0.0f, 0.0f, 0.0f};
    for (const ferrox::Ref<UIWidget>& widget : GetComponentsInChildren<UIWidget>(false)) {
        if (!OndraEngine::IsAlive(widget) || !widget->get_enabled())
            continue;
        const OndraEngine::Matrix4x4 m =
            toPanel * widget->get_transform()->get_localToWorldMatrix();
        auto corners = widget->get_localCorners();
        for (std::int32_t i = 0; i < 4; ++i) {
            const OndraEngine::Vector3 p = m.MultiplyPoint3x4(corners[i]);
            box = any ? OndraEngine::Vector4{std::min(box.x, p.x), std::min(box.y, p.y),
                                             std::max(box.z, p.x), std::max(box.w, p.y)}
                      : OndraEngine::Vector4{p.x, p.y, p.x, p.y};
            any = true;
        }
    }
    return box;
}

void UIScrollView::MoveRelative(OndraEngine::Vector3 relative) {
    ferrox::Ref<OndraEngine::Transform> t = get_transform();
    const OndraEngine::Vector3 p = t->get_localPosition();
    t->set_localPosition({p.x + relative.x, p.y + relative.y, p.z + relative.z});
    if (ferrox::Ref<UIPanel> panel = get_panel()) {
        const OndraEngine::Vector2 offset = panel->get_clipOffset();
        panel->set_clipOffset({offset.x - relative.x, offset.y - relative.y});
    }
    UpdateScrollbars(false);
}

void UIScrollView::ResetPosition() {
    if (!get_isActiveAndEnabled())
        return;
    ferrox::Ref<UIPanel> panel = get_panel();
    if (!panel)
        return;
    ferrox::Ref<UIScrollView> keep(this);
    if (ferrox::Ref<SpringPanel> spring = GetComponent<SpringPanel>())
        spring->set_enabled(false);
    const OndraEngine::Vector4 region = panel->get_finalClipRegion();
    const OndraEngine::Vector4 b = get_bounds();
    const OndraEngine::Vector2 pivot = NGUIMath::GetPivotOffset(contentPivot);
    // The region's centre between its two extreme places inside the content, at the pivot's
    // fraction: left to right across x, top to bottom down y (pivot y 1 is the top).
    const float hx = region.z * 0.5f, hy = region.w * 0.5f;
    const float cx = (b.x + hx) + ((b.z - hx) - (b.x + hx)) * pivot.x;
    const float cy = (b.w - hy) + ((b.y + hy) - (b.w - hy)) * (1.0f - pivot.y);
    OndraEngine::Vector2 s{cx - region.x, cy - region.y};
    if (movement == Movement::Horizontal)
        s.y = 0.0f;
    else if (movement == Movement::Vertical)
        s.x = 0.0f;
    // MoveRelative refreshes the bars; a content already in place still gets them refreshed.
    if (s.x != 0.0f || s.y != 0.0f)
        MoveRelative({-s.x, -s.y, 0.0f});
    else
        UpdateScrollbars(true);
}

void UIScrollView::UpdateScrollbars(bool /*recalculate*/) {
    if (!horizontalScrollBar && !verticalScrollBar)
        return;
    ferrox::Ref<UIPanel> panel = get_panel();
    if (!panel)
        return;
    ferrox::Ref<UIScrollView> keep(this);
    // The bars' onChange must not move the content back while they are being set.
    const bool ignoring = mIgnoreCallbacks;
    mIgnoreCallbacks = true;
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{mIgnoreCallbacks, ignoring};
    const OndraEngine::Vector4 b = get_bounds();
    const OndraEngine::Vector4 clip = panel->get_finalClipRegion();
    const bool soft = panel->get_clipping() == UIDrawCallClipping::SoftClip;
    // The view is the clip size rounded to an even whole number of units, less the softness.
    auto halfView = [](float size, float softness) {
        auto view = static_cast<std::int64_t>(std::round(size));
        if (view % 2 != 0)
            --view;
        return static_cast<float>(view) * 0.5f - softness;
    };
    if (ferrox::Ref<UIProgressBar> bar = horizontalScrollBar; bar && b.x < b.z) {
        const float half = halfView(clip.z, soft ? panel->get_clipSoftness().x : 0.0f);
        ShowContentOnBar(*bar, (clip.x - half) - b.x, b.z - (clip.x + half), b.z - b.x, half * 2.0f,
                         false);
    }
    if (ferrox::Ref<UIProgressBar> bar = verticalScrollBar; bar && b.y < b.w) {
        const float half = halfView(clip.w, soft ? panel->get_clipSoftness().y : 0.0f);
        ShowContentOnBar(*bar, (clip.y - half) - b.y, b.w - (clip.y + half), b.w - b.y, half * 2.0f,
                         true);
    }
}

void UIScrollView::ShowContentOnBar(UIProgressBar& bar, float contentMin, float contentMax,
                                    float contentSize, float viewSize, bool inverted) {
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const bool larger = viewSize < contentSize;
    float a = clamp01((larger ? contentMin : -contentMin) / contentSize);
    float b = clamp01((larger ? contentMax : -contentMax) / contentSize);
    float slack = a + b;
    bar.set_value(inverted ? (slack > 0.001f ? 1.0f - a / slack : 0.0f)
                           : (slack > 0.001f ? a / slack : 1.0f));
    if (!larger && contentSize > 0.0f) {
        a = clamp01(a / contentSize);
        b = clamp01(b / contentSize);
        slack = a + b;
    }
    if (auto* scrollBar = dynamic_cast<UIScrollBar*>(&bar))
        scrollBar->set_barSize(1.0f - slack);
}

OndraEngine::Vector2 UIScrollView::Overshoot() {
    ferrox::Ref<UIPanel> panel = get_panel();
    if (!panel)
        return {0.0f, 0.0f};
    const OndraEngine::Vector4 region = panel->get_finalClipRegion();
    const OndraEngine::Vector4 b = get_bounds();
    const OndraEngine::Vector2 pivot = NGUIMath::GetPivotOffset(contentPivot);
    // One axis: region [r0, r1] against content [c0, c1]; `low` is the pivot's side.
    auto axis = [](float r0, float r1, float c0, float c1, float side) {
        if (c1 - c0 >= r1 - r0) {
            if (r0 < c0)
                return c0 - r0;
            if (r1 > c1)
                return c1 - r1;
            return 0.0f;
        }
        if (side < 0.25f)
            return c0 - r0;
        if (side > 0.75f)
            return c1 - r1;
        return (c0 + c1 - r0 - r1) * 0.5f;
    };
    return {axis(region.x - region.z * 0.5f, region.x + region.z * 0.5f, b.x, b.z, pivot.x),
            axis(region.y - region.w * 0.5f, region.y + region.w * 0.5f, b.y, b.w, pivot.y)};
}

void UIScrollView::Drag(OndraEngine::Vector2 delta) {
    OndraEngine::Vector2 move = delta;
    if (movement == Movement::Horizontal)
        move.y = 0.0f;
    else if (movement == Movement::Vertical)
        move.x = 0.0f;
    else if (movement == Movement::Custom)
        move = {delta.x * customMovement.x, delta.y * customMovement.y};
    if (disableDragIfFits) {
        ferrox::Ref<UIPanel> panel = get_panel();
        const OndraEngine::Vector4 b = get_bounds();
        if (panel) {
            const OndraEngine::Vector4 region = panel->get_finalClipRegion();
            if (b.z - b.x <= region.z)
                move.x = 0.0f;
            if (b.w - b.y <= region.w)
                move.y = 0.0f;
        }
    }
    if (move.x == 0.0f && move.y == 0.0f)
        return;
    if (mPressed)
        mDragged = true;
    // Each step adds its share to the momentum, which carries the content on after release.
    const float share = 0.01f * momentumAmount;
    auto lerp = [](float a, float b) { return a + (b - a) * 0.67f; };
    mMomentum = {lerp(mMomentum.x, mMomentum.x + move.x * share),
                 lerp(mMomentum.y, mMomentum.y + move.y * share), 0.0f};
    MoveRelative({move.x, move.y, 0.0f});
    if (restrictWithinPanel && dragEffect == UIScrollViewDragEffect::None)
        RestrictWithinBounds(true);
}

void UIScrollView::Press(bool pressed) {
    mPressed = pressed;
    mDragged = false;
    if (pressed) {
        mMomentum = {0.0f, 0.0f, 0.0f};
        mScroll = 0.0f;
        if (ferrox::Ref<SpringPanel> spring = GetComponent<SpringPanel>())
            spring->set_enabled(false);
        return;
    }
    ferrox::Ref<UIScrollView> keep(this);
    if (restrictWithinPanel)
        RestrictWithinBounds(dragEffect != UIScrollViewDragEffect::MomentumAndSpring);
    if (onDragFinished)
        onDragFinished->Invoke();
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    OndraEngine::Vector2 s = Overshoot();
    if (movement == Movement::Horizontal)
        s.y = 0.0f;
    else if (movement == Movement::Vertical)
        s.x = 0.0f;
    if (s.x == 0.0f && s.y == 0.0f)
        return false;
    // The region moves by s in panel space when the content moves by -s.
    if (instant) {
        MoveRelative({-s.x, -s.y, 0.0f});
    } else {
        const OndraEngine::Vector3 p = get_transform()->get_localPosition();
        SpringPanel::Begin(get_gameObject().Get(), {p.x - s.x, p.y - s.y, p.z}, 13.0f);
    }
    return true;
}

namespace {

float Length(OndraEngine::Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

void UIScrollView::Scroll(float delta) {
    if (!get_isActiveAndEnabled() || scrollWheelFactor == 0.0f)
        return;
    if (ferrox::Ref<SpringPanel> spring = GetComponent<SpringPanel>())
        spring->set_enabled(false);
    if ((mScroll < 0.0f) != (delta < 0.0f))
        mScroll = 0.0f;
    mScroll += delta * scrollWheelFactor;
}

float UIScrollView::ScrollBarAlpha(UIProgressBar& bar) {
    if (OndraEngine::IsAlive(bar.mFG))
        return bar.mFG->get_alpha();
    if (OndraEngine::IsAlive(bar.mBG))
        return bar.mBG->get_alpha();
    return 1.0f;
}

void UIScrollView::SetScrollBarAlpha(UIProgressBar& bar, float alpha) {
    if (OndraEngine::IsAlive(bar.mFG))
        bar.mFG->set_alpha(alpha);
    if (OndraEngine::IsAlive(bar.mBG))
        bar.mBG->set_alpha(alpha);
}

void UIScrollView::ShowScrollBarAtStart(UIScrollViewShowCondition show, UIProgressBar& bar,
                                        bool longer) {
    SetScrollBarAlpha(bar, show == UIScrollViewShowCondition::Always || longer ? 1.0f : 0.0f);
}

void UIScrollView::FadeScrollBar(UIProgressBar& bar, bool wanted, float deltaTime) {
    const float alpha = ScrollBarAlpha(bar);
    const float next =
        std::clamp(wanted ? alpha + deltaTime * 6.0f : alpha - deltaTime * 3.0f, 0.0f, 1.0f);
    if (next != alpha)
        SetScrollBarAlpha(bar, next);
}

bool UIScrollView::ContentLonger(bool horizontal) {
    ferrox::Ref<UIPanel> panel = get_panel();
    if (!panel)
        return false;
    const OndraEngine::Vector4 b = get_bounds();
    float size = horizontal ? b.z - b.x : b.w - b.y;
    if (panel->get_clipping() == UIDrawCallClipping::SoftClip)
        size += (horizontal ? panel->get_clipSoftness().x : panel->get_clipSoftness().y) * 2.0f;
    const OndraEngine::Vector4 clip = panel->get_finalClipRegion();
    return std::round(size - (horizontal ? clip.z : clip.w)) > 0.0f;
}

bool UIScrollView::get_shouldMoveHorizontally() {
    return ContentLonger(true);
}

bool UIScrollView::get_shouldMoveVertically() {
    return ContentLonger(false);
}

void UIScrollView::LateUpdate() {
    const float dt = RealTime::get_deltaTime();
    ferrox::Ref<UIScrollView> hold(this);
    FadeScrollBars(
        showScrollBars, horizontalScrollBar.Get(), verticalScrollBar.Get(),
        mPressed || Length(mMomentum) > 0.01f,
        [this](bool horizontal) { return ContentLonger(horizontal); }, dt);
    if (mPressed) {
        mScroll = 0.0f;
        NGUIMath::SpringDampen(&mMomentum, 9.0f, dt);
        return;
    }
    ferrox::Ref<UIScrollView> keep(this);
    // The wheel pulls 0.05 world units per unit of its pull along the view's axis (turned
    // with the view, not scaled: under the UI root's scale that is many pixels): up (positive)
    // shows what lies above, so the content moves down; a horizontal view moves it left. The
    // momentum is in the units the content moves in, its parent's.
    if (mScroll != 0.0f) {
        ferrox::Ref<OndraEngine::Transform> t = get_transform();
        const OndraEngine::Vector3 axis = movement == Movement::Horizontal
                                              ? OndraEngine::Vector3{mScroll * 0.05f, 0.0f, 0.0f}
                                              : OndraEngine::Vector3{0.0f, mScroll * 0.05f, 0.0f};
        OndraEngine::Vector3 pull = t->TransformDirection(axis);
        if (ferrox::Ref<OndraEngine::Transform> parent = t->get_parent())
            pull = parent->InverseTransformVector(pull);
        mMomentum = {mMomentum.x - pull.x, mMomentum.y - pull.y, mMomentum.z - pull.z};
    }
    if (Length(mMomentum) > 0.0001f) {
        mScroll = NGUIMath::SpringLerp(mScroll, 0.0f, 20.0f, dt);
        OndraEngine::Vector3 step = NGUIMath::SpringDampen(&mMomentum, 9.0f, dt);
        if (movement == Movement::Horizontal)
            step.y = 0.0f;
        else if (movement == Movement::Vertical)
            step.x = 0.0f;
        if (step.x != 0.0f || step.y != 0.0f)
            MoveRelative(step);
        ferrox::Ref<UIPanel> panel = get_panel();
        if (restrictWithinPanel && panel && panel->get_clipping() != UIDrawCallClipping::None)
            RestrictWithinBounds(dragEffect != UIScrollViewDragEffect::MomentumAndSpring);
        if (Length(mMomentum) <= 0.0001f) {
            mMomentum = {0.0f, 0.0f, 0.0f};
            if (onDragFinished)
                onDragFinished->Invoke();
        }
        return;
    }
    mScroll = 0.0f;
    mMomentum = {0.0f, 0.0f, 0.0f};
}

void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    ferrox::Ref<UIPanel> panel = get_panel();
    if (!panel)
        return;
    ferrox::Ref<UIScrollView> keep(this);
    if (ferrox::Ref<SpringPanel> spring = GetComponent<SpringPanel>())
        spring->set_enabled(false);
    const OndraEngine::Vector4 region = panel->get_finalClipRegion();
    const OndraEngine::Vector4 b = get_bounds();
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    // Where the region's centre goes: from the content's first end to its last.
    OndraEngine::Vector2 shift{0.0f, 0.0f};
    if (movement != Movement::Vertical && b.z - b.x > region.z) {
        const float first = b.x + region.z * 0.5f, last = b.z - region.z * 0.5f;
        shift.x = first + (last - first) * x - region.x;
    }
    if (movement != Movement::Horizontal && b.w - b.y > region.w) {
        const float top = b.w - region.w * 0.5f, bottom = b.y + region.w * 0.5f;
        shift.y = top + (bottom - top) * y - region.y;
    }
    const bool ignoring = mIgnoreCallbacks;
    mIgnoreCallbacks = true;
    if (shift.x != 0.0f || shift.y != 0.0f) {
        ferrox::Ref<OndraEngine::Transform> t = get_transform();
        const OndraEngine::Vector3 p = t->get_localPosition();
        t->set_localPosition({p.x - shift.x, p.y - shift.y, p.z});
        const OndraEngine::Vector2 offset = panel->get_clipOffset();
        panel->set_clipOffset({offset.x + shift.x, offset.y + shift.y});
    }
    mIgnoreCallbacks = ignoring;
    if (updateScrollbars)
        UpdateScrollbars(true);
}

void UIScrollView::Start() {
    ferrox::Ref<UIScrollView> keep(this);
    auto listen = [&](UIProgressBar* bar) {
        if (bar == nullptr)
            return;
        if (!bar->onChange)
            bar->onChange = EventDelegate::List::New();
        EventDelegate::Add(bar->onChange.Get(),
                           EventCallback::Create<&UIScrollView::OnScrollBar>(keep));
    };
    listen(horizontalScrollBar.Get());
    listen(verticalScrollBar.Get());
    UpdateScrollbars(true);
    if (horizontalScrollBar)
        ShowScrollBarAtStart(showScrollBars, *horizontalScrollBar, get_shouldMoveHorizontally());
    if (verticalScrollBar)
        ShowScrollBarAtStart(showScrollBars, *verticalScrollBar, get_shouldMoveVertically());
}

void UIScrollView::OnScrollBar() {
    if (mIgnoreCallbacks)
        return;
    const float x = horizontalScrollBar ? horizontalScrollBar->get_value() : 0.0f;
    const float y = verticalScrollBar ? verticalScrollBar->get_value() : 0.0f;
    SetDragAmount(x, y, false);
}
