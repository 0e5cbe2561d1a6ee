#pragma once
// How a script behaviour's transfer reaches the serializer of script fields, which sits above
// the bridge (Runtime/Ferrox/ScriptFields): after the behaviour's own fields, the fields of its
// script instance go through these hooks with the class's method cache (which keeps the
// serializer's per-class command lists). The serializer installs them at start-up; without it
// the script fields are not transferred.

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

class ScriptCache;
class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

class ScriptFieldTransferHooks {
public:
    virtual ~ScriptFieldTransferHooks() = default;
    virtual void Write(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance,
                       ScriptCache& cache) = 0;
    virtual void Read(StreamedBinaryRead& transfer, ScriptingObjectPtr instance,
                      ScriptCache& cache) = 0;
    virtual void Remap(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance,
                       ScriptCache& cache) = 0;
    virtual void TypeTree(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                          ScriptCache& cache) = 0;
};

class NullScriptFieldTransferHooks : public ScriptFieldTransferHooks {
public:
    void Write(StreamedBinaryWrite&, ScriptingObjectPtr, ScriptCache&) override {}
    void Read(StreamedBinaryRead&, ScriptingObjectPtr, ScriptCache&) override {}
    void Remap(RemapPPtrTransfer&, ScriptingObjectPtr, ScriptCache&) override {}
    void TypeTree(TypeTreeBuilder&, ScriptingObjectPtr, ScriptCache&) override {}
};

ServiceSlot<ScriptFieldTransferHooks>& ScriptFieldTransferHooksSlot();
