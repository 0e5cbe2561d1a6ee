/*
 * Registration, lookup and namespace loading all work on one dictionary, _types, which Ctor
 * creates, so New or Ctor has to run before anything else. Calls that name only a class first turn
 * it into its short name through GetAlias and then act on that alias. IsA is separate and keeps no
 * state: it walks class records to match a type against a plain class or an open generic
 * definition.
 */
#include "ClientKit/Reflection/TypeProvider.h"

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"

#include <vector>

namespace Vorn::ClientKit::Reflection {

FERROX_DESCRIBE(ITypeProvider) {}
FERROX_DESCRIBE(TypeProvider) {
    builder.AddInterface(ferrox::ClassOf<ITypeProvider>());
    VORN_TYPEPROVIDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TypeProvider::Ctor>();
}

void TypeProvider::Ctor() {
    _types = TypeMap::New();
}

ferrox::Ref<TypeProvider> TypeProvider::New() {
    ferrox::Ref<TypeProvider> provider = ferrox::New<TypeProvider>();
    // Allocation and set-up are two steps; until Ctor has run there is no map to add to.
    provider->Ctor();
    return provider;
}

ferrox::StringRef TypeProvider::GetAlias(const ferrox::Class* type) {
    // Register and Contains by class come through here, so a null class fails before the map is
    // touched.
    if (!type)
        ferrox::corlib::ThrowArgumentNull("type");
    return ferrox::NewString(type->name);
}

void TypeProvider::Register(const ferrox::Class* type) {
    Register(type, GetAlias(type));
}

void TypeProvider::Register(const ferrox::Class* type, ferrox::StringRef alias) {
    // Add refuses a present alias instead of replacing it, so the first class registered under a
    // name stays.
    _types->Add(std::move(alias), ferrox::TypeObjectOf(type));
}

const ferrox::Class* TypeProvider::Get(ferrox::StringRef alias) {
    return ferrox::ClassFromTypeObject(_types->get_Item(alias).Get());
}

bool TypeProvider::Contains(ferrox::StringRef alias) {
    return _types->ContainsKey(alias);
}

bool TypeProvider::Contains(const ferrox::Class* type) {
    // Compares by default alias, not by class: Beta registered only as "b" is not found, because
    // the key looked up is "Beta".
    return Contains(GetAlias(type));
}

void TypeProvider::LoadTypesFromNamespace(const std::string& prefix,
                                          const ferrox::Image* assembly) {
    const ferrox::Image* unit = assembly ? assembly : GetClass()->image;
    if (!unit)
        return;
    // An empty prefix matches every class that has a namespace.
    for (const ferrox::Class& cls : unit->classes)
        if (!cls.namespaze.empty() && cls.namespaze.compare(0, prefix.size(), prefix) == 0)
            Register(&cls);
}

void RegisterReflectionClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ITypeProvider>(image, "Vorn.ClientKit.Reflection");
    ferrox::RegisterClass<TypeProvider>(image, "Vorn.ClientKit.Reflection");
}

} // namespace Vorn::ClientKit::Reflection

namespace Vorn::ClientKit::Reflection::Utils::TypeHelpers {

namespace {
// Every interface the class implements: those its chain lists and, as assignment counts them,
// the interfaces those interfaces extend.
void AddInterfacesOfChain(const ferrox::Class* type, std::vector<const ferrox::Class*>& out) {
    for (const ferrox::Class* cls = type; cls; cls = cls->parent)
        for (const ferrox::Class* iface : cls->interfaces) {
            // An interface reached by two paths is listed twice, which does no harm because IsA
            // only looks for one match.
            out.push_back(iface);
            AddInterfacesOfChain(iface, out);
        }
}
} // namespace

bool IsA(const ferrox::Class* type, const ferrox::Class* typeToBe) {
    if (!type || !typeToBe)
        return false;
    // Plain classes and closed ones such as IHolder<int> take the ordinary assignment test; only
    // open definitions need the search below.
    if (!typeToBe->generic)
        return ferrox::IsSubclassOf(type, typeToBe);
    // The type itself comes first, so List<int> matches the list definition without looking at its
    // ancestors.
    std::vector<const ferrox::Class*> collected{type};
    if (typeToBe->IsInterface())
        AddInterfacesOfChain(type, collected);
    for (const ferrox::Class* ancestor = type->parent; ancestor; ancestor = ancestor->parent)
        collected.push_back(ancestor);
    for (const ferrox::Class* candidate : collected)
        if (ferrox::corlib::GenericDefinitionOf(candidate) == typeToBe)
            return true;
    return false;
}

} // namespace Vorn::ClientKit::Reflection::Utils::TypeHelpers
