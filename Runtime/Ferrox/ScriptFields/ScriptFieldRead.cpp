// Read pass: restores every serialized field from the form the write pass produces.
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/ScriptFields/ScriptFieldPassSupport.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/StreamedBinaryRead.h"

#include <vector>

namespace {

// Restores script fields from a binary stream by filling a table with one read function for each
// supported kind of field. Single values go straight to the field's address, while array fields
// pass through a wrapper command that loads the current array, lets an element command fill or
// replace it, and writes it back. Classes, alone or as array elements, run sub-commands taken from
// the cursor in the run context. The functions share one stream position, so counts, values and
// alignment must be consumed in exactly the order they were written. A refused count marks the
// stream as past its end and yields 0.
StreamedBinaryRead& ReaderOf(const ScriptFieldRunContext& context) {
    return *static_cast<StreamedBinaryRead*>(context.transfer);
}

// Reads a signed 32-bit length or element count and refuses (as 0, with the stream marked
// corrupt) a negative one or one whose minimal size exceeds the bytes that remain.
int32_t ReadCheckedCount(StreamedBinaryRead& transfer, const char* name, size_t elementMinimum) {
    // The count starts at 0 and is not used once the reader is past its end, so a short read ends
    // up as an empty result.
    CachedReader& reader = transfer.GetCachedReader();
    int32_t count = 0;
    reader.ReadValue(count);
    if (count == 0 || reader.IsPastEnd())
        return 0;
    // Measured after the count itself has been consumed, so it covers just the bytes that can hold
    // elements. Dividing it avoids the overflow that count times size could cause: with 30 bytes
    // left and 12-byte elements, 30 / 12 gives 2, so a count of 3 is refused. An element minimum
    // of 0 turns this bound off, but a negative count is still refused.
    const size_t remaining = reader.GetRemainingBytes();
    if (count > 0 &&
        (elementMinimum == 0 || static_cast<size_t>(count) <= remaining / elementMinimum))
        return count;
    CacheReaderBase* source = reader.GetSource();
    LogMessage(FormatString("The file '%s' is corrupted: script field '%s' has %d elements but "
                            "only %zu bytes remain.",
                            source != nullptr ? source->GetDisplayPath() : "", name, count,
                            remaining),
               0, "", __LINE__, kLogModeError);
    // Callers get no error code. They carry on with 0 elements, and the mark on the reader is what
    // tells the rest of the load that the data is bad.
    reader.MarkPastEnd();
    return 0;
}

// Normalises the bytes of bool values: a C++ bool holds only 0 or 1.
void NormaliseBools(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = bytes[i] != 0 ? 1 : 0;
}

// Reads through a local buffer, so a bool is already 0 or 1 when it reaches the field. A matrix is
// transposed on the way: stream[1], row 0 column 1, lands in memory[4]. Kind must have a non-zero
// width, because the width sizes the buffer.
template <ScriptFieldKind Kind> void ReadPlainValue(CachedReader& reader, void* address) {
    constexpr uint32_t width = PlainKindWidth(Kind);
    if constexpr (Kind == ScriptFieldKind::Matrix4x4) {
        float stream[16];
        reader.ReadValue(stream);
        MatrixStreamToMemory(stream, static_cast<float*>(address));
    } else {
        uint8_t bytes[width];
        reader.ReadValue(bytes);
        if constexpr (Kind == ScriptFieldKind::Bool)
            NormaliseBools(bytes, 1);
        std::memcpy(address, bytes, width);
    }
}

// Alignment depends on the kind alone: a Bool takes one byte and then aligns, while a Float or
// Vector3 leaves the stream where it ends.
template <ScriptFieldKind Kind>
void ReadValueField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryRead& transfer = ReaderOf(context);
    ReadPlainValue<Kind>(transfer.GetCachedReader(), ScriptFieldAddress(data, context));
    if constexpr (KindAlignsAfter(Kind))
        transfer.Align();
}

// The length counts bytes, so the minimum per element is 1. The stream is left unaligned after the
// text, and callers must align before they read anything else. A refused length gives an empty
// text.
void ReadSerializedString(StreamedBinaryRead& transfer, const char* name, std::string& text) {
    const int32_t length = ReadCheckedCount(transfer, name, 1);
    text.resize(static_cast<size_t>(length));
    if (length > 0)
        transfer.GetCachedReader().ReadDirect(text.data(), text.size());
}

// The script string ends at the first NUL of the stored text: the write pass cuts there too, so
// a text read back is the text that was written.
void StoreNewString(void* slot, const std::string& text) {
    // A stored text of "ab", NUL, "cd" gives a script string of length 2, although five bytes were
    // consumed from the stream.
    const size_t nul = text.find('\0');
    const size_t length = nul != std::string::npos ? nul : text.size();
    ScriptingObjectPtr string = CreateScriptingStringWithLength(text.data(), length);
    SetReferenceSlot(slot, string);
    // Drops the reference held here from the creation. It has to come after the slot is set, since
    // the string must still be alive at that point.
    ferrox::Release(string);
}

void ReadStringField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryRead& transfer = ReaderOf(context);
    std::string text;
    ReadSerializedString(transfer, data.access.name, text);
    transfer.Align();
    StoreNewString(ScriptFieldAddress(data, context), text);
}

// The stream yields an instance ID, not an object. The ID is then resolved under the transfer's
// flags, and the result replaces whatever the slot held.
void ReadObjectReferenceField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryRead& transfer = ReaderOf(context);
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID, data.access.typeName, data.access.name, data.metaFlags);
    SetReferenceSlot(ScriptFieldAddress(data, context),
                     InstanceIDToScriptingObject(instanceID, transfer.GetFlags()));
}

template <ScriptFieldKind Kind>
void ReadValueArrayField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    constexpr uint32_t width = PlainKindWidth(Kind);
    StreamedBinaryRead& transfer = ReaderOf(context);
    CachedReader& reader = transfer.GetCachedReader();
    const int32_t count = ReadCheckedCount(transfer, data.access.name, width);
    // The element bytes are the stream bytes, so they are read straight into the script array
    // (kept when its length matches, else a new one of the read length).
    ScriptArrayValue& value = *context.arrayValue;
    // Runs for a count of 0 too, so a null or longer array becomes an empty one.
    ResizeScriptArrayValue(value, data.cls, count);
    if (count > 0) {
        auto* elements = static_cast<uint8_t*>(GetScriptingArrayElementPtr(value.array, 0, width));
        if constexpr (Kind == ScriptFieldKind::Matrix4x4) {
            // Matrices can't be copied in bulk because each one must be transposed; element 1
            // starts at byte 64.
            for (int32_t i = 0; i < count; ++i)
                ReadPlainValue<Kind>(reader, elements + i * width);
        } else {
            reader.ReadDirect(elements, static_cast<size_t>(count) * width);
        }
        if constexpr (Kind == ScriptFieldKind::Bool)
            NormaliseBools(elements, static_cast<size_t>(count));
    }
    // Aligned once after the whole array, not per element: three bools take three bytes and then a
    // single alignment.
    if constexpr (KindAlignsAfter(Kind))
        transfer.Align();
}

void ReadStringArrayField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    StreamedBinaryRead& transfer = ReaderOf(context);
    // Each string needs at least its 4-byte length, which gives the bound. With 10 bytes left, at
    // most 2 strings are accepted.
    const int32_t count = ReadCheckedCount(transfer, data.access.name, 4);
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (std::string& text : texts) {
        // A bad length inside the loop doesn't stop it. That text is empty, and later lengths also
        // come back as 0 while the reader reports that it is past its end.
        ReadSerializedString(transfer, data.access.name, text);
        transfer.Align();
    }
    ScriptArrayValue& value = *context.arrayValue;
    ResizeScriptArrayValue(value, data.cls, count);
    for (int32_t i = 0; i < count; ++i)
        StoreNewString(GetScriptingArrayObjectElementPtr(value.array, i), texts[i]);
}

void ReadObjectReferenceArrayField(const ScriptFieldCommandData& data,
                                   ScriptFieldRunContext& context) {
    StreamedBinaryRead& transfer = ReaderOf(context);
    // The bound counts 8 bytes per reference, so 20 remaining bytes allow 2. The IDs are read in
    // full before the array is touched, and objects are resolved in a second loop.
    const int32_t count = ReadCheckedCount(transfer, data.access.name, 8);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t& id : ids)
        transfer.TransferPPtr(id, data.elementTypeName, "data", 0);
    ScriptArrayValue& value = *context.arrayValue;
    ResizeScriptArrayValue(value, data.cls, count);
    for (int32_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(value.array, i,
                                       InstanceIDToScriptingObject(ids[i], transfer.GetFlags()));
}

void ReadArrayOfClassElements(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // Taken before the count is read, so the cursor moves past the element class's commands even
    // when the array turns out empty.
    ScriptFieldCursor sub = TakeSubCommands(data, context);
    StreamedBinaryRead& transfer = ReaderOf(context);
    // Elements without serialized fields take no bytes, so the bound is one element per byte.
    const int32_t count = ReadCheckedCount(transfer, data.access.name, 1);
    ScriptArrayValue& value = *context.arrayValue;
    ResizeScriptArrayValue(value, data.cls, count);
    ArrayElementTarget target;
    // Must follow the resize, because the target is set up on the array that will finally be
    // stored.
    InitArrayElementTarget(target, value, data.cls, sub);
    RunArrayOfClassElements(target, count, context);
}

void ReadArrayFieldCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // Without a base the wrapper gives {null, -1} and stores nothing.
    ScriptingFieldWrapper wrapper(context.head, data.access.field);
    ScriptArrayValue value;
    ScriptingFieldReader::Init(wrapper, value);
    RunElementCommand(data, context, value);
    // The write is needed because the element command may have swapped in a new array. Element
    // commands in this file leave a length of 0 or more, so a field that was null ends up with an
    // array, possibly an empty one.
    if (value.length != -1)
        ScriptingFieldWriter::Write(wrapper, value);
}

void ReadNestedClassCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    RunNestedClassCommands(data, context);
}

// Entries flagged only as before do nothing in this pass.
void ReadCallbackCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    if (data.after)
        InvokeSerializationCallback(data, context);
}

// Fills the single and the element slot of a kind together, so a plain kind can't be readable as a
// field but not as an array.
template <ScriptFieldKind... Kinds> void InstallPlainReads(ScriptFieldPassTable& table) {
    ((table.single[static_cast<int>(Kinds)] = &ReadValueField<Kinds>), ...);
    ((table.element[static_cast<int>(Kinds)] = &ReadValueArrayField<Kinds>), ...);
}

ScriptFieldPassTable MakeReadTable() {
    using K = ScriptFieldKind;
    ScriptFieldPassTable table;
    table.key = kReadKey;
    // List only kinds for which PlainKindWidth is not 0; ReadPlainValue can't be built for others.
    InstallPlainReads<K::Bool, K::UInt8, K::SInt8, K::SInt16, K::UInt16, K::Int, K::UInt, K::SInt64,
                      K::UInt64, K::Float, K::Double, K::Vector2, K::Vector3, K::Vector4, K::Rect,
                      K::Quaternion, K::Matrix4x4, K::Bounds, K::Color, K::Color32, K::LayerMask>(
        table);
    table.single[static_cast<int>(K::String)] = &ReadStringField;
    table.element[static_cast<int>(K::String)] = &ReadStringArrayField;
    table.single[static_cast<int>(K::ObjectReference)] = &ReadObjectReferenceField;
    table.element[static_cast<int>(K::ObjectReference)] = &ReadObjectReferenceArrayField;
    InstallEngineStructCommands(table);
    table.arrayWrapper = &ReadArrayFieldCommand;
    table.nestedClass = &ReadNestedClassCommand;
    table.arrayOfClasses = &ReadArrayOfClassElements;
    table.callback = &ReadCallbackCommand;
    return table;
}

} // namespace

// The table is built on the first call and then shared, unchanged, for the rest of the run.
const ScriptFieldPassTable& GetReadPassTable() {
    static const ScriptFieldPassTable table = MakeReadTable();
    return table;
}

// The final false fills the argument where the remap pass says whether read references are
// remapped.
void TransferScriptFieldsRead(StreamedBinaryRead& transfer, ScriptingObjectPtr instance,
                              ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record) {
    RunScriptFieldsPass(kReadKey, &transfer, instance, scriptClass, record, false);
}
