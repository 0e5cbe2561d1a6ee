/*
 * Holds the path table and the dependency table of the resource assets, and loads what an asset
 * depends on. Transfer fills both tables and sorts the dependency records, because
 * PreloadDependencies finds a record by binary search on the instance ID. GetPathRange lowers the
 * path it is given but not the stored keys, so a key can match only if it holds no ASCII capitals.
 */
#include "Player/ResourceManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>

namespace {

struct ContainerPair {
    std::string first;
    ObjectReference second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(first, "first");
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};

bool ByObject(const ResourceManagerDependency& a, const ResourceManagerDependency& b) {
    return a.m_Object.instanceID < b.m_Object.instanceID;
}

} // namespace

void ResourceManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "ResourceManager", sizeof(ResourceManager),
                    &ProduceObject<ResourceManager>, false);
}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    // The map goes through a list of pairs in map order; passes that may change the pairs
    // (read, reference remap) put them back, keeping equal keys in list order.
    std::vector<ContainerPair> pairs;
    if constexpr (!TransferFunction::IsReading()) {
        pairs.reserve(m_Container.size());
        for (const auto& [key, reference] : m_Container)
            pairs.push_back(ContainerPair{key, reference});
    }
    TransferAsMap(transfer, pairs, "m_Container");
    if constexpr (!std::is_same_v<TransferFunction, TypeTreeBuilder> &&
                  !TransferFunction::IsWriting()) {
        m_Container.clear();
        // upper_bound puts a repeated key behind its equals. std::move is only a cast, so
        // upper_bound still reads the whole key before emplace_hint takes the string.
        for (ContainerPair& pair : pairs)
            m_Container.emplace_hint(m_Container.upper_bound(pair.first), std::move(pair.first),
                                     pair.second);
    }
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // Stable, so of two records for one object the first in the data stays in front, and that is
    // the one lower_bound finds.
    if constexpr (TransferFunction::IsReading())
        std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), ByObject);
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const {
    std::string lowered = path;
    // Works on bytes and without a locale: the bytes of a multi-byte UTF-8 character pass
    // unchanged.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return m_Container.equal_range(lowered);
}

void ResourceManager::PreloadDependencies(int32_t instanceID) {
    std::set<int32_t> visited;
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited) {
    if (visited.count(instanceID) != 0)
        return;
    ResourceManagerDependency key;
    key.m_Object.instanceID = instanceID;
    auto it = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, ByObject);
    if (it == m_DependentAssets.end() || it->m_Object.instanceID != instanceID)
        return;
    // Marked before the descent, so a cycle ends: if 1 needs 2 and 2 needs 1, the call for 1
    // resolves 2, the call for 2 resolves 1, and the second call for 1 returns at once.
    visited.insert(instanceID);
    // A copy: loading may run code that reads this manager.
    const std::vector<ObjectReference> dependencies = it->m_Dependencies;
    for (const ObjectReference& dependency : dependencies) {
        ResolveInstanceID(dependency.instanceID);
        PreloadDependencies(dependency.instanceID, visited);
    }
}

ResourceManager* GetResourceManagerPtr() {
    return static_cast<ResourceManager*>(GetManagerFromContext(kResourceManager));
}

// For callers that know the slot is filled; GetResourceManagerPtr is the form to test for null.
ResourceManager& GetResourceManager() {
    return *GetResourceManagerPtr();
}
