/*
 * Keeps class records by class ID and live objects by instance ID, and creates objects through
 * their class's factory. Creation mode 0 enters the new object in the map at once; in other modes
 * a register call must add it later. Objects still in the map are deleted with the model.
 * RegisterInstanceIDWithClass and FilterAlreadyLoadedIDs use the map without locking, so their
 * callers must keep other threads off it.
 */
#include "Persistence/SimpleObjectModel.h"

#include "Persistence/PersistentObject.h"

#include <vector>

SimpleObjectModel::SimpleObjectModel() : m_MainThread(std::this_thread::get_id()) {}

SimpleObjectModel::~SimpleObjectModel() {
    DestroyAllObjects();
}

void SimpleObjectModel::RegisterClass(const ClassRecord& record) {
    // A second record for the same class ID is ignored: emplace keeps the first.
    m_Classes.emplace(record.classID, record);
}

void SimpleObjectModel::DestroyAllObjects() {
    std::vector<PersistentObject*> objects;
    {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        for (auto& entry : m_Objects)
            objects.push_back(entry.second);
        // Emptied before the deletes, so a destructor that calls back finds no dying objects and
        // disturbs no iteration.
        m_Objects.clear();
    }
    for (PersistentObject* object : objects)
        delete object;
}

size_t SimpleObjectModel::LiveObjectCount() {
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    return m_Objects.size();
}

const ClassRecord* SimpleObjectModel::FindClassRecord(int32_t classID) {
    auto found = m_Classes.find(classID);
    return found == m_Classes.end() ? nullptr : &found->second;
}

bool SimpleObjectModel::IsDerivedFrom(int32_t classID, int32_t baseClassID) {
    // Walks the base chain; an unregistered class derives from nothing.
    for (int depth = 0; depth < 64; ++depth) {
        const ClassRecord* record = FindClassRecord(classID);
        if (record == nullptr)
            return false;
        // Tested after the lookup, so an unregistered class does not even derive from itself.
        if (classID == baseClassID)
            return true;
        // A root class names itself as its base; the depth limit ends any longer cycle.
        if (record->baseClassID == classID)
            return false;
        classID = record->baseClassID;
    }
    return false;
}

const char* SimpleObjectModel::GetClassName(int32_t classID) {
    const ClassRecord* record = FindClassRecord(classID);
    return record == nullptr ? "" : record->name;
}

PersistentObject* SimpleObjectModel::CreateObjectFromClassID(int32_t classID, int32_t instanceID,
                                                             int creationMode) {
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    PersistentObject* object = record->factory();
    object->SetClassID(classID);
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    if (instanceID == 0) {
        // Runtime IDs descend in steps of two: after -10000 come -10002 and -10004.
        m_RuntimeCounter -= 2;
        instanceID = m_RuntimeCounter;
    }
    object->SetInstanceID(instanceID);
    if (creationMode == 0)
        m_Objects[instanceID] = object;
    return object;
}

PersistentObject* SimpleObjectModel::FindInIDMap(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    auto found = m_Objects.find(instanceID);
    return found == m_Objects.end() ? nullptr : found->second;
}

void SimpleObjectModel::RegisterInstanceIDLocked(PersistentObject* object) {
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    m_Objects[object->GetInstanceID()] = object;
}

void SimpleObjectModel::RegisterInstanceIDWithClass(PersistentObject* object) {
    m_Objects[object->GetInstanceID()] = object;
}

void SimpleObjectModel::UnregisterAndDelete(PersistentObject* object) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        auto found = m_Objects.find(object->GetInstanceID());
        // The ID may name another object by now, whose entry must survive.
        if (found != m_Objects.end() && found->second == object)
            m_Objects.erase(found);
    }
    delete object;
}

void SimpleObjectModel::FilterAlreadyLoadedIDs(int32_t* instanceIDs, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Loaded IDs become 0 in place, so positions hold: with 8 loaded, 5, 8, 9 becomes 5, 0, 9.
        if (instanceIDs[i] != 0 && m_Objects.count(instanceIDs[i]) != 0)
            instanceIDs[i] = 0;
    }
}

void SimpleObjectModel::LowerInstanceIDCounter() {
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    // Only ever lowers the counter: -50 becomes -10000, while -12000 stays.
    if (m_RuntimeCounter >= -9999)
        m_RuntimeCounter = -10000;
}

int32_t SimpleObjectModel::ScriptExecutionOrderOf(PersistentObject* behaviour) {
    return m_ScriptOrder == nullptr ? 0 : m_ScriptOrder(behaviour);
}
