#pragma once
// The engine-class side of ondra-dump.

#include <string>

// Boots the engine with every module that registers classes; false when it did not start.
bool BootEveryEngineModule();

// For every registered class in class-ID order: ID, name, base, size, abstract flag and,
// for classes that can be created, the type tree of a new object (transfer flags 0).
std::string DumpEngineClasses();
