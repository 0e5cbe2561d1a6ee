#pragma once
// Game managers: engine singletons that are ordinary engine objects, reached through the
// manager context by fixed slot number. Global managers (one per project) derive from
// GlobalGameManager, per-scene managers from LevelGameManager. Main thread only.

#include "Core/BaseObject/EditorExtension.h"
#include "Serialize/TransferDeclare.h"

#include <string>
#include <vector>

class AwakeFromLoadQueue;

class GameManager : public Object {
public:
    GameManager(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every context slot that holds this manager.
    ~GameManager() override;
    int GetClassID() const override { return ClassID_GameManager; }
    static void RegisterClass();

    // Managers of the base classes add no fields: the passes transfer nothing and the type
    // tree is a root "Base" named after the object's class.
    DECLARE_OBJECT_SERIALIZE();
};

template <class TransferFunction> void GameManager::Transfer(TransferFunction& transfer) {
    Object::Transfer(transfer);
}

class LevelGameManager : public GameManager {
public:
    LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int GetClassID() const override { return ClassID_LevelGameManager; }
    const char* GetName() const override { return GetClassName().c_str(); }
    static void RegisterClass();
};

class GlobalGameManager : public GameManager {
public:
    GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int GetClassID() const override { return ClassID_GlobalGameManager; }
    const char* GetName() const override { return GetClassName().c_str(); }
    static void RegisterClass();
};

// Slots of the manager context. 0-16 are global, 17-21 per scene.
enum ManagerContextSlot : int {
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kFerroxManager = 5,
    kGraphicsSettings = 6,
    kTimeManager = 7,
    kDelayedCallManager = 8,
    kPhysicsManager = 9,
    kBuildSettings = 10,
    kQualitySettings = 11,
    kResourceManager = 12,
    kNetworkManager = 13,
    kMasterServerInterface = 14,
    kNavMeshLayers = 15,
    kPhysics2DSettings = 16,
    kGlobalManagerCount = 17,
    kSceneSettings = 17,
    kRenderSettings = 18,
    kHaloManager = 19,
    kLightmapSettings = 20,
    kNavMeshSettings = 21,
    kManagerCount = 22,
};

struct ManagerContext {
    Object* managers[kManagerCount] = {};
    int classIDs[kManagerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
// The class name each slot holds.
const char* GetManagerSlotClassName(int slot);

Object* GetManagerFromContext(int slot);
bool IsManagerSlotFilled(int slot);
void SetManagerInContext(int slot, Object* manager);
ManagerContext& GetManagerContext();
// Looks the slot classes up by name (-1 when a class is not registered).
void InitializeManagerContext();

// Reads slots 0, 1, 10, 6, 11 from the file; error text stays empty on success.
void PreloadGlobalManagers(std::string& error, const std::string& path);
// Reads all global managers, creating missing ones from code, then checks the slots.
void LoadGlobalManagers(std::string& error, const std::string& path);
// After a scene was read: awakes the queued managers and rebuilds every slot.
void RegisterLoadedManagers(AwakeFromLoadQueue& queue);
void CollectLevelManagerIDs(std::vector<int>& out);
void DestroyLevelManagers();
// Creates a manager from code: factory, Reset, AwakeFromLoad(0), named after its class.
Object* CreateGameManagerFromCode(int classID);
