// Class registration: building the records and deriving their trace data.
#include "ferrox/runtime/ClassBuilder.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/ObjectInternal.h"

#include <algorithm>

namespace ferrox {

// The interface has to be registered before the class that lists it. A null or a class that is not
// an interface is reported and leaves the list unchanged.
void ClassBuilder::AddInterface(const Class* iface) {
    if (!iface || !iface->IsInterface()) {
        ReportRegistrationError(m_Class.FullName() + ": interface not registered");
        return;
    }
    m_Class.interfaces.push_back(iface);
}

// The returned reference stays valid as more fields are added, since fields is a deque.
// AddStaticField relies on it to fill in the address afterwards.
Field& ClassBuilder::AddField(const char* name, std::uint32_t offset, Type type,
                              std::uint16_t flags) {
    Field& field = m_Class.fields.emplace_back();
    field.name = name;
    field.flags = flags;
    field.parent = &m_Class;
    field.type = type;
    field.offset = static_cast<std::int32_t>(offset);
    return field;
}

namespace {
ObjectRef InvokeConvertedThunk(const Method* method, System::Object* target,
                               System::Object* const* args, ExceptionRef* exception) noexcept {
    return InvokeConverted(method, target, args, exception);
}
} // namespace

// The override link is not set here; FinishClass adds it once all methods are recorded.
Method& ClassBuilder::AddMethod(const char* name, std::vector<Type> params, Type returnType,
                                std::uint32_t flags, InvokeFn invoke, InvokeValueFn invokeValue) {
    Method& method = m_Class.methods.emplace_back();
    method.name = name;
    method.parent = &m_Class;
    method.params = std::move(params);
    method.returnType = returnType;
    method.flags = flags;
    method.invoke = invoke;
    method.invokeValue = invokeValue;
    method.invokeConverted = &InvokeConvertedThunk;
    return method;
}

// The parameters are Object placeholders that only make ParamCount() right; a negative count is
// taken as 0.
Method& ClassBuilder::AddOpenGenericMethod(const char* name, int paramCount) {
    std::vector<Type> params(static_cast<std::size_t>(std::max(paramCount, 0)),
                             Type{TypeCode::Object, false, nullptr, nullptr});
    return AddMethod(name, std::move(params), Type{}, kMethodOpenGeneric, nullptr);
}

// Attributes sit in a vector, so the returned reference may dangle after the next AddAttribute on
// this class.
Attribute& ClassBuilder::AddAttribute(const Class* attributeClass, std::vector<AttributeArg> args) {
    return m_Class.attributes.emplace_back(Attribute{attributeClass, std::move(args)});
}

// The field must have been added first. For an unknown name the caller gets a shared dummy record
// that belongs to no field.
Attribute& ClassBuilder::AddFieldAttribute(const char* fieldName, const Class* attributeClass,
                                           std::vector<AttributeArg> args) {
    for (Field& field : m_Class.fields)
        if (field.name == fieldName)
            return field.attributes.emplace_back(Attribute{attributeClass, std::move(args)});
    ReportRegistrationError(m_Class.FullName() + ": attribute on unknown field " + fieldName);
    static Attribute discarded;
    return discarded;
}

namespace detail {

// Records live in a deque because their addresses are kept for good: in the name map, in class
// slots and as parents of later classes.
Class& BeginClass(Image& image, const char* ns, const char* name, const Class* parent,
                  std::size_t instanceSize) {
    Class& cls = image.classes.emplace_back();
    cls.name = name;
    cls.namespaze = ns;
    cls.image = &image;
    cls.parent = parent;
    cls.instanceSize = static_cast<std::uint32_t>(instanceSize);
    cls.type = Type{TypeCode::Class, false, nullptr, &cls};
    // On a duplicate the map keeps the first record, so lookups by name go on finding that one.
    if (!image.byFullName.emplace(cls.FullName(), &cls).second)
        ReportRegistrationError(image.name + ": class " + cls.FullName() + " registered twice");
    return cls;
}

// Runs after the class is described and needs a finished parent, whose offsets it copies first. A
// parent with {16} and a new reference field at 24 give {16, 24}.
void FinishClass(Class& cls) {
    if (cls.parent) {
        cls.refOffsets = cls.parent->refOffsets;
        cls.mayHaveChildren = cls.parent->mayHaveChildren;
        // Only one trace function is kept: one set by the class itself replaces the parent's.
        if (!cls.extraTrace)
            cls.extraTrace = cls.parent->extraTrace;
    }
    for (const Field& field : cls.fields) {
        // A static field lives outside the object and its offset is 0, so listing it would make
        // tracing read the object's start as a reference.
        if (field.IsStatic() || !field.type.IsReference() || cls.valueType)
            continue;
        cls.refOffsets.push_back(static_cast<std::uint32_t>(field.offset));
    }
    cls.mayHaveChildren = cls.mayHaveChildren || !cls.refOffsets.empty() || cls.extraTrace;
    for (Method& method : cls.methods)
        LinkOverride(method);
}

// Only reports; the null is passed on and the class is then built without a parent.
const Class* RequireRegistered(const Class* cls, const char* forClass) {
    if (!cls)
        ReportRegistrationError(std::string("parent of ") + forClass +
                                " is not registered before it");
    return cls;
}

} // namespace detail

// A 4-byte value gets valueSize 4, used for copying and array elements, and an instanceSize of the
// header plus 4 for its box. System.ValueType and System.Enum must be registered earlier to be
// found as parents.
Class& BeginValueType(Image& image, const char* ns, const char* name, std::size_t size,
                      bool isEnum) {
    const Class* parent = isEnum ? ClassOf<System::Enum>() : ClassOf<System::ValueType>();
    Class& cls = detail::BeginClass(image, ns, name, parent, kObjectHeaderSize + size);
    cls.valueType = true;
    cls.isEnum = isEnum;
    cls.valueSize = static_cast<std::uint32_t>(size);
    cls.flags |= kClassSealed | kClassSerializable;
    // Replaces the plain class type that BeginClass stored.
    cls.type = Type{TypeCode::ValueType, false, nullptr, &cls};
    return cls;
}

} // namespace ferrox
