/*
 * Animates transforms, cameras, widgets and panels frame by frame. UITweener::Update advances a
 * factor between 0 and 1, Sample shapes it by the easing method and the optional curve, and the
 * subclass's OnUpdate blends its own from and to values with the result. UIPlayTween starts a
 * group of such tweens and counts their finish callbacks down to run its own. The two spring
 * classes keep no factor: in each frame they cover a share of the distance left and snap to the
 * target when close. While finish callbacks run, the static current of the class names the object
 * that finished.
 */
#include "UI/Widgets/UITweens.h"

#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// NaN needs its own test because std::clamp would hand it back unchanged.
float TweenClamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

OndraEngine::Vector3 Lerp(const OndraEngine::Vector3& a, const OndraEngine::Vector3& b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

float BounceLogic(float val) {
    if (val < 0.363636f)
        return 7.5685f * val * val;
    if (val < 0.727272f) {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.909090f) {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

// Seconds since the last frame on the clock the tween follows.
float FrameDelta(bool ignoreTimeScale) {
    return ignoreTimeScale ? OndraEngine::Time::get_unscaledDeltaTime()
                           : OndraEngine::Time::get_deltaTime();
}

float FrameTime(bool ignoreTimeScale) {
    return ignoreTimeScale ? OndraEngine::Time::get_unscaledTime() : OndraEngine::Time::get_time();
}

// 1 - (1 - 0.001 strength)^ms: the share of the way a spring covers in a frame, whatever the
// frame rate.
float SpringLerp(float strength, float deltaTime) {
    // A long hitch counts as one second at most.
    if (deltaTime > 1.0f)
        deltaTime = 1.0f;
    // The time is rounded to whole milliseconds, so a frame under half a millisecond moves
    // nothing. Strength 10 over 16 ms gives 1 - 0.99^16, about 0.149 of the remaining way.
    const auto ms = static_cast<std::int32_t>(std::lround(deltaTime * 1000.0f));
    const float step = TweenClamp01(0.001f * strength);
    return 1.0f - std::pow(1.0f - step, static_cast<float>(ms));
}

// The list is taken by reference so that a newly made one is stored in the caller's field, and
// callbacks added to the returned list are the ones run later.
ferrox::Ref<EventDelegate::List> EnsureTweenList(ferrox::Ref<EventDelegate::List>& list) {
    if (!list)
        list = EventDelegate::List::New();
    return list;
}

} // namespace

FERROX_DESCRIBE(UITweener) {
    VORN_UITWEENER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, get_tweenFactor);
    FERROX_METHOD(builder, set_tweenFactor);
    FERROX_METHOD(builder, get_amountPerDelta);
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, PlayForward);
    FERROX_METHOD(builder, PlayReverse);
    FERROX_METHOD(builder, Toggle);
    FERROX_METHOD(builder, ResetToBeginning);
    FERROX_METHOD(builder, Sample);
}

// The rate is recomputed only when duration differs from the cached one, and it keeps the sign,
// which holds the play direction. A duration of 0.5 gives 2 per second, or -2 when playing
// backwards; zero or less gives a magnitude of 1000 instead of a division by zero.
float UITweener::get_amountPerDelta() {
    if (m_Duration != duration) {
        m_Duration = duration;
        const float magnitude = duration > 0.0f ? 1.0f / duration : 1000.0f;
        m_AmountPerDelta = m_AmountPerDelta < 0.0f ? -magnitude : magnitude;
    }
    return m_AmountPerDelta;
}

// Stores the position only; nothing is shown until the next Sample.
void UITweener::set_tweenFactor(float value) {
    m_Factor = TweenClamp01(value);
}

void UITweener::Update() {
    const float delta = FrameDelta(ignoreTimeScale);
    const float time = FrameTime(ignoreTimeScale);
    // The delay counts from the first Update after construction or a reset, not from the moment of
    // enabling: a first Update at time 10 with delay 2 holds the tween until 12.
    if (!m_Started) {
        m_Started = true;
        m_StartTime = time + delay;
    }
    if (time < m_StartTime)
        return;
    m_Factor += get_amountPerDelta() * delta;
    if (style == Style::Loop) {
        // Only the fraction is kept, so the overshoot carries into the next lap: 1.25 becomes
        // 0.25.
        if (m_Factor > 1.0f)
            m_Factor -= std::floor(m_Factor);
    } else if (style == Style::PingPong) {
        if (m_Factor > 1.0f) {
            // The overshoot is reflected at the end: 1.25 becomes 0.75 and the direction flips. At
            // the other end -0.25 becomes 0.25. Negating the cached rate directly is enough, since
            // get_amountPerDelta has just refreshed it.
            m_Factor = 1.0f - (m_Factor - std::floor(m_Factor));
            m_AmountPerDelta = -m_AmountPerDelta;
        } else if (m_Factor < 0.0f) {
            m_Factor = -m_Factor;
            m_Factor -= std::floor(m_Factor);
            m_AmountPerDelta = -m_AmountPerDelta;
        }
    }
    // The comparisons are strict, so a factor of exactly 1 or 0 ends the run only on the next step
    // past it. Zero duration ends at the first step in either direction.
    if (style == Style::Once && (duration == 0.0f || m_Factor > 1.0f || m_Factor < 0.0f)) {
        m_Factor = TweenClamp01(m_Factor);
        // The clamped factor is sampled before the callbacks run, so they see the end state
        // already applied.
        Sample(m_Factor, true);
        ferrox::Ref<UITweener> keep(this);
        // Disabling comes before the callbacks, so that one which calls Play again leaves the
        // tweener enabled.
        set_enabled(false);
        ferrox::Ref<UITweener> previous = current;
        current = keep;
        // The destructor puts the previous current back even if a callback throws, and lets one
        // tweener finish inside another's callback without losing the outer value.
        struct Restore {
            ferrox::Ref<UITweener> value;
            ~Restore() { current = std::move(value); }
        } restore{std::move(previous)};
        EventDelegate::Execute(onFinished.Get());
        return;
    }
    Sample(m_Factor, false);
}

void UITweener::Play(bool forward) {
    // Reading through the getter first brings the rate up to date with duration; the sign is then
    // set from the argument alone, whatever the direction was.
    m_AmountPerDelta = std::fabs(get_amountPerDelta());
    if (!forward)
        m_AmountPerDelta = -m_AmountPerDelta;
    set_enabled(true);
    // The first step is taken at once, so a zero-duration tween without delay can finish, and run
    // its callbacks, before Play returns.
    Update();
}

// Away from the start this reverses the current direction; at factor 0 it always goes forward, as
// there is nothing to play back. Unlike Play it takes no step itself.
void UITweener::Toggle() {
    if (m_Factor > 0.0f)
        m_AmountPerDelta = -get_amountPerDelta();
    else
        m_AmountPerDelta = std::fabs(get_amountPerDelta());
    set_enabled(true);
}

void UITweener::ResetToBeginning() {
    // Clearing this makes the next Update count the delay again.
    m_Started = false;
    m_Factor = get_amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(m_Factor, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float val = TweenClamp01(factor);
    constexpr float pi2 = 2.0f * std::numbers::pi_v<float>;
    switch (method) {
    case Method::EaseIn:
        // At 0.5 this gives about 0.293, and squaring for the steeper curve lowers it to about
        // 0.086.
        val = 1.0f - std::sin(0.5f * std::numbers::pi_v<float> * (1.0f - val));
        if (steeperCurves)
            val *= val;
        break;
    case Method::EaseOut:
        val = std::sin(0.5f * std::numbers::pi_v<float> * val);
        if (steeperCurves) {
            // The steeper curve squares the distance left to 1, not the value: 0.707 becomes about
            // 0.914.
            val = 1.0f - val;
            val = 1.0f - val * val;
        }
        break;
    case Method::EaseInOut:
        val = val - std::sin(val * pi2) / pi2;
        if (steeperCurves) {
            // The steeper variant maps the value to -1..1, applies the ease-out square to each
            // half by its distance from the middle, and maps back. An input of 0.25 is about 0.091
            // after the sine step and about 0.017 here.
            val = val * 2.0f - 1.0f;
            const float sign = val < 0.0f ? -1.0f : 1.0f;
            val = 1.0f - std::fabs(val);
            val = 1.0f - val * val;
            val = sign * val * 0.5f + 0.5f;
        }
        break;
    case Method::BounceIn:
        // Bounce-in is bounce-out mirrored in both time and value.
        val = 1.0f - BounceLogic(1.0f - val);
        break;
    case Method::BounceOut:
        val = BounceLogic(val);
        break;
    case Method::Linear:
        break;
    }
    // The curve is applied on top of the easing method, and its output goes on unclamped.
    OnUpdate(animationCurve ? animationCurve->Evaluate(val) : val, isFinished);
}

ferrox::Ref<EventDelegate::List> UITweener::OnFinishedList() {
    return EnsureTweenList(onFinished);
}

FERROX_DESCRIBE(TweenPosition) {
    VORN_TWEENPOSITION_FIELDS(FERROX_RECORD_FIELD)
}

void TweenPosition::OnUpdate(float factor, bool) {
    const OndraEngine::Vector3 at = Lerp(from, to, factor);
    if (worldSpace)
        get_transform()->set_position(at);
    else
        get_transform()->set_localPosition(at);
}

FERROX_DESCRIBE(TweenScale) {
    VORN_TWEENSCALE_FIELDS(FERROX_RECORD_FIELD)
}

void TweenScale::OnUpdate(float factor, bool) {
    get_transform()->set_localScale(Lerp(from, to, factor));
}

FERROX_DESCRIBE(TweenRotation) {
    VORN_TWEENROTATION_FIELDS(FERROX_RECORD_FIELD)
}

void TweenRotation::OnUpdate(float factor, bool) {
    // Each angle is blended as a plain number, so the turn does not take the shorter way round:
    // 350 to 10 passes through 180.
    get_transform()->set_localEulerAngles(Lerp(from, to, factor));
}

FERROX_DESCRIBE(TweenFOV) {
    VORN_TWEENFOV_FIELDS(FERROX_RECORD_FIELD)
}

void TweenFOV::OnUpdate(float factor, bool) {
    if (ferrox::Ref<OndraEngine::Camera> camera = GetComponent<OndraEngine::Camera>())
        camera->set_fieldOfView(Lerp(from, to, factor));
}

FERROX_DESCRIBE(TweenAlpha) {
    VORN_TWEENALPHA_FIELDS(FERROX_RECORD_FIELD)
}

void TweenAlpha::OnUpdate(float factor, bool) {
    const float alpha = Lerp(from, to, factor);
    // A widget takes precedence; the panel is tried only when the object has no widget.
    if (ferrox::Ref<UIWidget> widget = GetComponent<UIWidget>())
        widget->set_alpha(alpha);
    else if (ferrox::Ref<UIPanel> panel = GetComponent<UIPanel>())
        panel->set_alpha(alpha);
}

FERROX_DESCRIBE(TweenColor) {
    VORN_TWEENCOLOR_FIELDS(FERROX_RECORD_FIELD)
}

void TweenColor::OnUpdate(float factor, bool) {
    if (ferrox::Ref<UIWidget> widget = GetComponent<UIWidget>())
        widget->set_color({Lerp(from.r, to.r, factor), Lerp(from.g, to.g, factor),
                           Lerp(from.b, to.b, factor), Lerp(from.a, to.a, factor)});
}

FERROX_DESCRIBE(UIPlayTween) {
    VORN_UIPLAYTWEEN_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, OnFinished);
}

void UIPlayTween::Play(bool forward) {
    ferrox::Ref<UIPlayTween> keep(this);
    ferrox::Ref<OndraEngine::GameObject> target =
        OndraEngine::IsAlive(tweenTarget) ? tweenTarget : get_gameObject();
    if (!target->get_activeSelf())
        target->SetActive(true);
    // A Reverse player inverts the request, so Play(true) runs its tweens backwards.
    if (playDirection == UIPlayTweenDirection::Reverse)
        forward = !forward;
    ferrox::ArrayRef<ferrox::Ref<UITweener>> tweens =
        includeChildren ? target->GetComponentsInChildren<UITweener>(true)
                        : target->GetComponents<UITweener>();
    std::vector<ferrox::Ref<UITweener>> group;
    for (std::int32_t i = 0; tweens && i < tweens.Length(); ++i)
        if (tweens[i] && tweens[i]->tweenGroup == tweenGroup)
            group.push_back(tweens[i]);
    // The full count must be set before any tween starts, because a tween can finish inside its
    // own Play call and count down at once.
    m_Active = static_cast<std::int32_t>(group.size());
    if (group.empty()) {
        EventDelegate::Execute(onFinished.Get());
        return;
    }
    ferrox::Ref<EventCallback> finished = EventCallback::Create<&UIPlayTween::OnFinished>(keep);
    for (const auto& tween : group) {
        // In Toggle mode each tween chooses its direction from its own state; forward and
        // resetOnPlay have no effect.
        if (playDirection == UIPlayTweenDirection::Toggle) {
            EventDelegate::Add(tween->OnFinishedList().Get(), finished, true);
            tween->Toggle();
            continue;
        }
        if (resetOnPlay)
            tween->ResetToBeginning();
        // The callback is added before Play, or a tween that finishes at once would not be
        // counted.
        EventDelegate::Add(tween->OnFinishedList().Get(), finished, true);
        tween->Play(forward);
    }
}

void UIPlayTween::OnFinished() {
    // Only the callback that brings the count to exactly zero goes on. With three tweens the first
    // two return here.
    if (--m_Active != 0)
        return;
    ferrox::Ref<UIPlayTween> keep(this);
    ferrox::Ref<UIPlayTween> previous = current;
    current = keep;
    struct Restore {
        ferrox::Ref<UIPlayTween> value;
        ~Restore() { current = std::move(value); }
    } restore{std::move(previous)};
    EventDelegate::Execute(onFinished.Get());
}

ferrox::Ref<EventDelegate::List> UIPlayTween::OnFinishedList() {
    return EnsureTweenList(onFinished);
}

FERROX_DESCRIBE(SpringPosition) {
    VORN_SPRINGPOSITION_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Update);
}

void SpringPosition::Update() {
    ferrox::Ref<OndraEngine::Transform> t = get_transform();
    const float delta = FrameDelta(ignoreTimeScale);
    const OndraEngine::Vector3 at = worldSpace ? t->get_position() : t->get_localPosition();
    OndraEngine::Vector3 next = Lerp(at, target, SpringLerp(strength, delta));
    const float dx = next.x - target.x, dy = next.y - target.y, dz = next.z - target.z;
    // Compares the squared distance, so arrival means closer than 0.1 units. The snap matters
    // because covering a share of the rest each frame would only approach the target.
    const bool arrived = dx * dx + dy * dy + dz * dz < 0.01f;
    if (arrived)
        next = target;
    if (worldSpace)
        t->set_position(next);
    else
        t->set_localPosition(next);
    if (!arrived)
        return;
    ferrox::Ref<SpringPosition> keep(this);
    // Disabled first, so a callback that calls Begin on this object leaves the spring running. The
    // local copy of the delegate stays valid when Begin clears onFinished.
    set_enabled(false);
    current = keep;
    if (ferrox::Ref<SpringFinished> done = onFinished)
        done->Invoke();
    current = nullptr;
}

ferrox::Ref<SpringPosition> SpringPosition::Begin(OndraEngine::GameObject* go,
                                                  OndraEngine::Vector3 pos, float strength) {
    if (!go)
        ferrox::RaiseNullReference();
    // An existing spring is redirected rather than doubled, and it keeps its worldSpace and
    // ignoreTimeScale settings. onFinished is cleared below, so a caller must set its own after
    // Begin returns.
    ferrox::Ref<SpringPosition> spring = go->GetComponent<SpringPosition>();
    if (!spring)
        spring = go->AddComponent<SpringPosition>();
    spring->target = pos;
    spring->strength = strength;
    spring->onFinished = nullptr;
    spring->set_enabled(true);
    return spring;
}

FERROX_DESCRIBE(SpringPanel) {
    VORN_SPRINGPANEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("current", &current);
    FERROX_METHOD(builder, Update);
}

void SpringPanel::Update() {
    ferrox::Ref<OndraEngine::Transform> t = get_transform();
    const OndraEngine::Vector3 before = t->get_localPosition();
    // This spring always runs on unscaled time.
    OndraEngine::Vector3 after = Lerp(before, target, SpringLerp(strength, FrameDelta(true)));
    const float dx = after.x - target.x, dy = after.y - target.y, dz = after.z - target.z;
    const bool arrived = dx * dx + dy * dy + dz * dz < 0.01f;
    if (arrived)
        after = target;
    t->set_localPosition(after);
    if (ferrox::Ref<UIPanel> panel = GetComponent<UIPanel>()) {
        OndraEngine::Vector2 offset = panel->get_clipOffset();
        // The offset changes by the opposite of the movement actually made, the final snap
        // included: a move of +10 in x takes 10 from offset.x, so the two stay in step.
        offset.x -= after.x - before.x;
        offset.y -= after.y - before.y;
        panel->set_clipOffset(offset);
    }
    // A scroll view's bars follow the content the spring moves.
    if (ferrox::Ref<UIScrollView> view = GetComponent<UIScrollView>())
        view->UpdateScrollbars(false);
    if (!arrived)
        return;
    ferrox::Ref<SpringPanel> keep(this);
    set_enabled(false);
    current = keep;
    if (ferrox::Ref<SpringFinished> done = onFinished)
        done->Invoke();
    current = nullptr;
}

// Works like SpringPosition::Begin: reuses the object's spring, drops the former callback and
// raises a null reference error without an object.
ferrox::Ref<SpringPanel> SpringPanel::Begin(OndraEngine::GameObject* go, OndraEngine::Vector3 pos,
                                            float strength) {
    if (!go)
        ferrox::RaiseNullReference();
    ferrox::Ref<SpringPanel> spring = go->GetComponent<SpringPanel>();
    if (!spring)
        spring = go->AddComponent<SpringPanel>();
    spring->target = pos;
    spring->strength = strength;
    spring->onFinished = nullptr;
    spring->set_enabled(true);
    return spring;
}
