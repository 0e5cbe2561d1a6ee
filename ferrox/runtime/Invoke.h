// Objects, constructors and invocation by method record.
#pragma once

#include "ferrox/runtime/Class.h"

namespace ferrox {

namespace detail {
ObjectRef InvokeMissing(const Method* method, ExceptionRef* exception) noexcept;
bool InvokeValueThroughBox(const Method* method, System::Object* target, void* const* args,
                           void* result, ExceptionRef* exception) noexcept;
} // namespace detail

// A new object of a class: zeroed, no constructor logic run. Null for abstract classes,
// interfaces and classes without a raw factory. Value classes give a zeroed box.
ObjectRef NewObject(const Class* cls);

// Runs the script constructor (the nearest ".ctor" without parameters in the class chain), if
// any. A raised exception goes to `exception`. Returns false when one was raised.
bool RunConstructor(System::Object* obj, ExceptionRef* exception) noexcept;

// Invokes a method. `target` is null for static methods; `args` holds one pointer per
// parameter (to the value for primitives and value structs, the object itself for references).
// Returns the result (boxed for values, null for void) or null when an exception was raised,
// which then goes to `exception`. Never throws.
inline ObjectRef Invoke(const Method* method, System::Object* target, void* const* args,
                        ExceptionRef* exception) noexcept {
    // The thunk clears `exception` itself.
    if (method && method->invoke) [[likely]]
        return method->invoke(method, target, args, exception);
    return detail::InvokeMissing(method, exception);
}
// As Invoke, for a method returning nothing or a value: the value is written to `result` (a
// cell of the return type's value size, or null to drop it) instead of being boxed. Returns
// false when an exception was raised, which then goes to `exception`; a method returning a
// reference raises System.ArgumentException.
inline bool InvokeValue(const Method* method, System::Object* target, void* const* args,
                        void* result, ExceptionRef* exception) noexcept {
    if (method && method->invokeValue) [[likely]]
        return method->invokeValue(method, target, args, result, exception);
    return detail::InvokeValueThroughBox(method, target, args, result, exception);
}
// As Invoke, with arguments given as objects (boxed values or references) converted to the
// parameter types; a failed conversion raises System.ArgumentException into `exception`.
ObjectRef InvokeConverted(const Method* method, System::Object* target, System::Object* const* args,
                          ExceptionRef* exception) noexcept;

} // namespace ferrox
