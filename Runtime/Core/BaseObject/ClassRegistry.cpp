#include "Core/BaseObject/ClassRegistry.h"

#include "Core/BaseObject/ObjectRegistryState.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/LabelAllocator.h"
#include "Core/Memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

struct ClassCallbacks {
    ClassCallback registerClass = nullptr;
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;
};

// The callback table, indexed by class ID: the table object under label 40, its entries under
// label 1.
using ClassRegistrationCallbacks =
    std::vector<ClassCallbacks, LabelAllocator<ClassCallbacks, kMemPermanent>>;

// Created on first use: modules register their callbacks before the registry starts.
ClassRegistrationCallbacks* g_ClassCallbacks = nullptr;

ClassRegistrationCallbacks& Callbacks() {
    if (g_ClassCallbacks == nullptr)
        g_ClassCallbacks = ONDRA_NEW(ClassRegistrationCallbacks, kMemBaseObject)();
    return *g_ClassCallbacks;
}

// Calls one callback of every entry in class-ID order; the table may grow during a call
// (a class registering its base), so the bound is re-read every time.
template <ClassCallback ClassCallbacks::*Member> void CallEachClassCallback() {
    for (std::size_t i = 0; g_ClassCallbacks != nullptr && i < g_ClassCallbacks->size(); ++i) {
        ClassCallback callback = (*g_ClassCallbacks)[i].*Member;
        if (callback != nullptr)
            callback();
    }
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init,
                            ClassCallback postInit, ClassCallback cleanup) {
    if (classID < 0)
        return;
    auto& table = Callbacks();
    if (table.size() < static_cast<std::size_t>(classID) + 1)
        table.resize(static_cast<std::size_t>(classID) + 1);
    ClassCallbacks& entry = table[static_cast<std::size_t>(classID)];
    if (entry.registerClass || entry.init || entry.postInit || entry.cleanup) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(text, 0, "", __LINE__, kLogModeOutOfMemory);
    }
    entry = ClassCallbacks{registerClass, init, postInit, cleanup};
}

void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                   bool isAbstract) {
    ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr || classID < 0 || state->classes.count(classID) != 0)
        return;
    ClassTypeRecord& record = state->classes[classID];
    record.base = FindClassRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.name = name != nullptr ? name : "";
    record.size = size;
    record.isAbstract = isAbstract;
    state->names.emplace(record.name.c_str(), classID);
}

const ClassTypeRecord* FindClassRecord(int classID) {
    ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr)
        return nullptr;
    auto it = state->classes.find(classID);
    return it != state->classes.end() ? &it->second : nullptr;
}

const std::string& GetClassName(int classID) {
    const ClassTypeRecord* record = FindClassRecord(classID);
    return record != nullptr ? record->name : EmptyName();
}

int ClassNameToID(const char* name) {
    ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr || name == nullptr)
        return -1;
    auto it = state->names.find(name);
    return it != state->names.end() ? it->second : -1;
}

int ClassNameToIDFromString(const std::string& name) {
    return ClassNameToID(name.c_str());
}

int GetSuperClassID(int classID) {
    const ClassTypeRecord* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

bool IsDerivedFromClassID(int classID, int baseClassID) {
    const ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr || classID < 0 || baseClassID < 0 || classID >= state->classRange ||
        baseClassID >= state->classRange)
        return false;
    return state->derivation[static_cast<std::size_t>(classID) * state->classRange + baseClassID];
}

bool IsClassRegistered(int classID) {
    const ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr || classID < 0 || classID >= state->classRange)
        return false;
    return state->registered[static_cast<std::size_t>(classID)];
}

void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract) {
    const ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr)
        return;
    for (const auto& [classID, record] : state->classes) {
        if (onlyNonAbstract && record.isAbstract)
            continue;
        if (IsDerivedFromClassID(classID, baseClassID))
            out.push_back(classID);
    }
}

void BuildClassDerivationTable() {
    CallEachClassCallback<&ClassCallbacks::registerClass>();

    ObjectRegistryState* state = GetObjectRegistryState();
    if (state == nullptr)
        return;
    const int range = kClassIDRange;
    state->classRange = range;
    state->registered.assign(static_cast<std::size_t>(range), false);
    state->derivation.assign(static_cast<std::size_t>(range) * range, false);
    for (int k = 0; k < range; ++k) {
        auto it = state->classes.find(k);
        if (it == state->classes.end())
            continue;
        state->registered[static_cast<std::size_t>(k)] = true;
        for (const ClassTypeRecord* r = &it->second; r != nullptr; r = r->base)
            if (r->classID >= 0 && r->classID < range)
                state->derivation[static_cast<std::size_t>(k) * range + r->classID] = true;
    }
}

void CallClassInitCallbacks() {
    CallEachClassCallback<&ClassCallbacks::init>();
}

void CallClassPostInitCallbacks() {
    CallEachClassCallback<&ClassCallbacks::postInit>();
}

void CallClassCleanupCallbacks() {
    CallEachClassCallback<&ClassCallbacks::cleanup>();
    ONDRA_DELETE(g_ClassCallbacks, kMemBaseObject);
    g_ClassCallbacks = nullptr;
}
