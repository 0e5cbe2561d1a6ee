// System.Reflection: FieldInfo, PropertyInfo, MethodInfo, ConstructorInfo and ParameterInfo
// objects over the run time's field and method records, and the binding flags. Nothing is
// recorded twice: every answer is read from the class records.
#pragma once

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <string>
#include <vector>

namespace System::Reflection {

enum class BindingFlags : std::int32_t {
    Default = 0,
    IgnoreCase = 1,
    DeclaredOnly = 2,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
    FlattenHierarchy = 64,
    InvokeMethod = 256,
    CreateInstance = 512,
    GetField = 1024,
    SetField = 2048,
    GetProperty = 4096,
    SetProperty = 8192,
};
FERROX_ENUM(BindingFlags);
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) noexcept {
    return static_cast<BindingFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) noexcept {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

// Raised by MethodInfo.Invoke around an exception of the invoked method.
class TargetInvocationException : public Exception {
    FERROX_CLASS(TargetInvocationException, Exception)
public:
    TargetInvocationException() = default;
};
class TargetParameterCountException : public Exception {
    FERROX_CLASS(TargetParameterCountException, Exception)
public:
    TargetParameterCountException() = default;
};

FERROX_DECLARE_EXCEPTION(AmbiguousMatchException, SystemException)

class MemberInfo : public Object {
    FERROX_CLASS(MemberInfo, Object)
public:
    MemberInfo() = default;
    virtual ferrox::StringRef get_Name() const = 0;
    // The class that declares the member.
    ferrox::Ref<Type> get_DeclaringType() const;
    // Attribute records of the member (class and constructor arguments).
    virtual const std::vector<ferrox::Attribute>* AttributeRecords() const { return nullptr; }
    bool IsDefined(const ferrox::Class* attributeClass) const;

protected:
    const ferrox::Class* m_Declaring = nullptr;
};

class FieldInfo final : public MemberInfo {
    FERROX_CLASS(FieldInfo, MemberInfo)
public:
    FieldInfo() = default;
    static ferrox::Ref<FieldInfo> Make(const ferrox::Field* field);
    const ferrox::Field* GetRecord() const noexcept { return m_Field; }

    ferrox::StringRef get_Name() const override;
    ferrox::Ref<Type> get_FieldType() const;
    bool get_IsStatic() const noexcept;
    bool get_IsPublic() const noexcept;
    bool get_IsNotSerialized() const noexcept;
    // The value as an object (boxed for values); the target is ignored for static fields.
    ferrox::ObjectRef GetValue(ferrox::Ref<Object> target) const;
    // Converts numbers between primitive types; ArgumentException for other mismatches.
    void SetValue(ferrox::Ref<Object> target, ferrox::Ref<Object> value) const;
    const std::vector<ferrox::Attribute>* AttributeRecords() const override;

private:
    void* Address(Object* target) const;
    const ferrox::Field* m_Field = nullptr;
};

class ParameterInfo final : public Object {
    FERROX_CLASS(ParameterInfo, Object)
public:
    ParameterInfo() = default;
    ferrox::Ref<Type> get_ParameterType() const;
    std::int32_t get_Position() const noexcept { return m_Position; }
    // Parameter names are not recorded: "arg0", "arg1", ...
    ferrox::StringRef get_Name() const;

    ferrox::Type m_Type;
    std::int32_t m_Position = 0;
};

class MethodBase : public MemberInfo {
    FERROX_CLASS(MethodBase, MemberInfo)
public:
    MethodBase() = default;
    const ferrox::Method* GetRecord() const noexcept { return m_Method; }
    ferrox::StringRef get_Name() const override;
    bool get_IsStatic() const noexcept;
    bool get_IsVirtual() const noexcept;
    std::vector<ferrox::Ref<ParameterInfo>> GetParameters() const;
    // Arguments as objects, converted to the parameter types. An exception of the method is
    // raised as TargetInvocationException with it as the inner exception; a wrong argument count
    // raises TargetParameterCountException.
    ferrox::ObjectRef Invoke(ferrox::Ref<Object> target,
                             ferrox::ArrayRef<ferrox::Ref<Object>> args) const;
    const std::vector<ferrox::Attribute>* AttributeRecords() const override;

protected:
    const ferrox::Method* m_Method = nullptr;
};

class MethodInfo final : public MethodBase {
    FERROX_CLASS(MethodInfo, MethodBase)
public:
    MethodInfo() = default;
    static ferrox::Ref<MethodInfo> Make(const ferrox::Method* method);
    ferrox::Ref<Type> get_ReturnType() const;
};

class ConstructorInfo final : public MethodBase {
    FERROX_CLASS(ConstructorInfo, MethodBase)
public:
    ConstructorInfo() = default;
    // `method` null: the class has no script constructor (only its zeroed state).
    static ferrox::Ref<ConstructorInfo> Make(const ferrox::Class* cls,
                                             const ferrox::Method* method);
    ferrox::StringRef get_Name() const override { return ferrox::NewString(".ctor"); }
    // A new object with the constructor run.
    ferrox::ObjectRef Construct(ferrox::ArrayRef<ferrox::Ref<Object>> args) const;
};

// A property: the get_X / set_X method pair of a class.
class PropertyInfo final : public MemberInfo {
    FERROX_CLASS(PropertyInfo, MemberInfo)
public:
    PropertyInfo() = default;
    static ferrox::Ref<PropertyInfo> Make(const ferrox::Class* declaring, std::string name,
                                          const ferrox::Method* getter,
                                          const ferrox::Method* setter);
    ferrox::StringRef get_Name() const override { return ferrox::NewString(m_Name); }
    ferrox::Ref<Type> get_PropertyType() const;
    bool get_CanRead() const noexcept { return m_Getter != nullptr; }
    bool get_CanWrite() const noexcept { return m_Setter != nullptr; }
    ferrox::Ref<MethodInfo> GetGetMethod() const;
    ferrox::Ref<MethodInfo> GetSetMethod() const;
    ferrox::ObjectRef GetValue(ferrox::Ref<Object> target) const;
    void SetValue(ferrox::Ref<Object> target, ferrox::Ref<Object> value) const;
    const std::vector<ferrox::Attribute>* AttributeRecords() const override;

private:
    std::string m_Name;
    const ferrox::Method* m_Getter = nullptr;
    const ferrox::Method* m_Setter = nullptr;
};

} // namespace System::Reflection

namespace ferrox::corlib {
// Raises a script exception out of an invocation, wrapped as TargetInvocationException.
[[noreturn]] void RaiseInvocationException(ExceptionRef inner);
} // namespace ferrox::corlib
