#pragma once
// The type tree of an object: its transfer run through the type-tree builder.

#include <cstdint>

class Object;
class TypeTree;

// Builds the type tree of an object with the given transfer flags.
void GenerateTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t flags);
