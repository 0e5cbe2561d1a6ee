/*
 * Runs one callback record or a whole list of them, and keeps such lists free of equal entries.
 * Both New forms only store what they are given; the work happens in Execute, which prefers a
 * wrapped callback and otherwise looks the method up by name. Matches is the equality that Add and
 * Remove search with, so a caller can find an entry again without holding the delegate itself.
 */
#include "UI/Widgets/EventDelegate.h"

#include "engine-api/Attributes/FieldAttributes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

FERROX_DESCRIBE(EventDelegate) {
    // The header declares the members from this same field list, so the declared and the recorded
    // fields stay in step.
    VORN_EVENTDELEGATE_FIELDS(FERROX_RECORD_FIELD)
#define VORN_EVENTDELEGATE_STORE_FIELD(name_)                                                      \
    builder.AddFieldAttribute(#name_, ferrox::ClassOf<OndraEngine::SerializeField>());
    VORN_EVENTDELEGATE_STORED(VORN_EVENTDELEGATE_STORE_FIELD)
#undef VORN_EVENTDELEGATE_STORE_FIELD
    builder.AddFlags(ferrox::kClassSerializable);
    FERROX_METHOD(builder, get_isValid);
    // The cast picks the instance overload; the name alone is ambiguous because a static Execute
    // takes a list.
    builder.Def<static_cast<bool (EventDelegate::*)()>(&EventDelegate::Execute)>("Execute");
}

ferrox::Ref<EventDelegate> EventDelegate::New(ferrox::Ref<EventCallback> callback) {
    ferrox::Ref<EventDelegate> del = ferrox::New<EventDelegate>();
    del->mCachedCallback = std::move(callback);
    return del;
}

// Neither argument is checked here. The name is looked up at each Execute, so a wrong one shows
// only when the delegate runs.
ferrox::Ref<EventDelegate> EventDelegate::New(ferrox::Ref<OndraEngine::FerroxBehaviour> target,
                                              ferrox::Ref<System::String> methodName) {
    ferrox::Ref<EventDelegate> del = ferrox::New<EventDelegate>();
    del->mTarget = std::move(target);
    del->mMethodName = std::move(methodName);
    return del;
}

// A callback decides alone. For a saved delegate the name only has to be non-empty: it is not
// looked up, so Execute can still raise for a delegate that counts as valid.
bool EventDelegate::get_isValid() {
    if (mCachedCallback)
        return true;
    return OndraEngine::IsAlive(mTarget) && mMethodName && mMethodName->GetLength() > 0;
}

// oneShot keeps its value, so a list run that reaches a cleared one-shot delegate still takes it
// out.
void EventDelegate::Clear() {
    mCachedCallback = nullptr;
    mTarget = nullptr;
    mMethodName = nullptr;
}

bool EventDelegate::Execute() {
    // The local reference keeps the callback alive while it runs, even if it calls Clear on this
    // very delegate.
    if (ferrox::Ref<EventCallback> callback = mCachedCallback) {
        callback->Invoke();
        return true;
    }
    if (!OndraEngine::IsAlive(mTarget) || !mMethodName || mMethodName->GetLength() == 0)
        return false;
    // A saved delegate names a method without parameters; a name that is not one is a content
    // fault and is reported as the run time's missing-method error.
    const std::string name = ferrox::ToUtf8(mMethodName.Get());
    const ferrox::Method* method =
        ferrox::FindMethod(mTarget->GetClass(), name, 0, ferrox::kFindInstanceOnly);
    if (!method)
        ferrox::RaiseMissingMethod(name);
    // Resolves the method against the actual object, so an override is the one that runs.
    method = ferrox::GetVirtualMethod(mTarget.Get(), method);
    // Invoke hands a script exception back through this variable; raising it again lets the caller
    // see it instead of a true result.
    ferrox::ExceptionRef exception;
    ferrox::Ref<OndraEngine::FerroxBehaviour> target = mTarget;
    ferrox::Invoke(method, target.Get(), nullptr, &exception);
    if (exception)
        ferrox::Raise(std::move(exception));
    return true;
}

bool EventDelegate::Matches(EventDelegate* other) const {
    if (!other)
        return false;
    // If either side has a callback, both need one, so a callback delegate never equals a named
    // one.
    if (mCachedCallback || other->mCachedCallback)
        return mCachedCallback && other->mCachedCallback &&
               mCachedCallback->Equals(other->mCachedCallback.Get());
    if (mTarget.Get() != other->mTarget.Get())
        return false;
    // Two missing names are equal; a missing and a present one are not.
    if (!mMethodName || !other->mMethodName)
        return !mMethodName && !other->mMethodName;
    return mMethodName->Equals(other->mMethodName.Get());
}

void EventDelegate::Execute(List* list) {
    if (!list || list->Count() == 0)
        return;
    // The list comes in as a raw pointer, and a callback may drop the last other reference to it.
    ferrox::Ref<List> keep(list);
    // A callback may change the list (add, remove, clear): run over a copy, and take each
    // one-shot delegate out of the live list by identity.
    ferrox::ArrayRef<ferrox::Ref<EventDelegate>> snapshot = list->ToArray();
    for (std::int32_t i = 0; i < snapshot.Length(); ++i) {
        ferrox::Ref<EventDelegate> del = snapshot[i];
        if (!del)
            continue;
        del->Execute();
        // The flag is read after the run, so a callback can still change it. The index is negative
        // when the callback already removed its own delegate. With A one-shot in [A, B] and A
        // adding C, this pass runs A and B and leaves [B, C].
        if (del->oneShot) {
            const std::int32_t at = list->IndexOf(del);
            if (at >= 0)
                list->RemoveAt(at);
        }
    }
}

bool EventDelegate::IsValid(List* list) {
    if (!list)
        return false;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        ferrox::Ref<EventDelegate> del = (*list)[i];
        if (del && del->get_isValid())
            return true;
    }
    return false;
}

ferrox::Ref<EventDelegate> EventDelegate::Add(List* list, ferrox::Ref<EventCallback> callback,
                                              bool oneShot) {
    if (!list)
        ferrox::RaiseNullReference();
    // The probe is both the search key and, when nothing matches, the new entry. A match returns
    // the held delegate with its own oneShot unchanged.
    ferrox::Ref<EventDelegate> probe = New(std::move(callback));
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        ferrox::Ref<EventDelegate> del = (*list)[i];
        if (del && del->Matches(probe.Get()))
            return del;
    }
    probe->oneShot = oneShot;
    list->Add(probe);
    return probe;
}

void EventDelegate::Add(List* list, ferrox::Ref<EventDelegate> del, bool oneShot) {
    if (!list)
        ferrox::RaiseNullReference();
    if (!del)
        return;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        if (ferrox::Ref<EventDelegate> held = (*list)[i]; held && held->Matches(del.Get()))
            return;
    }
    // Writes to the caller's object, not to a copy, and only when it is really appended.
    del->oneShot = oneShot;
    list->Add(std::move(del));
}

ferrox::Ref<EventDelegate> EventDelegate::Set(List* list, ferrox::Ref<EventCallback> callback) {
    if (!list)
        ferrox::RaiseNullReference();
    list->Clear();
    return Add(list, std::move(callback));
}

bool EventDelegate::Remove(List* list, ferrox::Ref<EventCallback> callback) {
    ferrox::Ref<EventDelegate> probe = New(std::move(callback));
    return Remove(list, probe.Get());
}

bool EventDelegate::Remove(List* list, EventDelegate* del) {
    if (!list || !del)
        return false;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        ferrox::Ref<EventDelegate> held = (*list)[i];
        // Null entries are passed over. Returning straight after RemoveAt means the shifted
        // indices are never used.
        if (held.Get() == del || (held && held->Matches(del))) {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}
