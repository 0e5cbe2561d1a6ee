#pragma once
// The scripting wrappers the serializer of script fields uses: field, class, array, list and
// string access over the Ferrox run time. They are the first part of the scripting bridge
// library (Runtime/Ferrox); the serializer reaches the run time through them only.
#include "Core/Seams/ScriptingHandles.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Layout.h"

#include <cassert>
#include <cstdint>
#include <string>

namespace System {
class Array;
class String;
} // namespace System

// The engine's wrappers of engine objects are reached through the ScriptingBridge
// (Core/Seams/ScriptingBridge.h).

// Class queries.
inline const char* ScriptingClassGetName(ScriptingClassPtr cls) {
    return cls->name.c_str();
}
inline const char* ScriptingClassGetNamespace(ScriptingClassPtr cls) {
    return cls->namespaze.c_str();
}
inline ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr cls) {
    return cls->parent;
}
inline bool ScriptingClassIsValueType(ScriptingClassPtr cls) {
    return cls->valueType;
}
inline bool ScriptingClassIsEnum(ScriptingClassPtr cls) {
    return cls->isEnum;
}
inline ferrox::TypeCode ScriptingClassGetEnumBaseType(ScriptingClassPtr cls) {
    return cls->enumBaseType.code;
}
inline uint32_t ScriptingClassGetFlags(ScriptingClassPtr cls) {
    return cls->flags;
}
inline bool ScriptingClassTestFlag7(ScriptingClassPtr cls) {
    return cls->IsAbstract();
}
inline bool ScriptingClassIsGenericParameter(ScriptingClassPtr cls) {
    return cls->genericParameter;
}
inline const ferrox::Image* ScriptingClassGetImage(ScriptingClassPtr cls) {
    return cls->image;
}
const ferrox::Image* ScriptingGetCorlib();
bool ScriptingClassIsSubclassOf(ScriptingClassPtr cls, ScriptingClassPtr base);
bool ScriptingClassHasAttribute(ScriptingClassPtr cls, ScriptingClassPtr attribute);
// The class a script reflection type object (System.Type) stands for; null for null.
ScriptingClassPtr ScriptingClassFromSystemTypeImpl(ScriptingObjectPtr type);
// The reflection type object of a class; null for null. The caller owns one count.
ScriptingObjectPtr ScriptingSystemTypeFromClass(ScriptingClassPtr cls);
// Width of one array element of the class: the value size for values, a slot for references.
inline uint32_t ScriptingClassArrayElementSize(ScriptingClassPtr cls) {
    return cls->ElementSizeInArray();
}

// Field queries.
inline const char* ScriptingFieldGetName(ScriptingFieldPtr field) {
    return field->name.c_str();
}
inline uint16_t ScriptingFieldGetFlags(ScriptingFieldPtr field) {
    return field->flags;
}
inline int32_t ScriptingFieldGetOffset(ScriptingFieldPtr field) {
    return field->offset;
}
inline ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field) {
    return field->parent;
}
inline ferrox::TypeCode ScriptingFieldGetTypeCode(ScriptingFieldPtr field) {
    return field->type.code;
}
// The class a field names (the element class for an array field).
inline ScriptingClassPtr ScriptingFieldGetClassOrElementClass(ScriptingFieldPtr field) {
    return field->type.GetClassOrElementClass();
}
// The class of the field's type: the array class for an array field.
ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute);
inline bool IsPublicFieldAttribute(uint16_t flags) {
    return (flags & 0xf) == 6;
}
bool IsGenericListClass(ScriptingClassPtr cls);
// The items field of the core library's generic list (its second field); null otherwise.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr cls);
// The size field of the core library's generic list (its third field); null otherwise.
ScriptingFieldPtr GetGenericListSizeField(ScriptingClassPtr cls);
// The version field of the core library's generic list (its fourth field); null otherwise.
ScriptingFieldPtr GetGenericListVersionField(ScriptingClassPtr cls);
// Names the enum type itself: for an array or list field that is the element type, not the
// field's own type.
std::string FormatUnsupportedEnumTypeError(ScriptingClassPtr enumClass, ScriptingFieldPtr field);

// Objects.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr cls);
// Runs the parameterless constructor; a raised script exception is logged.
void RunScriptingObjectConstructor(ScriptingObjectPtr object);
// A new object whose parameterless constructor has run; the caller owns one count.
ScriptingObjectPtr ScriptingObjectNewConstructed(ScriptingClassPtr cls);
// Invokes a method without arguments on a boxed object; a script exception is logged.
void ScriptingInvokeNoArgs(ScriptingMethodPtr method, ScriptingObjectPtr target);
// The same on an unboxed value of a value class, copied into a box and back.
void ScriptingInvokeNoArgsOnValue(ScriptingMethodPtr method, ScriptingClassPtr cls, void* value);
// The instance ID an engine object's wrapper carries (its first field); 0 for null.
int32_t GetScriptingObjectInstanceID(ScriptingObjectPtr object);
// The bridge's wrapper of the engine object (ScriptingBridge::InstanceIDToWrapper); null
// for instance ID 0.
ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags);

// Reference slots hold counted references; assignment keeps the counts right.
void SetReferenceSlot(void* slot, ScriptingObjectPtr object);
inline ScriptingObjectPtr GetReferenceSlot(const void* slot) {
    return *static_cast<ScriptingObjectPtr const*>(slot);
}

// Arrays. The caller of CreateScriptingArray owns one count.
ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, int32_t length);
int32_t GetScriptingArrayLength(ScriptingArrayPtr array);
// Callers stay below the length; debug builds check it (an element address may be the end of
// the array, an element read or write may not).
inline int32_t ScriptingArrayLengthUnchecked(ScriptingArrayPtr array) {
    int32_t length = 0;
    __builtin_memcpy(&length, reinterpret_cast<const char*>(array) + ferrox::kObjectHeaderSize - 4,
                     sizeof length);
    return length;
}
inline void* GetScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index, size_t width) {
    assert(index >= 0 && index <= ScriptingArrayLengthUnchecked(array) &&
           "script array index out of range");
    return reinterpret_cast<char*>(array) + ferrox::kArrayDataOffset + index * width;
}
inline void* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, int32_t index) {
    return GetScriptingArrayElementPtr(array, index, ferrox::kReferenceSize);
}
inline ScriptingObjectPtr GetScriptingArrayElement(ScriptingArrayPtr array, int32_t index) {
    assert(index < ScriptingArrayLengthUnchecked(array) && "script array index out of range");
    return GetReferenceSlot(GetScriptingArrayObjectElementPtr(array, index));
}
inline void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int32_t index,
                                           ScriptingObjectPtr object) {
    assert(index < ScriptingArrayLengthUnchecked(array) && "script array index out of range");
    SetReferenceSlot(GetScriptingArrayObjectElementPtr(array, index), object);
}

// Strings. The caller of CreateScriptingString owns one count.
std::string ScriptingStringToStdString(const System::String* string);
ScriptingObjectPtr CreateScriptingString(const char* utf8);
// The same from UTF-8 bytes of a given length, read up to the first NUL byte.
ScriptingObjectPtr CreateScriptingStringWithLength(const char* utf8, size_t length);

// The holder of a field: a boxed object, or an unboxed value stored inside another object.
struct ScriptingFieldHolder {
    bool isObject = true;
    void* base = nullptr;
    ScriptingClassPtr cls = nullptr;
};
// Address of a field in a holder: object offsets count the header, raw values have none.
inline void* ScriptingFieldAddress(const ScriptingFieldHolder& holder, int32_t offset) {
    return static_cast<char*>(holder.base) + offset -
           (holder.isObject ? 0 : static_cast<int32_t>(ferrox::kObjectHeaderSize));
}

// Array-or-list field description used by the serializer of script fields.
class ScriptingFieldWrapper {
public:
    ScriptingFieldWrapper(const ScriptingFieldHolder& holder, ScriptingFieldPtr field);
    ~ScriptingFieldWrapper();
    ScriptingFieldWrapper(const ScriptingFieldWrapper&) = delete;
    ScriptingFieldWrapper& operator=(const ScriptingFieldWrapper&) = delete;

    ScriptingClassPtr GetFieldClass() const { return m_ElementClass; }
    bool IsArray() const { return m_IsArray; }

private:
    friend struct ScriptingFieldReader;
    friend struct ScriptingFieldWriter;
    ScriptingFieldPtr m_ArrayField = nullptr; // the field holding the array
    ScriptingFieldHolder m_ArrayHolder;       // the object holding that field
    bool m_IsArray = false;
    ScriptingClassPtr m_ElementClass = nullptr;
    ScriptingFieldPtr m_ListField = nullptr; // list fields: the owner's field
    ScriptingFieldHolder m_ListOwner;
    ScriptingObjectPtr m_List = nullptr; // counted while held
};

// {array, length}; length -1 when there is no array.
struct ScriptArrayValue {
    ScriptingArrayPtr array = nullptr; // counted while held
    int32_t length = -1;

    ScriptArrayValue() = default;
    ~ScriptArrayValue();
    ScriptArrayValue(const ScriptArrayValue&) = delete;
    ScriptArrayValue& operator=(const ScriptArrayValue&) = delete;
    // Replaces the array (taking over one count the caller holds) and the length.
    void Adopt(ScriptingArrayPtr newArray, int32_t newLength);
};

struct ScriptingFieldReader {
    static void Init(const ScriptingFieldWrapper& wrapper, ScriptArrayValue& value);
};
struct ScriptingFieldWriter {
    static void Write(const ScriptingFieldWrapper& wrapper, const ScriptArrayValue& value);
};

// The object in a class-typed field; a null field gets a new constructed object, which is
// stored into the field (the field keeps it alive). A holder without base gives no object.
ScriptingFieldHolder GetOrCreateFieldObject(ScriptingFieldPtr field,
                                            const ScriptingFieldHolder& holder);
