/*
 * Advances one clip's playback: UpdateTime moves the time, wraps it into the clip range, fires the
 * events passed on the way and then runs the weight fade, which may stop the state. Two times are
 * kept side by side, m_Time running on unwrapped and m_WrappedTime being the position in the clip.
 * The event index and its two flag bits are shared between the event walk and the setters: a
 * setter that moves the time or turns the direction asks for a new search, and the walk reads that
 * request to learn what a handler did. Changes of clip or mixing transforms only mark the state
 * for rebinding.
 */
#include "Animation/AnimationState.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "Animation/AnimationEvent.h"
#include "Core/Log/LogMessage.h"
#include "Scene/Transform.h"

namespace {

constexpr float kStateInfinity = std::numeric_limits<float>::infinity();

int Sign(float v) {
    return v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
}

// Holds for negative passes too: -1 % 2 is -1, which is not 0, so pass -1 counts as odd.
bool IsEven(float pass) {
    return static_cast<int64_t>(pass) % 2 == 0;
}

} // namespace

// The end is outside the unchanged range, so t == end goes through the mode: once and clamp give
// the end, loop gives the start, ping-pong gives the end. The default mode returns t as it is,
// even outside the range.
float WrapTime(float t, float start, float end, int32_t mode) {
    if (start <= t && t < end)
        return t;
    const float length = end - start;
    switch (mode) {
    case kWrapOnce:
    case kWrapClampForever:
        return t < start ? start : end;
    case kWrapLoop:
        // An empty range has nowhere to loop: its start.
        if (!(length > 0.0f))
            return start;
        // With a range of 1 to 3, t = 6 gives 5 - 2 * floor(2.5) = 1, so 2; t = 0 gives -1 - 2 *
        // floor(-0.5) = 1, also 2. Rounding down is what makes times before the start work.
        return start + ((t - start) - length * std::floor((t - start) / length));
    case kWrapPingPong: {
        if (!(length > 0.0f))
            return start;
        // h is the distance from the turn at the end, within a period of two lengths. With a range
        // of 1 to 3, t = 4 gives h = 3 - 0 - 2 = 1 and the result 1 + (2 - 1) = 2, on the way
        // back.
        const float h =
            (t - start) - 2.0f * length * std::floor((t - start) / (2.0f * length)) - length;
        return start + (length - std::fabs(h));
    }
    default:
        return t;
    }
}

// The back pointers lead from a list node or script handle to its state; OnClipModified depends on
// the first.
AnimationState::AnimationState() {
    m_ClipNode.owner = this;
    m_ScriptHandle.owner = this;
}

AnimationState::~AnimationState() {
    m_ClipNode.Unlink();
    m_MixingTransforms.clear();
    m_ScriptHandle.Release(); // the script object's pointer is cut
    ReleaseCurveArray();
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double now,
                          int32_t wrapMode, bool isClone) {
    m_Clip = clip;
    m_Flags = static_cast<uint16_t>(isClone ? (m_Flags | kIsClone) : (m_Flags & ~kIsClone));
    m_Flags &= static_cast<uint16_t>(~kHasEvents);
    // Without a clip the name and the range keep their earlier values.
    if (clip != nullptr) {
        const std::pair<float, float> range = clip->GetRange();
        m_ClipStart = range.first;
        m_ClipEnd = range.second;
        clip->AddClipUser(m_ClipNode);
        m_Name = name;
        if (clip->HasEvents())
            m_Flags |= kHasEvents;
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_StopFadeLength = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastUpdateTime = now;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    // Clears enabled, fading, stop and event search bits. Ownership of the curve array must
    // survive, or ReleaseCurveArray would no longer delete it.
    m_Flags &= static_cast<uint16_t>(kOwnsCurves | kHasEvents | kIsClone | ~0x7ffu);
    m_Flags |= kSearchEvent;
    // Needs the time, speed and clip range set above, since it derives both the wrapped time and
    // the stop time from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, m_ClipStart, m_ClipEnd, m_WrapMode);
    m_Flags = static_cast<uint16_t>((m_Flags & ~kEventIndexBits) | kSearchEvent);
    m_DirtyMask = kRebind | kResort;
}

// Without the new update time, the next UpdateTime would play the whole disabled span at once: off
// at 10 and on again at 15 would jump 5 seconds.
void AnimationState::SetEnabled(bool enabled, double now) {
    if (enabled && !IsEnabled())
        m_LastUpdateTime = now;
    m_Flags = static_cast<uint16_t>(enabled ? (m_Flags | kEnabled) : (m_Flags & ~kEnabled));
}

// Values from script that are not finite are refused: the state keeps its time, speed or weight
// (NaN passes every comparison of the wrapping, the fades and the blend).
void AnimationState::SetTime(double time) {
    if (!std::isfinite(time))
        return;
    m_Time = time;
    m_WrappedTime = WrapTime(static_cast<float>(time), m_ClipStart, m_ClipEnd, m_WrapMode);
    // The old event index belongs to the old position, so the next event walk has to search from
    // the new one.
    m_Flags = static_cast<uint16_t>((m_Flags & ~kEventIndexBits) | kSearchEvent);
}

// Once and default stop at the end they play towards; the other modes get an infinite stop time in
// the direction of play. Must run again whenever the speed or wrap mode changes.
void AnimationState::UpdateStopTime() {
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = m_Speed >= 0.0f ? m_ClipEnd : m_ClipStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kStateInfinity : -kStateInfinity;
}

// Also overwrites the effective speed, so a value from SetEffectiveSpeed lasts only until the next
// call here.
void AnimationState::SetSpeed(float speed) {
    if (!std::isfinite(speed))
        return;
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::ChangeSpeed(float speed) {
    if (!std::isfinite(speed))
        return;
    // Paused means a handler set the speed to zero at an event, and the index still names that
    // event. Resuming steps past it so that it does not fire twice; a speed of zero leaves the
    // pause in place.
    if (EventIndexPaused()) {
        if (speed != 0.0f) {
            bool forward = speed > 0.0f;
            if (m_WrapMode == kWrapPingPong) {
                const float pass = std::floor((static_cast<float>(m_Time) - m_ClipStart) /
                                              (m_ClipEnd - m_ClipStart));
                // Odd ping-pong passes run through the clip backwards. With a clip of 0 to 2 and
                // time 3, the pass is floor(1.5) = 1, so a positive speed walks the events
                // downwards.
                if (!IsEven(pass))
                    forward = !forward;
            }
            m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
            m_EventIndex += forward ? 1 : -1;
        }
    } else if (Sign(speed) != Sign(m_Speed)) {
        m_Flags = static_cast<uint16_t>((m_Flags & ~kEventIndexBits) | kSearchEvent);
    }
    // Comes last because the sign test above compares with the old m_Speed.
    SetSpeed(speed);
}

void AnimationState::SetWrapMode(int32_t mode) {
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time), m_ClipStart, m_ClipEnd, m_WrapMode);
    UpdateStopTime();
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded) {
    if (!std::isfinite(target) || !std::isfinite(length))
        return;
    // Weight change per second: from 0 to 1 over 0.5 gives 2. Lengths up to 0.001 are not divided
    // by; the large factor makes the fade arrive almost at once.
    float speed = static_cast<double>(length) > 0.001 ? (target - m_Weight) / length
                                                      : (target - m_Weight) * 100000.0f;
    // A running fade to the same target is not slowed down: at speed 4, a new request that works
    // out to 2 keeps 4.
    if (IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f &&
        std::fabs(m_FadeSpeed) > std::fabs(speed))
        speed = m_FadeSpeed;
    // A weight already at its target gives a speed of 0; the large value lets the next
    // UpdateFading see it as arrived, and so carry out a requested stop.
    if (std::fabs(speed) < 0.0001f)
        speed = 100000.0f;
    m_FadeSpeed = speed;
    m_TargetWeight = target;
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kFadeOutStarted));
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    m_Flags |= kFading;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded) {
    if (!std::isfinite(weight))
        return;
    m_Weight = weight;
    // Drops a running fade, which would otherwise go on moving the weight in the next update.
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kFadeOutStarted));
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

// Steps the weight and clamps it to the target on arrival. Returns 1 only if the arrival also
// stopped the state; a fade that simply ends returns 0.
int AnimationState::UpdateFading(float dt, bool immediate) {
    m_Weight += m_FadeSpeed * dt;
    // A weight that lands exactly on the target has arrived.
    const bool finished = immediate || (m_FadeSpeed > 0.0f && m_Weight >= m_TargetWeight) ||
                          (m_FadeSpeed <= 0.0f && m_Weight <= m_TargetWeight);
    if (!finished)
        return 0;
    m_Weight = m_TargetWeight;
    m_Flags &= static_cast<uint16_t>(~(kFading | kFadeOutStarted));
    if ((m_Flags & kStopWhenFaded) != 0) {
        // Must be saved before Stop, which rewinds the wrapped time; BeginStopSample puts it back
        // for a last sample.
        m_StopSampleTime = m_WrappedTime;
        Stop();
        return 1;
    }
    return 0;
}

void AnimationState::Stop() {
    // Only a state that is still enabled is marked for destruction, so the test has to come before
    // the enabled bit is cleared.
    if ((m_Flags & (kEnabled | kAutoDestruct)) == (kEnabled | kAutoDestruct))
        m_Flags |= kDestroyNow;
    m_Flags &= static_cast<uint16_t>(~kEnabled);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, m_ClipStart, m_ClipEnd, m_WrapMode);
    // Leaves just the search bit set, which also ends a pause at an event.
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kNoEventAhead));
    m_Flags |= kSearchEvent;
}

// Puts the state back at the position where it stopped, enabled and with a tiny weight.
// EndStopSample must follow before another call, because the rewound time and the real weight are
// parked in single fields; the same swap there undoes this one.
void AnimationState::BeginStopSample() {
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.00010010000551f;
    m_Flags |= kEnabled;
}

void AnimationState::EndStopSample() {
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_Weight = m_SavedWeight;
    m_Flags &= static_cast<uint16_t>(~kEnabled);
}

int AnimationState::UpdateTime(double now, Behaviour* owner) {
    const float dt = static_cast<float>(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    const float d = dt * m_EffectiveSpeed;
    int result = 0;
    if (d != 0.0f) {
        const double before = m_Time;
        m_Time += d;
        const float candidate = m_WrappedTime + d;
        const float start = m_ClipStart, end = m_ClipEnd;
        float wrapped = candidate;
        bool known = true;
        switch (m_WrapMode) {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = static_cast<float>(m_Time < start ? start : m_Time > end ? end : m_Time);
            break;
        // Inside the range the stepped position is kept; past an edge it is taken anew from
        // m_Time. With a clip of 0 to 2 and time going from 5.9 to 6.1, the candidate 2.1 becomes
        // 6.1 - 2 * 3 = 0.1.
        case kWrapLoop:
            if (candidate >= end || candidate < start) {
                const double length = double(end) - double(start);
                wrapped = length > 0.0
                              ? static_cast<float>(start +
                                                   ((m_Time - start) -
                                                    length * std::floor((m_Time - start) / length)))
                              : start;
            }
            break;
        case kWrapPingPong:
            wrapped = WrapTime(static_cast<float>(m_Time), start, end, kWrapPingPong);
            break;
        default:
            known = false;
            // Reported once per state, not in every update.
            if (!m_ReportedWrapMode) {
                m_ReportedWrapMode = true;
                LogMessage("Unknown wrapMode", 0, "", __LINE__, kLogModeError);
            }
            break;
        }
        const float wrappedBefore = m_WrappedTime;
        // Runs before the new position is stored, because the event search starts from the old
        // m_WrappedTime.
        if (known && (m_Flags & kHasEvents) != 0 && m_Clip != nullptr)
            FirePassedEvents(before, wrapped, candidate, owner);
        // A changed value means that a handler moved the time or the walk halted at an event; that
        // position wins over the computed one.
        if (m_WrappedTime == wrappedBefore)
            m_WrappedTime = wrapped;
    }
    if ((m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce) &&
        (m_Flags & kFadeOutStarted) == 0) {
        // How far the time is past the start of the fade-out, which lies one fade length before
        // the stop time. With an end of 2, a length of 0.5 and a time of 1.6 it is 0.1; backwards
        // play mirrors this.
        const float overshoot =
            m_Speed >= 0.0f ? static_cast<float>(m_Time - (double(m_StopTime) - m_StopFadeLength))
                            : static_cast<float>((double(m_StopTime) + m_StopFadeLength) - m_Time);
        if (overshoot > 0.0f) {
            FadeTo(0.0f, m_StopFadeLength, true);
            // Set after FadeTo, which clears it. It keeps later updates from restarting the
            // fade-out.
            m_Flags |= kFadeOutStarted;
            // Fades by the part already overshot; with no fade length the state drops to weight 0
            // and stops right here.
            result = UpdateFading(overshoot, m_StopFadeLength == 0.0f);
        }
    }
    // A fade that finished above has cleared kFading, so its result is not overwritten.
    if (IsFading())
        result = UpdateFading(dt, false);
    return result;
}

// Turns one time step into one walk over the events, or two when the step crosses a loop edge or a
// ping-pong turn. The second walk is made only if the first returns true, since otherwise a
// handler has changed the time or direction.
void AnimationState::FirePassedEvents(double timeBefore, float wrapped, float candidate,
                                      Behaviour* owner) {
    const float s = m_ClipStart, e = m_ClipEnd, length = e - s;
    const double t = m_Time;
    const bool fwd = m_EffectiveSpeed >= 0.0f;
    const int32_t count = static_cast<int32_t>(m_Clip->m_Events.size());
    switch (m_WrapMode) {
    case kWrapDefault:
        FireEvents(wrapped, fwd, owner, s, s, false);
        break;
    case kWrapOnce:
    case kWrapClampForever:
        FireEvents(static_cast<float>(t), fwd, owner, s, s, false);
        break;
    case kWrapLoop:
        if (candidate >= s && candidate < e) {
            FireEvents(wrapped, fwd, owner, s, t - (wrapped - s), false);
        } else if (candidate >= e) {
            // Finishes the old pass, then starts the new one. With a clip of 0 to 2 and time going
            // from 3.9 to 4.1, wrapped is 0.1 and c is 2 for the first walk and 4 for the second:
            // the times at which those passes began.
            if (FireEvents(e, fwd, owner, s, t - (wrapped - s) - length, false)) {
                // Set by hand, since a search would start from the old position near the end of
                // the clip.
                m_EventIndex = 0;
                m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
                FireEvents(wrapped, fwd, owner, s, t - (wrapped - s), false);
            }
        } else {
            if (FireEvents(s, fwd, owner, s, t + (e - wrapped), false)) {
                m_EventIndex = count - 1;
                m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
                FireEvents(wrapped, fwd, owner, s, t + (e - wrapped) - length, false);
            }
        }
        break;
    case kWrapPingPong: {
        // An empty range would divide by zero below.
        if (!(length > 0.0f))
            break;
        const float p0 = std::floor((static_cast<float>(timeBefore) - s) / length);
        const float p1 = std::floor((static_cast<float>(t) - s) / length);
        // Direction within the clip, not in time: it flips on odd passes.
        const bool d = IsEven(p1) ? fwd : !fwd;
        if (p0 == p1) {
            FireEvents(wrapped, d, owner, s, t - (wrapped - s), false);
        } else if (d) {
            // Turned at the start.
            const double c = fwd ? t - (wrapped - s) : t + (wrapped - s);
            if (FireEvents(s, false, owner, s, c, fwd)) {
                // An event exactly on the turning point has already fired in the first walk, so
                // the second starts one further.
                m_EventIndex = count > 0 && m_Clip->m_Events[0].time == s ? 1 : 0;
                m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
                FireEvents(wrapped, true, owner, e, c, !fwd);
            }
        } else {
            // Turned at the end.
            const double c = fwd ? t - (e - wrapped) : t + (e - wrapped);
            if (FireEvents(e, true, owner, e, c, !fwd)) {
                // With three events and the last one at the end, the way back starts at index 1;
                // otherwise at index 2.
                m_EventIndex = count > 0 && m_Clip->m_Events[size_t(count - 1)].time == e
                                   ? count - 2
                                   : count - 1;
                m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
                FireEvents(wrapped, false, owner, s, c, fwd);
            }
        }
        break;
    }
    default:
        break;
    }
}

bool AnimationState::FireEvents(float to, bool forward, Behaviour* owner, float b, double c,
                                bool mirrored) {
    if (m_Clip == nullptr)
        return true;
    const std::vector<AnimationEvent>& events = m_Clip->m_Events;
    // Finds the next event in the direction of play, counting one at the current position. With
    // events at 0.5, 1 and 1.5 and position 1, both directions find index 1. A paused state has
    // both bits set and is not searched.
    if ((m_Flags & kEventIndexBits) == kSearchEvent) {
        int32_t found = -1;
        const int32_t count = static_cast<int32_t>(events.size());
        if (forward) {
            for (int32_t i = 0; i < count && found < 0; ++i)
                if (events[size_t(i)].time >= m_WrappedTime)
                    found = i;
        } else {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                if (events[size_t(i)].time <= m_WrappedTime)
                    found = i;
        }
        if (found >= 0) {
            m_EventIndex = found;
            m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
        } else {
            m_Flags = static_cast<uint16_t>((m_Flags & ~kEventIndexBits) | kNoEventAhead);
        }
    }
    if (m_EventIndex < 0)
        return true;
    const float speedBefore = m_EffectiveSpeed;
    const float wrappedBefore = m_WrappedTime;
    // The list is read again each step: a handler may change it.
    while (m_Clip != nullptr && m_EventIndex < static_cast<int32_t>(m_Clip->m_Events.size())) {
        AnimationEvent& event = m_Clip->m_Events[size_t(m_EventIndex)];
        // Copied before the call because the handler may change the list, and the time is needed
        // afterwards.
        const float g = event.time;
        if (forward ? g > to : g < to)
            return true;
        // Without an owner nothing is called, but the index still moves past the event.
        if (owner != nullptr)
            FireAnimationEvent(event, this, *owner);
        // The search bit alone means the handler moved the time, changed the speed's sign or
        // stopped the state; if it is not set, the walk goes on.
        if ((m_Flags & kEventIndexBits) != kSearchEvent) {
            m_EventIndex += forward ? 1 : -1;
            if (m_EventIndex < 0)
                return true;
            continue;
        }
        // The handler's own time stands, and the next walk searches from it.
        if (Sign(m_EffectiveSpeed) == Sign(speedBefore) || m_WrappedTime != wrappedBefore)
            return false;
        // The handler reversed or stopped the direction without moving the time.
        m_Time = mirrored ? c - (double(g) - b) : c + (double(g) - b);
        m_WrappedTime = g;
        if (m_EffectiveSpeed != 0.0f) {
            // Steps to the neighbour on the other side, so the event just fired does not fire
            // again at once: reversed at index 2 while going forward, it goes on at 1.
            m_EventIndex += forward ? -1 : 1;
            m_Flags &= static_cast<uint16_t>(~kEventIndexBits);
        } else {
            // Both bits together mark the pause that ChangeSpeed resumes from.
            m_Flags |= kEventIndexBits;
        }
        return false;
    }
    return true;
}

void AnimationState::OnClipModified(AnimationClip* clip, AnimationClipUser& users) {
    // The list is circular and users is its head, so the walk ends on coming back to it.
    for (AnimationClipUser* node = users.next; node != &users; node = node->next) {
        auto* state = static_cast<AnimationState*>(node->owner);
        if (clip != nullptr) {
            const std::pair<float, float> range = clip->GetRange();
            state->m_ClipStart = range.first;
            state->m_ClipEnd = range.second;
            state->m_Flags = static_cast<uint16_t>(
                clip->HasEvents() ? (state->m_Flags | kHasEvents) : (state->m_Flags & ~kHasEvents));
        } else {
            state->m_Clip = nullptr;
            state->m_Flags &= static_cast<uint16_t>(~kHasEvents);
        }
        state->m_DirtyMask |= kRebind;
    }
    // Unlinking waits for its own loop, as the one above still needs each node's next pointer.
    if (clip == nullptr)
        while (users.next != &users)
            users.next->Unlink();
}

void AnimationState::AllocateCurveArray(uint32_t count) {
    ReleaseCurveArray();
    // The trailing parentheses set the entries to null; a count of 0 still allocates one, so the
    // pointer is not null.
    m_Curves = new void*[count == 0 ? 1 : count]();
    m_Flags |= kOwnsCurves;
}

void AnimationState::ReleaseCurveArray() {
    if ((m_Flags & kOwnsCurves) != 0)
        delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= static_cast<uint16_t>(~kOwnsCurves);
}

// Borrows the array without taking ownership, so the other state must keep it for as long as this
// one uses it.
void AnimationState::ShareCurveArray(AnimationState& other) {
    ReleaseCurveArray();
    m_Curves = other.m_Curves;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive) {
    // Adding a transform again replaces its recursive setting.
    m_MixingTransforms[transform.GetInstanceID()] = recursive;
    m_DirtyMask |= kRebind;
}

void AnimationState::RemoveMixingTransform(Transform& transform) {
    if (m_MixingTransforms.erase(transform.GetInstanceID()) != 0)
        m_DirtyMask |= kRebind;
}

// Listed transforms that no longer exist match nothing but still count as listed: if all of them
// are gone, the answer is false, not true as for an empty list.
bool AnimationState::ShouldUseCurve(Transform& transform) const {
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& entry : m_MixingTransforms) {
        auto* mixing = dynamic_cast<Transform*>(ResolveInstanceID(entry.first));
        if (mixing == nullptr)
            continue; // gone
        if (entry.second ? transform.IsChildOf(mixing) || mixing == &transform
                         : entry.first == transform.GetInstanceID())
            return true;
    }
    return false;
}
