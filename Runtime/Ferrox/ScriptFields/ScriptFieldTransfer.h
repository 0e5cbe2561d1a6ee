#pragma once
// Entry points of the serializer of script fields, called by the script behaviour's transfer
// operations after its own fields, when it has a script instance.
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

void TransferScriptFieldsWrite(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance,
                               ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record);
void TransferScriptFieldsRead(StreamedBinaryRead& transfer, ScriptingObjectPtr instance,
                              ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record);
void TransferScriptFieldsRemap(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance,
                               ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record);
void TransferScriptFieldsTypeTree(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                                  ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record);

// Shared body of the entry points: the cached list of the key, or a temporary list when the
// class has no cached record, run over the script instance.
void RunScriptFieldsPass(TransferKey key, void* transfer, ScriptingObjectPtr instance,
                         ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record,
                         bool remapReadReferences);

// Installs the commands of the engine value types (AnimationCurve, Gradient, RectOffset,
// GUIStyle) into a pass table; kinds without registered native operations get none.
void InstallEngineStructCommands(ScriptFieldPassTable& table);
