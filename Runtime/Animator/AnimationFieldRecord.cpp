/*
 * Flattens a type tree into a list of animatable fields, keyed by the CRC-32 of their dotted paths
 * and sorted by that key. Both walks go depth first and hand the unfinished CRC state down, so a
 * child only extends its parent's hash. The class walk takes offsets from the tree, while the
 * script walk derives them from live addresses inside one instance. Both builders append to the
 * caller's record and then sort all of it.
 */
#include "Animator/AnimationFieldRecord.h"

#include <algorithm>

#include "Core/Utilities/Crc32.h"
#include "Serialize/TypeTree.h"

namespace {

constexpr uint32_t kRecordMetaBooleanByte = 0x100;
constexpr uint32_t kRecordMetaNotAnimatable = 0x800000;
// Doubles as the top-level marker: a name hashed from this state gets no leading dot, so "b" under
// "a" hashes as "a.b".
constexpr uint32_t kRecordPathStart = 0xFFFFFFFFu;
constexpr int32_t kRecordFloatKind = 5;
constexpr int32_t kRecordBoolKind = 6;
constexpr int32_t kRecordReferenceKind = 9;

// Answers 0 for a node that yields no entry itself; the walks still descend into its children.
int32_t KindOf(const TypeTree& node) {
    if ((node.m_MetaFlag & kRecordMetaNotAnimatable) != 0)
        return 0;
    if (node.m_Type == "float")
        return kRecordFloatKind;
    if (node.m_Type == "bool" ||
        (node.m_Type == "UInt8" && (node.m_MetaFlag & kRecordMetaBooleanByte)))
        return kRecordBoolKind;
    return 0;
}

// Continues the parent's running CRC state with "." (below the top level) and the name.
uint32_t ChildState(uint32_t state, const TypeTree& child) {
    if (state != kRecordPathStart)
        state = UpdateCrc32(state, ".", 1);
    return UpdateCrc32(state, child.m_Name.data(), child.m_Name.size());
}

void CollectClassFields(const TypeTree& node, uint32_t state, AnimationFieldRecord& record) {
    for (const TypeTree& child : node.m_Children) {
        const uint32_t childState = ChildState(state, child);
        const int32_t kind = KindOf(child);
        // The complement finishes the CRC for the entry, while childState stays unfinished so that
        // deeper names can extend it.
        if (child.m_ByteOffset != -1 && kind != 0)
            record.push_back({~childState, child.m_ByteOffset, kind, -1});
        CollectClassFields(child, childState, record);
    }
}

struct ScriptWalk {
    uintptr_t instance;
    uint32_t instanceSize;
    ScriptReferenceClassOf referenceClassOf;
    const void* context;
    AnimationFieldRecord& record;

    void Visit(const TypeTree& node, uint32_t state, bool topLevel) {
        for (const TypeTree& child : node.m_Children) {
            const uint32_t childState = ChildState(state, child);
            const int32_t kind = KindOf(child);
            // With the instance at 0x1000 and 32 bytes long, a field at 0x1010 gets offset 16 and
            // one at 0x1020 is left out. Testing address >= instance first keeps the unsigned
            // subtraction from wrapping.
            const auto address = reinterpret_cast<uintptr_t>(child.m_DirectPtr);
            if (kind != 0) {
                // The behaviour's own fields lie outside the instance and are skipped.
                if (address != 0 && address >= instance && address - instance < instanceSize)
                    record.push_back({~childState, int32_t(address - instance), kind, -1});
            } else if (topLevel && referenceClassOf != nullptr) {
                // Stays -1 unless the callback sets it, and a negative offset adds no entry.
                int32_t offset = -1;
                const int classID = referenceClassOf(context, child.m_Name, offset);
                if (classID != 0 && offset >= 0 && uint32_t(offset) < instanceSize)
                    record.push_back({~childState, offset, kRecordReferenceKind, classID});
            }
            Visit(child, childState, false);
        }
    }
};

void SortByHash(AnimationFieldRecord& record) {
    // Stable, so entries with equal hashes keep their tree order.
    std::stable_sort(
        record.begin(), record.end(),
        [](const AnimationFieldEntry& a, const AnimationFieldEntry& b) { return a.hash < b.hash; });
}

} // namespace

void BuildClassFieldRecord(const TypeTree& tree, AnimationFieldRecord& record) {
    CollectClassFields(tree, kRecordPathStart, record);
    SortByHash(record);
}

void BuildScriptFieldRecord(const TypeTree& tree, const void* instance, uint32_t instanceSize,
                            ScriptReferenceClassOf referenceClassOf, const void* context,
                            AnimationFieldRecord& record) {
    ScriptWalk walk{reinterpret_cast<uintptr_t>(instance), instanceSize, referenceClassOf, context,
                    record};
    walk.Visit(tree, kRecordPathStart, true);
    SortByHash(record);
}
