/*
 * Plays curves against the real-time clock: Play stamps the starting moment, Update turns the time
 * since then into a curve time, and Sample mirrors it for backward play before SampleCurves writes
 * the values out. The range to play comes from the key times of the enabled curves and is worked
 * out once by Init. CollectElements finds targets and starting values, so it belongs before Play;
 * Start runs the two in that order. A group passes calls on to its members and counts their finish
 * events to raise its own.
 */
#include "UI/Animation/UIAnimationCurves.h"

#include "UI/Animation/Materials/MaterialComponents.h"
#include "UI/Animation/WidgetVisibility.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

using OndraEngine::IsAlive;

// std::round ignores the current rounding mode: 2.5 gives 3 and -2.5 gives -3. The rounded value
// has to fit in 32 bits for the cast to be defined.
std::int32_t RoundAway(float v) {
    return static_cast<std::int32_t>(std::round(v));
}

namespace {

float Now() {
    // Because this clock is real time, TimeScale is the factor these animations apply to it
    // themselves.
    return OndraEngine::Time::get_realtimeSinceStartup();
}

float Eval(const ferrox::Ref<OndraEngine::AnimationCurve>& curve, float t) {
    // A channel that is switched on but has no curve raises here, at the first sample. It gets
    // past Init, since ExtendAnimationTime skips a null curve.
    if (!curve)
        ferrox::RaiseNullReference();
    return curve->Evaluate(t);
}

void Extend(const ferrox::Ref<OndraEngine::AnimationCurve>& curve, bool enabled, float& start,
            float& end) {
    // A channel that is switched off must not stretch the range, or the animation would run on and
    // report its end late for keys nobody sees.
    if (enabled)
        UIAnimationCurvesBase::ExtendAnimationTime(curve.Get(), start, end);
}

} // namespace

// UIAnimationCurvesBase

void UIAnimationCurvesBase::Init() {
    // Awake and CollectElements both lead here, so the flag keeps the work to one run. Curves
    // changed afterwards need a direct call to CalculateAnimationTime.
    if (_initialized)
        return;
    _initialized = true;
    _transform = get_transform();
    CalculateAnimationTime();
}

void UIAnimationCurvesBase::CalculateAnimationTime() {
    // Both ends start at zero, so the range always contains 0. Keys from 0.5 to 2 give start 0,
    // end 2 and duration 2; keys from -0.5 to 1 give a duration of 1.5.
    _curvesStartTime = 0.0f;
    _curvesEndTime = 0.0f;
    CalculateCurvesTime();
    _curvesDuration = _curvesEndTime - _curvesStartTime;
}

void UIAnimationCurvesBase::ExtendAnimationTime(OndraEngine::AnimationCurve* curve, float& start,
                                                float& end) {
    // An empty curve must leave here, because the first and last key are indexed below.
    if (!curve || curve->length() == 0)
        return;
    auto keys = curve->GetKeys();
    // Looking at just the two outer keys relies on the keys being in time order.
    start = std::min(start, keys[0].m_Time);
    end = std::max(end, keys[keys.Length() - 1].m_Time);
}

void UIAnimationCurvesBase::Play(std::int32_t direction) {
    // A handler or a sample may drop the last outside reference to this object; the local one
    // keeps it alive until the method returns.
    ferrox::Ref<UIAnimationCurvesBase> keep(this);
    _playTime = Now();
    _curvesTime = _curvesStartTime;
    // Has to be set before the Sample call below, which reads it to choose the end to start from.
    _direction = direction;
    _finished = false;
    _playing = true;
    // Shows the first pose at once, even while Delay still holds Update back.
    Sample(_curvesTime);
    // The delegate is invoked through its own reference, so a handler that unsubscribes and
    // thereby replaces OnPlay does not release the one being run.
    if (OnPlay)
        ferrox::Ref<CurvesEvent>(OnPlay)->Invoke();
}

void UIAnimationCurvesBase::Sample(float t) {
    // Only -1 mirrors; other values play forwards. With a range from 0 to 2, time 0.5 is sampled
    // at 1.5.
    if (_direction == -1)
        t = _curvesDuration - t;
    SampleCurves(t);
}

void UIAnimationCurvesBase::SetRelativeTime(float r) {
    // Moves the start stamp back so that Update carries on from the new place. With duration 2,
    // start 0, no Delay and TimeScale 1, r = 0.25 puts the stamp half a second ago and the curve
    // time at 0.5.
    _playTime = Now() - r * _curvesDuration;
    _curvesTime = r * _curvesDuration + _curvesStartTime;
    Sample(_curvesTime);
}

void UIAnimationCurvesBase::SetTime(float t) {
    // Same idea as SetRelativeTime, with t in seconds from the start of the range.
    _playTime = Now() - t;
    _curvesTime = t + _curvesStartTime;
    Sample(_curvesTime);
}

float UIAnimationCurvesBase::GetRelativeTime() const {
    // Curves without keys leave the duration at zero; the answer is then 0 instead of a division
    // by zero.
    return _curvesDuration == 0.0f ? 0.0f : _curvesTime / _curvesDuration;
}

void UIAnimationCurvesBase::add_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    OnFinish = ferrox::corlib::Combine(OnFinish, handler);
}
void UIAnimationCurvesBase::remove_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    OnFinish = ferrox::corlib::Remove(OnFinish, handler);
}
void UIAnimationCurvesBase::add_OnPlay(ferrox::Ref<CurvesEvent> handler) {
    OnPlay = ferrox::corlib::Combine(OnPlay, handler);
}
void UIAnimationCurvesBase::remove_OnPlay(ferrox::Ref<CurvesEvent> handler) {
    OnPlay = ferrox::corlib::Remove(OnPlay, handler);
}

void UIAnimationCurvesBase::UpdateSelf() {
    // PlayForever skips this branch, so the time grows past the last key and the curve itself
    // decides what it yields there.
    if (!PlayForever && _curvesTime >= _curvesEndTime) {
        // Frames seldom land on the end: at 2.03 of a range ending at 2, the time is pulled back
        // so the last pose is the exact end value.
        _curvesTime = _curvesEndTime;
        _finished = true;
        _playing = false;
        Sample(_curvesEndTime);
        // Raised after the flags are set and the last pose is written, so a handler may call Play
        // again and its new state is not overwritten.
        if (OnFinish)
            ferrox::Ref<CurvesEvent>(OnFinish)->Invoke();
        return;
    }
    Sample(_curvesTime);
}

void UIAnimationCurvesBase::Start() {
    // Collecting comes first because Play samples immediately and needs the targets and starting
    // values.
    if (PlayOnStart) {
        CollectElements();
        Play(1);
    }
}

void UIAnimationCurvesBase::Update() {
    if (!_playing || _finished)
        return;
    // The factor covers the whole span since Play and so shortens the delay too: with TimeScale 2,
    // a Delay of 1 is over after half a real second.
    const float elapsed = (Now() - _playTime) * TimeScale;
    if (elapsed < Delay)
        return;
    const float t = elapsed - Delay + _curvesStartTime;
    // Nothing has moved since the last sample, so writing the same pose again is skipped.
    if (t == _curvesTime)
        return;
    _curvesTime = t;
    // UpdateSelf may raise OnFinish, whose handlers can let go of this object.
    ferrox::Ref<UIAnimationCurvesBase> keep(this);
    UpdateSelf();
}

FERROX_DESCRIBE(UIAnimationCurvesBase) {
    VORN_UIANIMATIONCURVESBASE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("TimeScale", &TimeScale);
    // Play is overloaded, so a cast has to pick each version; both are registered under the same
    // name.
    builder.Def<static_cast<void (UIAnimationCurvesBase::*)()>(&UIAnimationCurvesBase::Play)>(
        "Play");
    builder.Def<static_cast<void (UIAnimationCurvesBase::*)(std::int32_t)>(
        &UIAnimationCurvesBase::Play)>("Play");
    FERROX_METHOD(builder, Stop);
    FERROX_METHOD(builder, get_Playing);
    FERROX_METHOD(builder, get_Finished);
    FERROX_METHOD(builder, get_Direction);
    FERROX_METHOD(builder, set_Direction);
    FERROX_METHOD(builder, Sample);
    FERROX_METHOD(builder, SetRelativeTime);
    FERROX_METHOD(builder, SetTime);
    FERROX_METHOD(builder, GetRelativeTime);
    FERROX_METHOD(builder, CalculateAnimationTime);
    FERROX_METHOD(builder, add_OnFinish);
    FERROX_METHOD(builder, remove_OnFinish);
    FERROX_METHOD(builder, add_OnPlay);
    FERROX_METHOD(builder, remove_OnPlay);
    FERROX_METHOD(builder, CalculateCurvesTime, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, SampleCurves, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, CollectElements, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Init, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Awake, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, UpdateSelf, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}

// Position

void UIAnimationCurvesPosition::CalculateCurvesTime() {
    Extend(PositionX, AnimatePositionX, _curvesStartTime, _curvesEndTime);
    Extend(PositionY, AnimatePositionY, _curvesStartTime, _curvesEndTime);
}

void UIAnimationCurvesPosition::SampleCurves(float t) {
    auto transform = get_transform();
    // Starting from the current position keeps z and any axis that is switched off.
    OndraEngine::Vector3 p = transform->get_localPosition();
    if (AnimatePositionX)
        p.x = Eval(PositionX, t) + (Relative ? _initialPosition.x : 0.0f);
    if (AnimatePositionY)
        p.y = Eval(PositionY, t) + (Relative ? _initialPosition.y : 0.0f);
    transform->set_localPosition(p);
}

void UIAnimationCurvesPosition::CollectElements() {
    // This override replaces the base version, which is what would otherwise call Init.
    Init();
    // Taken anew at each call: collecting while the object is displaced makes that displaced
    // position the base for Relative.
    _initialPosition = get_transform()->get_localPosition();
}

FERROX_DESCRIBE(UIAnimationCurvesPosition) {
    VORN_UIANIMATIONCURVESPOSITION_FIELDS(FERROX_RECORD_FIELD)
}

// Rotation

void UIAnimationCurvesRotation::CalculateCurvesTime() {
    Extend(RotationX, AnimateRotationX, _curvesStartTime, _curvesEndTime);
    Extend(RotationY, AnimateRotationY, _curvesStartTime, _curvesEndTime);
    Extend(RotationZ, AnimateRotationZ, _curvesStartTime, _curvesEndTime);
}

void UIAnimationCurvesRotation::SampleCurves(float t) {
    auto transform = get_transform();
    // Axes that are switched off keep the angle read back from the current rotation; the others
    // are replaced outright, with no relative mode.
    OndraEngine::Vector3 e = transform->get_localRotation().eulerAngles();
    if (AnimateRotationX)
        e.x = Eval(RotationX, t);
    if (AnimateRotationY)
        e.y = Eval(RotationY, t);
    if (AnimateRotationZ)
        e.z = Eval(RotationZ, t);
    transform->set_localRotation(OndraEngine::Quaternion::Euler(e));
}

FERROX_DESCRIBE(UIAnimationCurvesRotation) {
    VORN_UIANIMATIONCURVESROTATION_FIELDS(FERROX_RECORD_FIELD)
}

// Scale

void UIAnimationCurvesScale::CalculateCurvesTime() {
    Extend(ScaleX, AnimateScaleX, _curvesStartTime, _curvesEndTime);
    Extend(ScaleY, AnimateScaleY, _curvesStartTime, _curvesEndTime);
}

void UIAnimationCurvesScale::SampleCurves(float t) {
    auto transform = get_transform();
    // Read first so that z and a disabled axis survive the write below.
    OndraEngine::Vector3 s = transform->get_localScale();
    if (AnimateScaleX)
        s.x = Eval(ScaleX, t);
    if (AnimateScaleY)
        s.y = Eval(ScaleY, t);
    transform->set_localScale(s);
}

FERROX_DESCRIBE(UIAnimationCurvesScale) {
    VORN_UIANIMATIONCURVESSCALE_FIELDS(FERROX_RECORD_FIELD)
}

// Widget size

void UIAnimationCurvesWidgetSize::CalculateCurvesTime() {
    Extend(SizeX, AnimateSizeX, _curvesStartTime, _curvesEndTime);
    Extend(SizeY, AnimateSizeY, _curvesStartTime, _curvesEndTime);
}

void UIAnimationCurvesWidgetSize::SampleCurves(float t) {
    if (!IsAlive(_widget))
        return;
    // Relative adds to the starting size and does not multiply it: width 100 and curve value 0.5
    // give 100.5, rounded to 101.
    if (AnimateSizeX)
        _widget->set_width(RoundAway(Eval(SizeX, t) + (Relative ? _initialSize.x : 0.0f)));
    if (AnimateSizeY)
        _widget->set_height(RoundAway(Eval(SizeY, t) + (Relative ? _initialSize.y : 0.0f)));
}

void UIAnimationCurvesWidgetSize::CollectElements() {
    Init();
    // A live widget is kept, so the component search runs only when there is none; the size below
    // is read again either way.
    if (!IsAlive(_widget))
        _widget = get_gameObject()->GetComponent<UIWidget>();
    if (IsAlive(_widget))
        _initialSize = {static_cast<float>(_widget->get_width()),
                        static_cast<float>(_widget->get_height())};
}

FERROX_DESCRIBE(UIAnimationCurvesWidgetSize){
    VORN_UIANIMATIONCURVESWIDGETSIZE_FIELDS(FERROX_RECORD_FIELD)}

// Colour

ferrox::Ref<UIAnimationCurvesWidgetColor> UIAnimationCurvesWidgetColor::New(
    ferrox::Ref<UIWidget> widget) {
    auto element = ferrox::New<UIAnimationCurvesWidgetColor>();
    // Must come before the next line, which moves the reference out of widget.
    element->_baseColor = widget->get_color();
    element->_widget = std::move(widget);
    return element;
}

void UIAnimationCurvesWidgetColor::SetColor(OndraEngine::Color color) {
    // The product works per channel: alpha 0.5 on a base alpha of 0.8 gives 0.4.
    if (IsAlive(_widget))
        Vorn::UIAnimation::SetWidgetColor(*_widget, color * _baseColor);
}

FERROX_DESCRIBE(UIAnimationCurvesWidgetColor) {
    VORN_WIDGETCOLOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetBaseColor);
    FERROX_METHOD(builder, SetColor);
    FERROX_METHOD(builder, get_Widget);
}

void UIAnimationCurvesColor::CalculateCurvesTime() {
    Extend(ColorR, AnimateColorR, _curvesStartTime, _curvesEndTime);
    Extend(ColorG, AnimateColorG, _curvesStartTime, _curvesEndTime);
    Extend(ColorB, AnimateColorB, _curvesStartTime, _curvesEndTime);
    Extend(ColorA, AnimateColorA, _curvesStartTime, _curvesEndTime);
}

void UIAnimationCurvesColor::SampleCurves(float t) {
    // White is neutral in the multiplication, so a channel that is switched off leaves the
    // widget's own value.
    OndraEngine::Color c(1.0f, 1.0f, 1.0f, 1.0f);
    if (AnimateColorR)
        c.r = Eval(ColorR, t);
    if (AnimateColorG)
        c.g = Eval(ColorG, t);
    if (AnimateColorB)
        c.b = Eval(ColorB, t);
    if (AnimateColorA)
        c.a = Eval(ColorA, t);
    SetColor(c);
}

void UIAnimationCurvesColor::SetColor(OndraEngine::Color color) {
    for (std::int32_t i = 0; i < _elements->Count(); ++i)
        ferrox::Ref<UIAnimationCurvesWidgetColor>((*_elements)[i])->SetColor(color);
}

void UIAnimationCurvesColor::CollectElements() {
    // Without this, a second call would list each widget twice. The new entries take the widgets'
    // present colours as their base.
    _elements->Clear();
    // With no channel on, the list stays empty and later samples touch no widget.
    if (!AnimateColorR && !AnimateColorG && !AnimateColorB && !AnimateColorA)
        return;
    auto widgets = AnimateColorChildren ? get_gameObject()->GetComponentsInChildren<UIWidget>(true)
                                        : get_gameObject()->GetComponents<UIWidget>();
    for (const auto& w : widgets)
        if (IsAlive(w))
            _elements->Add(UIAnimationCurvesWidgetColor::New(w));
}

FERROX_DESCRIBE(UIAnimationCurvesColor) {
    VORN_UIANIMATIONCURVESCOLOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetColor);
}

// Blend with white

void UIAnimationCurvesBlendWithWhite::CalculateCurvesTime() {
    // There is no on/off flag for this curve, so it always counts towards the range.
    Extend(BlendFactor, true, _curvesStartTime, _curvesEndTime);
}

Vorn::UIAnimation::IOverridableMaterial* UIAnimationCurvesBlendWithWhite::Target() const {
    return IsAlive(_target) ? dynamic_cast<Vorn::UIAnimation::IOverridableMaterial*>(_target.Get())
                            : nullptr;
}

void UIAnimationCurvesBlendWithWhite::CollectElements() {
    // A live target means the copy is already installed; going on would make another one.
    if (Target())
        return;
    // The first behaviour that supports overriding is taken and the loop ends there.
    for (const auto& b : get_gameObject()->GetComponents<OndraEngine::FerroxBehaviour>()) {
        auto* target = dynamic_cast<Vorn::UIAnimation::IOverridableMaterial*>(b.Get());
        if (!target)
            continue;
        _target = ferrox::Ref<OndraEngine::Component>(b.Get());
        if (!IsAlive(BlendMaterial))
            ferrox::RaiseNullReference();
        // The copy is what gets changed, so other users of BlendMaterial do not see this texture
        // or factor.
        auto m = Vorn::UIAnimation::CopyMaterial(BlendMaterial.Get());
        // The texture is read before the override is installed, while the widget still draws with
        // its previous material.
        if (auto drawn = target->get_dynamicMaterial(); IsAlive(drawn))
            m->set_mainTexture(drawn->get_mainTexture().Get());
        target->set_overrideMaterial(m);
        return;
    }
}

void UIAnimationCurvesBlendWithWhite::SampleCurves(float t) {
    auto* target = Target();
    if (!target)
        return;
    auto drawn = target->get_dynamicMaterial();
    if (!IsAlive(drawn))
        return;
    // Inverted and held within 0 to 1: a curve value of 0.3 gives 0.7, and 1.2 gives -0.2, raised
    // to 0.
    const float v = std::clamp(1.0f - Eval(BlendFactor, t), 0.0f, 1.0f);
    const auto name = ferrox::NewString("_Factor");
    drawn->SetFloat(name.Get(), v);
    if (auto over = target->get_overrideMaterial(); IsAlive(over))
        over->SetFloat(name.Get(), v);
}

FERROX_DESCRIBE(UIAnimationCurvesBlendWithWhite) {
    VORN_UIANIMATIONCURVESBLENDWITHWHITE_FIELDS(FERROX_RECORD_FIELD)
}

// Group

void UIAnimationCurvesGroup::Awake() {
    if (!Curves)
        return;
    // One delegate bound to this group serves all the members; it is what makes HandleOnFinish
    // run.
    auto handler = CurvesEvent::Create<&UIAnimationCurvesGroup::HandleOnFinish>(
        ferrox::Ref<UIAnimationCurvesGroup>(this));
    for (const auto& member : Curves)
        if (IsAlive(member))
            member->add_OnFinish(handler);
}

void UIAnimationCurvesGroup::Play(std::int32_t direction) {
    // Cleared before any member starts, so finishes left from an interrupted run do not complete
    // this one early.
    _finishedCount = 0;
    if (!Curves)
        return;
    for (const auto& member : Curves)
        if (IsAlive(member))
            member->Play(direction);
}

void UIAnimationCurvesGroup::HandleOnFinish() {
    ++_finishedCount;
    // With three members, the first two finishes only raise the count and the third raises the
    // event. A member with PlayForever set adds nothing to the count.
    if (_finishedCount >= (Curves ? Curves.Length() : 0) && OnFinish)
        ferrox::Ref<CurvesEvent>(OnFinish)->Invoke();
}

void UIAnimationCurvesGroup::SetRelativeTime(float r) {
    if (Curves)
        for (const auto& member : Curves)
            if (IsAlive(member))
                member->SetRelativeTime(r);
}

void UIAnimationCurvesGroup::CollectElements() {
    if (Curves)
        for (const auto& member : Curves)
            if (IsAlive(member))
                member->CollectElements();
}

void UIAnimationCurvesGroup::add_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    OnFinish = ferrox::corlib::Combine(OnFinish, handler);
}
void UIAnimationCurvesGroup::remove_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    OnFinish = ferrox::corlib::Remove(OnFinish, handler);
}

FERROX_DESCRIBE(UIAnimationCurvesGroup) {
    VORN_UIANIMATIONCURVESGROUP_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, SetRelativeTime);
    FERROX_METHOD(builder, CollectElements);
    FERROX_METHOD(builder, HandleOnFinish);
    FERROX_METHOD(builder, add_OnFinish);
    FERROX_METHOD(builder, remove_OnFinish);
}
