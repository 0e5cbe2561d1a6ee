/*
 * The concrete players behind the UI animations: alpha, colour, movement, scale, rotation,
 * flip-book frames and reflected fields. They share one pattern: Setup stores the end values and
 * hands delay, duration and easing to the base class, OnPlay captures what depends on the object's
 * state at that moment, and OnUpdate turns a progress factor into a value and writes it. OnStop is
 * overridden only where something has to be put back or hidden. The move and scale families split
 * this further: the subclasses' OnPlay works out the end points, and the shared base's OnUpdate
 * blends between them.
 */
#include "UI/Animation/UIAnimationPlayers.h"

#include "UI/Animation/WidgetVisibility.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace {
// Deliberately usable outside 0 to 1, so a factor that overshoots carries the value past its
// target: from 10 to 20 at 1.2 gives 22. Callers that need a bounded result clamp it themselves.
float Mix(float a, float b, float f) {
    return (1.0f - f) * a + f * b;
}
float Clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}
// Wraps the player in a reference so that the Setup methods can return it for chaining.
template <class T> ferrox::Ref<T> Self(T* self) {
    return ferrox::Ref<T>(self);
}
// Fills the slot on first use and again if the stored transform is no longer alive, which spares a
// lookup on each update.
ferrox::Ref<OndraEngine::Transform> Cached(ferrox::Ref<OndraEngine::Transform>& slot,
                                           OndraEngine::Component& owner) {
    if (!IsAlive(slot))
        slot = owner.get_transform();
    return slot;
}
} // namespace

// Alpha

ferrox::Ref<UIAnimationAlpha> UIAnimationAlpha::Setup(float to_, float delay, float d,
                                                      EasingType e) {
    // The starting alpha is read now, not when the delay ends, so later changes to the widget do
    // not move the start. Without a live widget the previous start value is kept.
    if (auto widget = get_gameObject()->GetComponent<UIWidget>(); IsAlive(widget))
        from = widget->get_alpha();
    return Setup(from, to_, delay, d, e);
}

ferrox::Ref<UIAnimationAlpha> UIAnimationAlpha::Setup(float from_, float to_, float delay, float d,
                                                      EasingType e) {
    from = from_;
    to = to_;
    // The base class must be named: the Setup overloads declared in this class hide the inherited
    // one.
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}

// Consulted only when OnPlay gathers widgets. It neither drops a widget that is already listed nor
// stops an explicit AddWidget.
void UIAnimationAlpha::ExcludeWidget(ferrox::Ref<UIWidget> widget) {
    _excludedWidgets.push_back(std::move(widget));
}

void UIAnimationAlpha::AddWidget(ferrox::Ref<UIWidget> widget) {
    if (!IsAlive(widget))
        ferrox::RaiseNullReference();
    // The first recorded colour wins. The list survives between runs, so after a fade from 0.8 to
    // 0 a second recording would take 0 as the original alpha and the widget could not come back
    // when multiplying.
    for (const auto& [w, c] : _widgets)
        if (w.Get() == widget.Get())
            return;
    // Copied out before the reference is moved into the list, since the moved-from one can no
    // longer be used to reach the widget.
    const OndraEngine::Color color = widget->get_color();
    _widgets.emplace_back(std::move(widget), color);
}

void UIAnimationAlpha::OnPlay() {
    // Gathers again on each play to pick up new widgets; those added earlier, by hand or by a
    // former run, stay in the list.
    auto widgets = animateChildren
                       ? get_gameObject()->GetComponentsInChildren<UIWidget>(includeInactive)
                       : get_gameObject()->GetComponents<UIWidget>();
    for (const auto& w : widgets) {
        if (!IsAlive(w) || std::any_of(_excludedWidgets.begin(), _excludedWidgets.end(),
                                       [&](const auto& x) { return x.Get() == w.Get(); }))
            continue;
        AddWidget(w);
    }
}

void UIAnimationAlpha::OnUpdate(float f) {
    const float a = Mix(from, to, f);
    for (const auto& [widget, original] : _widgets) {
        if (!IsAlive(widget))
            continue;
        // The current colour is read again so that only alpha is replaced and tints set by other
        // code during the run survive.
        OndraEngine::Color c = widget->get_color();
        // Halfway from 0 to 1, a widget that began at alpha 0.8 gets 0.4 when multiplying and 0.5
        // otherwise.
        c.a = multiplyOriginal ? a * original.a : a;
        SetWidgetColor(*widget, c);
    }
}

FERROX_DESCRIBE(UIAnimationAlpha) {
    // Setup is overloaded, so each registration below needs a cast to choose its signature; both
    // are bound under the same name.
    VORN_UIANIMATIONALPHA_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<ferrox::Ref<UIAnimationAlpha> (UIAnimationAlpha::*)(
        float, float, float, EasingType)>(&UIAnimationAlpha::Setup)>("Setup");
    builder.Def<static_cast<ferrox::Ref<UIAnimationAlpha> (UIAnimationAlpha::*)(
        float, float, float, float, EasingType)>(&UIAnimationAlpha::Setup)>("Setup");
    FERROX_METHOD(builder, ExcludeWidget);
    FERROX_METHOD(builder, AddWidget);
}

// Panel alpha

ferrox::Ref<UIPanel> UIAnimationAlphaPanel::get_panel() {
    // Looked up again while there is no live panel, so a panel added after Setup is still found.
    if (!IsAlive(_panel))
        _panel = get_gameObject()->GetComponent<UIPanel>();
    return _panel;
}

ferrox::Ref<UIAnimationAlphaPanel> UIAnimationAlphaPanel::Setup(float to_, float delay, float d,
                                                                EasingType e) {
    // As with widgets, the start is fixed at Setup time, and stays as it was if there is no panel.
    if (auto panel = get_panel(); IsAlive(panel))
        from = panel->get_alpha();
    return Setup(from, to_, delay, d, e);
}

ferrox::Ref<UIAnimationAlphaPanel> UIAnimationAlphaPanel::Setup(float from_, float to_, float delay,
                                                                float d, EasingType e) {
    from = from_;
    to = to_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}

void UIAnimationAlphaPanel::OnPlay() {
    // Taken afresh on each play, unlike the widget version, which keeps the first colour it saw.
    if (auto panel = get_panel(); IsAlive(panel))
        _original = panel->get_alpha();
}

void UIAnimationAlphaPanel::OnUpdate(float f) {
    // Both the factor and the result are clamped, so an overshooting easing rests at the end value
    // here. The original is multiplied in afterwards: at a factor of 1.1 from 0 to 1, a panel that
    // began at 0.6 ends at 0.6.
    float a = Clamp01(Mix(from, to, Clamp01(f)));
    if (auto panel = get_panel(); IsAlive(panel)) {
        if (multiplyOriginal)
            a *= _original;
        panel->set_alpha(a);
    }
}

FERROX_DESCRIBE(UIAnimationAlphaPanel) {
    VORN_UIANIMATIONALPHAPANEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_panel);
    builder.Def<static_cast<ferrox::Ref<UIAnimationAlphaPanel> (UIAnimationAlphaPanel::*)(
        float, float, float, EasingType)>(&UIAnimationAlphaPanel::Setup)>("Setup");
    builder.Def<static_cast<ferrox::Ref<UIAnimationAlphaPanel> (UIAnimationAlphaPanel::*)(
        float, float, float, float, EasingType)>(&UIAnimationAlphaPanel::Setup)>("Setup");
}

// Colour

ferrox::Ref<UIAnimationColor> UIAnimationColor::Setup(OndraEngine::Color from_,
                                                      OndraEngine::Color to_, float delay, float d,
                                                      EasingType e) {
    from = from_;
    to = to_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}

void UIAnimationColor::OnPlay() {
    // Found anew on each play, together with the colour that OnStop may put back; a missing widget
    // turns the whole run into a no-op.
    _widget = get_gameObject()->GetComponent<UIWidget>();
    if (IsAlive(_widget))
        _originalColor = _widget->get_color();
}

void UIAnimationColor::OnUpdate(float f) {
    if (IsAlive(_widget))
        SetWidgetColor(*_widget, OndraEngine::Color::Lerp(from, to, f));
}

void UIAnimationColor::OnStop() {
    // Uses the colour from the latest OnPlay, so whatever tint the run reached is discarded when
    // restoring is switched on.
    if (IsAlive(_widget) && restoreOriginalColor)
        _widget->set_color(_originalColor);
}

FERROX_DESCRIBE(UIAnimationColor) {
    VORN_UIANIMATIONCOLOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

// Move

ferrox::Ref<OndraEngine::Transform> UIAnimationMove::get_cachedTransform() {
    return Cached(_transform, *this);
}

// Depends on a subclass having set positionFrom and positionTo in its OnPlay. Only x and y are
// blended; z is read from the transform each time, so other code may change the depth during a
// run.
void UIAnimationMove::OnUpdate(float f) {
    auto t = get_cachedTransform();
    Vector3 p = t->get_localPosition();
    p.x = Mix(positionFrom.x, positionTo.x, f);
    p.y = Mix(positionFrom.y, positionTo.y, f);
    t->set_localPosition(p);
}

FERROX_DESCRIBE(UIAnimationMove) {
    VORN_UIANIMATIONMOVE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_cachedTransform);
}

namespace {
// Local coordinates, the same space in which OnUpdate writes.
Vector2 HereXY(UIAnimationMove& move) {
    const Vector3 p = move.get_cachedTransform()->get_localPosition();
    return {p.x, p.y};
}
} // namespace

ferrox::Ref<UIAnimationMoveAbsolute>
UIAnimationMoveAbsolute::Setup(Vector2 from_, Vector2 to_, float delay, float d, EasingType e) {
    from = from_;
    to = to_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}

ferrox::Ref<UIAnimationMoveAbsolute> UIAnimationMoveAbsolute::Setup(Vector2 to_, float delay,
                                                                    float d, EasingType e) {
    // The start is where the object stands at Setup. If it is moved before the run begins, it
    // jumps back to this point, whereas the delta player reads its start in OnPlay.
    return Setup(HereXY(*this), to_, delay, d, e);
}

void UIAnimationMoveAbsolute::OnPlay() {
    // Copied at play time, so edits to from and to after a run has begun wait for the next one.
    positionFrom = from;
    positionTo = to;
}

FERROX_DESCRIBE(UIAnimationMoveAbsolute) {
    VORN_UIANIMATIONMOVEABSOLUTE_FIELDS(FERROX_RECORD_FIELD)
    using Self = UIAnimationMoveAbsolute;
    builder
        .Def<static_cast<ferrox::Ref<Self> (Self::*)(Vector2, Vector2, float, float, EasingType)>(
            &Self::Setup)>("Setup");
    builder.Def<static_cast<ferrox::Ref<Self> (Self::*)(Vector2, float, float, EasingType)>(
        &Self::Setup)>("Setup");
}

ferrox::Ref<UIAnimationMoveDelta> UIAnimationMoveDelta::Setup(float dx, float dy, float delay,
                                                              float d, EasingType e) {
    // Building the vector selects the other overload, which holds the real work.
    return Setup(Vector2{dx, dy}, delay, d, e);
}
ferrox::Ref<UIAnimationMoveDelta> UIAnimationMoveDelta::Setup(Vector2 delta_, float delay, float d,
                                                              EasingType e) {
    delta = delta_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}
void UIAnimationMoveDelta::OnPlay() {
    // From (10, 20) with a delta of (5, 0) the run ends at (15, 20). The place is read on each
    // play, so a second full run continues to (20, 20).
    const Vector2 p = HereXY(*this);
    positionFrom = p;
    positionTo = {p.x + delta.x, p.y + delta.y};
}

FERROX_DESCRIBE(UIAnimationMoveDelta) {
    VORN_UIANIMATIONMOVEDELTA_FIELDS(FERROX_RECORD_FIELD)
    using Self = UIAnimationMoveDelta;
    builder.Def<static_cast<ferrox::Ref<Self> (Self::*)(float, float, float, float, EasingType)>(
        &Self::Setup)>("Setup");
    builder.Def<static_cast<ferrox::Ref<Self> (Self::*)(Vector2, float, float, EasingType)>(
        &Self::Setup)>("Setup");
}

ferrox::Ref<UIAnimationMoveHere> UIAnimationMoveHere::Setup(float dx, float dy, float delay,
                                                            float d, EasingType e) {
    return Setup(Vector2{dx, dy}, delay, d, e);
}
ferrox::Ref<UIAnimationMoveHere> UIAnimationMoveHere::Setup(Vector2 delta_, float delay, float d,
                                                            EasingType e) {
    delta = delta_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}
void UIAnimationMoveHere::OnPlay() {
    // The reverse of the delta player: it starts at the offset place and arrives where the object
    // stood. At (10, 20) with a delta of (5, 0) it runs from (15, 20) back to (10, 20), so
    // repeating a completed run gives the same movement.
    const Vector2 p = HereXY(*this);
    positionFrom = {p.x + delta.x, p.y + delta.y};
    positionTo = p;
}

FERROX_DESCRIBE(UIAnimationMoveHere) {
    // Shares the delta player's field list, so a field added there has to make sense for both.
    VORN_UIANIMATIONMOVEDELTA_FIELDS(FERROX_RECORD_FIELD)
    using Self = UIAnimationMoveHere;
    builder.Def<static_cast<ferrox::Ref<Self> (Self::*)(float, float, float, float, EasingType)>(
        &Self::Setup)>("Setup");
    builder.Def<static_cast<ferrox::Ref<Self> (Self::*)(Vector2, float, float, EasingType)>(
        &Self::Setup)>("Setup");
}

// Scale

ferrox::Ref<OndraEngine::Transform> UIAnimationScale::get_cachedTransform() {
    return Cached(_transform, *this);
}

// Writes all three axes; the subclasses give z the same start and end so that it stays as it was.
void UIAnimationScale::OnUpdate(float f) {
    get_cachedTransform()->set_localScale({Mix(scaleFrom.x, scaleTo.x, f),
                                           Mix(scaleFrom.y, scaleTo.y, f),
                                           Mix(scaleFrom.z, scaleTo.z, f)});
}

FERROX_DESCRIBE(UIAnimationScale) {
    VORN_UIANIMATIONSCALE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_cachedTransform);
}

// Generates the four Setup overloads and the runtime description for a scale player, since the two
// kinds differ only in OnPlay. The plain float forms apply one number to both axes, and the forms
// without a start begin at 1. The parameter is spelled Self_ so that the helper Self can still be
// called in the body.
#define VORN_SCALE_SETUPS(Self_)                                                                   \
    ferrox::Ref<Self_> Self_::Setup(float to_, float delay, float d, EasingType e) {               \
        return Setup(1.0f, to_, delay, d, e);                                                      \
    }                                                                                              \
    ferrox::Ref<Self_> Self_::Setup(float from_, float to_, float delay, float d, EasingType e) {  \
        return Setup(Vector2{from_, from_}, Vector2{to_, to_}, delay, d, e);                       \
    }                                                                                              \
    ferrox::Ref<Self_> Self_::Setup(Vector2 from_, Vector2 to_, float delay, float d,              \
                                    EasingType e) {                                                \
        from = from_;                                                                              \
        to = to_;                                                                                  \
        UIAnimation::Setup(delay, d, e);                                                           \
        return Self(this);                                                                         \
    }                                                                                              \
    ferrox::Ref<Self_> Self_::Setup(Vector2 to_, float delay, float d, EasingType e) {             \
        return Setup(Vector2{1.0f, 1.0f}, to_, delay, d, e);                                       \
    }                                                                                              \
    FERROX_DESCRIBE(Self_) {                                                                       \
        VORN_UIANIMATIONSCALEXY_FIELDS(FERROX_RECORD_FIELD)                                        \
        builder.Def<static_cast<ferrox::Ref<Self_> (Self_::*)(float, float, float, EasingType)>(   \
            &Self_::Setup)>("Setup");                                                              \
        builder.Def<static_cast<ferrox::Ref<Self_> (Self_::*)(                                     \
            float, float, float, float, EasingType)>(&Self_::Setup)>("Setup");                     \
        builder.Def<static_cast<ferrox::Ref<Self_> (Self_::*)(                                     \
            Vector2, Vector2, float, float, EasingType)>(&Self_::Setup)>("Setup");                 \
        builder.Def<static_cast<ferrox::Ref<Self_> (Self_::*)(Vector2, float, float, EasingType)>( \
            &Self_::Setup)>("Setup");                                                              \
    }

VORN_SCALE_SETUPS(UIAnimationScaleAbsolute)
VORN_SCALE_SETUPS(UIAnimationScaleRelative)
#undef VORN_SCALE_SETUPS

void UIAnimationScaleAbsolute::OnPlay() {
    // The end points are the given scales themselves; only z comes from the object, because from
    // and to have no third axis.
    const Vector3 s = get_cachedTransform()->get_localScale();
    scaleFrom = {from.x, from.y, s.z};
    scaleTo = {to.x, to.y, s.z};
}

void UIAnimationScaleRelative::OnPlay() {
    const Vector3 s = get_cachedTransform()->get_localScale();
    // The given values are factors on the scale found at play time: an object at 2 animated from
    // 0.5 to 1 runs from 1 to 2. As the scale is read on each play, a run that ends on a factor
    // other than 1 changes the basis of the next.
    scaleFrom = {from.x * s.x, from.y * s.y, s.z};
    scaleTo = {to.x * s.x, to.y * s.y, s.z};
}

// Rotation

ferrox::Ref<UIAnimationRotation> UIAnimationRotation::Setup(Vector3 from_, Vector3 to_, float delay,
                                                            float d, EasingType e) {
    from = from_;
    to = to_;
    UIAnimation::Setup(delay, d, e);
    return Self(this);
}

void UIAnimationRotation::OnUpdate(float f) {
    // Angles are blended one by one, with no search for the shorter way: 0 to 720 makes two full
    // turns, and 350 to 10 passes through 180.
    Cached(_transform, *this)
        ->set_localEulerAngles({Mix(from.x, to.x, f), Mix(from.y, to.y, f), Mix(from.z, to.z, f)});
}

FERROX_DESCRIBE(UIAnimationRotation) {
    VORN_UIANIMATIONROTATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

// Flip-book

FERROX_DESCRIBE(UIAnimationFrame) {
    VORN_UIANIMATIONFRAME_FIELDS(FERROX_RECORD_FIELD)
}

// Ignores an index out of range and an empty or dead entry. OnUpdate relies on this when it hides
// frame -1, which stands for none shown yet.
void UIAnimationFrameByFrame::ToggleFrame(std::int32_t i, bool toggle) {
    if (!frames || i < 0 || i >= frames.Length())
        return;
    if (ferrox::Ref<UIAnimationFrame> frame = frames[i]; frame && IsAlive(frame->gameObject))
        frame->gameObject->SetActive(toggle);
}

void UIAnimationFrameByFrame::OnPlay() {
    _totalFrames = 0;
    if (frames)
        for (std::int32_t i = 0; i < frames.Length(); ++i) {
            // An empty entry adds no time but keeps its index.
            if (frames[i])
                _totalFrames += frames[i]->framesToShow;
            ToggleFrame(i, false);
        }
    // Matches no real index, so the first update is sure to switch a frame on.
    _currentFrame = -1;
}

void UIAnimationFrameByFrame::OnUpdate(float f) {
    if (!frames)
        return;
    // Maps progress to a count from 1 to the total. With frames shown for 2, 1 and 3 the total is
    // 6, and a factor of 0.5 gives 3.5, rounded to 4.
    std::int32_t n = static_cast<std::int32_t>(
        std::round(Mix(1.0f, static_cast<float>(_totalFrames), Clamp01(f))));
    for (std::int32_t i = 0; i < frames.Length(); ++i) {
        // Uses up the count frame by frame until it reaches zero or less: in that example 4
        // becomes 2, then 1, then -2, so the third frame is shown.
        n -= frames[i] ? frames[i]->framesToShow : 0;
        if (n > 0)
            continue;
        // Objects are switched only when the frame changes, with the old one hidden before the new
        // one appears.
        if (i != _currentFrame) {
            ToggleFrame(_currentFrame, false);
            ToggleFrame(i, true);
            _currentFrame = i;
        }
        return;
    }
}

void UIAnimationFrameByFrame::OnStop() {
    // Hides the last frame too, so nothing of the flip-book remains visible after a stop.
    if (frames)
        for (std::int32_t i = 0; i < frames.Length(); ++i)
            ToggleFrame(i, false);
}

FERROX_DESCRIBE(UIAnimationFrameByFrame) {
    VORN_UIANIMATIONFRAMEBYFRAME_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleFrame);
}

// Custom field

void UIAnimationCustomFieldBase::OnPlay() {
    // Cleared first, so that a run whose component or field name is missing does not write through
    // handles from an earlier run.
    _propertyInfo = nullptr;
    _fieldInfo = nullptr;
    if (!IsAlive(component) || !field)
        return;
    auto type = ferrox::TypeObjectOf(component->GetClass());
    const std::string name = field->ToUtf8();
    constexpr auto flags =
        System::Reflection::BindingFlags::Public | System::Reflection::BindingFlags::Instance;
    // Both kinds are looked up by name, limited to public instance members, and Apply chooses
    // between them. Doing it once per play keeps the name search out of the updates.
    _propertyInfo = System::Reflection::GetProperty(type.Get(), name, flags);
    _fieldInfo = System::Reflection::GetField(type.Get(), name, flags);
}

void UIAnimationCustomFieldBase::Apply(ferrox::ObjectRef value) {
    // A writable property comes first; a read-only one falls through to a field of the same name.
    // If neither was found, the value is dropped without an error.
    if (_propertyInfo && _propertyInfo->get_CanWrite())
        _propertyInfo->SetValue(ferrox::Ref<System::Object>(component.Get()), std::move(value));
    else if (_fieldInfo)
        _fieldInfo->SetValue(ferrox::Ref<System::Object>(component.Get()), std::move(value));
}

FERROX_DESCRIBE(UIAnimationCustomFieldBase) {
    // Taking offsets in a class that is not standard layout makes GCC warn, so the warning is
    // silenced for these two fields only.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("component", static_cast<std::uint32_t>(offsetof(FerroxSelf, component)),
                     ferrox::TypeOf<ferrox::Ref<OndraEngine::Component>>(), ferrox::kFieldPublic);
    builder.AddField("field", static_cast<std::uint32_t>(offsetof(FerroxSelf, field)),
                     ferrox::TypeOf<ferrox::Ref<System::String>>(), ferrox::kFieldPublic);
    _Pragma("GCC diagnostic pop");
}

OndraEngine::Color UIAnimationCustomFieldColor::GetValue(OndraEngine::Color a, OndraEngine::Color b,
                                                         float f) {
    // Channels are blended without clamping, alpha included, so an overshooting factor can leave
    // the 0 to 1 range.
    return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}
float UIAnimationCustomFieldFloat::GetValue(float a, float b, float f) {
    return Mix(a, b, f);
}
std::int32_t UIAnimationCustomFieldInt::GetValue(std::int32_t a, std::int32_t b, float f) {
    // Rounds rather than truncates, with halves going away from zero: halfway from 0 to 3 is 1.5
    // and gives 2. The blend runs in float, so whole numbers above 16777216 may lose their last
    // digits.
    return static_cast<std::int32_t>(
        std::round(Mix(static_cast<float>(a), static_cast<float>(b), f)));
}
Vector3 UIAnimationCustomFieldVector3::GetValue(Vector3 a, Vector3 b, float f) {
    return {Mix(a.x, b.x, f), Mix(a.y, b.y, f), Mix(a.z, b.z, f)};
}

// These kinds add no recorded fields or methods of their own; component and field are described
// once, on the shared base.
FERROX_DESCRIBE(UIAnimationCustomFieldColor) {}
FERROX_DESCRIBE(UIAnimationCustomFieldFloat) {}
FERROX_DESCRIBE(UIAnimationCustomFieldInt) {}
FERROX_DESCRIBE(UIAnimationCustomFieldVector3) {}

void RegisterPlayerClasses(ferrox::Image& image, const char* ns) {
    ferrox::RegisterClass<UIAnimationAlpha>(image, ns);
    ferrox::RegisterClass<UIAnimationAlphaPanel>(image, ns);
    ferrox::RegisterClass<UIAnimationColor>(image, ns);
    ferrox::RegisterClass<UIAnimationMove>(image, ns);
    ferrox::RegisterClass<UIAnimationMoveAbsolute>(image, ns);
    ferrox::RegisterClass<UIAnimationMoveDelta>(image, ns);
    ferrox::RegisterClass<UIAnimationMoveHere>(image, ns);
    ferrox::RegisterClass<UIAnimationScale>(image, ns);
    ferrox::RegisterClass<UIAnimationScaleAbsolute>(image, ns);
    ferrox::RegisterClass<UIAnimationScaleRelative>(image, ns);
    ferrox::RegisterClass<UIAnimationRotation>(image, ns);
    // Registered under a nested-type name that differs from the C++ class name, so a lookup by
    // name at run time has to use this form.
    ferrox::RegisterClass<UIAnimationFrame>(image, ns, "UIAnimationFrameByFrame/Frame");
    ferrox::RegisterClass<UIAnimationFrameByFrame>(image, ns);
    ferrox::RegisterClass<UIAnimationCustomFieldBase>(image, ns);
    ferrox::RegisterClass<UIAnimationCustomFieldColor>(image, ns);
    ferrox::RegisterClass<UIAnimationCustomFieldFloat>(image, ns);
    ferrox::RegisterClass<UIAnimationCustomFieldInt>(image, ns);
    ferrox::RegisterClass<UIAnimationCustomFieldVector3>(image, ns);
}

} // namespace Vorn::UIAnimation
