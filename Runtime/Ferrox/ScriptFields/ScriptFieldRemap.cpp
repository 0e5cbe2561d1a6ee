// Reference remapping pass: hands every object reference of the script fields to the remap
// transfer's functor and re-resolves the fields from the (possibly new) instance IDs.
#include "Ferrox/ScriptFields/ScriptFieldPassSupport.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/RemapPPtrTransfer.h"

#include <vector>

namespace {

RemapPPtrTransfer& RemapperOf(const ScriptFieldRunContext& context) {
    return *static_cast<RemapPPtrTransfer*>(context.transfer);
}

// Pushes a field's meta flags for the duration of a scope when they are not zero.
class ScopedMetaFlags {
public:
    ScopedMetaFlags(RemapPPtrTransfer& transfer, uint32_t flags)
        : m_Transfer(transfer), m_Pushed(flags != 0) {
        if (m_Pushed)
            m_Transfer.PushMetaFlag(flags);
    }
    ~ScopedMetaFlags() {
        if (m_Pushed)
            m_Transfer.PopMetaFlag();
    }
    ScopedMetaFlags(const ScopedMetaFlags&) = delete;
    ScopedMetaFlags& operator=(const ScopedMetaFlags&) = delete;

private:
    RemapPPtrTransfer& m_Transfer;
    bool m_Pushed;
};

// The functor sees the ID under the field's meta flags; the answer is stored only when the
// transfer remaps read references (the transfer's own reference visit does exactly that).
void RemapInstanceID(RemapPPtrTransfer& transfer, int32_t& instanceID, uint32_t metaFlags) {
    ScopedMetaFlags scope(transfer, metaFlags);
    transfer.TransferPPtr(instanceID, "", "", 0);
}

// The flags are pushed once around the whole vector.
void RemapInstanceIDVector(RemapPPtrTransfer& transfer, std::vector<int32_t>& ids,
                           uint32_t metaFlags) {
    ScopedMetaFlags scope(transfer, metaFlags);
    for (int32_t& id : ids)
        RemapInstanceID(transfer, id, 0);
}

void RemapObjectReferenceField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    RemapPPtrTransfer& transfer = RemapperOf(context);
    void* slot = ScriptFieldAddress(data, context);
    int32_t instanceID = GetScriptingObjectInstanceID(GetReferenceSlot(slot));
    RemapInstanceID(transfer, instanceID, data.metaFlags);
    SetReferenceSlot(slot, InstanceIDToScriptingObject(instanceID, transfer.GetFlags()));
}

void RemapObjectReferenceArray(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    RemapPPtrTransfer& transfer = RemapperOf(context);
    ScriptArrayValue& value = *context.arrayValue;
    std::vector<int32_t> ids(static_cast<size_t>(value.length));
    for (int32_t i = 0; i < value.length; ++i)
        ids[i] = GetScriptingObjectInstanceID(GetScriptingArrayElement(value.array, i));
    RemapInstanceIDVector(transfer, ids, data.metaFlags);
    for (int32_t i = 0; i < value.length; ++i)
        SetScriptingArrayObjectElement(value.array, i,
                                       InstanceIDToScriptingObject(ids[i], transfer.GetFlags()));
}

void RemapArrayOfClassElements(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    ScriptFieldCursor sub = TakeSubCommands(data, context);
    ScopedMetaFlags scope(RemapperOf(context), data.metaFlags);
    ArrayElementTarget target;
    InitArrayElementTarget(target, *context.arrayValue, data.cls, sub);
    RunArrayOfClassElements(target, context.arrayValue->length, context);
}

void RemapArrayFieldCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    ScriptingFieldWrapper wrapper(context.head, data.access.field);
    ScriptArrayValue value;
    ScriptingFieldReader::Init(wrapper, value);
    if (value.length == -1)
        value.Adopt(CreateScriptingArray(data.cls, 0), 0);
    RunElementCommand(data, context, value);
    // A collecting run leaves a null field null; a remapping run stores the (empty) array.
    if (context.remapReadReferences)
        ScriptingFieldWriter::Write(wrapper, value);
}

void RemapNestedClassCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    ScopedMetaFlags scope(RemapperOf(context), data.metaFlags);
    RunNestedClassCommands(data, context);
}

void RemapCallbackCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    if (data.before || (data.after && context.remapReadReferences))
        InvokeSerializationCallback(data, context);
}

ScriptFieldPassTable MakeRemapTable() {
    using K = ScriptFieldKind;
    ScriptFieldPassTable table;
    table.key = kRemapKey;
    table.single[static_cast<int>(K::ObjectReference)] = &RemapObjectReferenceField;
    table.element[static_cast<int>(K::ObjectReference)] = &RemapObjectReferenceArray;
    InstallEngineStructCommands(table);
    table.arrayWrapper = &RemapArrayFieldCommand;
    table.nestedClass = &RemapNestedClassCommand;
    table.arrayOfClasses = &RemapArrayOfClassElements;
    table.callback = &RemapCallbackCommand;
    return table;
}

} // namespace

const ScriptFieldPassTable& GetRemapPassTable() {
    static const ScriptFieldPassTable table = MakeRemapTable();
    return table;
}

void TransferScriptFieldsRemap(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance,
                               ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record) {
    if (instance == nullptr || scriptClass == nullptr)
        return;
    RunScriptFieldsPass(kRemapKey, &transfer, instance, scriptClass, record,
                        transfer.RemapsReadReferences());
}
