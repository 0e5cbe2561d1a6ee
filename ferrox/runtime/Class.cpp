// Queries over class, field and method records.
#include "ferrox/runtime/Class.h"

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Runtime.h"

#include <mutex>

namespace ferrox {

// Joins the two parts with a dot only when there is a namespace, so "System" and "Object" give
// "System.Object" while a class without one gives just its name. BeginClass uses this string as
// the key of byFullName, so ClassFromName has to build its key in the same form.
std::string Class::FullName() const {
    if (namespaze.empty())
        return name;
    return namespaze + "." + name;
}

// An attribute derived from the wanted class counts too. A null attributeClass matches nothing,
// because IsSubclassOf rejects null.
bool HasAttribute(const std::vector<Attribute>& attributes, const Class* attributeClass) {
    for (const Attribute& attribute : attributes)
        if (IsSubclassOf(attribute.cls, attributeClass))
            return true;
    return false;
}

const Class* ClassFromName(const Image* image, std::string_view ns, std::string_view name) {
    if (!image)
        return nullptr;
    std::string key;
    // The extra character is for the dot.
    key.reserve(ns.size() + name.size() + 1);
    if (!ns.empty())
        key.append(ns).append(".");
    key.append(name);
    auto found = image->byFullName.find(key);
    if (found == image->byFullName.end())
        return nullptr;
    // A namespace with dots and a name without could collide in the key; check both parts.
    if (found->second->namespaze != ns || found->second->name != name)
        return nullptr;
    return found->second;
}

namespace {
// Recurses into each listed interface because an interface may extend others through its own list,
// while its parent stays null. The parent walk finds interfaces that only a base class names.
bool ImplementsInterface(const Class* cls, const Class* iface) noexcept {
    for (const Class* c = cls; c; c = c->parent)
        for (const Class* implemented : c->interfaces)
            if (implemented == iface || ImplementsInterface(implemented, iface))
                return true;
    return false;
}
} // namespace

bool IsSubclassOf(const Class* cls, const Class* base) noexcept {
    if (!cls || !base)
        return false;
    for (const Class* c = cls; c; c = c->parent)
        if (c == base)
            return true;
    // The chain of parents never leads to an interface, so the slower search runs only when the
    // base is one.
    return base->IsInterface() && ImplementsInterface(cls, base);
}

bool IsInstanceOf(const System::Object* obj, const Class* cls) noexcept {
    return obj && IsSubclassOf(obj->GetClass(), cls);
}

// Starts at the most derived class, so a field there hides a parent's field of the same name.
const Field* FindField(const Class* cls, std::string_view name) {
    for (const Class* c = cls; c; c = c->parent)
        for (const Field& field : c->fields)
            if (field.name == name)
                return &field;
    return nullptr;
}

namespace {
// Handles the per-method flags only; kFindThisClassOnly limits the walk itself and is applied in
// FindMethod. With both the static and the instance flag set, no method passes.
bool PassesFlags(const Method& method, std::uint32_t flags) {
    if ((flags & kFindStaticOnly) && method.IsInstance())
        return false;
    if ((flags & kFindInstanceOnly) && !method.IsInstance())
        return false;
    if ((flags & kFindNoParameters) && method.ParamCount() > 0)
        return false;
    return true;
}

// The code must be compared as well as the class: an array type carries its element class, so
// Int32 and Int32[] differ only in their code.
bool SameType(const Type& a, const Type& b) {
    return a.code == b.code && a.GetClassOrElementClass() == b.GetClassOrElementClass();
}

// The return type takes no part in the match.
bool SameSignature(const Method& a, const Method& b) {
    if (a.name != b.name || a.params.size() != b.params.size())
        return false;
    for (std::size_t i = 0; i < a.params.size(); ++i)
        if (!SameType(a.params[i], b.params[i]))
            return false;
    return true;
}

// Follows the links set by LinkOverride, so an override several levels down is still recognised:
// C's method leads to B's, and B's to A's.
bool Overrides(const Method* candidate, const Method* method) {
    for (const Method* m = candidate; m; m = m->baseMethod)
        if (m == method)
            return true;
    return false;
}
} // namespace

const Method* FindMethod(const Class* cls, std::string_view name, int paramCount,
                         std::uint32_t flags) {
    for (const Class* c = cls; c; c = c->parent) {
        for (const Method& method : c->methods) {
            if (method.name != name || method.IsOpenGeneric())
                continue;
            if (paramCount != -1 && method.ParamCount() != paramCount)
                continue;
            if (PassesFlags(method, flags))
                return &method;
        }
        // Tested after the class's own methods, so the first class is searched in full before the
        // walk stops.
        if (flags & kFindThisClassOnly)
            break;
    }
    return nullptr;
}

const Method* GetVirtualMethod(const System::Object* obj, const Method* method) {
    if (!obj || !method || !method->IsInstance())
        return method;
    // Interface methods are matched by signature, because LinkOverride walks parent classes only
    // and never links a method to an interface's.
    const bool viaInterface = method->parent && method->parent->IsInterface();
    if (!viaInterface && !(method->flags & kMethodVirtual))
        return method;
    for (const Class* c = obj->GetClass(); c; c = c->parent) {
        // Reaching the declaring class means no class below it overrides the method, so the method
        // itself is the answer.
        if (c == method->parent)
            return method;
        for (const Method& candidate : c->methods) {
            if (!candidate.IsInstance())
                continue;
            if (viaInterface ? SameSignature(candidate, *method) : Overrides(&candidate, method))
                return &candidate;
        }
    }
    return method;
}

// Links to the nearest matching virtual method above; older ones are reached through that method's
// own link. The stored pointer stays good because methods is a deque, whose elements do not move
// when more are appended.
void LinkOverride(Method& method) {
    if (!(method.flags & kMethodVirtual) || !method.IsInstance() || !method.parent)
        return;
    for (const Class* c = method.parent->parent; c; c = c->parent)
        for (const Method& base : c->methods)
            if ((base.flags & kMethodVirtual) && base.IsInstance() && SameSignature(base, method)) {
                method.baseMethod = &base;
                return;
            }
}

namespace {
// Never destroyed: array class records must outlive every array released at exit.
struct ArrayClassTable {
    // Guards classes while a record is added. Readers that find a published arrayClass pointer
    // never take it.
    std::mutex mutex;
    std::deque<Class> classes;
};
ArrayClassTable& ArrayClasses() {
    static ArrayClassTable* table = new ArrayClassTable;
    return *table;
}

// Installed only for arrays of reference classes, whose data is a run of RefBase slots; value
// elements must not be read this way.
void TraceArrayElements(System::Object* obj, TraceVisitor& visitor) {
    auto* array = static_cast<System::Array*>(obj);
    auto* slots = static_cast<RefBase*>(array->GetData());
    for (std::int32_t i = 0, n = array->GetLength(); i < n; ++i)
        visitor.Visit(slots[i]);
}
} // namespace

// Each element class gets one array record, cached in its arrayClass, so array classes can be
// compared by pointer. The first look takes no lock; its acquire load pairs with the release store
// at the end, so a thread that sees the pointer also sees a filled record.
const Class* ArrayClassOf(const Class* elementClass) {
    if (!elementClass)
        return nullptr;
    if (const Class* existing = elementClass->arrayClass.load(std::memory_order_acquire))
        return existing;
    ArrayClassTable& table = ArrayClasses();
    std::lock_guard lock(table.mutex);
    // Another thread may have made the record while this one waited for the lock; without this
    // second look there would be two records for one array class.
    if (const Class* existing = elementClass->arrayClass.load(std::memory_order_acquire))
        return existing;
    Class& cls = table.classes.emplace_back();
    cls.name = elementClass->name + "[]";
    cls.namespaze = elementClass->namespaze;
    cls.image = elementClass->image;
    cls.parent = ClassOf<System::Array>();
    cls.flags = kClassPublic | kClassSealed | kClassSerializable;
    cls.instanceSize = static_cast<std::uint32_t>(kObjectHeaderSize);
    cls.elementClass = elementClass;
    cls.type = Type{TypeCode::SzArray, false, nullptr, elementClass};
    // FinishClass does not run for these records, so the trace data is set by hand here.
    if (!elementClass->valueType) {
        cls.extraTrace = &TraceArrayElements;
        cls.mayHaveChildren = true;
    }
    AddUnlistedClass(&cls);
    // Must stay last: once stored, the record is visible to threads that do not hold the lock.
    elementClass->arrayClass.store(&cls, std::memory_order_release);
    return &cls;
}

// For an array type the lookup yields the element class, so Int32[] goes from Int32 to its array
// record, which is made here if needed.
const Class* ClassFromType(const Type& type) {
    const Class* cls = type.GetClassOrElementClass();
    return type.code == TypeCode::SzArray ? ArrayClassOf(cls) : cls;
}

// Works from the element class and adds the brackets itself, so naming an array type creates no
// array class.
std::string TypeName(const Type& type) {
    const Class* cls = type.GetClassOrElementClass();
    std::string name = cls ? cls->FullName() : std::string("<unknown>");
    if (type.code == TypeCode::SzArray)
        name += "[]";
    return name;
}

} // namespace ferrox
