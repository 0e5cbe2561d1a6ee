/*
 * Brings one child of this object to the middle of the scroll view's clip region. Enabling the
 * component hooks a delegate onto the view's onDragFinished; when a drag ends, Recenter picks the
 * nearest active child and hands it to CenterOn, which starts a SpringPanel on the view's object.
 * Positions are compared in the scroll view's local space, where the middle of the clip region is
 * read. The view is looked up on demand and cached, so the methods that use it return early when
 * there is none.
 */
#include "UI/Widgets/UICenterOnChild.h"

#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <limits>

FERROX_DESCRIBE(UICenterOnChild) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_UICENTERONCHILD_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_centeredObject);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, Recenter);
    FERROX_METHOD(builder, CenterOn);
    FERROX_METHOD(builder, OnDragFinished);
}

ferrox::Ref<OndraEngine::GameObject> UICenterOnChild::get_centeredObject() {
    return OndraEngine::IsAlive(m_Centered) ? m_Centered : nullptr;
}

// The cache is tested with IsAlive and not just for null, so a destroyed view starts a new search
// up the parents. The second test turns a failed search into null, which lets callers make do with
// a null check.
ferrox::Ref<UIScrollView> UICenterOnChild::ScrollView() {
    if (!OndraEngine::IsAlive(m_ScrollView))
        m_ScrollView = NGUITools::FindInParents<UIScrollView>(get_gameObject().Get());
    return OndraEngine::IsAlive(m_ScrollView) ? m_ScrollView : nullptr;
}

void UICenterOnChild::OnEnable() {
    ferrox::Ref<UIScrollView> view = ScrollView();
    if (!view)
        return;
    // The delegate is kept because OnDisable has to give Remove the one that was combined here.
    if (!m_Listener)
        m_Listener = System::Action<>::Create<&UICenterOnChild::OnDragFinished>(
            ferrox::Ref<UICenterOnChild>(this));
    view->onDragFinished = ferrox::corlib::Combine(view->onDragFinished, m_Listener);
}

void UICenterOnChild::OnDisable() {
    // Reads the cached field and not ScrollView(), which could find another view that this
    // component never subscribed to.
    if (OndraEngine::IsAlive(m_ScrollView) && m_Listener)
        m_ScrollView->onDragFinished =
            ferrox::corlib::Remove(m_ScrollView->onDragFinished, m_Listener);
    // The listener holds this behaviour: kept only while enabled, so that a destroyed one goes.
    m_Listener = nullptr;
}

// Recenter has no enabled test of its own: a direct call still centres while the component is
// disabled, the end of a drag does not.
void UICenterOnChild::OnDragFinished() {
    if (get_enabled())
        Recenter();
}

OndraEngine::Vector3 UICenterOnChild::RegionMiddle(UIScrollView& view) {
    ferrox::Ref<UIPanel> panel = view.get_panel();
    if (!panel)
        return {0.0f, 0.0f, 0.0f};
    const OndraEngine::Vector4 region = panel->get_finalClipRegion();
    return {region.x, region.y, 0.0f};
}

void UICenterOnChild::Recenter() {
    ferrox::Ref<UIScrollView> view = ScrollView();
    if (!view)
        return;
    ferrox::Ref<OndraEngine::Transform> own = get_transform();
    ferrox::Ref<OndraEngine::Transform> space = view->get_transform();
    const OndraEngine::Vector3 middle = RegionMiddle(*view);
    // The spring takes over from the glide of a flick.
    view->set_currentMomentum({0.0f, 0.0f, 0.0f});
    // An axis the view cannot move along counts as zero distance. In a vertical view a child 300
    // to the side and 10 up scores 100 and beats one straight above by 20, which scores 400. Any
    // other movement measures both axes.
    const bool alongX = view->movement != UIScrollViewMovement::Vertical;
    const bool alongY = view->movement != UIScrollViewMovement::Horizontal;
    ferrox::Ref<OndraEngine::Transform> nearest;
    float best = std::numeric_limits<float>::max();
    const std::int32_t count = own->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<OndraEngine::Transform> child = own->GetChild(i);
        if (!child || !NGUITools::GetActive(child->get_gameObject().Get()))
            continue;
        const OndraEngine::Vector3 at = space->InverseTransformPoint(child->get_position());
        const float dx = alongX ? at.x - middle.x : 0.0f;
        const float dy = alongY ? at.y - middle.y : 0.0f;
        const float distance = dx * dx + dy * dy;
        // The comparison is strict, so of two children equally far away the earlier one wins.
        if (distance < best) {
            best = distance;
            nearest = child;
        }
    }
    if (nearest)
        CenterOn(nearest);
}

void UICenterOnChild::CenterOn(ferrox::Ref<OndraEngine::Transform> target) {
    if (!OndraEngine::IsAlive(target))
        return;
    m_Centered = target->get_gameObject();
    ferrox::Ref<UIScrollView> view = ScrollView();
    if (!view || !view->get_panel())
        return;
    ferrox::Ref<OndraEngine::Transform> space = view->get_transform();
    const OndraEngine::Vector3 middle = RegionMiddle(*view);
    const OndraEngine::Vector3 at = space->InverseTransformPoint(target->get_position());
    // Moving the panel's object by d moves its clip region by -d over the content.
    OndraEngine::Vector3 move{at.x - middle.x, at.y - middle.y, 0.0f};
    if (view->movement == UIScrollViewMovement::Horizontal)
        move.y = 0.0f;
    else if (view->movement == UIScrollViewMovement::Vertical)
        move.x = 0.0f;
    // With the middle at x = 0, a target at x = 120 and the view's object at local x = -50, move.x
    // is 120 and the spring aims at x = -170. The depth is kept.
    const OndraEngine::Vector3 from = space->get_localPosition();
    ferrox::Ref<SpringPanel> spring = SpringPanel::Begin(
        view->get_gameObject().Get(), {from.x - move.x, from.y - move.y, from.z}, springStrength);
    // Assigned at each centring, null included, so the spring ends with the callback held at this
    // moment.
    spring->onFinished = onFinished;
}
