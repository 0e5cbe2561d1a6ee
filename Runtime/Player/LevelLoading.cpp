/*
 * Finds the files of a level, queues its load and brings the loaded objects into the running
 * player. GetLevelPathAndAssetsPath picks the paths and PreloadLevelAsync queues the operation.
 * The load ends in PlayerLoadLevelFromThread, which replaces the scene, in IntegrateAdditiveLevel,
 * which adds to it, or in IntegrateMainData. All three register the instance IDs and check the
 * queue before the objects awake. The record in g_Level ties the steps together: the current
 * level, the name of a level on its way and the objects to keep.
 */
#include "Player/LevelLoading.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Player/BuildSettings.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/EngineCallbacks.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerSeams.h"
#include "Player/PreloadManager.h"
#include "Player/QualitySettings.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"
#include "Time/TimeManager.h"

#include <set>

namespace {

constexpr int kLightmapSettingsClassID = 157;
constexpr int kScriptClassID = 115;
constexpr int kRunAfterLevelLoad = 16;

// Sent with the number to add to a lightmap index; OffsetLightmapIndices is the sender.
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", MessageIdentifier::kSendToScripts,
                                      100000);

struct LoadedLevelState {
    // Zero or above is an index in the build settings. It is negative before the first load and
    // for a level from a memory stream; levelFromBundle tells these two apart.
    int loadedLevelIndex = -1;
    // Instance IDs and not pointers, so that an object destroyed in the meantime is noticed at the
    // next load, when its ID no longer resolves.
    std::vector<int32_t> keepList;
    bool levelFromBundle = false;
    std::string loadedLevelName;
    // Set when a memory stream level is looked up and moved to loadedLevelName when that level
    // replaces the scene, so the old name is reported until then.
    std::string pendingLevelName;
};

LoadedLevelState g_Level;

// The DontSave test is what lets PlayerLoadLevelFromThread shield kept objects from the unload, by
// setting that flag on them for a while.
bool IsSceneGameObject(Object& object) {
    return !object.IsPersistent() && (object.GetHideFlags() & kDontSave) == 0;
}

// An object without a transform counts as a root, so the first pass of the unload takes it too.
bool HasNoParent(GameObject& go) {
    auto* transform = static_cast<Transform*>(go.QueryComponentOfClass(ClassID_Transform));
    return transform == nullptr || transform->GetParent() == nullptr;
}

// The level file's stream is unloaded before the objects awake; they are already in the queue. A
// stream held in memory under this path is left in place.
void AwakeLevelObjects(const std::string& levelPath, AwakeFromLoadQueue& queue) {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent != nullptr && !persistent->HasMemoryStream(levelPath))
        persistent->UnloadStream(levelPath);
    AwakeFromLoadQueue::AwakeLoadedObjects(queue);
}

void AwakePhysicsManager() {
    if (Object* physics = GetManagerFromContext(kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void RunAfterLevelLoadCalls() {
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(kRunAfterLevelLoad);
}

// The full clean-up belongs to a replacing load, when the old scene is gone and the new objects
// are awake. IntegrateMainData repeats only the last three steps, and an additive load runs none
// of them.
void PostLevelLoadUpdate() {
    CollectUnusedAssets(true);
    PlayerGUIModuleSlot().Get().DeleteAllTextMeshGenerators();
    PlayerScreenModuleSlot().Get().GarbageCollectRenderTextures(0);
    GetGfxDevice().InvalidateState();
    ScriptingBridgeSlot().Get().CollectScriptHeap();
    PlayerParticleModuleSlot().Get().BeginUpdateAll();
    PlayerParticleModuleSlot().Get().EndUpdateAll();
    Renderer::ProcessUpdateList();
    AwakePhysicsManager();
    RunAfterLevelLoadCalls();
    ApplyCurrentQualitySettings();
}

// The order matters: instance IDs are registered first, and the managers are registered before the
// awake, so that awaking objects meet the new level's managers.
void IntegrateLevelObjects(const std::string& levelPath, AwakeFromLoadQueue& queue) {
    queue.RegisterObjectInstanceIDs();
    queue.CheckConsistency();
    RegisterLoadedManagers(queue);
    AwakeLevelObjects(levelPath, queue);
    PostLevelLoadUpdate();
}

// Moves the lightmap indices of the loaded objects past the lightmaps already present. With 3
// current lightmaps, a loaded renderer with index 1 gets 4, which is where its lightmap stands
// once the loaded ones are appended.
void OffsetLightmapIndices(AwakeFromLoadQueue& queue, int offset) {
    for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket) {
        for (const AwakeFromLoadQueue::Item& item : queue.GetBucket(bucket)) {
            if (item.object == nullptr)
                continue;
            if (IsDerivedFromClassID(item.classID, Renderer::kClassID)) {
                auto* renderer = static_cast<Renderer*>(item.object);
                const int index = renderer->GetBaseData().lightmapIndex;
                // Indices from 254 up are left as they are.
                if (index < 254)
                    renderer->SetLightmapIndexScripting(index + offset);
            } else if (item.classID == ClassID_FerroxBehaviour) {
                // A terrain is recognised by its script, whose instance ID equals that of the
                // built-in "Terrain" script. It is no Renderer with an index to set here, so the
                // offset goes to it as a message.
                auto& behaviour = static_cast<Component&>(*item.object);
                Object* terrain =
                    GetBuiltinResourceManager().GetResource(kScriptClassID, "Terrain");
                const int script = ScriptingBridgeSlot().Get().GetBehaviourScript(behaviour);
                if (terrain != nullptr && script == terrain->GetInstanceID()) {
                    MessageData data = MessageData::FromInt(offset);
                    behaviour.SendMessage(kShiftLightmapIndex, data);
                }
            }
        }
    }
}

// Handles the first lightmap settings object in bucket 0 and then returns. A level without one
// changes nothing.
void MergeAdditiveLightmaps(AwakeFromLoadQueue& queue) {
    for (const AwakeFromLoadQueue::Item& item : queue.GetBucket(0)) {
        if (item.object == nullptr || item.classID != kLightmapSettingsClassID)
            continue;
        PlayerRenderModule& render = PlayerRenderModuleSlot().Get();
        Object* current = GetManagerFromContext(kLightmapSettings);
        int loadedMode = 0;
        int loadedCount = 0;
        int currentMode = 0;
        int currentCount = 0;
        // Indices move only if there is another current settings object, both can be read and the
        // loaded one brings at least one lightmap.
        if (current != nullptr && current != item.object &&
            render.GetLightmapSettings(*item.object, loadedMode, loadedCount) &&
            render.GetLightmapSettings(*current, currentMode, currentCount) && loadedCount > 0) {
            // Different modes do not stop the merge; the current mode stays in force.
            if (loadedMode != currentMode)
                ONDRA_WARNING(FormatString(
                    "The loaded level has a different lightmaps mode than the current one. "
                    "Current: %s. Loaded: %s. Will use: %s.",
                    GetLightmapsModeName(currentMode), GetLightmapsModeName(loadedMode),
                    GetLightmapsModeName(currentMode)));
            // The offset is the count from before the append, so it equals the position of the
            // first appended lightmap.
            OffsetLightmapIndices(queue, currentCount);
            render.AppendLightmaps(*current, *item.object);
        }
        // The slot keeps its manager, so the loaded settings object is surplus once its lightmaps
        // are taken over. If it is the manager itself, it has to stay.
        if (item.object != current)
            DestroyObjectHighLevel(item.object);
        return;
    }
}

} // namespace

// An unknown mode gives an empty string and not null, so the result can go straight into a "%s".
const char* GetLightmapsModeName(int mode) {
    switch (mode) {
    case 0:
        return "Single Lightmaps";
    case 1:
        return "Dual Lightmaps";
    case 2:
        return "Directional Lightmaps";
    case 3:
        return "RNM";
    default:
        return "";
    }
}

// An index of -1 means a search by name, with memory streams before the build settings. For
// "Arena", a stream "BuildPlayer-Arena" gives that path, "BuildPlayer-Arena.sharedAssets" and
// index -1. Without the stream, a build index of 2 gives the listed path and
// "sharedassets2.assets". On failure both paths are empty and the index is -1.
bool GetLevelPathAndAssetsPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                               std::string& assetsPath, int& outLevelIndex) {
    levelPath.clear();
    assetsPath.clear();
    outLevelIndex = -1;
    BuildSettings* build = GetBuildSettingsPtr();
    if (levelIndex == -1) {
        const std::string streamName = "BuildPlayer-" + levelName;
        PersistentManager* persistent = GetPersistentManager();
        if (persistent != nullptr && persistent->HasMemoryStream(streamName)) {
            levelPath = streamName;
            assetsPath = streamName + ".sharedAssets";
            // The load is completed with an index of -1, which says nothing about the name, so it
            // is remembered here.
            g_Level.pendingLevelName = levelName;
            return true;
        }
        levelIndex = build != nullptr ? build->GetLevelIndexByName(levelName) : -1;
    }
    const std::string path = build != nullptr ? build->GetLevelPath(levelIndex) : std::string();
    // A listed level whose file is missing fails in the same way as an unlisted one.
    if (!path.empty() && IsFile(MakeAbsolutePath(path))) {
        levelPath = path;
        outLevelIndex = levelIndex;
        assetsPath = FormatString("sharedassets%d.assets", levelIndex);
        return true;
    }
    ONDRA_ERROR(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to "
                             "the build settings.\nTo add a level to the build settings use the "
                             "menu File->Build Settings...",
                             levelName.c_str(), levelIndex));
    return false;
}

// Every field is filled in before the operation is queued, because the preload thread may take it
// up from then on.
PreloadLevelOperation* PreloadLevelAsync(const std::string& levelPath,
                                         const std::string& assetsPath, int levelIndex,
                                         int loadMode, bool mustCompleteNextFrame) {
    auto* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_SharedAssetsPath = assetsPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_Mode = static_cast<LoadMode>(loadMode);
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

// The record is set to level 0 before the load, since IntegrateMainData does not touch it. The
// call blocks until the queue is done, and the reference is released only after that.
void PlayerLoadLevelSynchronous() {
    ResetLoadedLevelState(0);
    PreloadLevelOperation* operation =
        PreloadLevelAsync("mainData", "sharedassets0.assets", 0, kLoadMainData, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}

void ResetLoadedLevelState(int levelIndex) {
    // Swapping with an empty vector also gives back the memory, which clear() would keep.
    std::vector<int32_t>().swap(g_Level.keepList);
    g_Level.loadedLevelIndex = levelIndex;
    g_Level.levelFromBundle = false;
    g_Level.loadedLevelName.clear();
    g_Level.pendingLevelName.clear();
}

// Takes effect at the next replacing load, where the object's hierarchy and what it references are
// kept as well. Adding an object twice does no harm, as the protected IDs are gathered in a set.
void DontDestroyOnLoad(Object& object) {
    g_Level.keepList.push_back(object.GetInstanceID());
}

int GetLoadedLevelIndex() {
    return g_Level.loadedLevelIndex;
}

// A level of the build takes its name from the build settings; otherwise it is the stream's name,
// or empty when no level has been loaded.
std::string GetLoadedLevelName() {
    if (g_Level.loadedLevelIndex >= 0) {
        BuildSettings* build = GetBuildSettingsPtr();
        return build != nullptr ? build->GetLevelName(g_Level.loadedLevelIndex) : std::string();
    }
    return g_Level.levelFromBundle ? g_Level.loadedLevelName : std::string();
}

int GetLevelCount() {
    BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetLevelCount() : 0;
}

// This is the live list and not a copy: later calls of DontDestroyOnLoad and level loads change
// it.
const std::vector<int32_t>& GetKeptObjects() {
    return g_Level.keepList;
}

std::vector<int> CollectSceneGameObjects() {
    std::vector<int> all;
    FindInstanceIDsOfClass(ClassID_GameObject, &all, false);
    std::vector<int> scene;
    for (int id : all)
        if (Object* object = FindObjectByInstanceIDNoLock(id); object && IsSceneGameObject(*object))
            scene.push_back(id);
    return scene;
}

void UnloadLevelScene() {
    const uint64_t start = GetAbsoluteTime();
    const std::vector<int> scene = CollectSceneGameObjects();
    // Roots go first and take their children with them. Each ID is looked up again, because an
    // earlier destruction may have removed the object.
    for (int id : scene) {
        auto* go = static_cast<GameObject*>(FindObjectByInstanceIDNoLock(id));
        if (go != nullptr && HasNoParent(*go))
            DestroyObjectHighLevel(go);
    }
    // Takes what the first pass left, for example a child whose parent is persistent or DontSave
    // and so was not collected.
    for (int id : scene)
        if (Object* object = FindObjectByInstanceIDNoLock(id))
            DestroyObjectHighLevel(object);
    DestroyLevelManagers();
    GetGlobalEngineCallbacks().didUnloadScene.Invoke();
    PrintConsole("UnloadTime: %f ms\n", AbsoluteTimeToMilliseconds(GetAbsoluteTime() - start));
}

// Replaces the scene while sparing the kept objects: they and all they reference are marked
// DontSave for the length of the unload and unmarked afterwards. Only then is the new level
// recorded and integrated, and scripts hear of it last.
void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath,
                               AwakeFromLoadQueue& queue) {
    PlayerPlatformSlot().Get().HideKeyboard();
    // Kept objects that are gone leave the list; the rest protect what they reference.
    std::set<int32_t> referenced;
    std::vector<int32_t>& keep = g_Level.keepList;
    for (size_t i = 0; i < keep.size();) {
        Object* object = ResolveInstanceID(keep[i]);
        if (object == nullptr) {
            // The last ID fills the gap and i stays put so that it is checked next. With 5 gone,
            // the list 5, 7, 9 becomes 9, 7; the order is not kept.
            keep[i] = keep.back();
            keep.pop_back();
            continue;
        }
        CollectReferencedInstanceIDs(*object, referenced); // itself and its hierarchy
        ++i;
    }
    std::vector<int32_t> protectedIDs;
    for (int32_t id : referenced) {
        Object* object = FindObjectByInstanceIDNoLock(id);
        // Objects that already carry the flag are not noted down, so the loop after the unload
        // does not take away a flag they had before.
        if (object != nullptr && (object->GetHideFlags() & kDontSave) == 0) {
            object->SetHideFlags(object->GetHideFlags() | kDontSave);
            protectedIDs.push_back(id);
        }
    }
    PlayerAudioModuleSlot().Get().PauseVideoTextures();
    UnloadLevelScene();
    for (int32_t id : protectedIDs)
        if (Object* object = FindObjectByInstanceIDNoLock(id))
            object->SetHideFlags(object->GetHideFlags() & ~static_cast<unsigned>(kDontSave));

    // Recorded before the integration, so that code run by the awake already sees the new level.
    g_Level.loadedLevelIndex = levelIndex;
    g_Level.levelFromBundle = false;
    if (levelIndex < 0) {
        g_Level.levelFromBundle = true;
        g_Level.loadedLevelName = g_Level.pendingLevelName;
        g_Level.pendingLevelName.clear();
    }
    IntegrateLevelObjects(levelPath, queue);
    MessageData data = MessageData::FromInt(levelIndex);
    SendMessageToEveryone(EngineMessages::kOnLevelWasLoaded, data);
    GetGlobalEngineCallbacks().didLoadLevel.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadLevel();
}

// The managers of the added level are not registered, so the current ones stay, and the record of
// the loaded level does not change. Lightmaps are merged after the awake.
void IntegrateAdditiveLevel(const std::string& levelPath, AwakeFromLoadQueue& queue) {
    queue.RegisterObjectInstanceIDs();
    queue.CheckConsistency();
    AwakeLevelObjects(levelPath, queue);
    MergeAdditiveLightmaps(queue);
}

// Like a replacing load, but only the level managers are removed first: no game objects are
// unloaded, nothing is kept and no level message is sent.
void IntegrateMainData(AwakeFromLoadQueue& queue) {
    DestroyLevelManagers();
    queue.RegisterObjectInstanceIDs();
    queue.CheckConsistency();
    RegisterLoadedManagers(queue);
    AwakeLevelObjects("mainData", queue);
    AwakePhysicsManager();
    RunAfterLevelLoadCalls();
    ApplyCurrentQualitySettings();
}
