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
// classes without virtual bases, which script classes never have.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#define FERROX_RECORD_FIELD(type_, name_, flags_)                                                  \
    builder.AddField(#name_, static_cast<std::uint32_t>(offsetof(FerroxSelf, name_)),              \
                     ::ferrox::TypeOf<type_>(), flags_);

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
                      std::uint32_t flags, InvokeFn invoke);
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
} // namespace detail

template <class T> Class& RegisterClass(Image& image, const char* ns, const char* name) {
    static_assert(std::is_same_v<typename T::FerroxSelf, T>, "the class lacks FERROX_CLASS");
    static_assert(std::is_base_of_v<System::Object, T>);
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

// Value structs (standard layout) and primitives.
// Parent: System.ValueType, or System.Enum for enumerations.
Class& BeginValueType(Image& image, const char* ns, const char* name, std::size_t size,
                      bool isEnum = false);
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

template <class E> Class& RegisterEnum(Image& image, const char* ns, const char* name) {
    static_assert(std::is_enum_v<E>);
    Class& cls = BeginValueType(image, ns, name, sizeof(E), true);
    cls.enumBaseType = TypeOf<std::underlying_type_t<E>>();
    ClassSlot<E>::value = &cls;
    detail::FinishClass(cls);
    return cls;
}

} // namespace ferrox
