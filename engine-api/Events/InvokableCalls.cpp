/*
 * Holds the calls behind an event and runs them in order, persistent ones before runtime ones. A
 * call wraps a delegate, built from a target and method or taken from an action, and can be
 * searched for by either. The list dispatches from a prepared array instead of its live lists, and
 * a change to its calls drops that array so the next dispatch sees the new state. While a dispatch
 * is running, dropped arrays are kept aside, so listeners may add or remove calls.
 */
#include "engine-api/Events/InvokableCalls.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <vector>

namespace OndraEngine::Events {

namespace detail {

// Builds a closed generic class of the events namespace from its parts. The result can be null, so
// the sealed flag, which is put on afterwards, is guarded.
ferrox::Class* MakeEventsClass(const char* name, const ferrox::Class* parent, std::size_t size,
                               ferrox::RawFactoryFn factory,
                               void (*describe)(ferrox::ClassBuilder&),
                               std::vector<const ferrox::Class*> args, bool sealed) {
    ferrox::corlib::ClosedClassSpec spec;
    spec.ns = "OndraEngine.Events";
    spec.name = name;
    spec.parent = parent;
    spec.instanceSize = size;
    spec.factory = factory;
    spec.describe = describe;
    spec.args = std::move(args);
    ferrox::Class* cls = ferrox::corlib::MakeClosedClass(spec);
    if (cls != nullptr && sealed)
        cls->flags |= ferrox::kClassSealed;
    return cls;
}

// Hands one reference field over to a custom trace function. Returns false and leaves the class
// unchanged if it is null, the field is missing, static or not a reference, or its offset is not
// listed.
bool TraceFieldByHand(ferrox::Class* cls, const char* field, ferrox::TraceFn trace) {
    if (cls == nullptr)
        return false;
    for (const ferrox::Field& record : cls->fields) {
        if (record.name != field || record.IsStatic() || !record.type.IsReference())
            continue;
        auto found = std::find(cls->refOffsets.begin(), cls->refOffsets.end(),
                               static_cast<std::uint32_t>(record.offset));
        if (found == cls->refOffsets.end())
            return false;
        // The offset comes out of the ordinary list so that the field is not traced both ways. The
        // children flag is set because the list may now be empty while the custom trace still has
        // something to visit.
        cls->refOffsets.erase(found);
        cls->extraTrace = trace;
        cls->mayHaveChildren = true;
        return true;
    }
    return false;
}

void RaiseWrongSize(std::int32_t expected) {
    ferrox::RaiseArgument("Passed argument 'args' is invalid size. Expected size is " +
                          std::to_string(expected));
}

// The argument must not be null, since its class name goes into the message.
void RaiseWrongType(std::int32_t index, const System::Object* argument,
                    const ferrox::Class* expected) {
    ferrox::RaiseArgument("Passed argument 'args[" + std::to_string(index) +
                          "]' is of the wrong type. Type:" + argument->GetClass()->FullName() +
                          " Expected:" + expected->FullName());
}

} // namespace detail

void BaseInvokableCall::CtorWithTarget(System::Object* target, MethodInfo* function) {
    // The target is checked first, so when both are null the exception names "target".
    if (target == nullptr)
        ferrox::corlib::ThrowArgumentNull("target");
    if (function == nullptr)
        ferrox::corlib::ThrowArgumentNull("function");
}

bool BaseInvokableCall::AllowInvokeSlow(System::Delegate* callback) {
    if (callback == nullptr)
        return false;
    const ferrox::Method* method = callback->GetMethodRecord();
    // A static method needs no receiver and is allowed; an instance method goes on to the check
    // for a target or a native entry.
    if (method != nullptr && !method->IsInstance())
        return true;
    return callback->get_Target() != nullptr || callback->m_native != nullptr;
}

bool BaseInvokableCall::DelegateFinds(System::Delegate* callback, System::Object* target,
                                      MethodInfo* method) {
    // The target is compared by identity and the method by its record, so two MethodInfo objects
    // for one method count as equal.
    return callback != nullptr && method != nullptr && callback->get_Target().Get() == target &&
           callback->GetMethodRecord() == method->GetRecord();
}

bool BaseInvokableCall::DelegateHasEntry(System::Delegate* callback, System::Delegate* action) {
    if (callback == nullptr || action == nullptr)
        return false;
    // One shared entry is enough. If action holds A and B and the callback holds just B, the call
    // matches.
    for (const ferrox::Ref<System::Delegate>& entry : action->GetInvocationList())
        for (const ferrox::Ref<System::Delegate>& own : callback->GetInvocationList())
            if (own->SameEntry(*entry))
                return true;
    return false;
}

ferrox::Ref<System::Delegate> BindAction(const ferrox::Class* delegateClass, System::Object* target,
                                         MethodInfo* function) {
    // Does not check function for null; CtorWithTarget has done so through the base constructor.
    return System::Delegate::CreateDelegate(delegateClass, target, function->GetRecord());
}

void InvokableCall::CtorWithTarget(System::Object* target, MethodInfo* theFunction) {
    // Runs first because its null checks protect the binding that follows.
    BaseInvokableCall::CtorWithTarget(target, theFunction);
    ferrox::Ref<System::Delegate> bound =
        BindAction(ferrox::ClassOf<OndraAction>(), target, theFunction);
    // The cast is sound because the delegate was created from OndraAction's own class one
    // statement earlier.
    Delegate = ferrox::corlib::Combine(
        Delegate, ferrox::Ref<OndraAction>(static_cast<OndraAction*>(bound.Get())));
}

void InvokableCall::CtorWithAction(OndraAction* action) {
    BaseInvokableCall::Ctor();
    Delegate = ferrox::corlib::Combine(Delegate, ferrox::Ref<OndraAction>(action));
}

// The argument array is ignored, because the action takes no parameters.
void InvokableCall::Invoke(ArgArray) {
    if (AllowInvoke(Delegate.Get()))
        Delegate->Invoke();
}

bool InvokableCall::Find(System::Object* targetObj, MethodInfo* method) {
    return DelegateFinds(Delegate.Get(), targetObj, method);
}

bool InvokableCall::FindAction(System::Delegate* action) {
    return DelegateHasEntry(Delegate.Get(), action);
}

// ---- InvokableCallList ----

void InvokableCallList::Ctor() {
    m_PersistentCalls = CallList::New();
    m_RuntimeCalls = CallList::New();
    m_ExecutingCalls = CallList::New();
}

void InvokableCallList::AddPersistentInvokableCall(BaseInvokableCall* call) {
    m_PersistentCalls->Add(ferrox::Ref<BaseInvokableCall>(call));
    // The prepared array no longer matches the list, so the next dispatch has to build a new one.
    DropDispatchCalls();
}

void InvokableCallList::AddListener(BaseInvokableCall* call) {
    m_RuntimeCalls->Add(ferrox::Ref<BaseInvokableCall>(call));
    DropDispatchCalls();
}

// Works in two passes: all matches are collected first, and the list is changed afterwards, so
// matching never walks a list being edited. Calls are compared by object, so with A matched, [A,
// B, A] becomes [B]. Persistent calls are not considered.
template <class Pred> void InvokableCallList::RemoveRuntime(Pred matches) {
    std::vector<BaseInvokableCall*> found;
    const std::int32_t count = m_RuntimeCalls->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<BaseInvokableCall> call = m_RuntimeCalls->get_Item(i);
        if (call && matches(*call))
            found.push_back(call.Get());
    }
    // Without a match the prepared array is still right and stays in use.
    if (found.empty())
        return;
    auto kept = CallList::New();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<BaseInvokableCall> call = m_RuntimeCalls->get_Item(i);
        if (std::find(found.begin(), found.end(), call.Get()) == found.end())
            kept->Add(call);
    }
    // The same list object is emptied and refilled, keeping the remaining calls in their order.
    m_RuntimeCalls->Clear();
    for (std::int32_t i = 0; i < kept->Count(); ++i)
        m_RuntimeCalls->Add(kept->get_Item(i));
    DropDispatchCalls();
}

void InvokableCallList::RemoveListener(System::Object* targetObj, MethodInfo* method) {
    RemoveRuntime([&](BaseInvokableCall& call) { return call.Find(targetObj, method); });
}

void InvokableCallList::RemoveListenerAction(System::Delegate* action) {
    RemoveRuntime([&](BaseInvokableCall& call) { return call.FindAction(action); });
}

void InvokableCallList::ClearPersistent() {
    m_PersistentCalls->Clear();
    DropDispatchCalls();
}

InvokableCallList::CallArray InvokableCallList::MakeDispatchCalls() const {
    const std::int32_t persistent = m_PersistentCalls->Count();
    const std::int32_t runtime = m_RuntimeCalls->Count();
    // Persistent calls fill the front: with 2 persistent and 3 runtime calls, slots 0 and 1 are
    // persistent and 2 to 4 runtime.
    CallArray calls = CallArray::New(persistent + runtime);
    for (std::int32_t i = 0; i < persistent; ++i)
        calls[i] = m_PersistentCalls->get_Item(i);
    for (std::int32_t i = 0; i < runtime; ++i)
        calls[persistent + i] = m_RuntimeCalls->get_Item(i);
    return calls;
}

void InvokableCallList::DropDispatchCalls() {
    // A running dispatch may still be walking this array, so it is moved to the retired list
    // instead of being released under the loop.
    if (m_Dispatching != 0 && m_DispatchCalls) {
        m_Retired.emplace_back(std::move(m_DispatchCalls));
        m_HasRetired = true;
    }
    m_DispatchCalls = nullptr;
}

// Extends an object's life to the end of the running dispatch. Outside a dispatch nothing is
// stored, and the reference is simply let go on return.
void InvokableCallList::KeepWhileDispatching(ferrox::Ref<System::Object> held) {
    if (!held || m_Dispatching == 0)
        return;
    m_Retired.push_back(std::move(held));
    m_HasRetired = true;
}

void InvokableCallList::ReleaseRetired() {
    // Released outside the member: a call destroyed here may run code that changes the list,
    // and the last reference released may be the list's own (its owner went during the
    // dispatch), so nothing here touches the list once the local vector starts to go.
    std::vector<ferrox::Ref<System::Object>> retired;
    retired.swap(m_Retired);
    m_HasRetired = false;
}

void InvokableCallList::Invoke(ArgArray parameters) {
    // A change made by a listener makes a new array for the next dispatch and leaves this one
    // as it is.
    DispatchScope calls(*this);
    // All calls receive the same parameter array. An exception leaving one of them ends the loop,
    // so the calls after it do not run.
    for (const ferrox::Ref<BaseInvokableCall>& call : calls)
        call->Invoke(parameters);
}

std::int32_t InvokableCallList::Count() const {
    return m_PersistentCalls->Count() + m_RuntimeCalls->Count();
}

FERROX_DESCRIBE(OndraAction) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(BaseInvokableCall) {
    builder.AddFlags(ferrox::kClassAbstract);
    builder.Constructor<&BaseInvokableCall::Ctor>();
    // Shares the constructor name with the plain one; the parameters tell them apart.
    builder.Def<&BaseInvokableCall::CtorWithTarget>(".ctor");
    FERROX_METHOD(builder, Invoke, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Find, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, AllowInvoke, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(InvokableCall) {
    ONDRA_INVOKABLE_CALL_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&InvokableCall::CtorWithTarget>(".ctor");
    builder.Def<&InvokableCall::CtorWithAction>(".ctor");
    FERROX_METHOD(builder, Invoke, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Find, ferrox::kMethodVirtual);
}

// RemoveListenerAction, Count and the dispatch bookkeeping are not recorded here, so finding
// methods through this description does not turn them up.
FERROX_DESCRIBE(InvokableCallList) {
    ONDRA_INVOKABLE_CALL_LIST_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&InvokableCallList::Ctor>();
    FERROX_METHOD(builder, AddPersistentInvokableCall);
    FERROX_METHOD(builder, AddListener);
    FERROX_METHOD(builder, RemoveListener);
    FERROX_METHOD(builder, ClearPersistent);
    FERROX_METHOD(builder, Invoke);
}

} // namespace OndraEngine::Events
