// The core library image: the System classes the run time itself needs.
#include "ferrox/runtime/Corlib.h"

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <mutex>

namespace System {

// Describes the basic System classes, registers them with the image, and links each class to its
// reflection object. RegisterCorlibClasses fills the image passed to it. TypeObjectOf goes from a
// class to its Type object, building it through MakeTypeObject on first request and keeping it in
// the class record, while ClassFromTypeObject goes back through the stored class pointer.
FERROX_DESCRIBE(Object) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Type) {
    // The macro turns this C++ name into the script name, so renaming the function also renames
    // what scripts look up.
    FERROX_METHOD(builder, get_FullName);
}
FERROX_DESCRIBE(Attribute) {
    builder.AddFlags(ferrox::kClassAbstract | ferrox::kClassSerializable);
}
FERROX_DESCRIBE(NonSerializedAttribute) {
    builder.AddFlags(ferrox::kClassSealed);
}

ferrox::Ref<String> Type::get_FullName() const {
    // A Type built by its default constructor has no class, and its full name is then the empty
    // string.
    return ferrox::NewString(m_Class ? m_Class->FullName() : std::string());
}

// Makes a new object on every call; the one-per-class rule is kept by TypeObjectOf.
ferrox::Ref<Type> MakeTypeObject(const ferrox::Class* cls) {
    // The reflection class is abstract for scripts; the run time makes its objects directly.
    auto* type = ferrox::ObjectAccess::Construct<Type>(ferrox::ClassOf<Type>(), sizeof(Type));
    type->m_Class = cls;
    return ferrox::Ref<Type>(type);
}

} // namespace System

namespace ferrox {

namespace {
std::mutex& TypeObjectMutex() {
    static std::mutex& mutex = *new std::mutex; // type objects may be asked for at exit
    return mutex;
}

// The name is passed in because a built-in C++ type has no FerroxName to read it from.
template <class T> void RegisterPrimitive(Image& image, const char* name) {
    Class& cls = RegisterValueType<T>(image, "System", name);
    cls.type.code = TypeOf<T>().code;
}
} // namespace

Ref<System::Type> TypeObjectOf(const Class* cls) {
    if (!cls)
        return {};
    // The lock spans both the test and the store, so two threads asking first for the same class
    // get one object, not two. It is not recursive, so nothing run while making the object may
    // call back here.
    std::lock_guard lock(TypeObjectMutex());
    if (!cls->typeObject)
        cls->typeObject.Assign(System::MakeTypeObject(cls).Get());
    return Ref<System::Type>(static_cast<System::Type*>(cls->typeObject.GetObject()));
}

const Class* ClassFromTypeObject(const System::Object* typeObject) noexcept {
    // The class must match exactly: a String, for example, yields null instead of being cast to
    // Type.
    if (!typeObject || typeObject->GetClass() != ClassOf<System::Type>())
        return nullptr;
    return static_cast<const System::Type*>(typeObject)->GetNativeClass();
}

void RegisterCorlibClasses(Image& image) {
    Class& object = RegisterClass<System::Object>(image, "System");
    object.type.code = TypeCode::Object;
    RegisterClass<System::ValueType>(image, "System");
    RegisterClass<System::Enum>(image, "System");

    RegisterPrimitive<bool>(image, "Boolean");
    RegisterPrimitive<char16_t>(image, "Char");
    RegisterPrimitive<std::int8_t>(image, "SByte");
    RegisterPrimitive<std::uint8_t>(image, "Byte");
    RegisterPrimitive<std::int16_t>(image, "Int16");
    RegisterPrimitive<std::uint16_t>(image, "UInt16");
    RegisterPrimitive<std::int32_t>(image, "Int32");
    RegisterPrimitive<std::uint32_t>(image, "UInt32");
    RegisterPrimitive<std::int64_t>(image, "Int64");
    RegisterPrimitive<std::uint64_t>(image, "UInt64");
    RegisterPrimitive<float>(image, "Single");
    RegisterPrimitive<double>(image, "Double");
    RegisterPrimitive<void*>(image, "IntPtr");
    // C++ void has no size, so this class is set up by hand with size 0, including its ClassSlot
    // entry.
    Class& voidClass = BeginValueType(image, "System", "Void", 0);
    voidClass.type.code = TypeCode::Void;
    ClassSlot<void>::value = &voidClass;
    detail::FinishClass(voidClass);

    Class& string = RegisterClass<System::String>(image, "System");
    string.type.code = TypeCode::String;
    RegisterClass<System::Array>(image, "System");
    RegisterClass<System::Type>(image, "System");
    RegisterClass<System::Attribute>(image, "System");
    RegisterClass<System::NonSerializedAttribute>(image, "System");

    RegisterClass<System::Exception>(image, "System");
    RegisterClass<System::SystemException>(image, "System");
    RegisterClass<System::NullReferenceException>(image, "System");
    RegisterClass<System::IndexOutOfRangeException>(image, "System");
    RegisterClass<System::InvalidCastException>(image, "System");
    RegisterClass<System::MissingMethodException>(image, "System");
    RegisterClass<System::OutOfMemoryException>(image, "System");
    RegisterClass<System::ArgumentException>(image, "System");
    // FERROX_CLASS supplies only the plain class name, so the nested namespace has to be spelled
    // out here.
    RegisterClass<System::Security::SecurityException>(image, "System.Security");
}

} // namespace ferrox
