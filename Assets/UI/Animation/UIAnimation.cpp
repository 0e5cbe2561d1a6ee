/*
 * Runs timed UI animations and groups, collects and auto-starts them. PlayImpl copies the delay
 * settings into run counters, Update turns frame time into _time, and GetFactor maps that to an
 * eased factor for OnUpdate. A natural end and Stop both go through StopImpl, which applies the
 * end factor before OnStop and onFinish. _isPlaying and the enabled flag are set together, and a
 * run advances only while both are true. UIAnimationList forwards calls to its live entries, and
 * UIAnimationAutoPlay drives such a list from component events.
 */
#include "UI/Animation/UIAnimation.h"

#include "engine-api/Objects/Component.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

ferrox::Ref<OndraEngine::GameObject> RequireObject(OndraEngine::Component* component) {
    if (!IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        ferrox::RaiseNullReference();
    return component->get_gameObject();
}

// Two nulls are equal and a null differs from an empty text, so looking up a null id finds
// animations without one.
bool SameText(System::String* a, System::String* b) {
    if (!a || !b)
        return a == b;
    return a->View() == b->View();
}

// UIAnimation

UIAnimation::UIAnimation()
    : duration(1.0f), easingType(EasingType::Linear),
      animationCurve(
          OndraEngine::AnimationCurve::New({OndraEngine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f),
                                            OndraEngine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)})),
      ignoreTimeScale(true), loopsCount(-1), _easingTypeCached(EasingType::Linear) {}

// A component disabled from outside in mid-run counts as not playing, so a later Play restarts it
// from zero.
bool UIAnimation::get_isPlaying() {
    return _isPlaying && get_enabled();
}

void UIAnimation::set_isPlaying(bool value) {
    _isPlaying = value;
    set_enabled(value);
}

// The setters only store values. PlayImpl copies the delays, so changing them leaves a countdown
// in progress alone, whereas duration, easing and ping-pong are read at each step and alter the
// current run.
ferrox::Ref<UIAnimation> UIAnimation::Setup(float delayAfterStart_, float duration_,
                                            EasingType easingType_) {
    delayAfterStart = delayAfterStart_;
    duration = duration_;
    easingType = easingType_;
    return ferrox::Ref<UIAnimation>(this);
}

ferrox::Ref<UIAnimation> UIAnimation::SetDelayBeforeStart(float value) {
    delayBeforeStart = value;
    return ferrox::Ref<UIAnimation>(this);
}

ferrox::Ref<UIAnimation> UIAnimation::SetOnFinish(ferrox::Ref<AnimationCallback> value) {
    onFinish = std::move(value);
    return ferrox::Ref<UIAnimation>(this);
}

ferrox::Ref<UIAnimation> UIAnimation::SetSkipFrame(std::int32_t value) {
    skipFramesAfterStart = value;
    return ferrox::Ref<UIAnimation>(this);
}

ferrox::Ref<UIAnimation> UIAnimation::SetLoopParameters(bool pingPong_, bool looped_) {
    pingPong = pingPong_;
    looped = looped_;
    return ferrox::Ref<UIAnimation>(this);
}

ferrox::Ref<UIAnimation> UIAnimation::SetLOD(std::int32_t value) {
    lod = value;
    return ferrox::Ref<UIAnimation>(this);
}

void UIAnimation::Play() {
    if (get_isPlaying())
        return;
    PlayImpl();
}

// loops counts restarts, not passes: Play(2) shows three passes, Play(0) one, and a negative count
// repeats until stopped.
void UIAnimation::Play(std::int32_t loops) {
    loopsCount = loops;
    looped = true;
    Play();
}

void UIAnimation::Play(ferrox::Ref<AnimationCallback> finished) {
    onFinish = std::move(finished);
    Play();
}

void UIAnimation::ForcePlay() {
    // StopImpl destroys the object while this flag is set, so it is cleared before Stop. The
    // interrupted run still applies its end factor and calls onFinish.
    destroyOnFinish = false;
    Stop();
    Play();
}

void UIAnimation::ForcePlay(ferrox::Ref<AnimationCallback> finished) {
    destroyOnFinish = false;
    // Cleared before Stop so that the interrupted run does not call the old callback.
    onFinish = nullptr;
    Stop();
    onFinish = std::move(finished);
    Play();
}

void UIAnimation::Stop() {
    // Tests the flag alone, so a run whose component was disabled from outside still ends. After
    // Pause the flag is false and Stop does nothing.
    if (_isPlaying)
        StopImpl();
}

void UIAnimation::Pause() {
    _isPlaying = false;
    set_enabled(false);
}

void UIAnimation::Resume() {
    _isPlaying = true;
    set_enabled(true);
}

ferrox::Ref<Interpolator> UIAnimation::GetInterpolator() {
    // Setup writes easingType without touching the cache, so it is compared on each call. The
    // interpolator and m_Easing are refreshed as a pair, because GetFactor calls this just to
    // bring m_Easing up to date.
    if (!_interpolator || easingType != _easingTypeCached) {
        _interpolator = Interpolators::GetInterpolator(easingType);
        _easingTypeCached = easingType;
        m_Easing = Interpolators::GetFunction(easingType);
    }
    return _interpolator;
}

float UIAnimation::GetFactor(float time) {
    float f;
    if (!(duration > 0.0f)) {
        // The easings divide by the duration: an empty run is at its end at once.
        f = pingPong ? 0.0f : 1.0f;
    } else {
        float t = time;
        // Folds time into a there-and-back path: with duration 2, times 0.5, 1, 1.5 and 2 become
        // 1, 2, 1 and 0.
        if (pingPong)
            t = duration - std::fabs(duration - 2.0f * t);
        t = std::clamp(t, 0.0f, duration);
        GetInterpolator();
        f = m_Easing(t, 0.0f, 1.0f, duration);
    }
    // The curve takes the eased value, not the time, and its result is not clamped.
    if (animationCurve)
        f = animationCurve->Evaluate(f);
    return f;
}

float UIAnimation::FrameDelta() const {
    return ignoreTimeScale ? OndraEngine::Time::get_unscaledDeltaTime()
                           : OndraEngine::Time::get_deltaTime();
}

void UIAnimation::PlayImpl() {
    ferrox::Ref<UIAnimation> keep(this);
    _isPlaying = true;
    set_enabled(true);
    _time = 0.0f;
    _delayBeforeStart = delayBeforeStart;
    _delayAfterStart = delayAfterStart;
    _skipFramesAfterStart = skipFramesAfterStart;
    OnPlay();
    // An animation above the limit jumps to its end factor and still calls onFinish, so code
    // waiting for it goes on. OnPlay may already have stopped the run, hence the inner test.
    if (lod > maximumLod) {
        if (_isPlaying)
            StopImpl();
        return;
    }
    Update();
}

// The state is cleared before OnStop and onFinish, so a callback may call Play again without
// having its flags overwritten afterwards.
void UIAnimation::StopImpl() {
    ferrox::Ref<UIAnimation> keep(this);
    // The end time is used whatever _time was reached, so an early Stop jumps to the final look. A
    // ping-pong run folds it to 0, back at the start.
    _factor = GetFactor(duration);
    OnUpdate(_factor);
    _isPlaying = false;
    set_enabled(false);
    OnStop();
    // The copy keeps the callback alive if it replaces onFinish while running.
    if (onFinish)
        ferrox::Ref<AnimationCallback>(onFinish)->Invoke();
    if (destroyOnFinish)
        OndraEngine::Object::Destroy(this);
}

void UIAnimation::Update() {
    if (!_isPlaying || !get_enabled()) {
        set_enabled(false);
        return;
    }
    const float dt = FrameDelta();
    float step = dt;
    bool advance = true;
    // OnUpdate is not called during this delay. The frame that ends it passes on only the excess:
    // 0.25 left and a dt of 0.5 gives a step of 0.25.
    if (_delayBeforeStart > 0.0f) {
        _delayBeforeStart -= dt;
        if (_delayBeforeStart > 0.0f)
            advance = false;
        else
            step = -_delayBeforeStart;
    }
    if (advance && step > 0.0f) {
        float by;
        if (_skipFramesAfterStart >= 1) {
            --_skipFramesAfterStart;
            by = 0.0f;
        } else {
            by = step;
            // During this delay OnUpdate keeps getting the start factor. With 0.25 left and a step
            // of 0.5 the counter falls to -0.25, and by goes from 0 to 0.25.
            if (_delayAfterStart > 0.0f) {
                _delayAfterStart -= step;
                by = 0.0f;
            }
            if (_delayAfterStart < 0.0f) {
                by -= _delayAfterStart;
                _delayAfterStart = 0.0f;
            }
        }
        _time += by;
        if (looped && loopsCount != 0 && _time > duration) {
            // Carries the overshoot into the next pass. With duration 1 and _time 1.25, no delay
            // gives -0.25, which the next step adds to its own time; a delay of 0.5 leaves 0.25 to
            // wait.
            _delayAfterStart = delayAfterStart - (_time - duration);
            _time = 0.0f;
            // Counts down the setting itself, so once Play(2) has finished a plain Play shows one
            // pass.
            if (loopsCount >= 1)
                --loopsCount;
        }
        _factor = GetFactor(_time);
        OnUpdate(_factor);
    }
    // OnUpdate may have stopped or paused the run; without the flag test it would be finished here
    // all the same.
    if (_isPlaying && _time > duration)
        StopImpl();
}

void UIAnimation::Awake() {
    if (!playOnStart && !get_isPlaying())
        set_enabled(false);
}

void UIAnimation::Start() {
    if (playOnStart)
        Play();
}

FERROX_DESCRIBE(UIAnimation) {
    VORN_UIANIMATION_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("maximumLod", &maximumLod);
    FERROX_METHOD(builder, get_factor);
    FERROX_METHOD(builder, get_isPlaying);
    FERROX_METHOD(builder, set_isPlaying);
    FERROX_METHOD(builder, get_totalDuration);
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, SetDelayBeforeStart);
    FERROX_METHOD(builder, SetOnFinish);
    FERROX_METHOD(builder, SetSkipFrame);
    FERROX_METHOD(builder, SetLoopParameters);
    FERROX_METHOD(builder, SetLOD);
    builder.Def<static_cast<void (UIAnimation::*)()>(&UIAnimation::Play)>("Play");
    builder.Def<static_cast<void (UIAnimation::*)(std::int32_t)>(&UIAnimation::Play)>("Play");
    builder.Def<static_cast<void (UIAnimation::*)(ferrox::Ref<AnimationCallback>)>(
        &UIAnimation::Play)>("Play");
    builder.Def<static_cast<void (UIAnimation::*)()>(&UIAnimation::ForcePlay)>("ForcePlay");
    builder.Def<static_cast<void (UIAnimation::*)(ferrox::Ref<AnimationCallback>)>(
        &UIAnimation::ForcePlay)>("ForcePlay");
    FERROX_METHOD(builder, Stop);
    FERROX_METHOD(builder, Pause);
    FERROX_METHOD(builder, Resume);
    FERROX_METHOD(builder, GetFactor);
    FERROX_METHOD(builder, GetInterpolator);
    FERROX_METHOD(builder, Awake, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}

// UIAnimationEvents

FERROX_DESCRIBE(UIAnimationEventData){VORN_UIANIMATIONEVENTDATA_FIELDS(FERROX_RECORD_FIELD)}

UIAnimationEvents::UIAnimationEvents()
    : _events(UIAnimationEventList::New()) {}

// Changes the source list only, so an event added in mid-run waits for the next OnPlay. moment is
// compared with the factor, not with seconds.
ferrox::Ref<UIAnimationEvents> UIAnimationEvents::AddEvent(float moment,
                                                           ferrox::Ref<AnimationCallback> action) {
    auto data = ferrox::New<UIAnimationEventData>();
    data->moment = moment;
    data->action = std::move(action);
    _events->Add(data);
    return ferrox::Ref<UIAnimationEvents>(this);
}

ferrox::Ref<UIAnimationEvents> UIAnimationEvents::ClearEvents() {
    _events->Clear();
    return ferrox::Ref<UIAnimationEvents>(this);
}

void UIAnimationEvents::OnPlay() {
    std::vector<ferrox::Ref<UIAnimationEventData>> sorted;
    for (std::int32_t i = 0; i < _events->Count(); ++i)
        sorted.push_back((*_events)[i]);
    // Stable, so events with equal moments fire in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->moment < b->moment; });
    _eventQueue = UIAnimationEventList::New(static_cast<std::int32_t>(sorted.size()));
    for (auto& e : sorted)
        _eventQueue->Add(e);
}

// Fires events from the front while the factor has reached them: with moments 0.2 and 0.5, a jump
// from 0.1 to 0.6 fires both. Nothing refills the queue here, so loops and the way back of a
// ping-pong run do not repeat them.
void UIAnimationEvents::OnUpdate(float factor) {
    while (_eventQueue && _eventQueue->Count() > 0 && factor >= (*_eventQueue)[0]->moment) {
        ferrox::Ref<UIAnimationEventData> first = (*_eventQueue)[0];
        // Removed before the call, so a callback that leads back here cannot fire it twice. The
        // loop rereads _eventQueue, which the callback may have replaced.
        _eventQueue->RemoveAt(0);
        if (first->action)
            ferrox::Ref<AnimationCallback>(first->action)->Invoke();
    }
}

FERROX_DESCRIBE(UIAnimationEvents) {
    VORN_UIANIMATIONEVENTS_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AddEvent);
    FERROX_METHOD(builder, ClearEvents);
}

// UIAnimationList

namespace {
// Dead entries are skipped but stay in the list. Count is read afresh on each pass, so f may cause
// entries to be added, and the local reference keeps the current one alive during the call.
template <class F> void ForLive(UIAnimationRefList& items, F&& f) {
    for (std::int32_t i = 0; i < items.Count(); ++i) {
        ferrox::Ref<UIAnimation> a = items[i];
        if (IsAlive(a))
            f(*a);
    }
}
} // namespace

ferrox::Ref<UIAnimationList> UIAnimationList::New(std::int32_t capacity) {
    auto list = ferrox::New<UIAnimationList>();
    list->_items = UIAnimationRefList::New(capacity);
    return list;
}

ferrox::Ref<UIAnimationList>
UIAnimationList::New(ferrox::ArrayRef<ferrox::Ref<UIAnimation>> items) {
    auto list = New(items ? items.Length() : 0);
    if (items)
        for (const auto& a : items)
            list->_items->Add(a);
    return list;
}

void UIAnimationList::Play() {
    ForLive(*_items, [](UIAnimation& a) { a.Play(); });
}
void UIAnimationList::ForcePlay() {
    ForLive(*_items, [](UIAnimation& a) { a.ForcePlay(); });
}
void UIAnimationList::Stop() {
    ForLive(*_items, [](UIAnimation& a) { a.Stop(); });
}
void UIAnimationList::Pause() {
    ForLive(*_items, [](UIAnimation& a) { a.Pause(); });
}
void UIAnimationList::Resume() {
    ForLive(*_items, [](UIAnimation& a) { a.Resume(); });
}
void UIAnimationList::Destroy() {
    ForLive(*_items, [](UIAnimation& a) { OndraEngine::Object::Destroy(&a); });
}
void UIAnimationList::StopAndClear() {
    Stop();
    _items->Clear();
}
void UIAnimationList::DestroyAndClear() {
    Destroy();
    _items->Clear();
}
bool UIAnimationList::IsPlaying() {
    return IsPlaying(nullptr);
}
bool UIAnimationList::IsPlaying(ferrox::Ref<UIAnimationPredicate> match) {
    for (std::int32_t i = 0; i < _items->Count(); ++i) {
        ferrox::Ref<UIAnimation> a = (*_items)[i];
        if (!IsAlive(a))
            continue;
        if (match && !match->Invoke(a))
            continue;
        if (a->get_isPlaying())
            return true;
    }
    return false;
}

ferrox::Ref<UIAnimation> UIAnimationList::GetLongest() {
    ferrox::Ref<UIAnimation> best;
    ForLive(*_items, [&](UIAnimation& a) {
        // The first live entry is the starting point even if it loops. After that a non-looped one
        // must be strictly longer to replace it, so ties keep the earlier; the result is null if
        // none is alive.
        if (!best) {
            best = ferrox::Ref<UIAnimation>(&a);
            return;
        }
        if (!a.looped && a.get_totalDuration() > best->get_totalDuration())
            best = ferrox::Ref<UIAnimation>(&a);
    });
    return best;
}

void UIAnimationList::PopulateFrom(ferrox::Ref<OndraEngine::GameObject> gameObject) {
    PopulateFrom(std::move(gameObject), false, nullptr);
}

void UIAnimationList::PopulateFrom(ferrox::Ref<OndraEngine::GameObject> gameObject, bool childs,
                                   ferrox::Ref<UIAnimationPredicate> filter) {
    if (!IsAlive(gameObject))
        ferrox::RaiseNullReference();
    auto found = childs ? gameObject->GetComponentsInChildren<UIAnimation>(true)
                        : gameObject->GetComponents<UIAnimation>();
    for (const auto& a : found)
        if (!filter || filter->Invoke(a))
            _items->Add(a);
}

FERROX_DESCRIBE(UIAnimationList) {
    VORN_UIANIMATIONLIST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, ForcePlay);
    FERROX_METHOD(builder, Stop);
    FERROX_METHOD(builder, Pause);
    FERROX_METHOD(builder, Resume);
    FERROX_METHOD(builder, Destroy);
    FERROX_METHOD(builder, StopAndClear);
    FERROX_METHOD(builder, DestroyAndClear);
    builder.Def<static_cast<bool (UIAnimationList::*)()>(&UIAnimationList::IsPlaying)>("IsPlaying");
    builder.Def<static_cast<bool (UIAnimationList::*)(ferrox::Ref<UIAnimationPredicate>)>(
        &UIAnimationList::IsPlaying)>("IsPlaying");
    FERROX_METHOD(builder, GetLongest);
    builder.Def<static_cast<void (UIAnimationList::*)(ferrox::Ref<OndraEngine::GameObject>)>(
        &UIAnimationList::PopulateFrom)>("PopulateFrom");
    builder.Def<static_cast<void (UIAnimationList::*)(ferrox::Ref<OndraEngine::GameObject>, bool,
                                                      ferrox::Ref<UIAnimationPredicate>)>(
        &UIAnimationList::PopulateFrom)>("PopulateFrom");
}

// UIAnimationAutoPlay

UIAnimationAutoPlay::UIAnimationAutoPlay()
    : filterById(ferrox::NewString("")), _animations(UIAnimationList::New()) {}

// The old list is dropped without being stopped. The id filter applies to what is found on
// gameObjects, not to the animations array, and an animation reached both ways is listed twice.
void UIAnimationAutoPlay::Rescan() {
    _animations = UIAnimationList::New(animations);
    if (!gameObjects)
        return;
    const bool filtered = filterById && filterById->GetLength() > 0;
    for (const auto& go : gameObjects) {
        if (!IsAlive(go))
            continue;
        auto found = seekChildrens ? go->GetComponentsInChildren<UIAnimation>(false)
                                   : go->GetComponents<UIAnimation>();
        for (const auto& a : found) {
            if (!IsAlive(a))
                continue;
            // A case-sensitive substring match: "fade" accepts "title_fade" but not "FadeIn". With
            // a filter set, animations without an id are left out.
            if (filtered &&
                (!a->id || a->id->View().find(filterById->View()) == std::u16string_view::npos))
                continue;
            _animations->Add(a);
        }
    }
}

void UIAnimationAutoPlay::Play() {
    // Stopping first sends running entries to their end factor and calls their onFinish. Without
    // it they keep their run, since UIAnimation::Play returns early.
    if (restartIfPlaying)
        _animations->Stop();
    _animations->Play();
    _isPlaying = true;
}

void UIAnimationAutoPlay::Stop() {
    _animations->Stop();
    // Keeps Update from reporting an explicit stop through onFinished.
    _isPlaying = false;
}

void UIAnimationAutoPlay::Pause() {
    _animations->Pause();
}

void UIAnimationAutoPlay::Resume() {
    _animations->Resume();
}

bool UIAnimationAutoPlay::IsPlaying() {
    return _animations->IsPlaying();
}

void UIAnimationAutoPlay::Awake() {
    Rescan();
}

void UIAnimationAutoPlay::OnEnable() {
    if (playOnEnable)
        Play();
}

void UIAnimationAutoPlay::OnDisable() {
    if (stopOnDisable)
        Stop();
}

void UIAnimationAutoPlay::OnActivate() {
    if (playOnActivate)
        Play();
}

void UIAnimationAutoPlay::Update() {
    if (_isPlaying && !_animations->IsPlaying()) {
        // Cleared before the call, so onFinished comes at most once per Play and a callback may
        // call Play again. With an empty list it comes at the next Update.
        _isPlaying = false;
        if (onFinished)
            ferrox::Ref<AnimationCallback>(onFinished)->Invoke();
    }
}

FERROX_DESCRIBE(UIAnimationAutoPlay) {
    VORN_UIANIMATIONAUTOPLAY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_collectedAnimations);
    FERROX_METHOD(builder, Rescan);
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, Stop);
    FERROX_METHOD(builder, Pause);
    FERROX_METHOD(builder, Resume);
    FERROX_METHOD(builder, IsPlaying);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnActivate);
}

// UIAnimationUtil

namespace {
ferrox::ArrayRef<ferrox::Ref<UIAnimation>> OwnAnimations(OndraEngine::Component* component) {
    return RequireObject(component)->GetComponents<UIAnimation>();
}
ferrox::ArrayRef<ferrox::Ref<UIAnimation>> TreeAnimations(OndraEngine::Component* component) {
    return RequireObject(component)->GetComponentsInChildren<UIAnimation>(false);
}
} // namespace

void UIAnimationUtil::PlayAllUIAnimations(OndraEngine::Component* component) {
    for (const auto& a : OwnAnimations(component))
        a->Play();
}
void UIAnimationUtil::StopAllUIAnimations(OndraEngine::Component* component) {
    for (const auto& a : OwnAnimations(component))
        a->Stop();
}
void UIAnimationUtil::PlayAllUIAnimationsInChildren(OndraEngine::Component* component) {
    for (const auto& a : TreeAnimations(component))
        a->Play();
}
void UIAnimationUtil::StopAllUIAnimationsInChildren(OndraEngine::Component* component) {
    for (const auto& a : TreeAnimations(component))
        a->Stop();
}
// Returns the first match or null. The whole id must be equal, unlike the substring filter in
// UIAnimationAutoPlay.
ferrox::Ref<UIAnimation> UIAnimationUtil::GetUIAnimationById(OndraEngine::Component* component,
                                                             System::String* id) {
    for (const auto& a : OwnAnimations(component))
        if (SameText(a->id.Get(), id))
            return a;
    return nullptr;
}
void UIAnimationUtil::GetAllUIAnimationsById(OndraEngine::Component* component, System::String* id,
                                             ferrox::Ref<UIAnimationAction> action) {
    for (const auto& a : OwnAnimations(component))
        if (SameText(a->id.Get(), id))
            action->Invoke(a);
}
// Walks the children too, unlike GetAllUIAnimationsById, which searches only the component's own
// object.
void UIAnimationUtil::ForEachUIAnimation(OndraEngine::Component* component,
                                         ferrox::Ref<UIAnimationAction> action) {
    for (const auto& a : TreeAnimations(component))
        action->Invoke(a);
}

FERROX_DESCRIBE(UIAnimationUtil) {
    FERROX_METHOD(builder, PlayAllUIAnimations);
    FERROX_METHOD(builder, StopAllUIAnimations);
    FERROX_METHOD(builder, PlayAllUIAnimationsInChildren);
    FERROX_METHOD(builder, StopAllUIAnimationsInChildren);
    FERROX_METHOD(builder, GetUIAnimationById);
    FERROX_METHOD(builder, GetAllUIAnimationsById);
    FERROX_METHOD(builder, ForEachUIAnimation);
    FERROX_METHOD(builder, ToggleKeyword);
}

} // namespace Vorn::UIAnimation
