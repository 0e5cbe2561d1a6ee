/*
 * Compiles a script class into flat command lists, one per transfer pass, and runs those lists
 * against its objects. The first request for a class builds the lists for the read, write, type
 * tree and remap keys together and publishes them on the class record with one atomic exchange;
 * later requests only search them. Running walks a cursor over a list. A command for nested data
 * is followed directly by its sub-commands, and must take them off the cursor so that they run
 * against the nested object rather than the outer one.
 */
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"

#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Object.h"

#include <memory>

// The record owns the installed cache, so list pointers handed out by GetScriptFieldCommands are
// valid only as long as the record. Deleting null is harmless when no transfer ever happened.
ScriptCachedClassRecord::~ScriptCachedClassRecord() {
    delete commandCache.load(std::memory_order_acquire);
}

// Both bytes of the key must match: {7, 1} finds the remap table, {7, 0} gives null. The generator
// dereferences the table unchecked, so each key it is run for needs a branch here.
const ScriptFieldPassTable* GetPassTableForKey(TransferKey key) {
    if (key == kReadKey)
        return &GetReadPassTable();
    if (key == kWriteKey)
        return &GetWritePassTable();
    if (key == kTypeTreeKey)
        return &GetTypeTreePassTable();
    if (key == kRemapKey)
        return &GetRemapPassTable();
    return nullptr;
}

const ScriptFieldCommandList* FindScriptFieldCommandList(const ScriptFieldCommandCache& cache,
                                                         TransferKey key) {
    for (int i = 0; i < cache.usedSlots; ++i)
        if (cache.keys[i].kind == key.kind && cache.keys[i].flag == key.flag)
            return &cache.lists[i];
    return nullptr;
}

// A key outside the four built ones still builds the cache, then returns null.
const ScriptFieldCommandList* GetScriptFieldCommands(ScriptCachedClassRecord* record,
                                                     TransferKey key, uint8_t& depthErrorReported) {
    if (record == nullptr)
        return nullptr;
    // Takes at most two rounds: the strong exchange fails only when a cache is already installed,
    // so the second load finds one whichever thread won.
    for (;;) {
        if (ScriptFieldCommandCache* cache = record->commandCache.load(std::memory_order_acquire))
            return FindScriptFieldCommandList(*cache, key);
        auto cache = std::make_unique<ScriptFieldCommandCache>();
        static constexpr TransferKey kOrder[] = {kReadKey, kWriteKey, kTypeTreeKey, kRemapKey};
        for (TransferKey slotKey : kOrder) {
            ScriptFieldCommandList list;
            // The flag is carried from list to list and back to the caller, so a pass compiled
            // later starts out knowing what an earlier one reported.
            list.depthErrorReported = depthErrorReported;
            ScriptFieldGenerationContext context{record->scriptClass, record->scriptClass,
                                                 &GetCommonScriptingClasses(), 0,
                                                 GetPassTableForKey(slotKey)};
            GenerateScriptFieldCommands(context, list, false);
            const int slot = cache->usedSlots++;
            cache->keys[slot] = slotKey;
            cache->lists[slot].commands = std::move(list.commands);
            if (list.depthErrorReported)
                depthErrorReported = 1;
        }
        ScriptFieldCommandCache* expected = nullptr;
        // Publishes the lists only after all are filled; the acquire load above pairs with this
        // store, so other threads see them complete. On success the record takes ownership, hence
        // the release of the unique_ptr.
        if (record->commandCache.compare_exchange_strong(expected, cache.get(),
                                                         std::memory_order_seq_cst)) {
            cache.release();
        }
        // Another thread installed its cache first: ours is freed and theirs is used.
    }
}

namespace {

// Virtual lookup needs an object, so a probe instance is created to resolve the interface method
// to the implementation this class uses. If the probe or an invocable method can't be had, the
// class gets no callback command.
void AddSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod,
                                     const ScriptFieldGenerationContext& context,
                                     ScriptFieldCommandList& list, uint8_t after, uint8_t before) {
    const CommonScriptingClasses& common = *context.common;
    if (interfaceMethod == nullptr ||
        !ScriptingClassIsSubclassOf(context.cls, common.serializationCallbackReceiver))
        return;
    ferrox::ObjectRef probe = ferrox::NewObject(context.cls);
    if (!probe)
        return;
    ScriptingMethodPtr method = ferrox::GetVirtualMethod(probe.Get(), interfaceMethod);
    if (method == nullptr || method->invoke == nullptr)
        return;
    ScriptFieldCommand& command = list.Append();
    command.function = context.pass->callback;
    command.data.method = method;
    command.data.after = after;
    command.data.before = before;
    command.data.cls = context.cls;
}

bool IsNonSerializedBase(ScriptingClassPtr cls, const CommonScriptingClasses& common) {
    return cls == common.ferroxBehaviour || cls == common.scriptableObject ||
           cls == common.systemObject;
}

} // namespace

// Recurses to the parent before adding its own fields, so for B derived from A the list reads:
// before callback, fields of A, fields of B, after callback. isBaseClass keeps the parent levels
// from adding the callbacks again.
void GenerateScriptFieldCommands(const ScriptFieldGenerationContext& context,
                                 ScriptFieldCommandList& list, bool isBaseClass) {
    const CommonScriptingClasses& common = *context.common;
    if (!isBaseClass)
        AddSerializationCallbackCommand(common.onBeforeSerialize, context, list, 0, 1);
    ScriptingClassPtr parent = ScriptingClassGetParent(context.cls);
    // Values and enums stop at System.ValueType, which declares nothing.
    if (parent != nullptr && !IsNonSerializedBase(parent, common)) {
        // Only the class changes; depth stays the same because inherited fields belong to the same
        // object, not to a nested one.
        ScriptFieldGenerationContext parentContext = context;
        parentContext.cls = parent;
        GenerateScriptFieldCommands(parentContext, list, true);
    }
    for (const ferrox::Field& field : context.cls->fields) {
        ScriptFieldInfo info;
        info.field = &field;
        info.fieldClass = ScriptingFieldGetClass(&field);
        info.typeCode = field.type.code;
        info.attributeFlags = field.flags;
        info.name = field.name.c_str();
        info.key = context.pass->key;
        info.depth = context.depth;
        info.common = &common;
        if (ShouldSerializeScriptField(list, context.cls, context.depth, info, common))
            EmitFieldCommand(context, info, list);
    }
    if (!isBaseClass)
        AddSerializationCallbackCommand(common.onAfterDeserialize, context, list, 1, 0);
}

void RunScriptFieldSubCommands(ScriptFieldCursor& cursor, const ScriptFieldRunContext& outer,
                               const ScriptingFieldHolder& head) {
    ScriptFieldRunContext context;
    context.head = head;
    context.cursor = &cursor;
    context.transfer = outer.transfer;
    context.remapReadReferences = outer.remapReadReferences;
    while (cursor.current != cursor.end) {
        // The cursor moves on before the call, so a command finds its own sub-commands at
        // cursor.current.
        const ScriptFieldCommand& command = *cursor.current++;
        cursor.remaining = static_cast<int32_t>(cursor.end - cursor.current);
        if (command.function != nullptr)
            command.function(command.data, context);
    }
}

void RunScriptFieldCommands(const ScriptFieldCommandList& list, void* transfer,
                            const ScriptingFieldHolder& head, bool remapReadReferences) {
    ScriptFieldCursor cursor =
        ScriptFieldCursor::Over(list.commands.data(), static_cast<int32_t>(list.commands.size()));
    ScriptFieldRunContext outer;
    outer.transfer = transfer;
    outer.remapReadReferences = remapReadReferences;
    RunScriptFieldSubCommands(cursor, outer, head);
}

// With 5 commands, if command 1 has subCommandCount 2, the cursor stands at 2 on entry. The result
// covers 2 and 3, and the outer cursor continues at 4 with 1 remaining. The count must include
// sub-commands of deeper levels, or the outer loop would run those against the wrong head.
ScriptFieldCursor TakeSubCommands(const ScriptFieldCommandData& data,
                                  ScriptFieldRunContext& context) {
    ScriptFieldCursor& outer = *context.cursor;
    ScriptFieldCursor sub = ScriptFieldCursor::Over(outer.current, data.subCommandCount);
    outer.current += data.subCommandCount;
    outer.remaining = static_cast<int32_t>(outer.end - outer.current);
    return sub;
}

ScriptingFieldHolder GetNestedFieldTarget(const ScriptFieldCommandData& data,
                                          const ScriptFieldRunContext& context) {
    ScriptingClassPtr cls = data.cls;
    const bool isStruct = ScriptingClassIsValueType(cls);
    if (context.head.base == nullptr) {
        // Describing array elements without data: only the node shapes matter, so nested
        // classes are described over no data as well.
        return ScriptingFieldHolder{true, nullptr, cls};
    }
    // A struct lies inside its parent, so its head is the field's address; a class field needs the
    // object it refers to.
    if (isStruct)
        return ScriptingFieldHolder{false, ScriptFieldAddress(data, context), cls};
    ScriptingFieldHolder holder = GetOrCreateFieldObject(data.access.field, context.head);
    holder.cls = cls;
    return holder;
}

void InitArrayElementTarget(ArrayElementTarget& target, ScriptArrayValue& value,
                            ScriptingClassPtr elementClass, const ScriptFieldCursor& subCommands) {
    target.value = &value;
    target.isValueType = ScriptingClassIsValueType(elementClass);
    target.elementSize = ScriptingClassArrayElementSize(elementClass);
    // No element is selected yet; head is unset until SelectArrayElementTarget runs.
    target.index = -1;
    target.elementClass = elementClass;
    target.subCursor = subCommands;
}

void SelectArrayElementTarget(ArrayElementTarget& target, int32_t index) {
    target.index = index;
    // Running the previous element left the cursor at its end; without the rewind, later elements
    // would run no commands.
    target.subCursor.current = target.subCursor.first;
    target.subCursor.remaining = target.subCursor.total;
    ScriptingArrayPtr array = target.value->array;
    if (target.isValueType) {
        target.head = ScriptingFieldHolder{
            false, GetScriptingArrayElementPtr(array, index, target.elementSize),
            target.elementClass};
        return;
    }
    ScriptingObjectPtr element = GetScriptingArrayElement(array, index);
    // Null class elements are replaced by new objects stored in the array. The local reference is
    // then dropped, leaving the array to keep the element alive.
    if (element == nullptr) {
        element = ScriptingObjectNewConstructed(target.elementClass);
        SetScriptingArrayObjectElement(array, index, element);
        if (element != nullptr)
            ferrox::Release(element);
    }
    target.head = ScriptingFieldHolder{true, element, target.elementClass};
}

// The caller must pass a count within the array's length, as it is not compared here.
void RunArrayOfClassElements(ArrayElementTarget& target, int32_t count,
                             const ScriptFieldRunContext& outer) {
    for (int32_t i = 0; i < count; ++i) {
        SelectArrayElementTarget(target, i);
        // An element that could not be made (abstract class) is skipped, not dereferenced.
        if (target.head.base == nullptr)
            continue;
        RunScriptFieldSubCommands(target.subCursor, outer, target.head);
    }
}
