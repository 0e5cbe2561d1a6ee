/*
 * Lets code inspect and use fields, methods, constructors and properties at run time through small
 * objects that point at the run time's own records. The Make functions fill in these objects,
 * which keep plain pointers to the records. Field access goes through FieldInfo::Address, which
 * checks the target and finds the memory, while method, property and registered constructor calls
 * go through CallChecked, which checks target and argument count before dispatching. Failed checks
 * are raised directly, but an exception thrown by the called code arrives wrapped in a
 * TargetInvocationException.
 */
#include "ferrox/corlib/System/Reflection/MemberInfo.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

namespace System::Reflection {

FERROX_DESCRIBE(TargetInvocationException) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(TargetParameterCountException) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(AmbiguousMatchException) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(MemberInfo) {
    // Marked virtual so that a call through MemberInfo reaches the name supplied by the actual
    // kind of member.
    FERROX_METHOD(builder, get_Name, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_DeclaringType);
}
FERROX_DESCRIBE(FieldInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, get_FieldType);
    FERROX_METHOD(builder, get_IsStatic);
    FERROX_METHOD(builder, get_IsPublic);
    FERROX_METHOD(builder, GetValue);
    FERROX_METHOD(builder, SetValue);
}
FERROX_DESCRIBE(ParameterInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, get_ParameterType);
    FERROX_METHOD(builder, get_Position);
    FERROX_METHOD(builder, get_Name);
}
FERROX_DESCRIBE(MethodBase) {
    FERROX_METHOD(builder, get_IsStatic);
    FERROX_METHOD(builder, Invoke);
}
FERROX_DESCRIBE(MethodInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, get_ReturnType);
}
FERROX_DESCRIBE(ConstructorInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    // Registered under the same name as MethodBase's Invoke but with one parameter instead of two:
    // this one creates the object, while the other runs on a given target.
    builder.Def<&ConstructorInfo::Construct>("Invoke");
}
FERROX_DESCRIBE(PropertyInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, get_PropertyType);
    FERROX_METHOD(builder, get_CanRead);
    FERROX_METHOD(builder, get_CanWrite);
    FERROX_METHOD(builder, GetValue);
    FERROX_METHOD(builder, SetValue);
}

namespace {

// Writes a boxed number into a value cell of another primitive type (or enumeration).
bool ConvertNumber(Object* box, const ferrox::Class* to, void* cell) {
    const ferrox::Class* from = box->GetClass();
    if (!from->valueType || !to->valueType)
        return false;
    // An enumeration is handled as its underlying integer type, on both the source and the target
    // side.
    const ferrox::TypeCode code = to->isEnum ? to->enumBaseType.code : to->type.code;
    const ferrox::TypeCode fromCode = from->isEnum ? from->enumBaseType.code : from->type.code;
    long double value = 0;
    const void* p = ferrox::Unbox(box);
    switch (fromCode) {
    case ferrox::TypeCode::R4:
        value = *static_cast<const float*>(p);
        break;
    case ferrox::TypeCode::R8:
        value = *static_cast<const double*>(p);
        break;
    case ferrox::TypeCode::Boolean:
        value = *static_cast<const bool*>(p);
        break;
    case ferrox::TypeCode::Char:
        value = *static_cast<const char16_t*>(p);
        break;
    case ferrox::TypeCode::I1:
    case ferrox::TypeCode::U1:
    case ferrox::TypeCode::I2:
    case ferrox::TypeCode::U2:
    case ferrox::TypeCode::I4:
    case ferrox::TypeCode::U4:
    case ferrox::TypeCode::I8:
    case ferrox::TypeCode::U8:
        // EnumValueOf serves here as a reader for integers of each width, not just for
        // enumerations.
        value = static_cast<long double>(ferrox::corlib::EnumValueOf(box));
        break;
    default:
        return false;
    }
    // The argument only carries the target type; its value is not used. Copying exactly sizeof v
    // bytes keeps neighbouring fields intact.
    auto store = [&](auto typed) {
        decltype(typed) v = static_cast<decltype(typed)>(value);
        std::memcpy(cell, &v, sizeof v);
        return true;
    };
    switch (code) {
    case ferrox::TypeCode::Boolean:
        return store(bool{});
    case ferrox::TypeCode::Char:
        return store(char16_t{});
    case ferrox::TypeCode::I1:
        return store(std::int8_t{});
    case ferrox::TypeCode::U1:
        return store(std::uint8_t{});
    case ferrox::TypeCode::I2:
        return store(std::int16_t{});
    case ferrox::TypeCode::U2:
        return store(std::uint16_t{});
    case ferrox::TypeCode::I4:
        return store(std::int32_t{});
    case ferrox::TypeCode::U4:
        return store(std::uint32_t{});
    case ferrox::TypeCode::I8:
        return store(std::int64_t{});
    case ferrox::TypeCode::U8:
        return store(std::uint64_t{});
    case ferrox::TypeCode::R4:
        return store(float{});
    case ferrox::TypeCode::R8:
        return store(double{});
    default:
        return false;
    }
}

// A null value is allowed and is reported as type 'null'.
[[noreturn]] void RaiseConvert(const Object* value, const ferrox::Type& to) {
    ferrox::RaiseArgument("Object of type '" +
                          (value ? value->GetClass()->FullName() : std::string("null")) +
                          "' cannot be converted to type '" + ferrox::TypeName(to) + "'.");
}

ferrox::ObjectRef CallChecked(const ferrox::Method* method, Object* target,
                              ferrox::ArrayRef<ferrox::Ref<Object>> args) {
    // An empty array reference stands for no arguments, which is how PropertyInfo::GetValue calls
    // this.
    if (ferrox::ArrayLength(args.Get()) != method->ParamCount())
        ferrox::Throw<TargetParameterCountException>("Parameter count mismatch.");
    if (method->IsInstance()) {
        if (!target)
            ferrox::Throw<System::Exception>("Non-static method requires a target.");
        // Must pass before the dispatch below, because the method would otherwise run on an object
        // of an unrelated class.
        if (!ferrox::IsInstanceOf(target, method->parent))
            ferrox::RaiseArgument("Object does not match target type.");
    }
    // These pointers only borrow the arguments; args holds the references during the call.
    std::vector<Object*> raw;
    for (std::int32_t i = 0; i < method->ParamCount(); ++i)
        raw.push_back(args[i].Get());
    // The record may describe a base class's method, so the target's own class decides which
    // override runs. Static methods are called as recorded.
    const ferrox::Method* actual =
        method->IsInstance() ? ferrox::GetVirtualMethod(target, method) : method;
    ferrox::ExceptionRef exception;
    ferrox::ObjectRef result = ferrox::InvokeConverted(
        actual, method->IsInstance() ? target : nullptr, raw.data(), &exception);
    // Only exceptions from the call itself are wrapped; the checks above raise theirs as they are.
    if (exception)
        ferrox::corlib::RaiseInvocationException(std::move(exception));
    return result;
}

} // namespace

ferrox::Ref<Type> MemberInfo::get_DeclaringType() const {
    return ferrox::TypeObjectOf(m_Declaring);
}

bool MemberInfo::IsDefined(const ferrox::Class* attributeClass) const {
    // A member without records, such as a constructor with no registered method, has no
    // attributes.
    const auto* records = AttributeRecords();
    return records && ferrox::HasAttribute(*records, attributeClass);
}

ferrox::Ref<FieldInfo> FieldInfo::Make(const ferrox::Field* field) {
    ferrox::Ref<FieldInfo> info = ferrox::New<FieldInfo>();
    info->m_Field = field;
    info->m_Declaring = field->parent;
    return info;
}

ferrox::StringRef FieldInfo::get_Name() const {
    return ferrox::NewString(m_Field->name);
}

ferrox::Ref<Type> FieldInfo::get_FieldType() const {
    return ferrox::TypeObjectOf(ferrox::ClassFromType(m_Field->type));
}

bool FieldInfo::get_IsStatic() const noexcept {
    return m_Field->IsStatic();
}

bool FieldInfo::get_IsPublic() const noexcept {
    // Access is a value spread over several bits, so it is masked out and compared as a whole
    // instead of being tested as a single flag.
    return (m_Field->flags & ferrox::kFieldAccessMask) == ferrox::kFieldPublic;
}

bool FieldInfo::get_IsNotSerialized() const noexcept {
    return (m_Field->flags & ferrox::kFieldNotSerialized) != 0;
}

const std::vector<ferrox::Attribute>* FieldInfo::AttributeRecords() const {
    return &m_Field->attributes;
}

void* FieldInfo::Address(Object* target) const {
    // Static fields ignore the target, so null or any other object may be passed for them.
    if (m_Field->IsStatic())
        return m_Field->staticAddress;
    if (!target)
        ferrox::Throw<System::Exception>("Non-static field requires a target.");
    if (!ferrox::IsInstanceOf(target, m_Field->parent))
        ferrox::RaiseArgument("Field '" + m_Field->name + "' defined on type '" +
                              m_Field->parent->FullName() +
                              "' is not a field on the target object which is of type '" +
                              target->GetClass()->FullName() + "'.");
    // The offset counts from the start of the object. It is only meaningful once the class check
    // above has passed; for another class it would point into unrelated memory.
    return reinterpret_cast<char*>(target) + m_Field->offset;
}

ferrox::ObjectRef FieldInfo::GetValue(ferrox::Ref<Object> target) const {
    void* address = Address(target.Get());
    // A weak field's cell holds a WeakRefBase, so it must be read through that type and not as an
    // ordinary reference.
    if (m_Field->type.weak)
        return static_cast<ferrox::WeakRefBase*>(address)->LockObject();
    return ferrox::ValueFromMemory(ferrox::ClassFromType(m_Field->type), address);
}

// Reference fields accept null and any instance of the field's class. Value fields reject null,
// take a box of exactly their own class byte for byte, and otherwise try a numeric conversion: a
// boxed Int32 7 fits a Single field, while a string raises the conversion error.
void FieldInfo::SetValue(ferrox::Ref<Object> target, ferrox::Ref<Object> value) const {
    void* address = Address(target.Get());
    const ferrox::Class* cls = ferrox::ClassFromType(m_Field->type);
    if (ferrox::IsReferenceCode(m_Field->type.code)) {
        // A field of type Object takes any value, so the class check is skipped for it.
        if (value && m_Field->type.code != ferrox::TypeCode::Object &&
            !ferrox::IsInstanceOf(value.Get(), cls))
            RaiseConvert(value.Get(), m_Field->type);
        // Both branches go through the reference types instead of copying a pointer, because the
        // old and new objects' counts have to be kept right.
        if (m_Field->type.weak)
            *static_cast<ferrox::WeakRefBase*>(address) = ferrox::WeakRefBase(value.Get());
        else
            static_cast<ferrox::RefBase*>(address)->Assign(value.Get());
        return;
    }
    if (!value)
        RaiseConvert(nullptr, m_Field->type);
    // The exact class match guarantees that the box holds valueSize bytes of the right layout. An
    // enumeration and its underlying type are different classes and go through ConvertNumber.
    if (value->GetClass() == cls) {
        std::memcpy(address, ferrox::Unbox(value.Get()), cls->valueSize);
        return;
    }
    if (!ConvertNumber(value.Get(), cls, address))
        RaiseConvert(value.Get(), m_Field->type);
}

ferrox::Ref<Type> ParameterInfo::get_ParameterType() const {
    return ferrox::TypeObjectOf(ferrox::ClassFromType(m_Type));
}

ferrox::StringRef ParameterInfo::get_Name() const {
    // The name is made up from the position, so the first parameter is called "arg0" whatever it
    // was declared as.
    return ferrox::NewString("arg" + std::to_string(m_Position));
}

ferrox::StringRef MethodBase::get_Name() const {
    // The method pointer is null for a constructor without a registered method, which is why the
    // members here test it before use.
    return ferrox::NewString(m_Method ? m_Method->name : std::string(".ctor"));
}

bool MethodBase::get_IsStatic() const noexcept {
    return m_Method && !m_Method->IsInstance();
}

bool MethodBase::get_IsVirtual() const noexcept {
    return m_Method && (m_Method->flags & ferrox::kMethodVirtual) != 0;
}

// Builds new ParameterInfo objects on each call, so two results should not be compared by
// identity. The list is empty when there is no registered method.
std::vector<ferrox::Ref<ParameterInfo>> MethodBase::GetParameters() const {
    std::vector<ferrox::Ref<ParameterInfo>> parameters;
    if (!m_Method)
        return parameters;
    for (std::int32_t i = 0; i < m_Method->ParamCount(); ++i) {
        ferrox::Ref<ParameterInfo> p = ferrox::New<ParameterInfo>();
        p->m_Type = m_Method->params[static_cast<std::size_t>(i)];
        p->m_Position = i;
        parameters.push_back(p);
    }
    return parameters;
}

ferrox::ObjectRef MethodBase::Invoke(ferrox::Ref<Object> target,
                                     ferrox::ArrayRef<ferrox::Ref<Object>> args) const {
    // Without a registered method there is nothing to run on an existing target; such a
    // constructor is usable only through Construct.
    if (!m_Method)
        ferrox::RaiseMissingMethod(m_Declaring->FullName() + "::.ctor");
    return CallChecked(m_Method, target.Get(), args);
}

const std::vector<ferrox::Attribute>* MethodBase::AttributeRecords() const {
    return m_Method ? &m_Method->attributes : nullptr;
}

// The method must not be null, because the declaring class is taken from it.
ferrox::Ref<MethodInfo> MethodInfo::Make(const ferrox::Method* method) {
    ferrox::Ref<MethodInfo> info = ferrox::New<MethodInfo>();
    info->m_Method = method;
    info->m_Declaring = method->parent;
    return info;
}

ferrox::Ref<Type> MethodInfo::get_ReturnType() const {
    return ferrox::TypeObjectOf(ferrox::ClassFromType(m_Method->returnType));
}

// The class is passed separately because the method may be null, and then could not supply it.
ferrox::Ref<ConstructorInfo> ConstructorInfo::Make(const ferrox::Class* cls,
                                                   const ferrox::Method* method) {
    ferrox::Ref<ConstructorInfo> info = ferrox::New<ConstructorInfo>();
    info->m_Method = method;
    info->m_Declaring = cls;
    return info;
}

// Allocates the object first and then runs a constructor on it. The constructor call's own result
// is dropped, and the new object is returned.
ferrox::ObjectRef ConstructorInfo::Construct(ferrox::ArrayRef<ferrox::Ref<Object>> args) const {
    ferrox::ObjectRef made = ferrox::NewObject(m_Declaring);
    if (!made)
        ferrox::RaiseMissingMethod("Cannot create an instance of " + m_Declaring->FullName() + ".");
    if (m_Method) {
        CallChecked(m_Method, made.Get(), args);
    } else {
        // With no registered method only the parameterless constructor is possible, so any
        // argument counts as a mismatch.
        if (ferrox::ArrayLength(args.Get()) != 0)
            ferrox::Throw<TargetParameterCountException>("Parameter count mismatch.");
        ferrox::ExceptionRef exception;
        // Failures are wrapped as in CallChecked, so callers see the same exception type on both
        // paths.
        if (!ferrox::RunConstructor(made.Get(), &exception))
            ferrox::corlib::RaiseInvocationException(std::move(exception));
    }
    return made;
}

// At least one of getter and setter must be given: get_PropertyType turns to the setter without a
// test when there is no getter.
ferrox::Ref<PropertyInfo> PropertyInfo::Make(const ferrox::Class* declaring, std::string name,
                                             const ferrox::Method* getter,
                                             const ferrox::Method* setter) {
    ferrox::Ref<PropertyInfo> info = ferrox::New<PropertyInfo>();
    info->m_Declaring = declaring;
    info->m_Name = std::move(name);
    info->m_Getter = getter;
    info->m_Setter = setter;
    return info;
}

ferrox::Ref<Type> PropertyInfo::get_PropertyType() const {
    if (m_Getter)
        return ferrox::TypeObjectOf(ferrox::ClassFromType(m_Getter->returnType));
    // The setter's first parameter is the assigned value, so its type is the property's type.
    return ferrox::TypeObjectOf(ferrox::ClassFromType(m_Setter->params.front()));
}

ferrox::Ref<MethodInfo> PropertyInfo::GetGetMethod() const {
    // Each call creates a new MethodInfo; a property without a getter gives a null reference.
    return m_Getter ? MethodInfo::Make(m_Getter) : ferrox::Ref<MethodInfo>();
}

ferrox::Ref<MethodInfo> PropertyInfo::GetSetMethod() const {
    return m_Setter ? MethodInfo::Make(m_Setter) : ferrox::Ref<MethodInfo>();
}

ferrox::ObjectRef PropertyInfo::GetValue(ferrox::Ref<Object> target) const {
    if (!m_Getter)
        ferrox::RaiseArgument("Property get method not found.");
    // No arguments are passed, so a getter that takes parameters raises the count mismatch in
    // CallChecked. The target check and virtual dispatch happen there too.
    return CallChecked(m_Getter, target.Get(), {});
}

void PropertyInfo::SetValue(ferrox::Ref<Object> target, ferrox::Ref<Object> value) const {
    if (!m_Setter)
        ferrox::RaiseArgument("Property set method not found.");
    // The value travels as a one-element array, the form CallChecked expects, and so matches a
    // setter with exactly one parameter.
    auto args = ferrox::ArrayRef<ferrox::Ref<Object>>::New(1);
    args[0] = value;
    CallChecked(m_Setter, target.Get(), args);
}

const std::vector<ferrox::Attribute>* PropertyInfo::AttributeRecords() const {
    // The getter's attributes stand for the whole property. The setter's are used only when there
    // is no getter, so with both present an attribute found only on the setter is not reported.
    return m_Getter ? &m_Getter->attributes : m_Setter ? &m_Setter->attributes : nullptr;
}

} // namespace System::Reflection

namespace ferrox::corlib {

// Keeps the original exception as the inner one, so a caller can tell a failure inside the called
// code from a rejected call and still reach its cause.
void RaiseInvocationException(ExceptionRef inner) {
    Raise(MakeException(ClassOf<System::Reflection::TargetInvocationException>(),
                        "Exception has been thrown by the target of an invocation.",
                        std::move(inner)));
}

} // namespace ferrox::corlib
