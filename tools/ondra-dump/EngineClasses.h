#pragma once
// The engine-class side of ondra-dump.

#include <string>

// Registers every engine class the way the test worlds do and builds the class tables.
void RegisterEveryEngineClass();

// For every registered class in class-ID order: ID, name, base, size, abstract flag and,
// for classes that can be created, the type tree of a new object (transfer flags 0).
std::string DumpEngineClasses();
