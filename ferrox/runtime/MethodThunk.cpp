// The parts of the method thunks that do not depend on the method (MethodThunk.h).
#include "ferrox/runtime/MethodThunk.h"

namespace ferrox::detail {

System::Object* CheckTarget(const Method* method, System::Object* target) {
    if (!target)
        RaiseNullReference();
    // TargetAs casts the returned pointer with an unchecked static_cast, so only the method's
    // class or a subclass may pass here.
    if (target->GetClass() != method->parent && !IsSubclassOf(target->GetClass(), method->parent))
        RaiseTargetMismatch(target, method->parent);
    return target;
}

// Tells null apart from a wrong class, since the dynamic_cast in TargetAs gives null for both.
System::Object* CheckTargetNotNull(System::Object* target) {
    if (!target)
        RaiseNullReference();
    return target;
}

ObjectRef InvokeGuarded(UnpackedCallFn call, const Method* method, System::Object* target,
                        void* const* args, ExceptionRef* exception) noexcept {
    // An empty result does not prove a throw: void methods and null returns give one too.
    return GuardCall(method, exception, ObjectRef{}, [&] { return call(method, target, args); });
}

bool InvokeValueGuarded(UnpackedCallIntoFn call, const Method* method, System::Object* target,
                        void* const* args, void* result, ExceptionRef* exception) noexcept {
    return GuardCall(method, exception, false, [&] {
        call(method, target, args, result);
        // Reached only when nothing was thrown; after a throw from the method, `result` is still
        // unwritten.
        return true;
    });
}

} // namespace ferrox::detail
