// Which script fields are serialized, and which command each one gets.
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"
#include "ferrox/runtime/Threads.h"

#include <cstring>

using ferrox::TypeCode;

namespace {

// Decides which script fields take part in a pass and turns each accepted field into commands.
// ShouldSerializeScriptField comes first, as it also sets the meta flags that EmitFieldCommand
// copies. The emitter then asks SelectFieldKind for a kind and looks up the pass's function for
// it; fields without a kind may be expanded as nested classes or arrays of classes. Expansion
// generates a separate list recursively and appends it flat behind a head command that stores its
// length. A pass whose key has a non-zero flag keeps only what can hold references, and a depth
// limit ends cyclic class layouts.
bool IsUnserializedNumberCode(TypeCode code) {
    return code == TypeCode::Char || code == TypeCode::I2 || code == TypeCode::U2 ||
           code == TypeCode::U4 || code == TypeCode::I8 || code == TypeCode::U8;
}

// Reports at most once per command list, since one cycle can reach the limit through many fields.
// The class is named as "Game::Player" when it has a namespace and as "Player" when it has none.
void ReportDepthLimit(ScriptFieldCommandList& list, ScriptingClassPtr declaringClass) {
    if (list.depthErrorReported)
        return;
    const char* ns = ScriptingClassGetNamespace(declaringClass);
    const std::string name = ns[0] != '\0'
                                 ? FormatString("%s::%s", ns, ScriptingClassGetName(declaringClass))
                                 : std::string(ScriptingClassGetName(declaringClass));
    // The lookup of a script instance is made on the main thread only. On other threads the
    // message is logged with object 0.
    int32_t object = 0;
    if (ferrox::IsMainThread())
        object = ScriptingBridgeSlot().Get().FindScriptInstanceIDForClass(declaringClass);
    LogMessage(FormatString("Serialization depth limit exceeded at '%s'. There may be an object "
                            "composition cycle in one or more of your serialized classes.",
                            name.c_str()),
               0, "", __LINE__, kLogModeError, object);
    list.depthErrorReported = 1;
}

// For an array the element class comes straight from the field's type. For a generic list it comes
// from the list's items field, which is itself an array, so a list of T gives T. Null means no
// items field or no class, and the caller then emits nothing.
ScriptingClassPtr ElementClassOf(const ScriptFieldInfo& info) {
    if (info.typeCode == TypeCode::SzArray)
        return info.field->type.GetClassOrElementClass();
    ScriptingFieldPtr items = GetGenericListItemsField(info.fieldClass);
    return items != nullptr ? items->type.GetClassOrElementClass() : nullptr;
}

FieldAccessRecord MakeAccessRecord(const ScriptFieldInfo& info) {
    FieldAccessRecord access;
    access.field = info.field;
    access.name = info.name;
    access.fieldClass = info.fieldClass;
    // Falls back to an empty text, so the type name is never a null pointer for lack of a class.
    // For array fields this is the name of the array or list class, not of its element.
    access.typeName = info.fieldClass != nullptr ? ScriptingClassGetName(info.fieldClass) : "";
    access.typeCode = info.typeCode;
    access.offset = ScriptingFieldGetOffset(info.field);
    return access;
}

// A key flag of 0 keeps every kind; otherwise kinds without references are dropped.
bool SkipForReferenceKey(TransferKey key, bool holdsReferences) {
    return key.flag != 0 && !holdsReferences;
}

// The sub-list is already flat, so its size covers all levels below. A class with two int fields
// and a nested class holding one int gives 2 + 1 + 1 = 4 commands behind the head. Running the
// head must take exactly that many off the cursor, or the following fields would run on the wrong
// target.
void AppendSubList(ScriptFieldCommandList& list, ScriptFieldCommandFn function,
                   ScriptFieldCommandData data, const ScriptFieldCommandList& sub) {
    data.subCommandCount = static_cast<int32_t>(sub.commands.size());
    // The head is filled before the insert below, which may move the stored commands and leave
    // this reference dangling.
    ScriptFieldCommand& head = list.Append();
    head.function = function;
    head.data = data;
    list.commands.insert(list.commands.end(), sub.commands.begin(), sub.commands.end());
}

void EmitNestedClassCommands(const ScriptFieldGenerationContext& context,
                             const ScriptFieldInfo& info, ScriptFieldCommandData data,
                             ScriptFieldCommandList& list) {
    ScriptingClassPtr cls = info.field->type.GetClassOrElementClass();
    // A class that isn't serializable drops the field without a message.
    if (cls == nullptr || !IsSerializableScriptClass(cls, *context.common))
        return;
    ScriptFieldCommandList sub;
    // Starting from the parent's state keeps a limit that was already reported from being reported
    // again inside the nested class.
    sub.depthErrorReported = list.depthErrorReported;
    ScriptFieldGenerationContext nested = context;
    nested.cls = cls;
    nested.depth = info.depth + 1;
    GenerateScriptFieldCommands(nested, sub, false);
    // A reference pass drops a nested class that produced no commands. A pass with flag 0 keeps
    // the head even with a count of 0.
    if (!(context.pass->key.flag != 0 && sub.commands.empty())) {
        data.cls = cls;
        AppendSubList(list, context.pass->nestedClass, data, sub);
    }
    // Handed back even when the head was dropped, so later fields of the parent stay quiet about
    // the same limit.
    if (sub.depthErrorReported)
        list.depthErrorReported = 1;
}

void EmitArrayOfClassCommands(const ScriptFieldGenerationContext& context,
                              const ScriptFieldInfo& elementInfo, ScriptFieldCommandData data,
                              ScriptFieldCommandList& list) {
    ScriptingClassPtr cls = elementInfo.fieldClass;
    if (!IsSerializableScriptClass(cls, *context.common))
        return;
    // Elements can therefore report the depth limit even if the parent list has already done so.
    ScriptFieldCommandList sub; // its own depth report, not handed back
    ScriptFieldGenerationContext nested = context;
    nested.cls = cls;
    // Not increased here, because the caller has already counted the array as one level: a field
    // at depth 2 has its elements generated at depth 3.
    nested.depth = elementInfo.depth;
    GenerateScriptFieldCommands(nested, sub, false);
    if (context.pass->key.flag != 0 && sub.commands.empty())
        return;
    // The head runs the array wrapper, which calls this element command with the loaded array; the
    // element command in turn takes the sub-commands and runs them per element.
    data.elementCommand = context.pass->arrayOfClasses;
    data.elementTypeName = ScriptingClassGetName(cls);
    AppendSubList(list, context.pass->arrayWrapper, data, sub);
}

void EmitArrayFieldCommand(const ScriptFieldGenerationContext& context, const ScriptFieldInfo& info,
                           ScriptFieldCommandList& list) {
    ScriptingClassPtr elementClass = ElementClassOf(info);
    if (elementClass == nullptr)
        return;
    // The copy keeps the field and its name but takes the element's class and type code, so the
    // kind is chosen for the element and not for the array.
    ScriptFieldInfo elementInfo = info;
    elementInfo.fieldClass = elementClass;
    elementInfo.typeCode = elementClass->type.code;
    elementInfo.depth = info.depth + 1;

    ScriptFieldCommandData data;
    data.access = MakeAccessRecord(info);
    data.metaFlags = info.metaFlags;
    // The passes create replacement arrays from this class, so it must be the element class.
    data.cls = elementClass;
    data.typeCode = elementInfo.typeCode;
    // The flags are passed by reference, so an array of bools carries the bool flag on its own
    // command.
    const ScriptFieldKind kind = SelectFieldKind(elementInfo, data.metaFlags, true);
    if (kind != ScriptFieldKind::None) {
        data.kind = kind;
        ScriptFieldCommandFn element = context.pass->element[static_cast<int>(kind)];
        // A null slot means the pass has nothing to do for the kind. The remap table sets no slot
        // for Int, so an int array adds no command there.
        if (element == nullptr || SkipForReferenceKey(context.pass->key, KindHoldsReferences(kind)))
            return;
        data.elementCommand = element;
        ScriptFieldCommand& command = list.Append();
        command.function = context.pass->arrayWrapper;
        command.data = data;
        return;
    }
    // An element that is itself an array, as in int[][], matches neither code and adds nothing.
    if (elementInfo.typeCode == TypeCode::ValueType || elementInfo.typeCode == TypeCode::Class)
        EmitArrayOfClassCommands(context, elementInfo, data, list);
}

} // namespace

// Accepts null, as a field's class can be missing.
bool IsArrayOrGenericList(ScriptingClassPtr cls) {
    return cls != nullptr && (cls->IsArray() || IsGenericListClass(cls));
}

// The class must carry the serializable flag and come from an assembly listed in the common
// classes. Core library classes fail even when flagged. Callers check for null first.
bool IsSerializableScriptClass(ScriptingClassPtr cls, const CommonScriptingClasses& common) {
    return (ScriptingClassGetFlags(cls) & ferrox::kClassSerializable) != 0 &&
           !ScriptingClassTestFlag7(cls) && !ScriptingClassIsGenericParameter(cls) &&
           ScriptingClassGetImage(cls) != ScriptingGetCorlib() &&
           GetScriptingAssemblyIndex(common, ScriptingClassGetImage(cls)) != -1;
}

bool ShouldSerializeScriptField(ScriptFieldCommandList& list, ScriptingClassPtr declaringClass,
                                int depth, ScriptFieldInfo& info,
                                const CommonScriptingClasses& common) {
    // Set before the first test, so the flags hold this base value even when the field is refused.
    info.metaFlags = kScriptFieldMetaFlag;
    if (info.attributeFlags &
        (ferrox::kFieldStatic | ferrox::kFieldInitOnly | ferrox::kFieldNotSerialized))
        return false;
    // A weak reference slot is not a counted reference: it is never serialized.
    if (info.field->type.weak)
        return false;
    if (IsUnserializedNumberCode(info.typeCode))
        return false;
    // An array is judged by its element as well, so short[] is refused just like short.
    if (info.typeCode == TypeCode::SzArray) {
        ScriptingClassPtr element = info.field->type.GetClassOrElementClass();
        if (element == nullptr || IsUnserializedNumberCode(element->type.code))
            return false;
    }
    if (info.typeCode == TypeCode::Class) {
        if (ScriptingClassIsSubclassOf(info.fieldClass, common.multicastDelegate))
            return false;
        // A class that directly contains itself would nest without end. Engine objects are exempt
        // because such a field is stored as a reference. Longer cycles, such as A holding B
        // holding A, are not caught here and end at the depth limit.
        if (info.fieldClass == declaringClass &&
            !ScriptingClassIsSubclassOf(declaringClass, common.engineObject))
            return false;
    }
    // Only classes, arrays and lists are stopped. Numbers and strings don't nest, and a struct
    // can't contain itself by value, so they pass at any depth.
    if (depth >= kScriptFieldDepthLimit &&
        (info.typeCode == TypeCode::Class || IsArrayOrGenericList(info.fieldClass))) {
        ReportDepthLimit(list, declaringClass);
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    // A public field needs nothing more. Others need the attribute on the declaring class, which
    // admits all of its fields, or on the field itself.
    if (IsPublicFieldAttribute(info.attributeFlags))
        return true;
    if (ScriptingClassHasAttribute(declaringClass, common.serializePrivateVariables))
        return true;
    return ScriptingFieldHasAttribute(info.field, common.serializeField);
}

// This answer decides which kinds survive in a reference pass, so a new kind that can hold
// references must be added here or its references go unvisited there.
bool KindHoldsReferences(ScriptFieldKind kind) {
    return kind == ScriptFieldKind::ObjectReference || kind == ScriptFieldKind::GUIStyle;
}

// Goes from the type code to exact class matches, then enums, engine structs and object
// references. The meta flags change for Bool only. None is not always a refusal: it is also the
// answer for ordinary script classes and structs, which callers then try to expand as nested
// classes.
ScriptFieldKind SelectFieldKind(const ScriptFieldInfo& info, uint32_t& metaFlags, bool) {
    switch (info.typeCode) {
    case TypeCode::Boolean:
        metaFlags |= kScriptBoolMetaFlag;
        return ScriptFieldKind::Bool;
    case TypeCode::Char:
    case TypeCode::U2:
        return ScriptFieldKind::UInt16;
    case TypeCode::I1:
        return ScriptFieldKind::SInt8;
    case TypeCode::U1:
        return ScriptFieldKind::UInt8;
    case TypeCode::I2:
        return ScriptFieldKind::SInt16;
    case TypeCode::I4:
        return ScriptFieldKind::Int;
    case TypeCode::U4:
        return ScriptFieldKind::UInt;
    case TypeCode::I8:
        return ScriptFieldKind::SInt64;
    case TypeCode::U8:
        return ScriptFieldKind::UInt64;
    case TypeCode::R4:
        return ScriptFieldKind::Float;
    case TypeCode::R8:
        return ScriptFieldKind::Double;
    case TypeCode::String:
        return ScriptFieldKind::String;
    default:
        break;
    }
    const CommonScriptingClasses& c = *info.common;
    ScriptingClassPtr cls = info.fieldClass;
    if (cls == nullptr)
        return ScriptFieldKind::None;
    const struct {
        ScriptingClassPtr cls;
        ScriptFieldKind kind;
    } byClass[] = {
        {c.vector3, ScriptFieldKind::Vector3},       {c.vector2, ScriptFieldKind::Vector2},
        {c.vector4, ScriptFieldKind::Vector4},       {c.rect, ScriptFieldKind::Rect},
        {c.quaternion, ScriptFieldKind::Quaternion}, {c.matrix4x4, ScriptFieldKind::Matrix4x4},
        {c.bounds, ScriptFieldKind::Bounds},         {c.color, ScriptFieldKind::Color},
        {c.color32, ScriptFieldKind::Color32},       {c.layerMask, ScriptFieldKind::LayerMask},
    };
    for (const auto& entry : byClass)
        if (entry.cls != nullptr && entry.cls == cls)
            return entry.kind;
    // An enum is stored as its base type, so an int enum takes 4 bytes and a byte enum 1. Any
    // other base is logged and gets no kind.
    if (ScriptingClassIsEnum(cls)) {
        const TypeCode base = ScriptingClassGetEnumBaseType(cls);
        if (base == TypeCode::I4)
            return ScriptFieldKind::Int;
        if (base == TypeCode::U1)
            return ScriptFieldKind::UInt8;
        LogMessage(FormatUnsupportedEnumTypeError(cls, info.field), 0, "", __LINE__, kLogModeError);
        return ScriptFieldKind::None;
    }
    // Engine value types, when their owner registered their native operations.
    const struct {
        ScriptingClassPtr cls;
        ScriptFieldKind kind;
    } engineStructs[] = {
        {c.animationCurve, ScriptFieldKind::AnimationCurve},
        {c.gradient, ScriptFieldKind::Gradient},
        {c.rectOffset, ScriptFieldKind::RectOffset},
        {c.guiStyle, ScriptFieldKind::GUIStyle},
    };
    // Without registered operations there would be nothing to run for the field, so the kind
    // becomes None.
    for (const auto& entry : engineStructs)
        if (entry.cls != nullptr && entry.cls == cls)
            return GetEngineStructOps(entry.kind) != nullptr ? entry.kind : ScriptFieldKind::None;
    // Comes after the exact matches, so a class listed above keeps its own kind.
    if (info.typeCode == TypeCode::Class && ScriptingClassIsSubclassOf(cls, c.engineObject))
        return ScriptFieldKind::ObjectReference;
    return ScriptFieldKind::None;
}

void EmitFieldCommand(const ScriptFieldGenerationContext& context, ScriptFieldInfo& info,
                      ScriptFieldCommandList& list) {
    // Tested first because a generic list is also a class and would otherwise be expanded as a
    // nested one.
    if (IsArrayOrGenericList(info.fieldClass)) {
        EmitArrayFieldCommand(context, info, list);
        return;
    }
    ScriptFieldCommandData data;
    data.access = MakeAccessRecord(info);
    data.metaFlags = info.metaFlags;
    data.cls = info.field->type.GetClassOrElementClass();
    data.typeCode = info.typeCode;
    const ScriptFieldKind kind = SelectFieldKind(info, data.metaFlags, false);
    if (kind != ScriptFieldKind::None) {
        data.kind = kind;
        ScriptFieldCommandFn function = context.pass->single[static_cast<int>(kind)];
        // Skipping here means the pass has no entry at all for the field. An int field, for
        // example, costs a remap run nothing.
        if (function == nullptr ||
            SkipForReferenceKey(context.pass->key, KindHoldsReferences(kind)))
            return;
        ScriptFieldCommand& command = list.Append();
        command.function = function;
        command.data = data;
        return;
    }
    // Reached by classes and structs without a kind of their own; other type codes end here
    // without a command.
    if (info.typeCode == TypeCode::ValueType || info.typeCode == TypeCode::Class)
        EmitNestedClassCommands(context, info, data, list);
}
