#pragma once
// Engine value types held by script wrapper objects (AnimationCurve, Gradient, RectOffset,
// GUIStyle): a script field of one of them is serialized as the native value the wrapper's first
// field points to. The native operations come from the subsystem that owns each type; RectOffset,
// four integers, is built in.
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"

#include <cstddef>
#include <cstdint>

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

struct EngineStructOps {
    const char* typeName = nullptr; // type-tree type name ("RectOffset", "GradientNEW", ...)
    size_t size = 0;
    void (*construct)(void* value) = nullptr; // a default value
    void (*destroy)(void* value) = nullptr;
    void (*copy)(void* to, const void* from) = nullptr;
    void (*write)(StreamedBinaryWrite& transfer, const void* value) = nullptr;
    void (*read)(StreamedBinaryRead& transfer, void* value) = nullptr;
    // Describes the value's members inside the node the caller opened.
    void (*typeTree)(TypeTreeBuilder& transfer, const void* value) = nullptr;
    // Visits the value's object references; null for types that hold none.
    void (*remap)(RemapPPtrTransfer& transfer, void* value) = nullptr;
    // Called on the script object after a read or remap stored a value into it; may be null.
    void (*afterStore)(ScriptingObjectPtr object) = nullptr;
};

// Registers the operations of a kind (AnimationCurve, Gradient, RectOffset or GUIStyle). Call
// before the first transfer of a script class; a kind without operations gets no commands.
void RegisterEngineStructOps(ScriptFieldKind kind, const EngineStructOps* ops);
const EngineStructOps* GetEngineStructOps(ScriptFieldKind kind);
// After a read or remap stored a style: calls the script method InternalOnAfterDeserialize of
// the style (its class or a base class), exceptions logged.
void InvokeGUIStyleOnAfterDeserialize(ScriptingObjectPtr style);

// The native value a script wrapper object points to (its first field).
void* GetEngineStructNative(ScriptingObjectPtr object);

// Native value of the built-in RectOffset.
struct RectOffsetValue {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};
