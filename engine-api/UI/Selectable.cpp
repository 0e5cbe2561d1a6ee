/*
 * Tracks pointer and selection flags for a UI control, derives one selection state from them, and
 * shows it as a colour fade, a sprite or an animator trigger. Events set a flag and call
 * EvaluateAndTransitionToSelectionState, which stores the new state and passes it on to
 * DoStateTransition; property changes skip the flags and only show the stored state again. Enabled
 * controls sit in one shared registry, which FindSelectable scans to pick a neighbour for move
 * events. Disabled is never stored as the state but laid over it at display time, so the earlier
 * state returns once the control is interactable again.
 */
#include "engine-api/UI/Selectable.h"

#include "engine-api/Animation/Animator.h"
#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OndraEngine::UI {

namespace {

// Goes through the engine's op_Equality, so the engine and not the raw pointer decides whether an
// object counts as missing.
bool Missing(OndraEngine::Object* a) {
    return OndraEngine::Object::op_Equality(a, nullptr);
}

// Exact comparison of the four channels, without tolerance.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Maps 0 to 255 onto 0 to 1, so 245 becomes about 0.961.
constexpr Color Bytes(float r, float g, float b, float a) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// s_List: the enabled selectables in the order they were enabled, made on first use.
ferrox::Ref<Selectable::SelectableList>& SelectableRegistry() {
    // A function-local static, created on the first call and shared by every selectable.
    static ferrox::Ref<Selectable::SelectableList> s_List;
    if (s_List == nullptr)
        s_List = Selectable::SelectableList::New();
    return s_List;
}

} // namespace

ColorBlock ColorBlock::get_defaultColorBlock() {
    ColorBlock block;
    block.m_NormalColor = Bytes(255, 255, 255, 255);
    block.m_HighlightedColor = Bytes(245, 245, 245, 255);
    block.m_PressedColor = Bytes(200, 200, 200, 255);
    block.m_DisabledColor = Bytes(200, 200, 200, 128);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

// Compares colours, multiplier and fade time, so a difference in any one of them makes two blocks
// unequal.
bool operator==(const ColorBlock& a, const ColorBlock& b) {
    return SameColor(a.m_NormalColor, b.m_NormalColor) &&
           SameColor(a.m_HighlightedColor, b.m_HighlightedColor) &&
           SameColor(a.m_PressedColor, b.m_PressedColor) &&
           SameColor(a.m_DisabledColor, b.m_DisabledColor) &&
           a.m_ColorMultiplier == b.m_ColorMultiplier && a.m_FadeDuration == b.m_FadeDuration;
}

// The highlighted trigger takes its default from the selected name, as no separate highlighted
// constant is used here.
void AnimationTriggers::Ctor() {
    m_NormalTrigger = ferrox::NewString(kDefaultNormalAnimName);
    m_HighlightedTrigger = ferrox::NewString(kDefaultSelectedAnimName);
    m_PressedTrigger = ferrox::NewString(kDefaultPressedAnimName);
    m_DisabledTrigger = ferrox::NewString(kDefaultDisabledAnimName);
}

void Selectable::Ctor() {
    m_Transition = Transition::ColorTint;
    m_Colors = ColorBlock::get_defaultColorBlock();
    m_AnimationTriggers = ferrox::New<AnimationTriggers>();
    // New is followed by an explicit Ctor call, which is what fills in the default trigger names.
    m_AnimationTriggers->Ctor();
    m_Interactable = true;
    // Starts out allowing interaction; OnCanvasGroupChanged corrects it when a parent group says
    // otherwise.
    m_GroupsAllowInteraction = true;
    m_CurrentSelectionState = SelectionState::Normal;
    // Made once and reused by OnCanvasGroupChanged for each object on the way up, instead of a new
    // list per object.
    m_CanvasGroupCache = CanvasGroupList::New();
}

// Hands out the registry list itself, not a snapshot, so its content changes as controls are
// enabled and disabled.
ferrox::Ref<Selectable::SelectableList> Selectable::get_allSelectables() {
    return SelectableRegistry();
}

void Selectable::set_navigation(Navigation value) {
    // The setters built this way show the state again only when the value really changed, so
    // assigning an equal value does not start another fade.
    if (SetPropertyUtility::SetStruct(m_Navigation, value))
        OnSetProperty();
}

void Selectable::set_transition(Transition value) {
    if (SetPropertyUtility::SetStruct(m_Transition, value))
        OnSetProperty();
}

void Selectable::set_colors(ColorBlock value) {
    if (SetPropertyUtility::SetStruct(m_Colors, value))
        OnSetProperty();
}

void Selectable::set_spriteState(SpriteState value) {
    if (SetPropertyUtility::SetStruct(m_SpriteState, value))
        OnSetProperty();
}

void Selectable::set_animationTriggers(AnimationTriggers* value) {
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}

void Selectable::set_targetGraphic(Graphic* value) {
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}

void Selectable::set_interactable(bool value) {
    // Switching this off leaves m_CurrentSelectionState alone; the disabled look is worked out
    // when the state is shown.
    if (SetPropertyUtility::SetStruct(m_Interactable, value))
        OnSetProperty();
}

ferrox::Ref<Image> Selectable::get_image() {
    // Gives the target graphic as an image; DoSpriteSwap checks the result for missing before
    // using it.
    return OndraEngine::As<Image>(m_TargetGraphic.Get());
}

void Selectable::set_image(Image* value) {
    // Only stores the graphic. Unlike set_targetGraphic it starts no transition, so the new image
    // takes on the look at the next one.
    m_TargetGraphic = value;
}

ferrox::Ref<Animator> Selectable::get_animator() {
    return get_gameObject()->GetComponent<Animator>();
}

void Selectable::Awake() {
    // A graphic that was already assigned is kept; only a missing one is looked up on the same
    // object.
    if (Missing(m_TargetGraphic.Get()))
        m_TargetGraphic = get_gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Registration is what makes this control a candidate in FindSelectable; OnDisable takes it
    // out again.
    SelectableRegistry()->Add(ferrox::Ref<Selectable>(this));
    // OnSelect records the selection even while the control is inactive, so a control selected
    // before being enabled starts out highlighted.
    m_CurrentSelectionState = hasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    // Instant, so the control appears in its state without fading into it.
    InternalEvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
    SelectableRegistry()->Remove(ferrox::Ref<Selectable>(this));
    // Runs after removal from the registry and forgets the pointer and selection flags, so a later
    // enable does not start with a stale press.
    InstantClearState();
}

void Selectable::OnDidApplyAnimationProperties() {
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::OnSetProperty() {
    // Not instant, so a property change fades. The stored state is reused because no pointer or
    // selection flag has changed.
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::InstantClearState() {
    // Without trigger names this stays a null string, which TriggerAnimation ignores.
    ferrox::StringRef normal = m_AnimationTriggers != nullptr
                                   ? m_AnimationTriggers->get_normalTrigger()
                                   : ferrox::StringRef();
    isPointerInside = false;
    isPointerDown = false;
    hasSelection = false;
    switch (m_Transition) {
    case Transition::ColorTint:
        // Returns the graphic to plain white, not to the normal colour of the block, so no tint
        // remains on a disabled control.
        StartColorTween(Color(1.0f, 1.0f, 1.0f, 1.0f), true);
        break;
    case Transition::SpriteSwap:
        // A null sprite removes the override, so the image shows its own sprite again.
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(normal.Get());
        break;
    case Transition::None:
        break;
    }
}

void Selectable::OnCanvasGroupChanged() {
    bool allow = true;
    // Walks from this object up to the root and asks the canvas groups on each level whether
    // interaction is allowed.
    for (ferrox::Ref<Transform> t = get_transform(); !Missing(t.Get()); t = t->get_parent()) {
        t->get_gameObject()->GetComponents<CanvasGroup>(m_CanvasGroupCache.Get());
        bool stop = false;
        for (std::int32_t i = 0; i < m_CanvasGroupCache->Count(); ++i) {
            ferrox::Ref<CanvasGroup> group = m_CanvasGroupCache->get_Item(i);
            // One group that is not interactable is enough to block the control, whatever the
            // other groups say.
            if (!group->get_interactable())
                allow = false;
            // Stop is acted on only after all groups of this object are read, so a second group
            // beside one that ignores its parents still counts. Going further up is pointless
            // after a refusal and unwanted after ignoreParentGroups.
            if (!group->get_interactable() || group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
    }
    // Shows the state again only when the answer flips, so group changes that make no difference
    // here start no fade.
    if (allow != m_GroupsAllowInteraction) {
        m_GroupsAllowInteraction = allow;
        InternalEvaluateAndTransitionToSelectionState(false);
    }
}

bool Selectable::IsPressed() {
    // Needs the pointer both down and inside, so dragging off the control while holding ends the
    // pressed state, and coming back restores it.
    return IsActive() && isPointerInside && isPointerDown;
}

bool Selectable::IsPressed(EventSystems::BaseEventData*) {
    // The event plays no part; this overload exists for callers that have one to pass.
    return IsPressed();
}

bool Selectable::IsHighlighted(EventSystems::BaseEventData* eventData) {
    // Pressed wins over highlighted, so the two never hold at once.
    if (!IsActive() || IsPressed())
        return false;
    auto* pointer = dynamic_cast<EventSystems::PointerEventData*>(eventData);
    // Other events carry no pressed object, so selection or a pointer inside is enough.
    if (pointer == nullptr)
        return hasSelection || isPointerInside;
    ferrox::Ref<GameObject> press = pointer->get_pointerPress();
    ferrox::Ref<GameObject> own = get_gameObject();
    const bool pressIsOwn = OndraEngine::Object::op_Equality(press.Get(), own.Get());
    // Selection highlights in any case. Otherwise the control is highlighted when its own press
    // was dragged outside, or when the pointer is inside with no press of this control, provided
    // the pressed object is this one or there is none. A press begun on another control and moved
    // over this one does not highlight it.
    return hasSelection || (isPointerDown && !isPointerInside && pressIsOwn) ||
           (!isPointerDown && isPointerInside && pressIsOwn) ||
           (!isPointerDown && isPointerInside && Missing(press.Get()));
}

void Selectable::UpdateSelectionState(EventSystems::BaseEventData* eventData) {
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData) {
    // The flags are already recorded by the callers; an inactive control only leaves the stored
    // state and the look unchanged.
    if (!IsActive())
        return;
    // The state has to be updated first, since the next call reads it instead of the event.
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant) {
    SelectionState state = m_CurrentSelectionState;
    // Replaces the local copy only, so m_CurrentSelectionState still holds what to return to.
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // A starting value that stands only if the state matches none of the cases below.
    Color tint(0.0f, 0.0f, 0.0f, 1.0f);
    ferrox::Ref<Sprite> sprite;
    ferrox::StringRef trigger = ferrox::NewString("");
    ferrox::Ref<AnimationTriggers> names = m_AnimationTriggers;
    switch (state) {
    case SelectionState::Normal:
        // No sprite is chosen for the normal state, so a sprite swap clears the override and shows
        // the image's own sprite.
        tint = m_Colors.m_NormalColor;
        if (names != nullptr)
            trigger = names->get_normalTrigger();
        break;
    case SelectionState::Highlighted:
        tint = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        if (names != nullptr)
            trigger = names->get_highlightedTrigger();
        break;
    case SelectionState::Pressed:
        tint = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        if (names != nullptr)
            trigger = names->get_pressedTrigger();
        break;
    case SelectionState::Disabled:
        tint = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        if (names != nullptr)
            trigger = names->get_disabledTrigger();
        break;
    }
    // Nothing is tinted, swapped or triggered on an object that is inactive in the hierarchy.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition) {
    case Transition::ColorTint: {
        // The multiplier scales alpha as well as the colour channels: the default disabled alpha
        // of 128/255, about 0.502, becomes about 0.251 with a multiplier of 0.5.
        const float m = m_Colors.m_ColorMultiplier;
        StartColorTween(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m), instant);
        break;
    }
    case Transition::SpriteSwap:
        DoSpriteSwap(sprite.Get());
        break;
    case Transition::Animation:
        TriggerAnimation(trigger.Get());
        break;
    case Transition::None:
        break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant) {
    if (Missing(m_TargetGraphic.Get()))
        return;
    // An instant change uses the same fade with a duration of 0, otherwise the block's fade time
    // applies.
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.m_FadeDuration, true,
                                    true, true);
}

void Selectable::DoSpriteSwap(Sprite* newSprite) {
    // Swapping works only when the target graphic is an image; with another kind of graphic
    // nothing happens.
    ferrox::Ref<Image> target = get_image();
    if (Missing(target.Get()))
        return;
    target->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(System::String* triggername) {
    ferrox::Ref<Animator> animator = get_animator();
    // The trigger is sent only to an enabled, active animator that has a controller; a null or
    // zero-length name sends nothing.
    if (Missing(animator.Get()) || !animator->get_enabled() ||
        !animator->get_isActiveAndEnabled() ||
        animator->get_runtimeAnimatorController() == nullptr || triggername == nullptr ||
        triggername->GetLength() == 0)
        return;
    ferrox::Ref<AnimationTriggers> names = m_AnimationTriggers;
    // All four triggers are reset before the new one is set, so one still waiting from an earlier
    // state cannot fire as well. The animator keeps a trigger pending until a transition uses it.
    animator->ResetTrigger(names->get_normalTrigger().Get());
    animator->ResetTrigger(names->get_pressedTrigger().Get());
    animator->ResetTrigger(names->get_highlightedTrigger().Get());
    animator->ResetTrigger(names->get_disabledTrigger().Get());
    animator->SetTrigger(triggername);
}

void Selectable::OnMove(EventSystems::AxisEventData* eventData) {
    // A script may pass no event: the run time's null-reference error, not a crash.
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    // The lookup calls can be overridden: Scrollbar answers null for a side to hold back
    // navigation there, and Navigate then does nothing.
    switch (eventData->moveDir) {
    case EventSystems::MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft().Get());
        break;
    case EventSystems::MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp().Get());
        break;
    case EventSystems::MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight().Get());
        break;
    case EventSystems::MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown().Get());
        break;
    case EventSystems::MoveDirection::None:
        break;
    }
}

void Selectable::Navigate(EventSystems::AxisEventData* eventData, Selectable* sel) {
    // Without an active target the selection stays where it is. This is checked before the event,
    // so a null event raises only when there is somewhere to go.
    if (Missing(sel) || !sel->IsActive())
        return;
    // A script may pass no event: the run time's null-reference error, not a crash.
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    // Moves the selection through the event, not by calling the target directly.
    eventData->set_selectedObject(sel->get_gameObject().Get());
}

// Generates the four lookups. Explicit mode is tested first and returns the assigned link as it
// is, even null. Otherwise the mode is read as bits, and a side is searched only when its bit is
// set. The unit vector is turned by the object's rotation, so left on a rotated control follows
// the control and not the world.
#define ONDRA_FIND_ON(Side_, Link_, Bit_, X_, Y_)                                                  \
    ferrox::Ref<Selectable> Selectable::FindSelectableOn##Side_() {                                \
        if (m_Navigation.m_Mode == NavigationMode::Explicit)                                       \
            return m_Navigation.Link_;                                                             \
        if ((static_cast<std::int32_t>(m_Navigation.m_Mode) & (Bit_)) != 0)                        \
            return FindSelectable(get_transform()->get_rotation() * Vector3{X_, Y_, 0.0f});        \
        return nullptr;                                                                            \
    }
// Left and right share bit 1, up and down share bit 2; a mode with both bits set searches all four
// sides.
ONDRA_FIND_ON(Left, m_SelectOnLeft, 1, -1.0f, 0.0f)
ONDRA_FIND_ON(Right, m_SelectOnRight, 1, 1.0f, 0.0f)
ONDRA_FIND_ON(Up, m_SelectOnUp, 2, 0.0f, 1.0f)
ONDRA_FIND_ON(Down, m_SelectOnDown, 2, 0.0f, -1.0f)
#undef ONDRA_FIND_ON

Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir) {
    if (Missing(rect))
        return Vector3{0.0f, 0.0f, 0.0f};
    // A zero direction is left as it is, which avoids dividing by zero and makes the result the
    // rectangle's centre.
    if (!(dir == Vector2{0.0f, 0.0f})) {
        // Dividing by the larger component pushes the direction out to the edge of a square: (0.6,
        // 0.8) becomes (0.75, 1). On a 100 by 40 rectangle centred on zero that gives the point
        // (37.5, 20).
        const float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
        dir = Vector2{dir.x / larger, dir.y / larger};
    }
    const Rect r = rect->get_rect();
    const Vector2 centre = r.center();
    return Vector3{centre.x + r.width() * 0.5f * dir.x, centre.y + r.height() * 0.5f * dir.y, 0.0f};
}

// Searches the registry for the best control in a world-space direction, or returns null if none
// lies ahead.
ferrox::Ref<Selectable> Selectable::FindSelectable(Vector3 dir) {
    dir = dir.normalized();
    ferrox::Ref<Transform> own = get_transform();
    // The rectangle edge is computed in local space, so the world direction is turned back by the
    // inverse rotation.
    const Vector3 localDir = Quaternion::Inverse(own->get_rotation()) * dir;
    ferrox::Ref<RectTransform> ownRect = OndraEngine::As<RectTransform>(own.Get());
    // Distances are measured from the edge facing the search direction, not from this control's
    // centre.
    const Vector3 pos =
        own->TransformPoint(GetPointOnRectEdge(ownRect.Get(), Vector2{localDir.x, localDir.y}));
    // Starts below any real score, so the first candidate that lies ahead is accepted.
    float maxScore = -std::numeric_limits<float>::infinity();
    ferrox::Ref<Selectable> bestPick;
    ferrox::Ref<SelectableList> list = SelectableRegistry();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        ferrox::Ref<Selectable> sel = list->get_Item(i);
        if (sel.Get() == this || Missing(sel.Get()))
            continue;
        // Controls that cannot be used, or that have navigation switched off, are not offered as
        // targets.
        if (!sel->IsInteractable() || sel->m_Navigation.m_Mode == NavigationMode::None)
            continue;
        ferrox::Ref<Transform> selTransform = sel->get_transform();
        ferrox::Ref<RectTransform> selRect = OndraEngine::As<RectTransform>(selTransform.Get());
        Vector3 centre{0.0f, 0.0f, 0.0f};
        // A candidate without a rectangle is measured at its own origin, since the centre then
        // stays zero.
        if (selRect != nullptr) {
            const Vector2 c = selRect->get_rect().center();
            centre = Vector3{c.x, c.y, 0.0f};
        }
        const Vector3 world = selTransform->TransformPoint(centre);
        const Vector3 v{world.x - pos.x, world.y - pos.y, world.z - pos.z};
        const float dot = Vector3::Dot(dir, v);
        // Drops candidates behind or exactly sideways. It also catches one lying exactly on the
        // start point, where the division below would be zero by zero.
        if (dot <= 0.0f)
            continue;
        // Equals the cosine of the angle divided by the distance, so near and well-aligned
        // controls win. Searching along x, a control at (50, 0) scores 50/2500 = 0.02, while one
        // at (100, 0) and one at (50, 50) both score 0.01.
        const float score = dot / v.sqrMagnitude();
        // Strictly greater, so on a tie the control enabled earlier is kept.
        if (score > maxScore) {
            maxScore = score;
            bestPick = sel;
        }
    }
    return bestPick;
}

void Selectable::Select() {
    // Does nothing while the system is in the middle of another selection, which keeps selection
    // handlers from starting a nested one.
    ferrox::Ref<EventSystems::EventSystem> system = EventSystems::EventSystem::get_current();
    // Without an event system there is nothing to select through.
    if (Missing(system.Get()) || system->get_alreadySelecting())
        return;
    system->SetSelectedGameObject(get_gameObject().Get(), system->get_baseEventDataCache().Get());
}

void Selectable::OnPointerDown(EventSystems::PointerEventData* eventData) {
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    // Other buttons neither select nor press the control.
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    // A control with navigation off can still be pressed, but the press does not select it.
    if (IsInteractable() && m_Navigation.m_Mode != NavigationMode::None) {
        ferrox::Ref<EventSystems::EventSystem> system = EventSystems::EventSystem::get_current();
        if (!Missing(system.Get()))
            system->SetSelectedGameObject(get_gameObject().Get(), eventData);
    }
    // Set after the selection request and even when the control is not interactable; in that case
    // the disabled look still covers the pressed state.
    isPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerUp(EventSystems::PointerEventData* eventData) {
    if (eventData == nullptr)
        ferrox::RaiseNullReference();
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    // With the press gone, the evaluation falls back to highlighted if the control is selected or
    // hovered as IsHighlighted requires, otherwise to normal.
    isPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(EventSystems::PointerEventData* eventData) {
    // If the button is still down from a press that began here, this brings back the pressed
    // state.
    isPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(EventSystems::PointerEventData* eventData) {
    // Leaves isPointerDown set, so a held press dragged outside can show as highlighted and become
    // pressed again on return.
    isPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(EventSystems::BaseEventData* eventData) {
    // Recorded before the active check inside the evaluation, so OnEnable can pick it up later.
    hasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(EventSystems::BaseEventData* eventData) {
    // The control may stay highlighted after this if the pointer is still over it.
    hasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Records the trigger name fields and their accessors with the runtime; the fields come from the
// same kind of shared list as in Scrollbar.
FERROX_DESCRIBE(AnimationTriggers) {
    ONDRA_ANIMATION_TRIGGERS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnimationTriggers::Ctor>();
    FERROX_METHOD(builder, get_normalTrigger);
    FERROX_METHOD(builder, set_normalTrigger);
    FERROX_METHOD(builder, get_highlightedTrigger);
    FERROX_METHOD(builder, set_highlightedTrigger);
    FERROX_METHOD(builder, get_pressedTrigger);
    FERROX_METHOD(builder, set_pressedTrigger);
    FERROX_METHOD(builder, get_disabledTrigger);
    FERROX_METHOD(builder, set_disabledTrigger);
}

FERROX_DESCRIBE(Selectable) {
    using ferrox::kMethodVirtual;
    // The field list is expanded with the recording macro, so fields are added in the list and not
    // here.
    ONDRA_SELECTABLE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Selectable::Ctor>();
    // The interfaces for moving, pointer and selection events are recorded here once; Scrollbar
    // adds just its drag and canvas interfaces.
    builder.AddInterface(ferrox::ClassOf<EventSystems::IMoveHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerDownHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerUpHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerEnterHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IPointerExitHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::ISelectHandler>());
    builder.AddInterface(ferrox::ClassOf<EventSystems::IDeselectHandler>());
    FERROX_METHOD(builder, get_allSelectables);
    FERROX_METHOD(builder, get_transition);
    FERROX_METHOD(builder, set_transition);
    FERROX_METHOD(builder, get_colors);
    FERROX_METHOD(builder, set_colors);
    FERROX_METHOD(builder, get_interactable);
    FERROX_METHOD(builder, set_interactable);
    FERROX_METHOD(builder, get_targetGraphic);
    FERROX_METHOD(builder, set_targetGraphic);
    FERROX_METHOD(builder, get_animationTriggers);
    FERROX_METHOD(builder, set_animationTriggers);
    FERROX_METHOD(builder, get_image);
    FERROX_METHOD(builder, set_image);
    FERROX_METHOD(builder, get_animator);
    FERROX_METHOD(builder, get_currentSelectionState);
    // Methods that can be overridden need the virtual flag here, and the matching entries in
    // Scrollbar carry it too.
    FERROX_METHOD(builder, IsInteractable, kMethodVirtual);
    FERROX_METHOD(builder, InstantClearState, kMethodVirtual);
    FERROX_METHOD(builder, DoStateTransition, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnLeft, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnRight, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnUp, kMethodVirtual);
    FERROX_METHOD(builder, FindSelectableOnDown, kMethodVirtual);
    FERROX_METHOD(builder, OnMove, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerDown, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerUp, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerEnter, kMethodVirtual);
    FERROX_METHOD(builder, OnPointerExit, kMethodVirtual);
    FERROX_METHOD(builder, OnSelect, kMethodVirtual);
    FERROX_METHOD(builder, OnDeselect, kMethodVirtual);
    FERROX_METHOD(builder, Select, kMethodVirtual);
    FERROX_METHOD(builder, Awake, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnDidApplyAnimationProperties, kMethodVirtual);
    FERROX_METHOD(builder, OnCanvasGroupChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnSetProperty);
    // IsPressed has two overloads, so a cast has to pick each one; the plain method macro names a
    // method without its parameter list.
    builder.Def<static_cast<bool (Selectable::*)()>(&Selectable::IsPressed)>("IsPressed");
    builder.Def<static_cast<bool (Selectable::*)(EventSystems::BaseEventData*)>(
        &Selectable::IsPressed)>("IsPressed");
    FERROX_METHOD(builder, IsHighlighted);
    FERROX_METHOD(builder, UpdateSelectionState);
    FERROX_METHOD(builder, EvaluateAndTransitionToSelectionState);
    FERROX_METHOD(builder, InternalEvaluateAndTransitionToSelectionState);
    FERROX_METHOD(builder, FindSelectable);
    FERROX_METHOD(builder, Navigate);
    FERROX_METHOD(builder, GetPointOnRectEdge);
}

} // namespace OndraEngine::UI
