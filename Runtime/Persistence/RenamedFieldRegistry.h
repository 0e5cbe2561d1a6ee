#pragma once
// Old names of renamed serialized fields, by (class name, new field name). Names are static
// text; the registry keeps the pointers.
#include <cstring>
#include <map>
#include <set>
#include <utility>

class RenamedFieldRegistry {
public:
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    struct KeyLess {
        bool operator()(const std::pair<const char*, const char*>& a,
                        const std::pair<const char*, const char*>& b) const {
            const int byClass = std::strcmp(a.first, b.first);
            return byClass != 0 ? byClass < 0 : std::strcmp(a.second, b.second) < 0;
        }
    };
    using OldNames = std::set<const char*, NameLess>;

    void Add(const char* className, const char* oldName, const char* newName);
    // Old names of a field, or null when it has none.
    const OldNames* Find(const char* className, const char* newName) const;
    size_t Size() const { return m_Map.size(); }

private:
    std::map<std::pair<const char*, const char*>, OldNames, KeyLess> m_Map;
};

// Global registry: created by the start-up callback, destroyed by the shut-down callback.
void InitializeRenamedFieldRegistry();
void CleanupRenamedFieldRegistry();
RenamedFieldRegistry* GetRenamedFieldRegistry();
void RegisterRenamedField(const char* className, const char* oldName, const char* newName);
// The renames the engine classes register at start-up.
void RegisterBuiltinRenamedFields();
