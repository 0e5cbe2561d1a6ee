// System.Type's reflection members, as functions over the run time's type objects (the class
// records behind them): lookup by name, the type's kind and relations, attributes, members,
// Activator.CreateInstance, Type.InvokeMember and closing generic classes.
#pragma once

#include "ferrox/corlib/System/Reflection/MemberInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace System::Reflection {

using TypeRef = ferrox::Ref<System::Type>;

// "Namespace.Name", optionally followed by ", ImageName" (an assembly-qualified name; further
// parts such as Version are ignored). Searches the named image, else every image in start
// order. Null when absent, or TypeLoadException-like ArgumentException when throwOnError.
TypeRef GetType(std::string_view name, bool throwOnError = false);
TypeRef TypeOf(const ferrox::Class* cls);
template <class T> TypeRef TypeOf() {
    return TypeOf(ferrox::ClassOf<T>());
}

std::string Name(const Type* type);
std::string FullName(const Type* type);
// "Namespace.Name, ImageName"
std::string AssemblyQualifiedName(const Type* type);
std::string Namespace(const Type* type);
TypeRef BaseType(const Type* type);

bool IsPrimitive(const Type* type) noexcept;
bool IsValueType(const Type* type) noexcept;
bool IsEnum(const Type* type) noexcept;
bool IsInterface(const Type* type) noexcept;
bool IsAbstract(const Type* type) noexcept;
bool IsClass(const Type* type) noexcept;
bool IsArray(const Type* type) noexcept;
bool IsGenericType(const Type* type) noexcept;
bool IsGenericTypeDefinition(const Type* type) noexcept;
// True when a value of `from` can be stored in a variable of `type` (same class, base class or
// implemented interface).
bool IsAssignableFrom(const Type* type, const Type* from) noexcept;
// True for proper base classes only (not the class itself, not interfaces).
bool IsSubclassOf(const Type* type, const Type* base) noexcept;
bool IsInstanceOfType(const Type* type, const Object* obj) noexcept;
std::vector<TypeRef> GetInterfaces(const Type* type);
TypeRef GetElementType(const Type* type);

// Attribute records on the class (and its bases when inherit), optionally of one attribute class
// (or its subclasses), nearest class first.
std::vector<const ferrox::Attribute*> GetCustomAttributes(const Type* type, bool inherit,
                                                          const ferrox::Class* filter = nullptr);
bool IsDefined(const Type* type, const ferrox::Class* attributeClass, bool inherit);
// Attribute objects of classes whose constructors take no arguments, made on request.
std::vector<ferrox::ObjectRef> GetCustomAttributeObjects(const Type* type, bool inherit,
                                                         const ferrox::Class* filter = nullptr);

// Members. Default flags: public instance and static members over the class chain.
constexpr BindingFlags kDefaultLookup =
    BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static;
std::vector<ferrox::Ref<FieldInfo>> GetFields(const Type* type,
                                              BindingFlags flags = kDefaultLookup);
ferrox::Ref<FieldInfo> GetField(const Type* type, std::string_view name,
                                BindingFlags flags = kDefaultLookup);
std::vector<ferrox::Ref<PropertyInfo>> GetProperties(const Type* type,
                                                     BindingFlags flags = kDefaultLookup);
ferrox::Ref<PropertyInfo> GetProperty(const Type* type, std::string_view name,
                                      BindingFlags flags = kDefaultLookup);
std::vector<ferrox::Ref<MethodInfo>> GetMethods(const Type* type,
                                                BindingFlags flags = kDefaultLookup);
// By name; with parameter types, the overload whose parameters are exactly those types.
// Null when absent; AmbiguousMatch (ArgumentException) when several overloads match a name alone.
ferrox::Ref<MethodInfo> GetMethod(const Type* type, std::string_view name,
                                  BindingFlags flags = kDefaultLookup);
ferrox::Ref<MethodInfo> GetMethod(const Type* type, std::string_view name, BindingFlags flags,
                                  const std::vector<const Type*>& parameterTypes);
// The constructor with these parameter types (empty: the default constructor); null when none.
ferrox::Ref<ConstructorInfo> GetConstructor(const Type* type,
                                            const std::vector<const Type*>& parameterTypes = {});

// InvokeMember with InvokeMethod, GetField, SetField, GetProperty, SetProperty or
// CreateInstance. Methods are chosen by name and argument count, then by arguments that
// convert; MissingMethodException / MissingFieldException-like ArgumentException when none.
ferrox::ObjectRef InvokeMember(const Type* type, std::string_view name, BindingFlags flags,
                               ferrox::Ref<Object> target,
                               ferrox::ArrayRef<ferrox::Ref<Object>> args);

// Generic classes.
TypeRef MakeGenericType(const Type* definition, const std::vector<const Type*>& arguments);
std::vector<TypeRef> GetGenericArguments(const Type* type);
TypeRef GetGenericTypeDefinition(const Type* type);

} // namespace System::Reflection

namespace System::Activator {
// A new object of the class with its parameterless constructor run. MissingMethodException for
// abstract classes, interfaces and classes that cannot be made; the constructor's exception
// is raised as TargetInvocationException.
ferrox::ObjectRef CreateInstance(const Type* type);
ferrox::ObjectRef CreateInstance(const Type* type, ferrox::ArrayRef<ferrox::Ref<Object>> args);
template <class T> ferrox::Ref<T> CreateInstance() {
    ferrox::ObjectRef made = CreateInstance(ferrox::TypeObjectOf(ferrox::ClassOf<T>()).Get());
    return ferrox::Ref<T>(static_cast<T*>(made.Get()));
}
} // namespace System::Activator
