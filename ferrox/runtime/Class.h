// Class, field and method records, images, and the queries over them.
#pragma once

#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/Type.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace System {
class Exception;
class Type;
} // namespace System

namespace ferrox {

class Class;
class Image;
struct Method;
class TraceVisitor;

using ObjectRef = Ref<System::Object>;
using ExceptionRef = Ref<System::Exception>;

// An attribute instance: its class and constructor arguments.
struct AttributeArg {
    enum class Kind : std::uint8_t { Bool, Int, Float, String, Class };
    Kind kind = Kind::Int;
    std::int64_t i = 0;
    double d = 0;
    std::string s;
    const Class* cls = nullptr;
};
struct Attribute {
    const Class* cls = nullptr;
    std::vector<AttributeArg> args;
};
bool HasAttribute(const std::vector<Attribute>& attributes, const Class* attributeClass);

struct Field {
    std::string name;
    std::uint16_t flags = kFieldPublic;
    const Class* parent = nullptr;
    Type type;
    std::int32_t offset = 0;       // from the object start, header included
    void* staticAddress = nullptr; // static fields only
    std::vector<Attribute> attributes;

    bool IsStatic() const noexcept { return (flags & kFieldStatic) != 0; }
};

// Invoke thunk: arguments are pointers (to primitive values, to value structs, or the objects
// themselves). Never throws: a script exception goes to `exception` (when not null).
using InvokeFn = ObjectRef (*)(const Method*, System::Object* target, void* const* args,
                               ExceptionRef* exception) noexcept;
// Unboxed thunk of a method returning nothing or a value: the value is written to `result` (a
// cell of the return type's value size; may be null to drop it). False when an exception was
// raised, which then goes to `exception`.
using InvokeValueFn = bool (*)(const Method*, System::Object* target, void* const* args,
                               void* result, ExceptionRef* exception) noexcept;
// Converting thunk: arguments are objects (boxed values or references).
using InvokeConvertedFn = ObjectRef (*)(const Method*, System::Object* target,
                                        System::Object* const* args,
                                        ExceptionRef* exception) noexcept;

inline constexpr std::uint32_t kMethodStatic = 0x1;
inline constexpr std::uint32_t kMethodVirtual = 0x2;
inline constexpr std::uint32_t kMethodOpenGeneric = 0x4;

struct Method {
    std::string name;
    const Class* parent = nullptr;
    std::vector<Type> params;
    Type returnType;
    std::uint32_t flags = 0;
    std::vector<Attribute> attributes;
    const Method* baseMethod = nullptr; // the method this one overrides
    InvokeFn invoke = nullptr;
    InvokeConvertedFn invokeConverted = nullptr;
    InvokeValueFn invokeValue = nullptr; // null for reference results and open generics

    bool IsInstance() const noexcept { return (flags & kMethodStatic) == 0; }
    bool IsOpenGeneric() const noexcept { return (flags & kMethodOpenGeneric) != 0; }
    int ParamCount() const noexcept { return static_cast<int>(params.size()); }
    // Parameter type by index; null past the end.
    const Type* ParamType(int index) const noexcept {
        return index >= 0 && index < ParamCount() ? &params[index] : nullptr;
    }
};

// The number of a class's objects alive. Objects are counted on the thread that makes or frees
// them, in that thread's own counter for the class (a plain add, no locked instruction); load()
// adds the shared part, every running thread's counter and the counts of the threads that ended.
// An object freed on another thread than the one that made it counts down there, so only the
// sum is the class's count. The shared part takes the counts of threads without counters (a
// thread ending, or past the number of classes a thread counts on its own).
class LiveCounter {
public:
    std::int64_t load(std::memory_order order = std::memory_order_seq_cst) const noexcept;
    // Sets the total (the shared part takes the difference); for class records kept outside the
    // allocator, whose counts are set by hand.
    void store(std::int64_t total) noexcept;
    LiveCounter& operator=(std::int64_t total) noexcept {
        store(total);
        return *this;
    }
    void AddShared(std::int64_t delta) noexcept {
        m_Shared.fetch_add(delta, std::memory_order_relaxed);
    }
    // The class's number in every thread's counters; 0 until the class's first object.
    std::uint32_t Slot() const noexcept { return m_Slot.load(std::memory_order_relaxed); }
    std::uint32_t TakeSlot() const noexcept;

private:
    std::atomic<std::int64_t> m_Shared{0};
    mutable std::atomic<std::uint32_t> m_Slot{0};
};

using RawFactoryFn = System::Object* (*)(const Class*, std::size_t);
using TraceFn = void (*)(System::Object*, TraceVisitor&);

class Class {
public:
    std::string name;
    std::string namespaze;
    Image* image = nullptr;
    const Class* parent = nullptr;
    std::vector<const Class*> interfaces;
    std::uint32_t flags = kClassPublic;
    std::uint32_t instanceSize = 0; // bytes of an object, header included (boxed for values)
    std::uint32_t valueSize = 0;    // value types: bytes of the unboxed value
    bool valueType = false;
    bool isEnum = false;
    bool generic = false;
    bool genericParameter = false;
    Type enumBaseType;
    Type type;                           // this class as a type
    const Class* elementClass = nullptr; // arrays
    std::deque<Field> fields;            // instance and static fields, declaration order
    std::deque<Method> methods;          // declaration order
    std::vector<Attribute> attributes;
    RawFactoryFn rawFactory = nullptr;
    TraceFn extraTrace = nullptr; // hand-written children (arrays, containers)

    // Derived at registration: offsets of counted reference fields over the whole chain.
    std::vector<std::uint32_t> refOffsets;
    bool mayHaveChildren = false;

    mutable LiveCounter liveCount;
    mutable std::atomic<const Class*> arrayClass{nullptr};
    mutable RefBase typeObject; // System.Type, made on first request

    std::string FullName() const; // "Namespace.Name", or "Name" without namespace
    bool IsInterface() const noexcept { return (flags & kClassInterface) != 0; }
    bool IsAbstract() const noexcept { return (flags & kClassAbstract) != 0; }
    bool IsArray() const noexcept { return type.code == TypeCode::SzArray; }
    // Size of one element in an array of this class: the slot size for references.
    std::uint32_t ElementSizeInArray() const noexcept {
        return valueType ? valueSize : static_cast<std::uint32_t>(kReferenceSize);
    }
};

// An image: a compiled-in group of classes in registration order.
class Image {
public:
    std::string name;          // "Ferrox.Corlib"
    std::string fileName;      // "Ferrox.Corlib.dll"
    std::deque<Class> classes; // registration order
    std::map<std::string, Class*, std::less<>> byFullName;
};

// Class from (image, namespace, name); null when absent.
const Class* ClassFromName(const Image* image, std::string_view ns, std::string_view name);
// Equal classes, base classes and implemented interfaces count.
bool IsSubclassOf(const Class* cls, const Class* base) noexcept;
bool IsInstanceOf(const System::Object* obj, const Class* cls) noexcept;
// Field by name in the class or its parents; null when absent.
const Field* FindField(const Class* cls, std::string_view name);
// Method search by name, parameter count (-1 any) and kFind* flags, walking the parents unless
// kFindThisClassOnly; open generic methods are skipped.
const Method* FindMethod(const Class* cls, std::string_view name, int paramCount,
                         std::uint32_t flags = 0);
// The implementation of `method` for the object's class (override or interface implementation).
const Method* GetVirtualMethod(const System::Object* obj, const Method* method);
// The one-dimensional array class of an element class, made on first request.
const Class* ArrayClassOf(const Class* elementClass);
// The class a type names: the array class for code 29.
const Class* ClassFromType(const Type& type);
// Type name: the class's full name, "[]" appended for arrays.
std::string TypeName(const Type& type);

} // namespace ferrox
