/*
 * Describes one object's serialized layout by running its own virtual transfer against a builder.
 */
#include "Core/BaseObject/ObjectTypeTree.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Serialize/TypeTreeBuilder.h"

void GenerateTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t flags) {
    tree.Reset();
    const ClassTypeRecord* record = FindClassRecord(object.GetClassID());
    // A class with no record passes size 0 instead of dereferencing null.
    TypeTreeBuilder builder(flags, tree, &object,
                            record != nullptr ? static_cast<size_t>(record->size) : 0);
    object.TransferTypeTree(builder);
}
