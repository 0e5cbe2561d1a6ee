// OndraEngine.Animation (the legacy animation component), its AnimationState handles and the
// AnimationEvent records: play, query and sample from scripts, enumerate the states, read and
// set a state's time and speed, make and read events.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/TrackedReference.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

enum class PlayMode : std::int32_t { StopSameLayer = 0, StopAll = 4 };
FERROX_ENUM(PlayMode);

class AnimationState : public TrackedReference {
    FERROX_CLASS(AnimationState, TrackedReference)
public:
    AnimationState() = default;
    // Each raises System.NullReferenceException "GetRef" once the native state is gone.
    float get_time();
    void set_time(float value);
    float get_speed();
    void set_speed(float value);
    float get_length();
    ferrox::Ref<System::String> get_name();
};

class Animation : public Behaviour, public System::Collections::IEnumerable {
    FERROX_CLASS(Animation, Behaviour)
public:
    // The state enumerator: the count and each state are read afresh on every step.
    class Enumerator : public System::Object, public System::Collections::IEnumerator {
        FERROX_CLASS(Enumerator, System::Object)
    public:
#define ONDRA_ANIMATION_ENUMERATOR_FIELDS(F)                                                       \
    F(ferrox::Ref<::OndraEngine::Animation>, m_Outer, ::ferrox::kFieldPrivate)                     \
    F(std::int32_t, m_CurrentIndex, ::ferrox::kFieldPrivate)
        ONDRA_ANIMATION_ENUMERATOR_FIELDS(FERROX_DECLARE_FIELD)

        Enumerator() = default;
        static ferrox::Ref<Enumerator> Make(ferrox::Ref<Animation> outer);
        bool MoveNext() override;
        ferrox::ObjectRef get_Current() override;
        void Reset() override {
            m_CurrentIndex = -1;
        }
    };

    Animation() = default;

    bool get_isPlaying();
    bool IsPlaying(System::String* name);
    bool Play();
    bool Play(PlayMode mode);
    bool Play(System::String* animation);
    bool Play(System::String* animation, PlayMode mode);
    bool PlayDefaultAnimation(PlayMode mode);
    void Sample();
    static void INTERNAL_CALL_Sample(Animation* self);
    ferrox::ObjectRef GetEnumerator() override;
    std::int32_t GetStateCount();
    // OndraException "Animation State out of bounds!" outside 0 .. count - 1.
    ferrox::Ref<AnimationState> GetStateAtIndex(std::int32_t index);
};

#define ONDRA_ANIMATION_EVENT_FIELDS(F)                                                            \
    F(void*, m_Ptr, ::ferrox::kFieldPrivate)                                                       \
    F(std::int32_t, m_OwnsData, ::ferrox::kFieldPrivate)

class AnimationEvent : public System::Object {
    FERROX_CLASS(AnimationEvent, System::Object)
public:
    ONDRA_ANIMATION_EVENT_FIELDS(FERROX_DECLARE_FIELD)

    AnimationEvent() = default;
    // The finaliser: releases the record when this object made it.
    ~AnimationEvent() override;
    // The script constructor: a new record this object owns.
    void Ctor();
    static ferrox::Ref<AnimationEvent> New();

    // Each raises System.NullReferenceException "Animation Event is out of scope" once the
    // record is gone.
    float get_time();
    void set_time(float value);
    ferrox::Ref<System::String> get_functionName();
    void set_functionName(System::String* value);
    ferrox::Ref<System::String> get_stringParameter();
    void set_stringParameter(System::String* value);
    ferrox::Ref<System::String> get_data();
    void set_data(System::String* value);
    float get_floatParameter();
    void set_floatParameter(float value);
    std::int32_t get_intParameter();
    void set_intParameter(std::int32_t value);
    ferrox::Ref<::OndraEngine::Object> get_objectReferenceParameter();
    void set_objectReferenceParameter(::OndraEngine::Object* value);
    SendMessageOptions get_messageOptions();
    void set_messageOptions(SendMessageOptions value);
    ferrox::Ref<AnimationState> get_animationState();
};

// Registers PlayMode, Animation (with its enumerator), AnimationState and AnimationEvent.
void RegisterAnimationClasses(ferrox::Image& image);

} // namespace OndraEngine
