#pragma once
// A self-contained object model: a class table and an instance-ID map under one recursive
// mutex. Stands in for the engine core's registry in tools, tests and benchmarks.
#include "Persistence/ObjectModel.h"

#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

class SimpleObjectModel : public ObjectModel {
public:
    using ScriptOrderFunction = int32_t (*)(PersistentObject* behaviour);

    SimpleObjectModel();
    ~SimpleObjectModel() override;

    // A class ID already present is ignored.
    void RegisterClass(const ClassRecord& record);
    void SetScriptOrderFunction(ScriptOrderFunction function) { m_ScriptOrder = function; }
    // Deletes every live object.
    void DestroyAllObjects();
    size_t LiveObjectCount();

    const ClassRecord* FindClassRecord(int32_t classID) override;
    bool IsDerivedFrom(int32_t classID, int32_t baseClassID) override;
    const char* GetClassName(int32_t classID) override;
    PersistentObject* CreateObjectFromClassID(int32_t classID, int32_t instanceID,
                                              int creationMode) override;
    PersistentObject* FindInIDMap(int32_t instanceID) override;
    void RegisterInstanceIDLocked(PersistentObject* object) override;
    void RegisterInstanceIDWithClass(PersistentObject* object) override;
    void UnregisterAndDelete(PersistentObject* object) override;
    void LockObjectIDMap() override { m_MapMutex.lock(); }
    void UnlockObjectIDMap() override { m_MapMutex.unlock(); }
    void FilterAlreadyLoadedIDs(int32_t* instanceIDs, size_t count) override;
    void LowerInstanceIDCounter() override;
    int32_t ScriptExecutionOrderOf(PersistentObject* behaviour) override;
    bool IsMainThread() override { return std::this_thread::get_id() == m_MainThread; }

private:
    std::map<int32_t, ClassRecord> m_Classes;
    std::unordered_map<int32_t, PersistentObject*> m_Objects;
    std::recursive_mutex m_MapMutex;
    int32_t m_RuntimeCounter = 0;
    ScriptOrderFunction m_ScriptOrder = nullptr;
    std::thread::id m_MainThread;
};
