// Object creation, constructors and invocation through method records.
#include "ferrox/runtime/Invoke.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

namespace ferrox {

// Creates objects and calls methods through their records, reporting script exceptions through an
// out reference instead of throwing. NewObject only allocates; RunConstructor is the separate step
// that runs script constructor code. InvokeConverted turns object arguments into the raw pointers
// that Invoke expects, while the functions in detail are the fallbacks for records without a
// direct entry point. Errors found here are thrown locally and caught at once by
// CaptureCurrentException, so they reach the caller in the same form as those raised by a method.
ObjectRef NewObject(const Class* cls) {
    if (!cls || cls->IsInterface() || cls->IsAbstract() || cls->IsArray())
        return {};
    // Value classes are handled before the factory test, so they need no raw factory.
    if (cls->valueType)
        return BoxValue(cls, nullptr);
    if (!cls->rawFactory)
        return {};
    return ObjectRef(cls->rawFactory(cls, cls->instanceSize));
}

bool RunConstructor(System::Object* obj, ExceptionRef* exception) noexcept {
    if (exception)
        exception->Reset();
    if (!obj)
        return true;
    // The lookup starts at the object's run-time class. Having no such constructor counts as
    // success, as does a null object.
    const Method* ctor = FindMethod(obj->GetClass(), ".ctor", 0, kFindInstanceOnly);
    if (!ctor)
        return true;
    // A local reference receives the exception so that the return value is right even when the
    // caller passes null for `exception`.
    ExceptionRef raised;
    Invoke(ctor, obj, nullptr, &raised);
    if (!raised)
        return true;
    if (exception)
        *exception = std::move(raised);
    return false;
}

namespace detail {

ObjectRef InvokeMissing(const Method* method, ExceptionRef* exception) noexcept {
    if (exception && *exception)
        exception->Reset();
    // The message is built inside the try block because the function is noexcept: a failed string
    // allocation is captured as well instead of ending the process.
    try {
        RaiseMissingMethod(method ? method->parent->FullName() + "::" + method->name
                                  : std::string("(no method)"));
    } catch (...) {
        CaptureCurrentException(exception);
    }
    return {};
}

bool InvokeValueThroughBox(const Method* method, System::Object* target, void* const* args,
                           void* result, ExceptionRef* exception) noexcept {
    // Refused before the call, so a method returning a reference has none of its side effects.
    if (method && IsReferenceCode(method->returnType.code)) {
        if (exception && *exception)
            exception->Reset();
        try {
            RaiseArgument("The method " + method->parent->FullName() + "::" + method->name +
                          " returns a reference, not a value");
        } catch (...) {
            CaptureCurrentException(exception);
        }
        return false;
    }
    ExceptionRef local;
    // Invoke needs somewhere to report even if the caller does not care, because the exception is
    // the only sign of failure: a null box is also the normal result of a void method.
    ExceptionRef* out = exception ? exception : &local;
    ObjectRef boxed = Invoke(method, target, args, out);
    if (*out)
        return false;
    // For a void method there is no box and `result` is left untouched. Otherwise the size comes
    // from the class of the box, and the caller's cell must be at least that large.
    if (result && boxed)
        std::memcpy(result, Unbox(boxed.Get()), boxed->GetClass()->valueSize);
    return true;
}

} // namespace detail

namespace {

// Numeric value of a boxed primitive, for widening to another primitive parameter.
bool ReadNumber(const System::Object* box, long double& out) {
    const void* p = Unbox(const_cast<System::Object*>(box));
    // Boxes whose class has any other type code, such as value structs, give false, which
    // InvokeConverted reports as a failed conversion.
    switch (box->GetClass()->type.code) {
    case TypeCode::Boolean:
        out = *static_cast<const bool*>(p);
        return true;
    case TypeCode::Char:
        out = *static_cast<const char16_t*>(p);
        return true;
    case TypeCode::I1:
        out = *static_cast<const std::int8_t*>(p);
        return true;
    case TypeCode::U1:
        out = *static_cast<const std::uint8_t*>(p);
        return true;
    case TypeCode::I2:
        out = *static_cast<const std::int16_t*>(p);
        return true;
    case TypeCode::U2:
        out = *static_cast<const std::uint16_t*>(p);
        return true;
    case TypeCode::I4:
        out = *static_cast<const std::int32_t*>(p);
        return true;
    case TypeCode::U4:
        out = *static_cast<const std::uint32_t*>(p);
        return true;
    case TypeCode::I8:
        out = static_cast<long double>(*static_cast<const std::int64_t*>(p));
        return true;
    case TypeCode::U8:
        out = static_cast<long double>(*static_cast<const std::uint64_t*>(p));
        return true;
    case TypeCode::R4:
        out = *static_cast<const float*>(p);
        return true;
    case TypeCode::R8:
        out = *static_cast<const double*>(p);
        return true;
    default:
        return false;
    }
}

// Converts first and then copies exactly sizeof(T) bytes, so the cell holds the parameter's own
// representation. A cast to an integer type drops the fraction: 2.75 stored as I4 becomes 2.
template <class T> void Store(void* cell, long double value) {
    T v = static_cast<T>(value);
    std::memcpy(cell, &v, sizeof(T));
}

// There is no Boolean case, so a Boolean parameter accepts only a boxed Boolean, which
// InvokeConverted passes on without coming here.
bool WriteNumber(TypeCode code, long double value, void* cell) {
    switch (code) {
    case TypeCode::Char:
        Store<char16_t>(cell, value);
        return true;
    case TypeCode::I1:
        Store<std::int8_t>(cell, value);
        return true;
    case TypeCode::U1:
        Store<std::uint8_t>(cell, value);
        return true;
    case TypeCode::I2:
        Store<std::int16_t>(cell, value);
        return true;
    case TypeCode::U2:
        Store<std::uint16_t>(cell, value);
        return true;
    case TypeCode::I4:
        Store<std::int32_t>(cell, value);
        return true;
    case TypeCode::U4:
        Store<std::uint32_t>(cell, value);
        return true;
    case TypeCode::I8:
        Store<std::int64_t>(cell, value);
        return true;
    case TypeCode::U8:
        Store<std::uint64_t>(cell, value);
        return true;
    case TypeCode::R4:
        Store<float>(cell, value);
        return true;
    case TypeCode::R8:
        Store<double>(cell, value);
        return true;
    default:
        return false;
    }
}

[[noreturn]] void RaiseConversion(const System::Object* arg, const Type& to) {
    RaiseArgument("Object of type '" + (arg ? arg->GetClass()->FullName() : std::string("null")) +
                  "' cannot be converted to type '" + TypeName(to) + "'.");
}

// Bounds the two stack arrays in InvokeConverted; a method with 17 parameters is refused before
// either is written.
constexpr int kMaxConvertedArgs = 16;

} // namespace

ObjectRef InvokeConverted(const Method* method, System::Object* target, System::Object* const* args,
                          ExceptionRef* exception) noexcept {
    if (exception && *exception)
        exception->Reset();
    void* pointers[kMaxConvertedArgs];
    // Eight bytes hold the widest types WriteNumber stores, I8, U8 and R8. The cells must outlive
    // the loop, since `pointers` refers to them during the final Invoke.
    alignas(8) unsigned char cells[kMaxConvertedArgs][8];
    try {
        if (!method)
            RaiseMissingMethod("(no method)");
        if (method->ParamCount() > kMaxConvertedArgs)
            RaiseArgument("Too many arguments");
        for (int i = 0; i < method->ParamCount(); ++i) {
            const Type& param = method->params[static_cast<std::size_t>(i)];
            // A null `args` makes each argument null: reference parameters then receive null, and
            // value parameters raise the conversion error.
            System::Object* arg = args ? args[i] : nullptr;
            // References are passed as the object itself, not as a pointer to a slot. Null fits
            // any reference type, and a parameter of code Object takes any class.
            if (IsReferenceCode(param.code)) {
                if (arg && !IsSubclassOf(arg->GetClass(), ClassFromType(param)) &&
                    param.code != TypeCode::Object)
                    RaiseConversion(arg, param);
                pointers[i] = arg;
                continue;
            }
            const Class* paramClass = param.GetClassOrElementClass();
            if (!arg)
                RaiseConversion(arg, param);
            if (arg->GetClass() == paramClass) {
                // An exact match points straight into the caller's box, so nothing is copied and
                // the method works on the boxed storage itself.
                pointers[i] = Unbox(arg);
                continue;
            }
            // Widening between primitives; an enumeration takes its base type's numbers.
            TypeCode code =
                paramClass && paramClass->isEnum ? paramClass->enumBaseType.code : param.code;
            long double number = 0;
            // For example, a boxed I4 of 5 given to an R8 parameter is read as 5, stored in the
            // cell as the double 5.0, and the cell's address is passed.
            if (!ReadNumber(arg, number) || !WriteNumber(code, number, cells[i]))
                RaiseConversion(arg, param);
            pointers[i] = cells[i];
        }
    } catch (...) {
        detail::CaptureCurrentException(exception);
        return {};
    }
    return Invoke(method, target, pointers, exception);
}

} // namespace ferrox
