// Objects, constructors and invocation by method record.
#pragma once

#include "ferrox/runtime/Class.h"

namespace ferrox {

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
ObjectRef Invoke(const Method* method, System::Object* target, void* const* args,
                 ExceptionRef* exception) noexcept;
// As Invoke, with arguments given as objects (boxed values or references) converted to the
// parameter types; a failed conversion raises System.ArgumentException into `exception`.
ObjectRef InvokeConverted(const Method* method, System::Object* target, System::Object* const* args,
                          ExceptionRef* exception) noexcept;

} // namespace ferrox
