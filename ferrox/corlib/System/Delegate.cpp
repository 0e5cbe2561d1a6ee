/*
 * Builds, joins, splits, compares and calls delegates without knowing their argument types. A
 * delegate is either one entry, kept in its own target, method and function fields, or a list of
 * single-entry delegates in m_invocationList. Combine and Remove leave their operands untouched:
 * they flatten them with Entries and build a new delegate with FromEntries. The typed Invoke in
 * the header calls native entries itself and comes here for InvokeMethodEntry and for the snapshot
 * of a list. The last functions make and register the class records.
 */
#include "ferrox/corlib/System/Delegate.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <functional>

namespace System {

FERROX_DESCRIBE(Delegate) {
    builder.AddFlags(ferrox::kClassAbstract);
    // The same field list declares the members in the header, so the records follow it when a
    // field is added.
    FERROX_DELEGATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Target);
    FERROX_METHOD(builder, DynamicInvoke);
    FERROX_METHOD(builder, Combine);
    FERROX_METHOD(builder, Remove);
}
FERROX_DESCRIBE(MulticastDelegate) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(EventArgs) {}
FERROX_DESCRIBE(EventHandler) {
    builder.AddFlags(ferrox::kClassSealed);
    // Puts Invoke on the class record, where DynamicInvoke and CreateDelegate look it up by name.
    DescribeInvoke(builder);
}

namespace Runtime::CompilerServices {
FERROX_DESCRIBE(Closure) {
    FERROX_CLOSURE_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Runtime::CompilerServices

namespace {
// Flattens a delegate into its single entries, in call order. Null gives an empty vector, and a
// single delegate is its own only entry. The returned references keep the entries alive while the
// caller rearranges them.
std::vector<ferrox::Ref<Delegate>> Entries(Delegate* d) {
    std::vector<ferrox::Ref<Delegate>> entries;
    if (!d)
        return entries;
    if (!d->m_invocationList) {
        entries.emplace_back(d);
        return entries;
    }
    for (const ferrox::Ref<Delegate>& entry : d->m_invocationList)
        entries.push_back(entry);
    return entries;
}

// Expects single-entry delegates. No entries give null and one entry is returned as it is, so a
// list made here has at least two and is never nested.
ferrox::Ref<Delegate> FromEntries(const ferrox::Class* cls,
                                  const std::vector<ferrox::Ref<Delegate>>& entries) {
    if (entries.empty())
        return {};
    if (entries.size() == 1)
        return entries.front();
    ferrox::ObjectRef made = ferrox::NewObject(cls);
    if (!made)
        ferrox::RaiseArgument("Delegate class cannot be instantiated: " + cls->FullName());
    ferrox::Ref<Delegate> result(static_cast<Delegate*>(made.Get()));
    auto list =
        ferrox::ArrayRef<ferrox::Ref<Delegate>>::New(static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        list[static_cast<std::int32_t>(i)] = entries[i];
    // Only the list is set: the combined delegate's own target and method fields stay empty, which
    // is why the getters and the hash read the last entry instead.
    result->m_invocationList = list;
    return result;
}
} // namespace

// Makes a new object on each call, so the result cannot be recognised by comparing references.
ferrox::Ref<EventArgs> EventArgs::Empty() {
    return ferrox::New<EventArgs>();
}

ferrox::Ref<Object> Delegate::get_Target() const {
    if (m_invocationList && m_invocationList.Length() > 0)
        return m_invocationList[m_invocationList.Length() - 1]->m_target;
    return m_target;
}

// For a list the call goes one level down, since the entries have no list of their own.
const ferrox::Method* Delegate::GetMethodRecord() const {
    if (m_invocationList && m_invocationList.Length() > 0)
        return m_invocationList[m_invocationList.Length() - 1]->GetMethodRecord();
    return static_cast<const ferrox::Method*>(m_methodRecord);
}

// Compares identities, not the targets' contents. All four fields are needed: delegates made by
// Bind for one target class share the same m_native thunk and differ only in m_function, while
// those made from a method record differ in m_methodRecord.
bool Delegate::SameEntry(const Delegate& other) const noexcept {
    return m_target.GetObject() == other.m_target.GetObject() &&
           m_methodRecord == other.m_methodRecord && m_native == other.m_native &&
           m_function == other.m_function;
}

// Copies one entry's four fields and leaves m_invocationList alone, so it does not copy a combined
// delegate.
void Delegate::CopyEntry(const Delegate& from) {
    m_target = from.m_target;
    m_methodRecord = from.m_methodRecord;
    m_native = from.m_native;
    m_function = from.m_function;
}

bool Delegate::Equals(const Delegate* other) const {
    if (!other || other->GetClass() != GetClass())
        return false;
    // Compared in place: event look-ups call this for every subscriber, so it takes no memory.
    auto count = [](const Delegate* d) {
        return d->m_invocationList ? d->m_invocationList.Length() : 1;
    };
    // A single delegate stands for its own entry 0, which lets one loop handle both forms. The
    // const_cast serves only to index the list; nothing is written.
    auto entry = [](const Delegate* d, std::int32_t i) -> const Delegate& {
        auto& list = const_cast<Delegate*>(d)->m_invocationList;
        return list ? *list[i] : *d;
    };
    // The counts must match before the loop, because its index is used on both lists. Order
    // matters too: A then B is not equal to B then A.
    const std::int32_t n = count(this);
    if (n != count(other))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!entry(this, i).SameEntry(entry(other, i)))
            return false;
    return true;
}

// Hashes the last entry only. Equal delegates have equal last entries, so they hash alike; lists
// that differ only earlier collide and are told apart by Equals.
std::int32_t Delegate::GetHashCode() const {
    const Delegate* last = this;
    if (m_invocationList && m_invocationList.Length() > 0)
        last = m_invocationList[m_invocationList.Length() - 1].Get();
    std::size_t h = std::hash<const void*>()(last->m_target.GetObject());
    h = h * 31 + std::hash<const void*>()(last->m_methodRecord);
    h = h * 31 + std::hash<const void*>()(last->m_native);
    h = h * 31 + std::hash<const void*>()(last->m_function);
    return static_cast<std::int32_t>(h ^ (h >> 32));
}

std::vector<ferrox::Ref<Delegate>> Delegate::GetInvocationList() {
    return Entries(this);
}

ferrox::ObjectRef Delegate::DynamicInvoke(ferrox::ArrayRef<ferrox::Ref<Object>> args) {
    const ferrox::Method* invoke =
        ferrox::FindMethod(GetClass(), "Invoke", -1, ferrox::kFindInstanceOnly);
    if (!invoke)
        ferrox::RaiseMissingMethod(GetClass()->FullName() + "::Invoke");
    if (ferrox::ArrayLength(args.Get()) != invoke->ParamCount())
        ferrox::RaiseArgument("Parameter count mismatch.");
    // These are borrowed pointers; args holds the references until the call is over.
    std::vector<Object*> raw;
    for (std::int32_t i = 0; i < invoke->ParamCount(); ++i)
        raw.push_back(args[i].Get());
    ferrox::ExceptionRef exception;
    // Invoke walks the invocation list itself, so it is called once on the whole delegate and not
    // once per entry.
    ferrox::ObjectRef result = ferrox::InvokeConverted(invoke, this, raw.data(), &exception);
    if (exception)
        ferrox::corlib::RaiseDelegateException(std::move(exception));
    return result;
}

ferrox::Ref<Delegate> Delegate::Combine(Delegate* a, Delegate* b) {
    // With one operand null the other is returned as the same object, and with both null the
    // result is null.
    if (!a)
        return ferrox::Ref<Delegate>(b);
    if (!b)
        return ferrox::Ref<Delegate>(a);
    // The class decides the signature that CallEntry casts m_native to, so entries of another
    // class could not be called through the result.
    if (a->GetClass() != b->GetClass())
        ferrox::RaiseArgument("Delegates must be of the same type.");
    // Duplicates are kept: combining A, B with A gives A, B, A, and A runs twice.
    auto entries = Entries(a);
    for (auto& entry : Entries(b))
        entries.push_back(std::move(entry));
    return FromEntries(a->GetClass(), entries);
}

ferrox::Ref<Delegate> Delegate::Remove(Delegate* source, Delegate* value) {
    if (!source)
        return {};
    if (!value)
        return ferrox::Ref<Delegate>(source);
    // One handler from one handler, the common unsubscription: nothing to copy.
    if (!source->m_invocationList && !value->m_invocationList)
        return source->SameEntry(*value) ? ferrox::Ref<Delegate>() : ferrox::Ref<Delegate>(source);
    auto entries = Entries(source);
    auto removed = Entries(value);
    // Besides ending early, this keeps the unsigned subtraction below from wrapping.
    if (removed.size() > entries.size())
        return ferrox::Ref<Delegate>(source);
    // Tries the last possible start first and works down; the decrement inside the test lets the
    // unsigned index reach 0 and then stop. Removing A, B from A, B, A, B begins at 2, matches
    // there and leaves the first A, B.
    for (std::size_t start = entries.size() - removed.size() + 1; start-- > 0;) {
        bool match = true;
        for (std::size_t k = 0; k < removed.size() && match; ++k)
            match = entries[start + k]->SameEntry(*removed[k]);
        if (!match)
            continue;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(start),
                      entries.begin() + static_cast<std::ptrdiff_t>(start + removed.size()));
        return FromEntries(source->GetClass(), entries);
    }
    // The entries must match as one unbroken run: removing A, C from A, B, C finds none and
    // returns the source itself.
    return ferrox::Ref<Delegate>(source);
}

ferrox::Ref<Delegate> Delegate::CreateDelegate(const ferrox::Class* delegateClass, Object* target,
                                               const ferrox::Method* method) {
    if (!delegateClass || !ferrox::IsSubclassOf(delegateClass, ferrox::ClassOf<Delegate>()))
        ferrox::RaiseArgument("Type must derive from Delegate.");
    if (!method)
        ferrox::corlib::ThrowArgumentNull("method");
    if (method->IsInstance() && !target)
        ferrox::corlib::ThrowArgumentNull("target");
    // Invoke is looked up for its parameter count; a delegate class without an Invoke record skips
    // this check.
    const ferrox::Method* invoke =
        ferrox::FindMethod(delegateClass, "Invoke", -1, ferrox::kFindInstanceOnly);
    if (invoke && invoke->ParamCount() != method->ParamCount())
        ferrox::RaiseArgument("Cannot bind to the target method because its signature differs "
                              "from that of the delegate type.");
    ferrox::ObjectRef made = ferrox::NewObject(delegateClass);
    if (!made)
        ferrox::RaiseArgument("Delegate class cannot be instantiated: " +
                              delegateClass->FullName());
    ferrox::Ref<Delegate> d(static_cast<Delegate*>(made.Get()));
    // A target passed with a static method is dropped, so it plays no part when entries are
    // compared.
    d->m_target = ferrox::Ref<Object>(method->IsInstance() ? target : nullptr);
    // m_native stays null, which is what sends CallEntry through InvokeMethodEntry. The const_cast
    // is there because the field is a plain void pointer.
    d->m_methodRecord = const_cast<ferrox::Method*>(method);
    return d;
}

ferrox::Ref<Delegate> Delegate::CreateDelegate(const ferrox::Class* delegateClass, Object* target,
                                               std::string_view methodName) {
    if (!target)
        ferrox::corlib::ThrowArgumentNull("target");
    // The parameter count of Invoke narrows the search among methods of the same name. A null
    // class is let through here and refused by the overload called at the end, provided a method
    // was found.
    const ferrox::Method* invoke =
        delegateClass ? ferrox::FindMethod(delegateClass, "Invoke", -1, ferrox::kFindInstanceOnly)
                      : nullptr;
    const ferrox::Method* method =
        ferrox::FindMethod(target->GetClass(), methodName, invoke ? invoke->ParamCount() : -1, 0);
    if (!method)
        ferrox::RaiseArgument("Cannot bind to the target method because its signature differs "
                              "from that of the delegate type.");
    return CreateDelegate(delegateClass, target, method);
}

} // namespace System

namespace ferrox::corlib {

void RaiseDelegateException(ExceptionRef exception) {
    Raise(std::move(exception));
}

ObjectRef InvokeMethodEntry(System::Delegate& entry, void* const* arguments) {
    // Resolved at each call from the target, so a record of a base method runs the override of the
    // target's class.
    const Method* method = GetVirtualMethod(entry.m_target.Get(), entry.GetMethodRecord());
    ExceptionRef exception;
    ObjectRef result = ferrox::Invoke(method, entry.m_target.Get(), arguments, &exception);
    // The exception is collected during the call and raised only after ferrox::Invoke has
    // returned.
    if (exception)
        RaiseDelegateException(std::move(exception));
    return result;
}

// The native pointer must come from the NativeFn of the entry's own delegate class, as CallEntry
// casts it back to that type. The method record is not set, so GetMethodRecord gives null for such
// an entry.
void SetNativeEntry(System::Delegate& entry, System::Object* target, void* native, void* function) {
    entry.m_target = target;
    entry.m_native = native;
    entry.m_function = function;
}

InvocationSnapshot::InvocationSnapshot(const System::Delegate& combined)
    : m_list(combined.m_invocationList) {}

InvocationSnapshot::~InvocationSnapshot() = default;

// Invoke reads index Count() - 1 without testing for zero, so a snapshot must be taken from a
// delegate whose list has entries.
std::int32_t InvocationSnapshot::Count() const {
    return m_list.Length();
}

System::Delegate& InvocationSnapshot::operator[](std::int32_t index) const {
    return *m_list[index];
}

// Action and Func pass the text of a static string as the name, so the pointer stays valid after
// the call. Gives null when no class could be made.
Class* MakeDelegateClass(const char* name, std::size_t size, RawFactoryFn factory,
                         void (*describe)(ClassBuilder&), std::vector<const Class*> args) {
    ClosedClassSpec spec;
    spec.ns = "System";
    spec.name = name;
    spec.parent = ClassOf<System::MulticastDelegate>();
    spec.instanceSize = size;
    spec.factory = factory;
    spec.describe = describe;
    spec.args = std::move(args);
    Class* cls = MakeClosedClass(spec);
    if (cls)
        cls->flags |= kClassSealed;
    return cls;
}

void RegisterDelegateClasses(Image& image) {
    RegisterClass<System::Delegate>(image, "System");
    RegisterClass<System::MulticastDelegate>(image, "System");
    RegisterClass<System::EventArgs>(image, "System");
    RegisterClass<System::EventHandler>(image, "System");
    // The number counts type arguments, and for Func it includes the result: Func`1 takes no
    // arguments and Func`5 takes four.
    for (const char* name : {"Action`1", "Action`2", "Action`3", "Action`4", "Func`1", "Func`2",
                             "Func`3", "Func`4", "Func`5"})
        RegisterGenericDefinition(image, "System", name);
    RegisterClass<System::Runtime::CompilerServices::Closure>(image,
                                                              "System.Runtime.CompilerServices");
}

} // namespace ferrox::corlib
