#pragma once
// Persistent reference to an engine object of class T: an instance ID in memory, a
// ("m_FileID", "m_PathID") pair in serialized files.
#include "Core/BaseObject/Object.h"

#include <cstdint>
#include <string>

template <class T> class PPtr {
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    explicit PPtr(const T* object)
        : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }
    // Finds the object in memory or loads it through the persistent manager. An object of
    // another class (a damaged or hostile file can point anywhere) resolves to null.
    T* Resolve() const { return dynamic_cast<T*>(ResolveInstanceID(m_InstanceID)); }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

    static std::string GetTypeString() {
        return std::string("PPtr<") + T::GetClassStringStatic() + ">";
    }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.TransferPPtr(m_InstanceID, T::GetClassStringStatic(), "", 0);
    }

private:
    int32_t m_InstanceID = 0;
};
