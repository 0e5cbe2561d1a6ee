// The widget kit's callback record. A delegate either wraps a script callback made in code (not
// saved) or names a behaviour and one of its methods without parameters (saved in prefabs and
// called by name). Callback lists are plain lists of delegates, executed in order; a one-shot
// delegate leaves its list after it ran.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

using EventCallback = System::Action<>;

#define VORN_EVENTDELEGATE_FIELDS(F)                                                               \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, mTarget, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::String>, mMethodName, ferrox::kFieldPrivate)                             \
    F(bool, oneShot, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<EventCallback>, mCachedCallback,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)
// The private fields a prefab stores: a saved delegate's behaviour and method name.
#define VORN_EVENTDELEGATE_STORED(S) S(mTarget) S(mMethodName)

class EventDelegate final : public System::Object {
    FERROX_CLASS(EventDelegate, System::Object)
public:
    using List = System::Collections::Generic::List<ferrox::Ref<EventDelegate>>;

    VORN_EVENTDELEGATE_FIELDS(FERROX_DECLARE_FIELD)

    EventDelegate() = default;
    static ferrox::Ref<EventDelegate> New(ferrox::Ref<EventCallback> callback);
    static ferrox::Ref<EventDelegate> New(ferrox::Ref<OndraEngine::FerroxBehaviour> target,
                                          ferrox::Ref<System::String> methodName);

    ferrox::Ref<OndraEngine::FerroxBehaviour> get_target() { return mTarget; }
    ferrox::Ref<System::String> get_methodName() { return mMethodName; }
    // A callback, or a live target with a method name.
    bool get_isValid();
    // Runs the callback (or the named method); false when there is nothing to run.
    bool Execute();
    // Forgets the callback, target and method: the delegate runs nothing from then on, also
    // from a copy of its list that a run in progress holds.
    void Clear();
    // Same callback (same function on the same object), or same target and method name.
    bool Matches(EventDelegate* other) const;

    // Each delegate of the list in order, on the list as it stood when the run began; one-shot
    // delegates are taken out after they ran. A null list does nothing.
    static void Execute(List* list);
    static bool IsValid(List* list);
    // Appends a delegate for the callback unless an equal one is there; returns it.
    static ferrox::Ref<EventDelegate> Add(List* list, ferrox::Ref<EventCallback> callback,
                                          bool oneShot = false);
    static void Add(List* list, ferrox::Ref<EventDelegate> del, bool oneShot = false);
    // Empties the list, then adds the callback.
    static ferrox::Ref<EventDelegate> Set(List* list, ferrox::Ref<EventCallback> callback);
    // Takes out the first matching delegate; false when none matched.
    static bool Remove(List* list, ferrox::Ref<EventCallback> callback);
    static bool Remove(List* list, EventDelegate* del);
};
