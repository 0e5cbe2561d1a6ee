// Test support: every engine class with its name, base class and abstract flag, as the engine
// registers them. Test worlds register the classes they do not build from this table (with
// stand-in factories), so class IDs, names and derivation match the real engine everywhere.
#pragma once

#include <span>

struct EngineClassRow {
    int id;
    const char* name;
    int base;
    bool isAbstract;
};

std::span<const EngineClassRow> EngineClassTable();
