#pragma once
// Per-class command lists of script fields: one flat list of fixed-size commands per transfer
// pass, compiled once per script class, run for every object of that class.
#include "Ferrox/ScriptFields/CommonScriptingClasses.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Serialize/TransferFlags.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct ScriptFieldRunContext;
struct ScriptFieldCommandData;
using ScriptFieldCommandFn = void (*)(const ScriptFieldCommandData&, ScriptFieldRunContext&);

// What a serialized field or array element is; selects the command of each pass.
enum class ScriptFieldKind : uint8_t {
    None,
    Bool,
    UInt8,
    SInt8,
    SInt16,
    UInt16,
    Int,
    UInt,
    SInt64,
    UInt64,
    Float,
    Double,
    Vector2,
    Vector3,
    Vector4,
    Rect,
    Quaternion,
    Matrix4x4,
    Bounds,
    Color,
    Color32,
    LayerMask,
    String,
    ObjectReference,
    AnimationCurve,
    Gradient,
    RectOffset,
    GUIStyle,
    Count
};
inline constexpr int kScriptFieldKindCount = static_cast<int>(ScriptFieldKind::Count);

// Names a command list: byte 0 the pass, byte 1 the reference-fields-only flag.
struct TransferKey {
    uint8_t kind = 0;
    uint8_t flag = 0;
    uint16_t Value() const { return static_cast<uint16_t>(kind | flag << 8); }
    bool operator==(const TransferKey&) const = default;
};
inline constexpr TransferKey kReadKey{1, 0};
inline constexpr TransferKey kWriteKey{3, 0};
inline constexpr TransferKey kTypeTreeKey{6, 0};
inline constexpr TransferKey kRemapKey{7, 1};

struct FieldAccessRecord {
    ScriptingFieldPtr field = nullptr;
    const char* name = nullptr;
    const char* typeName = nullptr;
    ScriptingClassPtr fieldClass = nullptr;
    ferrox::TypeCode typeCode = ferrox::TypeCode::End;
    int32_t offset = 0; // from the object start, header included
};

struct ScriptFieldCommandData {
    FieldAccessRecord access;
    uint32_t metaFlags = 0;
    ScriptingClassPtr cls = nullptr;                   // field class, or element class
    ferrox::TypeCode typeCode = ferrox::TypeCode::End; // field or element type code
    ScriptFieldKind kind = ScriptFieldKind::None;      // field or element kind
    const char* elementTypeName = nullptr;
    ScriptFieldCommandFn elementCommand = nullptr;
    int32_t subCommandCount = 0;
    ScriptingMethodPtr method = nullptr;
    uint8_t before = 0;
    uint8_t after = 0;
};

struct ScriptFieldCommand {
    ScriptFieldCommandFn function = nullptr;
    ScriptFieldCommandData data;
};

struct ScriptFieldCommandList {
    std::vector<ScriptFieldCommand> commands;
    uint8_t depthErrorReported = 0;

    // Adds one zero-filled command at the end.
    ScriptFieldCommand& Append() { return commands.emplace_back(); }
};

// The per-class cache: the four lists of a class, built together and installed once.
struct ScriptFieldCommandCache {
    static constexpr int kSlotCount = 7;
    int usedSlots = 0;
    TransferKey keys[kSlotCount];
    ScriptFieldCommandList lists[kSlotCount];
};

// The script's cached class record (kept per script class by the script manager): the class and
// the slot of its command-list cache, null until the first transfer.
struct ScriptCachedClassRecord {
    ScriptingClassPtr scriptClass = nullptr;
    std::atomic<ScriptFieldCommandCache*> commandCache{nullptr};

    ScriptCachedClassRecord() = default;
    explicit ScriptCachedClassRecord(ScriptingClassPtr cls) : scriptClass(cls) {}
    ~ScriptCachedClassRecord();
    ScriptCachedClassRecord(const ScriptCachedClassRecord&) = delete;
    ScriptCachedClassRecord& operator=(const ScriptCachedClassRecord&) = delete;
};

struct ScriptFieldCursor {
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* current = nullptr;
    const ScriptFieldCommand* end = nullptr;
    int32_t remaining = 0;
    int32_t total = 0;

    static ScriptFieldCursor Over(const ScriptFieldCommand* first, int32_t count) {
        return ScriptFieldCursor{first, first, first + count, count, count};
    }
};

struct ScriptFieldRunContext {
    ScriptingFieldHolder head;
    ScriptFieldCursor* cursor = nullptr;
    void* transfer = nullptr;
    ScriptArrayValue* arrayValue = nullptr;
    // Remap pass: whether the transfer stores the references it visits.
    bool remapReadReferences = false;
};

inline void* ScriptFieldAddress(const ScriptFieldCommandData& data,
                                const ScriptFieldRunContext& context) {
    return ScriptingFieldAddress(context.head, data.access.offset);
}

// The command functions of one pass.
struct ScriptFieldPassTable {
    TransferKey key;
    ScriptFieldCommandFn single[kScriptFieldKindCount] = {};
    ScriptFieldCommandFn element[kScriptFieldKindCount] = {};
    ScriptFieldCommandFn arrayWrapper = nullptr;
    ScriptFieldCommandFn nestedClass = nullptr;
    ScriptFieldCommandFn arrayOfClasses = nullptr;
    ScriptFieldCommandFn callback = nullptr;
};

struct ScriptFieldGenerationContext {
    ScriptingClassPtr cls = nullptr;
    ScriptingClassPtr rootClass = nullptr;
    const CommonScriptingClasses* common = nullptr;
    int depth = 0;
    const ScriptFieldPassTable* pass = nullptr;
};

const ScriptFieldPassTable& GetReadPassTable();
const ScriptFieldPassTable& GetWritePassTable();
const ScriptFieldPassTable& GetTypeTreePassTable();
const ScriptFieldPassTable& GetRemapPassTable();
const ScriptFieldPassTable* GetPassTableForKey(TransferKey key);

// The list of a key from a record's cache, building the cache on first use; null without record.
const ScriptFieldCommandList* GetScriptFieldCommands(ScriptCachedClassRecord* record,
                                                     TransferKey key, uint8_t& depthErrorReported);
const ScriptFieldCommandList* FindScriptFieldCommandList(const ScriptFieldCommandCache& cache,
                                                         TransferKey key);
void GenerateScriptFieldCommands(const ScriptFieldGenerationContext& context,
                                 ScriptFieldCommandList& list, bool isBaseClass);
void RunScriptFieldCommands(const ScriptFieldCommandList& list, void* transfer,
                            const ScriptingFieldHolder& head, bool remapReadReferences = false);
void RunScriptFieldSubCommands(ScriptFieldCursor& cursor, const ScriptFieldRunContext& outer,
                               const ScriptingFieldHolder& head);
// Takes the sub-commands of a command off the running cursor.
ScriptFieldCursor TakeSubCommands(const ScriptFieldCommandData& data,
                                  ScriptFieldRunContext& context);

// The head for the fields of a nested class or struct field (creates a missing class object).
ScriptingFieldHolder GetNestedFieldTarget(const ScriptFieldCommandData& data,
                                          const ScriptFieldRunContext& context);

// Visits the elements of an array of serializable classes or structs.
struct ArrayElementTarget {
    ScriptArrayValue* value = nullptr;
    bool isValueType = false;
    uint32_t elementSize = 0;
    int32_t index = -1;
    ScriptingClassPtr elementClass = nullptr;
    ScriptFieldCursor subCursor;
    ScriptingFieldHolder head;
};
void InitArrayElementTarget(ArrayElementTarget& target, ScriptArrayValue& value,
                            ScriptingClassPtr elementClass, const ScriptFieldCursor& subCommands);
void SelectArrayElementTarget(ArrayElementTarget& target, int32_t index);
// Runs the sub-commands once for each of the first `count` elements.
void RunArrayOfClassElements(ArrayElementTarget& target, int32_t count,
                             const ScriptFieldRunContext& outer);

// Field selection (same decisions in every pass).
bool ShouldSerializeScriptField(ScriptFieldCommandList& list, ScriptingClassPtr declaringClass,
                                int depth, struct ScriptFieldInfo& info,
                                const CommonScriptingClasses& common);
bool IsArrayOrGenericList(ScriptingClassPtr cls);
bool IsSerializableScriptClass(ScriptingClassPtr cls, const CommonScriptingClasses& common);

struct ScriptFieldInfo {
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr fieldClass = nullptr; // the array class for arrays
    ferrox::TypeCode typeCode = ferrox::TypeCode::End;
    uint16_t attributeFlags = 0;
    const char* name = nullptr;
    TransferKey key;
    uint32_t metaFlags = 0;
    int depth = 0;
    const CommonScriptingClasses* common = nullptr;
};

void EmitFieldCommand(const ScriptFieldGenerationContext& context, ScriptFieldInfo& info,
                      ScriptFieldCommandList& list);
// The kind of a single field or array element; adds the bool meta flag; None when the type has
// no command of its own (nested classes, unsupported types).
ScriptFieldKind SelectFieldKind(const ScriptFieldInfo& info, uint32_t& metaFlags, bool isElement);
bool KindHoldsReferences(ScriptFieldKind kind);

// Meta flags of script fields.
inline constexpr uint32_t kScriptFieldMetaFlag = kMetaPlainSetting;
inline constexpr uint32_t kScriptBoolMetaFlag = kMetaCheckBox;
inline constexpr int kScriptFieldDepthLimit = 8;
