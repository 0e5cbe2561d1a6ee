/*
 * Answers reflection queries by reading the run time's class records on each call; no result is
 * cached here. A type object is first turned into its class record, then the parent chain is
 * walked from the class towards its root, so nearer members come first. VisibleMethods is the
 * shared source for methods and properties, and InvokeMember builds on the field, property and
 * method lookups to choose one member and run it. The flag, kind and name tests are shared
 * helpers. Activator sits at the end and makes objects through ConstructorInfo, except for value
 * types without arguments.
 */
#include "ferrox/corlib/System/Reflection/TypeApi.h"

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace System::Reflection {

namespace {

using ferrox::Class;

// Null-tolerant way from a type object to its class record. The noexcept predicates use it, so a
// null type makes them answer false instead of raising.
const Class* C(const Type* type) noexcept {
    return type ? type->GetNativeClass() : nullptr;
}

// Counterpart of C for functions that cannot give an answer without a type: a null type raises a
// null reference exception.
const Class* Require(const Type* type) {
    if (!type)
        ferrox::RaiseNullReference();
    return type->GetNativeClass();
}

// The result is a view into the caller's text and lives no longer than that text. The casts to
// unsigned char are needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Splits at the last dot, so "Game.Items.Sword" is looked up as namespace "Game.Items" and class
// "Sword". A name without a dot is looked up in the empty namespace.
const Class* FindInImage(const ferrox::Image* image, std::string_view fullName) {
    const std::size_t dot = fullName.rfind('.');
    if (dot == std::string_view::npos)
        return ferrox::ClassFromName(image, "", fullName);
    return ferrox::ClassFromName(image, fullName.substr(0, dot), fullName.substr(dot + 1));
}

// Only two groups exist here: public, and everything else. Protected, internal and private fields
// alike need NonPublic.
bool AccessMatches(std::uint16_t fieldFlags, BindingFlags flags) {
    const bool isPublic = (fieldFlags & ferrox::kFieldAccessMask) == ferrox::kFieldPublic;
    return isPublic ? HasFlag(flags, BindingFlags::Public)
                    : HasFlag(flags, BindingFlags::NonPublic);
}

// Static and Instance each admit their own kind, so flags holding neither of them match no member
// at all.
bool KindMatches(bool isStatic, BindingFlags flags) {
    return isStatic ? HasFlag(flags, BindingFlags::Static) : HasFlag(flags, BindingFlags::Instance);
}

// The size test must come before std::equal, which reads as many characters from b as a has. Case
// is folded byte by byte with std::tolower, so this is not a Unicode comparison.
bool SameName(std::string_view a, std::string_view b, BindingFlags flags) {
    if (!HasFlag(flags, BindingFlags::IgnoreCase))
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Methods visible from the class: nearest first, overridden base methods left out.
std::vector<const ferrox::Method*> VisibleMethods(const Class* cls, BindingFlags flags) {
    // The pointers refer to the class records themselves, not to copies. Generic methods that are
    // still open and constructors are left out, and without the Public flag the list is empty.
    std::vector<const ferrox::Method*> methods;
    for (const Class* c = cls; c; c = c->parent) {
        for (const ferrox::Method& m : c->methods) {
            if (m.IsOpenGeneric() || m.name == ".ctor" || !KindMatches(!m.IsInstance(), flags) ||
                !HasFlag(flags, BindingFlags::Public))
                continue;
            // A base method is dropped when a method already collected reaches it through its
            // baseMethod links. This works only because derived classes are visited first. A base
            // method that merely shares its name with a derived one is on no such chain and stays
            // in the list.
            const bool overridden = std::any_of(methods.begin(), methods.end(), [&](auto* seen) {
                for (const ferrox::Method* b = seen->baseMethod; b; b = b->baseMethod)
                    if (b == &m)
                        return true;
                return false;
            });
            if (!overridden)
                methods.push_back(&m);
        }
        // Tested after the class's own methods were collected, so DeclaredOnly yields exactly the
        // first class of the chain.
        if (HasFlag(flags, BindingFlags::DeclaredOnly))
            break;
    }
    return methods;
}

// An exact match by class identity, position by position, with no conversion: an int parameter
// does not match a requested long. The return type plays no part.
bool SameParameters(const ferrox::Method& m, const std::vector<const Type*>& types) {
    if (m.params.size() != types.size())
        return false;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (ferrox::ClassFromType(m.params[i]) != C(types[i]))
            return false;
    return true;
}

// True when the argument can be passed for the parameter (InvokeMember's overload choice).
bool Accepts(const ferrox::Type& param, Object* arg) {
    // A reference parameter takes null, and one typed as Object takes whatever is passed;
    // otherwise the argument must be an instance of the parameter's class.
    if (ferrox::IsReferenceCode(param.code))
        return !arg || param.code == ferrox::TypeCode::Object ||
               ferrox::IsInstanceOf(arg, ferrox::ClassFromType(param));
    // From here on the parameter is a value, which null cannot fill. The check also protects the
    // GetClass calls below.
    if (!arg)
        return false;
    const Class* paramClass = param.GetClassOrElementClass();
    if (arg->GetClass() == paramClass)
        return true;
    const Class* argClass = arg->GetClass();
    // The range starts at Char, whereas IsPrimitive starts at Boolean: a boxed bool is not treated
    // as a number and fits only a parameter of its own class.
    auto numeric = [](ferrox::TypeCode code) {
        return code >= ferrox::TypeCode::Char && code <= ferrox::TypeCode::R8;
    };
    // Numbers are accepted for other number types and for enums without looking at the value, so a
    // boxed int passes for a double or an enum parameter. The conversion itself is left to Invoke.
    return argClass->valueType && numeric(argClass->type.code) &&
           (numeric(param.code) || (paramClass && paramClass->isEnum));
}

} // namespace

TypeRef TypeOf(const Class* cls) {
    return ferrox::TypeObjectOf(cls);
}

// Takes the text apart from the outside in: image name, then array suffix, then class name. For
// "Game.Item[], Main, Version=1" the image is "Main", the array mark is set and "Game.Item" is
// looked up.
TypeRef GetType(std::string_view name, bool throwOnError) {
    name = Trim(name);
    std::string_view imageName;
    const std::size_t comma = name.find(',');
    if (comma != std::string_view::npos) {
        imageName = Trim(name.substr(comma + 1));
        // Cuts off further parts such as a version. Without a second comma, find gives npos and
        // substr keeps the whole text.
        imageName = Trim(imageName.substr(0, imageName.find(',')));
        name = Trim(name.substr(0, comma));
    }
    bool array = false;
    // The length test keeps a bare "[]" from becoming an array of an empty name. One suffix is
    // removed, and the array class is made from the element class after the lookup.
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") {
        array = true;
        name.remove_suffix(2);
    }
    const Class* found = nullptr;
    if (!imageName.empty()) {
        found = FindInImage(ferrox::OpenAssembly(imageName), name);
        // The image name is tried as written first, then with ".dll" added, so "Main" also finds
        // an image opened as "Main.dll".
        if (!found)
            found = FindInImage(ferrox::OpenAssembly(std::string(imageName) + ".dll"), name);
    } else {
        // Without an image name the first image that has the class wins, so the order of Images()
        // decides between classes of the same full name.
        for (ferrox::Image* image : ferrox::Images())
            if ((found = FindInImage(image, name)) != nullptr)
                break;
    }
    if (found && array)
        found = ferrox::ArrayClassOf(found);
    if (!found && throwOnError)
        ferrox::Throw<System::Exception>("Could not load type '" + std::string(name) + "'.");
    return ferrox::TypeObjectOf(found);
}

std::string Name(const Type* type) {
    return Require(type)->name;
}

std::string FullName(const Type* type) {
    return Require(type)->FullName();
}

// A class without an image yields its full name alone. Otherwise the result has the "Game.Item,
// Main" form that GetType splits at the comma.
std::string AssemblyQualifiedName(const Type* type) {
    const Class* cls = Require(type);
    return cls->FullName() + (cls->image ? ", " + cls->image->name : std::string());
}

std::string Namespace(const Type* type) {
    return Require(type)->namespaze;
}

// An interface gives an empty reference whatever its parent record holds.
TypeRef BaseType(const Type* type) {
    const Class* cls = Require(type);
    return cls->IsInterface() ? TypeRef() : ferrox::TypeObjectOf(cls->parent);
}

// Enums are ruled out before the type code is read, so an enum is not reported as primitive
// whatever its code is. IntPtr is tested by itself next to the Boolean to R8 range.
bool IsPrimitive(const Type* type) noexcept {
    const Class* cls = C(type);
    if (!cls || !cls->valueType || cls->isEnum)
        return false;
    const ferrox::TypeCode code = cls->type.code;
    return (code >= ferrox::TypeCode::Boolean && code <= ferrox::TypeCode::R8) ||
           code == ferrox::TypeCode::IntPtr;
}
bool IsValueType(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->valueType;
}
bool IsEnum(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->isEnum;
}
bool IsInterface(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->IsInterface();
}
bool IsAbstract(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->IsAbstract();
}
// Defined by exclusion: whatever is neither a value type nor an interface, which includes arrays
// unless their record says otherwise.
bool IsClass(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && !cls->valueType && !cls->IsInterface();
}
bool IsArray(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->IsArray();
}
// True for an open definition as well as for a class closed from one; IsGenericTypeDefinition is
// true for the open one only.
bool IsGenericType(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && (cls->generic || ferrox::corlib::GenericDefinitionOf(cls));
}
bool IsGenericTypeDefinition(const Type* type) noexcept {
    const Class* cls = C(type);
    return cls && cls->generic;
}

// The ferrox:: qualifier matters: it selects the run time's check on class records. The function
// of the same name below follows other rules and takes type objects.
bool IsAssignableFrom(const Type* type, const Type* from) noexcept {
    return C(type) && C(from) && ferrox::IsSubclassOf(C(from), C(type));
}

bool IsSubclassOf(const Type* type, const Type* base) noexcept {
    const Class* cls = C(type);
    const Class* b = C(base);
    if (!cls || !b || cls == b)
        return false;
    // Starting at the parent and following only parent links is what leaves out the class itself
    // and its interfaces.
    for (const Class* c = cls->parent; c; c = c->parent)
        if (c == b)
            return true;
    return false;
}

bool IsInstanceOfType(const Type* type, const Object* obj) noexcept {
    return C(type) && ferrox::IsInstanceOf(obj, C(type));
}

std::vector<TypeRef> GetInterfaces(const Type* type) {
    std::vector<const Class*> seen;
    // The lambda receives itself as a parameter because it cannot name itself to recurse. An
    // interface already seen ends the descent, so each one appears once even when several paths
    // lead to it. If a class implements IB, IB extends IA, and the base class also lists IA, the
    // result is IB, IA.
    auto add = [&](auto& self, const Class* iface) -> void {
        if (std::find(seen.begin(), seen.end(), iface) != seen.end())
            return;
        seen.push_back(iface);
        for (const Class* parent : iface->interfaces)
            self(self, parent);
    };
    for (const Class* c = Require(type); c; c = c->parent)
        for (const Class* iface : c->interfaces)
            add(add, iface);
    std::vector<TypeRef> result;
    for (const Class* iface : seen)
        result.push_back(ferrox::TypeObjectOf(iface));
    return result;
}

// For a type that is not an array a null class is passed on, not an exception raised.
TypeRef GetElementType(const Type* type) {
    const Class* cls = Require(type);
    return ferrox::TypeObjectOf(cls->IsArray() ? cls->elementClass : nullptr);
}

std::vector<const ferrox::Attribute*> GetCustomAttributes(const Type* type, bool inherit,
                                                          const Class* filter) {
    std::vector<const ferrox::Attribute*> result;
    // Without inherit the step expression yields null, which ends the loop after the first class.
    // The collected pointers refer to the class's own attribute records, so the caller must not
    // free them.
    for (const Class* c = Require(type); c; c = inherit ? c->parent : nullptr)
        for (const ferrox::Attribute& attribute : c->attributes)
            if (!filter || ferrox::IsSubclassOf(attribute.cls, filter))
                result.push_back(&attribute);
    return result;
}

bool IsDefined(const Type* type, const Class* attributeClass, bool inherit) {
    return !GetCustomAttributes(type, inherit, attributeClass).empty();
}

std::vector<ferrox::ObjectRef> GetCustomAttributeObjects(const Type* type, bool inherit,
                                                         const Class* filter) {
    std::vector<ferrox::ObjectRef> result;
    for (const ferrox::Attribute* attribute : GetCustomAttributes(type, inherit, filter)) {
        // Only the parameterless constructor is run here, so records that carry arguments are
        // passed over. The result can therefore be shorter than that of GetCustomAttributes for
        // the same type and filter.
        if (!attribute->args.empty())
            continue;
        ferrox::ObjectRef made = ferrox::NewObject(attribute->cls);
        // An object whose constructor does not report success is left out of the result.
        if (made && ferrox::RunConstructor(made.Get(), nullptr))
            result.push_back(made);
    }
    return result;
}

std::vector<ferrox::Ref<FieldInfo>> GetFields(const Type* type, BindingFlags flags) {
    std::vector<ferrox::Ref<FieldInfo>> result;
    const Class* cls = Require(type);
    for (const Class* c = cls; c; c = c->parent) {
        for (const ferrox::Field& field : c->fields) {
            if (!KindMatches(field.IsStatic(), flags) || !AccessMatches(field.flags, flags))
                continue;
            // Private fields of base classes are not visible from the derived class.
            if (c != cls && (field.flags & ferrox::kFieldAccessMask) == ferrox::kFieldPrivate)
                continue;
            // Fields come out nearest class first, which GetField relies on: it returns the first
            // match, so a derived field hides a base field of the same name.
            result.push_back(FieldInfo::Make(&field));
        }
        if (HasFlag(flags, BindingFlags::DeclaredOnly))
            break;
    }
    return result;
}

ferrox::Ref<FieldInfo> GetField(const Type* type, std::string_view name, BindingFlags flags) {
    for (auto& field : GetFields(type, flags))
        if (SameName(field->GetRecord()->name, name, flags))
            return field;
    return {};
}

// Properties are not stored as such; they are put together from accessor methods. The map joins
// the two halves by name, while the order vector keeps the sequence in which the names were first
// met, since the map itself would sort them.
std::vector<ferrox::Ref<PropertyInfo>> GetProperties(const Type* type, BindingFlags flags) {
    std::vector<ferrox::Ref<PropertyInfo>> result;
    std::map<std::string, std::pair<const ferrox::Method*, const ferrox::Method*>> pairs;
    std::vector<std::string> order;
    const Class* cls = Require(type);
    for (const ferrox::Method* m : VisibleMethods(cls, flags)) {
        // The parameter counts keep indexers out: a get_Item that takes an index has one parameter
        // and is not counted as a getter.
        const bool getter = m->name.rfind("get_", 0) == 0 && m->ParamCount() == 0;
        const bool setter = m->name.rfind("set_", 0) == 0 && m->ParamCount() == 1;
        if (!getter && !setter)
            continue;
        const std::string name = m->name.substr(4);
        auto [it, added] = pairs.try_emplace(name, nullptr, nullptr);
        if (added)
            order.push_back(name);
        // The first accessor found is kept, and nearest classes come first, so a derived accessor
        // takes precedence. The getter and the setter can come from different classes of the
        // chain.
        if (getter && !it->second.first)
            it->second.first = m;
        if (setter && !it->second.second)
            it->second.second = m;
    }
    for (const std::string& name : order) {
        const auto& [getter, setter] = pairs[name];
        // An entry exists only if at least one accessor was found, so the setter is set whenever
        // the getter is null. When both exist, the getter's class counts as the declaring one.
        result.push_back(
            PropertyInfo::Make(getter ? getter->parent : setter->parent, name, getter, setter));
    }
    return result;
}

ferrox::Ref<PropertyInfo> GetProperty(const Type* type, std::string_view name, BindingFlags flags) {
    for (auto& property : GetProperties(type, flags))
        if (SameName(ferrox::ToUtf8(property->get_Name().Get()), name, flags))
            return property;
    return {};
}

std::vector<ferrox::Ref<MethodInfo>> GetMethods(const Type* type, BindingFlags flags) {
    std::vector<ferrox::Ref<MethodInfo>> result;
    for (const ferrox::Method* m : VisibleMethods(Require(type), flags))
        result.push_back(MethodInfo::Make(m));
    return result;
}

ferrox::Ref<MethodInfo> GetMethod(const Type* type, std::string_view name, BindingFlags flags) {
    const ferrox::Method* found = nullptr;
    // The loop runs to the end instead of stopping at the first match, because a second one has to
    // raise. An override and its base method count once, as VisibleMethods has dropped the base
    // one; Draw() beside Draw(int) is ambiguous.
    for (const ferrox::Method* m : VisibleMethods(Require(type), flags)) {
        if (!SameName(m->name, name, flags))
            continue;
        if (found)
            ferrox::Throw<AmbiguousMatchException>("Ambiguous match found.");
        found = m;
    }
    return found ? MethodInfo::Make(found) : ferrox::Ref<MethodInfo>();
}

ferrox::Ref<MethodInfo> GetMethod(const Type* type, std::string_view name, BindingFlags flags,
                                  const std::vector<const Type*>& parameterTypes) {
    // Returning at the first match means a derived method wins over a base method with the same
    // parameters, and nothing is ambiguous here.
    for (const ferrox::Method* m : VisibleMethods(Require(type), flags))
        if (SameName(m->name, name, flags) && SameParameters(*m, parameterTypes))
            return MethodInfo::Make(m);
    return {};
}

ferrox::Ref<ConstructorInfo> GetConstructor(const Type* type,
                                            const std::vector<const Type*>& parameterTypes) {
    const Class* cls = Require(type);
    // Only constructors of the class itself are searched, not those of its bases.
    for (const ferrox::Method& m : cls->methods)
        if (m.name == ".ctor" && SameParameters(m, parameterTypes))
            return ConstructorInfo::Make(cls, &m);
    // Every class that can be made has a parameterless constructor; inherited script
    // constructors run through RunConstructor.
    if (parameterTypes.empty() && cls->rawFactory && !cls->IsAbstract())
        return ConstructorInfo::Make(cls, nullptr);
    return {};
}

ferrox::ObjectRef InvokeMember(const Type* type, std::string_view name, BindingFlags flags,
                               ferrox::Ref<Object> target,
                               ferrox::ArrayRef<ferrox::Ref<Object>> args) {
    const Class* cls = Require(type);
    const std::int32_t argc = ferrox::ArrayLength(args.Get());
    // HasFlag is true when at least one of the given bits is set, so a default is added only if
    // the whole group is missing. GetProperty alone (4096) becomes 4112 with Public and 4124 with
    // Instance and Static.
    if (!HasFlag(flags, BindingFlags::Public | BindingFlags::NonPublic))
        flags = flags | BindingFlags::Public;
    if (!HasFlag(flags, BindingFlags::Instance | BindingFlags::Static))
        flags = flags | BindingFlags::Instance | BindingFlags::Static;
    // Creation is decided before any lookup, so name and target are not used for it.
    if (HasFlag(flags, BindingFlags::CreateInstance))
        return Activator::CreateInstance(type, args);
    // Fields are tried before properties, and properties before methods. When both the get and the
    // set flag are given, set wins.
    if (HasFlag(flags, BindingFlags::GetField) || HasFlag(flags, BindingFlags::SetField)) {
        ferrox::Ref<FieldInfo> field = GetField(type, name, flags);
        if (field) {
            if (HasFlag(flags, BindingFlags::SetField)) {
                if (argc != 1)
                    ferrox::RaiseArgument("Only the field value can be specified to set a field "
                                          "value.");
                field->SetValue(target, args[0]);
                return {};
            }
            return field->GetValue(target);
        }
        // A missing field is an error only when no other kind of member was asked for. With
        // GetField and GetProperty together the search goes on to the properties.
        if (!HasFlag(flags, BindingFlags::InvokeMethod) &&
            !HasFlag(flags, BindingFlags::GetProperty) &&
            !HasFlag(flags, BindingFlags::SetProperty))
            ferrox::RaiseMissingMethod("Field '" + cls->FullName() + "." + std::string(name) +
                                       "' not found.");
    }
    if (HasFlag(flags, BindingFlags::GetProperty) || HasFlag(flags, BindingFlags::SetProperty)) {
        ferrox::Ref<PropertyInfo> property = GetProperty(type, name, flags);
        if (property) {
            if (HasFlag(flags, BindingFlags::SetProperty)) {
                if (argc != 1)
                    ferrox::RaiseArgument("Only the property value can be specified.");
                property->SetValue(target, args[0]);
                return {};
            }
            return property->GetValue(target);
        }
        if (!HasFlag(flags, BindingFlags::InvokeMethod))
            ferrox::RaiseMissingMethod("Property '" + cls->FullName() + "." + std::string(name) +
                                       "' not found.");
    }
    // InvokeMethod: the first overload with this many parameters that accepts the arguments.
    for (const ferrox::Method* m : VisibleMethods(cls, flags)) {
        if (!SameName(m->name, name, flags) || m->ParamCount() != argc)
            continue;
        // Without a target an instance method cannot run, so it is skipped and a static overload
        // with the same name can still be chosen.
        if (m->IsInstance() && !target)
            continue;
        bool accepted = true;
        // argc equals the parameter count at this point, so the index stays inside params.
        for (std::int32_t i = 0; i < argc && accepted; ++i)
            accepted = Accepts(m->params[static_cast<std::size_t>(i)], args[i].Get());
        if (!accepted)
            continue;
        // The order of VisibleMethods decides between several accepting overloads; no closest
        // match is worked out.
        return MethodInfo::Make(m)->Invoke(target, args);
    }
    ferrox::RaiseMissingMethod("Method '" + cls->FullName() + "." + std::string(name) +
                               "' not found.");
}

TypeRef MakeGenericType(const Type* definition, const std::vector<const Type*>& arguments) {
    const Class* def = Require(definition);
    if (!def->generic)
        ferrox::corlib::ThrowInvalidOperation(def->FullName() + " is not a GenericTypeDefinition.");
    // A null entry raises before the generic class is closed. CloseGeneric returning null means
    // that no instantiation exists for these arguments, which is reported as not supported.
    std::vector<const Class*> args;
    for (const Type* arg : arguments) {
        if (!arg)
            ferrox::corlib::ThrowArgumentNull("typeArguments");
        args.push_back(arg->GetNativeClass());
    }
    const Class* closed = ferrox::corlib::CloseGeneric(def, args);
    if (!closed)
        ferrox::corlib::ThrowNotSupported("The class library has no instantiation of " +
                                          def->FullName() + " over these arguments.");
    return ferrox::TypeObjectOf(closed);
}

std::vector<TypeRef> GetGenericArguments(const Type* type) {
    std::vector<TypeRef> result;
    for (const Class* arg : ferrox::corlib::GenericArgumentsOf(Require(type)))
        result.push_back(ferrox::TypeObjectOf(arg));
    return result;
}

// An open definition is returned as its own definition; a class that is not generic at all raises
// an invalid operation exception.
TypeRef GetGenericTypeDefinition(const Type* type) {
    const Class* cls = Require(type);
    if (cls->generic)
        return ferrox::TypeObjectOf(cls);
    const Class* def = ferrox::corlib::GenericDefinitionOf(cls);
    if (!def)
        ferrox::corlib::ThrowInvalidOperation("This operation is only valid on generic types.");
    return ferrox::TypeObjectOf(def);
}

} // namespace System::Reflection

namespace System::Activator {

ferrox::ObjectRef CreateInstance(const Type* type) {
    return CreateInstance(type, {});
}

ferrox::ObjectRef CreateInstance(const Type* type, ferrox::ArrayRef<ferrox::Ref<Object>> args) {
    if (!type)
        ferrox::corlib::ThrowArgumentNull("type");
    const ferrox::Class* cls = type->GetNativeClass();
    // Must come before the rawFactory test: a value type without arguments is made directly, with
    // no constructor run and no factory needed.
    if (cls->valueType && ferrox::ArrayLength(args.Get()) == 0)
        return ferrox::NewObject(cls);
    if (cls->IsAbstract() || cls->IsInterface() || !cls->rawFactory)
        ferrox::RaiseMissingMethod("Cannot create an instance of " + cls->FullName() + ".");
    const std::int32_t argc = ferrox::ArrayLength(args.Get());
    // A null method record stands for parameterless construction, the same form that
    // GetConstructor hands out when the class declares no such constructor.
    if (argc == 0)
        return Reflection::ConstructorInfo::Make(cls, nullptr)->Construct(args);
    // Chosen by argument count alone, in the order of the class's records; unlike in InvokeMember,
    // argument types are not compared here. Base class constructors are not considered.
    for (const ferrox::Method& m : cls->methods)
        if (m.name == ".ctor" && m.ParamCount() == argc)
            return Reflection::ConstructorInfo::Make(cls, &m)->Construct(args);
    ferrox::RaiseMissingMethod("Constructor on type '" + cls->FullName() + "' not found.");
}

} // namespace System::Activator
