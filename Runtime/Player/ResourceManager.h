#pragma once
// The resource manager (class 147, manager slot 12): the assets of the project's resources
// folders by path, and what each of them depends on.

#include "Core/BaseObject/GameManager.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferDeclare.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct ResourceManagerDependency {
    ObjectReference m_Object;
    std::vector<ObjectReference> m_Dependencies;
    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Object, "m_Object");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

class ResourceManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 147;
    // Equal keys keep their order of insertion (their order in the data).
    using Container = std::multimap<std::string, ObjectReference>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    bool IsContainerLike() const override { return true; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // Entries whose key equals the path lowered over ASCII A-Z, in map order.
    Range GetPathRange(const std::string& path) const;
    // Loads, depth first, everything the asset depends on (each asset once).
    void PreloadDependencies(int32_t instanceID);

    Container m_Container;
    std::vector<ResourceManagerDependency> m_DependentAssets; // by m_Object's instance ID

private:
    void PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited);
};

ResourceManager* GetResourceManagerPtr();
ResourceManager& GetResourceManager();
