/*
 * Helpers for widget hierarchies: creating children, switching objects and layers, ordering panels
 * by depth, frame-time springs and unscaled time. The depth functions work on what is in the
 * hierarchy at the time of the call and store nothing themselves. PutUnderTop is built from two
 * BringForward calls whose order decides the result. The springs count whole milliseconds, so
 * their result depends on elapsed time rather than on the number of frames.
 */
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <limits>

using OndraEngine::GameObject;
using OndraEngine::Transform;

FERROX_DESCRIBE(NGUITools) {}
FERROX_DESCRIBE(NGUIMath) {}
FERROX_DESCRIBE(RealTime) {
    FERROX_METHOD(builder, get_time);
    FERROX_METHOD(builder, get_deltaTime);
}

namespace {
void Adopt(GameObject* child, GameObject* parent) {
    if (!parent)
        return;
    ferrox::Ref<Transform> t = child->get_transform();
    // The parent comes first, because the local values set next are relative to it. Without a
    // parent the child keeps the pose and layer it was created with.
    t->set_parent(parent->get_transform().Get());
    t->set_localPosition({0, 0, 0});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1, 1, 1});
    child->set_layer(parent->get_layer());
}
} // namespace

ferrox::Ref<GameObject> NGUITools::AddChild(GameObject* parent) {
    ferrox::Ref<GameObject> child = GameObject::New(nullptr);
    Adopt(child.Get(), parent);
    return child;
}

ferrox::Ref<GameObject> NGUITools::AddChild(GameObject* parent, GameObject* prefab) {
    if (!prefab)
        ferrox::RaiseNullReference();
    ferrox::Ref<GameObject> child =
        OndraEngine::CastTo<GameObject>(OndraEngine::Object::Instantiate(prefab).Get());
    if (!child)
        ferrox::RaiseNullReference();
    Adopt(child.Get(), parent);
    return child;
}

bool NGUITools::GetActive(GameObject* go) {
    ferrox::Ref<GameObject> object(go);
    return OndraEngine::IsAlive(object) && object->get_activeInHierarchy();
}

bool NGUITools::GetActive(OndraEngine::Behaviour* behaviour) {
    ferrox::Ref<OndraEngine::Behaviour> b(behaviour);
    // Needs both the component's own switch and an active object; either one alone gives false.
    return OndraEngine::IsAlive(b) && b->get_enabled() &&
           b->get_gameObject()->get_activeInHierarchy();
}

void NGUITools::SetActive(GameObject* go, bool state) {
    ferrox::Ref<GameObject> object(go);
    if (OndraEngine::IsAlive(object))
        object->SetActive(state);
}

void NGUITools::SetLayer(GameObject* go, std::int32_t layer) {
    if (!go)
        ferrox::RaiseNullReference();
    go->set_layer(layer);
    // SetChildLayer covers the descendants only, so the object's own layer is set before it.
    SetChildLayer(go->get_transform().Get(), layer);
}

void NGUITools::SetChildLayer(Transform* t, std::int32_t layer) {
    if (!t)
        ferrox::RaiseNullReference();
    for (std::int32_t i = 0; i < t->get_childCount(); ++i) {
        ferrox::Ref<Transform> child = t->GetChild(i);
        child->get_gameObject()->set_layer(layer);
        SetChildLayer(child.Get(), layer);
    }
}

std::int32_t NGUITools::CalculateNextDepth(GameObject* go) {
    if (!go)
        ferrox::RaiseNullReference();
    // Climbs to the topmost ancestor, so the result clears the widgets of the whole hierarchy and
    // not just those below go.
    ferrox::Ref<Transform> root = go->get_transform();
    while (ferrox::Ref<Transform> up = root->get_parent())
        root = up;
    auto widgets = root->get_gameObject()->GetComponentsInChildren<UIWidget>(true);
    // Starting at -1 makes 0 the lowest result: depths 0 and 3 give 4, while no widgets, or only
    // negative depths, give 0.
    std::int32_t depth = -1;
    for (std::int32_t i = 0; widgets && i < widgets.Length(); ++i)
        depth = std::max(depth, widgets[i]->get_depth());
    return depth + 1;
}

// Raises all panels under go by one shared amount, which keeps their order among themselves. Own
// depths 2 and 5 against an outside maximum of 7 move by 7 + 1 - 2 = 6, to 8 and 11.
void NGUITools::BringForward(GameObject* go) {
    if (!go)
        ferrox::RaiseNullReference();
    ferrox::Ref<Transform> top = go->get_transform();
    auto own = go->GetComponentsInChildren<UIPanel>(true);
    if (!own || own.Length() == 0)
        return;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t i = 0; i < own.Length(); ++i)
        lowest = std::min(lowest, own[i]->get_depth());
    std::int32_t deepest = std::numeric_limits<std::int32_t>::min();
    for (const ferrox::Ref<UIPanel>& panel : UIPanel::DrawingOrder()) {
        ferrox::Ref<Transform> at = panel->get_transform();
        bool inside = false;
        for (ferrox::Ref<Transform> t = at; t && !inside; t = t->get_parent())
            inside = t.Get() == top.Get();
        // Overlay panels do not count against a group whose lowest panel is below kOverlayDepth;
        // otherwise an ordinary window would be lifted over them.
        const bool overlay = panel->get_depth() >= kOverlayDepth && lowest < kOverlayDepth;
        if (!inside && !overlay)
            deepest = std::max(deepest, panel->get_depth());
    }
    // Nothing moves when there is no outside panel to beat or the group is already above them all.
    // An equal depth still causes a raise.
    if (deepest == std::numeric_limits<std::int32_t>::min() || lowest > deepest)
        return;
    // Worked out in 64 bits, since the difference of two 32-bit depths may not fit in 32; the
    // result is capped before it is narrowed.
    const std::int64_t by = static_cast<std::int64_t>(deepest) + 1 - lowest;
    for (std::int32_t i = 0; i < own.Length(); ++i) {
        const std::int64_t raised = own[i]->get_depth() + by;
        own[i]->set_depth(static_cast<std::int32_t>(
            std::min<std::int64_t>(raised, std::numeric_limits<std::int32_t>::max())));
    }
}

void NGUITools::PutUnderTop(GameObject* go) {
    if (!go)
        ferrox::RaiseNullReference();
    ferrox::Ref<Transform> own = go->get_transform();
    const auto under = [&own](ferrox::Ref<Transform> t) {
        for (; t; t = t->get_parent())
            if (t.Get() == own.Get())
                return true;
        return false;
    };
    ferrox::Ref<UIPanel> top;
    // The last hit wins, so top is the panel latest in drawing order that is neither under go nor
    // an overlay.
    for (const ferrox::Ref<UIPanel>& panel : UIPanel::DrawingOrder())
        if (!under(panel->get_transform()) && panel->get_depth() < kOverlayDepth)
            top = panel;
    // go is raised first and top's group after it, which leaves go just beneath that group. The
    // other order would put go in front.
    BringForward(go);
    if (!top)
        return;
    ferrox::Ref<Transform> parent = own->get_parent();
    ferrox::Ref<Transform> sibling = top->get_transform();
    // Climbs from top to the ancestor that shares go's parent, so that whole branch is raised
    // together. For a root go the parent is null and the climb ends at top's own root. If no
    // ancestor fits, top's own object is raised.
    while (sibling && sibling->get_parent().Get() != parent.Get())
        sibling = sibling->get_parent();
    BringForward(sibling ? sibling->get_gameObject().Get() : top->get_gameObject().Get());
}

FERROX_DESCRIBE(UIUnderTop) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, OnEnable);
}

// The order is worked out again on each enabling, from the depths the panels have then.
void UIUnderTop::OnEnable() {
    NGUITools::PutUnderTop(get_gameObject().Get());
}

// The share of the remaining distance to cover in this frame, as if a fixed share were covered
// every millisecond. Strength 10 over 0.016 s gives 1 - 0.99^16, about 0.149. Exponents add up, so
// two 8 ms frames go as far as one of 16 ms.
float NGUIMath::SpringLerp(float strength, float deltaTime) {
    // Written as a negated test so that NaN also returns here, before lround.
    if (!(deltaTime <= 1.0f))
        return 1.0f;
    const auto ms = static_cast<std::int32_t>(std::lround(std::max(deltaTime, 0.0f) * 1000.0f));
    // The clamp keeps the power's base between 0 and 1, so the result never overshoots the target.
    const float step = std::clamp(0.001f * strength, 0.0f, 1.0f);
    return 1.0f - std::pow(1.0f - step, static_cast<float>(ms));
}

float NGUIMath::SpringLerp(float from, float to, float strength, float deltaTime) {
    return from + (to - from) * SpringLerp(strength, deltaTime);
}

OndraEngine::Vector3 NGUIMath::SpringLerp(OndraEngine::Vector3 from, OndraEngine::Vector3 to,
                                          float strength, float deltaTime) {
    const float k = SpringLerp(strength, deltaTime);
    return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
            from.z + (to.z - from.z) * k};
}

// Returns the distance moved and leaves the slowed velocity in the caller's vector for the next
// frame. With x = 100, strength 9 and 2 ms, the offset is 6 + 5.946 = 11.946 and the velocity ends
// at 98.2081.
OndraEngine::Vector3 NGUIMath::SpringDampen(OndraEngine::Vector3* velocity, float strength,
                                            float deltaTime) {
    if (!velocity)
        ferrox::RaiseNullReference();
    // Also bounds the loop below to 1000 steps.
    if (deltaTime > 1.0f)
        deltaTime = 1.0f;
    const float dampening = 1.0f - strength * 0.001f;
    const auto ms = static_cast<std::int32_t>(std::lround(std::max(deltaTime, 0.0f) * 1000.0f));
    OndraEngine::Vector3 offset{0, 0, 0};
    for (std::int32_t i = 0; i < ms; ++i) {
        offset.x += velocity->x * 0.06f;
        offset.y += velocity->y * 0.06f;
        offset.z += velocity->z * 0.06f;
        velocity->x *= dampening;
        velocity->y *= dampening;
        velocity->z *= dampening;
    }
    return offset;
}

OndraEngine::Vector2 NGUIMath::GetPivotOffset(UIWidgetPivot pivot) {
    const auto p = static_cast<std::int32_t>(pivot);
    if (p < 0 || p > 8)
        return {0.5f, 0.5f};
    // The remainder picks the column and the quotient the row, counted from the top: 0 gives (0,
    // 1), 5 gives (1, 0.5) and 7 gives (0.5, 0). Values out of range get the centre, the same as
    // 4.
    return {static_cast<float>(p % 3) * 0.5f, 1.0f - static_cast<float>(p / 3) * 0.5f};
}

float RealTime::get_time() {
    return OndraEngine::Time::get_unscaledTime();
}

float RealTime::get_deltaTime() {
    return OndraEngine::Time::get_unscaledDeltaTime();
}

void RegisterNGUIToolsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NGUITools>(image, "");
    ferrox::RegisterClass<NGUIMath>(image, "");
    ferrox::RegisterClass<RealTime>(image, "");
}
