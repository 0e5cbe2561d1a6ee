// Commands of the engine value types held by script wrapper objects.
#include "Ferrox/ScriptFields/EngineStructFields.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/ScriptFields/ScriptFieldPassSupport.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "ferrox/runtime/Object.h"

#include <atomic>
#include <new>

namespace {

// ----- built-in RectOffset -----
void RectOffsetConstruct(void* value) {
    // NativeValues hands over raw memory, so the value has to be constructed in place before
    // anything is assigned to it.
    new (value) RectOffsetValue();
}
// Empty but needed: NativeValues calls destroy without a null test.
void RectOffsetDestroy(void*) {}
void RectOffsetCopy(void* to, const void* from) {
    *static_cast<RectOffsetValue*>(to) = *static_cast<const RectOffsetValue*>(from);
}
// The stream holds four 32-bit integers in the order left, right, top, bottom, 16 bytes in all.
// The read and type tree functions below must keep the same order and width.
void RectOffsetWrite(StreamedBinaryWrite& transfer, const void* value) {
    const auto& v = *static_cast<const RectOffsetValue*>(value);
    for (int32_t member : {v.left, v.right, v.top, v.bottom})
        transfer.GetCachedWriter().WriteValue(member);
}
void RectOffsetRead(StreamedBinaryRead& transfer, void* value) {
    auto& v = *static_cast<RectOffsetValue*>(value);
    // The list holds addresses, so the loop fills the members themselves and not copies.
    for (int32_t* member : {&v.left, &v.right, &v.top, &v.bottom})
        transfer.GetCachedReader().ReadValue(*member);
}
void RectOffsetTypeTree(TypeTreeBuilder& transfer, const void*) {
    for (const char* name : {"m_Left", "m_Right", "m_Top", "m_Bottom"}) {
        transfer.BeginTransfer(name, "int", nullptr, 0);
        transfer.SetCurrentByteSize(4);
        transfer.EndTransfer();
    }
}
// The two nulls at the end leave optional steps out. Code below tests remap and afterStore for
// null before calling them, but calls the other functions untested.
const EngineStructOps kRectOffsetOps{"RectOffset",
                                     sizeof(RectOffsetValue),
                                     &RectOffsetConstruct,
                                     &RectOffsetDestroy,
                                     &RectOffsetCopy,
                                     &RectOffsetWrite,
                                     &RectOffsetRead,
                                     &RectOffsetTypeTree,
                                     nullptr,
                                     nullptr};

// One entry per field kind, null until registered. The release store and acquire load make sure
// that a thread which sees a pointer also sees the finished table behind it.
std::atomic<const EngineStructOps*> g_Ops[kScriptFieldKindCount] = {};

int IndexOf(ScriptFieldKind kind) {
    return static_cast<int>(kind);
}

// Temporary native values: constructed on creation, destroyed when the command ends.
class NativeValues {
public:
    // The extra byte keeps the request above zero when there are no elements. Element i starts at
    // i * size, so with a size of 16 element 2 is at byte 32.
    NativeValues(const EngineStructOps& ops, size_t count)
        : m_Ops(ops), m_Count(count),
          m_Data(static_cast<char*>(::operator new(count* ops.size + 1, std::align_val_t(16)))) {
        for (size_t i = 0; i < count; ++i)
            ops.construct(At(i));
    }
    // Destroys the elements before freeing their memory, which must go back through the aligned
    // form of delete because it came from the aligned form of new.
    ~NativeValues() {
        for (size_t i = 0; i < m_Count; ++i)
            m_Ops.destroy(At(i));
        ::operator delete(m_Data, std::align_val_t(16));
    }
    // A copy would share the block, and both owners would destroy and free it.
    NativeValues(const NativeValues&) = delete;
    NativeValues& operator=(const NativeValues&) = delete;
    void* At(size_t i) { return m_Data + i * m_Ops.size; }
    size_t Count() const { return m_Count; }

private:
    const EngineStructOps& m_Ops;
    size_t m_Count;
    char* m_Data;
};

// Needs operations for the kind. Only RectOffset has a built-in table, so the other kinds must be
// registered before their commands run.
const EngineStructOps& OpsOf(const ScriptFieldCommandData& data) {
    return *GetEngineStructOps(data.kind);
}

// Copies the value of the object in a slot; a null slot gives a new constructed object's value
// (stored into the slot only when asked).
void EngineStructFromScript(const EngineStructOps& ops, ScriptingClassPtr cls, void* slot,
                            void* native, bool storeNew) {
    ScriptingObjectPtr object = GetReferenceSlot(slot);
    if (object == nullptr) {
        // The new object supplies the defaults its script constructor sets. If it cannot be made,
        // the native value stays as construct left it.
        object = ScriptingObjectNewConstructed(cls);
        if (object == nullptr)
            return;
        if (storeNew)
            SetReferenceSlot(slot, object);
        if (void* from = GetEngineStructNative(object))
            ops.copy(native, from);
        // Gives up the count that came with the new object. This comes last, since without
        // storeNew nothing else need keep the object alive during the copy.
        ferrox::Release(object);
        return;
    }
    if (void* from = GetEngineStructNative(object))
        ops.copy(native, from);
}

// Copies a value into the object in a slot, creating and storing the object when null.
ScriptingObjectPtr EngineStructToScript(const EngineStructOps& ops, ScriptingClassPtr cls,
                                        const void* native, void* slot) {
    // An object already in the slot is filled in place, so script code holding a reference to it
    // sees the new value.
    ScriptingObjectPtr object = GetReferenceSlot(slot);
    if (object == nullptr) {
        object = ScriptingObjectNewConstructed(cls);
        if (object == nullptr)
            return nullptr;
        // The slot takes the object before the local count is released; the other way round the
        // object could be freed first. The returned pointer then relies on the slot, and callers
        // do not release it.
        SetReferenceSlot(slot, object);
        ferrox::Release(object);
    }
    if (void* to = GetEngineStructNative(object))
        ops.copy(to, native);
    return object;
}

void AfterStore(const EngineStructOps& ops, ScriptingObjectPtr object) {
    if (ops.afterStore != nullptr && object != nullptr)
        ops.afterStore(object);
    // GUIStyle is recognised by the address of its registered table. The object may still be null
    // here when creation failed, which the called function tests.
    if (&ops == GetEngineStructOps(ScriptFieldKind::GUIStyle))
        InvokeGUIStyleOnAfterDeserialize(object);
}

// Needs at least value.length elements in the output. A null element, or one without a native
// value, leaves the constructed default at its index, and no script object is made for it.
void ArrayToNatives(const EngineStructOps& ops, const ScriptArrayValue& value, NativeValues& out) {
    for (int32_t i = 0; i < value.length; ++i)
        if (ScriptingObjectPtr element = GetScriptingArrayElement(value.array, i))
            if (void* from = GetEngineStructNative(element))
                ops.copy(out.At(i), from);
}

void NativesToArray(const EngineStructOps& ops, NativeValues& natives, ScriptArrayValue& value,
                    ScriptingClassPtr elementClass) {
    const int32_t count = static_cast<int32_t>(natives.Count());
    // Resized first, because the element addresses taken in the loop must point into the array as
    // it stands afterwards. Null elements get a new object there.
    ResizeScriptArrayValue(value, elementClass, count);
    for (int32_t i = 0; i < count; ++i)
        EngineStructToScript(ops, elementClass, natives.At(i),
                             GetScriptingArrayObjectElementPtr(value.array, i));
}

// ----- write -----
void WriteEngineStructField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    NativeValues native(ops, 1);
    // Passes false so that writing does not change the script object: a null field is written with
    // the values of a temporary new object and stays null.
    EngineStructFromScript(ops, data.cls, ScriptFieldAddress(data, context), native.At(0), false);
    ops.write(*static_cast<StreamedBinaryWrite*>(context.transfer), native.At(0));
}

void WriteEngineStructArray(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    auto& transfer = *static_cast<StreamedBinaryWrite*>(context.transfer);
    const ScriptArrayValue& value = *context.arrayValue;
    NativeValues natives(ops, static_cast<size_t>(value.length));
    ArrayToNatives(ops, value, natives);
    // The length goes first and the elements follow. Two RectOffset elements take 4 + 2 * 16 = 36
    // bytes.
    transfer.GetCachedWriter().WriteValue(value.length);
    for (size_t i = 0; i < natives.Count(); ++i)
        ops.write(transfer, natives.At(i));
}

// ----- read -----
void ReadEngineStructField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    NativeValues native(ops, 1);
    // The value is read into a temporary and then copied to the script object. The stream has no
    // mark for null, so a null field receives a new object.
    ops.read(*static_cast<StreamedBinaryRead*>(context.transfer), native.At(0));
    AfterStore(
        ops, EngineStructToScript(ops, data.cls, native.At(0), ScriptFieldAddress(data, context)));
}

void ReadEngineStructArray(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    auto& transfer = *static_cast<StreamedBinaryRead*>(context.transfer);
    CachedReader& reader = transfer.GetCachedReader();
    int32_t count = 0;
    reader.ReadValue(count);
    // Every element takes at least one byte: a larger count is a corrupt stream.
    if (count < 0 || static_cast<size_t>(count) > reader.GetRemainingBytes()) {
        LogMessage(FormatString("The file is corrupted: script field '%s' has %d elements.",
                                data.access.name, count),
                   0, "", __LINE__, kLogModeError);
        reader.MarkPastEnd();
        // Going on with zero elements leaves the field as an empty array instead of its former
        // contents, and keeps the bad count away from the allocation below.
        count = 0;
    }
    NativeValues natives(ops, static_cast<size_t>(count));
    for (size_t i = 0; i < natives.Count(); ++i)
        ops.read(transfer, natives.At(i));
    NativesToArray(ops, natives, *context.arrayValue, data.cls);
    // A separate pass, so that the callbacks start only after every element has been stored.
    for (int32_t i = 0; i < count; ++i)
        AfterStore(ops, GetScriptingArrayElement(context.arrayValue->array, i));
}

// ----- type tree -----
void DescribeEngineStruct(TypeTreeBuilder& builder, const EngineStructOps& ops, const char* name,
                          const void* address, uint32_t metaFlags) {
    // The type tree function takes a value, so a default one is made; no script object is read for
    // it.
    NativeValues native(ops, 1);
    builder.BeginTransfer(name, ops.typeName, address, metaFlags);
    ops.typeTree(builder, native.At(0));
    builder.EndTransfer();
}

// Without an instance the base is null, and the address is passed as null instead of being
// computed from it.
void DescribeEngineStructField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    DescribeEngineStruct(
        *static_cast<TypeTreeBuilder*>(context.transfer), OpsOf(data), data.access.name,
        context.head.base != nullptr ? ScriptFieldAddress(data, context) : nullptr, data.metaFlags);
}

// One "data" entry describes the element type for the whole array, whatever its length. The begin
// and end calls must stay nested in this order.
void DescribeEngineStructArray(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    auto& builder = *static_cast<TypeTreeBuilder*>(context.transfer);
    builder.BeginTransfer(
        data.access.name, "vector",
        context.head.base != nullptr ? ScriptFieldAddress(data, context) : nullptr, data.metaFlags);
    builder.BeginArrayTransfer("Array", "Array", nullptr, 0);
    DescribeEngineStruct(builder, OpsOf(data), "data", nullptr, 0);
    builder.EndArrayTransfer();
    builder.EndTransfer();
}

// ----- remap -----
class ScopedRemapMetaFlags {
public:
    // Flags of 0 push nothing, and m_Pushed remembers that, so the destructor pops exactly what
    // was pushed.
    ScopedRemapMetaFlags(RemapPPtrTransfer& transfer, uint32_t flags)
        : m_Transfer(transfer), m_Pushed(flags != 0) {
        if (m_Pushed)
            m_Transfer.PushMetaFlag(flags);
    }
    ~ScopedRemapMetaFlags() {
        if (m_Pushed)
            m_Transfer.PopMetaFlag();
    }
    ScopedRemapMetaFlags(const ScopedRemapMetaFlags&) = delete;
    ScopedRemapMetaFlags& operator=(const ScopedRemapMetaFlags&) = delete;

private:
    RemapPPtrTransfer& m_Transfer;
    bool m_Pushed;
};

void RemapEngineStructField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    auto& transfer = *static_cast<RemapPPtrTransfer*>(context.transfer);
    void* slot = ScriptFieldAddress(data, context);
    NativeValues native(ops, 1);
    // Passes true, unlike the write command: a null field gets its new object here, and the
    // remapped value is copied into that same object below.
    EngineStructFromScript(ops, data.cls, slot, native.At(0), true);
    {
        // The inner block pops the flags before the value is stored and the callbacks run.
        ScopedRemapMetaFlags scope(transfer, data.metaFlags);
        if (ops.remap != nullptr)
            ops.remap(transfer, native.At(0));
    }
    AfterStore(ops, EngineStructToScript(ops, data.cls, native.At(0), slot));
}

void RemapEngineStructArray(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    const EngineStructOps& ops = OpsOf(data);
    auto& transfer = *static_cast<RemapPPtrTransfer*>(context.transfer);
    ScriptArrayValue& value = *context.arrayValue;
    NativeValues natives(ops, static_cast<size_t>(value.length));
    ArrayToNatives(ops, value, natives);
    {
        ScopedRemapMetaFlags scope(transfer, data.metaFlags);
        for (size_t i = 0; ops.remap != nullptr && i < natives.Count(); ++i)
            ops.remap(transfer, natives.At(i));
    }
    // Remapping worked on copies, so they are written back at the same length. Elements that were
    // null become objects in this step.
    NativesToArray(ops, natives, value, data.cls);
    for (int32_t i = 0; i < value.length; ++i)
        AfterStore(ops, GetScriptingArrayElement(value.array, i));
}

} // namespace

void InvokeGUIStyleOnAfterDeserialize(ScriptingObjectPtr style) {
    if (style == nullptr)
        return;
    // Looked up by name on the style's class and its bases; a class without it is left alone.
    ScriptingMethodPtr method =
        FindMethodInClassOrParents(ScriptingObjectGetClass(style), "InternalOnAfterDeserialize",
                                   kScriptingInstanceOnly | kScriptingNoParameters);
    ScriptingInvokeNoArgs(method, style);
}

// Keeps the pointer and not a copy, so the table must outlive its use. A later registration for
// the same kind replaces the earlier one.
void RegisterEngineStructOps(ScriptFieldKind kind, const EngineStructOps* ops) {
    g_Ops[IndexOf(kind)].store(ops, std::memory_order_release);
}

// A registered RectOffset table takes precedence over the built-in one. The other kinds give null
// until they are registered.
const EngineStructOps* GetEngineStructOps(ScriptFieldKind kind) {
    if (kind == ScriptFieldKind::RectOffset) {
        const EngineStructOps* ops = g_Ops[IndexOf(kind)].load(std::memory_order_acquire);
        return ops != nullptr ? ops : &kRectOffsetOps;
    }
    return g_Ops[IndexOf(kind)].load(std::memory_order_acquire);
}

// Reads the first field behind the object header, which holds the address of the native value. The
// object must not be null; the result may be, and the callers above test it before copying.
void* GetEngineStructNative(ScriptingObjectPtr object) {
    void* native = nullptr;
    std::memcpy(&native, reinterpret_cast<const char*>(object) + ferrox::kObjectHeaderSize,
                sizeof native);
    return native;
}

// The key of the table selects which pass is filled in, with one command for a single field and
// one for an array. Remap commands are set for GUIStyle alone; for the other three kinds those
// entries stay as they were.
void InstallEngineStructCommands(ScriptFieldPassTable& table) {
    using K = ScriptFieldKind;
    for (K kind : {K::AnimationCurve, K::Gradient, K::RectOffset, K::GUIStyle}) {
        const int i = static_cast<int>(kind);
        if (table.key == kWriteKey) {
            table.single[i] = &WriteEngineStructField;
            table.element[i] = &WriteEngineStructArray;
        } else if (table.key == kReadKey) {
            table.single[i] = &ReadEngineStructField;
            table.element[i] = &ReadEngineStructArray;
        } else if (table.key == kTypeTreeKey) {
            table.single[i] = &DescribeEngineStructField;
            table.element[i] = &DescribeEngineStructArray;
        } else if (table.key == kRemapKey && kind == K::GUIStyle) {
            table.single[i] = &RemapEngineStructField;
            table.element[i] = &RemapEngineStructArray;
        }
    }
}
