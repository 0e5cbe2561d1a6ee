/*
 * Gives any object its equality, hash code and text by sorting it into a few cases: string,
 * Decimal, other boxed value, class with a registered method, and the rest. ObjectEquals and
 * ObjectHashCode must sort in the same way, because objects that compare equal have to hash alike.
 * Registered methods are found by OwnMethod and run by CallOrRaise, so whatever they throw reaches
 * the caller as an ordinary raised exception.
 */
#include "ferrox/corlib/System/ObjectOps.h"

#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Invoke.h"

#include <cstring>
#include <functional>

namespace ferrox::corlib {

namespace {
// A method the class itself registered (not the run time's own classes).
const Method* OwnMethod(const Class* cls, const char* name, int params) {
    // The lookup can also yield a method inherited from a base class. That counts as registered
    // unless it belongs to System.Object itself, in which case callers get nullptr and use their
    // built-in default.
    const Method* method = FindMethod(cls, name, params, kFindInstanceOnly);
    if (!method || method->parent == ClassOf<System::Object>())
        return nullptr;
    return method;
}

// Invoke hands an exception back through its last argument, so it has to be raised again here or
// the failure would pass for a null result.
ObjectRef CallOrRaise(const Method* method, System::Object* target, void* const* args) {
    ExceptionRef exception;
    ObjectRef result = Invoke(method, target, args, &exception);
    if (exception)
        Raise(std::move(exception));
    return result;
}

std::string PrimitiveText(System::Object* box) {
    const Class* cls = box->GetClass();
    const void* p = Unbox(box);
    // Enumerations must be caught before the switch, or they could print as numbers instead of
    // names.
    if (cls->isEnum)
        return EnumName(cls, EnumValueOf(box));
    if (cls == ClassOf<System::Decimal>())
        return static_cast<const System::Decimal*>(p)->Format();
    switch (cls->type.code) {
    case TypeCode::Boolean:
        return *static_cast<const bool*>(p) ? "True" : "False";
    case TypeCode::Char: {
        const char16_t c = *static_cast<const char16_t*>(p);
        return ToUtf8(NewStringUtf16(std::u16string_view(&c, 1)).Get());
    }
    case TypeCode::I1:
    case TypeCode::I2:
    case TypeCode::I4:
    case TypeCode::I8:
        return FormatSigned(EnumValueOf(box), "");
    case TypeCode::U1:
    case TypeCode::U2:
    case TypeCode::U4:
    case TypeCode::U8:
        // The cast back to unsigned matters for large UInt64 values: with all 64 bits set the text
        // is 18446744073709551615, not -1.
        return FormatUnsigned(static_cast<std::uint64_t>(EnumValueOf(box)), "");
    case TypeCode::R4:
        return FormatSingle(*static_cast<const float*>(p), "");
    case TypeCode::R8:
        return FormatDouble(*static_cast<const double*>(p), "");
    case TypeCode::IntPtr:
        return FormatSigned(static_cast<std::int64_t>(
                                reinterpret_cast<std::intptr_t>(*static_cast<void* const*>(p))),
                            "");
    default:
        return cls->FullName();
    }
}
} // namespace

bool ObjectEquals(System::Object* a, System::Object* b) {
    // Also settles the case of two nulls, so after the next test both pointers can be followed.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    const Class* cls = a->GetClass();
    if (cls == ClassOf<System::String>())
        return b->GetClass() == cls &&
               static_cast<System::String*>(a)->Equals(static_cast<System::String*>(b));
    if (cls == ClassOf<System::Decimal>()) // by value: 1.5 equals 1.50
        return b->GetClass() == cls && *static_cast<const System::Decimal*>(Unbox(a)) ==
                                           *static_cast<const System::Decimal*>(Unbox(b));
    // The class test comes first because memcmp reads valueSize bytes from both boxes. It also
    // makes a boxed Int32 1 differ from a boxed Int64 1.
    if (cls->valueType)
        return b->GetClass() == cls && std::memcmp(Unbox(a), Unbox(b), cls->valueSize) == 0;
    // Only the left object's class is asked, and a null result counts as not equal.
    if (const Method* equals = OwnMethod(cls, "Equals", 1)) {
        void* args[] = {b};
        ObjectRef result = CallOrRaise(equals, a, args);
        return result && *static_cast<bool*>(Unbox(result.Get()));
    }
    return false;
}

std::int32_t ObjectHashCode(System::Object* obj) {
    if (!obj)
        return 0;
    const Class* cls = obj->GetClass();
    if (cls == ClassOf<System::String>())
        return static_cast<System::String*>(obj)->GetHashCode();
    if (cls == ClassOf<System::Decimal>())
        return static_cast<const System::Decimal*>(Unbox(obj))->GetHashCode();
    if (cls->valueType) {
        std::uint32_t h = 2166136261u;
        const auto* bytes = static_cast<const unsigned char*>(Unbox(obj));
        // Covers the same valueSize bytes that ObjectEquals compares, so equal boxes hash alike.
        // The arithmetic is unsigned, so overflow simply wraps.
        for (std::uint32_t i = 0; i < cls->valueSize; ++i)
            h = (h ^ bytes[i]) * 16777619u;
        return static_cast<std::int32_t>(h);
    }
    if (const Method* hash = OwnMethod(cls, "GetHashCode", 0)) {
        ObjectRef result = CallOrRaise(hash, obj, nullptr);
        return result ? *static_cast<std::int32_t*>(Unbox(result.Get())) : 0;
    }
    // Hashes the address, in line with the identity comparison that ends ObjectEquals.
    const std::size_t h = std::hash<const void*>()(obj);
    return static_cast<std::int32_t>(h ^ (h >> 32));
}

StringRef ObjectToString(System::Object* obj) {
    if (!obj)
        return EmptyString();
    const Class* cls = obj->GetClass();
    if (cls == ClassOf<System::String>())
        return StringRef(static_cast<System::String*>(obj));
    if (const Method* toString = OwnMethod(cls, "ToString", 0)) {
        ObjectRef result = CallOrRaise(toString, obj, nullptr);
        // A null or non-string result is ignored, and the default text below is used instead.
        if (result && result->GetClass() == ClassOf<System::String>())
            return StringRef(static_cast<System::String*>(result.Get()));
    }
    if (cls->valueType)
        return NewString(PrimitiveText(obj));
    return NewString(cls->FullName());
}

std::string ObjectToUtf8(System::Object* obj) {
    // The temporary string reference lives until the end of the full expression, so the raw
    // pointer stays valid during the conversion.
    return ToUtf8(ObjectToString(obj).Get());
}

Ref<System::Type> GetType(const System::Object* obj) {
    if (!obj)
        RaiseNullReference();
    return TypeObjectOf(obj->GetClass());
}

std::int32_t CompareOrdinal(const System::String* a, const System::String* b) noexcept {
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    const int c = a->View().compare(b->View());
    // Reduces the result to -1, 0 or 1, since compare only promises a sign.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void RaiseCastFromObject(System::Object* obj, const Class* to) {
    RaiseInvalidCast(obj ? obj->GetClass() : nullptr, to);
}

} // namespace ferrox::corlib
