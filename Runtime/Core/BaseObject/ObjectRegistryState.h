#pragma once
// Private: the containers of the class registry and the instance-ID map, created by
// InitializeObjectRegistry and freed by CleanupObjectRegistry.

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/InstanceIDMap.h"

#include <cstring>
#include <map>
#include <vector>

struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct ObjectRegistryState {
    std::map<int, ClassTypeRecord> classes;
    std::map<const char*, int, CStringLess> names; // keys point at the records' names
    std::vector<bool> registered;
    std::vector<bool> derivation; // classRange x classRange bits
    int classRange = 0;
    InstanceIDMap* idMap = nullptr;
};

// Null before InitializeObjectRegistry and after CleanupObjectRegistry.
ObjectRegistryState* GetObjectRegistryState();
