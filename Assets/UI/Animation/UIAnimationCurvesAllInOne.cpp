/*
 * Drives position, scale, rotation and widget colour from up to thirteen curves read at one shared
 * time. Awake takes the base scale and works out the span of the enabled curves; Play stamps the
 * clock, and Update turns the real time since that stamp into a curve time, which Sample writes
 * out. The seeking methods move the stamp together with the curve time and sample at once. Colours
 * reach widgets only through the collected elements, so CollectElements has to run before colour
 * curves can show.
 */
#include "UI/Animation/UIAnimationCurvesAllInOne.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

using OndraEngine::IsAlive;

namespace {

// Play, the seeks and Update must all read this one clock, because Update subtracts the stamp the
// others leave in _playTime.
float CurvesClockNow() {
    return OndraEngine::Time::get_realtimeSinceStartup();
}

// A channel that is switched on without a curve raises a null reference here rather than being
// skipped. Sample asks only for channels whose flag is set, so the curves of unused channels may
// stay null.
float AllInOneEval(const AnimationCurveRef& curve, float t) {
    if (!curve)
        ferrox::RaiseNullReference();
    return curve->Evaluate(t);
}

} // namespace

void UIAnimationCurves::Awake() {
    _transform = get_transform();
    // Scale curves multiply this stored value. Reading the live scale in Sample instead would
    // compound: with a base of 2 and a curve at 0.5, the result must stay 1 on every frame, not
    // shrink to 0.5 on the next.
    _baseScale = _transform->get_localScale();
    CalculateAnimationTime();
}

void UIAnimationCurves::Start() {
    if (PlayOnStart) {
        // Has to come before Play, which samples at once: with no elements collected the first
        // colours would reach no widget. When PlayOnStart is off nothing is collected here, and
        // the caller has to do it.
        CollectElements();
        Play(1);
    }
}

// Both bounds begin at 0 and are then widened by each enabled curve, so disabled curves do not
// lengthen the run. Within this class only Awake calls it; after changing flags or curves, call it
// again or Update keeps the old end.
void UIAnimationCurves::CalculateAnimationTime() {
    _curvesStartTime = 0.0f;
    _curvesEndTime = 0.0f;
    // Pairs each flag with the address of its curve. A new channel needs a row here as well as its
    // own step in Sample, or its keys would not count towards the end time.
    const std::pair<bool, AnimationCurveRef*> curves[] = {
        {AnimatePositionX, &PositionX}, {AnimatePositionY, &PositionY},
        {AnimatePositionZ, &PositionZ}, {AnimateScaleX, &ScaleX},
        {AnimateScaleY, &ScaleY},       {AnimateScaleZ, &ScaleZ},
        {AnimateRotationX, &RotationX}, {AnimateRotationY, &RotationY},
        {AnimateRotationZ, &RotationZ}, {AnimateColorR, &ColorR},
        {AnimateColorG, &ColorG},       {AnimateColorB, &ColorB},
        {AnimateColorA, &ColorA}};
    for (const auto& [enabled, curve] : curves)
        if (enabled)
            ExtendAnimationTime(curve->Get(), _curvesStartTime, _curvesEndTime);
    _curvesDuration = _curvesEndTime - _curvesStartTime;
}

void UIAnimationCurves::Play(std::int32_t direction) {
    // Handlers of OnPlay may drop the last outside reference to this object; this one keeps it
    // alive until the method returns.
    ferrox::Ref<UIAnimationCurves> keep(this);
    _playTime = CurvesClockNow();
    _curvesTime = _curvesStartTime;
    _direction = direction;
    _finished = false;
    _playing = true;
    // Shows the first pose right away. Update does nothing until Delay has passed, so without this
    // the object would wait in its old pose.
    Sample(_curvesTime);
    // The temporary reference holds the delegate during the call, even if a handler changes OnPlay
    // meanwhile.
    if (OnPlay)
        ferrox::Ref<CurvesEvent>(OnPlay)->Invoke();
}

void UIAnimationCurves::Sample(float t) {
    // Backward play mirrors the time: with curves spanning 0 to 2, time 0.5 is read at 1.5. Only
    // -1 does this; any other direction value plays forward.
    if (_direction == -1)
        t = _curvesDuration - t;
    auto transform = get_transform();
    if (AnimatePositionX || AnimatePositionY || AnimatePositionZ) {
        // Starts from the current position, so axes without a curve keep whatever other code gave
        // them.
        OndraEngine::Vector3 p = transform->get_localPosition();
        if (AnimatePositionX)
            p.x = AllInOneEval(PositionX, t);
        if (AnimatePositionY)
            p.y = AllInOneEval(PositionY, t);
        if (AnimatePositionZ)
            p.z = AllInOneEval(PositionZ, t);
        transform->set_localPosition(p);
    }
    if (AnimateScaleX || AnimateScaleY || AnimateScaleZ) {
        // Unlike position, this starts from the base scale, so an axis without a curve is put back
        // to its base value whenever another axis is animated.
        OndraEngine::Vector3 s = _baseScale;
        if (AnimateScaleX)
            s.x *= AllInOneEval(ScaleX, t);
        if (AnimateScaleY)
            s.y *= AllInOneEval(ScaleY, t);
        if (AnimateScaleZ)
            s.z *= AllInOneEval(ScaleZ, t);
        transform->set_localScale(s);
    }
    if (AnimateRotationX || AnimateRotationY || AnimateRotationZ) {
        // The angles are read back from the current rotation to fill the axes without a curve; the
        // curves then supply absolute angles for the others.
        OndraEngine::Vector3 e = transform->get_localRotation().eulerAngles();
        if (AnimateRotationX)
            e.x = AllInOneEval(RotationX, t);
        if (AnimateRotationY)
            e.y = AllInOneEval(RotationY, t);
        if (AnimateRotationZ)
            e.z = AllInOneEval(RotationZ, t);
        transform->set_localRotation(OndraEngine::Quaternion::Euler(e));
    }
    if (AnimateColorR || AnimateColorG || AnimateColorB || AnimateColorA) {
        // Channels without a curve are passed on as 1.
        OndraEngine::Color c(1.0f, 1.0f, 1.0f, 1.0f);
        if (AnimateColorR)
            c.r = AllInOneEval(ColorR, t);
        if (AnimateColorG)
            c.g = AllInOneEval(ColorG, t);
        if (AnimateColorB)
            c.b = AllInOneEval(ColorB, t);
        if (AnimateColorA)
            c.a = AllInOneEval(ColorA, t);
        SetColor(c);
    }
}

void UIAnimationCurves::SetRelativeTime(float r) {
    _playTime = CurvesClockNow() - r * _curvesDuration;
    _curvesTime = r * _curvesDuration + _curvesStartTime;
    Sample(_curvesTime);
}

void UIAnimationCurves::SetTime(float t) {
    _playTime = CurvesClockNow() - t;
    _curvesTime = t + _curvesStartTime;
    Sample(_curvesTime);
}

float UIAnimationCurves::GetRelativeTime() const {
    // The duration is zero when no curve is enabled, for instance; the test avoids dividing by it.
    return _curvesDuration == 0.0f ? 0.0f : _curvesTime / _curvesDuration;
}

void UIAnimationCurves::CollectElements() {
    // Cleared first so that a repeated call does not list a widget twice, and so that switching
    // all colour flags off leaves nothing to colour.
    _elements->Clear();
    if (!AnimateColorR && !AnimateColorG && !AnimateColorB && !AnimateColorA)
        return;
    auto widgets = AnimateColorChildren ? get_gameObject()->GetComponentsInChildren<UIWidget>(true)
                                        : get_gameObject()->GetComponents<UIWidget>();
    for (const auto& w : widgets)
        if (IsAlive(w))
            _elements->Add(UIAnimationCurvesWidgetColor::New(w));
}

void UIAnimationCurves::SetColor(OndraEngine::Color color) {
    for (std::int32_t i = 0; i < _elements->Count(); ++i)
        ferrox::Ref<UIAnimationCurvesWidgetColor>((*_elements)[i])->SetColor(color);
}

void UIAnimationCurves::SetBaseColor(OndraEngine::Color color) {
    for (std::int32_t i = 0; i < _elements->Count(); ++i)
        ferrox::Ref<UIAnimationCurvesWidgetColor>((*_elements)[i])->SetBaseColor(color);
}

void UIAnimationCurves::SetBaseColor(ferrox::Ref<UIWidget> widget, OndraEngine::Color color) {
    for (std::int32_t i = 0; i < _elements->Count(); ++i) {
        ferrox::Ref<UIAnimationCurvesWidgetColor> element = (*_elements)[i];
        // Matches by object identity and stops at the first hit. A widget that was not collected
        // is ignored without an error.
        if (element->get_Widget().Get() == widget.Get()) {
            element->SetBaseColor(color);
            return;
        }
    }
}

void UIAnimationCurves::add_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    // Combining yields a delegate rather than changing the old one, so the result must be stored
    // back. Removing the last handler leaves null, which is why the callers test before invoking.
    OnFinish = ferrox::corlib::Combine(OnFinish, handler);
}
void UIAnimationCurves::remove_OnFinish(ferrox::Ref<CurvesEvent> handler) {
    OnFinish = ferrox::corlib::Remove(OnFinish, handler);
}
void UIAnimationCurves::add_OnPlay(ferrox::Ref<CurvesEvent> handler) {
    OnPlay = ferrox::corlib::Combine(OnPlay, handler);
}
void UIAnimationCurves::remove_OnPlay(ferrox::Ref<CurvesEvent> handler) {
    OnPlay = ferrox::corlib::Remove(OnPlay, handler);
}

void UIAnimationCurves::Update() {
    if (!_playing || _finished)
        return;
    // With TimeScale 2 and Delay 1, 1.5 real seconds give 3 elapsed and a curve time 2 past the
    // start: the delay is counted in scaled time too.
    const float elapsed = (CurvesClockNow() - _playTime) * TimeScale;
    if (elapsed < Delay)
        return;
    const float t = elapsed - Delay + _curvesStartTime;
    // Nothing moved since the last sample, for example with TimeScale 0, so the transform and
    // widgets are not written again.
    if (t == _curvesTime)
        return;
    _curvesTime = t;
    ferrox::Ref<UIAnimationCurves> keep(this);
    // With PlayForever the time keeps growing past the end, and what shows there is up to the
    // curve's own Evaluate.
    if (!PlayForever && _curvesTime >= _curvesEndTime) {
        // A frame usually lands beyond the end, say at 2.03 of 2; pulling it back makes the last
        // pose exact.
        _curvesTime = _curvesEndTime;
        // The flags change before OnFinish is raised, so a handler may call Play and the new run's
        // state is not overwritten afterwards.
        _finished = true;
        _playing = false;
        Sample(_curvesEndTime);
        if (OnFinish)
            ferrox::Ref<CurvesEvent>(OnFinish)->Invoke();
        return;
    }
    Sample(_curvesTime);
}

FERROX_DESCRIBE(UIAnimationCurves) {
    VORN_UIANIMATIONCURVES_FIELDS(FERROX_RECORD_FIELD)
    using C = UIAnimationCurves;
    builder.AddStaticField("TimeScale", &TimeScale);
    // The cast picks one overload; the bare name of an overloaded method would be ambiguous here.
    builder.Def<static_cast<void (C::*)()>(&C::Play)>("Play");
    builder.Def<static_cast<void (C::*)(std::int32_t)>(&C::Play)>("Play");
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
    FERROX_METHOD(builder, CollectElements);
    FERROX_METHOD(builder, SetColor);
    builder.Def<static_cast<void (C::*)(OndraEngine::Color)>(&C::SetBaseColor)>("SetBaseColor");
    builder
        .Def<static_cast<void (C::*)(ferrox::Ref<UIWidget>, OndraEngine::Color)>(&C::SetBaseColor)>(
            "SetBaseColor");
    FERROX_METHOD(builder, SetBaseScale);
    FERROX_METHOD(builder, add_OnFinish);
    FERROX_METHOD(builder, remove_OnFinish);
    FERROX_METHOD(builder, add_OnPlay);
    FERROX_METHOD(builder, remove_OnPlay);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}

void RegisterAllInOneCurvesClass(ferrox::Image& image) {
    ferrox::RegisterClass<UIAnimationCurves>(image, "");
}
