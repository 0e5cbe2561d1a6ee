// Vorn.ClientKit.Reflection.TypeProvider: a registry from a short alias to a class, over the run
// time's class records (an alias defaults to the class's simple name); and
// Vorn.ClientKit.Reflection.Utils.TypeHelpers.IsA, which tells whether a class is, derives from
// or implements another, also when that other is an open generic definition.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace System {
class Type;
}

namespace Vorn::ClientKit::Reflection {

class ITypeProvider {
    FERROX_INTERFACE(ITypeProvider)
public:
    virtual ~ITypeProvider() = default;
    virtual void Register(const ferrox::Class* type) = 0;
    // Adds the pair; an alias already present fails with the map's duplicate-key error.
    virtual void Register(const ferrox::Class* type, ferrox::StringRef alias) = 0;
    // An unknown alias fails with the map's missing-key error.
    virtual const ferrox::Class* Get(ferrox::StringRef alias) = 0;
    virtual bool Contains(ferrox::StringRef alias) = 0;
    virtual bool Contains(const ferrox::Class* type) = 0;
    // The class's short name (without namespace).
    virtual ferrox::StringRef GetAlias(const ferrox::Class* type) = 0;

    template <class T> void Register() { Register(ferrox::ClassOf<T>()); }
    template <class T> void Register(ferrox::StringRef alias) {
        Register(ferrox::ClassOf<T>(), std::move(alias));
    }
    template <class T> bool Contains() { return Contains(ferrox::ClassOf<T>()); }
    template <class T> ferrox::StringRef GetAlias() { return GetAlias(ferrox::ClassOf<T>()); }
};

using TypeMap =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<System::Type>>;

#define VORN_TYPEPROVIDER_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::ClientKit::Reflection::TypeMap>, _types, ferrox::kFieldPrivate)

class TypeProvider final : public System::Object, public ITypeProvider {
    FERROX_CLASS(TypeProvider, System::Object)
public:
    VORN_TYPEPROVIDER_FIELDS(FERROX_DECLARE_FIELD)
    TypeProvider() = default;
    void Ctor();
    static ferrox::Ref<TypeProvider> New();

    using ITypeProvider::Contains;
    using ITypeProvider::GetAlias;
    using ITypeProvider::Register;
    void Register(const ferrox::Class* type) override;
    void Register(const ferrox::Class* type, ferrox::StringRef alias) override;
    const ferrox::Class* Get(ferrox::StringRef alias) override;
    bool Contains(ferrox::StringRef alias) override;
    bool Contains(const ferrox::Class* type) override;
    ferrox::StringRef GetAlias(const ferrox::Class* type) override;

    // Registers, in the unit's class order, every class of the code unit whose namespace is
    // present and begins with the given text (a plain prefix test). A clash of short names
    // stops the loading with the duplicate-key error; classes registered before it stay. With
    // no unit given, the unit this provider's own class belongs to (the game's script image).
    virtual void LoadTypesFromNamespace(const std::string& prefix,
                                        const ferrox::Image* assembly = nullptr);
};

void RegisterReflectionClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Reflection

namespace Vorn::ClientKit::Reflection::Utils::TypeHelpers {

// For an open generic definition: whether type itself, (for an interface definition) any
// interface it implements anywhere in its chain (also through another interface), or any of its
// ancestors is a constructed class
// of that definition. Otherwise whether a value of type can be assigned to typeToBe.
bool IsA(const ferrox::Class* type, const ferrox::Class* typeToBe);

} // namespace Vorn::ClientKit::Reflection::Utils::TypeHelpers
