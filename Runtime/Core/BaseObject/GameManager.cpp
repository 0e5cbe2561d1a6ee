/*
 * Fills and serves a table that maps fixed slot numbers to manager objects.
 * InitializeManagerContext has to run before the loaders, which work from the class ID it stores
 * for each slot. PreloadGlobalManagers then fills five slots from a file, LoadGlobalManagers the
 * 17 global ones, and RegisterLoadedManagers rebuilds all 22 from the objects in memory after a
 * scene was read. The functions share one context of plain pointers, and a manager's destructor
 * takes it out of there.
 */
#include "Core/BaseObject/GameManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

ManagerContext g_Context;

// Indexed by slot number, so the order must follow ManagerContextSlot: entry 2, "TagManager",
// belongs to kTagManager = 2. With two names swapped, each slot would look up the other's class.
constexpr const char* kSlotClassNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",
    "AudioManager",     "ScriptMapper",      "FerroxManager",
    "GraphicsSettings", "TimeManager",       "DelayedCallManager",
    "PhysicsManager",   "BuildSettings",     "QualitySettings",
    "ResourceManager",  "NetworkManager",    "MasterServerInterface",
    "NavMeshLayers",    "Physics2DSettings", "SceneSettings",
    "RenderSettings",   "HaloManager",       "LightmapSettings",
    "NavMeshSettings",
};
static_assert(sizeof(kSlotClassNames) / sizeof(kSlotClassNames[0]) == kManagerCount,
              "one class name per manager slot");

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kManagerCount;
}

using ManagerDirectory = std::vector<std::pair<int, int>>; // (class ID, instance ID) by class

ManagerDirectory BuildDirectory(const std::string& path) {
    ManagerDirectory directory;
    PersistentManagerHooksSlot().Get().ListLoadableObjects(path, ClassID_GlobalGameManager,
                                                           directory);
    // FindInDirectory searches by halving and needs this order. The sort is stable, so among
    // objects of one class the one listed first stays first and is the one found.
    std::stable_sort(directory.begin(), directory.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return directory;
}

// Matches the exact class only. With entries (5,10), (5,12), (9,3), class 5 yields instance 10,
// while class 7 stops at the 9 entry and yields null. Null also comes back when the instance does
// not resolve or its class is not registered.
Object* FindInDirectory(const ManagerDirectory& directory, int classID) {
    auto it = std::lower_bound(directory.begin(), directory.end(), classID,
                               [](const auto& entry, int id) { return entry.first < id; });
    if (it == directory.end() || it->first != classID)
        return nullptr;
    Object* object = ResolveInstanceID(it->second);
    return object != nullptr && IsClassRegistered(object->GetCachedClassID()) ? object : nullptr;
}

std::vector<Object*> CollectManagersInMemory() {
    std::vector<Object*> managers;
    FindObjectsOfClass(ClassID_GameManager, &managers, false);
    return managers;
}

// Fills every slot from the managers in memory; returns the problems of global slots.
std::string CheckManagerSlots() {
    const std::vector<Object*> managers = CollectManagersInMemory();
    std::string problems;
    for (int slot = 0; slot < kManagerCount; ++slot) {
        // Cleared first, so a slot with no class, no match or several matches ends up null.
        g_Context.managers[slot] = nullptr;
        const int classID = g_Context.classIDs[slot];
        if (classID == -1)
            continue;
        Object* match = nullptr;
        int count = 0;
        // Objects of derived classes count as matches here, unlike in RegisterLoadedManagers,
        // which groups by exact class.
        for (Object* manager : managers)
            if (manager->IsDerivedFrom(classID)) {
                match = manager;
                ++count;
            }
        // Only global slots (below 17) add to the text; a per-scene slot without exactly one match
        // is left null silently. A missing slot 2 and two objects for slot 7 give " Missing
        // TagManager Too many instances of TimeManager".
        if (count == 1)
            g_Context.managers[slot] = match;
        else if (slot < kGlobalManagerCount)
            problems +=
                (count == 0 ? " Missing " : " Too many instances of ") + ::GetClassName(classID);
    }
    return problems;
}

} // namespace

// The context holds plain pointers, so a slot left as it was would point at freed memory. The loop
// variable is a reference to pointer, which makes the assignment change the table itself.
GameManager::~GameManager() {
    for (Object*& manager : g_Context.managers)
        if (manager == this)
            manager = nullptr;
}

// Registers the base first if it has no record yet, so callers need not care about order. The
// leading :: is needed because this static member hides the free function of the same name.
void GameManager::RegisterClass() {
    if (FindClassRecord(ClassID_Object) == nullptr)
        ::RegisterClass(ClassID_Object, -1, "Object", sizeof(Object), nullptr, true);
    ::RegisterClass(ClassID_GameManager, ClassID_Object, "GameManager", sizeof(GameManager),
                    nullptr, true);
}

void LevelGameManager::RegisterClass() {
    if (FindClassRecord(ClassID_GameManager) == nullptr)
        GameManager::RegisterClass();
    ::RegisterClass(ClassID_LevelGameManager, ClassID_GameManager, "LevelGameManager",
                    sizeof(LevelGameManager), nullptr, true);
}

void GlobalGameManager::RegisterClass() {
    if (FindClassRecord(ClassID_GameManager) == nullptr)
        GameManager::RegisterClass();
    ::RegisterClass(ClassID_GlobalGameManager, ClassID_GameManager, "GlobalGameManager",
                    sizeof(GlobalGameManager), nullptr, true);
}

const char* GetManagerSlotClassName(int slot) {
    return ValidSlot(slot) ? kSlotClassNames[slot] : "";
}

Object* GetManagerFromContext(int slot) {
    return ValidSlot(slot) ? g_Context.managers[slot] : nullptr;
}

bool IsManagerSlotFilled(int slot) {
    return GetManagerFromContext(slot) != nullptr;
}

// Overwrites the slot without checking the manager's class or destroying the previous occupant; an
// invalid slot is ignored.
void SetManagerInContext(int slot, Object* manager) {
    if (ValidSlot(slot))
        g_Context.managers[slot] = manager;
}

ManagerContext& GetManagerContext() {
    return g_Context;
}

void InitializeManagerContext() {
    // The classes must be registered before this runs. One registered later keeps -1 in its slot
    // until this is called again.
    for (int slot = 0; slot < kManagerCount; ++slot)
        g_Context.classIDs[slot] = ClassNameToID(kSlotClassNames[slot]);
}

Object* CreateGameManagerFromCode(int classID) {
    Object* manager = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // Callers store this null in the slot. LoadGlobalManagers then reports the class as missing
    // through CheckManagerSlots.
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    manager->SetName(::GetClassName(classID).c_str());
    return manager;
}

void PreloadGlobalManagers(std::string& error, const std::string& path) {
    error.clear();
    const ManagerDirectory directory = BuildDirectory(path);
    constexpr int kPreloadSlots[] = {kPlayerSettings, kInputManager, kBuildSettings,
                                     kGraphicsSettings, kQualitySettings};
    for (int i = 0; i < 5; ++i) {
        const int slot = kPreloadSlots[i];
        const int classID = g_Context.classIDs[slot];
        Object* manager = classID != -1 ? FindInDirectory(directory, classID) : nullptr;
        g_Context.managers[slot] = manager;
        // Stops at the first failure: earlier slots stay filled, this one is null and later ones
        // keep what they held. The text gives slot and list position, so a missing
        // kGraphicsSettings reads "#6   i=3".
        if (manager == nullptr || classID == -1 || !manager->IsDerivedFrom(classID)) {
            error = FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
            return;
        }
    }
}

void LoadGlobalManagers(std::string& error, const std::string& path) {
    error.clear();
    const ManagerDirectory directory = BuildDirectory(path);
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        const int classID = g_Context.classIDs[slot];
        if (classID == -1) {
            g_Context.managers[slot] = nullptr;
            continue;
        }
        Object* manager = FindInDirectory(directory, classID);
        // A manager absent from the file is not an error by itself; it becomes one only if the
        // check below still finds the slot without exactly one match.
        if (manager == nullptr) {
            manager = CreateGameManagerFromCode(classID);
            PrintConsole("Loading manager failed, creating from code %d\n", classID);
        }
        g_Context.managers[slot] = manager;
    }
    // Replaces the pointers set above with what is in memory. A second instance of a global class
    // therefore empties its slot and makes the load fail, and the low instance IDs are then not
    // reserved.
    const std::string problems = CheckManagerSlots();
    if (!problems.empty()) {
        error = FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
        return;
    }
    PersistentManagerHooksSlot().Get().ReserveLowInstanceIDs();
}

void RegisterLoadedManagers(AwakeFromLoadQueue& queue) {
    // Awaking comes before the collection below, so the groups reflect the managers that exist
    // afterwards.
    PersistentManagerHooksSlot().Get().AwakeManagersAndClear(queue,
                                                             static_cast<AwakeFromLoadMode>(3));
    // Group by exact class; within a group by address.
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : CollectManagersInMemory())
        byClass[manager->GetCachedClassID()].push_back(manager);
    for (auto& [classID, group] : byClass)
        std::sort(group.begin(), group.end());
    for (int slot = 0; slot < kManagerCount; ++slot) {
        g_Context.managers[slot] = nullptr;
        const int classID = g_Context.classIDs[slot];
        if (classID == -1)
            continue;
        // A slot without a manager, global or per scene, gets one created from code.
        auto it = byClass.find(classID);
        if (it == byClass.end() || it->second.empty()) {
            g_Context.managers[slot] = CreateGameManagerFromCode(classID);
            continue;
        }
        // Duplicates are reported but do not empty the slot: the one at the lowest address is used
        // and the others stay alive.
        if (it->second.size() > 1)
            ONDRA_ERROR(std::string("Multiple managers are loaded of type: ") +
                        ::GetClassName(classID));
        g_Context.managers[slot] = it->second.front();
    }
}

// Appends to the list without clearing it first.
void CollectLevelManagerIDs(std::vector<int>& out) {
    for (Object* manager : g_Context.managers)
        if (manager != nullptr && manager->IsDerivedFrom(ClassID_LevelGameManager))
            out.push_back(manager->GetInstanceID());
}

void DestroyLevelManagers() {
    // IDs are gathered before anything is destroyed, because ~GameManager changes the slots during
    // the loop below. Looking each ID up again skips a manager that went away with an earlier one.
    std::vector<int> ids;
    CollectLevelManagerIDs(ids);
    for (int id : ids)
        if (Object* manager = FindObjectByInstanceIDNoLock(id))
            SceneHooksSlot().Get().DestroyObject(*manager);
}
