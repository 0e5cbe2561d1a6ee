// Write pass: every serialized field in the form the read pass consumes.
#include "Ferrox/ScriptFields/ScriptFieldPassSupport.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/StreamedBinaryWrite.h"

#include <vector>

namespace {

// Holds for commands of the table with kWriteKey, as TransferScriptFieldsWrite passes its
// StreamedBinaryWrite under that key.
StreamedBinaryWrite& WriterOf(const ScriptFieldRunContext& context) {
    return *static_cast<StreamedBinaryWrite*>(context.transfer);
}

// Writes one plain value from memory, unit by unit, in stream order.
template <ScriptFieldKind Kind> void WritePlainValue(CachedWriter& writer, const void* address) {
    constexpr uint32_t width = PlainKindWidth(Kind);
    if constexpr (Kind == ScriptFieldKind::Matrix4x4) {
        // Memory holds the matrix column by column and the stream holds it row by row, so the
        // floats are reordered into a buffer first: stream[1] is float 4 of memory.
        float stream[16];
        MatrixMemoryToStream(static_cast<const float*>(address), stream);
        for (float value : stream)
            writer.WriteValue(value);
    } else if constexpr (width == 1) {
        // Bool, UInt8 and SInt8 share this branch, since the raw byte goes out unchanged; an SInt8
        // of -3 is written as 0xFD.
        writer.WriteValue(*static_cast<const uint8_t*>(address));
    } else if constexpr (width == 2) {
        uint16_t value;
        // Copying the bits leaves the sign to the reader, so SInt16 and UInt16 need no separate
        // code.
        std::memcpy(&value, address, 2);
        writer.WriteValue(value);
    } else if constexpr (width == 8 && Kind != ScriptFieldKind::Vector2) {
        // Vector2 is 8 bytes wide as well, but it is two floats and not one value, so the
        // condition leaves it to the loop below.
        uint64_t value;
        std::memcpy(&value, address, 8);
        writer.WriteValue(value);
    } else {
        // A Float or Int makes one unit, a Vector3 of 12 bytes three and a Bounds of 24 bytes six.
        // The width has to be a multiple of four here, or the last memcpy would run past the
        // value.
        for (uint32_t i = 0; i < width; i += 4) {
            uint32_t unit;
            std::memcpy(&unit, static_cast<const char*>(address) + i, 4);
            writer.WriteValue(unit);
        }
    }
}

template <ScriptFieldKind Kind>
void WriteValueField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryWrite& transfer = WriterOf(context);
    WritePlainValue<Kind>(transfer.GetCachedWriter(), ScriptFieldAddress(data, context));
    if constexpr (KindAlignsAfter(Kind))
        transfer.Align();
}

// The length counts the bytes of the text, not its characters, and no terminator is written.
// Padding is left to the callers, which have to align before the next value.
void WriteSerializedString(StreamedBinaryWrite& transfer, const std::string& text) {
    const int32_t length = static_cast<int32_t>(text.size());
    transfer.GetCachedWriter().WriteValue(length);
    transfer.GetCachedWriter().WriteDirect(text.data(), text.size());
}

void WriteStringField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryWrite& transfer = WriterOf(context);
    // A null string is written like an empty one, as a zero length with no text, so the difference
    // is lost in the stream.
    WriteSerializedString(transfer,
                          ScriptStringText(GetReferenceSlot(ScriptFieldAddress(data, context))));
    transfer.Align();
}

void WriteObjectReferenceField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // The transfer gets a local copy of the instance ID, so it has no way to change the script's
    // field.
    int32_t instanceID =
        GetScriptingObjectInstanceID(GetReferenceSlot(ScriptFieldAddress(data, context)));
    WriterOf(context).TransferPPtr(instanceID, data.access.typeName, data.access.name,
                                   data.metaFlags);
}

template <ScriptFieldKind Kind>
void WriteValueArrayField(const ScriptFieldCommandData&, ScriptFieldRunContext& context) {
    constexpr uint32_t width = PlainKindWidth(Kind);
    StreamedBinaryWrite& transfer = WriterOf(context);
    CachedWriter& writer = transfer.GetCachedWriter();
    // Relies on WriteArrayFieldCommand having replaced a length of -1 by an empty array, so the
    // count is not negative here.
    const ScriptArrayValue& value = *context.arrayValue;
    const int32_t count = value.length;
    writer.WriteValue(count);
    // An empty array has no element 0 whose address could be taken; its count of zero is all that
    // is written.
    if (count > 0) {
        const char* elements =
            static_cast<const char*>(GetScriptingArrayElementPtr(value.array, 0, width));
        // Matrices have to be reordered one at a time, so they can't share the block copy of the
        // other kinds.
        if constexpr (Kind == ScriptFieldKind::Matrix4x4) {
            for (int32_t i = 0; i < count; ++i)
                WritePlainValue<Kind>(writer, elements + i * width);
        } else {
            // The element bytes are the stream bytes: one copy for the whole array.
            writer.WriteDirect(elements, static_cast<size_t>(count) * width);
        }
    }
    // Padding comes once, after the last element: five bytes take 4 + 5 + 3, with no gaps between
    // them.
    if constexpr (KindAlignsAfter(Kind))
        transfer.Align();
}

void WriteStringArrayField(const ScriptFieldCommandData&, ScriptFieldRunContext& context) {
    StreamedBinaryWrite& transfer = WriterOf(context);
    const ScriptArrayValue& value = *context.arrayValue;
    transfer.GetCachedWriter().WriteValue(value.length);
    for (int32_t i = 0; i < value.length; ++i) {
        WriteSerializedString(transfer, ScriptStringText(GetScriptingArrayElement(value.array, i)));
        // Each string is padded by itself, so the next length starts on a multiple of four. "ab"
        // followed by a null string takes 4 + 2 + 2 and then 4 bytes.
        transfer.Align();
    }
}

void WriteObjectReferenceArrayField(const ScriptFieldCommandData& data,
                                    ScriptFieldRunContext& context) {
    StreamedBinaryWrite& transfer = WriterOf(context);
    const ScriptArrayValue& value = *context.arrayValue;
    // TransferPPtr works on these copies and not on the script's array. A null element still takes
    // its place, so the other references keep their index.
    std::vector<int32_t> ids(static_cast<size_t>(value.length));
    for (int32_t i = 0; i < value.length; ++i)
        ids[i] = GetScriptingObjectInstanceID(GetScriptingArrayElement(value.array, i));
    transfer.GetCachedWriter().WriteValue(value.length);
    for (int32_t& id : ids)
        transfer.TransferPPtr(id, data.elementTypeName, "data", 0);
}

void WriteArrayOfClassElements(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    ScriptFieldCursor sub = TakeSubCommands(data, context);
    ScriptArrayValue& value = *context.arrayValue;
    WriterOf(context).GetCachedWriter().WriteValue(value.length);
    ArrayElementTarget target;
    // Pairs the array with the commands of its element class for the loop that follows. Null
    // elements are created and stored on the way, so a write can change the script's array.
    InitArrayElementTarget(target, value, data.cls, sub);
    RunArrayOfClassElements(target, value.length, context);
}

void WriteArrayFieldCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    ScriptArrayValue value;
    // Without a base object there is no field to read, and the value goes on as it was
    // constructed.
    if (context.head.base != nullptr) {
        ScriptingFieldWrapper wrapper(context.head, data.access.field);
        ScriptingFieldReader::Init(wrapper, value);
    }
    // A missing array is written as an empty one; the field is left as it is.
    if (value.length == -1)
        value.Adopt(CreateScriptingArray(data.cls, 0), 0);
    RunElementCommand(data, context, value);
}

void WriteNestedClassCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // A nested class has no header or length of its own in the stream; its fields directly follow
    // the field before it.
    RunNestedClassCommands(data, context);
}

void WriteCallbackCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // Callback commands come in a before and an after form, and the ones for after a transfer are
    // passed over here.
    if (data.before)
        InvokeSerializationCallback(data, context);
}

// Fits kinds whose value lies directly in the field or array element. String and ObjectReference
// hold object references there and get functions of their own in MakeWriteTable.
template <ScriptFieldKind... Kinds> void InstallPlainWrites(ScriptFieldPassTable& table) {
    ((table.single[static_cast<int>(Kinds)] = &WriteValueField<Kinds>), ...);
    ((table.element[static_cast<int>(Kinds)] = &WriteValueArrayField<Kinds>), ...);
}

ScriptFieldPassTable MakeWriteTable() {
    using K = ScriptFieldKind;
    ScriptFieldPassTable table;
    table.key = kWriteKey;
    InstallPlainWrites<K::Bool, K::UInt8, K::SInt8, K::SInt16, K::UInt16, K::Int, K::UInt,
                       K::SInt64, K::UInt64, K::Float, K::Double, K::Vector2, K::Vector3,
                       K::Vector4, K::Rect, K::Quaternion, K::Matrix4x4, K::Bounds, K::Color,
                       K::Color32, K::LayerMask>(table);
    table.single[static_cast<int>(K::String)] = &WriteStringField;
    table.element[static_cast<int>(K::String)] = &WriteStringArrayField;
    table.single[static_cast<int>(K::ObjectReference)] = &WriteObjectReferenceField;
    table.element[static_cast<int>(K::ObjectReference)] = &WriteObjectReferenceArrayField;
    InstallEngineStructCommands(table);
    table.arrayWrapper = &WriteArrayFieldCommand;
    table.nestedClass = &WriteNestedClassCommand;
    table.arrayOfClasses = &WriteArrayOfClassElements;
    table.callback = &WriteCallbackCommand;
    return table;
}

} // namespace

const ScriptFieldPassTable& GetWritePassTable() {
    static const ScriptFieldPassTable table = MakeWriteTable();
    return table;
}

void TransferScriptFieldsWrite(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance,
                               ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record) {
    RunScriptFieldsPass(kWriteKey, &transfer, instance, scriptClass, record, false);
}
