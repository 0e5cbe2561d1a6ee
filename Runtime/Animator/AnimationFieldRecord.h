#pragma once
// Field records of the animation binding cache: the animatable fields of one engine class or
// one managed class, keyed by the CRC-32 of their dotted path and sorted by it, built once from
// a type tree and then searched for every curve that binds there.

#include <cstdint>
#include <string>
#include <vector>

class TypeTree;

struct AnimationFieldEntry {
    uint32_t hash;
    // Byte offset inside the component (engine classes) or the script instance.
    int32_t offset;
    // 5 float, 6 boolean byte, 9 object reference.
    int32_t kind;
    // The class ID an object reference may hold; -1 for other kinds.
    int32_t classID;
};
using AnimationFieldRecord = std::vector<AnimationFieldEntry>;

// Every field of the tree with a byte offset and an animatable kind.
void BuildClassFieldRecord(const TypeTree& tree, AnimationFieldRecord& record);

// The engine class a top-level script field references by name (0 when it references none),
// with the field's offset inside the instance.
using ScriptReferenceClassOf = int (*)(const void* context, const std::string& fieldName,
                                       int32_t& offset);

// The float and boolean fields whose addresses lie inside the script instance, and the
// top-level fields that reference engine objects.
void BuildScriptFieldRecord(const TypeTree& tree, const void* instance, uint32_t instanceSize,
                            ScriptReferenceClassOf referenceClassOf, const void* context,
                            AnimationFieldRecord& record);
