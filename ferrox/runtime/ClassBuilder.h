// Registration of script classes into an image. Included by registration sources only.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// Field offsets come from offsetof on the real C++ layout. Script classes are polymorphic (not
// standard-layout), for which offsetof is conditionally supported; GCC and Clang support it for
// classes without virtual bases, which script classes never have. The warning about it is
// silenced around each field record only (push/pop inside the macro), never for the includer.
#define FERROX_RECORD_FIELD(type_, name_, flags_)                                                  \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")        \
        builder.AddField(#name_, static_cast<std::uint32_t>(offsetof(FerroxSelf, name_)),          \
                         ::ferrox::TypeOf<type_>(), flags_);                                       \
    _Pragma("GCC diagnostic pop")

// A field of a value struct; offsets count the object header as for boxed values.
#define FERROX_VALUE_FIELD(builder_, Struct_, name_)                                               \
    (builder_).AddField(                                                                           \
        #name_,                                                                                    \
        static_cast<std::uint32_t>(::ferrox::kObjectHeaderSize + offsetof(Struct_, name_)),        \
        ::ferrox::TypeOf<decltype(Struct_::name_)>(), ::ferrox::kFieldPublic);

namespace ferrox {

class ClassBuilder {
public:
    explicit ClassBuilder(Class& cls) : m_Class(cls) {}
    Class& GetClass() noexcept { return m_Class; }

    void AddFlags(std::uint32_t flags) noexcept { m_Class.flags |= flags; }
    void SetGeneric() noexcept { m_Class.generic = true; }
    void AddInterface(const Class* iface);
    Field& AddField(const char* name, std::uint32_t offset, Type type, std::uint16_t flags);
    template <class T>
    Field& AddStaticField(const char* name, T* address,
                          std::uint16_t flags = kFieldPublic | kFieldStatic) {
        Field& field = AddField(name, 0, TypeOf<T>(), flags | kFieldStatic);
        field.staticAddress = address;
        return field;
    }
    Method& AddMethod(const char* name, std::vector<Type> params, Type returnType,
                      std::uint32_t flags, InvokeFn invoke, InvokeValueFn invokeValue = nullptr);
    // An open generic method definition: recorded, never found by search, not invocable.
    Method& AddOpenGenericMethod(const char* name, int paramCount);
    // A method bound to a C++ member or free function; see MethodThunk.h.
    template <auto Fn> Method& Def(const char* name, std::uint32_t flags = 0);
    template <auto Fn> Method& Constructor() { return Def<Fn>(".ctor"); }
    Attribute& AddAttribute(const Class* attributeClass, std::vector<AttributeArg> args = {});
    Attribute& AddFieldAttribute(const char* field, const Class* attributeClass,
                                 std::vector<AttributeArg> args = {});

private:
    Class& m_Class;
};

using DescribeFn = void (*)(ClassBuilder&);

namespace detail {
Class& BeginClass(Image& image, const char* ns, const char* name, const Class* parent,
                  std::size_t instanceSize);
void FinishClass(Class& cls);
const Class* RequireRegistered(const Class* cls, const char* forClass);

// A plain identifier: what FERROX_CLASS(Self, Base) records as the script name.
constexpr bool IsPlainName(const char* name) {
    if (!*name)
        return false;
    for (; *name; ++name)
        if (!(*name == '_' || (*name >= '0' && *name <= '9') || (*name >= 'a' && *name <= 'z') ||
              (*name >= 'A' && *name <= 'Z')))
            return false;
    return true;
}
} // namespace detail

// Registers T as `ns`.`name`. Use the two-argument form below unless the script name differs
// from the C++ class name (a generic definition such as "Holder`1", a stand-in class).
template <class T> Class& RegisterClass(Image& image, const char* ns, const char* name) {
    static_assert(std::is_same_v<typename T::FerroxSelf, T>, "the class lacks FERROX_CLASS");
    static_assert(std::is_base_of_v<System::Object, T>);
    static_assert(kDeclaresDirectScriptBase<T>,
                  "FERROX_CLASS(Self, Base): Base is not the class's direct script base class");
    const Class* parent = nullptr;
    if constexpr (!std::is_void_v<typename T::FerroxBase>)
        parent = detail::RequireRegistered(ClassOf<typename T::FerroxBase>(), name);
    Class& cls = detail::BeginClass(image, ns, name, parent, sizeof(T));
    ClassSlot<T>::value = &cls;
    if constexpr (std::is_abstract_v<T>)
        cls.flags |= kClassAbstract;
    else if constexpr (std::is_default_constructible_v<T> || std::is_same_v<T, System::Object>)
        cls.rawFactory = &ObjectAccess::RawFactory<T>;
    ClassBuilder builder(cls);
    T::FerroxDescribe(builder);
    detail::FinishClass(cls);
    return cls;
}

// Registers T in namespace `ns` under the name written in its FERROX_CLASS line.
template <class T> Class& RegisterClass(Image& image, const char* ns) {
    static_assert(std::is_same_v<typename T::FerroxSelf, T>, "the class lacks FERROX_CLASS");
    static_assert(detail::IsPlainName(T::FerroxName), "FERROX_CLASS names the class unqualified");
    return RegisterClass<T>(image, ns, T::FerroxName);
}

template <class I> Class& RegisterInterface(Image& image, const char* ns, const char* name) {
    static_assert(std::is_same_v<typename I::FerroxSelf, I>, "the class lacks FERROX_INTERFACE");
    Class& cls = detail::BeginClass(image, ns, name, nullptr, 0);
    cls.flags |= kClassInterface | kClassAbstract;
    ClassSlot<I>::value = &cls;
    ClassBuilder builder(cls);
    I::FerroxDescribe(builder);
    detail::FinishClass(cls);
    return cls;
}

// Registers I in namespace `ns` under the name written in its FERROX_INTERFACE line.
template <class I> Class& RegisterInterface(Image& image, const char* ns) {
    static_assert(std::is_same_v<typename I::FerroxSelf, I>, "the class lacks FERROX_INTERFACE");
    static_assert(detail::IsPlainName(I::FerroxName), "FERROX_INTERFACE names it unqualified");
    return RegisterInterface<I>(image, ns, I::FerroxName);
}

// Value structs (standard layout) and primitives.
// Parent: System.ValueType, or System.Enum for enumerations.
Class& BeginValueType(Image& image, const char* ns, const char* name, std::size_t size,
                      bool isEnum = false);

// Registers V as `ns`.`name`. Use the form without a name below unless the script name differs
// from the C++ name (a primitive such as "Int32", a stand-in struct).
template <class V>
Class& RegisterValueType(Image& image, const char* ns, const char* name,
                         DescribeFn describe = nullptr) {
    static_assert(std::is_standard_layout_v<V> && std::is_trivially_copyable_v<V>);
    Class& cls = BeginValueType(image, ns, name, sizeof(V));
    ClassSlot<V>::value = &cls;
    if (describe) {
        ClassBuilder builder(cls);
        describe(builder);
    }
    detail::FinishClass(cls);
    return cls;
}

// Registers V in namespace `ns` under the name written in its FERROX_VALUE_TYPE line.
template <class V>
Class& RegisterValueType(Image& image, const char* ns, DescribeFn describe = nullptr) {
    static_assert(DeclaresScriptName<V>, "the value struct lacks FERROX_VALUE_TYPE");
    static_assert(detail::IsPlainName(ScriptNameOf<V>()), "FERROX_VALUE_TYPE names it unqualified");
    return RegisterValueType<V>(image, ns, ScriptNameOf<V>(), describe);
}

// Registers E as `ns`.`name`. Use the two-argument form below unless the script name differs
// from the C++ name.
template <class E> Class& RegisterEnum(Image& image, const char* ns, const char* name) {
    static_assert(std::is_enum_v<E>);
    Class& cls = BeginValueType(image, ns, name, sizeof(E), true);
    cls.enumBaseType = TypeOf<std::underlying_type_t<E>>();
    ClassSlot<E>::value = &cls;
    detail::FinishClass(cls);
    return cls;
}

// Registers E in namespace `ns` under the name written in its FERROX_ENUM line.
template <class E> Class& RegisterEnum(Image& image, const char* ns) {
    static_assert(DeclaresScriptName<E>, "the enumeration lacks FERROX_ENUM");
    static_assert(detail::IsPlainName(ScriptNameOf<E>()), "FERROX_ENUM names it unqualified");
    return RegisterEnum<E>(image, ns, ScriptNameOf<E>());
}

} // namespace ferrox
