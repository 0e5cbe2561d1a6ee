/*
 * Implements the state changes and callbacks of the kit's buttons, bars, toggles and text inputs.
 * The value setters drop a value that changes nothing, store the new one, refresh what shows it
 * and raise the callbacks last, so a handler reads the new state. Saved lists run through
 * RunWithCurrent, which points the class's static `current` at the control for the length of the
 * call; plain delegates are copied to a local before they are invoked. Two more things are shared
 * between instances: the list of toggles behind the radio groups, and the one selected input.
 */
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"

#include "engine-api/Attributes/FieldAttributes.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Creates the list in place on first need, so callbacks can be added to a control that was saved
// without one. The returned reference is to the same list the control later runs.
ferrox::Ref<EventDelegate::List> Ensure(ferrox::Ref<EventDelegate::List>& list) {
    if (!list)
        list = EventDelegate::List::New();
    return list;
}

// Runs a control's list with `current` naming the control, restoring the outer one after.
template <class C>
void RunWithCurrent(ferrox::Ref<C>& current, C* self, EventDelegate::List* list) {
    ferrox::Ref<C> previous = current;
    current = ferrox::Ref<C>(self);
    // Restoring in a destructor also covers a callback that throws. When button A's callback
    // clicks button B, `current` goes from A to B and back to A for the rest of A's list.
    struct Restore {
        ferrox::Ref<C>& slot;
        ferrox::Ref<C> value;
        ~Restore() { slot = std::move(value); }
    } restore{current, std::move(previous)};
    EventDelegate::Execute(list);
}

// Judges one character against the text kept so far, not against the raw input. As an Integer,
// "a-5" gives "-5": the letter is dropped, so the minus still comes first. "1-2" gives "12", and
// as a Float "1.2.3" gives "1.23".
bool Keeps(UIInputValidation validation, std::u16string_view kept, char16_t c) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool lower = c >= u'a' && c <= u'z';
    const bool upper = c >= u'A' && c <= u'Z';
    switch (validation) {
    case UIInputValidation::None:
        return true;
    case UIInputValidation::Integer:
        return digit || (c == u'-' && kept.empty());
    case UIInputValidation::Float:
        return digit || (c == u'-' && kept.empty()) ||
               (c == u'.' && kept.find(u'.') == std::u16string_view::npos);
    case UIInputValidation::Alphanumeric:
        return digit || lower || upper;
    case UIInputValidation::Username:
        return digit || lower || c == u'_';
    case UIInputValidation::Name:
        // No space at the start and no two in a row: "  Ann  B" becomes "Ann B". A single space at
        // the end passes, since the next word may still be typed.
        return lower || upper || (c == u' ' && !kept.empty() && kept.back() != u' ');
    }
    // Reached only by a value outside the enum, which then filters nothing.
    return true;
}

// The kit's toggles by group, for radio groups; a toggle is listed while it lives.
std::vector<ferrox::WeakRef<UIToggle>>& Toggles() {
    // Built on first use, so it does not depend on the order in which statics are initialised. The
    // weak references keep the list from holding a toggle alive.
    static std::vector<ferrox::WeakRef<UIToggle>> list;
    return list;
}

} // namespace

FERROX_DESCRIBE(UIButtonColor) {
    VORN_UIBUTTONCOLOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_isEnabled, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_isEnabled, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_state);
    FERROX_METHOD(builder, set_state);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnHover);
    FERROX_METHOD(builder, add_OnStateChanged);
    FERROX_METHOD(builder, remove_OnStateChanged);
}

void UIButtonColor::set_state(State value) {
    if (value == m_State)
        return;
    // Widget colours change only on the way into or out of Disabled; moves among Normal, Hover and
    // Pressed just raise the event.
    const bool wasDisabled = m_State == State::Disabled;
    m_State = value;
    if (value == State::Disabled)
        Dim();
    else if (wasDisabled)
        Undim();
    // The local reference keeps the delegate alive even if a handler unsubscribes, and so replaces
    // the field, during the call.
    if (ferrox::Ref<UIButtonColorStateChanged> changed = OnStateChanged)
        changed->Invoke(ferrox::Ref<UIButtonColor>(this));
}

void UIButtonColor::Dim() {
    // Restores first, so that a colour already dimmed is not recorded as the widget's own and
    // dimmed again (0.8 to 0.4, then to 0.2).
    Undim();
    ferrox::Ref<OndraEngine::GameObject> target =
        OndraEngine::IsAlive(tweenTarget) ? tweenTarget : get_gameObject();
    if (!OndraEngine::IsAlive(target))
        return;
    for (const ferrox::Ref<UIWidget>& widget : target->GetComponentsInChildren<UIWidget>(true)) {
        if (!OndraEngine::IsAlive(widget))
            continue;
        const OndraEngine::Color own = widget->get_color();
        // Alpha is left out, so a half-transparent widget stays half-transparent. With the default
        // disabled colour, (1, 0.8, 0.6, 0.5) becomes (0.5, 0.4, 0.3, 0.5).
        const OndraEngine::Color dimmed(own.r * disabledColor.r, own.g * disabledColor.g,
                                        own.b * disabledColor.b, own.a);
        // Both colours are recorded: `own` to put back, `dimmed` so that Undim can tell whether
        // the widget was recoloured in between. The weak reference lets a widget go while the
        // button stays disabled.
        m_Dimmed.push_back({ferrox::WeakRef<UIWidget>(widget), own, dimmed});
        widget->set_color(dimmed);
    }
}

void UIButtonColor::Undim() {
    for (const DimmedWidget& dimmed : m_Dimmed) {
        ferrox::Ref<UIWidget> widget = dimmed.widget.Lock();
        // A widget coloured anew while dimmed (a selected caption) keeps its new colour.
        if (OndraEngine::IsAlive(widget) && !(widget->get_color() != dimmed.dimmed))
            widget->set_color(dimmed.own);
    }
    m_Dimmed.clear();
}

// A release goes to Normal even if the pointer is still over the button. The check is virtual, so
// for a UIButton its own switch counts here too.
void UIButtonColor::OnPress(bool isPressed) {
    if (get_isEnabled())
        set_state(isPressed ? State::Pressed : State::Normal);
}

void UIButtonColor::OnHover(bool isOver) {
    if (get_isEnabled())
        set_state(isOver ? State::Hover : State::Normal);
}

void UIButtonColor::add_OnStateChanged(ferrox::Ref<UIButtonColorStateChanged> handler) {
    OnStateChanged = ferrox::corlib::Combine(OnStateChanged, handler);
}

void UIButtonColor::remove_OnStateChanged(ferrox::Ref<UIButtonColorStateChanged> handler) {
    if (handler)
        OnStateChanged = ferrox::corlib::Remove(OnStateChanged, handler);
}

bool UIButtonColor::get_isEnabled() {
    return get_enabled();
}

void UIButtonColor::set_isEnabled(bool value) {
    set_enabled(value);
}

FERROX_DESCRIBE(UIButton) {
    VORN_UIBUTTON_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, get_isEnabled, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_isEnabled, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnClick);
}

void UIButton::Awake() {
    Ensure(onClick);
}

// Two switches must both be on: the one set through set_isEnabled, and the behaviour's own enabled
// flag.
bool UIButton::get_isEnabled() {
    return m_Enabled && get_enabled();
}

// Unlike the base class, this leaves the behaviour's enabled flag alone and drives the state
// instead, which does the dimming and raises OnStateChanged. Enabling goes to Normal from whatever
// state the button was in.
void UIButton::set_isEnabled(bool value) {
    m_Enabled = value;
    set_state(value ? State::Normal : State::Disabled);
}

void UIButton::OnClick() {
    if (!get_isEnabled())
        return;
    RunWithCurrent(current, this, onClick.Get());
}

ferrox::Ref<EventDelegate::List> UIButton::OnClickList() {
    return Ensure(onClick);
}

// Protected fields a prefab sets: the serializer stores them as it stores public ones.
#define VORN_CONTROL_STORE_FIELD(name_)                                                            \
    builder.AddFieldAttribute(#name_, ferrox::ClassOf<OndraEngine::SerializeField>());

FERROX_DESCRIBE(UIProgressBar) {
    VORN_UIPROGRESSBAR_FIELDS(FERROX_RECORD_FIELD)
    VORN_UIPROGRESSBAR_STORED(VORN_CONTROL_STORE_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, get_foregroundWidget);
    FERROX_METHOD(builder, set_foregroundWidget);
    FERROX_METHOD(builder, get_backgroundWidget);
    FERROX_METHOD(builder, set_backgroundWidget);
    FERROX_METHOD(builder, get_fillDirection);
    FERROX_METHOD(builder, set_fillDirection);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, ForceUpdate, ferrox::kMethodVirtual);
}

// Snapping happens on reading; mValue keeps the unsnapped number. With numberOfSteps at 5 there
// are 4 intervals, so 0.6 gives 2.4, rounds to 2 and reads as 0.5.
float UIProgressBar::get_value() {
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        return std::round(mValue * steps) / steps;
    }
    return mValue;
}

void UIProgressBar::set_value(float value) {
    // NaN has to be caught first, because std::clamp would hand it through: its comparisons with
    // NaN are all false.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (clamped == mValue)
        return;
    // Compares what is shown, not what is stored. With 5 steps, going from 0.5 to 0.6 stores 0.6
    // but still reads 0.5, so nothing is redrawn or called; going on to 0.65 reads 0.75 and does
    // both.
    const float before = get_value();
    mValue = clamped;
    if (before != get_value()) {
        ForceUpdate();
        RunWithCurrent(current, this, onChange.Get());
    }
}

ferrox::Ref<EventDelegate::List> UIProgressBar::OnChangeList() {
    return Ensure(onChange);
}

void UIProgressBar::set_foregroundWidget(ferrox::Ref<UIWidget> value) {
    mFG = std::move(value);
    // Makes ShowShare measure again, even when the same widget is set once more.
    m_Measured = nullptr;
    ForceUpdate();
}

void UIProgressBar::set_fillDirection(FillDirection value) {
    if (value == mFill)
        return;
    mFill = value;
    ForceUpdate();
}

void UIProgressBar::Start() {
    ForceUpdate();
}

void UIProgressBar::ForceUpdate() {
    const float value = get_value();
    ShowShare(0.0f, value, value);
}

void UIProgressBar::ShowShare(float from, float to, float thumbAt) {
    if (!OndraEngine::IsAlive(mFG))
        return;
    UIWidget& fg = *mFG;
    const bool vertical =
        mFill == FillDirection::BottomToTop || mFill == FillDirection::TopToBottom;
    const bool reversed =
        mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom;
    ferrox::Ref<OndraEngine::Transform> place = fg.get_transform();
    // Measured before anything below resizes the widget; otherwise each update would take the
    // shortened bar for the full length. The stored pointer is only compared, not followed.
    if (m_Measured != &fg) {
        m_Measured = &fg;
        m_FullWidth = fg.get_width();
        m_FullHeight = fg.get_height();
        m_FullPosition = place->get_localPosition();
    }
    // Along the fill axis, in the foreground's parent's space: where the full length starts
    // (its low edge) and how long it is.
    const OndraEngine::Vector2 pivot = fg.get_pivotOffset();
    const OndraEngine::Vector3 scale = place->get_localScale();
    const float full = static_cast<float>(vertical ? m_FullHeight : m_FullWidth);
    const float unit = vertical ? scale.y : scale.x;
    const float p = vertical ? pivot.y : pivot.x;
    // The local position is that of the pivot, so the low edge lies the pivot's share of the
    // length before it. A bar 200 wide with pivot 0.5 at x = 10 and scale 1 starts at -90.
    const float low = (vertical ? m_FullPosition.y : m_FullPosition.x) - p * full * unit;
    // Shares from the low edge: a reversed bar counts from the high one.
    const float a = reversed ? 1.0f - to : from;
    const float b = reversed ? 1.0f - from : to;

    auto sprite = OndraEngine::As<UIBasicSprite>(mFG.Get());
    if (sprite && sprite->get_type() == UIBasicSprite::Type::Filled) {
        // A filled sprite keeps its size and place; it is given only how long the share is, not
        // where it starts.
        sprite->set_fillAmount(to - from);
    } else {
        const auto length = static_cast<std::int32_t>(std::lround(full * (b - a)));
        // The length has a floor of 2: on a bar 200 long, a share of 0.004 rounds to 1 and is
        // shown as 2.
        const std::int32_t shown = std::max(length, 2);
        if (vertical)
            fg.set_height(shown);
        else
            fg.set_width(shown);
        OndraEngine::Vector3 at = place->get_localPosition();
        // Places the pivot so that the share's low edge falls on `a`. With the bar of 200 from
        // -90, a share of 0 to 0.25 is 50 long and puts the pivot at -65, covering -90 to -40.
        // Reversed, `a` is 0.75 and the pivot goes to 85, covering 60 to 110.
        const float edge = low + (a * full + p * static_cast<float>(shown)) * unit;
        (vertical ? at.y : at.x) = edge;
        place->set_localPosition(at);
        // Because of the floor of 2, an empty share would still show a stub, so the widget is
        // disabled instead.
        fg.set_enabled(to - from > 0.001f);
    }

    if (!OndraEngine::IsAlive(thumb))
        return;
    const float share = reversed ? 1.0f - thumbAt : thumbAt;
    OndraEngine::Vector3 point = m_FullPosition;
    (vertical ? point.y : point.x) = low + share * full * unit;
    // The thumb may hang under another parent than the foreground, so the point goes through world
    // space. Without a parent, local and world are the same.
    ferrox::Ref<OndraEngine::Transform> fgParent = place->get_parent();
    const OndraEngine::Vector3 world = fgParent ? fgParent->TransformPoint(point) : point;
    ferrox::Ref<OndraEngine::Transform> thumbParent = thumb->get_parent();
    const OndraEngine::Vector3 local =
        thumbParent ? thumbParent->InverseTransformPoint(world) : world;
    // Only the coordinate along the fill is written, so the thumb keeps its own offset across the
    // bar.
    OndraEngine::Vector3 thumbAtNow = thumb->get_localPosition();
    (vertical ? thumbAtNow.y : thumbAtNow.x) = vertical ? local.y : local.x;
    thumb->set_localPosition(thumbAtNow);
}

FERROX_DESCRIBE(UISlider) {}

FERROX_DESCRIBE(UIScrollBar) {
    VORN_UISCROLLBAR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_barSize);
    FERROX_METHOD(builder, set_barSize);
    FERROX_METHOD(builder, ForceUpdate, ferrox::kMethodVirtual);
}

void UIScrollBar::set_barSize(float value) {
    const float size = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (size == mSize)
        return;
    mSize = size;
    // The value itself has not changed, so the bar is redrawn without running onChange.
    ForceUpdate();
}

void UIScrollBar::ForceUpdate() {
    // The value moves the share through the room it leaves free. With size 0.25 and value 0.5 it
    // starts at 0.375 and ends at 0.625, with the thumb at 0.5; at value 1 it runs from 0.75 to 1.
    // At size 1 it fills the bar whatever the value.
    const float start = (1.0f - mSize) * get_value();
    ShowShare(start, start + mSize, start + mSize * 0.5f);
}

FERROX_DESCRIBE(UIToggle) {
    VORN_UITOGGLE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, OnClick);
    FERROX_METHOD(builder, add_onClicked);
    FERROX_METHOD(builder, remove_onClicked);
}

void UIToggle::Awake() {
    Ensure(onChange);
    // The flag keeps a repeated Awake from listing the toggle twice.
    if (!m_Listed) {
        Toggles().push_back(ferrox::WeakRef<UIToggle>(ferrox::Ref<UIToggle>(this)));
        m_Listed = true;
    }
    // Taken directly and not through Set, so starting up runs no callbacks and leaves the group
    // and the sprite as they are.
    m_IsActive = startsActive;
}

void UIToggle::OnDestroy() {
    auto& list = Toggles();
    // Entries whose toggle is already gone are swept out along with this one.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const ferrox::WeakRef<UIToggle>& t) {
                                  ferrox::Ref<UIToggle> held = t.Lock();
                                  return !held || held.Get() == this;
                              }),
               list.end());
    m_Listed = false;
}

void UIToggle::set_value(bool state) {
    Set(state);
}

void UIToggle::Set(bool state) {
    if (state == m_IsActive)
        return;
    // A callback may drop the last outside reference to this toggle; this one keeps it alive to
    // the end of the method.
    ferrox::Ref<UIToggle> keep(this);
    // Any group number but 0 counts, negative ones included. Switching off does not enter this
    // branch, so the calls to Set(false) below go no deeper.
    if (state && group != 0) {
        // Copy first: a change callback may add or destroy toggles.
        std::vector<ferrox::Ref<UIToggle>> members;
        for (const auto& weak : Toggles())
            if (ferrox::Ref<UIToggle> t = weak.Lock(); t && t.Get() != this && t->group == group)
                members.push_back(t);
        // The others go off, with their callbacks, before this one goes on. If A is on and B is
        // clicked, A's handlers still read B as off.
        for (const auto& t : members)
            t->Set(false);
    }
    m_IsActive = state;
    if (OndraEngine::IsAlive(activeSprite))
        activeSprite->set_alpha(state ? 1.0f : 0.0f);
    RunWithCurrent(current, this, onChange.Get());
    if (ferrox::Ref<UIToggleStateChanged> changed = onStateChanged)
        changed->Invoke(keep);
}

void UIToggle::OnClick() {
    ferrox::Ref<UIToggle> keep(this);
    // Raised before the checks below, so a passive or disabled toggle reports its clicks too, and
    // handlers see the state from before the flip. A handler that changes the value itself is
    // taken into account by what follows.
    if (ferrox::Ref<UIToggleClicked> clicked = onClicked)
        clicked->Invoke(keep);
    if (passive || !get_enabled())
        return;
    // The one toggle on in a radio group stays on unless the group may be empty.
    if (m_IsActive && group != 0 && !optionCanBeNone)
        return;
    Set(!m_IsActive);
}

ferrox::Ref<EventDelegate::List> UIToggle::OnChangeList() {
    return Ensure(onChange);
}

void UIToggle::add_onClicked(ferrox::Ref<UIToggleClicked> handler) {
    onClicked = ferrox::corlib::Combine(onClicked, handler);
}

void UIToggle::remove_onClicked(ferrox::Ref<UIToggleClicked> handler) {
    if (handler)
        onClicked = ferrox::corlib::Remove(onClicked, handler);
}

void UIToggle::add_onStateChanged(ferrox::Ref<UIToggleStateChanged> handler) {
    onStateChanged = ferrox::corlib::Combine(onStateChanged, handler);
}

void UIToggle::remove_onStateChanged(ferrox::Ref<UIToggleStateChanged> handler) {
    if (handler)
        onStateChanged = ferrox::corlib::Remove(onStateChanged, handler);
}

FERROX_DESCRIBE(UIInput) {
    VORN_UIINPUT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    builder.AddStaticField("selection", &selection);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, get_isSelected);
    FERROX_METHOD(builder, OnKey);
    FERROX_METHOD(builder, set_isSelected);
    FERROX_METHOD(builder, Submit);
    FERROX_METHOD(builder, add_OnDeselected);
    FERROX_METHOD(builder, remove_OnDeselected);
    FERROX_METHOD(builder, add_OnSelected);
    FERROX_METHOD(builder, remove_OnSelected);
}

ferrox::Ref<System::String> UIInput::get_value() {
    // The empty text is not stored, so mValue stays null and set_value can still tell an unset
    // input from an emptied one.
    return mValue ? mValue : ferrox::NewString("");
}

void UIInput::set_value(ferrox::Ref<System::String> value) {
    std::u16string text;
    if (value) {
        for (char16_t c : value->View()) {
            // The limit counts UTF-16 units that were kept, so dropped ones use up none of it.
            // With a limit of 3 and Integer, "a12b34" gives "123".
            if (characterLimit > 0 && static_cast<std::int32_t>(text.size()) >= characterLimit)
                break;
            if (Keeps(validation, text, c))
                text.push_back(c);
        }
    }
    // The comparison comes after filtering: setting "12x" on an Integer input that holds "12"
    // changes nothing and runs nothing.
    ferrox::Ref<System::String> next = ferrox::NewStringUtf16(text);
    if (mValue && mValue->Equals(next.Get()))
        return;
    // Going from unset to empty is no visible change, as get_value already gave an empty text. It
    // is stored without touching the label or running onChange.
    if (!mValue && text.empty()) {
        mValue = next;
        return;
    }
    mValue = next;
    if (OndraEngine::IsAlive(label))
        label->set_text(next);
    RunWithCurrent(current, this, onChange.Get());
}

void UIInput::set_isSelected(bool value) {
    ferrox::Ref<UIInput> keep(this);
    if (value) {
        if (selection.Get() != this) {
            // The old input is deselected first, so its OnDeselected runs before this one's
            // OnSelected. The local reference keeps it alive while the call clears the static.
            if (ferrox::Ref<UIInput> previous = selection)
                previous->set_isSelected(false);
            selection = keep;
            if (ferrox::Ref<UIInputSelected> selected = OnSelected)
                selected->Invoke(keep);
        }
        return;
    }
    if (selection.Get() != this)
        return;
    // Cleared before the event, so a handler already reads this input as unselected, and may
    // select another without having that undone here.
    selection = nullptr;
    if (ferrox::Ref<UIInputDeselected> deselected = OnDeselected)
        deselected->Invoke(keep);
}

void UIInput::Submit() {
    RunWithCurrent(current, this, onSubmit.Get());
}

void UIInput::OnKey(OndraEngine::KeyCode key) {
    if (!get_isActiveAndEnabled())
        return;
    if (key == OndraEngine::KeyCode::Return) {
        Submit();
        return;
    }
    if (key != OndraEngine::KeyCode::Tab || !OndraEngine::IsAlive(selectOnTab))
        return;
    ferrox::Ref<UIInput> next = selectOnTab->GetComponent<UIInput>();
    // An input that names itself as its Tab target keeps the selection, with no events raised.
    if (!OndraEngine::IsAlive(next) || next.Get() == this)
        return;
    // Both are needed: set_isSelected moves the text selection and raises the events, while
    // selectedObject decides which object gets the next keys.
    next->set_isSelected(true);
    UICamera::selectedObject = selectOnTab;
}

ferrox::Ref<EventDelegate::List> UIInput::OnSubmitList() {
    return Ensure(onSubmit);
}

ferrox::Ref<EventDelegate::List> UIInput::OnChangeList() {
    return Ensure(onChange);
}

void UIInput::add_OnDeselected(ferrox::Ref<UIInputDeselected> handler) {
    OnDeselected = ferrox::corlib::Combine(OnDeselected, handler);
}

void UIInput::remove_OnDeselected(ferrox::Ref<UIInputDeselected> handler) {
    if (handler)
        OnDeselected = ferrox::corlib::Remove(OnDeselected, handler);
}

void UIInput::add_OnSelected(ferrox::Ref<UIInputSelected> handler) {
    OnSelected = ferrox::corlib::Combine(OnSelected, handler);
}

void UIInput::remove_OnSelected(ferrox::Ref<UIInputSelected> handler) {
    // A null handler is ignored and leaves the subscribers as they were.
    if (handler)
        OnSelected = ferrox::corlib::Remove(OnSelected, handler);
}
