/*
 * Runs one serialization pass over a script instance, with the command list cached under the
 * pass's key when there is one and otherwise with a list generated for this call and dropped after
 * it.
 */
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"

void RunScriptFieldsPass(TransferKey key, void* transfer, ScriptingObjectPtr instance,
                         ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record,
                         bool remapReadReferences) {
    // Without an instance or a class the pass ends here, before the transfer is touched.
    if (instance == nullptr || scriptClass == nullptr)
        return;
    uint8_t depthErrorReported = 0;
    const ScriptingFieldHolder head{true, instance, scriptClass};
    if (const ScriptFieldCommandList* list =
            GetScriptFieldCommands(record, key, depthErrorReported)) {
        RunScriptFieldCommands(*list, transfer, head, remapReadReferences);
        return;
    }
    ScriptFieldCommandList temporary;
    ScriptFieldGenerationContext context{scriptClass, scriptClass, &GetCommonScriptingClasses(), 0,
                                         GetPassTableForKey(key)};
    GenerateScriptFieldCommands(context, temporary, false);
    RunScriptFieldCommands(temporary, transfer, head, remapReadReferences);
}
