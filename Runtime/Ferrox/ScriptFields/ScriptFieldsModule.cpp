/*
 * Connects the serializer of script fields to the engine. Installing the module puts g_Transfer
 * into the hooks slot, and uninstalling resets the slot. Each hook passes its transfer on to the
 * matching entry point, along with the class from the ScriptCache and that class's record of
 * command lists. RecordOf makes the record on first use and leaves it in the cache, so the four
 * passes share it.
 */
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/ScriptFieldTransferHooks.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Persistence/PersistenceModule.h"

namespace {

// The cache holds the record as a void pointer, so deleting it with its destructor takes this
// cast.
void DeleteRecord(void* record) {
    delete static_cast<ScriptCachedClassRecord*>(record);
}

// The class's record of command lists, kept by its method cache and made on first use.
ScriptCachedClassRecord* RecordOf(ScriptCache& cache) {
    if (void* existing = cache.fieldCommands.load(std::memory_order_acquire))
        return static_cast<ScriptCachedClassRecord*>(existing);
    auto* record = new ScriptCachedClassRecord(cache.GetClass());
    void* expected = nullptr;
    // The release order makes the finished record visible to the acquire load above. The strong
    // form matters: a spurious failure would leave expected null, and null would be returned.
    if (cache.fieldCommands.compare_exchange_strong(expected, record, std::memory_order_acq_rel)) {
        cache.fieldCommandsDeleter = &DeleteRecord;
        return record;
    }
    delete record; // another thread made it first
    // The failed exchange has put the other thread's pointer into expected, so both threads return
    // the same record.
    return static_cast<ScriptCachedClassRecord*>(expected);
}

class ScriptFieldsTransfer final : public ScriptFieldTransferHooks {
public:
    void Write(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance,
               ScriptCache& cache) override {
        TransferScriptFieldsWrite(transfer, instance, cache.GetClass(), RecordOf(cache));
    }
    void Read(StreamedBinaryRead& transfer, ScriptingObjectPtr instance,
              ScriptCache& cache) override {
        TransferScriptFieldsRead(transfer, instance, cache.GetClass(), RecordOf(cache));
    }
    void Remap(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance,
               ScriptCache& cache) override {
        TransferScriptFieldsRemap(transfer, instance, cache.GetClass(), RecordOf(cache));
    }
    void TypeTree(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                  ScriptCache& cache) override {
        TransferScriptFieldsTypeTree(transfer, instance, cache.GetClass(), RecordOf(cache));
    }
};

// Has no state of its own and lives as long as the program, so the slot can hold its address.
ScriptFieldsTransfer g_Transfer;

void InstallScriptFieldServices() {
    ScriptFieldTransferHooksSlot().Install(&g_Transfer);
}

void UninstallScriptFieldServices() {
    ScriptFieldTransferHooksSlot().Reset();
}

} // namespace

// The serializer keeps each class's command lists in the class's method cache; script
// behaviours reach it through the ScriptFieldTransferHooks slot installed here.
const EngineModule& ScriptFieldsModule() {
    static const EngineModuleAccessor needs[] = {&PersistenceModule};
    static const EngineModule module{.name = "script fields",
                                     .needs = needs,
                                     .installServices = &InstallScriptFieldServices,
                                     .uninstallServices = &UninstallScriptFieldServices};
    return module;
}
