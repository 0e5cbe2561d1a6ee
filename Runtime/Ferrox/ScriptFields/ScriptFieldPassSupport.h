#pragma once
// Helpers shared by the command functions of the four passes. Included by the pass sources only.
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"

#include <cstring>
#include <string>

// Bytes of one plain value of a kind (0 for kinds that are not plain values).
constexpr uint32_t PlainKindWidth(ScriptFieldKind kind) {
    switch (kind) {
    case ScriptFieldKind::Bool:
    case ScriptFieldKind::UInt8:
    case ScriptFieldKind::SInt8:
        return 1;
    case ScriptFieldKind::SInt16:
    case ScriptFieldKind::UInt16:
        return 2;
    case ScriptFieldKind::Int:
    case ScriptFieldKind::UInt:
    case ScriptFieldKind::Float:
    case ScriptFieldKind::Color32:
    case ScriptFieldKind::LayerMask:
        return 4;
    case ScriptFieldKind::SInt64:
    case ScriptFieldKind::UInt64:
    case ScriptFieldKind::Double:
    case ScriptFieldKind::Vector2:
        return 8;
    case ScriptFieldKind::Vector3:
        return 12;
    case ScriptFieldKind::Vector4:
    case ScriptFieldKind::Rect:
    case ScriptFieldKind::Quaternion:
    case ScriptFieldKind::Color:
        return 16;
    case ScriptFieldKind::Bounds:
        return 24;
    case ScriptFieldKind::Matrix4x4:
        return 64;
    default:
        return 0;
    }
}

// The stream is aligned after values (or arrays) of the 1- and 2-byte kinds.
constexpr bool KindAlignsAfter(ScriptFieldKind kind) {
    return PlainKindWidth(kind) == 1 || PlainKindWidth(kind) == 2;
}

// A matrix is held column by column and streamed row by row.
inline void MatrixMemoryToStream(const float* memory, float* stream) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            stream[row * 4 + column] = memory[column * 4 + row];
}
inline void MatrixStreamToMemory(const float* stream, float* memory) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            memory[column * 4 + row] = stream[row * 4 + column];
}

// Text of a script string cut at its first NUL character.
inline std::string ScriptStringText(ScriptingObjectPtr string) {
    std::string text = ScriptingStringToStdString(reinterpret_cast<const System::String*>(string));
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

// Calls a serialization callback on the run context's base object or value.
inline void InvokeSerializationCallback(const ScriptFieldCommandData& data,
                                        const ScriptFieldRunContext& context) {
    if (context.head.base == nullptr)
        return;
    if (context.head.isObject)
        ScriptingInvokeNoArgs(data.method, static_cast<ScriptingObjectPtr>(context.head.base));
    else
        ScriptingInvokeNoArgsOnValue(data.method, context.head.cls, context.head.base);
}

// Runs a nested class's sub-commands on its target.
inline void RunNestedClassCommands(const ScriptFieldCommandData& data,
                                   ScriptFieldRunContext& context) {
    ScriptFieldCursor sub = TakeSubCommands(data, context);
    const ScriptingFieldHolder head = GetNestedFieldTarget(data, context);
    RunScriptFieldSubCommands(sub, context, head);
}

// Runs the element command of an array field with the array value.
inline void RunElementCommand(const ScriptFieldCommandData& data,
                              const ScriptFieldRunContext& context, ScriptArrayValue& value) {
    ScriptFieldRunContext elementContext = context;
    elementContext.arrayValue = &value;
    data.elementCommand(data, elementContext);
    // Sub-commands taken off the cursor by the element command stay taken.
}

// Replaces the value's array by a new one of `length` elements when the lengths differ.
inline void ResizeScriptArrayValue(ScriptArrayValue& value, ScriptingClassPtr elementClass,
                                   int32_t length) {
    if (value.length != length || value.array == nullptr)
        value.Adopt(CreateScriptingArray(elementClass, length), length);
}
