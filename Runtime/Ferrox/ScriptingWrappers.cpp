/*
 * Wraps the script runtime's calls for classes, objects, strings and arrays, and reads and writes
 * array and generic list fields through one common form. A ScriptingFieldWrapper resolves the
 * field to a holder and an array field; ScriptingFieldReader then fills a ScriptArrayValue from
 * it, and ScriptingFieldWriter stores one back. Functions that create objects detach them from
 * their smart reference, so the caller receives a count it must release. Exceptions thrown by
 * constructors and invoked methods are logged here and not passed on.
 */
#include "Ferrox/ScriptingWrappers.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"

#include <cstring>

const ferrox::Image* ScriptingGetCorlib() {
    return ferrox::CorlibImage();
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr cls, ScriptingClassPtr base) {
    return cls != nullptr && base != nullptr && ferrox::IsSubclassOf(cls, base);
}

// A null attribute class counts as not present, so an attribute that was looked up and not found
// can be passed straight in. The class itself must not be null.
bool ScriptingClassHasAttribute(ScriptingClassPtr cls, ScriptingClassPtr attribute) {
    return attribute != nullptr && ferrox::HasAttribute(cls->attributes, attribute);
}

ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field) {
    return ferrox::ClassFromType(field->type);
}

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute) {
    return attribute != nullptr && ferrox::HasAttribute(field->attributes, attribute);
}

// Both the name and the image are compared, so a class of the same name defined outside the core
// library is not taken for the generic list. The field getters below depend on this, since they
// pick fields by position.
bool IsGenericListClass(ScriptingClassPtr cls) {
    return cls != nullptr && cls->name == "List`1" && cls->image == ScriptingGetCorlib();
}

namespace {
// The n-th instance field the class itself declares.
ScriptingFieldPtr NthInstanceField(ScriptingClassPtr cls, int n) {
    for (const ferrox::Field& field : cls->fields) {
        if (field.IsStatic())
            continue;
        // Statics are skipped without being counted, so n is a position among instance fields
        // only: 0 is the first. Too large an n runs off the end and gives null.
        if (n-- == 0)
            return &field;
    }
    return nullptr;
}
} // namespace

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr cls) {
    // The class library registers `_items`, `_size`, `_version` in that order.
    return IsGenericListClass(cls) ? NthInstanceField(cls, 0) : nullptr;
}

ScriptingFieldPtr GetGenericListSizeField(ScriptingClassPtr cls) {
    return IsGenericListClass(cls) ? NthInstanceField(cls, 1) : nullptr;
}

ScriptingFieldPtr GetGenericListVersionField(ScriptingClassPtr cls) {
    return IsGenericListClass(cls) ? NthInstanceField(cls, 2) : nullptr;
}

ScriptingClassPtr ScriptingClassFromSystemTypeImpl(ScriptingObjectPtr type) {
    return ferrox::ClassFromTypeObject(type);
}

ScriptingObjectPtr ScriptingSystemTypeFromClass(ScriptingClassPtr cls) {
    return cls != nullptr ? ferrox::TypeObjectOf(cls).Detach() : nullptr;
}

// Tolerates a missing enum class or a field without a parent by printing an empty name, but the
// field itself must not be null.
std::string FormatUnsupportedEnumTypeError(ScriptingClassPtr enumClass, ScriptingFieldPtr field) {
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                        enumClass != nullptr ? enumClass->name.c_str() : "", field->name.c_str(),
                        field->parent != nullptr ? field->parent->name.c_str() : "");
}

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr cls) {
    return ferrox::NewObject(cls).Detach();
}

void RunScriptingObjectConstructor(ScriptingObjectPtr object) {
    if (object == nullptr)
        return;
    ferrox::ExceptionRef exception;
    if (!ferrox::RunConstructor(object, &exception))
        LogScriptingException(exception.Get(), 0);
}

// The object is returned even when its constructor threw; the exception has been logged and the
// fields hold whatever was set up to then.
ScriptingObjectPtr ScriptingObjectNewConstructed(ScriptingClassPtr cls) {
    ScriptingObjectPtr object = ScriptingObjectNew(cls);
    RunScriptingObjectConstructor(object);
    return object;
}

// A null target is a quiet no-op, so this serves instance methods only; a static method called
// without a target would not run.
void ScriptingInvokeNoArgs(ScriptingMethodPtr method, ScriptingObjectPtr target) {
    if (method == nullptr || target == nullptr)
        return;
    ferrox::ExceptionRef exception;
    ferrox::Invoke(method, target, nullptr, &exception);
    if (exception)
        LogScriptingException(exception.Get(), 0);
}

// The method runs on a boxed copy, so the value is copied back afterwards to bring its changes to
// the caller's memory. The copy also happens after a logged exception, carrying over any changes
// made before it. value must have room for valueSize bytes.
void ScriptingInvokeNoArgsOnValue(ScriptingMethodPtr method, ScriptingClassPtr cls, void* value) {
    ferrox::ObjectRef box = ferrox::BoxValue(cls, value);
    ScriptingInvokeNoArgs(method, box.Get());
    std::memcpy(value, ferrox::Unbox(box.Get()), cls->valueSize);
}

// The ID is read from the first four bytes after the object header, so the object must be of a
// class that keeps its instance ID there. A null object gives 0, which InstanceIDToScriptingObject
// turns back into null.
int32_t GetScriptingObjectInstanceID(ScriptingObjectPtr object) {
    if (object == nullptr)
        return 0;
    int32_t id = 0;
    std::memcpy(&id, reinterpret_cast<const char*>(object) + ferrox::kObjectHeaderSize, sizeof id);
    return id;
}

ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags) {
    if (instanceID == 0)
        return nullptr;
    return ScriptingBridgeSlot().Get().InstanceIDToWrapper(instanceID, transferFlags);
}

void SetReferenceSlot(void* slot, ScriptingObjectPtr object) {
    static_cast<ferrox::RefBase*>(slot)->Assign(object);
}

ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, int32_t length) {
    return static_cast<ScriptingArrayPtr>(ferrox::NewArray(elementClass, length).Detach());
}

int32_t GetScriptingArrayLength(ScriptingArrayPtr array) {
    return ferrox::ArrayLength(array);
}

std::string ScriptingStringToStdString(const System::String* string) {
    return ferrox::ToUtf8(string);
}

ScriptingObjectPtr CreateScriptingString(const char* utf8) {
    return ferrox::NewString(utf8).Detach();
}

// Every byte of the given length counts, a NUL among them: a managed string holds NULs, and a
// serialized string with one kept its whole text.
ScriptingObjectPtr CreateScriptingStringWithLength(const char* utf8, size_t length) {
    // Short ASCII texts (most serialized strings) widen without the general UTF-8 decoder.
    constexpr size_t kShort = 256;
    // Widens byte by byte until the end or the first byte of 0x80 and above. A text of exactly 256
    // bytes still fits the buffer. NUL is below 0x80, so five bytes with a NUL in the middle give
    // five characters.
    if (length <= kShort) {
        char16_t wide[kShort];
        size_t i = 0;
        for (; i < length && static_cast<unsigned char>(utf8[i]) < 0x80; ++i)
            wide[i] = static_cast<char16_t>(utf8[i]);
        // Stopping early means a non-ASCII byte was met; the partly filled buffer is dropped and
        // the decoder below starts again from the whole text.
        if (i == length)
            return ferrox::NewStringUtf16(std::u16string_view(wide, length)).Detach();
    }
    return ferrox::NewString(std::string_view(utf8, length)).Detach();
}

// Brings both field kinds to the same shape: m_ArrayHolder and m_ArrayField say where the array
// reference lives. For an array that is the field itself; for a list it is the items field inside
// the list object.
ScriptingFieldWrapper::ScriptingFieldWrapper(const ScriptingFieldHolder& holder,
                                             ScriptingFieldPtr field) {
    if (field->type.code == ferrox::TypeCode::SzArray) {
        m_IsArray = true;
        m_ArrayField = field;
        m_ArrayHolder = holder;
        m_ElementClass = field->type.GetClassOrElementClass();
        return;
    }
    // A class other than the generic list leaves m_ArrayField null, which the reader and the
    // writer both take as nothing to do.
    ScriptingClassPtr listClass = field->type.GetClassOrElementClass();
    m_ArrayField = GetGenericListItemsField(listClass);
    m_ElementClass =
        m_ArrayField != nullptr ? m_ArrayField->type.GetClassOrElementClass() : nullptr;
    m_ListField = field;
    m_ListOwner = holder;
    m_ArrayHolder = ScriptingFieldHolder{true, nullptr, listClass};
    if (holder.base == nullptr)
        return;
    ScriptingObjectPtr list = GetReferenceSlot(ScriptingFieldAddress(holder, field->offset));
    if (list != nullptr) {
        // Takes a count to match the one a newly created list already carries, so the destructor
        // can release m_List in either case.
        ferrox::Retain(list);
    } else {
        // A new list for a null field; stored only when the field writer runs.
        list = ScriptingObjectNewConstructed(listClass);
    }
    m_List = list;
    m_ArrayHolder.base = list;
}

ScriptingFieldWrapper::~ScriptingFieldWrapper() {
    if (m_List != nullptr)
        ferrox::Release(m_List);
}

ScriptArrayValue::~ScriptArrayValue() {
    if (array != nullptr)
        ferrox::Release(array);
}

// Takes over the caller's count on the new array without adding one, so the caller must hold a
// count to give away. The previous array is released first.
void ScriptArrayValue::Adopt(ScriptingArrayPtr newArray, int32_t newLength) {
    if (array != nullptr)
        ferrox::Release(array);
    array = newArray;
    length = newLength;
}

void ScriptingFieldReader::Init(const ScriptingFieldWrapper& wrapper, ScriptArrayValue& value) {
    // Starts from null with length -1, which stands for no array and differs from an empty one,
    // whose length is 0. Each early return below leaves this state.
    value.Adopt(nullptr, -1);
    if (wrapper.m_ArrayHolder.base == nullptr || wrapper.m_ArrayField == nullptr)
        return;
    auto* array = static_cast<ScriptingArrayPtr>(GetReferenceSlot(
        ScriptingFieldAddress(wrapper.m_ArrayHolder, wrapper.m_ArrayField->offset)));
    if (array == nullptr)
        return;
    // The value keeps its own count, so the array survives even if the field is given another one
    // later.
    ferrox::Retain(array);
    int32_t length = GetScriptingArrayLength(array);
    if (!wrapper.m_IsArray) {
        // A list's items array is usually larger than its content, so the list's own size is used:
        // 3 items in an array of 4 give length 3.
        ScriptingFieldPtr size = GetGenericListSizeField(wrapper.m_ArrayHolder.cls);
        std::memcpy(&length, static_cast<char*>(wrapper.m_ArrayHolder.base) + size->offset,
                    sizeof length);
        // A corrupt count never reaches past the items array.
        if (length < 0 || length > GetScriptingArrayLength(array))
            length = GetScriptingArrayLength(array);
    }
    value.Adopt(array, length);
}

void ScriptingFieldWriter::Write(const ScriptingFieldWrapper& wrapper,
                                 const ScriptArrayValue& value) {
    if (wrapper.m_ArrayHolder.base == nullptr || wrapper.m_ArrayField == nullptr)
        return;
    // For a list, the items and the size are stored before the list is put into its owner's field,
    // so a newly made list is already filled when the owner gets it.
    SetReferenceSlot(ScriptingFieldAddress(wrapper.m_ArrayHolder, wrapper.m_ArrayField->offset),
                     value.array);
    if (wrapper.m_IsArray)
        return;
    ScriptingFieldPtr size = GetGenericListSizeField(wrapper.m_ArrayHolder.cls);
    // A missing array has length -1, but a list's size cannot be negative, so 0 is stored.
    const int32_t length = value.length < 0 ? 0 : value.length;
    std::memcpy(static_cast<char*>(wrapper.m_ArrayHolder.base) + size->offset, &length,
                sizeof length);
    SetReferenceSlot(ScriptingFieldAddress(wrapper.m_ListOwner, wrapper.m_ListField->offset),
                     wrapper.m_List);
}

// Returns a holder for the object in the field, constructing and storing one if the field is null.
// The holder adds no count of its own: the object stays alive through the field, so it must not be
// used after the field is reassigned.
ScriptingFieldHolder GetOrCreateFieldObject(ScriptingFieldPtr field,
                                            const ScriptingFieldHolder& holder) {
    if (holder.base == nullptr)
        return ScriptingFieldHolder{true, nullptr, nullptr};
    ScriptingClassPtr cls = field->type.GetClassOrElementClass();
    void* slot = ScriptingFieldAddress(holder, field->offset);
    ScriptingObjectPtr object = GetReferenceSlot(slot);
    if (object == nullptr) {
        object = ScriptingObjectNewConstructed(cls);
        SetReferenceSlot(slot, object);
        // Creation gave this function a count and the slot now keeps the object, so the function's
        // own count is dropped; keeping it would leak the object.
        if (object != nullptr)
            ferrox::Release(object);
    }
    return ScriptingFieldHolder{true, object, cls};
}
